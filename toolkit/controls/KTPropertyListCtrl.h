// The property list as the looks see it: its own painter of a group's
// expand-box background, which the looks call in the plain or the gradient
// style. It grows with the property list and keeps these members.
#pragma once

#include "platform/afxwin/CWnd.h"

class CKTPropertyListCtrl : public CWnd {
    DECLARE_DYNAMIC(CKTPropertyListCtrl)

public:
    // Gradient: a 45-degree gradient frame (corners left out) around a
    // 45-degree gradient from white; plain: a rounded box in one colour.
    virtual void DrawExpandBoxBackground(CDC* dc, CRect rect, BOOL gradient);

    static constexpr COLORREF kPlainBoxColor = RGB(0, 0xFF, 0xFF);
    static constexpr int kPlainBoxCorner = 5;

    // The list's own zoom; the looks' glyphs grow with it.
    double m_dblScale = 1.0;
};

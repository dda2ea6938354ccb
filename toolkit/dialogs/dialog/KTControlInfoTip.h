// One info tip of a dialog: the small glyph beside a control that shows a
// title and a description when hovered, and tells the dialog when it is
// clicked if it is clickable. A plain record, copied by value.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Geometry.h"

class CKTControlInfoTip {
public:
    // Glyph alignment on the control's height.
    static constexpr int kAlignTop = 0;
    static constexpr int kAlignCentre = 4;
    static constexpr int kAlignBottom = 8;
    // The image index of a tip its dialog draws itself.
    static constexpr int kCustomDrawn = 999;

    CKTControlInfoTip() = default;
    // The text is split at its first newline: the title before it, the
    // description after it.
    CKTControlInfoTip(HWND control, LPCSTR text, int alignment, int image, BOOL clickable, CPoint offset);

    HWND m_hWnd = nullptr;
    CString m_strText;
    CString m_strDescription;
    int m_nVertAlign = 0;
    CRect m_rect{0, 0, 0, 0};  // the glyph, owner client coordinates
    int m_nImage = 0;
    BOOL m_bClickable = FALSE;
    CPoint m_ptOffset{0, 0};
};

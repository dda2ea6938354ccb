// What a view learns about a span of time besides its type: the colours of
// its working and non-working cells (0xFF000000 for the view's own), the
// margins and colour of a text to show in it, and the text. A view resets
// the two cell colours before each question; the text, its colour and the
// margins keep what an earlier answer of the same paint left.
#pragma once

#include "platform/afxgdi/Geometry.h"
#include "platform/mfc/CString.h"

class CKTPlannerView;

struct CKTPlannerTimeIntervalInfo {
    static constexpr COLORREF kNoColor = 0xFF000000u;

    CKTPlannerView* m_pView = nullptr;
    COLORREF m_clrWorking = kNoColor;
    COLORREF m_clrNonWorking = kNoColor;
    CRect m_rectTextMargins{4, 4, 4, 4};
    CString m_strText;
    COLORREF m_clrText = kNoColor;
};

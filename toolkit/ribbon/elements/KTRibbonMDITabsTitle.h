// The frame's title beside the ribbon caption's document tabs, cut with an
// ellipsis to the room left.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/ribbon/elements/KTRibbonLabel.h"

class CKTRibbonMDITabsTitle : public CKTRibbonLabel {
    DECLARE_DYNCREATE(CKTRibbonMDITabsTitle)
public:
    CKTRibbonMDITabsTitle() = default;
    explicit CKTRibbonMDITabsTitle(LPCSTR text);

    int DrawElementText(CDC* dc, const CString& text, CRect rect, UINT format, COLORREF color = (COLORREF)-1) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
};

// The ribbon caption's new-document button beside the document tabs.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"

class CKTRibbonCaptionMDINewTab : public CKTRibbonCaptionMDITabsButton {
    DECLARE_DYNCREATE(CKTRibbonCaptionMDINewTab)
public:
    CKTRibbonCaptionMDINewTab() = default;

    void OnDraw(CDC* dc) override;
    // The button's own reaction, then the frame makes a new document.
    void OnLButtonUp(CPoint point) override;
    BOOL DoDefaultAction() override;
};

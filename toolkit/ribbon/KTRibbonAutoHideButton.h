// The button that stands for the whole caption while the ribbon hides in
// auto-hide mode: a click shows the ribbon on a popup. It keeps the caption
// buttons' size and is drawn by the look with its highlighted state.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/ribbon/KTRibbonCaptionButton.h"

class CKTRibbonAutoHideButton : public CKTRibbonCaptionButton {
    DECLARE_DYNCREATE(CKTRibbonAutoHideButton)
public:
    CKTRibbonAutoHideButton() = default;

    void OnDraw(CDC* dc) override;
    // A completed click (pressed and highlighted) shows the ribbon's popup.
    void OnLButtonUp(CPoint point) override;
    void OnClick(CPoint point) override;
};

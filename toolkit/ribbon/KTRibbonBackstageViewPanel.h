// The panel of the ribbon's backstage category: a main panel of the
// backstage kind, which the application button shows as the full-window
// backstage view instead of the application menu. The view itself and the
// panel's own pages and layout come with the backstage subsystem; the
// ribbon only makes the panel, finds its elements and asks its kind.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/ribbon/KTRibbonMainPanel.h"

class CKTRibbonBackstageViewPanel : public CKTRibbonMainPanel {
    DECLARE_DYNCREATE(CKTRibbonBackstageViewPanel)
public:
    CKTRibbonBackstageViewPanel() = default;

    BOOL IsBackstageView() const override { return TRUE; }
};

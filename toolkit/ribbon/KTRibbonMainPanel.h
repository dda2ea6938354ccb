// The main (application) panel the application button drops down. The main
// category holds it; its own layout comes with the application menu.
#pragma once

#include "toolkit/ribbon/KTRibbonPanel.h"

class CKTRibbonMainPanel : public CKTRibbonPanel {
    DECLARE_DYNCREATE(CKTRibbonMainPanel)
public:
    BOOL IsMainPanel() const override { return TRUE; }
};

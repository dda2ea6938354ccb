// The wrapper an Outlook bar's tab window makes for its pages: a docking
// wrapper that lives exactly as long as its window. (Panes docked onto a
// wrapped page form an Outlook bar once that bar exists.)
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/docking/KTDockingCBWrapper.h"

class CKTOutlookBarDockingPane : public CKTDockingCBWrapper {
    DECLARE_SERIAL(CKTOutlookBarDockingPane)
public:
    CKTOutlookBarDockingPane();
    ~CKTOutlookBarDockingPane() override;

protected:
    void PostNcDestroy() override;
};

#include "toolkit/docking/KTOutlookBarDockingPane.h"

#include "toolkit/panes/KTOutlookBar.h"

IMPLEMENT_SERIAL(CKTOutlookBarDockingPane, CKTDockingCBWrapper, VERSIONABLE_SCHEMA | 2)

// Panes docked onto a page of an Outlook bar are gathered in an Outlook bar.
CKTOutlookBarDockingPane::CKTOutlookBarDockingPane() { SetTabbedPaneClass(RUNTIME_CLASS(CKTOutlookBar)); }
CKTOutlookBarDockingPane::~CKTOutlookBarDockingPane() = default;

void CKTOutlookBarDockingPane::PostNcDestroy()
{
    SetAutoDelete(FALSE);  // deleted here, once, however it was made
    CKTDockingCBWrapper::PostNcDestroy();
    delete this;
}

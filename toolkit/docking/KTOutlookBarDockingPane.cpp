#include "toolkit/docking/KTOutlookBarDockingPane.h"

IMPLEMENT_SERIAL(CKTOutlookBarDockingPane, CKTDockingCBWrapper, VERSIONABLE_SCHEMA | 2)

CKTOutlookBarDockingPane::CKTOutlookBarDockingPane() = default;
CKTOutlookBarDockingPane::~CKTOutlookBarDockingPane() = default;

void CKTOutlookBarDockingPane::PostNcDestroy()
{
    SetAutoDelete(FALSE);  // deleted here, once, however it was made
    CKTDockingCBWrapper::PostNcDestroy();
    delete this;
}

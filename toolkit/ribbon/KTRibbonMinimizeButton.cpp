#include "toolkit/ribbon/KTRibbonMinimizeButton.h"

#include "toolkit/ribbon/KTRibbonBar.h"

IMPLEMENT_DYNCREATE(CKTRibbonMinimizeButton, CKTRibbonButton)

CKTRibbonMinimizeButton::CKTRibbonMinimizeButton(CKTRibbonBar* bar) { SetParentWnd(bar); }

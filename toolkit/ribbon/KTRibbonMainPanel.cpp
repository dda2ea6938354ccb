#include "toolkit/ribbon/KTRibbonMainPanel.h"

IMPLEMENT_DYNCREATE(CKTRibbonMainPanel, CKTRibbonPanel)

/*
 * Registers the backstage panel class for creation at run time.
 */
#include "toolkit/ribbon/KTRibbonBackstageViewPanel.h"

IMPLEMENT_DYNCREATE(CKTRibbonBackstageViewPanel, CKTRibbonMainPanel)

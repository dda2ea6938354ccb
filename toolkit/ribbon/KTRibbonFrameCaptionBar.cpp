/*
 * Registers the caption-only bar for run-time creation and passes TRUE to its base.
 */
#include "toolkit/ribbon/KTRibbonFrameCaptionBar.h"

IMPLEMENT_DYNCREATE(CKTRibbonFrameCaptionBar, CKTRibbonBar)

CKTRibbonFrameCaptionBar::CKTRibbonFrameCaptionBar() : CKTRibbonBar(TRUE) {}

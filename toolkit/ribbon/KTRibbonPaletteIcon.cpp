#include "toolkit/ribbon/KTRibbonPaletteIcon.h"

IMPLEMENT_DYNCREATE(CKTRibbonPaletteIcon, CKTRibbonButton)

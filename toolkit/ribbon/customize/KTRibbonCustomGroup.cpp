/*
 * Gives the command group run-time class information and creation by class.
 */
#include "toolkit/ribbon/customize/KTRibbonCustomGroup.h"

IMPLEMENT_DYNCREATE(CKTRibbonCustomGroup, CObject)

/*
 * Supplies the toolbar's run-time class information and its dynamic creation.
 */
#include "toolkit/frames/KTFullScreenToolbar.h"

IMPLEMENT_DYNCREATE(CKTFullScreenToolbar, CKTToolBar)

/*
 * Registers the class with MFC so it can be created dynamically.
 */
#include "toolkit/graphics/svg/KTSVGSymbol.h"

IMPLEMENT_DYNCREATE(CKTSVGSymbol, CKTSVGViewBox)

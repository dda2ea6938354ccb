#include "toolkit/graphics/svg/KTSVGMask.h"

IMPLEMENT_DYNCREATE(CKTSVGMask, CKTSVGGroup)

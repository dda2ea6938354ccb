#include "toolkit/graphics/svg/KTSVGRadialGradient.h"

IMPLEMENT_DYNCREATE(CKTSVGRadialGradient, CKTSVGGradient)

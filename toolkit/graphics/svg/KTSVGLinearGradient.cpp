#include "toolkit/graphics/svg/KTSVGLinearGradient.h"

IMPLEMENT_DYNCREATE(CKTSVGLinearGradient, CKTSVGGradient)

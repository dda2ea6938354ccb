#include "toolkit/visual/KTVisualHelpers.h"

#include "toolkit/core/KTGlobalData.h"

bool KTVisualIsRichDrawingPossible()
{
    return globalData.bRichDrawing && globalData.nBitsPerPixel >= 16 && !globalData.bIsBlackHighContrast &&
           !globalData.bIsWhiteHighContrast;
}

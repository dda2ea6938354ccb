/*
 * Resets the tab options to their defaults, then scales the width limit.
 */
#include "toolkit/frames/mdi/KTCaptionMDITabParams.h"

#include "toolkit/core/KTGlobalUtils.h"

void InitMDITabParams(CKTCaptionMDITabParams& params)
{
    params = CKTCaptionMDITabParams();
    params.m_nMaxTabWidth = globalUtils.ScaleIntForWindow(200, nullptr);
}

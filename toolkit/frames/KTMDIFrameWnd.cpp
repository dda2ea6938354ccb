#include "toolkit/frames/KTMDIFrameWnd.h"

IMPLEMENT_DYNCREATE(CKTMDIFrameWnd, CMDIFrameWnd)

KTFrameCaptionState CKTMDIFrameWnd::GetCaptionState() const
{
    KTFrameCaptionState state;
    state.ribbonBar = m_pRibbonBar;
    state.captionExempt = m_nCaptionExempt;
    state.keepsStandardCaption = KeepsStandardCaption();
    return state;
}

int CKTMDIFrameWnd::m_bMDITabs = 0;

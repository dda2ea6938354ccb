#include "toolkit/frames/KTFrameWnd.h"

#include "toolkit/frames/KTMDIFrameWnd.h"
#include "toolkit/themes/KTLookHooks.h"

IMPLEMENT_DYNCREATE(CKTFrameWnd, CFrameWnd)

namespace {

template <class Frame>
void FillState(const Frame& frame, KTFrameCaptionState& state)
{
    state.ribbonBar = frame.GetRibbonBar();
    state.captionExempt = frame.m_nCaptionExempt;
    state.keepsStandardCaption = frame.KeepsStandardCaption();
}

bool FrameCaptionState(CWnd* window, KTFrameCaptionState& state)
{
    if (window == nullptr) return false;
    if (window->IsKindOf(RUNTIME_CLASS(CKTFrameWnd))) {
        FillState(static_cast<CKTFrameWnd&>(*window), state);
        return true;
    }
    if (window->IsKindOf(RUNTIME_CLASS(CKTMDIFrameWnd))) {
        FillState(static_cast<CKTMDIFrameWnd&>(*window), state);
        return true;
    }
    return false;
}

// Any program with a toolkit frame links this file (the MDI frame's file calls
// the install function too), so the looks always see the frames' caption state.
const bool g_hooksFilled = [] {
    KTInstallFrameLookHooks();
    return true;
}();

}  // namespace

void KTInstallFrameLookHooks() { KTGetLookHooks().frameCaptionState = FrameCaptionState; }

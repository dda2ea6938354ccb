#include "toolkit/frames/KTMDIFrameWnd.h"

IMPLEMENT_DYNCREATE(CKTMDIFrameWnd, CMDIFrameWnd)

namespace {

// A program with MDI frames only still gives the looks the caption state.
const bool g_hooksFilled = [] {
    KTInstallFrameLookHooks();
    return true;
}();

}  // namespace

int CKTMDIFrameWnd::m_bMDITabs = 0;

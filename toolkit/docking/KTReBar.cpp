#include "toolkit/docking/KTReBar.h"

#include "toolkit/themes/KTLookHooks.h"

IMPLEMENT_DYNAMIC(CKTReBar, CKTControlBar)

namespace {

int RebarPlainBackground(CWnd* window)
{
    if (window == nullptr || !window->IsKindOf(RUNTIME_CLASS(CKTReBar))) return -1;
    return static_cast<CKTReBar*>(window)->m_bPlainBackground != 0 ? 1 : 0;
}

}  // namespace

void KTInstallReBarLookHook() { KTGetLookHooks().rebarPlainBackground = RebarPlainBackground; }

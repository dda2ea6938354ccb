#include "toolkit/docking/KTDockingHooks.h"

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTDockingUtilsQueries.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/docking/KTTabbedControlBar.h"
#include "toolkit/frames/workspace/KTWorkspaceHooks.h"
#include "toolkit/themes/KTLookHooks.h"

namespace {

BOOL SetRestoringState(BOOL restoring)
{
    const BOOL old = KTDocking::Global().restoringLayout;
    KTDocking::Global().restoringLayout = restoring;
    return old;
}

// The workspace asks the docking library for its restoring flag.
struct FillWorkspaceHooks {
    FillWorkspaceHooks() { WorkspaceHooks().setRestoringState = &SetRestoringState; }
};
const FillWorkspaceHooks g_fillWorkspaceHooks;

// A look switch re-applies the tab look to every tabbed pane; the looks ask
// about rebars' plain backgrounds, and the shared utilities about bars and
// dock managers. Every control bar uses this file, so the filler runs
// whenever the program has a bar.
struct FillLookHooks {
    FillLookHooks()
    {
        KTGetLookHooks().resetAllTabStyles = &CKTTabbedControlBar::ResetAllTabStyles;
        KTInstallReBarLookHook();
        KTInstallDockingQueries();
    }
};
const FillLookHooks g_fillLookHooks;

}  // namespace

KTDockingHooks& DockingHooks()
{
    static KTDockingHooks hooks;
    return hooks;
}

namespace KTDocking {

CKTDockManager* DockManagerOf(CFrameWnd* frame)
{
    if (frame == nullptr || DockingHooks().dockManagerOf == nullptr) return nullptr;
    return DockingHooks().dockManagerOf(frame);
}

CKTDockManager* FindDockManager(CWnd* window)
{
    for (CWnd* w = window; w != nullptr && w->GetSafeHwnd() != nullptr; w = w->GetParent()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(w)) {
            if (CKTDockManager* manager = DockManagerOf(frame)) return manager;
        }
    }
    return nullptr;
}

}  // namespace KTDocking

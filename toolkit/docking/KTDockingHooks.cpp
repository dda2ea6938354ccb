/*
 * Connects the workspace and other windows to the docking library's state. During static
 * initialisation a file-level object enters SetRestoringState in the workspace's hook table,
 * through which the workspace then switches the shared flag in Global(). Dock managers are found
 * by climbing from a window through its parents.
 */
#include "toolkit/docking/KTDockingHooks.h"

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspaceHooks.h"

namespace {

BOOL SetRestoringState(BOOL restoring)
{
    // The old value is returned so that the caller can put it back and nested use works.
    const BOOL old = KTDocking::Global().restoringLayout;
    KTDocking::Global().restoringLayout = restoring;
    return old;
}

// The workspace asks the docking library for its restoring flag.
struct FillWorkspaceHooks {
    FillWorkspaceHooks() { WorkspaceHooks().setRestoringState = &SetRestoringState; }
};
const FillWorkspaceHooks g_fillWorkspaceHooks;

}  // namespace

KTDockingHooks& DockingHooks()
{
    static KTDockingHooks hooks;
    return hooks;
}

namespace KTDocking {

CKTDockManager* DockManagerOf(CFrameWnd* frame)
{
    CKTFrameWnd* toolkitFrame = CKTFrameWnd::FromWindow(frame);
    return toolkitFrame != nullptr ? &toolkitFrame->DockManager() : nullptr;
}

CKTDockManager* FindDockManager(CWnd* window)
{
    for (CWnd* w = window; w != nullptr && w->GetSafeHwnd() != nullptr; w = w->GetParent()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(w)) {
            // A frame without a dock manager does not end the search; the climb goes on to its
            // parents.
            if (CKTDockManager* manager = DockManagerOf(frame)) return manager;
        }
    }
    return nullptr;
}

}  // namespace KTDocking

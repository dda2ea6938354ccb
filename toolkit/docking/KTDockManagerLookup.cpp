/*
 * Finds the dock manager responsible for a window by climbing its parent chain. FindDockManager
 * asks DockManagerOf about each frame on the way and takes the first manager it gets, so the
 * nearest toolkit frame wins over outer ones. The managers are members of their frames, so a
 * returned pointer is valid only as long as that frame lives.
 */
#include "toolkit/docking/KTDockManagerLookup.h"

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/KTOleCntrFrameWnd.h"
#include "toolkit/frames/KTOleDocIPFrameWnd.h"
#include "toolkit/frames/KTOleIPFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"

namespace KTDocking {

CKTDockManager* DockManagerOf(CFrameWnd* frame)
{
    if (CKTFrameWnd* toolkitFrame = CKTFrameWnd::FromWindow(frame)) return &toolkitFrame->DockManager();
    if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(frame)) return &mdi->DockManager();
    if (auto* child = dynamic_cast<CKTMDIChildWnd*>(frame)) return &child->DockManager();
    if (auto* inPlace = dynamic_cast<CKTOleIPFrameWnd*>(frame)) return &inPlace->DockManager();
    if (auto* document = dynamic_cast<CKTOleDocIPFrameWnd*>(frame)) return &document->DockManager();
    if (auto* container = dynamic_cast<CKTOleCntrFrameWnd*>(frame)) return &container->DockManager();
    return nullptr;
}

CKTDockManager* FindDockManager(CWnd* window)
{
    // For a popup window GetParent yields the owner, so the climb continues from a floating window
    // into its owning frame.
    for (CWnd* w = window; w != nullptr && w->GetSafeHwnd() != nullptr; w = w->GetParent()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(w)) {
            if (CKTDockManager* manager = DockManagerOf(frame)) return manager;
        }
    }
    return nullptr;
}

}  // namespace KTDocking

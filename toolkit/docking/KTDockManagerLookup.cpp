#include "toolkit/docking/KTDockManagerLookup.h"

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/frames/KTFrameWnd.h"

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
            if (CKTDockManager* manager = DockManagerOf(frame)) return manager;
        }
    }
    return nullptr;
}

}  // namespace KTDocking

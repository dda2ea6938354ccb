// The questions a toolbar button asks the frame that owns its bar, answered
// by the toolkit frame at the top of the bar's parents (a button of a bar
// elsewhere has no frame).
#include <afx.h>

#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarFrameHooks.h"

namespace {

CKTFrameWnd* OwningFrame(const CKTToolbarButton& button)
{
    CWnd* bar = button.m_pWndParent;
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return nullptr;
    CFrameWnd* frame = bar->GetTopLevelFrame();
    return frame != nullptr && frame->IsKindOf(RUNTIME_CLASS(CKTFrameWnd)) ? static_cast<CKTFrameWnd*>(frame) : nullptr;
}

}  // namespace

void KTInstallFrameToolbarHooks()
{
    KTToolbarFrameHooks& hooks = ToolbarFrameHooks();
    hooks.toolHitTest = [](const CKTToolbarButton& button, CWnd* window, TOOLINFO* info) -> BOOL {
        CKTFrameWnd* frame = OwningFrame(button);
        return frame != nullptr && frame->OnToolHitTestHook(button, window, info);
    };
    hooks.buttonTooltip = [](const CKTToolbarButton& button, CString& text) -> BOOL {
        CKTFrameWnd* frame = OwningFrame(button);
        return frame != nullptr && frame->GetMenuItemTooltip(button, text);
    };
    hooks.badgeSize = [](const CKTToolbarButton& button, UINT command, ULONGLONG owner) -> CSize {
        CKTFrameWnd* frame = OwningFrame(button);
        return frame != nullptr ? frame->GetBadgeSizeHook(command, owner, button) : CSize(0, 0);
    };
    hooks.drawBadge = [](CDC* dc, const CRect& rect, const CKTToolbarButton& button, UINT command, ULONGLONG owner) {
        if (CKTFrameWnd* frame = OwningFrame(button)) frame->OnDrawBadge(dc, rect, button, command, owner);
    };
}

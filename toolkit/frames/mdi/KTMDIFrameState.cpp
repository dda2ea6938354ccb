// The MDI frame's state: the client area's under number 0 and, when
// detaching is allowed, each detached frame's under 1, 2, ..., which the
// load makes again.
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"

namespace {

// Caption tabs, when the area has them, decide alone, and the tab groups are then not looked at.
BOOL HoldsChildren(CKTMainClientAreaWnd& area)
{
    if (CKTRibbonCaptionMDITabs* caption = area.GetCaptionTabs()) return caption->GetTabsNum() > 0;
    for (CKTTabWnd* group : area.TabGroups())
        if (group->GetTabsNum() > 0) return TRUE;
    return FALSE;
}

}  // namespace

BOOL CKTMDIFrameWnd::LoadMDIState(LPCSTR section)
{
    const BOOL loaded = m_wndClientArea.LoadState(section, m_nStateIndex, TRUE);
    if (!loaded) return loaded;
    if (!m_wndClientArea.m_bDetachingAllowed) return TRUE;
    // The first number without a key ends the loop, so the numbers must have no gaps; SaveMDIState
    // raises n only for a frame it saves.
    for (int n = 1;; ++n) {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        if (!registry.Open(CKTMainClientAreaWnd::StateKey(section, n))) break;
        CKTMDIFrameWnd* frame = CreateDetachedFrame(nullptr, CRect());
        if (frame == nullptr || frame->GetSafeHwnd() == nullptr) continue;
        frame->GetClientArea().LoadState(section, n, TRUE);
        // A frame whose documents did not come back would stay as an empty window, so it is
        // closed.
        if (!HoldsChildren(frame->GetClientArea())) frame->SendMessage(WM_CLOSE);
    }
    return TRUE;
}

BOOL CKTMDIFrameWnd::SaveMDIState(LPCSTR section)
{
    // A detached frame writes nothing; the main frame writes for all of them.
    if (m_bDetached) return TRUE;
    const BOOL saved = m_wndClientArea.SaveState(section, m_nStateIndex, TRUE);
    if (!saved) return saved;
    // Old keys go first. With keys 1 to 3 stored and one detached frame left, all three are
    // deleted and only 1 is written again, so the next load makes no extra frames.
    for (int n = 1;; ++n) {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        if (!registry.DeleteKeyTree(CKTMainClientAreaWnd::StateKey(section, n), FALSE)) break;
    }
    if (!m_wndClientArea.m_bDetachingAllowed) return TRUE;
    int n = 0;
    for (CFrameWnd* each : ToolkitFrameList()) {
        auto* frame = dynamic_cast<CKTMDIFrameWnd*>(each);
        if (frame != nullptr && frame->m_bDetached && frame->GetSafeHwnd() != nullptr)
            frame->GetClientArea().SaveState(section, ++n, TRUE);
    }
    return TRUE;
}

// A tabbed pane's saved state: its tab window's archive, the registry
// state of the pane and of each of its tabs, and the icon it shows.
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"

void CKTBaseTabbedBar::SerializeTabWnd(CArchive& archive)
{
    if (m_tabWnd != nullptr) m_tabWnd->Serialize(archive);
}

void CKTBaseTabbedBar::RestoreTabsFromList()
{
    if (m_tabWnd != nullptr) m_tabWnd->RestoreTabsFromList(TRUE);
}

void CKTBaseTabbedBar::SaveTabOrder()
{
    m_tabOrder.clear();
    if (m_tabWnd == nullptr) return;
    const std::vector<int>& order = m_tabWnd->DisplayOrder();
    const int count = m_tabWnd->GetTabsNum();
    // The display order counts only when it has one entry per tab. With three tabs and order 2, 0,
    // 1 the ids of tabs 2, 0 and 1 are recorded; with a fourth tab not yet in the order, plain
    // index order 0 to 3 is used.
    const BOOL ordered = static_cast<int>(order.size()) == count;
    for (int position = 0; position < count; ++position) {
        const int tab = ordered ? order[position] : position;
        // The pseudo tab stands for no window to restore, so the list can be shorter than the tab
        // count.
        if (m_tabWnd->IsNewTabPseudoTab(tab)) continue;
        m_tabOrder.push_back(m_tabWnd->GetTabID(tab));
    }
}

namespace {

// The bars among the tabs, by window, so that one gone meanwhile is skipped.
std::vector<HWND> TabBars(const CKTBaseTabWnd* tabs)
{
    std::vector<HWND> bars;
    // A null tab window ends the loop at once and gives an empty list.
    for (int tab = 0; tabs != nullptr && tab < tabs->GetTabsNum(); ++tab) {
        CWnd* window = tabs->GetTabWndNoWrapper(tab);
        if (dynamic_cast<CKTBaseControlBar*>(window) != nullptr) bars.push_back(window->GetSafeHwnd());
    }
    return bars;
}

CKTBaseControlBar* LiveBar(HWND window)
{
    // The handle is tested before the lookup, and the cast rejects a handle that by now belongs to
    // some other kind of window.
    return ::IsWindow(window) ? dynamic_cast<CKTBaseControlBar*>(CWnd::FromHandlePermanent(window)) : nullptr;
}

}  // namespace

BOOL CKTBaseTabbedBar::RestoreState(LPCSTR profile, int index, UINT uid)
{
    SaveTabOrder();
    const BOOL restored = CKTDockingControlBar::RestoreState(profile, index, uid);
    if (!RestoresTabStates()) return restored;
    // The list is built after the base restore, so it holds the tabs as that call left them.
    for (HWND window : TabBars(m_tabWnd)) {
        if (CKTBaseControlBar* bar = LiveBar(window)) bar->RestoreState(profile, index, uid);
    }
    return restored;
}

BOOL CKTBaseTabbedBar::StoreState(LPCSTR profile, int index, UINT uid)
{
    BOOL stored = CKTDockingControlBar::StoreState(profile, index, uid);
    for (HWND window : TabBars(m_tabWnd)) {
        CKTBaseControlBar* bar = LiveBar(window);
        // A failing tab only turns the answer; the tabs after it are still stored.
        if (bar != nullptr && !bar->StoreState(profile, index, uid)) stored = FALSE;
    }
    return stored;
}

HICON CKTBaseTabbedBar::GetBarIcon(BOOL big)
{
    HICON icon = CKTDockingControlBar::GetBarIcon(big);
    if (icon != nullptr || m_tabWnd == nullptr) return icon;
    CWnd* active = m_tabWnd->GetActiveTabWnd();
    if (active == nullptr || active->GetSafeHwnd() == nullptr) return nullptr;
    // The icon still belongs to the tab's window, so the caller must not destroy it.
    return reinterpret_cast<HICON>(active->SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

BOOL CKTBaseTabbedBar::FloatBar(CRect rect, int method, BOOL show)
{
    const BOOL floated = CKTDockingControlBar::FloatBar(rect, method, show);
    // The frame is looked up after the base call, because floating is what puts the pane into one.
    CKTMiniFrameWnd* frame = GetParentMiniFrame();
    if (floated && frame != nullptr && m_tabWnd != nullptr) {
        CWnd* active = m_tabWnd->GetActiveTabWnd();
        HICON icon = active != nullptr && active->GetSafeHwnd() != nullptr
                         ? reinterpret_cast<HICON>(active->SendMessage(WM_GETICON, ICON_SMALL, 0))
                         : nullptr;
        // Setting the icon does not hand over ownership. Without a tab icon the frame keeps the
        // one it has.
        if (icon != nullptr) frame->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    return floated;
}

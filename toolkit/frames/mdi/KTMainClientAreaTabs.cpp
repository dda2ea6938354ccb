// How the client area's tabs follow the MDI children: the modes switched
// on and off, the tabs re-read from the children (MDI tabs, caption tabs,
// tab groups), activation, the next-window order across groups, and a
// child's destruction.
#include <algorithm>

#include "platform/user/MdiClient.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/mdi/KTMainClientAreaWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"

namespace {

// RDW_UPDATENOW makes the paint happen before RedrawWindow returns, so the next step already works
// on a drawn screen. The non-client frame isn't included; callers that change it add RDW_FRAME.
constexpr UINT kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

// Compares window handles, not CWnd pointers, so a tab is found whichever wrapper object stands
// for the window. Pass a real handle: a tab window that has lost its own has a null one, and null
// would match it. Returns -1 when no tab fits.
int TabOfWindow(const CKTBaseTabImpl& tabs, HWND window)
{
    for (int i = 0; i < tabs.GetTabsNum(); ++i) {
        const CWnd* own = tabs.GetTabWnd(i);
        if (own != nullptr && own->GetSafeHwnd() == window) return i;
    }
    return -1;
}

// Looks only in the permanent handle map, so no temporary wrapper is made. Null means the window
// has no toolkit child object behind it, and callers use that as their filter for tab windows and
// foreign MDI children.
CKTMDIChildWnd* ToolkitChildOf(HWND window)
{
    return dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(window));
}

// Group windows are children of the client area and stay there, hidden, after RemoveTabGroup.
// UpdateTabs uses this test so that such a window doesn't get a tab of its own.
BOOL IsTabWindow(HWND window)
{
    return dynamic_cast<CKTBaseTabWnd*>(CWnd::FromHandlePermanent(window)) != nullptr;
}

// The window's own icon comes first, then the one of its class. The result may be null, which
// IconIndexOf turns into image index -1.
HICON SmallIconOf(HWND window)
{
    HICON icon = reinterpret_cast<HICON>(::SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
    if (icon == nullptr) icon = reinterpret_cast<HICON>(::GetClassLongPtrA(window, GCLP_HICONSM));
    return icon;
}

}  // namespace

// ---- queries -----------------------------------------------------------------------------------

CKTBaseTabImpl* CKTMainClientAreaWnd::GetMDITabs(BOOL onlyWhenShown)
{
    // Caption tabs win whatever onlyWhenShown says. SetCaptionTabs leaves m_bTabsShown at FALSE,
    // so this test has to stand before the one for the strip, which does respect the flag.
    if (m_pCaptionTabs != nullptr) return m_pCaptionTabs;
    if (m_wndTab.GetSafeHwnd() != nullptr && (!onlyWhenShown || m_bTabsShown)) return &m_wndTab;
    return nullptr;
}

CKTTabWnd* CKTMainClientAreaWnd::FindActiveTabGroup() const
{
    for (CKTTabWnd* group : m_groups)
        if (group->IsActiveInMDITabGroup()) return group;
    return nullptr;
}

// Starts from the active MDI child, not from the active mark that FindActiveTabGroup reads. The
// two can differ until ActivateTabOfChild has brought the groups in line.
CKTTabWnd* CKTMainClientAreaWnd::FindTabGroupOfActiveChild() const
{
    const HWND active = reinterpret_cast<HWND>(const_cast<CKTMainClientAreaWnd*>(this)->SendMessage(WM_MDIGETACTIVE));
    int index = -1;
    return active != nullptr ? TabGroupOf(active, index) : nullptr;
}

// On success index is the child's tab within the returned group. On a miss it is -1, so callers
// can test either result.
CKTTabWnd* CKTMainClientAreaWnd::TabGroupOf(HWND child, int& index) const
{
    for (CKTTabWnd* group : m_groups) {
        index = TabOfWindow(*group, child);
        if (index >= 0) return group;
    }
    index = -1;
    return nullptr;
}

// Wraps at both ends: of three groups, the one after position 2 is position 0 and the one before 0
// is 2. A lone group is its own neighbour, and a group not in m_groups gives null.
CKTTabWnd* CKTMainClientAreaWnd::NextGroup(CKTTabWnd* group, BOOL previous) const
{
    const int position = IndexOfGroup(group);
    const int count = static_cast<int>(m_groups.size());
    if (position < 0 || count == 0) return nullptr;
    if (previous) return m_groups[position > 0 ? position - 1 : count - 1];
    return m_groups[position + 1 < count ? position + 1 : 0];
}

BOOL CKTMainClientAreaWnd::IsMemberOfTabGroup(CWnd* window) const
{
    return m_bIsMDITabbedGroup && std::find(m_groups.begin(), m_groups.end(), window) != m_groups.end();
}

// WS_SYSMENU is the mark of a child that stands free: children in groups lose it, and
// PlaceTabbedChildren leaves a child that has it where it is. With tab groups on, the answer is
// FALSE without a look at the child.
BOOL CKTMainClientAreaWnd::IsActiveChildOutsideTabs() const
{
    if (m_bIsMDITabbedGroup || GetSafeHwnd() == nullptr) return FALSE;
    const HWND active = reinterpret_cast<HWND>(const_cast<CKTMainClientAreaWnd*>(this)->SendMessage(WM_MDIGETACTIVE));
    return active != nullptr && ::IsWindow(active) && (::GetWindowLongA(active, GWL_STYLE) & WS_SYSMENU) != 0;
}

BOOL CKTMainClientAreaWnd::IsTabIconsEnabled() const
{
    if (m_pCaptionTabs != nullptr) return m_pCaptionTabs->GetParams().m_bTabIcons;
    return m_params.m_bTabIcons;
}

// With a group, closes the toolkit children on its tabs; with null, the toolkit children of the
// whole client area. Windows without a toolkit child object are left open.
void CKTMainClientAreaWnd::CloseAllWindows(CKTTabWnd* group)
{
    // The handles are gathered before the first WM_CLOSE, because closing removes tabs and changes
    // the sibling chain that the loops walk. Each handle is checked again before its message, as
    // an earlier close may have destroyed it.
    std::vector<HWND> children;
    if (group != nullptr) {
        for (int i = group->GetTabsNum() - 1; i >= 0; --i) {
            CWnd* window = group->GetTabWnd(i);
            if (window != nullptr && ToolkitChildOf(window->GetSafeHwnd()) != nullptr)
                children.push_back(window->GetSafeHwnd());
        }
    } else {
        for (HWND w = ::GetWindow(GetSafeHwnd(), GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT))
            if (ToolkitChildOf(w) != nullptr) children.push_back(w);
    }
    for (HWND child : children)
        if (::IsWindow(child)) ::SendMessageA(child, WM_CLOSE, 0, 0);
}

// ---- modes -------------------------------------------------------------------------------------

void CKTMainClientAreaWnd::SetEdge(BOOL clientEdge)
{
    // The edge is left as it is while the active child stands free of the tabs. SWP_FRAMECHANGED
    // is needed below because Windows applies a changed edge only when the frame is calculated
    // anew.
    if (IsActiveChildOutsideTabs() || GetSafeHwnd() == nullptr) return;
    if (clientEdge)
        ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    else
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
}

// The strip and the client share one rectangle that comes from the frame, so a change in the tabs
// is laid out through the frame. Under a parent that isn't a CFrameWnd nothing happens.
void CKTMainClientAreaWnd::RecalcFrameLayout()
{
    if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(GetParent())) frame->RecalcLayout(TRUE);
}

// Classic tabs and tab groups exclude each other, and each mode switches the other off first. The
// mutual calls end after one step, because each is made only while the other mode's flag is set
// and its own mode is not being left.
void CKTMainClientAreaWnd::EnableMDITabs(BOOL enable, const CKTMDITabParams& params)
{
    if (enable) {
        // The map holds positions in m_tabIcons, so the two are emptied together. An entry left
        // behind would give a tab the wrong picture.
        m_iconIndex.clear();
        while (m_tabIcons.GetSafeHandle() != nullptr && m_tabIcons.GetImageCount() > 0) m_tabIcons.Remove(0);
    }
    // This has to run before the flags and parameters are set, since switching the groups off sets
    // m_bTabsShown to FALSE and would undo the next line.
    if (m_bIsMDITabbedGroup) EnableMDITabbedGroups(FALSE, params);
    m_bTabsEnabled = m_bTabsShown = enable;
    m_params = params;
    ApplyTabParams(&m_wndTab);
    if (enable) {
        UpdateTabs(FALSE);
        SetEdge(FALSE);
    } else {
        SetEdge(TRUE);
    }
    if (m_wndTab.GetSafeHwnd() != nullptr) m_wndTab.ShowWindow(enable ? SW_SHOW : SW_HIDE);
    // Without a window the flags and parameters are still kept, but there is nothing to lay out or
    // draw.
    if (GetSafeHwnd() == nullptr) return;
    BringWindowToTop();
    if (GetParent() != nullptr) {
        RecalcFrameLayout();
        if (m_wndTab.GetSafeHwnd() != nullptr) m_wndTab.RedrawWindow(nullptr, nullptr, kRedrawAll | RDW_FRAME);
        RedrawWindow(nullptr, nullptr, kRedrawAll | RDW_FRAME);
    }
}

// Enabling moves the children into groups; disabling gives them back their frames and retires the
// groups. A call that repeats the present mode skips the switch but still applies the parameters
// when enable is set.
void CKTMainClientAreaWnd::EnableMDITabbedGroups(BOOL enable, const CKTMDITabParams& params)
{
    if (m_bTabsEnabled && !m_bIsMDITabbedGroup) EnableMDITabs(FALSE, params);
    if (m_wndTab.GetSafeHwnd() != nullptr) m_wndTab.ShowWindow(SW_HIDE);
    // Read before children change style and place, so that the child that was active can be picked
    // again once the groups are filled.
    const HWND active = GetSafeHwnd() != nullptr ? reinterpret_cast<HWND>(SendMessage(WM_MDIGETACTIVE)) : nullptr;
    // enable may be any non-zero value, so it is brought to TRUE or FALSE first. Compared raw, a 2
    // would look like a change of mode each time.
    if ((enable ? TRUE : FALSE) != m_bIsMDITabbedGroup) {
        m_bIsMDITabbedGroup = enable ? TRUE : FALSE;
        m_bTabsEnabled = m_bIsMDITabbedGroup;
        if (!enable) {
            // Every child of a group becomes a normal MDI window again.
            for (CKTTabWnd* group : std::vector<CKTTabWnd*>(m_groups)) {
                group->ShowWindow(SW_HIDE);
                for (int i = 0; i < group->GetTabsNum(); ++i) {
                    CWnd* window = group->GetTabWnd(i);
                    if (window == nullptr || window->GetSafeHwnd() == nullptr) continue;
                    // The child must forget its group. UpdateChildInGroups takes a child with a
                    // group as already housed and would give it no new tab when groups are
                    // switched on again.
                    if (CKTMDIChildWnd* child = ToolkitChildOf(window->GetSafeHwnd())) child->SetTabGroup(nullptr);
                    // Gives back the caption, sizing border and system menu that
                    // UpdateChildInGroups took away. With WS_SYSMENU set, the child counts as a
                    // free window again.
                    window->ModifyStyle(0, s_groupStyleMask | WS_SYSMENU, SWP_FRAMECHANGED | SWP_NOZORDER);
                }
                // The tabs go only after the loop has visited them, so the indexes stay valid.
                // RemoveTabGroup then takes the group out of m_groups, which is why the outer loop
                // walks a copy.
                group->RemoveAllTabs();
                RemoveTabGroup(group);
            }
        }
    }
    // Has to be set before UpdateMDITabbedGroups below, because CreateTabGroup hides a new group
    // while this flag is FALSE.
    m_bTabsShown = enable;
    if (enable) {
        m_params = params;
        SetEdge(FALSE);
        for (CKTTabWnd* group : m_groups) {
            group->ShowWindow(SW_SHOWNA);
            ApplyTabParams(group);
        }
        // Makes the first group when there is none and gives each toolkit child that may show a
        // tab its place.
        UpdateMDITabbedGroups(TRUE);
        for (CKTTabWnd* group : m_groups) group->RecalcTabLayout();
        if (active != nullptr) ActivateTabOfChild(active);
        return;
    }
    SetEdge(TRUE);
    std::vector<HWND> children;
    for (HWND w = ::GetWindow(GetSafeHwnd(), GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
        CKTMDIChildWnd* child = ToolkitChildOf(w);
        if (child != nullptr && child->CanShowOnTabs()) children.push_back(w);
    }
    // While this is set, UpdateTabs, ActivateTabOfChild and the layout in CalcWindowRect return at
    // once, so the frame changes below don't set off an update halfway through. It must be cleared
    // before the UpdateTabs call that follows.
    m_bRestoring = TRUE;
    for (HWND child : children)
        ::SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    m_bRestoring = FALSE;
    // The strip isn't shown at this point, so this update reaches only caption tabs, if there are
    // any.
    UpdateTabs(FALSE);
}

void CKTMainClientAreaWnd::SetCaptionTabs(CKTRibbonCaptionMDITabs* tabs)
{
    // Null only drops the pointer. No mode is switched back on and no tabs are rebuilt.
    if (tabs == nullptr) {
        m_pCaptionTabs = nullptr;
        return;
    }
    // Both older modes are switched off before m_pCaptionTabs is set. From then on GetMDITabs
    // returns the caption tabs, and the updates made while switching off would go to them.
    if (m_bTabsEnabled && !m_bIsMDITabbedGroup) {
        EnableMDITabs(FALSE, m_params);
        if (m_wndTab.GetSafeHwnd() != nullptr) m_wndTab.ShowWindow(SW_HIDE);
    }
    if (m_bIsMDITabbedGroup) EnableMDITabbedGroups(FALSE, m_params);
    m_bTabsShown = FALSE;
    m_pCaptionTabs = tabs;
    tabs->SetClientArea(this);
    m_iconIndex.clear();
    while (m_tabIcons.GetSafeHandle() != nullptr && m_tabIcons.GetImageCount() > 0) m_tabIcons.Remove(0);
    UpdateTabs(FALSE);
}

// ---- tabs following the children -----------------------------------------------------------------

int CKTMainClientAreaWnd::IconIndexOf(HICON icon, HIMAGELIST list, std::map<HICON, int>& map)
{
    // Each icon handle is stored once: a second child with the same HICON gets the index already
    // in the map, while a new one is appended, so the third different icon gets index 2. A failed
    // insert gives -1 and isn't remembered, so it is tried again next time. Map and list must be
    // cleared together.
    if (icon == nullptr || list == nullptr) return -1;
    if (auto at = map.find(icon); at != map.end()) return at->second;
    const int index = ImageList_ReplaceIcon(list, -1, icon);
    if (index >= 0) map[icon] = index;
    return index;
}

// Brings one window's tab in line with the window: adds it, removes it or refreshes label, icon
// and colours. The result tells UpdateTabs whether a new layout is needed.
BOOL CKTMainClientAreaWnd::UpdateChildTab(CKTBaseTabImpl& tabs, HWND window)
{
    CKTMDIChildWnd* child = ToolkitChildOf(window);
    // A window without a toolkit child object can't refuse a tab, so it counts as willing.
    const BOOL mayShow = child != nullptr ? child->CanShowOnTabs() : TRUE;
    int icon = -1;
    if (IsTabIconsEnabled()) {
        const HICON handle = child != nullptr ? child->GetFrameIcon() : SmallIconOf(window);
        icon = IconIndexOf(handle, m_tabIcons, m_iconIndex);
        // A count of 1 means the list has just received its first picture, which is when the tabs
        // must be given it. Later icons go into the list they already hold.
        if (icon >= 0 && m_tabIcons.GetImageCount() == 1) tabs.SetImageList(m_tabIcons);
    } else if (tabs.GetImageList() != nullptr) {
        tabs.ClearImageList();
        m_iconIndex.clear();
        while (m_tabIcons.GetSafeHandle() != nullptr && m_tabIcons.GetImageCount() > 0) m_tabIcons.Remove(0);
    }
    CString title;
    if (child != nullptr)
        title = child->GetTabLabel();
    else
        CWnd::FromHandle(window)->GetWindowText(title);
    const COLORREF back = child != nullptr ? child->GetTabBkColor() : CKTTabInfo::kNoColour;
    const COLORREF text = child != nullptr ? child->GetTabTextColor() : CKTTabInfo::kNoColour;
    const int tab = TabOfWindow(tabs, window);
    const BOOL visible = ::IsWindowVisible(window);
    if (tab < 0) {
        // A hidden window gets its tab once it shows.
        if ((child != nullptr && child->IsTabRemoved()) || !mayShow || !visible) return FALSE;
        // AddTab gets the title and icon at once; the index is then asked for, not assumed to be
        // the last. Activating each added tab is only for the moment, as UpdateTabs afterwards
        // picks the tab of the active MDI child.
        tabs.AddTab(CWnd::FromHandle(window), title, icon, TRUE);
        const int added = tabs.GetLastInsertedTab();
        if (back != CKTTabInfo::kNoColour) tabs.SetTabBkColor(added, back);
        if (text != CKTTabInfo::kNoColour) tabs.SetTabTextColor(added, text);
        tabs.ActivateTab(added);
        return TRUE;
    }
    // A hidden window loses its tab but isn't marked as removed, so it gets a tab again when it is
    // next found visible.
    if (!visible) {
        tabs.RemoveTab(tab, TRUE);
        return TRUE;
    }
    BOOL changed = FALSE;
    CString label;
    tabs.GetTabLabel(tab, label);
    // Text and icon are written only when they differ. UpdateTabs runs often, and an unconditional
    // write would report a change and lay out the frame each time.
    if (label != title) {
        tabs.SetTabLabel(tab, title);
        changed = TRUE;
    }
    if (tabs.GetTabImageIndex(tab) != icon) {
        tabs.SetTabImageIndex(tab, icon);
        changed = TRUE;
    }
    // New colours don't count as a change, because they need no new layout.
    if (back != CKTTabInfo::kNoColour && tabs.GetTabBkColor(tab) != back) tabs.SetTabBkColor(tab, back);
    if (tabs.GetTabTextColor(tab) != text) tabs.SetTabTextColor(tab, text);
    return changed;
}

// Reads the tabs anew from the MDI children and may be called at any time: with nothing to change
// it adds and removes nothing. During a restore, or without a window, it does nothing.
void CKTMainClientAreaWnd::UpdateTabs(BOOL makeActiveVisible)
{
    if (m_bRestoring || GetSafeHwnd() == nullptr) return;
    if (m_bIsMDITabbedGroup) {
        UpdateMDITabbedGroups(makeActiveVisible);
        return;
    }
    CKTBaseTabImpl* tabs = GetMDITabs(TRUE);
    if (tabs == nullptr) return;
    // Kept from before the update, so that the step from no tabs to the first one can be told at
    // the end.
    const BOOL wasEmpty = tabs->GetTabsNum() == 0;
    BOOL changed = FALSE;
    std::vector<HWND> children;
    // The children are listed before any tab is touched, because adding and activating tabs can
    // reorder the windows this loop walks.
    for (HWND w = ::GetWindow(GetSafeHwnd(), GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT))
        if (!IsTabWindow(w)) children.push_back(w);
    for (HWND child : children) changed |= UpdateChildTab(*tabs, child);
    // Asked for only after the children are done, since UpdateChildTab activates each tab it adds
    // and the last one added would otherwise stay selected.
    const HWND active = reinterpret_cast<HWND>(SendMessage(WM_MDIGETACTIVE));
    if (active != nullptr) {
        const int tab = TabOfWindow(*tabs, active);
        if (tab >= 0) tabs->ActivateTab(tab);
        ::BringWindowToTop(active);
    }
    if (changed) {
        // Caption tabs take their room in the ribbon, so the ribbon is laid out before the frame.
        if (m_pCaptionTabs != nullptr)
            if (CKTRibbonBar* bar = m_pCaptionTabs->GetOwnerRibbonBar(); bar != nullptr && bar->GetSafeHwnd() != nullptr)
                bar->RecalcLayout();
        RecalcFrameLayout();
    }
    if (makeActiveVisible) {
        if (auto* tabWnd = dynamic_cast<CKTTabWnd*>(tabs)) tabWnd->EnsureVisible(tabs->GetActiveTab());
        else if (m_pCaptionTabs != nullptr) m_pCaptionTabs->MakeTabVisible(tabs->GetActiveTab());
    }
    // The strip hides when it has no tabs, so the client's size changes between none and one.
    // Going from 0 to 1 or from 1 to 0 tabs comes through here; going from 1 to 2 does not.
    if (tabs->GetTabsNum() == 0 || (wasEmpty && tabs->GetTabsNum() > 0)) {
        RecalcFrameLayout();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    }
}

// Does for one child in tab groups what UpdateChildTab does for the strip. toActivate is written
// only when a tab is added, so after several children it holds the last newcomer.
BOOL CKTMainClientAreaWnd::UpdateChildInGroups(CKTMDIChildWnd& child, HWND& toActivate)
{
    const HWND window = child.GetSafeHwnd();
    // A child in a group must have no frame of its own, since the group's page gives it its place.
    // Done on each pass, so styles that came back in between are taken away again.
    child.ModifyStyle(s_groupStyleMask | WS_MAXIMIZE | WS_SYSMENU, 0, SWP_NOZORDER);
    const BOOL mayShow = child.CanShowOnTabs() && ::IsWindowVisible(window);
    const CString title = child.GetTabLabel();
    BOOL changed = FALSE;
    BOOL removed = FALSE;
    CKTTabWnd* group = child.GetTabGroup();
    int tab = -1;
    if (group != nullptr) {
        tab = TabOfWindow(*group, window);
        // A visible child with a tab only has its label refreshed. A hidden one loses the tab and
        // its group, so that it can join a group again when it shows.
        if (tab >= 0 && ::IsWindowVisible(window)) {
            CString label;
            group->GetTabLabel(tab, label);
            if (label != title) {
                group->SetTabLabel(tab, title);
                changed = TRUE;
            }
        } else if (tab >= 0) {
            group->RemoveTab(tab, TRUE);
            child.SetTabGroup(nullptr);
            // An emptied group is retired at once, and its neighbour takes over the room.
            if (group->GetTabsNum() == 0) RemoveTabGroup(group);
            removed = changed = TRUE;
        }
    } else if (!child.IsTabRemoved() && mayShow) {
        if (m_groups.empty()) {
            // CreateTabGroup doesn't enter the group in m_groups; its caller does, at the position
            // it wants.
            group = CreateTabGroup(nullptr);
            if (group == nullptr) return FALSE;
            m_groups.push_back(group);
        } else {
            // A newcomer joins the active group, or the first one when no group is marked active.
            group = FindActiveTabGroup();
            if (group == nullptr) group = m_groups.front();
        }
        child.SetTabGroup(group);
        // The tab starts without an icon. The icon part below fills it in from the group's own
        // list.
        group->AddTab(&child, title, -1, TRUE);
        tab = group->GetLastInsertedTab();
        const HWND focus = ::GetFocus();
        if (group->GetTabsNum() == 1 && focus != nullptr && (focus == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), focus)))
            group->SetGroupActiveLook(TRUE);
        if (child.GetTabBkColor() != CKTTabInfo::kNoColour) group->SetTabBkColor(tab, child.GetTabBkColor());
        if (group->GetTabTextColor(tab) != child.GetTabTextColor()) group->SetTabTextColor(tab, child.GetTabTextColor());
        if (!group->IsWindowVisible()) group->ShowWindow(SW_SHOWNA);
        toActivate = window;
        changed = TRUE;
    }
    // After a removal the group may have been retired and its icon list deleted, so the icon part
    // must not run.
    if (group == nullptr || removed) return changed;
    auto icons = m_groupIcons.find(group->GetSafeHwnd());
    if (icons == m_groupIcons.end()) return changed;
    if (IsTabIconsEnabled()) {
        // Each group has its own list and map. An index from one group means nothing in another.
        const int icon = IconIndexOf(child.GetFrameIcon(), icons->second->list, group->GroupIconMap());
        if (icon >= 0 && group->GetImageList() != icons->second->list.GetSafeHandle())
            group->SetImageList(icons->second->list);
        if (tab >= 0 && group->GetTabImageIndex(tab) != icon) {
            // The tabs are laid out again only when the tab gains or loses its icon: from -1 to 0
            // needs it, from 0 to 2 does not. This holds for group mode values 1 and 3.
            const BOOL relayout = (group->GetTabImageIndex(tab) == -1 || icon == -1) &&
                                  (m_params.m_nGroupModeValue == 1 || m_params.m_nGroupModeValue == 3);
            group->SetTabImageIndex(tab, icon);
            if (relayout) group->RecalcTabLayout();
        }
    } else {
        // Icons off: the group forgets its icons and the client its index map.
        // The frame is laid out again only when the group lost its images.
        group->ResetCustomization();
        m_iconIndex.clear();
        if (group->GetImageList() != nullptr) {
            group->ClearImageList();
            changed = TRUE;
        }
    }
    return changed;
}

void CKTMainClientAreaWnd::UpdateMDITabbedGroups(BOOL makeActiveVisible)
{
    if (m_bRestoring || GetSafeHwnd() == nullptr) return;
    BOOL changed = FALSE;
    HWND toActivate = nullptr;
    std::vector<CKTMDIChildWnd*> children;
    for (HWND w = ::GetWindow(GetSafeHwnd(), GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT))
        if (CKTMDIChildWnd* child = ToolkitChildOf(w)) children.push_back(child);
    // The |= still calls the function once changed is TRUE, so each child is updated; a || would
    // stop at the first change.
    for (CKTMDIChildWnd* child : children) changed |= UpdateChildInGroups(*child, toActivate);
    for (CKTTabWnd* group : m_groups) AdjustGroupChildren(group);
    if (changed && GetParent() != nullptr) RecalcFrameLayout();
    // Comes after the layout, so that the newcomer's group normally has its size when the tab is
    // activated.
    if (toActivate != nullptr) {
        ActivateTabOfChild(toActivate);
        ::BringWindowToTop(toActivate);
    }
    if (m_params.m_nGroupModeValue == 1 || m_params.m_nGroupModeValue == 3 || makeActiveVisible) {
        if (CKTTabWnd* active = FindActiveTabGroup()) active->EnsureVisible(active->GetActiveTab());
    }
}

// ---- activation and order ------------------------------------------------------------------------

void CKTMainClientAreaWnd::ActivateTabOfChild(HWND window)
{
    // Brings tabs and group marks in line with a child but sends no WM_MDIACTIVATE. Callers that
    // change the active child, such as OnMDINext, send that message first.
    if (m_bRestoring) return;
    if (!m_bIsMDITabbedGroup) {
        CKTBaseTabImpl* tabs = GetMDITabs(TRUE);
        const int tab = tabs != nullptr ? TabOfWindow(*tabs, window) : -1;
        if (tab >= 0 && tab != tabs->GetActiveTab()) tabs->ActivateTab(tab);
        return;
    }
    CKTMDIChildWnd* child = ToolkitChildOf(window);
    CKTTabWnd* group = child != nullptr ? child->GetTabGroup() : nullptr;
    const int tab = group != nullptr ? TabOfWindow(*group, window) : -1;
    if (tab < 0) return;
    CRect groupClient;
    group->GetClientRect(groupClient);
    // A group with an empty client rectangle hasn't been laid out yet, so the frame is asked to do
    // so before the tab is activated.
    if (groupClient.IsRectEmpty()) RecalcFrameLayout();
    // The old group gives up its mark before the new one gets it, so the two aren't marked at
    // once. If both are the same group, the mark is simply set again.
    if (CKTTabWnd* current = FindActiveTabGroup()) {
        const int cleared = current->ClearTabHighlights();
        current->SetActiveInMDITabGroup(FALSE);
        if (cleared > 0) {
            RedrawWindow(nullptr, nullptr, kRedrawAll);
        } else if (current != group) {
            // Only the page of the group that was left is redrawn, without its tabs. With tabs 24
            // high on top and a client from 0 to 300, the area runs from 24 to 300.
            CRect area;
            current->GetClientRect(area);
            if (current->IsTabsOnTop())
                area.top += current->GetTabsHeight();
            else
                area.bottom -= current->GetTabsHeight();
            current->RedrawWindow(area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        current->InvalidateTab(current->GetActiveTab());
    }
    group->SetActiveInMDITabGroup(TRUE);
    if (tab != group->GetActiveTab()) group->ActivateTab(tab);
    group->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

HWND CKTMainClientAreaWnd::GetNextMDIChild(BOOL previous)
{
    // Classic tabs serve as the order even while they are hidden. With groups, the search starts
    // at the active group.
    CKTBaseTabImpl* tabs = m_bIsMDITabbedGroup ? FindActiveTabGroup() : GetMDITabs(FALSE);
    // No tab to start from: no next window (never tab -1).
    if (tabs == nullptr || tabs->GetTabsNum() == 0) return nullptr;
    // Stepping past an end goes on in the neighbouring group: with tab 2 of 3 active, next gives
    // 3, so tab 0 of the following group is taken. Going back from tab 0 gives the last tab of the
    // group before. Without groups it wraps within the same strip.
    int tab = tabs->GetActiveTab() + (previous ? -1 : 1);
    if (tab < 0) {
        if (m_bIsMDITabbedGroup && !m_groups.empty()) tabs = NextGroup(dynamic_cast<CKTTabWnd*>(tabs), TRUE);
        tab = tabs != nullptr ? tabs->GetTabsNum() - 1 : -1;
    } else if (tab >= tabs->GetTabsNum()) {
        if (m_bIsMDITabbedGroup && !m_groups.empty()) tabs = NextGroup(dynamic_cast<CKTTabWnd*>(tabs), FALSE);
        tab = 0;
    }
    // Catches a neighbour that is missing or has no tabs, where the computed index fits nothing.
    if (tabs == nullptr || tab < 0 || tab >= tabs->GetTabsNum()) return nullptr;
    CWnd* window = tabs->GetTabWnd(tab);
    return window != nullptr ? window->GetSafeHwnd() : nullptr;
}

// Unlike GetNextMDIChild this doesn't wrap: it looks at later tabs of the same group, then at
// later groups. Visible here means that the child has a taskbar tab. Null tells the caller that no
// such child follows.
HWND CKTMainClientAreaWnd::FindNextVisibleChild(HWND window)
{
    int index = -1;
    CKTTabWnd* group = TabGroupOf(window, index);
    if (group == nullptr) return nullptr;
    auto visibleFrom = [](CKTTabWnd& tabs, int from) -> HWND {
        for (int i = from; i < tabs.GetTabsNum(); ++i) {
            CKTMDIChildWnd* child = tabs.GetTabWnd(i) != nullptr ? ToolkitChildOf(tabs.GetTabWnd(i)->GetSafeHwnd()) : nullptr;
            if (child != nullptr && child->HasTaskbarTab()) return child->GetSafeHwnd();
        }
        return nullptr;
    };
    if (HWND found = visibleFrom(*group, index + 1)) return found;
    for (int at = IndexOfGroup(group) + 1; at < static_cast<int>(m_groups.size()); ++at)
        if (HWND found = visibleFrom(*m_groups[at], 0)) return found;
    return nullptr;
}

LRESULT CKTMainClientAreaWnd::OnChangeActiveTab(int tab, LPARAM tabWindow)
{
    if (!globalData.bIsWindows7 || !m_bIsMDITabbedGroup || tabWindow == 0) return 0;
    // Only a group of this area is taken at its word.
    const auto at = std::find_if(m_groups.begin(), m_groups.end(), [tabWindow](CKTTabWnd* group) {
        // The address is compared as a CKTBaseTabWnd pointer, since a base part can lie at another
        // address than the whole object. The value from the message itself isn't dereferenced.
        return reinterpret_cast<LPARAM>(static_cast<CKTBaseTabWnd*>(group)) == tabWindow;
    });
    if (at == m_groups.end()) return 0;
    CWnd* window = tab >= 0 && tab < (*at)->GetTabsNum() ? (*at)->GetTabWnd(tab) : nullptr;
    CKTMDIChildWnd* child = window != nullptr ? ToolkitChildOf(window->GetSafeHwnd()) : nullptr;
    // The child's taskbar tab is placed relative to the next child that has one. With none left
    // the argument is null, which AdjustGroupChildren uses to put a tab at the end.
    if (child != nullptr && child->HasTaskbarTab())
        child->SetTaskbarTabOrder(ToolkitChildOf(FindNextVisibleChild(child->GetSafeHwnd())));
    return 1;
}

LRESULT CKTMainClientAreaWnd::OnMDINext(HWND current, BOOL previous)
{
    // Without tabs the MDI client's own window order applies.
    if (!m_bIsMDITabbedGroup && GetMDITabs(TRUE) == nullptr)
        return TKTInternalScrollBarWrapperWnd<CWnd>::WindowProc(WM_MDINEXT, reinterpret_cast<WPARAM>(current), previous);
    const HWND next = GetNextMDIChild(previous);
    // The MDI client activates the child first, then the tabs follow. When the next window is the
    // current one, nothing is sent.
    if (next != nullptr && next != current) {
        SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(next));
        ActivateTabOfChild(next);
    }
    return 0;
}

// ---- a child goes ----------------------------------------------------------------------------------

void CKTMainClientAreaWnd::TakeOutChild(CKTMDIChildWnd& child)
{
    // Has to be read before ForgetChild, which clears the child's group.
    CKTTabWnd* group = child.GetTabGroup();
    ForgetChild(&child);
    // Only a group still in m_groups is retired. Its room goes to a neighbour, while a group that
    // keeps tabs just places its children again.
    if (group != nullptr && group->GetTabsNum() == 0 && IndexOfGroup(group) >= 0) {
        RemoveTabGroup(group);
        UpdateMDITabbedGroups(TRUE);
    } else if (group != nullptr) {
        AdjustGroupChildren(group);
    }
    RecalcFrameLayout();
}

void CKTMainClientAreaWnd::PutBackChild(CKTMDIChildWnd& child, CKTTabWnd* group)
{
    // Comes first, because a child marked as removed gets no tab from the update functions.
    child.SetTabRemoved(FALSE);
    // The old group may have been retired while the child was away. Then UpdateTabs finds the
    // child a place as it does for a new one.
    if (group == nullptr || IndexOfGroup(group) < 0) {
        UpdateTabs(TRUE);
        return;
    }
    // Set before UpdateTabs, which would otherwise take the child for one without a group and add
    // a second tab.
    child.SetTabGroup(group);
    group->AddTab(&child, child.GetTabLabel(), -1, TRUE);
    const int tab = group->GetLastInsertedTab();
    if (child.GetTabBkColor() != CKTTabInfo::kNoColour) group->SetTabBkColor(tab, child.GetTabBkColor());
    group->SetTabTextColor(tab, child.GetTabTextColor());
    UpdateTabs(TRUE);
    ActivateTabOfChild(child.GetSafeHwnd());
}

// stripChanged is written only when the child had a tab here, so a second call for another strip
// keeps the first answer. It is TRUE when tabs remain and the strip's height differs, as when two
// rows of tabs become one.
void CKTMainClientAreaWnd::RemoveChildTab(CKTMDIChildWnd* child, CKTTabWnd& tabs, BOOL& stripChanged)
{
    const int height = tabs.GetTabsHeight();
    const int tab = TabOfWindow(tabs, child->GetSafeHwnd());
    if (tab < 0) return;
    tabs.RemoveTab(tab, TRUE);
    // Keeps an update that runs before the window is gone from giving the child a new tab.
    child->SetTabRemoved(TRUE);
    stripChanged = tabs.GetTabsNum() > 0 && height != tabs.GetTabsHeight();
}

// Takes the child off each place that may name it, retired groups included, but doesn't mark it as
// removed. That is left to the callers.
void CKTMainClientAreaWnd::ForgetChild(CKTMDIChildWnd* child)
{
    const HWND window = child->GetSafeHwnd();
    std::vector<CKTBaseTabWnd*> hosts(m_groups.begin(), m_groups.end());
    hosts.insert(hosts.end(), m_removedGroups.begin(), m_removedGroups.end());
    hosts.push_back(&m_wndTab);
    for (CKTBaseTabWnd* tabs : hosts) {
        const int tab = tabs->GetSafeHwnd() != nullptr ? TabOfWindow(*tabs, window) : -1;
        if (tab >= 0) tabs->RemoveTab(tab, FALSE);
    }
    if (m_pCaptionTabs != nullptr) {
        const int tab = TabOfWindow(*m_pCaptionTabs, window);
        if (tab >= 0) m_pCaptionTabs->RemoveTab(tab, TRUE);
    }
    child->SetTabGroup(nullptr);
}

// The child leaves the tabs first, then the MDI client destroys it, then the frame is laid out and
// a successor activated. The tabs have to go first because they are found by the window's handle.
LRESULT CKTMainClientAreaWnd::OnMDIDestroy(HWND window)
{
    CKTMDIFrameWnd* frame = GetMDIFrame();
    const BOOL closing = frame != nullptr && frame->IsClosing();
    BOOL closeFrame = FALSE;
    // A detached frame closes together with its last toolkit child. The children are counted while
    // this one still exists, and the count stops at 2 because only the value 1 matters.
    if (frame != nullptr && frame->IsDetached() && !closing) {
        int count = 0;
        for (HWND w = ::GetWindow(GetSafeHwnd(), GW_CHILD); w != nullptr && count < 2; w = ::GetWindow(w, GW_HWNDNEXT))
            count += ToolkitChildOf(w) != nullptr;
        closeFrame = count == 1;
    }
    const BOOL lockRedraw = !closing && !s_noRedrawLock;
    if (lockRedraw) SendMessage(WM_SETREDRAW, FALSE);
    BOOL changed = FALSE;
    HWND toActivate = nullptr;
    CKTMDIChildWnd* child = ToolkitChildOf(window);
    if (child != nullptr && child->GetTabGroup() != nullptr) {
        CKTTabWnd* group = child->GetTabGroup();
        child->SetTabGroup(nullptr);
        RemoveChildTab(child, *group, changed);
        if (group->GetTabsNum() == 0) {
            // The successor is chosen while the group is still in m_groups, as NextGroup needs its
            // position. It is the neighbour's active tab, or tab 0 when none is active.
            if (m_groups.size() > 1 && group->IsActiveInMDITabGroup()) {
                CKTTabWnd* next = NextGroup(group, FALSE);
                const int tab = next->GetActiveTab() >= 0 ? next->GetActiveTab() : 0;
                if (CWnd* w = next->GetTabWnd(tab)) toActivate = w->GetSafeHwnd();
            }
            RemoveTabGroup(group);
        }
    }
    if (child != nullptr && m_wndTab.GetSafeHwnd() != nullptr) RemoveChildTab(child, m_wndTab, changed);
    if (child != nullptr && m_pCaptionTabs != nullptr) {
        const int tab = TabOfWindow(*m_pCaptionTabs, window);
        if (tab >= 0) {
            m_pCaptionTabs->RemoveTab(tab, TRUE);
            child->SetTabRemoved(TRUE);
        }
    }
    // The child pointer isn't used past this call, since destroying the window may delete its
    // object.
    const LRESULT result = TKTInternalScrollBarWrapperWnd<CWnd>::WindowProc(WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
    if (changed) RecalcFrameLayout();
    if (!closing) {
        // The destruction can set off further closing, so the successor is checked again before it
        // is activated.
        if (toActivate != nullptr && ::IsWindow(toActivate)) {
            SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(toActivate));
            ActivateTabOfChild(toActivate);
        }
        if (lockRedraw) {
            // Drawing has to be on again before the parent is redrawn, or the client area would
            // stay unpainted.
            SendMessage(WM_SETREDRAW, TRUE);
            if (CWnd* parent = GetParent()) parent->RedrawWindow(nullptr, nullptr, kRedrawAll);
        }
    }
    // Posted, not sent, so the frame closes only after this message has been finished.
    if (closeFrame && frame != nullptr) frame->PostMessage(WM_CLOSE);
    return result;
}

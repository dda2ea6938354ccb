/*
 * Implements a docking bar whose content is a tab window, m_tabWnd, in which the docked panes are
 * the tabs. Panes enter through AddTab, which turns their captions off, and leave through
 * RemovePane, FloatTab or DissolveIntoLastTab. The last two turn the caption on again and put the
 * pane back as a tab if its new place fails. The bar owns m_tabWnd, which may be null, so methods
 * test it before use. It goes with the window in OnNcDestroy, after which PostNcDestroy deletes
 * the bar itself if m_autoDestroy is set.
 */
#include "toolkit/docking/KTBaseTabbedBar.h"

#include "platform/mfc/Archive.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMiniFrameWnd.h"

IMPLEMENT_DYNAMIC(CKTBaseTabbedBar, CKTDockingControlBar)

BEGIN_MESSAGE_MAP(CKTBaseTabbedBar, CKTDockingControlBar)
    ON_WM_SIZE()
    ON_WM_NCDESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_REGISTERED_MESSAGE(VIVI_ONCHANGE_ACTIVE_TAB, OnChangeActiveTab)
    ON_REGISTERED_MESSAGE(KTMSG_DESTROYDISSOLVEDPANE, OnDestroyDissolved)
END_MESSAGE_MAP()

CKTBaseTabbedBar::CKTBaseTabbedBar(BOOL autoDestroy) : m_autoDestroy(autoDestroy)
{
    EnableDocking(kBarAlignAny);
}

CKTBaseTabbedBar::~CKTBaseTabbedBar() { delete m_tabWnd; }

int CKTBaseTabbedBar::GetTabCount() const { return m_tabWnd != nullptr ? m_tabWnd->GetTabsNum() : 0; }

int CKTBaseTabbedBar::GetVisibleTabCount() const
{
    return m_tabWnd != nullptr ? m_tabWnd->GetVisibleTabCount() : 0;
}

BOOL CKTBaseTabbedBar::GetHideSingleTab() const { return m_tabWnd != nullptr && m_tabWnd->GetHideSingleTab(); }

// Appends a window as the last tab. Another tabbed bar is not nested: its tabs are moved over one
// by one and the emptied bar is destroyed, and FALSE is returned although the tabs have moved.
BOOL CKTBaseTabbedBar::AddTab(CWnd* window, BOOL visible, BOOL active, BOOL detachable)
{
    if (m_tabWnd == nullptr || window == nullptr || window->GetSafeHwnd() == nullptr) return FALSE;
    if (auto* other = dynamic_cast<CKTBaseTabbedBar*>(window)) {
        CKTBaseTabWnd* tabs = other->GetTabWnd();
        const int count = tabs != nullptr ? tabs->GetTabsNum() : 0;
        // Windows, visibility and detachability are noted before RemoveAllTabs, since afterwards
        // the other tab window can't be asked for them.
        std::vector<std::pair<CWnd*, BOOL>> moving;
        for (int tab = 0; tab < count; ++tab) {
            moving.emplace_back(tabs->GetTabWndNoWrapper(tab), tabs->IsTabVisible(tab));
        }
        std::vector<BOOL> detachables;
        for (int tab = 0; tab < count; ++tab) detachables.push_back(tabs->IsTabDetachable(tab));
        if (tabs != nullptr) tabs->RemoveAllTabs();
        for (size_t i = 0; i < moving.size(); ++i) {
            if (moving[i].first == nullptr) continue;
            if (auto* pane = dynamic_cast<CKTDockingControlBar*>(moving[i].first)) pane->EnableCaption(FALSE);
            // Each visible tab is also added as active, so the last visible one is the last to be
            // activated.
            AddTab(moving[i].first, moving[i].second, moving[i].second, detachables[i]);
        }
        other->DestroyWindow();
        return FALSE;
    }
    if (auto* bar = dynamic_cast<CKTBaseControlBar*>(window)) {
        // Read before SetParent, because the bar is told its former parent afterwards.
        CWnd* oldParent = bar->GetParent();
        bar->SetParent(m_tabWnd);
        bar->OnAfterChangeParent(oldParent);
        if (auto* pane = dynamic_cast<CKTDockingControlBar*>(bar)) pane->EnableCaption(FALSE);
    }
    CString label;
    window->GetWindowText(label);
    const BOOL hideInactive = m_tabWnd->IsHidingInactiveWindows();
    // Hiding of inactive windows is suspended while a tab that will become active is inserted, and
    // the former setting is put back straight after.
    if (visible && active) m_tabWnd->SetHideInactiveWindows(FALSE);
    m_tabWnd->InsertTab(window, label, -1, -1, detachable);
    m_tabWnd->SetHideInactiveWindows(hideInactive);
    const int tab = m_tabWnd->GetTabsNum() - 1;
    auto icon = reinterpret_cast<HICON>(window->SendMessage(WM_GETICON, ICON_SMALL, 0));
    if (icon != nullptr) m_tabWnd->SetTabIcon(tab, icon);
    // Detachability depends on the window the tab really holds, so that is read back: only a
    // docking bar can be detached, whatever the caller asked for.
    CWnd* stored = m_tabWnd->GetTabWndNoWrapper(tab);
    m_tabWnd->SetTabDetachable(tab, detachable && stored != nullptr && stored->IsKindOf(RUNTIME_CLASS(CKTDockingControlBar)));
    if (!visible) m_tabWnd->ShowTab(tab, FALSE, TRUE, FALSE);
    else if (active) m_tabWnd->ActivateTab(tab);
    return TRUE;
}

// Takes a tab out and floats it. The window must be the one stored at that index, not a window
// inside a wrapper, and TRUE means that a floating frame now holds it.
BOOL CKTBaseTabbedBar::FloatTab(CWnd* window, int tab, int method, BOOL hide)
{
    if (m_tabWnd == nullptr || window == nullptr || m_tabWnd->GetTabWndNoWrapper(tab) != window) return FALSE;
    auto* bar = dynamic_cast<CKTControlBar*>(window);
    if (bar == nullptr || !bar->CanFloat()) return FALSE;
    CString label = m_tabWnd->GetTabLabel(tab);
    CString text;
    window->GetWindowText(text);
    // A bar without a text of its own takes the tab's label, which would otherwise be lost with
    // the tab.
    if (text.IsEmpty()) window->SetWindowText(label);
    CRect rect;
    window->GetWindowRect(&rect);
    // Everything needed to undo the move is read before RemoveTab, since the index then no longer
    // stands for this tab.
    const BOOL wasActive = m_tabWnd->GetActiveTab() == tab;
    const BOOL detachable = m_tabWnd->IsTabDetachable(tab);
    if (auto* pane = dynamic_cast<CKTDockingControlBar*>(bar)) pane->RecordRecentTabs(this);
    m_tabWnd->RemoveTab(tab, TRUE);
    if (auto* pane = dynamic_cast<CKTDockingControlBar*>(bar)) pane->EnableCaption(TRUE);
    // Floated only when a floating frame holds it now.
    if (bar->FloatBar(rect, method, !hide) && bar->GetParentMiniFrame() != nullptr) return TRUE;
    // It could not float: it stays a tab where it was.
    if (auto* pane = dynamic_cast<CKTDockingControlBar*>(window)) pane->EnableCaption(FALSE);
    m_tabWnd->InsertTab(window, label, tab, -1, detachable);
    if (wasActive) m_tabWnd->ActivateTab(tab);
    return FALSE;
}

// TRUE means the pane was removed and the bar still exists. FALSE means that the pane was no tab
// here, or that the bar was empty and has been destroyed.
BOOL CKTBaseTabbedBar::RemovePane(CWnd* pane)
{
    if (m_tabWnd == nullptr) return FALSE;
    const int tab = m_tabWnd->FindTabByWnd(pane);
    if (tab < 0) return FALSE;
    m_tabWnd->RemoveTab(tab, TRUE);
    if (m_tabWnd->GetTabsNum() > 0) return TRUE;
    if (!DestroyWhenEmpty()) {
        m_tabWnd->ShowWindow(SW_HIDE);
        return TRUE;
    }
    RemoveFromDockBar();
    // With m_autoDestroy set this deletes the object, so no member may be touched after it.
    DestroyWindow();
    return FALSE;
}

BOOL CKTBaseTabbedBar::ShowTab(CWnd* pane, BOOL show, BOOL delay, BOOL activate)
{
    if (m_tabWnd == nullptr) return FALSE;
    const int tab = m_tabWnd->FindTabByWnd(pane);
    const BOOL result = m_tabWnd->ShowTab(tab, show, !delay, activate);
    const BOOL anyVisible = m_tabWnd->GetVisibleTabCount() > 0;
    if (anyVisible && !m_tabWnd->IsWindowVisible()) m_tabWnd->ShowWindow(SW_SHOWNOACTIVATE);
    // The bar follows its tabs: it is shown while at least one is visible and hidden along with
    // the last.
    ShowBar(anyVisible, delay, activate);
    return result;
}

CWnd* CKTBaseTabbedBar::FindPaneByID(UINT id) const
{
    for (int tab = 0; tab < GetTabCount(); ++tab) {
        CWnd* window = m_tabWnd->GetTabWndNoWrapper(tab);
        if (window != nullptr && window->GetSafeHwnd() != nullptr && static_cast<UINT>(window->GetDlgCtrlID()) == id) {
            return window;
        }
    }
    return nullptr;
}

// With unwrap set, a wrapped plain window is returned itself. Otherwise the caller gets the
// docking wrapper that the tab holds.
CWnd* CKTBaseTabbedBar::GetTab(int tab, BOOL unwrap) const
{
    if (m_tabWnd == nullptr) return nullptr;
    return unwrap ? m_tabWnd->GetTabWnd(tab) : m_tabWnd->GetTabWndNoWrapper(tab);
}

CWnd* CKTBaseTabbedBar::GetFirstVisibleTab(int& tab) const
{
    tab = -1;
    return m_tabWnd != nullptr ? m_tabWnd->FirstVisibleTab(tab) : nullptr;
}

// Appends to the vector without clearing it and returns the number of tabs, not of panes added:
// three tabs, one of them no docking bar, add two panes and return 3.
int CKTBaseTabbedBar::GetPaneList(std::vector<CKTDockingControlBar*>& panes) const
{
    for (int tab = 0; tab < GetTabCount(); ++tab) {
        if (auto* pane = dynamic_cast<CKTDockingControlBar*>(m_tabWnd->GetTabWndNoWrapper(tab))) panes.push_back(pane);
    }
    return GetTabCount();
}

void CKTBaseTabbedBar::StoreTabIds(CArchive& archive) const
{
    if (!archive.IsStoring()) return;
    archive.WriteCount(static_cast<DWORD_PTR>(GetTabCount()));
    for (int tab = 0; tab < GetTabCount(); ++tab) {
        CWnd* window = m_tabWnd->GetTabWndNoWrapper(tab);
        // A tab without a live window is stored as 0 and not skipped, so that the number of ids
        // matches the count written before them.
        const int id = window != nullptr && window->GetSafeHwnd() != nullptr ? window->GetDlgCtrlID() : 0;
        archive << static_cast<LONG>(id);
    }
}

void CKTBaseTabbedBar::Serialize(CArchive& archive)
{
    // The bar's state comes first in both directions, and the flag must be read in the same order
    // and as the same LONG as it was written.
    SerializeState(archive);
    if (archive.IsStoring()) {
        archive << static_cast<LONG>(m_autoDestroy);
    } else {
        LONG autoDestroy = 0;
        archive >> autoDestroy;
        m_autoDestroy = autoDestroy != 0;
    }
}

void CKTBaseTabbedBar::OnSize(UINT type, int cx, int cy)
{
    CKTDockingControlBar::OnSize(type, cx, cy);
    // Sizes can arrive before the tab window exists, so both the object and its handle are tested.
    if (m_tabWnd != nullptr && m_tabWnd->GetSafeHwnd() != nullptr) {
        CRect client;
        GetClientRect(&client);
        m_tabWnd->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(),
                               SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
}

void CKTBaseTabbedBar::OnNcDestroy()
{
    delete m_tabWnd;
    // Cleared because the destructor deletes m_tabWnd too. The base call must stay last, since in
    // MFC it leads to PostNcDestroy, which may delete this object.
    m_tabWnd = nullptr;
    CKTDockingControlBar::OnNcDestroy();
}

void CKTBaseTabbedBar::PostNcDestroy()
{
    if (m_autoDestroy) delete this;
}

void CKTBaseTabbedBar::OnSetFocus(CWnd* previous)
{
    CKTDockingControlBar::OnSetFocus(previous);
    if (m_tabWnd != nullptr && m_tabWnd->GetSafeHwnd() != nullptr) m_tabWnd->SetFocus();
}

LRESULT CKTBaseTabbedBar::OnChangeActiveTab(WPARAM wParam, LPARAM)
{
    const int tab = static_cast<int>(wParam);
    if (m_tabWnd != nullptr && m_captionFollowsTab) {
        const CString label = m_tabWnd->GetTabLabel(tab);
        // A tab without a label leaves the previous caption in place.
        if (!label.IsEmpty()) {
            SetWindowText(label);
            SendMessage(WM_NCPAINT);
        }
    }
    OnActiveTabChanged(tab);
    return 0;
}

// Replaces a bar that has one tab left by that pane itself, in the same place and container. It
// applies only when a single tab is to be hidden, and on FALSE the bar remains in use.
BOOL CKTBaseTabbedBar::DissolveIntoLastTab()
{
    if (m_tabWnd == nullptr || m_tabWnd->GetTabsNum() != 1 || !m_tabWnd->GetHideSingleTab()) return FALSE;
    auto* pane = dynamic_cast<CKTDockingControlBar*>(m_tabWnd->GetTabWndNoWrapper(0));
    CWnd* parent = GetParent();
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr || parent == nullptr) return FALSE;
    // Only a pane with a place to hand over dissolves.
    if (GetParentMiniFrame() == nullptr && GetDefaultSlider() == nullptr) return FALSE;
    // The place is measured while the bar still has it, in the coordinates of the parent that will
    // hold the pane.
    CRect rect;
    GetWindowRect(rect);
    parent->ScreenToClient(rect);
    const CString label = m_tabWnd->GetTabLabel(0);
    m_tabWnd->RemoveTab(0, TRUE);
    CWnd* oldParent = pane->GetParent();
    pane->SetParent(parent);
    // The pane takes alignment and floating from the bar and keeps its other style bits, so it
    // fits the container it is about to enter.
    pane->SetBarStyle((pane->GetBarStyle() & ~(kBarAlignAny | kBarFloating)) |
                      (GetBarStyle() & (kBarAlignAny | kBarFloating)));
    pane->OnAfterChangeParent(oldParent);
    pane->EnableCaption(TRUE);
    if (!ReplaceInContainer(pane)) {
        // Nothing took it: it goes back as the tab it was.
        pane->EnableCaption(FALSE);
        pane->SetParent(m_tabWnd);
        m_tabWnd->InsertTab(pane, label, 0, -1, TRUE);
        return FALSE;
    }
    pane->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    ShowWindow(SW_HIDE);
    parent->Invalidate();
    // Posted and not done here, so the bar outlives this call and whoever made it. Until the
    // message arrives it is only hidden.
    PostMessage(KTMSG_DESTROYDISSOLVEDPANE);
    return TRUE;
}

LRESULT CKTBaseTabbedBar::OnDestroyDissolved(WPARAM, LPARAM)
{
    // Checked again on arrival, since a tab may have been added after the message was posted, and
    // such a bar must stay.
    if (GetTabCount() == 0) DestroyWindow();
    return 0;
}

// Restoring the tabs of a tab window from its loaded tab list, in two
// passes: first the listed bars become tabs, then each takes its saved
// properties, visibility and place.
#include <algorithm>

#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTMiniFrameWnd.h"

int CKTBaseTabWnd::FindTabByBarId(int id) const
{
    for (int tab = 0; tab < GetTabsNum(); ++tab) {
        CWnd* window = m_tabs[tab]->m_window;
        if (window != nullptr && window->GetSafeHwnd() != nullptr && window->GetDlgCtrlID() == id) return tab;
    }
    return -1;
}

// Rebuilds the tabs from m_restored. Without a tabbed bar as parent or without a dock manager the
// first pass is skipped, and only tabs already present take their saved properties.
void CKTBaseTabWnd::RestoreTabsFromList(BOOL reorder)
{
    auto* owner = dynamic_cast<CKTBaseTabbedBar*>(GetParent());
    CKTDockManager* manager = KTDocking::FindDockManager(this);
    if (owner != nullptr && manager != nullptr) {
        for (const CKTRestoredTabInfo& record : m_restored) {
            // A bar that is already a tab here is left alone, which also keeps a repeated id in
            // the list from adding it twice.
            if (FindTabByBarId(record.barId) >= 0) continue;
            CKTBaseControlBar* bar = manager->FindBarByID(static_cast<UINT>(record.barId));
            if (bar == nullptr) bar = CKTMiniFrameWnd::FindFloatingBarByID(static_cast<UINT>(record.barId));
            auto* pane = dynamic_cast<CKTDockingControlBar*>(bar);
            if (pane == nullptr || pane == owner) continue;
            // A pane floating, auto-hidden or in other tabs leaves that place first.
            if (pane->IsAutoHideMode()) pane->UnSetAutoHideMode(nullptr);
            if (pane->GetParentMiniFrame() != nullptr || pane->GetParentTabbedPane() != nullptr) {
                pane->DockAsTab(owner, 0, FALSE);
                continue;
            }
            pane->RemoveFromDockBar();
            owner->AddTab(pane, TRUE, FALSE, record.detachable);
        }
    }
    const BOOL labels = owner == nullptr || owner->RestoresTabLabels();
    BOOL anyVisible = FALSE;
    // The index j is also the wanted place. Saved as A, B, C with tabs C, A, B: A swaps with place
    // 0 to give A, C, B, then B swaps with place 1 to give A, B, C, and C already fits.
    for (int j = 0; j < static_cast<int>(m_restored.size()); ++j) {
        const CKTRestoredTabInfo& record = m_restored[j];
        int tab = FindTabByBarId(record.barId);
        // A record whose bar was not found still uses up its index, so later records keep their
        // saved places as far as that many tabs exist.
        if (tab < 0) continue;
        if (CanRestoreTabProperties()) {
            if (labels && !record.label.IsEmpty()) m_tabs[tab]->m_label = record.label;
            m_tabs[tab]->m_textColour = static_cast<COLORREF>(record.textColour);
            m_tabs[tab]->m_backColour = static_cast<COLORREF>(record.backColour);
            m_tabs[tab]->m_detachable = record.detachable;
        }
        ShowTab(tab, record.visible, FALSE, FALSE);
        // Counts only records that found their tab, so a list of missing bars counts as nothing
        // visible and the owner is hidden below.
        anyVisible |= record.visible != 0;
        if (reorder && tab != j && j < GetTabsNum()) {
            SwapTabs(tab, j);
            tab = j;
            if (j == m_restoredActive) ShowTabWindow(m_tabs[j]->m_window, TRUE);
        }
    }
    if (anyVisible) {
        ActivateRestoredTab();
    } else if (owner != nullptr) {
        owner->ShowBar(FALSE, TRUE, FALSE);
    }
    RecalcTabLayout();
}

// Width and height are taken separately, so the result may match no single window: 200 by 300 and
// 400 by 100 give 400 by 300. Tabs without a live window are skipped, and with none left the size
// is 0 by 0.
CSize CKTBaseTabWnd::GetMaxTabWindowSize() const
{
    CSize largest(0, 0);
    for (const CKTTabInfo* info : m_tabs) {
        CWnd* window = info->m_window;
        if (window == nullptr || window->GetSafeHwnd() == nullptr) continue;
        CSize size;
        // A control bar is asked for the size it wants, while another window counts with its
        // present size on screen.
        if (auto* bar = dynamic_cast<CKTBaseControlBar*>(window)) {
            size = bar->CalcFixedLayout(FALSE, TRUE);
        } else {
            CRect rect;
            window->GetWindowRect(&rect);
            size = rect.Size();
        }
        largest.cx = std::max(largest.cx, size.cx);
        largest.cy = std::max(largest.cy, size.cy);
    }
    return largest;
}

// Falls back to the first tab when the saved one can't be activated, for example because the index
// no longer fits.
void CKTBaseTabWnd::ActivateRestoredTab()
{
    if (!ActivateTab(m_restoredActive)) ActivateTab(0);
}

/*
 * Moves panes out of the tabbed pane: a single named one through the tab window's own detach step
 * or, on an MDI frame, the active or visible docking panes as tabbed documents. Both methods give
 * up without change when the tab window or the frame is not of the kind they need.
 */
#include "toolkit/docking/KTBaseTabbedBar.h"

#include <vector>

#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"

BOOL CKTBaseTabbedBar::DetachPane(CWnd* pane, int method)
{
    auto* tabs = dynamic_cast<CKTTabWnd*>(m_tabWnd);
    if (tabs == nullptr || pane == nullptr) return FALSE;
    const int tab = tabs->FindTabByWnd(pane);
    if (tab < 0) return FALSE;
    return tabs->DetachTab(method, tab, FALSE);
}

void CKTBaseTabbedBar::OnTabbedDocumentCommand(BOOL all)
{
    auto* frame = dynamic_cast<CKTMDIFrameWnd*>(GetDockSite());
    if (IsAutoHideMode() || frame == nullptr || m_tabWnd == nullptr) return;
    // The panes by window: each conversion takes a tab away, and the last
    // one may take this tabbed pane with it.
    std::vector<HWND> panes;
    for (int tab = 0; tab < m_tabWnd->GetTabsNum(); ++tab) {
        // Without all, only the active index passes, so at most one pane is converted.
        if (!(all ? m_tabWnd->IsTabVisible(tab) : tab == m_tabWnd->GetActiveTab())) continue;
        if (auto* pane = dynamic_cast<CKTDockingControlBar*>(m_tabWnd->GetTabWndNoWrapper(tab)))
            panes.push_back(pane->GetSafeHwnd());
    }
    const CWeakWnd self(this);
    for (HWND handle : panes) {
        auto* pane = dynamic_cast<CKTDockingControlBar*>(CWnd::FromHandlePermanent(handle));
        if (pane == nullptr) continue;
        // An earlier conversion may have destroyed this pane; the rest are still converted, just
        // without the record.
        if (self.IsAlive()) pane->RecordRecentTabs(this);
        frame->CreateTabbedDocument(pane);
    }
    if (!self || m_tabWnd == nullptr) return;
    // Tabs remain but none is visible, so the pane would show an empty area.
    if (m_tabWnd->GetVisibleTabCount() == 0 && m_tabWnd->GetTabsNum() > 0) ShowBar(FALSE, FALSE, FALSE);
}

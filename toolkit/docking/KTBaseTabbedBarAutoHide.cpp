// A tabbed pane into auto-hide: its tabs leave one by one and stand on the
// strip as one group of buttons; restored, the first takes the tabbed
// pane's place and the others join it as tabs again.
#include <algorithm>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTAutoHideDockBar.h"
#include "toolkit/docking/KTAutoHideToolBar.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingStatics.h"

CKTAutoHideToolBar* CKTBaseTabbedBar::SetAutoHideMode(BOOL enable, DWORD alignment, CKTAutoHideToolBar* bar,
                                                      BOOL animate)
{
    CKTDockManager* manager = DockSiteManager();
    CFrameWnd* site = GetDockSite();
    const DWORD side = alignment & kBarAlignAny;
    if (!enable || IsAutoHideMode() || m_tabWnd == nullptr || manager == nullptr || site == nullptr ||
        GetDefaultSlider() == nullptr || manager->FindAutoHideDockBar(side) == nullptr)
        return CKTDockingControlBar::SetAutoHideMode(enable, alignment, bar, animate);
    // Every tab must be a visible pane that may leave, else the tabbed
    // pane goes as one pane.
    std::vector<CKTDockingControlBar*> panes;
    for (int tab = 0; tab < m_tabWnd->GetTabsNum(); ++tab) {
        auto* pane = dynamic_cast<CKTDockingControlBar*>(m_tabWnd->GetTabWndNoWrapper(tab));
        if (pane == nullptr || !m_tabWnd->IsTabVisible(tab) || !m_tabWnd->IsTabDetachable(tab) || !pane->CanAutoHide())
            return CKTDockingControlBar::SetAutoHideMode(enable, alignment, bar, animate);
        panes.push_back(pane);
    }
    if (panes.empty()) return CKTDockingControlBar::SetAutoHideMode(enable, alignment, bar, animate);
    CWnd* active = m_tabWnd->GetActiveTabWnd();

    StoreRecentDockInfo();
    CRect place;
    GetClientRect(place);
    const CSize size(std::max(place.Width(), 1), std::max(place.Height(), 1));
    for (size_t i = panes.size(); i-- > 0;) panes[i]->LeaveTabsForSite(*m_tabWnd, site, side, size, FALSE);
    // The emptied tabbed pane leaves its place and goes when its posted
    // message comes.
    RemoveFromDockBar();
    ShowWindow(SW_HIDE);
    PostMessage(KTMSG_DESTROYDISSOLVEDPANE);

    std::vector<CKTAutoHideToolBar*> strips;
    CKTAutoHideToolBar* result = nullptr;
    for (CKTDockingControlBar* pane : panes) {
        CKTAutoHideToolBar* strip = pane->SetAutoHideMode(TRUE, side, nullptr, animate && pane == active);
        if (strip == nullptr) continue;
        pane->TakeRecentPlaceOf(*this);
        strips.push_back(strip);
        if (pane == active || result == nullptr) result = strip;
    }
    for (size_t i = 0; i < strips.size(); ++i) strips[i]->SetGroupFlags(i == 0, i + 1 == strips.size());
    if (result != nullptr) {
        result->SetActiveInGroup(TRUE);
        result->UpdateVisibility();
    }
    manager->AdjustDockingLayout();
    return result;
}

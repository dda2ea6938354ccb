/*
 * Builds a tab window inside each pane as the pane is created and records the pane's handle in one
 * list for the whole program. That list lets a change of look reach the panes already open, while
 * the static style, side and colour settings shape new ones. ApplyLook serves both paths and needs
 * m_tabWnd to be set. A close command goes to the frame first, which can refuse it, and only then
 * hides a tab or the whole bar.
 */
#include "toolkit/docking/KTTabbedControlBar.h"

#include <algorithm>

#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/frames/KTTopLevelFrame.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_SERIAL(CKTTabbedControlBar, CKTBaseTabbedBar, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CKTTabbedControlBar, CKTBaseTabbedBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

int CKTTabbedControlBar::s_tabStyle = CKTTabWnd::TabStyle3D;
BOOL CKTTabbedControlBar::s_tabsOnTop = FALSE;
BOOL CKTTabbedControlBar::s_autoColours = FALSE;
std::vector<COLORREF> CKTTabbedControlBar::s_palette;

namespace {

constexpr UINT kTabWindowId = 101;

std::vector<HWND>& Panes()
{
    static std::vector<HWND> panes;
    return panes;
}

}  // namespace

CKTTabbedControlBar::CKTTabbedControlBar(BOOL autoDestroy) : CKTBaseTabbedBar(autoDestroy) {}
CKTTabbedControlBar::~CKTTabbedControlBar() = default;

const std::vector<HWND>& CKTTabbedControlBar::LivePanes() { return Panes(); }

int CKTTabbedControlBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CKTBaseTabbedBar::OnCreate(cs) == -1) return -1;
    auto* tabs = new CKTTabWnd;
    const CRect rect(0, 0, cs->cx, cs->cy);
    if (!tabs->CreateTabs(s_tabStyle, rect, this, kTabWindowId,
                          s_tabsOnTop ? CKTBaseTabWnd::LOCATION_TOP : CKTBaseTabWnd::LOCATION_BOTTOM)) {
        // Nothing owns the tab window yet, so it is freed here. The pane is not in the list
        // either, and OnDestroy copes with a handle it cannot find.
        delete tabs;
        return -1;
    }
    m_tabWnd = tabs;
    tabs->SetAutoDestroyWindows(FALSE);
    tabs->EnableWrapping(TRUE);
    tabs->EnableActivateOnRightClick(TRUE);
    tabs->SetHideSingleTab(TRUE);
    ApplyLook();
    // Added last, so a listed pane has its tab window and look in place.
    Panes().push_back(GetSafeHwnd());
    return 0;
}

void CKTTabbedControlBar::OnDestroy()
{
    auto& panes = Panes();
    panes.erase(std::remove(panes.begin(), panes.end(), GetSafeHwnd()), panes.end());
    CKTBaseTabbedBar::OnDestroy();
}

void CKTTabbedControlBar::ApplyLook()
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const int border = look->GetDockingTabsBorderSize();
    // A border size of -1 means the look has no preference, and the current border stays.
    if (border != -1) m_tabWnd->SetTabBorderSize(border, FALSE);
    if (auto* tabs = dynamic_cast<CKTTabWnd*>(m_tabWnd)) tabs->SetBorderBandFill(look->GetDockingTabAreaFill());
    m_tabWnd->SetUpperCaseLabels(look->IsCaptionTextUppercase(this));
    m_tabWnd->SetAutoColors(s_autoColours ? s_palette : std::vector<COLORREF>());
    m_tabWnd->EnableAutoColor(s_autoColours);
}

void CKTTabbedControlBar::ResetAllTabStyles()
{
    // Walks a copy, because restyling may send messages that create or destroy panes and so change
    // the list. Each handle is checked again for the same reason.
    for (HWND handle : std::vector<HWND>(Panes())) {
        auto* pane = dynamic_cast<CKTTabbedControlBar*>(CWnd::FromHandlePermanent(handle));
        if (!::IsWindow(handle) || pane == nullptr) continue;
        auto* tabs = dynamic_cast<CKTTabWnd*>(pane->GetTabWnd());
        if (tabs == nullptr) continue;
        pane->ApplyLook();
        tabs->SetTabStyle(s_tabStyle, FALSE);
        tabs->RecalcTabLayout();
    }
}

void CKTTabbedControlBar::OnHideCommand()
{
    CWnd* frame = KTGetTopLevelFrameRecord();
    if (frame == nullptr) frame = GetDockSite();
    if (frame == nullptr) frame = GetTopLevelParent();
    CWnd* active = m_tabWnd != nullptr ? m_tabWnd->GetActiveTabWnd() : nullptr;
    // A nonzero answer means the frame has dealt with the close or refused it, so nothing is
    // hidden. The active window passed along may be null.
    if (frame != nullptr &&
        frame->SendMessage(VIVI_ON_PRESS_CLOSE_BUTTON, 0, reinterpret_cast<LPARAM>(active)) != 0) {
        return;
    }
    // With three tabs visible only the active one is hidden; with one or none the base class
    // handles the whole bar.
    if (m_tabWnd == nullptr || m_tabWnd->GetVisibleTabCount() <= 1) {
        CKTBaseTabbedBar::OnHideCommand();
        return;
    }
    m_tabWnd->ShowTab(m_tabWnd->GetActiveTab(), FALSE, TRUE, FALSE);
}

BOOL CKTTabbedControlBar::FloatTab(CWnd* window, int tab, int method, BOOL hide)
{
    // A lone tab cannot be floated out of its pane.
    if (GetTabCount() < 2) return FALSE;
    return CKTBaseTabbedBar::FloatTab(window, tab, method, hide);
}

BOOL CKTTabbedControlBar::IsTabLocationBottom() const
{
    return m_tabWnd != nullptr && !m_tabWnd->IsTabsOnTop();
}

void CKTTabbedControlBar::GetTabAreaRects(CRect& top, CRect& bottom) const
{
    // Both are emptied first, so at most one comes back filled, and neither does without a live
    // tab window.
    top.SetRectEmpty();
    bottom.SetRectEmpty();
    auto* tabs = dynamic_cast<CKTTabWnd*>(m_tabWnd);
    if (tabs == nullptr || tabs->GetSafeHwnd() == nullptr) return;
    CRect area = tabs->GetTabAreaRect();
    tabs->ClientToScreen(&area);
    (IsTabLocationBottom() ? bottom : top) = area;
}

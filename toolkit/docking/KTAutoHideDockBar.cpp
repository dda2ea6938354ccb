/*
 * Lays the strip bars of one frame edge out in a single row, and takes them back out when their
 * panes return to normal docking. Docking and undelayed showing run the same path: change the list
 * or the window, call AdjustDockingLayout, then place the bars with RepositionBars. ThickestStrip
 * feeds both CalcFixedLayout and RepositionBars, so the strip's thickness and the bars' offsets
 * agree. A restore can destroy strip bars, which delete themselves with their windows, so the
 * restoring code remembers window handles and looks the objects up again.
 */
#include "toolkit/docking/KTAutoHideDockBar.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/docking/KTAutoHideButton.h"
#include "toolkit/docking/KTAutoHideToolBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTAutoHideDockBar, CKTDockBar)

int CKTAutoHideDockBar::RowSpacing = 2;

BEGIN_MESSAGE_MAP(CKTAutoHideDockBar, CKTDockBar)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CKTAutoHideDockBar::CKTAutoHideDockBar() = default;
CKTAutoHideDockBar::~CKTAutoHideDockBar() = default;

BOOL CKTAutoHideDockBar::CanAcceptBar(const CKTBaseControlBar* bar) const
{
    return bar != nullptr && bar->IsKindOf(RUNTIME_CLASS(CKTAutoHideToolBar));
}

void CKTAutoHideDockBar::DockControlBar(CKTControlBar* bar, int, LPCRECT)
{
    auto* strip = dynamic_cast<CKTAutoHideToolBar*>(bar);
    // Null, a bar of another kind and a bar already listed all end here, so no strip bar is listed
    // twice.
    if (strip == nullptr || std::find(m_strips.begin(), m_strips.end(), strip) != m_strips.end()) return;
    if (strip->GetParent() != this) strip->SetParent(this);
    // Alignment and dock bar are set before the layout below: RepositionBars has the strip bar
    // size itself, and it finds its row's thickness through the dock bar recorded here.
    strip->SetBarAlignment(GetCurrentAlignment());
    strip->SetAutoHideDockBar(this);
    m_strips.push_back(strip);
    ShowWindow(SW_SHOWNOACTIVATE);
    AdjustDockingLayout();
    CRect client;
    GetClientRect(client);
    RepositionBars(client);
}

// Takes the bar off the list but neither hides nor destroys it. The remaining bars are not moved
// here; RemoveAutoHideWindow calls RepositionBars itself afterwards.
void CKTAutoHideDockBar::RemoveControlBar(CKTBaseControlBar* bar)
{
    auto found = std::find(m_strips.begin(), m_strips.end(), bar);
    if (found == m_strips.end()) return;
    m_strips.erase(found);
    AdjustDockingLayout();
}

void CKTAutoHideDockBar::ForgetStrip(const CKTAutoHideToolBar* bar)
{
    // A bar that is not listed changes nothing, so this may follow RemoveControlBar for the same
    // bar.
    m_strips.erase(std::remove(m_strips.begin(), m_strips.end(), bar), m_strips.end());
}

// A hidden bar stays in the list and so keeps its place in the row. With delay set no layout is
// done and the caller has to bring it about; FALSE means the bar is not on this strip.
BOOL CKTAutoHideDockBar::ShowControlBar(CKTBaseControlBar* bar, BOOL show, BOOL delay, BOOL)
{
    if (bar == nullptr || std::find(m_strips.begin(), m_strips.end(), bar) == m_strips.end()) return FALSE;
    bar->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (!delay) {
        AdjustDockingLayout();
        CRect client;
        GetClientRect(client);
        RepositionBars(client);
    }
    return TRUE;
}

// Measures the windows as they stand now, not the size their buttons would ask for. Hidden bars do
// not count; with none visible the answer is 0.
int CKTAutoHideDockBar::ThickestStrip() const
{
    int thickest = 0;
    for (CKTAutoHideToolBar* strip : m_strips) {
        if (strip->GetSafeHwnd() == nullptr || (strip->GetStyle() & WS_VISIBLE) == 0) continue;
        CRect rect;
        strip->GetWindowRect(rect);
        thickest = std::max(thickest, IsHorizontal() ? rect.Height() : rect.Width());
    }
    return thickest;
}

CSize CKTAutoHideDockBar::CalcFixedLayout(BOOL, BOOL)
{
    CRect window;
    GetWindowRect(window);
    const int thickest = ThickestStrip();
    // A thickest bar of 24 with a RowSpacing of 2 gives 26. Without a visible bar the spacing is
    // dropped too, so the strip shrinks to nothing.
    const int thickness = thickest > 0 ? thickest + RowSpacing : 0;
    return IsHorizontal() ? CSize(window.Width(), thickness) : CSize(thickness, window.Height());
}

void CKTAutoHideDockBar::RepositionBars(CRect rect)
{
    // An empty rectangle stands for the whole client area; SetActiveInGroup relies on this.
    if (rect.IsRectEmpty()) GetClientRect(rect);
    const BOOL horizontal = IsHorizontal();
    // Right and bottom strips keep their bars against the frame edge.
    const BOOL farSide = (GetCurrentAlignment() & (kBarAlignLeft | kBarAlignTop)) == 0;
    // Taken before the loop, because RecalcSize resizes the windows this is measured from.
    const int thickest = ThickestStrip();
    int along = (horizontal ? rect.left : rect.top) + m_nStartOffset;
    for (CKTAutoHideToolBar* strip : m_strips) {
        if (strip->GetSafeHwnd() == nullptr || (strip->GetStyle() & WS_VISIBLE) == 0) continue;
        const CSize size = strip->RecalcSize();
        const int thickness = horizontal ? size.cy : size.cx;
        // On the far side, with a spacing of 2, a thickest bar of 26 and this one 22, the bar
        // starts at 2 + 26 - 22 = 6 and ends at 28, the strip's full thickness. On the near side
        // it starts at 0 and the spacing is left on the inner side.
        const int across = (horizontal ? rect.top : rect.left) + (farSide ? RowSpacing + thickest - thickness : 0);
        if (horizontal)
            strip->SetWindowPos(nullptr, along, across, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        else
            strip->SetWindowPos(nullptr, across, along, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        strip->RecordDockedRect();
        along += horizontal ? size.cx : size.cy;
    }
    // Where buttons overlap, a bar's look may depend on its neighbours, so all of them are redrawn
    // once the whole row is placed.
    if (CKTAutoHideButton::IsOverlappedStyle()) {
        for (CKTAutoHideToolBar* strip : m_strips) {
            if (strip->GetSafeHwnd() != nullptr)
                strip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        }
    }
}

CKTBaseControlBar* CKTAutoHideDockBar::ControlBarFromPoint(CPoint screenPoint) const
{
    for (CKTAutoHideToolBar* strip : m_strips) {
        CRect rect;
        strip->GetWindowRect(rect);
        if ((strip->GetStyle() & WS_VISIBLE) != 0 && rect.PtInRect(screenPoint)) return strip;
    }
    return nullptr;
}

std::vector<CKTAutoHideToolBar*> CKTAutoHideDockBar::GroupOf(const CKTAutoHideToolBar* bar) const
{
    auto at = std::find(m_strips.begin(), m_strips.end(), bar);
    if (at == m_strips.end()) return {};
    // Walks back to the bar flagged as first, then forward up to the one flagged as last. With A
    // (first), B and C (last), asking for B gives A, B, C. The ends of the list stop both walks if
    // a flag is not found.
    auto first = at;
    while (first != m_strips.begin() && !(*first)->IsFirstInGroup()) --first;
    std::vector<CKTAutoHideToolBar*> group;
    for (auto it = first; it != m_strips.end(); ++it) {
        group.push_back(*it);
        if ((*it)->IsLastInGroup()) break;
    }
    return group;
}

void CKTAutoHideDockBar::UnSetAutoHideMode(CKTAutoHideToolBar* bar)
{
    if (bar == nullptr) {
        // The list changes under each restore: a copy is walked, and each
        // strip bar still there is restored with its group. The last
        // hidden comes back first, so that a pane that left a group goes
        // back beside the panes it left there.
        const std::vector<CKTAutoHideToolBar*> strips = m_strips;
        // Handles are kept because a strip bar object may be deleted by an earlier restore. Only
        // first bars are collected, since restoring one brings its whole group along: for groups
        // A-B and C the order is C, then A.
        std::vector<HWND> firsts;
        for (auto it = strips.rbegin(); it != strips.rend(); ++it) {
            if ((*it)->IsFirstInGroup()) firsts.push_back((*it)->GetSafeHwnd());
        }
        for (HWND window : firsts) {
            auto* strip = dynamic_cast<CKTAutoHideToolBar*>(CWnd::FromHandlePermanent(window));
            if (strip != nullptr && ::IsWindow(window) &&
                std::find(m_strips.begin(), m_strips.end(), strip) != m_strips.end())
                UnSetAutoHideMode(strip);
        }
        return;
    }
    const std::vector<CKTAutoHideToolBar*> group = GroupOf(bar);
    // A bar that is not on this strip has no group to rejoin, so its panes are restored without a
    // target.
    if (group.empty()) {
        bar->UnSetAutoHideMode(nullptr);
        return;
    }
    // The first strip's pane docks back; the others join it as tabs, so a
    // tabbed pane comes back as one.
    std::vector<HWND> windows;
    for (CKTAutoHideToolBar* strip : group) windows.push_back(strip->GetSafeHwnd());
    CKTDockingControlBar* first = group.front()->GetFirstPane();
    const HWND firstWindow = first != nullptr ? first->GetSafeHwnd() : nullptr;
    for (size_t i = 0; i < windows.size(); ++i) {
        auto* strip = dynamic_cast<CKTAutoHideToolBar*>(CWnd::FromHandlePermanent(windows[i]));
        if (strip == nullptr || !::IsWindow(windows[i])) continue;
        // Checked anew each round, since a restore may destroy the first pane's window. The
        // remaining panes then dock back without a target instead of using a dead pointer.
        const bool targetAlive = firstWindow != nullptr && ::IsWindow(firstWindow);
        strip->UnSetAutoHideMode(i == 0 || !targetAlive ? nullptr : first);
    }
}

void CKTAutoHideDockBar::OnPaint()
{
    // Only the background is drawn here; the strip bars are child windows and paint themselves.
    CKTPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    CKTVisualManager::Current()->FillBarBackground(&dc, this, client, client);
}

// The dock manager's side of floating frames: their list, the window-update
// lock held while an outline shows, the place a dragged frame would dock at,
// and immediate docking after the frame has rested over a target.
#include "toolkit/docking/KTDockManager.h"

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"

namespace {

// The high bit of GetKeyState is the "down now" state. Holding Control turns docking off in both
// users of this test, the outline calculation and the rest-to-dock logic.
bool ControlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// A floating frame stands for the bar it holds, while any other window must itself be a control
// bar. Null means there is nothing dockable, and callers give up on it.
CKTControlBar* DraggedBar(CWnd* dragged)
{
    if (auto* frame = dynamic_cast<CKTMiniFrameWnd*>(dragged))
        return dynamic_cast<CKTControlBar*>(frame->GetControlBar());
    return dynamic_cast<CKTControlBar*>(dragged);
}

// The place a visible floating frame under the point (not the dragged one,
// nor the bar's own) gives; FALSE, all cleared, when none gives one.
BOOL FrameDockingPlace(const std::vector<CKTMiniFrameWnd*>& frames, CWnd* dragged, const CKTControlBar* bar,
                       CPoint point, CRect& rect, BOOL& asTab, CKTDockingControlBar*& target)
{
    // Needs a non-null bar, which CalcExpectedDockedRect checks before calling.
    const CWnd* own = bar->GetParentMiniFrame();
    for (CKTMiniFrameWnd* frame : frames) {
        if (frame == dragged || frame == own || frame->GetSafeHwnd() == nullptr || !frame->IsWindowVisible()) continue;
        CRect window;
        frame->GetWindowRect(window);
        if (!window.PtInRect(point)) continue;
        frame->CalcExpectedDockedRect(dragged, point, rect, asTab, target);
        // A frame that offers neither a rectangle nor a tab does not end the search, so another
        // frame overlapping the same point still gets its turn.
        if (!rect.IsRectEmpty() || asTab) return TRUE;
    }
    // A frame that gave no place may still have written to the outputs, so they are cleared again
    // here.
    rect.SetRectEmpty();
    asTab = FALSE;
    target = nullptr;
    return FALSE;
}

}  // namespace

// FALSE for null or for a frame already listed, so a frame appears once and one RemoveMiniFrame
// call takes it out completely.
BOOL CKTDockManager::AddMiniFrame(CKTMiniFrameWnd* frame)
{
    if (frame == nullptr || std::find(m_miniFrames.begin(), m_miniFrames.end(), frame) != m_miniFrames.end())
        return FALSE;
    m_miniFrames.push_back(frame);
    return TRUE;
}

// Only unlists the frame; its window is neither hidden nor destroyed here.
BOOL CKTDockManager::RemoveMiniFrame(CKTMiniFrameWnd* frame)
{
    auto at = std::find(m_miniFrames.begin(), m_miniFrames.end(), frame);
    if (at == m_miniFrames.end()) return FALSE;
    m_miniFrames.erase(at);
    return TRUE;
}

// The first match in list order wins, so where frames overlap the answer is the topmost one only
// if SortMiniFramesByZOrder has brought the list up to date.
CKTMiniFrameWnd* CKTDockManager::FrameFromPoint(CPoint point, const CKTMiniFrameWnd* ignore) const
{
    for (CKTMiniFrameWnd* frame : m_miniFrames) {
        if (frame == ignore || frame->GetSafeHwnd() == nullptr || !frame->IsWindowVisible()) continue;
        CRect rect;
        frame->GetWindowRect(rect);
        if (rect.PtInRect(point)) return frame;
    }
    return nullptr;
}

// Finds only panes in groups whose slider is listed in m_bars; floating panes are FrameFromPoint's
// concern.
CKTDockingControlBar* CKTDockManager::PaneFromPoint(CPoint point, const CWnd* ignore) const
{
    for (CKTBaseControlBar* listed : m_bars) {
        auto* slider = dynamic_cast<CKTSlider*>(listed);
        if (slider == nullptr || slider->GetContainerManager() == nullptr) continue;
        for (CKTDockingControlBar* pane : slider->GetContainerManager()->Panes()) {
            if (pane == ignore || pane->GetSafeHwnd() == nullptr || !pane->IsWindowVisible()) continue;
            CRect rect;
            pane->GetWindowRect(rect);
            if (rect.PtInRect(point)) return pane;
        }
    }
    return nullptr;
}

// Walks the top-level windows from the top of the z-order down and picks out the listed ones. The
// result holds the same frames in a new order, which the point searches rely on when frames
// overlap.
void CKTDockManager::SortMiniFramesByZOrder()
{
    if (m_miniFrames.empty()) return;
    std::vector<CKTMiniFrameWnd*> sorted;
    for (HWND window = ::GetTopWindow(nullptr); window != nullptr; window = ::GetWindow(window, GW_HWNDNEXT)) {
        auto at = std::find_if(m_miniFrames.begin(), m_miniFrames.end(),
                               [window](CKTMiniFrameWnd* frame) { return frame->GetSafeHwnd() == window; });
        if (at != m_miniFrames.end()) sorted.push_back(*at);
    }
    // Frames without a window yet keep their place at the end.
    for (CKTMiniFrameWnd* frame : m_miniFrames)
        if (std::find(sorted.begin(), sorted.end(), frame) == sorted.end()) sorted.push_back(frame);
    m_miniFrames = sorted;
}

void CKTDockManager::LockUpdate(BOOL lock)
{
    // Locks do not nest: after two calls with TRUE, a single FALSE releases the lock and repaints.
    if (lock == m_bLockUpdate) return;
    m_bLockUpdate = lock;
    if (lock) return;
    // What moved under the lock is painted now.
    for (CKTMiniFrameWnd* frame : m_miniFrames) {
        if (frame->GetSafeHwnd() != nullptr)
            frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

// Tries a floating frame first, then a docked pane, then the edges of the dock site. An empty rect
// with asTab FALSE means no place; asTab TRUE comes with a target and may leave rect empty.
void CKTDockManager::CalcExpectedDockedRect(CWnd* dragged, CPoint point, CRect& rect, BOOL& asTab,
                                            CKTDockingControlBar*& target)
{
    rect.SetRectEmpty();
    asTab = FALSE;
    target = nullptr;
    if (ControlHeld() || m_pParentWnd == nullptr) return;
    CKTControlBar* bar = DraggedBar(dragged);
    if (bar == nullptr) return;
    // A floating frame under the point places it first (a frame of one bar
    // never does); the dragged window's own frame is no target.
    if (FrameDockingPlace(m_miniFrames, dragged, bar, point, rect, asTab, target)) return;
    // Beside a docked pane: the place its group's split would give.
    if (CKTDockingControlBar* pane = PaneFromPoint(point, bar)) {
        if (pane->IsTabDropPoint(point) && pane->CanAcceptBar(bar)) {
            asTab = TRUE;
            target = pane;
            return;
        }
        // Once a pane lies under the point, the frame edges are no longer considered: a refusal
        // here leaves the outputs cleared and ends the search.
        const DWORD paneSide = pane->DockingSideAt(point);
        CKTSlider* slider = pane->GetDefaultSlider();
        if (paneSide == 0 || !pane->CanAcceptBar(bar) || slider == nullptr || slider->GetContainerManager() == nullptr)
            return;
        CSize minimum;
        bar->GetMinSize(minimum);
        rect = slider->GetContainerManager()->CalcExpectedPaneRect(pane, dragged, minimum, paneSide);
        target = pane;
        return;
    }
    DWORD side = 0;
    BOOL outerEdge = FALSE;
    // The side under the point counts only if the bar is allowed to dock there.
    if (!DockSideAtPoint(point, side, outerEdge) || (bar->GetEnabledAlignment() & side) == 0) return;
    rect = outerEdge ? m_rectOuterEdgeBounds : m_rectClientAreaBounds;
    CRect window;
    dragged->GetWindowRect(window);
    const bool rightToLeft = (m_pParentWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    switch (side) {
    case kBarAlignLeft:
    case kBarAlignRight:
        // The strip keeps the bounds' edge on the docking side and takes the dragged window's
        // width. With bounds 0 to 800 and a window 200 wide, left gives 0 to 200 and right gives
        // 600 to 800; in a right-to-left layout the two are swapped.
        if ((side == kBarAlignLeft) != rightToLeft)
            rect.right = rect.left + window.Width();
        else
            rect.left = rect.right - window.Width();
        break;
    case kBarAlignTop: rect.bottom = rect.top + window.Height(); break;
    default: rect.top = rect.bottom - window.Height(); break;
    }
    // The limit is applied while rect is still in the parent's client coordinates; the conversion
    // to screen coordinates must come last.
    LimitDockedRect(rect, side);
    m_pParentWnd->ClientToScreen(rect);
}

// Meant to be called repeatedly during a drag: one call starts the rest over a target, and a later
// call docks once the delay has passed. TRUE is also the answer when nothing was docked.
BOOL CKTDockManager::OnMoveMiniFrame(CKTMiniFrameWnd* frame)
{
    if (frame == nullptr || ControlHeld()) return TRUE;
    // A frame handled by this call takes no part in the rest timing below.
    if (BOOL result = TRUE; MoveOverMultiPaneFrame(frame, result)) return result;
    auto* bar = dynamic_cast<CKTControlBar*>(frame->GetControlBar());
    if (bar == nullptr || (bar->GetEnabledAlignment() & kBarAlignAny) == 0) return TRUE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CKTBaseControlBar* target = nullptr;
    int status = bar->FindDockingSite(cursor, target);
    if (target == bar) status = 0;
    // Status 2 may come without a target, so only the other statuses count as having left.
    // Forgetting the rest makes a return to the same target wait the full delay again.
    if (target == nullptr && status != 2) {
        m_hRestTarget = nullptr;
        m_nRestStatus = 0;
        frame->KillDockTimer();
        return TRUE;
    }
    // The delays run on the tick clock, whatever the processor does meanwhile.
    const HWND targetWindow = target != nullptr ? target->GetSafeHwnd() : nullptr;
    const UINT delay = dynamic_cast<CKTDockBar*>(target) != nullptr ? s_toolbarDockingDelay : s_paneDockingDelay;
    const DWORD now = ::GetTickCount();
    // A new target or a new status over the same target restarts the wait, so time spent on one
    // never counts towards another.
    if (targetWindow != m_hRestTarget || status != m_nRestStatus) {
        m_hRestTarget = targetWindow;
        m_nRestStatus = status;
        m_restSince = now;
        frame->SetDockTimer(delay);
        return TRUE;
    }
    // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFF00 to 0x00000100
    // gives 0x200, or 512 ms.
    if (now - m_restSince < delay) return TRUE;
    // The rest is used up before docking, so a further move over the same target has to wait the
    // whole delay again.
    m_hRestTarget = nullptr;
    m_nRestStatus = 0;
    m_restSince = now;
    frame->KillDockTimer();
    if (status == 1 && target != nullptr) return frame->DockToTarget(kPendingNone, target, kDockMouse) != 0;
    if (status == 2) return frame->DockToTarget(kPendingDock, target, kDockMouse) != 0;
    if (status == 3) return frame->DockToTarget(kPendingTab, target, kDockMouse) != 0;
    return TRUE;
}

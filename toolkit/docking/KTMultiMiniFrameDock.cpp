// A multi-pane frame docking as one group: its tree at a frame side, beside
// a docked pane or inside another multi-pane frame, its panes as tabs of a
// pane; and a single pane docking into the frame beside one of its panes.
// The smart markers' release and the dock manager's immediate docking of a
// dragged frame both end here.
#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/docking/KTSmartDockingMarker.h"

namespace {

constexpr UINT kFrameChanged = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

CKTDockingControlBar* LivePane(HWND window)
{
    if (window == nullptr || !::IsWindow(window)) return nullptr;
    return dynamic_cast<CKTDockingControlBar*>(CWnd::FromHandlePermanent(window));
}

BOOL IsSide(DWORD side)
{
    return side == kBarAlignLeft || side == kBarAlignTop || side == kBarAlignRight || side == kBarAlignBottom;
}

// The group that lists the pane: its docked group or its multi-pane frame's.
CKTBarContainerManager* GroupOf(CKTDockingControlBar* pane)
{
    if (auto* multi = dynamic_cast<CKTMultiMiniFrameWnd*>(pane->GetParentMiniFrame())) return &multi->Container();
    CKTSlider* slider = pane->GetDefaultSlider();
    return slider != nullptr && !pane->IsAutoHideMode() ? slider->GetContainerManager() : nullptr;
}

}  // namespace

// ---- Into this frame ------------------------------------------------------------------------------

BOOL CKTMultiMiniFrameWnd::InsertPane(CKTDockingControlBar* pane, CKTDockingControlBar* target, DWORD side)
{
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr || target == nullptr || pane == target ||
        !IsSide(side) || m_container.IsListed(pane) || !m_container.IsListed(target))
        return FALSE;
    CKTMiniFrameWnd* oldFrame = pane->GetParentMiniFrame();
    CWnd* oldParent = pane->GetParent();
    pane->SetParent(this);
    if (!m_container.InsertControlBar(pane, target, side)) {
        // Refused: the pane stays where it was.
        pane->SetParent(oldParent);
        return FALSE;
    }
    if (oldFrame != nullptr && oldFrame != this) oldFrame->RemoveControlBar(pane, FALSE, FALSE);
    pane->SetBarStyle(pane->GetBarStyle() | kBarFloating);
    pane->OnAfterChangeParent(oldParent);
    pane->ShowWindow(SW_SHOWNOACTIVATE);
    RegisterPane(pane);
    m_container.UpdateSliderVisibility();
    OnShowControlBar();
    AdjustLayout();
    SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
    OnSetRollUpTimer();
    return TRUE;
}

int CKTMultiMiniFrameWnd::MergeFrame(CKTMultiMiniFrameWnd* other, CKTDockingControlBar* target, DWORD side)
{
    if (other == nullptr || other == this || other->GetSafeHwnd() == nullptr || target == nullptr ||
        other->GetFirstVisibleBar() == nullptr)
        return 1;
    const std::vector<HWND> before = other->PaneWindows();
    BOOL merged = FALSE;
    if (side == 0) {
        merged = DockAsTabsOf(other, target);
    } else if (IsSide(side) && m_container.IsListed(target)) {
        // The other frame's tree comes over whole, its sliders with it.
        merged = m_container.AddContainer(target, side, other->m_container, FALSE);
        if (merged) {
            // Out of the other frame's books first, then into this one's.
            other->ReleaseMovedPanes(before);
            for (HWND window : before) {
                CKTDockingControlBar* pane = LivePane(window);
                if (pane == nullptr || !m_container.IsListed(pane)) continue;
                pane->SetBarStyle(pane->GetBarStyle() | kBarFloating);
                pane->OnAfterChangeParent(other);
                RegisterPane(pane);
            }
        }
    }
    if (!merged) return 1;
    if (side == 0) other->ReleaseMovedPanes(before);
    m_container.UpdateSliderVisibility();
    OnShowControlBar();
    AdjustLayout();
    SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
    OnSetRollUpTimer();
    return 0;
}

BOOL CKTMultiMiniFrameWnd::HoldsRecentPlaceOf(CKTDockingControlBar* pane) const
{
    if (pane == nullptr || m_container.IsListed(pane)) return FALSE;
    const CKTRecentDockInfo& info = pane->RecentDockInfo();
    const CKTBarContainer* recent = info.GetRecentContainer(FALSE);
    return info.m_hRecentMiniFrame == GetSafeHwnd() && recent != nullptr && !recent->IsDetached() &&
           recent->GetManager() == &m_container;
}

BOOL CKTMultiMiniFrameWnd::AddRecentBar(CKTDockingControlBar* pane)
{
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr || !HoldsRecentPlaceOf(pane)) return FALSE;
    CKTBarContainer* recent = pane->RecentDockInfo().GetRecentContainer(FALSE);
    CWnd* oldParent = pane->GetParent();
    pane->SetParent(this);
    if (m_container.AddRecentBar(pane, recent) != pane) {
        pane->SetParent(oldParent);
        return FALSE;
    }
    pane->SetBarStyle(pane->GetBarStyle() | kBarFloating);
    pane->OnAfterChangeParent(oldParent);
    RegisterPane(pane);
    if (m_hHeldBar == nullptr) m_hHeldBar = pane->GetSafeHwnd();
    OnShowBar(pane, TRUE);
    return TRUE;
}

void CKTDockingControlBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (JumpScroll(m_nHotButton)) return;
    if (m_bAutoHideMode) {
        Default();
        return;
    }
    // A tab acts through its tabbed pane.
    CKTDockingControlBar* subject = this;
    if (CKTBaseTabbedBar* tabbed = GetParentTabbedPane()) subject = tabbed;
    if (auto* multi = dynamic_cast<CKTMultiMiniFrameWnd*>(subject->GetParentMiniFrame())) {
        subject->PrepareToggle();
        multi->DockPaneBack(subject);
        return;
    }
    const HWND recentFrame = subject->m_recentDockInfo.m_hRecentMiniFrame;
    auto* multi = ::IsWindow(recentFrame) ? dynamic_cast<CKTMultiMiniFrameWnd*>(CWnd::FromHandlePermanent(recentFrame))
                                          : nullptr;
    if (multi != nullptr && subject->IsDocked() && subject->GetDefaultSlider() != nullptr &&
        multi->HoldsRecentPlaceOf(subject)) {
        subject->PrepareToggle();
        subject->StoreRecentDockInfo();
        CWnd* site = subject->GetParent();
        subject->RemoveFromDockBar();
        if (multi->AddRecentBar(subject)) {
            subject->AdjustDockingLayout();
            multi->SetFocus();
            return;
        }
        // Its place there is gone: back where it was docked.
        if (subject->GetParent() != site) subject->SetParent(site);
        subject->DockToRecentPlace();
        return;
    }
    CKTControlBar::OnLButtonDblClk(flags, point);
}

// ---- The whole group out of this frame --------------------------------------------------------------

void CKTMultiMiniFrameWnd::ReleaseMovedPanes(const std::vector<HWND>& panes)
{
    for (HWND window : panes) {
        CKTDockingControlBar* pane = LivePane(window);
        if (pane == nullptr || m_container.IsListed(pane)) continue;
        if (m_hHeldBar == window) m_hHeldBar = nullptr;
        if (pane->GetParent() != this) AddRemoveBarFromGlobalList(pane, FALSE);
    }
    if (m_hHeldBar == nullptr && !m_container.Panes().empty()) m_hHeldBar = m_container.GetFirstBar()->GetSafeHwnd();
    if (m_bCaptured) EndDragMode();
    // The emptied frame goes when its check comes, never inside a handler
    // (the docking may run inside one of its own).
    PostMessage(KTMSG_CHECKEMPTYMINIFRAME);
    if (m_container.Panes().empty()) return;
    // What stays (hidden panes) waits where the frame was before the drag.
    if (!m_rectRecentFloatingRect.IsRectEmpty())
        SetWindowPos(nullptr, m_rectRecentFloatingRect.left, m_rectRecentFloatingRect.top,
                     m_rectRecentFloatingRect.Width(), m_rectRecentFloatingRect.Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    m_container.UpdateSliderVisibility();
    OnShowControlBar();
    AdjustLayout();
}

BOOL CKTMultiMiniFrameWnd::DockAsTabsOf(CKTMultiMiniFrameWnd* from, CKTDockingControlBar* target)
{
    // A pane in tabs takes others through its tabbed pane.
    CKTDockingControlBar* acceptor = target->GetParentTabbedPane();
    if (acceptor == nullptr) acceptor = target;
    auto* first = dynamic_cast<CKTDockingControlBar*>(from->GetFirstVisibleBar());
    CKTBarContainerManager* group = GroupOf(acceptor);
    if (first == nullptr || group == nullptr || !first->CanBeTabbed() || !target->CanBeTabbed() ||
        !acceptor->CanAcceptBar(first))
        return FALSE;
    const size_t count = from->m_container.Panes().size();
    group->AddPanesAsTabs(acceptor, from->m_container);
    return from->m_container.Panes().size() < count;
}

BOOL CKTMultiMiniFrameWnd::DockGroupAsTabs(CKTDockingControlBar* target)
{
    if (target == nullptr || target->GetParentMiniFrame() == this) return FALSE;
    const std::vector<HWND> before = PaneWindows();
    if (!DockAsTabsOf(this, target)) return FALSE;
    ReleaseMovedPanes(before);
    return TRUE;
}

BOOL CKTMultiMiniFrameWnd::DockGroupBeside(CKTDockingControlBar* target, DWORD side)
{
    auto* first = dynamic_cast<CKTDockingControlBar*>(GetFirstVisibleBar());
    if (target == nullptr || first == nullptr || !target->IsDocked() || target->IsAutoHideMode() ||
        !target->CanAcceptBar(first) || (first->GetEnabledAlignment() & target->GetCurrentAlignment()) == 0)
        return FALSE;
    const std::vector<HWND> before = PaneWindows();
    if (!target->DockContainer(m_container, side)) return FALSE;
    ReleaseMovedPanes(before);
    return TRUE;
}

BOOL CKTMultiMiniFrameWnd::DockGroupAtSide(DWORD side, BOOL outerEdge)
{
    CKTDockManager* manager = GetDockManager();
    auto* first = dynamic_cast<CKTDockingControlBar*>(GetFirstVisibleBar());
    if (manager == nullptr || first == nullptr || !IsSide(side) || (first->GetEnabledAlignment() & side) == 0)
        return FALSE;
    // The new group's slider comes first: when it cannot be made nothing
    // has moved.
    CKTSlider* slider = first->CreateDefaultSlider(side);
    if (slider == nullptr) return FALSE;
    const std::vector<HWND> before = PaneWindows();
    if (!slider->AddContainerManager(m_container, outerEdge)) {
        slider->DestroyWindow();  // deletes itself with its group
        return FALSE;
    }
    for (HWND window : before) {
        CKTDockingControlBar* pane = LivePane(window);
        if (pane == nullptr || m_container.IsListed(pane)) continue;
        pane->SetBarStyle(pane->GetBarStyle() & ~kBarFloating);
        pane->OnAfterChangeParent(this);
        pane->RecordDockedRect();
        pane->SetWindowPos(nullptr, 0, 0, 0, 0, kFrameChanged);
    }
    ReleaseMovedPanes(before);
    manager->AdjustDockingLayout();
    return TRUE;
}

// ---- Where a drag ends ----------------------------------------------------------------------------------

int CKTMultiMiniFrameWnd::DockToTarget(int kind, CKTBaseControlBar* target, int dockMethod)
{
    CWnd* first = GetFirstVisibleBar();
    const HWND firstWindow = first != nullptr ? first->GetSafeHwnd() : nullptr;
    const int result = DockGroupToTarget(kind, target);
    // Docked by the mouse: the drag goes on with the first pane.
    if (result == 0 && kind == kPendingDock && dockMethod == kDockMouse) ContinueDragWith(firstWindow);
    return result;
}

int CKTMultiMiniFrameWnd::DockGroupToTarget(int kind, CKTBaseControlBar* target)
{
    if (kind == kPendingNone) return 1;
    auto* pane = dynamic_cast<CKTDockingControlBar*>(target);
    CKTDockManager* manager = GetDockManager();
    if (manager == nullptr || (target != nullptr && pane == nullptr)) return 1;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    if (kind == kPendingTab) return pane != nullptr && pane->IsResizable() && DockGroupAsTabs(pane) ? 0 : 1;
    if (pane != nullptr) {
        if (pane->IsFloating()) return 1;
        // An outline drag may carry the frame's only pane hidden: it docks shown.
        CKTDockingControlBar* only = m_container.Panes().size() == 1 ? m_container.GetFirstBar() : nullptr;
        if (only != nullptr && (only->GetStyle() & WS_VISIBLE) == 0 &&
            (only->GetDockingMode() & kDockModeStandard) != 0 && only->CanAcceptBar(pane) && pane->CanAcceptBar(only))
            only->ShowWindow(SW_SHOWNA);
        const DWORD side = pane->DockingSideAt(cursor);
        return side != 0 && DockGroupBeside(pane, side) ? 0 : 1;
    }
    DWORD side = 0;
    BOOL outerEdge = FALSE;
    if (!manager->DockSideAtPoint(cursor, side, outerEdge)) return 1;
    return DockGroupAtSide(side, outerEdge) ? 0 : 1;
}

CKTBaseControlBar* CKTMultiMiniFrameWnd::DockControlBarStandard(BOOL& wasDocked)
{
    wasDocked = FALSE;
    CKTDockManager* manager = GetDockManager();
    if (manager == nullptr || GetFirstVisibleBar() == nullptr || IsControlHeld()) return nullptr;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // A target in another floating frame: only a multi-pane one takes the group.
    if (CKTMiniFrameWnd* under = manager->FrameFromPoint(cursor, this)) {
        auto* other = dynamic_cast<CKTMultiMiniFrameWnd*>(under);
        if (other != nullptr && other->GetDockManager() == manager) wasDocked = other->DockFrame(this, kDockStandard) == 0;
        return nullptr;
    }
    if (!IsDockTargetUnderCursor()) return nullptr;
    CRect rect;
    BOOL asTab = FALSE;
    CKTDockingControlBar* target = nullptr;
    manager->CalcExpectedDockedRect(this, cursor, rect, asTab, target);
    wasDocked = DockToTarget(asTab ? kPendingTab : kPendingDock, target, kDockStandard) == 0;
    return nullptr;
}

BOOL CKTMultiMiniFrameWnd::DockAtSmartMarker(BOOL& wasDocked)
{
    wasDocked = FALSE;
    CKTSmartDockingManager* smart = SmartDocking();
    if (smart == nullptr || !smart->IsStarted()) return FALSE;
    const int marker = ReleasedMarker(smart);
    // The pane under the cursor is looked up again: the drag may have outlived it.
    const HWND targetHandle = m_hSmartTarget;
    CKTDockingControlBar* target = LivePane(targetHandle);
    StopSmartMarkers();
    const DWORD side = MarkerSide(marker);
    // The side markers dock the group at the outer edge of the docked area,
    // the central ones over the client area (no pane under them) at its inner edge.
    if (marker >= CKTSmartDockingMarker::kLeft && marker <= CKTSmartDockingMarker::kBottom) {
        wasDocked = DockGroupAtSide(side, TRUE);
    } else if (targetHandle == nullptr && side != 0) {
        wasDocked = DockGroupAtSide(side, FALSE);
    } else if (target != nullptr && (marker == CKTSmartDockingMarker::kCentre || side != 0)) {
        auto* other = dynamic_cast<CKTMultiMiniFrameWnd*>(target->GetParentMiniFrame());
        if (other != nullptr && other != this)
            wasDocked = other->MergeFrame(this, target, marker == CKTSmartDockingMarker::kCentre ? 0 : side) == 0;
        else if (marker == CKTSmartDockingMarker::kCentre)
            wasDocked = DockGroupAsTabs(target);
        else
            wasDocked = DockGroupBeside(target, side);
    }
    return wasDocked;
}

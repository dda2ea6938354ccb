// A floating frame moved by its own caption: the press captures the mouse,
// every move moves the frame (immediate mode, docking once the dock manager
// says it rested over a target long enough) or its outline (outline mode,
// docking at the release). Release, Escape, Cancel mode, a lost capture and
// the frame's destruction end the drag; the caption buttons act on release.
#include "toolkit/docking/KTMiniFrameWnd.h"

#include <algorithm>
#include <iterator>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/controls/KTCaptionMenuButton.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTCaptionButton.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/docking/KTSmartDockingMarker.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

constexpr UINT kEscape = 27;


// The side each marker docks at: the four side markers, then the four
// central ones beside the pane under the cursor.
constexpr DWORD kMarkerSides[8] = {kBarAlignLeft, kBarAlignRight, kBarAlignTop, kBarAlignBottom,
                                   kBarAlignLeft, kBarAlignRight, kBarAlignTop, kBarAlignBottom};

bool ControlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// The part of a rectangle at one side, `extent` thick but at most half of it.
CRect SideOf(const CRect& rect, DWORD side, CSize extent)
{
    CRect part = rect;
    const int cx = std::min<int>(extent.cx, rect.Width() / 2);
    const int cy = std::min<int>(extent.cy, rect.Height() / 2);
    switch (side) {
    case kBarAlignLeft: part.right = part.left + cx; break;
    case kBarAlignRight: part.left = part.right - cx; break;
    case kBarAlignTop: part.bottom = part.top + cy; break;
    default: part.top = part.bottom - cy; break;
    }
    return part;
}

// The dock manager's client area in screen coordinates (empty before the
// first layout pass).
CRect ClientAreaOnScreen(const CKTDockManager& manager)
{
    CRect area;
    manager.GetClientAreaBounds(area);
    CFrameWnd* site = manager.GetDockSite();
    if (site == nullptr || site->GetSafeHwnd() == nullptr) return CRect();
    site->ClientToScreen(area);
    return area;
}

// Dropped on the central group's middle over the client area, the bar
// becomes a tabbed document: only on an MDI frame showing its documents as
// tabs, for a bar that can be one there.
bool OffersTabbedDocument(const CKTDockManager& manager, const CKTControlBar* bar)
{
    auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(manager.GetDockSite());
    return mdi != nullptr && (mdi->AreMDITabs() || mdi->IsMDITabbedGroup()) && bar != nullptr &&
           bar->CanBeTabbedDocument();
}

// A docked pane (other than the ignored one) lies within the docking
// sensitivity of the point; panes are far wider than the sensitivity, so the
// corners and edge middles of the square around the point find them.
bool IsPaneNear(const CKTDockManager& manager, CPoint point, const CWnd* ignore)
{
    const int s = CKTDockManager::GetDockSensitivity();
    for (int dx : {0, -s, s})
        for (int dy : {0, -s, s})
            if (manager.PaneFromPoint(CPoint(point.x + dx, point.y + dy), ignore) != nullptr) return true;
    return false;
}

// The central group stands on a pane that takes the held bar beside it: a
// docked one at a side the bar may dock at, or a floating one that docks at
// the same sides as the bar.
bool TakesCentralGroup(const CKTDockingControlBar& pane, const CKTBaseControlBar* bar)
{
    if (bar == nullptr || !pane.CanAcceptBar(bar)) return false;
    const DWORD enabled = bar->GetEnabledAlignment() & kBarAlignAny;
    if (pane.GetParentMiniFrame() != nullptr) return (pane.GetEnabledAlignment() & kBarAlignAny) == enabled;
    return pane.GetDefaultSlider() != nullptr && (pane.GetCurrentAlignment() & enabled) != 0;
}

bool IsSideMarker(int marker)
{
    return marker >= CKTSmartDockingMarker::kLeft && marker <= CKTSmartDockingMarker::kBottom;
}

bool IsCentralSideMarker(int marker)
{
    return marker >= CKTSmartDockingMarker::kCentralLeft && marker <= CKTSmartDockingMarker::kCentralBottom;
}

}  // namespace

BOOL CKTMiniFrameWnd::IsControlHeld() { return ControlHeld(); }

DWORD CKTMiniFrameWnd::MarkerSide(int marker)
{
    return marker >= 0 && marker < static_cast<int>(std::size(kMarkerSides)) ? kMarkerSides[marker] : 0;
}

CKTDockingControlBar* CKTMiniFrameWnd::SmartTargetAt(CPoint cursor) const
{
    CKTDockManager* manager = GetDockManager();
    if (manager == nullptr) return nullptr;
    // Floating frames lie above the dock site: a multi-pane frame under the
    // cursor comes first, where the held pane may float in one.
    auto* held = dynamic_cast<CKTControlBar*>(GetControlBar());
    if (held != nullptr && (held->GetBarStyle() & kBarFloatMulti) != 0) {
        if (auto* multi = dynamic_cast<CKTMultiMiniFrameWnd*>(manager->FrameFromPoint(cursor, this))) {
            if (multi->GetDockManager() == manager) return multi->PaneFromPoint(cursor);
            return nullptr;
        }
    }
    return manager->PaneFromPoint(cursor, GetControlBar());
}

void CKTMiniFrameWnd::SetPendingDock(int kind, CKTBaseControlBar* target)
{
    m_nDockKind = kind;
    m_hDockTarget = target != nullptr ? target->GetSafeHwnd() : nullptr;
}

void CKTMiniFrameWnd::SetDockTimer(UINT period)
{
    KillDockTimer();
    m_bDockTimer = SetTimer(kDockTimerId, period, nullptr) != 0;
}

void CKTMiniFrameWnd::KillDockTimer()
{
    if (m_bDockTimer && GetSafeHwnd() != nullptr) KillTimer(kDockTimerId);
    m_bDockTimer = FALSE;
}

// ---- Starting and ending a drag ---------------------------------------------------------------

void CKTMiniFrameWnd::EnterDragMode(HWND windowToDestroy)
{
    if (m_bCaptured) return;
    SetCapture();
    if (m_hWindowToDestroy == nullptr) m_hWindowToDestroy = windowToDestroy;
    m_bCaptured = TRUE;
    OnCapture(TRUE);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    m_dragFrame.m_ptHot = cursor;
    m_ptCapture = cursor;
    m_bMoved = FALSE;
    if ((GetDockingMode() & (kDockModeImmediate | kDockModeSmart)) == kDockModeImmediate)
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
    if (CKTDockManager* manager = GetDockManager()) manager->SortMiniFramesByZOrder();
}

void CKTMiniFrameWnd::OnCapture(BOOL on)
{
    if (auto* bar = dynamic_cast<CKTControlBar*>(GetControlBar())) bar->SetDragMode(on);
    if (on) return;
    if (m_hWindowToDestroy != nullptr && m_hWindowToDestroy != GetSafeHwnd() && ::IsWindow(m_hWindowToDestroy))
        ::DestroyWindow(m_hWindowToDestroy);
    m_hWindowToDestroy = nullptr;
}

void CKTMiniFrameWnd::EndDragMode()
{
    const BOOL wasCaptured = m_bCaptured;
    m_bCaptured = FALSE;
    m_bMoved = FALSE;
    KillDockTimer();
    StopSmartMarkers();
    if (wasCaptured) {
        if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
        OnCapture(FALSE);
    }
    // The outline goes and with it the dock manager's update lock.
    m_dragFrame.EndDrawDragFrame(TRUE);
    SetPendingDock(kPendingNone, nullptr);
}

void CKTMiniFrameWnd::OnCaptureChanged(CWnd* gaining)
{
    // Capture taken away by another window: the drag ends like a cancelled one.
    if (m_bCaptured && gaining != this) EndDragMode();
    if (m_bButtonCapture && gaining != this) {
        m_bButtonCapture = FALSE;
        ResetCaptionButtons();
    }
    CWnd::OnCaptureChanged(gaining);
}

void CKTMiniFrameWnd::OnLButtonDown(UINT flags, CPoint point)
{
    // A popup menu still open goes before anything else happens.
    if (CKTPopupMenu* menu = CKTPopupMenu::GetActiveMenu(); menu != nullptr && ::IsWindow(menu->GetSafeHwnd()))
        menu->SendMessage(WM_CLOSE);
    m_bMoved = FALSE;
    if (CKTCaptionButton* hot = FindButton(m_nHotButton)) {
        m_nPressedButton = m_nHotButton;
        hot->m_bPushed = TRUE;
        RedrawCaptionButton(hot);
        return;
    }
    EnterDragMode();
    StoreRecentFloatingRect();
    if (!m_bHostsToolbar) SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CWnd::OnLButtonDown(flags, point);
}

// ---- Moving -------------------------------------------------------------------------------------

BOOL CKTMiniFrameWnd::NotifyFrameOfMove()
{
    CKTDockManager* manager = GetDockManager();
    return manager == nullptr ? TRUE : manager->OnMoveMiniFrame(this);
}

void CKTMiniFrameWnd::MoveWithCursor(CPoint cursor)
{
    const CWeakWnd self(this);
    // While the smart markers are up the release docks; otherwise the frame
    // may dock as it goes.
    CKTSmartDockingManager* smart = SmartDocking();
    const bool markers = smart != nullptr && smart->IsStarted();
    if ((!markers && !NotifyFrameOfMove()) || !self || !m_bCaptured) return;  // docked meanwhile
    CRect window;
    GetWindowRect(window);
    window.OffsetRect(cursor - m_dragFrame.m_ptHot);
    SetWindowPos(nullptr, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_dragFrame.m_ptHot = cursor;
    GetWindowRect(m_dragFrame.m_rectDrag);
}

void CKTMiniFrameWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bBlockMove) {
        m_bBlockMove = FALSE;
        return;
    }
    CPoint cursor = point;
    ClientToScreen(&cursor);
    if (!m_bCaptured) {
        TrackCaptionButtons(cursor);
        CWnd::OnMouseMove(flags, point);
        return;
    }
    const bool moved = cursor != m_ptCapture;
    if (IsMaximized() && moved) {
        // A maximised frame is restored first, the cursor on its caption.
        CRect maximized;
        GetWindowRect(maximized);
        RestoreSize();
        CRect window;
        GetWindowRect(window);
        const CPoint keep(window.left + window.Width() / 2, window.top + m_nCaptionHeight / 2);
        window.OffsetRect(cursor - keep);
        SetWindowPos(nullptr, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_dragFrame.m_ptHot = cursor;
        m_ptCapture = cursor;
        return;
    }
    if (!m_bMoved) {
        if (!moved) return;
        m_bMoved = TRUE;
    }
    // While the move is worked out the work area is that of the monitor
    // under the cursor, not under the frame.
    struct MovingFrame {
        MovingFrame() { globalUtils.bUseCursorMonitor = TRUE; }
        ~MovingFrame() { globalUtils.bUseCursorMonitor = FALSE; }
    } moving;
    const DWORD mode = GetDockingMode();
    if ((mode & kDockModeImmediate) == 0) {
        m_dragFrame.MoveDragFrame();
        return;
    }
    if ((mode & kDockModeSmart) == 0) {
        MoveWithCursor(cursor);
        if (::IsWindow(GetSafeHwnd())) ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
        return;
    }
    // The markers follow the cursor; over a tab target the frame hides
    // behind its preview tab and stays where it is.
    if (TrackSmartMarkers(cursor)) return;
    MoveWithCursor(cursor);
}

// ---- Smart docking ------------------------------------------------------------------------------

CKTSmartDockingManager* CKTMiniFrameWnd::SmartDocking() const
{
    if ((GetDockingMode() & kDockModeSmart) == 0) return nullptr;
    CKTDockManager* manager = GetDockManager();
    return manager != nullptr ? manager->GetSmartDockingManagerPermanent() : nullptr;
}

BOOL CKTMiniFrameWnd::TrackSmartMarkers(CPoint cursor)
{
    CKTSmartDockingManager* smart = SmartDocking();
    CKTDockManager* manager = GetDockManager();
    if (smart == nullptr || manager == nullptr) return FALSE;
    if (!smart->IsStarted()) {
        // Markers only for a docking pane that docks somewhere; any other
        // bar docks as in immediate mode.
        auto* pane = dynamic_cast<CKTDockingControlBar*>(GetFirstVisibleBar());
        if (pane == nullptr || (pane->GetEnabledAlignment() & kBarAlignAny) == 0) return FALSE;
        CRect area;
        manager->GetOuterEdgeBounds(area);
        smart->SetOuterRect(area);
        smart->Start(this);
    }
    if (ControlHeld()) {
        smart->ShowMarkers(FALSE);
        m_dragFrame.RemoveTabPreDocking();
        smart->HidePlaceMarker();
        return FALSE;
    }
    if (CKTDockingControlBar* tabTarget = SmartTabTargetAt(cursor)) {
        CKTDockingControlBar* shown = tabTarget->GetParentTabbedPane();
        if (shown == nullptr) shown = tabTarget;
        if (m_dragFrame.HasTabPreview() && m_dragFrame.PreviewOwner() != shown) m_dragFrame.RemoveTabPreDocking();
        smart->ShowMarkers(FALSE);
        m_hSmartTarget = tabTarget->GetSafeHwnd();
        m_dragFrame.PlaceTabPreDocking(shown);
        return TRUE;
    }
    m_dragFrame.RemoveTabPreDocking();
    smart->ShowMarkers(TRUE);
    CKTDockingControlBar* pane = SmartTargetAt(cursor);
    if (pane != nullptr && !TakesCentralGroup(*pane, GetFirstVisibleBar())) pane = nullptr;
    m_hSmartTarget = pane != nullptr ? pane->GetSafeHwnd() : nullptr;
    CRect paneRect;
    bool overClientArea = false;
    if (pane != nullptr) {
        pane->GetWindowRect(paneRect);
        smart->ShowCentralGroup(TRUE, smart->GetEnabledSides());
        // The centre marker (docking as a tab) only where the pane can be a tab there.
        smart->MoveCentralGroup(paneRect, CanDockAsTabOnto(pane) ? 1 : 0, smart->GetEnabledSides());
    } else {
        overClientArea = PlaceCentralGroupOnClientArea(*smart, cursor);
    }
    smart->HighlightMarkerAt(cursor);
    const int marker = smart->GetHighlightedMarker();
    CRect window;
    GetWindowRect(window);
    if (IsSideMarker(marker))
        smart->ShowPlaceMarker(SideOf(smart->GetOuterRect(), kMarkerSides[marker], window.Size()));
    else if (IsCentralSideMarker(marker) && pane != nullptr)
        smart->ShowPlaceMarker(SideOf(paneRect, kMarkerSides[marker], paneRect.Size()));
    else if (IsCentralSideMarker(marker) && overClientArea)
        smart->ShowPlaceMarker(SideOf(ClientAreaOnScreen(*manager), kMarkerSides[marker], window.Size()));
    else if (marker == CKTSmartDockingMarker::kCentre && pane != nullptr)
        smart->ShowTabbedPlaceMarker(TabTargetRect(pane));
    else
        smart->HidePlaceMarker();
    return FALSE;
}

BOOL CKTMiniFrameWnd::PlaceCentralGroupOnClientArea(CKTSmartDockingManager& smart, CPoint cursor)
{
    CKTDockManager* manager = GetDockManager();
    const CRect area = manager != nullptr ? ClientAreaOnScreen(*manager) : CRect();
    if (area.IsRectEmpty() || !area.PtInRect(cursor)) {
        // Leaving the client area for a side marker keeps the group where it stands.
        smart.HighlightMarkerAt(cursor);
        if (!IsSideMarker(smart.GetHighlightedMarker())) smart.ShowCentralGroup(FALSE, 0);
        return FALSE;
    }
    auto* bar = dynamic_cast<CKTControlBar*>(GetFirstVisibleBar());
    const DWORD sides = bar != nullptr ? bar->GetEnabledAlignment() & kBarAlignAny : 0;
    smart.ShowCentralGroup(TRUE, sides);
    smart.MoveCentralGroup(area, OffersTabbedDocument(*manager, bar) ? 1 : 0, sides);
    return TRUE;
}

BOOL CKTMiniFrameWnd::DropsAsTabbedDocument() const
{
    CKTDockManager* manager = GetDockManager();
    CKTSmartDockingManager* smart = manager != nullptr ? manager->GetSmartDockingManager() : nullptr;
    if (ControlHeld() || smart == nullptr || !smart->IsStarted() || !smart->AreMarkersShown() ||
        smart->GetHighlightedMarker() != CKTSmartDockingMarker::kCentre || m_dragFrame.HasTabPreview())
        return FALSE;
    auto* pane = dynamic_cast<CKTDockingControlBar*>(GetFirstVisibleBar());
    if (pane == nullptr || !OffersTabbedDocument(*manager, pane)) return FALSE;
    // Only over the client area itself: no other floating frame and no pane there.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    return manager->FrameFromPoint(cursor, this) == nullptr && !IsPaneNear(*manager, cursor, pane);
}

CKTDockingControlBar* CKTMiniFrameWnd::SmartTabTargetAt(CPoint cursor) const
{
    CKTDockManager* manager = GetDockManager();
    if (manager == nullptr) return nullptr;
    if (CKTMiniFrameWnd* other = manager->FrameFromPoint(cursor, this)) {
        // Over another floating frame: its caption takes the tab for its first pane.
        CRect caption;
        other->GetCaptionRect(caption);
        CRect window;
        other->GetWindowRect(window);
        caption.OffsetRect(window.TopLeft());
        auto* pane = dynamic_cast<CKTDockingControlBar*>(other->GetFirstVisibleBar());
        if (caption.PtInRect(cursor) && pane != nullptr && pane->IsResizable() && CanDockAsTabOnto(pane)) return pane;
    }
    CKTDockingControlBar* pane = SmartTargetAt(cursor);
    if (pane == nullptr || !pane->IsResizable() || !pane->IsTabDropPoint(cursor) || !CanDockAsTabOnto(pane))
        return nullptr;
    return pane;
}

int CKTMiniFrameWnd::ReleasedMarker(CKTSmartDockingManager* smart)
{
    if (m_dragFrame.HasTabPreview()) {
        m_dragFrame.RemoveTabPreDocking();
        return ControlHeld() ? -1 : CKTSmartDockingMarker::kCentre;
    }
    return ControlHeld() ? -1 : smart->GetHighlightedMarker();
}

BOOL CKTMiniFrameWnd::CanDockAsTabOnto(CKTDockingControlBar* target) const
{
    auto* pane = dynamic_cast<CKTDockingControlBar*>(GetFirstVisibleBar());
    if (pane == nullptr || target == nullptr || target == pane || !pane->CanBeTabbed() || !target->CanBeTabbed())
        return FALSE;
    // A pane in tabs takes others through its tabbed pane.
    const CKTDockingControlBar* acceptor = target->GetParentTabbedPane();
    return (acceptor != nullptr ? acceptor : target)->CanAcceptBar(pane);
}

CRect CKTMiniFrameWnd::TabTargetRect(CKTDockingControlBar* target)
{
    CKTDockingControlBar* shown = target->GetParentTabbedPane();
    CRect rect;
    (shown != nullptr ? shown : target)->GetWindowRect(rect);
    return rect;
}

void CKTMiniFrameWnd::StopSmartMarkers()
{
    if (CKTDockManager* manager = GetDockManager()) {
        if (CKTSmartDockingManager* smart = manager->GetSmartDockingManager()) smart->Stop();
    }
    m_hSmartTarget = nullptr;
}

BOOL CKTMiniFrameWnd::DockAtSmartMarker(BOOL& wasDocked)
{
    wasDocked = FALSE;
    CKTSmartDockingManager* smart = SmartDocking();
    if (smart == nullptr || !smart->IsStarted()) return FALSE;
    const int marker = ReleasedMarker(smart);
    const HWND targetHandle = m_hSmartTarget;
    StopSmartMarkers();
    auto* bar = dynamic_cast<CKTControlBar*>(GetFirstVisibleBar());
    if (bar == nullptr || marker < 0 || marker > CKTSmartDockingMarker::kCentre) return FALSE;
    if (marker == CKTSmartDockingMarker::kCentre) {
        // The pane under the cursor is looked up again: the drag may have outlived it.
        auto* target = dynamic_cast<CKTDockingControlBar*>(CWnd::FromHandlePermanent(targetHandle));
        auto* pane = dynamic_cast<CKTDockingControlBar*>(bar);
        if (pane != nullptr && target != nullptr && CanDockAsTabOnto(target))
            wasDocked = pane->DockAsTab(target, kDockMouse, TRUE) != nullptr;
        return wasDocked;
    }
    const DWORD side = kMarkerSides[marker];
    if ((bar->GetEnabledAlignment() & side) == 0) return FALSE;
    auto* pane = dynamic_cast<CKTDockingControlBar*>(bar);
    // The side markers dock at the outer edge of the docked area, the
    // central ones over the client area (no pane under them) at its inner edge.
    if (marker <= CKTSmartDockingMarker::kBottom || targetHandle == nullptr) {
        if (pane != nullptr) {
            wasDocked = pane->DockAtFrameSide(side, marker <= CKTSmartDockingMarker::kBottom);
        } else if (CKTDockManager* manager = GetDockManager()) {
            if (CKTDockBar* dockBar = manager->FindDockBar(side)) wasDocked = bar->DockControlBar(dockBar, nullptr, kDockMouse);
        }
    } else {
        // The pane under the cursor is looked up again: the drag may have outlived it.
        auto* target = dynamic_cast<CKTDockingControlBar*>(CWnd::FromHandlePermanent(targetHandle));
        if (pane == nullptr || target == nullptr || target == pane) return FALSE;
        if (auto* multi = dynamic_cast<CKTMultiMiniFrameWnd*>(target->GetParentMiniFrame()))
            wasDocked = multi->InsertPane(pane, target, side);
        else
            wasDocked = pane->DockToPane(target, side);
    }
    return wasDocked;
}

// ---- Docking ------------------------------------------------------------------------------------

BOOL CKTMiniFrameWnd::IsDockTargetUnderCursor() const
{
    if (ControlHeld()) return FALSE;
    CKTDockManager* manager = GetDockManager();
    if (manager == nullptr) return TRUE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect rect;
    BOOL asTab = FALSE;
    CKTDockingControlBar* target = nullptr;
    manager->CalcExpectedDockedRect(const_cast<CKTMiniFrameWnd*>(this), cursor, rect, asTab, target);
    if (!rect.IsRectEmpty() || asTab) return TRUE;
    auto* bar = dynamic_cast<CKTControlBar*>(GetControlBar());
    CKTBaseControlBar* found = nullptr;
    return bar != nullptr && bar->FindDockingSite(cursor, found) != 0;
}

CKTBaseControlBar* CKTMiniFrameWnd::DockControlBarStandard(BOOL& wasDocked)
{
    wasDocked = FALSE;
    auto* bar = dynamic_cast<CKTControlBar*>(GetFirstVisibleBar());
    if (bar == nullptr || !IsDockTargetUnderCursor()) return nullptr;
    wasDocked = bar->DockByMouse(nullptr);
    return bar;
}

CKTBaseControlBar* CKTMiniFrameWnd::DockFrame(BOOL& wasDocked)
{
    wasDocked = FALSE;
    CKTDockManager* manager = GetDockManager();
    if (manager == nullptr) return nullptr;
    auto* bar = dynamic_cast<CKTControlBar*>(GetFirstVisibleBar());
    if ((GetDockingMode() & kDockModeImmediate) == 0) {
        const CRect dragRect = m_dragFrame.IsStarted() ? m_dragFrame.DragRect() : CRect();
        m_dragFrame.EndDrawDragFrame(TRUE);
        const CWeakWnd self(this);
        CKTBaseControlBar* docked = DockControlBarStandard(wasDocked);
        if (CFrameWnd* site = manager->GetDockSite()) site->RecalcLayout();
        if (!self) return bar;
        const bool stillHere = docked == nullptr || docked->GetParent() == this;
        if (!dragRect.IsRectEmpty() && (!wasDocked || stillHere)) {
            SetWindowPos(nullptr, dragRect.left, dragRect.top, dragRect.Width(), dragRect.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            if (!IsWindowVisible() && GetVisibleBarCount() != 0) ShowWindow(SW_SHOWNA);
        }
        return bar;
    }
    if ((GetDockingMode() & kDockModeSmart) != 0) {
        DockAtSmartMarker(wasDocked);
        return bar;
    }
    if ((m_nDockKind == kPendingDock || m_nDockKind == kPendingTab) && bar != nullptr) {
        auto* target = dynamic_cast<CKTBaseControlBar*>(CWnd::FromHandlePermanent(m_hDockTarget));
        wasDocked = bar->DockByMouse(target);
    }
    SetPendingDock(kPendingNone, nullptr);
    return bar;
}

int CKTMiniFrameWnd::DockToTarget(int kind, CKTBaseControlBar* target, int)
{
    auto* bar = dynamic_cast<CKTControlBar*>(GetControlBar());
    auto* dockBar = dynamic_cast<CKTDockBar*>(target);
    if (kind == kPendingNone && dockBar == nullptr) return 1;
    if (target != nullptr && dockBar == nullptr && target->IsFloating()) return 1;
    if (bar == nullptr) return 0;
    if (target != nullptr && dockBar == nullptr && !target->CanAcceptBar(bar)) return 0;
    const BOOL wasDragging = m_bCaptured;
    if (wasDragging) EndDragMode();
    BOOL docked = FALSE;
    if (dockBar != nullptr) {
        docked = bar->DockControlBar(dockBar, nullptr, kDockMouse);
    } else {
        SetPendingDock(kind, target);
        DockFrame(docked);
    }
    if (!docked) return 1;
    bar->AdjustDockingLayout();
    // The drag goes on with the docked bar: along its row, or (a pane) as a
    // caption drag that floats it again.
    if (wasDragging && (::GetKeyState(VK_LBUTTON) & 0x8000) != 0) bar->EnterDragMode(TRUE);
    return 0;
}

void CKTMiniFrameWnd::DockToRecentPos()
{
    RestoreSize();
    auto* bar = dynamic_cast<CKTControlBar*>(GetControlBar());
    if (bar == nullptr || (bar->GetEnabledAlignment() & kBarAlignAny) == 0) return;
    StoreRecentFloatingRect();
    CKTDockManager* manager = GetDockManager();
    if (bar->DockToRecentPlace() && manager != nullptr && manager->GetDockSite() != nullptr)
        manager->GetDockSite()->RecalcLayout();
}

// ---- Release and the ways a drag ends ---------------------------------------------------------------

void CKTMiniFrameWnd::RunCaptionButton(UINT hit)
{
    switch (hit) {
    case kCaptionPin:
        m_bPinned = !m_bPinned;
        SendMessage(WM_NCPAINT);
        break;
    case kCaptionCloseFrame:
        if (CanClose()) CloseMiniFrame();
        break;
    case kCaptionMiniFrameMenu:
        if (HasQuickCustomizeMenu()) {
            ShowCaptionMenu(hit);
        } else if (!m_bHostsToolbar) {
            auto* bar = dynamic_cast<CKTControlBar*>(GetControlBar());
            auto* button = dynamic_cast<CKTCaptionMenuButton*>(FindButton(hit));
            CMenu menu;
            if (bar != nullptr && button != nullptr && bar->BuildPositionMenu(menu)) {
                const HWND barWindow = bar->GetSafeHwnd();
                button->ShowMenu(menu.GetSafeHmenu(), this);
                CKTControlBar::RunPositionCommand(barWindow, UINT(button->GetChosenCommand()));
            }
        }
        break;
    case kCaptionMaximize: Maximize(); break;
    case kCaptionRestore: RestoreSize(); break;
    default: break;
    }
}

void CKTMiniFrameWnd::OnLButtonUp(UINT flags, CPoint point)
{
    m_bMoved = FALSE;
    if (m_nPressedButton != 0 && !m_bCaptured) {
        const UINT pressed = m_nPressedButton;
        CPoint cursor = point;
        ClientToScreen(&cursor);
        CKTCaptionButton* under = ButtonFromPoint(cursor);
        ResetCaptionButtons();
        if (under != nullptr && under->GetHit() == pressed) {
            const CWeakWnd self(this);
            RunCaptionButton(pressed);
            if (!self) return;
        }
        CWnd::OnLButtonUp(flags, point);
        return;
    }
    if (!m_bCaptured) {
        CWnd::OnLButtonUp(flags, point);
        return;
    }
    m_bCaptured = FALSE;
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    OnCapture(FALSE);
    KillDockTimer();
    if (DropsAsTabbedDocument()) {
        const CWeakWnd self(this);
        StopSmartMarkers();
        ConvertToTabbedDocument();
        if (self.IsAlive()) m_dragFrame.ResetState();
        return;
    }
    BOOL docked = FALSE;
    CKTBaseControlBar* bar = DockFrame(docked);
    if (!docked) {
        m_dragFrame.ResetState();
        if (bar == nullptr) CWnd::OnLButtonUp(flags, point);
        return;
    }
    // Docked: the frame may be going; the dock site lays out again.
    CKTDockManager* manager = bar->DockSiteManager();
    if (manager != nullptr && manager->GetDockSite() != nullptr) manager->GetDockSite()->RecalcLayout();
}

void CKTMiniFrameWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    CPoint cursor = point;
    ClientToScreen(&cursor);
    if (FindButton(m_nHotButton) != nullptr) {
        // A quick second click on a caption button presses it again.
        OnLButtonDown(flags, point);
        return;
    }
    if (ButtonFromPoint(cursor) == nullptr) {
        CKTDockManager* manager = GetDockManager();
        const CWeakWnd self(this);
        if (m_bHostsToolbar || manager == nullptr || !manager->m_bFloatingPanesMaximize ||
            !manager->m_bMaximizeOnDoubleClick)
            DockToRecentPos();
        else if (!IsMaximized())
            Maximize();
        else
            RestoreSize();
        if (!self) return;
    }
    CWnd::OnLButtonDblClk(flags, point);
}

void CKTMiniFrameWnd::OnChar(UINT character, UINT repeat, UINT flags)
{
    if (character != kEscape || !m_bCaptured) {
        CWnd::OnChar(character, repeat, flags);
        return;
    }
    if ((GetDockingMode() & kDockModeImmediate) == 0) {
        OnCancelMode();
        return;
    }
    // Back where the drag began: the bar's recent docked place.
    EndDragMode();
    auto* bar = dynamic_cast<CKTControlBar*>(GetControlBar());
    if (bar == nullptr || (bar->GetEnabledAlignment() & kBarAlignAny) == 0) return;
    bar->RecentDockInfo().m_rectRecentFloatingRect = m_rectRecentFloatingRect;
    CKTDockManager* manager = GetDockManager();
    if (bar->DockToRecentPlace() && manager != nullptr && manager->GetDockSite() != nullptr)
        manager->GetDockSite()->RecalcLayout();
}

void CKTMiniFrameWnd::OnCancelMode()
{
    ResetCaptionButtons();
    if (m_bCaptured) EndDragMode();
    CWnd::OnCancelMode();
}

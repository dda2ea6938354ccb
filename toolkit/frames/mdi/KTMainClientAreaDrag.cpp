// Tabs dragged between tab groups: the drop target under the cursor (a
// group's tab strip or body, a new group in the right or bottom half of a
// group, another toolkit MDI frame, or outside every frame), the
// translucent marker over it, the drop itself and the flags of the tab
// context menu.
#include <algorithm>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"
#include "toolkit/frames/mdi/KTMDIChildDragWnd.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/mdi/KTMainClientAreaWnd.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/ribbon/KTRibbonBar.h"

// Turns the mouse messages of a dragging tab window into a proposed target and, on release, into a
// move. Each move stores its proposal in m_rectNewGroup and m_bNewGroupSideBySide, and the drop
// reads both back, so the last move before the release decides the result. While the drag window
// is visible at the drop, its children go to another frame or a new one; while it is hidden, the
// tabs move between the groups of this area. Two static handles, shared by all client areas,
// record whose marker is up and whose drag is running. Cancelling and dropping both end in the
// same cleared state.
HWND CKTMainClientAreaWnd::s_hMarkerClient = nullptr;
// Set by the first move of a drag and cleared by cancel and drop. While it names another area, a
// move over the source's own strip is not treated as reordering.
HWND CKTMainClientAreaWnd::s_hDragClient = nullptr;

namespace {

constexpr COLORREF kMarkerColour = RGB(47, 103, 190);
constexpr int kMarkerTransparency = 127;

// Client coordinates are negative to the left of and above the tab window, so each word is
// sign-extended: 0xFFFF becomes -1, not 65535.
CPoint UnpackPoint(LPARAM value)
{
    return CPoint(static_cast<short>(LOWORD(value)), static_cast<short>(HIWORD(value)));
}

BOOL IsBackstageOpen(CKTMDIFrameWnd& frame)
{
    return frame.GetRibbonBar() != nullptr && frame.GetRibbonBar()->IsBackstageViewShown();
}

// Used both for the proposal and at the drop. The drop compares the two rectangles, so they have
// to be computed the same way.
CRect ViewAreaOnScreen(CKTTabWnd& group)
{
    CRect view = group.GetWindowsAreaRect();
    group.ClientToScreen(view);
    return view;
}

}  // namespace

BOOL CKTMainClientAreaWnd::IsTabDragging() { return CKTMDIChildDragWnd::LiveWindow() != nullptr; }

CKTTabWnd* CKTMainClientAreaWnd::FindTabGroupAtPoint(CPoint screenPoint) const
{
    for (CKTTabWnd* group : m_groups) {
        CRect rect;
        group->GetWindowRect(rect);
        if (rect.PtInRect(screenPoint)) return group;
    }
    return nullptr;
}

// Example: the active child sits in the first of two side by side groups, which has three tabs.
// The result is kNewGroupSideBySide and kNextGroup.
DWORD CKTMainClientAreaWnd::GetTabGroupMenuFlags() const
{
    CKTTabWnd* group = FindTabGroupOfActiveChild();
    if (group == nullptr) return 0;
    DWORD flags = 0;
    if (group->GetTabsNum() > 1) {
        // A single group may still be split either way; once there are several, a new one has to
        // follow the existing arrangement.
        if (m_groups.size() == 1)
            flags |= kNewGroupSideBySide | kNewGroupStacked;
        else
            flags |= m_nArrangement == kSideBySide ? kNewGroupSideBySide : kNewGroupStacked;
    }
    const int position = IndexOfGroup(group);
    if (position > 0) flags |= kPreviousGroup;
    if (position + 1 < static_cast<int>(m_groups.size())) flags |= kNextGroup;
    auto* child = dynamic_cast<CKTMDIChildWnd*>(group->GetActiveTabWnd());
    CKTMDIFrameWnd* frame = GetMDIFrame();
    // Offered just for a child that hosts a docking pane, and not in full screen mode.
    if (child != nullptr && child->GetHostedPane() != nullptr && frame != nullptr && !frame->Impl().IsFullScreen())
        flags |= kTabbedDocument;
    return flags;
}

// ---- the marker --------------------------------------------------------------------------------

void CKTMainClientAreaWnd::ShowNewGroupMarker(const CRect* rect)
{
    // Null takes the marker down for good, while an empty rectangle further below merely hides it.
    // The static handle is cleared only if it names this area, so another area's marker is not
    // forgotten.
    if (rect == nullptr) {
        if (m_pNewGroupMarker != nullptr && m_pNewGroupMarker->GetSafeHwnd() != nullptr)
            m_pNewGroupMarker->DestroyWindow();
        m_pNewGroupMarker = nullptr;
        if (s_hMarkerClient == GetSafeHwnd()) s_hMarkerClient = nullptr;
        return;
    }
    if (CKTMDIFrameWnd* frame = GetMDIFrame()) frame->BringWindowToTop();
    // One marker is up at a time across all client areas: the previous owner removes its own
    // first. The handle may outlive its window, hence the checks. The call does not recurse
    // further, because the null branch returns at once.
    if (s_hMarkerClient != nullptr && s_hMarkerClient != GetSafeHwnd() && ::IsWindow(s_hMarkerClient)) {
        if (auto* other = dynamic_cast<CKTMainClientAreaWnd*>(CWnd::FromHandlePermanent(s_hMarkerClient)))
            other->ShowNewGroupMarker(nullptr);
    }
    s_hMarkerClient = GetSafeHwnd();
    if (m_pNewGroupMarker != nullptr && m_pNewGroupMarker->GetSafeHwnd() != nullptr) {
        // The hidden window is kept for reuse, so a cursor passing in and out of drop zones does
        // not create a new marker each time.
        if (rect->IsRectEmpty())
            m_pNewGroupMarker->Hide();
        else
            m_pNewGroupMarker->SetMarkerRect(*rect, CKTSDPlaceMarkerWnd::kRectangle);
        return;
    }
    auto* marker = new CKTSDPlaceMarkerWnd(CKTSDPlaceMarkerWnd::kRectangle, kMarkerColour, kMarkerTransparency);
    // On failure the member stays null, and the next call with a rectangle tries again.
    if (!marker->CreateMarker(*rect, this, TRUE)) {
        delete marker;
        return;
    }
    m_pNewGroupMarker = marker;
}

// Marks the whole client area as the target for a child coming from elsewhere. A null child, or an
// open backstage view, removes the marker but leaves m_rectNewGroup as it was, unlike
// ForgetNewGroupRect.
void CKTMainClientAreaWnd::HighlightDropTarget(CKTMDIChildWnd* child)
{
    CKTMDIFrameWnd* frame = GetMDIFrame();
    if (child == nullptr || (frame != nullptr && IsBackstageOpen(*frame))) {
        ShowNewGroupMarker(nullptr);
        return;
    }
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    ShowNewGroupMarker(&client);
    m_rectNewGroup = client;
    ::SetCursor(globalUtils.GetCursorResource17047(GetSafeHwnd()));
}

// Clears marker and proposal together, so the drop cannot act on a rectangle that is no longer on
// screen. OnMoveTabComplete copies the rectangle before calling this.
void CKTMainClientAreaWnd::ForgetNewGroupRect()
{
    ShowNewGroupMarker(nullptr);
    m_rectNewGroup.SetRectEmpty();
}

// ---- the drag ----------------------------------------------------------------------------------

void CKTMainClientAreaWnd::StartDragWindow(CKTTabWnd& source)
{
    std::vector<int> tabs = source.CollectSelectedTabs();
    // Without a selection the active tab is what is dragged.
    if (tabs.empty() && source.GetActiveTab() >= 0) tabs.push_back(source.GetActiveTab());
    std::vector<CKTMDIChildWnd*> children;
    for (int tab : tabs) {
        auto* child = dynamic_cast<CKTMDIChildWnd*>(source.GetTabWnd(tab));
        // Children that may not be detached are left out. If none remain there is no drag window,
        // and the drag goes on within this area alone.
        if (child != nullptr && child->CanBeDetached()) children.push_back(child);
    }
    if (children.empty()) return;
    m_pDragWnd = new CKTMDIChildDragWnd(GetSafeHwnd());
    if (!m_pDragWnd->Create(children, &source)) {
        // No image for this drag.
        delete m_pDragWnd;
        m_pDragWnd = nullptr;
        return;
    }
    s_hDragClient = GetSafeHwnd();
}

// Returns a screen rectangle with one of three meanings: half of the target for a new group, the
// target's view area for joining it, or empty for no direct drop. sideBySide is set in every case.
CRect CKTMainClientAreaWnd::ProposeDropRect(CKTTabWnd& source, CKTTabWnd& target, CPoint point,
                                            BOOL& sideBySide) const
{
    CRect r;
    target.GetWindowRect(r);
    // An existing arrangement fixes the direction; otherwise the nearer of the right and bottom
    // edges decides, and a tie means stacked. In a group from (0,0) to (800,600), the point
    // (780,300) is 20 from the right and 300 from the bottom, so the split is side by side.
    sideBySide = m_nArrangement != kNoSplit ? m_nArrangement == kSideBySide : (r.right - point.x) < (r.bottom - point.y);
    CRect zone = r;
    CRect half = r;
    if (sideBySide) {
        // With that group and an edge zone of 40, the zone starts at x = 760, and the proposed
        // half starts at 800 - 400 = 400.
        zone.left = r.right - m_nEdgeZone;
        half.left = r.right - r.Width() / 2;
    } else {
        zone.top = r.bottom - m_nEdgeZone;
        half.top = r.bottom - r.Height() / 2;
    }
    // Splitting off the sole tab of a group would just empty the group it came from, so nothing is
    // proposed.
    if (zone.PtInRect(point)) return &target == &source && source.GetTabsNum() == 1 ? CRect() : half;
    if (&target == &source) return CRect();
    CPoint inTarget = point;
    target.ScreenToClient(&inTarget);
    // In another group only the tab strip means joining. Its body gives an empty rectangle, for
    // which the drop offers the context menu instead.
    return target.IsPointInTabArea(inTarget) ? ViewAreaOnScreen(target) : CRect();
}

// The point arrives in client coordinates of the tab window that has the capture. The result is 1
// outside the area or over a group, and 0 where the source keeps the move or no group is under the
// cursor.
LRESULT CKTMainClientAreaWnd::OnTabGroupMouseMove(CPoint point)
{
    // The capture identifies the source. If something else holds it, or nothing does, there is no
    // tab drag to follow.
    auto* source = dynamic_cast<CKTTabWnd*>(CWnd::GetCapture());
    if (source == nullptr) return 0;
    m_bDetachOnlyDrag = FALSE;
    // The last tab of the only group has nowhere to go inside this area, so detaching is the one
    // possible outcome. The flag makes the code below skip the proposal and makes the drop stop
    // after the hand-over.
    if (m_groups.size() == 1 && source->GetTabsNum() == 1) {
        if (!m_bDetachingAllowed) return 0;
        m_bDetachOnlyDrag = TRUE;
    }
    if (m_pDragWnd == nullptr && m_bDetachingAllowed) StartDragWindow(*source);
    // The capture is this area's own tab window's: the drag is this area's even
    // without a drag window (detaching off, or nothing that may be detached), so
    // a move back over the source's own strip leaves the reordering to it.
    if (s_hDragClient == nullptr) s_hDragClient = GetSafeHwnd();
    const BOOL running = s_hDragClient == GetSafeHwnd();
    // This test needs the point still in the source's client coordinates, so it comes before the
    // conversion. Hiding the drag window here also tells the drop that nothing is to be detached.
    if (source->IsPointInTabArea(point) && running) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        ForgetNewGroupRect();
        if (m_pDragWnd != nullptr) m_pDragWnd->ShowWindow(SW_HIDE);
        return 0;
    }
    // From here on the point is in screen coordinates, as are all the rectangles it is tested
    // against.
    source->ClientToScreen(&point);
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    BOOL outside = !client.PtInRect(point);
    // Another toolkit frame may lie on top of this area. Under the cursor it counts as outside, so
    // the children go to that frame and not to a group hidden beneath it.
    if (!outside && m_pDragWnd != nullptr && ::IsWindow(m_pDragWnd->GetTargetFrame())) {
        CRect other;
        ::GetWindowRect(m_pDragWnd->GetTargetFrame(), &other);
        outside = other.PtInRect(point);
    }
    if (outside) {
        ForgetNewGroupRect();
        if (m_pDragWnd != nullptr)
            m_pDragWnd->MoveToCursor();
        else
            ::SetCursor(globalUtils.GetCursorResource17048(GetSafeHwnd()));
        return 1;
    }
    ::SetCursor(globalUtils.GetCursorResource17047(GetSafeHwnd()));
    CKTTabWnd* target = FindTabGroupAtPoint(point);
    if (target == nullptr) {
        ForgetNewGroupRect();
        if (m_pDragWnd != nullptr && m_pDragWnd->GetSafeHwnd() != nullptr) m_pDragWnd->MoveToCursor();
        return 0;
    }
    if (!m_bDetachOnlyDrag) {
        BOOL sideBySide = FALSE;
        const CRect proposed = ProposeDropRect(*source, *target, point, sideBySide);
        ShowNewGroupMarker(&proposed);
        // Kept for the drop together with the direction. It may be empty, which the drop reads as
        // no direct target.
        m_rectNewGroup = proposed;
        m_bNewGroupSideBySide = sideBySide;
    }
    // OnMoveTabComplete hands children over only while this window is visible, so hiding it keeps
    // the drop inside the area.
    if (m_pDragWnd != nullptr && m_pDragWnd->GetSafeHwnd() != nullptr) m_pDragWnd->ShowWindow(SW_HIDE);
    return 1;
}

// Works at any stage, with or without a drag window, and moves no tab.
LRESULT CKTMainClientAreaWnd::OnCancelTabMove()
{
    if (m_pDragWnd != nullptr && m_pDragWnd->GetSafeHwnd() != nullptr) m_pDragWnd->DestroyWindow();
    m_pDragWnd = nullptr;
    ForgetNewGroupRect();
    s_hDragClient = nullptr;
    return 0;
}

// Needs a live drag window; the caller checks that. The children go to the target frame if there
// is one; otherwise the first gets a new frame and the rest join it. Returns TRUE if at least one
// child has moved.
BOOL CKTMainClientAreaWnd::HandOverDraggedChildren()
{
    CKTMDIFrameWnd* sourceFrame = GetMDIFrame();
    const HWND targetWindow = m_pDragWnd->GetTargetFrame();
    auto* target = ::IsWindow(targetWindow) ? dynamic_cast<CKTMDIFrameWnd*>(CWnd::FromHandlePermanent(targetWindow))
                                            : nullptr;
    // A frame showing its backstage view takes no children, so they get a detached frame instead.
    if (target != nullptr && IsBackstageOpen(*target)) target = nullptr;
    CKTMDIFrameWnd* redrawn = nullptr;
    // The frame that takes the children is drawn once, after the hand-over.
    BOOL locked = FALSE;
    if (target != nullptr) {
        target->GetClientArea().ShowNewGroupMarker(nullptr);
        redrawn = target;
        locked = ::LockWindowUpdate(target->GetSafeHwnd());
    }
    CKTMDIFrameWnd* detached = nullptr;
    BOOL handedOver = FALSE;
    // The list is copied, so the loop does not depend on the drag window's own list while children
    // change frames.
    const std::vector<CKTMDIChildWnd*> children = m_pDragWnd->Children();
    for (CKTMDIChildWnd* child : children) {
        if (!::IsWindow(child->GetSafeHwnd())) continue;
        if (target != nullptr) {
            handedOver |= target->AttachChildFrom(child);
        } else if (detached != nullptr) {
            // With three children and no target, the first makes the frame and the other two are
            // attached to it. If making it fails, the next child tries again.
            handedOver |= detached->AttachChildFrom(child);
        } else if (sourceFrame != nullptr) {
            const HWND dragWindow = m_pDragWnd->GetSafeHwnd();
            CRect rect;
            m_pDragWnd->GetWindowRect(rect);
            // The drag rectangle is grown by a caption and borders to make room for the new
            // frame's own. With a caption of 23 and borders of 4, a top of 200 and a bottom of 500
            // become 173 and 504.
            rect.top -= globalUtils.GetSystemMetricsForWindow(dragWindow, SM_CYCAPTION);
            rect.InflateRect(globalUtils.GetSystemMetricsForWindow(dragWindow, SM_CXFRAME),
                             globalUtils.GetSystemMetricsForWindow(dragWindow, SM_CYFRAME));
            detached = sourceFrame->CreateDetachedFrame(child, rect);
            if (detached != nullptr) {
                handedOver = TRUE;
                redrawn = detached;
                if (!locked) locked = ::LockWindowUpdate(detached->GetSafeHwnd());
            }
        }
    }
    // The lock has to go before the redraw, since a locked window does not draw. Only one window
    // can be locked at a time, so it is also released when nothing was handed over.
    if (locked) ::LockWindowUpdate(nullptr);
    if (redrawn != nullptr && ::IsWindow(redrawn->GetSafeHwnd())) {
        redrawn->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return handedOver;
}

LRESULT CKTMainClientAreaWnd::OnMoveTabComplete(CKTTabWnd* source, CPoint point)
{
    // Copied first, because the next line empties the member.
    const CRect kept = m_rectNewGroup;
    ForgetNewGroupRect();
    s_hDragClient = nullptr;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    if (m_pDragWnd != nullptr && m_pDragWnd->GetSafeHwnd() != nullptr) {
        // A visible drag window means the last move was outside the area or over another frame. If
        // the hand-over moves nothing, the code falls through to a drop inside this area.
        const BOOL handedOver = m_pDragWnd->IsWindowVisible() && HandOverDraggedChildren();
        if (m_pDragWnd->GetSafeHwnd() != nullptr) m_pDragWnd->DestroyWindow();
        m_pDragWnd = nullptr;
        if (handedOver) return 0;
    }
    m_pDragWnd = nullptr;
    if (m_bDetachOnlyDrag || source == nullptr || source->GetSafeHwnd() == nullptr) return 0;
    source->ClientToScreen(&point);
    CKTTabWnd* target = FindTabGroupAtPoint(point);
    if (target == nullptr) return 0;
    BOOL proceed = TRUE;
    // The release was neither in an edge zone nor on another group's strip, so the user chooses
    // from a menu. A TRUE answer ends the drop here; FALSE continues with the default move below.
    if (kept.IsRectEmpty()) {
        const DWORD flags = GetTabGroupMenuFlags();
        CKTMDIFrameWnd* frame = GetMDIFrame();
        if (flags != 0 && frame != nullptr) {
            CPoint cursor;
            ::GetCursorPos(&cursor);
            proceed = frame->OnShowMDITabContextMenu(cursor, flags, TRUE);
        }
    }
    const CRect view = ViewAreaOnScreen(*target);
    CKTTabWnd* destination = target;
    if (proceed) {
        if (kept.IsRectEmpty()) return 0;
        // A rectangle equal to the target's view area means joining that group; a different one is
        // the half proposed for a new group.
        if (kept != view) destination = CreateNewTabGroup(target, kept, m_bNewGroupSideBySide);
    } else if (target == source) {
        // The default over the source's own group is to split it, which takes at least two tabs.
        // An area not yet split is divided side by side.
        if (source->GetTabsNum() < 2) return 0;
        CRect half = view;
        const BOOL stacked = m_nArrangement == kStacked;
        if (stacked)
            half.top = view.bottom - view.Height() / 2;
        else
            half.left = view.right - view.Width() / 2;
        destination = CreateNewTabGroup(target, half, !stacked);
    }
    if (destination == nullptr) return 0;
    // The -1 stands for the selected tabs or, failing those, the active one.
    MoveWindowToTabGroup(source, destination, -1);
    return 0;
}

// ---- the move ----------------------------------------------------------------------------------

BOOL CKTMainClientAreaWnd::MoveWindowToTabGroup(CKTTabWnd* from, CKTTabWnd* to, int tab)
{
    if (from == nullptr || to == nullptr || from == to) return FALSE;
    if (tab == -1 && m_params.m_bTabHighlights) {
        const std::vector<int> selected = from->CollectSelectedTabs();
        if (!selected.empty()) {
            // Windows are collected instead of indices, because each removal shifts the tabs
            // behind it: with 1 and 3 selected, taking out 1 leaves the other at 2.
            std::vector<HWND> windows;
            for (int index : selected)
                if (CWnd* window = from->GetTabWnd(index)) windows.push_back(window->GetSafeHwnd());
            SendMessage(WM_SETREDRAW, FALSE);
            BOOL all = TRUE;
            for (HWND window : windows) {
                // The first failure ends the batch. Tabs already moved stay in the new group, and
                // redrawing is still switched back on below.
                if (!MoveTabToGroup(from, to, from->GetTabFromHwnd(window))) {
                    all = FALSE;
                    break;
                }
            }
            SendMessage(WM_SETREDRAW, TRUE);
            UpdateTabs(FALSE);
            return all;
        }
    }
    if (tab == -1) tab = from->GetActiveTab();
    if (tab == -1) return FALSE;
    return MoveTabToGroup(from, to, tab);
}

BOOL CKTMainClientAreaWnd::MoveTabToGroup(CKTTabWnd* from, CKTTabWnd* to, int tab)
{
    auto* child = dynamic_cast<CKTMDIChildWnd*>(from->GetTabWnd(tab));
    if (child == nullptr) return FALSE;
    // Colours, title and blinking are read before RemoveTab, after which the index no longer
    // refers to this tab.
    const COLORREF back = from->GetTabBkColor(tab);
    const COLORREF text = from->GetTabTextColor(tab);
    const CString title = child->GetTabLabel();
    const BOOL blinking = from->IsTabBlinking(tab);
    const UINT interval = from->GetTabHighlightInterval();
    from->RemoveTab(tab, TRUE);
    child->SetTabGroup(to);
    to->AddTab(child, title, -1, TRUE);
    const int added = to->GetLastInsertedTab();
    to->SetTabBkColor(added, back);
    to->SetTabTextColor(added, text);
    // A group does not stay without tabs: the emptied one is removed and the remaining groups are
    // laid out again.
    if (from->GetTabsNum() == 0) {
        RemoveTabGroup(from);
        UpdateMDITabbedGroups(TRUE);
        to->RecalcTabLayout();
    } else {
        AdjustGroupChildren(from);
    }
    AdjustGroupChildren(to);
    ActivateTabOfChild(child->GetSafeHwnd());
    if (CKTMDIFrameWnd* frame = GetMDIFrame()) {
        // One tab means the moved child is the first in this group, so the frame layout is
        // recalculated as well.
        if (to->GetTabsNum() == 1) frame->RecalcLayout(TRUE);
        frame->SendMessage(VIVI_ON_MOVETOTABGROUP, reinterpret_cast<WPARAM>(from->GetSafeHwnd()),
                           reinterpret_cast<LPARAM>(to->GetSafeHwnd()));
    }
    if (blinking) child->HighlightTab(interval);
    return TRUE;
}

// ---- the messages of a dragging tab window ------------------------------------------------------

BOOL CKTMainClientAreaWnd::OnTabDragMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Returns TRUE for the three drag messages and passes their answer back through result. The
    // move takes its source from the capture, while the completion gets the tab window in wParam.
    if (message == VIVI_ON_TABGROUPMOUSEMOVE) {
        result = OnTabGroupMouseMove(UnpackPoint(lParam));
        return TRUE;
    }
    if (message == VIVI_ON_CANCELTABMOVE) {
        result = OnCancelTabMove();
        return TRUE;
    }
    if (message == VIVI_ON_MOVETABCOMPLETE) {
        result = OnMoveTabComplete(dynamic_cast<CKTTabWnd*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam))),
                                   UnpackPoint(lParam));
        return TRUE;
    }
    return FALSE;
}

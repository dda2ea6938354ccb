// The tab windows of the MDI client area's tab groups: the strip at a
// group's edge that resizes it, and tabs dragged towards another group.
// The tab window only tells its parent (the client area) what the drags
// do; the parent moves the groups and the documents.
#include <cstring>

#include "platform/user/MdiClient.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTSDPlaceMarkerWnd.h"
#include "toolkit/docking/KTTabWnd.h"

namespace {

// Each coordinate keeps only its low 16 bits, so -5 travels as 0xFFFB. The receiver has to read
// both halves back as signed values, or points left of or above the origin turn into large
// positive ones.
LPARAM Packed(CPoint point) { return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)); }

}  // namespace

BOOL CKTTabWnd::IsMDITabs() const
{
    if (m_mdiTabs) return TRUE;
    const HWND parent = GetSafeHwnd() != nullptr ? ::GetParent(GetSafeHwnd()) : nullptr;
    if (parent == nullptr) return FALSE;
    // The array starts zeroed, so a failed class name query leaves an empty string that matches
    // nothing. A longer name is cut to 15 characters and still cannot equal the nine of
    // "MDIClient".
    char name[16] = {};
    ::GetClassNameA(parent, name, sizeof(name));
    return std::strcmp(name, "MDIClient") == 0;
}

void CKTTabWnd::SetGroupResizeEdge(int edge)
{
    // 1 puts the strip at the right edge and 2 at the bottom; any other value means no strip.
    m_groupResizeEdge = edge == 1 || edge == 2 ? edge : 0;
    RecalcTabLayout();
}

// Cuts the strip out of the caller's rectangle, so whatever is laid out afterwards must use the
// reduced client. With a scaled width of 4 and client.right at 200, the strip spans 196 to 200 and
// client.right becomes 195, which leaves a one-pixel gap. Without an edge the strip stays empty,
// and the hit tests on it fail.
void CKTTabWnd::LayoutGroupResizeStrip(CRect& client)
{
    m_resizeStrip.SetRectEmpty();
    const int width = Scaled(kGroupStripWidth);
    if (m_groupResizeEdge == 1) {
        m_resizeStrip = client;
        m_resizeStrip.left = client.right - width;
        client.right = m_resizeStrip.left - 1;
    } else if (m_groupResizeEdge == 2) {
        m_resizeStrip = client;
        m_resizeStrip.top = client.bottom - width;
        client.bottom = m_resizeStrip.top - 1;
    }
}

BOOL CKTTabWnd::SetGroupStripCursor(CPoint point) const
{
    if (m_resizeStrip.IsRectEmpty() || !m_resizeStrip.PtInRect(point)) return FALSE;
    ::SetCursor(::LoadCursor(nullptr, m_groupResizeEdge == 1 ? IDC_SIZEWE : IDC_SIZENS));
    return TRUE;
}

void CKTTabWnd::OnWindowPosChanging(WINDOWPOS* position)
{
    // The system reads this structure back after the message, so the change keeps the tab window
    // below its siblings, the documents, whatever order was asked for.
    if (IsMDITabs() && position != nullptr) position->hwndInsertAfter = HWND_BOTTOM;
    CKTBaseTabWnd::OnWindowPosChanging(position);
}

void CKTTabWnd::OnWindowPosChanged(WINDOWPOS* position)
{
    if (IsMDITabs() && position != nullptr) position->hwndInsertAfter = HWND_BOTTOM;
    CKTBaseTabWnd::OnWindowPosChanged(position);
}

void CKTTabWnd::OnCaptureChanged(CWnd* gaining)
{
    // Another window took the mouse: the strip stays where it was, and a tab
    // on its way to another group stays in its own.
    if (m_stripDragging && gaining != this) FinishGroupStripDrag(TRUE);
    if (m_dragging && IsMDITabs() && gaining != this) {
        StopTabDrag();
        if (CWnd* parent = GetParent()) parent->SendMessage(VIVI_ON_CANCELTABMOVE, 0, 0);
    }
    CKTBaseTabWnd::OnCaptureChanged(gaining);
}

// ---- the resize strip ----

BOOL CKTTabWnd::StartGroupStripDrag(CPoint point)
{
    // FALSE means only that the press missed the strip. A press on it returns TRUE even when no
    // drag starts.
    if (m_resizeStrip.IsRectEmpty() || !m_resizeStrip.PtInRect(point)) return FALSE;
    CWnd* parent = GetParent();
    CRect bounds;
    // The parent says how far the group's edge may go; no answer, no drag.
    if (parent == nullptr ||
        parent->SendMessage(VIVI_GETDRAGBOUNDS, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                            reinterpret_cast<LPARAM>(&bounds)) == 0 ||
        bounds.IsRectEmpty())
        return TRUE;
    m_stripDragging = TRUE;
    m_stripDragBounds = bounds;
    m_stripDragRect = m_resizeStrip;
    // From here on the strip is in screen coordinates, like the cursor position it follows, so the
    // parent must give its bounds in screen coordinates too.
    ClientToScreen(&m_stripDragRect);
    SetCapture();
    ShowPlaceMarker(m_stripDragRect);
    return TRUE;
}

void CKTTabWnd::ContinueGroupStripDrag()
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect rect = m_stripDragRect;
    const CRect& bounds = m_stripDragBounds;
    // The strip keeps its size, centred on the cursor across its edge, and
    // stays inside the bounds.
    if (m_groupResizeEdge == 1) {
        // With a strip 4 wide at left 100 and the cursor at 150, the offset is 150 - 2 - 100 = 48,
        // so the strip moves to 148 and straddles the cursor. The left bound is applied last and
        // wins if the bounds are narrower than the strip.
        rect.OffsetRect(cursor.x - rect.Width() / 2 - rect.left, 0);
        if (rect.right > bounds.right) rect.OffsetRect(bounds.right - rect.right, 0);
        if (rect.left < bounds.left) rect.OffsetRect(bounds.left - rect.left, 0);
    } else {
        rect.OffsetRect(0, cursor.y - rect.Height() / 2 - rect.top);
        if (rect.bottom > bounds.bottom) rect.OffsetRect(0, bounds.bottom - rect.bottom);
        if (rect.top < bounds.top) rect.OffsetRect(0, bounds.top - rect.top);
    }
    m_stripDragRect = rect;
    ShowPlaceMarker(rect);
}

void CKTTabWnd::FinishGroupStripDrag(BOOL cancelled)
{
    if (!m_stripDragging) return;
    // Cleared before the capture is released: the release sends a capture change straight back to
    // OnCaptureChanged, which would otherwise cancel the drag that is just being completed.
    m_stripDragging = FALSE;
    ShowPlaceMarker(CRect());
    if (GetCapture() == this) ::ReleaseCapture();
    CWnd* parent = GetParent();
    if (cancelled || parent == nullptr) return;
    // The parent gets the window's screen rectangle with just the dragged edge moved. It points to
    // a local variable, so it is valid only while the message is being handled.
    CRect window;
    GetWindowRect(&window);
    if (m_groupResizeEdge == 1)
        window.right = m_stripDragRect.right;
    else
        window.bottom = m_stripDragRect.bottom;
    parent->SendMessage(VIVI_ON_DRAGCOMPLETE, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                        reinterpret_cast<LPARAM>(&window));
}

void CKTTabWnd::ShowPlaceMarker(const CRect& rect)
{
    // Only the handle is kept between calls. Looking the object up each time gives null once the
    // window is gone, and a new marker is then made.
    auto* marker = dynamic_cast<CKTSDPlaceMarkerWnd*>(CWnd::FromHandlePermanent(m_hPlaceMarker));
    if (rect.IsRectEmpty()) {
        if (marker != nullptr && ::IsWindow(m_hPlaceMarker)) marker->DestroyWindow();
        m_hPlaceMarker = nullptr;
        return;
    }
    if (marker == nullptr) {
        marker = new CKTSDPlaceMarkerWnd(CKTSDPlaceMarkerWnd::kRectangle, CKTSDPlaceMarkerWnd::kDefaultColour, 255);
        if (!marker->CreateMarker(rect, this)) {
            // No window took the object over, so it is freed here; the next call tries again.
            delete marker;
            return;
        }
        m_hPlaceMarker = marker->GetSafeHwnd();
    }
    marker->SetMarkerRect(rect, CKTSDPlaceMarkerWnd::kRectangle);
}

// ---- tabs dragged between groups ----

void CKTTabWnd::ActivateMDITab(int tab)
{
    if (tab == -1) tab = m_active;
    if (!IsValidTab(tab)) return;
    CWnd* window = m_tabs[tab]->m_window;
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
    // If the tab cannot be activated, the parent is not told and the focus stays put.
    if (tab != m_active && !ActivateTab(tab)) return;
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window->GetSafeHwnd()), 0);
    SetFocusToTabWnd(window);
}

void CKTTabWnd::SetGroupActiveLook(BOOL active)
{
    // Reduced to TRUE or FALSE so that the comparison below doesn't take another nonzero value for
    // a change.
    active = active ? TRUE : FALSE;
    if (m_groupActiveLook == active) return;
    m_groupActiveLook = active;
    if (!active) ClearTabHighlights();
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int CKTTabWnd::GetTabFromHwnd(HWND window) const
{
    // A null handle would otherwise match a tab whose window object has no window yet.
    if (window == nullptr) return -1;
    for (int i = 0; i < GetTabsNum(); ++i) {
        const CWnd* own = m_tabs[i]->m_window;
        if (own != nullptr && own->GetSafeHwnd() == window) return i;
    }
    return -1;
}

BOOL CKTTabWnd::OnGroupTabMove(UINT flags, CPoint point)
{
    if (!m_dragging || GetCapture() != this || !IsMDITabs()) return FALSE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Within the drag distance of the press nothing happens at all.
    if (!CKTGlobalUtils::IsDragDistanceExceeded(cursor, m_pressPoint)) return TRUE;
    CWnd* parent = GetParent();
    return parent != nullptr && parent->SendMessage(VIVI_ON_TABGROUPMOUSEMOVE, flags, Packed(point)) != 0;
}

BOOL CKTTabWnd::OnGroupTabRelease(CPoint point)
{
    if (!m_dragging || !IsMDITabs()) return FALSE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const BOOL beyond = CKTGlobalUtils::IsDragDistanceExceeded(cursor, m_pressPoint);
    // Kept in a local because the notification may end with this window destroyed; the check after
    // it must not touch any member.
    const HWND self = GetSafeHwnd();
    if (m_dragStartTab >= 0 && m_dragStartTab != m_active)
        NotifyTabMoved();
    if (!::IsWindow(self)) return TRUE;
    StopTabDrag();
    m_pressedTab = -1;
    m_waitForCursor = FALSE;
    CWnd* parent = GetParent();
    // A release within the drag distance counts as a plain click and activates the current tab's
    // document.
    if (!beyond || parent == nullptr) {
        ActivateMDITab(-1);
        return TRUE;
    }
    // Back over its own row the move is off; elsewhere the parent decides
    // where the tab goes.
    if (IsPointInTabArea(point))
        parent->SendMessage(VIVI_ON_CANCELTABMOVE, 0, 0);
    else
        parent->SendMessage(VIVI_ON_MOVETABCOMPLETE, reinterpret_cast<WPARAM>(self), Packed(point));
    return TRUE;
}

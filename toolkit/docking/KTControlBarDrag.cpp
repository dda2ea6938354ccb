// A docked bar dragged with the mouse in immediate mode: the bar itself
// follows the cursor along its row, into another row or a new one. A drag
// ends at the button's release; losing the capture, Cancel mode, Escape, a
// double click or the bar's destruction end it as a cancelled one.
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockBarRow.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTMiniFrameWnd.h"

namespace {

constexpr UINT kEscape = 27;
constexpr UINT kRedrawFlags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

}  // namespace

BOOL CKTControlBar::IsChangeState(int sensitivity, CKTDockBar*& dockBar)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CKTDockManager* manager = DockSiteManager();
    dockBar = manager == nullptr ? nullptr
                                 : dynamic_cast<CKTDockBar*>(manager->ControlBarFromPoint(
                                       cursor, sensitivity, FALSE, RUNTIME_CLASS(CKTDockBar)));
    CRect docked;
    GetDockedRectOnScreen(docked);
    CRect window;
    GetWindowRect(window);
    const int twice = 2 * sensitivity;
    if (m_pParentDockBar != nullptr) {
        CRect area;
        m_pParentDockBar->GetWindowRect(area);
        CRect common;
        if (!common.IntersectRect(docked, area)) return TRUE;
        const bool beyond = m_pParentDockBar->IsHorizontal()
                                ? docked.left < area.left - twice || docked.right > area.right + twice
                                : docked.top < area.top - twice || docked.bottom > area.bottom + twice;
        return beyond && !area.PtInRect(cursor);
    }
    if (dockBar == nullptr || !CanBeDocked(dockBar)) return FALSE;
    CRect area;
    dockBar->GetWindowRect(area);
    if (area.PtInRect(cursor)) return TRUE;
    if (window.Width() <= 0 || window.Height() <= 0) return FALSE;
    double distance = 0;
    double fraction = 0;
    if (cursor.x < area.left) {
        distance = area.left - cursor.x;
        fraction = double(window.right - cursor.x) / window.Width();
    } else if (cursor.x > area.right) {
        distance = cursor.x - area.right;
        fraction = double(cursor.x - window.left) / window.Width();
    } else if (cursor.y < area.top) {
        distance = area.top - cursor.y;
        fraction = double(window.bottom - cursor.y) / window.Height();
    } else {
        distance = cursor.y - area.bottom;
        fraction = double(cursor.y - window.top) / window.Height();
    }
    return sensitivity * fraction >= distance;
}

void CKTControlBar::EnterDragMode(BOOL changeHotPoint)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    EnterDragModeAt(cursor, changeHotPoint);
}

void CKTControlBar::EnterDragModeAt(CPoint cursor, BOOL changeHotPoint)
{
    RecordDockedRect();
    if (changeHotPoint) {
        m_dragHotPoint = cursor;
        ScreenToClient(&m_dragHotPoint);
    }
    if (m_bDragging || !IsDocked()) return;
    SetCapture();
    m_lastCursor = cursor;
    m_bDragging = TRUE;
    SetDragMode(TRUE);
    GetWindowRect(m_rectDrag);
}

void CKTControlBar::EndDrag()
{
    if (!m_bDragging) return;
    m_bDragging = FALSE;
    SetDragMode(FALSE);
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
}

void CKTControlBar::PrepareToggle()
{
    m_bDoubleClickPending = TRUE;
    StoreRecentDockInfo();
    EndDrag();
}

void CKTControlBar::OnLButtonDown(UINT flags, CPoint point)
{
    // A bar alone in a floating frame hands the press to the frame, which
    // then moves itself.
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame(); frame != nullptr && !m_bDragging && CanFloat()) {
        ClientToScreen(&point);
        frame->ScreenToClient(&point);
        frame->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
        return;
    }
    if (!m_bDragging && CanFloat() && (GetDockingMode() & kDockModeImmediate) != 0) {
        StoreRecentDockInfo();
        CPoint cursor = point;
        ClientToScreen(&cursor);
        EnterDragModeAt(cursor, TRUE);
    }
    CKTBaseControlBar::OnLButtonDown(flags, point);
}

void CKTControlBar::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_bDragging || (GetDockingMode() & kDockModeImmediate) == 0) {
        CKTBaseControlBar::OnMouseMove(flags, point);
        return;
    }
    // The position the message carries: the cursor where this step ended.
    CPoint cursor = point;
    ClientToScreen(&cursor);
    const CPoint offset(cursor.x - m_lastCursor.x, cursor.y - m_lastCursor.y);
    if (offset == CPoint(0, 0)) return;
    m_rectDrag.OffsetRect(offset);
    OffsetDockedRect(offset.x, offset.y);
    if (m_pParentDockBar != nullptr) {
        m_pParentDockBar->MoveControlBar(this, offset);
        if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, kRedrawFlags);
    }
    m_lastCursor = cursor;
}

void CKTControlBar::OnLButtonUp(UINT flags, CPoint point)
{
    // The release of a drag the floating frame took over (it holds the capture).
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame(); frame != nullptr && !m_bDragging) {
        ClientToScreen(&point);
        frame->ScreenToClient(&point);
        frame->SendMessage(WM_LBUTTONUP, flags, MAKELPARAM(point.x, point.y));
        return;
    }
    EndDrag();
    m_bDoubleClickPending = FALSE;
    if (m_pDockBarRow != nullptr) m_pDockBarRow->UpdateVirtualRects(FALSE, nullptr);
    CKTBaseControlBar::OnLButtonUp(flags, point);
}

void CKTControlBar::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame()) {
        frame->DockToRecentPos();
        return;
    }
    PrepareToggle();
    if (CanFloat()) FloatBar(m_recentDockInfo.m_rectRecentFloatingRect, kDockDoubleClick, TRUE);
    CKTBaseControlBar::OnLButtonDblClk(flags, point);
}

void CKTControlBar::OnCancelMode()
{
    CKTBaseControlBar::OnCancelMode();
    EndDrag();
}

void CKTControlBar::OnChar(UINT character, UINT repeat, UINT flags)
{
    // The keyboard stays with the bar while its floating frame is dragged:
    // Escape goes on to the frame.
    if (CKTMiniFrameWnd* frame = GetParentMiniFrame(); character == kEscape && frame != nullptr && frame->IsCaptured()) {
        frame->SendMessage(WM_CHAR, character, MAKELPARAM(repeat, flags));
        return;
    }
    if (character == kEscape) EndDrag();
    CKTBaseControlBar::OnChar(character, repeat, flags);
}

void CKTControlBar::OnCaptureChanged(CWnd* gaining)
{
    // Capture taken away by someone else: the drag ends like a cancelled one.
    if (gaining != this) EndDrag();
    CKTBaseControlBar::OnCaptureChanged(gaining);
}

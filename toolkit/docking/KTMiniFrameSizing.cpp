// Sizing and focus of a floating frame: a floating toolbar's frame is sized
// to the toolbar's own layout for the dragged length, so its edges move by
// whole button rows and columns; the focus a toolbar took comes back when
// the sizing ends.
#include "toolkit/docking/KTMiniFrameWnd.h"

#include <cstdlib>

#include "toolkit/toolbars/KTTabbedToolbar.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

// Lets a dragged floating toolbar frame change size in steps of the toolbar's own layout, and
// hands back the keyboard focus afterwards. OnSizing asks the toolbar for its layout at the
// current and the proposed length, and FitToLayout applies the difference to the frame. A left or
// right edge is measured by width, the other edges, corners included, by height. The focus noted
// in OnSetFocus is returned in OnExitSizeMove, which also lays the toolbar out again if its width
// has drifted.
BOOL IsHorizontalEdge(UINT edge) { return edge == WMSZ_LEFT || edge == WMSZ_RIGHT; }

// The frame's proposed rectangle takes the toolbar's layout change (dx, dy)
// from the frame's current rectangle.
void FitToLayout(UINT edge, const CRect& current, CSize change, CRect& rect)
{
    if (change.cx == 0) {
        rect.left = current.left;
        rect.right = current.right;
    } else if (edge == WMSZ_RIGHT) {
        // The pointer's own right edge is dropped: with a current width of 200 and a change of 23,
        // the frame is 223 wide wherever the mouse is.
        rect.right = rect.left + current.Width() + change.cx;
    } else {
        rect.left = rect.right - current.Width() - change.cx;
    }
    if (change.cy == 0) {
        if (edge == WMSZ_BOTTOM)
            rect.bottom = current.bottom;
        else
            rect.top = current.top;
    } else if (edge == WMSZ_LEFT || edge == WMSZ_RIGHT || edge == WMSZ_BOTTOM) {
        rect.bottom = rect.top + current.Height() + change.cy;
    } else {
        rect.top = rect.bottom - current.Height() - change.cy;
    }
}

}  // namespace

void CKTMiniFrameWnd::OnSizing(UINT edge, LPRECT proposed)
{
    CWnd::OnSizing(edge, proposed);
    if (m_bRolledUp || proposed == nullptr) return;
    CRect current;
    GetWindowRect(current);
    CKTBaseControlBar* held = GetControlBar();
    if (dynamic_cast<CKTTabbedToolbar*>(held) != nullptr) {
        *proposed = current;
        return;
    }
    CRect rect(proposed);
    auto* toolbar = dynamic_cast<CKTToolBar*>(held);
    const BOOL horizontal = IsHorizontalEdge(edge);
    if (toolbar == nullptr || (horizontal ? rect.Width() == current.Width() : rect.Height() == current.Height()))
        return;
    CRect border;
    GetBorderSize(border);
    // The toolbar's layout for the frame's current and proposed lengths.
    auto lengthOf = [&](const CRect& frame) {
        return horizontal ? frame.Width() - border.left - border.right
                          : frame.Height() - m_nCaptionHeight - border.top - border.bottom;
    };
    const CSize now = toolbar->CalcSizeForLength(lengthOf(current), !horizontal);
    // Borders and caption cancel out in the difference: layouts of 100 by 50 and 150 by 26 give
    // (50, -24), a frame 50 wider and 24 less tall.
    const CSize change = toolbar->CalcSizeForLength(lengthOf(rect), !horizontal) - now;
    // Until the drag reaches another layout, the frame is held where it is.
    if (change == CSize(0, 0)) {
        *proposed = current;
        return;
    }
    FitToLayout(edge, current, change, rect);
    *proposed = rect;
    toolbar->OnAfterDock(toolbar, nullptr, kDockNone);
    // Without full-window dragging Windows moves just an outline, so the frame itself is moved
    // here. Starting from TRUE skips that if the query fails.
    BOOL fullWindows = TRUE;
    ::SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &fullWindows, 0);
    if (!fullWindows)
        SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTMiniFrameWnd::OnMoving(UINT edge, LPRECT rect)
{
    CWnd::OnMoving(edge, rect);
    NotifyFrameOfMove();
}

void CKTMiniFrameWnd::OnExitSizeMove()
{
    CWnd::OnExitSizeMove();
    if (m_hFocusToRestore != nullptr && ::IsWindow(m_hFocusToRestore)) ::SetFocus(m_hFocusToRestore);
    auto* toolbar = dynamic_cast<CKTToolBar*>(GetControlBar());
    if (toolbar == nullptr) return;
    CRect client;
    GetClientRect(client);
    const int width = client.Width();
    // A gap of 2 pixels is tolerated: a stored 200 against a client width of 202 stays, 203 is
    // laid out anew.
    if (std::abs(toolbar->GetMRULength() - width) <= 2) return;
    toolbar->CalcSizeForLength(width, FALSE);
    OnBarRecalcLayout();
}

int CKTMiniFrameWnd::OnMouseActivate(CWnd* topParent, UINT hit, UINT message)
{
    if (!m_bHostsToolbar) return CWnd::OnMouseActivate(topParent, hit, message);
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The click still reaches the toolbar, while the active window and its focus stay as they
    // were.
    return MA_NOACTIVATE;
}

void CKTMiniFrameWnd::OnSetFocus(CWnd* previous)
{
    CWnd::OnSetFocus(previous);
    CKTBaseControlBar* bar = GetFirstVisibleBar();
    // A null previous clears the handle, and OnExitSizeMove then restores nothing.
    if (dynamic_cast<CKTBaseToolBar*>(GetControlBar()) != nullptr)
        m_hFocusToRestore = previous != nullptr ? previous->GetSafeHwnd() : nullptr;
    else if (bar != nullptr && bar->GetSafeHwnd() != nullptr)
        bar->SetFocus();
    if (CWnd* owner = GetOwnerFrame())
        owner->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CKTMiniFrameWnd::MoveDragFrameNow() { m_dragFrame.MoveDragFrame(TRUE); }

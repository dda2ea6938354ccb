/*
 * Holds and paints the buttons of auto-hidden panes and turns mouse input into requests to show
 * them. A mouse move finds the button under the cursor and starts a timer; when it fires, the
 * cursor is tested again before the button shows its pane. If the dock manager asks for clicks
 * instead, the button press does this. Removing a pane's button destroys the window, and
 * PostNcDestroy then deletes the object, so code that restores panes must expect the strip bar to
 * vanish midway. The dock bar is remembered by window handle and looked up at each use.
 */
#include "toolkit/docking/KTAutoHideToolBar.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/docking/KTAutoHideButton.h"
#include "toolkit/docking/KTAutoHideDockBar.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTAutoHideToolBar, CKTControlBar)

UINT CKTAutoHideToolBar::ShowDelay = 400;
CRuntimeClass* CKTAutoHideToolBar::ButtonClass = RUNTIME_CLASS(CKTAutoHideButton);

BEGIN_MESSAGE_MAP(CKTAutoHideToolBar, CKTControlBar)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSELEAVE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(VIVI_CHANGEVISUALMANAGER, OnChangeVisualManager)
END_MESSAGE_MAP()

CKTAutoHideToolBar::CKTAutoHideToolBar() = default;

CKTAutoHideToolBar::~CKTAutoHideToolBar()
{
    for (CKTAutoHideButton* button : m_buttons) {
        // A pane still in auto-hide forgets the strip it stood on.
        CKTDockingControlBar* pane = button->GetAutoHideWindow();
        // The links are cleared only while they still lead to this button; a pane that has since
        // been given another button keeps it.
        if (pane != nullptr && pane->GetAutoHideButton() == button) pane->SetAutoHideParents(nullptr, nullptr);
        delete button;
    }
}

int CKTAutoHideToolBar::OnCreate(LPCREATESTRUCT cs)
{
    return CKTControlBar::OnCreate(cs) == -1 ? -1 : 0;
}

CKTAutoHideDockBar* CKTAutoHideToolBar::GetAutoHideDockBar() const
{
    // Looking the handle up each time gives null once the dock bar's window is gone, where a
    // stored pointer would dangle. Callers have to cope with null.
    if (m_hAutoHideDockBar == nullptr || !::IsWindow(m_hAutoHideDockBar)) return nullptr;
    return dynamic_cast<CKTAutoHideDockBar*>(CWnd::FromHandlePermanent(m_hAutoHideDockBar));
}

void CKTAutoHideToolBar::SetAutoHideDockBar(CKTAutoHideDockBar* dockBar)
{
    m_hAutoHideDockBar = dockBar != nullptr ? dockBar->GetSafeHwnd() : nullptr;
}

// ---- Buttons -------------------------------------------------------------------------------

CKTAutoHideButton* CKTAutoHideToolBar::AddAutoHideWindow(CKTDockingControlBar* pane, DWORD alignment)
{
    if (pane == nullptr || !pane->IsKindOf(RUNTIME_CLASS(CKTDockingControlBar)) || ButtonClass == nullptr)
        return nullptr;
    CObject* made = ButtonClass->CreateObject();
    auto* button = dynamic_cast<CKTAutoHideButton*>(made);
    // ButtonClass can be replaced, so the object made may be of an unrelated class and has to be
    // deleted here. If nothing was made, deleting null does no harm.
    if (button == nullptr) {
        delete made;
        return nullptr;
    }
    // The pane's links are cleared before the button is deleted, so that the pane cannot be left
    // pointing at it.
    if (!button->Create(this, pane, alignment)) {
        pane->SetAutoHideParents(nullptr, nullptr);
        delete button;
        return nullptr;
    }
    CRect rect;
    GetWindowRect(rect);
    // Only the first button enlarges the window: a window of 0 by 0 and a button of 80 by 22 give
    // 80 by 22. RecalcSize sets the size anew when the row is laid out.
    if (m_buttons.empty()) {
        const CSize size = button->GetSize(FALSE);
        rect.right += size.cx;
        rect.bottom += size.cy;
    }
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // From here on the strip bar owns the button; the caller gets a pointer to use, not to delete.
    m_buttons.push_back(button);
    return button;
}

BOOL CKTAutoHideToolBar::RemoveAutoHideWindow(CKTDockingControlBar* pane)
{
    // The timer is stopped even when the pane turns out to have no button here.
    KillShowTimer();
    auto found = std::find_if(m_buttons.begin(), m_buttons.end(),
                              [pane](CKTAutoHideButton* button) { return button->GetAutoHideWindow() == pane; });
    if (found == m_buttons.end()) return FALSE;
    CKTAutoHideButton* button = *found;
    // Both pointers must let go of the button before it is deleted; Highlight and OnMouseLeave
    // would otherwise call into freed memory.
    if (m_pCurrentButton == button) m_pCurrentButton = nullptr;
    if (m_pHotButton == button) m_pHotButton = nullptr;
    m_buttons.erase(found);
    if (pane != nullptr && pane->GetAutoHideButton() == button) pane->SetAutoHideParents(nullptr, nullptr);
    delete button;
    CKTAutoHideDockBar* dockBar = GetAutoHideDockBar();
    // RemoveControlBar only takes this bar off the list, so RepositionBars is called as well to
    // close the gap in the row.
    if (m_buttons.empty() && dockBar != nullptr) {
        dockBar->RemoveControlBar(this);
        CRect client;
        dockBar->GetClientRect(client);
        dockBar->RepositionBars(client);
    }
    // A strip bar serves the pane it was made for only.
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    // When there was a window, destroying it has deleted this object through PostNcDestroy. No
    // member may be touched from here on, and the caller's pointer to the strip bar is dead too.
    return TRUE;
}

// Shows or hides the pane's button, not the pane itself; ShowAttachedWindow is what slides the
// pane. The strip bar's own visibility follows from its buttons.
BOOL CKTAutoHideToolBar::ShowAutoHideWindow(CKTDockingControlBar* pane, BOOL show, BOOL)
{
    CKTAutoHideButton* button = ButtonByPane(pane);
    if (button == nullptr) return FALSE;
    button->ShowButton(show);
    UpdateVisibility();
    return TRUE;
}

// Keeps the strip bar visible exactly while it has a visible button. The change goes through the
// dock bar, if there is one, so that the row is laid out again; a bar that is already showing is
// left as it is.
void CKTAutoHideToolBar::UpdateVisibility()
{
    CKTAutoHideDockBar* dockBar = GetAutoHideDockBar();
    const int visible = CountVisibleButtons();
    if (visible == 0) {
        if (dockBar != nullptr)
            dockBar->ShowControlBar(this, FALSE, FALSE, FALSE);
        else
            ShowWindow(SW_HIDE);
    } else if ((GetStyle() & WS_VISIBLE) == 0) {
        if (dockBar != nullptr)
            dockBar->ShowControlBar(this, TRUE, FALSE, TRUE);
        else
            ShowWindow(SW_SHOWNOACTIVATE);
    }
}

int CKTAutoHideToolBar::CountVisibleButtons() const
{
    return static_cast<int>(
        std::count_if(m_buttons.begin(), m_buttons.end(), [](CKTAutoHideButton* b) { return b->IsVisible(); }));
}

// The top button is tried first because DoPaint draws it over the others: where two rectangles
// overlap, the click goes to the one the user sees.
CKTAutoHideButton* CKTAutoHideToolBar::ButtonFromPoint(CPoint clientPoint) const
{
    for (CKTAutoHideButton* button : m_buttons) {
        if (button->IsTop() && button->IsVisible() && button->GetRect().PtInRect(clientPoint)) return button;
    }
    for (CKTAutoHideButton* button : m_buttons) {
        if (button->IsVisible() && button->GetRect().PtInRect(clientPoint)) return button;
    }
    return nullptr;
}

CKTAutoHideButton* CKTAutoHideToolBar::ButtonByPane(const CKTDockingControlBar* pane) const
{
    for (CKTAutoHideButton* button : m_buttons) {
        if (button->GetAutoHideWindow() == pane) return button;
    }
    return nullptr;
}

// Null when there are no buttons, and also when the first button has forgotten its pane.
CKTDockingControlBar* CKTAutoHideToolBar::GetFirstPane() const
{
    return m_buttons.empty() ? nullptr : m_buttons.front()->GetAutoHideWindow();
}

void CKTAutoHideToolBar::UnSetAutoHideMode(CKTDockingControlBar* target)
{
    // Each restore takes its button (and the strip bar's window) away.
    const HWND self = GetSafeHwnd();
    // The panes are copied first, as each restore may shrink m_buttons or delete this object. The
    // loop then works from local variables and reads members only while the window still exists.
    std::vector<CKTDockingControlBar*> panes;
    for (CKTAutoHideButton* button : m_buttons) panes.push_back(button->GetAutoHideWindow());
    for (CKTDockingControlBar* pane : panes) {
        if (pane == nullptr) continue;
        if (self != nullptr && !::IsWindow(self)) {
            // The strip bar went with an earlier pane: the rest leave on their own.
            if (pane->IsAutoHideMode()) pane->UnSetAutoHideMode(target);
            continue;
        }
        CKTAutoHideButton* button = ButtonByPane(pane);
        if (button != nullptr)
            button->UnSetAutoHideMode(target);
        else if (pane->IsAutoHideMode())
            pane->UnSetAutoHideMode(target);
    }
}

void CKTAutoHideToolBar::SetActiveInGroup(BOOL active)
{
    m_bActiveInGroup = active;
    CKTAutoHideDockBar* dockBar = GetAutoHideDockBar();
    if (!active || dockBar == nullptr) {
        Invalidate();
        return;
    }
    // The others are called with FALSE and so take the early return above; the calls go no deeper
    // than this. Activating B in a group A, B, C clears A and C.
    for (CKTAutoHideToolBar* other : dockBar->GroupOf(this)) {
        if (other != this) other->SetActiveInGroup(FALSE);
    }
    // Done after all flags are set, since a button's size can depend on whether its strip bar is
    // active. The empty rectangle means the dock bar's whole client area.
    dockBar->RepositionBars(CRect());
}

// ---- Size and painting -------------------------------------------------------------------

int CKTAutoHideToolBar::RowThickness() const
{
    CKTAutoHideDockBar* dockBar = GetAutoHideDockBar();
    return dockBar != nullptr ? dockBar->ThickestStrip() : 0;
}

CSize CKTAutoHideToolBar::RecalcSize()
{
    CSize size(0, 0);
    for (CKTAutoHideButton* button : m_buttons) size = button->GetSize(m_bIgnoreRowThickness);
    if (GetSafeHwnd() != nullptr)
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The flag serves one calculation only. GetSize otherwise makes a button at least as thick as
    // the row, which is measured from the present windows: a row at 26 would stay at 26 even if a
    // new look needed just 22.
    m_bIgnoreRowThickness = FALSE;
    return size;
}

// Reports the window's present size and ignores both arguments; RecalcSize is what fits the window
// to the buttons.
CSize CKTAutoHideToolBar::CalcFixedLayout(BOOL, BOOL)
{
    CRect window;
    GetWindowRect(window);
    return window.Size();
}

// The top button is held back and drawn last, so that it covers its neighbours where they overlap.
void CKTAutoHideToolBar::DoPaint(CDC* dc)
{
    CKTControlBar::DoPaint(dc);
    CKTAutoHideButton* top = nullptr;
    for (CKTAutoHideButton* button : m_buttons) {
        if (button->IsTop()) {
            top = button;
            continue;
        }
        if (button->IsVisible()) button->OnDraw(dc);
    }
    if (top != nullptr && top->IsVisible()) top->OnDraw(dc);
}

void CKTAutoHideToolBar::OnPaint()
{
    CKTPaintDC dc(this);
    DoPaint(&dc);
}

// ---- Mouse ---------------------------------------------------------------------------------

void CKTAutoHideToolBar::KillShowTimer()
{
    // Leaves m_bShowPending alone, because OnTimer reads it after this call.
    if (m_nTimerId != 0 && GetSafeHwnd() != nullptr) KillTimer(m_nTimerId);
    m_nTimerId = 0;
}

// Null takes the highlight away. For the button that is already hot nothing is redrawn, which
// spares a repaint on every mouse move.
void CKTAutoHideToolBar::Highlight(CKTAutoHideButton* button)
{
    if (m_pHotButton != nullptr && m_pHotButton != button) m_pHotButton->HighlightButton(FALSE);
    if (button != nullptr && button != m_pHotButton) button->HighlightButton(TRUE);
    if (button == m_pHotButton) return;
    m_pHotButton = button;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTAutoHideToolBar::OnMouseMove(UINT, CPoint)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CKTAutoHideButton* button = ButtonFromPoint(cursor);
    // Windows reports a leave once per request, so OnMouseLeave clears the flag and the next move
    // asks again. A request that failed leaves the flag FALSE and is repeated as well.
    if (!m_bLeaveTracking) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = GetSafeHwnd();
        track.dwHoverTime = HOVER_DEFAULT;
        m_bLeaveTracking = ::TrackMouseEvent(&track);
    }
    // While a show is pending further moves are ignored, so they do not restart the delay: with
    // ShowDelay at 400 the timer runs from the first move, however much the cursor moves
    // meanwhile.
    if (button == nullptr || m_bShowPending) return;
    CKTDockingControlBar* pane = button->GetAutoHideWindow();
    if (pane != nullptr && pane->GetSafeHwnd() != nullptr && (pane->GetStyle() & WS_VISIBLE) == 0) {
        KillShowTimer();
        CKTDockManager* manager = KTDocking::FindDockManager(this);
        // Without a dock manager the pane shows on hovering. In click mode no timer is started and
        // the button is only highlighted.
        if (manager == nullptr || !manager->IsActivateAutoHideOnClick()) {
            m_bShowPending = TRUE;
            m_nTimerId = SetTimer(kShowTimer, ShowDelay, nullptr);
        }
    }
    Highlight(button);
}

void CKTAutoHideToolBar::OnTimer(UINT_PTR id)
{
    if (id != kShowTimer) {
        CKTControlBar::OnTimer(id);
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The button is looked up afresh: if the cursor has left, nothing is shown, and if it now
    // rests on another button, that one's pane is shown.
    CKTAutoHideButton* button = ButtonFromPoint(cursor);
    // A window timer keeps firing until it is killed, so it is stopped before the pane is shown.
    KillShowTimer();
    const BOOL pending = m_bShowPending;
    m_bShowPending = FALSE;
    if (button != nullptr && pending) {
        CKTDockingControlBar* pane = button->GetAutoHideWindow();
        // The pane may have become visible during the delay; it is then left alone.
        if (pane != nullptr && pane->GetSafeHwnd() != nullptr && (pane->GetStyle() & WS_VISIBLE) == 0)
            button->ShowAttachedWindow(TRUE);
    }
}

void CKTAutoHideToolBar::OnLButtonDown(UINT, CPoint point)
{
    CKTAutoHideButton* button = ButtonFromPoint(point);
    CKTDockingControlBar* pane = button != nullptr ? button->GetAutoHideWindow() : nullptr;
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr) return;
    CKTDockManager* manager = KTDocking::FindDockManager(this);
    // The handle is kept because showing or hiding may destroy the pane; the test before SetFocus
    // needs a value that outlives it.
    const HWND paneWindow = pane->GetSafeHwnd();
    // In click mode the press toggles: a hidden pane slides out, a visible one slides in. In hover
    // mode it only sets the focus.
    if (manager != nullptr && manager->IsActivateAutoHideOnClick())
        button->ShowAttachedWindow((pane->GetStyle() & WS_VISIBLE) == 0);
    // A strip bar is no bar to drag: the press only brings the pane forward.
    if (::IsWindow(paneWindow)) pane->SetFocus();
}

// A quick second click is a click too (the strip floats nowhere).
void CKTAutoHideToolBar::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CKTAutoHideToolBar::OnMouseLeave()
{
    // A pending timer is not stopped here; OnTimer finds no button under the cursor and shows
    // nothing.
    if (m_pHotButton != nullptr) m_pHotButton->HighlightButton(FALSE);
    m_pHotButton = nullptr;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_bLeaveTracking = FALSE;
}

void CKTAutoHideToolBar::OnDestroy()
{
    // The timer is killed while the window still exists. ForgetStrip does no layout and finds
    // nothing when RemoveAutoHideWindow has already taken the bar off the list.
    KillShowTimer();
    // Gone by itself (not through a restore): the strip forgets it.
    if (CKTAutoHideDockBar* dockBar = GetAutoHideDockBar()) dockBar->ForgetStrip(this);
    m_hAutoHideDockBar = nullptr;
    CKTControlBar::OnDestroy();
}

LRESULT CKTAutoHideToolBar::OnChangeVisualManager(WPARAM, LPARAM)
{
    // Only notes that the old look's thickness no longer counts; the next RecalcSize uses the flag
    // and clears it.
    m_bIgnoreRowThickness = TRUE;
    return 0;
}

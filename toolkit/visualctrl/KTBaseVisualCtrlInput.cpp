// How a visual control window routes input: the rules of its message
// filter, click-and-hold repetition, the non-client buttons, gestures and
// the floating-popup protocol.


#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/visualctrl/KTBaseVisualCtrl.h"

namespace {

// Widens whole pixels to the double-precision points that the overridable operations take.
CKTPoint CtrlPoint(POINT point)
{
    return CKTPoint(point.x, point.y);
}

// The GET_X/Y macros sign-extend each half. With the mouse captured, or on a monitor left of the
// primary one, coordinates go negative: a low word of 0xFFF6 gives -10, where LOWORD would give
// 65526.
CPoint CtrlPointOfLParam(LPARAM lParam)
{
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

// All four edges count as inside, unlike CRect::PtInRect: in a rectangle from 10 to 30, x = 30
// still hits.
bool InClickAndHoldRect(const CKTRect& rect, const CKTPoint& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

// RelayToTooltip uses this set twice, to hide the info tip and to choose what the tooltip control
// sees. Mouse moves are left out because they must not hide the info tip, and RouteWheel hides the
// tips itself.
bool MessageHidesInfoTip(UINT message)
{
    switch (message) {
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP: case WM_KEYDOWN: case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return true;
    default: return false;
    }
}

}  // namespace

// A point of a mouse message in this window's client pixels, also when the
// message is aimed at a child window (a hosted edit or grid).
CKTPoint CKTBaseVisualCtrl::ClientPointOf(const MSG& msg) const
{
    CPoint point = CtrlPointOfLParam(msg.lParam);
    // Maps client to client. A null msg.hwnd is left as it is, because MapWindowPoints would read
    // null as the screen.
    if (msg.hwnd != GetSafeHwnd() && msg.hwnd != nullptr) ::MapWindowPoints(msg.hwnd, GetSafeHwnd(), &point, 1);
    return CtrlPoint(point);
}

// ---- click and hold ----

BOOL CKTBaseVisualCtrl::IsOutsideWindow(CPoint screen)
{
    CRect window;
    GetWindowRect(&window);
    return !window.PtInRect(screen);
}

void CKTBaseVisualCtrl::StartClickAndHold()
{
    const CKTRect rect = GetClickAndHoldRect();
    // An object with an empty hold rectangle does not repeat, so no timer is started.
    if (rect.Width() == 0.0 || rect.Height() == 0.0) return;
    StopClickAndHold();
    m_nClickAndHoldTimer = GetClickAndHoldID();
    // Without a callback each tick is a WM_TIMER message in the queue, which PreTranslateMessage
    // hands to RouteClickAndHoldTimer.
    SetTimer(m_nClickAndHoldTimer, kClickAndHoldPeriod, nullptr);
}

void CKTBaseVisualCtrl::StopClickAndHold()
{
    // The timer that runs, even when its rectangle emptied (or its id
    // changed) while the button was held.
    if (m_nClickAndHoldTimer == 0) return;
    // Without a window there is no timer left to kill, and only the remembered id is reset.
    if (GetSafeHwnd() != nullptr) KillTimer(m_nClickAndHoldTimer);
    m_nClickAndHoldTimer = 0;
}

BOOL CKTBaseVisualCtrl::RouteClickAndHoldTimer(MSG* msg)
{
    // Other timers of this window, and those of child windows, pass on untouched.
    if (msg->hwnd != GetSafeHwnd() || msg->wParam != GetClickAndHoldID()) return FALSE;
    // WM_TIMER carries no position, so the cursor is read as the tick is handled.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // Leaving the rectangle only skips ticks. The timer runs on, so repetition resumes when the
    // cursor comes back with the button still held.
    if (!InClickAndHoldRect(GetClickAndHoldRect(), CtrlPoint(cursor))) return FALSE;
    OnClickAndHoldEvent(static_cast<UINT>(msg->wParam), CtrlPoint(cursor));
    return TRUE;
}

// ---- the message filter ----

void CKTBaseVisualCtrl::RelayToTooltip(MSG* msg)
{
    if (MessageHidesInfoTip(msg->message)) HideInfoTip();
    if ((MessageHidesInfoTip(msg->message) || msg->message == WM_MOUSEMOVE) && m_pToolTip != nullptr &&
        m_pToolTip->GetSafeHwnd() != nullptr)
        m_pToolTip->RelayEvent(msg);
}

BOOL CKTBaseVisualCtrl::RouteKeyDown(MSG* msg)
{
    // Escape is offered every time, Return only when the object asks for it. Other keys go
    // straight to the base class filter.
    const bool offered = msg->wParam == VK_ESCAPE || (msg->wParam == VK_RETURN && WantReturnKey());
    return offered && OnKeyboardDown(static_cast<UINT>(msg->wParam), LOWORD(msg->lParam), 0);
}

void CKTBaseVisualCtrl::RouteMouseMove(MSG* msg)
{
    const CKTPoint point = ClientPointOf(*msg);
    const CWeakWnd self(this);
    OnMouseMove(point);
    if (!self) return;
    // One leave request lasts until the mouse leaves, so it is not repeated on each move. A zero
    // result keeps the flag clear, and the next move asks again.
    if (!m_bMouseTracked)
        m_bMouseTracked = CKTGlobalUtils::TrackMouseEventForWindow(GetSafeHwnd(), TME_LEAVE, HOVER_DEFAULT, TRUE);
    UpdateTips(point);
}

void CKTBaseVisualCtrl::CloseForeignPopupMenu()
{
    CKTPopupMenu* menu = CKTPopupMenu::GetActiveMenu();
    if (menu == nullptr || menu->GetSafeHwnd() == nullptr) return;
    // A menu that is an ancestor of this control hosts it, and closing it would take the control
    // down too.
    for (HWND parent = ::GetParent(GetSafeHwnd()); parent != nullptr; parent = ::GetParent(parent))
        if (parent == menu->GetSafeHwnd()) return;
    menu->SendMessage(WM_CLOSE);
}

// Each step may close the window: the focus and capture changes tell other
// windows, the object's press may close a popup control (which deletes
// itself). A press whose window is gone is taken, so nothing reads the
// control after it.
BOOL CKTBaseVisualCtrl::RouteButtonDown(MSG* msg, int button)
{
    if (msg->hwnd != GetSafeHwnd()) return FALSE;
    const CWeakWnd self(this);
    // A popup takes a press without taking the focus from the window that has it.
    if (!m_bIsPopup) SetFocus();
    if (!self) return TRUE;
    const BOOL taken = OnMouseDown(button, CtrlPoint(CtrlPointOfLParam(msg->lParam)));
    if (!self) return TRUE;
    // A refused press goes on to the base class with no capture and no repetition begun.
    if (!taken) return FALSE;
    CloseForeignPopupMenu();
    if (!self) return TRUE;
    SetCapture();
    if (!self) return TRUE;
    // RouteButtonUp and RouteCancelMode release the capture only when this flag is set.
    m_bIsCaptured = TRUE;
    StartClickAndHold();
    return TRUE;
}

BOOL CKTBaseVisualCtrl::RouteButtonUp(MSG* msg, int button)
{
    if (msg->hwnd != GetSafeHwnd()) return FALSE;
    const CWeakWnd self(this);
    // The object hears of the release while the capture is still held, and also when no press was
    // captured.
    OnMouseUp(button, CtrlPoint(CtrlPointOfLParam(msg->lParam)));
    if (!self) return TRUE;
    if (m_bIsCaptured) {
        ::ReleaseCapture();
        if (!self) return TRUE;
        m_bIsCaptured = FALSE;
    }
    StopClickAndHold();
    // Right and middle releases go on to the base class; default handling of a right release is
    // what raises WM_CONTEXTMENU.
    return button == 0;
}

BOOL CKTBaseVisualCtrl::RouteWheel(MSG* msg)
{
    if (CKTPopupMenu::GetActiveMenu() != nullptr || msg->hwnd != GetSafeHwnd()) return FALSE;
    // Unlike button messages, the wheel message carries screen coordinates.
    CPoint point = CtrlPointOfLParam(msg->lParam);
    ScreenToClient(&point);
    const CWeakWnd self(this);
    // The cast to short keeps the direction: a high word of 0xFF88 is -120, not 65416.
    const BOOL taken = OnMouseWheel(CtrlPoint(point), static_cast<short>(HIWORD(msg->wParam)));
    if (!self) return TRUE;
    if (!taken) return FALSE;
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->SendMessage(TTM_POP);
    HideInfoTip();
    return TRUE;
}

void CKTBaseVisualCtrl::RouteCancelMode()
{
    const CWeakWnd self(this);
    if (m_bIsCaptured) {
        ::ReleaseCapture();
        if (!self) return;
        m_bIsCaptured = FALSE;
        // The object is told of the cancel only if a captured press was under way; the timer and
        // info tip are cleared in either case.
        OnCancelMode();
        if (!self) return;
    }
    StopClickAndHold();
    HideInfoTip();
}

// A handler may close the window (a popup control deletes itself with it):
// then the message is taken here and the base class never sees the object.
BOOL CKTBaseVisualCtrl::PreTranslateMessage(MSG* msg)
{
    const CWeakWnd self(this);
    RelayToTooltip(msg);
    if (!self) return TRUE;
    switch (msg->message) {
    case WM_CANCELMODE: RouteCancelMode(); break;
    // The point stays in screen coordinates, which is what OnNcMouseMove takes.
    case WM_NCMOUSEMOVE: OnNcMouseMove(CtrlPoint(CtrlPointOfLParam(msg->lParam))); break;
    case WM_KEYDOWN:
        if (RouteKeyDown(msg)) return TRUE;
        break;
    case WM_TIMER:
        if (RouteClickAndHoldTimer(msg)) return TRUE;
        break;
    case WM_MOUSEMOVE: RouteMouseMove(msg); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        // Buttons are numbered 0 left, 1 right, 2 middle throughout the control.
        const int button = msg->message == WM_LBUTTONDOWN ? 0 : msg->message == WM_RBUTTONDOWN ? 1 : 2;
        if (RouteButtonDown(msg, button)) return TRUE;
        break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const int button = msg->message == WM_LBUTTONUP ? 0 : msg->message == WM_RBUTTONUP ? 1 : 2;
        if (RouteButtonUp(msg, button)) return TRUE;
        break;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (msg->hwnd == GetSafeHwnd()) {
            const int button = msg->message == WM_LBUTTONDBLCLK ? 0 : msg->message == WM_RBUTTONDBLCLK ? 1 : 2;
            // The result is not used: a double click goes on to the base class even when the
            // object takes it.
            OnMouseDblClick(button, CtrlPoint(CtrlPointOfLParam(msg->lParam)));
        }
        break;
    case WM_MOUSEWHEEL:
        if (RouteWheel(msg)) return TRUE;
        break;
    default: break;
    }
    // Covers the cases that end in break, whose handlers may have destroyed the control.
    if (!self) return TRUE;
    return CStatic::PreTranslateMessage(msg);
}

// ---- the non-client buttons ----

void CKTBaseVisualCtrl::OnNcButton(UINT message, LPARAM lParam)
{
    CPoint point = CtrlPointOfLParam(lParam);
    CRect window;
    GetWindowRect(&window);
    // From screen to window coordinates, the ones DrawNonClientInto draws the frame in: with the
    // window's left at 200, a press at 205 becomes 5.
    point.Offset(-window.left, -window.top);
    const CWeakWnd self(this);
    if (message == WM_NCLBUTTONDOWN) {
        // The order matters: the handler runs first, then the check that the window outlived it.
        if (!OnNcMouseDown(0, CtrlPoint(point)) || !self) return;
        SetCapture();
        if (!self) return;
        m_bIsCaptured = TRUE;
        StartClickAndHold();
        return;
    }
    // Any message other than WM_NCLBUTTONDOWN is handled as a left release.
    OnNcMouseUp(0, CtrlPoint(point));
    if (!self) return;
    if (m_bIsCaptured) {
        ::ReleaseCapture();
        if (!self) return;
        m_bIsCaptured = FALSE;
    }
    StopClickAndHold();
}

// ---- gestures ----

BOOL CKTBaseVisualCtrl::OnGestureZoom(POINT centre, double factor)
{
    return OnGestureEventZoom(CtrlPoint(centre), factor);
}

BOOL CKTBaseVisualCtrl::OnGesturePan(POINT from, POINT to, SIZE& overPan)
{
    CKTSize over(overPan.cx, overPan.cy);
    const BOOL taken = OnGestureEventPan(CtrlPoint(from), CtrlPoint(to), over);
    // The over-pan goes in and comes back even when the pan is not taken. Fractions are cut toward
    // zero, so 2.7 becomes 2 and -2.7 becomes -2.
    overPan.cx = static_cast<LONG>(over.cx);
    overPan.cy = static_cast<LONG>(over.cy);
    return taken;
}

BOOL CKTBaseVisualCtrl::OnGestureRotate(POINT centre, double angle)
{
    return OnGestureEventRotate(CtrlPoint(centre), angle);
}

BOOL CKTBaseVisualCtrl::OnGestureTwoFingerTap(POINT point)
{
    return OnGestureEventTwoFingerTap(CtrlPoint(point));
}

BOOL CKTBaseVisualCtrl::OnGesturePressAndTap(POINT point, LONG delta)
{
    return OnGestureEventPressAndTap(CtrlPoint(point), delta);
}

// ---- the floating-popup protocol ----

void CKTBaseVisualCtrl::SyncActivation()
{
    if ((GetStyle() & MFS_SYNCACTIVE) == 0) return;
    // GA_ROOTOWNER follows owners as well as parents, so a floating popup arrives at the main
    // window that owns it.
    const HWND top = ::GetAncestor(GetSafeHwnd(), GA_ROOTOWNER);
    const HWND foreground = ::GetForegroundWindow();
    bool active = top != nullptr && top == foreground;
    // A popup the top window owns stands for it while it is active.
    if (!active && top != nullptr && foreground != nullptr && ::GetWindow(foreground, GW_OWNER) == top)
        active = ::SendMessage(foreground, WM_FLOATSTATUS, FS_SYNCACTIVE, 0) != 0;
    SendMessage(WM_FLOATSTATUS, active ? FS_ACTIVATE : FS_DEACTIVATE);
}

LRESULT CKTBaseVisualCtrl::OnFloatStatus(WPARAM wParam)
{
    const UINT base = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    // Show wins when both bits are set, as enable does below.
    if ((wParam & (FS_SHOW | FS_HIDE)) != 0)
        SetWindowPos(nullptr, 0, 0, 0, 0, base | ((wParam & FS_SHOW) != 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if ((wParam & (FS_ENABLE | FS_DISABLE)) != 0) EnableWindow((wParam & FS_ENABLE) != 0);
    const bool syncs = (GetStyle() & MFS_SYNCACTIVE) != 0;
    if ((wParam & (FS_ACTIVATE | FS_DEACTIVATE)) != 0 && syncs) {
        // The style is off while WM_NCACTIVATE is sent, so a SyncActivation call made during it
        // returns at once instead of sending another status.
        ModifyStyle(MFS_SYNCACTIVE, 0);
        SendMessage(WM_NCACTIVATE, (wParam & FS_ACTIVATE) != 0);
        ModifyStyle(0, MFS_SYNCACTIVE);
    }
    // Only the FS_SYNCACTIVE question gets a non-zero answer, and only from a window with the
    // style; SyncActivation asks it of the foreground popup.
    return syncs && (wParam & FS_SYNCACTIVE) != 0;
}

// An application bar's saved state, frame, caption, hit test, dragging and
// window messages.
#include <algorithm>

#include "platform/afxwin/AfxMsg.h"
#include "platform/user/Input.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/docking/KTAppBarWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Drag placement keeps the z-order and the activation, so moving the bar neither raises it nor
// takes the focus.
constexpr UINT kAppBarFrameMoveFlags = SWP_NOZORDER | SWP_NOACTIVATE;
constexpr char kAppBarSideValue[] = "Side";

// SaveState and LoadState both build their key here, so the two cannot drift apart. Nothing is put
// between the path and the name, and index 2 gives a key ending in "DAVIAppBar-2".
CString AppBarStateKey(LPCSTR profile, int index)
{
    CString key;
    key.Format("%sDAVIAppBar-%d", static_cast<LPCSTR>(MakeRegistryPath("DAVIAppBars", profile)), index);
    return key;
}

CRect AppBarVirtualScreen()
{
    // The box around the whole desktop; its origin is negative when a monitor lies left of or
    // above the primary one.
    return CRect(CPoint(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)),
                 CSize(GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)));
}

// A floating rectangle read back: normalised, no larger than the virtual
// screen and moved inside it; FALSE for an empty one.
BOOL KeepAppBarOnVirtualScreen(CRect& rect)
{
    rect.NormalizeRect();
    if (rect.IsRectEmpty()) return FALSE;
    const CRect screen = AppBarVirtualScreen();
    // The size is cut first so that the upper bound of each clamp below cannot fall under its
    // lower bound. On a screen from 0 to 1920, a 300-pixel-wide bar saved at left 1800 comes back
    // at 1620.
    const int width = std::min(rect.Width(), screen.Width());
    const int height = std::min(rect.Height(), screen.Height());
    const int left = std::clamp<int>(rect.left, screen.left, screen.right - width);
    const int top = std::clamp<int>(rect.top, screen.top, screen.bottom - height);
    rect.SetRect(left, top, left + width, top + height);
    return TRUE;
}

// Guards the arrays of four indexed by side; kSideFloat is -2 and fails the test.
bool IsAppBarEdgeSide(int side)
{
    return side >= CKTAppBarWnd::kSideLeft && side <= CKTAppBarWnd::kSideBottom;
}

}  // namespace

// ---------------------------------------------------------------- state

BOOL CKTAppBarWnd::SaveState(LPCSTR profile, int index)
{
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    if (!registry.CreateKey(AppBarStateKey(profile, index))) return FALSE;
    // The chain stops at the first value that fails to write, so a FALSE result can leave a partly
    // updated key behind.
    BOOL written = registry.Write("IsAutoHide", static_cast<int>(m_autoHide)) &&
                   registry.Write("IsAlwaysOnTop", static_cast<int>(m_alwaysOnTop)) &&
                   registry.Write(kAppBarSideValue, m_side) && registry.Write("RectFloat", m_floatRect);
    for (int side = 0; side < 4 && written; ++side) {
        CString name;
        // The side code is part of the value name, DimsDock0 to DimsDock3, so renumbering the side
        // constants would mix up saved thicknesses.
        name.Format("DimsDock%d", side);
        written = registry.Write(name, m_thickness[side]);
    }
    return written;
}

// Each value is optional: one that is missing or out of range leaves its member as it was. FALSE
// means that the key could not be opened, and then nothing has changed.
BOOL CKTAppBarWnd::LoadState(LPCSTR profile, int index)
{
    {
        // The inner block ends the holder's life before the bar is docked or floated below.
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        if (!registry.Open(AppBarStateKey(profile, index))) return FALSE;
        int value = 0;
        // A saved flag counts only while the permission for it is still granted, so set the
        // permissions before loading.
        if (registry.Read("IsAutoHide", value)) m_autoHide = value != 0 && (m_permissions & kAllowAutoHide) != 0;
        if (registry.Read("IsAlwaysOnTop", value)) {
            m_alwaysOnTop = value != 0 && (m_permissions & kAllowAlwaysOnTop) != 0;
        }
        if (registry.Read(kAppBarSideValue, value) && (IsAppBarEdgeSide(value) || value == kSideFloat)) m_side = value;
        CRect rect;
        if (registry.Read("RectFloat", rect) && KeepAppBarOnVirtualScreen(rect)) m_floatRect = rect;
        // A thickness between the caption's height and half the screen on its axis.
        CRect screen;
        GetScreenRect(screen);
        for (int side = 0; side < 4; ++side) {
            CString name;
            name.Format("DimsDock%d", side);
            if (!registry.Read(name, value)) continue;
            const int half = (side == kSideLeft || side == kSideRight ? screen.Width() : screen.Height()) / 2;
            // The lower bound is itself held to half the screen, because clamp needs its bounds in
            // order. With a 1920-pixel-wide screen and a 20-pixel caption, a stored left thickness
            // of 2000 becomes 960 and one of 5 becomes 20.
            m_thickness[side] = std::clamp(value, std::min(m_captionHeight, half), half);
        }
    }
    // Before the window exists the values just stay in the members, and nothing is placed.
    if (GetSafeHwnd() != nullptr) {
        if (m_side == kSideFloat) Float();
        else Dock(m_side);
        if (m_alwaysOnTop) SetAlwaysOnTop(TRUE);
    }
    return TRUE;
}

// ---------------------------------------------------------------- frame and caption

void CKTAppBarWnd::GetFrameMargins(CRect& margins) const
{
    margins.SetRectEmpty();
    const int dpi = globalData.GetWindowDpi(GetSafeHwnd());
    const int cx = globalData.GetSystemMetricsForDpi(SM_CXFRAME, dpi);
    const int cy = globalData.GetSystemMetricsForDpi(SM_CYFRAME, dpi);
    // Docked, the bar has a border only on the edge facing the screen's middle, which is the one
    // it can be sized by. IsFloating decides before m_side does, since m_side starts as kSideTop
    // while the bar is still unregistered.
    switch (IsFloating() ? kSideFloat : m_side) {
    case kSideLeft: margins.right = cx; break;
    case kSideTop: margins.bottom = cy; break;
    case kSideRight: margins.left = cx; break;
    case kSideBottom: margins.top = cy; break;
    default: margins.SetRect(cx, cy, cx, cy); break;
    }
}

// The result is relative to the window's top-left corner, ready for a window DC; HitTest has to
// shift it to the screen. A floating window 300 wide with 8-pixel margins and a 20-pixel caption
// gives (8, 8, 292, 28).
void CKTAppBarWnd::GetCaptionRect(CRect& rect) const
{
    CRect window;
    GetWindowRect(&window);
    CRect margins;
    GetFrameMargins(margins);
    rect.SetRect(margins.left, margins.top, window.Width() - margins.right, margins.top + m_captionHeight);
}

CString CKTAppBarWnd::GetCaptionText() const
{
    CString text;
    // The source is a bare handle that may outlive its window, so it is checked on each call
    // before its text is read.
    if (m_captionSource != nullptr && ::IsWindow(m_captionSource)) {
        CWnd::FromHandle(m_captionSource)->GetWindowText(text);
        return text;
    }
    return "SideBar";
}

void CKTAppBarWnd::DrawFrame(CDC* dc)
{
    CRect window;
    GetWindowRect(&window);
    // A window DC has its origin at the window's corner, so the screen rectangle is moved to (0,
    // 0).
    window.OffsetRect(-window.left, -window.top);
    CRect margins;
    GetFrameMargins(margins);
    CKTVisualManager::Current()->FillAppBarBorder(dc, this, window, margins);
}

void CKTAppBarWnd::DrawCaption(CDC* dc)
{
    CRect caption;
    GetCaptionRect(caption);
    CKTVisualManager::Current()->DrawAppBarCaption(dc, this, caption, GetCaptionText());
}

// Tests run from the inside out: client, caption, corners, then edges. A point on the caption near
// a corner therefore still counts as caption. With detectCaption off the caption is reported as
// client area.
UINT CKTAppBarWnd::HitTest(CPoint screen, BOOL detectCaption) const
{
    CRect window;
    GetWindowRect(&window);
    if (!window.PtInRect(screen)) return HTNOWHERE;
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    if (client.PtInRect(screen)) return HTCLIENT;
    CRect caption;
    GetCaptionRect(caption);
    caption.OffsetRect(window.TopLeft());
    if (caption.PtInRect(screen)) return detectCaption ? HTCAPTION : HTCLIENT;
    CRect margins;
    GetFrameMargins(margins);
    if (IsFloating()) {
        // Corners reach half a cursor along each edge, 16 pixels for a 32-pixel cursor, which
        // makes them easier to catch than the thin frame. They come before the edges, which would
        // otherwise claim the same points.
        const CSize corner(GetSystemMetrics(SM_CXCURSOR) / 2, GetSystemMetrics(SM_CYCURSOR) / 2);
        const bool left = screen.x < window.left + corner.cx, right = screen.x >= window.right - corner.cx;
        const bool top = screen.y < window.top + corner.cy, bottom = screen.y >= window.bottom - corner.cy;
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
    }
    // On a docked bar three margins are zero, and a point already known to be inside the window
    // cannot pass those tests, so only the inner edge can answer.
    if (screen.x < window.left + margins.left) return HTLEFT;
    if (screen.x >= window.right - margins.right) return HTRIGHT;
    if (screen.y < window.top + margins.top) return HTTOP;
    if (screen.y >= window.bottom - margins.bottom) return HTBOTTOM;
    return HTCLIENT;
}

LRESULT CKTAppBarWnd::OnNcCalcSize(WPARAM, LPARAM lParam)
{
    // The cast holds for both forms of the message: NCCALCSIZE_PARAMS begins with the same
    // rectangle that the simple form passes.
    auto* rect = reinterpret_cast<RECT*>(lParam);
    if (rect == nullptr) return 0;
    CRect margins;
    GetFrameMargins(margins);
    rect->left += margins.left;
    rect->top += margins.top + m_captionHeight;
    rect->right -= margins.right;
    rect->bottom -= margins.bottom;
    // A bar hidden to its 2-pixel strip is thinner than its caption and margins together. The
    // client area then collapses to nothing instead of turning inside out.
    if (rect->bottom < rect->top) rect->bottom = rect->top;
    if (rect->right < rect->left) rect->right = rect->left;
    return 0;
}

LRESULT CKTAppBarWnd::OnNcHitTest(LPARAM lParam)
{
    // The signed macros matter on monitors left of or above the primary one, where coordinates are
    // negative.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // With the button down the caption is client: the press starts the bar's own drag.
    const UINT hit = HitTest(point, GetKeyState(VK_LBUTTON) >= 0);
    if (IsFloating()) return hit;
    // A docked bar sizes only on the edge facing the screen's middle.
    static constexpr UINT kInner[4] = {HTRIGHT, HTBOTTOM, HTLEFT, HTTOP};
    if (hit == HTNOWHERE) return HTNOWHERE;
    // The caption of a docked bar also ends up as HTCLIENT here, so a press on it arrives as
    // WM_LBUTTONDOWN, which starts the drag as well.
    return IsAppBarEdgeSide(m_side) && hit == kInner[m_side] ? hit : HTCLIENT;
}

void CKTAppBarWnd::OnNcPaint()
{
    CWindowDC dc(this);
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    client.OffsetRect(-window.left, -window.top);
    // Keeps the frame and caption painting off the client area.
    dc.ExcludeClipRect(client);
    DrawFrame(&dc);
    DrawCaption(&dc);
}

// ---------------------------------------------------------------- dragging

int CKTAppBarWnd::NearestSide(CPoint cursor, const CRect& screen) const
{
    const int toLeft = cursor.x - screen.left, toRight = screen.right - cursor.x;
    const int toTop = cursor.y - screen.top, toBottom = screen.bottom - cursor.y;
    // Compares the distances as shares of the screen's width and height, cross-multiplied to avoid
    // division. On 1920 by 1080, a cursor 100 from the left and 80 from the top gives 108000
    // against 153600, so left wins although the top is fewer pixels away.
    const long long across = static_cast<long long>(screen.Height()) * std::min(toLeft, toRight);
    const long long along = static_cast<long long>(screen.Width()) * std::min(toTop, toBottom);
    if (across < along && (m_permissions & kAllowDockHorizontal) != 0) return toLeft <= toRight ? kSideLeft : kSideRight;
    if ((m_permissions & kAllowDockVertical) != 0) return toTop <= toBottom ? kSideTop : kSideBottom;
    return kSideFloat;
}

// Runs on each mouse move of a drag. It picks a side or floating from the cursor, moves the window
// there at once and leaves in m_side and m_moved what EndDrag needs to finish the placement.
void CKTAppBarWnd::DragTo(CPoint cursor)
{
    CRect work;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (HMONITOR monitor = MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST); monitor != nullptr &&
                                                                            GetMonitorInfo(monitor, &info)) {
        work = info.rcWork;
    } else {
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    }
    const int dpi = globalData.GetWindowDpi(GetSafeHwnd());
    // Docking starts in a band one scroll bar wide inside the work area, and beyond it. With
    // 17-pixel scroll bars and a work area starting at 0, a cursor at x = 10 docks while one in
    // the middle floats. Holding Ctrl keeps the bar floating anywhere.
    CRect inner = work;
    inner.DeflateRect(globalData.GetSystemMetricsForDpi(SM_CXVSCROLL, dpi),
                      globalData.GetSystemMetricsForDpi(SM_CYHSCROLL, dpi));
    CRect screen;
    GetScreenRect(screen);
    const bool control = GetAsyncKeyState(VK_CONTROL) < 0;
    int side = kSideFloat;
    if (!control && !inner.PtInRect(cursor) && (m_permissions & (kAllowDockHorizontal | kAllowDockVertical)) != 0) {
        side = NearestSide(cursor, screen);
    }
    if (side == kSideFloat) {
        // A bar that may not float stays at its last place until the cursor reaches an edge again.
        if ((m_permissions & kAllowFloat) == 0) return;
        // The floating rectangle follows the cursor, which stays where it took hold of it.
        if (!m_floatRect.PtInRect(m_dragStart)) {
            // Happens when the drag began on a docked bar, whose floating rectangle lies
            // elsewhere. It is brought under the grip point: a start at (500, 100) with a 20-pixel
            // caption puts its corner at (480, 80).
            m_floatRect.MoveToXY(m_dragStart.x - m_captionHeight, m_dragStart.y - m_captionHeight);
        }
        m_floatRect.OffsetRect(cursor - m_dragStart);
        m_dragStart = cursor;
        m_dragRect = m_floatRect;
        m_moved = FALSE;
        if (m_registered) {
            Float();
        } else {
            m_side = kSideFloat;
            SetWindowPos(nullptr, m_floatRect.left, m_floatRect.top, m_floatRect.Width(), m_floatRect.Height(),
                         kAppBarFrameMoveFlags);
        }
        return;
    }
    // The edge can be asked for only by a registered bar; if registration fails the window stays
    // where it is.
    if (!Register()) return;
    m_dragStart = cursor;
    CRect strip = SideStrip(side);
    QueryPos(side, strip);
    m_side = side;
    m_dragRect = strip;
    m_moved = TRUE;
    // This only previews the docked place; PlaceOnSide completes it when the button is released.
    // SWP_FRAMECHANGED is needed because the margins depend on the side.
    SetWindowPos(nullptr, strip.left, strip.top, strip.Width(), strip.Height(), kAppBarFrameMoveFlags | SWP_FRAMECHANGED);
}

void CKTAppBarWnd::StartDrag()
{
    m_dragging = TRUE;
    SetCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
    // A pending hide must not slide the bar away while it is being dragged.
    KillTimer(kHideTimer);
    m_dragStartSide = m_side;
    // A press without a docking move leaves the bar where it is.
    m_moved = !IsFloating();
    GetCursorPos(&m_dragStart);
}

void CKTAppBarWnd::EndDrag(BOOL cancel)
{
    if (!m_dragging) return;
    // Cleared before the final placement, because WM_MOVE and WM_SIZE skip RecalcDockedRect while
    // a drag is on. It also makes a second call return at once.
    m_dragging = FALSE;
    if (GetCapture() == this) ReleaseCapture();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    if (cancel) {
        // A cancelled drag takes back the starting side, and that side alone decides between
        // floating and docking below.
        m_side = m_dragStartSide;
        m_moved = m_side != kSideFloat;
    }
    if (!m_moved) {
        Float();
        return;
    }
    PlaceOnSide(m_side);
}

// ---------------------------------------------------------------- messages

LRESULT CKTAppBarWnd::OnAppBarCallback(WPARAM notification, LPARAM lParam)
{
    switch (notification) {
    case ABN_STATECHANGE: {
        // The notification does not carry the new state, so the shell is asked for it.
        const UINT_PTR state = Shell(ABM_GETSTATE);
        OnAppBarStateChange((state & ABS_AUTOHIDE) != 0, (state & ABS_ALWAYSONTOP) != 0);
        break;
    }
    case ABN_POSCHANGED: OnAppBarPosChanged(); break;
    case ABN_FULLSCREENAPP: OnAppBarFullScreenApp(lParam != 0); break;
    case ABN_WINDOWARRANGE: OnAppBarWindowArrange(lParam != 0); break;
    default: break;
    }
    return 0;
}

LRESULT CKTAppBarWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == VIVI_APPBAR_CALLBACK) return OnAppBarCallback(wParam, lParam);
    if (message == VIVI_CHANGEVISUALMANAGER) {
        UpdateCaptionHeight();
        // The caption height may have changed, so the client area has to be recalculated before
        // the repaint.
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        SendMessageToDescendants(message, wParam, lParam, TRUE, FALSE);
        RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return 0;
    }
    switch (message) {
    case WM_NCCALCSIZE: return OnNcCalcSize(wParam, lParam);
    case WM_NCHITTEST: return OnNcHitTest(lParam);
    case WM_NCPAINT: OnNcPaint(); return 0;
    case WM_NCLBUTTONDOWN:
        // Presses on the sizing edges go on to the default handling, which runs the system's own
        // sizing loop.
        if (wParam != HTCAPTION) break;
        StartDrag();  // the caption moves the bar by its own drag, not the system's
        return 0;
    case WM_LBUTTONDOWN: StartDrag(); return 0;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        if (m_dragging) {
            CPoint cursor;
            GetCursorPos(&cursor);
            DragTo(cursor);
            return 0;
        }
        OnMouseOver();
        break;
    case WM_LBUTTONUP: EndDrag(FALSE); return 0;
    case WM_CANCELMODE:
        if (m_dragging) EndDrag(TRUE);
        // StartDrag stopped the hide timer, so an auto-hide bar has to be given a new one here.
        if (m_autoHideRegistered) SetTimer(kHideTimer, kHideDelay, nullptr);
        break;
    case WM_TIMER: OnTimerTick(wParam); return 0;
    case WM_ENTERSIZEMOVE: m_inSizeMove = TRUE; break;
    case WM_EXITSIZEMOVE: {
        m_inSizeMove = FALSE;
        if (IsFloating()) GetWindowRect(&m_floatRect);
        else RecalcDockedRect();
        break;
    }
    case WM_MOVE:
    case WM_SIZE:
        // Rectangles passed through during a drag, a sizing loop or a slide are temporary and must
        // not be recorded as the docked place.
        if (!m_dragging && !m_inSizeMove && !m_sliding) RecalcDockedRect();
        break;
    case WM_WINDOWPOSCHANGED:
        // The shell expects a registered bar to report position changes and, below, activation, so
        // that it can keep the order of auto-hide bars right.
        if (m_registered) Shell(ABM_WINDOWPOSCHANGED);
        break;
    case WM_ACTIVATE:
        if (m_registered) Shell(ABM_ACTIVATE);
        if (LOWORD(wParam) == WA_INACTIVE && m_autoHideRegistered) SetTimer(kHideTimer, kHideDelay, nullptr);
        break;
    case WM_IDLEUPDATECMDUI:
        SendMessageToDescendants(message, wParam, lParam, TRUE, TRUE);
        break;
    case WM_SETTINGCHANGE:
        // The work area or the screen may have changed, so the docked place is worked out again.
        if (m_registered && IsAppBarEdgeSide(m_side)) PlaceOnSide(m_side);
        break;
    case WM_THEMECHANGED:
        CKTVisualManager::Current()->UpdateColors();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        break;
    case WM_DESTROY:
        KillTimer(kHideTimer);
        KillTimer(kSlideTimer);
        // The registrations are undone while the window handle is still valid, auto-hide first,
        // without moving the window.
        if (m_autoHideRegistered) SetAutoHideBar(FALSE, FALSE, TRUE);
        Unregister();
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

/*
 * Puts drawn scroll bars in place of the system's in a window's non-client area while the window
 * keeps its real scroll styles and values. HandleScrollBarMessage is the way in: it either answers
 * a message and sets handled, or leaves it to the window's own procedure. Sizing and frame
 * painting run the default procedure with the scroll styles taken off for the moment, then reserve
 * or paint the bars' room. Copies of the styles, refreshed as messages arrive, decide which bars
 * exist, and mouse and timer input goes to the two bar engines in window coordinates. The
 * functions at the end adapt list and tree controls.
 */
#include "toolkit/controls/KTInternalScrollBarWrapper.h"

#include <algorithm>

#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr DWORD kWrapperScrollStyles = WS_VSCROLL | WS_HSCROLL;
constexpr DWORD kWrapperExStyles = WS_EX_LEFTSCROLLBAR | WS_EX_LAYOUTRTL;
// From a client button message to its non-client twin.
constexpr UINT kWrapperNonClientOffset = WM_LBUTTONDOWN - WM_NCLBUTTONDOWN;
constexpr DWORD kWrapperListNoScroll = 0x2000;  // tree and list views
constexpr DWORD kWrapperEditNoScroll = 0xC0;    // ES_AUTOVSCROLL | ES_AUTOHSCROLL

// The size and mask fields are left out on purpose: the cache starts zeroed, so comparing them
// would report a change for a bar whose values are all zero.
bool SameScrollValues(const SCROLLINFO& a, const SCROLLINFO& b)
{
    return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos &&
           a.nTrackPos == b.nTrackPos;
}

bool IsClientButtonDown(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return true;
    default: return false;
    }
}

}  // namespace

// Just stores the pointer, as the window need not exist yet; ReadStyles fetches the handle and
// styles once it does.
CKTInternalScrollBarWrapper::CKTInternalScrollBarWrapper(CWnd* window) : m_pWnd(window)
{
    m_horzBar.m_bHorizontal = 1;
}

BOOL CKTInternalScrollBarWrapper::MayChangeScrollInfo(UINT message, WPARAM, LPARAM) const
{
    // TRUE costs a comparison, not a repaint: OnScrollInfoMayChange redraws when the values
    // differ. Painting is included because a window can set new scroll values without any message
    // that would show it.
    return message == WM_PAINT || message == WM_MOUSEWHEEL;
}

BOOL CKTInternalScrollBarWrapper::IsDrawingScrollBars() const
{
    return globalData.nThemedScrollBarMask != 0 && IsThemedScrollBarsEnabled() &&
           CKTVisualManager::Current()->IsOwnerDrawnScrollBar();
}

DWORD CKTInternalScrollBarWrapper::NoScrollBits() const
{
    char name[64] = {};
    ::GetClassName(m_pWnd->GetSafeHwnd(), name, sizeof name);
    // The match is by registered class name, ignoring case, so a control registered under another
    // name gets no extra bits.
    if (lstrcmpi(name, "SysTreeView32") == 0 || lstrcmpi(name, "SysListView32") == 0) return kWrapperListNoScroll;
    if (lstrcmpi(name, "Edit") == 0) return kWrapperEditNoScroll;
    return 0;
}

void CKTInternalScrollBarWrapper::ReadStyles()
{
    HWND window = m_pWnd->GetSafeHwnd();
    m_vertBar.m_hWndBar = m_horzBar.m_hWndBar = window;
    // Without a window the engines' handles become null and the style copies stay as they were.
    if (window == nullptr) return;
    m_nScrollStyles = static_cast<int>(::GetWindowLong(window, GWL_STYLE) & kWrapperScrollStyles);
    m_nExStyles = static_cast<int>(::GetWindowLong(window, GWL_EXSTYLE) & kWrapperExStyles);
}

int CKTInternalScrollBarWrapper::VertWidth() const
{
    // Layout and hit testing both take the width from here, so the reserved room and the answers
    // for it agree.
    return globalUtils.GetSystemMetricsForWindow(m_pWnd->GetSafeHwnd(), SM_CXVSCROLL);
}

int CKTInternalScrollBarWrapper::HorzHeight() const
{
    return globalUtils.GetSystemMetricsForWindow(m_pWnd->GetSafeHwnd(), SM_CYHSCROLL);
}

CPoint CKTInternalScrollBarWrapper::WindowPoint(CPoint screen) const
{
    CRect window;
    m_pWnd->GetWindowRect(&window);
    // A mirrored window counts from its right edge. For a window from 100 to 300, screen x 290
    // gives 10 when mirrored and 190 otherwise.
    const int x = (m_nExStyles & WS_EX_LAYOUTRTL) != 0 ? window.right - screen.x : screen.x - window.left;
    return CPoint(x, screen.y - window.top);
}

// With the scroll styles gone, the system neither reserves room for its own bars nor paints them.
// The flag is raised before the first style change and dropped after the second, so the style
// messages both changes send, and non-client messages nested in the default processing, are
// recognised as internal.
LRESULT CKTInternalScrollBarWrapper::DefaultWithoutScrollStyles(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = m_pWnd->GetSafeHwnd();
    const LONG style = ::GetWindowLong(window, GWL_STYLE);
    m_bInNcProcessing = TRUE;
    ::SetWindowLong(window, GWL_STYLE, static_cast<LONG>((style & ~kWrapperScrollStyles) | NoScrollBits()));
    const LRESULT result = DefaultWindowProc(message, wParam, lParam);
    // The default processing may destroy the window, so it is checked before the style goes back.
    if (::IsWindow(window)) ::SetWindowLong(window, GWL_STYLE, style);
    m_bInNcProcessing = FALSE;
    return result;
}

// ---------------------------------------------------------------- messages

LRESULT CKTInternalScrollBarWrapper::HandleScrollBarMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                                            BOOL& handled)
{
    handled = FALSE;
    if (globalData.nThemedScrollBarMask == 0 || !IsThemedScrollBarsEnabled()) return 0;
    // Handled ahead of the look test below, since a change to a look that draws no bars must also
    // be noticed. handled stays FALSE, so the window receives the message too.
    if (message == VIVI_CHANGEVISUALMANAGER) return m_bInNcProcessing ? 0 : OnLookChanged();
    if (!CKTVisualManager::Current()->IsOwnerDrawnScrollBar()) return 0;
    if (m_bInNcProcessing && (message == WM_STYLECHANGING || message == WM_STYLECHANGED)) {
        // The styles change only for the system's non-client processing and
        // come back right after it: the window itself never hears of it, so
        // a control that rebuilds its bars on a style change does not start
        // over and over.
        handled = TRUE;
        return 0;
    }
    // The call may rewrite the local message and its parameters, so the switch below sees a
    // non-client press. If that is not handled, the window's own procedure still gets the original
    // message.
    if (IsClientButtonDown(message)) RedirectClientPress(message, wParam, lParam);

    if (message == WM_CREATE) {
        handled = TRUE;
        const LRESULT result = DefaultWindowProc(message, wParam, lParam);
        // A result of -1 means that creation failed; otherwise the styles are read after the
        // window's own creation code has had its chance to change them.
        if (result != -1) ReadStyles();
        return result;
    }
    if (message == WM_DESTROY) {
        // With the copies cleared, messages still arriving during destruction find no bars to
        // paint.
        m_nScrollStyles = m_nExStyles = 0;
        return 0;
    }
    // This comes before the switch, so a message accepted by MayChangeScrollInfo, such as
    // WM_PAINT, does not reach a case below while the window has bars.
    if (m_nScrollStyles != 0 && MayChangeScrollInfo(message, wParam, lParam)) {
        handled = TRUE;
        return OnScrollInfoMayChange(message, wParam, lParam);
    }
    if (message == VIVI_REDRAW_SCROLLBAR) {
        handled = TRUE;
        // wParam names the bars and lParam may carry a device context. The -1 of kAllBars survives
        // the trip through WPARAM and back to int.
        RedrawScrollBars(nullptr, static_cast<int>(wParam),
                         lParam != 0 ? CDC::FromHandle(reinterpret_cast<HDC>(lParam)) : nullptr);
        return 0;
    }

    LRESULT result = 0;
    switch (message) {
    case WM_NCPAINT:
        if (m_bInNcProcessing || m_nScrollStyles == 0 || !CanPaintNonClient()) return 0;
        handled = TRUE;
        // The default run paints the frame without system bars, then the drawn ones go on top. The
        // reverse order would let frame painting cover them.
        result = DefaultWithoutScrollStyles(message, wParam, lParam);
        if (::IsWindow(m_pWnd->GetSafeHwnd())) RedrawScrollBars(nullptr, kAllBars);
        return result;
    case WM_NCCALCSIZE: {
        const DWORD style = m_pWnd->GetStyle();
        // In the nested run the window's scroll styles are missing on purpose, so copying them
        // then would lose the bars.
        if (!m_bInNcProcessing) {
            m_nScrollStyles = static_cast<int>(style & kWrapperScrollStyles);
            m_nExStyles = static_cast<int>(m_pWnd->GetExStyle() & kWrapperExStyles);
        }
        if (m_bInNcProcessing || (style & kWrapperScrollStyles) == 0) return 0;
        handled = TRUE;
        return OnNcCalcSize(wParam, lParam);
    }
    case WM_NCHITTEST:
        if (m_bInNcProcessing) return 0;
        handled = TRUE;
        return OnNcHitTest(wParam, lParam);
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK: handled = OnNcMouse(message, wParam, lParam, result); return result;
    case WM_LBUTTONUP: {
        // While a part is pressed, the release can arrive as a client message, so the point goes
        // from client to screen to window coordinates before the engine gets it.
        CKTScrollBarImpl* bar = m_vertBar.GetPressedPart() != 0   ? &m_vertBar
                                : m_horzBar.GetPressedPart() != 0 ? &m_horzBar
                                                                  : nullptr;
        if (bar == nullptr) return 0;
        CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        m_pWnd->ClientToScreen(&screen);
        bar->OnLButtonUp(m_pWnd, WindowPoint(screen));
        handled = TRUE;
        return 0;
    }
    case WM_MOUSEMOVE: OnClientMouseMove(lParam); return 0;
    case WM_NCMOUSELEAVE:
    case WM_MOUSELEAVE:
        m_vertBar.OnMouseLeave(m_pWnd);
        m_horzBar.OnMouseLeave(m_pWnd);
        return 0;
    case WM_CANCELMODE: {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        m_vertBar.OnCancelMode(m_pWnd, WindowPoint(cursor));
        m_horzBar.OnCancelMode(m_pWnd, WindowPoint(cursor));
        return 0;
    }
    case WM_TIMER: handled = OnRepeatTimer(wParam); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // A zero lParam means the window's own bar, not a scroll bar control. The position comes
        // from the engine because the message itself carries just 16 bits of it.
        if (lParam == 0 && LOWORD(wParam) == SB_THUMBTRACK) {
            CKTScrollBarImpl& bar = message == WM_HSCROLL ? m_horzBar : m_vertBar;
            handled = OnThumbTrack(message == WM_HSCROLL ? kHorzBar : kVertBar, bar.GetTrackPosition());
        }
        return 0;
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
        // The new styles are taken from the structure, since at WM_STYLECHANGING the window still
        // has the old ones.
        if (!m_bInNcProcessing && lParam != 0) {
            const auto* styles = reinterpret_cast<const STYLESTRUCT*>(lParam);
            if (static_cast<int>(wParam) == GWL_STYLE)
                m_nScrollStyles = static_cast<int>(styles->styleNew & kWrapperScrollStyles);
            else if (static_cast<int>(wParam) == GWL_EXSTYLE)
                m_nExStyles = static_cast<int>(styles->styleNew & kWrapperExStyles);
        }
        return 0;
    case WM_SIZE: {
        handled = TRUE;
        result = DefaultWindowProc(message, wParam, lParam);
        HWND window = m_pWnd->GetSafeHwnd();
        if (!::IsWindow(window)) return result;
        const int styles = static_cast<int>(::GetWindowLong(window, GWL_STYLE) & kWrapperScrollStyles);
        // Resizing can make a window add or drop a bar. The repaint is posted so that it runs
        // after the current size handling has ended.
        if (styles != m_nScrollStyles) {
            m_nScrollStyles = styles;
            ::PostMessage(window, VIVI_REDRAW_SCROLLBAR, static_cast<WPARAM>(kAllBars), 0);
        }
        return result;
    }
    case WM_RBUTTONDOWN:
    // Right clicks over a bar end here, so the window does not treat them as clicks on its
    // contents.
    case WM_RBUTTONUP: handled = IsMouseOverBars(); return 0;
    case WM_PRINT:
        if (m_bInNcProcessing || m_nScrollStyles == 0) return 0;
        handled = TRUE;
        result = DefaultWindowProc(message, wParam, lParam);
        if ((lParam & PRF_NONCLIENT) != 0 && ::IsWindow(m_pWnd->GetSafeHwnd())) OnPrint(wParam, lParam);
        return result;
    default: return 0;
    }
}

LRESULT CKTInternalScrollBarWrapper::OnLookChanged()
{
    const int before = m_nScrollStyles;
    if (CKTVisualManager::Current()->IsOwnerDrawnScrollBar()) {
        ReadStyles();
    } else {
        // When the look stops drawing bars, empty rectangles keep hits from matching old places,
        // and the zeroed cache makes nonzero scroll values count as new if drawing resumes.
        m_nScrollStyles = m_nExStyles = 0;
        m_vertBar.m_rectBar.SetRectEmpty();
        m_horzBar.m_rectBar.SetRectEmpty();
        m_rectSizeBox.SetRectEmpty();
        m_cache[0] = m_cache[1] = SCROLLINFO{};
    }
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE, which is what reserves or gives back
    // the room. Without it the client area would keep its former size.
    if (m_nScrollStyles != before && m_pWnd->GetSafeHwnd() != nullptr)
        m_pWnd->SetWindowPos(nullptr, 0, 0, 0, 0,
                             SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    return 0;
}

// Turns a press that came as a client message, but lies inside the window and outside its client
// area, into the non-client press the bars expect. The caller depends on the changed arguments,
// not on the return value.
BOOL CKTInternalScrollBarWrapper::RedirectClientPress(UINT& message, WPARAM& wParam, LPARAM& lParam)
{
    CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    m_pWnd->ClientToScreen(&screen);
    CRect window, client;
    m_pWnd->GetWindowRect(&window);
    m_pWnd->GetClientRect(&client);
    m_pWnd->ClientToScreen(&client);
    if (!window.PtInRect(screen) || client.PtInRect(screen)) return FALSE;
    const CPoint relative = WindowPoint(screen);
    // The engines are asked first. If neither claims the point, WM_NCHITTEST goes through the
    // window and so reaches OnNcHitTest.
    LRESULT hit = m_vertBar.HitTest(m_pWnd, relative) != 0 ? HTVSCROLL
                  : m_horzBar.HitTest(m_pWnd, relative) != 0
                      ? HTHSCROLL
                      : m_pWnd->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit != HTVSCROLL && hit != HTHSCROLL) return FALSE;
    // Works for each button because both message groups run in the same order: the offset is 0x201
    // - 0xA1 = 0x160, so WM_RBUTTONDOWN, 0x204, becomes 0xA4, WM_NCRBUTTONDOWN.
    message -= kWrapperNonClientOffset;
    wParam = static_cast<WPARAM>(hit);
    lParam = MAKELPARAM(screen.x, screen.y);
    return TRUE;
}

LRESULT CKTInternalScrollBarWrapper::OnScrollInfoMayChange(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window acts first, so the values read below are those after its scrolling or painting.
    const LRESULT result = DefaultWindowProc(message, wParam, lParam);
    HWND window = m_pWnd->GetSafeHwnd();
    if (!::IsWindow(window)) return result;
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(window, bar, &info);
        if (SameScrollValues(info, m_cache[bar])) continue;
        m_cache[bar] = info;
        // One changed bar repaints both, so the loop can stop. The cache is updated before
        // painting, so a nested check finds this bar's values already known.
        RedrawScrollBars(nullptr, kAllBars);
        break;
    }
    return result;
}

LRESULT CKTInternalScrollBarWrapper::OnNcCalcSize(WPARAM wParam, LPARAM lParam)
{
    const DWORD style = m_pWnd->GetStyle();
    const LRESULT result = DefaultWithoutScrollStyles(WM_NCCALCSIZE, wParam, lParam);
    if (!::IsWindow(m_pWnd->GetSafeHwnd())) return result;
    // With a nonzero wParam the first rectangle of the structure holds the client area to be;
    // otherwise lParam points to a single rectangle.
    RECT* rect = wParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    if ((style & WS_VSCROLL) != 0) {
        // Each bit moves the bar to the other side, so both together put it on the right again.
        // With a bar 17 wide, a client area from 0 to 200 becomes 17 to 200 for a left bar and 0
        // to 183 for a right one.
        const bool left = ((m_nExStyles & WS_EX_LEFTSCROLLBAR) != 0) != ((m_nExStyles & WS_EX_LAYOUTRTL) != 0);
        if (left) rect->left = std::min<LONG>(rect->right, rect->left + VertWidth());
        else rect->right = std::max<LONG>(rect->left, rect->right - VertWidth());
    }
    // The limit keeps a window lower than the bar from getting a bottom above its top: the client
    // height becomes zero instead.
    if ((style & WS_HSCROLL) != 0) rect->bottom = std::max<LONG>(rect->top, rect->bottom - HorzHeight());
    return result;
}

LRESULT CKTInternalScrollBarWrapper::OnNcHitTest(WPARAM wParam, LPARAM lParam)
{
    const LRESULT answer = DefaultWindowProc(WM_NCHITTEST, wParam, lParam);
    // The default procedure knows nothing of the room kept for the bars and may call it nowhere or
    // border, so those two answers are examined and the others stand.
    if (!::IsWindow(m_pWnd->GetSafeHwnd()) || (answer != HTNOWHERE && answer != HTBORDER)) return answer;
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    CRect window, client;
    m_pWnd->GetWindowRect(&window);
    m_pWnd->GetClientRect(&client);
    m_pWnd->ClientToScreen(&client);
    // Converting the corners of a mirrored window can swap left and right, and the comparisons
    // below need them in order.
    client.NormalizeRect();
    if (answer == HTBORDER) return BarInKeptRoom(point, client, answer);
    // The vertical test looks at x alone and comes first, so the corner counts as the vertical
    // bar: with both bars, a client area ending at (183, 83) in a window ending at (200, 100)
    // answers HTVSCROLL for (190, 90).
    if ((m_nScrollStyles & WS_VSCROLL) != 0) {
        const bool leftOfClient =
            (m_nExStyles & kWrapperExStyles) != 0 && point.x < client.left && point.x >= window.left;
        const bool rightOfClient = point.x >= client.right && point.x < window.right;
        if (leftOfClient || rightOfClient) return HTVSCROLL;
    }
    if ((m_nScrollStyles & WS_HSCROLL) != 0 && point.y >= client.bottom && point.y < window.bottom) return HTHSCROLL;
    return answer;
}

LRESULT CKTInternalScrollBarWrapper::BarInKeptRoom(CPoint point, const CRect& client, LRESULT answer) const
{
    // The system places its own bars without regard to a mirrored layout
    // and calls the room kept here for a bar on the left its border.
    const bool left = ((m_nExStyles & WS_EX_LEFTSCROLLBAR) != 0) != ((m_nExStyles & WS_EX_LAYOUTRTL) != 0);
    const int v = VertWidth(), h = HorzHeight();
    if ((m_nScrollStyles & WS_VSCROLL) != 0 && point.y >= client.top && point.y < client.bottom) {
        // The room is exactly one bar wide, so a true border beyond it keeps its answer: with the
        // client's left edge at 120 and a width of 17, a left bar takes x from 103 to 119.
        const int from = left ? client.left - v : client.right;
        if (point.x >= from && point.x < from + v) return HTVSCROLL;
    }
    if ((m_nScrollStyles & WS_HSCROLL) != 0 && point.x >= client.left && point.x < client.right &&
        point.y >= client.bottom && point.y < client.bottom + h)
        return HTHSCROLL;
    return answer;
}

BOOL CKTInternalScrollBarWrapper::OnNcMouse(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // wParam carries the hit-test answer, so OnNcHitTest decides which bar gets the message. Any
    // other code returns FALSE and leaves the message to the window.
    CKTScrollBarImpl* bar = wParam == HTHSCROLL ? &m_horzBar : wParam == HTVSCROLL ? &m_vertBar : nullptr;
    if (bar == nullptr) return FALSE;
    const CPoint point = WindowPoint(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    result = 0;
    switch (message) {
    case WM_NCMOUSEMOVE: bar->OnMouseMove(m_pWnd, bar->GetPressedPart() != 0, point); return TRUE;
    // The engine decides whether it took the press or release, while moves and double clicks over
    // a bar count as handled whatever it does.
    case WM_NCLBUTTONDOWN: return bar->OnLButtonDown(m_pWnd, point);
    case WM_NCLBUTTONUP: return bar->OnLButtonUp(m_pWnd, point);
    default: bar->OnLButtonDblClk(m_pWnd, point); return TRUE;
    }
}

void CKTInternalScrollBarWrapper::OnClientMouseMove(LPARAM lParam)
{
    CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    m_pWnd->ClientToScreen(&screen);
    const CPoint point = WindowPoint(screen);
    for (CKTScrollBarImpl* bar : {&m_vertBar, &m_horzBar}) {
        // A pressed bar keeps receiving moves even when the pointer is far from it, which dragging
        // needs. A bar neither pressed nor under the pointer is told that the mouse has left.
        if (bar->m_rectBar.PtInRect(point) || bar->GetPressedPart() != 0)
            bar->OnMouseMove(m_pWnd, bar->GetPressedPart() != 0, point);
        else
            bar->OnMouseLeave(m_pWnd);
    }
}

BOOL CKTInternalScrollBarWrapper::OnRepeatTimer(WPARAM id)
{
    // Both bars use the same timer ids, so the one whose timer member is set owns the tick. An id
    // that matches neither returns FALSE, and the window's own timers work on.
    const auto runs = [id](const CKTScrollBarImpl& bar) {
        return (id == CKTScrollBarImpl::kFirstRepeatTimer && bar.m_nFirstRepeatTimer != 0) ||
               (id == CKTScrollBarImpl::kRepeatTimer && bar.m_nRepeatTimer != 0);
    };
    CKTScrollBarImpl* bar = runs(m_horzBar) ? &m_horzBar : runs(m_vertBar) ? &m_vertBar : nullptr;
    if (bar == nullptr) return FALSE;
    if (bar->m_nRepeatTimer != 0) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        const int part = bar->HitTest(m_pWnd, WindowPoint(cursor));
        // Once repeating, the pointer may have moved to another part or off the bar without a
        // mouse message, so the hot part is refreshed before the engine acts on the tick.
        if (part != bar->m_nHotPart) {
            bar->m_nHotPart = part;
            bar->OnTimer(m_pWnd, id);
            bar->Redraw(m_pWnd);
            return TRUE;
        }
    }
    bar->OnTimer(m_pWnd, id);
    return TRUE;
}

BOOL CKTInternalScrollBarWrapper::IsMouseOverBars() const
{
    return m_vertBar.m_bMouseTracked || m_horzBar.m_bMouseTracked || m_vertBar.GetPressedPart() != 0 ||
           m_horzBar.GetPressedPart() != 0;
}

// ---------------------------------------------------------------- list and tree controls

namespace {

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

}  // namespace

BOOL KTListMayChangeScrollInfo(CListCtrl& list, UINT message)
{
    // The style is asked for each key message instead of being remembered, as it can change at run
    // time.
    return IsKeyMessage(message) && (list.SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_DOUBLEBUFFER) != 0;
}

BOOL KTTreeMayChangeScrollInfo(CTreeCtrl& tree, UINT message)
{
    return IsKeyMessage(message) && (tree.SendMessage(TVM_GETEXTENDEDSTYLE) & TVS_EX_DOUBLEBUFFER) != 0;
}

void KTListThumbTrack(CListCtrl& list, int bar, int position)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(list.GetSafeHwnd(), bar == CKTInternalScrollBarWrapper::kHorzBar ? SB_HORZ : SB_VERT, &info);
    // The system still holds the track position from before this step, so the difference is how
    // far to scroll now.
    int distance = position - info.nTrackPos;
    const DWORD style = list.GetStyle();
    if ((style & LVS_AUTOARRANGE) == 0) {
        const DWORD view = style & LVS_TYPEMASK;
        CRect item;
        // In these two cases the bar counts items, so the distance is multiplied by the item's
        // size: in a report with rows 18 high, going from position 10 to 12 sends 36. An empty
        // list has no item to measure, and the distance stays as it is.
        const bool byItem = (view == LVS_REPORT && bar == CKTInternalScrollBarWrapper::kVertBar) ||
                            (view == LVS_LIST && bar == CKTInternalScrollBarWrapper::kHorzBar);
        if (byItem && list.GetItemRect(0, &item, LVIR_BOUNDS))
            distance *= view == LVS_REPORT ? item.Height() : item.Width();
    }
    if (bar == CKTInternalScrollBarWrapper::kHorzBar) list.SendMessage(LVM_SCROLL, static_cast<WPARAM>(distance), 0);
    else list.SendMessage(LVM_SCROLL, 0, static_cast<LPARAM>(distance));
}

void KTTreeThumbTrack(CTreeCtrl& tree, int bar, int position)
{
    // A horizontal drag changes nothing here.
    if (bar == CKTInternalScrollBarWrapper::kVertBar) ::SetScrollPos(tree.GetSafeHwnd(), SB_VERT, position, TRUE);
}

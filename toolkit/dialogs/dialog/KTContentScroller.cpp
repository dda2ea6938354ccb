/*
 * Scrolls a window by moving its child controls and keeps the window's own scroll bars in step.
 * Attach stores the window and content size, and Update then decides which bars are needed, sets
 * their ranges and restores a valid offset. Bar messages, the wheel and ScrollIntoView each work
 * out a clamped target and hand it to ScrollTo, which moves the children. Two positions are kept:
 * the offset in force and the wanted one, which survives while a small range or a layout holds the
 * offset lower. Every target depends on the content size given to Attach, so that size must be
 * measured unscrolled.
 */
#include "toolkit/dialogs/dialog/KTContentScroller.h"

#include <algorithm>

#include "platform/user/Paint.h"
#include "platform/user/ScrollBar.h"
#include "platform/user/SystemMetrics.h"

namespace {

// One line of the bars' arrows, in pixels at 96 DPI.
constexpr int kLineStep = 16;
// Lines one wheel notch moves when the system says none.
constexpr UINT kDefaultWheelLines = 3;
// The wheel setting that asks for a page a notch.
constexpr UINT kWheelPageScroll = 0xFFFFFFFFu;

}  // namespace

void CKTContentScroller::Attach(HWND window, CSize content)
{
    m_hWnd = window;
    m_sizeContent = content;
    m_ptOffset = CPoint(0, 0);
    m_wheelVert.Reset();
    m_wheelHorz.Reset();
    Update();
}

// The scroll back to the origin needs the handle, so it comes before the handle is cleared; the
// controls are left where they lay unscrolled. A window already destroyed only has its state
// reset.
void CKTContentScroller::Detach()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        ScrollTo(CPoint(0, 0));
        if (m_bVert) ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
        if (m_bHorz) ::ShowScrollBar(m_hWnd, SB_HORZ, FALSE);
    }
    m_hWnd = nullptr;
    m_bVert = m_bHorz = FALSE;
    m_ptOffset = CPoint(0, 0);
}

CSize CKTContentScroller::MeasureContent(HWND window, CSize margin)
{
    CRect client;
    ::GetClientRect(window, &client);
    // Starting from the client size means the result is never smaller than the client area, even
    // with no children.
    CSize extent = client.Size();
    for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // The child's own style bit is read, not IsWindowVisible, so children count even while the
        // window itself is still hidden.
        if ((::GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) == 0) continue;
        CRect rect;
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        extent.cx = std::max(extent.cx, rect.right + margin.cx);
        extent.cy = std::max(extent.cy, rect.bottom + margin.cy);
    }
    return extent;
}

CSize CKTContentScroller::ViewSize() const
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    return client.Size();
}

int CKTContentScroller::Limit(int bar) const
{
    const CSize view = ViewSize();
    // The largest offset: content beyond the view, or 0 when it fits. Content 500 high in a view
    // of 300 gives 200.
    return bar == SB_VERT ? std::max(0, int(m_sizeContent.cy - view.cy)) : std::max(0, int(m_sizeContent.cx - view.cx));
}

int CKTContentScroller::LineStep() const
{
    return std::max(1, CKTGlobalUtils::ScaleIntBetweenDpis(kLineStep, 96, globalUtils.GetWindowDpi(m_hWnd)));
}

void CKTContentScroller::Update()
{
    // ShowScrollBar changes the client area and so can send WM_SIZE, whose handler may call Update
    // again; the flag turns that nested call away.
    if (m_hWnd == nullptr || m_bInUpdate || !::IsWindow(m_hWnd)) return;
    m_bInUpdate = TRUE;
    const int across = globalUtils.GetSystemMetricsForWindow(m_hWnd, SM_CXVSCROLL);
    const int down = globalUtils.GetSystemMetricsForWindow(m_hWnd, SM_CYHSCROLL);
    // The room without bars, then what each bar takes from the other axis.
    const CSize view = ViewSize();
    // Adding back the bars now shown makes the choice independent of the present state; otherwise
    // a bar could keep itself alive by the room it takes.
    const CSize full(view.cx + (m_bVert ? across : 0), view.cy + (m_bHorz ? down : 0));
    BOOL vert = m_sizeContent.cy > full.cy;
    const BOOL horz = m_sizeContent.cx > full.cx - (vert ? across : 0);
    // A horizontal bar takes height and may force a vertical one. With bars of 17, content 320 x
    // 195 in a room of 310 x 205 needs the horizontal bar; 195 then exceeds 188, so both show.
    if (horz && !vert) vert = m_sizeContent.cy > full.cy - down;
    if (vert != m_bVert) {
        m_bVert = vert;
        ::ShowScrollBar(m_hWnd, SB_VERT, vert);
    }
    if (horz != m_bHorz) {
        m_bHorz = horz;
        ::ShowScrollBar(m_hWnd, SB_HORZ, horz);
    }
    const CSize shown = ViewSize();
    for (const int bar : {SB_VERT, SB_HORZ}) {
        if (!HasBar(bar)) continue;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        // The range is inclusive and the bar stops at nMax - nPage + 1. Content 500 and page 300
        // give 499 - 300 + 1 = 200, the same value as Limit.
        info.nMax = (bar == SB_VERT ? m_sizeContent.cy : m_sizeContent.cx) - 1;
        info.nPage = UINT(bar == SB_VERT ? shown.cy : shown.cx);
        ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
    }
    m_bInUpdate = FALSE;
    const CPoint wanted = m_ptWanted;
    ScrollTo(CPoint(m_bHorz ? std::clamp(int(wanted.x), 0, Limit(SB_HORZ)) : 0,
                    m_bVert ? std::clamp(int(wanted.y), 0, Limit(SB_VERT)) : 0));
    // ScrollTo has just recorded the clamped offset as the wanted one. Putting the unclamped one
    // back lets the position return when a later size leaves room for it.
    m_ptWanted = wanted;
}

void CKTContentScroller::ScrollToOrigin()
{
    // The next Update scrolls back to this position, once the layout has placed the controls.
    const CPoint wanted = m_ptOffset;
    ScrollTo(CPoint(0, 0));
    m_ptWanted = wanted;
}

// Does not clamp: callers pass an offset already within the limits. The wanted position is
// recorded even when nothing moves.
void CKTContentScroller::ScrollTo(CPoint offset)
{
    m_ptWanted = offset;
    if (m_hWnd == nullptr || offset == m_ptOffset) return;
    // Old minus new, because the controls move against the offset: going from 0 to 40 shifts them
    // by -40, that is, upwards.
    const int dx = m_ptOffset.x - offset.x;
    const int dy = m_ptOffset.y - offset.y;
    m_ptOffset = offset;
    ::ScrollWindowEx(m_hWnd, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
    if (m_bVert) ::SetScrollPos(m_hWnd, SB_VERT, offset.y, TRUE);
    if (m_bHorz) ::SetScrollPos(m_hWnd, SB_HORZ, offset.x, TRUE);
    // The moved controls and what they uncovered are drawn again.
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void CKTContentScroller::ScrollIntoView(HWND descendant)
{
    if (m_hWnd == nullptr || descendant == nullptr || !::IsChild(m_hWnd, descendant)) return;
    if (!m_bVert && !m_bHorz) return;
    CRect rect;
    ::GetWindowRect(descendant, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    const CSize view = ViewSize();
    // How far the view moves along one axis: nothing when the control shows,
    // else to its near edge, or to its far edge when that is less and the
    // near edge stays in view.
    auto move = [](int start, int end, int extent) {
        // In a view of 300, a control from 280 to 340 moves the view by min(40, 280) = 40. One
        // from 50 to 450 moves it by min(150, 50) = 50, which puts its near edge at the view's
        // edge.
        if (start < 0) return start;
        if (end > extent) return std::min(end - extent, start);
        return 0;
    };
    const CPoint target(std::clamp(int(m_ptOffset.x + move(rect.left, rect.right, view.cx)), 0, Limit(SB_HORZ)),
                        std::clamp(int(m_ptOffset.y + move(rect.top, rect.bottom, view.cy)), 0, Limit(SB_VERT)));
    ScrollTo(CPoint(m_bHorz ? target.x : 0, m_bVert ? target.y : 0));
}

void CKTContentScroller::OnScroll(int bar, UINT code, WORD thumb)
{
    const int current = bar == SB_VERT ? m_ptOffset.y : m_ptOffset.x;
    const int page = bar == SB_VERT ? ViewSize().cy : ViewSize().cx;
    int position = current;
    switch (code) {
    case SB_LINEUP: position -= LineStep(); break;
    case SB_LINEDOWN: position += LineStep(); break;
    case SB_PAGEUP: position -= std::max(1, page); break;
    case SB_PAGEDOWN: position += std::max(1, page); break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = Limit(bar); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = int(thumb); break;
    // Codes that carry no movement, such as SB_ENDSCROLL, leave the position alone.
    default: return;
    }
    position = std::clamp(position, 0, Limit(bar));
    ScrollTo(bar == SB_VERT ? CPoint(m_ptOffset.x, position) : CPoint(position, m_ptOffset.y));
}

BOOL CKTContentScroller::OnWheel(int bar, int delta)
{
    if (!HasBar(bar)) return FALSE;
    const int notches = (bar == SB_VERT ? m_wheelVert : m_wheelHorz).Take(delta);
    // A turn too small for a whole notch is still consumed, so it does not also reach the base
    // handler.
    if (notches == 0) return TRUE;
    UINT lines = kDefaultWheelLines;
    if (!::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0) || lines == 0) lines = kDefaultWheelLines;
    // Away from the user scrolls up (or left); a wheel of pages takes a page a notch.
    const int step = lines == kWheelPageScroll ? (bar == SB_VERT ? ViewSize().cy : ViewSize().cx)
                                               : LineStep() * int(lines);
    const int current = bar == SB_VERT ? m_ptOffset.y : m_ptOffset.x;
    const int sign = bar == SB_VERT ? -1 : 1;
    // Worked out in 64 bits, so that many notches of a large step cannot overflow before the
    // clamp. Vertically, one notch away from the user with 3 lines of 16 takes an offset of 100 to
    // 52.
    const long long wanted = static_cast<long long>(current) + static_cast<long long>(sign) * notches * step;
    const int position = int(std::clamp<long long>(wanted, 0, Limit(bar)));
    ScrollTo(bar == SB_VERT ? CPoint(m_ptOffset.x, position) : CPoint(position, m_ptOffset.y));
    return TRUE;
}

bool CKTContentScroller::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (m_hWnd == nullptr) return false;
    switch (message) {
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
        if (lParam != 0 || !HasBar(bar)) return false;  // a child's bar or slider
        OnScroll(bar, LOWORD(wParam), HIWORD(wParam));
        result = 0;
        return true;
    }
    case WM_MOUSEWHEEL:
        // Ctrl and Shift turns belong to the controls (zoom, sideways).
        if ((LOWORD(wParam) & (MK_CONTROL | MK_SHIFT)) != 0) return false;
        // With no vertical bar the ordinary wheel drives the horizontal one; with neither, the
        // message is left to others.
        if (!OnWheel(m_bVert ? SB_VERT : SB_HORZ, short(HIWORD(wParam)))) return false;
        result = 0;
        return true;
    case WM_MOUSEHWHEEL:
        if (!OnWheel(SB_HORZ, short(HIWORD(wParam)))) return false;
        result = 0;
        return true;
    default: return false;
    }
}

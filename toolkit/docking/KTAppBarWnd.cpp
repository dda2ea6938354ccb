/*
 * Runs a window that can float or dock to a screen edge as a shell application bar, optionally
 * hiding itself there. Docking registers with the shell, asks for a strip along the edge, and
 * stores the answer in m_dockedRect, from which the hidden strip and the slides are worked out.
 * m_autoHide is what the user wants, while m_autoHideRegistered says that the shell has granted
 * the edge. Timers drive hiding, showing and sliding, and the shell's notifications come in
 * through the OnAppBar methods. The edge must be registered before it is asked for, and given up
 * before m_side changes.
 */
#include "toolkit/docking/KTAppBarWnd.h"

#include <algorithm>

#include "platform/user/Input.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTAppBarWnd, CWnd)

namespace {

constexpr UINT kAppBarMoveFlags = SWP_NOZORDER | SWP_NOACTIVATE;

// Guards the index into m_thickness, which has entries for docked sides and none for floating.
bool IsAppBarSide(int side)
{
    return side >= CKTAppBarWnd::kSideLeft && side <= CKTAppBarWnd::kSideBottom;
}

bool IsAppBarSideVertical(int side)  // the bar stands along the left or right edge
{
    return side == CKTAppBarWnd::kSideLeft || side == CKTAppBarWnd::kSideRight;
}

}  // namespace

CKTAppBarWnd::CKTAppBarWnd()
{
    UpdateCaptionHeight();
}

CKTAppBarWnd::~CKTAppBarWnd()
{
    // The shell knows the bar by its window handle, so there is nothing to remove once the window
    // is gone.
    if (m_registered && GetSafeHwnd() != nullptr) Unregister();
}

BOOL CKTAppBarWnd::CreateBar(LPCSTR title, const CRect& floatRect, CWnd* owner)
{
    m_floatRect = floatRect;
    // Swaps crossed edges, so that the width and height Float later uses are not negative.
    m_floatRect.NormalizeRect();
    m_side = kSideFloat;
    if (!CreateEx(WS_EX_TOOLWINDOW, KTDocking::WindowClass("DAVIAppBar"), title, WS_POPUP | WS_CLIPCHILDREN,
                  m_floatRect, owner, 0)) {
        return FALSE;
    }
    // The constructor measured without a window; now the window's own font and scale can be used.
    // The frame change below makes Windows work out the non-client area again with the new height.
    UpdateCaptionHeight();
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

void CKTAppBarWnd::UpdateCaptionHeight()
{
    const HWND window = GetSafeHwnd();
    CKTVisualManager* look = window != nullptr ? CKTVisualManager::Current() : nullptr;
    const int text = look != nullptr && look->IsLargeCaptionFont() ? KTGetGlobalUtils().GetLargeTextHeight(window)
                                                                    : KTGetGlobalUtils().GetTextHeight(window);
    // Adding 0.5 rounds the margin to the nearest pixel: at a scale of 1.25 it is 5, at 1.4 it is
    // 5.6 + 0.5, cut to 6.
    m_captionHeight = text + static_cast<int>(4 * globalData.GetDpiScale(window) + 0.5);
}

int CKTAppBarWnd::GetDockThickness(int side) const
{
    return IsAppBarSide(side) ? m_thickness[side] : 0;
}

void CKTAppBarWnd::SetDockThickness(int side, int thickness)
{
    if (IsAppBarSide(side) && thickness > 0) m_thickness[side] = thickness;
}

// ---------------------------------------------------------------- shell

UINT_PTR CKTAppBarWnd::Shell(DWORD message, UINT edge, RECT* rect, LPARAM lParam)
{
    APPBARDATA data{};
    data.cbSize = sizeof(APPBARDATA);
    data.hWnd = GetSafeHwnd();
    data.uCallbackMessage = VIVI_APPBAR_CALLBACK;
    data.uEdge = edge;
    if (rect != nullptr) data.rc = *rect;
    data.lParam = lParam;
    const UINT_PTR answer = SHAppBarMessage(message, &data);
    if (rect != nullptr) *rect = data.rc;
    return answer;
}

BOOL CKTAppBarWnd::Register()
{
    if (!m_registered) m_registered = Shell(ABM_NEW) != 0;
    return m_registered;
}

BOOL CKTAppBarWnd::Unregister()
{
    if (m_registered && Shell(ABM_REMOVE) != 0) m_registered = FALSE;
    return !m_registered;
}

void CKTAppBarWnd::GetScreenRect(CRect& rect) const
{
    // These metrics describe the primary monitor, so docking happens on that one.
    rect.SetRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

CRect CKTAppBarWnd::SideStrip(int side) const
{
    CRect rect;
    GetScreenRect(rect);
    // On a screen 1920 wide, a right-hand bar of thickness 100 gets 1820 to 1920.
    const int thickness = GetDockThickness(side);
    switch (side) {
    case kSideLeft: rect.right = rect.left + thickness; break;
    case kSideTop: rect.bottom = rect.top + thickness; break;
    case kSideRight: rect.left = rect.right - thickness; break;
    default: rect.top = rect.bottom - thickness; break;
    }
    return rect;
}

void CKTAppBarWnd::QueryPos(int side, CRect& rect)
{
    CRect screen;
    GetScreenRect(screen);
    // Saved first because the shell moves just the edges that collide with other bars, which would
    // leave the strip thinner. A left bar of 80 beside another bar of 60 comes back starting at
    // 60, and the switch below sets its right edge to 60 + 80 = 140.
    const int thickness = IsAppBarSideVertical(side) ? rect.Width() : rect.Height();
    // Stretched across the whole screen length; the shell fits it beside the other bars.
    if (IsAppBarSideVertical(side)) {
        rect.top = screen.top;
        rect.bottom = screen.bottom;
    } else {
        rect.left = screen.left;
        rect.right = screen.right;
    }
    RECT asked = rect;
    Shell(ABM_QUERYPOS, static_cast<UINT>(side), &asked);
    rect = asked;
    switch (side) {
    case kSideLeft: rect.right = rect.left + thickness; break;
    case kSideTop: rect.bottom = rect.top + thickness; break;
    case kSideRight: rect.left = rect.right - thickness; break;
    default: rect.top = rect.bottom - thickness; break;
    }
}

void CKTAppBarWnd::SetSide(int side, BOOL move, BOOL noSetPos)
{
    SetPos(side, SideStrip(side), move, noSetPos);
}

void CKTAppBarWnd::SetPos(int side, CRect rect, BOOL move, BOOL noSetPos)
{
    m_side = side;
    QueryPos(side, rect);
    // ABM_SETPOS can bring a position notification back while it is still running. The flag makes
    // RecalcDockedRect ignore it and keeps a nested call from reserving again; the outermost call
    // alone clears it.
    const BOOL outer = !m_inSetPos;
    m_inSetPos = TRUE;
    if (!noSetPos && outer) {
        RECT given = rect;
        Shell(ABM_SETPOS, static_cast<UINT>(side), &given);
        rect = given;
    }
    if (move) SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), kAppBarMoveFlags | SWP_FRAMECHANGED);
    if (outer) m_inSetPos = FALSE;
    // While the bar is hidden on its edge the stored rectangle is what it slides back to, so it is
    // overwritten then just when m_storeDimensions asks for it.
    if (!m_autoHideRegistered || m_storeDimensions) {
        m_dockedRect = rect;
        m_thickness[side] = IsAppBarSideVertical(side) ? rect.Width() : rect.Height();
    }
}

// Lies along the outer edge of m_dockedRect, so that rectangle has to be set before this is used.
CRect CKTAppBarWnd::HiddenStrip() const
{
    CRect strip = m_dockedRect;
    switch (m_side) {
    case kSideLeft: strip.right = strip.left + kHiddenThickness; break;
    case kSideTop: strip.bottom = strip.top + kHiddenThickness; break;
    case kSideRight: strip.left = strip.right - kHiddenThickness; break;
    default: strip.top = strip.bottom - kHiddenThickness; break;
    }
    return strip;
}

// Works on the edge in m_side. The move and noSetPos arguments matter when turning off, where the
// bar is docked normally again; turning off a bar that holds no edge changes nothing and still
// answers TRUE.
BOOL CKTAppBarWnd::SetAutoHideBar(BOOL on, BOOL move, BOOL noSetPos)
{
    const UINT edge = static_cast<UINT>(m_side);
    if (!on) {
        const HWND holder = reinterpret_cast<HWND>(Shell(ABM_GETAUTOHIDEBAR, edge));
        if (holder == GetSafeHwnd() && m_autoHideRegistered) {
            Shell(ABM_SETAUTOHIDEBAR, edge, nullptr, FALSE);
            // Cleared before SetSide, or SetPos would not store the new docked rectangle.
            m_autoHideRegistered = FALSE;
            m_hidden = FALSE;
            KillTimer(kHideTimer);
            SetSide(m_side, move, noSetPos);
        }
        return TRUE;
    }
    if ((m_permissions & kAllowAutoHide) == 0) return FALSE;
    const HWND holder = reinterpret_cast<HWND>(Shell(ABM_GETAUTOHIDEBAR, edge));
    // The shell allows one auto-hide bar per edge, so an edge held by another window is refused.
    if (holder != nullptr && holder != GetSafeHwnd()) return FALSE;
    if (Shell(ABM_SETAUTOHIDEBAR, edge, nullptr, TRUE) == 0) return FALSE;
    m_autoHideRegistered = TRUE;
    m_hidden = TRUE;
    const CRect strip = HiddenStrip();
    SetWindowPos(nullptr, strip.left, strip.top, strip.Width(), strip.Height(), kAppBarMoveFlags);
    SetTimer(kHideTimer, kHideDelay, nullptr);
    return TRUE;
}

void CKTAppBarWnd::PlaceOnSide(int side)
{
    // Gives up the old edge while m_side still names it. The bar is neither moved nor reserved
    // there, since it is about to be placed elsewhere.
    if (m_autoHideRegistered) SetAutoHideBar(FALSE, FALSE, TRUE);
    if (!m_autoHide) {
        SetSide(side, TRUE, FALSE);
        return;
    }
    // The strip without reserving it; an edge that has an auto-hide bar
    // already keeps the bar in a normal docked position.
    SetSide(side, TRUE, TRUE);
    if (!SetAutoHideBar(TRUE, FALSE, TRUE)) SetSide(side, FALSE, FALSE);
}

// Answers FALSE for an unknown side, a missing permission, no window or a refused registration,
// and leaves the bar where it was.
BOOL CKTAppBarWnd::Dock(int side)
{
    if (side == kSideFloat) return (m_permissions & kAllowFloat) != 0 && Float();
    if (!IsAppBarSide(side)) return FALSE;
    // The permission names follow the direction of docking and not the shape of the bar: the left
    // and right edges, where the bar stands upright, need kAllowDockHorizontal.
    const DWORD needed = IsAppBarSideVertical(side) ? kAllowDockHorizontal : kAllowDockVertical;
    if ((m_permissions & needed) == 0 || GetSafeHwnd() == nullptr) return FALSE;
    if (!Register()) return FALSE;
    PlaceOnSide(side);
    return TRUE;
}

BOOL CKTAppBarWnd::Float()
{
    if ((m_permissions & kAllowFloat) == 0 || GetSafeHwnd() == nullptr) return FALSE;
    // A slide still running would pull the floating window back to the edge on its next tick.
    KillTimer(kSlideTimer);
    m_sliding = FALSE;
    if (m_registered) {
        // Comes before Unregister and before m_side changes, since it needs both the registration
        // and the old edge.
        if (m_autoHideRegistered) SetAutoHideBar(FALSE, FALSE, TRUE);
        Unregister();
        m_autoHideRegistered = m_hidden = FALSE;
        KillTimer(kHideTimer);
    }
    m_side = kSideFloat;
    SetWindowPos(nullptr, m_floatRect.left, m_floatRect.top, m_floatRect.Width(), m_floatRect.Height(),
                 kAppBarMoveFlags | SWP_FRAMECHANGED);
    return TRUE;
}

void CKTAppBarWnd::SetAlwaysOnTop(BOOL on)
{
    if ((m_permissions & kAllowAlwaysOnTop) == 0) return;
    m_alwaysOnTop = on;
    if (GetSafeHwnd() != nullptr) {
        SetWindowPos(on ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void CKTAppBarWnd::SetAutoHide(BOOL on)
{
    if ((m_permissions & kAllowAutoHide) == 0) return;
    m_autoHide = on;
    if (!m_registered || !IsAppBarSide(m_side)) return;
    SetAutoHideBar(on, !on, FALSE);
}

void CKTAppBarWnd::OnAppBarStateChange(BOOL autoHide, BOOL alwaysOnTop)
{
    // Both sides are reduced to true or false because a BOOL may hold any non-zero value, and a
    // plain comparison could see a change where there is none.
    if ((autoHide != FALSE) != (m_autoHide != FALSE)) SetAutoHide(autoHide);
    if ((alwaysOnTop != FALSE) != (m_alwaysOnTop != FALSE)) SetAlwaysOnTop(alwaysOnTop);
}

void CKTAppBarWnd::OnAppBarFullScreenApp(BOOL open)
{
    if (open) {
        // Remembers the window just above before dropping to the bottom, so that closing the
        // full-screen application can put the bar back beneath it. That window may have been
        // destroyed meanwhile, hence the IsWindow test on the way back.
        m_above = ::GetWindow(GetSafeHwnd(), GW_HWNDPREV);
        SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (m_alwaysOnTop) {
        SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (m_above != nullptr && ::IsWindow(m_above)) {
        ::SetWindowPos(GetSafeHwnd(), m_above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void CKTAppBarWnd::OnAppBarPosChanged()
{
    // While the user is moving or sizing the bar, a correction here would fight the mouse.
    if (!m_inSizeMove && !m_dragging) RecalcDockedRect();
}

void CKTAppBarWnd::RecalcDockedRect()
{
    if (!m_registered || !IsAppBarSide(m_side) || m_autoHideRegistered || m_inSetPos) return;
    CRect window;
    GetWindowRect(&window);
    CRect rect = window;
    QueryPos(m_side, rect);
    // Setting the position makes the shell notify other bars, which may answer in kind, so it is
    // done just when the shell's answer differs from the stored or the actual rectangle.
    if (rect != m_dockedRect || rect != window) SetPos(m_side, rect, TRUE, FALSE);
}

// ---------------------------------------------------------------- sliding

void CKTAppBarWnd::SlideTo(const CRect& target)
{
    BOOL fullDrag = TRUE;
    SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &fullDrag, 0);
    KillTimer(kSlideTimer);
    m_sliding = FALSE;
    // Without full-window dragging, as with m_noSlide, the bar jumps straight to its target.
    if (m_noSlide || !fullDrag) {
        SetWindowPos(nullptr, target.left, target.top, target.Width(), target.Height(), kAppBarMoveFlags);
        return;
    }
    CRect current;
    GetWindowRect(&current);
    // The target and the current rectangle normally share the outer edge, so the difference of the
    // sums equals the difference in thickness. From a strip 0 to 2 to a bar 0 to 100, dx is 100 -
    // 2 = 98.
    const int dx = (target.left + target.right) - (current.left + current.right);
    const int dy = (target.top + target.bottom) - (current.top + current.bottom);
    // When growing, the window takes its full size first and starts off-screen: 0 to 100 shifted
    // by -98 is -98 to 2, which shows the same 2 pixels as the strip. When shrinking it keeps its
    // size and is cut to the strip at the end.
    if (current.Width() < target.Width() || current.Height() < target.Height()) {
        current = target;
        current.OffsetRect(-dx, -dy);
        SetWindowPos(nullptr, current.left, current.top, current.Width(), current.Height(), kAppBarMoveFlags);
    }
    m_slideFrom = current;
    m_slideTo = target;
    m_slideDelta = CPoint(dx, dy);
    m_slideStart = GetTickCount();
    m_sliding = TRUE;
    SetTimer(kSlideTimer, kSlideStep, nullptr);
}

void CKTAppBarWnd::StepSlide()
{
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    const DWORD elapsed = GetTickCount() - m_slideStart;
    if (elapsed >= kSlideDuration) {
        KillTimer(kSlideTimer);
        m_sliding = FALSE;
        // The last step sets the exact target with its size, which the steps before leave alone.
        SetWindowPos(nullptr, m_slideTo.left, m_slideTo.top, m_slideTo.Width(), m_slideTo.Height(), kAppBarMoveFlags);
        return;
    }
    // The signed 64-bit cast matters: a DWORD times a negative delta would be worked out as
    // unsigned. Halfway through a delta of -98 the offset is -49.
    const int x = m_slideFrom.left + static_cast<int>(static_cast<long long>(elapsed) * m_slideDelta.x / kSlideDuration);
    const int y = m_slideFrom.top + static_cast<int>(static_cast<long long>(elapsed) * m_slideDelta.y / kSlideDuration);
    SetWindowPos(nullptr, x, y, 0, 0, kAppBarMoveFlags | SWP_NOSIZE);
}

void CKTAppBarWnd::SlideOut()
{
    m_hidden = TRUE;
    SlideTo(HiddenStrip());
}

void CKTAppBarWnd::SlideIn()
{
    m_hidden = FALSE;
    SlideTo(m_dockedRect);
    // Starts watching the pointer at once, so the bar hides again even if the mouse never enters
    // it.
    SetTimer(kHideTimer, kHideDelay, nullptr);
}

void CKTAppBarWnd::OnTimerTick(UINT_PTR id)
{
    switch (id) {
    case kHideTimer: {
        CPoint cursor;
        GetCursorPos(&cursor);
        CRect window;
        GetWindowRect(&window);
        // Returning without killing the timer turns it into a poll: the pointer is checked again
        // after each delay until it has left the bar.
        if (m_dragging || window.PtInRect(cursor)) return;
        KillTimer(kHideTimer);
        if (m_autoHideRegistered && !m_hidden) SlideOut();
        break;
    }
    case kShowTimer:
        KillTimer(kShowTimer);
        if (m_hidden) SlideIn();
        break;
    case kSlideTimer:
        StepSlide();
        break;
    default:
        break;
    }
}

void CKTAppBarWnd::OnMouseOver()
{
    // SlideIn clears m_hidden immediately, so further mouse messages do not restart the slide.
    if (m_autoHideRegistered && m_hidden && !m_dragging && !m_inSizeMove) SlideIn();
}

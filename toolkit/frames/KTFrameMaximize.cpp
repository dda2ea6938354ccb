// The maximised frame's rectangle: the work area of its monitor, less a
// 2-pixel strip on the side of an auto-hide taskbar so that the taskbar can
// still be brought up with the mouse.
#include <afx.h>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/user/AppBar.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr int kAutoHideStrip = 2;

// The edge of an auto-hide taskbar on the monitor, or -1.
int AutoHideTaskbarEdge(const CRect& monitor)
{
    APPBARDATA data{};
    data.cbSize = sizeof data;
    if (SHAppBarMessage(ABM_GETTASKBARPOS, &data) == 0) return -1;
    CRect overlap;
    if (!overlap.IntersectRect(&data.rc, &monitor)) return -1;
    APPBARDATA state{};
    state.cbSize = sizeof state;
    if ((SHAppBarMessage(ABM_GETSTATE, &state) & ABS_AUTOHIDE) == 0) return -1;
    return static_cast<int>(data.uEdge);
}

}  // namespace

CRect CKTFrameImpl::GetMaximizedRect() const
{
    HWND window = m_pFrame != nullptr ? m_pFrame->GetSafeHwnd() : nullptr;
    CRect monitor;
    CRect work;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) {
        monitor = info.rcMonitor;
        work = info.rcWork;
    } else {
        RECT area{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        work = area;
        monitor = work;
    }
    CRect rect = work;
    rect.OffsetRect(-monitor.left, -monitor.top);
    switch (AutoHideTaskbarEdge(monitor)) {
    case ABE_LEFT: rect.left += kAutoHideStrip; break;
    case ABE_TOP: rect.top += kAutoHideStrip; break;
    case ABE_RIGHT: rect.right -= kAutoHideStrip; break;
    case ABE_BOTTOM: rect.bottom -= kAutoHideStrip; break;
    default: break;
    }
    return rect;
}

BOOL CKTFrameImpl::DrawsOwnBorder() const
{
    if (m_pFrame == nullptr || m_pFrame->GetSafeHwnd() == nullptr) return FALSE;
    // A ribbon that paints the caption draws the border too, whatever the style says.
    return (m_pFrame->GetStyle() & WS_BORDER) == 0 || IsRibbonCaption();
}

void CKTFrameImpl::OnGetMinMaxInfo(MINMAXINFO* info)
{
    if (info == nullptr || (!DrawsOwnBorder() && !IsFullScreen())) return;
    m_rectWorkArea = GetMaximizedRect();
    info->ptMaxSize.x = m_rectWorkArea.Width();
    info->ptMaxSize.y = m_rectWorkArea.Height();
    info->ptMaxPosition.x = m_rectWorkArea.left;
    info->ptMaxPosition.y = m_rectWorkArea.top;
    // A ribbon that paints the caption itself keeps the system's smallest tracking size.
    if (IsRibbonCaption() && !CKTVisualManager::Current()->IsDwmCompositionUsed()) {
        info->ptMinTrackSize.x = GetSystemMetrics(SM_CXMINTRACK);
        info->ptMinTrackSize.y = GetSystemMetrics(SM_CYMINTRACK);
    }
}

BOOL CKTFrameImpl::LimitToMaximizedRect(int& cx, int& cy)
{
    if (!DrawsOwnBorder()) return FALSE;
    m_rectWorkArea = GetMaximizedRect();
    if (cx > m_rectWorkArea.Width()) cx = m_rectWorkArea.Width();
    if (cy > m_rectWorkArea.Height()) cy = m_rectWorkArea.Height();
    return TRUE;
}

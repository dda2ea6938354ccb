// Rectangle arithmetic and window-tree helpers of the global utilities.
#include <algorithm>
#include <cmath>

#include "platform/afxgdi/Dc.h"
#include "platform/user/Input.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/Window.h"
#include "platform/user/WindowPos.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

constexpr int kMarkerWidthPerHeight = 3;
constexpr int kVerticalMarkerShare = 3;
constexpr int kHorizontalMarkerShare = 6;
// PRF_CHECKVISIBLE is left out, so WM_PRINT draws a window even while it is hidden.
constexpr DWORD kPrintEverything = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN;
constexpr int kBorderStatic = 1;
constexpr int kBorderClient = 2;

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. A bare cast would cut
// both towards zero and shift edges on monitors with negative coordinates.
int RoundLayoutAway(double value)
{
    return static_cast<int>(std::trunc(value + (value < 0 ? -0.5 : 0.5)));
}

// One edge pair moved by the ratio: the near edge and the size.
void Interpolate(int firstNear, int firstFar, int secondNear, int secondFar, double ratio, LONG& nearEdge,
                 LONG& farEdge)
{
    // The size is interpolated first and the position afterwards. Ratio 0 gives the first pair and
    // ratio 1 the second; the ratio is not clamped, so values beyond that extrapolate.
    const double firstSize = firstFar - firstNear;
    const double size = firstSize + (static_cast<double>(secondFar - secondNear) - firstSize) * ratio;
    double start = firstNear;
    // Equal near edges stay pinned and the far edge alone moves. Otherwise the centre travels:
    // from 0..10 to 20..40 at ratio 0.5 the size is 15 and the centre 17.5, which gives 10..25.
    if (firstNear != secondNear) {
        const double firstCentre = (firstNear + firstFar) / 2.0;
        const double secondCentre = (secondNear + secondFar) / 2.0;
        start = firstCentre + (secondCentre - firstCentre) * ratio - size / 2.0;
    }
    // Both edges are rounded from the unrounded start, so the final size can differ by one from
    // the rounded size: start 0.4 with size 1.2 gives 0..2.
    nearEdge = RoundLayoutAway(start);
    farEdge = RoundLayoutAway(start + size);
}

}  // namespace

CRect CKTGlobalUtils::InterpolateRect(const CRect& first, const CRect& second, double ratio)
{
    CRect result;
    Interpolate(first.left, first.right, second.left, second.right, ratio, result.left, result.right);
    Interpolate(first.top, first.bottom, second.top, second.bottom, ratio, result.top, result.bottom);
    return result;
}

// Moves the rectangle, without resizing it, when it lies wholly beyond an edge of the work area
// shrunk by the margins; one that partly overlaps that area stays put. With work.left 0 and a left
// margin of 20, a rectangle spanning -50..-10 moves to -30..20, so 20 pixels show. Null margins
// count as zero.
void CKTGlobalUtils::AdjustRectToWorkArea(CRect& rect, const CRect* margins) const
{
    POINT anchor{rect.left, rect.top};
    // The monitor is picked by the cursor when the flag is set, else by the rectangle's top-left
    // corner. The choice matters when the rectangle and the cursor are on different monitors.
    if (bUseCursorMonitor) GetCursorPos(&anchor);
    CRect work;
    MONITORINFO info{};
    // GetMonitorInfo fails unless cbSize is filled in first. On failure the work area of the
    // primary monitor is used instead.
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(MonitorFromPoint(anchor, MONITOR_DEFAULTTONEAREST), &info))
        work = info.rcWork;
    else
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const CRect margin = margins != nullptr ? *margins : CRect(0, 0, 0, 0);
    if (work.left + margin.left >= rect.right) rect.OffsetRect(work.left + margin.left - rect.right, 0);
    if (rect.left >= work.right - margin.right) rect.OffsetRect(work.right - margin.right - rect.left, 0);
    if (rect.top >= work.bottom - margin.bottom) rect.OffsetRect(0, work.bottom - margin.bottom - rect.top);
    if (rect.bottom < work.top + margin.top) rect.OffsetRect(0, work.top + margin.top - rect.bottom);
}

CRect CKTGlobalUtils::GetWorkAreaOfWindow(HWND window)
{
    CRect work;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A window that touches no monitor gets the primary monitor's work area, unlike
    // AdjustRectToWorkArea, which takes the nearest monitor.
    if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info))
        work = info.rcWork;
    else
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

CRect CKTGlobalUtils::PullRectInside(const CRect& rect, const CRect& area)
{
    // The size is cut to the area before any move. Without that, the left and top pulls below
    // could push the opposite edge out again. In an area 0..100, 90..130 becomes 60..100, and
    // 90..300 is first cut to 90..190 and then moved to 0..100.
    CRect pulled(rect.TopLeft(), CSize(std::min(rect.Width(), area.Width()), std::min(rect.Height(), area.Height())));
    if (pulled.right > area.right) pulled.OffsetRect(area.right - pulled.right, 0);
    if (pulled.bottom > area.bottom) pulled.OffsetRect(0, area.bottom - pulled.bottom);
    if (pulled.left < area.left) pulled.OffsetRect(area.left - pulled.left, 0);
    if (pulled.top < area.top) pulled.OffsetRect(0, area.top - pulled.top);
    return pulled;
}

// Without marker the result is a bar filled from the left, or from the bottom when vertical, up to
// the value. With marker it is a short block that slides along the bounds. An empty or reversed
// range, or empty bounds, gives an empty rectangle.
CRect CKTGlobalUtils::CalcRangePositionRect(const CRect& bounds, int start, int end, int value, BOOL vertical,
                                            BOOL marker)
{
    if (start >= end || bounds.Width() <= 0 || bounds.Height() <= 0) return CRect(0, 0, 0, 0);
    // 64-bit products and a value kept inside the range: no overflow and no
    // bar outside its bounds.
    const long long range = static_cast<long long>(end) - start;
    const long long offset = std::clamp<long long>(static_cast<long long>(value) - start, 0, range);
    const long long width = bounds.Width();
    const long long height = bounds.Height();
    CRect result = bounds;
    // The product is formed before the division, since offset / range alone would be 0 for values
    // below the end. Bounds 0..200 with range 0..100 and value 25 end the bar at 200 * 25 / 100 =
    // 50.
    if (!marker) {
        if (vertical)
            result.top = std::max<long long>(bounds.top, bounds.bottom - height * offset / range);
        else
            result.right = std::min<long long>(bounds.right, bounds.left + width * offset / range);
        return result;
    }
    if (vertical) {
        // The block is three times as long as the bar is thick, but at most a third of the height;
        // the horizontal case below allows a sixth of the width.
        const long long m = std::min(kMarkerWidthPerHeight * width, height / kVerticalMarkerShare);
        const long long grownTop = bounds.top - m;
        const long long grownBottom = bounds.bottom + m;
        // The track is longer than the bounds by one block at both ends, and g, the block's lower
        // edge, runs up it from the bottom. With width 10 and bounds 0..90, m is 30 and the track
        // -30..120; halfway g is 120 - 75 = 45, so the block spans 15..45.
        const long long g = grownBottom - offset * (grownBottom - grownTop) / range;
        result.bottom = static_cast<LONG>(std::min<long long>(bounds.bottom, g));
        result.top = static_cast<LONG>(std::max<long long>(bounds.top, g - m));
        return result;
    }
    const long long m = std::min(kMarkerWidthPerHeight * height, width / kHorizontalMarkerShare);
    const long long grownLeft = bounds.left - m;
    const long long grownRight = bounds.right + m;
    // Here p is the block's left edge. With height 10 and bounds 0..120, m is 20 and the track
    // -20..140; halfway p is 60 and the block spans 60..80.
    const long long p = grownLeft + (grownRight - grownLeft) * offset / range;
    result.left = static_cast<LONG>(std::max<long long>(bounds.left, p));
    result.right = static_cast<LONG>(std::min<long long>(bounds.right, p + m));
    return result;
}

// Edges are exchanged as plain values and not normalised afterwards: left 1, top 2, right 3,
// bottom 4 turned by 90 becomes 4, 1, 2, 3. The result can therefore have left greater than right.
// Angles other than those listed leave the rectangle as it is.
void CKTGlobalUtils::RotateRect(CRect& rect, int angle)
{
    const CRect old = rect;
    switch (angle) {
    case 90: rect = CRect(old.bottom, old.left, old.top, old.right); break;
    case 180: std::swap(rect.top, rect.bottom); break;
    case -90:
    case 270: rect = CRect(old.top, old.right, old.bottom, old.left); break;
    default: break;
    }
}

// Values other than centre, right or bottom mean left or top. The size is not limited to the
// rectangle, so a larger one sticks out on the side away from the alignment, or on both sides when
// centred.
CRect CKTGlobalUtils::AlignSizeInRect(const CRect& rect, CSize size, UINT horizontal, UINT vertical)
{
    CRect result = rect;
    if (horizontal == TA_CENTER) {
        // Half the size is rounded up, so an odd size sits one pixel towards the left: in 0..100 a
        // width of 5 starts at 50 - 3 = 47. The right edge is derived from the left to keep the
        // width exact.
        result.left = (rect.left + rect.right) / 2 - static_cast<int>(size.cx * 0.5 + 0.5);
        result.right = result.left + size.cx;
    } else if (horizontal == TA_RIGHT) {
        result.left = rect.right - size.cx;
    } else {
        result.right = rect.left + size.cx;
    }
    if (vertical == TA_CENTER) {
        result.top = (rect.top + rect.bottom) / 2 - static_cast<int>(size.cy * 0.5 + 0.5);
        result.bottom = result.top + size.cy;
    } else if (vertical == TA_BOTTOM) {
        result.top = rect.bottom - size.cy;
    } else {
        result.bottom = rect.top + size.cy;
    }
    return result;
}

// The style belongs to the window class, so the change reaches other windows of the same class
// too, not just this one.
void CKTGlobalUtils::SetDropShadowClassStyle(HWND window, BOOL on)
{
    if (!globalData.bIsWindowsVista || window == nullptr || !IsWindow(window)) return;
    const ULONG_PTR style = GetClassLongPtr(window, GCL_STYLE);
    const ULONG_PTR wanted = on ? style | CS_DROPSHADOW : style & ~static_cast<ULONG_PTR>(CS_DROPSHADOW);
    // Returning here spares the window a hide and show when nothing changes.
    if (wanted == style) return;
    SetClassLongPtr(window, GCL_STYLE, static_cast<LONG_PTR>(wanted));
    if (!IsWindowVisible(window)) return;
    // The show command is chosen from the window's state before it is hidden, so that a maximised
    // or minimised window comes back in that state.
    const int show = IsZoomed(window) ? SW_SHOWMAXIMIZED : IsIconic(window) ? SW_SHOWMINIMIZED : SW_SHOW;
    ShowWindow(window, SW_HIDE);
    ShowWindow(window, show);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    const CWnd* main = AfxGetMainWnd();
    // Hiding the main window can let another window come in front of it, so it is raised again.
    if (main != nullptr && main->GetSafeHwnd() == window) BringWindowToTop(window);
}

int CKTGlobalUtils::GetWindowBorderKind(HWND window)
{
    if (window == nullptr || !IsWindow(window)) return 0;
    const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    // The order decides when several styles are set: the static edge wins over the client edge. A
    // plain WS_BORDER counts as the client kind, and as WS_CAPTION contains that bit, a captioned
    // window without edge styles reports 2.
    if ((exStyle & WS_EX_STATICEDGE) != 0) return kBorderStatic;
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) return kBorderClient;
    if ((GetWindowLongA(window, GWL_STYLE) & WS_BORDER) != 0) return kBorderClient;
    return 0;
}

void CKTGlobalUtils::RedrawWindowTree(HWND window, UINT flags, BOOL recursive)
{
    // A hidden window ends its branch of the recursion, because its children cannot be seen
    // either.
    if (window == nullptr || !IsWindow(window) || !IsWindowVisible(window)) return;
    RedrawWindow(window, nullptr, nullptr, flags);
    if (!recursive) return;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        RedrawWindowTree(child, flags, TRUE);
}

BOOL CKTGlobalUtils::CaptureWindowBitmap(CBitmap& bitmap, HWND window) const
{
    // The old bitmap is dropped before anything can fail, so after FALSE the caller holds an empty
    // bitmap and not a stale picture.
    bitmap.DeleteObject();
    if (window == nullptr) {
        // No window named: the thread's main window.
        const CWnd* main = AfxGetMainWnd();
        window = main != nullptr ? main->GetSafeHwnd() : nullptr;
    }
    if (window == nullptr || !IsWindow(window)) return FALSE;
    CRect windowRect;
    GetWindowRect(window, &windowRect);
    CRect client;
    GetClientRect(window, &client);
    // The client rectangle goes to screen coordinates as two points and is then made relative to
    // the window's corner, which is the origin of the picture. The pixel loop needs it in those
    // coordinates.
    MapWindowPoints(window, nullptr, reinterpret_cast<LPPOINT>(&client), 2);
    client.OffsetRect(-windowRect.left, -windowRect.top);
    const CSize size(windowRect.Width(), windowRect.Height());

    CDC memory;
    if (!memory.CreateCompatibleDC(nullptr)) return FALSE;
    LPVOID bits = nullptr;
    const HBITMAP dib = CKTDrawManager::CreateDibSection32(size, &bits);
    if (dib == nullptr || bits == nullptr) return FALSE;
    const HGDIOBJ previous = SelectObject(memory.GetSafeHdc(), dib);
    const RECT all{0, 0, size.cx, size.cy};
    FillRect(memory.GetSafeHdc(), &all, static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle()));

    const bool child = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) != 0;
    bool printed = false;
    // Child windows, and top-level windows for which PrintWindow fails, are drawn through WM_PRINT
    // instead.
    if (!child) printed = globalData.PrintWindow(window, memory.GetSafeHdc(), PW_RENDERFULLCONTENT) != FALSE;
    if (!printed)
        SendMessage(window, WM_PRINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), kPrintEverything);

    // Bottom-up rows; pixels are 0xAARRGGBB.
    auto* pixels = static_cast<DWORD*>(bits);
    // When this is set, opaque black pixels outside the client area become white. Other pixels get
    // full alpha, since GDI drawing commonly leaves the alpha byte at 0.
    const bool keepBlackOutside = !child && printed && globalData.bIsWindows8;
    for (int row = 0; row < size.cy; ++row) {
        // Row 0 in memory is the bottom line of the picture: with a height of 100, row 0 is y 99.
        // The client test needs the top-down y.
        const int y = size.cy - 1 - row;
        for (int x = 0; x < size.cx; ++x) {
            DWORD& pixel = pixels[static_cast<std::size_t>(row) * size.cx + x];
            if (keepBlackOutside && pixel == 0xFF000000u && !client.PtInRect(CPoint(x, y)))
                pixel = 0xFFFFFFFFu;
            else
                pixel |= 0xFF000000u;
        }
    }
    // The bitmap must leave the memory DC before it is handed over, because GDI does not let a
    // bitmap be selected into two DCs. From Attach on, the caller's object owns it.
    SelectObject(memory.GetSafeHdc(), previous);
    bitmap.Attach(dib);
    return TRUE;
}

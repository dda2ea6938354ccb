// Where the balloon goes beside the cursor, its shape, its background and the
// composition of each frame.
#include "controls/html/HtmlToolTip.h"

#include <algorithm>

namespace {

// A direction code is an edge in bits 4 and 5 plus a position in bits 0 and 1: 16 puts the tail at
// the start of the bottom edge, 50 (48 + 2) at the centre of the right one.
enum Edge { kTop = 0, kBottom = 16, kLeft = 32, kRight = 48 };
enum Along { kStart = 0, kEnd = 1, kCentre = 2 };

// A code with bits outside 0x33, or with position 3, means a balloon without a tail: 18 has one,
// 19 and 64 have none.
bool HasTail(UINT code)
{
    return (code & ~0x33u) == 0 && (code & 0x03u) != 3;
}

// The multi-monitor calls a placement needs from the system's user module.
const char* const kMultiMonitorFunctions[] = {"GetSystemMetrics",    "MonitorFromWindow", "MonitorFromRect",
                                              "MonitorFromPoint",    "EnumDisplayMonitors", "GetMonitorInfoA",
                                              "EnumDisplayDevicesA"};

// Resolved once per process, as the answer cannot change while it runs.
bool MultiMonitorAvailable()
{
    static const bool available = CHtmlToolTip::ResolveMultiMonitorFunctions();
    return available;
}

// Fits one axis: `start` is the low bound, `end` the high one, `p` the cursor,
// `size` the window's extent along the axis, `offset` the tail offset.
UINT FitAlong(UINT along, int p, int size, int offset, int start, int end)
{
    switch (along) {
    case kStart:
        // At the start position the window begins `offset` before the cursor. With size 200,
        // offset 16, bounds 0 to 1000 and the cursor at 900 it would end at 1084, so the end
        // position is tried: it begins at 900 + 16 - 200 = 716 and fits. If neither fits, the
        // centre is used.
        if (p - offset + size > end)
            return p + offset - size < start ? kCentre : kEnd;
        return kStart;
    case kEnd:
        if (p + offset - size < start)
            return p - offset + size <= end ? kStart : kCentre;
        return kEnd;
    default:
        // A centred tail moves to the near end when the cursor is within the offset of a bound.
        if (p - start <= offset)
            return kStart;
        if (end - p <= offset)
            return kEnd;
        return kCentre;
    }
}

// The anchor along the tail edge, moved and clamped so the body stays inside.
int AnchorAlong(UINT along, int p, int size, int offset, int start, int end)
{
    // The result is the distance from the window's start to the tail tip, so the window begins at
    // p - a.
    int a = 0;
    if (along == kStart) {
        a = offset;
    } else if (along == kEnd) {
        a = size - offset;
    } else {
        a = size / 2;
        // The centre shifts only if the other side is inside its bound. With size 200, bounds 0 to
        // 1000 and the cursor at 950, a goes from 100 to 150 and the window covers 800 to 1000.
        if (p + size / 2 > end && p - size / 2 >= start)
            a += p + size / 2 - end;
        else if (p - size / 2 < start && p + size / 2 <= end)
            a -= start - (p - size / 2);
    }
    // The end position is held to the high bound, the other two to the low one. With size 200 and
    // offset 16, a cursor at 990 turns a from 184 into 190, so that the window ends exactly at
    // 1000.
    if (along == kEnd) {
        if (p - a + size > end)
            a = p - end + size;
    } else if (p - a < start) {
        a = p - start;
    }
    return a;
}

}  // namespace

bool CHtmlToolTip::ResolveMultiMonitorFunctions()
{
    // GetModuleHandleA takes no reference on the module, so there is nothing to release.
    HMODULE user = ::GetModuleHandleA("USER32");
    if (user == nullptr)
        return false;
    for (const char* name : kMultiMonitorFunctions)
        if (::GetProcAddress(user, name) == nullptr)
            return false;
    return true;
}

// Read afresh at each placement: monitors come and go.
RECT CHtmlToolTip::ScreenBounds(bool multiMonitor)
{
    if (!multiMonitor)
        return RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    // The origin is negative when a monitor lies left of or above the primary one, so the far
    // bounds are origin plus extent, not the extent alone.
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// Takes the body and text rectangles as laid out without a tail, sets window to the body grown by
// the tail, and moves body and text if the tail comes before them. The anchor is the tail tip,
// measured from the window's corner. The returned code can differ from the requested one, so
// drawing has to use the result. Without a tail the code comes back unchanged and the anchor is
// (0, 0).
UINT CHtmlToolTip::ComputePlacement(UINT direction, POINT cursor, RECT& body, RECT& window, RECT& text,
                                    POINT& anchor) const
{
    window = body;
    anchor = POINT{0, 0};
    if (!HasTail(direction))
        return direction;
    const RECT b = ScreenBounds(MultiMonitorAvailable());
    UINT edge = direction & 0x30u;
    UINT along = direction & 0x03u;
    const bool vertical = edge == kTop || edge == kBottom;  // the tail on a horizontal edge
    // m_tailHeight is how far the tail reaches out from the body, so on a side edge it adds to the
    // width.
    if (vertical)
        window.bottom += m_tailHeight;
    else
        window.right += m_tailHeight;
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    const int ao = m_tailOffset;
    if (vertical) {
        along = FitAlong(along, cursor.x, w, ao, b.left, b.right);
        // A top tail hangs the window below the cursor. With the cursor at 1000, height 120 and a
        // lower bound of 1080 it would end at 1120, so the tail moves to the bottom edge and the
        // window covers 880 to 1000. The edge flips at most once, even if the other side is too
        // short as well.
        if (edge == kTop && cursor.y + h > b.bottom)
            edge = kBottom;
        else if (edge == kBottom && cursor.y - h < b.top)
            edge = kTop;
        anchor.y = edge == kTop ? 0 : h;
        anchor.x = AnchorAlong(along, cursor.x, w, ao, b.left, b.right);
    } else {
        if (edge == kLeft && cursor.x + w > b.right)
            edge = kRight;
        else if (edge == kRight && cursor.x - w < b.left)
            edge = kLeft;
        along = FitAlong(along, cursor.y, h, ao, b.top, b.bottom);
        anchor.x = edge == kLeft ? 0 : w;
        anchor.y = AnchorAlong(along, cursor.y, h, ao, b.top, b.bottom);
    }
    // Only a top or left tail takes room before the body; a bottom or right one uses the space
    // added behind it.
    if (edge == kTop) {
        ::OffsetRect(&body, 0, m_tailHeight);
        ::OffsetRect(&text, 0, m_tailHeight);
    } else if (edge == kLeft) {
        ::OffsetRect(&body, m_tailHeight, 0);
        ::OffsetRect(&text, m_tailHeight, 0);
    }
    return edge | along;
}

// Width and height include the tail. The result is a new region that the caller has to delete or
// keep.
HRGN CHtmlToolTip::CreateBalloonRegion(UINT direction, int anchorX, int anchorY, int width, int height) const
{
    int left = 0, top = 0, right = width, bottom = height;
    const bool tail = HasTail(direction);
    const UINT edge = direction & 0x30u;
    const UINT along = direction & 0x03u;
    if (tail) {
        if (edge == kTop) top = m_tailHeight;
        else if (edge == kBottom) bottom = height - m_tailHeight;
        else if (edge == kLeft) left = m_tailHeight;
        else right = width - m_tailHeight;
    }
    // The region leaves out its right and bottom edges, hence the + 1.
    HRGN result = ::CreateRoundRectRgn(left, top, right + 1, bottom + 1, m_cornerWidth, m_cornerHeight);
    if (!tail || m_tailHeight == 0 || m_tailWidth == 0)
        return result;
    POINT points[3];
    points[0] = POINT{anchorX, anchorY};
    const bool horizontalEdge = edge == kTop || edge == kBottom;
    const int low = horizontalEdge ? left : top;
    const int high = horizontalEdge ? right : bottom;
    const int centre = horizontalEdge ? anchorX : anchorY;
    // The tail's base starts at the offset and runs inwards: with offset 16, width 12 and an edge
    // from 0 to 200 it covers 16 to 28 at the start and 184 to 172 at the end. The tip stays at
    // the anchor, so a clamped anchor gives a slanted tail.
    int b1 = 0, b2 = 0;
    if (along == kStart) { b1 = low + m_tailOffset; b2 = b1 + m_tailWidth; }
    else if (along == kEnd) { b1 = high - m_tailOffset; b2 = b1 - m_tailWidth; }
    else { b1 = centre - m_tailWidth / 2; b2 = b1 + m_tailWidth; }
    const int line = edge == kTop ? top : edge == kBottom ? bottom : edge == kLeft ? left : right;
    points[1] = horizontalEdge ? POINT{b1, line} : POINT{line, b1};
    points[2] = horizontalEdge ? POINT{b2, line} : POINT{line, b2};
    HRGN triangle = ::CreatePolygonRgn(points, 3, ALTERNATE);
    ::CombineRgn(result, result, triangle, RGN_OR);
    ::DeleteObject(triangle);
    return result;
}

void CHtmlToolTip::FreeGdiObjects()
{
    if (m_balloon != nullptr)
        ::DeleteObject(m_balloon);
    if (m_background != nullptr)
        ::DeleteObject(m_background);
    // Cleared handles make a second call do nothing, and ComposeFrame returns an empty frame while
    // m_balloon is null.
    m_balloon = nullptr;
    m_background = nullptr;
}

void CHtmlToolTip::PaintBackground()
{
    const int w = m_windowRect.right;
    const int h = m_windowRect.bottom;
    HDC windowDc = ::GetDC(m_hWnd);
    // The new handle replaces the old one without deleting it, so FreeGdiObjects has to run before
    // a repeated call. Sizes are at least 1 because GDI answers a zero size with a monochrome
    // bitmap.
    m_background = ::CreateCompatibleBitmap(windowDc, std::max(w, 1), std::max(h, 1));
    ::ReleaseDC(m_hWnd, windowDc);
    if (m_background == nullptr)
        return;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, m_background);
    const ToolInfo& tool = m_pendingTool;
    m_drawer->drawManager().FillBackgroundEffect(dc, int(tool.effect), m_bodyRect, tool.beginColor, tool.middleColor,
                                                 tool.endColor, tool.granularity, 5);
    const RECT& body = m_bodyRect;
    // The effect is given only the body rectangle, so the strip beside it on the tail's edge is
    // filled by repeating the row or column just inside the body, which carries the colours on
    // into the tail.
    switch (m_finalDirection & 0x30u) {
    case kTop:
        m_drawer->drawManager().TileCopy(dc, 0, 0, w, body.top, dc, 0, body.top + 1, w, 1);
        break;
    case kBottom:
        m_drawer->drawManager().TileCopy(dc, 0, body.bottom, w, h - body.bottom, dc, 0, body.bottom - 1, w, 1);
        break;
    case kLeft:
        m_drawer->drawManager().TileCopy(dc, 0, 0, body.left, h, dc, body.left + 1, 0, 1, h);
        break;
    default:
        m_drawer->drawManager().TileCopy(dc, body.right, 0, w - body.right, h, dc, body.right - 1, 0, 1, h);
        break;
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
}

// Called by ComposeFrame only with a brush and a non-zero frame width and height. An override may
// draw freely, as colours outside the balloon do not reach the frame.
void CHtmlToolTip::OnDrawBorder(HDC dc, HRGN region)
{
    ::FrameRgn(dc, region, m_borderBrush, m_frameWidth, m_frameHeight);
}

// Pixel-exact lines of CKTDrawManager.
#include <algorithm>
#include <cstdlib>

#include "toolkit/core/DrawManager.h"

namespace {
// Draws one-pixel lines by computing each pixel instead of using a GDI pen. PaintLine sets up a
// buffer around the line, WalkLine steps through its pixels, and IsDashGap decides which steps are
// left out. The walker knows nothing of the buffer and hands coordinates to a visitor, so other
// painters can reuse it.
constexpr COLORREF kLinesNoColor = COLORREF(-1);
constexpr int kLongPeriod = 24;
constexpr int kDotPeriod = 5;
}  // namespace

bool CKTDrawManager::IsDashGap(int dashStyle, int index)
{
    if (index < 0)
        return false;
    switch (dashStyle) {
    case PS_DASH:
        // 18 pixels on, 6 off.
        return index % kLongPeriod >= 18;
    case PS_DOT:
        return index % kDotPeriod >= 2;
    case PS_DASHDOT: {
        const int i = index % kLongPeriod;
        // 10 on, 5 off, 3 on, 6 off.
        return (i >= 10 && i <= 14) || i >= 18;
    }
    case PS_DASHDOTDOT: {
        const int i = index % kLongPeriod;
        return (i >= 10 && i <= 12) || (i >= 16 && i <= 18) || i >= 21;
    }
    default:
        return false;
    }
}

// Integer error stepping along the longer axis, both ends included: (0,0) to (4,2) visits (0,0),
// (1,1), (2,1), (3,2), (4,2). A zero-length line visits nothing.
void CKTDrawManager::WalkLine(int x1, int y1, int x2, int y2, int dashStyle, const PixelVisitor& visit)
{
    const int dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0)
        return;
    const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int major = xMajor ? std::abs(dx) : std::abs(dy);
    const int minor = xMajor ? std::abs(dy) : std::abs(dx);
    int error = 2 * minor - major;
    int x = x1, y = y1;
    for (int n = 1; n <= major; ++n) {
        if (!IsDashGap(dashStyle, n - 1))
            visit(x, y);
        while (error >= 0) {
            if (xMajor)
                y += sy;
            else
                x += sx;
            error -= 2 * major;
        }
        if (xMajor)
            x += sx;
        else
            y += sy;
        error += 2 * minor;
    }
    if (!IsDashGap(dashStyle, major))
        visit(x2, y2);
}

void CKTDrawManager::PaintLine(int x1, int y1, int x2, int y2, COLORREF color, int dashStyle)
{
    if (color == kLinesNoColor || (x1 == x2 && y1 == y2))
        return;
    // The added 1 takes in the end pixels, as CRect excludes its right and bottom. The walk stays
    // inside this box, so the visitor needs no bounds check.
    const CRect area(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
    PaintThroughBuffer(area, 1, FALSE, [&](DWORD* bits, int width, int height) {
        const DWORD pixel = OpaquePixel(color);
        WalkLine(x1, y1, x2, y2, dashStyle, [&](int x, int y) {
            const int bx = x - area.left, by = y - area.top;
            bits[size_t(height - 1 - by) * size_t(width) + size_t(bx)] = pixel;
        });
    });
}

/*
 * Keeps the draw-on-glass flag and the bar edge colours for the whole process and answers the
 * button colours as constants. The flag is atomic; the edge colours are copied under one lock, so
 * a reader gets a complete set, never a mix of two.
 */
#include "toolkit/core/GlobalDataSeam.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<BOOL> g_onGlass{FALSE};
std::mutex g_colorsLock;
// The system's 3-D element colours of the default scheme.
KTBarEdgeColors g_barColors{RGB(255, 255, 255), RGB(160, 160, 160), RGB(227, 227, 227), RGB(105, 105, 105)};
}  // namespace

BOOL KTDrawOnGlass()
{
    return g_onGlass.load();
}

void KTSetDrawOnGlass(BOOL onGlass)
{
    g_onGlass.store(onGlass);
}

KTBarEdgeColors KTGetBarEdgeColors()
{
    std::lock_guard<std::mutex> lock(g_colorsLock);
    return g_barColors;
}

void KTSetBarEdgeColors(const KTBarEdgeColors& colors)
{
    std::lock_guard<std::mutex> lock(g_colorsLock);
    g_barColors = colors;
}

COLORREF KTGetButtonFaceColor()
{
    return RGB(240, 240, 240);
}

COLORREF KTGetButtonHighlightColor()
{
    return RGB(255, 255, 255);
}

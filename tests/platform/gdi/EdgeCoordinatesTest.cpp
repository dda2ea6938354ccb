// Logical coordinates at the ends of an int: the mapping to the device and
// back holds them at the end of the range instead of wrapping them to the
// other side, and a rectangle wider than an int holds fills what it covers.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <windows.h>

#include "platform/testkit/EdgeValues.h"
#include "platform/testkit/PixelCanvas.h"

namespace {

using marlevo::testkit::PixelCanvas;
namespace edge = marlevo::testkit::edge;

constexpr uint32_t kWhite = 0xFFFFFF;

struct Mapping {
    const char* name;
    int mapMode;
    POINT viewportOrg;
    SIZE windowExt, viewportExt;
    DWORD layout;
};

const Mapping kMappings[] = {
    {"text, moved origin", MM_TEXT, {50, -50}, {1, 1}, {1, 1}, 0},
    {"anisotropic, doubled", MM_ANISOTROPIC, {10, 10}, {1, 1}, {2, 2}, 0},
    {"anisotropic, large extents", MM_ANISOTROPIC, {0, 0}, {3, 3}, {INT_MAX, INT_MAX}, 0},
    {"anisotropic, mirrored", MM_ANISOTROPIC, {0, 0}, {1, 1}, {-1, -1}, 0},
    {"right to left", MM_TEXT, {0, 0}, {1, 1}, {1, 1}, LAYOUT_RTL},
};

void Apply(HDC dc, const Mapping& m)
{
    SetLayout(dc, m.layout);
    SetMapMode(dc, m.mapMode);
    if (m.mapMode == MM_ANISOTROPIC) {
        SetWindowExtEx(dc, m.windowExt.cx, m.windowExt.cy, nullptr);
        SetViewportExtEx(dc, m.viewportExt.cx, m.viewportExt.cy, nullptr);
    }
    SetViewportOrgEx(dc, m.viewportOrg.x, m.viewportOrg.y, nullptr);
}

// A point at an end of the int range lands on the side that end is on:
// past the origin it never comes out on the origin's other side.
TEST(EdgeCoordinates, PointsAtTheEndsOfAnIntStayOnTheirSide)
{
    for (const Mapping& m : kMappings) {
        PixelCanvas canvas(20, -20, 0xFF000000u | kWhite);
        Apply(canvas.dc(), m);
        for (const auto& value : edge::kInts) {
            SCOPED_TRACE(std::string(m.name) + ", " + value.name);
            POINT origin{0, 0};
            POINT p{value.value, value.value};
            ASSERT_TRUE(LPtoDP(canvas.dc(), &origin, 1));
            ASSERT_TRUE(LPtoDP(canvas.dc(), &p, 1));
            const int sign = m.viewportExt.cx < 0 ? -1 : 1;
            if (value.value > 1000) {
                EXPECT_GT(sign * (p.y - origin.y), 0) << p.y;
            } else if (value.value < -1000) {
                EXPECT_LT(sign * (p.y - origin.y), 0) << p.y;
            }
            POINT back = p;
            ASSERT_TRUE(DPtoLP(canvas.dc(), &back, 1));
            if (value.value > 1000) {
                EXPECT_GT(back.y, 0) << back.y;
            } else if (value.value < -1000) {
                EXPECT_LT(back.y, 0) << back.y;
            }
        }
    }
}

// A rectangle spanning more than an int holds, around the canvas: every
// pixel of the canvas is filled.
TEST(EdgeCoordinates, ARectangleNoIntSpansFillsTheCanvasItCovers)
{
    for (const auto& span : edge::kWideSpans) {
        SCOPED_TRACE(span.name);
        PixelCanvas canvas(20, -20, 0xFF000000u | kWhite);
        const RECT rect{edge::SpanStart(span.value), edge::SpanStart(span.value), edge::SpanEnd(span.value),
                        edge::SpanEnd(span.value)};
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(canvas.dc(), &rect, brush);
        DeleteObject(brush);
        EXPECT_EQ(canvas.count(0xFF0000u), 400);
    }
}

}  // namespace

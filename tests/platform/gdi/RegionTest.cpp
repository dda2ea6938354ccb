/*
 * Checks region arithmetic by looking at the exact rectangles a region is made of, its bounding
 * box and its hit tests. RectsOf reads a region's rectangles and Same compares them with an
 * expected list, so the combine cases pin down how the area is divided as well as what it covers.
 * The other tests cover empty and failing results, a frame built by XOR, and a polygon region that
 * is moved.
 */
#include <gtest/gtest.h>

#include <vector>

#include <windows.h>

namespace {

std::vector<RECT> RectsOf(HRGN rgn)
{
    // With a null buffer the call only returns the number of bytes needed, header and rectangles
    // together.
    const DWORD size = GetRegionData(rgn, 0, nullptr);
    std::vector<char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    GetRegionData(rgn, size, data);
    const RECT* r = reinterpret_cast<const RECT*>(data->Buffer);
    return std::vector<RECT>(r, r + data->rdh.nCount);
}

bool Same(const std::vector<RECT>& a, const std::vector<RECT>& b)
{
    // The comparison is by position, so the same rectangles in another order count as different.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right || a[i].bottom != b[i].bottom)
            return false;
    return true;
}

}  // namespace

TEST(GdiRegion, CombineCasesAsRectangleLists)
{
    // Rows 0 to 5 belong to A alone, rows 5 to 10 to both, and rows 10 to 15 to B alone, which
    // gives three bands. XOR splits the middle band into x 0 to 5 and 10 to 15, because the
    // overlap drops out.
    struct Case {
        int mode;
        int result;
        std::vector<RECT> rects;
        const char* why;
    };
    // A = (0,0)-(10,10), B = (5,5)-(15,15).
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {{5, 5, 10, 10}}, "overlap"},
        {RGN_OR, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}, "union in y-x bands"},
        {RGN_XOR, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}, "either, not both"},
        {RGN_DIFF, COMPLEXREGION, {{0, 0, 10, 5}, {0, 5, 5, 10}}, "A without B"},
        {RGN_COPY, SIMPLEREGION, {{0, 0, 10, 10}}, "copy of A"},
    };
    for (const Case& c : cases) {
        // CombineRgn writes into an existing region, so dst has to be created first, even if
        // empty.
        HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), dst = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(dst, a, b, c.mode), c.result) << c.why;
        EXPECT_TRUE(Same(RectsOf(dst), c.rects)) << c.why;
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(dst);
    }
}

TEST(GdiRegion, DisjointAndEmptyResults)
{
    // dst starts out non-empty, so the AND has to clear it.
    HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(10, 10, 12, 12), dst = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(CombineRgn(dst, a, b, RGN_AND), NULLREGION);
    // Non-zero values show that GetRgnBox really writes zeros for an empty region.
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(dst, &box), NULLREGION);
    EXPECT_EQ(box.right, 0);
    EXPECT_EQ(CombineRgn(dst, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(GetRgnBox(dst, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, 12);
    EXPECT_EQ(CombineRgn(dst, a, nullptr, RGN_AND), ERROR);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(dst);
}

TEST(GdiRegion, RoundedFrameFromXorAndOr)
{
    // A one-pixel frame of a rounded rectangle made as outer XOR inner.
    HRGN outer = CreateRoundRectRgn(0, 0, 20, 12, 6, 6);
    HRGN inner = CreateRoundRectRgn(1, 1, 19, 11, 4, 4);
    HRGN frame = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(frame, outer, inner, RGN_XOR), COMPLEXREGION);
    // Row 0 lies in outer only, as inner starts at row 1; (10,5) lies in both, so XOR removes it.
    EXPECT_TRUE(PtInRegion(frame, 10, 0));
    EXPECT_FALSE(PtInRegion(frame, 10, 5));
    EXPECT_FALSE(PtInRegion(frame, 0, 0)) << "corner cut";
    DeleteObject(outer);
    DeleteObject(inner);
    DeleteObject(frame);
}

TEST(GdiRegion, PolygonRegionAndOffset)
{
    POINT tri[3] = {{0, 0}, {8, 0}, {0, 8}};
    HRGN rgn = CreatePolygonRgn(tri, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(rgn, 1, 1));
    EXPECT_FALSE(PtInRegion(rgn, 7, 7));
    EXPECT_FALSE(PtInRegion(rgn, 8, 0)) << "right edge excluded";
    OffsetRgn(rgn, 100, 0);
    EXPECT_TRUE(PtInRegion(rgn, 101, 1));
    // A partial overlap is enough for RectInRegion; the rectangle need not lie wholly inside.
    RECT probe{100, 0, 102, 2};
    EXPECT_TRUE(RectInRegion(rgn, &probe));
    DeleteObject(rgn);
}

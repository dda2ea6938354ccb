// Paths as point and type tables, regions combined on overlapping shapes,
// and measured strings.
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/gdiplus/GdiPlusFixture.h"

namespace marlevo::gdiplus_test {
namespace {

// Calls GraphicsPath, Region, Graphics and the font classes directly and checks the numbers they
// return; only the clipping test reads pixels. Path tests go through DataOf, which copies a path
// into two parallel arrays so that a whole figure structure compares as one byte list. Tests with
// many variants keep them in a local table and loop over it, with the row's text naming the
// failure. Every test runs in the GdiPlusTest fixture, whose SetUp has to start the API before any
// of its objects is made.
struct PathData {
    std::vector<PointF> points;
    std::vector<BYTE> types;
};

PathData DataOf(const GraphicsPath& path)
{
    PathData data;
    // One count serves both arrays: point i and type i describe the same vertex. They are sized
    // first because the calls write into the caller's memory and cannot grow it; a count of 0
    // leaves both empty.
    const INT count = path.GetPointCount();
    data.points.resize(static_cast<size_t>(count));
    data.types.resize(static_cast<size_t>(count));
    path.GetPathPoints(data.points.data(), count);
    path.GetPathTypes(data.types.data(), count);
    return data;
}

// Allows a thousandth of a unit for single-precision rounding. EXPECT is used instead of ASSERT so
// that a wrong X does not hide a wrong Y.
void ExpectPoint(const PointF& actual, float x, float y)
{
    EXPECT_NEAR(actual.X, x, 1e-3);
    EXPECT_NEAR(actual.Y, y, 1e-3);
}

TEST_F(GdiPlusTest, ArcsAreBeziersClockwiseFromTheXAxis)
{
    GraphicsPath quarter;
    // The box gives centre (50, 50) and radius 50; the last two arguments are the start angle and
    // the sweep, not an end angle.
    quarter.AddArc(0.0f, 0.0f, 100.0f, 100.0f, 0.0f, 90.0f);
    const PathData data = DataOf(quarter);
    // Type 0 starts a figure and 3 is a Bezier point, so a quarter turn is one cubic: start, two
    // controls, end.
    EXPECT_EQ(data.types, (std::vector<BYTE>{0, 3, 3, 3}));
    ExpectPoint(data.points[0], 100, 50);
    ExpectPoint(data.points[3], 50, 100) ;  // clockwise on screen: down from the right
    // The controls lie along the tangents at this fraction of the radius, the usual cubic fit of a
    // quarter circle. Here k is about 27.61, which puts them at (100, 77.61) and (77.61, 100).
    const float k = 50 * 0.5522847f;
    ExpectPoint(data.points[1], 100, 50 + k);
    ExpectPoint(data.points[2], 50 + k, 100);

    // A geometric angle on a flat ellipse: 45 degrees lands on the diagonal.
    GraphicsPath flat;
    flat.AddArc(0.0f, 0.0f, 200.0f, 100.0f, 45.0f, 10.0f);
    const PathData f = DataOf(flat);
    // The centre is (100, 50), so equal offsets mean a true 45 degree ray, meeting the ellipse
    // near (144.7, 94.7). Taking 45 as the ellipse's parameter would give offsets of 70.7 and 35.4
    // instead.
    EXPECT_NEAR(f.points[0].Y - 50, f.points[0].X - 100, 1e-3);

    GraphicsPath ellipse;
    ellipse.AddEllipse(10.0f, 20.0f, 30.0f, 40.0f);
    const PathData e = DataOf(ellipse);
    // One start point and three points for each of four quarter curves make 13. ASSERT stops here
    // because front and back need a list that is not empty.
    ASSERT_EQ(e.types.size(), 13u);
    EXPECT_EQ(e.types.front(), 0);
    // 0x83 is the Bezier type 3 with the closing flag 0x80 added.
    EXPECT_EQ(e.types.back(), 0x83);
    RectF bounds;
    ASSERT_EQ(ellipse.GetBounds(&bounds), Ok);
    EXPECT_NEAR(bounds.X, 10, 0.05);
    EXPECT_NEAR(bounds.Y, 20, 0.05);
    EXPECT_NEAR(bounds.Width, 30, 0.1);
    EXPECT_NEAR(bounds.Height, 40, 0.1);
}

TEST_F(GdiPlusTest, FiguresConnectWithinAnOpenFigureAndAppendsOnlyWhenAsked)
{
    struct Case {
        const char* why;
        // A plain function pointer, so the lambdas in the table cannot capture anything; each gets
        // the path to fill as its argument.
        void (*build)(GraphicsPath&);
        // Expected type bytes: 0 starts a figure, 1 ends a line, 3 is a Bezier point, and 0x80 is
        // added on the last point of a closed figure.
        std::vector<BYTE> types;
    };
    const std::vector<Case> table = {
        {"a line, then an arc joined by a line", [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             // The arc's box has its centre at (20, 10), so at 180 degrees it starts at (10, 10),
             // away from the line's end at (10, 0). The gap is bridged by a line, which is why the
             // arc's first point has type 1 and not 0.
             p.AddArc(10.0f, 0.0f, 20.0f, 20.0f, 180.0f, 90.0f);
         }, {0, 1, 1, 3, 3, 3}},
        {"a rectangle is a closed figure of its own", [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             // The open line does not run on into the rectangle, which begins with its own 0. Four
             // corners are enough: the last carries 0x81 and the closing edge is implied.
             p.AddRectangle(RectF{0, 0, 5, 5});
         }, {0, 1, 0, 1, 1, 0x81}},
        {"after StartFigure a line begins anew", [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             // Ends the figure without closing it, so no byte gets 0x80. Without this call the
             // second line would be joined to the first and its start would have type 1.
             p.StartFigure();
             p.AddLine(0.0f, 5.0f, 10.0f, 5.0f);
         }, {0, 1, 0, 1}},
        {"an appended path, connected", [](GraphicsPath& p) {
             // This path is destroyed when the lambda returns, before DataOf reads p, so the row
             // also needs p to hold the appended points itself.
             GraphicsPath other;
             other.AddLine(20.0f, 0.0f, 30.0f, 0.0f);
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             p.AddPath(&other, TRUE);
         }, {0, 1, 1, 1}},
        {"an appended path, not connected", [](GraphicsPath& p) {
             GraphicsPath other;
             other.AddLine(20.0f, 0.0f, 30.0f, 0.0f);
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             // The same points as in the row above; only the flag differs, and the appended start
             // keeps its 0 instead of becoming a line point.
             p.AddPath(&other, FALSE);
         }, {0, 1, 0, 1}},
        {"closing marks the figure's last point", [](GraphicsPath& p) {
             p.AddLine(0.0f, 0.0f, 10.0f, 0.0f);
             // This line starts at (10, 10), not where the first one ended, so the join adds an
             // edge and the figure has four points. Closing then turns the last 1 into 0x81.
             p.AddLine(10.0f, 10.0f, 0.0f, 10.0f);
             p.CloseFigure();
         }, {0, 1, 1, 0x81}},
    };
    for (const Case& item : table) {
        GraphicsPath path;
        item.build(path);
        // Only the types are compared; the coordinates of these paths are not checked here.
        EXPECT_EQ(DataOf(path).types, item.types) << item.why;
    }
}

TEST_F(GdiPlusTest, RegionsCombineOverlappingShapes)
{
    struct Case {
        const char* why;
        CombineMode mode;
        RectF bounds;
        std::vector<std::pair<PointF, bool>> probes;
    };
    // The first shape spans x 0 to 20 and the second 10 to 30, so x = 5 lies in the first only, 15
    // in both and 25 in the second only. These three answers tell the five modes apart.
    const PointF left{5, 10}, middle{15, 10}, right{25, 10};
    const std::vector<Case> table = {
        {"intersect keeps the overlap", CombineModeIntersect, {10, 0, 10, 20}, {{left, false}, {middle, true}, {right, false}}},
        {"union keeps both", CombineModeUnion, {0, 0, 30, 20}, {{left, true}, {middle, true}, {right, true}}},
        {"xor drops the overlap", CombineModeXor, {0, 0, 30, 20}, {{left, true}, {middle, false}, {right, true}}},
        {"exclude keeps the first alone", CombineModeExclude, {0, 0, 10, 20}, {{left, true}, {middle, false}, {right, false}}},
        {"complement keeps the second alone", CombineModeComplement, {20, 0, 10, 20}, {{left, false}, {middle, false}, {right, true}}},
    };
    for (const Case& item : table) {
        SCOPED_TRACE(item.why);
        // Made anew for each row because combining changes the region in place.
        Region region(RectF{0, 0, 20, 20});
        GraphicsPath second;
        second.AddRectangle(RectF{10, 0, 20, 20});
        // The order of operands matters: the region is the first one and takes the result, the
        // path is the second. Exclude leaves first minus second, complement second minus first.
        ASSERT_EQ(GdipCombineRegionPath(region.Native(), second.Native(), item.mode), Ok);
        RectF bounds;
        ASSERT_EQ(region.GetBounds(&bounds, nullptr), Ok);
        // Bounds alone cannot tell union from xor, as both span 0 to 30; the probe at x = 15 does
        // that.
        EXPECT_FLOAT_EQ(bounds.X, item.bounds.X);
        EXPECT_FLOAT_EQ(bounds.Y, item.bounds.Y);
        EXPECT_FLOAT_EQ(bounds.Width, item.bounds.Width);
        EXPECT_FLOAT_EQ(bounds.Height, item.bounds.Height);
        for (const auto& [point, inside] : item.probes)
            EXPECT_EQ(region.IsVisible(point.X, point.Y) != FALSE, inside) << point.X;
        // The same shape is checked again as a GDI region, which has whole-number coordinates. The
        // handle belongs to the caller and is freed at the end of the row.
        HRGN handle = region.GetHRGN(nullptr);
        ASSERT_NE(handle, nullptr);
        RECT box{};
        GetRgnBox(handle, &box);
        EXPECT_EQ(box.left, static_cast<LONG>(item.bounds.X));
        // The right edge of a GDI box is exclusive, so it equals X plus Width: 10 + 10 = 20 for
        // the intersection.
        EXPECT_EQ(box.right, static_cast<LONG>(item.bounds.X + item.bounds.Width));
        for (const auto& [point, inside] : item.probes)
            EXPECT_EQ(PtInRegion(handle, static_cast<int>(point.X), static_cast<int>(point.Y)) != FALSE, inside);
        DeleteObject(handle);
    }
    // A region built without a shape covers the whole plane. Its null handle is a valid answer and
    // not a failure, hence the check that the status is still Ok.
    Region infinite;
    EXPECT_TRUE(infinite.IsInfinite(nullptr));
    EXPECT_EQ(infinite.GetHRGN(nullptr), nullptr) << "an infinite region has no handle";
    EXPECT_EQ(infinite.GetLastStatus(), Ok);
}

TEST_F(GdiPlusTest, ClippingLimitsDrawingByPathOrRegionAndCombines)
{
    marlevo::testkit::PixelCanvas canvas(30, -10, 0xFFFFFFFF);
    Graphics graphics(canvas.dc());
    SolidBrush black(Color(255, 0, 0, 0));
    graphics.SetClip(RectF{0, 0, 20, 10});
    Region right(RectF{10, 0, 20, 10});
    // The clip is now x 0 to 20 without 10 to 30, which leaves 0 to 10.
    graphics.SetClip(&right, CombineModeExclude);
    // The fill spans the full width, so only the clip decides what is painted: 15 was taken out by
    // the exclusion and 25 was already outside the first clip.
    graphics.FillRectangle(&black, 0.0f, 0.0f, 30.0f, 10.0f);
    EXPECT_EQ(canvas.rgb(5, 5), 0x000000u);
    EXPECT_EQ(canvas.rgb(15, 5), 0xFFFFFFu);
    EXPECT_EQ(canvas.rgb(25, 5), 0xFFFFFFu);
    // With the clip gone the same brush reaches x = 27, which the first clip had kept out.
    graphics.ResetClip();
    graphics.FillRectangle(&black, 25.0f, 0.0f, 5.0f, 10.0f);
    EXPECT_EQ(canvas.rgb(27, 5), 0x000000u);
}

TEST_F(GdiPlusTest, MeasuredStringsWrapAlignAndStopAtANul)
{
    marlevo::testkit::PixelCanvas canvas(10, -10);
    Graphics graphics(canvas.dc());
    // A size in pixels keeps the text the same size whatever the resolution of the device context.
    Font font(FontFamily::GenericSansSerif(), 12.0f, FontStyleRegular, UnitPixel);
    ASSERT_EQ(font.GetLastStatus(), Ok);
    const std::u16string text = Wide("Hello wide world");
    const auto* chars = reinterpret_cast<const WCHAR*>(text.c_str());
    // A zero width and height mean no limit, so this measures the natural size on one line.
    RectF unlimited{0, 0, 0, 0};
    RectF single;
    INT fitted = 0, lines = 0;
    ASSERT_EQ(graphics.MeasureString(chars, -1, &font, unlimited, nullptr, &single, &fitted, &lines), Ok);
    EXPECT_EQ(lines, 1);
    // Spaces count too: 5 + 1 + 4 + 1 + 5 = 16 characters.
    EXPECT_EQ(fitted, 16);
    EXPECT_GT(single.Width, 60.0f);
    const float lineHeight = font.GetHeight(&graphics);
    EXPECT_NEAR(single.Height, lineHeight, 0.01);

    struct Case {
        const char* why;
        INT flags;
        StringAlignment align;
        int lines;
        bool fitsWidth;
        float left;  // expected x of the measured box, -1 when not checked
    };
    // Taken from the measured width so that the wrapping does not depend on the font: the whole
    // text cannot fit, but two lines can hold it.
    const float narrow = single.Width * 0.75f;
    const std::vector<Case> table = {
        {"wrapped at spaces", 0, StringAlignmentNear, 2, true, 0},
        {"no wrap keeps one line", StringFormatFlagsNoWrap | StringFormatFlagsNoClip, StringAlignmentNear, 1, false, 0},
        {"centred lines", 0, StringAlignmentCenter, 2, true, -1},
        {"far lines end at the right", 0, StringAlignmentFar, 2, true, -1},
    };
    for (const Case& item : table) {
        SCOPED_TRACE(item.why);
        StringFormat format(item.flags);
        format.SetAlignment(item.align);
        RectF box;
        ASSERT_EQ(graphics.MeasureString(chars, -1, &font, RectF{0, 0, narrow, 100}, &format, &box, nullptr, &lines), Ok);
        EXPECT_EQ(lines, item.lines);
        // The unwrapped row is left out because its single line is longer than the box.
        if (item.fitsWidth) {
            EXPECT_LE(box.Width, narrow + 0.01f);
        }
        if (item.left >= 0) {
            EXPECT_FLOAT_EQ(box.X, item.left);
        }
        if (item.align == StringAlignmentCenter) {
            // A centred box has to share its middle with the layout box; half a pixel is allowed.
            EXPECT_NEAR(box.X + box.Width / 2, narrow / 2, 0.5);
        }
        if (item.align == StringAlignmentFar) {
            EXPECT_NEAR(box.X + box.Width, narrow, 0.5);
        }
    }

    // A box as wide as a float goes (how callers ask for the natural size)
    // measures the same width whatever the alignment: a centred or far line
    // sits near 1e38 there, where its x and its right edge are one number.
    for (StringAlignment align : {StringAlignmentNear, StringAlignmentCenter, StringAlignmentFar}) {
        SCOPED_TRACE(int(align));
        StringFormat format(StringFormatFlagsNoWrap);
        format.SetAlignment(align);
        // The vertical alignment is set as well, so the height meets the same huge numbers as the
        // width.
        format.SetLineAlignment(align);
        RectF box;
        ASSERT_EQ(graphics.MeasureString(chars, -1, &font, RectF{0, 0, FLT_MAX, FLT_MAX}, &format, &box, nullptr,
                                         &lines),
                  Ok);
        EXPECT_FLOAT_EQ(box.Width, single.Width);
        EXPECT_NEAR(box.Height, lineHeight, 0.01);
    }

    // A text drawn in the box it measured keeps every character, wherever
    // the box lies: a caller's box passes through double arithmetic and back
    // to single precision, which can take a few low bits off its width.
    for (const char16_t* shortText : {u"1", u"10", u"North"}) {
        RectF natural;
        graphics.MeasureString(reinterpret_cast<const WCHAR*>(shortText), -1, &font, unlimited, nullptr, &natural,
                               nullptr, nullptr);
        for (double left : {0.3, 52.26953125, 1234.56}) {
            SCOPED_TRACE(left);
            const double right = left + natural.Width;
            const RectF own{float(left), 0, float(right - left), natural.Height};
            StringFormat centred(StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
            centred.SetAlignment(StringAlignmentCenter);
            RectF box;
            ASSERT_EQ(graphics.MeasureString(reinterpret_cast<const WCHAR*>(shortText), -1, &font, own, &centred,
                                             &box, &fitted, &lines),
                      Ok);
            // The fitted count must be the full length, 1, 2 or 5 here, which shows that no
            // character was dropped for lack of width.
            EXPECT_EQ(fitted, INT(std::char_traits<char16_t>::length(shortText)));
            EXPECT_FLOAT_EQ(box.Width, natural.Width);
        }
    }

    // A long word breaks between characters.
    const std::u16string word = Wide("Supercalifragilistic");
    // The word has no space to break at, so only a break inside it can keep the lines within 40
    // pixels.
    RectF box;
    graphics.MeasureString(reinterpret_cast<const WCHAR*>(word.c_str()), -1, &font, RectF{0, 0, 40, 200}, nullptr,
                           &box, nullptr, &lines);
    EXPECT_GT(lines, 1);
    EXPECT_LE(box.Width, 40.0f);

    // A count past a NUL stops at the NUL: the bytes of 8-bit text are more than its UTF-16 units.
    const char16_t withNul[] = u"ab\0cdef";
    graphics.MeasureString(reinterpret_cast<const WCHAR*>(withNul), 7, &font, unlimited, nullptr, &box, &fitted, &lines);
    // The count of 7 covers a, b, the NUL and four more letters, but only the first two are
    // fitted.
    EXPECT_EQ(fitted, 2);
    RectF ab;
    graphics.MeasureString(reinterpret_cast<const WCHAR*>(u"ab"), 2, &font, unlimited, nullptr, &ab, nullptr, nullptr);
    // Matching the width of a plain two-letter string shows that nothing behind the NUL was
    // measured.
    EXPECT_FLOAT_EQ(box.Width, ab.Width);
}

TEST_F(GdiPlusTest, FamiliesComeByNameThroughTheFaceTable)
{
    FontFamily known(reinterpret_cast<const WCHAR*>(u"Tahoma"));
    EXPECT_TRUE(known.IsAvailable());
    FontFamily unknown(reinterpret_cast<const WCHAR*>(u"No Such Face"));
    EXPECT_FALSE(unknown.IsAvailable());
    // The failed lookup is kept as the object's status, so a caller can learn the reason after
    // construction.
    EXPECT_EQ(unknown.GetLastStatus(), FontFamilyNotFound);
    const FontFamily* sans = FontFamily::GenericSansSerif();
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(sans->GetEmHeight(FontStyleRegular), 2048);
    EXPECT_GT(sans->GetCellDescent(FontStyleRegular), 0);
    // Line spacing is exactly ascent plus descent, with no extra gap between lines. All these
    // values are in the font's design units, 2048 to the em, not in pixels.
    EXPECT_EQ(sans->GetLineSpacing(FontStyleRegular),
              sans->GetCellAscent(FontStyleRegular) + sans->GetCellDescent(FontStyleRegular));
    // Unlike FontFamily above, a Font made from an unknown name stays usable.
    Font fallback(reinterpret_cast<const WCHAR*>(u"No Such Face"), 10.0f);
    EXPECT_TRUE(fallback.IsAvailable()) << "an unknown family falls back to the generic sans-serif one";
}

}  // namespace
}  // namespace marlevo::gdiplus_test

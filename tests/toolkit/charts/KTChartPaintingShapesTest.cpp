// Painting services of the chart: geometries and data point shapes in
// their colours, markers aligned to the pixel grid, axis label boxes and
// the measuring hooks.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTImage.h"

namespace kt_chart_painting_shapes_test {

namespace {

// Components run from 0 to 1 as red, green, blue and alpha; the recorder writes them as bytes, so
// this one reads #FF0000.
const CKTColor kRed(1, 0, 0, 1);
const CKTColor kBlue(0, 0, 1, 1);
const CKTColor kGreen(0, 1, 0, 1);
const CKTColor kBlack(0, 0, 0, 1);

// Gives the area red with a black outline and the marker blue with a green one. A colour found in
// the log therefore tells which format, and which part of it, the chart took.
struct PaintFixture : ::testing::Test {
    PaintFixture()
    {
        series = AddTestSeries(chart, "A", {1.0, 2.0});
        DAVIChartFormatSeries& f = series->m_format;
        f.m_seriesArea.m_brFillColor = CKTBrush(kRed);
        f.m_seriesArea.m_outlineFormat.m_brLineColor = CKTBrush(kBlack);
        f.m_markerFormat.m_brFillColor = CKTBrush(kBlue);
        f.m_markerFormat.m_outlineFormat.m_brLineColor = CKTBrush(kGreen);
        // The back end decides whether positions are aligned to pixels, so it is fixed here; the
        // alignment test changes it row by row.
        gm.SetType(CKTGraphicsManager::kGdi);
        gm.BindDC(reinterpret_cast<CDC*>(&gm));
        gm.BeginDraw();
        gm.TakeLog();
    }
    // Finds the text anywhere in a line. A short word such as "Fill" thus matches ellipses,
    // rectangles and geometries alike, which makes its absence a strong check.
    static bool Has(const std::vector<std::string>& lines, const std::string& text)
    {
        for (const std::string& l : lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    CKTChartVisualObject chart;
    CKTChartSeries* series = nullptr;
    RecordingGraphicsManager gm;
};

}  // namespace

TEST_F(PaintFixture, DataPointShapesTakeMarkerOrAreaColours)
{
    const CKTEllipse ellipse{CKTPoint(50, 50), 4, 4};
    // The last argument picks the colours: 8 gives those of the marker, 1 those of the area.
    chart.DrawDataPointEllipse(&gm, ellipse, series, 0, 8);
    const std::vector<std::string> marker = gm.TakeLog();
    EXPECT_TRUE(Has(marker, "FillEllipse (50,50) r=4,4 solid(#0000FF)"));
    EXPECT_TRUE(Has(marker, "DrawEllipse (50,50) r=4,4 solid(#00FF00)"));
    chart.DrawDataPointEllipse(&gm, ellipse, series, 0, 1);
    const std::vector<std::string> area = gm.TakeLog();
    EXPECT_TRUE(Has(area, "FillEllipse (50,50) r=4,4 solid(#FF0000)"));
    EXPECT_TRUE(Has(area, "DrawEllipse (50,50) r=4,4 solid(#000000)"));
    // The two flags at the end keep the outline and leave out the fill.
    chart.DrawDataPointRectangle(&gm, CKTRect(10, 20, 10, 20), series, 0, 1, TRUE, FALSE);
    const std::vector<std::string> outlineOnly = gm.TakeLog();
    EXPECT_FALSE(Has(outlineOnly, "Fill"));
    EXPECT_TRUE(Has(outlineOnly, "#000000"));
    chart.DrawDataPointRectangle(&gm, CKTRect(10, 20, 10, 20), nullptr, 0, 1);
    EXPECT_TRUE(gm.TakeLog().empty()) << "no series: nothing";
}

TEST_F(PaintFixture, GeometryOutlineIsLeftOutForFilledShadows)
{
    CKTPointsArray points;
    for (const CKTPoint& p : {CKTPoint(0, 0), CKTPoint(10, 0), CKTPoint(5, 8)}) points.Add(p);
    CKTPolygonGeometry triangle;
    triangle.SetPoints(points, TRUE);
    const CKTBrush fill(kRed), line(kBlack);
    // The outline goes missing in one case alone, a shadow with a fill. In a shadow without a fill
    // the outline has to stay, as otherwise nothing would be drawn.
    const struct {
        BOOL shadow;
        const CKTBrush* fill;
        bool filled, outlined;
    } rows[] = {
        {FALSE, &fill, true, true},
        {TRUE, &fill, true, false},
        {TRUE, nullptr, false, true},
        {FALSE, nullptr, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shadow);
        gm.SetShadowOffset(row.shadow, CKTPoint(2, 2));
        chart.DrawGeometry(&gm, triangle, row.fill, line, 1.0, nullptr);
        const std::vector<std::string> lines = gm.TakeLog();
        EXPECT_EQ(Has(lines, "FillGeometry"), row.filled);
        EXPECT_EQ(Has(lines, "DrawGeometry"), row.outlined);
    }
    gm.SetShadowOffset(FALSE, CKTPoint());
}

TEST_F(PaintFixture, LineWidthsAlignToEvenPixelsAndPixelCentres)
{
    // On GDI the sum of width and extra becomes an even number, the offset is half of it, and the
    // point moves to the centre of its pixel: 1 + 7 = 8, offset 4, and (10.2, 20.7) becomes (10.5,
    // 20.5). The widths 1 and 2.6 both become 2. With Direct2D the sum is 8 as well, but the
    // offset is 0 and the point stays.
    const struct {
        int backEnd;
        double width, extra;
        CKTPoint point;
        double aligned, offset;
        CKTPoint at;
    } rows[] = {
        {CKTGraphicsManager::kGdi, 1.0, 7.0, {10.2, 20.7}, 8.0, 4.0, {10.5, 20.5}},
        {CKTGraphicsManager::kGdi, 1.0, 0.0, {-3.2, 0.0}, 2.0, 1.0, {-3.5, 0.5}},
        {CKTGraphicsManager::kGdi, 2.6, 0.0, {5.0, 5.0}, 2.0, 1.0, {5.5, 5.5}},
        {CKTGraphicsManager::kDirect2D, 1.0, 7.0, {10.2, 20.7}, 8.0, 0.0, {10.2, 20.7}},
        {CKTGraphicsManager::kGdiPlus, 0.4, 0.0, {1.0, 1.0}, 0.0, 0.0, {1.0, 1.0}},
    };
    for (const auto& row : rows) {
        gm.SetType(row.backEnd);
        // No row expects -1, so an output that was never written shows up.
        double aligned = -1, offset = -1;
        CKTPoint at;
        chart.AlignLineWidth(&gm, row.width, row.point, row.extra, aligned, offset, at);
        EXPECT_DOUBLE_EQ(aligned, row.aligned) << row.width;
        EXPECT_DOUBLE_EQ(offset, row.offset);
        EXPECT_EQ(at, row.at);
    }
    double aligned = -1, offset = -1;
    CKTPoint at;
    // A missing manager has to be accepted here too, along with the width that is not a number.
    chart.AlignLineWidth(nullptr, NAN, CKTPoint(1, 1), 0.0, aligned, offset, at);
    EXPECT_DOUBLE_EQ(aligned, 0.0) << "a width that is not a number aligns to none";
}

TEST_F(PaintFixture, MarkersByShapeInMarkerColours)
{
    DAVIChartFormatMarker& marker = series->m_format.m_markerFormat;
    marker.m_options.m_nSize = 7;
    marker.m_options.m_shape = 2;
    // The last argument TRUE takes the position as given; FALSE aligns it first.
    chart.OnDrawMarker(&gm, CKTPoint(50, 40), marker, series, 0, TRUE);
    EXPECT_TRUE(Has(gm.TakeLog(), "FillRectangle [46.5,36.5 53.5,43.5] solid(#0000FF)")) << "x - 3.5 to x + 3.5";
    // Aligned: an outline of 1 around 7 makes 8, the centre on a pixel's centre.
    chart.OnDrawMarker(&gm, CKTPoint(50.2, 40.9), marker, series, 0, FALSE);
    // The centre (50.2, 40.9) moves to (50.5, 40.5), and 3.5 to each side gives 47 to 54 and 37 to
    // 44, whole pixels.
    EXPECT_TRUE(Has(gm.TakeLog(), "FillRectangle [47,37 54,44] solid(#0000FF)"));
    marker.m_options.m_shape = 0;
    chart.OnDrawMarker(&gm, CKTPoint(50, 40), marker, series, 0, TRUE);
    EXPECT_TRUE(Has(gm.TakeLog(), "FillEllipse (50,40) r=3.5,3.5 solid(#0000FF)"));
    // Shape 0 is an ellipse and 2 a rectangle, each with its own drawing call. The others up to 10
    // are painted as geometries, with the green marker outline.
    for (int shape = 1; shape <= 10; ++shape) {
        if (shape == 2) continue;
        marker.m_options.m_shape = shape;
        chart.OnDrawMarker(&gm, CKTPoint(50, 40), marker, series, 0, TRUE);
        const std::vector<std::string> lines = gm.TakeLog();
        EXPECT_TRUE(Has(lines, "FillGeometry")) << shape;
        EXPECT_TRUE(Has(lines, "#00FF00")) << shape;
    }
    // The values just outside 0 to 10 draw nothing at all, instead of falling back to some shape.
    for (int shape : {11, -1}) {
        marker.m_options.m_shape = shape;
        chart.OnDrawMarker(&gm, CKTPoint(50, 40), marker, series, 0, TRUE);
        EXPECT_TRUE(gm.TakeLog().empty()) << shape;
    }
}

TEST_F(PaintFixture, AxisLabelBoxInsetsItsTextAlongTheAxis)
{
    CKTChartAxis* y = chart.GetChartAxis(0);
    CKTChartAxis* x = chart.GetChartAxis(2);
    ASSERT_TRUE(y->IsVertical());
    for (CKTChartAxis* axis : {x, y}) {
        // Padding is multiplied by the scale ratio, so (3, 2) at (2, 2) becomes 6 across and 4
        // down.
        axis->m_axisLabelsFormat.m_szContentPadding = CKTSize(3, 2);
        axis->m_axisLabelsFormat.m_szScaleRatio = CKTSize(2, 2);
        axis->m_axisLabelsFormat.m_brTextColor = CKTBrush(kRed);
    }
    chart.OnDrawAxisLabelBox(&gm, "12", x, CKTRect(10, 50, 100, 120));
    // A horizontal axis takes the padding off left and right alone: 10 + 6 = 16 and 50 - 6 = 44,
    // while 100 to 120 stays.
    EXPECT_TRUE(Has(gm.TakeLog(), "DrawText \"12\" [16,100 44,120]"));
    chart.OnDrawAxisLabelBox(&gm, "12", y, CKTRect(10, 50, 100, 120));
    // A vertical axis takes it off top and bottom alone: 100 + 4 = 104 and 120 - 4 = 116, while 10
    // to 50 stays.
    EXPECT_TRUE(Has(gm.TakeLog(), "DrawText \"12\" [10,104 50,116]"));
    chart.OnDrawAxisLabelBox(&gm, "12", nullptr, CKTRect(10, 50, 100, 120));
    EXPECT_TRUE(gm.TakeLog().empty());
}

TEST_F(PaintFixture, FormatsGiveTheirBrushesOrTheThemes)
{
    DAVIChartFormatArea format;
    const CKTEllipse ellipse{CKTPoint(20, 20), 5, 5};
    chart.DrawEllipseWithFormat(&gm, ellipse, format, 7);
    EXPECT_TRUE(gm.TakeLog().empty()) << "kind 7 has no theme brushes";
    format.m_brFillColor = CKTBrush(kBlue);
    // The format's own brush is used even for a kind without theme brushes; the theme is asked
    // only where the format leaves its brush unset.
    chart.DrawEllipseWithFormat(&gm, ellipse, format, 7);
    EXPECT_TRUE(Has(gm.TakeLog(), "FillEllipse (20,20) r=5,5 solid(#0000FF)"));
    chart.DrawEllipseWithFormat(&gm, ellipse, DAVIChartFormatArea(), 1);
    EXPECT_TRUE(Has(gm.TakeLog(), "FillEllipse")) << "the plot area's theme fill";
    EXPECT_EQ(chart.GetCustomLegendSize(&gm), CKTSize());
    // The two functions take series and index in opposite order but must give the same size.
    EXPECT_EQ(chart.GetLegendKeySizeForPoint(0, series), chart.GetLegendKeySize(series, 0));
}

TEST_F(PaintFixture, SeriesTitleIsTextAloneAndKeptInThumbnailsOnlyWhenAsked)
{
    DAVIChartFormatLabel format;
    // A fill is set on purpose: if the title drew a box, a second line would appear in the log.
    format.m_brFillColor = CKTBrush(kBlue);
    chart.OnDrawSeriesTitle(&gm, "Share", CKTRect(0, 80, 0, 20), format);
    const std::vector<std::string> lines = gm.TakeLog();
    ASSERT_EQ(lines.size(), 1u) << "no box";
    EXPECT_EQ(lines[0].rfind("DrawText \"Share\" [0,0 80,20]", 0), 0u);
    // An empty text and an empty rectangle are each enough to draw nothing.
    chart.OnDrawSeriesTitle(&gm, "", CKTRect(0, 80, 0, 20), format);
    chart.OnDrawSeriesTitle(&gm, "Share", CKTRect(), format);
    EXPECT_TRUE(gm.TakeLog().empty());
    chart.SetThumbnailMode(TRUE, 0);
    chart.OnDrawSeriesTitle(&gm, "Share", CKTRect(0, 80, 0, 20), format);
    EXPECT_TRUE(gm.TakeLog().empty());
    // Bit 0x08 keeps series titles in a thumbnail; with flags 0 the same call drew nothing.
    chart.SetThumbnailMode(TRUE, 0x08);
    chart.OnDrawSeriesTitle(&gm, "Share", CKTRect(0, 80, 0, 20), format);
    EXPECT_EQ(gm.TakeLog().size(), 1u);
}

TEST_F(PaintFixture, ImagesAtTheirOwnSize)
{
    // A bitmap 4 wide and 3 high. DrawImage is given just a position, so the 4x3 in the log has to
    // come from the image.
    CKTImage image(CreateBitmap(4, 3, 1, 32, nullptr), FALSE, TRUE);
    chart.DrawImage(&gm, image, CKTPoint(5, 6));
    EXPECT_TRUE(Has(gm.TakeLog(), "DrawImage (5,6) 4x3"));
    // An image without a bitmap and a missing manager are both passed over without drawing.
    chart.DrawImage(&gm, CKTImage(), CKTPoint(5, 6));
    chart.DrawImage(nullptr, image, CKTPoint(5, 6));
    EXPECT_TRUE(gm.TakeLog().empty());
}

namespace {

// A renderer whose legend key names the series and the point it was asked for.
class PointKeyImpl : public TestChartImpl {
public:
    // Turns the arguments into text, such as "B#2" for point 2 of series B, so the log proves
    // which series and index the chart found for a point.
    void OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rect, const CKTChartSeries* series,
                         int index) override
    {
        const std::string text = std::string(static_cast<LPCSTR>(series->m_strName)) + "#" + std::to_string(index);
        gm->DrawText(text.c_str(), rect, CKTTextFormat(), CKTBrush(kBlack));
    }
};

}  // namespace

TEST_F(PaintFixture, DataPointKeyIsDrawnByTheRendererOfTheSeriesHoldingThePoint)
{
    series->SetChartImpl(new PointKeyImpl);
    CKTChartSeries* second = AddTestSeries(chart, "B", {5.0, 6.0, 7.0});
    second->SetChartImpl(new PointKeyImpl);
    CKTChartSeries* optimized = AddTestSeries(chart, "C", {});
    // Points added this way are handed out through one reused point object, so its address cannot
    // tell which point is meant.
    optimized->AddDataPointsOptimized({1.0, 2.0});
    optimized->SetChartImpl(new PointKeyImpl);
    // Belongs to no series, so the search has to come back without a result.
    CKTChartDataPoint loose(3.0, CHART_VALUE_Y);

    const CKTRect rect(10, 38, 20, 29);
    const struct {
        const CKTChartDataPoint* point;
        const char* expected;  // null: nothing drawn
    } cases[] = {
        {series->GetDataPoint(1), "DrawText \"A#1\" [10,20 38,29]"},
        {second->GetDataPoint(0), "DrawText \"B#0\" [10,20 38,29]"},
        {second->GetDataPoint(2), "DrawText \"B#2\" [10,20 38,29]"},
        {&loose, nullptr},
        {nullptr, nullptr},
        {optimized->GetDataPoint(0), nullptr},  // the reused point names no index
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected != nullptr ? c.expected : "none");
        chart.OnDrawDataPointLegendKey(&gm, rect, c.point);
        std::vector<std::string> lines;
        // Only the text lines count here; the rest of what was recorded does not matter to this
        // test.
        for (const std::string& line : gm.TakeLog())
            if (line.rfind("DrawText", 0) == 0) lines.push_back(line);
        if (c.expected == nullptr) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        // Compares the beginning of the line, since the recorder adds more after the rectangle.
        EXPECT_EQ(lines[0].rfind(c.expected, 0), 0u) << lines[0];
    }
    // Starts at a value the search does not give, which shows that a failed search writes -1 and
    // does not leave the index alone.
    int index = -7;
    EXPECT_EQ(chart.FindSeriesOfDataPoint(&loose, &index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(chart.FindSeriesOfDataPoint(second->GetDataPoint(2), &index), second);
    EXPECT_EQ(index, 2);
}

}  // namespace kt_chart_painting_shapes_test

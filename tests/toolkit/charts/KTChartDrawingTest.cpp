// The chart's drawing pass, recorded: layer order, series passes, thumbnail
// mode, the legend and the data table, and the painting services.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ChartOwnerSpy.h"
#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTPointsArray.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"

namespace {

// Notes the GDI draw flag as the chart asks it to draw series and legend keys.
class FlagProbeImpl : public TestChartImpl {
public:
    // Keeps just the pointer, so the caller's list has to exist for as long as the chart draws
    // with this renderer. Renderers that share one list record their calls in the order the chart
    // makes them.
    explicit FlagProbeImpl(std::vector<std::string>* seen) : m_seen(seen) {}
    void OnDrawDiagram(CKTGraphicsManager*, const CKTRect&, CKTChartSeries*, BOOL) override { Note("series"); }
    void OnDrawLegendKey(CKTGraphicsManager*, const CKTRect&, const CKTChartSeries*, int) override { Note("key"); }

private:
    // Reads the flag at the moment of the call, which shows what the chart has set around this
    // particular step.
    void Note(const char* layer)
    {
        m_seen->push_back(std::string(layer) + (CKTGraphicsManagerGDI::GetGdiDrawFlag() ? " on" : " off"));
    }
    std::vector<std::string>* m_seen;
};

// Gives the tests a titled chart with two series and two separate records. The manager's log shows
// what was drawn through gm and is emptied by every Draw. The other, log, is filled by the series'
// renderers and grows over the whole test, so it also shows drawing that goes to another manager.
struct DrawFixture : ::testing::Test {
    DrawFixture()
    {
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        chart.m_strChartTitle = "Title";
        AddTestSeries(chart, "A", {1.0, 3.0, 2.0}, &log);
        AddTestSeries(chart, "B", {2.0, 1.0, 4.0}, &log);
        chart.SetDirty(TRUE);
        gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
        gm.BeginDraw();
        gm.TakeLog();
    }
    // Flag 1 draws the chart's layers, 2 the dynamic part and 3 both. The chart is not marked
    // dirty here, so a test that changes the layout between two draws has to do that itself.
    std::vector<std::string> Draw(DWORD flags = 1)
    {
        chart.OnDraw(&gm, chart.GetRect(), flags);
        return gm.TakeLog();
    }
    static int Find(const std::vector<std::string>& lines, const std::string& text) { return FindRecorded(lines, text); }

    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
    std::vector<std::string> log;
};

}  // namespace

// A layer's position in the log stands for its depth, with later lines lying on top. Both manager
// types are run because the selection rectangle changes its place between them.
TEST_F(DrawFixture, LayersIn2DOrder)
{
    for (int type : {CKTGraphicsManager::kGdi, CKTGraphicsManager::kDirect2D}) {
        gm.SetType(type);
        chart.SetDirty(TRUE);
        chart.m_bSelecting = TRUE;
        chart.m_ptSelStart = CKTPoint(100.0, 100.0);
        chart.m_ptSelEnd = CKTPoint(150.0, 120.0);
        const std::vector<std::string> lines = Draw();
        SCOPED_TRACE(type);
        const char* order[] = {"FillRectangle", "draw A", "draw B", "markers A", "markers B", "labels A",
                               "labels B", "\"Title\"", "key A", "key B"};
        // Starting at -1 makes a missing first step fail too, since Find gives -1 for it and -1 is
        // not greater than -1.
        int previous = -1;
        for (const char* step : order) {
            const int at = Find(lines, step);
            EXPECT_GT(at, previous) << step;
            previous = at;
        }
        // The selection lies under the series with GDI, over the title otherwise.
        const int selection = Find(lines, "[100,100 150,120]");
        ASSERT_GE(selection, 0);
        if (type == CKTGraphicsManager::kGdi) {
            EXPECT_LT(selection, Find(lines, "draw A"));
        } else {
            EXPECT_GT(selection, Find(lines, "\"Title\""));
        }
        // A complete draw leaves the chart clean.
        EXPECT_FALSE(chart.IsDirty());
    }
}

// A series flagged m_bDrawFirst goes into the first pass, so B comes before A although it was
// added later. The markers stay with their series in its pass and are not gathered at the end. The
// pass counter has to be back at 0 when drawing is done.
TEST_F(DrawFixture, SeriesDrawnInTwoPassesByDrawFirstFlag)
{
    chart.SeriesAt(1)->m_bDrawFirst = TRUE;
    Draw();
    std::vector<std::string> draws;
    // Labels and legend keys are left out of the comparison. Here rfind with position 0 tests
    // whether the text starts with the word.
    std::copy_if(log.begin(), log.end(), std::back_inserter(draws),
                 [](const std::string& l) { return l.rfind("draw", 0) == 0 || l.rfind("markers", 0) == 0; });
    EXPECT_EQ(draws, std::vector<std::string>({"draw B", "markers B", "draw A", "markers A"}));
    EXPECT_EQ(chart.GetSeriesDrawPass(), 0);
}

// With flag 2 alone nothing reaches the manager, but the host window still gets its notification,
// exactly once.
TEST_F(DrawFixture, DynamicOnlyDrawsNothing)
{
    OwnedChart hosted(chart);
    const std::vector<std::string> lines = Draw(2);
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(hosted.Spy().Messages().size(), 1u);
    EXPECT_EQ(hosted.Spy().Messages()[0].message, VIVI_ON_CHART_AFTER_DRAW);
}

// Thumbnail mode also scales the title font by two thirds, so a size of 12 would become 8, and
// leaving the mode must give the old size back. The second argument names parts to keep, which
// then appear again.
TEST_F(DrawFixture, ThumbnailKeepsAreasAxesAndSeriesOnly)
{
    const float size = chart.m_titleFormat.m_textFormat.GetSize();
    chart.SetThumbnailMode(TRUE, 0);
    EXPECT_FLOAT_EQ(chart.m_titleFormat.m_textFormat.GetSize(), static_cast<float>(size * 0.6666666666666666));
    const std::vector<std::string> lines = Draw();
    EXPECT_GE(Find(lines, "draw A"), 0);
    for (const char* gone : {"markers", "labels", "Title", "key"}) EXPECT_EQ(Find(lines, gone), -1) << gone;
    chart.SetThumbnailMode(FALSE, 0);
    EXPECT_FLOAT_EQ(chart.m_titleFormat.m_textFormat.GetSize(), size);

    chart.SetThumbnailMode(TRUE, CKTChartVisualObject::kThumbnailKeepMarkers | CKTChartVisualObject::kThumbnailKeepTitle);
    const std::vector<std::string> kept = Draw();
    EXPECT_GE(Find(kept, "markers A"), 0);
    EXPECT_GE(Find(kept, "\"Title\""), 0);
}

// While a series is being animated, style 3 draws its labels with the animation value as their
// opacity, and styles 4 and 5 leave them out.
TEST_F(DrawFixture, AnimatingSeriesLabelsOnlyWhenFading)
{
    CKTChartSeries* a = chart.SeriesAt(0);
    a->m_bAnimationRunning = TRUE;
    a->m_dblAnimationValue = 0.5;
    struct Row {
        int style;
        bool labels;
    } rows[] = {{3, true}, {4, false}, {5, false}};
    for (const Row& row : rows) {
        a->m_nAnimationStyle = row.style;
        // The manager starts at 0.8 so that the source of the label's opacity can be told: 0.5 is
        // the animation value itself, while a product of the two would be 0.4.
        gm.SetOpacity(0.8);
        const std::vector<std::string> lines = Draw();
        const int at = Find(lines, "labels A");
        EXPECT_EQ(at >= 0, row.labels) << row.style;
        if (row.labels && at >= 0) {
            EXPECT_NE(lines[at].find("o=0.5"), std::string::npos) << lines[at];
        }
        EXPECT_DOUBLE_EQ(gm.GetOpacity(), 0.8);  // given back as found
    }
}

// A rectangle of 20 by 15 pixels leaves no room for a plot. The series must then be skipped, and
// whatever is still drawn must have real coordinates.
TEST_F(DrawFixture, NoPlotMeansNoAxesOrSeries)
{
    chart.SetRect(CKTRect(0.0, 20.0, 0.0, 15.0));
    const std::vector<std::string> lines = Draw();
    EXPECT_EQ(Find(lines, "draw A"), -1);
    for (const std::string& line : lines) EXPECT_EQ(line.find("nan"), std::string::npos) << line;
}

// Position 0 turns the legend off. With position 4 it could be drawn, but no series is visible, so
// no key may appear. SetDirty is needed in between because the first draw left the chart clean.
TEST_F(DrawFixture, LegendNeedsAPositionAndAShownSeries)
{
    chart.m_legendPosition = 0;
    EXPECT_EQ(Find(Draw(), "key A"), -1);
    chart.m_legendPosition = 4;
    chart.SeriesAt(0)->m_bVisible = FALSE;
    chart.SeriesAt(1)->m_bVisible = FALSE;
    chart.SetDirty(TRUE);
    const std::vector<std::string> hidden = Draw();
    EXPECT_EQ(Find(hidden, "key"), -1);
}

// The first draw does the layout that fills in the legend and key rectangles. OnDrawLegend is then
// called on its own, so the log holds the legend and nothing else.
TEST_F(DrawFixture, LegendEntriesAtTheirLayoutRectangles)
{
    Draw();
    const CKTRect& legend = chart.m_rectLegend;
    const CKTSize pad = chart.m_legendAreaFormat.m_szContentPadding;
    gm.TakeLog();
    chart.OnDrawLegend(&gm, legend, chart.m_legendAreaFormat);
    const std::vector<std::string> lines = gm.TakeLog();
    const CKTChartSeries* b = chart.SeriesAt(1);
    CKTRect key = b->m_rectLegendKey;
    // Key rectangles are stored relative to the inside of the legend. The origin added to them is
    // the legend's corner plus the padding, cut to whole pixels: 12.7 would count as 12.
    const double dx = static_cast<int>(legend.left + pad.cx), dy = static_cast<int>(legend.top + pad.cy);
    key = CKTRect(key.left + dx, key.right + dx, key.top + dy, key.bottom + dy);
    EXPECT_GE(Find(lines, "FillRectangle " + RecordingGraphicsManager::Describe(key)), 0);
    // The legend box first, without it when the area is off.
    EXPECT_EQ(Find(lines, "FillRectangle " + RecordingGraphicsManager::Describe(legend)), 0);
    chart.m_bDrawLegendArea = FALSE;
    chart.OnDrawLegend(&gm, legend, chart.m_legendAreaFormat);
    EXPECT_EQ(Find(gm.TakeLog(), RecordingGraphicsManager::Describe(legend)), -1);
}

// The quotes are part of the search, so a whole text has to match. The largest values, 3 in A and
// 4 in B, show that both rows have their numbers.
TEST_F(DrawFixture, DataTableRowsAndValues)
{
    chart.m_bShowDataTable = TRUE;
    const std::vector<std::string> lines = Draw();
    ASSERT_FALSE(chart.m_rectDataTable.IsEmpty());
    for (const char* text : {"\"A\"", "\"B\"", "\"3\"", "\"4\""}) EXPECT_GE(Find(lines, text), 0) << text;
}

// A value cell shows the text its series gives: all the digits of a large
// value at the series' default precision, not a shortened exponent form.
TEST_F(DrawFixture, DataTableValuesAreTheSeriesOwnTexts)
{
    AddTestSeries(chart, "C", {1234567.0, 0.25, 2.0}, &log);
    chart.SetDirty(TRUE);
    chart.m_bShowDataTable = TRUE;
    const std::vector<std::string> lines = Draw();
    EXPECT_GE(Find(lines, "\"1234567\""), 0);
    EXPECT_LT(Find(lines, "e+06"), 0);
    EXPECT_GE(Find(lines, "\"0.25\""), 0);
    CString text;
    CKTChartSeries* c = chart.SeriesAt(2);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->GetDataTableText(0, -1, text));
    EXPECT_STREQ(text.GetString(), "1234567");
    // 0.25 is stored exactly and lies halfway between 0.2 and 0.3, so rounding goes to the even
    // digit.
    EXPECT_TRUE(c->GetDataTableText(1, 1, text));
    EXPECT_STREQ(text.GetString(), "0.2") << "one decimal, as printf rounds 0.25";
    EXPECT_FALSE(c->GetDataTableText(7, -1, text)) << "no such point: no text";
}

// Records the text alignment each text is drawn with.
class AlignmentRecorder : public RecordingGraphicsManager {
public:
    // Notes the alignment and then passes the call on, so the normal log is still kept.
    void DrawText(const CString& text, const CKTRect& rect, const CKTTextFormat& format, const CKTBrush& brush) override
    {
        alignments.push_back(format.GetTextAlignment());
        RecordingGraphicsManager::DrawText(text, rect, format, brush);
    }
    std::vector<int> alignments;
};

// A value cell too narrow for its text draws it from the cell's leading
// edge, so that its beginning shows; one that fits keeps the alignment.
TEST_F(DrawFixture, ADataTableValueTooWideForItsCellShowsItsBeginning)
{
    AlignmentRecorder recorder;
    recorder.BindDC(reinterpret_cast<CDC*>(&recorder));
    recorder.BeginDraw();
    DAVIChartFormatDataTable& table = chart.m_dataTableFormat;
    table.m_labelFormat.m_textFormat.SetTextAlignment(CKTTextFormat::kCentreText);
    const double pad = table.m_szCellPadding.cx;
    struct Row {
        double width;  // of the text inside the padding; the value "3" is 6 wide
        BOOL fitPrecision;
        int alignment;
    } rows[] = {{20.0, FALSE, CKTTextFormat::kCentreText},
                {4.0, FALSE, CKTTextFormat::kLeading},
                {4.0, TRUE, CKTTextFormat::kLeading}};
    for (const Row& row : rows) {
        table.m_bFitValuePrecision = row.fitPrecision;
        recorder.alignments.clear();
        chart.OnDrawDataTableValue(&recorder, CKTRect(0.0, row.width + 2.0 * pad, 0.0, 20.0), chart.SeriesAt(0), 1, 0);
        ASSERT_EQ(recorder.alignments.size(), 1u) << row.width;
        EXPECT_EQ(recorder.alignments[0], row.alignment) << row.width;
    }
    // The change of alignment applies to the one text. If it stayed in the shared format, every
    // later cell would be drawn with it.
    EXPECT_EQ(table.m_labelFormat.m_textFormat.GetTextAlignment(), CKTTextFormat::kCentreText) << "its own left as it was";
}

// Four separate lines are used for an outline of width 1 without a stroke style. Another width or
// a style has to go to the manager as one rectangle. The fill brush is empty, so nothing but the
// outline is logged.
TEST(KTChartPainting, OutlineAsFourLinesOnlyWhenPlain)
{
    CKTChartVisualObject chart;
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
    gm.BeginDraw();
    gm.TakeLog();
    CKTStrokeStyle dashed;
    dashed.SetDashStyle(1);
    const CKTBrush line(CKTColor(0.0, 0.0, 1.0));
    struct Row {
        double width;
        const CKTStrokeStyle* style;
        int lines;
        int rectangles;
    } rows[] = {{1.0, nullptr, 4, 0}, {1.5, nullptr, 0, 1}, {1.0, &dashed, 0, 1}};
    for (const Row& row : rows) {
        chart.DrawRectangle(&gm, CKTRect(10.0, 50.0, 20.0, 40.0), CKTBrush(), line, row.width, row.style);
        const std::vector<std::string> lines = gm.TakeLog();
        // Counts the lines of the current log that begin with the given name.
        const auto count = [&](const char* prefix) {
            return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
        };
        EXPECT_EQ(count("DrawLine"), row.lines) << row.width;
        EXPECT_EQ(count("DrawRectangle"), row.rectangles) << row.width;
    }
}

// The marker's size is 2r, but a pointed shape can reach further than r from its centre. For
// triangles the corners lie at 5 / cos(30°) = 5.77, for the pentagon and the ten-cornered shape 9
// at 5 / cos(18°) = 5.26, and for the hexagon at exactly 5. Codes that give no polygon must return
// FALSE.
TEST(KTChartMarkers, OutlinesOfTheShapeCodes)
{
    const CKTPoint c(50.0, 40.0);
    const double r = 5.0;
    const double triangle = r / std::cos(M_PI / 6.0), pentagon = r / std::cos(M_PI / 10.0);
    struct Row {
        int shape;
        int points;      // 0: no outline
        double outer;    // distance of the farthest corner; 0: not checked
    } rows[] = {
        {0, 0, 0.0},       {1, 3, triangle}, {2, 0, 0.0}, {4, 3, triangle}, {5, 3, triangle},
        {6, 3, triangle},  {7, 5, pentagon}, {8, 6, r},   {9, 10, pentagon}, {11, 0, 0.0},
        {-1, 0, 0.0},
    };
    for (const Row& row : rows) {
        CKTPointsArray polygon;
        const BOOL made = CKTChartVisualObject::CreateMarkerGeometry(c, 2.0 * r, 0.0, row.shape, polygon);
        EXPECT_EQ(made != 0, row.points > 0) << row.shape;
        if (row.points == 0) continue;
        EXPECT_EQ(polygon.GetSize(), row.points) << row.shape;
        double farthest = 0.0;
        // Distances are compared instead of coordinates, so the check holds however the shape is
        // turned.
        for (INT_PTR i = 0; i < polygon.GetSize(); ++i) farthest = std::max(farthest, polygon[i].DistanceTo(c));
        EXPECT_NEAR(farthest, row.outer, 1e-9) << row.shape;
    }
    // The two basic shapes give outlines of their own around the point.
    for (int shape : {3, 10}) {
        CKTPointsArray polygon;
        ASSERT_TRUE(CKTChartVisualObject::CreateMarkerGeometry(c, 2.0 * r, 0.0, shape, polygon)) << shape;
        for (INT_PTR i = 0; i < polygon.GetSize(); ++i) EXPECT_LE(polygon[i].DistanceTo(c), 2.0 * r) << shape;
    }
    // Rotations: shape 5 points down where shape 1 points up.
    CKTPointsArray up, down;
    CKTChartVisualObject::CreateMarkerGeometry(c, 2.0 * r, 0.0, 1, up);
    CKTChartVisualObject::CreateMarkerGeometry(c, 2.0 * r, 0.0, 5, down);
    // Screen y grows downwards, so the tip of the upward triangle has the smallest y and that of
    // the downward one the largest. Both tips must be equally far from the centre.
    double upMin = 1e9, downMax = -1e9;
    for (INT_PTR i = 0; i < 3; ++i) {
        upMin = std::min(upMin, up[i].y);
        downMax = std::max(downMax, down[i].y);
    }
    EXPECT_NEAR(c.y - upMin, downMax - c.y, 1e-9);
}

// A size of 7 around the point (10, 10) reaches 3.5 each way, which gives the square from 6.5 to
// 13.5. Shapes without a simple primitive go through a geometry, and code 11 draws nothing.
TEST(KTChartMarkers, DrawnByShape)
{
    CKTChartVisualObject chart;
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
    gm.BeginDraw();
    gm.TakeLog();
    DAVIChartFormatMarker format;
    format.m_brFillColor = CKTBrush(CKTColor(0.0, 1.0, 0.0));
    format.m_options.m_nSize = 7;
    struct Row {
        int shape;
        const char* first;
    } rows[] = {{0, "FillEllipse"}, {2, "FillRectangle [6.5,6.5 13.5,13.5]"}, {7, "FillGeometry"}, {11, ""}};
    for (const Row& row : rows) {
        format.m_options.m_shape = row.shape;
        chart.DrawMarkerWithFormat(&gm, CKTPoint(10.0, 10.0), format);
        const std::vector<std::string> lines = gm.TakeLog();
        if (row.first[0] == '\0') {
            EXPECT_TRUE(lines.empty()) << row.shape;
            continue;
        }
        ASSERT_FALSE(lines.empty()) << row.shape;
        // Just the start of the first line is compared, since an outline may follow the fill.
        EXPECT_EQ(lines[0].rfind(row.first, 0), 0u) << lines[0];
    }
}

// Draws one scale break across a band from x 10 to 90 and y 100 to 110 in each style. The expected
// lines give the exact insets and overlaps: style 2, for instance, fills 2 pixels beyond both
// sides and draws its edges from 9.5 to 90.5.
TEST(KTChartScaleBreakStyles, BandsAndEdges)
{
    CKTChartVisualObject chart;
    const CKTChartAxis* y = chart.GetChartAxis(0);
    ASSERT_TRUE(y->IsVertical());
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
    gm.BeginDraw();
    gm.TakeLog();
    const CKTBrush fill(CKTColor(1.0, 1.0, 1.0)), line(CKTColor(0.0, 0.0, 0.0));
    const auto P = [](double x, double yy) { return RecordingGraphicsManager::Describe(CKTPoint(x, yy)); };
    // Takes the corners as left, top, right, bottom, the order used in the log, and reorders them
    // for the CKTRect constructor, which wants left, right, top, bottom.
    const auto R = [](double l, double t, double r, double b) {
        return RecordingGraphicsManager::Describe(CKTRect(l, r, t, b));
    };
    // The wavy styles differ in step: style 4 goes 16 pixels across for 4 down, from (9, 100) to
    // (25, 104), and style 5 goes 4 across for 4 down. Their lines run past the band, so they are
    // enclosed by a clip that must be released again. Styles 0 and 6 draw nothing.
    struct Row {
        int style;
        double bottom;
        std::vector<std::string> starts;  // each logged line starts with these, in order
    } rows[] = {
        {1, 110.0, {"FillRectangle " + R(11, 99, 89, 111), "FillRectangle " + R(9, 100, 91, 110)}},
        {2, 110.0, {"FillRectangle " + R(8, 100, 92, 110), "DrawLine " + P(9.5, 100) + "-" + P(90.5, 100),
                    "DrawLine " + P(9.5, 110) + "-" + P(90.5, 110)}},
        {3, 110.0, {"FillRectangle " + R(10, 100, 90, 110), "DrawRectangle " + R(10, 100, 90, 110)}},
        {4, 110.0, {"FillRectangle " + R(10, 100, 90, 110), "SetClipArea", "DrawLines " + P(9, 100) + " " + P(25, 104),
                    "DrawLines " + P(9, 109) + " " + P(25, 113), "ReleaseClipArea"}},
        {5, 110.0, {"FillRectangle " + R(10, 100, 90, 110), "SetClipArea", "DrawLines " + P(9, 100) + " " + P(13, 104),
                    "DrawLines " + P(9, 109) + " " + P(13, 113), "ReleaseClipArea"}},
        // A gap of 3 pixels is too narrow for waves: straight lines.
        {4, 103.0, {"FillRectangle " + R(8, 100, 92, 103), "DrawLine", "DrawLine"}},
        {0, 110.0, {}},
        {6, 110.0, {}},
    };
    for (const Row& row : rows) {
        chart.OnDrawAxisScaleBreak(&gm, CKTRect(10.0, 90.0, 100.0, row.bottom), row.style, fill, line, 1.0, nullptr, 0.0,
                                   0.0, y, CKTRect());
        std::vector<std::string> lines;
        // Creating and destroying geometries puts nothing on the surface, so those lines are left
        // out of the comparison.
        for (const std::string& l : gm.TakeLog()) {
            if (l.rfind("CreateGeometry", 0) != 0 && l.rfind("DestroyGeometry", 0) != 0) lines.push_back(l);
        }
        // The lengths must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(lines.size(), row.starts.size()) << row.style;
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(row.starts[i], 0), 0u) << lines[i];
    }
}

// The off-screen drawing does not show in gm, so the renderers' own log is used to count how often
// series A was really drawn. A second draw must reuse the image and leave the count at 1, and
// SetDirty must raise it to 2.
TEST_F(DrawFixture, ImageCacheReusedUntilTheChartChanges)
{
    OwnedChart hosted(chart);
    // A rectangle away from the origin shows whether the chart's position is still the same after
    // an off-screen draw.
    chart.SetRect(CKTRect(20.0, 420.0, 10.0, 310.0));
    chart.m_bImageCache = TRUE;
    // The layers go to the off-screen manager, not to the paint's.
    const std::vector<std::string> first = Draw();
    EXPECT_EQ(Find(first, "FillRectangle"), -1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "draw A"), 1);
    EXPECT_EQ(chart.GetRect(), CKTRect(20.0, 420.0, 10.0, 310.0));
    // Unchanged: no layer runs again.
    Draw();
    EXPECT_EQ(std::count(log.begin(), log.end(), "draw A"), 1);
    // The dynamic layer asked for as well: only the notification follows.
    hosted.Spy().Clear();
    Draw(3);
    EXPECT_EQ(hosted.Spy().Of(VIVI_ON_CHART_AFTER_DRAW).size(), 1u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "draw A"), 1);
    chart.SetDirty(TRUE);
    Draw();
    EXPECT_EQ(std::count(log.begin(), log.end(), "draw A"), 2);
}

// Without its diagram the chart draws neither the series nor a cached image. The rectangle has to
// be unchanged on this path as well, although image caching is on.
TEST_F(DrawFixture, WithoutDiagramNothingIsDrawnAndTheRectangleStays)
{
    chart.SetRect(CKTRect(20.0, 420.0, 10.0, 310.0));
    chart.m_bImageCache = TRUE;
    chart.DeleteDiagram3D();
    const std::vector<std::string> lines = Draw();
    EXPECT_EQ(Find(lines, "draw A"), -1);
    EXPECT_EQ(Find(lines, "DrawImage"), -1);
    EXPECT_EQ(chart.GetRect(), CKTRect(20.0, 420.0, 10.0, 310.0));
}

// In 3-D one renderer handles the whole scene, so there is a single "draw all" line and no
// separate marker pass. The host gets one message after the scene has begun and another before it
// ends, and they must come in that order.
TEST_F(DrawFixture, LayersIn3DOrder)
{
    OwnedChart hosted(chart);
    chart.m_Category = 21;
    const std::vector<std::string> lines = Draw();
    // The first series with a renderer draws them all; labels follow the scene.
    EXPECT_GE(Find(lines, "draw all A"), 0);
    EXPECT_EQ(Find(lines, "draw all B"), -1);
    EXPECT_EQ(Find(lines, "markers"), -1);
    EXPECT_LT(Find(lines, "draw all A"), Find(lines, "labels A"));
    EXPECT_LT(Find(lines, "labels B"), Find(lines, "\"Title\""));
    std::vector<UINT> messages;
    for (const SpyWnd::Message& m : hosted.Spy().Messages()) messages.push_back(m.message);
    const auto begin = std::find(messages.begin(), messages.end(), VIVI_ON_CHART_AFTER_BEGIN_3DDRAW);
    const auto end = std::find(messages.begin(), messages.end(), VIVI_ON_CHART_BEFORE_END_3DDRAW);
    // An iterator at the end would still compare as later than a found one, so both messages must
    // be found before their order means anything.
    ASSERT_NE(begin, messages.end());
    ASSERT_NE(end, messages.end());
    EXPECT_LT(begin, end);
}

// Runs the same check with wall shapes and with flat walls. In both cases the floor and the back
// walls must be drawn before the series, or they would cover it, and the labels must come after.
TEST_F(DrawFixture, WallShapesComeBeforeTheSeriesAndLabelsAfterIn3D)
{
    chart.m_Category = 21;
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    ASSERT_TRUE(diagram->m_bUseWallsForAxes);
    diagram->m_wallFormat.m_brFurther[2] = CKTBrush(CKTColor(0.5, 0.0, 0.5));  // the floor
    diagram->m_wallFormat.m_brFillColor = CKTBrush(CKTColor(0.0, 0.5, 0.5));   // the back walls
    for (const bool shapes : {true, false}) {
        SCOPED_TRACE(shapes);
        diagram->m_bUseWallsForAxes = shapes;
        chart.SetDirty(TRUE);
        const std::vector<std::string> lines = Draw();
        // The walls are recognised by colour: a component of 0.5 is logged as 80 in hexadecimal,
        // so the floor's (0.5, 0, 0.5) reads #800080 and the back walls' (0, 0.5, 0.5) reads
        // #008080.
        const int floor = Find(lines, "#800080");
        const int back = Find(lines, "#008080");
        const int series = Find(lines, "draw all A");
        ASSERT_GE(floor, 0);
        ASSERT_GE(back, 0);
        ASSERT_GE(series, 0);
        EXPECT_LT(floor, series);
        EXPECT_LT(back, series);
        EXPECT_LT(series, Find(lines, "labels A"));
    }
}

namespace {

// The left edge of the rectangle a text was drawn in; NaN when not drawn.
double TextLeft(const std::vector<std::string>& lines, const std::string& text)
{
    const std::string prefix = "DrawText \"" + text + "\" [";
    for (const std::string& l : lines) {
        if (l.rfind(prefix, 0) == 0) return std::stod(l.substr(prefix.size()));
    }
    return NAN;
}

}  // namespace

// Series A gets the values 11.5 to 13.5 because they differ from every value in B, which lets a
// text identify its column. When the X axis is reversed, the columns must run from right to left
// like the points above them.
TEST_F(DrawFixture, DataTableColumnsFollowTheAxisDirection)
{
    chart.m_bShowDataTable = TRUE;
    chart.SeriesAt(0)->RemoveAllDataPoints();
    for (double v : {11.5, 12.5, 13.5}) chart.SeriesAt(0)->AddDataPoint(v);
    const std::vector<std::string> forward = Draw();
    ASSERT_FALSE(chart.m_rectDataTable.IsEmpty());
    EXPECT_LT(TextLeft(forward, "11.5"), TextLeft(forward, "12.5"));
    EXPECT_LT(TextLeft(forward, "12.5"), TextLeft(forward, "13.5"));
    chart.GetChartAxis(2)->m_bReverseOrder = TRUE;
    // The first draw left the chart clean, so it has to be marked for a new layout with the
    // reversed axis.
    chart.SetDirty(TRUE);
    const std::vector<std::string> reversed = Draw();
    EXPECT_GT(TextLeft(reversed, "11.5"), TextLeft(reversed, "12.5"));
    EXPECT_GT(TextLeft(reversed, "12.5"), TextLeft(reversed, "13.5"));
}

// Interlacing has to count the rows really drawn. C is the third series but takes the second row,
// and that row must stay unfilled. Counting by series position would give C the even index 2 and
// colour it like A's row at index 0.
TEST_F(DrawFixture, DataTableInterlaceOverDrawnRows)
{
    chart.m_bShowDataTable = TRUE;
    AddTestSeries(chart, "C", {5.0, 6.0, 7.0}, &log);
    chart.SeriesAt(1)->m_bIncludeInDataTable = FALSE;  // no row: A and C are rows 0 and 1
    chart.m_dataTableFormat.m_bInterlaced = TRUE;
    chart.m_dataTableFormat.m_brInterlaceColor = CKTBrush(CKTColor(0.0, 0.0, 1.0));
    const std::vector<std::string> lines = Draw();
    const CKTRect& t = chart.m_rectDataTable;
    ASSERT_FALSE(t.IsEmpty());
    const double row = chart.m_dblDataTableRowHeight;
    // Series B has no row, so the table is two rows high, not three.
    EXPECT_DOUBLE_EQ(t.Height(), 2.0 * row);
    const std::string firstRow = "FillRectangle " + RecordingGraphicsManager::Describe(CKTRect(t.left, t.right, t.top, t.top + row));
    const std::string secondRow =
        "FillRectangle " + RecordingGraphicsManager::Describe(CKTRect(t.left, t.right, t.top + row, t.top + 2 * row));
    EXPECT_GE(Find(lines, firstRow), 0);
    EXPECT_EQ(Find(lines, secondRow), -1);
    // B has its legend entry only; C its legend entry and its row.
    const auto count = [&](const char* prefix) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    };
    EXPECT_EQ(count("DrawText \"B\""), 1);
    EXPECT_EQ(count("DrawText \"C\""), 2);
}

// The series' line width is held between 1 and 7 pixels: 10 is drawn as 7 and 0.5 as 1, while 2
// stays as it is. For m_nShowLine, -1 draws the line just as 1 does, and 0 suppresses it.
TEST(KTChartPainting, SeriesLineWidthsAndVisibility)
{
    CKTChartVisualObject chart;
    CKTChartSeries* series = chart.GetSeries(0);
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
    gm.BeginDraw();
    gm.TakeLog();
    struct Row {
        double width;
        int show;
        // The blank after the number is part of the search, so "w=1 " cannot match a width of 10.
        const char* expected;  // the stroke part of the line; "" nothing drawn
    } rows[] = {{10.0, 1, "w=7 "}, {0.5, 1, "w=1 "}, {2.0, -1, "w=2 "}, {2.0, 0, ""}};
    for (const Row& row : rows) {
        series->m_format.m_seriesArea.m_outlineFormat.m_dblWidth = row.width;
        series->m_format.m_nShowLine = row.show;
        chart.DrawLineWithFormat(&gm, CKTPoint(0.0, 0.0), CKTPoint(10.0, 0.0), series, -1);
        const std::vector<std::string> lines = gm.TakeLog();
        if (row.expected[0] == '\0') {
            EXPECT_TRUE(lines.empty()) << row.width;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << row.width;
        EXPECT_NE(lines[0].find(row.expected), std::string::npos) << lines[0];
    }
}

// Builds up one label step by step: first the box and text, then the leader line and the legend
// key. The leader depends on m_bHasConnector and not on the two points, which are already set in
// the first draw, where no line may appear.
TEST(KTChartPainting, DataLabelLeaderBoxKeyAndText)
{
    CKTChartVisualObject chart;
    CKTChartSeries* series = AddTestSeries(chart, "S", {4.0, NAN});
    CKTChartDataPoint* point = series->GetDataPoint(0);
    point->m_ptConnectorStart = CKTPoint(0.0, 0.0);  // a leader line from the origin is still a line
    point->m_ptConnectorEnd = CKTPoint(30.0, 20.0);
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
    gm.BeginDraw();
    gm.TakeLog();
    DAVIChartDataLabelOptions& options = series->m_format.m_dataLabelFormat.m_options;
    const CKTRect rect(30.0, 90.0, 10.0, 30.0);
    // Draws the label for the given point and returns just what that call recorded.
    const auto draw = [&](int index) {
        chart.OnDrawDataLabel(&gm, rect, "4", series, index);
        return gm.TakeLog();
    };
    const auto find = [](const std::vector<std::string>& lines, const std::string& prefix) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }) !=
               lines.end();
    };
    const std::string leader = "DrawLine " + RecordingGraphicsManager::Describe(CKTPoint(0.0, 0.0)) + "-" +
                               RecordingGraphicsManager::Describe(CKTPoint(30.0, 20.0));
    std::vector<std::string> lines = draw(0);
    EXPECT_FALSE(find(lines, leader));  // no connector placed
    EXPECT_TRUE(find(lines, "FillRectangle " + RecordingGraphicsManager::Describe(rect)));
    EXPECT_TRUE(find(lines, "DrawText \"4\""));

    point->m_bHasConnector = TRUE;
    options.m_bShowLegendKey = TRUE;
    lines = draw(0);
    EXPECT_TRUE(find(lines, leader));
    // The key at the left of the text, centred on the label; the text after it.
    const CKTSize pad = series->m_format.m_dataLabelFormat.m_szContentPadding;
    // The key is 10 wide and 8 high. Its middle is that of the label, (10 + 30) / 2 = 20, so it
    // reaches from 16 to 24.
    const CKTRect key(rect.left + pad.cx, rect.left + pad.cx + 10.0, 16.0, 24.0);
    EXPECT_TRUE(find(lines, "FillRectangle " + RecordingGraphicsManager::Describe(key)));
    // The text area starts after the key and its spacing and gives up the padding on the other
    // three sides.
    const CKTRect text(key.right + options.m_nLegendKeySpacing, rect.right - pad.cx, rect.top + pad.cy,
                       rect.bottom - pad.cy);
    EXPECT_TRUE(find(lines, "DrawText \"4\" " + RecordingGraphicsManager::Describe(text)));

    // Point 1 was added as NaN, so it has no value to label. In thumbnail mode even the valid
    // point 0 gets no label.
    EXPECT_TRUE(draw(1).empty());  // an empty point
    chart.m_bThumbnailMode = TRUE;
    EXPECT_TRUE(draw(0).empty());
}

// Runs complete draws with input that strains the arithmetic and looks for "nan" or "inf" in any
// logged line. It covers too little space, values that are not finite, a range near the limit of a
// double, and a logarithmic axis with values that have no logarithm.
TEST_F(DrawFixture, HostileChartsRecordOnlyFiniteCoordinates)
{
    // At 1e18 neighbouring doubles are 128 apart, so adding 100 gives the very next representable
    // number. The range is then a single step wide, and scale steps smaller than that would be
    // lost when added.
    struct Row {
        CKTRect rect;
        std::vector<double> values;
    } rows[] = {
        {CKTRect(0.0, 40.0, 0.0, 30.0), {1.0, 2.0, 3.0}},
        {CKTRect(0.0, 400.0, 0.0, 300.0), {NAN, INFINITY}},
        {CKTRect(0.0, 400.0, 0.0, 300.0), {-1e300, 1e300}},
        {CKTRect(0.0, 400.0, 0.0, 300.0), {1e18, 1e18 + 100.0}},
        {CKTRect(0.0, 400.0, 0.0, 300.0), {0.0, -5.0, 10.0}},
    };
    for (const Row& row : rows) {
        CKTChartVisualObject c;
        c.SetRect(row.rect);
        c.m_strChartTitle = "Title";
        c.m_bShowDataTable = TRUE;
        AddTestSeries(c, "A", row.values);
        // True for the last row alone, the one with three values and a negative second one. The
        // others keep a linear axis.
        c.GetChartAxis(0)->SetLogScale(row.values.size() == 3 && row.values[1] < 0.0);
        c.GetChartAxis(0)->m_bShowMajorGridLines = TRUE;
        c.SetDirty(TRUE);
        c.OnDraw(&gm, c.GetRect(), 1);
        for (const std::string& line : gm.TakeLog()) {
            EXPECT_EQ(line.find("nan"), std::string::npos) << line;
            EXPECT_EQ(line.find("inf"), std::string::npos) << line;
        }
    }
}

// A hit has to follow the drawn shape and not its bounding box. The point (54, 44) is 4 away both
// ways, inside the box of half size 5, but its distance of 5.66 puts it outside the circle. A NaN
// coordinate must count as a miss.
TEST(KTChartMarkers, HitsFollowTheShape)
{
    CKTChartVisualObject chart;
    DAVIChartFormatMarker format;
    format.m_options.m_nSize = 10;  // half size 5
    const CKTPoint at(50.0, 40.0);
    const struct {
        int shape;
        CKTPoint point;
        BOOL hit;
    } rows[] = {
        {0, {54.9, 40.0}, TRUE},  {0, {54.0, 44.0}, FALSE},  // outside the circle, inside its box
        {2, {55.0, 45.0}, TRUE},  {2, {45.0, 35.0}, TRUE},   // square edges included
        {2, {55.1, 40.0}, FALSE}, {3, {50.0, 40.0}, TRUE},
        {3, {50.0, 48.0}, FALSE}, {11, {50.0, 40.0}, FALSE},  // shapes above 10 are not drawn
        {0, {NAN, 40.0}, FALSE},
    };
    for (const auto& row : rows) {
        format.m_options.m_shape = row.shape;
        EXPECT_EQ(chart.HitTestMarker(row.point, at, format, FALSE), row.hit) << row.shape << " " << row.point.x;
    }
    format.m_options.m_nSize = 0;
    format.m_options.m_shape = 0;
    EXPECT_FALSE(chart.HitTestMarker(at, at, format, FALSE)) << "a marker of size 0 has no area";
}

// A filled ellipse is drawn as a fill, an outline and then a second, smaller ellipse in the fill
// colour that closes the seam between them. The seam belongs to the fill: it is drawn without an
// outline too, but not when the fill is switched off or its brush is empty.
TEST(KTChartPainting, EllipseFillOutlineAndInnerSeam)
{
    CKTChartVisualObject chart;
    RecordingGraphicsManager gm;
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    gm.TakeLog();
    const CKTEllipse ellipse{CKTPoint(50.0, 40.0), 10.0, 6.0};
    const CKTBrush fill(CKTColor(0.9, 0.1, 0.5)), line(CKTColor(0.1, 0.2, 0.3)), none;
    const std::string f = RecordingGraphicsManager::Describe(fill), l = RecordingGraphicsManager::Describe(line);
    const struct {
        const CKTBrush& fill;
        const CKTBrush& line;
        BOOL noFill, noOutline;
        std::vector<std::string> expected;  // brushes in drawing order
    } rows[] = {
        {fill, line, FALSE, FALSE, {f, l, f}},
        {fill, line, TRUE, FALSE, {l}},
        {fill, line, FALSE, TRUE, {f, f}},
        {none, line, FALSE, FALSE, {l}},
        {fill, none, FALSE, FALSE, {f, f}},
    };
    for (const auto& row : rows) {
        chart.DrawEllipse(&gm, ellipse, row.fill, row.line, 1.0, nullptr, row.noFill, row.noOutline);
        const std::vector<std::string> lines = gm.TakeLog();
        ASSERT_EQ(lines.size(), row.expected.size());
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(row.expected[i]), std::string::npos) << lines[i];
    }
    // The seam ellipse is one pixel smaller each way; a tiny ellipse gets none.
    chart.DrawEllipse(&gm, CKTEllipse{CKTPoint(5.0, 5.0), 0.5, 3.0}, fill, none, 1.0, nullptr);
    EXPECT_EQ(gm.TakeLog().size(), 1u);
}

// The flag is shared by the whole process, so the chart has to set it for the series and then give
// the caller's value back. The legend keys are drawn after that, which is why they see "off" or
// "on" according to what was set before the draw.
TEST_F(DrawFixture, SeriesDrawWithTheGdiDrawFlagSetAndTheCallersFlagComesBack)
{
    std::vector<std::string> seen;
    for (int i = 0; i < chart.GetDataCount(); ++i) chart.GetSeries(i)->SetChartImpl(new FlagProbeImpl(&seen));
    // The expected notes follow the order of drawing, with both series before both keys. In 3-D
    // there is one note for the series, since one renderer draws them all, but still a key for
    // each of the two.
    struct Case {
        int category;
        BOOL before;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {1, FALSE, {"series on", "series on", "key off", "key off"}},
        {1, TRUE, {"series on", "series on", "key on", "key on"}},
        {21, FALSE, {"series on", "key off", "key off"}},  // 3-D: the first series draws them all
    };
    for (const Case& c : cases) {
        // Combines both inputs into one number for the failure message, such as 11 for category 1
        // with the flag set.
        SCOPED_TRACE(c.category * 10 + c.before);
        chart.m_Category = c.category;
        chart.SetDirty(TRUE);
        // The probes keep adding to the same list, so it is emptied for each case.
        seen.clear();
        CKTGraphicsManagerGDI::SetGdiDrawFlag(c.before);
        Draw();
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(CKTGraphicsManagerGDI::GetGdiDrawFlag(), c.before);
    }
    // Left at TRUE after a failed check, the flag could affect tests that run later in the same
    // process.
    CKTGraphicsManagerGDI::SetGdiDrawFlag(FALSE);
}

// Leaving a series out of the legend is not the same as hiding it: the key goes, the drawing
// stays.
TEST_F(DrawFixture, ASeriesOutOfTheLegendHasNoKey)
{
    chart.GetSeries(1)->m_bInLegend = FALSE;
    chart.SetDirty(TRUE);
    const std::vector<std::string> lines = Draw();
    EXPECT_GE(Find(lines, "key A"), 0);
    EXPECT_EQ(Find(lines, "key B"), -1);
    EXPECT_GE(Find(lines, "draw B"), 0);  // still drawn
}

namespace {

// Where each text was drawn, by text.
struct DrawnText {
    std::string text;
    CKTRect rect;
};

// Turns the log's text lines into texts with their rectangles, and a line counts only when all
// five fields were read. The width of 63 leaves room for the terminating zero in the buffer of 64,
// so a longer text does not match and is skipped. An empty text is skipped as well, because the
// bracket pattern needs at least one character.
std::vector<DrawnText> DrawnTexts(const std::vector<std::string>& lines)
{
    std::vector<DrawnText> texts;
    for (const std::string& line : lines) {
        char text[64] = {};
        CKTRect r;
        if (std::sscanf(line.c_str(), "DrawText \"%63[^\"]\" [%lf,%lf %lf,%lf]", text, &r.left, &r.top, &r.right,
                        &r.bottom) == 5)
            texts.push_back({text, r});
    }
    return texts;
}

}  // namespace

// One column per category: the value centred under its point, the
// category's header label inside the column.
TEST_F(DrawFixture, DataTableColumnsSpanOneCategoryEach)
{
    chart.m_bShowDataTable = TRUE;
    chart.SeriesAt(0)->RemoveAllDataPoints();
    for (double v : {11.25, 12.75, 13.25}) chart.SeriesAt(0)->AddDataPoint(v);
    for (const BOOL reversed : {FALSE, TRUE}) {
        SCOPED_TRACE(reversed);
        CKTChartAxis* x = chart.GetChartAxis(2);
        x->m_bReverseOrder = reversed;
        chart.SetDirty(TRUE);
        const std::vector<DrawnText> texts = DrawnTexts(Draw());
        const CKTRect& table = chart.m_rectDataTable;
        ASSERT_FALSE(table.IsEmpty());
        // Half the distance between two neighbouring points, which is half the width of a column.
        const double half = std::fabs(x->ValueToScreenPoint(2.0).x - x->ValueToScreenPoint(1.0).x) / 2.0;
        const char* values[] = {"11.25", "12.75", "13.25"};
        for (int k = 0; k < 3; ++k) {
            const double point = x->ValueToScreenPoint(k + 1.0).x;
            const auto value = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) { return t.text == values[k]; });
            ASSERT_NE(value, texts.end()) << values[k];
            EXPECT_NEAR((value->rect.left + value->rect.right) / 2.0, point, 1.0) << values[k];
            const std::string name = std::to_string(k + 1);
            // The names "1" to "3" can also turn up as table values or axis labels. The header is
            // therefore looked for between the plot's lower edge and the table's upper edge.
            const auto header = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& t) {
                return t.text == name && t.rect.bottom <= table.top + 1.0 && t.rect.top >= chart.m_rectPlotArea.bottom;
            });
            ASSERT_NE(header, texts.end()) << name;
            EXPECT_GE(header->rect.left, point - half - 1.0) << name;
            EXPECT_LE(header->rect.right, point + half + 1.0) << name;
        }
        // The columns' edges are the category boundaries, the grid lines' middles.
        for (const CKTRect& hit : x->GetGridLineRects(TRUE)) {
            const double boundary = (hit.left + hit.right) / 2.0;
            const double categories = std::fabs(boundary - x->ValueToScreenPoint(1.0, TRUE).x) / (2.0 * half);
            EXPECT_NEAR(categories, std::round(categories), 1.0 / (2.0 * half)) << boundary;
        }
    }
}

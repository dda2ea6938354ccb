// The percent, pie and doughnut series and the pie renderers: shares and
// grouping, sorting, cells and captions, slice layout, the compound
// shapes each slice is drawn with, the 3-D painter's order, hit tests,
// dragging, and changes of data between paints.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTChartDoughnutSeries.h"
#include "toolkit/charts/KTChartPieSeries.h"
#include "toolkit/charts/KTChartPyramidSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTDoughnutChartImpl.h"
#include "toolkit/charts/KTPieChartImpl.h"
#include "toolkit/charts/KTTorusChartImpl.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometry.h"

namespace {

// Stands for an empty point in lists of values. NaN never compares equal, not even to itself, so
// code that reads such a list must ask std::isnan and call AddEmptyDataPoint, as Add and
// SharesFollowTheTable do.
constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();

// One series with its grouping options and the shares expected of it. The per-point arrays have
// room for six, of which the first count are read; sorted is read up to sortedCount.
struct ShareCase {
    const char* name;
    int count;
    double values[6];
    // In percent. A value above zero also switches grouping on, so zero means a row without a
    // group.
    double threshold;
    BOOL merge, sort;
    double total, groupedTotal;
    int group;
    // The share as GetValue returns it. An empty share is compared as 0, so a point without one
    // has 0 here.
    double percent[6];
    // The share as GetPercent returns it, which may differ from percent once small values are
    // grouped.
    double drawnPercent[6];
    // In turn: whether the point has a value in the group percent component, whether grouping
    // hides it, and whether the legend shows it.
    BOOL carries[6], hidden[6], legend[6];
    int sortedCount;
    int sorted[6];
};

// One slice placed by hand and the place expected for its data label. Angles are in degrees
// clockwise from 12 o'clock and are turned into radians before use.
struct SliceLabelCase {
    const char* name;
    int type, hole, position;
    double start, end, height, distance, scale;
    double x, y;
    // Tells which point of the label must lie at x, y: 0 to 3 are the corners named by
    // LabelCorner, other codes the centre. Code 5 also moves the expected centre inward by half
    // the label's size.
    int corner;
    BOOL connector;
};

// One pie and the geometry expected after layout. The value arrays hold up to five slices, of
// which the first count are used.
struct PieCase {
    const char* name;
    int count;
    double values[5];
    // In the order of the CKTRect constructor: left, right, top, bottom.
    double rect[4];
    int startAngle;
    double explosion;
    // Zero means that the slice gets no explosion of its own; the test then stores nothing for it.
    double sliceExplosion[5];
    BOOL is3D;
    double angle3D;
    int height3D;
    // Indexed by slice, then by screen point number, then x and y. All seven points of each slice
    // are compared, including those that hold angles or radii and not positions.
    double points[5][7][2];
    // Length of the painter's order, read for 3-D rows only. It is kept apart from count because
    // order has room for eight entries against five slices.
    int orderCount;
    int order[8];
};

#include "generated/percent_pie_table.inc"

constexpr double kTolerance = 1e-6;

// Records the compound chart shapes with their arguments and the
// manager's opacity at the time.
class ShapeRecorder : public RecordingGraphicsManager {
public:
    // Like the other overrides here, this one notes the call and does not pass it to the base
    // class, so compound shapes end up in shapes and not in the base recorder's log.
    void DrawPie(const CKTEllipse& e, double start, double finish, const CKTBrush& fill, const CKTBrush&,
                 double offset, double, const CKTStrokeStyle*) override
    {
        Note("Pie", e, start, finish, fill, "off=" + Num(offset));
    }
    void DrawDoughnut(const CKTEllipse& e, double hole, double start, double finish, const CKTBrush& fill,
                      const CKTBrush&, double, double, const CKTStrokeStyle*) override
    {
        Note("Doughnut", e, start, finish, fill, "hole=" + Num(hole));
    }
    // The top brush stands for the slice's colour; the two other brushes are ignored. The faces
    // mask is written in decimal, so 0x20 reads "faces=32".
    void Draw3DPie(const CKTEllipse& e, double height, double start, double finish, const CKTBrush& top,
                   const CKTBrush&, const CKTBrush&, double, int faces, double, const CKTStrokeStyle*) override
    {
        Note("Pie3D", e, start, finish, top, "h=" + Num(height) + " faces=" + std::to_string(faces));
    }
    void Draw3DDoughnut(const CKTEllipse& e, double hole, double height, double start, double finish,
                        const CKTBrush& top, const CKTBrush&, const CKTBrush&, double, int faces, double,
                        const CKTStrokeStyle*) override
    {
        Note("Doughnut3D", e, start, finish, top,
             "hole=" + Num(hole) + " h=" + Num(height) + " faces=" + std::to_string(faces));
    }
    void DrawTorus(const CKTEllipse& e, double thickness, double start, double finish, const CKTBrush& fill,
                   const CKTBrush&, const CKTBrush&, double, int faces) override
    {
        Note("Torus", e, start, finish, fill, "tube=" + Num(thickness) + " faces=" + std::to_string(faces));
    }

    // The three vectors grow together, one entry for each shape, so the same index in each refers
    // to the same call. Note only appends, which is why tests take a new recorder for each
    // drawing.
    std::vector<std::string> shapes;
    std::vector<double> opacities;
    std::vector<int> gradients;  // of each shape's fill

private:
    // Four significant digits keep the texts short enough to compare. Values under 1e-9 in size
    // become 0, so a rounding rest such as -1e-17 does not print as a different number. NaN fails
    // that comparison and prints as "nan", which NumericEdgesDrawNothingStrange searches for.
    static std::string Num(double v)
    {
        char text[40];
        std::snprintf(text, sizeof text, "%.4g", std::fabs(v) < 1e-9 ? 0.0 : v);
        return text;
    }
    // Colour channels run from 0 to 1 and are rounded, not cut: 0.5 gives 127.5 and so 128.
    static std::string Byte(double v) { return std::to_string(std::lround(v * 255.0)); }
    // The order of the parts is fixed because tests match both prefixes and substrings: kind,
    // centre, radii, angles, the extra part, then the colour at the end.
    void Note(const char* what, const CKTEllipse& e, double start, double finish, const CKTBrush& fill,
              const std::string& extra)
    {
        const CKTColor c = fill.GetColor();
        shapes.push_back(std::string(what) + " c=" + Num(e.centre.x) + "," + Num(e.centre.y) + " r=" +
                         Num(e.radiusX) + "," + Num(e.radiusY) + " a=" + Num(start) + ".." + Num(finish) + " " +
                         extra + " rgb=" + Byte(c.r) + "," + Byte(c.g) + "," + Byte(c.b));
        // Read during the call, since a renderer may set the opacity for one slice and put it back
        // before the test can look.
        opacities.push_back(GetOpacity());
        gradients.push_back(fill.GetGradientType());
    }
};

// Each test gets a new chart of 400 by 300, whose centre (200,150) recurs in the expected numbers.
struct PieFixture : ::testing::Test {
    PieFixture() { chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0)); }
    // The cast is unchecked, so type must be a kind derived from the pie series. Tests that need
    // pyramids or funnels create the series themselves.
    CKTChartPieSeries* Add(const std::vector<double>& values, int type = 2)
    {
        chart.m_Category = type;
        auto* s = static_cast<CKTChartPieSeries*>(chart.CreateSeries(type, 1));
        chart.AddSeries(s);
        for (double v : values) {
            // NaN never reaches AddDataPoint by this way, while infinities do.
            if (std::isnan(v)) s->AddEmptyDataPoint();
            else s->AddDataPoint(v);
        }
        return s;
    }
    // Fills the slices' screen points, which drawing, hit tests and dragging read afterwards. It
    // measures with gm, so nothing of the layout shows up in a test's own recorder.
    void Layout(CKTChartSeries* s, const CKTRect& rect = CKTRect(0.0, 400.0, 0.0, 300.0))
    {
        s->GetChartImpl()->OnCalcScreenPositions(&gm, rect, s);
    }
    // Runs the renderer alone, without the chart around it. The rectangle passed is empty, so the
    // slices have to come from the screen points of an earlier layout.
    std::vector<std::string> Draw(CKTChartSeries* s, ShapeRecorder& out)
    {
        BeginRecording(out);
        s->GetChartImpl()->OnDrawDiagram(&out, CKTRect(), s, FALSE);
        return out.shapes;
    }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

}  // namespace

// ---- Shares, grouping and sorting ----

TEST_F(PieFixture, SharesFollowTheTable)
{
    for (const ShareCase& c : kShareCases) {
        SCOPED_TRACE(c.name);
        // Takes out the previous row's series; left in place, it would take a share of the plot
        // and of the legend.
        chart.RemoveSeries(-1, TRUE);
        CKTChartPieSeries* s = Add({});
        // The options go in before the points, so the shares are first worked out with them in
        // force. That is why the points are added below and not by Add.
        s->m_bGroupSmallValues = c.threshold > 0.0;
        s->m_dblGroupThreshold = c.threshold;
        s->m_bMergeGroupedLegendEntries = c.merge;
        s->m_bSortByValue = c.sort;
        for (int i = 0; i < c.count; ++i) {
            if (std::isnan(c.values[i])) s->AddEmptyDataPoint();
            else s->AddDataPoint(c.values[i]);
        }
        EXPECT_NEAR(s->GetTotal(), c.total, kTolerance);
        EXPECT_NEAR(s->GetGroupedTotal(), c.groupedTotal, kTolerance);
        EXPECT_EQ(s->GetGroupPointIndex(), c.group);
        for (int i = 0; i < c.count; ++i) {
            const CKTChartValue share = s->GetValue(i, CKTChartPercentSeries::kPercentComponent);
            // An empty value has no meaningful number, so it is read as 0 to match the table.
            EXPECT_NEAR(share.isEmpty ? 0.0 : share.value, c.percent[i], kTolerance) << i;
            EXPECT_NEAR(s->GetPercent(i), c.drawnPercent[i], kTolerance) << i;
            EXPECT_EQ(!s->GetValue(i, CKTChartPercentSeries::kGroupPercentComponent).isEmpty, c.carries[i]) << i;
            EXPECT_EQ(s->IsHiddenByGrouping(i), c.hidden[i]) << i;
            EXPECT_EQ(s->IsDataPointShownInLegend(i), c.legend[i]) << i;
        }
        // Stops the test here on a wrong length, as the loop below would otherwise index past the
        // end.
        ASSERT_EQ(static_cast<int>(s->GetSortedPoints().size()), c.sortedCount);
        for (int k = 0; k < c.sortedCount; ++k) EXPECT_EQ(s->GetSortedPoints()[k], c.sorted[k]) << k;
    }
}

TEST_F(PieFixture, GroupPointAnswersTheGroupsValues)
{
    CKTChartPieSeries* s = Add({});
    s->m_bGroupSmallValues = TRUE;
    s->m_dblGroupThreshold = 5.0;
    // The total is 100, so each value is also its percentage. 3 and 2 lie below the threshold and
    // form the group; 5 equals the threshold and stays out. Point 1, the first of the small ones,
    // answers for the group.
    for (double v : {90.0, 3.0, 2.0, 5.0}) s->AddDataPoint(v);
    // The group's sum, 3 + 2, replaces the point's own 3, both as value and as percentage.
    EXPECT_DOUBLE_EQ(s->GetValue(1, 0).value, 5.0);
    EXPECT_DOUBLE_EQ(s->GetValue(1, 1).value, 5.0);
    EXPECT_DOUBLE_EQ(s->GetValue(0, 1).value, 90.0);
    CString text;
    ASSERT_TRUE(s->GetGroupLabelText(1, text));
    EXPECT_STREQ(static_cast<LPCSTR>(text), "(< 5%)");
    EXPECT_FALSE(s->GetGroupLabelText(0, text));
    // A category given by the program takes the place of the text made from the threshold.
    s->m_strGroupCategory = "Other";
    ASSERT_TRUE(s->GetGroupLabelText(1, text));
    EXPECT_STREQ(static_cast<LPCSTR>(text), "Other");
    CString title;
    ASSERT_TRUE(s->GetTooltip(1, title, text));
    EXPECT_STREQ(static_cast<LPCSTR>(title), "Other");
    // Point numbers in the tooltip count from one, so index 1 shows as "2: ".
    EXPECT_NE(std::string(static_cast<LPCSTR>(text)).find("2: "), std::string::npos);
    EXPECT_NE(std::string(static_cast<LPCSTR>(text)).find("(5.0%)"), std::string::npos) << static_cast<LPCSTR>(text);
}

TEST_F(PieFixture, TheGroupTextsReachLabelsAndLegendThroughTheSeriesBase)
{
    CKTChartPieSeries* s = Add({});
    s->m_bGroupSmallValues = TRUE;
    s->m_dblGroupThreshold = 5.0;
    for (double v : {90.0, 3.0, 2.0, 5.0}) s->AddDataPoint(v);
    // The calls below go through the base class on purpose: labels and legend do the same, so the
    // group's texts must arrive by virtual calls.
    const CKTChartSeries* base = s;
    struct Row {
        const char* name;
        const char* label;
        const char* category;
        BOOL merge;
        const char* dataLabel;  // category content
        const char* legend;
    };
    // Without merging the legend keeps the point's own texts (its category
    // here: the X axis' label of point 2).
    CString own;
    // Axis positions count from one, so 2.0 belongs to the point with index 1.
    s->GetAxis(0)->GetDisplayedLabel(2.0, own);
    // The rows show the order of preference: the group label, then the group category, then the
    // threshold text. They keep pointers into own, which therefore must not change while they are
    // in use.
    const Row rows[] = {
        {"threshold text", "", "", FALSE, "(< 5%)", static_cast<LPCSTR>(own)},
        {"threshold text, merged", "", "", TRUE, "(< 5%)", "(< 5%)"},
        {"group label", "Rest", "Other", TRUE, "Rest", "Rest"},
        {"group category", "", "Other", TRUE, "Other", "Other"},
        {"group category, unmerged", "", "Other", FALSE, "Other", static_cast<LPCSTR>(own)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        s->m_strGroupLabel = r.label;
        s->m_strGroupCategory = r.category;
        s->m_bMergeGroupedLegendEntries = r.merge;
        CString text;
        ASSERT_TRUE(base->GetDataLabelText(1, 0x2, text));
        EXPECT_STREQ(static_cast<LPCSTR>(text), r.dataLabel);
        base->GetLegendLabel(1, text);
        EXPECT_STREQ(static_cast<LPCSTR>(text), r.legend);
        // The flag belongs to the series and outlives the call, so it must be down again after
        // each legend text or it would still be set for the next label.
        EXPECT_FALSE(s->m_bLegendLabelMode);
    }
    // A point outside the group keeps its own category.
    CString text;
    s->SetCategoryText("Big", 0);
    ASSERT_TRUE(base->GetDataLabelText(0, 0x2, text));
    EXPECT_STREQ(static_cast<LPCSTR>(text), "Big");
}

TEST_F(PieFixture, TheChartsTooltipIsTheKindsAndLegendEntriesAreTheFirstPiesOnly)
{
    CKTChartPieSeries* a = Add({3.0, 1.0, 2.0});
    CKTChartPieSeries* b = Add({1.0, 1.0});
    a->m_strName = "First";
    // The whole chart is painted here, not just one renderer, because the chart's tooltip needs
    // the positions from a full layout.
    chart.SetDirty();
    ShapeRecorder out;
    BeginRecording(out);
    chart.OnDraw(&out, chart.GetRect(), 1);
    const CKTPoint inside = CKTPieChartImpl().GetMarkerPoint(a, 0);
    const CKTPoint centre = a->GetScreenPoint(0, CKTChartPieSeries::kSliceCentre);
    // Three quarters of the way from the slice's centre to the middle of its outer arc, well away
    // from every edge. With centre x at 100 and arc x at 200 the probe is at 175.
    const CKTPoint probe((inside.x * 3.0 + centre.x) / 4.0, (inside.y * 3.0 + centre.y) / 4.0);
    CString text, description;
    ASSERT_TRUE(chart.GetToolTip(probe, text, description));
    CString title, body;
    ASSERT_TRUE(a->GetTooltip(0, title, body));
    EXPECT_EQ(text, title);
    EXPECT_EQ(description, body);
    // Point number, value and share: 3 out of 3 + 1 + 2 is 50%.
    EXPECT_STREQ(static_cast<LPCSTR>(description), "1: 3 (50.0%)");
    EXPECT_TRUE(a->IsPercentKind());
    EXPECT_TRUE(a->IsShownInLegend());
    EXPECT_FALSE(b->IsShownInLegend()) << "the second pie's colours repeat the first's";
}

TEST_F(PieFixture, MergingLeavesTheProgramsLegendFlagsAlone)
{
    // The total is 100 and the threshold 5, so the last four points form the group, led by point
    // 1. Merging leaves the leader's legend entry and takes away those of the others.
    CKTChartPieSeries* s = Add({90.0, 3.0, 2.0, 1.0, 4.0});
    s->GetDataPointAt(3)->m_bVisible = FALSE;  // the program's own choice
    s->m_bGroupSmallValues = TRUE;
    s->m_dblGroupThreshold = 5.0;
    s->m_bMergeGroupedLegendEntries = TRUE;
    // The options were changed as plain members after the data was in, so the shares have to be
    // recomputed by hand.
    s->CalcPercentages();
    EXPECT_TRUE(s->IsDataPointShownInLegend(1));
    EXPECT_FALSE(s->IsDataPointShownInLegend(2));
    EXPECT_FALSE(s->IsDataPointShownInLegend(4));
    s->m_bMergeGroupedLegendEntries = FALSE;
    s->CalcPercentages();
    EXPECT_TRUE(s->IsDataPointShownInLegend(2));
    EXPECT_TRUE(s->IsDataPointShownInLegend(4));
    // Unmerging brings back points 2 and 4, but point 3 stays out because of its own flag.
    EXPECT_FALSE(s->IsDataPointShownInLegend(3));
    EXPECT_FALSE(s->GetDataPointAt(3)->m_bVisible);
    // Merging must hide an entry without writing m_bVisible; otherwise the program's choice could
    // not be told from the grouping's.
    EXPECT_TRUE(s->GetDataPointAt(2)->m_bVisible);
}

TEST_F(PieFixture, EveryChangeOfDataRebuildsTheShares)
{
    CKTChartPieSeries* s = Add({10.0, 30.0, 20.0});
    s->m_bSortByValue = TRUE;
    s->CalcPercentages();
    // Sorting is ascending and yields indices, not values: 10, 20, 30 are points 0, 2, 1.
    ASSERT_EQ(s->GetSortedPoints(), (std::vector<int>{0, 2, 1}));
    ShapeRecorder first;
    Layout(s);
    EXPECT_EQ(Draw(s, first).size(), 3u);

    // The values are now 60, 30, 20, so the order turns round and the total is 110.
    s->SetValue(0, CKTChartValue(60.0), 0);
    EXPECT_EQ(s->GetSortedPoints(), (std::vector<int>{2, 1, 0}));
    EXPECT_NEAR(s->GetPercent(0), 60.0 * 100.0 / 110.0, kTolerance);

    // A shorter array leaves no index of a point that is gone.
    s->SetDataPointArraySize(2);
    EXPECT_EQ(s->GetSortedPoints(), (std::vector<int>{1, 0}));
    EXPECT_NEAR(s->GetTotal(), 90.0, kTolerance);
    ShapeRecorder second;
    // Drawn before any new layout, so the screen points still date from three slices. The renderer
    // must cope with that and draw just the two points left.
    EXPECT_EQ(Draw(s, second).size(), 2u);
    Layout(s);
    ShapeRecorder third;
    EXPECT_EQ(Draw(s, third).size(), 2u);

    s->SetDataPointArraySize(4);
    // The two points added by growing the array are empty and do not enter the sorted list.
    EXPECT_EQ(s->GetSortedPoints(), (std::vector<int>{1, 0}));
    // 60 + 30 + 30 makes 120, the empty points adding nothing.
    s->AddDataPoint(30.0);
    EXPECT_NEAR(s->GetTotal(), 120.0, kTolerance);
    // Removes one point from index 0, the 60. Two points of 30 and two empty ones remain, so two
    // slices are drawn below.
    s->RemoveDataPoints(0, 1);
    EXPECT_NEAR(s->GetTotal(), 60.0, kTolerance);
    Layout(s);
    ShapeRecorder fourth;
    EXPECT_EQ(Draw(s, fourth).size(), 2u);
}

// ---- Cells and captions ----

TEST_F(PieFixture, SeveralSeriesShareSquareCells)
{
    std::vector<CKTChartPieSeries*> pies;
    for (int k = 0; k < 3; ++k) pies.push_back(Add({1.0, 2.0}));
    const CKTRect plot(0.0, 300.0, 0.0, 100.0);
    // A plot of 300 by 100 divides into three squares of 100, side by side in the order of the
    // series.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(pies[k]->GetCellRect(plot), CKTRect(100.0 * k, 100.0 * (k + 1), 0.0, 100.0)) << k;

    // A caption takes room above (or below) the cell.
    pies[1]->m_strName = "Second";
    // Setting the name alone reserves no room; the caption is measured here, and the cell and
    // title rectangles are then built from m_szTitle.
    pies[1]->CalcTitleSize(&gm);
    ASSERT_GT(pies[1]->m_szTitle.cy, 0.0);
    const double title = pies[1]->m_szTitle.cy;
    EXPECT_DOUBLE_EQ(pies[1]->GetCellRect(plot).top, title);
    EXPECT_EQ(pies[1]->GetTitleRect(plot), CKTRect(100.0, 200.0, 0.0, title));
    // Position 2 puts the caption below, so the cell gives up height at its bottom edge.
    pies[1]->m_nTitlePosition = 2;
    EXPECT_DOUBLE_EQ(pies[1]->GetCellRect(plot).bottom, 100.0 - title);
    // Position 0 turns the caption off. Its size must return to zero even though the name is still
    // set.
    pies[1]->m_nTitlePosition = 0;
    pies[1]->CalcTitleSize(&gm);
    EXPECT_EQ(pies[1]->m_szTitle, CKTSize());
}

TEST_F(PieFixture, MoreSeriesThanPixelsLeaveEveryCellEmpty)
{
    std::vector<CKTChartPieSeries*> pies;
    for (int k = 0; k < 6; ++k) pies.push_back(Add({1.0, 2.0}));
    // Four pixels for six pies: no cell can be a whole pixel, so each must be null and not a
    // sliver with rounding errors.
    const CKTRect plot(0.0, 2.0, 0.0, 2.0);
    for (CKTChartPieSeries* s : pies) {
        EXPECT_TRUE(s->GetCellRect(plot).IsNull());
        Layout(s, plot);
        // Without a cell the layout stores no screen points, and the renderer then has nothing to
        // draw.
        EXPECT_EQ(s->GetScreenPointCount(0), 0);
        ShapeRecorder out;
        EXPECT_TRUE(Draw(s, out).empty());
    }
}

// ---- Slices ----

TEST_F(PieFixture, SlicesFollowTheTable)
{
    for (const PieCase& c : kPieCases) {
        SCOPED_TRACE(c.name);
        chart.RemoveSeries(-1, TRUE);
        // Kind 3 is the solid pie and kind 2 the flat one.
        CKTChartPieSeries* s = Add(std::vector<double>(c.values, c.values + c.count), c.is3D ? 3 : 2);
        s->m_nStartAngle = c.startAngle;
        s->m_dblExplosion = c.explosion;
        // The tilt goes through its setter, which limits it to 1 to 90 degrees.
        s->SetAngle3D(c.angle3D);
        s->m_nHeight3D = c.height3D;
        for (int i = 0; i < c.count; ++i) {
            // A slice's own explosion is stored as the size value of its point. Zero is skipped,
            // so that the slice has no such value and the series' explosion applies.
            if (c.sliceExplosion[i] != 0.0) s->SetValue(i, CKTChartValue(c.sliceExplosion[i]), CHART_VALUE_SIZE);
        }
        Layout(s, CKTRect(c.rect[0], c.rect[1], c.rect[2], c.rect[3]));
        for (int i = 0; i < c.count; ++i) {
            // Checked first, because the loop reads points 0 to 6.
            ASSERT_EQ(s->GetScreenPointCount(i), 7) << i;
            for (int k = 0; k < 7; ++k) {
                const CKTPoint p = s->GetScreenPoint(i, k);
                EXPECT_NEAR(p.x, c.points[i][k][0], kTolerance) << "slice " << i << " point " << k;
                EXPECT_NEAR(p.y, c.points[i][k][1], kTolerance) << "slice " << i << " point " << k;
            }
            // However far the slices are exploded, they keep a radius.
            EXPECT_GE(s->GetScreenPoint(i, CKTChartPieSeries::kRadii).x, 1.0);
            EXPECT_GE(s->GetScreenPoint(i, CKTChartPieSeries::kRadii).y, 1.0);
        }
        // The painter's order matters where solid slices can cover one another, so flat rows end
        // here.
        if (!c.is3D) continue;
        BOOL exploded = FALSE;
        // The order comes back as a list of entries whose index names the slice; exploded is an
        // output that the table does not check.
        const auto order = static_cast<CKTPieChartImpl*>(s->GetChartImpl())->GetPainterOrder(s, exploded);
        ASSERT_EQ(static_cast<int>(order.size()), c.orderCount);
        for (int k = 0; k < c.orderCount; ++k) EXPECT_EQ(order[k].index, c.order[k]) << k;
    }
}

namespace {

// Turns the table's degrees into the radians that the screen points hold.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// The point of a label rectangle that a corner code names.
CKTPoint LabelCorner(const CKTRect& r, int corner)
{
    // Codes 0 to 3 go clockwise from the lower left, with y growing downward. Any other code, 5
    // included, gives the centre.
    switch (corner) {
    case 0: return CKTPoint(r.left, r.bottom);
    case 1: return CKTPoint(r.left, r.top);
    case 2: return CKTPoint(r.right, r.top);
    case 3: return CKTPoint(r.right, r.bottom);
    default: return r.CenterPoint();
    }
}

}  // namespace

TEST_F(PieFixture, SliceLabelsFollowTheTable)
{
    // The table's labels keep to a plot that no legend narrows: a scaled
    // legend grows with the chart's scale.
    chart.m_legendPosition = 0;
    for (const SliceLabelCase& c : kSliceLabelCases) {
        SCOPED_TRACE(c.name);
        chart.RemoveSeries(-1, TRUE);
        // The chart and the label format each keep a scale of their own, so both are set; the
        // distance of a label depends on it.
        chart.SetScaleRatio(CKTSize(c.scale, c.scale));
        CKTChartPieSeries* s = Add({1.0}, c.type);
        // Plain pies have no hole, so the cast gives null for them and the row's hole is not used.
        if (auto* doughnut = dynamic_cast<CKTChartDoughnutSeries*>(s)) doughnut->SetHoleSize(c.hole);
        DAVIChartFormatDataLabel& format = s->m_format.m_dataLabelFormat;
        format.SetScaleRatio(CKTSize(c.scale, c.scale));
        format.m_options.m_bShowDataLabel = TRUE;
        format.m_options.m_labelPosition = c.position;
        format.m_options.m_dblDistance = c.distance;
        s->SetDataLabelText(0, "Share");
        // A full layout comes first to prepare the series. It would overwrite the screen points,
        // so the hand-made slice below must be set after it.
        LayoutChartSeries(chart, gm);
        // One slice placed by hand: edges, angles, radii, centre, height.
        const double a0 = c.start * kDegree, a1 = c.end * kDegree;
        const CKTPoint centre(200.0, 150.0), radii(80.0, 60.0);
        // The two edge points stay at the origin. Angles, radii, centre and height are what the
        // expected label positions rest on.
        const CKTPoint points[] = {CKTPoint(), CKTPoint(), CKTPoint(a0, a1), radii, centre,
                                   CKTPoint(c.height, c.height), centre};
        for (int k = 0; k < 7; ++k) s->SetScreenPoint(0, k, points[k]);
        // Recomputes this one label from the points just set, without another layout that would
        // replace them.
        s->GetChartImpl()->CalcDataLabelRect(&gm, chart.GetRect(), s, 0);

        const CKTRect label = s->GetDataPoint(0)->m_rectDataLabel;
        ASSERT_GT(label.Width(), 0.0);
        ASSERT_GT(label.Height(), 0.0);
        CKTPoint expected(c.x, c.y);
        // The label's centre is pulled back from x, y along the slice's middle angle. For a slice
        // from 0 to 90 degrees the middle is 45, so the centre moves left and down by about 0.354
        // of the label's width and height.
        if (c.corner == 5) {
            const double mid = a0 + std::fabs(a1 - a0) / 2.0;
            expected.x -= std::sin(mid) * label.Width() / 2.0;
            expected.y += std::cos(mid) * label.Height() / 2.0;
        }
        const CKTPoint at = LabelCorner(label, c.corner);
        EXPECT_NEAR(at.x, expected.x, 1e-9);
        EXPECT_NEAR(at.y, expected.y, 1e-9);
        CKTPoint from, to, anchor;
        const BOOL connected = s->GetDataLabelConnector(0, from, to, anchor);
        // Both answers are checked: a label that needs no connector must also report that it has
        // none.
        EXPECT_EQ(connected, c.connector);
        if (c.connector) {
            // The connector runs from the label to the middle of the outer arc.
            const CKTPoint arc = s->GetChartImpl()->GetMarkerPoint(s, 0);
            EXPECT_NEAR(to.x, arc.x, 1e-9);
            EXPECT_NEAR(to.y, arc.y, 1e-9);
        }
    }
    chart.SetScaleRatio(CKTSize(1.0, 1.0));
}

TEST_F(PieFixture, FlatPieDrawsEachSliceWithItsAngles)
{
    // Shares of 25, 25 and 50% give sweeps of 90, 90 and 180 degrees.
    CKTChartPieSeries* s = Add({1.0, 1.0, 2.0});
    Layout(s);
    ShapeRecorder out;
    const std::vector<std::string> shapes = Draw(s, out);
    ASSERT_EQ(shapes.size(), 3u);
    // Clockwise from 12 o'clock becomes counter-clockwise from 3 o'clock,
    // handed over as (end, start).
    EXPECT_EQ(shapes[0].rfind("Pie c=200,150 r=135,135 a=0..90 off=0", 0), 0u) << shapes[0];
    // The drawing angle is 90 minus the clockwise one. The second slice runs from 90 to 180, so
    // its end gives -90 and its start 0; the third, from 180 to 360, gives -270 and -90.
    EXPECT_NE(shapes[1].find("a=-90..0"), std::string::npos) << shapes[1];
    EXPECT_NE(shapes[2].find("a=-270..-90"), std::string::npos) << shapes[2];
    // Every slice has its own colour.
    EXPECT_NE(shapes[0].substr(shapes[0].find("rgb")), shapes[1].substr(shapes[1].find("rgb")));
}

TEST_F(PieFixture, DoughnutHoleIsClamped)
{
    auto* s = static_cast<CKTChartDoughnutSeries*>(Add({1.0, 1.0}, 17));
    // The hole is set in percent and drawn as a fraction, at most 0.99 so that some ring remains.
    // At zero or below the slices are drawn as plain pies; the space after "Pie" keeps "Pie3D"
    // from matching.
    struct Row {
        int set;
        const char* drawn;
    } rows[] = {{50, "hole=0.5"}, {-10, "Pie "}, {0, "Pie "}, {150, "hole=0.99"}, {99, "hole=0.99"}};
    for (const Row& r : rows) {
        s->SetHoleSize(r.set);
        Layout(s);
        ShapeRecorder out;
        const std::vector<std::string> shapes = Draw(s, out);
        ASSERT_EQ(shapes.size(), 2u);
        EXPECT_NE(shapes[0].find(r.drawn), std::string::npos) << r.set << ": " << shapes[0];
    }
}

TEST_F(PieFixture, NestedRingsShareOneDoughnut)
{
    std::vector<CKTChartDoughnutSeries*> rings;
    for (int k = 0; k < 3; ++k) rings.push_back(static_cast<CKTChartDoughnutSeries*>(Add({1.0, 3.0}, 26)));
    // n = 3, hole 50: each ring is a sixth of the outer radius wide, the
    // inner one from half the radius out to two thirds.
    const double holes[] = {75.0, 80.0, 83.0};
    // Each ring's hole is a percentage of that ring's own outer radius. Ring 0 gives 1/2 over 2/3,
    // or 75; ring 1 gives 2/3 over 5/6, or 80; ring 2 gives 5/6 over 1, or 83.3, which is cut to
    // 83.
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(rings[k]->GetHolePercent(), holes[k]) << k;
    double rx = 120.0, ry = 120.0;
    // AdjustRadii changes its arguments in place. The inner ring ends at two thirds of 120, the
    // outermost keeps the full radius, so rx has to be reset between the calls.
    rings[0]->AdjustRadii(rx, ry);
    EXPECT_DOUBLE_EQ(rx, 80.0);
    rx = 120.0;
    rings[2]->AdjustRadii(rx, ry);
    EXPECT_DOUBLE_EQ(rx, 120.0);
    // Rings do not explode.
    rings[1]->m_dblExplosion = 30.0;
    // The explosion set on the series is kept but not used, because a ring moved outward would run
    // into the next one.
    EXPECT_EQ(rings[1]->GetAllSlicesExplosion(), 0.0);
}

TEST_F(PieFixture, ThreeDSlicesDrawTheirSidesInTwoPasses)
{
    // The slices cover 0 to 36, 36 to 108, 108 to 216 and 216 to 360 degrees clockwise. The third
    // one crosses 180, which is 6 o'clock.
    CKTChartPieSeries* s = Add({10.0, 20.0, 30.0, 40.0}, 3);
    Layout(s);
    ShapeRecorder out;
    const std::vector<std::string> shapes = Draw(s, out);
    ASSERT_EQ(shapes.size(), 8u);
    // Pass one leaves out the near sides (0x27 & ~7), pass two the far ones.
    for (int k = 0; k < 4; ++k) EXPECT_NE(shapes[k].find("faces=32"), std::string::npos) << shapes[k];
    for (int k = 4; k < 8; ++k) EXPECT_NE(shapes[k].find("faces=7"), std::string::npos) << shapes[k];
    // The slice across 6 o'clock comes after both side lists.
    EXPECT_NE(shapes[3].find("a=-126..-18"), std::string::npos) << shapes[3];
}

TEST_F(PieFixture, TorusInAThumbnailIsNarrower)
{
    CKTChartPieSeries* s = Add({1.0}, 19);
    Layout(s);
    const CKTPoint r = s->GetScreenPoint(0, CKTChartPieSeries::kRadii);
    // Set after the layout, so the stored radii stay as they were and the narrowing happens while
    // drawing.
    chart.m_bThumbnailMode = TRUE;
    ShapeRecorder out;
    const std::vector<std::string> shapes = Draw(s, out);
    ASSERT_FALSE(shapes.empty());
    char expected[80];
    // Uses the same %.4g as the recorder, so that the two texts can be compared.
    std::snprintf(expected, sizeof expected, "r=%.4g,%.4g", r.x - 6.0, r.y - 2.0);
    EXPECT_NE(shapes[0].find(expected), std::string::npos) << shapes[0];
    // The tube is two thirds of the vertical radius that is left after narrowing, not of the one
    // from the layout.
    std::snprintf(expected, sizeof expected, "tube=%.4g", (r.y - 2.0) * 2.0 / 3.0);
    EXPECT_NE(shapes[0].find(expected), std::string::npos) << shapes[0];
}

TEST_F(PieFixture, FadingSliceGivesTheOpacityBack)
{
    CKTChartPieSeries* s = Add({1.0, 2.0});
    Layout(s);
    s->m_nAnimationStyle = 3;
    s->m_bAnimationRunning = TRUE;
    s->m_dblAnimationValue = 0.4;
    ShapeRecorder out;
    BeginRecording(out);
    // Draw is not used here because the opacity has to be set between the start of the recording
    // and the drawing.
    out.SetOpacity(0.7);
    s->GetChartImpl()->OnDrawDiagram(&out, CKTRect(), s, FALSE);
    ASSERT_EQ(out.opacities.size(), 2u);
    // The animation value replaces the opacity and is not multiplied with it; the product would be
    // 0.28.
    EXPECT_DOUBLE_EQ(out.opacities[0], 0.4);
    EXPECT_DOUBLE_EQ(out.GetOpacity(), 0.7);
    s->m_bAnimationRunning = FALSE;
}

TEST_F(PieFixture, HitTestFindsTheSectorAndMissesTheHole)
{
    CKTChartPieSeries* pie = Add({1.0, 1.0, 2.0});
    Layout(pie);
    DAVIChartHitInfo hit;
    // The middle of the third slice (180..360 degrees) lies to the left.
    EXPECT_TRUE(HitPointByRenderer(pie, CKTPoint(200.0 - 60.0, 150.0), hit));
    EXPECT_EQ(hit.m_nIndex2, 2);
    // 60 right of and 10 above the centre is about 80 degrees clockwise, still inside the first
    // slice's 0 to 90.
    EXPECT_TRUE(HitPointByRenderer(pie, CKTPoint(260.0, 140.0), hit));
    EXPECT_EQ(hit.m_nIndex2, 0);
    // Inside the plot but farther from the centre than the radius, so no slice may answer.
    EXPECT_FALSE(HitPointByRenderer(pie, CKTPoint(390.0, 20.0), hit));

    chart.RemoveSeries(-1, TRUE);
    CKTChartPieSeries* ring = Add({1.0, 1.0}, 17);
    Layout(ring);
    // Five pixels from the centre falls in the hole, while 110 pixels out, below, is on the ring.
    EXPECT_FALSE(HitPointByRenderer(ring, CKTPoint(205.0, 150.0), hit));
    EXPECT_TRUE(HitPointByRenderer(ring, CKTPoint(200.0 + 110.0, 150.0), hit));
}

TEST_F(PieFixture, ThreeDHitReachesTheBottomFace)
{
    CKTChartPieSeries* s = Add({1.0}, 3);
    Layout(s);
    const CKTPoint c = s->GetScreenPoint(0, CKTChartPieSeries::kSliceCentre);
    const CKTPoint r = s->GetScreenPoint(0, CKTChartPieSeries::kRadii);
    // The depth of this pie on screen is a fifth of its vertical radius: a radius of 100 drops by
    // 20.
    const double drop = 100.0 * r.y / 100.0 / 5.0;
    DAVIChartHitInfo hit;
    // Half the depth below the top face's rim the point lies on the side wall, which counts as
    // part of the slice. Two pixels past the bottom rim it must miss.
    EXPECT_TRUE(HitPointByRenderer(s, CKTPoint(c.x, c.y + r.y + drop / 2.0), hit));
    EXPECT_FALSE(HitPointByRenderer(s, CKTPoint(c.x, c.y + r.y + drop + 2.0), hit));
}

TEST_F(PieFixture, DraggingTurnsAndTilts)
{
    CKTChartPieSeries* s = Add({1.0, 1.0}, 3);
    // Before a layout there is no centre or radius to measure a drag against, so the call is
    // refused.
    EXPECT_FALSE(s->OnMouseDrag(CKTPoint(0, 0), CKTPoint(0, 50), 2));
    Layout(s);
    // Mode 2 tilts the pie by the vertical movement; mode 1, further down, turns it about its
    // centre.
    EXPECT_TRUE(s->OnMouseDrag(CKTPoint(100, 100), CKTPoint(100, 150), 2));
    EXPECT_DOUBLE_EQ(s->GetAngle3D(), 55.0);
    s->OnMouseDrag(CKTPoint(100, 150), CKTPoint(100, -500), 2);
    // However far the drag goes, the tilt stops at 1 degree, so the top face never shrinks to a
    // line.
    EXPECT_DOUBLE_EQ(s->GetAngle3D(), 1.0);
    s->SetAngle3D(200.0);
    EXPECT_DOUBLE_EQ(s->GetAngle3D(), 90.0);
    const CKTPoint centre = s->GetScreenPoint(0, CKTChartPieSeries::kPieCentre);
    // From 3 o'clock to 6 o'clock: a quarter turn clockwise.
    s->OnMouseDrag(CKTPoint(centre.x + 50, centre.y), CKTPoint(centre.x, centre.y + 50), 1);
    EXPECT_EQ(s->m_nStartAngle, 90);
}

TEST_F(PieFixture, NumericEdgesDrawNothingStrange)
{
    // drawn counts slices. Zeros still get one slice each, negative values get none, and of the
    // values that are not finite only the 3.0 beside them is drawn.
    struct Row {
        const char* name;
        std::vector<double> values;
        int drawn;
    } rows[] = {
        {"empty", {}, 0},
        {"one point", {5.0}, 1},
        {"all zero", {0.0, 0.0}, 2},
        {"all negative", {-1.0, -2.0}, 0},
        {"not finite", {NAN, INFINITY, 3.0, -INFINITY}, 1},
    };
    for (const Row& r : rows) {
        chart.RemoveSeries(-1, TRUE);
        CKTChartPieSeries* s = Add(r.values);
        Layout(s);
        ShapeRecorder out;
        const std::vector<std::string> shapes = Draw(s, out);
        EXPECT_EQ(static_cast<int>(shapes.size()), r.drawn) << r.name;
        // The recorder prints NaN as text, so a bad centre, radius or angle shows up in this
        // search.
        for (const std::string& shape : shapes) EXPECT_EQ(shape.find("nan"), std::string::npos) << r.name << shape;
    }
    chart.RemoveSeries(-1, TRUE);
    CKTChartPieSeries* one = Add({5.0});
    Layout(one);
    const CKTPoint a = one->GetScreenPoint(0, CKTChartPieSeries::kAngles);
    // A single point must span the full circle; start and end brought into one turn would coincide
    // and leave a sweep of zero.
    EXPECT_NEAR(a.y - a.x, 2.0 * 3.14159265358979323846, kTolerance);
}

TEST_F(PieFixture, LegendKeyIsAnEllipse)
{
    CKTChartPieSeries* s = Add({1.0, 2.0});
    EXPECT_EQ(s->GetChartImpl()->OnCalcLegendKeySize(s, 0), CKTSize(26.0, 26.0));
    RecordingGraphicsManager out;
    BeginRecording(out);
    s->GetChartImpl()->OnDrawLegendKey(&out, CKTRect(0.0, 26.0, 0.0, 26.0), s, 1);
    const std::vector<std::string> log = out.TakeLog();
    // Inscribed in the key less the line width.
    ASSERT_EQ(CountRecorded(log, "FillEllipse"), 1);
    // The key is 26 wide: centre at 13, radius 13 less 1 for the line.
    EXPECT_EQ(log[FindRecorded(log, "FillEllipse")].rfind("FillEllipse (13,13) r=12,12", 0), 0u);
}

// Pies, doughnuts, pyramids and funnels list their points in the legend,
// each under its own category; the series' own entry keeps its name.
TEST_F(PieFixture, LegendEntriesNameTheirPointsCategories)
{
    for (int type : {2, 3, 17, 4, 6}) {
        SCOPED_TRACE(type);
        chart.RemoveSeries(-1, TRUE);
        chart.m_Category = type;
        // Created directly and not by Add, whose cast does not hold for pyramids and funnels.
        CKTChartSeries* s = chart.CreateSeries(type, 1);
        chart.AddSeries(s);
        s->m_strName = "North";
        for (const char* category : {"Q1", "Q2", "Q3"}) s->AddDataPoint(CString(category), 2.0);
        EXPECT_TRUE(s->IsLegendListingPoints());
        EXPECT_TRUE(s->IsDataPointInLegend(1));
        CString text;
        s->GetLegendLabel(1, text);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(text)), "Q2");
        // Emptied so that the text of point 1 cannot pass for an answer to the next call.
        text.Empty();
        // Index -1 asks for the entry of the series itself.
        s->GetLegendLabel(-1, text);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(text)), "North");
    }
}

TEST_F(PieFixture, PiePointsAreAlwaysObjects)
{
    CKTChartPieSeries* s = Add({});
    // The call for compact storage must still make point objects, since grouping and legend flags
    // are kept per point. The last share is 3 of 6.
    s->AddDataPointsOptimized({1.0, 2.0, 3.0});
    EXPECT_FALSE(s->HasOptimizedStorage());
    EXPECT_EQ(s->GetDataPointCount(), 3);
    EXPECT_NEAR(s->GetPercent(2), 50.0, kTolerance);
}

TEST_F(PieFixture, WholeChartPaintsAndHitsEveryPieKind)
{
    for (int type : {2, 3, 17, 18, 19, 26}) {
        chart.RemoveSeries(-1, TRUE);
        CKTChartPieSeries* a = Add({3.0, 1.0, 2.0}, type);
        // A second pie makes the chart lay out two cells, so the hit below also depends on the
        // cell being the right one.
        Add({1.0, 1.0}, type);
        a->m_strName = "First";
        chart.SetDirty();
        ShapeRecorder out;
        BeginRecording(out);
        chart.OnDraw(&out, chart.GetRect(), 1);
        // Five slices; a 3-D pie draws each in two passes.
        const bool solid = type == 3 || type == 18 || type == 19;
        // Three slices and two slices make five shapes, doubled for the solid kinds.
        EXPECT_EQ(out.shapes.size(), solid ? 10u : 5u) << type;
        DAVIChartHitInfo hit;
        const CKTPoint inside = CKTPieChartImpl().GetMarkerPoint(a, 0);
        const CKTPoint centre = a->GetScreenPoint(0, CKTChartPieSeries::kSliceCentre);
        const CKTPoint probe((inside.x * 3.0 + centre.x) / 4.0, (inside.y * 3.0 + centre.y) / 4.0);
        EXPECT_TRUE(a->HitTest(probe, &hit, 0x200)) << type;
        EXPECT_EQ(hit.m_nIndex2, 0) << type;
    }
}

TEST_F(PieFixture, EachSeriesHitsOnlyInItsOwnCell)
{
    CKTChartPieSeries* left = Add({3.0, 1.0, 2.0});
    CKTChartPieSeries* right = Add({1.0, 1.0});
    chart.SetDirty();
    ShapeRecorder out;
    BeginRecording(out);
    chart.OnDraw(&out, chart.GetRect(), 1);
    // The qualified call goes round the percent series' own version and returns the whole plot,
    // from which each cell is cut.
    const CKTRect plot = left->CKTChartSeries::GetAxesRect();
    ASSERT_FALSE(plot.IsNull());
    // The axes rectangle of a percent series is its own cell.
    EXPECT_EQ(left->GetAxesRect(), left->GetCellRect(plot));
    EXPECT_EQ(right->GetAxesRect(), right->GetCellRect(plot));
    EXPECT_LE(left->GetAxesRect().right, right->GetAxesRect().left);
    // A slice of the right pie is hit by the right series alone.
    const CKTPoint inside = CKTPieChartImpl().GetMarkerPoint(right, 0);
    const CKTPoint centre = right->GetScreenPoint(0, CKTChartPieSeries::kSliceCentre);
    const CKTPoint probe((inside.x * 3.0 + centre.x) / 4.0, (inside.y * 3.0 + centre.y) / 4.0);
    DAVIChartHitInfo hit;
    EXPECT_TRUE(right->HitTest(probe, &hit, 0x200));
    // The left series must reject the point by its own cell and slices, or one click would select
    // in both pies.
    EXPECT_FALSE(left->HitTest(probe, &hit, 0x200));
}

// New series of the percent kinds: labels name the category and the
// percentage, flat pies and doughnuts draw no line to their outside labels
// (pyramids do), and the fills take the kind's gradient.
TEST_F(PieFixture, NewPercentSeriesDrawTheirKindsLabelsLinesAndGradients)
{
    // gradient is the type expected of each fill; lines is the number of connectors drawn for each
    // label, 0 or 1.
    struct Row {
        const char* name;
        int type;
        int gradient;
        int lines;  // -1: not asked (3-D charts draw no connectors)
    } rows[] = {{"pie", 2, 3, 0},    {"3-D pie", 3, 3, -1}, {"doughnut", 17, 3, 0},
                {"torus", 19, 3, -1}, {"pyramid", 4, 3, 1},  {"funnel", 6, 17, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        chart.RemoveSeries(-1, TRUE);
        chart.m_Category = r.type;
        CKTChartSeries* s = chart.CreateSeries(r.type, 1);
        chart.AddSeries(s);
        for (const char* category : {"Q1", "Q2"}) s->AddDataPoint(CString(category), 1.0);
        // With values 1, 1 and 2 the total is 4, which gives the 25.0% and 50.0% looked for below.
        s->AddDataPoint(CString("Q3"), 2.0);
        s->m_format.m_dataLabelFormat.m_options.m_bShowDataLabel = TRUE;
        EXPECT_EQ(s->GetFillGradientType(), r.gradient);
        chart.SetDirty();
        ShapeRecorder out;
        BeginRecording(out);
        chart.OnDraw(&out, chart.GetRect(), 1);
        // Holds texts and lines of the whole chart. The compound slices are not in it, as
        // ShapeRecorder keeps them apart, so their gradients are checked by a second drawing.
        const std::vector<std::string> log = out.TakeLog();
        EXPECT_NE(FindRecorded(log, "DrawText \"Q3, 50.0%\""), -1);
        EXPECT_NE(FindRecorded(log, "DrawText \"Q1, 25.0%\""), -1);
        // The series' own drawing: every slice or segment in the kind's gradient.
        const bool pieKind = r.type != 4 && r.type != 6;
        if (pieKind) {
            ShapeRecorder slices;
            Draw(s, slices);
            // Three slices for the flat kinds; the solid ones draw each slice in two passes and so
            // give six.
            ASSERT_EQ(slices.gradients.size(), r.type == 2 || r.type == 17 ? 3u : 6u);
            for (int g : slices.gradients) EXPECT_EQ(g, r.gradient);
        } else {
            const std::vector<std::string> segments = RecordSeriesDrawing(s);
            const std::string kind = " gradient" + std::to_string(r.gradient) + "(";
            int fills = 0;
            for (const std::string& line : segments) {
                // Outlines and other calls carry no fill, so only lines that begin with "Fill" are
                // compared.
                if (line.rfind("Fill", 0) != 0) continue;
                ++fills;
                EXPECT_NE(line.find(kind), std::string::npos) << line;
            }
            // Without this count the loop would also pass if no segment had been filled.
            EXPECT_GE(fills, 3);
        }
        if (r.lines < 0) continue;
        int drawn = 0;
        for (int i = 0; i < 3; ++i) {
            CKTPoint start, end, anchor;
            // The connector's position is reported for flat pies too, though they do not draw it.
            // This gives the exact ends of the line that must be absent from the log.
            ASSERT_TRUE(s->GetDataLabelConnector(i, start, end, anchor)) << i << ": the connector is still placed";
            const std::string line = "DrawLine " + RecordingGraphicsManager::Describe(start) + "-" +
                                     RecordingGraphicsManager::Describe(end);
            drawn += FindRecorded(log, line) != -1;
        }
        // Either each of the three labels has its line or none has.
        EXPECT_EQ(drawn, r.lines * 3);
    }
}

// What axes draw through their chart: tick marks and the axis line, labels
// and their thinning, grid lines with their hit rectangles, interlaced
// bands and the scroll bar of a straight axis, on category boundaries when
// the data lie between tick marks; ternary sides; the polar circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "RecordingGraphicsManager.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartAxisPolarY.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartTernaryAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTEngine3D.h"

namespace {

// CKTRect takes left, right, top, bottom. The plot is thus 400 pixels wide and 300 high, with y
// growing downwards.
const CKTRect kArea(0.0, 600.0, 0.0, 400.0);
const CKTRect kPlot(100.0, 500.0, 50.0, 350.0);

std::string Line(double x1, double y1, double x2, double y2)
{
    // Builds the beginning of a log entry with the recorder's own number format. What the entry
    // holds after the two points is left out, so the result is meant for StartsWith, not for
    // equality.
    return "DrawLine " + RecordingGraphicsManager::Describe(CKTPoint(x1, y1)) + "-" +
           RecordingGraphicsManager::Describe(CKTPoint(x2, y2)) + " ";
}

std::vector<std::string> WithPrefix(const std::vector<std::string>& log, const std::string& prefix)
{
    // Keeps the drawing order, on which the tests rely when they index the result.
    std::vector<std::string> found;
    for (const std::string& line : log)
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
}

// A paint in progress, attached to the chart's engine when a chart is given.
void StartPaint(RecordingGraphicsManager& gm, CKTChartVisualObject* chart)
{
    gm.SetType(CKTGraphicsManager::kGdi);
    gm.BindDC(reinterpret_cast<CDC*>(&gm));  // only compared with null
    gm.BeginDraw();
    if (chart != nullptr) chart->GetDiagram3D()->GetEngine()->BeginDraw(&gm);
    // Throws away what the setup logged. TakeLog empties the log as it returns it, so each later
    // call yields just the drawing done since the previous one.
    gm.TakeLog();
}

bool StartsWith(const std::string& line, const std::string& prefix)
{
    // An entry shorter than the prefix compares unequal, so no length check is needed.
    return line.compare(0, prefix.size(), prefix) == 0;
}

// The y of every line drawn, in drawing order.
std::vector<double> LineYs(const std::vector<std::string>& log)
{
    std::vector<double> ys;
    for (const std::string& line : WithPrefix(log, "DrawLine")) {
        double x1 = 0.0, y1 = 0.0;
        // Reads the first end point, which is enough for horizontal ticks. The axis line is also a
        // DrawLine and adds its start, so a caller that wants ticks alone has to remove it.
        if (std::sscanf(line.c_str(), "DrawLine (%lf, %lf)", &x1, &y1) == 2) ys.push_back(y1);
    }
    return ys;
}

// A Y axis over 0..1000 by 100 that takes its breaks from the program.
bool AllowManualBreaks(CKTChartAxis& axis)
{
    axis.m_bEnableScaleBreaks = 1;
    axis.m_bEnableScroll = 0;
    axis.m_scaleBreakOptions.m_bAutomatic = 0;
    return axis.SetDisplayRange(0.0, 1000.0, 100.0) != FALSE;
}

// Its parts from the breaks, 400 pixels from y = 400 up to 0.
void PlaceParts(CKTChartAxis& axis)
{
    // The parts are built from m_lstScaleBreaks, so a test fills that list first. Positions come
    // last, because they are laid out over the parts the first two calls prepared.
    axis.BuildScaleParts();
    axis.UpdateShownParts();
    axis.CalcAxisPos(CKTRect(100.0, 500.0, 0.0, 400.0));
}

// Y 0..100 by 20 over 350..50 at x = 100; X 0..10 by 1 over 100..500 at y = 350.
class AxisDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        chart.m_rectChartArea = kArea;
        y = chart.GetChartAxis(0);
        x = chart.GetChartAxis(2);
        // Axes without this flag and without m_bVisible draw nothing, as
        // NothingWithoutUnitVisibilityOrChart checks.
        for (CKTChartAxis* axis : {x, y}) axis->m_bAlwaysVisible = 1;
        ASSERT_TRUE(y->SetDisplayRange(0.0, 100.0, 20.0));
        ASSERT_TRUE(x->SetDisplayRange(0.0, 10.0, 1.0));
        Layout();
        StartPaint(gm, &chart);
    }
    void Layout()
    {
        // Positions are worked out here and not while drawing, so a test that changes a range, the
        // axis order or the scroll bar has to call Layout again before it draws.
        y->CalcAxisPos(kPlot);
        x->CalcAxisPos(kPlot);
    }

    CKTChartVisualObject chart;
    RecordingGraphicsManager gm;
    // Both pointers are borrowed from the chart, which is a member of the same fixture; axis 2 is
    // x and axis 0 is y.
    CKTChartAxis* x = nullptr;
    CKTChartAxis* y = nullptr;
};

}  // namespace

TEST_F(AxisDrawing, TicksThenTheLineOfALeftAxis)
{
    ASSERT_EQ(y->GetAxisStart().x, 100.0);
    ASSERT_EQ(y->GetAxisStart().y, 350.0);
    ASSERT_EQ(y->GetAxisEnd().y, 50.0);
    y->DrawAxis(&gm, kPlot);
    const std::vector<std::string> log = gm.TakeLog();
    ASSERT_EQ(log.size(), 7u);
    // 100 units over 300 pixels make 3 pixels per unit, so a step of 20 moves the tick up by 60:
    // 350, 290 and so on to 50.
    const double ys[] = {350.0, 290.0, 230.0, 170.0, 110.0, 50.0};
    // Major ticks are 6 pixels long and here point away from the plot, from x = 94 to the axis at
    // 100.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(StartsWith(log[i], Line(94.0, ys[i], 100.0, ys[i]))) << log[i];
    EXPECT_TRUE(StartsWith(log[6], Line(100.0, 350.0, 100.0, 50.0))) << log[6];
}

TEST_F(AxisDrawing, TickGeometryByTypePartnerAndScrollBar)
{
    struct Row {
        int type;
        BOOL reversedPartner;
        BOOL scrollBar;
        // Written as if the axis stood at x = 100. The check subtracts 100 and adds the real axis
        // position, since a reversed partner or a scroll bar may move the axis. For example 94
        // means 6 pixels left of the axis wherever it stands.
        double ax, bx;  // ends of the tick at y = 350
    } rows[] = {
        {2, FALSE, TRUE, 87.0, 100.0},   {1, FALSE, TRUE, 106.0, 100.0},  // the bar lies left of the axis
        {1, FALSE, FALSE, 106.0, 100.0}, {2, FALSE, FALSE, 94.0, 100.0}, {3, FALSE, FALSE, 94.0, 106.0},
        {1, TRUE, FALSE, 94.0, 100.0},   {2, TRUE, FALSE, 106.0, 100.0}, {3, TRUE, FALSE, 94.0, 106.0},
        {0, FALSE, FALSE, 0.0, 0.0},
    };
    for (const Row& row : rows) {
        // Packs the row into one number for the failure message: type 2 with a scroll bar and a
        // normal partner gives 201.
        SCOPED_TRACE(row.type * 100 + row.reversedPartner * 10 + row.scrollBar);
        y->m_majorTickMarkType = row.type;
        x->m_bReverseOrder = row.reversedPartner;
        y->m_bAlwaysShowScrollBar = row.scrollBar;
        // The reversed partner and the scroll bar affect positions, so the layout is redone for
        // each row before anything is read from the axis.
        Layout();
        ASSERT_EQ(y->IsScrollBarVisible(), row.scrollBar);
        y->DrawAxis(&gm, kPlot);
        const std::vector<std::string> lines = WithPrefix(gm.TakeLog(), "DrawLine");
        // Read after the new layout; the values from SetUp may no longer hold.
        const double at = y->GetAxisStart().y;
        const double axisX = y->GetAxisStart().x;
        if (row.type == 0) {
            EXPECT_EQ(lines.size(), 1u);  // the line alone
            continue;
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(StartsWith(lines[0], Line(row.ax - 100.0 + axisX, at, row.bx - 100.0 + axisX, at))) << lines[0];
    }
}

TEST_F(AxisDrawing, NothingWithoutUnitVisibilityOrChart)
{
    // Both flags have to be cleared, because SetUp set m_bAlwaysVisible on this axis.
    y->m_bVisible = 0;
    y->m_bAlwaysVisible = 0;
    y->DrawAxis(&gm, kPlot);
    y->DrawAxisLabels(&gm, kArea);
    y->DrawMajorGridLines(&gm, kPlot);
    EXPECT_TRUE(gm.TakeLog().empty());

    // This axis was never attached to a chart, so it has nothing to draw through; the calls must
    // return without output.
    CKTChartAxis lonely;
    lonely.DrawAxis(&gm, kPlot);
    lonely.DrawAxisLabels(&gm, kArea);
    lonely.DrawInterlacedBands(&gm, kPlot);
    EXPECT_TRUE(gm.TakeLog().empty());
}

TEST_F(AxisDrawing, LabelsAreThinnedWhenWiderThanAStep)
{
    struct Row {
        // Ten intervals on 400 pixels leave 40 per label. A width of 30 fits every step, 50 needs
        // two steps, 90 needs three (120 pixels), and 500 needs more steps than there are, so the
        // first label alone remains.
        double width;
        int intervals;
        std::vector<std::string> texts;
    } rows[] = {
        // data between tick marks: the last category has no label
        {30.0, 10, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {50.0, 10, {"0", "2", "4", "6", "8"}},
        {90.0, 10, {"0", "3", "6", "9"}},
        {500.0, 10, {"0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.width);
        x->m_szFixedLabelSize = CKTSize(row.width, 12.0);
        // The order matters: the fixed size feeds the largest label size, which in turn feeds the
        // label rectangle and the thinning done while drawing.
        x->CalcMaxLabelSize(nullptr);
        x->CalcLabelsRect(kPlot);
        (void)row.intervals;
        x->DrawAxisLabels(&gm, kArea);
        std::vector<std::string> texts;
        for (const std::string& line : WithPrefix(gm.TakeLog(), "DrawText \"")) {
            // The prefix, DrawText with its space and opening quote, is 10 characters long, so the
            // text starts at index 10 and runs to the next quote.
            const std::size_t end = line.find('"', 10);
            texts.push_back(line.substr(10, end - 10));
        }
        EXPECT_EQ(texts, row.texts);
    }
}

TEST_F(AxisDrawing, FewIntervalsKeepEveryLabel)
{
    ASSERT_TRUE(x->SetDisplayRange(0.0, 3.0, 1.0));
    ASSERT_TRUE(x->SetMajorUnit(1.0, FALSE));  // a unit of the user's thins whatever the count
    Layout();
    // Three intervals on 400 pixels are about 133 each, far less than a label of 300, yet with so
    // few intervals all three labels are kept.
    x->m_szFixedLabelSize = CKTSize(300.0, 12.0);
    x->CalcMaxLabelSize(nullptr);
    x->CalcLabelsRect(kPlot);
    x->DrawAxisLabels(&gm, kArea);
    ASSERT_TRUE(x->IsDisplayDataBetweenTickMarks());
    EXPECT_EQ(WithPrefix(gm.TakeLog(), "DrawText").size(), 3u);
    // Same range and same label width, only the flag differs. Now the width counts: 300 pixels
    // take three steps of 133, so one label of the three is left.
    ASSERT_TRUE(x->SetMajorUnit(1.0, TRUE));
    x->DrawAxisLabels(&gm, kArea);
    EXPECT_EQ(WithPrefix(gm.TakeLog(), "DrawText").size(), 1u);
}

TEST_F(AxisDrawing, MajorGridLinesSpanThePartnerAxisWithHitRectangles)
{
    y->DrawMajorGridLines(&gm, kPlot);
    const std::vector<std::string> lines = WithPrefix(gm.TakeLog(), "DrawLine");
    // The hit rectangles are filled while the grid lines are drawn, one per line and in the same
    // order, so they are read after the draw call.
    const std::vector<CKTRect>& hits = y->GetGridLineRects(TRUE);
    ASSERT_EQ(lines.size(), 6u);
    ASSERT_EQ(hits.size(), 6u);
    const double ys[] = {350.0, 290.0, 230.0, 170.0, 110.0, 50.0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(StartsWith(lines[i], Line(100.0, ys[i], 500.0, ys[i]))) << lines[i];
        EXPECT_EQ(hits[i].left, 100.0);
        EXPECT_EQ(hits[i].right, 500.0);
        // The line itself has no height worth hitting, so its rectangle reaches 4 pixels to either
        // side of it.
        EXPECT_EQ(hits[i].top, ys[i] - 4.0);
        EXPECT_EQ(hits[i].bottom, ys[i] + 4.0);
    }
    y->m_bShowMajorGridLines = 0;
    y->DrawMajorGridLines(&gm, kPlot);
    EXPECT_TRUE(gm.TakeLog().empty());
}

TEST_F(AxisDrawing, MinorGridLinesAtEveryFifthIncludingMajorPositions)
{
    y->m_bShowMinorGridLines = 1;
    y->DrawMinorGridLines(&gm, kPlot);
    const std::vector<std::string> lines = WithPrefix(gm.TakeLog(), "DrawLine");
    ASSERT_EQ(lines.size(), 26u);  // 0, 4, 8, ... 100
    // A major unit of 20 split in five gives a minor unit of 4. At 3 pixels per unit the second
    // line lies 12 pixels above 350, at 338.
    EXPECT_TRUE(StartsWith(lines[1], Line(100.0, 338.0, 500.0, 338.0))) << lines[1];
    EXPECT_EQ(y->GetGridLineRects(FALSE).size(), 26u);
}

TEST_F(AxisDrawing, InterlacedBandsFillEveryOtherInterval)
{
    struct Row {
        // Index of the first interval to fill, after which every second one follows. With 0 the
        // filled intervals are 0-20, 40-60 and 80-100; with 1 they are 20-40 and 60-80.
        int first;
        std::vector<std::pair<double, double>> bands;  // top, bottom
    } rows[] = {
        {0, {{290.0, 350.0}, {170.0, 230.0}, {50.0, 110.0}}},
        {1, {{230.0, 290.0}, {110.0, 170.0}}},
    };
    y->m_bEnableInterlace = 1;
    y->m_brInterlace = CKTBrush(CKTColor(0, 1, 0, 1));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.first);
        y->m_nInterlaceStart = row.first;
        y->DrawInterlacedBands(&gm, kPlot);
        const std::vector<std::string> fills = WithPrefix(gm.TakeLog(), "FillRectangle");
        ASSERT_EQ(fills.size(), row.bands.size());
        for (std::size_t i = 0; i < fills.size(); ++i) {
            // Interval 0-20 runs from y = 350 up to 290, so the top of a band belongs to its
            // higher value.
            const CKTRect band(100.0, 500.0, row.bands[i].first, row.bands[i].second);
            EXPECT_TRUE(StartsWith(fills[i], "FillRectangle " + RecordingGraphicsManager::Describe(band))) << fills[i];
        }
    }
}

TEST_F(AxisDrawing, BandsStartingAtTheLeftEdgeAreStillFilled)
{
    // The plot starts at x = 0. A left edge of 0 is a valid position and must not be mistaken for
    // a missing extent; all three bands have to appear.
    const CKTRect wide(0.0, 500.0, 50.0, 350.0);
    y->CalcAxisPos(wide);
    x->CalcAxisPos(wide);
    y->m_bUsePerpendicularAxisExtent = 0;
    y->m_bEnableInterlace = 1;
    y->m_brInterlace = CKTBrush(CKTColor(0, 1, 0, 1));
    y->DrawInterlacedBands(&gm, wide);
    EXPECT_EQ(WithPrefix(gm.TakeLog(), "FillRectangle").size(), 3u);
}

TEST_F(AxisDrawing, ScrollBarWithThumb)
{
    x->m_bAlwaysShowScrollBar = 1;
    // The axis shows 0 to 10 out of a scroll range of 0 to 20, so the thumb must cover half of the
    // bar, within one pixel.
    ASSERT_TRUE(x->SetScrollRange(0.0, 20.0, TRUE));
    Layout();
    ASSERT_TRUE(x->IsScrollBarVisible());
    x->DrawScrollBar(&gm);
    const std::vector<std::string> log = gm.TakeLog();
    ASSERT_EQ(log.size(), 4u);
    // The bar is filled first and the thumb later on top of it, at entry 2. Entries 1 and 3 are
    // counted but not compared.
    EXPECT_TRUE(StartsWith(log[0], "FillRectangle " + RecordingGraphicsManager::Describe(x->GetScrollBarRect())));
    EXPECT_TRUE(StartsWith(log[2], "FillRectangle " + RecordingGraphicsManager::Describe(x->GetThumbRect())));
    EXPECT_NEAR(x->GetThumbRect().Width(), x->GetScrollBarRect().Width() / 2.0, 1.0);
}

namespace {

// A triangle with its base from (100, 300) to (300, 300).
struct Ternary {
    CKTChartVisualObject chart;
    RecordingGraphicsManager gm;
    CKTChartTernaryAxis* axes[3] = {};
    Ternary()
    {
        // Height of an equilateral triangle with side 200, about 173.2, which puts the apex at
        // (200, 126.8).
        const double height = 200.0 * std::sqrt(3.0) / 2.0;
        for (int i = 0; i < 3; ++i) {
            // Axes 8, 9 and 10 of the chart are the ternary ones. The cast is unchecked, so these
            // ids must stay in step with the chart.
            axes[i] = static_cast<CKTChartTernaryAxis*>(chart.GetChartAxis(8 + i));
            axes[i]->m_dblTriangleLeft = 100.0;
            axes[i]->m_dblTriangleRight = 300.0;
            axes[i]->m_dblTriangleBottom = 300.0;
            axes[i]->m_dblTriangleTop = 300.0 - height;
            axes[i]->m_bAlwaysVisible = 1;
        }
        // The left side as a line y = slope * x + intercept. The slope is about -1.732, negative
        // because y grows downwards, and the intercept about 473.2: x = 100 gives 300 and x = 200
        // gives the apex at 126.8.
        axes[0]->m_dblSlope = -height / 100.0;
        axes[0]->m_dblIntercept = 300.0 - axes[0]->m_dblSlope * 100.0;
        StartPaint(gm, &chart);
    }
};

}  // namespace

TEST(TernaryAxisDrawing, TicksEveryMinorUnitMajorEveryFifth)
{
    Ternary t;
    for (CKTChartTernaryAxis* axis : t.axes) {
        SCOPED_TRACE(axis->GetAxisID());
        axis->DrawAxis(&t.gm, kPlot);
        const std::vector<std::string> lines = WithPrefix(t.gm.TakeLog(), "DrawLine");
        ASSERT_EQ(lines.size(), 22u);  // 21 ticks and the side
        const double angle = axis->m_dblLabelAngle;
        for (int i = 0; i <= 20; ++i) {
            const double s = 5.0 * i;
            // Walks along one side of the triangle: the third component stays 0 and the other two
            // add up to 100.
            const CKTPoint p = axis->ComponentPoint(s, 100.0 - s, 0.0);
            // The minor unit is 5 and the major one 25, so every fifth tick is a long one.
            const double length = i % 5 == 0 ? 6.0 : 3.0;
            // The tick points along the label angle. An angle of 0 means straight up, hence the
            // minus before the cosine on a y that grows downwards.
            const CKTPoint a(p.x + std::sin(angle) * length, p.y - std::cos(angle) * length);
            EXPECT_TRUE(StartsWith(lines[i], Line(a.x, a.y, p.x, p.y))) << lines[i];
        }
    }
    CKTChartTernaryAxis* axis = t.axes[0];
    // Without minor ticks the walk goes by the major unit: 0, 25, 50, 75 and 100 give five ticks,
    // and the side makes six lines.
    axis->m_minorTickMarkType = 0;
    axis->DrawAxis(&t.gm, kPlot);
    EXPECT_EQ(WithPrefix(t.gm.TakeLog(), "DrawLine").size(), 6u);  // every major unit, all major
    axis->m_majorTickMarkType = 0;
    axis->DrawAxis(&t.gm, kPlot);
    EXPECT_EQ(WithPrefix(t.gm.TakeLog(), "DrawLine").size(), 1u);  // the side alone
}

TEST(TernaryAxisDrawing, GridLinesAndLabels)
{
    Ternary t;
    CKTChartTernaryAxis* axis = t.axes[1];
    axis->DrawMajorGridLines(&t.gm, kPlot);
    const std::vector<std::string> major = WithPrefix(t.gm.TakeLog(), "DrawLine");
    ASSERT_EQ(major.size(), 5u);
    const CKTPoint from = axis->ComponentPoint(50.0, 50.0, 0.0), to = axis->ComponentPoint(50.0, 0.0, 50.0);
    EXPECT_TRUE(StartsWith(major[2], Line(from.x, from.y, to.x, to.y))) << major[2];

    axis->m_bShowMinorGridLines = 1;
    axis->DrawMinorGridLines(&t.gm, kPlot);
    // 21 positions from 0 to 100 by 5, less the five that the major lines already take.
    EXPECT_EQ(WithPrefix(t.gm.TakeLog(), "DrawLine").size(), 16u);  // multiples of 25 skipped
    // Turning the minor ticks off also removes the minor grid lines, although
    // m_bShowMinorGridLines is still set.
    axis->m_minorTickMarkType = 0;
    axis->DrawMinorGridLines(&t.gm, kPlot);
    EXPECT_TRUE(t.gm.TakeLog().empty());

    axis->m_szFixedLabelSize = CKTSize(20.0, 10.0);
    axis->CalcMaxLabelSize(nullptr);
    axis->DrawAxisLabels(&t.gm, kArea);
    EXPECT_EQ(WithPrefix(t.gm.TakeLog(), "DrawText").size(), 5u);
    const CKTRect labels = axis->GetLabelsRect();
    EXPECT_FALSE(labels.IsEmpty());
    EXPECT_GE(labels.Width(), 20.0);
    // Drawing without labels must also reset the rectangle, or the one from the previous draw
    // would remain.
    axis->m_axisLabelType = 0;
    axis->DrawAxisLabels(&t.gm, kArea);
    EXPECT_TRUE(axis->GetLabelsRect().IsEmpty());
    EXPECT_TRUE(t.gm.TakeLog().empty());
}

namespace {

// An angle axis with X values around a radial axis from (200, 200), radius 100.
class ValuePolarX : public CKTChartAxisPolarX {
public:
    explicit ValuePolarX(bool values) { m_bUsesXValues = values; }
};

struct PolarPaint {
    // Declared before the axes and therefore destroyed after them, so the chart outlives the axes
    // attached to it.
    CKTChartVisualObject chart;
    RecordingGraphicsManager gm;
    CKTChartAxisPolarY radial;
    ValuePolarX angular;
    explicit PolarPaint(bool values = true) : angular(values)
    {
        radial.SetVertical(TRUE);
        // The vertical radial axis runs from (200, 200) up to (200, 100). Its start is the polar
        // centre and its length of 100 the radius, so the range 0 to 10 gets 10 pixels per unit.
        radial.CalcAxisPos(CKTRect(200.0, 400.0, 100.0, 200.0));
        radial.SetDisplayRange(0.0, 10.0, 2.0);
        radial.AttachToChart(&chart, 20);
        angular.AttachToChart(&chart, 21);
        // The angular axis takes its centre and radius from this partner, so the radial axis has
        // to be laid out for the circle to exist.
        angular.m_pPerpendicularAxis = &radial;
        angular.m_bAlwaysVisible = 1;
        angular.SetDisplayRange(0.0, 360.0, 15.0);
        StartPaint(gm, &chart);
    }
};

}  // namespace

TEST(PolarAxisDrawing, TicksAroundTheCircleThenTheCircle)
{
    PolarPaint p;
    CKTPoint centre;
    // Returns the radius and writes the centre into the argument.
    ASSERT_DOUBLE_EQ(p.angular.GetPolarCentre(centre), 100.0);
    ASSERT_EQ(p.angular.GetMajorUnit(), 15.0);
    ASSERT_EQ(p.angular.GetMaxDisplayedValue(), 360.0);
    p.angular.DrawAxis(&p.gm, kPlot);
    std::vector<std::string> log = p.gm.TakeLog();
    ASSERT_EQ(log.size(), 25u);  // 0, 15, ... 345 and the circle
    // The default start is the top; angles grow clockwise; ticks point outwards.
    EXPECT_TRUE(StartsWith(log[0], Line(centre.x, centre.y - 106.0, centre.x, centre.y - 100.0))) << log[0];
    // Tick 6 stands at 6 * 15 = 90 degrees, a quarter turn clockwise from the top and so at the
    // right; it reaches from radius 106 in to 100.
    EXPECT_TRUE(StartsWith(log[6], Line(centre.x + 106.0, centre.y, centre.x + 100.0, centre.y))) << log[6];
    EXPECT_TRUE(StartsWith(log[24], "DrawEllipse")) << log[24];

    p.angular.m_minorTickMarkType = 1;
    p.angular.DrawAxis(&p.gm, kPlot);
    EXPECT_EQ(WithPrefix(p.gm.TakeLog(), "DrawLine").size(), 24u * 5u);  // four minor ticks per interval

    p.radial.m_bRadialGridCircles = 0;  // polygons: no circle and no ticks
    p.angular.DrawAxis(&p.gm, kPlot);
    EXPECT_TRUE(p.gm.TakeLog().empty());
}

TEST(PolarAxisDrawing, RadialGridLinesPerAngleOrCategory)
{
    PolarPaint values;
    values.angular.m_bShowMajorGridLines = 1;
    values.angular.DrawMajorGridLines(&values.gm, kPlot);
    // 360 degrees would repeat the line at 0, so 24 lines are drawn and not 25.
    EXPECT_EQ(WithPrefix(values.gm.TakeLog(), "DrawLine").size(), 24u);

    // With false the angles come from categories instead of X values, and this chart has none.
    PolarPaint categories(false);
    categories.angular.m_bShowMajorGridLines = 1;
    categories.angular.DrawMajorGridLines(&categories.gm, kPlot);  // no categories yet
    EXPECT_TRUE(categories.gm.TakeLog().empty());
    categories.angular.DrawAxis(&categories.gm, kPlot);  // no circle without X values
    EXPECT_TRUE(categories.gm.TakeLog().empty());
}

TEST(PolarAxisDrawing, RadialAxisCirclesOrPolygons)
{
    PolarPaint p;
    p.radial.m_bAlwaysVisible = 1;
    // Closes the link in the other direction: the radial axis reaches the centre and the angle
    // positions through the angular one.
    p.radial.m_pPerpendicularAxis = &p.angular;
    p.radial.m_bShowMajorGridLines = 1;
    p.radial.DrawMajorGridLines(&p.gm, kPlot);
    std::vector<std::string> circles = WithPrefix(p.gm.TakeLog(), "DrawEllipse");
    ASSERT_EQ(circles.size(), 5u);  // 2, 4, ... 10; the centre gets none
    CKTPoint centre;
    p.angular.GetPolarCentre(centre);
    std::vector<std::string> expected;
    {
        // Draws the circle for the value 2, with radius 2 * 10 = 20, straight through the chart
        // into a second recorder. Comparing whole entries then covers the line format as well as
        // the geometry.
        RecordingGraphicsManager direct;
        StartPaint(direct, nullptr);
        p.chart.OnDrawGridEllipse(&direct, centre, 20.0, &p.radial, 2.0, p.radial.m_majorGridLineFormat, TRUE);
        expected = direct.TakeLog();
    }
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(circles[0], expected[0]);

    p.radial.m_bRadialGridCircles = 0;  // polygons through the 24 angle positions
    p.radial.DrawMajorGridLines(&p.gm, kPlot);
    const std::vector<std::string> edges = WithPrefix(p.gm.TakeLog(), "DrawLine");
    // Five rings, each a polygon of 24 edges. The first edge starts at the top of the innermost
    // ring, 20 pixels above the centre.
    ASSERT_EQ(edges.size(), 5u * 24u);
    EXPECT_TRUE(StartsWith(edges[0], "DrawLine " + RecordingGraphicsManager::Describe(CKTPoint(centre.x, centre.y - 20.0))))
        << edges[0];
}

TEST(ScaleBreakDrawing, OneBandBetweenEachPairOfParts)
{
    CKTChartVisualObject chart;
    RecordingGraphicsManager gm;
    StartPaint(gm, &chart);
    CKTChartAxis* axis = chart.GetChartAxis(0);
    ASSERT_TRUE(AllowManualBreaks(*axis));
    axis->DrawScaleBreaks(&gm, kArea);
    EXPECT_TRUE(gm.TakeLog().empty());  // no breaks yet

    // The breaks 100-300 and 500-900 leave the parts 0-100, 300-500 and 900-1000, so there are two
    // gaps to draw.
    axis->m_lstScaleBreaks = {{100.0, 300.0, 30.0}, {500.0, 900.0, 60.0}};
    axis->m_lstScaleBreaks[0].m_format.m_brFillColor = CKTBrush(CKTColor(0, 1, 0, 1));
    PlaceParts(*axis);
    ASSERT_TRUE(axis->IsScaleBreakMode());
    const auto& parts = axis->GetScaleParts();
    ASSERT_EQ(parts.size(), 3u);
    axis->DrawScaleBreaks(&gm, kArea);
    const std::vector<std::string> log = gm.TakeLog();
    const std::vector<std::string> fills = WithPrefix(log, "FillRectangle");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(WithPrefix(log, "DrawLine").size(), 4u);
    const CKTRect plot = axis->GetPlotAreaRect();
    for (int i = 0; i < 2; ++i) {
        // Style 2 on a vertical axis: the band reaches 2 beyond the plot on both sides.
        const CKTRect band(plot.left - 2.0, plot.right + 2.0, parts[i + 1].m_dblScreenStart, parts[i].m_dblScreenEnd);
        ASSERT_LT(band.top, band.bottom);
        EXPECT_TRUE(StartsWith(fills[i], "FillRectangle " + RecordingGraphicsManager::Describe(band))) << fills[i];
    }
}

TEST(ScaleBreakDrawing, TicksAndGridLinesWalkEachPartByItsOwnUnit)
{
    CKTChartVisualObject chart;
    RecordingGraphicsManager gm;
    StartPaint(gm, &chart);
    CKTChartAxis* axis = chart.GetChartAxis(0);
    axis->m_bAlwaysVisible = 1;
    axis->m_bShowMajorGridLines = 1;
    ASSERT_TRUE(AllowManualBreaks(*axis));
    axis->m_lstScaleBreaks = {{100.0, 900.0, 60.0}};
    PlaceParts(*axis);
    // Gives each part its own major unit; the expected ticks below are built from these units, so
    // this has to run before them.
    axis->CalcScalePartsUnits();
    ASSERT_TRUE(axis->IsScaleBreakMode());
    const auto& parts = axis->GetScaleParts();
    ASSERT_EQ(parts.size(), 2u);
    // Named by screen position: the start of the upper part has the smaller y.
    const double gapLow = parts[1].m_dblScreenStart, gapHigh = parts[0].m_dblScreenEnd;  // 152 .. 160
    ASSERT_LT(gapLow, gapHigh);

    // Each part from its low end by its own unit; the part above the break
    // starts one unit in.
    std::vector<double> expected;
    for (size_t i = 0; i < parts.size(); ++i) {
        const double unit = parts[i].m_dblMajorUnit;
        ASSERT_GT(unit, 0.0);
        // The small tolerance keeps the tick at the high end when repeated addition lands slightly
        // above it.
        for (double v = parts[i].GetLow() + (i > 0 ? unit : 0.0); v <= parts[i].GetHigh() + 1e-9; v += unit)
            expected.push_back(axis->ValueToPoint(v));
    }
    axis->DrawAxis(&gm, kArea);
    std::vector<double> ticks = LineYs(gm.TakeLog());
    ASSERT_FALSE(ticks.empty());
    ticks.pop_back();  // the axis line
    ASSERT_EQ(ticks.size(), expected.size());
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_DOUBLE_EQ(ticks[i], expected[i]) << i;

    // No major grid line on the break: the lower part's top is left out.
    axis->DrawMajorGridLines(&gm, CKTRect(100.0, 500.0, 0.0, 400.0));
    const std::vector<CKTRect>& grid = axis->GetGridLineRects(TRUE);
    // One line fewer than there are ticks: the value 100, the top of the lower part, has a tick
    // but no grid line.
    EXPECT_EQ(grid.size() + 1, expected.size());
    for (const CKTRect& hit : grid) {
        // The hit rectangle extends equally to both sides, so its middle is the y of the line.
        const double y = (hit.top + hit.bottom) / 2;
        EXPECT_FALSE(y >= gapLow - 1.0 && y <= gapHigh + 1.0) << y;
    }
}

TEST_F(AxisDrawing, LogarithmicTicksPerDecade)
{
    ASSERT_TRUE(y->SetLogScale(TRUE, 10.0));
    // Three decades on 300 pixels give 100 pixels each, so a value v lies log10(v) * 100 pixels
    // above 350.
    ASSERT_TRUE(y->SetDisplayRange(1.0, 1000.0, 10.0));
    Layout();
    y->m_minorTickMarkType = 2;
    y->DrawAxis(&gm, kPlot);
    const std::vector<std::string> lines = WithPrefix(gm.TakeLog(), "DrawLine");
    // Per decade the major tick, then five minor ones from the decade's start
    // (1, 2.8, 4.6, 6.4, 8.2); at 1000 its major and one minor tick; the line.
    ASSERT_EQ(lines.size(), 3u * 6u + 2u + 1u);
    EXPECT_TRUE(StartsWith(lines[0], Line(94.0, 350.0, 100.0, 350.0))) << lines[0];
    // The minor step is (10 - 1) / 5 = 1.8, which makes 2.8 the second minor value. Entry 0 is the
    // major tick at 1 and entry 1 the minor one at the same place, so 2.8 is entry 2, about 44.7
    // pixels up.
    const double y28 = 350.0 - std::log10(2.8) * 100.0;
    EXPECT_TRUE(StartsWith(lines[2], Line(97.0, y28, 100.0, y28))) << lines[2];
    EXPECT_TRUE(StartsWith(lines[6], Line(94.0, 250.0, 100.0, 250.0))) << lines[6];
    EXPECT_TRUE(StartsWith(lines[18], Line(94.0, 50.0, 100.0, 50.0))) << lines[18];
}

TEST(PolarAxisDrawing, LabelsAroundTheCircle)
{
    PolarPaint p;
    p.angular.DrawAxisLabels(&p.gm, kArea);
    const std::vector<std::string> texts = WithPrefix(p.gm.TakeLog(), "DrawText");
    ASSERT_EQ(texts.size(), 24u);  // 0 .. 345, none at 360
    EXPECT_TRUE(StartsWith(texts[0], "DrawText \"0\"")) << texts[0];
    EXPECT_TRUE(StartsWith(texts[23], "DrawText \"345\"")) << texts[23];

    PolarPaint none(false);  // no X values and no categories: nothing
    none.angular.DrawAxisLabels(&none.gm, kArea);
    EXPECT_TRUE(none.gm.TakeLog().empty());
}

TEST_F(AxisDrawing, HostileScalesStayBoundedAndFinite)
{
    struct Row {
        // Each row defeats a plain loop over the units: 2e300 / 1e-300 overflows to infinity,
        // adding 1 to 1e18 changes nothing because doubles there are 128 apart, and 100 / 1e-300
        // asks for 1e302 steps.
        double low, high, unit;
    } rows[] = {{-1e300, 1e300, 1e-300}, {1e18, 1e18 + 100.0, 1.0}, {0.0, 100.0, 1e-300}};
    y->m_minorTickMarkType = 3;
    y->m_bShowMinorGridLines = 1;
    y->m_bEnableInterlace = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.low);
        ASSERT_TRUE(y->SetDisplayRange(row.low, row.high, row.unit));
        Layout();
        y->DrawInterlacedBands(&gm, kPlot);
        y->DrawMinorGridLines(&gm, kPlot);
        y->DrawMajorGridLines(&gm, kPlot);
        y->DrawAxis(&gm, kPlot);
        y->DrawAxisLabels(&gm, kArea);
        const std::vector<std::string> log = gm.TakeLog();
        // The limit covers all five draw calls of a row together, so it fails when any one of them
        // runs away.
        EXPECT_LT(log.size(), 20000u);
        for (const std::string& line : log) {
            // The coordinates are logged as text, so a non-finite one shows up as nan or inf in
            // the entry.
            EXPECT_EQ(line.find("nan"), std::string::npos) << line;
            EXPECT_EQ(line.find("inf"), std::string::npos) << line;
        }
    }
}

namespace {

// The centre of every rectangle a text was drawn in, by text, in order.
std::vector<std::pair<std::string, double>> TextCentres(const std::vector<std::string>& log)
{
    std::vector<std::pair<std::string, double>> centres;
    for (const std::string& line : log) {
        char text[64] = {};
        CKTRect r;
        // The width 63 leaves room for the terminator in the 64 bytes. The log gives left, top,
        // right, bottom, unlike the CKTRect constructor. An entry with an empty text does not
        // match and is skipped.
        if (std::sscanf(line.c_str(), "DrawText \"%63[^\"]\" [%lf,%lf %lf,%lf]", text, &r.left, &r.top, &r.right,
                        &r.bottom) == 5)
            centres.emplace_back(text, (r.left + r.right) / 2.0);
    }
    return centres;
}

}  // namespace

// Five categories on the 400 pixels from x = 100, data between tick marks:
// ticks, grid lines, band edges and their hit rectangles bound the
// categories; points and labels stand in the middle of their intervals.
TEST_F(AxisDrawing, CategoriesBetweenTickMarksDrawOnTheirBoundaries)
{
    // Both passes use the same axis, so everything that depends on the direction is set and laid
    // out again in each.
    for (const BOOL reversed : {FALSE, TRUE}) {
        SCOPED_TRACE(reversed);
        ASSERT_TRUE(x->SetDisplayRange(1.0, 6.0, 1.0));
        x->m_bReverseOrder = reversed;
        x->m_bShowMajorGridLines = 1;
        x->m_bEnableInterlace = 1;
        x->m_brInterlace = CKTBrush(CKTColor(0, 1, 0, 1));
        Layout();
        ASSERT_TRUE(x->IsDisplayDataBetweenTickMarks());
        x->m_szFixedLabelSize = CKTSize(20.0, 12.0);
        x->CalcMaxLabelSize(nullptr);
        x->CalcLabelsRect(kPlot);
        // The edge where the first category begins, and the signed width of a category: 400 pixels
        // / 5 = 80. Reversed, the categories run from 500 to the left.
        const double origin = reversed ? 500.0 : 100.0;
        const double step = reversed ? -80.0 : 80.0;

        // A point stands half a step inside its interval: value 1 is at 140, or at 460 when
        // reversed, while the ticks below stand at 100 or 500.
        for (int k = 0; k < 5; ++k)
            EXPECT_DOUBLE_EQ(x->ValueToScreenPoint(k + 1.0).x, origin + step / 2 + step * k) << "point " << k;

        x->DrawAxis(&gm, kPlot);
        const std::vector<RecordedLine> ticks = RecordedLines(gm.TakeLog());
        ASSERT_EQ(ticks.size(), 7u);  // six ticks, then the axis line
        for (int k = 0; k <= 5; ++k) EXPECT_DOUBLE_EQ(ticks[k].a.x, origin + step * k) << "tick " << k;

        x->DrawMajorGridLines(&gm, kPlot);
        const std::vector<RecordedLine> grid = RecordedLines(gm.TakeLog());
        const std::vector<CKTRect>& hits = x->GetGridLineRects(TRUE);
        ASSERT_EQ(grid.size(), 6u);
        ASSERT_EQ(hits.size(), 6u);
        for (int k = 0; k <= 5; ++k) {
            EXPECT_DOUBLE_EQ(grid[k].a.x, origin + step * k) << "grid line " << k;
            EXPECT_DOUBLE_EQ((hits[k].left + hits[k].right) / 2, origin + step * k) << "hit " << k;
        }

        x->DrawInterlacedBands(&gm, kPlot);
        std::vector<std::string> bands = WithPrefix(gm.TakeLog(), "FillRectangle");
        ASSERT_EQ(bands.size(), 3u);  // every other category, boundary to boundary
        for (int b = 0; b < 3; ++b) {
            const double from = origin + step * 2 * b, to = from + step;
            // Reversed, the band runs from right to left, for instance from 500 to 420, so the
            // ends are sorted into left and right first.
            const CKTRect band(std::min(from, to), std::max(from, to), 50.0, 350.0);
            EXPECT_TRUE(StartsWith(bands[b], "FillRectangle " + RecordingGraphicsManager::Describe(band))) << bands[b];
        }

        x->DrawAxisLabels(&gm, kArea);
        const auto labels = TextCentres(gm.TakeLog());
        ASSERT_EQ(labels.size(), 5u);  // none for the boundary at 6
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(labels[k].first, std::to_string(k + 1));
            // Labels are centred on the points and not on the ticks: label 1 shares x = 140 with
            // the first point.
            EXPECT_DOUBLE_EQ(labels[k].second, origin + step / 2 + step * k) << "label " << k;
        }
    }
}

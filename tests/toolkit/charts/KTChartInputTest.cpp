// What a press starts by the chart's bindings, the zoom arithmetic of the
// rectangle, the steps, the wheel and the pinch, and the steps' limits.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ChartInputFixture.h"
#include "toolkit/charts/KTChartDiagram3D.h"

namespace {

// Records the steps the wheel and the pinch ask for.
class StepChart : public CKTChartVisualObject {
public:
    // Notes the requested count, then runs the real zoom, so the chart acts as it would without
    // the recording. A test clears m_steps before each event, which tells a call with 0 steps from
    // no call at all.
    void ZoomByStep(int steps, const CKTPoint& point) override
    {
        m_steps.push_back(steps);
        CKTChartVisualObject::ZoomByStep(steps, point);
    }
    std::vector<int> m_steps;
};

// One row of the press table: bind sets the chart up, button, keyDown and ownerAnswer shape the
// press, and the last three fields are the expected return value and mode flags. Rows are filled
// by position, so swapping two of those BOOLs still compiles.
struct Binding {
    const char* name;
    std::function<void(CKTChartVisualObject&)> bind;
    int button;
    int keyDown;  // 0: none
    LRESULT ownerAnswer;
    BOOL handled, selecting, panning;
};

class Bindings : public ChartInputFixture, public ::testing::WithParamInterface<Binding> {};

}  // namespace

TEST_P(Bindings, WhatAPressStarts)
{
    const Binding& row = GetParam();
    row.bind(chart);
    // The key must be held before the press, since the press is judged by it: with the same
    // binding, the row holding VK_SHIFT starts a selection and the row without it does not.
    if (row.keyDown != 0) KeyDown(row.keyDown);
    // The owner's answer has to be ready before the press. A reply of 1 leaves the press unhandled
    // and starts neither mode, even when a binding matches.
    Spy().Answer(VIVI_ON_CHART_MOUSE_DOWN, row.ownerAnswer);
    const CKTPoint inside = chart.m_rectPlotArea.CenterPoint();
    EXPECT_EQ(chart.OnMouseDown(row.button, inside), row.handled);
    EXPECT_EQ(chart.m_bSelecting, row.selecting);
    EXPECT_EQ(chart.m_bPanning, row.panning);
    // The report goes out for refused presses too. The count is asserted because downs[0] would be
    // out of range on an empty list.
    const auto downs = Spy().Of(VIVI_ON_CHART_MOUSE_DOWN);
    ASSERT_EQ(downs.size(), 1u) << "every press is reported";
    EXPECT_EQ(downs[0].hit.m_nMouseButton, row.button);
}

// A key bound to 0 means that no key is needed. The row names become test names, so they must be
// unique and hold just letters, digits and underscores, or gtest rejects the suite.
INSTANTIATE_TEST_SUITE_P(
    Chart, Bindings,
    ::testing::Values(
        Binding{"Defaults", [](CKTChartVisualObject&) {}, 0, 0, 0, FALSE, FALSE, FALSE},
        Binding{"SelectionWithoutKey",
                [](CKTChartVisualObject& c) {
                    c.m_bEnableSelection = 1;
                    c.m_nSelectionButton = 0;
                    c.m_nSelectionKey = 0;
                },
                0, 0, 0, TRUE, TRUE, FALSE},
        Binding{"SelectionKeyUp",
                [](CKTChartVisualObject& c) {
                    c.m_nSelectionButton = 0;
                    c.m_nSelectionKey = VK_SHIFT;
                },
                0, 0, 0, FALSE, FALSE, FALSE},
        Binding{"SelectionKeyDown",
                [](CKTChartVisualObject& c) {
                    c.m_nSelectionButton = 0;
                    c.m_nSelectionKey = VK_SHIFT;
                },
                0, VK_SHIFT, 0, TRUE, TRUE, FALSE},
        Binding{"ClickZoomBlocksPresses",
                [](CKTChartVisualObject& c) {
                    // With both keys 0, a plain press fits the click zoom and the zoom rectangle
                    // alike. It is left unhandled and no rectangle starts.
                    c.m_bEnableZoom = c.m_bEnableClickZoom = 1;
                    c.m_nZoomButton = 0;
                    c.m_nZoomInKey = 0;
                    c.m_nClickZoomInKey = 0;
                },
                0, 0, 0, FALSE, FALSE, FALSE},
        Binding{"ClickZoomWithKeyLetsRectangles",
                [](CKTChartVisualObject& c) {
                    c.m_bEnableZoom = c.m_bEnableClickZoom = 1;
                    c.m_nZoomButton = 0;
                    c.m_nZoomInKey = 0;
                    // Click zoom now needs Ctrl, which this row does not hold, so the plain press
                    // may start the zoom rectangle. m_bSelecting is set for that drag as well as
                    // for a selection.
                    c.m_nClickZoomInKey = VK_CONTROL;
                },
                0, 0, 0, TRUE, TRUE, FALSE},
        Binding{"PanButton",
                [](CKTChartVisualObject& c) {
                    c.m_bEnablePan = 1;
                    c.m_nPanButton = 2;
                    c.m_nPanKey = 0;
                },
                2, 0, 0, TRUE, FALSE, TRUE},
        Binding{"OwnerTakesThePress",
                [](CKTChartVisualObject& c) {
                    // Without the owner's answer of 1 this press would start a selection, as in
                    // SelectionWithoutKey.
                    c.m_bEnableSelection = c.m_bEnablePan = c.m_bEnableScroll = c.m_bEnableResizeAxes = 1;
                    c.m_nSelectionButton = 0;
                    c.m_nSelectionKey = 0;
                },
                0, 0, 1, FALSE, FALSE, FALSE},
        Binding{"RightPressIsOnlyReported",
                [](CKTChartVisualObject& c) {
                    c.m_bEnableSelection = c.m_bEnableZoom = 1;
                    c.m_nSelectionButton = c.m_nZoomButton = 0;
                    c.m_nSelectionKey = c.m_nZoomInKey = 0;
                },
                1, 0, 0, FALSE, FALSE, FALSE}),
    [](const ::testing::TestParamInfo<Binding>& info) { return std::string(info.param.name); });

TEST_F(ChartInputFixture, DefaultsLeaveTheWheelAlone)
{
    EXPECT_FALSE(chart.OnMouseWheel(chart.m_rectPlotArea.CenterPoint(), 120));
    EXPECT_DOUBLE_EQ(Y()->GetMinDisplayedValue(), 0.0);
    EXPECT_DOUBLE_EQ(Y()->GetMaxDisplayedValue(), 10.0);
}

// Follows the whole drag: the press starts the rectangle, the move extends it, and the release
// zooms and gives the mouse back. The drag runs from 6 to 4 and the axis ends at 4 to 6, so the
// order of the corners does not turn the range round.
TEST_F(ChartInputFixture, ASelectionDragZoomsOnRelease)
{
    chart.m_bEnableZoom = 1;
    chart.m_nZoomButton = 0;
    chart.m_nZoomInKey = 0;
    chart.m_selectionFormat.m_nZoomDirection = 1;  // the Y axis only
    ASSERT_TRUE(chart.OnMouseDown(0, AtY(6.0)));
    Capture();
    chart.OnMouseMove(AtY(4.0));
    EXPECT_TRUE(chart.IsCaptured());
    chart.OnMouseUp(0, AtY(4.0));
    EXPECT_FALSE(chart.m_bSelecting);
    EXPECT_EQ(::GetCapture(), nullptr) << "the selection's release frees the host";
    EXPECT_NEAR(Y()->GetMinDisplayedValue(), 4.0, 1e-9);
    EXPECT_NEAR(Y()->GetMaxDisplayedValue(), 6.0, 1e-9);
}

TEST_F(ChartInputFixture, ZoomKeysThatNeverMatchLeaveASelectionUnzoomed)
{
    // Selection by a plain drag; zoom enabled but bound to keys of -1, which no key press matches.
    chart.m_bEnableSelection = chart.m_bEnableZoom = 1;
    chart.m_nSelectionButton = chart.m_nZoomButton = 0;
    // A selection key of 0 lets the plain press start the drag although the zoom keys cannot
    // match. The release then ends a finished rectangle without zooming to it.
    chart.m_nSelectionKey = 0;
    chart.m_nZoomInKey = chart.m_nZoomOutKey = -1;
    chart.m_selectionFormat.m_nZoomDirection = 1;
    ASSERT_TRUE(chart.OnMouseDown(0, AtY(6.0)));
    Capture();
    chart.OnMouseMove(AtY(4.0));
    chart.OnMouseUp(0, AtY(4.0));
    EXPECT_FALSE(chart.m_bSelecting);
    EXPECT_DOUBLE_EQ(Y()->GetMinDisplayedValue(), 0.0);
    EXPECT_DOUBLE_EQ(Y()->GetMaxDisplayedValue(), 10.0);
}

// ---- zoom arithmetic ----

TEST_F(ChartInputFixture, RectangleZoomArithmetic)
{
    struct Row {
        const char* name;
        int direction;
        CKTPoint from, to;
        BOOL zoomOut;
        // Zooming in takes the rectangle's own range, 4 to 6. Zooming out with the old range D =
        // 10 and the rectangle's r = 2 gives 2 x 10 + 2 = 22 around 5, so 5 - 11 = -6 and 5 + 11 =
        // 16.
        double low, high;  // the Y axis afterwards
        BOOL xChanged;
    };
    const double mid = chart.m_rectPlotArea.CenterPoint().x;
    const Row rows[] = {
        {"zero width", 2, AtY(4.0), CKTPoint(AtY(4.0).x, AtY(6.0).y), FALSE, 0.0, 10.0, FALSE},
        {"zero height", 2, AtY(4.0), CKTPoint(mid + 40.0, AtY(4.0).y), FALSE, 0.0, 10.0, FALSE},
        {"direction 0: full height, X only", 0, CKTPoint(mid - 40.0, AtY(4.0).y), CKTPoint(mid + 40.0, AtY(6.0).y),
         FALSE, 0.0, 10.0, TRUE},
        {"zoom in on Y", 1, AtY(6.0), AtY(4.0), FALSE, 4.0, 6.0, FALSE},
        {"zoom out: 2D + r about the centre", 1, AtY(6.0), AtY(4.0), TRUE, -6.0, 16.0, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one chart, so the ranges and the layout are restored first. Otherwise a
        // row would start from the zoom of the row before, and the corners computed above the loop
        // would no longer lie at their values.
        Y()->SetDisplayRange(0.0, 10.0, 1.0);
        X()->ResetZoom();
        Layout();
        ASSERT_TRUE(Y()->SetScrollRange(-100.0, 100.0, TRUE));  // room to zoom out into
        // Read after the reset and just before the zoom, so that xChanged measures this zoom
        // alone.
        const double xLow = X()->GetMinDisplayedValue(), xHigh = X()->GetMaxDisplayedValue();
        chart.m_bEnableZoom = 1;
        chart.m_selectionFormat.m_nZoomDirection = row.direction;
        chart.StartSelection(row.from);
        chart.EndSelection(row.to);
        chart.Zoom(row.zoomOut);
        // Direction 0 stretches the rectangle to the full plot height, although the row's corners
        // lie at 4 and 6.
        if (row.direction == 0) {
            EXPECT_DOUBLE_EQ(chart.m_ptSelStart.y, chart.m_rectPlotArea.top);
            EXPECT_DOUBLE_EQ(chart.m_ptSelEnd.y, chart.m_rectPlotArea.bottom);
        }
        EXPECT_NEAR(Y()->GetMinDisplayedValue(), row.low, 1e-9);
        EXPECT_NEAR(Y()->GetMaxDisplayedValue(), row.high, 1e-9);
        EXPECT_EQ(X()->GetMinDisplayedValue() != xLow || X()->GetMaxDisplayedValue() != xHigh, row.xChanged);
    }
}

// The axis refuses the zoom instead of stopping at the limit: 10000 / 2 = 5000 is more than 1000.
// In RectangleZoomArithmetic the scroll range is 200, so the same rectangle gives 100 and goes
// through.
TEST_F(ChartInputFixture, AnAxisPastItsZoomRatioKeepsItsRange)
{
    ASSERT_TRUE(Y()->SetScrollRange(0.0, 10000.0, TRUE));
    chart.m_bEnableZoom = 1;
    chart.m_selectionFormat.m_nZoomDirection = 1;
    chart.StartSelection(AtY(6.0));
    chart.EndSelection(AtY(4.0));  // 10000 / 2 is past the ratio of 1000
    chart.Zoom(FALSE);
    EXPECT_DOUBLE_EQ(Y()->GetMinDisplayedValue(), 0.0);
    EXPECT_DOUBLE_EQ(Y()->GetMaxDisplayedValue(), 10.0);
}

TEST_F(ChartInputFixture, ZoomToRangesSwapsAndDropsPairsOutsideTheScrollRange)
{
    ASSERT_TRUE(Y()->SetScrollRange(0.0, 10.0, TRUE));
    ASSERT_TRUE(X()->SetScrollRange(0.0, 6.0, TRUE));
    // Pairs are matched by index and the tag names the axis. Entry 1 stays default-constructed and
    // must not disturb the other two.
    std::vector<CKTChartValue> froms(3), tos(3);
    froms[0] = CKTChartValue(7.0);
    froms[0].tag = Y();
    tos[0] = CKTChartValue(3.0);
    tos[0].tag = Y();
    froms[2] = CKTChartValue(8.0);  // beyond X's scroll range
    froms[2].tag = X();
    tos[2] = CKTChartValue(9.0);
    tos[2].tag = X();
    const double xLow = X()->GetMinDisplayedValue(), xHigh = X()->GetMaxDisplayedValue();
    // Y's pair runs from 7 to 3 and is applied as 3 to 7. X's pair, 8 to 9, lies wholly outside 0
    // to 6 and is dropped without holding up Y's zoom.
    chart.ZoomToRanges(froms, tos, TRUE, TRUE, TRUE);
    EXPECT_DOUBLE_EQ(Y()->GetMinDisplayedValue(), 3.0);
    EXPECT_DOUBLE_EQ(Y()->GetMaxDisplayedValue(), 7.0);
    EXPECT_DOUBLE_EQ(X()->GetMinDisplayedValue(), xLow);
    EXPECT_DOUBLE_EQ(X()->GetMaxDisplayedValue(), xHigh);
}

TEST(ChartSteps, PinchAndWheelSteps)
{
    marlevo::testkit::HeadlessDesktop desktop;
    StepChart chart;
    SpyWnd spy;
    chart.SetOwnerWnd(spy.Host());
    chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
    AddTestSeries(chart, "A", {1.0, 2.0});
    chart.m_bEnableZoom = chart.m_bEnableScroll = 1;
    chart.m_nWheelMode = 1;
    ASSERT_TRUE(chart.SetZoomStep(1));
    // The steps are not symmetric: halving asks for -3 and doubling for 2. A factor of 1.2 still
    // makes the call, with 0 steps, and counts as handled, while a factor of exactly 1 is refused
    // below.
    const struct {
        double factor;
        int steps;
    } pinches[] = {{0.5, -3}, {1.2, 0}, {2.0, 2}};
    for (const auto& p : pinches) {
        chart.m_steps.clear();
        EXPECT_TRUE(chart.OnGestureEventZoom(CKTPoint(100.0, 100.0), p.factor));
        // Comparing with a one-element vector also proves that the event made a single call.
        EXPECT_EQ(chart.m_steps, std::vector<int>({p.steps})) << p.factor;
    }
    EXPECT_FALSE(chart.OnGestureEventZoom(CKTPoint(100.0, 100.0), 1.0));
    // A wheel notch is 120, so -360 gives -3 and 240 gives 2. Less than a notch counts as one: 40
    // gives 1, and so does a delta of 0.
    const struct {
        short delta;
        int steps;
    } wheels[] = {{40, 1}, {-360, -3}, {0, 1}, {240, 2}};
    for (const auto& w : wheels) {
        chart.m_steps.clear();
        EXPECT_TRUE(chart.OnMouseWheel(CKTPoint(100.0, 100.0), w.delta));
        EXPECT_EQ(chart.m_steps, std::vector<int>({w.steps})) << w.delta;
    }
    // Locals are destroyed in reverse order, so spy goes before chart. Clearing the owner here
    // keeps the chart from holding a window that is already gone.
    chart.SetOwnerWnd(nullptr);
}

// A refused value leaves the default of 2 in place. One 3-D step is 1 / (factor x 5), so a factor
// of 0 would divide by zero.
TEST(ChartSteps, StepAndFactorBelowOneAreRefused)
{
    CKTChartVisualObject chart;
    EXPECT_FALSE(chart.SetZoomStep(0));
    EXPECT_FALSE(chart.SetZoomFactor3D(0));
    EXPECT_EQ(chart.GetZoomStep(), 2);
    EXPECT_EQ(chart.GetZoomFactor3D(), 2);
    EXPECT_TRUE(chart.SetZoomFactor3D(4));
    EXPECT_EQ(chart.GetZoomFactor3D(), 4);
}

TEST(ChartSteps, Zoom3DByStepsStaysInItsLimits)
{
    CKTChartVisualObject chart;
    chart.m_Category = 21;
    chart.m_bEnableZoom = 1;
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    chart.ZoomByStep(1, CKTPoint());
    EXPECT_DOUBLE_EQ(diagram->GetZoom(), 1.1) << "one step is 1 / (factor 2 x 5)";
    // Steps add to the current zoom: 1000 steps of 0.1 would add 100, so the zoom stops at 10. The
    // call the other way stops at 0.1, which keeps the zoom above zero.
    chart.ZoomByStep(1000, CKTPoint());
    EXPECT_DOUBLE_EQ(diagram->GetZoom(), 10.0);
    chart.ZoomByStep(-1000, CKTPoint());
    EXPECT_DOUBLE_EQ(diagram->GetZoom(), 0.1);
    chart.UnZoom(FALSE);
    EXPECT_DOUBLE_EQ(diagram->GetZoom(), 1.0);
}

// Each zoom rectangle of a 3-D chart brings the scene point under its
// centre to the diagram's centre, also after earlier zooms moved the scene.
TEST(ChartSteps, Zoom3DRectanglesCentreTheirPointEachTime)
{
    CKTChartVisualObject chart;
    chart.m_Category = 21;
    chart.m_bEnableZoom = 1;
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    // The layout has to come first, because the centre read next is taken from the rectangle it
    // sets.
    ASSERT_TRUE(diagram->AdjustLayout(CKTRect(0.0, 400.0, 0.0, 300.0)));
    const CKTPoint centre = diagram->GetDiagramRect().CenterPoint();
    // Each rectangle doubles the zoom left by the step before, or halves it when out is set: 1 to
    // 2, 2 to 4, 4 back to 2. The rectangle's size plays no part: 80 by 60 and 60 by 40 both
    // double it.
    struct Step {
        double left, top, right, bottom;
        BOOL out;
        double zoom;
    } steps[] = {{220, 40, 300, 100, FALSE, 2.0}, {120, 180, 180, 220, FALSE, 4.0}, {60, 60, 100, 90, TRUE, 2.0}};
    for (const Step& step : steps) {
        chart.m_ptSelStart = CKTPoint(step.left, step.top);
        chart.m_ptSelEnd = CKTPoint(step.right, step.bottom);
        const CKTPoint picked((step.left + step.right) / 2.0, (step.top + step.bottom) / 2.0);
        // The scene point is picked with the view as it stands before the zoom, then mapped back
        // with the view after it. A zoom that ignored earlier moves of the scene could pass the
        // first rectangle and miss on the later ones.
        const CKTPoint model = diagram->ScreenToModel(picked, CKTPoint(-1.0, -1.0));
        chart.Zoom(step.out);
        EXPECT_DOUBLE_EQ(diagram->GetZoom(), step.zoom);
        const CKTPoint now = diagram->ModelToScreen(model, CKTPoint(-1.0, -1.0));
        EXPECT_NEAR(now.x, centre.x, 1e-9) << step.left;
        EXPECT_NEAR(now.y, centre.y, 1e-9) << step.left;
    }
}

TEST(ChartSteps, WheelPerspectiveStepsByWholeNotches)
{
    CKTChartVisualObject chart;
    chart.m_Category = 21;
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    EXPECT_FALSE(diagram->OnMouseWheel(CKTPoint(), 120)) << "off by default";
    diagram->m_bWheelPerspective = 1;
    ASSERT_TRUE(diagram->SetRotation(15.0, 15.0, 0.5));
    // 30 is a quarter of a notch but counts as a whole one, so 0.5 becomes 0.6. This call goes
    // through the chart, which hands the wheel to the diagram. The next is two notches down: 0.6 -
    // 0.2 = 0.4.
    EXPECT_TRUE(chart.OnMouseWheel(CKTPoint(), 30));
    EXPECT_NEAR(diagram->GetPerspective(), 0.6, 1e-12);
    EXPECT_TRUE(diagram->OnMouseWheel(CKTPoint(), -240));
    EXPECT_NEAR(diagram->GetPerspective(), 0.4, 1e-12);
    // A step past the end is refused, not clamped: the perspective stays at 0.95 instead of moving
    // to 1.
    ASSERT_TRUE(diagram->SetRotation(15.0, 15.0, 0.95));
    EXPECT_FALSE(diagram->OnMouseWheel(CKTPoint(), 120)) << "1.05 leaves 0..1";
    EXPECT_DOUBLE_EQ(diagram->GetPerspective(), 0.95);
}

TEST_F(ChartInputFixture, CollectedAxisValuesRoundByTheAxisKind)
{
    const CKTPoint at = AtY(4.3);
    struct Row {
        const char* name;
        BOOL reversed, date;
        int mode;
        BOOL firstCorner;
        // Mode 0 is exact, 1 rounds down and 2 rounds up. A reversed axis swaps 1 and 2. A date
        // axis turns an exact request into down for the first corner and up for the second, so the
        // pair widens the range.
        int expectedMode;
    } rows[] = {{"exact", 0, 0, 0, TRUE, 0},         {"down", 0, 0, 1, TRUE, 1},
                {"up", 0, 0, 2, FALSE, 2},          {"reversed, first corner", 1, 0, 1, TRUE, 2},
                {"reversed, second corner", 1, 0, 2, FALSE, 1}, {"date, first corner", 0, 1, 0, TRUE, 1},
                {"date, second corner", 0, 1, 0, FALSE, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Y()->m_bReverseOrder = row.reversed;
        Y()->m_bFormatAsDate = row.date;
        std::vector<CKTChartValue> values;
        chart.CollectAxisValues(at, row.mode, FALSE, row.firstCorner, values);
        // The list is indexed by axis, 0 for Y and 2 for X. A slot without an axis stays in the
        // list as an empty value, so the indexes keep their meaning.
        ASSERT_GT(values.size(), 2u);
        ASSERT_FALSE(values[0].isEmpty);
        EXPECT_EQ(values[0].tag, Y());
        EXPECT_DOUBLE_EQ(values[0].value, Y()->ValueFromPoint(at, row.expectedMode));
        EXPECT_FALSE(values[2].isEmpty) << "the X axis too";
        EXPECT_TRUE(values[5].isEmpty) << "no axis there";
    }
    // Guards the rows above: if rounding 4.3 down and up gave the same value, they could not tell
    // mode 1 from mode 2.
    EXPECT_NE(Y()->ValueFromPoint(at, 1), Y()->ValueFromPoint(at, 2));
    // With the selection flag only the axes the rectangle crosses, by direction.
    Y()->m_bReverseOrder = Y()->m_bFormatAsDate = 0;
    chart.m_selectionFormat.m_nZoomDirection = 0;
    chart.StartSelection(chart.m_rectPlotArea.CenterPoint());
    chart.EndSelection(CKTPoint(chart.m_rectPlotArea.CenterPoint().x + 30.0, chart.m_rectPlotArea.bottom));
    std::vector<CKTChartValue> values;
    chart.CollectAxisValues(chart.m_ptSelStart, 0, TRUE, TRUE, values);
    EXPECT_TRUE(values[0].isEmpty) << "vertical axes stay out with direction 0";
    EXPECT_FALSE(values[2].isEmpty);
}

TEST(ChartSteps, ValuesClampedToAFixedRangeIn3DOnly)
{
    CKTChartVisualObject chart;
    CKTChartAxis* y = chart.GetChartAxis(0);
    ASSERT_TRUE(y->SetDisplayRange(0.0, 10.0, 1.0));
    // Each call starts from a fresh value tagged with the axis, so the returned tag shows whether
    // the value was kept or replaced.
    const auto clamped = [&](double v) {
        CKTChartValue value(v);
        value.tag = y;
        chart.ClampValueToAxis3D(y, value);
        return value;
    };
    EXPECT_DOUBLE_EQ(clamped(-5.0).value, -5.0) << "2-D";
    chart.m_Category = 21;
    EXPECT_DOUBLE_EQ(clamped(-5.0).value, -5.0) << "the axis does not clamp";
    // Both conditions are needed, a 3-D chart and this flag. Then -5 becomes 0 and 15 becomes 10,
    // while 5 lies inside the range and comes back with its tag.
    y->m_bClampToFixedRange = 1;
    EXPECT_DOUBLE_EQ(clamped(-5.0).value, 0.0);
    EXPECT_EQ(clamped(-5.0).tag, nullptr) << "a replaced value loses its tag";
    EXPECT_DOUBLE_EQ(clamped(15.0).value, 10.0);
    EXPECT_DOUBLE_EQ(clamped(5.0).value, 5.0);
    EXPECT_EQ(clamped(5.0).tag, y);
}

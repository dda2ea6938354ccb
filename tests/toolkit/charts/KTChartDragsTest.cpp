// The chart's drags (thumb, grip, border, pan, rotation), the pan gesture,
// the stock axes' unzoom, the cursors and the small series queries.
#include <gtest/gtest.h>

#include "ChartInputFixture.h"
#include "SeriesDrawSupport.h"
#include "platform/res/Resource.h"
#include "res/toolkit/resource.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartPieSeries.h"
#include "toolkit/charts/KTChartShape3DWall.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTLineChartImpl.h"
#include "toolkit/charts/KTSurfaceChart3DImpl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
// The Windows virtual-key code of Escape, as VK_ESCAPE defines it.
constexpr UINT kEscapeKey = 27;

// The Y axis with a scroll bar over 0..20 showing 0..10.
struct ScrollFixture : ChartInputFixture {
    // Layout and UpdateThumb come last, because the thumb's rectangle depends on both the placed
    // axis and the scroll range. The range is checked with EXPECT_TRUE because a fatal assertion
    // contains a return statement that a constructor cannot compile.
    ScrollFixture()
    {
        chart.m_bEnableScroll = 1;
        Y()->ShowScrollBar(TRUE, FALSE);
        Y()->m_bThumbResizable = 1;
        EXPECT_TRUE(Y()->SetScrollRange(0.0, 20.0, TRUE));
        Layout();
        Y()->UpdateThumb();
    }
    // The length of the shown range. Scrolling must keep it at 10, while dragging a grip changes
    // it.
    double Span() const { return Y()->GetMaxDisplayedValue() - Y()->GetMinDisplayedValue(); }
};

}  // namespace

// Values grow upwards on this axis, so moving the thumb up by 30 pixels raises the minimum above
// 0. The span stays at 10, which tells a scroll from a resize, and the host hears of the scroll.
// The release must clear the tracking flag and give up the mouse capture.
TEST_F(ScrollFixture, AThumbDragScrollsAndTheReleaseEndsIt)
{
    const CKTPoint thumb = Y()->GetThumbRect().CenterPoint();
    ASSERT_TRUE(chart.OnMouseDown(0, thumb));
    EXPECT_TRUE(chart.m_bThumbTracking);
    Capture();
    chart.OnMouseMove(CKTPoint(thumb.x, thumb.y - 30.0));
    EXPECT_GT(Y()->GetMinDisplayedValue(), 0.0);
    EXPECT_DOUBLE_EQ(Span(), 10.0);
    EXPECT_EQ(Spy().Last(), VIVI_ON_CHART_AXIS_SCROLLED);
    chart.OnMouseUp(0, CKTPoint(thumb.x, thumb.y - 30.0));
    EXPECT_FALSE(chart.m_bThumbTracking);
    EXPECT_FALSE(chart.IsCaptured());
}

// The start grip belongs to the lower end of the range, so pulling it up raises the minimum
// towards the fixed maximum of 10 and shortens the span. Zooming has to be enabled for this, since
// the drag changes how much is shown.
TEST_F(ScrollFixture, AGripDragResizesTheShownRange)
{
    chart.m_bEnableZoom = 1;
    const CKTPoint grip = Y()->GetThumbStartGrip().CenterPoint();
    ASSERT_TRUE(chart.OnMouseDown(0, CKTPoint(grip.x, grip.y)));
    ASSERT_TRUE(chart.m_bScrollBarResizing);
    EXPECT_EQ(chart.m_nScrollBarEdge, 1) << "the start grip";
    Capture();
    chart.OnMouseMove(CKTPoint(grip.x, grip.y - 40.0));
    EXPECT_LT(Span(), 10.0);
    EXPECT_DOUBLE_EQ(Y()->GetMaxDisplayedValue(), 10.0) << "the far end stays";
    chart.OnMouseUp(0, CKTPoint(grip.x, grip.y - 40.0));
    EXPECT_FALSE(chart.m_bScrollBarResizing);
}

// The point 5 pixels below the bar's top stands for a value near 20. With a span of 10 inside a
// range that ends at 20, the minimum can go no higher than 10. The press is complete in itself and
// starts no drag, so the mouse is not captured.
TEST_F(ScrollFixture, APressOnTheBarOutsideTheThumbScrollsToTheValueThere)
{
    const CKTRect& bar = Y()->GetScrollBarRect();
    const CKTPoint high(bar.CenterPoint().x, bar.top + 5.0);
    ASSERT_TRUE(chart.OnMouseDown(0, high));
    EXPECT_DOUBLE_EQ(Y()->GetMinDisplayedValue(), 10.0) << "as far as the scroll range goes";
    EXPECT_DOUBLE_EQ(Span(), 10.0);
    EXPECT_FALSE(chart.IsCaptured());
}

// Follows one border drag from its start to a cancel, then another to a normal release. The border
// is shared, so a move changes the end offset of Y and the start offset of its upper neighbour
// together, and a cancel has to put both back.
TEST_F(ChartInputFixture, ABorderDragKeepsTenPixelsAndEscapeRestoresBothAxes)
{
    CKTChartAxis* upper = Y()->SplitAxis(50.0, 10);
    ASSERT_NE(upper, nullptr);
    Layout();
    chart.m_bEnableResizeAxes = 1;
    // Both offsets are noted before the drag as the values Escape must bring back.
    const double yEnd = Y()->GetEndOffsetPercent(), upperStart = upper->GetStartOffsetPercent();
    const CKTPoint at = Y()->GetAxisEnd();
    ASSERT_TRUE(chart.StartResizeAxes(0, 1, at));
    EXPECT_EQ(chart.m_pResizeAxisNeighbour, upper);
    // A refused move returns FALSE and changes nothing. It does not stop at the limit of 10
    // pixels, nor does it end the drag, as the accepted move of 20 pixels below shows.
    EXPECT_FALSE(chart.OnResizeAxes(CKTPoint(at.x, at.y + 1000.0))) << "Y would be shorter than 10 pixels";
    EXPECT_DOUBLE_EQ(Y()->GetEndOffsetPercent(), yEnd);
    EXPECT_FALSE(chart.OnResizeAxes(CKTPoint(at.x, at.y - 1000.0))) << "so would its neighbour";
    ASSERT_TRUE(chart.OnResizeAxes(CKTPoint(at.x, at.y - 20.0)));
    EXPECT_NE(Y()->GetEndOffsetPercent(), yEnd);
    EXPECT_NE(upper->GetStartOffsetPercent(), upperStart);
    EXPECT_TRUE(chart.OnKeyboardDown(kEscapeKey, 1, 0));
    EXPECT_DOUBLE_EQ(Y()->GetEndOffsetPercent(), yEnd);
    EXPECT_DOUBLE_EQ(upper->GetStartOffsetPercent(), upperStart);
    EXPECT_FALSE(chart.m_bResizingAxes);
    EXPECT_FALSE(chart.OnKeyboardDown(kEscapeKey, 1, 0)) << "nothing left to cancel";

    // A release ends the drag and keeps what it set.
    ASSERT_TRUE(chart.StartResizeAxes(0, 1, at));
    ASSERT_TRUE(chart.OnResizeAxes(CKTPoint(at.x, at.y - 20.0)));
    const double moved = Y()->GetEndOffsetPercent();
    // The release happens at the starting point, yet the offset stays where the last OnResizeAxes
    // call left it. Letting go therefore does not move the border again.
    chart.OnMouseUp(0, at);
    EXPECT_FALSE(chart.m_bResizingAxes);
    EXPECT_DOUBLE_EQ(Y()->GetEndOffsetPercent(), moved);
}

// An indexed axis may stop at whole positions only, so a pan is rounded to steps. A drag to the
// right brings earlier values into view: 0.8 of a step rounds to one, and 2..4 becomes 1..3.
TEST_F(ChartInputFixture, IndexedPanMovesByWholeStepsOnlyPastHalfAStep)
{
    series->SetIndexMode(TRUE);
    X()->m_pIndexedSeries = series;
    Layout();
    ASSERT_TRUE(X()->IsIndexedSeriesMode());
    ASSERT_TRUE(X()->SetScrollRange(0.0, 10.0, TRUE));
    ASSERT_TRUE(X()->SetDisplayRange(2.0, 4.0, 1.0));
    chart.m_bEnableScroll = chart.m_bEnablePan = 1;
    chart.m_nPanButton = 0;
    chart.m_nPanKey = 0;
    // The axis shows 2..4, two values, so half its length is the number of pixels for one step.
    // The size may be negative, hence the absolute value.
    const double perValue = std::fabs(X()->GetAxisSize()) / 2.0;
    const CKTPoint start = chart.m_rectPlotArea.CenterPoint();
    ASSERT_TRUE(chart.OnMouseDown(0, start));
    ASSERT_TRUE(chart.m_bPanning);
    Capture();
    chart.OnMouseMove(CKTPoint(start.x + 0.3 * perValue, start.y));
    EXPECT_DOUBLE_EQ(X()->GetMinDisplayedValue(), 2.0) << "less than half a step";
    chart.OnMouseMove(CKTPoint(start.x + 0.8 * perValue, start.y));
    EXPECT_DOUBLE_EQ(X()->GetMinDisplayedValue(), 1.0) << "one whole step back";
    EXPECT_DOUBLE_EQ(X()->GetMaxDisplayedValue(), 3.0);
    chart.OnMouseUp(0, start);
    EXPECT_FALSE(chart.m_bPanning);
}

// With scrolling off on the axes, the gesture is still handled, and the whole movement comes back
// as overshoot. Its sign is the second point minus the first: 100 - 110 = -10 across and 100 - 94
// = 6 down.
TEST_F(ChartInputFixture, APanGestureThatMovesNothingReportsItAllAsOvershoot)
{
    // Some ids may have no axis, so the pointer is tested before use.
    for (int id = 0; id < 11; ++id)
        if (CKTChartAxis* axis = chart.GetChartAxis(id)) axis->m_bEnableScroll = 0;
    CKTSize overshoot;
    EXPECT_TRUE(chart.OnGestureEventPan(CKTPoint(110.0, 100.0), CKTPoint(100.0, 100.0), overshoot));
    EXPECT_EQ(overshoot, CKTSize(-10.0, 0.0));
    EXPECT_TRUE(chart.OnGestureEventPan(CKTPoint(100.0, 94.0), CKTPoint(100.0, 100.0), overshoot));
    EXPECT_EQ(overshoot, CKTSize(0.0, 6.0));
}

// The check runs on a mouse move, not when the range is set. The first move finds 0.5..10 around
// the data's 1..5 and leaves the zoom alone. After the minimum is raised to 1.0 it equals the
// lowest value, which no longer counts as enclosing, and the next move restores the saved minimum
// of 0.
TEST_F(ChartInputFixture, AZoomedStockAxisUnzoomsOnceItNoLongerEnclosesTheData)
{
    Y()->m_bStockScaleLocked = 1;
    ASSERT_TRUE(Y()->SetMinDisplayedValue(0.5, TRUE));  // zoomed; 0.5 .. 10 encloses 1 .. 5
    Capture();
    chart.OnMouseMove(chart.m_rectPlotArea.CenterPoint());
    EXPECT_TRUE(Y()->IsStateSaved());
    EXPECT_DOUBLE_EQ(Y()->GetMinDisplayedValue(), 0.5);
    ASSERT_TRUE(Y()->SetMinDisplayedValue(1.0, TRUE));  // the minimum is no longer below the data's
    chart.OnMouseMove(chart.m_rectPlotArea.CenterPoint());
    EXPECT_FALSE(Y()->IsStateSaved());
    EXPECT_DOUBLE_EQ(Y()->GetMinDisplayedValue(), 0.0);
}

// One pixel of movement turns the cube by one degree. With bit 1, going 10 pixels right lowers the
// X rotation by 10. With bit 2, going 6 pixels down raises the Y rotation by 6. The other angle
// must stay as it was.
TEST_F(ChartInputFixture, ARotationDragTurnsOnlyAlongTheEnabledBits)
{
    chart.m_Category = 21;
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    // The drag looks at the state of the mouse button while moving, so the button has to be
    // reported as held before the moves are sent.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    for (DWORD bits : {1u, 2u}) {
        SCOPED_TRACE(bits);
        diagram->m_dwMouseRotation = bits;
        // Read again in each pass, because the pass before has already turned the diagram.
        const double x = diagram->GetXRotation(), y = diagram->GetYRotation();
        chart.OnMouseDown(0, CKTPoint(100.0, 100.0));
        chart.OnMouseMove(CKTPoint(110.0, 106.0));
        EXPECT_DOUBLE_EQ(diagram->GetXRotation(), bits == 1 ? x - 10.0 : x);
        EXPECT_DOUBLE_EQ(diagram->GetYRotation(), bits == 2 ? y + 6.0 : y);
        chart.OnMouseUp(0, CKTPoint(110.0, 106.0));
        EXPECT_TRUE(diagram->GetLastMousePoint().IsNoPoint());
    }
    // The button goes up without an OnMouseUp, as when it is released elsewhere. The next move has
    // to notice this, leave the angle alone and forget the last point.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    diagram->m_dwMouseRotation = 1;
    chart.OnMouseDown(0, CKTPoint(100.0, 100.0));
    const double x = diagram->GetXRotation();
    chart.OnMouseMove(CKTPoint(130.0, 100.0));
    EXPECT_DOUBLE_EQ(diagram->GetXRotation(), x) << "a released button ends the drag";
    EXPECT_TRUE(diagram->GetLastMousePoint().IsNoPoint());
}

// ---- cursors ----

TEST_F(ScrollFixture, CursorsByWhatAPressWouldStart)
{
    const HWND host = Spy().Host()->GetSafeHwnd();
    // Clears the cursor before each probe, so that one left over from the previous step cannot
    // pass for the expected one.
    const auto expectCursor = [&](const char* name, const CKTPoint& point, HCURSOR expected) {
        ::SetCursor(nullptr);
        EXPECT_TRUE(chart.SetCursorForHit(point)) << name;
        EXPECT_EQ(::GetCursor(), expected) << name;
    };
    const CKTPoint inside = chart.m_rectPlotArea.CenterPoint();
    EXPECT_FALSE(chart.SetCursorForHit(inside)) << "nothing enabled";

    chart.m_bEnableZoom = 1;
    // The toolkit's own grip cursor, not the system's sizing one.
    const HCURSOR grip = ::LoadCursor(GetResourceModule("toolkit"), MAKEINTRESOURCE(IDC_KT_GRIP_V_CURSOR));
    ASSERT_NE(grip, nullptr);
    EXPECT_NE(grip, ::LoadCursor(nullptr, IDC_SIZENS));
    expectCursor("grip", Y()->GetThumbStartGrip().CenterPoint(), grip);
    chart.m_bEnableClickZoom = 1;
    expectCursor("zoom", inside, globalUtils.GetCursorResource30978(host));
    ::SetCursor(nullptr);
    EXPECT_FALSE(chart.SetCursorForHit(Y()->GetThumbRect().CenterPoint())) << "click zoom: none on a scroll bar";
    chart.m_bEnableClickZoom = chart.m_bEnableZoom = 0;
    chart.m_bEnablePan = 1;
    expectCursor("hand over the scrolled axis", inside, GetHandCursor(globalData));

    chart.m_bEnablePan = 0;
    chart.m_Category = 21;
    chart.GetDiagram3D()->m_dwMouseRotation = 1 | 4;
    // The rotation is started directly on the diagram, without a press on the chart, so the cursor
    // is tested with a drag under way.
    chart.GetDiagram3D()->StartMouseRotation(inside);
    expectCursor("rotation", inside, GetHandCursor(globalData));
    chart.GetDiagram3D()->EndMouseRotation();

    // Zoom options are on, so the refusal comes from the chart having no host window.
    CKTChartVisualObject bare;
    bare.m_bEnableZoom = bare.m_bEnableClickZoom = 1;
    EXPECT_FALSE(bare.SetCursorForHit(inside)) << "no host window";
}

// The axis bounds are read after Layout, since splitting changes where Y ends. A point 3 pixels
// above its top lies between the two parts.
TEST_F(ChartInputFixture, TheSplitCursorOverTheGapBetweenSplitAxes)
{
    ASSERT_NE(Y()->SplitAxis(50.0, 10), nullptr);
    chart.m_bEnableResizeAxes = 1;
    Layout();
    // Beside the plot, on the axes' side, in the gap.
    CKTRect bounds;
    Y()->GetBounds(bounds, FALSE, TRUE, TRUE);
    // The rectangle may come back with its top and bottom swapped, which would put the probe point
    // on the wrong side.
    bounds.Normalize();
    const CKTPoint gap(bounds.CenterPoint().x, bounds.top - 3.0);
    DAVIChartHitInfo hit;
    // The mask limits the search to split gaps, which confirms the probe point before the cursor
    // and the press rely on it.
    ASSERT_TRUE(chart.HitTestWithMask(gap, &hit, DAVIChartHitInfo::kHitSplitGap));
    ASSERT_EQ(hit.m_hitType, DAVIChartHitInfo::kHitSplitGap);
    ::SetCursor(nullptr);
    ASSERT_TRUE(chart.SetCursorForHit(gap));
    EXPECT_EQ(::GetCursor(), globalUtils.GetSplitterCursor(TRUE, Spy().Host()->GetSafeHwnd()));
    // A press there starts the drag.
    ASSERT_TRUE(chart.OnMouseDown(0, gap));
    EXPECT_TRUE(chart.m_bResizingAxes);
}

// ---- queries ----

TEST(ChartQueries, VisibleSeriesAndRenderers)
{
    CKTChartVisualObject chart;
    CKTChartSeries* shown = AddTestSeries(chart, "shown", {1.0});
    AddTestSeries(chart, "hidden", {1.0})->m_bVisible = 0;
    auto* bare = new CKTChartSeries();
    chart.AddSeries(bare);
    // Done after AddSeries, so the series ends up without a renderer whatever adding it may have
    // set.
    bare->SetChartImpl(nullptr);
    EXPECT_EQ(chart.GetVisibleSeriesCount(), 1);
    EXPECT_EQ(chart.GetVisibleSeriesCount(RUNTIME_CLASS(CKTBaseChartImpl)), 1);
    EXPECT_EQ(chart.GetVisibleSeriesCount(RUNTIME_CLASS(CKTLineChartImpl)), 0);
    EXPECT_EQ(chart.GetFirstSeriesRenderer(), shown->GetChartImpl());
    shown->m_bVisible = 0;
    EXPECT_EQ(chart.GetVisibleSeriesCount(), 0);
}

// A series that holds items wins over an earlier one that holds none. The first one found serves
// as the fallback, and without a surface series the result is null.
TEST(ChartQueries, TheSurfaceRendererOfASeriesThatHoldsItems)
{
    CKTChartVisualObject chart;
    EXPECT_EQ(chart.GetSurfaceRenderer(), nullptr);
    auto* empty = new CKTChartSurfaceSeries();
    chart.AddSeries(empty);
    auto* emptyImpl = new CKTSurfaceChart3DImpl();
    empty->SetChartImpl(emptyImpl);
    EXPECT_EQ(chart.GetSurfaceRenderer(), emptyImpl) << "the first found when none holds items";
    auto* full = new CKTChartSurfaceSeries();
    chart.AddSeries(full);
    auto* fullImpl = new CKTSurfaceChart3DImpl();
    full->SetChartImpl(fullImpl);
    full->AddDataPoint(1.0);
    EXPECT_EQ(chart.GetSurfaceRenderer(), fullImpl);
}

TEST(ChartQueries, UpdateWallsReachesVisibleWallsOnly)
{
    CKTChartVisualObject chart;
    chart.m_Category = 21;
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    ASSERT_GE(diagram->GetWallCount(), 2);
    // Wall 1 is hidden and the others are shown, so at least two walls are needed to see both
    // outcomes. A hidden wall must keep an empty repaint fill.
    for (int i = 0; i < diagram->GetWallCount(); ++i) diagram->GetWall(i)->m_bVisible = i != 1;
    const CKTBrush red(CKTColor(1.0, 0.0, 0.0)), blue(CKTColor(0.0, 0.0, 1.0));
    diagram->UpdateWalls(red, blue);
    for (int i = 0; i < diagram->GetWallCount(); ++i) {
        const CKTChartShape3DWall* wall = diagram->GetWall(i);
        EXPECT_EQ(wall->GetRepaintFill().IsEmpty(), i == 1) << i;
        if (i != 1) EXPECT_EQ(wall->GetRepaintLine().GetColor(), blue.GetColor());
    }
}

// The drag goes from the right of the pie's centre to a point below it, a quarter of a circle
// around the centre. For a pie this changes m_nStartAngle and leaves the diagram's X rotation
// alone.
TEST(ChartRotation, APieTurnsItselfInsteadOfTheDiagram)
{
    HeadlessDesktop desktop;
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
    chart.m_Category = 2;
    auto* pie = static_cast<CKTChartPieSeries*>(chart.CreateSeries(2, 1));
    chart.AddSeries(pie);
    for (double v : {3.0, 2.0, 1.0}) pie->AddDataPoint(v);
    RecordingGraphicsManager gm;
    BeginRecording(gm);
    // The pie's layout rectangle is needed below for the centre, so the series are laid out first.
    LayoutChartSeries(chart, gm);
    chart.SetDirty(FALSE);
    CKTChartDiagram3D* diagram = chart.GetDiagram3D();
    diagram->m_dwMouseRotation = 1;
    const double x = diagram->GetXRotation();
    const int angle = pie->m_nStartAngle;
    const CKTPoint centre = pie->GetLayoutRect().CenterPoint();
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    diagram->StartMouseRotation(CKTPoint(centre.x + 50.0, centre.y));
    diagram->OnMouseDrag(CKTPoint(centre.x, centre.y + 50.0));
    // The injected button state is global, so it is put back before the checks.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    EXPECT_NE(pie->m_nStartAngle, angle) << "the pie turned";
    EXPECT_DOUBLE_EQ(diagram->GetXRotation(), x) << "the diagram did not";
}

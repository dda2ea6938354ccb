// The chart object's stores: series slots, axes by id, category
// predicates, theme brush look-ups and the list of live charts.
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartAxisPolarY.h"
#include "toolkit/charts/KTChartAxisZ.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartTernaryAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

// Checks the chart object as the owner of its series, axes and theme, mostly without drawing.
// Series live in numbered slots that may be empty, and axes are looked up by an id that is fixed
// for the built-in ones and handed out for later additions. An accepted object passes to the
// chart, while a refused one stays with the caller. Further tests cover the answers that depend on
// the chart category, on axis direction or on series visibility, and the list that holds the
// charts now alive.
TEST(KTChartVisualObject, StandardAxesByIdWithSlotFiveEmpty)
{
    CKTChartVisualObject chart;
    struct Row {
        int id;
        CRuntimeClass* kind;
        int position;
    } rows[] = {
        {0, RUNTIME_CLASS(CKTChartAxisY), 0},      {1, RUNTIME_CLASS(CKTChartAxisY), 2},
        {2, RUNTIME_CLASS(CKTChartAxisX), 1},      {3, RUNTIME_CLASS(CKTChartAxisX), 3},
        {4, RUNTIME_CLASS(CKTChartAxisZ), 4},      {6, RUNTIME_CLASS(CKTChartAxisPolarY), 0},
        {7, RUNTIME_CLASS(CKTChartAxisPolarX), 1}, {8, RUNTIME_CLASS(CKTChartTernaryAxis), 2},
        {9, RUNTIME_CLASS(CKTChartTernaryAxis), 0}, {10, RUNTIME_CLASS(CKTChartTernaryAxis), 1},
    };
    for (const Row& row : rows) {
        CKTChartAxis* axis = chart.GetChartAxis(row.id);
        ASSERT_NE(axis, nullptr) << row.id;
        // Compares the runtime class itself, so a class derived from the expected one would fail.
        // The static casts further down rely on this check.
        EXPECT_EQ(axis->GetRuntimeClass(), row.kind) << row.id;
        EXPECT_EQ(axis->GetAxisID(), row.id);
        EXPECT_EQ(axis->GetDefaultPosition(), row.position);
        EXPECT_EQ(axis->GetChart(), &chart);
    }
    EXPECT_EQ(chart.GetChartAxis(5), nullptr);
    EXPECT_EQ(chart.GetChartAxis(11), nullptr);
    EXPECT_EQ(chart.GetChartAxis(-1), nullptr);
    auto* ternary = static_cast<CKTChartTernaryAxis*>(chart.GetChartAxis(8));
    EXPECT_STREQ(ternary->m_strAxisName, "A Component");
    EXPECT_EQ(ternary->GetMajorUnit(), 25.0);
    auto* z = static_cast<CKTChartAxisZ*>(chart.GetChartAxis(4));
    EXPECT_EQ(z->m_crossType, 4);
    auto* polarX = static_cast<CKTChartAxisPolarX*>(chart.GetChartAxis(7));
    EXPECT_EQ(polarX->GetMaxDisplayedValue(), 360.0);
    EXPECT_EQ(polarX->GetMajorUnit(), 15.0);
}

TEST(KTChartVisualObject, SeriesSlots)
{
    CKTChartVisualObject chart;
    // Slot 0 is created on request, but a higher slot is not unless the second argument is TRUE.
    EXPECT_EQ(chart.GetSeries(1), nullptr);
    CKTChartSeries* first = chart.GetSeries(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_nCategory, chart.m_Category);
    EXPECT_EQ(first->GetAxis(0), chart.GetChartAxis(2));
    EXPECT_EQ(first->GetAxis(1), chart.GetChartAxis(0));
    EXPECT_EQ(chart.GetSeries(1), nullptr);
    for (int i = 1; i < 4; ++i) ASSERT_NE(chart.GetSeries(i, TRUE), nullptr);
    EXPECT_EQ(chart.GetSeriesCount(), 4);

    // FALSE leaves a hole: the count with TRUE includes empty slots and stays 4, while the plain
    // count drops to 3.
    chart.RemoveSeries(2, FALSE);
    EXPECT_EQ(chart.GetSeriesCount(TRUE), 4);
    EXPECT_EQ(chart.GetSeriesCount(), 3);
    // With -1 the first empty slot is filled, here the hole at 2, before the store grows.
    EXPECT_EQ(chart.AddSeries(new CKTChartSeries, -1), 2);
    EXPECT_EQ(chart.AddSeries(nullptr), -1);

    auto* taken = new CKTChartSeries;
    EXPECT_EQ(chart.AddSeries(taken, 0), -1);  // slot in use: stays the caller's
    delete taken;

    // TRUE closes the gap, so the series behind it move down by one and their slot numbers change.
    chart.RemoveSeries(1, TRUE);
    EXPECT_EQ(chart.GetSeriesCount(TRUE), 3);
    // An index of -1 removes the whole set and starts the colour numbering again from 0.
    chart.RemoveSeries(-1);
    EXPECT_EQ(chart.GetSeriesCount(TRUE), 0);
    EXPECT_EQ(chart.m_nNextColorIndex, 0);
}

TEST(KTChartVisualObject, ColourIndexesAndSeriesLines)
{
    CKTChartVisualObject chart;
    // This default reaches a series when it is added, so it has to be set before AddSeries.
    chart.m_bSeriesLineDefault = 0;
    auto* a = new CKTChartSeries;
    auto* b = new CKTChartSeries;
    chart.AddSeries(a);
    chart.AddSeries(b);
    EXPECT_EQ(a->m_nColorIndex, 0);
    EXPECT_EQ(b->m_nColorIndex, 1);
    EXPECT_EQ(a->m_format.m_nShowLine, 0);
    EXPECT_EQ(chart.FindSeriesIndex(b), 1);
    a->m_bVisible = FALSE;
    // With TRUE hidden series are not counted: a is hidden, so b moves from index 1 to 0.
    EXPECT_EQ(chart.FindSeriesIndex(b, TRUE), 0);
    EXPECT_EQ(chart.FindSeriesIndex(nullptr), -1);
}

TEST(KTChartVisualObject, AddAxisRefusesAnIdThatHoldsAnotherAxis)
{
    CKTChartVisualObject chart;
    CKTChartSeries* series = chart.GetSeries(0);
    CKTChartAxis* primaryY = chart.GetChartAxis(0);

    // The unique_ptr keeps ownership because the chart refuses the axis: id 0 is already held by
    // the primary Y axis.
    auto intruder = std::make_unique<CKTChartAxisY>(0, 0, nullptr);
    EXPECT_EQ(chart.AddAxis(intruder.get()), -1);
    EXPECT_EQ(chart.GetChartAxis(0), primaryY);
    // A refusal must also leave the series attached to the axis it had.
    EXPECT_EQ(series->GetAxis(1), primaryY);
    EXPECT_EQ(chart.AddAxis(nullptr), -1);

    // An axis without an id of its own gets the next one after the built-in range, which ends at
    // 10. The chart owns it from here on.
    EXPECT_EQ(chart.AddAxis(new CKTChartAxisY), 11);
    EXPECT_EQ(chart.AddAxis(new CKTChartAxisX), 12);
    EXPECT_EQ(chart.GetChartAxis(12)->GetChart(), &chart);
    EXPECT_EQ(chart.AddAxis(chart.GetChartAxis(12)), 12);  // already there

    // One past the highest id allowed. The axis is refused and so remains with its unique_ptr.
    auto far = std::make_unique<CKTChartAxisY>(CKTChartVisualObject::kMaxAxisId + 1, 0, nullptr);
    EXPECT_EQ(chart.AddAxis(far.get()), -1);
}

TEST(KTChartVisualObject, RemovingASeriesKeepsTheAxisSettings)
{
    CKTChartVisualObject chart;
    chart.GetSeries(0);
    chart.GetSeries(1, TRUE);
    CKTChartAxis* y = chart.GetChartAxis(0);
    // Settings of several kinds are given values of their own, so that a reset of one of them
    // during the removal would show.
    y->m_strDataFormat = "%.2f";
    y->SetDisplayRange(-10.0, 50.0, 5.0);
    y->m_crossType = 3;
    y->m_bEnableInterlace = TRUE;
    y->SetInterlaceStep(3);
    y->m_dblMaxZoomRatio = 50.0;
    chart.RemoveSeries(1, TRUE);
    EXPECT_STREQ(y->m_strDataFormat, "%.2f");
    EXPECT_TRUE(y->IsFixedDisplayRange());
    EXPECT_EQ(y->GetMinimum(), -10.0);
    EXPECT_EQ(y->GetMaximum(), 50.0);
    EXPECT_EQ(y->GetMajorUnit(), 5.0);
    EXPECT_EQ(y->m_crossType, 3);
    EXPECT_EQ(y->GetInterlaceStep(), 3);
    EXPECT_EQ(y->m_dblMaxZoomRatio, 50.0);
    // Removing a series discards the computed scale, which depended on its data, but not what the
    // user set.
    EXPECT_FALSE(y->IsScaleComputed());

    // Clearing the user's settings takes this explicit call.
    chart.ResetAxes();
    EXPECT_TRUE(y->m_strDataFormat.IsEmpty());
    EXPECT_FALSE(y->IsFixedDisplayRange());
}

TEST(KTChartVisualObject, CategoryPredicates)
{
    struct Row {
        int category;
        BOOL is3D, plotDrawn;
    } rows[] = {
        {1, FALSE, TRUE}, {2, FALSE, FALSE}, {7, FALSE, FALSE}, {8, FALSE, TRUE},   {16, FALSE, FALSE},
        {20, FALSE, FALSE}, {21, TRUE, FALSE}, {25, TRUE, TRUE}, {26, FALSE, FALSE}, {28, FALSE, TRUE},
        {29, TRUE, FALSE},
    };
    CKTChartVisualObject chart;
    for (const Row& row : rows) {
        // The category is written straight into the field, so both predicates have to read it
        // afresh and not keep an earlier answer.
        chart.m_Category = row.category;
        EXPECT_EQ(chart.IsChart3D(), row.is3D) << row.category;
        EXPECT_EQ(chart.IsPlotAreaDrawn(), row.plotDrawn) << row.category;
    }
    chart.m_Category = 2;
    // Category 2 gave FALSE in the table above; the flag overrides that.
    chart.m_bForcePlotArea = TRUE;
    EXPECT_TRUE(chart.IsPlotAreaDrawn());
    for (int position = 0; position <= 12; ++position) {
        chart.m_legendPosition = position;
        // Positions 1, 2 and 9 to 12 are horizontal, which leaves 0 and 3 to 8 as vertical.
        const bool horizontal = position == 1 || position == 2 || position >= 9;
        EXPECT_EQ(chart.IsLegendHorizontal() != FALSE, horizontal) << position;
    }
}

TEST(KTChartVisualObject, PrimaryAxisFollowsOrientation)
{
    CKTChartVisualObject chart;
    EXPECT_EQ(chart.GetPrimaryAxis(TRUE), chart.GetChartAxis(2));
    EXPECT_EQ(chart.GetPrimaryAxis(FALSE), chart.GetChartAxis(0));
    EXPECT_EQ(chart.GetSecondaryAxis(TRUE), chart.GetChartAxis(3));
    // The argument asks for a direction and not for X or Y. Once axis 2 stands upright, TRUE
    // yields axis 0 and FALSE yields axis 2.
    chart.GetChartAxis(2)->SetVertical(TRUE);  // a horizontal bar chart
    EXPECT_EQ(chart.GetPrimaryAxis(TRUE), chart.GetChartAxis(0));
    EXPECT_EQ(chart.GetPrimaryAxis(FALSE), chart.GetChartAxis(2));
}

TEST(KTChartVisualObject, ElementBrushesFallBackToTheTheme)
{
    CKTChartVisualObject chart;
    CKTBrush fill, line;
    EXPECT_TRUE(chart.GetElementBrushes(chart.m_chartAreaFormat, 0, fill, line));
    EXPECT_TRUE(fill.IsEqual(chart.m_Theme.m_colors.m_brChartFillColor));
    EXPECT_TRUE(chart.GetElementBrushes(chart.m_plotAreaFormat, 1, fill, line));
    EXPECT_TRUE(line.IsEqual(chart.m_Theme.m_colors.m_brPlotLineColor));
    // A colour set on the element itself takes precedence over the theme brush for that element.
    chart.m_plotAreaFormat.m_brFillColor.SetColor(CKTColor::FromRgbValue(0x336699));
    chart.GetElementBrushes(chart.m_plotAreaFormat, 1, fill, line);
    EXPECT_EQ(fill.GetColor(), CKTColor::FromRgbValue(0x336699));
    EXPECT_TRUE(chart.GetElementBrushes(chart.m_legendAreaFormat, 7, fill, line));
    // The TRUE above says that the element number is known, not that there is something to paint:
    // the fill may still be empty.
    EXPECT_TRUE(fill.IsEmpty());
    EXPECT_FALSE(chart.GetElementBrushes(chart.m_legendAreaFormat, 8, fill, line));
    EXPECT_EQ(chart.GetThemeColorRef(nullptr, 1), chart.m_Theme.m_colors.m_brPlotFillColor.GetColor().ToColorRef());
    // As a COLORREF, -1 has its high byte set, so it cannot be confused with an RGB colour.
    // Callers have to test for it before painting.
    EXPECT_EQ(chart.GetThemeColorRef(nullptr, 9), static_cast<COLORREF>(-1));
}

TEST(KTChartVisualObject, LiveChartsAreListedAndDestroyedInAnyOrder)
{
    // The list is shared by the whole program and may already hold charts, so the checks use
    // differences from this count.
    const INT_PTR before = CKTChartVisualObject::GetChartList().GetCount();
    auto* a = new CKTChartVisualObject;
    auto* b = new CKTChartVisualObject;
    // A chart made through its runtime class has to enter the list just like one made with new.
    auto* c = static_cast<CKTChartVisualObject*>(RUNTIME_CLASS(CKTChartVisualObject)->CreateObject());
    EXPECT_EQ(CKTChartVisualObject::GetChartList().GetCount(), before + 3);
    a->GetSeries(0)->AddDataPoint(4.0);
    b->AddAxis(new CKTChartAxisY);
    // Deleting the middle chart first means that removal cannot rely on the order of creation.
    delete b;
    delete a;
    EXPECT_EQ(CKTChartVisualObject::GetChartList().GetCount(), before + 1);
    delete c;
    EXPECT_EQ(CKTChartVisualObject::GetChartList().GetCount(), before);
}

TEST(KTChartVisualObject, ChartMessagesAreRegistered)
{
    EXPECT_NE(VIVI_ON_CHART_AFTER_DRAW, 0u);
    EXPECT_NE(VIVI_ON_CHART_AXIS_ZOOMED, VIVI_ON_CHART_AXIS_SCROLLED);
    // Windows returns the same number for the same string within a session, so another module can
    // obtain this message by its name.
    EXPECT_EQ(VIVI_ON_CHART_MOUSE_UP, RegisterWindowMessage("VIVI_ON_CHART_MOUSE_UP"));
}

TEST(KTChartVisualObject, PolarAngularAxisScale)
{
    CKTChartVisualObject chart;
    auto* polarX = static_cast<CKTChartAxisPolarX*>(chart.GetChartAxis(7));
    CKTChartSeries* series = chart.GetSeries(0);
    series->SetAxes(polarX, chart.GetChartAxis(6), nullptr);
    for (int i = 0; i < 8; ++i) series->AddDataPoint(i);
    // The range has to be known before the units are worked out from it.
    polarX->CalcMinMaxValues();
    polarX->CalcMajorMinorUnits(nullptr);
    EXPECT_EQ(polarX->GetMajorUnit(), 1.0);  // categories: one per point
    EXPECT_EQ(polarX->GetMinDisplayedValue(), 0.0);
    // Eight points without an x count as categories 0 to 7, so the last one is shown at 7 and not
    // at 360.
    EXPECT_EQ(polarX->GetMaxDisplayedValue(), 7.0);
    EXPECT_FALSE(polarX->SetMajorUnit(30.0, TRUE));  // nothing on a category axis

    series->RemoveAllDataPoints();
    // These points carry x values of 0, 90, 180 and 270, which turns the axis from categories into
    // angles.
    for (int i = 0; i < 4; ++i) series->AddDataPoint(new CKTChartDataPoint("", i * 90.0, i, 0.0));
    struct Row {
        double unit;
        BOOL fixed;
        // A fixed unit is held within 1 to 360, so 0.2 becomes 1 and 900 becomes 360. With fixed
        // FALSE the given 30 is ignored and the unit returns to 15. The minor unit is a fifth of
        // the result, for example 30 / 5 = 6.
        double major;
    } rows[] = {{30.0, TRUE, 30.0}, {0.2, TRUE, 1.0}, {900.0, TRUE, 360.0}, {30.0, FALSE, 15.0}};
    for (const Row& row : rows) {
        EXPECT_TRUE(polarX->SetMajorUnit(row.unit, row.fixed)) << row.unit;
        polarX->CalcMajorMinorUnits(nullptr);
        EXPECT_EQ(polarX->GetMajorUnit(), row.major) << row.unit;
        EXPECT_EQ(polarX->GetMinorUnit(), row.major / 5) << row.unit;
        EXPECT_EQ(polarX->GetMaxDisplayedValue(), 360.0);
    }
    EXPECT_FALSE(polarX->IsLogScale());
    EXPECT_FALSE(polarX->IsVertical());
}

TEST(KTChartVisualObject, AxisVisibility)
{
    CKTChartVisualObject chart;
    CKTChartAxis* y = chart.GetChartAxis(0);
    CKTChartAxis* secondaryY = chart.GetChartAxis(1);
    CKTChartAxis* z = chart.GetChartAxis(4);
    EXPECT_FALSE(y->IsAxisVisible());  // no series yet
    // Fetching slot 0 creates a series attached to the primary axes, and that is what makes the Y
    // axis visible.
    CKTChartSeries* series = chart.GetSeries(0);
    EXPECT_TRUE(y->IsAxisVisible());
    EXPECT_FALSE(secondaryY->IsAxisVisible());
    secondaryY->m_bAlwaysVisible = TRUE;
    EXPECT_TRUE(secondaryY->IsAxisVisible());
    // A hidden series does not count, so an axis used by no other series disappears with it.
    series->m_bVisible = FALSE;
    EXPECT_FALSE(y->IsAxisVisible());
    series->m_bVisible = TRUE;
    y->m_bVisible = FALSE;
    EXPECT_FALSE(y->IsAxisVisible());
    EXPECT_FALSE(z->IsAxisVisible());  // a 2-D chart
    // Category 21 is three-dimensional, which the Z axis requires in order to show.
    chart.m_Category = 21;
    EXPECT_TRUE(z->IsAxisVisible());
    CKTChartAxisY loose(0, 0, nullptr);
    loose.m_bAlwaysVisible = TRUE;
    EXPECT_FALSE(loose.IsAxisVisible());  // never without a chart
}

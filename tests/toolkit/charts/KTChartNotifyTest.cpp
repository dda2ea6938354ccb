// What the chart tells the owner of its host window, with which
// parameters, and its tooltips and accessible name and role.
#include <gtest/gtest.h>

#include "ChartInputFixture.h"
#include "platform/com/Variant.h"
#include "toolkit/charts/KTChartDiagram3D.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;

// Mask bit for data points. The same value comes back as the hit type of a message whose point lay
// on a data point, so the tests compare m_hitType with 0x200.
constexpr DWORD kPointHits = 0x200;

// Reads the first screen point unchecked, so a layout must have filled the array before a test
// calls this.
CKTPoint PointOf(const CKTChartSeries* s, int i)
{
    return s->GetDataPoint(i)->m_arScreenPoints[0];
}

// Accessibility calls take a child id as a VT_I4 variant. CHILDID_SELF, which is 0, means the
// chart itself and other numbers mean its children.
VARIANT Child(LONG id)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// A chart whose series texts come out empty.
class EmptyTitleChart : public CKTChartVisualObject {
public:
    // TRUE together with an empty title says that a title was supplied but holds nothing. That is
    // the case in which the tooltip falls back to a single space.
    BOOL OnGetTooltipTitle(const CKTChartSeries*, int, CString& title) const override
    {
        title.Empty();
        return TRUE;
    }
};

}  // namespace

TEST(ChartNotify, TheReceiverIsTheOwnerElseTheParentElseNobody)
{
    struct Row {
        const char* name;
        int kind;  // 0 owned popup, 1 child, 2 alone
        bool received;
        BOOL selecting;  // the chart handled the press itself
    };
    // Selecting is TRUE in the three rows: whether a window receives the notification or none
    // does, the chart goes on to handle the press itself.
    const Row rows[] = {{"owner", 0, true, TRUE}, {"parent", 1, true, TRUE}, {"neither", 2, false, TRUE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HeadlessDesktop desktop;
        CKTChartVisualObject chart;
        chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
        AddTestSeries(chart, "A", {1.0, 2.0});
        chart.m_bEnableSelection = 1;
        // The selection button has to equal the 0 passed to OnMouseDown below, or the press would
        // not start a selection.
        chart.m_nSelectionButton = chart.m_nSelectionKey = 0;
        MessageSpy lone;
        CWnd alone;
        std::unique_ptr<SpyWnd> spy;
        if (row.kind == 2) {
            // A popup with neither owner nor parent leaves the chart nobody to tell. The CWnd
            // merely wraps a handle created elsewhere, so it has to give it up again at the end of
            // the row.
            alone.Attach(lone.Create("alone", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100));
            chart.SetOwnerWnd(&alone);
        } else {
            spy = std::make_unique<SpyWnd>(row.kind == 0);
            chart.SetOwnerWnd(spy->Host());
        }
        EXPECT_EQ(chart.GetNotifyTarget() != nullptr, row.received);
        EXPECT_TRUE(chart.OnMouseDown(0, CKTPoint(100.0, 100.0)));
        EXPECT_EQ(chart.m_bSelecting, row.selecting);
        if (spy) EXPECT_EQ(spy->Of(VIVI_ON_CHART_MOUSE_DOWN).size(), 1u);
        // The window objects are declared after the chart and so are destroyed before it. Clearing
        // the owner here keeps the chart from holding a pointer to a window that is already gone.
        chart.SetOwnerWnd(nullptr);
        // Detach takes the handle away from the CWnd first, so that its destructor does not
        // destroy the same window again.
        if (row.kind == 2) ::DestroyWindow(alone.Detach());
    }
}

TEST_F(ChartInputFixture, MouseMessagesCarryButtonPointAndHit)
{
    // The id needs more than 16 bits, which shows that mouse messages carry it whole, while the
    // after-draw message keeps just its low word, 0x2345.
    chart.SetID(0x12345);
    Spy().Clear();
    chart.m_dwHitTestMask = kPointHits;
    // Point 3 of the first series, hence the expected indexes 0 (series) and 3 (point) in each of
    // the first three messages.
    const CKTPoint over = PointOf(series, 3);
    chart.OnMouseDown(1, over);
    chart.OnMouseUp(1, over);
    chart.OnMouseMove(over);
    chart.OnMouseLeave();
    const auto& sent = Spy().Messages();
    ASSERT_EQ(sent.size(), 4u);
    const UINT order[] = {VIVI_ON_CHART_MOUSE_DOWN, VIVI_ON_CHART_MOUSE_UP, VIVI_ON_CHART_MOUSE_TRACK,
                          VIVI_ON_CHART_MOUSE_TRACK};
    // A press and a release name their button; a move and a leave have none and report -1.
    const int buttons[] = {1, 1, -1, -1};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].message, order[i]);
        EXPECT_EQ(sent[i].wParam, 0x12345u) << "the whole id";
        // The parameter is the address of one hit record that the chart fills anew for each
        // message. What it held at the time can be read only from the copy in the spy's message,
        // so the checks below use that copy.
        EXPECT_EQ(sent[i].lParam, reinterpret_cast<LPARAM>(&chart.m_hitInfo));
        EXPECT_EQ(sent[i].hit.m_nMouseButton, buttons[i]);
        EXPECT_EQ(sent[i].hit.m_ptHit, over);
        EXPECT_EQ(sent[i].hit.m_hitType, 0x200);
        EXPECT_EQ(sent[i].hit.m_nIndex1, 0);
        EXPECT_EQ(sent[i].hit.m_nIndex2, 3);
    }
    EXPECT_EQ(sent[3].message, order[3]);
    // Leaving is sent as one more track message, with the point (-1,-1) and hit type 0, so an
    // owner can tell it from a move by its contents and not by its number.
    EXPECT_EQ(sent[3].hit.m_ptHit, CKTPoint(-1.0, -1.0));
    EXPECT_EQ(sent[3].hit.m_hitType, 0);
    EXPECT_EQ(sent[3].hit.m_nMouseButton, -1);
    // Away from any point the move reports nothing; without a mask neither does the leave.
    Spy().Clear();
    chart.OnMouseMove(CKTPoint(2.0, 2.0));
    chart.m_dwHitTestMask = 0;
    chart.OnMouseMove(over);
    chart.OnMouseLeave();
    EXPECT_TRUE(Spy().Messages().empty());
}

TEST_F(ChartInputFixture, AnOwnerTakingTheTrackStopsTheMove)
{
    // Without a mask a move sends no track message, and the owner would have nothing to answer.
    chart.m_dwHitTestMask = kPointHits;
    chart.m_bEnableSelection = 1;
    chart.m_nSelectionButton = chart.m_nSelectionKey = 0;
    ASSERT_TRUE(chart.OnMouseDown(0, chart.m_rectPlotArea.CenterPoint()));
    Capture();
    const CKTPoint end = chart.m_ptSelEnd;
    // A nonzero answer ends the move inside the chart before the selection follows the mouse, so
    // the end point stays where the press left it. The same move answered with 0 then carries the
    // end to the mouse.
    Spy().Answer(VIVI_ON_CHART_MOUSE_TRACK, 1);
    chart.OnMouseMove(PointOf(series, 1));
    EXPECT_EQ(chart.m_ptSelEnd, end);
    Spy().Answer(VIVI_ON_CHART_MOUSE_TRACK, 0);
    chart.OnMouseMove(PointOf(series, 1));
    EXPECT_EQ(chart.m_ptSelEnd, PointOf(series, 1));
}

TEST_F(ChartInputFixture, DrawingLayoutAndAxisMessages)
{
    chart.SetID(0x12345);
    Spy().Clear();
    // Starts as true, so the check below fails both when no layout message arrives and when it
    // arrives while the chart is still dirty.
    bool dirtyAtLayout = true;
    // The flag has to be read while the message is being handled; once OnDraw has returned it
    // would no longer show the order of the two.
    Spy().OnMessage([&](const SpyWnd::Message& m) {
        if (m.message == VIVI_ON_CHART_AFTER_RECALC_LAYOUT) dirtyAtLayout = chart.IsDirty();
    });
    chart.m_bImageCache = TRUE;
    chart.SetDirty(TRUE);
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    // Flag 1 asks for the static pass. With the image cache on, its result is kept for the next
    // call.
    chart.OnDraw(&gm, chart.GetRect(), 1);  // fills the cache
    EXPECT_FALSE(dirtyAtLayout);
    const auto layouts = Spy().Of(VIVI_ON_CHART_AFTER_RECALC_LAYOUT);
    ASSERT_FALSE(layouts.empty());
    EXPECT_EQ(layouts[0].wParam, 0x12345u);
    EXPECT_EQ(layouts[0].lParam, 0);
    EXPECT_TRUE(Spy().Of(VIVI_ON_CHART_AFTER_DRAW).empty()) << "the static pass alone";
    // Flags 3 are the static bit 1 and the bit 2. The cache serves bit 1, so bit 2 alone is left
    // to draw and to report.
    chart.OnDraw(&gm, chart.GetRect(), 3);
    auto draws = Spy().Of(VIVI_ON_CHART_AFTER_DRAW);
    ASSERT_EQ(draws.size(), 1u);
    // The high word holds the flags really drawn and the low word the low half of the id: 0x2 and
    // 0x2345 give 0x22345.
    EXPECT_EQ(draws[0].wParam, (0x2u << 16) | 0x2345u) << "the cache answered the static bit";
    EXPECT_EQ(draws[0].lParam, reinterpret_cast<LPARAM>(&gm));

    Spy().Clear();
    ASSERT_TRUE(Y()->Zoom(1));
    ASSERT_TRUE(Y()->ScrollBy(1.0, FALSE));
    // Exactly two messages: a zoom does not also count as a scroll, and neither sends a layout
    // message right away.
    ASSERT_EQ(Spy().Messages().size(), 2u);
    EXPECT_EQ(Spy().Messages()[0].message, VIVI_ON_CHART_AXIS_ZOOMED);
    EXPECT_EQ(Spy().Messages()[1].message, VIVI_ON_CHART_AXIS_SCROLLED);
    for (const SpyWnd::Message& m : Spy().Messages()) {
        EXPECT_EQ(m.wParam, 0x12345u);
        EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(Y()));
    }
}

TEST_F(ChartInputFixture, The3DSceneMessagesOfOnePass)
{
    // The low word of this id is 7, and that is what both scene messages carry in place of the
    // whole id.
    chart.SetID(0x10007);
    // Category 21 makes this a 3D chart, which is what brings the begin and end messages into the
    // pass.
    chart.m_Category = 21;
    chart.SetDirty(TRUE);
    gm.BindDC(reinterpret_cast<CDC*>(&gm));
    gm.BeginDraw();
    chart.OnDraw(&gm, chart.GetRect(), 1);
    const auto begins = Spy().Of(VIVI_ON_CHART_AFTER_BEGIN_3DDRAW);
    const auto ends = Spy().Of(VIVI_ON_CHART_BEFORE_END_3DDRAW);
    ASSERT_EQ(begins.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(begins[0].wParam, 0x7u);
    EXPECT_EQ(begins[0].lParam, reinterpret_cast<LPARAM>(&gm));
    EXPECT_EQ(ends[0].wParam, 0x7u);
    EXPECT_EQ(ends[0].lParam, 0) << "the chart's own pass gives the end no manager";
}

// ---- tooltips ----

TEST_F(ChartInputFixture, TooltipsByWhatLiesUnderTheMouse)
{
    CString text, description;
    // The same two strings are written by each call, so a check must follow its own call directly.
    const auto tip = [&](const CKTPoint& p) { return chart.GetToolTip(p, text, description); };

    ASSERT_TRUE(tip(PointOf(series, 2)));
    CString title, body;
    ASSERT_TRUE(series->GetTooltip(2, title, body));
    EXPECT_EQ(text, title) << "the series' text";
    EXPECT_EQ(description, body);

    // TRUE means that something under the mouse was hit, not that there is text. The legend and
    // the logarithmic axis both answer TRUE with an empty title.
    ASSERT_TRUE(tip(chart.m_rectLegend.CenterPoint()));
    EXPECT_TRUE(text.IsEmpty()) << "the legend has none";
    EXPECT_TRUE(description.IsEmpty());

    Y()->m_strAxisName = "Volume";
    const CKTRect labels = Y()->GetLabelsRect();
    // Takes x from the middle of the labels and y from the place of the value 5, so the point lies
    // on the labels at a known value.
    const CKTPoint onLabels(labels.CenterPoint().x, Y()->ValueToScreenPoint(5.0).y);
    ASSERT_TRUE(tip(onLabels));
    CString label;
    // The expected label is made from the value read back at the point, so that rounding on the
    // way to the screen and back cannot make the texts differ.
    Y()->GetDisplayedLabel(Y()->ValueFromPoint(onLabels), label);
    EXPECT_EQ(text, CString("Axis Name: Volume"));
    EXPECT_EQ(description, CString("Value: ") + label);

    ASSERT_TRUE(Y()->SetLogScale(TRUE));
    ASSERT_TRUE(tip(onLabels));
    EXPECT_TRUE(text.IsEmpty()) << "a logarithmic axis has none";
    ASSERT_TRUE(Y()->SetLogScale(FALSE));

    chart.m_dwTooltipHitMask = 0;
    EXPECT_FALSE(tip(PointOf(series, 2)));
    // The mask has the point bit 0x200 in it again, so that the FALSE below comes from the
    // rotation drag and not from the mask.
    chart.m_dwTooltipHitMask = 0x18204;

    chart.m_Category = 21;
    chart.GetDiagram3D()->m_dwMouseRotation = 1;
    chart.GetDiagram3D()->StartMouseRotation(CKTPoint(5.0, 5.0));
    EXPECT_FALSE(tip(PointOf(series, 2))) << "during a rotation drag";
    chart.GetDiagram3D()->EndMouseRotation();
}

TEST(ChartToolTips, EmptyTextsAndTheDataTable)
{
    RecordingGraphicsManager gm;
    EmptyTitleChart chart;
    chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0));
    CKTChartSeries* series = AddTestSeries(chart, "A", {1.0, 3.0, 2.0});
    chart.m_bShowDataTable = 1;
    // The layout is made without a draw: the areas first, then the screen points that PointOf
    // reads, which need the finished plot area. Clearing the dirty flag then marks this state as
    // current.
    chart.RecalcLayout(&gm);
    series->GetChartImpl()->OnCalcScreenPositions(&gm, chart.m_rectPlotArea, series);
    chart.SetDirty(FALSE);
    CString text, description;
    ASSERT_TRUE(chart.GetToolTip(PointOf(series, 1), text, description));
    EXPECT_EQ(text, CString(" ")) << "an empty point title shows as a space";
    EXPECT_FALSE(description.IsEmpty());

    ASSERT_FALSE(chart.m_rectDataTable.IsEmpty());
    DAVIChartHitInfo hit;
    CKTPoint cell;
    bool found = false;
    // Searches the table in steps of 4 across and 2 down for a cell that belongs to a point; an
    // index below 0 is passed over. Both loops stop on the first find, so the position in cell
    // stays the one that was hit.
    for (double y = chart.m_rectDataTable.top + 1.0; y < chart.m_rectDataTable.bottom && !found; y += 2.0)
        for (double x = chart.m_rectDataTable.left + 1.0; x < chart.m_rectDataTable.right && !found; x += 4.0) {
            cell = CKTPoint(x, y);
            found = chart.HitTestWithMask(cell, &hit, 0x10000) && hit.m_hitType == 0x10000 && hit.m_nIndex2 >= 0;
        }
    ASSERT_TRUE(found);
    ASSERT_TRUE(chart.GetToolTip(cell, text, description));
    EXPECT_TRUE(text.IsEmpty()) << "a data-table cell keeps its empty text";
    EXPECT_FALSE(description.IsEmpty());
    // No new layout follows, so the same position still hits the table. The call goes on answering
    // TRUE, but with both texts empty.
    series->m_bEnabled = 0;
    ASSERT_TRUE(chart.GetToolTip(cell, text, description));
    EXPECT_TRUE(text.IsEmpty() && description.IsEmpty()) << "a disabled series' cell has none";
}

TEST(ChartToolTips, AScaleBreakShowsItsTwoValues)
{
    CKTChartVisualObject chart;
    chart.SetRect(CKTRect(0.0, 600.0, 0.0, 500.0));
    CKTChartAxis* axis = chart.GetChartAxis(0);
    axis->m_bAlwaysVisible = 1;
    axis->m_bEnableScaleBreaks = 1;
    axis->m_bEnableScroll = 0;
    // Automatic breaks are off, so the break entered by hand below is the one the axis works with.
    axis->m_scaleBreakOptions.m_bAutomatic = 0;
    ASSERT_TRUE(axis->SetDisplayRange(0.0, 1000.0, 100.0));
    axis->m_lstScaleBreaks.emplace_back(100.0, 900.0, 60.0);
    // The parts are built from the list of breaks, so this comes after the break is added, and the
    // positions are calculated last, from the finished parts.
    axis->BuildScaleParts();
    axis->UpdateShownParts();
    axis->CalcAxisPos(CKTRect(100.0, 500.0, 0.0, 400.0));
    chart.SetDirty(FALSE);
    CString text, description;
    // One pixel to the left of the area given to CalcAxisPos, which begins at x = 100, and so on
    // the axis itself.
    ASSERT_TRUE(chart.GetToolTip(CKTPoint(99.0, 156.0), text, description));
    EXPECT_EQ(text, CString("Axis Scale Break"));
    EXPECT_EQ(description, CString("100 - 900"));
}

// ---- accessibility ----

TEST(ChartAccessibility, NameFallsBackFromTitleToNameToChartControl)
{
    CKTChartVisualObject chart;
    const auto name = [&]() {
        BSTR text = nullptr;
        EXPECT_EQ(chart.get_accName(Child(CHILDID_SELF), &text), S_OK);
        CString result;
        // The names used here are plain ASCII, so narrowing each character loses nothing. A null
        // string gives an empty result, and the caller frees what it was handed.
        for (const WCHAR* p = text; p != nullptr && *p != 0; ++p) result += static_cast<char>(*p);
        ::SysFreeString(text);
        return result;
    };
    EXPECT_EQ(name(), CString("ChartControl"));
    // Each step adds a source of higher rank and leaves the lower one set, so the title is shown
    // to win over a name that is still there.
    chart.SetName("Sales chart");
    EXPECT_EQ(name(), CString("Sales chart"));
    chart.m_strChartTitle = "Quarterly sales";
    EXPECT_EQ(name(), CString("Quarterly sales"));
    BSTR none = nullptr;
    // A child id is not answered by the chart: S_FALSE, with the output left null. A missing
    // output pointer is an error instead.
    EXPECT_EQ(chart.get_accName(Child(3), &none), S_FALSE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(chart.get_accName(Child(CHILDID_SELF), nullptr), E_INVALIDARG);

    VARIANT role;
    role.vt = VT_EMPTY;
    ASSERT_EQ(chart.get_accRole(Child(CHILDID_SELF), &role), S_OK);
    EXPECT_EQ(role.vt, VT_I4);
    // 17 is ROLE_SYSTEM_CHART, 0x11.
    EXPECT_EQ(role.lVal, 17);
    VARIANT other;
    // Set beforehand so that the check can tell an untouched result from one that was written.
    other.vt = VT_EMPTY;
    EXPECT_EQ(chart.get_accRole(Child(2), &other), S_FALSE);
    EXPECT_EQ(other.vt, VT_EMPTY) << "only where the base answered";
}

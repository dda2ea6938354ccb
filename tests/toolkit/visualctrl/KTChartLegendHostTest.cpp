// The stand-alone chart legend in the visual container control: holding a
// scroll button repeats on the virtual clock, and goldens of a vertical
// legend (title, chart-name cells, grid lines) and of a scrolled
// horizontal one, at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <string>

#include "VisualCtrlFixture.h"
#include "platform/user/Inject.h"
#include "toolkit/charts/KTChartLegendVisualObject.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::user::InjectMouseButton;
using marlevo::user::InjectMouseMove;
using marlevo::user::MouseButton;

// A chart of a bar and a line series, or of `count` line series.
void FillChart(CKTChartVisualObject& chart, int count)
{
    chart.m_strChartTitle = "Sales";
    // Zero is not an empty chart here: it selects the mixed pair, and the early return keeps the
    // numbered series out.
    if (count == 0) {
        CKTChartSeries* bars = chart.CreateSeries(8, 1);
        chart.AddSeries(bars);
        bars->m_strName = "Units";
        CKTChartSeries* line = chart.CreateSeries(1, 1);
        chart.AddSeries(line);
        line->m_strName = "Trend";
        for (double v : {3.0, 5.0, 4.0}) {
            bars->AddDataPoint(v);
            // The line runs one above the bars: 3, 5, 4 give 4, 6, 5.
            line->AddDataPoint(v + 1.0);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        CKTChartSeries* series = chart.CreateSeries(1, 1);
        chart.AddSeries(series);
        series->m_strName.Format("Series %d", i + 1);
        series->AddDataPoint(1.0 + i);
    }
}

// A legend filling a container control on a desktop of the DPI.
struct LegendHost : ContainerHost {
    // Handed to the container in the constructor; this struct keeps the pointer for the tests and
    // does not delete it.
    CKTChartLegendVisualObject* legend = nullptr;

    // The legend is given the chart's address, so the tests declare the chart before the host and
    // it is destroyed after it. The closing paint lets a test read button positions straight after
    // construction.
    LegendHost(CKTChartVisualObject& chart, const CRect& rect, int dpi = 96) : ContainerHost(rect, dpi)
    {
        legend = new CKTChartLegendVisualObject;
        // The order is left, right, top, bottom: a 200 x 160 control gives (0, 200, 0, 160).
        legend->SetRect(CKTRect(0.0, rect.Width(), 0.0, rect.Height()));
        legend->AddRelatedChart(&chart, FALSE);
        ctrl.GetVisualContainer()->Add(legend);
        Paint();
    }
    using ContainerHost::Screen;
    // This overload would hide the base's two-integer one without the using declaration above. The
    // casts drop fractions, so 57.5 becomes 57.
    POINT Screen(const CKTPoint& point) const
    {
        return Screen(static_cast<int>(point.x), static_cast<int>(point.y));
    }
};

// Fills exact, text within 8 levels per channel.
constexpr int kTextTolerance = 8;

}  // namespace

TEST(KTChartLegendHost, HoldingTheForwardButtonScrollsOneStepPerRepeatToTheEnd)
{
    CKTChartVisualObject chart;
    FillChart(chart, 12);
    LegendHost host(chart, CRect(0, 0, 200, 160));
    CKTChartLegendVisualObject& legend = *host.legend;
    legend.SetScrollStep(20.0);
    ASSERT_TRUE(legend.GetForwardButton().IsShown());
    const double step = legend.GetScrollStep();
    // Offsets go negative as the content moves up, so the furthest one is the table height less
    // the content height: 100 less 220 would give -120.
    const double limit = legend.GetTableRect().Height() - legend.GetLegendSize(FALSE, nullptr).cy;
    ASSERT_LT(limit, -2.0 * step) << "more than two steps of content below";
    InjectMouseMove(host.Screen(legend.GetForwardButton().m_rect.CenterPoint()));
    InjectMouseButton(MouseButton::Left, true);
    PumpTranslated();
    EXPECT_DOUBLE_EQ(legend.GetScrollOffset(), -step) << "the press";
    std::vector<double> offsets;
    // 200 rounds of 10 ms, pumping after each so that due repeats are handled one by one. Only
    // changed offsets are kept, which makes neighbouring entries differ by one scroll.
    for (int t = 0; t < 2000; t += 10) {
        HeadlessDesktop::AdvanceTime(10);
        PumpTranslated();
        if (offsets.empty() || offsets.back() != legend.GetScrollOffset()) offsets.push_back(legend.GetScrollOffset());
    }
    InjectMouseButton(MouseButton::Left, false);
    PumpTranslated();
    ASSERT_GE(offsets.size(), 2u);
    // The last difference is left out because the end can cut that scroll short: with a step of 20
    // and a limit of -130, it goes from -120 to -130.
    for (size_t i = 1; i + 1 < offsets.size(); ++i) EXPECT_DOUBLE_EQ(offsets[i] - offsets[i - 1], -step) << i;
    EXPECT_DOUBLE_EQ(offsets.back(), limit) << "until the end";
    EXPECT_FALSE(legend.GetForwardButton().IsShown());
    EXPECT_FALSE(host.ctrl.IsCaptured());
}

// A legend made on a 144-DPI desktop, like a chart, scales its 96-DPI
// lengths and its charts' fonts for the window it lands in.
TEST(KTChartLegendHost, ALegendMadeOnA144DpiDesktopIsScaledForItsWindow)
{
    CKTChartVisualObject chart;
    FillChart(chart, 2);
    LegendHost host(chart, CRect(0, 0, 200, 160), 144);
    EXPECT_EQ(host.legend->GetDPI(), 144);
    // 144 / 96 = 1.5 in both directions.
    EXPECT_EQ(host.legend->GetScaleRatio(), CKTSize(1.5, 1.5));
    EXPECT_EQ(host.legend->GetFormat().m_szScaleRatio, CKTSize(1.5, 1.5));
}

// The parameter is the desktop's DPI, which also ends the golden's name, so each DPI has its own
// picture.
class KTChartLegendGolden : public ::testing::TestWithParam<int> {};

TEST_P(KTChartLegendGolden, AVerticalLegendWithTitleChartNamesAndGridLines)
{
    CKTChartVisualObject chart;
    FillChart(chart, 0);
    LegendHost host(chart, CRect(0, 0, 220, 120), GetParam());
    host.legend->SetTitle("Legend");
    host.legend->ShowTitle(TRUE);
    host.legend->ShowChartName(TRUE);
    // The title and chart names were switched on after the constructor's paint, so the legend is
    // painted again before the comparison.
    host.Paint();
    EXPECT_TRUE(ControlMatchesGolden(host.ctrl, "legend_vertical_" + std::to_string(GetParam()), kTextTolerance));
}

TEST_P(KTChartLegendGolden, AHorizontalLegendScrolledWithBothButtons)
{
    CKTChartVisualObject chart;
    FillChart(chart, 6);
    LegendHost host(chart, CRect(0, 0, 240, 60), GetParam());
    host.legend->SetVerticalLayout(FALSE);
    host.legend->SetScrollStep(60.0);
    // The constructor painted the legend before the layout changed; the button's place is read
    // only after this paint.
    host.Paint();
    ASSERT_TRUE(host.legend->GetForwardButton().IsShown());
    InjectMouseMove(host.Screen(host.legend->GetForwardButton().m_rect.CenterPoint()));
    InjectMouseButton(MouseButton::Left, true);
    // The clock is not advanced between press and release, so one step of 60 is expected and no
    // repeats. That stops between the two ends, where both buttons show.
    InjectMouseButton(MouseButton::Left, false);
    PumpTranslated();
    host.Paint();
    EXPECT_TRUE(host.legend->GetBackButton().IsShown());
    EXPECT_TRUE(host.legend->GetForwardButton().IsShown());
    EXPECT_TRUE(
        ControlMatchesGolden(host.ctrl, "legend_horizontal_scrolled_" + std::to_string(GetParam()), kTextTolerance));
}

INSTANTIATE_TEST_SUITE_P(Dpi, KTChartLegendGolden, ::testing::Values(96, 144));

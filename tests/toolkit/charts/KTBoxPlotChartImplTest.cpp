// The box plot series and renderer: the box, median, whiskers, caps,
// notch and mean; clusters; copies with their children; hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RecordingGraphicsManager.h"
#include "SeriesDrawSupport.h"
#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTBarChartImpl.h"
#include "toolkit/charts/KTBoxPlotChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBoxPlotSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace kt_box_plot_chart_impl_test {

namespace {

// Marks a missing mean in the table. It has to be tested with std::isnan, as NaN compares unequal
// even to itself.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The first fields are the input and the last four the expected result. The notch depth and half
// the cap length are fractions of the box width, and caps is the number of cap lines drawn.
struct BoxCase {
    const char* name;
    double range[2], quartiles[2];
    double median, mean;
    BOOL hasNotch;
    double notch[2];
    int notchPercent, capPercent;
    BOOL notched;
    double depth, capHalf;
    int caps;
};

#include "generated/box_geometry_table.inc"

constexpr double kTolerance = 1e-6;

struct BoxFixture : ::testing::Test {
    BoxFixture() { chart.SetRect(CKTRect(0.0, 400.0, 0.0, 300.0)); }
    // Each call adds one series with a single box at x. Calls with the same x put their boxes side
    // by side in one category.
    CKTChartBoxPlotSeries* Add(const BoxCase& c, double x = 1.0)
    {
        chart.m_Category = 27;
        auto* s = static_cast<CKTChartBoxPlotSeries*>(chart.CreateSeries(27, 1));
        chart.AddSeries(s);
        Fill(s, c, x);
        return s;
    }
    // The series itself holds the median and its children hold the rest. Every child filled here
    // gets exactly one point, empty if need be, so that index 0 means the same box in all of them.
    static void Fill(CKTChartBoxPlotSeries* s, const BoxCase& c, double x)
    {
        s->m_nNotchPercent = c.notchPercent;
        s->m_nCapPercent = c.capPercent;
        s->AddDataPoint(c.median, x, nullptr);
        auto range = [&](CKTChartSeries* child, double low, double high) {
            // Ranges are stored as a start and a length: quartiles of 2 and 5 become the value 2
            // with size 3.
            child->AddDataPoint(new CKTChartDataPoint(CString(), x, low, high - low));
        };
        range(s->GetChild(CKTChartBoxPlotSeries::kQuartiles), c.quartiles[0], c.quartiles[1]);
        range(s->GetChild(CKTChartBoxPlotSeries::kRange), c.range[0], c.range[1]);
        if (!std::isnan(c.mean)) s->GetChild(CKTChartBoxPlotSeries::kMean)->AddDataPoint(c.mean, x, nullptr);
        else s->GetChild(CKTChartBoxPlotSeries::kMean)->AddEmptyDataPoint(x);
        if (c.hasNotch) range(s->GetChild(CKTChartBoxPlotSeries::kNotch), c.notch[0], c.notch[1]);
        else s->GetChild(CKTChartBoxPlotSeries::kNotch)->AddEmptyDataPoint(x);
    }
    void Layout() { LayoutChartSeries(chart, gm); }
    // Unlike the bar fixture's helper this does not lay out, so Layout must have run since the
    // last change.
    std::vector<std::string> Draw(CKTChartSeries* s) { return RecordSeriesDrawing(s); }
    RecordingGraphicsManager gm;
    CKTChartVisualObject chart;
};

}  // namespace

// Compares the computed box with the axis positions of the input values, then the recorded drawing
// with the expected number of shapes.
TEST_F(BoxFixture, BoxesFollowTheTable)
{
    for (const BoxCase& c : kBoxCases) {
        SCOPED_TRACE(c.name);
        chart.RemoveSeries(-1, TRUE);
        CKTChartBoxPlotSeries* s = Add(c);
        Layout();
        CKTBoxPlotChartImpl::Box box;
        ASSERT_TRUE(CKTBoxPlotChartImpl::GetBox(s, 0, box));
        const CKTChartAxis* y = s->GetAxis(1);
        EXPECT_NEAR(box.rect.top, y->ValueToPoint(c.quartiles[1]), kTolerance);
        EXPECT_NEAR(box.rect.bottom, y->ValueToPoint(c.quartiles[0]), kTolerance);
        EXPECT_NEAR(box.lowEnd.y, y->ValueToPoint(c.range[0]), kTolerance);
        EXPECT_NEAR(box.highEnd.y, y->ValueToPoint(c.range[1]), kTolerance);
        EXPECT_NEAR(box.lowQuartile.y, box.rect.bottom, kTolerance);
        EXPECT_NEAR(box.highQuartile.y, box.rect.top, kTolerance);
        EXPECT_NEAR(box.medianFrom.y, y->ValueToPoint(c.median), kTolerance);
        const double w = box.rect.Width();
        // The notch draws the median's ends inwards from both sides. With a depth of 0.25 and a
        // box 40 wide, each end moves in by 10 pixels; a depth of 0 leaves the median at full
        // width.
        EXPECT_NEAR(box.medianFrom.x, box.rect.left + c.depth * w, kTolerance);
        EXPECT_NEAR(box.medianTo.x, box.rect.right - c.depth * w, kTolerance);
        EXPECT_EQ(box.notch.GetSize(), c.notched ? 10 : 0);
        // The box stands centred on its X value.
        EXPECT_NEAR(box.rect.CenterPoint().x, s->GetScreenPoint(0, 0).x, kTolerance);
        const std::vector<std::string> log = Draw(s);
        // A notched box is filled as a polygon of ten points and a plain one as a rectangle, never
        // both.
        EXPECT_EQ(CountRecorded(log, "FillGeometry"), c.notched ? 1 : 0);
        EXPECT_EQ(CountRecorded(log, "FillRectangle"), c.notched ? 0 : 1);
        // Three lines are there in each case, the median and the two whiskers, and the caps come
        // on top.
        EXPECT_EQ(CountRecorded(log, "DrawLine "), 3 + c.caps);
        EXPECT_EQ(CountRecorded(log, "FillEllipse"), std::isnan(c.mean) ? 0 : 1);
        if (c.caps > 0) {
            char cap[64];
            // Builds the end point of the lower cap as the recorder writes it. With the whisker at
            // x = 100, a half length of 0.25 and a box 40 wide, the text is "-(110,".
            std::snprintf(cap, sizeof cap, "-(%g,", box.lowEnd.x + c.capHalf * w);
            EXPECT_NE(FindRecorded(log, cap), -1) << cap;
        }
    }
}

TEST_F(BoxFixture, TwoSeriesStandSideBySide)
{
    CKTChartBoxPlotSeries* a = Add(kBoxCases[0]);
    CKTChartBoxPlotSeries* b = Add(kBoxCases[1]);
    Layout();
    EXPECT_EQ(a->GetClusterSize(), 2);
    const CKTRect ra = a->GetDataPointRect(0), rb = b->GetDataPointRect(0);
    const double width = CKTBarChartImpl::GetCategoryWidth(a->GetAxis(0));
    // Two boxes without overlap and a gap of 150 divide the category into 2 * 100 + 150 = 350
    // parts, of which each box takes 100.
    EXPECT_NEAR(ra.Width() + rb.Width(), 2.0 * width * 100.0 / 350.0, 1.0);
    EXPECT_LE(ra.right, rb.left + kTolerance);
    DAVIChartHitInfo hit;
    // Only the part of a box inside the axes rectangle hits.
    const CKTRect axes = b->GetAxesRect();
    // Aims at the middle of the visible part of b, since its right edge may lie beyond the axes
    // rectangle.
    const CKTPoint inB((rb.left + std::min(rb.right, axes.right)) / 2.0, rb.CenterPoint().y);
    EXPECT_TRUE(b->HitTest(inB, &hit, 0x200));
    EXPECT_EQ(hit.m_nIndex2, 0);
    EXPECT_FALSE(a->HitTest(inB, &hit, 0x200));
    EXPECT_FALSE(b->HitTest(CKTPoint(axes.right + 1.0, inB.y), &hit, 0x200));
}

// A series made through its runtime class must already have its four children, because copying
// fills them and the renderer reads the box from them.
TEST_F(BoxFixture, DynamicCreationAndCopiesHaveTheirChildren)
{
    CKTChartBoxPlotSeries* original = Add(kBoxCases[1]);
    original->m_nCapPercent = 30;
    CObject* made = RUNTIME_CLASS(CKTChartBoxPlotSeries)->CreateObject();
    auto* copy = dynamic_cast<CKTChartBoxPlotSeries*>(made);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetChildCount(), 4);
    copy->CopyFrom(*original);
    EXPECT_EQ(copy->m_nCapPercent, 30);
    EXPECT_EQ(copy->GetChild(CKTChartBoxPlotSeries::kNotch)->GetDataPointCount(), 1);
    // The original goes first so that the copy stands alone in its category. The pointer to the
    // original is not used after this.
    chart.RemoveSeries(-1, TRUE);
    chart.AddSeries(copy);
    Layout();
    CKTBoxPlotChartImpl::Box box;
    ASSERT_TRUE(CKTBoxPlotChartImpl::GetBox(copy, 0, box));
    EXPECT_EQ(box.notch.GetSize(), 10);
    DAVIChartHitInfo hit;
    EXPECT_TRUE(copy->HitTest(box.rect.CenterPoint(), &hit, 0x200));
    EXPECT_EQ(CountRecorded(Draw(copy), "FillGeometry"), 1);
}

TEST_F(BoxFixture, OffsetZeroCentresTheBox)
{
    CKTChartBoxPlotSeries* s = Add(kBoxCases[0]);
    s->m_bCustomOffset = TRUE;
    for (int offset : {0, 40}) {
        s->m_nOffsetPercent = offset;
        Layout();
        const double width = CKTBarChartImpl::GetCategoryWidth(s->GetAxis(0));
        const CKTRect r = s->GetDataPointRect(0);
        EXPECT_NEAR(r.CenterPoint().x - s->GetScreenPoint(0, 0).x, offset / 100.0 * width / 2.0, kTolerance) << offset;
    }
}

TEST_F(BoxFixture, LegendKeyIsAMiniatureBox)
{
    CKTChartBoxPlotSeries* s = Add(kBoxCases[0]);
    RecordingGraphicsManager out;
    BeginRecording(out);
    s->GetChartImpl()->OnDrawLegendKey(&out, CKTRect(0.0, 28.0, 0.0, 12.0), s, -1);
    const std::vector<std::string> log = out.TakeLog();
    // The key is 12 high and the box takes its middle half, from 3 to 9, over the full width. The
    // rest is left to the whiskers.
    EXPECT_NE(FindRecorded(log, "FillRectangle [0,3 28,9]"), -1);
    // Five lines match a full box with both caps: the median, two whiskers and two caps.
    EXPECT_EQ(CountRecorded(log, "DrawLine "), 5);
}

namespace {

// A child whose values cannot animate: its default style refuses.
class StillSeries : public CKTChartSeries {
public:
    BOOL CanAnimateValues() const override { return FALSE; }
};

}  // namespace

TEST_F(BoxFixture, AnimationStartsOnlyWhenEveryChildCan)
{
    const BoxCase box{};
    // One child that cannot animate: nothing is asked to start, not even
    // the children before it.
    CKTChartBoxPlotSeries* refusing = Add(box);
    // The refusing child is added last, so a check made child by child while starting would
    // already have asked the earlier ones.
    refusing->AddChildSeries(new StillSeries);
    EXPECT_FALSE(refusing->StartValueAnimation(1.0, 0, 0));
    EXPECT_EQ(refusing->GetStartRequestCount(), 0);
    for (int i = 0; i < refusing->GetChildCount(); ++i) EXPECT_EQ(refusing->GetChildSeries(i)->GetStartRequestCount(), 0) << i;

    // Every child can: the first child is asked to start (the platform has
    // no animations to run it on, so it reports FALSE and stops there).
    CKTChartBoxPlotSeries* willing = Add(box, 2.0);
    // The result is ignored on purpose, and only the request count of the first child is checked.
    willing->StartValueAnimation(1.0, 0, 0);
    EXPECT_EQ(willing->GetChildSeries(0)->GetStartRequestCount(), 1);
}

// The series offers no marker place of its own: the point stays at the origin even after a layout
// has placed the box.
TEST_F(BoxFixture, MarkersAndLabelsOfTheBaseSitAtTheOrigin)
{
    CKTChartBoxPlotSeries* s = Add(BoxCase{});
    Layout();
    const CKTPoint p = s->GetChartImpl()->GetMarkerPoint(s, 0);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.z, 0.0);
}

}  // namespace kt_box_plot_chart_impl_test

// A derived chart that names one axis label itself, or gives the size of
// the largest label, on every kind of axis.
#include <gtest/gtest.h>

#include "AxisTestSupport.h"
#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// Both hooks answer TRUE to replace the axis' own result and FALSE to leave it alone. The tests
// switch them through the two members.
class NamingChart : public CKTChartVisualObject {
public:
    BOOL OnGetDisplayedLabel(const CKTChartAxis*, double value, CString& text) override
    {
        // An exact comparison is enough because the tests pass the same literal value that they
        // store here.
        if (value != m_named) return FALSE;
        text = "named";
        return TRUE;
    }
    BOOL OnCalcMaxLabelSize(CKTChartAxis*, CKTSize& size) override
    {
        // A width of zero means that the chart gives no size, and the axis must measure its labels
        // itself.
        if (m_size.cx == 0.0) return FALSE;
        size = m_size;
        return TRUE;
    }
    double m_named = 2.0;
    CKTSize m_size;
};

}  // namespace

TEST(KTChartAxisLabelHooks, TheChartNamesOnlyTheValueItAnswers)
{
    // The third member is a value the chart does not name, used to show that other labels keep
    // their text. For the date axis it is a day number.
    struct Row {
        const char* why;
        CKTChartAxis* axis;
        double other;
    };
    NamingChart chart;
    auto* category = new CKTChartAxisX(-1, 1, nullptr);
    category->m_arCategories.Add("first");
    category->m_arCategories.Add("second");
    category->m_arCategories.Add("third");
    auto* value = new CKTChartAxisY(-1, 0, nullptr);
    auto* date = new CKTChartAxisY(-1, 0, nullptr);
    date->m_bFormatAsDate = 1;
    auto* polar = new CKTChartAxisPolarX(-1, 1, nullptr);
    const Row rows[] = {{"category", category, 3.0}, {"value", value, 3.0}, {"date", date, 45000.0},
                        {"polar", polar, 3.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The axis has to belong to the chart before any label is asked for, since the hook is a
        // method of the chart.
        ASSERT_GE(chart.AddAxis(row.axis), 0);
        CString named, other, before;
        // None of the values asked for equals -1, so the text stored in before is what the axis
        // produces alone. Comparing it later proves that answering 2 changes nothing else.
        chart.m_named = -1.0;  // answers nothing: the axis' own text
        row.axis->GetDisplayedLabel(row.other, before);
        chart.m_named = 2.0;
        row.axis->GetDisplayedLabel(2.0, named);
        row.axis->GetDisplayedLabel(row.other, other);
        EXPECT_EQ(named, CString("named"));
        EXPECT_EQ(other, before);
        EXPECT_FALSE(other.IsEmpty());
        EXPECT_NE(other, CString("named"));
    }
    CString third;
    // Category numbers start at 1, so 3 reads the third entry.
    category->GetDisplayedLabel(3.0, third);
    EXPECT_EQ(third, CString("third"));
}

TEST(KTChartAxisLabelHooks, TheChartsLabelSizeIsTheOneTheScaleUses)
{
    for (double height : {0.0, 60.0}) {
        SCOPED_TRACE(height);
        NamingChart chart;
        auto* axis = new TestValueAxis(-1);
        ASSERT_GE(chart.AddAxis(axis), 0);
        axis->SetLength(300.0);
        axis->SetRange(0.0, 97.0);
        chart.m_size = CKTSize(height == 0.0 ? 0.0 : 30.0, height);
        // The counter grows with each measured label. If it is unchanged after the scaling, the
        // chart's size has replaced measuring altogether.
        const int measuredBefore = axis->m_measured;
        axis->CalcMajorMinorUnits(nullptr);
        if (height == 0.0) {
            // Measured labels of 12 pixels: nine intervals fit, the unit 20 needs six.
            EXPECT_GT(axis->m_measured, measuredBefore);
            EXPECT_EQ(axis->GetMajorIntervalCount(), 6);
        } else {
            // Labels 60 high: 300 - 60 < 6 * 1.2 * 60 - 1, so the count is retried once lower.
            EXPECT_EQ(axis->m_measured, measuredBefore);
            EXPECT_EQ(axis->GetMaxLabelSize().cy, 60.0);
            EXPECT_LT(axis->GetMajorIntervalCount(), 6);
        }
    }
}

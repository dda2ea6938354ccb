// A described chart: its type and theme first, then only the brushes the
// description sets laid over the theme's; the rest stay the theme's own.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/visual/description/KTVisualInfoChart.h"
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

namespace {

std::unique_ptr<CKTChartVisualObject> BuildChart(const CKTVisualInfo::XElementChart& record)
{
    const CKTVisualInfo info;
    CKTBaseVisualObject* made = CKTVisualConstructor(info).CreateObject(record, nullptr);
    auto* chart = dynamic_cast<CKTChartVisualObject*>(made);
    if (chart == nullptr) delete made;
    return std::unique_ptr<CKTChartVisualObject>(chart);
}

TEST(KTVisualConstructorChartTest, BrushesAreLaidOverTheThemeOnlyWhereSet)
{
    CKTVisualInfo::XElementChart plain;
    plain.m_Theme = 3;
    const auto themeOnly = BuildChart(plain);
    ASSERT_TRUE(themeOnly);
    const CKTColor red(1, 0, 0, 1);
    ASSERT_FALSE(themeOnly->m_Theme.m_colors.Brush(2).GetColor() == red) << "the theme's own brush differs";

    CKTVisualInfo::XElementChart described;
    described.m_Theme = 3;
    described.m_Colors.Brush(2) = CKTBrush(red);
    const auto chart = BuildChart(described);
    ASSERT_TRUE(chart);

    EXPECT_EQ(chart->m_Theme.GetThemeType(), 3);
    EXPECT_EQ(chart->m_Theme.m_colors.Brush(2).GetColor(), red);
    for (int i = 0; i < CKTChartThemeColors::kBrushCount; ++i) {
        if (i == 2) continue;
        EXPECT_EQ(chart->m_Theme.m_colors.Brush(i).GetColor(), themeOnly->m_Theme.m_colors.Brush(i).GetColor()) << i;
    }
}

}  // namespace

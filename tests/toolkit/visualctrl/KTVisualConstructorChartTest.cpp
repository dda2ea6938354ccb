// A described chart: its type and theme first, then only the brushes the
// description sets laid over the theme's; the rest stay the theme's own.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "VisualCtrlFixture.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/visual/description/KTVisualInfoChart.h"
#include "toolkit/visual/description/KTVisualInfoClouds.h"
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

// A chart described at 144 DPI and built into a 144-DPI window is scaled
// from its 96-DPI formats, as a chart made in code is; a tag cloud keeps
// the description's DPI, its lengths being written at it.
TEST(KTVisualConstructorChartTest, AChartDescribedAt144IsScaledForA144Window)
{
    ContainerHost host(CRect(0, 0, 300, 200), 144);
    CKTVisualContainer* container = host.ctrl.GetVisualContainer();
    container->SetDPI(144);
    const CKTVisualInfo info;
    CKTVisualInfo::XElementChart record;
    record.m_rect = CRect(0, 0, 300, 200);
    CKTBaseVisualObject* made = CKTVisualConstructor(info).CreateObject(record, container);
    auto* chart = dynamic_cast<CKTChartVisualObject*>(made);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetDPI(), 96);
    ASSERT_TRUE(container->Add(chart, TRUE));
    EXPECT_EQ(chart->GetDPI(), 144);
    EXPECT_EQ(chart->GetScaleRatio(), CKTSize(1.5, 1.5));
    EXPECT_EQ(chart->m_titleFormat.m_szScaleRatio, CKTSize(1.5, 1.5));

    CKTVisualInfo::XElementTagCloud cloud;
    std::unique_ptr<CKTBaseVisualObject> other(CKTVisualConstructor(info).CreateObject(cloud, container));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetDPI(), 144);
}

}  // namespace

// A picture of colour indicators in a container control drawn through the
// GDI back end: ellipse and rectangle lamps, unstretched and stretched, in
// the default colours and a state of their own. Fills are exact; edges may
// differ by 2 levels.
#include <gtest/gtest.h>

#include <afx.h>

#include "GaugeGoldenFixture.h"
#include "toolkit/gauges/KTColorIndicatorImpl.h"

TEST(KTColorIndicatorGolden, Lamps)
{
    GaugeGoldenFixture f(260, 120);
    for (int i = 0; i < 4; ++i) {
        auto* lamp = f.Add(new CKTColorIndicatorImpl,
                           CKTRect(10 + 62 * i, 62 + 62 * i, 10, 50 + 10 * (i % 2)));
        lamp->SetStyle(i < 2 ? CKTColorIndicatorImpl::kEllipse : CKTColorIndicatorImpl::kRectangle);
        lamp->SetStretched(i % 2);
        lamp->SetOutlineBrush(CKTBrush(CKTColor::FromColorRef(RGB(90, 90, 90))));
    }
    auto* red = f.Add(new CKTColorIndicatorImpl, CKTRect(10, 250, 70, 110));
    red->SetStyle(CKTColorIndicatorImpl::kRectangle);
    red->SetStretched(TRUE);
    red->SetCornerRadius(8);
    red->AddColorTheme(0);
    ASSERT_TRUE(red->SelectColorTheme(1));
    red->GetLampColors().m_brFill = CKTBrush(CKTColor::FromColorRef(RGB(220, 40, 40)), CKTColor(1, 1, 1), 12);
    red->GetLampColors().m_brOutline = CKTBrush(CKTColor::FromColorRef(RGB(140, 0, 0)));
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_color_indicators_96"));
}

// Pictures of linear gauges in a container control drawn through the GDI
// back end: a horizontal gauge with coloured ranges (a bar and a wedge) and
// the five pointer shapes, and vertical gauges with a plain, a rounded and
// a thermometer level bar left of the scale. Fills are exact; edges and text may differ by 2
// levels.
#include <gtest/gtest.h>

#include <afx.h>

#include "GaugeGoldenFixture.h"
#include "toolkit/gauges/KTLinearGaugeImpl.h"

namespace {

CKTBrush LinearSolid(BYTE r, BYTE g, BYTE b)
{
    return CKTBrush(CKTColor::FromColorRef(RGB(r, g, b)));
}

}  // namespace

TEST(KTLinearGaugeGolden, RangesPointersAndLevelBars)
{
    GaugeGoldenFixture f(320, 220);
    CKTLinearGaugeImpl* across = f.Add(new CKTLinearGaugeImpl, CKTRect(10, 310, 10, 80));
    across->SetFrameSize(3);
    across->SetCornerRadius(6);
    across->AddColoredRange(0, 30, LinearSolid(80, 170, 80), CKTBrush(), 0, 4, 4, 0);
    across->AddColoredRange(70, 100, LinearSolid(220, 60, 50), CKTBrush(), 0, 2, 10, 0);
    const double values[] = {10, 30, 50, 70, 90};
    for (int style = CKTLinearGaugePointer::Triangle; style <= CKTLinearGaugePointer::InvertedTriangle; ++style) {
        const int index = across->AddPointer(CKTLinearGaugePointer(style, 0, 8), 0);
        across->SetValue(values[style], index);
    }
    const int styles[] = {CKTLinearGaugeImpl::kLevelBarPlain, CKTLinearGaugeImpl::kLevelBarRounded,
                          CKTLinearGaugeImpl::kLevelBarThermometer};
    for (int i = 0; i < 3; ++i) {
        CKTLinearGaugeImpl* upright = f.Add(new CKTLinearGaugeImpl, CKTRect(10 + 100 * i, 100 + 100 * i, 90, 210));
        upright->SetVerticalGauge(TRUE);
        upright->SetColors(i + 1);
        upright->SetStep(10);
        upright->SetMajorTickMarkStep(5);
        upright->SetScaleOffsetFromFrame(30);
        upright->AddLevelBar(LinearSolid(235, 235, 235), LinearSolid(110, 110, 110), LinearSolid(60, 120, 220), 0, 10,
                             -22, styles[i]);
        upright->SetLevelBarValue(35 + 25 * i);
    }
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_linear_96"));
}

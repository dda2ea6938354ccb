// A picture of circular progress indicators in a container control drawn
// through the GDI back end: the six ring styles (columns) at 0, 37 and
// 100 % (rows) with a blue bar and light empty colours, and a first marquee frame of the
// solid and the animated-dots styles. Fills are exact; edges and text may
// differ by 2 levels.
#include <gtest/gtest.h>

#include <afx.h>

#include "GaugeGoldenFixture.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"

TEST(KTCircularProgressGolden, StylesValuesAndMarquee)
{
    GaugeGoldenFixture f(400, 276);
    const double values[] = {0, 37, 100};
    for (int row = 0; row < 3; ++row) {
        for (int shape = 0; shape < 6; ++shape) {
            auto* progress = f.Add(new CKTCircularProgressIndicatorImpl,
                                   CKTRect(4 + 66 * shape, 66 + 66 * shape, 4 + 68 * row, 66 + 68 * row));
            CKTCircularProgressIndicatorOptions options;
            options.m_nShape = shape;
            options.m_dblProgressWidth = shape == 0 || shape == 4 ? 6 : 0;
            progress->SetOptions(options);
            CKTCircularProgressIndicatorColors colors = progress->GetProgressColors();
            colors.m_brProgressFill = CKTBrush(CKTColor::FromColorRef(RGB(30, 110, 200)));
            colors.m_brProgressFillNonComplete = CKTBrush(CKTColor::FromColorRef(RGB(225, 225, 225)));
            progress->ApplyColors(colors);
            progress->SetProgressValue(values[row]);
        }
    }
    for (int i = 0; i < 2; ++i) {
        auto* marquee = f.Add(new CKTCircularProgressIndicatorImpl, CKTRect(4 + 66 * i, 66 + 66 * i, 208, 270));
        CKTCircularProgressIndicatorOptions options;
        options.m_bMarqueeStyle = TRUE;
        options.m_nShape = i == 0 ? 0 : 5;
        options.m_dblProgressWidth = i == 0 ? 6 : 0;
        marquee->SetOptions(options);
        marquee->SetCaption("Wait");
        marquee->StartMarquee();
    }
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_circular_progress_96"));
}

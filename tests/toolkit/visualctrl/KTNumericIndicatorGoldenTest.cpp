// Pictures of numeric indicators in a container control drawn through the
// GDI back end: the text style and the three segment kinds (rows) in the
// normal, error, off and not ready states (columns). Fills are exact; edges
// and text may differ by 2 levels.
#include <gtest/gtest.h>

#include <afx.h>

#include "GaugeGoldenFixture.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"

TEST(KTNumericIndicatorGolden, StylesAndStates)
{
    GaugeGoldenFixture f(500, 180);
    using N = CKTNumericIndicatorImpl;
    const int states[] = {N::kNormal, N::kError, N::kOff, N::kNotReady};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            auto* indicator = new N(row == 0 ? N::kTextStyle : N::kSegmentStyle);
            if (row > 0) indicator->SetDigitType(row - 1);
            indicator->SetDecimalPoint(TRUE);
            indicator->SetSign(TRUE);
            indicator->SetCells(6);
            indicator->SetInvisibleSegments(row == 2);
            indicator->SetIndicatorValue(-37.5);
            indicator->SetState(states[column]);
            f.Add(indicator, CKTRect(8 + 122 * column, 124 + 122 * column, 6 + 43 * row, 44 + 43 * row));
        }
    }
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_numeric_96"));
}

// Pictures of date-time indicators and a digital clock at a fixed virtual
// time in a container control drawn through the GDI back end: segment
// time with narrow colons, a date with points, slashes and bars, the
// 12-hour marker as text and as letters, date and time in the text style,
// the error state, and the clock. Fills are exact; edges and text may
// differ by 2 levels.
#include <gtest/gtest.h>

#include <afx.h>

#include "GaugeGoldenFixture.h"
#include "tests/toolkit/DateTimeProfiles.h"
#include "platform/testkit/ScopedTimeZone.h"
#include "toolkit/gauges/KTAnalogClock.h"
#include "toolkit/gauges/KTDigitalClock.h"

namespace {

using DateTime = CKTNumericDateTimeIndicatorImpl;

double GoldenDate(int h, int mi, int s)
{
    return OleDate(2026, 3, 5, h, mi, s);
}

// Settings that do not follow the locale: day first, four-digit year, zeros.
void FixLocaleSettings(DateTime& ind, int timeFormat)
{
    ind.SetDateFormat(1);
    ind.SetYearDigits(1);
    ind.SetMonthLeadingZeros(1);
    ind.SetDayLeadingZeros(1);
    ind.SetTimeFormat(timeFormat);
    ind.SetHourLeadingZeros(0);
    ind.SetMarkerPosition(0);
}

}  // namespace

TEST(KTDateTimeGolden, IndicatorsAndClock)
{
    marlevo::testkit::ScopedTimeZone zone("UTC");
    GaugeGoldenFixture f(420, 236);
    ASSERT_TRUE(SetVirtualUtcTime(2026, 3, 5, 10, 8, 30));
    const struct {
        int style;
        int dateTimeStyle;
        int timeFormat;
        int dateSeparator;
        int markerCellType;
        int state;
        double value;
        CKTRect rect;
    } cases[] = {
        {DateTime::kSegmentStyle, DateTime::kTime, 0, 2, 0, DateTime::kNormal, GoldenDate(9, 5, 7),
         CKTRect(8, 204, 6, 46)},
        {DateTime::kSegmentStyle, DateTime::kDate, 0, 2, 0, DateTime::kNormal, GoldenDate(9, 5, 7),
         CKTRect(214, 412, 6, 46)},
        {DateTime::kSegmentStyle, DateTime::kTime, 1, 2, 0, DateTime::kNormal, GoldenDate(21, 30, 0),
         CKTRect(8, 204, 52, 92)},
        {DateTime::kSegmentStyle, DateTime::kDate, 0, 5, 0, DateTime::kNormal, GoldenDate(9, 5, 7),
         CKTRect(214, 412, 52, 92)},
        {DateTime::kSegmentStyle, DateTime::kTime, 1, 2, 2, DateTime::kNormal, GoldenDate(21, 30, 0),
         CKTRect(8, 204, 98, 138)},
        {DateTime::kSegmentStyle, DateTime::kDate, 0, 4, 0, DateTime::kError, GoldenDate(9, 5, 7),
         CKTRect(214, 412, 98, 138)},
        {DateTime::kTextStyle, DateTime::kDateThenTime, 0, 2, 0, DateTime::kNormal, GoldenDate(9, 5, 7),
         CKTRect(8, 412, 144, 184)},
        {DateTime::kSegmentStyle, DateTime::kDateThenTime, 0, 2, 0, DateTime::kNormal, GoldenDate(9, 5, 7),
         CKTRect(8, 204, 190, 230)},
    };
    for (const auto& c : cases) {
        auto* ind = new DateTime(c.style);
        FixLocaleSettings(*ind, c.timeFormat);
        ind->SetDateTimeStyle(c.dateTimeStyle);
        ind->SetDateSeparator(c.dateSeparator);
        ind->SetMarkerCellType(c.markerCellType);
        ind->SetIndicatorValue(c.value);
        ind->SetState(c.state);
        f.Add(ind, c.rect);
        ind->Update(FALSE);
    }
    auto* clock = new CKTDigitalClock();
    FixLocaleSettings(*clock, 0);
    f.Add(clock, CKTRect(214, 412, 190, 230));
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_datetime_96"));
}

// An analog clock at 10:08:30 with its second hand and the day of the
// month, and one without them.
TEST(KTDateTimeGolden, AnalogClock)
{
    marlevo::testkit::ScopedTimeZone zone("UTC");
    GaugeGoldenFixture f(330, 160);
    ASSERT_TRUE(SetVirtualUtcTime(2026, 3, 5, 10, 8, 30));
    auto* full = f.Add(new CKTAnalogClock, CKTRect(5, 155, 5, 155));
    full->ShowDate(TRUE);
    auto* plain = f.Add(new CKTAnalogClock, CKTRect(175, 325, 5, 155));
    plain->EnableSecondHand(FALSE);
    EXPECT_TRUE(ControlMatchesGolden(f.ctrl, "gauge_analog_clock_96"));
}

// CTime and CTimeSpan: components, the documented arithmetic, formats and
// the archive form.
#include <gtest/gtest.h>

#include <afx.h>

#include "tests/platform/ArchiveBytes.h"

using archive_bytes::Bytes;

namespace {

TEST(CTimeSpan, PartsAndTotals)
{
    // Totals cover the whole span, parts only what the larger units leave over. The second row
    // adds up 90000 + 3660 + 61 = 93721 seconds, which is 1 day, 2 hours, 2 minutes and 1 second.
    // Negative spans truncate towards zero, so -93784 seconds are -26 hours, not -27, and the
    // parts carry the sign.
    const struct {
        CTimeSpan span;
        LONGLONG days, totalHours, totalMinutes, totalSeconds;
        LONG hours, minutes, seconds;
    } kCases[] = {
        {CTimeSpan(1, 2, 3, 4), 1, 26, 1563, 93784, 2, 3, 4},
        {CTimeSpan(0, 25, 61, 61), 1, 26, 1562, 93721, 2, 2, 1},
        {-CTimeSpan(1, 2, 3, 4), -1, -26, -1563, -93784, -2, -3, -4},
        {CTimeSpan(int64_t(59)), 0, 0, 0, 59, 0, 0, 59},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.totalSeconds);
        EXPECT_EQ(c.span.GetDays(), c.days);
        EXPECT_EQ(c.span.GetTotalHours(), c.totalHours);
        EXPECT_EQ(c.span.GetTotalMinutes(), c.totalMinutes);
        EXPECT_EQ(c.span.GetTotalSeconds(), c.totalSeconds);
        EXPECT_EQ(c.span.GetHours(), c.hours);
        EXPECT_EQ(c.span.GetMinutes(), c.minutes);
        EXPECT_EQ(c.span.GetSeconds(), c.seconds);
    }
    // %D is not padded, while %H, %M and %S take two digits; the unknown %x is kept as text.
    EXPECT_EQ(CTimeSpan(1, 2, 3, 4).Format("%D days %H:%M:%S, 100%% %x"), CString("1 days 02:03:04, 100% %x"));
    EXPECT_EQ(CTimeSpan(0, 0, 0, 30) + CTimeSpan(0, 0, 0, 45), CTimeSpan(0, 0, 1, 15));
    EXPECT_LT(CTimeSpan(0, 0, 0, 1), CTimeSpan(0, 0, 1, 0));
}

TEST(CTime, LocalComponentsRoundTrip)
{
    // The time is built and read back as local time, so the expected values don't depend on the
    // zone of the machine.
    const CTime leap(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(leap.GetYear(), 2024);
    EXPECT_EQ(leap.GetMonth(), 2);
    EXPECT_EQ(leap.GetDay(), 29);
    EXPECT_EQ(leap.GetHour(), 13);
    EXPECT_EQ(leap.GetMinute(), 5);
    EXPECT_EQ(leap.GetSecond(), 9);
    // GetDayOfWeek counts from 1 for Sunday, whereas wDayOfWeek below counts from 0, hence 5 and 4
    // for the same day.
    EXPECT_EQ(leap.GetDayOfWeek(), 5) << "a Thursday";
    EXPECT_EQ(leap.Format("%Y-%m-%d %H:%M:%S"), CString("2024-02-29 13:05:09"));
    SYSTEMTIME st{};
    ASSERT_TRUE(leap.GetAsSystemTime(st));
    EXPECT_EQ(CTime(st), leap);
    EXPECT_EQ(st.wDayOfWeek, 4);
}

TEST(CTime, ArithmeticAndUtc)
{
    const CTime epoch(int64_t(0));
    EXPECT_EQ(epoch.FormatGmt("%Y-%m-%d %H:%M:%S %A"), CString("1970-01-01 00:00:00 Thursday"));
    // 19723 days lead to 2024-01-01, and 59 more to 29 February.
    const CTime later = epoch + CTimeSpan(19782, 13, 5, 9);
    EXPECT_EQ(later.FormatGmt("%Y-%m-%d %H:%M:%S"), CString("2024-02-29 13:05:09"));
    EXPECT_EQ(later - epoch, CTimeSpan(19782, 13, 5, 9));
    EXPECT_EQ((later - CTimeSpan(1, 0, 0, 0)).FormatGmt("%d"), CString("28"));
    CTime moved = later;
    // 13:05 plus 11 hours crosses midnight and, after the leap day, the month as well.
    moved += CTimeSpan(0, 11, 0, 0);
    EXPECT_EQ(moved.FormatGmt("%Y-%m-%d %H"), CString("2024-03-01 00"));
    moved -= CTimeSpan(0, 11, 0, 0);
    EXPECT_EQ(moved, later);
    EXPECT_GT(later, epoch);
    EXPECT_EQ(epoch - later, -(later - epoch));

    // 100 ns ticks since 1601: the epoch is 11,644,473,600 seconds in.
    const ULONGLONG ticks = 116444736000000000ull + 10000000ull * 86400ull;
    const FILETIME file{DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)};
    EXPECT_EQ(CTime(file).GetTime(), 86400);
    // The top bit makes the tick count 2^63 or more, which a signed 64-bit value can't hold.
    EXPECT_FALSE(CTime::IsValidFILETIME(FILETIME{0, 0x80000000u}));
}

TEST(CTime, OutOfRangeComponentsAreRefused)
{
    // Each row puts one component just outside its range and keeps the others valid.
    const int kBad[][6] = {{1899, 1, 1, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
                           {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {3001, 1, 1, 0, 0, 0}};
    for (const auto& b : kBad) {
        try {
            CTime t(b[0], b[1], b[2], b[3], b[4], b[5]);
            ADD_FAILURE() << "accepted " << b[0] << "-" << b[1] << "-" << b[2] << " " << b[3] << ":" << b[4];
        } catch (CInvalidArgException* error) {
            // The exception arrives as a pointer, so the handler must release it through Delete.
            error->Delete();
        }
    }
}

TEST(CTime, ArchiveFormIsSixtyFourBitSeconds)
{
    // The value needs more than 32 bits, so a shortened store would lose the 0x01 byte; the span
    // of -2 shows that the sign fills all eight bytes.
    const CTime time(int64_t(0x0102030405));
    const CTimeSpan span(int64_t(-2));
    const Bytes bytes = archive_bytes::Store([&](CArchive& ar) { ar << time << span; });
    const Bytes expected = {0x05, 0x04, 0x03, 0x02, 0x01, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bytes, expected);
    archive_bytes::Load(bytes, [&](CArchive& ar) {
        CTime t;
        CTimeSpan s;
        // Values must be read in the order they were stored, as the bytes carry no type or name.
        ar >> t >> s;
        EXPECT_EQ(t, time);
        EXPECT_EQ(s, span);
    });
}

}  // namespace

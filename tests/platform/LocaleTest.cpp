// The default locale: its values, date and time pictures, and changes
// through SetLocaleInfo undone by the profile's reset.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Kernel.h"
#include "platform/base/Locale.h"
#include "platform/base/SystemProfile.h"

namespace {

// Wraps the three formatting calls so that tests can compare plain strings. A call that returns 0
// yields a marker in angle brackets, which no expected value can be mistaken for, and the last
// error stays available to the test.
class LocaleTest : public ::testing::Test {
protected:
    // Locale changes outlive the test that makes them. Resetting here also covers a test that
    // leaves early through a failed ASSERT.
    void TearDown() override { ResetSystemProfile(); }

    static std::string Info(DWORD type)
    {
        char text[128] = {};
        return GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof text) > 0 ? text : "<none>";
    }
    // With a null picture the flags choose one of the locale's own pictures; otherwise the picture
    // is used and the flags must not name one as well.
    static std::string Date(DWORD flags, const SYSTEMTIME& st, const char* picture)
    {
        char text[128] = {};
        return GetDateFormatA(LOCALE_USER_DEFAULT, flags, &st, picture, text, sizeof text) > 0 ? text : "<error>";
    }
    static std::string Time(DWORD flags, const SYSTEMTIME& st, const char* picture)
    {
        char text[128] = {};
        return GetTimeFormatA(LOCALE_USER_DEFAULT, flags, &st, picture, text, sizeof text) > 0 ? text : "<error>";
    }
};

struct InfoCase {
    DWORD type;
    const char* value;
};

TEST_F(LocaleTest, EnglishUnitedStatesValues)
{
    // Name codes are consecutive, with Monday first, so + 6 is Sunday and + 2 is Wednesday. The
    // first day of the week counts from Monday as 0 too, which makes "6" Sunday.
    const InfoCase cases[] = {
        {LOCALE_SSHORTDATE, "M/d/yyyy"}, {LOCALE_SLONGDATE, "dddd, MMMM d, yyyy"}, {LOCALE_STIMEFORMAT, "h:mm:ss tt"},
        {LOCALE_SDATE, "/"},             {LOCALE_STIME, ":"},                      {LOCALE_S1159, "AM"},
        {LOCALE_S2359, "PM"},            {LOCALE_IFIRSTDAYOFWEEK, "6"},            {LOCALE_IFIRSTWEEKOFYEAR, "0"},
        {LOCALE_SDECIMAL, "."},          {LOCALE_STHOUSAND, ","},                  {LOCALE_SLIST, ","},
        {LOCALE_SDAYNAME1, "Monday"},    {LOCALE_SDAYNAME1 + 6, "Sunday"},          {LOCALE_SABBREVDAYNAME1 + 2, "Wed"},
        {LOCALE_SMONTHNAME1 + 11, "December"}, {LOCALE_SABBREVMONTHNAME1, "Jan"},   {LOCALE_SSHORTESTDAYNAME1, "Mo"},
        {LOCALE_ILANGUAGE, "0409"},      {LOCALE_SNAME, "en-US"},                  {LOCALE_ITIME, "0"},
        {LOCALE_ICENTURY, "1"},          {LOCALE_IDATE, "0"},                      {LOCALE_SYEARMONTH, "MMMM yyyy"},
    };
    for (const InfoCase& c : cases) {
        // Adds the code to a failure message, which would otherwise not tell which row failed.
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Info(c.type), c.value);
    }
    EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
}

TEST_F(LocaleTest, SizesNumbersAndUnknownCodes)
{
    // A null buffer of size 0 asks for the required size: "AM" plus the terminator is 3.
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S1159, nullptr, 0), 3) << "size with the terminator";
    // "January" needs 8 characters with its terminator, so 2 are too few.
    char small[2];
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONTHNAME1, small, sizeof small), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // With LOCALE_RETURN_NUMBER the buffer receives a binary DWORD instead of text, and the result
    // is its size, 4. The starting 99 reveals a call that reports success without writing.
    DWORD first = 99;
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK | LOCALE_RETURN_NUMBER,
                             reinterpret_cast<LPSTR>(&first), sizeof first),
              4);
    EXPECT_EQ(first, 6u);
    char text[8];
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x7777, text, sizeof text), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

TEST_F(LocaleTest, DatePictures)
{
    const SYSTEMTIME st{2024, 3, 0, 5, 13, 2, 3, 0};  // the stored weekday is not trusted
    EXPECT_EQ(Date(DATE_SHORTDATE, st, nullptr), "3/5/2024");
    // The weekday field holds 0, Sunday, but 5 March 2024 is a Tuesday, so the name has to come
    // from the date.
    EXPECT_EQ(Date(DATE_LONGDATE, st, nullptr), "Tuesday, March 5, 2024");
    EXPECT_EQ(Date(DATE_YEARMONTH, st, nullptr), "March 2024");
    EXPECT_EQ(Date(0, st, "dd.MM.yy ddd MMM"), "05.03.24 Tue Mar");
    // Quoted text is copied as it stands, and a doubled quote inside it gives one quote. Only the
    // d outside the quotes is replaced.
    EXPECT_EQ(Date(0, st, "'Week of' d 'o''clock'"), "Week of 5 o'clock");
    const SYSTEMTIME bad{2023, 2, 0, 29, 0, 0, 0, 0};
    EXPECT_EQ(Date(0, bad, "d"), "<error>");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(Date(DATE_SHORTDATE, st, "d"), "<error>") << "a picture and a date flag together";
}

TEST_F(LocaleTest, TimePicturesAndFlags)
{
    const SYSTEMTIME afternoon{2024, 3, 2, 5, 13, 2, 3, 0};
    const SYSTEMTIME midnight{2024, 3, 2, 5, 0, 7, 9, 0};
    EXPECT_EQ(Time(0, afternoon, nullptr), "1:02:03 PM");
    // Hour 0 is shown as 12 on the 12-hour clock.
    EXPECT_EQ(Time(0, midnight, nullptr), "12:07:09 AM");
    // Leaving out a field also drops the separator before it, so no trailing colon remains.
    EXPECT_EQ(Time(TIME_NOSECONDS, afternoon, nullptr), "1:02 PM");
    EXPECT_EQ(Time(TIME_NOMINUTESORSECONDS, afternoon, nullptr), "1 PM");
    EXPECT_EQ(Time(TIME_NOTIMEMARKER, afternoon, nullptr), "1:02:03");
    // The locale's picture is "h:mm:ss tt"; forcing 24 hours changes the hour and removes the
    // marker as well.
    EXPECT_EQ(Time(TIME_FORCE24HOURFORMAT, afternoon, nullptr), "13:02:03");
    // A single t gives just the first letter of the marker, and the quoted h is literal.
    EXPECT_EQ(Time(0, afternoon, "HH'h'mm t"), "13h02 P");
}

TEST_F(LocaleTest, NumbersTakeTheLocalesGroupsSeparatorsAndDecimals)
{
    struct Case {
        const char* value;
        const char* thousand;
        const char* decimal;
        const char* grouping;
        const char* want;
    };
    // Group sizes are read from the right, and a final 0 repeats the last size. With "3;2;0",
    // 1234567 splits into 567, 34 and 12; with "3" alone, 567 is split off and 1234 stays whole.
    // Halves round away from zero, so -12.345 becomes -12.35.
    const Case cases[] = {
        {"1954", ",", ".", "3;0", "1,954.00"},          // the default picture: two decimals
        {"1954", ".", ",", "3;0", "1.954,00"},          // German separators
        {"1234567", " ", ",", "3;0", "1 234 567,00"},   // groups repeat
        {"1234567", ",", ".", "3;2;0", "12,34,567.00"},  // three, then twos
        {"1234567", ",", ".", "3", "1234,567.00"},      // one group only
        {"-0.004", ",", ".", "3;0", "0.00"},            // rounds to zero: no sign
        {"-12.345", ",", ".", "3;0", "-12.35"},         // rounds half up
        {"0.5", ",", ".", "3;0", "0.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The null format passed below makes the call use the locale's values. All three are set
        // for each row, so nothing carries over from the row before.
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, c.thousand);
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, c.decimal);
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SGROUPING, c.grouping);
        char text[64] = {};
        ASSERT_GT(GetNumberFormatA(LOCALE_USER_DEFAULT, 0, c.value, nullptr, text, sizeof text), 0);
        EXPECT_STREQ(text, c.want);
    }
    char text[64] = {};
    EXPECT_EQ(GetNumberFormatA(LOCALE_USER_DEFAULT, 0, "12a", nullptr, text, sizeof text), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // An explicit format replaces the separators left by the loop. It asks for no decimals, so
    // 9876543.6 rounds up to 9876544, in groups of three. The casts are needed because the
    // structure's string fields are not const.
    NUMBERFMTA own{0, 1, 3, const_cast<LPSTR>("."), const_cast<LPSTR>("'"), 1};
    ASSERT_GT(GetNumberFormatA(LOCALE_USER_DEFAULT, 0, "9876543.6", &own, text, sizeof text), 0);
    EXPECT_STREQ(text, "9'876'544");
}

TEST_F(LocaleTest, ChangedValuesLastUntilTheProfileIsReset)
{
    ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, "dd/MM/yyyy"));
    ASSERT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, "0"));
    const SYSTEMTIME st{2024, 3, 2, 5, 0, 0, 0, 0};
    EXPECT_EQ(Date(DATE_SHORTDATE, st, nullptr), "05/03/2024");
    EXPECT_EQ(Info(LOCALE_IFIRSTDAYOFWEEK), "0");
    EXPECT_FALSE(SetLocaleInfoA(LOCALE_USER_DEFAULT, 0x7777, "x"));
    // The fixture resets again afterwards, so two resets in a row have to work.
    ResetSystemProfile();
    EXPECT_EQ(Date(DATE_SHORTDATE, st, nullptr), "3/5/2024");
}

}  // namespace

// Text, list, number, date and input helpers of the global utilities.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/testkit/EdgeValues.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/RecordingCanvas.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

// ---- text ----

TEST(KTGlobalUtilsText, MnemonicAmpersandsGoInOnePass)
{
    // With the flag set a pair becomes one ampersand, otherwise it stays a pair; a lone one goes
    // in both cases. "&&&A" shows why one pass is needed: the pair gives "&", the third is
    // dropped, and the result is "&A". Replacing pairs first and then removing single ones would
    // delete the "&" just made.
    const struct {
        const char* text;
        BOOL keepSingle;
        const char* expected;
    } cases[] = {
        {"Save && &Exit", TRUE, "Save & Exit"},
        {"Save && &Exit", FALSE, "Save && Exit"},
        {"&&&A", TRUE, "&A"},
        {"trailing&", TRUE, "trailing"},
        {"\x01\x01&x", TRUE, "\x01\x01x"},  // the text's own bytes are never taken for a marker
        {"\xC3\xA9&\xC3\xA9", TRUE, "\xC3\xA9\xC3\xA9"},
    };
    for (const auto& c : cases) {
        CString text(c.text);
        globalUtils.RemoveMnemonicAmpersands(text, c.keepSingle);
        EXPECT_STREQ(static_cast<LPCSTR>(text), c.expected) << c.text;
    }
    CString untouched("a&b");
    // The switch sits in the shared global object, so it is set back to TRUE right after the call
    // for the tests that follow.
    globalUtils.bStripMnemonics = FALSE;
    globalUtils.RemoveMnemonicAmpersands(untouched, TRUE);
    globalUtils.bStripMnemonics = TRUE;
    EXPECT_STREQ(static_cast<LPCSTR>(untouched), "a&b");
}

// An item is put in quotes if it contains the separator or is empty, since an empty one would
// otherwise leave no trace in the list. Quotes inside an item are doubled. With TRUE as the third
// argument the item goes to the front, as the last step shows.
TEST(KTGlobalUtilsText, DelimitedItemsAreQuotedWhenTheyMustBe)
{
    CString list;
    globalUtils.AddDelimitedItem(list, "a;b", FALSE, ';', '"');
    EXPECT_STREQ(static_cast<LPCSTR>(list), "\"a;b\"");
    globalUtils.AddDelimitedItem(list, "", FALSE, ';', '"');
    EXPECT_STREQ(static_cast<LPCSTR>(list), "\"a;b\";\"\"");
    globalUtils.AddDelimitedItem(list, "say \"hi\"", TRUE, ';', '"');
    EXPECT_STREQ(static_cast<LPCSTR>(list), "\"say \"\"hi\"\"\";\"a;b\";\"\"");
}

// The position is both input and output: after an item it points past the separator, so "ab;cd"
// gives 3 and then 5, the length. At the end the item is empty and the position stays.
TEST(KTGlobalUtilsText, NextDelimitedItemWalksTheList)
{
    const CString list("ab;cd");
    CString item;
    int position = 0;
    globalUtils.NextDelimitedItem(item, list, ";", position, '"');
    EXPECT_STREQ(static_cast<LPCSTR>(item), "ab");
    EXPECT_EQ(position, 3);
    globalUtils.NextDelimitedItem(item, list, ";", position, '"');
    EXPECT_STREQ(static_cast<LPCSTR>(item), "cd");
    EXPECT_EQ(position, 5);
    globalUtils.NextDelimitedItem(item, list, ";", position, '"');
    EXPECT_TRUE(item.IsEmpty());
    EXPECT_EQ(position, 5);
    // Without separators the position does not move although text is returned, so a loop that
    // waits for the position to reach the end would not finish.
    position = 1;
    globalUtils.NextDelimitedItem(item, list, "", position, '"');
    EXPECT_STREQ(static_cast<LPCSTR>(item), "b;cd") << "no separators: the rest";
    EXPECT_EQ(position, 1);
}

TEST(KTGlobalUtilsText, DelimitedListsRoundTrip)
{
    // Property: any items, joined and split again with the same separator
    // and quote, come back unchanged, empty ones and quotes included.
    std::mt19937 random(7);
    // Holds every separator and quote character of the styles below, so that random items often
    // contain exactly what needs quoting.
    const std::string alphabet = "ab;,|\"' x";
    const struct {
        char separator, quote;
    } styles[] = {{';', '"'}, {',', '\''}, {'|', '"'}, {' ', '\''}};
    for (const auto& style : styles)
        for (int round = 0; round < 300; ++round) {
            // One to five items of zero to five characters each. The generator has a fixed seed,
            // so a failing list comes again on the next run.
            std::vector<std::string> items(1 + random() % 5);
            for (std::string& item : items)
                for (int n = static_cast<int>(random() % 6); n > 0; --n) item += alphabet[random() % alphabet.size()];
            CString list;
            for (const std::string& item : items)
                globalUtils.AddDelimitedItem(list, item.c_str(), FALSE, style.separator, style.quote);
            const char separators[2] = {style.separator, '\0'};
            std::vector<std::string> parsed;
            // The second condition ends the loop after one item too many, so a parser that makes
            // no progress fails the comparison instead of hanging. The first works even with an
            // empty last item, because its quotes still stand in the list.
            for (int position = 0; position < list.GetLength() && parsed.size() <= items.size();) {
                CString item;
                globalUtils.NextDelimitedItem(item, list, separators, position, style.quote);
                parsed.emplace_back(static_cast<LPCSTR>(item), item.GetLength());
            }
            ASSERT_EQ(parsed, items) << static_cast<LPCSTR>(list);
        }
}

// The capacity includes the terminating null, so 4 leaves room for three bytes. In the accented
// text the third byte would be the first half of a two-byte UTF-8 character, so the copy ends
// after "ab"; with 5 the whole character fits.
TEST(KTGlobalUtilsText, TruncatedCopiesKeepWholeCharacters)
{
    char buffer[8] = "xxxxxxx";
    CKTGlobalUtils::CopyStringTruncated(buffer, 0, "abc");
    EXPECT_EQ(buffer[0], 'x') << "capacity 0 touches nothing";
    CKTGlobalUtils::CopyStringTruncated(buffer, 4, "abcdef");
    EXPECT_STREQ(buffer, "abc");
    CKTGlobalUtils::CopyStringTruncated(buffer, 5, "ab\xC3\xA9z");
    EXPECT_STREQ(buffer, "ab\xC3\xA9");
    CKTGlobalUtils::CopyStringTruncated(buffer, 4, "ab\xC3\xA9z");
    EXPECT_STREQ(buffer, "ab") << "never half of a character";
    // A capacity too large for a signed int does not count as a large buffer: the result is just
    // the empty string.
    CKTGlobalUtils::CopyStringTruncated(buffer, 0x80000000u, "abc");
    EXPECT_STREQ(buffer, "");
}

// The result counts UTF-16 units without the terminating null. "a" with an accented letter is
// three bytes in UTF-8 but two units, and a capacity of 4 leaves room for three units.
TEST(KTGlobalUtilsText, WideCopiesCountUnitsAndKeepPairsWhole)
{
    WCHAR wide[4] = {1, 1, 1, 1};
    EXPECT_EQ(CKTGlobalUtils::CopyToWideBuffer("ab", nullptr, 4), 0);
    EXPECT_EQ(CKTGlobalUtils::CopyToWideBuffer("", wide, 4), 0);
    EXPECT_EQ(wide[0], 0);
    EXPECT_EQ(CKTGlobalUtils::CopyToWideBuffer("a\xC3\xA9", wide, 4), 2);
    EXPECT_EQ(wide[1], 0xE9);
    EXPECT_EQ(CKTGlobalUtils::CopyToWideBuffer("abcdef", wide, 4), 3);
    EXPECT_EQ(wide[3], 0);
    // U+1F600 is a surrogate pair: with room for two units only the 'a' fits.
    EXPECT_EQ(CKTGlobalUtils::CopyToWideBuffer("ab\xF0\x9F\x98\x80", wide, 4), 2);
    // The letter, the two units of the pair and the null need four places. With three, the pair is
    // left out as a whole and the count is 1.
    EXPECT_EQ(CKTGlobalUtils::CopyToWideBuffer("a\xF0\x9F\x98\x80", wide, 3), 1);
}

// The return value says whether a separator was added. An empty path stays empty, and the flag
// decides whether a forward slash at the end counts as a separator: with TRUE "dir/" is left
// alone, with FALSE it gets a backslash.
TEST(KTGlobalUtilsText, PathSeparatorsAndFilters)
{
    CString path;
    EXPECT_FALSE(CKTGlobalUtils::AppendPathSeparator(path, TRUE));
    path = "dir";
    EXPECT_TRUE(CKTGlobalUtils::AppendPathSeparator(path, FALSE));
    EXPECT_STREQ(static_cast<LPCSTR>(path), "dir\\");
    EXPECT_FALSE(CKTGlobalUtils::AppendPathSeparator(path, FALSE));
    path = "dir/";
    EXPECT_FALSE(CKTGlobalUtils::AppendPathSeparator(path, TRUE));
    EXPECT_TRUE(CKTGlobalUtils::AppendPathSeparator(path, FALSE));

    CString filter;
    CKTGlobalUtils::AppendAllFilesFilter(filter);
    // The filter has nulls inside: 15 characters and a null, then 3 and a null, 20 in all. Both
    // strings are built with an explicit length, because a comparison of C strings would end at
    // the first null.
    EXPECT_EQ(std::string(static_cast<LPCSTR>(filter), filter.GetLength()), std::string("All Files (*.*)\0*.*\0", 20));
}

TEST(KTGlobalUtilsText, ColourNamesFallBackToHexUnlessTheFrameNamesThem)
{
    {
        marlevo::testkit::HeadlessDesktop desktop;
        marlevo::testkit::MessageSpy spy;
        // Static so that the provider lambda further down can use it without a capture.
        static HWND frame = nullptr;
        frame = spy.Create("frame", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
        spy.SetHandler([](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            // Just one colour is answered, so the next lookup takes the path where the frame
            // exists but leaves the message unanswered.
            if (message != VIVI_GETCOLORTOOLTIP || wParam != RGB(1, 2, 3)) return false;
            *reinterpret_cast<CString*>(lParam) = "Ink";
            result = 1;
            return true;
        });
        KTSetTopLevelFrameProvider([] { return frame; });
        EXPECT_STREQ(static_cast<LPCSTR>(globalUtils.FormatColorName(RGB(1, 2, 3))), "Ink");
        EXPECT_STREQ(static_cast<LPCSTR>(globalUtils.FormatColorName(RGB(4, 5, 6))), "Hex={04,05,06}")
            << "a frame that does not answer";
        // The provider is removed before the window is destroyed, so no later lookup is sent to a
        // dead frame.
        KTSetTopLevelFrameProvider(nullptr);
        DestroyWindow(frame);
    }
    EXPECT_STREQ(static_cast<LPCSTR>(globalUtils.FormatColorName(RGB(1, 2, 3))), "Hex={01,02,03}");
    // Pure red has a name of its own even without a frame. The test leaves the wording open and
    // just rules out the hex form.
    EXPECT_STRNE(static_cast<LPCSTR>(globalUtils.FormatColorName(RGB(255, 0, 0))), "Hex={FF,00,00}");
}

// ---- numbers ----

TEST(KTGlobalUtilsNumbers, TypedNumbers)
{
    const double inf = std::numeric_limits<double>::infinity();
    // An error does not mean that the value is the default. In "1-2" the sign is skipped and the
    // digits go on to 12, while in "1.2.3" the second separator ends the number at 1.2. 16777217
    // is 2^24 + 1, the first whole number a float cannot hold, so the value must not pass through
    // single precision.
    const struct {
        const char* text;
        double value;
        VARTYPE type;
        const char* why;
    } cases[] = {
        {" 12.5f ", 12.5, VT_R4, "suffix f keeps single precision's type"},
        {"1e3", 1000, VT_R8, "exponent"},
        {"1-2", 12, VT_ERROR, "a sign inside the number: invalid, the scan goes on"},
        {"-42", -42, VT_I4, "plain integer"},
        {"7s", 7, VT_I2, "suffix s"},
        {"255b", 255, VT_UI1, "suffix b"},
        {"3.25", 3.25, VT_R8, "fraction"},
        {"1.2.3", 1.2, VT_ERROR, "a second separator"},
        {"2,5", 2.5, VT_R8, "any listed separator"},
        {"16777217", 16777217, VT_I4, "beyond single precision stays exact"},
        {"1e400", inf, VT_R8, "a huge exponent is infinity"},
        {"1e-400", 0, VT_R8, "a huge negative exponent is 0"},
        {"1e99999999999999999999", inf, VT_R8, "exponent digits without end never overflow"},
        {"2e-3", 0.002, VT_R8, "negative exponent"},
        {"12x", 12, VT_ERROR, "a stray character"},
    };
    for (const auto& c : cases) {
        // Starts with a value that no row expects, so a call that leaves the type unset is
        // noticed.
        VARTYPE type = 99;
        const double value = CKTGlobalUtils::ParseTypedNumber(c.text, &type, -1, ".,");
        EXPECT_EQ(value, c.value) << c.why;
        EXPECT_EQ(type, c.type) << c.why;
    }
    VARTYPE type = 99;
    // Blank text is the case that returns the caller's default, and VT_EMPTY marks it. The type
    // pointer may be null, as the last call shows.
    EXPECT_EQ(CKTGlobalUtils::ParseTypedNumber("   ", &type, 5.5, "."), 5.5);
    EXPECT_EQ(type, VT_EMPTY);
    EXPECT_EQ(CKTGlobalUtils::ParseTypedNumber("8", nullptr, 0, "."), 8);
}

// CY is a whole number of ten-thousandths: 12.3456 is stored as 123456, and -25000 is -2.5,
// written without trailing zeros.
TEST(KTGlobalUtilsNumbers, CurrencyTextRoundTrips)
{
    CY value{};
    ASSERT_TRUE(CKTGlobalUtils::TextToCurrency("12.3456", value));
    EXPECT_EQ(value.int64, 123456);
    ASSERT_TRUE(CKTGlobalUtils::TextToCurrency("", value));
    EXPECT_EQ(value.int64, 0) << "empty text is 0";
    value.int64 = 77;
    EXPECT_FALSE(CKTGlobalUtils::TextToCurrency("abc", value));
    EXPECT_EQ(value.int64, 77) << "failure leaves the output";
    CString text;
    value.int64 = -25000;
    ASSERT_TRUE(CKTGlobalUtils::CurrencyToText(text, value));
    EXPECT_STREQ(static_cast<LPCSTR>(text), "-2.5");
}

// A DECIMAL is a 96-bit whole number, Hi32 above Lo64, divided by 10 to the power of the scale,
// with the sign apart. "-0.10" is 10 with scale 2 and the sign set, and "7.25e-2" is 725 with
// scale 4.
TEST(KTGlobalUtilsNumbers, DecimalTextConvertsExactly)
{
    // The two rows with 29 places end half way between units of the 28th place: 1.5 goes to the
    // even 2, and 2.5 also goes to 2. Rounding half up would give 3 in the second.
    const struct {
        const char* text;
        ULONGLONG low;
        ULONG high;
        BYTE scale, sign;
        const char* back;
        const char* why;
    } cases[] = {
        {"", 0, 0, 0, 0, "0", "empty text is 0"},
        {"12.3456", 123456, 0, 4, 0, "12.3456", "exact where a double is not"},
        {"-0.10", 10, 0, 2, DECIMAL_NEG, "-0.1", "trailing zeros kept in the scale, not in the text"},
        {"-0", 0, 0, 0, 0, "0", "no negative zero"},
        {"79228162514264337593543950335", 0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFu, 0, 0, "79228162514264337593543950335",
         "the largest value: 96 bits"},
        {"0.00000000000000000000000000015", 2, 0, 28, 0, "0.0000000000000000000000000002",
         "beyond 28 places: half to even"},
        {"0.00000000000000000000000000025", 2, 0, 28, 0, "0.0000000000000000000000000002", "half to even, down"},
        {"1.5e3", 1500, 0, 0, 0, "1500", "an exponent moves the point"},
        {"  7.25e-2 ", 725, 0, 4, 0, "0.0725", "spaces around, negative exponent"},
    };
    for (const auto& c : cases) {
        DECIMAL value{};
        ASSERT_TRUE(CKTGlobalUtils::TextToDecimal(c.text, value)) << c.why;
        EXPECT_EQ(value.Lo64, c.low) << c.why;
        EXPECT_EQ(value.Hi32, c.high) << c.why;
        EXPECT_EQ(value.scale, c.scale) << c.why;
        EXPECT_EQ(value.sign, c.sign) << c.why;
        CString text;
        ASSERT_TRUE(CKTGlobalUtils::DecimalToText(text, value)) << c.why;
        EXPECT_STREQ(static_cast<LPCSTR>(text), c.back) << c.why;
    }
    // The fourth text is one more than the largest 96-bit value, and 1e30 is beyond it too; "1e"
    // has an exponent without digits. The 77 set before each call shows whether a failed
    // conversion wrote to the output.
    for (const char* bad : {"abc", "1.2.3", "1e", "79228162514264337593543950336", "1e30"}) {
        DECIMAL value{};
        value.Lo64 = 77;
        EXPECT_FALSE(CKTGlobalUtils::TextToDecimal(bad, value)) << bad;
        EXPECT_EQ(value.Lo64, 77u) << bad << ": failure leaves the output";
    }
}

TEST(KTGlobalUtilsNumbers, DecimalsConvertToAndFromOtherVariantTypes)
{
    DECIMAL decimal{};
    ASSERT_TRUE(CKTGlobalUtils::TextToDecimal("-2.5", decimal));
    VARIANT source, result;
    VariantSetDecimal(&source, decimal);
    // VariantChangeType clears its destination before writing, so the variant must hold a valid
    // type first. After that it can be reused for each conversion.
    VariantInit(&result);
    ASSERT_EQ(VariantChangeType(&result, &source, 0, VT_R8), S_OK);
    EXPECT_EQ(result.dblVal, -2.5);
    ASSERT_EQ(VariantChangeType(&result, &source, 0, VT_I4), S_OK);
    EXPECT_EQ(result.lVal, -2) << "half to even, as every integer conversion";
    VARIANT currency;
    VariantInit(&currency);
    currency.vt = VT_CY;
    currency.cyVal.int64 = -12345;  // -1.2345
    ASSERT_EQ(VariantChangeType(&result, &currency, 0, VT_DECIMAL), S_OK);
    const DECIMAL fromCurrency = VariantDecimal(result);
    // The number is held as a magnitude, so Lo64 is positive and the minus sign is in the sign
    // field. The scale of 4 comes straight from the currency's ten-thousandths.
    EXPECT_EQ(fromCurrency.Lo64, 12345u);
    EXPECT_EQ(fromCurrency.scale, 4);
    EXPECT_EQ(fromCurrency.sign, DECIMAL_NEG);
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &result), S_OK);
    EXPECT_EQ(copy.vt, VT_DECIMAL);
    EXPECT_EQ(VariantDecimal(copy).Lo64, 12345u) << "a copy keeps the whole decimal";
}

// A delta smaller than 120 is raised to a full notch in its own direction, and 0 counts as
// forward. With TRUE the result is in notches: the integer form cuts 300 / 120 to 2, the floating
// forms keep 2.5.
TEST(KTGlobalUtilsNumbers, WheelDeltasAreAtLeastOneNotch)
{
    EXPECT_EQ(CKTGlobalUtils::NormalizeWheelDelta(0, FALSE), 120);
    EXPECT_EQ(CKTGlobalUtils::NormalizeWheelDelta(-30, TRUE), -1);
    EXPECT_EQ(CKTGlobalUtils::NormalizeWheelDelta(240, TRUE), 2);
    EXPECT_EQ(CKTGlobalUtils::NormalizeWheelDelta(300, TRUE), 2);
    EXPECT_EQ(CKTGlobalUtils::NormalizeWheelDelta(-500, FALSE), -500);
    EXPECT_FLOAT_EQ(CKTGlobalUtils::NormalizeWheelDeltaFloat(300, TRUE), 2.5f);
    EXPECT_DOUBLE_EQ(CKTGlobalUtils::NormalizeWheelDeltaDouble(-10, TRUE), -1.0);
}

TEST(KTGlobalUtilsNumbers, DragDistanceIsAtLeastTwoPixels)
{
    // The limit is the system's drag width but at least 2. Moving by exactly that much is not yet
    // a drag; one pixel more is.
    const int dx = std::max(GetSystemMetrics(SM_CXDRAG), 2);
    EXPECT_FALSE(CKTGlobalUtils::IsDragDistanceExceeded(POINT{10 + dx, 10}, POINT{10, 10}));
    EXPECT_TRUE(CKTGlobalUtils::IsDragDistanceExceeded(POINT{10 + dx + 1, 10}, POINT{10, 10}));
}

// ---- dates ----

TEST(KTGlobalUtilsDates, MonthLengthsAndLeapYears)
{
    // Century years are leap years only if divisible by 400, so 1900 has 28 days in February and
    // 2000 has 29. A month outside 1 to 12 gives 0.
    EXPECT_EQ(CKTGlobalUtils::GetDaysInMonth(2, 1900), 28);
    EXPECT_EQ(CKTGlobalUtils::GetDaysInMonth(2, 2000), 29);
    EXPECT_EQ(CKTGlobalUtils::GetDaysInMonth(13, 2000), 0);
    EXPECT_EQ(CKTGlobalUtils::GetDaysInMonth(0, 2000), 0);
    EXPECT_EQ(CKTGlobalUtils::GetDaysInMonth(4, 2023), 30);
    EXPECT_TRUE(CKTGlobalUtils::IsLeapYear(2024));
    EXPECT_FALSE(CKTGlobalUtils::IsLeapYear(2100));
    EXPECT_TRUE(CKTGlobalUtils::IsLeapYear(-4));
}

TEST(KTGlobalUtilsDates, WeekStartWorksBeforeTheEpochToo)
{
    // 1 January 1899 was a Sunday; the stored value is negative with a
    // positive time.
    const COleDateTime monday(1899, 1, 2, 18, 0, 0);
    // 2 January 1899 at 18:00 is stored as -362.75: day -362 plus three quarters of a day.
    // Rounding that down would give -363, the day before, so the day and the time must be taken
    // apart. The hour is kept in the result.
    const COleDateTime start = CKTGlobalUtils::GetWeekStart(monday, 0);
    EXPECT_EQ(start.GetYear(), 1899);
    EXPECT_EQ(start.GetMonth(), 1);
    EXPECT_EQ(start.GetDay(), 1);
    EXPECT_EQ(start.GetHour(), 18);
    EXPECT_EQ(CKTGlobalUtils::GetWeekStart(monday, 1).GetDay(), 2);
}

// Week numbering as its definition says, with nothing of the code under
// test: week 1 of a year starts on the first day of the week that holds
// 1 January (rule 0), that starts on or after it (rule 1), or that holds
// at least four of its days (rule 2); a day belongs to the latest year
// whose week 1 has started.
int ReferenceWeek(std::chrono::sys_days day, int firstDay, int rule)
{
    using namespace std::chrono;
    const auto weekStart = [firstDay](sys_days d) {
        const int dayOfWeek = static_cast<int>(std::chrono::weekday(d).c_encoding());  // 0 = Sunday
        // Adding 7 keeps the remainder from going negative. With Monday as first day, a Sunday
        // gives (0 - 1 + 7) % 7 = 6 days back.
        return d - days((dayOfWeek - firstDay + 7) % 7);
    };
    const auto firstWeek = [&](int year) {
        const sys_days january1 = sys_days(std::chrono::year(year) / January / 1);
        const sys_days start = weekStart(january1);
        if (rule == 0) return start;
        if (rule == 1) return start == january1 ? start : start + days(7);
        // If the week began at most 3 days before 1 January, at least four of its days are in the
        // new year. 1 January 2005 was a Saturday, 5 days after Monday, so week 1 began on 3
        // January.
        return (january1 - start).count() <= 3 ? start : start + days(7);
    };
    const sys_days start = weekStart(day);
    const int year = static_cast<int>(year_month_day(day).year());
    // The later year is tried first, so late December can already belong to week 1 of the next
    // year: 29 December 2008 does under rule 2 from Monday. Week 1 of the previous year has begun
    // by 7 January of that year, so the loop always finds a year.
    for (int y = year + 1; y >= year - 1; --y)
        if (firstWeek(y) <= start) return static_cast<int>((start - firstWeek(y)).count() / 7) + 1;
    return -1;
}

// One case per first day of the week, each over every day of three centuries
// and every rule.
class KTGlobalUtilsWeeks : public ::testing::TestWithParam<int> {};

TEST_P(KTGlobalUtilsWeeks, WeekOfYearMatchesTheDefinitionForEveryDayAndRule)
{
    using namespace std::chrono;
    const int firstDay = GetParam();
    const sys_days epoch = sys_days(year(1899) / December / 30);
    int mismatches = 0;
    for (sys_days day = sys_days(year(1899) / January / 1); day <= sys_days(year(2101) / December / 31);
         day += days(1)) {
        // The time of 18:00 is there on purpose. Before the epoch the stored form differs from the
        // plain count of days: the count -362 + 0.75 is stored as -362.75. DateFromDouble makes
        // that change, and the week must not depend on the time.
        const COleDateTime date(COleDateTime::DateFromDouble(static_cast<double>((day - epoch).count()) + 0.75));
        for (int rule = 0; rule <= 2; ++rule)
            if (CKTGlobalUtils::GetWeekOfYear(date, firstDay, rule) != ReferenceWeek(day, firstDay, rule) &&
                ++mismatches < 5)
                ADD_FAILURE() << (day - epoch).count() << " first " << firstDay << " rule " << rule << ": "
                              << CKTGlobalUtils::GetWeekOfYear(date, firstDay, rule) << " vs "
                              << ReferenceWeek(day, firstDay, rule);
    }
    // The loop describes at most the first four differences and counts the rest, so a general
    // error does not flood the output but still fails here.
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(FirstDays, KTGlobalUtilsWeeks, ::testing::Range(0, 7));

// The first and the last year of the dates: their edge weeks reach into the
// years 99 and 10000 and are still numbered by the definition; a date that
// is no date has no week.
TEST(KTGlobalUtilsDates, WeekOfYearHoldsInTheFirstAndLastYears)
{
    using namespace std::chrono;
    const sys_days epoch = sys_days(year(1899) / December / 30);
    int mismatches = 0;
    for (const int y : {100, 9999}) {
        for (sys_days day = sys_days(year(y) / January / 1); day <= sys_days(year(y) / December / 31); day += days(1)) {
            const COleDateTime date(COleDateTime::DateFromDouble(static_cast<double>((day - epoch).count()) + 0.75));
            // Makes sure that the edge years are valid dates; otherwise the comparison would run
            // on dates that have no week.
            ASSERT_EQ(date.GetStatus(), COleDateTime::valid);
            for (int firstDay = 0; firstDay < 7; ++firstDay)
                for (int rule = 0; rule <= 2; ++rule)
                    if (CKTGlobalUtils::GetWeekOfYear(date, firstDay, rule) != ReferenceWeek(day, firstDay, rule) &&
                        ++mismatches < 5)
                        ADD_FAILURE() << y << " day " << (day - epoch).count() << " first " << firstDay << " rule "
                                      << rule << ": " << CKTGlobalUtils::GetWeekOfYear(date, firstDay, rule)
                                      << " vs " << ReferenceWeek(day, firstDay, rule);
        }
    }
    EXPECT_EQ(mismatches, 0);
    for (const auto& value : marlevo::testkit::edge::kDateValues) {
        const COleDateTime date(value.value);
        // The table also holds valid dates, which are passed over here. For the others the result
        // must be 0, which is not a week number.
        if (date.GetStatus() != COleDateTime::valid) EXPECT_EQ(CKTGlobalUtils::GetWeekOfYear(date, 1, 2), 0) << value.name;
    }
}

TEST(KTGlobalUtilsDates, FourDayRuleFromMondayIsTheIsoWeek)
{
    using namespace std::chrono;
    const sys_days epoch = sys_days(year(1899) / December / 30);
    // The dates lie at turns of the year, where the week's year and the calendar year can differ:
    // 2 January 2005 is a Sunday and still in week 53 of 2004, and the Monday after it starts week
    // 1.
    const struct {
        int y, m, d, week;
    } cases[] = {{2004, 12, 31, 53}, {2005, 1, 2, 53}, {2005, 1, 3, 1}, {2008, 12, 29, 1},
                 {2010, 1, 3, 53},   {2020, 12, 31, 53}, {2021, 1, 4, 1}, {1900, 1, 1, 1}};
    for (const auto& c : cases) {
        const sys_days day = sys_days(year(c.y) / month(c.m) / c.d);
        const COleDateTime date(COleDateTime::DateFromDouble(static_cast<double>((day - epoch).count())));
        EXPECT_EQ(CKTGlobalUtils::GetWeekOfYear(date, 1, CKTGlobalUtils::kFirstFourDayWeek), c.week)
            << c.y << "-" << c.m << "-" << c.d;
    }
}

// A COleDateTime made without arguments is valid and stands for day 0, so the null status has to
// be set explicitly for this constant.
TEST(KTGlobalUtilsDates, TheEmptyDateIsNull)
{
    EXPECT_EQ(globalUtils.dateNull.GetStatus(), COleDateTime::null);
}

}  // namespace

namespace {

// Text runs as drawn: (text, on the yellow highlight?) in order.
std::vector<std::pair<std::string, bool>> TextRuns(const marlevo::testkit::RecordingCanvas& canvas)
{
    // A run counts as highlighted if the mode is opaque and the colour is yellow. Both are needed,
    // because the background colour can stay set while the mode is transparent and then paints
    // nothing.
    std::vector<std::pair<std::string, bool>> runs;
    for (const auto& call : canvas.calls())
        if ((call.name == "ExtTextOut" || call.name == "TextOut") && !call.text.empty())
            runs.emplace_back(call.text, call.bkMode == OPAQUE && call.bkColor == RGB(255, 255, 0));
    return runs;
}

TEST(KTGlobalUtilsHighlight, HighlightAcrossALineBreakContinuesOnTheNextLine)
{
    marlevo::testkit::RecordingCanvas canvas(400, 200);
    CDC dc;
    dc.Attach(canvas.dc());
    // The font is selected before the text is measured, since the width that forces the line
    // breaks depends on it.
    dc.SelectObject(&globalData.fontRegular);
    dc.SetBkMode(TRANSPARENT);
    // Narrow enough that "alpha beta gamma" wraps after each word.
    const int wordWidth = dc.GetTextExtent(CString("gamma ")).cx;
    // One word and its space fit with 2 pixels to spare. The highlight starts at index 3 and is 8
    // characters long, so it covers "ha " on the first line and "beta " on the second.
    const CRect rect(0, 0, wordWidth + 2, 100);
    const int height =
        globalUtils.DrawTextWithHighlight(&dc, "alpha beta gamma", rect, DT_WORDBREAK, 3, 8, RGB(255, 255, 0), -1);
    // The canvas supplied the device context, so it is detached before the CDC is destroyed, whose
    // destructor would delete it.
    dc.Detach();
    std::string all, highlighted;
    // The runs are joined before comparing, so the test does not depend on where the text is
    // split, while a character drawn twice or left out would still show.
    for (const auto& [run, opaque] : TextRuns(canvas)) {
        all += run;
        if (opaque) highlighted += run;
    }
    EXPECT_EQ(all, "alpha beta gamma") << "every character exactly once";
    EXPECT_EQ(highlighted, "ha beta ") << "the highlight spans both lines";
    EXPECT_GT(height, 0);
}

// Two ways to ask for no highlight: a start of -1 with a valid colour, and a valid range with the
// colour -1. In neither case may a run be drawn on yellow.
TEST(KTGlobalUtilsHighlight, NoHighlightIsPlainDrawText)
{
    marlevo::testkit::RecordingCanvas canvas(200, 40);
    CDC dc;
    dc.Attach(canvas.dc());
    dc.SetBkMode(TRANSPARENT);
    globalUtils.DrawTextWithHighlight(&dc, "text", CRect(0, 0, 200, 40), DT_SINGLELINE, -1, 3, RGB(255, 255, 0), -1);
    globalUtils.DrawTextWithHighlight(&dc, "text", CRect(0, 0, 200, 40), DT_SINGLELINE, 1, 2, -1, -1);
    dc.Detach();
    for (const auto& [run, opaque] : TextRuns(canvas)) EXPECT_FALSE(opaque) << run;
}

}  // namespace

// Automation values: BSTR layout, VARIANT conversions among numbers, dates,
// booleans and text, and the archive form of COleVariant.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/com/Decimal.h"
#include "platform/testkit/EdgeValues.h"
#include "tests/platform/ArchiveBytes.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Clears its value when the scope ends, so a string result is freed even when a failed ASSERT
// returns early from the test.
struct Owned {
    VARIANT v;
    Owned() { VariantInit(&v); }
    ~Owned() { VariantClear(&v); }
};

// The string belongs to the returned VARIANT, so the caller has to pass it to VariantClear.
VARIANT Text(const char16_t* text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

// Takes the length from the BSTR prefix and not from the terminator, so an embedded null would be
// kept. The value must already be a VT_BSTR, as no type is checked here.
std::u16string AsText(const VARIANT& v) { return std::u16string(v.bstrVal, SysStringLen(v.bstrVal)); }

TEST(Bstr, LengthPrefixAndTerminator)
{
    BSTR text = SysAllocString(u"abc");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(SysStringByteLen(text), 6u);
    EXPECT_EQ(text[3], u'\0');
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(reinterpret_cast<const char*>(text) - 4), 6u) << "byte count before the text";
    // The old string is released and the variable is pointed at the new one, so any copy of the
    // earlier pointer is dead after this call.
    EXPECT_TRUE(SysReAllocString(&text, u"longer text"));
    EXPECT_EQ(SysStringLen(text), 11u);
    SysFreeString(text);
    // An odd byte count is kept as it is, while the character count rounds down: 3 bytes are 3 / 2
    // = 1 character.
    BSTR bytes = SysAllocStringByteLen("xyz", 3);
    EXPECT_EQ(SysStringByteLen(bytes), 3u);
    EXPECT_EQ(SysStringLen(bytes), 1u);
    SysFreeString(bytes);
    // A null source gives a null BSTR, and a null BSTR counts as length zero, so null and empty
    // text measure the same.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
}

// The sources come from Make, which stores plain numbers and no strings, so the rows need no
// clearing.
struct ToTextCase {
    const char* why;
    VARIANT source;
    USHORT flags;
    const char16_t* text;
};

// Builds a value of the wanted type from one double, so tables can hold a single number column.
// The casts cut fractions off, and the number must fit the type. A type without a case gets its
// tag alone, which is enough for VT_EMPTY.
VARIANT Make(VARTYPE vt, double value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    switch (vt) {
    case VT_I4: v.lVal = static_cast<LONG>(value); break;
    case VT_I2: v.iVal = static_cast<SHORT>(value); break;
    case VT_UI1: v.bVal = static_cast<BYTE>(value); break;
    case VT_R8: v.dblVal = value; break;
    case VT_R4: v.fltVal = static_cast<float>(value); break;
    case VT_DATE: v.date = value; break;
    // VARIANT_TRUE is -1, with all bits set, which is why true turns into "-1" as text.
    case VT_BOOL: v.boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
    // Currency counts ten-thousandths, so 12.25 is stored as 122500. Going through a double limits
    // this to modest amounts; Currency below takes the units directly.
    case VT_CY: v.cyVal.int64 = static_cast<LONGLONG>(value * 10000); break;
    default: break;
    }
    return v;
}

TEST(VariantChangeType, ValuesToText)
{
    // A date is a count of days with the time as a fraction: 0.5434375 * 86400 = 46953 seconds,
    // which is 13:02:33. Text leaves out the time when the fraction is zero, and the date when the
    // day is zero, as with 0.75.
    const ToTextCase cases[] = {
        {"integer", Make(VT_I4, -42), 0, u"-42"},
        {"double, shortest digits", Make(VT_R8, 1.5), 0, u"1.5"},
        {"float keeps float digits", Make(VT_R4, 0.1), 0, u"0.1"},
        {"boolean as a number by default", Make(VT_BOOL, 1), 0, u"-1"},
        {"boolean as a word on request", Make(VT_BOOL, 1), VARIANT_ALPHABOOL, u"True"},
        {"false as a word", Make(VT_BOOL, 0), VARIANT_ALPHABOOL, u"False"},
        {"date and time", Make(VT_DATE, 45356.5434375), 0, u"3/5/2024 1:02:33 PM"},
        {"date alone", Make(VT_DATE, 45356.0), 0, u"3/5/2024"},
        {"time alone", Make(VT_DATE, 0.75), 0, u"6:00:00 PM"},
        {"currency", Make(VT_CY, 12.25), 0, u"12.25"},
        {"empty is empty text", Make(VT_EMPTY, 0), 0, u""},
    };
    for (const ToTextCase& c : cases) {
        SCOPED_TRACE(c.why);
        Owned out;
        ASSERT_EQ(VariantChangeType(&out.v, &c.source, c.flags, VT_BSTR), S_OK);
        EXPECT_EQ(out.v.vt, VT_BSTR);
        EXPECT_EQ(AsText(out.v), c.text);
    }
}

// The value column is compared only when the result is S_OK; in failing rows it is a filler.
struct FromTextCase {
    const char* why;
    const char16_t* text;
    VARTYPE type;
    HRESULT result;
    double value;
};

// Reads the member that matches the type tag. An unlisted type gives NAN, which is near no number,
// so the EXPECT_NEAR that uses it fails.
double Value(const VARIANT& v)
{
    switch (v.vt) {
    case VT_I4: return v.lVal;
    case VT_I2: return v.iVal;
    case VT_UI1: return v.bVal;
    case VT_R8: return v.dblVal;
    case VT_DATE: return v.date;
    case VT_BOOL: return v.boolVal;
    default: return NAN;
    }
}

TEST(VariantChangeType, TextToValues)
{
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text as a boolean may be a
    // word or a number, and any true result is stored as -1, which is why "7" expects -1.
    const FromTextCase cases[] = {
        {"integer", u" 123 ", VT_I4, S_OK, 123},
        {"fraction rounds half to even", u"2.5", VT_I4, S_OK, 2},
        {"and 3.5 to 4", u"3.5", VT_I4, S_OK, 4},
        {"too big for a byte", u"256", VT_UI1, DISP_E_OVERFLOW, 0},
        {"negative into a byte", u"-1", VT_UI1, DISP_E_OVERFLOW, 0},
        {"not a number", u"12abc", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"empty text is no number", u"", VT_R8, DISP_E_TYPEMISMATCH, 0},
        {"double", u"-0.25", VT_R8, S_OK, -0.25},
        {"word true", u"true", VT_BOOL, S_OK, -1},
        {"word False", u"False", VT_BOOL, S_OK, 0},
        {"number as boolean", u"7", VT_BOOL, S_OK, -1},
        {"ISO date", u"2024-03-05 13:02:33", VT_DATE, S_OK, 45356.5434375},
        {"US date", u"3/5/2024", VT_DATE, S_OK, 45356.0},
        {"not a date", u"yesterday", VT_DATE, DISP_E_TYPEMISMATCH, 0},
    };
    for (const FromTextCase& c : cases) {
        SCOPED_TRACE(c.why);
        VARIANT source = Text(c.text);
        Owned out;
        // The target starts with a recognisable value, so a failed conversion that cleared or half
        // wrote it would show up below.
        out.v.vt = VT_I2;
        out.v.iVal = 99;
        EXPECT_EQ(VariantChangeType(&out.v, &source, 0, c.type), c.result);
        if (c.result == S_OK) {
            EXPECT_EQ(out.v.vt, c.type);
            EXPECT_NEAR(Value(out.v), c.value, 1e-9);
        } else {
            EXPECT_EQ(out.v.vt, VT_I2) << "a failed conversion leaves the target alone";
            EXPECT_EQ(out.v.iVal, 99);
        }
        VariantClear(&source);
    }
}

TEST(VariantChangeType, NumbersAmongThemselvesAndInPlace)
{
    // 40000 is above the SHORT limit of 32767 but fits a LONG. The failed first call must leave
    // the double in place, because the next call converts the same variable.
    VARIANT v = Make(VT_R8, 40000.0);
    EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_I2), DISP_E_OVERFLOW);
    EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK) << "converting a value into itself";
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 40000);
    EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_DATE), S_OK);
    EXPECT_EQ(v.date, 40000.0);
    // The number is far beyond the last day a date can hold, so it is refused as an overflow and
    // not as a wrong type.
    VARIANT big = Make(VT_R8, 1e300);
    Owned out;
    EXPECT_EQ(VariantChangeType(&out.v, &big, 0, VT_DATE), DISP_E_OVERFLOW);
    VARIANT null;
    VariantInit(&null);
    null.vt = VT_NULL;
    EXPECT_EQ(VariantChangeType(&out.v, &null, 0, VT_I4), DISP_E_TYPEMISMATCH);
}

// Takes the units as an integer, because a double cannot hold every 64-bit amount: Make would lose
// the last digits near LLONG_MAX.
VARIANT Currency(LONGLONG units)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_CY;
    v.cyVal.int64 = units;
    return v;
}

// Currency text is made from the 64-bit ten-thousandths digit by digit and
// read back the same way: every amount, the largest and smallest included,
// comes back to the same units.
TEST(VariantChangeType, CurrencyTextIsExactAtEveryAmount)
{
    // The rows aim at places where shortcuts break. LLONG_MIN has no positive counterpart in 64
    // bits, so negating it first would overflow, and 2^53 + 1 is the first whole number that a
    // double cannot hold. Trailing zeros are dropped, so 120000 units read "12".
    const struct {
        LONGLONG units;
        const char16_t* text;
    } shown[] = {
        {LLONG_MAX, u"922337203685477.5807"},
        {LLONG_MIN, u"-922337203685477.5808"},
        {LLONG_MIN + 1, u"-922337203685477.5807"},
        {-1, u"-0.0001"},
        {0, u"0"},
        {(1LL << 53) + 1, u"900719925474.0993"},
        {999999999999999999LL, u"99999999999999.9999"},
        {-25000, u"-2.5"},
        {120000, u"12"},
    };
    for (const auto& row : shown) {
        SCOPED_TRACE(row.units);
        VARIANT source = Currency(row.units);
        Owned out;
        ASSERT_EQ(VariantChangeType(&out.v, &source, 0, VT_BSTR), S_OK);
        EXPECT_EQ(AsText(out.v), row.text);
    }
    for (const auto& edge : marlevo::testkit::edge::kCurrencyUnits) {
        SCOPED_TRACE(edge.name);
        VARIANT source = Currency(edge.value);
        // Text and amount get separate targets, so the amount compared at the end can have come
        // only through the text.
        Owned text, back;
        ASSERT_EQ(VariantChangeType(&text.v, &source, 0, VT_BSTR), S_OK);
        ASSERT_EQ(VariantChangeType(&back.v, &text.v, 0, VT_CY), S_OK);
        EXPECT_EQ(back.v.cyVal.int64, edge.value) << "typed back as shown";
    }
}

TEST(VariantChangeType, CurrencyFromTextAndIntegersIsExactOrRefused)
{
    // A unit is 0.0001, so 0.00005 is half a unit and goes to 0, 0.00015 is 1.5 units and goes to
    // 2, and 0.00025 is 2.5 units and goes to 2. Digits past the tie count too: 0.000050001 is
    // just over half and gives 1. The overflow test comes after rounding, as the rows around
    // LLONG_MAX show.
    const struct {
        const char* why;
        const char16_t* text;
        HRESULT result;
        LONGLONG units;
    } rows[] = {
        {"the largest", u"922337203685477.5807", S_OK, LLONG_MAX},
        {"one past the largest", u"922337203685477.5808", DISP_E_OVERFLOW, 0},
        {"the smallest", u"-922337203685477.5808", S_OK, LLONG_MIN},
        {"one below the smallest", u"-922337203685477.5809", DISP_E_OVERFLOW, 0},
        {"far too many digits", u"99999999999999999999999", DISP_E_OVERFLOW, 0},
        {"a fifth digit below half rounds down", u"922337203685477.58074", S_OK, LLONG_MAX},
        {"a tie rounding up past the largest", u"922337203685477.58075", DISP_E_OVERFLOW, 0},
        {"a tie rounds to even: down", u"0.00005", S_OK, 0},
        {"a tie rounds to even: up", u"0.00015", S_OK, 2},
        {"just above the tie", u"0.000050001", S_OK, 1},
        {"negative tie", u"-0.00025", S_OK, -2},
        {"signs and no whole part", u"+.5", S_OK, 5000},
        {"spaces around", u"  12.3456 ", S_OK, 123456},
        {"an exponent goes the double's way", u"1.5e3", S_OK, 15000000},
        {"not a number", u"12.3.4", DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        VARIANT source = Text(row.text);
        Owned out;
        EXPECT_EQ(VariantChangeType(&out.v, &source, 0, VT_CY), row.result);
        // The units are compared only after success, since a refused conversion leaves the target
        // empty.
        if (row.result == S_OK) EXPECT_EQ(out.v.cyVal.int64, row.units);
        VariantClear(&source);
    }

    // 64-bit integers to currency and back, without a double between.
    VARIANT most;
    VariantInit(&most);
    most.vt = VT_I8;
    // The largest whole amount that fits: 922337203685477 * 10000 stays below LLONG_MAX, while one
    // more whole unit would pass it by 4193.
    most.llVal = LLONG_MAX / 10000;
    Owned currency;
    ASSERT_EQ(VariantChangeType(&currency.v, &most, 0, VT_CY), S_OK);
    EXPECT_EQ(currency.v.cyVal.int64, LLONG_MAX / 10000 * 10000);
    most.llVal += 1;
    EXPECT_EQ(VariantChangeType(&currency.v, &most, 0, VT_CY), DISP_E_OVERFLOW);
    // Currency to integer rounds to nearest with ties to even: 2.5 gives 2, 3.5 gives 4, and
    // 1.5001 is past the tie and gives 2. At the limits the fraction .58 rounds away from zero, to
    // 922337203685478.
    const struct {
        LONGLONG units;
        LONGLONG whole;
    } wholes[] = {{25000, 2}, {35000, 4}, {-25000, -2}, {-35000, -4}, {15001, 2},
                  {LLONG_MAX, 922337203685478LL}, {LLONG_MIN, -922337203685478LL}, {(1LL << 53) + 1, 900719925474LL}};
    for (const auto& row : wholes) {
        SCOPED_TRACE(row.units);
        VARIANT source = Currency(row.units);
        Owned out;
        ASSERT_EQ(VariantChangeType(&out.v, &source, 0, VT_I8), S_OK);
        EXPECT_EQ(out.v.llVal, row.whole);
    }
    // The amount is about 9.2e14, which fits 64 bits but not 32, so the narrower type has to
    // refuse it.
    VARIANT large = Currency(LLONG_MAX);
    Owned narrow;
    EXPECT_EQ(VariantChangeType(&narrow.v, &large, 0, VT_I4), DISP_E_OVERFLOW);
}

// Numbers as dates: the first day holds its times too (stored below the
// day's own value), the day before it and the day after the last do not.
TEST(VariantChangeType, DatesFromNumbersAtTheLimits)
{
    // Below zero the whole part names the day and the fraction still counts forward in time, so
    // -657434.375 is 09:00 on day -657434, not a moment before it. That is why values down to, but
    // not including, -657435 are accepted.
    const struct {
        double value;
        HRESULT result;
    } rows[] = {
        {-657434.0, S_OK},         // 100-01-01
        {-657434.375, S_OK},       // 100-01-01 09:00
        {-657434.99998, S_OK},     // 100-01-01 23:59:58
        {-657435.0, DISP_E_OVERFLOW},
        {2958465.99998, S_OK},     // 9999-12-31 23:59:58
        {2958466.0, DISP_E_OVERFLOW},
        {std::nan(""), DISP_E_OVERFLOW},
        {INFINITY, DISP_E_OVERFLOW},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        VARIANT source = Make(VT_R8, row.value);
        Owned out;
        EXPECT_EQ(VariantChangeType(&out.v, &source, 0, VT_DATE), row.result);
    }
}

TEST(SystemTimes, RoundTripThroughVariantTime)
{
    // The third field is the day of the week, before the day of the month: 2 is Tuesday, then the
    // 5th.
    SYSTEMTIME st{2024, 3, 2, 5, 13, 2, 33, 0};
    DATE date = 0;
    ASSERT_TRUE(SystemTimeToVariantTime(&st, &date));
    EXPECT_NEAR(date, 45356.5434375, 1e-9);
    SYSTEMTIME back{};
    ASSERT_TRUE(VariantTimeToSystemTime(date, &back));
    EXPECT_EQ(back.wYear, 2024);
    // A DATE carries no weekday, so this one has been worked out from the day number.
    EXPECT_EQ(back.wDayOfWeek, 2);
    EXPECT_EQ(back.wSecond, 33);
    // Month 13 must be refused and not carried over into January of the next year.
    SYSTEMTIME bad{2024, 13, 0, 1, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToVariantTime(&bad, &date));
}

using Bytes = std::vector<BYTE>;

// Runs the insertion operator on a storing archive and returns the raw bytes, so the tests can
// compare the exact stored form.
Bytes Store(const COleVariant& value)
{
    return archive_bytes::Store([&](CArchive& archive) { archive << value; });
}

// The reverse of Store. Archive exceptions pass through to the caller, which the tests of bad
// values count on.
COleVariant Load(const Bytes& bytes)
{
    COleVariant value;
    archive_bytes::Load(bytes, [&](CArchive& archive) { archive >> value; });
    return value;
}

// The bytes are checked in both directions: the value must store to them, and they must load back
// to an equal value.
struct ArchiveCase {
    const char* why;
    COleVariant value;
    Bytes bytes;
};

TEST(COleVariantArchive, TypeWordThenValue)
{
    // Numbers are stored low byte first after a two-byte type. So -2 is FE FF FF FF, true is FF
    // FF, and 1.5 ends in F8 3F. January 1st 1900 is day 2, stored as the double 2.0. A string has
    // its byte count first: two UTF-16 characters make 4, without a terminator.
    const ArchiveCase cases[] = {
        {"empty", COleVariant(), {0x00, 0x00}},
        {"long", COleVariant(static_cast<LONG>(-2)), {0x03, 0x00, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"short", COleVariant(static_cast<short>(7)), {0x02, 0x00, 0x07, 0x00}},
        {"boolean", COleVariant(static_cast<short>(1), VT_BOOL), {0x0B, 0x00, 0xFF, 0xFF}},
        {"byte", COleVariant(static_cast<BYTE>(9)), {0x11, 0x00, 0x09}},
        {"double", COleVariant(1.5), {0x05, 0x00, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {"date", COleVariant(COleDateTime(1900, 1, 1, 0, 0, 0)), {0x07, 0x00, 0, 0, 0, 0, 0, 0, 0, 0x40}},
        {"string as UTF-16 bytes", COleVariant("h\xC3\xA9"), {0x08, 0x00, 0x04, 0, 0, 0, 'h', 0, 0xE9, 0}},
        {"64-bit", COleVariant(static_cast<LONGLONG>(1) << 40), {0x14, 0x00, 0, 0, 0, 0, 0, 1, 0, 0}},
    };
    for (const ArchiveCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Store(c.value), c.bytes);
        const COleVariant back = Load(c.bytes);
        EXPECT_TRUE(back == c.value);
    }
}

TEST(COleVariantArchive, BadStoredValues)
{
    try {
        // The string claims 0x7FFFFFFF bytes but one follows. The load has to end as a premature
        // end of file, whatever length was announced.
        Load({0x08, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 'x'});
        FAIL() << "no exception";
    } catch (CArchiveException* error) {
        EXPECT_EQ(error->m_cause, CArchiveException::endOfFile);
        // MFC exceptions are caught by pointer, and the handler that ends one has to delete it.
        error->Delete();
    }
    try {
        Load({0x24, 0x00});
        FAIL() << "no exception";
    } catch (CArchiveException* error) {
        EXPECT_EQ(error->m_cause, CArchiveException::genericException) << "an unknown type";
        error->Delete();
    }
}

TEST(COleVariant, ChangeTypeThrowsOnFailure)
{
    COleVariant value("12");
    value.ChangeType(VT_I4);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 12);
    COleVariant text("twelve");
    try {
        text.ChangeType(VT_I4);
        FAIL() << "no exception";
    } catch (COleException* error) {
        EXPECT_EQ(error->m_sc, DISP_E_TYPEMISMATCH);
        error->Delete();
    }
    // The conversion threw before the value was replaced, so the variant still holds its text.
    EXPECT_EQ(text.vt, VT_BSTR);
}

}  // namespace

namespace {

TEST(VariantChangeType, DecimalsToAndFromOtherTypes)
{
    // A null text marks a row that must fail; the loop then checks that the target is still empty
    // and skips the text comparison.
    const struct {
        VARTYPE type;
        double value;
        HRESULT expected;
        const char* text;  // the decimal's text
        const char* why;
    } toDecimal[] = {
        {VT_I4, -42, S_OK, "-42", "integers are exact"},
        {VT_R8, 0.1, S_OK, "0.1", "doubles through their 15 significant digits"},
        {VT_R8, 1e30, DISP_E_OVERFLOW, nullptr, "beyond 96 bits"},
        {VT_R8, std::nan(""), DISP_E_OVERFLOW, nullptr, "not a number"},
        {VT_CY, 12.25, S_OK, "12.25", "currency is exact"},
        {VT_BOOL, 1, S_OK, "-1", "true is -1"},
    };
    for (const auto& c : toDecimal) {
        // Both are made anew for every row, so the target starts as VT_EMPTY and a value left from
        // an earlier row cannot pass for a result.
        Owned source, result;
        source.v = Make(c.type, c.value);
        EXPECT_EQ(VariantChangeType(&result.v, &source.v, 0, VT_DECIMAL), c.expected) << c.why;
        if (c.text == nullptr) {
            EXPECT_EQ(result.v.vt, VT_EMPTY) << c.why << ": the target is left alone";
            continue;
        }
        ASSERT_EQ(result.v.vt, VT_DECIMAL) << c.why;
        EXPECT_EQ(DecimalToText(VariantDecimal(result.v)), c.text) << c.why;
    }

    // The 25 digits need 81 bits, so they fit the 96 of a decimal but neither a 64-bit integer nor
    // a double exactly. Text must keep them all, VT_I8 must overflow, and VT_R8 gives the nearest
    // double.
    DECIMAL big{};
    ASSERT_EQ(DecimalFromText("123456789012345678901234.5", &big), S_OK);
    Owned held, text, integer, floating;
    VariantSetDecimal(&held.v, big);
    ASSERT_EQ(VariantChangeType(&text.v, &held.v, 0, VT_BSTR), S_OK);
    EXPECT_EQ(std::u16string(text.v.bstrVal), u"123456789012345678901234.5") << "text keeps every digit";
    EXPECT_EQ(VariantChangeType(&integer.v, &held.v, 0, VT_I8), DISP_E_OVERFLOW);
    ASSERT_EQ(VariantChangeType(&floating.v, &held.v, 0, VT_R8), S_OK);
    EXPECT_DOUBLE_EQ(floating.v.dblVal, 123456789012345678901234.5);
    // Source and target are the same variable here, so clearing the target before reading the
    // source would lose the number.
    ASSERT_EQ(VariantChangeType(&held.v, &held.v, 0, VT_DECIMAL), S_OK) << "to its own type: unchanged";
    EXPECT_EQ(DecimalToText(VariantDecimal(held.v)), "123456789012345678901234.5");
}

}  // namespace

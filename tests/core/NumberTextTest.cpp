/*
 * Pins how numbertext turns typed text into a bounded whole number and how it words a refusal. A
 * table drives ParseInRange over 64-bit bounds, and further tests cover the narrowing to int, the
 * edge values of both widths, hex fields and the messages. A result carries a refusal and a value,
 * and the value counts only when the refusal is None. The tests share nothing but constants, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "platform/testkit/EdgeValues.h"

namespace {

using numbertext::ERefusal;

// Both bounds belong to the range: "0" within 0 to 0 is taken. In rows that expect a refusal,
// `value` is a filler that is not compared.
struct TypedNumberCase {
    const char* text;
    int64_t lowest;
    int64_t highest;
    ERefusal refusal;
    int64_t value;  // when taken
    const char* why;
};

// The quotes make blanks visible, so the cases "" and "   " can be told apart in a failure report.
void PrintTo(const TypedNumberCase& c, std::ostream* os) { *os << '"' << c.text << "\" (" << c.why << ')'; }

class TypedNumberCases : public ::testing::TestWithParam<TypedNumberCase> {};

TEST_P(TypedNumberCases, TakesOnlyAWholeNumberWithinTheBounds)
{
    const TypedNumberCase& c = GetParam();
    const numbertext::CParsed parsed = numbertext::ParseInRange(c.text, c.lowest, c.highest);
    EXPECT_EQ(parsed.refusal, c.refusal);
    // What a refused result holds as its value is deliberately left open here, so callers must
    // look at the refusal first.
    if (c.refusal == ERefusal::None)
        EXPECT_EQ(parsed.value, c.value);
}

// Held as 64 bits like the table's bounds, so that 2147483648, one past it, is still a readable
// number that the bound refuses.
constexpr int64_t kIntHighest = std::numeric_limits<int>::max();
constexpr int64_t kInt64Highest = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Lowest = std::numeric_limits<int64_t>::min();

// The rows also fix which refusal wins. Text after the digits comes before size, so
// "99999999999999999999x" is TrailingText, and "0x10" is a 0 followed by text. A number that does
// not fit 64 bits is TooLarge even where the bounds are 1 to 10, while 99999999999 does fit and is
// therefore AboveRange.
INSTANTIATE_TEST_SUITE_P(
    Values, TypedNumberCases,
    ::testing::Values(
        TypedNumberCase{"12", 1, kIntHighest, ERefusal::None, 12, "a plain number"},
        TypedNumberCase{"  12 ", 1, kIntHighest, ERefusal::None, 12, "blanks around are a typing slip"},
        TypedNumberCase{"+7", 0, 10, ERefusal::None, 7, "an explicit plus"},
        TypedNumberCase{"-5", -10, 10, ERefusal::None, -5, "a negative within the bounds"},
        TypedNumberCase{"0", 0, 0, ERefusal::None, 0, "a single-value range"},
        TypedNumberCase{"", 1, 10, ERefusal::Empty, 0, "nothing typed"},
        TypedNumberCase{"   ", 1, 10, ERefusal::Empty, 0, "only blanks"},
        TypedNumberCase{"abc", 1, 10, ERefusal::NotANumber, 0, "letters"},
        TypedNumberCase{"-", -10, 10, ERefusal::NotANumber, 0, "a sign alone"},
        TypedNumberCase{"+-3", -10, 10, ERefusal::NotANumber, 0, "two signs"},
        TypedNumberCase{"12abc", 1, kIntHighest, ERefusal::TrailingText, 0, "a pasted number with text after it"},
        TypedNumberCase{"1.5", 0, 10, ERefusal::TrailingText, 0, "a fraction is not a whole number"},
        TypedNumberCase{"1 2", 0, 100, ERefusal::TrailingText, 0, "a blank inside"},
        TypedNumberCase{"0x10", 0, 100, ERefusal::TrailingText, 0, "no hex prefix in a decimal field"},
        TypedNumberCase{"0", 1, 10, ERefusal::BelowRange, 0, "below the lowest"},
        TypedNumberCase{"11", 1, 10, ERefusal::AboveRange, 0, "above the highest"},
        TypedNumberCase{"99999999999", 1, kIntHighest, ERefusal::AboveRange, 0, "beyond a 32-bit field"},
        TypedNumberCase{"2147483648", 1, kIntHighest, ERefusal::AboveRange, 0, "one past the 32-bit field"},
        TypedNumberCase{"9223372036854775807", kInt64Lowest, kInt64Highest, ERefusal::None, kInt64Highest, "the highest 64-bit"},
        TypedNumberCase{"-9223372036854775808", kInt64Lowest, kInt64Highest, ERefusal::None, kInt64Lowest, "the lowest 64-bit"},
        TypedNumberCase{"9223372036854775808", kInt64Lowest, kInt64Highest, ERefusal::TooLarge, 0, "one past 64 bits"},
        TypedNumberCase{"99999999999999999999999", 1, 10, ERefusal::TooLarge, 0, "far past 64 bits"},
        TypedNumberCase{"99999999999999999999x", 1, 10, ERefusal::TrailingText, 0, "text after wins over size"}));

TEST(NumberText, NarrowsToAnIntOnlyWhatFits)
{
    const numbertext::CParsedInt taken = numbertext::ParseInt("2147483647", 1, std::numeric_limits<int>::max());
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken.value, std::numeric_limits<int>::max());
    // The bound has to be checked on the wide number: cut to 32 bits first, 2147483648 would turn
    // into -2147483648 and be refused for the wrong reason.
    EXPECT_EQ(numbertext::ParseInt("2147483648", 1, std::numeric_limits<int>::max()).refusal, ERefusal::AboveRange);
    EXPECT_EQ(numbertext::ParseInt("-2147483649", std::numeric_limits<int>::min(), 0).refusal, ERefusal::BelowRange);
}

// Every edge of the 32- and 64-bit ranges, typed as its digits: an int
// field takes exactly the values an int holds, a 64-bit field all of them.
TEST(NumberText, EveryEdgeValueIsTakenOnlyWhereItsFieldHoldsIt)
{
    namespace edge = marlevo::testkit::edge;
    // Both edge tables are merged into one list of long long, so that each value goes through the
    // int field and the 64-bit field alike.
    std::vector<edge::Edge<long long>> values(std::begin(edge::kNarrowing), std::end(edge::kNarrowing));
    for (const auto& value : edge::kInts) values.push_back({value.name, value.value});
    for (const auto& value : values) {
        // Adds the edge's name to failures inside this pass, since the checks below do not show
        // which value they were given.
        SCOPED_TRACE(value.name);
        const std::string text = std::to_string(value.value);
        // Decided on the wide value, before anything is narrowed, so the expectation does not
        // depend on the conversion being tested.
        const bool fits = value.value >= std::numeric_limits<int>::min() && value.value <= std::numeric_limits<int>::max();
        const numbertext::CParsedInt asInt =
            numbertext::ParseInt(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EXPECT_EQ(asInt.Taken(), fits);
        // A value that does not fit can only lie beyond one end, and its sign tells which: a
        // negative one is below the lowest int, the others are above the highest.
        if (fits) EXPECT_EQ(asInt.value, value.value);
        else EXPECT_EQ(asInt.refusal, value.value < 0 ? ERefusal::BelowRange : ERefusal::AboveRange);
        // With the full 64-bit range as bounds no long long can be refused, so any refusal here
        // would come from reading the digits.
        const numbertext::CParsed as64 = numbertext::ParseInRange(text, kInt64Lowest, kInt64Highest);
        ASSERT_TRUE(as64.Taken());
        EXPECT_EQ(as64.value, value.value);
    }
}

// Fields are read in base 16 without a prefix, and letters may have either case. "900" proves the
// base: as a decimal number it would lie within 256 to 2303, but 0x900 is 2304, one above 0x8FF.
// In "88g" the g is no hex digit and counts as text after the number.
TEST(NumberText, ReadsHexFieldsByTheSameRules)
{
    EXPECT_EQ(numbertext::ParseHexInt("888", 0x100, 0x8FF).value, 0x888);
    EXPECT_EQ(numbertext::ParseHexInt("1aF", 0x100, 0x8FF).value, 0x1AF);
    EXPECT_EQ(numbertext::ParseHexInt("900", 0x100, 0x8FF).refusal, ERefusal::AboveRange);
    EXPECT_EQ(numbertext::ParseHexInt("88g", 0x100, 0x8FF).refusal, ERefusal::TrailingText);
    EXPECT_EQ(numbertext::ParseHexInt("", 0x100, 0x8FF).refusal, ERefusal::Empty);
}

// The reasons have no subject, so that a field name can be put in front. BelowRange names only the
// lower bound and AboveRange only the upper, while TooLarge ignores the bounds it is given. None
// yields an empty text.
TEST(NumberText, ReasonsFollowAFieldName)
{
    EXPECT_EQ(numbertext::Reason(ERefusal::Empty, 1, 10), "is empty");
    EXPECT_EQ(numbertext::Reason(ERefusal::NotANumber, 1, 10), "is not a number");
    EXPECT_EQ(numbertext::Reason(ERefusal::TrailingText, 1, 10), "has text after the number");
    EXPECT_EQ(numbertext::Reason(ERefusal::BelowRange, 30, 8190), "is too small (below 30)");
    EXPECT_EQ(numbertext::Reason(ERefusal::AboveRange, 30, 8190), "is too large (above 8190)");
    EXPECT_EQ(numbertext::Reason(ERefusal::TooLarge, 1, 10), "is too large");
    EXPECT_EQ(numbertext::Reason(ERefusal::None, 1, 10), "");
    // Puts the name before the reason and always adds both bounds, here 0 and 65535, even though
    // this reason by itself mentions neither.
    EXPECT_EQ(numbertext::FieldRefusal("Output TS_ID", ERefusal::TrailingText, 0, 65535),
              "Output TS_ID has text after the number: please enter a whole number from 0 to 65535!");
}

}  // namespace

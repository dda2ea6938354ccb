/*
 * Checks CString by running small operations and comparing the resulting text, index, count or
 * length. Two tables feed parameterized tests: one row type covers operations that yield text, the
 * other those that yield an int, and both name the failing row through its description. Separate
 * tests cover what a single call can't show: the position that Tokenize carries from call to call,
 * the GetBuffer and ReleaseBuffer pairing, formatting, and access at the edges. Lengths and
 * indexes are byte counts throughout, so UTF-8 text counts more units than letters.
 */
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// One row: an operation applied to an input, the text it must leave or return.
struct TextCase {
    const char* why;
    const char* input;
    // The argument is a mutable reference so that a row can edit the string in place, and the
    // result is a CString so that edits and extracted pieces go through the same comparison. Rows
    // whose method returns a count discard it and return s instead.
    std::function<CString(CString&)> operation;
    const char* expected;
};

// GoogleTest finds this overload by argument type and prints the description in place of the raw
// bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.why; }

class CStringTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(CStringTextCases, ProducesExpectedText)
{
    const TextCase& c = GetParam();
    // Each row gets its own string, so in-place edits can't reach another row.
    CString s(c.input);
    // The comparison stops at the first NUL, so this table can't check text with embedded NULs.
    EXPECT_STREQ(c.operation(s), c.expected) << c.why;
}

// "Grüße" is 7 bytes in UTF-8: G r 0xC3 0xBC 0xC3 0x9F e
const char* const kUtf8 = "Gr\xC3\xBC\xC3\x9F" "e";

// Out-of-range arguments are clamped, not refused. In Mid(-3, 2) only the start moves, to 0, and
// the count stays 2, giving "ab"; cutting the range -3 to -1 instead would give nothing. Literals
// are split after a hex escape when the next letter is itself a hex digit, because "\x9FE" would
// be read as one escape.
const TextCase kTextCases[] = {
    {"Mid from inside", "abcdef", [](CString& s) { return s.Mid(2); }, "cdef"},
    {"Mid with count", "abcdef", [](CString& s) { return s.Mid(1, 3); }, "bcd"},
    {"Mid negative first clamps to 0", "abcdef", [](CString& s) { return s.Mid(-3, 2); }, "ab"},
    {"Mid first beyond end is empty", "abcdef", [](CString& s) { return s.Mid(10); }, ""},
    {"Mid count beyond end clamps", "abcdef", [](CString& s) { return s.Mid(4, 100); }, "ef"},
    {"Mid negative count is empty", "abcdef", [](CString& s) { return s.Mid(1, -1); }, ""},
    {"Left beyond length is whole", "abc", [](CString& s) { return s.Left(9); }, "abc"},
    {"Left negative is empty", "abc", [](CString& s) { return s.Left(-1); }, ""},
    {"Right", "abcdef", [](CString& s) { return s.Right(2); }, "ef"},
    {"Right beyond length is whole", "abc", [](CString& s) { return s.Right(7); }, "abc"},
    {"Trim whitespace both ends", " \t a b \r\n", [](CString& s) { return s.Trim(); }, "a b"},
    {"TrimLeft only left", "  ab  ", [](CString& s) { return s.TrimLeft(); }, "ab  "},
    {"TrimRight only right", "  ab  ", [](CString& s) { return s.TrimRight(); }, "  ab"},
    {"Trim char", "xxabxx", [](CString& s) { return s.Trim('x'); }, "ab"},
    {"TrimRight set", "ab\r\n\r\n", [](CString& s) { return s.TrimRight("\r\n"); }, "ab"},
    {"TrimLeft set", "0012", [](CString& s) { return s.TrimLeft("0"); }, "12"},
    {"Trim all-whitespace to empty", "   ", [](CString& s) { return s.Trim(); }, ""},
    {"Trim keeps UTF-8 bytes", "\xC2\xA0x ", [](CString& s) { return s.Trim(); }, "\xC2\xA0x"},
    // Letters beyond ASCII change case as well; one without a two-byte other case (sharp s) stays.
    {"MakeUpper beyond ASCII", kUtf8, [](CString& s) { return s.MakeUpper(); }, "GR\xC3\x9C\xC3\x9F" "E"},
    {"MakeUpper a month name", "M\xC3\xA4rz", [](CString& s) { return s.MakeUpper(); }, "M\xC3\x84RZ"},
    {"MakeLower beyond ASCII", "\xC3\x84" "BC", [](CString& s) { return s.MakeLower(); }, "\xC3\xA4" "bc"},
    {"Replace text", "a.b.c", [](CString& s) { s.Replace(".", "::"); return s; }, "a::b::c"},
    {"Replace with empty removes", "a--b--", [](CString& s) { s.Replace("--", ""); return s; }, "ab"},
    {"Replace does not rescan inserted text", "aa", [](CString& s) { s.Replace("a", "aa"); return s; }, "aaaa"},
    {"Replace empty old does nothing", "abc", [](CString& s) { s.Replace("", "x"); return s; }, "abc"},
    {"Replace char", "a\\b\\c", [](CString& s) { s.Replace('\\', '/'); return s; }, "a/b/c"},
    {"Remove char", "a b c", [](CString& s) { s.Remove(' '); return s; }, "abc"},
    {"Insert char in middle", "ac", [](CString& s) { s.Insert(1, 'b'); return s; }, "abc"},
    {"Insert beyond end appends", "ab", [](CString& s) { s.Insert(99, "cd"); return s; }, "abcd"},
    {"Insert negative prepends", "cd", [](CString& s) { s.Insert(-5, "ab"); return s; }, "abcd"},
    {"Delete range", "abcdef", [](CString& s) { s.Delete(1, 2); return s; }, "adef"},
    {"Delete count beyond end clamps", "abcdef", [](CString& s) { s.Delete(4, 10); return s; }, "abcd"},
    {"Delete index beyond end does nothing", "abc", [](CString& s) { s.Delete(5); return s; }, "abc"},
    {"SpanIncluding", "123abc", [](CString& s) { return s.SpanIncluding("0123456789"); }, "123"},
    {"SpanExcluding", "key=value", [](CString& s) { return s.SpanExcluding("=;"); }, "key"},
    {"SpanExcluding without hit is whole", "key", [](CString& s) { return s.SpanExcluding("="); }, "key"},
    {"Concatenation", "ab", [](CString& s) { return s + "cd" + CString("ef") + 'g'; }, "abcdefg"},
    {"Self-append", "ab", [](CString& s) { s += s; return s; }, "abab"},
    {"Self-assign through pointer", "abcdef", [](CString& s) { s = s.GetString() + 2; return s; }, "cdef"},
};

// Runs the test body once for each row, so a new case needs only a new table line. The prefix can
// be the same for both tables because the suite names differ.
INSTANTIATE_TEST_SUITE_P(Operations, CStringTextCases, ::testing::ValuesIn(kTextCases));

struct FindCase {
    const char* why;
    const char* input;
    // The string is const here, so rows that test the return value of an editing method first make
    // their own copy t.
    std::function<int(const CString&)> operation;
    int expected;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.why; }

class CStringFindCases : public ::testing::TestWithParam<FindCase> {};

TEST_P(CStringFindCases, ReturnsExpectedIndex)
{
    const FindCase& c = GetParam();
    // The temporary string lives until the comparison is done, and the operation returns a plain
    // int, so nothing refers to it afterwards.
    EXPECT_EQ(c.operation(CString(c.input)), c.expected) << c.why;
}

// Indexes count from the start of the string even when the search starts later: Find('c', 3) in
// "abcabc" gives 5, not 2. A start equal to the length is still valid for empty text, while a
// start beyond it gives -1. Compare is held to exactly -1, 0 or 1, not just to a sign. Bytes
// compare as unsigned: 0xC3 is 195 and ranks above 'z' at 122, where a signed char would rank
// below it.
const FindCase kFindCases[] = {
    {"Find char", "abcabc", [](const CString& s) { return s.Find('c'); }, 2},
    {"Find char from start", "abcabc", [](const CString& s) { return s.Find('c', 3); }, 5},
    {"Find char start beyond length", "abc", [](const CString& s) { return s.Find('a', 10); }, -1},
    {"Find char negative start", "abc", [](const CString& s) { return s.Find('a', -1); }, -1},
    {"Find text", "hello world", [](const CString& s) { return s.Find("world"); }, 6},
    {"Find text from start", "abab", [](const CString& s) { return s.Find("ab", 1); }, 2},
    {"Find text start beyond length", "abc", [](const CString& s) { return s.Find("a", 4); }, -1},
    {"Find empty text at length", "abc", [](const CString& s) { return s.Find("", 3); }, 3},
    {"Find missing", "abc", [](const CString& s) { return s.Find("x"); }, -1},
    {"Find after UTF-8 counts bytes", kUtf8, [](const CString& s) { return s.Find('e'); }, 6},
    {"ReverseFind", "a\\b\\c", [](const CString& s) { return s.ReverseFind('\\'); }, 3},
    {"ReverseFind missing", "abc", [](const CString& s) { return s.ReverseFind('x'); }, -1},
    {"FindOneOf", "key=val;x", [](const CString& s) { return s.FindOneOf(";="); }, 3},
    {"FindOneOf empty set", "abc", [](const CString& s) { return s.FindOneOf(""); }, -1},
    {"Compare equal", "abc", [](const CString& s) { return s.Compare("abc"); }, 0},
    {"Compare less", "abc", [](const CString& s) { return s.Compare("abd"); }, -1},
    {"Compare prefix is less", "ab", [](const CString& s) { return s.Compare("abc"); }, -1},
    {"Compare high bytes above ASCII", "\xC3\xA9", [](const CString& s) { return s.Compare("z"); }, 1},
    {"CompareNoCase equal", "HeLLo", [](const CString& s) { return s.CompareNoCase("hello"); }, 0},
    {"CompareNoCase greater", "b", [](const CString& s) { return s.CompareNoCase("A"); }, 1},
    {"Replace returns count", "a.b.c", [](const CString& s) { CString t(s); return t.Replace(".", ","); }, 2},
    {"Remove returns count", "aXbXX", [](const CString& s) { CString t(s); return t.Remove('X'); }, 3},
    {"Insert returns new length", "ab", [](const CString& s) { CString t(s); return t.Insert(0, "xy"); }, 4},
    {"Delete returns new length", "abcd", [](const CString& s) { CString t(s); return t.Delete(0, 3); }, 1},
};

INSTANTIATE_TEST_SUITE_P(Operations, CStringFindCases, ::testing::ValuesIn(kFindCases));

// Collects tokens by calling Tokenize with the same pos until it becomes -1, which is the sole end
// signal used here.
std::vector<std::string> TokenizeAll(const char* text, const char* delimiters)
{
    std::vector<std::string> tokens;
    const CString s(text);
    int pos = 0;
    // The limit turns a Tokenize that never reports the end into a failed comparison instead of a
    // hang. It also caps the result at 100 tokens.
    for (int guard = 0; guard < 100; ++guard) {
        CString token = s.Tokenize(delimiters, pos);
        // The test must come before the store: the call that sets -1 returns an empty string that
        // is not a token, while the call that returns the last real token still leaves pos at 0 or
        // above.
        if (pos == -1) break;
        tokens.emplace_back(token.GetString());
    }
    return tokens;
}

TEST(CStringTokenize, SkipsRunsOfDelimiters)
{
    EXPECT_EQ(TokenizeAll(";;a;b;;c;", ";"), (std::vector<std::string>{"a", "b", "c"}));
    // The delimiters are a set of characters, not a separator string: the comma and space after
    // "a" are skipped as one run, and the lone comma after "b" also splits.
    EXPECT_EQ(TokenizeAll("a, b,c", ", "), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CStringTokenize, EmptyAndDelimiterOnlyGiveNothing)
{
    EXPECT_TRUE(TokenizeAll("", ";").empty());
    EXPECT_TRUE(TokenizeAll(";;;", ";").empty());
}

TEST(CStringTokenize, EmptyDelimiterSetGivesTheRestOnceAndEnds)
{
    // With no delimiter the whole text is one token, and the next call must end the walk;
    // otherwise the guard would let 100 entries through.
    EXPECT_EQ(TokenizeAll("abc", ""), (std::vector<std::string>{"abc"}));
}

TEST(CStringTokenize, OutOfRangeStartEnds)
{
    const CString s("a;b");
    // A start past the length of 3 and a negative start both end the walk at once, with pos forced
    // to -1.
    int pos = 7;
    EXPECT_TRUE(s.Tokenize(";", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
    pos = -4;
    EXPECT_TRUE(s.Tokenize(";", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
}

TEST(CStringTokenize, StartIndexesFollowTheToken)
{
    const CString s("ab;cd");
    int pos = 0;
    EXPECT_STREQ(s.Tokenize(";", pos), "ab");
    // The token covers 0 and 1, the delimiter is at 2, and pos moves past it to 3.
    EXPECT_EQ(pos, 3);
    EXPECT_STREQ(s.Tokenize(";", pos), "cd");
    // "cd" ends at the length, 5, and pos still steps one further to 6. After the last token pos
    // is therefore not a valid index, only a value to pass back to Tokenize.
    EXPECT_EQ(pos, 6);
    EXPECT_STREQ(s.Tokenize(";", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(CStringFormat, PrintfRulesAndMicrosoftSizePrefixes)
{
    CString s;
    s.Format("%s=%d", "n", -5);
    EXPECT_STREQ(s, "n=-5");
    s.Format("%I64u", UINT64_MAX);
    EXPECT_STREQ(s, "18446744073709551615");
    s.Format("%I64d|%I64X", INT64_MIN, uint64_t{0xABCDEF0123});
    EXPECT_STREQ(s, "-9223372036854775808|ABCDEF0123");
    s.Format("%I32d %Iu", int32_t{-7}, size_t{42});
    EXPECT_STREQ(s, "-7 42");
    // The zero flag pads 3.1 to five places, and the star takes the width 4 from the arguments
    // before the value 7.
    s.Format("%-5s|%05.1f|%%|%*d", "ab", 3.14159, 4, 7);
    EXPECT_STREQ(s, "ab   |003.1|%|   7");
    s.Format("%lld %llu", -1LL, 2ULL);
    EXPECT_STREQ(s, "-1 2");
    s.Format("%hs|%hc|%hd", "narrow", 'c', static_cast<short>(-2));
    EXPECT_STREQ(s, "narrow|c|-2");
}

// In printf, %n writes through a pointer argument. None is passed here, so the conversion must
// come out as text and must not consume an argument.
TEST(CStringFormat, WritingConversionAndTrailingPercentArePrintedAsText)
{
    CString s;
    s.Format("%d%n|50%", 7);
    EXPECT_STREQ(s, "7%n|50%");
}

// Size prefixes count only after a percent sign, so "I64" in plain text must not be altered.
TEST(CStringFormat, LiteralCapitalIOutsideSpecsIsKept)
{
    CString s;
    s.Format("I64 %d I", 1);
    EXPECT_STREQ(s, "I64 1 I");
}

TEST(CStringFormat, LongResultAndOwnTextAsArgument)
{
    const std::string big(5000, 'x');
    CString s;
    s.Format("[%s]", big.c_str());
    EXPECT_EQ(s.GetLength(), 5002);
    // The argument points into the buffer of s itself, so the result has to be complete before the
    // old text is overwritten or freed. The 5002 characters plus "!" make 5003.
    s.Format("%s%s", s.GetString(), "!");
    EXPECT_EQ(s.GetLength(), 5003);
    EXPECT_EQ(s.Right(2), "]!");
}

TEST(CStringFormat, AppendFormatAppends)
{
    CString s("pid ");
    s.AppendFormat("%u/%s", 8191u, "x");
    EXPECT_STREQ(s, "pid 8191/x");
}

TEST(CStringBuffer, ReleaseBufferTakesTextUpToNul)
{
    CString s("ab");
    char* p = s.GetBuffer(16);
    // GetBuffer(16) leaves room for 16 characters and the NUL, hence the size 17.
    std::snprintf(p, 17, "%s", "hello");
    // Without an argument the length is measured up to the NUL, so the text must be terminated
    // before this call.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_STREQ(s, "hello");
}

TEST(CStringBuffer, ReleaseBufferWithLengthAndSetLength)
{
    CString s;
    char* p = s.GetBufferSetLength(4);
    p[0] = 'a';
    p[1] = '\0';
    p[2] = 'c';
    p[3] = 'd';
    // An explicit length keeps the NUL at index 1 as part of the text; measuring would have
    // stopped at 1.
    s.ReleaseBuffer(4);
    EXPECT_EQ(s.GetLength(), 4);
    s.ReleaseBuffer(2);
    EXPECT_EQ(s.GetLength(), 2);
    s.ReleaseBuffer(100);  // never beyond what the buffer holds
    EXPECT_EQ(s.GetLength(), 2);
}

TEST(CStringBasics, ConstructionAndAccess)
{
    // The cast selects the text constructor, since a bare nullptr names no particular overload.
    EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
    EXPECT_STREQ(CString("abcdef", 3), "abc");
    EXPECT_STREQ(CString('-', 3), "---");
    EXPECT_TRUE(CString('-', 0).IsEmpty());
    CString s("abc");
    EXPECT_EQ(s[1], 'b');
    // Reading past the end yields NUL, and the write at index 9 below leaves the text unchanged.
    EXPECT_EQ(s.GetAt(9), '\0');
    s.SetAt(0, 'X');
    s.SetAt(9, 'Y');
    EXPECT_STREQ(s, "Xbc");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(CString(kUtf8).GetLength(), 7);
}

TEST(CStringBasics, ComparisonOperators)
{
    const CString a("abc");
    EXPECT_TRUE(a == "abc");
    // With the literal on the left, the operator can't be a member of CString; the same goes for
    // "abb" < a.
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a != CString("abd"));
    EXPECT_TRUE(a < "abd");
    EXPECT_TRUE("abb" < a);
    EXPECT_TRUE(a >= "abc");
    EXPECT_TRUE(a <= CString("abc"));
    EXPECT_TRUE(CString("b") > a);
}

}  // namespace

namespace {

// %f reads a double, and %c and %d read ints, so the float, char and short must be widened on
// their way to the formatter.
TEST(CStringFormat, FloatsAndCharsArePromotedAsPrintfExpects)
{
    CString s;
    const float f = 1.5f;
    const char c = 'x';
    const short h = -3;
    s.Format("%.2f %c %d %s", f, c, h, "lit");
    EXPECT_STREQ(s, "1.50 x -3 lit");
}

}  // namespace

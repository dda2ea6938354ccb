/*
 * Checks the text encoding helpers: looking up a code page by name, finding the encoding a
 * document declares, telling UTF-8 from other bytes, repairing ill-formed UTF-8 and converting
 * between encodings. The first four are driven by tables whose rows carry an input, the expected
 * result and a reason that is printed on failure. Conversions go through ConvertWith, which calls
 * Convert once to learn the length and once more to fill the buffer.
 */
#include "core/TextEncoding.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

struct CodePageCase {
    const char* why;
    const char* name;
    // An unknown name gives -1, which keeps it apart from 0, the ANSI code page.
    int codePage;
};

// GoogleTest finds PrintTo through the argument's type and uses it in failure output, so a failing
// row shows its reason instead of raw bytes.
void PrintTo(const CodePageCase& c, std::ostream* out) {
    *out << c.why;
}

// Case matters for one family: names starting with "UTF-32" in capitals give 65005, while "utf-32"
// is looked up in the table and gives 12000. The row "cp1256 " has its space in the name being
// looked up.
const CodePageCase kCodePageCases[] = {
    {"canonical UTF-8", "UTF-8", 65001},
    {"alias without dash", "utf8", 65001},
    {"mixed case", "Utf-8", 65001},
    {"upper-case UTF-32 prefix", "UTF-32", 65005},
    {"UTF-32BE also has the prefix", "UTF-32BE", 65005},
    {"lower-case utf-32 goes through the table", "utf-32", 12000},
    {"empty name is the ANSI code page", "", 0},
    {"unknown name", "foo", -1},
    {"name stored with a trailing space", "cp1256 ", 1256},
    {"Latin-1", "ISO-8859-1", 28591},
    {"Latin-1 short alias", "latin1", 28591},
    {"Cyrillic Windows", "Windows-1251", 1251},
    {"KOI8-R", "koi8-r", 20866},
    {"Shift JIS", "Shift_JIS", 932},
    {"UTF-16 big-endian", "UTF-16BE", 1201},
    {"Mac Central European", "x-mac-ce", 10029},
    {"name of 100 characters", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", -1},
};

class CodePageTable : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageTable, NamesACodePage) {
    EXPECT_EQ(CodePageFromName(GetParam().name), GetParam().codePage) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(TextEncoding, CodePageTable, ::testing::ValuesIn(kCodePageCases), CaseNamer());

TEST(TextEncoding, NullNameIsTheAnsiCodePage) {
    // A null name is accepted and treated like an empty one.
    EXPECT_EQ(CodePageFromName(nullptr), 0);
}

struct DeclarationCase {
    const char* why;
    const char* text;
    // Empty when no encoding is found.
    const char* encoding;
};

void PrintTo(const DeclarationCase& c, std::ostream* out) {
    *out << c.why;
}

// An XML declaration counts only at the very start of the text. In HTML the first meta element
// with http-equiv Content-Type settles the matter: without a charset in it the answer is empty,
// even if a later one has a charset. Names match in either case, and the value comes back exactly
// as written, spaces included.
const DeclarationCase kDeclarationCases[] = {
    {"XML declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "ISO-8859-1"},
    {"declaration after a space counts for nothing", " <?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", ""},
    {"declaration inside an element", "<a><?xml encoding=\"x\"?></a>", ""},
    {"declaration without encoding", "<?xml version=\"1.0\"?><a/>", ""},
    {"target and attribute in capitals", "<?XML ENCODING='utf-8'?><a/>", "utf-8"},
    {"value returned as written", "<?xml encoding=\" a b \"?>", " a b "},
    {"HTML meta in the head",
     "<html><head><META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=windows-1251\"></head></html>",
     "windows-1251"},
    {"HTML after a comment, charset without space",
     "<!-- c --><html><meta http-equiv='Content-Type' content='text/html;charset=koi8-r'>", "koi8-r"},
    {"meta without content stops the search",
     "<html><meta http-equiv=\"Content-Type\"><meta http-equiv=\"Content-Type\" content=\"charset=x\">", ""},
    {"content without charset stops the search", "<html><meta http-equiv=\"Content-Type\" content=\"text/html\">", ""},
    {"other meta elements are passed over",
     "<html><meta name=\"a\"><meta http-equiv=\"Content-Type\" content=\"charset=latin1\">", "latin1"},
    {"the end of the head stops the search",
     "<html><head></head><meta http-equiv=\"Content-Type\" content=\"charset=latin1\">", ""},
    {"a first element other than html", "<body><meta http-equiv=\"Content-Type\" content=\"charset=x\">", ""},
    {"a syntax error stops the search", "<html><1><meta http-equiv=\"Content-Type\" content=\"charset=x\">", ""},
    {"empty text", "", ""},
};

class DeclarationTable : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(DeclarationTable, FindsTheDeclaredEncoding) {
    EXPECT_EQ(GetDeclaredEncoding(GetParam().text), GetParam().encoding) << GetParam().why;
}

INSTANTIATE_TEST_SUITE_P(TextEncoding, DeclarationTable, ::testing::ValuesIn(kDeclarationCases), CaseNamer());

TEST(TextEncoding, DeclarationScanStopsAtANul) {
    // The explicit length of 25 keeps the bytes after the NUL in the string. The scan stops at the
    // NUL, before the closing quote, so the result is empty and not "UT".
    const std::string text("<?xml encoding=\"UT\0F-8\"?>", 25);
    EXPECT_EQ(GetDeclaredEncoding(text.data(), text.size()), "");
}

struct DetectionCase {
    const char* why;
    // A std::string with its own length, since one row holds a NUL in the middle.
    std::string bytes;
    bool utf8;
};

void PrintTo(const DetectionCase& c, std::ostream* out) {
    *out << c.why;
}

// The check is looser than strict UTF-8, where 0x85 could not begin a sequence. The last row is
// accepted because the NUL ends the scan before the stray 0xE9 is reached. Plain ASCII and empty
// input count as UTF-8.
const DetectionCase kDetectionCases[] = {
    {"two-byte sequence", "\xC3\xA9", true},
    {"0x85 counts as a lead byte", "\x85\xA9", true},
    {"a lead byte followed by ASCII", "\xE9\x41", false},
    {"0xBF counts like 0xF8", "\xBF\x80", false},
    {"ASCII only", "abc", true},
    {"empty", "", true},
    {"four-byte sequence", "\xF0\x9F\x98\x80", true},
    {"sequence cut by the end", "\xE2\x82", false},
    {"detection stops at a NUL", std::string("a\0\xE9", 3), true},
};

class DetectionTable : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(DetectionTable, DecidesUtf8) {
    const DetectionCase& c = GetParam();
    EXPECT_EQ(IsUtf8Text(c.bytes.data(), c.bytes.size()), c.utf8) << c.why;
}

INSTANTIATE_TEST_SUITE_P(TextEncoding, DetectionTable, ::testing::ValuesIn(kDetectionCases), CaseNamer());

struct RepairCase {
    const char* why;
    std::string input;
    std::string repaired;
};

void PrintTo(const RepairCase& c, std::ostream* out) {
    *out << c.why;
}

// EF BF BD is U+FFFD, the replacement character. Each ill-formed sequence here gives a single one,
// even when it is two or three bytes long. The last row splits its literals because a hex escape
// would otherwise take in the following "a".
const RepairCase kRepairCases[] = {
    {"valid text is left alone", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
    {"a Latin-1 byte", "ab\xE9", "ab\xEF\xBF\xBD"},
    {"overlong encoding", "\xC0\x80z", "\xEF\xBF\xBDz"},
    {"encoded surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD"},
    {"truncated sequence before ASCII", "\xE2\x82" "a", "\xEF\xBF\xBD" "a"},
};

class RepairTable : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairTable, ReplacesIllFormedSequences) {
    const RepairCase& c = GetParam();
    // RepairUtf8 edits its argument in place, so it works on a copy and the input remains for
    // comparison.
    std::string text = c.input;
    // The return value tells whether anything was changed.
    EXPECT_EQ(RepairUtf8(text), c.input != c.repaired) << c.why;
    EXPECT_EQ(text, c.repaired) << c.why;
}

INSTANTIATE_TEST_SUITE_P(TextEncoding, RepairTable, ::testing::ValuesIn(kRepairCases), CaseNamer());

// With a null buffer Convert returns the number of units needed, with no terminator counted.
// "caf\xC3\xA9" has 5 bytes but needs 4 units in Latin-1. The unit size turns that count into
// bytes for the buffer.
std::string ConvertWith(CTextEncoding& encoding, size_t unitSize) {
    const int units = encoding.Convert(nullptr);
    std::string out(static_cast<size_t>(units) * unitSize, '\0');
    // Gives the second call the room available in the buffer, counted in units and not in bytes.
    // That call must then report the same count.
    encoding.m_targetLength = units;
    EXPECT_EQ(encoding.Convert(out.data()), units);
    return out;
}

TEST(TextEncoding, ConvertsToASingleByteCodePage) {
    const std::string text = "caf\xC3\xA9";
    CTextEncoding encoding;
    encoding.m_sourceEncoding = "";
    encoding.m_targetEncoding = "ISO-8859-1";
    // The encoding object is given a bare pointer here, so the text has to outlive the conversion.
    encoding.m_source = text.data();
    encoding.m_sourceLength = static_cast<int>(text.size());
    EXPECT_EQ(ConvertWith(encoding, 1), "caf\xE9");
    EXPECT_FALSE(encoding.m_lost);
    EXPECT_EQ(IconvFromUtf8(text, "ISO-8859-1"), "caf\xE9");
}

TEST(TextEncoding, MissingCharactersBecomeTheDefaultCharacter) {
    const std::string text = "5 \xE2\x82\xAC";
    CTextEncoding encoding;
    encoding.m_targetEncoding = "latin1";
    encoding.m_source = text.data();
    encoding.m_sourceLength = static_cast<int>(text.size());
    // The three bytes of the euro sign become one '?', and m_lost records that the text cannot be
    // restored.
    EXPECT_EQ(ConvertWith(encoding, 1), "5 ?");
    EXPECT_TRUE(encoding.m_lost);
}

TEST(TextEncoding, ConvertsUtf16AndUtf32ToTheDocumentText) {
    // The last character lies outside the 16-bit range. It takes a surrogate pair in UTF-16, so
    // the text is 6 units there and 5 in UTF-32.
    const std::string original = "\xD0\x9F\xD1\x80\xD0\xB8 \xF0\x9F\x98\x80";
    for (const char* name : {"UTF-16LE", "UTF-32LE"}) {
        const std::string wide = IconvFromUtf8(original, name);
        const size_t unit = std::string(name) == "UTF-16LE" ? 2 : 4;
        CTextEncoding encoding;
        // The lower-case name matters, since "UTF-32" in capitals leads to a different code page
        // in the table above.
        encoding.m_sourceEncoding = std::string(name) == "UTF-16LE" ? "utf-16" : "utf-32";
        encoding.m_targetEncoding = "";
        encoding.m_source = wide.data();
        // The source length is counted in units of the source encoding: 12 bytes of UTF-16 are 6
        // units.
        encoding.m_sourceLength = static_cast<int>(wide.size() / unit);
        EXPECT_EQ(ConvertWith(encoding, 1), original) << name;
    }
}

TEST(TextEncoding, UnknownEncodingsHaveNoConversion) {
    const std::string text = "abc";
    CTextEncoding encoding;
    encoding.m_targetEncoding = "no-such-encoding";
    encoding.m_source = text.data();
    encoding.m_sourceLength = 3;
    // An unknown target is reported as a length of 0, so a caller sizing its buffer this way sees
    // that there is nothing to convert.
    EXPECT_EQ(encoding.Convert(nullptr), 0);
}

}  // namespace

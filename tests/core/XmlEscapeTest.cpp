/*
 * Runs EscapeXmlText and UnescapeXmlText over tables of inputs and expected outputs, then checks
 * that unescaping undoes escaping. Each row carries a sentence saying what it shows, which is
 * printed when the row fails. Texts are UTF-8, so a decoded reference is compared as its byte
 * sequence.
 */
#include "core/XmlEscape.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>

namespace {

struct EscapeCase {
    const char* why;
    const char* text;
    XmlEscapeMode mode;
    const char* expected;
};

void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.why;
}

// An ampersand is escaped whatever follows it, so &amp; becomes &amp;amp;. Leaving existing
// references alone would make the escaping impossible to undo.
const EscapeCase kEscapeCases[] = {
    {"element text keeps quotes", "a<b & \"c\"", kXmlEscapeElementText, "a&lt;b &amp; \"c\""},
    {"attribute value escapes double quotes", "a<b & \"c\"", kXmlEscapeAttributeValue, "a&lt;b &amp; &quot;c&quot;"},
    {"apostrophe only in attribute values", "it's", kXmlEscapeElementText, "it's"},
    {"apostrophe escaped in attribute values", "it's", kXmlEscapeAttributeValue, "it&apos;s"},
    {"greater-than in both", "x>y", kXmlEscapeElementText, "x&gt;y"},
    {"an existing reference is escaped again", "&amp;", kXmlEscapeElementText, "&amp;amp;"},
    {"multi-byte characters pass untouched", "caf\xC3\xA9 \xE2\x82\xAC", kXmlEscapeElementText,
     "caf\xC3\xA9 \xE2\x82\xAC"},
    {"empty text", "", kXmlEscapeAttributeValue, ""},
};

class EscapeTable : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTable, Escapes) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(EscapeXmlText(c.text, c.mode), c.expected) << c.why;
}

INSTANTIATE_TEST_SUITE_P(XmlEscape, EscapeTable, ::testing::ValuesIn(kEscapeCases), CaseNamer());

struct UnescapeCase {
    const char* why;
    const char* text;
    const char* expected;
};

void PrintTo(const UnescapeCase& c, std::ostream* out) {
    *out << c.why;
}

// A reference that cannot be decoded comes through exactly as written. Names are matched by exact
// case first: &agrave; and &Agrave; give different letters, while &AGRAVE; matches neither
// spelling and falls back to the capital.
const UnescapeCase kUnescapeCases[] = {
    {"the five predefined entities", "&lt;&gt;&amp;&apos;&quot;", "<>&'\""},
    {"entity names ignore case", "&LT;", "<"},
    {"decimal reference", "&#65;", "A"},
    {"hexadecimal reference", "&#x41;", "A"},
    {"hexadecimal marker in capitals", "&#X41;", "A"},
    {"unknown name stays as written", "&unknown;", "&unknown;"},
    {"character zero stays as written", "&#0;", "&#0;"},
    {"lone ampersand", "&", "&"},
    {"ten letters are too long for a name", "&abcdefghij;", "&abcdefghij;"},
    {"nine characters still make a name", "&#x1F600;", "\xF0\x9F\x98\x80"},
    {"euro sign becomes its UTF-8 bytes", "&#8364;", "\xE2\x82\xAC"},
    {"euro by name", "&euro;", "\xE2\x82\xAC"},
    {"HTML Latin-1 names", "caf&eacute; &copy;", "caf\xC3\xA9 \xC2\xA9"},
    {"exact case decides between agrave and Agrave", "&agrave;&Agrave;", "\xC3\xA0\xC3\x80"},
    {"other case gives the capital letter", "&AGRAVE;", "\xC3\x80"},
    {"surrogate code points stay as written", "&#xD800;", "&#xD800;"},
    {"beyond Unicode stays as written", "&#x110000;", "&#x110000;"},
    {"digits are read as far as they go", "&#65x;", "A"},
    {"ampersand without semicolon, then a reference", "a & b &amp; c", "a & b & c"},
    {"non-ASCII inside a name ends it", "&\xC3\xA9;", "&\xC3\xA9;"},
    {"text without references", "plain text", "plain text"},
};

class UnescapeTable : public ::testing::TestWithParam<UnescapeCase> {};

TEST_P(UnescapeTable, Decodes) {
    const UnescapeCase& c = GetParam();
    const CString decoded = UnescapeXmlText(c.text);
    EXPECT_EQ(decoded, c.expected) << c.why;
    // Even the longest UTF-8 sequences stay shorter than their references: &#x1F600; is nine bytes
    // and decodes to four.
    EXPECT_LE(decoded.GetLength(), static_cast<int>(std::strlen(c.text))) << "never longer than the input";
}

INSTANTIATE_TEST_SUITE_P(XmlEscape, UnescapeTable, ::testing::ValuesIn(kUnescapeCases), CaseNamer());

TEST(XmlEscape, UnescapeHonoursTheGivenLength) {
    // The length counts input bytes. Five cover &amp; exactly and leave &lt; unread; four cut off
    // the semicolon, so what remains is no reference and is kept as it stands.
    EXPECT_EQ(UnescapeXmlText("&amp;&lt;", 5), "&");
    EXPECT_EQ(UnescapeXmlText("&amp;&lt;", 4), "&amp");
}

TEST(XmlEscape, EscapeThenUnescapeGivesTheTextBack) {
    // The second text already looks like references. If escaping left its ampersands alone, &#65;
    // would come back as A.
    const char* texts[] = {"a<b>&c'd\"e", "&amp;&#65;", "<<<>>>&&&", "\xE2\x82\xAC & \xC3\xA9"};
    for (const char* text : texts) {
        for (XmlEscapeMode mode : {kXmlEscapeElementText, kXmlEscapeAttributeValue}) {
            EXPECT_EQ(UnescapeXmlText(EscapeXmlText(text, mode)), text) << text;
        }
    }
}

}  // namespace

// The markup syntax of the tips: text preparation, tokens, tags,
// attributes, colours and lengths.
#include <gtest/gtest.h>

#include "HtmlTestSupport.h"
#include "platform/testkit/MessageSpy.h"

namespace {

// Checks how markup is read, from the raw text down to single values. Tables of cases are fed to
// the drawer's own steps: preparing the text, splitting it into runs and tags, cutting a tag into
// name and attributes, and reading colours and lengths. The token and attribute readers share one
// convention, a position that the caller keeps and each call moves forward. Lengths depend on the
// DC of the last pass, so those tests measure an empty text first.
struct TokenCase {
    const char* why;
    const char* text;
    std::vector<std::pair<std::string, std::string>> tokens;  // run, tag body
};

class TokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenTest, SplitsRunsAndTags)
{
    CHtmlDrawer drawer;
    const std::string text = GetParam().text;
    std::vector<std::pair<std::string, std::string>> tokens;
    // GetNextToken moves "pos" past what it has read, and that ends the loop. The tag is empty
    // when a run ended without one.
    for (size_t pos = 0; pos < text.size();) {
        std::string tag;
        std::string run = drawer.GetNextToken(text, pos, tag);
        tokens.emplace_back(run, tag);
    }
    EXPECT_EQ(tokens, GetParam().tokens) << GetParam().why;
}

// In "a<<b" the pair closes the first run as "a<" and b starts the next. In "a<b c" the sign
// itself is dropped and the rest comes back as a run of its own.
INSTANTIATE_TEST_SUITE_P(
    Tokens, TokenTest,
    ::testing::Values(
        TokenCase{"a tag between runs", "a<b>c", {{"a", "b"}, {"c", ""}}},
        TokenCase{"two less-than signs are one literal", "a<<b", {{"a<", ""}, {"b", ""}}},
        TokenCase{"a less-than sign at the end is literal", "ab<", {{"ab<", ""}}},
        TokenCase{"no greater-than sign: the rest is text", "a<b c", {{"a", ""}, {"b c", ""}}},
        TokenCase{"runs of spaces stay", "  x  <br>", {{"  x  ", "br"}}},
        TokenCase{"a closing tag", "</b>", {{"", "/b"}}}));

TEST(HtmlMarkup, SplitTagCutsNameFromAttributes)
{
    CHtmlDrawer drawer;
    struct Case {
        std::string body, name, attributes;
    } const cases[] = {
        {"font color=red", "font", "color=red"},
        {"br=2", "br", "=2"},
        {" b", "", "b"},
        {"hr", "hr", ""},
        {"a   href=x", "a", "href=x"},
    };
    for (const Case& c : cases) {
        std::string body = c.body;
        // SplitTag returns the attributes and shortens its argument to the name. For "br=2" the
        // equals sign stays with the attributes, and a leading blank leaves the name empty.
        EXPECT_EQ(drawer.SplitTag(body), c.attributes) << c.body;
        EXPECT_EQ(body, c.name) << c.body;
    }
}

TEST(HtmlMarkup, TagCodesAreExactAndCaseSensitive)
{
    CHtmlDrawer drawer;
    struct Case {
        const char* name;
        int code;
        const char* style;
        int closing;
    } const cases[] = {
        {"b", 1, "bold", 0},      {"/b", 1, "bold", 1},     {"B", 0, "", 0},      {"bold", 0, "", 0},
        {"em", 2, "italic", 0},   {"strike", 4, "strikeout", 0}, {"middle", 15, "vcenter", 0},
        {"h3", 21, "h3", 0},      {"a", 23, "link", 0},     {"hr", 6, "", 0},     {"table", 0, "", 0},
        {"", 0, "", 0},           {"/", 0, "", 1},          {"\n", 7, "", 0},
    };
    for (const Case& c : cases) {
        CHtmlStyle style;
        // Stale values show that both results are written on each call, even for a name that has
        // no code: "table" must clear the style and set closing to 0.
        style.name = "stale";
        int closing = -1;
        EXPECT_EQ(drawer.GetTagCode(c.name, style, closing), c.code) << c.name;
        EXPECT_EQ(style.name, c.style) << c.name;
        EXPECT_EQ(closing, c.closing) << c.name;
    }
}

TEST(HtmlMarkup, AttributesQuotedAndUnquoted)
{
    CHtmlDrawer drawer;
    // Blanks, semicolons and repeated equals signs between parts are skipped, so "a = = 5" reads
    // as a with 5. A closing quote ends the value even without a blank after it, and a quote left
    // open runs to the end.
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, std::string>> attributes;
    } const cases[] = {
        {"color='dark red' size=3", {{"color", "dark red"}, {"size", "3"}}},
        {"color=dark red", {{"color", "dark"}, {"red", ""}}},
        {"href=\"a b\"x=1", {{"href", "a b"}, {"x", "1"}}},
        {"a = = 5", {{"a", "5"}}},
        {"  ;; name", {{"name", ""}}},
        {"q='open", {{"q", "open"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> read;
        size_t pos = 0;
        while (pos < c.text.size()) {
            std::string name;
            std::string value = drawer.GetNextAttribute(c.text, pos, name);
            // An empty name means that no attribute was left, so the loop stops there.
            if (name.empty())
                break;
            read.emplace_back(name, value);
        }
        EXPECT_EQ(read, c.attributes) << c.text;
    }
}

TEST(HtmlMarkup, EntitiesAreReplacedInByteOrderAndLineFeedsBecomeTags)
{
    // "&lt;" is prepared as "<<", which the token reader takes for one literal sign. In "&amp;lt;"
    // the first replacement makes "&lt;" and a later one turns that into "<<".
    struct Case {
        const char* text;
        const char* prepared;
        int convert;
    } const cases[] = {
        {"&amp;lt;", "<<", 1},                    // &amp; first, then the &lt; it made
        {"&lt;b&gt;", "<<b>", 1},                 // shows "<b>" as text
        {"&copy;&euro;&trade;&bull;", "\xC2\xA9\xE2\x82\xAC\xE2\x84\xA2\xE2\x80\xA2", 1},
        {"&iquest;&para;&pound;&reg;&nbsp;&quot;", "\xC2\xBF\xC2\xB6\xC2\xA3\xC2\xAE \"", 1},
        {"a\r\nb\tc", "a<br>b<t>c", 1},
        {"a\r\nb\tc", "abc", 0},
        {"&unknown;", "&unknown;", 1},
    };
    for (const Case& c : cases) {
        htmltest::Scene scene;
        CHtmlDrawer drawer;
        // With 1 a line feed becomes <br> and a tab <t>; with 0 both are dropped. The carriage
        // return goes in either case.
        drawer.m_convertLineFeeds = c.convert;
        SIZE size{};
        drawer.PrepareOutput(scene.canvas.dc(), c.text, &size);
        EXPECT_EQ(drawer.preparedText(), c.prepared) << c.text;
    }
}

TEST(HtmlMarkup, EscapedLessThanShowsAsText)
{
    htmltest::Scene literal, escaped;
    literal.measure("x<<b>y");  // "x<b>y" as text
    escaped.measure("x&lt;b&gt;y");
    EXPECT_EQ(literal.size.cx, escaped.size.cx);
    htmltest::Scene plain;
    plain.measure("xy");
    // Guards against both forms being swallowed as tags, in which case the equal widths above
    // would prove nothing.
    EXPECT_GT(literal.size.cx, plain.size.cx);
}

// A lone "<" at the end is the character itself, never the start of the closing
// tag around the text: "ab<" measures as "ab&lt;" does, nothing of "/body>" shown.
TEST(HtmlMarkup, ALoneLessThanAtTheEndShowsAsItself)
{
    // Two signs make one literal and a single one at the end makes another, so "ab<<<" shows two.
    const struct {
        const char* text;
        const char* same;
    } cases[] = {{"ab<", "ab&lt;"}, {"ab<<<", "ab&lt;&lt;"}, {"ab<<", "ab&lt;"}};
    for (const auto& c : cases) {
        htmltest::Scene given, expected;
        given.measure(c.text);
        expected.measure(c.same);
        EXPECT_EQ(given.size.cx, expected.size.cx) << c.text;
    }
}

TEST(HtmlMarkup, FindTagSkipsEscapesAndMatchesPrefixes)
{
    CHtmlDrawer drawer;
    size_t pos = 0;
    EXPECT_TRUE(drawer.FindTag("a<<table><table>", pos, "table"));
    // The pair at 1 and 2 is an escape, so the "table" behind it does not count; the tag found
    // opens at 9.
    EXPECT_EQ(pos, 9u);
    pos = 0;
    EXPECT_TRUE(drawer.FindTag("<tables>", pos, "table"));
    EXPECT_EQ(pos, 0u);
    // Starts inside the tag, past its opening sign. Nothing is found, and the position is left at
    // the end of the text, 7.
    pos = 3;
    EXPECT_FALSE(drawer.FindTag("<table>", pos, "table"));
    EXPECT_EQ(pos, 7u);
}

TEST(HtmlMarkup, ColourValues)
{
    CHtmlDrawer drawer;
    const COLORREF def = 0x00123456;
    // A COLORREF has blue in the high byte, so "#00ff80" gives 0x0080FF00. The # form needs six
    // digits or the default is returned, but bad digits give 0. Plain numbers follow the C
    // prefixes, so "010" is 8, and are cut to 24 bits: 0x1FF0000FF leaves 0x000000FF. Names must
    // match in case.
    struct Case {
        const char* value;
        COLORREF expected;
    } const cases[] = {
        {"#FF0000", 0x000000FF},  {"#00ff80", 0x0080FF00}, {"#F00", def},       {"#FF00000", def},
        {"255", 0x000000FF},      {"0xFF", 0x000000FF},     {"010", 8},         {"", def},
        {"red", 0x000000FF},      {"navy", 0x00800000},     {"orange", 0x0000A5FF},
        {"darkseagreen", 0x008FBC8F}, {"lightgrey", 0x00D3D3D3}, {"lightgray", def}, {"Red", def},
        {"infobackground", GetSysColor(COLOR_INFOBK)}, {"threeddarkshadow", GetSysColor(COLOR_3DDKSHADOW)},
        {"#GG0000", 0},           {"0x1FF0000FF", 0x000000FF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawer.ParseColor(c.value, def), c.expected) << c.value;
    drawer.m_enabled = 0;
    drawer.m_disabledColor = 0x00ABCDEF;
    EXPECT_EQ(drawer.ParseColor("red", def), 0x00ABCDEFu) << "while disabled every name is the disabled colour";
    EXPECT_EQ(drawer.ParseColor("nosuchcolour", def), 0x00ABCDEFu);
}

struct LengthCase {
    const char* value;
    // The base for a percentage, and the result when the value is empty.
    int current;
    // Nonzero makes a bare number from 1 to 7 a font size step instead of pixels.
    int fontSize;
    int at96;
    int at144;
};

class LengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthTest, ReadsUnitsAtTheDcResolution)
{
    const LengthCase& c = GetParam();
    for (int dpi : {96, 144}) {
        // The desktop sets the resolution, so it has to exist before the scene creates its DC.
        marlevo::testkit::HeadlessDesktop desktop(320, 240, dpi);
        htmltest::Scene scene(10, 10);
        ASSERT_EQ(GetDeviceCaps(scene.canvas.dc(), LOGPIXELSY), dpi);
        scene.measure("");  // the drawer reads lengths on the DC of its last pass
        EXPECT_EQ(scene.drawer.ParseLength(c.value, c.current, c.fontSize), dpi == 96 ? c.at96 : c.at144)
            << c.value << " at " << dpi;
    }
}

// Results are cut, not rounded: 2cm at 96 DPI is 75.6 and gives 75. A fraction in the number is
// dropped, so 1.5in counts as 1in, and so is the sign, so -2 gives 2. The upper limit is 100000:
// 400% of 50000 would be 200000. Text that is no number gives 0, not the current value.
INSTANTIATE_TEST_SUITE_P(Units, LengthTest,
                         ::testing::Values(LengthCase{"10pt", 0, 0, 13, 20}, LengthCase{"2cm", 0, 0, 75, 113},
                                           LengthCase{"1in", 0, 0, 96, 144}, LengthCase{"3pc", 0, 0, 48, 72},
                                           LengthCase{"25mm", 0, 0, 94, 141}, LengthCase{"7px", 0, 0, 7, 7},
                                           LengthCase{"50%", 30, 0, 15, 15}, LengthCase{"+2", 0, 0, 2, 2},
                                           LengthCase{"-2", 0, 0, 2, 2}, LengthCase{"1.5in", 0, 0, 96, 144},
                                           LengthCase{"", 17, 0, 17, 17}, LengthCase{"0x10", 0, 0, 16, 16},
                                           LengthCase{"abc", 5, 0, 0, 0}, LengthCase{"99999999999px", 0, 0, 100000, 100000},
                                           LengthCase{"99999999999", 0, 0, 100000, 100000},
                                           LengthCase{"400%", 50000, 0, 100000, 100000}));

// As font sizes, 1, 3 and 7 stand for 8, 12 and 36 pixels. The 8 lies outside the steps and stays
// 8, and without the flag 3 is just 3 pixels.
INSTANTIATE_TEST_SUITE_P(FontSizes, LengthTest,
                         ::testing::Values(LengthCase{"1", 0, 1, 8, 8}, LengthCase{"3", 0, 1, 12, 12},
                                           LengthCase{"7", 0, 1, 36, 36}, LengthCase{"8", 0, 1, 8, 8},
                                           LengthCase{"3", 0, 0, 3, 3}, LengthCase{"+2", 0, 1, 10, 10}));

TEST(HtmlMarkup, EmAndExFollowTheFontInTheDc)
{
    htmltest::Scene scene(10, 10);
    scene.measure("");
    SIZE x{};
    GetTextExtentPoint32A(scene.canvas.dc(), "x", 1, &x);
    // One ex is the height of the text extent of "x", which is the font's full line height and not
    // that of the letter's shape.
    EXPECT_EQ(scene.drawer.ParseLength("2ex", 0, 0), 2 * x.cy);
}

}  // namespace

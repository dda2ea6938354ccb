// The style sheet of the tips, its declarations, the style stack and the
// font of the current style.
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "HtmlTestSupport.h"

namespace {

// GetStyleRule returns null when a selector has no stored rule. Each rule of the sheet below
// carries one oddity, which the lookups check in turn.
TEST(HtmlStyleSheet, ReaderKeepsItsQuirks)
{
    CHtmlDrawer drawer;
    // The three semicolons between the rules must not stick to the next selector, or the lookup of
    // .note would find nothing. The two q rules set different properties, so a merge would show
    // font-size beside color.
    drawer.SetCssStyles("h1, h2 {color:red}\r\nH3 {color:blue}  ;;; .Note{font-family:\"Times New Roman\"} "
                        "p {} q {font-size:2px} q {color:red}");
    ASSERT_NE(drawer.GetStyleRule("h1,"), nullptr) << "a selector keeps its comma";
    EXPECT_EQ(*drawer.GetStyleRule("h1,"), "color:red");
    EXPECT_EQ(drawer.GetStyleRule("h2"), nullptr) << "the second selector of a list gets no rule";
    EXPECT_EQ(drawer.GetStyleRule("h1"), nullptr);
    ASSERT_NE(drawer.GetStyleRule("h3"), nullptr) << "selectors are lower-cased";
    ASSERT_NE(drawer.GetStyleRule(".NOTE"), nullptr) << "and looked up lower-cased";
    EXPECT_EQ(*drawer.GetStyleRule(".note"), "font-family:\"Times New Roman\"");
    EXPECT_EQ(drawer.GetStyleRule("p"), nullptr) << "empty declarations are not stored";
    EXPECT_EQ(*drawer.GetStyleRule("q"), "color:red") << "a later rule replaces, never merges";
    EXPECT_EQ(drawer.GetStyleRule("body"), nullptr) << "a new sheet replaces the built-in one";
    // The custom sheet is still in force here, so body and a:hover can only come from the built-in
    // sheet that null restores.
    drawer.SetCssStyles(nullptr);
    ASSERT_NE(drawer.GetStyleRule("body"), nullptr) << "null brings the built-in sheet back";
    EXPECT_EQ(drawer.GetStyleRule("a:hover") != nullptr, true);
}

// Both spellings must end in the same face name: the quotes and the blank after the colon are
// dropped, the inner blanks stay and the letters are lower-cased.
TEST(HtmlStyleSheet, QuotedAndUnquotedFacesKeepTheirSpaces)
{
    CHtmlDrawer drawer;
    for (const char* declarations : {"font-family:\"Times New Roman\"", "font-family: Times New Roman"}) {
        CHtmlStyle style;
        drawer.ApplyStyleDeclarations(declarations, style);
        EXPECT_EQ(style.faceName, "times new roman") << declarations;
    }
}

// One row of the cases below: a declaration text, a reader for the field it sets and the value
// expected. Reading as int lets flags, sizes and colours share one comparison.
struct DeclarationCase {
    const char* declarations;
    std::function<int(const CHtmlStyle&)> field;
    int expected;
};

class DeclarationTest : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(DeclarationTest, SetsItsField)
{
    htmltest::Scene scene(10, 10);
    scene.measure("");  // lengths read the DC's resolution
    CHtmlStyle style;
    // A start width of 4 differs from the results expected for thick (5) and thin (3), so a
    // declaration that was ignored would fail.
    style.borderWidth = 4;
    scene.drawer.ApplyStyleDeclarations(GetParam().declarations, style);
    EXPECT_EQ(GetParam().field(style), GetParam().expected) << GetParam().declarations;
}

#define FIELD(name) [](const CHtmlStyle& s) { return int(s.name); }

// Colours are COLORREF values with red in the low byte, so #FF0000 is expected as 0x0000FF and
// yellow as 0x00FFFF. 10pt gives 13 because 10 * 96 / 72 is 13.3 at 96 dots per inch. The
// percentage works on the size a new CHtmlStyle starts with, as no row sets one first. Bad input
// has fixed results too: heavy gives weight 0, an empty weight 400. An unknown property is skipped
// without losing the one after it, and margin without a colon still expects 2.
INSTANTIATE_TEST_SUITE_P(
    Properties, DeclarationTest,
    ::testing::Values(
        DeclarationCase{"font-size:10pt", FIELD(fontSize), 13}, DeclarationCase{"font-size:3", FIELD(fontSize), 12},
        DeclarationCase{"font-size:50%", FIELD(fontSize), 8}, DeclarationCase{"font-style:italic", FIELD(italic), 1},
        DeclarationCase{"font-style:oblique", FIELD(italic), 1}, DeclarationCase{"font-weight:bold", FIELD(weight), 700},
        DeclarationCase{"font-weight:bolder", FIELD(weight), 900},
        DeclarationCase{"font-weight:lighter", FIELD(weight), 100},
        DeclarationCase{"font-weight:600", FIELD(weight), 600}, DeclarationCase{"font-weight:heavy", FIELD(weight), 0},
        DeclarationCase{"font-weight:", FIELD(weight), 400}, DeclarationCase{"text-align:right", FIELD(hAlign), 2},
        DeclarationCase{"text-align:justify", FIELD(hAlign), 0},
        DeclarationCase{"text-transform:capitalize", FIELD(textTransform), 3},
        DeclarationCase{"color:#FF0000", FIELD(textColor), 0x0000FF},
        DeclarationCase{"COLOR:RED", FIELD(textColor), 0x0000FF},
        DeclarationCase{"background-color:yellow", FIELD(bkMode), OPAQUE},
        DeclarationCase{"background-color:yellow", FIELD(bkColor), 0x00FFFF},
        DeclarationCase{"background-color:transparent", FIELD(bkMode), TRANSPARENT},
        DeclarationCase{"text-decoration:underline overline", FIELD(underline), 1},
        DeclarationCase{"text-decoration:underline, overline", FIELD(overline), 1},
        DeclarationCase{"text-decoration:line-through", FIELD(strikeOut), 1},
        DeclarationCase{"vertical-align:middle", FIELD(vAlign), 1},
        DeclarationCase{"vertical-align:sideways", FIELD(vAlign), 3},
        DeclarationCase{"border-color:red", FIELD(borderDark), 0x0000FF},
        DeclarationCase{"border-width:thick", FIELD(borderWidth), 5},
        DeclarationCase{"border-width:thin", FIELD(borderWidth), 3},
        DeclarationCase{"border-width:0", FIELD(borderStyle), 0},
        DeclarationCase{"border-width:2px", FIELD(borderStyle), 1},
        DeclarationCase{"border-style:double", FIELD(borderStyle), 6},
        DeclarationCase{"margin:7px", FIELD(cellInset), 7}, DeclarationCase{"padding:3px", FIELD(cellSpacing), 3},
        DeclarationCase{"unknown:3; margin:1px", FIELD(cellInset), 1},
        DeclarationCase{"margin", FIELD(cellInset), 2}));

// No sheet is set, so each ApplyNamedStyle call reads the built-in rules. The empty measure comes
// first because lengths are converted with the DC's resolution.
TEST(HtmlStyleSheet, BuiltInRules)
{
    htmltest::Scene scene(10, 10);
    scene.measure("");
    CHtmlDrawer& drawer = scene.drawer;
    CHtmlStyle body;
    drawer.ApplyNamedStyle("body", body);
    EXPECT_EQ(body.fontSize, 13);
    EXPECT_EQ(body.faceName, "verdana");
    CHtmlStyle h1;
    drawer.ApplyNamedStyle("h1", h1);
    EXPECT_EQ(h1.fontSize, 18);
    EXPECT_EQ(h1.weight, 700);
    CHtmlStyle h6;
    // A size of 20 makes the percentage visible: 20 * 65 / 100 = 13.
    h6.fontSize = 20;
    drawer.ApplyNamedStyle("h6", h6);
    EXPECT_EQ(h6.fontSize, 13) << "65 percent of the size in force";
    CHtmlStyle sub, sup;
    drawer.ApplyNamedStyle("sub", sub);
    drawer.ApplyNamedStyle("sup", sup);
    EXPECT_EQ(sub.vAlign, 2);
    EXPECT_EQ(sup.vAlign, 0);
    CHtmlStyle link, hover;
    // Underline starts on, so the 0 expected below must come from a:link and not from a default.
    link.underline = 1;
    drawer.ApplyNamedStyle("a:link", link);
    drawer.ApplyNamedStyle("a:hover", hover);
    EXPECT_EQ(link.underline, 0);
    EXPECT_EQ(hover.underline, 1);
    EXPECT_EQ(hover.textColor, 0x00FF0000u);
    CHtmlStyle pre;
    drawer.ApplyNamedStyle("pre", pre);
    EXPECT_EQ(pre.faceName, "courier");
    EXPECT_EQ(pre.bkMode, OPAQUE);
}

// The disabled colour replaces the declared one for text and border alike, while the declared
// background colour leaves the mode transparent.
TEST(HtmlStyleSheet, DisabledDrawerUsesTheDisabledColourAndNoBackground)
{
    CHtmlDrawer drawer;
    drawer.m_enabled = 0;
    drawer.m_disabledColor = 0x00777777;
    CHtmlStyle style;
    drawer.ApplyStyleDeclarations("color:red; background-color:yellow; border-color:blue", style);
    EXPECT_EQ(style.textColor, 0x00777777u);
    EXPECT_EQ(style.borderLight, 0x00777777u);
    EXPECT_EQ(style.bkMode, TRANSPARENT);
}

TEST(HtmlStyleStack, ClosingTagsUndoOnlyTheMostRecentMatchingOpening)
{
    htmltest::Scene scene;
    CHtmlDrawer& drawer = scene.drawer;
    // The closing b is ignored (the top is italic); the closing i restores the state before i: still bold.
    scene.measure("<b><i></b></i>x");
    EXPECT_EQ(drawer.currentLogFont().lfWeight, 800) << "b doubles the weight";
    EXPECT_EQ(drawer.currentLogFont().lfItalic, 0);
    // Each measure starts from a fresh style: the text before left b open at weight 800, and this
    // one expects 800 again, not the 900 that another doubling would reach.
    scene.measure("<b><i></b>x");
    EXPECT_EQ(drawer.currentLogFont().lfWeight, 800);
    EXPECT_EQ(drawer.currentLogFont().lfItalic, 1);
    scene.measure("<b><b>x");
    EXPECT_EQ(drawer.currentLogFont().lfWeight, 900) << "two b tags: 400 x 2 x 2, at most 900";
    scene.measure("<i><i>x");
    EXPECT_EQ(drawer.currentLogFont().lfItalic, 0) << "two i tags give upright text";
    scene.measure("<b>x</b>");
    EXPECT_EQ(drawer.currentLogFont().lfWeight, 400);
}

// PushOrPopStyle(0) saves the current style under its name; PushOrPopStyle(1) restores the saved
// one only if the name on top equals the name in the current style. A failed pop clears that name
// just as a successful one does, so it must be set again before the next try. The reference sees
// each change, as the drawer alters the style in place.
TEST(HtmlStyleStack, PushAndPopByName)
{
    CHtmlDrawer drawer;
    CHtmlStyle& style = drawer.currentStyle();
    style.name = "bold";
    style.weight = 400;
    EXPECT_EQ(drawer.PushOrPopStyle(0), 1);
    style.weight = 800;
    style.name = "italic";
    EXPECT_EQ(drawer.PushOrPopStyle(1), 0) << "the top is bold";
    EXPECT_EQ(style.name, "");
    EXPECT_EQ(style.weight, 800);
    style.name = "bold";
    EXPECT_EQ(drawer.PushOrPopStyle(1), 1);
    EXPECT_EQ(style.weight, 400);
    EXPECT_EQ(style.name, "");
    style.name = "bold";
    EXPECT_EQ(drawer.PushOrPopStyle(1), 0) << "an empty stack pops nothing";
}

TEST(HtmlStyleFont, SelectedFontIsReadBackFromTheDc)
{
    htmltest::Scene scene;
    CHtmlDrawer& drawer = scene.drawer;
    scene.measure("x");
    CHtmlStyle& style = drawer.currentStyle();
    style.fontSize = 21;
    style.weight = 700;
    style.italic = 1;
    style.underline = 1;
    // Each accented letter takes two bytes. A face name has room for 31 bytes and the closing
    // zero, and byte 31 would be the first half of the sixth letter, so 20 + 5 * 2 = 30 remain.
    style.faceName = std::string(20, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // 32 bytes
    style.textColor = RGB(1, 2, 3);
    drawer.SelectStyleFont();
    LOGFONTA font{};
    ASSERT_NE(GetObjectA(GetCurrentObject(scene.canvas.dc(), OBJ_FONT), sizeof(font), &font), 0);
    EXPECT_EQ(font.lfHeight, 21);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(std::strlen(font.lfFaceName), 30u) << "cut to 31 bytes, never inside a character";
    EXPECT_EQ(GetTextColor(scene.canvas.dc()), RGB(1, 2, 3));
}

}  // namespace

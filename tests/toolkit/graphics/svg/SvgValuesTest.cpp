// The value parsers as tables: each row is a text as documents write it and
// what it must read as.
#include <cfloat>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/UserDraw.h"
#include "toolkit/graphics/svg/KTSVGBrush.h"
#include "toolkit/graphics/svg/SvgValues.h"

namespace {

// Compares component by component, so a failure names the channel as well as the row's text.
void ExpectSvgColor(const CKTColor& actual, const CKTColor& expected, const char* text)
{
    // One byte step is 1/255, about 0.004, so this tolerance still catches a component that is off
    // by a single byte.
    constexpr double kTolerance = 1e-6;  // byte fractions computed in double
    EXPECT_NEAR(actual.r, expected.r, kTolerance) << text;
    EXPECT_NEAR(actual.g, expected.g, kTolerance) << text;
    EXPECT_NEAR(actual.b, expected.b, kTolerance) << text;
    EXPECT_NEAR(actual.a, expected.a, kTolerance) << text;
}

// Copies the tokens into standard strings, which the assertions can compare as a whole vector and
// print.
std::vector<std::string> TokenStrings(const std::vector<CString>& tokens)
{
    std::vector<std::string> strings;
    for (const CString& token : tokens) strings.emplace_back(static_cast<LPCSTR>(token));
    return strings;
}

}  // namespace

// Absolute units convert through 96 user units per inch: 2pt is 2 * 96 / 72 = 2.6667 and 1cm is 96
// / 2.54, about 37.8.
TEST(SvgValues, LengthsReadTheirNumberAndUnit)
{
    // Differs from zero so that empty text, which returns the default, can be told from text
    // without digits, which returns 0.
    constexpr double kDefault = 7.0;
    const struct {
        const char* text;
        double expected;
        const char* why;
    } cases[] = {
        {"1,5", 1.5, "a comma is a decimal separator in a single value"},
        {"12px", 12, "pixels are user units"},
        {"1in", 96, "96 user units per inch"},
        {"2pt", 2.6666666666666665, "72 points per inch"},
        {"1em", 16, "em is fixed, not taken from the font"},
        {"2ex", 14, "ex is fixed"},
        {"1pc", 16, "a pica"},
        {"1cm", 96 / 2.54, "centimetres"},
        {"10mm", 960 / 25.4, "millimetres"},
        {"5%", 5, "percentages stay numbers here"},
        {"abc", 0, "text without digits"},
        {"", kDefault, "empty text gives the default"},
        {"1e2", 100, "exponent"},
        {"-0.5", -0.5, "negative fraction"},
        {"1.2.3", static_cast<double>(1.2f), "a second separator ends the number, single precision"},
        {"  3  ", 3, "surrounding whitespace"},
        {"5P", 5, "two characters are never tested for a unit"},
    };
    // The tolerance is tight enough to tell float from double: 1.2f is about 4.8e-8 away from 1.2,
    // so the "1.2.3" row needs its single-precision expectation.
    for (const auto& c : cases) EXPECT_NEAR(SvgParseLength(c.text, kDefault), c.expected, 1e-9) << c.text << ": " << c.why;
}

// -1 lies outside the range of real opacities, so a caller can tell "not set" from an explicit 0.
// Exact comparison works because 0.25 has an exact binary form.
TEST(SvgValues, OpacityInheritIsNotSet)
{
    EXPECT_EQ(SvgParseOpacity("inherit"), -1.0);
    EXPECT_EQ(SvgParseOpacity(""), -1.0);
    EXPECT_EQ(SvgParseOpacity(" 0.25 "), 0.25);
    EXPECT_EQ(SvgParseOpacity("0"), 0.0);
}

// Bad input has two different results: a hex colour with a wrong digit count gives opaque black,
// while an unknown name or an incomplete rgb() gives the default, unset colour.
TEST(SvgValues, ColoursByTheirCssMeaning)
{
    const CKTColor red(1, 0, 0, 1);
    const CKTColor none;
    const CKTColor black(0, 0, 0, 1);
    // Short hex digits are doubled, so the 8 in "#f008" is 0x88, or 136/255. Hue wraps by full
    // turns: -240 + 360 and 480 - 360 both land on 120, pure green. The value 1e39 is beyond the
    // range of a float, and the negative lightness there ends as 0, hence black.
    const struct {
        const char* text;
        CKTColor expected;
    } cases[] = {
        {"#F00", red},
        {"#ff0000", red},
        {"#f008", CKTColor(1, 0, 0, 0x88 / 255.0)},        // four digits carry alpha
        {"#ff000080", CKTColor(1, 0, 0, 0x80 / 255.0)},    // eight digits carry alpha
        {"#12345", black},                                  // any other count
        {"#g1", black},                                     // two digits
        {"RED", red},
        {"Red", red},
        {" red ", red},
        {"fuchsia", CKTColor(1, 0, 1, 1)},
        {"magenta", CKTColor(1, 0, 1, 1)},
        {"aqua", CKTColor(0, 1, 1, 1)},
        {"cyan", CKTColor(0, 1, 1, 1)},
        {"grey", CKTColor(128 / 255.0, 128 / 255.0, 128 / 255.0, 1)},
        {"lightgrey", CKTColor(211 / 255.0, 211 / 255.0, 211 / 255.0, 1)},
        {"lightgray", CKTColor(211 / 255.0, 211 / 255.0, 211 / 255.0, 1)},
        {"green", CKTColor(0, 128 / 255.0, 0, 1)},
        {"rgb(100%,0%,0%)", red},
        {"rgb(300,0,0)", red},                              // clamped, not wrapped
        {"rgb(-20,0,0)", CKTColor(0, 0, 0, 1)},
        {"rgb( 0 , 128 , 255 )", CKTColor(0, 128 / 255.0, 1, 1)},
        {"rgba(0,0,255,0.5)", CKTColor(0, 0, 1, 0.5)},
        {"rgb(255 0 0 / 50%)", none},                       // the slash form is not read
        {"rgb(1,2)", none},
        {"hsl(120,100%,50%)", CKTColor(0, 1, 0, 1)},
        {"hsl(-240,100%,50%)", CKTColor(0, 1, 0, 1)},       // hue goes round the circle
        {"hsl(480,300%,50%)", CKTColor(0, 1, 0, 1)},        // saturation is capped
        {"hsl(1e39,1e39,-1e39)", CKTColor(0, 0, 0, 1)},     // out of every range: still a colour
        {"none", none},
        {"", none},
        {"nosuchcolour", none},
    };
    for (const auto& c : cases) ExpectSvgColor(SvgParseColor(c.text), c.expected, c.text);
}

TEST(SvgValues, HueBelowOneIsAPercentOfAHundredDegrees)
{
    // hsl(0.5,1,0.5) is read as hue 50 degrees, full saturation, half lightness.
    ExpectSvgColor(SvgParseColor("hsl(0.5,1,0.5)"), SvgParseColor("hsl(50,100%,50%)"), "hsl(0.5,1,0.5)");
    // The comparison above would also pass if both spellings were wrong in the same way, so the
    // colour itself is pinned here. At hue 50 red is full, blue is zero and green is 50/60, about
    // 212.5 of 255.
    const CKTColor yellowish = SvgParseColor("hsl(50,100%,50%)");
    EXPECT_NEAR(yellowish.r, 1.0, 1e-6);
    // A tolerance of one and a half bytes accepts 212.5 whether it is cut to 212 or rounded to
    // 213.
    EXPECT_NEAR(yellowish.g, 213 / 255.0, 1.5 / 255.0);
    EXPECT_NEAR(yellowish.b, 0.0, 1e-6);
}

// The expected colour is asked from the system at run time, since it depends on the user's
// settings and a fixed value would fail on other machines. Names match without regard to case.
TEST(SvgValues, SystemColourNamesGiveTheCurrentSystemColour)
{
    const struct {
        const char* name;
        int index;
    } cases[] = {{"ButtonFace", 15}, {"threedface", 15}, {"WindowText", 8}, {"InfoBackground", 24}, {"Scrollbar", 0}};
    for (const auto& c : cases)
        ExpectSvgColor(SvgParseColor(c.name), CKTColor::FromColorRef(GetSysColor(c.index), 1.0), c.name);
}

// Fractions are cut, not rounded: 50% of 255 is 127.5 and gives 127, and 12.9 gives 12. Values
// outside 0 to 255 stop at the nearer limit, and text without a number gives 0.
TEST(SvgValues, ColourComponentsAreClampedBytes)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"100%", 255}, {"50%", 127}, {"300", 255}, {"-5", 0}, {"12.9", 12}, {"150%", 255}, {"x", 0}};
    for (const auto& c : cases) EXPECT_EQ(SvgParseColorComponent(c.text), c.expected) << c.text;
}

// A paint ends as a flag, a reference, a colour or nothing. A url() reference wins over other
// words in the text, so "x url(#g1) red" sets no colour.
TEST(SvgValues, PaintsSetFlagsReferencesOrColours)
{
    // Transparency goes into the brush's opacity, not the colour's alpha: "transparent" is opaque
    // black with opacity 0. Rows such as "inherit" and "" expect the values of an untouched brush.
    const struct {
        const char* text;
        int none;
        int currentColor;
        const char* reference;
        CKTColor color;
        double opacity;
    } cases[] = {
        {"none", 1, 0, "", CKTColor(), 1.0},
        {"currentColor", 0, 1, "", CKTColor(), 1.0},
        {"transparent", 0, 0, "", CKTColor(0, 0, 0, 1), 0.0},
        {"inherit", 0, 0, "", CKTColor(), 1.0},
        {"url(#g1)", 0, 0, "g1", CKTColor(), 1.0},
        {"url('#g1')", 0, 0, "g1", CKTColor(), 1.0},
        {"x url(#g1) red", 0, 0, "g1", CKTColor(), 1.0},
        {"url(\"#g1\")", 0, 0, "", CKTColor(), 1.0},     // double quotes are no reference...
        {"#g1", 0, 0, "", CKTColor(0, 0, 0, 1), 1.0},    // ...and a bare id reads as a colour
        {"rgba(0,0,0,0)", 0, 0, "", CKTColor(), 1.0},    // the empty colour leaves the paint unset
        {"blue", 0, 0, "", CKTColor(0, 0, 1, 1), 1.0},
        {"", 0, 0, "", CKTColor(), 1.0},
    };
    for (const auto& c : cases) {
        // A new brush for each row keeps a flag or reference set by one text from showing up in
        // the next.
        CKTSVGBrush brush;
        // The result is TRUE even for empty text and "inherit", so it does not tell a caller
        // whether a paint was set; the brush's fields do.
        EXPECT_TRUE(SvgParsePaint(c.text, brush));
        EXPECT_EQ(brush.m_none, c.none) << c.text;
        EXPECT_EQ(brush.m_currentColor, c.currentColor) << c.text;
        EXPECT_STREQ(brush.m_paintReference, c.reference) << c.text;
        ExpectSvgColor(brush.GetColor(), c.color, c.text);
        EXPECT_EQ(brush.GetOpacity(), c.opacity) << c.text;
    }
}

// The closing parenthesis and quote may be missing, and text before or after the reference is
// ignored. An id without url( gives empty text.
TEST(SvgValues, UrlReferencesAreFoundAnywhere)
{
    EXPECT_STREQ(SvgResolveUrlReference("url(#a"), "a");
    EXPECT_STREQ(SvgResolveUrlReference("url('#a"), "a");
    EXPECT_STREQ(SvgResolveUrlReference("fill: url(#grad-2) none"), "grad-2");
    EXPECT_STREQ(SvgResolveUrlReference("#a"), "");
}

// Each word goes to both parsers, which shows that a keyword of the other kind changes nothing:
// "square" leaves the join at 0 and "bevel" leaves the caps at 0. "round" belongs to both.
TEST(SvgValues, StrokeKeywordsSetCapsAndJoins)
{
    const struct {
        const char* text;
        int cap;
        int join;
        BOOL changed;
    } cases[] = {
        {"round", 2, 2, TRUE}, {"square", 1, 0, TRUE}, {"butt", 0, 0, FALSE},
        {"bevel", 0, 1, TRUE}, {"miter-clip", 0, 3, TRUE}, {"", 0, 0, FALSE},
    };
    for (const auto& c : cases) {
        // Caps and joins get separate styles, so that neither parser's effect can hide behind the
        // other's. One cap keyword has to set the start, end and dash caps together.
        CKTStrokeStyle capped;
        const BOOL capChanged = SvgParseLineCap(c.text, capped);
        EXPECT_EQ(capped.GetStartCap(), c.cap) << c.text;
        EXPECT_EQ(capped.GetEndCap(), c.cap) << c.text;
        EXPECT_EQ(capped.GetDashCap(), c.cap) << c.text;
        CKTStrokeStyle joined;
        const BOOL joinChanged = SvgParseLineJoin(c.text, joined);
        EXPECT_EQ(joined.GetLineJoin(), c.join) << c.text;
        // "butt" asks for the value the style already has and reports FALSE, just as empty text
        // does. The two results are joined here, so a failure does not say which parser caused it.
        EXPECT_EQ(capChanged || joinChanged, c.changed) << c.text;
    }
}

// A comma separates dashes here, whereas in a single length it is a decimal separator. Reading
// stops at the first token that is no number, so "4 x 2" keeps just the 4.
TEST(SvgValues, DashArraysAndOffsets)
{
    const struct {
        const char* text;
        std::vector<float> dashes;
    } cases[] = {{"5,3 2", {5, 3, 2}}, {"none", {}}, {"4 x 2", {4}}, {"1e1,2.5", {10, 2.5f}}};
    for (const auto& c : cases) {
        CKTStrokeStyle style;
        EXPECT_TRUE(SvgParseDashArray(c.text, style));
        // Whole vectors of floats can be compared exactly because the expected values, 2.5
        // included, have exact binary forms.
        EXPECT_EQ(style.GetDashes(), c.dashes) << c.text;
    }
    CKTStrokeStyle style;
    SvgParseDashOffset(" 1in ", style);
    // The offset is read as a length with its unit, so one inch becomes 96, and the spaces around
    // it are ignored.
    EXPECT_EQ(style.GetDashOffset(), 96.0f);
}

// A sign or a second decimal point starts a new number, as "10-5" and "1.5.5" show, but a sign
// right after an exponent's e belongs to the number, so "1e-5" stays whole. A command letter
// becomes a token of its own.
TEST(SvgValues, SplittersSeparateNumbersWrittenTogether)
{
    const struct {
        const char* text;
        const char* separators;
        std::vector<std::string> tokens;
    } cases[] = {
        {"10-5", ",", {"10", "-5"}},
        {"1.5.5", ",", {"1.5", ".5"}},
        {"1e-5", ",", {"1e-5"}},
        {"M10,20", ",", {"M", "10", "20"}},
        {"m-1-2l.5.5z", ",", {"m", "-1", "-2", "l", ".5", ".5", "z"}},
        {"2E+3 4", ",", {"2E+3", "4"}},
        {"50%", ",", {"50%"}},
        {" \t\n", ",", {}},
    };
    for (const auto& c : cases) {
        std::vector<CString> tokens;
        // The returned count must equal the number of tokens stored, and is 0 for text that holds
        // just whitespace.
        EXPECT_EQ(SvgSplitNumbers(c.text, c.separators, tokens), static_cast<INT_PTR>(c.tokens.size())) << c.text;
        EXPECT_EQ(TokenStrings(tokens), c.tokens) << c.text;
    }
    std::vector<CString> tokens;
    // Unlike the number splitter, this one keeps words whole, which transform names need. With the
    // parentheses as separators, ")scale" needs no space before the name.
    SvgSplitTokens("translate(10, 20)scale(2)", ",()", tokens);
    EXPECT_EQ(TokenStrings(tokens), (std::vector<std::string>{"translate", "10", "20", "scale", "2"}));
}

// The steps share one index and depend on their order: a successful read moves it to the next
// token, a refused one leaves it in place.
TEST(SvgValues, NumberTokensStopAtLetters)
{
    std::vector<CString> tokens;
    SvgSplitNumbers("5 M rotate", ",", tokens);
    // The checks below rely on this split replacing the tokens of the one before, leaving "5", "M"
    // and "rotate" at 0, 1 and 2.
    SvgSplitTokens("5 M rotate", ",", tokens);
    INT_PTR index = 0;
    double number = 0;
    EXPECT_TRUE(SvgReadNumberToken(tokens, index, number, TRUE));
    EXPECT_EQ(number, 5.0);
    EXPECT_FALSE(SvgReadNumberToken(tokens, index, number, TRUE)) << "a one-letter token is a command";
    // The index still points at "M", so the caller can go on to handle it as a command.
    EXPECT_EQ(index, 1);
    index = 2;
    EXPECT_FALSE(SvgReadNumberToken(tokens, index, number, FALSE)) << "a name ends a transform's numbers";
    // The same token at index 2 is read again, this time as part of a list. It holds no digits and
    // so gives 0, and the index moves past the last token.
    EXPECT_TRUE(SvgReadNumberToken(tokens, index, number, TRUE)) << "long tokens are numbers in lists";
    EXPECT_EQ(number, 0.0);
    EXPECT_FALSE(SvgReadNumberToken(tokens, index, number, TRUE)) << "past the end";
}

// Matrices stay separate and in the order written; they are not multiplied together. Rows that
// lack arguments or have an unknown name add none.
TEST(SvgValues, TransformListsAppendMatricesInOrder)
{
    // Marks a rotation centre that was not given. Zero would not do, since (0,0) is a valid
    // centre.
    const double kNoCentre = -DBL_MAX;
    // Six values follow the order of SVG's matrix(), so rotate(90) is cos, sin, -sin, cos and no
    // offset: 0, 1, -1, 0, 0, 0. A given centre is kept beside the matrix, not worked into its
    // offsets. A second scale factor of 0 counts as missing, skewX stores four values, and a
    // seventh matrix number is skipped. Mode 0 gives rotate(90) the centre (0,0), where mode 1
    // leaves it unset.
    const struct {
        const char* text;
        int mode;
        std::vector<std::vector<double>> matrices;
        std::vector<CKTPoint> centres;
    } cases[] = {
        {"translate(10)", 1, {{1, 0, 0, 1, 10, 0}}, {{kNoCentre, kNoCentre, 0}}},
        {"scale(2)", 1, {{2, 0, 0, 2, 0, 0}}, {{kNoCentre, kNoCentre, 0}}},
        {"scale(2 0)", 1, {{2, 0, 0, 2, 0, 0}}, {{kNoCentre, kNoCentre, 0}}},
        {"rotate(90 50 50)", 1, {{0, 1, -1, 0, 0, 0}}, {{50, 50, 0}}},
        {"rotate(90)", 1, {{0, 1, -1, 0, 0, 0}}, {{kNoCentre, kNoCentre, 0}}},
        {"rotate(90)", 0, {{0, 1, -1, 0, 0, 0}}, {{0, 0, 0}}},
        {"translate(10,20) scale(2)", 1, {{1, 0, 0, 1, 10, 20}, {2, 0, 0, 2, 0, 0}},
         {{kNoCentre, kNoCentre, 0}, {kNoCentre, kNoCentre, 0}}},
        {"matrix(1 2 3 4 5 6)", 1, {{1, 2, 3, 4, 5, 6}}, {{kNoCentre, kNoCentre, 0}}},
        {"matrix(1,2,3,4,5,6,7) translate(1 1)", 1, {{1, 2, 3, 4, 5, 6}, {1, 0, 0, 1, 1, 1}},
         {{kNoCentre, kNoCentre, 0}, {kNoCentre, kNoCentre, 0}}},
        {"matrix(1 2)", 1, {}, {}},
        {"skewX(45)", 1, {{1, 0, 1, 1}}, {{kNoCentre, kNoCentre, 0}}},
        {"spin(3) translate()", 1, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<CKTTransformMatrix> transforms;
        SvgParseTransformList(c.text, c.mode, transforms);
        // This has to stop the test on a mismatch: the loop below indexes the expected vectors by
        // the number of parsed transforms and would run past their end.
        ASSERT_EQ(transforms.size(), c.matrices.size()) << c.text;
        for (std::size_t m = 0; m < transforms.size(); ++m) {
            ASSERT_EQ(transforms[m].GetValueCount(), static_cast<INT_PTR>(c.matrices[m].size())) << c.text;
            // The tolerance is needed because the cosine of 90 degrees comes out near 6e-17, not
            // exactly 0.
            for (int v = 0; v < transforms[m].GetValueCount(); ++v)
                EXPECT_NEAR(transforms[m].GetValue(v), c.matrices[m][static_cast<std::size_t>(v)], 1e-12) << c.text;
            EXPECT_EQ(transforms[m].GetCentre(), c.centres[m]) << c.text;
        }
    }
}

// A property in the style beats the attribute of the same meaning: red at 0.5 wins over blue at 1.
// Missing opacity means 1, and offsets are limited to 0 to 1, so 150% becomes 1 and -2 becomes 0.
TEST(SvgValues, GradientStopsTakeTheStyleOverTheAttributes)
{
    // An unknown colour name gives opaque black for a stop, whereas SvgParseColor alone returns
    // the unset colour. In the "#00ff0080" row the alpha of 128/255 gives way to the opacity 0.25.
    const struct {
        const char* style;
        const char* color;
        const char* opacity;
        const char* offset;
        CKTColor expected;
        double position;
    } cases[] = {
        {"stop-color: red; stop-opacity:0.5", "blue", "1", "0", CKTColor(1, 0, 0, 0.5), 0},
        {"", "blue", "", "150%", CKTColor(0, 0, 1, 1), 1},
        {"", "#00ff0080", "0.25", "50%", CKTColor(0, 1, 0, 0.25), 0.5},  // the colour's own alpha is dropped
        {"", "nonsense", "", "0.3", CKTColor(0, 0, 0, 1), 0.3},
        {"", "red", "", "-2", CKTColor(1, 0, 0, 1), 0},
    };
    for (const auto& c : cases) {
        const CKTBrushGradientStop stop = SvgParseGradientStop(c.style, c.color, c.opacity, c.offset);
        ExpectSvgColor(stop.color, c.expected, c.color);
        EXPECT_NEAR(stop.position, c.position, 1e-6) << c.offset;
    }
}

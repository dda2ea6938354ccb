// Presentation attributes, "style" attributes, style sheets and the rule
// pass, and what drawing resolves from them: paints, opacities, stroke
// width and dashes, text formats, fill rules and paint order.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/KTSVGEllipse.h"
#include "toolkit/graphics/svg/KTSVGLinearGradient.h"
#include "toolkit/graphics/svg/KTSVGRect.h"
#include "toolkit/graphics/svg/KTSVGText.h"
#include "toolkit/graphics/svg/SvgValues.h"
#include "toolkit/graphics/xml/KTXmlDocument.h"

namespace kt_svg_styles_test {

namespace {

const CKTColor kRed(1, 0, 0, 1);
const CKTColor kBlue(0, 0, 1, 1);
const CKTColor kLime(0, 1, 0, 1);
const CKTColor kYellow(1, 1, 0, 1);

// A rect under root (or under parent when given) whose attributes are read
// from the XML text of one element.
CKTSVGRect* ReadRect(CKTSVGGroup& parent, const char* xml)
{
    CKTXmlDocument document;
    CKTXmlElement element;
    EXPECT_TRUE(document.LoadXmlText(xml)) << xml;
    EXPECT_TRUE(document.GetDocumentElement(element));
    auto* rect = new CKTSVGRect;
    // Name and parent have to be in place before the attributes are read: rules already held by
    // the ancestors are matched by element name or class at that moment, and relative font sizes
    // need the parent.
    rect->m_elementName = "rect";
    rect->m_parent = &parent;
    rect->ReadStyleAttributes(element, FALSE);
    // From here on the parent owns the rect, and the returned pointer is borrowed.
    parent.AddChild(rect);
    return rect;
}

// Returns the record by value, so a test can hold a parsed style as a constant.
CKTSVGStyle ParsedStyle(const char* text)
{
    CKTSVGStyle style;
    SvgParseStyleDeclarations(style, text);
    return style;
}

}  // namespace

// A name must match as a whole, so neither "xfill" nor "fill-rule" answers for "fill", while
// blanks around the name and the value are dropped. With a repeated name the first declaration is
// returned. A missing declaration and one with an empty value both give an empty string, so
// callers cannot tell them apart.
TEST(KTSVGStyles, DeclarationsAreFoundByWholeNameBeforeAColon)
{
    const struct {
        const char* block;
        const char* name;
        const char* value;
    } cases[] = {
        {"fill:red;fill-opacity:0.5", "fill", "red"},
        {"fill:red;fill-opacity:0.5", "fill-opacity", "0.5"},
        {"fill-opacity:0.5;fill:red", "fill", "red"},
        {"fill :red", "fill", "red"},
        {"  fill\t:  red  ; stroke: blue", "stroke", "blue"},
        {"xfill:red", "fill", ""},
        {"fill-rule:evenodd", "fill", ""},
        {"fill:blue;fill:red", "fill", "blue"},
        {"stroke:none fill:red", "fill", "red"},
        {"fill", "fill", ""},
        {"", "fill", ""},
        {"fill:", "fill", ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(SvgFindDeclaration(c.block, c.name), c.value) << c.block;
    // The unknown name "colour" is passed over without disturbing the declarations around it.
    const CKTSVGStyle style = ParsedStyle("fill:red;fill-opacity:0.5;colour:x;paint-order:stroke");
    EXPECT_STREQ(style.m_fill, "red");
    EXPECT_STREQ(style.m_fillOpacity, "0.5");
    EXPECT_STREQ(style.m_paintOrder, "stroke");
    EXPECT_TRUE(style.m_stroke.IsEmpty());
    CKTSVGStyle reused = style;
    SvgParseStyleDeclarations(reused, "stroke:red");
    EXPECT_TRUE(reused.m_fill.IsEmpty()) << "parsing empties the record first";
}

// One element carries the same property in several places to fix which source wins. The style
// attribute beats fill and opacity given as attributes, while the stroke-linecap attribute beats
// the cap in the style.
TEST(KTSVGStyles, AttributesStyleAttributeAndLaterAttributesOverwriteInOrder)
{
    CKTSVG root;
    CKTStrokeStyle square;
    // The expected cap is obtained from the parser, so the comparison does not depend on the
    // number behind "square".
    SvgParseLineCap("square", square);
    const CKTSVGRect* rect = ReadRect(
        root, "<rect id='r' fill='blue' stroke='lime' opacity='0.5' style='fill:red;stroke-linecap:round;opacity:.25'"
              " stroke-linecap='square' clip-path=' url( #clip ) ' mask='url(#m)' marker-start='url(#a)'"
              " marker-end='b' fill-rule='inherit' paint-order='markers stroke' title='T' desc='D'"
              " transform='translate(1,2)' font-size='12' font-family='Serif' stroke-width='3mm'/>");
    EXPECT_STREQ(rect->m_id, "r");
    EXPECT_STREQ(rect->m_classSelector, "#r") << "the id stands for a missing class";
    EXPECT_EQ(rect->m_fill.GetColor(), kRed) << "the style attribute wins over the fill attribute";
    EXPECT_EQ(rect->m_stroke.GetColor(), kLime);
    EXPECT_DOUBLE_EQ(rect->m_opacity, 0.25);
    EXPECT_EQ(rect->m_strokeStyle.GetStartCap(), square.GetStartCap()) << "the cap attribute wins over the style";
    // The blanks around the reference and inside its brackets are gone, as is the leading #, so
    // the stored text can be compared with an element's id directly.
    EXPECT_STREQ(rect->m_clipReference, "clip");
    EXPECT_STREQ(rect->m_maskReference, "m");
    EXPECT_STREQ(rect->m_startMarker, "a");
    EXPECT_STREQ(rect->m_endMarker, "") << "not a url reference";
    EXPECT_STREQ(rect->m_fillRule, "") << "inherit as an attribute is stored as empty";
    // The value names markers and stroke only; the part left out, fill, is added at the end of the
    // code.
    EXPECT_STREQ(rect->m_paintOrder, "msf");
    EXPECT_STREQ(rect->m_title, "T");
    EXPECT_STREQ(rect->m_description, "D");
    EXPECT_EQ(rect->m_transforms.size(), 1u);
    EXPECT_EQ(rect->m_ownFont, 1);
    EXPECT_STREQ(rect->m_textFormat.GetFamily(), "Serif");
    EXPECT_EQ(rect->m_textFormat.GetSize(), 12.0f);
    // At 96 pixels to the inch and 25.4 mm to the inch, 3 mm is 3 * 96 / 25.4, about 11.339.
    EXPECT_NEAR(rect->m_strokeWidth, 3 * 96 / 25.4, 1e-3);

    const CKTSVGRect* styled = ReadRect(root, "<rect style='fill-rule:inherit;stroke-width:2;fill-opacity:0.4'/>");
    EXPECT_STREQ(styled->m_fillRule, "inherit") << "a declaration keeps it as written";
    // "inherit" arrives in two forms, empty from an attribute and as the word itself from a
    // declaration. The lookup must treat the word as "ask the parent" too; no ancestor sets a rule
    // here, so the default, nonzero, remains.
    EXPECT_TRUE(styled->IsNonZeroFillRule());
    EXPECT_DOUBLE_EQ(styled->m_strokeWidth, 2);
    EXPECT_NEAR(styled->m_fillOpacity, 0.4, 1e-6) << "numbers are read in single precision";
    EXPECT_STREQ(styled->m_classSelector, "");
}

// Display and visibility share one flag, and the style attribute is applied after the attributes.
// With visibility='hidden' the flag drops to 0, and display:inline in the style raises it to 1
// again, while a style that mentions neither leaves it at 0. The keyword is compared with its
// case, so 'Hidden' hides nothing.
TEST(KTSVGStyles, VisibilityFromAttributesAndDeclarations)
{
    const struct {
        const char* xml;
        int visible;
    } cases[] = {
        {"<rect/>", 1},
        {"<rect visibility='hidden'/>", 0},
        {"<rect display='none'/>", 0},
        {"<rect visibility='Hidden'/>", 1},
        {"<rect visibility='hidden' style='fill:red'/>", 0},
        {"<rect visibility='hidden' style='display:inline'/>", 1},
        {"<rect style='visibility:hidden'/>", 0},
    };
    for (const auto& c : cases) {
        CKTSVG root;
        EXPECT_EQ(ReadRect(root, c.xml)->m_visible, c.visible) << c.xml;
    }
}

// The code lists fill, stroke and markers as f, s and m in drawing order. Parts the value does not
// name follow in the default order f, s, m, so "stroke" gives s and then f and m. "normal" and an
// empty value leave the code empty, which means "not set here".
TEST(KTSVGStyles, PaintOrderValuesBecomeCodes)
{
    const struct {
        const char* value;
        const char* code;
    } cases[] = {
        {"stroke", "sfm"}, {"markers stroke", "msf"}, {"normal", ""}, {"", ""},
        {"FILL", "fsm"},   {"stroke fill markers", "sfm"},
    };
    for (const auto& c : cases) {
        CKTSVGRect rect;
        rect.SetPaintOrder(c.value);
        EXPECT_STREQ(rect.m_paintOrder, c.code) << c.value;
    }
    // The setter ignores a second value, so whichever source is applied first decides. Code that
    // calls it must apply the strongest source first.
    CKTSVGRect rect;
    rect.SetPaintOrder("stroke");
    rect.SetPaintOrder("fill");
    EXPECT_STREQ(rect.m_paintOrder, "sfm") << "the first value that reaches an element stays";
}

// A comma list gives one key per selector, and blanks inside a selector are dropped, which turns
// "g rect" into "grect". The last three sheets leave no key behind; a rule for svg and bare
// declarations go to the group that holds the sheet instead.
TEST(KTSVGStyles, StyleSheetsFillTheGroupsRules)
{
    const struct {
        const char* sheet;
        std::vector<const char*> keys;
    } cases[] = {
        {".a, .b { fill: red }", {".a", ".b"}},
        {"g rect{fill:red} #i{stroke:blue}", {"grect", "#i"}},
        {".a{fill:red}\n.a{stroke:blue}", {".a"}},
        {"svg { fill: red }", {}},
        {"fill: red", {}},
        {"{fill:red} .c{}", {}},
    };
    for (const auto& c : cases) {
        CKTSVG root;
        root.ReadStyleSheet(c.sheet);
        // The exact size together with the check for each key also rules out extra entries. Keys
        // are tested with count, because indexing the map would create the missing entry.
        ASSERT_EQ(root.m_rules.size(), c.keys.size()) << c.sheet;
        for (const char* key : c.keys) EXPECT_EQ(root.m_rules.count(key), 1u) << c.sheet << " " << key;
    }
    CKTSVG root;
    // The two .a blocks overlap in stroke alone: fill stays red from the first, and stroke goes
    // from lime to blue.
    root.ReadStyleSheet(".a{fill:red;stroke:lime}\n.a{stroke:blue}\ntext{font-family: Times New Roman;}");
    EXPECT_STREQ(root.m_rules[".a"].m_fill, "red") << "repeated selectors are merged";
    EXPECT_STREQ(root.m_rules[".a"].m_stroke, "blue") << "later values win";
    EXPECT_STREQ(root.m_rules["text"].m_fontFamily, "Times New Roman") << "spaces inside values stay";
    for (const char* sheet : {"svg { fill: red }", "fill: red"}) {
        CKTSVG styled;
        styled.ReadStyleSheet(sheet);
        EXPECT_EQ(styled.m_fill.GetColor(), kRed) << sheet << ": the group holding the sheet is styled";
    }
    // Reading a second sheet into the same group starts from an empty map, so rules from several
    // sheets do not add up through repeated calls.
    root.ReadStyleSheet("#i{fill:red}");
    EXPECT_EQ(root.m_rules.count(".a"), 0u) << "a new sheet empties the rules first";
}

// The sheet is present before the element is read, so its rule is applied first and the attributes
// are written over it: fill ends blue, stroke keeps the rule's red.
TEST(KTSVGStyles, ReadTimeRulesComeBeforeTheAttributes)
{
    CKTSVG root;
    root.ReadStyleSheet(".a{fill:red;stroke:red}");
    const CKTSVGRect* rect = ReadRect(root, "<rect class='a' fill='blue'/>");
    EXPECT_EQ(rect->m_fill.GetColor(), kBlue) << "the attribute wins over a rule applied while reading";
    EXPECT_EQ(rect->m_stroke.GetColor(), kRed);
    // Clearing the selector and the name keeps the element out of a later ApplyCssRules. Otherwise
    // the rule would be applied again, this time over the blue attribute.
    EXPECT_STREQ(rect->m_classSelector, "") << "styled while read: no part in the rule pass";
    EXPECT_STREQ(rect->m_elementName, "");
}

// Here the rules arrive after the elements, so they overwrite attributes. For class 'a b' the fill
// goes from blue to red by .a and on to lime by .b, while stroke stays red because .b does not set
// it. The type rule for rect is a fallback, used when no class rule matched, as for class 'c'.
TEST(KTSVGStyles, TheRulePassAppliesClassesInOrderThenTypes)
{
    CKTSVG root;
    const struct {
        const char* xml;
        CKTColor fill;
        CKTColor stroke;
    } cases[] = {
        {"<rect class='a b' fill='blue'/>", kLime, kRed},  // both classes, b after a, over the attribute
        {"<rect class='b a'/>", kRed, kRed},
        {"<rect class='c'/>", kYellow, CKTColor()},        // no class matched: the type rule
        {"<rect class='a' id='x'/>", kRed, kRed},          // read-time match: nothing more
        {"<rect id='i' class=' i  b'/>", kLime, CKTColor()},
    };
    std::vector<CKTSVGRect*> rects;
    // The root holds no rules yet at this point, so nothing matches during reading and the
    // selectors are kept for the pass.
    for (const auto& c : cases) rects.push_back(ReadRect(root, c.xml));
    // Built by hand without an element name, and with a class that has no rule, so neither kind of
    // rule can reach it.
    auto* circle = new CKTSVGEllipse;
    circle->m_classSelector = ".c";
    root.AddChild(circle);
    // The .i rule is there for the last rect: its class list starts with a blank and has two in
    // the middle, and must still be split into i and b, with b applied last.
    root.ReadStyleSheet(".a{fill:red;stroke:red} .b{fill:lime} rect{fill:yellow} circle{fill:blue} .i{fill:blue}");
    root.ApplyCssRules();
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i]->m_fill.GetColor(), cases[i].fill) << cases[i].xml;
        EXPECT_EQ(rects[i]->m_stroke.GetColor(), cases[i].stroke) << cases[i].xml;
    }
    EXPECT_FALSE(circle->m_fill.HasPaint()) << "only named elements take type rules";
}

// The steps build on each other: paints are added to the same small tree one by one, and after
// each the lookup must stop at the nearest one that counts.
TEST(KTSVGStyles, PaintsResolveThroughTheAncestors)
{
    CKTSVG root;
    auto* group = new CKTSVGGroup;
    root.AddChild(group);
    CKTSVGRect* plain = ReadRect(*group, "<rect/>");
    CKTSVGRect* inherit = ReadRect(*group, "<rect fill='inherit' stroke='currentColor'/>");
    // The second argument allows the default fill. It is written into the element that asked, so
    // the returned reference is to its own black fill, and the sibling rect is still without paint
    // afterwards.
    CKTSVGBrush& black = plain->GetPaintBrush(TRUE, TRUE);
    EXPECT_EQ(&black, &plain->m_fill) << "no fill up to the root: the element's own default fill";
    EXPECT_EQ(black.GetColor(), CKTColor(0, 0, 0, 1));
    EXPECT_EQ(black.GetOpacity(), 1.0);
    EXPECT_TRUE(inherit->GetPaintBrush(TRUE, FALSE).IsEmpty()) << "without default nothing is invented";
    EXPECT_TRUE(inherit->GetPaintBrush(FALSE, TRUE).IsEmpty()) << "currentColor without a colour strokes nothing";

    SvgParsePaint("red", group->m_color);
    EXPECT_EQ(inherit->GetPaintBrush(FALSE, TRUE).GetColor(), kRed) << "currentColor takes the parent's colour";
    SvgParsePaint("blue", root.m_fill);
    EXPECT_EQ(inherit->GetPaintBrush(TRUE, TRUE).GetColor(), kBlue) << "fill=inherit leaves the paint to inherit";
    // The group is nearer than the root with its blue. "none" is a decision and not a missing
    // value, so the search ends here and returns an empty brush marked as none.
    SvgParsePaint("none", group->m_fill);
    CKTSVGBrush& none = inherit->GetPaintBrush(TRUE, TRUE);
    EXPECT_EQ(none.m_none, 1) << "none on an ancestor stops the search";
    EXPECT_TRUE(none.IsEmpty());

    auto* gradient = new CKTSVGLinearGradient;
    gradient->m_id = "g";
    gradient->m_brush.SetGradientStops({{kRed, 0.0}, {kBlue, 1.0}}, CKTBrushGradientPoint(), CKTBrushGradientPoint());
    root.AddChild(gradient);
    // From now on the rect has a paint of its own, and the group's "none" no longer matters.
    SvgParsePaint("url(#g)", inherit->m_fill);
    // The addresses are compared to show that the gradient's brush itself is returned and not a
    // copy; changes made to it are seen by other users of the gradient.
    EXPECT_EQ(&inherit->GetPaintBrush(TRUE, TRUE), &gradient->m_brush) << "a reference draws the gradient's brush";
    SvgParsePaint("url(#missing)", inherit->m_fill);
    EXPECT_EQ(&inherit->GetPaintBrush(TRUE, TRUE), &inherit->m_fill) << "a missing target leaves the paint";
}

// Opacity counts for both paints, fill-opacity and stroke-opacity for their own. In the fourth row
// the fill gets 0.5 * 0.5 * 0.5 = 0.125 and the stroke 0.5 * 0.5 * 0.2 = 0.05. The result -1 means
// that no element on the way set anything, which is different from an opacity of 0, and a product
// above 1 is limited to 1.
TEST(KTSVGStyles, OpacitiesMultiplyDownTheTree)
{
    const struct {
        const char* groupXml;
        const char* childXml;
        double fill;
        double stroke;
    } cases[] = {
        {"<rect/>", "<rect/>", -1, -1},
        {"<rect/>", "<rect opacity='0' fill-opacity='0.5'/>", 0, 0},
        {"<rect opacity='0.5'/>", "<rect fill-opacity='0.8'/>", 0.4, 0.5},
        {"<rect opacity='0.5' fill-opacity='0.5'/>", "<rect stroke-opacity='0.2' opacity='0.5'/>", 0.125, 0.05},
        {"<rect fill-opacity='0.3'/>", "<rect/>", 0.3, -1},
        {"<rect opacity='0'/>", "<rect fill-opacity='1'/>", 0, 0},
        {"<rect opacity='2'/>", "<rect/>", 1, 1},
    };
    for (const auto& c : cases) {
        CKTSVG root;
        CKTXmlDocument document;
        CKTXmlElement element;
        ASSERT_TRUE(document.LoadXmlText(c.groupXml));
        ASSERT_TRUE(document.GetDocumentElement(element));
        auto* group = new CKTSVGGroup;
        root.AddChild(group);
        // The group takes the attributes from a rect's XML; the tag name plays no part in reading
        // them.
        group->ReadStyleAttributes(element, FALSE);
        CKTSVGRect* child = ReadRect(*group, c.childXml);
        EXPECT_NEAR(child->GetFillOpacity(), c.fill, 1e-6) << c.groupXml << c.childXml;
        EXPECT_NEAR(child->GetStrokeOpacity(), c.stroke, 1e-6) << c.groupXml << c.childXml;
    }
}

// Resolving a paint changes the opacity of the stored brush, here to 0.5 * 0.5 = 0.25. The
// original value is saved first, so a second request starts from it again and does not end at
// 0.0625.
TEST(KTSVGStyles, ResolvedBrushesCarryTheOpacityUntilRestored)
{
    CKTSVG root;
    CKTSVGRect* rect = ReadRect(root, "<rect fill='red' opacity='0.5' fill-opacity='0.5'/>");
    CKTSVGBrush& brush = rect->GetPaintBrush(TRUE, TRUE);
    EXPECT_DOUBLE_EQ(brush.GetOpacity(), 0.25);
    EXPECT_DOUBLE_EQ(rect->GetPaintBrush(TRUE, TRUE).GetOpacity(), 0.25) << "asking again changes nothing";
    // Has to follow the drawing of an element, or the brush would keep the reduced opacity. A
    // saved value of -1 marks that nothing is waiting to be restored.
    rect->RestorePaintOpacities();
    EXPECT_DOUBLE_EQ(brush.GetOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(brush.m_savedOpacity, -1);
}

// The pass draws how much is covered, not which colour: the stops turn white and keep their alpha
// times the fill opacity, 0.5 * 0.5 = 0.25 for the first and 1 * 0.5 = 0.5 for the second. The
// work is done on a copy, since other elements may use the same gradient.
TEST(KTSVGStyles, TheAlphaPassPaintsWhiteCoverage)
{
    CKTSVG root;
    root.m_alphaPass = 1;
    auto* gradient = new CKTSVGLinearGradient;
    gradient->m_id = "g";
    gradient->m_brush.SetGradientStops({{CKTColor(1, 0, 0, 0.5), 0.0}, {kBlue, 1.0}}, CKTBrushGradientPoint(),
                                       CKTBrushGradientPoint());
    root.AddChild(gradient);
    CKTSVGRect* rect = ReadRect(root, "<rect fill='url(#g)' fill-opacity='0.5'/>");
    CKTSVGBrush& pass = rect->GetPaintBrush(TRUE, TRUE);
    EXPECT_EQ(&pass, &rect->m_effectiveFill) << "the pass draws a copy";
    ASSERT_EQ(pass.GetGradientStops().size(), 2u);
    EXPECT_EQ(pass.GetGradientStops()[0].color, CKTColor(1, 1, 1, 0.25)) << "stop alpha times the opacity";
    EXPECT_EQ(pass.GetGradientStops()[1].color, CKTColor(1, 1, 1, 0.5));
    EXPECT_EQ(gradient->m_brush.GetGradientStops()[1].color, kBlue) << "the gradient itself is untouched";
    // The flag is static and so shared by all elements of the process. It must be set back to 0
    // right after the check, or later tests would run as if a mask were being prepared.
    CKTSVGBase::s_preparingMask = 1;
    EXPECT_EQ(&rect->GetPaintBrush(TRUE, TRUE), &gradient->m_brush) << "a mask's brush is never a pass copy";
    CKTSVGBase::s_preparingMask = 0;
    rect->RestorePaintOpacities();
}

// The argument chooses what an unset width gives: 1 when a default is wanted, -1 when the caller
// needs to know that nothing was set.
TEST(KTSVGStyles, StrokeWidthsAndDashesScaledByTheWidth)
{
    CKTSVG root;
    auto* group = new CKTSVGGroup;
    root.AddChild(group);
    CKTSVGRect* rect = ReadRect(*group, "<rect/>");
    EXPECT_EQ(rect->GetStrokeWidth(TRUE), 1.0);
    EXPECT_EQ(rect->GetStrokeWidth(FALSE), -1.0);
    group->m_strokeWidth = 0;
    EXPECT_EQ(rect->GetStrokeWidth(TRUE), 0.0) << "the nearest width, 0 included";
    std::unique_ptr<CKTStrokeStyle> copy;
    EXPECT_EQ(rect->GetScaledStrokeStyle(4, copy), nullptr) << "all styles default";
    SvgParseDashArray("4 2", group->m_strokeStyle);
    // Dashes are handed on in multiples of the stroke width, so they are divided by it: at width 2
    // the pattern 4 2 becomes 2 1, at width 4 it becomes 1 0.5. Widths up to 1 use the element's
    // style as it is, without a copy.
    const struct {
        double width;
        bool copied;
        std::vector<float> dashes;
    } cases[] = {{1, false, {4, 2}}, {0.5, false, {4, 2}}, {2, true, {2, 1}}, {4, true, {1, 0.5}}};
    for (const auto& c : cases) {
        // When a copy is made the result is that copy, so the unique_ptr must stay alive as long
        // as the style is in use.
        const CKTStrokeStyle* style = rect->GetScaledStrokeStyle(c.width, copy);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(copy != nullptr, c.copied) << c.width;
        EXPECT_EQ(style->GetDashes(), c.dashes) << c.width;
    }
    EXPECT_EQ(group->m_strokeStyle.GetDashes(), (std::vector<float>{4, 2})) << "the element keeps user units";
    // Placed under the root and not in the group, so it does not see the group's dashes. The copy
    // left over from the last row has to be cleared by the call.
    CKTSVGRect* capped = ReadRect(root, "<rect stroke-linecap='round'/>");
    EXPECT_EQ(capped->GetScaledStrokeStyle(3, copy), &capped->m_strokeStyle) << "no dashes: no copy";
    EXPECT_EQ(copy, nullptr);
}

// The indexes are positions in the paint order code. "stroke" is stored as sfm, so fill is at 1
// and stroke at 0; "markers" becomes mfs, with fill at 1 and stroke at 2. On the child, 'normal'
// and 'inherit' are stored as empty, so the parent's setting still applies.
TEST(KTSVGStyles, FillRuleAndPaintOrderComeFromTheNearestSetting)
{
    const struct {
        const char* parentXml;
        const char* childXml;
        BOOL nonZero;
        int fillIndex;
        int strokeIndex;
    } cases[] = {
        {"<rect/>", "<rect/>", TRUE, 0, 1},
        {"<rect fill-rule='evenodd'/>", "<rect/>", FALSE, 0, 1},
        {"<rect fill-rule='evenodd'/>", "<rect fill-rule='nonzero'/>", TRUE, 0, 1},
        {"<rect fill-rule='evenodd'/>", "<rect fill-rule='inherit'/>", FALSE, 0, 1},
        {"<rect paint-order='stroke'/>", "<rect/>", TRUE, 1, 0},
        {"<rect paint-order='stroke'/>", "<rect paint-order='normal'/>", TRUE, 1, 0},
        {"<rect paint-order='markers'/>", "<rect/>", TRUE, 1, 2},
    };
    for (const auto& c : cases) {
        CKTSVG root;
        CKTXmlDocument document;
        CKTXmlElement element;
        ASSERT_TRUE(document.LoadXmlText(c.parentXml));
        ASSERT_TRUE(document.GetDocumentElement(element));
        auto* group = new CKTSVGGroup;
        root.AddChild(group);
        group->ReadStyleAttributes(element, FALSE);
        const CKTSVGRect* child = ReadRect(*group, c.childXml);
        EXPECT_EQ(child->IsNonZeroFillRule(), c.nonZero) << c.parentXml << c.childXml;
        EXPECT_EQ(child->GetFillOrderIndex(), c.fillIndex) << c.parentXml << c.childXml;
        EXPECT_EQ(child->GetStrokeOrderIndex(), c.strokeIndex) << c.parentXml << c.childXml;
    }
}

// A format counts as complete when it has a size. The addresses are compared to show which element
// supplies the format, since equal contents would not tell.
TEST(KTSVGStyles, TextFormatsComeFromTheNearestCompleteFormatOrTheDocument)
{
    CKTSVG root;
    const CKTTextFormat& document = root.GetDefaultTextFormat();
    EXPECT_FALSE(document.GetFamily().IsEmpty()) << "the regular UI font";
    EXPECT_NE(document.GetSize(), 0.0f);
    EXPECT_EQ(document.GetTextAlignment(), 0);
    auto* group = new CKTSVGGroup;
    root.AddChild(group);
    auto* text = new CKTSVGText;
    group->AddChild(text);
    EXPECT_EQ(&text->GetTextFormat(), &root.m_defaultTextFormat);
    group->ApplyStyleText("font-family:Serif;font-size:20");
    EXPECT_EQ(&text->GetTextFormat(), &group->m_textFormat);
    // The text had no format of its own, so it first takes over the group's, with Serif and size
    // 20, and then applies its declarations: 50 % of 20 gives 10.
    text->ApplyStyleText("font-size:50%;font-weight:bold;text-anchor:middle");
    EXPECT_EQ(&text->GetTextFormat(), &text->m_textFormat);
    EXPECT_EQ(text->m_textFormat.GetSize(), 10.0f) << "a percentage of the parent's size";
    EXPECT_STREQ(text->m_textFormat.GetFamily(), "Serif") << "the own format starts as the inherited one";
    EXPECT_EQ(text->m_textFormat.GetWeight(), 700);
    EXPECT_EQ(text->m_textFormat.GetTextAlignment(), 2);
    // With the size gone the group's own format is passed over, and the lookup ends at the
    // document's default.
    group->m_textFormat.SetFontSize(0);
    EXPECT_EQ(&group->GetTextFormat(), &root.m_defaultTextFormat) << "a format without size does not count";
}

}  // namespace kt_svg_styles_test

// What elements read through the XML wrappers and keyword setters: gradient
// stops, transform lists, lengths with percentages, font keywords.
#include <cfloat>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/KTSVGLinearGradient.h"
#include "toolkit/graphics/svg/KTSVGRadialGradient.h"
#include "toolkit/graphics/svg/KTSVGText.h"
#include "toolkit/graphics/xml/KTXmlDocument.h"
#include "toolkit/graphics/xml/KTXmlNodeList.h"

namespace {

// Uses EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
// function that returns one. After a failed load the test therefore goes on with whatever element
// came back.
CKTXmlElement LoadXmlRoot(CKTXmlDocument& document, const char* text)
{
    CKTXmlElement root;
    EXPECT_TRUE(document.LoadXmlText(text)) << text;
    EXPECT_TRUE(document.GetDocumentElement(root));
    return root;
}

}  // namespace

// Five nodes and texts go in and two stops come out: the text, the desc element and the
// capitalised Stop are passed over. The second stop takes lime and opacity .5 from its style,
// giving (0, 1, 0, 0.5).
TEST(KTSVGReading, GradientStopsComeFromStopElementsInOrder)
{
    CKTXmlDocument document;
    CKTXmlElement root = LoadXmlRoot(document,
                                  "<linearGradient><stop offset='0' stop-color='red'/> <desc>x</desc>"
                                  "<stop offset='150%' stop-color='blue' style='stop-color:lime;stop-opacity:.5'/>"
                                  "<Stop offset='1'/></linearGradient>");
    CKTXmlNodeList children;
    ASSERT_TRUE(root.GetChildNodes(children));
    // Starts with three entries so that the final size of two shows that the old content is
    // dropped.
    std::vector<CKTBrushGradientStop> stops = {{}, {}, {}};
    EXPECT_EQ(CKTSVGGradient::ReadStops(children, stops), 2) << "names are compared case-sensitively";
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].color, CKTColor(1, 0, 0, 1));
    EXPECT_EQ(stops[0].position, 0.0);
    EXPECT_EQ(stops[1].color, CKTColor(0, 1, 0, 0.5)) << "the style wins over the attribute";
    EXPECT_EQ(stops[1].position, 1.0) << "150 % is clamped";
}

// Reading without append empties the list before the attribute is looked up, so a missing
// attribute returns FALSE and also loses the earlier transforms. With append the two entries stay
// and the rotation becomes the third.
TEST(KTSVGReading, TransformAttributesReplaceOrAppend)
{
    CKTXmlDocument document;
    CKTXmlElement element = LoadXmlRoot(document, "<g transform='translate(10,20) scale(2)' other='rotate(90)'/>");
    CKTSVGLinearGradient linear;
    EXPECT_TRUE(linear.ReadTransform(element, "transform", FALSE));
    EXPECT_EQ(linear.m_transforms.size(), 2u);
    EXPECT_TRUE(linear.ReadTransform(element, "other", TRUE));
    ASSERT_EQ(linear.m_transforms.size(), 3u);
    EXPECT_EQ(linear.m_transforms[2].GetCentre().x, -DBL_MAX) << "no centre";
    EXPECT_FALSE(linear.ReadTransform(element, "missing", FALSE));
    EXPECT_TRUE(linear.m_transforms.empty()) << "without append the list is emptied first";
    CKTSVGRadialGradient radial;
    radial.ReadTransform(element, "other", FALSE);
    ASSERT_EQ(radial.m_transforms.size(), 1u);
    EXPECT_EQ(radial.m_transforms[0].GetCentre(), CKTPoint(0, 0, 0)) << "radial gradients turn about the origin";
}

TEST(KTSVGReading, LengthsResolvePercentagesAgainstTheViewport)
{
    CKTXmlDocument document;
    CKTXmlElement element = LoadXmlRoot(document, "<rect x='10%' width='50%' y='2in' h='0%'/>");
    CKTSVG root;
    root.m_viewBox = CKTRect(100, 300, 0, 50);
    auto* text = new CKTSVGText;
    root.AddChild(text);
    // The viewport is 200 wide and starts at 100: 10 % as a position is 20 + 100 = 120, and 50 %
    // as a size is 100. Two inches are 2 * 96 = 192 pixels.
    EXPECT_DOUBLE_EQ(text->ReadLength(element, "x", TRUE, FALSE, 0), 120);
    EXPECT_DOUBLE_EQ(text->ReadLength(element, "width", TRUE, TRUE, 0), 100);
    EXPECT_DOUBLE_EQ(text->ReadLength(element, "y", FALSE, FALSE, 0), 192);
    // A length of 0 % is a value like any other and gives 0; the fallback of 3 is used only when
    // the attribute is missing.
    EXPECT_DOUBLE_EQ(text->ReadLength(element, "h", FALSE, FALSE, 3), 0);
    EXPECT_DOUBLE_EQ(text->ReadLength(element, "missing", FALSE, FALSE, 3), 3);
    CKTSVGText orphan;
    EXPECT_DOUBLE_EQ(orphan.ReadLength(element, "x", TRUE, FALSE, 0), 0) << "nothing to resolve against";
}

TEST(KTSVGReading, FontKeywordsChangeTheOwnTextFormat)
{
    CKTSVG root;
    root.m_defaultTextFormat.SetFontFamily("Sans");
    root.m_defaultTextFormat.SetFontSize(20);
    auto* text = new CKTSVGText;
    root.AddChild(text);
    // The element is reused from row to row, so the order matters: "x" follows "600" and must go
    // back to 400 instead of keeping 600. Numbers that are too large are capped at 1000.
    const struct {
        const char* weight;
        int expected;
    } weights[] = {{"bold", 700}, {"normal", 400}, {"bolder", 400}, {"lighter", 400}, {"600", 600}, {"x", 400}, {"1e12", 1000}, {"-5", 400}};
    for (const auto& c : weights) {
        text->SetFontWeight(c.weight);
        EXPECT_EQ(text->m_textFormat.GetWeight(), c.expected) << c.weight;
    }
    text->SetFontWeight("inherit");
    EXPECT_EQ(text->m_textFormat.GetWeight(), 400);
    EXPECT_EQ(text->m_ownFont, 1);
    EXPECT_EQ(text->m_textFormat.GetSize(), 20.0f) << "the own format starts as the document's";
    // "inherit" comes right after "oblique" and must leave its 1 in place; the unknown anchor
    // below does the same with the 2 from "middle".
    const struct {
        const char* style;
        int expected;
    } styles[] = {{"italic", 2}, {"oblique", 1}, {"inherit", 1}, {"normal", 0}};
    for (const auto& c : styles) {
        text->SetFontStyle(c.style);
        EXPECT_EQ(text->m_textFormat.GetStyle(), c.expected) << c.style;
    }
    const struct {
        const char* anchor;
        int expected;
    } anchors[] = {{"end", 1}, {"middle", 2}, {"nonsense", 2}, {"start", 0}};
    for (const auto& c : anchors) {
        text->SetTextAnchor(c.anchor);
        EXPECT_EQ(text->m_textFormat.GetTextAlignment(), c.expected) << c.anchor;
    }
    // Half the font size of 20 in each direction. Positive is downwards, as the y axis points down
    // in SVG.
    const struct {
        const char* shift;
        double expected;
    } shifts[] = {{"sub", 10}, {"super", -10}, {"baseline", 0}};
    for (const auto& c : shifts) {
        text->SetBaselineShift(c.shift);
        EXPECT_EQ(text->m_baselineShift, c.expected) << c.shift;
    }
}

TEST(KTSVGReading, RootScalesAndMessages)
{
    CKTSVG root;
    root.m_renderScaleX = 2;
    EXPECT_EQ(root.GetScaleY(), 2) << "a scale y of 0 follows x";
    root.m_renderScaleY = 3;
    EXPECT_EQ(root.GetScaleY(), 3);
    // The flag is set on the outermost document alone, with a nested document between it and the
    // text, so both questions have to pass the nearer one.
    root.m_alphaPass = 1;
    auto* nested = new CKTSVG;
    root.AddChild(nested);
    auto* text = new CKTSVGText;
    nested->AddChild(text);
    EXPECT_EQ(text->GetMessageList(), &root.m_messages) << "the outermost document's list";
    EXPECT_EQ(text->IsAlphaPass(), 1);
    CKTSVGText orphan;
    // Without a document above it an element has no message list, so code that reports messages
    // must expect null.
    EXPECT_EQ(orphan.GetMessageList(), nullptr);
}

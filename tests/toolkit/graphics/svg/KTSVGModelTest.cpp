// The element tree built by hand: lookups, bounds, percentages, clipping
// geometry, copies and the colour operations over the tree.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingGraphicsManager.h"
#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/KTSVGClipPath.h"
#include "toolkit/graphics/svg/KTSVGEllipse.h"
#include "toolkit/graphics/svg/KTSVGLine.h"
#include "toolkit/graphics/svg/KTSVGLinearGradient.h"
#include "toolkit/graphics/svg/KTSVGMarker.h"
#include "toolkit/graphics/svg/KTSVGMask.h"
#include "toolkit/graphics/svg/KTSVGPath.h"
#include "toolkit/graphics/svg/KTSVGPolygon.h"
#include "toolkit/graphics/svg/KTSVGRadialGradient.h"
#include "toolkit/graphics/svg/KTSVGRect.h"
#include "toolkit/graphics/svg/KTSVGSymbol.h"
#include "toolkit/graphics/svg/KTSVGText.h"
#include "toolkit/graphics/svg/SvgValues.h"

namespace {

// The returned pointer is only borrowed: AddChild hands the element to the parent, which keeps it
// in m_children, so the pointer is good for as long as that parent lives and must not be deleted
// by the test. The id goes in before AddChild, so the element is complete when it joins the tree.
template <class Element>
Element* AddElement(CKTSVGGroup& parent, const char* id = "")
{
    auto* element = new Element;
    element->m_id = id;
    parent.AddChild(element);
    return element;
}

// Takes a corner and a size, while CKTRect is written as left, right, top, bottom. Mixing the two
// up is easy: a rect added with 1, 2, 3, 4 has the bounds CKTRect(1, 4, 2, 6).
CKTSVGRect* AddSvgRect(CKTSVGGroup& parent, const char* id, double x, double y, double w, double h)
{
    auto* rect = AddElement<CKTSVGRect>(parent, id);
    rect->m_position = CKTPoint(x, y);
    rect->m_width = w;
    rect->m_height = h;
    return rect;
}

// Going through the paint parser lets a test use the same strings as an SVG attribute: names, hex
// colours and references such as url(#g).
void SetFill(CKTSVGBase& element, const char* paint)
{
    SvgParsePaint(paint, element.m_fill);
}

// Expected colours come from the parser that also produces the fills, so the two sides can be
// compared with EXPECT_EQ without a rounding difference between them.
CKTColor NamedSvgColor(const char* text)
{
    return SvgParseColor(text);
}

}  // namespace

// ---- lookups ----

TEST(KTSVGModel, FindByIdTakesTheFirstInDocumentOrder)
{
    // The group joins the root before the second twin, which sits one level higher. A
    // breadth-first search would return the second twin, so the expected result tells the two
    // search orders apart.
    CKTSVG root;
    auto* group = AddElement<CKTSVGGroup>(root, "g");
    CKTSVGRect* first = AddSvgRect(*group, "twin", 0, 0, 1, 1);
    CKTSVGRect* second = AddSvgRect(root, "twin", 0, 0, 2, 2);
    CKTSVGRect* anonymous = AddSvgRect(root, "", 0, 0, 3, 3);
    EXPECT_EQ(root.FindById("twin", FALSE), first) << "depth first: the group's child comes before its sibling";
    EXPECT_NE(second, nullptr);
    // One rect in the tree really has an empty id, so a plain string comparison would return it
    // here. The lookup has to refuse the empty id itself.
    EXPECT_EQ(root.FindById("", FALSE), nullptr) << "an empty id is never found";
    EXPECT_NE(anonymous, nullptr);
    EXPECT_EQ(root.FindById("g", FALSE), group);
    EXPECT_EQ(group->FindById("twin", TRUE), nullptr) << "defs-only search skips a plain group";
    // The flag is set on the group that is asked, and that is enough for its plain child to be
    // found by the search limited to defs.
    group->m_defs = 1;
    EXPECT_EQ(group->FindById("twin", TRUE), first);
}

// Keys hold the selector as written, with the dot for a class and the bare name for an element
// type. The .warn rule sits two groups below the root, so the lookup has to walk down through
// nested groups. An unknown or empty selector gives FALSE.
TEST(KTSVGModel, FindStyleLooksUpRulesFromTheRoot)
{
    CKTSVG root;
    auto* outer = AddElement<CKTSVGGroup>(root);
    auto* inner = AddElement<CKTSVGGroup>(*outer);
    inner->m_rules[".warn"].m_fill = "red";
    root.m_rules["rect"].m_stroke = "blue";
    CKTSVGStyle style;
    EXPECT_TRUE(root.FindStyle(".warn", style));
    EXPECT_STREQ(style.m_fill, "red");
    EXPECT_TRUE(root.FindStyle("rect", style));
    EXPECT_STREQ(style.m_stroke, "blue");
    EXPECT_FALSE(root.FindStyle(".missing", style));
    EXPECT_FALSE(root.FindStyle("", style));
    // The rect hangs under the same root that could answer for .warn, yet it finds nothing: the
    // search goes down from the element asked and does not climb to its ancestors.
    EXPECT_FALSE(AddSvgRect(root, "r", 0, 0, 1, 1)->FindStyle(".warn", style)) << "leaves hold no rules";
}

// Covers the three ways a field can meet its counterpart. Fill is set on both sides and the other
// record wins, stroke is set only in the base and stays blue, paint order is set only in the other
// record and is taken over. An empty field in the other record therefore means "not set" and must
// not erase anything.
TEST(KTSVGModel, StyleMergeTakesWhatTheOtherSets)
{
    CKTSVGStyle base;
    base.m_fill = "red";
    base.m_stroke = "blue";
    CKTSVGStyle over;
    over.m_fill = "green";
    over.m_paintOrder = "stroke";
    base.MergeFrom(over);
    EXPECT_STREQ(base.m_fill, "green");
    EXPECT_STREQ(base.m_stroke, "blue");
    EXPECT_STREQ(base.m_paintOrder, "stroke");
}

// ---- bounds and percentages ----

TEST(KTSVGModel, BoundsOfEachKind)
{
    // One element of each kind with numbers that differ per side, so swapped axes or a width
    // mistaken for a right edge would show. The rect at 1, 2 with size 3 by 4 must give left 1,
    // right 4, top 2, bottom 6.
    CKTSVG root;
    CKTSVGRect* rect = AddSvgRect(root, "", 1, 2, 3, 4);
    auto* ellipse = AddElement<CKTSVGEllipse>(root);
    ellipse->m_position = CKTPoint(10, 10);
    ellipse->m_radiusX = 2;
    ellipse->m_radiusY = 3;
    auto* line = AddElement<CKTSVGLine>(root);
    // Runs from right to left, so the reported left edge 10 is greater than the right edge 2. The
    // group test below depends on this behaviour to produce invalid rectangles.
    line->m_position = CKTPoint(10, 5);
    line->m_end = CKTPoint(2, 8);
    auto* path = AddElement<CKTSVGPath>(root);
    path->SetPathData("M5,5 L15,5 L15,25", nullptr);
    auto* polygon = AddElement<CKTSVGPolygon>(root);
    CKTPointsArray points;
    // The extremes are spread over the first two points and the last point lies inside them, so
    // bounds taken from the last point alone would be wrong.
    points.Add(CKTPoint(-4, 0));
    points.Add(CKTPoint(4, 8));
    points.Add(CKTPoint(0, 2));
    polygon->m_polygon.SetPoints(points, TRUE);
    auto* text = AddElement<CKTSVGText>(root);
    auto* gradient = AddElement<CKTSVGLinearGradient>(root);

    // A default CKTRect in the expected column stands for "no bounds", which is what an enclosing
    // group then skips.
    const struct {
        CKTSVGBase* element;
        CKTRect expected;
        const char* why;
    } cases[] = {
        {rect, CKTRect(1, 4, 2, 6), "x to x + width, y to y + height"},
        {ellipse, CKTRect(8, 12, 7, 13), "centre minus and plus the radii"},
        {line, CKTRect(10, 2, 5, 8), "a line's ends are not put in order"},
        {path, CKTRect(5, 15, 5, 25), "the flattened figures"},
        {polygon, CKTRect(-4, 4, 0, 8), "the flattened points"},
        {text, CKTRect(), "text reports nothing"},
        {gradient, CKTRect(), "gradients report nothing"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.element->GetBounds(), c.expected) << c.why;
}

// A group starts without bounds and widens them by the children that have valid ones. For (1, 5,
// 2, 6) and (4, 9, 0, 3) that gives left min(1, 4) = 1, right max(5, 9) = 9, top min(2, 0) = 0 and
// bottom max(6, 3) = 6.
TEST(KTSVGModel, GroupBoundsUniteValidChildren)
{
    // The last two rows hold the same pair in both orders, because an invalid rectangle in first
    // place could otherwise be kept as the starting value and spoil the union that follows.
    const struct {
        std::vector<CKTRect> children;  // rectangles given as left, right, top, bottom
        CKTRect expected;
        const char* why;
    } cases[] = {
        {{}, CKTRect(), "no children"},
        {{CKTRect(0, 0, 0, 0), CKTRect(0, 0, 0, 0)}, CKTRect(), "all-empty children are skipped"},
        {{CKTRect(), CKTRect(1, 5, 2, 6)}, CKTRect(1, 5, 2, 6), "a single valid child"},
        {{CKTRect(1, 5, 2, 6), CKTRect(4, 9, 0, 3)}, CKTRect(1, 9, 0, 6), "the union"},
        {{CKTRect(1, 5, 2, 6), CKTRect(10, 2, 5, 8)}, CKTRect(1, 5, 2, 6), "an invalid child does not spoil it"},
        {{CKTRect(10, 2, 5, 8), CKTRect(1, 5, 2, 6)}, CKTRect(1, 5, 2, 6), "an invalid start is replaced"},
    };
    for (const auto& c : cases) {
        // A new group per row keeps the children of earlier rows out of the union.
        CKTSVGGroup group;
        for (const CKTRect& r : c.children) {
            auto* line = AddElement<CKTSVGLine>(group);  // a line reports its ends as they are
            // Left and top go into the start, right and bottom into the end, so even a row such as
            // (10, 2, 5, 8), with left beyond right, reaches the group unchanged. A rect would
            // need a negative width for that.
            line->m_position = CKTPoint(r.left, r.top);
            line->m_end = CKTPoint(r.right, r.bottom);
        }
        EXPECT_EQ(group.GetBounds(), c.expected) << c.why;
    }
}

// The view box replaces the children's bounds and is not united with them: a union with the 50 by
// 50 rect would reach down to 50, but the expected bottom is 40.
TEST(KTSVGModel, ViewBoxBoundsWinOverChildren)
{
    CKTSVG root;
    AddSvgRect(root, "", 0, 0, 50, 50);
    EXPECT_EQ(root.GetBounds(), CKTRect(0, 50, 0, 50)) << "no view box: the children";
    root.m_viewBox = CKTRect(-10, 90, 0, 40);
    EXPECT_EQ(root.GetBounds(), CKTRect(-10, 90, 0, 40));
    // Left equals right, so the box has no width although its height is 40. One empty side is
    // enough to fall back to the children.
    root.m_viewBox = CKTRect(5, 5, 0, 40);
    EXPECT_EQ(root.GetBounds(), CKTRect(0, 50, 0, 50)) << "a degenerate view box counts as none";
}

// A position is the share of the viewport's extent plus the view box's minimum; a size leaves the
// minimum out. Vertically the view box runs from 20 to 220, so 50 % is 100 and the position is 100
// + 20 = 120. Without a view box, width and height serve as the extent, but only as a pair: with
// 300 by 0 even the horizontal percentage comes out as 0.
TEST(KTSVGModel, PercentagesResolveAgainstTheNearestViewport)
{
    const struct {
        CKTRect viewBox;
        double width;
        double height;
        BOOL horizontal;
        BOOL size;
        double expected;
    } cases[] = {
        {CKTRect(10, 110, 20, 220), 0, 0, TRUE, FALSE, 60},   // 50 % of 100 plus min-x
        {CKTRect(10, 110, 20, 220), 0, 0, TRUE, TRUE, 50},    // sizes take no offset
        {CKTRect(10, 110, 20, 220), 0, 0, FALSE, FALSE, 120},
        {CKTRect(), 300, 400, FALSE, FALSE, 200},             // width and height, no offset
        {CKTRect(), 300, 0, TRUE, FALSE, 0},                  // nothing to go by
        {CKTRect(), 0, 0, TRUE, TRUE, 0},
    };
    for (const auto& c : cases) {
        CKTSVG root;
        root.m_viewBox = c.viewBox;
        root.m_width = c.width;
        root.m_height = c.height;
        CKTSVGRect* rect = AddSvgRect(root, "", 0, 0, 1, 1);
        // The argument works both ways: it holds the percentage going in and the resolved length
        // coming out.
        double value = 50;
        EXPECT_TRUE(rect->ResolvePercent(value, c.horizontal, c.size));
        EXPECT_DOUBLE_EQ(value, c.expected);
    }
    // Two kinds of "unknown" have to be kept apart. A root without any size still answers TRUE and
    // sets the value to 0, while an element without a parent answers FALSE and leaves the 50
    // untouched.
    CKTSVGRect orphan;
    double value = 50;
    EXPECT_FALSE(orphan.ResolvePercent(value, TRUE, FALSE)) << "an element without parent cannot tell";
    EXPECT_EQ(value, 50);
}

// The nested document has neither a view box nor a size, so the question is passed on and 25 % is
// taken of the outer width: 0.25 * 200 = 50. Answering 0 at the nearest document would be right
// only for the outermost one.
TEST(KTSVGModel, NestedViewportWithoutSizeAsksItsParent)
{
    CKTSVG root;
    root.m_width = 200;
    root.m_height = 100;
    auto* nested = AddElement<CKTSVG>(root);
    CKTSVGRect* rect = AddSvgRect(*nested, "", 0, 0, 1, 1);
    double value = 25;
    EXPECT_TRUE(rect->ResolvePercent(value, TRUE, TRUE));
    EXPECT_EQ(value, 50);
}

// ---- geometry ----

TEST(KTSVGModel, ClipPathGeometryReferesToKeptGeometries)
{
    // Ownership is the point here. The caller owns the returned group, the clip path owns the
    // member geometries, and the group merely refers to them.
    CKTSVG root;
    auto* clip = AddElement<CKTSVGClipPath>(root, "clip");
    AddSvgRect(*clip, "", 0, 0, 10, 10);
    auto* path = AddElement<CKTSVGPath>(*clip);
    path->SetPathData("M20,0 L30,0 L30,10 Z", nullptr);
    AddElement<CKTSVGText>(*clip);  // no geometry: skipped
    // The first round's group is destroyed at the end of the loop body. If it took its members
    // along, the second round would flatten geometries that no longer exist.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<CKTGeometry> geometry(clip->CreateGeometry());
        auto* group = dynamic_cast<CKTGeometryGroup*>(geometry.get());
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetMemberCount(), 2u);
        KTFlattenedOutline outline;
        ASSERT_TRUE(group->GetFlattenedPoints(outline)) << "round " << round;
        EXPECT_EQ(outline.counts.size(), 2u);
    }
    // Still two after two calls; geometries built anew on each call would have left four.
    EXPECT_EQ(clip->m_childGeometries.size(), 2u) << "built once and kept";
    // A clip path without children gives a null pointer rather than an empty group, so callers
    // have to check the result.
    CKTSVGClipPath empty;
    EXPECT_EQ(empty.CreateGeometry(), nullptr);
}

TEST(KTSVGModel, ShapeGeometriesFollowTheFillRule)
{
    CKTSVG root;
    CKTSVGRect* rect = AddSvgRect(root, "", 1, 1, 4, 4);
    // CreateGeometry hands over a new object that the caller must delete, hence the unique_ptr
    // around each non-null result.
    std::unique_ptr<CKTGeometry> plain(rect->CreateGeometry());
    EXPECT_NE(dynamic_cast<CKTRectangleGeometry*>(plain.get()), nullptr);
    // Setting the horizontal radius alone is enough to switch from the plain to the rounded
    // geometry.
    rect->m_radiusX = 1;
    std::unique_ptr<CKTGeometry> rounded(rect->CreateGeometry());
    EXPECT_NE(dynamic_cast<CKTRoundedRectangleGeometry*>(rounded.get()), nullptr);
    auto* path = AddElement<CKTSVGPath>(root);
    EXPECT_EQ(path->CreateGeometry(), nullptr) << "no figures";
    path->SetPathData("M0,0 L1,0 L1,1 Z", nullptr);
    // Set on the root while the path's own rule stays empty, so the result below can only be
    // reached by asking upwards through the parents.
    root.m_fillRule = "evenodd";
    std::unique_ptr<CKTGeometry> group(path->CreateGeometry());
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->IsWindingFill()) << "the fill rule comes from the ancestor";
    // Unlike CreateGeometry, this returns a pointer that the path goes on owning, so it must not
    // be wrapped in a unique_ptr.
    EXPECT_EQ(path->GetGeometry(), path->GetGeometry()) << "the path keeps its geometry";
}

// ---- copies ----

TEST(KTSVGModel, CloningASymbolGivesAViewBox)
{
    // A symbol serves as a template; its clone is an element of another class, a view box, which
    // takes over the symbol's box, its aspect setting and copies of its children.
    CKTSVG root;
    auto* symbol = AddElement<CKTSVGSymbol>(root, "sym");
    symbol->m_viewBox = CKTRect(0, 24, 0, 24);
    symbol->m_preserveAspect = 1;
    AddSvgRect(*symbol, "inner", 2, 2, 20, 20);
    // The argument becomes the clone's parent, but the clone is not added to the root's children.
    // It belongs to the unique_ptr, which is declared after the root and so is destroyed before
    // it.
    std::unique_ptr<CKTSVGBase> clone(symbol->Clone(&root));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(CKTSVGViewBox));
    auto* box = static_cast<CKTSVGViewBox*>(clone.get());
    EXPECT_EQ(box->m_parent, &root);
    EXPECT_EQ(box->GetViewBox(), CKTRect(0, 24, 0, 24));
    EXPECT_EQ(box->IsPreserveAspectRatio(), 1);
    ASSERT_EQ(box->m_children.size(), 1u);
    // The copied child must point to the new box and not to the symbol, because inherited values
    // and percentages are looked up through m_parent.
    EXPECT_EQ(box->m_children[0]->m_parent, box);
    EXPECT_EQ(box->m_children[0]->GetBounds(), CKTRect(2, 22, 2, 22));
}

// Elements are created from their runtime class, which works only for classes that support dynamic
// creation; for the others CreateObject returns null. The list is written by hand, so a new
// concrete element class has to be added here to be covered.
TEST(KTSVGModel, EveryElementClassCanBeClonedButTheAbstractOnes)
{
    const std::vector<CRuntimeClass*> creatable = {
        RUNTIME_CLASS(CKTSVGRect),   RUNTIME_CLASS(CKTSVGEllipse),  RUNTIME_CLASS(CKTSVGLine),
        RUNTIME_CLASS(CKTSVGPolygon), RUNTIME_CLASS(CKTSVGPath),    RUNTIME_CLASS(CKTSVGText),
        RUNTIME_CLASS(CKTSVGGroup),  RUNTIME_CLASS(CKTSVGClipPath), RUNTIME_CLASS(CKTSVGMask),
        RUNTIME_CLASS(CKTSVGViewBox), RUNTIME_CLASS(CKTSVG),        RUNTIME_CLASS(CKTSVGSymbol),
        RUNTIME_CLASS(CKTSVGMarker), RUNTIME_CLASS(CKTSVGLinearGradient), RUNTIME_CLASS(CKTSVGRadialGradient),
    };
    for (CRuntimeClass* runtimeClass : creatable) {
        std::unique_ptr<CObject> object(runtimeClass->CreateObject());
        ASSERT_NE(object, nullptr) << runtimeClass->m_lpszClassName;
        EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CKTSVGBase))) << runtimeClass->m_lpszClassName;
    }
    EXPECT_EQ(RUNTIME_CLASS(CKTSVGBase)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CKTSVGGradient)->CreateObject(), nullptr);
}

TEST(KTSVGModel, CopyingAGroupClonesChildrenAndRules)
{
    CKTSVG root;
    auto* source = AddElement<CKTSVGGroup>(root, "src");
    source->m_defs = 1;
    source->m_rules[".a"].m_fill = "red";
    CKTSVGRect* rect = AddSvgRect(*source, "r", 1, 2, 3, 4);
    SetFill(*rect, "blue");
    rect->m_transforms.push_back(CKTTransformMatrix());
    auto* path = AddElement<CKTSVGPath>(*source, "p");
    path->SetPathData("M0,0 L5,5", nullptr);
    auto* text = AddElement<CKTSVGText>(*source, "t");
    text->m_text = "hello";
    // A text run is stored apart from the children, in m_runs. Filling that vector directly does
    // not set the parent, so it is set by hand here; the copy has to set its own.
    auto* run = new CKTSVGText;
    run->m_text = "run";
    run->m_parent = text;
    text->m_runs.emplace_back(run);

    // The target already has a child of its own, which shows that copying replaces the content and
    // does not append to it: three children afterwards, not four.
    auto* copy = AddElement<CKTSVGGroup>(root, "dst");
    AddSvgRect(*copy, "old", 0, 0, 1, 1);
    copy->CopyFrom(*source);
    ASSERT_EQ(copy->m_children.size(), 3u) << "the old child is gone";
    EXPECT_EQ(copy->m_defs, 1);
    EXPECT_STREQ(copy->m_rules[".a"].m_fill, "red");
    auto* rectCopy = dynamic_cast<CKTSVGRect*>(copy->m_children[0].get());
    ASSERT_NE(rectCopy, nullptr);
    EXPECT_NE(rectCopy, rect);
    // Parents must be redirected at each level of the copy, here for the children and further down
    // for the text run, or the copy would inherit from the source's ancestors.
    EXPECT_EQ(rectCopy->m_parent, copy);
    EXPECT_EQ(rectCopy->GetBounds(), CKTRect(1, 4, 2, 6));
    EXPECT_EQ(rectCopy->m_fill.GetColor(), CKTColor(0, 0, 1, 1));
    EXPECT_EQ(rectCopy->m_transforms.size(), 1u);
    auto* pathCopy = dynamic_cast<CKTSVGPath*>(copy->m_children[1].get());
    ASSERT_NE(pathCopy, nullptr);
    ASSERT_EQ(pathCopy->m_figures.size(), 1u);
    EXPECT_NE(pathCopy->m_figures[0].get(), path->m_figures[0].get()) << "figures are copied, not shared";
    auto* textCopy = dynamic_cast<CKTSVGText*>(copy->m_children[2].get());
    ASSERT_NE(textCopy, nullptr);
    ASSERT_EQ(textCopy->m_runs.size(), 1u);
    EXPECT_STREQ(textCopy->m_runs[0]->m_text, "run");
    EXPECT_EQ(textCopy->m_runs[0]->m_parent, textCopy);
    // Both groups now hold an element with the id "r". The source group was added first, so
    // references by id keep leading to the original.
    EXPECT_EQ(root.FindById("r", FALSE), rect) << "the source still comes first";
}

// Copying a root splits its fields in two. The view box and the children are content and come from
// the source; messages, default fill colour, background and id filter belong to the target
// document and stay.
TEST(KTSVGModel, CopyingARootKeepsTheTargetsDocumentFields)
{
    CKTSVG source;
    source.m_viewBox = CKTRect(0, 10, 0, 10);
    source.m_messages.Add("source message");
    source.m_defaultFillColor = NamedSvgColor("red");
    source.m_backgroundColor = NamedSvgColor("blue");
    source.m_idFilter = {"a"};
    AddSvgRect(source, "r", 0, 0, 1, 1);
    CKTSVG target;
    target.m_messages.Add("target message");
    target.m_defaultFillColor = NamedSvgColor("green");
    target.m_idFilter = {"b"};
    target.CopyFrom(source);
    EXPECT_EQ(target.GetViewBox(), CKTRect(0, 10, 0, 10));
    EXPECT_EQ(target.m_children.size(), 1u);
    // Exactly one message, so the source's list neither replaced the target's nor was appended to
    // it.
    ASSERT_EQ(target.m_messages.GetSize(), 1);
    EXPECT_STREQ(target.m_messages[0], "target message");
    EXPECT_EQ(target.m_defaultFillColor, NamedSvgColor("green"));
    // The target never had a background, and the source's blue must not fill that gap.
    EXPECT_TRUE(target.m_backgroundColor.IsEmpty());
    EXPECT_EQ(target.m_idFilter, std::vector<CString>{"b"});
}

// ---- colour operations ----

TEST(KTSVGModel, TheDefaultBlackFillTakesPartInTheOperation)
{
    // SVG paints a shape without a fill black, so a colour operation that looked only at stored
    // fills would miss it. The walk goes from the top down: the root has no fill in its ancestry,
    // so black (0, 0, 0) is stored there and inverted to white. Shapes below then inherit that
    // fill and must stay empty, or the default would be written and changed a second time.
    CKTSVG root;
    CKTSVGRect* bare = AddSvgRect(root, "bare", 0, 0, 1, 1);
    auto* filled = AddElement<CKTSVGGroup>(root);
    SetFill(*filled, "blue");
    CKTSVGRect* inherits = AddSvgRect(*filled, "inherits", 0, 0, 1, 1);
    root.InvertColors();
    EXPECT_EQ(root.m_fill.GetColor(), CKTColor(1, 1, 1, 1)) << "the root took the black default and inverted it";
    EXPECT_TRUE(bare->m_fill.IsEmpty()) << "the root's fill is in the ancestry now";
    EXPECT_TRUE(inherits->m_fill.IsEmpty()) << "a fill in the ancestry means no default fill";
    EXPECT_EQ(filled->m_fill.GetColor(), CKTColor(1, 1, 0, 1));
}

TEST(KTSVGModel, GradientsChangeInTheirOwnPlaceWithTheirStops)
{
    CKTSVG root;
    auto* defs = AddElement<CKTSVGGroup>(root);
    defs->m_defs = 1;
    auto* gradient = AddElement<CKTSVGLinearGradient>(*defs, "g");
    gradient->m_stops = {{NamedSvgColor("red"), 0.0}, {NamedSvgColor("#00ff0080"), 1.0}};
    // The brush carries a colour besides the stop list, so both places have to be changed for the
    // gradient to stay consistent.
    gradient->m_brush.SetColor(NamedSvgColor("red"), 1.0);
    for (int i = 0; i < 3; ++i) SetFill(*AddSvgRect(root, "", 0, 0, 1, 1), "url(#g)");
    root.InvertColors();
    EXPECT_EQ(gradient->m_stops[0].color, CKTColor(0, 1, 1, 1)) << "inverted once, not once per user";
    // Green with the alpha byte 80 hex, which is 128, becomes magenta. Inversion works on red,
    // green and blue and leaves the alpha at 128/255.
    EXPECT_EQ(gradient->m_stops[1].color, CKTColor(1, 0, 1, 128 / 255.0));
    EXPECT_EQ(gradient->m_brush.GetColor(), CKTColor(0, 1, 1, 1));
}

// Darkening is used because a repeated run stays visible, while two inversions would cancel out
// and hide it. The mask can be reached by the walk over the tree and through both users, and still
// has to be changed one time. With a filter set, its own id is not listed, so it becomes a target
// through the references alone.
TEST(KTSVGModel, AMaskSharedByTwoElementsIsDarkenedOnce)
{
    const struct {
        std::vector<CString> filter;
        const char* why;
    } cases[] = {{{}, "every element a target"}, {{"user1", "user2"}, "the filter names the users, not the mask"}};
    for (const auto& c : cases) {
        CKTSVG root;
        root.m_idFilter = c.filter;
        auto* mask = AddElement<CKTSVGMask>(root, "m");
        CKTSVGRect* masked = AddSvgRect(*mask, "", 0, 0, 1, 1);
        SetFill(*masked, "#808080");
        for (const char* id : {"user1", "user2"}) {
            CKTSVGRect* user = AddSvgRect(root, id, 0, 0, 1, 1);
            SetFill(*user, "white");
            user->m_maskReference = "m";
        }
        root.MakeDarker(0.5);
        // The expected grey is produced by one step of the same colour operation, which keeps the
        // test free of the formula behind it.
        CKTColor once = NamedSvgColor("#808080");
        once.MakeDarker(0.5);
        EXPECT_EQ(masked->m_fill.GetColor(), once) << c.why;
    }
}

// Uses the places where a colour can sit: fill, a half-transparent stroke, the color property and
// gradient stops. A mask is attached as well, so the operation also has to follow a reference on
// the way.
TEST(KTSVGModel, InvertingTwiceRestoresEveryColour)
{
    CKTSVG root;
    CKTSVGRect* rect = AddSvgRect(root, "", 0, 0, 1, 1);
    SetFill(*rect, "#336699");
    SvgParsePaint("rgba(10,20,30,0.5)", rect->m_stroke);
    SvgParsePaint("#abcdef", rect->m_color);
    auto* gradient = AddElement<CKTSVGRadialGradient>(root, "g");
    gradient->m_stops = {{NamedSvgColor("#102030"), 0.0}, {NamedSvgColor("orange"), 0.5}};
    auto* mask = AddElement<CKTSVGMask>(root, "m");
    SetFill(*AddSvgRect(*mask, "", 0, 0, 1, 1), "#fedcba");
    rect->m_maskReference = "m";
    const CKTColor fill = rect->m_fill.GetColor();
    const CKTColor stroke = rect->m_stroke.GetColor();
    const CKTColor color = rect->m_color.GetColor();
    // A copy by value; a reference would follow the changes and compare the stops with themselves.
    const auto stops = gradient->m_stops;
    root.InvertColors();
    // Without this check an operation that did nothing would pass the comparison at the end.
    EXPECT_NE(rect->m_fill.GetColor(), fill);
    root.InvertColors();
    // Half of one byte step, about 0.00196. A channel that is off by a full step, 1/255 or about
    // 0.0039, fails.
    constexpr double kByte = 1.0 / 255.0 / 2;  // an inversion is exact to the byte
    for (auto [now, was] : {std::pair{rect->m_fill.GetColor(), fill}, std::pair{rect->m_stroke.GetColor(), stroke},
                            std::pair{rect->m_color.GetColor(), color},
                            std::pair{gradient->m_stops[0].color, stops[0].color},
                            std::pair{gradient->m_stops[1].color, stops[1].color}}) {
        EXPECT_NEAR(now.r, was.r, kByte);
        EXPECT_NEAR(now.g, was.g, kByte);
        EXPECT_NEAR(now.b, was.b, kByte);
        EXPECT_EQ(now.a, was.a);
    }
}

// Being a target spreads in two ways: down from a listed element to its descendants, and along a
// mask reference to the mask and its content. The inner rect has no id and sits two levels below
// the listed group, and the mask lies outside that group.
TEST(KTSVGModel, AnIdFilterReachesDescendantsAndReferencedMasks)
{
    CKTSVG root;
    root.m_idFilter = {"chosen"};
    auto* chosen = AddElement<CKTSVGGroup>(root, "chosen");
    auto* nested = AddElement<CKTSVGGroup>(*chosen);
    CKTSVGRect* inside = AddSvgRect(*nested, "", 0, 0, 1, 1);
    SetFill(*inside, "red");
    inside->m_maskReference = "m";
    CKTSVGRect* outside = AddSvgRect(root, "", 0, 0, 1, 1);
    SetFill(*outside, "red");
    auto* mask = AddElement<CKTSVGMask>(root, "m");
    CKTSVGRect* masked = AddSvgRect(*mask, "", 0, 0, 1, 1);
    SetFill(*masked, "red");
    root.InvertColors();
    EXPECT_EQ(inside->m_fill.GetColor(), CKTColor(0, 1, 1, 1)) << "a descendant of a listed id";
    EXPECT_EQ(outside->m_fill.GetColor(), CKTColor(1, 0, 0, 1)) << "not listed";
    EXPECT_EQ(masked->m_fill.GetColor(), CKTColor(0, 1, 1, 1)) << "the mask of a target is a target";
    EXPECT_TRUE(inside->IsColorTarget());
    EXPECT_FALSE(outside->IsColorTarget());
}

// Three operations in a row on the same root. Black to navy changes the default fill stored on the
// root and the document's default colour, red to lime then finds the background, and the inversion
// leaves that background alone.
TEST(KTSVGModel, RecolouringAlsoChangesTheDocumentColours)
{
    CKTSVG root;
    root.SetBackgroundColor(NamedSvgColor("red"));
    CKTSVGRect* bare = AddSvgRect(root, "", 0, 0, 1, 1);
    root.ReplaceColor(NamedSvgColor("black"), NamedSvgColor("navy"));
    EXPECT_EQ(root.m_fill.GetColor(), NamedSvgColor("navy")) << "the default fill, replaced once";
    EXPECT_TRUE(bare->m_fill.IsEmpty());
    EXPECT_EQ(root.m_defaultFillColor, NamedSvgColor("navy"));
    root.ReplaceColor(NamedSvgColor("red"), NamedSvgColor("lime"));
    EXPECT_EQ(root.m_backgroundColor, NamedSvgColor("lime"));
    root.InvertColors();
    EXPECT_EQ(root.m_backgroundColor, NamedSvgColor("lime")) << "only recolour and replace touch the document colours";
}

// ---- transforms ----

namespace {

// Records the calls that reach the graphics manager as text, so a test can compare their order and
// values as one list.
class TransformLog : public RecordingGraphicsManager {
public:
    void PushTransform() override { m_steps.push_back("push"); }
    void MultiplyTransform(const CKTTransformMatrix& matrix) override
    {
        std::string step;
        for (int i = 0; i < matrix.GetValueCount(); ++i) {
            char value[32];
            // A turn by 90 degrees leaves a cosine of about 6e-17 instead of 0, and a zero may
            // carry a minus sign; values below 1e-12 are printed as plain 0 so that the strings
            // compare equal. With %g and its six digits a number takes far less than the 32
            // characters.
            std::snprintf(value, sizeof value, "%s%g", i ? " " : "", std::fabs(matrix.GetValue(i)) < 1e-12 ? 0.0 : matrix.GetValue(i));
            step += value;
        }
        m_steps.push_back(step);
    }
    std::vector<std::string> m_steps;
};

}  // namespace

// The push comes before the first matrix, and the return value tells whether it happened: with an
// empty list there is no push and the result is FALSE, so a caller must not undo anything.
TEST(KTSVGModel, TransformsAreMultipliedInAboutTheirCentre)
{
    CKTSVGRect rect;
    TransformLog manager;
    EXPECT_FALSE(rect.ApplyTransforms(manager)) << "nothing to apply";
    EXPECT_TRUE(manager.m_steps.empty());
    SvgParseTransformList("translate(5) rotate(90 50 50) rotate(45)", rect.m_rotationCentreMode, rect.m_transforms);
    EXPECT_TRUE(rect.ApplyTransforms(manager));
    // translate(5) is one matrix with the missing y taken as 0. rotate(90 50 50) becomes three:
    // move by 50 50, turn, move back by -50 -50. rotate(45) has no centre and stays a single
    // matrix, with 0.707107 for the sine and cosine of 45 degrees.
    const std::vector<std::string> expected = {
        "push",           "1 0 0 1 5 0",      "1 0 0 1 50 50", "0 1 -1 0 0 0",
        "1 0 0 1 -50 -50", "0.707107 0.707107 -0.707107 0.707107 0 0"};
    EXPECT_EQ(manager.m_steps, expected);
}

// The tree map: ordering and totals, colours, margins, both layout rules,
// drawing, clicks and tips.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "DiagramTestSupport.h"
#include "VisualHostSupport.h"
#include "toolkit/diagrams/KTDiagramMessages.h"
#include "toolkit/diagrams/KTTreeMap.h"

using marlevo::testkit::HeadlessDesktop;

namespace {

const CKTColor kRed(1, 0, 0);

// The map places its nodes while drawing, so one draw into a throwaway manager is enough to fill
// in the rectangles. The empty clip does not hold back layout or drawing.
void Layout(CKTTreeMap& map)
{
    DrawingManager gm;
    map.OnDraw(&gm, CKTRect(), CKTBaseVisualObject::kDrawAll);
}

// Returns a bare pointer that the tests pass on to Add or AddChild. The default empty label
// matters for the layout tests, whose expected rectangles leave no room for a caption band.
CKTTreeMapGroup* Group(const char* label = "", const CKTColor& fill = kRed)
{
    return new CKTTreeMapGroup(CKTBrush(fill), label, CKTColor(1, 1, 1));
}

CKTTreeMapNode* Leaf(double value, const char* label = "")
{
    return new CKTTreeMapNode(value, label);
}

// Edges come from divisions and products of doubles, such as 98.5 x 0.6, so they are compared
// within 1e-9 and not for equality.
void ExpectRect(const CKTRect& actual, const CKTRect& expected, const char* why)
{
    EXPECT_NEAR(actual.left, expected.left, 1e-9) << why;
    EXPECT_NEAR(actual.right, expected.right, 1e-9) << why;
    EXPECT_NEAR(actual.top, expected.top, 1e-9) << why;
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-9) << why;
}

}  // namespace

TEST(KTTreeMapModel, ChildrenLargestFirstNewBeforeEqual)
{
    CKTTreeMapGroup group(CKTBrush(kRed), "g", CKTColor());
    CKTTreeMapNode* ten = Leaf(10);
    CKTTreeMapNode* first30 = Leaf(30);
    CKTTreeMapNode* second30 = Leaf(30);
    group.AddChild(ten);
    group.AddChild(first30);
    group.AddChild(second30);
    // The negative leaf stays in the group as its last child but adds nothing to the total: 30 +
    // 30 + 10 + 0 = 70.
    group.AddChild(Leaf(-5));
    EXPECT_EQ(group.GetChild(0), second30) << "the later 30 goes before the earlier";
    EXPECT_EQ(group.GetChild(1), first30);
    EXPECT_EQ(group.GetChild(2), ten);
    EXPECT_EQ(group.GetValue(), 70) << "a negative value counts as 0";
    group.RemoveAll();
    EXPECT_EQ(group.GetChildCount(), 0);
    EXPECT_EQ(group.GetValue(), 0);
}

TEST(KTTreeMapModel, ChildrenRecolouredByPosition)
{
    CKTTreeMapGroup group(CKTBrush(CKTColor(0.5, 0, 0)), "g", CKTColor());
    for (double value : {30.0, 20.0, 10.0}) group.AddChild(Leaf(value));
    for (int j = 0; j < 3; ++j) {
        CKTBrush expected(CKTColor(0.5, 0, 0));
        // Child j of n is lightened by j x 0.8 / n. For three children that is 0, about 0.27 and
        // about 0.53, so the largest keeps the group's own colour. The shade depends on the
        // position, so adding or re-sorting children changes it.
        expected.MakeLighter(j * 0.8 / 3);
        EXPECT_TRUE(group.GetChild(j)->GetFillBrush().IsEqual(expected)) << "child " << j;
    }
    CKTTreeMap map;
    CKTTreeMapNode* leaf = Leaf(5);
    map.Add(leaf);
    EXPECT_TRUE(leaf->GetFillBrush().IsEmpty()) << "the root's children keep their own brushes";
    CKTBrush caption(CKTColor(0.5, 0, 0));
    caption.MakeDarker(0.1);
    EXPECT_TRUE(group.GetCaptionFill().IsEqual(caption)) << "caption band 10 % darker";
}

TEST(KTTreeMapLayout, BalancedSplit)
{
    CKTTreeMap map;
    CKTTreeMapNode* a = Leaf(50);
    CKTTreeMapNode* b = Leaf(30);
    CKTTreeMapNode* c = Leaf(20);
    for (CKTTreeMapNode* leaf : {a, b, c}) map.Add(leaf);
    // The total is 100, so the first leaf gets half of the 199 units of width and ends at 1 + 99.5
    // = 100.5. The remaining two share what follows after a gap of one unit, in the ratio 30 to
    // 20. That area is 98.5 wide and 98 tall, just wider than tall, and is therefore split side by
    // side again.
    map.SetRect(CKTRect(0, 201, 0, 100));  // the root's margin of 1: 1 .. 200 x 1 .. 99
    Layout(map);
    ExpectRect(a->GetRect(), CKTRect(1, 100.5, 1, 99), "the left half");
    const double restLeft = 101.5, restWidth = 200 - 101.5;
    ExpectRect(b->GetRect(), CKTRect(restLeft, restLeft + restWidth * 0.6, 1, 99), "one unit further, side by side");
    ExpectRect(c->GetRect(), CKTRect(restLeft + restWidth * 0.6, 200, 1, 99), "no gap inside a two-way slice");
}

TEST(KTTreeMapLayout, EqualSidesSplitTopAndBottom)
{
    CKTTreeMap map;
    CKTTreeMapNode* a = Leaf(50);
    CKTTreeMapNode* b = Leaf(25);
    CKTTreeMapNode* c = Leaf(25);
    for (CKTTreeMapNode* leaf : {a, b, c}) map.Add(leaf);
    // Less the margin of 1 the area is 100 x 100. Only a width greater than the height is split
    // side by side, so a square goes top and bottom: 1..51 for the first half, then a gap of one,
    // and the rest from 52.
    map.SetRect(CKTRect(0, 102, 0, 102));
    Layout(map);
    ExpectRect(a->GetRect(), CKTRect(1, 101, 1, 51), "the top half");
    EXPECT_DOUBLE_EQ(b->GetRect().top, 52);
}

TEST(KTTreeMapLayout, SlicesAlternateWithDepth)
{
    CKTTreeMap map;
    map.SetLayoutType(CKTTreeMap::kLayoutSlices);
    map.SetGroupMargin(CKTSize(0, 0));
    CKTTreeMapGroup* left = Group();
    CKTTreeMapGroup* right = Group();
    map.Add(left);
    // Both groups are still empty here and tie at 0. The totals of 60 and 40 that decide the order
    // and the widths arise only as the leaves are added below.
    map.Add(right);
    for (double v : {30.0, 30.0}) left->AddChild(Leaf(v));
    for (double v : {30.0, 10.0}) right->AddChild(Leaf(v));
    map.SetRect(CKTRect(0, 100, 0, 40));
    Layout(map);
    ExpectRect(left->GetRect(), CKTRect(0, 60, 0, 40), "groups side by side");
    ExpectRect(right->GetRect(), CKTRect(60, 100, 0, 40), "groups side by side");
    // One level down the direction turns: the group's height of 40 is shared 30 to 10, and both
    // leaves keep its full width.
    ExpectRect(right->GetChild(0)->GetRect(), CKTRect(60, 100, 0, 30), "leaves stacked");
    ExpectRect(right->GetChild(1)->GetRect(), CKTRect(60, 100, 30, 40), "leaves stacked");
}

TEST(KTTreeMapLayout, EmptyAndDegenerateValues)
{
    // empty runs parallel to values and says which leaves must end up without area. The leaves are
    // kept in a vector in the order they were added, because the map sorts its children by value.
    struct Case {
        std::vector<double> values;
        std::vector<bool> empty;
        const char* why;
    } cases[] = {
        {{10, 0}, {false, true}, "a leaf of value 0 gets an empty rectangle"},
        {{10, -3, 5}, {false, true, false}, "negative counts as 0"},
        {{0, 0, 0}, {true, true, true}, "three zeros: all empty, no division by zero"},
        {{-1, -2, -3, -4}, {true, true, true, true}, "all negative"},
        {{HUGE_VAL, 10}, {true, false}, "an infinite value counts as 0"},
        {{10, std::nan(""), 5}, {false, true, false}, "a value that is not a number counts as 0"},
        {{HUGE_VAL, HUGE_VAL, 20, 10}, {true, true, false, false}, "two infinite values"},
    };
    for (const Case& c : cases) {
        CKTTreeMap map;
        std::vector<CKTTreeMapNode*> leaves;
        for (double v : c.values) {
            leaves.push_back(Leaf(v, "x"));
            map.Add(leaves.back());
        }
        map.SetRect(CKTRect(0, 100, 0, 50));
        DrawingManager gm;
        map.OnDraw(&gm, CKTRect(), CKTBaseVisualObject::kDrawAll);
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            EXPECT_EQ(leaves[i]->GetRect().IsEmpty(), c.empty[i]) << c.why << " leaf " << i;
            const CKTRect& rect = leaves[i]->GetRect();
            // When all values count as 0 the total is 0 too, and a share computed as 0 / 0 would
            // be NaN. An infinite value could spoil the edges of its neighbours in the same way,
            // so all four edges of each leaf are checked.
            for (double edge : {rect.left, rect.right, rect.top, rect.bottom})
                EXPECT_TRUE(std::isfinite(edge)) << c.why << " leaf " << i;
        }
    }
}

TEST(KTTreeMapLayout, MarginsAreInheritedAndNeverNegative)
{
    CKTTreeMap map;
    map.SetGroupMargin(CKTSize(-4, 3));
    // Each component is limited by itself: the width of -4 becomes 0 and the height of 3 is kept.
    EXPECT_EQ(map.GetGroupMargin(), CKTSize(0, 3));
    CKTTreeMapGroup* outer = Group();
    CKTTreeMapGroup* inner = Group();
    map.Add(outer);
    outer->AddChild(inner);
    inner->AddChild(Leaf(1));
    map.SetRect(CKTRect(0, 100, 0, 100));
    Layout(map);
    // A group's rectangle is what remains after its own margin. From 0..100 the root takes 3 at
    // top and bottom and the outer group another 3, which leaves 6..94. The inner group takes 3
    // more, 9..91.
    ExpectRect(outer->GetRect(), CKTRect(0, 100, 6, 94), "the root's margin, then the outer group's own (inherited)");
    ExpectRect(inner->GetRect(), CKTRect(0, 100, 9, 91), "inherited again");
    inner->SetMargin(CKTSize(5, 5));
    // The map was already laid out, so it is marked dirty to make the next draw place the nodes
    // again. The inner group's margin of 5 then applies to the outer's 6..94, giving 11..89.
    map.SetDirty();
    Layout(map);
    ExpectRect(inner->GetRect(), CKTRect(5, 95, 11, 89), "its own margin");
}

TEST(KTTreeMapLayout, GroupFilledAfterAddingIsLaidOutByItsTotal)
{
    CKTTreeMap map;
    CKTTreeMapNode* lone = Leaf(10);
    map.Add(lone);
    CKTTreeMapGroup* group = Group();
    map.Add(group);
    CKTTreeMapGroup* nested = Group();
    group->AddChild(nested);
    // The leaves arrive when both groups already hang in the map, so each addition has to pass up
    // through group to the root. The outer group's total goes from 0 to 30, and it moves ahead of
    // the lone leaf of 10.
    for (int i = 0; i < 3; ++i) nested->AddChild(Leaf(10));
    EXPECT_EQ(group->GetValue(), 30) << "the total reaches every ancestor";
    EXPECT_EQ(map.GetRoot().GetValue(), 40);
    EXPECT_EQ(map.GetRoot().GetChild(0), group) << "and the parent re-sorts";
    map.SetGroupMargin(CKTSize(0, 0));
    map.SetRect(CKTRect(0, 100, 0, 40));
    Layout(map);
    // The group holds 30 of 40, so it takes 75 of the 100 units, and the lone leaf starts exactly
    // where it ends.
    EXPECT_NEAR(group->GetRect().Width(), 75, 1e-9) << "three quarters of the width";
    EXPECT_NEAR(lone->GetRect().left, 75, 1e-9) << "two children are slices without a gap";

    // Emptied and refilled, the nested group leaves its ancestors' totals right.
    nested->RemoveAll();
    EXPECT_EQ(group->GetValue(), 0) << "the removed total leaves every ancestor";
    EXPECT_EQ(map.GetRoot().GetValue(), 10);
    EXPECT_EQ(map.GetRoot().GetChild(0), lone) << "and the parent re-sorts";
    // The same nested group is used again after RemoveAll. It must still be linked to its parents,
    // or the new 30 would not reach the group and the root.
    nested->AddChild(Leaf(30));
    EXPECT_EQ(group->GetValue(), 30);
    EXPECT_EQ(map.GetRoot().GetValue(), 40);
}

TEST(KTTreeMapLayout, FlatGroupOfManySkewedLeaves)
{
    // Each value above the sum of all later ones: the split's second part
    // holds every child but one, at every step. The rest count as 0 (added
    // smallest last, so each is appended).
    CKTTreeMap map;
    constexpr int kLeaves = 100000;
    // The values are 1, 1/2, 1/4 and so on down to 2^-999, which a double still holds without
    // loss. Each split takes off a single child, so a layout that called itself for the second
    // part would nest very deeply and could exhaust the stack.
    for (int i = 0; i < kLeaves; ++i) map.Add(Leaf(i < 1000 ? std::ldexp(1.0, -i) : -static_cast<double>(i)));
    map.SetRect(CKTRect(0, 1002, 0, 502));
    Layout(map);
    // Inside the margin of 1 the area is 1000 x 500, and the first leaf gets 500 of the width.
    // After the gap 499 x 500 remain, now taller than wide, so the next split is top and bottom
    // and gives 250 of the height.
    EXPECT_NEAR(map.GetRoot().GetChild(0)->GetRect().Width(), 500, 1e-6) << "the largest takes the left half";
    EXPECT_NEAR(map.GetRoot().GetChild(1)->GetRect().Height(), 250, 1e-6) << "the next the top half of the rest";
    EXPECT_TRUE(map.GetRoot().GetChild(kLeaves - 1)->GetRect().IsEmpty());
}

TEST(KTTreeMapDraw, CaptionsLabelsAndSeparators)
{
    CKTTreeMap map;
    map.SetGroupMargin(CKTSize(0, 0));
    CKTTextFormat format("Test", 10);
    auto* group = new CKTTreeMapGroup(CKTBrush(kRed), "Grp", CKTColor(1, 1, 1), &format);
    map.Add(group);
    group->AddChild(Leaf(30, "A"));
    // Below the caption band 100 x 30 units remain, shared 75 to 25. At size 10 a character is 5
    // wide, so the sixteen characters of this label need 80 units and its leaf has 25.
    group->AddChild(Leaf(10, "toolongforitsbox"));
    map.SetRect(CKTRect(0, 100, 0, 50));
    DrawingManager gm;
    map.OnDraw(&gm, CKTRect(), CKTBaseVisualObject::kDrawStatic);
    const std::vector<std::string> drawn = gm.Drawn();
    ExpectRect(group->GetCaptionRect(), CKTRect(0, 100, 0, 20), "label height 10 + 10");
    std::vector<std::string> kinds;
    // Reduces each line to the name of the call plus the first quoted text, so DrawText "A" with
    // its rectangle and brush becomes DrawText"A". The comparison then covers the order of the
    // calls and the labels, not coordinates or colours.
    for (const std::string& line : drawn) kinds.push_back(line.substr(0, line.find(' ')) + (line.find("\"") != std::string::npos ? line.substr(line.find('"'), line.find('"', line.find('"') + 1) - line.find('"') + 1) : ""));
    const std::vector<std::string> expected = {
        "FillRectangle",                       // the background
        "FillRectangle", "DrawText\"Grp\"", "DrawText\"Grp\"",  // caption band, shadow, text
        "FillRectangle", "DrawText\"A\"", "DrawText\"A\"", "DrawLine", "DrawLine",  // leaf A: top and right
        "FillRectangle", "DrawLine", "DrawLine",  // the long label does not fit: top and left separators only
    };
    EXPECT_EQ(kinds, expected);
    EXPECT_NE(drawn[2].find(RecordingGraphicsManager::Describe(CKTBrush(CKTColor(0, 0, 0)))), std::string::npos)
        << "the shadow is black";

    DrawingManager dynamicPass;
    map.OnDraw(&dynamicPass, CKTRect(), CKTBaseVisualObject::kDrawDynamic);
    EXPECT_TRUE(dynamicPass.Drawn().empty()) << "the static pass only";
}

TEST(KTTreeMapInput, ClicksAndTips)
{
    HeadlessDesktop desktop;
    ReportingHost host({VIVI_ON_CLICK_TREEMAP_NODE});
    CKTTreeMap map;
    map.SetOwnerWnd(host.host());
    map.SetID(4);
    // A margin of 5 leaves a strip along the edge that belongs to the root alone. The point (2, 2)
    // used below lies in it.
    map.SetGroupMargin(CKTSize(5, 5));
    CKTTextFormat format("Test", 10);
    auto* group = new CKTTreeMapGroup(CKTBrush(kRed), "Grp", CKTColor(1, 1, 1), &format);
    map.Add(group);
    CKTTreeMapNode* leaf = Leaf(12, "Rain");
    group->AddChild(leaf);
    map.SetRect(CKTRect(0, 200, 0, 100));
    Layout(map);

    // press and release are separate points, and reported is the node whose address the message
    // must carry, or null when no message may be sent. A click counts only if both points hit the
    // same node and that node is not the root.
    struct Case {
        CKTPoint press;
        CKTPoint release;
        CKTBaseTreeMapNode* reported;
        const char* why;
    } cases[] = {
        {leaf->GetRect().CenterPoint(), leaf->GetRect().CenterPoint(), leaf, "a leaf"},
        {group->GetCaptionRect().CenterPoint(), group->GetCaptionRect().CenterPoint(), group, "a caption band"},
        {CKTPoint(2, 2), CKTPoint(2, 2), nullptr, "the root's background"},
        {leaf->GetRect().CenterPoint(), group->GetCaptionRect().CenterPoint(), nullptr, "released elsewhere"},
    };
    for (const Case& c : cases) {
        // The map returns FALSE even when it has noted the pressed node, so the container still
        // gets the button.
        EXPECT_FALSE(map.OnMouseDown(0, c.press)) << c.why;
        map.OnMouseUp(0, c.release);
        const std::vector<PostedReport> reports = host.Take();
        ASSERT_EQ(reports.size(), c.reported != nullptr ? 1u : 0u) << c.why;
        if (c.reported == nullptr) continue;
        EXPECT_EQ(reports[0].wParam, 4u);
        EXPECT_EQ(reports[0].lParam, reinterpret_cast<LPARAM>(c.reported)) << c.why;
    }
    map.OnMouseDown(0, leaf->GetRect().CenterPoint());
    // Leaving the map forgets the pressed node. The release that follows is on the same leaf and
    // would otherwise complete the click.
    map.OnMouseLeave();
    map.OnMouseUp(0, leaf->GetRect().CenterPoint());
    EXPECT_TRUE(host.Take().empty()) << "a leave ends the click";

    CString tip, description;
    ASSERT_TRUE(map.GetToolTip(leaf->GetRect().CenterPoint(), tip, description));
    EXPECT_EQ(tip, "Rain: 12.000000");
    ASSERT_TRUE(map.GetToolTip(group->GetCaptionRect().CenterPoint(), tip, description));
    // The group has no value of its own. Its 12 is the sum over its children, here the single
    // leaf.
    EXPECT_EQ(tip, "Grp: 12.000000") << "a group answers with its total";
    EXPECT_FALSE(map.GetToolTip(CKTPoint(2, 2), tip, description));
}

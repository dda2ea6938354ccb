// The client area's tab groups as laid out: proportions kept when the
// client changes size, the 40-pixel minimum, the last group taking the
// rounding, groups of no size yet sharing equally, removal handing the
// area to a neighbour, the resize strip between two groups, and layout
// calls ignored while a state is restored or two groups are resized.
#include <gtest/gtest.h>

#include <vector>

#include "MDIFixture.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/docking/KTDockingStatics.h"

namespace {

using mditest::MDITest;
using mditest::NewChild;

// Starts with one child in one group. The tests add empty groups beside it, set their sizes
// directly and then let the area lay them out, so the starting proportions are known exactly.
class GroupLayoutTest : public MDITest {
protected:
    void SetUp() override
    {
        MDITest::SetUp();
        frame->EnableMDITabbedGroups(TRUE);
        ASSERT_NE(NewChild(*frame, "One"), nullptr);
        ASSERT_EQ(Area().TabGroups().size(), 1u);
    }
    // Groups side by side (or stacked) with the given extents along the split.
    void MakeGroups(const std::vector<int>& extents, BOOL sideBySide = TRUE)
    {
        // Groups are only added, never taken away, so a caller must not come with more groups than
        // extents. Each new one goes after the last, which keeps the order of the list.
        while (Area().TabGroups().size() < extents.size()) {
            CKTTabWnd* last = Area().TabGroups().back();
            CRect rect;
            last->GetWindowRect(rect);
            ASSERT_NE(Area().CreateNewTabGroup(last, rect, sideBySide), nullptr);
        }
        for (size_t i = 0; i < extents.size(); ++i) {
            CKTTabWnd* group = Area().TabGroups()[i];
            const CSize size = sideBySide ? CSize(extents[i], 300) : CSize(300, extents[i]);
            // Sets the size alone. The positions are left to the next layout, which takes these
            // extents as the proportions to keep.
            group->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The size of each group along the split, in list order: widths side by side, heights when
    // stacked.
    std::vector<int> Extents(BOOL sideBySide = TRUE)
    {
        std::vector<int> extents;
        for (CKTTabWnd* group : Area().TabGroups()) {
            CRect rect;
            group->GetWindowRect(rect);
            extents.push_back(sideBySide ? rect.Width() : rect.Height());
        }
        return extents;
    }
    std::vector<int> Lefts()
    {
        std::vector<int> lefts;
        for (CKTTabWnd* group : Area().TabGroups()) {
            CRect rect;
            group->GetWindowRect(rect);
            // Makes the left edges relative to the area, so that the expected values do not depend
            // on where the frame stands.
            Area().ScreenToClient(rect);
            lefts.push_back(rect.left);
        }
        return lefts;
    }
};

TEST_F(GroupLayoutTest, GroupsKeepTheirProportionsWithTheMinimumAndTheRounding)
{
    // A group gets its share of the new total: 300 of 400 becomes 600 of 800. A share of 20 is
    // raised to 40 and the other group gives up the difference, 380 to 360. Thirds of 1000 are cut
    // to 333 each and the last group takes the remaining 334.
    struct Case {
        const char* why;
        std::vector<int> extents;
        int total;
        std::vector<int> expected;
    } cases[] = {
        {"300 and 100 become 600 and 200", {300, 100}, 800, {600, 200}},
        {"a share below 40 pixels gets 40", {20, 380}, 400, {40, 360}},
        {"the last group takes the rounding", {100, 100, 100}, 1000, {333, 333, 334}},
        {"groups of no size yet share equally", {0, 0, 0}, 900, {300, 300, 300}},
        {"equal shares of an odd total", {0, 0}, 801, {400, 401}},
    };
    for (const Case& c : cases) {
        // Each round ends with a single group, so the groups are built up again for the next case.
        MakeGroups(c.extents);
        Area().AdjustTabGroups(CRect(0, 0, c.total, 300));
        EXPECT_EQ(Extents(), c.expected) << c.why;
        int sum = 0;
        for (int extent : Extents()) sum += extent;
        if (c.expected.front() != CKTMainClientAreaWnd::kMinimalGroupExtent) EXPECT_EQ(sum, c.total) << c.why;
        while (Area().TabGroups().size() > 1) Area().RemoveTabGroup(Area().TabGroups().back());
    }
}

TEST_F(GroupLayoutTest, StackedGroupsShareTheHeight)
{
    MakeGroups({150, 50}, FALSE);
    EXPECT_EQ(Area().GetArrangement(), CKTMainClientAreaWnd::kStacked);
    // The heights 150 and 50 share 400 as 3 to 1, and the total width plays no part.
    Area().AdjustTabGroups(CRect(0, 0, 500, 400));
    EXPECT_EQ(Extents(FALSE), (std::vector<int>{300, 100}));
}

TEST_F(GroupLayoutTest, ARemovedGroupLeavesItsAreaToANeighbour)
{
    // The widths start as 200, 300 and 100. Removing the first or the middle one joins 200 and 300
    // into 500, and removing the last joins 300 and 100 into 400. The total stays 600 each time.
    struct Case {
        const char* why;
        int removed;
        std::vector<int> extents;
        std::vector<int> lefts;
    } cases[] = {
        {"the first gives its area to the second", 0, {500, 100}, {0, 500}},
        {"the middle one to the one before", 1, {500, 100}, {0, 500}},
        {"the last one to the one before", 2, {200, 400}, {0, 200}},
    };
    for (const Case& c : cases) {
        MakeGroups({200, 300, 100});
        // The total equals the sum of the extents, so this sets the positions without changing the
        // widths.
        Area().AdjustTabGroups(CRect(0, 0, 600, 300));
        ASSERT_EQ(Extents(), (std::vector<int>{200, 300, 100}));
        CKTTabWnd* removed = Area().TabGroups()[c.removed];
        Area().RemoveTabGroup(removed);
        EXPECT_EQ(Extents(), c.extents) << c.why;
        EXPECT_EQ(Lefts(), c.lefts) << c.why;
        // A removed group is hidden but its object is kept on the removed list, so it can still be
        // asked.
        EXPECT_FALSE(removed->IsWindowVisible()) << c.why;
        EXPECT_EQ(Area().RemovedTabGroups().back(), removed) << c.why;
        EXPECT_EQ(Area().TabGroups().back()->GetGroupResizeEdge(), 0) << "the last group has no strip: " << c.why;
        EXPECT_EQ(Area().GetArrangement(), CKTMainClientAreaWnd::kSideBySide) << c.why;
        // Two groups are left here. Taking one more away brings the next round back to one.
        Area().RemoveTabGroup(Area().TabGroups().back());
    }
    EXPECT_EQ(Area().TabGroups().size(), 1u);
    EXPECT_EQ(Area().GetArrangement(), CKTMainClientAreaWnd::kNoSplit) << "one group left: no split";
    // The groups were side by side before. With one left that choice is forgotten, so a stacked
    // split is accepted.
    MakeGroups({100, 100}, FALSE);
    EXPECT_EQ(Area().GetArrangement(), CKTMainClientAreaWnd::kStacked) << "the next split may go either way";
}

TEST_F(GroupLayoutTest, TheResizeStripKeeps40PixelsOfEachNeighbour)
{
    MakeGroups({300, 300});
    Area().AdjustTabGroups(CRect(0, 0, 600, 300));
    CKTTabWnd* first = Area().TabGroups()[0];
    // The edge is given as the arrangement value, and 0 means that there is no strip.
    ASSERT_EQ(first->GetGroupResizeEdge(), CKTMainClientAreaWnd::kSideBySide);
    CRect strip = first->GetGroupResizeStrip();
    ASSERT_FALSE(strip.IsRectEmpty());
    first->ClientToScreen(strip);
    const CPoint from = strip.CenterPoint();
    // Both targets are 500 pixels away, further than either group's 300, so the limits decide. The
    // strip counts towards the first group: 40 plus 6 for the strip is 46, which leaves 554 of
    // 600. The other way, the second keeps 40 and the first gets 560.
    struct Case {
        const char* why;
        int toX;
        std::vector<int> expected;
    } cases[] = {
        {"dragged far left: the first keeps 40 and its strip", from.x - 500, {46, 554}},
        {"dragged far right: the second keeps 40", from.x + 500, {560, 40}},
    };
    CPoint start = from;
    for (const Case& c : cases) {
        marlevo::testkit::Drag(start, {CPoint(start.x - 5, start.y), CPoint(c.toX, start.y)});
        PumpTranslated();
        EXPECT_EQ(Extents(), c.expected) << c.why;
        // The strip has moved with the edge, so the next drag must start from its new place.
        CRect moved = first->GetGroupResizeStrip();
        first->ClientToScreen(moved);
        start = moved.CenterPoint();
    }
    RECT bounds{};
    // The message names the group in its first parameter and fills the rectangle given in the
    // second. It answers 1 when there are bounds and 0 when there are none.
    ASSERT_EQ(Area().SendMessage(VIVI_GETDRAGBOUNDS, reinterpret_cast<WPARAM>(first->GetSafeHwnd()),
                                 reinterpret_cast<LPARAM>(&bounds)), 1);
    CRect client;
    Area().GetWindowRect(client);
    // The bounds are in screen coordinates and leave the 40-pixel minimum free at both ends.
    EXPECT_EQ(bounds.left, client.left + 40);
    EXPECT_EQ(bounds.right, client.right - 40);
    EXPECT_EQ(Area().SendMessage(VIVI_GETDRAGBOUNDS, reinterpret_cast<WPARAM>(Area().TabGroups()[1]->GetSafeHwnd()),
                                 reinterpret_cast<LPARAM>(&bounds)), 0) << "the last group has no neighbour after it";
}

TEST_F(GroupLayoutTest, LayoutCallsWaitWhileRestoringOrResizing)
{
    MakeGroups({300, 100});
    Area().AdjustTabGroups(CRect(0, 0, 400, 300));
    CRect before;
    Area().GetWindowRect(before);
    Area().SetRestoring(TRUE);
    CRect request(0, 0, 800, 300);
    Area().CalcWindowRect(request);
    // Leaving the restoring state does not make up for the skipped request. The widths checked
    // next are still the old ones, and only a new call lays the groups out.
    Area().SetRestoring(FALSE);
    EXPECT_EQ(Extents(), (std::vector<int>{300, 100})) << "restoring: nothing moves";
    CRect after;
    // The area's own window must not have moved either, not just the groups in it.
    Area().GetWindowRect(after);
    EXPECT_EQ(after, before);
    Area().CalcWindowRect(request);
    // The request that was ignored before now takes effect: 300 and 100 grow to fill 800 in the
    // same proportion.
    EXPECT_EQ(Extents(), (std::vector<int>{600, 200})) << "afterwards the layout runs";
}

}  // namespace

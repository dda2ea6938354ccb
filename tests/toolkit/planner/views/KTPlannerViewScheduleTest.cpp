// The schedule view's model and layout: the resource column, rows, slot
// width, caption height and scroll ranges; the resources following the
// storage; the bars and their stacking; areas, dates and resources under a
// point; scrolling, keys, clicks, resizing and the drag preview.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScheduleViewFixture.h"
#include "platform/afxwin/CScrollBar.h"
#include "toolkit/planner/KTPlannerMessages.h"

namespace kt_planner_view_schedule_test {

using schedule_view_test::Date;
using schedule_view_test::NoTime;
using schedule_view_test::ResourceSpec;
using schedule_view_test::ScheduleProbe;
using schedule_view_test::ScheduleStage;
using schedule_view_test::ThreeResources;

// The IDs run from 1 while the names are indexed from 0, so the resource at index i has ID i + 1.
// The count must not exceed 5, because the name table has five entries and nothing checks the
// index. NoTime() for both hours leaves each resource without working hours of its own.
std::vector<ResourceSpec> Resources(int count)
{
    std::vector<ResourceSpec> specs;
    const char* const names[] = {"Anna", "Boris", "Clara", "Dora", "Emil"};
    for (int i = 0; i < count; ++i) specs.push_back({UINT(i + 1), names[i], NoTime(), NoTime()});
    return specs;
}

// ---- layout ----

TEST(KTPlannerViewScheduleLayoutTest, AreasRowsAndScrollRangesFollowTheClientAndTheResources)
{
    // The rows' heights follow from the 200 pixels left of a 264-pixel client. Three resources
    // share them as 67, 67 and 66, the two spare pixels going to the upper rows. Five would get 40
    // each, under the minimum of four 16-pixel lines, so each takes 64 and the 320 pixels scroll
    // as 0 to 319 with a page of 200.
    struct Row {
        const char* why;
        int resources;
        CRect client;
        int days;
        std::vector<int> rows;   // heights on the first day
        int resourceWidth;       // the name column
        int slotWidth;           // 0: the width less the scroll bar, by the slots
        int vMax, vPage;         // vertical range
        bool sideways;           // a horizontal range
    };
    // Line height 16: captions 16, band 48, so the timeline is client height - 64.
    const Row rows[] = {
        {"three in 200 pixels", 3, CRect(0, 0, 700, 264), 1, {67, 67, 66}, 100, 48, 0, 0, true},
        {"five rows of four lines scroll down", 5, CRect(0, 0, 700, 264), 1, {64, 64, 64, 64, 64}, 100, 48, 319, 200,
         true},
        {"a wide client widens the slots", 3, CRect(0, 0, 2800, 264), 1, {67, 67, 66}, 400, 0, 0, 0, false},
        {"seven days keep the minimum slot and scroll sideways", 3, CRect(0, 0, 700, 264), 7, {67, 67, 66}, 100, 48, 0,
         0, true},
        {"one resource: one row over the whole timeline", 1, CRect(0, 0, 700, 264), 1, {200}, 100, 48, 0, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        ScheduleStage schedule(Resources(row.resources));
        // Both ends are inclusive: one day gives 10 March to 10 March, seven days give 10 to 16
        // March.
        schedule.Show(Date(2027, 3, 10), Date(2027, 3, 9 + row.days));
        ScheduleProbe& view = schedule.view();
        view.LayOut(row.client, 16);
        EXPECT_EQ(row.rows, view.RowHeights());
        EXPECT_EQ(row.resourceWidth, view.GetResourceRect().Width());
        EXPECT_EQ(row.resourceWidth, view.GetViewRect().left) << "the timeline starts right of the names";
        // Dividing by 24 alone is enough because the one row that leaves the width at 0 shows a
        // single day. With a 17-pixel scroll bar it would be (2800 - 400 - 17) / 24 = 99.
        const int slot = row.slotWidth != 0 ? row.slotWidth
                                            : (row.client.Width() - row.resourceWidth - ::GetSystemMetrics(SM_CXVSCROLL)) / 24;
        EXPECT_EQ(slot, view.GetSlotWidth());
        EXPECT_EQ(row.vMax, view.m_nScrollTotal);
        EXPECT_EQ(row.vPage, view.m_nScrollPage);
        // Built from the slot width the view reports, so the pixels lost in the integer division
        // above are left out here too.
        const int total = 24 * view.GetSlotWidth() * row.days;
        // The maximum is the last pixel position, not the length: one day of 48-pixel slots is
        // 1152 pixels and gives 1151. When everything fits, both the range and the page are 0.
        EXPECT_EQ(row.sideways ? total - 1 : 0, view.GetHScrollMax());
        EXPECT_EQ(row.sideways ? view.GetViewRect().Width() : 0, view.GetHScrollPage());
    }
}

// The 48-pixel time band keeps its height under every flag combination; only its top and the top
// of the timeline move with the caption.
TEST(KTPlannerViewScheduleLayoutTest, CaptionHeightFollowsTheDrawingFlags)
{
    struct Row {
        DWORD flags;
        int caption;
    };
    // With a 16-pixel line, 0x200000 adds 4 pixels to the caption and 0x800000 adds a second line.
    // The effects add up: both together give 16 + 16 + 4 = 36, and 0x4000000 on top of 0x800000
    // gives the same 36.
    const Row rows[] = {{0, 16}, {0x200000, 20}, {0x800000, 32}, {0x800000 | 0x4000000, 36}, {0x200000 | 0x800000, 36}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        ScheduleStage schedule;
        schedule.planner().SetDrawFlags(row.flags, FALSE);
        schedule.view().LayOut(CRect(0, 0, 700, 300), 16);
        EXPECT_EQ(row.caption, schedule.view().GetHeaderHeight());
        EXPECT_EQ(CRect(100, row.caption, 700, row.caption + 48), schedule.view().GetTimeBarRect());
        EXPECT_EQ(row.caption + 48, schedule.view().GetViewRect().top);
    }
}

TEST(KTPlannerViewScheduleLayoutTest, WithoutResourcesTheTimelineStartsAtTheLeftEdge)
{
    // The empty list has to be passed explicitly, since a stage built without arguments comes with
    // three resources.
    ScheduleStage schedule(std::vector<schedule_view_test::ResourceSpec>{});
    ScheduleProbe& view = schedule.view();
    view.LayOut(CRect(0, 0, 700, 264), 16);
    EXPECT_TRUE(view.GetResourceRect().IsRectEmpty());
    EXPECT_EQ(0, view.GetViewRect().left);
    EXPECT_TRUE(view.GetResources().empty());
    // The point is chosen to tell the two cases apart: y 100 is below the 64 pixels of caption and
    // band, and x 5 would fall on the 100-pixel name column if there were resources.
    EXPECT_EQ(6, view.HitTestArea(CPoint(5, 100))) << "the timeline, not a resource column";
}

TEST(KTPlannerViewScheduleLayoutTest, CompactModeAllowsHalfLineSlots)
{
    ScheduleStage schedule(ThreeResources(), [](CKTPlannerManagerCtrl& planner) { planner.SetScheduleHourly(TRUE, FALSE); });
    ScheduleProbe& view = schedule.view();
    // Seven days make 168 slots, which would get only about 3 pixels each in this client, so the
    // slot width is decided by the minimum and not by the space available.
    schedule.Show(Date(2027, 3, 10), Date(2027, 3, 16));
    view.LayOut(CRect(0, 0, 700, 264), 16);
    EXPECT_EQ(60, view.GetTimeScaleMinutes());
    EXPECT_EQ(8, view.GetSlotWidth()) << "half a line height";
    EXPECT_EQ(24 * 8 * 7 - 1, view.GetHScrollMax());
}

// A single resource scrolls down over its stacked bars only.
TEST(KTPlannerViewScheduleLayoutTest, OneResourceScrollsOverItsStackedBars)
{
    ScheduleStage schedule(Resources(1));
    // All twenty bars cover the same hour, so none can share a line and the stack is 20 lines of
    // 16 pixels, 320 in all against a page of 200.
    for (int i = 0; i < 20; ++i) schedule.Add(Date(2027, 3, 10, 9, 0), Date(2027, 3, 10, 10, 0), 1);
    ScheduleProbe& view = schedule.view();
    view.LayOut(CRect(0, 0, 700, 264), 16);
    view.LayOut(CRect(0, 0, 700, 264), 16);  // the range reads the bars of the last placement
    EXPECT_EQ(16 * 20 - 1, view.m_nScrollTotal);
    EXPECT_EQ(200, view.m_nScrollPage);
}

// ---- resources ----

TEST(KTPlannerViewScheduleResourceTest, TheRowsFollowTheStorageInItsOrder)
{
    ScheduleStage schedule;
    ScheduleProbe& view = schedule.view();
    ASSERT_EQ(3u, view.GetResources().size());
    EXPECT_EQ("Anna", std::string(view.GetResources()[0].m_strName));
    EXPECT_EQ("Clara", std::string(view.GetResources()[2].m_strName));
    // Working hours are times of day, held on 30 December 1899, the zero date of COleDateTime. A
    // null status, as Boris has, means no hours of his own.
    EXPECT_EQ(Date(1899, 12, 30, 16, 30), view.GetResources()[0].m_dtWorkEnd);
    EXPECT_EQ(COleDateTime::null, view.GetResources()[1].m_dtWorkStart.GetStatus());
    // The result tells whether the view's list differed from the storage, not whether the call
    // succeeded. The stage has already filled the list, so FALSE is right here.
    EXPECT_FALSE(view.UpdateResources()) << "nothing changed";
    EXPECT_EQ(1u, view.GetCurrentResourceID()) << "the storage's first resource";
    EXPECT_EQ("Anna. Schedule View", std::string(view.GetViewName()));

    // The storage hands out its own record, so the edits below change the storage directly and the
    // view learns of them through UpdateResources.
    auto* description = dynamic_cast<CKTPlannerResourceDescription*>(schedule.planner().Multi()->GetResourceDescription(2));
    ASSERT_NE(nullptr, description);
    description->m_strDescription = "boris";
    EXPECT_TRUE(view.UpdateResources()) << "a rename (case counts)";
    EXPECT_EQ("boris", std::string(view.GetResources()[1].m_strName));
    description->m_dtWorkStart = Date(1899, 12, 30, 7, 0);
    EXPECT_TRUE(view.UpdateResources()) << "new working hours";
    // The call before has taken over the new hours, so a repeated comparison finds no difference.
    EXPECT_FALSE(view.UpdateResources());

    schedule.AddResource({0x10, "Zeno", NoTime(), NoTime()});
    EXPECT_TRUE(view.UpdateResources());
    ASSERT_EQ(4u, view.GetResources().size());
    EXPECT_EQ(0x10u, view.GetResources()[3].m_ResourceID);
    // The index is the zero-based row, not the ID: ID 2 stands in row 1, and an unknown ID gives
    // -1.
    EXPECT_EQ(1, view.FindResourceIndex(2));
    EXPECT_EQ(-1, view.FindResourceIndex(99));
}

// A row that another resource takes over starts empty: a resource without
// a record never shows the name and hours of the one before it.
TEST(KTPlannerViewScheduleResourceTest, ARowTakenOverByAnotherResourceForgetsTheFormerName)
{
    ScheduleStage schedule;
    ScheduleProbe& view = schedule.view();
    // Removing Boris leaves IDs 1 and 3, and the new resource 7 goes to the end. The count stays
    // at three while rows 1 and 2 change hands, so a comparison of counts alone would miss the
    // change.
    ASSERT_TRUE(schedule.planner().Multi()->RemoveResource(2));
    // The null last argument is the missing record: resource 7 brings neither a name nor hours to
    // overwrite what row 2 held for Clara.
    ASSERT_TRUE(schedule.planner().Multi()->AddResource(7, new CKTAppointmentStorage, nullptr));
    EXPECT_TRUE(view.UpdateResources());
    ASSERT_EQ(3u, view.GetResources().size());
    EXPECT_EQ(3u, view.GetResources()[1].m_ResourceID) << "Clara moved up";
    EXPECT_EQ("Clara", std::string(view.GetResources()[1].m_strName));
    EXPECT_EQ(7u, view.GetResources()[2].m_ResourceID);
    EXPECT_EQ("", std::string(view.GetResources()[2].m_strName)) << "not Clara's name";
    EXPECT_EQ(COleDateTime::null, view.GetResources()[2].m_dtWorkStart.GetStatus()) << "not Clara's hours";
    EXPECT_EQ(COleDateTime::null, view.GetResources()[2].m_dtWorkEnd.GetStatus());
}

// Swapping in a storage class without resources must also reset what depends on the list: the
// current ID falls back to 0 and the view name loses its resource prefix.
TEST(KTPlannerViewScheduleResourceTest, APlainStorageEmptiesTheList)
{
    ScheduleStage schedule;
    ScheduleProbe& view = schedule.view();
    ASSERT_FALSE(view.GetResources().empty());
    schedule.planner().SetStorageRTC(RUNTIME_CLASS(CKTAppointmentStorage));
    EXPECT_TRUE(view.UpdateResources());
    EXPECT_TRUE(view.GetResources().empty());
    EXPECT_FALSE(view.UpdateResources()) << "already empty";
    EXPECT_EQ(0u, view.GetCurrentResourceID());
    EXPECT_FALSE(view.SetCurrentResourceID(2, FALSE, TRUE)) << "no rows to pick from";
    EXPECT_EQ("Schedule View", std::string(view.GetViewName()));
}

TEST(KTPlannerViewScheduleResourceTest, TheSameCurrentResourceTwiceNotifiesOnce)
{
    ScheduleStage schedule;
    ScheduleProbe& view = schedule.view();
    // Discards whatever was heard while the stage was being set up, so that the list read below
    // holds only the effects of the two calls.
    schedule.stage.Told();
    EXPECT_TRUE(view.SetCurrentResourceID(3, TRUE, TRUE));
    // Selecting the current resource again still returns TRUE: the result means the ID was
    // accepted, and only the notification depends on a real change.
    EXPECT_TRUE(view.SetCurrentResourceID(3, TRUE, TRUE));
    const std::vector<planner_test::Heard> heard = schedule.stage.Told({"RESOURCEID_CHANGED"});
    EXPECT_EQ((std::vector<planner_test::Heard>{{"RESOURCEID_CHANGED", 0, 0, false}}), heard);
    EXPECT_EQ(3u, view.GetCurrentResourceID());
    // The view and the planner control must agree on the current resource, although the change was
    // made through the view.
    EXPECT_EQ(3u, schedule.planner().GetCurrentResourceID());
    EXPECT_EQ("Clara. Schedule View", std::string(view.GetViewName()));
    schedule.planner().SetNotifyParent(FALSE);
    // Moving from 3 to 1 is a real change, so the silence checked next comes from the planner's
    // switch and not from an unchanged ID.
    EXPECT_TRUE(view.SetCurrentResourceID(1, FALSE, TRUE));
    EXPECT_TRUE(schedule.stage.Told({"RESOURCEID_CHANGED"}).empty()) << "the owner asked for no notifications";
}

}  // namespace kt_planner_view_schedule_test

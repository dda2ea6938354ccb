// The planner window's core: a new window, view types, dates and date
// intervals, working and view hours, resources, the option setters and a
// DPI change.
#include <gtest/gtest.h>

#include <cmath>

#include "PlannerWindowFixture.h"
#include "platform/testkit/EdgeValues.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTPlannerClockIcons.h"
#include "toolkit/planner/KTPlannerTimeIntervalInfo.h"
#include "toolkit/planner/KTPlannerResourceDescription.h"

namespace kt_planner_manager_test {

using planner_test::Date;
using planner_test::Heard;
using planner_test::PlannerStage;

// Taken from the control rather than written as numbers, so a renumbering there carries over to
// the tables below.
constexpr int kDay = CKTPlannerManagerCtrl::kDay;
constexpr int kWorkWeek = CKTPlannerManagerCtrl::kWorkWeek;
constexpr int kWeek = CKTPlannerManagerCtrl::kWeek;
constexpr int kMonth = CKTPlannerManagerCtrl::kMonth;
constexpr int kMulti = CKTPlannerManagerCtrl::kMulti;
constexpr int kSchedule = CKTPlannerManagerCtrl::kSchedule;
constexpr int kWeekDays = CKTPlannerManagerCtrl::kWeekDays;

// The stage is built without its window, because the first selection is worked out while the
// window is created: the time scale and the working hours must be set before Create().
TEST(KTPlannerManagerTest, ANewWindowShowsTodayWithTheSelectionAtTheFirstWorkingTime)
{
    struct Row {
        const char* why;
        // An index into the time scales, not minutes: here 3 gives slots of 15 minutes and 2 gives
        // slots of 20.
        int scale;
        // Hours are written as hour.minute, so 9.30 means half past nine and not nine and three
        // tenths.
        double workStart;
        // The start of the slot that holds the first working time. With 20-minute slots 9:30 lies
        // between 9:20 and 9:40, so 9:20 is selected; with 15-minute slots 9:30 begins a slot
        // itself.
        COleDateTime selection;
    };
    const Row rows[] = {
        {"the defaults", 0, 9.0, Date(2027, 3, 10, 9, 0)},
        {"15 minutes from 9:30", 3, 9.30, Date(2027, 3, 10, 9, 30)},
        {"20 minutes from 9:30: the slot before", 2, 9.30, Date(2027, 3, 10, 9, 20)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        PlannerStage stage(false);
        stage.planner->SetTimeDelta(row.scale, FALSE);
        stage.planner->SetWorkingHourInterval(row.workStart, 18.0, FALSE);
        stage.Create();
        EXPECT_EQ(kDay, stage.planner->GetType());
        EXPECT_EQ(Date(2027, 3, 10), stage.planner->GetDate());
        COleDateTime start, end;
        stage.planner->GetSelection(start, end);
        EXPECT_EQ(row.selection, start);
        // A fresh selection is empty: it starts and ends at the same time.
        EXPECT_EQ(row.selection, end);
        EXPECT_EQ(1, stage.planner->GetViewDuration());
        EXPECT_TRUE(stage.planner->GetCurrentView()->IsActive());
    }
}

// Covers a switch to the type already shown, a switch that is refused and one that takes place.
// Only the last may reach the owner.
TEST(KTPlannerManagerTest, SetTypeSwitchesViewsAndTellsTheOwnerOnce)
{
    PlannerStage stage;
    stage.planner->SetType(kDay);
    EXPECT_TRUE(stage.Told().empty()) << "the same type: no message";
    // The resource view needs a storage that keeps appointments per resource. With the plain
    // storage of this stage the call leaves the day view in place and raises no error.
    stage.planner->SetType(kMulti);
    EXPECT_EQ(kDay, stage.planner->GetType()) << "no multi-resource storage";
    EXPECT_TRUE(stage.Told().empty());

    stage.planner->SetType(kWeek);
    EXPECT_EQ(kWeek, stage.planner->GetType());
    EXPECT_EQ(std::vector<Heard>({{"TYPE_CHANGED", 0, 2, false}}), stage.Told({"TYPE_CHANGED"}));
    EXPECT_FALSE(stage.planner->View(kDay)->IsActive());
    EXPECT_TRUE(stage.planner->View(kWeek)->IsActive());
    // 10 March 2027 is a Wednesday, so its week begins on 8 March.
    EXPECT_EQ(Date(2027, 3, 8), stage.planner->GetDateStart()) << "the week from Monday";

    // The selection inside the week, then back to a day: reset all the same.
    stage.planner->GetCurrentView()->SetSelection(Date(2027, 3, 10, 14), Date(2027, 3, 10, 14), FALSE);
    stage.planner->SetType(kDay);
    COleDateTime start, end;
    stage.planner->GetSelection(start, end);
    // The expected start is computed from the day now shown, so 14:00, chosen in the week view,
    // must not survive the switch.
    EXPECT_EQ(stage.planner->GetDefaultSelectionStart(stage.planner->GetDateStart()), start);
    EXPECT_EQ(start, end);
}

// Sets three days, 10 to 12 March, in one view, switches to the other and counts the days shown.
// The first day must stay 10 March in each row, including the one where the length is not carried.
TEST(KTPlannerManagerTest, SwitchingBetweenDayAndResourceViewsCarriesTheInterval)
{
    struct Row {
        int from, to;
        int days;  // shown after the switch
    };
    const Row rows[] = {
        {kDay, kMulti, 3},
        {kMulti, kDay, 3},
        {kSchedule, kMulti, 3},
        {kMulti, kSchedule, 3},
        {kDay, kSchedule, 1},  // not carried: the schedule view's own single day
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " to " + std::to_string(row.to));
        PlannerStage stage(false, RUNTIME_CLASS(CKTAppointmentMultiStorage));
        auto* storage = static_cast<CKTAppointmentMultiStorage*>(stage.planner->GetStorage());
        // The resource is added before the window exists, so the resource view has something to
        // show as soon as a row asks for it.
        storage->AddResource(1, new CKTAppointmentStorage, nullptr);
        stage.Create();
        stage.planner->SetType(row.from);
        // The interval is set on the view and not on the planner, whose own SetDateInterval may
        // pick another view by the length.
        stage.planner->GetCurrentView()->SetDateInterval(Date(2027, 3, 10), Date(2027, 3, 12));
        stage.planner->SetType(row.to);
        // Stops here if the switch was refused, since the checks below would then describe the old
        // view.
        ASSERT_EQ(row.to, stage.planner->GetType());
        EXPECT_EQ(Date(2027, 3, 10), stage.planner->GetDateStart());
        EXPECT_EQ(row.days, stage.planner->GetViewDuration());
    }
}

// Goes from a date already shown, through a real move in the day view, to a move inside the week
// shown, which needs no new layout.
TEST(KTPlannerManagerTest, SetDateMovesTheViewAndTellsTheOwner)
{
    PlannerStage stage;
    // The time of day is ignored: 16:45 on 10 March is still the day on show, so nothing changes.
    stage.planner->SetDate(Date(2027, 3, 10, 16, 45));
    EXPECT_TRUE(stage.Told({"DATE_CHANGED"}).empty()) << "the date shown already";
    stage.planner->SetDate(Date(2027, 3, 12));
    EXPECT_EQ(Date(2027, 3, 12), stage.planner->GetDate());
    EXPECT_EQ(std::vector<Heard>({{"DATE_CHANGED", 0, 0, false}}), stage.Told({"DATE_CHANGED"}));
    COleDateTime start, end;
    stage.planner->GetSelection(start, end);
    EXPECT_EQ(Date(2027, 3, 12, 9), start) << "the selection keeps its time of day";

    stage.planner->SetType(kWeek);
    // Read after the switch to the week view, which may lay out by itself, so that the comparison
    // below covers SetDate alone.
    const int layouts = stage.planner->Current()->layouts;
    stage.planner->SetDate(Date(2027, 3, 11));
    EXPECT_EQ(Date(2027, 3, 11), stage.planner->GetDate());
    EXPECT_EQ(Date(2027, 3, 8), stage.planner->GetDateStart()) << "the same week";
    EXPECT_EQ(layouts, stage.planner->Current()->layouts) << "only the date and selection moved";
    stage.planner->GetSelection(start, end);
    // In the week view the selection begins at midnight of the day, where the day view above kept
    // 9:00.
    EXPECT_EQ(Date(2027, 3, 11), start);
}

// Two outcomes are told apart. A day already on show moves just the date and the selection, while
// another day makes the view set its own date and lay out again. The owner hears one DATE_CHANGED
// in both cases.
TEST(KTPlannerManagerTest, SetDateInTheWorkWeekAndWeekDaysViews)
{
    struct Row {
        const char* why;
        int type;
        COleDateTime asked;
        // The date may differ from the one asked for: Saturday 13 March is outside the work week
        // of 8 to 12 March, so the view settles on Monday the 8th. Tuesday 16 March is a work day
        // and is kept, with Monday the 15th shown first.
        COleDateTime date, shownFirst, selection;
        bool viewSetDate;  // the view set its own date (and laid out)
    };
    const Row rows[] = {
        {"a shown work day: only the date", kWorkWeek, Date(2027, 3, 11), Date(2027, 3, 11), Date(2027, 3, 8),
         Date(2027, 3, 11, 9), false},
        {"the Saturday after the work week: its Monday", kWorkWeek, Date(2027, 3, 13), Date(2027, 3, 8),
         Date(2027, 3, 8), Date(2027, 3, 8, 9), true},
        {"a day of the next work week", kWorkWeek, Date(2027, 3, 16), Date(2027, 3, 16), Date(2027, 3, 15),
         Date(2027, 3, 16, 9), true},
        {"a shown Sunday of the week days", kWeekDays, Date(2027, 3, 14), Date(2027, 3, 14), Date(2027, 3, 8),
         Date(2027, 3, 14, 9), false},
        {"a day of the week days before", kWeekDays, Date(2027, 3, 3), Date(2027, 3, 3), Date(2027, 3, 1),
         Date(2027, 3, 3, 9), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        PlannerStage stage;
        stage.planner->SetType(row.type);
        // The switch of type has sent messages of its own, and these must not count as an answer
        // to SetDate.
        stage.Told();
        const int layouts = stage.planner->Current()->layouts;
        stage.planner->SetDate(row.asked);
        EXPECT_EQ(row.date, stage.planner->GetDate());
        EXPECT_EQ(row.shownFirst, stage.planner->GetDateStart());
        COleDateTime start, end;
        stage.planner->GetSelection(start, end);
        EXPECT_EQ(row.selection, start) << "the selection keeps its time of day";
        EXPECT_EQ(start, end);
        EXPECT_EQ(std::vector<Heard>({{"DATE_CHANGED", 0, 0, false}}), stage.Told({"DATE_CHANGED"}));
        // Compared as changed or unchanged, so the row does not depend on how many layouts one
        // move takes.
        EXPECT_EQ(row.viewSetDate, stage.planner->Current()->layouts != layouts);
    }
}

// The planner picks the view from the distance between the two dates, the weekday of the first and
// the view shown before. A distance of 6 from the start of a week gives a week view, the same
// distance from a Tuesday stays in the day view, and 9 gives the month view unless the schedule
// view is showing, which gives way at 14.
TEST(KTPlannerManagerTest, SetDateIntervalChoosesTheViewByLength)
{
    struct Row {
        const char* why;
        int firstDay;  // locale's first day: 0 Monday, 6 Sunday
        // Chooses which view stands for a full week: the week-days view when TRUE, the week view
        // when FALSE.
        BOOL weekDays;
        int before;
        COleDateTime first, last;
        int type;
        // May differ from `first`: with Sunday as the first day of the week, 14 to 20 March counts
        // as a week, yet the week view shows it from Monday the 15th.
        COleDateTime shownFirst;
    };
    const Row rows[] = {
        {"6 days from a Monday week start", 0, FALSE, kDay, Date(2027, 3, 15), Date(2027, 3, 21), kWeek,
         Date(2027, 3, 15)},
        {"6 days from a Sunday week start", 6, FALSE, kDay, Date(2027, 3, 14), Date(2027, 3, 20), kWeek,
         Date(2027, 3, 15)},
        {"with week days", 0, TRUE, kDay, Date(2027, 3, 15), Date(2027, 3, 21), kWeekDays, Date(2027, 3, 15)},
        {"6 days not from a week start", 0, FALSE, kDay, Date(2027, 3, 16), Date(2027, 3, 22), kDay,
         Date(2027, 3, 16)},
        {"9 days", 0, FALSE, kDay, Date(2027, 3, 1), Date(2027, 3, 10), kMonth, Date(2027, 3, 1)},
        {"9 days in the schedule view", 0, FALSE, kSchedule, Date(2027, 3, 1), Date(2027, 3, 10), kSchedule,
         Date(2027, 3, 1)},
        {"14 days in the schedule view", 0, FALSE, kSchedule, Date(2027, 3, 1), Date(2027, 3, 15), kMonth,
         Date(2027, 3, 1)},
        {"3 days from the week view", 0, FALSE, kWeek, Date(2027, 3, 1), Date(2027, 3, 3), kDay, Date(2027, 3, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // The first day of the week is a locale setting, so it is written before the planner is
        // built.
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, std::to_string(row.firstDay).c_str());
        PlannerStage stage(false, RUNTIME_CLASS(CKTAppointmentMultiStorage));
        static_cast<CKTAppointmentMultiStorage*>(stage.planner->GetStorage())
            ->AddResource(1, new CKTAppointmentStorage, nullptr);
        stage.Create();
        stage.planner->SetWeekIsWeekDays(row.weekDays);
        stage.planner->SetType(row.before);
        // Clears the messages of the setup and of the switch to the starting view.
        stage.Told();
        stage.planner->SetDateInterval(row.first, row.last);
        EXPECT_EQ(row.type, stage.planner->GetType());
        EXPECT_EQ(row.shownFirst, stage.planner->GetDateStart());
        // One DATE_CHANGED for the whole call, even where the view changes with it. If the window
        // does not notify its parent there is nothing to count.
        EXPECT_EQ(1, stage.planner->IsNotifyParent() ? static_cast<int>(stage.Told({"DATE_CHANGED"}).size()) : 1);
        // The setting outlives the stage, so it is put back before the next row. Nothing above in
        // the loop leaves early and skips this.
        ResetLocaleOverrides();
    }
}

// The visible working time is the overlap of working and view hours: the later start and the
// earlier end.
TEST(KTPlannerManagerTest, VisibleWorkingHoursFollowTheViewHours)
{
    struct Row {
        // The last view hour names the start of the last hour shown. A value of 16.0 shows the day
        // until 17:00, which cuts working time that ends at 18:00; 16.45 shows it until 17:45.
        double viewFirst, viewLast, workFirst, workLast;
        int firstHour, firstMinute, lastHour, lastMinute;
    };
    const Row rows[] = {
        {0.0, 23.0, 9.0, 18.0, 9, 0, 18, 0},
        {0.0, 16.0, 9.0, 18.0, 9, 0, 17, 0},
        {10.15, 23.0, 9.30, 18.0, 10, 15, 18, 0},
        {0.0, 16.45, 8.0, 18.0, 8, 0, 17, 45},
    };
    // One stage serves all the rows, because each row sets both intervals and so leaves nothing
    // over from the one before.
    PlannerStage stage;
    for (const Row& row : rows) {
        stage.planner->SetViewHourInterval(row.viewFirst, row.viewLast, FALSE);
        stage.planner->SetWorkingHourInterval(row.workFirst, row.workLast, FALSE);
        EXPECT_EQ(row.firstHour, stage.planner->GetFirstVisibleWorkingHour()) << row.viewFirst;
        EXPECT_EQ(row.firstMinute, stage.planner->GetFirstVisibleWorkingMinute()) << row.viewFirst;
        EXPECT_EQ(row.lastHour, stage.planner->GetLastVisibleWorkingHour()) << row.viewLast;
        EXPECT_EQ(row.lastMinute, stage.planner->GetLastVisibleWorkingMinute()) << row.viewLast;
    }
}

// Two resources bring their own times, one usable and one with its start after its end. The
// working-hour getters follow the current resource and fall back to the window's own hours, which
// start at 9 here.
TEST(KTPlannerManagerTest, AResourceWithWorkingTimeOverridesTheWindowsHours)
{
    PlannerStage stage(false, RUNTIME_CLASS(CKTAppointmentMultiStorage));
    auto* storage = static_cast<CKTAppointmentMultiStorage*>(stage.planner->GetStorage());
    // 30 December 1899 is day zero of COleDateTime, so these values carry a time of day and no
    // date: 7:30 to 15:15.
    storage->AddResource(1, new CKTAppointmentStorage,
                         new CKTPlannerResourceDescription("Ann", Date(1899, 12, 30, 7, 30), Date(1899, 12, 30, 15, 15)));
    storage->AddResource(2, new CKTAppointmentStorage,
                         new CKTPlannerResourceDescription("Bob", Date(1899, 12, 30, 16), Date(1899, 12, 30, 8)));
    stage.Create();
    // No call has chosen a resource yet; creating the window made the first one current.
    EXPECT_EQ(1u, stage.planner->GetCurrentResourceID());
    EXPECT_EQ(7, stage.planner->GetFirstWorkingHour());
    EXPECT_EQ(30, stage.planner->GetFirstWorkingMinute());
    EXPECT_EQ(15, stage.planner->GetLastWorkingHour());
    EXPECT_EQ(15, stage.planner->GetLastWorkingMinute());
    EXPECT_EQ(9, stage.planner->GetFirstWorkingHour(TRUE)) << "ignoring the resource";
    EXPECT_TRUE(stage.planner->SetCurrentResourceID(2, FALSE));
    EXPECT_EQ(9, stage.planner->GetFirstWorkingHour()) << "a start after the end: the window's hours";
    // IDs 0 and 3 were not added, and the result tells the caller that the switch did not happen.
    EXPECT_FALSE(stage.planner->SetCurrentResourceID(0, FALSE));
    EXPECT_FALSE(stage.planner->SetCurrentResourceID(3, FALSE)) << "no such resource";
}

// Values out of range are moved to the nearest allowed one instead of being refused, so the
// getters return something a layout can use. View hours and print hours follow the same rules and
// share one table.
TEST(KTPlannerManagerTest, SettersKeepEveryLayoutPossible)
{
    struct Row {
        const char* what;
        double first, last;
        // What the getters return afterwards. A last hour before the first is raised to it, so 12
        // and 8 become 12 and 12; 75 minutes are cut to 59, so 7.75 becomes 7.59.
        double firstKept, lastKept;
    };
    PlannerStage stage;
    const Row viewRows[] = {
        {"in range", 7.30, 20.0, 7.30, 20.0},
        {"below zero and past 23", -3.0, 30.0, 0.0, 23.0},
        {"last before first", 12.0, 8.0, 12.0, 12.0},
        {"minutes of 75", 7.75, 20.0, 7.59, 20.0},
    };
    for (const Row& row : viewRows) {
        stage.planner->SetViewHourInterval(row.first, row.last, FALSE);
        EXPECT_DOUBLE_EQ(row.firstKept, stage.planner->GetFirstViewHour()) << row.what;
        EXPECT_DOUBLE_EQ(row.lastKept, stage.planner->GetLastViewHour()) << row.what;
        stage.planner->SetPrintHourInterval(row.first, row.last);
        EXPECT_DOUBLE_EQ(row.firstKept, stage.planner->GetFirstPrintHour()) << row.what;
        EXPECT_DOUBLE_EQ(row.lastKept, stage.planner->GetLastPrintHour()) << row.what;
    }
    // The upper limit is 24 here and 23 for the view, because working time states its end while
    // the view states its last hour.
    stage.planner->SetWorkingHourInterval(-1.0, 26.0, FALSE);
    EXPECT_DOUBLE_EQ(0.0, stage.planner->GetFirstWorkingHourValue());
    EXPECT_DOUBLE_EQ(24.0, stage.planner->GetLastWorkingHourValue()) << "working time may end at midnight";
    // Doubles at the edges: NaN and anything below 0 is hour 0, anything past the last hour that hour.
    for (const auto& edge : marlevo::testkit::edge::kDoubles) {
        const double value = edge.value;
        // False for NaN and for an infinity of either sign, so those are expected at hour 0 too. A
        // finite edge value from 1 up to 23 added to the list would not fit this split.
        const bool high = std::isfinite(value) && value >= 1.0;  // every finite edge from 1 is past the last hour
        // Both ends get the same value, so the rule that raises the last hour to the first cannot
        // hide how a single value is treated.
        stage.planner->SetViewHourInterval(value, value, FALSE);
        EXPECT_DOUBLE_EQ(high ? 23.0 : 0.0, stage.planner->GetFirstViewHour()) << edge.name;
        stage.planner->SetWorkingHourInterval(0.0, value, FALSE);
        EXPECT_DOUBLE_EQ(high ? 24.0 : 0.0, stage.planner->GetLastWorkingHourValue()) << edge.name;
    }
    // The number of work days is kept between 1 and 7, so 0 and -2 become 1 and 9 becomes 7.
    const std::pair<int, int> days[] = {{0, 1}, {3, 3}, {9, 7}, {-2, 1}};
    for (const auto& [asked, kept] : days) {
        stage.planner->SetWorkWeekDays(asked, FALSE);
        EXPECT_EQ(kept, stage.planner->GetWorkWeekDays()) << asked;
    }
}

// The images are measured at the first DPI, then the desktop is replaced by one of 192 DPI and the
// planner is told. The sizes must double and the view must be laid out once.
TEST(KTPlannerManagerTest, ADpiChangeReloadsTheImagesAndTheClockIcons)
{
    PlannerStage stage;
    ASSERT_TRUE(stage.planner->IsDefaultImages());
    EXPECT_EQ(CSize(20, 8), stage.planner->GetImageSize()) << "half the 40 x 8 strip: not 14 x 9";
    EXPECT_EQ(CSize(16, 15), CKTPlannerManagerCtrl::GetAppointmentImageSize());
    const CSize clock = stage.planner->GetClockIcons()->GetImageSize();
    // A size of zero would also equal its own double, and the comparison at the end would prove
    // nothing.
    ASSERT_GT(clock.cx, 0);
    // A bitmap that cannot be loaded must leave the images in use untouched.
    EXPECT_FALSE(stage.planner->SetImages(4242)) << "no such bitmap";
    EXPECT_TRUE(stage.planner->IsDefaultImages()) << "kept as they were";
    marlevo::testkit::HeadlessDesktop bigger(640, 480, 192);
    // The toolkit's shared metrics have to match the new desktop before the planner gets the
    // message and reloads from them.
    KTRebuildGlobalDataForTest();
    const int layouts = stage.planner->Current()->layouts;
    // The message Windows sends to a child window once its parent has handled a change of DPI. It
    // is sent by hand because no real monitor changes here.
    stage.planner->SendMessage(WM_DPICHANGED_AFTERPARENT, 0, 0);
    EXPECT_EQ(CSize(40, 16), stage.planner->GetImageSize()) << "scaled to 192 DPI";
    EXPECT_EQ(CSize(32, 30), CKTPlannerManagerCtrl::GetAppointmentImageSize());
    EXPECT_EQ(CSize(clock.cx * 2, clock.cy * 2), stage.planner->GetClockIcons()->GetImageSize())
        << "the clock faces composed again";
    EXPECT_EQ(layouts + 1, stage.planner->Current()->layouts);
}

// Appointments still held when the window goes are removed with one message, whatever their
// number. An empty storage is not worth a message.
TEST(KTPlannerManagerTest, DestroyingTheWindowEmptiesItsStorageAndTellsTheOwnerIfItHeldAny)
{
    struct Row {
        int appointments;
        size_t told;
    };
    for (const Row row : {Row{2, 1}, Row{0, 0}}) {
        SCOPED_TRACE(row.appointments);
        PlannerStage stage;
        for (int i = 0; i < row.appointments; ++i) stage.Add(Date(2027, 3, 10, 9 + i), Date(2027, 3, 10, 10 + i));
        // Forgets the messages from adding, so that the count below belongs to the destruction.
        stage.Told();
        ASSERT_TRUE(stage.planner->DestroyWindow());
        EXPECT_EQ(row.told, stage.Told({"REMOVE_ALL_APPOINTMENTS"}).size());
        // The planner object outlives its window, so its storage can still be asked; the current
        // view is gone by then.
        EXPECT_TRUE(stage.planner->GetStorage()->IsEmpty());
        EXPECT_EQ(nullptr, stage.planner->GetCurrentView());
    }
}

// Follows one record through GetIntervalType: the view enters itself, resets the two cell colours,
// then lets the window answer and hands that answer back. Text, text colour and margins pass
// through unchanged.
TEST(KTPlannerManagerTest, TheIntervalQuestionResetsTheCellColoursAndTheWindowAnswers)
{
    PlannerStage stage;
    CKTPlannerView* view = stage.planner->GetCurrentView();
    CKTPlannerTimeIntervalInfo info;
    // The record starts with values in it so that a reset can be told from a field left alone.
    info.m_clrWorking = RGB(1, 2, 3);
    info.m_clrNonWorking = RGB(4, 5, 6);
    info.m_strText = "Lunch";
    info.m_clrText = RGB(7, 8, 9);
    info.m_rectTextMargins.SetRect(1, 2, 3, 4);
    EXPECT_EQ(0, view->GetIntervalType(0, Date(2027, 3, 10, 12), Date(2027, 3, 10, 12, 59, 59), info))
        << "the window has no opinion";
    EXPECT_EQ(view, info.m_pView);
    EXPECT_EQ(CKTPlannerTimeIntervalInfo::kNoColor, info.m_clrWorking);
    EXPECT_EQ(CKTPlannerTimeIntervalInfo::kNoColor, info.m_clrNonWorking);
    EXPECT_STREQ("Lunch", info.m_strText) << "the text, its colour and margins stay";
    EXPECT_EQ(RGB(7, 8, 9), info.m_clrText);
    EXPECT_EQ(CRect(1, 2, 3, 4), info.m_rectTextMargins);

    // A window that knows its owner's hours answers, and fills the record.
    std::vector<std::pair<COleDateTime, COleDateTime>> asked;
    // Stands in for an owner with opinions. It notes the times it was asked about, sets one colour
    // and answers 2 before noon and 1 from noon on.
    stage.planner->intervalAnswer = [&](UINT resource, const COleDateTime& start, const COleDateTime& finish,
                                        CKTPlannerTimeIntervalInfo& record) {
        asked.emplace_back(start, finish);
        EXPECT_EQ(3u, resource);
        EXPECT_EQ(CKTPlannerTimeIntervalInfo::kNoColor, record.m_clrWorking) << "reset before the window answers";
        record.m_clrWorking = RGB(200, 230, 200);
        return start.GetHour() < 12 ? 2 : 1;
    };
    // A leftover colour from an earlier cell: the handler expects to find it reset, and its own
    // colour must be what comes back.
    info.m_clrWorking = RGB(1, 2, 3);
    EXPECT_EQ(2, view->GetIntervalType(3, Date(2027, 3, 10, 9), Date(2027, 3, 10, 9, 59, 59), info));
    EXPECT_EQ(RGB(200, 230, 200), info.m_clrWorking);
    EXPECT_EQ(1, view->GetIntervalType(3, Date(2027, 3, 10, 13), Date(2027, 3, 10, 13, 59, 59), info));
    EXPECT_EQ(2u, asked.size());
    // The end of the interval reaches the window as it was passed, seconds included.
    EXPECT_EQ(Date(2027, 3, 10, 13, 59, 59), asked.back().second);

    // A view without a window: no question, no opinion.
    planner_test::TestView alone;
    info.m_clrNonWorking = RGB(4, 5, 6);
    EXPECT_EQ(0, alone.GetIntervalType(3, Date(2027, 3, 10, 9), Date(2027, 3, 10, 10), info));
    // The colours are reset even when there is no window to ask, so a reused record does not carry
    // them into the next cell.
    EXPECT_EQ(CKTPlannerTimeIntervalInfo::kNoColor, info.m_clrNonWorking);
    EXPECT_EQ(2u, asked.size());
}

}  // namespace kt_planner_manager_test

// Editing the date-time control with keys, the spin rules, the limits, the
// check box and the wheel, and which Alt chords the control takes.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "DateTimeFixture.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "toolkit/planner/calendar/KTCalendar.h"

namespace kt_datetime_edit_test {

using namespace datetimetest;
using C = CKTDateTimeCtrl;
using marlevo::testkit::PumpAppUntilIdle;

// An invalid date gets a word of its own, so a failed comparison names the state instead of
// showing a formatted leftover.
std::string Text(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid) return "invalid";
    return date.Format("%Y-%m-%d %H:%M:%S").GetString();
}

// Tests name parts by kind because the index depends on the locale: behind the check box at 0,
// index 1 is the day in German and the month in English. The result is -1 when the control has no
// such part.
int PartOf(const CKTDateTimeCtrl& control, int kind)
{
    for (int i = 0; i < control.GetPartCount(); ++i)
        if (control.GetPartKind(i) == kind) return i;
    return -1;
}

// One run of RunKeys: a start value, the part typed into, and what each key must leave behind. The
// last two fields have defaults, so only the rows that need another year or month display give
// them.
struct KeyCase {
    const char* name;
    Locale locale;
    COleDateTime start;
    int part;                 // kind of the part typed into
    std::vector<BYTE> keys;
    // May be shorter than the key list; keys beyond its end are still pressed, but the value after
    // them is not compared.
    std::vector<std::string> after;  // the value after each key
    // The total over all keys. It is lower than the number of keys when a key is refused or
    // changes nothing.
    int notifications;
    bool twoDigitYears = true;
    // 0 shows the abbreviated month name, 1 the full name and 2 the number.
    int monthFormat = 0;
};

// Builds a fresh stage for the row, so a half-typed number or a changed locale cannot leak into
// the next one.
void RunKeys(const KeyCase& row)
{
    SCOPED_TRACE(row.name);
    Stage stage(96, row.locale);
    // Not deleted here, as the stage owns the control once Create has it. The two display fields
    // are set first so that the control is created with them.
    auto* control = new CKTDateTimeCtrl;
    control->m_b2DigitsInYear = row.twoDigitYears;
    control->m_monthFormat = row.monthFormat;
    stage.Create(control);
    control->SetDate(row.start);
    control->SetFocus();
    PumpAppUntilIdle();
    // The kind can be turned into an index only now that the control has been created and its
    // parts laid out for the locale.
    control->SelectPart(PartOf(*control, row.part));
    // Comes after the date, the focus and the selection, so that only the keys are counted.
    stage.ClearNotifications();
    for (size_t i = 0; i < row.keys.size(); ++i) {
        // One key per call, so the value can be read after each. The control already has the
        // focus, so a number in the making carries on from key to key.
        stage.Keys({row.keys[i]});
        if (i < row.after.size()) EXPECT_EQ(row.after[i], Text(control->GetValue())) << "after key " << i;
    }
    EXPECT_EQ(row.notifications, stage.Notifications());
}

// With two-digit years a single digit counts from 2000, so 9 gives 2009; a second digit completes
// the year, and 90 becomes 2090 but 91 becomes 1991. With four digits each key replaces one digit
// of 2024 from the left: 1024, 1924, 1994, 1998.
TEST(KTDateTimeCtrlEditTest, TypedDigitsFollowTheEntryRules)
{
    const COleDateTime march = Local(2024, 3, 15, 9, 15, 0);
    const COleDateTime afternoon = Local(2024, 3, 15, 15, 15, 0);
    // A digit that cannot start a longer number does not wait. No month begins with 3 and has two
    // digits, so 3 moves on and 4 becomes the day; no 12-hour value begins with 5, so the 3 after
    // it starts afresh. 1 then 3 would be 13, so the 3 stands alone. Typing 12 gives hour 0 in the
    // morning and hour 12 in the afternoon.
    const KeyCase rows[] = {
        {"years 9 5", Locale::kEnglish, march, C::kPartYear, {'9', '5'},
         {"2009-03-15 09:15:00", "1995-03-15 09:15:00"}, 2},
        {"years 0 5", Locale::kEnglish, march, C::kPartYear, {'0', '5'}, {"2000-03-15 09:15:00", "2005-03-15 09:15:00"}, 2},
        {"years 9 0", Locale::kEnglish, march, C::kPartYear, {'9', '0'}, {"2009-03-15 09:15:00", "2090-03-15 09:15:00"}, 2},
        {"years 9 1", Locale::kEnglish, march, C::kPartYear, {'9', '1'}, {"2009-03-15 09:15:00", "1991-03-15 09:15:00"}, 2},
        {"four-digit year 1 9 9 8", Locale::kEnglish, Local(2024, 3, 15, 9, 15, 0), C::kPartYear, {'1', '9', '9', '8'},
         {"1024-03-15 09:15:00", "1924-03-15 09:15:00", "1994-03-15 09:15:00", "1998-03-15 09:15:00"}, 4, false},
        {"month 3 moves on at once, 4 types the day", Locale::kEnglish, Local(2024, 1, 15, 9, 15, 0), C::kPartMonth,
         {'3', '4'}, {"2024-03-15 09:15:00", "2024-03-04 09:15:00"}, 2, true, 2},
        {"month 1 then 2 is December", Locale::kEnglish, Local(2024, 3, 31, 9, 15, 0), C::kPartMonth, {'1', '2'},
         {"2024-01-31 09:15:00", "2024-12-31 09:15:00"}, 2, true, 2},
        {"morning 1 1", Locale::kEnglish, march, C::kPartHour, {'1', '1'}, {"2024-03-15 01:15:00", "2024-03-15 11:15:00"}, 2},
        {"morning 5 does not wait", Locale::kEnglish, march, C::kPartHour, {'5', '3'},
         {"2024-03-15 05:15:00", "2024-03-15 03:15:00"}, 2},
        {"morning 1 3", Locale::kEnglish, march, C::kPartHour, {'1', '3'}, {"2024-03-15 01:15:00", "2024-03-15 03:15:00"}, 2},
        {"morning 1 2 is midnight's hour", Locale::kEnglish, march, C::kPartHour, {'1', '2'},
         {"2024-03-15 01:15:00", "2024-03-15 00:15:00"}, 2},
        {"afternoon 1 2 is noon", Locale::kEnglish, afternoon, C::kPartHour, {'1', '2'},
         {"2024-03-15 13:15:00", "2024-03-15 12:15:00"}, 2},
        {"afternoon 4 stays in the afternoon", Locale::kEnglish, afternoon, C::kPartHour, {'4'},
         {"2024-03-15 16:15:00"}, 1},
        {"last part 1 5 7", Locale::kGerman, march, C::kPartMinute, {'1', '5', '7'},
         {"2024-03-15 09:01:00", "2024-03-15 09:15:00", "2024-03-15 09:17:00"}, 3},
        {"day 31 in April is refused", Locale::kGerman, Local(2024, 4, 15, 9, 15, 0), C::kPartDay, {'3', '1'},
         {"2024-04-03 09:15:00", "2024-04-03 09:15:00"}, 1},
    };
    // In the minute, the last part, there is nowhere to move on to, so a third digit replaces the
    // second: 15 becomes 17. For 31 in April the 3 is taken and the 1 refused, which leaves 3
    // April and a single notification.
    for (const KeyCase& row : rows) RunKeys(row);
}

// A part wraps within itself and never carries: 09:59 goes to 09:00, and 1 April goes down to 30
// April.
TEST(KTDateTimeCtrlEditTest, SpinAndLimitKeysKeepTheDayRules)
{
    // A month step from the last day of a month lands on the last day of the next, so 30 April
    // becomes 31 May and 31 January becomes 29 or 28 February. Any other day is kept, as 15 April
    // to 15 May shows. A year step from 29 February falls back to the 28th.
    const KeyCase rows[] = {
        {"day down from the 1st", Locale::kGerman, Local(2024, 4, 1, 9, 0, 0), C::kPartDay, {VK_DOWN},
         {"2024-04-30 09:00:00"}, 1},
        {"31 January up, leap year", Locale::kGerman, Local(2024, 1, 31, 9, 0, 0), C::kPartMonth, {VK_UP},
         {"2024-02-29 09:00:00"}, 1},
        {"31 January up, common year", Locale::kGerman, Local(2023, 1, 31, 9, 0, 0), C::kPartMonth, {VK_UP},
         {"2023-02-28 09:00:00"}, 1},
        {"30 April, the last day, up", Locale::kGerman, Local(2024, 4, 30, 9, 0, 0), C::kPartMonth, {VK_UP},
         {"2024-05-31 09:00:00"}, 1},
        {"15 April up keeps the day", Locale::kGerman, Local(2024, 4, 15, 9, 0, 0), C::kPartMonth, {VK_UP},
         {"2024-05-15 09:00:00"}, 1},
        {"30 June up", Locale::kGerman, Local(2024, 6, 30, 9, 0, 0), C::kPartMonth, {VK_UP}, {"2024-07-31 09:00:00"}, 1},
        {"29 February next year", Locale::kGerman, Local(2024, 2, 29, 9, 0, 0), C::kPartYear, {VK_UP},
         {"2025-02-28 09:00:00"}, 1},
        {"minute wraps", Locale::kGerman, Local(2024, 3, 15, 9, 59, 0), C::kPartMinute, {VK_UP}, {"2024-03-15 09:00:00"}, 1},
        {"Home on the month of 31 March", Locale::kGerman, Local(2024, 3, 31, 9, 0, 0), C::kPartMonth, {VK_HOME},
         {"2024-01-31 09:00:00"}, 1},
        {"End on the day", Locale::kGerman, Local(2024, 2, 3, 9, 0, 0), C::kPartDay, {VK_END}, {"2024-02-29 09:00:00"}, 1},
        {"Home when already first", Locale::kGerman, Local(2024, 1, 3, 9, 0, 0), C::kPartMonth, {VK_HOME},
         {"2024-01-03 09:00:00"}, 0},
        {"P on AM/PM, then P again", Locale::kEnglish, Local(2024, 3, 15, 9, 15, 0), C::kPartAmPm, {'P', 'P'},
         {"2024-03-15 21:15:00", "2024-03-15 21:15:00"}, 1},
        {"A on AM/PM of the afternoon", Locale::kEnglish, Local(2024, 3, 15, 21, 15, 0), C::kPartAmPm, {'A'},
         {"2024-03-15 09:15:00"}, 1},
        {"month letter finds the next name", Locale::kEnglish, Local(2024, 3, 31, 9, 15, 0), C::kPartMonth, {'J', 'J'},
         {"2024-06-30 09:15:00", "2024-07-31 09:15:00"}, 2},
    };
    // Keys that leave the value as it was send nothing: Home in January, or a second P in the
    // afternoon. Letters search forward from the current month, so J goes from March to June and
    // then to July.
    for (const KeyCase& row : rows) RunKeys(row);
}

// A step past a limit lands on the limit itself, time included. One day down from 12 March 10:00
// would be 11 March 10:00, before the minimum at 12:00, so the result is 11 March 12:00.
TEST(KTDateTimeCtrlEditTest, SpinningStopsAtTheLimits)
{
    struct Row {
        const char* name;
        COleDateTime start;
        COleDateTime minimum;
        COleDateTime maximum;
        BYTE key;
        const char* after;
    };
    const Row rows[] = {
        {"below the minimum", Local(2024, 3, 12, 10, 0, 0), Local(2024, 3, 11, 12, 0, 0), Local(2030, 1, 1), VK_DOWN,
         "2024-03-11 12:00:00"},
        {"above the maximum", Local(2024, 3, 19, 8, 0, 0), Local(2000, 1, 1), Local(2024, 3, 20, 6, 0, 0), VK_UP,
         "2024-03-20 06:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Stage stage(96, Locale::kGerman);
        CKTDateTimeCtrl& control = stage.Create();
        control.SetMinDate(row.minimum);
        control.SetMaxDate(row.maximum);
        control.SetDate(row.start);
        control.SelectPart(PartOf(control, C::kPartDay));
        // The first press reaches the limit. The second would pass it again and is brought back to
        // the same value, so it sends no notification.
        stage.Keys({row.key, row.key});
        EXPECT_EQ(row.after, Text(control.GetValue()));
        EXPECT_EQ(1, stage.Notifications()) << "the second press changes nothing";
    }
}

TEST(KTDateTimeCtrlEditTest, UncheckedControlTakesOnlySpaceWhichChecksItWithNow)
{
    struct Row {
        const char* zone;
        int utcDay;
        int utcHour;
        const char* now;  // the local wall clock
    };
    // Berlin is one hour ahead of UTC in winter, so 14:05 becomes 15:05. On 31 March 2024 its
    // clocks go forward at 01:00 UTC, so 01:05 UTC is already 03:05 and not 02:05.
    const Row rows[] = {
        {"UTC0", 15, 14, "2024-03-15 14:05:09"},
        {"Europe/Berlin", 15, 14, "2024-03-15 15:05:09"},
        {"Europe/Berlin", 31, 1, "2024-03-31 03:05:09"},  // just after the change to summer time
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.now);
        Stage stage(96, Locale::kGerman, row.zone);
        SetWallClockUtc(2024, 3, row.utcDay, row.utcHour, 5, 9);
        CKTDateTimeCtrl& control = stage.Create();
        control.SetDate(COleDateTime(0.0));
        ASSERT_FALSE(control.IsChecked());
        // A digit, a spin key, a limit key and an arrow: each would act on a checked control, and
        // here none may change the value or the current part.
        stage.Keys({'5', VK_UP, VK_HOME, VK_RIGHT});
        EXPECT_EQ(0, stage.Notifications());
        EXPECT_EQ("1899-12-30 00:00:00", Text(control.GetValue()));
        EXPECT_EQ(1, control.GetCurrentPart());
        stage.Keys({VK_SPACE});
        EXPECT_TRUE(control.IsChecked());
        EXPECT_EQ(1, stage.Notifications());
        EXPECT_EQ(row.now, Text(control.GetValue()));
        // The first 17 characters reach up to the colon before the seconds. GetValue keeps the 9
        // seconds of the clock, while GetDate returns zero for a part that is not shown.
        EXPECT_EQ(std::string(row.now).substr(0, 17) + "00", Text(control.GetDate())) << "seconds are not shown";
    }
}

TEST(KTDateTimeCtrlEditTest, WheelAwayFromTheUserDecreasesThePart)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = stage.Create();
    control.SetDate(Local(2024, 3, 15, 9, 0, 0));
    control.SelectPart(PartOf(control, C::kPartDay));
    control.SetFocus();
    // A positive delta is a turn away from the user. One notch of 120 takes the day from 15 to 14.
    marlevo::testkit::WheelAt(stage.PartPoint(PartOf(control, C::kPartDay)), 120);
    PumpAppUntilIdle();
    EXPECT_EQ("2024-03-14 09:00:00", Text(control.GetValue()));
    marlevo::testkit::WheelAt(stage.PartPoint(PartOf(control, C::kPartDay)), -240);
    PumpAppUntilIdle();
    EXPECT_EQ("2024-03-16 09:00:00", Text(control.GetValue()));
    // Each whole step notifies on its own: one for the first turn and two for the turn of -240,
    // which goes from 14 to 16.
    EXPECT_EQ(3, stage.Notifications());
}

// Fine wheel steps add up to whole steps of the part; a turn back drops
// what had not yet made one.
TEST(KTDateTimeCtrlEditTest, FineWheelStepsAddUpToWholeSteps)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = stage.Create();
    control.SetDate(Local(2024, 3, 15, 9, 0, 0));
    control.SelectPart(PartOf(control, C::kPartDay));
    control.SetFocus();
    // Three times 40 makes 120 and one step, with nothing left over. The 80 after it is still
    // waiting when -40 turns the wheel back, so it is dropped; -40 and -80 then make a full step
    // to the 15th. Had the 80 been kept, the sum would be only -40 and the day would stay at 14.
    const struct {
        int delta;
        const char* after;
    } steps[] = {
        {40, "2024-03-15 09:00:00"}, {40, "2024-03-15 09:00:00"}, {40, "2024-03-14 09:00:00"},
        {80, "2024-03-14 09:00:00"}, {-40, "2024-03-14 09:00:00"}, {-80, "2024-03-15 09:00:00"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        marlevo::testkit::WheelAt(stage.PartPoint(PartOf(control, C::kPartDay)), steps[i].delta);
        PumpAppUntilIdle();
        EXPECT_EQ(steps[i].after, Text(control.GetValue()));
    }
}

TEST(KTDateTimeCtrlEditTest, ArrowsMoveThroughThePartsWithTheCheckBox)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = stage.Create();
    const int count = control.GetPartCount();
    // A new control starts on part 1, behind the check box, so the first Left reaches the box and
    // the second wraps round to the last part.
    stage.Keys({VK_LEFT});
    EXPECT_EQ(0, control.GetCurrentPart());
    stage.Keys({VK_LEFT});
    EXPECT_EQ(count - 1, control.GetCurrentPart());
    stage.Keys({VK_RIGHT});
    EXPECT_EQ(0, control.GetCurrentPart());
    stage.Keys({VK_SPACE});
    EXPECT_FALSE(control.IsChecked()) << "Space on the check box clears it";
    // Moving between the parts sends nothing; the one notification comes from Space.
    EXPECT_EQ(1, stage.Notifications());
}

TEST(KTDateTimeCtrlEditTest, ClickSelectsThePartUnderThePointer)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = stage.Create();
    const int year = PartOf(control, C::kPartYear);
    marlevo::testkit::ClickAt(stage.PartPoint(year));
    PumpAppUntilIdle();
    EXPECT_EQ(year, control.GetCurrentPart());
    EXPECT_EQ(C::kPartYear, control.GetCurrentPartKind());
    // Part 0 is the check box, and a click on it toggles it at once, here from checked to
    // unchecked.
    marlevo::testkit::ClickAt(stage.PartPoint(0));
    PumpAppUntilIdle();
    EXPECT_FALSE(control.IsChecked());
    marlevo::testkit::ClickAt(stage.PartPoint(year));
    PumpAppUntilIdle();
    EXPECT_EQ(0, control.GetCurrentPart()) << "unchecked, only the check box can be chosen";
}

TEST(KTDateTimeCtrlEditTest, OnlyAltDownAndAltUpBelongToTheControl)
{
    Stage stage(96, Locale::kGerman);
    CKTDateTimeCtrl& control = stage.Create();
    control.SetFocus();
    PumpAppUntilIdle();
    marlevo::testkit::PressChord(marlevo::testkit::kChordAlt, VK_F4);
    PumpAppUntilIdle();
    // At least one, because the parent counts both WM_SYSCOMMAND and WM_CLOSE and a single Alt+F4
    // may bring either or both.
    EXPECT_GE(stage.Parent().systemCommands, 1) << "Alt+F4 reaches the window to close";
    // The parent swallows the close, so the control must still be there for the rest of the test.
    ASSERT_TRUE(::IsWindow(control.GetSafeHwnd()));

    marlevo::testkit::PressChord(marlevo::testkit::kChordAlt, VK_DOWN);
    PumpAppUntilIdle();
    ASSERT_NE(nullptr, control.GetOpenCalendar()) << "Alt+Down opens the drop-down";
    marlevo::testkit::PressKey(VK_ESCAPE);
    PumpAppUntilIdle();
    EXPECT_EQ(nullptr, control.GetOpenCalendar());
    // Opening the calendar and leaving it with Escape changes no value, so nothing is sent.
    EXPECT_EQ(0, stage.Notifications());
}

}  // namespace kt_datetime_edit_test

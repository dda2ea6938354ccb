// The recorder's plain rules: which PIDs it writes, how its files are named,
// when schedule items fall due (late passes, midnight, DST), and the checks of
// its settings dialogs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "processors/RecorderNaming.h"
#include "tests/core/TempFolder.h"
#include "processors/RecorderPidTable.h"
#include "processors/RecorderScheduleRules.h"
#include "processors/RecorderSettingsRules.h"
#include "platform/testkit/UnprivilegedChild.h"
#include "tests/processors/RecorderTestSupport.h"

using namespace recordertest;

namespace {

// ---- PID table ----

TEST(RecorderPidTable, PositiveListOfPidsAndRangesOnSeveralLines)
{
    // The second argument makes the text a positive list and the third would drop null packets.
    // The text mixes a comma, a CR LF break and a range, so all three have to separate or parse
    // correctly for 100, 110 and 200 to 300 to get in.
    const auto table = CRecorderPidTable::Build("100,110\r\n200-300", true, false);
    EXPECT_TRUE(table.HasList());
    for (int pid : {100, 110, 200, 250, 300})
        EXPECT_TRUE(table.IsRecorded(pid)) << pid;
    for (int pid : {0, 99, 101, 199, 301, 8000})
        EXPECT_FALSE(table.IsRecorded(pid)) << pid;
    // 8191 is not in the list, yet it is recorded: with the third argument false, a positive list
    // does not shut null packets out.
    EXPECT_TRUE(table.IsRecorded(8191)) << "null packets are kept unless dropped";
}

TEST(RecorderPidTable, NegativeListRecordsEverythingElse)
{
    // With the second argument false the same PIDs are the ones left out, so the neighbours 99,
    // 101 and 301 must pass, and so must 8191, which nothing here drops.
    const auto table = CRecorderPidTable::Build("100,110\n200-300", false, false);
    for (int pid : {100, 110, 200, 250, 300})
        EXPECT_FALSE(table.IsRecorded(pid)) << pid;
    for (int pid : {0, 99, 101, 301, 8190, 8191})
        EXPECT_TRUE(table.IsRecorded(pid)) << pid;
}

TEST(RecorderPidTable, DropNullPacketsWithoutListDropsOnlyPid8191)
{
    // An empty text yields no list at all, so only the drop flag has an effect; 8190 is probed to
    // show that the drop stops one short of 8191.
    const auto table = CRecorderPidTable::Build("", false, true);
    EXPECT_FALSE(table.HasList());
    EXPECT_FALSE(table.IsRecorded(8191));
    EXPECT_TRUE(table.IsRecorded(0));
    EXPECT_TRUE(table.IsRecorded(8190));
}

// One row of the token table: the filter text, the one PID looked up in it and the expected
// answer; the reason is printed when the row fails.
struct PidTokenCase {
    const char* why;
    const char* filter;
    int pid;
    bool recorded;
};

class RecorderPidTokens : public ::testing::TestWithParam<PidTokenCase> {};

TEST_P(RecorderPidTokens, PositiveFilter)
{
    const PidTokenCase& c = GetParam();
    // Built as a positive list, so an accepted token shows up as a recorded PID and an ignored one
    // as a PID that is missing.
    EXPECT_EQ(CRecorderPidTable::Build(c.filter, true, false).IsRecorded(c.pid), c.recorded) << c.why;
}

// The probed PID is chosen to catch a half-read token. "abc" is probed with 0, the value a failed
// number conversion often gives; 8100 lies below 8191, so "8000-9000" must be dropped whole and
// not cut to its valid part; and "9000,5" is probed with 5, as a bad token must not spoil the ones
// after it.
INSTANTIATE_TEST_SUITE_P(
    Table, RecorderPidTokens,
    ::testing::Values(PidTokenCase{"blank separates too", "100 200", 200, true},
                      PidTokenCase{"LF CR line break", "100\n\r200", 200, true},
                      PidTokenCase{"leading minus ignored", "-200,5", 200, false},
                      PidTokenCase{"trailing minus ignored", "200-,5", 200, false},
                      PidTokenCase{"reversed range ignored", "300-200", 250, false},
                      PidTokenCase{"range beyond 8191 ignored", "8000-9000", 8100, false},
                      PidTokenCase{"PID beyond 8191 ignored", "9000,5", 5, true},
                      PidTokenCase{"not a number ignored", "abc,5", 0, false},
                      PidTokenCase{"range ends included", "0-0", 0, true}));

TEST(RecorderPidTable, TheFirstTokenThatIsNoPidOrRangeIsNamed)
{
    // Each pair holds a filter and the token expected back, where an empty string means that
    // nothing is wrong. In "100,abc,9000" both later tokens are bad and only "abc" is named. These
    // are the kinds of token Build skips silently, so the two have to agree on what is valid.
    const std::pair<const char*, const char*> cases[] = {
        {"100,110\r\n200-300", ""},
        {"", ""},
        {"100,,200", ""},      // an empty token is no token
        {"100,abc,9000", "abc"},
        {"9000", "9000"},      // beyond 13 bits
        {"300-200", "300-200"},
        {"200-", "200-"},
        {"-200", "-200"},
        {"12abc", "12abc"},
        {"0-8191", ""},
    };
    for (const auto& [filter, bad] : cases)
        EXPECT_EQ(CRecorderPidTable::FirstBadToken(filter), bad) << '"' << filter << '"';
}

TEST(RecorderPidFilterCheck, ABadTokenOrAFilterThatRecordsNothingIsRefused)
{
    // The arguments come in the same order as for Build: text, positive list, drop null packets.
    // An empty answer means the filter is accepted; anything else is the message for the user.
    EXPECT_EQ(CheckPidFilterText("100-200,300", true, false), "");
    EXPECT_EQ(CheckPidFilterText("", false, true), "") << "no list: everything but null packets";
    EXPECT_EQ(CheckPidFilterText("100,abc", true, false),
              "The PID filter's \"abc\" is no PID or range of PIDs: please enter PIDs from 0 to 8191 like 100 or "
              "100-200!");
    // The drop flag is on as well, and still the filter is accepted: naming 8191 in a positive
    // list outweighs the flag.
    EXPECT_EQ(CheckPidFilterText("8191", true, true), "") << "a PID named in a positive filter is recorded";
    // The list takes out 0 to 8190 and the flag takes out 8191, which leaves none of the 8192
    // PIDs. With the flag off in the next check, 8191 alone remains and that is enough.
    EXPECT_EQ(CheckPidFilterText("0-8190", false, true), "The PID filter lets no PID through: nothing would be recorded!")
        << "every PID left out";
    EXPECT_EQ(CheckPidFilterText("0-8190", false, false), "") << "null packets still recorded";
}

TEST(RecorderDuration, OnlyATimeOfTheMaskIsADuration)
{
    // Zero stands for "no duration", so the text must have two digits in each part, with minutes
    // and seconds up to 59. Plain multiplication would turn 99:99:99 into 362439 seconds, that is
    // 100:40:39; the largest accepted text gives 359999.
    const std::pair<const char*, int> cases[] = {
        {"00:02:00", 120},
        {"99:59:59", 99 * 3600 + 59 * 60 + 59},
        {"99:99:99", 0},   // not 100:40:39
        {"00:60:00", 0},
        {"00:00:60", 0},
        {"1:02:03", 0},
        {"01:02:0x", 0},
        {"", 0},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(ParseScheduleDuration(text), seconds) << text;
}

TEST(RecorderFolderCheck, AMissingFolderOrAFileIsRefusedByName)
{
    TempFolder temp;
    const std::string folder = temp.Path().string();
    EXPECT_EQ(CheckRecordingFolder(folder), "");
    const std::string missing = folder + "/gone";
    EXPECT_EQ(CheckRecordingFolder(missing),
              "The output path \"" + missing + "\" is no folder that exists: please select an existing folder!");
    const std::string file = folder + "/file.ts";
    // The stream is a temporary, so it is closed at the end of this statement and the file exists
    // before the folder check looks at it.
    std::ofstream(file) << "x";
    EXPECT_NE(CheckRecordingFolder(file).find("\"" + file + "\" is no folder"), std::string::npos);
}

// The folder is tried by making a file in it (and removing it): a folder
// whose permission bits pass (as root, /proc) but where no file can be made
// is refused now, not when the recording starts.
TEST(RecorderFolderCheck, AFolderWhereNoFileCanBeMadeIsRefused)
{
    EXPECT_EQ(CheckRecordingFolder("/proc"),
              "The output path \"/proc\" cannot be written: please select a folder the recorder may write to!");
    TempFolder temp;
    const std::string folder = temp.Path().string();
    // Run on a folder that was empty before, so anything found in it afterwards can only come from
    // the check itself.
    EXPECT_EQ(CheckRecordingFolder(folder), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the trial file is removed";
}

// A folder the recorder's user may not write to (mode 0755, owned by
// another user) is refused by name, as a user other than its owner sees it.
TEST(RecorderFolderCheck, AFolderTheUserMayNotWriteToIsRefused)
{
    TempFolder temp;
    const std::string folder = temp.Path().string() + "/locked";
    std::filesystem::create_directory(folder);
    // Both modes are set outright so that the umask has no say. The other user must be able to
    // walk through the parent to reach the folder; otherwise the refusal would come from the
    // parent and not from the missing write permission.
    ASSERT_EQ(::chmod(temp.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const std::string refusal =
        "The output path \"" + folder + "\" cannot be written: please select a folder the recorder may write to!";
    // The lambda reports through its return value: 0 when the refusal has the exact text and the
    // folder stayed empty, 1 when either is wrong, 2 when the folder turns out to be writable and
    // the case cannot be tried.
    const int status = marlevo::testkit::RunAsUnprivilegedUser([&] {
        if (::access(folder.c_str(), W_OK) == 0) return 2;  // the folder is the child's own
        return CheckRecordingFolder(folder) == refusal && std::filesystem::is_empty(folder) ? 0 : 1;
    });
    // A host that cannot supply a suitable user proves nothing about the check, so the test is
    // skipped there and does not fail.
    if (status == marlevo::testkit::kStillPrivileged || status == 2)
        GTEST_SKIP() << "no user here that does not own the folder";
    EXPECT_EQ(status, 0) << "refused by name, nothing left in the folder";
}

TEST(RecorderPastStart, OnlyASingleRecordingWhoseStartHasPassedIsQuestioned)
{
    // The question prints the start as local time, so the zone is fixed; an hour before 12:00:00
    // then reads 11:00:00 on any machine.
    CScopedTimeZone zone("UTC");
    const time_t now = LocalTime(2026, 6, 1, 12, 0, 0);
    CRecorderSchedule item;
    item.Name = "news";
    item.ScheduleMode = kScheduleSingle;
    item.StartDateTime = now - 3600;
    EXPECT_TRUE(StartsInThePast(item, now));
    EXPECT_EQ(StartInThePastQuestion(item),
              "The single recording \"news\" starts in the past (01-06-2026 11:00:00) and will not record.\n"
              "Store it all the same?");
    // Half a minute back is not yet questioned while an hour back is, so a start equal to the
    // current minute can be stored without a prompt.
    item.StartDateTime = now - 30;
    EXPECT_FALSE(StartsInThePast(item, now)) << "the minute the pickers showed when the dialog opened";
    item.StartDateTime = now + 3600;
    EXPECT_FALSE(StartsInThePast(item, now));
    // The same start as in the first check, an hour back, so that the schedule mode alone makes
    // the difference.
    item.StartDateTime = now - 3600;
    item.ScheduleMode = kScheduleDaily;
    EXPECT_FALSE(StartsInThePast(item, now)) << "a repeating item comes round again";
}

TEST(RecorderBuffer, WholeSecondsUpToAnHour)
{
    EXPECT_EQ(ParseRecorderBuffer("30"), 30);
    EXPECT_EQ(ParseRecorderBuffer("0"), 0);
    EXPECT_EQ(ParseRecorderBuffer("3600"), 3600);
    // 3000000000 does not fit a signed 32-bit int, and 3601 is the first value above the limit.
    // "12abc" shows that the whole text has to be a number, not just its beginning.
    for (const char* text : {"", "abc", "-5", "3000000000", "12abc", "3601"})
        EXPECT_FALSE(ParseRecorderBuffer(text)) << text;
    // A number too big for an int still has to be reported as too large and not as something that
    // is no number, which is why the refusal is tested with this value.
    EXPECT_EQ(RecorderBufferRefusal("3000000000"),
              "Buffering (Seconds) is too large (above 3600): please enter a whole number from 0 to 3600!");
    EXPECT_EQ(RecorderBufferRefusal("-5"),
              "Buffering (Seconds) is too small (below 0): please enter a whole number from 0 to 3600!");
    // 260 characters is the longest name accepted; the schedule editor's table below tests the
    // same limit with 261.
    EXPECT_EQ(CheckRecorderName(std::string(260, 'n')), "");
    EXPECT_NE(CheckRecorderName(std::string(261, 'n')), "");
}

// ---- file names ----

class RecorderNames : public ::testing::Test {
protected:
    // As a member it is in force before the test body starts and restores the old zone when the
    // fixture is destroyed. Local depends on it, since localtime_r converts by the current zone.
    CScopedTimeZone m_zone{"UTC"};
    std::tm Local(time_t when)
    {
        std::tm local{};
        localtime_r(&when, &local);
        return local;
    }
};

TEST_F(RecorderNames, DateCodesExpandAndGetNoSuffix)
{
    // 5 March 2026 gives 20260305 for the codes. The mode is a repeating one, which would
    // otherwise add the date suffix, so the codes are what suppresses it.
    const std::tm at = Local(LocalTime(2026, 3, 5, 10, 20, 30));
    EXPECT_EQ(RecorderBaseName("/rec", "%Y%m%d_show", kScheduleDaily, at), "/rec/20260305_show.ts");
}

TEST_F(RecorderNames, RepeatingScheduleWithoutCodesGetsTheDateSuffix)
{
    // The suffix is day-month-year, added for the daily and "Always" modes and not for a single
    // recording. A folder that already ends in a slash or a backslash gets no second separator.
    const std::tm at = Local(LocalTime(2026, 3, 5, 10, 20, 30));
    EXPECT_EQ(RecorderBaseName("/rec\\", "show", kScheduleDaily, at), "/rec\\show_05-03-2026.ts");
    EXPECT_EQ(RecorderBaseName("/rec", "show", kScheduleAlways, at), "/rec/show_05-03-2026.ts");
    EXPECT_EQ(RecorderBaseName("/rec/", "show", kScheduleSingle, at), "/rec/show.ts");
}

// The file name keeps the form the folder was written in.
TEST_F(RecorderNames, TheFolderKeepsItsForm)
{
    // The separator put between folder and name follows the folder: a backslash after "D:\\rec", a
    // slash after "/srv/rec".
    const std::tm at = Local(LocalTime(2026, 3, 5, 10, 20, 30));
    EXPECT_EQ(RecorderBaseName("/srv/rec", "show", kScheduleSingle, at), "/srv/rec/show.ts");
    EXPECT_EQ(RecorderBaseName("D:\\rec", "show", kScheduleSingle, at), "D:\\rec\\show.ts");
}

TEST_F(RecorderNames, CounterGoesBeforeTheExtensionOfMultipleFileRecordings)
{
    // The last argument counts from 0 and the name from 1, in eight digits: 0 becomes 00000001 and
    // 41 becomes 00000042. Only the last dot starts the extension, so "a.b.ts" keeps its "a.b".
    // With a single file or a continuous recording the index 3 is left out of the name.
    EXPECT_EQ(RecorderFileName("/rec\\a.b.ts", kRecordBySize, kMultipleFiles, 0), "/rec\\a.b_00000001.ts");
    EXPECT_EQ(RecorderFileName("/rec\\a.ts", kRecordByDuration, kMultipleFiles, 41), "/rec\\a_00000042.ts");
    EXPECT_EQ(RecorderFileName("/rec\\a.ts", kRecordByDuration, kSingleFile, 3), "/rec\\a.ts");
    EXPECT_EQ(RecorderFileName("/rec\\a.ts", kRecordContinuous, kMultipleFiles, 3), "/rec\\a.ts");
}

// ---- when items fall due ----

CRecorderSchedule Item(int mode, time_t start, int days = kAllDays)
{
    CRecorderSchedule item;
    // Set here because an item that is not enabled is never due, whatever its time.
    item.Enabled = true;
    item.ScheduleMode = mode;
    item.StartDateTime = start;
    item.CheckDay = days;
    return item;
}

// Passes every `step` seconds from `from` to `to`, as the recorder makes
// them (a recording that ends at once); returns the start times.
std::vector<time_t> Starts(const CRecorderSchedule& item, time_t from, time_t to, int step)
{
    std::vector<time_t> starts;
    // Kept across all passes, as it is the only memory of earlier starts. Its started flag stays
    // false, which is how a recording that ends at once looks to the next pass.
    CScheduleRunState state;
    // Each pass covers the seconds after previous up to and including now, and the next one begins
    // where it ended, so no second is missed or seen twice. A start exactly at `from` is therefore
    // not seen.
    for (time_t previous = from, now = from + step; now <= to; previous = now, now += step) {
        int date = 0;
        if (IsScheduleDue(item, state, previous, now, date)) {
            starts.push_back(now);
            // The date is remembered so that the same day cannot start the item again; a mode that
            // reports no date leaves the earlier value alone.
            if (date != 0)
                state.lastStartDate = date;
            // "Always" has no due day to remember, so this flag is what keeps the following passes
            // from starting it again.
            if (item.ScheduleMode == kScheduleAlways)
                state.startedOnce = true;
        }
    }
    return starts;
}

class RecorderScheduleDue : public ::testing::Test {
protected:
    CScopedTimeZone m_zone{"Europe/Berlin"};
};

TEST_F(RecorderScheduleDue, SingleStartsAtItsSecondEvenWhenThePassIsLate)
{
    const time_t start = LocalTime(2026, 6, 1, 12, 0, 0);
    // Due means previous < start <= now. With start - 1 and start + 1 the start lies inside; with
    // previous equal to start it belongs to the pass before.
    const CRecorderSchedule item = Item(kScheduleSingle, start);
    int date = 0;
    CScheduleRunState state;
    EXPECT_TRUE(IsScheduleDue(item, state, start - 1, start, date)) << "on time";
    EXPECT_TRUE(IsScheduleDue(item, state, start - 1, start + 1, date)) << "a second late";
    EXPECT_FALSE(IsScheduleDue(item, state, start, start + 1, date)) << "the previous pass had it";
    EXPECT_FALSE(IsScheduleDue(item, state, start - 5, start - 1, date)) << "not yet";
    state.started = true;
    EXPECT_FALSE(IsScheduleDue(item, state, start - 1, start, date)) << "already recording";
    CRecorderSchedule disabled = item;
    disabled.Enabled = false;
    // A fresh state is passed, since the one above is marked as started and would refuse the item
    // for that reason alone.
    EXPECT_FALSE(IsScheduleDue(disabled, CScheduleRunState{}, start - 1, start, date));
}

TEST_F(RecorderScheduleDue, AlwaysStartsOnceAndNeverAgain)
{
    const CRecorderSchedule item = Item(kScheduleAlways, 0);
    const time_t from = LocalTime(2026, 6, 1, 12, 0, 0);
    // 3600 passes, one a second, give one start, although the item's start time of 0 lies decades
    // before the first pass.
    EXPECT_EQ(Starts(item, from, from + 3600, 1).size(), 1u);
}

// One row of the repeating table. The passes run up to midnight at the beginning of toDay, so 1 to
// 4 covers three whole days. The step is also the bound for how late a start may be.
struct RepeatCase {
    const char* why;
    int mode;
    int days;
    int hour, minute, second;  // time of day of the item
    int fromDay, toDay;        // June 2026 (the 1st is a Monday)
    int step;                  // seconds between passes
    size_t starts;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class RecorderRepeatingDue : public RecorderScheduleDue, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RecorderRepeatingDue, StartsOncePerDueDayAtItsTimeOfDay)
{
    const RepeatCase& c = GetParam();
    // The item's date is in January and the passes are in June, so only its time of day may count.
    // Berlin is an hour further from UTC in June, so adding whole days to the January start would
    // be an hour off.
    const CRecorderSchedule item = Item(c.mode, LocalTime(2026, 1, 7, c.hour, c.minute, c.second), c.days);
    // Starting ten seconds before midnight puts midnight of the first day inside a pass, which the
    // items due at 00:00:00 need.
    const std::vector<time_t> starts =
        Starts(item, LocalTime(2026, 6, c.fromDay, 0, 0, 0) - 10, LocalTime(2026, 6, c.toDay, 0, 0, 0), c.step);
    EXPECT_EQ(starts.size(), c.starts) << c.why;
    for (time_t at : starts) {
        std::tm local{};
        localtime_r(&at, &local);
        const int day = 24 * 3600;
        // Adding a day before the modulo handles a start that slips past midnight: due at 23:59:59
        // and started at 00:00:00 gives (0 - 86399 + 86400) % 86400 = 1. A start one second early
        // would give 86399 and fail the upper bound.
        const int late = ((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) -
                          (c.hour * 3600 + c.minute * 60 + c.second) + day) % day;
        EXPECT_GE(late, 0) << c.why;
        EXPECT_LT(late, c.step) << c.why << ": started by the first pass after its time";
    }
}

// Bit 0 of the day mask is Monday and 0x40 is Sunday; the daily rows pass 0 because that mode
// ignores the mask. In the Sunday row the passes fall on whole multiples of 5 seconds, so the item
// due at 23:59:59 on 31 May starts at 00:00:00 on Monday: the weekday must be that of the due
// time, not of the pass. The same happens on 7 June, which makes two.
INSTANTIATE_TEST_SUITE_P(
    Table, RecorderRepeatingDue,
    ::testing::Values(RepeatCase{"daily, every pass on time", kScheduleDaily, 0, 10, 0, 0, 1, 4, 1, 3},
                      RepeatCase{"daily, passes 2 s apart", kScheduleDaily, 0, 10, 0, 1, 1, 4, 2, 3},
                      RepeatCase{"daily at midnight", kScheduleDaily, 0, 0, 0, 0, 1, 4, 3, 3},
                      RepeatCase{"weekdays only (0x1F) over a week", kScheduleDaysOfWeek, 0x1F, 8, 0, 0, 1, 8, 3, 5},
                      RepeatCase{"Tuesday at midnight", kScheduleDaysOfWeek, 0x02, 0, 0, 0, 1, 8, 7, 1},
                      RepeatCase{"Sunday only: 31 May and 7 June", kScheduleDaysOfWeek, 0x40, 23, 59, 59, 1, 8, 5, 2},
                      RepeatCase{"no day set never starts", kScheduleDaysOfWeek, 0, 8, 0, 0, 1, 8, 3, 0}));

TEST_F(RecorderScheduleDue, WeekdayItemStartsOnMondayToFridayOnly)
{
    const CRecorderSchedule item = Item(kScheduleDaysOfWeek, LocalTime(2026, 1, 7, 8, 0, 0), 0x1F);
    const std::vector<time_t> starts =
        Starts(item, LocalTime(2026, 6, 1, 0, 0, 0), LocalTime(2026, 6, 15, 0, 0, 0), 5);
    // Two full weeks from Monday 1 June give 2 x 5 starts. The loop then checks which days they
    // were; tm_wday counts from Sunday as 0, unlike the mask, so Monday to Friday is 1 to 5.
    ASSERT_EQ(starts.size(), 10u);
    for (time_t at : starts) {
        std::tm local{};
        localtime_r(&at, &local);
        EXPECT_GE(local.tm_wday, 1);
        EXPECT_LE(local.tm_wday, 5);
    }
}

TEST_F(RecorderScheduleDue, DaylightSavingDaysStartADailyItemExactlyOnce)
{
    // 29 March 2026: 02:00 becomes 03:00; 25 October 2026: 03:00 becomes 02:00 again.
    const CRecorderSchedule item = Item(kScheduleDaily, LocalTime(2026, 1, 7, 2, 30, 0));
    // The first pass is at noon on the 27th, after that day's 02:30, so only the 28th and 29th can
    // count. On the 29th the clock goes from 01:59:59 to 03:00:00, and the start is expected
    // within the first 3 seconds after the jump.
    const auto spring = Starts(item, LocalTime(2026, 3, 27, 12, 0, 0), LocalTime(2026, 3, 30, 0, 0, 0), 3);
    ASSERT_EQ(spring.size(), 2u) << "the 28th, and once on the day without 02:30";
    std::tm local{};
    localtime_r(&spring[1], &local);
    EXPECT_EQ(local.tm_hour, 3) << "when the clock jumps over 02:30";
    EXPECT_LT(local.tm_min * 60 + local.tm_sec, 3);
    // Here the 24th and 25th count. On the 25th the passes cross 02:30 in summer time and an hour
    // later in standard time; the date that Starts carries over is the same for both.
    const auto autumn = Starts(item, LocalTime(2026, 10, 23, 12, 0, 0), LocalTime(2026, 10, 26, 0, 0, 0), 3);
    ASSERT_EQ(autumn.size(), 2u) << "02:30 happens twice on the 25th and starts once";
}

TEST_F(RecorderScheduleDue, AClockSetForwardDoesNotStartWhatItSkipped)
{
    const CRecorderSchedule item = Item(kScheduleDaily, LocalTime(2026, 1, 7, 10, 0, 0));
    int date = 0;
    // The span from 9:00 to 11:00 contains 10:00 but is too long to be a late pass, so nothing
    // starts. The 50 seconds from 9:59:30 to 10:00:20 still count as one.
    EXPECT_FALSE(IsScheduleDue(item, CScheduleRunState{}, LocalTime(2026, 6, 1, 9, 0, 0),
                               LocalTime(2026, 6, 1, 11, 0, 0), date));
    EXPECT_TRUE(IsScheduleDue(item, CScheduleRunState{}, LocalTime(2026, 6, 1, 9, 59, 30),
                              LocalTime(2026, 6, 1, 10, 0, 20), date));
    // The due day comes back as one number, year * 10000 + month * 100 + day: 20260000 + 600 + 1.
    EXPECT_EQ(date, 20260601);
}

TEST(RecorderPeriod, BoundariesBetweenPassesAreSeenOnce)
{
    // A boundary is a multiple of the period. In whole periods 3599 is 0 while 3600 and 3601 are
    // both 1, so only a pass that goes from 0 to 1 counts. Going back from 1 to 0 does not, and a
    // period of 0 must be sorted out without dividing by it.
    EXPECT_TRUE(CrossesPeriodBoundary(3599, 3600, 3600));
    EXPECT_TRUE(CrossesPeriodBoundary(3599, 3601, 3600)) << "a second late";
    EXPECT_FALSE(CrossesPeriodBoundary(3600, 3601, 3600)) << "the previous pass had it";
    EXPECT_FALSE(CrossesPeriodBoundary(3599, 3600, 0)) << "no period, no split";
    EXPECT_FALSE(CrossesPeriodBoundary(3601, 3599, 3600)) << "clock went back";
}

// ---- settings dialog rules ----

CScheduleEditorFields ValidFields()
{
    // A set of fields that passes, by duration and into a single file, so that a table row need
    // change only what it is about. The output path need not exist: the editor's rules refuse only
    // an empty one here.
    CScheduleEditorFields fields;
    fields.enabled = true;
    fields.name = "news";
    fields.scheduleMode = kScheduleDaily;
    fields.day = 5;
    fields.month = 3;
    fields.year = 2026;
    fields.hour = 20;
    fields.durationText = "00:02:00";
    fields.fileSizeText = "200";
    fields.totalFilesText = "2";
    fields.outputPath = "C:\\rec";
    return fields;
}

// One row of the editor table. The change is a plain function pointer, so the lambdas must not
// capture anything; an empty message means the fields are accepted.
struct EditorCase {
    const char* why;
    void (*change)(CScheduleEditorFields&);
    const char* message;
};

class RecorderEditor : public ::testing::TestWithParam<EditorCase> {
protected:
    CScopedTimeZone m_zone{"Europe/Berlin"};
};

TEST_P(RecorderEditor, FirstFailingCheckGivesItsMessageAndChangesNothing)
{
    const EditorCase& c = GetParam();
    CScheduleEditorFields fields = ValidFields();
    c.change(fields);
    CRecorderSchedule item;
    // A marker value: when a check fails the item must still hold it, and when all pass it must
    // have given way to the name from the fields.
    item.Name = "kept";
    EXPECT_EQ(ReadScheduleEditor(fields, LocalTime(2026, 6, 1, 0, 0, 0), item), c.message) << c.why;
    EXPECT_EQ(item.Name, std::string(c.message).empty() ? fields.name : "kept") << c.why;
}

// Rows that break two fields at once fix the order of the checks by the message that wins. The
// others come in pairs: a bad size, duration or file count is refused in the mode that uses it and
// passed over in the mode that does not.
INSTANTIATE_TEST_SUITE_P(
    Table, RecorderEditor,
    ::testing::Values(
        EditorCase{"valid", [](CScheduleEditorFields&) {}, ""},
        EditorCase{"no name", [](CScheduleEditorFields& f) { f.name.clear(); }, "Please enter a Name!"},
        EditorCase{"31 February", [](CScheduleEditorFields& f) { f.month = 2; f.day = 31; },
                   "Invalid date/time selected!"},
        EditorCase{"size 0 by size", [](CScheduleEditorFields& f) { f.bySize = true; f.fileSizeText = "0"; },
                   "Invalid File Size specified!"},
        EditorCase{"duration 0 by duration", [](CScheduleEditorFields& f) { f.durationText = "00:00:00"; },
                   "Invalid File Duration specified!"},
        EditorCase{"duration 0 by size is fine",
                   [](CScheduleEditorFields& f) { f.bySize = true; f.durationText = "00:00:00"; }, ""},
        EditorCase{"no files with multiple files",
                   [](CScheduleEditorFields& f) { f.multipleFiles = true; f.totalFilesText = "0"; },
                   "Invalid number of Files specified!"},
        EditorCase{"no output path", [](CScheduleEditorFields& f) { f.outputPath.clear(); },
                   "Please select an output path!"},
        EditorCase{"a name of 261 characters", [](CScheduleEditorFields& f) { f.name.assign(261, 'n'); },
                   "The Name is too long: please enter at most 260 characters!"},
        EditorCase{"duration 99:99:99", [](CScheduleEditorFields& f) { f.durationText = "99:99:99"; },
                   "Invalid File Duration specified!"},
        EditorCase{"a size in letters by size", [](CScheduleEditorFields& f) { f.bySize = true; f.fileSizeText = "abc"; },
                   "Invalid File Size specified!"},
        EditorCase{"a size in letters by duration is not looked at",
                   [](CScheduleEditorFields& f) { f.fileSizeText = "abc"; }, ""},
        EditorCase{"a size of 12abc by size",
                   [](CScheduleEditorFields& f) { f.bySize = true; f.fileSizeText = "12abc"; },
                   "Invalid File Size specified!"},
        EditorCase{"a negative number of files with multiple files",
                   [](CScheduleEditorFields& f) { f.multipleFiles = true; f.totalFilesText = "-2"; },
                   "Invalid number of Files specified!"},
        EditorCase{"a stale number of files with a single file is not looked at",
                   [](CScheduleEditorFields& f) { f.totalFilesText = "-2"; }, ""},
        EditorCase{"a bad duration by size is not looked at",
                   [](CScheduleEditorFields& f) { f.bySize = true; f.durationText = "99:99:99"; }, ""},
        EditorCase{"the number of files is not looked at before the output path",
                   [](CScheduleEditorFields& f) { f.totalFilesText = "abc"; f.outputPath.clear(); },
                   "Please select an output path!"},
        EditorCase{"name checked before path",
                   [](CScheduleEditorFields& f) { f.name.clear(); f.outputPath.clear(); }, "Please enter a Name!"}));

// A field the chosen modes do not use keeps the item's own value unless it
// holds one they could use.
TEST(RecorderEditorFields, AFieldTheModeDoesNotUseKeepsTheItemsValue)
{
    CScopedTimeZone zone("Europe/Berlin");
    CScheduleEditorFields fields = ValidFields();
    // Both texts would be refused if the modes used them, but the valid fields record by duration
    // into a single file. The item's 5 files and 300 MB must then survive.
    fields.totalFilesText = "-2";
    fields.fileSizeText = "abc";
    CRecorderSchedule item;
    item.TotalFiles = 5;
    item.FileSizeMB = 300;
    ASSERT_EQ(ReadScheduleEditor(fields, LocalTime(2026, 6, 1, 0, 0, 0), item), "");
    EXPECT_EQ(item.FileMode, kSingleFile);
    EXPECT_EQ(item.TotalFiles, 5);
    EXPECT_EQ(item.FileSizeMB, 300);
    // Still a single file, but 7 is a usable number, so this time it is stored in the item.
    fields.totalFilesText = "7";
    ASSERT_EQ(ReadScheduleEditor(fields, LocalTime(2026, 6, 1, 0, 0, 0), item), "");
    EXPECT_EQ(item.TotalFiles, 7);
}

TEST(RecorderEditorFields, ReadingBackWhatWasLoadedGivesTheSameItem)
{
    CScopedTimeZone zone("Europe/Berlin");
    CRecorderSchedule item;
    item.Enabled = true;
    item.Name = "n";
    item.OutputPath = "/rec";
    item.ScheduleMode = kScheduleDaysOfWeek;
    item.RecordMode = kRecordBySize;
    item.FileMode = kMultipleFiles;
    item.StartDateTime = LocalTime(2026, 7, 14, 6, 5, 4);
    item.CheckDay = 0x11;
    item.TotalFiles = 3;
    // 3725 is 1 * 3600 + 2 * 60 + 5, different in each part so that swapped hours, minutes or
    // seconds would show. The item records by size, so this also checks that an unused but valid
    // duration makes the trip.
    item.Duration = 3725;
    item.FileSizeMB = 50;
    item.AutoEraseFiles = true;
    // A fresh item, so the values compared below can only have come through the editor's fields.
    CRecorderSchedule read;
    ASSERT_EQ(ReadScheduleEditor(ScheduleEditorFieldsOf(item), LocalTime(2026, 7, 1, 0, 0, 0), read), "");
    EXPECT_EQ(read.StartDateTime, item.StartDateTime);
    EXPECT_EQ(read.Duration, 3725);
    EXPECT_EQ(read.CheckDay, 0x11);
    EXPECT_EQ(read.TotalFiles, 3);
    EXPECT_EQ(read.FileSizeMB, 50);
    EXPECT_TRUE(read.AutoEraseFiles);
    EXPECT_EQ(FormatScheduleDuration(3725), "01:02:05");
    EXPECT_EQ(ParseScheduleDuration("01:02:05"), 3725);
}

TEST(RecorderListTexts, ColumnsAsTheListShowsThem)
{
    CScopedTimeZone zone("UTC");
    CRecorderSchedule item;
    item.ScheduleMode = kScheduleDaysOfWeek;
    item.CheckDay = kAllDays;
    EXPECT_EQ(ScheduleDaysText(item), "All");
    // Bits 0 and 4, Monday and Friday. The mask stays set when the mode changes to daily below,
    // and the text must be empty all the same.
    item.CheckDay = 0x01 | 0x10;
    EXPECT_EQ(ScheduleDaysText(item), "Mon/Fri");
    item.ScheduleMode = kScheduleDaily;
    EXPECT_EQ(ScheduleDaysText(item), "");
    // Compared by content, as the function returns a C string and EXPECT_EQ would compare the
    // pointers.
    EXPECT_STREQ(ScheduleTypeText(kScheduleDaysOfWeek), "DayOfWeek");
    EXPECT_STREQ(ScheduleTypeText(kScheduleAlways), "Always");
    EXPECT_EQ(ScheduleDateTimeText(LocalTime(2026, 3, 5, 7, 8, 9)), "05-03-2026 07:08:09");
}

TEST(RecorderListOrder, AddIsRefusedBesideAlwaysAndItemsSortByStart)
{
    std::vector<CRecorderSchedule> items(3);
    items[0].StartDateTime = 300;
    items[0].Name = "a";
    items[1].StartDateTime = 100;
    items[1].Name = "b";
    items[2].StartDateTime = 300;
    items[2].Name = "c";
    EXPECT_TRUE(CanAddSchedule(items));
    // Starts of 300, 100 and 300 become 100, 300 and 300; "a" was before "c" and has to stay so.
    SortSchedules(items);
    EXPECT_EQ(items[0].Name, "b");
    EXPECT_EQ(items[1].Name, "a") << "stable among equal starts";
    EXPECT_EQ(items[2].Name, "c");
    items[1].ScheduleMode = kScheduleAlways;
    EXPECT_FALSE(CanAddSchedule(items));
    // The flag or a non-empty text is enough by itself; only with neither does the filter count as
    // not configured.
    EXPECT_TRUE(IsPidFilterConfigured(true, ""));
    EXPECT_TRUE(IsPidFilterConfigured(false, "100"));
    EXPECT_FALSE(IsPidFilterConfigured(false, ""));
}

// Update may turn an item into "Always" only while no other item is one.
TEST(RecorderListOrder, UpdateKeepsAtMostOneAlwaysItem)
{
    std::vector<CRecorderSchedule> items(3);
    items[1].ScheduleMode = kScheduleAlways;
    CRecorderSchedule always;
    always.ScheduleMode = kScheduleAlways;
    CRecorderSchedule daily;
    daily.ScheduleMode = kScheduleDaily;
    // The rows refer to the two items above without copying them, so those must outlive the table.
    // The check only answers yes or no, which lets each row start from the same list.
    const struct {
        size_t index;
        const CRecorderSchedule& updated;
        bool allowed;
    } cases[] = {
        {0, always, false},  // a second "Always"
        {1, always, true},   // the "Always" item itself
        {1, daily, true},    // leaves none
        {2, daily, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CanUpdateSchedule(items, c.index, c.updated), c.allowed) << c.index;
    // Takes the only "Always" item away, so the change to index 0 that the first row refused is
    // now allowed.
    items[1].ScheduleMode = kScheduleSingle;
    EXPECT_TRUE(CanUpdateSchedule(items, 0, always)) << "the first one";
}

}  // namespace

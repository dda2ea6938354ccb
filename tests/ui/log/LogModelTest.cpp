// The window-free log: stored items, rows under the filters, counters, the
// resolution of errors, and the file and console lines, on a pinned clock and
// time zone.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "LogTestSupport.h"
#include "core/AppSettings.h"
#include "ui/log/LogModel.h"
#include "ui/log/LogTimeText.h"

using namespace logtest;

namespace {

constexpr int kInputId = 7;
// An input counts as known when both its ID and its serial match, which is how FakeInputs answers,
// so entries made with 7 and 41 resolve to "Studio A".
constexpr uint64_t kSerial = 41;

// Tests push entries in through Add and read the outcome back from the rows, the counters, the log
// file and the console stream. m_model is declared last because its constructor takes the
// settings, the inputs and a clock that reads m_now, so those must exist first and outlive it.
class LogModelTest : public ::testing::Test {
protected:
    // The clock is a lambda over m_now, so a test moves time by changing that member; no real time
    // enters the expected texts.
    LogModelTest() : m_model(m_settings, &m_inputs, [this] { return m_now; })
    {
        m_inputs.Add(kInputId, kSerial, "Studio A");
        m_inputs.SetService(kInputId, 0x100, "Channel One");
        m_model.SetConsole(m_console);
        m_model.Initialize();
        m_model.LogFile().SetFolder(m_folder.Path(), true, 0, m_now);
    }
    ~LogModelTest() override { std::fclose(m_console); }

    void Add(const CLogEntry& entry) { m_model.AddEntry(&entry); }
    std::string FileText() { return ReadBytes(m_model.LogFile().Path()); }
    // The stream is shared with the model, which goes on writing to it afterwards. Reading through
    // to EOF leaves the position at the end, so later lines are appended, and C allows a write
    // straight after a read only when that read met the end of the file.
    std::string ConsoleText() const
    {
        std::fflush(m_console);
        std::rewind(m_console);
        std::string text;
        // c is an int so that EOF stays distinct from a byte of value 0xFF.
        for (int c; (c = std::fgetc(m_console)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        // Index 5 is the Message column. The texts come in row order, so a comparison checks
        // sorting and filtering together.
        for (const CLogRow& row : m_model.Rows())
            texts.push_back(row.texts[5]);
        return texts;
    }

    // Declared first, so the zone is pinned before the model formats anything and is restored
    // after the other members are gone.
    PinnedZone m_zone;
    CAppSettings m_settings;
    FakeInputs m_inputs;
    ScratchFolder m_folder;
    FILE* m_console = std::tmpfile();
    int64_t m_now = kPinnedNow;
    CLogModel m_model;
};

// The text ends in a bracket it does not open, because the Cleared column has the opening one in
// front of it, as in "(5 secs)". The larger cases split as 123 = 2 * 60 + 3 and 3723 = 3600 + 2 *
// 60 + 3; anything under one second, negative values included, is raised to 1.
TEST(LogDuration, ReadsAsSecondsMinutesOrHours)
{
    const struct {
        int64_t seconds;
        const char* text;
        const char* why;
    } cases[] = {
        {0, "1 secs)", "under a second counts as one"},
        {-3, "1 secs)", "a clock stepping back still shows one"},
        {5, "5 secs)", "seconds alone"},
        {123, "02:03 mins)", "minutes and seconds"},
        {3723, "01:02:03)", "hours, minutes and seconds"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatLogDuration(c.seconds), c.text) << c.why;
}

// The order matters beyond this test: others index the row texts by it, with 1 for the ID, 2 for
// the input, 4 for the service, 5 for the message and 6 for the cleared time.
TEST_F(LogModelTest, ColumnsOfTheSystemsOptions)
{
    const std::vector<std::pair<std::string, int>> expected = {{"Date/Time", 140}, {"ID", 60},       {"Input", 150},
                                                               {"PID", 50},        {"Service", 150}, {"Message", 500},
                                                               {"Cleared", 140}};
    ASSERT_EQ(m_model.Columns().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(m_model.Columns()[i].header, expected[i].first);
        EXPECT_EQ(m_model.Columns()[i].width, expected[i].second);
    }
}

TEST_F(LogModelTest, ADetectionClearedByItsResolutionLeavesOneRowAndTwoLines)
{
    Add(MakeEntry(1, "Input Lost Detected", -1, kInputId, kSerial));
    m_now += 5;
    // The resolution is 30 seconds old, yet the expected cleared time is 12:00:05, the clock's
    // time when it was handled, and not 11:59:35. An entry's age shifts its own time but not the
    // time at which it clears another.
    Add(MakeEntry(0, "Input Lost Resolved", -1, kInputId, kSerial, 30));
    ASSERT_EQ(m_model.Rows().size(), 1u) << "a resolution adds no row";
    const CLogRow& row = m_model.Rows()[0];
    EXPECT_EQ(row.texts, (std::vector<std::string>{"05/03/2024 12:00:00", "0007", "Studio A", "", "",
                                                   "Input Lost Detected", "05/03/2024 12:00:05 (5 secs)"}));
    EXPECT_EQ(row.image, CLogModel::kImageCleared);
    EXPECT_TRUE(row.whiteText);
    // A COLORREF holds blue in the high byte and red in the low one, so this is red 0x78, green 0
    // and blue 0xC8.
    EXPECT_EQ(row.background, COLORREF(0xC80078)) << "the cleared colour";
    EXPECT_EQ(m_model.ActiveErrors(), 0);
    EXPECT_EQ(m_model.Resolutions(), 1);
    EXPECT_EQ(m_model.Items().size(), 1u);
    // The detection's line stays as it was written, with an empty last field, and clearing adds a
    // second line that repeats the fields and fills the last one. Empty PID and service fields
    // keep their tabs, so the columns stay aligned.
    EXPECT_EQ(FileText(), "05/03/2024 12:00:00\t0007\tStudio A\t\t\tInput Lost Detected\t\r\n"
                          "05/03/2024 12:00:00\t0007\tStudio A\t\t\tInput Lost Detected\t"
                          "Cleared: 05/03/2024 12:00:05 (5 secs)\r\n");
    EXPECT_EQ(ConsoleText(), FileText()) << "the console gets the same lines";
}

// Each case stores a detection and then offers a resolution. With a source, extra words after the
// matching part, such as "(port 2)", do not prevent the match; without one, the trailing "now"
// does. A resolution that matches nothing is kept as an item of its own, hence two items in those
// cases.
TEST_F(LogModelTest, ResolutionsMatchAsTheRulesSay)
{
    const struct {
        CLogEntry detection;
        CLogEntry resolution;
        bool cleared;
        const char* why;
    } cases[] = {
        {MakeEntry(1, "Input Lost Detected (port 2)", -1, kInputId, kSerial),
         MakeEntry(0, "Input Lost Resolved", -1, kInputId, kSerial), true, "with a source: ID and prefix"},
        {MakeEntry(1, "Input Lost Detected", -1, kInputId, kSerial), MakeEntry(0, "Input Lost Resolved", -1, 9, 1),
         false, "another input's resolution"},
        {MakeEntry(1, "Sync Detected", 0x100, kInputId, kSerial),
         MakeEntry(0, "Sync Resolved", 0x101, kInputId, kSerial), false, "another PID"},
        {MakeEntry(1, "Backup Detected"), MakeEntry(0, "Backup Resolved"), true, "without a source: exact text"},
        {MakeEntry(1, "Backup Detected now"), MakeEntry(0, "Backup Resolved"), false,
         "without a source a prefix is not enough"},
    };
    for (const auto& c : cases) {
        // The mutex is recursive, so this thread can hold it across the whole case even if the
        // model's own calls take it again.
        std::lock_guard<std::recursive_mutex> guard(m_model.Lock());
        // The cases share one model, so items, rows and counters must start again from nothing; a
        // resolution counted in the first case would otherwise break the zero expected in the
        // second.
        m_model.ClearEntries();
        m_model.RefillRows();
        Add(c.detection);
        Add(c.resolution);
        // The detection was added first, so it is the front item whether or not the resolution was
        // stored behind it.
        EXPECT_EQ(m_model.Items().front()->IsResolved(), c.cleared) << c.why;
        EXPECT_EQ(m_model.Items().size(), c.cleared ? 1u : 2u) << c.why << ": an unmatched resolution is stored";
        EXPECT_EQ(m_model.Resolutions(), c.cleared ? 1 : 0) << c.why;
        EXPECT_EQ(m_model.ActiveErrors(), c.cleared ? 0 : 1) << c.why;
    }
}

TEST_F(LogModelTest, ASecondResolutionMovesTheClearedTimeButNotTheCounters)
{
    Add(MakeEntry(1, "Input Lost Detected", -1, kInputId, kSerial));
    m_now += 5;
    Add(MakeEntry(0, "Input Lost Resolved", -1, kInputId, kSerial));
    // 5 + 118 = 123 seconds after the detection, which reads as 02:03 mins. The duration runs from
    // the detection and not from the first resolution, which would give 118 seconds, or 01:58.
    m_now += 118;
    Add(MakeEntry(0, "Input Lost Resolved", -1, kInputId, kSerial));
    EXPECT_EQ(m_model.ActiveErrors(), 0) << "never below zero";
    EXPECT_EQ(m_model.Resolutions(), 1) << "only the first resolution counts";
    ASSERT_EQ(m_model.Rows().size(), 1u);
    EXPECT_EQ(m_model.Rows()[0].texts[6], "05/03/2024 12:02:03 (02:03 mins)");
    // The later resolution also gets a line of its own in the file, although it changes no
    // counter.
    EXPECT_NE(FileText().find("Cleared: 05/03/2024 12:02:03 (02:03 mins)\r\n"), std::string::npos);
}

TEST_F(LogModelTest, FileLinesAsBytes)
{
    // The setting is switched between two entries with the same PID to show that it is read as an
    // entry is added: 0x100 is written as 0x0100 first and as 0256 next, in one file.
    m_settings.m_showPidsInHeximal = 1;
    // The age is taken off the clock: 12:00:00 less 3723 seconds, or 01:02:03, gives the 10:57:57
    // expected below.
    Add(MakeEntry(0, "PAT changed", 0x100, kInputId, kSerial, 3723));
    m_settings.m_showPidsInHeximal = 0;
    Add(MakeEntry(2, "Odd PCR", 0x100, kInputId, kSerial));
    // No input 12 is registered, so ID, name and service stay empty, while the PID comes from the
    // entry itself and is still written, padded to four digits.
    Add(MakeEntry(0, "Gone input", 17, 12, 5));
    EXPECT_EQ(FileText(), "05/03/2024 10:57:57\t0007\tStudio A\t0x0100\tChannel One\tPAT changed\t\r\n"
                          "05/03/2024 12:00:00\t0007\tStudio A\t0256\tChannel One\tOdd PCR\t\r\n"
                          "05/03/2024 12:00:00\t\t\t0017\t\tGone input\t\r\n");
    EXPECT_EQ(m_model.Warnings(), 1);
    EXPECT_EQ(m_model.Messages(), 2);
}

TEST_F(LogModelTest, AReplacedInputIsNotTheEntrysInput)
{
    // FakeInputs keeps one input per ID, so this replaces "Studio A" and ID 7 now carries serial
    // 42. The entry below asks for serial 41, finds no match and must show neither the new name
    // nor the ID.
    m_inputs.Add(kInputId, kSerial + 1, "Newcomer");  // same ID, made after the entry was posted
    Add(MakeEntry(0, "Late", 0x100, kInputId, kSerial));
    const CLogRow& row = m_model.Rows().back();
    EXPECT_EQ(row.texts[1], "");
    EXPECT_EQ(row.texts[2], "");
    EXPECT_EQ(row.texts[4], "");
}

// Plain messages alternate between two backgrounds by row. An error overrides that with pure red,
// 0x0000FF in COLORREF order, and white text; a warning leaves the background to the control and
// shares its image with cleared errors.
TEST_F(LogModelTest, RowColoursByLevel)
{
    Add(MakeEntry(0, "m0"));
    Add(MakeEntry(0, "m1"));
    Add(MakeEntry(1, "e"));
    Add(MakeEntry(2, "w"));
    const auto& rows = m_model.Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].background, CLogModel::kEvenRowBackground);
    EXPECT_EQ(rows[1].background, CLogModel::kOddRowBackground);
    EXPECT_FALSE(rows[0].whiteText);
    EXPECT_EQ(rows[2].background, COLORREF(0x0000FF));
    EXPECT_TRUE(rows[2].whiteText);
    EXPECT_EQ(rows[2].image, CLogModel::kImageError);
    EXPECT_TRUE(rows[3].defaultBackground);
    EXPECT_EQ(rows[3].image, CLogModel::kImageCleared);
}

TEST_F(LogModelTest, TheErrorsViewSortsResolvedFirstWhenAsked)
{
    m_settings.m_sortOnError = 1;
    Add(MakeEntry(1, "A Detected"));
    Add(MakeEntry(0, "note"));
    Add(MakeEntry(1, "B Detected"));
    // With no source the match is on the exact text, so this clears B and adds no row; A stays
    // active.
    Add(MakeEntry(0, "B Resolved"));
    m_model.SetView(false, false, true);
    // With levels 0 and 2 hidden, "note" drops out and just the two errors remain. The filters and
    // the sort setting take effect in the rows at RefillRows, which is why it follows both
    // changes.
    m_model.ShowLevel(0, false);
    m_model.ShowLevel(2, false);
    m_model.RefillRows();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"B Detected", "A Detected"}));
    m_settings.m_sortOnError = 0;
    m_model.RefillRows();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"A Detected", "B Detected"}));
}

TEST_F(LogModelTest, The301stEntryDropsTheOldestItemAndRow)
{
    // Levels alternate, giving 151 messages and 150 errors for n from 0 to 300. The texts hold
    // neither "Detected" nor "Resolved", so nothing pairs up and the limit of 300 alone decides
    // what is dropped: "entry 0".
    for (int n = 0; n < 301; ++n)
        Add(MakeEntry(n % 2, "entry " + std::to_string(n)));
    EXPECT_EQ(m_model.Items().size(), 300u);
    EXPECT_EQ(m_model.Items().front()->text, "entry 1");
    ASSERT_EQ(m_model.Rows().size(), 300u);
    EXPECT_EQ(m_model.Rows().front().texts[5], "entry 1");
    EXPECT_EQ(m_model.Messages() + m_model.ActiveErrors(), 301) << "the counters keep counting";
    EXPECT_LT(m_model.Rows()[0].sequence, m_model.Rows()[1].sequence) << "sequence numbers are stable";
}

TEST_F(LogModelTest, TheFirstLineAfterMidnightGoesToANewFileAfterTheCleanUp)
{
    m_settings.m_clearLogFilesAfterDays = 2;
    // This is 43190 seconds, or 11:59:50, after the pinned noon, so the 20 seconds added later
    // lead to 00:00:10 on the next day.
    m_now = 1709675990;  // 23:59:50 local
    // The folder is set before the two old files exist, so a clean-up made by this call could not
    // have removed them and would not disturb the check within the day.
    m_model.LogFile().SetFolder(m_folder.Path(), true, 2, m_now);
    const std::string stale = m_folder.File("20240301_log.txt");
    const std::string fresh = m_folder.File("20240304_log.txt");
    for (const std::string& path : {stale, fresh}) {
        std::FILE* file = std::fopen(path.c_str(), "w");
        std::fclose(file);
    }
    // Write times are set after closing, because creating a file stamps it with the real clock and
    // not the pinned one. Against a limit of two days, three days is too old and one day is not.
    SetWriteTime(stale, m_now - 3 * 86400);
    SetWriteTime(fresh, m_now - 86400);
    Add(MakeEntry(0, "before"));
    EXPECT_TRUE(std::filesystem::exists(stale)) << "no clean-up within the day";
    m_now += 20;
    Add(MakeEntry(0, "after"));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_NE(ReadBytes(m_folder.File("20240305_log.txt")).find("before"), std::string::npos);
    EXPECT_NE(ReadBytes(m_folder.File("20240306_log.txt")).find("06/03/2024 00:00:10\t\t\t\t\tafter\t\r\n"),
              std::string::npos);
}

// A file that cannot be opened must not cost the entry its row or its console line. The last check
// also shows that choosing a folder creates nothing in it before a line is written.
TEST_F(LogModelTest, NoPathOrAnUnwritableFolderKeepsTheEntry)
{
    const struct {
        std::string path;
        const char* why;
    } cases[] = {{"", "empty path: no file"}, {m_folder.File("missing/sub/x_log.txt"), "folder missing"}};
    for (const auto& c : cases) {
        m_model.LogFile().SetPath(c.path);
        Add(MakeEntry(0, c.why));
        EXPECT_EQ(m_model.Rows().back().texts[5], c.why);
        EXPECT_NE(ConsoleText().find(c.why), std::string::npos) << "the console has it all the same";
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path()));
}

// A log folder another running program writes its daily files into is not
// written by this one (their lines would interleave), and the operator is told
// why; once the other program has ended, the folder is this one's.
TEST_F(LogModelTest, AFolderAnotherProgramLogsIntoGetsNoLinesOfThisOne)
{
    ScratchFolder shared;
    // The two pipes put the processes in step: the child reports on ready once it has tried to
    // take the folder, then waits on done until this process has made its checks.
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    // A real second process is needed, since the claim is between programs and has to end with the
    // one that holds it.
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        CDailyLogFile file;
        file.SetFolder(shared.Path(), false, 0, m_now);
        const char answer = file.Refusal().empty() ? 'y' : 'n';
        char ended = 0;
        // The read blocks, which keeps the child alive, and the folder taken, for as long as the
        // parent needs.
        if (write(ready[1], &answer, 1) != 1 || read(done[0], &ended, 1) != 1)
            _exit(2);
        // _exit skips destructors and the flushing of stdio buffers copied by fork; a normal
        // return would have the child delete the shared folder and run the remaining tests a
        // second time.
        _exit(0);
    }
    char answer = 0;
    // Waits until the child has the folder; without this the parent could take it first and see no
    // refusal.
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    m_model.LogFile().SetFolder(shared.Path(), false, 0, m_now);
    EXPECT_NE(m_model.LogFile().Refusal().find("is in use by another running Marlevo"), std::string::npos)
        << m_model.LogFile().Refusal();
    Add(MakeEntry(0, "not into the other program's file"));
    EXPECT_NE(ConsoleText().find("not into the other program's file"), std::string::npos) << "the console has it";
    // Empty although both processes have set this folder, so the claim itself leaves no file in it
    // either.
    EXPECT_TRUE(std::filesystem::is_empty(shared.Path()));

    ASSERT_EQ(write(done[1], "x", 1), 1);
    int status = -1;
    // The child must have ended, not just been told to, before the folder is tried again.
    ASSERT_EQ(waitpid(other, &status, 0), other);
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        close(fd);
    // The refusal is settled when the folder is set, so it takes a new call to obtain the folder
    // once it is free.
    m_model.LogFile().SetFolder(shared.Path(), false, 0, m_now);
    EXPECT_TRUE(m_model.LogFile().Refusal().empty());
    Add(MakeEntry(0, "now written"));
    EXPECT_NE(FileText().find("now written"), std::string::npos);
}

// All three paths are ten days old, so age alone does not explain what survives: notes.txt is
// spared for its name, and the directory is spared although its name is that of a daily log.
TEST_F(LogModelTest, OldFileCleanUpSparesDirectoriesAndOtherFiles)
{
    const std::string oldLog = m_folder.File("20240101_log.txt");
    const std::string other = m_folder.File("notes.txt");
    const std::string folder = m_folder.File("20240102_log.txt");
    std::filesystem::create_directory(folder);
    for (const std::string& path : {oldLog, other}) {
        std::FILE* file = std::fopen(path.c_str(), "w");
        std::fclose(file);
        SetWriteTime(path, m_now - 10 * 86400);
    }
    SetWriteTime(folder, m_now - 10 * 86400);
    // A limit of 0 switches the clean-up off; read as "older than 0 days" it would delete oldLog
    // here.
    DeleteOldLogFiles(m_folder.Path(), 0, m_now);
    EXPECT_TRUE(std::filesystem::exists(oldLog)) << "0 days keeps everything";
    DeleteOldLogFiles(m_folder.Path(), 7, m_now);
    EXPECT_FALSE(std::filesystem::exists(oldLog));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace

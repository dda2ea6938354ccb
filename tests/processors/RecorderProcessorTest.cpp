// The recorder driven by a clock moved by hand: schedules start, split,
// rotate and end recordings; the pre-record buffer delays without losing or
// repeating packets; the PID filter; failures end the recording cleanly and
// keep what was written; stopping while packets arrive.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <dirent.h>
#include <sys/stat.h>
#include <future>
#include <latch>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PluginTestSupport.h"
#include "platform/base/ProgramClock.h"
#include "platform/testkit/ScopedProgramTime.h"
#include "processors/RecorderProcessor.h"
#include "tests/processors/LogCapture.h"
#include "tests/SmallDisk.h"
#include "tests/processors/RecorderTestSupport.h"

namespace recorder_processor_test {

using namespace recordertest;
using plugintest::CTempFolder;
using plugintest::ReadFileBytes;

namespace {

// Feeds numbered packets to a recorder and reads the recorded files back, so that a lost, repeated
// or misplaced packet shows up as a wrong number. Most tests build a recorder from schedule items,
// call Init, and then alternate between feeding packets, moving the fake clock and running a
// schedule pass. Recordings start, split and end in those passes, so what is fed between two
// passes belongs to one file. The fixture's packet counter runs on across restarts, which tells
// the packets of one run from those of another.
constexpr int kVideoPid = 100;

// RecordMode keeps the struct's default here; tests that depend on a mode set it on the returned
// item.
CRecorderSchedule Always(const std::string& folder, const std::string& name)
{
    CRecorderSchedule item;
    item.Enabled = true;
    item.Name = name;
    item.OutputPath = folder;
    item.ScheduleMode = kScheduleAlways;
    return item;
}

// Multiple files of 1,000,000 bytes (5,320 packets) each.
CRecorderSchedule BySize(const std::string& folder, const std::string& name, int totalFiles, bool autoErase)
{
    CRecorderSchedule item = Always(folder, name);
    item.RecordMode = kRecordBySize;
    item.FileMode = kMultipleFiles;
    item.TotalFiles = totalFiles;
    // Counted as 1,000,000 bytes, so the 5,400 packets (1,015,200 bytes) that the tests feed per
    // file are just enough to pass the limit.
    item.FileSizeMB = 1;
    item.AutoEraseFiles = autoErase;
    return item;
}

// Fixture with one recorder, a temporary folder, a fake clock starting at 12:00:00 on 1 June 2026,
// and captures of the log and the notifier's texts. The recorder is not created until a test calls
// Make or builds its own.
class RecorderTest : public ::testing::Test {
protected:
    // Replaces the previous recorder, if there is one, but leaves the clock, the packet counter
    // and the collected notes as they are. It does not call Init, so a test can still change
    // settings or the clock first.
    void Make(const std::vector<CRecorderSchedule>& items)
    {
        m_recorder = std::make_unique<CRecorderProcessor>();
        m_recorder->SetClock(&m_clock);
        m_recorder->SetPassesByCaller(true);
        // The lock allows the notifier to be called from another thread while Notes() copies the
        // list.
        m_recorder->SetNotifier([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(m_notesLock);
            m_notes.push_back(text);
        });
        m_recorder->m_recorderName = "rec";
        m_recorder->m_schedules = items;
    }
    // The recorder has to go before the other members do: m_notes and its lock are declared after
    // it and would be destroyed first, while the notifier still refers to them.
    void TearDown() override { m_recorder.reset(); }

    // `msPerPacket` moves the clock as an input of that packet rate would.
    void Feed(int pid, int count, double msPerPacket = 0.0)
    {
        uint8_t packet[kPacket];
        TSPacketHeader header;
        for (int i = 0; i < count; ++i) {
            MakePacket(packet, pid, m_next++);
            // m_next is already incremented here, so the third argument is one higher than the
            // number inside the packet: packet 0 goes in with 1.
            EXPECT_EQ(m_recorder->ProcessPacket(1, &header, m_next, packet, kPacket, nullptr, true), 0)
                << "nothing passes on to the output";
            m_pendingMs += msPerPacket;
            // The clock takes whole milliseconds, so the fraction is carried over, even into the
            // next Feed call. At 0.5 ms per packet the clock moves 1 ms on every second packet;
            // with the default of 0 it stands still.
            if (m_pendingMs >= 1.0) {
                m_clock.AdvanceMs(static_cast<uint64_t>(m_pendingMs));
                m_pendingMs -= static_cast<uint64_t>(m_pendingMs);
            }
        }
    }
    void Pass() { m_recorder->RunSchedulePass(); }

    std::vector<std::string> Files() const { return FilesOf(m_folder.Path()); }
    static std::vector<std::string> FilesOf(const std::string& folder)
    {
        std::vector<std::string> names;
        DIR* dir = opendir(folder.c_str());
        // A folder that cannot be opened gives a null handle and so an empty list, not a failure.
        for (dirent* entry = dir != nullptr ? readdir(dir) : nullptr; entry != nullptr; entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        if (dir != nullptr)
            closedir(dir);
        // readdir promises no order, so the names are sorted to compare with fixed lists. The
        // order is by byte value, where '-' comes before '_'.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Packet numbers of a recorded file, in file order.
    std::vector<uint64_t> Numbers(const std::string& name) const { return NumbersOf(m_folder.File(name)); }
    static std::vector<uint64_t> NumbersOf(const std::string& path)
    {
        const std::vector<unsigned char> bytes = ReadFileBytes(path);
        // A file that ends inside a packet fails here; the loop below still reads only whole
        // packets.
        EXPECT_EQ(bytes.size() % kPacket, 0u) << path;
        std::vector<uint64_t> numbers;
        for (size_t at = 0; at + kPacket <= bytes.size(); at += kPacket)
            numbers.push_back(PacketNumber(&bytes[at]));
        return numbers;
    }
    // Looks for the text anywhere inside an entry, so tests can give just the fixed part of a
    // message and leave out item or file names.
    bool Logged(const std::string& text)
    {
        const auto entries = m_log.Entries();
        return std::any_of(entries.begin(), entries.end(),
                           [&](const std::string& entry) { return entry.find(text) != std::string::npos; });
    }
    // Returns a copy made under the lock, so the caller can compare it without holding the lock.
    std::vector<std::string> Notes()
    {
        std::lock_guard<std::mutex> lock(m_notesLock);
        return m_notes;
    }

    // Declared before m_clock because members are initialised in this order and LocalTime, which
    // gives the clock its first value, depends on the time zone.
    CScopedTimeZone m_zone{"UTC"};
    CTempFolder m_folder;
    CFakeClock m_clock{LocalTime(2026, 6, 1, 12, 0, 0)};
    CLogCapture m_log;
    std::unique_ptr<CRecorderProcessor> m_recorder;
    // Number of the next packet to feed. It is not reset by Make, Init or Stop.
    uint64_t m_next = 0;
    double m_pendingMs = 0.0;
    std::mutex m_notesLock;
    std::vector<std::string> m_notes;
};

// Stops at the first wrong number, since after one gap all later ones would be reported too. An
// empty list passes, so this alone does not prove that something was recorded.
void ExpectContiguous(const std::vector<uint64_t>& numbers, uint64_t first, const char* what)
{
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] != first + i) {
            ADD_FAILURE() << what << ": packet " << i << " is " << numbers[i] << ", expected " << first + i;
            return;
        }
    }
}

TEST_F(RecorderTest, SizeLimitGivesThreeNumberedFilesThenStops)
{
    Make({BySize(m_folder.Path(), "show", 3, false)});
    m_recorder->Init(nullptr);
    Pass();
    ASSERT_TRUE(m_recorder->IsRecording());
    for (int file = 0; file < 3; ++file) {
        // 5,400 packets exceed the limit of 5,320, but the split waits for the pass. So each file
        // holds all 5,400, and the files begin at packets 0, 5400 and 10800. After the third there
        // is no file left to go to and the recording ends.
        Feed(kVideoPid, 5400);
        Pass();
    }
    EXPECT_FALSE(m_recorder->IsRecording());
    EXPECT_TRUE(Logged("Recording stopped"));
    EXPECT_TRUE(Logged("Recorder Started, Item: "));
    const std::vector<std::string> files = Files();
    ASSERT_EQ(files, (std::vector<std::string>{"show_01-06-2026_00000001.ts", "show_01-06-2026_00000002.ts",
                                               "show_01-06-2026_00000003.ts"}));
    for (int file = 0; file < 3; ++file)
        ExpectContiguous(Numbers(files[file]), 5400u * file, files[file].c_str());

    // The ended "Always" item does not start again over its own files.
    Feed(kVideoPid, 100);
    m_clock.Advance(5);
    Pass();
    EXPECT_FALSE(m_recorder->IsRecording());
    EXPECT_EQ(Numbers(files[0]).size(), 5400u);
}

TEST_F(RecorderTest, AutoEraseKeepsAtMostTotalFilesDeletingTheOldest)
{
    Make({BySize(m_folder.Path(), "loop", 3, true)});
    m_recorder->Init(nullptr);
    Pass();
    for (int round = 0; round < 6; ++round) {
        Feed(kVideoPid, 5400);
        Pass();
        EXPECT_TRUE(m_recorder->IsRecording()) << "never ends by itself";
        // Round 0 opens file 2 and round 1 opens file 3. Round 2 opens file 4 and is the first
        // that must erase one, file 1.
        EXPECT_LE(Files().size(), 3u) << "round " << round;
    }
    m_recorder->Stop();
    EXPECT_EQ(Files(), (std::vector<std::string>{"loop_01-06-2026_00000005.ts", "loop_01-06-2026_00000006.ts",
                                                 "loop_01-06-2026_00000007.ts"}));
    // File n starts at packet (n - 1) * 5400, so file 5 starts at 21600. File 7 was opened by the
    // last pass and nothing was fed after it, hence the empty list below.
    ExpectContiguous(Numbers("loop_01-06-2026_00000005.ts"), 4 * 5400, "file 5");
    ExpectContiguous(Numbers("loop_01-06-2026_00000006.ts"), 5 * 5400, "file 6");
    EXPECT_TRUE(Numbers("loop_01-06-2026_00000007.ts").empty());
}

TEST_F(RecorderTest, ARestartedOutputKeepsTheEarlierRecordingOfTheSameName)
{
    Make({BySize(m_folder.Path(), "day", 9, false)});
    for (int run = 0; run < 2; ++run) {
        m_recorder->Init(nullptr);  // the output starts again, the same day
        Pass();
        Feed(kVideoPid, 100);
        m_recorder->Stop();
    }
    // The second run gets "-2" after the date and counts its files from 1 again. Its name is
    // listed first because '-' sorts before '_'.
    EXPECT_EQ(Files(), (std::vector<std::string>{"day_01-06-2026-2_00000001.ts", "day_01-06-2026_00000001.ts"}));
    ExpectContiguous(Numbers("day_01-06-2026_00000001.ts"), 0, "first run");
    // The counter went on from the first run's 100 packets, so the second run starts at 100 and
    // not at 0.
    ExpectContiguous(Numbers("day_01-06-2026-2_00000001.ts"), 100, "second run");
    EXPECT_TRUE(Logged("exists, recording to "));
}

// The files of a folder and their bytes.
std::map<std::string, std::vector<unsigned char>> Snapshot(const std::string& folder)
{
    std::map<std::string, std::vector<unsigned char>> files;
    DIR* dir = opendir(folder.c_str());
    for (dirent* entry = dir != nullptr ? readdir(dir) : nullptr; entry != nullptr; entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            files[name] = ReadFileBytes(folder + "/" + name);
    }
    if (dir != nullptr)
        closedir(dir);
    return files;
}

// A recording of the same name started again the same day (the output
// restarted, the program restarted) goes to files of its own: every file the
// earlier run left stays byte for byte, and its rotation erases only its own.
TEST_F(RecorderTest, ARestartedRecordingKeepsEveryFileOfTheEarlierRun)
{
    enum class ESplit { kByClock, kBySize };
    struct Case {
        const char* why;
        CRecorderSchedule (*item)(const std::string& folder);
        ESplit split;
        // Splits made by passes during a run. A run opens one file more than it has splits: four
        // splits open five files, of which rotation with a limit of three leaves the last three.
        int firstRunSplits;
        int secondRunSplits;
    };
    const Case cases[] = {
        {"rotating on the clock: the split after a restart keeps the copy number",
         [](const std::string& folder) {
             CRecorderSchedule item = Always(folder, "clock");
             item.RecordMode = kRecordByDuration;
             item.FileMode = kMultipleFiles;
             item.AutoEraseFiles = true;
             item.TotalFiles = 5;
             item.Duration = 60;
             return item;
         },
         ESplit::kByClock, 1, 2},
        {"rotating by size: the earlier run's first file was erased, its later ones are kept",
         [](const std::string& folder) { return BySize(folder, "size", 3, true); }, ESplit::kBySize, 4, 4},
        {"numbered by size without erasing",
         [](const std::string& folder) { return BySize(folder, "plain", 9, false); }, ESplit::kBySize, 1, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.why);
        // Called with an empty folder just to read the item's name, which gives every case a
        // folder of its own.
        const std::string folder = m_folder.File(test.item("").Name);
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        Make({test.item(folder)});
        auto run = [&](int splits) {
            m_recorder->Init(nullptr);  // the output starts again, the same day
            Pass();
            ASSERT_TRUE(m_recorder->IsRecording());
            for (int i = 0; i < splits; ++i) {
                if (test.split == ESplit::kBySize) {
                    Feed(kVideoPid, 5400);
                } else {
                    Feed(kVideoPid, 100);
                    // Exactly the item's Duration, so the next pass is due to split.
                    m_clock.Advance(60);
                }
                Pass();
                ASSERT_TRUE(m_recorder->IsRecording());
            }
            // Puts packets into the file opened by the last split; otherwise it would be empty and
            // fail the check on the second run's files.
            Feed(kVideoPid, 100);
            m_recorder->Stop();
        };
        run(test.firstRunSplits);
        const auto firstRun = Snapshot(folder);
        // Dividing line between the runs: packets fed from here on have this number or a higher
        // one, so a lower number in a new file would come from the first run.
        const uint64_t secondRunStart = m_next;
        run(test.secondRunSplits);
        const auto both = Snapshot(folder);
        for (const auto& [name, bytes] : firstRun) {
            ASSERT_EQ(both.count(name), 1u) << name << " of the first run was deleted";
            EXPECT_TRUE(both.at(name) == bytes) << name << " of the first run was changed";
        }
        size_t secondRunFiles = 0;
        for (const auto& [name, bytes] : both) {
            if (firstRun.count(name) != 0)
                continue;
            ++secondRunFiles;
            const std::vector<uint64_t> numbers = NumbersOf(folder + "/" + name);
            ASSERT_FALSE(numbers.empty()) << name;
            EXPECT_GE(numbers.front(), secondRunStart) << name << " holds packets of the first run";
            ExpectContiguous(numbers, numbers.front(), name.c_str());
        }
        // Splits plus one, capped by the item's limit: min(3, 5) = 3 files by clock, min(5, 3) = 3
        // by size with erasing, and min(2, 9) = 2 without erasing.
        EXPECT_EQ(secondRunFiles, std::min<size_t>(test.secondRunSplits + 1, test.item("").TotalFiles));
        EXPECT_TRUE(Logged("exists, recording to "));
    }
}

// Two recorders of one name and folder started at the same moment: each
// claims a file of its own, and each file holds one recorder's packets, all
// of them.
TEST_F(RecorderTest, TwoRecordersOfOneNameStartedTogetherNeverShareAFile)
{
    // Which recorder gets to the name first depends on thread timing, so one round proves little
    // and the race is repeated, each time in a fresh folder.
    constexpr int kTries = 20;
    constexpr int kPackets = 500;
    // Keeps the two number ranges apart, 0 to 499 and 1,000,000 to 1,000,499. A file with packets
    // of both recorders would then break the contiguity check.
    constexpr uint64_t kSecondFirst = 1000000;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt));
        const std::string folder = m_folder.File("try" + std::to_string(attempt));
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        CRecorderProcessor twins[2];
        for (CRecorderProcessor& recorder : twins) {
            recorder.SetClock(&m_clock);
            recorder.SetPassesByCaller(true);
            recorder.SetNotifier([](const std::string&) {});
            recorder.m_schedules = {Always(folder, "twin")};
            recorder.Init(nullptr);
        }
        // Holds both threads until each has arrived, so that the two passes run as close together
        // as possible.
        std::latch ready(2);
        auto start = [&](CRecorderProcessor& recorder) {
            ready.arrive_and_wait();
            recorder.RunSchedulePass();
        };
        std::thread first(start, std::ref(twins[0]));
        std::thread second(start, std::ref(twins[1]));
        first.join();
        second.join();
        ASSERT_TRUE(twins[0].IsRecording() && twins[1].IsRecording());
        EXPECT_NE(twins[0].CurrentFileName(), twins[1].CurrentFileName());
        uint8_t packet[kPacket];
        TSPacketHeader header;
        for (uint64_t i = 0; i < kPackets; ++i) {
            MakePacket(packet, kVideoPid, i);
            twins[0].ProcessPacket(1, &header, i, packet, kPacket, nullptr, true);
            MakePacket(packet, kVideoPid, kSecondFirst + i);
            twins[1].ProcessPacket(1, &header, i, packet, kPacket, nullptr, true);
        }
        for (CRecorderProcessor& recorder : twins)
            recorder.Stop();
        const std::vector<std::string> files = FilesOf(folder);
        ASSERT_EQ(files.size(), 2u);
        // Either recorder may have won the plain name, so the first numbers are compared as a set
        // and not by file name.
        std::set<uint64_t> firsts;
        for (const std::string& name : files) {
            const std::vector<uint64_t> numbers = NumbersOf(folder + "/" + name);
            ASSERT_EQ(numbers.size(), size_t(kPackets)) << name;
            ExpectContiguous(numbers, numbers.front(), name.c_str());
            firsts.insert(numbers.front());
        }
        EXPECT_EQ(firsts, (std::set<uint64_t>{0, kSecondFirst}));
    }
}

// Without a notifier of its own, the recorder shows the text as an error box;
// from its own thread the box goes to stderr and the log and does not wait.
TEST_F(RecorderTest, AFileThatCannotBeOpenedIsShownAsAMessageBox)
{
    // Built by hand because Make would install a notifier, and then no box would be shown.
    m_recorder = std::make_unique<CRecorderProcessor>();
    m_recorder->SetClock(&m_clock);
    m_recorder->SetPassesByCaller(true);
    // This folder is never created, so opening the file fails.
    m_recorder->m_schedules = {Always(m_folder.File("missing/folder"), "x")};
    m_recorder->Init(nullptr);
    ::testing::internal::CaptureStderr();
    Pass();
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(m_recorder->IsRecording());
    EXPECT_NE(shown.find("Recorder: Could not open output file!"), std::string::npos) << shown;
    EXPECT_TRUE(Logged("Recorder: Could not open output file!"));
}

TEST_F(RecorderTest, DurationSplitsAndEndsEvenWhenPassesRunLate)
{
    CRecorderSchedule item = Always(m_folder.Path(), "dur");
    item.RecordMode = kRecordByDuration;
    item.FileMode = kMultipleFiles;
    item.TotalFiles = 2;
    item.Duration = 10;
    Make({item});
    m_recorder->Init(nullptr);
    Pass();
    Feed(kVideoPid, 50);
    m_clock.Advance(9);
    // At 9 s the 10 s period is not over yet, so this pass must leave the first file open.
    Pass();
    EXPECT_EQ(Files().size(), 1u) << "not yet";
    m_clock.Advance(2);  // 11 s: the pass at 10 s was missed
    Pass();
    EXPECT_EQ(Files().size(), 2u);
    Feed(kVideoPid, 50);
    // Now 23 s after the start. That is more than 10 s into the second file, whether its period is
    // counted from the split at 11 s or from the missed mark at 10 s, and with two files used up
    // the recording ends instead of splitting.
    m_clock.Advance(12);
    Pass();
    EXPECT_FALSE(m_recorder->IsRecording());
    EXPECT_TRUE(Logged("Recording stopped"));
    ExpectContiguous(Numbers("dur_01-06-2026_00000001.ts"), 0, "first");
    ExpectContiguous(Numbers("dur_01-06-2026_00000002.ts"), 50, "second");
}

TEST_F(RecorderTest, WallClockPeriodsSplitAcrossMidnightWithTheNewDate)
{
    // The name is a time pattern, filled in anew for every file. A name that carries its date this
    // way gets no further date, just the file number.
    CRecorderSchedule item = Always(m_folder.Path(), "%Y%m%d_%H");
    item.RecordMode = kRecordByDuration;
    item.FileMode = kMultipleFiles;
    item.AutoEraseFiles = true;
    item.TotalFiles = 48;
    // The split follows the hours of the wall clock and not the time since the start: a recording
    // begun at 23:59:58 splits at midnight, after 2 s instead of 3600.
    item.Duration = 3600;
    Make({item});
    m_clock.SetNow(LocalTime(2026, 6, 1, 23, 59, 58));
    m_recorder->Init(nullptr);
    Pass();
    Feed(kVideoPid, 10);
    m_clock.Advance(3);  // 00:00:01, the pass at midnight was missed
    Pass();
    Feed(kVideoPid, 10);
    m_clock.Advance(1);
    // A pass one second after the late split must not split again; a third file would show in the
    // list below.
    Pass();
    m_recorder->Stop();
    EXPECT_EQ(Files(), (std::vector<std::string>{"20260601_23_00000001.ts", "20260602_00_00000002.ts"}));
    ExpectContiguous(Numbers("20260602_00_00000002.ts"), 10, "after midnight");
}

TEST_F(RecorderTest, SingleItemStartsWhenThePassIsASecondLate)
{
    CRecorderSchedule item = Always(m_folder.Path(), "once");
    item.ScheduleMode = kScheduleSingle;
    // Due at 12:00:02, while the passes run at 12:00:00, 12:00:01 and 12:00:03. A start that
    // needed an exact match of the second would be missed.
    item.StartDateTime = m_clock.Now() + 2;
    item.RecordMode = kRecordContinuous;
    Make({item});
    m_recorder->Init(nullptr);
    Pass();
    m_clock.Advance(1);
    Pass();
    EXPECT_FALSE(m_recorder->IsRecording());
    m_clock.Advance(2);  // one second past the start
    Pass();
    EXPECT_TRUE(m_recorder->IsRecording());
    // A single item's file gets neither a date nor a number.
    EXPECT_EQ(Files(), std::vector<std::string>{"once.ts"});
}

TEST_F(RecorderTest, DailyItemStartsAgainNextDayNotTheSameDay)
{
    CRecorderSchedule item = Always(m_folder.Path(), "daily");
    item.ScheduleMode = kScheduleDaily;
    // The date lies months before the clock's, so what counts for a daily item is the time of day,
    // 12:00:05.
    item.StartDateTime = LocalTime(2026, 1, 1, 12, 0, 5);
    item.RecordMode = kRecordByDuration;
    item.Duration = 2;
    Make({item});
    m_recorder->Init(nullptr);
    Pass();
    // Passes run from 12:00:01 to 12:00:12. The item starts at 12:00:05 and ends about two seconds
    // later, which leaves several passes in which it must not start again.
    for (int second = 0; second < 12; ++second) {
        m_clock.Advance(1);
        Pass();
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"daily_01-06-2026.ts"});
    EXPECT_FALSE(m_recorder->IsRecording());
    // The 12 s already spent are taken off, so this lands on 12:00:00 of the next day, again
    // before the start time.
    m_clock.Advance(24 * 3600 - 12);
    Pass();
    for (int second = 0; second < 10; ++second) {
        m_clock.Advance(1);
        Pass();
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"daily_01-06-2026.ts", "daily_02-06-2026.ts"}));
}

struct PrebufferCase {
    const char* why;
    int seconds;
    int packetsPerSecond;
    int unknownRatePackets;  // the input's rate is unknown for this many packets
    // Packets the full buffer holds: seconds times packets per second, but at least 300. So 5 s at
    // 10,000 give 50,000, while 1 s at 100 gives 300 instead of 100.
    size_t expectedSize;
};

class RecorderPrebufferTest : public RecorderTest, public ::testing::WithParamInterface<PrebufferCase> {};

TEST_P(RecorderPrebufferTest, DelaysTheStreamAndRecordsEachPacketOnce)
{
    const PrebufferCase& c = GetParam();
    CRecorderSchedule item = Always(m_folder.Path(), "pre");
    item.ScheduleMode = kScheduleSingle;  // started by hand below
    item.StartDateTime = m_clock.Now() + 1;
    item.RecordMode = kRecordContinuous;
    Make({item});
    m_recorder->m_recorderBuffer = c.seconds;
    int asked = 0;
    m_recorder->SetInputBitrateLookup([&](int inputId) {
        EXPECT_EQ(inputId, 1);
        // Zero stands for a rate not known yet. The figure returned later is the same for all
        // cases although their buffer sizes differ, so the size comes from the packets counted
        // while measuring and not from this value.
        return ++asked > c.unknownRatePackets ? 1000000.0 : 0.0;
    });
    m_recorder->Init(nullptr);
    Pass();
    m_clock.Advance(1);
    Pass();
    ASSERT_TRUE(m_recorder->IsRecording());

    // Measuring takes three seconds of the fed packet rate, and the packets that arrive meanwhile
    // are not recorded.
    const int measured = 3 * c.packetsPerSecond;
    // Enough to get through every stage and then record for two seconds. In the second case that
    // is 700 + 6000 + 2000 + 4000 = 12,700 packets, of which about 4,000 reach the file.
    const int total = c.unknownRatePackets + measured + static_cast<int>(c.expectedSize) + 2 * c.packetsPerSecond;
    Feed(kVideoPid, total, 1000.0 / c.packetsPerSecond);
    m_recorder->Stop();

    const std::vector<uint64_t> numbers = Numbers("pre.ts");
    ASSERT_FALSE(numbers.empty()) << c.why;
    // Nothing while the rate is unknown, measured or the buffer fills; then
    // from the first buffered packet on, every packet once and in order.
    const uint64_t firstBuffered = numbers.front();
    // Only the point where buffering begins has a tolerance. The checks below start from the
    // number actually found, so they are exact.
    EXPECT_NEAR(static_cast<double>(firstBuffered), c.unknownRatePackets + measured, 2.0) << c.why;
    ExpectContiguous(numbers, firstBuffered, c.why);
    // The recording lags by one full buffer, and what the buffer still holds at Stop is not
    // written. In the first case 100,000 - 30,000 - 50,000 leaves 20,000 packets.
    EXPECT_EQ(numbers.size(), total - firstBuffered - c.expectedSize) << c.why;
    EXPECT_TRUE(Logged("Recorder: rec, Filling Input Buffer!, will take up to " + std::to_string(c.seconds) +
                       " Seconds..."));
    EXPECT_TRUE(Logged("Recorder: rec, Input Buffer filled..."));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecorderPrebufferTest,
    ::testing::Values(PrebufferCase{"5 s at 10,000 packets/s: 3 s measuring, 5 s filling", 5, 10000, 0, 50000},
                      PrebufferCase{"the input's rate is not known at first", 1, 2000, 700, 2000},
                      PrebufferCase{"one second at 1,000 packets/s", 1, 1000, 0, 1000},
                      PrebufferCase{"a short buffer is held at 300 packets", 1, 100, 0, 300}));

TEST_F(RecorderTest, FilteredOutPacketsBecomeNullPacketsOrGo)
{
    for (const bool dropNulls : {false, true}) {
        // The two rounds share the fixture's folder, so they need different names to keep the
        // second from being moved to another file name.
        CRecorderSchedule item = Always(m_folder.Path(), dropNulls ? "dropped" : "kept");
        item.RecordMode = kRecordContinuous;
        Make({item});
        m_recorder->m_pidFilter = "100";
        // With a positive filter the listed PIDs are the ones kept: 100 stays and 200 is filtered
        // out.
        m_recorder->m_positivePidFilter = true;
        m_recorder->m_dropNullPackets = dropNulls;
        m_recorder->Init(nullptr);
        Pass();
        Feed(100, 1);
        Feed(200, 1);
        Feed(100, 1);
        m_recorder->Stop();
        const std::vector<unsigned char> bytes =
            ReadFileBytes(m_folder.File(dropNulls ? "dropped_01-06-2026.ts" : "kept_01-06-2026.ts"));
        std::vector<int> pids;
        for (size_t at = 0; at + kPacket <= bytes.size(); at += kPacket)
            pids.push_back(PacketPid(&bytes[at]));
        // 8191 (0x1FFF) is the PID of null packets in a transport stream. Replacing the filtered
        // packet keeps the packet count and spacing; dropping it makes the file shorter.
        EXPECT_EQ(pids, dropNulls ? std::vector<int>({100, 100}) : std::vector<int>({100, 8191, 100}));
    }
}

TEST_F(RecorderTest, AFileThatCannotBeOpenedGoesThroughTheNotifier)
{
    Make({Always(m_folder.File("missing/folder"), "x")});
    m_recorder->Init(nullptr);
    Pass();
    EXPECT_FALSE(m_recorder->IsRecording());
    // Comparing the whole list also shows that the failure is reported once and not several times.
    EXPECT_EQ(Notes(), std::vector<std::string>{"Recorder: Could not open output file!"});
    m_clock.Advance(2);
    Pass();
    EXPECT_EQ(Notes().size(), 1u) << "no retry until an item starts again";
}

TEST_F(RecorderTest, AFullDiskEndsTheRecordingAndKeepsTheEarlierFile)
{
    // Room for the first file (1,015,200 bytes) and not for the second's first 4 MB.
    const marlevo::testfiles::CSmallDisk disk(m_folder.File("disk"), 2u << 20);
    // Where the small disk cannot be mounted the test is skipped, since the failure depends on
    // really running out of space.
    if (!disk.Mounted())
        GTEST_SKIP() << disk.WhyNot();
    Make({BySize(disk.Folder(), "full", 5, false)});
    m_recorder->Init(nullptr);
    Pass();
    Feed(kVideoPid, 5400);
    Pass();
    ASSERT_TRUE(m_recorder->IsRecording());
    // 30,000 packets are 5,640,000 bytes.
    Feed(kVideoPid, 30000);  // more than one 4 MB buffer for the full disk
    // Has the pending data written first, so that the write has already failed when the next pass
    // looks at the recording and ends it.
    m_recorder->FlushWrites();
    Pass();
    EXPECT_FALSE(m_recorder->IsRecording());
    EXPECT_TRUE(Logged("Recorder: rec, writing "));
    EXPECT_TRUE(Logged("failed (disk full)"));
    EXPECT_TRUE(Logged("Recording stopped"));
    // The disk is mounted inside the fixture's folder, so its files can be read by a relative
    // name.
    ExpectContiguous(Numbers("disk/full_01-06-2026_00000001.ts"), 0, "the file before the failure");
    EXPECT_EQ(Numbers("disk/full_01-06-2026_00000001.ts").size(), 5400u);
    m_clock.Advance(3);
    Pass();
    EXPECT_FALSE(m_recorder->IsRecording()) << "the ended schedule does not start again";
}

TEST_F(RecorderTest, StopWhilePacketsArriveEndsWithACompleteFile)
{
    CRecorderSchedule item = Always(m_folder.Path(), "busy");
    item.RecordMode = kRecordContinuous;
    Make({item});
    m_recorder->SetPassesByCaller(false);  // the recorder's own thread starts it
    // Its thread's passes wait in program time.
    const marlevo::testkit::ScopedProgramTime programTime;
    m_recorder->Init(nullptr);
    using marlevo::base::ProgramClock;
    // Bounds the wait, so that a recorder that never starts fails the assertion below instead of
    // hanging the test.
    const auto deadline = ProgramClock::now() + std::chrono::seconds(5);
    while (!m_recorder->IsRecording() && ProgramClock::now() < deadline)
        marlevo::base::SleepFor(std::chrono::milliseconds(5));
    ASSERT_TRUE(m_recorder->IsRecording());

    // Stopped once the input has delivered a good part of its packets, while it goes on.
    constexpr uint64_t kFedBeforeStop = 20000;
    std::promise<void> fedEnough;
    std::atomic<bool> feeding{true};
    // Feeds from its own counter starting at 0, so m_next is not shared between threads and the
    // number of the first recorded packet is known.
    std::thread input([&] {
        uint8_t packet[kPacket];
        TSPacketHeader header;
        // The upper limit ends the thread even if the flag were never cleared, and keeps the file
        // below 400,000 * 188 = 75.2 MB.
        for (uint64_t number = 0; feeding.load() && number < 400000; ++number) {
            MakePacket(packet, kVideoPid, number);
            m_recorder->ProcessPacket(1, &header, number, packet, kPacket, nullptr, true);
            // Equality and not "at least", because a promise can be set only once and a second
            // set_value would throw.
            if (number == kFedBeforeStop)
                fedEnough.set_value();
        }
    });
    fedEnough.get_future().wait();
    // Called before the flag is cleared, so the input thread is still delivering packets while the
    // recording closes. The join comes before the file is read and before the locals the thread
    // uses go out of scope.
    m_recorder->Stop();
    feeding.store(false);
    input.join();

    const std::vector<uint64_t> numbers = Numbers("busy_01-06-2026.ts");
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.front(), 0u);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    // Together with the sorted check this means strictly rising numbers: nothing repeated and
    // nothing out of order.
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << "no packet twice";
    // As the first number is 0, the last number plus one minus the count gives the missing
    // packets: 0, 1, 3 gives 3 + 1 - 3 = 1. The counter may be higher, because drops after the
    // last written packet leave no gap in the file.
    EXPECT_LE(numbers.back() + 1 - numbers.size(), m_recorder->DroppedPackets())
        << "every gap is a counted drop";
}

}  // namespace

}  // namespace recorder_processor_test

/*
 * Follows log records from PostLogEntry to the window that receives them. A posted record travels
 * as a pointer in wParam to each test's WindowThread, where LogWindowProc copies it into g_seen
 * and frees it; the test then collects the copies with TakeSeen. A test has to subscribe the
 * window before posting and call DispatchPending before taking, or the records are missed.
 * Subscriptions, g_seen and the identity reader are process-wide: the fixture resets the first
 * two, and the test that installs a reader removes it itself.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "core/RegisteredWindow.h"
#include "platform/testkit/WindowThread.h"
#include "core/LogEntry.h"

namespace {

using marlevo::testkit::WindowThread;

// What the log window kept of each record before freeing it, as the log pane does.
struct Seen {
    // Compared as an address only and never followed, which is why tests can pass made-up
    // pointers.
    CTSInputContainer* source;
    uint64_t qualifier;
    int pid;
    int level;
    int reserved;
    int age;
    std::string text;
    // The thread that ran the window procedure, not the one that posted.
    DWORD threadId;
    int sourceId;
    uint64_t sourceSerial;
};

// Guards g_seen, which the window's thread fills while the test's thread empties it.
std::mutex g_lock;
std::vector<Seen> g_seen;

LRESULT CALLBACK LogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_LOG_ENTRY) {
        auto* entry = reinterpret_cast<CLogEntry*>(wParam);
        {
            std::lock_guard guard(g_lock);
            // The values are matched to the fields of Seen by position. Several neighbours are
            // plain ints, so reordering the struct without this line would swap them without a
            // compiler error.
            g_seen.push_back({entry->pSource, entry->qualifier, entry->pid, entry->level, entry->reserved,
                              entry->age, entry->text, GetCurrentThreadId(), entry->sourceId,
                              entry->sourceSerial});
        }
        // The receiver owns the record, and releasing it with free() requires that it was
        // allocated by the malloc family. The text was copied into a std::string above, so nothing
        // kept points into it.
        std::free(entry);
        return 0;
    }
    // Messages of window creation and destruction come through here as well; without the default
    // handling the window could not even be created.
    return DefWindowProcA(window, message, wParam, lParam);
}

// The returned vector is built by move before the guard is released, so the handover happens under
// the lock and leaves g_seen empty for the next round.
std::vector<Seen> TakeSeen()
{
    std::lock_guard guard(g_lock);
    return std::move(g_seen);
}

class LogPosting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearWindowSubscriptions();
        // Called for its side effect: records left by an earlier test are thrown away.
        TakeSeen();
    }
    void TearDown() override { ClearWindowSubscriptions(); }
};

// The offsets add up for 8-byte pointers: two 8-byte fields, four ints from 16 to 32, then 200
// bytes of text up to 232. sourceId takes four bytes there, and four bytes of padding bring
// sourceSerial to 240 and the size to 248.
TEST(LogEntryLayout, MatchesTheRecordTheLogWindowReads)
{
    EXPECT_EQ(sizeof(CLogEntry), 248u);
    EXPECT_EQ(offsetof(CLogEntry, qualifier), 8u);
    EXPECT_EQ(offsetof(CLogEntry, pid), 16u);
    EXPECT_EQ(offsetof(CLogEntry, level), 20u);
    EXPECT_EQ(offsetof(CLogEntry, reserved), 24u);
    EXPECT_EQ(offsetof(CLogEntry, age), 28u);
    EXPECT_EQ(offsetof(CLogEntry, text), 32u);
    EXPECT_EQ(offsetof(CLogEntry, sourceId), 232u);
    EXPECT_EQ(offsetof(CLogEntry, sourceSerial), 240u);
}

TEST_F(LogPosting, FillsEveryFieldAndFormatsTheText)
{
    WindowThread ui(&LogWindowProc);
    SubscribeWindowMessage(ui.Window(), UM_LOG_ENTRY);
    auto* source = reinterpret_cast<CTSInputContainer*>(uintptr_t(0x1000));
    // The last argument is 1 << 40, or 1099511627776, which comes out right only if it is passed
    // and formatted as 64 bits. The cast and PRIu64 must therefore stay together.
    PostLogEntry(source, UM_LOG_ENTRY, 1, 0x1FFF, 0, 77, 3, "PID 0x%04X: %s (%" PRIu64 ")", 0x1FFF,
                 "Continuity error", uint64_t(1) << 40);
    ui.DispatchPending();
    const auto seen = TakeSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].source, source);
    EXPECT_EQ(seen[0].qualifier, 77u);
    EXPECT_EQ(seen[0].pid, 0x1FFF);
    EXPECT_EQ(seen[0].level, 1);
    EXPECT_EQ(seen[0].reserved, -1);
    EXPECT_EQ(seen[0].age, 3);
    EXPECT_EQ(seen[0].text, "PID 0x1FFF: Continuity error (1099511627776)");
    EXPECT_EQ(seen[0].threadId, ui.ThreadId());
}

// Stands in for the engine, which owns the inputs and tells their identity.
void ReadTestSourceIdentity(const CTSInputContainer* source, int32_t* id, uint64_t* serial)
{
    *id = static_cast<int32_t>(reinterpret_cast<uintptr_t>(source) >> 4);
    *serial = 99;
}

TEST_F(LogPosting, TheSourcesIdentityIsCopiedWhenPosting)
{
    WindowThread ui(&LogWindowProc);
    SubscribeWindowMessage(ui.Window(), UM_LOG_ENTRY);
    // The test reader shifts the address right by four bits, so 0x70 gives the id 7.
    auto* source = reinterpret_cast<CTSInputContainer*>(uintptr_t(0x70));
    PostLogEntry(source, UM_LOG_ENTRY, 0, -1, 0, 0, 0, "unread");
    SetLogSourceIdentityReader(&ReadTestSourceIdentity);
    PostLogEntry(source, UM_LOG_ENTRY, 0, -1, 0, 0, 0, "read");
    // For a null address the reader itself would answer 0 and 99. The expected -1 and 0 show that
    // its answer is not used without a source.
    PostLogEntry(nullptr, UM_LOG_ENTRY, 0, -1, 0, 0, 0, "no source");
    // Removed before the window handles anything, so the id 7 can only have been read while
    // posting. This also keeps the reader from reaching later tests.
    SetLogSourceIdentityReader(nullptr);
    ui.DispatchPending();
    const auto seen = TakeSeen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].sourceId, -1) << "no reader installed: no identity";
    EXPECT_EQ(seen[1].sourceId, 7);
    EXPECT_EQ(seen[1].sourceSerial, 99u);
    EXPECT_EQ(seen[2].sourceId, -1);
    EXPECT_EQ(seen[2].sourceSerial, 0u);
}

TEST_F(LogPosting, OtherIdsAndMissingFormatsDoNothing)
{
    WindowThread ui(&LogWindowProc);
    SubscribeWindowMessage(ui.Window(), UM_LOG_ENTRY);
    // Subscribed so that the 1074 call has a receiver and is not dropped merely for lack of one.
    SubscribeWindowMessage(ui.Window(), 1074);
    PostLogEntry(nullptr, 1074, 1, -1, 0, 0, 0, "Input Lost Detected)");
    PostLogEntry(nullptr, UM_LOG_ENTRY, 1, -1, 0, 0, 0, nullptr);
    ui.DispatchPending();
    EXPECT_TRUE(TakeSeen().empty());
}

// The text field has 200 bytes, one of them for the terminating zero. In the second text byte 199
// would be 0xC3 without its 0xA9, so the whole character goes and 198 bytes remain.
TEST_F(LogPosting, LongTextIsCutAt199BytesWithoutSplittingACharacter)
{
    WindowThread ui(&LogWindowProc);
    SubscribeWindowMessage(ui.Window(), UM_LOG_ENTRY);
    const std::string ascii(300, 'x');
    PostLogEntry(nullptr, UM_LOG_ENTRY, 0, -1, 0, 0, 0, "%s", ascii.c_str());
    // 198 ASCII bytes, then a two-byte character that would straddle the cut.
    const std::string straddling = std::string(198, 'y') + "\xC3\xA9" + "tail";
    PostLogEntry(nullptr, UM_LOG_ENTRY, 0, -1, 0, 0, 0, "%s", straddling.c_str());
    ui.DispatchPending();
    const auto seen = TakeSeen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text, std::string(199, 'x'));
    EXPECT_EQ(seen[1].text, std::string(198, 'y'));
}

// Posting from many threads: every entry arrives, each thread's entries in
// the order that thread posted them, and nothing leaks (ASan checks at exit).
TEST_F(LogPosting, EntriesFromManyThreadsArriveInPerThreadOrder)
{
    constexpr int kThreads = 8;
    constexpr int kEntriesPerThread = 200;
    WindowThread ui(&LogWindowProc);
    SubscribeWindowMessage(ui.Window(), UM_LOG_ENTRY);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([t] {
            // The thread's number travels as the PID and the running count as the text, which lets
            // the receiver sort the mixed entries back to their posters.
            for (int n = 0; n < kEntriesPerThread; ++n)
                PostLogEntry(nullptr, UM_LOG_ENTRY, 0, t, 0, 0, 0, "%d", n);
        });
    for (auto& poster : posters)
        poster.join();
    ui.DispatchPending();
    const auto seen = TakeSeen();
    ASSERT_EQ(seen.size(), size_t(kThreads * kEntriesPerThread));
    std::map<int, int> nextPerThread;
    for (const auto& entry : seen) {
        EXPECT_EQ(std::stoi(entry.text), nextPerThread[entry.pid]) << "poster " << entry.pid;
        // Continues from the number received instead of counting up by one, so a single gap is not
        // reported again for each later entry: after 0, 1, 3 the next one expected is 4.
        nextPerThread[entry.pid] = std::stoi(entry.text) + 1;
    }
}

TEST_F(LogPosting, EntriesNobodyReceivesAreFreed)
{
    // No subscriber at all.
    PostLogEntry(nullptr, UM_LOG_ENTRY, 0, -1, 0, 0, 0, "before the log window exists");
    // A subscriber whose window is gone.
    HWND gone = nullptr;
    {
        WindowThread shortLived(&LogWindowProc);
        gone = shortLived.Window();
    }
    // The window was destroyed with its WindowThread, so this handle names a window that no longer
    // exists.
    SubscribeWindowMessage(gone, UM_LOG_ENTRY);
    PostLogEntry(nullptr, UM_LOG_ENTRY, 0, -1, 0, 0, 0, "after the log window went");
    // Entries still queued when the window is destroyed.
    ClearWindowSubscriptions();
    {
        WindowThread ui(&LogWindowProc);
        SubscribeWindowMessage(ui.Window(), UM_LOG_ENTRY);
        // Windows lets only the thread that created a window destroy it, so the call has to run
        // there. Posting in the same step leaves the entry no chance to be handled before the
        // window goes.
        ui.Run([&] {
            PostLogEntry(nullptr, UM_LOG_ENTRY, 0, -1, 0, 0, 0, "queued");
            DestroyWindow(ui.Window());
        });
    }
    EXPECT_TRUE(TakeSeen().empty());
    // LeakSanitizer fails this test binary if any of the three records leaked.
}

TEST_F(LogPosting, MessageBoxesReachTheLogWithoutBlocking)
{
    WindowThread ui(&LogWindowProc);
    SubscribeWindowMessage(ui.Window(), UM_LOG_ENTRY);
    std::thread worker([] { EXPECT_EQ(MessageBoxA(nullptr, "Unable to start", "Marlevo", MB_ICONERROR), IDOK); });
    // The window's messages are dispatched only after this join, so a MessageBoxA that waited for
    // a click or for the log window would hang the test here.
    worker.join();
    ui.DispatchPending();
    const auto seen = TakeSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Unable to start");
    EXPECT_EQ(seen[0].level, 1);
    EXPECT_EQ(seen[0].pid, -1);
}

}  // namespace

// Entries posted by four threads while the UI thread pumps reach the log in each
// thread's order, every record is freed once (the sanitizers check), and the
// entries of an input deleted before they were handled show no input, not the
// input made in its place with the same ID.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "LogTestSupport.h"
#include "app/MarlevoApp.h"
#include "core/AppSettings.h"
#include "core/RegisteredWindow.h"
#include "engine/TSInputContainer.h"
#include "platform/testkit/WindowThread.h"
#include "ui/log/LogModel.h"

using marlevo::testkit::WindowThread;
using namespace logtest;

namespace {

// Thread 0 posts for the input that gets deleted, thread 1 for one that stays, and threads 2 and 3
// without any input.
constexpr int kThreads = 4;
constexpr int kEntriesPerThread = 1000;

// A window procedure takes no context argument, so the model and the count reach it through
// globals. They are atomic because the test's thread sets and reads them while the window's thread
// uses them.
std::atomic<CLogModel*> g_threadTestModel{nullptr};
std::atomic<int> g_threadTestHandled{0};

// The log pane's handling of an entry, on the window's thread.
LRESULT CALLBACK ThreadTestLogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != UM_LOG_ENTRY)
        return DefWindowProcA(window, message, wParam, lParam);
    auto* entry = reinterpret_cast<CLogEntry*>(wParam);
    g_threadTestModel.load()->AddEntry(entry);
    // The message hands over the record, so it is freed here, once the model is done with it.
    std::free(entry);
    // Raised last, so when the count is reached the entries are already in the model.
    ++g_threadTestHandled;
    return 0;
}

// The list holds pointers, so the returned reference stays valid while the list grows and ends
// when the input is erased.
CTSInputContainer& AddListedInput(CMarlevoApp& app, int id, const char* name)
{
    auto input = std::make_unique<CTSInputContainer>(nullptr, name);
    input->m_id = id;
    CLockHold lock(app.ListsLock());
    app.Inputs().push_back(std::move(input));
    return *app.Inputs().back();
}

void DeleteListedInput(CMarlevoApp& app, const CTSInputContainer& input)
{
    CLockHold lock(app.ListsLock());
    auto& inputs = app.Inputs();
    // Compared by address and not by ID, because an ID can be given to another input.
    for (auto it = inputs.begin(); it != inputs.end(); ++it)
        if (it->get() == &input) {
            inputs.erase(it);
            return;
        }
}

void PostNumbered(CTSInputContainer* source, int thread)
{
    // The thread and entry numbers in the text are what the test later parses to check the order.
    for (int n = 0; n < kEntriesPerThread; ++n)
        PostLogEntry(source, UM_LOG_ENTRY, 0, -1, 0, 0, 0, "thread %d entry %d", thread, n);
}

TEST(LogPostingThreads, FourThreadsKeepTheirOrderAndADeletedInputShowsNone)
{
    ScratchFolder folder;
    ClearWindowSubscriptions();
    CMarlevoApp app(folder.Path() + "/");
    CLogModel model(AppSettings(), &app);
    FILE* console = std::tmpfile();
    model.SetConsole(console);
    model.Initialize();
    g_threadTestModel = &model;
    g_threadTestHandled = 0;
    CTSInputContainer& doomed = AddListedInput(app, 7, "Doomed");
    CTSInputContainer& steady = AddListedInput(app, 8, "Steady");
    {
        WindowThread ui(&ThreadTestLogProc);
        SubscribeWindowMessage(ui.Window(), UM_LOG_ENTRY);
        // While the UI thread is busy, the doomed input posts, goes, and another
        // input takes its ID.
        ui.Run([&] {
            std::thread poster(PostNumbered, &doomed, 0);
            // Joined before the deletion, so no post can still be using the input.
            poster.join();
            DeleteListedInput(app, doomed);
            AddListedInput(app, 7, "Newcomer");
        });
        std::vector<std::thread> posters;
        for (int t = 1; t < kThreads; ++t)
            posters.emplace_back(PostNumbered, t == 1 ? &steady : nullptr, t);
        for (std::thread& poster : posters)
            poster.join();
        // The number of rounds is bounded, so a lost entry fails the count below instead of
        // hanging the test.
        for (int round = 0; round < 100 && g_threadTestHandled < kThreads * kEntriesPerThread; ++round)
            ui.DispatchPending();
    }
    ClearWindowSubscriptions();
    ASSERT_EQ(g_threadTestHandled.load(), kThreads * kEntriesPerThread);

    std::fflush(console);
    std::rewind(console);
    std::map<int, int> next;
    int lines = 0;
    for (char buffer[512]; std::fgets(buffer, sizeof buffer, console) != nullptr; ++lines) {
        const std::string line = buffer;
        int thread = -1, number = -1;
        const size_t at = line.find("thread ");
        ASSERT_NE(at, std::string::npos) << line;
        ASSERT_EQ(std::sscanf(line.c_str() + at, "thread %d entry %d", &thread, &number), 2) << line;
        // The map starts a new thread at 0, so its lines must read 0, 1, 2 and so on, with no gap
        // and no repeat.
        EXPECT_EQ(number, next[thread]++) << "thread " << thread << " out of order";
        if (thread == 0) {
            // The date and time take 19 characters. Five tabs in a row after them mean that ID,
            // name, PID and service are all empty.
            EXPECT_EQ(line.substr(19, 5), "\t\t\t\t\t") << "the deleted input is not shown: " << line;
        } else if (thread == 1) {
            // The ID and the name are filled, and the two tabs after them enclose an empty PID, as
            // the entries carry -1: 1 + 4 + 1 + 6 + 2 = 14 characters.
            EXPECT_EQ(line.substr(19, 14), "\t0008\tSteady\t\t") << line;
        }
    }
    std::fclose(console);
    EXPECT_EQ(lines, kThreads * kEntriesPerThread);
    // The model keeps the last 300 entries, while the console has received all 4000.
    EXPECT_EQ(model.Items().size(), 300u);
    g_threadTestModel = nullptr;
}

}  // namespace

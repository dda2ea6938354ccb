/*
 * Collects log entries for tests through a window on its own thread. Entries arrive as window
 * messages, the window procedure copies them into a list shared by the whole process under a lock,
 * and Take hands that list over. Construction and destruction clear the window subscriptions
 * altogether, so only one capture can usefully exist at a time.
 */
#include "LogCapture.h"

#include <cstdlib>
#include <mutex>

#include <windows.h>

#include "core/RegisteredWindow.h"
#include "platform/testkit/WindowThread.h"
#include "core/LogEntry.h"

namespace {

std::mutex g_lock;
std::vector<CapturedLogEntry> g_entries;

LRESULT CALLBACK CaptureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != UM_LOG_ENTRY)
        return DefWindowProcA(window, message, wParam, lParam);
    auto* entry = reinterpret_cast<CLogEntry*>(wParam);
    {
        std::lock_guard guard(g_lock);
        g_entries.push_back({entry->level, entry->text});
    }
    // The receiver owns the entry that comes with the message; the level and text are copied out
    // first.
    std::free(entry);
    return 0;
}

}  // namespace

LogCapture::LogCapture() : m_window(std::make_unique<marlevo::testkit::WindowThread>(&CaptureProc))
{
    ClearWindowSubscriptions();
    SubscribeWindowMessage(m_window->Window(), UM_LOG_ENTRY);
    // Discards what an earlier capture left in the shared list.
    Take();
}

LogCapture::~LogCapture()
{
    ClearWindowSubscriptions();
}

std::vector<CapturedLogEntry> LogCapture::Take()
{
    // PeekMessage sees only the calling thread's queue, so the pump has to run on the window's
    // thread. Emptying the queue first brings in entries that were posted but not yet dispatched.
    m_window->Run([] {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    });
    std::lock_guard guard(g_lock);
    return std::exchange(g_entries, {});
}

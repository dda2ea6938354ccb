/*
 * Collects log texts through a window on a thread of its own. The window procedure stores them in
 * a list shared by the whole process and guarded by a lock; constructing a capture replaces all
 * window subscriptions and empties that list.
 */
#include "tests/processors/LogCapture.h"

#include <cstdlib>
#include <mutex>

#include <windows.h>

#include "core/RegisteredWindow.h"
#include "platform/testkit/WindowThread.h"
#include "core/LogEntry.h"

namespace {

std::mutex g_lock;
std::vector<std::string> g_texts;

LRESULT CALLBACK LogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != UM_LOG_ENTRY)
        return DefWindowProcA(window, message, wParam, lParam);
    auto* entry = reinterpret_cast<CLogEntry*>(wParam);
    {
        std::lock_guard guard(g_lock);
        g_texts.emplace_back(entry->text);
    }
    // The receiver owns the posted entry, so it is freed once its text is copied.
    std::free(entry);
    return 0;
}

}  // namespace

CLogCapture::CLogCapture() : m_window(std::make_unique<marlevo::testkit::WindowThread>(&LogWindowProc))
{
    ClearWindowSubscriptions();
    SubscribeWindowMessage(m_window->Window(), UM_LOG_ENTRY);
    std::lock_guard guard(g_lock);
    g_texts.clear();
}

CLogCapture::~CLogCapture()
{
    ClearWindowSubscriptions();
}

std::vector<std::string> CLogCapture::Entries()
{
    // PeekMessage sees only the calling thread's messages, so pending ones are dispatched on the
    // window's thread.
    m_window->Run([] {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    });
    std::lock_guard guard(g_lock);
    return g_texts;
}

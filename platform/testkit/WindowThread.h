// A thread that owns one message-only window and pumps its messages, for
// tests of code that posts or sends to windows of another thread.
#pragma once

#include <functional>
#include <thread>

#include <windows.h>

namespace marlevo::testkit {

class WindowThread {
public:
    // How the thread waits for messages: GetMessage, or PeekMessage with
    // MsgWaitForMultipleObjects in between (a wait that keeps messages flowing).
    enum class Pump { GetMessage, PeekAndWait };

    // `procedure` handles the window's messages (DefWindowProc when null).
    explicit WindowThread(WNDPROC procedure = nullptr, Pump pump = Pump::GetMessage);
    // Posts WM_QUIT and joins the thread; the window goes with the thread.
    ~WindowThread();
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    HWND Window() const { return m_window; }
    DWORD ThreadId() const { return m_threadId; }
    // Runs `work` on the window's thread and returns when it is done.
    void Run(const std::function<void()>& work);
    // Dispatches, on the window's thread, everything posted to it so far.
    void DispatchPending();

private:
    void Main(WNDPROC procedure, Pump pump, HANDLE ready);

    std::thread m_thread;
    HWND m_window = nullptr;
    DWORD m_threadId = 0;
};

}  // namespace marlevo::testkit

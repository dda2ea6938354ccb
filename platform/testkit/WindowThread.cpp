/*
 * The constructor starts a thread that creates the window, signals an event and then pumps
 * messages until the destructor posts WM_QUIT. Other threads hand work over through Run, which
 * sends a private message that ForwardingProc executes on the window's thread; other messages go
 * to the procedure given, if there is one.
 */
#include "platform/testkit/WindowThread.h"

namespace marlevo::testkit {
namespace {

constexpr UINT kRunWork = WM_APP + 0x3FF0;
constexpr DWORD kIdleWaitMs = 50;
const char* const kClassName = "MarlevoTestkitWindowThread";

LRESULT CALLBACK ForwardingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The procedure arrives as the creation parameter and is stored before the lookup below, so it
    // sees WM_NCCREATE too. Messages sent earlier in the creation get DefWindowProcA.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    if (message == kRunWork) {
        (*reinterpret_cast<const std::function<void()>*>(wParam))();
        return 0;
    }
    auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return procedure ? procedure(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

void RegisterOnce()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &ForwardingProc;
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);  // fails harmlessly when already registered
}

}  // namespace

WindowThread::WindowThread(WNDPROC procedure, Pump pump)
{
    RegisterOnce();
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_thread = std::thread([this, procedure, pump, ready] { Main(procedure, pump, ready); });
    // Until the event is set, m_window and m_threadId may not be written yet.
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
}

WindowThread::~WindowThread()
{
    PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
    m_thread.join();
}

void WindowThread::Run(const std::function<void()>& work)
{
    // SendMessageA returns only after the work has run, so passing a pointer to the caller's
    // function is enough.
    SendMessageA(m_window, kRunWork, reinterpret_cast<WPARAM>(&work), 0);
}

void WindowThread::DispatchPending()
{
    Run([] {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    });
}

void WindowThread::Main(WNDPROC procedure, Pump pump, HANDLE ready)
{
    m_threadId = GetCurrentThreadId();
    m_window = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                               reinterpret_cast<LPVOID>(procedure));
    SetEvent(ready);
    MSG message;
    if (pump == Pump::GetMessage) {
        while (GetMessageA(&message, nullptr, 0, 0) > 0)
            DispatchMessageA(&message);
    } else {
        bool quit = false;
        while (!quit) {
            while (!quit && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                quit = message.message == WM_QUIT;
                if (!quit)
                    DispatchMessageA(&message);
            }
            // The queue is drained before this wait, which wakes for newly arrived input or after
            // 50 ms.
            if (!quit)
                MsgWaitForMultipleObjects(0, nullptr, FALSE, kIdleWaitMs, QS_ALLINPUT);
        }
    }
    // A window can be destroyed only by the thread that created it.
    DestroyWindow(m_window);
}

}  // namespace marlevo::testkit

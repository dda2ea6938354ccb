// Internal to platform/user: window classes, window records, the window
// table and the per-thread message queues.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/user/Window.h"

namespace marlevo::user {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
};

// One window. Created and destroyed on its owner thread. The fields under
// "guarded" may be read and written from any thread under `lock`; the others
// are fixed at creation or used by the owner thread only. Modules that add
// geometry, painting or input extend this record.
struct WindowRecord {
    HWND handle = nullptr;
    DWORD threadId = 0;
    std::shared_ptr<WindowClass> windowClass;
    bool messageOnly = false;
    HINSTANCE instance = nullptr;
    RECT createRect{};         // position and size asked for at creation
    bool destroying = false;   // owner thread: WM_DESTROY has been sent

    std::mutex lock;
    // guarded:
    WNDPROC procedure = nullptr;
    HWND parent = nullptr;
    std::vector<HWND> children;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    std::string text;
    std::vector<unsigned char> extraBytes;
};

using WindowPtr = std::shared_ptr<WindowRecord>;

// ---- Window table (process-wide; handles carry a generation) -------------------

HWND InsertWindow(const WindowPtr& window);
WindowPtr LookupWindow(HWND handle);
void RemoveWindow(HWND handle);
std::vector<HWND> WindowsOfThread(DWORD threadId);

// ---- Classes -----------------------------------------------------------------

std::shared_ptr<WindowClass> FindClass(LPCSTR nameOrAtom);

// ---- Queues ----------------------------------------------------------------------

class ThreadQueue;

// A cross-thread SendMessage waiting for its answer.
struct SentMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;                    // written before `done`
    std::atomic<bool> done{false};
    std::shared_ptr<ThreadQueue> sender;   // woken when the answer is in

    void Complete(LRESULT answer);
};

struct Timer {
    HWND window;
    UINT_PTR id;
    UINT interval;
    ULONGLONG due;
    TIMERPROC procedure;
};

// The queue of one thread. Any thread posts and sends into it; only the owner
// thread takes from it. All state is guarded by m_lock; the wake event is
// set whenever something arrives, so the owner can sleep on it.
class ThreadQueue {
public:
    explicit ThreadQueue(DWORD threadId);
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    DWORD ThreadId() const { return m_threadId; }
    HANDLE WakeEvent() const { return m_wake; }

    // False when the queue is closed or full.
    bool Post(const MSG& message);
    bool Send(const std::shared_ptr<SentMessage>& sent);
    void PostQuit(int exitCode);

    std::shared_ptr<SentMessage> TakeSent();
    bool TakePosted(MSG& message, HWND filter, UINT filterMin, UINT filterMax, bool remove);
    bool TakeQuit(MSG& message, bool remove);
    bool TakeDueTimer(MSG& message, HWND filter, UINT filterMin, UINT filterMax, bool remove);
    bool HasInput();
    DWORD QueueStatus();
    // Milliseconds until the next timer is due; INFINITE without timers.
    DWORD MillisecondsToNextTimer();

    UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC procedure);
    bool KillTimer(HWND window, UINT_PTR id);
    bool IsTimerProcedure(TIMERPROC procedure);
    void KillTimersOf(HWND window);
    std::vector<MSG> RemoveMessagesFor(HWND window);

    // Refuses further messages and hands back what is still queued.
    void Close(std::vector<MSG>& dropped, std::vector<std::shared_ptr<SentMessage>>& unanswered);

private:
    const DWORD m_threadId;
    HANDLE m_wake;  // auto-reset kernel event
    std::mutex m_lock;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    std::vector<Timer> m_timers;
    UINT_PTR m_nextThreadTimerId = 0x7FFF;
    bool m_quit = false;
    int m_quitCode = 0;
    bool m_closed = false;
};

// The calling thread's queue, created on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
// The queue of another thread; null when it has none (yet or any more).
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId);

// A queued message stamped with the current tick count.
MSG MakeMessage(HWND window, UINT id, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure on the calling thread.
LRESULT CallProcedure(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam);
// Answers every sent message waiting in the calling thread's queue.
void ServeSentMessages(ThreadQueue& queue);
// Gives a dropped posted message to its disposer, if one is set.
void DisposeMessage(const MSG& message);

}  // namespace marlevo::user

// Posting, sending, retrieving and dispatching messages; timers; waits that
// also wake for messages.
#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "platform/base/SystemProfile.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// One disposer per message number. The mutex covers the map alone; no disposer runs while it is
// held.
struct DisposerTable {
    std::mutex lock;
    std::map<UINT, MessageDisposer> disposers;
};

DisposerTable& Disposers()
{
    // The table is never deleted, so it can still be used while other static objects are being
    // destroyed at exit.
    static auto* table = new DisposerTable;
    return *table;
}

// Serves sent messages, then takes a posted message, WM_QUIT, input, paint or a due timer.
bool Retrieve(ThreadQueue& queue, MSG& message, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    // What is queued now stops counting as new, so a later wait that looks at NewStatus wakes only
    // for what arrives after this call, even if nothing is taken here.
    queue.MarkSeen();
    ServeSentMessages(queue);
    CheckHover(queue);
    bool taken = false;
    // Input that makes no message of its own may post one (a mouse-leave):
    // one more pass takes it.
    for (int pass = 0; pass < 2 && !taken; ++pass) {
        // A second pass helps only if the first one posted something. If posted messages were
        // already there and none was taken, the filter kept them out and would do so again.
        const bool postedBefore = (queue.QueueStatus() & QS_POSTMESSAGE) != 0;
        // The order is the priority, and the short circuit leaves the later sources untouched once
        // one has given a message. WM_QUIT therefore comes out only when no posted message passes
        // the filter.
        taken = queue.TakePosted(message, filter, filterMin, filterMax, remove) || queue.TakeQuit(message, remove) ||
                TakeInputMessage(queue, message, filter, filterMin, filterMax, remove) ||
                TakePaint(queue, message, filter, filterMin, filterMax, remove) ||
                queue.TakeDueTimer(message, filter, filterMin, filterMax, remove);
        if (postedBefore || !(queue.QueueStatus() & QS_POSTMESSAGE))
            break;
    }
    if (taken) {
        // The hook gets the caller's own MSG and may rewrite it. GetMessageA tests for WM_QUIT
        // after this, so it sees what the hook left.
        NoteRetrieved(message);
        if (HasHook(WH_GETMESSAGE))
            CallHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(&message));
    }
    return taken;
}

bool IsValidFilter(HWND filter)
{
    // Null means no window restriction and -1 asks for messages that belong to no window; neither
    // is a real handle, so both pass before IsWindow is asked.
    if (!filter || filter == reinterpret_cast<HWND>(intptr_t(-1)) || IsWindow(filter))
        return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

// Sleeps until the queue's wake event or the next deadline, counting as waiting (not hung).
void SleepForMessages(ThreadQueue& queue, DWORD milliseconds)
{
    queue.SetWaiting(true);
    // INFINITE is the largest DWORD, so the minimum picks a timer or hover deadline whenever there
    // is one. The result is dropped because callers loop and look at the queue again.
    WaitForSingleObject(queue.WakeEvent(), std::min(milliseconds, MessageWaitBudget(queue)));
    queue.SetWaiting(false);
}

}  // namespace

LRESULT CallProcedureDirect(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure;
    {
        // The lock is held just to copy the pointer. The procedure may run for long or come back
        // to this window, so it is called with the lock released.
        std::lock_guard guard(window->lock);
        procedure = window->procedure;
    }
    return procedure ? procedure(window->handle, message, wParam, lParam) : 0;
}

// A sent message: the WH_CALLWNDPROC chain sees it first, WH_CALLWNDPROCRET the answer.
LRESULT CallProcedure(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HasHook(WH_CALLWNDPROC)) {
        // The structure lists the arguments in reverse order. It is a copy, so a hook that changes
        // it does not change what the procedure receives.
        CWPSTRUCT call{lParam, wParam, message, window->handle};
        CallHooks(WH_CALLWNDPROC, HC_ACTION, TRUE, reinterpret_cast<LPARAM>(&call));
    }
    const LRESULT result = CallProcedureDirect(window, message, wParam, lParam);
    if (HasHook(WH_CALLWNDPROCRET)) {
        // The answer is a copy too: the sender gets the procedure's result whatever the hook
        // writes here.
        CWPRETSTRUCT answer{result, lParam, wParam, message, window->handle};
        CallHooks(WH_CALLWNDPROCRET, HC_ACTION, TRUE, reinterpret_cast<LPARAM>(&answer));
    }
    return result;
}

// Called for a posted message that will not reach its window, so that whatever it carries can be
// released. A message number with no disposer is left alone.
void DisposeMessage(const MSG& message)
{
    MessageDisposer disposer = nullptr;
    {
        auto& table = Disposers();
        // The pointer is copied out under the lock and called after it, so a disposer may itself
        // call SetPostedMessageDisposer without deadlock.
        std::lock_guard guard(table.lock);
        auto it = table.disposers.find(message.message);
        if (it != table.disposers.end())
            disposer = it->second;
    }
    if (disposer)
        disposer(message);
}

}  // namespace marlevo::user

using namespace marlevo::user;

// A later disposer replaces the earlier one for the same number; null removes the entry, so the
// map holds no null pointers.
void SetPostedMessageDisposer(UINT message, MessageDisposer disposer)
{
    auto& table = Disposers();
    std::lock_guard guard(table.lock);
    if (disposer)
        table.disposers[message] = disposer;
    else
        table.disposers.erase(message);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == HWND_BROADCAST) {
        // Each top-level window gets its own post, and a failed one does not change the TRUE
        // returned.
        for (HWND top : TopLevelWindows())
            PostMessageA(top, message, wParam, lParam);
        return TRUE;
    }
    if (!window)
        return PostThreadMessageA(GetCurrentThreadId(), message, wParam, lParam);
    WindowPtr record = LookupWindow(window);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto queue = QueueOfThread(record->threadId);
    // The error is set here only when the thread has no queue; when Post refuses the message, the
    // last error stays as Post left it.
    if (!queue || !queue->Post(MakeMessage(window, message, wParam, lParam))) {
        if (!queue)
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto queue = threadId == GetCurrentThreadId() ? CurrentQueue() : QueueOfThread(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return queue->Post(MakeMessage(nullptr, message, wParam, lParam)) ? TRUE : FALSE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == HWND_BROADCAST) {
        // Windows are served one after another, so a slow one delays the rest; their answers are
        // dropped.
        for (HWND top : TopLevelWindows())
            SendMessageA(top, message, wParam, lParam);
        return 0;
    }
    WindowPtr record = LookupWindow(window);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A window of the calling thread is called directly, ahead of anything queued. Going through
    // SendAcrossThreads would leave the thread waiting for itself.
    if (record->threadId == GetCurrentThreadId())
        return CallProcedure(record, message, wParam, lParam);
    // Stays 0 if the send ends without an answer.
    LRESULT result = 0;
    SendAcrossThreads(record, message, wParam, lParam, SMTO_NORMAL, INFINITE, result);
    return result;
}

void PostQuitMessage(int exitCode)
{
    CurrentQueue()->PostQuit(exitCode);
}

BOOL GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    // The failure value is -1, not 0, so a loop that tests only for nonzero goes on after a bad
    // filter or a null message.
    if (!message || !IsValidFilter(window))
        return -1;
    auto queue = CurrentQueue();
    while (!Retrieve(*queue, *message, window, filterMin, filterMax, true))
        SleepForMessages(*queue, INFINITE);
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!message || !IsValidFilter(window))
        return FALSE;
    auto queue = CurrentQueue();
    // Only the PM_REMOVE bit is read. Unlike GetMessageA this never sleeps, and it returns TRUE
    // for WM_QUIT as well.
    return Retrieve(*queue, *message, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* message)
{
    if (!message)
        return 0;
    // Comes before the window test, so a timer with a procedure works without a window. A WM_TIMER
    // whose lParam is zero goes on to the window procedure.
    if (message->message == WM_TIMER && message->lParam) {
        const auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        // Only a procedure of a live timer is called; a forged lParam is not.
        if (CurrentQueue()->IsTimerProcedure(procedure))
            procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        return 0;
    }
    if (!message->hwnd)
        return 0;
    WindowPtr record = LookupWindow(message->hwnd);
    if (!record) {
        // The window went away after the message was posted. Disposing comes first so that the
        // disposer's own calls cannot overwrite the error set next.
        DisposeMessage(*message);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Direct, because the WH_CALLWNDPROC hooks are for sent messages, not for dispatched ones.
    return CallProcedureDirect(record, message->message, message->wParam, message->lParam);
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask, DWORD flags)
{
    // The wake event takes one of the 64 wait slots, so at most 63 handles fit. Waiting for all is
    // refused, since the event would have to be signaled too.
    if ((flags & MWMO_WAITALL) || count >= MAXIMUM_WAIT_OBJECTS || (count && !handles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    auto queue = CurrentQueue();
    std::vector<HANDLE> all(handles, handles + count);
    // The event goes last so the caller's indexes stay the same: with two handles it sits at index
    // 2, and a message is reported as WAIT_OBJECT_0 + 2.
    all.push_back(queue->WakeEvent());
    // All ones marks a wait without end; 64-bit ticks keep the sum from wrapping.
    const ULONGLONG deadline = milliseconds == INFINITE ? ~0ULL : GetTickCount64() + milliseconds;
    auto ready = [&] {
        CheckHover(*queue);
        // By default only input not yet seen counts; MWMO_INPUTAVAILABLE also counts what was seen
        // and left. A pending sent message counts either way, as its sender is waiting, but
        // wakeMask must still ask for it.
        const DWORD waiting = (flags & MWMO_INPUTAVAILABLE) ? queue->QueueStatus() : queue->NewStatus();
        return ((waiting | (queue->QueueStatus() & QS_SENDMESSAGE)) & wakeMask) != 0;
    };
    for (;;) {
        // Tested before the handles, so a waiting message wins over a handle that is already
        // signaled.
        if (ready())
            return WAIT_OBJECT_0 + count;
        const ULONGLONG now = GetTickCount64();
        const DWORD untilDeadline = deadline == ~0ULL ? INFINITE : DWORD(deadline > now ? deadline - now : 0);
        queue->SetWaiting(true);
        // A sleep may end before the caller's deadline: with 500 ms asked and a timer 200 ms away,
        // it times out after about 200 ms and the loop goes round with about 300 left.
        const DWORD result = WaitForMultipleObjects(DWORD(all.size()), all.data(), FALSE,
                                                    std::min(untilDeadline, MessageWaitBudget(*queue)));
        queue->SetWaiting(false);
        if (result == WAIT_FAILED)
            return WAIT_FAILED;
        if (result < WAIT_OBJECT_0 + count || (result >= WAIT_ABANDONED_0 && result < WAIT_ABANDONED_0 + count))
            return result;
        // The wake event or a deadline: loop to see whether a message is really there.
        if (result == WAIT_TIMEOUT && GetTickCount64() >= deadline && !ready())
            return WAIT_TIMEOUT;
    }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask)
{
    return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

BOOL WaitMessage()
{
    auto queue = CurrentQueue();
    for (;;) {
        // Sent messages are answered on every round but do not end the wait, hence QS_SENDMESSAGE
        // is masked out below.
        ServeSentMessages(*queue);
        CheckHover(*queue);
        if (queue->NewStatus() & (QS_ALLINPUT & ~QS_SENDMESSAGE))
            return TRUE;
        SleepForMessages(*queue, INFINITE);
    }
}

UINT_PTR SetTimer(HWND window, UINT_PTR timerId, UINT elapse, TIMERPROC timerProc)
{
    // A profile that withholds the export stands for a system out of timers.
    if (IsExportWithheld("user32", "SetTimer")) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    if (window) {
        WindowPtr record = LookupWindow(window);
        // A thread may set timers only for its own windows, because the timer is kept in the
        // calling thread's queue. A null window skips this test.
        if (!record || record->threadId != GetCurrentThreadId()) {
            SetLastError(record ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    }
    return CurrentQueue()->SetTimer(window, timerId, elapse, timerProc);
}

BOOL KillTimer(HWND window, UINT_PTR timerId)
{
    if (!CurrentQueue()->KillTimer(window, timerId)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

DWORD GetQueueStatus(UINT flags)
{
    auto queue = CurrentQueue();
    CheckHover(*queue);
    const DWORD current = queue->QueueStatus() & flags;
    // Must be read before MarkSeen, which ends the newness of everything queued, including kinds
    // not in flags.
    const DWORD fresh = queue->NewStatus() & flags;
    queue->MarkSeen();
    // With an old timer (0x10) and a new key (0x01), current is 0x11 and fresh 0x01, giving
    // 0x00110001.
    return (current << 16) | fresh;
}

BOOL GetInputState()
{
    // Input already seen counts too; mouse moves do not.
    return (CurrentQueue()->QueueStatus() & (QS_KEY | QS_MOUSEBUTTON)) ? TRUE : FALSE;
}

// The longest a wait may sleep before a timer or the hover check needs attention; waits here cap
// their sleep with it, as neither deadline need signal the wake event.
DWORD marlevo::user::MessageWaitBudget(ThreadQueue& queue)
{
    return std::min(queue.MillisecondsToNextTimer(), HoverWaitBudget(queue));
}

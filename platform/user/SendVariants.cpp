// Sending across threads: the waiting send (with or without a time-out), the
// notification nobody waits for, the send whose answer comes back as a
// callback, broadcasts to the top-level windows, and what the receiving
// thread can learn and do while it serves one (InSendMessageEx, ReplyMessage).
#include <algorithm>
#include <vector>

#include "platform/base/VirtualClock.h"
#include "platform/user/Inject.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// The sent messages this thread is serving, innermost last.
thread_local std::vector<std::shared_ptr<SentMessage>> t_serving;

bool IsBroadcast(HWND window)
{
    return window == HWND_BROADCAST;
}

DWORD KindFlag(SentMessage::Kind kind)
{
    switch (kind) {
    case SentMessage::Kind::Notify: return ISMEX_NOTIFY;
    case SentMessage::Kind::Callback: return ISMEX_CALLBACK;
    default: return ISMEX_SEND;
    }
}

std::shared_ptr<SentMessage> MakeSent(SentMessage::Kind kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto sent = std::make_shared<SentMessage>();
    sent->kind = kind;
    sent->window = window;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    return sent;
}

// How long the sender sleeps before looking again: until the deadline on the
// real clock; on the virtual clock only an advance (which wakes every queue)
// can bring the deadline.
DWORD SliceUntil(ULONGLONG deadline)
{
    if (deadline == ~0ULL || base::IsVirtualClock())
        return INFINITE;
    const ULONGLONG now = GetTickCount64();
    return now >= deadline ? 0 : DWORD(std::min<ULONGLONG>(deadline - now, 0x7FFFFFFF));
}

}  // namespace

void ServeSentMessages(ThreadQueue& queue)
{
    queue.NoteActive();
    while (auto sent = queue.TakeSent()) {
        if (sent->abandoned.load(std::memory_order_acquire)) {
            sent->Drop();  // its sender gave up before we got to it; its arguments may be gone
            continue;
        }
        WindowPtr window = LookupWindow(sent->window);
        LRESULT answer = 0;
        if (window && sent->call) {
            sent->call();
        } else if (window) {
            t_serving.push_back(sent);
            answer = CallProcedure(window, sent->message, sent->wParam, sent->lParam);
            t_serving.pop_back();
        }
        sent->Complete(answer);
    }
    while (auto returned = queue.TakeCallback())
        returned->callback(returned->window, returned->message, returned->callbackData, returned->result);
}

namespace {

// Queues `sent` for the window's thread and waits for its answer.
SendOutcome Deliver(const WindowPtr& window, const std::shared_ptr<SentMessage>& sent, UINT flags, UINT timeout,
                    LRESULT& result)
{
    result = 0;
    auto target = QueueOfThread(window->threadId);
    if (!target)
        return SendOutcome::Gone;
    if ((flags & SMTO_ABORTIFHUNG) && target->IsHung())
        return SendOutcome::TimedOut;
    auto own = CurrentQueue();
    sent->sender = own;
    if (!target->Send(sent))
        return SendOutcome::Gone;
    const ULONGLONG deadline = timeout == INFINITE ? ~0ULL : GetTickCount64() + timeout;
    own->SetWaiting(true);
    for (;;) {
        if (sent->done.load(std::memory_order_acquire))
            break;
        if (!(flags & SMTO_BLOCK)) {
            // Serving sends made to this thread meanwhile keeps two threads
            // that send to each other from deadlocking.
            ServeSentMessages(*own);
            if (sent->done.load(std::memory_order_acquire))
                break;
        }
        const bool late = deadline != ~0ULL && GetTickCount64() >= deadline;
        const bool excused = (flags & SMTO_NOTIMEOUTIFNOTHUNG) && !target->IsHung();
        if (late && !excused) {
            sent->abandoned.store(true, std::memory_order_release);
            own->SetWaiting(false);
            return SendOutcome::TimedOut;
        }
        // A receiver that is merely slow is looked at again after a while.
        const DWORD slice = late ? (base::IsVirtualClock() ? INFINITE : 50) : SliceUntil(deadline);
        WaitForSingleObject(own->WakeEvent(), slice);
    }
    own->SetWaiting(false);
    if (sent->dropped.load(std::memory_order_acquire))
        return SendOutcome::Gone;  // the receiving thread ended first
    result = sent->result;
    return SendOutcome::Answered;
}

}  // namespace

SendOutcome SendAcrossThreads(const WindowPtr& window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                              UINT timeout, LRESULT& result)
{
    return Deliver(window, MakeSent(SentMessage::Kind::Send, window->handle, message, wParam, lParam), flags, timeout,
                   result);
}

bool RunOnWindowThread(HWND handle, std::function<void()> call)
{
    WindowPtr window = LookupWindow(handle);
    if (!window)
        return false;
    if (window->threadId == GetCurrentThreadId()) {
        call();
        return true;
    }
    // A window gone before its thread got to the call is answered without it.
    bool ran = false;
    auto sent = MakeSent(SentMessage::Kind::Send, handle, WM_NULL, 0, 0);
    sent->call = [&ran, &call] {
        ran = true;
        call();
    };
    LRESULT ignored = 0;
    return Deliver(window, sent, SMTO_NORMAL, INFINITE, ignored) == SendOutcome::Answered && ran;
}

}  // namespace marlevo::user

using namespace marlevo;
using namespace marlevo::user;

LRESULT SendMessageTimeoutA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                            PDWORD_PTR result)
{
    if (result)
        *result = 0;
    if (IsBroadcast(window)) {
        for (HWND top : TopLevelWindows())
            SendMessageTimeoutA(top, message, wParam, lParam, flags, timeout, nullptr);
        return TRUE;
    }
    WindowPtr record = LookupWindow(window);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LRESULT answer = 0;
    if (record->threadId == GetCurrentThreadId()) {
        answer = CallProcedure(record, message, wParam, lParam);
    } else {
        switch (SendAcrossThreads(record, message, wParam, lParam, flags, timeout, answer)) {
        case SendOutcome::TimedOut: SetLastError(ERROR_TIMEOUT); return 0;
        case SendOutcome::Gone: SetLastError(ERROR_INVALID_WINDOW_HANDLE); return 0;
        case SendOutcome::Answered: break;
        }
    }
    if (result)
        *result = DWORD_PTR(answer);
    return TRUE;
}

BOOL SendNotifyMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsBroadcast(window)) {
        for (HWND top : TopLevelWindows())
            SendNotifyMessageA(top, message, wParam, lParam);
        return TRUE;
    }
    WindowPtr record = LookupWindow(window);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (record->threadId == GetCurrentThreadId()) {
        CallProcedure(record, message, wParam, lParam);
        return TRUE;
    }
    auto target = QueueOfThread(record->threadId);
    if (!target || !target->Send(MakeSent(SentMessage::Kind::Notify, window, message, wParam, lParam))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL SendMessageCallbackA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, SENDASYNCPROC callback,
                          ULONG_PTR data)
{
    if (IsBroadcast(window)) {
        for (HWND top : TopLevelWindows())
            SendMessageCallbackA(top, message, wParam, lParam, callback, data);
        return TRUE;
    }
    WindowPtr record = LookupWindow(window);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (record->threadId == GetCurrentThreadId()) {
        const LRESULT answer = CallProcedure(record, message, wParam, lParam);
        if (callback)
            callback(window, message, data, answer);
        return TRUE;
    }
    auto target = QueueOfThread(record->threadId);
    auto sent = MakeSent(callback ? SentMessage::Kind::Callback : SentMessage::Kind::Notify, window, message, wParam,
                         lParam);
    sent->callback = callback;
    sent->callbackData = data;
    if (callback)
        sent->sender = CurrentQueue();
    if (!target || !target->Send(sent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

DWORD InSendMessageEx(LPVOID)
{
    if (t_serving.empty())
        return ISMEX_NOSEND;
    const auto& sent = t_serving.back();
    DWORD flags = KindFlag(sent->kind);
    if (sent->kind != SentMessage::Kind::Notify && sent->answered.load(std::memory_order_acquire))
        flags |= ISMEX_REPLIED;
    return flags;
}

BOOL InSendMessage()
{
    return t_serving.empty() ? FALSE : TRUE;
}

BOOL ReplyMessage(LRESULT result)
{
    if (t_serving.empty())
        return FALSE;
    const auto& sent = t_serving.back();
    if (sent->kind == SentMessage::Kind::Notify || sent->answered.load(std::memory_order_acquire))
        return FALSE;
    sent->Complete(result);
    return TRUE;
}

// Per-thread message queues and their registry.
#include <algorithm>
#include <map>

#include "platform/base/ProgramClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/user/UserInternal.h"

namespace marlevo::user {
namespace {

// A null filter passes messages of every window, the handle value -1 only those without a window,
// and any other handle must match exactly; child windows are not included. The range 0 to 0 means
// no limit on the message id.
bool InFilter(const MSG& message, HWND filter, UINT filterMin, UINT filterMax)
{
    if (filter == reinterpret_cast<HWND>(intptr_t(-1))) {
        if (message.hwnd != nullptr)
            return false;
    } else if (filter && message.hwnd != filter) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message.message >= filterMin && message.message <= filterMax;
}

// The lock guards the map alone; each queue protects its own contents. Code that needs several
// queues copies the pointers under this lock and works on them after releasing it.
struct QueueRegistry {
    std::mutex lock;
    std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};

QueueRegistry& Registry()
{
    // Never deleted, so a thread whose QueueHolder is destroyed late in process exit still finds a
    // valid lock and map.
    static auto* registry = new QueueRegistry;
    return *registry;
}

// Tears the thread's queue down when the thread ends: its windows go away
// without messages (the thread can no longer run handlers), queued posts go
// to their disposers and waiting senders get 0.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        if (!queue)
            return;
        // The order matters. Windows are removed while the queue is still registered; it then
        // leaves the registry so that no new lookup finds it, and Close turns away threads that
        // already hold a pointer to it. Disposers and Drop run last, with neither lock held.
        for (HWND window : WindowsOfThread(queue->ThreadId()))
            RemoveWindow(window);
        {
            auto& registry = Registry();
            std::lock_guard guard(registry.lock);
            registry.queues.erase(queue->ThreadId());
        }
        std::vector<MSG> dropped;
        std::vector<std::shared_ptr<SentMessage>> unanswered;
        queue->Close(dropped, unanswered);
        for (const MSG& message : dropped)
            DisposeMessage(message);
        for (auto& sent : unanswered)
            sent->Drop();
    }
};

thread_local QueueHolder t_queue;

// Thread timer ids are unique in the process, so a TIMERPROC shared by
// several threads can tell its timers apart.
std::atomic<UINT_PTR> g_nextThreadTimerId{0x7FFF};

// A thread busy this long without taking messages counts as hung.
constexpr ULONGLONG kHungMs = 5000;

// Whatever is not a key, character or move counts as a button event.
DWORD InputBit(const InputEvent& event)
{
    return event.kind == InputEvent::Kind::Key || event.kind == InputEvent::Kind::Character ? QS_KEY
           : event.kind == InputEvent::Kind::Move ? QS_MOUSEMOVE
                                                  : QS_MOUSEBUTTON;
}

}  // namespace

// Takes the input lock, and TakeQuit and TakeDueTimer call it with their queue's lock held. The
// order is therefore queue lock first, input lock second; taking a queue lock while holding the
// input lock could deadlock.
MSG MakeMessage(HWND window, UINT id, WPARAM wParam, LPARAM lParam)
{
    MSG message{};
    message.hwnd = window;
    message.message = id;
    message.wParam = wParam;
    message.lParam = lParam;
    message.time = GetTickCount();
    auto& input = Input();
    std::lock_guard guard(input.lock);
    message.pt = input.cursor;
    return message;
}

void SentMessage::Complete(LRESULT answer)
{
    // The exchange lets only the first of Complete and Drop through, so a late answer cannot
    // overwrite a result that the sender may already be reading.
    if (answered.exchange(true))
        return;
    result = answer;
    // The release store comes after the result is written, so a thread that sees done with an
    // acquire load also sees the result.
    done.store(true, std::memory_order_release);
    if (!sender)
        return;
    // A callback has to be queued for the sender to collect with TakeCallback; otherwise the
    // sender only needs waking to look at done again.
    if (kind == Kind::Callback)
        sender->PushCallback(shared_from_this());
    else
        SetEvent(sender->WakeEvent());
}

void SentMessage::Drop()
{
    if (answered.exchange(true))
        return;
    result = 0;
    dropped.store(true, std::memory_order_relaxed);
    done.store(true, std::memory_order_release);
    // A dropped message of the callback kind queues nothing, so its callback does not run; a
    // waiting sender is woken and finds 0.
    if (sender && kind == Kind::Send)
        SetEvent(sender->WakeEvent());
}

// The wake event is auto-reset and starts unsignalled. Several signals before a wait collapse into
// one, so a woken thread must look through the whole queue, not take a single item. m_lastActive
// copies m_lastLook, which must therefore be declared before it in the class.
ThreadQueue::ThreadQueue(DWORD threadId)
    : m_threadId(threadId), m_wake(CreateEventA(nullptr, FALSE, FALSE, nullptr)), m_lastLook(GetTickCount64()),
      m_lastActive(m_lastLook)
{
}

ThreadQueue::~ThreadQueue()
{
    CloseHandle(m_wake);
}

// Fails on a closed queue or a full one, but only the full one sets a last error. The event is
// signalled after the lock is released, so the woken thread does not run straight into it.
bool ThreadQueue::Post(const MSG& message)
{
    {
        std::lock_guard guard(m_lock);
        if (m_closed)
            return false;
        if (m_posted.size() >= MARLEVO_MAX_POSTED_MESSAGES) {
            SetLastError(ERROR_NOT_ENOUGH_QUOTA);
            return false;
        }
        m_posted.push_back(message);
        m_newBits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    }
    SetEvent(m_wake);
    return true;
}

// False means the queue is closed and did not keep the message, so nobody will answer it and the
// caller must not wait. Unlike Post, there is no size limit.
bool ThreadQueue::Send(const std::shared_ptr<SentMessage>& sent)
{
    {
        std::lock_guard guard(m_lock);
        if (m_closed)
            return false;
        m_sent.push_back(sent);
        m_newBits |= QS_SENDMESSAGE;
    }
    SetEvent(m_wake);
    return true;
}

// Quit is a flag, not an entry in m_posted, so it takes no room in the quota and a second call
// before it is taken just replaces the exit code.
void ThreadQueue::PostQuit(int exitCode)
{
    {
        std::lock_guard guard(m_lock);
        m_quit = true;
        m_quitCode = exitCode;
        m_newBits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    }
    SetEvent(m_wake);
}

// Goes ahead of the messages already posted and skips the quota check, so it works on a full queue
// too.
bool ThreadQueue::PostFront(const MSG& message)
{
    {
        std::lock_guard guard(m_lock);
        if (m_closed)
            return false;
        m_posted.push_front(message);
        m_newBits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    }
    SetEvent(m_wake);
    return true;
}

void ThreadQueue::PushInput(const InputEvent& event)
{
    {
        std::lock_guard guard(m_lock);
        if (m_closed || m_input.size() >= MARLEVO_MAX_POSTED_MESSAGES)
            return;  // a thread that does not take its input loses the newest, as a full device buffer would
        m_input.push_back(event);
        m_newBits |= InputBit(event);
    }
    SetEvent(m_wake);
}

bool ThreadQueue::TakeInput(InputEvent& event, bool remove)
{
    std::lock_guard guard(m_lock);
    if (m_input.empty())
        return false;
    event = m_input.front();
    if (remove)
        m_input.pop_front();
    return true;
}

void ThreadQueue::SetPaintPending(HWND window, bool pending)
{
    bool woke = false;
    {
        std::lock_guard guard(m_lock);
        auto it = std::find(m_paintPending.begin(), m_paintPending.end(), window);
        // A window is listed at most once, and only its first entry sets the new bit and wakes the
        // thread; repeated requests before it is painted cost nothing.
        if (pending && it == m_paintPending.end()) {
            m_paintPending.push_back(window);
            m_newBits |= QS_PAINT;
            woke = true;
        } else if (!pending && it != m_paintPending.end()) {
            m_paintPending.erase(it);
        }
    }
    if (woke)
        SetEvent(m_wake);
}

std::vector<HWND> ThreadQueue::PaintPending()
{
    std::lock_guard guard(m_lock);
    return m_paintPending;
}

void ThreadQueue::Wake()
{
    SetEvent(m_wake);
}

std::shared_ptr<SentMessage> ThreadQueue::TakeSent()
{
    std::lock_guard guard(m_lock);
    if (m_sent.empty())
        return nullptr;
    auto sent = m_sent.front();
    m_sent.pop_front();
    return sent;
}

bool ThreadQueue::TakePosted(MSG& message, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    std::lock_guard guard(m_lock);
    // Takes the oldest match and leaves the messages it skips in their places, so a filtered read
    // does not disturb the order of the others.
    for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
        if (!InFilter(*it, filter, filterMin, filterMax))
            continue;
        message = *it;
        if (remove)
            m_posted.erase(it);
        return true;
    }
    return false;
}

bool ThreadQueue::TakeQuit(MSG& message, bool remove)
{
    std::lock_guard guard(m_lock);
    if (!m_quit)
        return false;
    // The message is built on each look, so its time and cursor position are those of the
    // retrieval. Going through intptr_t keeps the sign of a negative exit code.
    message = MakeMessage(nullptr, WM_QUIT, WPARAM(intptr_t(m_quitCode)), 0);
    if (remove)
        m_quit = false;
    return true;
}

bool ThreadQueue::TakeDueTimer(MSG& message, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    const ULONGLONG now = GetTickCount64();
    std::lock_guard guard(m_lock);
    // The most overdue timer first, so a short timer cannot starve a long one.
    Timer* chosen = nullptr;
    for (Timer& timer : m_timers) {
        if (timer.due > now)
            continue;
        const MSG candidate = MakeMessage(timer.window, WM_TIMER, timer.id, LPARAM(timer.procedure));
        if (InFilter(candidate, filter, filterMin, filterMax) && (!chosen || timer.due < chosen->due))
            chosen = &timer;
    }
    if (!chosen)
        return false;
    message = MakeMessage(chosen->window, WM_TIMER, chosen->id, reinterpret_cast<LPARAM>(chosen->procedure));
    // Counted from now, not from the old deadline: a 100 ms timer due at 1000 and taken at 1350 is
    // next due at 1450, and the ticks at 1100, 1200 and 1300 are lost.
    if (remove)
        chosen->due = now + chosen->interval;  // missed ticks collapse into one message
    return true;
}

bool ThreadQueue::HasInput()
{
    return QueueStatus() != 0;
}

// Built from what the queue holds at this moment, whether seen before or not. A pending quit
// counts as a posted message and a waiting callback as a sent one.
DWORD ThreadQueue::QueueStatus()
{
    const ULONGLONG now = GetTickCount64();
    std::lock_guard guard(m_lock);
    DWORD status = 0;
    if (!m_sent.empty())
        status |= QS_SENDMESSAGE;
    if (!m_posted.empty() || m_quit)
        status |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    if (!m_callbacks.empty())
        status |= QS_SENDMESSAGE;
    for (const InputEvent& event : m_input)
        status |= InputBit(event);
    if (!m_paintPending.empty())
        status |= QS_PAINT;
    for (const Timer& timer : m_timers)
        if (timer.due <= now)
            status |= QS_TIMER;
    return status;
}

DWORD ThreadQueue::NewStatus()
{
    // QueueStatus takes the lock itself, so it is called before the lock is taken here.
    const DWORD current = QueueStatus();
    const ULONGLONG now = GetTickCount64();
    std::lock_guard guard(m_lock);
    DWORD fresh = m_newBits;
    // Nothing sets a bit when a timer falls due, so it is worked out from the times: with the last
    // look at 1000 and a deadline of 1200, it is new at 1300, but no longer after MarkSeen runs at
    // 1300.
    for (const Timer& timer : m_timers)
        if (timer.due > m_lastLook && timer.due <= now)
            fresh |= QS_TIMER;  // became due after the last look
    // Masking with the current state drops bits whose message has been taken since it arrived.
    return fresh & current;
}

void ThreadQueue::MarkSeen()
{
    const ULONGLONG now = GetTickCount64();
    std::lock_guard guard(m_lock);
    m_newBits = 0;
    m_lastLook = now;
    m_lastActive = now;
}

void ThreadQueue::PushCallback(const std::shared_ptr<SentMessage>& sent)
{
    {
        std::lock_guard guard(m_lock);
        if (m_closed)
            return;
        m_callbacks.push_back(sent);
        m_newBits |= QS_SENDMESSAGE;
    }
    SetEvent(m_wake);
}

std::shared_ptr<SentMessage> ThreadQueue::TakeCallback()
{
    std::lock_guard guard(m_lock);
    if (m_callbacks.empty())
        return nullptr;
    auto sent = m_callbacks.front();
    m_callbacks.pop_front();
    return sent;
}

void ThreadQueue::NoteActive()
{
    const ULONGLONG now = GetTickCount64();
    std::lock_guard guard(m_lock);
    m_lastActive = now;
}

void ThreadQueue::SetWaiting(bool waiting)
{
    const ULONGLONG now = GetTickCount64();
    std::lock_guard guard(m_lock);
    m_waiting = waiting;
    m_lastActive = now;
}

bool ThreadQueue::IsHung()
{
    const ULONGLONG now = GetTickCount64();
    std::lock_guard guard(m_lock);
    // The clock is read before the lock, so another thread may have stored a later m_lastActive;
    // without the first comparison the unsigned difference would wrap to a huge value. Last active
    // at 10000, a thread is hung from 15000 on, unless it is waiting.
    return !m_waiting && now > m_lastActive && now - m_lastActive >= kHungMs;
}

DWORD ThreadQueue::MillisecondsToNextTimer()
{
    const ULONGLONG now = GetTickCount64();
    std::lock_guard guard(m_lock);
    ULONGLONG next = ~0ULL;
    for (const Timer& timer : m_timers)
        next = std::min(next, timer.due);
    if (next == ~0ULL)
        return INFINITE;
    if (next > now && base::IsVirtualClock() && !base::IsProgramTime())
        return INFINITE;  // only a test's advance of the virtual clock makes it due, and that wakes the queue
    // An overdue timer gives 0, so the caller does not sleep. The cap keeps a far deadline within
    // a DWORD.
    return next <= now ? 0 : DWORD(std::min<ULONGLONG>(next - now, USER_TIMER_MAXIMUM));
}

UINT_PTR ThreadQueue::SetTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC procedure)
{
    interval = std::clamp<UINT>(interval, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    const ULONGLONG due = GetTickCount64() + interval;
    {
        std::lock_guard guard(m_lock);
        // Setting a window's timer again under the same id replaces it and restarts its interval.
        // Without a window, id 0 never matches, and an id that matches no timer is swapped for a
        // fresh one.
        auto existing = std::find_if(m_timers.begin(), m_timers.end(), [&](const Timer& timer) {
            return timer.window == window && timer.id == id && (window || id != 0);
        });
        if (existing != m_timers.end()) {
            *existing = Timer{window, id, interval, due, procedure};
        } else {
            if (!window)
                id = ++g_nextThreadTimerId;
            m_timers.push_back(Timer{window, id, interval, due, procedure});
        }
    }
    SetEvent(m_wake);  // the owner may be sleeping until an older, later deadline
    // A window timer with id 0 is stored under 0 but reported as 1, since a return of 0 would read
    // as failure.
    return window && id == 0 ? 1 : id;
}

bool ThreadQueue::KillTimer(HWND window, UINT_PTR id)
{
    std::lock_guard guard(m_lock);
    const auto before = m_timers.size();
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& timer) { return timer.window == window && timer.id == id; }),
                   m_timers.end());
    // A WM_TIMER already queued for it is not delivered any more.
    return m_timers.size() != before;
}

// Looks only at this queue's live timers, so a procedure whose last timer was killed is no longer
// recognised.
bool ThreadQueue::IsTimerProcedure(TIMERPROC procedure)
{
    std::lock_guard guard(m_lock);
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& timer) { return timer.procedure == procedure; });
}

void ThreadQueue::KillTimersOf(HWND window)
{
    std::lock_guard guard(m_lock);
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& timer) { return timer.window == window; }),
                   m_timers.end());
}

// Hands the removed messages back, so the caller can dispose of them after the lock is released.
// Sent messages stay queued.
std::vector<MSG> ThreadQueue::RemoveMessagesFor(HWND window)
{
    std::vector<MSG> removed;
    std::lock_guard guard(m_lock);
    for (auto it = m_posted.begin(); it != m_posted.end();) {
        if (it->hwnd == window) {
            removed.push_back(*it);
            it = m_posted.erase(it);
        } else {
            ++it;
        }
    }
    return removed;
}

void ThreadQueue::DiscardInput()
{
    std::lock_guard guard(m_lock);
    m_input.clear();
}

void ThreadQueue::Close(std::vector<MSG>& dropped, std::vector<std::shared_ptr<SentMessage>>& unanswered)
{
    std::lock_guard guard(m_lock);
    // Set under the lock that Post and Send check it with, so a message either lands before this
    // and is handed back, or is refused.
    m_closed = true;
    dropped.assign(m_posted.begin(), m_posted.end());
    m_posted.clear();
    unanswered.assign(m_sent.begin(), m_sent.end());
    m_sent.clear();
    m_callbacks.clear();
    m_timers.clear();
    m_input.clear();
    m_paintPending.clear();
}

std::shared_ptr<ThreadQueue> CurrentQueue()
{
    // The queue is created on a thread's first use. The clock listener is installed once per
    // process, before the first queue is registered. Registry and thread share ownership, so a
    // pointer obtained by another thread stays valid after this thread ends.
    if (!t_queue.queue) {
        static const bool listening = [] {
            base::SetClockAdvanceListener(&WakeAllQueues);
            return true;
        }();
        (void)listening;
        auto queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        auto& registry = Registry();
        std::lock_guard guard(registry.lock);
        registry.queues[queue->ThreadId()] = queue;
        t_queue.queue = queue;
    }
    return t_queue.queue;
}

void WakeAllQueues()
{
    std::vector<std::shared_ptr<ThreadQueue>> queues;
    {
        auto& registry = Registry();
        std::lock_guard guard(registry.lock);
        for (auto& [id, queue] : registry.queues)
            queues.push_back(queue);
    }
    for (auto& queue : queues)
        queue->Wake();
}

void DiscardAllQueuedInput()
{
    std::vector<std::shared_ptr<ThreadQueue>> queues;
    {
        auto& registry = Registry();
        std::lock_guard guard(registry.lock);
        for (auto& [id, queue] : registry.queues)
            queues.push_back(queue);
    }
    for (auto& queue : queues)
        queue->DiscardInput();
}

// Never creates a queue: the result is null for a thread that has not used one yet or has already
// ended.
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId)
{
    auto& registry = Registry();
    std::lock_guard guard(registry.lock);
    auto it = registry.queues.find(threadId);
    return it == registry.queues.end() ? nullptr : it->second;
}

}  // namespace marlevo::user

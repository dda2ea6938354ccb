#include "platform/x11/UserCalls.h"

#include <chrono>
#include <windows.h>

namespace marlevo::x11 {
namespace {
constexpr int kStopRounds = 300;  // of 10 ms: how long Stop serves the worker before leaving it behind
}

void UserCalls::Start()
{
    std::lock_guard guard(m_lock);
    if (m_thread.joinable())
        return;
    m_stop = false;
    m_finished = false;
    m_calls.clear();
    m_thread = std::thread([this] { Run(); });
}

void UserCalls::Post(std::function<void()> call)
{
    {
        std::lock_guard guard(m_lock);
        if (!m_thread.joinable() || m_stop)
            return;
        m_calls.push_back(std::move(call));
    }
    m_wake.notify_one();
}

void UserCalls::Run()
{
    std::unique_lock guard(m_lock);
    for (;;) {
        m_wake.wait(guard, [&] { return m_stop || !m_calls.empty(); });
        if (m_stop)
            break;
        auto call = std::move(m_calls.front());
        m_calls.pop_front();
        guard.unlock();
        call();
        guard.lock();
    }
    m_calls.clear();
    m_finished = true;
}

void UserCalls::Stop()
{
    {
        std::lock_guard guard(m_lock);
        if (!m_thread.joinable())
            return;
        m_stop = true;
    }
    m_wake.notify_one();
    // A call in progress may be waiting for this thread to answer a sent message.
    for (int round = 0; round < kStopRounds; ++round) {
        {
            std::lock_guard guard(m_lock);
            if (m_finished)
                break;
        }
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // answers messages sent to this thread
        // Real time: the message clock may be a virtual one that nobody advances here.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    bool finished;
    {
        std::lock_guard guard(m_lock);
        finished = m_finished;
    }
    if (finished)
        m_thread.join();
    else
        m_thread.detach();  // still blocked on a thread that never answers; it ends with the process
}

}  // namespace marlevo::x11

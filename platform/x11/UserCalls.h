// Calls into the window manager made on behalf of the X server (a window
// moved or closed by the desktop, focus given by it). They run on a thread of
// their own because they send messages to the windows' owner threads and
// wait for them, and the presenter thread must never wait on an owner thread
// (owner threads wait on the presenter when they flush).
//
// Thread contract: Post from any thread; the calls run in order on the
// worker. Stop serves messages sent to the calling thread while it waits for
// the worker, so a worker blocked on the caller's windows can finish.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace marlevo::x11 {

class UserCalls {
public:
    void Start();
    void Stop();
    void Post(std::function<void()> call);

private:
    void Run();

    std::mutex m_lock;  // guards the fields below
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_calls;
    bool m_stop = false;
    bool m_finished = false;
    std::thread m_thread;
};

}  // namespace marlevo::x11

// Starting and stopping run one at a time. Start-all pumps messages between
// the objects it starts, so a stop command, the start timer, a verdict of
// the backup pinger or a close request can arrive while it runs; such a
// request waits and runs after the running one ends, in the order the
// requests came, never nested inside it.
//
// Thread contract: user-interface thread only.
#pragma once

#include <deque>
#include <functional>

class CProcessingQueue {
public:
    using Job = std::function<void()>;

    // Runs the job now, or after the running one and those waiting before it.
    void Run(Job job);
    bool Busy() const { return m_running; }
    size_t Waiting() const { return m_waiting.size(); }

private:
    bool m_running = false;
    std::deque<Job> m_waiting;
};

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

#include <windows.h>

class CCmdUI;

class CProcessingQueue {
public:
    using Job = std::function<void()>;

    // Runs the job now, or after the running one and those waiting before it.
    void Run(Job job);
    bool Busy() const { return m_running; }
    size_t Waiting() const { return m_waiting.size(); }
    // What waits is dropped (the window closes).
    void DropWaiting() { m_waiting.clear(); }

    // A pane's command that changes processing, routed through the queue:
    // `dispatch` runs the pane's handler now or in its turn; an update shows
    // the command disabled while a job runs. FALSE for other codes (the pane
    // routes them as usual).
    BOOL RouteCommand(UINT id, int code, void* extra, const std::function<void(UINT id)>& dispatch);

private:
    bool m_running = false;
    std::deque<Job> m_waiting;
};

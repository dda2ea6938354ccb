/*
 * Runs jobs strictly in order of arrival: the outermost Run call drains the queue, and a Run made
 * from inside a job only appends and returns.
 */
#include "ui/frame/ProcessingQueue.h"

#include "platform/afxwin/CCmdTarget.h"
#include "platform/afxwin/CCmdUI.h"

void CProcessingQueue::Run(Job job)
{
    m_waiting.push_back(std::move(job));
    if (m_running)
        return;
    m_running = true;
    while (!m_waiting.empty()) {
        // The job is moved out and removed before it runs, because it may itself append jobs or
        // call DropWaiting.
        Job next = std::move(m_waiting.front());
        m_waiting.pop_front();
        next();
    }
    m_running = false;
}

BOOL CProcessingQueue::RouteCommand(UINT id, int code, void* extra, const std::function<void(UINT id)>& dispatch)
{
    // Only updates during a running job are answered here; when idle they return FALSE below, and
    // the pane decides the command's state.
    if (code == static_cast<int>(CN_UPDATE_COMMAND_UI) && m_running && extra != nullptr) {
        static_cast<CCmdUI*>(extra)->Enable(FALSE);
        return TRUE;
    }
    if (code != static_cast<int>(CN_COMMAND))
        return FALSE;
    // The lambda keeps its own copy of dispatch, since the job may run long after this call has
    // returned.
    Run([dispatch, id] { dispatch(id); });
    return TRUE;
}

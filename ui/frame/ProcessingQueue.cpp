#include "ui/frame/ProcessingQueue.h"

void CProcessingQueue::Run(Job job)
{
    m_waiting.push_back(std::move(job));
    if (m_running)
        return;
    m_running = true;
    while (!m_waiting.empty()) {
        Job next = std::move(m_waiting.front());
        m_waiting.pop_front();
        next();
    }
    m_running = false;
}

#include "toolkit/graphics/KTAnimationManager.h"

#include <algorithm>

CKTAnimationManager::~CKTAnimationManager()
{
    m_running = FALSE;
}

BOOL CKTAnimationManager::StartAnimation(double start, double end, double seconds, int kind,
                                         const double* parameters, double delay)
{
    ++m_startRequests;
    m_lastRequest = Request{start, end, seconds, kind, {0, 0, 0, 0}, delay};
    if (parameters != nullptr)
        std::copy(parameters, parameters + 4, m_lastRequest.parameters);
    return FALSE;  // no animation subsystem to run it on yet
}

void CKTAnimationManager::StopAnimation(BOOL notify)
{
    m_running = FALSE;
    if (notify)
        OnAnimationFinished();
}

void CKTAnimationManager::OnAnimationValueChanged(double, double) {}

void CKTAnimationManager::OnAnimationFinished() {}

void CKTAnimationManager::OnAnimationProgress() {}

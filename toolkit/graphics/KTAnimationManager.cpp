#include "toolkit/graphics/KTAnimationManager.h"

#include <algorithm>

#include "toolkit/graphics/KTAnimationStepper.h"

CKTAnimationManager::~CKTAnimationManager()
{
    if (m_pStepper != nullptr) m_pStepper->Remove(this);
    m_running = FALSE;
}

BOOL CKTAnimationManager::StartAnimation(double start, double end, double seconds, int kind,
                                         const double* parameters, double delay)
{
    ++m_startRequests;
    m_lastRequest = Request{start, end, seconds, kind, {0, 0, 0, 0}, delay};
    if (parameters != nullptr)
        std::copy(parameters, parameters + 4, m_lastRequest.parameters);
    CKTAnimationStepper* stepper = CKTAnimationStepper::GetCurrent();
    if (stepper == nullptr)
        return FALSE;  // no animation subsystem to run it on yet
    // A new start replaces the running animation without notice.
    if (m_pStepper != nullptr)
        m_pStepper->Remove(this);
    m_start = start;
    m_end = end;
    m_value = start;
    m_running = TRUE;
    stepper->Add(this);
    return TRUE;
}

void CKTAnimationManager::StopAnimation(BOOL notify)
{
    if (m_pStepper != nullptr)
        m_pStepper->Remove(this);
    m_running = FALSE;
    if (notify)
        OnAnimationFinished();
}

void CKTAnimationManager::OnAnimationValueChanged(double, double) {}

void CKTAnimationManager::OnAnimationFinished() {}

void CKTAnimationManager::OnAnimationProgress() {}

/*
 * Keeps the running animations of one stepper in a list and moves them when Step is called, with
 * no timer involved. StartAnimation looks up the thread's current stepper and adds itself;
 * stopping or destroying an animation takes it out again through m_pStepper.
 */
#include "toolkit/graphics/KTAnimationStepper.h"

#include <algorithm>
#include <cmath>

#include "toolkit/graphics/KTAnimationManager.h"

namespace {

// One chain of steppers per thread; installing one leaves other threads alone.
thread_local CKTAnimationStepper* t_current = nullptr;

}  // namespace

CKTAnimationStepper::CKTAnimationStepper() : m_pPrevious(t_current)
{
    t_current = this;
}

CKTAnimationStepper::~CKTAnimationStepper()
{
    // Animations still running lose their driver: they stop without notice.
    while (!m_running.empty()) {
        CKTAnimationManager* animation = m_running.back();
        m_running.pop_back();
        animation->m_running = FALSE;
        animation->m_pStepper = nullptr;
    }
    t_current = m_pPrevious;
}

CKTAnimationStepper* CKTAnimationStepper::GetCurrent()
{
    return t_current;
}

void CKTAnimationStepper::Add(CKTAnimationManager* animation)
{
    if (!Contains(animation)) m_running.push_back(animation);
    animation->m_pStepper = this;
}

void CKTAnimationStepper::Remove(CKTAnimationManager* animation)
{
    m_running.erase(std::remove(m_running.begin(), m_running.end(), animation), m_running.end());
    animation->m_pStepper = nullptr;
}

bool CKTAnimationStepper::Contains(const CKTAnimationManager* animation) const
{
    return std::find(m_running.begin(), m_running.end(), animation) != m_running.end();
}

void CKTAnimationStepper::Step(double fraction)
{
    if (std::isnan(fraction)) return;
    fraction = std::clamp(fraction, 0.0, 1.0);
    // A copy, because callbacks change m_running; animations they newly add wait for the next
    // Step.
    const std::vector<CKTAnimationManager*> snapshot = m_running;
    for (CKTAnimationManager* animation : snapshot) {
        // An earlier callback may have stopped or deleted this one.
        if (!Contains(animation)) continue;
        const double previous = animation->m_value;
        // Computed from m_start, not from the last value: 10 to 30 at 0.25 gives 15, whatever came
        // before.
        animation->m_value = animation->m_start + (animation->m_end - animation->m_start) * fraction;
        animation->OnAnimationValueChanged(previous, animation->m_value);
        animation->OnAnimationStep();
        if (fraction < 1.0 || !Contains(animation)) continue;
        // Out of the list before the last hook, so that the hook may start a new animation.
        Remove(animation);
        animation->m_running = FALSE;
        animation->OnAnimationFinished();
    }
}

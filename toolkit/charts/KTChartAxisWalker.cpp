
/*
 * Steps by index from a start value towards a limit; callers repeat Next until it returns FALSE,
 * and that last call leaves their variable untouched.
 */
#include "toolkit/charts/KTChartAxisWalker.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long long kMinimumLengthCap = 4;

}  // namespace

CKTChartAxisWalker::CKTChartAxisWalker(double start, double step, double limit, long long maxSteps)
    : m_start(start), m_step(step), m_limit(limit), m_maxSteps(std::min(std::max(0LL, maxSteps), kHardStepCap)),
      m_valid(std::isfinite(start) && std::isfinite(limit) && std::isfinite(step) && step > 0.0)
{
}

BOOL CKTChartAxisWalker::Next(double& value)
{
    if (!m_valid || m_index >= m_maxSteps) return FALSE;
    const double next = m_start + static_cast<double>(m_index) * m_step;
    if (next > m_limit) return FALSE;
    if (m_index > 0 && !(next > m_previous)) return FALSE;
    m_previous = next;
    ++m_index;
    value = next;
    return TRUE;
}

// 300 pixels give 2 × 300 + 4 = 604 steps, and a negative length counts by its size. The hard cap
// is compared as a double, before the cast, so a huge length cannot overflow the integer.
long long CKTChartAxisWalker::CapForLength(double pixels)
{
    if (!std::isfinite(pixels)) return kMinimumLengthCap;
    const double cap = 2.0 * std::fabs(pixels) + kMinimumLengthCap;
    return cap >= static_cast<double>(kHardStepCap) ? kHardStepCap : static_cast<long long>(cap);
}

/*
 * Keeps process-wide switches that steer drawing code onto its failure paths. Each is a separate
 * atomic, so setting and reading need no lock, but resetting them all is not one atomic step.
 */
#include "platform/base/GraphicsProfile.h"

#include <atomic>

namespace {

std::atomic<bool> g_shiftColours{false};
std::atomic<bool> g_shiftSoftwareColours{false};
std::atomic<int> g_failBinds{0};
std::atomic<bool> g_loseTarget{false};

}  // namespace

void SetProfileDefaultTargetShiftsColours(bool on) { g_shiftColours = on; }
bool DoesProfileDefaultTargetShiftColours() { return g_shiftColours; }
void SetProfileSoftwareTargetShiftsColours(bool on) { g_shiftSoftwareColours = on; }
bool DoesProfileSoftwareTargetShiftColours() { return g_shiftSoftwareColours; }
void FailNextRenderTargetBinds(int count) { g_failBinds = count > 0 ? count : 0; }

bool TakeRenderTargetBindFailure()
{
    int left = g_failBinds.load();
    while (left > 0) {
        // A failed exchange reloads left, so two threads cannot both take the last failure or push
        // the count below zero.
        if (g_failBinds.compare_exchange_weak(left, left - 1)) return true;
    }
    return false;
}
void LoseNextRenderTarget() { g_loseTarget = true; }
bool TakeRenderTargetLoss() { return g_loseTarget.exchange(false); }

void ResetGraphicsProfile()
{
    g_shiftColours = false;
    g_shiftSoftwareColours = false;
    g_failBinds = 0;
    g_loseTarget = false;
}

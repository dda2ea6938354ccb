// The one walk from a start value to a limit that every axis loop uses
// (ticks, labels, label sizes, grid lines, bands, scale parts): value i is
// start + i × step, computed afresh each time so errors do not add up. A
// walk with a non-finite start or limit, or a step that is not a positive
// finite number, yields nothing; a walk stops when the value no longer
// grows (a step lost in the start's precision) and after a step cap.
#pragma once

#include <afx.h>

class CKTChartAxisWalker {
public:
    // The cap every walk stops at whatever its caller asks.
    static constexpr long long kHardStepCap = 1000000;

    CKTChartAxisWalker(double start, double step, double limit, long long maxSteps);

    BOOL IsValid() const { return m_valid; }
    // The next value not above the limit; FALSE when the walk is over.
    BOOL Next(double& value);
    long long GetStepCount() const { return m_index; }

    // A cap of twice an axis length in pixels, at least a few steps.
    static long long CapForLength(double pixels);

private:
    double m_start;
    double m_step;
    double m_limit;
    long long m_maxSteps;
    long long m_index = 0;
    double m_previous = 0.0;
    BOOL m_valid;
};

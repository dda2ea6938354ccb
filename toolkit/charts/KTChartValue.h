// One value component of a chart data point: a number, or empty. The tag
// is a pointer-sized word copied with the value (the chart puts the axis
// that produced a value there).
#pragma once

#include <afx.h>

enum {
    CHART_VALUE_Y = 0,
    CHART_VALUE_X = 1,
    CHART_VALUE_Z = 2,
    CHART_VALUE_SIZE = 3,
};

struct CKTChartValue {
    void* tag = nullptr;
    BOOL isEmpty = TRUE;
    double value = 0.0;

    CKTChartValue() = default;
    CKTChartValue(double number) : isEmpty(FALSE), value(number) {}  // NOLINT: a number converts implicitly
};

// The guarded walk from a start value to a limit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolkit/charts/KTChartAxisWalker.h"

namespace {

std::vector<double> Walk(double start, double step, double limit, long long cap)
{
    // The cap ends the loop when the step is too small to reach the limit. `v` is pushed after
    // Next has returned true, so a refused walk gives an empty vector.
    CKTChartAxisWalker walk(start, step, limit, cap);
    std::vector<double> values;
    double v = 0.0;
    while (walk.Next(v)) values.push_back(v);
    return values;
}

}  // namespace

TEST(KTChartAxisWalker, WalksFromStartToLimit)
{
    EXPECT_EQ(Walk(0.0, 20.0, 100.0, 100), (std::vector<double>{0, 20, 40, 60, 80, 100}));
    // The limit need not be hit: -1.0 + 3 × 0.5 = 0.5 lies past 0.2, so the walk ends at 0.0.
    EXPECT_EQ(Walk(-1.0, 0.5, 0.2, 100), (std::vector<double>{-1.0, -0.5, 0.0}));
    // start + i × step: 0.1 ten times does not drift past 1.0
    EXPECT_EQ(Walk(0.0, 0.1, 1.0, 100).size(), 11u);
}

TEST(KTChartAxisWalker, RefusesAndStops)
{
    struct Row {
        const char* why;
        double start, step, limit;
        long long cap;
        size_t count;
    } rows[] = {
        {"zero step", 0.0, 0.0, 10.0, 100, 0},
        {"negative step", 0.0, -1.0, 10.0, 100, 0},
        {"NaN step", 0.0, NAN, 10.0, 100, 0},
        {"infinite step", 0.0, INFINITY, 10.0, 100, 0},
        {"NaN start", NAN, 1.0, 10.0, 100, 0},
        {"infinite limit", 0.0, 1.0, INFINITY, 100, 0},
        {"limit below start", 5.0, 1.0, 4.0, 100, 0},
        {"step lost in the start's precision", 1e18, 1.0, 1e18 + 1000.0, 100, 1},
        {"capped", 0.0, 1e-300, 1.0, 50, 50},
        {"the hard cap beats the caller's", 0.0, 1.0, 1e12, 1LL << 40,
         static_cast<size_t>(CKTChartAxisWalker::kHardStepCap)},
    };
    // Near 1e18 neighbouring doubles are 128 apart, so adding 1 gives the start again, and the
    // walk stops after that one value.
    for (const Row& row : rows) EXPECT_EQ(Walk(row.start, row.step, row.limit, row.cap).size(), row.count) << row.why;
}

TEST(KTChartAxisWalker, CapFromAxisLength)
{
    // The expected caps fit twice the absolute length plus 4: 2 × 100 + 4 = 204. NaN counts as
    // length 0 and leaves 4.
    EXPECT_EQ(CKTChartAxisWalker::CapForLength(100.0), 204);
    EXPECT_EQ(CKTChartAxisWalker::CapForLength(-100.0), 204);
    EXPECT_EQ(CKTChartAxisWalker::CapForLength(NAN), 4);
    EXPECT_EQ(CKTChartAxisWalker::CapForLength(1e300), CKTChartAxisWalker::kHardStepCap);
}

/*
 * Works out which source pixels feed each destination pixel along one axis, and how strongly.
 * Build maps the destination pixel's centre into source coordinates, weighs the source positions
 * within the filter's reach, folds their indices into the extent and divides the weights by their
 * sum. When the image shrinks, the filter is widened by the same factor, so that source pixels
 * between the destination centres still count.
 */
#include "toolkit/graphics/KTZoomKernel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double BoxFilter(double x) { return (x > -0.5 && x <= 0.5) ? 1.0 : 0.0; }

double TriangleFilter(double x)
{
    const double a = std::fabs(x);
    return a < 1.0 ? 1.0 - a : 0.0;
}

double HermiteFilter(double x)
{
    const double a = std::fabs(x);
    return a < 1.0 ? (2.0 * a - 3.0) * a * a + 1.0 : 0.0;
}

double BellFilter(double x)
{
    const double a = std::fabs(x);
    if (a < 0.5) return 0.75 - a * a;
    if (a < 1.5) return 0.5 * (a - 1.5) * (a - 1.5);
    return 0.0;
}

double BSplineFilter(double x)
{
    const double a = std::fabs(x);
    if (a < 1.0) return 0.5 * a * a * a - a * a + 2.0 / 3.0;
    if (a < 2.0) return (2.0 - a) * (2.0 - a) * (2.0 - a) / 6.0;
    return 0.0;
}

struct FilterEntry {
    double (*weight)(double);
    double support;
};

// Indexed by the Filter enum, so the order must match it. The support must reach as far as the
// function is non-zero, because Build looks no further.
constexpr FilterEntry kFilters[CKTZoomKernel::kFilterCount] = {
    {BoxFilter, 0.5},      {TriangleFilter, 1.0}, {HermiteFilter, 1.0},           {BellFilter, 1.5},
    {BSplineFilter, 2.0},  {Lanczos3Filter, 3.0}, {MitchellNetravaliFilter, 2.0},
};

// Mirrors an index outside [0, extent) back into it: below 0 without
// repeating pixel 0 (-1 is 1), beyond the end repeating the last pixel.
int FoldIndex(long long index, int extent, bool& folded)
{
    folded = index < 0 || index >= extent;
    // The remainder keeps the sign of the index, so negating it gives 0 to extent - 1. On the
    // other side, with an extent of 4, index 5 becomes 4 - 1 - 1 = 2.
    if (index < 0) return int(-(index % extent));
    if (index >= extent) return int(extent - (index % extent) - 1);
    return int(index);
}

void AddContribution(CKTZoomKernel::ContributionList& list, int index, double weight, bool merge)
{
    // Until an index has been folded the indices simply count up, so the search for a duplicate
    // can be left out.
    if (merge) {
        for (auto& entry : list)
            if (entry.index == index) {
                entry.weight += weight;
                return;
            }
    }
    list.push_back({index, weight});
}

}  // namespace

double SincFunction(double t)
{
    if (t == 0.0) return 1.0;
    const double angle = std::numbers::pi * t;
    return std::sin(angle) / angle;
}

double Lanczos3Filter(double x)
{
    const double a = std::fabs(x);
    return a < 3.0 ? SincFunction(a) * SincFunction(a / 3.0) : 0.0;
}

double MitchellNetravaliFilter(double x)
{
    constexpr double B = 1.0 / 3.0;
    constexpr double C = 1.0 / 3.0;
    const double a = std::fabs(x);
    const double a2 = a * a;
    const double a3 = a2 * a;
    if (a < 1.0) return ((12.0 - 9.0 * B - 6.0 * C) * a3 + (-18.0 + 12.0 * B + 6.0 * C) * a2 + (6.0 - 2.0 * B)) / 6.0;
    if (a < 2.0)
        return ((-B - 6.0 * C) * a3 + (6.0 * B + 30.0 * C) * a2 + (-12.0 * B - 48.0 * C) * a + (8.0 * B + 24.0 * C)) /
               6.0;
    return 0.0;
}

double CKTZoomKernel::FilterWeight(int filter, double x)
{
    return (filter >= 0 && filter < kFilterCount) ? kFilters[filter].weight(x) : 0.0;
}

double CKTZoomKernel::FilterSupport(int filter)
{
    return (filter >= 0 && filter < kFilterCount) ? kFilters[filter].support : 0.0;
}

void CKTZoomKernel::Build(int sourceSize, int destinationSize, int sourceOffset, int sourceExtent, int filter)
{
    Clear();
    if (sourceSize <= 0 || destinationSize <= 0 || sourceExtent <= 0 || filter < 0 || filter >= kFilterCount) return;
    if (sourceSize > kMaxSize || destinationSize > kMaxSize || sourceExtent > kMaxSize) return;
    const FilterEntry& entry = kFilters[filter];
    const double scale = double(destinationSize) / double(sourceSize);
    const double argumentScale = std::min(scale, 1.0);
    const double support = scale < 1.0 ? entry.support / scale : entry.support;
    m_lists.resize(size_t(destinationSize));
    for (int i = 0; i < destinationSize; ++i) {
        ContributionList& list = m_lists[size_t(i)];
        // Pixel centres lie at half units. Shrinking 4 pixels to 2 gives a scale of 0.5, so pixel
        // 0 has its centre at 0.5 / 0.5 - 0.5 = 0.5, midway between source pixels 0 and 1.
        const double centre = (i + 0.5) / scale - 0.5;
        const int left = int(std::floor(centre - support));
        const int right = int(std::ceil(centre + support));
        list.reserve(size_t(right - left + 1));
        bool started = false;
        bool merging = false;
        for (int t = left; t <= right; ++t) {
            const double weight = entry.weight((centre - t) * argumentScale);
            if (weight == 0.0) {
                if (started) break;
                continue;
            }
            started = true;
            bool folded = false;
            // Widened before the addition, since the offset has no limit of its own and the sum
            // could overflow an int.
            const int index = FoldIndex(static_cast<long long>(t) + sourceOffset, sourceExtent, folded);
            // From the first folded index on, indices may repeat: their weights add up.
            merging = merging || folded;
            AddContribution(list, index, weight, merging);
        }
        // Sampled weights seldom add up to 1. In the 4 to 2 case the triangle gives 0.25, 0.75,
        // 0.75 and 0.25 for positions -1 to 2, a sum of 2. Position -1 folds onto 1, so the result
        // is 0.5 for index 1, 0.375 for index 0 and 0.125 for index 2.
        double sum = 0.0;
        for (const auto& contribution : list) sum += contribution.weight;
        if (sum != 0.0)
            for (auto& contribution : list) contribution.weight /= sum;
    }
}

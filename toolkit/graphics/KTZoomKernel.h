// For one axis of an image scaled from one size to another: which source
// pixels make each destination pixel, and with which weights (summing to 1).
// Indices that fall outside the source are mirrored back into it, so every
// index lies in [0, extent).
#pragma once

#include <vector>

// The sinc function sin(pi t) / (pi t), 1 at 0.
double SincFunction(double t);
// Lanczos window of three lobes; 0 from |x| = 3 on.
double Lanczos3Filter(double x);
// The cubic of Mitchell and Netravali with B = C = 1/3; 0 from |x| = 2 on.
double MitchellNetravaliFilter(double x);

class CKTZoomKernel {
public:
    enum Filter { kBox, kTriangle, kHermite, kBell, kBSpline, kLanczos3, kMitchell, kFilterCount };
    // Sides above this (the largest bitmap side) give an empty kernel.
    static constexpr int kMaxSize = 1 << 16;

    struct Contribution {
        int index;
        double weight;
    };
    using ContributionList = std::vector<Contribution>;

    CKTZoomKernel() = default;
    virtual ~CKTZoomKernel() = default;

    // Replaces the lists: one per destination pixel. The source pixels taken
    // start at offset and are folded into [0, extent). Sizes, the extent or
    // a filter out of range give an empty kernel.
    void Build(int sourceSize, int destinationSize, int sourceOffset, int sourceExtent, int filter);
    void Clear() { m_lists.clear(); }

    unsigned GetDestinationCount() const { return unsigned(m_lists.size()); }
    const ContributionList& GetContributions(unsigned destination) const { return m_lists[destination]; }

    // The weight function and its half-width at scale 1; 0 outside the table.
    static double FilterWeight(int filter, double x);
    static double FilterSupport(int filter);

private:
    std::vector<ContributionList> m_lists;
};

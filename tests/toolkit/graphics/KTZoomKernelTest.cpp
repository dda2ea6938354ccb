/*
 * Checks the filter functions and the table of weighted source pixels that a zoom builds for each
 * destination pixel. Build takes source size, destination size, offset, extent and filter, and the
 * cases then read the contributions of single destinations. Small cases are compared with weights
 * worked out by hand, and a sweep over the filters checks what must hold for any accepted size:
 * indices inside the extent and weights that sum to one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "toolkit/graphics/KTZoomKernel.h"

namespace {

TEST(KTZoomKernel, FilterFunctions)
{
    EXPECT_DOUBLE_EQ(Lanczos3Filter(0), 1.0);
    for (double x : {1.0, 2.0, -2.0}) EXPECT_NEAR(Lanczos3Filter(x), 0.0, 1e-12) << x;
    for (double x : {3.0, 3.5, -7.0}) EXPECT_EQ(Lanczos3Filter(x), 0.0) << x;
    EXPECT_DOUBLE_EQ(MitchellNetravaliFilter(0), 8.0 / 9.0);
    EXPECT_NEAR(MitchellNetravaliFilter(1.0), 1.0 / 18.0, 1e-12);
    EXPECT_NEAR(MitchellNetravaliFilter(std::nextafter(1.0, 0.0)), 1.0 / 18.0, 1e-9) << "both pieces meet at 1";
    EXPECT_DOUBLE_EQ(MitchellNetravaliFilter(-0.7), MitchellNetravaliFilter(0.7));
    EXPECT_EQ(MitchellNetravaliFilter(2.0), 0.0);
    // The box is closed at 0.5 and open at -0.5, so a sample exactly between two pixels counts for
    // one of them and not for both.
    EXPECT_EQ(CKTZoomKernel::FilterWeight(CKTZoomKernel::kBox, 0.5), 1.0);
    EXPECT_EQ(CKTZoomKernel::FilterWeight(CKTZoomKernel::kBox, -0.5), 0.0);
    EXPECT_DOUBLE_EQ(CKTZoomKernel::FilterWeight(CKTZoomKernel::kBSpline, 0), 2.0 / 3.0);
    EXPECT_EQ(CKTZoomKernel::FilterWeight(99, 0), 0.0);
}

TEST(KTZoomKernel, GrowingWithTheTriangleMirrorsTheFirstPixel)
{
    CKTZoomKernel kernel;
    // Destination 0 has its centre at 0.5 / 2 - 0.5 = -0.25 in the source. Pixel -1 is 0.75 away
    // and weighs 0.25, pixel 0 is 0.25 away and weighs 0.75. Index -1 is mirrored to 1.
    kernel.Build(4, 8, 0, 4, CKTZoomKernel::kTriangle);
    ASSERT_EQ(kernel.GetDestinationCount(), 8u);
    const auto& first = kernel.GetContributions(0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].index, 1);
    EXPECT_DOUBLE_EQ(first[0].weight, 0.25);
    EXPECT_EQ(first[1].index, 0);
    EXPECT_DOUBLE_EQ(first[1].weight, 0.75);
}

TEST(KTZoomKernel, ShrinkingWithTheBoxAveragesPairs)
{
    CKTZoomKernel kernel;
    // Each destination covers 8 / 4 = 2 source pixels, so destination i takes 2i and 2i + 1 with
    // half the weight each.
    kernel.Build(8, 4, 0, 8, CKTZoomKernel::kBox);
    ASSERT_EQ(kernel.GetDestinationCount(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        const auto& list = kernel.GetContributions(i);
        ASSERT_EQ(list.size(), 2u) << i;
        EXPECT_EQ(list[0].index, int(2 * i));
        EXPECT_EQ(list[1].index, int(2 * i + 1));
        EXPECT_DOUBLE_EQ(list[0].weight, 0.5);
        EXPECT_DOUBLE_EQ(list[1].weight, 0.5);
    }
}

TEST(KTZoomKernel, EqualSizesWithTheBoxCopy)
{
    CKTZoomKernel kernel;
    kernel.Build(5, 5, 0, 5, CKTZoomKernel::kBox);
    for (unsigned i = 0; i < 5; ++i) {
        ASSERT_EQ(kernel.GetContributions(i).size(), 1u);
        EXPECT_EQ(kernel.GetContributions(i)[0].index, int(i));
        EXPECT_EQ(kernel.GetContributions(i)[0].weight, 1.0);
    }
}

TEST(KTZoomKernel, SizesOfZeroOrLessGiveAnEmptyKernel)
{
    struct Case {
        int source, destination, extent, filter;
    } cases[] = {
        {0, 4, 4, 1}, {4, 0, 4, 1}, {-3, 4, 4, 1}, {4, -3, 4, 1}, {4, 4, 0, 1}, {4, 4, -1, 1},
        {4, 4, 4, -1}, {4, 4, 4, 7}, {INT_MIN, INT_MIN, INT_MIN, 1}, {4, CKTZoomKernel::kMaxSize + 1, 4, 1},
    };
    for (const Case& c : cases) {
        CKTZoomKernel kernel;
        // A valid kernel is built first, so a count of 0 afterwards shows that the refused Build
        // also dropped the earlier contributions.
        kernel.Build(3, 3, 0, 3, 0);
        kernel.Build(c.source, c.destination, 0, c.extent, c.filter);
        EXPECT_EQ(kernel.GetDestinationCount(), 0u) << c.source << " " << c.destination << " " << c.extent;
    }
}

TEST(KTZoomKernel, EveryFilterAndSizeKeepsIndicesInRangeAndWeightsSummingToOne)
{
    // The offsets reach past both ends of the extent and close to the limits of int, where adding
    // a pixel position to the offset must not overflow into a wrong index.
    struct Case {
        int source, destination, offset, extent;
    } cases[] = {
        {1, 7, 0, 1}, {7, 1, 0, 7}, {3, 300, 0, 3}, {300, 3, 0, 300}, {10, 20, 5, 12},
        {10, 4, -6, 10}, {16, 16, 100, 16}, {5, 9, INT_MAX - 2, 5}, {9, 5, INT_MIN + 2, 3}, {2, 3, 0, 1},
    };
    for (int filter = 0; filter < CKTZoomKernel::kFilterCount; ++filter) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "filter " << filter << ": " << c.source << " -> " << c.destination
                                              << " offset " << c.offset << " extent " << c.extent);
            CKTZoomKernel kernel;
            kernel.Build(c.source, c.destination, c.offset, c.extent, filter);
            ASSERT_EQ(kernel.GetDestinationCount(), unsigned(c.destination));
            for (unsigned i = 0; i < kernel.GetDestinationCount(); ++i) {
                double sum = 0.0;
                for (const auto& entry : kernel.GetContributions(i)) {
                    EXPECT_GE(entry.index, 0);
                    EXPECT_LT(entry.index, c.extent);
                    sum += entry.weight;
                }
                // Every destination needs at least one contribution, even where the offset puts it
                // far outside the source; otherwise that pixel would have no colour.
                ASSERT_FALSE(kernel.GetContributions(i).empty()) << i;
                EXPECT_NEAR(sum, 1.0, 1e-9) << i;
            }
        }
    }
}

}  // namespace

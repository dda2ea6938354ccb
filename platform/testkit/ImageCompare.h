// Image comparison for painting tests: per-channel tolerance, an optional
// region to ignore, and on failure the actual and difference images written
// as PNG beside the test output so a reader can see what went wrong.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/gdi/Region.h"
#include "platform/gdi/Surface.h"

namespace marlevo::testkit {

class PixelCanvas;

struct ImageDiff {
    bool sameSize = false;
    int mismatches = 0;  // pixels with a channel off by more than the tolerance
    int maxDelta = 0;
};

// Compares red, green and blue (and alpha when asked) pixel by pixel.
ImageDiff CompareImages(const gdi::Surface& actual, const gdi::Surface& expected, int tolerance,
                        const gdi::Region* ignore = nullptr, bool compareAlpha = false);

// Folder for actual/difference images: $MARLEVO_TEST_OUTPUT, else test-output in the build folder
// (made when missing).
std::string TestOutputFolder();

// Compares with a golden PNG; on a mismatch (or a missing golden) writes
// <name>.actual.png and <name>.diff.png into the output folder.
::testing::AssertionResult MatchesGolden(const gdi::Surface& actual, const std::string& goldenPath, int tolerance,
                                         const std::string& name, const gdi::Region* ignore = nullptr);

// The canvas' pixels (made opaque) against a golden PNG, as MatchesGolden;
// with MARLEVO_UPDATE_GOLDEN=1 the golden is rewritten instead.
::testing::AssertionResult CanvasMatchesGolden(const PixelCanvas& canvas, const std::string& goldenPath,
                                               int tolerance, const std::string& name);

}  // namespace marlevo::testkit

// How many pixels two canvases of one size differ in.
#pragma once

#include "platform/testkit/PixelCanvas.h"

namespace themetest {

inline int DifferingPixels(const marlevo::testkit::PixelCanvas& a, const marlevo::testkit::PixelCanvas& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differing;
}

}  // namespace themetest

// Pictures of the planner's windows against goldens beside their tests: at
// most 0.5 % of the pixels may differ, by at most 24 levels a channel (text
// smoothing differs between font builds). MARLEVO_UPDATE_GOLDEN=1 rewrites
// the golden instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/display/Png.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"

namespace planner_golden {

constexpr int kGoldenChannelTolerance = 24;
constexpr double kGoldenPixelShare = 0.005;

inline ::testing::AssertionResult MatchesGoldenAt(const marlevo::testkit::PixelCanvas& canvas, const std::string& path,
                                                  const std::string& name)
{
    if (std::getenv("MARLEVO_UPDATE_GOLDEN") != nullptr) {
        return marlevo::testkit::CanvasMatchesGolden(canvas, path, 0, name);
    }
    const auto golden = marlevo::display::ReadPng(path);
    int differing = 0;
    if (golden && golden->width() == canvas.width() && golden->height() == std::abs(canvas.height())) {
        for (int y = 0; y < golden->height(); ++y) {
            for (int x = 0; x < golden->width(); ++x) {
                if ((golden->getPixel(x, y) & 0x00FFFFFFu) != canvas.rgb(x, y)) ++differing;
            }
        }
        const int allowed = static_cast<int>(kGoldenPixelShare * golden->width() * golden->height());
        if (differing > allowed) {
            marlevo::testkit::CanvasMatchesGolden(canvas, path, 0, name);  // writes the actual and difference images
            return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ, at most " << allowed;
        }
    }
    return marlevo::testkit::CanvasMatchesGolden(canvas, path, kGoldenChannelTolerance, name);
}

}  // namespace planner_golden

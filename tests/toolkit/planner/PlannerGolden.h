// Pictures of the planner's windows against goldens beside their tests: at
// most 0.5 % of the pixels may differ, by at most 24 levels a channel (text
// smoothing differs between font builds). MARLEVO_UPDATE_GOLDEN=1 rewrites
// the golden instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/display/Png.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/themes/KTVisualManager.h"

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

// A look made the default for a scope.
class LookScope {
public:
    explicit LookScope(CRuntimeClass* look) { CKTVisualManager::SetDefaultManager(look); }
    ~LookScope() { CKTVisualManager::SetDefaultManager(nullptr); }
    LookScope(const LookScope&) = delete;
    LookScope& operator=(const LookScope&) = delete;
};

// The window as it paints itself after everything posed so far.
inline std::unique_ptr<marlevo::testkit::PixelCanvas> WindowPicture(CWnd& window)
{
    window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    marlevo::testkit::PumpUntilIdle();
    CRect rect;
    window.GetWindowRect(rect);
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(rect.Width(), -rect.Height());
    ::PrintWindow(window.GetSafeHwnd(), canvas->dc(), PW_RENDERFULLCONTENT);
    return canvas;
}

}  // namespace planner_golden

// Goldens of the ribbon tests: a canvas against its PNG in
// tests/toolkit/ribbon/golden, and the open popup's bar painted into one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/testkit/PixelCanvas.h"

class CKTRibbonBar;

namespace ribbon_fixture {

// Fills exact; text edges within this many levels per channel.
constexpr int kGoldenTolerance = 2;

::testing::AssertionResult RibbonCanvasMatchesGolden(marlevo::testkit::PixelCanvas& canvas, const std::string& name);
// The bar of the open ribbon popup (the active popup menu) as it paints itself,
// in a canvas of its client size; a failure when no ribbon popup is open.
::testing::AssertionResult OpenPopupMatchesGolden(const std::string& name);
// The bar's client area as its paint pass draws it.
std::unique_ptr<marlevo::testkit::PixelCanvas> PaintBar(CKTRibbonBar& bar);

}  // namespace ribbon_fixture

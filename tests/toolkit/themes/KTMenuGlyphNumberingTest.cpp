// The look's glyph ids and the menu glyphs' ids name the same shapes.
#include <gtest/gtest.h>

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/graphics/MenuGlyphs.h"

using marlevo::testkit::PixelCanvas;
using themetest::DcOf;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFu;
constexpr int kSide = 24;

// Widths of the first and the last inked row: which way a triangle points.
std::pair<int, int> FirstAndLastRowWidths(const PixelCanvas& canvas)
{
    // Blank rows are left out, so the two widths belong to the glyph's own top and bottom rows
    // wherever it sits in the square; a canvas with no ink gives 0 and 0.
    std::vector<int> widths;
    for (int y = 0; y < kSide; ++y) {
        int width = 0;
        for (int x = 0; x < kSide; ++x) width += canvas.rgb(x, y) != kWhite ? 1 : 0;
        if (width > 0) widths.push_back(width);
    }
    if (widths.empty()) return {0, 0};
    return {widths.front(), widths.back()};
}

enum class Points { Up, Down };

// A shape that widens downwards, say from 1 pixel to 7, has its tip on top and points up. Equal
// widths, the 0 and 0 of an empty drawing included, fail the expectation here but still return
// Down, so that message is the one to trust when a Down case seems to pass.
Points Direction(const std::function<void(CDC*)>& draw)
{
    PixelCanvas canvas(kSide, kSide, kWhite);
    DcOf dc(canvas.dc());
    draw(dc.get());
    const auto [first, last] = FirstAndLastRowWidths(canvas);
    EXPECT_NE(first, last) << "a triangle";
    return first < last ? Points::Up : Points::Down;
}

class KTMenuGlyphNumberingTest : public themetest::DistinctColorsTest {};

}  // namespace

TEST_F(KTMenuGlyphNumberingTest, LargeArrowsPointTheSameWayInTheLookAndTheMenuGlyphs)
{
    const CRect rect(0, 0, kSide, kSide);
    const struct {
        int glyph;
        Points points;
    } cases[] = {{0, Points::Down}, {7, Points::Up}, {13, Points::Down}, {24, Points::Up}};
    for (const auto& c : cases) {
        EXPECT_EQ(Direction([&](CDC* dc) { CKTVisualManager::DrawMenuGlyph(dc, rect, c.glyph, RGB(0, 0, 0)); }),
                  c.points)
            << "look glyph " << c.glyph;
        // Glyphs 13 and 24 are drawn through both classes and held to one direction; 0 and 7 are
        // checked in the look alone.
        if (c.glyph == 13 || c.glyph == 24) {
            EXPECT_EQ(Direction([&](CDC* dc) { CMenuGlyphs::DrawCentered(dc, c.glyph, rect, CMenuGlyphs::kBlack); }),
                      c.points)
                << "menu glyph " << c.glyph;
        }
    }
}

// Menu glyphs: the strip choice, the variant for a background, centring, the
// strip's glyphs and what a variant draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/graphics/MenuGlyphs.h"

namespace {

// Leaves a margin round the 9 by 9 cell that most tests put at (4, 4). The cell ends at pixel 12,
// so anything drawn outside it still lands on the square and is seen.
constexpr int kSide = 24;
constexpr COLORREF kDark = RGB(20, 30, 40);

// The pixels (COLORREF) of a kSide square filled with the colour, then drawn on.
std::vector<COLORREF> RenderOn(COLORREF fill, const std::function<void(CDC*)>& draw)
{
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(kSide, kSide), nullptr);
    HDC hdc = CreateCompatibleDC(nullptr);
    // The bitmap that was in the DC is kept, because GDI does not delete a bitmap that is still
    // selected. It goes back in before the DC and the new bitmap are deleted.
    HGDIOBJ previous = SelectObject(hdc, bitmap);
    CDC* dc = CDC::FromHandle(hdc);
    dc->FillSolidRect(CRect(0, 0, kSide, kSide), fill);
    draw(dc);
    std::vector<COLORREF> pixels;
    // Pixels are stored row by row, so pixel (x, y) is at index y * kSide + x. The mask drops the
    // top byte, which lets entries compare equal to RGB values.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pixels.push_back(GetPixel(hdc, x, y) & 0xFFFFFF);
    SelectObject(hdc, previous);
    DeleteDC(hdc);
    DeleteObject(bitmap);
    return pixels;
}

std::vector<COLORREF> Render(const std::function<void(CDC*)>& draw) { return RenderOn(kDark, draw); }

TEST(MenuGlyphsTest, StripChoiceFollowsScaleAwarenessOptionAndDepth)
{
    using Inputs = CMenuGlyphs::StripInputs;
    // The inputs are the scale, per-monitor awareness, whether the scalable strip loads, the
    // scaling option and the bits per pixel. leftover is the scaling still to be done after the
    // strip is chosen: at 1.75 the 18-pixel strip already stands for 2.00, which leaves 1.75 / 2 =
    // 0.875.
    const struct {
        Inputs in;
        int side;
        UINT fallback;
        double leftover;
    } rows[] = {
        {{1.00, FALSE, FALSE, TRUE, 32}, 9, 17080, 1.00},
        {{1.05, FALSE, FALSE, TRUE, 32}, 9, 17080, 1.05},
        {{1.25, FALSE, FALSE, TRUE, 32}, 11, 17304, 1.00},
        {{1.50, FALSE, FALSE, TRUE, 32}, 13, 17305, 1.00},
        {{1.75, FALSE, FALSE, TRUE, 32}, 18, 17308, 0.875},
        {{2.00, FALSE, FALSE, TRUE, 32}, 18, 17308, 1.00},
        {{2.00, FALSE, FALSE, FALSE, 32}, 9, 16129, 2.00},  // scaling option off
        {{1.50, FALSE, FALSE, TRUE, 15}, 9, 16129, 1.50},   // 15-bit screen
        {{1.50, FALSE, FALSE, TRUE, 16}, 13, 17305, 1.00},
        {{1.50, TRUE, TRUE, TRUE, 32}, 9, 0, 1.00},         // the scalable strip scales itself
        {{1.50, TRUE, FALSE, TRUE, 32}, 13, 17305, 1.00},   // aware, but it does not load
        {{1.50, FALSE, TRUE, TRUE, 32}, 13, 17305, 1.00},   // loads, but not per-monitor aware
    };
    for (const auto& row : rows) {
        const CMenuGlyphs::StripChoice choice = CMenuGlyphs::ChooseStrip(row.in);
        EXPECT_EQ(choice.glyphSize, CSize(row.side, row.side)) << row.in.scale << " bpp " << row.in.bitsPerPixel;
        EXPECT_EQ(choice.fallbackId, row.fallback) << row.in.scale;
        EXPECT_DOUBLE_EQ(choice.leftoverScale, row.leftover) << row.in.scale;
    }
}

TEST(MenuGlyphsTest, VariantForBackgroundSwitchesBelowLuminance143)
{
    // In a grey all three channels are equal, so the luminance is that same number whatever weight
    // each channel has. These two greys sit on either side of the switch.
    const COLORREF dark = RGB(142, 142, 142);
    const COLORREF light = RGB(143, 143, 143);
    EXPECT_EQ(CMenuGlyphs::VariantForBackground(dark, TRUE), CMenuGlyphs::kWhite);
    EXPECT_EQ(CMenuGlyphs::VariantForBackground(light, TRUE), CMenuGlyphs::kBlack);
    // With FALSE the colour is taken as the text's and not the background's, so the answers swap:
    // dark text gets black glyphs and light text gets white ones.
    EXPECT_EQ(CMenuGlyphs::VariantForBackground(dark, FALSE), CMenuGlyphs::kBlack) << "dark text";
    EXPECT_EQ(CMenuGlyphs::VariantForBackground(light, FALSE), CMenuGlyphs::kWhite) << "light text";
    // COLORREF(-1) stands for no colour and has to give the strip's own black.
    EXPECT_EQ(CMenuGlyphs::VariantForBackground(COLORREF(-1), TRUE), CMenuGlyphs::kBlack);
    // The object works through its lifetime, up to the end of the test. The same dark grey that
    // gave white above now gives black, so this check has to stay last.
    CKTDrawOnGlass onGlass;
    EXPECT_EQ(CMenuGlyphs::VariantForBackground(dark, TRUE), CMenuGlyphs::kBlack) << "on glass";
}

TEST(MenuGlyphsTest, CentringPutsAnOddPixelBeforeTheGlyph)
{
    const CSize cell(9, 9);
    // The spare space is halved and an odd pixel is rounded away from zero. Side 12 leaves 3 spare
    // pixels, 2 of them before the glyph, so the corner is 2 + 2 = 4. Side 8 is one pixel short,
    // so the cell starts one pixel outside the rect, at 1.
    const struct {
        int side;    // of the square rect at (2, 2)
        int corner;  // where the glyph's cell must start
    } rows[] = {{9, 2}, {10, 3}, {11, 3}, {12, 4}, {8, 1}};
    for (const auto& row : rows) {
        const CRect rect(2, 2, 2 + row.side, 2 + row.side);
        const auto centred =
            Render([&](CDC* dc) { CMenuGlyphs::DrawCentered(dc, 5, rect, CMenuGlyphs::kWhite, &cell); });
        // The reference picture uses a rect of exactly the cell's size, where there is nothing
        // left to centre. Comparing whole pictures then catches a shift of a single pixel.
        const auto placed = Render([&](CDC* dc) {
            CMenuGlyphs::DrawCentered(dc, 5, CRect(CPoint(row.corner, row.corner), cell), CMenuGlyphs::kWhite, &cell);
        });
        EXPECT_EQ(centred, placed) << "side " << row.side;
    }
}

// Where a glyph covers pixels: black drawn on white leaves them darker.
std::vector<bool> Coverage(int glyph, COLORREF fill, int variant)
{
    const auto pixels = RenderOn(fill, [&](CDC* dc) {
        EXPECT_TRUE(CMenuGlyphs::DrawAt(dc, glyph, CPoint(4, 4), variant)) << "glyph " << glyph;
    });
    std::vector<bool> covered;
    // Any change from the fill counts, so faint antialiased edge pixels are covered too. The
    // variant's colour must differ from the fill, or the glyph would appear empty.
    for (COLORREF pixel : pixels) covered.push_back(pixel != fill);
    return covered;
}

TEST(MenuGlyphsTest, TheWhiteVariantDrawsWhiteWhereTheGlyphIs)
{
    for (int glyph : {2, 5, 13}) {
        // The shape comes from a separate black drawing, so the white one is checked against
        // pixels it did not itself decide.
        const auto shape = Coverage(glyph, RGB(255, 255, 255), CMenuGlyphs::kBlack);
        const auto pixels =
            RenderOn(kDark, [&](CDC* dc) { CMenuGlyphs::DrawAt(dc, glyph, CPoint(4, 4), CMenuGlyphs::kWhite); });
        int white = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (!shape[i]) {
                EXPECT_EQ(pixels[i], kDark) << "glyph " << glyph << " pixel " << i << " outside the shape";
                continue;
            }
            // An edge pixel is a mix of the dark fill and white, so its red lies between 20 and
            // 255 and can't fall below the fill's.
            EXPECT_GE(GetRValue(pixels[i]), GetRValue(kDark)) << "glyph " << glyph << " pixel " << i;
            if (pixels[i] == RGB(255, 255, 255)) ++white;
        }
        // Asks for fully white pixels, since blended edges alone would also pass the check above.
        EXPECT_GT(white, 4) << "glyph " << glyph << " shows in white";
    }
}

TEST(MenuGlyphsTest, EveryGlyphTheCallersNameHasAShapeInsideItsCell)
{
    // Arrows, check, dot, window buttons, chevrons, pins, scroll and
    // navigation glyphs, customise and hidden-button glyphs, launcher, back
    // arrow, tab-list glyphs, list pins and the thin window buttons.
    const int used[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                        24, 25, 27, 28, 29, 30, 31, 32, 33, 35, 36, 37, 38, 41, 42, 46, 47, 48, 49, 50, 51};
    for (int glyph : used) {
        ASSERT_TRUE(CMenuGlyphs::HasGlyph(glyph)) << glyph;
        const auto covered = Coverage(glyph, RGB(255, 255, 255), CMenuGlyphs::kBlack);
        int count = 0;
        for (int i = 0; i < kSide * kSide; ++i) {
            if (!covered[i]) continue;
            ++count;
            // Turns the index back into a position: 100 is x = 4, y = 4, the first pixel of the
            // cell.
            const int x = i % kSide, y = i / kSide;
            EXPECT_TRUE(x >= 4 && x < 13 && y >= 4 && y < 13) << "glyph " << glyph << " at " << x << "," << y;
        }
        EXPECT_GE(count, 3) << "glyph " << glyph << " draws something";
    }
    // The strip's last cell is 51, so 52 is the first number past the end.
    EXPECT_FALSE(CMenuGlyphs::HasGlyph(52));
    EXPECT_FALSE(CMenuGlyphs::HasGlyph(-1));
}

TEST(MenuGlyphsTest, GlyphPairsDifferWhereCallersTellThemApart)
{
    const struct {
        int first, second;
    } pairs[] = {{0, 7}, {1, 9}, {13, 24}, {14, 17}, {15, 16}, {36, 37}, {3, 6}, {4, 6}, {5, 48}, {20, 22}, {29, 31}};
    for (const auto& pair : pairs) {
        // Only the shapes are compared. Two glyphs that covered the same pixels would look the
        // same to the user, whatever their numbers.
        EXPECT_NE(Coverage(pair.first, RGB(255, 255, 255), CMenuGlyphs::kBlack),
                  Coverage(pair.second, RGB(255, 255, 255), CMenuGlyphs::kBlack))
            << pair.first << " and " << pair.second;
    }
}

TEST(MenuGlyphsTest, ARecolouredVariantDrawsInItsColourUntilReset)
{
    // The recoloured variant is class-level state that outlives this test, which is why it is
    // reset further down.
    CMenuGlyphs::BuildVariant(CMenuGlyphs::kRecolored, RGB(200, 0, 0));
    const auto shape = Coverage(5, RGB(255, 255, 255), CMenuGlyphs::kBlack);
    const auto red = RenderOn(RGB(255, 255, 255),
                              [&](CDC* dc) { CMenuGlyphs::DrawAt(dc, 5, CPoint(4, 4), CMenuGlyphs::kRecolored); });
    int solid = 0;
    for (size_t i = 0; i < red.size(); ++i) {
        if (!shape[i]) continue;
        // Over white, green and blue both fall from 255 towards 0 by the same share, while red
        // falls only to 200. At half coverage the pixel is about (228, 128, 128).
        EXPECT_EQ(GetGValue(red[i]), GetBValue(red[i])) << i;
        EXPECT_GE(GetRValue(red[i]), GetGValue(red[i])) << i;
        if (red[i] == RGB(200, 0, 0)) ++solid;
    }
    EXPECT_GT(solid, 4);
    // COLORREF(-1) takes the recolouring away and leaves the variant black.
    CMenuGlyphs::BuildVariant(CMenuGlyphs::kRecolored, COLORREF(-1));
    EXPECT_EQ(CMenuGlyphs::VariantColor(CMenuGlyphs::kRecolored), RGB(0, 0, 0));
    const auto black = RenderOn(RGB(255, 255, 255),
                                [&](CDC* dc) { CMenuGlyphs::DrawAt(dc, 5, CPoint(4, 4), CMenuGlyphs::kRecolored); });
    EXPECT_NE(std::count(black.begin(), black.end(), RGB(0, 0, 0)), 0);
}

TEST(MenuGlyphsTest, ARightToLeftLayoutMirrorsTheStrip)
{
    const auto left = Coverage(9, RGB(255, 255, 255), CMenuGlyphs::kBlack);
    const auto right = Coverage(1, RGB(255, 255, 255), CMenuGlyphs::kBlack);
    // If the two arrows had the same shape, the mirror check below would prove nothing. It stands
    // before the switch, so stopping here leaves no changed layout behind.
    ASSERT_NE(left, right);
    CKTToolBarImages::SetRightToLeft(TRUE);
    CMenuGlyphs::Reset(FALSE);
    const auto mirrored = Coverage(1, RGB(255, 255, 255), CMenuGlyphs::kBlack);
    // The layout is put back before the result is checked, so a failure can't carry the mirrored
    // strip into later tests.
    CKTToolBarImages::SetRightToLeft(FALSE);
    CMenuGlyphs::Reset(FALSE);
    EXPECT_EQ(mirrored, left) << "the right arrow's cell turned end for end is the left arrow";
}

TEST(MenuGlyphsTest, HighContrastTurnsTheStripsOwnVariantWhite)
{
    KTGLOBAL_DATA& data = KTGetGlobalData();
    // The flag belongs to the whole process. It is restored, and the glyphs reset, before the
    // check.
    const BOOL saved = data.bIsBlackHighContrast;
    data.bIsBlackHighContrast = TRUE;
    CMenuGlyphs::Reset(FALSE);
    const auto pixels =
        RenderOn(kDark, [&](CDC* dc) { CMenuGlyphs::DrawAt(dc, 13, CPoint(4, 4), CMenuGlyphs::kBlack); });
    data.bIsBlackHighContrast = saved;
    CMenuGlyphs::Reset(FALSE);
    // The fill is dark, so each white pixel counted must come from the glyph, although the variant
    // asked for is kBlack.
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), RGB(255, 255, 255)), 4);
}

// The strips follow the switches without being told: glyphs made white for high
// contrast turn black again when it goes, and a right-to-left layout mirrors them.
TEST(MenuGlyphsTest, TheStripsFollowHighContrastAndReadingOrderWhenTheyChange)
{
    KTGLOBAL_DATA& data = KTGetGlobalData();
    const BOOL saved = data.bIsBlackHighContrast;
    // Starts from fresh strips. From here until all the pictures are taken there is no further
    // Reset, because the test is that drawing alone notices each change.
    CMenuGlyphs::Reset(FALSE);
    auto draw = [](CDC* dc) { CMenuGlyphs::DrawAt(dc, 13, CPoint(4, 4), CMenuGlyphs::kBlack); };
    const auto before = RenderOn(RGB(255, 255, 255), draw);
    data.bIsBlackHighContrast = TRUE;
    const auto contrast = RenderOn(kDark, draw);
    data.bIsBlackHighContrast = saved;
    const auto after = RenderOn(RGB(255, 255, 255), draw);
    const auto left = Coverage(9, RGB(255, 255, 255), CMenuGlyphs::kBlack);
    CKTToolBarImages::SetRightToLeft(TRUE);
    const auto mirrored = Coverage(1, RGB(255, 255, 255), CMenuGlyphs::kBlack);
    CKTToolBarImages::SetRightToLeft(FALSE);
    const auto right = Coverage(1, RGB(255, 255, 255), CMenuGlyphs::kBlack);
    CMenuGlyphs::Reset(FALSE);
    EXPECT_GT(std::count(contrast.begin(), contrast.end(), RGB(255, 255, 255)), 4) << "white under high contrast";
    EXPECT_EQ(after, before) << "black again once high contrast is off";
    // Keeps the comparison above from passing with two empty pictures.
    EXPECT_GT(std::count(after.begin(), after.end(), RGB(0, 0, 0)), 4);
    EXPECT_EQ(mirrored, left) << "right-to-left mirrors the strip";
    EXPECT_NE(right, left) << "and left-to-right turns it back";
}

TEST(MenuGlyphsTest, TheBitmapStripDrawsWithoutItsMagentaBackground)
{
    // Scaling off at 96 DPI picks the keyed bitmap strip.
    CMenuGlyphs::SetImageScaling(FALSE);
    CMenuGlyphs::Reset(FALSE);
    // The cells are 9 wide but only 5 apart, so each overlaps the one before, and an opaque
    // background would paint over its neighbour. The last starts at 15 and ends exactly at the
    // square's edge, 24.
    const auto pixels = RenderOn(RGB(255, 255, 255), [&](CDC* dc) {
        for (int glyph = 0; glyph < 4; ++glyph) CMenuGlyphs::DrawAt(dc, glyph, CPoint(glyph * 5, 4), CMenuGlyphs::kBlack);
    });
    // Read while the bitmap strip is still in use, but asserted only after scaling is back on,
    // because a failed ASSERT leaves the test at once.
    const bool bitmapLoaded = CMenuGlyphs::HasGlyph(51);
    CMenuGlyphs::SetImageScaling(TRUE);
    CMenuGlyphs::Reset(FALSE);
    ASSERT_TRUE(bitmapLoaded);
    int black = 0;
    for (COLORREF pixel : pixels) {
        // The keyed strip has no partial coverage, so any third colour is background or a fringe
        // of it.
        ASSERT_TRUE(pixel == RGB(255, 255, 255) || pixel == RGB(0, 0, 0)) << std::hex << pixel;
        black += pixel == RGB(0, 0, 0);
    }
    EXPECT_GT(black, 10);
}

TEST(MenuGlyphsTest, ReleasedGlyphsHaveNoSizeAndDrawNothing)
{
    // TRUE releases the glyphs without loading them again, while the FALSE below makes them
    // available once more.
    CMenuGlyphs::Reset(TRUE);
    EXPECT_EQ(CMenuGlyphs::GlyphSize(), CSize(0, 0));
    const auto pixels = Render(
        [&](CDC* dc) { CMenuGlyphs::DrawCentered(dc, 5, CRect(0, 0, kSide, kSide), CMenuGlyphs::kWhite); });
    CMenuGlyphs::Reset(FALSE);
    for (COLORREF pixel : pixels) ASSERT_EQ(pixel, kDark);
    EXPECT_GT(CMenuGlyphs::GlyphSize().cx, 0);
}

}  // namespace

// The scalable strip, drawn at 9 and at 18 pixels, covers the pixels the
// ready-drawn strips of those sizes cover. Tolerance: a pixel differs when
// its coverage differs by more than a quarter; no pixel of a filled glyph
// may differ. The close glyph (cell 5) is the one stroked glyph, drawn by
// the graphics back end's pen: it is checked for its shape, the two
// diagonals through its centre.
TEST(MenuGlyphsTest, TheScalableStripDrawsTheCellsOfTheBitmapStrips)
{
    // A quarter of the 256 alpha levels.
    constexpr int kCoverageTolerance = 64;
    constexpr int kStrokedGlyph = 5;
    const struct {
        int side;
        UINT strip;
    } rows[] = {{9, 17080}, {18, 17308}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.side);
        CKTToolBarImages scalable, drawn;
        // Both lists get the same settings before loading, so that differences can come only from
        // the strips.
        for (CKTToolBarImages* list : {&scalable, &drawn}) {
            list->SetMapTo3DColors(FALSE);
            list->SetImageSize(CSize(row.side, row.side));
        }
        ASSERT_TRUE(scalable.LoadById(CMenuGlyphs::kScalableStripId, KTGetResourceModule(), FALSE, "svg"));
        ASSERT_TRUE(drawn.LoadById(row.strip, KTGetResourceModule(), FALSE, "png"));
        // The loop below reads both strips with one cell number, so their counts must agree.
        ASSERT_EQ(scalable.GetCount(), drawn.GetCount());
        CKTBitmapBits a, b;
        ASSERT_TRUE(a.AttachBitmap(scalable.GetImageWell()));
        ASSERT_TRUE(b.AttachBitmap(drawn.GetImageWell()));
        ASSERT_EQ(a.Width(), b.Width());
        // The cells stand side by side in one row of 4-byte pixels, with alpha as the fourth byte.
        // At side 9, cell 2 and x = 3 the offset is (2 * 9 + 3) * 4 + 3 = 87.
        auto alpha = [&](const CKTBitmapBits& bits, int cell, int x, int y) {
            return int(bits.Row(y)[(cell * row.side + x) * 4 + 3]);
        };
        int differing = 0, covered = 0;
        for (int cell = 0; cell < scalable.GetCount(); ++cell) {
            if (cell == kStrokedGlyph) continue;
            for (int y = 0; y < row.side; ++y)
                for (int x = 0; x < row.side; ++x) {
                    differing += std::abs(alpha(a, cell, x, y) - alpha(b, cell, x, y)) > kCoverageTolerance;
                    covered += alpha(b, cell, x, y) > 0;
                }
        }
        EXPECT_EQ(differing, 0);
        // Two empty strips would agree everywhere, so this asks for more than 204 covered pixels,
        // about four to a cell.
        EXPECT_GT(covered, 51 * 4) << "the strips have glyphs";
        // Every row of the middle half crosses both strokes: a covered pixel
        // left of the centre column (or on it) and one right of it (or on it).
        const int centre = row.side / 2;
        // Side 9 checks rows 2 to 6 about column 4, and side 18 rows 4 to 13 about column 9.
        for (int y = row.side / 4; y <= row.side * 3 / 4; ++y) {
            bool left = false, right = false;
            for (int x = 0; x < row.side; ++x) {
                // Pixels covered by half or less are passed over, so a soft edge can't stand in
                // for a stroke. A pixel on the centre column counts for both sides, as the strokes
                // meet there.
                if (alpha(a, kStrokedGlyph, x, y) <= 127) continue;
                left = left || x <= centre;
                right = right || x >= centre;
            }
            EXPECT_TRUE(left && right) << "row " << y;
        }
        // Two diagonals leave the middle of the top row and of the left column empty, which a
        // filled box or an upright cross would not.
        EXPECT_EQ(alpha(a, kStrokedGlyph, centre, 0), 0) << "open above the crossing";
        EXPECT_EQ(alpha(a, kStrokedGlyph, 0, centre), 0) << "open beside it";
    }
}

// Menu glyphs: the strip choice, the variant for a background, centring and
// what a variant draws.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/toolbars/MenuGlyphs.h"

namespace {

constexpr int kSide = 24;
constexpr COLORREF kDark = RGB(20, 30, 40);

// The pixels (COLORREF) of a kSide square filled with kDark, then drawn on.
std::vector<COLORREF> Render(const std::function<void(CDC*)>& draw)
{
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(kSide, kSide), nullptr);
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(hdc, bitmap);
    CDC* dc = CDC::FromHandle(hdc);
    dc->FillSolidRect(CRect(0, 0, kSide, kSide), kDark);
    draw(dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pixels.push_back(GetPixel(hdc, x, y) & 0xFFFFFF);
    SelectObject(hdc, previous);
    DeleteDC(hdc);
    DeleteObject(bitmap);
    return pixels;
}

TEST(MenuGlyphsTest, StripChoiceFollowsScaleAwarenessOptionAndDepth)
{
    using Inputs = CMenuGlyphs::StripInputs;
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
    const COLORREF dark = RGB(142, 142, 142);
    const COLORREF light = RGB(143, 143, 143);
    EXPECT_EQ(CMenuGlyphs::VariantForBackground(dark, TRUE), CMenuGlyphs::kWhite);
    EXPECT_EQ(CMenuGlyphs::VariantForBackground(light, TRUE), CMenuGlyphs::kBlack);
    EXPECT_EQ(CMenuGlyphs::VariantForBackground(dark, FALSE), CMenuGlyphs::kBlack) << "dark text";
    EXPECT_EQ(CMenuGlyphs::VariantForBackground(light, FALSE), CMenuGlyphs::kWhite) << "light text";
    EXPECT_EQ(CMenuGlyphs::VariantForBackground(COLORREF(-1), TRUE), CMenuGlyphs::kBlack);
    CKTDrawOnGlass onGlass;
    EXPECT_EQ(CMenuGlyphs::VariantForBackground(dark, TRUE), CMenuGlyphs::kBlack) << "on glass";
}

TEST(MenuGlyphsTest, CentringPutsAnOddPixelBeforeTheGlyph)
{
    const CSize cell(9, 9);
    const struct {
        int side;    // of the square rect at (2, 2)
        int corner;  // where the glyph's cell must start
    } rows[] = {{9, 2}, {10, 3}, {11, 3}, {12, 4}, {8, 1}};
    for (const auto& row : rows) {
        const CRect rect(2, 2, 2 + row.side, 2 + row.side);
        const auto centred =
            Render([&](CDC* dc) { CMenuGlyphs::DrawCentered(dc, 5, rect, CMenuGlyphs::kWhite, &cell); });
        const auto placed = Render([&](CDC* dc) {
            CMenuGlyphs::DrawCentered(dc, 5, CRect(CPoint(row.corner, row.corner), cell), CMenuGlyphs::kWhite, &cell);
        });
        EXPECT_EQ(centred, placed) << "side " << row.side;
    }
}

TEST(MenuGlyphsTest, TheWhiteVariantDrawsWhiteOnADarkFill)
{
    const CSize cell(9, 9);
    const auto pixels = Render(
        [&](CDC* dc) { CMenuGlyphs::DrawCentered(dc, 5, CRect(0, 0, kSide, kSide), CMenuGlyphs::kWhite, &cell); });
    int white = 0;
    for (COLORREF pixel : pixels) {
        if (pixel == RGB(255, 255, 255)) {
            ++white;
        } else {
            EXPECT_GE(GetRValue(pixel), GetRValue(kDark)) << std::hex << pixel << " darker than the fill";
        }
    }
    EXPECT_GT(white, 4) << "the close glyph shows in white";
}

TEST(MenuGlyphsTest, ReleasedGlyphsHaveNoSizeAndDrawNothing)
{
    CMenuGlyphs::Reset(TRUE);
    EXPECT_EQ(CMenuGlyphs::GlyphSize(), CSize(0, 0));
    const auto pixels = Render(
        [&](CDC* dc) { CMenuGlyphs::DrawCentered(dc, 5, CRect(0, 0, kSide, kSide), CMenuGlyphs::kWhite); });
    CMenuGlyphs::Reset(FALSE);
    for (COLORREF pixel : pixels) ASSERT_EQ(pixel, kDark);
    EXPECT_GT(CMenuGlyphs::GlyphSize().cx, 0);
}

}  // namespace

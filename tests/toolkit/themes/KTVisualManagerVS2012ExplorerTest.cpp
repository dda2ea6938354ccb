// The 2012 studio look's explorer toolbar strips: their ids by size, the
// history arrow's state per style, and the strips' blue turned into the
// accent pixel by pixel (the first accent choice leaves them; the
// background list only when it holds images).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Studio2012LookTest.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_explorer_test {

namespace {

// IsColourAtItsAlpha looks for this colour in the drawn strips;
// TheStripsHoldTheirCellsInTheReplacedBlue checks that each strip has some of it.
constexpr COLORREF kStripBlue = RGB(3, 132, 194);
// Differs from the strip blue in all three channels, so a pixel that stayed blue cannot pass for a
// replaced one.
constexpr COLORREF kOtherAccent = RGB(200, 40, 90);

// Premultiplied blue, green, red and alpha of every pixel of a list's strip.
std::vector<uint32_t> PixelsOf(const CKTToolBarImages& images)
{
    // Stays empty when the bitmap cannot be attached or is not 32 bits per pixel; the counts of
    // blue and replaced pixels in the tests then fall to 0 and fail.
    std::vector<uint32_t> pixels;
    CKTBitmapBits bits;
    if (!bits.AttachBitmap(images.GetImageWell()) || bits.BytesPerPixel() != 4) return pixels;
    for (int y = 0; y < bits.Height(); ++y) {
        const BYTE* row = bits.Row(y);
        for (int x = 0; x < bits.Width(); ++x, row += 4)
            pixels.push_back(uint32_t(row[0]) | uint32_t(row[1]) << 8 | uint32_t(row[2]) << 16 |
                             uint32_t(row[3]) << 24);
    }
    return pixels;
}

uint32_t Premultiplied(COLORREF colour, int alpha)
{
    // Integer division with 127 added rounds to the nearest value. At alpha 128 the strip blue
    // gives blue 194 * 128 = 24832, plus 127 over 255 = 97, green 66 and red 2, so the packed
    // pixel is 0x80024261.
    auto scaled = [alpha](int component) { return uint32_t((component * alpha + 127) / 255); };
    return scaled(GetBValue(colour)) | scaled(GetGValue(colour)) << 8 | scaled(GetRValue(colour)) << 16 |
           uint32_t(alpha) << 24;
}

bool IsColourAtItsAlpha(uint32_t pixel, COLORREF colour)
{
    // PixelsOf puts alpha in the top byte. Alpha 0 is ruled out because every colour premultiplied
    // by 0 is the same zero pixel, and all transparent pixels would count as blue.
    const int alpha = int(pixel >> 24);
    return alpha != 0 && pixel == Premultiplied(colour, alpha);
}

class KTVisualManagerVS2012ExplorerTest : public themetest::Studio2012LookTest {
protected:
    static void Load(CKTToolBarImages& images, UINT id, CSize size)
    {
        images.SetImageSize(size);
        // A failed assertion returns from Load alone; the calling test runs on with the list as it
        // is.
        ASSERT_TRUE(images.LoadById(id, KTGetResourceModule())) << id;
    }
};

}  // namespace

TEST_F(KTVisualManagerVS2012ExplorerTest, StripIdsAndTheHistoryArrowState)
{
    Look look(TRUE);
    // The argument picks the size: FALSE the strips with 25x25 and 76x29 cells, TRUE those with
    // 32x32 and 87x36.
    EXPECT_EQ(look.GetExplorerBackImageId(FALSE), 17284u);
    EXPECT_EQ(look.GetExplorerForwardImageId(FALSE), 17285u);
    EXPECT_EQ(look.GetExplorerBackImageId(TRUE), 17286u);
    EXPECT_EQ(look.GetExplorerForwardImageId(TRUE), 17287u);

    struct Case {
        Look::VS2012Style style;
        BOOL highlighted, disabled;
        int state;
    };
    // Dark has its own numbers: 4 is its disabled arrow but the normal one in Light and Blue,
    // whose disabled arrow is 2. Highlighted is 5 in both styles tried.
    const Case cases[] = {
        {Look::VS2012_Dark, FALSE, TRUE, 4},  {Look::VS2012_Dark, TRUE, FALSE, 5},
        {Look::VS2012_Dark, FALSE, FALSE, 3}, {Look::VS2012_Light, FALSE, TRUE, 2},
        {Look::VS2012_Light, TRUE, FALSE, 5}, {Look::VS2012_Light, FALSE, FALSE, 4},
        {Look::VS2012_Blue, FALSE, TRUE, 2},  {Look::VS2012_Blue, FALSE, FALSE, 4},
    };
    // One Look serves all the cases, so the state has to follow the style chosen after it was
    // built.
    for (const Case& c : cases) {
        Choose(c.style);
        EXPECT_EQ(look.GetExplorerNavButtonState(c.highlighted, FALSE, c.disabled), c.state)
            << c.style << c.highlighted << c.disabled;
    }
}

// Every strip holds its cells at the size the toolbar asks for, and each has
// blue to replace.
TEST_F(KTVisualManagerVS2012ExplorerTest, TheStripsHoldTheirCellsInTheReplacedBlue)
{
    struct Strip {
        UINT id;
        CSize size;
        int cells;
    };
    const Strip strips[] = {{17284, CSize(25, 25), 24}, {17285, CSize(76, 29), 4},
                            {17286, CSize(32, 32), 24}, {17287, CSize(87, 36), 4}};
    for (const Strip& s : strips) {
        CKTToolBarImages images;
        Load(images, s.id, s.size);
        EXPECT_EQ(images.GetCount(), s.cells) << s.id;
        int blue = 0;
        for (uint32_t pixel : PixelsOf(images)) blue += IsColourAtItsAlpha(pixel, kStripBlue) ? 1 : 0;
        EXPECT_GT(blue, 0) << s.id;
    }
}

TEST_F(KTVisualManagerVS2012ExplorerTest, RecolouringReplacesOnlyTheBlue)
{
    Look look(TRUE);
    CKTToolBarImages navigation, background, empty;
    Load(navigation, 17286, CSize(32, 32));
    Load(background, 17287, CSize(87, 36));
    // Copies taken before the first adjustment, since AdjustExplorerNavImages changes the lists in
    // place.
    const std::vector<uint32_t> navigationBefore = PixelsOf(navigation), backgroundBefore = PixelsOf(background);

    // The first accent: the strips stay as drawn.
    Look::m_AccentColorType = 0;
    look.UpdateColors();
    look.AdjustExplorerNavImages(navigation, background);
    EXPECT_EQ(PixelsOf(navigation), navigationBefore);
    EXPECT_EQ(PixelsOf(background), backgroundBefore);

    // Another accent: every blue pixel takes it at its own coverage, all others stay.
    Choose(Look::VS2012_Light, kOtherAccent);
    // The same Look must pick up the new accent here before it adjusts the strips.
    look.UpdateColors();
    look.AdjustExplorerNavImages(navigation, background);
    const struct {
        const std::vector<uint32_t>& before;
        std::vector<uint32_t> after;
    } lists[] = {{navigationBefore, PixelsOf(navigation)}, {backgroundBefore, PixelsOf(background)}};
    for (const auto& list : lists) {
        ASSERT_EQ(list.after.size(), list.before.size());
        int replaced = 0;
        for (size_t i = 0; i < list.before.size(); ++i) {
            // The pixel as it was decides which rule applies. 0x80024261 is the blue at alpha 128
            // and must become 0x8064142D: the same alpha with red 100, green 20 and blue 45.
            if (IsColourAtItsAlpha(list.before[i], kStripBlue)) {
                ASSERT_EQ(list.after[i], Premultiplied(kOtherAccent, int(list.before[i] >> 24))) << i;
                ++replaced;
            } else {
                ASSERT_EQ(list.after[i], list.before[i]) << i;
            }
        }
        EXPECT_GT(replaced, 0);
    }

    // A background list without images is left alone.
    look.AdjustExplorerNavImages(navigation, empty);
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetImageWell(), nullptr);
}

TEST_F(KTVisualManagerVS2012ExplorerTest, HighContrastLeavesTheStrips)
{
    Look look(TRUE);
    CKTToolBarImages navigation, background;
    Load(navigation, 17284, CSize(25, 25));
    Load(background, 17285, CSize(76, 29));
    const std::vector<uint32_t> before = PixelsOf(navigation);
    // With this accent the strips would be recoloured in normal colours, so high contrast is what
    // must keep them unchanged.
    Choose(Look::VS2012_Dark, kOtherAccent);
    themetest::UseHighContrast();
    look.UpdateColors();
    look.AdjustExplorerNavImages(navigation, background);
    EXPECT_EQ(PixelsOf(navigation), before);
}

}  // namespace kt_visual_manager_vs2012_explorer_test

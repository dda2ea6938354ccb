// The skinned look's scroll bars with skins painted in memory (one solid
// colour per skin and image, SkinFixtures.h): which of the sixteen skins and
// which image a track, button and thumb take by orientation, variant and
// state, the arrow glyphs and their variants, the thumb icon's room, and
// the gradient look's drawing without skins. Pixels are compared exactly (tolerance 0).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Look2007TestSupport.h"
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManager2007.h"

using look2007test::Look2007Test;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using skintest::FrameColor;
using skintest::MakeSkin;
using themetest::DcOf;

namespace scrollbars2007test {

// Fills a canvas before painting. A pixel that still holds it was left alone by the drawing, which
// the last test counts; SkinAt answers (0, -1) for it because it matches no skin colour.
constexpr uint32_t kEmpty = 0x123456u;

// Skin number of a part: back 1, item 2, thumb 3, icon 4; plus 4 for the
// vertical orientation and 8 for variant 1.
int SkinNumber(int part, int orientation, int variant) { return 1 + part + 4 * orientation + 8 * variant; }

// Runs one drawing on a fresh 40 by 40 canvas and hands the canvas over to the caller. The
// rectangles used by the tests must stay inside that size, since their pixels are read back
// afterwards.
std::unique_ptr<PixelCanvas> Paint(const std::function<void(CDC*)>& paint)
{
    // The fill has 0xFF in the top byte, whereas pixels are later compared with kEmpty without
    // that byte.
    auto canvas = std::make_unique<PixelCanvas>(40, -40, 0xFF000000u | kEmpty);
    DcOf dc(canvas->dc());
    paint(dc.get());
    return canvas;
}

// (skin, image) at a pixel; (0, -1) for none.
std::pair<int, int> SkinAt(const PixelCanvas& canvas, int x, int y)
{
    // The first match wins, so the skins need distinct colours. Sixteen is the highest number
    // SkinNumber gives: 1 + 3 + 4 + 8 for the vertical icon of variant 1. Four images is the
    // largest count, that of the item skin.
    for (int skin = 1; skin <= 16; ++skin)
        for (int frame = 0; frame < 4; ++frame)
            if (canvas.rgb(x, y) == PixelOf(FrameColor(skin, frame))) return {skin, frame};
    return {0, -1};
}

// Gives the tests a look whose sixteen scroll bar renderers are filled by hand instead of by a
// style, and two bars that differ in m_nStyle, which is what selects the variant.
class KTVisualManager2007ScrollBarsTest : public Look2007Test {
protected:
    void SetUp() override
    {
        // The base set-up runs first; the skins are painted on top of what it prepares.
        Look2007Test::SetUp();
        // No style is loaded here, so the flag is set by hand. Without it the look falls back to
        // the gradient drawing and ignores the skins made below.
        look.m_bStyleLoaded = TRUE;
        // The indices are [orientation][variant], with 0 for horizontal. The vertical thumb of
        // variant 0, for example, gets skin 1 + 2 + 4 + 0 = 7.
        for (int orientation = 0; orientation < 2; ++orientation) {
            for (int variant = 0; variant < 2; ++variant) {
                // The last number is the image count: two for the back (at rest, pressed), four
                // for the item (at rest, pointer over the bar, pressed, disabled), three for the
                // thumb and its icon.
                MakeSkin(look.m_ctrlScrollBarBack[orientation][variant], SkinNumber(0, orientation, variant), 2);
                MakeSkin(look.m_ctrlScrollBarItem[orientation][variant], SkinNumber(1, orientation, variant), 4);
                MakeSkin(look.m_ctrlScrollBarThumbBack[orientation][variant], SkinNumber(2, orientation, variant), 3);
                // The 6 by 6 size is what the thumb test relies on when it counts 36 icon pixels
                // and works out where they start.
                MakeSkin(look.m_ctrlScrollBarThumbIcon[orientation][variant], SkinNumber(3, orientation, variant), 3,
                         CSize(6, 6), CRect(1, 1, 1, 1));
            }
        }
        // Style 2 makes this bar take variant 0. The standard bar keeps its initial style and
        // takes variant 1.
        plain.m_nStyle = 2;
    }
    CKTVisualManager2007 look{TRUE};
    CKTScrollBar plain, standard;
};

}  // namespace scrollbars2007test
using namespace scrollbars2007test;

// Draws a button and then a track for each row, reading the skin and image back from the colour of
// single pixels.
TEST_F(KTVisualManager2007ScrollBarsTest, SkinAndImageByOrientationVariantAndState)
{
    const struct {
        const char* name;
        bool plainBar, horizontal, pressed, hotPart, disabled;
        std::pair<int, int> item;  // the button's item skin under its middle
    } cases[] = {
        {"horizontal, variant 1, at rest", false, true, false, false, false, {SkinNumber(1, 0, 1), 0}},
        {"vertical, variant 1, at rest", false, false, false, false, false, {SkinNumber(1, 1, 1), 0}},
        {"style 2: variant 0", true, true, false, false, false, {SkinNumber(1, 0, 0), 0}},
        {"the pointer over the bar", false, true, false, true, false, {SkinNumber(1, 0, 1), 1}},
        {"pressed", false, true, true, true, false, {SkinNumber(1, 0, 1), 2}},
        {"disabled beats pressed", false, false, true, true, true, {SkinNumber(1, 1, 1), 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTScrollBar& bar = c.plainBar ? plain : standard;
        // Any part other than none counts as the pointer being over the bar. The button call below
        // keeps its fifth argument FALSE throughout, so image 1 can come only from this field.
        bar.m_nHotPart = c.hotPart ? CKTScrollBarImpl::kPartNone + 1 : CKTScrollBarImpl::kPartNone;
        const auto button = Paint([&](CDC* dc) {
            look.DrawScrollBarButton(dc, &bar, CRect(0, 0, 20, 20), c.horizontal, FALSE, c.pressed, TRUE, c.disabled);
        });
        // This pixel lies inside the item, clear of the edge row or column where the back shows
        // and not covered by the arrow.
        EXPECT_EQ(SkinAt(*button, 3, 3), c.item);
        // The back shows in the pixel row (or column) the item leaves across the bar.
        const int back = SkinNumber(0, c.horizontal ? 0 : 1, c.plainBar ? 0 : 1);
        // The item leaves row 0 free on a horizontal bar and column 0 on a vertical one. The back
        // there stays at image 0 even when the button is pressed or disabled.
        EXPECT_EQ(c.horizontal ? SkinAt(*button, 10, 0) : SkinAt(*button, 0, 10), std::make_pair(back, 0));
        // The disabled flag of the row is not passed on to the track, so the row where disabled
        // beats pressed still expects track image 1.
        const auto track = Paint([&](CDC* dc) {
            look.DrawScrollBarTrack(dc, &bar, CRect(0, 0, 20, 20), c.horizontal, FALSE, FALSE, c.pressed, FALSE);
        });
        EXPECT_EQ(SkinAt(*track, 10, 10), std::make_pair(back, c.pressed ? 1 : 0));
    }
}

TEST_F(KTVisualManager2007ScrollBarsTest, ThumbAndItsIcon)
{
    const struct {
        const char* name;
        BOOL hot, pressed;
        CRect rect;
        int image;
        bool icon;
    } cases[] = {
        {"at rest with room for the icon", FALSE, FALSE, CRect(0, 0, 30, 16), 0, true},
        {"hot", TRUE, FALSE, CRect(0, 0, 30, 16), 1, true},
        {"pressed", TRUE, TRUE, CRect(0, 0, 30, 16), 2, true},
        {"exactly 4 pixels larger across: the icon", FALSE, FALSE, CRect(0, 0, 30, 12), 0, true},
        {"3 pixels larger: no icon", FALSE, FALSE, CRect(0, 0, 30, 11), 0, false},
    };
    // The icon's room is measured after one pixel is taken off each side across the bar. A height
    // of 12 leaves 10, which is 4 more than the 6 pixel icon, so it is drawn; 11 leaves 9, only 3
    // more, and it is dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standard.m_nHotPart = CKTScrollBarImpl::kPartNone;
        const auto thumb = Paint([&](CDC* dc) {
            look.DrawScrollBarThumb(dc, &standard, c.rect, TRUE, c.hot, c.pressed, FALSE);
        });
        // The thumb skin is probed at its left end, well before the icon, which starts at x = 13
        // in a rectangle 30 wide.
        EXPECT_EQ(SkinAt(*thumb, 2, 3), std::make_pair(SkinNumber(2, 0, 1), c.image));
        // The icon takes the same image number as the thumb. A count of 36 means that the whole 6
        // by 6 icon is visible, neither clipped nor painted over.
        const int iconPixels = thumb->count(PixelOf(FrameColor(SkinNumber(3, 0, 1), c.image)));
        EXPECT_EQ(iconPixels, c.icon ? 36 : 0);
        if (c.icon) {
            // Centred in the rectangle (one pixel in across the bar), moved one right and down.
            const CRect across(c.rect.left, c.rect.top + 1, c.rect.right, c.rect.bottom - 1);
            // For the 30 by 16 rectangle, across runs from y = 1 to 15, giving left = 0 + 1 + 24 /
            // 2 = 13 and top = 1 + 1 + 8 / 2 = 6. With height 12 the top becomes 1 + 1 + 4 / 2 =
            // 4.
            const int left = across.left + 1 + (across.Width() - 6) / 2, top = across.top + 1 + (across.Height() - 6) / 2;
            EXPECT_EQ(SkinAt(*thumb, left, top), std::make_pair(SkinNumber(3, 0, 1), c.image));
        }
    }
}

TEST_F(KTVisualManager2007ScrollBarsTest, ArrowGlyphsAndTheBlackStyleIdleException)
{
    // The colour style is static and so shared by all looks; it is kept here and put back at the
    // end.
    const int style = CKTVisualManager2007::m_nColorStyle;
    // Light grey needs three things at once: the black style, variant 0 and no pointer over the
    // bar. The three rows after the light grey one change one of these each and get the recoloured
    // glyph again.
    const struct {
        const char* name;
        int colorStyle;
        bool plainBar, hotPart, horizontal, first;
        int glyph, variant;
    } cases[] = {
        {"vertical first: up", CKTVisualManager2007::ColorStyleBlue, false, false, false, true, 24, CMenuGlyphs::kRecolored},
        {"vertical second: down", CKTVisualManager2007::ColorStyleBlue, false, false, false, false, 13, CMenuGlyphs::kRecolored},
        {"horizontal first: left", CKTVisualManager2007::ColorStyleBlue, false, false, true, true, 21, CMenuGlyphs::kRecolored},
        {"horizontal second: right", CKTVisualManager2007::ColorStyleBlue, false, false, true, false, 20, CMenuGlyphs::kRecolored},
        {"black, variant 0, idle: light grey", CKTVisualManager2007::ColorStyleBlack, true, false, false, true, 24,
         CMenuGlyphs::kLightGray},
        {"black, variant 0, pointer over it", CKTVisualManager2007::ColorStyleBlack, true, true, false, true, 24,
         CMenuGlyphs::kRecolored},
        {"black, variant 1, idle", CKTVisualManager2007::ColorStyleBlack, false, false, false, true, 24,
         CMenuGlyphs::kRecolored},
        {"blue, variant 0, idle", CKTVisualManager2007::ColorStyleBlue, true, false, false, true, 24, CMenuGlyphs::kRecolored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTVisualManager2007::m_nColorStyle = c.colorStyle;
        CKTScrollBar& bar = c.plainBar ? plain : standard;
        bar.m_nHotPart = c.hotPart ? CKTScrollBarImpl::kPartNone + 1 : CKTScrollBarImpl::kPartNone;
        // Starting at -1 makes an output that the call leaves unset fail the comparison.
        int glyph = -1, variant = -1;
        // The skins are looked up from the bar and orientation first, then handed to the glyph
        // choice. Nothing is painted.
        look.ScrollBarGlyph(look.ScrollBarSkinsFor(&bar, c.horizontal), &bar, c.horizontal, c.first, glyph, variant);
        EXPECT_EQ(glyph, c.glyph);
        EXPECT_EQ(variant, c.variant);
    }
    // The checks in the loop are EXPECT, which do not leave the test, so a failing row still gets
    // here.
    CKTVisualManager2007::m_nColorStyle = style;
}

TEST_F(KTVisualManager2007ScrollBarsTest, WithoutSkinsTheGradientLookDraws)
{
    // The renderers filled in SetUp stay filled. The flag alone must turn the look to the gradient
    // drawing.
    look.m_bStyleLoaded = FALSE;
    // Makes the same three calls through the base class, so virtual dispatch picks the look's or
    // the gradient look's version. The button, thumb and track rectangles do not overlap, and none
    // hides a difference in another.
    const auto paint = [&](CKTVisualManager& which) {
        return Paint([&](CDC* dc) {
            which.DrawScrollBarButton(dc, &standard, CRect(0, 0, 20, 20), TRUE, TRUE, TRUE, TRUE, FALSE);
            which.DrawScrollBarThumb(dc, &standard, CRect(0, 20, 30, 36), TRUE, TRUE, FALSE, FALSE);
            which.DrawScrollBarTrack(dc, &standard, CRect(20, 0, 40, 20), TRUE, FALSE, FALSE, TRUE, FALSE);
        });
    };
    CKTVisualManager2003 gradient(TRUE);
    const auto mine = paint(look), theirs = paint(gradient);
    // ASSERT stops at the first differing pixel instead of reporting up to 1600 of them.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(mine->rgb(x, y), theirs->rgb(x, y)) << x << ", " << y;
    // Two untouched canvases would also be equal, so at least one of the 1600 pixels must have
    // changed.
    EXPECT_LT(mine->count(kEmpty), 40 * 40) << "something was drawn";
}

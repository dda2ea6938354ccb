// The skinned look's controls drawn with skins painted in memory (one solid
// colour per skin and image, SkinFixtures.h): check boxes and radio buttons,
// progress bars (marquee, chunk and edge), combo drop buttons and borders,
// edit borders, spin buttons, push buttons, clear buttons, group boxes and
// the dialog background. Pixels are compared exactly (tolerance 0).
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "Look2007TestSupport.h"
#include "PixelDiff.h"
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTSliderCtrl.h"
#include "toolkit/controls/datetime/KTDateTimeCtrl.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2007.h"

using look2007test::Look2007Test;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using skintest::FrameAt;
using skintest::FrameColor;
using skintest::MakeSkin;
using themetest::DcOf;

namespace controls2007test {

// The canvas colour before drawing, used to show that a pixel was left alone. It is already a
// pixel value, so it is compared directly, while a COLORREF goes through PixelOf first.
constexpr uint32_t kBlank = 0x123456u;

// Numbers that tell the painted skins apart: FrameColor gives the colour for a skin and image, and
// FrameAt turns a pixel back into the image index, or -1 if the pixel is not of that skin. Some
// later tests use plain numbers from 20 up, which stay clear of the 13 values here.
enum SkinId { kCheck = 1, kRadio, kProgressBack, kProgressNormal, kProgressExt, kInfinity, kProgressBackV,
              kProgressNormalV, kProgressExtV, kComboBtn, kPush, kGroup, kComboRibbonBtn };

// Runs one paint callback on a new canvas and hands that canvas to the caller, so drawings cannot
// leak into one another. The default size of 40 x 24 is what the pixel counts below assume when no
// size is given.
std::unique_ptr<PixelCanvas> Draw(const std::function<void(CDC*)>& paint, int width = 40, int height = 24)
{
    return skintest::Painted(paint, width, height, 0xFF000000u | kBlank);
}

// The tests install skins straight into the look's members and read no style description, so a
// skin a test does not make is not there to be drawn.
class KTVisualManager2007ControlsTest : public Look2007Test {
protected:
    void SetUp() override
    {
        Look2007Test::SetUp();
        // Marks the skins as present without a style having been read. Tests that clear it get the
        // drawing without skins.
        look.m_bStyleLoaded = TRUE;
        // With this off, a checked box takes its mark from the skin image; CheckBoxAndRadioImages
        // turns it on to cover the painted mark.
        look.m_bOwnCheckMark = FALSE;
    }
    // The combo button's colour sets: normal 10, disabled 20, highlighted
    // 30, pressed 40 (grey levels), each border one level above its fill.
    void UseComboButtonColours()
    {
        // Start and finish are equal in each set, so the gradient is flat and a pixel inside can
        // be compared exactly wherever it lies.
        look.m_clrComboBtnGradientStartNormal = look.m_clrComboBtnGradientFinishNormal = RGB(10, 10, 10);
        look.m_clrComboBtnBorderNormal = RGB(11, 11, 11);
        look.m_clrComboBtnGradientStartDisabled = look.m_clrComboBtnGradientFinishDisabled = RGB(20, 20, 20);
        look.m_clrComboBtnBorderDisabled = RGB(21, 21, 21);
        look.m_clrComboBtnGradientStartHighlighted = look.m_clrComboBtnGradientFinishHighlighted = RGB(30, 30, 30);
        look.m_clrComboBtnBorderHighlighted = RGB(31, 31, 31);
        look.m_clrComboBtnGradientStartPressed = look.m_clrComboBtnGradientFinishPressed = RGB(40, 40, 40);
        look.m_clrComboBtnBorderPressed = RGB(41, 41, 41);
    }
    CKTVisualManager2007 look{TRUE};
};

}  // namespace controls2007test
using namespace controls2007test;

// The image index is the check value times 4 plus the row for the state, so a disabled box with
// check value 2 uses image 2 * 4 + 3 = 11, the last of the 12. Radio buttons use the same rows
// with two groups, 0 to 3 unchecked and 4 to 7 checked.
TEST_F(KTVisualManager2007ControlsTest, CheckBoxAndRadioImages)
{
    // A 12 x 12 image with 2-pixel sides: its interior is 8 x 8.
    MakeSkin(look.m_ctrlRibbonBtnCheck, kCheck, 12, CSize(12, 12));
    MakeSkin(look.m_ctrlRibbonBtnRadio, kRadio, 8, CSize(12, 12));
    // Pressed counts only together with hot: a button held down with the pointer moved off it goes
    // back to row 0. Disabled wins over both.
    const struct {
        const char* name;
        BOOL hot, enabled, pressed;
        int inRow;
    } states[] = {
        {"normal", FALSE, TRUE, FALSE, 0},           {"hot", TRUE, TRUE, FALSE, 1},
        {"pressed and hot", TRUE, TRUE, TRUE, 2},    {"pressed, not hot", FALSE, TRUE, TRUE, 0},
        {"disabled beats hot and pressed", TRUE, FALSE, TRUE, 3},
    };
    for (const auto& s : states) {
        for (int check = 0; check < 3; ++check) {
            SCOPED_TRACE(std::string(s.name) + " check " + std::to_string(check));
            const auto box = Draw([&](CDC* dc) { look.DrawThemedCheckBox(dc, CRect(0, 0, 20, 20), s.hot, check, s.enabled, s.pressed); });
            EXPECT_EQ(FrameAt(*box, kCheck, 10, 10), check * 4 + s.inRow);
            // The 12 x 12 image sits unstretched in the 20 x 20 rectangle, so exactly its 8 x 8
            // interior, 64 pixels, has the image's colour. A stretched image would give more.
            EXPECT_EQ(box->count(PixelOf(FrameColor(kCheck, check * 4 + s.inRow))), 64) << "centred at its own size";
        }
        for (const BOOL checked : {FALSE, TRUE}) {
            const auto radio = Draw([&](CDC* dc) { look.DrawThemedRadioButton(dc, CRect(0, 0, 20, 20), s.hot, checked, s.enabled, s.pressed); });
            EXPECT_EQ(FrameAt(*radio, kRadio, 10, 10), (checked ? 4 : 0) + s.inRow) << s.name;
        }
    }
    // Narrower than the image: the check box's interior is stretched over it.
    const auto narrow = Draw([&](CDC* dc) { look.DrawThemedCheckBox(dc, CRect(0, 0, 10, 10), FALSE, 0, TRUE, FALSE); });
    // 100 is the whole 10 x 10 rectangle, so no side of the image is left in it.
    EXPECT_EQ(narrow->count(PixelOf(FrameColor(kCheck, 0))), 100);
    // Scaled drawing: stretched, a checked box on row 0 with the mark painted over it.
    look.m_bOwnCheckMark = TRUE;
    // The painted mark takes this colour, which is in none of the skins, so it can be counted
    // apart from the box.
    look.m_clrRibbonBtnTextNormal = RGB(200, 0, 100);
    const auto scaled = Draw([&](CDC* dc) { look.DrawThemedCheckBox(dc, CRect(0, 0, 30, 30), FALSE, 1, TRUE, FALSE); }, 30, 30);
    // Image 0 and not 4: when the look paints the mark itself, the box under it must be the
    // unchecked image, or two marks would lie on top of each other.
    EXPECT_EQ(FrameAt(*scaled, kCheck, 1, 1), 0);
    EXPECT_GT(scaled->count(PixelOf(RGB(200, 0, 100))), 0);
    // The stretched box covers the whole 30 x 30 canvas, so whatever is not in its colour is the
    // mark, and these bounds are the mark's own.
    const RECT mark = scaled->boundsExcept(PixelOf(FrameColor(kCheck, 0)));
    // The mark has to keep to the middle third of the 30 pixels, between 10 and 20.
    EXPECT_GE(mark.left, 10);
    EXPECT_LE(mark.right, 20);
    const auto radioScaled = Draw([&](CDC* dc) { look.DrawThemedRadioButton(dc, CRect(0, 0, 30, 30), FALSE, TRUE, TRUE, FALSE); }, 30, 30);
    // A radio button has no painted mark. Its checked image 4 is stretched over all 30 x 30 = 900
    // pixels even with m_bOwnCheckMark set.
    EXPECT_EQ(radioScaled->count(PixelOf(FrameColor(kRadio, 4))), 900);
    // Right to left: the skins are mirrored only while they are drawn.
    globalData.bIsRTL = TRUE;
    // The picture is thrown away; this call matters for the mirror flag it must have cleared again
    // when it returns.
    Draw([&](CDC* dc) { look.DrawThemedCheckBox(dc, CRect(0, 0, 20, 20), FALSE, 1, TRUE, FALSE); });
    // globalData is shared by the whole test program, so the flag goes back before anything else
    // is drawn.
    globalData.bIsRTL = FALSE;
    EXPECT_FALSE(look.m_ctrlRibbonBtnCheck.IsMirror());
}

// The position within the range picks one of four images, laid over the background. Positions
// outside the range are held to its ends, so 500 in 0 to 99 gives image 3 and -5 gives image 0. A
// range that is empty or reversed has no share to work out and leaves the background alone.
TEST_F(KTVisualManager2007ControlsTest, ProgressBarMarquee)
{
    MakeSkin(look.m_ctrlRibbonProgressBack, kProgressBack, 1, CSize(8, 8), CRect(2, 2, 2, 2));
    MakeSkin(look.m_ctrlRibbonProgressInfinity, kInfinity, 4, CSize(8, 8), CRect(1, 1, 1, 1));
    // The full int range spans 4294967295 steps, more than an int can hold, so a difference taken
    // in int would overflow and pick a wrong image or none.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const struct {
        const char* name;
        int position, minimum, maximum;
        int frame;  // -1: the background only
    } cases[] = {
        {"at the minimum", 0, 0, 99, 0},
        {"at the maximum", 99, 0, 99, 3},
        {"in the middle", 50, 0, 99, 2},
        {"past the maximum", 500, 0, 99, 3},
        {"before the minimum", -5, 0, 99, 0},
        {"equal minimum and maximum", 5, 5, 5, -1},
        {"a reversed range", 5, 10, 0, -1},
        {"the whole int range", kMax, kMin, kMax, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto canvas = Draw([&](CDC* dc) {
            // The chunk rectangle is empty because the marquee works from the position and the
            // range.
            look.DrawThemedProgressBar(dc, CRect(0, 0, 40, 12), CRect(), FALSE, TRUE, c.position, c.minimum, c.maximum);
        });
        EXPECT_EQ(FrameAt(*canvas, kInfinity, 20, 6), c.frame);
        // This pixel lies in the background's 2-pixel side, outside the area the marquee image
        // fills, so the background shows here in each case.
        EXPECT_EQ(FrameAt(*canvas, kProgressBack, 1, 1), 0);
        // A result of -1 says merely that the pixel is not a marquee image; this check adds that
        // the background is what shows there.
        if (c.frame < 0) {
            EXPECT_EQ(FrameAt(*canvas, kProgressBack, 20, 6), 0);
        }
    }
    // A skin without images draws only the background.
    look.m_ctrlRibbonProgressInfinity.CleanUp();
    // Position 5 in 0 to 10 would pick an image if there were one, so the missing images alone
    // explain the plain background.
    const auto empty = Draw([&](CDC* dc) { look.DrawThemedProgressBar(dc, CRect(0, 0, 40, 12), CRect(), FALSE, TRUE, 5, 0, 10); });
    EXPECT_EQ(empty->count(PixelOf(FrameColor(kProgressBack, 0))), 40 * 12);
}

// A bar is drawn in three layers: background, chunk, and a short edge image where the chunk ends.
// The edge is 3 pixels deep along the bar, horizontally 3 x 8 and vertically 8 x 3, which fixes
// the positions probed below.
TEST_F(KTVisualManager2007ControlsTest, ProgressBarChunkAndEdge)
{
    MakeSkin(look.m_ctrlRibbonProgressBack, kProgressBack, 1, CSize(8, 8), CRect(2, 2, 2, 2));
    MakeSkin(look.m_ctrlRibbonProgressNormal, kProgressNormal, 1, CSize(8, 8), CRect(1, 1, 1, 1));
    MakeSkin(look.m_ctrlRibbonProgressNormalExt, kProgressExt, 1, CSize(3, 8), CRect(1, 1, 1, 1));
    MakeSkin(look.m_ctrlRibbonProgressBackV, kProgressBackV, 1, CSize(8, 8), CRect(2, 2, 2, 2));
    MakeSkin(look.m_ctrlRibbonProgressNormalV, kProgressNormalV, 1, CSize(8, 8), CRect(1, 1, 1, 1));
    MakeSkin(look.m_ctrlRibbonProgressNormalExtV, kProgressExtV, 1, CSize(8, 3), CRect(1, 1, 1, 1));
    // Horizontal: bar 40 x 12, inner 2..38 x 2..10; the chunk up to x 20.
    const auto horizontal = Draw([&](CDC* dc) {
        // The clip is one column narrower than the bar and the canvas, so the check afterwards can
        // tell a restored clip from one that was dropped or replaced by the bar's own.
        dc->IntersectClipRect(CRect(0, 0, 39, 24));
        look.DrawThemedProgressBar(dc, CRect(0, 0, 40, 12), CRect(2, 2, 20, 10), FALSE, FALSE, 50, 0, 100);
        CRect clip;
        dc->GetClipBox(&clip);
        EXPECT_EQ(clip, CRect(0, 0, 39, 24)) << "the caller's clip comes back";
    });
    // The chunk's right side, 20, is exclusive: column 19 is its last, the edge takes 20 to 22,
    // and from 23 on the background shows again.
    EXPECT_EQ(FrameAt(*horizontal, kProgressNormal, 19, 6), 0);
    EXPECT_EQ(FrameAt(*horizontal, kProgressNormal, 2, 6), 0);
    EXPECT_EQ(FrameAt(*horizontal, kProgressExt, 20, 6), 0);
    EXPECT_EQ(FrameAt(*horizontal, kProgressExt, 22, 6), 0);
    EXPECT_EQ(FrameAt(*horizontal, kProgressBack, 23, 6), 0);
    // A full chunk has no edge; an empty one at the minimum draws nothing more.
    const auto full = Draw([&](CDC* dc) { look.DrawThemedProgressBar(dc, CRect(0, 0, 40, 12), CRect(2, 2, 38, 10), FALSE, FALSE, 100, 0, 100); });
    // The chunk ends at 38, the inner right side, so there is no room left for an edge.
    EXPECT_EQ(full->count(PixelOf(FrameColor(kProgressExt, 0))), 0);
    EXPECT_EQ(FrameAt(*full, kProgressNormal, 37, 6), 0);
    // An empty chunk alone does not decide whether the edge is drawn. At position 0, the minimum,
    // nothing is added, while at position 1 below the same empty chunk does get an edge.
    const auto none = Draw([&](CDC* dc) { look.DrawThemedProgressBar(dc, CRect(0, 0, 40, 12), CRect(), FALSE, FALSE, 0, 0, 100); });
    EXPECT_EQ(none->count(PixelOf(FrameColor(kProgressBack, 0))), 40 * 12);
    // An empty chunk above the minimum: the edge at the inner left edge.
    const auto edgeOnly = Draw([&](CDC* dc) { look.DrawThemedProgressBar(dc, CRect(0, 0, 40, 12), CRect(), FALSE, FALSE, 1, 0, 100); });
    // The edge starts at the inner left side, column 2, and so covers columns 2 to 4; column 3 is
    // its middle.
    EXPECT_EQ(FrameAt(*edgeOnly, kProgressExt, 3, 6), 0);
    EXPECT_EQ(edgeOnly->count(PixelOf(FrameColor(kProgressNormal, 0))), 0);
    // Vertical: bar 12 x 40, inner 2..10 x 2..38; the chunk from y 24 down.
    const auto vertical = Draw([&](CDC* dc) { look.DrawThemedProgressBar(dc, CRect(0, 0, 12, 40), CRect(2, 24, 10, 38), TRUE, FALSE, 50, 0, 100); }, 12, 40);
    // A vertical bar fills from the bottom, so the edge lies above the chunk: the chunk starts at
    // row 24, the edge takes rows 21 to 23 and row 20 is background.
    EXPECT_EQ(FrameAt(*vertical, kProgressNormalV, 6, 24), 0);
    EXPECT_EQ(FrameAt(*vertical, kProgressNormalV, 6, 37), 0);
    EXPECT_EQ(FrameAt(*vertical, kProgressExtV, 6, 23), 0);
    EXPECT_EQ(FrameAt(*vertical, kProgressExtV, 6, 21), 0);
    EXPECT_EQ(FrameAt(*vertical, kProgressBackV, 6, 20), 0);
}

// Covers both ways of drawing the drop button, first by skin and then by colour sets once the skin
// is gone, and after that the borders of combo and edit boxes.
TEST_F(KTVisualManager2007ControlsTest, ComboDropButtonAndBorders)
{
    MakeSkin(look.m_ctrlComboBoxBtn, kComboBtn, 4, CSize(8, 8), CRect(1, 1, 1, 1));
    // Disabled is tried with pressed and hot also set, and pressed with hot set, so the rows fix
    // the order of precedence as well as the images.
    const struct {
        const char* name;
        BOOL disabled, pressed, hot;
        int frame;
    } cases[] = {{"normal", FALSE, FALSE, FALSE, 0}, {"hot", FALSE, FALSE, TRUE, 1},
                 {"dropped", FALSE, TRUE, TRUE, 2},  {"disabled", TRUE, TRUE, TRUE, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto canvas = Draw([&](CDC* dc) { look.DrawComboDropButton(dc, CRect(10, 5, 26, 19), c.disabled, c.pressed, c.hot, nullptr); });
        // Enlarged by one pixel at the top, right and bottom.
        EXPECT_EQ(FrameAt(*canvas, kComboBtn, 10, 4), c.frame);
        // The rectangle 10, 5, 26, 19 grows to 10, 4, 27, 20. Right and bottom are exclusive, so
        // column 26 and row 19 are the last ones painted, and columns 9 and 27 beside them stay
        // blank.
        EXPECT_EQ(FrameAt(*canvas, kComboBtn, 26, 19), c.frame);
        EXPECT_EQ(canvas->rgb(9, 10), kBlank);
        EXPECT_EQ(canvas->rgb(27, 10), kBlank);
    }
    // Without the skin: the colour sets, the normal border in the start colour.
    look.m_ctrlComboBoxBtn.CleanUp();
    look.m_clrComboBtnGradientStartNormal = RGB(10, 10, 10);
    look.m_clrComboBtnGradientFinishNormal = RGB(10, 10, 10);
    // A colour used nowhere else here: if the normal border colour were drawn, the first row below
    // would show it in place of the start colour.
    look.m_clrComboBtnBorderNormal = RGB(99, 0, 0);
    look.m_clrComboBtnGradientStartDisabled = look.m_clrComboBtnGradientFinishDisabled = RGB(20, 20, 20);
    // kNoColor asks for no border at all, so the frame's pixels must stay as they were.
    look.m_clrComboBtnBorderDisabled = CKTVisualManager2007::kNoColor;
    look.m_clrComboBtnGradientStartHighlighted = look.m_clrComboBtnGradientFinishHighlighted = RGB(30, 30, 30);
    look.m_clrComboBtnBorderHighlighted = RGB(31, 31, 31);
    look.m_clrComboBtnGradientStartPressed = look.m_clrComboBtnGradientFinishPressed = RGB(40, 40, 40);
    look.m_clrComboBtnBorderPressed = RGB(41, 41, 41);
    const struct {
        const char* name;
        BOOL disabled, pressed, hot;
        COLORREF fill, frame;
    } colours[] = {
        {"normal: framed in its start colour", FALSE, FALSE, FALSE, RGB(10, 10, 10), RGB(10, 10, 10)},
        {"hot", FALSE, FALSE, TRUE, RGB(30, 30, 30), RGB(31, 31, 31)},
        {"dropped", FALSE, TRUE, TRUE, RGB(40, 40, 40), RGB(41, 41, 41)},
        {"disabled, no border", TRUE, FALSE, FALSE, RGB(20, 20, 20), kBlank},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(c.name);
        const auto canvas = Draw([&](CDC* dc) { look.DrawComboDropButton(dc, CRect(10, 5, 26, 19), c.disabled, c.pressed, c.hot, nullptr); });
        EXPECT_EQ(canvas->rgb(12, 8), PixelOf(c.fill));
        // Column 26 belongs to the enlarged rectangle, just outside the fill, so it shows the
        // frame or else the canvas. kBlank stands for "no frame" in the table and is a pixel value
        // already, so it must not go through PixelOf.
        EXPECT_EQ(canvas->rgb(26, 12), c.frame == kBlank ? kBlank : PixelOf(c.frame));
    }
    // Borders: combo by state, edit by state, each one pixel in.
    look.m_clrComboBorderNormal = RGB(1, 0, 0);
    look.m_clrComboBorderDisabled = RGB(2, 0, 0);
    look.m_clrComboBorderHighlighted = RGB(3, 0, 0);
    look.m_clrComboBorderPressed = RGB(4, 0, 0);
    look.m_clrEditBorderNormal = RGB(5, 0, 0);
    look.m_clrEditBorderDisabled = RGB(6, 0, 0);
    look.m_clrEditBorderHighlighted = RGB(7, 0, 0);
    // Disabled wins over hot and pressed together, and pressed wins over hot.
    const struct {
        BOOL disabled, hot, pressed;
        COLORREF combo;
    } combo[] = {{FALSE, FALSE, FALSE, RGB(1, 0, 0)}, {TRUE, TRUE, TRUE, RGB(2, 0, 0)},
                 {FALSE, TRUE, FALSE, RGB(3, 0, 0)},  {FALSE, TRUE, TRUE, RGB(4, 0, 0)}};
    for (const auto& c : combo) {
        const auto canvas = Draw([&](CDC* dc) { look.DrawComboBoxBorder(dc, CRect(0, 0, 40, 24), c.disabled, c.hot, c.pressed); });
        EXPECT_EQ(canvas->rgb(1, 10), PixelOf(c.combo));
        // The outermost ring belongs to the caller and stays untouched; the border starts at
        // column 1.
        EXPECT_EQ(canvas->rgb(0, 10), kBlank);
    }
    const struct {
        BOOL disabled, highlighted;
        COLORREF edit;
    } edit[] = {{FALSE, FALSE, RGB(5, 0, 0)}, {TRUE, TRUE, RGB(6, 0, 0)}, {FALSE, TRUE, RGB(7, 0, 0)}};
    for (const auto& c : edit) {
        const auto canvas = Draw([&](CDC* dc) { look.DrawEditBoxBorder(dc, CRect(0, 0, 40, 24), c.disabled, c.highlighted); });
        // The far corner of the same inset border: 40 - 2 = 38 and 24 - 2 = 22.
        EXPECT_EQ(canvas->rgb(38, 22), PixelOf(c.edit));
    }
}

// A spin button is two drop-button-like halves coloured by one state number. Normal and disabled
// have no border here, so their halves are plain fills right to the edge.
TEST_F(KTVisualManager2007ControlsTest, SpinButtonHalves)
{
    look.m_clrComboBtnGradientStartNormal = look.m_clrComboBtnGradientFinishNormal = RGB(10, 10, 10);
    look.m_clrComboBtnBorderNormal = CKTVisualManager2007::kNoColor;
    look.m_clrComboBtnGradientStartDisabled = look.m_clrComboBtnGradientFinishDisabled = RGB(20, 20, 20);
    look.m_clrComboBtnBorderDisabled = CKTVisualManager2007::kNoColor;
    look.m_clrComboBtnGradientStartHighlighted = look.m_clrComboBtnGradientFinishHighlighted = RGB(30, 30, 30);
    look.m_clrComboBtnBorderHighlighted = RGB(31, 31, 31);
    look.m_clrComboBtnGradientStartPressed = look.m_clrComboBtnGradientFinishPressed = RGB(40, 40, 40);
    look.m_clrComboBtnBorderPressed = RGB(41, 41, 41);
    const COLORREF rest = RGB(10, 10, 10), grey = RGB(20, 20, 20), hot = RGB(30, 30, 30), pressed = RGB(40, 40, 40);
    // The low two bits are a value and not two flags: 1 presses the first half, 2 the second, and
    // 3 neither. 0x4 and 0x8 make the first or second half hot. 0x10 | 1 | 0x8 has a pressed and a
    // hot half as well, yet both come out grey.
    const struct {
        const char* name;
        int state;
        BOOL horizontal;
        COLORREF first, second;  // top (or right) half, bottom (or left) half, near their corners
    } cases[] = {
        {"at rest", 0, FALSE, rest, rest},
        {"first pressed", 1, FALSE, pressed, rest},
        {"second pressed", 2, FALSE, rest, pressed},
        {"pressed value 3: none", 3, FALSE, rest, rest},
        {"first hot", 0x4, FALSE, hot, rest},
        {"second hot", 0x8, FALSE, rest, hot},
        {"flag 0x10 greys both whatever else", 0x10 | 1 | 0x8, FALSE, grey, grey},
        {"horizontal: the right half first", 1, TRUE, pressed, rest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto canvas = Draw([&](CDC* dc) { look.DrawSpinButton(dc, CRect(0, 0, 20, 20), c.state, c.horizontal, nullptr); }, 20, 20);
        // Away from the glyphs in the middle of each half.
        if (c.horizontal) {
            // In a horizontal button the first half is the right one, so the first colour is
            // looked for near column 18 and the second near column 2.
            EXPECT_EQ(canvas->rgb(18, 2), PixelOf(c.first));
            EXPECT_EQ(canvas->rgb(2, 2), PixelOf(c.second));
        } else {
            const COLORREF firstInside = c.first;
            EXPECT_EQ(canvas->rgb(2, 2), PixelOf(firstInside));
            EXPECT_EQ(canvas->rgb(2, 17), PixelOf(c.second));
        }
    }
    // A pressed half is framed in its border colour.
    const auto framed = Draw([&](CDC* dc) { look.DrawSpinButton(dc, CRect(0, 0, 20, 20), 1, FALSE, nullptr); }, 20, 20);
    EXPECT_EQ(framed->rgb(0, 0), PixelOf(RGB(41, 41, 41)));
    // Row 10 is the first row of the lower half. It keeps the resting colour, so the pressed
    // half's frame stays within rows 0 to 9.
    EXPECT_EQ(framed->rgb(0, 10), PixelOf(rest));
}

TEST_F(KTVisualManager2007ControlsTest, PushButtonImagesAndClearButtons)
{
    // The order of precedence shows in the rows that set several flags: disabled comes first with
    // image 6, and a default button gives up its own image 5 for image 1 as soon as it is hot or
    // focused. Hot and focused share image 1, but a checked button that is hot has its own image,
    // 4.
    const struct {
        const char* name;
        BOOL disabled, checked, isDefault, hot, focused, pressed;
        int image;
    } cases[] = {
        {"normal", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 0},
        {"hot", FALSE, FALSE, FALSE, TRUE, FALSE, FALSE, 1},
        {"focused", FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, 1},
        {"pushed while hot", FALSE, FALSE, FALSE, TRUE, FALSE, TRUE, 2},
        {"checked", FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, 3},
        {"checked and hot", FALSE, TRUE, FALSE, TRUE, FALSE, FALSE, 4},
        {"default at rest", FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, 5},
        {"default and hot", FALSE, FALSE, TRUE, TRUE, FALSE, FALSE, 1},
        {"default and focused", FALSE, FALSE, TRUE, FALSE, TRUE, FALSE, 1},
        {"disabled beats checked and default", TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, 6},
    };
    // PushButtonImage is static and works from the flags alone, so the choice is tested without a
    // skin or a canvas.
    for (const auto& c : cases)
        EXPECT_EQ(CKTVisualManager2007::PushButtonImage(c.disabled, c.checked, c.isDefault, c.hot, c.focused, c.pressed),
                  c.image)
            << c.name;
    // A face without a window: image 0 and the bar text colour.
    MakeSkin(look.m_ctrlRibbonBtnPush, kPush, 7);
    COLORREF text = 0;
    // The text colour comes back through the last argument, and a null button must still give a
    // face and a colour.
    const auto face = Draw([&](CDC* dc) { look.DrawButtonBackground(dc, CRect(0, 0, 40, 24), nullptr, text); });
    EXPECT_EQ(FrameAt(*face, kPush, 20, 12), 0);
    EXPECT_EQ(text, globalData.clrBarText);
    // Clear buttons: pressed keeps the bar text colour, only hot is highlighted.
    look.m_clrRibbonBtnTextHighlighted = RGB(1, 2, 3);
    // State and image numbers cross over: state 1, pressed, takes image 2, and state 2, hot, takes
    // image 1.
    const struct {
        int state;
        int image;
        COLORREF text;
    } clear[] = {{0, 0, globalData.clrBarText}, {1, 2, globalData.clrBarText}, {2, 1, RGB(1, 2, 3)}};
    for (const auto& c : clear) {
        COLORREF drawnText = 0, glyph = 0;
        const auto canvas = Draw([&](CDC* dc) {
            look.DrawEditClearButton(dc, CRect(0, 0, 20, 20), nullptr, c.state, glyph);
            // Read inside the callback, while the device context still exists. The clear button
            // leaves its text colour selected on purpose of its caller, and reports the same
            // colour through glyph.
            drawnText = dc->GetTextColor();
        });
        EXPECT_EQ(FrameAt(*canvas, kPush, 10, 10), c.image) << c.state;
        EXPECT_EQ(drawnText, c.text) << c.state;
        EXPECT_EQ(glyph, c.text) << c.state;
    }
    // The clear button of an edit-like control at rest: only the edit colour.
    look.m_clrRibbonEdit = RGB(250, 240, 230);
    // The skin is present, so the flat colour checked below is the resting look of the button and
    // not the result of a missing skin.
    MakeSkin(look.m_ctrlRibbonComboBoxBtn, kComboRibbonBtn, 3);
    const auto idle = Draw([&](CDC* dc) { look.DrawClearButton(dc, nullptr, CRect(0, 0, 20, 20)); });
    // 20 x 20 = 400 pixels, the entire button, so not even a glyph is drawn over the edit colour.
    EXPECT_EQ(idle->count(PixelOf(RGB(250, 240, 230))), 400);
}

TEST_F(KTVisualManager2007ControlsTest, GroupBoxGapAndDialogBackground)
{
    MakeSkin(look.m_ctrlRibbonBtnGroup, kGroup, 1, CSize(8, 8), CRect(2, 2, 2, 2));
    // The caption rectangle is the same for an empty and a filled caption, so the gap in the frame
    // can depend on the text alone.
    const auto drawGroup = [&](const CString& caption) {
        return Draw([&](CDC* dc) {
            look.DrawGroupBox(dc, nullptr, CRect(0, 0, 60, 40), caption, CRect(10, 0, 30, 12));
            CRect clip;
            // The gap must not outlive the call: a clip with a hole in it would be reported as a
            // complex region and not as a simple one.
            EXPECT_EQ(dc->GetClipBox(&clip), SIMPLEREGION) << "no clip is left behind";
        }, 60, 40);
    };
    // The frame's top line runs through the middle of the caption text, half a line height down.
    // The height is measured on a small canvas of its own, so the test does not depend on the
    // font's size.
    const int top = [&] {
        PixelCanvas probe(10, 10);
        DcOf dc(probe.dc());
        return dc->GetTextExtent(CString("A")).cy / 2;
    }();
    const auto empty = drawGroup("");
    EXPECT_EQ(FrameAt(*empty, kGroup, 20, top), 0) << "an empty caption leaves no gap";
    // The group skin is drawn as a frame with its middle left out, since the controls inside the
    // group box show there.
    EXPECT_EQ(empty->rgb(20, 20), kBlank) << "a frame only";
    const auto titled = drawGroup("Caption");
    EXPECT_EQ(titled->rgb(20, top), kBlank) << "the caption's gap";
    // Column 40 is right of the caption rectangle, which ends at 30, so the top line has resumed.
    EXPECT_EQ(FrameAt(*titled, kGroup, 40, top), 0);
    // The dialog brush, and the bar face when the style gives none.
    CKTVisualManager2007::MakeStyleBrush(look.m_brDlgBackground, RGB(5, 6, 7));
    // The addresses are compared because the look must hand out its own brush, not another one of
    // the same colour.
    EXPECT_EQ(&look.GetDialogBackgroundBrush(nullptr), &look.m_brDlgBackground);
    const auto filled = Draw([&](CDC* dc) { EXPECT_TRUE(look.FillDialogBackground(dc, nullptr, CRect(0, 0, 40, 24))); });
    EXPECT_EQ(filled->count(PixelOf(RGB(5, 6, 7))), 40 * 24);
    look.m_brDlgBackground.DeleteObject();
    // With the style's brush deleted another object is returned, and the next check makes sure
    // that it holds a real brush, so callers can fill with the result either way.
    EXPECT_NE(&look.GetDialogBackgroundBrush(nullptr), &look.m_brDlgBackground);
    EXPECT_NE(look.GetDialogBackgroundBrush(nullptr).GetSafeHandle(), nullptr);
}

TEST_F(KTVisualManager2007ControlsTest, SliderThumbsByShapeAndState)
{
    // Six thumbs, each with four state images: thumb n's frames are skin 20 + n.
    for (int thumb = 0; thumb < 6; ++thumb) MakeSkin(look.m_ctrlSliderThumb[thumb], 20 + thumb, 4, CSize(8, 8), CRect(2, 2, 2, 2));
    // Horizontal shapes come first, then vertical ones. bothSides gives the plain thumb even when
    // leftOrTop is set, as the vertical plain row shows; without it leftOrTop chooses the
    // direction of the point.
    const struct {
        const char* name;
        BOOL vertical, bothSides, leftOrTop;
        int thumb;
    } shapes[] = {
        {"horizontal, pointing down (B)", FALSE, FALSE, FALSE, 0}, {"horizontal, plain (H)", FALSE, TRUE, FALSE, 1},
        {"horizontal, pointing up (T)", FALSE, FALSE, TRUE, 2},    {"vertical, pointing right (R)", TRUE, FALSE, FALSE, 3},
        {"vertical, plain (V)", TRUE, TRUE, TRUE, 4},              {"vertical, pointing left (L)", TRUE, FALSE, TRUE, 5},
    };
    // The rows add one flag at a time, so each new flag must win over those before it: pressed
    // over hot, then disabled over both.
    const struct {
        BOOL hot, pressed, disabled;
        int image;
    } states[] = {{FALSE, FALSE, FALSE, 0}, {TRUE, FALSE, FALSE, 1}, {TRUE, TRUE, FALSE, 2}, {TRUE, TRUE, TRUE, 3}};
    for (const auto& shape : shapes) {
        for (const auto& state : states) {
            SCOPED_TRACE(shape.name);
            const auto canvas = Draw([&](CDC* dc) {
                look.DrawSliderThumb(dc, nullptr, CRect(0, 0, 10, 16), state.hot, state.pressed, state.disabled,
                                     shape.vertical, shape.bothSides, shape.leftOrTop, FALSE);
            });
            // Skin and image are checked together: for the vertical plain thumb when pressed, skin
            // 24 must show image 2, and a thumb of another shape would read as -1.
            EXPECT_EQ(FrameAt(*canvas, 20 + shape.thumb, 5, 8), state.image);
        }
    }
    // No larger than the skin's sides (2 + 2): the base look's thumb.
    const auto small = Draw([&](CDC* dc) { look.DrawSliderThumb(dc, nullptr, CRect(0, 0, 4, 16), FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE); });
    // A width of 4 less two sides of 2 leaves nothing for the skin's middle. The pixel is of no
    // skin image, yet not blank either, so a thumb was still drawn.
    EXPECT_EQ(FrameAt(*small, 20, 2, 8), -1);
    EXPECT_NE(small->rgb(2, 8), kBlank);
    // A toolkit slider takes the skin only while it draws in the look's style
    // and does not fill its own range; otherwise the base look's thumb.
    CWnd host;
    // The sliders below are child windows and need a parent; a popup can be created without one.
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Host", WS_POPUP, CRect(0, 0, 200, 60), nullptr, 0));
    const struct {
        const char* name;
        BOOL styled, fillMode;
        bool skinned;
    } sliders[] = {
        {"styled", TRUE, FALSE, true},
        {"styled, filling its own range", TRUE, TRUE, false},
        {"not styled", FALSE, FALSE, false},
    };
    for (const auto& c : sliders) {
        SCOPED_TRACE(c.name);
        CKTSliderCtrl slider;
        slider.m_bVisualManagerStyle = c.styled;
        slider.SetFillMode(c.fillMode);
        ASSERT_TRUE(slider.Create(WS_CHILD | TBS_HORZ, CRect(0, 0, 100, 24), &host, 23));
        const auto canvas = Draw([&](CDC* dc) {
            look.DrawSliderThumb(dc, &slider, CRect(0, 0, 10, 16), FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE);
        });
        // The arguments ask for a horizontal thumb pointing down, which is skin 20. A result of -1
        // means the slider was given the thumb without a skin.
        EXPECT_EQ(FrameAt(*canvas, 20, 5, 8), c.skinned ? 0 : -1);
        // Destroyed before the slider object goes out of scope at the end of the pass, and before
        // its parent window.
        slider.DestroyWindow();
    }
    host.DestroyWindow();
}

// Calculator keys use the push button skin until a key skin of their own is present, and the two
// have different image orders. The first table is therefore tested before the second skin is made.
TEST_F(KTVisualManager2007ControlsTest, CalculatorKeysDisplayAndTexts)
{
    MakeSkin(look.m_ctrlRibbonBtnPush, kPush, 7);
    // Kind 0 is a key at rest, 2 takes the hot image and 1 the pressed one. Command 14 shows the
    // hot image even at rest.
    const struct {
        int kind, command;
        int image;
    } withoutKeySkin[] = {{0, 20, 0}, {2, 20, 1}, {1, 20, 2}, {0, 14, 1}};
    for (const auto& c : withoutKeySkin) {
        const auto canvas = Draw([&](CDC* dc) { look.DrawCalculatorButton(dc, CRect(0, 0, 30, 20), nullptr, c.kind, c.command); });
        EXPECT_EQ(FrameAt(*canvas, kPush, 15, 10), c.image) << c.kind << " " << c.command;
    }
    constexpr int kCalcSkin = 30;
    // The push button skin is still installed, so the second table also shows that the key skin is
    // preferred when both are there.
    MakeSkin(look.m_ctrlCalculatorBtn, kCalcSkin, 5);
    // At rest the command chooses the image: 20 gives image 0, 5 and 55 give 1, and 100 gives 2.
    // The kind then overrides it, since 100 pressed is image 4, and command 14 again looks hot at
    // rest.
    const struct {
        int kind, command;
        int image;
    } withKeySkin[] = {{0, 20, 0}, {0, 5, 1}, {0, 55, 1}, {0, 100, 2}, {2, 20, 3}, {0, 14, 3}, {1, 100, 4}};
    for (const auto& c : withKeySkin) {
        const auto canvas = Draw([&](CDC* dc) { look.DrawCalculatorButton(dc, CRect(0, 0, 30, 20), nullptr, c.kind, c.command); });
        EXPECT_EQ(FrameAt(*canvas, kCalcSkin, 15, 10), c.image) << c.kind << " " << c.command;
    }
    // Both edit colours are the same, so the result does not depend on which of them fills the
    // display.
    look.m_clrRibbonEdit = look.m_clrRibbonEditHighlighted = RGB(240, 240, 240);
    look.m_clrRibbonEditBorder = RGB(9, 9, 9);
    const auto display = Draw([&](CDC* dc) { EXPECT_TRUE(look.FillCalculatorDisplay(dc, CRect(0, 0, 40, 24))); });
    EXPECT_EQ(display->rgb(0, 0), PixelOf(RGB(9, 9, 9)));
    EXPECT_EQ(display->rgb(20, 12), PixelOf(RGB(240, 240, 240)));
    look.m_clrCalculatorTextUser = RGB(1, 0, 0);
    look.m_clrCalculatorTextExtended = RGB(2, 0, 0);
    look.m_clrCalculatorTextNumber = RGB(3, 0, 0);
    // TRUE selects the user colour. Otherwise the command decides, and 16 and 17 lie on different
    // sides: 16 takes the extended colour, as 50 does, while 17 takes the number colour.
    EXPECT_EQ(look.GetCalculatorButtonTextColor(TRUE, 5), RGB(1, 0, 0));
    EXPECT_EQ(look.GetCalculatorButtonTextColor(FALSE, 16), RGB(2, 0, 0));
    EXPECT_EQ(look.GetCalculatorButtonTextColor(FALSE, 50), RGB(2, 0, 0));
    EXPECT_EQ(look.GetCalculatorButtonTextColor(FALSE, 17), RGB(3, 0, 0));
}

TEST_F(KTVisualManager2007ControlsTest, ListBoxPinsScaledOnceAt144Dpi)
{
    skintest::MakeImages(look.m_MenuItemPinImages, 40, 2, CSize(16, 16));
    look.m_MenuItemPinImages.SetAutoScale(FALSE);
    // The scale is global and other tests depend on it, so it is kept here and put back after the
    // last call that uses it.
    const double scale = globalData.dblScale;
    // 144 dots per inch against the usual 96 is a scale of 1.5, which makes a 16-pixel pin 24
    // pixels.
    globalData.dblScale = 1.5;
    CSize size;
    look.GetListBoxItemPadding(size);
    EXPECT_EQ(size, CSize(24, 24));
    // Asking again must not scale the images again; a second pass would turn 24 into 36.
    look.GetListBoxItemPadding(size);
    EXPECT_EQ(size, CSize(24, 24)) << "scaled once";
    const auto pinned = Draw([&](CDC* dc) { look.DrawListBoxItemPin(dc, CRect(0, 0, 40, 30), TRUE, FALSE, FALSE); }, 40, 30);
    globalData.dblScale = scale;
    // The scaled pin has 24 * 24 = 576 pixels. The check asks for more than 480 of them in the
    // exact colour, which leaves room for edge pixels blended by the scaling.
    EXPECT_GT(pinned->count(PixelOf(FrameColor(40, 1))), 24 * 20) << "image 1, centred at its scaled size";
    // Centred in 40 x 30, the pin starts at (40 - 24) / 2 = 8 and (30 - 24) / 2 = 3, so this pixel
    // lies outside it.
    EXPECT_EQ(pinned->rgb(1, 1), kBlank);
}

TEST_F(KTVisualManager2007ControlsTest, DateTimeDropButtonAndListBoxSeparators)
{
    UseComboButtonColours();
    // Set after the shared colours so that it replaces the highlighted border: the hot button then
    // shows its fill right into the corner.
    look.m_clrComboBtnBorderHighlighted = CKTVisualManager2007::kNoColor;
    const struct {
        const char* name;
        BOOL disabled, pressed, hot;
        COLORREF fill;
        uint32_t corner;
    } cases[] = {
        {"normal", FALSE, FALSE, FALSE, RGB(10, 10, 10), PixelOf(RGB(11, 11, 11))},
        {"hot, no border", FALSE, FALSE, TRUE, RGB(30, 30, 30), PixelOf(RGB(30, 30, 30))},
        {"pressed beats hot", FALSE, TRUE, TRUE, RGB(40, 40, 40), PixelOf(RGB(41, 41, 41))},
        {"disabled and pressed: the disabled colours", TRUE, TRUE, FALSE, RGB(20, 20, 20), PixelOf(RGB(21, 21, 21))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto canvas = Draw([&](CDC* dc) { look.DrawDateTimeDropButton(dc, CRect(0, 0, 16, 20), c.disabled, c.pressed, c.hot, nullptr); });
        // Inside the one-pixel frame and clear of the arrow in the middle.
        EXPECT_EQ(canvas->rgb(2, 2), PixelOf(c.fill));
        EXPECT_EQ(canvas->rgb(0, 0), c.corner);
    }
    // List-box separators: a two-tone line only with skins.
    globalData.clrBarShadow = RGB(50, 50, 50);
    globalData.clrBarLight = RGB(250, 250, 250);
    // The separator is centred in the 6-pixel height: the dark line falls on row 2 and the light
    // one directly under it on row 3.
    const auto line = Draw([&](CDC* dc) { look.DrawListBoxExtra(dc, nullptr, CRect(0, 0, 40, 6)); });
    EXPECT_EQ(line->rgb(10, 2), PixelOf(RGB(50, 50, 50)));
    EXPECT_EQ(line->rgb(10, 3), PixelOf(RGB(250, 250, 250)));
    look.m_bStyleLoaded = FALSE;
    const auto none = Draw([&](CDC* dc) { look.DrawListBoxExtra(dc, nullptr, CRect(0, 0, 40, 6)); });
    // Without skins nothing at all may be drawn, so the full canvas of 960 pixels keeps its
    // colour.
    EXPECT_EQ(none->count(kBlank), 40 * 24);
}

// A slider showing a selection range: its channel is a band in the toolbar's
// light colour with the range in the slider's own colour (else the progress
// colour), a range from the window's style one pixel inside the band, and a
// bar-shadow and bar-highlight outline; the slider then leaves the range to
// the look. A slider without a range keeps the two-tone line; one that does
// not draw in the look's style gets the gradient look's channel.
TEST_F(KTVisualManager2007ControlsTest, ASliderChannelShowsItsSelectionRangeInTheBand)
{
    // Returns a fixed rectangle in place of the one a slider works out for itself, so the expected
    // pixels do not depend on the control's layout.
    struct RangeSlider : CKTSliderCtrl {
        CRect range;
        CRect GetSelectionRect() override { return range; }
    };
    look.m_clrToolbarGradientLight = RGB(0, 0, 90);
    look.m_clrProgressNormal = RGB(0, 90, 0);
    globalData.clrBarShadow = RGB(50, 50, 50);
    globalData.clrBarHilite = RGB(250, 250, 250);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Host", WS_POPUP, CRect(0, 0, 200, 60), nullptr, 0));
    // COLORREF(-1) means the slider has no colour of its own, and the look then uses the progress
    // colour. With its own fill mode the range keeps its full height; a range from the window
    // style loses one pixel at the top, so row 2 still shows the band.
    const struct {
        const char* name;
        BOOL fillMode;
        COLORREF own, fill;
        uint32_t rangeEdge;  // the range's first row: inside the band for a range from the style
    } cases[] = {
        {"range from the style", FALSE, COLORREF(-1), RGB(0, 90, 0), PixelOf(RGB(0, 0, 90))},
        {"own fill mode, own colour", TRUE, RGB(90, 0, 0), RGB(90, 0, 0), PixelOf(RGB(90, 0, 0))},
    };
    const CRect channel(0, 0, 100, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RangeSlider slider;
        slider.m_bVisualManagerStyle = TRUE;
        slider.SetFillMode(c.fillMode, c.own);
        slider.range = CRect(20, 2, 60, 8);
        ASSERT_TRUE(slider.Create(WS_CHILD | TBS_HORZ | TBS_ENABLESELRANGE, CRect(0, 0, 100, 24), &host, 21));
        // Cleared first, so that finding it TRUE after the drawing proves DrawSliderChannel set
        // it.
        slider.m_bSelectionDrawnByLook = FALSE;
        const auto canvas = Draw([&](CDC* dc) { look.DrawSliderChannel(dc, &slider, FALSE, channel, FALSE); }, 100, 10);
        EXPECT_EQ(canvas->rgb(40, 5), PixelOf(c.fill)) << "the range";
        // Column 80 is beyond the range, which ends at 60, but still inside the channel.
        EXPECT_EQ(canvas->rgb(80, 5), PixelOf(RGB(0, 0, 90))) << "the band";
        EXPECT_EQ(canvas->rgb(40, 2), c.rangeEdge);
        // Row 3 has the range's colour in both cases; together with row 2 above it this fixes the
        // inset at exactly one pixel.
        EXPECT_EQ(canvas->rgb(40, 3), PixelOf(c.fill));
        EXPECT_EQ(canvas->rgb(80, 0), PixelOf(RGB(50, 50, 50))) << "the outline's top";
        EXPECT_EQ(canvas->rgb(80, 9), PixelOf(RGB(250, 250, 250))) << "the outline's bottom";
        EXPECT_TRUE(slider.m_bSelectionDrawnByLook);
        slider.DestroyWindow();
    }
    // No range: the two-tone line, nothing in the band's colour.
    CKTSliderCtrl plain;
    plain.m_bVisualManagerStyle = TRUE;
    ASSERT_TRUE(plain.Create(WS_CHILD | TBS_HORZ, CRect(0, 0, 100, 24), &host, 22));
    const auto line = Draw([&](CDC* dc) { look.DrawSliderChannel(dc, &plain, FALSE, channel, FALSE); }, 100, 10);
    // The expected picture is drawn with the look's own separator pens over the same channel, so
    // the test follows those pens if their colours change.
    const auto twoTone = Draw([&](CDC* dc) {
        look.DrawSeparatorPens(dc, channel, look.m_penSeparatorDark, look.m_penMenuSeparator2, TRUE);
    }, 100, 10);
    EXPECT_EQ(themetest::DifferingPixels(*line, *twoTone), 0);
    EXPECT_EQ(line->count(PixelOf(RGB(0, 0, 90))), 0);
    // Not in the look's style: the gradient look's channel.
    plain.m_bVisualManagerStyle = FALSE;
    const auto unstyled = Draw([&](CDC* dc) { look.DrawSliderChannel(dc, &plain, FALSE, channel, FALSE); }, 100, 10);
    const auto earlier = Draw([&](CDC* dc) {
        // The qualified name bypasses the virtual call and runs the gradient look's version on the
        // same object, so both pictures come from the same colours.
        look.CKTVisualManager2003::DrawSliderChannel(dc, &plain, FALSE, channel, FALSE);
    }, 100, 10);
    EXPECT_EQ(themetest::DifferingPixels(*unstyled, *earlier), 0);
    // The child windows go before their host, while the objects that wrap them still exist.
    plain.DestroyWindow();
    host.DestroyWindow();
}

// A date-time control that paints the drop button's background itself gets
// only the arrow while the button is at rest (disabled too); hot or pressed
// it gets the gradient as any other.
TEST_F(KTVisualManager2007ControlsTest, AnUnfilledDateTimeDropButtonAtRestShowsOnlyItsArrow)
{
    UseComboButtonColours();
    // Unfilled matters only at rest. Disabled counts as rest here, unlike for a filled button,
    // which gets the disabled colours.
    const struct {
        const char* name;
        BOOL unfilled, disabled, pressed, hot;
        uint32_t inside, corner;
    } cases[] = {
        {"unfilled at rest", TRUE, FALSE, FALSE, FALSE, kBlank, kBlank},
        {"unfilled and disabled", TRUE, TRUE, FALSE, FALSE, kBlank, kBlank},
        {"unfilled and hot", TRUE, FALSE, FALSE, TRUE, PixelOf(RGB(30, 30, 30)), PixelOf(RGB(31, 31, 31))},
        {"unfilled and pressed", TRUE, FALSE, TRUE, FALSE, PixelOf(RGB(40, 40, 40)), PixelOf(RGB(41, 41, 41))},
        {"filled at rest", FALSE, FALSE, FALSE, FALSE, PixelOf(RGB(10, 10, 10)), PixelOf(RGB(11, 11, 11))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The control gets no window; the look needs only the unfilled setting from it.
        CKTDateTimeCtrl control;
        control.SetDropButtonUnfilled(c.unfilled);
        const auto canvas = Draw(
            [&](CDC* dc) {
                look.DrawDateTimeDropButton(dc, CRect(0, 0, 16, 20), c.disabled, c.pressed, c.hot, &control);
            },
            16, 20);
        EXPECT_EQ(canvas->rgb(2, 2), c.inside);
        EXPECT_EQ(canvas->rgb(0, 0), c.corner);
        // When fill and corner have the same colour, both counts would cover the same pixels and
        // take them off twice, so the frame counts as 0 then. What remains of the 16 * 20 = 320
        // pixels after fill and frame belongs to the arrow.
        const int frame = c.corner == c.inside ? 0 : canvas->count(c.corner);
        EXPECT_GT(16 * 20 - canvas->count(c.inside) - frame, 0) << "the arrow is drawn";
    }
}

TEST_F(KTVisualManager2007ControlsTest, TabControlTabsTakeThePushButtonImageOfTheirState)
{
    MakeSkin(look.m_ctrlRibbonBtnPush, kPush, 7);
    // Pressed gives image 2 with or without hot, unlike the check box, where pressed needs hot.
    // Selected comes first and keeps image 3 in either state.
    const struct {
        const char* name;
        BOOL selected, hot, pressed;
        int image;
    } cases[] = {
        {"at rest", FALSE, FALSE, FALSE, 0},
        {"hot", FALSE, TRUE, FALSE, 1},
        {"pressed while hot", FALSE, TRUE, TRUE, 2},
        {"pressed", FALSE, FALSE, TRUE, 2},
        {"selected", TRUE, FALSE, FALSE, 3},
        {"selected beats pressed", TRUE, TRUE, TRUE, 3},
    };
    for (const auto& c : cases) {
        const auto canvas = Draw([&](CDC* dc) {
            look.DrawTabCtrlTab(dc, nullptr, CRect(0, 0, 40, 24), c.selected, c.hot, c.pressed, FALSE);
        });
        EXPECT_EQ(FrameAt(*canvas, kPush, 20, 12), c.image) << c.name;
    }
}

namespace {

// An edit that tells the colours its browse glyphs are tinted in.
class GlyphColourEdit : public CKTEdit {
public:
    using CKTEdit::GetBrowseImageColors;
};

}  // namespace

TEST_F(KTVisualManager2007ControlsTest, AThemedEditsGlyphsAreTheShadowDarkenedAtRestAndOrangeWhenHot)
{
    const COLORREF rest = CKTDrawManager::DarkenColor(globalData.clrBarShadow, 0.3, FALSE);
    COLORREF baseRest = 0, baseHot = 0;
    // The qualified call gets the base look's two colours from the same object; they are what the
    // rows without skins must return.
    look.CKTVisualManager::GetEditColorsForward(baseRest, baseHot);
    EXPECT_EQ(baseRest, CKTVisualManager::Current()->GetLightTextColor());
    EXPECT_EQ(baseHot, globalData.clrHotLight);
    // The flag changes the hot colour alone, and only with skins: orange 255, 165, 0 is taken down
    // to about five sixths, 213, 138, 0. The colour at rest stays the same.
    const struct {
        const char* name;
        BOOL skins, flag;
        COLORREF normal, hot;
    } rows[] = {
        {"skins", TRUE, FALSE, rest, RGB(255, 165, 0)},
        {"skins, the flag set", TRUE, TRUE, rest, RGB(213, 138, 0)},
        {"no skins: the base look's", FALSE, FALSE, baseRest, baseHot},
        {"no skins, the flag set: the base look's", FALSE, TRUE, baseRest, baseHot},
    };
    for (const auto& row : rows) {
        // Switched for each row on the same look, so the choice has to be made at the time of the
        // call.
        look.m_bStyleLoaded = row.skins;
        COLORREF normal = 0, hot = 0;
        look.GetEditColorsForward(normal, hot, row.flag);
        EXPECT_EQ(normal, row.normal) << row.name;
        EXPECT_EQ(hot, row.hot) << row.name;
    }
}

TEST_F(KTVisualManager2007ControlsTest, AThemedEditTintsItsBrowseGlyphsInTheCurrentLooksEditColours)
{
    // An edit asks the current look for its colours and not the fixture's own, so a look has to be
    // made current first.
    CKTVisualManager2007* current = look2007test::MakeCurrent();
    ASSERT_NE(current, nullptr);
    // A current look without skins would return the base look's colours, and the first two rows
    // would then fail for a reason unrelated to the edit.
    ASSERT_TRUE(current->CanDrawSkins());
    // Worked out after the look became current, so that it starts from the shadow colour in force
    // when the edits are asked.
    const COLORREF rest = CKTDrawManager::DarkenColor(globalData.clrBarShadow, 0.3, FALSE);
    GlyphColourEdit themed, plain, ownHot;
    themed.m_bVisualManagerStyle = ownHot.m_bVisualManagerStyle = TRUE;
    plain.m_bVisualManagerStyle = FALSE;
    CKTEditCustomColors colours;
    // Only the hot glyph colour is given. The colour at rest must still come from the look, which
    // shows that the two are overridden separately.
    colours.clrGlyphHot = RGB(1, 2, 3);
    ownHot.SetCustomColors(colours, FALSE);
    const struct {
        const char* name;
        GlyphColourEdit* edit;
        COLORREF normal, hot;
    } rows[] = {
        {"in the look's style", &themed, rest, RGB(255, 165, 0)},
        {"an own hot colour wins", &ownHot, rest, RGB(1, 2, 3)},
        {"outside it: grey, darkened when hot", &plain, globalData.clrGrayText,
         CKTDrawManager::DarkenColor(globalData.clrGrayText, 0.2, FALSE)},
    };
    for (const auto& row : rows) {
        COLORREF normal = 0, hot = 0;
        row.edit->GetBrowseImageColors(normal, hot);
        EXPECT_EQ(normal, row.normal) << row.name;
        EXPECT_EQ(hot, row.hot) << row.name;
    }
}

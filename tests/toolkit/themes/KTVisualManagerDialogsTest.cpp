/*
 * Checks the look's part in dialogs and frames: stored active states, the bottom and button areas,
 * small marks and grips, and ribbon metrics. Painting is judged by pixels on a canvas that starts
 * black, so black means untouched. The screen profile or a globalData flag is set before the call
 * that depends on it, and two small derived looks change a single answer to steer the base code.
 */
#include <gtest/gtest.h>

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::DcOf;

namespace {

class KTVisualManagerDialogsTest : public themetest::DistinctColorsTest {};

// A look that paints frame captions itself.
class CaptionLook : public CKTVisualManager {
public:
    CaptionLook() : CKTVisualManager(TRUE) {}
    BOOL IsOwnerDrawnRibbonCaption(CWnd*) override { return TRUE; }
};

// Changes the answer about darkness and no colours, so a different fill must come from that answer
// alone.
class DarkLook : public CKTVisualManager {
public:
    DarkLook() : CKTVisualManager(TRUE) {}
    BOOL IsDarkTheme() override { return TRUE; }
};

}  // namespace

TEST_F(KTVisualManagerDialogsTest, FrameActiveStateIsStoredOnlyWhereTheLookPaintsTheCaption)
{
    themetest::CountingWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));

    CKTVisualManager base(TRUE);
    // The base look does not claim the caption, so the call refuses, stores nothing and asks for
    // no repaint.
    EXPECT_FALSE(base.UpdateFrameActiveState(&frame, FALSE));
    EXPECT_TRUE(base.m_mapFrameActive.empty()) << "a frame the look does not paint keeps its state";
    EXPECT_EQ(frame.Count(WM_NCPAINT), 0);

    CaptionLook look;
    EXPECT_TRUE(look.UpdateFrameActiveState(&frame, FALSE));
    EXPECT_EQ(look.GetStoredFrameState(&frame), 0);
    EXPECT_TRUE(look.UpdateFrameActiveState(&frame, TRUE));
    EXPECT_EQ(look.GetStoredFrameState(&frame), 1);
    frame.EnableWindow(FALSE);
    // The caller asks for active, but the disabled window wins and 0 is stored.
    EXPECT_TRUE(look.UpdateFrameActiveState(&frame, TRUE));
    EXPECT_EQ(look.GetStoredFrameState(&frame), 0) << "a disabled frame is drawn inactive";
    // One repaint of the caption for each of the three accepted calls, the last one included
    // although the frame is disabled.
    EXPECT_EQ(frame.Count(WM_NCPAINT), 3);
    frame.DestroyWindow();
}

TEST_F(KTVisualManagerDialogsTest, DialogBottomAreaMovesTheBackgroundAwayFromTheLooksLightness)
{
    const COLORREF face = globalData.clrBarFace;
    // The fill and the line move by different amounts. In a light look the line is the stronger
    // step, 0.1 against 0.05; in a dark look the fill is.
    const struct {
        bool dark;
        COLORREF fill, line;
        const char* why;
    } cases[] = {
        {false, CKTDrawManager::DarkenColor(face, 0.05, FALSE), CKTDrawManager::DarkenColor(face, 0.1, FALSE),
         "a light look darkens"},
        {true, CKTDrawManager::LightenColor(face, 0.1, FALSE), CKTDrawManager::LightenColor(face, 0.05, FALSE),
         "a dark look lightens"},
    };
    for (const auto& c : cases) {
        CKTVisualManager base(TRUE);
        DarkLook dark;
        // A reference, not a copy: copying the dark look into the base type would lose its
        // override.
        CKTVisualManager& look = c.dark ? static_cast<CKTVisualManager&>(dark) : base;
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        // The rectangle starts at row 2, so rows 0 and 1 must stay black, row 2 is the line and
        // the fill begins at row 3.
        look.FillDialogBottomArea(dc.get(), nullptr, CRect(0, 2, 10, 10));
        EXPECT_EQ(canvas.rgb(5, 1), 0u) << c.why << ": nothing outside";
        EXPECT_EQ(canvas.rgb(5, 2), PixelOf(c.line)) << c.why;
        EXPECT_TRUE(canvas.rectIs(CRect(0, 3, 10, 10), PixelOf(c.fill))) << c.why;
        // Guards the test itself: if the shifted colour equalled the face, the checks above would
        // pass for a look that did not shift it.
        EXPECT_NE(c.fill, face) << c.why;
    }
}

TEST_F(KTVisualManagerDialogsTest, DialogBottomAreaIsLeftAloneInHighContrastAndAtEightBits)
{
    for (int profile = 0; profile < 2; ++profile) {
        if (profile == 0) themetest::UseHighContrast();
        else themetest::UseScreen(96, 8);
        CKTVisualManager look(TRUE);
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.FillDialogBottomArea(dc.get(), nullptr, CRect(0, 0, 10, 10));
        EXPECT_EQ(canvas.count(0u), 100) << profile;
        // Both profiles leave the area unpainted, yet they differ here: the dialog background is
        // owner drawn at eight bits and not in high contrast.
        EXPECT_EQ(look.IsDialogBackgroundOwnerDrawn(nullptr), profile == 1) << profile;
        // Without this the second pass would run at eight bits with high contrast still on.
        themetest::UseDistinctColors();
    }
    EXPECT_FALSE(DarkLook().IsDialogBackgroundOwnerDrawn(nullptr));
}

TEST_F(KTVisualManagerDialogsTest, MessageBoxButtonAreaTakesTheDialogControlColours)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(10, 10, 0xFF000000u);
    DcOf dc(canvas.dc());
    look.FillMessageBoxButtonArea(dc.get(), nullptr, CRect(0, 0, 10, 10));
    COLORREF line = 0;
    // Returns the brush and writes the line colour into its argument; the line is expected in row
    // 0 and the brush below it.
    look.GetDialogControlColors(nullptr, line);
    EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 10, 1), PixelOf(line)));
    EXPECT_TRUE(canvas.rectIs(CRect(0, 1, 10, 10), PixelOf(globalData.clrBarShadow))) << "the look's control brush";
}

TEST_F(KTVisualManagerDialogsTest, TheColourRefreshSetsThePlannerColoursAndTheControlBrush)
{
    CKTVisualManager look(TRUE);
    EXPECT_EQ(look.GetPlannerBackColor(nullptr), RGB(255, 255, 0));
    EXPECT_EQ(look.GetPlannerWorkingColor(nullptr, TRUE, FALSE), RGB(128, 128, 128));
    COLORREF line = 0;
    LOGBRUSH brush{};
    // Reads the colour back from the brush handle. GetObject returns zero on failure, and the
    // structure would then hold nothing to compare. The same call fills in the line colour checked
    // last.
    ASSERT_NE(::GetObject(look.GetDialogControlColors(nullptr, line), sizeof brush, &brush), 0);
    EXPECT_EQ(brush.lbColor, globalData.clrBarShadow);
    EXPECT_EQ(line, globalData.clrBarDkShadow);
}

TEST_F(KTVisualManagerDialogsTest, IndicatorDotByProfileAndState)
{
    const struct {
        int bits;
        BOOL disabled;
        COLORREF centre, edge;
        const char* why;
    } cases[] = {
        {32, FALSE, RGB(0xA0, 0xD0, 0x80), RGB(0x47, 0x75, 0x2C), "green, outlined"},
        {32, TRUE, globalData.clrGrayText, globalData.clrBtnShadow, "grey, outlined"},
        {8, FALSE, RGB(0, 127, 0), RGB(0, 127, 0), "few colours: plain, no outline"},
    };
    for (const auto& c : cases) {
        themetest::UseScreen(96, c.bits);
        // The table was filled before UseScreen ran, so the colours taken from globalData are read
        // again under the profile of this case.
        const COLORREF centre = c.disabled ? globalData.clrGrayText : c.centre;
        const COLORREF edge = c.disabled ? globalData.clrBtnShadow : c.edge;
        CKTVisualManager look(TRUE);
        PixelCanvas canvas(20, 20, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawIndicatorDot(dc.get(), CRect(0, 0, 20, 20), c.disabled);
        EXPECT_EQ(canvas.rgb(10, 10), PixelOf(centre)) << c.why;
        // Radius 5 round the centre; a GDI ellipse without a pen ends a pixel short.
        const CRect bounds = edge == centre ? CRect(5, 5, 14, 14) : CRect(5, 5, 15, 15);
        EXPECT_EQ(CRect(canvas.boundsExcept(0u)), bounds) << c.why;
        if (edge == centre) {
            // The canvas has 20 x 20 = 400 pixels, so black and the centre colour leave no room
            // for a third one.
            EXPECT_EQ(canvas.count(0u) + canvas.count(PixelOf(centre)), 400) << c.why << ": one plain colour";
        } else {
            // A reference drawing on an equal canvas gives the outline to expect, which saves
            // listing its pixels by hand.
            PixelCanvas expected(20, 20, 0xFF000000u);
            DcOf reference(expected.dc());
            CKTDrawManager(*reference.get()).PaintEllipse(CRect(5, 5, 15, 15), centre, edge);
            EXPECT_EQ(canvas.maskOfColor(PixelOf(edge)), expected.maskOfColor(PixelOf(edge))) << c.why;
            EXPECT_EQ(canvas.rgb(5, 10), expected.rgb(5, 10)) << c.why << ": the outline";
        }
    }
}

TEST_F(KTVisualManagerDialogsTest, InfoTipIsARoundMarkWithDotAndStem)
{
    CKTVisualManager look(TRUE);
    // At height 16 the stem reaches row 7; at height 10 there is no room for it and the pixel has
    // another colour.
    const struct {
        int height;
        bool stem;
    } cases[] = {{16, true}, {10, false}};
    for (const auto& c : cases) {
        PixelCanvas canvas(16, 16, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawControlInfoTip(dc.get(), CRect(0, 0, 16, c.height), nullptr);
        EXPECT_EQ(canvas.rgb(8, 3), PixelOf(COLORREF(0xAD7F5A))) << "the dot";
        EXPECT_EQ(canvas.rgb(8, 4), PixelOf(RGB(255, 255, 255))) << "gap under the dot";
        EXPECT_EQ(canvas.rgb(8, 7) == PixelOf(COLORREF(0xAD7F5A)), c.stem) << c.height;
        // The exact outline colour is left open. The pixel just has to be neither the white of the
        // inside nor the untouched black.
        EXPECT_NE(canvas.rgb(0, c.height / 2), PixelOf(RGB(255, 255, 255))) << "outlined";
        EXPECT_NE(canvas.rgb(0, c.height / 2), 0u) << "outlined";
        EXPECT_EQ(canvas.rgb(0, 0), 0u) << "round";
    }
}

TEST_F(KTVisualManagerDialogsTest, LightBoxCloseButtonByState)
{
    CKTVisualManager look(TRUE);
    // Hot draws a frame alone and pressed also fills the inside. Zero stands for pixels left as
    // they were.
    const struct {
        BOOL hot, pressed;
        COLORREF corner, inside;
    } cases[] = {
        {FALSE, FALSE, 0, 0},
        {TRUE, FALSE, globalData.clrBtnShadow, 0},
        {FALSE, TRUE, globalData.clrBtnShadow, globalData.clrBtnShadow},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(20, 20, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawLightBoxFrame(dc.get(), nullptr, CRect(0, 0, 20, 20), c.hot, c.pressed);
        EXPECT_EQ(canvas.rgb(1, 1), 0u) << "shrunk by 2";
        EXPECT_EQ(canvas.rgb(2, 2), PixelOf(c.corner)) << c.hot << c.pressed;
        EXPECT_EQ(canvas.rgb(3, 3), PixelOf(c.inside)) << c.hot << c.pressed;
    }
}

TEST_F(KTVisualManagerDialogsTest, SizeGripKeepsTheBackgroundModeAndTheRect)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(30, 30, 0xFF000000u);
    DcOf dc(canvas.dc());
    // Set to the opposite of what the grip needs, with a background colour that is easy to find.
    // The look must switch to transparent for its drawing and then put the mode back.
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(RGB(1, 2, 3));
    look.DrawDialogSizeGrip(dc.get(), nullptr, CRect(10, 10, 30, 30));
    EXPECT_EQ(dc->GetBkMode(), OPAQUE);
    EXPECT_EQ(canvas.count(PixelOf(RGB(1, 2, 3))), 0) << "drawn on a transparent background";
    EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 30, 10), 0u)) << "clipped to the rect";
    EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 10, 30), 0u)) << "clipped to the rect";
}

TEST_F(KTVisualManagerDialogsTest, RibbonMetricsScaleWithTheDpi)
{
    class TallButtonsLook : public CKTVisualManager {
    public:
        TallButtonsLook() : CKTVisualManager(TRUE) {}
        CSize GetRibbonQATButtonExtraSize() override { return CSize(4, 7); }
    };
    // At 144 DPI 14 x 1.5 = 21 and 5 x 1.5 = 7.5, which becomes 8. The extra height of 7 scales to
    // 10.5, and half of that, cut to a whole number, gives -5. The extra width has no effect on
    // the offset.
    const struct {
        int dpi;
        CSize caption;
        int offset;
    } cases[] = {{96, CSize(14, 5), -3}, {144, CSize(21, 8), -5}};
    for (const auto& c : cases) {
        themetest::UseScreen(c.dpi);
        TallButtonsLook look;
        CSize caption;
        look.GetRibbonCaptionButtonSize(caption);
        EXPECT_EQ(caption, c.caption) << c.dpi;
        CSize offset;
        look.GetRibbonQATButtonSize(offset, nullptr);
        EXPECT_EQ(offset, CSize(0, c.offset)) << c.dpi << ": half the scaled extra height, upwards";
    }
}

TEST_F(KTVisualManagerDialogsTest, MDITabCloseButtonsAreThemedBeforeTheNewestSystem)
{
    CKTVisualManager look(TRUE);
    // Set by hand so that the result does not depend on the system running the test. The same look
    // answers differently after the change, so the flag is read at the time of the call.
    globalData.bIsWindows10 = FALSE;
    EXPECT_TRUE(look.IsRibbonMDITabsCloseThemed(nullptr));
    globalData.bIsWindows10 = TRUE;
    EXPECT_FALSE(look.IsRibbonMDITabsCloseThemed(nullptr));
}

/*
 * Checks how the base look measures and paints common controls, from check boxes and borders to
 * scroll bars, tooltips and push buttons. Most tests walk a table of cases, draw into a small
 * canvas and read back chosen pixels or count colours; the reason in the table shows up in a
 * failure message. Where a visual style is needed, a ScriptedUxTheme is made before the look that
 * uses it, and its log of draw calls is compared instead of pixels. Text is checked through a
 * recording canvas.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/WindowDc.h"

#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/afxgdi/CImageList.h"
#include "platform/res/ResourceIcons.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/visual/KTToolTipParams.h"
#include "toolkit/themes/KTVisualManager.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using marlevo::testkit::RecordingCanvas;
using themetest::DcOf;

namespace {

class KTVisualManagerControlsTest : public themetest::DistinctColorsTest {};

}  // namespace

TEST_F(KTVisualManagerControlsTest, CheckBoxSizeByProfile)
{
    const struct {
        int dpi, bitsPerPixel;
        bool theme;
        CSize expected;
        const char* why;
    } cases[] = {
        {96, 8, false, CSize(13, 13), "low colour at 96 DPI"},
        {144, 8, false, CSize(20, 20), "low colour at 144 DPI: 19.5 rounds up"},
        {96, 32, true, CSize(13, 13), "the theme's part size"},
    };
    for (const auto& c : cases) {
        // Puts the standard profile back before the case changes the screen, so that nothing
        // carries over from the case before. The look is made last, under the finished profile.
        themetest::UseDistinctColors();
        themetest::UseScreen(c.dpi, c.bitsPerPixel);
        // Declared before the look, so it is destroyed after it, and the look never outlives the
        // theme it was made under.
        std::unique_ptr<ScriptedUxTheme> theme;
        if (c.theme) theme = std::make_unique<ScriptedUxTheme>();
        CKTVisualManager look(TRUE);
        CSize size;
        look.GetCheckBoxSize(size);
        EXPECT_EQ(size, c.expected) << c.why;
    }
    // The scripted theme ended with the loop, so this look measures without one and falls back to
    // the system's menu check metrics.
    themetest::UseDistinctColors();
    CKTVisualManager look(TRUE);
    CSize size;
    look.GetCheckBoxSize(size);
    EXPECT_EQ(size, CSize(::GetSystemMetrics(SM_CXMENUCHECK) + 1, ::GetSystemMetrics(SM_CYMENUCHECK) + 1))
        << "no theme: the menu check metrics plus one";
}

TEST_F(KTVisualManagerControlsTest, ClassicCheckBoxFramesAndStates)
{
    CKTVisualManager look(TRUE);
    const struct {
        int state;
        BOOL enabled;
        COLORREF centreNot;
        COLORREF face;
        const char* why;
    } cases[] = {
        {0, TRUE, 0xFFFFFFFF, globalData.clrWindow, "unchecked, enabled: window face"},
        {0, FALSE, 0xFFFFFFFF, globalData.clrBarFace, "unchecked, disabled: bar face"},
    };
    for (const auto& c : cases) {
        // The canvas starts black and the expected colours are compared against that: a pixel
        // still equal to PixelOf(0) counts as not painted. It is wider than the box so that the
        // centring shows.
        PixelCanvas canvas(20, 13, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawCheckBox(dc.get(), CRect(0, 0, 20, 13), c.state, FALSE, FALSE, c.enabled);
        // A 13 x 13 square centred across: columns 3..15.
        EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 3, 13), PixelOf(0))) << c.why;
        EXPECT_TRUE(canvas.rectIs(CRect(16, 0, 20, 13), PixelOf(0))) << c.why;
        // The frame starts one pixel inside the 13 x 13 square. The outer ring spans columns 4 to
        // 14, the inner ring 5 to 13, and the face 6 to 12 by rows 3 to 9, which is 7 x 7.
        EXPECT_EQ(canvas.rgb(4, 1), PixelOf(globalData.clrBarDkShadow)) << c.why << ": outer top-left";
        EXPECT_EQ(canvas.rgb(14, 11), PixelOf(globalData.clrBarHilite)) << c.why << ": outer bottom-right";
        EXPECT_EQ(canvas.rgb(5, 2), PixelOf(globalData.clrBarShadow)) << c.why << ": inner top-left";
        EXPECT_EQ(canvas.rgb(13, 10), PixelOf(globalData.clrBarLight)) << c.why << ": inner bottom-right";
        EXPECT_TRUE(canvas.rectIs(CRect(6, 3, 13, 10), PixelOf(c.face))) << c.why;
    }
    PixelCanvas checked(13, 13, 0xFF000000u);
    DcOf dc(checked.dc());
    look.DrawCheckBox(dc.get(), CRect(0, 0, 13, 13), 1, FALSE, FALSE, TRUE);
    // A loose lower bound, so the mark may change shape without breaking the test as long as it is
    // drawn in the window text colour.
    EXPECT_GT(checked.count(PixelOf(globalData.clrWindowText)), 4) << "the check mark";

    PixelCanvas mixed(13, 13, 0xFF000000u);
    DcOf dc2(mixed.dc());
    // The indeterminate pattern takes its two colours from the device context. Red and green set
    // here make both halves of the pattern easy to count.
    dc2->SetTextColor(RGB(255, 0, 0));
    dc2->SetBkColor(RGB(0, 255, 0));
    look.DrawCheckBox(dc2.get(), CRect(0, 0, 13, 13), 2, FALSE, FALSE, TRUE);
    EXPECT_NE(mixed.rgb(3, 3), mixed.rgb(4, 3)) << "indeterminate: alternating pixels";
    // 49 is the whole 7 x 7 face, so the two pattern colours fill it and touch nothing outside it.
    EXPECT_EQ(mixed.count(PixelOf(RGB(255, 0, 0))) + mixed.count(PixelOf(RGB(0, 255, 0))), 49);
}

TEST_F(KTVisualManagerControlsTest, AnIconOnGlassIsDrawnIntoItsRectangleByTheGlobalDataWithoutComposition)
{
    CKTVisualManager look(TRUE);
    // A stock icon loaded with a null instance is shared by the system and must not be destroyed
    // by the test.
    const HICON icon = ::LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    constexpr uint32_t kBlank = 0x123456u;
    PixelCanvas canvas(40, 40, kBlank);
    DcOf dc(canvas.dc());
    EXPECT_FALSE(look.DrawIconOnGlass(dc.get(), nullptr, CRect(4, 4, 36, 36))) << "no icon";
    EXPECT_EQ(canvas.count(kBlank), 40 * 40);
    // The result tells whether composition was used, not whether something was drawn: it is FALSE
    // here although the icon appears on the canvas.
    EXPECT_FALSE(look.DrawIconOnGlass(dc.get(), icon, CRect(4, 4, 20, 20))) << "drawn plainly: no composition";
    EXPECT_LT(canvas.count(kBlank), 40 * 40) << "the icon is there";
    // PtInRect leaves out the right and bottom edges, so a painted pixel in column 20 or row 20
    // already counts as outside.
    int outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (!CRect(4, 4, 20, 20).PtInRect(CPoint(x, y)) && canvas.rgb(x, y) != kBlank) ++outside;
    EXPECT_EQ(outside, 0) << "stretched into its rectangle and no further";
}

TEST_F(KTVisualManagerControlsTest, AnIndeterminateBoxOnGlassIsShadowInsideItsFrame)
{
    CKTVisualManager look(TRUE);
    PixelCanvas canvas(13, 13, 0xFF000000u);
    DcOf dc(canvas.dc());
    {
        // Glass drawing is in force while this object lives, so the scope holds just the one call
        // that should see it.
        CKTDrawOnGlass glass;
        look.DrawCheckBox(dc.get(), CRect(0, 0, 13, 13), 2, FALSE, FALSE, TRUE);
    }
    // The box is shrunk by one pixel and framed; everything inside the frame is shadow.
    EXPECT_EQ(canvas.rgb(1, 1), PixelOf(globalData.clrBarDkShadow)) << "the frame";
    // The plain indeterminate box has two rings and a patterned face. On glass there is one frame
    // at pixel 1, and columns and rows 2 to 10 are a single colour.
    EXPECT_TRUE(canvas.rectIs(CRect(2, 2, 11, 11), PixelOf(globalData.clrBarShadow))) << "no ring of the face";
    EXPECT_EQ(canvas.count(PixelOf(globalData.clrWindow)), 0);
}

TEST_F(KTVisualManagerControlsTest, ControlBorderColoursAndRings)
{
    CKTVisualManager look(TRUE);
    // Two of the cases are WS_CHILD windows, and Windows does not create a child without a parent.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    const struct {
        DWORD style, exStyle;
        bool child;
        COLORREF topLeft, bottomRight;
        int rings;
        const char* why;
    } cases[] = {
        {WS_CHILD, WS_EX_CLIENTEDGE, true, globalData.clrBarDkShadow, globalData.clrBarLight, 1, "child with an edge"},
        {WS_POPUP | WS_THICKFRAME, 0, false, globalData.clrBarShadow, globalData.clrBarShadow, 3, "popup, thick frame"},
        {WS_CHILD, 0, true, globalData.clrBarDkShadow, globalData.clrBarLight, 0, "borderless child: no ring"},
    };
    for (const auto& c : cases) {
        CWnd window;
        ASSERT_TRUE(window.CreateEx(c.exStyle, "Static", "", c.style, CRect(0, 0, 40, 30), c.child ? &parent : nullptr, 0));
        PixelCanvas canvas(12, 12, 0xFF000000u);
        DcOf dc(canvas.dc());
        // The window supplies the styles that decide the border, while the rectangle passed in
        // decides where it goes. The window's own 40 x 30 size therefore plays no part in the
        // pixels checked.
        look.DrawControlBorder(dc.get(), CRect(0, 0, 12, 12), &window, FALSE);
        EXPECT_EQ(canvas.rgb(0, 5), PixelOf(c.topLeft)) << c.why;
        EXPECT_EQ(canvas.rgb(11, 5), PixelOf(c.bottomRight)) << c.why;
        // Ring n is sampled in column n. With three rings, columns 1 to 3 must have the window
        // colour and column 4 must not, so both a missing ring and an extra one are caught.
        for (int ring = 1; ring <= 4; ++ring) {
            EXPECT_EQ(canvas.rgb(ring, 5) == PixelOf(globalData.clrWindow), ring <= c.rings) << c.why << " ring " << ring;
        }
        window.DestroyWindow();
    }
    parent.DestroyWindow();
}

TEST_F(KTVisualManagerControlsTest, StaticBorderByStyle)
{
    CKTVisualManager look(TRUE);
    const struct {
        DWORD style, exStyle;
        std::vector<std::string> calls;
        const char* why;
    } cases[] = {
        {SS_ETCHEDFRAME, 0, {}, "etched"},
        {0, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, {}, "two sunken edges"},
        {0, 0, {}, "plain: a 3-D frame"},
    };
    for (const auto& c : cases) {
        CWnd window;
        ASSERT_TRUE(window.CreateEx(c.exStyle, "Static", "", WS_POPUP | c.style, CRect(0, 0, 40, 30), nullptr, 0));
        PixelCanvas canvas(16, 16, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawStaticBorder(dc.get(), &window, CRect(0, 0, 16, 16), FALSE);
        // The canvas has 16 x 16 = 256 pixels, so what is no longer black is what the border
        // painted.
        const int painted = 256 - canvas.count(PixelOf(0));
        if (c.exStyle == (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) {
            // A one-pixel ring round a square of side n has 4 x (n - 1) pixels: 60 for side 16, 52
            // for side 14 and 44 for side 12. The sum fixes how many rings were drawn without
            // naming their colours.
            EXPECT_EQ(painted, 60 + 52 + 44) << c.why << ": three rings, two of them the first edge";
        } else if (c.style == SS_ETCHEDFRAME) {
            EXPECT_EQ(painted, 60 + 52) << c.why;
        } else {
            EXPECT_EQ(painted, 60) << c.why;
            EXPECT_EQ(canvas.rgb(0, 5), PixelOf(globalData.clrBarShadow)) << c.why;
        }
        window.DestroyWindow();
    }
}

TEST_F(KTVisualManagerControlsTest, CalculatorAndEditButtons)
{
    CKTVisualManager look(TRUE);
    const struct {
        int kind, command;
        COLORREF topLeft, inside, innerRing;
        const char* why;
    } cases[] = {
        {1, 3, globalData.clrBarShadow, ::GetSysColor(COLOR_3DLIGHT), 0, "pressed kind"},
        {2, 3, globalData.clrBarHilite, 0, 0, "light kind"},
        {0, 14, globalData.clrBarHilite, 0, globalData.clrHilite, "frame only, the equals key framed"},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(10, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawCalculatorButton(dc.get(), CRect(0, 0, 10, 10), nullptr, c.kind, c.command);
        EXPECT_EQ(canvas.rgb(0, 0), PixelOf(c.topLeft)) << c.why;
        // Zero in the table means that no inner ring is expected for the case, so nothing is
        // compared.
        if (c.innerRing != 0) {
            EXPECT_EQ(canvas.rgb(1, 4), PixelOf(c.innerRing)) << c.why;
        }
        // Kind 0 draws a frame alone, and the middle keeps the black of the canvas.
        if (c.kind == 0) {
            EXPECT_EQ(canvas.rgb(5, 5), PixelOf(0u)) << c.why << ": not filled";
        }
    }
    PixelCanvas display(10, 10, 0xFF000000u);
    DcOf dc(display.dc());
    EXPECT_TRUE(look.FillCalculatorDisplay(dc.get(), CRect(0, 0, 10, 10)));
    EXPECT_EQ(display.rgb(5, 5), PixelOf(globalData.clrWindow));
    // Shadow at the top left and highlight at the bottom right make the display look sunken, the
    // reverse of a raised key.
    EXPECT_EQ(display.rgb(0, 0), PixelOf(globalData.clrBarShadow));
    EXPECT_EQ(display.rgb(9, 9), PixelOf(globalData.clrBarHilite));
}

TEST_F(KTVisualManagerControlsTest, TooltipDefaultsAndSizes)
{
    CKTVisualManager look(TRUE);
    CKTToolTipParams params;
    // Changed from their presets on purpose: the comparison with a fresh record then proves that
    // the look resets the parameters and does not just leave them alone. The margins below start
    // at 9 for the same reason.
    params.balloon = TRUE;
    params.maxDescWidth = 5;
    EXPECT_TRUE(look.GetTooltipParams(params, 0xFFFF));
    EXPECT_EQ(params, CKTToolTipParams());
    CSize margins(9, 9);
    look.GetToolTipMargins(margins, nullptr);
    EXPECT_EQ(margins, CSize(0, 0));
    CSize ribbon;
    look.GetRibbonCheckBoxSize(ribbon);
    EXPECT_EQ(ribbon, CSize(34, 14));
    CSize glyph;
    look.GetExpandoGlyphSize(glyph, CSize(30, 30));
    EXPECT_EQ(glyph, CSize(18, 18)) << "18 is below two thirds of 30";
    // The boundary case. Two thirds of 30 is 20, so 18 fits above, but two thirds of 27 is exactly
    // 18, and the strict comparison falls back to the smaller glyph.
    look.GetExpandoGlyphSize(glyph, CSize(27, 30));
    EXPECT_EQ(glyph, CSize(12, 12)) << "18 is not below two thirds of 27";
    EXPECT_TRUE(look.IsButtonCheckFlat(nullptr, 5));
    EXPECT_FALSE(look.IsButtonCheckFlat(nullptr, 0));
}

TEST_F(KTVisualManagerControlsTest, StatusBarProgressStaysInsideItsPane)
{
    CKTVisualManager look(TRUE);
    // The pane is 100 pixels wide, so the filled width in pixels equals the percentage. In the
    // large case 1500000000 x 100 is far beyond 32 bits, so the share has to be computed in a
    // wider type. A width of -1 stands for nothing drawn.
    const struct {
        int total, current;
        int filledWidth;
        const char* text;
        const char* why;
    } cases[] = {
        {10, 5, 50, "50%", "half"},
        {10, 25, 100, "100%", "beyond the total: clamped"},
        {10, -4, 0, "0%", "below zero: clamped"},
        {2000000000, 1500000000, 75, "75%", "large values do not overflow"},
        {0, 5, -1, nullptr, "no total: nothing"},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(120, 10, 0xFF000000u);
        DcOf dc(canvas.dc());
        // The last argument turns the text off, because glyphs drawn over the bar would spoil the
        // count of red pixels.
        look.DrawStatusBarProgress(dc.get(), nullptr, CRect(10, 0, 110, 10), c.total, c.current, RGB(255, 0, 0),
                                   COLORREF(-1), COLORREF(-1), FALSE);
        // With a total of zero there is no share to compute and the pane stays untouched. Leaving
        // the pass here also keeps the null text of this case away from the comparison below.
        if (c.filledWidth < 0) {
            EXPECT_EQ(canvas.count(PixelOf(0)), 1200) << c.why;
            continue;
        }
        EXPECT_EQ(canvas.count(PixelOf(RGB(255, 0, 0))), c.filledWidth * 10) << c.why;
        EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 10, 10), PixelOf(0))) << c.why;
        EXPECT_TRUE(canvas.rectIs(CRect(110, 0, 120, 10), PixelOf(0))) << c.why;

        // The text is checked in a second drawing with the text turned on, recorded as calls so
        // that the wording can be read back without looking at glyphs.
        RecordingCanvas recording(120, 10);
        DcOf rdc(recording.dc());
        look.DrawStatusBarProgress(rdc.get(), nullptr, CRect(10, 0, 110, 10), c.total, c.current, RGB(255, 0, 0),
                                   COLORREF(-1), COLORREF(-1), TRUE);
        const std::vector<std::string> texts = themetest::RecordedTexts(recording);
        // Calling front() on an empty vector is undefined, so the test has to stop here when no
        // text was recorded.
        ASSERT_FALSE(texts.empty()) << c.why;
        EXPECT_EQ(texts.front(), c.text) << c.why;
    }
}

TEST_F(KTVisualManagerControlsTest, CheckBoxStateImagesKeepTransparencyWithoutABackground)
{
    // Begins without a current look left behind by another test; the same call at the end does
    // this for the tests that follow.
    CKTVisualManager::DestroyCurrent(FALSE);
    CImageList images;
    // The list is 32 bits deep, so its images can carry transparency. It starts with no images and
    // grows by four.
    ASSERT_TRUE(images.Create(13, 13, ILC_COLOR32, 0, 4));
    CKTVisualManager look(TRUE);
    EXPECT_FALSE(look.CreateCheckBoxStateImages(&images, COLORREF(-1), {}, FALSE)) << "no states";
    EXPECT_EQ(images.GetImageCount(), 0);
    EXPECT_FALSE(look.CreateCheckBoxStateImages(nullptr, COLORREF(-1), {0, 1}, FALSE));

    // Two special values are told apart here: COLORREF(-1) asks for no background, while
    // 0xFF000000 asks for the default one.
    const struct {
        COLORREF background;
        bool cornerShowsThrough;
        const char* why;
    } cases[] = {
        {COLORREF(-1), true, "no background: the unpainted border stays transparent"},
        {0xFF000000, false, "default background: the window colour, opaque"},
        {RGB(0, 0, 255), false, "own background, opaque"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(look.CreateCheckBoxStateImages(&images, c.background, {0, 1, 2}, FALSE)) << c.why;
        // The same list is passed in each round and still has three images, so the call replaces
        // what was there and does not append.
        EXPECT_EQ(images.GetImageCount(), 3) << c.why;
        // Bright green shows through wherever an image is transparent. The corner lies outside the
        // box, whose frame starts one pixel in, so it shows how the background was treated.
        PixelCanvas canvas(13, 13, 0xFF00FF00u);
        DcOf dc(canvas.dc());
        images.Draw(dc.get(), 1, CPoint(0, 0), ILD_NORMAL);
        const uint32_t corner = canvas.rgb(0, 0);
        EXPECT_EQ(corner == PixelOf(RGB(0, 255, 0)), c.cornerShowsThrough) << c.why << std::hex << corner;
        EXPECT_EQ(canvas.rgb(6, 1), PixelOf(globalData.clrBarDkShadow)) << c.why << ": the box is opaque";
        if (c.background == 0xFF000000) {
            EXPECT_EQ(corner, PixelOf(globalData.clrWindow)) << c.why;
        }
    }
    CKTVisualManager::DestroyCurrent(FALSE);
}

TEST_F(KTVisualManagerControlsTest, GroupBoxKeepsTheCallersClip)
{
    CKTVisualManager look(TRUE);
    const struct {
        bool callerClips;
        const char* why;
    } cases[] = {
        {true, "a clip that leaves out a strip on the left survives"},
        {false, "no clip before: none after"},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(60, 40, 0xFF000000u);
        DcOf dc(canvas.dc());
        // Takes columns 0 to 4 out of the drawing area, which hides the left edge of the frame at
        // column 0.
        if (c.callerClips) dc->ExcludeClipRect(CRect(0, 0, 5, 40));
        look.DrawGroupBox(dc.get(), nullptr, CRect(0, 0, 60, 40), CString(""), CRect(8, 0, 40, 12));
        // The top line of the frame runs through the middle of the caption's text height.
        // Measuring it from the selected font keeps the test independent of which font that is.
        const int top = dc->GetTextExtent(CString("A")).cy / 2;
        EXPECT_EQ(canvas.rgb(30, top), PixelOf(globalData.clrBarDkShadow)) << c.why << ": no caption, no gap";
        EXPECT_EQ(canvas.rgb(0, 20) == PixelOf(globalData.clrBarDkShadow), !c.callerClips) << c.why;

        canvas.fill(0xFF000000u);
        // The caption rectangle covers columns 8 to 39. Column 20 therefore falls in the gap of
        // the top line, and column 50 on the line itself.
        look.DrawGroupBox(dc.get(), nullptr, CRect(0, 0, 60, 40), CString("Group"), CRect(8, 0, 40, 12));
        EXPECT_EQ(canvas.rgb(50, top), PixelOf(globalData.clrBarDkShadow)) << c.why;
        EXPECT_NE(canvas.rgb(20, top), PixelOf(globalData.clrBarDkShadow)) << c.why << ": the caption's gap";
        EXPECT_EQ(canvas.rgb(0, 20) == PixelOf(globalData.clrBarDkShadow), !c.callerClips) << c.why;
        // The clip the caller had, unchanged: the left strip stays out, the rest is in.
        EXPECT_EQ(dc->PtVisible(2, 20) == FALSE, c.callerClips) << c.why;
        // The point lies in the caption rectangle. If the look left its own exclusion of that
        // rectangle in place, the caller could no longer paint there.
        EXPECT_TRUE(dc->PtVisible(20, 5)) << c.why << ": the caption's gap is not left out";
        dc->SelectClipRgn(nullptr);
    }
}

namespace {

// A look that draws its scroll bars with the visual style.
class ThemedScrollLook : public CKTVisualManager {
public:
    ThemedScrollLook() : CKTVisualManager(TRUE) {}
    // Answers without looking at the window, so the tests can pass nullptr.
    BOOL IsScrollBarThemed(CWnd*) override { return TRUE; }
};

}  // namespace

TEST_F(KTVisualManagerControlsTest, ThemedScrollBarPartsAndStates)
{
    ScriptedUxTheme theme;
    ThemedScrollLook look;
    PixelCanvas canvas(20, 20);
    DcOf dc(canvas.dc());
    const CRect r(0, 0, 10, 10);
    // Tracks use parts 4 to 7: 4, plus 2 when vertical, plus 1 for the upper piece, so the upper
    // vertical one is 4 + 2 + 1 = 7. States run from 1 to 4 as normal, hot, pressed and disabled,
    // and the later one wins when several flags are set.
    const struct {
        std::function<void()> draw;
        int part, state;
        const char* why;
    } cases[] = {
        {[&] { look.DrawScrollBarThumb(dc.get(), nullptr, r, TRUE, FALSE, FALSE, FALSE); }, 2, 1, "horizontal thumb"},
        {[&] { look.DrawScrollBarThumb(dc.get(), nullptr, r, FALSE, TRUE, FALSE, FALSE); }, 3, 2, "vertical thumb, hot"},
        {[&] { look.DrawScrollBarThumb(dc.get(), nullptr, r, FALSE, TRUE, TRUE, FALSE); }, 3, 3, "pressed beats hot"},
        {[&] { look.DrawScrollBarThumb(dc.get(), nullptr, r, TRUE, TRUE, TRUE, TRUE); }, 2, 4, "disabled beats all"},
        {[&] { look.DrawScrollBarTrack(dc.get(), nullptr, r, TRUE, FALSE, FALSE, FALSE, FALSE); }, 4, 1, "lower horizontal"},
        {[&] { look.DrawScrollBarTrack(dc.get(), nullptr, r, TRUE, TRUE, FALSE, FALSE, FALSE); }, 5, 1, "upper horizontal"},
        {[&] { look.DrawScrollBarTrack(dc.get(), nullptr, r, FALSE, FALSE, TRUE, FALSE, FALSE); }, 6, 2, "lower vertical"},
        {[&] { look.DrawScrollBarTrack(dc.get(), nullptr, r, FALSE, TRUE, FALSE, TRUE, FALSE); }, 7, 3, "upper vertical"},
    };
    for (const auto& c : cases) {
        // The log keeps growing between calls, so it is emptied to show that one drawing request
        // makes exactly one theme call.
        theme.draws.clear();
        c.draw();
        ASSERT_EQ(theme.draws.size(), 1u) << c.why;
        EXPECT_EQ(theme.draws[0], (ThemeDrawCall{"SCROLLBAR", c.part, c.state, r, 0})) << c.why;
    }
}

TEST_F(KTVisualManagerControlsTest, ExpandoButtonThemedOrDrawn)
{
    {
        ScriptedUxTheme theme;
        CKTVisualManager look(TRUE);
        PixelCanvas canvas(20, 20);
        DcOf dc(canvas.dc());
        // Collapsed states start at 1 and expanded ones at 4; hot adds 1 and pressed adds 2.
        // Pressed wins over hot, so expanded with both set is 4 + 2 = 6.
        const struct {
            BOOL expanded, hot, pressed;
            int state;
        } cases[] = {{TRUE, FALSE, FALSE, 4}, {TRUE, TRUE, FALSE, 5}, {TRUE, TRUE, TRUE, 6},
                     {FALSE, FALSE, FALSE, 1}, {FALSE, TRUE, FALSE, 2}, {FALSE, FALSE, TRUE, 3}};
        for (const auto& c : cases) {
            theme.draws.clear();
            look.DrawExpandoButton(dc.get(), CRect(0, 0, 18, 18), c.expanded, c.hot, c.pressed, TRUE);
            ASSERT_EQ(theme.draws.size(), 1u);
            EXPECT_EQ(theme.draws[0].className, "TASKDIALOG");
            EXPECT_EQ(theme.draws[0].part, 13);
            EXPECT_EQ(theme.draws[0].state, c.state);
        }
        CSize size;
        look.GetExpandoButtonSize(size);
        EXPECT_EQ(size, CSize(13, 13)) << "the theme's part size";
    }
    // The scripted theme ended with the block above, so this look draws the button itself.
    CKTVisualManager look(TRUE);
    CSize size;
    look.GetExpandoButtonSize(size);
    EXPECT_EQ(size, CSize(18, 18)) << "twice the glyph size";
    PixelCanvas canvas(18, 18, 0xFF000000u);
    DcOf dc(canvas.dc());
    look.DrawExpandoButton(dc.get(), CRect(0, 0, 18, 18), TRUE, TRUE, FALSE, TRUE);
    EXPECT_EQ(canvas.rgb(9, 3), PixelOf(globalData.clrBarLight)) << "hot: the light fill";
    PixelCanvas cold(18, 18, 0xFF000000u);
    DcOf coldDc(cold.dc());
    look.DrawExpandoButton(coldDc.get(), CRect(0, 0, 18, 18), TRUE, FALSE, FALSE, TRUE);
    EXPECT_EQ(cold.rgb(9, 3), PixelOf(globalData.clrBarHilite)) << "not hot: the highlight fill";
    EXPECT_NE(canvas.rgb(9, 0), cold.rgb(9, 0)) << "the outline darkens when hot";
}

TEST_F(KTVisualManagerControlsTest, TooltipFillFromTheThemeOrTheInfoColour)
{
    CKTVisualManager plain(TRUE);
    PixelCanvas canvas(10, 10, 0xFF000000u);
    DcOf dc(canvas.dc());
    // Marker colours: they must survive the call without a theme and be replaced by the call with
    // one.
    COLORREF text = RGB(1, 1, 1), border = RGB(2, 2, 2);
    plain.FillTooltip(dc.get(), nullptr, CRect(0, 0, 10, 10), text, border);
    EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 10, 10), PixelOf(::GetSysColor(COLOR_INFOBK))));
    EXPECT_EQ(text, RGB(1, 1, 1)) << "untouched without the theme";
    EXPECT_EQ(border, RGB(2, 2, 2));

    ScriptedUxTheme theme;
    // The key repeats the class, part 1 and state 0 of the expected draw call. The first entry has
    // to arrive in the text colour and the second in the border colour.
    theme.colors[{"TOOLTIP", 1, 0, 3803}] = RGB(10, 20, 30);
    theme.colors[{"TOOLTIP", 1, 0, 3807}] = RGB(40, 50, 60);
    CKTVisualManager themed(TRUE);
    themed.FillTooltip(dc.get(), nullptr, CRect(0, 0, 10, 10), text, border);
    EXPECT_EQ(theme.draws.at(0), (ThemeDrawCall{"TOOLTIP", 1, 0, RECT{0, 0, 10, 10}, 0}));
    EXPECT_EQ(text, RGB(10, 20, 30));
    EXPECT_EQ(border, RGB(40, 50, 60));
}

TEST_F(KTVisualManagerControlsTest, SpinButtonHalvesByPressedState)
{
    CKTVisualManager look(TRUE);
    // State 1 presses the first half and state 2 the second. State 3 leaves both raised, so the
    // value is compared as a whole and not bit by bit. When horizontal, the first half is the
    // right one, from column 10.
    const struct {
        int state;
        BOOL horizontal;
        POINT firstTopLeft, secondTopLeft;
        COLORREF firstColor, secondColor;
        const char* why;
    } cases[] = {
        {0, FALSE, {1, 1}, {1, 11}, globalData.clrBarHilite, globalData.clrBarHilite, "vertical, both raised"},
        {1, FALSE, {1, 1}, {1, 11}, globalData.clrBarShadow, globalData.clrBarHilite, "upper half pressed"},
        {2, FALSE, {1, 1}, {1, 11}, globalData.clrBarHilite, globalData.clrBarShadow, "lower half pressed"},
        {1, TRUE, {10, 1}, {1, 1}, globalData.clrBarShadow, globalData.clrBarHilite, "horizontal: the right half first"},
        {3, FALSE, {1, 1}, {1, 11}, globalData.clrBarHilite, globalData.clrBarHilite, "both bits: neither pressed"},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(20, 20, 0xFF000000u);
        DcOf dc(canvas.dc());
        look.DrawSpinButton(dc.get(), CRect(0, 0, 20, 20), c.state, c.horizontal, nullptr);
        EXPECT_EQ(canvas.rgb(0, 0), 0u) << c.why << ": one pixel in";
        // Two pixels below the corner lies on the left edge of the half, where shadow means
        // pressed and highlight means raised.
        EXPECT_EQ(canvas.rgb(c.firstTopLeft.x, c.firstTopLeft.y + 2), PixelOf(c.firstColor)) << c.why;
        EXPECT_EQ(canvas.rgb(c.secondTopLeft.x, c.secondTopLeft.y + 2), PixelOf(c.secondColor)) << c.why;
    }
}

TEST_F(KTVisualManagerControlsTest, PushButtonBackgroundByState)
{
    CKTVisualManager look(TRUE);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CWnd button;
    ASSERT_TRUE(button.CreateEx(0, "Button", "OK", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &parent, 1));
    const struct {
        DWORD style;
        bool enabled;
        COLORREF outer, inner, text;
        const char* why;
    } cases[] = {
        {BS_PUSHBUTTON, true, globalData.clrBarLight, globalData.clrBarHilite, globalData.clrBarText, "raised"},
        {BS_DEFPUSHBUTTON, true, globalData.clrBarDkShadow, globalData.clrBarLight, globalData.clrBarText,
         "the default button: a dark ring first"},
        {BS_PUSHBUTTON, false, globalData.clrBarLight, globalData.clrBarHilite, globalData.clrGrayText, "disabled"},
    };
    for (const auto& c : cases) {
        // Clears the four low type bits before setting the new ones. BS_PUSHBUTTON is zero, so
        // without the mask the last case would still have the default button style of the case
        // before it.
        button.ModifyStyle(0x0F, c.style);
        button.EnableWindow(c.enabled);
        PixelCanvas canvas(12, 12, 0xFF000000u);
        DcOf dc(canvas.dc());
        COLORREF text = 0;
        look.DrawButtonBackground(dc.get(), CRect(0, 0, 12, 12), &button, text);
        EXPECT_EQ(canvas.rgb(0, 5), PixelOf(c.outer)) << c.why;
        // A raised button has the light ring in column 0 and the highlight in column 1. The
        // default button puts its dark ring in column 0, which moves the light ring to column 1.
        EXPECT_EQ(canvas.rgb(1, 5), PixelOf(c.inner)) << c.why;
        EXPECT_EQ(canvas.rgb(6, 6), PixelOf(globalData.clrBarFace)) << c.why;
        EXPECT_EQ(text, c.text) << c.why;
    }
    // Windows destroys child windows along with their parent, so the button needs no call of its
    // own.
    parent.DestroyWindow();
}

// The skinned look's bars drawn on real bars with skins painted in memory
// (one solid colour per skin and frame, SkinFixtures.h): the background by
// bar kind, gripper copies, separators, status-bar panes and size box, the
// tear-off strip, the highlight gradients, and the docking and floating-frame
// captions and borders. Pixels are compared exactly (tolerance 0).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Look2007TestSupport.h"
#include "LookTestBars.h"
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace kt_visual_manager_2007_bar_fills_test {

using look2007test::Look2007Test;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using skintest::FrameColor;
using skintest::MakeImages;
using skintest::MakeSkin;
using themetest::DcOf;
using themetest::FlaggedBar;
using themetest::GutterMenuBar;
using themetest::NamedControlBar;

namespace barfills2007test {

// Each canvas starts in this colour, so a pixel still holding it was not painted. Pixel reads give
// 24 bits, which is why the checks compare with the value masked to 0x123456.
constexpr uint32_t kUntouched = 0xFF123456u;
// A fill that covers the whole canvas therefore counts 60 * 24 = 1440 pixels.
constexpr int kWidth = 60, kHeight = 24;

using Painter = std::function<void(CDC*)>;

// Runs one drawing routine on a new canvas and hands the canvas over to the caller. No picture can
// pick up pixels from an earlier one.
std::unique_ptr<PixelCanvas> Paint(const Painter& paint, int width = kWidth, int height = kHeight)
{
    auto canvas = std::make_unique<PixelCanvas>(width, -height, kUntouched);
    // Local to the function, so the wrapper is gone by the time the caller reads pixels.
    DcOf dc(canvas->dc());
    paint(dc.get());
    return canvas;
}

// Compares colour without alpha and stops at the first difference. The loops run over the first
// canvas, so the second must be at least as large.
bool Same(const PixelCanvas& a, const PixelCanvas& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.rgb(x, y) != b.rgb(x, y)) return false;
    return true;
}

// A status bar as the looks see it: its extended area and bottom frame.
class StatusBar : public NamedControlBar, public CKTBarLookQueries {
public:
    // The kind is the class name the bar reports, so one test class can stand for the plain and
    // for the ribbon status bar.
    explicit StatusBar(const char* kind = "CKTStatusBar") : NamedControlBar(kind) {}
    BOOL GetStatusBarExtendedArea(CRect& area) const override
    {
        // The area is written in either case. The return value alone tells whether there is one.
        area = extended;
        return !extended.IsRectEmpty();
    }
    BOOL DrawsOwnBottomFrame() const override { return ownBottom; }
    BOOL HidesFlaggedPaneBorders() const override { return hidesFlagged; }
    // Empty until a test sets it, which means a bar without an extended area.
    CRect extended;
    // Both start as FALSE, so a test turns on just the behaviour it is about.
    BOOL ownBottom = FALSE, hidesFlagged = FALSE;
};

// Skin numbers of the painted skins.
enum SkinId {
    // Numbered from 1. FrameColor turns a number and a frame into the solid colour of that frame,
    // so a pixel tells which skin and which image it came from.
    kStatusBack = 1, kStatusBackExt, kOutlookBack, kPaneBorder, kSizeBox, kGripper, kTear, kMenuHighlighted,
    kRibbonSeparator
};

// Builds a look by hand, with known colours, brushes, pens and skins and no style loaded from a
// resource, so each expected pixel can be worked out from the values in SetUp.
class KTVisualManager2007BarFillsTest : public Look2007Test {
protected:
    void SetUp() override
    {
        Look2007Test::SetUp();
        // Opens the gate by hand. With FALSE the look falls back to its base, and the tests that
        // need this set it themselves.
        look.m_bStyleLoaded = TRUE;
        // The four menu bar colours are all different, so swapped ends or the pair of the other
        // orientation give a different picture.
        look.m_clrMenuBarGradientDark = RGB(10, 20, 30);
        look.m_clrMenuBarGradientLight = RGB(200, 210, 220);
        look.m_clrMenuBarGradientVertDark = RGB(30, 20, 10);
        look.m_clrMenuBarGradientVertLight = RGB(220, 210, 200);
        look.m_clrToolbarGradientDark = RGB(40, 80, 120);
        look.m_clrToolbarGradientLight = RGB(160, 200, 240);
        CKTVisualManager2007::MakeStyleBrush(look.m_brMenuFace, RGB(250, 250, 240));
        CKTVisualManager2007::MakeStyleBrush(look.m_brToolbarFace, RGB(90, 100, 110));
        CKTVisualManager2007::MakeStyleBrush(look.m_brDlgBackground, RGB(77, 66, 55));
        // The four pens differ by small steps but are compared exactly, so a line drawn with the
        // wrong pen is noticed.
        CKTVisualManager2007::MakeStylePen(look.m_penSeparator, RGB(1, 2, 3));
        CKTVisualManager2007::MakeStylePen(look.m_penMenuSeparator2, RGB(4, 5, 6));
        CKTVisualManager2007::MakeStylePen(look.m_penSeparatorDark, RGB(7, 8, 9));
        CKTVisualManager2007::MakeStylePen(look.m_penBarHilite, RGB(250, 251, 252));
        // Two frames, so that drawing image 1 in place of image 0 would show.
        MakeSkin(look.m_ctrlStatusBarBack, kStatusBack, 2);
        // The corner rectangle matters to the test: its left width of 3 is how far the skin
        // reaches out before the extended area.
        MakeSkin(look.m_ctrlStatusBarBackExt, kStatusBackExt, 2, CSize(8, 8), CRect(3, 2, 2, 2));
    }

    // Takes the look as its base type, so the call goes through the virtual function as in the
    // program.
    std::unique_ptr<PixelCanvas> Fill(CKTVisualManager& which, CWnd* bar)
    {
        return Paint([&](CDC* dc) { which.FillBarBackground(dc, bar, CRect(0, 0, kWidth, kHeight), CRect()); });
    }

    // The look with its inherited fill reachable.
    class Look : public CKTVisualManager2007 {
    public:
        Look() : CKTVisualManager2007(TRUE) {}
        // Names the base class in the call, which bypasses the override while still using this
        // object's own colours and brushes.
        void GradientLookFill(CDC* dc, CRect rect, CBrush* brush, void* button)
        {
            CKTVisualManager2003::FillWithBrushColor(dc, rect, brush, button);
        }
        void GradientLookBar(CDC* dc, CWnd* bar, CRect client)
        {
            CKTVisualManager2003::FillBarBackground(dc, bar, client, CRect());
        }
    };
    // Runs the inherited fill on the same look, so the two pictures can differ only by what the
    // override does.
    std::unique_ptr<PixelCanvas> FillAsGradientLook(CWnd* bar)
    {
        return Paint([&](CDC* dc) { look.GradientLookBar(dc, bar, CRect(0, 0, kWidth, kHeight)); });
    }
    Look look;
    // A separate look with values of its own. It serves as the reference where the result does not
    // hang on what a test sets in the skinned look.
    CKTVisualManager2003 gradient{TRUE};
};

// The expected picture comes from the same drawing code the toolkit has, so a comparison checks
// the choice of colours and direction and not the gradient arithmetic.
std::unique_ptr<PixelCanvas> TwoPart(COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4, BOOL vertical)
{
    return Paint([&](CDC* dc) {
        CKTDrawManager(*dc).PaintTwoPartGradient(CRect(0, 0, kWidth, kHeight), c1, c2, c3, c4, vertical);
    });
}

// With a smaller rectangle the rest of the canvas stays untouched, so comparing whole canvases
// also shows painting outside it.
std::unique_ptr<PixelCanvas> Linear(COLORREF start, COLORREF finish, BOOL vertical, CRect rect = CRect(0, 0, kWidth, kHeight))
{
    return Paint([&](CDC* dc) { CKTDrawManager(*dc).PaintLinearGradient(rect, start, finish, vertical); });
}

}  // namespace barfills2007test
using namespace barfills2007test;

TEST_F(KTVisualManager2007BarFillsTest, BackgroundByBarKind)
{
    FlaggedBar<CKTToolBar> glass(TRUE, FALSE);
    // The look tells these bars apart by their reported class name, and the two menu bars by the
    // alignment set next.
    NamedControlBar calculator("CKTCalculator"), menuBarH("CKTMenuBar"), menuBarV("CKTMenuBar"),
        outlook("CKTOutlookBarToolBar"), toolBox("CKTToolBox"), toolBoxPage("CKTToolBoxPage");
    menuBarH.SetBarStyle(kBarAlignTop);
    menuBarV.SetBarStyle(kBarAlignLeft);
    NamedControlBar floating("CKTToolBar");
    // The floating style is what separates this toolbar from the docked ones and sends it to the
    // inherited fill.
    floating.SetBarStyle(kBarFloating);
    const auto whole = [](COLORREF color) {
        return Paint([color](CDC* dc) { dc->FillSolidRect(CRect(0, 0, kWidth, kHeight), color); });
    };
    const struct {
        const char* name;
        CWnd* bar;
        // A function and not a finished picture, so the reference is drawn when its case runs,
        // with the look in the state it has then.
        std::function<std::unique_ptr<PixelCanvas>()> expected;
    } cases[] = {
        {"on glass: black", &glass, [&] { return whole(RGB(0, 0, 0)); }},
        {"a calculator: the dialog brush", &calculator, [&] { return whole(RGB(77, 66, 55)); }},
        {"menu bar, horizontal", &menuBarH,
         [&] { return TwoPart(RGB(10, 20, 30), RGB(200, 210, 220), RGB(200, 210, 220), RGB(10, 20, 30), TRUE); }},
        {"menu bar, vertical", &menuBarV,
         [&] { return TwoPart(RGB(220, 210, 200), RGB(30, 20, 10), RGB(30, 20, 10), RGB(220, 210, 200), FALSE); }},
        {"Outlook toolbar without its skin", &outlook,
         [&] { return Linear(RGB(40, 80, 120), RGB(160, 200, 240), TRUE); }},
        {"tool box", &toolBox, [&] { return Linear(RGB(160, 200, 240), RGB(40, 80, 120), FALSE); }},
        {"tool box page", &toolBoxPage, [&] { return Linear(RGB(160, 200, 240), RGB(40, 80, 120), FALSE); }},
        {"a floating bar in its menu state: the gradient look", &floating, [&] { return FillAsGradientLook(&floating); }},
    };
    // Runs before the Outlook skin is made below, because the case without that skin needs it to
    // be missing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Same(*Fill(look, c.bar), *c.expected()));
    }
    // The Outlook toolbar's own skin, image 0, when it has one.
    MakeSkin(look.m_ctrlOutlookBarBack, kOutlookBack, 2);
    // The count equals the whole canvas, so the skin has replaced the gradient everywhere and none
    // of image 1 was used.
    EXPECT_EQ(Fill(look, &outlook)->count(PixelOf(FrameColor(kOutlookBack, 0))), kWidth * kHeight);
    // A colour bar in a dialog takes the dialog brush only inside a dialog.
    NamedControlBar colorBar("CKTColorBar");
    // The dialog brush is set in this look, so only the missing dialog keeps it from being used.
    EXPECT_TRUE(Same(*Fill(look, &colorBar), *FillAsGradientLook(&colorBar)));
}

TEST_F(KTVisualManager2007BarFillsTest, WithTheGateClosedEveryBarIsTheGradientLooks)
{
    // The skins and colours from SetUp stay in place, so the flag alone must keep them from being
    // drawn.
    look.m_bStyleLoaded = FALSE;
    NamedControlBar menuBar("CKTMenuBar"), status("CKTStatusBar"), toolBox("CKTToolBox");
    // The popup menu is included because it has a fill of its own when the gate is open.
    GutterMenuBar popup(24);
    for (CWnd* bar : std::initializer_list<CWnd*>{&menuBar, &status, &toolBox, &popup})
        EXPECT_TRUE(Same(*Fill(look, bar), *FillAsGradientLook(bar))) << bar->GetRuntimeClass()->m_lpszClassName;
}

TEST_F(KTVisualManager2007BarFillsTest, PopupMenuBarImageMargin)
{
    // The face comes from the menu brush and the column from the toolbar brush, both made in
    // SetUp.
    const COLORREF face = RGB(250, 250, 240), column = RGB(90, 100, 110);
    // The colours of the separator pen and of the second menu separator pen.
    const COLORREF dark = RGB(1, 2, 3), light = RGB(4, 5, 6);
    const struct {
        const char* name;
        BOOL imageColumn, fullHeight;
        // at x: 10 (column), 23/24 (separator lines), 26 (menu face), and the column's top row
        COLORREF at10, at23, at24, at30, top10;
    } cases[] = {
        {"image column, one pixel short at top and bottom", TRUE, FALSE, column, dark, light, face, face},
        {"flat gutter: full height, the line inside the column", TRUE, TRUE, column, dark, light, face, column},
        {"no image column", FALSE, FALSE, face, face, face, face, face},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GutterMenuBar bar(24, c.imageColumn, c.fullHeight);
        const auto canvas = Fill(look, &bar);
        // Column 10 in the middle row lies well inside a 24 pixel gutter, away from its edges and
        // lines.
        EXPECT_EQ(canvas->rgb(10, 12), PixelOf(c.at10));
        // With a gutter of 24 the two lines normally stand just after it, at 24 and 25. The flat
        // gutter keeps them inside, at 22 and 23, so the probe moves with the case.
        EXPECT_EQ(canvas->rgb(c.fullHeight ? 22 : 24, 12), PixelOf(c.at23));
        EXPECT_EQ(canvas->rgb(c.fullHeight ? 23 : 25, 12), PixelOf(c.at24));
        EXPECT_EQ(canvas->rgb(30, 12), PixelOf(c.at30));
        // Row 0 tells the two column heights apart: the ordinary column begins at row 1 and leaves
        // menu face here, the flat one starts at the top.
        EXPECT_EQ(canvas->rgb(10, 0), PixelOf(c.top10));
    }
}

TEST_F(KTVisualManager2007BarFillsTest, StatusBarSkinAndExtendedArea)
{
    // Both are frame 0, so a status bar drawn from the second frame would fail.
    const uint32_t back = PixelOf(FrameColor(kStatusBack, 0)), ext = PixelOf(FrameColor(kStatusBackExt, 0));
    for (const char* kind : {"CKTStatusBar", "CKTRibbonStatusBar"}) {
        SCOPED_TRACE(kind);
        StatusBar plain(kind);
        // Without an extended area the plain skin has to cover all 1440 pixels.
        EXPECT_EQ(Fill(look, &plain)->count(back), kWidth * kHeight);
        StatusBar extended(kind);
        // The area runs from column 40 to the right edge over the full height.
        extended.extended = CRect(40, 0, kWidth, kHeight);
        const auto canvas = Fill(look, &extended);
        // The extended skin starts its left corner's width (3) before the area.
        EXPECT_EQ(canvas->rgb(36, 10), back);
        // 40 - 3 = 37 is the first column of the extended skin, and column 36 just before it still
        // shows the plain one.
        EXPECT_EQ(canvas->rgb(37, 10), ext);
        // The last pixel belongs to the extended skin's lower right corner, so the skin reaches
        // the end of the bar.
        EXPECT_EQ(canvas->rgb(kWidth - 1, kHeight - 1), ext);
    }
}

TEST_F(KTVisualManager2007BarFillsTest, GripperCopies)
{
    // One image of 4 by 4, so each copy adds 16 pixels to the count.
    MakeImages(look.m_ToolBarGripperImages, kGripper, 1, CSize(4, 4));
    NamedControlBar bar("CKTDockBar");
    const uint32_t dot = PixelOf(FrameColor(kGripper, 0));
    const struct {
        const char* name;
        CRect rect;
        BOOL horizontal;
        int copies;
    } cases[] = {
        {"horizontal bar: (20 - 4) / 4 copies in the last 4 columns", CRect(0, 0, 10, 20), TRUE, 4},
        {"vertical bar: (30 - 4) / 4 copies in the last 4 rows", CRect(0, 0, 30, 10), FALSE, 6},
        {"shorter than two images: nothing", CRect(0, 0, 10, 7), TRUE, 0},
        {"exactly two images: one copy", CRect(0, 0, 10, 8), TRUE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas is 40 by 24, larger than each rectangle in the table, so copies drawn past
        // the rectangle would still be counted.
        const auto canvas = Paint([&](CDC* dc) { look.DrawBarGripper(dc, c.rect, c.horizontal, &bar); }, 40, 24);
        // Copies that overlapped would lower the count, so this also shows that they lie side by
        // side.
        EXPECT_EQ(canvas->count(dot), c.copies * 16);
        if (c.copies > 0) {
            // The box around the pixels that differ from the starting colour. It is read only when
            // something was drawn.
            const RECT drawn = canvas->boundsExcept(kUntouched & 0xFFFFFFu);
            // Both cases end up at 6: a horizontal bar 10 wide puts the copies at column 10 - 4, a
            // vertical one 10 high at row 10 - 4.
            EXPECT_EQ(c.horizontal ? drawn.left : drawn.top, c.horizontal ? c.rect.right - 4 : c.rect.bottom - 4);
        }
    }
    // An image list whose images have no size draws nothing.
    look.m_ToolBarGripperImages.SetImageSize(CSize(0, 4));
    // Only the width is 0 here. The height is still 4, so the sum along the bar, (20 - 4) / 4,
    // would still come to 4 copies.
    EXPECT_EQ(Paint([&](CDC* dc) { look.DrawBarGripper(dc, CRect(0, 0, 10, 20), TRUE, &bar); })->count(dot), 0);
}

TEST_F(KTVisualManager2007BarFillsTest, SeparatorsByBarKind)
{
    MakeImages(look.m_StatusBarPaneBorderImages, kPaneBorder, 1, CSize(2, 6));
    MakeImages(look.m_RibbonPanelSeparatorImages, kRibbonSeparator, 1, CSize(4, 6));
    const uint32_t pane = PixelOf(FrameColor(kPaneBorder, 0)), ribbon = PixelOf(FrameColor(kRibbonSeparator, 0));
    {
        SCOPED_TRACE("ribbon status bar: the pane border image against the right edge, 5 above, 5 below");
        StatusBar status("CKTRibbonStatusBar");
        const auto canvas = Paint([&](CDC* dc) { look.DrawSeparator(dc, &status, CRect(20, 8, 24, 16), TRUE); });
        // The rectangle ends at 24 and the image is 2 wide. It starts one column before that edge,
        // at 23.
        EXPECT_EQ(canvas->boundsExcept(kUntouched & 0xFFFFFFu).left, 23);
        EXPECT_EQ(canvas->boundsExcept(kUntouched & 0xFFFFFFu).top, 3);
        // The image is 6 rows high but has to be stretched over 18, from 8 - 5 = 3 to 16 + 5 = 21.
        EXPECT_EQ(canvas->boundsExcept(kUntouched & 0xFFFFFFu).bottom, 21);
        EXPECT_EQ(canvas->rgb(23, 10), pane);
        // The same bar is drawn again with this one answer changed, so the new lower end can come
        // from nothing else.
        status.ownBottom = TRUE;
        const auto own = Paint([&](CDC* dc) { look.DrawSeparator(dc, &status, CRect(20, 8, 24, 16), TRUE); });
        // A bar that draws its own bottom frame gets 2 rows below the rectangle instead of 5, 16 +
        // 2 = 18, and keeps the rows under that free.
        EXPECT_EQ(own->boundsExcept(kUntouched & 0xFFFFFFu).bottom, 18);
    }
    {
        SCOPED_TRACE("ribbon bar: the panel separator centred, widened to the image");
        NamedControlBar ribbonBar("CKTRibbonBar");
        const auto canvas = Paint([&](CDC* dc) { look.DrawSeparator(dc, &ribbonBar, CRect(20, 0, 22, 24), TRUE); });
        const RECT drawn = canvas->boundsExcept(kUntouched & 0xFFFFFFu);
        // The rectangle is 2 wide and the image 4. The strip runs from 18 to 22, two columns
        // either side of column 20.
        EXPECT_EQ(drawn.left, 18);
        EXPECT_EQ(drawn.right, 22);
        EXPECT_EQ(canvas->rgb(19, 12), ribbon);
    }
    {
        SCOPED_TRACE("other bars: shortened by a fifth, dark then light");
        NamedControlBar toolbar("CKTToolBar");
        toolbar.SetBarStyle(kBarAlignTop);
        const auto canvas = Paint([&](CDC* dc) { look.DrawSeparator(dc, &toolbar, CRect(10, 0, 16, 20), TRUE); });
        // The dark line stands just left of the rectangle's middle, 13, and the light one on it.
        EXPECT_EQ(canvas->rgb(12, 4), PixelOf(RGB(7, 8, 9)));
        EXPECT_EQ(canvas->rgb(13, 4), PixelOf(RGB(250, 251, 252)));
        // A fifth of 20 rows is 4, so the line covers rows 4 to 15. Rows 3 and 16 are probed to
        // show that it ends there at both sides.
        EXPECT_EQ(canvas->rgb(12, 3), kUntouched & 0xFFFFFFu);
        EXPECT_EQ(canvas->rgb(12, 15), PixelOf(RGB(7, 8, 9)));
        EXPECT_EQ(canvas->rgb(12, 16), kUntouched & 0xFFFFFFu);
        // Turned by passing FALSE: the lines now lie in rows 12 and 13 and start at column 4, by
        // the same fifth of 20.
        const auto vertical = Paint([&](CDC* dc) { look.DrawSeparator(dc, &toolbar, CRect(0, 10, 20, 16), FALSE); });
        EXPECT_EQ(vertical->rgb(4, 12), PixelOf(RGB(7, 8, 9)));
        EXPECT_EQ(vertical->rgb(4, 13), PixelOf(RGB(250, 251, 252)));
        EXPECT_EQ(vertical->rgb(3, 12), kUntouched & 0xFFFFFFu);
    }
    {
        SCOPED_TRACE("popup menu: after the image column, dark then light rows");
        GutterMenuBar menu(24);
        const auto canvas = Paint([&](CDC* dc) { look.DrawSeparator(dc, &menu, CRect(0, 10, 50, 16), FALSE); });
        // The gutter is 24 wide, and column 24 stays free before the line begins at 25.
        EXPECT_EQ(canvas->rgb(24, 12), kUntouched & 0xFFFFFFu);
        EXPECT_EQ(canvas->rgb(25, 12), PixelOf(RGB(1, 2, 3)));
        EXPECT_EQ(canvas->rgb(25, 13), PixelOf(RGB(4, 5, 6)));
        // Column 49 is the last one of the rectangle, so the line is not shortened at its right
        // end.
        EXPECT_EQ(canvas->rgb(49, 12), PixelOf(RGB(1, 2, 3)));
        // Right to left: from the bar's left edge.
        globalData.bIsRTL = TRUE;
        const auto mirrored = Paint([&](CDC* dc) { look.DrawSeparator(dc, &menu, CRect(0, 10, 50, 16), FALSE); });
        // The flag is global, so it is put back right after the drawing and before the check, and
        // later tests are not mirrored.
        globalData.bIsRTL = FALSE;
        // Column 0 would stay untouched in the left-to-right drawing, so a line here shows that
        // the gutter has changed sides.
        EXPECT_EQ(mirrored->rgb(0, 12), PixelOf(RGB(1, 2, 3)));
    }
}

TEST_F(KTVisualManager2007BarFillsTest, StatusPanesAndSizeBox)
{
    MakeImages(look.m_StatusBarPaneBorderImages, kPaneBorder, 1, CSize(2, 6));
    const uint32_t pane = PixelOf(FrameColor(kPaneBorder, 0));
    // Two bars that differ only in their answer about flagged panes, so the same style bit can be
    // tried on both.
    StatusBar status, hiding;
    hiding.hidesFlagged = TRUE;
    const struct {
        const char* name;
        CWnd* bar;
        UINT style;
        bool drawn;
    } cases[] = {
        {"a plain pane: its right edge, moved one right, full height", &status, 0, true},
        {"SBPS_NOBORDERS", &status, 0x0100, false},
        {"flag 0x08000000 on a bar that keeps it", &status, 0x08000000, true},
        {"flag 0x08000000 on a bar that hides it", &hiding, 0x08000000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto canvas =
            Paint([&](CDC* dc) { look.DrawStatusBarPaneBorder(dc, c.bar, CRect(10, 2, 30, 20), 1, c.style); });
        // The rectangle runs from row 2 to 20, so the 2 pixel wide image is stretched to 18 rows
        // and gives 36 pixels. A pane without a border must leave none at all.
        EXPECT_EQ(canvas->count(pane), c.drawn ? 2 * 18 : 0);
        if (c.drawn) {
            // The rectangle ends at 30, so the border takes columns 29 and 30 and stands half
            // outside the pane.
            EXPECT_EQ(canvas->boundsExcept(kUntouched & 0xFFFFFFu).left, 29);
        }
    }
    // The size box in the bottom-right corner; the gradient look's without images.
    MakeImages(look.m_StatusBarSizeBoxImages, kSizeBox, 1, CSize(6, 6));
    const auto box = Paint([&](CDC* dc) { look.DrawStatusBarSizeBox(dc, &status, CRect(0, 0, 20, 20)); });
    const RECT drawn = box->boundsExcept(kUntouched & 0xFFFFFFu);
    // The rectangle is 20 by 20 and the image 6 by 6, so it starts at 20 - 6 = 14 in both
    // directions.
    EXPECT_EQ(drawn.left, 14);
    EXPECT_EQ(drawn.top, 14);
    // 6 * 6 = 36 pixels, so the image is drawn once in its own size and not stretched.
    EXPECT_EQ(box->count(PixelOf(FrameColor(kSizeBox, 0))), 36);
}

TEST_F(KTVisualManager2007BarFillsTest, PaneTextColours)
{
    look.m_clrStatusBarTextNormal = RGB(1, 1, 1);
    look.m_clrStatusBarTextDisabled = RGB(2, 2, 2);
    // As an own colour this marker means that the pane has none and the look's colour applies.
    const COLORREF none = CKTVisualManager2007::kNoColor;
    // The bit 0x04000000 selects the disabled pair. The third row is the telling one: the pane has
    // a normal colour but no disabled one, and must get the look's disabled colour and not its own
    // normal one.
    const struct {
        UINT style;
        COLORREF own, ownDisabled, expected;
    } cases[] = {
        {0, none, none, RGB(1, 1, 1)},
        {0, RGB(9, 9, 9), RGB(8, 8, 8), RGB(9, 9, 9)},
        {0x04000000, RGB(9, 9, 9), none, RGB(2, 2, 2)},
        {0x04000000, RGB(9, 9, 9), RGB(8, 8, 8), RGB(8, 8, 8)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(look.GetStatusBarPaneTextColor(c.style, c.own, c.ownDisabled), c.expected) << std::hex << c.style;
    look.m_bStyleLoaded = FALSE;
    // With the gate closed, the two colours set above must no longer have any effect.
    EXPECT_EQ(look.GetStatusBarPaneTextColor(0, none, none), gradient.GetStatusBarPaneTextColor(0, none, none));
}

TEST_F(KTVisualManager2007BarFillsTest, HighlightBrushesBecomeGradients)
{
    // Each pair has a main colour of its own, red, green or blue, so a brush matched with the
    // wrong pair can't go unnoticed.
    look.m_clrHighlightGradientDark = RGB(200, 0, 0);
    look.m_clrHighlightGradientLight = RGB(255, 100, 100);
    look.m_clrHighlightDnGradientDark = RGB(0, 200, 0);
    look.m_clrHighlightDnGradientLight = RGB(100, 255, 100);
    look.m_clrHighlightCheckedGradientDark = RGB(0, 0, 200);
    look.m_clrHighlightCheckedGradientLight = RGB(100, 100, 255);
    CKTLookButtonState customize;
    customize.customizeInNonClient = TRUE;
    // A vertical bar turns the gradient by a quarter, which is why its case expects FALSE for the
    // direction.
    CKTLookButtonState vertical;
    vertical.horizontalBar = FALSE;
    // None of the look's own highlight brushes, so by itself it must not bring up a gradient. With
    // the customise button it still does.
    CBrush other;
    other.CreateSolidBrush(RGB(3, 3, 3));
    const struct {
        const char* name;
        CBrush* brush;
        CKTLookButtonState* button;
        COLORREF dark, light;
        BOOL vertical;
    } cases[] = {
        {"highlight", &look.m_brHighlight, nullptr, RGB(200, 0, 0), RGB(255, 100, 100), TRUE},
        {"pressed", &look.m_brHighlightPressed, nullptr, RGB(0, 200, 0), RGB(100, 255, 100), TRUE},
        {"checked", &look.m_brHighlightChecked, nullptr, RGB(0, 0, 200), RGB(100, 100, 255), TRUE},
        {"a button on a vertical bar", &look.m_brHighlight, &vertical, RGB(200, 0, 0), RGB(255, 100, 100), FALSE},
        {"a customise button with another brush: the pressed pair", &other, &customize, RGB(0, 200, 0),
         RGB(100, 255, 100), TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = Paint([&](CDC* dc) {
            look.FillWithBrushColor(dc, CRect(0, 0, kWidth, kHeight), c.brush, c.button);
        });
        // The dark colour comes first, so swapped ends would fail as well.
        EXPECT_TRUE(Same(*drawn, *Linear(c.dark, c.light, c.vertical)));
    }
    // Another brush, or a pair with an unset colour: the gradient look's fill.
    const auto asGradient = [&](CBrush* brush) {
        return Same(*Paint([&](CDC* dc) { look.FillWithBrushColor(dc, CRect(0, 0, kWidth, kHeight), brush, nullptr); }),
                    *Paint([&](CDC* dc) {
                        gradient.FillWithBrushColor(dc, CRect(0, 0, kWidth, kHeight), brush, nullptr);
                    }));
    };
    EXPECT_TRUE(asGradient(&other));
    // Only the light colour is unset and the dark one is still red, so one missing half is enough
    // to give up the gradient.
    look.m_clrHighlightGradientLight = CKTVisualManager2007::kNoColor;
    const auto unset = Paint([&](CDC* dc) {
        look.FillWithBrushColor(dc, CRect(0, 0, kWidth, kHeight), &look.m_brHighlight, nullptr);
    });
    // The brush is a member of this look, and the other object would not know it as its highlight.
    // The reference is therefore the inherited fill of the same object.
    const auto inherited = Paint([&](CDC* dc) {
        look.GradientLookFill(dc, CRect(0, 0, kWidth, kHeight), &look.m_brHighlight, nullptr);
    });
    EXPECT_TRUE(Same(*unset, *inherited));
}

TEST_F(KTVisualManager2007BarFillsTest, DockingAndFloatingCaptions)
{
    globalData.clrActiveCaption = RGB(100, 0, 0);
    globalData.clrInactiveCaption = RGB(0, 100, 0);
    globalData.clrCaptionText = RGB(1, 1, 1);
    globalData.clrInactiveCaptionText = RGB(2, 2, 2);
    // The old brush is deleted first because an MFC object must not be holding a handle when a new
    // one is created in it. Colour and brush are kept equal, since the toolbar caption below is
    // checked by the colour.
    globalData.brInactiveCaption.DeleteObject();
    globalData.brInactiveCaption.CreateSolidBrush(globalData.clrInactiveCaption);
    // Gives the frame lines around a docking caption a colour that occurs nowhere else in this
    // test.
    globalData.clrBarFace = RGB(33, 44, 55);
    NamedControlBar pane("CKTDockingControlBar");
    for (const BOOL active : {TRUE, FALSE}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        // Starts as 0, which is neither expected text colour, so the value checked has to come
        // from the call.
        COLORREF text = 0;
        const auto caption = Paint([&](CDC* dc) { text = look.FillDockingCaption(dc, &pane, active, CRect(0, 0, 60, 20)); });
        EXPECT_EQ(text, active ? RGB(1, 1, 1) : RGB(2, 2, 2));
        // One pixel in from the left, top and right edges, but ending at 22, two rows below the
        // caption's own 20.
        const CRect inside(1, 1, 59, 22);
        // One end is the caption colour itself and the other the same colour at 95 percent for an
        // active pane or 115 percent for an inactive one. The scaled end changes sides, last when
        // active and first when inactive.
        const auto expected = active ? Linear(RGB(100, 0, 0), CKTDrawManager::ScaleColorPercent(RGB(100, 0, 0), 95), TRUE, inside)
                                     : Linear(CKTDrawManager::ScaleColorPercent(RGB(0, 100, 0), 115), RGB(0, 100, 0), TRUE, inside);
        // The frame in the bar face on three sides, the sides two pixels longer.
        EXPECT_EQ(caption->rgb(30, 0), PixelOf(RGB(33, 44, 55)));
        EXPECT_EQ(caption->rgb(0, 21), PixelOf(RGB(33, 44, 55)));
        EXPECT_EQ(caption->rgb(59, 21), PixelOf(RGB(33, 44, 55)));
        // Row 21 still has the side line and row 22 no longer does, which fixes its length at 20 +
        // 2.
        EXPECT_EQ(caption->rgb(0, 22), kUntouched & 0xFFFFFFu);
        // Compared along one column and not as a whole picture, because the expected canvas has no
        // frame lines.
        for (int y = 1; y < 22; ++y) EXPECT_EQ(caption->rgb(30, y), expected->rgb(30, y)) << y;
        // The mini frame: the same gradient without the frame lines.
        const auto mini = Paint([&](CDC* dc) { text = look.FillMiniFrameCaption(dc, nullptr, CRect(1, 1, 59, 22), active, FALSE); });
        EXPECT_EQ(text, active ? RGB(1, 1, 1) : RGB(2, 2, 2));
        // The rectangle passed is the one the expected gradient was drawn in, so here the whole
        // canvas can be compared.
        EXPECT_TRUE(Same(*mini, *expected));
    }
    // A floating toolbar's caption: the inactive caption brush and text.
    COLORREF text = 0;
    const auto toolbar = Paint([&](CDC* dc) { text = look.FillMiniFrameCaption(dc, nullptr, CRect(0, 0, 60, 24), TRUE, TRUE); });
    // The call asks for an active caption and still gets the inactive text colour, so for a
    // toolbar the last argument decides.
    EXPECT_EQ(text, RGB(2, 2, 2));
    EXPECT_EQ(toolbar->count(PixelOf(globalData.clrInactiveCaption)), kWidth * kHeight);
    // No pane: the gradient look's caption.
    const auto none = Paint([&](CDC* dc) { look.FillDockingCaption(dc, nullptr, TRUE, CRect(0, 0, 60, 20)); });
    // No value of the skinned look is wanted for a null pane, so the reference is the separate
    // gradient look.
    const auto theirs = Paint([&](CDC* dc) { gradient.FillDockingCaption(dc, nullptr, TRUE, CRect(0, 0, 60, 20)); });
    EXPECT_TRUE(Same(*none, *theirs));
}

TEST_F(KTVisualManager2007BarFillsTest, FloatingFrameTwoToneBorder)
{
    // Frame and bar face get clearly different colours, so each probed pixel belongs to exactly
    // one of the two tones or to the untouched canvas.
    CKTVisualManager2007::MakeStyleBrush(look.m_brFloatingFrame, RGB(9, 99, 199));
    globalData.clrBarFace = RGB(33, 44, 55);
    // The brush is replaced together with the colour, so the two can't disagree whichever one the
    // drawing uses.
    globalData.brBarFace.DeleteObject();
    globalData.brBarFace.CreateSolidBrush(globalData.clrBarFace);
    const uint32_t outer = PixelOf(RGB(9, 99, 199)), inner = PixelOf(RGB(33, 44, 55));
    const auto caption = Paint([&](CDC* dc) { look.DrawMiniFrameCaptionBorder(dc, nullptr, CRect(0, 0, 40, 20)); }, 40, 20);
    // Three pixels of the frame colour, then one of the bar face two pixels in, its ends one short.
    EXPECT_EQ(caption->rgb(10, 0), outer);
    EXPECT_EQ(caption->rgb(10, 1), outer);
    // Rows 0 and 1 keep the frame colour, row 2 is overlaid with the bar face and row 3 is no
    // longer painted.
    EXPECT_EQ(caption->rgb(10, 2), inner);
    EXPECT_EQ(caption->rgb(10, 3), kUntouched & 0xFFFFFFu);
    // The left and the upper inner strip would meet in this pixel. Both stop before it, so the
    // outer colour stays visible in the corner.
    EXPECT_EQ(caption->rgb(2, 2), outer) << "the inner strips stop one pixel short";
    // Half way down, the same column 2 does carry the left inner strip.
    EXPECT_EQ(caption->rgb(2, 10), inner);
    EXPECT_EQ(caption->rgb(3, 10), kUntouched & 0xFFFFFFu);
    // The frame's class name marks it as a task pane frame, which is the case that gets the
    // two-tone border here.
    NamedControlBar taskFrame("CKTTaskPaneMiniFrameWnd");
    const auto border =
        Paint([&](CDC* dc) { look.DrawMiniFrameBorder(dc, &taskFrame, CRect(0, 0, 40, 20), CSize(4, 4), 0); }, 40, 20);
    EXPECT_EQ(border->rgb(10, 1), outer);
    // With a border of 4 the inner tone lies in row 3, one row deeper than in the caption border,
    // and row 4 is already outside.
    EXPECT_EQ(border->rgb(10, 3), inner);
    EXPECT_EQ(border->rgb(10, 4), kUntouched & 0xFFFFFFu);
}

}  // namespace kt_visual_manager_2007_bar_fills_test

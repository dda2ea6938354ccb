/*
 * Draws through CKTAlphaDC and through the pen, brush, font and text colour selectors onto an 8 x
 * 8 pixel canvas, then reads pixels and DC state back. The objects under test act when their scope
 * ends, so they live in inner blocks and the final expectations follow the closing brace. Target
 * joins the canvas to a CDC for the length of a test. The font test also changes the shared screen
 * configuration and global data, and puts both back at its end.
 */
#include <gtest/gtest.h>

#include "platform/display/Screen.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/AlphaDC.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ScopeSelectors.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

namespace {
constexpr uint32_t kBlue = 0x000000FFu;

// The canvas is declared first, so it exists before its DC is attached and is destroyed after the
// CDC. Detach must run before the CDC's own destructor, because an MFC CDC that still holds a
// handle deletes it.
struct Target {
    PixelCanvas canvas{8, -8, kBlue};
    CDC dc;
    Target() { dc.Attach(canvas.dc()); }
    ~Target() { dc.Detach(); }
};

// Takes a plain CDC, so the alpha DC is drawn on like any other device context. The point (3, 3)
// lies inside the 4 x 4 rectangle (2, 2, 6, 6) used below.
void DrawRedDot(CDC& dc)
{
    dc.FillSolidRect(3, 3, 1, 1, RGB(255, 0, 0));
}
}  // namespace

TEST(AlphaDC, OnlyDrawnPixelsShow)
{
    Target t;
    {
        CKTAlphaDC alpha(t.dc, CRect(2, 2, 6, 6), 1.0);
        DrawRedDot(alpha);
    }
    EXPECT_EQ(t.canvas.rgb(3, 3), 0xFF0000u) << "drawn in the target's logical coordinates";
    // One dot of the 64 canvas pixels changed, which leaves 63 blue.
    EXPECT_EQ(t.canvas.count(kBlue), 63) << "untouched buffer pixels are transparent";
}

TEST(AlphaDC, KeepAlphaMakesTheWholeRectangleOpaque)
{
    Target t;
    {
        CKTAlphaDC alpha(t.dc, CRect(2, 2, 6, 6), 1.0);
        DrawRedDot(alpha);
        // Has to be called while the alpha DC is alive, after the drawing and before the closing
        // brace puts the buffer onto the target.
        alpha.KeepAlpha();
    }
    EXPECT_EQ(t.canvas.rgb(3, 3), 0xFF0000u);
    // The rectangle holds 4 x 4 = 16 pixels; less the red dot, 15 keep the black of the buffer.
    EXPECT_EQ(t.canvas.count(0), 15) << "untouched black shows";
    EXPECT_TRUE(t.canvas.rectIs(CRect(0, 0, 8, 2), kBlue));
}

TEST(AlphaDC, OpacityIsClampedAndZeroOrEmptyDrawsNothing)
{
    struct Case {
        CRect rect;
        double opacity;
        uint32_t dot;
    };
    // Wrapping instead of clamping would show up here: 1.5 x 255 is 382, whose low byte is 126, so
    // the dot would come out about half blended instead of pure red.
    const Case cases[] = {
        {CRect(2, 2, 6, 6), 0.0, kBlue},
        {CRect(2, 2, 6, 6), -0.5, kBlue},     // not 255 - 127 through a byte
        {CRect(2, 2, 6, 6), 1.5, 0xFF0000u},  // full, not the low byte of 382
        {CRect(3, 3, 3, 3), 1.0, kBlue},      // empty rectangle
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case, so that a dot from the case before cannot hide one that is
        // missing.
        Target t;
        {
            CKTAlphaDC alpha(t.dc, c.rect, c.opacity);
            DrawRedDot(alpha);
        }
        EXPECT_EQ(t.canvas.rgb(3, 3), c.dot) << "opacity " << c.opacity;
    }
    Target half;
    {
        CKTAlphaDC alpha(half.dc, CRect(2, 2, 6, 6), 0.5);
        DrawRedDot(alpha);
    }
    // Red over blue at half opacity gives 127.5 in both channels, so the tolerance of 1 accepts
    // rounding either way.
    EXPECT_NEAR(int(half.canvas.rgb(3, 3) >> 16), 127, 1);
    EXPECT_NEAR(int(half.canvas.rgb(3, 3) & 0xFF), 128, 1);
}

TEST(ScopeSelectors, TextColorSelector)
{
    Target t;
    t.dc.SetTextColor(RGB(1, 2, 3));
    {
        // Both 0xFF000000 and COLORREF(-1) mean "leave the colour alone". The three selectors
        // overlap in one block and unwind in reverse order, so the colour must be the first one
        // again after the brace.
        CTextColorSelector keep(t.dc, 0xFF000000);
        EXPECT_EQ(t.dc.GetTextColor(), RGB(1, 2, 3));
        CTextColorSelector none(t.dc, COLORREF(-1));
        EXPECT_EQ(t.dc.GetTextColor(), RGB(1, 2, 3));
        CTextColorSelector set(t.dc, RGB(9, 9, 9));
        EXPECT_EQ(t.dc.GetTextColor(), RGB(9, 9, 9));
    }
    EXPECT_EQ(t.dc.GetTextColor(), RGB(1, 2, 3));
}

TEST(ScopeSelectors, PenAndBrushSelectorsRestoreThePreviousObjects)
{
    Target t;
    // The handles selected before the block are the reference: comparing handles shows that the
    // very same objects come back, not just similar ones.
    const HGDIOBJ pen = ::GetCurrentObject(t.dc.GetSafeHdc(), OBJ_PEN);
    const HGDIOBJ brush = ::GetCurrentObject(t.dc.GetSafeHdc(), OBJ_BRUSH);
    {
        CPenSelector selector(t.dc, RGB(0, 255, 0), 1, PS_SOLID);
        CSolidBrushSelector brushSelector(t.dc, RGB(0, 255, 0));
        EXPECT_NE(::GetCurrentObject(t.dc.GetSafeHdc(), OBJ_PEN), pen);
        EXPECT_NE(::GetCurrentObject(t.dc.GetSafeHdc(), OBJ_BRUSH), brush);
        // GDI leaves out the right and bottom edges, so the figure covers columns and rows 0 to 2.
        // With a pen one pixel wide, (1, 1) is the only interior pixel and therefore shows the
        // brush, not the pen.
        t.dc.Rectangle(0, 0, 3, 3);
        EXPECT_EQ(t.canvas.rgb(1, 1), 0x00FF00u);
    }
    EXPECT_EQ(::GetCurrentObject(t.dc.GetSafeHdc(), OBJ_PEN), pen);
    EXPECT_EQ(::GetCurrentObject(t.dc.GetSafeHdc(), OBJ_BRUSH), brush);
    CPen empty;
    {
        // The selector is kept in a named variable so that its selection would last until the end
        // of the block.
        CPenSelector selector = CPenSelector::CPenSelectorFromPen(t.dc, &empty);
        EXPECT_EQ(::GetCurrentObject(t.dc.GetSafeHdc(), OBJ_PEN), pen) << "a pen without a handle selects nothing";
    }
    CPen red;
    ASSERT_TRUE(red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    {
        CPenSelector selector = CPenSelector::CPenSelectorFromPen(t.dc, &red);
        EXPECT_EQ(::GetCurrentObject(t.dc.GetSafeHdc(), OBJ_PEN), red.GetSafeHandle());
    }
    EXPECT_EQ(::GetCurrentObject(t.dc.GetSafeHdc(), OBJ_PEN), pen);
    // GetObjectType returns 0 for a handle that is no longer valid, so a nonzero type proves that
    // the selector did not delete the caller's pen.
    EXPECT_NE(::GetObjectType(red.GetSafeHandle()), 0u) << "a pen it did not create stays alive";
}

TEST(ScopeSelectors, FontSelectorRestoresWhatItChanged)
{
    // A null font is the regular font at the DPI of the DC's window; a
    // memory DC belongs to no window: the system DPI, here 144.
    marlevo::display::ScreenConfig config;
    config.monitors[0].dpi = 144;
    marlevo::display::Screen::instance().configure(config);
    // Must follow configure, since the global fonts are built from the screen's DPI; without it
    // fontRegular would keep its old height.
    KTRebuildGlobalDataForTest();
    Target t;
    CFont font;
    ASSERT_TRUE(font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, _T("Sans")));
    const HGDIOBJ before = ::GetCurrentObject(t.dc.GetSafeHdc(), OBJ_FONT);
    t.dc.SetTextColor(RGB(1, 1, 1));
    const int mode = t.dc.GetBkMode();
    {
        CFontSelector selector(t.dc, nullptr, RGB(5, 5, 5), TRUE);
        EXPECT_EQ(::GetCurrentObject(t.dc.GetSafeHdc(), OBJ_FONT), globalData.fontRegular.GetSafeHandle());
        LOGFONT selected{};
        globalData.fontRegular.GetLogFont(&selected);
        EXPECT_EQ(selected.lfHeight, -17) << "the menu font of 144 DPI less one";
        EXPECT_EQ(t.dc.GetTextColor(), RGB(5, 5, 5));
        EXPECT_EQ(t.dc.GetBkMode(), TRANSPARENT);
    }
    EXPECT_EQ(::GetCurrentObject(t.dc.GetSafeHdc(), OBJ_FONT), before);
    EXPECT_EQ(t.dc.GetTextColor(), RGB(1, 1, 1));
    EXPECT_EQ(t.dc.GetBkMode(), mode);
    {
        // Without a colour argument the selector changes only the font, so the colour set by hand
        // inside the block must survive it.
        CFontSelector selector(t.dc, &font);
        t.dc.SetTextColor(RGB(7, 7, 7));
    }
    EXPECT_EQ(t.dc.GetTextColor(), RGB(7, 7, 7)) << "a colour it did not set is not restored";
    // Screen and globalData are shared by the whole process. The default configuration goes in
    // first and the rebuild second, or later tests would measure with 144 DPI fonts.
    marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
    KTRebuildGlobalDataForTest();
}

// The 2012 studio look's popup-menu parts and menu buttons without a menu
// window: the tear-off caption's dots, the resize bar and scroll buttons,
// the arrow variants of menu buttons, the image column of rarely used
// items, the frames and marks of checked items, the split line of a menu
// push button, the show-all glyph and the check frame colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/controls/KTMenuButton.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/themes/KTVisualManagerXP.h"

namespace kt_visual_manager_vs2012_menus_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;
using Button = CKTLookButtonState;

namespace {

constexpr COLORREF kDefaultAccent = themetest::kStudio2012Accent;
constexpr uint32_t kBack = 0xFFFF00FFu;
constexpr COLORREF kBackColor = RGB(255, 0, 255);

class KTVisualManagerVS2012MenusTest : public themetest::Studio2012LookTest {};

// A toolkit window painting on glass.
class GlassWnd : public CKTWnd {
public:
    GlassWnd() { m_bOnGlass = TRUE; }
};

// A menu push button in the state the mouse would leave it.
class StatedMenuButton : public CKTMenuButton {
public:
    void Set(BOOL pushed, BOOL highlighted)
    {
        m_bPushed = pushed;
        m_bHighlighted = highlighted;
    }
};

Button CheckedItem(UINT extra = 0)
{
    Button button;
    button.kind = Button::kMenuItem;
    button.style = Button::kChecked | extra;
    return button;
}

// The same pixels as a glyph drawn alone in the variant.
bool LooksLikeGlyph(const PixelCanvas& canvas, int glyph, CRect rect, int variant)
{
    PixelCanvas expected(canvas.width(), -canvas.height(), kBack);
    DcOf dc(expected.dc());
    CMenuGlyphs::DrawCentered(dc.get(), glyph, rect, variant);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.rgb(x, y) != expected.rgb(x, y)) return false;
    return true;
}

}  // namespace

// Seven dots of the caption's height less 2 side by side around the centre,
// in the accent when hot, the bar text otherwise; none when the caption is
// no higher than 2 pixels.
TEST_F(KTVisualManagerVS2012MenusTest, TearOffCaptionDots)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    struct Case {
        int height;
        BOOL hot;
    };
    for (const Case& c : {Case{20, TRUE}, Case{14, FALSE}}) {
        SCOPED_TRACE(c.height);
        PixelCanvas canvas(160, -c.height, kBack);
        DcOf dc(canvas.dc());
        look.DrawTearOffCaption(dc.get(), CRect(0, 0, 160, c.height), c.hot);
        const int f = c.height - 2;
        const COLORREF dot = c.hot ? kDefaultAccent : globalData.clrBarText;
        for (int k = -3; k <= 3; ++k) {
            SCOPED_TRACE(k);
            const int x = 80 + k * f + f / 2;
            EXPECT_EQ(ColorAt(canvas, x, c.height / 2), dot) << "a dot's centre";
            EXPECT_EQ(ColorAt(canvas, 80 + k * f, c.height / 2), look.m_clrMenuFace) << "between two dots";
        }
        EXPECT_EQ(ColorAt(canvas, 80 - 3 * f - 1, c.height / 2), look.m_clrMenuFace) << "left of the first";
        EXPECT_EQ(ColorAt(canvas, 80 + 4 * f, c.height / 2), look.m_clrMenuFace) << "right of the last";
    }
    PixelCanvas flat(160, -2, kBack);
    DcOf dc(flat.dc());
    look.DrawTearOffCaption(dc.get(), CRect(0, 0, 160, 2), TRUE);
    EXPECT_EQ(flat.count(marlevo::testkit::PixelOf(look.m_clrMenuFace)), 160 * 2) << "no dots";
}

// The resize bar in the bar face; a scroll button from one pixel above its
// rectangle, in the highlight when hot, with the arrow for its direction.
TEST_F(KTVisualManagerVS2012MenusTest, ResizeBarAndScrollButtons)
{
    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    {
        PixelCanvas canvas(60, -10, kBack);
        DcOf dc(canvas.dc());
        look.DrawMenuResizeBar(dc.get(), CRect(0, 0, 60, 10), 1);
        EXPECT_EQ(ColorAt(canvas, 0, 0), globalData.clrBarFace);
        EXPECT_GT(canvas.count(marlevo::testkit::PixelOf(globalData.clrBarText)), 0) << "the dots in the bar text";
    }
    // A dark arrow on a light fill, a white one on a dark fill.
    struct Case {
        Look::VS2012Style style;
        BOOL down, hot;
        int variant;
    };
    for (const Case& c : {Case{Look::VS2012_Dark, TRUE, TRUE, CMenuGlyphs::kWhite},
                          Case{Look::VS2012_Light, FALSE, FALSE, CMenuGlyphs::kBlack},
                          Case{Look::VS2012_Light, TRUE, TRUE, CMenuGlyphs::kBlack}}) {
        SCOPED_TRACE(std::to_string(c.style) + (c.hot ? " hot" : ""));
        Choose(c.style);
        Look scroll(TRUE);
        const COLORREF fill = c.hot ? scroll.m_clrHighlight : globalData.clrBarFace;
        PixelCanvas canvas(40, -20, kBack);
        DcOf dc(canvas.dc());
        scroll.DrawMenuScrollButton(dc.get(), CRect(0, 5, 40, 20), c.down, c.hot, FALSE, FALSE);
        EXPECT_EQ(ColorAt(canvas, 0, 4), fill) << "one pixel above";
        EXPECT_EQ(ColorAt(canvas, 0, 3), kBackColor);
        PixelCanvas glyph(40, -20, kBack);
        DcOf glyphDc(glyph.dc());
        glyphDc.get()->FillSolidRect(CRect(0, 4, 40, 20), fill);
        CMenuGlyphs::DrawCentered(glyphDc.get(), c.down ? 0 : 7, CRect(0, 4, 40, 20), c.variant);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(canvas.rgb(x, y), glyph.rgb(x, y)) << x << "," << y;
    }
}

// The arrow of a menu button on a toolbar, by state and style.
TEST_F(KTVisualManagerVS2012MenusTest, MenuButtonArrowVariants)
{
    GlassWnd glass;
    struct Case {
        const char* name;
        Look::VS2012Style style;
        COLORREF accent;
        BOOL disabled, dropped, onGlass;
        int variant;
    };
    const Case cases[] = {
        {"disabled", Look::VS2012_Light, kDefaultAccent, TRUE, FALSE, FALSE, CMenuGlyphs::kLightGray},
        {"dropped, light accent", Look::VS2012_Light, RGB(255, 255, 0), FALSE, TRUE, FALSE, CMenuGlyphs::kBlack},
        {"dropped, dark accent", Look::VS2012_Light, kDefaultAccent, FALSE, TRUE, FALSE, CMenuGlyphs::kWhite},
        {"dark style", Look::VS2012_Dark, kDefaultAccent, FALSE, FALSE, FALSE, CMenuGlyphs::kWhite},
        {"light style", Look::VS2012_Light, kDefaultAccent, FALSE, FALSE, FALSE, CMenuGlyphs::kBlack},
        {"glass parent: the base's", Look::VS2012_Dark, kDefaultAccent, TRUE, FALSE, TRUE, CMenuGlyphs::kGray},
        {"blue: the base's", Look::VS2012_Blue, kDefaultAccent, TRUE, TRUE, FALSE, CMenuGlyphs::kGray},
        {"blue, enabled", Look::VS2012_Blue, kDefaultAccent, FALSE, TRUE, FALSE, CMenuGlyphs::kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style, c.accent);
        Look look(TRUE);
        Button button;
        button.kind = Button::kToolbarMenuButton;
        button.dropped = c.dropped;
        if (c.onGlass) button.bar = &glass;
        EXPECT_EQ(look.GetMenuArrowGlyphVariant(button, c.disabled), c.variant);
    }
}

// A run of rarely used items: its image column from one pixel left of the
// run, two image margins and an image wide, in the highlight.
TEST_F(KTVisualManagerVS2012MenusTest, RarelyUsedRunImageColumn)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    PixelCanvas canvas(100, -30, kBack);
    DcOf dc(canvas.dc());
    CRect run(10, 0, 100, 30);
    look.FillMenuImageColumn(dc.get(), run);
    EXPECT_EQ(run, CRect(9, 0, 9 + 2 * 3 + 16 + 2, 30));
    EXPECT_EQ(ColorAt(canvas, 9, 0), look.m_clrHighlight);
    EXPECT_EQ(ColorAt(canvas, run.right - 1, 29), look.m_clrHighlight);
    EXPECT_EQ(ColorAt(canvas, run.right, 0), kBackColor);
}

// The frame of a checked item: grey when disabled, two pixels round a mark
// (darker with bit 0x800000), the pressed highlight round an image; none
// for an unchecked item.
TEST_F(KTVisualManagerVS2012MenusTest, CheckedItemFrames)
{
    struct Case {
        const char* name;
        Look::VS2012Style style;
        Button button;
        COLORREF outer;  // kBackColor: nothing drawn
        bool twoPixels;
    };
    Button disabled = CheckedItem(Button::kDisabled);
    Button image = CheckedItem();
    image.hasImage = TRUE;
    Button customize = image;
    customize.customizeMenuButton = TRUE;
    Button unchecked = CheckedItem();
    unchecked.style = 0;
    const Case cases[] = {
        {"disabled", Look::VS2012_Light, disabled, RGB(204, 206, 219), false},
        {"mark", Look::VS2012_Light, CheckedItem(), RGB(113, 113, 113), true},
        {"mark, marked", Look::VS2012_Light, CheckedItem(Button::kCheckedMenuItem), RGB(30, 30, 30), true},
        {"mark, dark", Look::VS2012_Dark, CheckedItem(), RGB(153, 153, 153), true},
        {"mark, dark, marked", Look::VS2012_Dark, CheckedItem(Button::kCheckedMenuItem), RGB(241, 241, 241), true},
        {"customise menu button", Look::VS2012_Light, customize, RGB(113, 113, 113), true},
        {"unchecked", Look::VS2012_Light, unchecked, kBackColor, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        PixelCanvas canvas(30, -30, kBack);
        DcOf dc(canvas.dc());
        CRect rect(5, 5, 25, 25);
        look.DrawMenuItemButtonBorder(dc.get(), c.button, rect, 1);
        EXPECT_EQ(ColorAt(canvas, 5, 5), c.outer);
        EXPECT_EQ(ColorAt(canvas, 6, 6), c.twoPixels ? c.outer : kBackColor);
        EXPECT_EQ(ColorAt(canvas, 5, 25), c.twoPixels ? c.outer : kBackColor) << "the bottom one pixel lower";
    }
    for (const Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Blue}) {
        Choose(style);
        Look look(TRUE);
        PixelCanvas canvas(30, -30, kBack);
        DcOf dc(canvas.dc());
        CRect rect(5, 5, 25, 25);
        look.DrawMenuItemButtonBorder(dc.get(), image, rect, 1);
        EXPECT_EQ(ColorAt(canvas, 5, 5), style == Look::VS2012_Blue ? look.m_clrHighlightBorder
                                                                    : look.m_clrHighlightPressed);
        EXPECT_EQ(ColorAt(canvas, 6, 6), kBackColor) << "one pixel round an image";
    }
}

// The check mark or radio dot of a checked item without an image, in the
// variant for its state.
TEST_F(KTVisualManagerVS2012MenusTest, CheckAndRadioMarks)
{
    struct Case {
        const char* name;
        Look::VS2012Style style;
        BOOL disabled, highlighted, radio;
        int glyph, variant;
    };
    const Case cases[] = {
        {"check", Look::VS2012_Light, FALSE, FALSE, FALSE, 2, CMenuGlyphs::kGray},
        {"radio", Look::VS2012_Light, FALSE, FALSE, TRUE, 12, CMenuGlyphs::kGray},
        {"disabled", Look::VS2012_Dark, TRUE, TRUE, FALSE, 2, CMenuGlyphs::kLightGray},
        {"highlighted", Look::VS2012_Light, FALSE, TRUE, FALSE, 2, CMenuGlyphs::kDarkGray},
        {"highlighted, dark", Look::VS2012_Dark, FALSE, TRUE, TRUE, 12, CMenuGlyphs::kLightGray},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        PixelCanvas canvas(24, -24, kBack);
        DcOf dc(canvas.dc());
        const Button button = CheckedItem(c.disabled ? Button::kDisabled : 0);
        look.DrawMenuImageArea(dc.get(), button, CRect(0, 0, 24, 24), c.highlighted, c.radio);
        EXPECT_TRUE(LooksLikeGlyph(canvas, c.glyph, CRect(0, 1, 24, 23), c.variant));
    }
}

// The split line of a menu push button: the highlight text colour while it
// is pressed and hot, the bar text otherwise.
TEST_F(KTVisualManagerVS2012MenusTest, MenuButtonSplitLine)
{
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 60),
                                nullptr, 0));
    StatedMenuButton button;
    ASSERT_TRUE(button.Create("Menu", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 24),
                              &parent, 1));
    struct Case {
        BOOL pushed, highlighted;
        COLORREF line;
    };
    for (const Case& c : {Case{TRUE, TRUE, look.m_clrHighlightText}, Case{TRUE, FALSE, globalData.clrBarText},
                          Case{FALSE, TRUE, globalData.clrBarText}}) {
        SCOPED_TRACE(std::to_string(c.pushed) + std::to_string(c.highlighted));
        button.Set(c.pushed, c.highlighted);
        PixelCanvas canvas(10, -20, kBack);
        DcOf dc(canvas.dc());
        look.DrawMenuButtonFrame(dc.get(), &button, CRect(4, 2, 5, 18));
        EXPECT_EQ(ColorAt(canvas, 4, 2), c.line);
        EXPECT_EQ(ColorAt(canvas, 4, 17), c.line);
        EXPECT_EQ(ColorAt(canvas, 4, 18), kBackColor);
        EXPECT_EQ(ColorAt(canvas, 5, 10), kBackColor);
    }
    button.DestroyWindow();
    parent.DestroyWindow();
}

// The show-all chevron: white in the dark style, the normal glyphs else.
TEST_F(KTVisualManagerVS2012MenusTest, ShowAllButton)
{
    for (const Look::VS2012Style style : {Look::VS2012_Light, Look::VS2012_Dark}) {
        Choose(style);
        Look look(TRUE);
        PixelCanvas canvas(20, -12, kBack);
        DcOf dc(canvas.dc());
        look.DrawShowAllButton(dc.get(), CRect(0, 0, 20, 12));
        EXPECT_TRUE(LooksLikeGlyph(canvas, 8, CRect(0, 0, 20, 12),
                                   style == Look::VS2012_Dark ? CMenuGlyphs::kWhite : CMenuGlyphs::kBlack));
    }
}

// A look's check frame colour frames a checked menu item's image in the
// flat look's drawing.
class FramedLook : public CKTVisualManagerXP {
public:
    FramedLook() : CKTVisualManagerXP(TRUE) {}
    COLORREF GetMenuCheckFrameColor(const CKTLookButtonState&, int) override { return RGB(1, 2, 3); }
};

TEST_F(KTVisualManagerVS2012MenusTest, TheCheckFrameColourFramesCheckedItems)
{
    FramedLook look;
    PixelCanvas canvas(20, -20, kBack);
    DcOf dc(canvas.dc());
    CRect rect(2, 2, 18, 18);
    look.DrawButtonBorder(dc.get(), CheckedItem(), rect, 1);
    EXPECT_EQ(ColorAt(canvas, 2, 2), RGB(1, 2, 3));
    EXPECT_EQ(ColorAt(canvas, 2, 18), RGB(1, 2, 3)) << "one pixel lower";

    // The 2012 look's answers.
    CKTReBar rebar;
    struct Case {
        const char* name;
        Look::VS2012Style style;
        Button button;
        int flag;
        COLORREF expected;
    };
    Button plain;
    Button navigation;
    navigation.navigationButton = TRUE;
    Button rebarButton;
    rebarButton.bar = &rebar;
    Button rebarMenu = rebarButton;
    rebarMenu.kind = Button::kToolbarMenuButton;
    const COLORREF darkT = CKTDrawManager::DarkenColor(RGB(241, 241, 241), 0.3, FALSE);
    const COLORREF lightK = CKTDrawManager::LightenColor(RGB(162, 164, 165), 0.1, FALSE);
    const COLORREF blueK = CKTDrawManager::LightenColor(RGB(133, 145, 162), 0.1, FALSE);
    Choose(Look::VS2012_Blue);
    const COLORREF blueXp = Look(TRUE).m_clrHighlightBorder;
    const Case cases[] = {
        {"dark", Look::VS2012_Dark, plain, 0, darkT},
        {"light", Look::VS2012_Light, plain, 0, lightK},
        {"blue: the flat look's", Look::VS2012_Blue, plain, 0, blueXp},
        {"blue, explorer navigation", Look::VS2012_Blue, navigation, 0, blueK},
        {"a menu button on a rebar", Look::VS2012_Light, rebarMenu, 0, lightK},
        {"on a rebar, flag 1", Look::VS2012_Light, rebarButton, 1, lightK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look vs2012(TRUE);
        EXPECT_EQ(vs2012.GetMenuCheckFrameColor(c.button, c.flag), c.expected);
    }
    // A plain button on a rebar not drawn in the look's style: the 2010 look's text colour.
    Choose(Look::VS2012_Dark);
    Look vs2012(TRUE);
    EXPECT_EQ(vs2012.GetMenuCheckFrameColor(rebarButton, 0),
              vs2012.CKTVisualManagerVS2010::GetToolbarButtonTextColor(rebarButton, 0));
    EXPECT_NE(vs2012.GetMenuCheckFrameColor(rebarButton, 0), darkT);
    rebar.m_bVisualManagerStyle = TRUE;
    EXPECT_EQ(vs2012.GetMenuCheckFrameColor(rebarButton, 0), darkT);
}

}  // namespace kt_visual_manager_vs2012_menus_test

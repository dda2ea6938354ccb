// The skinned look's popup menus and buttons drawn with skins painted in
// memory (one solid colour per skin and image, SkinFixtures.h): the menu
// border by the menu's origin, the toolbar, menu-bar, menu-item and colour-bar
// button skins by state, the highlighted item, marks, system buttons, scroll
// buttons and the text colours. Pixels are compared exactly (tolerance 0).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Look2007TestSupport.h"
#include "LookTestBars.h"
#include "PixelDiff.h"
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/afxframe/CReBar.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

using look2007test::Look2007Test;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using skintest::FrameColor;
using skintest::MakeImageRows;
using skintest::MakeSkin;
using themetest::DcOf;
using themetest::NamedControlBar;
using Button = CKTLookButtonState;

namespace menus2007test {

// Background that Paint lays down before drawing. A pixel still equal to it after a call was not
// painted, which is how the tests prove that a border is only a frame or that a line stops where
// it should.
constexpr uint32_t kUntouched = 0x123456u;
constexpr int kWidth = 40, kHeight = 24;

// Ids start at 1 because SkinAt answers 0 for "no skin". Two skins drawn in one test need
// different ids to be told apart, and an id above 30 would not be found by SkinAt's search.
enum SkinId { kPopupBorder = 1, kToolbarBtn, kMenuBarBtn, kMenuItemBack, kHighlighted, kHighlightedDisabled,
            kCheckMarks, kRadioMarks, kCloseIcons, kRibbonBtnNormal, kScrollTop, kScrollBottom, kSeparatorMark };

// Runs the callback at once on a fresh canvas, so callers may capture locals by reference and read
// back what it changed. The canvas is returned still holding its pixels, and the DC wrapper is
// gone by then.
std::unique_ptr<PixelCanvas> Paint(const std::function<void(CDC*)>& paint, int width = kWidth, int height = kHeight)
{
    // The alpha byte is added only for the fill; the tests compare rgb() with the bare kUntouched.
    auto canvas = std::make_unique<PixelCanvas>(width, -height, 0xFF000000u | kUntouched);
    DcOf dc(canvas->dc());
    paint(dc.get());
    return canvas;
}

// The skin and frame a canvas shows at a point, as (skin, frame); (0, -1) for
// a pixel no skin painted.
std::pair<int, int> SkinAt(const PixelCanvas& canvas, int x, int y)
{
    // The colour is the only link back to a skin: the search compares the pixel with the colour of
    // each id and frame in turn and takes the first match. A blended pixel would match nothing, so
    // skins have to be drawn in their plain colours.
    const uint32_t pixel = canvas.rgb(x, y);
    // The limits bound what can be recognised: ids 1 to 30 and frames 0 to 7. A frame numbered 8
    // or more would come back as (0, -1).
    for (int skin = 1; skin <= 30; ++skin)
        for (int frame = 0; frame < 8; ++frame)
            if (pixel == PixelOf(FrameColor(skin, frame))) return {skin, frame};
    // This answer also covers a pixel painted in an ordinary brush or pen colour, not just a bare
    // one. Tests that need the difference compare with kUntouched or with the expected colour as
    // well.
    return {0, -1};
}

// Gives each test a look filled with one-colour skins, so that a drawing call can be checked by
// reading a single pixel. googletest builds a new fixture for each test, so a skin cleaned up or a
// flag cleared in one test does not reach the next.
class KTVisualManager2007MenusButtonsTest : public Look2007Test {
protected:
    void SetUp() override
    {
        Look2007Test::SetUp();
        // The skins are assigned directly, so the flag has to be set by hand; with it FALSE the
        // look answers as the gradient look does, which TextColours checks.
        look.m_bStyleLoaded = TRUE;
        MakeSkin(look.m_ctrlPopupMenuBorder, kPopupBorder, 1);
        // Image order as the tests below expect it: 0 checked and disabled, 1 highlighted, 2
        // pressed, 3 checked, 4 checked and highlighted.
        MakeSkin(look.m_ctrlToolBarBtn, kToolbarBtn, 5);
        // Image 0 is the hot button, image 1 the button whose menu is open.
        MakeSkin(look.m_ctrlMenuBarBtn, kMenuBarBtn, 2);
        // Background of checked menu items: image 0 enabled, image 1 disabled.
        MakeSkin(look.m_ctrlMenuItemBack, kMenuItemBack, 2);
        // The highlight is two separate skins rather than two images: index 0 for enabled items,
        // index 1 for disabled ones. Both therefore report frame 0 and differ by skin id.
        MakeSkin(look.m_ctrlMenuHighlighted[0], kHighlighted, 1);
        MakeSkin(look.m_ctrlMenuHighlighted[1], kHighlightedDisabled, 1);
        // Nine text colours that differ only in red, 1 to 9, so an expected value such as RGB(5,
        // 0, 0) points to exactly one field, here the highlighted menu-bar text.
        look.m_clrToolBarTextNormal = RGB(1, 0, 0);
        look.m_clrToolBarTextHighlighted = RGB(2, 0, 0);
        look.m_clrToolBarTextDisabled = RGB(3, 0, 0);
        look.m_clrMenuBarTextNormal = RGB(4, 0, 0);
        look.m_clrMenuBarTextHighlighted = RGB(5, 0, 0);
        look.m_clrMenuBarTextDisabled = RGB(6, 0, 0);
        look.m_clrMenuTextNormal = RGB(7, 0, 0);
        look.m_clrMenuTextHighlighted = RGB(8, 0, 0);
        look.m_clrMenuTextDisabled = RGB(9, 0, 0);
    }

    // Draws one button border and reports the skin at the middle of the canvas, (20, 12). State 0
    // is at rest, 1 pressed and 2 highlighted, as the case tables use it.
    std::pair<int, int> Border(Button button, int state)
    {
        // A local rectangle, because DrawButtonBorder may change the one it is given. It ends at
        // 22 on a canvas 24 high, so a checked menu item that grows to 23 still fits.
        CRect rect(0, 0, kWidth, kHeight - 2);
        const auto canvas = Paint([&](CDC* dc) { look.DrawButtonBorder(dc, button, rect, state); });
        return SkinAt(*canvas, kWidth / 2, kHeight / 2);
    }

    CKTVisualManager2007 look{TRUE};
};

// Sets only kind, style and bar; customizing and dropped keep their defaults and are set
// afterwards by the tests that need them. The bar is held as a plain pointer, so the window must
// outlive the button.
Button Make(Button::Kind kind, UINT style, CWnd* bar = nullptr)
{
    Button button;
    button.kind = kind;
    button.style = style;
    button.bar = bar;
    return button;
}

}  // namespace menus2007test
using namespace menus2007test;

// Builds one menu for each origin and looks at one pixel on the left edge and one in the middle.
// The origin comes from the parent button and the bar that button is attached to, so both links
// are made before anything is drawn.
TEST_F(KTVisualManager2007MenusButtonsTest, MenuBorderByOrigin)
{
    // Locals are destroyed in reverse order: the dropped menus first, then their buttons, then the
    // context menu, then the bars. Keep this order when adding an object, or a menu would outlive
    // the button it points to.
    CKTToolBar toolbar;
    NamedControlBar menuBar("CKTMenuBar");
    // Menus go before the buttons they dropped from.
    CKTPopupMenu context;
    CKTToolbarMenuButton onToolbar, onMenuBar, onMenuItem;
    CKTPopupMenu fromToolbar, fromMenuBar, fromItem;
    onToolbar.OnAttachToParent(&toolbar);
    onMenuBar.OnAttachToParent(&menuBar);
    // Attaching the button to the context menu's own bar is what makes fromItem a submenu, so it
    // counts as opened from a menu item and not from a toolbar.
    onMenuItem.OnAttachToParent(context.GetMenuBar());
    fromToolbar.SetParentButton(&onToolbar);
    fromMenuBar.SetParentButton(&onMenuBar);
    fromItem.SetParentButton(&onMenuItem);
    const struct {
        const char* name;
        CWnd* menu;
        bool skin;
    } cases[] = {
        {"a context menu: the popup border's frame", &context, true},
        {"a menu opened from another menu's item", &fromItem, true},
        {"a menu dropped from a toolbar button: the gradient look's border", &fromToolbar, false},
        {"a menu dropped from the menu bar", &fromMenuBar, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto canvas = Paint([&](CDC* dc) { look.DrawMenuBorder(dc, c.menu, CRect(0, 0, kWidth, kHeight)); });
        // Only the presence or absence of the popup skin is compared; what the gradient look draws
        // instead is left open here.
        EXPECT_EQ(SkinAt(*canvas, 0, 10).first == kPopupBorder, c.skin);
        EXPECT_EQ(canvas->rgb(20, 12), kUntouched) << "a frame only";
    }
    // Without the skin every menu keeps the gradient look's border.
    look.m_ctrlPopupMenuBorder.CleanUp();
    const auto plain = Paint([&](CDC* dc) { look.DrawMenuBorder(dc, &context, CRect(0, 0, kWidth, kHeight)); });
    EXPECT_NE(SkinAt(*plain, 0, 10).first, kPopupBorder);
}

// Pins the order in which style bits and state are weighed. Disabled wins: with checked it gives
// image 0 even when pressed, alone it gives nothing. The pressed style beats the highlight, so
// pressed with state 2 stays at image 2. A checked button needs state 1 or 2 to be drawn at all.
TEST_F(KTVisualManager2007MenusButtonsTest, ToolbarButtonSkinByStyleAndState)
{
    constexpr UINT kChecked = Button::kChecked, kPressed = Button::kPressed, kDisabled = Button::kDisabled;
    const struct {
        const char* name;
        UINT style;
        int state;
        int image;  // -1: nothing drawn
    } cases[] = {
        {"normal", 0, 0, -1},
        {"highlighted", 0, 2, 1},
        {"pressed style", kPressed, 1, 2},
        {"pressed style while hot", kPressed, 2, 2},
        {"disabled and highlighted: nothing", kDisabled, 0, -1},
        {"checked at rest (the bar passes state 1)", kChecked, 1, 3},
        {"checked and highlighted", kChecked, 2, 4},
        {"checked, neither highlighted nor pressed", kChecked, 0, -1},
        {"checked and disabled", kChecked | kDisabled, 1, 0},
        {"checked, disabled and pressed", kChecked | kDisabled | kPressed, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = Border(Make(Button::kToolbarButton, c.style), c.state);
        // The cast keeps the pair's type equal to what SkinAt returns; a pair holding the enum
        // would be a different type.
        EXPECT_EQ(drawn, c.image < 0 ? std::make_pair(0, -1) : std::make_pair(int(kToolbarBtn), c.image));
    }
}

// The same button kind takes different skins depending on its bar. A toolbar button on the colour
// bar is drawn like a menu item, with the highlight when hot and the item background when checked,
// and a menu button on a popup menu bar is highlighted as an item is.
TEST_F(KTVisualManager2007MenusButtonsTest, ButtonBordersByBarAndKind)
{
    // The bars differ only in the name they are given, and that alone changes the expected skin: a
    // hot toolbar button without a bar takes the toolbar skin, one on the bar named CKTColorBar
    // takes the highlight.
    NamedControlBar menuBar("CKTMenuBar"), popupBar("CKTPopupMenuBar"), colorBar("CKTColorBar");
    Button customizing = Make(Button::kToolbarButton, 0);
    // The case uses state 2, which would otherwise draw toolbar image 1, so an empty result shows
    // that customizing is tested first.
    customizing.customizing = TRUE;
    Button openOnMenuBar = Make(Button::kToolbarMenuButton, 0, &menuBar);
    // An open menu outranks the state on the menu bar: with state 1 the result is image 1, the
    // open look.
    openOnMenuBar.dropped = TRUE;
    Button openOnToolbar = Make(Button::kToolbarMenuButton, Button::kPressed);
    openOnToolbar.dropped = TRUE;
    const std::pair<int, int> none{0, -1};
    const struct {
        const char* name;
        Button button;
        int state;
        std::pair<int, int> drawn;
    } cases[] = {
        {"customising: nothing", customizing, 2, none},
        {"menu bar button at rest", Make(Button::kToolbarMenuButton, 0, &menuBar), 0, none},
        {"menu bar button hot", Make(Button::kToolbarMenuButton, 0, &menuBar), 2, {kMenuBarBtn, 0}},
        {"menu bar button with its menu open", openOnMenuBar, 1, {kMenuBarBtn, 1}},
        {"menu button on a toolbar, menu open", openOnToolbar, 1, {kToolbarBtn, 2}},
        {"popup menu item, checked", Make(Button::kMenuItem, Button::kChecked, &popupBar), 1, {kMenuItemBack, 0}},
        {"popup menu item, checked and disabled", Make(Button::kMenuItem, Button::kChecked | Button::kDisabled),
         1, {kMenuItemBack, 1}},
        {"popup menu item at rest", Make(Button::kMenuItem, 0), 0, none},
        {"popup menu item hot", Make(Button::kMenuItem, 0), 2, {kHighlighted, 0}},
        {"popup menu item hot and disabled", Make(Button::kMenuItem, Button::kDisabled), 2, {kHighlightedDisabled, 0}},
        {"menu button on a popup menu bar, hot", Make(Button::kToolbarMenuButton, 0, &popupBar), 2, {kHighlighted, 0}},
        {"colour bar, hot", Make(Button::kToolbarButton, 0, &colorBar), 2, {kHighlighted, 0}},
        {"colour bar, checked", Make(Button::kToolbarButton, Button::kChecked, &colorBar), 1, {kMenuItemBack, 0}},
        {"colour bar, checked and disabled", Make(Button::kToolbarButton, Button::kChecked | Button::kDisabled, &colorBar),
         1, {kMenuItemBack, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Border(c.button, c.state), c.drawn);
    }
    // A menu button on a toolbar follows the toolbar rule: hot, image 1.
    EXPECT_EQ(Border(Make(Button::kToolbarMenuButton, 0), 2), std::make_pair(int(kToolbarBtn), 1));
    // A checked menu item grows one pixel at the bottom.
    CRect rect(0, 0, 20, 10);
    // The rectangle is passed by reference and comes back changed, from a bottom of 10 to 11.
    // Callers that go on using it after the border is drawn work with the larger one.
    Paint([&](CDC* dc) { look.DrawButtonBorder(dc, Make(Button::kMenuItem, Button::kChecked), rect, 1); });
    EXPECT_EQ(rect.bottom, 11);
}

// Shows how the work is split between interior and border: for menu items the highlight is also
// painted by the interior call, while for toolbar buttons the interior shows no skin, even when
// checked, since DrawButtonBorder has painted the face.
TEST_F(KTVisualManager2007MenusButtonsTest, OnlyAHighlightedMenuItemIsFilled)
{
    const struct {
        const char* name;
        Button button;
        int state;
        std::pair<int, int> drawn;
    } cases[] = {
        {"highlighted item", Make(Button::kMenuItem, 0), 2, {kHighlighted, 0}},
        {"highlighted disabled item", Make(Button::kMenuItem, Button::kDisabled), 2, {kHighlightedDisabled, 0}},
        {"item at rest", Make(Button::kMenuItem, 0), 0, {0, -1}},
        {"toolbar button hot: the border skin holds the face", Make(Button::kToolbarButton, 0), 2, {0, -1}},
        {"toolbar button checked", Make(Button::kToolbarButton, Button::kChecked), 1, {0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRect rect(0, 0, kWidth, kHeight);
        const auto canvas = Paint([&](CDC* dc) { look.FillButtonInterior(dc, c.button, rect, c.state); });
        EXPECT_EQ(SkinAt(*canvas, 20, 12), c.drawn);
    }
}

// Checks the order in which a text colour is chosen: customising first, then disabled, then hot,
// pressed or open, then normal, with the bar deciding between the toolbar and menu-bar sets.
TEST_F(KTVisualManager2007MenusButtonsTest, TextColours)
{
    NamedControlBar menuBar("CKTMenuBar");
    CReBar rebar;
    Button openOnMenuBar = Make(Button::kToolbarMenuButton, 0, &menuBar);
    openOnMenuBar.dropped = TRUE;
    Button customizingDisabled = Make(Button::kToolbarButton, Button::kDisabled, &menuBar);
    // Both the disabled style and the hot state are ignored while customising, so the expected
    // colour is the normal menu-bar text, RGB(4, 0, 0).
    customizingDisabled.customizing = TRUE;
    // Kept out of the table because its expected value is not one of the nine colours; it is only
    // checked not to be the disabled toolbar colour.
    Button disabledInReBar = Make(Button::kToolbarButton, Button::kDisabled, &rebar);
    // An instance of the earlier look, used as the reference for what the skinned look must answer
    // once its style is no longer loaded.
    CKTVisualManager2003 gradient(TRUE);
    const struct {
        const char* name;
        Button button;
        int state;
        COLORREF expected;
    } cases[] = {
        {"toolbar, normal", Make(Button::kToolbarButton, 0), 0, RGB(1, 0, 0)},
        {"toolbar, hot", Make(Button::kToolbarButton, 0), 2, RGB(2, 0, 0)},
        {"toolbar, pressed", Make(Button::kToolbarButton, 0), 1, RGB(2, 0, 0)},
        {"toolbar, disabled and hot", Make(Button::kToolbarButton, Button::kDisabled), 2, RGB(3, 0, 0)},
        {"menu bar, normal", Make(Button::kToolbarMenuButton, 0, &menuBar), 0, RGB(4, 0, 0)},
        {"menu bar, menu open", openOnMenuBar, 0, RGB(5, 0, 0)},
        {"menu bar, disabled", Make(Button::kToolbarMenuButton, Button::kDisabled, &menuBar), 2, RGB(6, 0, 0)},
        {"menu bar while customising", customizingDisabled, 2, RGB(4, 0, 0)},
        {"in a rebar, hot: the toolbar colour", Make(Button::kToolbarButton, 0, &rebar), 2, RGB(2, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(look.GetToolbarButtonTextColor(c.button, c.state), c.expected);
    }
    // In a rebar at rest the flat look's colour, whatever the style says.
    EXPECT_NE(look.GetToolbarButtonTextColor(disabledInReBar, 0), RGB(3, 0, 0));
    // Menu items.
    EXPECT_EQ(look.GetMenuItemTextColorByState(nullptr, FALSE, FALSE), RGB(7, 0, 0));
    EXPECT_EQ(look.GetMenuItemTextColorByState(nullptr, TRUE, FALSE), RGB(8, 0, 0));
    // With both flags set the disabled colour wins over the highlighted one.
    EXPECT_EQ(look.GetMenuItemTextColorByState(nullptr, TRUE, TRUE), RGB(9, 0, 0));
    // This query gives the highlighted colour for FALSE, unlike the by-state query above, where
    // FALSE, FALSE gives the normal one.
    EXPECT_EQ(look.GetMenuItemTextColor(FALSE), RGB(8, 0, 0));
    // Disabled texts of the controls: the style's disabled toolbar text.
    EXPECT_EQ(look.GetGrayTextColor(), RGB(3, 0, 0));
    // The nine colours stay set, so the fallback must depend on this flag and not on empty colour
    // fields. It comes last because it changes the answer of the later calls in the test.
    look.m_bStyleLoaded = FALSE;
    EXPECT_EQ(look.GetToolbarButtonTextColor(Make(Button::kToolbarButton, 0), 2),
              gradient.GetToolbarButtonTextColor(Make(Button::kToolbarButton, 0), 2));
    EXPECT_EQ(look.GetGrayTextColor(), gradient.GetGrayTextColor());
}

// Covers two image lists whose rows stand for states. Marks use row 1 when disabled; the close
// icon uses row 3 when disabled and keeps row 0 when hot or pressed, where only the background
// changes.
TEST_F(KTVisualManager2007MenusButtonsTest, MarksAndSystemButtons)
{
    MakeImageRows(look.m_MenuItemCheckImages, kCheckMarks, 2, CSize(8, 8));
    MakeImageRows(look.m_MenuItemRadioImages, kRadioMarks, 2, CSize(8, 8));
    const struct {
        const char* name;
        BOOL radio;
        UINT style;
        std::pair<int, int> drawn;
    } marks[] = {
        {"check", FALSE, Button::kChecked, {kCheckMarks, 0}},
        {"check, disabled: the second row", FALSE, Button::kChecked | Button::kDisabled, {kCheckMarks, 1}},
        {"radio", TRUE, Button::kChecked, {kRadioMarks, 0}},
        {"radio, disabled", TRUE, Button::kChecked | Button::kDisabled, {kRadioMarks, 1}},
    };
    for (const auto& c : marks) {
        SCOPED_TRACE(c.name);
        const auto canvas = Paint([&](CDC* dc) {
            look.DrawMenuImageArea(dc, Make(Button::kMenuItem, c.style), CRect(0, 0, 20, 20), FALSE, c.radio);
        });
        EXPECT_EQ(SkinAt(*canvas, 10, 10), c.drawn);
        // An 8 by 8 mark has 64 pixels, so the exact count rules out stretching and clipping.
        // Centred in the 20 by 20 area it covers 6 to 13 each way, which is why (10, 10) is on it
        // and (5, 5) just outside.
        EXPECT_EQ(canvas->count(PixelOf(FrameColor(c.drawn.first, c.drawn.second))), 64) << "centred, natural size";
        EXPECT_EQ(canvas->rgb(5, 5), kUntouched);
    }

    MakeImageRows(look.m_SysBtnCloseImages[0], kCloseIcons, 4, CSize(6, 6));
    // Background behind the icon: image 0 for hot, image 1 for hot and pressed. A disabled button
    // gets none even when hot.
    MakeSkin(look.m_ctrlRibbonBtnNormal[0], kRibbonBtnNormal, 2);
    // DrawMenuSystemButton takes its style as raw bits, so they are written out here instead of
    // using the Button constants.
    constexpr UINT kPressed = 0x20000, kDisabled = 0x40000;
    const struct {
        const char* name;
        UINT command, style;
        BOOL hot;
        std::pair<int, int> centre, edge;
    } buttons[] = {
        {"close at rest: row 0, no background", SC_CLOSE, 0, FALSE, {kCloseIcons, 0}, {0, -1}},
        {"close hot: background image 0", SC_CLOSE, 0, TRUE, {kCloseIcons, 0}, {kRibbonBtnNormal, 0}},
        {"close hot and pressed: background image 1", SC_CLOSE, kPressed, TRUE, {kCloseIcons, 0}, {kRibbonBtnNormal, 1}},
        {"close disabled: row 3, no background", SC_CLOSE, kDisabled, TRUE, {kCloseIcons, 3}, {0, -1}},
        {"a command without icons: nothing", SC_MAXIMIZE, 0, TRUE, {0, -1}, {0, -1}},
    };
    for (const auto& c : buttons) {
        SCOPED_TRACE(c.name);
        const auto canvas = Paint([&](CDC* dc) {
            look.DrawMenuSystemButton(dc, CRect(0, 0, 16, 16), c.command, c.style, c.hot);
        });
        // Two probes in the 16 by 16 button: (8, 8) lies on the 6 by 6 icon, while (1, 1) lies
        // beside it and shows the background or nothing.
        EXPECT_EQ(SkinAt(*canvas, 8, 8), c.centre);
        EXPECT_EQ(SkinAt(*canvas, 1, 1), c.edge);
    }
}

// The skin is picked by direction and its image by highlight. The second half checks the mark
// between a menu item and its arrow, which is a skin when highlighted and a plain shadow line when
// not.
TEST_F(KTVisualManager2007MenusButtonsTest, ScrollButtonsAndSplitMarks)
{
    MakeSkin(look.m_ctrlMenuScrollBtn[0], kScrollTop, 2);
    MakeSkin(look.m_ctrlMenuScrollBtn[1], kScrollBottom, 2);
    const struct {
        BOOL down, highlighted;
        std::pair<int, int> drawn;
    } cases[] = {{FALSE, FALSE, {kScrollTop, 0}}, {FALSE, TRUE, {kScrollTop, 1}}, {TRUE, FALSE, {kScrollBottom, 0}},
                 {TRUE, TRUE, {kScrollBottom, 1}}};
    for (const auto& c : cases) {
        const auto canvas = Paint([&](CDC* dc) {
            // The rectangle starts at row 2, so the skin must appear in row 1 and leave row 0
            // bare.
            look.DrawMenuScrollButton(dc, CRect(0, 2, kWidth, 14), c.down, c.highlighted, FALSE, FALSE);
        });
        EXPECT_EQ(SkinAt(*canvas, 2, 1), c.drawn) << "the top edge moves up one pixel";
        EXPECT_EQ(canvas->rgb(2, 0), kUntouched);
    }
    // Without a bottom skin the bottom button takes the top one.
    look.m_ctrlMenuScrollBtn[1].CleanUp();
    const auto bottom = Paint([&](CDC* dc) { look.DrawMenuScrollButton(dc, CRect(0, 2, kWidth, 14), TRUE, FALSE, FALSE, FALSE); });
    EXPECT_EQ(SkinAt(*bottom, 2, 1), std::make_pair(int(kScrollTop), 0));

    // The mark is 2 wide and straddles the rectangle's left edge: for a left of 20 it covers
    // columns 19 and 20, and column 21 stays bare.
    MakeSkin(look.m_ctrlMenuButtonBorder, kSeparatorMark, 1, CSize(2, 8), CRect(0, 1, 0, 1));
    const auto hot = Paint([&](CDC* dc) { look.DrawMenuItemSeparatorMark(dc, CRect(20, 0, 30, 20), TRUE); });
    EXPECT_EQ(SkinAt(*hot, 19, 10).first, kSeparatorMark);
    EXPECT_EQ(SkinAt(*hot, 20, 10).first, kSeparatorMark);
    EXPECT_EQ(hot->rgb(21, 10), kUntouched);
    // At rest the line is a single column at 19, one left of the rectangle, and starts 4 rows
    // below its top: row 3 is bare, row 4 is painted.
    const auto rest = Paint([&](CDC* dc) { look.DrawMenuItemSeparatorMark(dc, CRect(20, 0, 30, 20), FALSE); });
    EXPECT_EQ(rest->rgb(19, 10), PixelOf(globalData.clrBtnShadow));
    EXPECT_EQ(rest->rgb(20, 10), kUntouched);
    EXPECT_EQ(rest->rgb(19, 3), kUntouched);
    EXPECT_EQ(rest->rgb(19, 4), PixelOf(globalData.clrBtnShadow));
}

TEST_F(KTVisualManager2007MenusButtonsTest, MenuStripsGroupLabelsAndImageColumn)
{
    // Further ids for this test alone, chosen above the last SkinId value and still within the 30
    // that SkinAt searches.
    constexpr int kTear = 20, kShowAll = 21, kResizeBar = 22, kResizeIcon = 23;
    CKTVisualManager2007::MakeStyleBrush(look.m_brToolbarFace, RGB(90, 100, 110));
    // A 10 by 3 image centred in the 40 by 9 strip covers columns 15 to 24 and rows 3 to 5, so
    // (20, 4) hits it and (1, 1) shows what lies behind.
    skintest::MakeImages(look.m_ToolBarTearImages, kTear, 1, CSize(10, 3));
    // The tear-off strip: the bar background, the highlight when hot, the tear image centred.
    for (const BOOL hot : {FALSE, TRUE}) {
        const auto strip = Paint([&](CDC* dc) { look.DrawTearOffCaption(dc, CRect(0, 0, 40, 9), hot); });
        EXPECT_EQ(SkinAt(*strip, 1, 1), hot ? std::make_pair(int(kHighlighted), 0) : std::make_pair(0, -1));
        if (!hot) {
            // SkinAt gives (0, -1) for a brush colour and for bare canvas alike, so the cold strip
            // needs this check to prove that the bar background was filled.
            EXPECT_EQ(strip->rgb(1, 1), PixelOf(RGB(90, 100, 110)));
        }
        EXPECT_EQ(SkinAt(*strip, 20, 4), std::make_pair(kTear, 0));
    }
    // The show-all button: its image's height and a margin of 3 above and below; image 0 centred.
    MakeSkin(look.m_ctrlMenuItemShowAll, kShowAll, 2, CSize(10, 8), CRect(0, 0, 0, 0));
    // The 16 passed in does not show in the result; the height follows from the image, 8 plus 3
    // above and 3 below, 14 in all. The drawing below uses a rectangle of that height.
    EXPECT_EQ(look.GetShowAllButtonHeight(16), 8 + 6);
    const auto showAll = Paint([&](CDC* dc) { look.DrawShowAllButton(dc, CRect(0, 0, 40, 14)); });
    // 10 by 8 is 80 pixels, so the image is drawn whole and at its natural size.
    EXPECT_EQ(showAll->count(PixelOf(FrameColor(kShowAll, 0))), 80);
    // The resize bar: the bar skin, the icon by kind.
    MakeSkin(look.m_ctrlPopupMenuResizeBar, kResizeBar, 1);
    // Both icon lists carry the same id, so the two kinds are told apart by where the icon lands:
    // in the corner for kind 1, with the bar skin showing in the middle, and in the middle for
    // kind 2.
    skintest::MakeImages(look.m_PopupMenuResizeBarIconHVImages, kResizeIcon, 1, CSize(4, 4));
    skintest::MakeImages(look.m_PopupMenuResizeBarIconVImages, kResizeIcon, 1, CSize(4, 4));
    const auto both = Paint([&](CDC* dc) { look.DrawMenuResizeBar(dc, CRect(0, 0, 40, 10), 1); });
    EXPECT_EQ(SkinAt(*both, 38, 8), std::make_pair(kResizeIcon, 0)) << "kind 1: the bottom-right corner";
    EXPECT_EQ(SkinAt(*both, 20, 5), std::make_pair(kResizeBar, 0));
    const auto vertical = Paint([&](CDC* dc) { look.DrawMenuResizeBar(dc, CRect(0, 0, 40, 10), 2); });
    EXPECT_EQ(SkinAt(*vertical, 20, 5), std::make_pair(kResizeIcon, 0)) << "kind 2: centred";
    // Group labels: the group brush, a separator over the bottom rows, the group text colour.
    CKTVisualManager2007::MakeStyleBrush(look.m_brMenuGroupBackground, RGB(30, 40, 50));
    // Each pen draws one row at the bottom of the 16-high caption: m_penSeparator row 14 and
    // m_penMenuSeparator2 row 15. Their colours differ so that swapping them would show.
    CKTVisualManager2007::MakeStylePen(look.m_penSeparator, RGB(1, 2, 3));
    CKTVisualManager2007::MakeStylePen(look.m_penMenuSeparator2, RGB(4, 5, 6));
    look.m_clrMenuGroupText = RGB(7, 7, 7);
    COLORREF text = 0;
    const auto label = Paint([&](CDC* dc) { text = look.DrawMenuGroupCaption(dc, CRect(0, 0, 40, 16)); });
    EXPECT_EQ(text, RGB(7, 7, 7));
    EXPECT_EQ(label->rgb(10, 5), PixelOf(RGB(30, 40, 50)));
    EXPECT_EQ(label->rgb(10, 14), PixelOf(RGB(1, 2, 3)));
    EXPECT_EQ(label->rgb(10, 15), PixelOf(RGB(4, 5, 6)));
    // kNoColor marks the group colour as not set; the answer then falls back to the normal menu
    // text that SetUp made RGB(7, 0, 0).
    look.m_clrMenuGroupText = CKTVisualManager2007::kNoColor;
    Paint([&](CDC* dc) { text = look.DrawMenuGroupCaption(dc, CRect(0, 0, 40, 16)); });
    EXPECT_EQ(text, RGB(7, 0, 0)) << "the menu text without a group colour";
    // The image column of rarely used items: one pixel left, two margins, the image and 2 wide.
    CKTVisualManager2007::MakeStyleBrush(look.m_brMenuRarelyUsed, RGB(200, 190, 180));
    CRect margins;
    look.GetMenuItemMargins(margins);
    // In and out: the call moves the left edge from 10 to 9 and replaces the width of 90 with one
    // worked out from the margins and the default image width, so the right edge passed in does
    // not survive.
    CRect column(10, 0, 100, 20);
    const auto rarely = Paint([&](CDC* dc) { look.FillMenuImageColumn(dc, column); });
    EXPECT_EQ(column.left, 9);
    EXPECT_EQ(column.Width(), 2 * margins.left + CKTToolBar::GetDefaultImageSize().cx + 2);
    // The exact count shows that the whole new column is filled and nothing beside it. It needs
    // the column to end within the 40-pixel canvas, as clipped columns would be missing from the
    // count.
    EXPECT_EQ(rarely->count(PixelOf(RGB(200, 190, 180))), column.Width() * 20);
}

TEST_F(KTVisualManager2007MenusButtonsTest, SplitLinesAndSmallAnswers)
{
    look.m_clrHighlightBorder = RGB(1, 2, 3);
    CKTVisualManager2007::MakeStylePen(look.m_penHighlightBorder, RGB(1, 2, 3));
    // The line runs along the rectangle's left edge and stops 2 pixels short of each end: with a
    // height of 20, row 2 is painted while rows 1 and 18 stay bare. The horizontal line below
    // keeps the same inset along its top edge.
    const auto vertical = Paint([&](CDC* dc) { look.DrawMenuButtonSplitLine(dc, nullptr, CRect(10, 0, 12, 20), 1, TRUE); });
    EXPECT_EQ(vertical->rgb(10, 2), PixelOf(RGB(1, 2, 3)));
    EXPECT_EQ(vertical->rgb(10, 1), kUntouched);
    EXPECT_EQ(vertical->rgb(10, 18), kUntouched);
    const auto horizontal = Paint([&](CDC* dc) { look.DrawMenuButtonSplitLine(dc, nullptr, CRect(0, 10, 20, 12), 1, FALSE); });
    EXPECT_EQ(horizontal->rgb(2, 10), PixelOf(RGB(1, 2, 3)));
    EXPECT_EQ(horizontal->rgb(1, 10), kUntouched);
    // The check-box size: one image of the ribbon check skin and 2 each way.
    MakeSkin(look.m_ctrlRibbonBtnCheck, kCheckMarks, 12, CSize(13, 14));
    CSize size;
    look.GetCheckBoxSize(size);
    EXPECT_EQ(size, CSize(15, 16));
    // A popup bar's border is the ribbon group frame; other windows keep the earlier look's.
    MakeSkin(look.m_ctrlRibbonBtnGroup, kPopupBorder, 1);
    NamedControlBar popupBar("CKTPopupMenuBar");
    const auto border = Paint([&](CDC* dc) { look.DrawControlBorder(dc, CRect(0, 0, 40, 24), &popupBar, FALSE); });
    EXPECT_EQ(SkinAt(*border, 0, 10), std::make_pair(int(kPopupBorder), 0));
    EXPECT_EQ(border->rgb(20, 12), kUntouched);
    // Dialog answers.
    CKTVisualManager2007::MakeStyleBrush(look.m_brDlgButtonsArea, RGB(5, 5, 5));
    COLORREF line = 0;
    // The handle returned is that of the look's own brush, not a copy, so it remains the look's to
    // release. The line colour comes back through the second argument.
    EXPECT_EQ(look.GetDialogControlColors(nullptr, line), static_cast<HBRUSH>(look.m_brDlgButtonsArea.GetSafeHandle()));
    EXPECT_EQ(line, globalData.clrBarDkShadow);
    EXPECT_EQ(look.GetMessageBoxBackgroundColor(), globalData.clrBarText);
    // Popup windows: the popup gradient, the Outlook caption text.
    look.m_clrPopupGradientDark = look.m_clrPopupGradientLight = RGB(60, 70, 80);
    const auto popup = Paint([&](CDC* dc) { look.FillPopupWindow(dc, nullptr, CRect(0, 0, 40, 24)); });
    EXPECT_EQ(popup->count(PixelOf(RGB(60, 70, 80))), 40 * 24);
    look.m_clrOutlookCaptionTextNormal = RGB(8, 8, 8);
    EXPECT_EQ(look.GetPopupWindowCaptionTextColor(nullptr, FALSE), RGB(8, 8, 8));
}

// A notification popup's caption area: grown over the beak's side and filled
// in the popup's light colour, the Outlook caption's text colour returned; a
// popup showing only its thin strip is drawn as the gradient look draws it,
// still with that text colour; without skins it is the gradient look's whole.
TEST_F(KTVisualManager2007MenusButtonsTest, PopupCaptionAreaInTheLightColourOverTheBeaksSide)
{
    constexpr COLORREF kLight = RGB(90, 100, 110), kCaptionText = RGB(9, 9, 9);
    const struct {
        // The beak size is 8 in each case. A left beak moves the left edge from 20 to 12, the
        // three top beaks move the top from 10 to 2, and the right and bottom-left beaks leave the
        // rectangle alone.
        int beak;
        BOOL smallCaption, skins;
        CRect grown;  // empty: drawn as the gradient look
    } cases[] = {
        {CKTPopupWindow::kNoBeak, FALSE, TRUE, CRect(20, 10, 60, 30)},
        {CKTPopupWindow::kBeakLeft, FALSE, TRUE, CRect(12, 10, 60, 30)},
        {CKTPopupWindow::kBeakRight, FALSE, TRUE, CRect(20, 10, 60, 30)},
        {CKTPopupWindow::kBeakTopLeft, FALSE, TRUE, CRect(20, 2, 60, 30)},
        {CKTPopupWindow::kBeakTopCentre, FALSE, TRUE, CRect(20, 2, 60, 30)},
        {CKTPopupWindow::kBeakTopRight, FALSE, TRUE, CRect(20, 2, 60, 30)},
        {CKTPopupWindow::kBeakBottomLeft, FALSE, TRUE, CRect(20, 10, 60, 30)},
        {CKTPopupWindow::kBeakLeft, TRUE, TRUE, CRect()},
        {CKTPopupWindow::kBeakLeft, FALSE, FALSE, CRect()},
    };
    look.m_clrPopupGradientLight = kLight;
    // Clearly different from the light colour, so a gradient or the wrong end of it would show up
    // as differing pixels.
    look.m_clrPopupGradientDark = RGB(200, 0, 0);
    look.m_clrOutlookCaptionTextNormal = kCaptionText;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "beak " << c.beak << " small " << c.smallCaption << " skins " << c.skins);
        // The look is shared by the whole loop, so the flag is set anew for each case and not left
        // over from the one before.
        look.m_bStyleLoaded = c.skins;
        CKTPopupWindow popup;
        popup.m_nBeakLocation = c.beak;
        popup.m_nBeakSize = 8;
        popup.m_bSmallCaption = c.smallCaption;
        // Two equal copies, since the call under test and the reference each change their own;
        // they are compared afterwards.
        CRect rect(20, 10, 60, 30), reference(20, 10, 60, 30);
        // The reference starts as the skinned caption colour and is replaced only when the skins
        // are off. A small caption with skins therefore keeps kCaptionText although its drawing is
        // the gradient look's.
        COLORREF text = 0, referenceText = kCaptionText;
        const auto actual = Paint([&](CDC* dc) { text = look.DrawPopupWindowLink(dc, rect, &popup); }, 80, 40);
        const auto expected = Paint(
            [&](CDC* dc) {
                if (c.grown.IsRectEmpty()) {
                    // The qualified name calls the earlier look's version on the same object,
                    // bypassing the override, so both drawings start from the same look and popup.
                    const COLORREF earlier = look.CKTVisualManager2003::DrawPopupWindowLink(dc, reference, &popup);
                    if (!c.skins) referenceText = earlier;
                } else {
                    dc->FillSolidRect(c.grown, kLight);
                    reference = c.grown;
                }
            },
            80, 40);
        EXPECT_EQ(rect, reference);
        EXPECT_EQ(text, referenceText);
        EXPECT_EQ(themetest::DifferingPixels(*expected, *actual), 0);
        // For the left beak this is 48 by 20, 960 pixels, and for a top beak 40 by 28, 1120, so
        // nothing else may be drawn over the caption area.
        if (!c.grown.IsRectEmpty()) EXPECT_EQ(actual->count(PixelOf(kLight)), c.grown.Width() * c.grown.Height());
    }
}

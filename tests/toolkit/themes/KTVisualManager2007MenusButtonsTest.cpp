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
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/afxframe/CReBar.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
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

constexpr uint32_t kUntouched = 0x123456u;
constexpr int kWidth = 40, kHeight = 24;

enum SkinId { kPopupBorder = 1, kToolbarBtn, kMenuBarBtn, kMenuItemBack, kHighlighted, kHighlightedDisabled,
            kCheckMarks, kRadioMarks, kCloseIcons, kRibbonBtnNormal, kScrollTop, kScrollBottom, kSeparatorMark };

std::unique_ptr<PixelCanvas> Paint(const std::function<void(CDC*)>& paint, int width = kWidth, int height = kHeight)
{
    auto canvas = std::make_unique<PixelCanvas>(width, -height, 0xFF000000u | kUntouched);
    DcOf dc(canvas->dc());
    paint(dc.get());
    return canvas;
}

// The skin and frame a canvas shows at a point, as (skin, frame); (0, -1) for
// a pixel no skin painted.
std::pair<int, int> SkinAt(const PixelCanvas& canvas, int x, int y)
{
    const uint32_t pixel = canvas.rgb(x, y);
    for (int skin = 1; skin <= kSeparatorMark; ++skin)
        for (int frame = 0; frame < 8; ++frame)
            if (pixel == PixelOf(FrameColor(skin, frame))) return {skin, frame};
    return {0, -1};
}

class KTVisualManager2007MenusButtonsTest : public Look2007Test {
protected:
    void SetUp() override
    {
        Look2007Test::SetUp();
        look.m_bStyleLoaded = TRUE;
        MakeSkin(look.m_ctrlPopupMenuBorder, kPopupBorder, 1);
        MakeSkin(look.m_ctrlToolBarBtn, kToolbarBtn, 5);
        MakeSkin(look.m_ctrlMenuBarBtn, kMenuBarBtn, 2);
        MakeSkin(look.m_ctrlMenuItemBack, kMenuItemBack, 2);
        MakeSkin(look.m_ctrlMenuHighlighted[0], kHighlighted, 1);
        MakeSkin(look.m_ctrlMenuHighlighted[1], kHighlightedDisabled, 1);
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

    std::pair<int, int> Border(Button button, int state)
    {
        CRect rect(0, 0, kWidth, kHeight - 2);
        const auto canvas = Paint([&](CDC* dc) { look.DrawButtonBorder(dc, button, rect, state); });
        return SkinAt(*canvas, kWidth / 2, kHeight / 2);
    }

    CKTVisualManager2007 look{TRUE};
};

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

TEST_F(KTVisualManager2007MenusButtonsTest, MenuBorderByOrigin)
{
    CKTToolBar toolbar;
    NamedControlBar menuBar("CKTMenuBar");
    // Menus go before the buttons they dropped from.
    CKTPopupMenu context;
    CKTToolbarMenuButton onToolbar, onMenuBar, onMenuItem;
    CKTPopupMenu fromToolbar, fromMenuBar, fromItem;
    onToolbar.OnAttachToParent(&toolbar);
    onMenuBar.OnAttachToParent(&menuBar);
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
        EXPECT_EQ(SkinAt(*canvas, 0, 10).first == kPopupBorder, c.skin);
        EXPECT_EQ(canvas->rgb(20, 12), kUntouched) << "a frame only";
    }
    // Without the skin every menu keeps the gradient look's border.
    look.m_ctrlPopupMenuBorder.CleanUp();
    const auto plain = Paint([&](CDC* dc) { look.DrawMenuBorder(dc, &context, CRect(0, 0, kWidth, kHeight)); });
    EXPECT_NE(SkinAt(*plain, 0, 10).first, kPopupBorder);
}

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
        EXPECT_EQ(drawn, c.image < 0 ? std::make_pair(0, -1) : std::make_pair(int(kToolbarBtn), c.image));
    }
}

TEST_F(KTVisualManager2007MenusButtonsTest, ButtonBordersByBarAndKind)
{
    NamedControlBar menuBar("CKTMenuBar"), popupBar("CKTPopupMenuBar"), colorBar("CKTColorBar");
    Button customizing = Make(Button::kToolbarButton, 0);
    customizing.customizing = TRUE;
    Button openOnMenuBar = Make(Button::kToolbarMenuButton, 0, &menuBar);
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
    Paint([&](CDC* dc) { look.DrawButtonBorder(dc, Make(Button::kMenuItem, Button::kChecked), rect, 1); });
    EXPECT_EQ(rect.bottom, 11);
}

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

TEST_F(KTVisualManager2007MenusButtonsTest, TextColours)
{
    NamedControlBar menuBar("CKTMenuBar");
    CReBar rebar;
    Button openOnMenuBar = Make(Button::kToolbarMenuButton, 0, &menuBar);
    openOnMenuBar.dropped = TRUE;
    Button customizingDisabled = Make(Button::kToolbarButton, Button::kDisabled, &menuBar);
    customizingDisabled.customizing = TRUE;
    Button disabledInReBar = Make(Button::kToolbarButton, Button::kDisabled, &rebar);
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
    EXPECT_EQ(look.GetMenuItemTextColorByState(nullptr, TRUE, TRUE), RGB(9, 0, 0));
    EXPECT_EQ(look.GetMenuItemTextColor(FALSE), RGB(8, 0, 0));
    look.m_bStyleLoaded = FALSE;
    EXPECT_EQ(look.GetToolbarButtonTextColor(Make(Button::kToolbarButton, 0), 2),
              gradient.GetToolbarButtonTextColor(Make(Button::kToolbarButton, 0), 2));
}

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
        EXPECT_EQ(canvas->count(PixelOf(FrameColor(c.drawn.first, c.drawn.second))), 64) << "centred, natural size";
        EXPECT_EQ(canvas->rgb(5, 5), kUntouched);
    }

    MakeImageRows(look.m_SysBtnCloseImages[0], kCloseIcons, 4, CSize(6, 6));
    MakeSkin(look.m_ctrlRibbonBtnNormal[0], kRibbonBtnNormal, 2);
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
        EXPECT_EQ(SkinAt(*canvas, 8, 8), c.centre);
        EXPECT_EQ(SkinAt(*canvas, 1, 1), c.edge);
    }
}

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
            look.DrawMenuScrollButton(dc, CRect(0, 2, kWidth, 14), c.down, c.highlighted, FALSE, FALSE);
        });
        EXPECT_EQ(SkinAt(*canvas, 2, 1), c.drawn) << "the top edge moves up one pixel";
        EXPECT_EQ(canvas->rgb(2, 0), kUntouched);
    }
    // Without a bottom skin the bottom button takes the top one.
    look.m_ctrlMenuScrollBtn[1].CleanUp();
    const auto bottom = Paint([&](CDC* dc) { look.DrawMenuScrollButton(dc, CRect(0, 2, kWidth, 14), TRUE, FALSE, FALSE, FALSE); });
    EXPECT_EQ(SkinAt(*bottom, 2, 1), std::make_pair(int(kScrollTop), 0));

    MakeSkin(look.m_ctrlMenuButtonBorder, kSeparatorMark, 1, CSize(2, 8), CRect(0, 1, 0, 1));
    const auto hot = Paint([&](CDC* dc) { look.DrawMenuItemSeparatorMark(dc, CRect(20, 0, 30, 20), TRUE); });
    EXPECT_EQ(SkinAt(*hot, 19, 10).first, kSeparatorMark);
    EXPECT_EQ(SkinAt(*hot, 20, 10).first, kSeparatorMark);
    EXPECT_EQ(hot->rgb(21, 10), kUntouched);
    const auto rest = Paint([&](CDC* dc) { look.DrawMenuItemSeparatorMark(dc, CRect(20, 0, 30, 20), FALSE); });
    EXPECT_EQ(rest->rgb(19, 10), PixelOf(globalData.clrBtnShadow));
    EXPECT_EQ(rest->rgb(20, 10), kUntouched);
    EXPECT_EQ(rest->rgb(19, 3), kUntouched);
    EXPECT_EQ(rest->rgb(19, 4), PixelOf(globalData.clrBtnShadow));
}

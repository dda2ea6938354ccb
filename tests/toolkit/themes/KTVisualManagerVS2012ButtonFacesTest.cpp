// The 2012 studio look's toolbar button faces and frames as case tables:
// Outlook buttons in three states, buttons of a plain dialog bar in the dark
// style through the system toolbar part or the classic fallback, Blue's
// checked highlight, the customise button, menu buttons open off and on a
// menu bar (joined to the popup by its drop direction, on glass); the
// frames; the image area of a checked menu item; a disabled menu button.
#include <gtest/gtest.h>

#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"

#include "LookTestBars.h"
#include "ScriptedUxTheme.h"
#include "Studio2012LookTest.h"
#include "ThemeTestSupport.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace kt_visual_manager_vs2012_button_faces_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using Look = CKTVisualManagerVS2012;
using Button = CKTLookButtonState;

namespace {

constexpr COLORREF kDefaultAccent = themetest::kStudio2012Accent;
constexpr uint32_t kBack = 0xFFFF00FFu;
constexpr COLORREF kBackColor = RGB(255, 0, 255);
const CRect kButton(5, 5, 35, 25);
constexpr int kRegular = 0, kPressed = 1, kHighlighted = 2;

class KTVisualManagerVS2012ButtonFacesTest : public themetest::Studio2012LookTest {};

// The button's face painted into a fresh canvas.
std::unique_ptr<PixelCanvas> Face(Look& look, const Button& button, int state, bool frame = false)
{
    auto canvas = std::make_unique<PixelCanvas>(40, -30, kBack);
    DcOf dc(canvas->dc());
    CRect rect = kButton;
    if (frame) look.DrawButtonBorder(dc.get(), button, rect, state);
    else look.FillButtonInterior(dc.get(), button, rect, state);
    return canvas;
}

bool Untouched(const PixelCanvas& canvas) { return canvas.count(kBack & 0x00FFFFFFu) == canvas.width() * canvas.height(); }

}  // namespace

// Who fills a button's face, where and in which colour.
TEST_F(KTVisualManagerVS2012ButtonFacesTest, FaceTable)
{
    CKTOutlookBarPane optionOne, optionTwo, optionOff;
    optionOne.SetTriStateOption(1);
    optionTwo.SetTriStateOption(2);
    optionOff.SetTriStateOption(0);
    themetest::NamedControlBar outlookToolBar("CKTOutlookBarToolBar");
    enum Fill { None, Highlight, Checked, BlueHover, BlueChecked, BlueLit, BarBorderDark };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        Button::Kind kind;
        CWnd* bar;
        UINT style_;
        int state;
        Fill centre;
        Fill edge;   // the pixel at the left edge (5, 15)
        Fill inner;  // the pixel one in from the left edge (6, 15)
        bool strip;  // the accent strip at the left
    };
    const UINT checked = Button::kChecked;
    const Case cases[] = {
        {"Outlook option 1, resting", Look::VS2012_Light, Button::kOutlookButton, &optionOne, 0, kRegular, None, None,
         None, false},
        {"Outlook option 1, hot", Look::VS2012_Light, Button::kOutlookButton, &optionOne, 0, kHighlighted, Highlight,
         Highlight, Highlight, false},
        {"Outlook option 1, checked", Look::VS2012_Dark, Button::kOutlookButton, &optionOne, checked, kRegular,
         Checked, Checked, Checked, true},
        {"Outlook option 2, checked, hot, Blue", Look::VS2012_Blue, Button::kOutlookButton, &optionTwo, checked,
         kHighlighted, BlueHover, BlueHover, BlueHover, true},
        {"Outlook option 2, checked, Blue", Look::VS2012_Blue, Button::kOutlookButton, &optionTwo, checked,
         kRegular, BlueChecked, BlueChecked, BlueChecked, true},
        {"Blue, checked and hot", Look::VS2012_Blue, Button::kToolbarButton, nullptr, checked, kHighlighted, BlueLit,
         BlueLit, BlueLit, false},
        {"Blue customise button, resting", Look::VS2012_Blue, Button::kToolbarMenuButton, nullptr, 0, kRegular,
         BarBorderDark, BarBorderDark, BarBorderDark, false},
        {"light customise button, resting", Look::VS2012_Light, Button::kToolbarMenuButton, nullptr, 0, kRegular,
         None, None, None, false},
        {"checked on an Outlook toolbar", Look::VS2012_Light, Button::kToolbarButton, &outlookToolBar, checked,
         kPressed, Highlight, None, Highlight, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        Button button;
        button.kind = c.kind;
        button.bar = c.bar;
        button.style = c.style_;
        button.customizeButton = c.kind == Button::kToolbarMenuButton;
        auto canvas = Face(look, button, c.state);
        auto colour = [&](Fill fill) {
            switch (fill) {
            case None: return kBackColor;
            case Highlight: return look.m_clrHighlight;
            case Checked: return look.m_clrHighlightChecked;
            case BlueHover: return CKTDrawManager::DarkenColor(look.m_clrHighlight, 0.02, FALSE);
            case BlueChecked: return CKTDrawManager::DarkenColor(look.m_clrHighlight, 0.03, FALSE);
            case BlueLit: return CKTDrawManager::LightenColor(look.m_clrHighlight, 0.12, FALSE);
            case BarBorderDark: return look.m_clrBarBorderDark;
            }
            return COLORREF(0);
        };
        EXPECT_EQ(ColorAt(*canvas, 20, 15), colour(c.centre));
        EXPECT_EQ(ColorAt(*canvas, 5, 15), c.strip ? kDefaultAccent : colour(c.edge));
        EXPECT_EQ(ColorAt(*canvas, 9, 15), c.strip ? kDefaultAccent : colour(c.inner));
        EXPECT_EQ(ColorAt(*canvas, 10, 15), colour(c.centre)) << "the strip is 5 pixels wide";
    }

    // An Outlook button whose pane shows two states, a button that draws
    // itself, and a plain hot toolbar button: the XP look's fill or none.
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    Button outlook;
    outlook.kind = Button::kOutlookButton;
    outlook.bar = &optionOff;
    outlook.style = checked;
    Button plain;
    for (const Button* button : {&outlook, &plain}) {
        auto mine = Face(look, *button, kHighlighted);
        auto canvas = std::make_unique<PixelCanvas>(40, -30, kBack);
        {
            DcOf dc(canvas->dc());
            CRect rect = kButton;
            look.CKTVisualManagerXP::FillButtonInterior(dc.get(), *button, rect, kHighlighted);
        }
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(mine->rgb(x, y), canvas->rgb(x, y)) << x << "," << y;
    }
    Button own;
    own.ownDrawn = TRUE;
    EXPECT_TRUE(Untouched(*Face(look, own, kHighlighted)));
    EXPECT_TRUE(Untouched(*Face(look, own, kHighlighted, true)));
}

// A plain dialog bar's buttons in the dark style: the system toolbar part
// with states 1 to 6, nothing at rest, a classic face without the part; the
// look's frame never.
TEST_F(KTVisualManagerVS2012ButtonFacesTest, PlainDialogBarInTheDarkStyle)
{
    themetest::FlaggedBar<CKTControlBar> dialogBar(FALSE, TRUE);
    Choose(Look::VS2012_Dark);
    struct Case {
        const char* name;
        UINT style;
        int state;
        int part;  // 0: nothing drawn
    };
    const Case cases[] = {
        {"resting", 0, kRegular, 0},
        {"pressed", 0, kPressed, 1},
        {"hot", 0, kHighlighted, 2},
        {"pressed style, hot", Button::kPressed, kHighlighted, 3},
        {"disabled", Button::kDisabled | Button::kChecked, kPressed, 4},
        {"checked", Button::kChecked, kPressed, 5},
        {"checked, hot", Button::kChecked, kHighlighted, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUxTheme theme;
        Look look(TRUE);
        Button button;
        button.bar = &dialogBar;
        button.style = c.style;
        auto canvas = Face(look, button, c.state);
        EXPECT_TRUE(Untouched(*Face(look, button, c.state, true))) << "no frame of the look's";
        if (c.part == 0) {
            EXPECT_TRUE(theme.draws.empty());
            EXPECT_TRUE(Untouched(*canvas));
            continue;
        }
        ASSERT_EQ(theme.draws.size(), 1u);
        EXPECT_EQ(theme.draws[0], (ThemeDrawCall{"TOOLBAR", 1, c.part, RECT{5, 5, 35, 25}, 0}));
    }
    // Without the toolbar part: a classic face and frame.
    Look look(TRUE);
    Button button;
    button.bar = &dialogBar;
    auto hot = Face(look, button, kHighlighted);
    EXPECT_EQ(ColorAt(*hot, 20, 15), globalData.clrBtnLight);
    EXPECT_EQ(ColorAt(*hot, 5, 15), globalData.clrBtnShadow);
    auto pressed = Face(look, button, kPressed);
    EXPECT_EQ(ColorAt(*pressed, 20, 15), globalData.clrBtnFace);
    EXPECT_EQ(ColorAt(*pressed, 5, 15), globalData.clrBtnDkShadow);
}

// An open menu button: filled off a menu bar and on one whose popup has
// system corners; otherwise framed and joined to its popup on the popup's
// side, for each drop direction; on glass in the menu colours.
TEST_F(KTVisualManagerVS2012ButtonFacesTest, OpenMenuButtons)
{
    themetest::NamedControlBar menuBar("CKTMenuBar"), toolBar("CKTToolBar"), popupBar("CKTPopupMenuBar");
    Choose(Look::VS2012_Light);
    Look look(TRUE);
    Button button;
    button.kind = Button::kToolbarMenuButton;
    button.dropped = TRUE;
    button.popupVisible = TRUE;

    button.bar = &toolBar;
    auto off = Face(look, button, kPressed);
    EXPECT_EQ(ColorAt(*off, 5, 15), kBackColor) << "one pixel in at each side";
    EXPECT_EQ(ColorAt(*off, 6, 15), look.m_clrHighlightPressed);
    EXPECT_EQ(ColorAt(*off, 20, 5), look.m_clrHighlightPressed);

    button.bar = &menuBar;
    button.popupSystemCorners = TRUE;
    auto rounded = Face(look, button, kPressed);
    EXPECT_EQ(ColorAt(*rounded, 6, 15), look.m_clrHighlight);
    button.popupSystemCorners = FALSE;

    // The pixels at the middles of the left, top, right and bottom edges.
    struct Joined {
        int direction;
        bool open[4];
        bool adjoinsTop = false;  // the menu bar reports the popup against the top edge
    };
    const Joined joins[] = {
        {1, {false, false, false, true}}, {2, {false, true, false, false}}, {3, {false, false, true, false}},
        {4, {true, false, false, false}}, {0, {false, false, false, false}},
        {0, {false, true, false, false}, true},
    };
    const CPoint edges[4] = {{5, 15}, {20, 5}, {34, 15}, {20, 24}};
    for (const Joined& j : joins) {
        SCOPED_TRACE(j.direction);
        button.dropDirection = j.direction;
        button.popupAdjoinsTop = j.adjoinsTop;
        auto canvas = Face(look, button, kPressed);
        EXPECT_EQ(ColorAt(*canvas, 20, 15), look.m_clrMenuBkgnd);
        for (int side = 0; side < 4; ++side)
            EXPECT_EQ(ColorAt(*canvas, edges[side].x, edges[side].y),
                      j.open[side] ? look.m_clrMenuBkgnd : look.m_clrMenuBorder)
                << side;
    }
    {
        CKTDrawOnGlass glass(TRUE);
        button.dropDirection = 1;
        button.popupAdjoinsTop = FALSE;
        auto canvas = Face(look, button, kPressed);
        EXPECT_EQ(ColorAt(*canvas, 20, 15), look.m_clrMenuBkgnd);
        EXPECT_EQ(ColorAt(*canvas, 5, 15), look.m_clrMenuBkgnd);
    }
    // On a popup menu's bar a menu button takes the XP look's fill.
    button.bar = &popupBar;
    auto item = Face(look, button, kHighlighted);
    auto xp = std::make_unique<PixelCanvas>(40, -30, kBack);
    {
        DcOf dc(xp->dc());
        CRect rect = kButton;
        look.CKTVisualManagerXP::FillButtonInterior(dc.get(), button, rect, kHighlighted);
    }
    EXPECT_EQ(ColorAt(*item, 20, 15), ColorAt(*xp, 20, 15));
}

// The frames: Blue's hot frame (none for the customise button or an open
// button), checked frames by state and customisation, none unchecked.
TEST_F(KTVisualManagerVS2012ButtonFacesTest, FrameTable)
{
    enum Frame { None, BlueBorder, BarShadow, AccentHilite };
    struct Case {
        const char* name;
        Look::VS2012Style style;
        UINT style_;
        int state;
        BOOL customizeButton, dropped, customizing;
        Frame frame;
    };
    const UINT checked = Button::kChecked, disabled = Button::kDisabled;
    const Case cases[] = {
        {"Blue, hot", Look::VS2012_Blue, 0, kHighlighted, FALSE, FALSE, FALSE, BlueBorder},
        {"Blue, hot customise button", Look::VS2012_Blue, 0, kHighlighted, TRUE, FALSE, FALSE, None},
        {"Blue, open", Look::VS2012_Blue, 0, kPressed, FALSE, TRUE, FALSE, None},
        {"Blue, checked at rest", Look::VS2012_Blue, checked, kRegular, FALSE, FALSE, FALSE, BlueBorder},
        {"light, hot", Look::VS2012_Light, 0, kHighlighted, FALSE, FALSE, FALSE, None},
        {"checked", Look::VS2012_Light, checked, kRegular, FALSE, FALSE, FALSE, AccentHilite},
        {"checked, disabled", Look::VS2012_Dark, checked | disabled, kRegular, FALSE, FALSE, FALSE, BarShadow},
        {"checked, disabled, customising", Look::VS2012_Dark, checked | disabled, kRegular, FALSE, FALSE, TRUE,
         AccentHilite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.style);
        Look look(TRUE);
        Button button;
        button.style = c.style_;
        button.customizeButton = c.customizeButton;
        button.dropped = c.dropped;
        button.customizing = c.customizing;
        auto canvas = Face(look, button, c.state, true);
        const COLORREF colours[] = {kBackColor, look.m_clrHighlightBorder, globalData.clrBarShadow,
                                    look.m_clrAccentHilight};
        EXPECT_EQ(ColorAt(*canvas, 5, 15), colours[c.frame]);
        EXPECT_EQ(ColorAt(*canvas, 20, 15), kBackColor) << "a frame only";
    }
}

// A checked menu item's image area is filled in Blue only, for an item
// showing its own image; a disabled menu button gets a separator frame.
TEST_F(KTVisualManagerVS2012ButtonFacesTest, MenuImageAreaAndDisabledMenuButton)
{
    struct Case {
        Look::VS2012Style style;
        BOOL hasImage, customizeMenuButton;
        bool filled;
    };
    const Case cases[] = {
        {Look::VS2012_Blue, TRUE, FALSE, true},
        {Look::VS2012_Blue, FALSE, FALSE, false},
        {Look::VS2012_Blue, TRUE, TRUE, false},
        {Look::VS2012_Light, TRUE, FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << c.hasImage << c.customizeMenuButton);
        Choose(c.style);
        Look look(TRUE);
        Button item;
        item.kind = Button::kMenuItem;
        item.style = Button::kChecked;
        item.hasImage = c.hasImage;
        item.customizeMenuButton = c.customizeMenuButton;
        PixelCanvas canvas(40, -30, kBack);
        {
            DcOf dc(canvas.dc());
            CRect rect = kButton;
            look.FillMenuImageArea(dc.get(), item, rect, kPressed);
        }
        EXPECT_EQ(Untouched(canvas), !c.filled);
    }

    Choose(Look::VS2012_Dark);
    Look look(TRUE);
    PixelCanvas canvas(40, -30, kBack);
    {
        DcOf dc(canvas.dc());
        look.FillMenuButtonInterior(dc.get(), kButton, TRUE);
    }
    EXPECT_EQ(ColorAt(canvas, 5, 15), kBackColor);
    EXPECT_EQ(ColorAt(canvas, 6, 15), look.m_clrSeparator);
    EXPECT_EQ(ColorAt(canvas, 20, 5), look.m_clrSeparator);
    EXPECT_EQ(ColorAt(canvas, 20, 15), kBackColor) << "a frame only";
}

}  // namespace kt_visual_manager_vs2012_button_faces_test

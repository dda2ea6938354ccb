/*
 * Checks the XP look by drawing its parts into small in-memory canvases and comparing single
 * pixels with the look's palette, the shared system colours or fixed worked values. A test sets
 * the system colours first, then builds the look, because the palette is derived from them at that
 * moment; a later colour change needs an explicit update. Untouched pixels keep a known grey,
 * which is how a test proves that nothing was painted. The fixture undoes the process-wide state
 * afterwards, so tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CWnd.h"

#include "ThemeTestSupport.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTToolBar.h"

using marlevo::testkit::PixelCanvas;
using themetest::DcOf;

namespace {

// Every canvas starts in this grey. Tests compare raw pixels with it to show that a spot was left
// alone. Its three channels are equal, so the value reads the same in RGB and BGR order.
constexpr uint32_t kBackground = 0xFF808080u;


struct SystemColors {
    COLORREF window, face, shadow, hilite;
};

// Call this before building a look, or follow it with UpdateColors(), since an existing look keeps
// the palette it has already worked out.
void UseColors(const SystemColors& colors)
{
    themetest::UseLookColors(colors.window, colors.face, colors.shadow, colors.hilite);
}

// A neutral grey face with a strong blue highlight. The classic set below has a slightly warm face
// instead, so that one also exercises the saturation step of the tab area colour.
const SystemColors kModern = {RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160), RGB(0, 120, 215)};
const SystemColors kClassic = {RGB(255, 255, 255), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106)};
// Same window, face and shadow as the modern set. Only the highlight changes, so a difference in
// the highlight shades between the two comes from its lightness.
const SystemColors kLightHighlight = {RGB(255, 255, 255), RGB(240, 240, 240), RGB(160, 160, 160),
                                      RGB(204, 232, 255)};

class KTVisualManagerXPTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The default class and the current look are static state shared by the whole test
        // process. The default is cleared before the current look is destroyed, so the class
        // chosen by one test is not what the next test starts from.
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent();
        themetest::RestoreSystem();
    }
};

// A toolbar placed in a dialog, with or without the look's drawing, and on glass or not.
class DialogToolBar : public CKTToolBar {
public:
    // Sets the three flags directly and creates no window. The drawing functions are only handed
    // the object, so the flags and the bar style are what tell the cases apart.
    DialogToolBar(BOOL inDialog, BOOL lookStyle, BOOL onGlass)
    {
        m_bIsDlgControl = inDialog;
        m_bVisualManagerStyle = lookStyle;
        m_bOnGlass = onGlass;
    }
};

}  // namespace

// Pins the derived shades to exact numbers for one set of system colours, so a change in any
// blending step or in its rounding shows up here first.
TEST_F(KTVisualManagerXPTest, ModernPaletteMatchesTheWorkedExample)
{
    UseColors(kModern);
    CKTVisualManagerXP look(TRUE);
    EXPECT_EQ(look.m_clrMenuFace, RGB(252, 252, 252));
    EXPECT_EQ(look.m_clrToolbarFace, RGB(242, 242, 242));
    EXPECT_EQ(look.m_clrToolbarFaceDark, RGB(227, 227, 227));
    EXPECT_EQ(look.m_clrTabArea, RGB(247, 247, 247));
    EXPECT_EQ(look.m_clrHighlight, RGB(178, 216, 244));
    EXPECT_EQ(look.m_clrHighlightPressed, RGB(154, 187, 212));
    EXPECT_EQ(look.m_clrHighlightChecked, RGB(210, 230, 245));
    // With this strong highlight the border is the system highlight itself, unblended. The very
    // light highlight further down gets a border of its own.
    EXPECT_EQ(look.m_clrHighlightBorder, RGB(0, 120, 215));
    EXPECT_EQ(look.m_clrSeparator, RGB(206, 206, 206));
    EXPECT_EQ(look.m_clrMenuBorder, RGB(132, 132, 132));
    EXPECT_EQ(look.m_clrInactiveTabText, RGB(132, 132, 132));
    EXPECT_EQ(look.m_clrBarGripper, RGB(176, 176, 176));
    EXPECT_EQ(look.m_clrFloatingFrame, RGB(136, 136, 136));
    EXPECT_EQ(look.m_clrDockScrollButtonFace, RGB(218, 218, 218));
    // COLORREF(-1) means that the look has no such colour. RGB() leaves the top byte zero, so no
    // real colour can be mistaken for it.
    EXPECT_EQ(look.m_clrPressedBorder, COLORREF(-1));
    EXPECT_EQ(look.m_clrSeparatorLight, COLORREF(-1));
}

TEST_F(KTVisualManagerXPTest, ClassicPaletteMatchesTheWorkedExample)
{
    UseColors(kClassic);
    CKTVisualManagerXP look(TRUE);
    EXPECT_EQ(look.m_clrMenuFace, RGB(248, 248, 247));
    EXPECT_EQ(look.m_clrToolbarFace, RGB(218, 215, 208));
    // The face (212, 208, 200) has an HLS saturation of 12 / 98, about 0.12. The tab area has 12 /
    // 50 = 0.24, which is double, while its lightness moves halfway to white, from 206 to about
    // 230. The cream tint therefore survives the lightening.
    EXPECT_EQ(look.m_clrTabArea, RGB(236, 232, 224));
    EXPECT_EQ(look.m_clrHighlight, RGB(179, 186, 208));
    EXPECT_EQ(look.m_clrHighlightPressed, RGB(155, 161, 180));
    EXPECT_EQ(look.m_clrHighlightChecked, RGB(208, 212, 223));
}

// With the modern colours the pressed fill is darker than the hot one: red goes from 178 to 154.
// Here it goes the other way, from 215 to 232, so code must not assume that pressed means darker.
TEST_F(KTVisualManagerXPTest, VeryLightHighlightMakesThePressedFillLighterThanTheHotOne)
{
    UseColors(kLightHighlight);
    CKTVisualManagerXP look(TRUE);
    EXPECT_EQ(look.m_clrHighlight, RGB(215, 222, 229));
    EXPECT_EQ(look.m_clrHighlightPressed, RGB(232, 240, 246));
    EXPECT_EQ(look.m_clrHighlightBorder, RGB(171, 194, 214));
}

// Two display modes skip the blended shades and take plain system colours, but they do not pick
// the same ones. The hot fill is the button face in the first mode and the system highlight in
// black high contrast.
TEST_F(KTVisualManagerXPTest, BasicColourModesUseSystemColoursOnly)
{
    // This test sets no look colours. It compares with globalData, so it holds for whatever system
    // colours are in force.
    themetest::RestoreSystem();
    themetest::UseScreen(96, 8);
    {
        // The inner scope ends this look before the system is switched to black high contrast, so
        // each look is built, used and destroyed under a single mode.
        CKTVisualManagerXP look(TRUE);
        EXPECT_EQ(look.m_clrHighlight, globalData.clrBtnFace);
        EXPECT_EQ(look.m_clrHighlightPressed, globalData.clrBtnFace);
        EXPECT_EQ(look.m_clrHighlightChecked, globalData.clrWindow);
        EXPECT_EQ(look.m_clrHighlightBorder, globalData.clrHilite);
        EXPECT_EQ(look.m_clrMenuFace, globalData.clrWindow);
        EXPECT_EQ(look.m_clrToolbarFaceDark, globalData.clrBarLight);
    }
    themetest::UseBlackHighContrast();
    // Stops here if the switch did not take effect, because the expectations below would then be
    // checked against the wrong mode.
    ASSERT_TRUE(globalData.bIsBlackHighContrast);
    CKTVisualManagerXP look(TRUE);
    EXPECT_EQ(look.m_clrHighlight, globalData.clrHilite);
    EXPECT_EQ(look.m_clrHighlightPressed, globalData.clrHilite);
    EXPECT_EQ(look.m_clrHighlightChecked, globalData.clrHilite);
    EXPECT_EQ(look.m_clrHighlightBorder, globalData.clrBtnDkShadow);
    EXPECT_EQ(look.m_clrToolbarFaceDark, globalData.clrBtnFace);
}

// Saturation 0 stays 0; below 0.1 it gains 0.1; from 0.1 on it doubles.
TEST_F(KTVisualManagerXPTest, TabAreaSaturationRule)
{
    struct Case {
        double saturation, expected;
    };
    // One case on each side of the limits: 0.05 + 0.1 = 0.15, 0.2 x 2 = 0.4, and 0.6 x 2 = 1.2,
    // which is capped at 1.0. Zero is a case of its own because adding 0.1 to a pure grey would
    // tint it.
    const Case cases[] = {{0.0, 0.0}, {0.05, 0.15}, {0.2, 0.4}, {0.6, 1.0}};
    for (const Case& c : cases) {
        // Hue and lightness stay fixed, so the saturation of the face is the only input that
        // changes between cases.
        const COLORREF face = CKTDrawManager::HlsToRgb(0.1, 0.6, c.saturation);
        UseColors({RGB(255, 255, 255), face, RGB(128, 128, 128), RGB(0, 120, 215)});
        CKTVisualManagerXP look(TRUE);
        double hue = 0, saturation = 0, lightness = 0;
        CKTDrawManager::RgbToHls(look.m_clrTabArea, hue, saturation, lightness);
        // The colour has passed through 8-bit channels twice. At lightness 0.8 the channel spread
        // can be at most about 102 steps, so one step of rounding moves the saturation by about
        // 0.01, and the tolerance allows for a few of them.
        EXPECT_NEAR(saturation, c.expected, 0.03) << c.saturation;
        // 0.8 is halfway from the face's 0.6 to white.
        EXPECT_NEAR(lightness, 0.8, 0.01) << c.saturation;
        // A grey must come out with exactly equal channels. The tolerance above would let a faint
        // tint through.
        if (c.expected == 0.0) {
            EXPECT_EQ(GetRValue(look.m_clrTabArea), GetGValue(look.m_clrTabArea));
            EXPECT_EQ(GetGValue(look.m_clrTabArea), GetBValue(look.m_clrTabArea));
        }
    }
}

// UpdateColors() runs again whenever the system colours change, so it has to work from those
// colours and not from its own previous result, and it has to release the GDI objects it replaces.
TEST_F(KTVisualManagerXPTest, UpdatingColoursTwiceGivesTheSamePaletteAndLeaksNothing)
{
    UseColors(kClassic);
    CKTVisualManagerXP look(TRUE);
    // Called before the count is taken, so that the gripper objects are part of the baseline and
    // their replacement is covered by the leak check.
    look.CreateGripperBrushes();
    const size_t live = marlevo::gdi::ObjectTable::instance().liveCount();
    // Copies are needed because the updates below write to these same fields.
    const COLORREF highlight = look.m_clrHighlight, menu = look.m_clrMenuFace;
    look.UpdateColors();
    look.UpdateColors();
    EXPECT_EQ(look.m_clrHighlight, highlight);
    EXPECT_EQ(look.m_clrMenuFace, menu);
    EXPECT_EQ(marlevo::gdi::ObjectTable::instance().liveCount(), live);
    // Reads the colour back from the brush itself. The palette field could be right while the
    // brush still held an older colour.
    LOGBRUSH brush{};
    look.m_brHighlight.GetLogBrush(&brush);
    EXPECT_EQ(brush.lbColor, highlight);
    // Starts as black, so finding COLORREF(-1) afterwards proves that the call wrote to it.
    COLORREF text = 0;
    const HBRUSH dialog = look.GetDialogControlColors(nullptr, text);
    ASSERT_NE(dialog, nullptr);
    ::GetObject(dialog, sizeof(brush), &brush);
    EXPECT_EQ(brush.lbColor, globalData.clrBarShadow);
    EXPECT_EQ(text, COLORREF(-1));
}

// Set bits take the DC's background colour, clear bits its text colour.
TEST_F(KTVisualManagerXPTest, GripperStripesAlternateFaceAndGripperColour)
{
    UseColors(kModern);
    CKTVisualManagerXP look(TRUE);
    PixelCanvas canvas(24, -24, kBackground);
    // Declared after the canvas and so destroyed before it. The other drawing tests keep the same
    // order, so the DC wrapper never outlives the canvas it draws on.
    DcOf dc(canvas.dc());
    // An upright gripper: the stripes change from row to row. Even rows take the toolbar face and
    // odd rows the gripper colour, as rows 6, 7 and 8 show.
    look.DrawBarGripper(dc.get(), CRect(0, 0, 12, 24), TRUE, nullptr);
    const int x = 6;
    EXPECT_EQ(themetest::ColorAt(canvas, x, 6), look.m_clrToolbarFace);
    EXPECT_EQ(themetest::ColorAt(canvas, x, 7), look.m_clrBarGripper);
    EXPECT_EQ(themetest::ColorAt(canvas, x, 8), look.m_clrToolbarFace);
    EXPECT_EQ(canvas.pixel(x, 2), kBackground) << "shortened by 5 at the ends";
    EXPECT_EQ(canvas.pixel(2, 10), kBackground) << "three pixels wide";

    // The lying gripper, with the stripes changing from column to column. The phase is the same:
    // column 8 is face and column 9 is gripper.
    look.DrawBarGripper(dc.get(), CRect(0, 0, 24, 12), FALSE, nullptr);
    EXPECT_EQ(themetest::ColorAt(canvas, 8, 6), look.m_clrToolbarFace);
    EXPECT_EQ(themetest::ColorAt(canvas, 9, 6), look.m_clrBarGripper);
}

TEST_F(KTVisualManagerXPTest, LookIsCreatableByNameAndKeepsTheFlatStyle)
{
    CRuntimeClass* kind = CRuntimeClass::FromName("CKTVisualManagerXP");
    ASSERT_EQ(kind, RUNTIME_CLASS(CKTVisualManagerXP));
    // The class has to be set before Current() is asked for, since this is what decides the type
    // of look that comes back.
    CKTVisualManager::SetDefaultManager(kind);
    CKTVisualManager* look = CKTVisualManager::Current();
    ASSERT_NE(dynamic_cast<CKTVisualManagerXP*>(look), nullptr);
    // The flat style cannot be switched off in this look: the request is made and the flag checked
    // below is still set.
    look->SetLook2000(FALSE);
    EXPECT_TRUE(look->m_bLook2000);
    EXPECT_EQ(look->m_nMenuShadowDepth, 4);
    EXPECT_EQ(look->GetMenuBorderSize(), 1);
    EXPECT_TRUE(look->IsMenuJoinedToButton());
    EXPECT_FALSE(look->IsMenuShadowInside());
    EXPECT_EQ(look->GetSeparatorWidth(), 3);
}

TEST_F(KTVisualManagerXPTest, AnswersFollowThePalette)
{
    UseColors(kModern);
    CKTVisualManagerXP look(TRUE);
    EXPECT_EQ(look.GetMenuBackgroundColor(), look.m_clrMenuFace);
    EXPECT_EQ(look.GetBarShadowColor(), look.m_clrSeparator);
    EXPECT_EQ(look.GetToolbarSliderColor(TRUE), look.m_clrHighlightPressed);
    EXPECT_EQ(look.GetToolbarSliderColor(FALSE), look.m_clrHighlight);
    EXPECT_EQ(look.GetMenuItemTextColor(TRUE), globalData.clrGrayText);
    EXPECT_EQ(look.GetMenuItemTextColor(FALSE), RGB(0, 0, 0)) << "black on a light highlight";
    EXPECT_EQ(look.GetItemBackgroundColor(nullptr, TRUE), look.m_clrHighlight);
    EXPECT_EQ(look.GetItemBackgroundColor(nullptr, FALSE), globalData.clrWindow);
    // Either condition is enough to suppress the image background: the checked style with state 0,
    // or a non-zero state with no style at all.
    EXPECT_FALSE(look.IsButtonImageBackgroundDrawn(CKTLookButtonState::kChecked, 0));
    EXPECT_FALSE(look.IsButtonImageBackgroundDrawn(0, 2));
    EXPECT_TRUE(look.IsButtonImageBackgroundDrawn(0, 0));
    CKTGridColorData grid;
    EXPECT_TRUE(look.GetGridDefaultColors(grid));
    EXPECT_EQ(grid.evenColors.fillColor, look.m_clrToolbarFace);
    EXPECT_EQ(grid.oddColors.fillColor, look.m_clrMenuFace);
    EXPECT_EQ(grid.groupColors.fillColor, CKTDrawManager::ScaleColorPercent(globalData.clrBtnFace, 94));
    // The highlight is (178, 216, 244). Its smallest component, 178, is well above 101, so the
    // text on it is black.
    EXPECT_EQ(grid.selColors.textColor, RGB(0, 0, 0)) << "no component of the light highlight is below 101";
    EXPECT_EQ(grid.selColors.borderColor, look.m_clrHighlightBorder);
    CKTCalendarColors calendar;
    look.GetCalendarColors(nullptr, calendar);
    EXPECT_EQ(calendar.clrSelected, look.m_clrHighlight);
}

// A popup menu item's highlight: the highlight fill inside a highlight frame,
// one pixel in from the left and right; a disabled item keeps the menu face.
TEST_F(KTVisualManagerXPTest, MenuItemHighlightKeepsTheMenuFaceForADisabledItem)
{
    UseColors(kModern);
    CKTVisualManagerXP look(TRUE);
    for (const BOOL disabled : {FALSE, TRUE}) {
        PixelCanvas canvas(40, -20, kBackground);
        DcOf dc(canvas.dc());
        // A disabled item loses only the fill. Its frame is still drawn in the highlight border
        // colour, which is why the frame check below does not depend on the flag.
        look.FillMenuButtonInterior(dc.get(), CRect(0, 0, 40, 20), disabled);
        SCOPED_TRACE(disabled);
        EXPECT_EQ(canvas.pixel(0, 10), kBackground) << "shrunk by one at the left";
        EXPECT_EQ(themetest::ColorAt(canvas, 1, 10), look.m_clrHighlightBorder);
        EXPECT_EQ(themetest::ColorAt(canvas, 20, 10), disabled ? look.m_clrMenuFace : look.m_clrHighlight);
    }
}

// ---- the button state machine ----

namespace {

using Button = CKTLookButtonState;

// One row of the button table. The expected colours are stored as letters because the palette
// exists only once a look has been built, which happens later for each row. In the state field 0
// is at rest, 1 pressed and 2 hot.
struct ButtonCase {
    const char* name;
    Button::Kind kind;
    int state;
    UINT style;
    BOOL customizing;
    BOOL dropped;
    // expected: 'n' none, 'h' hot, 'p' pressed, 'c' checked, 't' toolbar face, 'm' menu face
    char fill;
    // 'n' none, 'b' highlight border, 'm' menu border
    char frame;
};

// Turns a letter from a table into a colour of the given look. Callers deal with 'n' themselves by
// checking for the untouched background, so the default branch is not a colour to compare pixels
// with.
COLORREF FillColour(const CKTVisualManagerXP& look, char code)
{
    switch (code) {
    case 'h': return look.m_clrHighlight;
    case 'p': return look.m_clrHighlightPressed;
    case 'c': return look.m_clrHighlightChecked;
    case 't': return look.m_clrToolbarFace;
    case 'm': return look.m_clrMenuFace;
    default: return COLORREF(-1);
    }
}

}  // namespace

TEST_F(KTVisualManagerXPTest, ButtonFillAndFrameByKindStateAndStyle)
{
    // Rows that are easy to break: a checked button uses the checked fill until it is hot, then
    // the pressed one; a pressed menu item still gets the hot fill; customising removes the fill
    // but keeps the frame; a dropped button takes the toolbar face and the menu's border so that
    // it reads as one shape with its menu.
    const ButtonCase cases[] = {
        {"toolbar at rest", Button::kToolbarButton, 0, 0, FALSE, FALSE, 'n', 'n'},
        {"toolbar hot", Button::kToolbarButton, 2, 0, FALSE, FALSE, 'h', 'b'},
        {"toolbar pressed", Button::kToolbarButton, 1, 0, FALSE, FALSE, 'p', 'b'},
        {"toolbar checked", Button::kToolbarButton, 1, Button::kChecked, FALSE, FALSE, 'c', 'b'},
        {"toolbar checked hot", Button::kToolbarButton, 2, Button::kChecked, FALSE, FALSE, 'p', 'b'},
        {"toolbar disabled hot", Button::kToolbarButton, 2, Button::kDisabled, FALSE, FALSE, 'h', 'b'},
        {"toolbar customising", Button::kToolbarButton, 2, 0, TRUE, FALSE, 'n', 'b'},
        {"menu item pressed", Button::kMenuItem, 1, 0, FALSE, FALSE, 'h', 'b'},
        {"menu item disabled", Button::kMenuItem, 2, Button::kDisabled, FALSE, FALSE, 'm', 'b'},
        {"menu item checked mark", Button::kMenuItem, 1, Button::kChecked | Button::kCheckedMenuItem, FALSE, FALSE,
         'c', 'b'},
        {"dropped menu button", Button::kToolbarMenuButton, 1, 0, FALSE, TRUE, 't', 'm'},
        {"dropped disabled", Button::kToolbarMenuButton, 1, Button::kDisabled, FALSE, TRUE, 'm', 'm'},
    };
    for (const ButtonCase& c : cases) {
        UseColors(kModern);
        CKTVisualManagerXP look(TRUE);
        // Keeps the popup shadow out of the dropped rows, which are about fill and frame only.
        look.m_bShadowDroppedButton = FALSE;
        Button button;
        button.kind = c.kind;
        button.style = c.style;
        button.customizing = c.customizing;
        button.dropped = c.dropped;
        button.popupVisible = c.dropped;
        // An open popup below makes the rectangle grow at the bottom, from 30 to 34. The points
        // probed are the centre and the left edge, which that growth does not move.
        button.dropDirection = 1;
        button.popupSize = CSize(100, 100);
        PixelCanvas canvas(40, -40, kBackground);
        DcOf dc(canvas.dc());
        // Fill and border each get their own copy, so an adjustment made to one rectangle cannot
        // carry over into the other.
        CRect fillRect(10, 10, 30, 30), frameRect(10, 10, 30, 30);
        look.FillButtonInterior(dc.get(), button, fillRect, c.state);
        look.DrawButtonBorder(dc.get(), button, frameRect, c.state);
        if (c.fill == 'n') {
            EXPECT_EQ(canvas.pixel(20, 20), kBackground) << c.name;
        } else {
            EXPECT_EQ(themetest::ColorAt(canvas, 20, 20), FillColour(look, c.fill)) << c.name;
        }
        const COLORREF frame = c.frame == 'b' ? look.m_clrHighlightBorder : look.m_clrMenuBorder;
        if (c.frame == 'n') {
            EXPECT_EQ(canvas.pixel(10, 20), kBackground) << c.name;
        } else {
            EXPECT_EQ(themetest::ColorAt(canvas, 10, 20), frame) << c.name;
        }
    }
}

// In this mode the flat one-colour frame gives way to a raised one, light on the left and dark on
// the right. The right edge is probed at 29 because a rectangle's right side is exclusive.
TEST_F(KTVisualManagerXPTest, BasicColourButtonsUseTheBaseFrame)
{
    themetest::UseScreen(96, 8);
    CKTVisualManagerXP look(TRUE);
    PixelCanvas canvas(40, -40, kBackground);
    DcOf dc(canvas.dc());
    CRect rect(10, 10, 30, 30);
    look.DrawButtonBorder(dc.get(), Button{}, rect, 2);
    EXPECT_EQ(themetest::ColorAt(canvas, 10, 20), globalData.clrBarHilite);
    EXPECT_EQ(themetest::ColorAt(canvas, 29, 20), globalData.clrBarShadow);
}

TEST_F(KTVisualManagerXPTest, DroppedButtonGrowsTowardItsPopup)
{
    struct Case {
        int direction;
        CSize popup;
        CRect expected;
    };
    const CRect button(10, 10, 30, 30);
    // Direction 1 grows the bottom, 2 the top, 3 the right and 4 the left; 0 changes nothing. The
    // growth is 4 pixels, but only 1 when the popup is smaller than the 20-pixel button along the
    // shared edge. That is the width for 1 and 2, and the height for 3 and 4: a popup 10 wide
    // below moves the bottom from 30 to 31.
    const Case cases[] = {
        {1, CSize(100, 100), CRect(10, 10, 30, 34)}, {1, CSize(10, 100), CRect(10, 10, 30, 31)},
        {2, CSize(100, 100), CRect(10, 6, 30, 30)},  {2, CSize(10, 100), CRect(10, 9, 30, 30)},
        {3, CSize(100, 100), CRect(10, 10, 34, 30)}, {3, CSize(100, 10), CRect(10, 10, 31, 30)},
        {4, CSize(100, 100), CRect(6, 10, 30, 30)},  {4, CSize(100, 10), CRect(9, 10, 30, 30)},
        {0, CSize(100, 100), button},
    };
    CKTVisualManagerXP look(TRUE);
    for (const Case& c : cases) {
        Button state;
        state.kind = Button::kToolbarMenuButton;
        state.dropped = TRUE;
        state.dropDirection = c.direction;
        state.popupSize = c.popup;
        CRect rect = button;
        look.AdjustMenuButtonRectForPopup(state, rect);
        EXPECT_EQ(rect, c.expected) << c.direction << " " << c.popup.cx << "x" << c.popup.cy;
    }
    Button closed;
    // A direction alone must not move the rectangle. The button also has to be dropped.
    closed.dropDirection = 1;
    CRect rect = button;
    look.AdjustMenuButtonRectForPopup(closed, rect);
    EXPECT_EQ(rect, button) << "no popup, no growth";
}

TEST_F(KTVisualManagerXPTest, MenuFrameOpensTowardItsButton)
{
    struct Case {
        int direction;
        CPoint probe;  // on the menu frame, in front of the button
    };
    const CRect menu(20, 20, 80, 80);
    // Each button touches one side of the menu: above, below, left and right, matching directions
    // 1 to 4. The probes lie on that side's frame line, at 20 or at 79, since 80 is already
    // outside the rectangle.
    const CRect buttons[] = {CRect(30, 0, 50, 20), CRect(30, 80, 50, 100), CRect(0, 30, 20, 50), CRect(80, 30, 100, 50)};
    const Case cases[] = {{1, CPoint(40, 20)}, {2, CPoint(40, 79)}, {3, CPoint(20, 40)}, {4, CPoint(79, 40)}};
    UseColors(kModern);
    for (int i = 0; i < 4; ++i) {
        // Variant 0 expects the frame to be opened, variant 1 switches the joint off by its flag,
        // and variant 2 by black high contrast. In the last two the frame must stay closed.
        for (int variant = 0; variant < 3; ++variant) {
            CKTVisualManagerXP look(TRUE);
            if (variant == 1) look.m_bConnectMenuToButton = FALSE;
            if (variant == 2) themetest::UseBlackHighContrast();
            // The look was built under the modern colours, so it has to be refreshed after the
            // system has changed.
            if (variant == 2) look.UpdateColors();
            PixelCanvas canvas(100, -100, kBackground);
            DcOf dc(canvas.dc());
            // The border comes first because the joint works by painting over part of it with the
            // toolbar face, the same colour that fills a dropped button.
            look.DrawMenuBorder(dc.get(), nullptr, menu);
            look.DrawMenuButtonJoint(dc.get(), menu, buttons[i], cases[i].direction);
            const COLORREF colour = themetest::ColorAt(canvas, cases[i].probe.x, cases[i].probe.y);
            if (variant == 0) {
                EXPECT_EQ(colour, look.m_clrToolbarFace) << "direction " << cases[i].direction;
            } else {
                EXPECT_EQ(colour, look.m_clrMenuBorder) << "direction " << cases[i].direction << " variant " << variant;
            }
            // Puts the modern colours back, because the next pass builds its look from whatever
            // the system holds at that point.
            if (variant == 2) UseColors(kModern);
        }
    }
}

TEST_F(KTVisualManagerXPTest, PopupShadowLeavesTheExcludedRectangleAlone)
{
    UseColors(kModern);
    CKTVisualManagerXP look(TRUE);
    PixelCanvas canvas(60, -60, kBackground);
    DcOf dc(canvas.dc());
    const CRect menu(10, 10, 40, 40);
    // Runs from inside the menu at 36 to beyond the shadow at 48, so it cuts the right shadow
    // completely in rows 20 to 29.
    const CRect excluded(36, 20, 48, 30);  // across the right shadow
    look.DrawPopupShadowExcluding(dc.get(), menu, excluded, 4, 75, 100, FALSE);
    for (int y = excluded.top; y < excluded.bottom; ++y) {
        // ASSERT stops at the first painted pixel. EXPECT could report up to 120 of them, 12
        // columns by 10 rows.
        for (int x = excluded.left; x < excluded.right; ++x) ASSERT_EQ(canvas.pixel(x, y), kBackground) << x << "," << y;
    }
    // Same shadow, but below the excluded rows. Without this check a function that drew nothing
    // would pass.
    EXPECT_NE(canvas.pixel(41, 35), kBackground) << "the shadow is painted elsewhere";
}

TEST_F(KTVisualManagerXPTest, CaptionButtonsByState)
{
    UseColors(kModern);
    CKTVisualManagerXP look(TRUE);
    struct Case {
        BOOL pushed, highlighted, disabled, active;
        char fill;  // 'n' none, 'h', 'p'
    };
    // Disabled wins over the other flags, even over pushed and highlighted together. Being active
    // paints nothing by itself, as the last row shows.
    const Case cases[] = {
        {FALSE, TRUE, TRUE, FALSE, 'n'}, {TRUE, TRUE, TRUE, TRUE, 'n'}, {FALSE, TRUE, FALSE, FALSE, 'h'},
        {TRUE, TRUE, FALSE, FALSE, 'p'}, {FALSE, FALSE, FALSE, TRUE, 'n'},
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        CKTLookCaptionButtonState button;
        button.rect = CRect(2, 2, 18, 18);
        button.pushed = c.pushed;
        button.highlighted = c.highlighted;
        // The call takes active before disabled, the reverse of their order in the table.
        look.DrawCaptionButton(dc.get(), button, c.active, c.disabled, -1);
        if (c.fill == 'n') {
            EXPECT_EQ(canvas.pixel(4, 4), kBackground);
            EXPECT_EQ(canvas.pixel(2, 2), kBackground) << "no frame";
        } else {
            EXPECT_EQ(themetest::ColorAt(canvas, 4, 4), FillColour(look, c.fill));
            // The frame uses the dark bar shadow for both fills, not the highlight border that
            // toolbar buttons use.
            EXPECT_EQ(themetest::ColorAt(canvas, 2, 2), globalData.clrBarDkShadow);
        }
    }
}

TEST_F(KTVisualManagerXPTest, CaptionBarFrameFollowsItsOwnColour)
{
    UseColors(kModern);
    CKTVisualManagerXP look(TRUE);
    PixelCanvas canvas(20, -20, kBackground);
    DcOf dc(canvas.dc());
    look.FillCaptionBar(dc.get(), RGB(255, 255, 200), CRect(0, 0, 20, 20));
    // The frame is the bar's own colour at 80 percent: 255 x 0.8 = 204 and 200 x 0.8 = 160.
    EXPECT_EQ(themetest::ColorAt(canvas, 0, 0), RGB(204, 204, 160));
    EXPECT_EQ(themetest::ColorAt(canvas, 10, 10), RGB(255, 255, 200));
    // With no colour of its own the bar falls back to the system's tooltip background and a plain
    // shadow frame. It is drawn over the first bar, so both pixels have to change.
    look.FillCaptionBar(dc.get(), COLORREF(-1), CRect(0, 0, 20, 20));
    EXPECT_EQ(themetest::ColorAt(canvas, 0, 0), globalData.clrBarShadow);
    EXPECT_EQ(themetest::ColorAt(canvas, 10, 10), ::GetSysColor(COLOR_INFOBK));
}

// In high contrast the flat look hands these parts to the base look: a caption
// bar without its own colour takes the window colour, a pushed caption button
// gets no highlight fill, the grid's focus and select-all mark are the base's.
TEST_F(KTVisualManagerXPTest, HighContrastPartsAreTheBaseLooks)
{
    themetest::UseHighContrast();
    CKTVisualManagerXP look(TRUE);
    // The reference is a plain base look built under the same system colours. Comparing pictures
    // avoids writing down the base look's colours here.
    CKTVisualManager base(TRUE);
    CKTLookCaptionButtonState button;
    button.rect = CRect(2, 2, 18, 18);
    // Pushed and highlighted is the state that gets the pressed fill in normal colours, so a fill
    // that slipped through would show as a difference.
    button.pushed = TRUE;
    button.highlighted = TRUE;
    button.glyph = 5;
    const struct {
        const char* name;
        // Takes the base type by reference, so the same call reaches either look's own override
        // through virtual dispatch.
        std::function<void(CKTVisualManager&, CDC*)> draw;
    } parts[] = {
        {"caption bar", [](CKTVisualManager& l, CDC* dc) { l.FillCaptionBar(dc, COLORREF(-1), CRect(0, 0, 20, 20)); }},
        {"caption button",
         [&button](CKTVisualManager& l, CDC* dc) { l.DrawCaptionButton(dc, button, TRUE, FALSE, -1); }},
        {"grid focus", [](CKTVisualManager& l, CDC* dc) { l.DrawGridItemFocus(nullptr, dc, CRect(0, 0, 20, 20), TRUE); }},
        {"select-all mark",
         [](CKTVisualManager& l, CDC* dc) { l.DrawGridSelectAllMarkForward(nullptr, dc, CRect(0, 0, 20, 20), TRUE); }},
    };
    const auto picture = [](CKTVisualManager& l, const std::function<void(CKTVisualManager&, CDC*)>& draw) {
        // Held by pointer so that the canvas stays at one address while the DC refers to it, and
        // is still alive when the DC wrapper is destroyed on return.
        auto canvas = std::make_unique<PixelCanvas>(20, -20, kBackground);
        DcOf dc(canvas->dc());
        draw(l, dc.get());
        return canvas;
    };
    for (const auto& part : parts) {
        const auto flat = picture(look, part.draw);
        const auto plain = picture(base, part.draw);
        int differing = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) differing += flat->pixel(x, y) != plain->pixel(x, y);
        EXPECT_EQ(differing, 0) << part.name;
    }
    // Two blank pictures would also be equal, so one interior pixel is checked against the actual
    // window colour.
    EXPECT_EQ(themetest::ColorAt(*picture(look, parts[0].draw), 10, 10), globalData.clrWindow);
}

// ---- grid, light box, task panes ----

TEST_F(KTVisualManagerXPTest, SelectAllMarkIsTheLowerRightTriangleInsideTheCallersClip)
{
    UseColors(kModern);
    CKTVisualManagerXP look(TRUE);
    PixelCanvas canvas(20, -20, kBackground);
    DcOf dc(canvas.dc());
    CRgn callers;
    // Cuts the 20-pixel cell at column 14, through the triangle, so that a part of the mark falls
    // outside the caller's clip.
    callers.CreateRectRgn(0, 0, 14, 20);
    dc->SelectClipRgn(&callers);
    CRect before;
    dc->GetClipBox(&before);
    // The triangle lies below the diagonal from lower left to upper right. (12, 17) is inside it,
    // since 12 + 17 is more than 20, and (2, 2) is not. (17, 17) is inside too but beyond column
    // 14, so it shows whether the caller's clip is narrowed or replaced.
    look.DrawGridSelectAllTriangle(dc.get(), nullptr, CRect(0, 0, 20, 20), TRUE);
    CRect after;
    dc->GetClipBox(&after);
    EXPECT_EQ(after, before) << "the caller's clip comes back";
    EXPECT_EQ(themetest::ColorAt(canvas, 12, 17), look.m_clrHighlightPressed) << "inside the triangle";
    EXPECT_EQ(canvas.pixel(2, 2), kBackground) << "above the diagonal";
    EXPECT_EQ(canvas.pixel(17, 17), kBackground) << "outside the caller's clip";
    // The last argument is left to its default, and the mark comes out in the shadow colour. It
    // covers the highlighted triangle drawn before.
    look.DrawGridSelectAllMarkForward(nullptr, dc.get(), CRect(0, 0, 20, 20));
    EXPECT_EQ(themetest::ColorAt(canvas, 12, 17), globalData.clrBarShadow);
}

TEST_F(KTVisualManagerXPTest, LightBoxCloseButtonByState)
{
    UseColors(kModern);
    CKTVisualManagerXP look(TRUE);
    // The table copies colours out of the look's palette, so it has to come after the look is
    // built.
    const struct {
        BOOL hot, pressed;
        COLORREF fill;
    } cases[] = {
        {TRUE, FALSE, look.m_clrHighlight}, {TRUE, TRUE, look.m_clrHighlightPressed}, {FALSE, FALSE, COLORREF(-1)}};
    for (const auto& c : cases) {
        PixelCanvas canvas(30, -30, kBackground);
        DcOf dc(canvas.dc());
        look.DrawLightBoxFrame(dc.get(), nullptr, CRect(0, 0, 30, 30), c.hot, c.pressed);
        // The cell is twice the glyph, centred: 18 x 18 from (6, 6).
        if (c.fill == COLORREF(-1)) {
            // (30 - 18) / 2 = 6, so (6, 6) is the corner of the frame and (7, 7) the first pixel
            // inside it. At rest neither is painted.
            EXPECT_EQ(canvas.pixel(7, 7), kBackground);
            EXPECT_EQ(canvas.pixel(6, 6), kBackground);
        } else {
            EXPECT_EQ(themetest::ColorAt(canvas, 7, 7), c.fill);
            EXPECT_EQ(themetest::ColorAt(canvas, 6, 6), globalData.clrBarDkShadow);
            EXPECT_EQ(canvas.pixel(5, 5), kBackground) << "nothing outside the cell";
        }
    }
}

// A spin control that shows its parent's background keeps it under resting arrows.
TEST_F(KTVisualManagerXPTest, ASpinWithItsOwnBackgroundIsNotFilled)
{
    UseColors(kModern);
    CKTVisualManagerXP look(TRUE);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    for (const BOOL own : {FALSE, TRUE}) {
        CKTSpinButtonCtrl spin;
        // Set before the window is created, so the control has this setting from the start.
        spin.m_bTransparent = own;
        ASSERT_TRUE(spin.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 20, 20), &parent, 7));
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        look.FillSpinButton(dc.get(), &spin, CRect(0, 0, 20, 20), FALSE);
        // The pixel must keep the canvas grey exactly when the control has its own background. The
        // comparison with FALSE turns the BOOL into a bool, so the two sides can be compared.
        EXPECT_EQ(canvas.pixel(10, 10) == kBackground, own != FALSE) << "own background " << own;
        // Ends the window while its C++ object still exists; the object goes out of scope at the
        // end of this pass.
        spin.DestroyWindow();
    }
    parent.DestroyWindow();
}

TEST_F(KTVisualManagerXPTest, PushButtonBackgroundByState)
{
    UseColors(kModern);
    CKTVisualManagerXP look(TRUE);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    CWnd button;
    ASSERT_TRUE(button.CreateEx(0, "Button", "OK", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &parent, 1));
    const struct {
        const char* why;
        DWORD style;
        BOOL enabled, checked;
        COLORREF face, frame;
    } cases[] = {
        {"at rest", BS_PUSHBUTTON, TRUE, FALSE, globalData.clrBarFace, globalData.clrBarDkShadow},
        {"default", BS_DEFPUSHBUTTON, TRUE, FALSE, globalData.clrBarFace, look.m_clrHighlightBorder},
        {"checked push-like box", BS_AUTOCHECKBOX | BS_PUSHLIKE, TRUE, TRUE, look.m_clrHighlightPressed,
         look.m_clrHighlightBorder},
        {"disabled", BS_PUSHBUTTON, FALSE, TRUE, globalData.clrBarFace, globalData.clrBarShadow},
    };
    for (const auto& c : cases) {
        // One window serves all the rows, so the previous row's button type, held in the low four
        // bits, and its push-like flag are cleared before the new style is set.
        button.ModifyStyle(0x0F | BS_PUSHLIKE, c.style);
        // Enabled and checked state also stay with the window, so each row sets both.
        button.EnableWindow(c.enabled);
        ::SendMessage(button.GetSafeHwnd(), BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        PixelCanvas canvas(12, -12, kBackground);
        DcOf dc(canvas.dc());
        // An unlikely colour that the look would not pick, so finding it unchanged means that the
        // function left the caller's value alone.
        COLORREF text = RGB(1, 2, 3);
        look.DrawButtonBackground(dc.get(), CRect(0, 0, 12, 12), &button, text);
        EXPECT_EQ(themetest::ColorAt(canvas, 6, 6), c.face) << c.why;
        EXPECT_EQ(themetest::ColorAt(canvas, 0, 6), c.frame) << c.why;
        EXPECT_EQ(text, RGB(1, 2, 3)) << c.why << ": a light face keeps the caller's text colour";
    }
    // Destroying the parent also destroys the child button.
    parent.DestroyWindow();
}

TEST_F(KTVisualManagerXPTest, ListItemsAndProgressChunks)
{
    UseColors(kModern);
    CKTVisualManagerXP look(TRUE);
    // Disabled is decided first, whatever the other flags say. Next comes focus, with the pressed
    // fill if the item is also selected and the checked fill if not. A selected item without focus
    // gets the hot fill, and an item with neither is not painted.
    const struct {
        BOOL enabled, focused, selected;
        COLORREF fill, text;
    } cases[] = {
        {FALSE, TRUE, TRUE, globalData.clrBarLight, globalData.clrGrayText},
        {TRUE, TRUE, TRUE, look.m_clrHighlightPressed, globalData.clrBtnText},
        {TRUE, TRUE, FALSE, look.m_clrHighlightChecked, globalData.clrBtnText},
        {TRUE, FALSE, TRUE, look.m_clrHighlight, globalData.clrBtnText},
        {TRUE, FALSE, FALSE, COLORREF(-1), globalData.clrBtnText},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(30, -12, kBackground);
        DcOf dc(canvas.dc());
        // The function paints the background and returns the text colour, so one call checks both.
        EXPECT_EQ(look.DrawListBoxItem(dc.get(), nullptr, CRect(0, 0, 30, 12), c.enabled, c.focused, c.selected), c.text);
        if (c.fill == COLORREF(-1)) {
            EXPECT_EQ(canvas.pixel(10, 6), kBackground);
        } else {
            EXPECT_EQ(themetest::ColorAt(canvas, 10, 6), c.fill) << c.enabled << c.focused << c.selected;
        }
    }
    PixelCanvas canvas(30, -12, kBackground);
    DcOf dc(canvas.dc());
    // COLORREF(-1) stands for no colour set on the control, and the look then supplies the dark
    // bar shadow. The two chunks sit side by side, so each has a pixel of its own to probe.
    look.DrawProgressBarChunk(dc.get(), CRect(0, 0, 10, 12), COLORREF(-1), TRUE, FALSE);
    look.DrawProgressBarChunk(dc.get(), CRect(10, 0, 20, 12), RGB(10, 200, 10), TRUE, FALSE);
    EXPECT_EQ(themetest::ColorAt(canvas, 5, 6), globalData.clrBarDkShadow);
    EXPECT_EQ(themetest::ColorAt(canvas, 15, 6), RGB(10, 200, 10)) << "the control's own colour";
}

TEST_F(KTVisualManagerXPTest, AToolbarDrawnClassicInADialogKeepsTheBaseLooksFaceAndBorders)
{
    UseColors(kModern);
    CKTVisualManagerXP look(TRUE);
    constexpr DWORD kAllBorders = 0x100 | 0x200 | 0x400 | 0x800;
    // The base look's face needs both conditions: in a dialog and not asking for the look. Either
    // one alone leaves the flat face, and glass turns face and borders black.
    const struct {
        BOOL inDialog, lookStyle, onGlass;
        COLORREF face, border;
        const char* why;
    } cases[] = {
        {FALSE, FALSE, FALSE, look.m_clrToolbarFace, globalData.clrBarFace, "a docked toolbar: the flat look"},
        {TRUE, FALSE, FALSE, globalData.clrBtnFace, globalData.clrBtnHilite, "in a dialog, classic: the base look"},
        {TRUE, TRUE, FALSE, look.m_clrToolbarFace, globalData.clrBarFace, "in a dialog, asking for the look"},
        {FALSE, FALSE, TRUE, RGB(0, 0, 0), RGB(0, 0, 0), "on glass: face and borders black"},
    };
    for (const auto& c : cases) {
        DialogToolBar bar(c.inDialog, c.lookStyle, c.onGlass);
        // With the four border bits set, the rectangle must shrink by one pixel on each side.
        bar.SetBarStyle(kAllBorders);
        PixelCanvas canvas(40, 20, kBackground);
        DcOf dc(canvas.dc());
        // The background goes first, because the border is drawn on top of its outer pixels.
        look.FillBarBackground(dc.get(), &bar, CRect(0, 0, 40, 20), CRect());
        EXPECT_EQ(canvas.rgb(20, 10), marlevo::testkit::PixelOf(c.face)) << c.why;
        CRect rect(0, 0, 40, 20);
        look.DrawBarBorder(dc.get(), &bar, rect);
        EXPECT_EQ(canvas.rgb(0, 5), marlevo::testkit::PixelOf(c.border)) << c.why << ": the left border";
        // The rectangle is passed by reference and comes back as the area inside the borders: (0,
        // 0, 40, 20) becomes (1, 1, 39, 19). Its size is the same in each case, so the choice of
        // look changes the colours but not the layout.
        EXPECT_EQ(rect, CRect(1, 1, 39, 19)) << c.why;
    }
}

/*
 * Checks how the native-styled look turns its own states into visual style parts, and what it
 * paints when no style is there. The tests with styles put a ScriptedUxTheme in place before they
 * make the look, call one or more drawing methods and read the recorded calls back from draws by
 * class, part, state and rectangle. Other checks paint on a PixelCanvas and look at pixels, or
 * read colours that making the look put into the global data. The global data, the menu glyph
 * colour and the static m_bThemedDialogPages are shared between looks, so the order of scripting,
 * making and drawing matters.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"

#include "LookGallery.h"
#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTWinXPVisualManager.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/graphics/MenuGlyphs.h"

namespace kt_win_xp_visual_manager_test {

using marlevo::testkit::PixelCanvas;
using themetest::DcOf;

namespace {

// An opaque mid grey that the canvases start with, so that a pixel no draw has touched can be
// recognised afterwards.
constexpr uint32_t kBackground = 0xFF808080u;
using Button = CKTLookButtonState;



// Joins the recorded calls for failure messages, class, part and state in that order: a hot
// toolbar button reads "TOOLBAR/1/2 ". No calls give an empty text.
std::string Describe(const std::vector<ThemeDrawCall>& draws)
{
    std::string text;
    for (const ThemeDrawCall& call : draws) {
        text += call.className + "/" + std::to_string(call.part) + "/" + std::to_string(call.state) + " ";
    }
    return text;
}

// The spin of a ribbon spin edit.
class RibbonSpin : public CKTSpinButtonCtrl {
public:
    // This answer is what sends DrawSpinButton to the flat drawing before it looks at the size;
    // the control needs no window for it.
    BOOL IsRibbonSpin() const override { return TRUE; }
};

// Restores at both ends: a test then starts from the restored system whatever ran before it, and
// leaves none of its own changes to the next one.
class KTWinXPVisualManagerTest : public ::testing::Test {
protected:
    void SetUp() override { themetest::RestoreSystem(); }
    void TearDown() override { themetest::RestoreSystem(); }
};

}  // namespace

// Without visual styles the look is the flat look, except where it answers
// with the menu system colour or draws the resize bar's marks darker.
TEST_F(KTWinXPVisualManagerTest, WithoutStylesEveryGalleryCellPaintsAsTheFlatLook)
{
    // These names must match the gallery's. A cell renamed there is no longer skipped here and
    // gets compared like the rest.
    const std::set<std::string> ownCells = {"menu_resize_bar", "menu_resize_corner"};
    // The screen is set before the looks are made and the cell sizes scaled, so that both belong
    // to the same DPI.
    for (int dpi : {96, 144}) {
        themetest::RestoreSystem();
        themetest::UseScreen(dpi);
        CKTVisualManagerXP flat(TRUE);
        CKTWinXPVisualManager native(TRUE);
        for (const LookGalleryCell& cell : LookGalleryCells()) {
            if (ownCells.count(cell.name) != 0) continue;
            const CRect rect(CPoint(0, 0), globalUtils.ScaleSizeForWindow(cell.size, nullptr));
            // Both canvases start with the same background, so a pixel that neither look paints
            // counts as equal. The height is passed negated, as for a top-down bitmap, which makes
            // row 0 the top row.
            PixelCanvas expected(rect.Width(), -rect.Height(), kBackground), actual(rect.Width(), -rect.Height(), kBackground);
            {
                DcOf dc(expected.dc());
                cell.draw(flat, dc.get(), rect);
            }
            {
                DcOf dc(actual.dc());
                cell.draw(native, dc.get(), rect);
            }
            // Counted over the whole cell and expected once, so a deviating cell gives one message
            // and the loop goes on to the cells after it.
            int differing = 0;
            for (int y = 0; y < rect.Height(); ++y) {
                for (int x = 0; x < rect.Width(); ++x) differing += expected.pixel(x, y) != actual.pixel(x, y) ? 1 : 0;
            }
            EXPECT_EQ(differing, 0) << cell.name << " at " << dpi;
        }
    }
    // No ScriptedUxTheme exists here, so these menu answers hold without styles as well.
    CKTWinXPVisualManager native(TRUE);
    EXPECT_EQ(native.GetMenuBackgroundColor(), ::GetSysColor(COLOR_MENU));
    EXPECT_FALSE(native.IsMenuJoinedToButton());
    EXPECT_TRUE(native.IsMenuShadowInside());
}

// The look's state argument is 0 at rest, 1 pressed and 2 hot, while the style counts from 1. The
// rows also fix which state wins when several apply: disabled beats checked and hot (4), pressed
// beats hot (3), and checked with hot has a state of its own (6).
TEST_F(KTWinXPVisualManagerTest, ToolbarButtonStatesMapToTheToolbarParts)
{
    const struct {
        const char* name;
        Button::Kind kind;
        UINT style;
        BOOL dropped;
        int state;
        int themeState;
        // Expected lower edge of the drawn rectangle. A dropped menu button loses its last pixel
        // row, so 10 to 30 becomes 10 to 29.
        int bottom;
    } cases[] = {
        {"normal", Button::kToolbarButton, 0, FALSE, 0, 1, 30},
        {"hot", Button::kToolbarButton, 0, FALSE, 2, 2, 30},
        {"checked", Button::kToolbarButton, Button::kChecked, FALSE, 1, 5, 30},
        {"checked and hot", Button::kToolbarButton, Button::kChecked, FALSE, 2, 6, 30},
        {"pressed and hot", Button::kToolbarButton, Button::kPressed, FALSE, 2, 3, 30},
        {"disabled", Button::kToolbarButton, Button::kDisabled | Button::kChecked, FALSE, 2, 4, 30},
        {"dropped menu button", Button::kToolbarMenuButton, 0, TRUE, 2, 3, 29},
    };
    for (const auto& c : cases) {
        // A new theme for each row starts with an empty call list, and it has to exist before the
        // look, which asks the style for colours while it is being made.
        ScriptedUxTheme theme;
        CKTWinXPVisualManager look(TRUE);
        Button button;
        button.kind = c.kind;
        button.style = c.style;
        button.dropped = c.dropped;
        PixelCanvas canvas(40, -40, kBackground);
        DcOf dc(canvas.dc());
        CRect rect(10, 10, 30, 30);
        look.FillButtonInterior(dc.get(), button, rect, c.state);
        ASSERT_EQ(theme.draws.size(), 1u) << c.name << ": " << Describe(theme.draws);
        EXPECT_EQ(theme.draws[0].className, "TOOLBAR") << c.name;
        EXPECT_EQ(theme.draws[0].part, 1) << c.name;
        EXPECT_EQ(theme.draws[0].state, c.themeState) << c.name;
        EXPECT_EQ(theme.draws[0].rect.bottom, c.bottom) << c.name;
        CRect frame(10, 10, 30, 30);
        look.DrawButtonBorder(dc.get(), button, frame, c.state);
        // Still the one call of the fill above, so the border has added none.
        EXPECT_EQ(theme.draws.size(), 1u) << c.name << ": the style draws no frame";
    }
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    Button item;
    item.kind = Button::kMenuItem;
    CRect rect(0, 0, 10, 10);
    // A null DC is enough, since this item has to be turned away before anything is drawn.
    look.FillButtonInterior(nullptr, item, rect, 0);
    EXPECT_TRUE(theme.draws.empty()) << "a menu item at rest is not filled";
}

// The first table sets ownerPaneState and expects plain fills in global colours without a themed
// call. The second leaves it clear and expects the toolbar part again.
TEST_F(KTWinXPVisualManagerTest, AnOutlookButtonOfAPaneThatReportsItsStateIsFilledPlainly)
{
    using marlevo::testkit::PixelOf;
    globalData.clrDwmColorization = RGB(10, 20, 200);
    // The dialog rows tell the two fills apart by colour alone, so they would prove nothing if
    // both colours were equal.
    ASSERT_NE(globalData.clrBarFace, globalData.clrBarLight);
    const struct {
        const char* name;
        UINT style;
        int state;
        BOOL inDialog, themedPages;
        COLORREF fill;  // -1: nothing drawn
        bool strip;
    } rows[] = {
        {"at rest", 0, 0, FALSE, TRUE, COLORREF(-1), false},
        {"hot", 0, 2, FALSE, TRUE, globalData.clrBarFace, false},
        {"pressed", 0, 1, FALSE, TRUE, globalData.clrBarFace, false},
        {"checked: the accent strip at its left", Button::kChecked, 0, FALSE, TRUE, globalData.clrBarFace, true},
        {"hot on a themed dialog page", 0, 2, TRUE, TRUE, globalData.clrBarLight, false},
        {"hot on a dialog, pages not themed", 0, 2, TRUE, FALSE, globalData.clrBarFace, false},
    };
    for (const auto& row : rows) {
        ScriptedUxTheme theme;
        CKTWinXPVisualManager look(TRUE);
        // A static shared by all looks of this class, hence set for each row and set to TRUE again
        // after the loop.
        CKTWinXPVisualManager::m_bThemedDialogPages = row.themedPages;
        Button button;
        button.kind = Button::kOutlookButton;
        button.ownerPaneState = TRUE;
        button.style = row.style;
        button.inDialog = row.inDialog;
        PixelCanvas canvas(40, -40, kBackground);
        DcOf dc(canvas.dc());
        CRect rect(10, 10, 30, 30);
        look.FillButtonInterior(dc.get(), button, rect, row.state);
        EXPECT_TRUE(theme.draws.empty()) << row.name << ": " << Describe(theme.draws);
        // COLORREF(-1) is no RGB value, so it can mark the row that paints nothing. The mask drops
        // the alpha byte, 0xFF808080 becoming 0x00808080, to compare colour alone.
        if (row.fill == COLORREF(-1)) {
            EXPECT_TRUE(canvas.rectIs(CRect(0, 0, 40, 40), kBackground & 0x00FFFFFFu)) << row.name;
            continue;
        }
        // The two rectangles together cover the 20 by 20 button: the body from x 15 to 30, and the
        // 5 pixels at its left that carry the accent colour when checked and the body's fill
        // otherwise.
        EXPECT_TRUE(canvas.rectIs(CRect(15, 10, 30, 30), PixelOf(row.fill))) << row.name;
        EXPECT_TRUE(canvas.rectIs(CRect(10, 10, 15, 30), PixelOf(row.strip ? RGB(10, 20, 200) : row.fill))) << row.name;
    }
    // Neither value belongs to a look, so both would outlive the looks made in the loop.
    CKTWinXPVisualManager::m_bThemedDialogPages = TRUE;
    globalData.clrDwmColorization = COLORREF(-1);
    // A pane that does not report its state: the themed part as any button;
    // a button on the Outlook bar's toolbar: 2 pixels in at top and bottom.
    themetest::WindowOfKind outlookToolbar("CKTOutlookBarToolBar");
    const struct {
        const char* name;
        Button::Kind kind;
        CWnd* bar;
        CRect drawn;
    } themed[] = {
        {"an Outlook button, the pane's state clear", Button::kOutlookButton, nullptr, CRect(10, 10, 30, 30)},
        {"on the Outlook bar's toolbar", Button::kToolbarButton, &outlookToolbar, CRect(10, 12, 30, 28)},
    };
    for (const auto& row : themed) {
        ScriptedUxTheme theme;
        CKTWinXPVisualManager look(TRUE);
        Button button;
        button.kind = row.kind;
        button.bar = row.bar;
        PixelCanvas canvas(40, -40, kBackground);
        DcOf dc(canvas.dc());
        CRect rect(10, 10, 30, 30);
        look.FillButtonInterior(dc.get(), button, rect, 2);
        ASSERT_EQ(theme.draws.size(), 1u) << row.name;
        EXPECT_EQ(theme.draws[0].className, "TOOLBAR") << row.name;
        EXPECT_EQ(CRect(theme.draws[0].rect), row.drawn) << row.name;
    }
}

TEST_F(KTWinXPVisualManagerTest, ComboAndSpinButtonsBySize)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    PixelCanvas canvas(40, -40, kBackground);
    DcOf dc(canvas.dc());
    // One pixel of height decides the class: 14 by 14 still takes the combo box part, here pressed
    // (3), while 14 by 13 falls back to a push button, here disabled (4).
    look.DrawComboDropButton(dc.get(), CRect(0, 0, 14, 14), FALSE, TRUE, FALSE, nullptr);
    look.DrawComboDropButton(dc.get(), CRect(0, 0, 14, 13), TRUE, FALSE, FALSE, nullptr);
    ASSERT_EQ(theme.draws.size(), 2u) << Describe(theme.draws);
    EXPECT_EQ(theme.draws[0].className, "COMBOBOX");
    EXPECT_EQ(theme.draws[0].state, 3);
    EXPECT_EQ(theme.draws[1].className, "BUTTON");
    EXPECT_EQ(theme.draws[1].state, 4);

    // Cleared before each group, so the counts and indexes below start from zero.
    theme.draws.clear();
    look.DrawSpinButton(dc.get(), CRect(0, 0, 16, 16), 0, FALSE, nullptr);
    EXPECT_TRUE(theme.draws.empty()) << "16 pixels: the flat look's spin";
    // One pixel more in height is enough for the themed spin. Bit 0x1 presses the first button
    // (state 3) and bit 0x8 makes the second one hot (state 2); both buttons are drawn in one
    // call, the upper as part 1 and the lower as part 2.
    look.DrawSpinButton(dc.get(), CRect(0, 0, 16, 17), 0x1 | 0x8, FALSE, nullptr);
    ASSERT_EQ(theme.draws.size(), 2u) << Describe(theme.draws);
    EXPECT_EQ(theme.draws[0].className, "SPIN");
    EXPECT_EQ(theme.draws[0].part, 1);
    EXPECT_EQ(theme.draws[0].state, 3);
    EXPECT_EQ(theme.draws[1].part, 2);
    EXPECT_EQ(theme.draws[1].state, 2);
    theme.draws.clear();
    // Horizontal, with 0x10 disabling the spin. The 17 pixels are split at 17 / 2 = 8, so the
    // first button begins at x 8, and parts 3 and 4 take the place of 1 and 2.
    look.DrawSpinButton(dc.get(), CRect(0, 0, 17, 16), 0x10, TRUE, nullptr);
    ASSERT_EQ(theme.draws.size(), 2u);
    EXPECT_EQ(theme.draws[0].part, 3);
    EXPECT_EQ(theme.draws[0].rect.left, 8) << "the first button is the right half";
    EXPECT_EQ(theme.draws[1].part, 4);
    EXPECT_EQ(theme.draws[1].state, 4);

    theme.draws.clear();
    RibbonSpin ribbonSpin;
    // At 16 by 40 the size alone would ask for the themed parts, so it is the control's answer
    // that keeps them away.
    look.DrawSpinButton(dc.get(), CRect(0, 0, 16, 40), 0, FALSE, &ribbonSpin);
    EXPECT_TRUE(theme.draws.empty()) << "a ribbon spin edit's spin: the flat look's, whatever its size";
}

// The glyph colour is shared state that the look sets when made and gives back when destroyed. The
// inner block exists to end the look's life before the second check.
TEST_F(KTWinXPVisualManagerTest, TheRecolouredGlyphVariantIsTheHotTrackColourWhileTheLookLives)
{
    {
        CKTWinXPVisualManager look(TRUE);
        EXPECT_EQ(CMenuGlyphs::VariantColor(CMenuGlyphs::kRecolored), globalData.clrHotLight);
    }
    EXPECT_EQ(CMenuGlyphs::VariantColor(CMenuGlyphs::kRecolored), RGB(0, 0, 0)) << "its own black again";
}

TEST_F(KTWinXPVisualManagerTest, MenuHotItemByWindowsVersion)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    PixelCanvas canvas(40, -20, kBackground);
    DcOf dc(canvas.dc());
    // The flag changes between two draws of the same look, so the look has to read it at each draw
    // and cannot keep the value it had when made.
    globalData.bIsWindows11 = FALSE;
    look.DrawMenuHotItem(dc.get(), CRect(0, 0, 40, 20), FALSE);
    globalData.bIsWindows11 = TRUE;
    look.DrawMenuHotItem(dc.get(), CRect(0, 0, 40, 20), TRUE);
    ASSERT_EQ(theme.draws.size(), 2u) << Describe(theme.draws);
    EXPECT_EQ(theme.draws[0].className, "MENU");
    EXPECT_EQ(theme.draws[0].part, 14);
    EXPECT_EQ(theme.draws[0].state, 2);
    EXPECT_EQ(theme.draws[1].className, "TOOLBAR");
    EXPECT_EQ(theme.draws[1].part, 1);
    EXPECT_EQ(theme.draws[1].state, 2);
}

TEST_F(KTWinXPVisualManagerTest, StatusPaneWithoutBordersIsLeftAlone)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    PixelCanvas canvas(40, -20, kBackground);
    DcOf dc(canvas.dc());
    // Style 0x100 marks a pane without borders. The pixel check is needed besides the empty call
    // list, because a border painted without the style would not show up there.
    look.DrawStatusBarPaneBorder(dc.get(), nullptr, CRect(0, 0, 40, 20), 0, 0x100);
    EXPECT_TRUE(theme.draws.empty());
    EXPECT_EQ(canvas.pixel(0, 0), kBackground);
    look.DrawStatusBarPaneBorder(dc.get(), nullptr, CRect(0, 0, 40, 20), 0, 0);
    ASSERT_EQ(theme.draws.size(), 1u);
    EXPECT_EQ(theme.draws[0].className, "STATUS");
}

// The command picks the part and the flags pick the state: 1 at rest, 2 hot, 3 pressed, 4
// disabled. Both pressed and disabled win over hot, as the two rows for SC_CLOSE show.
TEST_F(KTWinXPVisualManagerTest, MdiButtonsUseTheWindowParts)
{
    const struct {
        UINT command, style;
        BOOL hot;
        int part, state;
    } cases[] = {
        {SC_MINIMIZE, 0, FALSE, 16, 1},
        {SC_CLOSE, Button::kPressed, TRUE, 20, 3},
        {SC_RESTORE, 0, TRUE, 22, 2},
        {SC_CLOSE, Button::kDisabled, TRUE, 20, 4},
    };
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        CKTWinXPVisualManager look(TRUE);
        look.DrawMenuSystemButton(nullptr, CRect(0, 0, 16, 14), c.command, c.style, c.hot);
        ASSERT_EQ(theme.draws.size(), 1u);
        EXPECT_EQ(theme.draws[0].className, "WINDOW");
        EXPECT_EQ(theme.draws[0].part, c.part);
        EXPECT_EQ(theme.draws[0].state, c.state);
    }
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    // SC_MAXIMIZE has no part here, so the look must leave the button undrawn and not fall back to
    // another part.
    look.DrawMenuSystemButton(nullptr, CRect(0, 0, 16, 14), SC_MAXIMIZE, 0, FALSE);
    EXPECT_TRUE(theme.draws.empty());
}

TEST_F(KTWinXPVisualManagerTest, StyleColoursReachTheGlobalDataAndItsBrushes)
{
    ScriptedUxTheme theme;
    // The key is class, part, state and property number. By the expectations below, 3802 supplies
    // the face and fill colours, 3806 the bar shadow and 3807 the dark shadow of buttons. They
    // have to be scripted first, since the queries run while the look is made.
    theme.colors[{"TOOLBAR", 1, 0, 3802}] = RGB(230, 235, 240);
    theme.colors[{"TOOLBAR", 1, 0, 3806}] = RGB(120, 130, 140);
    theme.colors[{"BUTTON", 1, 0, 3802}] = RGB(225, 225, 225);
    theme.colors[{"BUTTON", 1, 0, 3807}] = RGB(50, 50, 50);
    theme.colors[{"EXPLORERBAR", 5, 0, 3802}] = RGB(214, 223, 247);
    CKTWinXPVisualManager look(TRUE);
    EXPECT_EQ(globalData.clrBarFace, RGB(230, 235, 240));
    EXPECT_EQ(globalData.clrBarShadow, RGB(120, 130, 140));
    EXPECT_EQ(globalData.clrBtnFace, RGB(225, 225, 225));
    EXPECT_EQ(look.m_clrExplorerGroupFill, RGB(214, 223, 247));
    EXPECT_EQ(look.m_clrExplorerGroupText, COLORREF(-1)) << "a failed query keeps -1";
    // A brush or pen keeps the colour it was created with, so changing a colour field is not
    // enough: the look must also rebuild the GDI objects made from it.
    EXPECT_EQ(themetest::BrushColorOf(globalData.brBarFace), globalData.clrBarFace);
    EXPECT_EQ(themetest::BrushColorOf(globalData.brBtnFace), globalData.clrBtnFace);
    EXPECT_EQ(themetest::BrushColorOf(globalData.brBtnDkShadow), RGB(50, 50, 50));
    EXPECT_EQ(themetest::PenColorOf(globalData.penBarShadow), globalData.clrBarShadow);
    EXPECT_EQ(themetest::PenColorOf(globalData.penBarFace), globalData.clrBarFace);
}

// The face colour decides for the toolbar as a whole. Without it the scripted shadow is passed
// over too, so a style's shadow does not end up beside a system face.
TEST_F(KTWinXPVisualManagerTest, ToolbarWithoutAFaceColourKeepsTheSystemColours)
{
    // Read before the look is made, as that is the step that could change it.
    const COLORREF face = globalData.clrBarFace;
    ScriptedUxTheme theme;
    theme.colors[{"TOOLBAR", 1, 0, 3806}] = RGB(120, 130, 140);
    CKTWinXPVisualManager look(TRUE);
    EXPECT_EQ(globalData.clrBarFace, face);
    EXPECT_NE(globalData.clrBarShadow, RGB(120, 130, 140));
}

TEST_F(KTWinXPVisualManagerTest, IsCreatableByName)
{
    CRuntimeClass* kind = CRuntimeClass::FromName("CKTWinXPVisualManager");
    ASSERT_EQ(kind, RUNTIME_CLASS(CKTWinXPVisualManager));
    // The runtime class names its base separately from the C++ inheritance, so that link needs a
    // check of its own.
    EXPECT_TRUE(kind->IsDerivedFrom(RUNTIME_CLASS(CKTVisualManagerXP)));
}

TEST_F(KTWinXPVisualManagerTest, CheckBoxesAndRadioButtonsUseTheButtonStyle)
{
    {
        // The scripted styles end with this block; the looks made after it find none.
        ScriptedUxTheme theme;
        CKTWinXPVisualManager look(TRUE);
        PixelCanvas canvas(13, -13, kBackground);
        DcOf dc(canvas.dc());
        look.DrawCheckBox(dc.get(), CRect(0, 0, 13, 13), 1, FALSE, FALSE, TRUE);
        look.DrawRadioButton(dc.get(), CRect(0, 0, 13, 13), TRUE, FALSE, FALSE, TRUE);
        ASSERT_EQ(theme.draws.size(), 2u) << Describe(theme.draws);
        EXPECT_EQ(theme.draws[0].className, "BUTTON");
        EXPECT_EQ(theme.draws[0].part, 3);
        EXPECT_EQ(theme.draws[1].part, 2);
    }
    // Without styles: the base look's boxes.
    CKTWinXPVisualManager native(TRUE);
    // Compared with the base class and not with the flat look between them. The assertion inside
    // the loops stops at the first differing pixel instead of reporting up to 169.
    CKTVisualManager base(TRUE);
    PixelCanvas mine(13, -13, kBackground), plain(13, -13, kBackground);
    {
        DcOf dc(mine.dc());
        native.DrawCheckBox(dc.get(), CRect(0, 0, 13, 13), 1, FALSE, FALSE, TRUE);
    }
    {
        DcOf dc(plain.dc());
        base.DrawCheckBox(dc.get(), CRect(0, 0, 13, 13), 1, FALSE, FALSE, TRUE);
    }
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 13; ++x) ASSERT_EQ(mine.pixel(x, y), plain.pixel(x, y));
    }
}

TEST_F(KTWinXPVisualManagerTest, MenusUnderTheStylesUseTheMenuColours)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    PixelCanvas canvas(40, -20, kBackground);
    DcOf dc(canvas.dc());
    // The call fills the row and returns the text colour to use on it, so both results are
    // checked. The point (20, 10) lies in the middle, clear of a frame, while (0, 0) hits the
    // frame that a selected row gets.
    EXPECT_EQ(look.FillCustomizeListItem(dc.get(), CRect(0, 0, 40, 20), FALSE), globalData.clrMenuText);
    EXPECT_EQ(themetest::ColorAt(canvas, 20, 10), ::GetSysColor(COLOR_MENU));
    EXPECT_EQ(look.FillCustomizeListItem(dc.get(), CRect(0, 0, 40, 20), TRUE), globalData.clrTextHilite);
    EXPECT_EQ(themetest::ColorAt(canvas, 20, 10), globalData.clrHilite);
    EXPECT_EQ(themetest::ColorAt(canvas, 0, 0), globalData.clrMenuText);
    // Switched on the living look: the next call must already follow it.
    look.m_bXPStyleMenus = TRUE;
    EXPECT_EQ(look.FillCustomizeListItem(dc.get(), CRect(0, 0, 40, 20), FALSE), globalData.clrBarText)
        << "the flat look's list with flat menus";
}

}  // namespace kt_win_xp_visual_manager_test

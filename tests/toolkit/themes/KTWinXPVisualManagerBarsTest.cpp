/*
 * Checks how CKTWinXPVisualManager draws bars, borders, caption buttons and list items, with the
 * window styles and without them. ScriptedUxTheme decides which style classes open and which
 * colours they report, and it records the parts drawn; where the look paints with plain colours,
 * pixels of the canvas are compared instead. Tests set the script and most of the globalData flags
 * first and then construct the look, so that its constructor already finds them. Those flags and
 * the edit box button's s_bFlat are shared beyond a single test, which is why the fixture restores
 * the system around each test and some values are put back by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"

#include "LookTestBars.h"
#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTWinXPVisualManager.h"
#include "toolkit/toolbars/KTToolbarEditBoxButton.h"

namespace kt_win_xp_visual_manager_bars_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;
using themetest::WindowOfKind;

namespace {

// The same grey twice: as a canvas pixel with alpha, and as a COLORREF for ColorAt. Red, green and
// blue are equal (0x80 = 128), so the different byte order of the two forms does not matter.
constexpr uint32_t kBackground = 0xFF808080u;
constexpr COLORREF kBackgroundColor = RGB(128, 128, 128);

class KTWinXPVisualManagerBarsTest : public ::testing::Test {
protected:
    // Restored before the test as well as after it: the first guards against what other tests left
    // behind, the second keeps the flags changed here from reaching them.
    void SetUp() override { themetest::RestoreSystem(); }
    void TearDown() override { themetest::RestoreSystem(); }
};

}  // namespace

TEST_F(KTWinXPVisualManagerBarsTest, SeparatorsByBar)
{
    const int gutter = 24;
    themetest::GutterMenuBar menu(gutter);
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    // The look chooses the part by the kind of bar it is given, so these windows just have to be
    // known by the right class name.
    WindowOfKind panelMenu("CKTRibbonPanelMenuBar"), toolbar("CKTToolBar");
    const struct {
        const char* name;
        CWnd* bar;
        CRect rect;
        BOOL horizontal;
        const char* className;
        int part;
        CRect drawn;
    } cases[] = {
        // A 20-pixel separator row in a popup menu: the menu part over 7 .. 16, after the gutter.
        {"popup menu", &menu, CRect(0, 0, 100, 20), TRUE, "MENU", 15, CRect(gutter, 7, 100, 16)},
        {"ribbon panel menu", &panelMenu, CRect(0, 0, 100, 8), TRUE, "TOOLBAR", 5, CRect(0, 0, 100, 8)},
        {"toolbar, vertical and narrow", &toolbar, CRect(10, 0, 11, 20), FALSE, "TOOLBAR", 6, CRect(10, 0, 12, 20)},
        {"toolbar, horizontal", &toolbar, CRect(0, 10, 20, 12), TRUE, "TOOLBAR", 5, CRect(0, 10, 20, 12)},
    };
    // A toolbar's separators are part 5 when horizontal and part 6 when vertical. The narrow
    // vertical one is widened to two pixels: 10 .. 11 is drawn as 10 .. 12. The ribbon panel's
    // menu counts as a toolbar here, so its separator keeps the full rectangle and leaves no
    // gutter.
    for (const auto& c : cases) {
        theme.draws.clear();
        PixelCanvas canvas(120, -30, kBackground);
        DcOf dc(canvas.dc());
        look.DrawSeparator(dc.get(), c.bar, c.rect, c.horizontal);
        ASSERT_EQ(theme.draws.size(), 1u) << c.name;
        EXPECT_EQ(theme.draws[0].className, c.className) << c.name;
        EXPECT_EQ(theme.draws[0].part, c.part) << c.name;
        EXPECT_EQ(CRect(theme.draws[0].rect), c.drawn) << c.name;
    }
}

// The status bar style is preferred when it is open, even with the scroll bar style beside it. The
// scroll bar's part 10 is the fallback, and there the state gives the side of the grip: 1
// normally, 2 in a right-to-left layout.
TEST_F(KTWinXPVisualManagerBarsTest, StatusBarSizeBox)
{
    const struct {
        const char* name;
        std::set<std::string> classes;
        BOOL rightToLeft;
        const char* className;
        int part, state;
    } cases[] = {
        {"status style", {"STATUS", "SCROLLBAR"}, FALSE, "STATUS", 3, 0},
        {"scroll bar style", {"SCROLLBAR"}, FALSE, "SCROLLBAR", 10, 1},
        {"scroll bar style, right to left", {"SCROLLBAR"}, TRUE, "SCROLLBAR", 10, 2},
    };
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        // Set before the look is constructed, since that is when it opens its style classes.
        theme.openClasses = c.classes;
        globalData.bIsRTL = c.rightToLeft;
        CKTWinXPVisualManager look(TRUE);
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        look.DrawStatusBarSizeBox(dc.get(), nullptr, CRect(0, 0, 16, 16));
        ASSERT_EQ(theme.draws.size(), 1u) << c.name;
        EXPECT_EQ(theme.draws[0].className, c.className) << c.name;
        EXPECT_EQ(theme.draws[0].part, c.part) << c.name;
        EXPECT_EQ(theme.draws[0].state, c.state) << c.name;
    }
    // The last case leaves right-to-left on, so the flag is put back for whatever runs next.
    globalData.bIsRTL = FALSE;
}

// From Windows 10 on there is a frame in every condition, and its colour tells them apart. Before
// that, a flat edit box at rest has none, which the table expresses by expecting the background
// colour.
TEST_F(KTWinXPVisualManagerBarsTest, ToolbarEditBoxFrames)
{
    const struct {
        const char* name;
        BOOL windows10, disabled, highlighted;
        COLORREF frame;  // background: no frame
    } cases[] = {
        {"10, disabled", TRUE, TRUE, FALSE, globalData.clrBarFace},
        {"10, hot", TRUE, FALSE, TRUE, globalData.clrHilite},
        {"10, at rest", TRUE, FALSE, FALSE, globalData.clrBarShadow},
        {"before 10, hot", FALSE, FALSE, TRUE, globalData.clrBtnHilite},
        {"before 10, at rest", FALSE, FALSE, FALSE, kBackgroundColor},
    };
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        globalData.bIsWindows10 = c.windows10;
        CKTWinXPVisualManager look(TRUE);
        PixelCanvas canvas(40, -20, kBackground);
        DcOf dc(canvas.dc());
        look.DrawEditBoxBorder(dc.get(), CRect(0, 0, 40, 20), c.disabled, c.highlighted);
        // The first point lies on the top edge, where the frame runs. The second is in the middle
        // and shows that the box was framed and not filled.
        EXPECT_EQ(ColorAt(canvas, 10, 0), c.frame) << c.name;
        EXPECT_EQ(ColorAt(canvas, 10, 10), kBackgroundColor) << c.name;
    }
    // Edit boxes that are not flat take the style's combo border at rest.
    CKTToolbarEditBoxButton::s_bFlat = FALSE;
    ScriptedUxTheme theme;
    theme.colors[{"COMBOBOX", 5, 0, 3801}] = RGB(12, 34, 56);
    globalData.bIsWindows10 = FALSE;
    CKTWinXPVisualManager look(TRUE);
    PixelCanvas canvas(40, -20, kBackground);
    DcOf dc(canvas.dc());
    look.DrawEditBoxBorder(dc.get(), CRect(0, 0, 40, 20), FALSE, FALSE);
    // The flag is static and shared by all edit box buttons, so it goes back as soon as the draw
    // is done.
    CKTToolbarEditBoxButton::s_bFlat = TRUE;
    EXPECT_EQ(ColorAt(canvas, 10, 0), RGB(12, 34, 56)) << "not flat, at rest";
}

// The border part follows the scroll bars in the window's style: 6 without any, 7 horizontal, 8
// vertical, 9 both. A disabled window keeps its part and changes to state 4. The style bits are
// what counts, which is why a Static window can be used here.
TEST_F(KTWinXPVisualManagerBarsTest, EditBorderPartsByScrollBars)
{
    WindowOfKind parent("CWnd");
    ASSERT_TRUE(parent.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    const struct {
        DWORD style;
        int part;
    } cases[] = {
        {0, 6}, {WS_HSCROLL, 7}, {WS_VSCROLL, 8}, {WS_HSCROLL | WS_VSCROLL, 9}, {WS_DISABLED, 6},
    };
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        CKTWinXPVisualManager look(TRUE);
        WindowOfKind edit("CKTEdit");
        ASSERT_TRUE(edit.CreateEx(0, "Static", "", WS_CHILD | c.style, CRect(0, 0, 40, 30), &parent, 0));
        PixelCanvas canvas(40, -30, kBackground);
        DcOf dc(canvas.dc());
        CRgn callerClip;
        // The clip is 30 pixels wide and the control 40, so part of the border lies outside it.
        // The look has to exclude the control's inside by narrowing this clip; replacing it would
        // paint at x = 35. Afterwards the clip must be as the caller set it.
        callerClip.CreateRectRgn(0, 0, 30, 30);
        dc->SelectClipRgn(&callerClip);
        look.DrawControlBorder(dc.get(), CRect(0, 0, 40, 30), &edit, FALSE);
        ASSERT_EQ(theme.draws.size(), 1u) << c.style;
        EXPECT_EQ(theme.draws[0].className, "EDIT") << c.style;
        EXPECT_EQ(theme.draws[0].part, c.part) << c.style;
        EXPECT_EQ(theme.draws[0].state, (c.style & WS_DISABLED) != 0 ? 4 : 1) << c.style;
        EXPECT_EQ(ColorAt(canvas, 15, 15), kBackgroundColor) << "the inside is not painted";
        EXPECT_EQ(ColorAt(canvas, 35, 0), kBackgroundColor) << "outside the caller's clip";
        CRect box;
        dc->GetClipBox(&box);
        EXPECT_EQ(box, CRect(0, 0, 30, 30)) << "the caller's clip comes back";
        edit.DestroyWindow();
    }
    parent.DestroyWindow();
}

TEST_F(KTWinXPVisualManagerBarsTest, ControlBorderInTheComboBorderColour)
{
    ScriptedUxTheme theme;
    theme.colors[{"COMBOBOX", 5, 0, 3801}] = RGB(20, 40, 60);
    CKTWinXPVisualManager look(TRUE);
    PixelCanvas canvas(40, -30, kBackground);
    DcOf dc(canvas.dc());
    // Without a window there is no style to read, so no edit part is drawn. What remains is a
    // frame one pixel wide in the colour the combo box style reports for its border.
    look.DrawControlBorder(dc.get(), CRect(0, 0, 40, 30), nullptr, FALSE);
    EXPECT_EQ(ColorAt(canvas, 10, 0), RGB(20, 40, 60));
    EXPECT_EQ(ColorAt(canvas, 10, 1), kBackgroundColor) << "no border rings without a window";
}

// Disabled goes before pressed, and pressed before hot: the last two cases leave the weaker flags
// set to show it. The part number is not checked, just the class and the state.
TEST_F(KTWinXPVisualManagerBarsTest, CaptionButtonStates)
{
    const struct {
        const char* name;
        BOOL highlighted, pushed, disabled;
        int state;
    } cases[] = {
        {"at rest", FALSE, FALSE, FALSE, 1},
        {"hot", TRUE, FALSE, FALSE, 2},
        {"pressed", TRUE, TRUE, FALSE, 3},
        {"disabled", TRUE, TRUE, TRUE, 4},
    };
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        CKTWinXPVisualManager look(TRUE);
        CKTLookCaptionButtonState button;
        button.rect = CRect(0, 0, 16, 16);
        button.highlighted = c.highlighted;
        button.pushed = c.pushed;
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        look.DrawCaptionButton(dc.get(), button, TRUE, c.disabled, -1);
        ASSERT_EQ(theme.draws.size(), 1u) << c.name;
        EXPECT_EQ(theme.draws[0].className, "TOOLBAR") << c.name;
        EXPECT_EQ(theme.draws[0].state, c.state) << c.name;
    }
}

TEST_F(KTWinXPVisualManagerBarsTest, MenuAndListItemsUseTheMenuHotItem)
{
    ScriptedUxTheme theme;
    theme.colors[{"MENU", 14, 2, 3803}] = RGB(1, 2, 3);
    globalData.bIsWindows11 = FALSE;
    CKTWinXPVisualManager look(TRUE);
    PixelCanvas canvas(40, -20, kBackground);
    DcOf dc(canvas.dc());
    // The selected item is drawn with the menu's hot part, and the text colour returned is the one
    // that part reports, so text and background belong together.
    EXPECT_EQ(look.DrawComboBoxItem(dc.get(), nullptr, 0, CRect(0, 0, 40, 20), TRUE, FALSE), RGB(1, 2, 3));
    EXPECT_EQ(look.DrawListBoxItem(dc.get(), nullptr, CRect(0, 0, 40, 20), TRUE, FALSE, FALSE), globalData.clrBarText);
    // Counted after two calls: the one draw belongs to the combo box item, and the list box item
    // added nothing.
    ASSERT_EQ(theme.draws.size(), 1u) << "an item neither selected nor hot is not painted";
    EXPECT_EQ(theme.draws[0].part, 14);
    // An unselected combo box item does get painted, but with the plain window colour and not with
    // a style part.
    EXPECT_EQ(look.DrawComboBoxItem(dc.get(), nullptr, 0, CRect(0, 0, 40, 20), FALSE, FALSE), globalData.clrWindowText);
    EXPECT_EQ(ColorAt(canvas, 5, 5), globalData.clrWindow);
}

TEST_F(KTWinXPVisualManagerBarsTest, ExtraSizesFollowTheWindowStyle)
{
    {
        ScriptedUxTheme theme;
        globalData.bIsWindows8 = TRUE;
        CKTWinXPVisualManager look(TRUE);
        EXPECT_EQ(look.GetCaptionButtonExtraSize(), CSize(5, 5));
        EXPECT_EQ(look.GetButtonExtraSize(), CSize(2, 2));
        EXPECT_EQ(look.FillMiniFrameCaption(nullptr, nullptr, CRect(), TRUE, FALSE), globalData.clrCaptionText);
        // The look already exists, so the change from 5 to 1 shows that the flag is read at each
        // call and not kept from construction.
        globalData.bIsWindows8 = FALSE;
        EXPECT_EQ(look.GetCaptionButtonExtraSize(), CSize(1, 1));
    }
    // The script went out of scope with the block above, so this look is constructed without
    // styles and adds no extra size. The docking caption's height depends on the Vista flag
    // instead: 3 before Vista, 0 from then on.
    CKTWinXPVisualManager plain(TRUE);
    EXPECT_EQ(plain.GetCaptionButtonExtraSize(), CSize(0, 0));
    EXPECT_EQ(plain.GetButtonExtraSize(), CSize(0, 0));
    globalData.bIsWindowsVista = FALSE;
    EXPECT_EQ(plain.GetDockingCaptionExtraHeight(), 3);
    globalData.bIsWindowsVista = TRUE;
    EXPECT_EQ(plain.GetDockingCaptionExtraHeight(), 0);
}

// The window passed is null throughout, so the answer can depend on the open styles alone. The
// middle case matters most: styles being on is not enough, the combo box class itself has to be
// open.
TEST_F(KTWinXPVisualManagerBarsTest, ComboEditsAreThemedWhileTheComboStyleIsOpen)
{
    {
        CKTWinXPVisualManager look(TRUE);
        EXPECT_FALSE(look.IsThemedComboBoxEdit(nullptr)) << "no styles: the flat look's answer";
    }
    {
        ScriptedUxTheme theme;
        theme.openClasses = {"MENU", "TOOLBAR"};
        CKTWinXPVisualManager look(TRUE);
        EXPECT_FALSE(look.IsThemedComboBoxEdit(nullptr)) << "styles on, but none for combo boxes";
    }
    {
        ScriptedUxTheme theme;
        CKTWinXPVisualManager look(TRUE);
        EXPECT_TRUE(look.IsThemedComboBoxEdit(nullptr));
    }
}

}  // namespace kt_win_xp_visual_manager_bars_test

/*
 * Checks how CKTWinXPVisualManager draws grids, task panes, popups, docking markers and dialog
 * pages. Under a ScriptedUxTheme the record of draws shows which style part, state and rectangle
 * an operation chose; without a script the look has to give the results of its base class,
 * CKTVisualManagerXP, and the two are compared pixel by pixel. The script and most flags are set
 * before the look is constructed, and the script outlives the look. Tests share globalData and the
 * look's static m_bThemedDialogPages, so the fixture restores the system before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"

#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/themes/KTLookMarkerState.h"
#include "toolkit/visual/KTGridColorData.h"
#include "toolkit/themes/KTPopupButtonLookQueries.h"
#include "toolkit/themes/KTWinXPVisualManager.h"

namespace kt_win_xp_visual_manager_panes_test {

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;

namespace {

// One grey in the two forms needed: the canvas takes a pixel with alpha, ColorAt is compared with
// a COLORREF.
constexpr uint32_t kBackground = 0xFF808080u;
constexpr COLORREF kBackgroundColor = RGB(128, 128, 128);

using Draw = std::function<void(CKTWinXPVisualManager& look, CDC* dc)>;

// A button in a popup's caption; closing or not.
class CaptionButton : public CWnd, public CKTPopupButtonLookQueries {
public:
    // Derives from CWnd and from the query interface, so the look can ask a window of this class
    // what it is; a plain CWnd cannot answer and counts as an ordinary button.
    explicit CaptionButton(BOOL close) : m_close(close) {}
    BOOL IsCaptionButton() const override { return TRUE; }
    BOOL IsCloseButton() const override { return m_close; }

private:
    BOOL m_close;
};

class KTWinXPVisualManagerPanesTest : public ::testing::Test {
protected:
    // Run on both sides of a test, because the tests below change platform flags and colours that
    // other tests read.
    void SetUp() override { themetest::RestoreSystem(); }
    void TearDown() override { themetest::RestoreSystem(); }
};

}  // namespace

// Which style part, state and rectangle each operation draws under the styles.
TEST_F(KTWinXPVisualManagerPanesTest, OperationsMapToTheirStyleParts)
{
    // The states follow one order where several flags are set: disabled, then pressed, then hot. A
    // calculator button gets its condition as a number, where 0 is normal, 1 pressed and 2 hot.
    // Command 14 is the default key and shows state 5, but only at rest: pressed, it gets 3 like
    // any other key. A popup button with the focus is drawn as if it were hot, and so is a docking
    // marker that is merely highlighted.
    const struct {
        const char* name;
        Draw draw;
        const char* className;
        int part, state;
        CRect rect;
    } cases[] = {
        {"header item", [](auto& l, CDC* dc) { CRect r(0, 0, 40, 16); l.DrawHeaderItem(nullptr, dc, r, FALSE, FALSE, FALSE); },
         "HEADER", 1, 1, CRect(0, 0, 40, 16)},
        {"header item pressed", [](auto& l, CDC* dc) { CRect r(0, 0, 40, 16); l.DrawHeaderItem(nullptr, dc, r, TRUE, TRUE, FALSE); },
         "HEADER", 1, 3, CRect(0, 0, 40, 16)},
        // c = 30: a rectangle narrower than 15 grows by 7 on each side.
        {"sort arrow widened", [](auto& l, CDC* dc) { l.DrawHeaderSortArrow(nullptr, dc, CRect(20, 0, 32, 10), FALSE); },
         "HEADER", 4, 1, CRect(13, 0, 39, 10)},
        {"sort arrow down, wide", [](auto& l, CDC* dc) { l.DrawHeaderSortArrow(nullptr, dc, CRect(20, 0, 40, 10), TRUE); },
         "HEADER", 4, 2, CRect(20, 0, 40, 10)},
        {"grid row header border", [](auto& l, CDC* dc) { l.DrawGridRowHeaderBorder(dc, nullptr, CRect(0, 0, 20, 10), FALSE); },
         "HEADER", 1, 1, CRect(0, 0, 20, 10)},
        {"grid column header border", [](auto& l, CDC* dc) { l.DrawGridColumnHeaderBorder(dc, nullptr, CRect(0, 0, 20, 10)); },
         "HEADER", 2, 1, CRect(0, 0, 20, 10)},
        {"select-all border", [](auto& l, CDC* dc) { l.DrawGridSelectAllBorder(dc, nullptr, CRect(0, 0, 20, 10)); },
         "HEADER", 1, 1, CRect(0, 0, 20, 10)},
        {"filter row", [](auto& l, CDC* dc) { l.FillGridFilterRow(nullptr, dc, CRect(0, 0, 20, 10)); }, "HEADER", 1, 1,
         CRect(0, 0, 20, 10)},
        {"select-all mark", [](auto& l, CDC* dc) { l.DrawGridSelectAllMarkForward(nullptr, dc, CRect(0, 0, 12, 12)); },
         "STATUS", 3, 0, CRect(0, 0, 12, 12)},
        {"grid focus", [](auto& l, CDC* dc) { l.DrawGridItemFocus(nullptr, dc, CRect(0, 0, 20, 10), TRUE); }, "TOOLBAR",
         1, 2, CRect(1, 1, 19, 9)},
        {"expand box collapsed", [](auto& l, CDC* dc) { l.DrawExpandBox(dc, CRect(0, 0, 9, 9), FALSE, 0); }, "TREEVIEW",
         2, 1, CRect(0, 0, 9, 9)},
        {"expand box expanded", [](auto& l, CDC* dc) { l.DrawExpandBox(dc, CRect(0, 0, 9, 9), TRUE, 0); }, "TREEVIEW",
         2, 2, CRect(0, 0, 9, 9)},
        {"calculator hot", [](auto& l, CDC* dc) { l.DrawCalculatorButton(dc, CRect(0, 0, 20, 20), nullptr, 2, 3); },
         "BUTTON", 1, 2, CRect(0, 0, 20, 20)},
        {"calculator pressed", [](auto& l, CDC* dc) { l.DrawCalculatorButton(dc, CRect(0, 0, 20, 20), nullptr, 1, 14); },
         "BUTTON", 1, 3, CRect(0, 0, 20, 20)},
        {"calculator default key", [](auto& l, CDC* dc) { l.DrawCalculatorButton(dc, CRect(0, 0, 20, 20), nullptr, 0, 14); },
         "BUTTON", 1, 5, CRect(0, 0, 20, 20)},
        {"calculator normal key", [](auto& l, CDC* dc) { l.DrawCalculatorButton(dc, CRect(0, 0, 20, 20), nullptr, 0, 3); },
         "BUTTON", 1, 1, CRect(0, 0, 20, 20)},
        {"edit clear pressed", [](auto& l, CDC* dc) { COLORREF glyph = 0; l.DrawEditClearButton(dc, CRect(0, 2, 16, 14), nullptr, 1, glyph); },
         "BUTTON", 1, 3, CRect(0, 1, 16, 15)},
        {"date-time drop disabled", [](auto& l, CDC* dc) { l.DrawDateTimeDropButton(dc, CRect(0, 0, 16, 20), TRUE, TRUE, TRUE, nullptr); },
         "COMBOBOX", 1, 4, CRect(1, 1, 16, 19)},
        {"date-time drop hot", [](auto& l, CDC* dc) { l.DrawDateTimeDropButton(dc, CRect(0, 0, 16, 20), FALSE, FALSE, TRUE, nullptr); },
         "COMBOBOX", 1, 2, CRect(1, 1, 16, 19)},
        {"outlook scroll button", [](auto& l, CDC* dc) { l.FillOutlookScrollButton(dc, CRect(0, 0, 20, 16), FALSE, FALSE); }, "BUTTON",
         1, 1, CRect(0, 0, 20, 16)},
        {"outlook caption pressed", [](auto& l, CDC* dc) { l.DrawOutlookCaptionButton(dc, CRect(0, 0, 20, 16), TRUE, TRUE, FALSE); },
         "TOOLBAR", 1, 3, CRect(0, 0, 20, 16)},
        {"popup button focused", [](auto& l, CDC* dc) { CRect r(0, 0, 20, 16); l.DrawPopupWindowButtonBorder(dc, r, nullptr, FALSE, FALSE, TRUE); },
         "BUTTON", 1, 2, CRect(0, 0, 20, 16)},
        {"popup button pushed", [](auto& l, CDC* dc) { CRect r(0, 0, 20, 16); l.DrawPopupWindowButtonBorder(dc, r, nullptr, TRUE, TRUE, FALSE); },
         "BUTTON", 1, 3, CRect(0, 0, 20, 16)},
        {"docking marker hot", [](auto& l, CDC* dc) { CRect r(0, 0, 20, 20); CKTLookMarkerState m; m.highlighted = m.hot = TRUE; l.DrawSmartDockingMarker(dc, r, m); },
         "TOOLBAR", 1, 2, CRect(0, 0, 20, 20)},
        {"scroll button hot", [](auto& l, CDC* dc) { l.DrawTasksPaneScrollButton(dc, CRect(0, 4, 20, 20), 4, 0, TRUE); },
         "TOOLBAR", 1, 2, CRect(0, 0, 20, 24)},
    };
    for (const auto& c : cases) {
        // A script and a look of its own for each case, so the single recorded draw can come from
        // nothing but the operation under test.
        ScriptedUxTheme theme;
        CKTWinXPVisualManager look(TRUE);
        PixelCanvas canvas(48, -32, kBackground);
        DcOf dc(canvas.dc());
        c.draw(look, dc.get());
        ASSERT_EQ(theme.draws.size(), 1u) << c.name;
        EXPECT_EQ(theme.draws[0].className, c.className) << c.name;
        EXPECT_EQ(theme.draws[0].part, c.part) << c.name;
        EXPECT_EQ(theme.draws[0].state, c.state) << c.name;
        // Several operations adjust the rectangle they are given. The grid focus moves in by one
        // on all sides. The edit clear button grows by one upwards and downwards, from 2 .. 14 to
        // 1 .. 15. The date-time button gives up a pixel at the left, top and bottom but keeps its
        // right edge. The scroll button grows by the 4 passed with it, from 4 .. 20 to 0 .. 24.
        EXPECT_EQ(CRect(theme.draws[0].rect), c.rect) << c.name;
    }
}

TEST_F(KTWinXPVisualManagerPanesTest, WithoutStylesThePartsAreTheFlatLooks)
{
    // Constructed without a script, so this look has no styles to draw with.
    CKTWinXPVisualManager native(TRUE);
    CKTVisualManagerXP flat(TRUE);
    // The functions take the base class, so both looks are called through the same type. The
    // styled look's own version is reached through virtual dispatch; an operation that was not
    // virtual would run the base code twice and the comparison would say nothing.
    const struct {
        const char* name;
        std::function<void(CKTVisualManagerXP& look, CDC* dc)> draw;
    } cases[] = {
        {"header", [](auto& l, CDC* dc) { CRect r(0, 0, 30, 16); l.DrawHeaderItem(nullptr, dc, r, TRUE, TRUE, FALSE); }},
        {"calculator", [](auto& l, CDC* dc) { l.DrawCalculatorButton(dc, CRect(0, 0, 20, 20), nullptr, 2, 3); }},
        {"edit clear", [](auto& l, CDC* dc) { COLORREF glyph = 0; l.DrawEditClearButton(dc, CRect(0, 2, 16, 14), nullptr, 1, glyph); }},
        {"select-all", [](auto& l, CDC* dc) { l.DrawGridSelectAllMarkForward(nullptr, dc, CRect(0, 0, 12, 12)); }},
        {"grid focus", [](auto& l, CDC* dc) { l.DrawGridItemFocus(nullptr, dc, CRect(0, 0, 20, 10), TRUE); }},
        {"light box", [](auto& l, CDC* dc) { l.DrawLightBoxFrame(dc, nullptr, CRect(0, 0, 20, 20), TRUE, FALSE); }},
    };
    for (const auto& c : cases) {
        // Both canvases start in the same grey, so an area that neither look paints compares
        // equal.
        PixelCanvas expected(32, -24, kBackground), actual(32, -24, kBackground);
        {
            DcOf dc(expected.dc());
            c.draw(flat, dc.get());
        }
        {
            DcOf dc(actual.dc());
            c.draw(native, dc.get());
        }
        // Differences are counted first and checked once, which gives a single failure for a case
        // instead of one for each pixel.
        int differing = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 32; ++x) differing += expected.pixel(x, y) != actual.pixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << c.name;
    }
}

// From Windows 10 on the close button is a plain fill in fixed colours without any style part, and
// at rest it has no fill at all. Before that it is the window style's part 18.
TEST_F(KTWinXPVisualManagerPanesTest, LightBoxCloseButtonFromWindowsTen)
{
    const struct {
        const char* name;
        BOOL hot, pressed;
        COLORREF fill;
    } cases[] = {
        {"at rest", FALSE, FALSE, kBackgroundColor},
        {"hot", TRUE, FALSE, RGB(232, 17, 35)},
        {"pressed", TRUE, TRUE, RGB(241, 112, 122)},
    };
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        globalData.bIsWindows10 = TRUE;
        CKTWinXPVisualManager look(TRUE);
        PixelCanvas canvas(30, -30, kBackground);
        DcOf dc(canvas.dc());
        look.DrawLightBoxFrame(dc.get(), nullptr, CRect(0, 0, 30, 30), c.hot, c.pressed);
        // A point close to the corner shows the fill; the glyph is drawn away from it, towards the
        // middle.
        EXPECT_EQ(ColorAt(canvas, 1, 1), c.fill) << c.name;
        EXPECT_TRUE(theme.draws.empty()) << c.name;
    }
    ScriptedUxTheme theme;
    globalData.bIsWindows10 = FALSE;
    CKTWinXPVisualManager look(TRUE);
    PixelCanvas canvas(40, -40, kBackground);
    DcOf dc(canvas.dc());
    // Hot and pressed are both set, and pressed wins with state 3.
    look.DrawLightBoxFrame(dc.get(), nullptr, CRect(0, 0, 40, 40), TRUE, TRUE);
    ASSERT_EQ(theme.draws.size(), 1u);
    EXPECT_EQ(theme.draws[0].className, "WINDOW");
    EXPECT_EQ(theme.draws[0].part, 18);
    EXPECT_EQ(theme.draws[0].state, 3);
    // The button is not stretched over the 40-pixel rectangle. Its width comes from the glyph, 2 *
    // 9 = 18.
    EXPECT_EQ(CRect(theme.draws[0].rect).Width(), 2 * 9) << "twice the glyph";
}

TEST_F(KTWinXPVisualManagerPanesTest, TaskPaneFromWindowsEightIsFlat)
{
    for (BOOL windows8 : {FALSE, TRUE}) {
        ScriptedUxTheme theme;
        globalData.bIsWindows8 = windows8;
        CKTWinXPVisualManager look(TRUE);
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        // The background goes first because the separator lies on top of it; in the other order
        // the fill would cover rows 10 and 11.
        look.FillWithWindowBrush(dc.get(), CRect(0, 0, 20, 20));
        look.DrawTasksPaneSeparator(dc.get(), CRect(0, 10, 20, 12), FALSE);
        if (windows8) {
            EXPECT_TRUE(theme.draws.empty());
            // Row 11 lies within the separator, so the button face colour found there is the flat
            // line drawn in place of the style part.
            EXPECT_EQ(ColorAt(canvas, 5, 11), globalData.clrBtnFace);
        } else {
            ASSERT_EQ(theme.draws.size(), 2u);
            // The record keeps the order of the calls: part 1 is the pane's background, part 5 the
            // separator.
            EXPECT_EQ(theme.draws[0].className, "EXPLORERBAR");
            EXPECT_EQ(theme.draws[0].part, 1);
            EXPECT_EQ(theme.draws[1].part, 5);
        }
    }
}

TEST_F(KTWinXPVisualManagerPanesTest, TasksPaneSeparatorTakesTheGroupsBackgroundPart)
{
    // A special group has its own background part, 9 in place of 5. From Windows 8 on the kind of
    // group makes no difference to the style, because no part is drawn for either.
    const struct {
        BOOL windows8, special;
        int part;  // 0: nothing drawn
    } cases[] = {{FALSE, TRUE, 9}, {FALSE, FALSE, 5}, {TRUE, TRUE, 0}, {TRUE, FALSE, 0}};
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        globalData.bIsWindows8 = c.windows8;
        CKTWinXPVisualManager look(TRUE);
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        look.DrawTasksPaneSeparator(dc.get(), CRect(0, 10, 20, 12), c.special);
        // The table has no names, so the trace puts the two flags into any failure message that
        // follows.
        SCOPED_TRACE(testing::Message() << "windows 8 " << c.windows8 << ", special " << c.special);
        if (c.part == 0) {
            EXPECT_TRUE(theme.draws.empty());
            continue;
        }
        ASSERT_EQ(theme.draws.size(), 1u);
        EXPECT_EQ(theme.draws[0], (ThemeDrawCall{"EXPLORERBAR", c.part, 0, CRect(0, 10, 20, 12), 0}));
    }
}

// A marker that stays lit while it is held shows the toolbar button's
// checked states; one neither highlighted nor pressed is not drawn.
TEST_F(KTWinXPVisualManagerPanesTest, SmartDockingMarkerStatesWhileHeld)
{
    // Without highlightOnPress a pressed marker looks like a highlighted one, state 2. With it,
    // pressing leads to the checked states: 5 when the marker is just pressed, 6 when it is
    // highlighted too. All of them are part 1 of the toolbar style.
    const struct {
        BOOL highlighted, pressed, highlightOnPress;
        int state;  // 0: nothing drawn
    } cases[] = {
        {FALSE, FALSE, TRUE, 0}, {TRUE, FALSE, FALSE, 2}, {FALSE, TRUE, FALSE, 2},
        {TRUE, TRUE, FALSE, 2},  {TRUE, TRUE, TRUE, 6},   {FALSE, TRUE, TRUE, 5},
    };
    // One script and one look serve the whole table, since no case changes a platform flag. The
    // record is therefore cleared at the start of each case.
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    for (const auto& c : cases) {
        theme.draws.clear();
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        CKTLookMarkerState marker;
        marker.highlighted = c.highlighted;
        marker.pressed = c.pressed;
        marker.highlightOnPress = c.highlightOnPress;
        CRect rect(2, 2, 18, 18);
        // The answer is TRUE even when nothing is drawn: the look has dealt with the marker, and
        // leaving it out was the result.
        EXPECT_TRUE(look.DrawSmartDockingMarker(dc.get(), rect, marker));
        SCOPED_TRACE(testing::Message() << c.highlighted << c.pressed << c.highlightOnPress);
        if (c.state == 0) {
            EXPECT_TRUE(theme.draws.empty());
            // The canvas is checked as well as the record, because a flat fill would leave no
            // trace in the script.
            EXPECT_EQ(ColorAt(canvas, 10, 10), kBackgroundColor);
            continue;
        }
        ASSERT_EQ(theme.draws.size(), 1u);
        EXPECT_EQ(theme.draws[0], (ThemeDrawCall{"TOOLBAR", 1, c.state, CRect(2, 2, 18, 18), 0}));
    }
}

// Under the menu style a grid's selection runs from the highlight to the menu
// face; a tree grid's stays flat. The group selection takes the same colours.
TEST_F(KTWinXPVisualManagerPanesTest, ATreeGridsSelectionHasNoGradient)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    themetest::WindowOfKind tree("CKTTreeCtrlEx"), grid("CKTGridCtrl");
    // A gradient colour of -1 means that the selection is filled with one colour. A grid without a
    // window is treated like an ordinary grid and gets the gradient. The expected colours are read
    // from the look itself, so the table has to come after its construction.
    const struct {
        CWnd* window;
        COLORREF gradient;
    } cases[] = {{&tree, COLORREF(-1)}, {&grid, look.m_clrMenuFace}, {nullptr, look.m_clrMenuFace}};
    for (const auto& c : cases) {
        CKTGridColorData colors;
        EXPECT_TRUE(look.GetGridDefaultColors(colors, c.window));
        EXPECT_EQ(colors.selColors.fillColor, look.m_clrHighlight);
        EXPECT_EQ(colors.selColors.gradientColor, c.gradient) << (c.window == &tree ? "tree" : "grid");
        EXPECT_EQ(colors.groupSelColors.gradientColor, c.gradient);
        EXPECT_EQ(colors.groupSelColors.fillColor, look.m_clrHighlight);
    }
}

namespace {

// A property page whose sheet's layout a test sets.
class LaidOutPage : public CKTPropertyPage {
public:
    // The two flags are assigned directly, so no sheet has to be built around the page. They
    // belong to the base class, which is why they are set in the body and not in an initialiser
    // list.
    LaidOutPage(BOOL wizard, BOOL headerBand)
    {
        m_bLook5 = wizard;
        m_bHeaderBand = headerBand;
    }
};

}  // namespace

// Themed dialog pages sit on the window colour, but a page laid out by a
// wizard sheet or under a header band keeps the dialog's own background.
TEST_F(KTWinXPVisualManagerPanesTest, OnlyAPlainlyLaidOutPageTakesTheWindowBrush)
{
    ScriptedUxTheme theme;
    // Set explicitly before the table, so the result does not hang on what an earlier test left in
    // the static flag.
    CKTWinXPVisualManager::m_bThemedDialogPages = TRUE;
    CKTWinXPVisualManager look(TRUE);
    CKTVisualManagerXP flat(TRUE);
    // The flat look's brush serves as the reference for the dialog's own background.
    const HGDIOBJ dialogBrush = flat.GetDialogBackgroundBrush(nullptr).GetSafeHandle();
    // If the two brushes were the same handle, the table could not tell its two outcomes apart and
    // would pass for any answer.
    ASSERT_NE(dialogBrush, globalData.brWindow.GetSafeHandle());
    const struct {
        BOOL wizard, headerBand;
        bool window;
    } cases[] = {{FALSE, FALSE, true}, {TRUE, FALSE, false}, {FALSE, TRUE, false}, {TRUE, TRUE, false}};
    // The page is never created as a window: the look decides from its layout flags. One of the
    // two is enough to keep the dialog's background.
    for (const auto& c : cases) {
        LaidOutPage page(c.wizard, c.headerBand);
        const HGDIOBJ brush = look.GetDialogBackgroundBrush(&page).GetSafeHandle();
        EXPECT_EQ(brush, c.window ? globalData.brWindow.GetSafeHandle() : dialogBrush)
            << "wizard " << c.wizard << ", header band " << c.headerBand;
    }
    // The look exists already, so this also shows that the flag is read at the time of the call.
    CKTWinXPVisualManager::m_bThemedDialogPages = FALSE;
    LaidOutPage plain(FALSE, FALSE);
    EXPECT_EQ(look.GetDialogBackgroundBrush(&plain).GetSafeHandle(), dialogBrush) << "without themed pages";
    CKTWinXPVisualManager::m_bThemedDialogPages = TRUE;  // the class-wide default
}

// Background and text are taken from the explorer bar's group as a pair or not at all. If the
// style does not know the text colour, the background stays the flat look's too, although the
// style could supply it; a mix could put a text colour on a background it was not chosen for.
TEST_F(KTWinXPVisualManagerPanesTest, CalendarTakesTheExplorerGroupColours)
{
    for (bool textKnown : {false, true}) {
        ScriptedUxTheme theme;
        // The toolbar colour is scripted as well and differs from the group's, so the expected
        // (200, 210, 220) cannot have come from there.
        theme.colors[{"TOOLBAR", 1, 0, 3802}] = RGB(240, 240, 240);
        theme.colors[{"EXPLORERBAR", 5, 0, 3802}] = RGB(200, 210, 220);
        if (textKnown) theme.colors[{"EXPLORERBAR", 5, 0, 3803}] = RGB(10, 20, 30);
        CKTWinXPVisualManager look(TRUE);
        CKTCalendarColors colors, flat;
        look.GetCalendarColors(nullptr, colors);
        // The reference comes from a flat look that lives just for this statement.
        CKTVisualManagerXP(TRUE).GetCalendarColors(nullptr, flat);
        if (textKnown) {
            EXPECT_EQ(colors.clrBackground, RGB(200, 210, 220));
            EXPECT_EQ(colors.clrText, RGB(10, 20, 30));
        } else {
            EXPECT_EQ(colors.clrBackground, flat.clrBackground) << "one colour unknown: the flat look's";
            EXPECT_EQ(colors.clrText, flat.clrText);
        }
    }
}

TEST_F(KTWinXPVisualManagerPanesTest, GridSelectionUnderTheMenuStyle)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    CKTGridColorData colors;
    // Called without a window, which has to give the ordinary grid's colours, gradient included.
    EXPECT_TRUE(look.GetGridDefaultColors(colors));
    EXPECT_EQ(colors.selColors.fillColor, look.m_clrHighlight);
    EXPECT_EQ(colors.selColors.gradientColor, look.m_clrMenuFace);
    EXPECT_EQ(colors.selColors.borderColor, look.m_clrHighlightPressed);
    // The group selection is compared as a whole, so its fill, gradient and border all have to
    // follow the normal selection.
    EXPECT_EQ(colors.groupSelColors, colors.selColors);
    EXPECT_FALSE(look.IsGridSortArrowFilled());

    PixelCanvas canvas(20, -10, kBackground);
    DcOf dc(canvas.dc());
    // A disabled item returns the grey text colour, and its selection is the menu item part in
    // state 4 in place of the ordinary hot state.
    EXPECT_EQ(look.FillGridSelection(dc.get(), nullptr, CRect(0, 0, 20, 10), TRUE, TRUE), globalData.clrGrayText);
    ASSERT_FALSE(theme.draws.empty());
    EXPECT_EQ(theme.draws.back().state, 4) << "a disabled item's hot part";
}

// No styles are involved: the slider takes system colours, so the same rules have to hold in black
// high contrast. Pressed goes before hot for the fill, and a disabled slider differs from one at
// rest in its frame, not in its fill.
TEST_F(KTWinXPVisualManagerPanesTest, RibbonSliderColoursInEveryMode)
{
    for (int mode = 0; mode < 2; ++mode) {
        if (mode == 1) themetest::UseBlackHighContrast();
        CKTWinXPVisualManager look(TRUE);
        // Built inside the loop and after the mode has been switched. The table copies the colours
        // out of globalData, so one built before the switch would compare the second mode with the
        // colours of the first.
        const struct {
            BOOL hot, pressed, disabled;
            COLORREF frame, fill;
        } cases[] = {
            {FALSE, FALSE, FALSE, globalData.clrBtnDkShadow, globalData.clrBtnFace},
            {TRUE, FALSE, FALSE, globalData.clrBtnDkShadow, globalData.clrBtnHilite},
            {TRUE, TRUE, FALSE, globalData.clrBtnDkShadow, globalData.clrBtnShadow},
            {FALSE, FALSE, TRUE, globalData.clrBtnShadow, globalData.clrBtnFace},
        };
        for (const auto& c : cases) {
            // Both start at 0 and are filled in by the call, which returns its results through
            // these references.
            COLORREF frame = 0, fill = 0;
            look.GetRibbonSliderColors(nullptr, c.hot, c.pressed, c.disabled, frame, fill);
            EXPECT_EQ(frame, c.frame) << mode;
            EXPECT_EQ(fill, c.fill) << mode;
        }
    }
}

// The rebar part is drawn into a larger area than the grid's, so that its pattern lines up, and
// clipping limits what is seen of it. That makes the clip the point to watch: it must keep to the
// grid's rectangle and to the caller's region, and then be given back.
TEST_F(KTWinXPVisualManagerPanesTest, GridBackgroundContinuesTheRebar)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    PixelCanvas canvas(60, -40, kBackground);
    DcOf dc(canvas.dc());
    CRgn callerClip;
    callerClip.CreateRectRgn(0, 0, 50, 40);
    dc->SelectClipRgn(&callerClip);
    look.FillGridBackground(dc.get(), nullptr, CRect(10, 10, 60, 30));
    ASSERT_EQ(theme.draws.size(), 1u);
    EXPECT_EQ(theme.draws[0].className, "REBAR");
    // The grid starts at 10 and the part at 8. The record holds the rectangle asked for, before
    // any clipping.
    EXPECT_EQ(CRect(theme.draws[0].rect), CRect(10, 8, 60, 30)) << "two pixels higher without a main window";
    const COLORREF rebar = ScriptedUxTheme::FillFor("REBAR", 0, 0);
    // Three points separate the limits. (20, 20) is inside both. (20, 9) is within the part's
    // rectangle, which starts at 8, but above the grid. (55, 20) is within the grid but to the
    // right of the caller's clip, which ends at 50.
    EXPECT_EQ(ColorAt(canvas, 20, 20), rebar);
    EXPECT_EQ(ColorAt(canvas, 20, 9), kBackgroundColor) << "only the grid's rectangle is painted";
    EXPECT_EQ(ColorAt(canvas, 55, 20), kBackgroundColor) << "inside the caller's clip";
    CRect box;
    dc->GetClipBox(&box);
    // The box is the caller's again, so neither the grid's rectangle nor a missing clip was left
    // behind.
    EXPECT_EQ(box, CRect(0, 0, 50, 40));
}

TEST_F(KTWinXPVisualManagerPanesTest, PopupButtonsShowThePopupsBackground)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    CWnd popup, button;
    ASSERT_TRUE(popup.CreateEx(0, "Static", "", WS_POPUP, CRect(100, 100, 300, 200), nullptr, 0));
    ASSERT_TRUE(button.CreateEx(0, "Static", "", WS_CHILD, CRect(20, 30, 60, 50), &popup, 0));
    PixelCanvas canvas(40, -20, kBackground);
    DcOf dc(canvas.dc());
    // The last two flags are set, yet this button is a plain window and not a caption button, so
    // they do not change the background: the popup's fill shows.
    look.DrawPopupWindowButtonBackground(dc.get(), CRect(0, 0, 40, 20), &popup, &button, TRUE, TRUE);
    EXPECT_EQ(ColorAt(canvas, 5, 5), look.m_clrMenuFace) << "the popup's fill, as the flat look paints the popup";

    // A caption button is the flat look's, pressed here.
    CaptionButton close(TRUE);
    ASSERT_TRUE(close.CreateEx(0, "Static", "", WS_CHILD, CRect(180, 2, 196, 18), &popup, 0));
    // Painted over the same canvas, so the new colour also shows that the second call covered the
    // first.
    look.DrawPopupWindowButtonBackground(dc.get(), CRect(0, 0, 40, 20), &popup, &close, TRUE, TRUE);
    EXPECT_EQ(ColorAt(canvas, 5, 5), look.m_clrHighlightPressed);
    close.DestroyWindow();
    button.DestroyWindow();
    popup.DestroyWindow();
}

TEST_F(KTWinXPVisualManagerPanesTest, OnlyThePopupsCaptionCloseButtonIsThemed)
{
    // None of these windows is created. The answer comes from the query interface and the open
    // styles, without a window handle.
    CaptionButton close(TRUE), other(FALSE);
    CWnd plain;
    {
        ScriptedUxTheme theme;
        CKTWinXPVisualManager look(TRUE);
        // Three things have to come together: a button that can be asked, that calls itself a
        // close button in the caption, and an open window style. The calls below each take one of
        // them away.
        EXPECT_TRUE(look.IsPopupWindowButtonThemed(&close));
        EXPECT_FALSE(look.IsPopupWindowButtonThemed(&other));
        EXPECT_FALSE(look.IsPopupWindowButtonThemed(&plain));
        EXPECT_FALSE(look.IsPopupWindowButtonThemed(nullptr));
    }
    ScriptedUxTheme theme;
    // The button style alone is open here; the themed close button belongs to the window style.
    theme.openClasses = {"BUTTON"};
    CKTWinXPVisualManager look(TRUE);
    EXPECT_FALSE(look.IsPopupWindowButtonThemed(&close)) << "without the window style";
}

// Two conditions decide: the colour has to be for a button, and the button style has to be open.
// If either is missing, the caption text colour is used, since the text then stands on the
// caption's own background.
TEST_F(KTWinXPVisualManagerPanesTest, PopupCaptionTextTakesTheBarTextForButtonsUnderTheButtonStyle)
{
    const struct {
        const char* name;
        bool styles;
        std::set<std::string> open;  // all when empty
        BOOL forButton;
        bool barText;  // else the caption text
    } cases[] = {
        {"button, button style", true, {}, TRUE, true},
        {"caption text, button style", true, {}, FALSE, false},
        {"button, window style only", true, {"WINDOW"}, TRUE, false},
        {"button, no styles", false, {}, TRUE, false},
    };
    for (const auto& c : cases) {
        // Applied again for each case, so that the two colours compared below are different ones.
        themetest::UseDistinctColors();
        // Held by pointer because one case runs without a script. Declared ahead of the look, it
        // is destroyed after it.
        std::unique_ptr<ScriptedUxTheme> theme;
        if (c.styles) {
            theme = std::make_unique<ScriptedUxTheme>();
            theme->openClasses = c.open;
        }
        CKTWinXPVisualManager look(TRUE);
        // With equal colours the table would pass whichever one the look returned.
        ASSERT_NE(globalData.clrBarText, globalData.clrCaptionText) << c.name;
        EXPECT_EQ(look.GetPopupWindowCaptionTextColor(nullptr, c.forButton),
                  c.barText ? globalData.clrBarText : globalData.clrCaptionText)
            << c.name;
    }
}

// Which style part and state a notification popup's button is drawn in, by
// the button's window and flags; the popup is asked for its background only
// behind a push button.
TEST_F(KTWinXPVisualManagerPanesTest, PopupButtonBorderByButtonWindowAndState)
{
    // kClose and kCaptionOther are caption buttons that differ in the close answer, kBody is a
    // plain window, and kNone passes no window at all.
    enum Kind { kClose, kCaptionOther, kBody, kNone };
    const struct {
        const char* name;
        Kind kind;
        std::set<std::string> open;  // all when empty
        BOOL disabled, checked, pushed, highlighted, focused;
        const char* className;
        int part, state;
    } cases[] = {
        {"close", kClose, {}, FALSE, FALSE, FALSE, FALSE, FALSE, "WINDOW", 19, 1},
        {"close pressed", kClose, {}, FALSE, FALSE, TRUE, TRUE, FALSE, "WINDOW", 19, 3},
        {"close pushed, mouse away", kClose, {}, FALSE, FALSE, TRUE, FALSE, FALSE, "WINDOW", 19, 1},
        {"close hot", kClose, {}, FALSE, FALSE, FALSE, TRUE, FALSE, "WINDOW", 19, 2},
        {"close focused", kClose, {}, FALSE, FALSE, FALSE, FALSE, TRUE, "WINDOW", 19, 2},
        {"close disabled beats pressed", kClose, {}, TRUE, FALSE, TRUE, TRUE, FALSE, "WINDOW", 19, 4},
        {"close, button style only", kClose, {"BUTTON"}, FALSE, FALSE, FALSE, TRUE, FALSE, "BUTTON", 1, 2},
        {"other caption button", kCaptionOther, {}, FALSE, FALSE, TRUE, TRUE, FALSE, "BUTTON", 1, 3},
        {"body button checked", kBody, {}, FALSE, TRUE, FALSE, FALSE, FALSE, "BUTTON", 1, 3},
        {"body button checked and hot", kBody, {}, FALSE, TRUE, FALSE, TRUE, FALSE, "BUTTON", 1, 3},
        {"body button disabled", kBody, {}, TRUE, TRUE, FALSE, FALSE, FALSE, "BUTTON", 1, 4},
        {"body button hot", kBody, {}, FALSE, FALSE, FALSE, TRUE, FALSE, "BUTTON", 1, 2},
        {"no window, pushed", kNone, {}, FALSE, FALSE, TRUE, TRUE, FALSE, "BUTTON", 1, 3},
        {"no window", kNone, {}, FALSE, FALSE, FALSE, FALSE, FALSE, "BUTTON", 1, 1},
    };
    // A close button uses part 19 of the window style and falls back to the push button when that
    // style is not open. It is pressed only while the mouse is on it: pushed with the mouse away
    // gives state 1. The focus shows as hot. For the push button part, a checked button looks
    // pressed, 3, even when it is hot as well, and disabled goes before checked with 4.
    for (const auto& c : cases) {
        ScriptedUxTheme theme;
        theme.openClasses = c.open;
        CKTWinXPVisualManager look(TRUE);
        themetest::CountingWnd popup;
        ASSERT_TRUE(popup.CreateEx(0, "Static", "", WS_POPUP, CRect(100, 100, 300, 200), nullptr, 0)) << c.name;
        CaptionButton button(c.kind == kClose);
        CWnd body;
        CWnd* window = c.kind == kBody ? &body : c.kind == kNone ? nullptr : static_cast<CWnd*>(&button);
        if (window != nullptr) {
            // A check box type is needed because a push button would ignore BM_SETCHECK and have
            // no checked state to read.
            ASSERT_TRUE(window->CreateEx(0, "Button", "", WS_CHILD | BS_AUTOCHECKBOX, CRect(20, 30, 60, 50), &popup, 1))
                << c.name;
            window->SendMessage(BM_SETCHECK, c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
            // Like the check mark, the disabled state is not passed to the draw call; the look has
            // to read it from the window.
            window->EnableWindow(!c.disabled);
        }
        // Creating the windows may already have erased the popup, so the count is taken now and
        // the increase is what matters.
        const int erasedBefore = popup.Count(WM_ERASEBKGND);
        PixelCanvas canvas(40, -20, kBackground);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 40, 20);
        look.DrawPopupWindowButtonBorder(dc.get(), rect, window, c.pushed, c.highlighted, c.focused);
        ASSERT_EQ(theme.draws.size(), 1u) << c.name;
        EXPECT_EQ(theme.draws[0].className, c.className) << c.name;
        EXPECT_EQ(theme.draws[0].part, c.part) << c.name;
        EXPECT_EQ(theme.draws[0].state, c.state) << c.name;
        EXPECT_EQ(CRect(theme.draws[0].rect), CRect(0, 0, 40, 20)) << c.name;
        EXPECT_EQ(ColorAt(canvas, 20, 10), ScriptedUxTheme::FillFor(c.className, c.part, c.state)) << c.name;
        const bool erased = popup.Count(WM_ERASEBKGND) > erasedBefore;
        // The popup has to be asked for its background when a push button part is drawn for a real
        // window, and that includes the close button that fell back to it. Without a window there
        // is nobody to ask, and the window style's close button does not need it.
        EXPECT_EQ(erased, window != nullptr && std::string(c.className) == "BUTTON") << c.name;
        // The child goes before the popup that owns it.
        if (window != nullptr) window->DestroyWindow();
        popup.DestroyWindow();
    }
}

// Without the styles every button is the flat look's, whatever its window.
TEST_F(KTWinXPVisualManagerPanesTest, PopupButtonBorderWithoutStylesIsTheFlatLooks)
{
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, "Static", "", WS_POPUP, CRect(100, 100, 300, 200), nullptr, 0));
    CaptionButton close(TRUE);
    ASSERT_TRUE(close.CreateEx(0, "Button", "", WS_CHILD | BS_AUTOCHECKBOX, CRect(180, 2, 196, 18), &popup, 1));
    // The check mark stays on for all the states below. The first of them still expects no frame,
    // so a checked button alone does not count as pressed here.
    close.SendMessage(BM_SETCHECK, BST_CHECKED, 0);
    CKTWinXPVisualManager native(TRUE);
    CKTVisualManagerXP flat(TRUE);
    // The columns are pushed, highlighted and focused, in the order of the call's arguments.
    const BOOL states[][3] = {{FALSE, FALSE, FALSE}, {TRUE, TRUE, FALSE}, {FALSE, TRUE, FALSE}, {FALSE, FALSE, TRUE}};
    for (const auto& s : states) {
        PixelCanvas got(24, -20, kBackground), want(24, -20, kBackground);
        DcOf gotDc(got.dc()), wantDc(want.dc());
        // The rectangle is passed as a variable that the call may change, so each look gets its
        // own copy and the two are compared afterwards.
        CRect gotRect(2, 2, 22, 18), wantRect(2, 2, 22, 18);
        native.DrawPopupWindowButtonBorder(gotDc.get(), gotRect, &close, s[0], s[1], s[2]);
        flat.DrawPopupWindowButtonBorder(wantDc.get(), wantRect, &close, s[0], s[1], s[2]);
        EXPECT_EQ(gotRect, wantRect);
        for (int y = 0; y < 20; ++y) {
            // Stops at the first pixel that differs, and the message gives the state and the
            // position.
            for (int x = 0; x < 24; ++x) ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << s[0] << s[1] << s[2] << " " << x << "," << y;
        }
        // Hot, pressed or focused buttons are framed in the highlight border.
        const bool framed = s[0] || s[1] || s[2];
        // The point lies on the left edge of the rectangle, halfway down. Comparing two truth
        // values checks both directions: a button at rest must not show the border colour there.
        EXPECT_EQ(ColorAt(got, 2, 10) == flat.m_clrHighlightBorder, framed) << s[0] << s[1] << s[2];
    }
    close.DestroyWindow();
    popup.DestroyWindow();
}

}  // namespace kt_win_xp_visual_manager_panes_test

// The derived looks' answers to the button, tab and row states their callers
// pass: tab controls, caption-bar buttons, popup buttons, clear buttons,
// Outlook bar buttons, header items and planner rows.
#include <gtest/gtest.h>

#include "platform/afxgdi/Dc.h"
#include "platform/controls/CommCtrl.h"

#include "PixelDiff.h"
#include "ScriptedUxTheme.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonProgressBar.h"
#include "toolkit/themes/KTClearButtonLookQueries.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTWinXPVisualManager.h"

using marlevo::testkit::PixelCanvas;
using themetest::ColorAt;
using themetest::DcOf;

namespace {

// The same grey as kBackgroundColor, once as the canvas fill and once as a COLORREF. The two must
// change together, or the checks for untouched pixels fail.
constexpr uint32_t kBackground = 0xFF808080u;
constexpr COLORREF kBackgroundColor = RGB(128, 128, 128);
// Has two meanings in the tables: as an expected answer it is the real return value -1, as an
// expected fill or centre it tells the loop to skip that pixel check.
constexpr COLORREF kNoColor = COLORREF(-1);
// Selected into the DC by the tab frame test, which finds the lines of the frame by this colour.
constexpr COLORREF kPenColor = RGB(250, 0, 0);

using KTDerivedLooksStatesTest = themetest::ModernColorsTest;

// A tab control that answers its item and row counts.
class FakeTabCtrl : public CWnd {
public:
    // Makes a real window, so the tab style bits under test can be read from its window style. The
    // counts are fixed for its lifetime.
    FakeTabCtrl(DWORD style, int items, int rows) : m_items(items), m_rows(rows)
    {
        // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(CreateEx(0, "Static", "", WS_POPUP | style, CRect(0, 0, 100, 30), nullptr, 0));
    }
    // Destroys the window while this class's WindowProc and members still exist.
    ~FakeTabCtrl() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Answers the two count messages itself, since a Static window has no tabs; other messages
        // take the normal way.
        if (message == TCM_GETITEMCOUNT) return m_items;
        if (message == TCM_GETROWCOUNT) return m_rows;
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    int m_items, m_rows;
};

// A clear button with a button state and an active flag.
class FakeClearButton : public CWnd, public CKTClearButtonLookQueries {
public:
    // The hot and pushed bits reach the look through BM_GETSTATE and the active flag through the
    // query interface, so a test can combine them freely.
    FakeClearButton(LRESULT state, BOOL active) : m_state(state), m_active(active)
    {
        EXPECT_TRUE(CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 20, 20), nullptr, 0));
    }
    ~FakeClearButton() override { DestroyWindow(); }
    BOOL IsActive() const override { return m_active; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == BM_GETSTATE) return m_state;
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    LRESULT m_state;
    BOOL m_active;
};

// The colours a vertical gradient from start to finish leaves at the top and bottom row.
std::pair<COLORREF, COLORREF> GradientEnds(COLORREF start, COLORREF finish, const CRect& rect)
{
    // The canvas reaches exactly to the rectangle's right and bottom, so the rectangle keeps its
    // own position on it.
    PixelCanvas canvas(rect.right, -rect.bottom, kBackground);
    DcOf dc(canvas.dc());
    CKTDrawManager(*dc.get()).PaintLinearGradient(rect, start, finish, TRUE, 0, 0);
    // The bottom of a rectangle is exclusive, hence the - 1. For (0, 0, 20, 20) the samples are
    // (1, 0) and (1, 19), and the tests read the same two pixels from what the look painted.
    return {ColorAt(canvas, rect.left + 1, rect.top), ColorAt(canvas, rect.left + 1, rect.bottom - 1)};
}

}  // namespace

// An active tab is filled to its corner with the control's back colour, hot or not. An inactive
// tab is filled only when hot, in a rectangle that is shrunk according to the style.
TEST_F(KTDerivedLooksStatesTest, FlatLookTabControlFillsHotInactiveTabsInItsHighlight)
{
    CKTVisualManagerXP look(TRUE);
    const COLORREF back = look.GetTabCtrlBackColor(nullptr);
    const struct {
        DWORD style;
        BOOL active, hot;
        COLORREF centre, corner;
    } cases[] = {
        {0, TRUE, FALSE, back, back},
        {0, TRUE, TRUE, back, back},
        {0, FALSE, FALSE, kBackgroundColor, kBackgroundColor},
        {0, FALSE, TRUE, look.m_clrHighlight, kBackgroundColor},      // shrunk at the sides
        {0x80, FALSE, TRUE, look.m_clrHighlight, kBackgroundColor},   // vertical: shrunk at top and bottom
        {0x100, FALSE, TRUE, look.m_clrHighlight, kBackgroundColor},  // buttons: shrunk on every side
    };
    for (const auto& c : cases) {
        // A control for each case, because the style is set when its window is created.
        FakeTabCtrl control(c.style, 3, 1);
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        look.FillTabCtrlBackground(dc.get(), &control, CRect(0, 0, 20, 20), 1, c.active, c.hot, FALSE);
        SCOPED_TRACE(testing::Message() << c.style << c.active << c.hot);
        EXPECT_EQ(ColorAt(canvas, 10, 10), c.centre);
        EXPECT_EQ(ColorAt(canvas, 0, 0), c.corner);
        // Only hot inactive tabs are shrunk, so the edge checks below do not apply to the others.
        if (c.active || !c.hot) continue;
        // Style 0 leaves a gap at the sides, 0x80 at top and bottom, 0x100 at both. The checks
        // compare two booleans, so an edge that should be filled but is not fails just like one
        // that should be free.
        const bool sides = c.style != 0x80, ends = c.style != 0;
        EXPECT_EQ(ColorAt(canvas, 0, 10) == kBackgroundColor, sides);
        EXPECT_EQ(ColorAt(canvas, 10, 0) == kBackgroundColor, ends);
    }
}

// Active tabs, hot tabs and tabs in more than one row get a full frame. Otherwise a tab gets only
// a line towards the next one, and the last tab, index 2 of 3, gets nothing.
TEST_F(KTDerivedLooksStatesTest, FlatLookTabControlFrameIsASeparatorForInactiveTabsAtRest)
{
    CKTVisualManagerXP look(TRUE);
    enum Shape { kFull, kRightLine, kBottomLine, kNothing };
    const struct {
        DWORD style;
        int tab, items, rows;
        BOOL active, hot, multiRow;
        Shape shape;
    } cases[] = {
        {0, 0, 3, 1, TRUE, FALSE, FALSE, kFull},
        {0, 0, 3, 1, FALSE, TRUE, FALSE, kFull},
        {0, 0, 3, 2, FALSE, FALSE, TRUE, kFull},
        {0, 0, 3, 1, FALSE, FALSE, TRUE, kRightLine},  // one row: the multi-row flag does not count
        {0, 0, 3, 1, FALSE, FALSE, FALSE, kRightLine},
        {0, 2, 3, 1, FALSE, FALSE, FALSE, kNothing},  // the last tab
        {0x80, 0, 3, 1, FALSE, FALSE, FALSE, kBottomLine},
    };
    for (const auto& c : cases) {
        FakeTabCtrl control(c.style, c.items, c.rows);
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        // The look draws the frame with whatever pen is selected, so the caller chooses the
        // colour.
        CPen pen(PS_SOLID, 1, kPenColor);
        CPen* old = dc->SelectObject(&pen);
        look.DrawTabCtrlFrame(dc.get(), &control, CRect(2, 2, 12, 12), c.tab, c.active, c.hot, FALSE, c.multiRow);
        // The pen is destroyed before the DC wrapper, and GDI does not delete a pen that is still
        // selected.
        dc->SelectObject(old);
        SCOPED_TRACE(testing::Message() << c.style << c.tab << c.rows << c.active << c.hot << c.multiRow);
        // The frame runs along rect.right and rect.bottom themselves, column and row 12, one pixel
        // outside the half-open rectangle (2, 2, 12, 12).
        const bool left = ColorAt(canvas, 2, 6) == kPenColor, right = ColorAt(canvas, 12, 6) == kPenColor;
        const bool bottom = ColorAt(canvas, 6, 12) == kPenColor;
        switch (c.shape) {
        case kFull: EXPECT_TRUE(left && right); break;
        case kRightLine:
            EXPECT_TRUE(right && !left);
            // The line covers column 12 from the top row 2 on, but no longer row 11.
            EXPECT_EQ(ColorAt(canvas, 12, 2), kPenColor);
            EXPECT_NE(ColorAt(canvas, 12, 11), kPenColor) << "ends one short of the bottom";
            break;
        case kBottomLine:
            EXPECT_TRUE(bottom && !left && !right);
            EXPECT_EQ(ColorAt(canvas, 2, 12), kPenColor);
            EXPECT_NE(ColorAt(canvas, 11, 12), kPenColor);
            break;
        // Counts over the whole canvas, so a stray line elsewhere is caught too.
        case kNothing: EXPECT_EQ(canvas.count(marlevo::testkit::PixelOf(kPenColor)), 0); break;
        }
    }
}

// The first case sets nearly all flags at once to show that disabled wins: nothing is painted and
// no text colour comes back. At rest only the message bar paints, and not for the message button.
TEST_F(KTDerivedLooksStatesTest, FlatLookCaptionBarButtonByStateAndMessageBar)
{
    CKTVisualManagerXP look(TRUE);
    const struct {
        BOOL disabled, pressed, highlighted, messageBar, messageButton;
        COLORREF answer, centre, corner;
    } cases[] = {
        {TRUE, TRUE, TRUE, TRUE, FALSE, kNoColor, kBackgroundColor, kBackgroundColor},
        {FALSE, FALSE, TRUE, FALSE, FALSE, look.GetMenuItemTextColor(FALSE), look.m_clrHighlight,
         kBackgroundColor},  // the menu highlight is one pixel in at the sides
        {FALSE, FALSE, FALSE, TRUE, FALSE, globalData.clrBarText, look.m_clrMenuFace, look.m_clrHighlightBorder},
        {FALSE, FALSE, FALSE, TRUE, TRUE, globalData.clrBarText, kBackgroundColor, kBackgroundColor},
        {FALSE, FALSE, FALSE, FALSE, FALSE, kNoColor, kBackgroundColor, kBackgroundColor},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        const COLORREF answer = look.FillCaptionBarButton(dc.get(), CRect(0, 0, 20, 20), TRUE, c.disabled, c.pressed,
                                                          c.highlighted, c.messageBar, c.messageButton);
        SCOPED_TRACE(testing::Message() << c.disabled << c.pressed << c.highlighted << c.messageBar
                                        << c.messageButton);
        EXPECT_EQ(answer, c.answer);
        // Centre and corner together tell the fills apart: the highlight leaves the corner free,
        // while the message bar's frame covers it.
        EXPECT_EQ(ColorAt(canvas, 10, 10), c.centre);
        EXPECT_EQ(ColorAt(canvas, 0, 0), c.corner);
    }
}

TEST_F(KTDerivedLooksStatesTest, PopupButtonBackgroundByState)
{
    CKTVisualManagerXP flat(TRUE);
    CKTVisualManager2003 gradient(TRUE);
    // Made-up accents that differ from the flat look's colours, so the table shows which source
    // the gradient look used.
    gradient.m_clrHighlightAccent = RGB(1, 2, 3);
    gradient.m_clrHighlightDnGradientDark = RGB(4, 5, 6);
    const struct {
        CKTVisualManager* look;
        BOOL pushed, highlighted;
        COLORREF fill;
    } cases[] = {
        {&flat, TRUE, TRUE, flat.m_clrHighlightPressed},
        {&flat, FALSE, TRUE, flat.m_clrHighlight},
        {&flat, TRUE, FALSE, flat.m_clrHighlight},
        {&flat, FALSE, FALSE, kBackgroundColor},  // the parent's background: no button, nothing
        {&gradient, TRUE, TRUE, RGB(4, 5, 6)},
        {&gradient, FALSE, TRUE, RGB(1, 2, 3)},
        {&gradient, FALSE, FALSE, kBackgroundColor},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        // The button covers (2, 2) to (17, 17), so pixel (2, 2) must have the fill and (1, 1),
        // just outside, the background.
        c.look->DrawPopupWindowButtonBackground(dc.get(), CRect(2, 2, 18, 18), nullptr, nullptr, c.pushed,
                                                c.highlighted);
        SCOPED_TRACE(testing::Message() << (c.look == &flat ? "flat " : "gradient ") << c.pushed << c.highlighted);
        EXPECT_EQ(ColorAt(canvas, 2, 2), c.fill);
        EXPECT_EQ(ColorAt(canvas, 1, 1), kBackgroundColor);
    }
    // Without its accent colours the gradient look takes the flat look's.
    gradient.m_clrHighlightAccent = kNoColor;
    gradient.m_clrHighlightDnGradientDark = kNoColor;
    // Pushed or not, the button is highlighted here, so the two turns cover both accents that were
    // just cleared.
    for (BOOL pushed : {FALSE, TRUE}) {
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        gradient.DrawPopupWindowButtonBackground(dc.get(), CRect(0, 0, 20, 20), nullptr, nullptr, pushed, TRUE);
        EXPECT_EQ(ColorAt(canvas, 5, 5), pushed ? gradient.m_clrHighlightPressed : gradient.m_clrHighlight);
    }
}

TEST_F(KTDerivedLooksStatesTest, FlatLookClearButtonByStateAndActivity)
{
    CKTVisualManagerXP look(TRUE);
    // The resting look is a gradient from bar face to bar highlight; its end rows are painted here
    // with the same gradient routine and used as the expected values.
    const auto [top, bottom] = GradientEnds(globalData.clrBarFace, globalData.clrBarHilite, CRect(0, 0, 20, 20));
    const struct {
        LRESULT state;
        BOOL active;
        COLORREF centre, corner, last;
    } cases[] = {
        {BST_HOT, FALSE, look.m_clrHighlight, look.m_clrHighlightBorder, look.m_clrHighlightBorder},
        {BST_HOT | BST_PUSHED, FALSE, look.m_clrHighlightPressed, look.m_clrHighlightBorder, look.m_clrHighlightBorder},
        {0, TRUE, look.m_clrMenuFace, look.m_clrMenuFace, look.m_clrMenuFace},
        {BST_PUSHED, FALSE, kNoColor, top, bottom},  // pushed but not hot: the resting gradient
    };
    for (const auto& c : cases) {
        // The button must be hot for its pushed bit to count: the last case sends BST_PUSHED alone
        // and expects the resting gradient.
        FakeClearButton button(c.state, c.active);
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        look.DrawClearButton(dc.get(), &button, CRect(0, 0, 20, 20));
        SCOPED_TRACE(testing::Message() << c.state << c.active);
        // The middle of a gradient has no simple expected colour, so only its end rows are checked
        // in that case.
        if (c.centre != kNoColor) {
            EXPECT_EQ(ColorAt(canvas, 10, 10), c.centre);
        }
        EXPECT_EQ(ColorAt(canvas, 1, 0), c.corner);
        EXPECT_EQ(ColorAt(canvas, 1, 19), c.last);
    }
    // A window that is no clear button is never active.
    PixelCanvas canvas(20, -20, kBackground);
    DcOf dc(canvas.dc());
    // A null button has neither a state nor an active flag, so it ends in the same resting
    // gradient.
    look.DrawClearButton(dc.get(), nullptr, CRect(0, 0, 20, 20));
    EXPECT_EQ(ColorAt(canvas, 1, 0), top);
}

// The dark caption changes only the gradient look's resting text. The flat look ignores it, and a
// highlighted button takes its toolbar text colour whatever the caption.
TEST_F(KTDerivedLooksStatesTest, OutlookCaptionButtonByStateAndCaption)
{
    CKTVisualManagerXP flat(TRUE);
    CKTVisualManager2003 gradient(TRUE);
    // Taken from the flat look, yet expected from the gradient look as well when the caption is
    // not dark.
    const COLORREF restText = flat.GetToolbarButtonTextColor(CKTLookButtonState{}, 0);
    const struct {
        CKTVisualManagerXP* look;
        BOOL highlighted, pressed, dark;
        COLORREF fill, text;
    } cases[] = {
        {&flat, TRUE, FALSE, FALSE, flat.m_clrHighlight, flat.GetToolbarButtonTextColor(CKTLookButtonState{}, 2)},
        {&flat, TRUE, TRUE, FALSE, flat.m_clrHighlightPressed, flat.GetToolbarButtonTextColor(CKTLookButtonState{}, 1)},
        {&flat, FALSE, FALSE, TRUE, kBackgroundColor, restText},
        {&gradient, FALSE, FALSE, TRUE, kBackgroundColor, globalData.clrBarHilite},
        {&gradient, FALSE, FALSE, FALSE, kBackgroundColor, restText},
        {&gradient, TRUE, FALSE, TRUE, kNoColor, gradient.GetToolbarButtonTextColor(CKTLookButtonState{}, 2)},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        const COLORREF text = c.look->DrawOutlookCaptionButton(dc.get(), CRect(0, 0, 20, 20), c.highlighted,
                                                               c.pressed, c.dark);
        SCOPED_TRACE(testing::Message() << (c.look == &flat ? "flat " : "gradient ") << c.highlighted << c.pressed
                                        << c.dark);
        EXPECT_EQ(text, c.text);
        // The highlighted gradient button has no single fill colour, so its case checks the text
        // alone.
        if (c.fill != kNoColor) {
            EXPECT_EQ(ColorAt(canvas, 10, 10), c.fill);
        }
    }
}

TEST_F(KTDerivedLooksStatesTest, NativeLookOutlookCaptionButtonUnderTheToolbarStyle)
{
    // In force before the look is made, so that the look draws with the styles.
    ScriptedUxTheme theme;
    // Global state shared with the looks, set before the look is made; the text colours in the
    // table belong to this setting.
    globalData.bIsWindowsVista = TRUE;
    CKTWinXPVisualManager look(TRUE);
    const struct {
        BOOL highlighted, pressed, dark;
        int state;  // 0: nothing drawn
        COLORREF text;
    } cases[] = {
        {TRUE, FALSE, FALSE, 2, globalData.clrBarText},
        {TRUE, TRUE, TRUE, 3, globalData.clrBarText},
        {FALSE, FALSE, TRUE, 0, globalData.clrInactiveCaptionText},
        {FALSE, FALSE, FALSE, 0, globalData.clrBarText},
    };
    for (const auto& c : cases) {
        theme.draws.clear();
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        EXPECT_EQ(look.DrawOutlookCaptionButton(dc.get(), CRect(0, 0, 20, 20), c.highlighted, c.pressed, c.dark),
                  c.text);
        // Fatal, because the first call is read right after. At rest the look draws no part at
        // all, and only the text colour depends on the caption.
        ASSERT_EQ(theme.draws.size(), c.state != 0 ? 1u : 0u);
        if (c.state != 0) {
            EXPECT_EQ(theme.draws[0].className, "TOOLBAR");
            EXPECT_EQ(theme.draws[0].state, c.state);
        }
    }
}

// Pressed without hot uses the same two colours as pressed and hot, but the other way round, so
// both ends of the gradient have to be checked.
TEST_F(KTDerivedLooksStatesTest, OutlookScrollButtonByState)
{
    CKTVisualManager2003 gradient(TRUE);
    const CRect rect(0, 0, 20, 20);
    const struct {
        BOOL hot, pressed;
        COLORREF start, finish;
    } cases[] = {
        {TRUE, TRUE, gradient.m_clrHighlightDnGradientLight, gradient.m_clrHighlightDnGradientDark},
        {FALSE, TRUE, gradient.m_clrHighlightDnGradientDark, gradient.m_clrHighlightDnGradientLight},
        {TRUE, FALSE, gradient.m_clrHighlightGradientLight, gradient.m_clrHighlightGradientDark},
        {FALSE, FALSE, gradient.m_clrDockAreaDark, gradient.m_clrDockAreaLight},
    };
    for (const auto& c : cases) {
        PixelCanvas canvas(20, -20, kBackground);
        DcOf dc(canvas.dc());
        EXPECT_EQ(gradient.FillOutlookScrollButton(dc.get(), rect, c.hot, c.pressed), globalData.clrBtnText);
        const auto ends = GradientEnds(c.start, c.finish, rect);
        EXPECT_EQ(ColorAt(canvas, 1, 0), ends.first) << c.hot << c.pressed;
        EXPECT_EQ(ColorAt(canvas, 1, 19), ends.second) << c.hot << c.pressed;
    }

    // Created only now, so the gradient look above is tested without styles and the native one
    // with them.
    ScriptedUxTheme theme;
    CKTWinXPVisualManager native(TRUE);
    // BOOL values serve directly as indexes, which works because the loops use only FALSE (0) and
    // TRUE (1). Pressed gives 3 whether hot or not; hot alone gives 2.
    const int states[2][2] = {{1, 3}, {2, 3}};  // [hot][pressed]
    for (BOOL hot : {FALSE, TRUE}) {
        for (BOOL pressed : {FALSE, TRUE}) {
            theme.draws.clear();
            PixelCanvas canvas(20, -20, kBackground);
            DcOf dc(canvas.dc());
            native.FillOutlookScrollButton(dc.get(), rect, hot, pressed);
            ASSERT_EQ(theme.draws.size(), 1u);
            EXPECT_EQ(theme.draws[0].className, "BUTTON");
            EXPECT_EQ(theme.draws[0].state, states[hot][pressed]) << hot << pressed;
        }
    }
}

// Without styles the frame colour follows hot alone: pressed without hot keeps the shadow colour
// and the plain face. With styles, both looks have to draw the same HEADER states.
TEST_F(KTDerivedLooksStatesTest, HeaderItemHotState)
{
    CKTVisualManager2003 gradient(TRUE);
    const struct {
        BOOL pressed, hot;
        COLORREF frame;
    } flatCases[] = {
        {FALSE, FALSE, globalData.clrBarShadow},
        {FALSE, TRUE, gradient.m_clrHighlightBorder},
        {TRUE, TRUE, gradient.m_clrHighlightBorder},
        {TRUE, FALSE, globalData.clrBarShadow},
    };
    for (const auto& c : flatCases) {
        PixelCanvas canvas(30, -16, kBackground);
        DcOf dc(canvas.dc());
        CRect rect(0, 0, 30, 16);
        gradient.DrawHeaderItem(nullptr, dc.get(), rect, c.pressed, c.hot, FALSE);
        EXPECT_EQ(ColorAt(canvas, 0, 0), c.frame) << c.pressed << c.hot;
        if (!c.hot) {
            EXPECT_EQ(ColorAt(canvas, 10, 8), gradient.m_clrToolbarFace) << c.pressed;
        }
    }

    ScriptedUxTheme theme;
    CKTVisualManager2003 themedGradient(TRUE);
    CKTWinXPVisualManager native(TRUE);
    // The casts give the list one element type; pointers to two different classes would not
    // deduce.
    for (CKTVisualManager* look : {static_cast<CKTVisualManager*>(&themedGradient),
                                   static_cast<CKTVisualManager*>(&native)}) {
        const int states[2][2] = {{1, 3}, {2, 3}};  // [hot][pressed]
        for (BOOL hot : {FALSE, TRUE}) {
            for (BOOL pressed : {FALSE, TRUE}) {
                theme.draws.clear();
                PixelCanvas canvas(30, -16, kBackground);
                DcOf dc(canvas.dc());
                // Made anew for each call, so a change the look makes to the rectangle cannot
                // reach the next case.
                CRect rect(0, 0, 30, 16);
                look->DrawHeaderItem(nullptr, dc.get(), rect, pressed, hot, FALSE);
                ASSERT_EQ(theme.draws.size(), 1u);
                EXPECT_EQ(theme.draws[0].className, "HEADER");
                EXPECT_EQ(theme.draws[0].state, states[hot][pressed]) << hot << pressed;
            }
        }
    }
}

TEST_F(KTDerivedLooksStatesTest, GradientLookPlannerWorkingColourByRowKind)
{
    CKTVisualManager2003 gradient(TRUE);
    // The marker 0xFF000000 asks for the default view colour, which the look also has to start
    // from when it is given no planner.
    const COLORREF view = gradient.GetPlannerViewColor(0xFF000000);
    // The two flags choose both the base and the shade: the first alone gives 85 percent of the
    // view colour, the second alone 95 percent of the mixed one.
    EXPECT_EQ(gradient.GetPlannerWorkingColor(nullptr, TRUE, FALSE), CKTDrawManager::ScaleColorPercent(view, 85));
    EXPECT_EQ(gradient.GetPlannerWorkingColor(nullptr, FALSE, TRUE),
              CKTDrawManager::ScaleColorPercent(gradient.GetPlannerViewColorMixed(0xFF000000), 95));
    EXPECT_NE(gradient.GetPlannerWorkingColor(nullptr, TRUE, FALSE), gradient.GetPlannerWorkingColor(nullptr, FALSE, FALSE));

    themetest::UseHighContrast();
    // A new look under high contrast: with basic colours the answer is a ready member and no
    // computed shade, even with both flags set.
    CKTVisualManager2003 basic(TRUE);
    EXPECT_EQ(basic.GetPlannerWorkingColor(nullptr, TRUE, TRUE), basic.m_clrPlannerBack2);
}

TEST_F(KTDerivedLooksStatesTest, GridItemBordersByLookAndColourSet)
{
    CKTVisualManagerXP flat(TRUE);
    CKTVisualManager2003 gradient(TRUE);
    // Either of the grid's two bar-colour flags puts it in bar mode.
    CKTGridCtrl bar, plain;
    // Only this grid is switched to bar colours. The plain grid and a null grid must both get the
    // button colours, so null is a valid argument.
    bar.m_bVisualManagerColors = TRUE;
    const struct {
        CKTVisualManager* look;
        CWnd* grid;
        COLORREF item, left;
    } cases[] = {
        {&flat, &bar, CKTDrawManager::ScaleColorPercent(globalData.clrBarFace, 94), globalData.clrBarShadow},
        {&flat, &plain, CKTDrawManager::ScaleColorPercent(globalData.clrBtnFace, 94), globalData.clrBtnShadow},
        {&flat, nullptr, CKTDrawManager::ScaleColorPercent(globalData.clrBtnFace, 94), globalData.clrBtnShadow},
        // The gradient look keeps the base look's borders.
        {&gradient, &bar, globalData.clrBtnFace, globalData.clrBtnDkShadow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.look == &flat ? "flat " : "gradient ") << (c.grid == &bar));
        EXPECT_EQ(c.look->GetGridItemBorderColor(c.grid, FALSE), c.item);
        EXPECT_EQ(c.look->GetGridLeftItemBorderColor(c.grid, FALSE), c.left);
    }
    // At 8 bits per pixel the flat look computes no 94 percent shade and answers with the base
    // look's colour.
    themetest::UseScreen(96, 8);
    CKTVisualManagerXP lowColor(TRUE);
    EXPECT_EQ(lowColor.GetGridItemBorderColor(&bar, TRUE), globalData.clrBarFace) << "the base answer";
}

// Pressed and dropped down both give state 3, highlighted alone 2, rest 1. An image-only button,
// or one outside list mode, must not draw the push button even when highlighted.
TEST_F(KTDerivedLooksStatesTest, NativeLookCollapsedPanelButtonInListModeIsThePushButton)
{
    const struct {
        BOOL listMode, imageOnly, highlighted, pressed, dropped;
        int state;  // 0: not the push button
    } cases[] = {
        {TRUE, FALSE, FALSE, FALSE, FALSE, 1}, {TRUE, FALSE, TRUE, FALSE, FALSE, 2},
        {TRUE, FALSE, TRUE, TRUE, FALSE, 3},   {TRUE, FALSE, FALSE, FALSE, TRUE, 3},
        {TRUE, TRUE, TRUE, FALSE, FALSE, 0},   {FALSE, FALSE, TRUE, FALSE, FALSE, 0},
    };
    for (const auto& c : cases) {
        // Theme and look are made for each case, so the recorded calls belong to this button
        // alone.
        ScriptedUxTheme theme;
        CKTWinXPVisualManager look(TRUE);
        CKTRibbonDefaultPanelButton button;
        button.m_rect = CRect(2, 2, 40, 30);
        button.m_bListMode = c.listMode;
        button.m_bImageOnly = c.imageOnly;
        button.m_bIsHighlighted = c.highlighted;
        button.m_bIsPressed = c.pressed;
        button.m_bIsDroppedDown = c.dropped;
        PixelCanvas canvas(48, -32, kBackground);
        DcOf dc(canvas.dc());
        look.DrawRibbonDefaultPanelButton(dc.get(), &button);
        int pushButtons = 0;
        for (const auto& d : theme.draws) {
            // The look may draw other theme parts as well, so only the BUTTON calls are counted
            // and checked.
            if (d.className != "BUTTON") continue;
            ++pushButtons;
            EXPECT_EQ(d.part, 1);
            EXPECT_EQ(d.state, c.state);
            EXPECT_EQ(CRect(d.rect), button.m_rect);
        }
        EXPECT_EQ(pushButtons, c.state != 0 ? 1 : 0) << c.listMode << c.imageOnly << c.highlighted;
    }
}

TEST_F(KTDerivedLooksStatesTest, NativeLookPaletteIconLineAtRestFrameWhenActive)
{
    CKTWinXPVisualManager look(TRUE);
    const struct {
        BOOL highlighted, disabled;
        bool framed;
    } cases[] = {{FALSE, FALSE, false}, {TRUE, FALSE, true}, {TRUE, TRUE, false}};
    for (const auto& c : cases) {
        CKTRibbonPaletteIcon icon;
        icon.m_rect = CRect(4, 4, 20, 20);
        icon.m_bIsHighlighted = c.highlighted;
        icon.m_bIsDisabled = c.disabled;
        PixelCanvas canvas(24, -24, kBackground);
        DcOf dc(canvas.dc());
        look.DrawRibbonPaletteIcon(dc.get(), &icon);
        SCOPED_TRACE(testing::Message() << c.highlighted << c.disabled);
        // The left line is there in all states. The rectangle (4, 4, 20, 20) has its left edge in
        // column 4 and its last column at 19, because right is exclusive.
        EXPECT_EQ(ColorAt(canvas, 4, 10), globalData.clrBarShadow) << "the left edge";
        // The right edge, and the top edge after it, appear only for a highlighted icon that is
        // not disabled; comparing booleans also checks that they are absent otherwise.
        EXPECT_EQ(ColorAt(canvas, 19, 10) == globalData.clrBarShadow, c.framed);
        EXPECT_EQ(ColorAt(canvas, 10, 4) == globalData.clrBarShadow, c.framed);
    }
}

TEST_F(KTDerivedLooksStatesTest, RibbonProgressBarInTheProgressStyleElseTheBaseDrawing)
{
    CKTRibbonProgressBar progress;
    progress.m_nPos = 50;
    // The filled part matches the position: 50 percent of a bar 40 wide is 20.
    const CRect bar(0, 0, 40, 10), filled(0, 0, 20, 10);
    for (int kind = 0; kind < 2; ++kind) {
        // Ends with each turn of the loop, so no styles are left for the drawing after it.
        ScriptedUxTheme theme;
        CKTWinXPVisualManager native(TRUE);
        CKTVisualManager2003 gradient(TRUE);
        // The cast gives both branches the base type; the two looks are different classes and the
        // conditional would not compile without it.
        CKTVisualManager& look = kind == 0 ? static_cast<CKTVisualManager&>(native) : gradient;
        PixelCanvas canvas(40, -10, kBackground);
        DcOf dc(canvas.dc());
        look.DrawRibbonProgressBar(dc.get(), &progress, bar, filled, FALSE);
        // Needed because the loop that follows would pass without checking anything if no part had
        // been drawn.
        ASSERT_FALSE(theme.draws.empty()) << kind;
        for (const auto& d : theme.draws) EXPECT_EQ(d.className, "PROGRESS") << kind;
    }
    // Without styles: the base look's drawing, which asks the look for the progress background.
    CKTWinXPVisualManager native(TRUE);
    // Two equal canvases: one gets the progress background directly, the other the ribbon bar, and
    // not one pixel may differ.
    PixelCanvas expected(40, -10, kBackground), actual(40, -10, kBackground);
    {
        DcOf dc(expected.dc());
        native.DrawProgressBarBackground(dc.get(), nullptr, bar, filled);
    }
    {
        DcOf dc(actual.dc());
        native.DrawRibbonProgressBar(dc.get(), &progress, bar, filled, FALSE);
    }
    EXPECT_EQ(themetest::DifferingPixels(expected, actual), 0);
}

TEST_F(KTDerivedLooksStatesTest, NativeLookPopupLinkUnderTheWindowCaptionWithoutASmallCaption)
{
    ScriptedUxTheme theme;
    CKTWinXPVisualManager look(TRUE);
    CKTPopupWindow popup;
    // The beak size is not set here, so the 15 in the expected rectangle is the popup's own
    // default.
    popup.m_nBeakLocation = CKTPopupWindow::kBeakLeft;
    popup.m_bSmallCaption = FALSE;
    PixelCanvas canvas(80, -40, kBackground);
    DcOf dc(canvas.dc());
    CRect rect(20, 10, 60, 30);
    EXPECT_EQ(look.DrawPopupWindowLink(dc.get(), rect, &popup), globalData.clrCaptionText);
    ASSERT_EQ(theme.draws.size(), 1u);
    EXPECT_EQ(theme.draws[0].className, "WINDOW");
    EXPECT_EQ(theme.draws[0].part, 1);
    // The caption part is drawn larger than the popup so that its edges fall outside: left 20 - 15
    // - 5 = 0 to take in the beak, and 5 more on the other sides, 10 - 5 = 5, 60 + 5 = 65 and 30 +
    // 5 = 35.
    EXPECT_EQ(CRect(theme.draws[0].rect), CRect(20 - 15 - 5, 5, 65, 35)) << "over the beak, 5 beyond";

    theme.draws.clear();
    popup.m_bSmallCaption = TRUE;
    // A fresh rectangle, because the first call may have grown the other one over the beak.
    CRect small(20, 10, 60, 30);
    look.DrawPopupWindowLink(dc.get(), small, &popup);
    // Passes also when no part is drawn at all; what matters is that the window caption part is
    // not used for a small caption.
    for (const auto& d : theme.draws) EXPECT_NE(d.className, "WINDOW") << "the flat look's link";
}

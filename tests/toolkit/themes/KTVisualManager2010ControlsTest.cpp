// The flat ribbon look's answers outside the ribbon with the application's
// style in each colour style: message bars in their own colour, the Outlook
// bar's toolbar buttons, lists and trees, grids, planner captions, the
// calendar, tiles, tab controls, dialog controls and the backstage's push
// buttons; and, without a description, the 2007 look's answers.
#include <gtest/gtest.h>

#include "Look2010TestSupport.h"
#include "SkinFixtures.h"
#include "ThemeTestSupport.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/planner/PlannerTestView.h"
#include "toolkit/controls/KTCalendarColors.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/diagrams/KTTilesColors.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/panes/KTCaptionBar.h"
#include "toolkit/panes/KTOutlookBarToolBar.h"
#include "toolkit/planner/KTAppointmentMultiStorage.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"
#include "toolkit/planner/KTPlannerStartup.h"
#include "toolkit/planner/KTPlannerView.h"
#include "toolkit/themes/KTLookButtonState.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "toolkit/visual/KTGridColorData.h"

using look2010test::Look2010Test;
using look2010test::MakeCurrent2010;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using themetest::ColorAt;
using themetest::DcOf;

namespace look2010controls {

// The colour every canvas starts with, by which the tests tell that nothing was drawn at a pixel.
// The canvas's rgb() answers without the top byte, so comparisons with it mask this value to
// 0x10A010.
constexpr uint32_t kPaper = 0xFF10A010u;
// The message bar's own colour. Its three components differ, and red, at 200, is the largest; the
// test for pressed against hot compares that one.
constexpr COLORREF kOwn = RGB(200, 120, 40);
using Style = CKTVisualManager2010::Office2010Style;
constexpr Style kStyles[] = {CKTVisualManager2010::Office2010_Blue, CKTVisualManager2010::Office2010_Silver,
                             CKTVisualManager2010::Office2010_Black};

class KTVisualManager2010ControlsTest : public Look2010Test {
protected:
    // Chooses the module first, because making the look is what loads the style from it. By
    // default that is the module with the generated styles; a test of the unstyled look passes
    // another. An ASSERT cannot stand in a function that returns a value, so a null look is
    // reported here and still returned.
    CKTVisualManager2010* Use(Style style, HINSTANCE module = MarlevoResources_look2010app())
    {
        UseModule(module);
        CKTVisualManager2010* look = MakeCurrent2010(style, RUNTIME_CLASS(CKTVisualManager2010));
        EXPECT_NE(look, nullptr);
        return look;
    }
    // A member of the fixture, so it is there before SetUp runs and outlives every window that a
    // test body holds in a local variable.
    marlevo::testkit::HeadlessDesktop desktop{800, 600};
};

// A window that has the focus.
struct FocusedWindow {
    // The window is created visible before it is given the focus, since the tests need it to be
    // the one that holds the focus when the look is asked.
    FocusedWindow()
    {
        EXPECT_TRUE(wnd.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
        wnd.SetFocus();
    }
    // The window is destroyed here, while the member that wraps it still exists; members are
    // destructed only after this body has run.
    ~FocusedWindow() { wnd.DestroyWindow(); }
    CWnd wnd;
};

// A push button whose state a test sets.
class StateButton : public CKTButton {
public:
    // Writes the state straight into the fields, without any mouse or keyboard message. It sets
    // all four each time, so nothing from the case before carries over.
    void Set(BOOL hot, BOOL pushed, BOOL checked, BOOL isDefault)
    {
        m_bHighlighted = hot;
        m_bPushed = pushed;
        m_bChecked = checked;
        m_bDefault = isDefault;
    }
};

// Compares the top-left width by height pixels and stops at the first that differs; both canvases
// must be at least that large. It goes through rgb(), so a difference in the top byte alone does
// not count.
bool SameCanvas(const PixelCanvas& a, const PixelCanvas& b, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (a.rgb(x, y) != b.rgb(x, y)) return false;
    return true;
}

}  // namespace look2010controls
using namespace look2010controls;

TEST_F(KTVisualManager2010ControlsTest, ListTreeAndItemColours)
{
    // The list colours depend on who has the focus. This window keeps it through the whole test,
    // while the one below is never created and so cannot have it.
    FocusedWindow focused;
    CWnd other;
    for (Style style : kStyles) {
        SCOPED_TRACE(style);
        CKTVisualManager2010* look = Use(style);
        ASSERT_TRUE(look->IsStyleInUse());
        // Read again for every style, because each load brings its own colours.
        const COLORREF hot = look->m_clrRibbonComboBtnStartHighlighted, light = look->m_clrToolbarGradientLight;
        // The themed list fills a selected item with the "text" answer and writes it in the "back" answer.
        EXPECT_EQ(look->GetShellItemTextColor(&focused.wnd), hot);
        // Without the focus a selected item falls back to the bar's face and text colours, the
        // same pair the tree uses for a selected but inactive item.
        EXPECT_EQ(look->GetShellItemTextColor(&other), globalData.clrBarFace);
        EXPECT_EQ(look->GetShellItemBackColor(&focused.wnd), look->m_clrToolBarTextHighlighted);
        EXPECT_EQ(look->GetShellItemBackColor(&other), globalData.clrBarText);
        // Being active matters only together with being selected: the first two rows differ in
        // that flag alone and share their colours. A selected item is highlighted when active and
        // takes the bar's face when not. The table is built inside the loop because its colours
        // belong to the style just loaded.
        const struct {
            BOOL selected, active;
            COLORREF back, text;
        } trees[] = {{FALSE, FALSE, light, globalData.clrBarText},
                     {FALSE, TRUE, light, globalData.clrBarText},
                     {TRUE, TRUE, hot, look->m_clrToolBarTextHighlighted},
                     {TRUE, FALSE, globalData.clrBarFace, globalData.clrBarText}};
        for (const auto& t : trees) {
            EXPECT_EQ(look->GetTreeItemBackgroundColor(nullptr, t.selected, t.active), t.back);
            EXPECT_EQ(look->GetTreeItemTextColor(nullptr, t.selected, t.active), t.text);
        }
        EXPECT_EQ(look->GetItemBackgroundColor(nullptr, TRUE), hot);
        EXPECT_EQ(look->GetItemBackgroundColor(nullptr, FALSE), light);
    }
    // Without a description: the 2007 look's answers.
    CKTVisualManager2010* look = Use(CKTVisualManager2010::Office2010_Blue, MarlevoResources_look2007test());
    ASSERT_FALSE(look->IsStyleInUse());
    EXPECT_EQ(look->GetShellItemTextColor(&focused.wnd), look->CKTVisualManager2007::GetShellItemTextColor(&focused.wnd));
    EXPECT_EQ(look->GetTreeItemBackgroundColor(nullptr, FALSE, FALSE),
              look->CKTVisualManager2007::GetTreeItemBackgroundColor(nullptr, FALSE, FALSE));
    EXPECT_EQ(look->GetItemBackgroundColor(nullptr, FALSE),
              look->CKTVisualManager2007::GetItemBackgroundColor(nullptr, FALSE));
}

TEST_F(KTVisualManager2010ControlsTest, GridBordersSelectionAndHeaderColours)
{
    for (Style style : kStyles) {
        SCOPED_TRACE(style);
        CKTVisualManager2010* look = Use(style);
        // The grid never gets a window here; the look is asked for colours only, and the test sets
        // the one option it varies directly.
        CKTGridCtrl grid;
        // Item borders under the line options (own colours), else the earlier looks'.
        EXPECT_EQ(look->GetGridItemBorderColor(&grid, TRUE), look->m_clrToolbarGradientDark);
        EXPECT_EQ(look->GetGridLeftItemBorderColor(&grid, TRUE), look->m_clrToolBarTextNormal);
        EXPECT_EQ(look->GetGridItemBorderColor(&grid, FALSE), globalData.clrBtnFace);
        EXPECT_EQ(look->GetGridLeftItemBorderColor(&grid, FALSE), globalData.clrBtnDkShadow);

        // Both answers are taken from the 2007 look before the test writes m_bControlVMMode. They
        // are what is expected while the flag is clear; once it is set, the 2007 look is asked
        // again.
        const COLORREF earlierSelection = look->CKTVisualManager2007::GetGridSelectionColor(&grid);
        const COLORREF earlierHeader = look->CKTVisualManager2007::GetGridHeaderColors(&grid);
        // The flag decides which of two colours the look answers itself. While it is clear, the
        // selection is the 2007 look's in every style and the header is the style's own in blue
        // and black; silver keeps the earlier header.
        grid.m_bControlVMMode = FALSE;
        EXPECT_EQ(look->GetGridSelectionColor(&grid), earlierSelection) << "header option clear";
        const COLORREF header = style == CKTVisualManager2010::Office2010_Blue    ? look->m_clrHeaderNormalBorder
                                : style == CKTVisualManager2010::Office2010_Black ? look->m_clrToolbarGradientDark
                                                                                  : earlierHeader;
        EXPECT_EQ(look->GetGridHeaderColors(&grid), header);

        // With the flag set the parts change over: the header is the 2007 look's in every style,
        // while the selection becomes the style's own in silver and black. Blue keeps the earlier
        // selection.
        grid.m_bControlVMMode = TRUE;
        const COLORREF selection = style == CKTVisualManager2010::Office2010_Silver ? globalData.clrBarShadow
                                   : style == CKTVisualManager2010::Office2010_Black
                                       ? look->m_clrToolbarGradientDark
                                       : look->CKTVisualManager2007::GetGridSelectionColor(&grid);
        EXPECT_EQ(look->GetGridSelectionColor(&grid), selection);
        EXPECT_EQ(look->GetGridHeaderColors(&grid), look->CKTVisualManager2007::GetGridHeaderColors(&grid));

        // The default record: the selection takes the selected group's colours but keeps its angle.
        CKTGridColorData colors;
        ASSERT_TRUE(look->GetGridDefaultColors(colors, &grid));
        CKTGridColorData earlier;
        look->CKTVisualManager2007::GetGridDefaultColors(earlier, &grid);
        // The expected record is put together from the 2007 look's: all of the selected group's
        // colours, then the angle of its plain selection. Were the group's angle 0 and the
        // selection's 90, the result would be the group's colours at 90.
        CKTGridColorData::ColorData expected = earlier.groupSelColors;
        expected.gradientAngle = earlier.selColors.gradientAngle;
        EXPECT_EQ(colors.selColors, expected);
        // The records next to the selection have to come through unchanged, including the group's,
        // which served as the source.
        EXPECT_EQ(colors.groupSelColors, earlier.groupSelColors);
        EXPECT_EQ(colors.evenColors, earlier.evenColors);
    }
}

TEST_F(KTVisualManager2010ControlsTest, SelectedGridTextFollowsTheGridsFocus)
{
    CKTVisualManager2010* look = Use(CKTVisualManager2010::Office2010_Silver);
    CWnd host;
    // The host is visible and holds the grid as a child, so the focus can be moved between two
    // real windows. The look reads the focus itself; no argument tells it.
    ASSERT_TRUE(host.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CKTGridCtrl grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &host, 1));
    // One canvas serves all the calls, because only the returned text colours are compared and not
    // what is painted.
    PixelCanvas canvas(40, 20, kPaper);
    const CRect cell(0, 0, 40, 20);
    host.SetFocus();
    // The grid's item is selected but the focus is on the host, so the text is the plain button
    // text. The same call after the focus moves to the grid gives the menu bar's text colour.
    EXPECT_EQ(look->FillGridItem(DcOf(canvas.dc()).get(), &grid, cell, TRUE, FALSE, FALSE), globalData.clrBtnText);
    EXPECT_EQ(look->FillGridDataBarCell(DcOf(canvas.dc()).get(), &grid, cell, TRUE, TRUE), globalData.clrBtnText);
    grid.SetFocus();
    EXPECT_EQ(look->FillGridItem(DcOf(canvas.dc()).get(), &grid, cell, TRUE, FALSE, FALSE),
              look->m_clrMenuBarTextNormal);
    EXPECT_EQ(look->FillGridDataBarCell(DcOf(canvas.dc()).get(), &grid, cell, TRUE, TRUE),
              look->m_clrMenuBarTextNormal);
    // An item that is not selected, and the focused item, keep the earlier answer.
    EXPECT_EQ(look->FillGridItem(DcOf(canvas.dc()).get(), &grid, cell, FALSE, FALSE, FALSE),
              look->CKTVisualManager2007::FillGridItem(DcOf(canvas.dc()).get(), &grid, cell, FALSE, FALSE, FALSE));
    // The second of the three flags marks the focused item. With it set, the 2007 answer stands
    // although the item is selected and the grid has the focus.
    EXPECT_EQ(look->FillGridItem(DcOf(canvas.dc()).get(), &grid, cell, TRUE, TRUE, FALSE),
              look->CKTVisualManager2007::FillGridItem(DcOf(canvas.dc()).get(), &grid, cell, TRUE, TRUE, FALSE));
    // The child's window goes before its parent's, and both go before the objects that wrap them
    // leave scope.
    grid.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(KTVisualManager2010ControlsTest, MessageBarInItsOwnColour)
{
    CKTVisualManager2010* look = Use(CKTVisualManager2010::Office2010_Blue);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 100), nullptr, 0));
    CKTCaptionBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | CBRS_TOP, &host, 1, -1, TRUE));
    bar.SetBackgroundColor(kOwn);
    const int w = 60, h = 30;
    const CRect rect(0, 0, w, h);

    PixelCanvas face(w, h, kPaper);
    // This call comes first for a reason: the text and button calls below are not given the bar,
    // so the look has to know from this fill that the bar has a colour of its own. The last part
    // of the test fills a bar without one and sees the answers change back.
    look->FillBarBackground(DcOf(face.dc()).get(), &bar, rect, rect);
    const COLORREF frame = CKTDrawManager::ScaleColorPercent(kOwn, 80);
    EXPECT_EQ(ColorAt(face, 0, 0), frame);
    EXPECT_EQ(ColorAt(face, w - 1, h / 2), frame);
    EXPECT_EQ(ColorAt(face, w / 2, h - 1), frame);
    // Rows 1 and 28 are the first and last inside the one-pixel frame, so a flat fill would make
    // them equal.
    EXPECT_NE(ColorAt(face, w / 2, 1), ColorAt(face, w / 2, h - 2)) << "a gradient inside the frame";
    EXPECT_EQ(look->GetCaptionBarTextColor(TRUE), globalData.clrBarText);

    PixelCanvas untouched(w, h, kPaper);
    // The face was already painted by the bar's background fill, so this call has to leave the
    // canvas as it is. The button call after it shares the canvas, and one comparison covers both.
    look->FillCaptionBar(DcOf(untouched.dc()).get(), kOwn, rect);
    // The close button resting draws nothing and keeps the caller's colour.
    EXPECT_EQ(look->FillCaptionBarButton(DcOf(untouched.dc()).get(), rect, FALSE, FALSE, TRUE, FALSE, TRUE, FALSE),
              COLORREF(-1));
    EXPECT_TRUE(SameCanvas(untouched, PixelCanvas(w, h, kPaper), w, h)) << "no face, no close button";

    // Each of these draws the outline, but only the hot ones are filled. The answer is the text
    // colour: 0, which is black, for the hot close button, the bar's text colour for a disabled
    // text button, and COLORREF(-1) where the caller keeps its own.
    const struct {
        const char* name;
        BOOL pressed, hot, disabled, messageButton;
        COLORREF answer;
        bool filled;
    } buttons[] = {
        {"hot close button", FALSE, TRUE, FALSE, FALSE, 0, true},
        {"resting text button", FALSE, FALSE, FALSE, TRUE, COLORREF(-1), false},
        {"pressed hot text button", TRUE, TRUE, FALSE, TRUE, COLORREF(-1), true},
        {"disabled text button", FALSE, FALSE, TRUE, TRUE, globalData.clrBarText, false},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        PixelCanvas canvas(w, h, kPaper);
        EXPECT_EQ(look->FillCaptionBarButton(DcOf(canvas.dc()).get(), rect, FALSE, b.disabled, b.pressed, b.hot, TRUE,
                                             b.messageButton),
                  b.answer);
        // Taken at the middle of the top edge, because the corners are rounded and may show the
        // paper.
        EXPECT_EQ(ColorAt(canvas, w / 2, 0), frame) << "the rounded outline";
        EXPECT_EQ(canvas.rgb(w / 2, h / 2) != (kPaper & 0xFFFFFFu), b.filled);
    }
    // Two canvases that differ only in the pressed flag, so the darker centre of the first can
    // come from nothing else.
    PixelCanvas both(w, h, kPaper), one(w, h, kPaper);
    look->FillCaptionBarButton(DcOf(both.dc()).get(), rect, FALSE, FALSE, TRUE, TRUE, TRUE, TRUE);
    look->FillCaptionBarButton(DcOf(one.dc()).get(), rect, FALSE, FALSE, FALSE, TRUE, TRUE, TRUE);
    EXPECT_LT(GetRValue(ColorAt(both, w / 2, h / 2)), GetRValue(ColorAt(one, w / 2, h / 2)))
        << "pressed and hot darker than hot";
    // A caller's clip holds for the face and for what the caller draws after it.
    PixelCanvas clipped(w, h, kPaper);
    // The device context is kept in a variable instead of being made anew for each call, because
    // the clip set on it has to be in force both for the button and for the fill after it.
    auto clippedDc = DcOf(clipped.dc());
    // The clip ends at x = 30. The two samples lie at 60 / 4 = 15, inside it, and at 60 * 3 / 4 =
    // 45, outside.
    clippedDc->IntersectClipRect(CRect(0, 0, w / 2, h));
    look->FillCaptionBarButton(clippedDc.get(), rect, FALSE, FALSE, TRUE, TRUE, TRUE, TRUE);
    EXPECT_NE(clipped.rgb(w / 4, h / 2), kPaper & 0xFFFFFFu) << "the face inside the clip";
    EXPECT_EQ(clipped.rgb(w * 3 / 4, h / 2), kPaper & 0xFFFFFFu) << "no face outside the clip";
    // The fill covers the whole rectangle on purpose: if drawing the button had dropped or
    // replaced the clip, the pixel at 45 would now be RGB(1, 2, 3) instead of paper.
    clippedDc->FillSolidRect(rect, RGB(1, 2, 3));
    EXPECT_EQ(clipped.rgb(w * 3 / 4, h / 2), kPaper & 0xFFFFFFu) << "the caller's clip kept";

    // A bar without a colour of its own: the 2007 look's face and answers.
    bar.SetBackgroundColor(COLORREF(-1));
    PixelCanvas plain(w, h, kPaper), earlier(w, h, kPaper);
    // The fill must be repeated after the colour is taken away, since this is what makes the look
    // give up the bar's own colour before the answers below are asked.
    look->FillBarBackground(DcOf(plain.dc()).get(), &bar, rect, rect);
    look->CKTVisualManager2007::FillBarBackground(DcOf(earlier.dc()).get(), &bar, rect, rect);
    EXPECT_TRUE(SameCanvas(plain, earlier, w, h));
    EXPECT_EQ(look->GetCaptionBarTextColor(TRUE), look->CKTVisualManager2007::GetCaptionBarTextColor(TRUE));
    // Both calls get no device context, and only their return values are compared.
    EXPECT_EQ(look->FillCaptionBarButton(nullptr, rect, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE),
              look->CKTVisualManager2007::FillCaptionBarButton(nullptr, rect, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE));
    bar.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(KTVisualManager2010ControlsTest, OutlookToolbarButtonsTakeThePageSkinByStyleBits)
{
    CKTVisualManager2010* look = Use(CKTVisualManager2010::Office2010_Blue);
    constexpr int kPage = 7;
    // Replaces the style's page skin with a made-up one of five frames. The same number goes to
    // FrameAt, which reads back from a pixel which frame was painted there, or -1 if it does not
    // come from this skin.
    skintest::MakeSkin(look->m_ctrlOutlookBtnPage, kPage, 5, CSize(8, 8));
    CKTOutlookBarToolBar bar;
    const UINT checked = CKTLookButtonState::kChecked, pressedBit = CKTLookButtonState::kPressed;
    // A checked button takes frame 3 in every state tried, even when it is also pressed. The
    // pressed bit alone gives frame 4, but only in state 2; in state 0 nothing is drawn. With
    // neither bit, state 2 gives frame 1 and state 1 nothing.
    const struct {
        UINT style;
        int state, image;
    } cases[] = {
        {0, 2, 1}, {checked, 2, 3}, {pressedBit, 2, 4}, {checked | pressedBit, 2, 3},
        {0, 1, -1}, {checked, 1, 3}, {pressedBit, 0, -1}, {checked, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << c.style << " state " << c.state);
        CKTLookButtonState button;
        // The button's bar is what leads the look to the Outlook page skin; the bar needs no
        // window for that.
        button.bar = &bar;
        button.style = c.style;
        PixelCanvas canvas(40, 30, kPaper);
        CRect rect(0, 0, 40, 30);
        look->DrawButtonBorder(DcOf(canvas.dc()).get(), button, rect, c.state);
        EXPECT_EQ(skintest::FrameAt(canvas, kPage, 20, 15), c.image);
        // The rectangle is 30 pixels high, so rows 1 and 28 are the last ones outside the skin at
        // top and bottom. In the cases that draw nothing they are paper like the rest.
        EXPECT_EQ(skintest::FrameAt(canvas, kPage, 20, 1), -1) << "two pixels off the top";
        EXPECT_EQ(skintest::FrameAt(canvas, kPage, 20, 28), -1) << "two pixels off the bottom";
    }
}

TEST_F(KTVisualManager2010ControlsTest, CalendarTilesTabsAndDialogColours)
{
    for (Style style : kStyles) {
        SCOPED_TRACE(style);
        CKTVisualManager2010* look = Use(style);
        // Two records are filled, one by the look and one by the 2007 look, to show that the
        // selected day's text changes while its background stays the earlier one.
        CKTCalendarColors calendar, earlierCalendar;
        look->GetCalendarColors(nullptr, calendar);
        look->CKTVisualManager2007::GetCalendarColors(nullptr, earlierCalendar);
        EXPECT_EQ(calendar.clrSelectedText, look->m_clrMenuBarTextHighlighted);
        EXPECT_EQ(calendar.clrSelected, earlierCalendar.clrSelected);

        CKTTilesColors tiles, earlierTiles;
        look->GetTilesColors(tiles);
        look->CKTVisualManager2007::GetTilesColors(earlierTiles);
        const bool black = style == CKTVisualManager2010::Office2010_Black;
        // Black exchanges the two gradient colours of the bar: dark behind the tiles and light on
        // their faces. Blue and silver put the light one behind and leave the faces to the 2007
        // look.
        EXPECT_EQ(tiles.m_brBackground.GetColor().ToColorRef(),
                  black ? look->m_clrToolbarGradientDark : look->m_clrToolbarGradientLight);
        EXPECT_EQ(tiles.m_brTileFace.GetColor().ToColorRef(),
                  black ? look->m_clrToolbarGradientLight : earlierTiles.m_brTileFace.GetColor().ToColorRef());

        // Outside the black style the background is what the 2007 look answers for the tab
        // control's border, not for its background.
        EXPECT_EQ(look->GetTabCtrlBackgroundColor(nullptr),
                  black ? globalData.clrBarFace : look->CKTVisualManager2007::GetTabCtrlBorderColor(nullptr));
        EXPECT_EQ(look->GetTabCtrlTextColor(nullptr, TRUE, FALSE),
                  style == CKTVisualManager2010::Office2010_Silver ? globalData.clrBarHilite
                                                                   : look->m_clrToolbarGradientLight);
        COLORREF text = 0;
        const HBRUSH brush = look->GetDialogControlColors(nullptr, text);
        // The handle is that of the look's own brush member, not of a new brush, so the look keeps
        // it and a caller must not delete it.
        EXPECT_EQ(brush, static_cast<HBRUSH>(look->m_brBarBkgndDark.GetSafeHandle()));
        EXPECT_EQ(text, globalData.clrBarShadow);
    }
}

TEST_F(KTVisualManager2010ControlsTest, BackstagePushButtonImagesAndText)
{
    CKTVisualManager2010* look = Use(CKTVisualManager2010::Office2010_Blue);
    constexpr int kPush = 9;
    // Seven frames, so that the highest index in the table below, 6 for a disabled button, exists.
    skintest::MakeSkin(look->m_ctrlBackstagePushButton, kPush, 7, CSize(8, 8));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    StateButton button;
    ASSERT_TRUE(button.Create("Open", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 24), &host, 1));
    // This flag is what selects the backstage skin; the end of the test clears it and finds none
    // of the skin's frames.
    button.m_bBackstageMode = TRUE;
    // A colour no case expects the look to write, so finding it afterwards shows that the caller's
    // text colour was left alone.
    const COLORREF untouched = RGB(1, 2, 3);
    // The rows show which state wins. Disabled gives 6 even when the button is also hot, checked
    // and default; pushed while hot gives 2 although it is checked; hot gives 1 over default's 5.
    // Focus turns the checked frame 3 into 4. The text is highlighted for the hot, pushed and
    // focused rows, and stays the caller's for resting, checked and default.
    const struct {
        const char* name;
        BOOL disabled, focused, hot, pushed, checked, isDefault;
        int image;
        COLORREF text;
    } cases[] = {
        {"resting", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, 0, untouched},
        {"disabled", TRUE, FALSE, TRUE, FALSE, TRUE, TRUE, 6, look->m_clrToolBarTextDisabled},
        {"checked", FALSE, FALSE, FALSE, FALSE, TRUE, FALSE, 3, untouched},
        {"default", FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, 5, untouched},
        {"hot", FALSE, FALSE, TRUE, FALSE, FALSE, FALSE, 1, look->m_clrToolBarTextHighlighted},
        {"hot default", FALSE, FALSE, TRUE, FALSE, FALSE, TRUE, 1, look->m_clrToolBarTextHighlighted},
        {"focused checked", FALSE, TRUE, FALSE, FALSE, TRUE, FALSE, 4, look->m_clrToolBarTextHighlighted},
        {"pushed while hot", FALSE, FALSE, TRUE, TRUE, TRUE, FALSE, 2, look->m_clrToolBarTextHighlighted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The button is enabled before the focus is placed, as a disabled window cannot take it.
        button.EnableWindow(!c.disabled);
        (c.focused ? static_cast<CWnd&>(button) : host).SetFocus();
        // The state is written last, so whatever the enabling and focus messages did to these
        // fields is overwritten before drawing.
        button.Set(c.hot, c.pushed, c.checked, c.isDefault);
        PixelCanvas canvas(80, 24, kPaper);
        COLORREF text = untouched;
        look->DrawButtonBackground(DcOf(canvas.dc()).get(), CRect(0, 0, 80, 24), &button, text);
        EXPECT_EQ(skintest::FrameAt(canvas, kPush, 40, 12), c.image);
        EXPECT_EQ(text, c.text);
    }
    // A push button outside the backstage keeps the 2007 drawing.
    button.m_bBackstageMode = FALSE;
    // The button is brought back to an enabled, resting state, so that the backstage flag is the
    // only reason for a different drawing.
    button.EnableWindow(TRUE);
    button.Set(FALSE, FALSE, FALSE, FALSE);
    PixelCanvas canvas(80, 24, kPaper);
    COLORREF text = untouched;
    look->DrawButtonBackground(DcOf(canvas.dc()).get(), CRect(0, 0, 80, 24), &button, text);
    EXPECT_EQ(skintest::FrameAt(canvas, kPush, 40, 12), -1);
    button.DestroyWindow();
    host.DestroyWindow();
}

class KTVisualManager2010PlannerCaptionTest : public KTVisualManager2010ControlsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, then the look, and only then its colours, because loading
        // the style would write over them.
        KTVisualManager2010ControlsTest::SetUp();
        look = Use(CKTVisualManager2010::Office2010_Black);
        // Each part gets a colour of its own, so that one sampled pixel tells which part painted
        // it.
        look->m_clrPlannerNcArea = RGB(1, 1, 1);
        look->m_clrPlannerNcText = RGB(3, 3, 3);
        look->m_clrPlannerTodayBorder = RGB(4, 4, 4);
        // Start and finish are equal, which makes each half's gradient flat: a sample anywhere in
        // the half must give exactly this colour.
        look->m_clrPlannerTodayCaption1Start = look->m_clrPlannerTodayCaption1Finish = RGB(5, 5, 5);
        look->m_clrPlannerTodayCaption2Start = look->m_clrPlannerTodayCaption2Finish = RGB(6, 6, 6);
        KTStartPlanner();
        ASSERT_TRUE(host.CreateEx(0, "Static", "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        // The two arrays run side by side: the planner at an index is given the view kind at the
        // same index.
        const int types[] = {CKTPlannerManagerCtrl::kDay, CKTPlannerManagerCtrl::kMonth,
                             CKTPlannerManagerCtrl::kMulti, CKTPlannerManagerCtrl::kWeek};
        CKTPlannerManagerCtrl* planners[] = {&day, &month, &multi, &week};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(planners[i]->Create(WS_CHILD, CRect(0, 0, 400, 300), &host, 10 + i));
            // The multi view's planner is given its storage class before it is switched to that
            // view; the others keep the storage they have.
            if (types[i] == CKTPlannerManagerCtrl::kMulti)
                planners[i]->SetStorageRTC(RUNTIME_CLASS(CKTAppointmentMultiStorage));
            planners[i]->SetType(types[i], FALSE);
            // A failed assertion in SetUp keeps the test body from running, so each test can count
            // on all four planners showing their view kind.
            ASSERT_EQ(planners[i]->GetType(), types[i]);
        }
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that stopped halfway, so a window may be missing and
        // each handle is tested. The planners go before the host that is their parent, and the
        // base fixture is taken down last.
        for (CKTPlannerManagerCtrl* planner : {&day, &month, &multi, &week})
            if (planner->GetSafeHwnd() != nullptr) planner->DestroyWindow();
        if (host.GetSafeHwnd() != nullptr) host.DestroyWindow();
        KTVisualManager2010ControlsTest::TearDown();
    }
    CKTVisualManager2010* look = nullptr;
    CWnd host;
    planner_test::TestPlanner day, month, multi, week;
};

TEST_F(KTVisualManager2010PlannerCaptionTest, CaptionsOnOtherDaysAndToday)
{
    const CRect caption(10, 10, 60, 30);
    const uint32_t paper = kPaper & 0xFFFFFFu;
    // Another day: the working colour, moved in by the view kind; nothing framed.
    const struct {
        const char* name;
        CWnd* view;
        CRect filled;
    } others[] = {
        {"day view: left edge a pixel right", &day, CRect(11, 10, 60, 30)},
        {"multi view: and a pixel down", &multi, CRect(11, 11, 60, 30)},
        {"month view: bottom a pixel up", &month, CRect(10, 10, 60, 29)},
        {"week view: unchanged", &week, CRect(10, 10, 60, 30)},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.name);
        PixelCanvas canvas(80, 40, kPaper);
        EXPECT_EQ(look->FillPlannerCaption(DcOf(canvas.dc()).get(), o.view, caption, FALSE, FALSE, FALSE, FALSE), 0u);
        const COLORREF working = look->GetPlannerWorkingColor(o.view, FALSE, TRUE);
        // The scan takes in one pixel beyond the caption on every side, so a fill or a frame that
        // runs over is found too. It asserts rather than expects, because a wrong fill could
        // otherwise report more than a thousand pixels.
        for (int y = 9; y <= 30; ++y)
            for (int x = 9; x <= 60; ++x) {
                const bool inside = o.filled.PtInRect(CPoint(x, y)) != FALSE;
                ASSERT_EQ(canvas.rgb(x, y), inside ? PixelOf(working) & 0xFFFFFFu : paper) << x << "," << y;
            }
    }
    // Today: two halves and the border, a pixel wider on both sides outside day views.
    const struct {
        const char* name;
        CWnd* view;
        BOOL noBorder;
        COLORREF border;
        int left;
    } todays[] = {
        {"week view", &week, FALSE, RGB(4, 4, 4), 9},
        {"day view", &day, FALSE, RGB(4, 4, 4), 10},
        {"no-border flag", &week, TRUE, COLORREF(-1), 9},
        {"border unset", &week, FALSE, 0xFF000000, 9},
    };
    for (const auto& t : todays) {
        SCOPED_TRACE(t.name);
        // The mark is turned into the ordinary border colour, so in that row the flag alone keeps
        // the frame away. In the last row the flag is clear and the colour 0xFF000000 does it.
        look->m_clrPlannerTodayBorder = t.border == COLORREF(-1) ? RGB(4, 4, 4) : t.border;
        PixelCanvas canvas(80, 40, kPaper);
        EXPECT_EQ(look->FillPlannerCaption(DcOf(canvas.dc()).get(), t.view, caption, TRUE, FALSE, t.noBorder, FALSE),
                  0u);
        const bool framed = !t.noBorder && t.border != 0xFF000000;
        EXPECT_EQ(ColorAt(canvas, t.left, 20) == RGB(4, 4, 4), framed);
        // The halves lie side by side in this call: the caption's middle is at x = 35, with one
        // sample at 20 and the other at 50.
        EXPECT_EQ(ColorAt(canvas, 20, 20), RGB(5, 5, 5)) << "first half";
        EXPECT_EQ(ColorAt(canvas, 50, 20), RGB(6, 6, 6)) << "second half";
    }
    // The last row left the border unset, so it is put back before the next call.
    look->m_clrPlannerTodayBorder = RGB(4, 4, 4);
    // The month view with its own month colours: the text colour, nothing drawn.
    look->m_nPlannerViewFlag = 1;
    PixelCanvas canvas(80, 40, kPaper);
    EXPECT_EQ(look->FillPlannerCaption(DcOf(canvas.dc()).get(), &month, caption, TRUE, FALSE, FALSE, FALSE),
              RGB(3, 3, 3));
    EXPECT_EQ(canvas.rgb(20, 20), paper);
    look->m_nPlannerViewFlag = 0;
}

// The views ask for their day captions through their caption frame: they
// reach the caption fill above (today in its halves, one above the other,
// framed a pixel wider; another day, selected or not, in the working
// colour), and the view's rectangle comes back as it went.
TEST_F(KTVisualManager2010PlannerCaptionTest, ViewsDayCaptionsReachTheCaptionFill)
{
    // The view draws through whichever look is current, not through one handed to it, so the
    // colours set in SetUp count only if that is this look.
    ASSERT_EQ(CKTVisualManager::Current(), look);
    CKTPlannerView* view = week.GetCurrentView();
    ASSERT_NE(view, nullptr);
    const CRect caption(10, 10, 60, 30);
    for (const BOOL selected : {FALSE, TRUE}) {
        SCOPED_TRACE(selected);
        PixelCanvas canvas(80, 40, kPaper);
        // The view takes the rectangle by reference, so a copy is passed and compared afterwards:
        // the wider frame must not come back to the caller.
        CRect rect = caption;
        EXPECT_EQ(view->DrawCaptionFrame(DcOf(canvas.dc()).get(), rect, selected, TRUE, FALSE), 0u);
        EXPECT_EQ(rect, caption);
        // Both samples are at x = 30, left of the middle, and differ only in y, 14 and 25 around
        // the middle at 20. Halves placed side by side would give the same colour twice.
        EXPECT_EQ(ColorAt(canvas, 30, 14), RGB(5, 5, 5)) << "upper half";
        EXPECT_EQ(ColorAt(canvas, 30, 25), RGB(6, 6, 6)) << "lower half";
        EXPECT_EQ(ColorAt(canvas, 9, 20), RGB(4, 4, 4)) << "the frame a pixel wider";
        PixelCanvas other(80, 40, kPaper);
        EXPECT_EQ(view->DrawCaptionFrame(DcOf(other.dc()).get(), rect, selected, FALSE, FALSE), 0u);
        // The same colour is expected whether the day is selected or not, so the loop's flag must
        // not change the fill.
        EXPECT_EQ(ColorAt(other, 30, 20), look->GetPlannerWorkingColor(&week, FALSE, TRUE));
    }
}

TEST_F(KTVisualManager2010PlannerCaptionTest, WeekDayCaptionBands)
{
    const CRect band(0, 0, 200, 20);
    PixelCanvas monthBand(220, 30, kPaper);
    look->FillPlannerWeekDayCaption(DcOf(monthBand.dc()).get(), &month, band);
    EXPECT_EQ(ColorAt(monthBand, 100, 10), RGB(1, 1, 1));
    // The band's first column is sampled because a day view paints the working colour there, as
    // the checks below show.
    EXPECT_EQ(ColorAt(monthBand, 0, 10), RGB(1, 1, 1)) << "no working-colour column outside day views";

    day.SetType(CKTPlannerManagerCtrl::kDay, FALSE);
    ASSERT_NE(day.GetCurrentView(), nullptr);
    // The day view paints its first column in the working colour only if the band starts exactly
    // at the view's left edge, so that edge is read from the view and not assumed.
    const int left = day.GetCurrentView()->GetViewRect().left;
    const CRect aligned(left, 0, left + 200, 20);
    // The canvas is made wide enough for a band that starts at the view's edge, wherever that
    // lies.
    PixelCanvas dayBand(left + 220, 30, kPaper);
    look->FillPlannerWeekDayCaption(DcOf(dayBand.dc()).get(), &day, aligned);
    EXPECT_EQ(ColorAt(dayBand, left + 100, 10), look->GetPlannerHalfHourLineColor(&day));
    EXPECT_EQ(ColorAt(dayBand, left, 10), look->GetPlannerWorkingColor(&day, FALSE, TRUE));
    PixelCanvas offset(left + 220, 30, kPaper);
    // The same band begun one pixel further right: its first column now has the half-hour line
    // colour like the rest of the band.
    look->FillPlannerWeekDayCaption(DcOf(offset.dc()).get(), &day, CRect(left + 1, 0, left + 200, 20));
    EXPECT_EQ(ColorAt(offset, left + 1, 10), look->GetPlannerHalfHourLineColor(&day)) << "not at the view's edge";
}

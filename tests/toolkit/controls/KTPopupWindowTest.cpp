// The notification popup window: where it places itself and how large it
// is, its themes, caption buttons, auto-close with hover and pin, the fade
// animation on the virtual clock, dragging, closing with a moved owner, the
// close notice, self-deletion and accessibility; pictures of a notification
// in a corner and of a balloon with a beak.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "ControlsTestSupport.h"
#include "platform/a11y/Accessible.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupDlg.h"
#include "toolkit/toolbars/KTShadowWnd.h"
#include "toolkit/visual/KTToolTipParams.h"

// Exercises a notification popup on a headless desktop: real-looking mouse and key input goes in,
// and window rectangles, timers, posted commands, shadow regions and screen pictures are checked.
// In most tests the fixture provides a stage and an owner window, Make creates a popup and notes
// its handle, and Advance moves the virtual clock and pumps messages, so that delays and
// animations run without real waiting. A popup frees itself when its window goes, so cleanup works
// on window handles and not on pointers. The pointer position is shared state that matters nearly
// everywhere, because a popup under the pointer does not close by itself.
HINSTANCE MarlevoResources_controltests();

namespace {

using controls_test::Stage;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpAppUntilIdle;

// The owner: records the close notices it hears.
class NoticeOwner : public CWnd {
public:
    // Counts up for as long as the owner lives; a test with several popups in a row must set it
    // back to 0 before each one.
    int notices = 0;
    // Meant for comparing addresses only: when a test looks at it, the popup it names has already
    // been freed.
    LPARAM lastPopup = 0;

protected:
    // Takes the close notice before the message map could see it and answers 0 without passing it
    // on; all other messages keep their normal handling.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VIVI_ON_CLOSEPOPUPWINDOW) {
            ++notices;
            lastPopup = lParam;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

CRect WorkArea()
{
    // Starts zeroed, so a failed query would give an empty rectangle and not leftover stack
    // contents.
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return CRect(work);
}

CRect WindowRect(HWND window)
{
    // Also zeroed first: a handle that is no longer a window then yields an empty rectangle, which
    // the position checks would reject.
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return CRect(rect);
}

// Members are built in the order they are declared and destroyed in reverse, so the stage exists
// before the owner window object and outlasts it. Keep the stage first.
class KTPopupWindowTest : public ::testing::Test {
protected:
    // The pointer is parked near the screen's top-left corner, where the popups of most tests do
    // not reach; left over a popup, it would hold that popup open and upset the timing tests.
    void SetUp() override
    {
        ::SetCursorPos(5, 5);
        // The owner covers 300 x 200 pixels from (200, 150). The centring test and the owner-move
        // test repeat these numbers, so they must change together.
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "owner",
                                   WS_POPUP | WS_VISIBLE, CRect(200, 150, 500, 350), nullptr, 0));
    }
    // Destroys what a failed assertion left open, popups before their owner. Most handles are
    // already dead by now, hence the IsWindow check.
    void TearDown() override
    {
        for (HWND window : made)
            if (::IsWindow(window)) ::DestroyWindow(window);
        owner.DestroyWindow();
    }
    // A popup with default content; the options adjust it before creation.
    template <class Adjust>
    CKTPopupWindow* Make(CPoint position, Adjust adjust, const char* text = "The input is back")
    {
        // Must come from the heap, since the popup deletes itself after its window is destroyed.
        // Only when creation fails does it still belong to this function, which then deletes it.
        auto* popup = new CKTPopupWindow;
        // Set before the adjustment runs, so a test that wants an animation can override it; all
        // others get a popup that is shown at once.
        popup->SetAnimationType(CKTPopupWindow::kAnimationNone);
        adjust(*popup);
        CKTPopupWindowParams params;
        params.strText = text;
        // The menu is the fixture's member and is normally null; a test that wants an options
        // button sets it before calling and clears it afterwards.
        if (!popup->Create(&owner, params, menu, position)) {
            // Records the failure without leaving the test, so callers must still check for the
            // null that follows.
            ADD_FAILURE() << "not created";
            delete popup;
            return nullptr;
        }
        // The handle is noted while the object is certainly alive; afterwards it can be tested
        // with IsWindow even when the pointer no longer may be used.
        made.push_back(popup->GetSafeHwnd());
        PumpAppUntilIdle();
        return popup;
    }
    CKTPopupWindow* Make(CPoint position) { return Make(position, [](CKTPopupWindow&) {}); }
    // Moves the clock in small steps and pumps after each, so a timer due midway is handled before
    // time goes on. Whole steps are always taken: 3100 by 50 is 62 steps, while 100 by 30 would be
    // 4 steps and 120 milliseconds.
    static void Advance(DWORD milliseconds, DWORD step = 10)
    {
        for (DWORD done = 0; done < milliseconds; done += step) {
            HeadlessDesktop::AdvanceTime(step);
            PumpAppUntilIdle();
        }
    }

    // The first number is the DPI. The pixel counts in the fixture's tests, such as the caption of
    // 7 and the shadow depth of 5, are for 96.
    Stage stage{96, 20, 20};
    NoticeOwner owner;
    HMENU menu = nullptr;
    // May hold handles of windows that are long gone; TearDown sorts them out.
    std::vector<HWND> made;
};

}  // namespace

TEST_F(KTPopupWindowTest, PlacesItselfInTheCornerOverItsOwnerOrByItsBeak)
{
    const CRect work = WorkArea();
    {
        SCOPED_TRACE("corner: the bottom-right corner of the primary work area");
        CKTPopupWindow* popup = Make(CKTPopupWindow::kCornerPosition);
        ASSERT_NE(popup, nullptr);
        const CRect rect = WindowRect(popup->GetSafeHwnd());
        EXPECT_EQ(rect.BottomRight(), work.BottomRight());
        EXPECT_EQ(rect.Size(), popup->GetFinalSize());
        popup->DestroyWindow();
    }
    {
        SCOPED_TRACE("centred over the owner");
        CKTPopupWindow* popup = Make(CKTPopupWindow::kCentredPosition);
        ASSERT_NE(popup, nullptr);
        const CRect rect = WindowRect(popup->GetSafeHwnd());
        const CSize size = rect.Size();
        // Half of the space left over on each axis goes before the popup. A popup of 180 x 80
        // would start at 200 + 60 = 260 and 150 + 60 = 210.
        EXPECT_EQ(rect.TopLeft(), CPoint(200 + (300 - size.cx) / 2, 150 + (200 - size.cy) / 2));
        popup->DestroyWindow();
    }
    const struct Case {
        int beak;
        CPoint point;
        int offset;
        const char* why;
    } cases[] = {
        {CKTPopupWindow::kBeakTopLeft, CPoint(300, 200), 0, "top-left beak: tip at the point"},
        {CKTPopupWindow::kBeakTopCentre, CPoint(300, 200), 4, "top-centre beak kept 4 pixels below the point"},
        {CKTPopupWindow::kBeakBottomRight, CPoint(300, 400), 0, "bottom-right beak"},
        {CKTPopupWindow::kBeakLeft, CPoint(100, 300), 3, "left beak kept 3 pixels right of the point"},
        {CKTPopupWindow::kBeakRight, CPoint(700, 300), 0, "right beak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTPopupWindow* popup = Make(c.point, [&](CKTPopupWindow& p) {
            // The three numbers are the side or corner of the beak, its size and the gap to keep
            // from the point.
            p.SetBeakLocation(c.beak, 10, c.offset);
            p.SetCloseButton(FALSE);
        });
        ASSERT_NE(popup, nullptr);
        const CRect rect = WindowRect(popup->GetSafeHwnd());
        CRect insets;
        POINT points[3];
        popup->GetBeakPoints(insets, points, FALSE);
        // The beak's tip, in screen coordinates, lies at the point, the offset away.
        const CPoint tip(rect.left + points[1].x, rect.top + points[1].y);
        CPoint expected = c.point;
        if (c.beak == CKTPopupWindow::kBeakLeft) expected.x += c.offset;
        // The range test relies on the top beaks having neighbouring values. The tip is expected
        // one pixel higher than the offset alone would give: from y = 200, offset 0 gives 199 and
        // offset 4 gives 203.
        if (c.beak >= CKTPopupWindow::kBeakTopLeft && c.beak <= CKTPopupWindow::kBeakTopRight) expected.y += c.offset - 1;
        // Relies on the bottom beaks having the highest values of the enumeration; the offset then
        // moves the window up, away from the point.
        if (c.beak >= CKTPopupWindow::kBeakBottomLeft) expected.y -= c.offset;
        if (c.beak == CKTPopupWindow::kBeakRight) expected.x -= c.offset;
        EXPECT_EQ(tip, expected);
        popup->DestroyWindow();
    }
    {
        SCOPED_TRACE("a point beyond the work area is pulled in");
        // The point is too far right and too high at the same time, so both axes are checked to be
        // limited on their own.
        CKTPopupWindow* popup = Make(CPoint(5000, -300));
        ASSERT_NE(popup, nullptr);
        const CRect rect = WindowRect(popup->GetSafeHwnd());
        EXPECT_EQ(rect.right, work.right);
        EXPECT_EQ(rect.top, work.top);
        popup->DestroyWindow();
    }
}

TEST_F(KTPopupWindowTest, SizeIsContentCaptionBorderAndBeakWithTheBeakSizeBounded)
{
    // The upper bound of the beak size depends on the DPI, so it is asked for and not written as a
    // number.
    const int captionMetric = ::GetSystemMetricsForDpi(SM_CYCAPTION, 96);
    const struct Case {
        int beak, size;
        int expectedBeak;
        const char* why;
    } cases[] = {
        {CKTPopupWindow::kNoBeak, 10, 10, "no beak: no room for one"},
        {CKTPopupWindow::kBeakTopLeft, 3, 7, "a beak below 7 becomes 7"},
        {CKTPopupWindow::kBeakLeft, 12, 12, "a side beak widens the window"},
        {CKTPopupWindow::kBeakBottomCentre, 200, captionMetric, "a large beak stops at the caption metric"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTPopupWindow* popup = Make(CPoint(400, 300), [&](CKTPopupWindow& p) { p.SetBeakLocation(c.beak, c.size); });
        ASSERT_NE(popup, nullptr);
        // The stored size is the bounded one: 3 is raised to 7, 12 is kept and 200 is cut to the
        // caption metric. Without a beak, the 10 stays as given but adds nothing to the window.
        EXPECT_EQ(popup->m_nBeakSize, c.expectedBeak);
        CRect dialog;
        popup->GetDialog()->GetWindowRect(dialog);
        const CSize final = popup->GetFinalSize();
        const int caption = 7;  // a small caption
        const int beakWidth = c.beak == CKTPopupWindow::kBeakLeft ? c.expectedBeak : 0;
        // Top and bottom beaks come after the side beaks in the enumeration, so one comparison
        // covers them all. They add to the height, a side beak to the width.
        const int beakHeight = c.beak >= CKTPopupWindow::kBeakTopLeft ? c.expectedBeak : 0;
        // The 2 is a border of one pixel on either side. With the left beak of 12, the window is
        // 14 pixels wider than its dialog.
        EXPECT_EQ(final.cx, dialog.Width() + 2 + beakWidth);
        EXPECT_EQ(final.cy, dialog.Height() + 2 + caption + beakHeight);
        // The buttons sit on the dialog right of its content: the dialog grew by them.
        ASSERT_NE(popup->GetCloseButton(), nullptr);
        EXPECT_FALSE(popup->AreButtonsInCaption());
        EXPECT_EQ(popup->GetCloseButton()->GetParent(), popup->GetDialog());
        // The sum leaves room for one button only, the close button: no menu is given here, so
        // there is no options button, and no pin button is asked for.
        EXPECT_EQ(dialog.Width(), popup->GetDialog()->StoredOffset().cx +
                                      WindowRect(popup->GetCloseButton()->GetSafeHwnd()).Width() + 2);
        popup->DestroyWindow();
    }
}

TEST_F(KTPopupWindowTest, ThemesAndCustomColours)
{
    // A plain local object is fine here because no window is ever created for it; the colours are
    // worked out without one.
    CKTPopupWindow popup;
    const struct Case {
        int theme;
        // Colours are COLORREF values with red in the lowest byte: 0xED9564 is red 0x64, green
        // 0x95 and blue 0xED.
        CKTPopupWindowColors colors;
    } cases[] = {
        {CKTPopupWindow::kThemeDark, {0x202020, 0xED9564, 0xE2E2E2, 0x505050, 0xDAD4A4, 0xE6ECCA, 0x505050}},
        {CKTPopupWindow::kThemeWhite, {0xFFFFFF, 0xED9564, 0x3B3B3B, 0xB4B4B4, 0x9A572B, 0xFFBF00, 0xE6E6E6}},
        {CKTPopupWindow::kThemeLightGrey, {0xF1F1F1, 0xED9564, 0x1E1E1E, 0xC8C8C8, 0x9A572B, 0xFFBF00, 0xDCDCDC}},
        {CKTPopupWindow::kThemeLook, {}},
    };
    // All rows use the same popup. The look's row comes last and expects default colours, so it
    // also shows that nothing of the theme set before it remains.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        popup.SetTheme(c.theme);
        const CKTPopupWindowColors got = popup.GetColors();
        EXPECT_EQ(got.clrFill, c.colors.clrFill);
        EXPECT_EQ(got.clrAccent, c.colors.clrAccent);
        EXPECT_EQ(got.clrText, c.colors.clrText);
        EXPECT_EQ(got.clrBorder, c.colors.clrBorder);
        EXPECT_EQ(got.clrLink, c.colors.clrLink);
        EXPECT_EQ(got.clrHotLink, c.colors.clrHotLink);
        EXPECT_EQ(got.clrButtonHighlight, c.colors.clrButtonHighlight);
        EXPECT_EQ(popup.UsesCustomColors(), c.theme != CKTPopupWindow::kThemeLook);
    }
    // The tooltip theme takes only the look's tooltip border and leaves painting to the look.
    popup.SetTheme(CKTPopupWindow::kThemeToolTip);
    CKTToolTipParams params;
    CKTVisualManager::Current()->GetTooltipParams(params, UINT(-1));
    EXPECT_EQ(popup.GetColors().clrBorder, params.borderColor);
    EXPECT_EQ(popup.GetColors().clrFill, COLORREF(-1));
    EXPECT_FALSE(popup.UsesCustomColors());

    // Custom colours: a missing highlight comes from the fill, lighter on a
    // dark fill and darker on a light one; no fill falls back to the look.
    CKTPopupWindowColors dark;
    // Only fill and text are set; the highlight is left at its default, which is what makes the
    // popup derive it.
    dark.clrFill = 0x202020;
    dark.clrText = 0xFFFFFF;
    popup.SetCustomColors(dark);
    EXPECT_EQ(popup.GetTheme(), CKTPopupWindow::kThemeCustom);
    EXPECT_EQ(popup.GetColors().clrButtonHighlight, CKTDrawManager::LightenColor(0x202020, 0.3, FALSE));
    CKTPopupWindowColors light = dark;
    light.clrFill = 0xF0F0F0;
    popup.SetCustomColors(light);
    EXPECT_EQ(popup.GetColors().clrButtonHighlight, CKTDrawManager::DarkenColor(0xF0F0F0, 0.1, FALSE));
    // The text colour is still set here, yet the check below expects it to be dropped: without a
    // fill the whole set is refused, not just the missing part.
    CKTPopupWindowColors none = dark;
    none.clrFill = COLORREF(-1);
    popup.SetCustomColors(none);
    EXPECT_EQ(popup.GetTheme(), CKTPopupWindow::kThemeLook);
    EXPECT_EQ(popup.GetColors().clrText, COLORREF(-1));
}

TEST_F(KTPopupWindowTest, ClosesAfterItsDelayUnlessPointedAtOrPinnedAndTellsItsOwner)
{
    const struct Case {
        const char* why;
        int delay;
        bool pin, hover;
        bool closes;
    } cases[] = {
        {"the delay runs out", 3000, false, false, true},
        {"no delay: it stays, without a pin button", 0, true, false, false},
        {"pinned: it stays", 3000, true, false, false},
        {"pointed at: it stays", 3000, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The owner serves all rows, so the count of an earlier row must not carry over.
        owner.notices = 0;
        ::SetCursorPos(5, 5);
        CKTPopupWindow* popup = Make(CKTPopupWindow::kCornerPosition, [&](CKTPopupWindow& p) {
            p.SetAutoCloseTime(c.delay);
            p.SetPinButton(TRUE);
        });
        ASSERT_NE(popup, nullptr);
        const HWND window = popup->GetSafeHwnd();
        EXPECT_EQ(popup->GetPinButton() != nullptr, c.delay > 0);
        // The row without a delay asks for a pin but gets no button, so there is nothing to click.
        // After the click the pointer must leave the popup again, or hovering and not the pin
        // could be what keeps it open.
        if (c.pin && popup->GetPinButton() != nullptr) {
            const CRect pin = WindowRect(popup->GetPinButton()->GetSafeHwnd());
            marlevo::testkit::ClickAt(pin.CenterPoint());
            PumpAppUntilIdle();
            EXPECT_TRUE(popup->IsPinned());
            ::SetCursorPos(5, 5);
        }
        if (c.hover) ::SetCursorPos(WindowRect(window).CenterPoint().x, WindowRect(window).CenterPoint().y);
        Advance(3100, 50);
        EXPECT_EQ(!::IsWindow(window), c.closes);
        // A popup that stays must not have sent a notice, and one that closes must send exactly
        // one.
        EXPECT_EQ(owner.notices, c.closes ? 1 : 0);
        if (c.closes) {
            // The popup has been freed by now, so the pointer may be compared but not followed.
            EXPECT_EQ(owner.lastPopup, reinterpret_cast<LPARAM>(popup));
        }
        // Rows in which the popup stays must remove it here, so that the next row starts with no
        // other popup in the corner.
        if (::IsWindow(window)) ::DestroyWindow(window);
    }
}

TEST_F(KTPopupWindowTest, TheCloseButtonSitsAtTheRightAndClosesTheWindow)
{
    CKTPopupWindow* popup = Make(CKTPopupWindow::kCornerPosition, [](CKTPopupWindow& p) {
        p.SetPinButton(TRUE);
        p.SetAutoCloseTime(0);
    });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetPinButton(), nullptr) << "no pin without a delay";
    ASSERT_NE(popup->GetCloseButton(), nullptr);
    // The close button ends at the right of the content, inside the window's border.
    const HWND window = popup->GetSafeHwnd();
    const CRect close = WindowRect(popup->GetCloseButton()->GetSafeHwnd());
    const CRect outer = WindowRect(window);
    // The single pixel is the window's border, as the right edge of a rectangle lies just outside
    // it.
    EXPECT_EQ(close.right, outer.right - 1);
    // That makes 10 pixels below the window's top edge.
    EXPECT_EQ(close.top, outer.top + 1 + 7 + 2) << "border, small caption, caption margin";
    CString name;
    popup->GetCloseButton()->GetWindowText(name);
    EXPECT_EQ(name, CString("Close"));
    marlevo::testkit::ClickAt(close.CenterPoint());
    PumpAppUntilIdle();
    EXPECT_FALSE(::IsWindow(window)) << "the close button closes (and deletes) the window";
    EXPECT_EQ(owner.notices, 1);
}

TEST_F(KTPopupWindowTest, AFadeOutEndsAtHalfOpacityAndComesBackWhenPointedAt)
{
    for (const bool pointAt : {false, true}) {
        SCOPED_TRACE(pointAt ? "pointed at while fading" : "left alone");
        ::SetCursorPos(5, 5);
        // The adjustment replaces the fixture's setting of no animation, so Create only starts the
        // fade and the popup is not yet shown when Make returns.
        CKTPopupWindow* popup = Make(CKTPopupWindow::kCornerPosition, [](CKTPopupWindow& p) {
            p.SetAnimationType(CKTPopupWindow::kAnimationFade);
            p.SetAutoCloseTime(1000);
        });
        ASSERT_NE(popup, nullptr);
        const HWND window = popup->GetSafeHwnd();
        // The fade in: 5 percent a tick until it is shown.
        EXPECT_FALSE(popup->IsShown());
        // At 5 percent a tick, full opacity takes 20 ticks of 30 milliseconds; 22 leave two to
        // spare.
        Advance(30 * 22, 30);
        ASSERT_TRUE(popup->IsShown());
        EXPECT_TRUE(::IsWindowVisible(popup->GetDialog()->GetSafeHwnd()));
        // The delay runs out: fading out.
        Advance(1000, 50);
        ASSERT_TRUE(::IsWindow(window));
        EXPECT_FALSE(popup->IsShown());
        // Three ticks leave the fade strictly between full and half opacity. That is the state
        // both branches need: the window is still there, but visibly on its way out.
        Advance(30 * 3, 30);
        ASSERT_TRUE(::IsWindow(window));
        const int percent = popup->GetFadePercent();
        EXPECT_LT(percent, 100);
        EXPECT_GT(percent, 50);
        if (pointAt) {
            const CPoint centre = WindowRect(window).CenterPoint();
            ::SetCursorPos(centre.x, centre.y);
            // A single tick must be enough to notice the pointer and jump back to full opacity;
            // the fade is not run backwards step by step.
            Advance(30, 30);
            ASSERT_TRUE(::IsWindow(window));
            EXPECT_TRUE(popup->IsShown()) << "back at full opacity";
            // A whole further delay passes, to show that the pointer also stops the popup from
            // starting to fade again.
            Advance(1000, 50);
            EXPECT_TRUE(::IsWindow(window)) << "kept while pointed at";
            ::DestroyWindow(window);
        } else {
            // Together with the three ticks above, this is enough to reach half opacity, at which
            // the window closes without fading to nothing.
            Advance(30 * 12, 30);
            EXPECT_FALSE(::IsWindow(window)) << "closed once at or below half";
        }
    }
}

TEST_F(KTPopupWindowTest, ClosesWithinATimerPeriodWhenItsOwnerMoves)
{
    CKTPopupWindow* popup = Make(CPoint(300, 300), [](CKTPopupWindow& p) {
        p.SetCloseOnOwnerMove(TRUE);
        p.SetAutoCloseTime(0);
    });
    ASSERT_NE(popup, nullptr);
    const HWND window = popup->GetSafeHwnd();
    // Checked first with an owner that stays still, so the close seen later can only come from the
    // move.
    Advance(300, 50);
    ASSERT_TRUE(::IsWindow(window)) << "a still owner keeps it";
    // Only x changes, from 200 to 210; SWP_NOSIZE makes the zero width and height ignored.
    owner.SetWindowPos(nullptr, 210, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Advance(100, 50);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(KTPopupWindowTest, DraggingMovesItInsideTheWorkAreaAndKeepsItOpenMeanwhile)
{
    // The short delay is what the last step needs; no virtual time is advanced by this test until
    // then.
    CKTPopupWindow* popup = Make(CPoint(300, 300), [](CKTPopupWindow& p) { p.SetAutoCloseTime(500); });
    ASSERT_NE(popup, nullptr);
    const HWND window = popup->GetSafeHwnd();
    const CRect before = WindowRect(window);
    // A press on the caption strip, away from the buttons.
    const CPoint press(before.left + 4, before.top + 3);
    marlevo::testkit::Drag(press, {CPoint(press.x + 30, press.y + 20)});
    PumpAppUntilIdle();
    CRect after = WindowRect(window);
    EXPECT_EQ(after.TopLeft(), before.TopLeft() + CSize(30, 20));
    EXPECT_FALSE(popup->IsMoving());
    // Dragged far past the work area's corner: it stops at the edges.
    const CRect work = WorkArea();
    // The start point is taken from the window's new place after the first drag. The target would
    // put it far off the screen, so both axes are limited at once.
    marlevo::testkit::Drag(CPoint(after.left + 4, after.top + 3), {CPoint(after.left - 2000, after.top - 2000)});
    PumpAppUntilIdle();
    after = WindowRect(window);
    EXPECT_EQ(after.TopLeft(), work.TopLeft());
    ::SetCursorPos(work.right - 1, work.bottom - 1);
    // The popup now sits in the top-left corner, close to where the pointer is usually parked, so
    // the pointer was sent to the opposite corner first. Then 600 milliseconds exceed the delay of
    // 500 by two steps.
    Advance(600, 50);
    EXPECT_FALSE(::IsWindow(window)) << "the delay runs again after the drag";
}

TEST_F(KTPopupWindowTest, AnAlertForAccessibility)
{
    CKTPopupWindow* popup = Make(CKTPopupWindow::kCornerPosition);
    ASSERT_NE(popup, nullptr);
    VARIANT self{};
    self.vt = VT_I4;
    // Asks about the window itself and not about one of its children.
    self.lVal = CHILDID_SELF;
    // The string is allocated by the call and has to be freed by the caller, as is done after the
    // comparison.
    BSTR name = nullptr;
    ASSERT_EQ(popup->get_accName(self, &name), S_OK);
    EXPECT_EQ(std::u16string(name), u"PopupWindow Control");
    ::SysFreeString(name);
    VARIANT role{};
    ASSERT_EQ(popup->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_ALERT);
    popup->DestroyWindow();
}

// A notification in the corner with a full caption (title, close and pin
// buttons), an icon, a heading, a message and a link, in the base look and
// in the dark theme. Tolerance 0: the same drawing calls on the same
// headless screen.
TEST_F(KTPopupWindowTest, PicturesOfANotificationInTheCorner)
{
    for (const int theme : {int(CKTPopupWindow::kThemeLook), int(CKTPopupWindow::kThemeDark)}) {
        const std::string name = theme == CKTPopupWindow::kThemeLook ? "popup_window_notification"
                                                                     : "popup_window_notification_dark";
        SCOPED_TRACE(name);
        auto* popup = new CKTPopupWindow;
        popup->SetAnimationType(CKTPopupWindow::kAnimationNone);
        popup->SetTheme(theme);
        // With the full caption the buttons move from the content dialog into the caption, which
        // is asserted before the picture is taken.
        popup->SetSmallCaption(FALSE);
        popup->SetPinButton(TRUE);
        CKTPopupWindowParams params;
        // The icon is destroyed by the test, and only after the popup that draws it is gone.
        params.hIcon = controls_test::MakeSolidIcon(32, 0x2E7D32);
        params.strHeading = "Input 3";
        params.strText = "The stream is back after 12 seconds without packets.";
        params.strURL = "Open the log";
        params.nURLCmdID = 4100;
        ASSERT_TRUE(popup->Create(&owner, params, nullptr, CKTPopupWindow::kCornerPosition));
        // Make cannot pass a heading, icon or link, so the popup is created directly and must be
        // noted here for the cleanup.
        made.push_back(popup->GetSafeHwnd());
        // The title can be set only once the window exists; the pump after it lets the caption be
        // painted before the screen is copied.
        popup->SetWindowText("Marlevo");
        PumpAppUntilIdle();
        ASSERT_TRUE(popup->AreButtonsInCaption());
        CRect area;
        popup->GetWindowRect(area);
        // The negative height asks for rows stored from the top down, as in a bitmap header.
        marlevo::testkit::PixelCanvas canvas(area.Width(), -area.Height());
        // Copies from the screen and not from the window's own device context, so the picture
        // holds the frame, the content dialog and its children as they appear together.
        HDC screen = ::GetDC(nullptr);
        ::BitBlt(canvas.dc(), 0, 0, area.Width(), area.Height(), screen, area.left, area.top, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, controls_test::Golden(name), 0, name));
        popup->DestroyWindow();
        ::DestroyIcon(params.hIcon);
    }
}

namespace {

// Takes the content's link clicks.
class LinkTakingPopup : public CKTPopupWindow {
public:
    // Static, so the value does not depend on the lifetime of a popup that frees itself. The test
    // has to clear it before use.
    static UINT s_linkClicked;

    // The override sees the link's command id, the one given in the parameters; TRUE reports the
    // click as taken.
    BOOL OnLinkClicked(UINT id) override
    {
        s_linkClicked = id;
        return TRUE;
    }
};

UINT LinkTakingPopup::s_linkClicked = 0;

}  // namespace

TEST_F(KTPopupWindowTest, TheContentDialogOffersLinkClicksToTheWindowAndAPressOnItsTextDragsIt)
{
    auto* popup = new LinkTakingPopup;
    popup->SetAnimationType(CKTPopupWindow::kAnimationNone);
    popup->SetAutoCloseTime(0);
    CKTPopupWindowParams params;
    params.strText = "Input 3 is back";
    params.strURL = "Open the log";
    params.nURLCmdID = 4100;
    LinkTakingPopup::s_linkClicked = 0;
    ASSERT_TRUE(popup->Create(&owner, params, nullptr, CPoint(300, 300)));
    made.push_back(popup->GetSafeHwnd());
    PumpAppUntilIdle();
    CKTPopupDlg* dialog = popup->GetDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetLinkButton(), nullptr);
    marlevo::testkit::ClickAt(WindowRect(dialog->GetLinkButton()->GetSafeHwnd()).CenterPoint());
    PumpAppUntilIdle();
    EXPECT_EQ(LinkTakingPopup::s_linkClicked, 4100u);

    const HWND window = popup->GetSafeHwnd();
    const CRect before = WindowRect(window);
    const CRect text = WindowRect(dialog->GetMessageStatic()->GetSafeHwnd());
    const CPoint press(text.left + 3, text.top + 3);
    // The press lands on the text inside the content dialog and not on the popup itself. The popup
    // moving by the same (-40, 25) shows that the dialog hands such presses on.
    marlevo::testkit::Drag(press, {CPoint(press.x - 40, press.y + 25)});
    PumpAppUntilIdle();
    EXPECT_EQ(WindowRect(window).TopLeft(), before.TopLeft() + CSize(-40, 25));
    EXPECT_FALSE(popup->IsMoving());
    popup->DestroyWindow();
}

TEST_F(KTPopupWindowTest, ShowAnimationsGrowOrFadeInOnTheTimerAndThenShowTheContent)
{
    const struct Case {
        int type;
        const char* why;
    } cases[] = {
        {CKTPopupWindow::kAnimationUnfold, "unfold: both sides grow"},
        {CKTPopupWindow::kAnimationSlide, "slide: one side grows"},
        {CKTPopupWindow::kAnimationFade, "fade"},
        {CKTPopupWindow::kAnimationSystem, "as the system's menus, whose animation is off: shown at once"},
    };
    const BOOL systemAnimation = globalData.bMenuAnimation;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The global flag is changed only for the row that follows the system setting, and only
        // while the popup is being created.
        globalData.bMenuAnimation = c.type == CKTPopupWindow::kAnimationSystem ? FALSE : systemAnimation;
        CKTPopupWindow* popup = Make(CKTPopupWindow::kCornerPosition, [&](CKTPopupWindow& p) {
            p.SetAnimationType(c.type);
            p.SetAutoCloseTime(0);
        });
        // Restored before the first assertion, so that a failure cannot leave the setting changed
        // for later tests.
        globalData.bMenuAnimation = systemAnimation;
        ASSERT_NE(popup, nullptr);
        const CSize final = popup->GetFinalSize();
        // With the system's animation off there are no steps to watch, so this row ends here.
        if (c.type == CKTPopupWindow::kAnimationSystem) {
            EXPECT_TRUE(popup->IsShown());
            popup->DestroyWindow();
            continue;
        }
        EXPECT_FALSE(popup->IsShown());
        EXPECT_FALSE(::IsWindowVisible(popup->GetDialog()->GetSafeHwnd())) << "hidden while it runs";
        // Read before the clock moves, so this is the size the animation starts from.
        const CSize first = popup->GetCurrentSize();
        if (c.type == CKTPopupWindow::kAnimationUnfold) {
            EXPECT_LT(first.cx, final.cx);
            EXPECT_LT(first.cy, final.cy);
        } else if (c.type == CKTPopupWindow::kAnimationSlide) {
            // True when one side is short and the other already final; it fails when both are
            // short and when neither is.
            EXPECT_TRUE((first.cx < final.cx) != (first.cy < final.cy)) << "exactly one side slides";
        } else {
            EXPECT_EQ(first, final);
        }
        Advance(30, 30);
        // A fade has its final size from the start and changes only in opacity, so there is no
        // growth to check.
        if (c.type != CKTPopupWindow::kAnimationFade) {
            const CSize next = popup->GetCurrentSize();
            EXPECT_TRUE(next.cx > first.cx || next.cy > first.cy) << "one step later it is larger";
        }
        // With the tick above that makes 26, more than the 20 that a fade of 5 percent a tick
        // takes.
        Advance(30 * 25, 30);
        EXPECT_TRUE(popup->IsShown());
        EXPECT_EQ(popup->GetCurrentSize(), final);
        EXPECT_TRUE(::IsWindowVisible(popup->GetDialog()->GetSafeHwnd()));
        popup->DestroyWindow();
    }
}

TEST_F(KTPopupWindowTest, TheOptionsButtonsMenuCommandIsPostedToTheOwner)
{
    CMenu options;
    ASSERT_TRUE(options.CreatePopupMenu());
    options.AppendMenu(MF_STRING, 7001, "Mute this input");
    options.AppendMenu(MF_STRING, 7002, "Open settings");
    // Make passes this member on to Create. It is cleared right after, and the menu itself is
    // destroyed only after the popup that uses it.
    menu = options.GetSafeHmenu();
    CKTPopupWindow* popup = Make(CKTPopupWindow::kCornerPosition, [](CKTPopupWindow& p) { p.SetAutoCloseTime(0); });
    menu = nullptr;
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetOptionsButton(), nullptr);
    ASSERT_NE(popup->GetCloseButton(), nullptr);
    // Options sits left of close, one pixel apart.
    const CRect close = WindowRect(popup->GetCloseButton()->GetSafeHwnd());
    const CRect button = WindowRect(popup->GetOptionsButton()->GetSafeHwnd());
    EXPECT_EQ(button.right, close.left - 1);
    marlevo::testkit::ClickAt(button.CenterPoint());
    // The first press of Down selects the first entry and the second press the second, 7002, which
    // Return then chooses.
    marlevo::testkit::PressKey(VK_DOWN);
    marlevo::testkit::PressKey(VK_DOWN);
    marlevo::testkit::PressKey(VK_RETURN);
    MSG message{};
    UINT chosen = 0;
    // A loop of its own replaces the usual pump because the command has to be seen on its way:
    // PeekMessage returns posted messages but not sent ones, so finding it here proves that it was
    // posted. At most 200 rounds of 10 virtual milliseconds are tried, so a missing command ends
    // in a failed check and not in a hang.
    for (int i = 0; i < 200 && chosen == 0; ++i) {
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The window is compared as well, so that a command meant for another window, such as
            // the popup or its dialog, is not taken for the owner's.
            if (message.hwnd == owner.GetSafeHwnd() && message.message == WM_COMMAND) chosen = LOWORD(message.wParam);
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
        HeadlessDesktop::AdvanceTime(10);
    }
    EXPECT_EQ(chosen, 7002u);
    popup->DestroyWindow();
    options.DestroyMenu();
}

// A DPI change lays the window out again in the suggested rectangle: the
// content takes what the border and caption leave of it.
TEST_F(KTPopupWindowTest, ADpiChangeLaysItOutInTheSuggestedRectangle)
{
    CKTPopupWindow* popup = Make(CPoint(300, 200), [](CKTPopupWindow& p) {
        p.SetAutoCloseTime(0);
        p.SetBeakLocation(CKTPopupWindow::kBeakLeft, 10);
    });
    ASSERT_NE(popup, nullptr);
    const CRect suggested(100, 120, 400, 300);
    // Sent and not posted, so the local rectangle is still valid while the popup reads it through
    // the pointer.
    popup->SendMessage(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    PumpAppUntilIdle();
    EXPECT_EQ(WindowRect(popup->GetSafeHwnd()).Size(), suggested.Size());
    CRect dialog;
    popup->GetDialog()->GetWindowRect(dialog);
    const int caption = 7;
    // The suggested rectangle is 300 x 180. Less 2 for the border and 10 for the beak, the dialog
    // is 288 wide; less 2 and the caption of 7, it is 171 high. The message says 144 DPI, but
    // these parts keep the sizes they had.
    EXPECT_EQ(dialog.Width(), suggested.Width() - 2 - 10) << "less the border and the side beak";
    EXPECT_EQ(dialog.Height(), suggested.Height() - 2 - caption);
    EXPECT_EQ(dialog.left - WindowRect(popup->GetSafeHwnd()).left, 10 + 1) << "right of the beak and the border";
    popup->DestroyWindow();
}

// The notification at 144 DPI: larger caption, glyphs, margins and text.
// Tolerance 0: the same drawing calls on the same headless screen.
TEST(KTPopupWindowDpiTest, PictureOfANotificationAt144Dpi)
{
    // A plain TEST is used because the fixture would already have set up a stage for 96 DPI.
    // Without the fixture there is no owner either, so the stage's parent window stands in, and
    // the popup is destroyed by hand at the end.
    Stage stage(144, 20, 20);
    auto* popup = new CKTPopupWindow;
    popup->SetAnimationType(CKTPopupWindow::kAnimationNone);
    popup->SetSmallCaption(FALSE);
    popup->SetPinButton(TRUE);
    CKTPopupWindowParams params;
    params.strHeading = "Input 3";
    params.strText = "The stream is back after 12 seconds without packets.";
    ASSERT_TRUE(popup->Create(&stage.Parent(), params, nullptr, CKTPopupWindow::kCornerPosition));
    const HWND window = popup->GetSafeHwnd();
    popup->SetWindowText("Marlevo");
    PumpAppUntilIdle();
    CRect area;
    popup->GetWindowRect(area);
    marlevo::testkit::PixelCanvas canvas(area.Width(), -area.Height());
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas.dc(), 0, 0, area.Width(), area.Height(), screen, area.left, area.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, controls_test::Golden("popup_window_notification_144"), 0,
                                                      "popup_window_notification_144"));
    ::DestroyWindow(window);
}

// Content from an application template (the tests' small child dialog,
// 930): the window sizes itself to the dialog's client area, leaves no
// frame on it and puts the caption buttons on it; a runtime class that is
// no content dialog makes nothing.
TEST_F(KTPopupWindowTest, ContentFromATemplateSizesTheWindow)
{
    constexpr UINT kTemplate = 930;
    HINSTANCE previous = AfxGetResourceHandle();
    // The template is looked up through this process-wide handle, so it must point at the tests'
    // resources during both creations. It is put back before any assertion can leave the test.
    AfxSetResourceHandle(MarlevoResources_controltests());
    auto* popup = new CKTPopupWindow;
    popup->SetAnimationType(CKTPopupWindow::kAnimationNone);
    popup->SetAutoCloseTime(0);
    const BOOL created = popup->CreateFromResource(&owner, kTemplate, nullptr, CKTPopupWindow::kCornerPosition,
                                                RUNTIME_CLASS(CKTPopupDlg));
    // Creation with a class that is no content dialog is expected to fail. No window remains to
    // trigger the self-deletion, so the object must be deleted by hand below.
    auto* other = new CKTPopupWindow;
    const BOOL wrongClass = other->CreateFromResource(&owner, kTemplate, nullptr, CKTPopupWindow::kCornerPosition,
                                                      RUNTIME_CLASS(CWnd));
    AfxSetResourceHandle(previous);
    ASSERT_TRUE(created);
    made.push_back(popup->GetSafeHwnd());
    PumpAppUntilIdle();
    CKTPopupDlg* dialog = popup->GetDialog();
    ASSERT_NE(dialog, nullptr);
    // The content was loaded from a template and not built as the default text and icon layout.
    EXPECT_FALSE(dialog->m_bDefault);
    EXPECT_EQ(dialog->GetStyle() & WS_CAPTION, 0u);
    EXPECT_EQ(dialog->GetExStyle() & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0u);
    EXPECT_NE(dialog->GetDlgItem(931), nullptr) << "the template's edit";
    CRect client;
    dialog->GetClientRect(client);
    const CSize final = popup->GetFinalSize();
    // Measured against the client area, since the dialog's own frame has been removed: 2 for the
    // popup's border, and in the height also 7 for the small caption.
    EXPECT_EQ(final.cx, client.Width() + 2);
    EXPECT_EQ(final.cy, client.Height() + 2 + 7);
    ASSERT_NE(popup->GetCloseButton(), nullptr);
    EXPECT_EQ(popup->GetCloseButton()->GetParent(), dialog);
    EXPECT_FALSE(wrongClass);
    EXPECT_EQ(other->GetSafeHwnd(), nullptr) << "the failed window is gone; the object is the caller's";
    delete other;
    popup->DestroyWindow();
}

// A see-through window is opaque while the pointer rests on it.
TEST_F(KTPopupWindowTest, ATransparentWindowIsOpaqueWhilePointedAt)
{
    ::SetCursorPos(5, 5);
    CKTPopupWindow* popup = Make(CKTPopupWindow::kCornerPosition, [](CKTPopupWindow& p) {
        p.SetTransparency(160);
        p.SetAutoCloseTime(0);
    });
    ASSERT_NE(popup, nullptr);
    const HWND window = popup->GetSafeHwnd();
    // Gives -1 when the attributes cannot be read, which cannot be mistaken for an opacity from 0
    // to 255.
    auto alpha = [window] {
        BYTE value = 0;
        DWORD flags = 0;
        COLORREF key = 0;
        return ::GetLayeredWindowAttributes(window, &key, &value, &flags) ? int(value) : -1;
    };
    ASSERT_NE(::GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    EXPECT_EQ(alpha(), 160);
    const CPoint centre = WindowRect(window).CenterPoint();
    ::SetCursorPos(centre.x, centre.y);
    // Moving the pointer is not enough: time has to pass before the popup notices it, and likewise
    // when the pointer leaves again.
    Advance(100, 50);
    EXPECT_TRUE(popup->IsHovered());
    EXPECT_EQ(alpha(), 255);
    ::SetCursorPos(5, 5);
    Advance(100, 50);
    EXPECT_EQ(alpha(), 160);
    popup->DestroyWindow();
}

// At 144 DPI the beak is larger; its triangle still lands moved by the
// depth and by 2 more across a side beak or upwards otherwise.
// Tolerance 0: the same drawing calls on the same headless screen.
TEST(KTPopupWindowDpiTest, ABeakShapesTheShadowAt144Dpi)
{
    Stage stage(144, 20, 20);
    // Without layered windows there is no shadow to examine, so the test is skipped and does not
    // fail.
    if (KTGetGlobalData().pfnUpdateLayeredWindow == nullptr) GTEST_SKIP() << "no layered windows";
    NoticeOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "owner",
                               WS_POPUP | WS_VISIBLE, CRect(200, 150, 500, 350), nullptr, 0));
    const struct Row {
        int beak;
        const char* golden;
    } rows[] = {
        {CKTPopupWindow::kBeakLeft, "popup_window_shadow_beak_left_144"},
        {CKTPopupWindow::kBeakTopLeft, "popup_window_shadow_beak_top_left_144"},
        {CKTPopupWindow::kBeakBottomLeft, "popup_window_shadow_beak_bottom_left_144"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.golden);
        auto* popup = new CKTPopupWindow;
        popup->SetAnimationType(CKTPopupWindow::kAnimationNone);
        popup->SetBeakLocation(row.beak);
        popup->SetShadow(TRUE);
        CKTPopupWindowParams params;
        params.strText = "The input is back";
        ASSERT_TRUE(popup->Create(&owner, params, nullptr, CPoint(300, 220)));
        PumpAppUntilIdle();
        CKTShadowWnd* shadow = popup->GetShadow();
        ASSERT_NE(shadow, nullptr);
        // Asked for and not written as a number, as the depth of 5 is stated only for 96 DPI.
        const int depth = shadow->GetDepth();
        CRect insets;
        POINT beak[3];
        popup->GetBeakPoints(insets, beak, FALSE);
        CRgn moved;
        moved.CreatePolygonRgn(beak, 3, WINDING);
        const bool side = row.beak == CKTPopupWindow::kBeakLeft;
        // A depth of 5 would move a left beak's triangle by (-7, -5) and that of a top or bottom
        // beak by (-5, -7).
        moved.OffsetRgn(side ? -(depth + 2) : -depth, side ? -depth : -(depth + 2));
        EXPECT_TRUE(shadow->GetShapeRegion().EqualRgn(&moved)) << "the beak's triangle, moved";

        CRect area;
        popup->GetWindowRect(area);
        // The margin is wider on the right and below, where the shadow falls, so that all of it is
        // in the picture.
        area.InflateRect(6, 6, 16, 16);
        marlevo::testkit::PixelCanvas canvas(area.Width(), -area.Height());
        HDC screen = ::GetDC(nullptr);
        ::BitBlt(canvas.dc(), 0, 0, area.Width(), area.Height(), screen, area.left, area.top, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, controls_test::Golden(row.golden), 0, row.golden));
        popup->DestroyWindow();
        // Lets the screen below be repainted, so that remains of this popup do not end up in the
        // next picture.
        PumpAppUntilIdle();
    }
    owner.DestroyWindow();
}

// A beak shapes the shadow: the beak's triangle, moved by the depth and by 2
// more across a side beak or upwards otherwise, is kept out of it. On the
// composed screen the shadow lies right of and below the body and beak.
// Tolerance 0: the same drawing calls on the same headless screen.
TEST_F(KTPopupWindowTest, ABeakShapesTheShadowOnTheComposedScreen)
{
    if (KTGetGlobalData().pfnUpdateLayeredWindow == nullptr) GTEST_SKIP() << "no layered windows";
    struct Row {
        int beak;
        const char* golden;
        // Written out as numbers, so they hold only for the depth that is asserted before they are
        // used.
        int dx, dy;  // where the triangle lands in the shadow, depth 5
    };
    const Row rows[] = {
        {CKTPopupWindow::kBeakLeft, "popup_window_shadow_beak_left", -7, -5},
        {CKTPopupWindow::kBeakTopLeft, "popup_window_shadow_beak_top_left", -5, -7},
        {CKTPopupWindow::kBeakBottomLeft, "popup_window_shadow_beak_bottom_left", -5, -7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.golden);
        CKTPopupWindow* popup = Make(CPoint(300, 220), [&](CKTPopupWindow& p) {
            p.SetBeakLocation(row.beak);
            p.SetShadow(TRUE);
        });
        ASSERT_NE(popup, nullptr);
        CKTShadowWnd* shadow = popup->GetShadow();
        ASSERT_NE(shadow, nullptr);
        ASSERT_EQ(shadow->GetDepth(), 5) << "no corner radius: 5";
        ASSERT_TRUE(shadow->IsWindowVisible());

        CRect insets;
        POINT beak[3];
        popup->GetBeakPoints(insets, beak, FALSE);
        CRgn moved;
        // EqualRgn compares position as well as shape, so the triangle is built from the popup's
        // own beak points and then moved to where the shadow should have it.
        moved.CreatePolygonRgn(beak, 3, WINDING);
        moved.OffsetRgn(row.dx, row.dy);
        EXPECT_TRUE(shadow->GetShapeRegion().EqualRgn(&moved)) << "the beak's triangle, moved";

        CRect window;
        popup->GetWindowRect(window);
        // Two pixels right of the popup is outside its body but within the shadow's depth of 5,
        // and 12 above the bottom edge keeps clear of the corner.
        const CPoint strip(window.right + 2, window.bottom - 12);
        const COLORREF shaded = HeadlessDesktop::Pixel(strip.x, strip.y);
        // Turning the shadow fully transparent shows the same pixel without it. It must be made
        // opaque again before the picture is taken.
        shadow->SetActive(0);
        const COLORREF bare = HeadlessDesktop::Pixel(strip.x, strip.y);
        shadow->SetActive(0xFF);
        EXPECT_LT(GetRValue(shaded), GetRValue(bare)) << "the strip right of the popup is shaded";

        CRect area = window;
        area.InflateRect(4, 4, 10, 10);
        marlevo::testkit::PixelCanvas canvas(area.Width(), -area.Height());
        HDC screen = ::GetDC(nullptr);
        ::BitBlt(canvas.dc(), 0, 0, area.Width(), area.Height(), screen, area.left, area.top, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, controls_test::Golden(row.golden), 0, row.golden));
        popup->DestroyWindow();
        PumpAppUntilIdle();
    }
}

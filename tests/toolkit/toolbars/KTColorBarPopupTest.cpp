// The colour bar at work: its boxes' pixels, choices reaching the owning
// control or the owner window, closing, and the colour dialog.
#include <gtest/gtest.h>

#include <afx.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <commdlg.h>

#include "platform/commdlg/CommDlgRes.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/theme/CompositionProfile.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/dialogs/KTColorButton.h"
#include "toolkit/dialogs/KTColorDialog.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/toolbars/KTColorBar.h"
#include "toolkit/toolbars/KTColorMenuButton.h"
#include "toolkit/toolbars/KTColorPopup.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTToolBarColorButton.h"

using marlevo::testkit::ClickAt;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;
using marlevo::testkit::PressKey;
using marlevo::testkit::PumpUntilIdle;

namespace {

// All bits set, a value RGB() cannot make because it leaves the top byte zero. Here it stands for
// having no particular colour: the tests open palettes with it and expect it back from the
// automatic button.
constexpr COLORREF kNone = COLORREF(-1);
constexpr UINT kBarCommand = 0x8123;

// Stands for the themed colour button: counts the colours it is given.
class CountingColorButton : public CKTColorButton {
public:
    // Counts before the base class acts, and still passes the colour on, because the tests read
    // GetColor() of this button as well as the counter.
    void UpdateColor(COLORREF color) override
    {
        ++updates;
        last = color;
        CKTColorButton::UpdateColor(color);
    }
    int updates = 0;
    // The top byte is not zero, so this equals neither an RGB() colour nor kNone; a test that
    // reads it before any update cannot pass by accident.
    COLORREF last = 0x12345678;
};

// The owner of the colour dialog: each time the dialog waits for input the
// next step runs; without a step the dialog is cancelled.
class ScriptedFrame : public CFrameWnd {
public:
    // Run from the front, one for each idle wait of a dialog, with the dialog's window as
    // argument. Queue them before the click that opens the dialog, since the test's own code does
    // not go on while the modal loop runs.
    std::deque<std::function<void(HWND)>> steps;
    // Tests compare the whole vector, so a command sent twice fails as surely as one not sent.
    std::vector<UINT> commands;
    int waitsWithoutStep = 0;

protected:
    // A modal dialog sends its owner WM_ENTERIDLE when its message queue runs empty, with
    // MSGF_DIALOGBOX in wParam and the dialog's handle in lParam. That is how a test gets to act
    // inside the dialog's loop.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
            HWND dialog = reinterpret_cast<HWND>(lParam);
            if (steps.empty()) {
                // Cancelling keeps a test that queued too few steps from waiting forever in the
                // dialog, and the counter lets it notice. The command is posted, so the dialog
                // handles it in its own loop after this handler has returned.
                ++waitsWithoutStep;
                ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            } else {
                // Copied and taken off the queue before it runs: a step may cause messages to be
                // handled, and another WM_ENTERIDLE arriving meanwhile must find the next step,
                // not this one again.
                auto step = steps.front();
                steps.pop_front();
                step(dialog);
            }
            return 0;
        }
        // Controls put their window handle in lParam, so their notifications are left out. The
        // whole wParam is kept, so a nonzero notification code in the high word would make the
        // entry differ from the plain command id.
        if (message == WM_COMMAND && lParam == 0) commands.push_back(UINT(wParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// Red grows by 8 with each index, so no two test colours are alike and a colour identifies its
// box. For example, ColorAt(7) is RGB(66, 165, 3), as 7 * 37 = 259 wraps to 3. Red stays within a
// byte up to index 30; the tests go no further than 19.
COLORREF ColorAt(int i) { return RGB(10 + i * 8, 200 - i * 5, (i * 37) % 256); }

// A colour menu button that drops the colour popup (its own popup comes
// with the button's class): twelve test colours for its command.
class DroppingColorMenuButton : public CKTColorMenuButton {
public:
    using CKTColorMenuButton::CKTColorMenuButton;
    BOOL IsEmptyMenuAllowed() const override { return TRUE; }
    CKTPopupMenu* CreatePopupMenu() override;
};

// The first count test colours (the class library's arrays do not copy).
struct Colors {
    explicit Colors(int count)
    {
        for (int i = 0; i < count; ++i) array.Add(ColorAt(i));
    }
    // Callers pass the array of a temporary, which lives until the end of the full expression that
    // constructs the bar or popup. Do not keep a pointer to it beyond that.
    CArray<COLORREF, COLORREF> array;
};

// Takes a rectangle in the window's client coordinates, as the buttons' Rect() gives it, and
// returns a screen point, as ClickAt() needs. With the client origin at (100, 50), a box of (0, 0,
// 16, 16) gives (108, 58).
CPoint ScreenCentre(CWnd& window, const CRect& rect)
{
    CPoint point = rect.CenterPoint();
    window.ClientToScreen(&point);
    return point;
}

// The popup starts with the button's current colour selected and carries the button's command id.
// The last argument, where OpenPopup() names the colour button control, is null here, so a choice
// has no such control to go to. The caller receives a newly allocated popup.
CKTPopupMenu* DroppingColorMenuButton::CreatePopupMenu()
{
    CArray<COLORREF, COLORREF> colors;
    for (int i = 0; i < 12; ++i) colors.Add(ColorAt(i));
    return new CColorPopup(colors, m_Color, "Automatic", "Other...", nullptr, CList<COLORREF, COLORREF>(), 4, -1, -1,
                           RGB(0, 0, 0), m_nID, nullptr);
}

// Stands for a grid whose colour item opened the bar: counts the colours it
// takes, the boxes it is asked to draw (it draws none) and the closings.
class CountingGrid : public CKTGridCtrl {
public:
    // The base class is not called: the test wants the number of calls and the last colour, not a
    // change in the grid.
    void UpdateColor(COLORREF color) override
    {
        ++updates;
        last = color;
    }
    BOOL OnDrawColorBox(CDC*, const CRect&, COLORREF, BOOL, BOOL, BOOL) override
    {
        ++boxesAsked;
        return FALSE;
    }
    void OnColorBarClosed() override { ++closings; }
    int updates = 0, boxesAsked = 0, closings = 0;
    COLORREF last = 0x12345678;
};

// Gives each test a frame, a colour button in it and a way to open the button's palette. Tests and
// TearDown() share button.m_pPopup, which must be null or point to a live popup whenever
// TearDown() runs.
class KTColorBarPopupTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        // Without an animation the bar is visible as soon as the popup opens, so tests can click
        // its boxes without moving the clock.
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
        // The last colour of each command is kept in static state, so a choice made for
        // kBarCommand in an earlier test would otherwise still be there.
        CKTColorBar::ForgetLastColors();
        // No delete matches this: a CFrameWnd deletes itself when its window is destroyed.
        frame = new ScriptedFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
        ASSERT_TRUE(button.Create("Colour", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 34), frame, 77));
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave its popup open. It has to go while its
        // owner still exists, hence before the frame. The null check comes first because
        // GetSafeHwnd() is called through the pointer.
        if (button.m_pPopup != nullptr && ::IsWindow(button.m_pPopup->GetSafeHwnd()))
            button.m_pPopup->DestroyWindow();
        // Takes the button's window with it as a child and frees the frame object, so the frame
        // pointer must not be used after this.
        frame->DestroyWindow();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        toolbartest::ToolbarResourcesTest::TearDown();
    }
    // The colour button's palette, as the button opens it.
    CColorPopup* OpenPopup(COLORREF selected, LPCSTR automaticText = "Automatic", LPCSTR otherText = "Other...")
    {
        CList<COLORREF, COLORREF> none;
        // Twenty colours in five columns make four rows. The final argument names the fixture's
        // button as the control that takes the choice, so the command id is left at -1.
        auto* popup = new CColorPopup(Colors(20).array, selected, automaticText, otherText, nullptr, none, 5, -1, -1,
                                      RGB(0, 0, 0), UINT(-1), &button);
        CRect rect;
        button.GetWindowRect(rect);
        // A popup that failed to open has no window whose end could free it, so it is deleted here
        // and the caller gets null. After success the tests just destroy the window and do not
        // delete the object.
        if (!popup->CreatePopup(&button, rect.left, rect.bottom, nullptr)) {
            delete popup;
            return nullptr;
        }
        // Set by hand because the test, not the button, created the popup. Several tests then
        // check that closing the popup makes this null again.
        button.m_pPopup = popup;
        return popup;
    }
    // The box of the colour in the bar, or null.
    static CKTToolBarColorButton* BoxOf(CKTColorBar& bar, COLORREF color)
    {
        // Text buttons and the custom box are passed over because they too have a colour, which
        // might equal the one sought. Bar items of another class come out of the cast as null and
        // are skipped.
        for (int i = 0; i < bar.GetCount(); ++i) {
            auto* box = DYNAMIC_DOWNCAST(CKTToolBarColorButton, bar.GetButton(i));
            if (box != nullptr && !box->IsTextButton() && !box->m_bIsCustom && box->m_Color == color) return box;
        }
        return nullptr;
    }
    // Finds the "other" button when the flag is true and the automatic one when it is false. The
    // result is null if the bar has no such button, so callers that are not sure must check.
    static CKTToolBarColorButton* TextButton(CKTColorBar& bar, bool other)
    {
        for (int i = 0; i < bar.GetCount(); ++i) {
            auto* box = DYNAMIC_DOWNCAST(CKTToolBarColorButton, bar.GetButton(i));
            if (box != nullptr && (other ? box->m_bIsOther : box->m_bIsAutomatic)) return box;
        }
        return nullptr;
    }

    // Declared before the button, so it is constructed first and destroyed last; the button object
    // never outlives the desktop.
    HeadlessDesktop desktop{640, 480};
    ScriptedFrame* frame = nullptr;
    CountingColorButton button;
};

}  // namespace

// With an opening animation the colour bar stays hidden until the animation
// has run on the clock; without one it shows at once.
TEST_F(KTColorBarPopupTest, TheBarShowsWhenTheOpeningAnimationEnds)
{
    const struct {
        const char* name;
        int animation;
        bool animates;
    } cases[] = {{"none", CKTPopupMenu::kNoAnimation, false},
                 {"fade", CKTPopupMenu::kFade, true},
                 {"slide", CKTPopupMenu::kSlide, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTPopupMenu::SetAnimationType(c.animation);
        CColorPopup* popup = OpenPopup(RGB(255, 0, 0));
        ASSERT_NE(popup, nullptr);
        // Checked before the clock moves: an animated popup must still hide its bar here, and one
        // without animation must already show it.
        EXPECT_EQ(bool(popup->ColorBar().IsWindowVisible()), !c.animates);
        DWORD elapsed = 0;
        // The clock advances by 15 ms a round and the pump lets due timers run. The 2000 ms limit
        // turns an animation that does not end into a failed expectation instead of an endless
        // loop. Without animation the loop body does not run and elapsed stays 0, which the check
        // below relies on.
        while (!popup->IsAnimationDone() && elapsed < 2000) {
            HeadlessDesktop::AdvanceTime(15);
            elapsed += 15;
            marlevo::testkit::PumpUntilIdle();
        }
        EXPECT_TRUE(popup->IsAnimationDone());
        EXPECT_EQ(elapsed > 0, c.animates);
        EXPECT_TRUE(popup->ColorBar().IsWindowVisible());
        // Comparing against both bits requires both styles; testing the masked value for nonzero
        // would accept either one alone.
        EXPECT_EQ(popup->ColorBar().GetBarStyle() & (CBRS_TOOLTIPS | CBRS_FLYBY), DWORD(CBRS_TOOLTIPS | CBRS_FLYBY));
        popup->DestroyWindow();
        // Cleared by hand so that neither the next round nor TearDown() follows a pointer to the
        // destroyed popup.
        button.m_pPopup = nullptr;
    }
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
}

// Where the system rounds popup corners the popup leaves them to it and the
// bar keeps 4 scaled pixels clear of them; a right-to-left owner turns it too.
TEST_F(KTColorBarPopupTest, RoundedCornersGiveTheBarAMarginAndTheOwnersDirectionIsKept)
{
    KTGLOBAL_DATA& data = KTGetGlobalData();
    // The global data is shared by the whole process, so the real value is put back after the
    // cases.
    const BOOL wasWindows11 = data.bIsWindows11;
    // Composition is on for all three cases, the square one included, so the difference between
    // square and rounded comes from the bIsWindows11 flag alone.
    SetProfileDwmComposition(true);
    const struct {
        const char* name;
        BOOL windows11, rightToLeft;
    } cases[] = {{"square", FALSE, FALSE}, {"rounded", TRUE, FALSE}, {"rounded, right to left", TRUE, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.bIsWindows11 = c.windows11;
        // The style goes on the popup's owner before the popup opens, and comes off at the end of
        // the round because the same button serves each case.
        if (c.rightToLeft) button.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        CColorPopup* popup = OpenPopup(RGB(255, 0, 0));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->HasSystemCorners(), c.windows11);
        // The expected margin is scaled for the popup's own window: 4 pixels at 96 DPI, 6 at 144.
        const int margin = c.windows11 ? KTGetGlobalUtils().ScaleIntForWindow(4, popup->GetSafeHwnd()) : 0;
        EXPECT_EQ(popup->ColorBar().m_nExtraBorder, margin);
        EXPECT_EQ((popup->GetExStyle() & WS_EX_LAYOUTRTL) != 0, bool(c.rightToLeft));
        popup->DestroyWindow();
        button.m_pPopup = nullptr;
        if (c.rightToLeft) button.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    }
    SetProfileDwmComposition(false);
    data.bIsWindows11 = wasWindows11;
}

TEST_F(KTColorBarPopupTest, EachBoxIsFilledWithExactlyItsColourAtItsRectangle)
{
    // With no colour selected, none of the twenty boxes is the chosen one, so they can all be held
    // to the same pixels.
    CColorPopup* popup = OpenPopup(kNone);
    ASSERT_NE(popup, nullptr);
    CKTColorBar& bar = popup->ColorBar();
    CRect client;
    bar.GetClientRect(client);
    // The negative height follows the Windows convention for a bitmap stored top row first, so
    // canvas rows count downwards as client coordinates do.
    PixelCanvas canvas(client.Width(), -client.Height());
    CDC dc;
    dc.Attach(canvas.dc());
    bar.DoPaint(&dc);
    // A CDC deletes the device context it still holds when it is destroyed; this one belongs to
    // the canvas, so it must be let go first.
    dc.Detach();
    const int border = ::GetSystemMetrics(SM_CXBORDER);
    int probed = 0;
    for (int i = 0; i < 20; ++i) {
        const COLORREF color = ColorAt(i);
        CKTToolBarColorButton* box = BoxOf(bar, color);
        ASSERT_NE(box, nullptr) << i;
        // Inside the box's frame: the inner rectangle less one pixel right and bottom, less the frame.
        CRect fill = box->Rect();
        // With a border of 1, a box of (0, 0, 20, 20) shrinks to (2, 2, 18, 18), then to (2, 2,
        // 17, 17), and last to (3, 3, 16, 16). Pixel (2, 2) is then on the frame, which is the one
        // probed below as being of another colour.
        fill.DeflateRect(2 * border, 2 * border);
        fill.right -= 1;
        fill.bottom -= 1;
        fill.DeflateRect(1, 1);
        // An empty rectangle has no pixels to compare, so the fill check on it would prove
        // nothing.
        ASSERT_FALSE(fill.IsRectEmpty());
        EXPECT_TRUE(canvas.rectIs(fill, PixelOf(color))) << "box " << i;
        EXPECT_NE(canvas.rgb(fill.left - 1, fill.top - 1), PixelOf(color)) << "framed, box " << i;
        ++probed;
    }
    EXPECT_EQ(probed, 20);
    // Five columns: the sixth box starts the second row.
    EXPECT_EQ(BoxOf(bar, ColorAt(5))->Rect().left, BoxOf(bar, ColorAt(0))->Rect().left);
    // Equality, not just "below": the rows touch without a gap.
    EXPECT_EQ(BoxOf(bar, ColorAt(5))->Rect().top, BoxOf(bar, ColorAt(0))->Rect().bottom);
}

TEST_F(KTColorBarPopupTest, AChoiceReachesTheOwningControlOnceAndClosesThePopup)
{
    const struct Case {
        const char* why;
        bool automatic;
        COLORREF expected;
    } cases[] = {{"a box", false, ColorAt(7)}, {"automatic", true, kNone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The button serves both cases, so the count starts again for each.
        button.updates = 0;
        // The selected colour differs from both expected ones, so each case is a real change of
        // colour.
        CColorPopup* popup = OpenPopup(ColorAt(2));
        ASSERT_NE(popup, nullptr);
        // The handle is taken now because the click ends the popup; afterwards neither popup nor
        // bar may be used, and IsWindow() on the handle is the way to ask about it.
        const HWND window = popup->GetSafeHwnd();
        CKTColorBar& bar = popup->ColorBar();
        EXPECT_EQ(::GetCapture(), bar.GetSafeHwnd()) << "the bar holds the mouse";
        CKTToolBarColorButton* target = c.automatic ? TextButton(bar, false) : BoxOf(bar, c.expected);
        ASSERT_NE(target, nullptr);
        ClickAt(ScreenCentre(bar, target->Rect()));
        PumpUntilIdle();
        EXPECT_EQ(button.updates, 1);
        EXPECT_EQ(button.last, c.expected);
        EXPECT_EQ(button.GetColor(), c.expected);
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_EQ(button.m_pPopup, nullptr) << "the button forgets its popup";
    }
}

TEST_F(KTColorBarPopupTest, EscapeAndAPressOutsideCloseThePopupWithoutAChoice)
{
    // Two cases hand a message straight to the bar's filter, which must report it as handled; the
    // others go through a window or the mouse. The click at (600, 400) is on the 640 by 480
    // desktop but beyond the 400 by 300 frame.
    const struct Case {
        const char* why;
        std::function<void(CKTColorBar&)> act;
    } cases[] = {
        {"Escape through the bar's filter",
         [](CKTColorBar& bar) {
             MSG msg{bar.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
             EXPECT_TRUE(bar.PreTranslateMessage(&msg));
         }},
        {"Escape in the popup", [](CKTColorBar& bar) { bar.GetParent()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"a click outside", [](CKTColorBar&) { ClickAt(CPoint(600, 400)); }},
        {"a right press outside through the filter",
         [](CKTColorBar& bar) {
             // Mouse messages carry client coordinates, so (-50, -50) lies above and to the left
             // of the bar.
             MSG msg{bar.GetSafeHwnd(), WM_RBUTTONDOWN, 0, MAKELPARAM(-50, -50), 0, {}};
             EXPECT_TRUE(bar.PreTranslateMessage(&msg));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        button.updates = 0;
        CColorPopup* popup = OpenPopup(kNone);
        ASSERT_NE(popup, nullptr);
        const HWND window = popup->GetSafeHwnd();
        c.act(popup->ColorBar());
        PumpUntilIdle();
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_EQ(button.updates, 0);
    }
}

TEST_F(KTColorBarPopupTest, ABarWithoutOwnerSendsItsCommandAndRecordsTheColour)
{
    // A colour menu button of the command on a toolbar shows each choice.
    CKTToolBar toolbar;
    ASSERT_TRUE(toolbar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE810));
    // Handed to the toolbar below and not deleted by the test; the pointer is good for as long as
    // the toolbar keeps its button.
    auto* menuButton = new CKTColorMenuButton(kBarCommand, -1, "Colour");
    toolbar.InsertButtonObject(menuButton);
    // No text is given for the "other" button and no colour button is named in the last argument,
    // so the choice has to travel as kBarCommand.
    CKTColorBar bar(Colors(12).array, kNone, "Automatic", nullptr, nullptr, CList<COLORREF, COLORREF>(), 4, -1, -1,
                    RGB(0, 0, 0), kBarCommand, nullptr);
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE, 5));
    bar.SetOwner(frame);
    // Gives the bar room for its boxes, to the right of the fixture's button, which ends at x =
    // 90, so clicks on the boxes do not land on that button.
    bar.MoveWindow(100, 50, 200, 150);
    const COLORREF chosen = ColorAt(5);
    ClickAt(ScreenCentre(bar, BoxOf(bar, chosen)->Rect()));
    PumpUntilIdle();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kBarCommand});
    EXPECT_EQ(CKTColorBar::LastColorOf(kBarCommand), chosen);
    EXPECT_EQ(menuButton->GetColor(), chosen);
    EXPECT_EQ(bar.GetColor(), chosen) << "the bar selects it";
    EXPECT_TRUE(BoxOf(bar, chosen)->m_bChecked);
    // Emptied so that the second comparison sees the automatic choice alone.
    frame->commands.clear();
    ClickAt(ScreenCentre(bar, TextButton(bar, false)->Rect()));
    PumpUntilIdle();
    EXPECT_EQ(frame->commands, std::vector<UINT>{kBarCommand});
    EXPECT_EQ(CKTColorBar::LastColorOf(kBarCommand), kNone) << "automatic chooses -1";
    EXPECT_EQ(menuButton->GetColor(), kNone);
    bar.DestroyWindow();
    toolbar.DestroyWindow();
}

// A box chosen in the popup of a colour menu button goes to that button,
// which keeps it for its command, and the button's command runs once; the
// popup closes. Nothing reaches a colour button control.
TEST_F(KTColorBarPopupTest, AChoiceInAColourMenuButtonsPopupGoesToTheButtonAndRunsItsCommand)
{
    CKTToolBar toolbar;
    ASSERT_TRUE(toolbar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE811));
    auto* menuButton = new DroppingColorMenuButton(kBarCommand, -1, "Colour");
    toolbar.InsertButtonObject(menuButton);
    toolbar.MoveWindow(0, 0, 200, 30);
    // Both rounds use the same button, so the second starts with ColorAt(7) kept from the first,
    // and choosing automatic must replace it with kNone.
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "automatic" : "a box");
        frame->commands.clear();
        ASSERT_TRUE(menuButton->OpenPopupMenu(&toolbar));
        auto* popup = dynamic_cast<CColorPopup*>(menuButton->GetPopupMenu());
        ASSERT_NE(popup, nullptr);
        const HWND window = popup->GetSafeHwnd();
        CKTColorBar& bar = popup->ColorBar();
        EXPECT_EQ(bar.GetColorMenuButton(), menuButton);
        const COLORREF chosen = automatic ? kNone : ColorAt(7);
        ClickAt(ScreenCentre(bar, automatic ? TextButton(bar, false)->Rect() : BoxOf(bar, chosen)->Rect()));
        PumpUntilIdle();
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_EQ(menuButton->GetColor(), chosen);
        // Asks by command id instead of through the button, which shows that the choice was
        // recorded for the command too.
        EXPECT_EQ(CKTColorMenuButton::GetColorByCmdID(kBarCommand), chosen);
        EXPECT_EQ(frame->commands, std::vector<UINT>{kBarCommand});
        // Needs no reset between rounds: the fixture's button is new for each test and its count
        // must stay 0 throughout.
        EXPECT_EQ(button.updates, 0);
    }
    toolbar.DestroyWindow();
}

TEST_F(KTColorBarPopupTest, WithTheSystemDialogOptionOtherOpensTheSystemColourDialogAndTakesItsAnswer)
{
    // FALSE selects the system's dialog; the next test leaves this call out and gets the toolkit's
    // own.
    button.SetOtherItem("Other...", FALSE);
    // OK after picking a basic colour: the button takes it. Cancel: nothing, the popup closes.
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        button.updates = 0;
        frame->waitsWithoutStep = 0;
        CColorPopup* popup = OpenPopup(ColorAt(3));
        ASSERT_NE(popup, nullptr);
        const HWND window = popup->GetSafeHwnd();
        CKTColorBar& bar = popup->ColorBar();
        if (ok) {
            frame->steps.push_back([](HWND dialog) {
                HWND grid = ::GetDlgItem(dialog, COLOR_BOX1);
                RECT cells{};
                ::GetClientRect(grid, &cells);
                // Basic colour 13 in a grid of 8 columns and 6 rows is at column 13 % 8 = 5 and
                // row 13 / 8 = 1, both counted from 0. The sixteenth and the twelfth add half a
                // cell to reach its middle: in a 160 by 120 grid the point is (110, 30).
                POINT point{(13 % 8) * cells.right / 8 + cells.right / 16, (13 / 8) * cells.bottom / 6 + cells.bottom / 12};
                ::ClientToScreen(grid, &point);
                ClickAt(point);
            });
            // A step of its own, so Return is pressed at the next idle wait, once the dialog has
            // dealt with the click.
            frame->steps.push_back([](HWND) { PressKey(VK_RETURN); });
        }
        ClickAt(ScreenCentre(bar, TextButton(bar, true)->Rect()));
        PumpUntilIdle();
        EXPECT_FALSE(::IsWindow(window));
        if (ok) {
            EXPECT_EQ(button.updates, 1);
            EXPECT_EQ(button.last, marlevo::commdlg::BasicColours()[13]);
            EXPECT_EQ(frame->waitsWithoutStep, 0);
        } else {
            EXPECT_EQ(button.updates, 0);
            // No steps were queued for this round, so the frame cancelled the dialog at its first
            // wait, and one wait means one dialog.
            EXPECT_EQ(frame->waitsWithoutStep, 1);
        }
        EXPECT_TRUE(frame->steps.empty());
    }
}

TEST_F(KTColorBarPopupTest, WithoutTheSystemDialogOptionOtherOpensTheToolkitColourDialog)
{
    CColorPopup* popup = OpenPopup(ColorAt(3));
    ASSERT_NE(popup, nullptr);
    CKTColorBar& bar = popup->ColorBar();
    // Set from inside the dialog, so it stays false if no dialog opens at all. The step captures
    // it by reference, which holds because the step runs before this test returns.
    bool toolkitDialog = false;
    frame->steps.push_back([&](HWND dialog) {
        // The toolkit's dialog: its sheet over the placeholder and its preview.
        toolkitDialog = ::GetDlgItem(dialog, int(CKTColorDialog::kPlaceholderId)) != nullptr &&
                        ::GetDlgItem(dialog, int(CKTColorDialog::kPreviewId)) != nullptr;
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    ClickAt(ScreenCentre(bar, TextButton(bar, true)->Rect()));
    PumpUntilIdle();
    EXPECT_TRUE(toolkitDialog);
    EXPECT_EQ(button.updates, 1);
    EXPECT_EQ(button.last, ColorAt(3)) << "OK keeps the colour it opened with";
}

TEST_F(KTColorBarPopupTest, APopupDestroyedWhileTheDialogRunsIsNeverTouched)
{
    button.SetOtherItem("Other...", FALSE);
    CColorPopup* popup = OpenPopup(kNone);
    ASSERT_NE(popup, nullptr);
    const HWND window = popup->GetSafeHwnd();
    CKTColorBar& bar = popup->ColorBar();
    // Destroys the popup while its bar is still waiting for the dialog, then ends the dialog with
    // OK, so that a colour does come back with no bar left to take it. The window handle is
    // captured by value; the bar reference must not be used once this has run.
    frame->steps.push_back([window](HWND dialog) {
        ::DestroyWindow(window);
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    ClickAt(ScreenCentre(bar, TextButton(bar, true)->Rect()));
    PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(button.updates, 0) << "the choice of a bar that went is dropped";
    EXPECT_EQ(button.m_pPopup, nullptr);
}

// A bar a grid owns gives the grid its choice once, asks it for its boxes,
// tells it of the closing and sends no command; a grid gone while the
// popup is open is told nothing.
TEST_F(KTColorBarPopupTest, AGridOwnerTakesTheChoiceAndHearsOfTheClosing)
{
    for (bool gridGoes : {false, true}) {
        SCOPED_TRACE(gridGoes ? "the grid gone first" : "the grid there");
        // Unlike the frame, the grid is deleted by the test itself, in whichever branch destroys
        // its window.
        auto* grid = new CountingGrid;
        ASSERT_TRUE(grid->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(100, 10, 300, 200),
                                   frame, 78));
        frame->commands.clear();
        // The popup does carry kBarCommand, so the empty command list checked below shows that
        // having a grid as owner is what keeps the command from being sent.
        auto* popup = new CColorPopup(Colors(12).array, kNone, "Automatic", nullptr, nullptr,
                                      CList<COLORREF, COLORREF>(), 4, -1, -1, RGB(0, 0, 0), kBarCommand, nullptr);
        // Set before the popup opens, so the bar knows its grid from its first painting on.
        popup->ColorBar().SetOwnerGrid(grid);
        CRect rect;
        grid->GetWindowRect(rect);
        ASSERT_TRUE(popup->CreatePopup(grid, rect.left, rect.top + 20, nullptr));
        const HWND window = popup->GetSafeHwnd();
        CKTColorBar& bar = popup->ColorBar();
        // Forces the pending paint to happen now, so the grid has been asked for boxes before the
        // count is read.
        bar.UpdateWindow();
        EXPECT_GT(grid->boxesAsked, 0);
        if (gridGoes) {
            // The grid goes both as window and as object while the popup stays open, so the click
            // that follows must work without it. The null pointer then tells the end of the loop
            // that there is nothing left to check or free.
            grid->DestroyWindow();
            delete grid;
            grid = nullptr;
            EXPECT_EQ(bar.GetOwnerGrid(), nullptr);
        }
        ClickAt(ScreenCentre(bar, BoxOf(bar, ColorAt(2))->Rect()));
        PumpUntilIdle();
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_TRUE(frame->commands.empty());
        if (grid != nullptr) {
            EXPECT_EQ(grid->updates, 1);
            EXPECT_EQ(grid->last, ColorAt(2));
            // The choice itself closes the popup, and the grid must hear of that closing once, not
            // once for the choice and again for the window.
            EXPECT_EQ(grid->closings, 1);
            grid->DestroyWindow();
            delete grid;
        }
    }
}

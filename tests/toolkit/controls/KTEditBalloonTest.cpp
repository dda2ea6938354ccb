// The themed edit's balloon tips: in the looks' style a notification popup
// window points at the caret, is refilled in place when shown again and
// closes on a text change, a caret move by a key, focus loss, a moved edit,
// a null record and after its delay; outside that style the system's
// balloon shows. A picture of the balloon under its edit.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>

#include "ControlsTestSupport.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTPopupWindow.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"
#include "toolkit/toolbars/KTPopupDlg.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpAppUntilIdle;

// Each test gets a fresh stage and one focused edit, raises a tip with Show, finds the popup
// through Balloon and moves the headless clock with Advance. The members are public because the
// table of closing actions reaches them through a plain BalloonTest reference, which C++ refuses
// for protected members even inside a derived test class.
class BalloonTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ::SetCursorPos(790, 590);
        edit = std::make_unique<CKTEdit>();
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs. The
        // edit object exists by then and only its window may be missing.
        ASSERT_TRUE(edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                   CRect(20, 20, 220, 44), &stage.Parent(), 300));
        // The window only borrows this font. The test of the beak reads its line height back
        // through GetFont.
        edit->SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(stage.Parent().GetSafeHwnd()).GetSafeHandle()));
        edit->SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
        // The caret belongs to the window with the focus, and the balloon is placed by the caret.
        edit->SetFocus();
        PumpAppUntilIdle();
    }
    void TearDown() override
    {
        // The window goes before the pump, so what its end leaves in the queue is handled while
        // the edit object and the stage still live.
        if (edit->GetSafeHwnd() != nullptr) edit->DestroyWindow();
        PumpAppUntilIdle();
    }
    // The result is taken before the pump: it says that the edit accepted the tip, not that the
    // balloon is still open afterwards.
    BOOL Show(const char16_t* title, const char16_t* text, int icon = TTI_INFO)
    {
        const BOOL shown = edit->ShowBalloonTip(title, text, icon);
        PumpAppUntilIdle();
        return shown;
    }
    // Looks the window up anew on each call. The permanent map holds only windows with a lasting
    // CWnd object, so no temporary wrapper comes back; no balloon, or a window of another class,
    // gives null.
    CKTPopupWindow* Balloon()
    {
        const HWND window = edit->GetBalloonWindow();
        return window != nullptr ? dynamic_cast<CKTPopupWindow*>(CWnd::FromHandlePermanent(window)) : nullptr;
    }
    static void Advance(DWORD milliseconds)
    {
        // Time goes in steps of 50 ms with a pump after each, so a timer that falls due on the way
        // runs before the clock moves on. The span is rounded up to whole steps: 120 takes three
        // steps and moves the clock by 150.
        for (DWORD done = 0; done < milliseconds; done += 50) {
            HeadlessDesktop::AdvanceTime(50);
            PumpAppUntilIdle();
        }
    }
    CString Message()
    {
        CString text;
        // No balloon and a balloon without a message control both give an empty string, so an
        // empty result alone does not prove that a balloon is open.
        if (Balloon() != nullptr && Balloon()->GetDialog()->GetMessageStatic() != nullptr)
            Balloon()->GetDialog()->GetMessageStatic()->GetWindowText(text);
        return text;
    }

    // Declared before the edit and so destroyed after it: the parent window outlives its child.
    Stage stage{96, 400, 300};
    std::unique_ptr<CKTEdit> edit;
};

}  // namespace

TEST_F(BalloonTest, PointsAtTheCaretInTheTooltipThemeAndIsRefilledInPlace)
{
    ASSERT_TRUE(Show(u"Incorrect filename.", u"a?b"));
    CKTPopupWindow* balloon = Balloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetOwner(), edit.get());
    EXPECT_EQ(balloon->GetTheme(), CKTPopupWindow::kThemeToolTip);
    EXPECT_EQ(balloon->m_nBeakLocation, CKTPopupWindow::kBeakTopLeft);
    EXPECT_EQ(balloon->GetCloseButton(), nullptr);
    EXPECT_EQ(balloon->GetAutoCloseTime(), 8000);
    EXPECT_NE(balloon->GetShadow(), nullptr);
    EXPECT_EQ(Message(), CString("a?b"));
    // The beak's tip: 2 pixels right of the caret, a line and one pixel below it.
    POINT caret{};
    ::GetCaretPos(&caret);
    // GetCaretPos answers in client coordinates, while the balloon's rectangle is in screen
    // coordinates.
    CPoint anchor(caret);
    edit->ClientToScreen(&anchor);
    TEXTMETRIC metrics{};
    {
        CClientDC dc(edit.get());
        // The DC starts with the system font, so the edit's own font must be selected to measure
        // its line. The old one goes back before the DC is released.
        CGdiObject* old = dc.SelectObject(edit->GetFont());
        dc.GetTextMetrics(&metrics);
        dc.SelectObject(old);
    }
    // With a line height of 13 the expected tip lies 14 pixels below the top of the caret.
    anchor.Offset(2, metrics.tmHeight + 1);
    CRect rect;
    balloon->GetWindowRect(rect);
    CRect insets;
    POINT points[3];
    balloon->GetBeakPoints(insets, points, FALSE);
    // The beak's middle point is the tip, counted from the window's corner. With the window's top
    // at 100 and a tip at y 0, the balloon points at y 101.
    EXPECT_EQ(CPoint(rect.left + points[1].x, rect.top + points[1].y + 1), anchor);

    // Shown again: the same window with the new text.
    const HWND window = balloon->GetSafeHwnd();
    // The angle brackets must come back as typed, not be taken for markup.
    ASSERT_TRUE(Show(u"Incorrect filename.", u"a much longer file name that does not fit <here>"));
    EXPECT_EQ(edit->GetBalloonWindow(), window);
    EXPECT_EQ(Message(), CString("a much longer file name that does not fit <here>"));
}

TEST_F(BalloonTest, ClosesOnTextChangeCaretKeyFocusLossMoveNullRecordHideAndDelay)
{
    // One row for each way to close. The lambdas capture nothing, which lets them convert to plain
    // function pointers; what they need comes in through the reference.
    const struct Case {
        const char* why;
        void (*close)(BalloonTest&);
    } cases[] = {
        {"text change", [](BalloonTest&) { marlevo::testkit::TypeText("x"); }},
        {"caret key", [](BalloonTest&) { marlevo::testkit::PressKey(VK_HOME); }},
        {"focus loss", [](BalloonTest& t) { t.stage.Parent().SetFocus(); }},
        {"the edit moves (within a tenth of a second)",
         [](BalloonTest& t) {
             // The size flag makes the two zeros count for nothing: only x changes, from 20 to 30.
             t.edit->SetWindowPos(nullptr, 30, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
             Advance(100);
         }},
        {"a null record", [](BalloonTest& t) { t.edit->SendMessage(EM_SHOWBALLOONTIP, 0, 0); }},
        {"the hide message", [](BalloonTest& t) { EXPECT_TRUE(t.edit->HideBalloonTip()); }},
        {"eight seconds", [](BalloonTest&) { Advance(8000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The rows share one edit, so this undoes what the row before left: a typed letter, a
        // moved caret, the focus on the parent or a shifted edit. It must come before Show, since
        // these same changes would close the new balloon.
        edit->SetWindowText("ab");
        // The caret stands at the end, so the Home key really moves it.
        edit->SetSel(2, 2);
        edit->SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        edit->SetFocus();
        PumpAppUntilIdle();
        ASSERT_TRUE(Show(u"Note", u"Here"));
        // The handle is kept because the edit is expected to return null once the balloon has
        // closed.
        const HWND window = edit->GetBalloonWindow();
        ASSERT_TRUE(::IsWindow(window));
        // Twice the time the moved edit gets to be noticed and far below the 8000 ms delay, so a
        // balloon that closes later was closed by the row's own action.
        Advance(200);
        ASSERT_TRUE(::IsWindow(window)) << "open until something closes it";
        c.close(*this);
        PumpAppUntilIdle();
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_EQ(edit->GetBalloonWindow(), nullptr);
    }
}

TEST_F(BalloonTest, OutsideTheLooksStyleTheSystemShowsItsOwn)
{
    // Showing still succeeds here; the null balloon window tells that the toolkit made no popup
    // for it.
    edit->SendMessage(VIVI_ONSETCONTROLVMMODE, FALSE);
    ASSERT_TRUE(Show(u"Note", u"Here"));
    EXPECT_EQ(edit->GetBalloonWindow(), nullptr);
    // The second way to the system's balloon: the edit is back in the looks' style, but toolkit
    // balloons are switched off. The switch is static and so reaches beyond this edit.
    CKTEdit::s_bToolkitBalloons = FALSE;
    edit->SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
    ASSERT_TRUE(Show(u"Note", u"Here"));
    EXPECT_EQ(edit->GetBalloonWindow(), nullptr);
    CKTEdit::s_bToolkitBalloons = TRUE;
}

// Tolerance 0: the same drawing calls on the same headless screen.
TEST_F(BalloonTest, PictureOfTheBalloonUnderItsEdit)
{
    edit->SetWindowText("report?.ts");
    // The text has ten characters, so the caret stands behind the last one and the beak points
    // there.
    edit->SetSel(10, 10);
    ASSERT_TRUE(Show(u"Incorrect filename.", u"report?.ts", TTI_ERROR));
    ASSERT_NE(Balloon(), nullptr);
    CRect area;
    edit->GetWindowRect(area);
    CRect balloon;
    Balloon()->GetWindowRect(balloon);
    // One rectangle around both windows, so the picture also fixes where the balloon sits against
    // the edit.
    area.UnionRect(area, balloon);
    area.InflateRect(0, 0, 8, 8);  // the shadow
    marlevo::testkit::PixelCanvas canvas(area.Width(), -area.Height());
    // Edit and balloon are separate windows, and the screen's DC shows them together as they lie
    // on the desktop.
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas.dc(), 0, 0, area.Width(), area.Height(), screen, area.left, area.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(canvas, controls_test::Golden("edit_balloon"), 0,
                                                      "edit_balloon"));
}

// In the 2012 studio look's three styles, chosen as the program chooses a
// look: the balloon in the look's popup colours under its edit, one row per
// style (Light, Dark, Blue). Tolerance 0 as above; golden looked at.
TEST_F(BalloonTest, PicturesOfTheBalloonInThe2012StudioLook)
{
    using Look = CKTVisualManagerVS2012;
    constexpr int kRowWidth = 340, kRowHeight = 150;
    const Look::VS2012Style styles[] = {Look::VS2012_Light, Look::VS2012_Dark, Look::VS2012_Blue};
    // Three rows of 150 give a sheet of 340 by 450. The count is cast to int so that the product
    // with the negative height stays signed.
    marlevo::testkit::PixelCanvas sheet(kRowWidth, -kRowHeight * int(std::size(styles)));
    int y = 0;
    for (const Look::VS2012Style style : styles) {
        SCOPED_TRACE(int(style));
        // Style and accent are statics of the look, set before the manager is chosen.
        Look::m_Style = style;
        Look::m_AccentColorType = Look::kKeepAccent;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        edit->SetWindowText("report?.ts");
        edit->SetSel(10, 10);
        ASSERT_TRUE(Show(u"Incorrect filename.", u"report?.ts", TTI_ERROR));
        ASSERT_NE(Balloon(), nullptr);
        ::RedrawWindow(nullptr, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpAppUntilIdle();
        CRect edge;
        // Each row starts at the parent's corner, not the balloon's, so a balloon that shifts
        // between styles shows up in the picture.
        stage.Parent().GetWindowRect(edge);
        HDC screen = ::GetDC(nullptr);
        ::BitBlt(sheet.dc(), 0, y, kRowWidth, kRowHeight, screen, edge.left, edge.top, SRCCOPY);
        ::ReleaseDC(nullptr, screen);
        edit->SendMessage(EM_SHOWBALLOONTIP, 0, 0);  // a null record closes it
        Advance(1000);  // its closing over
        // A balloon still open would be refilled in place by the next Show; each style is to get a
        // newly built one.
        EXPECT_EQ(edit->GetBalloonWindow(), nullptr);
        y += kRowHeight;
    }
    // The manager, the style and the accent are shared by the whole process. Without this the
    // tests that follow would start in the last row's Blue.
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::DestroyCurrent(FALSE);
    Look::m_Style = Look::VS2012_Light;
    Look::m_AccentColorType = 0;
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(sheet, controls_test::Golden("edit_balloon_vs2012"), 0,
                                                      "edit_balloon_vs2012"));
}

// The dialog bar: a pane made from a dialog template that scrolls its
// content with the pane's scroll buttons when the pane is smaller than the
// dialog; its first show and the system keys after it reach its controls;
// on a rebar its band follows the bar's minimum size to a new DPI.
#include <gtest/gtest.h>

#include <afx.h>

#include "DockingFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "platform/afxole/COccManager.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/display/Screen.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/docking/KTDialogBar.h"
#include "toolkit/docking/KTReBar.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

constexpr UINT kBarTemplate = 9540;   // 300 x 400 pixels at 96 DPI
constexpr UINT kMissingTemplate = 9599;
constexpr UINT kEditId = 1001;
constexpr UINT kBarId = 0xE840;

class DialogBarTest : public dockingtest::DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        frame = MakeFrame(CRect(0, 0, 600, 460));
    }
    // The bar made from the test template, resized to the pane size.
    void MakeBar(CSize pane)
    {
        ASSERT_TRUE(bar.Create("Settings", frame, FALSE, kBarTemplate, WS_VISIBLE | kBarAlignLeft, kBarId));
        Resize(pane);
    }
    void Resize(CSize pane)
    {
        bar.SetWindowPos(nullptr, 10, 10, pane.cx, pane.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        PumpUntilIdle();
    }
    CRect ChildRect(UINT id) const { return dockingtest::RectInParent(*bar.GetDlgItem(static_cast<int>(id))); }
    BOOL Shown(UINT hit) const
    {
        CKTDockingBarScrollButton* button = bar.GetScrollButton(hit);
        return button != nullptr && !button->m_bHidden;
    }
    // The middle of a scroll button on the screen.
    CPoint ButtonCentre(UINT hit) const
    {
        CRect rect;
        bar.GetScrollButton(hit)->GetRect(rect);
        CRect window;
        bar.GetWindowRect(window);
        return rect.CenterPoint() + window.TopLeft();
    }

    dockingtest::TestFrame* frame = nullptr;
    CKTDialogBar bar;
};

TEST_F(DialogBarTest, ContentLargerThanThePaneScrollsWithTheScrollButtons)
{
    MakeBar(CSize(200, 200));
    EXPECT_EQ(bar.GetContentSize(), CSize(300, 400));
    const int s = bar.GetScrollButtonSize();
    EXPECT_EQ(s, 13);
    // Buttons toward the end only: the content is at its start.
    EXPECT_FALSE(Shown(kScrollUp));
    EXPECT_TRUE(Shown(kScrollDown));
    EXPECT_FALSE(Shown(kScrollLeft));
    EXPECT_TRUE(Shown(kScrollRight));
    CRect client;
    bar.GetClientRect(client);
    EXPECT_EQ(client.Size(), CSize(200 - s, 200 - s));
    EXPECT_EQ(bar.GetScrollRange(), CSize(300 - client.Width(), 400 - client.Height()));

    const CRect edit = ChildRect(kEditId);
    bar.OnScroll(0x01FF);  // one line down from the start
    EXPECT_EQ(bar.GetScrollPos(), CPoint(0, 5 + s));
    EXPECT_EQ(ChildRect(kEditId), edit - CPoint(0, 5 + s));
    bar.OnScroll(0xFF01);  // one line right
    EXPECT_EQ(bar.GetScrollPos(), CPoint(5 + s, 5 + s));
    EXPECT_EQ(ChildRect(kEditId), edit - CPoint(5 + s, 5 + s));
    // A step back that nearly reaches the start goes all the way.
    bar.OnScroll(0x00FF);
    EXPECT_EQ(bar.GetScrollPos().y, 0);
    // To the end, clamped to the range.
    bar.OnScroll(0x07FF);
    EXPECT_EQ(bar.GetScrollPos().y, bar.GetScrollRange().cy);

    // A pane larger than the dialog: nothing scrolls, the content is back at 0.
    Resize(CSize(400, 500));
    EXPECT_EQ(bar.GetScrollRange(), CSize(0, 0));
    EXPECT_EQ(bar.GetScrollPos(), CPoint(0, 0));
    EXPECT_EQ(ChildRect(kEditId), edit);
    for (UINT hit : {kScrollUp, kScrollDown, kScrollLeft, kScrollRight}) EXPECT_FALSE(Shown(hit)) << hit;
    bar.GetClientRect(client);
    EXPECT_EQ(client.Size(), CSize(400, 500));
}

// The wheel scrolls the content a line a notch where it can; with Shift or
// Ctrl, or toward a side it cannot go, the wheel is not the pane's.
TEST_F(DialogBarTest, TheWheelScrollsTheContentALineANotch)
{
    MakeBar(CSize(200, 200));
    const int s = bar.GetScrollButtonSize();
    const auto wheel = [this](WORD keys, short delta) {
        return bar.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(delta)), MAKELPARAM(100, 100));
    };
    const struct {
        const char* why;
        WORD keys;
        short delta;
        LRESULT handled;
        int y;
    } rows[] = {
        {"up at the start: nothing to scroll", 0, 120, FALSE, 0},
        {"down a notch", 0, -120, TRUE, 5 + s},
        {"down with Ctrl: not the pane's", MK_CONTROL, -120, FALSE, 5 + s},
        {"down with Shift: not the pane's", MK_SHIFT, -120, FALSE, 5 + s},
        {"back up", 0, 120, TRUE, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(wheel(row.keys, row.delta), row.handled) << row.why;
        EXPECT_EQ(bar.GetScrollPos().y, row.y) << row.why;
    }
    EXPECT_FALSE(Shown(kScrollUp)) << "the buttons follow the content";
}

TEST_F(DialogBarTest, HoldingAScrollButtonRepeatsOnTheClockAndADoubleClickJumpsToTheEnd)
{
    MakeBar(CSize(200, 200));
    const int s = bar.GetScrollButtonSize();
    // 200 ms held: the press, then one step per 50 ms tick.
    marlevo::testkit::HoldButton(ButtonCentre(kScrollDown), 200);
    const int afterHold = bar.GetScrollPos().y;
    EXPECT_GE(afterHold, 5 + s + 3 * 5);
    EXPECT_LE(afterHold, 5 + s + 4 * 5);
    EXPECT_TRUE(Shown(kScrollUp));  // the content can go back now
    HeadlessDesktop::AdvanceTime(500);
    PumpUntilIdle();
    EXPECT_EQ(bar.GetScrollPos().y, afterHold) << "released: no more steps";

    marlevo::testkit::DoubleClickAt(ButtonCentre(kScrollDown));
    PumpUntilIdle();
    EXPECT_EQ(bar.GetScrollPos().y, bar.GetScrollRange().cy);
    EXPECT_FALSE(Shown(kScrollDown));
}

TEST_F(DialogBarTest, ScrollingOffKeepsNoContentSize)
{
    bar.EnableScrolling(FALSE);
    MakeBar(CSize(200, 200));
    EXPECT_EQ(bar.GetContentSize(), CSize(0, 0));
    bar.OnScroll(0x0101);
    EXPECT_EQ(bar.GetScrollPos(), CPoint(0, 0));
    for (UINT hit : {kScrollUp, kScrollDown, kScrollLeft, kScrollRight}) EXPECT_FALSE(Shown(hit)) << hit;
}

TEST_F(DialogBarTest, TheThemedFlagAnswersThroughEveryPointer)
{
    for (BOOL themed : {TRUE, FALSE}) {
        bar.EnableVisualManagerStyle(themed);
        const CKTWnd& window = bar;
        EXPECT_EQ(window.IsVisualManagerStyle(), themed) << "the looks ask through the window";
        EXPECT_EQ(bar.GetDlgImpl().m_bThemedControls, themed) << "the dialog implementation themes the controls";
    }
}

TEST_F(DialogBarTest, ATemplateThatCannotBeMadeLeavesNoWindow)
{
    const CWnd* before = frame->GetWindow(GW_CHILD);
    EXPECT_FALSE(bar.Create("Missing", frame, FALSE, kMissingTemplate, WS_VISIBLE | kBarAlignLeft, kBarId));
    EXPECT_EQ(bar.GetSafeHwnd(), nullptr);
    EXPECT_EQ(frame->GetWindow(GW_CHILD), before);
    EXPECT_EQ(frame->GetDlgItem(static_cast<int>(kBarId)), nullptr);
}

// Controls named by class id in the templates: the test offers a gauge (a
// static window standing in for a control from outside the program) and a
// class whose maker always fails; a third class id is registered by nobody.
constexpr UINT kOleTemplate = 9541;
constexpr UINT kOleUnknownTemplate = 9542;
constexpr UINT kOleFailingTemplate = 9543;
constexpr UINT kGaugeId = 1003;
constexpr char kGaugeClass[] = "{6B3C1E2A-0F4D-4C8E-9A51-3D2E7B8C9F10}";
constexpr char kFailingClass[] = "{A4E2C9B1-7D3F-4E5A-B6C8-2F1D0E9A8B7C}";

class DialogBarControlsTest : public DialogBarTest {
protected:
    void SetUp() override
    {
        DialogBarTest::SetUp();
        AfxEnableControlContainer();
        ASSERT_TRUE(AfxRegisterOleControlClass(
            kGaugeClass, [this](HWND parent, const marlevo::dialog::DialogItemTemplate& item, const RECT& rect) {
                gauge = ::CreateWindowExA(item.exStyle, "Static", item.title.text.c_str(), item.style | WS_CHILD,
                                          rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), nullptr, nullptr);
                return gauge;
            }));
        ASSERT_TRUE(AfxRegisterOleControlClass(
            kFailingClass, [](HWND, const marlevo::dialog::DialogItemTemplate&, const RECT&) { return HWND{}; }));
    }
    void TearDown() override
    {
        AfxUnregisterOleControlClass(kGaugeClass);
        AfxUnregisterOleControlClass(kFailingClass);
        DialogBarTest::TearDown();
    }

    HWND gauge = nullptr;  // the last gauge made
};

// The gauge is made as a child of the bar at its template place, with the
// bar's font, beside the template's plain controls.
TEST_F(DialogBarControlsTest, ATemplateWithAControlOfARegisteredClassMakesIt)
{
    ASSERT_TRUE(bar.Create("Gauge", frame, FALSE, kOleTemplate, WS_VISIBLE | kBarAlignLeft, kBarId));
    CWnd* made = bar.GetDlgItem(static_cast<int>(kGaugeId));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSafeHwnd(), gauge);
    CString text;
    made->GetWindowText(text);
    EXPECT_EQ(text, "Gauge");
    CRect expected(10, 30, 90, 50);
    ::MapDialogRect(bar.GetSafeHwnd(), expected);
    EXPECT_EQ(dockingtest::RectInParent(*made), expected);
    EXPECT_EQ(made->SendMessage(WM_GETFONT), bar.SendMessage(WM_GETFONT));
    EXPECT_NE(bar.GetDlgItem(static_cast<int>(kEditId)), nullptr) << "the plain controls are made as before";
}

// A control that cannot be made, by an unknown class id or a maker that
// fails, fails the bar: no bar window, and the gauge made before it is gone.
TEST_F(DialogBarControlsTest, AControlThatCannotBeMadeFailsTheBarWithNoWindowLeft)
{
    for (UINT templateId : {kOleUnknownTemplate, kOleFailingTemplate}) {
        SCOPED_TRACE(templateId);
        gauge = nullptr;
        const CWnd* before = frame->GetWindow(GW_CHILD);
        EXPECT_FALSE(bar.Create("Gauge", frame, FALSE, templateId, WS_VISIBLE | kBarAlignLeft, kBarId));
        EXPECT_EQ(bar.GetSafeHwnd(), nullptr);
        ASSERT_NE(gauge, nullptr) << "the gauge before the failing control was made";
        EXPECT_FALSE(::IsWindow(gauge));
        EXPECT_EQ(frame->GetWindow(GW_CHILD), before);
        EXPECT_EQ(frame->GetDlgItem(static_cast<int>(kBarId)), nullptr);
    }
}

// A plain pane scrolls nothing: its scroll buttons stay hidden at any size.
TEST_F(DialogBarTest, APlainPaneNeverShowsScrollButtons)
{
    CKTDockingControlBar pane;
    ASSERT_TRUE(pane.CreatePane("Plain", frame, CRect(0, 0, 80, 80), FALSE, 0xE841, WS_CHILD | WS_VISIBLE));
    pane.SetWindowPos(nullptr, 0, 0, 60, 60, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpUntilIdle();
    for (UINT hit : {kScrollUp, kScrollDown, kScrollLeft, kScrollRight}) {
        EXPECT_TRUE(pane.GetScrollButton(hit)->m_bHidden) << hit;
    }
    CRect client;
    pane.GetClientRect(client);
    EXPECT_EQ(client.Size(), CSize(60, 60));
    pane.DestroyWindow();
}

// A control of the bar that notes the underline notices it is sent.
class CueControl : public CWnd {
public:
    std::vector<WPARAM> notices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VIVI_ONCHANGEUNDERLINE) notices.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(DialogBarTest, TheFirstShowTellsTheControlsOnceAndSystemKeysTellThemAfterIt)
{
    const BOOL savedCues = globalData.bSysKeyboardCues;
    globalData.bSysKeyboardCues = FALSE;
    ASSERT_TRUE(bar.Create("Settings", frame, FALSE, kBarTemplate, kBarAlignLeft, kBarId));
    CueControl control;
    ASSERT_TRUE(control.Create(AfxRegisterWndClass(0), "cue", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &bar, 77));
    MSG alt{bar.GetSafeHwnd(), WM_SYSKEYDOWN, VK_MENU, 0x20000000, 0, {0, 0}};
    bar.PreTranslateMessage(&alt);
    EXPECT_TRUE(control.notices.empty()) << "not shown yet";
    bar.ShowBar(TRUE, FALSE, FALSE);
    EXPECT_EQ(control.notices, std::vector<WPARAM>({0}));
    bar.ShowBar(FALSE, FALSE, FALSE);
    bar.ShowBar(TRUE, FALSE, FALSE);
    EXPECT_EQ(control.notices, std::vector<WPARAM>({0})) << "only the first show";
    bar.PreTranslateMessage(&alt);
    EXPECT_EQ(control.notices, std::vector<WPARAM>({0, 1}));
    control.DestroyWindow();
    globalData.bSysKeyboardCues = savedCues;
}

TEST_F(DialogBarTest, OnARebarItsBandTakesTheScaledMinimumSizeAtANewDpi)
{
    const marlevo::display::ScreenConfig saved = marlevo::display::Screen::instance().config();
    const DPI_AWARENESS_CONTEXT savedAwareness = GetThreadDpiAwarenessContext();
    CKTReBar rebar;
    ASSERT_TRUE(rebar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE804));
    ASSERT_TRUE(bar.Create("Settings", &rebar, FALSE, kBarTemplate, WS_VISIBLE | kBarAlignTop, kBarId));
    ASSERT_TRUE(rebar.AddBar(&bar, nullptr, 0));
    REBARBANDINFOA band;
    ASSERT_TRUE(rebar.GetBandInfo(0, band, RBBIM_CHILDSIZE));
    EXPECT_EQ(CSize(int(band.cxMinChild), int(band.cyMinChild)), CSize(300, 400)) << "at 96 DPI";

    // The frame moves to a second monitor at 144 DPI.
    marlevo::display::ScreenConfig two;
    two.monitors = {{RECT{0, 0, 640, 480}, RECT{0, 0, 640, 452}, 96, true},
                    {RECT{640, 0, 1280, 480}, RECT{640, 0, 1280, 452}, 144, false}};
    marlevo::display::Screen::instance().configure(two);
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    KTRebuildGlobalDataForTest();
    frame->SetWindowPos(nullptr, 700, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_EQ(globalData.GetWindowDpi(bar.GetSafeHwnd()), 144);
    bar.SendMessage(WM_DPICHANGED_BEFOREPARENT);
    bar.SendMessage(WM_DPICHANGED_AFTERPARENT);
    ASSERT_TRUE(rebar.GetBandInfo(0, band, RBBIM_CHILDSIZE));
    const CSize minimum = bar.GetDlgImpl().GetMinTrackSize();
    EXPECT_EQ(CSize(int(band.cxMinChild), int(band.cyMinChild)), minimum);
    EXPECT_NEAR(minimum.cx, 450, 3) << "300 scaled by 1.5";
    EXPECT_NEAR(minimum.cy, 600, 3) << "400 scaled by 1.5";

    bar.DestroyWindow();
    rebar.DestroyWindow();
    marlevo::display::Screen::instance().configure(saved);
    SetProcessDpiAwarenessContext(savedAwareness);
    KTRebuildGlobalDataForTest();
}

}  // namespace

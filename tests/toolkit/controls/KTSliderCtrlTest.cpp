// The themed slider: zoom steps (exactly one step whatever the line size,
// the ends reached through Home and End, a right-to-left slider's swap),
// held zoom buttons on the virtual clock and the released-capture notice,
// the zoom buttons' places and hit test, a reversed slider's mirrored
// thumb, keys, wheel, drag and page repeat, the selection and fill
// rectangles, the position watch, and pictures of sliders in the base look.
#include <gtest/gtest.h>

#include <afx.h>

#include <climits>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTSliderCtrl.h"
#include "toolkit/dialogs/dialog/KTControlKinds.h"
#include "toolkit/dialogs/dialog/KTDlgImpl.h"
#include "toolkit/frames/workspace/KTWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

// Lines and flat fills; the zoom buttons' circles are drawn without smoothing.
constexpr int kSliderTolerance = 2;

// A parent that records the slider's scroll codes and notices.
class SliderParent : public CWnd {
public:
    std::vector<std::pair<int, int>> scrolls;  // code, position
    std::vector<UINT> notices;
    // Lets a test ask for one code, such as TB_THUMBPOSITION, while the size of scrolls tells
    // whether other codes came along with it.
    int Count(int code) const
    {
        int count = 0;
        for (const auto& scroll : scrolls) count += scroll.first == code ? 1 : 0;
        return count;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The position is the signed high word, so it holds -32768 to 32767, enough for a range of
        // 0 to 100. The trackbar fills it in for TB_THUMBTRACK and TB_THUMBPOSITION; with line,
        // page, Home and End codes it is zero.
        if (message == WM_HSCROLL || message == WM_VSCROLL)
            scrolls.emplace_back(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        // The code is copied out at once because the NMHDR belongs to the sender and need not
        // outlive the message.
        if (message == WM_NOTIFY) notices.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A look that draws the slider's parts as flat blocks and records the calls.
class SliderTestLook : public CKTVisualManager {
public:
    // The drawing call fills this by position, so the field order must stay the same as in the
    // push_back in DrawSliderThumb.
    struct Thumb {
        BOOL hot, pressed, disabled, vertical, bothSides, leftOrTop;
    };
    // The four lists grow with each paint until Clear, so a test that counts parts clears them
    // first and then repaints a single slider.
    std::vector<Thumb> thumbs;
    std::vector<CRect> ticks;
    std::vector<CRect> marks;
    std::vector<BOOL> zoomMinus;
    void DrawSliderChannel(CDC* dc, CWnd*, BOOL, CRect rect, BOOL) override
    {
        dc->FillSolidRect(rect, RGB(0xC8, 0xD8, 0xE8));
    }
    void DrawSliderThumb(CDC* dc, CWnd*, CRect rect, BOOL hot, BOOL pressed, BOOL disabled, BOOL vertical,
                         BOOL bothSides, BOOL leftOrTop, BOOL) override
    {
        thumbs.push_back({hot, pressed, disabled, vertical, bothSides, leftOrTop});
        // The colour depends on bothSides, so a wrong flag shows in the pictures as well as in the
        // recorded list.
        dc->FillSolidRect(rect, bothSides ? RGB(0x80, 0x20, 0x80) : RGB(0x20, 0x40, 0x80));
    }
    void DrawSliderTick(CDC* dc, CWnd*, CRect rect, BOOL, BOOL) override
    {
        ticks.push_back(rect);
        dc->FillSolidRect(rect, RGB(0, 0, 0));
    }
    void DrawSliderSelectionMark(CDC* dc, CWnd*, CRect rect, BOOL, BOOL, BOOL) override
    {
        marks.push_back(rect);
        dc->FillSolidRect(rect, RGB(0xE0, 0x20, 0x20));
    }
    void DrawRibbonZoomButton(CDC* dc, CKTRibbonSlider*, CRect rect, BOOL minus, BOOL, BOOL, BOOL) override
    {
        // Records the order of drawing too: TRUE stands for the minus button, FALSE for the plus
        // button.
        zoomMinus.push_back(minus);
        dc->FillSolidRect(rect, minus ? RGB(0x40, 0x90, 0x40) : RGB(0x90, 0x40, 0x40));
    }
    void Clear()
    {
        thumbs.clear();
        ticks.clear();
        marks.clear();
        zoomMinus.clear();
    }
};

// A slider that records the position watch.
class WatchedSlider : public CKTSliderCtrl {
public:
    // Pairs of new position and previous position, in the order the slider reported them.
    std::vector<std::pair<int, int>> changes;
    void OnPosChanged(int position, int previous) override { changes.emplace_back(position, previous); }
    using CKTSliderCtrl::GetSelectionRect;
};

// Place must run before Make, because the sliders are children of the page window. Several tests
// call TearDown by hand at the end of a loop round and then start again with Place, so both have
// to work repeatedly on the same parent object.
class SliderTest : public ::testing::Test {
protected:
    void Place(Stage& stage, int width = 300, int height = 200)
    {
        // The size goes through the stage's scaling, so callers give the same numbers at 96 and at
        // 144 dpi. COLOR_BTNFACE + 1 is the Windows way to name a system colour where a class
        // brush is expected.
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "page",
                                    WS_CHILD | WS_VISIBLE, stage.ScaledRect(0, 0, width, height), &stage.Parent(), 1));
    }
    // The returned reference stays good while more sliders are added, because the vector holds
    // pointers and its growth does not move the objects. It ends with TearDown.
    WatchedSlider& Make(Stage& stage, CRect rect, DWORD style = 0, DWORD exStyle = 0)
    {
        auto slider = std::make_unique<WatchedSlider>();
        EXPECT_TRUE(slider->CreateEx(exStyle, TRACKBAR_CLASS, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                                     stage.ScaledRect(rect.left, rect.top, rect.right, rect.bottom), &parent,
                                     UINT(100 + sliders.size())));
        slider->SetRange(0, 100);
        // The reversed slider's own page keys do not use this 10: the tests expect them to move a
        // fifth of the range, which is 20 here.
        slider->SetPageSize(10);
        sliders.push_back(std::move(slider));
        PumpUntilIdle();
        return *sliders.back();
    }
    // Takes a rectangle in window coordinates, as the zoom buttons have, since they lie outside
    // the client area. ClientToScreen would therefore be off by the frame. A button from 180 to
    // 200 in a window whose left is at 10 gives x = 190 + 10 = 200.
    static CPoint ScreenCentre(CKTSliderCtrl& slider, const CRect& windowRect)
    {
        CRect window;
        slider.GetWindowRect(window);
        return windowRect.CenterPoint() + window.TopLeft();
    }
    void TearDown() override
    {
        // The sliders go while their parent window still exists. The recorded scrolls and notices
        // are not emptied here, so a test that loops has to clear them itself.
        sliders.clear();
        // The check makes a second call harmless: after a loop's own TearDown the framework calls
        // it once more, with no window left.
        if (parent.GetSafeHwnd() != nullptr) parent.DestroyWindow();
    }
    // The four sliders of the pictures, themed.
    void PoseSliders(Stage& stage)
    {
        Place(stage, 300, 170);
        // The order of creation matters: the recording-look test picks sliders 0, 2 and 3 by
        // index. This one has range 0 to 100 with a tick every 10, so 11 ticks on a side, and
        // TBS_BOTH doubles them.
        WatchedSlider& both = Make(stage, CRect(10, 10, 210, 50), TBS_BOTH | TBS_AUTOTICKS | TBS_ENABLESELRANGE);
        both.SetTicFreq(10);
        both.SetSelection(20, 70);
        both.SetPos(40);
        WatchedSlider& fill = Make(stage, CRect(10, 60, 210, 90), TBS_NOTICKS);
        fill.SetFillMode(TRUE, RGB(0x30, 0x90, 0x30));
        fill.SetPos(70);
        // Reversed and with zoom buttons, so the picture shows the plus button at the left end and
        // the minus button at the right.
        WatchedSlider& zoom = Make(stage, CRect(10, 100, 210, 130), TBS_NOTICKS);
        zoom.SetReverseDirection(CKTSliderCtrl::kReverseHorizontal);
        zoom.EnableZoomButtons(TRUE, 200, 0);
        zoom.SetPos(25);
        WatchedSlider& upright = Make(stage, CRect(230, 10, 270, 160), TBS_VERT | TBS_AUTOTICKS);
        // A step of 25 over 0 to 100 gives ticks at 0, 25, 50, 75 and 100, five in all.
        upright.SetTicFreq(25);
        upright.SetPos(50);
        for (auto& slider : sliders) slider->SendMessage(VIVI_ONSETCONTROLVMMODE, TRUE);
        // RDW_UPDATENOW paints before the call returns, so a picture taken next shows the final
        // state. RDW_ALLCHILDREN carries the repaint down to the sliders, and RDW_FRAME is needed
        // for the zoom buttons, which are drawn outside the client area.
        stage.Parent().RedrawWindow(nullptr, nullptr,
                                    RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }

    SliderParent parent;
    std::vector<std::unique_ptr<WatchedSlider>> sliders;
};

// The range's colour: a disabled slider is greyed whatever its own colour; an
// enabled one shows its own colour, else the look's.
TEST(SliderFillTest, ADisabledSlidersRangeIsGreyedEvenWithItsOwnColour)
{
    CKTVisualManager look(TRUE);
    CKTSliderCtrl coloured;
    coloured.SetFillMode(TRUE, RGB(0x30, 0x90, 0x30));
    CKTSliderCtrl plain;
    plain.SetFillMode(TRUE);
    // The second argument is the disabled flag. The colour is asked for directly, so neither
    // slider needs a window.
    EXPECT_EQ(look.GetSliderFillColor(&coloured, FALSE), RGB(0x30, 0x90, 0x30));
    EXPECT_EQ(look.GetSliderFillColor(&coloured, TRUE), globalData.clrBarShadow);
    EXPECT_EQ(look.GetSliderFillColor(&plain, TRUE), globalData.clrBarShadow);
    // The look's own colour is left open; the check is merely that the other slider's colour does
    // not turn up here.
    EXPECT_NE(look.GetSliderFillColor(&plain, FALSE), RGB(0x30, 0x90, 0x30));
}

TEST(SliderKindTest, ThemedDialogsSwapTheirTrackbarsForThemedSliders)
{
    const KTControlFactory factory = KTGetControlFactory(KT_CONTROL_SLIDER);
    ASSERT_NE(factory, nullptr);
    CWnd owner;
    // The factory gets a dialog built over a bare CWnd, so it has to make the control without any
    // window being there.
    CKTDlgImpl dialog(owner);
    // The caller owns what the factory returns; the unique_ptr frees it.
    std::unique_ptr<CWnd> made(factory(dialog));
    EXPECT_NE(dynamic_cast<CKTSliderCtrl*>(made.get()), nullptr);
}

TEST(SliderDpiTest, ZoomButtonsSwitchedBeforeTheWindowAndRescaledAfterADpiChange)
{
    controls_test::TwoDpiScreens screens;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "host",
                              WS_POPUP | WS_VISIBLE, CRect(100, 100, 420, 300), nullptr, 0));
    CKTSliderCtrl slider;
    slider.EnableZoomButtons(TRUE, 200, 0);  // before the window: the frame follows once it exists
    ASSERT_TRUE(slider.CreateEx(0, TRACKBAR_CLASS, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &host, 1));
    marlevo::testkit::PumpAppUntilIdle();
    CRect client;
    slider.GetClientRect(client);
    // At 96 dpi a button is 20 wide, and the two of them leave 200 - 40 = 160 for the client area.
    EXPECT_EQ(slider.GetZoomButtonSize(), 20);
    EXPECT_EQ(client.Width(), 200 - 2 * 20);

    // A move alone, without a new size, takes the host to the second screen at x = 1100.
    host.SetWindowPos(nullptr, 1100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    marlevo::testkit::PumpAppUntilIdle();
    // The rescaling checks below mean nothing unless the slider now reports 144 dpi, so a failure
    // here ends the test.
    ASSERT_EQ(globalUtils.GetWindowDpi(slider.GetSafeHwnd()), 144);
    // Sent by hand so that the slider handles the change at a known point, after its parent has
    // moved.
    slider.SendMessage(WM_DPICHANGED_AFTERPARENT);
    marlevo::testkit::PumpAppUntilIdle();
    CRect window;
    slider.GetWindowRect(window);
    slider.GetClientRect(client);
    // 20 * 144 / 96 = 30. The client width is compared with the window's present width, so the
    // test does not depend on whether the slider itself was resized.
    EXPECT_EQ(slider.GetZoomButtonSize(), 30);
    EXPECT_EQ(client.Width(), window.Width() - 2 * 30);
    host.DestroyWindow();
}

TEST_F(SliderTest, ZoomStepsMoveByTheStepAndReachTheEndsThroughHomeAndEnd)
{
    struct Case {
        const char* name;
        int start;
        int lineSize;
        UINT key;
        DWORD exStyle;
        int want;
    };
    // The step is 10 in all the rows. 95 + 10 would pass the end and stops at 100; 5 - 10 would
    // pass the start and stops at 0. With a line of 5 the result is still 60 or 40, so the number
    // of line moves has to follow the line size.
    const Case cases[] = {
        {"plus", 50, 1, VK_ADD, 0, 60},
        {"plus near the end", 95, 1, VK_ADD, 0, 100},
        {"minus", 50, 1, VK_SUBTRACT, 0, 40},
        {"minus near the start", 5, 1, VK_SUBTRACT, 0, 0},
        {"plus with a line of 5", 50, 5, VK_ADD, 0, 60},
        {"minus with a line of 5", 50, 5, VK_SUBTRACT, 0, 40},
        {"right to left plus", 50, 1, VK_ADD, WS_EX_LAYOUTRTL, 60},
        {"right to left minus", 50, 1, VK_SUBTRACT, WS_EX_LAYOUTRTL, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(96, 300, 200);
        Place(stage);
        WatchedSlider& slider = Make(stage, CRect(10, 10, 210, 40), 0, c.exStyle);
        slider.EnableZoomButtons(TRUE, 200, 0);
        slider.SetLineSize(c.lineSize);
        slider.SetPos(c.start);
        PumpUntilIdle();
        // The parent object outlives the loop rounds, so scrolls from the set-up and from earlier
        // cases are dropped before the key.
        parent.scrolls.clear();
        slider.SendMessage(WM_KEYDOWN, c.key, 0);
        PumpUntilIdle();
        EXPECT_EQ(slider.GetPos(), c.want);
        // However many trackbar moves make up the step, it must be reported as one change. The
        // list is not cleared after SetPos, so this also proves that a position set by the program
        // is not reported; otherwise the first entry would be the start position.
        ASSERT_EQ(slider.changes.size(), 1u);
        EXPECT_EQ(slider.changes[0], std::make_pair(c.want, c.start));
        // The trackbar tells its parent about its own line, Home or End move.
        EXPECT_FALSE(parent.scrolls.empty());
        // Runs before the stage goes out of scope, because the page window is a child of the
        // stage's parent.
        TearDown();
    }
    // The step itself is swapped in a right-to-left slider: its minus step raises.
    Stage stage(96, 300, 200);
    Place(stage);
    WatchedSlider& slider = Make(stage, CRect(10, 10, 210, 40), 0, WS_EX_LAYOUTRTL);
    slider.EnableZoomButtons(TRUE, 200, 0);
    slider.SetPos(50);
    // TRUE asks for the minus step, which here goes from 50 up to 60. The cases above expect
    // VK_ADD to raise in the same layout, so a change to the swap has to keep both results.
    slider.OnZoomStep(TRUE);
    EXPECT_EQ(slider.GetPos(), 60);
}

TEST_F(SliderTest, HeldZoomButtonRepeatsWhileThePointerStaysAndAShortClickStepsOnRelease)
{
    Stage stage(96, 300, 200);
    Place(stage);
    WatchedSlider& slider = Make(stage, CRect(10, 10, 210, 40));
    slider.EnableZoomButtons(TRUE, 200, 0);
    slider.SetPos(0);
    PumpUntilIdle();
    // Index 1 is the plus button. The pointer has to be placed in screen coordinates, hence the
    // conversion.
    const CPoint plus = ScreenCentre(slider, slider.GetZoomButtonRect(1));
    ASSERT_FALSE(slider.GetZoomButtonRect(1).IsRectEmpty());

    // 650 ms held: repeats at 200, 400 and 600 ms, nothing more on release.
    marlevo::testkit::HoldButton(plus, 650);
    // Three repeats of 10 from 0. A further step on release would give 40.
    EXPECT_EQ(slider.GetPos(), 30);
    // One notice for the whole hold, not one for a repeat.
    ASSERT_EQ(parent.notices.size(), 1u);
    EXPECT_EQ(parent.notices[0], UINT(NM_RELEASEDCAPTURE));

    // 100 ms: one step, made on release.
    marlevo::testkit::HoldButton(plus, 100);
    EXPECT_EQ(slider.GetPos(), 40);
    EXPECT_EQ(parent.notices.size(), 2u);

    // Held, then moved off the button: the repeat stops, the release steps nothing.
    marlevo::user::InjectMouseMove(plus);
    // Press and release are injected separately here, because the pointer has to leave the button
    // between them.
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpUntilIdle();
    // 210 ms lets just the first repeat at 200 ms happen, which takes 40 to 50.
    HeadlessDesktop::AdvanceTime(210);
    PumpUntilIdle();
    EXPECT_EQ(slider.GetPos(), 50);
    CRect window;
    slider.GetWindowRect(window);
    // 20 pixels below the window, so clear of the button and of the slider as a whole.
    marlevo::user::InjectMouseMove(CPoint(window.CenterPoint().x, window.bottom + 20));
    PumpUntilIdle();
    // Long enough for two more repeats, which would show as 70 if leaving the button did not stop
    // them.
    HeadlessDesktop::AdvanceTime(410);
    PumpUntilIdle();
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpUntilIdle();
    EXPECT_EQ(slider.GetPos(), 50);
    // The release still sends its notice although it made no step.
    EXPECT_EQ(parent.notices.size(), 3u);
}

TEST_F(SliderTest, ZoomButtonsSitAtTheEndsAndAnswerTheBorderHitTest)
{
    struct Case {
        const char* name;
        DWORD style;
        int reverse;
        int firstStart, firstEnd;    // along the axis, window coordinates, index 0 (minus)
        int secondStart, secondEnd;  // index 1 (plus)
    };
    // 200 x 30 horizontal and 30 x 200 vertical sliders, buttons of 20.
    const Case cases[] = {
        {"horizontal", 0, 0, 0, 20, 180, 200},
        {"vertical", TBS_VERT, 0, 0, 20, 180, 200},
        {"bordered", WS_BORDER, 0, 1, 21, 179, 199},
        {"reversed", 0, CKTSliderCtrl::kReverseHorizontal, 180, 200, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(96, 300, 260);
        Place(stage, 300, 260);
        const bool vertical = (c.style & TBS_VERT) != 0;
        WatchedSlider& slider = Make(stage, vertical ? CRect(10, 10, 40, 210) : CRect(10, 10, 210, 40), c.style);
        slider.SetReverseDirection(c.reverse);
        slider.EnableZoomButtons(TRUE, 200, 0);
        PumpUntilIdle();
        CRect client;
        slider.GetClientRect(client);
        const int border = (c.style & WS_BORDER) != 0 ? 1 : 0;
        // 200 less two buttons of 20 is 160; with a border of 1 on both sides, 158.
        EXPECT_EQ(vertical ? client.Height() : client.Width(), 160 - 2 * border);
        const CRect first = slider.GetZoomButtonRect(0);
        const CRect second = slider.GetZoomButtonRect(1);
        EXPECT_EQ(vertical ? first.top : first.left, c.firstStart);
        EXPECT_EQ(vertical ? first.bottom : first.right, c.firstEnd);
        EXPECT_EQ(vertical ? second.top : second.left, c.secondStart);
        EXPECT_EQ(vertical ? second.bottom : second.right, c.secondEnd);
        // Across the axis the buttons are centred on the channel's line.
        const CRect channel = slider.GetChannel();
        const int across = vertical ? first.CenterPoint().x : first.CenterPoint().y;
        // The channel is in client coordinates and the button in window coordinates. Across the
        // axis the two differ by the border alone, since the buttons take room along the axis. The
        // tolerance of 1 covers rounding of the centres.
        EXPECT_NEAR(across, (vertical ? channel.CenterPoint().x : channel.CenterPoint().y) + border, 1);
        for (const CRect& button : {first, second}) {
            const CPoint at = ScreenCentre(slider, button);
            // WM_NCHITTEST takes screen coordinates. The HTBORDER answer makes Windows send
            // presses there as non-client mouse messages.
            EXPECT_EQ(slider.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), LRESULT(HTBORDER));
        }
        CRect window;
        slider.GetWindowRect(window);
        // The middle of the slider must not count as border, or the trackbar would get no client
        // mouse messages there.
        EXPECT_NE(slider.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.CenterPoint().x, window.CenterPoint().y)),
                  LRESULT(HTBORDER));
        TearDown();
    }
}

TEST_F(SliderTest, ReversedSliderMirrorsTheThumbAndRunsKeysAndWheelItself)
{
    Stage stage(96, 300, 200);
    Place(stage);
    WatchedSlider& slider = Make(stage, CRect(10, 10, 210, 40));
    // The maximum puts the thumb at the right end, where mirroring moves it furthest and is
    // easiest to see.
    slider.SetPos(100);
    CRect plain;
    slider.GetThumbRect(plain);
    slider.SetReverseDirection(CKTSliderCtrl::kReverseHorizontal);
    CRect reversed;
    slider.GetThumbRect(reversed);
    const CRect channel = slider.GetChannel();
    // Mirroring about the channel turns the thumb's right edge into its left one: in a channel
    // from 10 to 150, a thumb from 139 to 150 would start at 10 + 150 - 150 = 10.
    EXPECT_EQ(reversed.left, channel.left + channel.right - plain.right);
    EXPECT_LT(reversed.CenterPoint().x, channel.CenterPoint().x);  // the maximum at the left

    struct Case {
        const char* name;
        int start;
        UINT key;  // 0: one wheel notch away from the user
        int want;
    };
    // Left raises the value because the maximum lies at the left. Over a range of 100, a page is a
    // fifth, 20, and a wheel notch a twenty-fifth, 4. Home and End still mean minimum and maximum,
    // not left and right.
    const Case cases[] = {
        {"up", 50, VK_UP, 51},         {"left", 50, VK_LEFT, 51},    {"down", 50, VK_DOWN, 49},
        {"page up", 50, VK_PRIOR, 70}, {"page down", 50, VK_NEXT, 30}, {"home", 50, VK_HOME, 0},
        {"end", 50, VK_END, 100},      {"up at the end", 100, VK_UP, 100}, {"wheel", 50, 0, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slider.SetPos(c.start);
        PumpUntilIdle();
        parent.scrolls.clear();
        // The cases share one slider, so its changes have to be emptied between them as well as
        // the parent's scrolls.
        slider.changes.clear();
        if (c.key != 0) slider.SendMessage(WM_KEYDOWN, c.key, 0);
        else slider.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        PumpUntilIdle();
        EXPECT_EQ(slider.GetPos(), c.want);
        // A key that cannot move the slider, such as Up at 100, must stay silent: no scroll
        // message and no reported change.
        const bool moved = c.want != c.start;
        EXPECT_EQ(parent.Count(TB_THUMBPOSITION), moved ? 1 : 0);
        EXPECT_EQ(parent.scrolls.size(), moved ? 1u : 0u);  // the trackbar adds none of its own
        EXPECT_EQ(slider.changes.size(), moved ? 1u : 0u);
    }
}

// A range across the whole of int: the steps are taken in 64 bits, held to
// the ends, never wrapped.
TEST_F(SliderTest, AReversedSliderOverTheWholeIntRangeStepsWithoutWrapping)
{
    Stage stage(96, 300, 200);
    Place(stage);
    WatchedSlider& slider = Make(stage, CRect(10, 10, 210, 40));
    slider.SetRange(INT_MIN, INT_MAX);
    slider.SetReverseDirection(CKTSliderCtrl::kReverseHorizontal);
    struct Case {
        const char* name;
        int start;
        UINT key;  // 0: one wheel notch away from the user
        int want;
    };
    // The range spans 4294967295, more than an int can hold. A fifth is exactly 858993459; a
    // twenty-fifth is 171798691.8, expected as 171798692, so it is rounded and not cut off. Adding
    // a page to INT_MAX - 5 in 32 bits would overflow.
    const Case cases[] = {
        {"up at the top", INT_MAX, VK_UP, INT_MAX},
        {"down at the bottom", INT_MIN, VK_DOWN, INT_MIN},
        {"page up near the top", INT_MAX - 5, VK_PRIOR, INT_MAX},
        {"page down near the bottom", INT_MIN + 5, VK_NEXT, INT_MIN},
        {"page up from the middle: a fifth of the range", 0, VK_PRIOR, 858993459},
        {"wheel near the top", INT_MAX - 1, 0, INT_MAX},
        {"wheel from the middle: a twenty-fifth of the range", 0, 0, 171798692},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slider.SetPos(c.start);
        PumpUntilIdle();
        // Makes sure the extreme start position was taken, so that a wrong result below can be
        // blamed on the step.
        ASSERT_EQ(slider.GetPos(), c.start);
        if (c.key != 0) slider.SendMessage(WM_KEYDOWN, c.key, 0);
        else slider.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        PumpUntilIdle();
        // Only GetPos is compared, since the positions the parent records are cut to 16 bits.
        EXPECT_EQ(slider.GetPos(), c.want);
    }
}

TEST_F(SliderTest, ReversedDragTracksAndAHeldPageAreaRepeatsToTheEnd)
{
    Stage stage(96, 300, 200);
    Place(stage);
    WatchedSlider& slider = Make(stage, CRect(10, 10, 210, 40));
    slider.SetReverseDirection(CKTSliderCtrl::kReverseHorizontal);
    slider.m_bClickPositionsThumb = TRUE;
    slider.SetPos(50);
    PumpUntilIdle();
    parent.scrolls.clear();
    CRect thumb;
    slider.GetThumbRect(thumb);
    // The thumb's rectangle is in client coordinates, while injected mouse input needs screen
    // coordinates.
    CPoint from = thumb.CenterPoint();
    slider.ClientToScreen(&from);
    marlevo::testkit::Drag(from, {CPoint(from.x - 30, from.y), CPoint(from.x - 60, from.y)});
    PumpUntilIdle();
    EXPECT_GT(slider.GetPos(), 50);  // leftwards is upwards
    // At least one tracking message and the final one; the check also guards front and back
    // against an empty list.
    ASSERT_GE(parent.scrolls.size(), 2u);
    EXPECT_EQ(parent.scrolls.front().first, TB_THUMBTRACK);
    EXPECT_EQ(parent.scrolls.back().first, TB_THUMBPOSITION);
    // The last message must carry the position where the slider came to rest.
    EXPECT_EQ(parent.scrolls.back().second, slider.GetPos());

    // A press left of the thumb pages upwards every 500 ms until the maximum.
    slider.m_bClickPositionsThumb = FALSE;
    slider.SetPos(10);
    PumpUntilIdle();
    CRect channel = slider.GetChannel();
    // Two pixels inside the left end. In a reversed slider this is the maximum's side, and at 10
    // the thumb stands near the right end, so the press falls on the page area.
    CPoint page(channel.left + 2, channel.CenterPoint().y);
    slider.ClientToScreen(&page);
    // The press itself pages from 10 to 30, and repeats at 500, 1000, 1500 and 2000 ms give 50,
    // 70, 90 and 100. The last page would reach 110 and is held to the maximum.
    marlevo::testkit::HoldButton(page, 2100, marlevo::user::MouseButton::Left, 50);
    EXPECT_EQ(slider.GetPos(), 100);  // 30, 50, 70, 90, 100
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(SliderTest, SelectionRectFollowsFillModeTicksAndStyles)
{
    Stage stage(96, 300, 260);
    Place(stage, 300, 260);
    WatchedSlider& plain = Make(stage, CRect(10, 10, 210, 40), TBS_AUTOTICKS);
    plain.SetSelection(20, 60);
    EXPECT_TRUE(plain.GetSelectionRect().IsRectEmpty());  // no TBS_ENABLESELRANGE, no fill

    WatchedSlider& fill = Make(stage, CRect(10, 50, 210, 80));
    fill.SetFillMode(TRUE, RGB(0, 128, 0));
    fill.SetPos(50);
    const CRect channel = fill.GetChannel();
    CRect thumb;
    fill.GetThumbRect(thumb);
    CRect filled = fill.GetSelectionRect();
    EXPECT_EQ(filled.left, channel.left);
    // The right edge of a CRect is exclusive, so the + 1 takes in the pixel under the thumb's
    // centre.
    EXPECT_EQ(filled.right, thumb.CenterPoint().x + 1);
    // A fill covers the full thickness of the channel, unlike a selection, which starts one pixel
    // inside it.
    EXPECT_EQ(filled.top, channel.top);
    EXPECT_EQ(filled.bottom, channel.bottom);
    // The trackbar's own key move: the fill follows on the next paint.
    fill.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    PumpUntilIdle();
    fill.GetThumbRect(thumb);
    EXPECT_EQ(fill.GetSelectionRect().right, thumb.CenterPoint().x + 1);
    const auto picture = controls_test::ScreenOf(fill, true);
    // Two pixels from the channel's start is well inside the fill, so the pixel must have the
    // colour given to SetFillMode.
    EXPECT_EQ(picture->rgb(channel.left + 2, channel.CenterPoint().y), 0x008000u);

    WatchedSlider& snapped = Make(stage, CRect(10, 90, 210, 120), TBS_ENABLESELRANGE | TBS_AUTOTICKS);
    snapped.SetTicFreq(20);
    // Both ends lie between ticks, so the loose and the snapped rectangles must differ.
    snapped.SetSelection(25, 55);
    const CRect loose = snapped.GetSelectionRect();
    // The flag is set without a repaint; GetSelectionRect has to read it when called.
    snapped.m_bSnapSelectionToTicks = TRUE;
    const CRect tight = snapped.GetSelectionRect();
    const int tick20 = snapped.GetTicPos(0);  // interior ticks 20, 40, 60, 80
    const int tick60 = snapped.GetTicPos(2);
    // The start 25 goes to tick 20 and the end 55 to tick 60. These are the nearest ticks and also
    // the outer ones, so the numbers do not tell the two rules apart.
    EXPECT_EQ(tight.left, tick20 + 1);
    EXPECT_EQ(tight.right, tick60 + 1);
    EXPECT_GT(loose.left, tight.left);
    EXPECT_LT(loose.right, tight.right);
    EXPECT_EQ(tight.top, snapped.GetChannel().top + 1);

    WatchedSlider& vertical = Make(stage, CRect(230, 10, 260, 210), TBS_VERT | TBS_ENABLESELRANGE);
    vertical.SetSelection(0, 100);
    const CRect upright = vertical.GetChannel();
    // For a vertical slider the channel must come back taller than wide, so that callers need not
    // swap the axes themselves.
    EXPECT_GT(upright.Height(), upright.Width());
    const CRect selection = vertical.GetSelectionRect();
    EXPECT_EQ(selection.left, upright.left + 1);
    EXPECT_GT(selection.Height(), selection.Width());
}

TEST_F(SliderTest, PicturesOfThemedSliders)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 300, 170);
        PoseSliders(stage);
        auto screen = controls_test::ScreenOf(stage.Parent());
        const std::string name = dpi == 96 ? "sliders" : "sliders_144";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kSliderTolerance, name));
        // Empties the slider list as well, so the next round's indexes start at 0 again.
        TearDown();
    }
}

TEST_F(SliderTest, PicturesInARecordingLook)
{
    CKTVisualManager::DestroyCurrent();
    // Nothing else installs the look, so the test relies on its construction making it the current
    // one. The matching DestroyCurrent stands at the end.
    auto* look = new SliderTestLook;
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        Stage stage(dpi, 300, 170);
        look->Clear();
        PoseSliders(stage);
        auto screen = controls_test::ScreenOf(stage.Parent());
        const std::string name = dpi == 96 ? "sliders_testlook" : "sliders_testlook_144";
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*screen, controls_test::Golden(name), kSliderTolerance, name));
        // Ticks: 11 on both sides of the first slider, 5 on one side of the upright one.
        look->Clear();
        // Repaints this slider alone, so the counts below belong to a single paint.
        sliders[0]->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(look->ticks.size(), 22u);
        // The start and the end of the selection, marked on both sides: 2 * 2.
        EXPECT_EQ(look->marks.size(), 4u);
        ASSERT_EQ(look->thumbs.size(), 1u);
        EXPECT_TRUE(look->thumbs[0].bothSides);
        look->Clear();
        sliders[3]->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(look->ticks.size(), 5u);
        ASSERT_EQ(look->thumbs.size(), 1u);
        EXPECT_TRUE(look->thumbs[0].vertical);
        EXPECT_FALSE(look->thumbs[0].bothSides);
        look->Clear();
        // RDW_FRAME is needed here, because the zoom buttons belong to the frame and a client
        // repaint would not draw them.
        sliders[2]->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        // The plus button is drawn first, then the minus one. In this reversed slider that runs
        // from left to right.
        EXPECT_EQ(look->zoomMinus, (std::vector<BOOL>{FALSE, TRUE}));
        TearDown();
    }
    // Keeps later tests from drawing through the recording look.
    CKTVisualManager::DestroyCurrent();
}

}  // namespace

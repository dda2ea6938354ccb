// The caption's variants beside the plain one: a look with thin borders of
// its own, the same look while the system composes the desktop, rounded
// corners and snap layouts where the system has them, a frame that moves
// to a monitor of another DPI in a per-monitor aware process, and a frame
// whose caption and border full screen takes away and gives back.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/theme/CompositionProfile.h"
#include "platform/theme/Theme.h"
#include "toolkit/core/KTFrameSwitches.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/themes/KTFrameCaptionPainter.h"
#include "toolkit/themes/KTVisualManager.h"

namespace kt_frame_composition_test {

namespace {

// A look with borders of its own that leaves the frame to the system's
// composition when that runs: no region then, as the looks that compose do.
// It paints flat colours and counts what it is told.
class CThinBorderLook : public CKTVisualManager, public CKTFrameCaptionPainter {
    // The toolkit makes the look from its runtime class, so a test holds no pointer to the
    // instance. That is why the counters below are static.
    DECLARE_DYNCREATE(CThinBorderLook)

public:
    BOOL IsFrameCaptionOwnerDrawn(CWnd*) override { return TRUE; }
    BOOL IsOwnerDrawnFrame() override { return TRUE; }
    BOOL UpdateFrameRegion(CWnd* frame, CSize size, BOOL redraw) override
    {
        // FALSE tells the frame that no region was set, which the composition test reads back
        // through IsRegionSet.
        if (IsDwmCompositionUsed()) return FALSE;
        ::SetWindowRgn(frame->GetSafeHwnd(), ::CreateRectRgn(0, 0, size.cx, size.cy), redraw);
        // A region handed to SetWindowRgn belongs to the system from then on and must not be
        // deleted here. Its coordinates start at the window's corner, not the screen's.
        return TRUE;
    }
    BOOL DrawFrameCaption(CWnd* frame, const std::vector<CKTFrameCaptionButton*>& buttons, const CRect&) override
    {
        ++paints;
        // A window DC reaches the non-client area and has its origin at the window's top left
        // corner, the same origin that the caption and button rectangles use.
        CWindowDC dc(frame);
        CRect window;
        frame->GetWindowRect(window);
        // The border is as wide as the caption's inset, on all four sides.
        const CRect caption = static_cast<CKTFrameWnd*>(frame)->Impl().GetCaptionRect();
        // For a normal frame this is 3. For a maximised one the caption starts at 0, so the four
        // border strips come out empty and nothing is painted over the client area.
        const int side = caption.left;
        const COLORREF border = RGB(30, 110, 60);
        dc.FillSolidRect(CRect(0, 0, window.Width(), caption.top), border);
        dc.FillSolidRect(CRect(0, 0, side, window.Height()), border);
        dc.FillSolidRect(CRect(window.Width() - side, 0, window.Width(), window.Height()), border);
        dc.FillSolidRect(CRect(0, window.Height() - side, window.Width(), window.Height()), border);
        // The caption is filled after the border and before the buttons, since each later fill
        // covers what lies beneath it.
        dc.FillSolidRect(caption, RGB(230, 230, 210));
        for (CKTFrameCaptionButton* button : buttons) {
            CRect rect;
            button->GetRect(rect);
            // Leaves a gap of three pixels round each button: a slot of 36 x 21 shows a block of
            // 30 x 15, so neighbouring buttons stay apart in the image.
            rect.DeflateRect(3, 3);
            dc.FillSolidRect(rect, button->m_bFocused ? RGB(250, 150, 0) : RGB(60, 60, 60));
        }
        return TRUE;
    }
    void OnDpiChanged() override
    {
        // Counted first, then passed on, so that the base class still refreshes its own data.
        ++dpiRefreshes;
        CKTVisualManager::OnDpiChanged();
    }
    void OnFrameActivateApp(CWnd*, BOOL active) override { activations.push_back(active); }

    static int paints;
    static int dpiRefreshes;
    static std::vector<BOOL> activations;
};
int CThinBorderLook::paints = 0;
int CThinBorderLook::dpiRefreshes = 0;
std::vector<BOOL> CThinBorderLook::activations;

IMPLEMENT_DYNCREATE(CThinBorderLook, CKTVisualManager)

// At 96 DPI: the system's sizing border 8, a caption of 23, caption buttons
// 36 x 22 cut to 21; the look's own border 3.
constexpr int kSystemBorder = 8;
constexpr int kThin = 3;
constexpr int kCaption = 23;
constexpr int kButtonWidth = 36;
constexpr int kButtonHeight = 21;
// The values the system uses for its window corner preference: 1 for do not round, 2 for round.
constexpr int kSquareCorners = 1;
constexpr int kRoundCorners = 2;

// Rectangles are compared as text so that a failed check prints readable coordinates, such as
// "(3,3,397,26)".
std::string Describe(const CRect& rect)
{
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom) + ")";
}

CRect RectOf(const CKTFrameCaptionButton* button)
{
    CRect rect;
    // The lookup may give null for a button the frame does not have. The rectangle then stays as
    // constructed, and the comparison fails instead of the test crashing.
    if (button != nullptr) button->GetRect(rect);
    return rect;
}

class CompositionTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        // Static counters survive from one test to the next, so they are cleared before any frame
        // can paint.
        CThinBorderLook::paints = 0;
        CThinBorderLook::dpiRefreshes = 0;
        CThinBorderLook::activations.clear();
        // Set before a test makes its frame, so that the frame is laid out by this look from the
        // start.
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CThinBorderLook));
    }
    void TearDown() override
    {
        // Frames delete themselves with their windows, so handles are kept here and one that a
        // test has already destroyed is simply skipped. They go before the look that paints them
        // is taken away.
        for (HWND frame : frames) {
            if (::IsWindow(frame)) ::DestroyWindow(frame);
        }
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        // Puts all switches back to their defaults, including those a test changed or the toolkit
        // set itself, such as bDpiChanged.
        KTGetFrameSwitches() = KTFrameSwitches();
        // The system profile and the screen are restored first and the global data is rebuilt
        // last, because the rebuild takes its values from them.
        if (profileChanged) {
            SetProfileDwmComposition(false);
            ResetSystemProfile();
            marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
            KTRebuildGlobalDataForTest();
        }
        FrameHooksTest::TearDown();
    }
    // The system the next global data sees: its version and whether it
    // composes the desktop.
    void UseSystem(DWORD build, bool composition)
    {
        // Noted before anything is changed, so that TearDown undoes the change even if the test
        // stops early.
        profileChanged = true;
        SetProfileVersion(SystemVersion{10, 0, build});
        SetProfileDwmComposition(composition);
        // The rebuild replaces the toolkit's global data, so a test that sets a field of
        // globalData must do so after this call.
        KTRebuildGlobalDataForTest();
    }
    // Two monitors side by side at 96 and 144 DPI; the process follows each
    // monitor's DPI when asked to.
    void UseTwoDpiScreen(bool perMonitor)
    {
        profileChanged = true;
        marlevo::display::ScreenConfig config;
        // The monitors meet at x = 640, so a frame's left edge tells which one it is on. Each work
        // area ends 20 pixels above the monitor's bottom.
        config.monitors = {{RECT{0, 0, 640, 480}, RECT{0, 0, 640, 460}, 96, true},
                           {RECT{640, 0, 1280, 480}, RECT{640, 0, 1280, 460}, 144, false}};
        marlevo::display::Screen::instance().configure(config);
        if (perMonitor) {
            // A failed ASSERT leaves only this helper, not the test. The test therefore checks
            // IsPerMonitorDpiAware again itself.
            ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
        }
        KTRebuildGlobalDataForTest();
    }
    // The default frame is 400 x 300 with its corner at (40, 30), and the expected rectangles in
    // many tests are worked out from these numbers.
    CKTFrameWnd* MakeFrame(DWORD style = WS_OVERLAPPEDWINDOW, const CRect& rect = CRect(40, 30, 440, 330))
    {
        auto* frame = new CKTFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, "Frame", style | WS_VISIBLE, rect));
        frames.push_back(frame->GetSafeHwnd());
        return frame;
    }
    static UINT HitAt(CWnd& frame, CPoint inWindow)
    {
        CRect window;
        frame.GetWindowRect(window);
        // The hit test takes screen coordinates, while the tests think in the window's own. The
        // point (150, 5) in a frame at (40, 30) is sent as (190, 35).
        const CPoint screen = inWindow + window.TopLeft();
        return static_cast<UINT>(frame.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
    }
    static CRect ClientOnScreen(CWnd& frame)
    {
        CRect client;
        frame.GetClientRect(client);
        frame.ClientToScreen(client);
        return client;
    }
    static int CornerPreference(CWnd& frame)
    {
        int preference = -1;
        // A failed query gives -1, which is no valid preference. On a system without the attribute
        // each reading is then the same -1, and comparing them still works.
        if (DwmGetWindowAttribute(frame.GetSafeHwnd(), DWMWA_WINDOW_CORNER_PREFERENCE, &preference, sizeof preference) !=
            S_OK)
            return -1;
        return preference;
    }

    std::vector<HWND> frames;
    bool profileChanged = false;
};

TEST_F(CompositionTest, TheThinBorderLeavesTheButtonsAndHitCodesInsideTheLooksBorder)
{
    CKTFrameWnd* frame = MakeFrame();
    // Button slots right to left below the look's top border, vertically
    // centred in the caption.
    const int top = kThin + (kCaption - kButtonHeight) / 2;
    std::vector<CRect> rects;
    for (CKTFrameCaptionButton* button : frame->Impl().CaptionButtons()) rects.push_back(RectOf(button));
    ASSERT_EQ(rects.size(), 3u);
    for (size_t i = 0; i < rects.size(); ++i) {
        // The close button ends at 400 - 3 = 397 and starts at 361. The next one ends there, and
        // the third covers 289 to 325.
        const int right = 400 - kThin - static_cast<int>(i) * kButtonWidth;
        EXPECT_EQ(Describe(rects[i]), Describe(CRect(right - kButtonWidth, top, right, top + kButtonHeight))) << i;
    }
    // The button codes 19, 26 and 27 are the toolkit's own, not the system's HTCLOSE and its
    // neighbours. The last point has y = 27, just past the caption, which ends at 3 + 23 = 26.
    struct Case {
        const char* where;
        CPoint point;
        UINT hit;
    } cases[] = {
        {"close", rects[0].CenterPoint(), 19},
        {"maximise", rects[1].CenterPoint(), 26},
        {"minimise", rects[2].CenterPoint(), 27},
        {"icon, just inside the thin border", CPoint(kThin + 1, top + 5), HTSYSMENU},
        {"caption", CPoint(150, kThin + 2), HTCAPTION},
        {"client, just below the caption", CPoint(200, kThin + kCaption + 1), HTCLIENT},
    };
    for (const auto& c : cases) EXPECT_EQ(HitAt(*frame, c.point), c.hit) << c.where;
}

TEST_F(CompositionTest, AMaximisedFrameUnderTheThinBorderHasNoBorderAtAll)
{
    CKTFrameWnd* frame = MakeFrame();
    frame->ShowWindow(SW_MAXIMIZE);
    CRect window;
    frame->GetWindowRect(window);
    EXPECT_EQ(Describe(frame->Impl().GetCaptionRect()), Describe(CRect(0, 0, window.Width(), kCaption)));
    // While maximised the button starts at the very top instead of one pixel down. The corner of
    // the screen thus belongs to the close button, which the hit test below checks two pixels from
    // the edge.
    EXPECT_EQ(Describe(RectOf(frame->Impl().FindCaptionButton(19))),
              Describe(CRect(window.Width() - kButtonWidth, 0, window.Width(), kButtonHeight)));
    EXPECT_EQ(Describe(ClientOnScreen(*frame)),
              Describe(CRect(window.left, window.top + kCaption, window.right, window.bottom)));
    EXPECT_EQ(HitAt(*frame, CPoint(window.Width() - 2, 2)), 19u);
    EXPECT_EQ(HitAt(*frame, CPoint(1, 2)), static_cast<UINT>(HTSYSMENU));
}

TEST_F(CompositionTest, TheThinBorderIsPaintedByTheLook)
{
    CKTFrameWnd* frame = MakeFrame(WS_OVERLAPPEDWINDOW, CRect(20, 20, 200, 110));
    // The view covers the client area with a plain window colour, so that the whole picture is
    // defined and can be compared.
    auto* view = new CWnd;
    ASSERT_TRUE(view->Create(AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "View",
                             WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
    frame->RecalcLayout();
    // Set directly on the button, without moving a mouse, to get the highlighted colour into the
    // picture. It shows only after the repaint that follows.
    frame->Impl().FindCaptionButton(26)->m_bFocused = TRUE;
    // RDW_FRAME is needed because the caption lies in the non-client area, and RDW_UPDATENOW makes
    // the painting finish before the picture is taken.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The canvas has the frame's exact size: 200 - 20 by 110 - 20.
    marlevo::testkit::PixelCanvas canvas(180, 90);
    ASSERT_TRUE(PrintWindow(frame->GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/golden/thin_border_caption.png", 0,
        "thin_border_caption"));
    // The frame takes the view's window down with it, but a plain CWnd does not delete itself, so
    // the object is freed afterwards.
    frame->DestroyWindow();
    delete view;
}

TEST_F(CompositionTest, UnderCompositionTheSystemsBorderStaysUntilCompositionEnds)
{
    UseSystem(19045, true);
    CKTFrameWnd* frame = MakeFrame();
    // The system composes the frame's non-client area; the look keeps the
    // caption, inside the system's border, and sets no region.
    DWORD policy = 0;
    ASSERT_EQ(DwmGetWindowAttribute(frame->GetSafeHwnd(), DWMWA_NCRENDERING_POLICY, &policy, sizeof policy), S_OK);
    // The value 2 is the policy that keeps the system's non-client rendering enabled whatever the
    // window's style.
    EXPECT_EQ(policy, 2u);
    // With the system's border of 8 the caption is (8, 8, 392, 31), and the client area on the
    // screen is (48, 61, 432, 322).
    EXPECT_EQ(Describe(frame->Impl().GetCaptionRect()),
              Describe(CRect(kSystemBorder, kSystemBorder, 400 - kSystemBorder, kSystemBorder + kCaption)));
    EXPECT_EQ(Describe(ClientOnScreen(*frame)), Describe(CRect(40 + kSystemBorder, 30 + kSystemBorder + kCaption,
                                                               440 - kSystemBorder, 330 - kSystemBorder)));
    EXPECT_FALSE(frame->Impl().IsRegionSet());
    EXPECT_EQ(RectOf(frame->Impl().FindCaptionButton(19)).right, 400 - kSystemBorder);
    // The system may draw its themed caption parts under composition.
    EXPECT_EQ(frame->SendMessage(0x00AE), 0);

    // Composition ends: the look's own border comes, with its region.
    SetProfileDwmComposition(false);
    // WM_DWMCOMPOSITIONCHANGED. The profile is changed before it is sent, since the message
    // carries no state and the frame has to look up whether composition still runs.
    frame->SendMessage(0x031E);
    // The caption moves out to (3, 3, 397, 26) although the window keeps its size. The client area
    // grows by the five pixels gained on each side.
    EXPECT_EQ(Describe(frame->Impl().GetCaptionRect()), Describe(CRect(kThin, kThin, 400 - kThin, kThin + kCaption)));
    EXPECT_EQ(Describe(ClientOnScreen(*frame)),
              Describe(CRect(40 + kThin, 30 + kThin + kCaption, 440 - kThin, 330 - kThin)));
    EXPECT_TRUE(frame->Impl().IsRegionSet());
    EXPECT_EQ(RectOf(frame->Impl().FindCaptionButton(19)).right, 400 - kThin);
    // The answer changes from 0 to 1 because the look now paints the frame alone and the themed
    // caption parts must not be drawn over it.
    EXPECT_EQ(frame->SendMessage(0x00AE), 1);
}

TEST_F(CompositionTest, RoundedCornersAreSquaredWhileTheFrameIsMaximised)
{
    struct Case {
        const char* system;
        DWORD build;
        int preference;
        bool rounded;
        int applied;  // the corners set while the frame is not maximised
    } cases[] = {
        {"Windows 11, default corners: the look's round ones", 22000, 0, true, kRoundCorners},
        {"Windows 11, square corners asked for", 22000, kSquareCorners, false, kSquareCorners},
        {"Windows 10", 19045, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        UseSystem(c.build, true);
        // Set after UseSystem, whose rebuild would overwrite it, and before the frame is made,
        // which reads it while applying its corners.
        globalData.nCornerTypeFrame = c.preference;
        CKTFrameWnd* frame = MakeFrame();
        EXPECT_EQ(frame->Impl().AreRoundedCornersApplied() != FALSE, c.rounded);
        const int normal = CornerPreference(*frame);
        frame->ShowWindow(SW_MAXIMIZE);
        const int maximised = CornerPreference(*frame);
        frame->ShowWindow(SW_RESTORE);
        const int restored = CornerPreference(*frame);
        // A maximised window fills the work area, where round corners would leave gaps, so they
        // are squared and given back on restore. Where the toolkit rounds nothing, the three
        // readings need only agree with each other.
        if (c.rounded) {
            EXPECT_EQ(normal, c.applied);
            EXPECT_EQ(maximised, kSquareCorners);
            EXPECT_EQ(restored, c.applied);
        } else {
            EXPECT_EQ(maximised, normal) << "nothing changes corners the system does not round";
            EXPECT_EQ(restored, normal);
        }
        // Destroyed inside the loop, so that no frame is alive when the next case rebuilds the
        // global data.
        frame->DestroyWindow();
    }
}

TEST_F(CompositionTest, TheMaximiseButtonAnswersForSnapLayoutsWhereTheSystemOffersThem)
{
    struct Case {
        const char* system;
        DWORD build;
        BOOL option;
        UINT hit;
    } cases[] = {
        {"Windows 11", 22000, TRUE, HTMAXBUTTON},
        {"Windows 11, the application declines", 22000, FALSE, 26},
        {"Windows 10", 19045, TRUE, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        // Composition is off, so the look's thin border applies in each case and only the system
        // version and the option differ.
        UseSystem(c.build, false);
        KTGetFrameSwitches().bSnapLayoutsOption = c.option;
        CKTFrameWnd* frame = MakeFrame();
        const CPoint maximise = RectOf(frame->Impl().FindCaptionButton(26)).CenterPoint();
        // Windows 11 opens its snap layouts when a window answers HTMAXBUTTON under the pointer.
        // Elsewhere the toolkit's own code 26 is given, so code that reads hit results has to
        // expect both.
        EXPECT_EQ(HitAt(*frame, maximise), c.hit);
        EXPECT_EQ(HitAt(*frame, RectOf(frame->Impl().FindCaptionButton(19)).CenterPoint()), 19u);
        // Either way the button is the toolkit's: it is pressed and maximises.
        CRect window;
        frame->GetWindowRect(window);
        // The point is in screen coordinates. FALSE is the press and TRUE the release, and the
        // button recorded by the first call is the one the second acts on.
        EXPECT_TRUE(frame->Impl().OnNcButton(maximise + window.TopLeft(), FALSE));
        EXPECT_EQ(frame->Impl().PressedCaptionButton(), 26u);
        EXPECT_TRUE(frame->Impl().OnNcButton(maximise + window.TopLeft(), TRUE));
        marlevo::testkit::PumpUntilIdle();
        EXPECT_TRUE(frame->IsZoomed());
        frame->DestroyWindow();
    }
}

TEST_F(CompositionTest, NoCaptionIsPaintedWhileFramePaintingIsSuspended)
{
    CKTFrameWnd* frame = MakeFrame();
    // Taken after the frame exists, because making a visible frame already paints its caption.
    const int before = CThinBorderLook::paints;
    KTGetFrameSwitches().bSuspendFramePainting = TRUE;
    EXPECT_FALSE(frame->Impl().OnNcPaint());
    // A new title normally repaints the caption, so it shows that the switch also holds for
    // painting that starts elsewhere than in OnNcPaint.
    frame->SetWindowText("Suspended");
    EXPECT_EQ(CThinBorderLook::paints, before);
    KTGetFrameSwitches().bSuspendFramePainting = FALSE;
    frame->SetWindowText("Painted");
    // Only an increase is asked for, since one title change may paint the caption more than once.
    EXPECT_GT(CThinBorderLook::paints, before);
}

TEST_F(CompositionTest, LeavingTheApplicationHidesTheUnderlinesTheAltKeyShowed)
{
    CKTFrameWnd* frame = MakeFrame();
    struct Case {
        const char* name;
        BOOL systemShows;
        BOOL shownAfter;
    } cases[] = {
        {"shown by the Alt key", FALSE, FALSE},
        {"always shown by the system", TRUE, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CThinBorderLook::activations.clear();
        globalData.bSysKeyboardCues = c.systemShows;
        // Set again for each case, because the first one leaves it FALSE and the frame is shared
        // by both.
        globalData.bShowKeyboardCues = TRUE;
        // Leaving the application puts the underlines back to what the system wants: hidden if
        // only the Alt key had brought them up, kept if the system always shows them.
        frame->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
        EXPECT_EQ(globalData.bShowKeyboardCues, c.shownAfter);
        frame->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
        EXPECT_EQ(CThinBorderLook::activations, (std::vector<BOOL>{FALSE, TRUE})) << "the look hears both";
    }
    // This test does not set profileChanged, so the fixture's TearDown will not rebuild the global
    // data and both values have to be put back by hand.
    globalData.bSysKeyboardCues = FALSE;
    globalData.bShowKeyboardCues = FALSE;
}

TEST_F(CompositionTest, APerMonitorAwareFrameMovedTo144DpiLaysItsCaptionOutAgain)
{
    UseTwoDpiScreen(true);
    ASSERT_TRUE(globalData.IsPerMonitorDpiAware());
    CKTFrameWnd* frame = MakeFrame();
    // Data for a DPI is made when it is first needed. Were 144 already present, the check after
    // the move would prove nothing.
    ASSERT_EQ(globalData.mapDpiData.count(144), 0u);
    const int refreshes = CThinBorderLook::dpiRefreshes;

    // Moved onto the second monitor: the system tells the frame its new DPI.
    frame->SetWindowPos(nullptr, 700, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    marlevo::testkit::PumpUntilIdle();
    ASSERT_EQ(globalData.GetWindowDpi(frame->GetSafeHwnd()), 144);
    EXPECT_EQ(globalData.mapDpiData.count(144), 1u) << "the per-DPI data of the new DPI";
    EXPECT_TRUE(KTGetFrameSwitches().bDpiChanged);
    EXPECT_GT(CThinBorderLook::dpiRefreshes, refreshes) << "the look refreshed what it keeps per DPI";
    // At 144 DPI: a caption of 35 below the look's border of 3, buttons of
    // 54 x 33 right to left, each hit where it lies.
    CRect window;
    frame->GetWindowRect(window);
    EXPECT_GE(window.left, 640) << Describe(window);
    // Read from the window instead of taken as 400, since the frame may be given another size
    // along with the new DPI.
    const int width = window.Width();
    // The caption of 23 grows by 144 / 96 = 1.5 to 34.5, rounded to 35. The look's border belongs
    // to the look and stays 3.
    EXPECT_EQ(Describe(frame->Impl().GetCaptionRect()), Describe(CRect(kThin, kThin, width - kThin, kThin + 35)));
    const UINT codes[] = {19, 26, 27};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(codes[i]);
        const CRect rect = RectOf(frame->Impl().FindCaptionButton(codes[i]));
        const int right = width - kThin - i * 54;
        // Here the button's full height of 22 x 1.5 = 33 fits into 35 and is not cut. Centring
        // leaves (35 - 33) / 2 = 1 pixel above it.
        EXPECT_EQ(Describe(rect), Describe(CRect(right - 54, kThin + 1, right, kThin + 1 + 33)));
        EXPECT_EQ(HitAt(*frame, rect.CenterPoint()), codes[i]);
    }
    EXPECT_EQ(ClientOnScreen(*frame).top, window.top + kThin + 35);
}

TEST_F(CompositionTest, ASystemAwareFrameKeepsItsCaptionOnADpiChange)
{
    UseTwoDpiScreen(false);
    ASSERT_FALSE(globalData.IsPerMonitorDpiAware());
    CKTFrameWnd* frame = MakeFrame();
    const CRect close = RectOf(frame->Impl().FindCaptionButton(19));
    const int refreshes = CThinBorderLook::dpiRefreshes;
    RECT suggested{700, 30, 1300, 480};
    // Sent by hand, with the frame still on the first monitor. It must be ignored as a whole: no
    // switch set, no refresh, no data for 144 DPI, and the close button where it was.
    frame->SendMessage(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(KTGetFrameSwitches().bDpiChanged);
    EXPECT_EQ(CThinBorderLook::dpiRefreshes, refreshes);
    EXPECT_EQ(globalData.mapDpiData.count(144), 0u);
    EXPECT_EQ(Describe(RectOf(frame->Impl().FindCaptionButton(19))), Describe(close));
}

TEST_F(CompositionTest, FullScreenTakesTheCaptionAndBorderAndGivesThemBack)
{
    CKTFrameWnd* frame = MakeFrame();
    const CRect client = ClientOnScreen(*frame);
    // Style and client area are kept as the baseline that the return from full screen has to match
    // exactly.
    const DWORD style = frame->GetStyle();

    frame->Impl().SetFullScreenStyles(FALSE, 3);
    marlevo::testkit::PumpUntilIdle();
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the test for zero demands that
    // both are gone.
    EXPECT_EQ(frame->GetStyle() & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), 0u);
    EXPECT_EQ(frame->Impl().RemovedStyles(), static_cast<DWORD>(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU));
    EXPECT_FALSE(frame->Impl().m_bHadCaption);
    EXPECT_TRUE(frame->Impl().GetCaptionRect().IsRectEmpty());
    EXPECT_TRUE(frame->Impl().CaptionButtons().empty());
    CRect window;
    frame->GetWindowRect(window);
    EXPECT_EQ(Describe(ClientOnScreen(*frame)), Describe(window)) << "the client area is the whole window";
    // Before full screen this point lay in the caption, which covered y from 3 to 26.
    EXPECT_EQ(HitAt(*frame, CPoint(200, 5)), static_cast<UINT>(HTCLIENT));

    frame->Impl().SetFullScreenStyles(TRUE, 0);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(frame->Impl().RemovedStyles(), 0u);
    EXPECT_EQ(frame->GetStyle(), style) << "the caption is the toolkit's again, without WS_BORDER";
    EXPECT_TRUE(frame->Impl().m_bHadCaption);
    EXPECT_EQ(Describe(ClientOnScreen(*frame)), Describe(client));
    EXPECT_EQ(frame->Impl().CaptionButtons().size(), 3u);
    EXPECT_EQ(HitAt(*frame, RectOf(frame->Impl().FindCaptionButton(19)).CenterPoint()), 19u);
    // Nothing taken, nothing given back.
    frame->Impl().SetFullScreenStyles(TRUE, 0);
    // RemovedStyles is what gets given back. It was emptied by the first return, so a second one
    // adds nothing.
    EXPECT_EQ(frame->GetStyle(), style);
}

// Windows that note the DPI messages their parent frame passes on.
std::vector<std::string> g_heard;

// The base class is a parameter so that a plain child window and a docking pane can be watched by
// the same code.
template <class Base>
class DpiListener : public Base {
public:
    explicit DpiListener(const char* name) : m_name(name) {}
    // Overriding WindowProc sees a message before any message map does. It is noted and then
    // passed on unchanged, so the window behaves as it would without the listener.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DPICHANGED_BEFOREPARENT) g_heard.push_back(m_name + " before");
        if (message == WM_DPICHANGED_AFTERPARENT) g_heard.push_back(m_name + " after");
        return Base::WindowProc(message, wParam, lParam);
    }
    // The frame destroys these windows at the end of the test and nobody keeps the objects, so
    // each one frees itself with its window.
    void PostNcDestroy() override { delete this; }

private:
    std::string m_name;
};

TEST_F(CompositionTest, AFrameStillBeingLoadedPassesTheDpiChangeToItsWindowsAndPanes)
{
    UseTwoDpiScreen(true);
    CKTFrameWnd* frame = MakeFrame(WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400));
    // Both belong to the frame, which destroys them.
    auto* child = new DpiListener<CWnd>("child");
    ASSERT_TRUE(child->Create(AfxRegisterWndClass(0), "Child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), frame, 1));
    auto* pane = new DpiListener<CKTDockingControlBar>("pane");
    ASSERT_TRUE(pane->CreatePaneSized("Pane", frame, CSize(120, 120), TRUE, 301,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | 0x1000, 0x20, 0x0F));
    pane->EnableDocking(0xF000);
    ASSERT_TRUE(pane->DockAtFrameSide(0x1000));
    pane->ShowWindow(SW_HIDE);  // hidden panes hear it too
    // The suggested rectangle stays on the first monitor, so that only the
    // frame passes the messages on.
    RECT suggested{10, 10, 510, 410};
    struct Case {
        const char* name;
        BOOL loading;
        std::vector<std::string> heard;
    } cases[] = {
        {"loaded", FALSE, {}},
        {"being loaded", TRUE, {"child before", "child after", "pane before", "pane after"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_heard.clear();
        // Set directly in place of really loading a frame, which would bring in other windows and
        // messages.
        frame->Impl().m_bLoading = c.loading;
        frame->SendMessage(WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
        // A docked pane is one of the frame's windows too: it may hear twice.
        std::vector<std::string> heard = g_heard;
        // Sorting brings repeats together so that unique can drop them. The expected list is
        // written in the order of hearing and has to be sorted too, since "after" comes before
        // "before" in the alphabet.
        std::sort(heard.begin(), heard.end());
        heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
        std::vector<std::string> expected = c.heard;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(heard, expected);
        // Each window hears the one before the other.
        for (const char* name : {"child", "pane"}) {
            const auto before = std::find(g_heard.begin(), g_heard.end(), std::string(name) + " before");
            const auto after = std::find(g_heard.begin(), g_heard.end(), std::string(name) + " after");
            // The order is checked on the unsorted list, by the first time each message was heard.
            // In the loaded case nothing is found and there is no order to check.
            if (before != g_heard.end()) {
                EXPECT_LT(before - g_heard.begin(), after - g_heard.begin()) << name;
            }
        }
    }
    // The flag is cleared before TearDown destroys the frame, so that it goes down as an ordinary
    // loaded one.
    frame->Impl().m_bLoading = FALSE;
}

}  // namespace

}  // namespace kt_frame_composition_test

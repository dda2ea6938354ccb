// The frame's own caption under a look that draws frames: the client area
// below the painted caption, the hit codes of each style set, the caption
// buttons' places and what pressing them does, the maximised frame next to
// an auto-hide taskbar, the system menu on a right click, and the way back
// to the classic look.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/AppBar.h"
#include "platform/user/Inject.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/frames/KTFrameForwarding.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/themes/KTFrameCaptionPainter.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Events in the order they happen, written by the test windows below. Tests compare the whole
// list, so a missing, repeated or misplaced entry fails; SetUp clears it, and the loops that read
// it clear it again for each case.
std::vector<std::string> g_journal;

// A look that draws the frames' captions: it paints nothing itself but
// records what it is asked, and gives frames a region of their own size.
class CCaptionTestLook : public CKTVisualManager, public CKTFrameCaptionPainter {
    DECLARE_DYNCREATE(CCaptionTestLook)

public:
    BOOL IsFrameCaptionOwnerDrawn(CWnd*) override { return TRUE; }
    BOOL IsOwnerDrawnFrame() override { return thinFrame; }
    static BOOL thinFrame;
    // The region covers the whole window and clips nothing; it lets tests see whether the frame
    // asked for one and with what size. SetWindowRgn takes ownership of the region handle, so it
    // is not deleted here.
    BOOL UpdateFrameRegion(CWnd* frame, CSize size, BOOL redraw) override
    {
        ::SetWindowRgn(frame->GetSafeHwnd(), ::CreateRectRgn(0, 0, size.cx, size.cy), redraw);
        return TRUE;
    }
    // Paints the frame's border, its caption and each button in a colour
    // of its state (pressed, hot, disabled, plain).
    BOOL DrawFrameCaption(CWnd* frame, const std::vector<CKTFrameCaptionButton*>& buttons, const CRect&) override
    {
        // Counted before anything can fail. The counter is not reset between tests, so they
        // compare it with an earlier reading instead of a fixed number.
        ++paints;
        painted = buttons.size();
        CDC* dc = frame->GetWindowDC();
        if (dc == nullptr) return FALSE;
        CRect window;
        frame->GetWindowRect(window);
        // A window DC has its origin at the window's top left corner, so screen rectangles are
        // moved by that corner: a frame at (40,30) to (440,330) becomes (0,0) to (400,300), and
        // the client rectangle below is moved by the same offset.
        window.OffsetRect(-window.left, -window.top);
        CRect client;
        frame->GetClientRect(client);
        frame->ClientToScreen(client);
        CRect frameRect;
        frame->GetWindowRect(frameRect);
        client.OffsetRect(-frameRect.left, -frameRect.top);
        // Without this exclusion the next fill, which covers the whole window, would paint over
        // the client area.
        dc->ExcludeClipRect(client);
        dc->FillSolidRect(window, RGB(90, 90, 100));
        dc->FillSolidRect(KTFrameImplOf(frame)->GetCaptionRect(), RGB(40, 70, 140));
        for (CKTFrameCaptionButton* button : buttons) {
            CRect rect;
            button->GetRect(rect);
            // The first match wins: a pressed button shows as pressed even when it is hot, and a
            // hot one hides the disabled colour.
            const COLORREF color = button->m_bPushed    ? RGB(200, 40, 40)
                                   : button->m_bFocused ? RGB(240, 200, 60)
                                   : !button->m_bEnabled ? RGB(120, 120, 120)
                                                         : RGB(200, 200, 200);
            rect.DeflateRect(2, 2);
            dc->FillSolidRect(rect, color);
        }
        frame->ReleaseDC(dc);
        return TRUE;
    }
    static int paints;
    static size_t painted;
};
int CCaptionTestLook::paints = 0;
BOOL CCaptionTestLook::thinFrame = FALSE;
size_t CCaptionTestLook::painted = 0;

IMPLEMENT_DYNCREATE(CCaptionTestLook, CKTVisualManager)

// The box of the window's region; empty when it has none.
CRect RegionBox(HWND window)
{
    // GetWindowRgn copies into an existing region, hence the empty one made first. The result is
    // in window coordinates: a 400 x 300 frame under the test look gives (0,0,400,300).
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    CRect box;
    if (::GetWindowRgn(window, region) == ERROR) box.SetRectEmpty();
    else ::GetRgnBox(region, box);
    ::DeleteObject(region);
    return box;
}

UINT PreCloseMessage() { return ::RegisterWindowMessageA("VIVI_PRECLOSEFRAME"); }

// A child window of the toolkit that notes the frame's warning before closing.
class WarnedChild : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == PreCloseMessage()) g_journal.push_back("child warned");
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // The object goes with its window, which is destroyed along with the parent frame; tests
    // create it with new and never delete it.
    void PostNcDestroy() override { delete this; }
};

// A frame that notes its system commands instead of carrying them out.
class CommandNotingFrame : public CKTFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND) {
            char text[32];
            // The low four bits of wParam are used by the system itself and are masked out: F060
            // and F063 both become "command F060".
            std::snprintf(text, sizeof text, "command %04X", static_cast<unsigned>(wParam & 0xFFF0));
            g_journal.push_back(text);
            return 0;
        }
        return CKTFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// System measures at 96 DPI: a sizing border of 8, a caption of 23 and
// caption buttons of 36 x 22, cut to 21 to fit the caption.
constexpr int kBorder = 8;
constexpr int kCaption = 23;
constexpr int kButtonWidth = 36;
constexpr int kButtonHeight = 21;

class CaptionTest : public FrameHooksTest {
protected:
    // The look must be the default before MakeFrame runs, because frames are expected to be drawn
    // by it from their creation.
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        g_journal.clear();
        CCaptionTestLook::thinFrame = FALSE;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CCaptionTestLook));
    }
    // Undoes things in order: frames go while the look that draws them is still installed, then
    // the taskbar and the work area, then the look, and the base fixture last.
    void TearDown() override
    {
        for (HWND frame : frames) {
            if (::IsWindow(frame)) ::DestroyWindow(frame);
        }
        marlevo::user::SetProfileAutoHideTaskbar(-1);
        // Only when it was saved: otherwise savedWorkArea is all zeros and the work area would be
        // set to an empty rectangle.
        if (workAreaChanged) SystemParametersInfoA(SPI_SETWORKAREA, 0, &savedWorkArea, 0);
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        FrameHooksTest::TearDown();
    }
    template <class Frame = CKTFrameWnd>
    Frame* MakeFrame(DWORD style, const CRect& rect = CRect(40, 30, 440, 330))
    {
        // The frame deletes itself when its window is destroyed, so only the handle is kept for
        // TearDown. A failed creation is reported with EXPECT, since ASSERT cannot be used in a
        // function that returns a value.
        auto* frame = new Frame;
        EXPECT_TRUE(frame->Create(nullptr, "Frame", style | WS_VISIBLE, rect));
        frames.push_back(frame->GetSafeHwnd());
        return frame;
    }
    // Gives screen coordinates, as mouse input needs them, while GetRect works in window
    // coordinates. For the default frame the close button is (356,9,392,30), its centre (374,19),
    // and with the window at (40,30) the result is (414,49).
    static CPoint Centre(const CKTFrameCaptionButton& button, const CWnd& frame)
    {
        CRect rect;
        button.GetRect(rect);
        CRect window;
        frame.GetWindowRect(window);
        return rect.CenterPoint() + window.TopLeft();
    }
    // An auto-hide taskbar reserves nothing: the work area is the whole
    // primary monitor while it is up.
    void RaiseAutoHideTaskbar(UINT edge)
    {
        // The old work area is saved before it is overwritten. A second call without restoring in
        // between would save the whole monitor instead, and the real work area would be lost.
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &savedWorkArea, 0);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
        SystemParametersInfoA(SPI_SETWORKAREA, 0, &info.rcMonitor, 0);
        marlevo::user::SetProfileAutoHideTaskbar(static_cast<int>(edge));
        workAreaChanged = true;
    }
    static UINT HitAt(CWnd& frame, CPoint inWindow)
    {
        CRect window;
        frame.GetWindowRect(window);
        const CPoint screen = inWindow + window.TopLeft();
        // WM_NCHITTEST carries screen coordinates. Sending it goes through the window procedure,
        // so the answer is the frame's own code or, where the frame does not decide, the system's.
        return static_cast<UINT>(frame.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
    }

    std::vector<HWND> frames;
    RECT savedWorkArea{};
    bool workAreaChanged = false;
};

std::string Describe(const CRect& rect)
{
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom) + ")";
}

// The SDI and the MDI frame alike.
TEST_F(CaptionTest, TheClientAreaStartsBelowThePaintedCaption)
{
    auto check = [&](auto* frame) {
        EXPECT_TRUE(frame->Impl().IsCustomLookActive());
        // The system draws no caption any more: the frame lost WS_BORDER and
        // remembers that it had a caption.
        EXPECT_EQ(frame->GetStyle() & WS_BORDER, 0u);
        EXPECT_TRUE(frame->Impl().m_bHadCaption);
        CRect client;
        frame->GetClientRect(client);
        frame->ClientToScreen(client);
        // In numbers (48,61,432,322): the top gives up the border of 8 and the caption of 23, the
        // other sides only the border.
        EXPECT_EQ(client, CRect(40 + kBorder, 30 + kBorder + kCaption, 440 - kBorder, 330 - kBorder));
        EXPECT_EQ(frame->Impl().GetCaptionRect(), CRect(kBorder, kBorder, 400 - kBorder, kBorder + kCaption));
        EXPECT_TRUE(frame->Impl().IsRegionSet());
        EXPECT_FALSE(RegionBox(frame->GetSafeHwnd()).IsRectEmpty());
        // A new title is painted by the look, with the three buttons.
        const int paints = CCaptionTestLook::paints;
        frame->SetWindowText("Streams");
        EXPECT_GT(CCaptionTestLook::paints, paints);
        EXPECT_EQ(CCaptionTestLook::painted, 3u);
        // The system's themed caption stays away.
        EXPECT_EQ(frame->SendMessage(0x00AE), 1);
        // The caption's hit codes are the frame implementation's.
        EXPECT_EQ(HitAt(*frame, CPoint(150, kBorder + 10)), static_cast<UINT>(HTCAPTION));
    };
    {
        SCOPED_TRACE("SDI frame");
        check(MakeFrame(WS_OVERLAPPEDWINDOW));
    }
    SCOPED_TRACE("MDI frame");
    check(MakeFrame<CKTMDIFrameWnd>(WS_OVERLAPPEDWINDOW));
}

// A document window outside tab groups paints its own caption through the
// look; zoomed, or inside a tab group, it leaves its borders to the system.
TEST_F(CaptionTest, AnMDIChildPaintsItsCaptionOnlyWhileItIsANormalWindow)
{
    auto* frame = MakeFrame<CKTMDIFrameWnd>(WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 450));
    auto* child = new CKTMDIChildWnd;
    ASSERT_TRUE(child->Create(nullptr, "Streams", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 310, 210),
                              frame));
    marlevo::testkit::PumpUntilIdle();
    ASSERT_TRUE(child->Impl().IsCustomLookActive());
    CRect window;
    child->GetWindowRect(window);
    CRect client;
    child->GetClientRect(client);
    child->ClientToScreen(client);
    EXPECT_EQ(client.top - window.top, kBorder + kCaption) << "the caption's height below the border";
    EXPECT_FALSE(RegionBox(child->GetSafeHwnd()).IsRectEmpty()) << "the look's region";
    const int paints = CCaptionTestLook::paints;
    child->SendMessage(WM_NCPAINT, 1);
    EXPECT_GT(CCaptionTestLook::paints, paints) << "the look paints the caption";
    EXPECT_EQ(child->SendMessage(0x00AE), 1);

    child->MDIMaximize();
    // Read after the zoom, so paints that happen during the change do not count.
    const int zoomedPaints = CCaptionTestLook::paints;
    child->SendMessage(WM_NCPAINT, 1);
    EXPECT_EQ(CCaptionTestLook::paints, zoomedPaints) << "a zoomed child keeps the system's frame";
    child->MDIRestore();

    // The child is a normal window again by now, so a missing paint below is due to the tab group
    // and not to the zoom.
    frame->EnableMDITabbedGroups(TRUE);
    marlevo::testkit::PumpUntilIdle();
    const int groupPaints = CCaptionTestLook::paints;
    child->SendMessage(WM_NCPAINT, 1);
    EXPECT_EQ(CCaptionTestLook::paints, groupPaints) << "inside a tab group neither";
    EXPECT_TRUE(RegionBox(child->GetSafeHwnd()).IsRectEmpty()) << "and has no region";
}

TEST_F(CaptionTest, EachStyleSetHasItsButtonsAndHitCodes)
{
    // Places in window coordinates: the three button slots from the right,
    // the icon, the caption, the client area, the left and top borders.
    const int top = kBorder + (kCaption - kButtonHeight) / 2;
    // With top at 8 + (23 - 21) / 2 = 9, the slot centres are x = 374, 338 and 302 at y = 19. The
    // leftmost slot starts at x = 284, so the caption point at 150 is clear of every button.
    const CPoint first(400 - kBorder - kButtonWidth / 2, top + 10);
    const CPoint second(first.x - kButtonWidth, first.y);
    const CPoint third(second.x - kButtonWidth, second.y);
    const CPoint icon(kBorder + 4, top + 10);
    const CPoint caption(150, top + 10);
    const CPoint client(200, 150);
    const CPoint leftEdge(2, 150);
    const CPoint topEdge(200, 2);
    // buttons is the expected list in order; first, second and third are the codes at the three
    // slots. A slot without a button answers as caption. Buttons leave no gap: without a maximise
    // box, minimise (27) moves into the second slot. Without WS_SYSMENU there are no buttons at
    // all, even with both box styles set, and the icon's place is plain caption.
    struct Case {
        const char* name;
        DWORD style;
        std::vector<UINT> buttons;
        UINT first, second, third, icon;
    } cases[] = {
        {"overlapped", WS_OVERLAPPEDWINDOW, {19, 26, 27}, 19, 26, 27, HTSYSMENU},
        {"close only", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, {19}, 19, HTCAPTION, HTCAPTION, HTSYSMENU},
        {"no maximise box", WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, {19, 27}, 19, 27, HTCAPTION,
         HTSYSMENU},
        {"no system menu", WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, {}, HTCAPTION, HTCAPTION,
         HTCAPTION, HTCAPTION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKTFrameWnd* frame = MakeFrame(c.style);
        std::vector<UINT> codes;
        for (CKTFrameCaptionButton* button : frame->Impl().CaptionButtons()) codes.push_back(button->GetHit());
        EXPECT_EQ(codes, c.buttons);
        // Right to left in list order, each a button further left.
        int right = 400 - kBorder;
        for (CKTFrameCaptionButton* button : frame->Impl().CaptionButtons()) {
            CRect rect;
            button->GetRect(rect);
            EXPECT_EQ(rect, CRect(right - kButtonWidth, top, right, top + kButtonHeight)) << button->GetHit();
            right -= kButtonWidth;
        }
        EXPECT_EQ(HitAt(*frame, first), c.first);
        EXPECT_EQ(HitAt(*frame, second), c.second);
        EXPECT_EQ(HitAt(*frame, third), c.third);
        EXPECT_EQ(HitAt(*frame, icon), c.icon);
        EXPECT_EQ(HitAt(*frame, caption), static_cast<UINT>(HTCAPTION));
        // Outside the caption the system answers for the frame's real styles.
        EXPECT_EQ(HitAt(*frame, client), static_cast<UINT>(HTCLIENT));
        EXPECT_EQ(HitAt(*frame, leftEdge), static_cast<UINT>(HTLEFT));
        EXPECT_EQ(HitAt(*frame, topEdge), static_cast<UINT>(HTTOP));
        frame->DestroyWindow();
    }
}

TEST_F(CaptionTest, ReleasingOnTheCloseButtonWarnsTheChildrenThenClosesAndReleasingOutsideDoesNothing)
{
    auto* frame = MakeFrame<CommandNotingFrame>(WS_OVERLAPPEDWINDOW);
    auto* child = new WarnedChild;
    ASSERT_TRUE(child->Create(AfxRegisterWndClass(0), "Child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), frame, 1));
    // The centre is at x = 374 in the window. The drag passes x = 314, which is over the minimise
    // button, and ends at 254, left of all buttons, where the release must not start any command.
    const CPoint close = Centre(*frame->Impl().FindCaptionButton(19), *frame);

    // Pressed on the button, released on the caption beside it.
    marlevo::testkit::Drag(close, {POINT{close.x - 60, close.y}, POINT{close.x - 120, close.y}});
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(g_journal.empty());
    EXPECT_EQ(frame->Impl().PressedCaptionButton(), 0u);

    marlevo::testkit::HeadlessDesktop::AdvanceTime(2000);  // no double click
    marlevo::testkit::ClickAt(close);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(g_journal, (std::vector<std::string>{"child warned", "command F060"}));
}

TEST_F(CaptionTest, AClickOnTheCloseButtonWorksOnceWhetherThePreTranslationOrTheFrameTakesIt)
{
    using Frame = MessageCounting<CommandNotingFrame, WM_NCLBUTTONDOWN>;
    // The same input is delivered in two ways. In the application loop the press is consumed
    // before dispatch, so the frame's handler sees none; with plain dispatch the handler must do
    // the work itself. The resulting journal has to be equal.
    struct Case {
        const char* name;
        void (*pump)();
        int reachingFrame;  // presses the frame's own handler sees
    } cases[] = {
        {"application loop", [] { PumpTranslated(); }, 0},
        {"plain dispatch", [] { marlevo::testkit::PumpUntilIdle(); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_journal.clear();
        auto* frame = MakeFrame<Frame>(WS_OVERLAPPEDWINDOW);
        auto* child = new WarnedChild;
        ASSERT_TRUE(child->Create(AfxRegisterWndClass(0), "Child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), frame, 1));
        const CPoint close = Centre(*frame->Impl().FindCaptionButton(19), *frame);
        marlevo::testkit::HeadlessDesktop::AdvanceTime(2000);  // no double click

        // Released at x = 314 in the window, which is inside the minimise button: a release on
        // another button starts neither button's command.
        marlevo::testkit::Drag(close, {POINT{close.x - 60, close.y}});
        c.pump();
        EXPECT_TRUE(g_journal.empty());
        marlevo::testkit::HeadlessDesktop::AdvanceTime(2000);
        marlevo::testkit::ClickAt(close);
        c.pump();
        EXPECT_EQ(g_journal, (std::vector<std::string>{"child warned", "command F060"}));
        // Each case presses twice, once for the drag and once for the click: 2 * 0 = 0 in the
        // application loop, 2 * 1 = 2 with plain dispatch.
        EXPECT_EQ(frame->count, 2 * c.reachingFrame);
        EXPECT_EQ(frame->Impl().PressedCaptionButton(), 0u);
        frame->DestroyWindow();
    }
}

TEST_F(CaptionTest, MaximiseAndMinimiseRestoreAFrameThatIsAlreadyInThatState)
{
    // F030 maximises, F020 minimises and F120 restores. Each button asks for restore when the
    // frame is already in the state the button leads to.
    struct Case {
        const char* name;
        int show;
        UINT button;
        const char* command;
    } cases[] = {
        {"maximise on a normal frame", SW_SHOWNORMAL, 26, "command F030"},
        {"maximise on a maximised frame", SW_MAXIMIZE, 26, "command F120"},
        {"minimise on a normal frame", SW_SHOWNORMAL, 27, "command F020"},
        {"minimise on a minimised frame", SW_MINIMIZE, 27, "command F120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_journal.clear();
        auto* frame = MakeFrame<CommandNotingFrame>(WS_OVERLAPPEDWINDOW);
        // ShowWindow changes the state without a WM_SYSCOMMAND, which this frame would only note.
        // It comes before the button's place is read, because a maximised frame has its buttons
        // elsewhere.
        frame->ShowWindow(c.show);
        CKTFrameCaptionButton* button = frame->Impl().FindCaptionButton(c.button);
        ASSERT_NE(button, nullptr);
        const CPoint centre = Centre(*button, *frame);
        EXPECT_TRUE(frame->Impl().OnNcButton(centre, FALSE));
        EXPECT_EQ(frame->Impl().PressedCaptionButton(), c.button);
        EXPECT_TRUE(frame->Impl().OnNcButton(centre, TRUE));
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(g_journal, std::vector<std::string>{c.command});
        frame->DestroyWindow();
    }
}

TEST_F(CaptionTest, AMaximisedFrameLeavesTheAutoHideTaskbarItsStrip)
{
    RaiseAutoHideTaskbar(ABE_BOTTOM);
    CKTFrameWnd* frame = MakeFrame(WS_OVERLAPPEDWINDOW);
    frame->ShowWindow(SW_MAXIMIZE);
    marlevo::testkit::PumpUntilIdle();
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(frame->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &info));
    CRect window;
    frame->GetWindowRect(window);
    EXPECT_TRUE(frame->IsZoomed());
    // The work area equals the whole monitor here, so the 2 missing pixels at the bottom can only
    // come from the frame's own handling. For a monitor 480 high the window ends at 478.
    EXPECT_EQ(window.bottom, info.rcMonitor.bottom - 2);
    EXPECT_EQ(Describe(window), Describe(CRect(info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                                               info.rcMonitor.bottom - 2)));
    // A maximised frame has no border of its own: the caption and the
    // close button touch the window's top and right edges.
    EXPECT_EQ(frame->Impl().GetCaptionRect(), CRect(0, 0, window.Width(), kCaption));
    CRect close;
    frame->Impl().FindCaptionButton(19)->GetRect(close);
    // The normal frame centres the button in the caption, one pixel down; here it starts at 0, so
    // that nothing lies between it and the window's edge.
    EXPECT_EQ(close, CRect(window.Width() - kButtonWidth, 0, window.Width(), kButtonHeight));
    CRect client;
    frame->GetClientRect(client);
    EXPECT_EQ(client.Size(), CSize(window.Width(), window.Height() - kCaption));
}

TEST_F(CaptionTest, TheClassicLookGivesAMaximisedFrameItsBorderBackAndKeepsItMaximised)
{
    CKTFrameWnd* frame = MakeFrame(WS_OVERLAPPEDWINDOW);
    frame->ShowWindow(SW_MAXIMIZE);
    ASSERT_EQ(frame->GetStyle() & WS_BORDER, 0u);
    CRect drawn;
    frame->GetWindowRect(drawn);

    CKTVisualManager::SetDefaultManager(nullptr);
    // Tells the existing frame that the look has changed. In answer it takes its system border
    // back and drops its region and its buttons, all without leaving the maximised state.
    frame->SendMessage(VIVI_CHANGEVISUALMANAGER);
    EXPECT_NE(frame->GetStyle() & WS_BORDER, 0u);
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_FALSE(frame->Impl().IsRegionSet());
    EXPECT_TRUE(RegionBox(frame->GetSafeHwnd()).IsRectEmpty());
    EXPECT_TRUE(frame->Impl().CaptionButtons().empty());
    // The system's borders lie outside the work area again, the caption inside it.
    CRect window;
    frame->GetWindowRect(window);
    CRect client;
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    EXPECT_EQ(client.left, drawn.left);
    EXPECT_EQ(client.right, drawn.right);
    EXPECT_EQ(client.bottom, drawn.bottom);
    EXPECT_EQ(window.top, drawn.top - kBorder);
    // The system answers the hit tests again.
    EXPECT_EQ(frame->Impl().OnNcHitTest(window.TopLeft() + CPoint(100, kBorder + 5)), 0u);
}

}  // namespace

namespace {

TEST_F(CaptionTest, AMaximisedFrameTakesItsNewWorkAreaOnTheNextPositionChange)
{
    auto check = [&](auto* frame) {
        frame->ShowWindow(SW_MAXIMIZE);
        CRect before;
        frame->GetWindowRect(before);
        // An auto-hide taskbar comes up at the bottom: it needs its strip.
        RaiseAutoHideTaskbar(ABE_BOTTOM);
        // Nothing moves, resizes or changes order; SWP_FRAMECHANGED alone makes the system go
        // through a position change, and the frame has to notice the new work area there.
        frame->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        CRect after;
        frame->GetWindowRect(after);
        EXPECT_TRUE(frame->IsZoomed());
        MONITORINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(frame->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &info));
        EXPECT_NE(Describe(before), Describe(after));
        EXPECT_EQ(Describe(after), Describe(CRect(info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                                                  info.rcMonitor.bottom - 2)));
        // Restored inside the check, because it runs twice: the second RaiseAutoHideTaskbar must
        // save the real work area and not the whole monitor. Clearing the flag leaves TearDown
        // nothing to restore.
        marlevo::user::SetProfileAutoHideTaskbar(-1);
        SystemParametersInfoA(SPI_SETWORKAREA, 0, &savedWorkArea, 0);
        workAreaChanged = false;
    };
    {
        SCOPED_TRACE("SDI frame");
        check(MakeFrame(WS_OVERLAPPEDWINDOW));
    }
    SCOPED_TRACE("MDI frame");
    check(MakeFrame<CKTMDIFrameWnd>(WS_OVERLAPPEDWINDOW));
}

}  // namespace

namespace {

TEST_F(CaptionTest, TheRegionFollowsTheSizeAndTheButtonsFollowTheStyles)
{
    CKTFrameWnd* frame = MakeFrame(WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(Describe(RegionBox(frame->GetSafeHwnd())), Describe(CRect(0, 0, 400, 300)));
    frame->SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(Describe(RegionBox(frame->GetSafeHwnd())), Describe(CRect(0, 0, 300, 200)));
    // The close button stays at the right edge of the smaller caption.
    CRect close;
    frame->Impl().FindCaptionButton(19)->GetRect(close);
    EXPECT_EQ(close.right, 300 - kBorder);

    // Without a maximise box the buttons are made again: close, minimise.
    frame->ModifyStyle(WS_MAXIMIZEBOX, 0);
    marlevo::testkit::PumpUntilIdle();
    std::vector<UINT> codes;
    for (CKTFrameCaptionButton* button : frame->Impl().CaptionButtons()) codes.push_back(button->GetHit());
    EXPECT_EQ(codes, (std::vector<UINT>{19, 27}));
    // A close command greyed in the system menu disables the close button.
    frame->GetSystemMenu(FALSE)->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // Greying a menu item changes no window style, so the frame is told to set itself up again and
    // read the menu's state.
    frame->SendMessage(VIVI_CHANGEVISUALMANAGER);
    EXPECT_FALSE(frame->Impl().FindCaptionButton(19)->m_bEnabled);
    // A disabled button does not become hot under the mouse.
    CRect window;
    frame->GetWindowRect(window);
    frame->Impl().FindCaptionButton(19)->GetRect(close);
    frame->Impl().OnNcMouseMove(close.CenterPoint() + window.TopLeft());
    EXPECT_EQ(frame->Impl().HotCaptionButton(), 0u);
}

}  // namespace

namespace {

// Two monitors side by side at 96 and 144 DPI, the process following each
// monitor's DPI; everything comes back afterwards.
class TwoDpiScreen {
public:
    // The monitors are set up first, then the process is made aware of each monitor's DPI, and the
    // global data is rebuilt last, so that what it holds comes from the new setup.
    TwoDpiScreen()
    {
        marlevo::display::ScreenConfig config;
        config.monitors = {{RECT{0, 0, 640, 480}, RECT{0, 0, 640, 460}, 96, true},
                           {RECT{640, 0, 1280, 480}, RECT{640, 0, 1280, 460}, 144, false}};
        marlevo::display::Screen::instance().configure(config);
        aware = SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) != FALSE;
        KTRebuildGlobalDataForTest();
    }
    ~TwoDpiScreen()
    {
        ResetSystemProfile();
        marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
        KTRebuildGlobalDataForTest();
    }
    bool aware = false;
};

TEST_F(CaptionTest, OnAMonitorOfAnotherDpiTheCaptionTakesThatDpisMeasures)
{
    // Lives for the test body only: the default screen is back before TearDown destroys the
    // frames.
    TwoDpiScreen screen;
    ASSERT_TRUE(screen.aware);
    ASSERT_TRUE(globalData.IsPerMonitorDpiAware());
    auto check = [&](auto* frame) {
        CRect close;
        frame->Impl().FindCaptionButton(19)->GetRect(close);
        EXPECT_EQ(close.Size(), CSize(kButtonWidth, kButtonHeight));

        // Moved onto the second monitor: the system suggests a rectangle there.
        RECT suggested{700, 30, 1300, 480};
        // wParam holds the new DPI for x and y, lParam points to the suggested rectangle, which
        // starts at x = 700 on the monitor that begins at 640. The message is sent by hand, as the
        // system would do it when a window crosses over.
        frame->SendMessage(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
        marlevo::testkit::PumpUntilIdle();
        ASSERT_EQ(globalData.GetWindowDpi(frame->GetSafeHwnd()), 144);
        // At 144 DPI the caption is 35 high and its buttons 54 x 33, the most
        // a caption of 35 leaves them; the system's sizing border stays 8.
        CRect window;
        frame->GetWindowRect(window);
        const int width = window.Width();
        // 23 * 144 / 96 = 34.5, rounded up to 35. The border is not scaled, so in a window 600
        // wide the caption would be (8,8,592,43).
        EXPECT_EQ(Describe(frame->Impl().GetCaptionRect()), Describe(CRect(kBorder, kBorder, width - kBorder, kBorder + 35)));
        frame->Impl().FindCaptionButton(19)->GetRect(close);
        // 36 * 1.5 = 54 wide and 22 * 1.5 = 33 high. (35 - 33) / 2 leaves one pixel above, so the
        // button runs from y = 9 to 42.
        EXPECT_EQ(Describe(close), Describe(CRect(width - kBorder - 54, kBorder + 1, width - kBorder, kBorder + 1 + 33)));
        CRect client;
        frame->GetClientRect(client);
        frame->ClientToScreen(client);
        EXPECT_EQ(client.top, window.top + kBorder + 35);
        EXPECT_EQ(client.left, window.left + kBorder);
        // The hit codes follow: the middle of the bigger close button.
        EXPECT_EQ(HitAt(*frame, close.CenterPoint()), 19u);
    };
    {
        SCOPED_TRACE("SDI frame");
        check(MakeFrame(WS_OVERLAPPEDWINDOW));
    }
    SCOPED_TRACE("MDI frame");
    check(MakeFrame<CKTMDIFrameWnd>(WS_OVERLAPPEDWINDOW));
}

}  // namespace

namespace {

TEST_F(CaptionTest, ALookWithThinBordersOfItsOwnGivesTheClientAreaTheRest)
{
    // Set before the frame is made, because its first layout already depends on the look's answer.
    CCaptionTestLook::thinFrame = TRUE;
    CKTFrameWnd* frame = MakeFrame(WS_OVERLAPPEDWINDOW);
    // The look's border is 3 on every side, the caption below its top border.
    constexpr int kThin = 3;
    CRect client;
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    EXPECT_EQ(Describe(client), Describe(CRect(40 + kThin, 30 + kThin + kCaption, 440 - kThin, 330 - kThin)));
    EXPECT_EQ(Describe(frame->Impl().GetCaptionRect()), Describe(CRect(kThin, kThin, 400 - kThin, kThin + kCaption)));
    CRect close;
    frame->Impl().FindCaptionButton(19)->GetRect(close);
    EXPECT_EQ(close.right, 400 - kThin);
    EXPECT_EQ(HitAt(*frame, close.CenterPoint()), 19u);
    // The point (5,8) would be on the sizing border of 8 in a frame with system borders; here it
    // is already the icon.
    EXPECT_EQ(HitAt(*frame, CPoint(kThin + 2, kThin + 5)), static_cast<UINT>(HTSYSMENU));
}

TEST_F(CaptionTest, AButtonIsHotUnderTheMouseUntilTheMouseLeaves)
{
    CKTFrameWnd* frame = MakeFrame(WS_OVERLAPPEDWINDOW);
    const CPoint minimise = Centre(*frame->Impl().FindCaptionButton(27), *frame);
    marlevo::user::InjectMouseMove(minimise);
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(frame->Impl().HotCaptionButton(), 27u);
    EXPECT_TRUE(frame->Impl().FindCaptionButton(27)->m_bFocused);
    // The cursor is still over the button; the leave message alone has to clear the hot state.
    frame->SendMessage(WM_NCMOUSELEAVE);
    EXPECT_EQ(frame->Impl().HotCaptionButton(), 0u);
    EXPECT_FALSE(frame->Impl().FindCaptionButton(27)->m_bFocused);
}

}  // namespace

namespace {

TEST_F(CaptionTest, TheLookPaintsTheCaptionWithItsButtonsInTheirStates)
{
    // 240 x 120 pixels, the size of the canvas below; the two have to change together, along with
    // the golden image.
    CKTFrameWnd* frame = MakeFrame(WS_OVERLAPPEDWINDOW, CRect(20, 20, 260, 140));
    auto* view = new CWnd;
    ASSERT_TRUE(view->Create(AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "View",
                             WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST));
    // Stretches the view, made 10 x 10, over the client area: AFX_IDW_PANE_FIRST is the id of the
    // window to which the frame's layout gives the space that is left.
    frame->RecalcLayout();
    // The minimise button is hot, the close button pressed.
    EXPECT_TRUE(frame->Impl().OnNcButton(Centre(*frame->Impl().FindCaptionButton(19), *frame), FALSE));
    frame->Impl().FindCaptionButton(27)->m_bFocused = TRUE;
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    marlevo::testkit::PixelCanvas canvas(240, 120);
    ASSERT_TRUE(PrintWindow(frame->GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/golden/drawn_caption.png", 0,
        "drawn_caption"));
    frame->DestroyWindow();
    // A plain CWnd does not delete itself, unlike the frame. Its window has gone with the frame's
    // by now.
    delete view;
}

}  // namespace

namespace {

TEST_F(CaptionTest, AFrameMadeMaximisedTakesTheWorkAreaWithoutASystemBorder)
{
    CKTFrameWnd* frame = MakeFrame(WS_OVERLAPPEDWINDOW | WS_MAXIMIZE);
    EXPECT_TRUE(frame->IsZoomed());
    EXPECT_EQ(frame->GetStyle() & WS_BORDER, 0u);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(frame->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &info));
    CRect window;
    frame->GetWindowRect(window);
    // The exact work area, without the 8 pixels by which a system border would hang over each
    // side.
    EXPECT_EQ(Describe(window), Describe(CRect(info.rcWork)));
}

}  // namespace

namespace {

// A frame that, when its system menu opens, notes whether restore and
// maximise are enabled and then presses the scripted key in the menu.
class SystemMenuFrame : public CommandNotingFrame {
public:
    // Static, so that the test can choose it before the frame exists; it is pressed only if a menu
    // opens.
    static BYTE key;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The base runs first, so the item states read below are those after the menu was
        // prepared.
        const LRESULT result = CommandNotingFrame::WindowProc(message, wParam, lParam);
        if (message == WM_INITMENUPOPUP) {
            const auto menu = reinterpret_cast<HMENU>(wParam);
            auto enabled = [menu](UINT command) {
                // Either flag counts as off. A command that is not in the menu gives all bits set,
                // so it reads as "0" too.
                return (::GetMenuState(menu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0 ? "1" : "0";
            };
            g_journal.push_back(std::string("menu restore ") + enabled(SC_RESTORE) + " maximise " +
                                enabled(SC_MAXIMIZE));
            // An open menu runs its own message loop and returns only after a choice or a cancel.
            // The key is queued from inside the opening message, since the test does not get
            // control back before the menu closes.
            marlevo::user::InjectKey(key, true);
            marlevo::user::InjectKey(key, false);
        }
        return result;
    }
};
BYTE SystemMenuFrame::key = VK_ESCAPE;

TEST_F(CaptionTest, ARightClickOnTheCaptionOpensTheSystemMenuAndItsChoiceReachesTheFrame)
{
    // These names hide the measure kCaption of 23 within this test, so it cannot be used here as a
    // height.
    enum Place { kCaption, kIcon, kClient };
    // key picks a menu item by its letter, X for maximise and R for restore. An empty journal
    // means that no menu opened: the opening would have been noted, and the key is pressed only
    // then.
    struct Case {
        const char* name;
        DWORD style;
        int show;
        Place place;
        BYTE key;
        std::vector<std::string> journal;
    } cases[] = {
        {"normal frame, maximise chosen", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, kCaption, 'X',
         {"menu restore 0 maximise 1", "command F030"}},
        {"maximised frame, restore chosen", WS_OVERLAPPEDWINDOW, SW_MAXIMIZE, kCaption, 'R',
         {"menu restore 1 maximise 0", "command F120"}},
        {"on the icon, closed by Escape", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, kIcon, VK_ESCAPE,
         {"menu restore 0 maximise 1"}},
        {"in the client area", WS_OVERLAPPEDWINDOW, SW_SHOWNORMAL, kClient, 'X', {}},
        {"without a system menu", WS_CAPTION | WS_THICKFRAME, SW_SHOWNORMAL, kCaption, 'X', {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_journal.clear();
        SystemMenuFrame::key = c.key;
        auto* frame = MakeFrame<SystemMenuFrame>(c.style);
        frame->ShowWindow(c.show);
        marlevo::testkit::PumpUntilIdle();
        CRect window;
        frame->GetWindowRect(window);
        // Read after ShowWindow, because a maximised caption starts at (0,0) and a normal one at
        // (8,8). The points are taken relative to it and fit both.
        const CRect caption = frame->Impl().GetCaptionRect();
        const CPoint inWindow = c.place == kCaption ? CPoint(caption.left + 100, caption.CenterPoint().y)
                                : c.place == kIcon  ? CPoint(caption.left + 4, caption.CenterPoint().y)
                                                    : CPoint(caption.left + 100, caption.bottom + 60);
        marlevo::testkit::HeadlessDesktop::AdvanceTime(2000);
        marlevo::testkit::RightClickAt(inWindow + window.TopLeft());
        PumpTranslated();
        EXPECT_EQ(g_journal, c.journal);
        frame->DestroyWindow();
    }
}

}  // namespace

TEST_F(CaptionTest, ATitleUpdateRepaintsThePaintedCaptionOnlyWhenTheTitleChanged)
{
    // Without FWS_ADDTOTITLE the frame would leave its title alone in OnUpdateFrameTitle.
    auto* frame = MakeFrame<MessageCounting<CKTFrameWnd, WM_NCPAINT>>(WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE);
    // Changes only the stored title; the window text is still "Frame" until the update writes it.
    // The counter is cleared afterwards, so paints from the creation do not count.
    frame->SetTitle("Marlevo");
    frame->count = 0;
    frame->OnUpdateFrameTitle(FALSE);
    // The new text repaints, and so does the title comparison.
    EXPECT_EQ(frame->count, 2);
    frame->count = 0;
    // The window text already equals the stored title, so neither the text nor the comparison
    // repaints.
    frame->OnUpdateFrameTitle(FALSE);
    EXPECT_EQ(frame->count, 0);
}

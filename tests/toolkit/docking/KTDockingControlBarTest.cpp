// Docking panes: the caption's buttons laid out by capability and width,
// hit tests, the close button with the frame's veto, the application's
// frame with a toolbar and three captioned panes at its sides, and active
// and inactive captions in the 2012 studio look.
#include <gtest/gtest.h>

#include "DockingFixture.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/themes/KTVisualManager2010.h"
#include "toolkit/themes/KTVisualManagerVS2008.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace dockingtest {
namespace kt_docking_control_bar_test {
namespace {

// Deletes itself with its window, so the tests create panes with new and drop the pointer once
// DestroyWindow has been called.
class Pane : public CKTDockingControlBar {
public:
    void PostNcDestroy() override { delete this; }
};

class PaneTest : public DockingTest {
protected:
    void SetUp() override
    {
        DockingTest::SetUp();
        // The expected rectangles in the tests are worked out from this size of 640 by 480.
        frame = MakeFrame(CRect(0, 0, 640, 480));
    }
    // Creates the pane and docks it at once, so the order of calls is the docking order: a pane
    // made later stands nearer the client area. The default capabilities of 0x0F allow both
    // closing and auto-hiding.
    Pane* MakePane(const char* caption, UINT id, CSize size, DWORD side, DWORD capabilities = 0x0F)
    {
        auto* pane = new Pane;
        DockCaptionedPane(pane, frame, caption, id, size, side, capabilities);
        return pane;
    }
    // Turns a button's place into the screen point that hit tests and injected clicks expect.
    // Button rectangles count from the window's top left corner, caption included, so the window's
    // screen position is added: a button starting at 180, 2 in a window at 440, 24 starts at 620,
    // 26 on the screen.
    CPoint ButtonCentre(Pane* pane, UINT hit)
    {
        CRect rect;
        // The lookup is not checked for null, so the code passed in must be that of a button the
        // pane has.
        pane->FindCaptionButton(hit)->GetRect(rect);
        CRect window;
        pane->GetWindowRect(window);
        rect.OffsetRect(window.TopLeft());
        return rect.CenterPoint();
    }
    TestFrame* frame = nullptr;
};

TEST_F(PaneTest, CaptionButtonsFollowCapabilitiesAndWidth)
{
    // Each row changes one thing against the first. 0x07 is 0x0F without the 0x08 bit and loses
    // the close button; 0x0D is 0x0F without the 0x02 bit and loses the pin. At a width of 30 both
    // are allowed but only the close button finds room, so it takes precedence.
    struct Case {
        const char* why;
        int width;
        DWORD capabilities;
        bool closeShown, pinShown, menuShown;
    } cases[] = {
        {"all capabilities: close and pin", 200, 0x0F, true, true, false},
        {"cannot close: no close button", 200, 0x07, false, true, false},
        {"cannot auto-hide: no pin button", 200, 0x0D, true, false, false},
        {"too narrow for two buttons", 30, 0x0F, true, false, false},
    };
    for (const auto& c : cases) {
        Pane* pane = MakePane("Inputs", 300, CSize(c.width, 200), kBarAlignLeft, c.capabilities);
        // Hidden buttons stay in the caption's list and are told apart by m_bHidden, so the lookup
        // succeeds in every row.
        EXPECT_EQ(!pane->FindCaptionButton(kCaptionClose)->m_bHidden, c.closeShown) << c.why;
        EXPECT_EQ(!pane->FindCaptionButton(kCaptionPin)->m_bHidden, c.pinShown) << c.why;
        EXPECT_EQ(!pane->FindCaptionButton(kCaptionMenu)->m_bHidden, c.menuShown) << c.why;
        CRect client;
        pane->GetClientRect(client);
        EXPECT_GE(client.Width(), 0) << c.why;
        CRect window;
        pane->GetWindowRect(window);
        // The caption is the only part of the window's height outside the client area; a border at
        // the top or bottom would break this equality.
        EXPECT_EQ(window.Height() - client.Height(), pane->GetCaptionHeight()) << c.why;
        if (c.closeShown) {
            CRect close;
            pane->FindCaptionButton(kCaptionClose)->GetRect(close);
            // Measured in window coordinates with a margin of 2: the right edge is at 198 for a
            // width of 200 and at 28 for a width of 30.
            EXPECT_EQ(close.right, c.width - 2) << c.why << ": the close button sits at the right";
        }
        // Each row reuses the same id and side, so the pane has to go before the next one is
        // docked.
        pane->DestroyWindow();
    }
}

TEST_F(PaneTest, HitTestsTellButtonsCaptionAndClient)
{
    Pane* pane = MakePane("Inputs", 300, CSize(200, 200), kBarAlignLeft);
    CRect window;
    pane->GetWindowRect(window);
    const int caption = pane->GetCaptionHeight();
    ASSERT_GT(caption, 0);
    // Over a button the hit test returns that button's own code, so one result tells both that a
    // button was hit and which one.
    EXPECT_EQ(pane->HitTestPane(ButtonCentre(pane, kCaptionClose), TRUE), static_cast<int>(kCaptionClose));
    EXPECT_EQ(pane->HitTestPane(ButtonCentre(pane, kCaptionPin), TRUE), static_cast<int>(kCaptionPin));
    // 20 from the left edge keeps clear of the buttons, which are laid out from the right.
    EXPECT_EQ(pane->HitTestPane(CPoint(window.left + 20, window.top + caption / 2), TRUE), kPaneHitCaption);
    // The same point as above: with FALSE the caption is not told apart and counts as client.
    EXPECT_EQ(pane->HitTestPane(CPoint(window.left + 20, window.top + caption / 2), FALSE), kPaneHitClient);
    EXPECT_EQ(pane->HitTestPane(CPoint(window.left + 20, window.top + caption + 20), TRUE), kPaneHitClient);
    // Five pixels past the right edge is outside the pane, although the slider of its group stands
    // there.
    EXPECT_EQ(pane->HitTestPane(CPoint(window.right + 5, window.top + 5), TRUE), kPaneHitNone);
}

TEST_F(PaneTest, TheApplicationsFrameDocksThreePanesAroundItsToolbar)
{
    // The base look over fresh system colours, whatever looks ran before.
    CKTVisualManager::SetDefaultManager(nullptr);
    // The toolbar is docked before the panes and its row takes the top 24 pixels across the frame,
    // which is why the side panes start at 24.
    FixedBar* toolbar = MakeBar(frame, 100, 200, 18);
    frame->dockManager.DockBarAt(toolbar, kDockBarIdTop, nullptr);
    Pane* inputs = MakePane("Inputs", 301, CSize(200, 200), kBarAlignLeft);
    Pane* outputs = MakePane("Outputs", 302, CSize(200, 200), kBarAlignRight);
    Pane* log = MakePane("Log", 303, CSize(150, 150), kBarAlignBottom);
    // Each pane's group has a slider of 6 at its inner edge.
    struct Placed {
        Pane* pane;
        // Rectangles in the frame's coordinates. The inputs end at 200 and their slider at 206;
        // the outputs start at 640 - 200 = 440 with their slider from 434. The log gets what lies
        // between, 206 to 434, and starts at 480 - 150 = 330 with its slider above it from 324.
        CRect paneRect, sliderRect;
    } placed[] = {
        {inputs, CRect(0, 24, 200, 480), CRect(200, 24, 206, 480)},
        {outputs, CRect(440, 24, 640, 480), CRect(434, 24, 440, 480)},
        {log, CRect(206, 330, 434, 480), CRect(206, 324, 434, 330)},  // docked last, nearest the client area
    };
    for (const Placed& p : placed) {
        EXPECT_EQ(Describe(RectInParent(*p.pane)), Describe(p.paneRect));
        ASSERT_NE(p.pane->GetDefaultSlider(), nullptr);
        EXPECT_EQ(Describe(RectInParent(*p.pane->GetDefaultSlider())), Describe(p.sliderRect));
        EXPECT_TRUE(p.pane->GetDefaultSlider()->IsWindowVisible());
    }
    CRect client;
    // What remains is bounded by the toolbar and the three sliders, not by the panes themselves.
    frame->dockManager.GetClientAreaBounds(client);
    EXPECT_EQ(Describe(client), Describe(CRect(206, 24, 434, 324)));
    // The frame still finds each pane by its id inside its group.
    EXPECT_EQ(frame->dockManager.FindBarByID(302), outputs);
    EXPECT_EQ(frame->dockManager.FindBarByID(303), log);
    EXPECT_EQ(frame->dockManager.FindBarByID(999), nullptr);

    // RDW_FRAME is needed because the captions lie outside the client area, and RDW_UPDATENOW
    // paints before the call returns, so nothing is left pending when the frame is printed.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    marlevo::testkit::PixelCanvas canvas(640, 480);
    ASSERT_TRUE(PrintWindow(frame->GetSafeHwnd(), canvas.dc(), 0));
    EXPECT_TRUE(MatchesDockingGolden(canvas, "application_frame"));
}

// The same frame in the two studio looks: their captions, caption buttons
// (the position menu button among them) and tab-less panes as they paint them.
TEST_F(PaneTest, TheApplicationsFrameInTheStudioLooks)
{
    // The look is shared by the whole process. A destructor puts it back even when an ASSERT
    // leaves the test early, so later tests do not inherit a studio look.
    struct LookGuard {
        ~LookGuard()
        {
            CKTVisualManager::SetDefaultManager(nullptr);
            CKTVisualManager::DestroyCurrent(FALSE);
        }
    } guard;
    const struct {
        CRuntimeClass* look;
        const char* golden;
    } looks[] = {{RUNTIME_CLASS(CKTVisualManagerVS2005), "application_frame_vs2005"},
                 {RUNTIME_CLASS(CKTVisualManagerVS2008), "application_frame_vs2008"}};
    FixedBar* toolbar = MakeBar(frame, 100, 200, 18);
    frame->dockManager.DockBarAt(toolbar, kDockBarIdTop, nullptr);
    Pane* panes[] = {MakePane("Inputs", 301, CSize(200, 200), kBarAlignLeft),
                     MakePane("Outputs", 302, CSize(200, 200), kBarAlignRight),
                     MakePane("Log", 303, CSize(150, 150), kBarAlignBottom)};
    for (const auto& l : looks) {
        CKTVisualManager::SetDefaultManager(l.look);
        // Called for its effect alone, so that the chosen look is in force before the captions are
        // measured.
        CKTVisualManager::Current();
        // The captions are laid out again: lower, with the position menu button.
        for (Pane* pane : panes) {
            // Neither moves nor resizes the pane. SWP_FRAMECHANGED makes the window recalculate
            // its non-client area, and that is where the caption gets its height.
            pane->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        }
        frame->RecalcLayout();
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        marlevo::testkit::PixelCanvas canvas(640, 480);
        ASSERT_TRUE(PrintWindow(frame->GetSafeHwnd(), canvas.dc(), 0));
        EXPECT_TRUE(MatchesDockingGolden(canvas, l.golden));
    }
}

// Panes made under an office look (no position menu) show their caption's
// menu button once the application switches to the 2012 studio look the
// way its look menu does.
TEST_F(PaneTest, PanesMadeUnderAnOfficeLookGetTheMenuButtonInThe2012StudioLook)
{
    struct LookGuard {
        ~LookGuard()
        {
            CKTVisualManager::SetDefaultManager(nullptr);
            CKTVisualManager::DestroyCurrent(FALSE);
        }
    } guard;
    // Each turn makes its pane while the office look is in force; a pane made after the switch
    // would not show that an existing caption is updated.
    for (CRuntimeClass* office : {RUNTIME_CLASS(CKTVisualManager2007), RUNTIME_CLASS(CKTVisualManager2010)}) {
        SCOPED_TRACE(office->m_lpszClassName);
        CKTVisualManager::SetDefaultManager(office);
        CKTVisualManager::Current();
        Pane* pane = MakePane("Inputs", 301, CSize(200, 200), kBarAlignLeft);
        frame->RecalcLayout();
        // The button exists even in a look without a position menu and is merely hidden, so a
        // change of look only has to flip the flag.
        ASSERT_NE(pane->FindCaptionButton(kCaptionMenu), nullptr);
        EXPECT_TRUE(pane->FindCaptionButton(kCaptionMenu)->m_bHidden) << "no position menu in an office look";

        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        CKTVisualManager::Current();
        // Unlike the test above, no SWP_FRAMECHANGED is sent to the pane: the change of look and
        // the frame's layout must be enough to bring the button out.
        frame->RecalcLayout();
        EXPECT_FALSE(pane->FindCaptionButton(kCaptionMenu)->m_bHidden);
        pane->DestroyWindow();
    }
}

// Two panes in the three styles of the 2012 studio look: the active one's
// caption in the accent with its buttons, the inactive one's in the face.
// The idle command-UI pass makes the pane holding the focus (or a window
// inside it) active, and its caption is drawn so; the others inactive.
TEST_F(PaneTest, TheIdlePassMakesThePaneHoldingTheFocusActive)
{
    Pane* inputs = MakePane("Inputs", 303, CSize(200, 200), kBarAlignLeft);
    Pane* outputs = MakePane("Outputs", 304, CSize(200, 200), kBarAlignRight);
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), outputs, 1));
    // Sends by hand the message the framework sends when idle. It goes to descendants at every
    // depth, but only to those with a permanent window object.
    const auto idle = [this] {
        CWnd::SendMessageToDescendants(frame->GetSafeHwnd(), WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    };
    // Reads the colour from the desktop, so it sees what was really painted. The point is 4 below
    // the top and 20 left of the middle, which is 80 from the left edge of a pane 200 wide. It
    // must fall on bare caption, as text or a button there would give another colour.
    const auto captionColour = [](Pane* pane) {
        CRect window;
        pane->GetWindowRect(window);
        return marlevo::testkit::HeadlessDesktop::Pixel(window.left + window.Width() / 2 - 20, window.top + 4);
    };
    // The focus goes to a pane itself, then to a child inside the other pane, then to the frame,
    // which is in neither. Each step also has to undo the one before it.
    const struct {
        CWnd* focus;
        BOOL inputsActive, outputsActive;
    } steps[] = {{inputs, TRUE, FALSE}, {&edit, FALSE, TRUE}, {frame, FALSE, FALSE}};
    for (const auto& step : steps) {
        step.focus->SetFocus();
        idle();
        // Lets the captions repaint before their pixels are read; the active flag alone could be
        // right while the old colour is still on the screen.
        marlevo::testkit::PumpUntilIdle();
        EXPECT_EQ(inputs->IsActive(), step.inputsActive);
        EXPECT_EQ(outputs->IsActive(), step.outputsActive);
        EXPECT_EQ(captionColour(inputs), step.inputsActive ? globalData.clrActiveCaption : globalData.clrInactiveCaption);
        EXPECT_EQ(captionColour(outputs), step.outputsActive ? globalData.clrActiveCaption : globalData.clrInactiveCaption);
    }
    // The edit object lives on the stack while its parent pane lives on until the frame goes, so
    // its window is destroyed here, before the object leaves scope.
    edit.DestroyWindow();
}

TEST_F(PaneTest, ActiveAndInactiveCaptionsInThe2012StudioLook)
{
    struct LookGuard {
        ~LookGuard()
        {
            // The style is a static member and would outlast the visual manager, so it is put back
            // separately.
            CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
            CKTVisualManager::SetDefaultManager(nullptr);
            CKTVisualManager::DestroyCurrent(FALSE);
        }
    } guard;
    const struct {
        CKTVisualManagerVS2012::VS2012Style style;
        const char* golden;
    } styles[] = {{CKTVisualManagerVS2012::VS2012_Light, "pane_captions_vs2012_light"},
                  {CKTVisualManagerVS2012::VS2012_Dark, "pane_captions_vs2012_dark"},
                  {CKTVisualManagerVS2012::VS2012_Blue, "pane_captions_vs2012_blue"}};
    // Shrunk to the size of the canvas. Two panes of 200 and two sliders of 6 take 412 of the 420
    // pixels, leaving a client strip 8 wide.
    frame->SetWindowPos(nullptr, 0, 0, 420, 220, SWP_NOMOVE | SWP_NOZORDER);
    Pane* active = MakePane("Inputs", 301, CSize(200, 200), kBarAlignLeft);
    MakePane("Outputs", 302, CSize(200, 200), kBarAlignRight);
    // Set directly, without the focus. No idle pass is sent in this test, as it would decide the
    // active pane by the focus again.
    active->SetActive(TRUE);
    for (const auto& s : styles) {
        SCOPED_TRACE(s.golden);
        // The class of the look is the same in all three rows and only the style differs, so the
        // style is set before the look is chosen again.
        CKTVisualManagerVS2012::m_Style = s.style;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        CKTVisualManager::Current();
        frame->RecalcLayout();
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        marlevo::testkit::PixelCanvas canvas(420, 220);
        ASSERT_TRUE(PrintWindow(frame->GetSafeHwnd(), canvas.dc(), 0));
        EXPECT_TRUE(MatchesDockingGolden(canvas, s.golden));
    }
}

TEST_F(PaneTest, APaneDockedAtAnotherSideLeavesItsOldGroup)
{
    Pane* pane = MakePane("Inputs", 301, CSize(200, 200), kBarAlignLeft);
    CKTSlider* first = pane->GetDefaultSlider();
    ASSERT_NE(first, nullptr);
    // Allows left and right only, which makes the bottom a refused side and the right an accepted
    // one. The refusal must leave the pane in its old group, with the same slider and still its
    // single pane.
    pane->EnableDocking(kBarAlignLeft | kBarAlignRight);
    EXPECT_FALSE(pane->DockAtFrameSide(kBarAlignBottom)) << "a side the pane does not dock at";
    EXPECT_EQ(pane->GetDefaultSlider(), first);
    EXPECT_EQ(first->GetContainerManager()->Panes().size(), 1u);

    // Only the handle is kept, because the slider object goes with its group once its last pane
    // leaves. After the next call the first pointer must not be used.
    const HWND firstGroup = first->GetSafeHwnd();
    ASSERT_TRUE(pane->DockAtFrameSide(kBarAlignRight));
    CKTSlider* second = pane->GetDefaultSlider();
    ASSERT_NE(second, nullptr);
    // The groups are told apart by where they stand and what they hold: the
    // old group's memory may well hold the new one.
    EXPECT_FALSE(::IsWindow(firstGroup)) << "the emptied group went with its slider";
    EXPECT_TRUE(::IsWindow(second->GetSafeHwnd()));
    EXPECT_EQ(second->GetCurrentAlignment(), kBarAlignRight) << "a new group at the right side";
    EXPECT_EQ(second->GetContainerManager()->Panes().size(), 1u);
    EXPECT_EQ(RectInParent(*pane).right, 640);
    // At the right side the slider stands to the left of the pane, since a slider is always on the
    // edge facing the client area.
    EXPECT_EQ(RectInParent(*second).right, RectInParent(*pane).left);
    EXPECT_EQ(frame->dockManager.FindBarByID(301), pane);
}

TEST_F(PaneTest, TheCloseButtonAsksTheFrameAndHidesThePane)
{
    Pane* outputs = MakePane("Outputs", 302, CSize(200, 200), kBarAlignRight);
    Pane* log = MakePane("Log", 303, CSize(150, 150), kBarAlignBottom);
    (void)outputs;
    // The counter rises for refused requests as well, so it reads 1 after this click and 2 after
    // the allowed one. That shows the frame was asked each time.
    frame->vetoClose = TRUE;
    marlevo::testkit::ClickAt(ButtonCentre(log, kCaptionClose));
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(frame->closeRequests, 1);
    EXPECT_TRUE(log->IsWindowVisible()) << "the frame vetoed the close";

    frame->vetoClose = FALSE;
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);  // a second click, not a double click
    marlevo::testkit::ClickAt(ButtonCentre(log, kCaptionClose));
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(frame->closeRequests, 2);
    EXPECT_FALSE(log->IsWindowVisible());
    EXPECT_FALSE(log->GetDefaultSlider()->IsWindowVisible()) << "its group's slider goes with it";
    CRect client;
    frame->dockManager.GetClientAreaBounds(client);
    EXPECT_EQ(client.bottom, 480) << "the client area takes the room";
    // The button took the mouse while it was hot and pressed. Had the hidden pane kept it, later
    // clicks would still go there.
    EXPECT_EQ(::GetCapture(), nullptr);

    // The checks follow without pumping messages, so the layout has to be complete when this call
    // returns. With no toolbar or left pane here, the log runs from 0 to 434, that is 640 less the
    // outputs' 200 and their slider's 6.
    log->ShowBar(TRUE, FALSE, FALSE);
    // Docked after the outputs, the log stands inside them, by the client area.
    EXPECT_EQ(Describe(RectInParent(*log)), Describe(CRect(0, 330, 434, 480))) << "shown again at its place";
    EXPECT_TRUE(log->GetDefaultSlider()->IsWindowVisible());
    // Showing the log again must not shorten the outputs, which were docked first and keep the
    // full height.
    EXPECT_EQ(RectInParent(*outputs).bottom, 480);
    frame->dockManager.GetClientAreaBounds(client);
    // The log starts at 330 and its slider takes 6 above it, which leaves the client area ending
    // at 324.
    EXPECT_EQ(client.bottom, 324);
}

// A caption button keeps the mouse while it is hot; leaving it for another
// pane's button and clicking there presses that one, not the first.
TEST_F(PaneTest, AClickOnAnotherPanesButtonPressesThatOne)
{
    Pane* outputs = MakePane("Outputs", 302, CSize(200, 200), kBarAlignRight);
    Pane* log = MakePane("Log", 303, CSize(150, 150), kBarAlignBottom);
    // Only a move, with no button pressed: being hot is enough for the first pane to capture the
    // mouse.
    marlevo::user::InjectMouseMove(ButtonCentre(outputs, kCaptionClose));
    marlevo::testkit::PumpUntilIdle();
    ASSERT_EQ(::GetCapture(), outputs->GetSafeHwnd()) << "the hot button holds the mouse";
    // While the mouse is captured, input over the log still reaches the outputs pane. It has to
    // give the capture up for the press to land on the log's button.
    marlevo::testkit::ClickAt(ButtonCentre(log, kCaptionClose));
    marlevo::testkit::PumpUntilIdle();
    // Exactly one request: a press handled by both panes would count 2.
    EXPECT_EQ(frame->closeRequests, 1);
    EXPECT_TRUE(outputs->IsWindowVisible()) << "the first pane's button was not pressed";
    EXPECT_FALSE(log->IsWindowVisible());
    EXPECT_EQ(::GetCapture(), nullptr);
}

}  // namespace
}  // namespace kt_docking_control_bar_test
}  // namespace dockingtest

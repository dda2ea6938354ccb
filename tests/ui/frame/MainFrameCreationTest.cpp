// The main window's creation on the headless desktop: the tree of windows it
// makes, its icons, its first status refresh and timers, and a creation that
// fails at any of its steps.
#include "MainFrameFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/Pinger.h"
#include "core/AppSettings.h"
#include "engine/TSInputContainer.h"
#include "platform/gdi/Icon.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/dialogs/KTTooltipManager.h"
#include "web/WebServer.h"

namespace frametest {
namespace {

using CreationTest = MainFrameFixture;

// Expects exactly one window under the control id, so a pane made twice fails just as a missing
// one does. The expectations do not stop the test: with no window found, an empty rectangle goes
// back and the caller's own position checks run against it. An empty caption means the caption is
// not compared.
CRect OnlyWindow(const std::multimap<int, WindowRow>& tree, int id, const std::string& caption = std::string())
{
    const auto range = tree.equal_range(id);
    EXPECT_EQ(std::distance(range.first, range.second), 1) << "control id " << id;
    if (range.first == range.second)
        return CRect();
    EXPECT_TRUE(range.first->second.visible) << "control id " << id << " has the visible style";
    if (!caption.empty()) {
        EXPECT_EQ(range.first->second.caption, caption);
    }
    return range.first->second.rect;
}

TEST_F(CreationTest, TheFrameHoldsViewBarsAndPanesInTheirPlaces)
{
    MakeFrame();
    const auto tree = WindowTree();
    CRect client;
    Frame().GetClientRect(client);

    const CRect ribbon = OnlyWindow(tree, CMainFrame::kRibbonId);
    const CRect status = OnlyWindow(tree, CMainFrame::kStatusBarId);
    const CRect inputs = OnlyWindow(tree, CMainFrame::kInputsPaneId, "Inputs");
    const CRect outputs = OnlyWindow(tree, CMainFrame::kOutputsPaneId, "Outputs");
    const CRect log = OnlyWindow(tree, CMainFrame::kLogPaneId, "Log");
    const CRect view = OnlyWindow(tree, CMainFrame::kViewId);

    EXPECT_EQ(ribbon.top, client.top) << "the ribbon sits at the top";
    EXPECT_EQ(ribbon.Width(), client.Width());
    EXPECT_EQ(status.bottom, client.bottom) << "the status bar sits at the bottom";
    EXPECT_EQ(status.Width(), client.Width());
    EXPECT_EQ(log.bottom, status.top) << "the log above the status bar";
    // The pane sizes may differ by up to 6 pixels from the constants, while the edges shared with
    // the client area and the status bar must match exactly.
    EXPECT_NEAR(log.Height(), CMainFrame::kLogPaneSize, 6);
    EXPECT_EQ(inputs.left, client.left);
    EXPECT_NEAR(inputs.Width(), CMainFrame::kSidePaneSize, 6);
    EXPECT_EQ(outputs.right, client.right);
    EXPECT_NEAR(outputs.Width(), CMainFrame::kSidePaneSize, 6);
    EXPECT_GE(inputs.top, ribbon.bottom);
    // In whole pixels this reads as left >= inputs.right: with the pane's right edge at 200, a
    // view starting at 200 passes and one at 199 fails. The next check mirrors it for the right
    // side.
    EXPECT_GT(view.left, inputs.right - 1) << "the view between the side panes";
    EXPECT_LT(view.right, outputs.left + 1);
    EXPECT_LE(view.bottom, log.top);

    int autoHideBars = 0;
    // The bars are counted by runtime class name, because this check does not depend on their
    // control ids. Windows without a permanent object have an empty class name and so do not
    // count.
    for (const auto& [id, row] : tree)
        autoHideBars += row.className == "CKTAutoHideDockBar" ? 1 : 0;
    EXPECT_EQ(autoHideBars, 4) << "auto-hide bars on every side";
    EXPECT_EQ(Frame().CurrentLook(), 32832u) << "no stored look: the default";
}

TEST_F(CreationTest, TheWindowCarriesTheProgramIconInTwoSizes)
{
    MakeFrame();
    struct Case {
        WPARAM kind;
        LONG size;
    };
    for (const Case& c : {Case{ICON_SMALL, 16}, Case{ICON_BIG, 32}}) {
        const auto icon = reinterpret_cast<HICON>(Frame().SendMessage(WM_GETICON, c.kind, 0));
        ASSERT_NE(icon, nullptr) << c.size;
        ICONINFO info{};
        // GetIconInfo makes new copies of both bitmaps, which the caller owns, hence the two
        // DeleteObject calls below. The icon itself belongs to the window and is left alone.
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        BITMAP colour{};
        ::GetObjectA(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, c.size);
        EXPECT_EQ(colour.bmHeight, c.size);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
    }
}

TEST_F(CreationTest, EveryTooltipKindIsTheToolkitControlInTheLooksColours)
{
    CKTTooltipManager* manager = KTTooltipManager();
    ASSERT_NE(manager, nullptr) << "start-up makes the tooltip manager";
    CKTToolTipParams expected;
    // Only this member differs from a default-made parameter set. The whole set is compared, so
    // the other parameters are expected at their defaults.
    expected.useLookColors = TRUE;
    for (int index = 0; index < CKTTooltipManager::kTypeCount; ++index) {
        EXPECT_EQ(manager->GetControlClass(index), RUNTIME_CLASS(CKTToolTipCtrl)) << "kind " << index;
        EXPECT_EQ(manager->GetParams(index), expected) << "kind " << index;
    }
    MakeFrame();
    CToolTipCtrl* tip = Frame().Ribbon().GetToolTipCtrl();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsKindOf(RUNTIME_CLASS(CKTToolTipCtrl))) << "the ribbon's tip is the toolkit's control";
}

// Checks the elements as creation leaves them, then changes the lists and the load and expects the
// old texts to stand until the one-second refresh is due.
TEST_F(CreationTest, TheStatusBarShowsItsElementsAndRefreshesEverySecond)
{
    MakeFrame();
    CFrameStatusBar& bar = Frame().StatusBar();
    EXPECT_EQ(bar.PaneText(CMainFrame::kStatusCpu), "CPU");
    EXPECT_EQ(bar.PaneText(CMainFrame::kStatusActiveInputs), "Active Inputs: 0/0");
    EXPECT_EQ(bar.PaneText(CMainFrame::kStatusActiveServices), "Active Services: 0/0");
    EXPECT_EQ(bar.PaneText(CMainFrame::kStatusCpuPercentage), "0%");
    EXPECT_EQ(bar.PaneText(CMainFrame::kStatusSelectedService), "Selected Service: ...");
    EXPECT_EQ(bar.PaneLabel(CMainFrame::kStatusActiveInputs), "Active Running Inputs");
    EXPECT_EQ(bar.Progress(CMainFrame::kStatusCpuProgress), 0);
    const CRect progress = bar.PaneRect(CMainFrame::kStatusCpuProgress);
    EXPECT_EQ(progress.Size(), CSize(120, 22));
    EXPECT_LT(bar.PaneRect(CMainFrame::kStatusCpu).right, bar.PaneRect(CMainFrame::kStatusSelectedService).left)
        << "the elements in the order they were added";

    {
        // The lock covers just the change to the list and is released at the closing brace, before
        // the clock moves and the refresh runs.
        CLockHold lock(App().ListsLock());
        App().Inputs().push_back(std::make_unique<CTSInputContainer>(nullptr, "One"));
        App().Inputs().push_back(std::make_unique<CTSInputContainer>(nullptr, "Two"));
    }
    SetMachineLoad(37);
    // 99 clock steps of 10 ms stop just short of the refresh; the 20 ms that follow bring the
    // total to 1010 ms, so the tick at 1000 falls between the two checks.
    Advance(990);
    EXPECT_EQ(bar.PaneText(CMainFrame::kStatusActiveInputs), "Active Inputs: 0/0") << "not before the second";
    Advance(20);
    // Two inputs were added and neither was started, hence none of two.
    EXPECT_EQ(bar.PaneText(CMainFrame::kStatusActiveInputs), "Active Inputs: 0/2");
    EXPECT_EQ(bar.PaneText(CMainFrame::kStatusActiveServices), "Active Services: 0/0");
    EXPECT_EQ(bar.PaneText(CMainFrame::kStatusCpuPercentage), "37%");
    EXPECT_EQ(bar.Progress(CMainFrame::kStatusCpuProgress), 37);
}

TEST_F(CreationTest, AutomaticStartRunsOnceTwoSecondsAfterCreation)
{
    // Must be set before MakeFrame, since the fixture's constructor switches automatic start off.
    AppSettings().m_autoStartInputDevice = 1;
    MakeFrame();
    // The clock stops at 1980 ms, 20 short of the start, and the next 40 ms carry it to 2020.
    Advance(1980);
    EXPECT_FALSE(App().IsStarted());
    Advance(40);
    EXPECT_TRUE(App().IsStarted());
    // Stopping first makes a second firing visible: a repeating two-second timer would come due
    // again within the 4000 ms and start the application anew.
    App().StopAll();
    Advance(4000);
    EXPECT_FALSE(App().IsStarted()) << "the start timer fires once";
}

// A frame whose creation fails at one step.
class FailingFrame : public CMainFrame {
public:
    // The step number is the one passed to Step in the overrides below, 0 for the frame base up to
    // 6 for the log pane.
    FailingFrame(CMarlevoApp& app, std::unique_ptr<CPinger> pinger, int failingStep)
        : CMainFrame(app, std::move(pinger)), m_failingStep(failingStep)
    {
    }

protected:
    // Step comes first in each override, so at the chosen step the && skips the real creation and
    // returns FALSE. The other steps do their real work: with step 3 chosen, the status bar is not
    // made while the ribbon's override still makes a real ribbon.
    BOOL CreateFrameBase(LPCREATESTRUCT cs) override { return Step(0) && CMainFrame::CreateFrameBase(cs); }
    BOOL CreateMonitorView() override { return Step(1) && CMainFrame::CreateMonitorView(); }
    BOOL CreateRibbon() override { return Step(2) && CMainFrame::CreateRibbon(); }
    BOOL CreateStatusBar() override { return Step(3) && CMainFrame::CreateStatusBar(); }
    BOOL CreateInputsPane() override { return Step(4) && CMainFrame::CreateInputsPane(); }
    BOOL CreateOutputsPane() override { return Step(5) && CMainFrame::CreateOutputsPane(); }
    BOOL CreateLogPane() override { return Step(6) && CMainFrame::CreateLogPane(); }

private:
    BOOL Step(int step) const { return step != m_failingStep; }
    int m_failingStep;
};

TEST_F(CreationTest, AFailingStepEndsTheCreationWithNoWindowLeft)
{
    // The upper bound has to follow the highest step number used in FailingFrame; a step added
    // there is not tried until this loop reaches it.
    for (int step = 0; step <= 6; ++step) {
        SCOPED_TRACE(step);
        const bool made = MakeFrameWith([this, step](CMarlevoApp& app) {
            return std::make_unique<FailingFrame>(app, SilentPinger(), step);
        });
        EXPECT_FALSE(made);
        // The frame object can still be asked after the failure because MakeFrameWith stores it
        // before loading it. Only its windows must be gone.
        EXPECT_EQ(Frame().GetSafeHwnd(), nullptr);
        EXPECT_EQ(Frame().InputsPane().GetSafeHwnd(), nullptr);
        EXPECT_EQ(Frame().LogPane().GetSafeHwnd(), nullptr);
        EXPECT_FALSE(Frame().Pinger().IsRunning());
        // Destroys the failed frame before the next is constructed. Without this the old one would
        // live until the assignment in MakeFrameWith, after the new frame's constructor has run.
        m_frame.reset();
    }
    // Runs on the same application and workspace after seven failures, so anything they left
    // behind that blocks creation would show here.
    MakeFrame();
    EXPECT_NE(Frame().GetSafeHwnd(), nullptr) << "a later creation succeeds";
}

// A loopback port held by a listener of the test's own.
class HeldPort {
public:
    // Binds without naming a port, so the system picks a free one, and getsockname reads back
    // which. If a call in the chain fails, m_port stays 0, which the test checks before going on.
    HeldPort()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_socket, 1) == 0 &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    // Closing the socket gives the port up, so the object has to live for as long as the port must
    // stay taken.
    ~HeldPort() { ::close(m_socket); }
    int Port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

TEST_F(CreationTest, AWebInterfaceThatCannotListenIsReportedOnceAndCreationGoesOn)
{
    HeldPort held;
    ASSERT_NE(held.Port(), 0);
    // Replaces the port the fixture's constructor set, and must come before MakeFrame, during
    // which the message box is expected.
    App().WebServer().SetEndpoint("127.0.0.1", std::to_string(held.Port()));
    marlevo::testkit::ScriptedMessageBoxAnswerer answerer;
    // The answer is scripted beforehand because the box comes up inside MakeFrame, which can
    // return only once it has been answered.
    answerer.Expect("Unable to start Remote Web Interface", {IDOK, 0});
    MakeFrame();
    ASSERT_EQ(answerer.Presented().size(), 1u);
    EXPECT_EQ(answerer.Presented()[0].text, "Unable to start Remote Web Interface");
    EXPECT_NE(Frame().GetSafeHwnd(), nullptr);
    EXPECT_EQ(Frame().StatusBar().PaneText(CMainFrame::kStatusCpuPercentage), "0%") << "the frame works on";
}

}  // namespace
}  // namespace frametest

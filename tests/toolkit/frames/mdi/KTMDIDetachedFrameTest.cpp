// MDI children torn out of their frame into detached frames and back: the
// refusal without tab groups, the rectangle kept on the work area, the
// source left without an active child or a standard menu, the child put
// back when its frame cannot be made, commands swallowed while children
// move, a detached frame whose document refuses to close, every child
// brought home, and the light box and commands following the detached
// frame the user works in, and the detached frames out of reach while a
// backstage view is open over the main frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "MDIFixture.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/dialogs/KTLightBoxShadow.h"
#include "toolkit/frames/KTTopLevelFrame.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {

using mditest::ActiveChild;
using mditest::MDITest;
using mditest::NewChild;
using mditest::TabLabels;

// A document that refuses to close (or agrees); it notes the window that
// stood for the main window when it was asked (the owner of its prompt).
class AskingDocument : public CDocument {
public:
    // FALSE at first, so a close is refused until a test says otherwise.
    BOOL mayClose = FALSE;
    int asked = 0;
    CWnd* mainWhenAsked = nullptr;
    // Records the call before answering and shows no prompt. FALSE tells the caller to give the
    // close up.
    BOOL SaveModified() override
    {
        ++asked;
        mainWhenAsked = AfxGetMainWnd();
        return mayClose;
    }
};

// Each DocumentChild counts this command for itself, so the counts show which child a command
// reached.
constexpr UINT kChildCommand = 0x8124;

// A child on an asking document; its tab label may run a step while the
// frames take it in; it counts one command.
class DocumentChild : public CKTMDIChildWnd {
public:
    AskingDocument* document = nullptr;
    // Runs inside GetTabLabel, which lets a test act in the middle of a frame taking the child in.
    // A test that captures locals here has to clear it before they go.
    std::function<void()> onLabel;
    std::function<void()> onCommand;
    int commands = 0;
    // Gives the child a document without needing a view or a template; null until the fixture sets
    // one.
    CDocument* GetActiveDocument() override { return document; }
    CString GetTabLabel() const override
    {
        if (onLabel) onLabel();
        return CKTMDIChildWnd::GetTabLabel();
    }

protected:
    void OnChildCommand()
    {
        // Counted before the hook runs, so the hook already sees its own call in the count.
        ++commands;
        if (onCommand) onCommand();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DocumentChild, CKTMDIChildWnd)
    ON_COMMAND(kChildCommand, OnChildCommand)
END_MESSAGE_MAP()

// A main frame that counts one command.
class CountingFrame : public CKTMDIFrameWnd {
public:
    static constexpr UINT kCounted = 0x8123;
    int counted = 0;

protected:
    void OnCounted() { ++counted; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingFrame, CKTMDIFrameWnd)
    ON_COMMAND(CountingFrame::kCounted, OnCounted)
END_MESSAGE_MAP()

std::vector<CKTMDIFrameWnd*> DetachedFrames()
{
    // The result is a list of its own, so a caller can destroy frames while walking through it
    // without the toolkit's list changing under the loop.
    std::vector<CKTMDIFrameWnd*> frames;
    for (CFrameWnd* each : ToolkitFrameList()) {
        auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(each);
        // The toolkit's list may hold frames of other kinds, for which the cast gives null, so
        // that test has to come first. Frames without a live window are left out too.
        if (mdi != nullptr && mdi->IsDetached() && ::IsWindow(mdi->GetSafeHwnd())) frames.push_back(mdi);
    }
    return frames;
}

// Gives each test a main frame that allows detaching and holds two children, "One" and "Two", each
// on a document that can refuse to close. Tests tear a child out with Detach and ask
// DetachedFrames what exists. The documents are fixture members and so outlive the windows that
// TearDown destroys.
class DetachedFrameTest : public MDITest {
protected:
    void SetUp() override
    {
        MDITest::SetUp();
        // AfxGetMainWnd then answers with this frame, which the test about the owner of the
        // closing prompt compares against.
        app.m_pMainWnd = frame;
        frame->SetDetachingAllowed(TRUE);
        // Needed as well as the permission above: a frame without tab groups refuses to detach, as
        // the first test shows.
        frame->EnableMDITabbedGroups(TRUE);
        one = NewChild<DocumentChild>(*frame, "One");
        two = NewChild<DocumentChild>(*frame, "Two");
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr);
        // Until this line the children answer null for their document, also while they are being
        // created.
        one->document = &documentOne;
        two->document = &documentTwo;
        PumpTranslated();
    }
    void TearDown() override
    {
        // The documents agree from here on, so none of them can hold up the clean-up.
        documentOne.mayClose = documentTwo.mayClose = TRUE;
        for (CKTMDIFrameWnd* detached : DetachedFrames()) detached->DestroyWindow();
        // Cleared before the base class tears down, so that the application does not keep a
        // pointer to a frame that is gone.
        app.m_pMainWnd = nullptr;
        MDITest::TearDown();
    }
    // Pumps after the call, so that posted follow-up work is done before the test looks. The
    // answer is null when no frame was made, so callers check it.
    CKTMDIFrameWnd* Detach(CKTMDIChildWnd* child)
    {
        CRect rect(100, 100, 400, 300);
        CKTMDIFrameWnd* detached = frame->CreateDetachedFrame(child, rect);
        PumpTranslated();
        return detached;
    }
    // A main frame of the test's own class becomes the main window, with a child
    // torn out into a detached frame.
    void DetachFromOwnMainFrame(CKTMDIFrameWnd* main, DocumentChild*& child, CKTMDIFrameWnd*& detached)
    {
        // An ASSERT leaves only this helper, not the test, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. It also demands a void function, which is why the child and its
        // frame come back by reference.
        ASSERT_NE(main, nullptr);
        app.m_pMainWnd = main;
        main->SetDetachingAllowed(TRUE);
        main->EnableMDITabbedGroups(TRUE);
        child = NewChild<DocumentChild>(*main, "Three");
        ASSERT_NE(child, nullptr);
        PumpTranslated();
        detached = main->CreateDetachedFrame(child, CRect(100, 100, 400, 300));
        ASSERT_NE(detached, nullptr);
        PumpTranslated();
    }
    // The children come home and the fixture's frame is the main window again.
    void DropOwnMainFrame(CKTMDIFrameWnd* main)
    {
        // The order matters: the children leave the detached frames first, then the application is
        // pointed back at the fixture's frame, and only then is this frame destroyed. Otherwise
        // the main window would for a moment be a destroyed one.
        main->SyncDetachedFrames();
        PumpTranslated();
        app.m_pMainWnd = frame;
        main->DestroyWindow();
        PumpTranslated();
    }
    // A toolbar docked at the top of the main frame with a button that runs the child command.
    void DockRunButton(CKTToolBar& toolbar)
    {
        constexpr UINT kTopDockBar = 0xE81B;
        EXPECT_TRUE(frame->DockManager().EnableDockSides(0xF000));
        EXPECT_TRUE(toolbar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 620));
        toolbar.InsertButtonObject(new CKTToolbarButton(kChildCommand, -1, "Run"));
        toolbar.EnableDocking(0xF000);
        frame->RegisterBar(&toolbar);
        frame->DockBarAt(&toolbar, kTopDockBar);
        // Laying the frame out now gives the bar its final place, which RunButtonCentre then
        // reads.
        frame->RecalcLayout();
    }
    // The centre of that button on the screen, as the frame is laid out now.
    CPoint RunButtonCentre(CKTToolBar& toolbar)
    {
        // Registered and then docked, the bar lies in its dock bar's row.
        CRect dockBar, bar;
        frame->DockManager().FindDockBar(0x2000)->GetWindowRect(dockBar);
        toolbar.GetWindowRect(bar);
        EXPECT_EQ(bar.top, dockBar.top);
        EXPECT_LE(bar.bottom, dockBar.bottom);
        CRect button;
        toolbar.GetItemRect(0, button);
        toolbar.ClientToScreen(button);
        // Checks that nothing covers the button, such as a detached frame lying over the main one;
        // a click would otherwise go to that window.
        EXPECT_EQ(::WindowFromPoint(button.CenterPoint()), toolbar.GetSafeHwnd());
        return button.CenterPoint();
    }
    // Two steps up, because the parent of an MDI child is the MDI client window and the frame is
    // the parent of that. Null when the window found is not a toolkit MDI frame.
    static CKTMDIFrameWnd* FrameOf(CWnd* child) { return dynamic_cast<CKTMDIFrameWnd*>(child->GetParent()->GetParent()); }

    AskingDocument documentOne;
    AskingDocument documentTwo;
    DocumentChild* one = nullptr;
    DocumentChild* two = nullptr;
};

TEST_F(DetachedFrameTest, AFrameWithoutTabGroupsRefusesToDetachOrReceive)
{
    CKTMDIFrameWnd* plain = mditest::NewFrame(CRect(300, 0, 600, 300));
    ASSERT_NE(plain, nullptr);
    CKTMDIChildWnd* own = NewChild(*plain, "Own");
    EXPECT_EQ(plain->CreateDetachedFrame(own, CRect(0, 0, 200, 200)), nullptr);
    EXPECT_EQ(FrameOf(own), plain) << "the refused child stays";
    // Called on the frame that is to receive the child, which is the one without tab groups; the
    // child's own frame has them.
    EXPECT_FALSE(plain->AttachChildFrom(one));
    EXPECT_EQ(FrameOf(one), frame);
    EXPECT_TRUE(DetachedFrames().empty());
    // The fixture knows nothing of this second frame, so the test destroys it itself.
    plain->DestroyWindow();
}

TEST_F(DetachedFrameTest, TheRectangleStaysOnTheWorkArea)
{
    MONITORINFO info{};
    // GetMonitorInfo fails unless the size of the structure is filled in first.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromWindow(frame->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &info));
    const CRect work(info.rcWork);
    const int caption = ::GetSystemMetrics(SM_CYCAPTION);
    // The last field is the expected top edge. With a work area ending at 600 and a caption of 20,
    // for example, the second row asks for a top of 595, which is less than a caption from the
    // bottom, and gets 595 - 20 = 575.
    struct Case {
        const char* why;
        CRect asked;
        int top;
    } cases[] = {
        {"above the work area: moved down to its top", CRect(50, work.top - 40, 350, work.top + 160), work.top},
        {"within a caption of the bottom: moved up by one caption",
         CRect(50, work.bottom - 5, 350, work.bottom + 195), work.bottom - 5 - caption},
        {"elsewhere: as asked", CRect(50, 60, 350, 260), 60},
    };
    for (const Case& c : cases) {
        // No child is passed: an empty detached frame can be made too, which tests the placing
        // alone.
        CKTMDIFrameWnd* detached = frame->CreateDetachedFrame(nullptr, c.asked);
        ASSERT_NE(detached, nullptr) << c.why;
        CRect placed;
        detached->GetWindowRect(placed);
        EXPECT_EQ(placed.top, c.top) << c.why;
        // Only the position is corrected, so the frame of the second row still reaches past the
        // bottom of the work area.
        EXPECT_EQ(placed.Height(), c.asked.Height()) << "the height never changes: " << c.why;
        detached->DestroyWindow();
    }
}

TEST_F(DetachedFrameTest, TheLastChildLeavesItsFrameWithoutActiveChildOrMenu)
{
    CKTMDIFrameWnd* first = Detach(one);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsDetached());
    EXPECT_EQ(FrameOf(one), first);
    EXPECT_EQ(one->GetToolkitMDIFrame(), first);
    EXPECT_EQ(ActiveChild(*first), one->GetSafeHwnd());
    ASSERT_EQ(first->GetClientArea().TabGroups().size(), 1u);
    EXPECT_EQ(TabLabels(*first->GetClientArea().TabGroups()[0]), (std::vector<std::string>{"One"}));
    EXPECT_EQ(::GetMenu(first->GetSafeHwnd()), nullptr) << "a detached frame has no standard menu";
    EXPECT_EQ(ActiveChild(*frame), two->GetSafeHwnd());
    EXPECT_NE(::GetMenu(frame->GetSafeHwnd()), nullptr) << "a child remains: the menu stays";

    // The first detach left "Two" behind as the active child. This one empties the main frame,
    // which is the case the test is named for.
    CKTMDIFrameWnd* second = Detach(two);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ActiveChild(*frame), nullptr) << "no child left, none active";
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr) << "the dummy child took the menu with it";
    EXPECT_EQ(::GetWindow(frame->m_hWndMDIClient, GW_CHILD) == nullptr ||
                  dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(::GetWindow(frame->m_hWndMDIClient, GW_CHILD))) ==
                      nullptr,
              true)
        << "the dummy child is gone";
    EXPECT_EQ(DetachedFrames().size(), 2u);
}

// A menu with one popup of the given title.
HMENU MenuTitled(const char* title)
{
    // The popup is attached to the menu, so destroying the returned menu destroys both; the caller
    // has one handle to look after.
    HMENU menu = ::CreateMenu();
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuA(popup, MF_STRING, 0x8130, "Item");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
    return menu;
}

TEST_F(DetachedFrameTest, TheMainMenuBarFollowsTheTemplateOfTheDocumentInTheActiveDetachedFrame)
{
    ::SetMenu(frame->GetSafeHwnd(), MenuTitled("&Frame"));
    ASSERT_TRUE(frame->Impl().CreateMenuBar());
    CKTMenuBar* bar = frame->Impl().GetMenuBar();
    ASSERT_NE(bar, nullptr);
    HMENU twoMenu = MenuTitled("&Two");
    // The three sources have different titles, so the bar's first item tells which was used: the
    // frame's own menu, the menu set on "Two", or that of the template behind the document of
    // "One".
    two->m_hMenuShared = twoMenu;
    auto* documents = new CMultiDocTemplate(0, nullptr, nullptr, nullptr);
    documents->m_hMenuShared = MenuTitled("&Document");  // the template destroys it
    // Ties the document of "One" to the template, which is how a menu can be found for a child
    // that has none set on it.
    documents->AddDocument(&documentOne);
    // An empty bar gives an empty text, so a comparison fails cleanly and no missing button is
    // reached for.
    const auto firstItem = [bar] { return bar->GetCount() > 0 ? std::string(bar->GetButton(0)->m_strText) : ""; };

    CKTMDIFrameWnd* detached = Detach(one);
    ASSERT_NE(detached, nullptr);
    // The main frame is made active first so that activating the detached frame is a real change;
    // a window that is already active gets no new activation message.
    frame->SetActiveWindow();
    PumpTranslated();
    detached->SetActiveWindow();
    PumpTranslated();
    ASSERT_EQ(CKTMDIFrameWnd::GetActiveDetachedFrame(), detached->GetSafeHwnd());
    EXPECT_EQ(firstItem(), "&Document") << "the detached frame's document shows its template's menu";
    frame->SetActiveWindow();
    PumpTranslated();
    EXPECT_EQ(firstItem(), "&Two") << "back in the main frame its active child's menu";

    // The test destroys this menu below, so the child must let go of the handle first.
    two->m_hMenuShared = nullptr;
    // The document is a fixture member that lives on after the template, so it has to leave the
    // template before that is deleted.
    documents->RemoveDocument(&documentOne);
    delete documents;
    ::DestroyMenu(twoMenu);
}

TEST_F(DetachedFrameTest, AChildWhoseFrameCannotBeMadeGoesBackToItsTab)
{
    ASSERT_GE(frame->m_MDITabImages.AddIcon(::LoadIconA(nullptr, IDI_APPLICATION)), 0);
    ::SendMessageA(frame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(two->GetSafeHwnd()), 0);
    // "Two" is active at this call; it is repeated once "One" is active, so the attempt starts
    // with "One" active and its highlight asked for.
    one->HighlightTab(100);
    ASSERT_TRUE(one->IsTabHighlighted());
    ::SendMessageA(frame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(one->GetSafeHwnd()), 0);
    one->HighlightTab(100);
    // Not a frame class: the new frame object cannot be made.
    frame->m_pDetachedFrameClass = RUNTIME_CLASS(CKTMDIChildWnd);
    // The checks after this go through what a detach changes: the parent frame, the tab, the
    // group, the active child and the highlight.
    EXPECT_EQ(Detach(one), nullptr);
    EXPECT_EQ(FrameOf(one), frame);
    ASSERT_EQ(Area().TabGroups().size(), 1u);
    CKTTabWnd& group = *Area().TabGroups()[0];
    const std::vector<std::string> labels = TabLabels(group);
    // Exactly one catches both a tab that was lost and a second one added on the way back.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "One"), 1) << "its tab is back, once";
    EXPECT_EQ(one->GetTabGroup(), &group);
    EXPECT_EQ(ActiveChild(*frame), one->GetSafeHwnd()) << "it stays active in its frame";
    EXPECT_TRUE(one->IsTabHighlighted()) << "its highlight starts again";
    EXPECT_TRUE(DetachedFrames().empty());
}

TEST_F(DetachedFrameTest, CommandsAreSwallowedWhileChildrenMove)
{
    auto* counting = new CountingFrame;
    ASSERT_TRUE(counting->Create(nullptr, "Counting", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400)));
    counting->EnableMDITabbedGroups(TRUE);
    // Run once with nothing moving: this proves that the command works and leaves the count at 1,
    // so a count still at 1 after the move means that no call got through.
    EXPECT_TRUE(counting->OnCmdMsg(CountingFrame::kCounted, CN_COMMAND, nullptr, nullptr));
    ASSERT_EQ(counting->counted, 1);
    std::vector<BOOL> answers;
    one->onLabel = [&] {
        // Labels are asked for at other times as well; only those asked during a move count here.
        if (!CKTMDIFrameWnd::IsMovingChildren()) return;
        answers.push_back(counting->OnCmdMsg(CountingFrame::kCounted, CN_COMMAND, nullptr, nullptr));
        // No message map in these tests handles this command, so the expected TRUE has to come
        // from the swallowing. It is asked of the other frame as well, since the moving state is
        // kept for the class and not for one frame.
        answers.push_back(frame->OnCmdMsg(0x8FFF, CN_COMMAND, nullptr, nullptr));
    };
    ASSERT_TRUE(counting->AttachChildFrom(one));
    // The hook refers to locals of this test, while the child lives on until TearDown.
    one->onLabel = nullptr;
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(answers.empty());
    for (BOOL answer : answers) EXPECT_TRUE(answer) << "every command is answered as handled";
    EXPECT_EQ(counting->counted, 1) << "and none runs";
    EXPECT_FALSE(CKTMDIFrameWnd::IsMovingChildren());
    EXPECT_EQ(FrameOf(one), counting);
    counting->DestroyWindow();
}

TEST_F(DetachedFrameTest, ADetachedFrameWhoseDocumentRefusesStaysOpenOnTopAndActive)
{
    CKTMDIFrameWnd* detached = Detach(one);
    ASSERT_NE(detached, nullptr);
    // Makes the main frame active, so that the detached frame being active afterwards is the
    // effect of the refused close.
    frame->SetActiveWindow();
    detached->SendMessage(WM_CLOSE);
    PumpTranslated();
    EXPECT_EQ(documentOne.asked, 1);
    ASSERT_TRUE(::IsWindow(detached->GetSafeHwnd()));
    EXPECT_EQ(::GetActiveWindow(), detached->GetSafeHwnd());
    // The same frame is now closed with a document that agrees, which shows that the refusal alone
    // kept it open.
    documentOne.mayClose = TRUE;
    detached->SendMessage(WM_CLOSE);
    PumpTranslated();
    EXPECT_TRUE(DetachedFrames().empty()) << "agreeing, it closes";
}

// A main frame that gives the documents' tabs their tips.
class TipFrame : public CKTMDIFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == VIVI_ON_GET_TAB_TOOLTIP) {
            // The request belongs to the sender and the tip is written straight into it, so the
            // pointer is good only while the message is being sent. The answer 1 says that a tip
            // was given.
            auto* request = reinterpret_cast<CKTTabToolTipInfo*>(lParam);
            request->m_strText.Format("tab %d of the main frame's documents", request->m_nTabIndex);
            return 1;
        }
        return CKTMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(DetachedFrameTest, ADetachedFrameAsksTheMainFrameForItsDocumentTabsTips)
{
    auto* main = mditest::NewFrame<TipFrame>();
    DocumentChild* child = nullptr;
    CKTMDIFrameWnd* detached = nullptr;
    ASSERT_NO_FATAL_FAILURE(DetachFromOwnMainFrame(main, child, detached));
    // The next lines take the first tab group, which is not allowed on an empty list.
    ASSERT_FALSE(detached->GetClientArea().TabGroups().empty());
    CKTTabToolTipInfo request;
    request.m_pTabWnd = detached->GetClientArea().TabGroups().front();
    request.m_nTabIndex = 0;
    // The request goes to the detached frame, yet only TipFrame writes this text. Finding "tab 0"
    // in it shows that the same request was passed on to the main frame.
    detached->SendMessage(VIVI_ON_GET_TAB_TOOLTIP, 0, reinterpret_cast<LPARAM>(&request));
    EXPECT_STREQ(request.m_strText, "tab 0 of the main frame's documents");
    DropOwnMainFrame(main);
}

// A main frame that counts the notices of children activated in a detached frame.
class NoticeFrame : public CKTMDIFrameWnd {
public:
    int notices = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counts only notices with wParam 1 and a non-zero lParam, and still lets the base class
        // handle the message.
        if (message == VIVI_ON_ACTIVATE_MDI_TEAR_OFF_FRAME && wParam == 1 && lParam != 0) ++notices;
        return CKTMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(DetachedFrameTest, AChildLoadedOrActivatedGoesToTheDetachedFrameTheUserWorksIn)
{
    auto* main = mditest::NewFrame<NoticeFrame>();
    DocumentChild* child = nullptr;
    CKTMDIFrameWnd* detached = nullptr;
    ASSERT_NO_FATAL_FAILURE(DetachFromOwnMainFrame(main, child, detached));
    detached->SetActiveWindow();
    PumpTranslated();
    ASSERT_EQ(CKTMDIFrameWnd::GetActiveDetachedFrame(), detached->GetSafeHwnd());

    auto* loaded = new CKTMDIChildWnd;
    // With no parent given, LoadFrame has to pick the frame itself. The main frame is available
    // too, so the choice shows that the active detached frame goes first.
    ASSERT_TRUE(loaded->LoadFrame(0x8200, mditest::kChildStyle, nullptr, nullptr));
    EXPECT_EQ(loaded->GetMDIFrame(), detached) << "loaded without a parent: in the detached frame";
    PumpTranslated();
    // Loading the child may have sent notices of its own, so the count starts again just before
    // the activation under test.
    main->notices = 0;
    detached->MDIActivate(child);
    PumpTranslated();
    EXPECT_EQ(main->notices, 1) << "the main frame hears of the child activated there";

    DropOwnMainFrame(main);
}

TEST_F(DetachedFrameTest, SyncBringsEveryChildHome)
{
    ASSERT_NE(Detach(one), nullptr);
    ASSERT_NE(Detach(two), nullptr);
    ASSERT_EQ(DetachedFrames().size(), 2u);
    // One call on the main frame empties both detached frames; nothing is asked of them directly.
    frame->SyncDetachedFrames();
    PumpTranslated();
    EXPECT_EQ(FrameOf(one), frame);
    EXPECT_EQ(FrameOf(two), frame);
    EXPECT_EQ(one->GetToolkitMDIFrame(), frame);
    ASSERT_EQ(Area().TabGroups().size(), 1u);
    std::vector<std::string> labels = TabLabels(*Area().TabGroups()[0]);
    // Sorted because the order in which the children come home is not part of what is tested.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"One", "Two"}));
    EXPECT_TRUE(DetachedFrames().empty()) << "the emptied detached frames close";
}

TEST_F(DetachedFrameTest, AToolbarClickOnTheMainFrameRunsInTheDetachedFrameAndGivesTheActivationBack)
{
    CKTToolBar toolbar;
    DockRunButton(toolbar);
    CKTMDIFrameWnd* detached = Detach(one);
    ASSERT_NE(detached, nullptr);
    // The detached frame's tabs lost the active look while the user worked in the main frame.
    const auto idle = [](CKTMDIFrameWnd& each) { each.GetClientArea().SendMessage(WM_IDLEUPDATECMDUI, TRUE); };
    // Reads the look as it was last updated, so an idle update has to run before each reading.
    const auto looksActive = [detached] { return detached->GetClientArea().TabGroups().front()->IsGroupActiveLook(); };
    detached->SetActiveWindow();
    PumpTranslated();
    idle(*detached);
    ASSERT_TRUE(looksActive());
    frame->SetActiveWindow();
    PumpTranslated();
    idle(*detached);
    // Shows that the look really goes when the main frame takes over, so finding it during the
    // command later is not merely a leftover.
    ASSERT_FALSE(looksActive());
    detached->SetActiveWindow();
    PumpTranslated();
    ASSERT_EQ(::GetActiveWindow(), detached->GetSafeHwnd());
    const CPoint button = RunButtonCentre(toolbar);
    // While the command runs, the detached frame's tabs take the active look, though the main
    // frame holds the focus for the moment.
    BOOL activeLook = FALSE;
    // The look is read from inside the command, the only moment when the main frame has been
    // activated by the click but the detached frame should still look active.
    one->onCommand = [&] {
        idle(*detached);
        activeLook = looksActive();
    };
    // The click activates the main frame, which saves the detached frame.
    marlevo::testkit::ClickAt(button);
    PumpTranslated();
    EXPECT_EQ(one->commands, 1) << "the command reached the detached frame's child";
    EXPECT_EQ(two->commands, 0) << "not the main frame's";
    EXPECT_EQ(::GetActiveWindow(), detached->GetSafeHwnd()) << "the detached frame is active again";
    // The window saved for the click has to be forgotten once it is active again.
    EXPECT_EQ(CKTMDIFrameWnd::GetSavedWindow(), nullptr);
    EXPECT_TRUE(activeLook) << "the detached frame's tabs look active during the command";
    // The toolbar is a local, so its window goes while the object and the frame both still exist.
    toolbar.DestroyWindow();
}

TEST_F(DetachedFrameTest, TheDetachedFrameStandsForTheMainWindowWhileItsDocumentsAreAsked)
{
    struct Case {
        const char* what;
        // Picks the window that gets WM_CLOSE. Both ways must lead to a single question to the
        // document, with the detached frame as main window.
        bool closeChild;  // the child alone, else its whole detached frame
    };
    const Case cases[] = {{"closing the detached frame", false}, {"closing its child", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKTMDIFrameWnd* detached = Detach(one);
        ASSERT_NE(detached, nullptr);
        // The same document serves both rows, so its records are reset before each close.
        documentOne.asked = 0;
        documentOne.mainWhenAsked = nullptr;
        (c.closeChild ? static_cast<CWnd*>(one) : detached)->SendMessage(WM_CLOSE);
        PumpTranslated();
        EXPECT_EQ(documentOne.asked, 1);
        EXPECT_EQ(documentOne.mainWhenAsked, detached) << "its prompt is owned by the detached frame";
        EXPECT_EQ(AfxGetMainWnd(), frame) << "and the main window is the main frame again";
        ASSERT_TRUE(one->GetParent() != nullptr);
        // The document refused, so the child is still in its detached frame; the main frame takes
        // it back and the next row can detach it again.
        ASSERT_TRUE(frame->AttachChildFrom(one));
        PumpTranslated();
    }
}

TEST_F(DetachedFrameTest, ADetachedFrameTakesTheNavigatorAndCaptionBarOfTheMainFrame)
{
    CKTCaptionBarOptions options;
    // Set explicitly, so that the same value can be looked for in the detached frame's options.
    options.showCaptionIcon = 0;
    ASSERT_TRUE(frame->Impl().EnableCaptionBar(TRUE, &options));
    // Two different commands, so that a mix-up of next and previous would show in the detached
    // frame.
    frame->Impl().EnableWindowsNavigator(TRUE, 0x8201, 0x8202);
    CKTMDIFrameWnd* detached = Detach(one);
    ASSERT_NE(detached, nullptr);
    CKTFrameImpl& impl = detached->Impl();
    EXPECT_TRUE(impl.IsWindowsNavigatorEnabled());
    EXPECT_EQ(impl.NavigatorNextCommand(), 0x8201u);
    EXPECT_EQ(impl.NavigatorPreviousCommand(), 0x8202u);
    ASSERT_NE(impl.GetCaptionBar(), nullptr);
    EXPECT_EQ(impl.GetCaptionBarOptions().showCaptionIcon, 0);
    // Without a caption bar in the main frame, a sync takes the detached frame's away.
    frame->Impl().EnableCaptionBar(FALSE);
    frame->Impl().EnableWindowsNavigator(FALSE);
    // The detached frame took the options when it was made. Later changes reach it through this
    // message, whose lParam names the window of the frame to follow.
    detached->SendMessage(VIVI_SYNC_FRAME_OPTIONS, 0, reinterpret_cast<LPARAM>(frame->GetSafeHwnd()));
    EXPECT_EQ(impl.GetCaptionBar(), nullptr);
    EXPECT_FALSE(impl.IsWindowsNavigatorEnabled());
}

TEST_F(DetachedFrameTest, TheActiveDetachedFrameIsTheTopLevelFrameOfTheToolkit)
{
    CKTMDIFrameWnd* detached = Detach(one);
    ASSERT_NE(detached, nullptr);
    detached->SetActiveWindow();
    PumpTranslated();
    EXPECT_EQ(KTGetTopLevelFrameRecord(), detached);
    EXPECT_EQ(CKTLightBoxShadow::FindFrame(), detached) << "a light box covers the detached frame";
    EXPECT_EQ(CKTMDIFrameWnd::GetCurrentDetachedFrame(), detached);
    frame->SetActiveWindow();
    PumpTranslated();
    // Null and not the main frame: with the main frame active no detached frame is on record, and
    // the light box then falls back to the main frame.
    EXPECT_EQ(KTGetTopLevelFrameRecord(), nullptr);
    EXPECT_EQ(CKTLightBoxShadow::FindFrame(), frame);
    EXPECT_EQ(CKTMDIFrameWnd::GetCurrentDetachedFrame(), nullptr);
}

}  // namespace

namespace {

// A backstage list's highlight moving under the mouse cancels what the open
// backstage view tracks, in the MDI frame and the SDI frame alike; without an
// open view the message does nothing.
TEST_F(DetachedFrameTest, ABackstageListsHighlightCancelsTheOpenBackstageViewsModes)
{
    marlevo::testkit::MessageSpy spy;
    const HWND shown = spy.Create("backstage", WS_POPUP, 0, 0, 50, 50);
    CKTRibbonBackstageView view(nullptr, nullptr);
    ASSERT_TRUE(view.Attach(shown));
    auto* sdi = new CKTFrameWnd;
    ASSERT_TRUE(sdi->Create(nullptr, "Sdi", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    // The two kinds of frame take the view by different calls, so each is paired with a function
    // that records it, and one loop can test both.
    const std::vector<std::pair<CFrameWnd*, std::function<void(CKTRibbonBackstageView*)>>> frames = {
        {frame, [this](CKTRibbonBackstageView* v) { frame->SetBackstageView(v); }},
        {sdi, [sdi](CKTRibbonBackstageView* v) { sdi->Impl().SetBackstageView(v); }},
    };
    for (const auto& [each, record] : frames) {
        record(&view);
        // Cleared for each frame, so that the 1 expected next does not include the cancel caused
        // by the frame before.
        spy.Clear();
        EXPECT_EQ(each->SendMessage(VIVI_ON_CHANGE_BACKSTAGE_PROP_HIGHLIGHTING), 0);
        EXPECT_EQ(spy.Count("backstage", WM_CANCELMODE), 1);
        record(nullptr);
        each->SendMessage(VIVI_ON_CHANGE_BACKSTAGE_PROP_HIGHLIGHTING);
        EXPECT_EQ(spy.Count("backstage", WM_CANCELMODE), 1) << "no view open: nothing cancelled";
    }
    // Unbinds the local view from the spy's window before that window is destroyed.
    view.Detach();
    sdi->DestroyWindow();
    ::DestroyWindow(shown);
}

TEST_F(DetachedFrameTest, ABackstageViewOverTheMainFrameDisablesTheDetachedFramesMeanwhile)
{
    CKTMDIFrameWnd* detached = Detach(one);
    ASSERT_NE(detached, nullptr);
    ASSERT_TRUE(detached->IsWindowEnabled());
    CKTRibbonBackstageView view(nullptr, nullptr);  // the frames only record it
    // Recording the view is enough to disable the detached frames; no window has to be shown for
    // it.
    frame->SetBackstageView(&view);
    EXPECT_FALSE(detached->IsWindowEnabled());
    EXPECT_TRUE(frame->IsWindowEnabled()) << "the main frame stays usable";
    frame->SetBackstageView(nullptr);
    EXPECT_TRUE(detached->IsWindowEnabled());
    // A detached frame's own view leaves the other frames alone.
    detached->SetBackstageView(&view);
    // The effect runs one way, from the main frame to its detached frames.
    EXPECT_TRUE(frame->IsWindowEnabled());
    detached->SetBackstageView(nullptr);
    // Without detaching allowed the main frame disables nothing.
    frame->SetDetachingAllowed(FALSE);
    frame->SetBackstageView(&view);
    // Only the permission differs from the first check of this test, so the detached frame staying
    // enabled is due to that alone.
    EXPECT_TRUE(detached->IsWindowEnabled());
    // The view is a local object, so the frame must forget it before the test ends.
    frame->SetBackstageView(nullptr);
    frame->SetDetachingAllowed(TRUE);
}

}  // namespace

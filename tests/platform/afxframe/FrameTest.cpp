// The frame: loading from the program's resources, the client view of the
// creation context, bar layout with a border, routing through view,
// document, template, frame and application, menu-item states, prompts in
// the message bar, and captions.
#include <gtest/gtest.h>

#include <afx.h>

#include "FrameFixtures.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"

using namespace frametest;

namespace {

// A bar of fixed thickness on one side; counts its layouts.
class FixedBar : public CControlBar {
public:
    explicit FixedBar(int thickness) : m_thickness(thickness) {}
    int layouts = 0;
    CFrameWnd* relayoutFrame = nullptr;  // asks this frame to lay out again while being laid out
    CSize CalcFixedLayout(BOOL, BOOL horizontal) override
    {
        // Counted before the nested request, so a layout that did re-enter would show up as a
        // second count.
        ++layouts;
        if (relayoutFrame)
            relayoutFrame->RecalcLayout();
        // 32767 asks for all the length there is. The frame cuts it to the room available, so a
        // top bar of thickness 20 becomes 400 x 20 in a frame 400 wide.
        return horizontal ? CSize(32767, m_thickness) : CSize(m_thickness, 32767);
    }

private:
    int m_thickness;
};

class FrameTest : public ::testing::Test {
protected:
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    TestApp app;

    // The routing record is shared by the whole program, so what an earlier test left must go.
    void SetUp() override { TheRouting() = Routing{}; }
    void TearDown() override
    {
        DrainAfterTest(app);
    }

    // A new document in the template's frame; the frame becomes the main window.
    TestFrame* NewDocumentFrame()
    {
        // The application takes over the template and deletes it, so no test does.
        app.AddDocTemplate(new TestTemplate);
        app.OnFileNew();
        // Gives null if no frame of the expected class was opened, so callers assert on the result
        // before using it.
        return dynamic_cast<TestFrame*>(app.m_pMainWnd);
    }

    // A frame without document, as a borderless popup of a known client size.
    TestFrame* BareFrame(int width = 400, int height = 300)
    {
        auto* frame = new TestFrame;
        // ASSERT_TRUE returns without a value and cannot be used in a function that returns a
        // pointer, hence EXPECT_TRUE. WS_POPUP has no border or caption, so the client area is the
        // full width by height.
        EXPECT_TRUE(frame->Create(nullptr, "bare", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height)));
        return frame;
    }

    // Goes through screen coordinates to give the child's rectangle in the parent's client area,
    // the same terms in which the layout places it.
    static CRect ChildRect(CWnd* parent, CWnd* child)
    {
        CRect rect;
        child->GetWindowRect(&rect);
        parent->ScreenToClient(&rect);
        return rect;
    }
};

TEST_F(FrameTest, LoadFrameTakesTitleMenuAcceleratorsAndMakesTheContextsViewItsPane)
{
    TestFrame* frame = NewDocumentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Frame Title");  // before the first newline
    EXPECT_NE(::GetMenu(frame->m_hWnd), nullptr);
    EXPECT_NE(frame->m_hAccelTable, nullptr);
    EXPECT_NE(::GetClassLongPtrA(frame->m_hWnd, GCLP_HICON), 0);
    CWnd* pane = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
    // GetDlgItem may return a temporary CWnd that merely wraps the handle. The permanent map holds
    // the object that was really created, and only that one can be cast to TestView.
    auto* view = dynamic_cast<TestView*>(CWnd::FromHandlePermanent(pane ? pane->m_hWnd : nullptr));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_NE(dynamic_cast<TestDoc*>(view->GetDocument()), nullptr);
    EXPECT_GE(view->updates, 1);  // WM_INITIALUPDATE reached it
    // The view fills the client area.
    CRect client;
    frame->GetClientRect(&client);
    EXPECT_EQ(ChildRect(frame, view), client);
    // The caption is brought up to date at idle, so it is read after the pump.
    marlevo::testkit::PumpAppUntilIdle();
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, "Frame Title - Notes");
}

TEST_F(FrameTest, LoadFrameWithoutMenuOrContextStillLoadsAndInitialisesDescendants)
{
    auto* frame = new TestFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_BARE_FRAME, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(frame->GetTitle(), "Bare Frame");
    EXPECT_EQ(::GetMenu(frame->m_hWnd), nullptr);
    EXPECT_EQ(frame->m_hAccelTable, nullptr);
    // This frame is not the application's main window, so DrainAfterTest would not destroy it.
    frame->DestroyWindow();
}

// One frame of 400 x 300 with bars of 20 at the top, 10 at the bottom and 30 at the left; border
// holds the four widths to keep free, not a position.
struct LayoutCase {
    const char* why;
    CRect border;
    bool hideBottom;
    CRect expectedPane;
};

class FrameLayoutTest : public FrameTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(FrameLayoutTest, BarsTakeTheirStripsAndThePaneTheRestInsideTheBorder)
{
    const LayoutCase& c = GetParam();
    TestFrame* frame = BareFrame();
    FixedBar top(20), bottom(10), left(30);
    ASSERT_TRUE(top.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 1, 1), frame, 0xE810));
    ASSERT_TRUE(bottom.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, CRect(0, 0, 1, 1), frame, 0xE811));
    // The left bar comes after the top and bottom ones and gets the height they leave, 20 to 290.
    ASSERT_TRUE(left.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | CBRS_LEFT, CRect(0, 0, 1, 1), frame, 0xE812));
    CWnd pane;
    ASSERT_TRUE(pane.Create(marlevo::testkit::SpyWnd::ClassName(), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame,
                            AFX_IDW_PANE_FIRST));
    // The pane is a plain child window and does not count as a bar.
    EXPECT_EQ(frame->m_listControlBars.GetCount(), 3);
    if (c.hideBottom)
        frame->ShowControlBar(&bottom, FALSE, FALSE);
    // NegotiateBorderSpace takes a non-const pointer for both reading and writing; borderSet only
    // reads it.
    frame->NegotiateBorderSpace(CFrameWnd::borderSet, const_cast<CRect*>(&c.border));
    frame->RecalcLayout();
    EXPECT_EQ(ChildRect(frame, &pane), c.expectedPane) << c.why;
    // The border narrows the pane alone. The top bar still starts at the corner and spans the full
    // width.
    EXPECT_EQ(ChildRect(frame, &top), CRect(0, 0, 400, 20)) << c.why;
    CRect asked;
    frame->NegotiateBorderSpace(CFrameWnd::borderGet, &asked);
    // borderGet reports the room left by the bars before the border is taken off, so the first two
    // cases both give (30, 20, 400, 290).
    EXPECT_EQ(asked, CRect(30, 20, 400, c.hideBottom ? 300 : 290)) << c.why;
    // The bars and the pane are locals, so their windows are destroyed here with the frame while
    // the objects still exist.
    frame->DestroyWindow();
}

// The bars leave left 30, top 20, right 400 and bottom 300 - 10 = 290. The border (5, 6, 7, 8)
// turns that into 30 + 5 = 35, 20 + 6 = 26, 400 - 7 = 393 and 290 - 8 = 282.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLayoutTest,
    ::testing::Values(LayoutCase{"no border: the pane takes what the bars leave", CRect(0, 0, 0, 0), false,
                                 CRect(30, 20, 400, 290)},
                      LayoutCase{"a border is kept free on each side", CRect(5, 6, 7, 8), false,
                                 CRect(35, 26, 393, 282)},
                      LayoutCase{"a hidden bar takes no room", CRect(0, 0, 0, 0), true, CRect(30, 20, 400, 300)}));

TEST_F(FrameTest, ALayoutAskedForDuringLayoutIsIgnoredAndAMinimisedFrameIsNotLaidOut)
{
    TestFrame* frame = BareFrame();
    FixedBar bar(20);
    ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 1, 1), frame, 0xE810));
    bar.relayoutFrame = frame;
    // Creating the bar may already have caused layouts, so counting starts here.
    bar.layouts = 0;
    frame->RecalcLayout();
    EXPECT_EQ(bar.layouts, 1);  // the nested RecalcLayout returned at once
    EXPECT_FALSE(frame->m_bInRecalcLayout);
    bar.relayoutFrame = nullptr;
    frame->ModifyStyle(WS_POPUP, WS_OVERLAPPEDWINDOW);
    frame->ShowWindow(SW_MINIMIZE);
    // Reset after minimising, so that only the WM_SIZE sent by hand is measured.
    bar.layouts = 0;
    frame->SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    EXPECT_EQ(bar.layouts, 0);
    // The counter moves again for a restored size, which shows that the zero above came from
    // SIZE_MINIMIZED and not from a layout that had stopped working.
    frame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
    EXPECT_EQ(bar.layouts, 1);
    frame->DestroyWindow();
}

TEST_F(FrameTest, DelayedLayoutRunsAtTheFramesIdleUpdate)
{
    TestFrame* frame = BareFrame();
    FixedBar bar(20);
    ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 1, 1), frame, 0xE810));
    bar.layouts = 0;
    // Only notes that a layout is due; the bar is not asked for its size yet.
    frame->DelayRecalcLayout();
    EXPECT_EQ(bar.layouts, 0);
    // The idle message is sent directly, so the test controls exactly when the update happens.
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(bar.layouts, 1);
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(bar.layouts, 1);  // done once
    frame->DestroyWindow();
}

struct RoutingCase {
    std::set<std::string> willing;
    const char* expected;  // "" when nobody takes it
};

class FrameRoutingTest : public FrameTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(FrameRoutingTest, ACommandGoesToTheFirstWillingOfViewDocumentTemplateFrameApplication)
{
    TestFrame* frame = NewDocumentFrame();
    ASSERT_NE(frame, nullptr);
    TheRouting().willing = GetParam().willing;
    // SendMessage returns after the routing is over, so the record can be read at once without
    // pumping.
    frame->SendMessage(WM_COMMAND, ID_TEST_ROUTED);
    const std::vector<std::string> expected =
        *GetParam().expected ? std::vector<std::string>{GetParam().expected} : std::vector<std::string>{};
    // The whole list is compared, so a command taken by a second level as well would fail.
    EXPECT_EQ(TheRouting().taken, expected);
}

// Each case removes the level that took the command in the case before, so the next one in the
// route has to take it, until nobody is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameRoutingTest,
    ::testing::Values(RoutingCase{{"view", "document", "template", "frame", "app"}, "view"},
                      RoutingCase{{"document", "template", "frame", "app"}, "document"},
                      RoutingCase{{"template", "frame", "app"}, "template"},
                      RoutingCase{{"frame", "app"}, "frame"},
                      RoutingCase{{"app"}, "app"},
                      RoutingCase{{}, ""}));

TEST_F(FrameTest, AMenuPopupEnablesItemsByTheirHandlersAndSubMenusByTheirFirstItem)
{
    TestFrame* frame = NewDocumentFrame();
    ASSERT_NE(frame, nullptr);
    HMENU file = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
    struct Row {
        const char* why;
        BOOL autoEnable;
        UINT item;
        bool byPosition;
        bool grayed;
    };
    // The sub-menu is addressed by position because a popup item has no command id of its own.
    const Row rows[] = {
        {"a handler in the frame", TRUE, ID_TEST_HANDLED, false, false},
        {"no handler anywhere", TRUE, ID_TEST_UNHANDLED, false, true},
        {"no handler, auto-enable off", FALSE, ID_TEST_UNHANDLED, false, false},
        {"a sub-menu is never disabled for want of a handler", TRUE, 4, true, false},
    };
    // Every row starts from an enabled item, so a grayed one can only come from the update that
    // follows.
    for (const Row& row : rows) {
        ::EnableMenuItem(file, row.item, (row.byPosition ? MF_BYPOSITION : MF_BYCOMMAND) | MF_ENABLED);
        frame->m_bAutoMenuEnable = row.autoEnable;
        // The high word of lParam says whether the popup is the window menu; FALSE makes this an
        // ordinary one.
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, FALSE));
        const UINT state = ::GetMenuState(file, row.item, row.byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
        EXPECT_EQ((state & MF_GRAYED) != 0, row.grayed) << row.why;
    }
    // The system menu is left alone.
    frame->m_bAutoMenuEnable = TRUE;
    ::EnableMenuItem(file, ID_TEST_UNHANDLED, MF_BYCOMMAND | MF_ENABLED);
    // The same popup is now announced as the window menu. Its item without a handler stays enabled
    // although auto-enabling is on, unlike in the second row.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, TRUE));
    EXPECT_EQ(::GetMenuState(file, ID_TEST_UNHANDLED, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(FrameTest, PromptsShowInTheMessageBarAndAnswerThePreviousId)
{
    TestFrame* frame = BareFrame();
    CWnd bar;
    // The frame finds its message bar by the id AFX_IDW_STATUS_BAR, so a plain window with that id
    // will do and its window text shows the prompt.
    ASSERT_TRUE(bar.Create(marlevo::testkit::SpyWnd::ClassName(), "", WS_CHILD | WS_VISIBLE, CRect(0, 280, 400, 300),
                           frame, AFX_IDW_STATUS_BAR));
    auto text = [&] {
        CString shown;
        bar.GetWindowText(shown);
        return std::string(shown.GetString());
    };
    marlevo::testkit::PumpUntilIdle();  // the idle prompt posted at creation
    EXPECT_EQ(text(), "Ready");
    struct Row {
        WPARAM id;
        const char* literal;
        const char* shown;
    };
    const Row rows[] = {
        {ID_TEST_HANDLED, nullptr, "Do the handled thing"},  // up to the newline
        {ID_TEST_UNHANDLED, nullptr, "Nobody handles this"},
        {0, "a literal text", "a literal text"},
        {0x7777, nullptr, ""},  // no such string
        {AFX_IDS_IDLEMESSAGE, nullptr, "Ready"},
    };
    // Each call answers the id that was set before it: the first row gets AFX_IDS_IDLEMESSAGE, the
    // second ID_TEST_HANDLED, and the row after the literal text gets 0.
    WPARAM previous = AFX_IDS_IDLEMESSAGE;
    for (const Row& row : rows) {
        // A literal text travels in lParam with id 0; the other rows pass null and have the string
        // looked up by id.
        const LRESULT answered =
            frame->SendMessage(WM_SETMESSAGESTRING, row.id, reinterpret_cast<LPARAM>(row.literal));
        EXPECT_EQ(WPARAM(answered), previous) << row.shown;
        EXPECT_EQ(text(), row.shown);
        previous = row.id;
    }
    // Menu tracking: the item's prompt waits for the menu's idle; closing the menu returns to idle.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_HANDLED, 0), 0);
    // Selecting an item only remembers it. The text changes at WM_ENTERIDLE, so moving quickly
    // through a menu does not rewrite the bar for each item.
    EXPECT_EQ(text(), "Ready");
    EXPECT_EQ(frame->SendMessage(WM_POPMESSAGESTRING, ID_TEST_UNHANDLED), LRESULT(0));  // not while a menu tracks
    EXPECT_EQ(text(), "Ready");
    frame->SendMessage(WM_ENTERIDLE, MSGF_MENU, 0);
    EXPECT_EQ(text(), "Do the handled thing");
    // Flags of 0xFFFF with a null menu handle are how Windows reports that the menu was closed.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(text(), "Ready");
    // The message that was ignored during tracking takes effect now, which shows that closing the
    // menu ended the tracking state.
    frame->SendMessage(WM_POPMESSAGESTRING, ID_TEST_UNHANDLED);
    EXPECT_EQ(text(), "Nobody handles this");
    frame->DestroyWindow();
}

// window is the frame's number among those showing the document; 0 leaves out the ":n" suffix.
struct TitleCase {
    DWORD style;
    const char* document;  // null: no active document
    int window;
    const char* expected;
};

class FrameTitleTest : public FrameTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(FrameTitleTest, TheCaptionJoinsApplicationAndDocumentAsTheStyleSays)
{
    const TitleCase& c = GetParam();
    TestFrame* frame = BareFrame();
    // A marker caption: without FWS_ADDTOTITLE the update must leave it standing, even though
    // SetTitle has been called.
    frame->SetWindowText("untouched");
    frame->SetTitle("App");
    frame->ModifyStyle(FWS_ADDTOTITLE | FWS_PREFIXTITLE, c.style);
    TestDoc document;
    // The document is a local variable and must not delete itself when its last view goes.
    document.m_bAutoDelete = FALSE;
    document.SetTitle(c.document ? c.document : "");
    TestView* view = nullptr;
    if (c.document) {
        view = new TestView;
        CCreateContext context;
        // The view joins the document named in the context while it is being created, and
        // SetActiveView then lets the frame find the document through it.
        context.m_pCurrentDoc = &document;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 1, 1), frame, AFX_IDW_PANE_FIRST, &context));
        frame->SetActiveView(view, FALSE);
    }
    frame->m_nWindow = c.window;  // the document numbers its frames when views come and go
    frame->OnUpdateFrameTitle(TRUE);
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, c.expected);
    // The view goes first, while the document it is attached to is still in scope.
    if (view)
        view->DestroyWindow();
    frame->DestroyWindow();
}

// FWS_ADDTOTITLE alone puts the application first, and FWS_PREFIXTITLE turns the order round. The
// number stays with the document either way: "App - Doc:2" but "Doc:3 - App".
INSTANTIATE_TEST_SUITE_P(Cases, FrameTitleTest,
                         ::testing::Values(TitleCase{0, "Doc", 0, "untouched"},
                                           TitleCase{FWS_ADDTOTITLE, "Doc", 0, "App - Doc"},
                                           TitleCase{FWS_ADDTOTITLE | FWS_PREFIXTITLE, "Doc", 0, "Doc - App"},
                                           TitleCase{FWS_ADDTOTITLE, "Doc", 2, "App - Doc:2"},
                                           TitleCase{FWS_ADDTOTITLE | FWS_PREFIXTITLE, "Doc", 3, "Doc:3 - App"},
                                           TitleCase{FWS_ADDTOTITLE, nullptr, 0, "App"}));

TEST_F(FrameTest, AcceleratorsOfTheFrameTranslateKeysIntoCommands)
{
    TestFrame* frame = NewDocumentFrame();
    ASSERT_NE(frame, nullptr);
    TheRouting().willing = {"frame"};
    ACCEL entries[] = {{FVIRTKEY, VK_F6, ID_TEST_ROUTED}};
    // Takes the place of the table that came from the resources, so F6 is the one key the frame
    // translates.
    frame->m_hAccelTable = ::CreateAcceleratorTableA(entries, 1);
    // The key message is addressed to the view but handed to the frame, as happens when the focus
    // is in a child and the message passes up its parents.
    MSG msg{frame->GetActiveView()->m_hWnd, WM_KEYDOWN, VK_F6, 0, 0, {}};
    // TRUE means the key was used up and must not be dispatched as well.
    EXPECT_TRUE(frame->PreTranslateMessage(&msg));
    marlevo::testkit::PumpUntilIdle();
    EXPECT_EQ(TheRouting().taken, std::vector<std::string>{"frame"});
}

// A child that names its own help context for a point.
class HelpfulChild : public CWnd {
public:
    static constexpr DWORD kContext = 0x20777;
    // The non-zero answer ends the search for a context; a window without this handler leaves the
    // choice to the frame.
    LRESULT OnHelpHitTest(WPARAM, LPARAM) { return kContext; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HelpfulChild, CWnd)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

TEST_F(FrameTest, HelpModeAsksTheClickedWindowForItsHelpAndEscapeLeavesIt)
{
    TestFrame* frame = BareFrame();
    // As the main window the frame takes part in the application's idle work and is destroyed by
    // DrainAfterTest.
    app.m_pMainWnd = frame;
    // BareFrame uses Create and loads no resource, so the help id that the second row falls back
    // on is set by hand.
    frame->m_nIDHelp = IDR_TEST_FRAME;
    HelpfulChild child;
    ASSERT_TRUE(child.Create(marlevo::testkit::SpyWnd::ClassName(), "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60),
                             frame, 5));
    CWnd plain;
    ASSERT_TRUE(plain.Create(marlevo::testkit::SpyWnd::ClassName(), "", WS_CHILD | WS_VISIBLE,
                             CRect(200, 10, 300, 60), frame, 6));
    struct Row {
        const char* why;
        CWnd* clicked;
        DWORD context;
    };
    const Row rows[] = {{"the child names its help", &child, HelpfulChild::kContext},
                        {"a window without help: the frame's resource", &plain, HID_BASE_RESOURCE + IDR_TEST_FRAME}};
    for (const Row& row : rows) {
        // A click ends help mode, so each row has to enter it again.
        frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
        ASSERT_TRUE(frame->m_bHelpMode) << row.why;
        // With the capture the frame receives the click even though it lands on a child window.
        EXPECT_EQ(::GetCapture(), frame->m_hWnd) << row.why;
        CRect rect;
        row.clicked->GetWindowRect(&rect);
        marlevo::testkit::ClickAt(rect.CenterPoint());
        marlevo::testkit::PumpAppUntilIdle();
        EXPECT_FALSE(frame->m_bHelpMode) << row.why;
        EXPECT_EQ(app.m_dwLastHelpData, row.context) << row.why;
    }
    // The number of requests so far, to show later that Escape left help mode without asking for
    // any help.
    const int requests = app.m_nHelpRequests;
    frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    ASSERT_TRUE(frame->m_bHelpMode);
    // Key presses go to the window with the focus, so the frame needs it to see Escape.
    frame->SetFocus();
    marlevo::testkit::PressKey(VK_ESCAPE);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_FALSE(frame->m_bHelpMode);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(app.m_nHelpRequests, requests);
}

}  // namespace

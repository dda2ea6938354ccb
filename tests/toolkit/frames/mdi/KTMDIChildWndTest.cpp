// The MDI child: how it shows when activated (tab-managed or not, tab
// groups or not), its rectangle kept while tab-managed, the taskbar text
// by the frame's title styles, keys left untranslated while a popup is
// open; and tabbed documents: a docking pane shown as a child and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MDIFixture.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MenuItems.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTSDCentralGroup.h"
#include "toolkit/docking/KTSmartDockingManager.h"
#include "toolkit/docking/KTSmartDockingMarker.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

using mditest::ActiveChild;
using mditest::MDITest;
using mditest::NewChild;
using mditest::TabLabels;


// Adds nothing to the shared fixture. The class exists so that these tests form a suite of their
// own, apart from TabbedDocumentTest below, which needs extra set-up.
class MDIChildTest : public MDITest {};

// Each row sets the tab groups, creates a child with the row's style, asks for a show state and
// reads the zoom state back. The request can be overruled in both directions: row one asks
// SW_SHOWNORMAL and expects a zoomed child, row three asks SW_SHOWMAXIMIZED inside tab groups and
// expects one that is not zoomed.
TEST_F(MDIChildTest, ActivationShowsTabManagedChildrenMaximisedOutsideTabGroups)
{
    struct Case {
        const char* why;
        BOOL groups;
        // The style decides who has the last word on the show state: the two rows with kChildStyle
        // have a system menu and get what they ask for.
        DWORD style;
        int show;
        BOOL zoomed;
    } cases[] = {
        {"tab-managed, asked normal: maximised", FALSE, mditest::kTabManagedStyle, SW_SHOWNORMAL, TRUE},
        {"tab-managed, asked minimised: maximised", FALSE, mditest::kTabManagedStyle, SW_SHOWMINIMIZED, TRUE},
        {"tab-managed in tab groups: normal", TRUE, mditest::kTabManagedStyle, SW_SHOWMAXIMIZED, FALSE},
        {"with a system menu: as asked (normal)", FALSE, mditest::kChildStyle, SW_SHOWNORMAL, FALSE},
        {"with a system menu: as asked (maximised)", FALSE, mditest::kChildStyle, SW_SHOWMAXIMIZED, TRUE},
    };
    for (const Case& c : cases) {
        frame->EnableMDITabbedGroups(c.groups);
        CKTMDIChildWnd* child = NewChild(*frame, c.why, c.style);
        ASSERT_NE(child, nullptr);
        child->ActivateFrame(c.show);
        // The answer is turned into TRUE or FALSE first, because a BOOL may be any non-zero value
        // and would then differ from the expected TRUE.
        EXPECT_EQ(child->IsZoomed() ? TRUE : FALSE, c.zoomed) << c.why;
        // An MDI client hands the maximised state on from one active child to the next, so a child
        // left over from one row could change what the following row reads.
        child->MDIDestroy();
    }
}

TEST_F(MDIChildTest, ANormalWindowAgainGoesBackToItsRectangle)
{
    CKTMDIChildWnd* child = NewChild(*frame, "Doc");
    // Left 30 plus width 200 gives right 230, and top 40 plus height 150 gives bottom 190: the
    // rectangle (30, 40, 230, 190) compared below.
    child->SetWindowPos(nullptr, 30, 40, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    // GetWindowRect answers in screen coordinates, while SetWindowPos places a child in its
    // parent's client coordinates. Converting through the MDI client makes the two comparable.
    auto rectInClient = [&](CWnd& window) {
        CRect rect;
        window.GetWindowRect(rect);
        Area().ScreenToClient(rect);
        return rect;
    };
    // Taking the system menu away is what makes the child tab-managed. ModifyStyle repositions the
    // window only when it is given SWP flags, so SWP_FRAMECHANGED is needed for the window to work
    // out its frame again.
    child->ModifyStyle(WS_SYSMENU, 0, SWP_FRAMECHANGED);
    EXPECT_TRUE(child->IsTabManaged());
    EXPECT_EQ(child->GetNormalRect(), CRect(30, 40, 230, 190)) << "kept while tab-managed";
    CRect client;
    child->GetClientRect(client);
    CRect area;
    Area().GetClientRect(area);
    // Each client rectangle starts at its own 0,0, so only the sizes can be compared, not the
    // positions.
    EXPECT_EQ(client.Size(), area.Size()) << "its client area covers the MDI client";
    // The same change in reverse: with the system menu back, the child leaves tab management and
    // must take up the rectangle it kept.
    child->ModifyStyle(0, WS_SYSMENU, SWP_FRAMECHANGED);
    EXPECT_EQ(rectInClient(*child), CRect(30, 40, 230, 190)) << "back where it was";

    auto* zero = new CKTMDIChildWnd;
    ASSERT_TRUE(zero->Create(nullptr, "Zero", mditest::kTabManagedStyle, CRect(0, 0, 0, 0), frame));
    // IsRectNull holds only when all four coordinates are zero. If creation had kept some other
    // rectangle, the last check of this test would prove nothing.
    ASSERT_TRUE(zero->GetNormalRect().IsRectNull()) << "made tab-managed with an all-zero rectangle";
    // Whatever rectangle the window has at this moment is the reference, since an all-zero kept
    // rectangle gives it no place to return to.
    const CRect before = rectInClient(*zero);
    zero->ModifyStyle(0, WS_SYSMENU, SWP_FRAMECHANGED);
    EXPECT_EQ(rectInClient(*zero), before) << "an all-zero rectangle: it stays";
}

// The titles A and B are set once and only the frame's two title styles change, so the text has to
// follow the styles in force at the moment it is asked for.
TEST_F(MDIChildTest, TheTaskbarTextFollowsTheFramesTitleStyles)
{
    CKTMDIChildWnd* child = NewChild(*frame, "A");
    frame->SetTitle("B");
    struct Case {
        const char* why;
        DWORD styles;
        std::string text;
    } cases[] = {
        {"add to title with the prefix style: child first", FWS_ADDTOTITLE | FWS_PREFIXTITLE, "A - B"},
        {"add to title: frame first", FWS_ADDTOTITLE, "B - A"},
        {"neither: the child alone", 0, "A"},
    };
    for (const Case& c : cases) {
        // ModifyStyle clears the bits of its first argument before it adds those of the second.
        // Both title bits are therefore cleared in each row, nothing carries over from the row
        // before, and the last row, adding 0, ends with neither.
        frame->ModifyStyle(FWS_ADDTOTITLE | FWS_PREFIXTITLE, c.styles);
        EXPECT_EQ(std::string(static_cast<LPCSTR>(child->GetTaskbarTabText())), c.text) << c.why;
    }
}

// The child gets the same key message twice, and only the popup differs between the two calls. The
// first answer must be TRUE, or the later FALSE could simply mean that the key has no accelerator.
TEST_F(MDIChildTest, KeysStayUntranslatedWhileAPopupIsOpen)
{
    CKTMDIChildWnd* child = NewChild(*frame, "Doc");
    // FVIRTKEY makes the key a virtual-key code, which is what the wParam of WM_KEYDOWN holds.
    // Without a modifier flag, F5 matches only when Shift, Ctrl and Alt are up.
    ACCEL accel{FVIRTKEY, VK_F5, 0x8001};
    // The test owns this table: it puts the handle into the child's member by hand and destroys it
    // at the end.
    child->m_hAccelTable = ::CreateAcceleratorTableA(&accel, 1);
    MSG key{child->GetSafeHwnd(), WM_KEYDOWN, VK_F5, 0, 0, {}};
    EXPECT_TRUE(child->PreTranslateMessage(&key)) << "no popup: the accelerator translates";
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING, 0x8002, "Item");
    auto* popup = new CKTPopupMenu;
    // Called before the popup is created, because the test destroys the menu itself once the popup
    // is closed.
    popup->KeepMenuHandle();
    popup->m_bTrackMode = TRUE;
    ASSERT_TRUE(popup->CreatePopup(frame, 20, 20, menu, FALSE, TRUE));
    // Makes sure the popup counts as the active menu before the key is tried again; otherwise the
    // next check would test the first situation twice.
    ASSERT_NE(CKTPopupMenu::GetActiveMenu(), nullptr);
    EXPECT_FALSE(child->PreTranslateMessage(&key)) << "a popup is open: the key goes to it untranslated";
    // The popup has to be closed before the menu it shows is destroyed.
    CloseOpenPopup();
    ::DestroyMenu(menu);
    ::DestroyAcceleratorTable(child->m_hAccelTable);
    // The child is still alive here, so its member must not go on holding the destroyed handle.
    child->m_hAccelTable = nullptr;
}

// A child going sends the frame's open backstage view WM_CLOSE at once (it
// must not outlive the child); asked at any other time, the close is posted.
TEST_F(MDIChildTest, AChildThatGoesClosesTheFramesBackstageView)
{
    marlevo::testkit::MessageSpy spy;
    // A plain window created through the spy serves as the view's window, which lets the WM_CLOSE
    // messages be counted under the name "backstage".
    const HWND shown = spy.Create("backstage", WS_POPUP, 0, 0, 50, 50);
    // The view stays open: each close request is only counted.
    spy.SetHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = 0;
        // True for WM_CLOSE alone, since its default handling would destroy the window and end the
        // counting. Other messages are reported as not handled.
        return message == WM_CLOSE;
    });
    CKTRibbonBackstageView view(nullptr, nullptr);
    ASSERT_TRUE(view.Attach(shown));
    // The frame now holds a pointer to a local object, so it has to be cleared before the test
    // ends.
    frame->SetBackstageView(&view);
    CKTMDIChildWnd* asking = NewChild(*frame, "Asking");
    ASSERT_NE(asking, nullptr);
    asking->CloseFrameBackstage(frame);
    // Nothing has been pumped yet. A sent close would already be counted here, while a posted one
    // waits in the queue until the pump below delivers it.
    EXPECT_EQ(spy.Count("backstage", WM_CLOSE), 0) << "posted, not sent";
    PumpTranslated();
    EXPECT_EQ(spy.Count("backstage", WM_CLOSE), 1);

    // Starts the count at zero again, so that the 1 expected next belongs to the child being
    // destroyed.
    spy.Clear();
    CKTMDIChildWnd* going = NewChild(*frame, "Going");
    ASSERT_NE(going, nullptr);
    going->DestroyWindow();
    // Read before any pumping: only a message sent during DestroyWindow can have arrived by now.
    EXPECT_EQ(spy.Count("backstage", WM_CLOSE), 1) << "sent while the child is destroyed";
    frame->SetBackstageView(nullptr);
    CKTMDIChildWnd* later = NewChild(*frame, "Later");
    later->DestroyWindow();
    // The spy was not cleared after the previous child, so an unchanged 1 means that this one
    // added nothing.
    EXPECT_EQ(spy.Count("backstage", WM_CLOSE), 1) << "no view open: nothing to close";
    // Unbinds the local object from the window before both go away; a CWnd that is still attached
    // destroys its window in its destructor.
    view.Detach();
    ::DestroyWindow(shown);
}

// ---- tabbed documents ----

// A pane whose document frame cannot be made.
class PaneWithoutFrame : public CKTDockingControlBar {
public:
    // Returns a real object and not null, so the failure comes later, when the window of the child
    // is to be created.
    CKTMDIChildWnd* CreateTabbedDocumentFrame() override
    {
        class Refusing : public CKTMDIChildWnd {
        public:
            // FALSE from PreCreateWindow makes the creation give up before any window exists.
            BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
        };
        return new Refusing;
    }
};

// Shared ground for turning a docking pane into an MDI child and back: a frame showing document
// tabs, a helper that docks a pane, and two that read what the dock manager holds as hidden and
// what it lists in the bars menu.
class TabbedDocumentTest : public MDITest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the next line already uses the frame.
        MDITest::SetUp();
        frame->EnableMDITabs(TRUE);
    }
    // Creates a pane titled "Output" and docks it on the left, answering FALSE at the first step
    // that fails so that the caller's ASSERT can stop the test. The title becomes the tab label
    // the tests look for.
    BOOL DockPane(CKTDockingControlBar& pane, UINT id)
    {
        if (!pane.CreatePaneSized("Output", frame, CSize(120, 120), TRUE, id,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT, 0x20, 0x0F))
            return FALSE;
        pane.EnableDocking(0xF000);
        return pane.DockAtFrameSide(CBRS_LEFT);
    }
    std::vector<CKTDockingControlBar*> Hidden() { return frame->DockManager().HiddenBars(); }
    // Fills an empty menu, copies its items out and destroys it, so the result outlives the handle
    // and can be compared with a plain list.
    std::vector<marlevo::testkit::MenuItem> BarsMenu()
    {
        HMENU menu = ::CreatePopupMenu();
        frame->DockManager().BuildBarsMenu(menu, FALSE);
        auto items = marlevo::testkit::MenuItemsOf(menu);
        ::DestroyMenu(menu);
        return items;
    }
};

// Follows one pane through the whole round: docked, hosted by a child, hidden under the frame once
// the child closes, then shown docked again. Each step starts from the state the previous one
// left.
TEST_F(TabbedDocumentTest, APaneBecomesADocumentAndGoesBackHiddenWhenItCloses)
{
    CKTDockingControlBar pane;
    ASSERT_TRUE(DockPane(pane, 0x7001));
    CKTMDIChildWnd* child = frame->CreateTabbedDocument(&pane);
    ASSERT_NE(child, nullptr);
    CString text;
    child->GetWindowText(text);
    EXPECT_EQ(text, "Output") << "the child has the pane's text";
    EXPECT_EQ(pane.GetParent(), child);
    EXPECT_TRUE(pane.IsMDITabbed());
    EXPECT_TRUE(pane.IsWindowVisible());
    EXPECT_TRUE(Hidden().empty());
    EXPECT_EQ(TabLabels(Area().ClassicTabWnd()), std::vector<std::string>{"Output"}) << "shown in the MDI tabs";
    EXPECT_FALSE(child->CanBeDetached()) << "a tabbed document is not torn off";
    // One expected list serves before and after the close, because the pane must stay listed under
    // its id and text in both states.
    const std::vector<marlevo::testkit::MenuItem> hosted{{0x7001, "Output"}};
    EXPECT_EQ(BarsMenu(), hosted) << "the bars menu lists the hosted pane";

    // Sent, not posted, so the close has already run when the next line looks at the pane.
    child->SendMessage(WM_CLOSE);
    EXPECT_EQ(pane.GetParent(), frame) << "back under its dock site";
    EXPECT_FALSE(pane.IsWindowVisible());
    EXPECT_FALSE(pane.IsMDITabbed());
    EXPECT_EQ(Hidden(), std::vector<CKTDockingControlBar*>{&pane});
    EXPECT_EQ(BarsMenu(), hosted) << "listed for the user to show again";
    EXPECT_TRUE(TabLabels(Area().ClassicTabWnd()).empty());
    pane.ShowBar(TRUE, FALSE, FALSE);
    EXPECT_TRUE(pane.IsWindowVisible());
    EXPECT_TRUE(pane.IsDocked()) << "shown again it docks at its recent place";
    EXPECT_TRUE(Hidden().empty());
}

// Restoring differs from closing the child: the pane comes back visible and docked, not hidden.
TEST_F(TabbedDocumentTest, RestoreDocksThePaneBack)
{
    CKTDockingControlBar pane;
    ASSERT_TRUE(DockPane(pane, 0x7002));
    CKTMDIChildWnd* child = frame->CreateTabbedDocument(&pane);
    ASSERT_NE(child, nullptr);
    // An MDI child object deletes itself along with its window, so after the restore only the
    // saved handle may be used, not the pointer.
    const HWND childWindow = child->GetSafeHwnd();
    EXPECT_FALSE(frame->RestoreTabbedDocument(nullptr));
    ASSERT_TRUE(frame->RestoreTabbedDocument(child));
    EXPECT_FALSE(::IsWindow(childWindow)) << "the child closed";
    EXPECT_EQ(pane.GetParent(), frame);
    EXPECT_TRUE(pane.IsWindowVisible());
    EXPECT_TRUE(pane.IsDocked());
    EXPECT_FALSE(pane.IsMDITabbed());
    EXPECT_TRUE(Hidden().empty());
}

TEST_F(TabbedDocumentTest, AChildThatCannotBeMadeLeavesThePaneWhereItWas)
{
    PaneWithoutFrame pane;
    ASSERT_TRUE(DockPane(pane, 0x7003));
    // Noted before the attempt, so that the same parent afterwards shows the pane was not left
    // somewhere else.
    CWnd* parent = pane.GetParent();
    EXPECT_EQ(frame->CreateTabbedDocument(&pane), nullptr);
    EXPECT_EQ(pane.GetParent(), parent);
    EXPECT_TRUE(pane.IsDocked());
    EXPECT_TRUE(pane.IsWindowVisible());
    EXPECT_FALSE(pane.IsMDITabbed());
}

TEST_F(TabbedDocumentTest, ThePositionMenusTabbedDocumentCommandMakesThePaneADocument)
{
    CKTDockingControlBar pane;
    ASSERT_TRUE(DockPane(pane, 0x7004));
    EXPECT_TRUE(pane.CanBeTabbedDocument()) << "an MDI frame takes tabbed documents";
    pane.RunPositionCommand(kPositionTabbedDocument);
    EXPECT_TRUE(pane.IsMDITabbed());
    // The cast gives null when the parent is still the frame or a docking bar, so it also checks
    // what kind of window holds the pane.
    auto* child = dynamic_cast<CKTMDIChildWnd*>(pane.GetParent());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(TabLabels(Area().ClassicTabWnd()), std::vector<std::string>{"Output"});

    // Hidden (as the bars menu does) the document closes: no empty document window stays.
    const HWND childWindow = child->GetSafeHwnd();
    pane.ShowBar(FALSE, FALSE, FALSE);
    // The child need not be gone when ShowBar returns, so the queue is emptied before its handle
    // is checked.
    marlevo::testkit::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(childWindow));
    EXPECT_FALSE(pane.IsMDITabbed());
    EXPECT_EQ(pane.GetParent(), frame);
    EXPECT_FALSE(pane.IsWindowVisible());
    EXPECT_TRUE(TabLabels(Area().ClassicTabWnd()).empty());
}

TEST_F(TabbedDocumentTest, EveryVisibleTabOfATabbedPaneBecomesADocument)
{
    CKTDockingControlBar output;
    CKTDockingControlBar errors;
    ASSERT_TRUE(DockPane(output, 0x7005));
    // Created by hand and not through DockPane, because this pane is docked as a tab of the first
    // one and not at a side of the frame.
    ASSERT_TRUE(errors.CreatePaneSized("Errors", frame, CSize(120, 120), TRUE, 0x7006,
                                       WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT, 0x20,
                                       0x0F));
    errors.EnableDocking(0xF000);
    CKTBaseTabbedBar* tabbed = nullptr;
    // Success shows in the returned pointer, the docked pane itself; the tabbed pane that now
    // holds both comes back through the last argument.
    ASSERT_EQ(errors.DockAsTab(&output, kDockMouse, TRUE, &tabbed), &errors);
    ASSERT_NE(tabbed, nullptr);
    const HWND tabbedWindow = tabbed->GetSafeHwnd();
    errors.RunPositionCommand(kPositionTabbedDocument);  // a tab hands the command to its tabbed pane
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(output.IsMDITabbed());
    EXPECT_TRUE(errors.IsMDITabbed());
    // Only the number of tabs is checked, so the order in which the panes become documents is left
    // open.
    EXPECT_EQ(TabLabels(Area().ClassicTabWnd()).size(), 2u);
    EXPECT_FALSE(::IsWindow(tabbedWindow)) << "the emptied tabbed pane goes";
    // The documents give their panes back before the panes go.
    for (CKTDockingControlBar* pane : {&output, &errors}) pane->ShowBar(FALSE, FALSE, FALSE);
}

TEST_F(TabbedDocumentTest, AFloatingFrameHandsItsPaneToTheDocumentsAndEmpties)
{
    CKTDockingControlBar pane;
    ASSERT_TRUE(DockPane(pane, 0x7007));
    // Floating puts the pane into a mini frame, and that frame, not the pane, gets the conversion
    // call below.
    ASSERT_TRUE(pane.FloatBar(CRect(300, 100, 500, 300), kDockShow, TRUE));
    CKTMiniFrameWnd* mini = pane.GetParentMiniFrame();
    ASSERT_NE(mini, nullptr);
    const HWND miniWindow = mini->GetSafeHwnd();
    mini->ConvertToTabbedDocument();
    marlevo::testkit::PumpUntilIdle();
    EXPECT_TRUE(pane.IsMDITabbed());
    EXPECT_NE(dynamic_cast<CKTMDIChildWnd*>(pane.GetParent()), nullptr);
    // The frame may be destroyed or merely hidden. IsWindow is asked first, so that the visibility
    // of a dead handle is not queried.
    EXPECT_FALSE(::IsWindow(miniWindow) && ::IsWindowVisible(miniWindow)) << "no empty frame is left showing";
    pane.ShowBar(FALSE, FALSE, FALSE);
}

// Dragged in smart mode over the client area, a floating pane meets the
// central group there; its middle is offered while the documents show as
// tabs, and a pane released on it becomes a tabbed document. Without
// document tabs the middle is off and the release leaves the pane floating.
TEST_F(TabbedDocumentTest, APaneDroppedOnTheGroupsMiddleOverTheClientAreaBecomesADocument)
{
    // The docking mode belongs to the dock manager class and outlasts this test. The destructor
    // puts it back even when an ASSERT leaves the test early.
    struct ModeKept {
        DWORD saved = CKTDockManager::GetDockingMode();
        ~ModeKept() { CKTDockManager::SetDockingMode(saved); }
    } modeKept;
    CKTDockManager::SetDockingMode(kDockModeSmart);
    struct Case {
        const char* why;
        BOOL tabs;
        bool document;
    } cases[] = {{"document tabs", TRUE, true}, {"no document tabs", FALSE, false}};
    UINT id = 0x7010;
    for (const auto& c : cases) {
        frame->EnableMDITabs(c.tabs);
        CKTDockingControlBar pane;
        ASSERT_TRUE(DockPane(pane, id++)) << c.why;
        ASSERT_TRUE(pane.FloatBar(CRect(380, 150, 540, 300), kDockShow, TRUE)) << c.why;
        CKTMiniFrameWnd* mini = pane.GetParentMiniFrame();
        ASSERT_NE(mini, nullptr) << c.why;
        CRect window;
        mini->GetWindowRect(window);
        // A screen point inside the caption, 30 pixels in from the left edge and about half the
        // caption's height down, so that the press takes hold of the floating frame.
        CPoint at(window.left + 30, window.top + 4 + mini->GetCaptionHeight() / 2);
        // Walks the pointer to its target and pumps after each step, so the drag sees a path and
        // not one jump. The position is captured by reference, so the next call carries on from
        // where this one ended.
        auto moveTo = [&at](CPoint to) {
            while (at != to) {
                // The remaining distance is cut to 10 pixels at most on each axis. From 100 to 125
                // the steps give 110, 120 and 125, so the walk lands exactly on the target and the
                // loop ends.
                const auto step = [](LONG from, LONG end) { return from + std::clamp<LONG>(end - from, -10, 10); };
                at = CPoint(step(at.x, to.x), step(at.y, to.y));
                marlevo::user::InjectMouseMove(at);
                marlevo::testkit::PumpUntilIdle();
            }
        };
        marlevo::user::InjectMouseMove(at);
        marlevo::testkit::PumpUntilIdle();
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        marlevo::testkit::PumpUntilIdle();
        CRect client;
        frame->DockManager().GetClientAreaBounds(client);
        // The bounds are relative to the frame, while the injected mouse works in screen
        // coordinates.
        frame->ClientToScreen(client);
        moveTo(client.CenterPoint());
        CKTSmartDockingManager* smart = frame->DockManager().GetSmartDockingManagerPermanent();
        ASSERT_TRUE(smart->IsStarted()) << c.why;
        CKTSDCentralGroup* group = smart->GetCentralGroup();
        ASSERT_TRUE(::IsWindowVisible(group->GetWindowHandle())) << c.why << ": the group over the client area";
        EXPECT_EQ(group->IsCentreOn() != FALSE, c.document) << c.why;
        CRect groupRect;
        ::GetWindowRect(group->GetWindowHandle(), &groupRect);
        CRect middle = static_cast<CKTSDCentralGroupMarker*>(smart->GetMarker(CKTSmartDockingMarker::kCentre))->GetRect();
        // The marker's rectangle is relative to the group's window; adding the window's top left
        // corner gives the screen position to drop on.
        middle.OffsetRect(groupRect.TopLeft());
        moveTo(middle.CenterPoint());
        // Without document tabs the pointer is over the same spot, but no marker may light up,
        // which reads as -1.
        EXPECT_EQ(smart->GetHighlightedMarker(), c.document ? CKTSmartDockingMarker::kCentre : -1) << c.why;
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        marlevo::testkit::PumpUntilIdle();
        EXPECT_FALSE(smart->IsStarted()) << c.why;
        EXPECT_FALSE(::IsWindowVisible(group->GetWindowHandle())) << c.why;
        EXPECT_EQ(pane.IsMDITabbed() != FALSE, c.document) << c.why;
        if (c.document) {
            EXPECT_NE(dynamic_cast<CKTMDIChildWnd*>(pane.GetParent()), nullptr) << c.why;
            EXPECT_EQ(TabLabels(Area().ClassicTabWnd()), std::vector<std::string>{"Output"}) << c.why;
            // The pane is local to the loop body, so its document has to give it back before the
            // row ends.
            pane.ShowBar(FALSE, FALSE, FALSE);
        } else {
            EXPECT_NE(pane.GetParentMiniFrame(), nullptr) << c.why << ": still floating";
        }
    }
}

// A pane that deletes itself with its window.
class SelfDeletingPane : public CKTDockingControlBar {
public:
    // The object must come from new, and it may not be touched once its window is destroyed.
    void PostNcDestroy() override { delete this; }
};

TEST_F(TabbedDocumentTest, APaneDestroyedAsADocumentTakesItsDocumentWindowWithIt)
{
    auto* pane = new SelfDeletingPane;
    ASSERT_TRUE(DockPane(*pane, 0x7008));
    CKTMDIChildWnd* child = frame->CreateTabbedDocument(pane);
    ASSERT_NE(child, nullptr);
    const HWND childWindow = child->GetSafeHwnd();
    ASSERT_TRUE(pane->IsMDITabbed());
    ASSERT_EQ(pane->GetParent(), child);
    pane->DestroyWindow();  // the object goes with its window
    marlevo::testkit::PumpUntilIdle();
    // Only the saved handle is used here: after the DestroyWindow above neither the pane nor the
    // child may be reached through its pointer.
    EXPECT_FALSE(::IsWindow(childWindow)) << "no document is left holding the gone pane";
    EXPECT_TRUE(TabLabels(Area().ClassicTabWnd()).empty());
}

}  // namespace

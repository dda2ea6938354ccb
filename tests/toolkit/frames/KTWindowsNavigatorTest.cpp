// The windows navigator over a toolkit MDI frame: it closes at once with
// nothing to list, highlights the window before the active one, moves with
// Tab and back with Ctrl+Shift+Tab, activates when Ctrl is let go (timer 1,
// 10 ms of virtual time), closes on other keys and on a click outside
// without activating, ignores the wheel, grows to four columns and then
// scrolls, and never loops over an area that cannot hold a row. Pictures in
// the base look at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NavigatorFixture.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CView.h"
#include "toolkit/docking/KTBaseTabWnd.h"
#include "toolkit/docking/KTBaseTabbedBar.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"
#include "toolkit/core/KTGlobalData.h"

// A navigator whose areas cannot hold a single row.
class TinyNavigator : public CKTWindowsNavigator {
    // The popup gets only the runtime class of its dialog and creates the object from that, so the
    // class must be dynamically creatable.
    DECLARE_DYNCREATE(TinyNavigator)

protected:
    BOOL OnInitDialog() override
    {
        // Shrinks both areas to 6 by 3 pixels before the base class runs, since its initialisation
        // lays out the rows by the size it finds. SWP_NOMOVE makes the two zeros before the size
        // count for nothing.
        for (UINT id : {kPanesAreaId, kFilesAreaId})
            GetDlgItem(id)->SetWindowPos(nullptr, 0, 0, 6, 3, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return CKTWindowsNavigator::OnInitDialog();
    }
};
IMPLEMENT_DYNCREATE(TinyNavigator, CKTWindowsNavigator)

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::user::InjectKey;
using mditest::ActiveChild;

using navigatortest::CreationOrderFrame;

// Copies the labels into plain strings, so that a whole list can be compared in order and a
// mismatch is printed readably.
std::vector<std::string> Labels(const std::vector<CKTWindowsNavigatorObject*>& items)
{
    std::vector<std::string> labels;
    for (const CKTWindowsNavigatorObject* item : items) labels.emplace_back(static_cast<LPCSTR>(item->m_strLabel));
    return labels;
}

// Gives each test an MDI frame with the navigator switched on, and drives it by injected keys that
// pass through the message queue. The helpers pump the queue before they return, so a test can
// check the result right after the call.
class WindowsNavigatorTest : public FramePopupsTest {
protected:
    void SetUp() override
    {
        FramePopupsTest::SetUp();
        frame = mditest::NewFrame<CreationOrderFrame>();
        ASSERT_NE(frame, nullptr);
        frame->Impl().EnableWindowsNavigator(TRUE);
    }
    // Keys are released first, because many tests end with Ctrl still down and the input state
    // would carry over to the next one. The frame may be missing after a failed set-up or already
    // destroyed, hence the two checks; the queue is emptied before the base class tears down.
    void TearDown() override
    {
        marlevo::user::ResetInputState();
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
        PumpTranslated();
        FramePopupsTest::TearDown();
    }
    // Adds to the documents already there; it does not set the total.
    void AddDocuments(int count)
    {
        frame->AddDocuments(count);
        PumpTranslated();
    }
    // Takes a zero-based index, so 2 is "Document 3". The frame is made active and the focus put
    // on the child, so that the injected keys reach this frame.
    void Activate(int index)
    {
        frame->MDIActivate(frame->children[index]);
        frame->SetActiveWindow();
        ::SetFocus(ActiveChild(*frame));
        PumpTranslated();
    }
    // Ctrl (and Shift) held, Tab pressed: the keys as the frame takes them.
    void HoldAndPress(std::initializer_list<BYTE> held, BYTE key)
    {
        // The modifiers go down and stay down; only the key itself is released. Later calls with
        // an empty list therefore still act with Ctrl held, and the test lets go of it when it
        // wants the navigator to act.
        for (BYTE modifier : held) InjectKey(modifier, true);
        InjectKey(key, true);
        InjectKey(key, false);
        PumpTranslated();
    }
    // Looks the navigator up anew on each call and gives null once it has closed, so tests should
    // not hold on to an earlier pointer across a key that closes it.
    CKTWindowsNavigator* Navigator() const { return navigatortest::OpenNavigator(frame->Impl()); }
    // Answers "(none)" both when no navigator is open and when it has no selection, so a
    // comparison fails with a readable label instead of following a null pointer.
    std::string Selected() const
    {
        CKTWindowsNavigator* navigator = Navigator();
        CKTWindowsNavigatorObject* item = navigator != nullptr ? navigator->GetSelection() : nullptr;
        return item != nullptr ? std::string(static_cast<LPCSTR>(item->m_strLabel)) : std::string("(none)");
    }
    HWND Child(int index) const { return frame->children[index]->GetSafeHwnd(); }

    CreationOrderFrame* frame = nullptr;
};

TEST_F(WindowsNavigatorTest, WithNothingToListItClosesAtOnce)
{
    ::SetFocus(frame->GetSafeHwnd());
    // With no child windows and no panes, the key may leave neither a navigator nor a live popup
    // window behind.
    HoldAndPress({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(Navigator(), nullptr);
    EXPECT_FALSE(::IsWindow(frame->Impl().GetNavigatorWindow()));
}

TEST_F(WindowsNavigatorTest, TheFirstHighlightIsTheSecondWindowUnlessThatOneIsActive)
{
    AddDocuments(3);
    // With index 2 active the highlight starts at index 1, "Document 2". With index 1 active that
    // would be the window the user is already in, so it falls to index 0, "Document 1".
    const struct {
        int active;
        const char* highlighted;
    } cases[] = {{2, "Document 2"}, {1, "Document 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        Activate(c.active);
        HoldAndPress({VK_CONTROL}, VK_TAB);
        ASSERT_NE(Navigator(), nullptr);
        EXPECT_EQ(Labels(Navigator()->Files()),
                  (std::vector<std::string>{"Document 1", "Document 2", "Document 3"}));
        EXPECT_TRUE(Navigator()->Panes().empty());
        EXPECT_EQ(Selected(), c.highlighted);
        // Escape comes before Ctrl is released, because letting go of Ctrl with the navigator open
        // would activate the highlight and disturb the next case.
        HoldAndPress({}, VK_ESCAPE);
        InjectKey(VK_CONTROL, false);
        PumpTranslated();
    }
}

TEST_F(WindowsNavigatorTest, ReleasingCtrlActivatesTheHighlightWithinTenMilliseconds)
{
    AddDocuments(3);
    Activate(2);
    HoldAndPress({VK_CONTROL}, VK_TAB);
    ASSERT_EQ(Selected(), "Document 2");
    // Thirty milliseconds cover three periods of the 10 ms timer, so the timer has had its chance
    // to fire and must have found Ctrl still down.
    HeadlessDesktop::AdvanceTime(30);
    PumpTranslated();
    ASSERT_NE(Navigator(), nullptr) << "while Ctrl is held it stays";
    InjectKey(VK_CONTROL, false);
    // One period is enough after the release; the pump that follows delivers the timer message,
    // and the highlight at index 1 becomes the active child.
    HeadlessDesktop::AdvanceTime(10);
    PumpTranslated();
    EXPECT_EQ(Navigator(), nullptr);
    EXPECT_EQ(ActiveChild(*frame), Child(1));
}

TEST_F(WindowsNavigatorTest, TabMovesOnAndCtrlShiftTabMovesBack)
{
    AddDocuments(3);
    Activate(2);
    HoldAndPress({VK_CONTROL}, VK_TAB);
    ASSERT_EQ(Selected(), "Document 2");
    HoldAndPress({}, VK_TAB);
    EXPECT_EQ(Selected(), "Document 3");
    HoldAndPress({}, VK_TAB);
    EXPECT_EQ(Selected(), "Document 1") << "wrapping around";
    // Ctrl is still down from the first call, so adding Shift makes this Ctrl+Shift+Tab: from
    // "Document 1" it wraps back over the start to "Document 3".
    HoldAndPress({VK_SHIFT}, VK_TAB);
    EXPECT_EQ(Selected(), "Document 3");
    // Shift goes up before Ctrl, and the highlight must not move in between: the child activated
    // is index 2, the "Document 3" seen just above.
    InjectKey(VK_SHIFT, false);
    InjectKey(VK_CONTROL, false);
    HeadlessDesktop::AdvanceTime(10);
    PumpTranslated();
    EXPECT_EQ(ActiveChild(*frame), Child(2));
}

TEST_F(WindowsNavigatorTest, ACtrlShiftTabOpensItBackwards)
{
    AddDocuments(3);
    Activate(0);
    HoldAndPress({VK_CONTROL, VK_SHIFT}, VK_TAB);
    ASSERT_NE(Navigator(), nullptr);
    // Of three documents the second from the end is also the second from the start, so the label
    // alone cannot tell the directions apart; this flag does.
    EXPECT_TRUE(frame->Impl().IsNavigatorBackwards());
    EXPECT_EQ(Selected(), "Document 2") << "the second from the end";
}

TEST_F(WindowsNavigatorTest, AKeyWithoutMeaningClosesItWithoutActivating)
{
    AddDocuments(3);
    for (BYTE key : {BYTE(VK_ESCAPE), BYTE('A'), BYTE(VK_F2)}) {
        SCOPED_TRACE(int(key));
        Activate(2);
        HoldAndPress({VK_CONTROL}, VK_TAB);
        ASSERT_NE(Navigator(), nullptr);
        HoldAndPress({}, key);
        EXPECT_EQ(Navigator(), nullptr);
        // The release and the 10 ms come after the navigator has closed. They show that no late
        // timer activates "Document 2", which was highlighted, in place of the active "Document
        // 3".
        InjectKey(VK_CONTROL, false);
        HeadlessDesktop::AdvanceTime(10);
        PumpTranslated();
        EXPECT_EQ(ActiveChild(*frame), Child(2));
    }
}

TEST_F(WindowsNavigatorTest, TheWheelDoesNothingAndAClickOutsideClosesIt)
{
    AddDocuments(3);
    Activate(2);
    HoldAndPress({VK_CONTROL}, VK_TAB);
    ASSERT_NE(Navigator(), nullptr);
    CRect popup;
    ::GetWindowRect(frame->Impl().GetNavigatorWindow(), popup);
    // One notch down in the middle of the popup, where a wheel message would scroll or move the
    // highlight if the navigator took it.
    marlevo::testkit::WheelAt(popup.CenterPoint(), -WHEEL_DELTA);
    PumpTranslated();
    ASSERT_NE(Navigator(), nullptr);
    EXPECT_EQ(Selected(), "Document 2");
    // Five pixels beyond the bottom right corner, so the click misses the popup. Ctrl is still
    // down at this point, so the closing comes from the click and not from a release.
    marlevo::testkit::ClickAt(CPoint(popup.right + 5, popup.bottom + 5));
    PumpTranslated();
    EXPECT_EQ(Navigator(), nullptr);
    EXPECT_EQ(ActiveChild(*frame), Child(2));
}

TEST_F(WindowsNavigatorTest, AClickOnAnItemActivatesIt)
{
    AddDocuments(3);
    Activate(2);
    HoldAndPress({VK_CONTROL}, VK_TAB);
    ASSERT_NE(Navigator(), nullptr);
    // Copies the rectangle, since the item goes with the navigator when the click closes it. Item
    // rectangles are in the navigator's client coordinates, while the click takes screen
    // coordinates, hence the conversion.
    CRect item = Navigator()->Files()[0]->m_rect;
    Navigator()->ClientToScreen(item);
    marlevo::testkit::ClickAt(item.CenterPoint());
    PumpTranslated();
    EXPECT_EQ(Navigator(), nullptr);
    EXPECT_EQ(ActiveChild(*frame), Child(0));
}

TEST_F(WindowsNavigatorTest, ALongListGrowsToFourColumnsThenScrolls)
{
    const struct {
        int documents;
        int columns;
        bool arrow;
    } cases[] = {{3, 1, false}, {100, 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.documents);
        // The same frame serves both cases, so only the difference is added: 3 documents first,
        // then 100 - 3 = 97 more.
        AddDocuments(c.documents - static_cast<int>(frame->children.size()));
        Activate(0);
        HoldAndPress({VK_CONTROL}, VK_TAB);
        CKTWindowsNavigator* navigator = Navigator();
        ASSERT_NE(navigator, nullptr);
        EXPECT_EQ(navigator->GetFileColumns(), c.columns);
        int arrows = 0;
        // The arrow is not a separate item: one of the listed files carries the scroll mark in its
        // place. When all files fit there is none, otherwise exactly one.
        for (CKTWindowsNavigatorObject* item : navigator->Files())
            arrows += item->m_nScroll == CKTWindowsNavigatorObject::kScrollDown ? 1 : 0;
        EXPECT_EQ(arrows, c.arrow ? 1 : 0);
        HoldAndPress({}, VK_ESCAPE);
        InjectKey(VK_CONTROL, false);
        PumpTranslated();
    }
    // End takes the last file, which the list scrolls to.
    HoldAndPress({VK_CONTROL}, VK_TAB);
    ASSERT_NE(Navigator(), nullptr);
    HoldAndPress({}, VK_END);
    CKTWindowsNavigatorObject* last = Navigator()->Files().back();
    EXPECT_EQ(Navigator()->GetSelection(), last);
    EXPECT_TRUE(last->IsShown());
    EXPECT_FALSE(last->IsScrollItem());
    // Must hold before the next line, which looks at the item just before the first file; with 0
    // the index would run below the start of the list.
    ASSERT_GT(Navigator()->GetFirstFile(), 0);
    EXPECT_EQ(Navigator()->Files()[Navigator()->GetFirstFile() - 1]->m_nScroll, CKTWindowsNavigatorObject::kScrollUp);
}

TEST_F(WindowsNavigatorTest, LeftAndRightMoveAlongTheRowUpAndDownAlongTheList)
{
    AddDocuments(30);
    Activate(0);
    HoldAndPress({VK_CONTROL}, VK_TAB);
    CKTWindowsNavigator* navigator = Navigator();
    ASSERT_NE(navigator, nullptr);
    // Right needs a second column to go to, so the test stops here if thirty documents no longer
    // fill more than one.
    ASSERT_GE(navigator->GetFileColumns(), 2);
    // The vector is a copy, but the items in it still belong to the navigator; they can be
    // compared until Enter closes it.
    const std::vector<CKTWindowsNavigatorObject*> files = navigator->Files();
    const CRect start = files[1]->m_rect;
    ASSERT_EQ(navigator->GetSelection(), files[1]);
    HoldAndPress({}, VK_RIGHT);
    const CRect right = navigator->GetSelection()->m_rect;
    EXPECT_EQ(right.top, start.top) << "the same row";
    // The columns adjoin without a gap, so the next one starts exactly one item width further on.
    EXPECT_EQ(right.left, start.left + start.Width()) << "the next column";
    HoldAndPress({}, VK_LEFT);
    EXPECT_EQ(navigator->GetSelection(), files[1]);
    // Two presses: the first goes from the second file to the first, the second has nowhere to go
    // and must stay there instead of wrapping to the end.
    HoldAndPress({}, VK_UP);
    EXPECT_EQ(navigator->GetSelection(), files[0]);
    HoldAndPress({}, VK_UP);
    EXPECT_EQ(navigator->GetSelection(), files[0]) << "no panes to go on to";
    HoldAndPress({}, VK_F6);
    EXPECT_EQ(navigator->GetSelection(), files[1]) << "F6 goes forward";
    // Ctrl is still held, so the activation comes from Enter itself and not from the timer.
    HoldAndPress({}, VK_RETURN);
    EXPECT_EQ(Navigator(), nullptr);
    EXPECT_EQ(ActiveChild(*frame), Child(1)) << "Enter activates";
}

TEST_F(WindowsNavigatorTest, AnAreaWithoutRoomForARowLeavesTheSelectionUnshown)
{
    AddDocuments(4);
    Activate(0);
    // Built by hand rather than by Ctrl+Tab, because the test has to name TinyNavigator as the
    // dialog's class. The frame's implementation object goes along as the last argument.
    auto* popup = new CKTPopupWindow;
    popup->SetAutoCloseTime(0);
    ASSERT_TRUE(popup->CreateFromResource(frame, CKTWindowsNavigator::kTemplateId, nullptr,
                                          CKTPopupWindow::kCentredPosition, RUNTIME_CLASS(TinyNavigator),
                                          &frame->Impl()));
    auto* navigator = dynamic_cast<CKTWindowsNavigator*>(popup->GetDialog());
    ASSERT_NE(navigator, nullptr);
    for (CKTWindowsNavigatorObject* item : navigator->Files()) EXPECT_FALSE(item->IsShown());
    // Sent straight to the dialog, so it is handled before the call returns. The highlight starts
    // at index 1, since index 0 is active, and Tab takes it to index 2 although no row is visible.
    navigator->SendMessage(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(navigator->GetSelection(), navigator->Files()[2]) << "the highlight moved on";
    EXPECT_FALSE(navigator->GetSelection()->IsShown());
    EXPECT_EQ(navigator->GetFirstFile(), 0) << "one pass, then back to the start";
    popup->SendMessage(WM_CLOSE);
    PumpTranslated();
}

// ---- an SDI frame: its docking pane and its view ------------------------------------------------

// Ctrl held down and Tab pressed: the navigator the frame opened, or null.
CKTWindowsNavigator* PressCtrlTab(CKTFrameImpl& impl)
{
    // Ctrl stays down on return, so the caller must release it or reset the input state. This does
    // for the plain frame tests what HoldAndPress does for the MDI ones.
    InjectKey(VK_CONTROL, true);
    InjectKey(VK_TAB, true);
    InjectKey(VK_TAB, false);
    PumpTranslated();
    return navigatortest::OpenNavigator(impl);
}

class BlankView : public CView {
public:
    void OnDraw(CDC*) override {}
};

// A single-document frame with one docked pane and one view on a document that has a path, which
// gives the navigator one entry in each of its two lists.
class PaneFrame : public CKTFrameWnd {
public:
    static constexpr UINT kPaneId = 0x7101;
    CKTDockingControlBar pane;
    BlankView* view = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        // The base class sets the frame up first; docking and the view depend on it. A -1 from
        // here, or from a failed step below, makes the frame's creation fail, which the test
        // catches with its assertion on Create.
        if (CKTFrameWnd::OnCreate(cs) == -1) return -1;
        auto* document = new CDocument;  // deleted with its last view
        document->SetPathName("/srv/captures/night.v1/feed.ts", FALSE);
        view = new BlankView;
        // The context is how the view learns its document while it is being created; without it
        // the view would have no file path to show.
        CCreateContext context{};
        context.m_pCurrentDoc = document;
        if (!view->Create(nullptr, "View", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, AFX_IDW_PANE_FIRST,
                          &context))
            return -1;
        SetActiveView(view);
        EnableDockSides(0xF000);
        if (!DockPaneAtLeft(this, pane, kPaneId)) return -1;
        RecalcLayout();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaneFrame, CKTFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(FramePopupsTest, ThePaneWithTheFocusIsHighlightedAndTheViewIsOneKeyAway)
{
    auto* frame = new PaneFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Feed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
    frame->Impl().EnableWindowsNavigator(TRUE);
    frame->SetActiveWindow();
    // The focus decides the first highlight here: with the pane focused the selection starts on
    // that pane, not on the second entry of a list.
    frame->pane.SetFocus();
    PumpTranslated();
    CKTWindowsNavigator* navigator = PressCtrlTab(frame->Impl());
    ASSERT_NE(navigator, nullptr);
    EXPECT_EQ(Labels(navigator->Panes()), std::vector<std::string>{"Pane"});
    EXPECT_EQ(Labels(navigator->Files()), std::vector<std::string>{"Feed"});
    CString caption;
    navigator->GetDlgItemText(CKTWindowsNavigator::kFilesCaptionId, caption);
    EXPECT_STREQ(caption, "Active Views");
    ASSERT_EQ(navigator->GetSelection(), navigator->Panes()[0]) << "the pane that has the focus";
    CString path;
    // A pane has no file behind it, so the line is empty until the selection moves to the view.
    navigator->GetDlgItemText(CKTWindowsNavigator::kPathLineId, path);
    EXPECT_STREQ(path, "");
    InjectKey(VK_DOWN, true);
    InjectKey(VK_DOWN, false);
    PumpTranslated();
    ASSERT_EQ(navigator->GetSelection(), navigator->Files()[0]) << "down from the last pane: the first file";
    navigator->GetDlgItemText(CKTWindowsNavigator::kPathLineId, path);
    // The document's path is "/srv/captures/night.v1/feed.ts". Only the ending of the last part is
    // cut off, and the dot in the folder name "night.v1" stays.
    EXPECT_STREQ(path, "/srv/captures/night.v1/feed") << "the path line shows the file's path";
    InjectKey(VK_CONTROL, false);
    HeadlessDesktop::AdvanceTime(10);
    PumpTranslated();
    EXPECT_EQ(navigatortest::OpenNavigator(frame->Impl()), nullptr);
    EXPECT_EQ(::GetFocus(), frame->view->GetSafeHwnd()) << "the view has the focus";
    marlevo::user::ResetInputState();
    // The view is destroyed along with the frame, so the frame must let go of it as its active
    // view beforehand.
    frame->SetActiveView(nullptr);
    frame->DestroyWindow();
    PumpTranslated();
}

// ---- a tabbed pane: the navigator lists the panes on its tabs ------------------------------------------

class TabbedPaneFrame : public CKTFrameWnd {
public:
    CKTDockingControlBar inputs, outputs;

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CKTFrameWnd::OnCreate(cs) == -1) return -1;
        EnableDockSides(0xF000);
        if (!DockPaneAtLeft(this, inputs, 0x7102)) return -1;
        // Gives the pane a name to tell it by in the list; the helper that docks it leaves it
        // called "Pane", as the test before this one shows.
        inputs.SetWindowText("Inputs");
        if (!outputs.CreatePaneSized("Outputs", this, CSize(120, 120), TRUE, 0x7103,
                                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT, 0x20, 0x0F))
            return -1;
        outputs.EnableDocking(0xF000);
        // Docking one pane onto the other puts both on the tabs of a common tabbed pane, "Inputs"
        // at index 0 and "Outputs" at index 1. A null result means it failed, and the frame is
        // then not created.
        if (outputs.DockAsTab(&inputs, kDockMouse, TRUE) == nullptr) return -1;
        RecalcLayout();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TabbedPaneFrame, CKTFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(FramePopupsTest, TheShownPaneOfATabbedPaneIsListedNotTheTabbedPane)
{
    auto* frame = new TabbedPaneFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Feed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
    frame->Impl().EnableWindowsNavigator(TRUE);
    CKTBaseTabbedBar* tabbed = frame->outputs.GetParentTabbedPane();
    ASSERT_NE(tabbed, nullptr);
    ASSERT_EQ(tabbed->GetTabWnd()->GetTabsNum(), 2);
    // Runs through both tabs, so the list is shown to follow the active tab and not simply the
    // first or the last pane docked.
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        tabbed->GetTabWnd()->ActivateTab(shown);
        frame->SetActiveWindow();
        PumpTranslated();
        CKTWindowsNavigator* navigator = PressCtrlTab(frame->Impl());
        ASSERT_NE(navigator, nullptr);
        const std::string label = shown == 0 ? "Inputs" : "Outputs";
        EXPECT_EQ(Labels(navigator->Panes()), std::vector<std::string>{label}) << "the hidden tab waits";
        InjectKey(VK_ESCAPE, true);
        InjectKey(VK_ESCAPE, false);
        InjectKey(VK_CONTROL, false);
        PumpTranslated();
        EXPECT_EQ(navigatortest::OpenNavigator(frame->Impl()), nullptr);
    }
    marlevo::user::ResetInputState();
    frame->DestroyWindow();
    PumpTranslated();
}

// ---- many panes: the panes area shows what fits and a down arrow for the rest ------------------------

class ManyPanesFrame : public CKTFrameWnd {
public:
    // Held by pointer so that a pane keeps its address when the vector grows; the frame refers to
    // the docked panes by address.
    std::vector<std::unique_ptr<CKTDockingControlBar>> panes;
    // Name, id and side all follow from the number of panes so far. The first gets "Pane 1", id
    // 0x7200 and the left side; the fifth, with four already there, gets "Pane 5", id 0x7204 and
    // the left side again.
    BOOL AddPane()
    {
        auto pane = std::make_unique<CKTDockingControlBar>();
        const std::string name = "Pane " + std::to_string(panes.size() + 1);
        const DWORD sides[] = {CBRS_LEFT, CBRS_RIGHT, CBRS_TOP, CBRS_BOTTOM};
        const DWORD side = sides[panes.size() % 4];
        if (!pane->CreatePaneSized(name.c_str(), this, CSize(40, 40), TRUE, UINT(0x7200 + panes.size()),
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | side, 0x20, 0x0F))
            return FALSE;
        pane->EnableDocking(0xF000);
        if (!pane->DockAtFrameSide(side)) return FALSE;
        // Kept only once it is created and docked; after a failure the pane is destroyed on return
        // and the count does not move.
        panes.push_back(std::move(pane));
        RecalcLayout();
        return TRUE;
    }

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CKTFrameWnd::OnCreate(cs) == -1) return -1;
        EnableDockSides(0xF000);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ManyPanesFrame, CKTFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// One pane more each time: the list is shown whole, or a shown pane is the
// down arrow to the rest, also when only the last pane misses the area.
TEST_F(FramePopupsTest, PanesThatDoNotFitLeaveADownArrow)
{
    auto* frame = new ManyPanesFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Feed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1600, 1000)));
    frame->Impl().EnableWindowsNavigator(TRUE);
    bool overflowed = false;
    for (int count = 1; count <= 16; ++count) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(frame->AddPane());
        frame->SetActiveWindow();
        PumpTranslated();
        CKTWindowsNavigator* navigator = PressCtrlTab(frame->Impl());
        ASSERT_NE(navigator, nullptr);
        const auto& panes = navigator->Panes();
        // The list holds every pane, the ones that do not fit included; being shown is a matter of
        // each item, counted next.
        ASSERT_EQ(panes.size(), size_t(count));
        int shown = 0, arrows = 0;
        for (CKTWindowsNavigatorObject* pane : panes) {
            shown += pane->IsShown() ? 1 : 0;
            arrows += pane->m_nScroll == CKTWindowsNavigatorObject::kScrollDown ? 1 : 0;
        }
        // Remembers whether some round really had more panes than room. Without it the test would
        // pass just as well if all sixteen fitted and no arrow was ever needed.
        overflowed = overflowed || shown < count;
        EXPECT_TRUE(shown == count || arrows == 1) << shown << " of " << count << " shown, " << arrows << " arrows";
        InjectKey(VK_ESCAPE, true);
        InjectKey(VK_ESCAPE, false);
        InjectKey(VK_CONTROL, false);
        PumpTranslated();
    }
    EXPECT_TRUE(overflowed) << "the panes area held every pane: the case never came";
    marlevo::user::ResetInputState();
    frame->DestroyWindow();
    PumpTranslated();
}

// ---- pictures -----------------------------------------------------------------------------------------

struct NavigatorPicture {
    // Names the golden picture as well as the trace and the comparison, so it must match the file
    // name without its ending.
    const char* name;
    int dpi;
    int documents;
    int downs;  // Down presses before the picture
};

TEST(WindowsNavigatorGoldenTest, SixItemsAndAScrolledLongListInTheBaseLook)
{
    // Base look with text: the text's antialiasing may drift by 8.
    constexpr int kTextTolerance = 8;
    // In the scrolled pictures the highlight starts at index 1 and ninety Down presses take it to
    // index 91, "Document 92", far enough to scroll the list but short of its end.
    const NavigatorPicture pictures[] = {
        {"navigator_six_96", 96, 6, 0},
        {"navigator_six_144", 144, 6, 0},
        {"navigator_scrolled_96", 96, 100, 90},
        {"navigator_scrolled_144", 144, 100, 90},
    };
    for (const NavigatorPicture& p : pictures) {
        SCOPED_TRACE(p.name);
        // Multiplies before dividing, since 144 / 96 alone would be cut to 1. At 144 DPI the
        // desktop is 2100 by 1500 and the frame 1350 by 960.
        HeadlessDesktop desktop{1400 * p.dpi / 96, 1000 * p.dpi / 96, p.dpi};
        workspacetest::TestApp app;
        // The global data depends on the desktop's DPI, so it is rebuilt after the desktop exists
        // and before the first window is made.
        KTRebuildGlobalDataForTest();
        auto* frame = mditest::NewFrame<CreationOrderFrame>(CRect(0, 0, 900 * p.dpi / 96, 640 * p.dpi / 96));
        ASSERT_NE(frame, nullptr);
        frame->AddDocuments(p.documents);
        frame->MDIActivate(frame->children[0]);
        ASSERT_TRUE(frame->Impl().OpenWindowsNavigator(FALSE));
        auto* popup = dynamic_cast<CKTPopupWindow*>(CWnd::FromHandlePermanent(frame->Impl().GetNavigatorWindow()));
        ASSERT_NE(popup, nullptr);
        // Sent directly instead of injected. Ctrl is not down in this test, so the picture is
        // taken before the queue is pumped, or the release timer could close the navigator.
        for (int i = 0; i < p.downs; ++i) popup->GetDialog()->SendMessage(WM_KEYDOWN, VK_DOWN);
        popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        CRect rect;
        popup->GetWindowRect(rect);
        marlevo::testkit::PixelCanvas canvas(rect.Width(), rect.Height());
        ASSERT_TRUE(PrintWindow(popup->GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/golden/" + p.name + ".png",
            kTextTolerance, p.name));
        frame->DestroyWindow();
        PumpTranslated();
    }
    // Puts the global data back to 96 DPI, so tests that run later in the same process do not
    // inherit the last picture's 144.
    HeadlessDesktop standard{320, 240, 96};
    KTRebuildGlobalDataForTest();
}

}  // namespace

// ---- repainting keeps no memory ---------------------------------------------------------------------

namespace {

// A reading of process-wide totals, so it only means something when compared with another reading
// taken under the same conditions.
struct Usage {
    size_t objects;
    size_t surfaceBytes;
};

Usage CurrentUsage() { return {marlevo::gdi::LiveObjectCount(), marlevo::gdi::Surface::liveBytes()}; }

// Repaints the popup window (and its dialog) the way the screen and a
// picture do, and returns what is alive afterwards.
Usage AfterRepaints(CKTPopupWindow* popup, int times)
{
    CRect rect;
    popup->GetWindowRect(rect);
    marlevo::testkit::PixelCanvas canvas(rect.Width(), rect.Height());
    // Each pass paints twice, once to the screen and once into the canvas, so both ways of
    // painting are counted.
    for (int i = 0; i < times; ++i) {
        popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        PrintWindow(popup->GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT);
    }
    // Read while the canvas is still alive, so its own objects and pixels are in the figure. Both
    // readings for a popup use a canvas of the same size, and that share cancels out.
    return CurrentUsage();
}

TEST(PopupRepaintTest, RepaintingANavigatorOrANotificationLeavesNoObjectNorPixelsBehind)
{
    HeadlessDesktop desktop{1400, 1000, 96};
    workspacetest::TestApp app;
    KTRebuildGlobalDataForTest();
    auto* frame = mditest::NewFrame<CreationOrderFrame>(CRect(0, 0, 900, 640));
    ASSERT_NE(frame, nullptr);
    frame->AddDocuments(6);
    frame->MDIActivate(frame->children[0]);
    ASSERT_TRUE(frame->Impl().OpenWindowsNavigator(FALSE));
    auto* navigator = dynamic_cast<CKTPopupWindow*>(CWnd::FromHandlePermanent(frame->Impl().GetNavigatorWindow()));
    ASSERT_NE(navigator, nullptr);

    auto* notification = new CKTPopupWindow;
    CKTPopupWindowParams params;
    params.strHeading = "Heading";
    params.strText = "A notification with some text";
    ASSERT_TRUE(notification->Create(frame, params, nullptr, CPoint(100, 100)));

    for (CKTPopupWindow* popup : {navigator, notification}) {
        SCOPED_TRACE(popup == navigator ? "navigator" : "notification");
        // Two rounds first let anything that is created once and then kept come into being. The
        // twenty after that must add nothing: a single object lost per pass would already show as
        // at least 20 more.
        const Usage settled = AfterRepaints(popup, 2);
        const Usage later = AfterRepaints(popup, 20);
        EXPECT_EQ(later.objects, settled.objects);
        EXPECT_EQ(later.surfaceBytes, settled.surfaceBytes);
    }
    frame->DestroyWindow();
    PumpTranslated();
    HeadlessDesktop standard{320, 240, 96};
    KTRebuildGlobalDataForTest();
}

}  // namespace

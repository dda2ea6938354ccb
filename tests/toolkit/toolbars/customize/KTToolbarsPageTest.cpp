// The "Toolbars" page in the customisation sheet over a toolkit frame with
// a resource toolbar, a code-built one without a name, a drop-down toolbar
// and a toolbar of another frame: what it lists and enables, checks that
// show and hide bars at once, Reset and Reset All answered through the
// scripted box, New, Delete and Rename through the frame, and the sheet
// telling the page of a bar shown meanwhile.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "tests/toolkit/toolbars/customize/CustomizeFixtures.h"
#include "toolkit/controls/customize/KTToolbarsPage.h"
#include "toolkit/controls/customize/ToolbarNameDlg.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTDropDownToolBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarMessages.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

namespace toolbarspagetest {
namespace {

namespace tk = marlevo::testkit;
constexpr UINT kInputsToolbar = 165, kPaneToolbarImages = 187;
// The frame gets this range as its user toolbar range. The fixture's own bars take ids 0xE821 to
// 0xE825, all below 0xE900, so Delete stays disabled for them, while a bar made through New may be
// deleted.
constexpr UINT kFirstUserBar = 0xE900, kLastUserBar = 0xE910;
constexpr MessageBoxAnswer kYes{IDYES, 0}, kNo{IDNO, 0};

// A toolkit frame with a range of user toolbars; it refuses deletion while told to.
class UserBarsFrame : public CKTFrameWnd {
public:
    UserBarsFrame() { Impl().SetUserToolbarRange(kFirstUserBar, kLastUserBar); }
    BOOL refuseDelete = FALSE;
    // Both flags are read afresh for each message, so a test can flip them between two clicks on
    // the same open page.
    BOOL refuseCreate = FALSE;

protected:
    // Answering 0 here keeps the message from the base class altogether: for a create the page
    // receives a null toolbar, for a delete a refusal. Other messages, and these two while their
    // flag is off, take the normal path.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == REVODUVEVE_DELETE && refuseDelete) return 0;
        if (message == REVODUVEVE_CREATE && refuseCreate) return 0;
        return CKTFrameWnd::WindowProc(message, wParam, lParam);
    }
};

using customizetest::ScriptedSheet;

// Sets up two frames and five bars that differ in one respect each, then opens the sheet on
// demand. The frames are heap objects that go with their windows, the bars are members whose
// windows TearDown must destroy. Tests drive the page by sending it the notifications its controls
// would send, and read the result from the list, the buttons and the bars.
class ToolbarsPageTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        frame = new UserBarsFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        other = new CKTFrameWnd;
        ASSERT_TRUE(other->Create(nullptr, "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
        ASSERT_TRUE(inputs.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE821));
        // Loading from a resource is what makes this the one bar that Reset applies to; a reset
        // needs a stored state to go back to.
        ASSERT_TRUE(inputs.LoadFromResource(kInputsToolbar, 0, 0, FALSE, 0, 0, kPaneToolbarImages));
        inputs.SetWindowText("Inputs");
        inputs.SetControlBarStyle(inputs.GetControlBarStyle() | kBarCanClose);
        // This bar never gets a window text, which is why the list shows it as "<Untitled>".
        ASSERT_TRUE(built.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE822));
        built.InsertButtonObject(new CKTToolbarButton(33501, 0, "Built"));
        built.SetControlBarStyle(built.GetControlBarStyle() | kBarCanClose);
        // Created without WS_VISIBLE, so its entry starts unchecked. Clearing kBarCanClose two
        // lines below also disables its check box.
        ASSERT_TRUE(hidden.CreateToolBar(frame, WS_CHILD | CBRS_TOP, 0xE823));
        hidden.SetWindowText("Hidden");
        hidden.SetControlBarStyle(hidden.GetControlBarStyle() & ~kBarCanClose);
        ASSERT_TRUE(dropDown.CreateToolBar(frame, WS_CHILD | CBRS_TOP, 0xE824));
        dropDown.SetWindowText("Drop-down");
        // The parent is the other frame, so this bar must stay out of a list opened for the main
        // frame, although it is visible.
        ASSERT_TRUE(foreign.CreateToolBar(other, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE825));
        foreign.SetWindowText("Foreign");
    }
    // Opens the sheet with its toolbars page active. A failed ASSERT in here leaves only this
    // helper, not the calling test, which would then go on with a null page.
    void Open(UINT flags = CKTToolbarCustomize::kDefaultFlags, BOOL userBars = TRUE)
    {
        sheet = new ScriptedSheet(frame, FALSE, flags);
        // The page object exists before its window does, so the option is set ahead of Create and
        // is already in place when the page initialises its buttons.
        sheet->ToolbarsPage()->EnableUserDefinedToolbars(userBars);
        ASSERT_TRUE(sheet->Create());
        sheet->SetActivePage(sheet->ToolbarsPage());
        page = sheet->ToolbarsPage();
        ASSERT_NE(page->GetSafeHwnd(), nullptr);
        tk::PumpAppUntilIdle();
    }
    // The order runs from dependants to owners: first the sheet, whose list holds pointers to the
    // bars, then the bars, then the frames that are their parents.
    void TearDown() override
    {
        // A test may have destroyed the sheet itself, as the layout test does, so the active sheet
        // is asked for instead of using the member pointer, which would then dangle.
        if (CKTToolbarCustomize::Active() != nullptr) CKTToolbarCustomize::Active()->DestroyWindow();
        // The cast gives all the elements one type; without it the braced list would mix two
        // pointer types and the loop would not compile.
        for (CKTToolBar* bar : {&inputs, &built, &hidden, static_cast<CKTToolBar*>(&dropDown), &foreign})
            bar->DestroyWindow();
        other->DestroyWindow();
        frame->DestroyWindow();
        TheCommandManager()->Cleanup();
        ToolbarResourcesTest::TearDown();
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        CKTCheckListBox& list = page->ToolbarList();
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            names.emplace_back(text.GetString());
        }
        return names;
    }
    // Finds a bar by the pointer kept as item data, because the list is sorted and its order
    // differs from the order of creation: inputs is entry 2, built 0 and hidden 1. Returns -1 for
    // a bar that is not listed.
    int Entry(CKTToolBar& bar)
    {
        CKTCheckListBox& list = page->ToolbarList();
        for (int i = 0; i < list.GetCount(); ++i)
            if (reinterpret_cast<CKTToolBar*>(list.GetItemData(i)) == &bar) return i;
        return -1;
    }
    // Setting the selection from code sends no LBN_SELCHANGE, so the notification is sent by hand;
    // without it the page would not update its buttons for the new entry.
    void Select(int index)
    {
        page->ToolbarList().SetCurSel(index);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTToolbarsPage::kList, LBN_SELCHANGE), 0);
    }
    // Sends the notification straight to the page and returns once it is handled, including any
    // modal box or dialog it opens. The button itself is bypassed, so a disabled one would not
    // stop the command; check Enabled separately.
    void Click(UINT id) { page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // IsWindowVisible also looks at the parents, so the answer is only meaningful while the page
    // is the active one.
    BOOL Visible(UINT id) { return page->GetDlgItem(int(id))->IsWindowVisible(); }
    BOOL Enabled(UINT id) { return page->GetDlgItem(int(id))->IsWindowEnabled(); }

    // Declared before the bars, so it is constructed before them and destroyed after them.
    tk::HeadlessDesktop desktop{800, 600};
    UserBarsFrame* frame = nullptr;
    CKTFrameWnd* other = nullptr;
    CKTToolBar inputs, built, hidden, foreign;
    CKTDropDownToolBar dropDown;
    ScriptedSheet* sheet = nullptr;  // deletes itself with its window
    CKTToolbarsPage* page = nullptr;
};

TEST_F(ToolbarsPageTest, ListsTheFramesToolbarsWithTheirStates)
{
    Open();
    EXPECT_EQ(Names(), (std::vector<std::string>{"<Untitled>", "Hidden", "Inputs"}))
        << "sorted; no drop-down toolbar, none of another frame";
    struct Row {
        CKTToolBar* bar;
        int checked;
        BOOL checkEnabled, reset;
    };
    // Read across: inputs is visible, closable and from a resource; built is visible and closable
    // but has nothing to reset to; hidden is neither visible nor closable.
    const Row rows[] = {{&inputs, 1, TRUE, TRUE}, {&built, 1, TRUE, FALSE}, {&hidden, 0, FALSE, FALSE}};
    for (const Row& row : rows) {
        const int index = Entry(*row.bar);
        // Fatal on purpose, since an index of -1 must not reach the list calls below.
        ASSERT_GE(index, 0);
        EXPECT_EQ(page->ToolbarList().GetCheck(index), row.checked) << index;
        EXPECT_EQ(page->ToolbarList().IsCheckEnabled(index), row.checkEnabled) << index;
        Select(index);
        EXPECT_EQ(Enabled(CKTToolbarsPage::kReset), row.reset) << "Reset only for resource toolbars";
        EXPECT_FALSE(Enabled(CKTToolbarsPage::kDelete)) << "not a user toolbar";
    }
    EXPECT_TRUE(Visible(CKTToolbarsPage::kTextLabels)) << "option 0x2 is on by default";
}

TEST_F(ToolbarsPageTest, WithoutTheOptionsNewRenameDeleteAndTextLabelsStayHidden)
{
    // Two separate switches are turned off here: the flag mask removes the text labels option, and
    // FALSE turns off user-defined toolbars, which govern New, Rename and Delete.
    Open(CKTToolbarCustomize::kDefaultFlags & ~CKTToolbarCustomize::kTextLabels, FALSE);
    // Selecting an entry updates the buttons, so each one is tried in turn to show that no
    // selection brings a hidden button back.
    for (int index = 0; index < page->ToolbarList().GetCount(); ++index) {
        Select(index);
        for (UINT id : {CKTToolbarsPage::kNew, CKTToolbarsPage::kRename, CKTToolbarsPage::kDelete,
                        CKTToolbarsPage::kTextLabels})
            EXPECT_FALSE(Visible(id)) << id;
    }
}

TEST_F(ToolbarsPageTest, ChecksShowAndHideBarsAtOnce)
{
    Open();
    CKTCheckListBox& list = page->ToolbarList();
    const int index = Entry(inputs);
    Select(index);
    // SetCheck only changes the box. The page acts on the kCheckChange notification sent next,
    // which hides the bar.
    list.SetCheck(index, BST_UNCHECKED);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTToolbarsPage::kList, CKTCheckListBox::kCheckChange), 0);
    EXPECT_FALSE(inputs.IsWindowVisible());
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTToolbarsPage::kList, LBN_DBLCLK), 0);
    EXPECT_TRUE(inputs.IsWindowVisible()) << "a double click toggles";
    EXPECT_EQ(list.GetCheck(index), 1);
    // A bar that cannot be closed is checked again, with a beep.
    const int fixed = Entry(hidden);
    Select(fixed);
    // This bar starts hidden and unchecked, so it is checked first. Only then is there something
    // to refuse: the attempt to uncheck it ends with the box back at 1.
    list.SetCheck(fixed, BST_CHECKED);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTToolbarsPage::kList, CKTCheckListBox::kCheckChange), 0);
    list.SetCheck(fixed, BST_UNCHECKED);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTToolbarsPage::kList, CKTCheckListBox::kCheckChange), 0);
    EXPECT_EQ(list.GetCheck(fixed), 1);
    // Shown meanwhile: the sheet tells the page.
    inputs.ShowWindow(SW_HIDE);
    EXPECT_EQ(list.GetCheck(Entry(inputs)), 0);
    sheet->ShowToolBar(&inputs, TRUE);
    EXPECT_EQ(list.GetCheck(Entry(inputs)), 1);
}

TEST_F(ToolbarsPageTest, ResetAndResetAllAskFirst)
{
    Open();
    // Makes the bar differ from its resource by one button. With n buttons in the resource, before
    // is n - 1, and a successful reset gives before + 1.
    inputs.RemoveButtonAt(0);
    const int before = inputs.GetCount();
    Select(Entry(inputs));
    {
        tk::ScriptedMessageBoxAnswerer answerer({{"reset the toolbar 'Inputs'", kNo}});
        Click(CKTToolbarsPage::kReset);
        // Proves that the question was really asked. The unchanged count below would also hold if
        // the click had done nothing.
        EXPECT_EQ(answerer.Remaining(), 0u);
    }
    EXPECT_EQ(inputs.GetCount(), before) << "No changes nothing";
    {
        tk::ScriptedMessageBoxAnswerer answerer({{"reset the toolbar 'Inputs'", kYes}});
        Click(CKTToolbarsPage::kReset);
    }
    EXPECT_EQ(inputs.GetCount(), before + 1);
    // The reset above restored the button, so one is removed again to give Reset All something to
    // bring back.
    inputs.RemoveButtonAt(0);
    const int builtCount = built.GetCount();
    // A marker for the command images: it must still read 5 after the No and -1 after the Yes.
    TheCommandManager()->SetCmdImage(33777, 5, FALSE);
    {
        tk::ScriptedMessageBoxAnswerer answerer({{"reset all toolbars and menus", kNo}});
        Click(CKTToolbarsPage::kResetAll);
    }
    EXPECT_EQ(TheCommandManager()->GetCmdImage(33777, FALSE), 5);
    {
        tk::ScriptedMessageBoxAnswerer answerer({{"reset all toolbars and menus", kYes}});
        Click(CKTToolbarsPage::kResetAll);
    }
    EXPECT_EQ(inputs.GetCount(), before + 1) << "the resource toolbar is back";
    EXPECT_EQ(built.GetCount(), builtCount) << "a code-built toolbar keeps its buttons";
    EXPECT_EQ(TheCommandManager()->GetCmdImage(33777, FALSE), -1) << "command images cleared";
    // Clearing the images must not leave the default ones missing, so each is looked up again
    // after the reset.
    for (const auto& [command, image] : CKTToolBar::DefaultImages())
        EXPECT_EQ(TheCommandManager()->GetCmdImage(command, FALSE), image) << "re-seeded " << command;
}

// New through the name dialog: the frame's new bar is listed, selected and
// checked; renaming it renames its floating frame too; Delete asks, the
// frame may refuse (a beep, the list kept).
TEST_F(ToolbarsPageTest, NewDeleteAndRenameGoThroughTheFrame)
{
    Open();
    const int count = page->ToolbarList().GetCount();
    // Builds a dialog step that fills in the name and accepts it. IDOK is posted, not sent, so the
    // dialog closes from its own message loop after the step has returned.
    auto typeName = [](const char* name) {
        return [name](HWND dialog) {
            ::SetDlgItemTextA(dialog, int(CToolbarNameDlg::kNameEdit), name);
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        };
    };
    // The step is queued before the click because Click does not return until the modal name
    // dialog has closed.
    sheet->dialogSteps.push_back(typeName("Mine"));
    Click(CKTToolbarsPage::kNew);
    ASSERT_EQ(page->ToolbarList().GetCount(), count + 1);
    CKTToolBar* made = page->SelectedToolbar();
    ASSERT_NE(made, nullptr);
    // The current selection is used instead of a fixed index, since sorting decides where the new
    // entry lands.
    EXPECT_EQ(Names()[size_t(page->ToolbarList().GetCurSel())], "Mine");
    EXPECT_EQ(page->ToolbarList().GetCheck(page->ToolbarList().GetCurSel()), 1);
    EXPECT_TRUE(Enabled(CKTToolbarsPage::kDelete)) << "a user toolbar";
    // The name dialog still runs and is accepted, but the frame answers with null, so the count
    // stays at 4: the three bars of the fixture and "Mine".
    frame->refuseCreate = TRUE;
    sheet->dialogSteps.push_back(typeName("Refused"));
    Click(CKTToolbarsPage::kNew);
    EXPECT_EQ(page->ToolbarList().GetCount(), count + 1) << "a null answer changes nothing";
    ASSERT_TRUE(made->IsFloating()) << "a new toolbar floats in a frame of its own";
    CKTMiniFrameWnd* miniFrame = made->GetParentMiniFrame();
    ASSERT_NE(miniFrame, nullptr);
    sheet->dialogSteps.push_back(typeName("Renamed"));
    Click(CKTToolbarsPage::kRename);
    CString text;
    made->GetWindowText(text);
    EXPECT_EQ(text, "Renamed");
    miniFrame->GetWindowText(text);
    EXPECT_EQ(text, "Renamed") << "the floating frame's caption follows";
    EXPECT_EQ(miniFrame->GetCaptionText(), "Renamed");
    frame->GetWindowText(text);
    EXPECT_EQ(text, "Main") << "the main frame keeps its title";
    EXPECT_EQ(Names()[size_t(page->ToolbarList().GetCurSel())], "Renamed");
    // The user says Yes and the frame still refuses, so the entry must survive a confirmed
    // question. Once the flag is cleared, the same click removes it and the selection moves to
    // entry 0.
    frame->refuseDelete = TRUE;
    {
        tk::ScriptedMessageBoxAnswerer answerer({{"delete the toolbar 'Renamed'", kYes}});
        Click(CKTToolbarsPage::kDelete);
    }
    EXPECT_EQ(page->ToolbarList().GetCount(), count + 1) << "refused: the list is kept";
    frame->refuseDelete = FALSE;
    {
        tk::ScriptedMessageBoxAnswerer answerer({{"delete the toolbar 'Renamed'", kYes}});
        Click(CKTToolbarsPage::kDelete);
    }
    EXPECT_EQ(page->ToolbarList().GetCount(), count);
    EXPECT_EQ(page->ToolbarList().GetCurSel(), 0);
}

// While installed, the toolbars page loses its Reset All button just
// before it initialises, as a page built from a changed template would.
class ResetAllRemover {
public:
    // A WH_CALLWNDPROC hook runs before the window procedure sees a sent message, so the button is
    // gone by the time the page handles WM_INITDIALOG. It is limited to the current thread.
    ResetAllRemover() { m_hook = ::SetWindowsHookExA(WH_CALLWNDPROC, &Hook, nullptr, ::GetCurrentThreadId()); }
    ~ResetAllRemover() { ::UnhookWindowsHookEx(m_hook); }
    // A copy would unhook the same handle a second time in its destructor.
    ResetAllRemover(const ResetAllRemover&) = delete;
    ResetAllRemover& operator=(const ResetAllRemover&) = delete;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // The page is recognised by its list control, so other dialogs that initialise meanwhile
        // are left alone. A negative code must be passed on without being processed.
        if (code >= 0 && call->message == WM_INITDIALOG && ::GetDlgItem(call->hwnd, CKTToolbarsPage::kList) != nullptr)
            if (HWND button = ::GetDlgItem(call->hwnd, CKTToolbarsPage::kResetAll)) ::DestroyWindow(button);
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK m_hook = nullptr;
};

// In a resizable sheet the page's controls follow its size; a control that
// cannot be anchored drops the page's layout, so that no half-anchored
// page pushes its list under buttons that stay put.
TEST_F(ToolbarsPageTest, AControlThatCannotBeAnchoredDropsThePagesLayout)
{
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "Reset All removed" : "whole page");
        {
            // The remover lives only while the sheet opens; its destructor takes the hook away
            // before anything is measured.
            std::unique_ptr<ResetAllRemover> remover(removed ? new ResetAllRemover : nullptr);
            Open(CKTToolbarCustomize::kDefaultFlags | CKTToolbarCustomize::kResizable);
        }
        EXPECT_EQ(page->Impl().GetLayout() != nullptr, !removed);
        CRect list, reset, sheetRect;
        page->GetDlgItem(int(CKTToolbarsPage::kList))->GetWindowRect(list);
        page->GetDlgItem(int(CKTToolbarsPage::kReset))->GetWindowRect(reset);
        sheet->GetWindowRect(sheetRect);
        // Grows the sheet by 60 in width and 40 in height. With a layout the list gets wider;
        // without one it must keep its width.
        sheet->SetWindowPos(nullptr, 0, 0, sheetRect.Width() + 60, sheetRect.Height() + 40,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        tk::PumpAppUntilIdle();
        CRect listAfter, resetAfter;
        page->GetDlgItem(int(CKTToolbarsPage::kList))->GetWindowRect(listAfter);
        page->GetDlgItem(int(CKTToolbarsPage::kReset))->GetWindowRect(resetAfter);
        EXPECT_EQ(listAfter.Width() > list.Width(), !removed);
        // Holds in both passes: either the list's right edge and the button's left edge move by
        // the same amount, or neither moves. A list that grew alone would shrink the gap and fail
        // here.
        EXPECT_EQ(resetAfter.left - listAfter.right, reset.left - list.right) << "the gap between list and buttons";
        // Ends this pass's sheet so that the next Open starts with a new one; Open then overwrites
        // both pointers.
        sheet->DestroyWindow();
    }
}

}  // namespace
}  // namespace toolbarspagetest

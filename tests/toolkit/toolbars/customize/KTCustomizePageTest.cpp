// The "Commands" page in the customisation sheet over a frame with a
// compiled menu: what each category lists (customisation texts of twin
// names, "All Commands" in case-sensitive order, an empty category), the
// user-image flag from the command manager, the descriptions, entry 0
// selected after each change, and the anchors when the sheet grows.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/afxole/COleDataObject.h"
#include "platform/afxole/COleDropTarget.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/customize/CustomizeFixtures.h"
#include "toolkit/controls/customize/KTCustomizePage.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTUserToolsManager.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

namespace commandspagetest {
namespace {

// Opens the customisation sheet over a frame with a menu and checks its commands page through the
// controls a user would work with. The fixture registers two categories of its own beside those
// from the menu; tests pick a category by its text, send the notification a click would cause, and
// read back the list, the selected entry and the description. Two further tests drag an entry out
// with the mouse, onto a toolbar and onto a drop target that records what it receives. Both need
// OLE initialised on the thread first.
constexpr UINT kTwinA = 33401, kTwinB = 33402, kPlain = 33403, kZebra = 33404, kApple = 33405, kEqual1 = 33406,
               kEqual2 = 33407;

using customizetest::Entries;

// Adds a button of the text (and customisation text) to the category.
void AddNamed(CKTToolbarCustomize& sheet, LPCSTR category, UINT command, LPCSTR text, LPCSTR custom = "")
{
    CKTToolbarButton button(command, -1, text);
    button.m_strTextCustom = custom;
    sheet.AddButton(category, button);
}

// Each test gets a fresh frame and sheet. The base TearDown destroys the active sheet before the
// frame, which is why neither pointer is deleted here.
class CommandsPageTest : public customizetest::CustomizeSheetTest {
protected:
    void SetUp() override
    {
        CustomizeSheetTest::SetUp();
        CreateFrame();
        sheet = new CKTToolbarCustomize(frame, TRUE, CKTToolbarCustomize::kDefaultFlags | CKTToolbarCustomize::kResizable);
        // The categories go in before Create, so they are there when the page is made. kTwinA and
        // kTwinB share a text and only the first has a customisation text; kPlain has one but no
        // twin.
        AddNamed(*sheet, "Twins", kTwinA, "Same", "Same (first)");
        AddNamed(*sheet, "Twins", kTwinB, "Same");
        AddNamed(*sheet, "Twins", kPlain, "Plain", "Plain (custom)");
        AddNamed(*sheet, "Order", kApple, "apple");
        AddNamed(*sheet, "Order", kZebra, "Zebra");
        AddNamed(*sheet, "Order", kEqual1, "Equal", "Equal");
        AddNamed(*sheet, "Order", kEqual2, "Equal", "Equal");
        ASSERT_TRUE(sheet->Create());
        page = sheet->CustomizePage();
        ASSERT_NE(page, nullptr);
        marlevo::testkit::PumpAppUntilIdle();
    }
    void Choose(LPCSTR category)
    {
        // The search starts at the top and matches whole texts, giving -1 when there is no such
        // category. The assertion then leaves only this helper, not the calling test.
        const int index = page->CategoriesList().FindStringExact(-1, category);
        ASSERT_GE(index, 0) << category;
        page->CategoriesList().SetCurSel(index);
        // SetCurSel sends no LBN_SELCHANGE to the parent, so the page would not refill its
        // commands list without this message.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTCustomizePage::kCategories, LBN_SELCHANGE),
                          LPARAM(page->CategoriesList().GetSafeHwnd()));
    }
    std::vector<std::string> Shown() { return Entries(page->CommandsList()); }
    // Drags the commands list's first entry with the mouse to a point on the screen.
    void DragFirstEntryTo(CPoint to)
    {
        marlevo::testkit::PumpAppUntilIdle();
        CRect entry;
        page->CommandsList().GetItemRect(0, entry);
        // GetItemRect answers in the list's client coordinates, while the mouse script works on
        // the screen.
        page->CommandsList().ClientToScreen(entry);
        const CPoint from = entry.CenterPoint();
        // Short moves of 1 and 8 pixels come before the long ones, so the button is held and
        // moving near the entry first. From (50, 20) to (520, 70) the pointer passes (50, 21),
        // (50, 28) and (285, 45).
        marlevo::testkit::Drag(from, {CPoint(from.x, from.y + 1), CPoint(from.x, from.y + 8),
                                      CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), to});
        marlevo::testkit::PumpAppUntilIdle();
    }
    CString DescriptionShown()
    {
        CString text;
        page->GetDlgItemText(CKTCustomizePage::kDescription, text);
        return text;
    }

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CKTToolbarCustomize* sheet = nullptr;  // deletes itself with its window
    CKTCustomizePage* page = nullptr;
};

TEST_F(CommandsPageTest, EachCategoryListsItsCommands)
{
    struct Row {
        const char* category;
        std::vector<std::string> shown;
        const char* why;
    };
    // In "Twins" the text "Same" occurs twice, so the button with a customisation text shows "Same
    // (first)" and the other keeps "Same". "Plain" occurs once and shows its own text despite
    // having a customisation text.
    const Row rows[] = {
        {"Twins", {"Same (first)", "Same", "Plain"}, "twin names show their customisation texts, if any"},
        {"Order", {"apple", "Zebra", "Equal", "Equal"}, "other categories keep the order of arrival"},
        {"File", {"Open", "Nameless Command", "Recent", "First", "Second"}, "from the menu"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Choose(row.category);
        EXPECT_EQ(Shown(), row.shown);
        EXPECT_EQ(page->CommandsList().GetCurSel(), 0) << "entry 0 selected";
    }
    Choose("All Commands");
    const std::vector<std::string> all = Shown();
    std::vector<std::string> sorted = all;
    // std::string compares character codes, so "Z" (90) sorts before "a" (97). The list has to
    // equal its own sorted copy.
    std::stable_sort(sorted.begin(), sorted.end());
    EXPECT_EQ(all, sorted) << "case-sensitive order";
    // Gives the position of a text, or the size of the list when it is absent; a result below the
    // size therefore means present.
    const auto at = [&](const std::string& text) { return std::find(all.begin(), all.end(), text) - all.begin(); };
    EXPECT_LT(at("Zebra"), at("apple")) << "\"Z\" before \"a\"";
    EXPECT_LT(at("Same (first)"), std::ssize(all)) << "customisation texts in \"All Commands\"";
    EXPECT_LT(at("Plain (custom)"), std::ssize(all));
    const int first = int(at("Equal"));
    // Makes sure that a second "Equal" follows directly before the two buttons are told apart by
    // their commands. kEqual1 was added first, so it has to come first.
    ASSERT_EQ(all[size_t(first + 1)], "Equal");
    EXPECT_EQ(page->CommandsList().ButtonAt(first)->m_nID, kEqual1) << "equal texts in arrival order";
    EXPECT_EQ(page->CommandsList().ButtonAt(first + 1)->m_nID, kEqual2);
}

// An entry whose category has no buttons: nothing listed, nothing described.
TEST_F(CommandsPageTest, AnEmptyCategoryListsNothing)
{
    CObList empty;
    const int index = page->CategoriesList().AddString("Empty");
    // A category entry carries a pointer to its list of buttons as item data, so an entry made by
    // hand needs a list too, here one without elements.
    page->CategoriesList().SetItemDataPtr(index, &empty);
    Choose("Empty");
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(DescriptionShown(), "");
    // With nothing listed there is no entry 0 to select, so the page reports no button instead of
    // a stale one.
    EXPECT_EQ(page->SelectedButton(), nullptr);
}

TEST_F(CommandsPageTest, TheUserImageFlagFollowsTheCommandManager)
{
    // The image is set before the category is chosen, because filling the list is what brings the
    // flag up to date. kPlain is entry 2 of "Twins"; entry 0, kTwinA, gets no image.
    TheCommandManager()->SetCmdImage(kPlain, 3, FALSE);
    Choose("Twins");
    EXPECT_FALSE(page->CommandsList().ButtonAt(2)->IsUserImage()) << "the manager has an image";
    EXPECT_TRUE(page->CommandsList().ButtonAt(0)->IsUserImage()) << "none for it";
}

TEST_F(CommandsPageTest, DescriptionsComeFromTheFramePrompt)
{
    Choose("File");
    // Entry 1 of "File" is "Nameless Command". Moving the selection in code does not notify the
    // page, so the message follows by hand.
    page->CommandsList().SetCurSel(1);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTCustomizePage::kCommands, LBN_SELCHANGE), 0);
    EXPECT_EQ(DescriptionShown(), "Runs the nameless command");
    Choose("New Menu");
    EXPECT_EQ(DescriptionShown(), "New Menu") << "command 0 shows its text";
    frame->SetParent(nullptr);
    // Calls the description code directly, without a selection message; command 0 has to give its
    // own text this way as well.
    page->ShowCommandDescription(page->CommandsList().ButtonAt(0));
    EXPECT_EQ(DescriptionShown(), "New Menu");
}

// With no frame above the page (the sheet taken from its frame), a
// command's description stays empty; command 0 still shows its text.
TEST_F(CommandsPageTest, WithoutAFrameACommandHasNoDescription)
{
    Choose("File");
    page->CommandsList().SetCurSel(1);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTCustomizePage::kCommands, LBN_SELCHANGE), 0);
    // A description has to be showing first, or the empty text expected below would not prove that
    // it was cleared.
    ASSERT_EQ(DescriptionShown(), "Runs the nameless command");
    ::SetWindowLongPtrA(sheet->GetSafeHwnd(), GWLP_HWNDPARENT, 0);
    // Clearing the sheet's owner cuts the way from the page up to the frame, which is where
    // prompts come from.
    ASSERT_EQ(page->GetParentFrame(), nullptr) << "nothing above the page is a frame";
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTCustomizePage::kCommands, LBN_SELCHANGE), 0);
    EXPECT_EQ(DescriptionShown(), "");
    // The owner is put back after this check, so the sheet belongs to the frame again before the
    // teardown.
    Choose("New Menu");
    EXPECT_EQ(DescriptionShown(), "New Menu");
    ::SetWindowLongPtrA(sheet->GetSafeHwnd(), GWLP_HWNDPARENT, LONG_PTR(frame->GetSafeHwnd()));
}

// Growing the sheet: the two lists share the width, the description and
// its label go down, the commands label goes right by half.
TEST_F(CommandsPageTest, TheControlsFollowTheSheetAsItGrows)
{
    // Rectangles are taken in the page's client coordinates, so a move of the page or sheet itself
    // does not count as a move of a control.
    const auto rectOf = [&](UINT id) {
        CRect rect;
        page->GetDlgItem(int(id))->GetWindowRect(rect);
        page->ScreenToClient(rect);
        return rect;
    };
    const CRect categories = rectOf(CKTCustomizePage::kCategories), commands = rectOf(CKTCustomizePage::kCommands);
    const CRect description = rectOf(CKTCustomizePage::kDescription), label = rectOf(CKTCustomizePage::kCommandsLabel);
    CRect window;
    sheet->GetWindowRect(window);
    sheet->SetWindowPos(nullptr, 0, 0, window.Width() + 100, window.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
    marlevo::testkit::PumpAppUntilIdle();
    CRect pageRect;
    page->GetClientRect(pageRect);
    ASSERT_GT(rectOf(CKTCustomizePage::kCategories).Width(), categories.Width()) << "the page grew";
    // The growth of the first list is measured and the other controls are held to it. If the page
    // gains 100 pixels and each list takes 50, the commands list moves right by 50 and widens by
    // 50, so its right edge moves by the full 100.
    const int grownX = rectOf(CKTCustomizePage::kCategories).Width() - categories.Width();
    EXPECT_EQ(rectOf(CKTCustomizePage::kCategories).left, categories.left);
    EXPECT_EQ(rectOf(CKTCustomizePage::kCommands).left - commands.left, grownX);
    EXPECT_EQ(rectOf(CKTCustomizePage::kCommands).Width() - commands.Width(), grownX);
    EXPECT_EQ(rectOf(CKTCustomizePage::kCommandsLabel).left - label.left, grownX);
    EXPECT_GT(rectOf(CKTCustomizePage::kDescription).top, description.top);
    // The description only moves down; the extra height does not stretch it.
    EXPECT_EQ(rectOf(CKTCustomizePage::kDescription).Height(), description.Height());
}

// An entry dragged out of the commands list carries the button in the
// toolbar-button format: dropped on a toolbar in customise mode, it becomes
// the bar's last button.
TEST_F(CommandsPageTest, AnEntryDraggedOntoAToolbarBecomesItsButton)
{
    // Drag and drop needs OLE on this thread. The matching uninitialise comes last, after the
    // toolbar's window is destroyed.
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE821));
    // One button is there beforehand, so the dropped one can be seen to land after it, at index 1.
    bar.InsertButtonObject(new CKTToolbarButton(kPlain, -1, "Plain"));
    bar.MoveWindow(0, 0, 400, 40);
    bar.LayoutButtons();
    ASSERT_TRUE(CKTToolBar::IsCustomizeMode());
    // The sheet goes down to y = 100, clear of the bar, which takes the top 40 pixels of the
    // frame.
    sheet->SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Choose("File");
    // A point 30 pixels past the right edge of the only button, level with its middle, so the drop
    // falls behind it.
    CPoint to(bar.GetButton(0)->Rect().right + 30, bar.GetButton(0)->Rect().CenterPoint().y);
    bar.ClientToScreen(&to);
    DragFirstEntryTo(to);
    marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
    ASSERT_EQ(bar.GetCount(), 2);
    EXPECT_EQ(bar.GetItemID(1), UINT(ID_CUSTOMIZE_OPEN));
    // "File" lists five commands and still does: the drag copies an entry and does not move it.
    EXPECT_EQ(page->CommandsList().GetCount(), 5) << "the list keeps its entry";
    bar.DestroyWindow();
    ::OleUninitialize();
}

// What the drag carries, read by a plain drop target of its own: the
// toolbar-button format, holding the entry's command and text, marked as a
// button from the commands collection.
class RecordingDropTarget : public COleDropTarget {
public:
    bool formatOffered = false;
    UINT command = 0;
    CString text;
    BOOL fromCollection = FALSE;
    int drops = 0;

    // OLE passes a drop on only if the last effect was not "none", so both answers accept a copy
    // wherever the pointer is.
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_COPY; }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override
    {
        // Counted before the data is looked at, so a drop with unreadable data is still recorded,
        // with the other fields left at their defaults.
        ++drops;
        formatOffered = data->IsDataAvailable(CKTToolbarButton::GetClipboardFormat()) != FALSE;
        // The button built from the data belongs to the caller: its values are kept and it is
        // deleted here. A null result means no button could be read.
        if (CKTToolbarButton* button = CKTToolbarButton::CreateFromOleData(*data)) {
            command = button->m_nID;
            text = button->m_strText;
            fromCollection = button->m_bDragFromCollection;
            delete button;
        }
        return TRUE;
    }
};

TEST_F(CommandsPageTest, ADraggedEntryCarriesTheToolbarButtonFormat)
{
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    CWnd target;
    ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "Target", WS_POPUP | WS_VISIBLE, CRect(420, 20, 620, 120),
                                nullptr, 0));
    RecordingDropTarget recorder;
    // Registration needs an existing window, and Revoke is called before that window is destroyed.
    ASSERT_TRUE(recorder.Register(&target));
    sheet->SetWindowPos(nullptr, 0, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Choose("File");
    // The centre of the target window, which spans 420 to 620 across and 20 to 120 down. At y = 70
    // it also lies above the sheet, whose top is at 100.
    DragFirstEntryTo(CPoint(520, 70));
    EXPECT_EQ(recorder.drops, 1);
    EXPECT_TRUE(recorder.formatOffered);
    EXPECT_EQ(recorder.command, UINT(ID_CUSTOMIZE_OPEN));
    EXPECT_FALSE(recorder.text.IsEmpty());
    EXPECT_TRUE(recorder.fromCollection) << "marked as taken from the commands list";
    EXPECT_EQ(page->CommandsList().GetCount(), 5) << "the list keeps its entry";
    recorder.Revoke();
    target.DestroyWindow();
    ::OleUninitialize();
}

}  // namespace
}  // namespace commandspagetest

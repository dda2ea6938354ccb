// The "Tools" page over a user tools manager with a range of three tools:
// the list's New (one past the range refused with the limit), Delete (the
// tool and its toolbar buttons gone), rename, Up and Down acting on the
// manager; the fields empty and disabled without a selection and written to
// the tool as they are typed; menu strings typed at the caret (hidden menu
// buttons without menus); browsing through the platform's open dialog; and
// the sheet's veto keeping the page.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/user/Inject.h"
#include "tests/toolkit/toolbars/customize/CustomizeFixtures.h"
#include "toolkit/controls/KTListCtrl.h"
#include "toolkit/controls/customize/KTCustomizePage.h"
#include "toolkit/controls/customize/KTToolsPage.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace toolspagetest {
namespace {

namespace tk = marlevo::testkit;
using P = CKTToolsPage;
// Both ends count: 33250, 33251 and 33252 make three ids, the 3 that the limit message quotes.
constexpr UINT kFirstTool = 33250, kLastTool = 33252;
constexpr MessageBoxAnswer kOk{IDOK, 0};
// The values are the indices that GetButton of the tools list expects, so they must follow the
// order of its buttons.
enum ListButton { kNew = 0, kDelete = 1, kUp = 2, kDown = 3 };

// A sheet whose tools check may refuse to let the page go.
class VetoSheet : public customizetest::ScriptedSheet {
public:
    using ScriptedSheet::ScriptedSheet;
    // Starts as TRUE so that page changes work normally; a test clears it to make the sheet
    // refuse.
    BOOL toolsValid = TRUE;
    BOOL CheckToolsValidity(const CObList& /*tools*/) override { return toolsValid; }
};

// Opens the tools page over a manager that already holds two tools. Tests act on the list and the
// fields, then compare what the page shows with what the manager holds, since both must change
// together. Actions are followed by pumping the message queue, so that posted updates have arrived
// before a check.
class ToolsPageTest : public customizetest::CustomizeSheetTest {
protected:
    void SetUp() override
    {
        CustomizeSheetTest::SetUp();
        CreateFrame(nullptr, CRect(0, 0, 600, 400));
    }
    // The manager must exist before the sheet, because the page fills its list from it. Passing 0
    // for a menu leaves the button beside that field hidden.
    void Open(UINT argumentsMenu = IDR_TOOL_ARGUMENTS, UINT foldersMenu = IDR_TOOL_FOLDERS)
    {
        manager = std::make_unique<CKTUserToolsManager>(ID_CUSTOMIZE_TOOLS, kFirstTool, kLastTool, nullptr,
                                                        argumentsMenu, foldersMenu);
        // Two tools in a range of three leave room for exactly one New before the limit is
        // reached.
        for (const char* name : {"Editor", "Viewer"}) {
            CKTUserTool* tool = manager->CreateNewTool();
            tool->m_strLabel = name;
            tool->SetCommand((std::string("/usr/bin/") + name).c_str());
        }
        sheet = new VetoSheet(frame);  // deletes itself with its window
        ASSERT_TRUE(sheet->Create());
        page = sheet->ToolsPage();
        ASSERT_TRUE(sheet->SetActivePage(page));
        tk::PumpAppUntilIdle();
    }
    // The sheet goes first because its page shows tools held by the manager; the bar's window goes
    // before the base class tears down the frame. The input state is reset last, as some tests
    // type keys.
    void TearDown() override
    {
        if (CKTToolbarCustomize::Active() != nullptr) CKTToolbarCustomize::Active()->DestroyWindow();
        bar.DestroyWindow();
        manager.reset();
        CustomizeSheetTest::TearDown();
        marlevo::user::ResetInputState();
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < page->ToolsList().GetCount(); ++i) names.emplace_back(page->ToolsList().GetItemText(i));
        return names;
    }
    // Reads the manager's own list, while Names reads the control. Comparing the two shows whether
    // an action on the page reached the manager in the same order.
    std::vector<std::string> ManagerNames()
    {
        std::vector<std::string> names;
        const CObList& tools = manager->GetUserTools();
        // GetNext returns the tool at the position and moves the position on, so the loop needs no
        // step of its own.
        for (POSITION at = tools.GetHeadPosition(); at != nullptr;)
            names.emplace_back(static_cast<CKTUserTool*>(tools.GetNext(at))->m_strLabel.GetString());
        return names;
    }
    void Select(int index)
    {
        page->ToolsList().SelectItem(index);
        tk::PumpAppUntilIdle();
    }
    void ListButton(ListButton button)
    {
        // BM_CLICK makes the button itself notify its parent, so the command takes the same way as
        // a real click.
        page->ToolsList().GetButton(button)->SendMessage(BM_CLICK);
        tk::PumpAppUntilIdle();
    }
    // Ends the open label edit with the text.
    void EndEdit(const char* text)
    {
        // New and EditItem both open this edit control. If neither has done so, the ASSERT stops
        // the helper before it types into nothing.
        CEdit* edit = page->ToolsList().GetList()->GetEditControl();
        ASSERT_NE(edit, nullptr) << "a label edit is open";
        edit->SetWindowText(text);
        tk::PressKey(VK_RETURN);
        tk::PumpAppUntilIdle();
    }
    CString Field(UINT id)
    {
        CString text;
        page->GetDlgItemText(int(id), text);
        return text;
    }
    // These six controls depend on a selected tool, so they must all be enabled or disabled
    // together.
    void ExpectFieldsEnabled(BOOL enabled)
    {
        for (UINT id : {P::kCommand, P::kArguments, P::kDirectory, P::kBrowse, P::kArgumentsMenu, P::kDirectoryMenu})
            EXPECT_EQ(page->GetDlgItem(int(id))->IsWindowEnabled(), enabled) << id;
    }

    tk::HeadlessDesktop desktop{800, 600};
    std::unique_ptr<CKTUserToolsManager> manager;
    VetoSheet* sheet = nullptr;
    CKTToolsPage* page = nullptr;
    CKTToolBar bar;
};

TEST_F(ToolsPageTest, TheFieldsFollowTheSelectionAndWriteTheToolAtOnce)
{
    Open();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Editor", "Viewer"}));
    EXPECT_EQ(page->SelectedTool(), page->ToolsList().ToolAt(0)) << "the list selects its first entry";
    // Index -1 applies the change to all items, so this clears the selection that the list made on
    // opening.
    page->ToolsList().GetList()->SetItemState(-1, 0, LVIS_SELECTED);
    tk::PumpAppUntilIdle();
    ASSERT_EQ(page->SelectedTool(), nullptr);
    ExpectFieldsEnabled(FALSE);
    EXPECT_EQ(Field(P::kCommand), "");
    Select(1);
    CKTUserTool* viewer = page->SelectedTool();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->m_strLabel, "Viewer");
    ExpectFieldsEnabled(TRUE);
    EXPECT_EQ(Field(P::kCommand), "/usr/bin/Viewer");
    // Taken while the command is still a file path, to be compared after the command becomes a web
    // address.
    const HICON documentIcon = viewer->SmallIcon();
    // Setting the text of an edit control sends its change notification, so these calls take the
    // same way as typing, and the tool is checked without leaving the field.
    page->SetDlgItemText(int(P::kCommand), "https://127.0.0.1/");
    page->SetDlgItemText(int(P::kArguments), "--fast");
    page->SetDlgItemText(int(P::kDirectory), "/tmp");
    EXPECT_EQ(viewer->GetCommand(), "https://127.0.0.1/");
    EXPECT_EQ(viewer->m_strArguments, "--fast");
    EXPECT_EQ(viewer->m_strInitialDirectory, "/tmp");
    EXPECT_NE(viewer->SmallIcon(), documentIcon) << "a web command takes the web icon";
    // Selecting another tool refills the fields, which changes their texts as well. The last check
    // shows that this refill does not overwrite the tool that was selected before.
    Select(0);
    EXPECT_EQ(Field(P::kCommand), "/usr/bin/Editor");
    EXPECT_EQ(Field(P::kArguments), "");
    EXPECT_EQ(viewer->GetCommand(), "https://127.0.0.1/") << "the texts of another tool are not written back";
}

TEST_F(ToolsPageTest, NewRenameUpDownAndDeleteActOnTheManager)
{
    Open();
    ListButton(kNew);
    EndEdit("Third");
    EXPECT_EQ(ManagerNames(), (std::vector<std::string>{"Editor", "Viewer", "Third"}));
    EXPECT_EQ(page->SelectedTool(), page->ToolsList().ToolAt(2));
    {
        tk::ScriptedMessageBoxAnswerer answers({{"You may define up to 3 tools.", kOk}});
        // The list still opens a label edit for a fourth entry; with all three ids taken the
        // manager has none to give, so the message appears and the entry disappears.
        ListButton(kNew);
        EndEdit("Fourth");
        EXPECT_EQ(answers.Remaining(), 0u);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"Editor", "Viewer", "Third"})) << "the new entry went again";
    EXPECT_EQ(manager->GetToolsCount(), 3);
    Select(2);
    page->ToolsList().EditItem(2);
    EndEdit("Renamed");
    EXPECT_EQ(ManagerNames(), (std::vector<std::string>{"Editor", "Viewer", "Renamed"}));
    // Up moves the selected tool from index 2 to 1, past Viewer. Down on entry 0 then swaps Editor
    // with Renamed, which leaves Editor at index 1 for the steps below.
    ListButton(kUp);
    EXPECT_EQ(ManagerNames(), (std::vector<std::string>{"Editor", "Renamed", "Viewer"}));
    Select(0);
    ListButton(kDown);
    EXPECT_EQ(ManagerNames(), (std::vector<std::string>{"Renamed", "Editor", "Viewer"}));
    // Delete takes the tool's buttons off the toolbars.
    CKTUserTool* editor = page->ToolsList().ToolAt(1);
    ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE821));
    bar.InsertButtonObject(new CKTToolbarButton(editor->GetCommandId(), -1, "Editor"));
    // A second button with an unrelated command shows that Delete removes only the buttons of the
    // deleted tool.
    bar.InsertButtonObject(new CKTToolbarButton(ID_CUSTOMIZE_OPEN, -1, "Open"));
    Select(1);
    ListButton(kDelete);
    EXPECT_EQ(ManagerNames(), (std::vector<std::string>{"Renamed", "Viewer"}));
    EXPECT_EQ(Names(), ManagerNames());
    // Editor was created first and so has the first id of the range; its button must no longer be
    // found.
    EXPECT_EQ(bar.CommandToIndex(kFirstTool), -1);
    EXPECT_GE(bar.CommandToIndex(ID_CUSTOMIZE_OPEN), 0);
    // Whether an entry is selected after the deletion is left open; the fields only have to agree
    // with it.
    ExpectFieldsEnabled(page->SelectedTool() != nullptr);
}

TEST_F(ToolsPageTest, MenuStringsAreTypedAtTheCaret)
{
    Open();
    EXPECT_TRUE(page->ArgumentsMenuButton().IsWindowVisible());
    EXPECT_TRUE(page->DirectoryMenuButton().IsWindowVisible());
    Select(0);
    struct Row {
        CKTMenuButton* button;
        UINT field, item;
        const char* result;
    } const rows[] = {
        {&page->ArgumentsMenuButton(), P::kArguments, ID_TOOL_ARG_FILE, "a$(Größe)b"},
        {&page->DirectoryMenuButton(), P::kDirectory, ID_TOOL_DIR_HOME, "a~/Strömb"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        page->SetDlgItemText(int(row.field), "ab");
        // Puts the caret between the a and the b without selecting anything, so the chosen string
        // is inserted and replaces nothing: "ab" becomes "a~/Strömb" for the folder item.
        page->SendDlgItemMessage(int(row.field), EM_SETSEL, 1, 1);
        // Sets the result as if the item had been picked from the menu, then sends the click
        // notification that makes the page read it.
        row.button->m_nMenuResult = int(row.item);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(row.button->GetDlgCtrlID(), BN_CLICKED),
                          LPARAM(row.button->GetSafeHwnd()));
        EXPECT_EQ(Field(row.field), row.result);
    }
    // The inserted text must reach the tool too, not just the field.
    EXPECT_EQ(page->SelectedTool()->m_strArguments, "a$(Größe)b");
    EXPECT_EQ(page->SelectedTool()->m_strInitialDirectory, "a~/Strömb");
}

TEST_F(ToolsPageTest, WithoutMenusTheMenuButtonsStayHidden)
{
    Open(0, 0);
    EXPECT_FALSE(page->ArgumentsMenuButton().IsWindowVisible());
    EXPECT_FALSE(page->DirectoryMenuButton().IsWindowVisible());
}

TEST_F(ToolsPageTest, BrowsingTakesThePathChosenInTheOpenDialog)
{
    Open();
    Select(0);
    // The trailing newline acts as Enter and accepts the dialog. The step is queued first because
    // the Browse command returns only after the dialog has closed.
    sheet->dialogSteps.push_back([](HWND) {
        tk::TypeText("/usr/bin/env\n");
    });
    page->SendMessage(WM_COMMAND, MAKEWPARAM(P::kBrowse, BN_CLICKED), 0);
    tk::PumpAppUntilIdle();
    EXPECT_EQ(Field(P::kCommand), "/usr/bin/env");
    EXPECT_EQ(page->SelectedTool()->GetCommand(), "/usr/bin/env");
}

TEST_F(ToolsPageTest, TheSheetsVetoKeepsThePage)
{
    Open();
    sheet->toolsValid = FALSE;
    EXPECT_FALSE(sheet->SetActivePage(sheet->CustomizePage()));
    EXPECT_EQ(sheet->GetActivePage(), page);
    // The same page change now succeeds, which shows that the veto alone had held the page.
    sheet->toolsValid = TRUE;
    EXPECT_TRUE(sheet->SetActivePage(sheet->CustomizePage()));
}

}  // namespace
}  // namespace toolspagetest

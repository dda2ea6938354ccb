// The ribbon customisation's tools page on a working copy of the user
// tools (the range limit, Cancel, OK, the order) and its two rename
// dialogs (an empty name refused, the image chosen or not), each run
// modally over the application's ribbon and driven step by step.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin/AfxMsg.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "tests/toolkit/ribbon/CustomizeRibbonFixture.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/customize/KTRenameDlg.h"
#include "toolkit/ribbon/customize/KTRibbonCustomize.h"
#include "toolkit/ribbon/customize/KTRibbonItemDlg.h"
#include "toolkit/ribbon/customize/KTRibbonToolsPage.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

namespace ribbon_tools_page_test {
namespace {

namespace rf = ribbon_fixture;
namespace tk = marlevo::testkit;
using Names = std::vector<std::string>;

// The range counts both ends, so 33701 to 33710 makes ten ids. That is the number of tools the
// fixture creates and the limit named in the message box.
constexpr UINT kToolsEntry = 33700, kFirstTool = 33701, kLastTool = 33710;
constexpr MessageBoxAnswer kOk{IDOK, 0};
// The numbers are passed to OnClickButton as they are, so they must follow the order of the list's
// buttons.
enum ListButton { kNew = 0, kDelete = 1, kUp = 2, kDown = 3 };

// Works on the application's manager as well as on the page's copy. GetNext returns the tool at
// the position and moves the position on, which is why the loop has no step of its own.
Names ToolNames(const CKTUserToolsManager& manager)
{
    Names names;
    const CObList& tools = manager.GetUserTools();
    for (POSITION at = tools.GetHeadPosition(); at != nullptr;)
        names.emplace_back(static_cast<CKTUserTool*>(tools.GetNext(at))->m_strLabel.GetString());
    return names;
}

// Reads the labels as the list shows them. Comparing them with ToolNames of the page's manager
// tells whether list and copy are still in the same order.
Names ListNames(CKTRibbonToolsPage& page)
{
    Names names;
    for (int i = 0; i < page.ToolsList().GetCount(); ++i) names.emplace_back(page.ToolsList().GetItemText(i));
    return names;
}

// Starts each test with a full range of ten tools, "Tool 0" to "Tool 9", so the next one is
// already too many. The ribbon is declared before the manager and so outlives it.
class KTRibbonToolsPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 10; ++i) {
            CKTUserTool* tool = manager.CreateNewTool();
            tool->m_strLabel = ("Tool " + std::to_string(i)).c_str();
        }
    }
    // Runs the sheet modally; the step gets the tools page once it is shown.
    void RunSheet(const std::function<void(CKTRibbonCustomize&, CKTRibbonToolsPage&)>& step)
    {
        CKTRibbonCustomize sheet(ribbon.host.frame, ribbon.Bar());
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after RunSheet still run.
        ASSERT_NE(sheet.GetToolsPage(), nullptr) << "the sheet offers the tools while there is a manager";
        // The expectations sit inside the step, so a step that never ran would pass unnoticed
        // without this flag.
        bool ran = false;
        // The step runs from within DoModal and captures locals by reference, which holds because
        // they outlive that call. It has to press OK or Cancel itself to end the sheet.
        ribbon.host.frame->dialogSteps = {[&](HWND) {
            sheet.SetActivePage(sheet.GetToolsPage());
            step(sheet, *sheet.GetToolsPage());
            ran = true;
        }};
        sheet.DoModal();
        EXPECT_TRUE(ran);
    }

    rf::CustomizeRibbonHost ribbon{FALSE, FALSE};
    CKTUserToolsManager manager{kToolsEntry, kFirstTool, kLastTool};
};

TEST_F(KTRibbonToolsPageTest, AnEleventhToolIsRefusedWithTheLimit)
{
    // Expects this very text and answers it with OK. An empty script at the end shows that the box
    // did come up.
    tk::ScriptedMessageBoxAnswerer boxes({{"You may define up to 10 tools.", kOk}});
    RunSheet([](CKTRibbonCustomize& sheet, CKTRibbonToolsPage& page) {
        EXPECT_EQ(page.ToolsList().GetCount(), 10);
        const int index = page.ToolsList().AddItem("Eleventh");
        // AddItem only puts the text in the list, making eleven; this second call is where the
        // page tries to create the tool, is refused and takes the item out again.
        page.ToolsList().OnAfterAddItem(index);
        EXPECT_EQ(page.ToolsList().GetCount(), 10) << "the typed item goes again";
        EXPECT_EQ(page.GetToolsManager()->GetToolsCount(), 10);
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(boxes.Remaining(), 0u);
}

TEST_F(KTRibbonToolsPageTest, CancelLeavesTheToolsAndOkReplacesThem)
{
    // Taken before the sheet opens, so the comparison covers labels and order and not just the
    // number of tools.
    const Names before = ToolNames(manager);
    RunSheet([](CKTRibbonCustomize& sheet, CKTRibbonToolsPage& page) {
        EXPECT_NE(page.GetToolsManager(), g_pUserToolsManager) << "the page edits a copy";
        page.ToolsList().SelectItem(3);
        page.ToolsList().OnClickButton(kDelete);
        // The copy drops to nine here, while the application's manager must still have its ten
        // once the sheet is cancelled.
        EXPECT_EQ(page.GetToolsManager()->GetToolsCount(), 9);
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(ToolNames(manager), before) << "Cancel drops the copy";

    // A new sheet starts from a fresh copy, so the deletion cancelled above plays no part and all
    // ten tools are back.
    RunSheet([](CKTRibbonCustomize& sheet, CKTRibbonToolsPage& page) {
        // Traced on the first three: 0,1,2 becomes 1,0,2 after Up. Two Downs on index 0 then give
        // 0,1,2 and 0,2,1.
        page.ToolsList().SelectItem(1);
        page.ToolsList().OnClickButton(kUp);
        EXPECT_EQ(ListNames(page)[0], "Tool 1");
        EXPECT_EQ(ToolNames(*page.GetToolsManager())[0], "Tool 1") << "the copy moves with the list";
        page.ToolsList().SelectItem(0);
        page.ToolsList().OnClickButton(kDown);
        // Relies on the selection following the moved tool. If it stayed at index 0, this click
        // would swap the first two back and "Tool 1" would end up at the top again.
        page.ToolsList().OnClickButton(kDown);
        EXPECT_EQ(ListNames(page), ToolNames(*page.GetToolsManager()));
        // Index 9 still holds "Tool 9", as the moves touched only the first three, so the result
        // ends with "Tool 8".
        page.ToolsList().SelectItem(9);
        page.ToolsList().OnClickButton(kDelete);
        sheet.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(ToolNames(manager), (Names{"Tool 0", "Tool 2", "Tool 1", "Tool 3", "Tool 4", "Tool 5", "Tool 6",
                                         "Tool 7", "Tool 8"}))
        << "OK replaces the application's tools";
}

TEST(KTRibbonToolsSheet, NoToolsPageWithoutAManager)
{
    rf::CustomizeRibbonHost ribbon(FALSE, FALSE);
    // Checked first, because a manager left set by another test would make the sheet offer the
    // page and fail this one for the wrong reason.
    ASSERT_EQ(g_pUserToolsManager, nullptr);
    CKTRibbonCustomize sheet(ribbon.host.frame, ribbon.Bar());
    EXPECT_EQ(sheet.GetToolsPage(), nullptr);
    EXPECT_EQ(sheet.GetPageCount(), 1);
}

TEST(KTRibbonRenameDlg, AnEmptyNameDisablesOkUnlessAllowed)
{
    rf::CustomizeRibbonHost ribbon(FALSE, FALSE);
    const struct {
        BOOL allowEmpty;
        bool okWhileEmpty;
    } rows[] = {{FALSE, false}, {TRUE, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.allowEmpty ? "empty allowed" : "empty refused");
        CKTRenameDlg dialog(ribbon.host.frame);
        dialog.m_bAllowEmpty = row.allowEmpty;
        dialog.m_strName = "Home";
        // Starts as the opposite of what the row expects, so the comparison fails if the step
        // never runs.
        bool okWhileEmpty = !row.okWhileEmpty;
        ribbon.host.frame->dialogSteps = {[&](HWND window) {
            ::SetDlgItemTextA(window, CKTRenameDlg::kNameEdit, "");
            // The edit control notifies the dialog while its text is being set, so the button
            // already shows the new state here.
            okWhileEmpty = ::IsWindowEnabled(::GetDlgItem(window, IDOK)) != FALSE;
            ::SetDlgItemTextA(window, CKTRenameDlg::kNameEdit, "Start");
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, IDOK)));
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
        }};
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(okWhileEmpty, row.okWhileEmpty);
        // The dialog was opened with "Home", so "Start" can only have been read back from the edit
        // field on OK.
        EXPECT_EQ(std::string(dialog.m_strName), "Start");
    }
}

TEST(KTRibbonItemDlg, TheImageIsChosenOnlyByAClick)
{
    rf::CustomizeRibbonHost ribbon(FALSE, FALSE);
    CKTToolBarImages images;
    images.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(images.LoadById(rf::kHomeSmallStrip, AfxGetResourceHandle()));
    // One row clicks the button at index 4, which needs at least five images.
    ASSERT_GT(images.GetCount(), 4);
    // In each column -1 stands for no image or no click. The third row has nothing selected when
    // the dialog opens and returns 4, so the click alone made the choice.
    const struct {
        int given, clicked, selectedShown, returned;
        const char* why;
    } rows[] = {
        {-1, -1, -1, -1, "opened with -1: nothing selected, -1 back"},
        {2, -1, 2, 2, "the given image is selected and comes back"},
        {-1, 4, -1, 4, "a click chooses"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        CKTRibbonItemDlg dialog(&images, ribbon.host.frame);
        dialog.m_strName = "Login";
        dialog.m_nSelectedImage = row.given;
        // No row expects -2, so a step that did not run cannot pass for "nothing selected".
        int shown = -2;
        ribbon.host.frame->dialogSteps = {[&](HWND window) {
            EXPECT_EQ(dialog.ImagesList().GetCount(), images.GetCount()) << "one button per image";
            const CKTToolbarButton* selected = dialog.ImagesList().GetSelectedButton();
            shown = selected != nullptr ? selected->GetImage() : -1;
            if (row.clicked >= 0) dialog.ImagesList().SelectButton(dialog.ImagesList().GetButton(row.clicked));
            ::SendMessageA(window, WM_COMMAND, IDOK, 0);
        }};
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(shown, row.selectedShown);
        EXPECT_EQ(dialog.m_nSelectedImage, row.returned);
        EXPECT_EQ(std::string(dialog.m_strName), "Login");
    }
}

}  // namespace
}  // namespace ribbon_tools_page_test

// Pictures of the ribbon's customisation windows in the base look, as the
// screen shows them: the toolkit's sheet with the quick access toolbar page
// (opened from the ribbon's context menu) and the keyboard dialog with a
// command and its keys chosen at 96 DPI; the "Customize Ribbon" page, the
// tools page and the item dialog at 96 and 144 DPI. Tolerance 2 levels per
// channel (text edges).
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <string>

#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/CustomizeRibbonFixture.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/customize/KTRibbonCustomize.h"
#include "toolkit/ribbon/customize/KTRibbonItemDlg.h"
#include "toolkit/ribbon/customize/KTRibbonKeyboardCustomizeDlg.h"
#include "toolkit/ribbon/customize/KTRibbonToolsPage.h"
#include "toolkit/ribbon/customize/KTRibbonTreeCtrl.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"

namespace customize_golden_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

constexpr int kTolerance = 2;
// Resource id of the accelerator table that SetUp loads into the frame, which gives the keyboard
// dialog keys to show.
constexpr UINT kAccelerators = 128;

// The window as the screen shows it, against the golden picture.
::testing::AssertionResult ScreenMatchesGolden(HWND window, const std::string& name)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // RDW_UPDATENOW paints before RedrawWindow returns. The pump then handles what that painting
    // posted, so the picture shows the settled state.
    marlevo::testkit::PumpUntilIdle();
    CRect rect;
    ::GetWindowRect(window, &rect);
    marlevo::testkit::PixelCanvas canvas(rect.Width(), rect.Height());
    // The pixels come from the screen and not from the window's own DC. Whatever lies over the
    // window lands in the picture too, so the window has to be in front and fully on the screen.
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas.dc(), 0, 0, rect.Width(), rect.Height(), screen, rect.left, rect.top, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    return marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/ribbon/golden/" + name + ".png", kTolerance, name);
}

// Answers the ribbon menu with one command.
class ChosenMenuItem : public CKTContextMenuManager {
public:
    explicit ChosenMenuItem(int choice) : m_choice(choice) {}
    // No menu opens here. The choice goes back at once, as if the user had picked that command,
    // and the caller carries on with it.
    UINT TrackPopupMenu(HMENU, int, int, CWnd*, BOOL) override { return UINT(m_choice); }

private:
    int m_choice;
};

// Fixture for the cases at 96 DPI only. Members are built as host, app, manager and destroyed in
// reverse, so the frame that the application points to outlives both of the others.
class KTRibbonCustomizeGolden : public testing::Test {
protected:
    void SetUp() override
    {
        app.m_pMainWnd = host.frame;
        host.frame->m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCE(kAccelerators));
        ASSERT_NE(host.frame->m_hAccelTable, nullptr);
        // Two commands fill the toolbar, so the page has a known list to draw. The layout is
        // computed again before any window is captured.
        host.bar->SetQuickAccessCommands({rf::kPreferences, rf::kLogin});
        host.bar->RecalcLayout();
    }
    void TearDown() override
    {
        // Keys cached from this frame's accelerator table must not reach the next test, so the
        // cache is dropped while the frame and the manager still exist.
        CKTKeyboardManager::FreeAccelCache();
        app.m_pMainWnd = nullptr;
    }

    RibbonFrameHost host;
    CWinApp app{"Marlevo"};
    CKTKeyboardManager manager;
};

TEST_F(KTRibbonCustomizeGolden, TheToolbarPageInTheToolkitsSheet)
{
    ChosenMenuItem menus(CKTRibbonBar::kMenuCustomizeQAT);
    // Proves that the step ran. Without it a sheet that never opened would let the test pass with
    // nothing compared.
    bool captured = false;
    // The step has to be in place before the menu call, because the sheet runs modally inside it.
    // Pressing Cancel in the step is what lets that modal loop return.
    host.frame->dialogSteps = {[&](HWND sheet) {
        EXPECT_TRUE(ScreenMatchesGolden(sheet, "ribbon_customize_qat_page_96"));
        captured = true;
        ::SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    }};
    const POINT screen = host.ScreenPoint(CPoint(5, 5));
    host.bar->ShowContextMenu(host.bar.get(), screen.x, screen.y, nullptr);
    // Handles anything the menu command left in the queue before the flag is checked.
    RibbonFrameHost::Pump();
    EXPECT_TRUE(captured);
}

TEST_F(KTRibbonCustomizeGolden, TheKeyboardDialogWithACommandAndItsKeys)
{
    // This dialog is modeless: Create returns at once, so the test drives it directly without a
    // queued step and has to destroy the window itself.
    CKTRibbonKeyboardCustomizeDlg dialog(host.bar.get(), host.frame);
    ASSERT_TRUE(dialog.Create(17076, host.frame));
    dialog.ShowWindow(SW_SHOW);
    RibbonFrameHost::Pump();
    // Setting a selection from code sends no change notification, so the handlers are called by
    // hand. The category goes first, because the command is looked up in the list that belongs to
    // it.
    dialog.m_wndCategories.SetCurSel(dialog.m_wndCategories.FindStringExact(-1, "Home"));
    dialog.OnSelChangeCategory();
    dialog.m_wndCommands.SetCurSel(dialog.m_wndCommands.FindCommandIndex(rf::kLogin));
    dialog.OnSelChangeCommand();
    EXPECT_TRUE(ScreenMatchesGolden(dialog.GetSafeHwnd(), "ribbon_keyboard_dialog_96"));
    dialog.DestroyWindow();
}

// Fixture for the cases run at several DPI values. The parameter sets both the DPI of the test
// ribbon and the ending of the picture's name.
class KTRibbonCustomizePagesGolden : public testing::TestWithParam<int> {
protected:
    int Dpi() const { return GetParam(); }
    // At 144 DPI "ribbon_tree" becomes "ribbon_tree_144".
    std::string Name(const char* what) const { return std::string(what) + "_" + std::to_string(Dpi()); }
    // The sheet run modally over the grown ribbon; the step captures and closes it.
    void RunSheet(rf::CustomizeRibbonHost& ribbon, const std::function<void(CKTRibbonCustomize&)>& step,
                  BOOL startOnToolbarPage = FALSE)
    {
        CKTRibbonCustomize sheet(ribbon.host.frame, ribbon.Bar(), startOnToolbarPage);
        bool ran = false;
        ribbon.host.frame->dialogSteps = {[&](HWND) {
            // An ASSERT that fails inside the step returns from the step alone, so Cancel is still
            // pressed and DoModal returns.
            step(sheet);
            ran = true;
            sheet.PressButton(PSBTN_CANCEL);
        }};
        sheet.DoModal();
        EXPECT_TRUE(ran);
    }
    CWinApp app{"Marlevo"};
};

TEST_P(KTRibbonCustomizePagesGolden, TheCustomizeRibbonPage)
{
    rf::CustomizeRibbonHost ribbon(TRUE, TRUE, Dpi());
    ribbon.Bar()->EnableCustomizationPersistence(TRUE);
    // The data goes into the bar before the sheet is built, so the page starts with the user's tab
    // and group already recorded.
    ribbon.Bar()->GetCustomizationData()->CopyFrom(ribbon.data);
    RunSheet(ribbon, [&](CKTRibbonCustomize& sheet) {
        CKTRibbonCustomizeRibbonPage* page = sheet.GetRibbonPage();
        ASSERT_NE(page, nullptr);
        // The user's group open in the ribbon tree, Home's groups in the source tree.
        page->SelectInTree(page->GetRibbonTree(), ribbon.myGroup);
        // The tab is expanded before the group inside it, from the outer row to the inner one.
        page->GetRibbonTree()->ExpandRow(page->GetRibbonTree()->FindObjectRow(ribbon.mine));
        page->GetRibbonTree()->ExpandRow(page->GetRibbonTree()->FindObjectRow(ribbon.myGroup));
        page->GetSourceTree()->ExpandRow(page->GetSourceTree()->FindObjectRow(ribbon.home));
        page->GetSourceTree()->AdjustLayout();
        page->GetRibbonTree()->AdjustLayout();
        EXPECT_TRUE(ScreenMatchesGolden(sheet.GetSafeHwnd(), Name("ribbon_customize_ribbon_page")));
    });
}

TEST_P(KTRibbonCustomizePagesGolden, TheToolsPage)
{
    rf::CustomizeRibbonHost ribbon(FALSE, FALSE, Dpi());
    // The tools exist before the sheet is built, and the manager outlives the modal run.
    CKTUserToolsManager manager(33700, 33701, 33710);
    for (const char* name : {"Editor", "Viewer", "Analyzer"}) {
        CKTUserTool* tool = manager.CreateNewTool();
        tool->m_strLabel = name;
        tool->SetCommand((std::string("/usr/bin/") + name).c_str());
        tool->m_strArguments = "$(File)";
    }
    RunSheet(ribbon, [&](CKTRibbonCustomize& sheet) {
        ASSERT_NE(sheet.GetToolsPage(), nullptr);
        // The sheet opens on another page, so this one is made active before its list is used and
        // captured.
        sheet.SetActivePage(sheet.GetToolsPage());
        sheet.GetToolsPage()->ToolsList().SelectItem(1);
        EXPECT_TRUE(ScreenMatchesGolden(sheet.GetSafeHwnd(), Name("ribbon_tools_page")));
    });
}

TEST_P(KTRibbonCustomizePagesGolden, TheItemDialog)
{
    rf::CustomizeRibbonHost ribbon(FALSE, FALSE, Dpi());
    CKTToolBarImages images;
    // The size is set before loading, so that the strip is cut into images of 16 by 16.
    images.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(images.LoadById(rf::kHomeSmallStrip, AfxGetResourceHandle()));
    // The dialog keeps working with the list it is given by pointer, so the images are declared
    // first and outlive it.
    CKTRibbonItemDlg dialog(&images, ribbon.host.frame);
    dialog.m_strName = "Login";
    dialog.m_nSelectedImage = 2;
    bool ran = false;
    ribbon.host.frame->dialogSteps = {[&](HWND window) {
        EXPECT_TRUE(ScreenMatchesGolden(window, Name("ribbon_item_dialog")));
        ran = true;
        ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    }};
    dialog.DoModal();
    EXPECT_TRUE(ran);
}

// The ribbon tree alone: Home's built-in commands greyed, the user group's
// command in the window text, the selected tab row.
TEST_P(KTRibbonCustomizePagesGolden, TheRibbonTreeGreysWhatCannotBeEdited)
{
    rf::CustomizeRibbonHost ribbon(FALSE, TRUE, Dpi());
    auto tree = ribbon.MakeTree(TRUE, CRect(10, 10, 260, 330));
    tree->FillFromRibbon(CKTRibbonTreeCtrl::kMainTabs, "Main Tabs");
    // Parents come before their children: Home, then its group, then the user's tab and its group.
    for (const CObject* open : {static_cast<const CObject*>(ribbon.home),
                                static_cast<const CObject*>(ribbon.home->GetPanel(rf::kPrivilegePanel)),
                                static_cast<const CObject*>(ribbon.mine), static_cast<const CObject*>(ribbon.myGroup)})
        tree->ExpandRow(tree->FindObjectRow(open));
    // The selected row is the first command of a built-in group of Home.
    tree->SelectObjectRow(tree->FindObjectRow(ribbon.home->GetPanel(rf::kPrivilegePanel)->GetElement(0)));
    tree->AdjustLayout();
    // Above the ribbon bar, its sibling.
    ::SetWindowPos(tree->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The tree is a child window. Its rectangle is still in screen coordinates, so the picture
    // holds the tree alone.
    EXPECT_TRUE(ScreenMatchesGolden(tree->GetSafeHwnd(), Name("ribbon_tree")));
}

// Each case runs once per value, so another DPI needs a golden picture for every case.
INSTANTIATE_TEST_SUITE_P(Dpi, KTRibbonCustomizePagesGolden, testing::Values(96, 144));

}  // namespace
}  // namespace customize_golden_test

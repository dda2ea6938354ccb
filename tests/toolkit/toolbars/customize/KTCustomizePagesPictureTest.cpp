// Pictures of the customisation sheet's pages in the base look: the
// commands page at 96 and 144 DPI and in the 2007 look, the toolbars,
// keyboard, mouse, options and tools pages at 96 DPI, and the toolbar name
// dialog.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <string>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "tests/toolkit/toolbars/fixtures/menubar.h"
#include "toolkit/controls/customize/KTCustomizePage.h"
#include "toolkit/controls/customize/KTKeyboardPage.h"
#include "toolkit/controls/customize/KTMousePage.h"
#include "toolkit/controls/customize/KTOptionsPage.h"
#include "toolkit/controls/customize/KTToolbarsPage.h"
#include "toolkit/controls/customize/KTToolsPage.h"
#include "toolkit/controls/customize/ToolbarNameDlg.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTMouseManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

namespace customizepicturestest {
namespace {

// Stages the customisation sheet over a frame with a menu and a toolbar, brings one page into a
// fixed state, and compares a print of the window with a stored picture. Stage builds the desktop,
// frame, toolbar and sheet in that order; StageAllPages uses its hook to add the managers and the
// accelerator table before the sheet is made. Tests then select entries, pump messages until idle
// so that painting is done, and call Matches. The toolkit's metrics and the visual manager are
// global state, so whatever a test changes there is set back afterwards.
constexpr int kTextTolerance = 2;
constexpr UINT kInputsToolbar = 165, kPaneToolbarImages = 187;

::testing::AssertionResult Matches(CWnd& window, const std::string& name)
{
    // The window rectangle includes the caption and borders, so the canvas has room for the whole
    // window and not just its client area.
    CRect rect;
    window.GetWindowRect(rect);
    marlevo::testkit::PixelCanvas canvas(rect.Width(), rect.Height());
    if (!::PrintWindow(window.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT))
        return ::testing::AssertionFailure() << "not printed";
    // The path starts at the source directory, so the working directory does not matter. A name
    // such as "customize_mouse_page_96" becomes that file name with ".png" in the golden folder.
    return marlevo::testkit::CanvasMatchesGolden(
        canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/" + name + ".png", kTextTolerance, name);
}

// Holds the staged windows and managers. Tests call Stage or StageAllPages themselves, since the
// DPI and the look have to be settled before any window exists.
class PagesPictureTest : public toolbartest::ToolbarResourcesTest {
protected:
    // beforeSheet runs once the frame exists, before the sheet is made.
    void Stage(int dpi, const std::function<void()>& beforeSheet = {})
    {
        // The desktop comes first: the metrics rebuilt on the next line are taken at its DPI, and
        // the windows made after that use them.
        desktop = std::make_unique<marlevo::testkit::HeadlessDesktop>(1024, 768, dpi);
        KTRebuildGlobalDataForTest();  // the toolkit's metrics at the desktop's DPI
        frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        // The menu has to be on the frame before the sheet is made, as the sheet takes command
        // categories such as "File" from it.
        frame->m_hMenuDefault = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_CUSTOMIZE_MENU));
        ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE821));
        ASSERT_TRUE(bar.LoadFromResource(kInputsToolbar, 0, 0, FALSE, 0, 0, kPaneToolbarImages));
        bar.SetWindowText("Inputs");
        if (beforeSheet) beforeSheet();
        sheet = new CKTToolbarCustomize(frame);  // deletes itself with its window
        ASSERT_TRUE(sheet->Create());
        sheet->SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        marlevo::testkit::PumpAppUntilIdle();
    }
    // Takes things down from the top: sheet, toolbar, frame, managers, then the desktop. The
    // metrics are rebuilt once more with the desktop gone, so a run at 144 DPI does not leave its
    // sizes to the next test.
    void TearDown() override
    {
        if (CKTToolbarCustomize::Active() != nullptr) CKTToolbarCustomize::Active()->DestroyWindow();
        bar.DestroyWindow();
        if (frame != nullptr) {
            // The accelerator table exists only after StageAllPages. Its handle and the menu's are
            // cleared before the frame's window goes, so nothing in that teardown meets a
            // destroyed handle.
            if (frame->m_hAccelTable != nullptr) ::DestroyAcceleratorTable(frame->m_hAccelTable);
            frame->m_hAccelTable = nullptr;
            ::DestroyMenu(frame->m_hMenuDefault);
            frame->m_hMenuDefault = nullptr;
            frame->DestroyWindow();
        }
        keyboard.reset();
        mouse.reset();
        tools.reset();
        desktop.reset();
        KTRebuildGlobalDataForTest();
        ToolbarResourcesTest::TearDown();
    }

    // The sheet with every page: a keyboard, a mouse and a user tools manager.
    void StageAllPages()
    {
        Stage(96, [this] {
            keyboard = std::make_unique<CKTKeyboardManager>();
            // Ctrl+O opens and F7 runs the nameless command. With FVIRTKEY the 'O' is a virtual
            // key code and not a character, and the count given to CreateAcceleratorTable has to
            // match this array.
            ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'O', ID_CUSTOMIZE_OPEN}, {FVIRTKEY, VK_F7, ID_CUSTOMIZE_NAMELESS}};
            frame->m_hAccelTable = ::CreateAcceleratorTable(keys, 2);
            mouse = std::make_unique<CKTMouseManager>();
            mouse->AddView(1, "Chart");
            mouse->AddView(2, "Grid");
            // Only view 2, "Grid", gets a command; "Chart" has none.
            mouse->SetCommandForView(2, ID_CUSTOMIZE_NAMELESS);
            tools = std::make_unique<CKTUserToolsManager>(ID_CUSTOMIZE_TOOLS, 33250, 33259);
            for (const char* name : {"Editor", "Viewer"}) {
                CKTUserTool* tool = tools->CreateNewTool();
                tool->m_strLabel = name;
                // The label doubles as the program name, so "Editor" runs /usr/bin/Editor.
                tool->SetCommand((CString("/usr/bin/") + name).GetString());
                tool->m_strArguments = "$(File)";
                tool->m_strInitialDirectory = "/tmp";
            }
        });
    }
    void Show(CPropertyPage* page)
    {
        ASSERT_TRUE(sheet->SetActivePage(page));
        marlevo::testkit::PumpAppUntilIdle();
    }

    // Held by pointer so that TearDown can release them in its own order, the desktop after the
    // managers.
    std::unique_ptr<marlevo::testkit::HeadlessDesktop> desktop;
    std::unique_ptr<CKTKeyboardManager> keyboard;
    std::unique_ptr<CKTMouseManager> mouse;
    std::unique_ptr<CKTUserToolsManager> tools;
    CFrameWnd* frame = nullptr;
    CKTToolBar bar;
    CKTToolbarCustomize* sheet = nullptr;
};

// The parameter is the desktop's DPI, which also ends the name of the stored picture.
class CommandsPagePicture : public PagesPictureTest, public ::testing::WithParamInterface<int> {};

TEST_P(CommandsPagePicture, FileCategoryWithItsCommands)
{
    Stage(GetParam());
    CKTCustomizePage* page = sheet->CustomizePage();
    page->CategoriesList().SetCurSel(0);
    // Selecting an entry in code sends no notification, so the page's handlers are called
    // directly: the category first, because that refills the commands list, then the command.
    page->HandleCategoryChange();
    page->CommandsList().SetCurSel(1);
    page->HandleCommandChange();
    page->CommandsList().SetFocus();
    marlevo::testkit::PumpAppUntilIdle();
    const CSize image = CKTToolBar::MenuImageSize();
    const CSize item = page->CommandsList().ItemSize();
    // The image is scaled from 96 DPI and the 6 is added unscaled. An image 16 wide would give 16
    // + 6 = 22 at 96 DPI and 24 + 6 = 30 at 144.
    EXPECT_EQ(item.cx, ::MulDiv(image.cx, GetParam(), 96) + 6) << "the scaled menu image and 6";
    EXPECT_GE(item.cy, ::MulDiv(image.cy, GetParam(), 96) + 6);
    CRect entry;
    page->CommandsList().GetItemRect(0, entry);
    EXPECT_EQ(entry.Height(), item.cy) << "the entries take the height";
    EXPECT_TRUE(Matches(*sheet, "customize_commands_page_" + std::to_string(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Dpis, CommandsPagePicture, ::testing::Values(96, 144));

TEST_F(PagesPictureTest, ToolbarsPage)
{
    // Staged without the managers, which this page's picture does without.
    Stage(96);
    ASSERT_TRUE(sheet->SetActivePage(sheet->ToolbarsPage()));
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_TRUE(Matches(*sheet, "customize_toolbars_page_96"));
}

TEST_F(PagesPictureTest, KeyboardPage)
{
    StageAllPages();
    CKTKeyboardPage* page = sheet->KeyboardPage();
    Show(page);
    CKTComboBox& categories = page->CategoryCombo();
    // Picks the last category and refills the list from it, so that "FileOpen" can be looked up
    // there.
    categories.SetCurSel(categories.GetCount() - 1);
    page->HandleCategoryChange();
    page->CommandsList().SetCurSel(page->CommandsList().FindStringExact(-1, "FileOpen"));
    // The search gives -1 for a missing text, which would clear the selection; stopping here tells
    // that apart from a mere difference in the picture.
    ASSERT_GE(page->CommandsList().GetCurSel(), 0);
    page->HandleCommandChange();
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_TRUE(Matches(*sheet, "customize_keyboard_page_96"));
}

TEST_F(PagesPictureTest, MousePage)
{
    StageAllPages();
    Show(sheet->MousePage());
    // Selects and focuses the second row. The last argument is the mask of the bits to change, so
    // both have to be named there as well.
    sheet->MousePage()->ViewList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_TRUE(Matches(*sheet, "customize_mouse_page_96"));
}

TEST_F(PagesPictureTest, OptionsPage)
{
    StageAllPages();
    Show(sheet->OptionsPage());
    EXPECT_TRUE(Matches(*sheet, "customize_options_page_96"));
}

TEST_F(PagesPictureTest, ToolsPage)
{
    StageAllPages();
    Show(sheet->ToolsPage());
    // The index counts from zero, so this is the second of the two tools.
    sheet->ToolsPage()->ToolsList().SelectItem(1);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_TRUE(Matches(*sheet, "customize_tools_page_96"));
}

TEST_F(PagesPictureTest, CommandsPageInThe2007Look)
{
    // The look is chosen before Stage, so the frame, toolbar and sheet are created and laid out in
    // it. The colour style is set before the manager that uses it is made current.
    CKTVisualManager2007::FreeStyleResources();
    CKTVisualManager2007::SelectColorStyle(CKTVisualManager2007::ColorStyleBlue);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2007));
    ASSERT_NE(dynamic_cast<CKTVisualManager2007*>(CKTVisualManager::Current()), nullptr);
    Stage(96);
    CKTCustomizePage* page = sheet->CustomizePage();
    page->CategoriesList().SetCurSel(0);
    page->HandleCategoryChange();
    page->CommandsList().SetCurSel(1);
    page->HandleCommandChange();
    page->CommandsList().SetFocus();
    marlevo::testkit::PumpAppUntilIdle();
    // The comparison needs the 2007 look still in place, so its result is kept, the base manager
    // is restored and the style resources are freed, and only then is the result checked.
    const bool matches = Matches(*sheet, "customize_commands_page_2007");
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    CKTVisualManager::DestroyCurrent(FALSE);
    CKTVisualManager2007::FreeStyleResources();
    EXPECT_TRUE(matches);
}

TEST_F(PagesPictureTest, NameDialog)
{
    Stage(96);
    CToolbarNameDlg dialog(frame);
    // Set before Create, which is when the dialog fills its controls from its members.
    dialog.m_strToolbarName = "My Toolbar";
    ASSERT_TRUE(dialog.Create(CToolbarNameDlg::kTemplateId, frame));
    dialog.SetWindowPos(nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    dialog.ShowWindow(SW_SHOW);
    marlevo::testkit::PumpAppUntilIdle();
    EXPECT_TRUE(Matches(dialog, "toolbar_name_dialog_96"));
    // The dialog was created modeless and is a local object, so its window is closed here, before
    // TearDown destroys the frame that owns it.
    dialog.DestroyWindow();
}

}  // namespace
}  // namespace customizepicturestest

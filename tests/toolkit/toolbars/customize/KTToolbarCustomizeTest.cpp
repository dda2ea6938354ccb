// The customisation sheet: its command categories built from a compiled
// menu and the user tools, its pages by flag, and its window putting the
// frame's toolbars into customise mode while the frame's other children
// are disabled.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/afxwin/CListBox.h"
#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/CStatic.h"
#include "platform/afxframe/CDockBar.h"
#include "platform/base/SystemProfile.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "tests/toolkit/toolbars/fixtures/menubar.h"
#include "toolkit/controls/customize/KTToolsPage.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/KTToolbarComboBoxButton.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTUserTool.h"
#include "toolkit/toolbars/KTUserToolsManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"

namespace customizesheettest {
namespace {

constexpr UINT kFirstTool = 33300, kLastTool = 33309;

std::vector<std::string> Texts(const CObList* list)
{
    std::vector<std::string> texts;
    if (list == nullptr) return texts;
    for (POSITION at = list->GetHeadPosition(); at != nullptr;)
        texts.emplace_back(static_cast<CKTToolbarButton*>(list->GetNext(at))->m_strText.GetString());
    return texts;
}

std::vector<std::string> Entries(CListBox& list)
{
    std::vector<std::string> entries;
    for (int index = 0; index < list.GetCount(); ++index) {
        CString text;
        list.GetText(index, text);
        entries.emplace_back(text.GetString());
    }
    return entries;
}

// A sheet that refuses to close while its tools check says no, or whose
// window cannot be made.
class TestSheet : public CKTToolbarCustomize {
public:
    using CKTToolbarCustomize::CKTToolbarCustomize;
    BOOL toolsValid = TRUE;
    BOOL failCreation = FALSE;
    BOOL CheckToolsBeforeClose(const CObList&) override { return toolsValid; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE && failCreation) return -1;
        return CKTToolbarCustomize::WindowProc(message, wParam, lParam);
    }
};

class SheetTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Customised", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 300)));
        frame->m_hMenuDefault = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_CUSTOMIZE_MENU));
        ASSERT_NE(frame->m_hMenuDefault, nullptr);
        for (const char* label : {"Tool &One", "Tool Two"}) tools.CreateNewTool()->m_strLabel = label;
    }
    void TearDown() override
    {
        if (CKTToolbarCustomize::Active() != nullptr) CKTToolbarCustomize::Active()->DestroyWindow();
        ::DestroyMenu(frame->m_hMenuDefault);
        frame->m_hMenuDefault = nullptr;
        frame->DestroyWindow();
        ToolbarResourcesTest::TearDown();
    }

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CFrameWnd* frame = nullptr;
    CKTUserToolsManager tools{ID_CUSTOMIZE_TOOLS, kFirstTool, kLastTool};
};

// The categories of a compiled menu: one per top-level menu in menu order,
// then "New Menu"; a command is listed once per category and once in "All
// Commands"; two sub-menus of one text count once; a command without menu
// text is named by its string; the tools category lists the user tools.
TEST_F(SheetTest, CategoriesComeFromTheMenusAndTheUserTools)
{
    CKTToolbarCustomize sheet(frame);
    const std::vector<std::string> order = toolbartest::SortedStrings(sheet.CategoryOrder());
    EXPECT_EQ(order, (std::vector<std::string>{"Edit", "File", "New Menu", "Tools"}));
    EXPECT_EQ(sheet.CategoryOrder().GetHead(), "File") << "menu order";
    EXPECT_EQ(sheet.CategoryOrder().GetTail(), "New Menu");
    struct Row {
        const char* category;
        std::vector<std::string> texts;
    };
    const Row rows[] = {
        {"File", {"Open", "Nameless Command", "Recent", "First", "Second"}},
        {"Edit", {"Open"}},
        {"Tools", {"Tool One", "Tool Two"}},
        {"New Menu", {"New Menu"}},
        {"All Commands", {"Open", "Nameless Command", "Recent", "First", "Second", "Tool One", "Tool Two", "New Menu"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.category);
        EXPECT_EQ(Texts(sheet.Category(row.category)), row.texts);
    }
    const CObList* file = sheet.Category("File");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(CKTToolbarCustomize::CountCategoryName(*file, "Recent"), 1);
    const CObList* newMenu = sheet.Category("New Menu");
    ASSERT_NE(newMenu, nullptr);
    auto* menuButton = dynamic_cast<CKTToolbarMenuButton*>(newMenu->GetHead());
    ASSERT_NE(menuButton, nullptr) << "a menu button";
    EXPECT_EQ(menuButton->m_nID, 0u);
    EXPECT_STREQ(sheet.CommandText(ID_CUSTOMIZE_OPEN), "Open");
    EXPECT_STREQ(sheet.CommandText(kFirstTool), "Tool One");
    EXPECT_EQ(sheet.CommandText(ID_CUSTOMIZE_TOOLS), nullptr) << "the placeholder is no command";
}

// The lists the pages fill: categories in creation order with "All
// Commands" last (only those with real commands unless all are asked
// for), and the commands of "All Commands" with their ids.
TEST_F(SheetTest, TheListsThePagesFill)
{
    CKTToolbarCustomize sheet(frame);
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 100, 100), frame, 10));
    sheet.FillCategoriesList(list, TRUE);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"File", "Edit", "Tools", "New Menu", "All Commands"}));
    list.ResetContent();
    sheet.FillCategoriesList(list, FALSE);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"File", "Edit", "Tools", "All Commands"}));
    EXPECT_EQ(list.GetItemDataPtr(0), sheet.Category("File"));
    sheet.FillAllCommandsList(list);
    ASSERT_EQ(list.GetCount(), 8);
    EXPECT_EQ(Entries(list)[0], "FileOpen") << "the path text of a command in a menu";
    EXPECT_EQ(Entries(list)[3], "FileRecentFirst");
    EXPECT_EQ(list.GetItemData(0), ID_CUSTOMIZE_OPEN);
    list.DestroyWindow();
}

// The Tools page exists with user tools, never with flag 0x80.
TEST_F(SheetTest, FlagNoToolsLeavesTheToolsPageOut)
{
    CKTToolbarCustomize withTools(frame, FALSE);
    ASSERT_NE(withTools.ToolsPage(), nullptr);
    EXPECT_GE(withTools.GetPageIndex(withTools.ToolsPage()), 0);
    CKTToolbarCustomize without(frame, FALSE, CKTToolbarCustomize::kDefaultFlags | CKTToolbarCustomize::kNoTools);
    EXPECT_EQ(without.ToolsPage(), nullptr);
    EXPECT_EQ(without.GetPageCount(), withTools.GetPageCount() - 1);
}

// The sheet's window puts every toolbar into customise mode and disables
// the frame's other children (bars stay enabled); closing restores both.
TEST_F(SheetTest, TheSheetWindowCustomisesTheBarsAndDisablesTheRest)
{
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame));
    CKTReBar rebar;
    ASSERT_TRUE(rebar.Create(frame));
    CKTOutlookBar outlook;
    ASSERT_TRUE(outlook.Create("Shortcuts", frame, CRect(300, 100, 400, 200), 0x3001, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    auto* dockBar = new CDockBar;  // deletes itself with its window
    ASSERT_TRUE(dockBar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_RIGHT, AFX_IDW_DOCKBAR_RIGHT));
    CStatic view;
    ASSERT_TRUE(view.Create("view", WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 200), frame, 20));
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(200, 100, 300, 200), frame, 21));
    struct Row {
        const char* what;
        CWnd* window;
        bool enabledWhileCustomising;
    };
    const Row rows[] = {
        {"toolbar", &bar, true},      {"rebar", &rebar, true},         {"Outlook bar", &outlook, true},
        {"dock bar", dockBar, true}, {"a view", &view, false},        {"a list", &list, false},
    };
    auto* sheet = new CKTToolbarCustomize(frame);  // deletes itself with its window
    ASSERT_TRUE(sheet->Create());
    EXPECT_EQ(CKTToolbarCustomize::Active(), sheet);
    EXPECT_TRUE(KTToolBarClass::IsCustomizeMode());
    for (const Row& row : rows) EXPECT_EQ(row.window->IsWindowEnabled() != FALSE, row.enabledWhileCustomising) << row.what;
    CString close;
    sheet->GetDlgItem(IDCANCEL)->GetWindowText(close);
    EXPECT_EQ(close, "Close");
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(CKTToolbarCustomize::Active(), nullptr) << "closed and gone";
    EXPECT_FALSE(KTToolBarClass::IsCustomizeMode());
    for (const Row& row : rows) EXPECT_TRUE(row.window->IsWindowEnabled()) << row.what << " enabled again";
    for (const Row& row : rows) row.window->DestroyWindow();
}

// A combo box listed in a category takes the items of the combo box of
// its command already on a bar.
TEST_F(SheetTest, AListedComboBoxTakesTheItemsOfTheOneOnABar)
{
    CKTToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(frame));
    auto* onBar = new CKTToolbarComboBoxButton(0x7F20, -1);
    onBar->AddItem("First");
    onBar->AddItem("Second");
    ASSERT_GE(bar.InsertButtonObject(onBar), 0);
    CKTToolbarCustomize sheet(frame, FALSE);
    CKTToolbarComboBoxButton fromMenu(0x7F20, -1);
    fromMenu.m_strText = "Stream";
    sheet.AddButton("Streams", fromMenu, -1);
    const CObList* listed = sheet.Category("Streams");
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ(listed->GetCount(), 1);
    const auto* copy = dynamic_cast<const CKTToolbarComboBoxButton*>(listed->GetHead());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCount(), 2);
    bar.DestroyWindow();
}

// The window list of an MDI frame's menu stands for its windows command in
// the menu's category.
TEST(SheetOverMdiTest, TheWindowListAddsTheWindowsCommand)
{
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    auto* frame = new CKTMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
    frame->m_uiWindowsDlgMenuId = 0x7F30;
    frame->m_strWindowsDlgMenuText = "&Windows...";
    CMenu window;
    window.CreatePopupMenu();
    window.AppendMenu(MF_STRING, 0xE130, "1 Stream");
    {
        CKTToolbarCustomize sheet(frame, FALSE);
        sheet.AddMenuCommands(&window, FALSE, "Window");
        const CObList* listed = sheet.Category("Window");
        ASSERT_NE(listed, nullptr);
        ASSERT_EQ(listed->GetCount(), 1);
        EXPECT_EQ(static_cast<const CKTToolbarButton*>(listed->GetHead())->m_nID, 0x7F30u);
    }
    frame->DestroyWindow();
}

// Cancel while the tools check refuses shows the Tools page and keeps the
// sheet; a window that cannot be made leaves customise mode off.
TEST_F(SheetTest, ARefusedToolsCheckKeepsTheSheetAndAFailedWindowLeavesTheModeOff)
{
    auto* sheet = new TestSheet(frame);
    ASSERT_TRUE(sheet->Create());
    sheet->toolsValid = FALSE;
    ASSERT_EQ(sheet->GetActiveIndex(), 0);
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    ASSERT_EQ(CKTToolbarCustomize::Active(), sheet);
    EXPECT_EQ(sheet->GetActivePage(), sheet->ToolsPage());
    sheet->toolsValid = TRUE;
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(CKTToolbarCustomize::Active(), nullptr);

    TestSheet failing(frame);
    failing.failCreation = TRUE;
    EXPECT_FALSE(failing.Create());
    EXPECT_FALSE(KTToolBarClass::IsCustomizeMode());
}

constexpr UINT kHelpButton = 9;
constexpr UINT kShowHelp = CKTToolbarCustomize::kDefaultFlags & ~CKTToolbarCustomize::kNoHelp;

CRect RectIn(const CWnd& parent, const CWnd& child)
{
    CRect rect;
    child.GetWindowRect(rect);
    parent.ScreenToClient(rect);
    return rect;
}

// Below the pages Close stands 8 pixels from the right edge; with Help shown,
// Help stands 8 pixels from the left edge level with Close and both 4
// pixels above the bottom; without Help, Close is 12 pixels above it.
TEST_F(SheetTest, TheBottomButtonsSitInTheCornersBelowThePages)
{
    struct Row {
        const char* what;
        UINT flags;
        bool help;
        int belowClose;
    };
    const Row rows[] = {{"without Help", CKTToolbarCustomize::kDefaultFlags, false, 12},
                        {"with Help", kShowHelp, true, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto* sheet = new CKTToolbarCustomize(frame, FALSE, row.flags);  // deletes itself with its window
        ASSERT_TRUE(sheet->Create());
        CRect client;
        sheet->GetClientRect(client);
        const CRect close = RectIn(*sheet, *sheet->GetDlgItem(IDCANCEL));
        EXPECT_EQ(client.right - close.right, 8);
        EXPECT_EQ(client.bottom - close.bottom, row.belowClose);
        CWnd* help = sheet->GetDlgItem(kHelpButton);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->IsWindowVisible() != FALSE, row.help);
        EXPECT_EQ(help->IsWindowEnabled() != FALSE, row.help);
        if (row.help) {
            const CRect place = RectIn(*sheet, *help);
            EXPECT_EQ(place.left, 8);
            EXPECT_EQ(place.top, close.top);
            EXPECT_EQ(CWnd::FromHandlePermanent(help->GetSafeHwnd()), &sheet->HelpButton());
            CString text;
            help->GetWindowText(text);
            EXPECT_TRUE(text.IsEmpty()) << "an image, no text";
            EXPECT_EQ(sheet->HelpButton().GetImageSize(), CSize(16, 16));
        }
        sheet->DestroyWindow();
    }
}

// A resizable sheet keeps Help level with Close as it is resized.
TEST_F(SheetTest, HelpFollowsCloseWhenTheSheetIsResized)
{
    auto* sheet = new CKTToolbarCustomize(frame, FALSE, kShowHelp | CKTToolbarCustomize::kResizable);
    ASSERT_TRUE(sheet->Create());
    CRect window;
    sheet->GetWindowRect(window);
    sheet->SetWindowPos(nullptr, 0, 0, window.Width() + 60, window.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
    const CRect close = RectIn(*sheet, *sheet->GetDlgItem(IDCANCEL));
    const CRect help = RectIn(*sheet, *sheet->GetDlgItem(kHelpButton));
    CRect client;
    sheet->GetClientRect(client);
    EXPECT_GT(close.bottom, client.bottom - 20) << "Close went down with the bottom edge";
    EXPECT_EQ(help.top, close.top);
    EXPECT_EQ(help.left, 8);
    sheet->DestroyWindow();
}

// The Help image: the bitmap with alpha on a display of more than 15 bits
// per pixel with alpha icons, else the keyed one; both are in the toolkit.
TEST_F(SheetTest, TheHelpImageFollowsTheDisplayDepth)
{
    const BOOL alpha = globalData.bUseAlphaIcons;
    const int depth = globalData.nBitsPerPixel;
    struct Row {
        BOOL alphaIcons;
        int bitsPerPixel;
        UINT image;
    };
    for (const Row& row : {Row{TRUE, 32, 17067}, Row{TRUE, 16, 17067}, Row{TRUE, 8, 16131}, Row{FALSE, 32, 16131}}) {
        SCOPED_TRACE(row.bitsPerPixel);
        globalData.bUseAlphaIcons = row.alphaIcons;
        globalData.nBitsPerPixel = row.bitsPerPixel;
        EXPECT_EQ(CKTToolbarCustomize::HelpImageId(), row.image);
        HBITMAP bitmap = ::LoadBitmap(KTGetResourceModule(), MAKEINTRESOURCE(row.image));
        EXPECT_NE(bitmap, nullptr);
        ::DeleteObject(bitmap);
    }
    globalData.bUseAlphaIcons = alpha;
    globalData.nBitsPerPixel = depth;
}

// The Help image follows the DPI: scaled with the button at 144 DPI, whether
// the process scales the bitmap itself or draws it scaled per monitor.
TEST(SheetDpiTest, TheHelpImageFollowsTheDpi)
{
    struct Row {
        const char* what;
        int dpi;
        bool perMonitor;
        LONG imageSize;
    };
    const Row rows[] = {{"96 DPI", 96, false, 16}, {"144 DPI", 144, false, 24}, {"144 DPI per monitor", 144, true, 24}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        marlevo::testkit::HeadlessDesktop desktop{1024, 768, row.dpi};
        if (row.perMonitor) ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
        KTRebuildGlobalDataForTest();
        auto* frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Customised", WS_POPUP | WS_VISIBLE, CRect(0, 0, 500, 300)));
        auto* sheet = new CKTToolbarCustomize(frame, FALSE, kShowHelp);  // deletes itself with its window
        ASSERT_TRUE(sheet->Create());
        marlevo::testkit::PumpAppUntilIdle();
        CKTButton& help = sheet->HelpButton();
        EXPECT_EQ(help.GetImageSize(), CSize(row.imageSize, row.imageSize));
        // The image as drawn: the extent of what differs from the face inside the border.
        CRect button, window;
        help.GetWindowRect(button);
        sheet->GetWindowRect(window);
        button.OffsetRect(-window.left, -window.top);
        marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
        ASSERT_TRUE(::PrintWindow(sheet->GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
        const uint32_t face = canvas.rgb(button.CenterPoint().x, button.top + 3);
        int left = button.right, right = button.left;
        for (int y = button.top + 4; y < button.bottom - 4; ++y)
            for (int x = button.left + 4; x < button.right - 4; ++x)
                if (canvas.rgb(x, y) != face) left = std::min(left, x), right = std::max(right, x + 1);
        EXPECT_GT(right - left, row.imageSize * 3 / 4) << "drawn at the image's size";
        EXPECT_LE(right - left, row.imageSize);
        sheet->DestroyWindow();
        frame->DestroyWindow();
        ResetSystemProfile();
    }
    KTRebuildGlobalDataForTest();
}

// The 2000-look option stays only under a look that can switch to it; the
// "no New" bit never stays.
TEST_F(SheetTest, TheLook2000OptionNeedsALookThatCanSwitch)
{
    constexpr UINT asked = CKTToolbarCustomize::kDefaultFlags | CKTToolbarCustomize::kLook2000 |
                           CKTToolbarCustomize::kNoNew;
    for (const bool xpLook : {false, true}) {
        SCOPED_TRACE(xpLook);
        CKTVisualManager::DestroyCurrent();
        std::unique_ptr<CKTVisualManager> xp(xpLook ? new CKTVisualManagerXP : nullptr);
        CKTToolbarCustomize sheet(frame, FALSE, asked);
        EXPECT_EQ((sheet.GetFlags() & CKTToolbarCustomize::kLook2000) != 0, !xpLook);
        EXPECT_EQ(sheet.GetFlags() & CKTToolbarCustomize::kNoNew, 0u);
    }
    CKTVisualManager::DestroyCurrent();
}

// A resizable sheet with flag 0x800 comes back at the size it had when it
// was closed; without the flag it opens at its own size.
TEST_F(SheetTest, ARememberingSheetComesBackAtItsLastSize)
{
    toolbartest::TemplateApp app;
    CRegistryStore::Instance().Reset();
    for (const bool remember : {false, true}) {
        SCOPED_TRACE(remember);
        const UINT flags = CKTToolbarCustomize::kDefaultFlags | CKTToolbarCustomize::kResizable |
                           (remember ? CKTToolbarCustomize::kRememberPlacement : 0);
        auto* first = new CKTToolbarCustomize(frame, FALSE, flags);
        ASSERT_TRUE(first->Create());
        CRect own;
        first->GetWindowRect(own);
        first->SetWindowPos(nullptr, 0, 0, own.Width() + 40, own.Height() + 20, SWP_NOMOVE | SWP_NOZORDER);
        first->DestroyWindow();
        auto* second = new CKTToolbarCustomize(frame, FALSE, flags);
        ASSERT_TRUE(second->Create());
        CRect again;
        second->GetWindowRect(again);
        EXPECT_EQ(again.Size(), remember ? CSize(own.Width() + 40, own.Height() + 20) : own.Size());
        second->DestroyWindow();
    }
    CRegistryStore::Instance().Reset();
}

}  // namespace
}  // namespace customizesheettest

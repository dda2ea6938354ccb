// The "Menu" page over a frame with a menu bar, in a sheet of its own: the
// frame-menu and context-menu combos, the animation written when the page
// closes, the reset asked first (a menu that cannot be loaded again is
// kept whole), the place of the next context popup, and a frame without a
// menu bar.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CMDIChildWnd.h"
#include "platform/afxframe/CMDIFrameWnd.h"
#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/base/Sound.h"
#include "platform/controls/ComboBox.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/MenuBarFixtures.h"
#include "tests/toolkit/toolbars/fixtures/menubar.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTMenuHash.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/customize/KTMenuPage.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

namespace menupagetest {
namespace {

std::vector<std::string> ComboTexts(CWnd& page, UINT id)
{
    std::vector<std::string> texts;
    CWnd* combo = page.GetDlgItem(int(id));
    const int count = int(combo->SendMessage(CB_GETCOUNT));
    for (int index = 0; index < count; ++index) {
        char text[128] = {};
        combo->SendMessage(CB_GETLBTEXT, WPARAM(index), LPARAM(text));
        texts.emplace_back(text);
    }
    return texts;
}

class MenuPageTest : public toolbartest::MenuBarTest {
protected:
    HMENU MakeMenu() override { return ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_DOCUMENT_MENU)); }
    void SetUp() override
    {
        MenuBarTest::SetUp();
        KTMenuOptions::Animation() = KTMenuOptions::kSystemAnimation;
        ::ClearRecordedSounds();
    }
    void TearDown() override
    {
        CloseSheet();
        KTMenuOptions::Animation() = KTMenuOptions::kSystemAnimation;
        MenuBarTest::TearDown();
    }
    // The page in a modeless sheet over the frame.
    CKTMenuPage& OpenPage(BOOL listDocumentMenus = TRUE)
    {
        page = new CKTMenuPage(frame, listDocumentMenus);
        sheet = new CKTPropertySheet("Customize", frame);
        sheet->AddSheetPage(page);
        EXPECT_TRUE(sheet->Create(frame));
        return *page;
    }
    void CloseSheet()
    {
        if (sheet == nullptr) return;
        sheet->DestroyWindow();
        delete sheet;
        delete page;
        sheet = nullptr;
        page = nullptr;
    }
    void Select(UINT combo, int index)
    {
        page->GetDlgItem(int(combo))->SendMessage(CB_SETCURSEL, WPARAM(index));
        page->SendMessage(WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), 0);
    }

    toolbartest::OwnTempFolder temp;
    CKTPropertySheet* sheet = nullptr;
    CKTMenuPage* page = nullptr;
};

// Without document menus only "Default Menu" is offered; the context menus
// begin with the line that means none.
TEST_F(MenuPageTest, TheCombosOfferTheDefaultMenuAndTheContextMenus)
{
    CKTContextMenuManager manager;
    HMENU edit = toolbartest::PopupMenuOf({ID_DOCUMENT_COPY});
    HMENU holder = ::CreateMenu();
    ::AppendMenuA(holder, MF_POPUP, UINT_PTR(edit), "Edit");
    ASSERT_TRUE(manager.AddMenu("Edit", 32768, holder));
    CKTMenuPage& shown = OpenPage();
    EXPECT_EQ(ComboTexts(shown, CKTMenuPage::kFrameMenus), (std::vector<std::string>{"Default Menu"}));
    EXPECT_EQ(ComboTexts(shown, CKTMenuPage::kContextMenus), (std::vector<std::string>{"---------------", "Edit"}));
    CString description;
    shown.GetDlgItemText(int(CKTMenuPage::kDescription), description);
    EXPECT_EQ(description, "Default application menu. Appears when no documents are open.");
    CloseSheet();
}

// The animation chosen is written into the menu options when the page
// closes: 3 for "Fade", 999 for "[Default]".
TEST_F(MenuPageTest, TheAnimationIsWrittenWhenThePageCloses)
{
    struct Row {
        int item;
        int stored;
    };
    for (const Row& row : {Row{3, 3}, Row{4, KTMenuOptions::kSystemAnimation}, Row{0, 0}}) {
        SCOPED_TRACE(row.item);
        KTMenuOptions::Animation() = 1;
        OpenPage();
        EXPECT_EQ(ComboTexts(*page, CKTMenuPage::kAnimations),
                  (std::vector<std::string>{"None", "Unfold", "Slide", "Fade", "[Default]"}));
        Select(CKTMenuPage::kAnimations, row.item);
        EXPECT_EQ(KTMenuOptions::Animation(), 1) << "nothing changes while the page is open";
        CloseSheet();
        EXPECT_EQ(KTMenuOptions::Animation(), row.stored);
    }
}

// Resetting the default menu asks first: No changes nothing; a menu that
// cannot be loaded again keeps the old menu whole and beeps; Yes with the
// resource loads a new menu for the bar and destroys the old one.
TEST_F(MenuPageTest, TheResetAsksAndAFailedReloadKeepsTheMenu)
{
    struct Row {
        const char* what;
        UINT resourceId;
        int answer;
        bool replaced;
        size_t beeps;
    };
    const Row rows[] = {
        {"answered No", IDR_DOCUMENT_MENU, IDNO, false, 0},
        {"a resource that does not load", 9999, IDYES, false, 1},
        {"answered Yes", IDR_DOCUMENT_MENU, IDYES, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        bar.SetDefaultMenuResId(row.resourceId);
        OpenPage();
        HMENU before = bar.GetDefaultMenu();
        ASSERT_NE(before, nullptr);
        ::ClearRecordedSounds();
        marlevo::testkit::ScriptedMessageBoxAnswerer answers({{"reset the menu 'Default Menu'", MessageBoxAnswer{row.answer}}});
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTMenuPage::kResetFrame, BN_CLICKED), 0);
        EXPECT_EQ(answers.Remaining(), 0u);
        size_t beeps = 0;
        for (const SoundRecord& sound : ::RecordedSounds()) beeps += sound.beep && sound.type == UINT(-1);
        EXPECT_EQ(beeps, row.beeps);
        EXPECT_EQ(bar.GetDefaultMenu() != before, row.replaced);
        EXPECT_EQ(::IsMenu(before) != FALSE, !row.replaced) << "the old menu is destroyed only when replaced";
        EXPECT_EQ(bar.GetCount(), 4) << "the bar shows the menu's four items";
        CloseSheet();
        if (row.replaced) menu = bar.GetDefaultMenu();  // the fixture destroys the menu it knows
    }
}

// A second context popup opens where the first was moved; the first opens
// at (100, 100).
TEST_F(MenuPageTest, TheNextContextPopupOpensWhereTheLastWasMoved)
{
    CKTContextMenuManager manager;
    for (const char* name : {"First", "Second"}) {
        HMENU holder = ::CreateMenu();
        ::AppendMenuA(holder, MF_POPUP, UINT_PTR(toolbartest::PopupMenuOf({ID_DOCUMENT_COPY})), name);
        ASSERT_TRUE(manager.AddMenu(name, name[0] == 'F' ? 32768 : 32769, holder));
    }
    CKTMenuPage::RememberedPoint() = CPoint(100, 100);
    OpenPage();
    Select(CKTMenuPage::kContextMenus, 1);
    CKTPopupMenu* first = page->ContextPopup();
    ASSERT_NE(first, nullptr);
    CRect rect;
    first->GetWindowRect(rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(100, 100));
    first->SetWindowPos(nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Select(CKTMenuPage::kContextMenus, 2);
    CKTPopupMenu* second = page->ContextPopup();
    ASSERT_NE(second, nullptr);
    second->GetWindowRect(rect);
    EXPECT_EQ(rect.TopLeft(), CPoint(150, 120));
    CloseSheet();
    CKTMenuPage::RememberedPoint() = CPoint(100, 100);
}

// Without a menu bar the frame menus cannot be customised.
TEST_F(MenuPageTest, WithoutAMenuBarTheFrameMenusCannotBeCustomised)
{
    bar.DestroyWindow();
    CKTMenuPage& shown = OpenPage();
    CString description;
    shown.GetDlgItemText(int(CKTMenuPage::kDescription), description);
    EXPECT_EQ(description, "Cannot customize menus!");
    EXPECT_FALSE(shown.GetDlgItem(int(CKTMenuPage::kFrameMenus))->IsWindowEnabled());
    EXPECT_FALSE(shown.GetDlgItem(int(CKTMenuPage::kResetFrame))->IsWindowEnabled());
    CloseSheet();
}

// The page with a document type whose shared menu the frame may show.
class DocumentMenuPageTest : public MenuPageTest {
protected:
    void SetUp() override
    {
        MenuPageTest::SetUp();
        documents = new CMultiDocTemplate(IDR_DOCUMENT_MENU, nullptr, nullptr, nullptr);
        app.AddDocTemplate(documents);  // the application deletes it
        ASSERT_NE(documents->m_hMenuShared, nullptr);
    }
    CString Description()
    {
        CString text;
        page->GetDlgItemText(int(CKTMenuPage::kDescription), text);
        return text;
    }

    toolbartest::TemplateApp app;
    CMultiDocTemplate* documents = nullptr;
};

// The document type's menu is offered before "Default Menu" only with the
// option that lists document menus.
TEST_F(DocumentMenuPageTest, TheDocumentMenusAreListedWithTheOption)
{
    for (const auto& [listed, texts] : {std::pair{TRUE, std::vector<std::string>{"Stream", "Default Menu"}},
                                        std::pair{FALSE, std::vector<std::string>{"Default Menu"}}}) {
        SCOPED_TRACE(listed);
        OpenPage(listed);
        EXPECT_EQ(ComboTexts(*page, CKTMenuPage::kFrameMenus), texts);
        CloseSheet();
    }
}

// When the frame shows another menu while the page is open, the bar tells
// the page, which selects that menu's document type with its description.
TEST_F(DocumentMenuPageTest, AMenuTheFrameShowsIsSelectedOnThePage)
{
    OpenPage();
    ASSERT_EQ(int(page->GetDlgItem(int(CKTMenuPage::kFrameMenus))->SendMessage(CB_GETCURSEL)), 1);
    ASSERT_TRUE(bar.CreateFromMenu(documents->m_hMenuShared));
    EXPECT_EQ(int(page->GetDlgItem(int(CKTMenuPage::kFrameMenus))->SendMessage(CB_GETCURSEL)), 0);
    EXPECT_EQ(Description(), "A transport stream under analysis");
    EXPECT_EQ(page->ShownMenu(), documents->m_hMenuShared);
    ASSERT_TRUE(bar.CreateFromMenu(menu));
    EXPECT_EQ(int(page->GetDlgItem(int(CKTMenuPage::kFrameMenus))->SendMessage(CB_GETCURSEL)), 1);
    EXPECT_EQ(Description(), "Default application menu. Appears when no documents are open.");
    CloseSheet();
    EXPECT_EQ(bar.GetMenuPage(), nullptr) << "the page leaves the bar when it closes";
}

// A view that draws nothing, for the frames of a document.
class PlainView : public CView {
public:
    void OnDraw(CDC*) override {}
};

// Resetting a document type's menu gives the new menu to the open frames of
// its documents that showed the old one; a frame showing another menu keeps
// it.
TEST_F(DocumentMenuPageTest, AResetDocumentMenuReachesTheOpenFramesOfTheDocuments)
{
    auto* main = new CMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(main->Create(nullptr, "Streams", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
    auto* document = new CDocument;  // deleted with its last view
    documents->AddDocument(document);
    HMENU other = ::CreateMenu();
    HMENU old = documents->m_hMenuShared;
    CMDIChildWnd* children[2] = {};
    for (CMDIChildWnd*& child : children) {
        child = new CMDIChildWnd;  // deletes itself with its window
        ASSERT_TRUE(child->Create(nullptr, "Stream", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150),
                                  main));
        auto* view = new PlainView;  // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), child, AFX_IDW_PANE_FIRST));
        document->AddView(view);
    }
    children[0]->m_hMenuShared = old;
    children[1]->m_hMenuShared = other;
    OpenPage();
    Select(CKTMenuPage::kFrameMenus, 0);
    marlevo::testkit::ScriptedMessageBoxAnswerer answers({{"reset the menu 'Stream'", MessageBoxAnswer{IDYES}}});
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTMenuPage::kResetFrame, BN_CLICKED), 0);
    EXPECT_EQ(answers.Remaining(), 0u);
    EXPECT_NE(documents->m_hMenuShared, old);
    EXPECT_FALSE(::IsMenu(old)) << "the old menu is gone";
    EXPECT_EQ(children[0]->m_hMenuShared, documents->m_hMenuShared);
    EXPECT_EQ(children[1]->m_hMenuShared, other);
    CloseSheet();
    main->DestroyWindow();
    ::DestroyMenu(other);
}

// A context popup the user closes tells the page: nothing is selected and
// the reset is unavailable.
TEST_F(MenuPageTest, AClosedContextPopupTellsThePage)
{
    CKTContextMenuManager manager;
    HMENU holder = ::CreateMenu();
    ::AppendMenuA(holder, MF_POPUP, UINT_PTR(toolbartest::PopupMenuOf({ID_DOCUMENT_COPY})), "Edit");
    ASSERT_TRUE(manager.AddMenu("Edit", 32768, holder));
    OpenPage();
    Select(CKTMenuPage::kContextMenus, 1);
    CKTPopupMenu* popup = page->ContextPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(page->GetDlgItem(int(CKTMenuPage::kResetContext))->IsWindowEnabled());
    popup->SendMessage(WM_CLOSE);
    EXPECT_EQ(page->ContextPopup(), nullptr);
    EXPECT_EQ(int(page->GetDlgItem(int(CKTMenuPage::kContextMenus))->SendMessage(CB_GETCURSEL)), 0);
    EXPECT_FALSE(page->GetDlgItem(int(CKTMenuPage::kResetContext))->IsWindowEnabled());
    CloseSheet();
    CKTMenuPage::RememberedPoint() = CPoint(100, 100);
}

}  // namespace
}  // namespace menupagetest

namespace menupagetest {
namespace {

// The sheet's text is compared with a tolerance for font rasterisers.
constexpr int kSheetTextTolerance = 8;

// The customisation sheet on its menu page, in the base look, at 96 and
// 144 DPI.
TEST(MenuPagePictureTest, TheSheetOnItsMenuPageAt96And144Dpi)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        marlevo::testkit::HeadlessDesktop desktop{1024, 768, dpi};
        KTRebuildGlobalDataForTest();  // the toolkit's metrics at the desktop's DPI
        const HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_toolbartests());
        KTMenuOptions::MenuShadows() = FALSE;
        auto* frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
        CKTMenuBar bar;
        ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81A));
        HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_DOCUMENT_MENU));
        ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE));
        CKTContextMenuManager manager;
        HMENU holder = ::CreateMenu();
        ::AppendMenuA(holder, MF_POPUP, UINT_PTR(toolbartest::PopupMenuOf({ID_DOCUMENT_COPY})), "Edit");
        ASSERT_TRUE(manager.AddMenu("Edit", 32768, holder));
        // With its Help button, whose image follows the DPI.
        auto* sheet = new CKTToolbarCustomize(frame, FALSE, CKTToolbarCustomize::kDefaultFlags &
                                                                ~CKTToolbarCustomize::kNoHelp);  // deletes itself
        ASSERT_TRUE(sheet->Create());
        ASSERT_TRUE(sheet->SetActivePage(sheet->MenuPage()));
        sheet->SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        marlevo::testkit::PumpAppUntilIdle();
        CRect window;
        sheet->GetWindowRect(window);
        marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
        ASSERT_TRUE(::PrintWindow(sheet->GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
        const std::string name = "customize_menu_page_" + std::to_string(dpi);
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/" + name + ".png",
            kSheetTextTolerance, name));
        sheet->DestroyWindow();
        bar.DestroyWindow();
        frame->DestroyWindow();
        ::DestroyMenu(menu);
        KTMenuOptions::MenuShadows() = TRUE;
        KTMenuOptions::Animation() = KTMenuOptions::kSystemAnimation;
        AfxSetResourceHandle(previous);
    }
    KTRebuildGlobalDataForTest();
}

}  // namespace
}  // namespace menupagetest

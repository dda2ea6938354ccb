// The list-navigation sheet: the application's preferences laid out at 96
// and 144 DPI (sheet growth, the hidden tab row above the client area, the
// list strip, the page below its header, the controls moved down, the
// header drawn by the sheet, the buttons in the corner), pages added before
// and after the window exists, groups in the list, refused switches, the
// navigation width and icons, and Enter ending the modal run.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/controls/CommCtrl.h"
#include "platform/gdi/ImageList.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "res/app/resource.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/themes/KTVisualManager.h"

// Builds real property sheets on a headless desktop and compares their window rectangles, list
// entries, images and active pages with expected values. ResourcesOfTheTests switches the resource
// handle to the test module returned by this function, so that the dialog templates and bitmaps
// are found; the fixtures keep one beside their desktop. Most tests set the look, add pages, make
// the sheet modeless and then inspect it, while one runs DoModal with scripted steps. Look and
// width are set before the window exists, because the navigation strip is built while the sheet is
// being created.
HINSTANCE MarlevoResources_dialogtests();

namespace {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PressKey;
using marlevo::testkit::PumpUntilIdle;
using sheettest::MemoryPage;
using sheettest::PlainMemoryPage;
using sheettest::PreferencesSheet;
using sheettest::RectIn;
using sheettest::ScriptedSheet;

class ResourcesOfTheTests {
public:
    // The initializer reads the current handle before the body replaces it, so the destructor can
    // restore exactly what was set before.
    ResourcesOfTheTests() : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(MarlevoResources_dialogtests()); }
    ~ResourcesOfTheTests() { AfxSetResourceHandle(m_previous); }

private:
    HINSTANCE m_previous;
};

// The size of a plain platform sheet with the same pages and flags.
CSize PlainSheetSize()
{
    CPropertySheet plain("Preferences");
    CPropertyPage application(IDD_SETTINGS_APPLICATION);
    CPropertyPage backup(IDD_SETTINGS_BACKUP);
    // The flag, the unstacked tabs and both pages must be in place before Create, which sizes the
    // frame from them.
    plain.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    plain.EnableStackedTabs(FALSE);
    plain.AddPage(&application);
    plain.AddPage(&backup);
    // Without WS_VISIBLE the sheet stays hidden; only its computed size is wanted.
    plain.Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    CRect window;
    plain.GetWindowRect(window);
    plain.DestroyWindow();
    return window.Size();
}

class PreferencesLayoutTest : public ::testing::TestWithParam<int> {
protected:
    // The desktop is declared first, so it exists before the resource handle changes and outlives
    // the restoring of it. The test parameter is its DPI.
    HeadlessDesktop desktop{1280, 1024, GetParam()};
    ResourcesOfTheTests resources;
};

TEST_P(PreferencesLayoutTest, TheListStripThePageBelowItsHeaderAndTheButtonsInTheCorner)
{
    // The baseline is measured on the same desktop, hence at the same DPI, and its window is gone
    // before the sheet under test is made.
    const CSize plain = PlainSheetSize();
    PreferencesSheet sheet;
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    const HWND hwnd = sheet.GetSafeHwnd();
    // Only the margin scales with the DPI. The 160 of the strip and the 50 of the header are
    // expected unscaled at both settings.
    const int m = globalUtils.ScaleIntForWindow(5, hwnd);

    // The tab row lies above the client area, hidden; r is its height plus the margin.
    CRect item;
    ASSERT_TRUE(::SendMessageA(sheet.Tabs(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)));
    // With a tab 20 pixels high and a margin of 5, r is 25 and the tab control starts at -25.
    const int r = item.Height() + m;
    const CRect tabs = RectIn(hwnd, sheet.Tabs());
    EXPECT_EQ(tabs.top, -r);
    EXPECT_EQ(tabs.left, 160);
    EXPECT_FALSE(::IsWindowVisible(sheet.Tabs()));

    CRect window;
    sheet.GetWindowRect(window);
    EXPECT_EQ(window.Width(), plain.cx + 160);
    // The height gains the header and four margins and loses the tab row that moved out of sight:
    // with m = 5 and r = 25 that is 50 + 20 - 25, so 45 pixels more than the plain sheet.
    EXPECT_EQ(window.Height(), plain.cy + 50 + 4 * m - r);

    CRect client;
    sheet.GetClientRect(client);
    const HWND list = ::GetDlgItem(hwnd, CKTPropertySheet::kListId);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, sheet.GetNavigationControl()->GetSafeHwnd());
    // The list is inset by one pixel within the 160-pixel strip, so it runs from 1 to 159, and it
    // ends three pixels above the bottom of the hidden tab control.
    EXPECT_EQ(RectIn(hwnd, list), CRect(1, 1, 159, tabs.bottom - 3));

    // The page lies right of the list; its controls sit 50 pixels below their template places.
    const CRect page = RectIn(hwnd, sheet.application.GetSafeHwnd());
    EXPECT_GE(page.left, 160);
    // These are dialog units; MapDialogRect turns them into pixels with the page's own font, so
    // the expected top follows the DPI before the fixed 50 is added.
    CRect templated(7, 7, 147, 17);
    sheet.application.MapDialogRect(templated);
    EXPECT_EQ(RectIn(sheet.application.GetSafeHwnd(), sheet.application.GetDlgItem(IDC_SHOW_PIDS_HEX)->GetSafeHwnd()).top,
              templated.top + 50);

    // The header strip is the sheet's to draw, with the page's index; its right edge
    // stops at the sheet's frame.
    sheet.headerCalls.clear();
    sheet.application.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ASSERT_FALSE(sheet.headerCalls.empty());
    const CRect header = sheet.headerCalls.back().rect;
    EXPECT_EQ(sheet.headerCalls.back().page, 0);
    EXPECT_EQ(header.top, 0);
    EXPECT_EQ(header.bottom, 50);
    CRect sheetWindow;
    sheet.GetWindowRect(sheetWindow);
    // The sheet's right edge is moved from screen to page coordinates, the system the header
    // rectangle uses. The y value plays no part in the comparison.
    CPoint sheetRight(sheetWindow.right, 0);
    sheet.application.ScreenToClient(&sheetRight);
    EXPECT_LT(header.right, sheetRight.x);
    // The strip may stop short of the frame by at most four margins, which is 20 pixels when m is
    // 5.
    EXPECT_GE(header.right, sheetRight.x - 4 * m);

    // OK and Cancel end in the corner; the hidden Apply loses its mnemonic.
    const CRect ok = RectIn(hwnd, sheet.Item(IDOK));
    const CRect cancel = RectIn(hwnd, sheet.Item(IDCANCEL));
    EXPECT_EQ(cancel.right, client.right - m);
    EXPECT_EQ(cancel.bottom, client.bottom - m);
    EXPECT_EQ(ok.bottom, client.bottom - m);
    EXPECT_LT(ok.right, cancel.left);
    // The text is compared exactly, so a remaining ampersand would fail the test.
    char apply[32] = {};
    ::GetWindowTextA(sheet.Item(ID_APPLY_NOW), apply, sizeof apply);
    EXPECT_STREQ(apply, "Apply");
    EXPECT_FALSE(::IsWindowVisible(sheet.Item(ID_APPLY_NOW)));
}

INSTANTIATE_TEST_SUITE_P(Dpi, PreferencesLayoutTest, ::testing::Values(96, 144));

class SheetListTest : public ::testing::Test {
protected:
    HeadlessDesktop desktop{1024, 768};
    ResourcesOfTheTests resources;
};

TEST_F(SheetListTest, ClickingTheSecondEntryShowsTheBackupPageAndEnterEndsWithOk)
{
    PreferencesSheet sheet;
    std::string shown;
    // The steps run in order while DoModal is active. The second one captures by reference, so the
    // string it fills has to outlive the modal run.
    sheet.steps = {
        [](ScriptedSheet& s) {
            auto& list = static_cast<CKTListBox&>(*s.GetNavigationControl());
            CRect entry;
            // Entry 1 is the second page here because this list has no group captions to shift the
            // numbering.
            list.GetItemRect(1, entry);
            CPoint centre = entry.CenterPoint();
            // The item rectangle is in list coordinates, while the click is given in screen
            // coordinates.
            list.ClientToScreen(&centre);
            marlevo::testkit::ClickAt(centre);
        },
        [&](ScriptedSheet& s) {
            char caption[64] = {};
            CPropertyPage* active = s.GetActivePage();
            // The page's window text is read before Enter closes the sheet, since the page window
            // is gone once DoModal returns.
            if (active != nullptr) ::GetWindowTextA(active->GetSafeHwnd(), caption, sizeof caption);
            shown = caption;
            PressKey(VK_RETURN);
        },
    };
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(shown, "Backup Management");
}

TEST_F(SheetListTest, PagesAddedBeforeAndAfterTheWindowTakeTheSheetsSettingsAndAnEntry)
{
    ScriptedSheet sheet("Pages");
    sheet.SetLook(CKTPropertySheet::LookList, 120);
    sheet.EnableThemedLook(TRUE);
    // Set before any page is added, because the expectations below show AddSheetPage handing these
    // settings to the page at once, without a window.
    sheet.Impl().m_bEraseChildBackgrounds = TRUE;
    MemoryPage first("First");
    PlainMemoryPage plain("Plain");
    sheet.AddSheetPage(&first);
    sheet.AddSheetPage(&plain);
    EXPECT_TRUE(first.IsThemed());
    EXPECT_TRUE(first.Impl().m_bEraseChildBackgrounds);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    CKTListBox& list = sheet.GetNavigationList();
    EXPECT_EQ(list.GetCount(), 1) << "the plain page gets only its tab";

    // Sent before the later pages join, so that the page called Later can show it enters with
    // backstage mode already on.
    sheet.SendMessage(VIVI_ONSETCONTROBACKSTAGEMMODE);
    MemoryPage later("Later");
    PlainMemoryPage plainLater("Plain later");
    sheet.AddSheetPage(&later);
    sheet.AddSheetPage(&plainLater);
    EXPECT_TRUE(later.IsThemed());
    EXPECT_TRUE(later.Impl().m_bBackstageMode);
    EXPECT_TRUE(later.Impl().m_bEraseChildBackgrounds);
    ASSERT_EQ(list.GetCount(), 2);
    // The item data holds the page pointer. Later is the third page but entry 1, because the plain
    // page before it has no entry; list positions therefore must not be used as page indexes.
    EXPECT_EQ(reinterpret_cast<CPropertyPage*>(list.GetItemData(1)), &later);
    EXPECT_EQ(::SendMessageA(sheet.Tabs(), TCM_GETITEMCOUNT, 0, 0), 4);
    // The two later pages were declared after the sheet and are destructed before it, so the
    // window is taken down while every page still exists.
    sheet.DestroyWindow();
}

class SheetGroupsTest : public SheetListTest {
protected:
    void SetUp() override
    {
        // The order of the calls fixes the list: General, One, Two, Network, Three, Four. A group
        // covers the pages added after it, up to the next group.
        sheet.SetLook(CKTPropertySheet::LookList, 150);
        sheet.EnableThemedLook(TRUE);
        sheet.AddNavigationGroup("General");
        sheet.AddSheetPage(pages[0]);
        sheet.AddSheetPage(pages[1]);
        sheet.AddNavigationGroup("Network");
        sheet.AddSheetPage(pages[2]);
        sheet.AddSheetPage(pages[3]);
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
    }
    // Destroys the window while the page members are still alive; they are destructed before the
    // sheet.
    void TearDown() override { sheet.DestroyWindow(); }
    void Select(int entry)
    {
        // Setting the selection from code does not make a list box notify its parent, so
        // LBN_SELCHANGE is sent by hand, as a user's click would cause it.
        CKTListBox& list = sheet.GetNavigationList();
        list.SetCurSel(entry);
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(CKTPropertySheet::kListId, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    }

    ScriptedSheet sheet{"Groups"};
    MemoryPage one{"One"}, two{"Two"}, three{"Three"}, four{"Four"};
    MemoryPage* pages[4]{&one, &two, &three, &four};
};

TEST_F(SheetGroupsTest, TwoCaptionsAndFourPagesMakeSixEntriesWithPageImageIndexes)
{
    CKTListBox& list = sheet.GetNavigationList();
    ASSERT_EQ(list.GetCount(), 6);
    const std::vector<bool> captions{true, false, false, true, false, false};
    // -1 marks a caption. Any other number is both the page index and the expected image index, so
    // entry 4 stands for page 2 with image 2.
    const std::vector<int> pageOf{-1, 0, 1, -1, 2, 3};
    for (int entry = 0; entry < 6; ++entry) {
        EXPECT_EQ(list.IsCaptionItem(entry) != FALSE, captions[size_t(entry)]) << entry;
        if (pageOf[size_t(entry)] < 0) continue;
        EXPECT_EQ(reinterpret_cast<CPropertyPage*>(list.GetItemData(entry)), pages[pageOf[size_t(entry)]]);
        EXPECT_EQ(list.GetItemImage(entry), pageOf[size_t(entry)]) << entry;
    }
    // The image indexes are assigned even though no icons were set on this sheet.
    EXPECT_FALSE(sheet.HasCustomImages());
}

TEST_F(SheetGroupsTest, SelectingEntriesSwitchesPagesAndCaptionsChangeNothing)
{
    // Two captions lie above this entry, so entry 4 leads to page 2.
    Select(4);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_TRUE(pages[2]->IsWindowVisible());
    Select(3);  // the "Network" caption
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    Select(2);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(sheet.GetNavigationList().GetCurSel(), 2);
}

TEST_F(SheetGroupsTest, AFailingValidationKeepsThePageAndTheListOnIt)
{
    pages[0]->refuseToLeave = TRUE;
    Select(5);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.GetNavigationList().GetCurSel(), 1) << "the active page's entry is selected again";
    // One call means that selecting the old entry again did not run the validation a second time.
    EXPECT_EQ(pages[0]->killActiveCalls, 1);
    pages[0]->refuseToLeave = FALSE;
    // The same choice now succeeds, so the refusal left nothing behind that blocks later switches.
    Select(5);
    EXPECT_EQ(sheet.GetActiveIndex(), 3);
}

TEST_F(SheetListTest, ANegativeNavigationWidthIsComputedOnceAndKept)
{
    ScriptedSheet sheet("Width");
    // A negative width asks the sheet to work it out from its contents when the navigation is
    // made.
    sheet.SetLook(CKTPropertySheet::LookList, -1);
    MemoryPage shortPage("Ab");
    MemoryPage longPage("A much longer page label");
    sheet.AddSheetPage(&shortPage);
    sheet.AddSheetPage(&longPage);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    const int computed = sheet.GetNavigationWidth();
    EXPECT_EQ(computed, sheet.CalcNavigationWidth());
    EXPECT_GT(computed, 20);
    // The list strip follows it, and later layouts keep it.
    EXPECT_EQ(RectIn(sheet.GetSafeHwnd(), sheet.GetNavigationList().GetSafeHwnd()).right, computed - 1);
    // A second layout must use the stored width; computing or adding to it again would show up as
    // a different value.
    sheet.LayoutNavigationAndPages(nullptr, FALSE);
    EXPECT_EQ(sheet.GetNavigationWidth(), computed);
    sheet.DestroyWindow();
}

TEST_F(SheetListTest, TheApplicationsHeaderStripBecomesTheListsImages)
{
    PreferencesSheet sheet;
    // Icons are loaded before the window exists, and the list made afterwards picks up the image
    // indexes.
    ASSERT_TRUE(sheet.SetNavigationIcons(IDB_PREFERENCES_HEADERS, 48));
    EXPECT_TRUE(sheet.HasAlphaNavigationImages());
    int width = 0, height = 0;
    ImageList_GetIconSize(sheet.GetNavigationImages().GetSafeHandle(), &width, &height);
    EXPECT_EQ(CSize(width, height), CSize(48, 48));
    EXPECT_EQ(sheet.GetNavigationImages().GetImageCount(), 7);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    // Without captions, entry and page numbers agree, so entry 1 shows image 1.
    EXPECT_EQ(sheet.GetNavigationList().GetItemImage(1), 1);
    sheet.DestroyWindow();

    ScriptedSheet missing("Missing");
    // A bitmap that cannot be loaded gives FALSE and leaves no image list handle behind.
    EXPECT_FALSE(missing.SetNavigationIcons(4711, 16));
    EXPECT_EQ(missing.GetNavigationImages().GetSafeHandle(), nullptr);
}

// Asks the active page to let go while the sheet builds its navigation.
class KillActiveAtSetUpSheet : public ScriptedSheet {
public:
    KillActiveAtSetUpSheet() : ScriptedSheet("Set-up") {}
    CWnd* CreateNavigation() override
    {
        // The question is asked before the base class builds the control, so the answer dates from
        // the middle of the set-up.
        answerDuringSetUp = SendKillActive();
        return ScriptedSheet::CreateNavigation();
    }
    // Sends the page the notification a sheet sends before leaving it, without attempting a
    // switch. An answer of 0 lets the page go and any other value keeps it. The active page is
    // used unchecked, so the sheet needs at least one page.
    LRESULT SendKillActive()
    {
        PSHNOTIFY notify{};
        notify.hdr.hwndFrom = GetSafeHwnd();
        notify.hdr.code = PSN_KILLACTIVE;
        return GetActivePage()->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
    }
    // Starts at a value other than the expected 0, so the test also fails if CreateNavigation
    // never runs.
    LRESULT answerDuringSetUp = -1;
};

TEST_F(SheetListTest, KillActiveDuringTheSheetsSetUpRunsNoValidation)
{
    KillActiveAtSetUpSheet sheet;
    sheet.SetLook(CKTPropertySheet::LookList, 100);
    MemoryPage page("Page");
    // The page refuses from the start, so a validation during set-up would give a nonzero answer
    // and a call count of 1.
    page.refuseToLeave = TRUE;
    sheet.AddSheetPage(&page);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    EXPECT_EQ(sheet.answerDuringSetUp, 0);
    EXPECT_EQ(page.killActiveCalls, 0);
    EXPECT_NE(sheet.SendKillActive(), 0) << "afterwards a failing validation keeps the page";
    EXPECT_EQ(page.killActiveCalls, 1);
    sheet.DestroyWindow();
}

TEST_F(SheetListTest, APageInAPlainSheetMovesNothingAndDrawsNoHeader)
{
    CPropertySheet plain("Plain");
    CKTPropertyPage page(IDD_SETTINGS_BACKUP);
    page.EnableThemedLook(TRUE);
    plain.AddPage(&page);
    ASSERT_TRUE(plain.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE));
    // The parent is a platform sheet and not a toolkit sheet, so the page reports none, and
    // without one it has no header to make room for.
    EXPECT_EQ(page.GetParentSheet(), nullptr);
    CRect templated(7, 7, 207, 17);
    page.MapDialogRect(templated);
    // The control stays at its template position, in contrast to the 50-pixel shift under the list
    // look.
    EXPECT_EQ(RectIn(page.GetSafeHwnd(), page.GetDlgItem(IDC_ENABLED)->GetSafeHwnd()).TopLeft(), templated.TopLeft());
    EXPECT_TRUE(page.GetHeaderRect().IsRectEmpty());
    EXPECT_TRUE(page.IsThemed());
    plain.DestroyWindow();
}

}  // namespace

// The "Mouse" page in the customisation sheet over a mouse manager with
// three views given out of order: the views sorted case-sensitively, the
// radio buttons, command list and description for a view with and without
// a stored command, Associate without a pick, the item-change mask that
// acts, and the column width without icons.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/customize/CustomizeFixtures.h"
#include "toolkit/controls/customize/KTMousePage.h"
#include "toolkit/toolbars/KTMouseManager.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

namespace mousepagetest {
namespace {

// The ids differ from the row numbers 0 to 2, so a mix-up of row and view id shows up as a
// failure.
constexpr int kChart = 3, kZeta = 5, kGrid = 8;

// Each test starts with the sheet open on the mouse page. The manager is filled before the sheet
// is created, so the page is built from three known views, and tests then work through the page's
// real controls and notifications.
class MousePageTest : public customizetest::CustomizeSheetTest {
protected:
    void SetUp() override
    {
        CustomizeSheetTest::SetUp();
        manager.AddView(kGrid, "grid");
        manager.AddView(kZeta, "Zeta");
        manager.AddView(kChart, "Chart");
        // Only Zeta has a stored command; the other two views stand for the case without one.
        manager.SetCommandForView(kZeta, ID_CUSTOMIZE_NAMELESS);
        CreateFrame();
        sheet = new CKTToolbarCustomize(frame);  // deletes itself with its window
        ASSERT_TRUE(sheet->Create());
        page = sheet->MousePage();
        ASSERT_TRUE(sheet->SetActivePage(page));
        marlevo::testkit::PumpAppUntilIdle();
    }
    void SelectView(int index)
    {
        // The page is not called directly: the change of state makes the list send its own
        // item-changed notification, and that is what moves the page to the view.
        page->ViewList().SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        marlevo::testkit::PumpAppUntilIdle();
    }
    int Checked(UINT id) { return page->IsDlgButtonChecked(int(id)); }
    CString Description()
    {
        CString text;
        page->GetDlgItemText(CKTMousePage::kDescription, text);
        return text;
    }

    // Members are built before SetUp runs, so the desktop exists before any window is made;
    // declared first here, it outlives the manager.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CKTMouseManager manager;
    // Neither pointer is deleted here: the sheet goes with its window, and the page is obtained
    // from the sheet.
    CKTToolbarCustomize* sheet = nullptr;
    CKTMousePage* page = nullptr;
};

TEST_F(MousePageTest, ViewsAreSortedCaseSensitively)
{
    std::vector<std::string> names;
    for (int i = 0; i < page->ViewList().GetItemCount(); ++i) names.emplace_back(page->ViewList().GetItemText(i, 0));
    // By character code 'C' is 67, 'Z' 90 and 'g' 103, so grid comes last; ignoring case it would
    // stand before Zeta.
    EXPECT_EQ(names, (std::vector<std::string>{"Chart", "Zeta", "grid"}));
    // The id must travel with its name when rows are sorted, since the row number no longer tells
    // which view was added.
    EXPECT_EQ(int(page->ViewList().GetItemData(1)), kZeta);
    // The names are measured by the list itself, so the expected width follows its font: a widest
    // name of 50 pixels would give a column of 60.
    int widest = 0;
    for (const std::string& name : names)
        widest = std::max(widest, int(page->ViewList().SendMessage(LVM_GETSTRINGWIDTHA, 0, LPARAM(name.c_str()))));
    EXPECT_EQ(page->ViewList().GetColumnWidth(0), widest + 10) << "no icons: the widest name and 10";
}

TEST_F(MousePageTest, EachViewShowsItsCommandOrNone)
{
    struct Row {
        int index;
        int view;
        BOOL none, listEnabled;
        const char* description;
    };
    // Zeta comes first so that the move to Chart has to clear a checked radio button, a picked
    // command and a description left by the previous view.
    const Row rows[] = {
        {1, kZeta, FALSE, TRUE, "Runs the nameless command"},
        {0, kChart, TRUE, FALSE, ""},
        {2, kGrid, TRUE, FALSE, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.view);
        SelectView(row.index);
        EXPECT_EQ(page->CurrentView(), row.view);
        EXPECT_EQ(Checked(CKTMousePage::kNoCommand), row.none ? 1 : 0);
        EXPECT_EQ(Checked(CKTMousePage::kWithCommand), row.none ? 0 : 1);
        EXPECT_EQ(page->CommandList().IsWindowEnabled(), row.listEnabled);
        if (row.none) {
            EXPECT_EQ(page->CommandList().GetCurSel(), -1);
        } else {
            // The index is used on the next line, so the test must stop here when nothing is
            // picked.
            ASSERT_GE(page->CommandList().GetCurSel(), 0);
            EXPECT_EQ(page->CommandList().GetItemData(page->CommandList().GetCurSel()), ID_CUSTOMIZE_NAMELESS);
        }
        EXPECT_EQ(Description(), row.description);
    }
}

TEST_F(MousePageTest, AssociateWithoutAPickLeavesNoCommandAndAPickIsStored)
{
    SelectView(0);
    // This is the message a clicked button sends its parent. With no command picked there is
    // nothing to store, but the list is enabled so that one can be.
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTMousePage::kWithCommand, BN_CLICKED), 0);
    EXPECT_EQ(manager.CommandForView(kChart), 0u);
    EXPECT_TRUE(page->CommandList().IsWindowEnabled());
    int entry = -1;
    for (int i = 0; i < page->CommandList().GetCount() && entry < 0; ++i)
        if (page->CommandList().GetItemData(i) == ID_CUSTOMIZE_NAMELESS) entry = i;
    ASSERT_GE(entry, 0);
    // SetCurSel sends no LBN_SELCHANGE to the parent, so the notification that stores the pick is
    // sent by hand.
    page->CommandList().SetCurSel(entry);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTMousePage::kCommands, LBN_SELCHANGE), 0);
    EXPECT_EQ(manager.CommandForView(kChart), UINT(ID_CUSTOMIZE_NAMELESS));
    page->SendMessage(WM_COMMAND, MAKEWPARAM(CKTMousePage::kNoCommand, BN_CLICKED), 0);
    EXPECT_EQ(manager.CommandForView(kChart), 0u);
    EXPECT_FALSE(page->CommandList().IsWindowEnabled());
}

// Only an item change whose mask is exactly the state re-reads the view.
TEST_F(MousePageTest, OnlyAStateChangeActs)
{
    SelectView(2);
    EXPECT_EQ(page->CurrentView(), kGrid);
    EXPECT_EQ(Checked(CKTMousePage::kNoCommand), 1);
    // The manager is changed without telling the page, so the radio buttons stay as they were
    // until the page reads the view again.
    manager.SetCommandForView(kGrid, ID_CUSTOMIZE_NAMELESS);
    NMLISTVIEW change = {};
    change.hdr = {page->ViewList().GetSafeHwnd(), CKTMousePage::kViews, LVN_ITEMCHANGED};
    change.iItem = 2;
    // The state bit is present here too, so a page that only tested for that bit would act and
    // fail the check below.
    change.uChanged = LVIF_STATE | LVIF_TEXT;
    page->SendMessage(WM_NOTIFY, CKTMousePage::kViews, LPARAM(&change));
    EXPECT_EQ(Checked(CKTMousePage::kNoCommand), 1) << "more than the state: ignored";
    change.uChanged = LVIF_STATE;
    page->SendMessage(WM_NOTIFY, CKTMousePage::kViews, LPARAM(&change));
    EXPECT_EQ(Checked(CKTMousePage::kWithCommand), 1);
    EXPECT_EQ(Description(), "Runs the nameless command");
}

}  // namespace
}  // namespace mousepagetest

// The list of ribbon commands on the application's ribbon: what each way of
// filling it takes and refuses, as a table, the entries' descriptions with
// the context, category and panel, adding commands one by one, and the row
// height.
#include <gtest/gtest.h>

#include <afx.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxdlg/CPropertySheet.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/base/Sound.h"
#include "platform/testkit/MessageBoxAnswerer.h"
#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/ribbon/customize/KTRibbonCommandsListBox.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizeQATPage.h"
#include "toolkit/controls/KTStaticLayout.h"

namespace commands_list_box_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// 0xE112 lies in the range MFC keeps for recent files, which begins at ID_FILE_MRU_FILE1 (0xE110).
// The list refuses it by its id, although a normal button on the ribbon carries it.
constexpr UINT kToolsContext = 12, kSharpen = 33001, kRecentFile = 0xE112;

// Adds a context category to the host's ribbon that holds one case for each rule of the list: an
// id found nowhere else, an id that Home has too, and a recent file. The tests then fill a list
// from that ribbon by ids or by category and compare the ids of its entries.
class KTRibbonCommandsListBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A context category with a command of its own and a second copy of Preferences.
        context = host.bar->AddContextCategory("Input &Tools", "Input", kToolsContext, 1, rf::kHomeSmallStrip,
                                               rf::kHomeLargeStrip);
        CKTRibbonPanel* picture = context->AddPanel("Picture", nullptr);
        picture->Add(new CKTRibbonButton(kSharpen, "&Sharpen", 2, -1, FALSE, 1, FALSE));
        // The same id as the button in Home, under another label, so a lookup by id has two
        // elements to choose from.
        picture->Add(new CKTRibbonButton(rf::kPreferences, "Preferences again", 0, -1, FALSE, 1, FALSE));
        picture->Add(new CKTRibbonButton(kRecentFile, "A recent file", 0, -1, FALSE, 1, FALSE));
        host.bar->RecalcLayout();
    }

    // The list is given the bar's address and the frame as its parent, so it must be gone before
    // the host is. The tests keep it in a local variable, which sees to that.
    std::unique_ptr<CKTRibbonCommandsListBox> MakeList(BOOL withSeparator, BOOL oneEntryPerId)
    {
        auto list = std::make_unique<CKTRibbonCommandsListBox>(host.bar.get(), withSeparator, 0, oneEntryPerId);
        // LBS_HASSTRINGS makes the owner-drawn list box keep the text of its entries. Without it
        // GetText would return the item data instead of the label.
        EXPECT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                                 CRect(10, 200, 260, 400), host.frame, 4101));
        return list;
    }

    // Lists the ids in row order. The separator appears as 0, so the expected vectors show its
    // place as well.
    static std::vector<UINT> Ids(const CKTRibbonCommandsListBox& list)
    {
        std::vector<UINT> ids;
        for (int i = 0; i < list.GetCount(); ++i) ids.push_back(list.GetCommand(i)->GetID());
        return ids;
    }

    RibbonFrameHost host;
    CKTRibbonCategory* context = nullptr;
};

TEST_F(KTRibbonCommandsListBoxTest, FillingTakesAndRefusesAsTheTableSays)
{
    // Traced for the first row of the table: 0 gives the separator, -1 and the recent file are
    // dropped, Preferences is taken once out of two, Sharpen and Login are taken, and 4242 belongs
    // to no element. Four entries remain.
    const std::vector<UINT> requested = {0, UINT(-1), kRecentFile, rf::kPreferences, rf::kPreferences,
                                         kSharpen, rf::kLogin, 4242};
    const struct {
        BOOL withSeparator, oneEntryPerId, capableOnly, qatMode;
        std::vector<UINT> ids;
        const char* why;
    } rows[] = {
        {TRUE, FALSE, FALSE, FALSE, {0, rf::kPreferences, kSharpen, rf::kLogin},
         "0 is the separator; -1, recent files, a duplicate and an unknown id are refused"},
        {FALSE, FALSE, FALSE, FALSE, {rf::kPreferences, kSharpen, rf::kLogin}, "no separator to stand for 0"},
        {TRUE, TRUE, TRUE, TRUE, {0, rf::kPreferences, kSharpen, rf::kLogin}, "capable-only and toolbar modes"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        auto list = MakeList(row.withSeparator, row.oneEntryPerId);
        // Both modes are set before the filling, so they are in force while the ids are being
        // chosen.
        list->SetCapableOnly(row.capableOnly);
        list->SetQATMode(row.qatMode);
        list->FillFromIDList(requested, TRUE);
        EXPECT_EQ(Ids(*list), row.ids);
        EXPECT_EQ(list->GetCurSel(), 0) << "the first entry is selected";
    }

    // A whole category: its elements in order with the panel's collapsed
    // button (which may go on the toolbar), then the separator; or without that button.
    auto list = MakeList(TRUE, FALSE);
    // The recent file is in this category as well but is missing from the expected ids: the rule
    // against recent files holds here as it does for a list of ids.
    list->FillFromCategory(context);
    const UINT panelButton = context->GetPanel(0)->GetDefaultButton()->GetID();
    EXPECT_EQ(Ids(*list), (std::vector<UINT>{kSharpen, rf::kPreferences, panelButton, 0}));
    EXPECT_EQ(list->GetCurSel(), 0);
    // Filling replaces the old entries, so the same list can be used again. The second argument
    // leaves out the panel's collapsed button.
    list->FillFromCategory(context, TRUE);
    EXPECT_EQ(Ids(*list), (std::vector<UINT>{kSharpen, rf::kPreferences, 0}));
    // No category gives an empty list, without even the separator that ends a filled one.
    list->FillFromCategory(nullptr);
    EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(KTRibbonCommandsListBoxTest, DescriptionsNameTheContextTheCategoryAndThePanel)
{
    auto list = MakeList(FALSE, FALSE);
    list->FillFromIDList({kSharpen, rf::kLogin, rf::kAddInput}, TRUE);
    ASSERT_EQ(list->GetCount(), 3);
    // The parts run from the outside in: context, category, panel, command. The mnemonic marks of
    // "Input &Tools" and "&Sharpen" are taken out.
    EXPECT_STREQ(list->GetTooltipDescription(0), "Input | Input Tools | Picture | Sharpen");
    // Home belongs to no context, so the text begins with the category and has three parts instead
    // of four.
    EXPECT_STREQ(list->GetTooltipDescription(1), "Home | Privilege | Login");
    // The tooltip from the string table comes before the label.
    EXPECT_STREQ(list->GetTooltipDescription(2), "Home | Inputs | Add Input");
    CString text;
    list->GetText(0, text);
    EXPECT_STREQ(text, "Sharpen") << "no mnemonic in the entry's text";
}

TEST_F(KTRibbonCommandsListBoxTest, AddingOneByOneRefusesAListedIdAndSelectsTheNewEntry)
{
    auto list = MakeList(TRUE, FALSE);
    CKTBaseRibbonElement* login = host.bar->FindElementByID(rf::kLogin, FALSE, TRUE);
    CKTBaseRibbonElement* preferences = host.bar->FindElementByID(rf::kPreferences, FALSE, TRUE);
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(list->AddCommand(login));
    EXPECT_TRUE(list->AddCommand(preferences));
    // The refusal goes by the id of an entry already listed. A refused command changes neither the
    // rows nor their count, as the ids below show.
    EXPECT_FALSE(list->AddCommand(login));
    EXPECT_TRUE(list->AddCommand(list->GetSeparator()));
    EXPECT_TRUE(list->AddCommand(list->GetSeparator())) << "separators may repeat";
    EXPECT_EQ(Ids(*list), (std::vector<UINT>{rf::kLogin, rf::kPreferences, 0, 0}));
    // Four entries were accepted, so the last one is row 3. Each accepted entry takes the
    // selection from the one before.
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(list->GetSelectedCommand(), list->GetSeparator());
    EXPECT_EQ(list->FindCommandIndex(rf::kPreferences), 1);
    // -1 means not listed, even though the command does exist on the ribbon.
    EXPECT_EQ(list->FindCommandIndex(kSharpen), -1);
}

TEST_F(KTRibbonCommandsListBoxTest, RowsAreTheImageOrTheTextPlusFour)
{
    auto list = MakeList(FALSE, FALSE);
    list->FillFromIDList({rf::kLogin}, TRUE);
    MEASUREITEMSTRUCT measure{};
    // Called directly, in place of the message Windows sends to the owner of such a list. Only the
    // height is looked at.
    list->MeasureItem(&measure);
    const HWND window = list->GetSafeHwnd();
    const int text = list->GetTextHeight();
    // The larger of a 16 pixel image and the text decides, and 4 pixels are added, with both
    // numbers scaled for the window. Unscaled, a text 13 high gives 16 + 4 = 20, and one 20 high
    // gives 24.
    EXPECT_EQ(int(measure.itemHeight),
              std::max(globalUtils.ScaleIntForWindow(16, window), text) + globalUtils.ScaleIntForWindow(4, window));
}

// ---- the quick access toolbar page -------------------------------------------------------------------------------

// A sheet whose modal loop runs one step at each first idle; it ends itself
// with IDCANCEL when the steps run out.
class ScriptedOptionsSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;
    // Has to be filled before DoModal. With no steps the sheet would cancel itself at its first
    // idle.
    std::vector<std::function<void()>> steps;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // MFC's modal loop sends this message with the idle count in lParam, so 0 is the first
        // idle after the queue has run empty. By then the messages caused by the step before have
        // been handled.
        if (message == WM_KICKIDLE && lParam == 0) {
            // The index moves on before the step is called, so a step that runs a message loop of
            // its own cannot start itself again.
            if (m_step < steps.size())
                steps[m_step++]();
            else
                EndDialog(IDCANCEL);
            // FALSE ends the idle phase, so the next step waits until further messages have come
            // and gone.
            return FALSE;
        }
        return CPropertySheet::WindowProc(message, wParam, lParam);
    }

private:
    // Never set back, so one sheet plays its steps once. A second run needs a sheet of its own.
    size_t m_step = 0;
};

// Turns the rows into plain strings so that the whole list can be compared at once, order and
// separator rows included.
std::vector<std::string> ComboRows(CComboBox& combo)
{
    std::vector<std::string> rows;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        rows.emplace_back(text.GetString());
    }
    return rows;
}

// Puts the customize page into a sheet over the same ribbon. Most tests open the sheet modeless
// and call the page's handlers themselves; the reset test runs it modal with scripted steps,
// because OK and Cancel only matter when a sheet ends.
class KTRibbonCustomizeQATPageTest : public KTRibbonCommandsListBoxTest {
protected:
    void SetUp() override
    {
        // The base has to come first, as it completes the ribbon whose toolbar is set up next.
        KTRibbonCommandsListBoxTest::SetUp();
        host.bar->SetQuickAccessCommands({rf::kPreferences, rf::kLogin});  // the default state
        // The current state differs from the default both in its commands and by the separator, so
        // a reset can be told from a page that simply kept its list.
        host.bar->SetQuickAccessCommands({rf::kAddInput, 0, rf::kLogin});
    }
    // The application's three groups.
    void AddApplicationGroups(CKTRibbonCustomizeQATPage& target)
    {
        std::vector<UINT> notInRibbon, all;
        // The two calls differ only in their second argument, which narrows the first list to
        // commands that are not on the ribbon.
        host.bar->CollectCommandIDs(notInRibbon, TRUE, FALSE, FALSE);
        host.bar->CollectCommandIDs(all, FALSE, FALSE, FALSE);
        // The groups are listed in the order of these calls. The tests add them before the page's
        // window is made, and the category rows 0 to 2 depend on that.
        target.AddCustomGroup("Popular Commands", {57600, 57601, 57603, 57609, 57608, 57643});
        target.AddCustomGroup("Commands not in the Ribbon", notInRibbon);
        target.AddCustomGroup("All Commands", all);
    }
    void OpenModeless()
    {
        sheet.AddPage(&page);
        // In a helper, ASSERT leaves only the helper and not the test that called it, which would
        // then go on with a page without windows.
        ASSERT_TRUE(sheet.Create(host.frame));
        RibbonFrameHost::Pump();
    }
    void TearDown() override
    {
        // After DoModal, or when a test never opened it, the fixture's sheet has no window and
        // nothing needs to be destroyed.
        if (sheet.GetSafeHwnd() != nullptr) sheet.DestroyWindow();
        RibbonFrameHost::Pump();
    }
    void ChooseCategory(int row)
    {
        // Setting the selection from code sends no notification to the parent, so the handler is
        // called by hand, as if the user had chosen the row.
        page.m_wndCategories.SetCurSel(row);
        page.OnSelEndOkCategory();
    }
    std::vector<UINT> ToolbarIds() { return Ids(page.m_wndQATCommands); }
    std::vector<UINT> BarToolbar()
    {
        // Reads the bar's real toolbar, in contrast to ToolbarIds, which reads the list being
        // edited on the page. The two differ until the changes are applied.
        std::vector<UINT> ids;
        host.bar->GetQuickAccessToolbar()->GetElementCommandIDs(ids);
        return ids;
    }
    void SelectQAT(int row)
    {
        // As with the category list, a selection made in code does not notify. Without the call
        // the buttons would keep the state of the earlier row.
        page.m_wndQATCommands.SetCurSel(row);
        page.OnSelChangeQATCommands();
    }
    void SelectCommand(UINT id)
    {
        // An id that is not listed gives -1, and that clears the selection instead of choosing a
        // row.
        page.m_wndCommands.SetCurSel(page.m_wndCommands.FindCommandIndex(id));
        page.OnSelChangeCommands();
    }

    CKTRibbonCustomizeQATPage page{host.bar.get()};
    // Declared after the page, so it is destroyed first, while the page it refers to still exists.
    ScriptedOptionsSheet sheet{"Options"};
};

TEST_F(KTRibbonCustomizeQATPageTest, TheCategoryListOffersTheGroupsTheMainCategoryTheTabsAndTheContexts)
{
    AddApplicationGroups(page);
    OpenModeless();
    // Counted from 0, the dashes are rows 3, 5 and 7, the main category is row 4, Home row 6 and
    // the context's tab row 8. The numbers passed to ChooseCategory below rely on this order.
    EXPECT_EQ(ComboRows(page.m_wndCategories),
              (std::vector<std::string>{"Popular Commands", "Commands not in the Ribbon", "All Commands", "----------",
                                        "Marlevo", "----------", "Home", "----------", "Input | Input Tools"}));
    EXPECT_EQ(page.m_wndCategories.GetCurSel(), 0);
    EXPECT_EQ(page.m_wndCommands.GetCount(), 0) << "none of the popular commands is on this ribbon";
    EXPECT_EQ(ToolbarIds(), (std::vector<UINT>{rf::kAddInput, 0, rf::kLogin}));

    // A separator row moves on to the next row.
    ChooseCategory(3);
    // The dashes stand for no category, so choosing row 3 lands on row 4, and the commands shown
    // are those of the main category.
    EXPECT_EQ(page.m_wndCategories.GetCurSel(), 4);
    EXPECT_NE(page.m_wndCommands.FindCommandIndex(rf::kExit), -1);
    ChooseCategory(8);
    EXPECT_EQ(Ids(page.m_wndCommands).front(), kSharpen);
    ChooseCategory(2);
    EXPECT_NE(page.m_wndCommands.FindCommandIndex(rf::kLogout), -1);
}

TEST_F(KTRibbonCustomizeQATPageTest, TabsTheUserRenamedAreListedByTheirNewNames)
{
    CKTRibbonCustomizationData* data = host.bar->GetCustomizationData();
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < host.bar->GetCategoryCount(); ++i) {
        const CKTRibbonCategory* category = host.bar->GetCategory(i);
        // The names go into the customization data under the category, and the categories keep
        // their own labels. A context id of 0 marks a tab that belongs to no context.
        data->SetCategoryName(category, category->m_nContextId == 0 ? "Start" : "Tools");
    }
    OpenModeless();
    // Only the tab's own name is replaced. The context's name "Input" still stands before it.
    // Without the application's groups the list begins with the main category.
    EXPECT_EQ(ComboRows(page.m_wndCategories),
              (std::vector<std::string>{"Marlevo", "----------", "Start", "----------", "Input | Tools"}));
}

TEST_F(KTRibbonCustomizeQATPageTest, AddRefusesADuplicateBeepsForALoneSeparatorAndTheButtonsFollowTheSelection)
{
    OpenModeless();
    // No groups were added in this test, so the rows are Marlevo, dashes, Home, and Home is row 2.
    ChooseCategory(2);  // Home
    // A command already there: the message, nothing added.
    SelectCommand(rf::kLogin);
    {
        marlevo::testkit::ScriptedMessageBoxAnswerer answers({{"You already have this on the Quick Access Toolbar", {IDOK, 0}}});
        page.OnAdd();
        // No answer left over proves that the message really came up. An Add that refused in
        // silence would leave the same toolbar.
        EXPECT_EQ(answers.Remaining(), 0u);
    }
    EXPECT_EQ(ToolbarIds(), (std::vector<UINT>{rf::kAddInput, 0, rf::kLogin}));

    // A new one goes after the toolbar's selection; the commands list moves on.
    SelectQAT(0);
    // The toolbar's selection is on row 0, so the new command should become row 1, in front of the
    // separator.
    SelectCommand(rf::kPreferences);
    const int commandRow = page.m_wndCommands.GetCurSel();
    page.OnAdd();
    EXPECT_EQ(ToolbarIds(), (std::vector<UINT>{rf::kAddInput, rf::kPreferences, 0, rf::kLogin}));
    // Moving on by one row lets the user add several neighbouring commands by pressing Add again
    // and again.
    EXPECT_EQ(page.m_wndCommands.GetCurSel(), commandRow + 1);

    const struct {
        int row;
        BOOL up, down, remove;
    } rows[] = {{0, FALSE, TRUE, TRUE}, {2, TRUE, TRUE, TRUE}, {3, TRUE, FALSE, TRUE}, {-1, FALSE, FALSE, FALSE}};
    for (const auto& row : rows) {
        SelectQAT(row.row);
        EXPECT_EQ(page.m_wndUp.IsWindowEnabled(), row.up) << row.row;
        EXPECT_EQ(page.m_wndDown.IsWindowEnabled(), row.down) << row.row;
        EXPECT_EQ(page.m_wndRemove.IsWindowEnabled(), row.remove) << row.row;
    }
    SelectQAT(3);
    // Login on row 3 changes places with the separator on row 2. The selection goes along to row
    // 2, so the OnDown that follows moves Login again and restores the order.
    page.OnUp();
    EXPECT_EQ(ToolbarIds(), (std::vector<UINT>{rf::kAddInput, rf::kPreferences, rf::kLogin, 0}));
    EXPECT_EQ(page.m_wndQATCommands.GetCurSel(), 2);
    page.OnDown();
    EXPECT_EQ(ToolbarIds(), (std::vector<UINT>{rf::kAddInput, rf::kPreferences, 0, rf::kLogin}));

    // Emptied: the separator alone only beeps.
    while (page.m_wndQATCommands.GetCount() > 0) {
        // Row 0 is taken each time because the rest move up after a removal, so the loop ends once
        // the list is empty.
        SelectQAT(0);
        page.OnRemove();
    }
    EXPECT_FALSE(page.m_wndRemove.IsWindowEnabled());
    // A list filled from a category ends with the separator, so the last row is the one to select.
    page.m_wndCommands.SetCurSel(page.m_wndCommands.GetCount() - 1);
    page.OnSelChangeCommands();
    ASSERT_EQ(page.m_wndCommands.GetSelectedCommand(), page.m_wndCommands.GetSeparator());
    EXPECT_FALSE(page.m_wndAdd.IsWindowEnabled());
    ClearRecordedSounds();
    // The disabled button could not be clicked, so the handler is called directly to show that it
    // refuses by itself too.
    page.OnAdd();
    EXPECT_EQ(page.m_wndQATCommands.GetCount(), 0);
    const std::vector<SoundRecord> sounds = RecordedSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(sounds[0].beep);
    // -1 is the value for which MessageBeep gives the simple beep rather than one of the system's
    // event sounds.
    EXPECT_EQ(sounds[0].type, UINT(-1));
}

TEST_F(KTRibbonCustomizeQATPageTest, ResetThenCancelKeepsTheToolbarResetThenOkAppliesTheDefault)
{
    const CString question = "All your changes will be lost! Do you really want to reset the toolbar ?";
    // One answer for each of the two resets. The count at the end shows that both of them asked.
    marlevo::testkit::ScriptedMessageBoxAnswerer answers({{question.GetString(), {IDYES, 0}},
                                                          {question.GetString(), {IDYES, 0}}});
    sheet.AddPage(&page);
    sheet.steps = {[&] {
                       page.OnResetToolbar();
                       EXPECT_EQ(ToolbarIds(), (std::vector<UINT>{rf::kPreferences, rf::kLogin}));
                       // Pressed inside the step, so the sheet ends by its own Cancel and not by
                       // the fallback that runs when the steps are used up.
                       sheet.PressButton(PSBTN_CANCEL);
                   }};
    sheet.DoModal();
    // Pumped before the toolbar is read, so that a change still waiting in the queue would show up
    // and fail the check.
    RibbonFrameHost::Pump();
    EXPECT_EQ(BarToolbar(), (std::vector<UINT>{rf::kAddInput, 0, rf::kLogin}));

    // A new page and a new sheet, as the first sheet has already played its steps.
    CKTRibbonCustomizeQATPage second(host.bar.get());
    ScriptedOptionsSheet again("Options");
    again.AddPage(&second);
    std::vector<UINT> pendingWhileOpen;
    again.steps = {[&] {
        second.OnResetToolbar();
        second.OnOK();
        // The list is emptied between the two OKs. If the second one read it again, the pending
        // commands would become empty instead of staying Preferences and Login.
        second.m_wndQATCommands.ResetContent();
        second.OnOK();  // a second OK changes nothing
        // Copied while the sheet is still open. At this point the new commands wait on the bar,
        // and its toolbar still has the old ones.
        pendingWhileOpen = host.bar->GetPendingQuickAccessCommands();
        EXPECT_EQ(BarToolbar(), (std::vector<UINT>{rf::kAddInput, 0, rf::kLogin})) << "not while the page runs";
        again.PressButton(PSBTN_OK);
    }};
    again.DoModal();
    EXPECT_EQ(pendingWhileOpen, (std::vector<UINT>{rf::kPreferences, rf::kLogin}));
    // The pending commands reach the toolbar only once the sheet is closed and the messages have
    // been handled, so the toolbar is read after this.
    RibbonFrameHost::Pump();
    EXPECT_EQ(BarToolbar(), (std::vector<UINT>{rf::kPreferences, rf::kLogin}));
    EXPECT_TRUE(second.IsApplied());
    EXPECT_EQ(answers.Remaining(), 0u);
}

TEST_F(KTRibbonCustomizeQATPageTest, WithALayoutTheControlsFollowThePagesGrowth)
{
    // Done before the page's window is made, so the controls can be anchored as they come into
    // being.
    page.EnableLayout(TRUE, RUNTIME_CLASS(CKTStaticLayout), FALSE);
    OpenModeless();
    auto* layout = dynamic_cast<CKTStaticLayout*>(page.Impl().GetLayout());
    ASSERT_NE(layout, nullptr);
    // The layout knows its controls by window handle, so the control's id is first turned into a
    // handle. Null means that the control exists without an anchor.
    const auto anchorOf = [&](UINT id) -> const CKTStaticLayout::XWndItem* {
        for (const auto& item : layout->GetItems())
            if (item.hWnd == ::GetDlgItem(page.GetSafeHwnd(), int(id))) return &item;
        return nullptr;
    };
    EXPECT_EQ(layout->GetItems().size(), 11u);
    const struct {
        UINT id;
        int move, size, moveX, sizeX;
    } rows[] = {
        {16601, CKTStaticLayout::kNone, CKTStaticLayout::kHorizontal, 100, 50},
        {17077, CKTStaticLayout::kHorizontal, CKTStaticLayout::kBoth, 50, 50},
        {16613, CKTStaticLayout::kBoth, CKTStaticLayout::kNone, 50, 100},
        {17078, CKTStaticLayout::kVertical, CKTStaticLayout::kNone, 0, 100},  // no horizontal move: no ratio kept
    };
    for (const auto& row : rows) {
        const CKTStaticLayout::XWndItem* item = anchorOf(row.id);
        // Ends the test at the first control without an anchor, since the lines below read through
        // the pointer.
        ASSERT_NE(item, nullptr) << row.id;
        EXPECT_EQ(item->moveType, row.move) << row.id;
        EXPECT_EQ(item->sizeType, row.size) << row.id;
        EXPECT_EQ(item->moveRatioX, row.moveX) << row.id;
        EXPECT_EQ(item->sizeRatioX, row.sizeX) << row.id;
    }
}

}  // namespace
}  // namespace commands_list_box_test

// The list of ribbon commands on the application's ribbon: what each way of
// filling it takes and refuses, as a table, the entries' descriptions with
// the context, category and panel, adding commands one by one, and the row
// height.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonDefaultPanelButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/customize/KTRibbonCommandsListBox.h"

namespace commands_list_box_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

constexpr UINT kToolsContext = 12, kSharpen = 33001, kRecentFile = 0xE112;

class KTRibbonCommandsListBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A context category with a command of its own and a second copy of Preferences.
        context = host.bar->AddContextCategory("Input &Tools", "Input", kToolsContext, 1, rf::kHomeSmallStrip,
                                               rf::kHomeLargeStrip);
        CKTRibbonPanel* picture = context->AddPanel("Picture", nullptr);
        picture->Add(new CKTRibbonButton(kSharpen, "&Sharpen", 2, -1, FALSE, 1, FALSE));
        picture->Add(new CKTRibbonButton(rf::kPreferences, "Preferences again", 0, -1, FALSE, 1, FALSE));
        picture->Add(new CKTRibbonButton(kRecentFile, "A recent file", 0, -1, FALSE, 1, FALSE));
        host.bar->RecalcLayout();
    }

    std::unique_ptr<CKTRibbonCommandsListBox> MakeList(BOOL withSeparator, BOOL oneEntryPerId)
    {
        auto list = std::make_unique<CKTRibbonCommandsListBox>(host.bar.get(), withSeparator, 0, oneEntryPerId);
        EXPECT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                                 CRect(10, 200, 260, 400), host.frame, 4101));
        return list;
    }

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
        list->SetCapableOnly(row.capableOnly);
        list->SetQATMode(row.qatMode);
        list->FillFromIDList(requested, TRUE);
        EXPECT_EQ(Ids(*list), row.ids);
        EXPECT_EQ(list->GetCurSel(), 0) << "the first entry is selected";
    }

    // A whole category: its elements in order with the panel's collapsed
    // button (which may go on the toolbar), then the separator; or without that button.
    auto list = MakeList(TRUE, FALSE);
    list->FillFromCategory(context);
    const UINT panelButton = context->GetPanel(0)->GetDefaultButton()->GetID();
    EXPECT_EQ(Ids(*list), (std::vector<UINT>{kSharpen, rf::kPreferences, panelButton, 0}));
    EXPECT_EQ(list->GetCurSel(), 0);
    list->FillFromCategory(context, TRUE);
    EXPECT_EQ(Ids(*list), (std::vector<UINT>{kSharpen, rf::kPreferences, 0}));
    list->FillFromCategory(nullptr);
    EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(KTRibbonCommandsListBoxTest, DescriptionsNameTheContextTheCategoryAndThePanel)
{
    auto list = MakeList(FALSE, FALSE);
    list->FillFromIDList({kSharpen, rf::kLogin, rf::kAddInput}, TRUE);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_STREQ(list->GetTooltipDescription(0), "Input | Input Tools | Picture | Sharpen");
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
    EXPECT_FALSE(list->AddCommand(login));
    EXPECT_TRUE(list->AddCommand(list->GetSeparator()));
    EXPECT_TRUE(list->AddCommand(list->GetSeparator())) << "separators may repeat";
    EXPECT_EQ(Ids(*list), (std::vector<UINT>{rf::kLogin, rf::kPreferences, 0, 0}));
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_EQ(list->GetSelectedCommand(), list->GetSeparator());
    EXPECT_EQ(list->FindCommandIndex(rf::kPreferences), 1);
    EXPECT_EQ(list->FindCommandIndex(kSharpen), -1);
}

TEST_F(KTRibbonCommandsListBoxTest, RowsAreTheImageOrTheTextPlusFour)
{
    auto list = MakeList(FALSE, FALSE);
    list->FillFromIDList({rf::kLogin}, TRUE);
    MEASUREITEMSTRUCT measure{};
    list->MeasureItem(&measure);
    const HWND window = list->GetSafeHwnd();
    const int text = list->GetTextHeight();
    EXPECT_EQ(int(measure.itemHeight),
              std::max(globalUtils.ScaleIntForWindow(16, window), text) + globalUtils.ScaleIntForWindow(4, window));
}

}  // namespace
}  // namespace commands_list_box_test

// The ribbon as the user's customisation shows it: built-in tabs and groups
// hidden, reordered and renamed on the laid-out bar (with the key tips of
// the tab row), and the end of a customisation session accepted or undone
// (what the dialog added, removed and moved).
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonKeyTip.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/ribbon/KTRibbonTabsGroup.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"

namespace customized_layout_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;
using Data = CKTRibbonCustomizationData;

// The Run tab added later uses kViewCommand + 1, so the two buttons keep distinct ids.
constexpr UINT kViewCommand = 40100;

// Fixture with a shown frame, the host's own first tab (Home) and a second tab, View, holding one
// group. Tests either apply a customisation to this bar and read back its laid-out rectangles, or,
// when they try both outcomes of a session, build a fresh host in each pass so that one outcome
// cannot colour the other.
class KTRibbonCustomizedLayout : public testing::Test {
protected:
    void SetUp() override
    {
        host.frame->ShowWindow(SW_SHOW);
        home = bar().GetCategory(0);
        // The ampersand marks the access letter and is not part of the shown name: the tests
        // expect "View" on the row.
        view = bar().AddCategory("&View", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
        CKTRibbonPanel* show = view->AddPanel("Show", nullptr);
        show->Add(new CKTRibbonButton(kViewCommand, "Status bar"));
        bar().EnableCustomizationPersistence(TRUE);
        bar().RecalcLayout();
    }
    CKTRibbonBar& bar() { return *host.bar; }
    // The index is the place in the category's array, not on the row. The tests rely on this to
    // reach the same group after a reordering, such as Window when it is shown second.
    CKTRibbonPanel* HomePanel(int index) const { return home->GetPanel(index); }
    // The shown panels of the active category, left to right, by their shown names.
    std::vector<std::string> RowOfPanels() const
    {
        // An empty rectangle is taken to mean "not shown", so the answer is only as fresh as the
        // last RecalcLayout; call that after each ApplyCustomization.
        std::vector<const CKTRibbonPanel*> shown;
        CKTRibbonCategory* active = host.bar->GetActiveCategory();
        for (int i = 0; i < active->GetPanelCount(); ++i)
            if (!active->GetPanel(i)->GetRect().IsRectEmpty()) shown.push_back(active->GetPanel(i));
        // The array order need not follow the shown order, so the left edges decide.
        std::sort(shown.begin(), shown.end(),
                  [](const CKTRibbonPanel* a, const CKTRibbonPanel* b) { return a->GetRect().left < b->GetRect().left; });
        std::vector<std::string> names;
        for (const CKTRibbonPanel* panel : shown) names.emplace_back(panel->GetDisplayName().GetString());
        return names;
    }
    // The tabs with a rectangle, left to right, by their shown names.
    std::vector<std::string> RowOfTabs() const
    {
        // Works as RowOfPanels does, but over the bar's whole category array, so it does not
        // depend on which tab is active.
        std::vector<CKTRibbonCategory*> shown;
        for (int i = 0; i < host.bar->GetCategoryCount(); ++i)
            if (!host.bar->GetCategory(i)->GetTab()->GetRect().IsRectEmpty()) shown.push_back(host.bar->GetCategory(i));
        std::sort(shown.begin(), shown.end(), [](CKTRibbonCategory* a, CKTRibbonCategory* b) {
            return a->GetTab()->GetRect().left < b->GetTab()->GetRect().left;
        });
        std::vector<std::string> names;
        for (const CKTRibbonCategory* category : shown) names.emplace_back(category->GetDisplayName().GetString());
        return names;
    }
    // The tabs offered key tips at the bar's first level.
    int TabKeyTips()
    {
        bar().ShowKeyTips(nullptr, FALSE);
        // Other elements may carry tips at this level as well. The cast yields null for those, and
        // the comparison then adds 0 instead of 1.
        int tabs = 0;
        for (const CKTRibbonKeyTip* tip : bar().GetKeyTips())
            tabs += dynamic_cast<const CKTRibbonTab*>(tip->GetElement()) != nullptr;
        // The tips are taken down only after the count, which reads through the bar's own list,
        // and the next call then starts from a bar without tips.
        bar().RemoveKeyTips();
        return tabs;
    }

    // The two category pointers below are borrowed from this host's bar and must not be deleted
    // here.
    RibbonFrameHost host;
    CKTRibbonCategory* home = nullptr;
    CKTRibbonCategory* view = nullptr;
};

// Three customisations are applied in turn to one bar: order, names and a hidden group; then Home
// hidden as well; then empty data. The last step shows that the earlier ones leave nothing behind
// on the row of tabs.
TEST_F(KTRibbonCustomizedLayout, BuiltInTabsAndGroupsShowHiddenReorderedAndRenamed)
{
    EXPECT_EQ(RowOfTabs(), (std::vector<std::string>{"Home", "View"}));
    EXPECT_EQ(RowOfPanels(), (std::vector<std::string>{"Window", "Tools", "Inputs", "Privilege"}));
    // An assertion that stops the test, since the maps filled below are keyed by these numbers.
    ASSERT_GT(HomePanel(rf::kWindowPanel)->m_nKey, 0) << "built-in groups have keys the customisation can name";
    EXPECT_EQ(TabKeyTips(), 2);

    Data data;
    // Maps a tab's key to its position. The array holds Home, View; positions 1 and 0 turn the row
    // into View, Home.
    data.m_mapCategoryOrder = {{view->m_nKey, 0}, {home->m_nKey, 1}};
    data.m_mapCategoryNames[home->m_nKey] = "Start";
    // The panel maps take the value from Data::GetPanelKey, whereas the category maps take the
    // bare m_nKey.
    const UINT window = Data::GetPanelKey(HomePanel(rf::kWindowPanel));
    const UINT tools = Data::GetPanelKey(HomePanel(rf::kToolsPanel));
    const UINT inputs = Data::GetPanelKey(HomePanel(rf::kInputsPanel));
    const UINT privilege = Data::GetPanelKey(HomePanel(rf::kPrivilegePanel));
    // Tools is given the hidden position and is also listed in m_arHiddenPanels; the three groups
    // left are numbered 0 to 2 without a gap, which gives Privilege, Window, Inputs.
    data.m_mapPanelOrder = {{privilege, 0}, {window, 1}, {inputs, 2}, {tools, Data::kHiddenPosition}};
    data.m_arHiddenPanels = {tools};
    data.m_mapPanelNames[window] = "Panes";
    bar().ApplyCustomization(data);
    // RowOfPanels reads the active category, so Home has to be the active one before the row is
    // compared.
    bar().SetActiveCategory(home);
    bar().RecalcLayout();

    EXPECT_EQ(RowOfTabs(), (std::vector<std::string>{"View", "Start"}));
    EXPECT_EQ(RowOfPanels(), (std::vector<std::string>{"Privilege", "Panes", "Inputs"}));
    EXPECT_TRUE(HomePanel(rf::kToolsPanel)->GetRect().IsRectEmpty());
    // A group's default button stands for the group when it is collapsed, so the new name has to
    // reach its text too.
    EXPECT_STREQ(HomePanel(rf::kWindowPanel)->GetDefaultButton()->GetText(), "Panes") << "the collapsed form too";
    EXPECT_STREQ(home->GetName(), "Home") << "the category keeps its own name";
    // The keyboard walks the row as it is shown: View's tab first, Privilege's commands before Window's.
    CKTRibbonElementArray walk;
    bar().GetVisibleElements(walk);
    // Gives an element's place in the walk, or walk.size() when it is not there; the check on the
    // hidden group's command below relies on that second case.
    const auto at = [&walk](const CKTBaseRibbonElement* element) {
        return std::find(walk.begin(), walk.end(), element) - walk.begin();
    };
    EXPECT_LT(at(view->GetTab()), at(home->GetTab()));
    EXPECT_LT(at(home->FindElementByID(rf::kLogin)), at(home->FindElementByID(rf::kInputsPane)));
    EXPECT_EQ(at(home->FindElementByID(rf::kPreferences)), std::ptrdiff_t(walk.size())) << "a hidden group's commands";

    // A hidden tab has no place on the row and no key tip; the active one moves on.
    data.m_arHiddenCategories = {home->m_nKey};
    // The data still carries the order and names from before. Home was made active above, so
    // hiding it also forces the bar to choose another active tab.
    bar().ApplyCustomization(data);
    bar().RecalcLayout();
    EXPECT_EQ(RowOfTabs(), (std::vector<std::string>{"View"}));
    EXPECT_EQ(bar().GetActiveCategory(), view);
    EXPECT_EQ(TabKeyTips(), 1);

    // Without positions the data leaves the array order and stays empty.
    bar().ApplyCustomization(Data());
    bar().RecalcLayout();
    EXPECT_EQ(RowOfTabs(), (std::vector<std::string>{"Home", "View"}));
    // Were layout to write the array positions into these maps, a bar the user never reordered
    // would look customised.
    EXPECT_TRUE(bar().GetCustomizationData()->m_mapCategoryOrder.empty()) << "laying out numbers nothing";
    EXPECT_TRUE(bar().GetCustomizationData()->m_mapPanelOrder.empty());
}

// What an accessibility client reads of the tabs group: its children's names by child id.
std::vector<std::string> AccessibleTabs(CKTRibbonTabsGroup& tabs)
{
    long count = 0;
    EXPECT_EQ(tabs.get_accChildCount(&count), S_OK);
    std::vector<std::string> names;
    // Child ids start at 1, because 0 (CHILDID_SELF) means the group itself.
    for (long id = 1; id <= count; ++id) {
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = id;
        // The caller owns the returned string and frees it below. A null name gives empty text,
        // and SysFreeString accepts null.
        BSTR name = nullptr;
        EXPECT_EQ(tabs.get_accName(child, &name), S_OK);
        // Each UTF-16 unit is cut to one char, which is enough for the ASCII tab names used here.
        std::string text;
        for (const char16_t* c = name; c != nullptr && *c != 0; ++c) text += char(*c);
        ::SysFreeString(name);
        names.push_back(text);
    }
    return names;
}

// Where the tabs group's navigation from a child leads: a child id, or -1 for none.
long NavigateTabs(CKTRibbonTabsGroup& tabs, long direction, long from)
{
    VARIANT start{};
    start.vt = VT_I4;
    start.lVal = from;
    VARIANT end;
    ::VariantInit(&end);
    // A result other than S_OK and an end that is not a child id both count as "nowhere". Since
    // child ids start at 1, -1 cannot be mistaken for one.
    if (tabs.accNavigate(direction, start, &end) != S_OK || end.vt != VT_I4) return -1;
    return end.lVal;
}

TEST_F(KTRibbonCustomizedLayout, TheTabsGroupReadsTheTabsInTheOrderOfTheRow)
{
    // A third tab, so that two remain to navigate between once View is hidden.
    CKTRibbonCategory* run = bar().AddCategory("&Run", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
    run->AddPanel("Start", nullptr)->Add(new CKTRibbonButton(kViewCommand + 1, "Start all"));
    bar().RecalcLayout();
    CKTRibbonTabsGroup& tabs = bar().GetTabsGroup();
    EXPECT_EQ(AccessibleTabs(tabs), (std::vector<std::string>{"Home", "View", "Run"})) << "the array order";

    // "Run" moved to the front and "View" hidden.
    Data data;
    // The hidden View still has a position, 2. The array order Home, View, Run must then read as
    // Run, Home, with child ids 1 and 2 and no id spent on View.
    data.m_mapCategoryOrder = {{run->m_nKey, 0}, {home->m_nKey, 1}, {view->m_nKey, 2}};
    data.m_arHiddenCategories = {view->m_nKey};
    bar().ApplyCustomization(data);
    bar().RecalcLayout();
    ASSERT_EQ(RowOfTabs(), (std::vector<std::string>{"Run", "Home"}));
    EXPECT_EQ(AccessibleTabs(tabs), RowOfTabs());
    // Id 1 is Run and id 2 is Home: next from 1 gives 2, next from 2 runs off the end, and the way
    // back mirrors this without wrapping round.
    EXPECT_EQ(NavigateTabs(tabs, NAVDIR_NEXT, 1), 2);
    EXPECT_EQ(NavigateTabs(tabs, NAVDIR_NEXT, 2), -1);
    EXPECT_EQ(NavigateTabs(tabs, NAVDIR_PREVIOUS, 2), 1);
    EXPECT_EQ(NavigateTabs(tabs, NAVDIR_PREVIOUS, 1), -1);
    CKTRibbonCategory* row[] = {run, home};
    for (long id = 1; id <= 2; ++id) {
        // Tab rectangles are in the bar's client coordinates while accHitTest expects screen
        // coordinates, hence the conversion.
        CPoint point = row[id - 1]->GetTab()->GetRect().CenterPoint();
        bar().ClientToScreen(&point);
        VARIANT hit;
        ASSERT_EQ(tabs.accHitTest(point.x, point.y, &hit), S_OK);
        EXPECT_EQ(hit.lVal, id) << row[id - 1]->GetName();
    }
}

// What one customisation session changed, then accepted or undone.
struct Session {
    CKTRibbonCategory* added = nullptr;    // a tab the dialog added
    CKTRibbonPanel* addedPanel = nullptr;  // a group the dialog added to Home
    CKTRibbonPanel* moved = nullptr;       // Home's "Tools", moved to View
    // A button put into elementPanel; its m_bAddedInCustomization mark tells it from the group's
    // own commands.
    CKTBaseRibbonElement* addedElement = nullptr;
    // Home's "Window", which stays in place and changes only in its element count.
    CKTRibbonPanel* elementPanel = nullptr;
};

// Plays the dialog's part by hand, setting the marks and home positions on the live objects, then
// checks what ResetCustomizedItems makes of them. Either outcome must clear the moved group's
// remembered home.
TEST_F(KTRibbonCustomizedLayout, ResetCustomizedItemsAcceptsOrUndoesTheSession)
{
    for (const BOOL accept : {TRUE, FALSE}) {
        SCOPED_TRACE(accept ? "accepted" : "undone");
        RibbonFrameHost fresh;
        CKTRibbonBar& ribbon = *fresh.bar;
        CKTRibbonCategory* start = ribbon.GetCategory(0);
        CKTRibbonCategory* other = ribbon.AddCategory("&View", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
        other->AddPanel("Show", nullptr);
        // Taken before the session starts, so that the expectations below are relative to the
        // untouched bar.
        const int categories = ribbon.GetCategoryCount(), homePanels = start->GetPanelCount();

        Session s;
        s.added = new CKTRibbonCategory(&ribbon);
        s.added->SetName("New Tab");
        ribbon.AddCustomCategory(s.added, 1);
        s.addedPanel = new CKTRibbonPanel("New Group");
        s.addedPanel->m_bAddedInDialog = TRUE;
        // The new group goes to the end, so kToolsPanel still names Tools in the lines below.
        start->InsertPanel(s.addedPanel, -1);
        // The pointer is fetched before the removal, and FALSE takes the group out without
        // destroying it, since it is inserted into View next.
        s.moved = start->GetPanel(rf::kToolsPanel);
        start->RemovePanel(rf::kToolsPanel, FALSE);
        other->InsertPanel(s.moved, 0);
        // Where the group came from: undoing puts it back into this category at this index.
        s.moved->m_pHomeCategory = start;
        s.moved->m_nHomeIndex = rf::kToolsPanel;
        s.moved->m_bCustomised = TRUE;
        // Window stands before Tools in Home, so taking Tools out has not shifted its index.
        s.elementPanel = start->GetPanel(rf::kWindowPanel);
        s.addedElement = new CKTRibbonButton(kViewCommand, "Status bar");
        s.addedElement->m_bAddedInCustomization = TRUE;
        s.elementPanel->Add(s.addedElement);
        // Counted with the new button included, so accepting expects this number and undoing one
        // less.
        const int elements = s.elementPanel->GetElementCount();
        start->m_bMarkedRemoved = TRUE;

        ribbon.ResetCustomizedItems(accept);

        // Compares addresses without following the pointer, so it can be asked about a tab the bar
        // no longer holds.
        const auto hasCategory = [&ribbon](const CKTRibbonCategory* category) {
            for (int i = 0; i < ribbon.GetCategoryCount(); ++i)
                if (ribbon.GetCategory(i) == category) return true;
            return false;
        };
        if (accept) {
            // Home is marked as removed but still counted here, so the added tab makes the total
            // one more.
            EXPECT_EQ(ribbon.GetCategoryCount(), categories + 1);
            EXPECT_TRUE(hasCategory(s.added));
            EXPECT_FALSE(s.added->m_bAddedInDialog);
            EXPECT_TRUE(start->HasPanel(s.addedPanel));
            EXPECT_FALSE(s.addedPanel->m_bAddedInDialog);
            EXPECT_EQ(other->GetPanelIndex(s.moved), 0) << "a moved group stays where it went";
            EXPECT_EQ(s.elementPanel->GetElementCount(), elements);
            EXPECT_FALSE(s.addedElement->m_bAddedInCustomization);
            EXPECT_TRUE(start->m_bMarkedRemoved) << "the removal waits for the customisation to be applied";
        } else {
            EXPECT_EQ(ribbon.GetCategoryCount(), categories);
            EXPECT_FALSE(hasCategory(s.added));
            // One group came and one left during the session, so the total was already this before
            // the reset; the index check that follows shows that the right group is back.
            EXPECT_EQ(start->GetPanelCount(), homePanels);
            EXPECT_EQ(start->GetPanelIndex(s.moved), int(rf::kToolsPanel)) << "a moved group goes back home";
            EXPECT_FALSE(other->HasPanel(s.moved));
            EXPECT_FALSE(s.moved->m_bCustomised);
            EXPECT_EQ(s.elementPanel->GetElementCount(), elements - 1);
            EXPECT_FALSE(start->m_bMarkedRemoved);
        }
        EXPECT_EQ(s.moved->m_pHomeCategory, nullptr);
        EXPECT_EQ(s.moved->m_nHomeIndex, -1);
    }
}

TEST_F(KTRibbonCustomizedLayout, AppliedCustomisationDropsWhatTheDialogRemoved)
{
    Data data;
    auto record = std::make_unique<CKTRibbonCustomCategory>();
    record->m_nKey = 60;
    record->m_strName = "Mine";
    // The data takes over the record; the local pointer is empty from here on.
    data.m_arCustomCategories.push_back(std::move(record));
    bar().ApplyCustomization(data);
    CKTRibbonCategory* mine = bar().GetCategory(bar().GetCategoryCount() - 1);
    ASSERT_STREQ(mine->GetName(), "Mine");
    // One above the highest key in use: 60 + 1.
    EXPECT_EQ(bar().GetNextCategoryKey(), 61);

    // A user group in Home with a record, then marked for removal.
    CKTRibbonPanel* group = new CKTRibbonPanel("Group");
    group->m_bIsCustom = TRUE;
    // Set before GetPanelKey is called, so that the record is filed under the key the group keeps.
    group->m_nKey = 70;
    home->InsertPanel(group, -1);
    data.m_mapCustomPanels[Data::GetPanelKey(group)] = std::make_unique<CKTRibbonCustomPanel>(*group, 4);
    bar().ApplyCustomization(data);
    ASSERT_TRUE(home->HasPanel(group));
    // The group was given no key tip here; applying the customisation supplies this one.
    EXPECT_STREQ(group->GetDefaultButton()->GetKeys(), "Z1");

    // The dialog marks what the user removed and drops its records.
    group->m_bCustomised = TRUE;
    // Fetched again because the data has been applied once more since the last lookup.
    mine = bar().GetCategory(bar().GetCategoryCount() - 1);
    mine->m_bMarkedRemoved = TRUE;
    // Marks and records go together: the live objects carry the marks, the data loses the entries.
    // Both calls take the live objects, so they come before the apply that removes these;
    // afterwards only counts are compared.
    data.RemoveCustomPanel(group);
    data.RemoveCustomCategory(mine);
    const int categories = bar().GetCategoryCount(), panels = home->GetPanelCount();
    bar().ApplyCustomization(data);
    EXPECT_EQ(bar().GetCategoryCount(), categories - 1);
    EXPECT_EQ(home->GetPanelCount(), panels - 1);
    EXPECT_EQ(bar().GetNextCategoryKey(), 3) << "the keys count again without the removed tab";
}

// A user tab "Mine" (key 60) with the groups P (Preferences, Login) and Q (Add Input).
std::unique_ptr<CKTRibbonCustomCategory> MineRecord()
{
    auto record = std::make_unique<CKTRibbonCustomCategory>();
    record->m_nKey = 60;
    record->m_strName = "Mine";
    // One row per group; the element order within a row is the order the tests expect, so Login is
    // element 1 of P.
    const struct {
        int key;
        const char* name;
        std::vector<UINT> ids;
    } groups[] = {{40, "P", {rf::kPreferences, rf::kLogin}}, {41, "Q", {rf::kAddInput}}};
    for (const auto& group : groups) {
        auto panel = std::make_unique<CKTRibbonCustomPanel>();
        panel->m_nKey = group.key;
        panel->m_strName = group.name;
        for (UINT id : group.ids) {
            CKTRibbonCustomElement element;
            element.m_nID = int(id);
            element.SetName("Command");
            panel->AddElement(element);
        }
        record->m_arPanels.push_back(std::move(panel));
    }
    return record;
}

// The commands a group on the bar really holds, in order. Compare with RecordIds, which reads the
// customisation's record of the same group; a session can make the two differ.
std::vector<UINT> LiveIds(const CKTRibbonPanel* panel)
{
    std::vector<UINT> ids;
    for (int i = 0; i < panel->GetElementCount(); ++i) ids.push_back(panel->GetElement(i)->GetID());
    return ids;
}

std::vector<UINT> RecordIds(const CKTRibbonCustomPanel* record)
{
    std::vector<UINT> ids;
    for (const auto& element : record->m_arElements) ids.push_back(UINT(element->m_nID));
    return ids;
}

// Here the customisation data makes the moves itself, changing live groups and records together,
// where the earlier session test set the fields by hand.
TEST_F(KTRibbonCustomizedLayout, MovedGroupsAndCommandsStayWhenAcceptedAndGoBackWhenUndone)
{
    for (const BOOL accept : {TRUE, FALSE}) {
        SCOPED_TRACE(accept ? "accepted" : "undone");
        RibbonFrameHost fresh;
        CKTRibbonBar& ribbon = *fresh.bar;
        ribbon.EnableCustomizationPersistence(TRUE);
        CKTRibbonCategory* start = ribbon.GetCategory(0);
        CKTRibbonCategory* other = ribbon.AddCategory("&View", rf::kHomeSmallStrip, rf::kHomeLargeStrip);
        other->AddPanel("Show", nullptr);
        Data saved;
        saved.m_arCustomCategories.push_back(MineRecord());
        ribbon.ApplyCustomization(saved);
        CKTRibbonCategory* mine = ribbon.GetCategory(ribbon.GetCategoryCount() - 1);
        ASSERT_EQ(mine->GetPanelCount(), 2);
        CKTRibbonPanel* p = mine->GetPanel(0);
        CKTRibbonPanel* q = mine->GetPanel(1);

        // The session's working copy moves a command between the user's groups,
        // reorders a record and moves a built-in group to another tab.
        Data working;
        // A separate copy that is not applied to the bar in this test, so ResetCustomizedItems has
        // to decide from the live objects and the bar's own data.
        working.CopyFrom(*ribbon.GetCustomizationData());
        CKTBaseRibbonElement* login = p->GetElement(1);
        ASSERT_TRUE(working.MoveElementToPanel(login, q, TRUE));
        EXPECT_EQ(LiveIds(q), (std::vector<UINT>{rf::kLogin, rf::kAddInput}));
        EXPECT_EQ(RecordIds(working.GetCustomPanel(q)), (std::vector<UINT>{rf::kLogin, rf::kAddInput}));
        EXPECT_EQ(RecordIds(working.GetCustomPanel(p)), (std::vector<UINT>{rf::kPreferences}));
        // Index 5 is past the end of two elements, so Login lands at 1. This reorders the record
        // alone: the live group still reads Login, Add Input, as the accepted case below confirms.
        EXPECT_TRUE(working.MoveElement(login, 5)) << "clamped to the end";
        EXPECT_EQ(RecordIds(working.GetCustomPanel(q)), (std::vector<UINT>{rf::kAddInput, rf::kLogin}));
        EXPECT_FALSE(working.MoveElementToPanel(start->GetPanel(0)->GetElement(0), q, TRUE)) << "built-in groups have no record";
        CKTRibbonPanel* tools = start->GetPanel(rf::kToolsPanel);
        ASSERT_TRUE(working.MovePanelToCategory(tools, other, FALSE));
        // View already holds "Show" at 0, so Tools lands behind it.
        EXPECT_EQ(other->GetPanelIndex(tools), 1);
        EXPECT_EQ(tools->m_pHomeCategory, start);
        EXPECT_EQ(tools->m_nHomeIndex, int(rf::kToolsPanel));

        ribbon.ResetCustomizedItems(accept);
        if (accept) {
            EXPECT_EQ(LiveIds(p), (std::vector<UINT>{rf::kPreferences}));
            EXPECT_EQ(LiveIds(q), (std::vector<UINT>{rf::kLogin, rf::kAddInput}));
            EXPECT_EQ(other->GetPanelIndex(tools), 1);
        } else {
            // Login returns to its old place behind Preferences, not merely to its old group.
            EXPECT_EQ(LiveIds(p), (std::vector<UINT>{rf::kPreferences, rf::kLogin}));
            EXPECT_EQ(LiveIds(q), (std::vector<UINT>{rf::kAddInput}));
            EXPECT_EQ(login->GetParentPanel(), p);
            EXPECT_EQ(start->GetPanelIndex(tools), int(rf::kToolsPanel));
            EXPECT_EQ(tools->GetParentCategory(), start);
        }
        // The remembered source positions are cleared in both outcomes, so a later session does
        // not start from stale ones.
        EXPECT_EQ(login->m_nDragSourceIndex, -1);
        EXPECT_EQ(tools->m_pHomeCategory, nullptr);
    }
}

}  // namespace
}  // namespace customized_layout_test

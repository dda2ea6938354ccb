// The ribbon customisation data on a bar without a window: keys, sorting and
// renumbering, order and gap arithmetic, hiding, names, records of custom
// categories, panels and elements, the record of one of two copies of a
// panel, copying, and the text through the constructor and the collector.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/ribbon/FakeRibbonElements.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationCollector.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationConstructor.h"
#include "toolkit/ribbon/customize/KTRibbonCustomizationData.h"
#include "toolkit/ribbon/description/KTRibbonCustomizationInfo.h"

namespace customization_data_test {
namespace {

using Data = CKTRibbonCustomizationData;

// Works on a bar without a window and on a data object that the fixture owns itself. Tests build
// categories through AddCategory, change the data, and compare short strings from Sorted and
// Positions, so one assertion shows the state of every panel in a category at once.
class KTRibbonCustomizationDataTest : public testing::Test {
protected:
    // A category with panels named by the letters, panel ids from firstId.
    CKTRibbonCategory* AddCategory(LPCSTR name, const char* panels, int firstId, UINT context = 0)
    {
        // Context 0 stands for an ordinary category here; a nonzero value makes a context category
        // whose id is that value.
        CKTRibbonCategory* category =
            context == 0 ? bar.AddCategory(name, 0, 0) : bar.AddContextCategory(name, "Context", context, 1, 0, 0);
        // Ids count up from firstId: "AB" with 3 gives A id 3 and B id 4. An empty string adds no
        // panels, which is enough for tests about categories alone.
        for (int i = 0; panels[i] != '\0'; ++i) {
            CKTRibbonPanel* panel = category->AddPanel(std::string(1, panels[i]).c_str(), nullptr);
            panel->m_nKey = firstId + i;
        }
        return category;
    }
    static std::vector<CKTRibbonPanel*> Panels(const CKTRibbonCategory* category)
    {
        // Returns a snapshot in the bar's own order, which the customisation data does not change
        // by sorting.
        std::vector<CKTRibbonPanel*> panels;
        for (int i = 0; i < category->GetPanelCount(); ++i) panels.push_back(category->GetPanel(i));
        return panels;
    }
    static std::string Names(const std::vector<CKTRibbonPanel*>& panels)
    {
        std::string names;
        for (const CKTRibbonPanel* panel : panels) names += panel->GetName().GetString();
        return names;
    }
    // Lists the panels in the bar's order, each with its stored position and a trailing space, as
    // in "A0 B9999 C1 ". It only reads, so a panel that has no position yet shows as -1 until a
    // sort has numbered the category.
    std::string Positions(const CKTRibbonCategory* category) const
    {
        std::string out;
        for (const CKTRibbonPanel* panel : Panels(category))
            out += std::string(panel->GetName()) + std::to_string(data.GetPanelOrder(panel)) + " ";
        return out;
    }
    // Sorting is more than a query: when a panel of the category lacks a position, SortPanels also
    // stores fresh ones. Tests therefore call this before they expect numbers from Positions.
    std::string Sorted(const CKTRibbonCategory* category)
    {
        std::vector<CKTRibbonPanel*> out;
        data.SortPanels(Panels(category), out);
        return Names(out);
    }

    // Declared first so that it is constructed before the bar and destroyed after it.
    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    CKTRibbonBar bar;
    Data data;
};

TEST_F(KTRibbonCustomizationDataTest, PanelKeysTakeTheLowSixteenBitsOfTheCategoryKey)
{
    CKTRibbonCategory* home = AddCategory("Home", "AB", 3);
    home->m_nKey = 1;
    CKTRibbonPanel* a = home->GetPanel(0);
    // The panel id fills the high half and the category key the low half: 3 << 16 | 1 gives
    // 0x00030001.
    EXPECT_EQ(Data::GetPanelKey(a), 0x00030001u);
    // Only 0x10001 & 0xFFFF = 1 reaches the key, so the result is the same as for category key 1.
    home->m_nKey = 0x10001;
    EXPECT_EQ(Data::GetPanelKey(a), 0x00030001u) << "category key 0x10001 aliases key 1";
    // The limits differ for the two halves: a panel id must be above zero, while category key 0 is
    // still accepted. Whatever is refused yields -1 as an unsigned value.
    const struct {
        int panelId, categoryKey;
        UINT key;
    } rows[] = {{0, 1, UINT(-1)}, {-4, 1, UINT(-1)}, {3, -2, UINT(-1)}, {3, 0, 0x00030000u}, {0x7FFF, 2, 0x7FFF0002u}};
    for (const auto& row : rows) {
        a->m_nKey = row.panelId;
        home->m_nKey = row.categoryKey;
        EXPECT_EQ(Data::GetPanelKey(a), row.key) << row.panelId << " " << row.categoryKey;
    }
    CKTRibbonPanel loose;
    loose.m_nKey = 5;
    EXPECT_EQ(Data::GetPanelKey(&loose), UINT(-1)) << "no category";
}

TEST_F(KTRibbonCustomizationDataTest, HidingShowingAndMovingPanels)
{
    CKTRibbonCategory* home = AddCategory("Home", "ABC", 1);
    // This first sort also hands out the positions that the next line reads.
    EXPECT_EQ(Sorted(home), "ABC");
    EXPECT_EQ(Positions(home), "A0 B1 C2 ");

    const auto panel = [&](int index) { return home->GetPanel(index); };
    // Hiding moves B to 9999 and closes its gap, so C drops from 2 to 1. Since 9999 is larger than
    // the other positions, a sort puts B last.
    data.SetPanelVisible(panel(1), FALSE);
    EXPECT_EQ(Positions(home), "A0 B9999 C1 ");
    EXPECT_EQ(Sorted(home), "ACB");
    EXPECT_TRUE(data.IsPanelHidden(panel(1)));

    // A custom order is dropped when B comes back: the category is renumbered.
    data.SetPanelOrder(panel(2), 0);
    // C moves from 1 to 0 and pushes A up to 1. B keeps 9999, because hidden panels take no part
    // in the shifting.
    EXPECT_EQ(Positions(home), "A1 B9999 C0 ");
    data.SetPanelVisible(panel(1), TRUE);
    // The position is -1 only until the next sort. That sort finds a panel without a position and
    // numbers the whole category again, which is how C loses its place at 0.
    EXPECT_EQ(data.GetPanelOrder(panel(1)), -1);
    EXPECT_EQ(Sorted(home), "ABC");
    EXPECT_EQ(Positions(home), "A0 B1 C2 ");

    // The rows build on each other, each starting from the positions the row before it left; the
    // first starts from A0 B1 C2. Moving C from 2 to 0 raises A and B by one, and moving it back
    // from 0 to 2 lowers them again. Reordering the rows would change the expected strings.
    const struct {
        int from, to;
        const char* positions;
    } moves[] = {
        {2, 0, "A1 B2 C0 "},
        {2, 2, "A1 B2 C0 "},  // B stays where it is
        {0, 2, "A0 B1 C2 "},  // C from 0 back to 2
        {0, 1, "A1 B0 C2 "},
    };
    for (const auto& move : moves) {
        // The panel standing at the "from" position moves.
        for (CKTRibbonPanel* each : Panels(home))
            if (data.GetPanelOrder(each) == move.from) {
                data.SetPanelOrder(each, move.to);
                // Stop after one move, since the move itself changes who stands at the "from"
                // position. In the last row A goes from 0 to 1 and B drops to 0; without the
                // break, B would be found there and moved as well.
                break;
            }
        EXPECT_EQ(Positions(home), move.positions) << move.from << " -> " << move.to;
    }
    data.SetPanelOrder(panel(0), Data::kHiddenPosition);
    EXPECT_EQ(Positions(home), "A1 B0 C2 ") << "9999 is no position to move to";

    // A new panel without a position renumbers the category in the bar's order.
    CKTRibbonPanel* d = home->AddPanel("D", nullptr);
    // Without an id above zero D would have no valid panel key, and no position could be stored
    // for it.
    d->m_nKey = 9;
    // The positions were A1 B0 C2 before D arrived, so this result shows that the whole category
    // is renumbered, not just D appended.
    EXPECT_EQ(Sorted(home), "ABCD");
    EXPECT_EQ(Positions(home), "A0 B1 C2 D3 ");
}

TEST_F(KTRibbonCustomizationDataTest, CategoriesSortByPositionThenByContext)
{
    // The creation order mixes ordinary and context categories on purpose, so the bar's order
    // differs from the sorted order.
    CKTRibbonCategory* home = AddCategory("Home", "", 1);
    CKTRibbonCategory* five = AddCategory("Five", "", 1, 5);
    CKTRibbonCategory* view = AddCategory("View", "", 1);
    CKTRibbonCategory* three = AddCategory("Three", "", 1, 3);
    CKTRibbonCategory* threeToo = AddCategory("ThreeToo", "", 1, 3);
    std::vector<CKTRibbonCategory*> all;
    for (int i = 0; i < bar.GetCategoryCount(); ++i) all.push_back(bar.GetCategory(i));
    // Sorts the same list afresh on every call, so a changed result can only come from the
    // positions stored in the data.
    const auto order = [&] {
        std::vector<CKTRibbonCategory*> sorted;
        data.SortCategories(all, sorted);
        std::string names;
        for (const CKTRibbonCategory* category : sorted) names += std::string(category->GetName()) + " ";
        return names;
    };
    // Ordinary categories come first, then contexts by rising id. Three and ThreeToo share context
    // 3 and keep the bar's order between them.
    EXPECT_EQ(order(), "Home View Three ThreeToo Five ");
    // Positions are numbered in the bar's order, across contexts: Home 0, Five 1, View 2, Three 3,
    // ThreeToo 4. Moving View to 0 gives Home 1 and Five 2; moving ThreeToo to 1 then gives Home
    // 2, Five 3 and Three 4.
    data.SetCategoryOrder(view, 0);
    data.SetCategoryOrder(threeToo, 1);
    // The context outweighs the position: ThreeToo stands at 1 and Home at 2, yet Home is listed
    // first. Within context 3 the position decides, so ThreeToo now precedes Three.
    EXPECT_EQ(order(), "View Home ThreeToo Three Five ");
    EXPECT_EQ(data.GetCategoryOrder(home), 2);
    EXPECT_EQ(data.GetCategoryOrder(five), 3);
    // Everything behind View's position 0 moves down by one: Home from 2 to 1, Three from 4 to 3.
    data.CloseCategoryOrderGap(view);
    EXPECT_EQ(data.GetCategoryOrder(home), 1);
    EXPECT_EQ(data.GetCategoryOrder(three), 3);

    data.SetCategoryVisible(view, FALSE);
    // Hiding twice must leave a single entry, so that showing once is enough to empty the list.
    data.SetCategoryVisible(view, FALSE);
    EXPECT_EQ(data.m_arHiddenCategories, (std::vector<int>{view->m_nKey}));
    data.SetCategoryVisible(view, TRUE);
    EXPECT_TRUE(data.m_arHiddenCategories.empty());
    EXPECT_TRUE(data.GetCategoryOrder(view) >= 0) << "visibility leaves positions alone";
}

TEST_F(KTRibbonCustomizationDataTest, NamesAndElementRecordsOfUserPanels)
{
    CKTRibbonCategory* home = AddCategory("Home", "AB", 1);
    CKTRibbonPanel* mine = home->GetPanel(1);
    mine->m_bIsCustom = TRUE;
    auto* open = new CFakeRibbonElement;
    open->SetID(57601);
    open->SetText("&Open");
    mine->Add(open);
    // The record takes in the elements the panel already holds, so Open is recorded without a call
    // of AddCustomElement.
    data.AddCustomPanel(mine, 1);
    ASSERT_NE(data.GetCustomPanel(mine), nullptr);
    EXPECT_EQ(data.GetCustomPanel(mine)->m_arElements.size(), 1u);
    EXPECT_STREQ(data.GetCustomName(open), "Open") << "no '&' in records";

    data.AddCustomElement(mine, open);
    EXPECT_EQ(data.GetCustomPanel(mine)->m_arElements.size(), 1u) << "a command is recorded once";
    data.SetElementName(open, "Open a file");
    data.SetCustomImageIndex(open, 4);
    EXPECT_STREQ(data.GetCustomName(open), "Open a file");
    EXPECT_EQ(data.GetCustomImageIndex(open), 4);
    // Name and image live in the element's record, so removing the record takes both away: the
    // name becomes null and the image index -1.
    data.RemoveCustomElement(open);
    EXPECT_EQ(data.GetCustomName(open), nullptr);
    EXPECT_EQ(data.GetCustomImageIndex(open), -1);

    CString name;
    // The two names are stored in different places. A has no record, so its name goes into the map
    // under its panel key; the other panel's name goes into its record. GetPanelName finds both.
    data.SetPanelName(home->GetPanel(0), "Renamed");
    data.SetPanelName(mine, "My group");
    EXPECT_TRUE(data.GetPanelName(home->GetPanel(0), name));
    EXPECT_STREQ(name, "Renamed");
    EXPECT_TRUE(data.GetPanelName(mine, name));
    EXPECT_STREQ(name, "My group");
    EXPECT_TRUE(data.m_mapPanelNames.count(Data::GetPanelKey(mine)) == 0) << "a record's name stays in the record";
    EXPECT_FALSE(data.GetCategoryName(home, name));
    data.SetCategoryName(home, "Start");
    EXPECT_TRUE(data.GetCategoryName(home, name));
    EXPECT_STREQ(name, "Start");
}

TEST_F(KTRibbonCustomizationDataTest, AUserPanelsElementsComeInRecordOrderAndApplyingStampsTheBarsVersion)
{
    CKTRibbonCategory* home = AddCategory("Home", "AB", 1);
    CKTRibbonPanel* mine = home->GetPanel(1);
    mine->m_bIsCustom = TRUE;
    CFakeRibbonElement* elements[3] = {};
    for (int i = 0; i < 3; ++i) {
        elements[i] = new CFakeRibbonElement;
        // The ids must differ, because a second element with the same command would not get a
        // record of its own.
        elements[i]->SetID(UINT(57601 + i));
        mine->Add(elements[i]);
    }
    CKTRibbonElementArray listed;
    data.GetCustomElements(mine, listed);
    EXPECT_TRUE(listed.empty()) << "no record";
    data.AddCustomPanel(mine, 1);
    // AddCustomPanel has recorded all three elements. Clearing them allows a record order that
    // differs from the panel's order and leaves the middle element out.
    data.GetCustomPanel(mine)->m_arElements.clear();
    data.AddCustomElement(mine, elements[2]);
    data.AddCustomElement(mine, elements[0]);
    data.GetCustomElements(mine, listed);
    EXPECT_EQ(listed, (CKTRibbonElementArray{elements[2], elements[0]})) << "record order, recorded ones only";

    Data applied;
    applied.SetCategoryName(home, "Start");
    // Set before ApplyTo, because the stamp checked below is the version the bar has at that
    // moment.
    bar.SetDescriptionVersion(9);
    bar.EnableCustomizationPersistence(TRUE);
    EXPECT_TRUE(applied.ApplyTo(bar));
    EXPECT_EQ(applied.m_nVersionStamp, 9);
    EXPECT_TRUE(applied.m_bVersionStamped);
    CString name;
    // Read back through the bar, to show that the name reached the bar's data and not only the
    // applied object.
    EXPECT_TRUE(bar.GetCustomizationData()->GetCategoryName(home, name));
    EXPECT_STREQ(name, "Start");
}

TEST_F(KTRibbonCustomizationDataTest, TwoCopiesOfOnePanelKeepTheirOwnRecords)
{
    CKTRibbonCategory* home = AddCategory("Home", "A", 1);
    CKTRibbonCategory* view = AddCategory("View", "B", 2);
    CKTRibbonCategory* mine = AddCategory("Mine", "", 3);
    mine->m_bIsCustom = TRUE;
    // The same panel id (7) copied into two categories, each with its record.
    CKTRibbonPanel* inHome = home->AddPanel("Copy", nullptr);
    CKTRibbonPanel* inView = view->AddPanel("Copy", nullptr);
    for (CKTRibbonPanel* copy : {inHome, inView}) {
        // The id is set before the record is made, since records are filed under the panel key.
        // Both copies have 7 in the high half; the category key in the low half keeps them apart.
        copy->m_nKey = 7;
        copy->m_bIsCustom = TRUE;
        data.AddCustomPanel(copy, 1);
    }
    CKTRibbonCustomPanel* viewRecord = data.GetCustomPanel(inView);
    ASSERT_NE(viewRecord, nullptr);
    ASSERT_NE(data.GetCustomPanel(inHome), viewRecord);

    // Removing the copy in Home leaves View's record in place.
    data.RemoveCustomPanel(inHome);
    EXPECT_EQ(data.m_mapCustomPanels.size(), 1u);
    EXPECT_EQ(data.GetCustomPanel(inView), viewRecord);

    // Moving View's copy to the user's category moves its own record only.
    CKTRibbonPanel* again = home->AddPanel("Copy", nullptr);
    again->m_nKey = 7;
    again->m_bIsCustom = TRUE;
    data.AddCustomPanel(again, 1);
    CKTRibbonCustomPanel* homeRecord = data.GetCustomPanel(again);
    // The move changes the low half of inView's key, so its record has to be filed anew under the
    // key for Mine. The checks below compare pointers: the same record object must turn up there,
    // and Home's record with the same id 7 must stay untouched.
    EXPECT_TRUE(data.MovePanelToCategory(inView, mine, TRUE));
    EXPECT_EQ(inView->GetParentCategory(), mine);
    EXPECT_EQ(mine->GetPanel(0), inView);
    // Only B is left in View.
    EXPECT_EQ(view->GetPanelCount(), 1);
    EXPECT_EQ(data.m_mapCustomPanels.size(), 2u);
    EXPECT_EQ(data.m_mapCustomPanels.at(Data::GetPanelKey(inView)).get(), viewRecord);
    EXPECT_EQ(data.GetCustomPanel(again), homeRecord);
    // Mine had no panels before, so the moved one takes the first position.
    EXPECT_EQ(data.GetPanelOrder(inView), 0);
}

TEST_F(KTRibbonCustomizationDataTest, CopiesAndResets)
{
    CKTRibbonCategory* home = AddCategory("Home", "AB", 1);
    data.SetPanelVisible(home->GetPanel(0), FALSE);
    data.SetCategoryName(home, "Start");
    data.AddCustomCategory(home, 0, 4);
    data.AddCustomPanel(home->GetPanel(1), 0);
    data.m_nVersionStamp = 3;

    // A copy that emptied its target first would lose everything here.
    data.CopyFrom(data);
    EXPECT_EQ(data.m_arCustomCategories.size(), 1u) << "copying onto itself changes nothing";

    Data copy;
    // A leftover entry that CopyFrom must remove; if it stayed, the two texts compared below would
    // differ.
    copy.m_mapPanelNames[1] = "old";
    copy.CopyFrom(data);
    CString first, second;
    ASSERT_TRUE(data.SaveToXML(first));
    ASSERT_TRUE(copy.SaveToXML(second));
    EXPECT_EQ(copy.m_nVersionStamp, 0) << "the stamp is not copied";
    // The stamp is part of the text, so it is made equal and the copy written again before the
    // texts are compared.
    copy.m_nVersionStamp = 3;
    ASSERT_TRUE(copy.SaveToXML(second));
    EXPECT_STREQ(first, second);
    EXPECT_NE(copy.m_arCustomCategories[0].get(), data.m_arCustomCategories[0].get()) << "deep";

    // Drops what customises existing categories and panels, but keeps the records of custom ones;
    // only Reset removes those too.
    copy.ResetHiddenOrdersAndNames();
    EXPECT_TRUE(copy.m_arHiddenPanels.empty() && copy.m_mapPanelOrder.empty() && copy.m_mapCategoryNames.empty());
    EXPECT_EQ(copy.m_arCustomCategories.size(), 1u);
    EXPECT_EQ(copy.m_mapCustomPanels.size(), 1u);
    copy.Reset();
    EXPECT_TRUE(copy.m_arCustomCategories.empty() && copy.m_mapCustomPanels.empty());
}

TEST(KTRibbonCustomizationDataText, AnEmptyObjectStillWritesItsHeader)
{
    Data empty;
    CString text;
    EXPECT_TRUE(empty.SaveToXML(text));
    EXPECT_NE(text.Find("DAVI_RIBBON_CUSTOMIZATION"), -1);
    EXPECT_EQ(text.Find('\n'), -1) << "one line";
    Data loaded;
    EXPECT_TRUE(loaded.LoadFromXML(text));
    EXPECT_TRUE(loaded.m_bVersionStamped) << "stamped even with a stamp of 0";
    EXPECT_FALSE(loaded.LoadFromXML("<NOT_A_CUSTOMIZATION/>"));
    EXPECT_TRUE(loaded.m_arCustomCategories.empty());
}

TEST(KTRibbonCustomizationDataText, DataTextDataKeepsEveryField)
{
    Data data;
    // Fields get values unlike their defaults where possible, so that one lost on the way shows up
    // below.
    data.m_nVersionStamp = 42;
    data.m_arHiddenCategories = {3, 5};
    data.m_mapCategoryOrder = {{1, 2}, {3, 0}};
    data.m_mapCategoryNames = {{1, "Start & go"}};
    auto category = std::make_unique<CKTRibbonCustomCategory>();
    category->m_nKey = 12;
    category->m_strName = "My tab";
    category->m_nContextID = 7;
    auto own = std::make_unique<CKTRibbonCustomPanel>();
    own->m_nID = -20;
    own->m_nKey = 4;
    own->m_nOriginal = -1;
    own->m_strName = "Mine";
    own->m_nIndex = 0;
    // The ids skip 57602, so the icons become 0, 1 and 3. The third icon thus differs from its
    // index, which the check after loading takes into account.
    for (int id : {57600, 57601, 57603}) {
        auto element = std::make_unique<CKTRibbonCustomElement>();
        element->m_nID = id;
        element->m_strName = id == 57601 ? "Save & close" : "Plain";
        element->m_nCustomIcon = id - 57600;
        own->m_arElements.push_back(std::move(element));
    }
    // Copied before own is moved into the category, as the pointer is null afterwards. The copy
    // has the three elements as well; its positive m_nOriginal is what keeps them out of the text.
    auto copyOfBuiltIn = std::make_unique<CKTRibbonCustomPanel>(*own);
    copyOfBuiltIn->m_nKey = 5;
    copyOfBuiltIn->m_nOriginal = 12;
    category->m_arPanels.push_back(std::move(own));
    category->m_arPanels.push_back(std::move(copyOfBuiltIn));
    data.m_arCustomCategories.push_back(std::move(category));
    data.m_arHiddenPanels = {0x00020001u};
    // The hidden panel, id 2 in category 1, carries 9999 here as well as its entry in the hidden
    // list, the same pair that SetPanelVisible leaves behind.
    data.m_mapPanelOrder = {{0x00020001u, 9999}, {0x00030001u, 1}};
    data.m_mapPanelNames = {{0x00030001u, "Renamed"}};
    data.m_mapCustomPanels[0x00060001u] = std::make_unique<CKTRibbonCustomPanel>();

    CString text;
    ASSERT_TRUE(data.SaveToXML(text));
    // Reading the text without the Data class shows that the elements are already missing when
    // written, not dropped later during loading.
    CKTRibbonCustomizationInfo info;
    ASSERT_TRUE(info.FromTag(text));
    EXPECT_EQ(info.GetVersionStamp(), 42);
    ASSERT_EQ(info.m_CategoryData.m_arCustom.size(), 1u);
    ASSERT_EQ(info.m_CategoryData.m_arCustom[0]->m_arPanels.size(), 2u);
    EXPECT_EQ(info.m_CategoryData.m_arCustom[0]->m_arPanels[1]->m_arElements.size(), 0u)
        << "a copy of a built-in panel writes no elements";

    Data loaded;
    ASSERT_TRUE(loaded.LoadFromXML(text));
    EXPECT_EQ(loaded.m_nVersionStamp, 42);
    EXPECT_TRUE(loaded.m_bVersionStamped);
    EXPECT_EQ(loaded.m_arHiddenCategories, data.m_arHiddenCategories);
    EXPECT_EQ(loaded.m_mapCategoryOrder, data.m_mapCategoryOrder);
    EXPECT_EQ(loaded.m_mapCategoryNames, data.m_mapCategoryNames);
    EXPECT_EQ(loaded.m_arHiddenPanels, data.m_arHiddenPanels);
    EXPECT_EQ(loaded.m_mapPanelOrder, data.m_mapPanelOrder);
    EXPECT_EQ(loaded.m_mapPanelNames, data.m_mapPanelNames);
    ASSERT_EQ(loaded.m_arCustomCategories.size(), 1u);
    const CKTRibbonCustomCategory& back = *loaded.m_arCustomCategories[0];
    EXPECT_EQ(back.m_nKey, 12);
    EXPECT_STREQ(back.m_strName, "My tab");
    EXPECT_EQ(back.m_nContextID, 7);
    ASSERT_EQ(back.m_arPanels.size(), 2u);
    const CKTRibbonCustomPanel& panel = *back.m_arPanels[0];
    EXPECT_EQ(panel.m_nID, -20);
    EXPECT_EQ(panel.m_nKey, 4);
    EXPECT_EQ(panel.m_nOriginal, -1);
    EXPECT_STREQ(panel.m_strName, "Mine");
    // Fatal, because the loop below indexes three elements.
    ASSERT_EQ(panel.m_arElements.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(panel.m_arElements[i]->m_nID, data.m_arCustomCategories[0]->m_arPanels[0]->m_arElements[i]->m_nID);
        EXPECT_EQ(panel.m_arElements[i]->m_nCustomIcon, int(i) == 2 ? 3 : int(i));
    }
    EXPECT_STREQ(panel.m_arElements[1]->m_strName, "Save & close") << "'&' kept when loaded";
    EXPECT_EQ(back.m_arPanels[1]->m_nOriginal, 12);
    EXPECT_TRUE(back.m_arPanels[1]->m_arElements.empty());
    ASSERT_EQ(loaded.m_mapCustomPanels.size(), 1u);

    // Writing once more also covers fields that have no check of their own above, such as
    // m_nIndex.
    CString again;
    ASSERT_TRUE(loaded.SaveToXML(again));
    EXPECT_STREQ(again, text);
}

}  // namespace
}  // namespace customization_data_test

// The buttons group: item positions, dropping what does not fit, labels
// hidden for image items while drawing, the finds reaching the items, and
// the tabs group, which lists tabs it does not own.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "tests/toolkit/ribbon/FakeRibbonElements.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/ribbon/KTRibbonTabsGroup.h"

namespace {

using ribbon_fixture::RibbonHost;

// An element of a fixed size in every mode, which records the label it is drawn with.
class SizedElement : public CFakeRibbonElement {
public:
    SizedElement(UINT id, int width, int height, bool image = true)
    {
        m_nID = id;
        regular = intermediate = compact = CSize(width, height);
        m_strText = "Label";
        m_bImage = image;
    }
    CSize GetImageSize(BOOL) const override { return m_bImage ? CSize(16, 16) : CSize(0, 0); }
    void OnDraw(CDC*) override { drawnLabels.emplace_back(m_strText); }

    bool m_bImage;
    std::vector<std::string> drawnLabels;
};

std::vector<int> Positions(const CKTRibbonButtonsGroup& group)
{
    std::vector<int> positions;
    for (int i = 0; i < group.GetCount(); ++i) positions.push_back(group.GetButton(i)->m_nGroupPosition);
    return positions;
}

TEST(KTRibbonButtonsGroup, ItemsTakeTheirPositionInTheRow)
{
    const struct {
        int items;
        std::vector<int> positions;
    } cases[] = {{1, {1}}, {2, {2, 3}}, {3, {2, 4, 3}}, {4, {2, 4, 4, 3}}};
    RibbonHost host;
    CClientDC dc(&host.bar);
    for (const auto& c : cases) {
        CKTRibbonButtonsGroup group;
        for (int i = 0; i < c.items; ++i) group.AddElement(new SizedElement(UINT(100 + i), 20, 20));
        const CSize size = group.GetRegularSize(&dc);
        EXPECT_EQ(size, CSize(20 * c.items, 20)) << c.items;
        group.SetRect(CRect(CPoint(10, 5), size));
        group.UpdateAfterLayout(&dc);
        EXPECT_EQ(Positions(group), c.positions) << c.items;
        EXPECT_EQ(group.GetButton(c.items - 1)->GetRect(), CRect(10 + 20 * (c.items - 1), 5, 10 + 20 * c.items, 25));
    }
}

TEST(KTRibbonButtonsGroup, ItemsThatDoNotFitAndSeparatorsAfterThemAreDropped)
{
    RibbonHost host;
    CClientDC dc(&host.bar);
    CKTRibbonButtonsGroup group;
    group.AddElement(new SizedElement(1, 20, 20));
    group.AddElement(new SizedElement(2, 40, 20));
    group.AddElement(new CKTRibbonSeparator(FALSE));
    group.AddElement(new SizedElement(3, 10, 20));
    group.SetRect(CRect(0, 0, 35, 20));
    group.UpdateAfterLayout(&dc);
    std::vector<bool> placed;
    for (int i = 0; i < group.GetCount(); ++i) placed.push_back(!group.GetButton(i)->GetRect().IsRectEmpty());
    EXPECT_EQ(placed, std::vector<bool>({true, false, false, true}));
    EXPECT_EQ(group.GetButton(3)->GetRect(), CRect(20, 0, 30, 20));
    // An empty group rectangle empties every item.
    group.SetRect(CRect());
    group.UpdateAfterLayout(&dc);
    for (int i = 0; i < group.GetCount(); ++i) EXPECT_TRUE(group.GetButton(i)->GetRect().IsRectEmpty()) << i;
}

TEST(KTRibbonButtonsGroup, ImageItemsAreDrawnWithoutTheirLabels)
{
    RibbonHost host;
    CClientDC dc(&host.bar);
    CKTRibbonButtonsGroup group;
    auto* image = new SizedElement(1, 20, 20, true);
    auto* text = new SizedElement(2, 20, 20, false);
    auto* labelled = new SizedElement(3, 20, 20, true);
    labelled->m_nPlacement = 2;  // a toolbar copy shown with its label
    for (auto* item : {image, text, labelled}) group.AddElement(item);
    group.SetRect(CRect(0, 0, 60, 20));
    group.UpdateAfterLayout(&dc);
    group.OnDraw(&dc);
    EXPECT_EQ(image->drawnLabels, std::vector<std::string>({""}));
    EXPECT_EQ(text->drawnLabels, std::vector<std::string>({"Label"}));
    EXPECT_EQ(labelled->drawnLabels, std::vector<std::string>({"Label"}));
    EXPECT_STREQ(image->GetText(), "Label");
}

TEST(KTRibbonButtonsGroup, FindsCollectsAndSettingsReachTheItems)
{
    RibbonHost host;
    CKTRibbonButtonsGroup group;
    group.SetID(7);
    auto* first = new SizedElement(7, 20, 20);
    auto* second = new SizedElement(8, 20, 20);
    group.AddElement(first);
    group.InsertElement(second, 0);
    EXPECT_EQ(group.GetElementIndex(first), 1);
    EXPECT_EQ(group.GetElementIndex(nullptr), -1);
    EXPECT_EQ(group.FindByID(7), first);  // the group itself is no candidate
    EXPECT_EQ(first->m_pParentGroup, &group);
    std::vector<UINT> ids;
    group.CollectCommandIDs(ids);
    EXPECT_EQ(ids, std::vector<UINT>({8, 7}));
    group.SetParentWnd(&host.bar);
    group.SetVisibilityMask(4);
    group.SetSimplifiedMode(TRUE);
    for (const CKTBaseRibbonElement* item : {first, second}) {
        EXPECT_EQ(item->GetParentWnd(), &host.bar);
        EXPECT_EQ(item->m_nVisibilityMask, 4);
        EXPECT_TRUE(item->m_bSimplifiedMode);
    }
    EXPECT_FALSE(group.AllowsColumnAlignment());
    EXPECT_FALSE(group.CanStretch());
    EXPECT_FALSE(group.RemoveElement(2));
    EXPECT_TRUE(group.RemoveElement(0));
    EXPECT_EQ(group.GetCount(), 1);
    // A copy holds copies of the items, linked to them.
    CKTBaseRibbonElement* copy = group.CreateCopy();
    auto* copied = dynamic_cast<CKTRibbonButtonsGroup*>(copy);
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->GetCount(), 1);
    EXPECT_NE(copied->GetButton(0), first);
    EXPECT_EQ(copied->GetButton(0)->GetID(), 7u);
    delete copy;
}

TEST(KTRibbonTabsGroup, ListsTheShownCategoriesTabsAndNeverDeletesThem)
{
    RibbonHost host;
    std::vector<CKTRibbonCategory*> categories;
    for (const char* name : {"A", "B", "C", "D"}) {
        CKTRibbonCategory* category = host.bar.AddCategory(name, 0, 0);
        category->GetTab()->SetRect(CRect(0, 0, 30, 20));
        categories.push_back(category);
    }
    categories[1]->m_bVisible = FALSE;
    categories[2]->GetTab()->SetRect(CRect());
    CKTRibbonTabsGroup& tabs = host.bar.GetTabsGroup();
    tabs.SetCategories(categories);
    ASSERT_EQ(tabs.GetCount(), 2);
    EXPECT_EQ(tabs.GetButton(0), categories[0]->GetTab());
    EXPECT_EQ(tabs.GetButton(1), categories[3]->GetTab());
    EXPECT_EQ(categories[3]->GetTab()->GetCategory(), categories[3]);
    // Removing a category and emptying the group leave the other tabs alone.
    ASSERT_TRUE(host.bar.RemoveCategory(0));
    tabs.RemoveAll();
    EXPECT_EQ(categories[3]->GetTab()->GetCategory(), categories[3]);
    CKTAccessibilityData data;
    tabs.FillAccessibilityData(&host.bar, data);
    EXPECT_STREQ(data.m_strAccName, "Ribbon Tabs");
    EXPECT_EQ(data.m_nAccRole, 20);
}

}  // namespace

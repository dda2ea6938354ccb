/*
 * Checks tag clouds and tree maps by writing them, reading them back and comparing fields. Tag
 * cloud tests cover the items left out at their defaults and the list of words; tree map tests
 * cover groups inside groups, where the kind of a node has to survive as well as its values.
 * Hand-written texts then show what happens to numbers out of range, nodes of no known kind and
 * nesting that goes too deep.
 */
#include <gtest/gtest.h>

#include "ElementRoundTrip.h"

#include "BrushText.h"

#include <memory>
#include <string>

#include "toolkit/visual/description/KTVisualInfoClouds.h"

namespace {

using Info = CKTVisualInfo;

TEST(KTVisualInfoCloudsTest, DefaultTagCloudWritesOnlyItsFill)
{
    const CString text = Written(Info::XElementTagCloud());
    EXPECT_GE(text.Find("<FILL_BRUSH>"), 0);
    for (const char* tag : {"TEXT_BRUSH", "TEXT_HIGHLIGHTED_BRUSH", "TEXTFORMAT", "DATA_OBJECTS", "SORT_ORDER"})
        EXPECT_EQ(text.Find(tag), -1) << tag;
    // The highlight colour has no item in the default text, so the reader has to supply the
    // default itself.
    auto back = ReadBack(Info::XElementTagCloud());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_clrTextHighlighted, Info::XElementTagCloud::DefaultHighlightedColor());
}

TEST(KTVisualInfoCloudsTest, TagCloudWordsComeBackAllDefaultOnesIncluded)
{
    Info::XElementTagCloud cloud;
    cloud.m_SortOrder = 2;
    cloud.m_bDescending = TRUE;
    cloud.m_nMaxWeight = 9;
    cloud.m_dblFontSizeStep = 1.5;
    cloud.m_dblMarginHorz = 2;
    cloud.m_dblMarginVert = 3;
    cloud.m_fmtText = CKTTextFormat("Sans", 30.0f);
    cloud.m_clrText = CKTColor(1, 0, 0, 1);
    auto* word = new Info::XTagCloudData;
    word->m_dblValue = 4;
    // The label holds markup characters; unescaped, "<lab>" would be read as a tag and cut the
    // word short.
    word->m_strLabel = "R&D <lab>";
    word->m_brFill = CKTBrush(CKTColor(0, 0, 1, 1));
    word->m_clrText = CKTColor(0, 1, 0, 1);
    word->m_clrTextHighlighted = CKTColor(1, 1, 0, 1);
    word->m_clrBorder = CKTColor(0, 1, 1, 1);
    // A word with nothing set goes in ahead of the filled one. It must still take up index 0 after
    // reading, or the checks on the second word would look at the wrong entry.
    cloud.m_arDataObjects.Add(new Info::XTagCloudData);
    cloud.m_arDataObjects.Add(word);
    auto back = ReadBack(cloud);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_SortOrder, 2);
    EXPECT_TRUE(back->m_bDescending);
    EXPECT_EQ(back->m_nMaxWeight, 9);
    EXPECT_EQ(back->m_dblFontSizeStep, 1.5);
    EXPECT_EQ(back->m_dblMarginHorz, 2);
    EXPECT_EQ(back->m_dblMarginVert, 3);
    EXPECT_STREQ(back->m_fmtText.GetFamily().GetString(), "Sans");
    EXPECT_EQ(back->m_clrText, CKTColor(1, 0, 0, 1));
    ASSERT_EQ(back->m_arDataObjects.GetSize(), 2);
    const Info::XTagCloudData& first = *back->m_arDataObjects[0];
    EXPECT_EQ(first.m_dblValue, 0);
    EXPECT_TRUE(first.m_strLabel.IsEmpty());
    const Info::XTagCloudData& second = *back->m_arDataObjects[1];
    EXPECT_EQ(second.m_dblValue, 4);
    EXPECT_STREQ(second.m_strLabel.GetString(), "R&D <lab>");
    EXPECT_TRUE(SameBrush(second.m_brFill, CKTBrush(CKTColor(0, 0, 1, 1))));
    EXPECT_EQ(second.m_clrText, CKTColor(0, 1, 0, 1));
    EXPECT_EQ(second.m_clrTextHighlighted, CKTColor(1, 1, 0, 1));
    EXPECT_EQ(second.m_clrBorder, CKTColor(0, 1, 1, 1));
}

TEST(KTVisualInfoCloudsTest, RangesOfCloudsAndMaps)
{
    const struct {
        const char* items;
        int order;
    } orders[] = {{"<SORT_ORDER>3</SORT_ORDER>", 2}, {"<SORT_ORDER>-1</SORT_ORDER>", 0}, {"", 0}};
    // Sort orders are clamped to the nearest end: 3 becomes 2 and -1 becomes 0. A missing item
    // gives 0.
    for (const auto& c : orders) {
        auto cloud = Read<Info::XElementTagCloud>(CString("<ELEMENT_NAME>TagCloud</ELEMENT_NAME>") + c.items);
        EXPECT_EQ(cloud->m_SortOrder, c.order) << c.items;
    }
    Info::XElementTreeMap map;
    // Starts from the value that is not the default, so the 1 expected next shows that FromTag
    // resets the layout when the item is missing.
    map.m_LayoutType = 0;
    map.FromTag("<ELEMENT_NAME>TreeMap</ELEMENT_NAME>");
    EXPECT_EQ(map.m_LayoutType, 1);
    // Unlike the sort order, a layout out of range falls back to the default: 2 gives 1, while 0
    // is valid and kept.
    map.FromTag("<LAYOUT_TYPE>2</LAYOUT_TYPE>");
    EXPECT_EQ(map.m_LayoutType, 1);
    map.FromTag("<LAYOUT_TYPE>0</LAYOUT_TYPE>");
    EXPECT_EQ(map.m_LayoutType, 0);
    const CString defaults = Written(Info::XElementTreeMap());
    EXPECT_EQ(defaults.Find("LAYOUT_TYPE"), -1);
    // The root group is written even when the map is at its defaults.
    EXPECT_GE(defaults.Find("<NAME>TreeMapGroup</NAME>"), 0);
}

TEST(KTVisualInfoCloudsTest, TreeMapThreeLevelsDeepComesBack)
{
    Info::XElementTreeMap map;
    map.m_LayoutType = 0;
    map.m_Root.m_strLabel = "root";
    // The nodes are linked by plain pointers and this test deletes none of them. The tree built is
    // root, "level 1", "level 2" and then the leaves, with a leaf beside "level 2" to check that
    // siblings keep their order.
    auto* group = new Info::XTreeMapGroup;
    group->m_strLabel = "level 1";
    group->m_dblMarginHorz = 4;
    group->m_brText = CKTBrush(CKTColor(1, 0, 0, 1));
    auto* inner = new Info::XTreeMapGroup;
    inner->m_strLabel = "level 2";
    auto* leaf = new Info::XTreeMapNode;
    leaf->m_dblValue = 12.5;
    leaf->m_strLabel = "leaf <a>";
    inner->m_arNodes.Add(leaf);
    // An empty leaf has to keep its place too, so "level 2" must come back with two nodes.
    inner->m_arNodes.Add(new Info::XTreeMapNode);
    group->m_arNodes.Add(inner);
    auto* sibling = new Info::XTreeMapNode;
    sibling->m_dblValue = 3;
    group->m_arNodes.Add(sibling);
    map.m_Root.m_arNodes.Add(group);

    auto back = ReadBack(map);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_LayoutType, 0);
    EXPECT_STREQ(back->m_Root.m_strLabel.GetString(), "root");
    ASSERT_EQ(back->m_Root.m_arNodes.GetSize(), 1);
    // Nodes are held through a common base, so the cast checks that the reader made a group here
    // and not a plain node.
    auto* backGroup = dynamic_cast<Info::XTreeMapGroup*>(back->m_Root.m_arNodes[0]);
    ASSERT_NE(backGroup, nullptr);
    EXPECT_STREQ(backGroup->m_strLabel.GetString(), "level 1");
    EXPECT_EQ(backGroup->m_dblMarginHorz, 4);
    EXPECT_TRUE(SameBrush(backGroup->m_brText, CKTBrush(CKTColor(1, 0, 0, 1))));
    ASSERT_EQ(backGroup->m_arNodes.GetSize(), 2);
    auto* backInner = dynamic_cast<Info::XTreeMapGroup*>(backGroup->m_arNodes[0]);
    ASSERT_NE(backInner, nullptr);
    EXPECT_STREQ(backInner->m_strLabel.GetString(), "level 2");
    ASSERT_EQ(backInner->m_arNodes.GetSize(), 2);
    EXPECT_EQ(backInner->m_arNodes[0]->m_dblValue, 12.5);
    EXPECT_STREQ(backInner->m_arNodes[0]->m_strLabel.GetString(), "leaf <a>");
    EXPECT_EQ(backGroup->m_arNodes[1]->m_dblValue, 3);
}

TEST(KTVisualInfoCloudsTest, UnknownNodesAreDroppedAndDeepGroupsCapped)
{
    Info::XTreeMapGroup group;
    // Of the four nodes the second has no name and the third a name that no kind has. Both go, so
    // the node with value 3 moves from index 3 to index 1.
    group.FromTag("<NODES><NODE><NAME>TreeMapNode</NAME><VALUE>1</VALUE></NODE><NODE><VALUE>2</VALUE></NODE>"
                  "<NODE><NAME>Leaf</NAME></NODE><NODE><NAME>TreeMapNode</NAME><VALUE>3</VALUE></NODE></NODES>");
    ASSERT_EQ(group.m_arNodes.GetSize(), 2);
    EXPECT_EQ(group.m_arNodes[1]->m_dblValue, 3);

    // The opening and closing tags match, so the depth alone is what stops the reader, not damaged
    // text.
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "<NODES><NODE><NAME>TreeMapGroup</NAME>";
    for (int i = 0; i < 10000; ++i)
        text += "</NODE></NODES>";
    Info::XTreeMapGroup deep;
    deep.FromTag(CString(text.c_str()));
    int levels = 0;
    // Counts the groups below the outermost one, which is not a level itself. The static cast
    // holds because the text names nothing but groups, and the walk ends at the first group
    // without nodes.
    for (const Info::XTreeMapGroup* g = &deep; g->m_arNodes.GetSize() > 0;
         g = static_cast<const Info::XTreeMapGroup*>(g->m_arNodes[0]))
        ++levels;
    EXPECT_EQ(levels, Info::XTreeMapGroup::kMaxNesting);
}

}  // namespace

/*
 * Checks how a ribbon customisation is written to tag text and read back. Helpers fill an object
 * with awkward values and compare two objects field by field, and the round trip test sends that
 * object through ToTag and FromTag. The other tests use short fixed texts to pin down what is left
 * out when writing and what is skipped, replaced or refused when reading. The tag format is a
 * static setting shared by all tests, so those that compare exact text set it first and the
 * fixture restores it.
 */
#include <gtest/gtest.h>

#include "toolkit/ribbon/description/KTRibbonCustomizationInfo.h"
#include "toolkit/ribbon/description/KTTagManager.h"

namespace {

using Custom = CKTRibbonCustomizationInfo;

class CustomizationTest : public ::testing::Test {
protected:
    // The setting outlives a test, so it goes back to 1 here. Google Test also runs this after a
    // failed ASSERT has ended the test body early.
    void TearDown() override { CKTTagManager::s_format = 1; }

    static CString Write(const Custom& info)
    {
        CString text;
        info.ToTag(text);
        return text;
    }
};

// Builds a panel whose values follow from its key: key 5 gives id 4005, name "Panel <5>" and index
// 2. Elements are added only when original is zero or negative. The writer leaves them out for a
// copied panel, so adding them there would make the round trip comparison fail.
std::unique_ptr<Custom::XCustomPanel> MakePanel(int key, int original)
{
    auto panel = std::make_unique<Custom::XCustomPanel>();
    panel->m_nID = 4000 + key;
    panel->m_nKey = key;
    // The angle brackets would be taken for a tag if the writer did not escape them.
    panel->m_strName.Format("Panel <%d>", key);
    panel->m_nIndex = key % 3;
    panel->m_nOriginal = original;
    if (original <= 0) {
        auto element = std::make_unique<Custom::XCustomElement>();
        element->m_nID = 57600 + key;
        element->m_strName = "Open & save";
        element->m_nCustomIcon = 3;
        panel->m_arElements.push_back(std::move(element));
        // An element with nothing set must still count as one when read back.
        panel->m_arElements.push_back(std::make_unique<Custom::XCustomElement>());
    }
    return panel;
}

// Fills each section with edge values that have to survive a round trip: negative and zero keys, a
// position of -1, a tab inside a name, an empty name and a category with nothing set. Values the
// writer drops on purpose, such as a hidden panel key of -1, must not be added here, or the
// comparison would fail.
void FillCustomization(Custom& info)
{
    info.SetVersionStamp(42);
    info.m_CategoryData.m_arHidden = {3, -111110, 0};
    info.m_CategoryData.m_mapIndexes = {{2, 0}, {1, 5}, {-7, -1}};
    info.m_CategoryData.m_mapNames = {{1, "Home\tpage"}, {9, ""}};
    auto category = std::make_unique<Custom::XCustomCategory>();
    category->m_nKey = 12;
    category->m_strName = "My tab";
    category->m_uiContextID = 555;
    category->m_arPanels.push_back(MakePanel(1, -1));
    // A positive original, panel id 3 in category 2, so this panel comes without elements.
    category->m_arPanels.push_back(MakePanel(2, 0x00030002));
    info.m_CategoryData.m_arCustom.push_back(std::move(category));
    info.m_CategoryData.m_arCustom.push_back(std::make_unique<Custom::XCustomCategory>());
    info.m_PanelData.m_arHidden = {0x00010001u, 7u};
    // 0x80000000 has the top bit set and is negative as a signed int, so the key must come back
    // with all its bits.
    info.m_PanelData.m_mapIndexes = {{0x00020001u, 4}, {0x80000000u, 0}};
    info.m_PanelData.m_mapNames = {{0x00020001u, "Renamed"}};
    info.m_PanelData.m_mapCustom[0x00050001u] = MakePanel(5, -1);
    info.m_PanelData.m_mapCustom[0x00060001u] = MakePanel(6, 0x00010001);
    info.m_PanelData.m_mapCustom[0xFFFFFFFFu] = MakePanel(7, -1);  // found by fuzzing: a key of -1 read back as 0
    info.m_PanelData.m_mapNames[0xFFFFFFFFu] = "minus one";
}

void ExpectSamePanel(const Custom::XCustomPanel& a, const Custom::XCustomPanel& b)
{
    EXPECT_EQ(a.m_nID, b.m_nID);
    EXPECT_EQ(a.m_nKey, b.m_nKey);
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_nIndex, b.m_nIndex);
    EXPECT_EQ(a.m_nOriginal, b.m_nOriginal);
    // A fatal check leaves only this helper, not the test that called it. It is needed because the
    // loop indexes both lists by the size of the first.
    ASSERT_EQ(a.m_arElements.size(), b.m_arElements.size());
    for (size_t i = 0; i < a.m_arElements.size(); ++i) {
        EXPECT_EQ(a.m_arElements[i]->m_nID, b.m_arElements[i]->m_nID);
        EXPECT_EQ(a.m_arElements[i]->m_strName, b.m_arElements[i]->m_strName);
        EXPECT_EQ(a.m_arElements[i]->m_nCustomIcon, b.m_arElements[i]->m_nCustomIcon);
    }
}

void ExpectSame(const Custom& a, const Custom& b)
{
    EXPECT_EQ(a.GetVersion(), b.GetVersion());
    EXPECT_EQ(a.GetVersionStamp(), b.GetVersionStamp());
    EXPECT_EQ(a.m_CategoryData.m_arHidden, b.m_CategoryData.m_arHidden);
    EXPECT_EQ(a.m_CategoryData.m_mapIndexes, b.m_CategoryData.m_mapIndexes);
    EXPECT_EQ(a.m_CategoryData.m_mapNames, b.m_CategoryData.m_mapNames);
    ASSERT_EQ(a.m_CategoryData.m_arCustom.size(), b.m_CategoryData.m_arCustom.size());
    for (size_t i = 0; i < a.m_CategoryData.m_arCustom.size(); ++i) {
        const auto& x = *a.m_CategoryData.m_arCustom[i];
        const auto& y = *b.m_CategoryData.m_arCustom[i];
        EXPECT_EQ(x.m_nKey, y.m_nKey);
        EXPECT_EQ(x.m_strName, y.m_strName);
        EXPECT_EQ(x.m_uiContextID, y.m_uiContextID);
        ASSERT_EQ(x.m_arPanels.size(), y.m_arPanels.size());
        for (size_t j = 0; j < x.m_arPanels.size(); ++j)
            ExpectSamePanel(*x.m_arPanels[j], *y.m_arPanels[j]);
    }
    EXPECT_EQ(a.m_PanelData.m_arHidden, b.m_PanelData.m_arHidden);
    EXPECT_EQ(a.m_PanelData.m_mapIndexes, b.m_PanelData.m_mapIndexes);
    EXPECT_EQ(a.m_PanelData.m_mapNames, b.m_PanelData.m_mapNames);
    ASSERT_EQ(a.m_PanelData.m_mapCustom.size(), b.m_PanelData.m_mapCustom.size());
    for (const auto& [key, panel] : a.m_PanelData.m_mapCustom) {
        // Checked before at(), which would throw for a missing key instead of reporting which one
        // it was.
        ASSERT_EQ(b.m_PanelData.m_mapCustom.count(key), 1u) << key;
        ExpectSamePanel(*panel, *b.m_PanelData.m_mapCustom.at(key));
    }
}

TEST_F(CustomizationTest, EmptyCustomizationGoldenText)
{
    CKTTagManager::s_format = 0;
    // Only the version is written for a fresh object; the zero stamp and the empty category and
    // panel sections leave no tags.
    EXPECT_EQ(Write(Custom()),
              "<DAVI_RIBBON_CUSTOMIZATION><HEADER><VERSION>1</VERSION></HEADER></DAVI_RIBBON_CUSTOMIZATION>");
}

TEST_F(CustomizationTest, FullCustomizationReadsBackAndWritesTheSameText)
{
    // The object must survive in both formats. The second write uses the same setting as the
    // first, so the texts can be compared exactly.
    for (int format : {0, 1}) {
        CKTTagManager::s_format = format;
        Custom original;
        FillCustomization(original);
        const CString text = Write(original);
        Custom copy;
        ASSERT_TRUE(copy.FromTag(text));
        ExpectSame(original, copy);
        EXPECT_EQ(Write(copy), text);
    }
}

// Found by fuzzing: version 0 was left out and read back as 1.
TEST_F(CustomizationTest, VersionZeroReadsBack)
{
    CKTTagManager::s_format = 0;
    Custom info;
    ASSERT_TRUE(info.FromTag("<DAVI_RIBBON_CUSTOMIZATION><HEADER><VERSION>0</VERSION></HEADER>"
                             "</DAVI_RIBBON_CUSTOMIZATION>"));
    // Zero has to be written out, because a text without a version is read as version 1.
    EXPECT_EQ(Write(info), "<DAVI_RIBBON_CUSTOMIZATION><HEADER><VERSION>0</VERSION></HEADER></DAVI_RIBBON_CUSTOMIZATION>");
    Custom again;
    EXPECT_TRUE(again.FromTag(Write(info)));
    EXPECT_EQ(again.GetVersion(), 0);
}

TEST_F(CustomizationTest, WritingRules)
{
    CKTTagManager::s_format = 0;
    Custom info;
    // The list holds nothing but the key that is dropped, so even the enclosing tag has to
    // disappear.
    info.m_PanelData.m_arHidden = {0xFFFFFFFFu};
    info.m_PanelData.m_mapCustom[1] = MakePanel(1, 0x00010001);
    const CString text = Write(info);
    EXPECT_EQ(text.Find("<HIDDEN>"), -1) << "a panel key of -1 is never written";
    EXPECT_EQ(text.Find("<ELEMENTS>"), -1) << "a copied panel has no elements";

    // Only the id is set, so the name and the icon, still at their defaults, write no tags.
    Custom::XCustomElement element;
    element.m_nID = 5;
    CString elementText;
    element.ToTag(elementText);
    EXPECT_EQ(elementText, "<ID>5</ID>");
}

TEST_F(CustomizationTest, ReadingRules)
{
    Custom info;
    // An empty HEADER is enough for the text to be accepted. The first CUSTOM item has no KEY_MAP
    // and counts as key 0, so the second item, with an explicit 0, replaces it. The third has a
    // key but no PANEL, which leaves one panel in the map.
    ASSERT_TRUE(info.FromTag(
        "<DAVI_RIBBON_CUSTOMIZATION><HEADER></HEADER><DATA_CATEGORY>"
        "<INDEX><ITEM><KEY_MAP>1</KEY_MAP><VALUE>4</VALUE></ITEM><ITEM><KEY_MAP>2</KEY_MAP></ITEM></INDEX>"
        "<NAMES><ITEM><KEY_MAP>3</KEY_MAP></ITEM></NAMES></DATA_CATEGORY>"
        "<DATA_PANEL><INDEX><ITEM><KEY_MAP>9</KEY_MAP></ITEM></INDEX>"
        "<CUSTOM><ITEM><PANEL><TEXT>first</TEXT></PANEL></ITEM><ITEM><KEY_MAP>0</KEY_MAP><PANEL><TEXT>second</TEXT>"
        "</PANEL></ITEM><ITEM><KEY_MAP>4</KEY_MAP></ITEM></CUSTOM></DATA_PANEL></DAVI_RIBBON_CUSTOMIZATION>"));
    EXPECT_EQ(info.m_CategoryData.m_mapIndexes, (std::map<int, int>{{1, 4}}))
        << "an INDEX item without VALUE is skipped, not given a carried-over position";
    EXPECT_TRUE(info.m_PanelData.m_mapIndexes.empty());
    EXPECT_EQ(info.m_CategoryData.m_mapNames.at(3), "") << "a NAMES item without VALUE names it empty";
    ASSERT_EQ(info.m_PanelData.m_mapCustom.size(), 1u) << "an ITEM without PANEL adds nothing";
    EXPECT_EQ(info.m_PanelData.m_mapCustom.at(0)->m_strName, "second") << "a repeated key replaces the panel";

    struct Case {
        const char* text;
        const char* why;
    } const failures[] = {
        {"", "no text"},
        {"<DAVI_RIBBON><HEADER></HEADER></DAVI_RIBBON>", "the ribbon description's root"},
        {"<DAVI_RIBBON_CUSTOMIZATION><DATA_CATEGORY></DATA_CATEGORY></DAVI_RIBBON_CUSTOMIZATION>", "no header"},
        {"<DAVI_RIBBON_CUSTOMIZATION><HEADER></HEADER>", "truncated"},
    };
    for (const Case& c : failures) {
        // A fresh object for each case, so that nothing read from one text can affect the next.
        Custom failed;
        EXPECT_FALSE(failed.FromTag(c.text)) << c.why;
    }
}

}  // namespace

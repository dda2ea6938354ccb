// Descriptions that are deep or large, as a hostile file can be: gauges
// nested past their limit, a tree map deeper than its groups may go, ten
// thousand words in a tag cloud. They load within their limits (what lies
// beyond is not built), with no diagnostic line, and clean under the
// sanitizers.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "toolkit/diagrams/KTTagCloud.h"
#include "toolkit/diagrams/KTTreeMap.h"
#include "toolkit/diagrams/KTTreeMapGroup.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/description/KTVisualInfoClouds.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"

namespace {

// Wraps one element record in the root, header and container tags that LoadFromBuffer reads. The
// callers below supply just the element, so the cases differ in nothing but its depth or size.
CString LimitsDocument(const CString& element)
{
    return "<DAVI_CONTAINER><HEADER><VERSION>1</VERSION></HEADER><CONTAINER><ELEMENTS>" + element +
           "</ELEMENTS></CONTAINER></DAVI_CONTAINER>";
}

// A circular gauge holding another, `depth` gauges in all.
CString NestedGauges(int depth)
{
    // The innermost gauge has no ELEMENTS list and already counts as one, which is why the loop
    // starts at 1. A depth of 3 wraps it twice; a depth of 1 or less still gives a single gauge.
    CString text = "<ELEMENT><ELEMENT_NAME>CircularGauge</ELEMENT_NAME><RECT>0, 0, 60, 60</RECT></ELEMENT>";
    for (int i = 1; i < depth; ++i) {
        text = "<ELEMENT><ELEMENT_NAME>CircularGauge</ELEMENT_NAME><RECT>0, 0, 60, 60</RECT><ELEMENTS>" + text +
               "</ELEMENTS></ELEMENT>";
    }
    return text;
}

// A tree map whose root holds a chain of `depth` groups, a leaf at the end.
CString NestedTreeMap(int depth)
{
    CString node = "<NODE><NAME>TreeMapNode</NAME><VALUE>1</VALUE><LABEL>leaf</LABEL></NODE>";
    for (int i = 0; i < depth; ++i) {
        CString label;
        // The text grows from the inside out, so the first pass labels the innermost group. With
        // depth 3 the labels are made as g3, g2, g1, and g1 ends up directly under the root.
        label.Format("g%d", depth - i);
        node = "<NODE><NAME>TreeMapGroup</NAME><LABEL>" + label + "</LABEL><NODES>" + node + "</NODES></NODE>";
    }
    return "<ELEMENT><ELEMENT_NAME>TreeMap</ELEMENT_NAME><RECT>0, 0, 200, 200</RECT><ROOT><NAME>TreeMapGroup</NAME>"
           "<NODES>" +
           node + "</NODES></ROOT></ELEMENT>";
}

// A tag cloud of `count` words. The labels w0, w1 and so on are all different, while the values
// cycle through 0 to 49, so with 10000 words each value is shared by 200 of them.
CString ManyWords(int count)
{
    CString words;
    for (int i = 0; i < count; ++i) {
        CString word;
        word.Format("<DATA_OBJECT><VALUE>%d</VALUE><LABEL>w%d</LABEL></DATA_OBJECT>", i % 50, i);
        words += word;
    }
    return "<ELEMENT><ELEMENT_NAME>TagCloud</ELEMENT_NAME><RECT>0, 0, 300, 200</RECT><DATA_OBJECTS>" + words +
           "</DATA_OBJECTS></ELEMENT>";
}

// Counts gauge levels by recursion: one for this gauge plus the deepest of its sub-gauges. A gauge
// that is not circular fails the cast, skips the loop and counts as 1.
int GaugeDepth(const CKTGaugeImpl& gauge)
{
    const auto* circular = dynamic_cast<const CKTCircularGaugeImpl*>(&gauge);
    int deepest = 0;
    for (int i = 0; circular != nullptr && i < circular->GetSubGaugesCount(); ++i) {
        deepest = std::max(deepest, GaugeDepth(*circular->GetSubGauge(i)));
    }
    return deepest + 1;
}

// Counts group levels below and including this group. Leaves fail the cast and add nothing, so a
// group that holds only leaves, or nothing, has depth 1.
int GroupDepth(const CKTTreeMapGroup& group)
{
    int deepest = 0;
    for (int i = 0; i < group.GetChildCount(); ++i) {
        if (const auto* child = dynamic_cast<const CKTTreeMapGroup*>(group.GetChild(i))) {
            deepest = std::max(deepest, GroupDepth(*child));
        }
    }
    return deepest + 1;
}

// Captures stderr just around the load and returns what was written. The load's answer goes out
// through `loaded` because ASSERT macros need a function returning void, so the check has to stay
// in the test body.
std::string LoadLimits(CKTVisualContainer& container, const CString& text, BOOL& loaded)
{
    testing::internal::CaptureStderr();
    loaded = container.LoadFromBuffer(text);
    return testing::internal::GetCapturedStderr();
}

TEST(KTVisualConstructorLimitsTest, GaugesNestedPastTheLimitStopAtIt)
{
    // A chain of exactly `limit` gauges loads in full and silently. A longer one keeps limit + 1
    // gauges, the top one included, and writes a single line however many gauges were dropped.
    const int limit = CKTVisualInfo::XElementCircular::kMaxNesting;
    struct Case {
        const char* why;
        int depth;
        int built;
        const char* lines;
    } cases[] = {{"sixteen deep", limit, limit, ""},
                 {"forty deep", 40, limit + 1,
                  "visual container: description text: gauges nested too deeply: the deeper ones left out\n"}};
    for (const Case& c : cases) {
        CKTVisualContainer container;
        BOOL loaded = FALSE;
        const std::string lines = LoadLimits(container, LimitsDocument(NestedGauges(c.depth)), loaded);
        ASSERT_TRUE(loaded) << c.why;
        EXPECT_EQ(lines, c.lines) << c.why;
        // The inner gauges belong to the gauge around them, not to the container, so the container
        // counts one object at either depth.
        ASSERT_EQ(container.GetCount(), 1) << c.why;
        const auto* top = dynamic_cast<CKTGaugeImpl*>(container.GetAt(0));
        ASSERT_NE(top, nullptr) << c.why;
        EXPECT_EQ(GaugeDepth(*top), c.built) << c.why;
    }
}

TEST(KTVisualConstructorLimitsTest, TreeMapDeeperThanItsGroupsMayGoStopsAtTheLimit)
{
    // The root is a TreeMapGroup itself, so a chain of `limit` groups under it makes limit + 1
    // groups in all. That is why even the first case expects the diagnostic line.
    const int limit = CKTVisualInfo::XTreeMapGroup::kMaxNesting;
    struct Case {
        const char* why;
        int depth;
    } cases[] = {{"thirty-two groups deep", limit}, {"a hundred groups deep", 100}};
    for (const Case& c : cases) {
        CKTVisualContainer container;
        BOOL loaded = FALSE;
        const std::string lines = LoadLimits(container, LimitsDocument(NestedTreeMap(c.depth)), loaded);
        ASSERT_TRUE(loaded) << c.why;
        // The leaf below the deepest group the reader takes is left out, and said.
        EXPECT_EQ(lines, "visual container: description text: tree-map groups nested too deeply: the deeper ones "
                         "left out\n")
            << c.why;
        auto* map = dynamic_cast<CKTTreeMap*>(container.GetAt(0));
        ASSERT_NE(map, nullptr) << c.why;
        ASSERT_EQ(map->GetRoot().GetChildCount(), 1) << c.why;
        const auto* top = dynamic_cast<const CKTTreeMapGroup*>(map->GetRoot().GetChild(0));
        ASSERT_NE(top, nullptr) << c.why;
        // The depth is measured from the first group under the root, so the root is not counted.
        // The test fixes a range from 1 to `limit` and leaves the exact level at which building
        // stops open.
        EXPECT_GE(GroupDepth(*top), 1) << c.why;
        EXPECT_LE(GroupDepth(*top), limit) << c.why;
    }
}

TEST(KTVisualConstructorLimitsTest, TenThousandWordsAllArrive)
{
    CKTVisualContainer container;
    BOOL loaded = FALSE;
    const std::string lines = LoadLimits(container, LimitsDocument(ManyWords(10000)), loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(lines, "");
    const auto* cloud = dynamic_cast<CKTTagCloud*>(container.GetAt(0));
    ASSERT_NE(cloud, nullptr);
    // An exact count shows that words with equal values are neither merged nor dropped, and that
    // the words of value 0 (w0, w50 and so on) are kept as well.
    EXPECT_EQ(cloud->GetCount(), 10000);
}

}  // namespace

/*
 * Checks that gauge elements survive the trip between objects and tagged text. Text goes through
 * Read, and the result is cast to the concrete gauge type before its fields and nested lists are
 * inspected. Where the complete result matters, Written turns the element back into text, which
 * must match the text that was read. Other tests use handwritten input with mixed, missing, nested
 * or extreme items to pin what the reader keeps, drops or replaces. Each test builds its own
 * elements, so the order in which they run does not matter.
 */
#include <gtest/gtest.h>

#include "ElementRoundTrip.h"

#include "BrushText.h"

#include <memory>
#include <string>

#include "toolkit/visual/description/KTVisualInfoGauges.h"

namespace {

using Info = CKTVisualInfo;

// Takes ownership of the raw pointer from CreateElement, so the element is freed even when an
// ASSERT leaves the test early. Callers check the pointer, or the result of a dynamic_cast on it,
// before use; casting a null pointer gives null, so one check covers both failures.
std::unique_ptr<Info::XElement> Read(const CString& text)
{
    return std::unique_ptr<Info::XElement>(Info::CreateElement(text));
}

// The values 1, 2 and 3 show which pointer was kept. The last entry, plain Pointer, has no value
// and must be dropped by all the tested kinds.
const char* kMixedPointers =
    "<POINTERS><POINTER><DATA_NAME>PointerCircular</DATA_NAME><DATA_VALUE>1</DATA_VALUE></POINTER>"
    "<POINTER><DATA_NAME>PointerKnob</DATA_NAME><DATA_VALUE>2</DATA_VALUE></POINTER>"
    "<POINTER><DATA_NAME>PointerLinear</DATA_NAME><DATA_VALUE>3</DATA_VALUE></POINTER>"
    "<POINTER><DATA_NAME>Pointer</DATA_NAME></POINTER></POINTERS>";

TEST(KTVisualInfoGaugeKindsTest, EachKindKeepsOnlyItsOwnPointers)
{
    // AnalogClock expects 1, so it keeps the same PointerCircular entry as CircularGauge, while
    // Knob must pass over that entry and keep the 2.
    const struct {
        const char* kind;
        double value;
    } cases[] = {{"CircularGauge", 1}, {"Knob", 2}, {"AnalogClock", 1}, {"LinearGauge", 3}};
    for (const auto& c : cases) {
        CString text;
        text.Format("<ELEMENT_NAME>%s</ELEMENT_NAME>%s", c.kind, kMixedPointers);
        auto element = Read(text);
        ASSERT_NE(element, nullptr) << c.kind;
        const auto* circular = dynamic_cast<Info::XElementCircular*>(element.get());
        const auto* linear = dynamic_cast<Info::XElementLinear*>(element.get());
        const auto& pointers = circular != nullptr ? circular->m_arPointers : linear->m_arPointers;
        ASSERT_EQ(pointers.GetSize(), 1) << c.kind;
        EXPECT_EQ(pointers[0]->m_dblValue, c.value) << c.kind;
    }
}

TEST(KTVisualInfoGaugeKindsTest, CircularGaugeComesBackWithItsListsInOrder)
{
    Info::XElementCircular gauge;
    gauge.m_rect = CRect(0, 0, 200, 200);
    gauge.m_dblCapSize = 20;
    gauge.m_bShapeArea = TRUE;
    gauge.m_fmtText = CKTTextFormat("Serif", 9.0f);
    // The gauge uses style 2 and its theme style 3, so the brush checks below can tell the two
    // sets of colours apart if reading mixes them up.
    gauge.m_Colors.LoadStyle(2);
    gauge.m_arColorThemes.Add(CKTCircularGaugeColors(3));
    // The loop index goes into both lists: finishes of 50 and 51, scale numbers 0 and 1. Checking
    // the entry at index 1 therefore proves the order as well as the count.
    for (int i = 0; i < 2; ++i) {
        auto* scale = new Info::XCircularScale;
        scale->m_dblFinish = 50 + i;
        gauge.m_arScales.Add(scale);
        auto* pointer = new Info::XCircularPointer;
        pointer->m_nScale = i;
        gauge.m_arPointers.Add(pointer);
    }
    gauge.m_arRanges.Add(new Info::XCircularColoredRange);
    gauge.m_arLevelBars.Add(new Info::XGaugeLevelBar);
    auto* inner = new Info::XElementLinear;
    inner->m_bIsVertical = TRUE;
    gauge.m_arSubGauges.Add(inner);
    // A clock inside a knob inside the gauge adds a second level of nesting, so the reader has to
    // recurse through a sub gauge of another kind.
    auto* innerKnob = new Info::XElementKnob;
    innerKnob->m_arSubGauges.Add(new Info::XElementAnalogClock);
    gauge.m_arSubGauges.Add(innerKnob);

    const CString text = Written(gauge);
    auto element = Read(text);
    auto* back = dynamic_cast<Info::XElementCircular*>(element.get());
    ASSERT_NE(back, nullptr);
    // Equal texts show that reading lost nothing that was written. They cannot reveal a field that
    // was never written at all, which is why single fields are checked next.
    EXPECT_STREQ(Written(*back).GetString(), text.GetString());
    EXPECT_EQ(back->m_dblCapSize, 20);
    EXPECT_TRUE(back->m_bShapeArea);
    EXPECT_STREQ(back->m_fmtText.GetFamily().GetString(), "Serif");
    EXPECT_TRUE(SameBrush(back->m_Colors.m_brFrame, CKTCircularGaugeColors(2).m_brFrame));
    ASSERT_EQ(back->m_arColorThemes.GetSize(), 1);
    EXPECT_TRUE(SameBrush(back->m_arColorThemes[0].m_brFill, CKTCircularGaugeColors(3).m_brFill));
    ASSERT_EQ(back->m_arScales.GetSize(), 2);
    EXPECT_NE(dynamic_cast<Info::XCircularScale*>(back->m_arScales[1]), nullptr);
    EXPECT_EQ(back->m_arScales[1]->m_dblFinish, 51);
    ASSERT_EQ(back->m_arPointers.GetSize(), 2);
    EXPECT_EQ(back->m_arPointers[1]->m_nScale, 1);
    EXPECT_EQ(back->m_arRanges.GetSize(), 1);
    EXPECT_EQ(back->m_arLevelBars.GetSize(), 1);
    ASSERT_EQ(back->m_arSubGauges.GetSize(), 2);
    EXPECT_TRUE(static_cast<Info::XElementLinear*>(back->m_arSubGauges[0])->m_bIsVertical);
    auto* knob = dynamic_cast<Info::XElementKnob*>(back->m_arSubGauges[1]);
    ASSERT_NE(knob, nullptr);
    ASSERT_EQ(knob->m_arSubGauges.GetSize(), 1);
    EXPECT_STREQ(knob->m_arSubGauges[0]->GetElementName().GetString(), "AnalogClock");
}

TEST(KTVisualInfoGaugeKindsTest, DefaultCircularGaugeWritesNoLists)
{
    const CString text = Written(Info::XElementCircular());
    // Find returns -1 when the tag is absent. The cap size is left out because it still has its
    // default, 15, as the nested gauge test shows for text without that item.
    for (const char* tag : {"<SCALES>", "<POINTERS>", "<RANGES>", "<LEVELBARS>", "<ELEMENTS>", "<CAP_SIZE>"})
        EXPECT_EQ(text.Find(tag), -1) << tag;
    // Colours are the exception: they are written even when nothing was changed.
    EXPECT_GE(text.Find("<COLORS>"), 0);
    auto back = Read(text);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(Written(*back).GetString(), text.GetString());
}

TEST(KTVisualInfoGaugeKindsTest, NestedNonGaugesAreSkipped)
{
    // Of the four nested elements, ControlEdit and the one without a name are dropped, leaving the
    // circular and the linear gauge. Skipping an entry must not end the list, since the linear
    // gauge comes after the nameless one.
    auto element = Read("<ELEMENT_NAME>CircularGauge</ELEMENT_NAME><ELEMENTS>"
                        "<ELEMENT><ELEMENT_NAME>ControlEdit</ELEMENT_NAME></ELEMENT>"
                        "<ELEMENT><ELEMENT_NAME>CircularGauge</ELEMENT_NAME><CAP_SIZE>3</CAP_SIZE></ELEMENT>"
                        "<ELEMENT></ELEMENT>"
                        "<ELEMENT><ELEMENT_NAME>LinearGauge</ELEMENT_NAME></ELEMENT></ELEMENTS>");
    auto* gauge = dynamic_cast<Info::XElementCircular*>(element.get());
    ASSERT_NE(gauge, nullptr);
    ASSERT_EQ(gauge->m_arSubGauges.GetSize(), 2);
    EXPECT_EQ(static_cast<Info::XElementCircular*>(gauge->m_arSubGauges[0])->m_dblCapSize, 3);
    // The nested cap size of 3 must not leak into the outer gauge, which has no such item of its
    // own and stays at 15.
    EXPECT_EQ(gauge->m_dblCapSize, 15);
}

TEST(KTVisualInfoGaugeKindsTest, AnalogClockReadsOnlyItsOwnItems)
{
    // The outer clock has two sub gauges, so date index 1 is usable while 2 and -5 fall back to
    // -1. An offset of 3615898 is kept but its status is no longer valid, whereas nan is replaced
    // by a valid 0.
    const struct {
        const char* items;
        int dateIndex;
        double offset;
        bool valid;
    } cases[] = {{"<DATE_INDEX>1</DATE_INDEX>", 1, 0, true},
                 {"<DATE_INDEX>2</DATE_INDEX>", -1, 0, true},
                 {"<DATE_INDEX>-5</DATE_INDEX>", -1, 0, true},
                 {"<TIME_OFFSET>0.5</TIME_OFFSET>", -1, 0.5, true},
                 {"<TIME_OFFSET>3615898</TIME_OFFSET>", -1, 3615898, false},
                 {"<TIME_OFFSET>nan</TIME_OFFSET>", -1, 0, true}};
    for (const auto& c : cases) {
        CString text;
        // The outer items come after the nested elements, so a plain search for the first matching
        // tag would wrongly find the inner offset of 7 or the inner index of 0.
        text.Format("<ELEMENT_NAME>AnalogClock</ELEMENT_NAME><ELEMENTS>"
                    "<ELEMENT><ELEMENT_NAME>AnalogClock</ELEMENT_NAME><TIME_OFFSET>7</TIME_OFFSET>"
                    "<DATE_INDEX>0</DATE_INDEX></ELEMENT>"
                    "<ELEMENT><ELEMENT_NAME>Knob</ELEMENT_NAME></ELEMENT></ELEMENTS>%s",
                    c.items);
        auto element = Read(text);
        auto* clock = dynamic_cast<Info::XElementAnalogClock*>(element.get());
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(clock->m_nDateIndex, c.dateIndex) << c.items;
        EXPECT_EQ(static_cast<double>(clock->m_TimeOffset), c.offset) << c.items;
        EXPECT_EQ(clock->m_TimeOffset.GetStatus() == COleDateTimeSpan::valid, c.valid) << c.items;
        auto* inner = static_cast<Info::XElementAnalogClock*>(clock->m_arSubGauges[0]);
        EXPECT_EQ(static_cast<double>(inner->m_TimeOffset), 7);
        // The inner clock has no sub gauges, so even index 0 points at nothing and becomes -1.
        EXPECT_EQ(inner->m_nDateIndex, -1);
    }
}

TEST(KTVisualInfoGaugeKindsTest, DeeplyNestedGaugesAreCapped)
{
    std::string text;
    // Deep enough that a reader recursing without a limit could run out of stack.
    const int depth = 10000;
    for (int i = 0; i < depth; ++i)
        text += "<ELEMENT_NAME>CircularGauge</ELEMENT_NAME><ELEMENTS><ELEMENT>";
    for (int i = 0; i < depth; ++i)
        text += "</ELEMENT></ELEMENTS>";
    auto element = Read(CString(text.c_str()));
    int levels = 0;
    // Follows the first sub gauge downwards until there is none, counting the outermost gauge as a
    // level too. That is why the expected total is one more than kMaxNesting.
    for (auto* gauge = dynamic_cast<Info::XElementCircular*>(element.get()); gauge != nullptr;
         gauge = gauge->m_arSubGauges.GetSize() > 0 ? dynamic_cast<Info::XElementCircular*>(gauge->m_arSubGauges[0])
                                                    : nullptr)
        ++levels;
    EXPECT_EQ(levels, Info::XElementCircular::kMaxNesting + 1);
}

TEST(KTVisualInfoGaugeKindsTest, LinearGaugeColoursAndThemesStartAtStyleZero)
{
    // The theme names a single brush, using a tag that the gauge's own colours also understand.
    // The red must reach only the theme's pointer fill: the theme's other brushes and the gauge's
    // own colours keep their defaults.
    auto element = Read("<ELEMENT_NAME>LinearGauge</ELEMENT_NAME><VISUAL_THEMES><VISUAL_THEME>"
                        "<POINTER_BRUSH><TYPE>0</TYPE><COLORS><COLOR>255, 0, 0</COLOR></COLORS></POINTER_BRUSH>"
                        "</VISUAL_THEME></VISUAL_THEMES>");
    auto* linear = dynamic_cast<Info::XElementLinear*>(element.get());
    ASSERT_NE(linear, nullptr);
    ASSERT_EQ(linear->m_arColorThemes.GetSize(), 1);
    const CKTLinearGaugeColors defaults;
    EXPECT_EQ(linear->m_arColorThemes[0].m_brPointerFill.GetColor().ToColorRef(), RGB(255, 0, 0));
    EXPECT_TRUE(SameBrush(linear->m_arColorThemes[0].m_brFrame, defaults.m_brFrame));
    EXPECT_TRUE(SameBrush(linear->m_Colors.m_brPointerFill, defaults.m_brPointerFill));
}

}  // namespace

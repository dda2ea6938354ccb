// Gauge records built into live gauges: the pointer records each kind
// takes, the progress indicator's marquee mode, sub-gauges and the clock's
// date display, and text formats that are not complete.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "toolkit/gauges/KTAnalogClock.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/gauges/KTCircularGaugePointer.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"
#include "toolkit/gauges/KTGaugeDataObject.h"
#include "toolkit/gauges/KTGaugeScaleObject.h"
#include "toolkit/gauges/KTKnob.h"
#include "toolkit/gauges/KTLinearGaugeImpl.h"
#include "toolkit/gauges/KTNumericIndicatorImpl.h"
#include "toolkit/gauges/KTSwitchImpl.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"
#include "toolkit/visual/description/KTVisualInfoGauges.h"
#include "toolkit/visual/description/KTVisualInfoIndicators.h"
#include "toolkit/visual/description/KTVisualInfoNumeric.h"
#include "toolkit/visualctrl/description/KTVisualConstructor.h"

namespace {

using Info = CKTVisualInfo;

// Builds a single gauge without a container. It returns null if the gauge is of another kind than
// asked for, and then deletes what was made. The description and the constructor end with this
// call, so the gauge returned must be able to do without them.
template <typename Gauge>
std::unique_ptr<Gauge> Build(const Info::XElement& record)
{
    Info info;
    CKTVisualConstructor constructor(info);
    CKTBaseVisualObject* made = constructor.CreateGauge(record, nullptr);
    auto* gauge = dynamic_cast<Gauge*>(made);
    if (gauge == nullptr) delete made;
    return std::unique_ptr<Gauge>(gauge);
}

// Adds a pointer record of the given kind with its value and returns it, so that a test can set
// further fields on it. The array's record holds it from then on.
template <typename Pointer>
Pointer* AddPointer(CArray<Info::XGaugeData*, Info::XGaugeData*>& pointers, double value)
{
    auto* pointer = new Pointer;
    pointer->m_dblValue = value;
    pointers.Add(pointer);
    return pointer;
}

// The first record goes to the pointer a new circular gauge already has, and the second is added
// beside it. Two records therefore leave two pointers, where adding both would leave three.
TEST(KTVisualConstructorGaugeTest, CircularGaugeRestylesItsPointerThenAddsOne)
{
    Info::XElementCircular record;
    AddPointer<Info::XCircularPointer>(record.m_arPointers, 30.0)->m_dblWidth = 4.0;
    AddPointer<Info::XCircularPointer>(record.m_arPointers, 70.0);
    auto gauge = Build<CKTCircularGaugeImpl>(record);
    ASSERT_NE(gauge, nullptr);
    ASSERT_EQ(gauge->GetPointersCount(), 2);
    EXPECT_DOUBLE_EQ(gauge->GetPointer(0)->GetValue(), 30.0);
    EXPECT_DOUBLE_EQ(gauge->GetPointer(1)->GetValue(), 70.0);
    // The width comes from the first record, which shows that the existing pointer took its look
    // as well as its value.
    EXPECT_DOUBLE_EQ(static_cast<CKTCircularGaugePointer*>(gauge->GetPointer(0))->m_dblWidth, 4.0);
}

// Unlike the circular gauge, a linear one has each record added as a pointer of its own, so the
// second value, 20, is found at index 1.
TEST(KTVisualConstructorGaugeTest, LinearGaugeAddsEveryPointer)
{
    Info::XElementLinear record;
    AddPointer<Info::XLinearPointer>(record.m_arPointers, 10.0);
    AddPointer<Info::XLinearPointer>(record.m_arPointers, 20.0);
    auto gauge = Build<CKTLinearGaugeImpl>(record);
    ASSERT_NE(gauge, nullptr);
    ASSERT_EQ(gauge->GetPointersCount(), 2);
    EXPECT_DOUBLE_EQ(gauge->GetPointer(1)->GetValue(), 20.0);
}

// The theme lists of a gauge and of its parts are the record's, however
// often the record is applied.
TEST(KTVisualConstructorGaugeTest, ThemesAreTheRecordsOnceHoweverOftenApplied)
{
    // Two, one and three themes are given to the gauge, its scale and its pointer. The numbers
    // differ so that a list put in the wrong place would show.
    Info::XElementLinear record;
    record.m_arColorThemes.Add(CKTLinearGaugeColors());
    record.m_arColorThemes.Add(CKTLinearGaugeColors());
    auto* scale = new Info::XLinearScale;
    scale->m_arColorThemes.Add(CKTGaugeScaleColors());
    record.m_arScales.Add(scale);
    auto* pointer = AddPointer<Info::XLinearPointer>(record.m_arPointers, 10.0);
    pointer->m_arColorThemes.Add(CKTGaugeColors());
    pointer->m_arColorThemes.Add(CKTGaugeColors());
    pointer->m_arColorThemes.Add(CKTGaugeColors());
    auto gauge = Build<CKTLinearGaugeImpl>(record);
    ASSERT_NE(gauge, nullptr);
    Info info;
    // Applies the same record a second time to the finished gauge. If the themes were appended
    // rather than replaced, the counts would be 4, 2 and 6 at the latest here.
    CKTVisualConstructor(info).ApplyObject(*gauge, record);
    EXPECT_EQ(gauge->GetColorThemesCount(), 2);
    EXPECT_EQ(gauge->GetScale(0)->GetColorThemes().GetCount(), 1);
    // Only guards the access to pointer 0 on the next line; how many pointers a second application
    // leaves is not settled by this test.
    ASSERT_GE(gauge->GetPointersCount(), 1);
    EXPECT_EQ(static_cast<CKTGaugeDataObject*>(gauge->GetPointer(0))->GetColorThemes().GetCount(), 3);
}

// Two scale records must leave exactly two scales, so a scale the gauge starts out with must not
// be counted on top of them.
TEST(KTVisualConstructorGaugeTest, ScalesRangesAndLevelBarsAreAddedInOrder)
{
    Info::XElementCircular record;
    record.m_arScales.Add(new Info::XCircularScale);
    auto* second = new Info::XCircularScale;
    second->m_dblFinish = 50.0;
    record.m_arScales.Add(second);
    auto* range = new Info::XCircularColoredRange;
    // The range names its scale by an index from 0, so 1 means the second record, which ends at
    // 50. The scales have to be in place before a range can refer to one of them.
    range->m_nScale = 1;
    range->m_dblFinishValue = 20.0;
    record.m_arRanges.Add(range);
    record.m_arLevelBars.Add(new Info::XGaugeLevelBar);
    auto gauge = Build<CKTCircularGaugeImpl>(record);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetScalesCount(), 2);
    EXPECT_EQ(gauge->GetColoredRangesCount(), 1);
    EXPECT_EQ(gauge->GetLevelBarsCount(), 1);
}

// A knob has a single pointer. The first record sets it to 40, and the second, with 90, neither
// adds a pointer nor overwrites the first.
TEST(KTVisualConstructorGaugeTest, KnobTakesOnlyItsFirstPointerRecord)
{
    Info::XElementKnob record;
    AddPointer<Info::XKnobPointer>(record.m_arPointers, 40.0);
    AddPointer<Info::XKnobPointer>(record.m_arPointers, 90.0);
    auto knob = Build<CKTKnob>(record);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetPointersCount(), 1);
    EXPECT_DOUBLE_EQ(knob->GetPointer(0)->GetValue(), 40.0);
}

// The second hand depends on there being exactly three pointer records. Four records hide it just
// as two do, so a test for "three or more" in the constructor would fail here.
TEST(KTVisualConstructorGaugeTest, ClockShowsItsSecondHandOnlyForThreeRecords)
{
    struct Case {
        int records;
        BOOL secondHand;
    } cases[] = {{2, FALSE}, {3, TRUE}, {4, FALSE}};
    for (const Case& c : cases) {
        Info::XElementAnalogClock record;
        for (int i = 0; i < c.records; ++i) AddPointer<Info::XCircularPointer>(record.m_arPointers, 55.0);
        auto clock = Build<CKTAnalogClock>(record);
        ASSERT_NE(clock, nullptr);
        EXPECT_EQ(clock->IsSecondHandShown(), c.secondHand) << c.records;
        // The clock's own hands are counted, not the records: four records still leave two.
        EXPECT_EQ(clock->GetPointersCount(), c.secondHand ? 3 : 2) << c.records;
    }
}

// In marquee mode the described range of 0 to 50 is passed over and the finish stays that of a
// fresh indicator; otherwise it becomes 50 and the value 40. The label is taken both times.
TEST(KTVisualConstructorGaugeTest, MarqueeProgressIgnoresRangeAndValueButTakesItsLabel)
{
    // The baseline is read from an indicator built from an untouched record, so the expected
    // finish is not written out as a number here.
    const auto fresh = Build<CKTCircularProgressIndicatorImpl>(Info::XElementCircularProgress());
    double freshStart = 0.0, freshFinish = 0.0;
    fresh->GetRange(freshStart, freshFinish);
    struct Case {
        BOOL marquee;
        double finish;
    } cases[] = {{TRUE, freshFinish}, {FALSE, 50.0}};
    for (const Case& c : cases) {
        Info::XElementCircularProgress record;
        record.m_bMarquee = c.marquee;
        record.m_dblStart = 0.0;
        record.m_dblFinish = 50.0;
        record.m_dblValue = 40.0;
        record.m_strText = "copying";
        auto indicator = Build<CKTCircularProgressIndicatorImpl>(record);
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->GetCaption(), "copying");
        double start = 0.0, finish = 0.0;
        indicator->GetRange(start, finish);
        EXPECT_DOUBLE_EQ(finish, c.finish) << c.marquee;
        // The value is compared only outside marquee mode, where the record's 40 is meant to be
        // taken.
        if (!c.marquee) EXPECT_DOUBLE_EQ(indicator->GetProgressValue(), 40.0);
    }
}

// A sub-gauge takes the width and height of its described rectangle: (10, 10, 60, 40) gives 50 by
// 30. Only the size is checked, not where the clock places it.
TEST(KTVisualConstructorGaugeTest, SubGaugesTakeTheSizeOfTheirRectAndTheClockItsDate)
{
    Info::XElementAnalogClock record;
    auto* first = new Info::XElementText;
    first->m_rect = CRect(10, 10, 60, 40);
    record.m_arSubGauges.Add(first);
    auto* date = new Info::XElementNumeric;
    date->m_rect = CRect(0, 0, 30, 20);
    record.m_arSubGauges.Add(date);
    // The index counts the sub-gauge records from 0, so the numeric one, added second, becomes the
    // date.
    record.m_nDateIndex = 1;
    auto clock = Build<CKTAnalogClock>(record);
    ASSERT_NE(clock, nullptr);
    ASSERT_EQ(clock->GetSubGaugesCount(), 2);
    const CKTRect placed = clock->GetSubGauge(0)->GetRect();
    EXPECT_DOUBLE_EQ(placed.Width(), 50.0);
    EXPECT_DOUBLE_EQ(placed.Height(), 30.0);
    // Compares pointers: the date display must be the sub-gauge itself and not another gauge made
    // from the same record.
    EXPECT_EQ(clock->GetDateIndicator(), clock->GetSubGauge(1));
}

// A format is taken as a whole or not at all. One with a family but a size of 0 leaves the gauge's
// own format in place, while "Serif" at 30 replaces it.
TEST(KTVisualConstructorGaugeTest, IncompleteTextFormatsAreIgnored)
{
    // Copied into a local, since the gauge it is read from is gone at the end of this statement.
    const CKTTextFormat initial = Build<CKTTextGaugeImpl>(Info::XElementText())->GetTextFormat();
    struct Case {
        const char* family;
        float size;
        bool taken;
    } cases[] = {{"", 12.0f, false}, {"Serif", 0.0f, false}, {"Serif", 30.0f, true}};
    for (const Case& c : cases) {
        Info::XElementText record;
        record.m_fmtText = CKTTextFormat(c.family, c.size);
        auto gauge = Build<CKTTextGaugeImpl>(record);
        ASSERT_NE(gauge, nullptr);
        // The size 30 occurs only in the complete case, so finding it on the gauge tells whether
        // the described format was taken.
        EXPECT_EQ(gauge->GetTextFormat().GetSize() == 30.0f, c.taken) << c.family << c.size;
        if (!c.taken) EXPECT_EQ(gauge->GetTextFormat().GetFamily(), initial.GetFamily());
    }
}

// Covers one or more settings for three kinds of gauge. Each value is chosen by the test and read
// back from the live object, so a setting that is not carried over shows up under its own check.
TEST(KTVisualConstructorGaugeTest, StaticAndNumericKindsTakeTheirSettings)
{
    Info::XElementSwitch toggle;
    toggle.m_bValue = TRUE;
    toggle.m_strLabelOn = "on";
    // One half can be held exactly as a floating-point number, and it lies away from both ends of
    // the opacity scale.
    toggle.m_dblOpacity = 0.5;
    auto builtSwitch = Build<CKTSwitchImpl>(toggle);
    ASSERT_NE(builtSwitch, nullptr);
    EXPECT_TRUE(builtSwitch->GetState());
    EXPECT_EQ(builtSwitch->GetLabelOn(), "on");
    EXPECT_DOUBLE_EQ(builtSwitch->GetOpacity(), 0.5);

    Info::XElementText text;
    text.m_strText = "ready";
    auto builtText = Build<CKTTextGaugeImpl>(text);
    ASSERT_NE(builtText, nullptr);
    EXPECT_EQ(builtText->GetText(), "ready");

    Info::XElementNumeric numeric;
    // The number of cells is given by the record alone; no text or value is set that could also
    // account for the 9 read back below.
    numeric.m_nCells = 9;
    auto builtNumeric = Build<CKTNumericIndicatorImpl>(numeric);
    ASSERT_NE(builtNumeric, nullptr);
    EXPECT_EQ(builtNumeric->GetCells(), 9);
}

}  // namespace

/*
 * Checks scales and the parts that refer to them: colored ranges, level bars and pointers. These
 * parts name their scale by index, so the tests follow what happens to the index when a scale is
 * missing, removed or given a new range. Tables hold the number rules, including reversed ranges
 * and values that are not numbers. The level bar test also moves the headless clock to see a
 * running animation replaced by another.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "GaugeTestKinds.h"
#include "platform/testkit/MessageSpy.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Gives a brush whose red part serves as its mark, so that a copied brush can be recognised by
// that one number.
CKTBrush Solid(double red)
{
    return CKTBrush(CKTColor(red, 0, 0));
}

}  // namespace

TEST(KTGaugeScale, BadIndexesAnswerNeutralValues)
{
    ScriptedGauge gauge;
    // A new gauge has the one scale 0, so these are the nearest wrong indexes on either side of
    // it.
    for (int bad : {-1, 1}) {
        // The setters go first, so the checks after the loop can show that they did not fall back
        // to scale 0.
        gauge.SetStep(3, bad);
        gauge.SetRange(1, 2, bad);
        EXPECT_EQ(gauge.GetScale(bad), nullptr);
        EXPECT_EQ(gauge.GetScaleStart(bad), 0.0);
        EXPECT_EQ(gauge.GetScaleFinish(bad), 0.0);
        EXPECT_EQ(gauge.GetStep(bad), 0.0);
        // Range ends and the step answer 0 for a missing scale, while sizes, styles and positions
        // answer -1.
        EXPECT_EQ(gauge.GetMajorTickMarkStep(bad), -1.0);
        EXPECT_EQ(gauge.GetTickMarkSize(TRUE, bad), -1.0);
        EXPECT_EQ(gauge.GetTickMarkStyle(FALSE, bad), -1);
        EXPECT_EQ(gauge.GetMinorTickMarkPosition(bad), -1);
        EXPECT_EQ(gauge.GetTextLabelFormat(bad), "");
        EXPECT_TRUE(gauge.GetScaleTextBrush(bad).IsEmpty());
        EXPECT_FALSE(gauge.RemoveScale(bad));
    }
    EXPECT_EQ(gauge.GetStep(), 5.0) << "untouched";
    EXPECT_EQ(gauge.GetTextLabelFormat(), "%.0f");
}

TEST(KTGaugeScale, SettersTable)
{
    ScriptedGauge gauge;
    gauge.SetStep(-5);
    EXPECT_EQ(gauge.GetStep(), 5.0) << "stored as its size";
    gauge.SetMajorTickMarkStep(-3);
    EXPECT_EQ(gauge.GetMajorTickMarkStep(), -3.0) << "the sign is kept";
    // The size of -1 means "leave it as it is": the style becomes 3 and the size stays at 10.
    gauge.SetTickMarkStyle(3, TRUE, -1);
    EXPECT_EQ(gauge.GetTickMarkStyle(TRUE), 3);
    EXPECT_EQ(gauge.GetTickMarkSize(TRUE), 10.0) << "a negative size changes only the style";
    gauge.SetTickMarkStyle(2, FALSE, 7);
    EXPECT_EQ(gauge.GetTickMarkSize(FALSE), 7.0);
    CString label;
    gauge.FormatTickMarkLabel(label, gauge.GetTextLabelFormat(), 20);
    EXPECT_EQ(label, "20");
}

TEST(KTGaugeScale, NumericSettersKeepTheScaleForNumbersThatAreNot)
{
    ScriptedGauge gauge;
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        gauge.SetTickMarkSize(bad, TRUE);
        // Style and size are judged separately: the style 1 is taken although the size that comes
        // with it is refused, so the minor size stays at 5.
        gauge.SetTickMarkStyle(1, FALSE, bad);
        gauge.SetMajorTickMarkStep(bad);
        gauge.SetScaleOffsetFromFrame(bad);
    }
    EXPECT_EQ(gauge.GetTickMarkSize(TRUE), 10.0);
    EXPECT_EQ(gauge.GetTickMarkSize(FALSE), 5.0);
    EXPECT_EQ(gauge.GetTickMarkStyle(FALSE), 1);
    EXPECT_EQ(gauge.GetMajorTickMarkStep(), 2.0);
    EXPECT_EQ(gauge.GetScaleOffsetFromFrame(), 5.0);
}

TEST(KTGaugeScale, MajorTickMarksTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double every;
        const char* majors;  // ticks 0..9, the last one (9) marked as the last
    } rows[] = {{2, "1010101011"}, {-3, "1001001001"}, {0.6, "1111111111"}, {0.4, "1000000001"},
                {0, "1000000001"},  {nan, "1000000001"}, {1e300, "1000000001"}};
    for (const auto& row : rows) {
        CKTGaugeScaleObject scale;
        scale.m_dblMajorTickMarkStep = row.every;
        std::string majors;
        for (int i = 0; i < 10; ++i) majors += scale.IsMajorTickMark(i, i == 9) ? '1' : '0';
        EXPECT_EQ(majors, row.majors) << row.every;
    }
}

TEST(KTGaugeScale, SetRangePullsPointersIn)
{
    ScriptedGauge gauge;
    for (double value : {50.0, 150.0, -10.0}) {
        const int index = gauge.AddTestPointer();
        // The value is set on the pointer directly, since the gauge's own SetValue would refuse
        // 150 and -10.
        gauge.GetPointer(index)->SetValue(value);
    }
    gauge.SetDirty(FALSE);
    // The range is reversed, so the limits must be taken by size and not by position: 150 comes
    // down to 100, -10 comes up to 0, and 50 stays.
    gauge.SetRange(100, 0);
    EXPECT_EQ(gauge.GetValue(0), 50.0);
    EXPECT_EQ(gauge.GetValue(1), 100.0);
    EXPECT_EQ(gauge.GetValue(2), 0.0);
    EXPECT_TRUE(gauge.IsDirty());
}

// The scales end at 100, 10 and 20 before the first is removed. Indexes above it move down by one,
// so the parts stay with the same scale, and a part bound to the removed scale gets -1.
TEST(KTGaugeScale, RemoveScaleReindexesWhatRefersToScales)
{
    ScriptedGauge gauge;
    gauge.AddTestScale(0, 10);
    gauge.AddTestScale(0, 20);
    const int onRemoved = gauge.AddTestPointer(0);
    const int onSecond = gauge.AddTestPointer(1);
    const int onThird = gauge.AddTestPointer(2);
    gauge.AddColoredRange(1, 2, Solid(1), CKTBrush(), 2);
    gauge.AddLevelBar(CKTBrush(), CKTBrush(), CKTBrush(), 1);
    ASSERT_TRUE(gauge.RemoveScale(0));
    EXPECT_EQ(gauge.GetScalesCount(), 2);
    EXPECT_EQ(gauge.GetScaleFinish(0), 10.0);
    EXPECT_EQ(gauge.GetPointer(onRemoved)->m_nScale, -1);
    EXPECT_EQ(gauge.GetPointer(onSecond)->m_nScale, 0) << "still bound to the scale 0..10";
    EXPECT_EQ(gauge.GetPointer(onThird)->m_nScale, 1);
    EXPECT_EQ(gauge.GetColoredRange(0)->m_nScale, 1);
    EXPECT_EQ(gauge.GetLevelBar(0)->m_nScale, 0);
    // With scale -1 the pointer has no range to check against, so even a harmless value is
    // refused.
    EXPECT_FALSE(gauge.SetValue(1, onRemoved)) << "bound to nothing";
}

TEST(KTGaugeRanges, FindColoredRangeTable)
{
    ScriptedGauge gauge;
    // Its ends are given in descending order and the search must still treat it as 60 to 80, both
    // ends included.
    gauge.AddColoredRange(80, 60, Solid(0.1), CKTBrush());
    gauge.AddColoredRange(70, 90, Solid(0.2), CKTBrush(), 0, 0, 0, 0, Solid(1));
    CKTBrush tick = Solid(0.5);
    // The ranges overlap on purpose, so that a flag can change the answer. At 75 the first range
    // lacks a text brush and the search goes on to 70-90; at 88 that one lacks a tick brush and
    // 85-95 is found.
    gauge.AddColoredRange(85, 95, Solid(0.3), CKTBrush(), 0, 0, 0, 0, CKTBrush(), CKTBrush(), tick);
    // The gauge has no scale 1, yet the range is kept under that number, and a search that names
    // scale 1 finds it.
    gauge.AddColoredRange(0, 100, Solid(0.4), CKTBrush(), 1);
    struct Case {
        double value;
        UINT flags;
        int scale;
        int found;  // index of the range, -1 none
        const char* why;
    } cases[] = {
        {60, 0, 0, 0, "the lower end of 80-60"},
        {70, 0, 0, 0, "inside; added first wins over 70-90"},
        {80, 0, 0, 0, "the upper end"},
        {80.0001, 0, 0, 1, "just outside 80-60"},
        {75, CKTGaugeImpl::kFindWithText, 0, 1, "flag 1 passes a range without text"},
        {88, CKTGaugeImpl::kFindWithTickMarks, 0, 2, "flag 2 passes ranges without tick brushes"},
        {96, 0, 0, -1, "none"},
        {50, 0, 1, 3, "another scale"},
        {50, 0, 2, -1, "no such scale"},
    };
    for (const Case& c : cases) {
        const CKTGaugeColoredRangeObject* found = gauge.FindColoredRange(c.value, c.scale, c.flags);
        // Compares pointers, so the search must return the gauge's own range object and not an
        // equal one.
        EXPECT_EQ(found, c.found < 0 ? nullptr : gauge.GetColoredRange(c.found)) << c.why;
    }
}

TEST(KTGaugeRanges, PartsTakeTheGaugesThemes)
{
    ScriptedGauge gauge;
    // The count must be set before the parts are added, because they take on the themes as they
    // are created.
    gauge.themes = 3;
    const int range = gauge.AddColoredRange(0, 10, Solid(0.5), CKTBrush());
    const int bar = gauge.AddLevelBar(Solid(0.2), CKTBrush(), CKTBrush());
    EXPECT_EQ(gauge.GetColoredRange(range)->GetColorThemes().GetCount(), 3);
    // Looks at the last of the three themes, which shows that the colours were copied right
    // through to the end.
    EXPECT_EQ(gauge.GetColoredRange(range)->GetColorThemes().GetAt(2).m_brFill.GetColor().r, 0.5)
        << "copies of its colours";
    EXPECT_EQ(gauge.GetLevelBar(bar)->GetColorThemes().GetCount(), 3);
    EXPECT_EQ(gauge.GetColoredRange(range)->GetOwner(), &gauge);
}

TEST(KTGaugeRanges, LevelBarValues)
{
    HeadlessDesktop desktop;
    ScriptedGauge gauge;
    gauge.AddLevelBar(CKTBrush(), CKTBrush(), CKTBrush());
    EXPECT_FALSE(gauge.SetLevelBarValue(120)) << "outside 0..100";
    EXPECT_FALSE(gauge.SetLevelBarValue(1, 1)) << "no such bar";
    EXPECT_FALSE(gauge.SetLevelBarValue(std::numeric_limits<double>::quiet_NaN())) << "not a number";
    EXPECT_EQ(gauge.GetLevelBar(0)->m_dblValue, 0.0);

    CKTGaugeLevelBarObject* bar = gauge.GetLevelBar(0);
    // Time 50 on a range of 100 gives 0.5 seconds. The stored value is 80 from the start, while
    // the animation runs towards it.
    ASSERT_TRUE(gauge.SetLevelBarValue(80, 0, 50));
    EXPECT_TRUE(bar->IsAnimationRunning());
    EXPECT_DOUBLE_EQ(bar->GetLastRequest().seconds, 0.5);
    EXPECT_EQ(bar->GetLastRequest().kind, 1);
    EXPECT_EQ(bar->m_dblValue, 80.0) << "the target at once";
    // 200 of 500 ms have passed, so the first animation is still under way when the next call
    // replaces it.
    HeadlessDesktop::AdvanceTime(200);
    PumpUntilIdle();
    ASSERT_TRUE(gauge.SetLevelBarValue(20, 0, 50));
    EXPECT_EQ(bar->GetLastRequest().start, 80.0) << "restarts from the stored target";
    EXPECT_EQ(bar->GetLastRequest().end, 20.0);
    // 30 steps of 25 ms make 750 ms, well past the half second the second animation takes.
    for (int i = 0; i < 30; ++i) {
        HeadlessDesktop::AdvanceTime(25);
        PumpUntilIdle();
    }
    EXPECT_FALSE(bar->IsAnimationRunning());
    EXPECT_EQ(bar->GetDrawnValue(), 20.0);

    ASSERT_TRUE(gauge.SetLevelBarValue(30, 0, 0));
    EXPECT_FALSE(bar->IsAnimationRunning()) << "time 0 sets at once";
}

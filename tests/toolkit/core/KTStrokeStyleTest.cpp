/*
 * Pins down the value rules of CKTStrokeStyle: defaults, the cap substitution for dots, equality,
 * copying and the limit on custom dashes. One test attaches a style to a RecordingGraphicsManager
 * to see when setters drop the native object. Setting a value the style already has must keep it,
 * while a real change must go through the manager's destroy call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RecordingGraphicsManager.h"
#include "toolkit/core/KTStrokeStyle.h"

namespace {

using Style = CKTStrokeStyle;

TEST(KTStrokeStyle, PlainStrokeDefaults)
{
    const Style plain;
    EXPECT_EQ(plain.GetStartCap(), Style::kFlatCap);
    EXPECT_EQ(plain.GetEndCap(), Style::kFlatCap);
    EXPECT_EQ(plain.GetLineJoin(), Style::kMiterJoin);
    EXPECT_EQ(plain.GetMiterLimit(), 10.0f);
    EXPECT_EQ(plain.GetDashStyle(), Style::kSolid);
    EXPECT_TRUE(plain.IsEqual(Style(0, 0, 0, 0, 10.0f, 0, 0.0f)));
}

TEST(KTStrokeStyle, ThinDotsGetSquareDashCaps)
{
    struct Case {
        int dashStyle;
        int dashCap;
        int expected;
    } const cases[] = {
        {Style::kDot, Style::kFlatCap, Style::kSquareCap},   // flat dots of a thin line would vanish
        {Style::kDash, Style::kFlatCap, Style::kFlatCap},    // dashes keep their flat caps
        {Style::kDot, Style::kRoundCap, Style::kRoundCap},   // a chosen cap stays
        {Style::kSolid, Style::kFlatCap, Style::kFlatCap},
    };
    for (const Case& c : cases) {
        // The third constructor argument is the dash cap and the sixth the dash style.
        EXPECT_EQ(Style(0, 0, c.dashCap, 0, 10.0f, c.dashStyle, 0.0f).GetDashCap(), c.expected) << c.dashStyle;
        Style set;
        // The style is set before the cap, so the cap setter meets a style that is already dotted.
        set.SetDashStyle(c.dashStyle, 0.0f);
        set.SetDashCap(c.dashCap);
        EXPECT_EQ(set.GetDashCap(), c.expected) << "setters apply the rule too, " << c.dashStyle;
    }
    Style custom(0, 0, 0, 0, 10.0f, Style::kDot, 0.0f);
    custom.SetDashCap(Style::kFlatCap);
    EXPECT_EQ(custom.GetDashCap(), Style::kSquareCap);
    // Custom dashes switch the dash style by themselves; no SetDashStyle call is needed.
    custom.SetCustomDashes({2.0f, 1.0f});
    EXPECT_EQ(custom.GetDashStyle(), Style::kCustomDash);
    EXPECT_EQ(custom.GetDashes(), (std::vector<float>{2.0f, 1.0f}));
}

TEST(KTStrokeStyle, SettersReleaseOnlyOnChange)
{
    RecordingGraphicsManager manager;
    Style style;
    // Gives the style a native object whose loss can be observed below.
    manager.CreateStrokeStyle(style);
    style.SetStartCap(Style::kFlatCap);
    style.SetDashStyle(Style::kSolid, 0.0f);
    style.SetLineJoin(Style::kMiterJoin);
    EXPECT_NE(style.GetNativeObject(), nullptr) << "nothing changed";
    style.SetEndCap(Style::kRoundCap);
    EXPECT_EQ(style.GetNativeObject(), nullptr);
    EXPECT_EQ(style.GetManager(), nullptr) << "destroyed, not only released";
    EXPECT_EQ(manager.CountOf("DestroyStrokeStyle"), 1);
}

TEST(KTStrokeStyle, EqualityAndCopies)
{
    Style a(1, 2, 0, 2, 4.0f, Style::kDash, 0.5f);
    a.SetCustomDashes({3.0f, 1.0f, 0.5f});
    Style b(a);
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_EQ(b.GetDashes().size(), 3u);
    // Same count and only the last length differs, so comparing sizes alone would not notice.
    b.SetCustomDashes({3.0f, 1.0f, 0.25f});
    EXPECT_FALSE(a.IsEqual(b)) << "dash arrays compared";
    b = a;
    EXPECT_TRUE(a.IsEqual(b));
    b.SetDashOffset(0.75f);
    EXPECT_FALSE(a.IsEqual(b));
    // More entries than kMaxDashes: the array is cut to the limit, not refused, or the three old
    // dashes would remain.
    std::vector<float> many(5000, 1.0f);
    b.SetCustomDashes(many);
    EXPECT_EQ(b.GetDashes().size(), static_cast<std::size_t>(Style::kMaxDashes));
}

}  // namespace

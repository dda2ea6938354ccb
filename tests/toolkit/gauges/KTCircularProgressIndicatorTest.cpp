/*
 * Checks the circular progress indicator without drawing it: value and text, bar width, text
 * layout, options, input and accessibility. The tests set options first, then range or rectangle,
 * then the value, and read the result from getters, from the two text gauges or from the
 * accessibility calls. Text rectangles are read after LayoutTexts, and messages to the owner
 * window are read after the queue has been pumped.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GaugeTestKinds.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/WinEvent.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"
#include "toolkit/gauges/KTTextGaugeImpl.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PumpUntilIdle;
using Progress = CKTCircularProgressIndicatorImpl;
using Options = CKTCircularProgressIndicatorOptions;

TEST(KTCircularProgress, FormatValueAndSetProgressValue)
{
    // The format receives the share of the range in percent: with a range of 50 to 150, a value of
    // 100 gives (100 - 50) / 100 = 50 %. Values outside the range are clamped, so 150 shows 100 %,
    // -5 shows 0 % and infinity shows 100 %.
    const struct {
        const char* format;
        double start;
        double finish;
        double value;
        const char* text;
    } cases[] = {
        {"%1.0f%%", 0, 100, 150, "100%"},
        {"%1.0f%%", 0, 100, -5, "0%"},
        {"%1.0f%%", 50, 150, 100, "50%"},
        {"%1.1f %", 0, 100, 25, "25.0 "},
        {"%", 0, 100, 40, "%"},
        {"x", 0, 100, 40, "x"},
        {"Loading", 0, 100, 40, "Loading"},
        {"%s done", 0, 100, 40, ""},        // a picture for no number shows nothing
        {"%d%%", 0, 100, 40, ""},
        {"%1.0f of %1.0f", 0, 100, 40, ""},
        {"%1.0f%%", 0, 100, NAN, "0%"},     // NaN is ignored: the bar stays at 0
        {"%1.0f%%", 0, 100, HUGE_VAL, "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Progress progress;
        Options options;
        options.m_strValueFormat = c.format;
        progress.SetOptions(options);
        // Comes after the options, since changed options reset the bar, and before the value,
        // which is clamped to the range in force.
        progress.SetRange(c.start, c.finish);
        progress.SetProgressValue(c.value);
        EXPECT_EQ(std::string(progress.GetValueText()->GetText()), c.text);
    }
    Progress marquee;
    marquee.SetOptions(ProgressShape(0, TRUE));
    EXPECT_EQ(marquee.SetProgressValue(40), 0.0) << "ignored in marquee mode";
    EXPECT_EQ(marquee.GetProgressValue(), 100.0) << "the bar stays full";
}

TEST(KTCircularProgress, BarWidthBySizeAndStyle)
{
    const struct {
        int shape;
        double side;
        // 0 asks for an automatic width that depends on side and style. A fraction is taken of a
        // quarter side, 0.4 * 100 / 4 = 10, while 12 is used as it is.
        double width;
        double bar;
    } cases[] = {
        {1, 20, 0, 4},       // small: 20 / 5
        {1, 150, 0, 10},     // 150 / 15
        {0, 150, 0, 5},      // 150 / 30
        {0, 30, 0, 2},       // at least 2
        {3, 20, 0, 4},       // small: 20 / 5
        {5, 160, 0, 10},     // 160 / 16
        {0, 100, 0.4, 10},   // a share of a quarter side
        {0, 100, 12, 12},    // absolute
        {0, 100, -3, 3.33},  // negative counts as automatic: 100 / 30
        {0, 100, NAN, 3.33},       // so does NaN
        {0, 100, HUGE_VAL, 3.33},  // and an infinite width
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.shape) + " at " + std::to_string(c.side));
        Progress progress;
        Options options = ProgressShape(c.shape);
        options.m_dblProgressWidth = c.width;
        progress.SetOptions(options);
        progress.SetRect(CKTRect(0, c.side, 0, c.side));
        // The tolerance lets the table write 3.33 for 100 / 30.
        EXPECT_NEAR(progress.GetBarWidth(), c.bar, 0.01);
        // Small depends on the side alone and not on the style: 20 is small, 30 is not.
        EXPECT_EQ(progress.IsSmall(), c.side < 24);
    }
}

TEST(KTCircularProgress, TextLayout)
{
    Progress progress;
    progress.SetRect(CKTRect(0, 150, 0, 150));  // bar 5: the square is 150 - 2 * 7 = 136
    progress.LayoutTexts();
    CKTTextGaugeImpl* value = progress.GetValueText();
    CKTTextGaugeImpl* caption = progress.GetCaptionText();
    EXPECT_TRUE(value->IsVisible());
    EXPECT_FALSE(caption->IsVisible()) << "no caption";
    // The inset is the bar of 5 plus 2, so the square runs from 7 to 150 - 7 = 143 on both axes.
    EXPECT_EQ(value->GetRect(), CKTRect(7, 143, 7, 143));
    EXPECT_FLOAT_EQ(value->GetTextFormat().GetSize(), static_cast<float>(0.4 * 136));

    progress.SetCaption("Copying");
    progress.LayoutTexts();
    // A third of 136 is 45.33, so the value ends at 97.67 and the caption fills the strip from
    // there to 143. The caption is half the square wide, 68, centred on 75: from 41 to 109.
    EXPECT_EQ(value->GetRect(), CKTRect(7, 143, 7, 143 - 136 / 3.0)) << "raised by a third";
    EXPECT_EQ(caption->GetRect(), CKTRect(75 - 34, 75 + 34, 143 - 136 / 3.0, 143));
    EXPECT_FLOAT_EQ(caption->GetTextFormat().GetSize(), static_cast<float>(0.1 * 136));

    Options marquee = ProgressShape(0, TRUE);
    progress.SetOptions(marquee);
    progress.LayoutTexts();
    EXPECT_FALSE(value->IsVisible()) << "no value in marquee mode";
    EXPECT_EQ(caption->GetRect(), CKTRect(7, 143, 7, 143)) << "the caption alone takes the square";

    // A side of 20 is below the limit of 24, so the caption disappears although it has text.
    progress.SetRect(CKTRect(0, 20, 0, 20));
    progress.LayoutTexts();
    EXPECT_FALSE(value->IsVisible());
    EXPECT_FALSE(caption->IsVisible()) << "small hides both";

    // A bar wider than half the side leaves no square: both texts hidden,
    // no font size below zero.
    Progress wide;
    Options options;
    // Two bars of 90 need 180 of the 150 available, so the square would have a negative side and a
    // font size derived from it would be negative too.
    options.m_dblProgressWidth = 90;
    wide.SetOptions(options);
    wide.SetCaption("Busy");
    wide.SetRect(CKTRect(0, 150, 0, 150));
    wide.LayoutTexts();
    EXPECT_FALSE(wide.GetValueText()->IsVisible());
    EXPECT_FALSE(wide.GetCaptionText()->IsVisible());
}

TEST(KTCircularProgress, IdenticalOptionsChangeNothing)
{
    Progress progress;
    progress.SetProgressValue(60);
    // Clears the flag that the new value set, so that IsDirty below reports only what SetOptions
    // did.
    progress.SetDirty(FALSE, FALSE);
    progress.SetOptions(progress.GetOptions());
    EXPECT_EQ(progress.GetProgressValue(), 60.0) << "no range reset";
    EXPECT_FALSE(progress.IsDirty());
    Options changed = progress.GetOptions();
    // One changed field is enough for the options to count as different and for the reset to
    // happen.
    changed.m_bClockwise = FALSE;
    progress.SetOptions(changed);
    EXPECT_EQ(progress.GetProgressValue(), 0.0) << "a change sets the bar back to the start";
    EXPECT_TRUE(progress.IsDirty());
}

TEST(KTCircularProgress, ThemeOneIsDimGray)
{
    Progress progress;
    progress.SetColorTheme(1);
    // 105 of 255 in each channel, scaled to the range of 0 to 1 that CKTColor uses.
    const CKTColor dimGray(105.0 / 255.0, 105.0 / 255.0, 105.0 / 255.0);
    EXPECT_EQ(progress.GetProgressColors().m_brValue.GetColor(), dimGray);
    EXPECT_EQ(progress.GetProgressColors().m_brProgressFill.GetColor(), dimGray);
    EXPECT_EQ(progress.GetProgressColors().m_brLabel.GetColor(), dimGray);
}

TEST(KTCircularProgress, PressReleaseKeysAndValueEvent)
{
    HeadlessDesktop desktop;
    MessageSpy spy;
    GaugeOwner owner(spy);
    // Connects the spy with the owner, whose list of messages the checks below read.
    RouteGaugeMessages(spy, {&owner});
    Progress progress;
    progress.SetID(9);
    progress.SetOwnerWnd(owner.get());
    progress.SetInteractive(TRUE);
    progress.SetRect(CKTRect(0, 100, 0, 100));

    // The hit test uses the disc of radius 50 around (50, 50): (4, 4) is about 65 away and misses,
    // (50, 10) is 40 away and hits.
    EXPECT_FALSE(progress.OnMouseDown(0, CKTPoint(4, 4))) << "the corner lies outside the disc";
    EXPECT_FALSE(progress.IsPressed());
    EXPECT_TRUE(progress.OnMouseDown(0, CKTPoint(50, 10)));
    EXPECT_TRUE(progress.IsPressed());
    progress.OnMouseUp(0, CKTPoint(52, 12));
    EXPECT_FALSE(progress.IsPressed());
    // Pressed inside but released at (98, 98), about 68 from the centre, so this pair must not add
    // a click.
    progress.OnMouseDown(0, CKTPoint(50, 50));
    progress.OnMouseUp(0, CKTPoint(98, 98));
    // Clicks are posted and not sent, so the owner sees nothing until the queue runs.
    PumpUntilIdle();
    ASSERT_EQ(owner.Names(), std::vector<std::string>{"CLICK"}) << "only the release inside posts";
    // Carries the point of the release, (52, 12), and not that of the press.
    EXPECT_EQ(owner.messages[0].lParam, MAKELPARAM(52, 12));
    // These two keys count as a click; any click from 'A' would raise the message count of 3
    // below.
    for (UINT key : {32u, 13u}) EXPECT_TRUE(progress.OnKeyboardDown(key, 1, 0));
    EXPECT_FALSE(progress.OnKeyboardDown('A', 1, 0));
    PumpUntilIdle();
    ASSERT_EQ(owner.messages.size(), 3u);
    // A click from the keyboard has no point, so both halves hold -1 as 16 bits.
    EXPECT_EQ(owner.messages[1].lParam, MAKELPARAM(0xFFFF, 0xFFFF)) << "(-1, -1)";
    EXPECT_EQ(owner.messages[2].lParam, MAKELPARAM(0xFFFF, 0xFFFF));

    // The flag is global to the process, so it is saved here and put back below to keep other
    // tests unaffected.
    const BOOL accessibility = globalData.bAccessibility;
    globalData.BindNotifyWinEvent(TRUE);
    // Discards earlier events, so that the one found below comes from SetProgressValue.
    marlevo::user::ResetWinEvents();
    progress.SetProgressValue(30);
    const auto events = marlevo::user::TakeWinEvents();
    const marlevo::user::WinEventRecord expected{EVENT_OBJECT_VALUECHANGE, owner.hwnd(), OBJID_CLIENT, CHILDID_SELF};
    EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end());
    globalData.BindNotifyWinEvent(accessibility);
    progress.SetOwnerWnd(nullptr);
}

TEST(KTCircularProgress, Accessibility)
{
    Progress progress;
    progress.SetProgressValue(42);
    VARIANT self{};
    self.vt = VT_I4;
    // Asks about the indicator itself and not about a child element.
    self.lVal = CHILDID_SELF;
    BSTR value = nullptr;
    ASSERT_EQ(progress.get_accValue(self, &value), S_OK);
    EXPECT_EQ(std::u16string(value), u"42%");
    // The string returned by get_accValue belongs to the caller, which has to free it before the
    // variable is used again.
    SysFreeString(value);
    VARIANT role{};
    ASSERT_EQ(progress.get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, 48);
    VARIANT state{};
    ASSERT_EQ(progress.get_accState(self, &state), S_OK);
    EXPECT_EQ(state.lVal, static_cast<LONG>(STATE_SYSTEM_READONLY));
    progress.SetInteractive(TRUE);
    progress.OnMouseDown(0, CKTPoint(0, 0));
    progress.SetRect(CKTRect(0, 100, 0, 100));
    // Now that the indicator has a rectangle, this press hits the disc and gives the pressed state
    // checked below.
    progress.OnMouseDown(0, CKTPoint(50, 50));
    ASSERT_EQ(progress.get_accState(self, &state), S_OK);
    // Once interactive, the indicator no longer reports read-only; the pressed flag comes on top
    // of the other two.
    EXPECT_EQ(state.lVal, static_cast<LONG>(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_PRESSED));
    Progress marquee;
    marquee.SetOptions(ProgressShape(0, TRUE));
    marquee.SetCaption("Waiting");
    ASSERT_EQ(marquee.get_accValue(self, &value), S_OK);
    EXPECT_EQ(std::u16string(value), u"Waiting") << "the caption in marquee mode";
    SysFreeString(value);
}

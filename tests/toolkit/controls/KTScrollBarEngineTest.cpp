// The scroll-bar engine in a themed scroll-bar control under a look that
// draws scroll bars: geometry and hit tests, arrow and page repeats on the
// virtual clock, thumb drags (clamped, snapped back, reporting the last
// position exactly), release notifications, capture, compact bars.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>
#include <vector>

#include "ScrollBarTestSupport.h"
#include "platform/testkit/InputScript.h"
#include "platform/user/Inject.h"
#include "toolkit/controls/KTScrollBarTimers.h"
#include "toolkit/core/KTGlobalData.h"

namespace {

using controls_test::BarStage;
using controls_test::ScrollLook;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;
using Strings = std::vector<std::string>;

// Each test starts with a fresh ScrollLook, puts a bar on a BarStage, drives it with injected
// input or sent messages and reads back what the parent was told. TakeScrolls gives the notices as
// "code position" strings and empties the list. The codes are the Windows ones: 0 line up, 1 line
// down, 2 page up, 3 page down, 4 thumb released, 5 thumb tracked, 8 end of scrolling. So "5 45"
// is a drag standing at 45, and "8 0" closes a scroll.
class ScrollBarEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKTVisualManager::DestroyCurrent();
        look = new ScrollLook;
    }
    void TearDown() override
    {
        CKTVisualManager::DestroyCurrent();
        // Both flags live in globalData, beyond one test, so what a test changed is put back here
        // rather than at its end, where a failed ASSERT could skip it.
        globalData.bIsWindows8 = savedWindows8;
        globalData.bCompactScrollBars = FALSE;
    }
    ScrollLook* look = nullptr;
    // Read when the fixture object is built, which googletest does anew for each test, so it holds
    // the value from before the test touched it.
    BOOL savedWindows8 = globalData.bIsWindows8;
};

// ---------------------------------------------------------------- geometry

struct GeometryCase {
    const char* name;
    int dpi;
    BOOL windows8;
    int length;  // of a vertical bar 17 pixels wide (scaled), in device pixels
    int minimum, maximum;
    UINT page;
    int position;
    UINT disabledArrows;
    int arrow;                    // expected arrow length
    int thumbTop, thumbBottom;    // 0, 0: no thumb
    // Parts are 1 first arrow, 2 second arrow, 3 thumb, 4 track before the thumb, 5 track after
    // it, 6 the whole track when there is no thumb.
    std::vector<std::pair<int, int>> hits;  // y -> part
};

TEST_F(ScrollBarEngineTest, GeometryTableGivesArrowsThumbAndPartsAtPoints)
{
    // Worked for "page between": 134 pixels less two arrows of 17 leave a track of 100, from 17 to
    // 117. Page 10 of 100 positions makes the thumb 10 long, and position 45 of the last one, 90,
    // puts it halfway along the 90 free pixels: 17 + 45 = 62, so 62..72. The bottom edge is
    // exclusive: 71 is thumb, 72 is track. A small page gives a thumb of at least 8 pixels, 12 at
    // 144 DPI, or one arrow length under the Windows 8 flag.
    const std::vector<GeometryCase> cases = {
        {"shorter than two arrows", 96, FALSE, 30, 0, 99, 10, 0, 0, 15, 0, 0, {{5, 1}, {14, 1}, {15, 2}, {29, 2}}},
        {"two arrows long", 96, FALSE, 34, 0, 99, 10, 0, 0, 17, 0, 0, {{16, 1}, {17, 2}}},
        {"track at half the minimum", 96, FALSE, 38, 0, 99, 10, 0, 0, 17, 0, 0, {{18, 6}}},
        {"page between", 96, FALSE, 134, 0, 99, 10, 45, 0, 17, 62, 72, {{30, 4}, {62, 3}, {71, 3}, {72, 5}, {117, 2}}},
        {"page 0 at the end", 96, FALSE, 134, 0, 99, 0, 99, 0, 17, 100, 117, {{99, 4}, {116, 3}}},
        {"page 1 at the end", 96, FALSE, 134, 0, 99, 1, 99, 0, 17, 109, 117, {{108, 4}, {109, 3}}},
        {"page 99 of 100", 96, FALSE, 134, 0, 99, 99, 0, 0, 17, 17, 116, {{116, 5}}},
        {"page at least the range", 96, FALSE, 134, 0, 99, 100, 0, 0, 17, 0, 0, {{60, 6}}},
        {"minimum not below maximum", 96, FALSE, 134, 5, 5, 0, 5, 0, 17, 0, 0, {{60, 6}, {5, 1}}},
        {"both arrows disabled", 96, FALSE, 134, 0, 99, 10, 45, ESB_DISABLE_BOTH, 17, 0, 0, {{60, 6}}},
        {"one arrow disabled", 96, FALSE, 134, 0, 99, 10, 45, ESB_DISABLE_UP, 17, 62, 72, {{65, 3}}},
        {"Windows 8 minimum", 96, TRUE, 134, 0, 99, 1, 0, 0, 17, 17, 34, {{33, 3}, {34, 5}}},
        {"144 DPI page between", 144, FALSE, 201, 0, 99, 10, 45, 0, 26, 93, 108, {{92, 4}, {100, 3}, {108, 5}, {175, 2}}},
        {"144 DPI scaled minimum", 144, FALSE, 201, 0, 99, 1, 0, 0, 26, 26, 38, {{37, 3}, {38, 5}}},
        {"144 DPI Windows 8 minimum", 144, TRUE, 201, 0, 99, 1, 0, 0, 26, 26, 52, {{51, 3}}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // MulDiv rounds to the nearest: 17 at 144 DPI is 25.5 and becomes 26, the arrow length in
        // the 144 DPI rows.
        BarStage stage(c.dpi, CSize(MulDiv(17, c.dpi, 96), c.length), SBS_VERT, c.minimum, c.maximum, c.page,
                       c.position);
        // Set before any rectangle is read, since the smallest thumb depends on it: 8 pixels
        // without the flag, 17 with it at 96 DPI.
        globalData.bIsWindows8 = c.windows8;
        CKTScrollBar& bar = stage.Bar();
        if (c.disabledArrows != 0) bar.EnableScrollBar(c.disabledArrows);
        bar.SyncEngine();
        SCROLLINFO info = {};
    info.cbSize = sizeof info;
        // The class name is spelled out to reach the engine's own GetScrollInfo, which takes the
        // window and a reference, and not the control's, which takes a pointer and a mask.
        bar.CKTScrollBarImpl::GetScrollInfo(&bar, info);
        const CRect first = bar.GetPartRect(CKTScrollBarImpl::kPartFirstArrow, TRUE, info);
        const CRect second = bar.GetPartRect(CKTScrollBarImpl::kPartSecondArrow, TRUE, info);
        EXPECT_EQ(first.Height(), c.arrow);
        // Holds for squeezed arrows too: a bar of 30 gives each arrow 15, so the second starts at
        // 15, right where the first ends.
        EXPECT_EQ(second.top, c.length - c.arrow);
        const CRect thumb = bar.GetThumbRect(TRUE, info);
        EXPECT_EQ(thumb.top, c.thumbTop);
        EXPECT_EQ(thumb.bottom, c.thumbBottom);
        for (const auto& [y, part] : c.hits) EXPECT_EQ(bar.HitTest(stage.Screen(3, y)), part) << "at y " << y;
        // The first pixel past the end belongs to no part.
        EXPECT_EQ(bar.HitTest(stage.Screen(3, c.length)), CKTScrollBarImpl::kPartNone);
    }
}

TEST_F(ScrollBarEngineTest, HorizontalBarLaysOutAlongItsWidth)
{
    // The same numbers as the "page between" row, turned on its side: the thumb is at x 62..72 and
    // the second arrow starts at 117.
    BarStage stage(96, CSize(134, 17), SBS_HORZ, 0, 99, 10, 45);
    EXPECT_EQ(stage.Bar().HitTest(stage.Screen(5, 8)), CKTScrollBarImpl::kPartFirstArrow);
    EXPECT_EQ(stage.Bar().HitTest(stage.Screen(65, 8)), CKTScrollBarImpl::kPartThumb);
    EXPECT_EQ(stage.Bar().HitTest(stage.Screen(100, 8)), CKTScrollBarImpl::kPartPageAfter);
    EXPECT_EQ(stage.Bar().HitTest(stage.Screen(130, 8)), CKTScrollBarImpl::kPartSecondArrow);
}

// ---------------------------------------------------------------- repeats

TEST_F(ScrollBarEngineTest, HeldArrowRepeatsAfterTheDoubleClickTimeThenAtAnEighthOfIt)
{
    struct Case {
        UINT doubleClick;
        DWORD first, every;
    };
    // Both waits have a floor. 500 gives 500 and 62 (an eighth, rounded down); 200 would give 25
    // for the repeat but gets 50; 100 is raised to 200 for the first wait as well.
    for (const Case& c : {Case{500, 500, 62}, Case{200, 200, 50}, Case{100, 200, 50}}) {
        SCOPED_TRACE(c.doubleClick);
        BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);
        marlevo::user::SetDoubleClickTime(c.doubleClick);
        const CPoint arrow = stage.Screen(8, 125);
        marlevo::user::InjectMouseMove(arrow);
        PumpUntilIdle();
        // Leaves the press as the first recorded command, which the times below are measured from.
        stage.commandTimes.clear();
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpUntilIdle();
        std::vector<DWORD> times;
        size_t seen = 0;
        // Steps of one millisecond let each repeat fire at its own time; a coarser step would blur
        // the difference between 62 and 50.
        for (DWORD held = 1; held <= c.first + 3 * c.every; ++held) {
            HeadlessDesktop::AdvanceTime(1);
            PumpUntilIdle();
            // seen carries over between passes, so each command is looked at once.
            for (; seen < stage.commandTimes.size(); ++seen) {
                EXPECT_EQ(stage.commandTimes[seen].first, SB_LINEDOWN);
                times.push_back(stage.commandTimes[seen].second - stage.commandTimes[0].second);
            }
        }
        // For a double-click time of 500 this is 0, 500, 562, 624, 686: the press scrolls at once,
        // then one long wait, then the short ones.
        const std::vector<DWORD> expected = {0, c.first, c.first + c.every, c.first + 2 * c.every,
                                             c.first + 3 * c.every};
        EXPECT_EQ(times, expected);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        PumpUntilIdle();
        EXPECT_EQ(stage.TakeScrolls().back(), "8 0");
    }
}

TEST_F(ScrollBarEngineTest, MovingOffThePressedPartPausesItsCommandsAndComingBackResumesThem)
{
    struct Case {
        const char* name;
        int y;
        int command;
    };
    // With the thumb at 62..72, y 5 is on the first arrow and y 110 on the track after the thumb.
    for (const Case& c : {Case{"arrow", 5, SB_LINEUP}, Case{"page", 110, SB_PAGEDOWN}}) {
        SCOPED_TRACE(c.name);
        BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);
        marlevo::user::InjectMouseMove(stage.Screen(8, c.y));
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpUntilIdle();
        HeadlessDesktop::AdvanceTime(600);
        PumpUntilIdle();
        const size_t beforeLeaving = stage.commandTimes.size();
        // The command of the press itself and at least one repeat; without a running repeat the
        // pause below would prove nothing.
        EXPECT_GE(beforeLeaving, 2u);
        marlevo::user::InjectMouseMove(stage.Screen(40, c.y));  // off the bar, button still down
        PumpUntilIdle();
        // 1240 ms in all, far longer than several repeat periods, so a repeat that kept running
        // would show in the count.
        for (int step = 0; step < 20; ++step) {
            HeadlessDesktop::AdvanceTime(62);
            PumpUntilIdle();
        }
        EXPECT_EQ(stage.commandTimes.size(), beforeLeaving);
        marlevo::user::InjectMouseMove(stage.Screen(8, c.y));
        PumpUntilIdle();
        // The mouse button was held throughout, so one repeat period after coming back is enough
        // for another command.
        HeadlessDesktop::AdvanceTime(62);
        PumpUntilIdle();
        EXPECT_GT(stage.commandTimes.size(), beforeLeaving);
        // Checked before the button is released, so the closing notice cannot be among these.
        for (const auto& [command, time] : stage.commandTimes) EXPECT_EQ(command, c.command);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        PumpUntilIdle();
    }
}

// ---------------------------------------------------------------- release

TEST_F(ScrollBarEngineTest, ReleaseEndsWhatWasPressedAndNothingElse)
{
    struct Case {
        const char* name;
        int pressY;  // -1: pressed beside the bar, released over it
        Strings scrolls;
    };
    // A thumb pressed and released without moving still reports its position twice, tracked and
    // then final. A press beside the bar sends nothing, even though the button comes up over the
    // bar.
    const std::vector<Case> cases = {
        {"arrow", 5, {"0 0", "8 0"}},
        {"page before", 30, {"2 0", "8 0"}},
        {"thumb", 65, {"5 45", "4 45", "8 0"}},
        {"nothing pressed", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);
        const CPoint press = c.pressY < 0 ? stage.Screen(40, 60) : stage.Screen(8, c.pressY);
        marlevo::user::InjectMouseMove(press);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpUntilIdle();
        // The release is over the bar in all the cases; for the one pressed beside it, y 60 stands
        // in for the missing press position.
        marlevo::user::InjectMouseMove(stage.Screen(8, c.pressY < 0 ? 60 : c.pressY));
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        PumpUntilIdle();
        EXPECT_EQ(stage.TakeScrolls(), c.scrolls);
        EXPECT_EQ(stage.Bar().GetPressedPart(), CKTScrollBarImpl::kPartNone);
        // The bar takes the mouse capture while a part is pressed, so a leftover capture would
        // keep sending mouse input to it.
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST_F(ScrollBarEngineTest, CaptureGoesBackToTheWindowThatHadIt)
{
    BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);
    ::SetCapture(stage.Parent());
    // Sent straight to the bar: injected input would follow the capture to the parent and not
    // reach it.
    stage.Bar().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(8, 5));
    stage.Bar().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 5));
    EXPECT_EQ(::GetCapture(), stage.Bar().GetSafeHwnd());
    stage.Bar().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 5));
    // The parent had the capture before the press, so the release has to hand it back and not
    // simply drop it.
    EXPECT_EQ(::GetCapture(), stage.Parent());
    EXPECT_EQ(stage.TakeScrolls(), (Strings{"0 0", "8 0"}));
    ::ReleaseCapture();
}

// ---------------------------------------------------------------- thumb drags

TEST_F(ScrollBarEngineTest, ThumbDragIsClampedSnapsBackFarFromTheBarAndResumesNearIt)
{
    BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);  // thumb 62..72, last position 90
    CKTScrollBar& bar = stage.Bar();
    // Grabs the thumb 3 pixels below its top; that offset stays the same through the drag.
    marlevo::user::InjectMouseMove(stage.Screen(8, 65));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpUntilIdle();
    EXPECT_EQ(stage.TakeScrolls(), (Strings{"5 45"}));

    marlevo::user::InjectMouseMove(stage.Screen(8, 5));  // far above the track: clamped at its start
    PumpUntilIdle();
    EXPECT_EQ(stage.TakeScrolls(), (Strings{"5 0"}));
    // The bottom of the thumb stops at the track's end, 117, so it stands at 107..117, which is
    // position 90. Being far off along the bar does not count as leaving it.
    marlevo::user::InjectMouseMove(stage.Screen(8 + 149, 300));  // below the end, 149 across: clamped at the end
    PumpUntilIdle();
    EXPECT_EQ(stage.TakeScrolls(), (Strings{"5 90"}));
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    bar.GetScrollInfo(&info, SIF_TRACKPOS);
    EXPECT_EQ(info.nTrackPos, 90);

    // One pixel more across than before is the limit where the drag returns to 45. The button is
    // still down, so the drag is suspended, not ended.
    marlevo::user::InjectMouseMove(stage.Screen(8 + 150, 300));  // 150 across: back where it started
    PumpUntilIdle();
    EXPECT_EQ(stage.TakeScrolls(), (Strings{"5 45"}));
    EXPECT_EQ(bar.GetThumbRect(TRUE, info), CRect(0, 62, 17, 72));

    // 10 pixels below the grab point at 65, so the thumb goes from 62..72 to 72..82.
    marlevo::user::InjectMouseMove(stage.Screen(8 - 100, 75));  // within 150 again: follows the mouse
    PumpUntilIdle();
    EXPECT_EQ(stage.TakeScrolls().size(), 1u);
    EXPECT_EQ(bar.GetThumbRect(TRUE, info), CRect(0, 72, 17, 82));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpUntilIdle();
    const Strings release = stage.TakeScrolls();
    ASSERT_EQ(release.size(), 2u);
    EXPECT_EQ(release[0].substr(0, 2), "4 ");
    EXPECT_EQ(release[1], "8 0");
    // The final notice and the bar itself must agree, whatever position the pixels came out as.
    EXPECT_EQ(bar.GetScrollPos(), std::stoi(release[0].substr(2)));
}

TEST_F(ScrollBarEngineTest, ARangeWiderThanAnIntPlacesTheThumbAndADragReachesItsEnds)
{
    // A page of a tenth of the range: thumb 10 of 100 track pixels; position 0
    // stands five ninths of the way to the last position, 1600000001.
    BarStage stage(96, CSize(17, 134), SBS_VERT, -2000000000, 2000000000, 400000000, 0);
    CKTScrollBar& bar = stage.Bar();
    bar.SyncEngine();
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    bar.CKTScrollBarImpl::GetScrollInfo(&bar, info);
    EXPECT_FALSE(bar.IsBarDisabled(TRUE, info));
    EXPECT_EQ(bar.GetThumbRect(TRUE, info), CRect(0, 67, 17, 77));
    EXPECT_EQ(bar.HitTest(stage.Screen(3, 66)), CKTScrollBarImpl::kPartPageBefore);
    EXPECT_EQ(bar.HitTest(stage.Screen(3, 77)), CKTScrollBarImpl::kPartPageAfter);

    marlevo::user::InjectMouseMove(stage.Screen(8, 70));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpUntilIdle();
    // Throws away the notice of the press, so the counts below are for one mouse move each.
    stage.TakeScrolls();
    // The notices carry 16 bits of the position; the whole one is the track position.
    auto trackPosition = [&bar] {
        SCROLLINFO track = {};
        track.cbSize = sizeof track;
        track.fMask = SIF_TRACKPOS;
        bar.GetScrollInfo(&track, SIF_TRACKPOS);
        return track.nTrackPos;
    };
    marlevo::user::InjectMouseMove(stage.Screen(8, 300));
    PumpUntilIdle();
    EXPECT_EQ(stage.TakeScrolls().size(), 1u);
    EXPECT_EQ(trackPosition(), 1600000001) << "the far end is the last position";
    marlevo::user::InjectMouseMove(stage.Screen(8, 5));
    PumpUntilIdle();
    EXPECT_EQ(stage.TakeScrolls().size(), 1u);
    EXPECT_EQ(trackPosition(), -2000000000);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpUntilIdle();
}

TEST_F(ScrollBarEngineTest, ThumbDraggedToTheFarEndReportsExactlyTheLastPosition)
{
    struct Case {
        UINT page;
        int last;
    };
    // The last position is 99 - page + 1, so page 10 ends at 90. Page 0 behaves like page 1 and
    // ends at 99.
    for (const Case& c : {Case{0, 99}, Case{1, 99}, Case{10, 90}}) {
        SCOPED_TRACE(c.page);
        BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, c.page, 0);
        marlevo::user::InjectMouseMove(stage.Screen(8, 20));
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
        PumpUntilIdle();
        int highest = 0;
        // Runs well past the track's end at 117, so the later moves test the clamp and a position
        // beyond the last one would raise highest.
        for (int y = 20; y <= 200; y += 7) {
            marlevo::user::InjectMouseMove(stage.Screen(8, y));
            PumpUntilIdle();
            for (const std::string& scroll : stage.TakeScrolls())
                highest = std::max(highest, std::stoi(scroll.substr(2)));
        }
        EXPECT_EQ(highest, c.last);
        marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
        PumpUntilIdle();
        // The loop has emptied the list, so these two notices come from the release alone.
        EXPECT_EQ(stage.TakeScrolls(), (Strings{"4 " + std::to_string(c.last), "8 0"}));
        EXPECT_EQ(stage.Bar().GetScrollPos(), c.last);
    }
}

// ---------------------------------------------------------------- compact bars

TEST_F(ScrollBarEngineTest, CompactBarCollapsesAfterTheMouseLeavesAndExpandsAfterItRests)
{
    look->compactBars = TRUE;
    BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);
    CKTScrollBar& bar = stage.Bar();
    // The mouse is not on the bar, so it collapses at once and without a wait.
    bar.EnableCompact(TRUE);
    EXPECT_TRUE(bar.IsCollapsed());

    marlevo::user::InjectMouseMove(stage.Screen(8, 100));
    PumpUntilIdle();
    // 499 and then 1 pin the wait to exactly 500 ms; the same pair is used for leaving.
    HeadlessDesktop::AdvanceTime(499);
    PumpUntilIdle();
    EXPECT_TRUE(bar.IsCollapsed());
    HeadlessDesktop::AdvanceTime(1);
    PumpUntilIdle();
    EXPECT_FALSE(bar.IsCollapsed());

    marlevo::user::InjectMouseMove(stage.Screen(30, 100));  // leaves
    PumpUntilIdle();
    HeadlessDesktop::AdvanceTime(499);
    PumpUntilIdle();
    EXPECT_FALSE(bar.IsCollapsed());
    HeadlessDesktop::AdvanceTime(1);
    PumpUntilIdle();
    EXPECT_TRUE(bar.IsCollapsed());
    // Drops the drawing of the expanded bar, so the counts tell what a collapsed one draws: a thin
    // thumb and no arrows.
    look->calls.clear();
    bar.RedrawWindow();
    EXPECT_EQ(look->Count("compact thumb"), 1);
    EXPECT_EQ(look->Count("arrow"), 0);

    marlevo::user::InjectMouseMove(stage.Screen(8, 100));
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpUntilIdle();
    EXPECT_FALSE(bar.IsCollapsed());  // a press expands at once
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpUntilIdle();
}

TEST_F(ScrollBarEngineTest, ChangedGlobalDefaultIsTakenAtTheNextPaint)
{
    look->compactBars = TRUE;
    BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);
    CKTScrollBar& bar = stage.Bar();
    EXPECT_FALSE(bar.IsCompactActive());
    globalData.bCompactScrollBars = TRUE;
    // Changing the flag tells the bar nothing; it compares the default when it paints.
    EXPECT_FALSE(bar.IsCompactActive());
    bar.RedrawWindow();
    EXPECT_TRUE(bar.IsCompactActive());
    EXPECT_TRUE(bar.IsCollapsed());
    // A bar with a setting of its own must ignore the default, so the flag is turned off and on
    // again to offer it a fresh change.
    bar.EnableCompact(FALSE);  // no longer follows the default
    globalData.bCompactScrollBars = FALSE;
    globalData.bCompactScrollBars = TRUE;
    bar.RedrawWindow();
    EXPECT_FALSE(bar.IsCollapsed());
}

TEST_F(ScrollBarEngineTest, CollapseTimersLeaveNothingBehindAndUnknownIdsAreIgnored)
{
    look->compactBars = TRUE;
    {
        // The inner block ends with the collapse timer still running, so destroying the bar has to
        // take its entry out of the shared map.
        BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);
        stage.Bar().EnableCompact(TRUE);
        marlevo::user::InjectMouseMove(stage.Screen(8, 100));
        PumpUntilIdle();
        EXPECT_TRUE(stage.Bar().IsCollapseTimerRunning());
        EXPECT_EQ(KTScrollBarTimers().size(), 1u);
    }
    EXPECT_TRUE(KTScrollBarTimers().empty());
    // Twice the 500 ms wait, so a timer left behind would have fired by now.
    HeadlessDesktop::AdvanceTime(1000);
    PumpUntilIdle();  // nothing fires into the destroyed bar

    BarStage stage(96, CSize(17, 134), SBS_VERT, 0, 99, 10, 45);
    stage.Bar().EnableCompact(TRUE);
    marlevo::user::InjectMouseMove(stage.Screen(8, 100));
    PumpUntilIdle();
    // The timer itself keeps running. Its tick finds no entry for its id and has to do nothing, so
    // the bar stays collapsed after the 500 ms that would have expanded it.
    KTScrollBarTimers().clear();  // the bar's timer no longer in the map
    HeadlessDesktop::AdvanceTime(500);
    PumpUntilIdle();
    EXPECT_TRUE(stage.Bar().IsCollapsed());
}

}  // namespace

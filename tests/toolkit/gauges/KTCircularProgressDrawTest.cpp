/*
 * Draws the circular progress indicator into a recording graphics manager and checks the shapes,
 * arc flags, clips and animation state that result. RingFixture owns the desktop, the recorder and
 * the indicator; a test sets options, then colours or a value, calls Draw and reads both the
 * returned log and the classified ring parts. Options come before the value, because a change of
 * options puts the bar back to its start. Marquee tests step the virtual clock with AdvanceTime
 * and drain the queue with PumpUntilIdle after each step, so ticks depend on the steps and not on
 * real time.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GaugeTestKinds.h"
#include "RecordingGraphicsManager.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;
using Progress = CKTCircularProgressIndicatorImpl;
using Options = CKTCircularProgressIndicatorOptions;

namespace {

// What one ring part was: a whole ring (two circles) or a sector
// with the large-arc and direction flags of its inner arc.
struct RingPart {
    // When whole is set, large and clockwise still hold the flags of the first arc, so they say
    // nothing about the ring as such.
    bool whole = false;
    bool large = false;
    bool clockwise = false;
    std::string fill;
};

// Records the shapes the ring fills and the lines and dots it draws.
struct RingManager : RecordingGraphicsManager {
    // The manager's own address is passed as the device context pointer, so no real CDC is
    // created. Drawing is opened once here; Draw in the fixture neither begins nor ends it.
    RingManager()
    {
        BindDC(reinterpret_cast<CDC*>(this));
        BeginDraw();
    }
    // Classifies the shape, then forwards it to the base class so that the same fill also appears
    // in the text log. Without the forward, tests that count "FillGeometry" lines would find none.
    void FillGeometry(const CKTGeometry& geometry, const CKTBrush& brush) override
    {
        RingPart part;
        part.fill = Describe(brush);
        // Any other kind of geometry keeps the false defaults but still adds an entry, so
        // parts.size() is the number of fills.
        if (const auto* path = dynamic_cast<const CKTComplexGeometry*>(&geometry)) {
            // A whole ring is two full circles: four half arcs.
            int arcs = 0;
            for (std::size_t i = 0; i < path->GetSegmentCount(); ++i)
                if (dynamic_cast<const CKTArcSegment*>(&path->GetSegment(i)) != nullptr) ++arcs;
            // The match is exact: a path with any other number of arcs counts as a sector.
            part.whole = arcs == 4;
            // Only the first segment is looked at, so the flags depend on the path starting with
            // an arc; one that starts with a line leaves both false.
            if (const auto* arc = dynamic_cast<const CKTArcSegment*>(&path->GetSegment(0))) {
                part.large = arc->IsLargeArc();
                part.clockwise = arc->IsClockwise();
            }
        }
        parts.push_back(part);
        RecordingGraphicsManager::FillGeometry(geometry, brush);
    }
    // Kept in the order of the fills, which the tests rely on when they compare by index.
    std::vector<RingPart> parts;
};

// Members are built from top to bottom and destroyed in reverse, so the desktop exists before the
// indicator can start an animation and is still there when the indicator goes away.
struct RingFixture {
    HeadlessDesktop desktop;
    RingManager gm;
    Progress progress;

    explicit RingFixture(const Options& options, double width = 100)
    {
        progress.SetOptions(options);
        // CKTRect takes left, right, top, bottom, so this is a square with a side of width.
        progress.SetRect(CKTRect(0, width, 0, width));
    }
    // Empties both records before drawing, so that the returned log and gm.parts describe this one
    // call and can be compared with each other.
    std::vector<std::string> Draw()
    {
        gm.parts.clear();
        gm.TakeLog();
        progress.OnDraw(&gm, progress.GetRect(), CKTBaseVisualObject::kDrawDynamic);
        return gm.TakeLog();
    }
    int Count(const std::string& prefix) const { return gm.CountOf(prefix); }
};


// Works on a log that was already taken from the manager. A call name as prefix matches whatever
// arguments follow it.
int CountIn(const std::vector<std::string>& log, const std::string& prefix)
{
    int n = 0;
    for (const std::string& line : log)
        if (line.starts_with(prefix)) ++n;
    return n;
}

// Gives the part of the ring that is not done a fill and an outline; with the default colours that
// part is not drawn at all. The whole set is read, changed in two brushes and applied again, so
// the other brushes keep their values.
void SetEmptyColours(Progress& progress)
{
    CKTCircularProgressIndicatorColors colors = progress.GetProgressColors();
    colors.m_brProgressFillNonComplete = CKTBrush(CKTColor(0.9, 0.9, 0.9));
    colors.m_brProgressOutlineNonComplete = CKTBrush(CKTColor(0.5, 0.5, 0.5));
    progress.ApplyColors(colors);
}

}  // namespace

TEST(KTCircularProgressDraw, ArcStyle)
{
    // The fill strings stay empty in the rows because the loop compares only the three flags. At
    // 25 % with the rest, the rest covers 270 degrees and needs a large arc, while the done part
    // covers 90 and does not; the two run in opposite directions.
    const struct {
        const char* why;
        double value;
        bool emptyColours;
        BOOL clockwise;
        std::vector<RingPart> parts;  // rest first, then the done part
    } cases[] = {
        {"0 %: nothing", 0, false, TRUE, {}},
        {"0 % with empty colours: the whole ring empty", 0, true, TRUE, {{true, false, false, ""}}},
        {"25 %: a small arc", 25, false, TRUE, {{false, false, true, ""}}},
        {"75 %: a large arc", 75, false, TRUE, {{false, true, true, ""}}},
        {"75 % counter-clockwise", 75, false, FALSE, {{false, true, false, ""}}},
        {"25 % with the rest", 25, true, TRUE, {{false, true, false, ""}, {false, false, true, ""}}},
        {"100 %: a full ring, no seam", 100, true, TRUE, {{true, false, false, ""}}},
    };
    // A whole ring's outline is its two circles, with no line between them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Options options = ProgressShape(0);
        options.m_bClockwise = c.clockwise;
        RingFixture f(options);
        if (c.emptyColours) SetEmptyColours(f.progress);
        // Read back after SetEmptyColours, so that adding the outline of the done part keeps the
        // empty brushes set just before.
        CKTCircularProgressIndicatorColors colors = f.progress.GetProgressColors();
        colors.m_brProgressOutline = CKTBrush(CKTColor(0, 0, 0.5));
        f.progress.ApplyColors(colors);
        f.progress.SetProgressValue(c.value);
        const auto log = f.Draw();
        // Has to stop the test on a mismatch, as the loop below indexes the recorded parts by the
        // expected count.
        ASSERT_EQ(f.gm.parts.size(), c.parts.size());
        int wholes = 0;
        for (const RingPart& part : c.parts) wholes += part.whole ? 1 : 0;
        // Each sector is outlined by one DrawGeometry and each whole ring by two DrawEllipse
        // calls: the row "25 % with the rest" gives 2 and 0, the row at 100 % gives 0 and 2.
        EXPECT_EQ(CountIn(log, "DrawGeometry"), static_cast<int>(c.parts.size()) - wholes);
        EXPECT_EQ(CountIn(log, "DrawEllipse"), 2 * wholes);
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            EXPECT_EQ(f.gm.parts[i].whole, c.parts[i].whole) << i;
            // A closed ring has no sweep or direction to tell apart, so its flags are not
            // compared.
            if (c.parts[i].whole) continue;
            EXPECT_EQ(f.gm.parts[i].large, c.parts[i].large) << i;
            EXPECT_EQ(f.gm.parts[i].clockwise, c.parts[i].clockwise) << i;
        }
    }
}

TEST(KTCircularProgressDraw, SegmentStyles)
{
    // Each style is checked by counting the primitive it is built from. Half of 13 segments is 6.5
    // and gives 6, so a segment that is only partly reached is not filled; with empty colours the
    // other 7 are filled too, which makes 13.
    const struct {
        const char* why;
        int shape;
        double value;
        bool emptyColours;
        // In degrees. 0 means the full circle, as the rows with 0 and with NaN both yield 13
        // segments; 270 leaves room for 10.
        double sweep;
        const char* primitive;
        int count;
    } cases[] = {
        {"style 3 at 50 %: 6 of 13 segments", 3, 50, false, 0, "FillGeometry", 6},
        {"style 3 at 50 % with empty colours: all", 3, 50, true, 0, "FillGeometry", 13},
        {"style 1 at 0 %: nothing", 1, 0, false, 0, "FillEllipse", 0},
        {"style 1 at 100 %: dots by arc length", 1, 100, false, 0, "FillEllipse", 28},
        {"style 2 at 100 %: every other of 50", 2, 100, false, 0, "DrawLine", 25},
        {"style 3 over 270 degrees: by arc length", 3, 100, false, 270, "FillGeometry", 10},
        {"style 5 in value mode: no dots", 5, 100, false, 0, "FillEllipse", 0},
        {"style 3 with a NaN sweep: the full circle", 3, 100, false, NAN, "FillGeometry", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Options options = ProgressShape(c.shape);
        options.m_dblSweepAngle = c.sweep;
        RingFixture f(options);
        if (c.emptyColours) SetEmptyColours(f.progress);
        f.progress.SetProgressValue(c.value);
        const auto log = f.Draw();
        EXPECT_EQ(CountIn(log, c.primitive), c.count);
    }
}

TEST(KTCircularProgressDraw, TenSegmentsAtHalf)
{
    // 10 segments: a 75-wide style 3 ring (radius 32) is 201 long, one segment per 20.
    RingFixture f(ProgressShape(3), 75);
    SetEmptyColours(f.progress);
    f.progress.SetProgressValue(50);
    f.Draw();
    ASSERT_EQ(f.gm.parts.size(), 10u);
    // The brush is turned into the same text that FillGeometry stored in the part, so the two can
    // be compared as strings.
    const std::string empty = RecordingGraphicsManager::Describe(f.progress.GetProgressColors().m_brProgressFillNonComplete);
    // Half of 10 segments is 5: indexes 0 to 4 must differ from the empty fill and 5 to 9 must
    // equal it. The index works as the position because the segments are filled in order along the
    // ring.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f.gm.parts[i].fill == empty, i >= 5) << i;
}

TEST(KTCircularProgressDraw, GradientStyleDrawsItsSectorInValueMode)
{
    // No empty colours are set, so the done part is the only fill: an open sector at 40, a closed
    // ring at 100. Draw clears the parts, so the second count is again 1 and not 2.
    RingFixture f(ProgressShape(4));
    f.progress.SetProgressValue(40);
    f.Draw();
    ASSERT_EQ(f.gm.parts.size(), 1u);
    EXPECT_FALSE(f.gm.parts[0].whole);
    f.progress.SetProgressValue(100);
    f.Draw();
    ASSERT_EQ(f.gm.parts.size(), 1u);
    EXPECT_TRUE(f.gm.parts[0].whole);
}

TEST(KTCircularProgressDraw, MarqueeTurnsOnTheVirtualClock)
{
    RingFixture f(ProgressShape(0, TRUE));
    f.progress.StartMarquee();
    ASSERT_TRUE(f.progress.IsMarqueeRunning());
    // One tick per step, handled by the pump before the clock moves on. 100 ticks make one turn,
    // so each adds 0.01, and the rounding of that sum is why the position is compared with a
    // tolerance.
    for (int i = 0; i < 100; ++i) {
        HeadlessDesktop::AdvanceTime(30);
        PumpUntilIdle();
    }
    EXPECT_NEAR(f.progress.GetMarqueePos(), 1.0, 1e-9) << "100 ticks: one turn, and 1 is kept";
    HeadlessDesktop::AdvanceTime(30);
    PumpUntilIdle();
    // An exact comparison works here because the wrap puts the position at 0 and does not carry
    // over what went beyond 1.
    EXPECT_EQ(f.progress.GetMarqueePos(), 0.0) << "back to 0 above 1";
    f.Draw();
    EXPECT_EQ(f.gm.parts.size(), 1u) << "95 % of the ring";
    f.progress.StopMarquee();
    EXPECT_FALSE(f.progress.IsMarqueeRunning());
}

TEST(KTCircularProgressDraw, AnimatedDotsRestartAfterHalfFinish)
{
    // The number of dots follows from the width, and each marquee object has to appear as one
    // filled ellipse.
    for (const auto& [width, dots] : {std::pair{100.0, 5}, std::pair{60.0, 4}}) {
        RingFixture f(ProgressShape(5, TRUE), width);
        f.progress.StartMarquee();
        EXPECT_EQ(f.progress.GetMarqueeObjectCount(), dots);
        const auto log = f.Draw();
        EXPECT_EQ(CountIn(log, "FillEllipse"), dots);
    }
    RingFixture f(ProgressShape(5, TRUE), 100);
    f.progress.StartMarquee();
    // Index 4 is the last of the five dots and the slowest to finish, so it shows whether the
    // restart reaches a dot that was still under way.
    const double start = f.progress.GetMarqueeObject(4)->GetAngle();
    // The last dot of five runs (1.5 * 5 - 0) * 1.5 * 0.25 = 2.8 s; the
    // first three finish earlier and restart all of them.
    for (int i = 0; i < 100; ++i) {
        HeadlessDesktop::AdvanceTime(30);
        PumpUntilIdle();
    }
    EXPECT_NE(f.progress.GetMarqueeObject(4)->GetAngle(), start);
    for (int i = 0; i < 100; ++i) {
        HeadlessDesktop::AdvanceTime(30);
        PumpUntilIdle();
    }
    // After 6 s in total, a dot that had run only once would have stopped long ago, so a running
    // animation proves the restart.
    for (int i = 0; i < f.progress.GetMarqueeObjectCount(); ++i)
        EXPECT_TRUE(f.progress.GetMarqueeObject(i)->IsAnimationRunning()) << "restarted: dot " << i;
}

// Started in style 0 and stopped after a change to style 5: nothing runs
// on, so nothing repaints.
TEST(KTCircularProgressDraw, StoppingAfterAStyleChangeStopsEverything)
{
    // Style 0 is driven by the animation of the pointer, style 5 by one animation per dot. A
    // change of options during the marquee therefore has to end one mechanism and start the other.
    RingFixture f(ProgressShape(0, TRUE));
    f.progress.StartMarquee();
    f.progress.SetOptions(ProgressShape(5, TRUE));
    EXPECT_TRUE(f.progress.IsMarqueeRunning()) << "restarted with the new style's dots";
    EXPECT_FALSE(f.progress.GetPointer(0)->IsAnimationRunning()) << "the old timer is gone";
    // Also keeps the loop over the dots below from passing on an empty list.
    EXPECT_GT(f.progress.GetMarqueeObjectCount(), 0);
    f.progress.StopMarquee();
    EXPECT_FALSE(f.progress.GetPointer(0)->IsAnimationRunning());
    for (int i = 0; i < f.progress.GetMarqueeObjectCount(); ++i)
        EXPECT_FALSE(f.progress.GetMarqueeObject(i)->IsAnimationRunning());
    // Taken after the stop; a single tick in the 100 steps of 100 ms would change it.
    const double pos = f.progress.GetMarqueePos();
    for (int i = 0; i < 100; ++i) {
        HeadlessDesktop::AdvanceTime(100);
        PumpUntilIdle();
    }
    EXPECT_EQ(f.progress.GetMarqueePos(), pos) << "no tick in 10 s";
    f.progress.SetDirty(FALSE, FALSE);
    EXPECT_FALSE(f.progress.IsDirty());
}

TEST(KTCircularProgressDraw, DestroyedWhileTheMarqueeRuns)
{
    // Declared outside the loop so that the clock can still be moved after each indicator is gone.
    HeadlessDesktop desktop;
    for (int shape : {0, 5}) {
        auto progress = std::make_unique<Progress>();
        progress->SetOptions(ProgressShape(shape, TRUE));
        progress->SetRect(CKTRect(0, 100, 0, 100));
        progress->StartMarquee();
        // Destroyed without StopMarquee, so the destructor alone has to end the running animation,
        // in style 0 as well as in style 5.
        progress.reset();
        // Gives anything left registered 2 s in which to fire into the destroyed object.
        for (int i = 0; i < 20; ++i) {
            HeadlessDesktop::AdvanceTime(100);
            PumpUntilIdle();
        }
    }
    SUCCEED() << "no use after free (the sanitizer build checks)";
}

// Told to stop its animations (through the visual object's operation), a
// running marquee stops in either mechanism and nothing repaints after.
TEST(KTCircularProgressDraw, StoppingAnimationsStopsTheMarquee)
{
    for (int shape : {0, 5}) {
        SCOPED_TRACE(shape);
        RingFixture f(ProgressShape(shape, TRUE));
        f.progress.StartMarquee();
        ASSERT_TRUE(f.progress.IsMarqueeRunning());
        // The cast makes the call go through the base class; the repeated call further down uses
        // the indicator's own type.
        static_cast<CKTBaseVisualObject&>(f.progress).OnStopAnimations();
        EXPECT_FALSE(f.progress.IsMarqueeRunning());
        EXPECT_FALSE(f.progress.GetPointer(0)->IsAnimationRunning());
        for (int i = 0; i < f.progress.GetMarqueeObjectCount(); ++i)
            EXPECT_FALSE(f.progress.GetMarqueeObject(i)->IsAnimationRunning());
        // Read after the stop, so a redraw requested by the stop itself is part of the baseline
        // and only later requests would fail the test.
        const int requests = f.progress.GetRedrawRequestCount();
        for (int i = 0; i < 50; ++i) {
            HeadlessDesktop::AdvanceTime(100);
            PumpUntilIdle();
        }
        EXPECT_EQ(f.progress.GetRedrawRequestCount(), requests) << "no repaint in 5 s";
        f.progress.OnStopAnimations();
        EXPECT_FALSE(f.progress.IsMarqueeRunning()) << "stopping a stopped marquee changes nothing";
    }
}

namespace {

// A subclass that watches the ring go through the gauge base's level bar slot.
struct SlotWatchingProgress : Progress {
    // Notes which part is drawn and then lets the base class draw it; without that call the ring
    // would never reach the manager.
    void DrawLevelBarGeometry(CKTGraphicsManager* gm, const CKTGeometry& geometry, const CKTBrush& fill,
                              const CKTBrush& outline, double lineWidth, BOOL valuePart) override
    {
        calls.push_back(valuePart != FALSE);
        Progress::DrawLevelBarGeometry(gm, geometry, fill, outline, lineWidth, valuePart);
    }
    // One entry for each call of the slot, in order; true marks the value part.
    std::vector<bool> calls;
};

// The radii of the circles drawn (not filled), in the order drawn.
std::vector<double> OutlineRadii(const std::vector<std::string>& log)
{
    std::vector<double> radii;
    for (const std::string& line : log) {
        if (!line.starts_with("DrawEllipse")) continue;
        const std::size_t at = line.find(" r=");
        double rx = 0.0;
        double ry = 0.0;
        // Both radii must parse. A line such as "DrawEllipse ... r=49.5,49.5" adds 49.5, while one
        // without the " r=" pair is left out and shows up as a short list in the caller.
        if (at != std::string::npos && std::sscanf(line.c_str() + at, " r=%lf,%lf", &rx, &ry) == 2) {
            EXPECT_DOUBLE_EQ(rx, ry) << line << ": a circle round the ring";
            radii.push_back(rx);
        }
    }
    return radii;
}

}  // namespace

// The ring is drawn through the gauge base's level bar slot, so a subclass
// that overrides the slot sees the value part and may draw over it.
TEST(KTCircularProgressDraw, RingIsDrawnThroughTheLevelBarSlot)
{
    HeadlessDesktop desktop;
    RingManager gm;
    // RingFixture holds a plain Progress, so this test sets up its own objects in order to use the
    // subclass.
    SlotWatchingProgress progress;
    progress.SetOptions(ProgressShape(0));
    progress.SetRect(CKTRect(0, 100, 0, 100));
    progress.SetProgressValue(40);
    progress.OnDraw(&gm, progress.GetRect(), CKTBaseVisualObject::kDrawAll);
    // Only value-part calls are counted; the slot may also be called for the other part, which
    // fills nothing here as it has no colours.
    EXPECT_EQ(std::count(progress.calls.begin(), progress.calls.end(), true), 1);
    ASSERT_EQ(gm.parts.size(), 1u) << "the done part, drawn from the value-part call";
    EXPECT_FALSE(gm.parts[0].whole);
}

// The level bar's geometry: nothing in value mode and for the segment
// styles, the whole ring in marquee mode with the solid or gradient ring.
TEST(KTCircularProgressDraw, LevelBarGeometryIsTheWholeRingOnlyForMarqueeRings)
{
    const struct {
        int shape;
        BOOL marquee;
        bool built;
    } cases[] = {
        {0, FALSE, false}, {4, FALSE, false}, {1, TRUE, false}, {3, TRUE, false}, {0, TRUE, true}, {4, TRUE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.shape) + (c.marquee ? " marquee" : " value"));
        RingFixture f(ProgressShape(c.shape, c.marquee));
        for (BOOL valuePart : {FALSE, TRUE}) {
            // A new geometry for each pass, as segments left from the first one would hide an
            // empty result in the second.
            CKTComplexGeometry geometry;
            // The call succeeds even when it builds nothing, so only the segments tell the cases
            // apart.
            EXPECT_TRUE(f.progress.CreateLevelBarGeometry(CKTPoint(50, 50), 40, valuePart, geometry, 0, 0, 0, 50));
            EXPECT_EQ(!geometry.HasNoSegments(), c.built);
        }
    }
}

// The marquee's solid ring is clipped to its own whole ring and drawn
// with the clip released, so its outline keeps both halves of its stroke.
TEST(KTCircularProgressDraw, MarqueeRingDrawsUnclipped)
{
    RingFixture f(ProgressShape(0, TRUE));
    f.progress.StartMarquee();
    const auto log = f.Draw();
    f.progress.StopMarquee();
    // One recorded fill also guarantees that the search for "FillGeometry" below finds a line.
    ASSERT_EQ(f.gm.parts.size(), 1u);
    const auto fill = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.starts_with("FillGeometry"); });
    const auto release = std::find(log.begin(), log.end(), std::string("ReleaseClipArea"));
    ASSERT_NE(release, log.end());
    // The smaller index comes first in the log, so the clip is already released when the ring is
    // filled.
    EXPECT_LT(release - log.begin(), fill - log.begin());
}

// The gradient ring's marquee outline follows the ring's two edges (half a
// unit inside the outer one), in a square and in a wide rectangle alike.
TEST(KTCircularProgressDraw, GradientMarqueeOutlineFollowsTheRingEdges)
{
    for (double height : {100.0, 60.0}) {
        SCOPED_TRACE(height);
        HeadlessDesktop desktop;
        RingManager gm;
        Progress progress;
        progress.SetOptions(ProgressShape(4, TRUE));
        progress.SetRect(CKTRect(0, 100, 0, height));
        CKTCircularProgressIndicatorColors colors = progress.GetProgressColors();
        colors.m_brProgressOutline = CKTBrush(CKTColor(0, 0, 0.5));
        progress.ApplyColors(colors);
        progress.StartMarquee();
        // Drops whatever was logged during setup, so that OutlineRadii sees the circles of this
        // one drawing.
        gm.TakeLog();
        progress.OnDraw(&gm, progress.GetRect(), CKTBaseVisualObject::kDrawDynamic);
        const auto radii = OutlineRadii(gm.TakeLog());
        progress.StopMarquee();
        const double b = progress.GetBarWidth();
        ASSERT_EQ(radii.size(), 2u);
        // The ring fits the shorter side: a height of 100 gives an outer radius of 49.5, a height
        // of 60 gives 29.5. The second circle lies one bar width further in.
        EXPECT_NEAR(radii[0], height / 2.0 - 0.5, 1e-3);
        EXPECT_NEAR(radii[1], height / 2.0 - 0.5 - b, 1e-3);
    }
}

// The dots of style 5: a speed that gives no finite period runs at the
// default one, and a very wide indicator holds a bounded number of dots.
TEST(KTCircularProgressDraw, AnimatedDotsWithAnOddSpeedOrWidth)
{
    // NaN and infinity are not finite themselves. 1e307 is, but it lies so close to the top of the
    // double range that a factor of 18 already overflows.
    for (double speed : {double(NAN), HUGE_VAL, 1e307}) {
        SCOPED_TRACE(speed);
        RingFixture f(ProgressShape(5, TRUE));
        f.progress.StartMarquee(speed);
        ASSERT_EQ(f.progress.GetMarqueeObjectCount(), 5);
        const double before = f.progress.GetMarqueeObject(0)->GetAngle();
        HeadlessDesktop::AdvanceTime(100);
        PumpUntilIdle();
        const double after = f.progress.GetMarqueeObject(0)->GetAngle();
        // Needed beside the next check: NaN compares unequal to everything, so a NaN angle would
        // pass as a turn.
        EXPECT_TRUE(std::isfinite(after));
        EXPECT_NE(after, before) << "the dots turn";
        f.progress.StopMarquee();
    }
    RingFixture wide(ProgressShape(5, TRUE), 20000);
    wide.progress.StartMarquee();
    // The count grows with the width, 4 dots at 60 and 5 at 100, but stops at 256.
    EXPECT_EQ(wide.progress.GetMarqueeObjectCount(), 256);
    wide.progress.StopMarquee();
}

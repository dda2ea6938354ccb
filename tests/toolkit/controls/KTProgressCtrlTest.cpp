// The themed progress bar on the virtual clock: a raised position slides
// there in ten steps, a lowered one jumps; the light sweep and when it
// shows; the marquee counter and its period; the gradient band's
// high-contrast fallback; the dots marquee starting and staying stopped.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/KTProgressCtrl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

using controls_test::Stage;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PumpUntilIdle;

// The two colours differ so a pixel tells filled from unfilled. Red 0x30 and blue 0xC0 of the fill
// stay below 0xFF, which leaves the light room to raise both.
constexpr COLORREF kBarFill = RGB(0x30, 0x60, 0xC0);
constexpr COLORREF kBarBack = RGB(0xF0, 0xF0, 0xF0);

// Records the filled part of every bar it draws, in flat colours.
class ProgressLook : public CKTVisualManager {
public:
    // One entry per draw, newest last, so back() is the latest state and an empty list means that
    // no bar was drawn through this look since the last clear().
    std::vector<CRect> filled;
    void DrawProgressBarBackground(CDC* dc, CWnd*, CRect bar, CRect part) override
    {
        filled.push_back(part);
        // The whole bar goes down first and the filled part over it; in the other order the
        // background would cover the fill.
        dc->FillSolidRect(bar, kBarBack);
        dc->FillSolidRect(part, kBarFill);
    }
};

// Each test gets a fresh ProgressLook, builds a bar with Make, moves virtual time with Advance and
// judges the result by what the look recorded, by counters or by pixels.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKTVisualManager::DestroyCurrent();
        // The fixture holds a plain pointer and does not delete it; the look goes away through
        // DestroyCurrent in TearDown.
        look = new ProgressLook;
    }
    void TearDown() override { CKTVisualManager::DestroyCurrent(); }

    // A 200 x 20 themed bar (scaled) at (10, 10), range 0..100.
    void Make(Stage& stage, CKTProgressCtrl& bar, DWORD style = 0)
    {
        bar.m_bVisualManagerStyle = TRUE;
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | style, stage.ScaledRect(10, 10, 210, 30), &stage.Parent(), 1));
        bar.SetRange32(0, 100);
        PumpUntilIdle();
        // Drops the draws caused by creating the bar and setting its range, so a test sees just
        // the ones it causes itself.
        look->filled.clear();
    }
    // Runs the virtual clock in steps, so every timer tick is taken.
    static void Advance(DWORD milliseconds, DWORD step = 10)
    {
        for (DWORD done = 0; done < milliseconds; done += step) {
            // The last step is cut to what is left: Advance(25) moves 10, 10 and 5 ms. The loop
            // condition keeps done below milliseconds, so the unsigned difference cannot wrap.
            HeadlessDesktop::AdvanceTime(std::min(step, milliseconds - done));
            PumpUntilIdle();
        }
    }
    static COLORREF PixelOf(CWnd& window, int x, int y)
    {
        const auto picture = controls_test::ScreenOf(window, true);
        const uint32_t rgb = picture->rgb(x, y);
        // The picture packs red in the high byte of 0xRRGGBB while a COLORREF holds it in the low
        // one, so the channels are taken apart and put back through RGB.
        return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }

    ProgressLook* look = nullptr;
};

TEST_F(ProgressTest, RaisedPositionSlidesInTenStepsAndALoweredOneJumps)
{
    Stage stage(96, 300, 100);
    CKTProgressCtrl bar;
    Make(stage, bar);
    // The sweep repaints the bar as well, and its draws would mix with the edges recorded below.
    bar.m_bLightSweep = FALSE;
    bar.SetPos(10);  // 20 pixels
    // Lets the first slide, 0 to 20 pixels, finish before the measured one starts.
    for (int step = 0; step < 12; ++step) Advance(42, 42);
    look->filled.clear();
    bar.SetPos(60);  // 120 pixels
    std::vector<int> edges;
    // 20 to 120 pixels in ten steps is 10 pixels a step, so the edges run 30, 40 up to 120. Twelve
    // passes for ten edges also show that nothing is drawn once the slide is over.
    for (int step = 0; step < 12; ++step) {
        Advance(42, 42);
        if (!look->filled.empty()) edges.push_back(look->filled.back().right);
        look->filled.clear();
    }
    EXPECT_EQ(edges, (std::vector<int>{30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));

    bar.SetPos(30);
    PumpUntilIdle();
    // Forces a draw, so there is a record to check however SetPos painted. 30 of 100 on 200 pixels
    // ends at 60.
    bar.RedrawWindow();
    ASSERT_FALSE(look->filled.empty());
    EXPECT_EQ(look->filled.back().right, 60);
    look->filled.clear();
    Advance(500);
    EXPECT_TRUE(look->filled.empty()) << "no animation after lowering";
}

TEST_F(ProgressTest, LightSweepsOnlyInsideTheRangeAndShowsFromTheSecondPass)
{
    struct Case {
        int position;
        bool sweeps;
    };
    for (const Case& c : {Case{0, false}, Case{100, false}, Case{50, true}}) {
        SCOPED_TRACE(c.position);
        Stage stage(96, 300, 100);
        CKTProgressCtrl bar;
        Make(stage, bar);
        bar.m_bAnimatePosition = FALSE;
        // Starts from a different value than the one under test, so the SetPos below is a real
        // change: 10 before 0, and 0 before 100 or 50.
        bar.SetPos(c.position == 0 ? 10 : 0);
        Advance(700);
        bar.SetPos(c.position);
        PumpUntilIdle();
        // The repaint for the new position itself must not count as a sweep.
        look->filled.clear();
        Advance(300);  // first pass: at 50 of 0..100 pixels
        EXPECT_EQ(!look->filled.empty(), c.sweeps);
        if (!c.sweeps) continue;
        EXPECT_EQ(bar.GetSweepCounter(), 2);
        // Position 50 fills pixels 0 to 100, so x 50 is where the light stands now. It keeps the
        // plain fill colour because the counter is still at 2.
        EXPECT_EQ(PixelOf(bar, 50, 10), kBarFill);
        Advance(660);  // second pass, at 50 again
        EXPECT_EQ(bar.GetSweepCounter(), 3);
        const COLORREF lit = PixelOf(bar, 50, 10);
        EXPECT_GT(GetRValue(lit), GetRValue(kBarFill));
        EXPECT_GT(GetBValue(lit), GetBValue(kBarFill));
        EXPECT_EQ(PixelOf(bar, 150, 10), kBarBack) << "the light stays on the filled part";
    }
}

TEST_F(ProgressTest, MarqueeCounterRunsAtItsPeriodAndWrapsFrom100To0)
{
    struct Case {
        int period;
        DWORD every;
    };
    // Period 0 selects the default of 30 ms; 50 is taken as given. Both are multiples of Advance's
    // 10 ms step.
    for (const Case& c : {Case{0, 30}, Case{50, 50}}) {
        SCOPED_TRACE(c.period);
        Stage stage(96, 300, 100);
        CKTProgressCtrl bar;
        Make(stage, bar, PBS_MARQUEE);
        bar.SetMarquee(TRUE, c.period);
        Advance(10 * c.every);
        EXPECT_EQ(bar.GetMarqueeCounter(), 10);
        Advance(90 * c.every);
        EXPECT_EQ(bar.GetMarqueeCounter(), 100);
        // The counter takes 101 values, 0 to 100, so the tick after 100 brings 0.
        Advance(c.every);
        EXPECT_EQ(bar.GetMarqueeCounter(), 0);
        bar.SetMarquee(FALSE, 0);
        // Ten more periods would show 10 if the timer were still running.
        Advance(10 * c.every);
        EXPECT_EQ(bar.GetMarqueeCounter(), 0);
    }
}

TEST_F(ProgressTest, GradientBandFallsBackToTheBlockInHighContrast)
{
    for (const BOOL highContrast : {FALSE, TRUE}) {
        SCOPED_TRACE(highContrast);
        Stage stage(96, 300, 100);
        globalData.bIsBlackHighContrast = highContrast;
        CKTProgressCtrl bar;
        bar.m_nMarqueeKind = CKTProgressCtrl::kMarqueeGradient;
        Make(stage, bar, PBS_MARQUEE);
        bar.SetMarquee(TRUE, 0);
        Advance(300);
        // The gradient band does not go through DrawProgressBarBackground, so a record appears
        // just when the block is drawn instead.
        EXPECT_EQ(look->filled.empty(), !highContrast);
        // globalData is shared with later tests. The check above is an EXPECT, so this reset is
        // reached even when it fails.
        globalData.bIsBlackHighContrast = FALSE;
    }
}

TEST_F(ProgressTest, DotsStartStopAndStayStoppedWhenStoppedAsACycleEnds)
{
    Stage stage(96, 300, 100);
    CKTProgressCtrl bar;
    bar.m_nMarqueeKind = CKTProgressCtrl::kMarqueeDots;
    Make(stage, bar, PBS_MARQUEE);
    const auto running = [&bar] {
        int count = 0;
        for (int dot = 0; dot < CKTProgressMarqueeObject::kDotCount; ++dot)
            count += bar.Dot(dot).IsAnimationRunning() ? 1 : 0;
        return count;
    };
    bar.SetMarquee(TRUE, 0);
    EXPECT_EQ(running(), 5);
    bar.SetMarquee(FALSE, 0);
    EXPECT_EQ(running(), 0);
    // A stopped dot is parked at -1.
    for (int dot = 0; dot < CKTProgressMarqueeObject::kDotCount; ++dot) EXPECT_EQ(bar.Dot(dot).m_nPos, -1);

    // The last dot ends both legs: the next cycle starts while the marquee runs.
    bar.SetMarquee(TRUE, 0);
    for (int dot = 0; dot < CKTProgressMarqueeObject::kDotCount; ++dot) bar.Dot(dot).StopAnimation(TRUE);
    for (int dot = 0; dot < CKTProgressMarqueeObject::kDotCount; ++dot) bar.Dot(dot).StopAnimation(TRUE);
    PumpUntilIdle();
    EXPECT_EQ(running(), 5);
    // Stopped right after a cycle ended, it stays stopped.
    for (int dot = 0; dot < CKTProgressMarqueeObject::kDotCount; ++dot) bar.Dot(dot).StopAnimation(TRUE);
    for (int dot = 0; dot < CKTProgressMarqueeObject::kDotCount; ++dot) bar.Dot(dot).StopAnimation(TRUE);
    // Nothing is pumped between the end of the cycle and this stop, so a restart still waiting in
    // the queue would meet a stopped marquee.
    bar.SetMarquee(FALSE, 0);
    PumpUntilIdle();
    Advance(5000);
    EXPECT_EQ(running(), 0);

    bar.SetMarquee(TRUE, 0);
    bar.DestroyWindow();
    // The bar object outlives its window, so its dots can still be asked.
    EXPECT_EQ(running(), 0);
}

// Each marquee at a fixed virtual time, at 96 and 144 DPI. Tolerance 0:
// flat fills and gradients, no text.
TEST_F(ProgressTest, PicturesOfTheMarquees)
{
    struct Case {
        const char* name;
        int kind;
        DWORD at;
    };
    for (const int dpi : {96, 144}) {
        for (const Case& c : {Case{"progress_marquee_block", 0, 1200}, Case{"progress_marquee_dots", 1, 2000},
                              Case{"progress_marquee_band", 2, 1200}}) {
            // The 96 DPI picture has the plain name, the other a suffix, as in
            // progress_marquee_dots_144.
            const std::string name = dpi == 96 ? c.name : std::string(c.name) + "_" + std::to_string(dpi);
            SCOPED_TRACE(name);
            Stage stage(dpi, 300, 100);
            CKTVisualManager::DestroyCurrent();
            new CKTVisualManager;  // the base look's own drawing
            // Make is not used here: it clears look->filled, and the recording look was destroyed
            // just above.
            CKTProgressCtrl bar;
            bar.m_nMarqueeKind = c.kind;
            bar.m_bVisualManagerStyle = TRUE;
            ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | PBS_MARQUEE, stage.ScaledRect(10, 10, 210, 30),
                                   &stage.Parent(), 1));
            bar.SetMarquee(TRUE, 0);
            Advance(c.at);
            EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(*controls_test::ScreenOf(bar),
                                                              controls_test::Golden(name), 0, name));
        }
    }
    // SetUp's look is gone since the first DestroyCurrent in the loop, so the pointer must not be
    // left standing.
    look = nullptr;
}

}  // namespace

// The "msctls_progress32" control: ranges, positions, stepping, the marquee
// on the virtual clock and the classic look.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <commctrl.h>
#include <windows.h>

#include "ControlParent.h"
#include "ControlTestSupport.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::ControlParent;
using marlevo::testkit::LookName;
using marlevo::testkit::StyleLook;
using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PumpUntilIdle;

namespace {

// Gives each test its own desktop, parent window and progress bar. Members are built in
// declaration order, so the desktop exists before the parent and is torn down after it, and the
// bar is created last, in the constructor body. Tests drive the bar through Send, which is
// synchronous, so its answer and new state can be checked on the next line.
struct ProgressFixture {
    explicit ProgressFixture(DWORD style, int width = 150, int height = 18)
    {
        bar = parent.Child(PROGRESS_CLASSA, style, 10, 10, width, height);
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(bar, message, wParam, lParam); }
    int Position() { return int(Send(PBM_GETPOS)); }

    HeadlessDesktop desktop{400, 300};
    ControlParent parent{320, 240};
    HWND bar = nullptr;
};

// The leftmost and rightmost columns holding bar colour, as printed now.
std::pair<int, int> FilledSpan(HWND bar)
{
    // The canvas takes the size of the client area, so its x is the bar's client x. The result is
    // a pair of inclusive columns, or {-1, -1} when the scanned row holds no bar colour.
    RECT client;
    GetClientRect(bar, &client);
    PixelCanvas canvas(client.right, client.bottom);
    SendMessageA(bar, WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    const uint32_t barColor = GetSysColor(COLOR_HIGHLIGHT);
    // GetSysColor answers 0x00BBGGRR while the canvas reports 0xRRGGBB, so red and blue change
    // places: 0x00D77800 becomes 0x0078D7.
    const uint32_t rgb = ((barColor & 0xFF) << 16) | (barColor & 0xFF00) | ((barColor >> 16) & 0xFF);
    int first = -1, last = -1;
    for (int x = 0; x < client.right; ++x) {
        // One row at half height is enough, and gaps between chunks do no harm because just the
        // outermost matches are kept.
        if (canvas.rgb(x, client.bottom / 2) == rgb) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

}  // namespace

TEST(Progress, RangesPositionsAndStepsAnswerTheirPreviousValues)
{
    ProgressFixture f(0);
    EXPECT_EQ(f.Send(PBM_SETRANGE, 0, MAKELPARAM(0, 200)), MAKELONG(0, 100)) << "answers the previous range";
    // The new limits do not fit in 16 bits, which is why the 32-bit message is used. Its answer
    // still packs the old limits, 0 and 200, into one LONG.
    EXPECT_EQ(f.Send(PBM_SETRANGE32, WPARAM(-1000), 1000000), MAKELONG(0, 200));
    PBRANGE range{};
    // TRUE asks for the low limit as the return value and FALSE for the high one. The structure is
    // filled as well when given, and the next call shows that a null pointer is accepted.
    EXPECT_EQ(f.Send(PBM_GETRANGE, TRUE, LPARAM(&range)), -1000);
    EXPECT_EQ(f.Send(PBM_GETRANGE, FALSE, 0), 1000000);
    EXPECT_EQ(range.iHigh, 1000000);
    struct Case {
        const char* why;
        UINT message;
        WPARAM wParam;
        LRESULT answer;
        int position;
    };
    // The rows run in order on one bar, so each starts from the position the row before left. Set,
    // delta and step answer the old position; the step size row answers the old step, 10, and
    // moves nothing. With a step of 400000 the bar goes from -1000 to 399000 and 799000; the next
    // step would give 1199000, past 1000000, so it returns to the minimum.
    const Case cases[] = {
        {"set", PBM_SETPOS, 500000, 0, 500000},
        {"set past the maximum clamps", PBM_SETPOS, 2000000, 500000, 1000000},
        {"delta back", PBM_DELTAPOS, WPARAM(-250000), 1000000, 750000},
        {"delta below the minimum clamps", PBM_DELTAPOS, WPARAM(-5000000), 750000, -1000},
        {"step size", PBM_SETSTEP, 400000, 10, -1000},
        {"step", PBM_STEPIT, 0, -1000, 399000},
        {"step", PBM_STEPIT, 0, 399000, 799000},
        {"step past the maximum starts again", PBM_STEPIT, 0, 799000, -1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.Send(c.message, c.wParam), c.answer) << c.why;
        EXPECT_EQ(f.Position(), c.position) << c.why;
    }
}

TEST(Progress, ReversedRangesAreRefusedAndAnEqualRangeFillsNothing)
{
    ProgressFixture f(PBS_SMOOTH);
    f.Send(PBM_SETPOS, 40);
    // Clearing the last error first proves that the code read below was set by the refused call.
    SetLastError(0);
    EXPECT_EQ(f.Send(PBM_SETRANGE32, 50, 10), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(f.Send(PBM_GETRANGE, FALSE, 0), 100);
    EXPECT_EQ(f.Position(), 40);
    // Shows that the bar paints something at 40, so the -1 after the next range change comes from
    // the range and not from a bar that never paints.
    EXPECT_NE(FilledSpan(f.bar).first, -1);
    // With both limits at 5 the old position 40 is clamped to 5. The range has no length, so no
    // part of it can count as filled.
    f.Send(PBM_SETRANGE32, 5, 5);
    EXPECT_EQ(f.Position(), 5);
    EXPECT_EQ(FilledSpan(f.bar).first, -1);
}

TEST(Progress, TheFilledLengthFollowsThePosition)
{
    // A width of 102 leaves 100 columns between one-pixel edges, so with the default range of 0 to
    // 100 one position is one column. Position 25 fills columns 1 to 25. The smooth style matters
    // here, since chunks would round the end.
    ProgressFixture f(PBS_SMOOTH, 102);
    const int inner = 100;
    for (int position : {0, 25, 50, 100}) {
        f.Send(PBM_SETPOS, WPARAM(position));
        const auto span = FilledSpan(f.bar);
        if (position == 0) {
            EXPECT_EQ(span.first, -1);
            continue;
        }
        EXPECT_EQ(span.first, 1);
        EXPECT_EQ(span.second, position * inner / 100) << position;
    }
}

TEST(Progress, TheMarqueeMovesOneChunkPerPeriodOnTheVirtualClockAndStopsAtOnce)
{
    // A width of 152 leaves columns 1 to 150 inside the edges, so a head at 150 stands on the last
    // inner column.
    ProgressFixture f(PBS_MARQUEE, 152, 18);
    EXPECT_TRUE(f.Send(PBM_SETMARQUEE, TRUE, 0)) << "period 0: the default";
    // One millisecond short of the default period of 30.
    HeadlessDesktop::AdvanceTime(29);
    PumpUntilIdle();
    EXPECT_EQ(FilledSpan(f.bar).first, -1) << "nothing shows before the first frame";
    // Each 30 ms frame moves the block's head by one stride until it runs out
    // at the far end; then the block comes back from the start.
    std::vector<int> heads;
    for (int frame = 1; frame <= 40; ++frame) {
        // The first pass adds the 1 ms missing from the 29 already elapsed; later passes add a
        // whole period. Pumping after each advance lets one frame at a time be handled and
        // measured.
        HeadlessDesktop::AdvanceTime(frame == 1 ? 1 : 30);
        PumpUntilIdle();
        heads.push_back(FilledSpan(f.bar).second);
    }
    // The stride is measured from the first two frames rather than written down, so the test does
    // not depend on the chunk width.
    const int stride = heads[1] - heads[0];
    ASSERT_GT(stride, 0);
    size_t frame = 1;
    // The step that reaches column 150 is left out of the comparison, because the edge may cut it
    // short.
    for (; frame < heads.size() && heads[frame] < 150; ++frame)
        EXPECT_EQ(heads[frame] - heads[frame - 1], stride) << "frame " << frame + 1;
    // Guards the index below: had the head never reached the end in 40 frames, frame would equal
    // heads.size().
    ASSERT_LT(frame, heads.size());
    EXPECT_EQ(heads[frame], 150) << "the head reached the end";
    const auto back = std::find_if(heads.begin() + long(frame), heads.end(), [&](int head) { return head < 150; });
    ASSERT_NE(back, heads.end()) << "the block came back";
    EXPECT_LE(*back, heads[0]) << "from the start";
    // The answer is FALSE for the stopped state. The bar is printed next without pumping, so the
    // block must vanish within the call itself.
    EXPECT_FALSE(f.Send(PBM_SETMARQUEE, FALSE, 0));
    EXPECT_EQ(FilledSpan(f.bar).first, -1) << "stopped at once";
    // Ten default periods, enough for a timer left running to show a block again.
    HeadlessDesktop::AdvanceTime(300);
    PumpUntilIdle();
    EXPECT_EQ(FilledSpan(f.bar).first, -1) << "no frame after the stop";

    HWND plain = f.parent.Child(PROGRESS_CLASSA, 0, 10, 40, 100, 18, 101);
    EXPECT_FALSE(SendMessageA(plain, PBM_SETMARQUEE, TRUE, 0)) << "only a PBS_MARQUEE bar runs a marquee";
}

TEST(Progress, TheMarqueePeriodIsTheOneAsked)
{
    ProgressFixture f(PBS_MARQUEE);
    // The period travels in lParam. At 99 ms a bar that fell back to 30 ms would already have
    // drawn three frames, so the empty span rules that out, and one more millisecond brings the
    // first frame.
    f.Send(PBM_SETMARQUEE, TRUE, 100);
    HeadlessDesktop::AdvanceTime(99);
    PumpUntilIdle();
    EXPECT_EQ(FilledSpan(f.bar).first, -1);
    HeadlessDesktop::AdvanceTime(1);
    PumpUntilIdle();
    EXPECT_NE(FilledSpan(f.bar).first, -1);
}

// Holds no state, because each case needs a desktop built with its own DPI.
class ProgressControlLook : public ::testing::TestWithParam<StyleLook> {};

TEST_P(ProgressControlLook, PrintedClientMatchesGolden)
{
    const StyleLook& c = GetParam();
    // The DPI is given to the desktop before any window exists, so the parent and the bar are
    // created under it.
    HeadlessDesktop desktop(400, 300, c.dpi);
    ControlParent parent(380, 280);
    const bool vertical = (c.style & PBS_VERTICAL) != 0;
    // Sizes are for 96 DPI and scale with the case: at 144 a horizontal bar of 140 by 18 becomes
    // 210 by 27, and a vertical one of 18 by 90 becomes 27 by 135.
    const int width = MulDiv(vertical ? 18 : 140, c.dpi, 96), height = MulDiv(vertical ? 90 : 18, c.dpi, 96);
    HWND bar = parent.Child(PROGRESS_CLASSA, c.style, 0, 0, width, height);
    SendMessageA(bar, PBM_SETPOS, 62, 0);
    EXPECT_TRUE(control_test::PrintedMatchesGolden(bar, c.name));
}

// The name in each row also selects the golden image the print is compared with, so renaming a row
// means renaming its image.
INSTANTIATE_TEST_SUITE_P(Kinds, ProgressControlLook,
                         ::testing::Values(StyleLook{"progress_chunks_96", 96, 0},
                                           StyleLook{"progress_chunks_144", 144, 0},
                                           StyleLook{"progress_smooth_96", 96, PBS_SMOOTH},
                                           StyleLook{"progress_vertical_96", 96, PBS_VERTICAL},
                                           StyleLook{"progress_vertical_144", 144, PBS_VERTICAL}),
                         LookName());

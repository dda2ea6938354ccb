// The date-time control and its list on the headless desktop: the parts
// built and laid out 10,000 times, and a list column dragged through 1,000
// animation frames of the click that glides a value into the centre.
#include <benchmark/benchmark.h>

#include <afx.h>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/controls/datetime/KTDateTimeCtrl.h"
#include "toolkit/controls/datetime/KTDateTimeList.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/graphics/KTAnimationStepper.h"

namespace {

// Two benchmarks set up a popup host and a child control on a headless desktop, then time repeated
// work on that one control. The first asks for its layout again and again, the second clicks a
// list column and steps the resulting animation by hand. Both divide by their inner count, so the
// reported rate is layouts or frames rather than loop passes.
constexpr int kLayouts = 10000;
constexpr int kFrames = 1000;

void BM_DateTimePartsAndLayout(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{800, 600};
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0);
    CKTDateTimeCtrl control;
    control.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 34), &host, 5);
    for (auto _ : state) {
        for (int i = 0; i < kLayouts; ++i) control.RecalcLayout();
        benchmark::DoNotOptimize(control.GetPartCount());
    }
    state.SetItemsProcessed(state.iterations() * kLayouts);
    control.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_DateTimePartsAndLayout)->Unit(benchmark::kMillisecond);

void BM_DateTimeListGlide(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::HeadlessDesktop desktop{800, 600};
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    CKTDateTimeList list;
    list.SetMode(1, FALSE);
    list.CreateList(&host, CRect(10, 10, 250, 200), 9);
    // The frames come from this stepper instead of a clock, so the number of steps does not depend
    // on how fast the machine runs.
    CKTAnimationStepper stepper;
    for (auto _ : state) {
        const CRect rows = list.GetRowsRect();
        // The point is the middle of column 1, two row heights below the centre of the rows.
        const CPoint below(list.GetColumnWidth(0) + list.GetColumnWidth(1) / 2,
                           rows.top + rows.Height() / 2 + 2 * list.GetRowHeightNow());
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(below.x, below.y));
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(below.x, below.y));
        // The argument climbs from 0.001 at frame 1 to exactly 1.0 at frame 1,000.
        for (int frame = 1; frame <= kFrames; ++frame) stepper.Step(static_cast<double>(frame) / kFrames);
        benchmark::DoNotOptimize(list.GetDate());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    // The child goes before its host, and both before the desktop, which was declared first and so
    // is destroyed last.
    list.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_DateTimeListGlide)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

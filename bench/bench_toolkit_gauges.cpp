// Gauges on the headless desktop: repainting one circular gauge after a
// value change with its static layer cached and with the cache dropped; a
// container control of 100 gauges animating their values through one
// second of virtual time; 50 numeric indicators and digital clocks
// repainted once a virtual second; one marquee turn of each progress style.
#include <benchmark/benchmark.h>

#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/gauges/KTCircularProgressIndicatorImpl.h"
#include "toolkit/gauges/KTDigitalClock.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visualctrl/KTVisualContainerCtrl.h"

namespace {

// A container control with gauges of the given cell size in rows; make
// gives the gauge of index i (circular gauges by default).
struct GaugeScene {
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    CKTVisualContainerCtrl ctrl;

    template <class Make>
    GaugeScene(int gauges, int width, int height, Make make)
    {
        KTStartToolkitWindows();
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700);
        ctrl.Create(CRect(0, 0, 960, 640), CWnd::FromHandle(parent), 1);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
        const int columns = 960 / width;
        for (int i = 0; i < gauges; ++i) {
            CKTGaugeImpl* gauge = make(i);
            const double x = (i % columns) * width;
            const double y = (i / columns) * height;
            gauge->SetRect(CKTRect(x, x + width, y, y + height));
            ctrl.GetVisualContainer()->Add(gauge);
        }
        ctrl.UpdateWindow();
    }
    GaugeScene(int gauges, int side) : GaugeScene(gauges, side, side, [](int) { return new CKTCircularGaugeImpl; }) {}
    ~GaugeScene()
    {
        ctrl.DestroyWindow();
        ::DestroyWindow(parent);
    }
    CKTCircularGaugeImpl* Gauge(int index)
    {
        return static_cast<CKTCircularGaugeImpl*>(ctrl.GetVisualContainer()->GetAt(index));
    }
};

void RepaintAfterValueChange(benchmark::State& state, bool dropCache)
{
    GaugeScene scene(1, 400);
    CKTCircularGaugeImpl* gauge = scene.Gauge(0);
    int step = 0;
    for (auto _ : state) {
        gauge->SetValue((step++ % 100) * 1.0);
        if (dropCache) gauge->SetDirty(TRUE, FALSE);
        scene.ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RepaintCachedStaticLayer(benchmark::State& state)
{
    RepaintAfterValueChange(state, false);
}
BENCHMARK(BM_RepaintCachedStaticLayer)->Unit(benchmark::kMicrosecond);

void BM_RepaintWithTheCacheDropped(benchmark::State& state)
{
    RepaintAfterValueChange(state, true);
}
BENCHMARK(BM_RepaintWithTheCacheDropped)->Unit(benchmark::kMicrosecond);

void BM_HundredGaugesAnimateOneSecond(benchmark::State& state)
{
    GaugeScene scene(100, 64);
    double target = 100.0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) scene.Gauge(i)->SetValue(target, 0, 100, FALSE);
        for (int t = 0; t < 1000; t += 25) {
            marlevo::testkit::HeadlessDesktop::AdvanceTime(25);
            marlevo::testkit::PumpUntilIdle();
        }
        target = 100.0 - target;
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredGaugesAnimateOneSecond)->Unit(benchmark::kMillisecond);

// 25 numeric indicators and 25 digital clocks: one virtual second, in which
// every clock ticks and repaints, and the indicators take a new value.
void BM_FiftyIndicatorsAndClocksOneSecond(benchmark::State& state)
{
    GaugeScene scene(50, 190, 40, [](int i) -> CKTGaugeImpl* {
        if (i % 2 == 0) return new CKTDigitalClock;
        auto* indicator = new CKTNumericIndicatorImpl(CKTNumericIndicatorImpl::kSegmentStyle);
        indicator->SetCells(7);
        return indicator;
    });
    double value = 0.0;
    for (auto _ : state) {
        for (int i = 1; i < 50; i += 2)
            static_cast<CKTNumericIndicatorImpl*>(scene.ctrl.GetVisualContainer()->GetAt(i))
                ->SetIndicatorValue(value += 1.5, TRUE);
        marlevo::testkit::HeadlessDesktop::AdvanceTime(1000);
        marlevo::testkit::PumpUntilIdle();
        scene.ctrl.UpdateWindow();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_FiftyIndicatorsAndClocksOneSecond)->Unit(benchmark::kMillisecond);

// One marquee turn (100 ticks of 30 ms, or the dots' cycle) of one
// 120-pixel progress indicator in the style given.
void BM_ProgressMarqueeTurn(benchmark::State& state)
{
    const int style = static_cast<int>(state.range(0));
    GaugeScene scene(1, 120, 120, [style](int) -> CKTGaugeImpl* {
        auto* progress = new CKTCircularProgressIndicatorImpl;
        CKTCircularProgressIndicatorOptions options;
        options.m_bMarqueeStyle = TRUE;
        options.m_nShape = style;
        progress->SetOptions(options);
        return progress;
    });
    auto* progress = static_cast<CKTCircularProgressIndicatorImpl*>(scene.Gauge(0));
    progress->StartMarquee();
    for (auto _ : state) {
        for (int tick = 0; tick < 100; ++tick) {
            marlevo::testkit::HeadlessDesktop::AdvanceTime(30);
            marlevo::testkit::PumpUntilIdle();
            scene.ctrl.UpdateWindow();
        }
    }
    progress->StopMarquee();
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ProgressMarqueeTurn)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

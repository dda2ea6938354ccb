// Circular gauges on the headless desktop: repainting one gauge after a
// value change with its static layer cached and with the cache dropped,
// and a container control of 100 gauges animating their values through one
// second of virtual time.
#include <benchmark/benchmark.h>

#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/gauges/KTCircularGaugeImpl.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visualctrl/KTVisualContainerCtrl.h"

namespace {

// A container control of the given size with gauges of 60 pixels in rows.
struct GaugeScene {
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    CKTVisualContainerCtrl ctrl;

    GaugeScene(int gauges, int side)
    {
        KTStartToolkitWindows();
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700);
        ctrl.Create(CRect(0, 0, 960, 640), CWnd::FromHandle(parent), 1);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
        const int columns = 960 / side;
        for (int i = 0; i < gauges; ++i) {
            auto* gauge = new CKTCircularGaugeImpl;
            const double x = (i % columns) * side;
            const double y = (i / columns) * side;
            gauge->SetRect(CKTRect(x, x + side, y, y + side));
            ctrl.GetVisualContainer()->Add(gauge);
        }
        ctrl.UpdateWindow();
    }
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

}  // namespace

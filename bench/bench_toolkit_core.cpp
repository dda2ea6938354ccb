// The toolkit's painting basics: opening and closing a double buffer for a
// control and for a full-HD window, and the per-window DPI lookups and font
// getters that paint code calls for every part it draws.
#include <benchmark/benchmark.h>

#include <windows.h>

#include "bench/support/BenchSupport.h"
#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"

namespace {

void MemDCOpenClose(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    bench::Surface32 surface(width, height);
    CDC target;
    target.Attach(surface.Dc());
    (void)globalData;
    for (auto _ : state) {
        CKTMemDC memory(target, CRect(0, 0, width, height));
        benchmark::DoNotOptimize(memory.bMemDC);
    }
    target.Detach();
}
BENCHMARK(MemDCOpenClose)->Args({200, 24})->Args({1920, 1080});

void DpiDataForWindow(benchmark::State& state)
{
    (void)globalData;
    const HWND window = state.range(0) == 0 ? nullptr : KTPaintingWindow();
    for (auto _ : state) benchmark::DoNotOptimize(globalData.GetDpiDataForWindow(window));
}
BENCHMARK(DpiDataForWindow)->Arg(0)->Arg(1);

void FontGetters(benchmark::State& state)
{
    (void)globalData;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&globalUtils.GetRegularFont(KTPaintingWindow()));
        benchmark::DoNotOptimize(&globalUtils.GetBoldFont(nullptr));
        benchmark::DoNotOptimize(globalUtils.GetTextHeight(KTPaintingWindow()));
    }
}
BENCHMARK(FontGetters);

}  // namespace

// The toolkit's painting basics: opening and closing a double buffer for a
// control and for a full-HD window, and the per-window DPI lookups and font
// getters that paint code calls for every part it draws.
#include <benchmark/benchmark.h>

#include <windows.h>

#include "platform/afxgdi/Dc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"

namespace {

struct Target {
    HBITMAP bitmap;
    HDC hdc;
    HGDIOBJ old;
    CDC dc;
    Target(int width, int height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        hdc = CreateCompatibleDC(nullptr);
        old = SelectObject(hdc, bitmap);
        dc.Attach(hdc);
    }
    ~Target()
    {
        dc.Detach();
        SelectObject(hdc, old);
        DeleteDC(hdc);
        DeleteObject(bitmap);
    }
};

void MemDCOpenClose(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Target target(width, height);
    (void)globalData;
    for (auto _ : state) {
        CKTMemDC memory(target.dc, CRect(0, 0, width, height));
        benchmark::DoNotOptimize(memory.bMemDC);
    }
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

// 2-D graphics throughput: a line-gradient fill of a full-HD 32-bit DIB and
// a 40-character string drawn with the generic sans-serif family.
#include "bench/support/BenchSupport.h"
#include <benchmark/benchmark.h>

#include <windows.h>

#include "platform/gdiplus/GdiPlus.h"

namespace {

using namespace Gdiplus;

// Times two GDI+ drawing calls on an off-screen surface. The surface, brushes and font are created
// before the loop, so their setup is not measured.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void BM_LineGradientFillFullHd(benchmark::State& state)
{
    bench::Surface32 target(kWidth, kHeight);
    Graphics graphics(target.Dc());
    // The gradient's rectangle equals the filled one, so the colours run once from corner to
    // corner without repeating.
    LinearGradientBrush brush(RectF{0, 0, kWidth, kHeight}, Color(255, 20, 40, 160), Color(255, 240, 200, 40),
                              LinearGradientModeForwardDiagonal);
    for (auto _ : state) graphics.FillRectangle(&brush, 0.0f, 0.0f, REAL(kWidth), REAL(kHeight));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineGradientFillFullHd)->Unit(benchmark::kMillisecond);

void BM_DrawString40Characters(benchmark::State& state)
{
    bench::Surface32 target(kWidth, kHeight);
    Graphics graphics(target.Dc());
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    // UnitPixel fixes the height at 12 pixels whatever the surface's resolution.
    Font font(FontFamily::GenericSansSerif(), 12.0f, FontStyleRegular, UnitPixel);
    SolidBrush ink(Color(255, 0, 0, 0));
    // A char16_t literal has 16-bit units even where wchar_t is wider; the cast only changes the
    // pointer's type.
    const char16_t* text = u"The quick brown fox jumps over a lazy dog";  // 40 characters and a space
    for (auto _ : state)
        graphics.DrawString(reinterpret_cast<const WCHAR*>(text), 40, &font, RectF{10, 10, 400, 40}, nullptr, &ink);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawString40Characters)->Unit(benchmark::kMicrosecond);

}  // namespace

// The log list's tip: a heading and a 20-row two-column table, measured and
// drawn by the tip drawer on a 32-bit memory DC.
#include "bench/support/BenchSupport.h"
#include <benchmark/benchmark.h>

#include <string>

#include <windows.h>

#include "controls/html/HtmlDrawer.h"

namespace {

std::string TipTable(int rows)
{
    std::string text = "<left><h2>Date/Time: 2026-12-12 13:05:42</h2><br><hr color=blue></left><br><table>";
    for (int row = 0; row < rows; ++row)
        text += "<tr><td><right><h3><font color=green>Field " + std::to_string(row) +
                ":</font></h3></right></td><td><left><h3><font color=black>Value of row " + std::to_string(row) +
                " - some text</font></h3></td></left></tr>";
    return text + "</table>";
}

void BM_MeasureTipTable(benchmark::State& state)
{
    bench::Surface32 canvas(800, 800);
    CHtmlDrawer drawer;
    drawer.m_maxWidth = 400;
    const std::string text = TipTable(20);
    SIZE size{};
    for (auto _ : state) {
        drawer.PrepareOutput(canvas.Dc(), text, &size);
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MeasureTipTable);

void BM_DrawTipTable(benchmark::State& state)
{
    bench::Surface32 canvas(800, 800);
    CHtmlDrawer drawer;
    drawer.m_maxWidth = 400;
    SIZE size{};
    drawer.PrepareOutput(canvas.Dc(), TipTable(20), &size);
    drawer.SetMeasuring(0);
    for (auto _ : state)
        drawer.DrawPreparedOutput(canvas.Dc(), RECT{0, 0, size.cx, size.cy});
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTipTable);

// One unbroken word of N characters at a width of 20 pixels: each line
// measures only about what fits, and lines below the measured size's cap
// are not laid out, so the time grows with N only up to the cap (the
// 32,000-character word is the case users met).
void BM_MeasureLongWordNarrow(benchmark::State& state)
{
    bench::Surface32 canvas(800, 800);
    CHtmlDrawer drawer;
    drawer.m_maxWidth = 20;
    std::string word;
    for (int64_t i = 0; i < state.range(0); ++i)
        word += char('a' + i % 26);
    SIZE size{};
    for (auto _ : state) {
        drawer.PrepareOutput(canvas.Dc(), word, &size);
        benchmark::DoNotOptimize(size);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MeasureLongWordNarrow)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Words of N characters in all at a width of 400 pixels, measured and drawn.
void BM_MeasureAndDrawWrappedText(benchmark::State& state)
{
    bench::Surface32 canvas(800, 800);
    CHtmlDrawer drawer;
    drawer.m_maxWidth = 400;
    std::string text;
    while (int64_t(text.size()) < state.range(0))
        text += "alpha be gamma, delta. ";
    SIZE size{};
    for (auto _ : state) {
        drawer.PrepareOutput(canvas.Dc(), text, &size);
        drawer.SetMeasuring(0);
        drawer.DrawPreparedOutput(canvas.Dc(), RECT{0, 0, size.cx, size.cy});
        benchmark::DoNotOptimize(size);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MeasureAndDrawWrappedText)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

// The Direct2D graphics back end on a full-HD frame (1920 x 1080, a 32-bit
// DIB) in one drawing cycle: the scenes shared by the back ends' tests, each
// stretched over the whole frame, per second, and single text lines of 80
// characters per second.
#include <benchmark/benchmark.h>

#include <windows.h>

#include "support/BackEndBenchmarks.h"
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"

namespace {

// The frame's manager bound with the frame's rectangle (a memory DC has no
// window to take it from) and drawing.
struct Frame : FullHdFrame<CKTGraphicsManagerD2D> {
    Frame()
    {
        manager->BindDC(&dc(), CRect(0, 0, kFullHdWidth, kFullHdHeight));
        manager->BeginDraw();
    }
};

void BM_SharedScenesAtFullHd(benchmark::State& state)
{
    MeasureSharedScenes<Frame>(state);
}
BENCHMARK(BM_SharedScenesAtFullHd)->Unit(benchmark::kMillisecond);

void BM_TextLinesOf80Characters(benchmark::State& state)
{
    MeasureTextLines<Frame>(state);
}
BENCHMARK(BM_TextLinesOf80Characters);

}  // namespace

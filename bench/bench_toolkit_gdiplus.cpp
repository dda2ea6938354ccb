// The GDI+ graphics back end on a full-HD frame (1920 x 1080, a 32-bit DIB):
// the scenes shared by the back ends' tests, each stretched over the whole
// frame, per second, and single text lines of 80 characters per second.
#include <benchmark/benchmark.h>

#include <windows.h>

#include "support/BackEndBenchmarks.h"
#include "toolkit/graphics/gdiplus/KTGraphicsManagerGdiPlus.h"

namespace {

using Frame = FullHdFrame<CKTGraphicsManagerGdiPlus>;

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

// The Direct2D graphics back end on a full-HD frame (1920 x 1080, a 32-bit
// DIB) in one drawing cycle: the scenes shared by the back ends' tests, each
// stretched over the whole frame, per second, and single text lines of 80
// characters per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <windows.h>

#include "GraphicsScenes.h"
#include "support/FullHdFrame.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/graphics/d2d/KTGraphicsManagerD2D.h"

namespace {

constexpr int kWidth = kFullHdWidth;
constexpr int kHeight = kFullHdHeight;
constexpr int kLineHeight = 18;

// The frame's manager bound with the frame's rectangle (a memory DC has no
// window to take it from) and drawing.
struct Frame : FullHdFrame<CKTGraphicsManagerD2D> {
    Frame()
    {
        manager->BindDC(&dc(), CRect(0, 0, kWidth, kHeight));
        manager->BeginDraw();
    }
};

void BM_SharedScenesAtFullHd(benchmark::State& state)
{
    Frame frame;
    for (auto _ : state) {
        for (const GraphicsScene& scene : GraphicsScenes()) {
            frame.manager->PushTransform();
            frame.manager->Scale(CKTSize(double(kWidth) / scene.width, double(kHeight) / scene.height),
                                 CKTPoint(-1, -1));
            scene.draw(*frame.manager);
            frame.manager->PopTransform();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(GraphicsScenes().size()));
}
BENCHMARK(BM_SharedScenesAtFullHd)->Unit(benchmark::kMillisecond);

void BM_TextLinesOf80Characters(benchmark::State& state)
{
    Frame frame;
    const CString line(std::string(80, 'x').replace(0, 40, "The quick brown fox jumps over the lazy ").c_str());
    CKTTextFormat format("DejaVu Sans", 12.0f);
    const CKTBrush ink(CKTColor(0, 0, 0));
    int row = 0;
    for (auto _ : state) {
        const double top = (row++ % (kHeight / kLineHeight)) * kLineHeight;
        frame.manager->DrawText(line, CKTRect(0, kWidth, top, top + kLineHeight), format, ink);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextLinesOf80Characters);

}  // namespace

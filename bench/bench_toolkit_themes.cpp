// The base look painting a toolbar of 50 buttons (gripper, then each
// button's border in a cycle of states) into a memory bitmap.
#include <benchmark/benchmark.h>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr int kButtons = 50;
constexpr int kButtonSize = 23;

void BM_BaseLookToolbarOf50Buttons(benchmark::State& state)
{
    marlevo::testkit::PixelCanvas canvas(kButtons * kButtonSize + 10, kButtonSize + 4);
    CDC dc;
    dc.Attach(canvas.dc());
    CKTVisualManager look(TRUE);
    for (auto _ : state) {
        look.DrawBarGripper(&dc, CRect(0, 0, 8, kButtonSize + 4), TRUE, nullptr);
        for (int i = 0; i < kButtons; ++i) {
            const CRect button(10 + i * kButtonSize, 2, 10 + (i + 1) * kButtonSize, 2 + kButtonSize);
            look.DrawButtonBorder(&dc, button, i % 3);
        }
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_BaseLookToolbarOf50Buttons);

}  // namespace

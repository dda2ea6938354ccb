// The base look painting a toolbar of 50 buttons (gripper, then each
// button's border in a cycle of states) into a memory bitmap; the gradient
// look painting the same toolbar with its fills.
#include <benchmark/benchmark.h>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "platform/res/Resource.h"
#include "toolkit/frames/KTToolkitStartup.h"

HINSTANCE MarlevoResources_benchlook2007();

namespace {

constexpr int kButtons = 50;
constexpr int kButtonSize = 23;

void BM_BaseLookToolbarOf50Buttons(benchmark::State& state)
{
    KTStartToolkitWindows();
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

// Hot, pressed and checked buttons in turn, each filled with its gradient
// (the scheme's gradients are used as a standard scheme would) and framed.
void BM_GradientLookToolbarOf50Buttons(benchmark::State& state)
{
    KTStartToolkitWindows();
    marlevo::testkit::PixelCanvas canvas(kButtons * kButtonSize + 10, kButtonSize + 4);
    CDC dc;
    dc.Attach(canvas.dc());
    CKTVisualManager2003 look(TRUE);
    look.m_bStandardColorScheme = TRUE;
    const CRect bar(0, 0, kButtons * kButtonSize + 10, kButtonSize + 4);
    for (auto _ : state) {
        look.FillBarBackground(&dc, nullptr, bar, bar);
        look.DrawBarGripper(&dc, CRect(0, 0, 8, kButtonSize + 4), TRUE, nullptr);
        for (int i = 0; i < kButtons; ++i) {
            CKTLookButtonState button;
            button.style = i % 3 == 0 ? CKTLookButtonState::kChecked : 0;
            CRect rect(10 + i * kButtonSize, 2, 10 + (i + 1) * kButtonSize, 2 + kButtonSize);
            CRect frame = rect;
            look.FillButtonInterior(&dc, button, rect, 1 + i % 2);
            look.DrawButtonBorder(&dc, button, frame, 1 + i % 2);
        }
        benchmark::DoNotOptimize(canvas.bits()[0]);
    }
    dc.Detach();
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_GradientLookToolbarOf50Buttons);

// The skinned look reading one colour style of the application: the
// description parsed and every skin and icon list it names loaded.
void BM_SkinnedLookLoadsAColourStyle(benchmark::State& state)
{
    KTStartToolkitWindows();
    AfxSetResourceHandle(MarlevoResources_benchlook2007());
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2007));
    CKTVisualManager2007::SelectColorStyle(CKTVisualManager2007::ColorStyleBlack);
    CKTVisualManager* look = CKTVisualManager::Current();
    for (auto _ : state) {
        look->UpdateColors();
        benchmark::DoNotOptimize(look);
    }
    CKTVisualManager::SetDefaultManager(nullptr);
}
BENCHMARK(BM_SkinnedLookLoadsAColourStyle);

// A look switch from the gradient look to the skinned one (which loads its
// style) and back.
void BM_SwitchToTheSkinnedLookAndBack(benchmark::State& state)
{
    KTStartToolkitWindows();
    AfxSetResourceHandle(MarlevoResources_benchlook2007());
    CKTVisualManager2007::SelectColorStyle(CKTVisualManager2007::ColorStyleBlue);
    for (auto _ : state) {
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2007));
        benchmark::DoNotOptimize(CKTVisualManager::Current());
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2003));
        benchmark::DoNotOptimize(CKTVisualManager::Current());
    }
    CKTVisualManager::SetDefaultManager(nullptr);
}
BENCHMARK(BM_SwitchToTheSkinnedLookAndBack);

}  // namespace

// A diagram of N items and N connectors (item i's right port to item
// i + 1's left port) in a container control on the headless desktop, for
// N = 100 ... 10,000: building it, moving one item (its two connectors
// re-laid), and one paint of the whole diagram through the GDI back end.
// Building and painting are expected linear; moving one item independent
// of N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/afxwin/CWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/diagrams/KTDiagramConnector.h"
#include "toolkit/diagrams/KTDiagramShape.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/visualctrl/KTVisualContainerCtrl.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;

// The control; the diagram fills it with N items in a grid, each cell as
// large as N items allow.
struct DiagramScene {
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    CKTVisualContainerCtrl ctrl;
    std::vector<CKTDiagramShape*> items;

    DiagramScene()
    {
        KTStartToolkitWindows();
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700);
        ctrl.SetContainerClass(RUNTIME_CLASS(CKTDiagramVisualContainer));
        ctrl.Create(CRect(0, 0, kWidth, kHeight), CWnd::FromHandle(parent), 1);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    }
    ~DiagramScene()
    {
        diagram().RemoveAll();
        ctrl.DestroyWindow();
        ::DestroyWindow(parent);
    }
    CKTDiagramVisualContainer& diagram() { return static_cast<CKTDiagramVisualContainer&>(*ctrl.GetVisualContainer()); }

    void Build(int count)
    {
        const double cell = std::floor(std::sqrt(double(kWidth) * kHeight / count));
        const int columns = std::max(1, int(kWidth / cell));
        items.clear();
        for (int i = 0; i < count; ++i) {
            auto* shape = new CKTDiagramShape();
            const double x = (i % columns) * cell, y = (i / columns) * cell;
            shape->SetRect(CKTRect(x, x + cell * 0.6, y, y + cell * 0.6));
            diagram().AddItem(shape);
            items.push_back(shape);
        }
        for (int i = 0; i < count; ++i) {
            auto* connector = new CKTDiagramConnector();
            connector->SetCurveType(0);
            connector->AddAnchorPoint(items[i]->MakeAnchorPoint(CKTDiagramVisualObject::kPortRight));
            connector->AddAnchorPoint(items[(i + 1) % count]->MakeAnchorPoint(CKTDiagramVisualObject::kPortLeft));
            diagram().AddConnector(connector);
        }
    }
};

void BM_BuildDiagram(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        DiagramScene* scene = new DiagramScene();
        state.ResumeTiming();
        scene->Build(count);
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_BuildDiagram)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_MoveOneItem(benchmark::State& state)
{
    const int count = int(state.range(0));
    DiagramScene scene;
    scene.Build(count);
    CKTDiagramShape* item = scene.items[count / 2];
    const CKTRect home = item->GetRect();
    int step = 0;
    for (auto _ : state) {
        CKTRect moved = home;
        moved.Offset((step++ % 2) * 3.0, 0.0);
        item->SetRect(moved);
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_MoveOneItem)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_PaintDiagram(benchmark::State& state)
{
    const int count = int(state.range(0));
    DiagramScene scene;
    scene.Build(count);
    for (auto _ : state) {
        scene.diagram().SetDirtyAll(TRUE);
        scene.ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_PaintDiagram)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

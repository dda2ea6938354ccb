// A diagram of N items and N connectors (item i's right port to item
// i + 1's left port) in a container control on the headless desktop, for
// N = 100 ... 10,000: building it, emptying it, moving one item (its two
// connectors re-laid), and one paint of the whole diagram through the GDI
// back end. Building (in one update of the container), emptying and
// painting are expected linear; moving one
// item independent of N. Then a tree map of N leaves in groups of 100 and a tag cloud of N
// tags (N = 100 ... 10,000), each laid out and painted in a container
// control through the GDI back end (N log N expected for the tree map,
// linear for the cloud), and a tile board of 1,000 tiles laid out and
// scrolled a line.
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
#include "toolkit/diagrams/KTTagCloud.h"
#include "toolkit/diagrams/KTTreeMap.h"
#include "toolkit/diagrams/KTWinUITiles.h"
#include "toolkit/frames/KTToolkitStartup.h"
#include "toolkit/visualctrl/KTVisualContainerCtrl.h"
#include "toolkit/visualctrl/KTWinUITilesCtrl.h"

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

    // All at once in one update of the container, or one add at a time.
    void Build(int count, bool oneUpdate = true)
    {
        if (oneUpdate) diagram().BeginUpdate();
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
        if (oneUpdate) diagram().EndUpdate();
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

// The same diagram added one object at a time, each add laying the
// container out again (quadratic: kept to compare against).
void BM_BuildDiagramOneByOne(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        DiagramScene* scene = new DiagramScene();
        state.ResumeTiming();
        scene->Build(count, false);
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_BuildDiagramOneByOne)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();

// Emptying the diagram: the connectors let go of their items and leave
// the object array, then the items; expected linear.
void BM_ClearDiagram(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        DiagramScene* scene = new DiagramScene();
        scene->Build(count);
        state.ResumeTiming();
        scene->diagram().RemoveAll();
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_ClearDiagram)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();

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

// A plain container control on the headless desktop for one visual object.
struct ObjectScene {
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    marlevo::testkit::MessageSpy spy;
    HWND parent = nullptr;
    CKTVisualContainerCtrl ctrl;

    ObjectScene()
    {
        KTStartToolkitWindows();
        parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700);
        ctrl.Create(CRect(0, 0, kWidth, kHeight), CWnd::FromHandle(parent), 1);
        ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    }
    ~ObjectScene()
    {
        ctrl.GetVisualContainer()->RemoveAll();
        ctrl.DestroyWindow();
        ::DestroyWindow(parent);
    }
    void Paint(CKTBaseVisualObject& object)
    {
        object.SetDirty(TRUE, FALSE);
        ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
};

CKTTreeMap* MakeTreeMap(int leaves)
{
    auto* map = new CKTTreeMap();
    CKTTreeMapGroup* group = nullptr;
    for (int i = 0; i < leaves; ++i) {
        if (i % 100 == 0) {
            group = new CKTTreeMapGroup(CKTBrush(CKTColor(0.2, 0.4, 0.7)), "", CKTColor(1, 1, 1));
            map->Add(group);
        }
        group->AddChild(new CKTTreeMapNode(1.0 + (i * 7919) % 97, ""));
    }
    map->SetRect(CKTRect(0, kWidth, 0, kHeight));
    return map;
}

void BM_TreeMapLayoutAndPaint(benchmark::State& state)
{
    const int count = int(state.range(0));
    ObjectScene scene;
    CKTTreeMap* map = MakeTreeMap(count);
    scene.ctrl.GetVisualContainer()->Add(map);
    for (auto _ : state) scene.Paint(*map);
    state.SetComplexityN(count);
}
BENCHMARK(BM_TreeMapLayoutAndPaint)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

void BM_TagCloudLayoutAndPaint(benchmark::State& state)
{
    const int count = int(state.range(0));
    ObjectScene scene;
    auto* cloud = new CKTTagCloud();
    for (int i = 0; i < count; ++i) {
        CString label;
        label.Format("tag%d", i);
        cloud->Add(new CKTTagCloudElement(label, (i * 7919) % 101));
    }
    cloud->SetRect(CKTRect(0, kWidth, 0, kHeight));
    scene.ctrl.GetVisualContainer()->Add(cloud);
    for (auto _ : state) scene.Paint(*cloud);
    state.SetComplexityN(count);
}
BENCHMARK(BM_TagCloudLayoutAndPaint)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Tiles added in mixed group and importance: each finds its place in the
// display order in log n.
void BM_AddTiles(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        CKTWinUITiles board;
        for (int i = 0; i < count; ++i) {
            auto* tile = new CKTWinUITile("tile", DAVI_WINUI_TILE_REGULAR);
            tile->SetImportance((i * 7919) % 13);
            board.AddTile(tile, (i * 104729) % 17);
        }
        benchmark::DoNotOptimize(board.GetOrderedTile(count / 2));
        state.PauseTiming();
        board.RemoveAll();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_AddTiles)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_TileBoardLayoutAndScroll(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    marlevo::testkit::MessageSpy spy;
    KTStartToolkitWindows();
    const HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700);
    CKTWinUITilesCtrl ctrl;
    ctrl.Create(CRect(0, 0, kWidth, kHeight), CWnd::FromHandle(parent), 1);
    ctrl.RecreateGraphicsManager(CKTGraphicsManager::kGdi);
    CKTWinUITiles& board = *ctrl.GetTiles();
    for (int i = 0; i < 1000; ++i) board.AddTile(new CKTWinUITile("tile", DAVI_WINUI_TILE_REGULAR), i / 50);
    for (auto _ : state) {
        board.SetDirty(TRUE, FALSE);
        ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        board.OnMouseWheel(CKTPoint(), -120);
        ctrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    ctrl.DestroyWindow();
    ::DestroyWindow(parent);
}
BENCHMARK(BM_TileBoardLayoutAndScroll)->Unit(benchmark::kMillisecond);

}  // namespace

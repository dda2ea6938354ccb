// The report list and the extended tree on the headless desktop: painting a
// 300-row, 7-column coloured list and a 2,000-item colour-coded tree through
// their off-screen DCs, and refilling the list's 300 rows.
#include <benchmark/benchmark.h>

#include <afx.h>

#include <string>

#include "controls/ReportCtrl.h"
#include "controls/TreeCtrlEx.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/MessageSpy.h"

namespace {

// Fills real controls on a headless desktop and forces them to paint synchronously. The report
// benchmarks share MakeReport, which creates the window and its columns, and FillReport, which
// needs those columns to exist; one benchmark fills once and times repaints, the other times the
// filling itself. The tree is built and expanded before its loop, so there only painting counts.
constexpr int kBenchRows = 300;
constexpr int kBenchColumns = 7;
constexpr int kBenchTreeParents = 100;
constexpr int kBenchTreeChildren = 19;  // 100 parents with 19 children each: 2,000 items

class BenchParent : public CWnd {
public:
    BenchParent()
    {
        // Creating the window in the constructor means a control can be given this parent as soon
        // as the object exists.
        CreateEx(0, AfxRegisterWndClass(0), "Bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
    }
    ~BenchParent() override { DestroyWindow(); }
};

// As the log list refills its rows: drawing is off meanwhile, then one paint.
void FillReport(CReportCtrl& list)
{
    list.SetRedraw(FALSE);
    list.DeleteAllRows();
    for (int row = 0; row < kBenchRows; ++row) {
        list.InsertItem(row, ("29/11/2026 12:00:" + std::to_string(row % 60)).c_str());
        for (int column = 1; column < kBenchColumns; ++column)
            list.SetItemText(row, column, ("cell " + std::to_string(row) + "." + std::to_string(column)).c_str());
        list.AttachRowColors(row);
        // The test for every third row comes first: rows 0, 3 and 6 are red, 1, 5 and 7 grey, and
        // 2, 4 and 8 white.
        list.SetRowBackground(row, row % 3 == 0 ? RGB(255, 0, 0) : (row % 2 ? RGB(240, 240, 240) : RGB(255, 255, 255)));
        if (row % 3 == 0) list.ResetRowColumnColors(row);
    }
    list.SetRedraw(TRUE);
    // UpdateWindow paints before returning, so the refill benchmark includes the cost of the paint
    // as well.
    list.UpdateWindow();
}

void MakeReport(CReportCtrl& list, CWnd& parent)
{
    list.Create(&parent, 1, nullptr, WS_TABSTOP);
    for (int column = 0; column < kBenchColumns; ++column) {
        // Seven columns of 110 add up to 770, within the parent's width of 800.
        list.InsertColumn(column, ("Column " + std::to_string(column)).c_str(), LVCFMT_LEFT, 110);
        list.InitColumnColors(column);
    }
}

void BM_PaintColouredReport(benchmark::State& state)
{
    // Declared first so that it is destroyed last: the windows of the parent and the list need the
    // desktop until they are gone.
    marlevo::testkit::HeadlessDesktop desktop(1024, 768);
    BenchParent parent;
    CReportCtrl list;
    MakeReport(list, parent);
    FillReport(list);
    for (auto _ : state) {
        // Without a new invalid area UpdateWindow would have nothing to paint, and the loop would
        // measure an empty call.
        list.Invalidate();
        list.UpdateWindow();
    }
    state.SetItemsProcessed(state.iterations());
    list.DestroyWindow();
}
BENCHMARK(BM_PaintColouredReport);

void BM_RefillReport(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop(1024, 768);
    BenchParent parent;
    CReportCtrl list;
    MakeReport(list, parent);
    for (auto _ : state) FillReport(list);
    // Counts rows, whereas the two paint benchmarks count one whole paint as an item.
    state.SetItemsProcessed(state.iterations() * kBenchRows);
    list.DestroyWindow();
}
BENCHMARK(BM_RefillReport);

void BM_PaintColourCodedTree(benchmark::State& state)
{
    marlevo::testkit::HeadlessDesktop desktop(1024, 768);
    BenchParent parent;
    CTreeCtrlEx tree;
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, CRect(0, 0, 800, 600), &parent,
                2);
    for (int i = 0; i < kBenchTreeParents; ++i) {
        const HTREEITEM input = tree.InsertItem("input");
        tree.StoreItemColor(input, RGB(0, 0, 255));
        tree.EnsureItemEntry(input).Format("%04d %s ^02(%s)^", i, "Input", "UDP 239.0.0.1:1234");
        for (int j = 0; j < kBenchTreeChildren; ++j) {
            const HTREEITEM pid = tree.InsertItem("pid", input);
            tree.EnsureItemEntry(pid).Format("PID %d ^03%s^ ^#00000255!", 256 + j, "scrambled");
        }
        // Expanding comes after the children are inserted, since an item without children has
        // nothing to expand; collapsed parents would leave only 100 rows to show.
        tree.Expand(input, TVE_EXPAND);
    }
    for (auto _ : state) {
        tree.Invalidate();
        tree.UpdateWindow();
    }
    state.SetItemsProcessed(state.iterations());
    tree.DestroyWindow();
}
BENCHMARK(BM_PaintColourCodedTree);

}  // namespace

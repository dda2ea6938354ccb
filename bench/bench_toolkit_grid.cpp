// The grid's data model at 10^4 and 10^5 rows, without a window. Expected
// growth beside each case:
//   append rows of 8 columns ............ linear
//   sort by one / two columns ........... n log n
//   group by one column ................. n log n
//   rebuild after one change ............ n log n (a full rebuild)
//   GetRowById, plain and sorted order .. at most linear per lookup
//   virtual rows, cached ................ constant per row (a page lookup)
//   virtual rows, uncached .............. linear in the columns per row
#include <benchmark/benchmark.h>

#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

namespace {

constexpr int kColumns = 8;

void AddColumns(CKTGridCtrl& grid)
{
    for (int c = 0; c < kColumns; ++c) grid.InsertColumn(c, "Column", 80);
}

// Rows whose first column repeats every 97 values and second every 13.
void Fill(CKTGridCtrl& grid, int rows)
{
    for (int r = 0; r < rows; ++r) {
        CKTGridRow* row = grid.CreateRow(kColumns);
        for (int c = 0; c < kColumns; ++c) {
            VARIANT v;
            VariantInit(&v);
            VariantSetLong(&v, c == 0 ? (r * 7919) % 97 : (c == 1 ? r % 13 : r), VT_I4);
            row->GetItem(c)->SetValue(v, FALSE);
        }
        grid.AppendRow(row, FALSE);
    }
}

void BM_AppendRows(benchmark::State& state)  // linear
{
    for (auto _ : state) {
        CKTGridCtrl grid;
        AddColumns(grid);
        Fill(grid, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AppendRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void SortBy(benchmark::State& state, int keys, bool group)
{
    CKTGridCtrl grid;
    AddColumns(grid);
    Fill(grid, static_cast<int>(state.range(0)));
    grid.EnableMultipleSort(TRUE);
    if (group) grid.InsertGroupColumn(0, 1);
    grid.MarkSortColumn(0, TRUE, TRUE);
    if (keys > 1) grid.MarkSortColumn(2, FALSE, TRUE);
    for (auto _ : state) {
        grid.m_bRebuildSortedRows = TRUE;
        grid.RepositionRows();
        benchmark::DoNotOptimize(grid.GetDisplayRows().GetCount());
    }
    state.SetComplexityN(state.range(0));
}

void BM_SortOneColumn(benchmark::State& state)  // n log n
{
    SortBy(state, 1, false);
}
BENCHMARK(BM_SortOneColumn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

void BM_SortTwoColumns(benchmark::State& state)  // n log n
{
    SortBy(state, 2, false);
}
BENCHMARK(BM_SortTwoColumns)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

void BM_GroupOneColumn(benchmark::State& state)  // n log n
{
    SortBy(state, 1, true);
}
BENCHMARK(BM_GroupOneColumn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

void BM_RebuildAfterOneChange(benchmark::State& state)  // n log n
{
    CKTGridCtrl grid;
    AddColumns(grid);
    Fill(grid, static_cast<int>(state.range(0)));
    grid.MarkSortColumn(0, TRUE);
    grid.RepositionRows();
    CKTGridItem* item = grid.GetRows().GetHead()->GetItem(0);
    LONG value = 0;
    for (auto _ : state) {
        VARIANT v;
        VariantInit(&v);
        VariantSetLong(&v, ++value % 97, VT_I4);
        item->SetValue(v, FALSE);
        grid.m_bRebuildSortedRows = TRUE;
        grid.RepositionRows();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RebuildAfterOneChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

void LookUp(benchmark::State& state, bool sorted)
{
    CKTGridCtrl grid;
    AddColumns(grid);
    const int rows = static_cast<int>(state.range(0));
    Fill(grid, rows);
    if (sorted) grid.MarkSortColumn(0, TRUE);
    grid.RepositionRows();
    int id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.GetRowById(id));
        id = (id + rows / 3 + 1) % rows;
    }
    state.SetComplexityN(state.range(0));
}

void BM_RowByIdPlain(benchmark::State& state)  // at most linear
{
    LookUp(state, false);
}
BENCHMARK(BM_RowByIdPlain)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

void BM_RowByIdSorted(benchmark::State& state)  // at most linear
{
    LookUp(state, true);
}
BENCHMARK(BM_RowByIdSorted)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

BOOL CALLBACK AnswerCell(DAVI_GRID_DISPINFO* info, LPARAM)
{
    if (info->item.m_nColumn >= 0) VariantSetLong(&info->value, info->item.m_nRow, VT_I4);
    return TRUE;
}

void VirtualRows(benchmark::State& state, bool cached)
{
    CKTGridCtrl grid;
    AddColumns(grid);
    grid.EnableVirtualMode(&AnswerCell, 0);
    const int rows = static_cast<int>(state.range(0));
    grid.SetVirtualRows(rows);
    int index = 0;
    for (auto _ : state) {
        // Cached: a walk inside one page; uncached: a stride that leaves every page.
        index = cached ? (index + 1) % 100 : (index + 151 * 6) % rows;
        benchmark::DoNotOptimize(grid.GetRowById(index));
    }
    state.SetComplexityN(state.range(0));
}

void BM_VirtualRowCached(benchmark::State& state)  // constant
{
    VirtualRows(state, true);
}
BENCHMARK(BM_VirtualRowCached)->Arg(10000)->Arg(100000)->Complexity(benchmark::o1);

void BM_VirtualRowUncached(benchmark::State& state)  // linear in the columns
{
    VirtualRows(state, false);
}
BENCHMARK(BM_VirtualRowUncached)->Arg(10000)->Arg(100000)->Complexity(benchmark::o1);

}  // namespace

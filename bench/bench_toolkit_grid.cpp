// The grid's data model at 10^4 and 10^5 rows, without a window. Expected
// growth beside each case:
//   append rows of 8 columns ............ linear
//   heap bytes per text cell (its row's
//   share included) ..................... flat
//   sort by one / two columns ........... n log n
//   group by one column ................. n log n
//   rebuild after one change ............ n log n (a full rebuild)
//   GetRowById, plain and sorted order .. at most linear per lookup
//   virtual rows, cached ................ constant per row (a page lookup)
//   virtual rows, uncached .............. linear in the columns per row
// And a grid window of 800 x 600 on a headless desktop:
//   layout pass ......................... linear
//   painting a laid-out grid ............ flat (only the rows on screen)
//   virtual grid of 10^6 rows painted ... owner asked only for rows on screen,
//                                         then not again
//   ScrollRowsBy one line ............... linear outside virtual mode,
//                                         bounded by the cache in it
//   select everything, extend a selection linear in the rows selected
//   remove every selected row ........... linear in the rows removed
//   OnVScroll by a page (10^5 rows) ..... linear; virtual 10^6 rows: bounded
//                                         by the cache
//   HitTestRowItem from the first row
//   shown ............................... flat (independent of the rows)
// Filtering and searching without a window:
//   one filter text over every row ...... linear
//   the search of a text not there ...... linear
//   sorted column values, 1,000 distinct  n log n
// Data exchange without a window (10^4 and 10^5 rows of 8 columns):
//   copy as HTML, text and the private
//   image (10^3 to 10^5 rows) ........... linear
//   the text export alone ............... linear
//   paste of 10^3 to 10^5 cells ......... linear in the cells
// Printing without a window on the "PDF" printer:
//   pages of 10^4 and 10^5 rows ......... linear
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/afxframe/CPrintInfo.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/PrinterPage.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/grid/KTGridSerializeManager.h"
#include "platform/mfc/CMemFile.h"

// g++ 12 has no __has_feature, and an #if that names it fails to parse there:
// test for it on a line of its own.
#if defined(__SANITIZE_ADDRESS__)
#define MARLEVO_BENCH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARLEVO_BENCH_ASAN 1
#endif
#endif
#ifdef MARLEVO_BENCH_ASAN
#include <sanitizer/allocator_interface.h>
#endif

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

// Bytes the heap holds for one text cell of 8-cell rows, the row's share
// included (reported as a counter; the time is that of building the rows).
size_t HeapInUse()
{
#ifdef MARLEVO_BENCH_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

void BM_HeapBytesPerTextCell(benchmark::State& state)  // flat
{
    const int rows = static_cast<int>(state.range(0));
    double perCell = 0;
    for (auto _ : state) {
        CKTGridCtrl grid;
        AddColumns(grid);
        const size_t before = HeapInUse();
        for (int r = 0; r < rows; ++r) {
            CKTGridRow* row = grid.CreateRow(kColumns);
            for (int c = 0; c < kColumns; ++c) {
                VARIANT v;
                VariantInit(&v);
                VariantSetUtf8(&v, "cell");
                row->GetItem(c)->SetValue(v, FALSE);
                VariantClear(&v);
            }
            grid.AppendRow(row, FALSE);
        }
        perCell = static_cast<double>(HeapInUse() - before) / (static_cast<double>(rows) * kColumns);
    }
    state.counters["bytes_per_cell"] = perCell;
    state.counters["item_object"] = static_cast<double>(sizeof(CKTGridItem));
    state.counters["row_object"] = static_cast<double>(sizeof(CKTGridRow));
    state.counters["accessible_base"] = static_cast<double>(sizeof(CKTBaseAccessibleObject));
    state.counters["command_target"] = static_cast<double>(sizeof(CCmdTarget));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HeapBytesPerTextCell)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_SortOneColumn)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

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

void BM_RowByIdPlain(benchmark::State& state)  // constant once the rows are placed
{
    LookUp(state, false);
}
BENCHMARK(BM_RowByIdPlain)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::o1);

void BM_RowByIdSorted(benchmark::State& state)  // constant once the rows are placed
{
    LookUp(state, true);
}
BENCHMARK(BM_RowByIdSorted)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::o1);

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

// ---- the grid as a window ----

// A grid window of 800 x 600 holding `rows` rows (or as many virtual rows).
struct GridWindow {
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    marlevo::testkit::MessageSpy spy;
    CKTGridCtrl grid;
    GridWindow(int rows, bool virtualRows)
    {
        HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600);
        grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), CWnd::FromHandle(parent), 1);
        AddColumns(grid);
        if (virtualRows) {
            grid.EnableVirtualMode(&CountQuery, reinterpret_cast<LPARAM>(this));
            grid.SetVirtualRows(rows);
        } else {
            Fill(grid, rows);
        }
        grid.AdjustLayout();
    }
    ~GridWindow() { grid.DestroyWindow(); }
    void Paint(marlevo::testkit::PixelCanvas& canvas) { grid.OnDraw(CDC::FromHandle(canvas.dc())); }
    static BOOL CALLBACK CountQuery(DAVI_GRID_DISPINFO* info, LPARAM self)
    {
        ++reinterpret_cast<GridWindow*>(self)->queries;
        return AnswerCell(info, 0);
    }
    long queries = 0;
};

void BM_LayoutPass(benchmark::State& state)  // linear
{
    GridWindow window(static_cast<int>(state.range(0)), false);
    for (auto _ : state) window.grid.AdjustLayout();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutPass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_PaintLaidOutGrid(benchmark::State& state)  // flat
{
    GridWindow window(static_cast<int>(state.range(0)), false);
    marlevo::testkit::PixelCanvas canvas(800, -600);
    for (auto _ : state) window.Paint(canvas);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PaintLaidOutGrid)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::o1);

void BM_PaintScrolledToTheLastRow(benchmark::State& state)  // flat, as at the top
{
    GridWindow window(static_cast<int>(state.range(0)), false);
    window.grid.OnVScroll(SB_BOTTOM, 0, nullptr);
    marlevo::testkit::PixelCanvas canvas(800, -600);
    for (auto _ : state) window.Paint(canvas);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PaintScrolledToTheLastRow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::o1);

void BM_PaintVirtualGridFirstAndAgain(benchmark::State& state)  // queries for the rows on screen, then none
{
    for (auto _ : state) {
        GridWindow window(1000000, true);
        marlevo::testkit::PixelCanvas canvas(800, -600);
        window.Paint(canvas);  // the window painted itself once already while it was laid out
        state.counters["first_queries"] = static_cast<double>(window.queries);
        window.queries = 0;
        window.Paint(canvas);
        state.counters["again_queries"] = static_cast<double>(window.queries);
    }
}
BENCHMARK(BM_PaintVirtualGridFirstAndAgain)->Iterations(3)->Unit(benchmark::kMillisecond);

void ScrollByOneLine(benchmark::State& state, bool virtualRows)
{
    GridWindow window(static_cast<int>(state.range(0)), virtualRows);
    const int line = window.grid.m_nRowHeight;
    int direction = -1;
    for (auto _ : state) {
        window.grid.ScrollRowsBy(0, direction * line);
        direction = -direction;
    }
    state.SetComplexityN(state.range(0));
}

void BM_ScrollRowsByOneLine(benchmark::State& state)  // linear
{
    ScrollByOneLine(state, false);
}
BENCHMARK(BM_ScrollRowsByOneLine)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN);

void BM_ScrollVirtualRowsByOneLine(benchmark::State& state)  // bounded by the cache
{
    ScrollByOneLine(state, true);
}
BENCHMARK(BM_ScrollVirtualRowsByOneLine)->Arg(10000)->Arg(1000000)->Complexity(benchmark::o1);

// ---- selection, page scrolling and hit testing ----

void BM_SelectAll(benchmark::State& state)  // linear in the rows selected
{
    GridWindow window(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        window.grid.SelectAllCells(FALSE);
        window.grid.SetCurSel(CKTGridItemID(), 0, FALSE);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectAll)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ExtendSelection(benchmark::State& state)  // linear in the rows selected
{
    const int rows = static_cast<int>(state.range(0));
    GridWindow window(rows, false);
    window.grid.SetCurSel(CKTGridItemID(0, 0), 0x88, FALSE);
    int end = rows - 1;
    for (auto _ : state) {
        window.grid.SetCurSel(CKTGridItemID(end, 3), 0x140, FALSE);
        end = end == rows - 1 ? rows - 2 : rows - 1;
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExtendSelection)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_RemoveSelectedRows(benchmark::State& state)  // linear in the rows removed
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<GridWindow>(rows, false);
        window->grid.SelectAllCells(FALSE);
        state.ResumeTiming();
        benchmark::DoNotOptimize(window->grid.RemoveSelectedRows(FALSE));
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RemoveSelectedRows)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void PageScroll(benchmark::State& state, bool virtualRows)
{
    GridWindow window(static_cast<int>(state.range(0)), virtualRows);
    UINT code = SB_PAGEDOWN;
    for (auto _ : state) {
        window.grid.OnVScroll(code, 0, nullptr);
        code = code == SB_PAGEDOWN ? SB_PAGEUP : SB_PAGEDOWN;
    }
    state.SetComplexityN(state.range(0));
}

void BM_VScrollByAPage(benchmark::State& state)  // linear
{
    PageScroll(state, false);
}
BENCHMARK(BM_VScrollByAPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_VScrollVirtualByAPage(benchmark::State& state)  // bounded by the cache
{
    PageScroll(state, true);
}
BENCHMARK(BM_VScrollVirtualByAPage)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_HitTestRowItem(benchmark::State& state)  // flat
{
    GridWindow window(static_cast<int>(state.range(0)), false);
    const CPoint point(300, window.grid.m_rectList.bottom - 5);
    for (auto _ : state) {
        CKTGridItemID id;
        CKTGridItem* item = nullptr;
        benchmark::DoNotOptimize(window.grid.HitTestRowItem(point, id, item));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HitTestRowItem)->Arg(10000)->Arg(100000)->Complexity(benchmark::o1);

}  // namespace

namespace {

void BM_FilterTextAllRows(benchmark::State& state)  // linear
{
    CKTGridCtrl grid;
    AddColumns(grid);
    Fill(grid, static_cast<int>(state.range(0)));
    grid.m_bFilterBar = TRUE;
    grid.m_lstFilterParams.AddTail(DAVI_GRID_FILTER_PARAM{2, "77"});
    for (auto _ : state) {
        int hidden = 0;
        for (POSITION p = grid.GetRows().GetHeadPosition(); p != nullptr;)
            hidden += grid.IsRowFilteredOut(grid.GetRows().GetNext(p)) ? 1 : 0;
        benchmark::DoNotOptimize(hidden);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FilterTextAllRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

DAVI_GRID_FINDREPLACE_PARAM MissingTextRequest()
{
    DAVI_GRID_FINDREPLACE_PARAM request;
    request.lpszFind = "not there";
    request.bWholeCell = 0;
    return request;
}

// A search again: every cell's text was formatted by the first one (a grid
// on screen has formatted the texts it painted).
void BM_FindMissingText(benchmark::State& state)  // linear
{
    CKTGridCtrl grid;
    AddColumns(grid);
    Fill(grid, static_cast<int>(state.range(0)));
    grid.RepositionRows();
    const DAVI_GRID_FINDREPLACE_PARAM request = MissingTextRequest();
    CKTGridItemID warm;
    grid.Find(warm, CKTGridItemID(0, 0), request);
    for (auto _ : state) {
        CKTGridItemID found;
        benchmark::DoNotOptimize(grid.Find(found, CKTGridItemID(0, 0), request));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindMissingText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The first search of a new grid, which also formats every cell's text once.
void BM_FindMissingTextFirst(benchmark::State& state)  // linear
{
    const DAVI_GRID_FINDREPLACE_PARAM request = MissingTextRequest();
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<CKTGridCtrl>();
        AddColumns(*grid);
        Fill(*grid, static_cast<int>(state.range(0)));
        grid->RepositionRows();
        state.ResumeTiming();
        CKTGridItemID found;
        benchmark::DoNotOptimize(grid->Find(found, CKTGridItemID(0, 0), request));
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindMissingTextFirst)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ColumnValuesSorted(benchmark::State& state)  // n log n
{
    CKTGridCtrl grid;
    grid.InsertColumn(0, "Value", 80);
    for (int r = 0; r < state.range(0); ++r) {
        CKTGridRow* row = grid.CreateRow(1);
        VARIANT v;
        VariantInit(&v);
        VariantSetLong(&v, (r * 7919) % 1000, VT_I4);
        row->GetItem(0)->SetValue(v, FALSE);
        grid.AppendRow(row, FALSE);
    }
    grid.RepositionRows();
    CStringList values;
    for (auto _ : state) benchmark::DoNotOptimize(grid.GetColumnValues(0, values, TRUE, FALSE));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ColumnValuesSorted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

// ---- data exchange ----

void ExportWhole(benchmark::State& state, bool all)
{
    CKTGridCtrl grid;
    AddColumns(grid);
    Fill(grid, static_cast<int>(state.range(0)));
    grid.RepositionRows();
    grid.CreateSerializeManager();
    CKTGridRange whole;
    grid.GetWholeRange(whole);
    grid.SelectAllCells(FALSE);
    for (auto _ : state) {
        CString text;
        grid.ExportToText(text, whole, 0x2);
        benchmark::DoNotOptimize(text.GetLength());
        if (!all) continue;
        CString html;
        grid.ExportToHTML(html, whole, 0x312);
        CMemFile file;
        grid.GetSerializeManager()->PrepareCopy();
        grid.GetSerializeManager()->SerializeToFile(file);
        grid.GetSerializeManager()->CleanUp();
        benchmark::DoNotOptimize(html.GetLength() + file.GetLength());
    }
    state.SetComplexityN(state.range(0));
}

void BM_CopyHtmlTextAndImage(benchmark::State& state) { ExportWhole(state, true); }  // linear
BENCHMARK(BM_CopyHtmlTextAndImage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_TextExport(benchmark::State& state) { ExportWhole(state, false); }  // linear
BENCHMARK(BM_TextExport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Overwrites without asking.
class YesGrid : public CKTGridCtrl {
public:
    BOOL ConfirmReplaceCells(CWnd* /*parent*/) override { return TRUE; }
};

void BM_PasteCells(benchmark::State& state)  // linear in the cells
{
    const int rows = static_cast<int>(state.range(0)) / kColumns;
    YesGrid grid;
    AddColumns(grid);
    Fill(grid, 2 * rows);
    grid.RepositionRows();
    grid.CreateSerializeManager();
    CKTGridSerializeManager& manager = *grid.GetSerializeManager();
    grid.SetCurSel(CKTGridItemID(0, 0), 0x88, FALSE);
    grid.SetCurSel(CKTGridItemID(rows - 1, kColumns - 1), 0x148, FALSE);
    CMemFile image;
    manager.PrepareCopy();
    manager.SerializeToFile(image);
    for (auto _ : state) {
        image.SeekToBegin();
        manager.ReadFromFile(image, manager.GetClipboardFormat(), '\t');
        benchmark::DoNotOptimize(manager.Paste(CKTGridItemID(rows, 0), FALSE));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PasteCells)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// ---- printing ----

void BM_PrintPagination(benchmark::State& state)  // linear
{
    const int rows = static_cast<int>(state.range(0));
    CKTGridCtrl grid;
    AddColumns(grid);
    Fill(grid, rows);
    grid.RepositionRows();
    marlevo::testkit::PrinterPage page;
    if (page.dc() == nullptr) {
        state.SkipWithError("no printer page");
        return;
    }
    CDC dc;
    dc.Attach(page.dc());
    CPrintInfo info;
    grid.PreparePrintRange(&info, 0, rows - 1);
    grid.OnBeginPrinting(&dc, &info);
    info.m_rectDraw = CRect(0, 0, 1090, 1604);  // A4 at 150 DPI less half-inch margins
    for (auto _ : state) benchmark::DoNotOptimize(grid.PreparePrintLayout(&dc, &info));
    grid.OnEndPrinting(&dc, &info);
    dc.Detach();
    state.SetComplexityN(rows);
}
BENCHMARK(BM_PrintPagination)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

// The tree and list views at 1,000 and 100,000 items: filling, painting the
// first and the last page into a memory DC, sorting, walking and emptying.
// The page paints should cost the same at both counts.
#include <benchmark/benchmark.h>

#include <commctrl.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Both views and the canvas share this size, so a painted page covers the bitmap exactly.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A memory DC of the views' size.
class Canvas {
public:
    // The bitmap is made compatible with the screen DC, not with the new memory DC. A fresh memory
    // DC holds a 1 x 1 monochrome bitmap, and a bitmap made to match it would be monochrome too.
    Canvas()
    {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        m_old = SelectObject(m_dc, m_bitmap);
        ReleaseDC(nullptr, screen);
    }
    ~Canvas()
    {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // in first.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

// Steps a linear congruential generator held by the caller, so a given seed yields the same texts
// on each run. Unsigned overflow wraps by design. From 12345 the state becomes 3554416254, and the
// text is "Item 405592". Texts can repeat.
std::string Shuffled(unsigned& state)
{
    state = state * 1103515245u + 12345u;
    return "Item " + std::to_string(state % 1000003u);
}

// ---- List view --------------------------------------------------------------------------

HWND FilledList(int rows)
{
    // The list is an unowned popup, so the caller must destroy it. It has no sort style, which
    // lets rows stay where they are inserted.
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_POPUP | WS_VISIBLE | LVS_REPORT, 0, 0, kWidth, kHeight,
                                nullptr, nullptr, nullptr, nullptr);
    for (int c = 0; c < 5; ++c) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>("Column");
        column.cx = 80;
        SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(c), LPARAM(&column));
    }
    // The fixed seed gives equal row counts equal contents, so iterations are comparable.
    unsigned state = 12345;
    for (int r = 0; r < rows; ++r) {
        const std::string text = Shuffled(state);
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = r;
        item.pszText = const_cast<char*>(text.c_str());
        // This is the sort key for ListSort, taken from the state that Shuffled has just advanced:
        // 3554416254 gives 16254 for the first row. Keys stay below 100000 and may repeat.
        item.lParam = LPARAM(state % 100000u);
        SendMessageA(list, LVM_INSERTITEMA, 0, LPARAM(&item));
        // Column 0 got its text with the insert, so only subitems 1 to 4 remain. 1,000 rows thus
        // cost 1,000 inserts and 4,000 text messages.
        for (int c = 1; c < 5; ++c) {
            item.iSubItem = c;
            SendMessageA(list, LVM_SETITEMTEXTA, WPARAM(r), LPARAM(&item));
        }
    }
    return list;
}

void ListFill(benchmark::State& state)
{
    for (auto _ : state) {
        HWND list = FilledList(int(state.range(0)));
        // Destroying the list is kept out of the fill time.
        state.PauseTiming();
        DestroyWindow(list);
        state.ResumeTiming();
    }
    // The rate counts rows, not cells.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ListFill)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void ListPaintPage(benchmark::State& state)
{
    HWND list = FilledList(int(state.range(0)));
    // The second argument picks the page: 0 leaves the list at the top, 1 scrolls to the last row,
    // 99999 for 100,000 rows. FALSE asks for the row to be entirely visible.
    if (state.range(1))
        SendMessageA(list, LVM_ENSUREVISIBLE, WPARAM(state.range(0) - 1), FALSE);
    Canvas canvas;
    // WM_PRINTCLIENT draws into the given DC whether or not the window has an invalid region, so
    // each iteration paints without an invalidation first.
    for (auto _ : state)
        SendMessageA(list, WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    DestroyWindow(list);
}
BENCHMARK(ListPaintPage)->Args({1000, 0})->Args({1000, 1})->Args({100000, 0})->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

void ListSort(benchmark::State& state)
{
    for (auto _ : state) {
        // A sorted list would give the next iteration different work, so each one sorts a newly
        // filled list, with the filling untimed.
        state.PauseTiming();
        HWND list = FilledList(int(state.range(0)));
        state.ResumeTiming();
        // The unary plus turns the lambda into a plain function pointer that can be cast to
        // LPARAM. It receives the items' lParam values, and as these lie between 0 and 99999, the
        // difference fits an int.
        SendMessageA(list, LVM_SORTITEMS, 0, LPARAM(+[](LPARAM a, LPARAM b, LPARAM) { return int(a - b); }));
        state.PauseTiming();
        DestroyWindow(list);
        state.ResumeTiming();
    }
}
BENCHMARK(ListSort)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void ListEmpty(benchmark::State& state)
{
    for (auto _ : state) {
        // Emptying uses up the rows, so each iteration needs a new list. Only the delete message
        // is timed, and the window destroyed afterwards holds no rows.
        state.PauseTiming();
        HWND list = FilledList(int(state.range(0)));
        state.ResumeTiming();
        SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        state.PauseTiming();
        DestroyWindow(list);
        state.ResumeTiming();
    }
}
BENCHMARK(ListEmpty)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- Tree view --------------------------------------------------------------------------

HTREEITEM InsertTreeItem(HWND tree, HTREEITEM parent, HTREEITEM after, const std::string& text)
{
    // Returns the new item's handle, which callers pass on as the parent of further items. `after`
    // may also be a TVI_ constant, such as TVI_LAST to append or TVI_SORT to place by text.
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text.c_str());
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, LPARAM(&insert)));
}

HWND CreateTree()
{
    return CreateWindowExA(0, WC_TREEVIEWA, "", WS_POPUP | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                           0, 0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
}

// `items` items as parents of 100 children each, every parent expanded.
HWND ExpandedTree(int items)
{
    HWND tree = CreateTree();
    // Each pass adds 100 items, a parent and 99 children, so 1,000 items are 10 parents and 990
    // children. The division drops a remainder: 1,050 would also build 1,000.
    for (int p = 0; p < items / 100; ++p) {
        HTREEITEM parent = InsertTreeItem(tree, TVI_ROOT, TVI_LAST, "Parent " + std::to_string(p));
        for (int c = 0; c < 99; ++c)
            InsertTreeItem(tree, parent, TVI_LAST, "Child " + std::to_string(c));
        // Expanding comes after the children are in, because an item without children has nothing
        // to expand.
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, LPARAM(parent));
    }
    return tree;
}

void TreeFillAndExpand(benchmark::State& state)
{
    for (auto _ : state) {
        HWND tree = ExpandedTree(int(state.range(0)));
        state.PauseTiming();
        DestroyWindow(tree);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TreeFillAndExpand)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void TreeSortedInserts(benchmark::State& state)
{
    for (auto _ : state) {
        // All items go under one parent, so each sorted insert has to find its place among all the
        // earlier siblings. Creating the window is part of the time.
        HWND tree = CreateTree();
        HTREEITEM parent = InsertTreeItem(tree, TVI_ROOT, TVI_LAST, "Parent");
        unsigned seed = 777;
        for (int k = 0; k < state.range(0); ++k)
            InsertTreeItem(tree, parent, TVI_SORT, Shuffled(seed));
        state.PauseTiming();
        DestroyWindow(tree);
        state.ResumeTiming();
    }
}
BENCHMARK(TreeSortedInserts)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void TreePaintPage(benchmark::State& state)
{
    HWND tree = ExpandedTree(int(state.range(0)));
    if (state.range(1)) {
        // TVGN_LASTVISIBLE means the last expanded item of the whole tree, not the last one inside
        // the window. Here that is the final child of the final parent, so showing it scrolls to
        // the last page.
        auto last = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_LASTVISIBLE, 0));
        SendMessageA(tree, TVM_ENSUREVISIBLE, 0, LPARAM(last));
    }
    Canvas canvas;
    for (auto _ : state)
        SendMessageA(tree, WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    DestroyWindow(tree);
}
BENCHMARK(TreePaintPage)->Args({1000, 0})->Args({1000, 1})->Args({100000, 0})->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

void TreeWalkVisible(benchmark::State& state)
{
    HWND tree = ExpandedTree(int(state.range(0)));
    for (auto _ : state) {
        int count = 0;
        auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        // The walk enters the children because their parents are expanded, and it ends when no
        // next item is returned. With 1,000 items it sends one message for the root and 1,000 for
        // the steps, the last of which returns null.
        while (item) {
            ++count;
            item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, LPARAM(item)));
        }
        // Keeps the count in use so that the compiler cannot discard it.
        benchmark::DoNotOptimize(count);
    }
    DestroyWindow(tree);
}
BENCHMARK(TreeWalkVisible)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void TreeEmpty(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        HWND tree = ExpandedTree(int(state.range(0)));
        state.ResumeTiming();
        // TVI_ROOT as the item deletes the whole contents, which is why the tree is rebuilt
        // untimed for each iteration.
        SendMessageA(tree, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
        state.PauseTiming();
        DestroyWindow(tree);
        state.ResumeTiming();
    }
}
BENCHMARK(TreeEmpty)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

// The list box: 100,000 sorted LB_ADDSTRING calls into one list, and painting
// the last page of that list (scrolled to its end) into a memory DC.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr int kItems = 100000;

// Texts in a shuffled but fixed order, so every run sorts the same work.
std::vector<std::string> Texts()
{
    std::vector<std::string> texts;
    texts.reserve(kItems);
    unsigned state = 12345;
    for (int i = 0; i < kItems; ++i) {
        state = state * 1103515245u + 12345u;
        texts.push_back("Item " + std::to_string(state % 1000003u) + " of the list");
    }
    return texts;
}

HWND CreateList(DWORD style)
{
    return CreateWindowExA(0, "ListBox", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | style, 0, 0, 240, 400, nullptr,
                           nullptr, nullptr, nullptr);
}

void SortedAdd(benchmark::State& state)
{
    const std::vector<std::string> texts = Texts();
    for (auto _ : state) {
        HWND list = CreateList(LBS_SORT);
        for (const std::string& text : texts)
            SendMessageA(list, LB_ADDSTRING, 0, LPARAM(text.c_str()));
        benchmark::DoNotOptimize(SendMessageA(list, LB_GETCOUNT, 0, 0));
        state.PauseTiming();
        DestroyWindow(list);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(SortedAdd)->Unit(benchmark::kMillisecond);

void PaintLastPage(benchmark::State& state)
{
    HWND list = CreateList(LBS_SORT);
    for (const std::string& text : Texts())
        SendMessageA(list, LB_ADDSTRING, 0, LPARAM(text.c_str()));
    SendMessageA(list, LB_SETCURSEL, kItems - 1, 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 240, 400);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (auto _ : state)
        SendMessageA(list, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DestroyWindow(list);
}
BENCHMARK(PaintLastPage)->Unit(benchmark::kMicrosecond);

}  // namespace

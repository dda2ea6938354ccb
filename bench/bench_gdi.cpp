// Raster engine throughput on a full-HD 32-bit surface, text layout speed
// (upright and vertical), and writing a printed page into a PDF document.
#include "bench/support/BenchSupport.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <windows.h>

#include "platform/print/Printer.h"

namespace {
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void BM_FillRectFullHd(benchmark::State& state)
{
    bench::Surface32 s(kWidth, kHeight);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    const RECT r{0, 0, kWidth, kHeight};
    for (auto _ : state)
        FillRect(s.Dc(), &r, brush);
    DeleteObject(brush);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillRectFullHd);

// A one-pixel dotted line from the middle of a 200 x 200 surface to a point
// N pixels away: only its visible part is stepped, so the time is flat.
void BM_LineToAFarPoint(benchmark::State& state)
{
    bench::Surface32 s(200, 200);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(s.Dc(), pen);
    const int far = int(state.range(0));
    for (auto _ : state) {
        MoveToEx(s.Dc(), 100, 100, nullptr);
        LineTo(s.Dc(), far, far / 3);
    }
    SelectObject(s.Dc(), old);
    DeleteObject(pen);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LineToAFarPoint)->RangeMultiplier(1000)->Range(1000, 1000000000)->Complexity();

void BM_BitBltSrcCopyFullHd(benchmark::State& state)
{
    bench::Surface32 src(kWidth, kHeight), dst(kWidth, kHeight);
    for (auto _ : state)
        BitBlt(dst.Dc(), 0, 0, kWidth, kHeight, src.Dc(), 0, 0, SRCCOPY);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BitBltSrcCopyFullHd);

void BM_AlphaBlendFullHd(benchmark::State& state)
{
    bench::Surface32 src(kWidth, kHeight), dst(kWidth, kHeight);
    PatBlt(src.Dc(), 0, 0, kWidth, kHeight, WHITENESS);
    const BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA};
    for (auto _ : state)
        AlphaBlend(dst.Dc(), 0, 0, kWidth, kHeight, src.Dc(), 0, 0, kWidth, kHeight, bf);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AlphaBlendFullHd);

void BM_DrawText40Characters(benchmark::State& state)
{
    bench::Surface32 s(kWidth, kHeight);
    LOGFONTA lf{};
    lf.lfHeight = -12;
    lstrcpynA(lf.lfFaceName, "Segoe UI", LF_FACESIZE);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(s.Dc(), font);
    const char* text = "Input 3: PID 0x0101 continuity error (4)";
    for (auto _ : state) {
        RECT r{10, 10, 400, 40};
        DrawTextA(s.Dc(), text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    SelectObject(s.Dc(), old);
    DeleteObject(font);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawText40Characters);

// The vertical label font of the toolbars and tab strips: a quarter-turned run.
void BM_DrawTextVertical40Characters(benchmark::State& state)
{
    bench::Surface32 s(kWidth, kHeight);
    LOGFONTA lf{};
    lf.lfHeight = -12;
    lf.lfEscapement = 2700;
    lf.lfOrientation = 900;
    lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(s.Dc(), font);
    const char* text = "Input 3: PID 0x0101 continuity error (4)";
    for (auto _ : state) {
        RECT r{40, 10, 60, 20};
        DrawTextA(s.Dc(), text, -1, &r, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    }
    SelectObject(s.Dc(), old);
    DeleteObject(font);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTextVertical40Characters);

// One A4 page at 150 DPI, drawn and added to a PDF document (the document is finished once).
void BM_PrintPdfPage(benchmark::State& state)
{
    HDC dc = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
    const std::string output = "/tmp/marlevo-bench-" + std::to_string(GetCurrentProcessId()) + ".pdf";
    DOCINFOA info{sizeof(DOCINFOA), "Bench", output.c_str(), nullptr, 0};
    StartDocA(dc, &info);
    HBRUSH brush = CreateSolidBrush(RGB(200, 40, 40));
    for (auto _ : state) {
        StartPage(dc);
        const RECT box{100, 100, 1100, 600};
        FillRect(dc, &box, brush);
        TextOutA(dc, 100, 700, "Service list", 12);
        EndPage(dc);
    }
    EndDoc(dc);
    DeleteObject(brush);
    DeleteDC(dc);
    std::remove(output.c_str());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrintPdfPage)->Unit(benchmark::kMillisecond);
}  // namespace

// The GDI graphics back end on a full-HD frame (1920 x 1080, a 32-bit DIB):
// fills per second (solid, a direct linear gradient, a radial gradient on the
// alpha route, a small image brush tiled over the frame) and text per second
// (single lines of 80 characters, word-wrapped paragraphs, rotated lines).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <windows.h>

#include "support/FullHdFrame.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/graphics/gdi/KTGraphicsManagerGDI.h"

namespace {

constexpr int kWidth = kFullHdWidth;
constexpr int kHeight = kFullHdHeight;
// CKTRect takes its edges as left, right, top, bottom, not in the left, top, right, bottom order
// of a Windows RECT.
const CKTRect kFrame(0, kWidth, 0, kHeight);

using Frame = FullHdFrame<CKTGraphicsManagerGDI>;

// Shared loop of the fill cases. The frame is built and the gradient route set before the timed
// loop, so only FillRectangle is measured, with one brush reused throughout.
void Fills(benchmark::State& state, const CKTBrush& brush, BOOL alphaRoute)
{
    Frame frame;
    frame.manager->SetBitmapGradients(alphaRoute);
    for (auto _ : state) frame.manager->FillRectangle(kFrame, brush);
    // kIsRate makes the library divide the iteration count by the elapsed time, giving whole-frame
    // fills per second.
    state.counters["fills/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FillSolid(benchmark::State& state)
{
    Fills(state, CKTBrush(CKTColor(0.2, 0.4, 0.8)), FALSE);
}
BENCHMARK(BM_FillSolid)->Unit(benchmark::kMillisecond);

void BM_FillLinearGradientDirect(benchmark::State& state)
{
    Fills(state, CKTBrush(CKTColor(0.2, 0.4, 0.8), CKTColor(1, 1, 1), CKTBrush::kTopToBottom), FALSE);
}
BENCHMARK(BM_FillLinearGradientDirect)->Unit(benchmark::kMillisecond);

void BM_FillRadialGradientAlpha(benchmark::State& state)
{
    // The end colour has alpha 0.5, so unlike the linear case this fill has translucent pixels to
    // blend.
    Fills(state, CKTBrush(CKTColor(0.2, 0.4, 0.8), CKTColor(1, 1, 1, 0.5), CKTBrush::kRadialCentre, 0.8), TRUE);
}
BENCHMARK(BM_FillRadialGradientAlpha)->Unit(benchmark::kMillisecond);

void BM_FillImageBrushTiles(benchmark::State& state)
{
    // At 1920 x 1080 a 16-pixel tile fits 120 times across but 67.5 times down, so the fill also
    // covers clipped tiles.
    HBITMAP tile = CKTDrawManager::CreateDibSection32(CSize(16, 16), nullptr);
    CKTImage image(tile, TRUE, TRUE);
    CKTBrush brush;
    brush.SetImage(image);
    Fills(state, brush, FALSE);
}
BENCHMARK(BM_FillImageBrushTiles)->Unit(benchmark::kMillisecond);

// Text counterpart of Fills: the format, ink and string are made once, and each iteration draws
// the same text into the same box.
void Texts(benchmark::State& state, const CKTTextFormat& format, const CString& text, const CKTRect& box)
{
    Frame frame;
    const CKTBrush ink(CKTColor(0, 0, 0));
    for (auto _ : state) frame.manager->DrawText(text, box, format, ink);
    state.counters["texts/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The phrase is exactly 40 characters and replaces the first 40 of 80, so the length stays 80 and
// the tail is 40 x's without a break.
const CString kLine(std::string(80, 'x').replace(0, 40, "The quick brown fox jumps over the lazy ").c_str());

void BM_TextSingleLine(benchmark::State& state)
{
    Texts(state, CKTTextFormat("DejaVu Sans", 12.0f), kLine, CKTRect(0, kWidth, 0, 40));
}
BENCHMARK(BM_TextSingleLine);

void BM_TextWrappedParagraph(benchmark::State& state)
{
    CKTTextFormat format("DejaVu Sans", 12.0f);
    format.SetWordWrap(TRUE);
    CString paragraph;
    // Six copies of a 61-character sentence give 366 characters, to be wrapped in a box 300 wide.
    for (int i = 0; i < 6; ++i) paragraph += "The quick brown fox jumps over the lazy dog again and again. ";
    Texts(state, format, paragraph, CKTRect(0, 300, 0, 400));
}
BENCHMARK(BM_TextWrappedParagraph);

void BM_TextRotatedLine(benchmark::State& state)
{
    CKTTextFormat format("DejaVu Sans", 12.0f);
    format.SetAngle(90);
    // The box is narrow and as tall as the frame because the line is turned by 90 degrees; the
    // text is the one BM_TextSingleLine draws.
    Texts(state, format, kLine, CKTRect(0, 40, 0, kHeight));
}
BENCHMARK(BM_TextRotatedLine);

}  // namespace

// The 2-D drawing library's throughput: a solid and a linear-gradient fill of
// a full-HD DC render target (BeginDraw to EndDraw), and boolean combinations
// of two star paths and of two 1,000-segment paths.
#include "bench/support/BenchSupport.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/d2d/D2D1Helper.h"

namespace {

// Times drawing into a memory surface and combining path outlines, with both kinds of work sharing
// one factory. Fill is the common loop for the two brushes, and Combine the one for the two path
// sizes. The benchmarks create brushes, targets and source paths before timing starts and release
// them afterwards; Combine also makes and releases a result path within each iteration, so that
// cost is part of its figure.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

ID2D1Factory* Factory()
{
    // Made on first use and kept for the whole run. Callers borrow the pointer without a reference
    // of their own and must not release it.
    static ID2D1Factory* factory = [] {
        ID2D1Factory* made = nullptr;
        D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, IID_ID2D1Factory, nullptr, reinterpret_cast<void**>(&made));
        return made;
    }();
    return factory;
}

// The caller owns the returned target and must keep the surface alive as long as it draws, because
// the target writes through the surface's DC.
ID2D1DCRenderTarget* FullHdTarget(const bench::Surface32& surface)
{
    // At 96 dpi one drawing unit is one pixel, so the 1920 x 1080 rectangle in Fill covers the
    // whole target.
    const auto properties = D2D1::RenderTargetProperties(
        D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE), 96, 96);
    ID2D1DCRenderTarget* target = nullptr;
    Factory()->CreateDCRenderTarget(&properties, &target);
    const RECT all{0, 0, kWidth, kHeight};
    // A DC render target cannot draw until it is bound, so this has to come before the first
    // BeginDraw.
    target->BindDC(surface.Dc(), &all);
    return target;
}

void Fill(benchmark::State& state, ID2D1DCRenderTarget* target, ID2D1Brush* brush)
{
    for (auto _ : state) {
        target->BeginDraw();
        target->FillRectangle(D2D1::RectF(0, 0, kWidth, kHeight), brush);
        // Drawing calls may be batched until EndDraw, so it belongs inside the timed loop.
        target->EndDraw();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SolidFillFullHd(benchmark::State& state)
{
    bench::Surface32 surface(kWidth, kHeight);
    ID2D1DCRenderTarget* target = FullHdTarget(surface);
    ID2D1SolidColorBrush* brush = nullptr;
    target->CreateSolidColorBrush(D2D1::ColorF(0x3060A0), &brush);
    Fill(state, target, brush);
    brush->Release();
    target->Release();
}
BENCHMARK(BM_SolidFillFullHd)->Unit(benchmark::kMillisecond);

void BM_LinearGradientFillFullHd(benchmark::State& state)
{
    bench::Surface32 surface(kWidth, kHeight);
    ID2D1DCRenderTarget* target = FullHdTarget(surface);
    const D2D1_GRADIENT_STOP stops[] = {{0, D2D1::ColorF(0x1428A0)}, {1, D2D1::ColorF(0xF0C828)}};
    ID2D1GradientStopCollection* collection = nullptr;
    target->CreateGradientStopCollection(stops, 2, &collection);
    ID2D1LinearGradientBrush* brush = nullptr;
    // The axis runs from corner to corner, so the colour changes along both x and y instead of
    // repeating the same row.
    target->CreateLinearGradientBrush({{0, 0}, {kWidth, kHeight}}, collection, &brush);
    Fill(state, target, brush);
    brush->Release();
    collection->Release();
    target->Release();
}
BENCHMARK(BM_LinearGradientFillFullHd)->Unit(benchmark::kMillisecond);

// A closed path of `corners` points alternating between two radii.
ID2D1PathGeometry* StarPath(int corners, float cx, float cy, float outer, float inner)
{
    ID2D1PathGeometry* path = nullptr;
    Factory()->CreatePathGeometry(&path);
    ID2D1GeometrySink* sink = nullptr;
    path->Open(&sink);
    std::vector<D2D1_POINT_2F> points;
    for (int k = 0; k < corners; ++k) {
        const double angle = 2 * 3.14159265358979323846 * k / corners;
        // Even points lie on the outer radius, odd ones on the inner. With 10 corners, point 1 is
        // at 36 degrees and radius 40, giving five spikes; an odd count would put two outer points
        // side by side at the seam.
        const float r = k % 2 == 0 ? outer : inner;
        points.push_back({float(cx + r * std::cos(angle)), float(cy + r * std::sin(angle))});
    }
    sink->BeginFigure(points[0], D2D1_FIGURE_BEGIN_FILLED);
    // The first point already began the figure, so nine lines follow for 10 corners and the
    // closing edge makes the tenth.
    sink->AddLines(points.data() + 1, UINT32(points.size() - 1));
    sink->EndFigure(D2D1_FIGURE_END_CLOSED);
    // The path can be used only after its sink is closed.
    sink->Close();
    sink->Release();
    return path;
}

void Combine(benchmark::State& state, int corners)
{
    ID2D1PathGeometry* a = StarPath(corners, 100, 100, 80, 40);
    // The centres are (30, 10) apart, about 31.6, which is less than either radius, so the shapes
    // overlap and their outlines cross.
    ID2D1PathGeometry* b = StarPath(corners, 130, 110, 80, 40);
    for (auto _ : state) {
        ID2D1PathGeometry* result = nullptr;
        // A path geometry can be opened for writing only once, so every pass needs a new one.
        Factory()->CreatePathGeometry(&result);
        ID2D1GeometrySink* sink = nullptr;
        result->Open(&sink);
        a->CombineWithGeometry(b, D2D1_COMBINE_MODE_UNION, nullptr, 0.25f, sink);
        sink->Close();
        sink->Release();
        result->Release();
    }
    state.SetItemsProcessed(state.iterations());
    a->Release();
    b->Release();
}

void BM_CombineTwoStars(benchmark::State& state) { Combine(state, 10); }
BENCHMARK(BM_CombineTwoStars)->Unit(benchmark::kMicrosecond);

void BM_CombineTwoThousandSegmentPaths(benchmark::State& state) { Combine(state, 1000); }
BENCHMARK(BM_CombineTwoThousandSegmentPaths)->Unit(benchmark::kMicrosecond);

}  // namespace

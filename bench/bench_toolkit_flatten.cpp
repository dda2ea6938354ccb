// Flattening of toolkit geometries into device points, as the polygon-drawing
// back ends and hit tests do it on every paint: ellipses, rounded
// rectangles, arc paths and Bezier paths at small, medium and large sizes.
// Reported: geometries per second and points per second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"

namespace {

template <class Geometry>
void FlattenLoop(benchmark::State& state, const Geometry& geometry)
{
    KTFlattenedOutline outline;
    std::size_t points = 0;
    for (auto _ : state) {
        outline.Clear();
        benchmark::DoNotOptimize(geometry.GetFlattenedPoints(outline));
        points += outline.points.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
    state.counters["points"] = static_cast<double>(outline.points.size());
}

void BM_FlattenEllipse(benchmark::State& state)
{
    const double radius = static_cast<double>(state.range(0));
    const CKTEllipseGeometry ellipse(CKTEllipse{{radius + 1, radius + 1}, radius, radius * 0.6});
    FlattenLoop(state, ellipse);
}
BENCHMARK(BM_FlattenEllipse)->Arg(8)->Arg(64)->Arg(512)->Arg(4000);

void BM_FlattenRoundedRectangle(benchmark::State& state)
{
    const double side = static_cast<double>(state.range(0));
    const CKTRoundedRectangleGeometry rounded(CKTRoundedRect{CKTRect(0, side, 0, side * 0.75), side / 8, side / 8});
    FlattenLoop(state, rounded);
}
BENCHMARK(BM_FlattenRoundedRectangle)->Arg(32)->Arg(256)->Arg(2000);

// A closed path of arcs around a circle: a pie-chart outline.
void BM_FlattenArcPath(benchmark::State& state)
{
    constexpr int kSegments = 12;
    const double radius = static_cast<double>(state.range(0));
    const CKTPoint centre(radius + 1, radius + 1);
    CKTComplexGeometry path(CKTPoint(centre.x + radius, centre.y), TRUE);
    for (int i = 1; i <= kSegments; ++i) {
        const double a = 2 * M_PI * i / kSegments;
        path.AddArc(CKTPoint(centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)),
                    CKTSize(radius, radius), FALSE, FALSE, 0.0);
    }
    FlattenLoop(state, path);
}
BENCHMARK(BM_FlattenArcPath)->Arg(16)->Arg(128)->Arg(1000);

// A wavy open path of cubic Beziers: a spline series of a chart.
void BM_FlattenBezierPath(benchmark::State& state)
{
    constexpr int kSegments = 32;
    const double step = static_cast<double>(state.range(0));
    CKTComplexGeometry path(CKTPoint(0, 100), FALSE);
    for (int i = 0; i < kSegments; ++i) {
        const double x = i * step;
        path.AddBezier(CKTPoint(x + step / 3, 100 - step), CKTPoint(x + 2 * step / 3, 100 + step),
                       CKTPoint(x + step, 100));
    }
    FlattenLoop(state, path);
}
BENCHMARK(BM_FlattenBezierPath)->Arg(8)->Arg(64)->Arg(400);

}  // namespace

// The band of a scale break in its five styles: empty gap, straight
// lines, box, wave and ragged edges.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTPointsArray.h"

namespace {

constexpr int kGap = 1;
constexpr int kLines = 2;
constexpr int kBox = 3;
constexpr int kWave = 4;
constexpr int kRagged = 5;
constexpr double kMinCurvedGap = 3.0;
// Corners of one edge line; far more than any plot needs.
constexpr int kMaxEdgePoints = 10000;

void FillIfAny(CKTGraphicsManager* gm, const CKTRect& r, const CKTBrush& fill)
{
    if (!r.IsEmpty()) gm->FillRectangle(r, fill);
}

// One zigzag edge: corners every half period, alternating between the
// edge and the edge moved by the amplitude.
void Zigzag(CKTPointsArray& points, double from, double to, double halfPeriod, double edge, double amplitude,
            bool vertical)
{
    points.RemoveAll();
    // The step takes the sign of the direction, so an edge can be drawn either way along the axis.
    const double step = to >= from ? halfPeriod : -halfPeriod;
    int i = 0;
    // Each position is computed from the start rather than by repeated addition, so rounding
    // errors do not build up. From 0 with a half period of 8, the corners lie at 0, 8 and 16, with
    // only the one at 8 moved by the amplitude.
    for (double t = from; (step > 0.0 ? t <= to : t >= to) && i < kMaxEdgePoints; t = from + (++i) * step) {
        const double across = edge + (i % 2 == 0 ? 0.0 : amplitude);
        points.Add(vertical ? CKTPoint(t, across) : CKTPoint(across, t));
    }
}

}  // namespace

// Draws one break band, the fill first and the outline over it. A style outside 1 to 5 draws
// nothing.
void CKTChartVisualObject::OnDrawAxisScaleBreak(CKTGraphicsManager* gm, const CKTRect& bandIn, int style,
                                                const CKTBrush& fill, const CKTBrush& outline, double width,
                                                const CKTStrokeStyle* strokeStyle, double, double,
                                                const CKTChartAxis* axis, const CKTRect& rectClip)
{
    if (gm == nullptr || axis == nullptr || style < kGap || style > kRagged) return;
    CKTRect band = bandIn;
    // Only the top is cut to the clip rectangle. A band wholly above it ends up with its top at or
    // below its bottom and is dropped by the next test.
    if (!rectClip.IsEmpty() && band.top < rectClip.top) band.top = rectClip.top;
    if (band.top >= band.bottom) return;
    const bool vertical = axis->IsVertical() != 0;
    const double gap = vertical ? band.Height() : band.Width();
    // At a gap of 3 the amplitude computed below would be only half a pixel, so thin bands get
    // straight lines instead.
    if ((style == kWave || style == kRagged) && gap <= kMinCurvedGap) style = kLines;

    switch (style) {
    case kGap:
        // The two fills overlap to cover the band plus one pixel on each side, leaving out the
        // corners.
        FillIfAny(gm, CKTRect(band.left + 1.0, band.right - 1.0, band.top - 1.0, band.bottom + 1.0), fill);
        FillIfAny(gm, CKTRect(band.left - 1.0, band.right + 1.0, band.top, band.bottom), fill);
        return;
    case kLines:
        if (vertical) {
            // The fill reaches 2 pixels past the band's ends, farther than the half pixel by which
            // the lines overhang.
            FillIfAny(gm, CKTRect(band.left - 2.0, band.right + 2.0, band.top, band.bottom), fill);
            for (double y : {band.top, band.bottom})
                gm->DrawLine(CKTPoint(band.left - 0.5, y), CKTPoint(band.right + 0.5, y), outline, width, strokeStyle);
        } else {
            FillIfAny(gm, CKTRect(band.left, band.right, band.top - 2.0, band.bottom + 2.0), fill);
            for (double x : {band.left, band.right})
                gm->DrawLine(CKTPoint(x, band.top - 0.5), CKTPoint(x, band.bottom + 0.5), outline, width, strokeStyle);
        }
        return;
    case kBox:
        FillIfAny(gm, band, fill);
        gm->DrawRectangle(band, outline, width, strokeStyle);
        return;
    default: break;
    }

    // Wave and ragged edges.
    const double k = style == kWave ? 8.0 : 2.0;
    const double amplitude = gap / 2.0 - 1.0;
    const double period = amplitude * k, half = period / 2.0;
    // Written as a negated comparison so that NaN is caught too. A step of zero would never
    // advance the zigzag, which would then run to the corner limit.
    if (!(half > 0.0) || !std::isfinite(half)) return;
    FillIfAny(gm, band, fill);
    CKTRect clip = band;
    if (vertical) {
        clip.top -= width;
        // Both edges swing towards larger coordinates, so the far side needs room for the
        // amplitude as well as the line width, while the near side needs only the width.
        clip.bottom += width + amplitude;
    } else {
        clip.left -= width;
        clip.right += width + amplitude;
    }
    // Cuts off the zigzag where it overruns the band's ends. Nothing returns between here and
    // ReleaseClipArea, so the clip is released on every path.
    gm->SetClipRect(clip);
    const CKTPoint& start = axis->GetAxisStart();
    CKTPointsArray edge;
    // Both edges use the same start, half period and amplitude, so their corners line up and the
    // edges run parallel.
    const auto drawEdge = [&](double from, double to, double at) {
        Zigzag(edge, from, to, half, at, amplitude, vertical);
        gm->DrawLines(edge, outline, width, strokeStyle);
    };
    if (vertical) {
        // The zigzag begins at the side where the axis starts, one pixel outside the band, and
        // runs a full period past the other side so that no end shows inside the clip.
        const bool fromRight = start.x == band.right;
        const double from = fromRight ? band.right + 1.0 : band.left - 1.0;
        const double to = fromRight ? band.left - period : band.right + period;
        drawEdge(from, to, band.top);
        drawEdge(from, to, band.bottom - 1.0);
    } else {
        const bool fromBottom = start.y == band.bottom;
        const double from = fromBottom ? band.bottom + 1.0 : band.top - 1.0;
        const double to = fromBottom ? band.top - period : band.bottom + period;
        drawEdge(from, to, band.left);
        drawEdge(from, to, band.right);
    }
    gm->ReleaseClipArea();
}

/*
 * Draws funnel segments, hit-tests them and finds the points on their left and right sides. Each
 * path starts with GetSegment, which yields a rectangle and the segment's start and end as offsets
 * down from its top. Drawing hands these to the graphics manager, while hit testing and the
 * anchors work out the sloped side here through SideSlope. In 3-D both squeeze the offsets to
 * leave half the depth free above and below, so a change to that mapping belongs in both.
 */
#include "toolkit/charts/KTFunnelChartImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartFunnelSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTFunnelChartImpl, CKTPyramidChartImpl)

namespace {

// Floor for the vertical radius of a cap. A segment starting at offset 0 would otherwise get a
// radius of 0, and the hit test skips such caps.
constexpr double kLeastCapRadius = 5.0;

// The run of the funnel's side per pixel down: from half the width at
// the top to half the neck at the neck's top.
double SideSlope(double top, double neckTop, double halfWidth, double halfNeck)
{
    // With a half width of 100, a half neck of 20 and 160 pixels between top and neck, the slope
    // is 0.5. It is 0 when the neck leaves no room above it or is wider than the funnel, so the
    // side never flares outwards.
    return neckTop - top > 0.0 ? std::max(0.0, halfWidth - halfNeck) / (neckTop - top) : 0.0;
}

}  // namespace

void CKTFunnelChartImpl::DrawDataPoint(CKTGraphicsManager* gm, CKTChartSeries* series, int index)
{
    DrawFunnelSegment(gm, series, index);
}

void CKTFunnelChartImpl::DrawFunnelSegment(CKTGraphicsManager* gm, CKTChartSeries* series, int index)
{
    const auto* funnel = dynamic_cast<const CKTChartFunnelSeries*>(series);
    // A null series also makes the cast null, so this order of tests keeps GetChart from being
    // called on it.
    if (gm == nullptr || funnel == nullptr || series->GetChart() == nullptr) return;
    CKTRect r;
    double s = 0.0, e = 0.0;
    if (!GetSegment(series, index, r, s, e)) return;
    DAVISeriesColors colors;
    CKTChartVisualObject::DataPointLook look;
    if (!GetPointLook(series, index, colors, look)) return;
    const double nh = funnel->GetNeckHeight(), nw = funnel->GetNeckWidth();
    if (!Is3D()) {
        gm->DrawFunnel(r, nh, nw, *look.fill, *look.line, s, e, look.width, look.style);
        return;
    }
    // The top face is darkened on a copy, leaving the brush that look points to for the body.
    CKTBrush top(*look.fill);
    top.MakeDarker(0.2);
    gm->Draw3DFunnel(r, funnel->GetDepth(r), nh, nw, *look.fill, *look.line, s, e, funnel->m_bCircularBase, top,
                     look.width, look.style);
}

BOOL CKTFunnelChartImpl::GetSideAnchors(const CKTChartSeries* series, int index, CKTPoint& left,
                                        CKTPoint& right) const
{
    const auto* funnel = dynamic_cast<const CKTChartFunnelSeries*>(series);
    if (funnel == nullptr) return CKTPyramidChartImpl::GetSideAnchors(series, index, left, right);
    CKTRect r;
    double s = 0.0, e = 0.0;
    // Written as a negation so that a NaN height is refused too; the division by the height below
    // relies on it.
    if (!GetSegment(series, index, r, s, e) || !(r.Height() > 0.0)) return FALSE;
    const double d = funnel->GetDepth(r);
    double top = r.top, bottom = r.bottom, nh = funnel->GetNeckHeight();
    if (d >= 1.0) {
        top = r.top + d / 2.0;
        bottom = r.bottom - d / 2.0;
        // A height of 200 with depth 40 leaves 160 pixels, so k is 0.8 and an offset of 50 becomes
        // 40.
        const double k = (bottom - top) / r.Height();
        s *= k;
        e *= k;
        nh *= k;
    }
    const double yS = top + s, yE = top + e, y = (yS + yE) / 2.0, neckTop = bottom - nh;
    const double cx = (r.left + r.right) / 2.0, hw = funnel->GetNeckWidth() / 2.0;
    double x = hw, at = y;
    if (y >= neckTop) {
        x = hw;
    } else if (yE > neckTop) {
        // The middle lies above the neck but the end lies inside it: the anchor moves down to the
        // corner where slope meets neck, and x keeps half the neck width.
        at = neckTop;
    } else {
        // Half the width at the segment's middle, without dividing by its height.
        const double slope = SideSlope(top, neckTop, r.Width() / 2.0, hw);
        x = (neckTop - y) * slope + hw;
    }
    left = CKTPoint(cx - x, at);
    right = CKTPoint(cx + x, at);
    return TRUE;
}

// Fills outline with the front silhouette and caps with pairs of points, a centre followed by its
// radii. Caps stay empty when depth is below 1, and both stay empty when the rectangle has no
// height.
void CKTFunnelChartImpl::GetFunnelHitShape(const CKTRect& r, double s, double e, double depth, double neckWidth,
                                           double neckHeight, CKTPointsArray& outline, std::vector<CKTPoint>& caps,
                                           BOOL& inNeck)
{
    outline.RemoveAll();
    caps.clear();
    inNeck = FALSE;
    if (!(r.Height() > 0.0)) return;
    // A neck taller than the rectangle is cut to it, so the neck's top can't rise above the
    // funnel's top.
    double nh = std::min(neckHeight, r.Height());
    const BOOL flat = depth < 1.0;
    double top = r.top, bottom = r.bottom, capTop = kLeastCapRadius, capBottom = kLeastCapRadius;
    if (!flat) {
        top = r.top + depth / 2.0;
        bottom = r.bottom - depth / 2.0;
        const double k = (bottom - top) / r.Height();
        s *= k;
        e *= k;
        nh *= k;
        if (bottom - top > 0.0) {
            capTop = std::max(kLeastCapRadius, depth / 2.0 * s / (bottom - top));
            capBottom = std::max(kLeastCapRadius, depth / 2.0 * e / (bottom - top));
        }
    }
    const double yS = top + s, yE = top + e, neckTop = bottom - nh;
    const double cx = (r.left + r.right) / 2.0, c = std::min(neckWidth, r.Width()) / 2.0;
    if (yS >= neckTop) {
        inNeck = TRUE;
        outline.Add(CKTPoint(cx - c, yS));
        outline.Add(CKTPoint(cx + c, yS));
        outline.Add(CKTPoint(cx + c, yE));
        outline.Add(CKTPoint(cx - c, yE));
        if (!flat) {
            caps.insert(caps.end(), {CKTPoint(cx, yS), CKTPoint(c, capTop), CKTPoint(cx, yE), CKTPoint(c, capTop)});
        }
        return;
    }
    const double slope = SideSlope(top, neckTop, r.Width() / 2.0, c);
    // The sloped part ends at m, and the half widths are built upwards from there: j at m, then i
    // at the start. With slope 0.5, half neck 20 and neck top 160, a segment from 120 to 180 gives
    // m 160, j 20 and i 40, hence six points with a corner at the neck.
    const double m = std::min(neckTop, yE);
    const double j = yE <= neckTop ? (neckTop - yE) * slope + c : c;
    const double i = j + (m - yS) * slope;
    outline.Add(CKTPoint(cx + i, yS));
    if (yE > neckTop) {
        outline.Add(CKTPoint(cx + j, m));
        outline.Add(CKTPoint(cx + j, yE));
        outline.Add(CKTPoint(cx - j, yE));
        outline.Add(CKTPoint(cx - j, m));
    } else {
        outline.Add(CKTPoint(cx + j, yE));
        outline.Add(CKTPoint(cx - j, yE));
    }
    outline.Add(CKTPoint(cx - i, yS));
    if (!flat) {
        caps.insert(caps.end(),
                    {CKTPoint(cx, yS), CKTPoint(std::fabs(i), capTop), CKTPoint(cx, yE), CKTPoint(std::fabs(j), capBottom)});
    }
}

BOOL CKTFunnelChartImpl::HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index) const
{
    const auto* funnel = dynamic_cast<const CKTChartFunnelSeries*>(series);
    if (funnel == nullptr) return CKTPyramidChartImpl::HitTestDataPoint(point, series, index);
    CKTRect r;
    double s = 0.0, e = 0.0;
    if (!funnel->IsPointPresent(index) || !GetSegment(series, index, r, s, e)) return FALSE;
    CKTPointsArray outline;
    std::vector<CKTPoint> caps;
    BOOL inNeck = FALSE;
    GetFunnelHitShape(r, s, e, funnel->GetDepth(r), funnel->GetNeckWidth(), funnel->GetNeckHeight(), outline, caps,
                      inNeck);
    // An empty outline means the rectangle had no height.
    if (outline.GetSize() < 3) return FALSE;
    if (inNeck) {
        // Relies on the order in which the neck's rectangle is added: point 0 is top left and
        // point 2 bottom right. Points on the edges count as hits.
        const CKTPoint& a = outline[0];
        const CKTPoint& b = outline[2];
        if (point.x >= a.x && point.x <= b.x && point.y >= a.y && point.y <= b.y) return TRUE;
    } else if (PointInPolygon(outline.GetData(), static_cast<int>(outline.GetSize()), point)) {
        return TRUE;
    }
    // Steps over centre and radii pairs, so a point outside the outline still hits where a cap
    // bulges past it. A neck of zero width gives a zero radius, which is skipped.
    for (size_t k = 0; k + 1 < caps.size(); k += 2) {
        const CKTPoint& radii = caps[k + 1];
        if (radii.x > 0.0 && radii.y > 0.0 && IsPointInEllipse(point, caps[k], radii.x, radii.y)) return TRUE;
    }
    return FALSE;
}

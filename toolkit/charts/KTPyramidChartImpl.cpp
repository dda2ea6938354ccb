/*
 * Draws pyramid segments, finds the side points their labels attach to, and hit tests them. These
 * paths start from GetSegment, which reads the rectangle of the whole pyramid and the segment's
 * vertical range from the screen points the series stored. DrawSegment passes that geometry to the
 * graphics manager, while GetSideAnchors and GetPyramidHitShape work out the 3-D outline
 * themselves from depth and rotation. Legend keys are mostly delegated to the area renderer.
 */
#include "toolkit/charts/KTPyramidChartImpl.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTAreaChartImpl.h"
#include "toolkit/charts/KTChartPyramidSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTFunnelChartImpl.h"
#include "toolkit/core/KTBrush.h"
#include "toolkit/core/KTGeometryRoutines.h"
#include "toolkit/core/KTGraphicsManager.h"

IMPLEMENT_DYNCREATE(CKTPyramidChartImpl, CKTPercentChartImpl)

namespace {

constexpr double kPyramidPi = 3.14159265358979323846;
constexpr int kPyramidAreaKind = 0;
constexpr double kFlatDepth = 4.0;  // a 3-D body this thin is hit as flat

// The vector holds pairs, a centre followed by its radii. A cap with a zero radius is skipped, as
// at the tip of a cone.
BOOL InsideCaps(const CKTPoint& point, const std::vector<CKTPoint>& caps)
{
    for (size_t k = 0; k + 1 < caps.size(); k += 2) {
        const CKTPoint& radii = caps[k + 1];
        if (radii.x > 0.0 && radii.y > 0.0 && IsPointInEllipse(point, caps[k], radii.x, radii.y)) return TRUE;
    }
    return FALSE;
}

}  // namespace

// The caller owns the returned object. Odd types are the 3-D variants of the even type before
// them.
CKTPyramidChartImpl* CKTPyramidChartImpl::CreateForType(int type)
{
    switch (type) {
    case 4: return new CKTPyramidChartImpl(FALSE);
    case 5: return new CKTPyramidChartImpl(TRUE);
    case 6: return new CKTFunnelChartImpl(FALSE);
    case 7: return new CKTFunnelChartImpl(TRUE);
    default: return nullptr;
    }
}

// The range is measured down from the top of the rectangle: with a top of 100, a range of 20 to 50
// covers y 120 to 150. On FALSE the output arguments are left untouched.
BOOL CKTPyramidChartImpl::GetSegment(const CKTChartSeries* series, int index, CKTRect& rect, double& start,
                                     double& end)
{
    if (series == nullptr || series->GetScreenPointCount(index) <= CKTChartPyramidSeries::kBottomRight) return FALSE;
    const CKTPoint tl = series->GetScreenPoint(index, CKTChartPyramidSeries::kTopLeft);
    const CKTPoint br = series->GetScreenPoint(index, CKTChartPyramidSeries::kBottomRight);
    const CKTPoint range = series->GetScreenPoint(index, CKTChartPyramidSeries::kRange);
    rect = CKTRect(tl.x, br.x, tl.y, br.y);
    start = range.x;
    end = range.y;
    return TRUE;
}

CKTSize CKTPyramidChartImpl::OnCalcLegendKeySize(const CKTChartSeries* series, int pointIndex) const
{
    return CKTAreaChartImpl().OnCalcLegendKeySize(series, pointIndex);
}

void CKTPyramidChartImpl::OnDrawLegendKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                          const CKTChartSeries* series, int pointIndex)
{
    if (gm == nullptr || series == nullptr || series->GetChart() == nullptr) return;
    // The cast is needed because the drawing call takes a series that is not const.
    series->GetChart()->DrawDataPointRectangle(gm, rectKey, const_cast<CKTChartSeries*>(series), pointIndex,
                                               kPyramidAreaKind);
}

CKTSize CKTPyramidChartImpl::GetLegendCellKeySize(const DAVIChartLegendCellFormat& format,
                                                  const CKTChartSeries* series) const
{
    return CKTAreaChartImpl().GetLegendCellKeySize(format, series);
}

void CKTPyramidChartImpl::DrawLegendCellKey(CKTGraphicsManager* gm, const CKTRect& rectKey,
                                            const DAVIChartLegendCellFormat& format, const CKTChartSeries* series)
{
    CKTAreaChartImpl().DrawLegendCellKey(gm, rectKey, format, series);
}

void CKTPyramidChartImpl::DrawDataPoint(CKTGraphicsManager* gm, CKTChartSeries* series, int index)
{
    // DrawSegment is virtual, so a derived renderer can replace the shape and keep this entry
    // point.
    DrawSegment(gm, series, index);
}

void CKTPyramidChartImpl::DrawSegment(CKTGraphicsManager* gm, CKTChartSeries* series, int index)
{
    const auto* pyramid = dynamic_cast<const CKTChartPyramidSeries*>(series);
    if (gm == nullptr || pyramid == nullptr || series->GetChart() == nullptr) return;
    CKTRect r;
    double s = 0.0, e = 0.0;
    if (!GetSegment(series, index, r, s, e)) return;
    DAVISeriesColors colors;
    CKTChartVisualObject::DataPointLook look;
    if (!GetPointLook(series, index, colors, look)) return;
    if (!Is3D()) {
        gm->DrawPyramid(r, *look.fill, *look.line, s, e, look.width, look.style);
        return;
    }
    // The side and top brushes start as the point's fill and are darkened by different amounts, so
    // the faces of the body can be told apart.
    CKTBrush side(*look.fill), top(*look.fill);
    side.MakeDarker(0.3);
    top.MakeDarker(0.1);
    const double depth = pyramid->GetDepth(r);
    // Sideways shift of the front edge caused by the rotation: 30 degrees and a width of 200 give
    // 0.5 * 200 * 0.5 = 50.
    const double shift = std::sin(pyramid->m_dblRotation * kPyramidPi / 180.0) * r.Width() * 0.5;
    gm->Draw3DPyramid(r, depth, side, *look.fill, *look.line, shift, s, e, pyramid->m_bCircularBase, top, look.width,
                      look.style);
}

BOOL CKTPyramidChartImpl::GetSideAnchors(const CKTChartSeries* series, int index, CKTPoint& left,
                                         CKTPoint& right) const
{
    const auto* pyramid = dynamic_cast<const CKTChartPyramidSeries*>(series);
    CKTRect r;
    double s = 0.0, e = 0.0;
    if (pyramid == nullptr || !GetSegment(series, index, r, s, e)) return FALSE;
    const double d = pyramid->GetDepth(r);
    // The depth is taken off both sides and the bottom, which leaves the face that the anchors are
    // measured on.
    const double rightEdge = r.right - d, leftEdge = r.left + d, bottom = r.bottom - d;
    const double half = (rightEdge - leftEdge) / 2.0;
    double v = pyramid->m_bCircularBase || !Is3D() ? 0.0 : std::sin(pyramid->m_dblRotation * kPyramidPi / 180.0) * r.Width() * 0.5;
    // The absolute value keeps the lower bound below the upper one even if the depth exceeds half
    // the width; std::clamp is undefined for reversed bounds.
    v = std::clamp(v, -std::fabs(half), std::fabs(half));
    // The visible depth shrinks as the front edge moves off centre: with half 100, v 50 and d 20
    // it is 10.
    const double dd = v != 0.0 && half != 0.0 ? d * (half - std::fabs(v)) / half : d;
    const double yS = r.top + std::max(0.0, s);
    // A negative end means the segment reaches down to the base.
    const double yE = e < 0.0 ? bottom : r.top + e;
    const double h = bottom - r.top;
    // The half width grows with the distance from the apex; a segment of
    // no height needs no division by its height.
    double x = 0.0, y = (yS + yE) / 2.0;
    if (h > 0.0) {
        // Half width at the middle of the segment. With half 100 and h 200, a segment from 40 to
        // 80 below the top gives 20 + 10 = 30, the half width at 60.
        x = (yS - r.top) * half / h + std::fabs(yE - yS) * half / h / 2.0;
        if (yS > r.top) {
            // Each edge is raised by half the depth at its level, which grows from nothing at the
            // apex to dd at the base. With dd 20 and h 200, edges at 40 and 80 rise by 2 and 4, so
            // the middle moves from 60 to 57.
            y = (yS - (1.0 - (bottom - yS) / h) * dd / 2.0 + yE - (1.0 - (bottom - yE) / h) * dd / 2.0) / 2.0;
        }
    }
    const double cx = (leftEdge + rightEdge) / 2.0;
    left = CKTPoint(cx - x, y);
    right = CKTPoint(cx + x, y);
    return TRUE;
}

CKTPoint CKTPyramidChartImpl::GetMarkerPoint(const CKTChartSeries* series, int index) const
{
    const auto* pyramid = dynamic_cast<const CKTChartPyramidSeries*>(series);
    if (pyramid == nullptr || !series->IsDataPointStored(index)) return CKTPoint();
    const int position = series->GetEffectiveFormat(index).m_dataLabelFormat.m_options.m_labelPosition;
    // Positions other than 0 and 4 lie inside the segment, so the marker is the centre of the
    // point's rectangle and the side anchors are not needed.
    if (position != 0 && position != 4) return series->GetDataPointRect(index).CenterPoint();
    CKTPoint left, right;
    if (!GetSideAnchors(series, index, left, right)) return CKTPoint();
    // The anchor stays on the right up to 180 degrees, where the label
    // already goes to the left.
    const double angle = series->GetEffectiveFormat(index).m_dataLabelFormat.m_options.m_dblAngle;
    // An angle that is not finite takes the left anchor and never reaches the normalization.
    return std::isfinite(angle) && NormalizeAngleDeg(angle) <= 180.0 ? right : left;
}

// Builds the silhouette as one polygon, its points in order around the edge, plus an ellipse for
// each curved end of a cone. Both outputs are cleared first and stay empty when the rectangle
// leaves no usable face.
void CKTPyramidChartImpl::GetPyramidHitShape(const CKTRect& r, double s, double e, double depth, double rotation,
                                             BOOL circular, CKTPointsArray& outline, std::vector<CKTPoint>& caps)
{
    outline.RemoveAll();
    caps.clear();
    double d = depth;
    // The limit keeps a face at least 2 wide: a depth of 40 in a rectangle 60 wide and 100 high
    // becomes 29. A rectangle too small for this yields a tiny or negative depth, which the next
    // line turns into 0.
    if (d >= 1.0) d = std::min({d, r.Height() / 2.0 - 1.0, r.Width() / 2.0 - 1.0});
    if (d <= kFlatDepth) d = 0.0;
    const double rightEdge = r.right - d, leftEdge = r.left + d, bottom = r.bottom - d;
    const double w = rightEdge - leftEdge;
    // The comparisons are negated so that NaN is rejected along with zero and negative sizes.
    if (!(bottom - r.top > 0.0) || !(w > 0.0)) return;
    const double v = std::clamp(std::sin(rotation * kPyramidPi / 180.0) * w / 2.0, -w / 2.0, w / 2.0);
    if (!circular && v != 0.0) d *= (w / 2.0 - std::fabs(v)) / (w / 2.0);
    const double cx = (leftEdge + rightEdge) / 2.0;
    double yE = r.top + e;
    const double span = bottom - r.top;
    // The segment at the apex is a triangle. c is the share of the height left below its end: with
    // span 100, e 75 and w 200, c is 0.25, the inset 25 and the half width 75.
    if (s <= 0.0) {
        if (e < 0.0) yE = bottom;
        const double c = (bottom - yE) / span;
        d *= 1.0 - c;
        const double lower = yE - d / 2.0, inset = c * w / 2.0;
        outline.Add(CKTPoint(cx, r.top));
        outline.Add(CKTPoint(leftEdge + inset, lower));
        // The front corner of a square base must be added between the two lower corners, or the
        // polygon would cross itself.
        if (d > 0.0 && !circular) outline.Add(CKTPoint(cx + (1.0 - c) * v, yE));
        outline.Add(CKTPoint(rightEdge - inset, lower));
        if (d > 0.0 && circular) {
            caps.push_back(CKTPoint(cx, lower));
            caps.push_back(CKTPoint(std::fabs(cx - (leftEdge + inset)), d / 2.0));
        }
        return;
    }
    const double yS = r.top + s;
    const double cs = (bottom - yS) / span, ce = (bottom - yE) / span;
    // ds is the full depth at the upper edge, but de is already half the depth at the lower edge.
    // That is why ds is halved again below and de is not.
    const double ds = (1.0 - cs) * d, de = (1.0 - ce) * d / 2.0;
    const double topEdge = yS - ds / 2.0, bottomEdge = yE - de;
    const double is = cs * w / 2.0, ie = ce * w / 2.0;
    outline.Add(CKTPoint(leftEdge + is, topEdge));
    // The back corner mirrors the front one: it shifts by v to the opposite side and lies a full
    // depth above the edge's level.
    if (d > 0.0 && !circular) outline.Add(CKTPoint(cx - (1.0 - cs) * v, yS - ds));
    outline.Add(CKTPoint(rightEdge - is, topEdge));
    outline.Add(CKTPoint(rightEdge - ie, bottomEdge));
    if (d > 0.0 && !circular) outline.Add(CKTPoint(cx + (1.0 - ce) * v, yE));
    outline.Add(CKTPoint(leftEdge + ie, bottomEdge));
    // A cone's polygon has straight ends, so the ellipses at both edges add the curved parts that
    // bulge beyond it.
    if (d > 0.0 && circular) {
        caps.push_back(CKTPoint(cx, topEdge));
        caps.push_back(CKTPoint(std::fabs(cx - (leftEdge + is)), ds / 2.0));
        caps.push_back(CKTPoint(cx, bottomEdge));
        caps.push_back(CKTPoint(std::fabs(cx - (leftEdge + ie)), de));
    }
}

BOOL CKTPyramidChartImpl::HitTestDataPoint(const CKTPoint& point, const CKTChartSeries* series, int index) const
{
    const auto* pyramid = dynamic_cast<const CKTChartPyramidSeries*>(series);
    if (pyramid == nullptr) return CKTPercentChartImpl::HitTestDataPoint(point, series, index);
    CKTRect r;
    double s = 0.0, e = 0.0;
    if (!pyramid->IsPointPresent(index) || !GetSegment(series, index, r, s, e)) return FALSE;
    CKTPointsArray outline;
    std::vector<CKTPoint> caps;
    GetPyramidHitShape(r, s, e, pyramid->GetDepth(r), pyramid->m_dblRotation, pyramid->m_bCircularBase, outline, caps);
    // Fewer than three points enclose no area. For a degenerate segment the caps are empty too, so
    // the result is FALSE.
    if (outline.GetSize() >= 3 && PointInPolygon(outline.GetData(), static_cast<int>(outline.GetSize()), point))
        return TRUE;
    return InsideCaps(point, caps);
}

// How a connector draws: the arrows first (each computes how far the line
// must stop short of its tip), then the line, straight or as a smooth curve
// through the points; in edit mode its point handles.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "toolkit/core/KTComplexGeometry.h"
#include "toolkit/core/KTGeometry.h"
#include "toolkit/core/KTGraphicsManager.h"
#include "toolkit/core/KTSplineGeometry.h"
#include "toolkit/core/KTStrokeStyle.h"
#include "toolkit/diagrams/KTDiagramConnector.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"

namespace {

// Added to the thickness before scaling, so the selected line's extra width grows with the scale
// ratio.
constexpr double kSelectedExtraWidth = 2.0;
constexpr int kSquareCap = 1;
constexpr float kMiterLimit = 10.0f;

// The parity matters: DrawArrow fills the even kinds and outlines the odd ones without filling.
enum ArrowKind { kNone = 0, kOpen = 1, kNotched = 2, kTriangle = 3, kFilledTriangle = 4, kCircle = 5,
                 kFilledCircle = 6, kDiamond = 7, kFilledDiamond = 8 };

// Construction points 1..9 along (u) and across (v) the line.
struct ArrowOffset {
    double u;  // in lengths L, or in widths W for the notch
    double v;  // in widths W
    bool notch;
};
// Entry i describes construction point i + 1, because point 0 is the tip. The table must therefore
// hold kArrowPointCount - 1 entries.
constexpr ArrowOffset kArrowOffsets[] = {
    {0.0, -1.0, false}, {0.0, 1.0, false}, {0.5, 0.0, false}, {0.5, -1.0, false}, {0.5, 1.0, false},
    {1.0, 0.0, false},  {1.0, -1.0, false}, {1.0, 1.0, false}, {2.0 / 3.0, 0.0, true},
};

// The order lists indexes into points; the first starts the path and the others add lines. A
// closed path needs no repeated first index.
std::unique_ptr<CKTComplexGeometry> Path(const CKTPointsArray& points, std::initializer_list<int> order, BOOL closed)
{
    auto path = std::make_unique<CKTComplexGeometry>();
    bool first = true;
    for (const int index : order) {
        if (first) {
            path->SetStart(points[index]);
            first = false;
        } else {
            path->AddLine(points[index]);
        }
    }
    path->SetClosed(closed);
    return path;
}

// Arrows have their own stroke, so the connector's m_strokeStyle affects the line but not the
// arrow outlines.
const CKTStrokeStyle& ArrowStroke()
{
    static const CKTStrokeStyle stroke(kSquareCap, kSquareCap, 0, 0, kMiterLimit, 0, 0.0f);
    return stroke;
}

// The line's end moved back by the arrow's offset, but never past the next
// point: a segment shorter than the arrow would otherwise be drawn backwards.
CKTPoint PulledBack(const CKTPoint& end, const CKTPoint& neighbour, const CKTPoint& offset)
{
    const double wanted = std::hypot(offset.x, offset.y);
    const double room = std::hypot(neighbour.x - end.x, neighbour.y - end.y);
    if (!(wanted > room)) return end + offset;
    // With an offset 11 long and a neighbour 4 away, the share is 4/11 and the end moves by 4.
    const double share = wanted > 0.0 ? room / wanted : 0.0;
    return CKTPoint(end.x + offset.x * share, end.y + offset.y * share, end.z);
}

}  // namespace

// Builds the arrow in a frame whose u axis runs from the tip towards the neighbour, then rotates
// it by the cosine c and sine s. For tip (100, 50), neighbour (200, 50), length 11, width 3 and
// scale 1, point 7 is (111, 47), point 8 is (111, 53) and point 9 is (102, 50).
BOOL CKTDiagramConnector::CalcArrowPoints(const CKTPoint& tip, const CKTPoint& neighbour, const CKTDiagramArrow& arrow,
                                          CKTPointsArray& points) const
{
    points.RemoveAll();
    if (!arrow.IsDrawn()) return FALSE;
    points.SetSize(kArrowPointCount);
    const double dx = neighbour.x - tip.x, dy = neighbour.y - tip.y;
    const double d = std::hypot(dx, dy);  // no overflow for huge segments, no underflow for tiny ones
    double c = 1.0, s = 0.0;
    // Coinciding points have no direction; the defaults then lay the arrow out along positive x
    // instead of dividing by zero.
    if (d > DBL_EPSILON) {
        c = std::clamp(dx / d, -1.0, 1.0);
        s = std::clamp(dy / d, -1.0, 1.0);
    }
    const double sx = GetScaleRatio().cx, sy = GetScaleRatio().cy;
    const double l = arrow.m_dblLength, w = arrow.m_dblWidth;
    points[0] = tip;
    for (int i = 1; i < kArrowPointCount; ++i) {
        const ArrowOffset& offset = kArrowOffsets[i - 1];
        const double u = offset.notch ? offset.u * w : offset.u * l;
        const double v = offset.v * w;
        points[i] = CKTPoint(u * c * sx - v * s * sy + tip.x, v * c * sx + u * s * sy + tip.y, 0.0);
    }
    return TRUE;
}

std::unique_ptr<CKTGeometry> CKTDiagramConnector::CreateArrowGeometry(const CKTDiagramArrow& arrow,
                                                                      const CKTPointsArray& points,
                                                                      CKTPoint& offset) const
{
    if (points.GetSize() < kArrowPointCount) return nullptr;
    // By default the line stops at point 6, one arrow length from the tip. The open arrow resets
    // this so the line reaches the tip, and the notched one stops it in the notch.
    offset = points[6] - points[0];
    switch (arrow.m_nType) {
    case kOpen:
        offset = CKTPoint();
        return Path(points, {7, 0, 8}, FALSE);
    case kNotched:
        offset = points[9] - points[0];
        return Path(points, {0, 7, 9, 8}, TRUE);
    case kTriangle:
    case kFilledTriangle: return Path(points, {0, 7, 8}, TRUE);
    case kCircle:
    case kFilledCircle: {
        // Centred on point 3 with half the length as radius, the circle reaches from the tip to
        // point 6. The width does not shape it, though IsDrawn still requires it to be positive.
        const double half = arrow.m_dblLength / 2.0;
        return std::make_unique<CKTEllipseGeometry>(
            CKTEllipse{points[3], half * GetScaleRatio().cx, half * GetScaleRatio().cy});
    }
    case kDiamond:
    case kFilledDiamond: return Path(points, {0, 4, 6, 5}, TRUE);
    default: offset = CKTPoint(); return nullptr;
    }
}

void CKTDiagramConnector::GetDrawnPoints(CKTPointsArray& points) const
{
    // A selected connector shows its tracking points, except when attached to a selected item,
    // where it is drawn from its resting points.
    if (!IsSelected() || IsAttachedToSelected())
        GetPoints(points);
    else
        GetTrackPoints(points);
    for (INT_PTR i = 0; i < points.GetSize(); ++i) points[i] -= GetScrollOffset();
}

void CKTDiagramConnector::DrawArrow(CKTGraphicsManager* gm, CKTDiagramArrow& arrow, const CKTPoint& tip,
                                    const CKTPoint& neighbour, const CKTBrush& outline, const CKTBrush& fill)
{
    const CKTDiagramArrow work(arrow);
    CKTPointsArray construction;
    CKTPoint offset;
    std::unique_ptr<CKTGeometry> geometry;
    if (CalcArrowPoints(tip, neighbour, work, construction)) geometry = CreateArrowGeometry(work, construction, offset);
    // Without a shape the offset is cleared, so the line runs to its end point.
    if (geometry == nullptr) {
        arrow.m_ptLineOffset = CKTPoint();
        return;
    }
    // Filled before it is outlined, so the outline stays on top.
    if (work.m_nType % 2 == 0) gm->FillGeometry(*geometry, fill);
    gm->DrawGeometry(*geometry, outline, GetAverageScaleRatio() * m_dblThickness, &ArrowStroke());
    arrow.m_ptLineOffset = offset;
}

void CKTDiagramConnector::DrawBeginArrow(CKTGraphicsManager* gm, const CKTBrush& outline, const CKTBrush& fill)
{
    if (gm == nullptr || !m_arrowBegin.IsDrawn()) return;
    CKTPointsArray points;
    GetDrawnPoints(points);
    // The offset is left as it was here, which does no harm because DrawLine applies offsets only
    // to two or more points.
    if (points.GetSize() < 2) return;
    DrawArrow(gm, m_arrowBegin, points[0], points[1], outline, fill);
}

void CKTDiagramConnector::DrawEndArrow(CKTGraphicsManager* gm, const CKTBrush& outline, const CKTBrush& fill)
{
    if (gm == nullptr || !m_arrowEnd.IsDrawn()) return;
    CKTPointsArray points;
    GetDrawnPoints(points);
    const INT_PTR count = points.GetSize();
    if (count < 2) return;
    // The last point is the tip and the one before it the neighbour, so the arrow's body extends
    // back along the final segment.
    DrawArrow(gm, m_arrowEnd, points[count - 1], points[count - 2], outline, fill);
}

void CKTDiagramConnector::DrawLine(CKTGraphicsManager* gm, const CKTBrush& brush)
{
    if (gm == nullptr) return;
    CKTPointsArray points;
    GetDrawnPoints(points);
    const INT_PTR count = points.GetSize();
    if (count >= 2) {
        // The order matters with two points, as the second call measures the room the first has
        // left. On a segment 15 long with two offsets of 11, the beginning moves 11 and the end
        // the remaining 4, so they meet and do not cross.
        points[0] = PulledBack(points[0], points[1], m_arrowBegin.m_ptLineOffset);
        points[count - 1] = PulledBack(points[count - 1], points[count - 2], m_arrowEnd.m_ptLineOffset);
    }
    const double width = (m_dblThickness + (IsSelected() ? kSelectedExtraWidth : 0.0)) * GetAverageScaleRatio();
    // Two points make a straight line for any curve type, so the spline is kept for three or more.
    if (count > 2 && m_nCurveType != 0) {
        CKTSplineGeometry spline;
        spline.SetPoints(points, CKTSplineGeometry::kDistanceWeighted, FALSE);
        gm->DrawGeometry(spline, brush, width, &m_strokeStyle);
    } else if (count > 2) {
        CKTComplexGeometry path(points[0], FALSE);
        for (INT_PTR i = 1; i < count; ++i) path.AddLine(points[i]);
        gm->DrawGeometry(path, brush, width, &m_strokeStyle);
    } else {
        gm->DrawLines(points, brush, width, &m_strokeStyle);
    }
}

void CKTDiagramConnector::OnDraw(CKTGraphicsManager* gm, const CKTRect&, DWORD flags)
{
    // Arrows and line belong to the kDrawStatic pass; other passes draw nothing here.
    if (gm == nullptr || (flags & kDrawStatic) == 0) return;
    DrawBeginArrow(gm, m_arrowBegin.m_brOutline.IsEmpty() ? m_brOutline : m_arrowBegin.m_brOutline,
                   m_arrowBegin.m_brFill.IsEmpty() ? m_brOutline : m_arrowBegin.m_brFill);
    DrawEndArrow(gm, m_arrowEnd.m_brOutline.IsEmpty() ? m_brOutline : m_arrowEnd.m_brOutline,
                 m_arrowEnd.m_brFill.IsEmpty() ? m_brOutline : m_arrowEnd.m_brFill);
    DrawLine(gm, m_brOutline);
}

void CKTDiagramConnector::DrawSelection(CKTGraphicsManager* gm, const CKTBrush& outline, const CKTBrush& fill)
{
    if (gm == nullptr) return;
    const CKTDiagramVisualContainer* container = GetDiagramContainer();
    // Becomes -1 without tracking points, so no handle then counts as attached.
    const int last = static_cast<int>(m_arTrackPoints.size()) - 1;
    POSITION pos = m_mapHandles.GetStartPosition();
    while (pos != nullptr) {
        int code = 0;
        CKTRect handle;
        m_mapHandles.GetNextAssoc(pos, code, handle);
        // Shifts the local copy into window coordinates; the rectangle in m_mapHandles stays
        // unscrolled.
        handle.Offset(-GetScrollOffset().x, -GetScrollOffset().y);
        // Reverses the coding of SetTrackingRect: 13 gives 0, 17 the last index and 33 gives 1.
        // Other codes below 32 come out negative and are drawn with the caller's brushes.
        const int index = code == kFirstPointCode ? 0 : code == kLastPointCode ? last : code - kInnerPointCode;
        const bool attached = container != nullptr && index >= 0 && index <= last && !m_arTrackPoints[index].IsFree();
        const CKTBrush& handleFill = attached ? container->GetConnectedPointFill() : fill;
        const CKTBrush& handleOutline = attached ? container->GetConnectedPointOutline() : outline;
        const double width = GetAverageScaleRatio();
        if (code == kHitTopLeft || code == kHitTopRight || code == kHitBottomLeft || code == kHitBottomRight) {
            const CKTEllipse ellipse{handle.CenterPoint(), handle.Width() / 2.0, handle.Height() / 2.0};
            gm->FillEllipse(ellipse, handleFill);
            gm->DrawEllipse(ellipse, handleOutline, width);
        } else {
            gm->FillRectangle(handle, handleFill);
            gm->DrawRectangle(handle, handleOutline, width);
        }
    }
}

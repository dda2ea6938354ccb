// How a series binds to its chart's axes, which rectangle is its own, the
// 3-D shapes of its points, and its hit tests of points, labels and curve.
#include <algorithm>

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisPolarX.h"
#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartShape3D.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr int kAxisPrimaryY = 0;
constexpr int kAxisSecondaryY = 1;
constexpr int kAxisPrimaryX = 2;
constexpr int kAxisSecondaryX = 3;
constexpr int kAxisDepth = 4;
// Y axes numbered below this share the plot area of their X axis; from 11 on, GetAxesRect takes
// the rectangle from the Y axis itself.
constexpr int kFirstCustomAxisId = 11;
constexpr int kMaxCategoryPoints = 500;
// Each kind is a bit of its own, so a caller can ask HitTest for several at once, for instance
// 0x600 for points and labels.
constexpr int kHitDataPoint = 0x200;
constexpr int kHitDataLabel = 0x400;
constexpr int kHitSeries = 0x20000;

// Edges included, whatever the order of the rectangle's edges.
bool Inside(const CKTRect& rect, const CKTPoint& point)
{
    return point.x >= std::min(rect.left, rect.right) && point.x <= std::max(rect.left, rect.right) &&
           point.y >= std::min(rect.top, rect.bottom) && point.y <= std::max(rect.top, rect.bottom);
}

}  // namespace

// In 3-D the series goes on the primary pair whatever the argument says. The depth axis is put
// into slot 2 after SetAxes, whose null third argument could otherwise undo it.
void CKTChartSeries::BindToAxes(BOOL primary)
{
    if (m_pChart == nullptr) return;
    const BOOL chart3D = m_pChart->IsChart3D();
    if (primary || chart3D) {
        SetAxes(m_pChart->GetChartAxis(kAxisPrimaryX), m_pChart->GetChartAxis(kAxisPrimaryY), nullptr);
        if (chart3D) SetAxis(m_pChart->GetChartAxis(kAxisDepth), 2);
    } else {
        SetAxes(m_pChart->GetChartAxis(kAxisSecondaryX), m_pChart->GetChartAxis(kAxisSecondaryY), nullptr);
    }
}

BOOL CKTChartSeries::HasCustomAxes() const
{
    for (const CKTChartAxis* axis : m_pAxes) {
        if (axis != nullptr && axis->IsSplitOrCustomAxis()) return TRUE;
    }
    return FALSE;
}

// Needs both axes; with either one missing the result is a default-constructed rectangle.
CKTRect CKTChartSeries::GetAxesRect() const
{
    const CKTChartAxis* x = GetAxis(0);
    const CKTChartAxis* y = GetAxis(1);
    if (x == nullptr || y == nullptr) return CKTRect();
    // The angle and radius axes bound only one quadrant of the plot; a
    // polar series owns the square around the whole circle.
    if (const auto* polar = dynamic_cast<const CKTChartAxisPolarX*>(x)) {
        CKTPoint centre;
        const double radius = polar->GetPolarCentre(centre);
        // The negated comparison turns away a NaN radius along with zero and negative ones.
        if (!(radius > 0.0)) return CKTRect();
        // The arguments run left, right, top, bottom: a centre of (200, 150) with radius 100 gives
        // 100 to 300 across and 50 to 250 down.
        return CKTRect(centre.x - radius, centre.x + radius, centre.y - radius, centre.y + radius);
    }
    return y->GetAxisID() < kFirstCustomAxisId ? x->GetPlotAreaRect() : y->GetPlotAreaRect();
}

// A point without a text leaves the axis's present category at its index alone, so several series
// can fill in one axis between them. The array grows as needed and is not cut when it is longer
// than the series.
void CKTChartSeries::UpdateAxisCategories()
{
    auto* x = dynamic_cast<CKTChartAxisX*>(GetAxis(0));
    const int count = GetDataPointCount();
    // Exactly 500 points are still copied; 501 leave the axis untouched.
    if (x == nullptr || x->UsesNumericValues() || count < 1 || count > kMaxCategoryPoints) return;
    for (int i = 0; i < count; ++i) {
        CString text;
        if (!GetCategoryText(i, text) || text.IsEmpty()) continue;
        if (x->m_arCategories.GetSize() <= i) x->m_arCategories.SetSize(i + 1);
        x->m_arCategories[i] = text;
    }
}

// Null for virtual and optimized series too, since PointObject has no object to give for them, and
// for a point linked to some other kind of object.
CKTChartShape3D* CKTChartSeries::GetDataPointShape3D(int index) const
{
    const CKTChartDataPoint* point = PointObject(index);
    return point != nullptr ? dynamic_cast<CKTChartShape3D*>(point->GetLinkedObject()) : nullptr;
}

// The caller gives the shape away in either case and must not touch it after a call whose index
// has no point object.
void CKTChartSeries::SetDataPointShape3D(CKTChartShape3D* shape, int index)
{
    CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) {
        delete shape;  // ownership passed here; nothing can keep it
        return;
    }
    point->SetLinkedObject(shape);
}

// The caller keeps its shape; the point receives a separate object.
void CKTChartSeries::CopyDataPointShape3D(const CKTChartShape3D* shape, int index)
{
    CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr || shape == nullptr) return;
    // The runtime class makes an object of the shape's own derived class. CreateObject returns
    // null for a class that cannot be created dynamically, and deleting that null does nothing.
    CObject* made = shape->GetRuntimeClass()->CreateObject();
    auto* copy = dynamic_cast<CKTChartShape3D*>(made);
    if (copy == nullptr) {
        delete made;
        return;
    }
    copy->CopyFrom(*shape);
    SetDataPointShape3D(copy, index);
}

void CKTChartSeries::ResetShapeBrushes()
{
    if (m_pChart == nullptr || !m_pChart->IsChart3D()) return;
    for (int i = 0; i < GetDataPointCount(); ++i) {
        if (CKTChartShape3D* shape = GetDataPointShape3D(i)) shape->ResetSideBrushes();
    }
}

BOOL CKTChartSeries::HitTestDataPoint(const CKTPoint& point, DAVIChartHitInfo* hit) const
{
    if (m_pChart == nullptr || !m_bVisible || m_pChartImpl == nullptr || hit == nullptr) return FALSE;
    if (m_pChart->IsChart3D()) {
        // The nearest face of the points' shapes; renderers without shapes hit on their own.
        if (HitTestShapes(point, hit)) return TRUE;
    } else if (!Inside(GetAxesRect(), point)) {
        return FALSE;
    }
    return m_pChartImpl->HitTest(this, point, hit, kHitDataPoint);
}

// Uses m_pChart without a test, so the caller must have checked it, as HitTestDataPoint does. The
// hit record is written only when a face was found.
BOOL CKTChartSeries::HitTestShapes(const CKTPoint& point, DAVIChartHitInfo* hit) const
{
    const CKTChartDiagram3D* diagram = m_pChart->GetDiagram3D();
    if (diagram == nullptr) return FALSE;
    // Beyond a quarter turn either way the depth order is compared in reverse: 120 and -120
    // degrees set this, exactly 90 does not.
    const BOOL reversed = diagram->GetYRotation() < -90.0 || diagram->GetYRotation() > 90.0;
    const CKTChartSide3D* best = nullptr;
    int bestIndex = -1;
    for (int i = 0; i < GetDataPointCount(); ++i) {
        CKTChartShape3D* shape = GetDataPointShape3D(i);
        if (shape == nullptr) continue;
        KTChartSideList front;
        shape->CollectSides(front, TRUE);
        for (POSITION pos = front.GetHeadPosition(); pos != nullptr;) {
            const CKTChartSide3D* side = front.GetNext(pos);
            CKTChartShape3D* owner = nullptr;
            if (side == nullptr || side->m_bWallSide || side->m_bHidden || !side->HitTest(point, owner) ||
                owner != shape)
                continue;
            // Strictly greater, so at equal depth the face found first, from the lower index,
            // keeps the hit. The pointer outlives the local list, which relies on the sides
            // staying alive in their shapes.
            if (best == nullptr || side->CompareDepth(*best, reversed, FALSE) > 0) {
                best = side;
                bestIndex = i;
            }
        }
    }
    if (best == nullptr) return FALSE;
    hit->m_hitType = kHitDataPoint;
    hit->m_nIndex2 = bestIndex;
    hit->m_nIndex3 = best->m_nIndex;
    hit->m_ptHit = point;
    return TRUE;
}

BOOL CKTChartSeries::HitTestDataLabel(const CKTPoint& point, DAVIChartHitInfo* hit) const
{
    if (m_pChart == nullptr || !m_bVisible || m_pChartImpl == nullptr || hit == nullptr) return FALSE;
    if (!m_pChart->IsChart3D() && !Inside(GetAxesRect(), point)) return FALSE;
    // Walked from the last index down, so where labels overlap the one with the highest index is
    // reported.
    for (int i = GetLastVisibleIndex(); i >= GetFirstVisibleIndex(); --i) {
        if (!m_pChartImpl->HitTestDataLabelAt(point, this, i)) continue;
        hit->m_hitType = kHitDataLabel;
        hit->m_nIndex2 = i;
        hit->m_ptHit = point;
        return TRUE;
    }
    return FALSE;
}

BOOL CKTChartSeries::HitTestSeries(const CKTPoint& point, DAVIChartHitInfo* hit) const
{
    if (m_pChart == nullptr || !m_bVisible || m_pChartImpl == nullptr || hit == nullptr) return FALSE;
    if (m_pChart->IsChart3D() || !Inside(GetAxesRect(), point)) return FALSE;
    return m_pChartImpl->HitTest(this, point, hit, kHitSeries);
}

// The kinds are tried from label to point to curve and the first success ends the search, so a
// label lying over its point wins when both bits are set.
BOOL CKTChartSeries::HitTest(const CKTPoint& point, DAVIChartHitInfo* hit, DWORD kind) const
{
    if ((kind & kHitDataLabel) != 0 && HitTestDataLabel(point, hit)) return TRUE;
    if ((kind & kHitDataPoint) != 0 && HitTestDataPoint(point, hit)) return TRUE;
    return (kind & kHitSeries) != 0 && HitTestSeries(point, hit);
}

// The screen geometry of a series' points: screen points, rectangles,
// data label rectangles and connectors, and tags. Point objects hold their
// own; optimized storage keeps them in maps by index and computes screen
// points when asked.
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartSeries.h"

namespace {

// One coordinate that is infinite or not a number is enough to make the point unusable.
bool IsFinitePoint(const CKTPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

// Empty here means having no usable screen position. With point objects the answer depends on the
// stored screen points, so a point counts as empty until they are set; with optimized storage it
// comes from converting the values anew.
BOOL CKTChartSeries::IsDataPointEmpty(int index) const
{
    if (IsVirtualSeries()) return index < 0 || index >= GetDataPointCount() || !IsFinitePoint(GetCurvePoints()[index]);
    if (!HasOptimizedStorage()) {
        const CKTChartDataPoint* point = PointObject(index);
        return point == nullptr || point->m_arScreenPoints.GetSize() == 0 || !IsFinitePoint(point->m_arScreenPoints[0]);
    }
    // The indexes are checked before the values are read, and those before m_nFirstValidIndex
    // count as empty.
    if (index < m_nFirstValidIndex || index < 0 || index >= GetDataPointCount()) return TRUE;
    BOOL failed = FALSE;
    ValuesToScreenPoint(GetDataPointValues(index), index, &failed);
    return failed;
}

int CKTChartSeries::GetScreenPointCount(int index) const
{
    if (!HasOptimizedStorage()) {
        const CKTChartDataPoint* point = PointObject(index);
        return point != nullptr ? static_cast<int>(point->m_arScreenPoints.GetSize()) : 1;
    }
    if (IsDataPointEmpty(index)) return 0;
    // A series with sizes has a second screen point, at the value plus the size.
    return m_arOptimizedSize.empty() ? 1 : 2;
}

CKTPoint CKTChartSeries::GetScreenPoint(int index, int screenIndex) const
{
    // A virtual series has one point per index, so screenIndex is ignored.
    if (IsVirtualSeries()) return index >= 0 && index < GetDataPointCount() ? GetCurvePoints()[index] : CKTPoint();
    if (!HasOptimizedStorage()) {
        const CKTChartDataPoint* point = PointObject(index);
        if (point == nullptr || screenIndex < 0 || screenIndex >= point->m_arScreenPoints.GetSize()) return CKTPoint();
        return point->m_arScreenPoints[screenIndex];
    }
    if (index < m_nFirstValidIndex || index < 0 || index >= GetDataPointCount()) return CKTPoint();
    BOOL failed = FALSE;
    CKTPoint p = ValuesToScreenPoint(GetDataPointValues(index), index, &failed);
    if (failed) return CKTPoint();
    CKTChartAxis* y = GetAxis(1);
    // With y 10 and size 4, the second point lies where the axis places 14. Only the coordinate
    // along that axis changes; any other screenIndex returns the first point.
    if (screenIndex == 1 && !m_arOptimizedSize.empty() && y != nullptr) {
        const double c = y->ValueToPoint(m_arOptimizedY[index] + m_arOptimizedSize[index]);
        (y->IsVertical() ? p.y : p.x) = c;
    }
    return p;
}

void CKTChartSeries::SetScreenPoint(int index, int screenIndex, const CKTPoint& point)
{
    CKTChartDataPoint* dp = PointObject(index);
    // kMaxComponent is itself an allowed index. Without a point object the call does nothing,
    // since optimized storage computes its screen points.
    if (dp == nullptr || screenIndex < 0 || screenIndex > CKTChartDataPoint::kMaxComponent) return;
    // The array grows just far enough: writing index 2 into an empty one gives three entries, the
    // first two still holding default points.
    if (screenIndex >= dp->m_arScreenPoints.GetSize()) dp->m_arScreenPoints.SetSize(screenIndex + 1);
    dp->m_arScreenPoints[screenIndex] = point;
}

void CKTChartSeries::ClearScreenPoints(int index)
{
    // With point objects, a cleared point reports as empty until a finite first screen point is
    // stored again.
    if (CKTChartDataPoint* dp = PointObject(index)) dp->m_arScreenPoints.RemoveAll();
}

CKTRect CKTChartSeries::GetDataPointRect(int index) const
{
    if (HasOptimizedStorage()) {
        // The lookup uses find so that reading never adds an entry; an index without a rectangle
        // gives a default one.
        const auto it = m_mapOptimizedRects.find(index);
        return it != m_mapOptimizedRects.end() ? it->second : CKTRect();
    }
    const CKTChartDataPoint* point = PointObject(index);
    return point != nullptr ? point->m_rectScreenBounds : CKTRect();
}

BOOL CKTChartSeries::SetDataPointRect(int index, const CKTRect& rect)
{
    if (HasOptimizedStorage()) {
        // The range check must come first, because the map would accept any index and create an
        // entry for it.
        if (index < 0 || index >= GetDataPointCount()) return FALSE;
        m_mapOptimizedRects[index] = rect;
        return TRUE;
    }
    CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) return FALSE;
    point->m_rectScreenBounds = rect;
    return TRUE;
}

CKTRect CKTChartSeries::GetDataLabelRect(int index) const
{
    if (HasOptimizedStorage()) {
        const auto it = m_mapOptimizedLabelRects.find(index);
        return it != m_mapOptimizedLabelRects.end() ? it->second : CKTRect();
    }
    const CKTChartDataPoint* point = PointObject(index);
    // The stored rectangle counts only while the point is flagged as having its label placed.
    return point != nullptr && point->m_bSmartLabelPlaced ? point->m_rectDataLabel : CKTRect();
}

BOOL CKTChartSeries::SetDataLabelRect(int index, const CKTRect& rect)
{
    if (HasOptimizedStorage()) {
        if (index < 0 || index >= GetDataPointCount()) return FALSE;
        m_mapOptimizedLabelRects[index] = rect;
        return TRUE;
    }
    CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) return FALSE;
    point->m_rectDataLabel = rect;
    return TRUE;
}

// Returns whether a connector exists, not whether the outputs were filled: a point without a
// connector still gets all three written. They stay untouched only when the index is out of range
// or has no point object.
BOOL CKTChartSeries::GetDataLabelConnector(int index, CKTPoint& start, CKTPoint& end, CKTPoint& anchor) const
{
    if (HasOptimizedStorage()) {
        if (index < 0 || index >= GetDataPointCount()) return FALSE;
        const auto c = m_mapOptimizedConnectors.find(index);
        const auto a = m_mapOptimizedAnchors.find(index);
        start = c != m_mapOptimizedConnectors.end() ? CKTPoint(c->second.start.x, c->second.start.y) : CKTPoint();
        end = c != m_mapOptimizedConnectors.end() ? CKTPoint(c->second.end.x, c->second.end.y) : CKTPoint();
        // The anchor is kept in a map of its own, so it can be present when there is no connector.
        anchor = a != m_mapOptimizedAnchors.end() ? a->second : CKTPoint();
        return c != m_mapOptimizedConnectors.end();
    }
    const CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) return FALSE;
    start = point->m_ptConnectorStart;
    end = point->m_ptConnectorEnd;
    anchor = point->m_ptLabelAnchor;
    return point->m_bHasConnector;
}

BOOL CKTChartSeries::SetDataLabelConnector(int index, const CKTPoint& start, const CKTPoint& end,
                                           const CKTPoint& anchor)
{
    // The connector is recorded by a flag, so a line that starts or ends
    // at (0, 0) is still drawn; a line of no length is none.
    const BOOL has = !(start == end);
    if (HasOptimizedStorage()) {
        if (index < 0 || index >= GetDataPointCount()) return FALSE;
        // A line of no length also erases an earlier connector, which would otherwise still be
        // reported for this index.
        if (has) m_mapOptimizedConnectors[index] = Connector{start, end};
        else m_mapOptimizedConnectors.erase(index);
        // The anchor is stored in both cases, so it outlives a removed connector.
        m_mapOptimizedAnchors[index] = anchor;
        return TRUE;
    }
    CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) return FALSE;
    point->m_ptConnectorStart = start;
    point->m_ptConnectorEnd = end;
    point->m_ptLabelAnchor = anchor;
    point->m_bHasConnector = has;
    return TRUE;
}

BOOL CKTChartSeries::SetDataPointTag(int tag, int index)
{
    if (HasOptimizedStorage()) {
        if (index < 0 || index >= GetDataPointCount()) return FALSE;
        m_mapOptimizedTags[index] = tag;
        return TRUE;
    }
    CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) return FALSE;
    // The tag goes in the extra value, apart from the custom value that holds the colour index, so
    // setting one does not disturb the other.
    point->SetExtraValue(tag);
    return TRUE;
}

// A result of 0 can mean either a stored 0 or no tag, so callers cannot tell the two apart.
int CKTChartSeries::GetDataPointTag(int index) const
{
    if (HasOptimizedStorage()) {
        const auto it = m_mapOptimizedTags.find(index);
        return it != m_mapOptimizedTags.end() ? it->second : 0;
    }
    const CKTChartDataPoint* point = PointObject(index);
    return point != nullptr ? point->GetExtraValue() : 0;
}

// What lies under a point of the chart, from the rectangles of the last
// layout: title, data table, legend, series, axes, grid lines, plot area.
#include <cmath>

#include "toolkit/charts/DAVIChartHitInfo.h"
#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// These values serve two ways: a bit in the mask admits a test, and most of them are also written
// to m_hitType as the answer.
constexpr DWORD kHitChart = 0x2;
constexpr DWORD kHitLegend = 0x10;
constexpr DWORD kHitLegendEntry = 0x20;
constexpr DWORD kHitTitle = 0x40;
constexpr DWORD kHitPlotArea = 0x100;
constexpr DWORD kHitDataPoint = 0x200;
constexpr DWORD kHitSeriesPart = 0x400;
constexpr DWORD kHitDataTable = 0x10000;
constexpr DWORD kHitSeries = 0x20000;
// Any one of these bits gets the axes asked; they receive the full mask and do the finer
// selection.
constexpr DWORD kAxisCodes = 0x4 | 0x80 | 0x800 | 0x1000 | 0x2000 | 0x8000;
constexpr DWORD kGridLine = 0x8;
constexpr int kHitSurfaceCategory = 25;
constexpr double kDepthTolerance = 2.384185791015625e-07;  // 2^-22

// A rectangle with area holds the point (edges included); an empty one
// holds nothing, so a cleared rectangle never hits at (0, 0).
bool Holds(const CKTRect& rect, const CKTPoint& point)
{
    // Normalizing a copy lets a rectangle with swapped edges still have a positive width and
    // height.
    CKTRect r = rect;
    r.Normalize();
    return r.Width() > 0.0 && r.Height() > 0.0 && r.PtInRect(point);
}

// A legend entry: its key and text, or only the one that is not empty.
CKTRect EntryRect(const CKTRect& key, const CKTRect& text)
{
    if (key.IsEmpty()) return text;
    if (text.IsEmpty()) return key;
    return key.UnionWith(text);
}

}  // namespace

BOOL CKTChartVisualObject::HitTestWithMask(const CKTPoint& point, DAVIChartHitInfo* hit, DWORD mask)
{
    if (m_bThumbnailMode) return FALSE;
    // HitTest takes its mask from this member, so it is swapped for one call and put back for
    // later callers.
    const DWORD saved = m_dwHitTestMask;
    m_dwHitTestMask = mask;
    const BOOL result = HitTest(point, hit);
    m_dwHitTestMask = saved;
    return result;
}

// The tests run in a fixed order and the first match wins. TRUE means the question was answered,
// not that something was hit: a point outside the chart gives TRUE with type 0, so callers must
// look at m_hitType.
BOOL CKTChartVisualObject::HitTest(const CKTPoint& pointIn, DAVIChartHitInfo* hit)
{
    // While the chart is dirty the rectangles belong to an earlier layout and cannot be trusted to
    // match it.
    if (m_bIsDirty || hit == nullptr) return FALSE;
    // The helpers below set only the indexes they find, so -1 has to be in place beforehand.
    hit->m_nIndex1 = hit->m_nIndex2 = -1;
    const DWORD mask = m_dwHitTestMask;
    // The layout is in scrolled coordinates: point (10, 20) with an offset of (100, 0) is looked
    // up at (110, 20).
    const CKTPoint point(pointIn.x + m_ptScrollOffset.x, pointIn.y + m_ptScrollOffset.y);
    if (!m_rect.PtInRect(point)) {
        hit->m_hitType = 0;
        return TRUE;
    }
    CKTRect title;
    GetCustomTitleRect(title);
    if ((mask & kHitTitle) != 0 && Holds(title, point)) {
        hit->m_hitType = kHitTitle;
        return TRUE;
    }
    if ((mask & kHitDataTable) != 0 && HitTestDataTable(point, hit)) return TRUE;
    if (m_legendPosition != 0 && !m_bThumbnailMode && (mask & kHitLegend) != 0 && Holds(m_rectLegend, point)) {
        // Entries are looked for only inside the legend and only when the legend bit is set too. A
        // point between entries, or a mask without the entry bit, reports the legend as a whole.
        if ((mask & kHitLegendEntry) == 0 || !HitTestLegend(point, hit)) hit->m_hitType = kHitLegend;
        return TRUE;
    }
    if (m_Category != 14 && m_Category != 15 && (mask & (kHitSeriesPart | kHitDataPoint | kHitSeries)) != 0) {
        if (HitTestSeries(point, hit, mask)) return TRUE;
        // A 3-D chart whose renderers made no shapes answers no more.
        if (IsChart3D()) return FALSE;
    }
    if ((mask & kAxisCodes) != 0) {
        for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
            if (m_arAxes[i] != nullptr && m_arAxes[i]->HitTest(point, hit, mask)) return TRUE;
        }
    }
    // Grid lines wait until all axes were asked, so an axis wins where the two overlap.
    if ((mask & kGridLine) != 0) {
        for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
            if (m_arAxes[i] != nullptr && m_arAxes[i]->HitTestGridLines(point, hit)) return TRUE;
        }
    }
    if ((mask & kHitPlotArea) != 0 && HitTestPlotArea(point, hit)) return TRUE;
    // The fallback is reported whatever the mask holds.
    hit->m_hitType = kHitChart;
    return TRUE;
}

BOOL CKTChartVisualObject::HitTestDataTable(const CKTPoint& point, DAVIChartHitInfo* hit) const
{
    if (!Holds(m_rectDataTable, point)) return FALSE;
    // Being inside the table already decides the type. Row and column only refine it, and either
    // index may stay -1.
    hit->m_hitType = kHitDataTable;
    const CKTChartSeries* rowSeries = nullptr;
    if (m_dblDataTableRowHeight > 0.0) {
        // With the top at 100, rows of 20 and y at 145, 45 / 20 = 2.25 is cut to 2, the third
        // shown series.
        const double row = std::trunc((point.y - m_rectDataTable.top) / m_dblDataTableRowHeight);
        int shown = 0;
        for (int i = 0; i < GetDataCount() && rowSeries == nullptr; ++i) {
            const CKTChartSeries* series = SeriesAt(i);
            if (series == nullptr || !series->IsShownInDataTable()) continue;
            // Series not in the table take no row, so the row number and the series index can
            // differ; the index is what gets reported.
            if (shown++ == row) {
                rowSeries = series;
                hit->m_nIndex1 = i;
            }
        }
    }
    const CKTChartAxis* x = GetChartAxis(2);
    // When no row matched, the first shown series supplies the number of columns.
    const CKTChartSeries* columns = rowSeries;
    for (int i = 0; i < GetDataCount() && columns == nullptr; ++i) {
        if (SeriesAt(i) != nullptr && SeriesAt(i)->IsShownInDataTable()) columns = SeriesAt(i);
    }
    if (x == nullptr || columns == nullptr) return TRUE;
    // The column whose category interval holds the point's x.
    CKTRect bounds;
    x->GetBounds(bounds, FALSE, FALSE, FALSE);
    const double half = std::fabs(x->GetIntervalPixelSize()) / 2.0;
    const int count = columns->GetDataPointCount();
    for (int k = 0; k < count; ++k) {
        // On a reversed axis the search runs from the last point, but i remains the point's own
        // index.
        const int i = x->m_bReverseOrder ? count - 1 - k : k;
        // Category i sits at axis value i + 1, the axis counting from one.
        const double sx = x->ValueToScreenPoint(i + 1.0).x;
        if (!std::isfinite(sx) || sx < bounds.left - half || sx > bounds.right + half) continue;
        // Neighbouring columns share an edge: with centres at 100 and 140 and a half width of 20,
        // x = 120 fits both, and the one tried first wins.
        if (point.x >= sx - half && point.x <= sx + half) {
            hit->m_nIndex2 = i;
            break;
        }
    }
    return TRUE;
}

BOOL CKTChartVisualObject::HitTestLegend(const CKTPoint& point, DAVIChartHitInfo* hit) const
{
    const CKTPoint origin(m_rectLegend.left + m_legendAreaFormat.m_szContentPadding.cx * m_legendAreaFormat.m_szScaleRatio.cx,
                          m_rectLegend.top + m_legendAreaFormat.m_szContentPadding.cy * m_legendAreaFormat.m_szScaleRatio.cy);
    // Entry rectangles are relative to the legend's content corner. With left 200, padding 5 and
    // scale 2 the origin is 210, so x = 225 becomes 15.
    const CKTPoint local = point - origin;
    if (const CKTChartSurfaceSeries* levels = GetLevelLegendSeries()) {
        for (int level = 0; level < levels->GetLevelLegendEntryCount(); ++level) {
            CKTRect key, label;
            if (!levels->GetLevelRects(level, key, label) || !Holds(EntryRect(key, label), local)) continue;
            hit->m_hitType = kHitLegendEntry;
            hit->m_nIndex1 = FindSeriesIndex(levels);
            hit->m_nIndex2 = level;
            return TRUE;
        }
        // A legend of levels replaces the series entries, so the loop below must not run for it.
        return FALSE;
    }
    for (int i = 0; i < GetDataCount(); ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShownInLegend()) continue;
        if (!series->IsLegendListingPoints()) {
            if (Holds(EntryRect(series->m_rectLegendKey, series->m_rectLegendLabel), local)) {
                hit->m_hitType = kHitLegendEntry;
                hit->m_nIndex1 = i;
                // A point index of -1 marks an entry that stands for the whole series.
                hit->m_nIndex2 = -1;
                return TRUE;
            }
            continue;
        }
        for (int p = 0; p < series->GetDataPointCount(); ++p) {
            if (!series->IsDataPointShownInLegend(p)) continue;
            const CKTChartDataPoint* dp = series->GetDataPoint(p);
            if (Holds(EntryRect(dp->m_rectLegendKey, dp->m_rectLegendLabel), local)) {
                hit->m_hitType = kHitLegendEntry;
                hit->m_nIndex1 = i;
                hit->m_nIndex2 = p;
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL CKTChartVisualObject::HitTestSeries(const CKTPoint& point, DAVIChartHitInfo* hit, DWORD mask) const
{
    // The order is a priority. The loops below finish one kind for all series before the next, so
    // a part hit in any series beats a data point in another.
    const DWORD kinds[] = {kHitSeriesPart, kHitDataPoint, kHitSeries};
    if (!IsChart3D()) {
        for (DWORD kind : kinds) {
            if ((mask & kind) == 0) continue;
            // Runs backwards, so where series overlap the one with the higher index is reported.
            for (int i = GetDataCount() - 1; i >= 0; --i) {
                const CKTChartSeries* series = SeriesAt(i);
                if (series != nullptr && series->IsShown() && series->HitTest(point, hit, kind)) {
                    hit->m_nIndex1 = i;
                    return TRUE;
                }
            }
        }
        return FALSE;
    }

    const BOOL surface = m_Category == kHitSurfaceCategory;
    const CKTBaseChartImpl* firstImpl = nullptr;
    for (int i = 0; i < GetDataCount() && firstImpl == nullptr; ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        if (series != nullptr && series->IsShown()) firstImpl = series->GetChartImpl();
    }
    // Surfaces are exempt from the shape count; other 3-D series cannot be hit until their
    // renderer has made shapes.
    if (firstImpl == nullptr || (!surface && firstImpl->GetShapeCount() == 0)) return FALSE;
    const CKTChartDiagram3D* diagram = GetDiagram3D();
    const BOOL rotatedBeyond = diagram != nullptr && std::fabs(diagram->GetYRotation()) > 90.0;
    for (DWORD kind : kinds) {
        if ((mask & kind) == 0) continue;
        BOOL found = FALSE;
        DAVIChartHitInfo best;
        for (int i = GetDataCount() - 1; i >= 0; --i) {
            const CKTChartSeries* series = SeriesAt(i);
            // Surface and other series are never compared with each other, since the two use
            // different depth tests.
            if (series == nullptr || !series->IsShown() || (series->m_nCategory == kHitSurfaceCategory) != surface) continue;
            // Each candidate is filled in separately, so a farther one cannot overwrite the best
            // hit so far.
            DAVIChartHitInfo scratch;
            if (!series->HitTest(point, &scratch, kind)) continue;
            scratch.m_nIndex1 = i;
            bool nearer = !found;
            // The smaller z wins, and within the tolerance the series tested later does, which has
            // the lower index: 0.5000001 still replaces 0.5.
            if (found && surface) nearer = scratch.m_ptHit.z <= best.m_ptHit.z + kDepthTolerance;
            else if (found) nearer = series->GetChartImpl()->CompareHitShapes(scratch, best, rotatedBeyond) < 0;
            if (nearer) best = scratch;
            found = TRUE;
        }
        if (found) {
            *hit = best;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CKTChartVisualObject::HitTestPlotArea(const CKTPoint& point, DAVIChartHitInfo* hit) const
{
    // The indexes stay -1 when the point lies in the chart area but in no used axis' plot area.
    if (!Holds(m_rectChartArea, point)) return FALSE;
    hit->m_hitType = kHitPlotArea;
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        const CKTChartAxis* axis = m_arAxes[i];
        if (axis == nullptr || !axis->IsUsedBySeries() || !Holds(axis->GetPlotAreaRect(), point)) continue;
        const CKTChartAxis* other = axis->GetPerpendicularAxis();
        const int ownId = axis->GetAxisID();
        // Without a perpendicular axis both indexes carry the same ID.
        const int otherId = other != nullptr ? other->GetAxisID() : ownId;
        const bool isX = axis->IsKindOf(RUNTIME_CLASS(CKTChartAxisX));
        // The X axis ID goes first whichever axis of the pair was found: from a Y axis with ID 1
        // and an X axis with ID 0, the result is 0 and 1.
        hit->m_nIndex1 = isX ? ownId : otherId;
        hit->m_nIndex2 = isX ? otherId : ownId;
        break;
    }
    return TRUE;
}

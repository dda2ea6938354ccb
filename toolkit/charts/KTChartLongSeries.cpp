/*
 * Keeps a series as two parallel arrays of numbers instead of point objects, and thins them to the
 * pixels of the axis before drawing. New values go through Store and then Fold, which widens the
 * ranges; removing or moving points recalculates the ranges in full. RecalcScreenPositions picks
 * the index range, sorts its points into columns and lets ReduceScatter, or ReduceLine with
 * OutputLine, fill m_arScreenPoints. FindNearestPoint searches those reduced points, so it needs
 * RecalcScreenPositions to have run. m_nPointCount is the real length; the arrays may be longer.
 */
#include "toolkit/charts/KTChartLongSeries.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLongDataChartImpl.h"

IMPLEMENT_DYNCREATE(CKTChartLongSeries, CKTChartSeries)

namespace {

constexpr int kLongDataType = 14;

// A coordinate as a whole pixel, for counting pixels and columns.
long long Pixel(double v)
{
    // The clamp comes first because converting a double outside the integer type's range is
    // undefined. It does not stop NaN, so callers test for finite values beforehand. The cut is
    // towards zero: 3.9 gives 3.
    return static_cast<long long>(std::trunc(std::clamp(v, -1e15, 1e15)));
}

}  // namespace

// One pixel column of the reduction.
struct CKTChartLongSeries::Column {
    int count = 0;
    double first = 0.0;   // the first extreme (the direction the data first moved)
    double second = 0.0;
    double valueSum = 0.0;
    double positionSum = 0.0;
    std::vector<double> values;                  // scatter: the distinct value coordinates kept
    std::unordered_set<long long> pixels;        // scatter: their pixels
    std::unordered_map<long long, std::vector<double>> near;  // compact scatter: kept values by cell

    void Add(double d, double c)
    {
        // Keeps the lowest and highest value in the order the data first moved, so that drawing
        // first and then second follows the line. The values 5, 8, 3, 9 end as first 3, second 9;
        // 5, 2, 7 end as first 7, second 2.
        if (count == 0) {
            first = second = d;
        } else if (first == second) {
            second = d;
        } else if (first < second) {
            first = std::min(first, d);
            second = std::max(second, d);
        } else {
            first = std::max(first, d);
            second = std::min(second, d);
        }
        valueSum += d;
        positionSum += c;
        ++count;
    }
};

CKTChartLongSeries::CKTChartLongSeries()
{
    m_bCompactReduction = TRUE;
    m_strDefaultName = "Long";
    SetChartImpl(new CKTLongDataChartImpl);
}

CKTChartLongSeries::CKTChartLongSeries(CKTChartVisualObject* chart, int capacity, int growBy)
    : CKTChartSeries(chart, kLongDataType, 0)
{
    m_strDefaultName = "Long";
    SetChartImpl(new CKTLongDataChartImpl);
    // The capacity makes room, not points: the arrays are filled with zeros but m_nPointCount is
    // not raised, so the first point added still gets index 0.
    const size_t room = static_cast<size_t>(std::clamp(capacity, 0, kMaxDataPoints));
    m_arX.reserve(room + static_cast<size_t>(std::clamp(growBy, 0, kMaxDataPoints)));
    m_arY.reserve(m_arX.capacity());
    m_arX.assign(room, 0.0);
    m_arY.assign(room, 0.0);
}

CKTChartDataPoint* CKTChartLongSeries::GetDataPointAt(int index) const
{
    // Only stored points: the room kept ahead holds no phantom points.
    if (index < 0 || index >= m_nPointCount) return nullptr;
    // Calls share one scratch point. The result holds only until the next call, must not be
    // deleted, and changes made to it do not reach the arrays.
    m_scratch.Reset();
    m_scratch.SetValue(CKTChartValue(m_arY[index]), CHART_VALUE_Y);
    m_scratch.SetValue(CKTChartValue(m_arX[index]), CHART_VALUE_X);
    return &m_scratch;
}

CKTChartValue CKTChartLongSeries::GetValue(int index, int component) const
{
    if (index < 0 || index >= m_nPointCount) return CKTChartValue();
    if (component == CHART_VALUE_Y) return CKTChartValue(m_arY[index]);
    if (component == CHART_VALUE_X) return CKTChartValue(m_arX[index]);
    return CKTChartValue();
}

BOOL CKTChartLongSeries::IsDataPointEmpty(int index) const
{
    if (index < 0 || index >= m_nPointCount) return TRUE;
    if (!std::isfinite(m_arY[index]) || !std::isfinite(m_arX[index])) return TRUE;
    // A value its axis cannot show (at or below 0 on a logarithmic axis) is a gap.
    const CKTChartAxis* x = GetAxis(0);
    const CKTChartAxis* y = GetAxis(1);
    return (y != nullptr && y->IsGapValue(m_arY[index])) || (x != nullptr && x->IsGapValue(m_arX[index]));
}

void CKTChartLongSeries::Fold(double value, int component)
{
    // Values that are not numbers never enter the ranges.
    if (!std::isfinite(value)) return;
    // An empty limit takes the first value it meets, for minimum and maximum alike. Ranges only
    // widen here; narrowing them takes RecalcMinMaxValues, which starts from empty.
    const CKTChartValue low = GetMinValue(component), high = GetMaxValue(component);
    if (low.isEmpty || value < low.value) SetMinValue(CKTChartValue(value), component);
    if (high.isEmpty || value > high.value) SetMaxValue(CKTChartValue(value), component);
}

void CKTChartLongSeries::Store(double y, double x, int index)
{
    // Callers check the index. One beyond the end makes the points between real as well: with 3
    // points, storing at index 6 raises the count to 7, and points 3 to 5 hold zeros.
    const size_t need = static_cast<size_t>(index) + 1;
    if (m_arY.size() < need) m_arY.resize(need, 0.0);
    if (m_arX.size() < need) m_arX.resize(need, 0.0);
    m_arY[index] = y;
    m_arX[index] = x;
    m_nPointCount = std::max(m_nPointCount, index + 1);
}

BOOL CKTChartLongSeries::SetValue(int index, const CKTChartValue& value, int component)
{
    if (index < 0 || index >= kMaxDataPoints || (component != CHART_VALUE_Y && component != CHART_VALUE_X)) return FALSE;
    // An empty value is stored as 0, and the other coordinate keeps what it had. Like
    // SetDataPoint, this does not call NotifyDataChanged; the adding methods do so after their
    // work.
    const double v = value.isEmpty ? 0.0 : value.value;
    const double y = index < static_cast<int>(m_arY.size()) ? m_arY[index] : 0.0;
    const double x = index < static_cast<int>(m_arX.size()) ? m_arX[index] : 0.0;
    Store(component == CHART_VALUE_Y ? v : y, component == CHART_VALUE_X ? v : x, index);
    if (component == CHART_VALUE_X) m_bHasX = TRUE;
    Fold(v, component);
    return TRUE;
}

void CKTChartLongSeries::SetDataPoint(double y, double x, int index)
{
    if (index < 0 || index >= kMaxDataPoints) return;
    Store(y, x, index);
    Fold(x, CHART_VALUE_X);
    Fold(y, CHART_VALUE_Y);
}

int CKTChartLongSeries::AddDataPoint(CKTChartDataPoint* point)
{
    // Takes ownership: a point that is not null is deleted, even when the series is full and -1
    // comes back. A point without an X value gets its index as X.
    if (point == nullptr) return -1;
    const int index = m_nPointCount;
    if (index >= kMaxDataPoints) {
        delete point;
        return -1;
    }
    const CKTChartValue y = point->GetValue(CHART_VALUE_Y);
    const CKTChartValue x = point->GetValue(CHART_VALUE_X);
    delete point;  // the series keeps only the numbers
    if (!x.isEmpty) m_bHasX = TRUE;
    SetDataPoint(y.isEmpty ? 0.0 : y.value, x.isEmpty ? index : x.value, index);
    NotifyDataChanged(kPointsAdded);
    return index;
}

void CKTChartLongSeries::AddDataPoints(const std::vector<double>& y, const std::vector<double>* x,
                                       const std::vector<double>*, BOOL)
{
    // Stops without an error at kMaxDataPoints. Where x is missing or too short the index stands
    // in: five y values with three x values, added to an empty series, give the last two points X
    // 3 and 4. NotifyDataChanged is called once for the whole batch.
    for (size_t i = 0; i < y.size() && m_nPointCount < kMaxDataPoints; ++i) {
        const int index = m_nPointCount;
        const bool hasX = x != nullptr && i < x->size();
        if (hasX) m_bHasX = TRUE;
        SetDataPoint(y[i], hasX ? (*x)[i] : index, index);
    }
    NotifyDataChanged(kPointsAdded);
}

void CKTChartLongSeries::AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x,
                                                const std::vector<double>* size, BOOL recalc)
{
    AddDataPoints(y, x, size, recalc);
}

void CKTChartLongSeries::RemoveDataPoints(int first, int count, BOOL)
{
    if (first < 0 || first >= m_nPointCount || count <= 0) return;
    count = std::min(count, m_nPointCount - first);
    m_arY.erase(m_arY.begin() + first, m_arY.begin() + first + count);
    m_arX.erase(m_arX.begin() + first, m_arX.begin() + first + count);
    m_nPointCount -= count;
    // The ranges must not keep values that are gone.
    RecalcMinMaxValues();
    NotifyDataChanged(kPointsRemoved);
}

void CKTChartLongSeries::RemoveAllDataPoints()
{
    // Swapping with an empty vector lets the memory go, which clear() alone would not do.
    std::vector<double>().swap(m_arX);
    std::vector<double>().swap(m_arY);
    m_nPointCount = 0;
    m_bHasX = FALSE;
    m_arScreenPoints.RemoveAll();
    ResetMinMaxValues();
}

void CKTChartLongSeries::MoveDataPoints(int first, int destination, int count)
{
    if (first < 0 || first >= m_nPointCount || destination < 0 || count <= 0) return;
    count = std::min({count, m_nPointCount - first, kMaxDataPoints - destination});
    if (count <= 0) return;
    // Copied out first because source and target may overlap and Store may reallocate the arrays.
    // The source is not removed: 3 points taken from 0 to 2 in A B C D give A B A B C, and the
    // count rises to 5.
    const std::vector<double> ys(m_arY.begin() + first, m_arY.begin() + first + count);
    const std::vector<double> xs(m_arX.begin() + first, m_arX.begin() + first + count);
    for (int i = 0; i < count; ++i) Store(ys[i], xs[i], destination + i);
    RecalcMinMaxValues();
    NotifyDataChanged(kPointsMoved);
}

void CKTChartLongSeries::RecalcMinMaxValues()
{
    ResetMinMaxValues();
    for (int i = 0; i < m_nPointCount; ++i) {
        Fold(m_arX[i], CHART_VALUE_X);
        Fold(m_arY[i], CHART_VALUE_Y);
    }
}

void CKTChartLongSeries::CalcVisibleRange()
{
    const int last = m_nPointCount - 1;
    m_nFirst = 0;
    m_nLast = last;
    const CKTChartAxis* x = GetAxis(0);
    if ((m_bScatter && HasXValues()) || x == nullptr || !x->IsFixedMajorUnit()) return;
    // The lower end is one less than the axis minimum and the upper end is the maximum itself, so
    // an axis from 10 to 20 selects indexes 9 to 20, cut to the stored points. An end that is not
    // finite keeps the full range on that side.
    const double lo = x->GetMinDisplayedValue() - 1.0, hi = x->GetMaxDisplayedValue();
    if (std::isfinite(lo)) m_nFirst = static_cast<int>(std::clamp(lo, 0.0, static_cast<double>(std::max(0, last))));
    if (std::isfinite(hi)) m_nLast = static_cast<int>(std::clamp(hi, 0.0, static_cast<double>(std::max(0, last))));
    // A very short range is widened by one on each side, where points exist: 4 to 6 becomes 3 to
    // 7.
    if (m_nLast - m_nFirst < 3 && m_nPointCount > 3) {
        m_nFirst = std::max(0, m_nFirst - 1);
        m_nLast = std::min(last, m_nLast + 1);
    }
}

void CKTChartLongSeries::RecalcScreenPositions(const CKTRect& rectPlot)
{
    m_arScreenPoints.RemoveAll();
    const CKTChartAxis* xAxis = GetAxis(0);
    const CKTChartAxis* yAxis = GetAxis(1);
    if (xAxis == nullptr || yAxis == nullptr || m_nPointCount == 0) return;
    CalcVisibleRange();
    const BOOL vertical = xAxis->IsVertical();
    const double a = vertical ? xAxis->GetAxisStart().y : xAxis->GetAxisStart().x;
    const double b = vertical ? xAxis->GetAxisEnd().y : xAxis->GetAxisEnd().x;
    if (!std::isfinite(a) || !std::isfinite(b)) return;
    // The axis may run either way, so columns are counted from its smaller end. From 100 to 500.5
    // the origin is 100 and the span 400, which makes 401 columns.
    const double origin = std::trunc(std::min(a, b));
    const double span = std::trunc(std::max(a, b)) - origin;
    // One column per pixel, and never more than the axis can have.
    const int lastColumn = static_cast<int>(std::clamp(span, 0.0, 1e7));
    std::vector<Column> columns(static_cast<size_t>(lastColumn) + 1);
    if (m_bScatter) ReduceScatter(columns, origin, lastColumn, rectPlot);
    else ReduceLine(columns, origin, lastColumn);
}

void CKTChartLongSeries::ReduceScatter(std::vector<Column>& columns, double origin, int lastColumn,
                                       const CKTRect& rectPlot)
{
    const CKTChartAxis* xAxis = GetAxis(0);
    const CKTChartAxis* yAxis = GetAxis(1);
    const BOOL vertical = xAxis->IsVertical();
    const CKTChartVisualObject* chart = GetChart();
    const double scale = chart != nullptr ? std::max(chart->GetScaleRatio().cx, chart->GetScaleRatio().cy) : 1.0;
    // The scatter size at the larger of the two scale factors. Only the compact reduction uses it,
    // as the distance below which two values in a column count as one.
    const double reach = scale * m_dblScatterSize;
    const CKTRect plot(std::min(rectPlot.left, rectPlot.right), std::max(rectPlot.left, rectPlot.right),
                       std::min(rectPlot.top, rectPlot.bottom), std::max(rectPlot.top, rectPlot.bottom));
    for (int i = m_nFirst; i <= m_nLast; ++i) {
        const double c = xAxis->ValueToPoint(m_arX[i], TRUE, TRUE);
        const double d = yAxis->ValueToPoint(m_arY[i], TRUE, TRUE);
        if (!std::isfinite(c) || !std::isfinite(d)) continue;
        const double px = vertical ? d : c, py = vertical ? c : d;
        if (px < plot.left || px > plot.right || py < plot.top || py > plot.bottom) continue;
        Column& column = columns[static_cast<size_t>(std::clamp<long long>(Pixel(c) - Pixel(origin), 0, lastColumn))];
        ++column.count;
        bool duplicate = false;
        if (m_bCompactReduction) {
            // Values closer than the reach are one; cells of the reach's size
            // keep the search to the neighbouring cells.
            if (reach > 0.0) {
                // With a reach of 4, a kept value of 10 is in cell 2. A value of 13 falls in cell
                // 3, finds 10 in the cell before and is dropped, as 9 is less than 16; 15 is 5
                // away and is kept. With a reach of 0 nothing is merged.
                const long long cell = Pixel(d / reach);
                for (long long k = cell - 1; k <= cell + 1 && !duplicate; ++k) {
                    const auto found = column.near.find(k);
                    if (found == column.near.end()) continue;
                    for (double h : found->second) duplicate = duplicate || (d - h) * (d - h) < reach * reach;
                }
                if (!duplicate) column.near[cell].push_back(d);
            }
        } else {
            duplicate = !column.pixels.insert(Pixel(d)).second;
        }
        if (duplicate) continue;
        column.values.push_back(d);
        column.positionSum += c;
    }
    for (const Column& column : columns) {
        if (column.values.empty()) continue;
        // positionSum only took in the kept points, so it is divided by their number and not by
        // count. The whole column is drawn at this mean position.
        const double p = column.positionSum / static_cast<double>(column.values.size());
        for (double v : column.values) m_arScreenPoints.Add(vertical ? CKTPoint(v, p) : CKTPoint(p, v));
    }
}

void CKTChartLongSeries::ReduceLine(std::vector<Column>& columns, double origin, int lastColumn)
{
    const CKTChartAxis* xAxis = GetAxis(0);
    const CKTChartAxis* yAxis = GetAxis(1);
    // Points are grouped either by pixel column, where those on the same column merge wherever
    // they stand in the data, or in data order, which lets a line run back over itself.
    const bool byColumn = m_bMergeByColumn || !HasXValues();
    int current = 0;
    int used = 0;
    for (int i = m_nFirst; i <= m_nLast; ++i) {
        const double c = xAxis->ValueToPoint(m_arX[i], TRUE, TRUE);
        const double d = yAxis->ValueToPoint(m_arY[i], TRUE, TRUE);
        if (!std::isfinite(c) || !std::isfinite(d)) continue;
        if (byColumn) {
            const auto index = static_cast<size_t>(std::clamp<long long>(Pixel(c) - Pixel(origin), 0, lastColumn));
            columns[index].Add(d, c);
            used = lastColumn + 1;
            continue;
        }
        // In data order: a point more than a pixel from the column's mean
        // opens the next column; past the last one points merge into it.
        Column& column = columns[static_cast<size_t>(current)];
        // Positions 10.0 and 10.4 share a column with mean 10.2; 11.5 is 1.3 away and opens the
        // next. The index here is only a running number, not a pixel.
        if (column.count > 0 && std::fabs(column.positionSum / column.count - c) >= 1.0 && current < lastColumn)
            ++current;
        columns[static_cast<size_t>(current)].Add(d, c);
        used = current + 1;
    }
    OutputLine(columns, used);
}

void CKTChartLongSeries::OutputLine(const std::vector<Column>& columns, int columnCount)
{
    const CKTChartAxis* xAxis = GetAxis(0);
    const BOOL vertical = xAxis->IsVertical();
    const CKTChartAxis* yAxis = GetAxis(1);
    const bool reversed = yAxis != nullptr && yAxis->m_bReverseOrder;
    const auto put = [&](double value, double position) {
        m_arScreenPoints.Add(vertical ? CKTPoint(value, position) : CKTPoint(position, value));
    };
    const int shown = m_nLast - m_nFirst + 1;
    // One point per column is given only when the axis has fewer columns than there are points in
    // range; otherwise a column gives up to two.
    const bool compact = m_bCompactReduction && static_cast<int>(columns.size()) < shown;
    for (int k = 0; k < columnCount; ++k) {
        const Column& column = columns[static_cast<size_t>(k)];
        if (column.count == 0) continue;
        const double p = column.positionSum / column.count;
        if (compact) {
            const double larger = std::max(column.first, column.second);
            const double smaller = std::min(column.first, column.second);
            // first and second are screen coordinates, so a reversed value axis swaps which end is
            // taken. For 10, 10 and 40, case 2 gives the middle of the extremes, 25, and case 3
            // the mean of the points, 20.
            switch (m_nColumnValue) {
            case 1: put(reversed ? larger : smaller, p); break;
            case 2: put((column.first + column.second) / 2.0, p); break;
            case 3: put(column.valueSum / column.count, p); break;
            default: put(reversed ? smaller : larger, p); break;
            }
            continue;
        }
        put(column.first, p);
        // The second extreme is left out when it falls on the same pixel, as the stroke between
        // the two would have no visible length.
        if (Pixel(column.first) != Pixel(column.second)) put(column.second, p);
    }
}

BOOL CKTChartLongSeries::FindNearestPoint(const CKTPoint& point, CKTPoint& nearest, double& x, double& y) const
{
    const CKTChartAxis* xAxis = GetAxis(0);
    const CKTChartAxis* yAxis = GetAxis(1);
    const INT_PTR n = m_arScreenPoints.GetSize();
    // The search runs over reduced screen points, so x and y are read back from a pixel position
    // and may differ from the stored values. Fewer than two points count as no hit.
    if (xAxis == nullptr || yAxis == nullptr || n < 2) return FALSE;
    if (m_bScatter) {
        double best = -1.0;
        for (INT_PTR i = 0; i < n; ++i) {
            const CKTPoint& q = m_arScreenPoints[i];
            const double d = (q.x - point.x) * (q.x - point.x) + (q.y - point.y) * (q.y - point.y);
            if (best < 0.0 || d < best) {
                best = d;
                nearest = q;
            }
        }
    } else {
        const BOOL vertical = xAxis->IsVertical();
        const auto along = [vertical](const CKTPoint& p) { return vertical ? p.y : p.x; };
        const double t = along(point);
        nearest = m_arScreenPoints[n - 1];
        // Only the distance along the X axis counts, and the first match ends the search. Between
        // points at 100 and 110, 104 picks the first; 105 is as near to both and picks the second.
        // Past the last point, the last one set above stays.
        for (INT_PTR i = 0; i + 1 < n; ++i) {
            const CKTPoint& a = m_arScreenPoints[i];
            const CKTPoint& b = m_arScreenPoints[i + 1];
            const double e = along(a), f = along(b);
            if (t <= e) {
                nearest = a;
                break;
            }
            if (t < f) {
                nearest = std::fabs(t - f) > std::fabs(t - e) ? a : b;
                break;
            }
        }
    }
    x = xAxis->ValueFromPoint(nearest, 0);
    y = yAxis->ValueFromPoint(nearest, 0);
    return TRUE;
}

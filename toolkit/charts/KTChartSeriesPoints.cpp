// Adding, reading, changing and removing the points of a series over its
// two storages, and the fixed-size buffer of the newest points.
#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartErrorBarsSeries.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr int kBufferDisplayKind = 4;  // the X axis shows a window of the newest values

// An optimized array's component: 0 Y, 1 X, 3 size; null for others.
std::vector<double>* OptimizedArray(std::vector<double>& y, std::vector<double>& x, std::vector<double>& size,
                                    int component)
{
    switch (component) {
    case CHART_VALUE_Y: return &y;
    case CHART_VALUE_X: return &x;
    case CHART_VALUE_SIZE: return &size;
    default: return nullptr;
    }
}

// A copy of values cut or padded with zeros to a length.
std::vector<double> FittedTo(const std::vector<double>& values, size_t length)
{
    std::vector<double> fitted(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(std::min(length, values.size())));
    fitted.resize(length, 0.0);
    return fitted;
}

}  // namespace

// ---- Reading ----

int CKTChartSeries::GetDataPointCount() const
{
    // A virtual series is counted by its curve points, although it stores no points; code that
    // loops to this count must therefore expect null from PointObject and GetDataPointAt.
    if (IsVirtualSeries()) return static_cast<int>(GetCurvePoints().GetSize());
    if (HasOptimizedStorage()) return static_cast<int>(m_arOptimizedY.size());
    return static_cast<int>(m_arDataPoints.GetSize());
}

// A slot inside the range can still be null in object storage, after the array was enlarged or a
// run was moved out of it.
BOOL CKTChartSeries::IsDataPointStored(int index) const
{
    if (IsVirtualSeries() || index < 0 || index >= GetDataPointCount()) return FALSE;
    return HasOptimizedStorage() || m_arDataPoints[index] != nullptr;
}

// The stored object itself, or null where the series has none: a virtual or optimized series, an
// index out of range or an empty slot.
CKTChartDataPoint* CKTChartSeries::PointObject(int index) const
{
    if (IsVirtualSeries() || HasOptimizedStorage() || index < 0 || index >= m_arDataPoints.GetSize()) return nullptr;
    return m_arDataPoints[index];
}

// For optimized storage the values are copied into one scratch point that belongs to the series.
// The next call overwrites it, so two results cannot be held side by side, and changes made to it
// do not reach the arrays.
CKTChartDataPoint* CKTChartSeries::GetDataPointAt(int index) const
{
    if (IsVirtualSeries()) return nullptr;
    if (!HasOptimizedStorage()) return PointObject(index);
    if (index < 0 || index >= GetDataPointCount()) return nullptr;
    m_scratchPoint.Reset();
    for (int c : {CHART_VALUE_Y, CHART_VALUE_X, CHART_VALUE_Z, CHART_VALUE_SIZE}) {
        m_scratchPoint.SetValue(GetValue(index, c), c);
    }
    return &m_scratchPoint;
}

// Compares addresses, not values. A scratch point from GetDataPointAt therefore has no index, and
// optimized storage answers -1 at once.
int CKTChartSeries::FindDataPointIndex(const CKTChartDataPoint* point) const
{
    if (point == nullptr || HasOptimizedStorage()) return -1;
    for (INT_PTR i = 0; i < m_arDataPoints.GetSize(); ++i) {
        if (m_arDataPoints[i] == point) return static_cast<int>(i);
    }
    return -1;
}

CKTChartValue CKTChartSeries::GetValue(int index, int component) const
{
    if (IsVirtualSeries()) return CKTChartValue();
    if (HasOptimizedStorage()) {
        if (index < 0 || index >= GetDataPointCount()) return CKTChartValue();
        if (component == CHART_VALUE_Y) {
            const double y = m_arOptimizedY[index];
            // An empty Y is stored as m_dblEmptyValue, so it is recognised by an exact comparison.
            // With mode 0 the marker is returned as an ordinary number.
            if (m_nIgnoreEmptyValues != 0 && y == m_dblEmptyValue) return CKTChartValue();
            return CKTChartValue(y);
        }
        // The X and size arrays may be empty or shorter than Y; an index beyond their end reads as
        // an empty value.
        if (component == CHART_VALUE_X && index < static_cast<int>(m_arOptimizedX.size())) {
            return CKTChartValue(m_arOptimizedX[index]);
        }
        if (component == CHART_VALUE_SIZE && index < static_cast<int>(m_arOptimizedSize.size())) {
            return CKTChartValue(m_arOptimizedSize[index]);
        }
        return CKTChartValue();
    }
    const CKTChartDataPoint* point = PointObject(index);
    return point != nullptr ? point->GetValue(component) : CKTChartValue();
}

// Only a point object has a display value of its own; all other cases fall back to the stored
// value.
CKTChartValue CKTChartSeries::GetDisplayValue(int index, int component) const
{
    const CKTChartDataPoint* point = PointObject(index);
    return point != nullptr ? point->GetDisplayValue(component) : GetValue(index, component);
}

std::vector<CKTChartValue> CKTChartSeries::GetDataPointValues(int index) const
{
    if (IsVirtualSeries()) return {};
    if (!HasOptimizedStorage()) {
        const CKTChartDataPoint* point = PointObject(index);
        return point != nullptr ? point->GetValues() : std::vector<CKTChartValue>();
    }
    if (index < 0 || index >= GetDataPointCount()) return {};
    // Element n holds component n. The third stays empty, because optimized storage has no array
    // for Z.
    std::vector<CKTChartValue> values(4);
    for (int c = 0; c < 4; ++c) values[c] = GetValue(index, c);
    return values;
}

BOOL CKTChartSeries::HasXValues() const
{
    if (HasOptimizedStorage()) return !m_arOptimizedX.empty();
    return m_bHasXValues || !m_arOptimizedX.empty();
}

// Every component other than X is answered with the Z flag.
BOOL CKTChartSeries::HasOwnValues(int component) const
{
    return component == CHART_VALUE_X ? HasXValues() : HasZValues();
}

// The target is emptied and its old points deleted first, so it must not be the series' own array.
// The caller owns the copies. An index without a point still gets a blank one, which keeps the
// indexes of source and copy the same.
void CKTChartSeries::CopyDataPointsTo(CArray<CKTChartDataPoint*, CKTChartDataPoint*>& points) const
{
    for (INT_PTR i = 0; i < points.GetSize(); ++i) delete points[i];
    points.RemoveAll();
    const int count = GetDataPointCount();
    points.SetSize(count);
    for (int i = 0; i < count; ++i) {
        auto* copy = new CKTChartDataPoint;
        if (const CKTChartDataPoint* source = GetDataPointAt(i)) {
            copy->CopyFrom(*source);
            // The copies carry no linked object, so a 3-D shape stays with the point it was made
            // for.
            copy->SetLinkedObject(nullptr);
        }
        points[i] = copy;
    }
}

// ---- Adding ----

int CKTChartSeries::AddDataPoint(double y, const DAVIChartFormatSeries* format, DWORD_PTR userData)
{
    return AddDataPoint(new CKTChartDataPoint(y, CHART_VALUE_Y, userData, format));
}

int CKTChartSeries::AddDataPoint(double y, double x, double size, const DAVIChartFormatSeries* format,
                                 DWORD_PTR userData)
{
    // The constructor takes X before Y, the other way round from this method's parameters.
    return AddDataPoint(new CKTChartDataPoint(CString(), x, y, size, userData, format));
}

int CKTChartSeries::AddDataPoint(double y, double x, const DAVIChartFormatSeries* format, DWORD_PTR userData)
{
    // The constructor sets a single component, so X follows separately, before the point is added
    // and its values are folded into the ranges.
    auto* point = new CKTChartDataPoint(y, CHART_VALUE_Y, userData, format);
    point->SetValue(x, CHART_VALUE_X);
    return AddDataPoint(point);
}

int CKTChartSeries::AddDataPoint(const CString& category, double y, const DAVIChartFormatSeries* format,
                                 DWORD_PTR userData)
{
    auto* point = new CKTChartDataPoint(y, CHART_VALUE_Y, userData, format);
    point->SetLabel(category);
    return AddDataPoint(point);
}

// Works on a copy, so the caller keeps the source point.
int CKTChartSeries::AddDataPoint(const CKTChartDataPoint& source)
{
    auto* point = new CKTChartDataPoint;
    point->CopyFrom(source);
    return AddDataPoint(point);
}

// Only Y is missing here: the X value still counts towards the X range when the point is folded
// in.
int CKTChartSeries::AddEmptyDataPoint(double x, DWORD_PTR userData, const DAVIChartFormatSeries* format)
{
    auto* point = new CKTChartDataPoint(x, CHART_VALUE_X, userData, format);
    return AddDataPoint(point);
}

int CKTChartSeries::AddEmptyDataPoint(DWORD_PTR userData, const DAVIChartFormatSeries* format)
{
    auto* point = new CKTChartDataPoint;
    point->m_dwUserData = userData;
    point->SetOwnFormat(format);
    return AddDataPoint(point);
}

int CKTChartSeries::AddEmptyDataPoint(const CString& category, DWORD_PTR userData,
                                      const DAVIChartFormatSeries* format)
{
    // The category is the point's before it is added, so that it reaches the X axis.
    auto* point = new CKTChartDataPoint;
    point->m_dwUserData = userData;
    point->SetOwnFormat(format);
    point->SetLabel(category);
    return AddDataPoint(point);
}

// Takes over the point, copies its numbers into the arrays and deletes it; its label, format and
// user data are not kept.
int CKTChartSeries::AddOptimized(CKTChartDataPoint* point)
{
    const int index = GetDataPointCount();
    const CKTChartValue y = point->GetValue(CHART_VALUE_Y);
    m_arOptimizedY.push_back(y.isEmpty ? m_dblEmptyValue : y.value);
    UpdateMinMaxValue(y, CHART_VALUE_Y, index);
    // Size and X are appended only when their arrays are in use. Filling an empty one from here
    // would put this point's value at index 0 instead of its own index.
    if (!m_arOptimizedSize.empty()) {
        const CKTChartValue size = point->GetValue(CHART_VALUE_SIZE);
        m_arOptimizedSize.push_back(size.isEmpty ? 0.0 : size.value);
        UpdateMinMaxValue(size, CHART_VALUE_SIZE, index);
    }
    if (!m_arOptimizedX.empty()) {
        const CKTChartValue x = point->GetValue(CHART_VALUE_X);
        m_arOptimizedX.push_back(x.isEmpty ? 0.0 : x.value);
    }
    delete point;
    NotifyDataChanged(kPointsAdded);
    return index;
}

// Returns the slot the point landed in. In fill-first mode with size 3, points go to slots 0, 1
// and 2; the fourth deletes slot 0, the others move down, and it lands in slot 2 again. In the
// other mode each point goes to the last slot after the oldest one is dropped.
int CKTChartSeries::StorePointObject(CKTChartDataPoint* point)
{
    if (!m_bBufferEnabled) return static_cast<int>(m_arDataPoints.Add(point));
    int slot = m_nBufferSize - 1;
    if (m_bBufferFillFirst) {
        // Points removed meanwhile take the fill position back with them.
        m_nBufferPosition = std::min<int>(m_nBufferPosition, static_cast<int>(m_arDataPoints.GetSize()));
        if (m_nBufferPosition > m_nBufferSize - 1) {
            // The position is one past the last slot once the buffer is full; it steps back
            // together with the points that move down.
            --m_nBufferPosition;
            DeletePointRange(0, 1);
        }
        slot = m_nBufferPosition;
        if (m_nBufferPosition <= m_nBufferSize - 1) ++m_nBufferPosition;
    } else if (m_arDataPoints.GetSize() > 0) {
        DeletePointRange(0, 1);
    }
    // Dropping the oldest point left the array one short, so the last slot has to be made again.
    // New slots start as null.
    if (slot >= m_arDataPoints.GetSize()) m_arDataPoints.SetSize(slot + 1);
    // The slot may hold a prefilled point that is now replaced; deleting null does nothing.
    delete m_arDataPoints[slot];
    m_arDataPoints[slot] = point;
    return slot;
}

// All other overloads for single points end here. The series owns the point from the call on, and
// deletes it when it is refused because the series is full or virtual. Returns the index, or -1
// for a refused or null point.
int CKTChartSeries::AddDataPoint(CKTChartDataPoint* point)
{
    if (point == nullptr) return -1;
    if (GetDataPointCount() >= kMaxDataPoints || IsVirtualSeries()) {
        delete point;
        return -1;
    }
    if (HasOptimizedStorage()) return AddOptimized(point);
    const int index = StorePointObject(point);
    NotifyDataChanged(kPointsAdded);
    if (m_bBufferEnabled && m_bBufferUpdatesAxes) UpdateAxesForDataBuffer();
    // In buffer mode the slots move with each new point, so a category written at a fixed index
    // would soon belong to another point.
    if (!m_bBufferEnabled && !point->GetLabel().IsEmpty()) {
        if (auto* axis = dynamic_cast<CKTChartAxisX*>(GetAxis(0))) {
            if (axis->m_arCategories.GetSize() <= index) axis->m_arCategories.SetSize(index + 1);
            axis->m_arCategories[index] = point->GetLabel();
        }
    }
    FoldAddedPoint(*point, index);
    return index;
}

// Widens the ranges by one point instead of reading the whole series again.
void CKTChartSeries::FoldAddedPoint(const CKTChartDataPoint& point, int index)
{
    // In index mode a point without X still spans its index.
    if (m_bIndexMode && point.GetValue(CHART_VALUE_X).isEmpty)
        UpdateMinMaxValue(CKTChartValue(static_cast<double>(index)), CHART_VALUE_X, index);
    if (point.IsAllValuesEmpty()) {
        // With mode 0 a wholly empty point counts as a Y of zero; with other modes it adds nothing
        // to the Y range.
        if (m_nIgnoreEmptyValues == 0) UpdateMinMaxValue(CKTChartValue(0.0), CHART_VALUE_Y, index);
        return;
    }
    for (int c = 0; c < point.GetComponentCount(); ++c) {
        const CKTChartValue v = point.GetValue(c);
        // An empty X or Z must not set its flag, or the series would claim values it does not
        // have.
        if (c == CHART_VALUE_X || c == CHART_VALUE_Z) {
            if (v.isEmpty) continue;
            (c == CHART_VALUE_X ? m_bHasXValues : m_bHasZValues) = TRUE;
        } else if (v.isEmpty && m_nIgnoreEmptyValues != 0) {
            continue;
        }
        UpdateMinMaxValue(v, c, index);
    }
    if (IsColorEachPoint() && m_pChart != nullptr) m_pChart->UpdateSeriesColorIndexes(FALSE);
    if (m_pChart != nullptr) m_pChart->SetDirty();
    if (index >= 1) {
        const CKTChartValue previous = GetValue(index - 1, CHART_VALUE_X);
        const CKTChartValue x = point.GetValue(CHART_VALUE_X);
        if (!previous.isEmpty && !x.isEmpty && std::isfinite(previous.value) && std::isfinite(x.value)) {
            const double d = std::fabs(x.value - previous.value);
            // Keeps the smallest gap between neighbouring points and leaves out equal X values,
            // which would make it zero. X values 1, 4, 6 and 6 give gaps of 3 and 2, so 2 is kept.
            if (d != 0.0) m_dblMinXDistance = std::min(m_dblMinXDistance, d);
        }
    }
    m_bRangeDirty = FALSE;
}

// Appends to the object storage and drops silently what goes past kMaxDataPoints. When x or size
// is shorter than y, the remaining points simply lack that value.
void CKTChartSeries::AddDataPoints(const std::vector<double>& y, const std::vector<double>* x,
                                   const std::vector<double>* size, BOOL recalc)
{
    if (y.empty()) return;
    const INT_PTR start = m_arDataPoints.GetSize();
    const size_t room = static_cast<size_t>(std::max<INT_PTR>(0, kMaxDataPoints - start));
    const size_t count = std::min(y.size(), room);
    // Sized once for the whole batch, so the array does not grow point by point. The new slots are
    // null until the loop fills them.
    m_arDataPoints.SetSize(start + static_cast<INT_PTR>(count));
    for (size_t i = 0; i < count; ++i) {
        auto* point = new CKTChartDataPoint(y[i], CHART_VALUE_Y);
        if (x != nullptr && i < x->size()) {
            point->SetValue((*x)[i], CHART_VALUE_X);
            m_bHasXValues = TRUE;
        }
        if (size != nullptr && i < size->size()) {
            point->SetValue((*size)[i], CHART_VALUE_SIZE);
            m_bHasZValues = TRUE;
        }
        m_arDataPoints[start + static_cast<INT_PTR>(i)] = point;
    }
    NotifyDataChanged(kPointsAdded);
    if (recalc) RecalcMinMaxValues();
}

// Replaces the optimized Y array rather than appending to it, and keeps at most kMaxDataPoints
// values.
void CKTChartSeries::AddDataPointsOptimized(const std::vector<double>& y, const std::vector<double>* x,
                                            const std::vector<double>* size, BOOL recalc)
{
    const BOOL drawn3D = (m_nCategory >= 21 && m_nCategory <= 25) || m_nCategory == 29;
    // The data buffer works on point objects, and EnableDataBuffer refuses optimized storage in
    // turn, so the two never combine here. The listed categories are stored as objects as well.
    if (drawn3D || m_bBufferEnabled) {
        AddDataPoints(y, x, size, recalc);
        return;
    }
    if (y.empty()) return;
    // Index mode first, so that the new arrays are folded once, by index.
    if (CKTChartAxis* axis = GetAxis(0)) {
        axis->SetFixedIntervalWidth(m_nIndexIntervalWidth, m_nIndexIntervalStep);
        SetIndexMode(TRUE);
        axis->ShowScrollBar(TRUE, TRUE);
    }
    // The values keep their own scale: the Y axis neither zooms nor scrolls.
    if (CKTChartAxis* axis = GetAxis(1)) {
        axis->m_bEnableZoom = FALSE;
        axis->m_bEnableScroll = FALSE;
    }
    m_arOptimizedY.assign(y.begin(), y.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(y.size()),
                                                                           kMaxDataPoints));
    // X and size get exactly the length of Y: with five Y values and three X values, the last two
    // X values are zero.
    if (x != nullptr) m_arOptimizedX = FittedTo(*x, m_arOptimizedY.size());
    if (size != nullptr) m_arOptimizedSize = FittedTo(*size, m_arOptimizedY.size());
    if (recalc) RecalcMinMaxValues();
    NotifyDataChanged(kPointsAdded);
}

// ---- Changing ----

BOOL CKTChartSeries::SetValue(int index, const CKTChartValue& value, int component)
{
    if (index < 0 || index >= GetDataPointCount()) return FALSE;
    if (HasOptimizedStorage()) {
        std::vector<double>* array = OptimizedArray(m_arOptimizedY, m_arOptimizedX, m_arOptimizedSize, component);
        if (array == nullptr) return FALSE;
        // An array not in use so far is enlarged with zeros up to the index, so setting X at index
        // 4 makes the first four X values zero rather than empty.
        if (static_cast<int>(array->size()) <= index) array->resize(index + 1, 0.0);
        (*array)[index] = value.isEmpty ? (component == CHART_VALUE_Y ? m_dblEmptyValue : 0.0) : value.value;
        return TRUE;
    }
    CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr || !point->SetValue(value, component)) return FALSE;
    // An empty value sets no flag and leaves the ranges as they are.
    if (!value.isEmpty) {
        UpdateMinMaxValue(value, component, index);
        if (component == CHART_VALUE_X) m_bHasXValues = TRUE;
        if (component == CHART_VALUE_Z) m_bHasZValues = TRUE;
    }
    // Error bars follow the values they stand on.
    if (m_pErrorBars != nullptr) m_pErrorBars->Recalculate();
    return TRUE;
}

// The ranges are recalculated before the scale breaks are rebuilt, as the breaks depend on which
// values count. Without recalc the caller has to bring the ranges up to date itself.
void CKTChartSeries::SetIgnoreEmptyValues(int mode, BOOL recalc)
{
    if (mode == m_nIgnoreEmptyValues) return;
    m_nIgnoreEmptyValues = mode;
    if (recalc) RecalcMinMaxValues();
    // The automatic breaks are cut from the values the axes now count.
    RebuildScaleBreaks(GetAxis(0));
    RebuildScaleBreaks(GetAxis(1));
    if (m_pChart != nullptr) m_pChart->SetDirty(TRUE, TRUE);
}

// ---- Removing and moving ----

void CKTChartSeries::DeletePointRange(int first, int count)
{
    for (int i = first; i < first + count; ++i) delete m_arDataPoints[i];
    m_arDataPoints.RemoveAt(first, count);
}

void CKTChartSeries::RemoveDataPoints(int first, int count, BOOL freeExtra)
{
    // A virtual series has no points of its own to remove.
    if (IsVirtualSeries()) return;
    const int n = GetDataPointCount();
    // Written as a subtraction because first + count could overflow for a huge count. A range that
    // runs past the end is refused whole, not cut.
    if (first < 0 || count <= 0 || first > n - count) return;
    if (HasOptimizedStorage()) {
        for (std::vector<double>* array : {&m_arOptimizedY, &m_arOptimizedX, &m_arOptimizedSize}) {
            // The X and size arrays can be shorter than Y or empty, so the end is limited for each
            // array by itself.
            const int end = std::min(static_cast<int>(array->size()), first + count);
            if (end > first) array->erase(array->begin() + first, array->begin() + end);
        }
        // The per-index maps follow the points that move down.
        auto shift = [first, count](auto& map) {
            // With two points removed from index 3, entry 2 stays, entries 3 and 4 are dropped,
            // and entry 5 becomes entry 3.
            std::remove_reference_t<decltype(map)> moved;
            for (const auto& [index, value] : map) {
                if (index < first) moved.emplace(index, value);
                else if (index >= first + count) moved.emplace(index - count, value);
            }
            map.swap(moved);
        };
        shift(m_mapOptimizedRects);
        shift(m_mapOptimizedLabelRects);
        shift(m_mapOptimizedConnectors);
        shift(m_mapOptimizedAnchors);
        shift(m_mapOptimizedTags);
        if (freeExtra) m_arOptimizedY.shrink_to_fit();
    } else {
        DeletePointRange(first, count);
        // RemoveAt keeps the array's spare capacity; this gives it back when the caller asks for
        // it.
        if (freeExtra) m_arDataPoints.FreeExtra();
    }
    RecalcMinMaxValues();
    NotifyDataChanged(kPointsRemoved);
}

// Clears both storages whichever is in use, along with the maps kept by index. The ranges are
// reset rather than recalculated, as no values remain to read.
void CKTChartSeries::RemoveAllDataPoints()
{
    for (INT_PTR i = 0; i < m_arDataPoints.GetSize(); ++i) delete m_arDataPoints[i];
    m_arDataPoints.RemoveAll();
    m_arOptimizedY.clear();
    m_arOptimizedX.clear();
    m_arOptimizedSize.clear();
    m_mapOptimizedRects.clear();
    m_mapOptimizedLabelRects.clear();
    m_mapOptimizedConnectors.clear();
    m_mapOptimizedAnchors.clear();
    m_mapOptimizedTags.clear();
    ResetMinMaxValues();
    NotifyDataChanged(kPointsRemoved);
}

// The slots the run leaves stay null and are not closed up. Moving two points from index 0 to 2 in
// A B C D E deletes C and D and gives null, null, A, B, E.
void CKTChartSeries::MoveDataPoints(int first, int destination, int count)
{
    const int n = static_cast<int>(m_arDataPoints.GetSize());
    if (IsVirtualSeries() || HasOptimizedStorage() || first < 0 || first >= n || destination < 0 || count <= 0) return;
    // A count that runs past the end is cut to the points that are there.
    const int moved = std::min(count, n - first);
    // A run placed past the cap would grow the array beyond it.
    if (first == destination || destination > kMaxDataPoints - moved) return;
    // Take the run out, delete what it lands on, then place it: each point
    // is moved once whatever the overlap.
    std::vector<CKTChartDataPoint*> run(moved);
    for (int k = 0; k < moved; ++k) {
        run[k] = m_arDataPoints[first + k];
        m_arDataPoints[first + k] = nullptr;
    }
    // Enlarged before the loop, because it takes references into the array and a later resize
    // could move the elements.
    if (destination + moved > n) m_arDataPoints.SetSize(destination + moved);
    for (int k = 0; k < moved; ++k) {
        CKTChartDataPoint*& slot = m_arDataPoints[destination + k];
        delete slot;
        slot = run[k];
    }
    NotifyDataChanged(kPointsMoved);
}

// Growing adds null slots, not points, so readers must expect PointObject to return null there.
void CKTChartSeries::SetDataPointArraySize(int size)
{
    if (IsVirtualSeries() || size < 0 || size > kMaxDataPoints) return;
    const INT_PTR before = m_arDataPoints.GetSize();
    // The array holds plain pointers and does not delete what they point to, so the points cut off
    // are deleted before it shrinks.
    for (INT_PTR i = size; i < m_arDataPoints.GetSize(); ++i) delete m_arDataPoints[i];
    m_arDataPoints.SetSize(size);
    if (size != before) OnDataChanged(size < before ? kPointsRemoved : kPointsAdded);
}

// Changes the one array named and leaves the others at their length; GetValue copes with X or size
// being shorter than Y. New elements are zero.
void CKTChartSeries::SetOptimizedArraySize(int size, BOOL relative, int component)
{
    std::vector<double>* array = OptimizedArray(m_arOptimizedY, m_arOptimizedX, m_arOptimizedSize, component);
    if (array == nullptr) return;
    // Summed in 64 bits, so that a large relative size is turned away by the range check instead
    // of overflowing.
    const long long length = static_cast<long long>(size) + (relative ? static_cast<long long>(array->size()) : 0);
    if (length < 0 || length > kMaxDataPoints) return;
    array->resize(static_cast<size_t>(length), 0.0);
}

// ---- The data buffer ----

BOOL CKTChartSeries::EnableDataBuffer(BOOL enable, int size, BOOL fillFirst, BOOL prefill, double prefillValue)
{
    if (HasOptimizedStorage() || GetAxis(0) == nullptr) return FALSE;
    if (m_bBufferEnabled && enable) return FALSE;
    if (enable && (size < 1 || size > kMaxDataPoints)) return FALSE;
    m_bBufferEnabled = enable;
    if (!enable) {
        SetIndexMode(FALSE);
        return TRUE;
    }
    m_nBufferSize = size;
    m_nBufferPosition = 0;
    m_bBufferFillFirst = fillFirst;
    const int n = GetDataPointCount();
    // Makes the array exactly as long as the buffer, so that afterwards every slot exists; points
    // beyond the size are deleted.
    SetDataPointArraySize(size);
    if (prefill) {
        // Existing points are replaced as well. The fill position stays at 0, so in fill-first
        // mode new points overwrite the prefilled ones from the front.
        for (int i = 0; i < size; ++i) {
            delete m_arDataPoints[i];
            m_arDataPoints[i] = new CKTChartDataPoint(prefillValue, CHART_VALUE_Y);
        }
    } else if (n < size) {
        // Filling goes on behind the points already there: with 3 points in a buffer of 10, the
        // next one goes to slot 3.
        m_nBufferPosition = n;
    }
    m_bVaryColors = FALSE;
    // The X axis shows the buffer's window, indexed by this series.
    GetAxis(0)->m_nDataDisplayKind = kBufferDisplayKind;
    SetIndexMode(TRUE);
    RecalcMinMaxValues();
    // Slots are numbered from 0, so a buffer of 50 scrolls from 0 to 49.
    GetAxis(0)->SetScrollRange(0.0, size - 1.0, TRUE);
    return TRUE;
}

// Keeps the newest point in view after each addition: it moves the X window along the slots and
// adapts the Y axis only when the data calls for it.
void CKTChartSeries::UpdateAxesForDataBuffer()
{
    if (CKTChartAxis* x = GetAxis(0)) {
        x->SetMajorUnit(GetTimeScale(), TRUE);
        x->ResetZoom();
        const int n = BufferSlotsShown(*x);
        // With no extra slots this is -1, which places the newest slot at the window's end; three
        // extra slots give 2 and leave room for three more behind it.
        const int k = std::min(n, std::abs(m_nExtraIndexSlots)) - 1;
        if (m_bBufferFillFirst) {
            const int p = std::min(m_nBufferPosition, m_nBufferSize);
            // With 20 slots shown and no extra ones, a fill position of 10 keeps the window at 0.
            // At position 30 the minimum is 30 - 20 - 1 = 9, so the window ends at 29, the slot
            // filled last.
            x->SetMinDisplayedValue(m_nBufferPosition + k < n ? 0.0 : static_cast<double>(p - n + k), FALSE);
        } else {
            // The newest point is in the last slot here, so a buffer of 100 without extra slots
            // ends its window at 99.
            x->SetMaxDisplayedValue(static_cast<double>(m_nBufferSize + k), FALSE);
        }
        x->SetScrollRange(0.0, m_nBufferSize - 1.0, TRUE);
    }
    CKTChartAxis* y = GetAxis(1);
    const CKTChartValue lo = GetMinValue(CHART_VALUE_Y), hi = GetMaxValue(CHART_VALUE_Y);
    // A fixed display range is the user's to keep, and without both a minimum and a maximum there
    // is nothing to fit.
    if (y == nullptr || y->IsFixedDisplayRange() || lo.isEmpty || hi.isEmpty) return;
    // The zoom is dropped only when data lies outside the shown range; values that stay within it
    // leave the axis as it is.
    if (y->GetMinDisplayedValue() > lo.value || hi.value > y->GetMaxDisplayedValue()) y->ResetZoom();
    // A shown range wider than the data stays reachable by scrolling, a
    // zoomed axis included.
    if (lo.value > y->GetMinDisplayedValue() || y->GetMaxDisplayedValue() > hi.value)
        y->SetScrollRange(std::min(y->GetMinScrollValue(), y->GetMinDisplayedValue()),
                          std::max(y->GetMaxScrollValue(), y->GetMaxDisplayedValue()), TRUE);
}

// The result is at least 1 for an enabled buffer, as an axis that reports no units also falls back
// to the buffer size.
int CKTChartSeries::BufferSlotsShown(CKTChartAxis& x) const
{
    // Before the axis has a length, or without fixed intervals, it shows
    // the whole buffer.
    const double length = std::fabs(x.GetAxisSize());
    if (!x.IsFixedIntervalWidth() || !std::isfinite(length) || length < 1.0) return m_nBufferSize;
    // The qualified name calls the version in CKTChartAxis itself, even when the axis belongs to a
    // derived class.
    const int shown = x.CKTChartAxis::GetNumberOfUnitsToDisplay(-1);
    return shown > 0 ? shown : m_nBufferSize;
}

/*
 * Holds a sliding window in two parallel arrays, fixed indexes for X and the values for Y.
 * SetHistorySize gives both arrays their length, and the adding methods all end in SetDataPoint,
 * which shifts the values while the length stays the same. The X axis is then brought in step with
 * the window.
 */
#include "toolkit/charts/KTChartHistoricalLineSeries.h"

#include <algorithm>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartHistoricalLineSeries, CKTChartLongSeries)

namespace {

constexpr int kGrowBy = 10000;

}  // namespace

CKTChartHistoricalLineSeries::CKTChartHistoricalLineSeries()
{
    ResetHistoricalOptions();
}

CKTChartHistoricalLineSeries::CKTChartHistoricalLineSeries(CKTChartVisualObject* chart, int length,
                                                           double fillValue)
    : CKTChartLongSeries(chart, std::max(length, 1), kGrowBy)
{
    SetHistorySize(std::max(length, 1), TRUE, fillValue);
    ResetHistoricalOptions();
}

void CKTChartHistoricalLineSeries::ResetHistoricalOptions()
{
    m_bBufferUpdatesAxes = TRUE;
    m_dblTimeScale = 1.0;
    m_dblFillValue = 0.0;
    m_bFill = TRUE;
}

BOOL CKTChartHistoricalLineSeries::SetHistorySize(int length, BOOL fill, double fillValue)
{
    // Refused before anything is changed, so the old window survives a bad length.
    if (length < 1 || length > kMaxDataPoints) return FALSE;
    m_arX.assign(static_cast<size_t>(length), 0.0);
    m_arX.shrink_to_fit();
    m_arY.resize(static_cast<size_t>(length), 0.0);
    m_arY.shrink_to_fit();
    SetBufferSizeValue(length);
    // X is written only here; adding values leaves it alone.
    for (int i = 0; i < length; ++i) m_arX[i] = i;
    if (fill) std::fill(m_arY.begin(), m_arY.end(), fillValue);
    m_dblFillValue = fillValue;
    m_nPointCount = length;
    m_bFill = fill;
    RecalcMinMaxValues();
    if (CKTChartAxis* x = GetAxis(0)) {
        // The range runs over indexes, so a length of 100 scrolls from 0 to 99.
        x->SetScrollRange(0.0, length - 1.0, TRUE);
        UpdateAxesForDataBuffer();
    }
    return TRUE;
}

void CKTChartHistoricalLineSeries::SetDataPoint(double y, double, int)
{
    const int size = GetDataBufferSize();
    if (size < 1 || m_arY.size() < static_cast<size_t>(size)) return;  // no window to scroll
    // With a size of 4, adding 5 to 1, 2, 3, 4 leaves 2, 3, 4, 5. Each addition moves the whole
    // window, so its cost grows with the length.
    m_arY.erase(m_arY.begin());
    m_arY.insert(m_arY.begin() + (size - 1), y);
    Fold(y, CHART_VALUE_Y);
}

void CKTChartHistoricalLineSeries::AddValue(double y, BOOL redraw)
{
    SetDataPoint(y, 0.0, 0);
    if (m_bBufferUpdatesAxes) UpdateAxesForDataBuffer();
    if (redraw && GetChart() != nullptr) GetChart()->SetDirty(TRUE, TRUE);
}

int CKTChartHistoricalLineSeries::AddDataPoint(CKTChartDataPoint* point)
{
    if (point == nullptr) return -1;
    // The series takes ownership of the point, so Y is read before the point is deleted. An empty
    // Y enters the window as 0.
    const CKTChartValue y = point->GetValue(CHART_VALUE_Y);
    delete point;
    AddValue(y.isEmpty ? 0.0 : y.value, FALSE);
    return GetDataBufferSize() - 1;
}

void CKTChartHistoricalLineSeries::AddDataPoints(const std::vector<double>& y, const std::vector<double>*,
                                                 const std::vector<double>*, BOOL)
{
    for (double v : y) AddValue(v, FALSE);
}

void CKTChartHistoricalLineSeries::RemoveAllDataPoints()
{
    // The window is refilled rather than emptied, so its length and indexes stay valid.
    SetHistorySize(GetDataBufferSize(), TRUE, m_bFill ? m_dblFillValue : 0.0);
}

BOOL CKTChartHistoricalLineSeries::EnableDataBuffer(BOOL enable, int size, BOOL fillFirst, BOOL prefill,
                                                    double prefillValue)
{
    // Checked before the base class call, so a bad size changes nothing.
    if (enable && size < 1) return FALSE;
    // The window holds the values itself: the base keeps no prefilled points.
    const BOOL done = CKTChartSeries::EnableDataBuffer(enable, size, fillFirst, FALSE, prefillValue);
    if (enable) SetHistorySize(size, prefill, prefillValue);
    return done;
}

void CKTChartHistoricalLineSeries::SetAxis(CKTChartAxis* axis, int index)
{
    CKTChartLongSeries::SetAxis(axis, index);
    // Only the axis at index 0 shows the window.
    if (index != 0 || axis == nullptr) return;
    axis->m_nDataDisplayKind = kWindowDisplayKind;
    if (GetDataBufferSize() > 0) UpdateAxesForDataBuffer();
}

void CKTChartHistoricalLineSeries::SetAxes(CKTChartAxis* x, CKTChartAxis* y, CKTChartAxis* z)
{
    CKTChartLongSeries::SetAxes(x, y, z);
    if (x == nullptr) return;
    x->m_nDataDisplayKind = kWindowDisplayKind;
    // A fixed width already set on the axis wins over the series' interval width.
    if (!x->IsFixedIntervalWidth() && m_nIndexIntervalWidth != -1)
        x->SetFixedIntervalWidth(m_nIndexIntervalWidth, m_nIndexIntervalStep);
    if (GetDataBufferSize() < 1) return;
    x->SetScrollRange(0.0, GetDataBufferSize() - 1.0, TRUE);
    UpdateAxesForDataBuffer();
}

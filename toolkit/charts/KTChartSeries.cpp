/*
 * Ties a chart series to the objects around it: its renderer, formula, error bars and three axes.
 * The renderer and formula are owned and deleted when replaced, while the axes and chart are only
 * pointed to. Axis binding funnels through SetAxis, which stores the pointer first and then
 * adjusts the axis for optimized storage, index mode, categories and scale breaks. Index mode is
 * shared state: an axis remembers one indexed series, so binding, mode switches and destruction
 * must keep that link in step.
 */
#include "toolkit/charts/KTChartSeries.h"

#include <algorithm>
#include <cmath>

#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartErrorBarsSeries.h"
#include "toolkit/charts/KTChartTrendFormula.h"
#include "toolkit/charts/KTChartVirtualFormula.h"
#include "toolkit/charts/KTChartVisualObject.h"

IMPLEMENT_DYNCREATE(CKTChartSeries, CKTVisualDataObject)

namespace {

// Ids for the chart's GetChartAxis, not the dimension indexes of m_pAxes: X is id 2 there but slot
// 0 here, and Y is id 0 but slot 1.
constexpr int kAxisIdPrimaryY = 0;
constexpr int kAxisIdPrimaryX = 2;
constexpr int kAxisIdZ = 4;

}  // namespace

CKTChartSeries::CKTChartSeries() = default;

CKTChartSeries::CKTChartSeries(CKTChartVisualObject* chart, int category, int type)
    : m_nCategory(category), m_nType(type), m_pChart(chart)
{
    // Grouping 0 is resolved once, here: the chart's grouping, or 1 without a chart. Category 25
    // then overrides either result with 1.
    if (m_nType == 0) m_nType = chart != nullptr ? chart->m_Type : 1;
    if (m_nCategory == 25) m_nType = 1;  // a surface stands alone
}

CKTChartSeries::~CKTChartSeries()
{
    RemoveErrorBars();
    RemoveAllDataPoints();
    delete m_pChartImpl;
    m_pChartImpl = nullptr;
    delete m_pFormula;
    m_pFormula = nullptr;
    // The axes are not owned and can outlive the series, so a link back to it must be cut. A link
    // to another series stays.
    for (CKTChartAxis* axis : m_pAxes) {
        if (axis != nullptr && axis->m_pIndexedSeries == this) axis->m_pIndexedSeries = nullptr;
    }
    m_pChart = nullptr;
}

void CKTChartSeries::SetChartImpl(CKTBaseChartImpl* impl)
{
    // Without this check, setting the current renderer again would delete it and then store the
    // dangling pointer.
    if (impl == m_pChartImpl) return;
    delete m_pChartImpl;
    m_pChartImpl = impl;
}

BOOL CKTChartSeries::IsBarLikeRenderer() const
{
    if (m_pChartImpl == nullptr) return FALSE;
    const int kind = m_pChartImpl->GetRendererKind();
    return kind == CKTBaseChartImpl::kBar || kind == CKTBaseChartImpl::kBoxPlot;
}

BOOL CKTChartSeries::IsDataPointShownInLegend(int index) const
{
    const CKTChartDataPoint* point = PointObject(index);
    return point != nullptr && point->m_bVisible;
}

BOOL CKTChartSeries::IsEmptyPoint(int index) const
{
    // NaN and infinity count as empty too, even when the value is not flagged so.
    const CKTChartValue v = GetValue(index, CHART_VALUE_Y);
    return v.isEmpty || !std::isfinite(v.value);
}

void CKTChartSeries::ClearScreenPositions()
{
    for (INT_PTR i = 0; i < m_arDataPoints.GetSize(); ++i) {
        if (m_arDataPoints[i] == nullptr) continue;
        m_arDataPoints[i]->m_arScreenPoints.RemoveAll();
        m_arDataPoints[i]->m_rectScreenBounds = CKTRect();
    }
    // Rectangles of optimized points live in this map, not in point objects, so both places are
    // cleared.
    m_mapOptimizedRects.clear();
}

CKTChartAxis* CKTChartSeries::GetAxis(int index) const
{
    return index >= 0 && index < 3 ? m_pAxes[index] : nullptr;
}

void CKTChartSeries::SetAxes(CKTChartAxis* x, CKTChartAxis* y, CKTChartAxis* z)
{
    SetAxis(x, 0);
    SetAxis(y, 1);
    SetAxis(z, 2);
}

void CKTChartSeries::SetAxis(CKTChartAxis* axis, int index)
{
    if (m_pErrorBars != nullptr) m_pErrorBars->SetAxis(axis, index);
    if (index < 0 || index > 2) return;
    m_pAxes[index] = axis;
    // Only the Y axis loses zoom and scroll, and only if the optimized Y array is already filled
    // when the axis is bound.
    if (index == 1 && axis != nullptr && HasOptimizedStorage()) {
        axis->m_bEnableZoom = FALSE;
        axis->m_bEnableScroll = FALSE;
    }
    if (index == 0 && axis != nullptr) {
        UpdateAxisCategories();
        if (m_pChart != nullptr) {
            const int c = m_nCategory;
            if (CKTChartAxis* primary = m_pChart->GetChartAxis(2)) {
                // Types 11, 12, 14 and 15 pass FALSE, others TRUE. The setting goes to the chart's
                // primary X axis, whichever axis is being bound.
                primary->SetDisplayDataBetweenTickMarks(c != 11 && c != 12 && c != 14 && c != 15, FALSE);
            }
        }
        // The first indexed series keeps the axis; later ones leave the link alone.
        if (m_bIndexMode && axis->m_pIndexedSeries == nullptr) axis->m_pIndexedSeries = this;
        if (HasOptimizedStorage()) axis->SetFixedIntervalWidth(m_nIndexIntervalWidth, m_nIndexIntervalStep);
    }
    RebuildScaleBreaks(axis);
}

void CKTChartSeries::RebuildScaleBreaks(CKTChartAxis* axis) const
{
    if (axis != nullptr && m_pChart != nullptr && axis->IsScaleBreakEnabled()) axis->RebuildScaleBreaks();
}

void CKTChartSeries::ReplaceAxis(const CKTChartAxis* oldAxis, CKTChartAxis* newAxis)
{
    // Stops at the first match, so an axis bound in two slots is replaced in one only. A null old
    // axis matches the first unbound slot.
    for (int i = 0; i < 3; ++i) {
        if (m_pAxes[i] == oldAxis) {
            SetAxis(newAxis, i);
            return;
        }
    }
}

BOOL CKTChartSeries::SetCategoryText(const CString& text, int index)
{
    CKTChartDataPoint* point = PointObject(index);
    if (point == nullptr) return FALSE;
    if (auto* axis = dynamic_cast<CKTChartAxisX*>(GetAxis(0))) {
        // Grows the names just far enough: with 3 names and index 5 the size becomes 6.
        if (axis->m_arCategories.GetSize() <= index) axis->m_arCategories.SetSize(index + 1);
        axis->m_arCategories[index] = text;
    }
    point->SetLabel(text);
    return TRUE;
}

void CKTChartSeries::BindToDefaultAxes()
{
    if (m_pChart == nullptr) return;
    SetAxes(m_pChart->GetChartAxis(kAxisIdPrimaryX), m_pChart->GetChartAxis(kAxisIdPrimaryY),
            m_pChart->GetChartAxis(kAxisIdZ));
}

void CKTChartSeries::SetIndexMode(BOOL indexMode)
{
    // Optimized arrays are placed on an axis of fixed intervals, one per index.
    if (!indexMode && HasOptimizedStorage()) return;
    // Compared as truth values, so going from 1 to another nonzero value is no change and costs no
    // recalculation.
    const bool changed = (m_bIndexMode != 0) != (indexMode != 0);
    m_bIndexMode = indexMode;
    if (m_pErrorBars != nullptr) m_pErrorBars->m_bIndexMode = indexMode;
    CKTChartAxis* x = GetAxis(0);
    if (x != nullptr) {
        if (indexMode) {
            if (x->m_pIndexedSeries == nullptr) x->m_pIndexedSeries = this;
        } else if (x->m_pIndexedSeries == this) {
            // Released only by the series that holds the link; another indexed series on this axis
            // keeps it.
            x->m_pIndexedSeries = nullptr;
        }
    }
    // The X range was folded from the stored X values or from the indexes;
    // points added before the switch must not keep the other one.
    if (changed && GetDataPointCount() > 0) RecalcMinMaxValues();
}

const DAVIChartFormatSeries& CKTChartSeries::GetEffectiveFormat(int index) const
{
    const CKTChartDataPoint* point = PointObject(index);
    return point != nullptr && point->GetFormat() != nullptr ? *point->GetFormat() : m_format;
}

void CKTChartSeries::ForgetInputSeries(const CKTChartSeries* gone)
{
    if (m_pFormula != nullptr) m_pFormula->RemoveInputSeries(gone);
}

void CKTChartSeries::SetFormula(CKTChartBaseFormula* formula)
{
    if (formula == m_pFormula) return;
    delete m_pFormula;
    m_pFormula = formula;
    if (formula != nullptr) formula->m_pParentSeries = this;
}

BOOL CKTChartSeries::IsVirtualSeries() const
{
    // The cast of a null formula gives null, so a series without a formula is not virtual.
    return dynamic_cast<const CKTChartVirtualFormula*>(m_pFormula) != nullptr;
}

BOOL CKTChartSeries::IsTrendSeries() const
{
    return m_pFormula != nullptr && !IsVirtualSeries();
}

CKTChartBaseFormula* CKTChartSeries::GetFormula() const
{
    return IsVirtualSeries() ? nullptr : m_pFormula;
}

const CKTPointsArray& CKTChartSeries::GetCurvePoints() const
{
    // Only a trend formula brings its own curve; any other formula, or none, falls back to the
    // series' array. Both are returned by reference, not copied.
    if (const auto* trend = dynamic_cast<const CKTChartTrendFormula*>(m_pFormula)) return trend->GetCurvePoints();
    return m_arCurvePoints;
}

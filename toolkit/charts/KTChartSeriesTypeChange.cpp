// The series' chart type: renderer creation, the allowed changes, changes
// in place and changes into a series of another kind.
#include <algorithm>
#include <initializer_list>

#include "toolkit/charts/KTAreaChart3DImpl.h"
#include "toolkit/charts/KTAreaChartImpl.h"
#include "toolkit/charts/KTBarChart3DImpl.h"
#include "toolkit/charts/KTBarChartImpl.h"
#include "toolkit/charts/KTBubbleChartImpl.h"
#include "toolkit/charts/KTHistogramChartImpl.h"
#include "toolkit/charts/KTPieChartImpl.h"
#include "toolkit/charts/KTPolarChartImpl.h"
#include "toolkit/charts/KTPyramidChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBaseFormula.h"
#include "toolkit/charts/KTChartErrorBarsSeries.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartSurfaceSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTLineChart3DImpl.h"
#include "toolkit/charts/KTLineChartImpl.h"
#include "toolkit/charts/KTLongDataChartImpl.h"
#include "toolkit/charts/KTSurfaceChart3DImpl.h"

namespace {

// Changes the chart type of a series and builds the renderer that goes with it. ChangeChartType
// first asks CanChangeChartType, then either changes this series in place or hands over to
// ReplaceByNewKind. In place are the look switches, the bar direction switches and a change of
// grouping alone. A real change of kind creates another series, copies the state with CopyFrom,
// moves the formula, error bars and references over, and deletes the old object. Callers must
// therefore continue with the returned pointer and drop the one they called on.
bool IsOneOf(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Types drawn with the category axis upright.
bool IsSwappedAxesType(int type)
{
    return IsOneOf(type, {9, 22, 28, 29});
}

// The 2-D and 3-D looks of one kind.
bool IsLookSwitch(int from, int to)
{
    // The pairs are 2/3, 4/5 and 6/7, in either direction. The smaller type must be even: 5 to 4
    // passes, but 5 to 6 does not, because its smaller type is 5.
    return (std::min(from, to) == 2 || std::min(from, to) == 4 || std::min(from, to) == 6) &&
           std::max(from, to) == std::min(from, to) + 1;
}

bool IsBarDirectionSwitch(int from, int to)
{
    // There are two families, 8 with 9 and 28, and 21 with 22 and 29. One side of the switch has
    // to be 8 or 21, so 9 to 28 is not a direction switch.
    if (from == 8) return to == 9 || to == 28;
    if (from == 9 || from == 28) return to == 8;
    if (from == 21) return to == 22 || to == 29;
    if (from == 22 || from == 29) return to == 21;
    return false;
}

}  // namespace

// Installs a new renderer for the type in the series and returns it. A type without a branch of
// its own gets the line renderer, so a new type that needs another one must be added before the
// last else.
CKTBaseChartImpl* CKTChartSeries::CreateChartImpl(int type)
{
    CKTBaseChartImpl* impl = nullptr;
    if (type == 11)
        impl = new CKTAreaChartImpl;
    else if (type == 24)
        impl = new CKTAreaChart3DImpl;
    else if (type == 23)
        impl = new CKTLineChart3DImpl;
    else if (type == 21 || type == 22 || type == 29)
        impl = new CKTBarChart3DImpl;
    else if (type == 8 || type == 9 || type == 28)
        impl = new CKTBarChartImpl;
    else if (type == 10)
        impl = new CKTHistogramChartImpl;
    else if (type == 13)
        impl = new CKTBubbleChartImpl;
    else if (type == 16)
        impl = new CKTPolarChartImpl;
    else if (type >= 4 && type <= 7)
        impl = CKTPyramidChartImpl::CreateForType(type);
    else if (type == CKTChartSurfaceSeries::kSurfaceType)
        impl = new CKTSurfaceChart3DImpl;
    else if (CKTPieChartImpl::IsPieType(type))
        impl = CKTPieChartImpl::CreateForType(type);
    else if (type == 14 || type == 15)
        impl = new CKTLongDataChartImpl;
    else
        impl = new CKTLineChartImpl;
    SetChartImpl(impl);
    return impl;
}

CKTBaseChartImpl* CKTChartSeries::EnsureChartImpl()
{
    // An existing renderer is kept as it is, even if it was made for another type; call
    // CreateChartImpl to replace it.
    if (m_pChartImpl == nullptr) CreateChartImpl(m_nCategory);
    return m_pChartImpl;
}

BOOL CKTChartSeries::CanChangeChartType(int type) const
{
    if (type == m_nCategory) return TRUE;
    // Optimized storage is checked before the general rules, so only this list counts for it: such
    // a series of type 14 may become 8, although 14 is otherwise a type that cannot be left.
    if (HasOptimizedStorage()) return IsOneOf(type, {1, 8, 9, 10, 11, 28});
    if (IsOneOf(type, {12, 20, 27})) return FALSE;
    return !IsOneOf(m_nCategory, {14, 16, 20});
}

void CKTChartSeries::SetAxesVerticalForType(int type)
{
    const BOOL vertical = IsSwappedAxesType(type);
    // Axes 0 and 1 get the opposite orientation of axes 2 and 3. For type 9 the latter pair stands
    // upright and the former lies flat. The chart pointer must be set, which ChangeChartType
    // checks first.
    for (int id = 0; id < 4; ++id) {
        CKTChartAxis* axis = m_pChart->GetChartAxis(id);
        if (axis != nullptr) axis->SetVertical(id >= 2 ? vertical : !vertical);
    }
}

// Returns null without a chart, or when the type is refused for optimized storage. Any other
// refusal returns this series unchanged, so getting the same pointer back does not prove that the
// type changed. A different pointer means that this object has been deleted.
CKTChartSeries* CKTChartSeries::ChangeChartType(int type, int grouping, BOOL redraw, BOOL redrawFlag)
{
    if (m_pChart == nullptr) return nullptr;
    if (!CanChangeChartType(type)) return HasOptimizedStorage() ? nullptr : this;
    if (type == 25) grouping = 1;
    CKTChartAxis* yAxis = GetAxis(1);
    CKTChartAxis* xAxis = GetAxis(0);
    // Copied now because both members are overwritten below, while the zoom test and the way back
    // in ReplaceByNewKind still need the old values.
    const int oldType = m_nCategory;
    const int oldGrouping = m_nType;

    // Only the type and renderer change here; the series keeps its grouping and the grouping
    // argument is not used.
    if (IsLookSwitch(oldType, type)) {
        m_nCategory = type;
        CreateChartImpl(type);
        m_pChart->SetDirty(TRUE, redrawFlag);
        return this;
    }
    if (IsBarDirectionSwitch(oldType, type)) {
        if (oldGrouping == 3 && grouping != 3 && yAxis != nullptr) yAxis->ResetZoom();
        m_nCategory = type;
        m_nType = grouping;
        CreateChartImpl(type);
        m_nFillGradientType = GetDefaultFillGradientType();
        // The axes are turned only if the X axis does not yet stand as the new type needs it.
        // Another series may have turned them already, and a second swap would undo that.
        if (xAxis != nullptr && (xAxis->IsVertical() != 0) != IsSwappedAxesType(type)) {
            for (int id = 0; id < 4; ++id) {
                if (CKTChartAxis* axis = m_pChart->GetChartAxis(id)) axis->SwapDirection();
            }
        }
        m_pChart->SetDirty(TRUE, redraw && redrawFlag);
        return this;
    }
    // Sets the orientation outright instead of swapping it, so the result does not depend on how
    // the axes stood before.
    if ((IsSwappedAxesType(oldType) || IsSwappedAxesType(type)) && xAxis != nullptr) SetAxesVerticalForType(type);
    EnsureChartImpl();
    if (oldGrouping == 3 && grouping != 3 && yAxis != nullptr) yAxis->ResetZoom();
    if (CKTChartAxis* categories = m_pChart->GetChartAxis(2))
        categories->SetDisplayDataBetweenTickMarks(!IsOneOf(type, {11, 12, 14, 15}), FALSE);
    m_nType = grouping;
    m_nFillGradientType = GetDefaultFillGradientType();
    // The same type gets this far when only the grouping is to change; the series object stays.
    if (type == oldType) {
        m_pChart->SetDirty(TRUE, redrawFlag);
        return this;
    }
    return ReplaceByNewKind(type, grouping, oldType, oldGrouping);
}

// Works on a series that belongs to a chart. On success it ends with this object deleted, so
// everything that refers to it must be moved to the new series before that.
CKTChartSeries* CKTChartSeries::ReplaceByNewKind(int type, int grouping, int oldType, int oldGrouping)
{
    CKTChartVisualObject* chart = m_pChart;
    // Set before CopyFrom, which copies this member: the new series would otherwise take over the
    // old type.
    m_nCategory = type;
    const int position = chart->FindSeriesIndex(this);
    CKTChartSeries* created = chart->CreateSeries(type, grouping);
    if (created == nullptr) {
        // Nothing can show the type: the series stays as it was.
        m_nCategory = oldType;
        // ChangeChartType has already stored the new grouping, so it is put back along with the
        // type.
        m_nType = oldGrouping;
        return this;
    }
    OnBeforeTypeChange();
    created->CopyFrom(*this);
    // Overrides the third axis just copied: a 3-D chart supplies its axis 4, any other chart
    // leaves it unset.
    created->SetAxis(chart->IsChart3D() ? chart->GetChartAxis(4) : nullptr, 2);
    // CopyFrom created a renderer of the old class, so the one for the new type has to be
    // installed after it.
    created->CreateChartImpl(type);
    created->m_nType = grouping;
    if (!created->HasOptimizedStorage()) created->RecalcMinMaxValues();

    // The formula (a trend or virtual curve included) moves with the data.
    CKTChartBaseFormula* formula = m_pFormula;
    // Detached first, so that the old series no longer refers to the formula when it is deleted
    // below.
    m_pFormula = nullptr;
    if (formula != nullptr) created->SetFormula(formula);
    // The error bars follow the data they decorate; their formula reads
    // the new series from now on.
    if (CKTChartErrorBarsSeries* bars = m_pErrorBars) {
        m_pErrorBars = nullptr;
        created->AttachErrorBars(bars);
        if (CKTChartBaseFormula* barsFormula = bars->GetFormula()) barsFormula->ReplaceInputSeries(this, created);
    }

    if (position >= 0) chart->ReplaceSeriesAt(position, created);
    // Formulas of other series may read this one as input; without the exchange they would keep a
    // pointer to a deleted object.
    for (int i = 0; i < chart->GetDataCount(); ++i) {
        CKTChartSeries* other = chart->SeriesAt(i);
        if (other != nullptr && other->m_pFormula != nullptr) other->m_pFormula->ReplaceInputSeries(this, created);
    }
    for (int dimension = 0; dimension < 2; ++dimension) {
        CKTChartAxis* axis = GetAxis(dimension);
        // The axis remembers its indexed series by pointer, which has to move for the same reason,
        // together with the index mode.
        if (axis != nullptr && axis->m_pIndexedSeries == this) {
            axis->m_pIndexedSeries = created;
            created->m_bIndexMode = TRUE;
        }
    }
    created->NotifyDataChanged(kTypeChanged);
    delete this;
    return created;
}

// Copies data, format, names, legend state, chart and axes. The formula and error bars are not
// copied; ReplaceByNewKind moves them instead. The self test matters because the target's data is
// removed before the source is read.
void CKTChartSeries::CopyFrom(const CKTChartSeries& source)
{
    if (&source == this) return;
    m_nCategory = source.m_nCategory;
    m_nType = source.m_nType;
    RemoveAllDataPoints();
    // Both kinds of storage are emptied, since the source fills only one of them and old values in
    // the other would remain.
    m_arOptimizedY.clear();
    m_arOptimizedSize.clear();
    m_arOptimizedX.clear();
    if (source.HasOptimizedStorage()) {
        m_arOptimizedY = source.m_arOptimizedY;
        m_arOptimizedSize = source.m_arOptimizedSize;
        m_arOptimizedX = source.m_arOptimizedX;
    } else {
        source.CopyDataPointsTo(m_arDataPoints);
    }
    m_bHasXValues = source.m_bHasXValues;
    m_bHasZValues = source.m_bHasZValues;
    m_dblMinXDistance = source.m_dblMinXDistance;
    m_nIndexIntervalWidth = source.m_nIndexIntervalWidth;
    m_nIndexIntervalStep = source.m_nIndexIntervalStep;
    m_format.CopyFrom(source.m_format);
    m_strName = source.m_strName;
    m_strDefaultName = source.m_strDefaultName;
    m_dblLegendKeyToLabelDistance = source.m_dblLegendKeyToLabelDistance;
    m_rectLegendKey = source.m_rectLegendKey;
    m_rectLegendLabel = source.m_rectLegendLabel;
    m_bVisible = source.m_bVisible;
    m_bLegendVisible = source.m_bLegendVisible;
    m_bInLegend = source.m_bInLegend;
    m_bInLegendTable = source.m_bInLegendTable;
    m_bInLegendTableWhenHidden = source.m_bInLegendTableWhenHidden;
    m_bDataPointsInLegend = source.m_bDataPointsInLegend;
    // Takes the answer of IsColorEachPoint and not the source's own member, unlike m_bSkipNegative
    // below.
    m_bVaryColors = source.IsColorEachPoint();
    m_nColorIndex = source.m_nColorIndex;
    m_nCurveType = source.m_nCurveType;
    // The option itself, so a line turned into a pie keeps the default.
    m_bSkipNegative = source.m_bSkipNegative;
    CKTBaseChartImpl* impl = nullptr;
    // Makes a fresh renderer of the same class through its runtime class; none of the source
    // renderer's state is copied. If the source has none, the pointer stays null and
    // EnsureChartImpl creates one on demand.
    if (source.m_pChartImpl != nullptr)
        impl = dynamic_cast<CKTBaseChartImpl*>(source.m_pChartImpl->GetRuntimeClass()->CreateObject());
    SetChartImpl(impl);
    m_pChart = source.m_pChart;
    SetAxes(source.GetAxis(0), source.GetAxis(1), source.GetAxis(2));
    m_nIgnoreEmptyValues = source.m_nIgnoreEmptyValues;
    m_dblEmptyValue = source.GetEmptyValue();
    m_nFirstValidIndex = source.GetFirstValidIndex();
}

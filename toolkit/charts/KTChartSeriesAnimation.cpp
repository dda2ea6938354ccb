// Value animation of a series and the error bars it owns.
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartBaseFormula.h"
#include "toolkit/charts/KTChartDataPoint.h"
#include "toolkit/charts/KTChartErrorBarsSeries.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr int kStyleDefault = 0;
constexpr int kStyleNone = 1;
constexpr int kStyleGrow = 2;
constexpr int kStyleRedraw = 3;

// Styles 4 and 5 share one path: a 2-D chart is redrawn at each step, a 3-D chart has its values
// scaled.
bool IsKindStyle(int style)
{
    return style == 4 || style == 5;
}

}  // namespace

int CKTChartSeries::GetDefaultAnimatedComponent(int style) const
{
    // Component 2 is used only for styles 4 and 5 in a 3-D chart; without a chart, or with another
    // style, component 0 is animated.
    if (IsKindStyle(style) && m_pChart != nullptr) return m_pChart->IsChart3D() ? 2 : 0;
    return 0;
}

BOOL CKTChartSeries::CanStartValueAnimation(int style) const
{
    if (style == kStyleDefault) style = GetDefaultAnimationStyle();
    // Style 3 redraws from the animated value on every step, which only the
    // platform's animation manager delivers smoothly enough.
    if (style == kStyleRedraw) return CKTAnimationManager::IsWindowsAnimationAvailable();
    return style != kStyleNone;
}

BOOL CKTChartSeries::StartValueAnimation(double seconds, int style, int transition, int component)
{
    // Cleared at the start and again at the finish, so a redraw request does not carry over from
    // one animation to the next.
    m_bRedrawOnAnimation = FALSE;
    if (component == -1) component = GetDefaultAnimatedComponent(style);
    m_nAnimatedComponent = component;
    // A refusal returns before m_nAnimationStyle is written, so the style of the previous
    // animation stays in place.
    if (!CanStartValueAnimation(style)) return FALSE;
    if (style == kStyleDefault) style = GetDefaultAnimationStyle();
    m_nAnimationStyle = style;
    // The animation runs from 0 to 1, so each step's value is a fraction of the full series. The
    // style is stored beforehand because the step and finish handlers choose their path from it.
    if (!StartAnimation(0.0, 1.0, seconds, transition, nullptr, 0.0)) return FALSE;
    // The drawing reads the series' own copy of the animation state.
    m_bAnimationRunning = TRUE;
    m_dblAnimationValue = 0.0;
    return TRUE;
}

void CKTChartSeries::OnAnimationValueChanged(double, double current)
{
    // A step that arrives when no animation is running leaves the copy alone, so the 1.0 written
    // at the finish is kept.
    if (m_bAnimationRunning) m_dblAnimationValue = current;
    const int style = m_nAnimationStyle;
    if (style == kStyleRedraw) {
        if (m_pChart != nullptr) m_pChart->Redraw();
    } else if (IsKindStyle(style)) {
        if (m_pChart == nullptr) return;
        // A 2-D chart shows each step by redrawing; a 3-D one grows the values.
        if (m_pChart->IsChart3D()) AnimateValues(current, FALSE);
        else m_pChart->SetDirty(TRUE, TRUE);
    } else if (style == kStyleGrow) {
        // No chart check is needed here: AnimateValues tests the pointer itself, and the points
        // can be scaled without a chart.
        AnimateValues(current, FALSE);
    }
}

void CKTChartSeries::OnAnimationFinished()
{
    // The last picture is the whole series: the state ends before the redraw.
    m_bAnimationRunning = FALSE;
    m_dblAnimationValue = 1.0;
    const int style = m_nAnimationStyle;
    if (style == kStyleRedraw) {
        if (m_pChart != nullptr) m_pChart->Redraw();
    } else if (IsKindStyle(style)) {
        // With reset TRUE the points ignore the factor, so the 0.0 does not shrink them; their
        // display values are cleared instead.
        if (m_pChart != nullptr && m_pChart->IsChart3D()) AnimateValues(0.0, TRUE);
        else if (m_pChart != nullptr) m_pChart->SetDirty(TRUE, TRUE);
    } else if (style == kStyleGrow) {
        AnimateValues(0.0, TRUE);
    }
    // This comes last because AnimateValues reads the flag to decide whether to mark the chart
    // dirty for the final picture.
    m_bRedrawOnAnimation = FALSE;
}

// Applies one animation step, or undoes them all when reset is TRUE. A factor of 0.25 asks each
// filled point to show the animated component scaled by 0.25, then hands the same factor to the
// error bars so that both move together.
void CKTChartSeries::AnimateValues(double factor, BOOL reset)
{
    // Optimized storage skips the loop, but the error bars and the chart are still updated below.
    const int count = HasOptimizedStorage() ? 0 : GetDataPointCount();
    for (int i = 0; i < count; ++i) {
        CKTChartDataPoint* point = PointObject(i);
        if (point == nullptr) continue;
        if (reset) {
            point->ClearDisplayValues();
            continue;
        }
        // A point with no values has nothing to scale, whereas the reset above also covers such
        // points.
        if (!point->IsAllValuesEmpty()) point->ShowValuesScaled(factor, {m_nAnimatedComponent});
    }
    if (m_pErrorBars != nullptr) m_pErrorBars->AnimateValues(factor, reset);
    if (m_pChart != nullptr && m_bRedrawOnAnimation) m_pChart->SetDirty(TRUE, TRUE);
}

// ---- Error bars ----

void CKTChartSeries::AttachErrorBars(CKTChartErrorBarsSeries* bars)
{
    // The series owns its bars and deletes the old ones first, so the argument must not be the
    // object already attached. Passing null just removes the bars.
    RemoveErrorBars();
    m_pErrorBars = bars;
    if (bars != nullptr) bars->m_pParentSeries = this;
}

BOOL CKTChartSeries::AddErrorBars(const CKTChartBaseFormula& formula, int directions)
{
    // The old bars go before the new formula is known to work, so a failure below leaves the
    // series with no bars at all.
    RemoveErrorBars();
    auto* bars = new CKTChartErrorBarsSeries(m_pChart);
    AttachErrorBars(bars);
    for (int i = 0; i < 3; ++i) bars->SetAxis(GetAxis(i), i);
    bars->SetIgnoreEmptyValues(m_nIgnoreEmptyValues, TRUE);
    bars->m_bIndexMode = IsIndexMode();
    bars->SetDirections(directions);
    // The bars' formula reads this series alone.
    CObject* made = formula.GetRuntimeClass()->CreateObject();
    auto* copy = dynamic_cast<CKTChartBaseFormula*>(made);
    // This covers both a failed creation and an object of another type. Deleting null is harmless,
    // and removing the bars avoids keeping a set without a formula.
    if (copy == nullptr) {
        delete made;
        RemoveErrorBars();
        return FALSE;
    }
    copy->CopyFrom(formula);
    copy->SetInputSeries(this);
    bars->SetErrorFormula(*copy, FALSE);
    delete copy;
    return m_pErrorBars != nullptr;
}

BOOL CKTChartSeries::SetErrorBarsKind(int directions)
{
    if (m_pErrorBars == nullptr) return FALSE;
    // The directions are stored before the formula is checked, so FALSE can also mean that they
    // changed but nothing was recalculated.
    m_pErrorBars->SetDirections(directions);
    if (m_pErrorBars->GetFormula() == nullptr) return FALSE;
    m_pErrorBars->Recalculate();
    return TRUE;
}

void CKTChartSeries::NotifyDataChanged(int reason)
{
    // The bars are recalculated first, so OnDataChanged runs after they have taken in the new
    // data.
    if (m_pErrorBars != nullptr) m_pErrorBars->Recalculate();
    OnDataChanged(reason);
    // Points gone or moved: the chart lays itself out again at its next paint.
    if (m_pChart != nullptr && (reason == kPointsRemoved || reason == kPointsMoved)) m_pChart->SetDirty(TRUE, TRUE);
}

void CKTChartSeries::RemoveErrorBars()
{
    delete m_pErrorBars;
    m_pErrorBars = nullptr;
}

CKTChartValue CKTChartSeries::GetValueWithErrorBars(int index, int component) const
{
    if (index < 0 || index >= GetDataPointCount()) return CKTChartValue();
    // Only Y is replaced, and the reference point is shared by the whole series: with a reference
    // Y of 12, every valid index returns 12. An empty reference falls back to the point's own
    // value.
    if (component == CHART_VALUE_Y && m_pErrorBars != nullptr) {
        const CKTChartValue reference = m_pErrorBars->GetReferencePoint().GetValue(CHART_VALUE_Y);
        if (!reference.isEmpty) return reference;
    }
    return GetValue(index, component);
}

CKTChartValue CKTChartSeries::GetDisplayValueWithErrorBars(int index, int component) const
{
    if (index < 0 || index >= GetDataPointCount()) return CKTChartValue();
    if (component == CHART_VALUE_Y && m_pErrorBars != nullptr) {
        const CKTChartValue reference = m_pErrorBars->GetReferencePoint().GetDisplayValue(CHART_VALUE_Y);
        if (!reference.isEmpty) return reference;
    }
    return GetDisplayValue(index, component);
}

CKTPoint CKTChartSeries::GetScreenPointWithErrorBars(int index) const
{
    CKTPoint point = GetScreenPoint(index, 0);
    if (m_pErrorBars == nullptr) return point;
    const CKTChartDataPoint& reference = m_pErrorBars->GetReferencePoint();
    if (reference.GetValue(CHART_VALUE_Y).isEmpty) return point;
    const CKTPoint at = reference.m_arScreenPoints.GetSize() > 0 ? reference.m_arScreenPoints[0] : CKTPoint();
    const CKTChartAxis* x = GetAxis(0);
    // Only the coordinate along the value axis is replaced. When axis 0 is vertical, values run
    // horizontally, so x comes from the reference and y stays the point's own.
    if (x != nullptr && x->IsVertical()) point.x = at.x;
    else point.y = at.y;
    return point;
}

// The chart as a whole: its type, the colour indexes of its series, the
// custom colour sets over its theme, scale and DPI changes, and the small
// services over its axes.
#include <algorithm>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartObject.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

constexpr int kLongDataCategory = 14;
constexpr int kStockCategory = 12;
// The theme derived again from the look: no base colours of its own.
constexpr double kLookThemeValue = 0.04;
constexpr int kFirstAnimatedWipeStyle = 4;
constexpr int kLastAnimatedWipeStyle = 5;

}  // namespace

int CKTChartVisualObject::UpdateSeriesColorIndexes(BOOL redraw)
{
    int next = 0;
    for (int i = 0; i < GetDataCount(); ++i) {
        CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr) continue;
        // A plain series, one coloured by point with three points and another plain one get the
        // indexes 0, 1 and 4; the points of the second take 1 to 3.
        series->m_nColorIndex = std::max(next, 0);
        if (series->IsColorEachPoint()) {
            const int count = series->GetDataPointCount();
            for (int p = 0; p < count; ++p) series->SetDataPointColorIndex(p, next + p);
            // A series coloured by point uses up one index even without points, so the next series
            // doesn't share its colour.
            next += std::max(count, 1);
        } else {
            ++next;
        }
        // A series with its own title ends the run: the one after it starts at 0 again.
        if (series->ShowsOwnTitle()) next = 0;
    }
    m_nNextColorIndex = next;
    if (redraw) {
        Redraw();
        return 0;
    }
    return GetDataCount();
}

void CKTChartVisualObject::SetChartType(int category, int type, BOOL redraw, BOOL resetZoom)
{
    if (category == m_Category && type == m_Type) return;
    // Every series is asked before anything changes, so a single refusal leaves the whole chart as
    // it was.
    for (int i = 0; i < GetDataCount(); ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        if (series != nullptr && !series->CanChangeChartType(category)) return;
    }
    UnZoom(FALSE);
    m_Category = category;
    m_Type = type;
    m_nNextColorIndex = 0;
    if (resetZoom) UnZoomAxes(FALSE, FALSE);
    RemoveAllEffects();
    // For this category only the chart's own type changes; the series keep theirs.
    if (category != kLongDataCategory) {
        for (int i = 0; i < GetDataCount(); ++i) {
            if (CKTChartSeries* series = SeriesAt(i)) series->ChangeChartType(category, type, FALSE, FALSE);
        }
    }
    UpdateSeriesColorIndexes(FALSE);
    if (category != kStockCategory) {
        // The flag is off only during this call and then gets its former value back, so the change
        // of type doesn't alter the setting.
        const BOOL recalc = m_bRecalcRangesOnAxisChange;
        m_bRecalcRangesOnAxisChange = FALSE;
        OnAxisRangeChanged();
        m_bRecalcRangesOnAxisChange = recalc;
    }
    if (redraw) SetDirty(TRUE, TRUE);
}

// ---- custom colour sets ----

BOOL CKTChartVisualObject::SetCurrentState(int index, BOOL redraw)
{
    if (index < 0 || index >= GetStateCount()) return FALSE;
    if (index != m_nColorTheme) {
        // In edit mode the theme may hold changed colours, so they are stored in the outgoing set
        // before the new set overwrites them. m_nColorTheme must still name the old set at this
        // point.
        if (IsContainerInEditMode()) SaveCurrentState();
        // The theme is set to its own type again first, and the chosen set's colours are copied in
        // after that; the other order could lose them.
        m_Theme.SetTheme(m_Theme.GetThemeType());
        m_Theme.m_colors.CopyFrom(*m_arCustomThemes[index], TRUE);
        m_nColorTheme = index;
    }
    if (redraw) Redraw();
    return TRUE;
}

int CKTChartVisualObject::AddState(int index)
{
    // An empty list gets a first set so that there is something to copy. The first call therefore
    // leaves two sets and returns index 1.
    if (m_arCustomThemes.GetSize() == 0) m_arCustomThemes.Add(new CKTChartThemeColors);
    // An index out of range copies set 0 instead of failing.
    if (index < 0 || index >= GetStateCount()) index = 0;
    auto* copy = new CKTChartThemeColors;
    copy->CopyFrom(*m_arCustomThemes[index]);
    return static_cast<int>(m_arCustomThemes.Add(copy));
}

BOOL CKTChartVisualObject::RemoveState(int index)
{
    // The set in use can't be removed; another one must be made current first.
    if (index < 0 || index >= GetStateCount() || index == m_nColorTheme) return FALSE;
    // Later sets move down by one, so the current index follows its set: with set 3 in use,
    // removing set 1 makes it 2.
    if (index < m_nColorTheme) --m_nColorTheme;
    delete m_arCustomThemes[index];
    m_arCustomThemes.RemoveAt(index);
    return TRUE;
}

void CKTChartVisualObject::SaveCurrentState()
{
    // With no current set (-1) there is nowhere to store the colours.
    if (m_nColorTheme < 0 || m_nColorTheme >= GetStateCount()) return;
    m_arCustomThemes[m_nColorTheme]->CopyFrom(m_Theme.m_colors, FALSE, TRUE);
}

void CKTChartVisualObject::SetStateCount(int count)
{
    const int old = GetStateCount();
    if (count <= 0 || count == old) return;
    // The array holds owning pointers, so surplus sets are deleted before SetSize drops their
    // slots. When it grows, the new slots are filled at once, as other methods use the entries
    // without a null test.
    for (int i = count; i < old; ++i) delete m_arCustomThemes[i];
    m_arCustomThemes.SetSize(count);
    for (int i = old; i < count; ++i) m_arCustomThemes[i] = new CKTChartThemeColors;
    // If the current set was cut off, none is current; the colours in the theme stay as they are.
    if (m_nColorTheme >= count) m_nColorTheme = -1;
}

void CKTChartVisualObject::ReloadColorTheme()
{
    RefreshSeries();
    RefreshLegends();
    if (!m_dataTableFormat.m_bCustomInterlaceColor) m_dataTableFormat.m_brInterlaceColor = CKTBrush();
    if (m_nColorTheme >= 0 && m_nColorTheme < GetStateCount())
        m_Theme.m_colors.CopyFrom(*m_arCustomThemes[m_nColorTheme], TRUE);
}

void CKTChartVisualObject::RefreshSeries()
{
    // The series read their brushes from the theme as they draw; their
    // measured labels and the legends are made again.
    for (int i = 0; i < GetDataCount(); ++i) {
        if (CKTChartSeries* series = SeriesAt(i)) series->ResetMaxDataLabelSize();
    }
    SetDirty();
}

void CKTChartVisualObject::OnChangeVisualManager()
{
    if (!m_Theme.m_bVisualManagerColors) return;
    m_Theme.SetThemeColors(CKTColor(), CKTColor(), CKTColor(), CKTColor(), CKTColor(), kLookThemeValue, FALSE);
    Redraw();
}

// ---- scale ----

void CKTChartVisualObject::OnDpiChanged(UINT dpi)
{
    // Read before the new DPI is stored, because the ratio of the two is needed afterwards.
    const int old = GetDPI();
    CKTBaseVisualObject::OnDpiChanged(dpi);
    ScaleForDpiChange(*this, old, dpi);
}

void CKTChartVisualObject::ScaleForDpiChange(CKTBaseVisualObject& object, int oldDpi, UINT newDpi)
{
    object.SetDPI(static_cast<int>(newDpi));
    // The DPI is already set here; only the scaling is skipped when no ratio can be formed.
    if (oldDpi <= 0 || newDpi == 0) return;
    const double ratio = static_cast<double>(newDpi) / oldDpi;
    if (ratio == 1.0) return;
    const CKTSize scale = object.GetScaleRatio();
    // The scale is multiplied, not replaced, which keeps a scale set earlier: from 96 to 144 DPI
    // the ratio is 1.5, and a scale of 2 becomes 3.
    object.SetScaleRatio(CKTSize(scale.cx * ratio, scale.cy * ratio));
}

void CKTChartVisualObject::OnScaleRatioChanged(const CKTSize& oldRatio)
{
    CKTBaseVisualObject::OnScaleRatioChanged(oldRatio);
    const CKTSize ratio = GetScaleRatio();
    // The label margins belong to the old scale, so they are dropped and not multiplied.
    if (IsChart3D() && m_pDiagram3D != nullptr) m_pDiagram3D->m_szLabelMargins = CKTSize();
    m_titleFormat.SetScaleRatio(ratio);
    m_legendAreaFormat.SetScaleRatio(ratio);
    m_plotAreaFormat.SetScaleRatio(ratio);
    m_chartAreaFormat.SetScaleRatio(ratio);
    m_dataTableFormat.SetScaleRatio(ratio);
    for (int i = 0; i < GetDataCount(); ++i) {
        if (CKTChartSeries* series = SeriesAt(i)) series->OnFormatsScaleChanged(ratio);
    }
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr) m_arAxes[i]->SetScaleRatio(ratio);
    }
    // GetNext returns the current object and moves the position on, so it may be called only once
    // per pass.
    for (POSITION position = m_lstChartObjects.GetHeadPosition(); position != nullptr;)
        m_lstChartObjects.GetNext(position)->SetScaleRatio(ratio);
    SetDirty();
}

// ---- small services ----

BOOL CKTChartVisualObject::ShowAxis(int axisID, BOOL visible, BOOL alwaysVisible)
{
    CKTChartAxis* axis = GetChartAxis(axisID);
    if (axis == nullptr) return FALSE;
    axis->m_bVisible = visible;
    axis->m_bAlwaysVisible = alwaysVisible;
    SetDirty();
    return TRUE;
}

void CKTChartVisualObject::SwapAxesDirection(BOOL updateSeries)
{
    for (INT_PTR id = 0; id < m_arAxes.GetSize(); ++id) {
        // A 3-D chart turns only the axes at 0, 2 and 4; a flat chart turns every axis it has.
        if (m_arAxes[id] == nullptr || (IsChart3D() && id != 0 && id != 2 && id != 4)) continue;
        m_arAxes[id]->SwapDirection();
    }
    // Without updateSeries the series keep their old screen positions and the chart isn't marked
    // dirty, which leaves both to the caller.
    if (!updateSeries) return;
    for (int i = 0; i < GetDataCount(); ++i) {
        if (CKTChartSeries* series = SeriesAt(i)) series->ClearScreenPositions();
    }
    SetDirty();
}

double CKTChartVisualObject::DepthRowOf(const CKTChartSeries* series) const
{
    // Stacked series stand in the row their stack group shares.
    const BOOL stacked = series->m_nType == 2 || series->m_nType == 3;
    // Rows count from 1: an unstacked series at index 1 stands in row 2.
    return 1.0 + (IsOneDepthRow() || !stacked ? FindSeriesIndex(series) : series->GetDepthRow());
}

CKTPoint CKTChartVisualObject::ValueToScreenPoint(const std::vector<CKTChartValue>& values, int pointIndex,
                                                  BOOL& empty, const CKTChartSeries* series) const
{
    empty = FALSE;
    const CKTChartAxis* xAxis = series != nullptr ? series->GetAxis(0) : nullptr;
    const CKTChartAxis* yAxis = series != nullptr ? series->GetAxis(1) : nullptr;
    // The result is then a default point with empty still FALSE; empty becomes TRUE only for a
    // missing Y value that the series ignores.
    if (xAxis == nullptr || yAxis == nullptr) return CKTPoint();
    CKTChartValue y = values.empty() ? CKTChartValue() : values[0];
    if (y.isEmpty && series->GetIgnoreEmptyValues() != 0) {
        empty = TRUE;
        return CKTPoint();
    }
    double x = 0.0;
    // The values come in the order Y, X, Z, so the horizontal value of an upright chart is at
    // index 1.
    if (values.size() > 1 && !values[1].isEmpty) {
        x = values[1].value;
    } else {
        // Without an X value the point's place stands in: point 3 lies at 3 in indexed mode and at
        // 4 otherwise.
        x = xAxis->IsIndexedSeriesMode() ? pointIndex : pointIndex + 1;
        const int style = series->m_nAnimationStyle;
        // During these two styles the X made from the index is scaled by the progress: 4 at 0.5
        // becomes 2, but never less than the axis minimum. An X given by the data isn't scaled
        // here.
        if (IsChart3D() && series->IsAnimating() && style >= kFirstAnimatedWipeStyle &&
            style <= kLastAnimatedWipeStyle)
            x = std::max(x * series->m_dblAnimationValue, xAxis->GetMinDisplayedValue());
    }
    ClampValueToAxis3D(yAxis, y);
    CKTPoint point;
    // With a vertical X axis the two screen coordinates change places, as in a chart of horizontal
    // bars.
    if (xAxis->IsVertical()) {
        point.y = xAxis->ValueToPoint(x);
        point.x = yAxis->ValueToPoint(y.value);
    } else {
        point.x = xAxis->ValueToPoint(x);
        point.y = yAxis->ValueToPoint(y.value);
    }
    const CKTChartAxis* zAxis = series->GetAxis(2);
    if (IsChart3D() && zAxis != nullptr) {
        // A point without a Z value stands in the depth row of its series.
        point.z = zAxis->ValueToPoint(values.size() > 2 && !values[2].isEmpty ? values[2].value : DepthRowOf(series));
    }
    return point;
}

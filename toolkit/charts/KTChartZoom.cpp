// Zooming a chart: by the selection rectangle, by steps around a point, to
// lists of axis ranges, and back; what the series recalculate afterwards.
#include <cmath>

#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"

namespace {

// A step in ZoomByStep adds 1 / (m_nZoomFactor3D * 5) to the 3-D zoom, so with a factor of 2 ten
// steps lead from 1.0 to 2.0.
constexpr double kZoom3DStepDivisorChart = 5.0;

// True only when both ends of the scroll range are set. With one end left at the sentinel the
// range has no usable length, and Zoom then applies no maximum ratio.
BOOL IsLimited(const CKTChartAxis& axis)
{
    return axis.GetMinScrollValue() != -CKTChartAxis::kUnlimited &&
           axis.GetMaxScrollValue() != CKTChartAxis::kUnlimited;
}

CKTChartAxis* TagAxis(const CKTChartValue& value)
{
    return static_cast<CKTChartAxis*>(value.tag);
}

// Clears a flag for the length of a scope.
class FlagOffScope {
public:
    explicit FlagOffScope(BOOL& flag) : m_flag(flag), m_saved(flag) { m_flag = 0; }
    ~FlagOffScope() { m_flag = m_saved; }
    FlagOffScope(const FlagOffScope&) = delete;
    FlagOffScope& operator=(const FlagOffScope&) = delete;

private:
    BOOL& m_flag;
    BOOL m_saved;
};

}  // namespace

BOOL CKTChartVisualObject::SetZoomStep(int step)
{
    if (step < 1) return FALSE;
    m_nZoomStep = step;
    return TRUE;
}

BOOL CKTChartVisualObject::SetZoomFactor3D(int factor)
{
    // ZoomSelection3D and ZoomByStep divide by the factor, so zero has to stay out.
    if (factor < 1) return FALSE;
    m_nZoomFactor3D = factor;
    return TRUE;
}

void CKTChartVisualObject::Zoom(BOOL zoomOut)
{
    // Tested before the selection is stretched below, so a drag without width or without height
    // does nothing even when only one direction zooms.
    if (!m_bEnableZoom || m_ptSelStart.x == m_ptSelEnd.x || m_ptSelStart.y == m_ptSelEnd.y) return;
    if (IsChart3D()) {
        ZoomSelection3D(zoomOut);
        return;
    }
    // Direction 0 stretches the selection over the full plot height, 1 over the full width, and
    // another value leaves it as drawn. The members themselves change, since CollectAxisValues
    // reads them for its overlap test.
    const int direction = m_selectionFormat.m_nZoomDirection;
    if (direction == 0) {
        m_ptSelStart.y = m_rectPlotArea.top;
        m_ptSelEnd.y = m_rectPlotArea.bottom;
    } else if (direction == 1) {
        m_ptSelStart.x = m_rectPlotArea.left;
        m_ptSelEnd.x = m_rectPlotArea.right;
    }
    std::vector<CKTChartValue> froms, tos;
    CollectAxisValues(m_ptSelStart, 0, TRUE, TRUE, froms);
    CollectAxisValues(m_ptSelEnd, 0, TRUE, FALSE, tos);
    for (size_t i = 0; i < froms.size() && i < tos.size(); ++i) {
        const CKTChartAxis* axis = TagAxis(froms[i]);
        if (froms[i].isEmpty || tos[i].isEmpty || axis == nullptr) continue;
        const double f = froms[i].value, t = tos[i].value, r = std::fabs(t - f);
        if (!zoomOut) {
            const double s = axis->GetMaxScrollValue() - axis->GetMinScrollValue();
            // A selection too small for its axis is dropped as a pair while the other axes still
            // zoom: scroll range 1000, selection 5 and a maximum ratio of 100 give 200 > 100, so
            // both ends become empty.
            if (IsLimited(*axis) && r < s && s / r > axis->m_dblMaxZoomRatio) froms[i] = tos[i] = CKTChartValue();
            continue;
        }
        const double d = axis->GetMaxDisplayedValue() - axis->GetMinDisplayedValue();
        if (d == 0.0) continue;
        // Zooming out shows m_nZoomStep displayed spans plus the selection, centred on the
        // selection: displayed 0 to 100, selected 40 to 60 and step 1 give a span of 120, from -10
        // to 110.
        const double span = (m_nZoomStep + r / d) * d;
        froms[i].value = std::fmin(f, t) + r / 2.0 - span / 2.0;
        tos[i].value = froms[i].value + span;
    }
    ZoomToRanges(froms, tos, TRUE, TRUE, TRUE);
}

void CKTChartVisualObject::ZoomSelection3D(BOOL zoomOut)
{
    if (m_pDiagram3D == nullptr) return;
    CKTChartDiagram3D& diagram = *m_pDiagram3D;
    const CKTPoint around(-1.0, -1.0);  // the diagram rectangle's centre
    // The scene point under the selection's centre, taken before the zoom,
    // lands on the diagram's centre after it, however far earlier zooms
    // and pans moved the scene.
    const CKTPoint selected = diagram.ScreenToModel(
        CKTPoint((m_ptSelStart.x + m_ptSelEnd.x) / 2.0, (m_ptSelStart.y + m_ptSelEnd.y) / 2.0), around);
    const double before = diagram.GetZoom();
    diagram.SetZoom(zoomOut ? before / m_nZoomFactor3D : before * m_nZoomFactor3D);
    // The old pan is cleared first, so landed is measured without it and the distance to the
    // centre is the whole new offset: landed (340, 200) and centre (300, 150) give (-40, -50).
    diagram.m_ptOffset = CKTPoint();
    const CKTPoint landed = diagram.ModelToScreen(selected, around);
    const CKTPoint centre = diagram.GetDiagramRect().CenterPoint();
    diagram.m_ptOffset = CKTPoint(centre.x - landed.x, centre.y - landed.y, 0.0);
    SetDirty(TRUE, TRUE);
}

void CKTChartVisualObject::ZoomByStep(int steps, const CKTPoint& point)
{
    if (!m_bEnableZoom) return;
    if (IsChart3D()) {
        if (m_pDiagram3D != nullptr)
            m_pDiagram3D->SetZoom(steps / (m_nZoomFactor3D * kZoom3DStepDivisorChart) + m_pDiagram3D->GetZoom());
        SetDirty(TRUE, TRUE);
        return;
    }
    BOOL zoomed = FALSE;
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        CKTChartAxis* axis = m_arAxes[i];
        if (axis == nullptr || !axis->CanZoom()) continue;
        CKTRect bounds;
        if (axis->m_bStockValueAxis) {
            axis->GetBounds(bounds, TRUE, TRUE, TRUE);
            bounds.Normalize();
        } else {
            bounds = axis->GetPlotAreaRect();
        }
        if (bounds.PtInRect(point)) axis->Zoom(steps, &point);
        // Asked of each zoomable axis, also those not under the point, so a state saved by an
        // earlier zoom counts too and the series are then not recalculated from here.
        if (axis->IsStateSaved()) zoomed = TRUE;
    }
    if (!zoomed) OnAxisRangeChanged();
    SetDirty(TRUE, TRUE);
}

void CKTChartVisualObject::UnZoom(BOOL redraw)
{
    // The 3-D reset ignores m_bEnableZoom, the 2-D one obeys it.
    if (IsChart3D()) {
        if (m_pDiagram3D != nullptr) {
            m_pDiagram3D->SetZoom(1.0);
            m_pDiagram3D->m_ptOffset = CKTPoint();
        }
    } else {
        if (!m_bEnableZoom) return;
        for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
            if (m_arAxes[i] != nullptr && m_arAxes[i]->CanZoom()) m_arAxes[i]->UnZoom();
        }
        FlagOffScope scope(m_bRecalcRangesOnAxisChange);
        OnAxisRangeChanged();
    }
    SetDirty(TRUE, redraw);
}

void CKTChartVisualObject::UnZoomAxes(BOOL recalc, BOOL onlyZoomed)
{
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        CKTChartAxis* axis = m_arAxes[i];
        if (axis == nullptr || (onlyZoomed && !(axis->CanZoom() && axis->IsStateSaved()))) continue;
        axis->ResetZoom();
    }
    SetDirty(TRUE);
    if (!recalc) return;
    {
        FlagOffScope scope(m_bRecalcRangesOnAxisChange);
        OnAxisRangeChanged();
    }
    Redraw();
}

void CKTChartVisualObject::ZoomToRanges(std::vector<CKTChartValue>& froms, std::vector<CKTChartValue>& tos,
                                        BOOL defaultAxes, BOOL recalc, BOOL check)
{
    for (size_t i = 0; check && i < froms.size() && i < tos.size(); ++i) {
        CKTChartValue& from = froms[i];
        CKTChartValue& to = tos[i];
        if (from.isEmpty || to.isEmpty) continue;
        // The ends can arrive reversed, for instance after a drag from right to left. Whole values
        // are swapped, so the tags travel with them.
        if (from.value > to.value) std::swap(from, to);
        const CKTChartAxis* axis = TagAxis(from);
        if (axis == nullptr || axis != TagAxis(to)) continue;
        // A range wholly outside the scroll limits is emptied and its axis keeps what it shows; a
        // partial overlap passes unchanged.
        if (to.value < axis->GetMinScrollValue() || from.value > axis->GetMaxScrollValue()) from = to = CKTChartValue();
    }
    // Between the two passes an axis can hold a mixed range: going from 0-10 to 20-30 it may have
    // minimum 20 and maximum 10. NormalizeAxesRanges therefore runs after both and before the
    // series recalculate.
    ApplyAxisRanges(froms, TRUE, !defaultAxes, TRUE);
    ApplyAxisRanges(tos, FALSE, !defaultAxes, TRUE);
    NormalizeAxesRanges();
    if (!recalc) return;
    {
        FlagOffScope scope(m_bRecalcRangesOnAxisChange);
        OnAxisRangeChanged();
    }
    Redraw();
}

void CKTChartVisualObject::ApplyAxisRanges(const std::vector<CKTChartValue>& values, BOOL minimum,
                                           BOOL noDefaultAxes, BOOL onlyZoomable)
{
    static constexpr int kDefaultAxisIds[] = {0, 2, 4};
    BOOL any = FALSE;
    for (size_t i = 0; i < values.size(); ++i) {
        const CKTChartValue& value = values[i];
        if (value.isEmpty) continue;
        any = TRUE;
        CKTChartAxis* axis = TagAxis(value);
        // A value without an axis gets one from its position: the first three entries go to axis
        // ids 0, 2 and 4, later ones are skipped.
        if (axis == nullptr && !noDefaultAxes && i < 3) axis = GetChartAxis(kDefaultAxisIds[i]);
        if (axis == nullptr || !(axis->CanZoom() || !onlyZoomable)) continue;
        if (minimum)
            axis->SetMinDisplayedValue(value.value, TRUE);
        else
            axis->SetMaxDisplayedValue(value.value, TRUE);
    }
    if (any) SetDirty(TRUE);
}

void CKTChartVisualObject::NormalizeAxesRanges()
{
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr) m_arAxes[i]->NormalizeMinMax();
    }
}

void CKTChartVisualObject::OnAxisRangeChanged()
{
    for (int i = 0; i < GetDataCount(); ++i) {
        CKTChartSeries* series = SeriesAt(i);
        // Series with custom points recalculate only while the flag is on. The callers that hold a
        // FlagOffScope leave those series alone and refresh the others.
        if (series != nullptr && (!series->HasCustomPoints() || m_bRecalcRangesOnAxisChange))
            series->RecalcVisibleRange();
    }
}

void CKTChartVisualObject::CollectAxisValues(const CKTPoint& point, int rounding, BOOL selection, BOOL firstCorner,
                                             std::vector<CKTChartValue>& values) const
{
    // One entry for each axis, empty unless filled below, keeps the two corner lists parallel
    // whichever axes are skipped.
    values.assign(static_cast<size_t>(m_arAxes.GetSize()), CKTChartValue());
    CKTRect selected(m_ptSelStart.x, m_ptSelEnd.x, m_ptSelStart.y, m_ptSelEnd.y);
    selected.Normalize();
    const int direction = m_selectionFormat.m_nZoomDirection;
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        CKTChartAxis* axis = m_arAxes[i];
        if (axis == nullptr || !axis->IsScaleComputed()) continue;
        if (selection) {
            CArray<CKTRect, const CKTRect&> rects;
            const CKTRect bounds = axis->GetBoundingPlotAreaRect(rects);
            const double width = std::fmin(bounds.right, selected.right) - std::fmax(bounds.left, selected.left);
            const double height = std::fmin(bounds.bottom, selected.bottom) - std::fmax(bounds.top, selected.top);
            if (!(width > 0.0) || !(height > 0.0)) continue;
            // The selection was stretched along these axes, so they keep their range.
            if ((direction == 0 && axis->IsVertical()) || (direction == 1 && !axis->IsVertical())) continue;
        }
        int mode = rounding;
        // A reversed axis with rounding, or a date axis without, takes its mode from the corner,
        // and the two corners get opposite modes. Zoom passes 0, so there only date axes are
        // affected.
        if (axis->m_bReverseOrder && mode != 0) mode = firstCorner ? 2 : 1;
        if (mode == 0 && axis->m_bFormatAsDate) mode = firstCorner ? 1 : 2;
        CKTChartValue value(axis->ValueFromPoint(point, mode));
        value.tag = axis;
        values[static_cast<size_t>(i)] = value;
    }
}

void CKTChartVisualObject::ClampValueToAxis3D(const CKTChartAxis* axis, CKTChartValue& value) const
{
    if (!IsChart3D() || axis == nullptr || !axis->m_bClampToFixedRange || value.isEmpty) return;
    // Only a fixed bound clamps: in a fixed range of 0 to 100 the value 130 becomes 100, and with
    // just the minimum fixed it stays 130.
    if (axis->IsFixedMinimumDisplayValue() && value.value < axis->GetMinimum())
        value = CKTChartValue(axis->GetMinimum());
    else if (axis->IsFixedMaximumDisplayValue() && value.value > axis->GetMaximum())
        value = CKTChartValue(axis->GetMaximum());
}

// The chart's mouse, wheel, key and gesture input: presses start selection
// rectangles, pans, thumb and grip drags and axis border drags; moves carry
// them on while the host window holds the capture; releases end them and
// zoom; the wheel zooms or scrolls; gestures zoom and pan.
// Key states are read from the asynchronous key state at each event.
#include <cmath>

#include "platform/user/Window.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartAxisX.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/core/KTGesture.h"

namespace {

constexpr DWORD kInputAllHits = 0xFFFF;
// Windows reports one wheel notch as a delta of 120, so dividing by this turns a delta into
// notches.
constexpr int kInputWheelNotch = 120;
constexpr UINT kInputEscape = 27;

BOOL IsKeyDown(int key)
{
    // The top bit of the state means the key is down now. Codes of 0 and below are never down, so
    // 0 (no key needed) and -1 can be stored as key settings.
    return key > 0 && (::GetAsyncKeyState(key) & 0x8000) != 0;
}

// A key allows an action when it is 0 (none needed) or is down.
BOOL KeyAllows(int key)
{
    return key == 0 || IsKeyDown(key);
}

}  // namespace

// The null test matters: GetCapture returns null when no window of the thread has the capture, and
// without the test that would match a chart that has no host window.
BOOL CKTChartVisualObject::HostHasCapture() const
{
    const HWND host = GetOwnerHwnd();
    return host != nullptr && ::GetCapture() == host;
}

// Reports the chart's own drag flags, not the window capture that HostHasCapture checks. A running
// 3D rotation is not counted.
BOOL CKTChartVisualObject::IsCaptured() const
{
    return m_bSelecting || m_bPanning || m_bThumbTracking || m_bScrollBarResizing || m_bResizingAxes;
}

// Offers the press to its takers in a fixed order: the owner, scroll bars, axis borders, selection
// or pan, then 3D rotation. TRUE means that a scroll bar, border, selection or pan took it.
BOOL CKTChartVisualObject::OnMouseDown(int button, const CKTPoint& point)
{
    if (GetOwnerHwnd() == nullptr) return FALSE;
    // The owner is notified before the thumbnail test, so a thumbnail chart still reports presses
    // but starts nothing.
    if (NotifyOwner(VIVI_ON_CHART_MOUSE_DOWN, button, point) || m_bThumbnailMode) return FALSE;
    if (button == 0 && m_bEnableScroll) {
        if (HandleScrollBarPress(point)) return TRUE;
    }
    if (button == 0 && m_bEnableResizeAxes) {
        DAVIChartHitInfo hit;
        if (HitTestWithMask(point, &hit, DAVIChartHitInfo::kHitSplitGap) &&
            hit.m_hitType == DAVIChartHitInfo::kHitSplitGap)
            return StartResizeAxes(hit.m_nIndex1, hit.m_nIndex3, point);
    }
    // When click zoom needs no key, a plain press starts no selection, pan or rotation, which
    // leaves the release free for ClickZoom.
    if (m_bSelecting || (m_bEnableClickZoom && m_nClickZoomInKey == 0)) return FALSE;
    if (StartPressDrag(button, point)) return TRUE;
    // Rotation starts only after StartPressDrag has declined the press, and the result stays FALSE
    // even though a rotation may now be running.
    if (button == 0 && m_pDiagram3D != nullptr) m_pDiagram3D->StartMouseRotation(point);
    return FALSE;
}

BOOL CKTChartVisualObject::HandleScrollBarPress(const CKTPoint& point)
{
    DAVIChartHitInfo hit;
    if (!HitTestWithMask(point, &hit, kInputAllHits)) return FALSE;
    CKTChartAxis* axis = GetChartAxis(hit.m_nIndex1);
    if (hit.m_hitType == DAVIChartHitInfo::kHitScrollBar && axis != nullptr) {
        // The result of ScrollTo decides only whether to refresh. The press counts as handled
        // either way, so it can't go on to start a selection over the scroll bar.
        if (axis->ScrollTo(axis->ValueFromScrollBarPoint(point))) {
            OnAxisRangeChanged();
            SetDirty(TRUE, TRUE);
        }
        return TRUE;
    }
    if (hit.m_hitType != DAVIChartHitInfo::kHitScrollThumb) return FALSE;
    // An index of -1 is tried as a drag of the whole thumb. For the resize, index 0 becomes edge
    // flag 1, and other values become 0.
    if (hit.m_nIndex3 == -1 && StartThumbTrack(hit.m_nIndex1)) return TRUE;
    return StartScrollBarResize(hit.m_nIndex1, hit.m_nIndex3 == 0 ? 1 : 0, point, hit.m_dblValue1);
}

// Chooses between selection and pan. Selection is tested first, so it wins when one button serves
// both and its conditions hold.
BOOL CKTChartVisualObject::StartPressDrag(int button, const CKTPoint& point)
{
    if (!UsesAxes()) return FALSE;
    const BOOL zoomOrSelect = button == m_nZoomButton || button == m_nSelectionButton;
    if (!zoomOrSelect && button != m_nPanButton) return FALSE;
    // A selection starts when one of the three keys is down, or when an enabled action needs no
    // key. With a zoom-in key of 0 and zoom enabled, the zoom button alone is enough. A key of -1
    // adds nothing here, being neither down nor 0.
    const BOOL start = IsKeyDown(m_nZoomInKey) || IsKeyDown(m_nZoomOutKey) || IsKeyDown(m_nSelectionKey) ||
                       (m_nZoomInKey == 0 && m_bEnableZoom) || (m_nSelectionKey == 0 && m_bEnableSelection);
    if (start && zoomOrSelect) {
        StartSelection(point);
        RedrawSelection();
        return TRUE;
    }
    if (KeyAllows(m_nPanKey) && m_bEnablePan && button == m_nPanButton) {
        StartPan(point);
        return TRUE;
    }
    return FALSE;
}

void CKTChartVisualObject::OnMouseUp(int button, const CKTPoint& point)
{
    // Rotation ends before the host and owner checks, so an owner that handles the release can't
    // leave it running.
    if (m_pDiagram3D != nullptr && !m_pDiagram3D->GetLastMousePoint().IsNoPoint())
        m_pDiagram3D->EndMouseRotation();
    if (GetOwnerHwnd() == nullptr) return;
    if (NotifyOwner(VIVI_ON_CHART_MOUSE_UP, button, point) || m_bThumbnailMode) return;
    // Read before EndThumbTrack runs, so that ClickZoom can still tell that this release ended a
    // thumb drag.
    const BOOL thumbWasTracked = m_bThumbTracking;
    m_bPanning = 0;
    EndThumbTrack();
    if (m_bScrollBarResizing) EndScrollBarResize();
    EndResizeAxes(FALSE);
    if (!UsesAxes()) return;
    if (m_bSelecting) {
        // The release of another button leaves the selection as it is and never reaches ClickZoom.
        if (button != m_nZoomButton) return;
        if (HostHasCapture()) ::ReleaseCapture();
        EndSelection(point);
        if (m_bEnableZoom) {
            // The keys are read again at release. With a zoom-in key set but up, the zoom-out key
            // alone zooms out, and with neither down the rectangle ends without a zoom. With no
            // zoom-in key set, the zoom-out key just picks the direction.
            const BOOL out = IsKeyDown(m_nZoomOutKey);
            // A key of -1 is set but never down: only the zoom-out key then zooms.
            if (m_nZoomInKey != 0 && !IsKeyDown(m_nZoomInKey)) {
                if (out) Zoom(TRUE);
            } else {
                Zoom(out);
            }
        }
        // Zoom is given only a direction, not the rectangle, so the selection points are reset
        // after it has run.
        m_ptSelStart = m_ptSelEnd = CKTPoint();
        m_bImageCacheValid = 0;
        SetDirty(TRUE, TRUE);
        return;
    }
    ClickZoom(button, point, thumbWasTracked);
}

void CKTChartVisualObject::ClickZoom(int button, const CKTPoint& point, BOOL thumbWasTracked)
{
    // The release that ends a thumb drag must not count as a click. The scroll bar test below does
    // the same for presses that scrolled.
    if (!m_bEnableClickZoom || thumbWasTracked) return;
    DAVIChartHitInfo hit;
    if (HitTestWithMask(point, &hit, DAVIChartHitInfo::kHitScrollBar) &&
        hit.m_hitType == DAVIChartHitInfo::kHitScrollBar)
        return;
    // Zoom-in is tested first: if both directions share a button and the zoom-in key is 0, the
    // zoom-out branch is not reached.
    if (button == m_nClickZoomInButton && KeyAllows(m_nClickZoomInKey))
        ZoomByStep(m_nZoomStep, point);
    else if (button == m_nClickZoomOutButton && KeyAllows(m_nClickZoomOutKey))
        ZoomByStep(-m_nZoomStep, point);
}

void CKTChartVisualObject::OnMouseMove(const CKTPoint& point)
{
    // A mask of 0 skips hit testing on moves. Otherwise m_hitInfo is refreshed before the owner is
    // told, and an owner that handles the notice also stops this move from continuing a drag.
    if (m_dwHitTestMask != 0 && HitTest(point, &m_hitInfo) &&
        (static_cast<DWORD>(m_hitInfo.m_hitType) & m_dwHitTestMask) != 0) {
        if (NotifyOwner(VIVI_ON_CHART_MOUSE_TRACK, -1, point, TRUE)) return;
    }
    // Without the capture, a move can only feed the 3D rotation; the flagged drags stand still
    // until the host has the capture.
    if (!HostHasCapture()) {
        if (m_pDiagram3D != nullptr) m_pDiagram3D->OnMouseDrag(point);
        return;
    }
    ContinueCapturedDrag(point);
    if (!IsChart3D()) UnZoomStockAxes();
}

// The drag flags are tested independently, not as alternatives, so each one that is set gets the
// move.
void CKTChartVisualObject::ContinueCapturedDrag(const CKTPoint& point)
{
    if (m_bSelecting) UpdateSelection(point, TRUE);
    // The last point advances only after an accepted step; after a refused one it keeps the last
    // accepted position.
    if (m_bResizingAxes && OnResizeAxes(point)) m_ptResizeLast = point;
    if (m_bPanning && m_bEnableScroll) PanAxes(point);
    if (m_bThumbTracking && m_pThumbAxis != nullptr) {
        if (m_pThumbAxis->ScrollTo(m_pThumbAxis->ValueFromScrollBarPoint(point))) OnAxisRangeChanged();
        SetDirty(TRUE, TRUE);
    }
    if (m_bScrollBarResizing && m_pScrollBarAxis != nullptr &&
        m_pScrollBarAxis->ResizeThumb(point, m_nScrollBarEdge != 0, m_dblScrollBarOffset)) {
        OnAxisRangeChanged();
        SetDirty(TRUE, TRUE);
        m_ptScrollBarAnchor = point;
    }
}

// In 3D the diagram's offset follows the pointer. In 2D each axis scrolls by the value distance
// between its own pan anchor and the pointer.
void CKTChartVisualObject::PanAxes(const CKTPoint& point)
{
    if (IsChart3D()) {
        if (m_pDiagram3D == nullptr) return;
        m_pDiagram3D->m_ptOffset.x += point.x - m_ptPanLast.x;
        m_pDiagram3D->m_ptOffset.y += point.y - m_ptPanLast.y;
        m_ptPanLast = point;
        SetDirty(TRUE, TRUE);
        return;
    }
    if (!UsesAxes()) return;
    BOOL moved = FALSE;
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        CKTChartAxis* axis = m_arAxes[i];
        if (axis == nullptr) continue;
        CArray<CKTRect, const CKTRect&> rects;
        axis->GetBoundingPlotAreaRect(rects);
        BOOL inside = FALSE;
        // The start of the pan picks the axes, not the current point, so a drag that leaves the
        // plot area keeps moving the same axes.
        for (INT_PTR r = 0; r < rects.GetSize() && !inside; ++r) inside = rects[r].PtInRect(m_ptPanStart);
        if (!inside) continue;
        const CKTPoint anchor = axis->GetPanAnchor();
        // The anchor's value is brought under the pointer: with 50 at the anchor and 47 at the
        // pointer, the axis scrolls by +3. The finite test below is needed because NaN would pass
        // the comparison with zero.
        const double d = axis->ValueFromPoint(anchor) - axis->ValueFromPoint(point);
        if (d == 0.0 || !std::isfinite(d)) continue;
        const BOOL wholeSteps = axis->IsIndexedSeriesMode() || axis->IsFixedIntervalWidth();
        // Less than half a step is ignored and the anchor stays put, so slow movement adds up: 0.3
        // does nothing, but 0.6 from the same anchor on a later move scrolls.
        if (wholeSteps && std::fabs(d) < 0.5) continue;
        if (!axis->IsUsedBySeries() || !axis->ScrollBy(d, !wholeSteps)) continue;
        // Only the coordinate along the axis moves on, and only after a successful scroll.
        CKTPoint next = anchor;
        (axis->IsVertical() ? next.y : next.x) = axis->IsVertical() ? point.y : point.x;
        axis->SetPanAnchor(next);
        moved = TRUE;
    }
    if (!moved) return;
    OnAxisRangeChanged();
    SetDirty(TRUE, TRUE);
}

// Undoes the zoom of a stock-locked axis of dimension 0 once its displayed range no longer reaches
// beyond the data on both sides.
void CKTChartVisualObject::UnZoomStockAxes()
{
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        CKTChartAxis* axis = m_arAxes[i];
        if (axis == nullptr || axis->GetDimension() != 0 || !axis->IsStateSaved() || !axis->m_bStockScaleLocked)
            continue;
        double low = 0.0, high = 0.0;
        BOOL any = FALSE;
        for (int s = 0; s < GetDataCount(); ++s) {
            const CKTChartSeries* series = SeriesAt(s);
            if (series == nullptr) continue;
            // One series that is not on this axis ends the pass for the remaining axes too.
            if (series->GetAxis(0) != axis && series->GetAxis(1) != axis && series->GetAxis(2) != axis) return;
            const CKTChartValue minimum = series->GetMinValue(0);
            const CKTChartValue maximum = series->GetMaxValue(0);
            if (minimum.isEmpty || maximum.isEmpty) continue;
            // The first non-empty series sets both limits, so the starting zeros never enter the
            // range: data from 100 to 140 gives a low of 100, not 0.
            low = any ? std::fmin(low, minimum.value) : minimum.value;
            high = any ? std::fmax(high, maximum.value) : maximum.value;
            any = TRUE;
        }
        if (!any) continue;
        // Both comparisons are strict. For data from 10 to 50, a view of 5 to 60 stays, while 10
        // to 60 is unzoomed.
        if (!(axis->GetMinDisplayedValue() < low) || !(axis->GetMaxDisplayedValue() > high)) axis->UnZoom();
    }
}

void CKTChartVisualObject::OnMouseLeave()
{
    if (m_dwHitTestMask == 0) return;
    m_hitInfo = DAVIChartHitInfo();
    // The point (-1, -1) goes out with a cleared hit, so an owner tracking hits learns that
    // nothing is under the pointer any more.
    NotifyOwner(VIVI_ON_CHART_MOUSE_TRACK, -1, CKTPoint(-1.0, -1.0), TRUE);
}

BOOL CKTChartVisualObject::OnMouseWheel(const CKTPoint& point, short delta)
{
    if (IsChart3D() && m_pDiagram3D != nullptr && m_pDiagram3D->OnMouseWheel(point, delta)) {
        SetDirty(TRUE, TRUE);
        return TRUE;
    }
    if ((!UsesAxes() && !IsChart3D()) || GetOwnerHwnd() == nullptr || !m_bEnableScroll || m_nWheelMode == 0)
        return FALSE;
    // A small delta is raised to a full notch: 30 gives 1 step and -240 gives -2. A delta of 0
    // counts as +1.
    const int magnitude = delta < 0 ? std::min<int>(delta, -kInputWheelNotch) : std::max<int>(delta, kInputWheelNotch);
    const float steps = static_cast<float>(magnitude) / kInputWheelNotch;
    if (m_nWheelMode == 2) {
        // A scroll key of 0 is never down, so the wheel then scrolls only the axes that are not
        // vertical.
        const BOOL vertical = IsKeyDown(m_nWheelScrollKey);
        if (IsChart3D()) {
            if (m_pDiagram3D != nullptr) (vertical ? m_pDiagram3D->m_ptOffset.y : m_pDiagram3D->m_ptOffset.x) += steps * 10.0;
            SetDirty(TRUE, TRUE);
        } else {
            BOOL moved = FALSE, movedHorizontal = FALSE;
            for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
                CKTChartAxis* axis = m_arAxes[i];
                if (axis == nullptr || axis->IsVertical() != vertical || !axis->GetPlotAreaRect().PtInRect(point)) continue;
                if (!axis->ScrollBy(steps, FALSE)) continue;
                moved = TRUE;
                // The test is on the axis class, not its orientation, so a vertical X axis also
                // triggers OnAxisRangeChanged.
                if (axis->IsKindOf(RUNTIME_CLASS(CKTChartAxisX))) movedHorizontal = TRUE;
            }
            if (moved) {
                if (movedHorizontal) OnAxisRangeChanged();
                SetDirty(TRUE, TRUE);
            }
        }
    } else if (m_nWheelMode == 1) {
        // The product is cut to a whole number: a zoom step of 3 at 1.5 notches gives 4.
        ZoomByStep(static_cast<int>(m_nZoomStep * steps), point);
    }
    // The content may have moved under a resting pointer, so the hit is taken again without
    // waiting for a mouse move.
    if (m_dwHitTestMask != 0 && HitTest(point, &m_hitInfo) &&
        (static_cast<DWORD>(m_hitInfo.m_hitType) & m_dwHitTestMask) != 0)
        NotifyOwner(VIVI_ON_CHART_MOUSE_TRACK, -1, point, TRUE);
    return TRUE;
}

BOOL CKTChartVisualObject::OnGestureEventZoom(const CKTPoint& point, double factor)
{
    if (factor == 1.0) return FALSE;
    const double steps = factor < 1.0 ? -2.0 * (factor + 1.0) : 2.0 * (factor - 1.0);
    ZoomByStep(static_cast<int>(steps), point);
    return TRUE;
}

BOOL CKTChartVisualObject::OnGestureEventPan(const CKTPoint& point, const CKTPoint& previous, CKTSize& overshoot)
{
    const double dy = point.y - previous.y;
    // Movement of more than one unit in y makes the whole pan vertical, and its horizontal part is
    // then dropped.
    const BOOL vertical = std::fabs(dy) > 1.0;
    const double amount = vertical ? dy : point.x - previous.x;
    if (IsChart3D()) {
        if (m_pDiagram3D == nullptr) return FALSE;
        const CKTPoint before = m_pDiagram3D->m_ptOffset;
        m_pDiagram3D->m_ptOffset.x += previous.x - point.x;
        m_pDiagram3D->m_ptOffset.y += previous.y - point.y;
        m_pDiagram3D->m_ptOffset.z += previous.z - point.z;
        SetDirty(TRUE, TRUE);
        return !(m_pDiagram3D->m_ptOffset == before);
    }
    BOOL moved = FALSE, movedHorizontal = FALSE;
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        CKTChartAxis* axis = m_arAxes[i];
        if (axis == nullptr || axis->IsVertical() != vertical || !axis->ScrollBy(amount, TRUE)) continue;
        moved = TRUE;
        if (axis->IsKindOf(RUNTIME_CLASS(CKTChartAxisX))) movedHorizontal = TRUE;
    }
    if (moved) {
        if (movedHorizontal) OnAxisRangeChanged();
        SetDirty(TRUE, TRUE);
        return TRUE;
    }
    // When no axis could scroll, the whole amount is returned negated: a horizontal pan of 8 gives
    // (-8, 0). On the other paths overshoot is not written, so the caller must initialise it.
    overshoot = vertical ? CKTSize(0.0, -amount) : CKTSize(-amount, 0.0);
    return TRUE;
}

BOOL CKTChartVisualObject::OnKeyboardDown(UINT key, UINT, UINT)
{
    if (key != kInputEscape || !m_bResizingAxes) return FALSE;
    // TRUE is passed here where a mouse release passes FALSE. The cursor is then reset directly,
    // since a key press brings no mouse move to do it.
    EndResizeAxes(TRUE);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

BOOL CKTChartVisualObject::GetGestureConfig(CKTGestureConfig& config)
{
    config.EnablePan(m_bEnableScroll || m_bEnablePan, CKTGestureConfig::kAllPanBits);
    config.EnableZoom(m_bEnableZoom || m_bEnableClickZoom);
    return TRUE;
}

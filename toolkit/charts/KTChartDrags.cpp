// The chart's drags (selection rectangle, pan, scroll thumb, thumb grips,
// the border between split axes, the 3-D rotation), the cursors that show
// what a press would start, and the small series queries the input uses.
#include <cmath>

#include "platform/res/Resource.h"
#include "platform/user/Window.h"
#include "toolkit/charts/KTBaseChartImpl.h"
#include "toolkit/charts/KTChartAxis.h"
#include "toolkit/charts/KTChartDiagram3D.h"
#include "toolkit/charts/KTChartSeries.h"
#include "toolkit/charts/KTChartVisualObject.h"
#include "toolkit/charts/KTSurfaceChart3DImpl.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

constexpr UINT kVerticalGripCursor = 30985;  // IDC_KT_GRIP_V_CURSOR
constexpr UINT kHorizontalGripCursor = 30986;  // IDC_KT_GRIP_H_CURSOR
constexpr DWORD kCursorScrollBarHits = 0x1800;
constexpr DWORD kCursorSplitHits = 0xB884;
// The same bit as kRotationCursor in KTChartDiagram3DWalls.cpp, tested on the same
// m_dwMouseRotation, so the two must change together.
constexpr DWORD kCursorRotationBit = 0x4;

// The toolkit's grip cursor of an axis direction, else the system's sizing one.
HCURSOR GripCursor(BOOL vertical)
{
    HCURSOR cursor = ::LoadCursor(GetResourceModule("toolkit"),
                                  MAKEINTRESOURCE(vertical ? kVerticalGripCursor : kHorizontalGripCursor));
    return cursor != nullptr ? cursor : ::LoadCursor(nullptr, vertical ? IDC_SIZENS : IDC_SIZEWE);
}

}  // namespace

// ---- the selection rectangle ----

void CKTChartVisualObject::StartSelection(const CKTPoint& point)
{
    m_ptSelStart = m_ptSelEnd = point;
    // Direction 0 selects a range across the plot, so the rectangle takes the full height, and
    // direction 1 takes the full width. Other values leave both corners free. With direction 0, a
    // plot from 20 to 220 and a press at (50, 100), the corners are (50, 20) and (50, 220).
    const int direction = m_selectionFormat.m_nZoomDirection;
    if (direction == 0) {
        m_ptSelStart.y = m_rectPlotArea.top;
        m_ptSelEnd.y = m_rectPlotArea.bottom;
    } else if (direction == 1) {
        m_ptSelStart.x = m_rectPlotArea.left;
        m_ptSelEnd.x = m_rectPlotArea.right;
    }
    m_bSelecting = 1;
}

void CKTChartVisualObject::UpdateSelection(const CKTPoint& point, BOOL redraw)
{
    // The first move may begin the selection, so a caller need not call StartSelection before it.
    // Later moves shift only the end corner and keep the stretched side on the plot's border.
    if (!m_bSelecting) {
        StartSelection(point);
    } else {
        m_ptSelEnd = point;
        const int direction = m_selectionFormat.m_nZoomDirection;
        if (direction == 0) m_ptSelEnd.y = m_rectPlotArea.bottom;
        if (direction == 1) m_ptSelEnd.x = m_rectPlotArea.right;
    }
    if (redraw) RedrawSelection();
}

void CKTChartVisualObject::EndSelection(const CKTPoint& point)
{
    m_ptSelEnd = point;
    // Cleared before the redraw, so that the new picture is made with the selection already over.
    m_bSelecting = 0;
    RedrawSelection();
}

void CKTChartVisualObject::RedrawSelection()
{
    // The rectangle is drawn among the cached static layers.
    m_bImageCacheValid = 0;
    Redraw();
}

// ---- panning ----

void CKTChartVisualObject::StartPan(const CKTPoint& point)
{
    if (!m_bEnablePan) return;
    // Every axis gets the anchor, not just those near the pointer, before the pan is marked as
    // running.
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        if (m_arAxes[i] != nullptr) m_arAxes[i]->SetPanAnchor(point);
    }
    m_ptPanLast = m_ptPanStart = point;
    m_bPanning = 1;
}

// ---- the border between split axes ----

BOOL CKTChartVisualObject::StartResizeAxes(int axisID, int edge, const CKTPoint& point)
{
    CKTChartAxis* axis = GetChartAxis(axisID);
    if (axis == nullptr || !m_bEnableResizeAxes) return FALSE;
    m_pResizeAxis = axis;
    m_bResizeTopEdge = edge;
    // A nonzero edge means the axis's end side, which borders the next split axis, while zero
    // means its start side and the previous one. The neighbour may be null, and then this axis is
    // resized alone.
    m_pResizeAxisNeighbour = edge != 0 ? axis->GetNextSplitAxis() : axis->GetPrevSplitAxis();
    m_ptResizeLast = point;
    // The offsets are kept for a cancel: slots 0 and 1 for the axis, 2 and 3 for the neighbour.
    // The last two are filled only when there is a neighbour, so they must not be read without
    // one.
    m_dblResizeSaved[0] = axis->GetStartOffsetPercent();
    m_dblResizeSaved[1] = axis->GetEndOffsetPercent();
    if (m_pResizeAxisNeighbour != nullptr) {
        m_dblResizeSaved[2] = m_pResizeAxisNeighbour->GetStartOffsetPercent();
        m_dblResizeSaved[3] = m_pResizeAxisNeighbour->GetEndOffsetPercent();
    }
    m_bResizingAxes = 1;
    return TRUE;
}

BOOL CKTChartVisualObject::OnResizeAxes(const CKTPoint& point)
{
    if (!m_bEnableResizeAxes || m_pResizeAxis == nullptr) return FALSE;
    const CKTPoint movement(point.x - m_ptResizeLast.x, point.y - m_ptResizeLast.y);
    const BOOL endSide = m_bResizeTopEdge != 0;
    if (!m_pResizeAxis->CanResize(movement, !endSide)) return FALSE;
    CKTChartAxis* neighbour = m_pResizeAxisNeighbour;
    // Both axes are asked before either is changed, so a refusal by one cannot leave the border
    // half moved with a gap or an overlap. A refusal does not end the drag.
    if (neighbour != nullptr && !neighbour->CanResize(movement, endSide)) return FALSE;
    m_pResizeAxis->ResizeSplit(movement, endSide, m_rectPlotArea);
    // The neighbour moves its opposite side, since its start is the same border as this axis's
    // end.
    if (neighbour != nullptr) neighbour->ResizeSplit(movement, !endSide, m_rectPlotArea);
    SetDirty(TRUE, TRUE);
    return TRUE;
}

void CKTChartVisualObject::EndResizeAxes(BOOL cancel)
{
    // OnResizeAxes applies each move at once, so accepting the result needs no work here and only
    // a cancel has to write the saved offsets back. The split gap is not saved, and its current
    // value is passed through.
    if (cancel && m_pResizeAxis != nullptr) {
        m_pResizeAxis->SetAxisOffsets(m_dblResizeSaved[0], m_dblResizeSaved[1], m_pResizeAxis->GetSplitGap());
        if (m_pResizeAxisNeighbour != nullptr)
            m_pResizeAxisNeighbour->SetAxisOffsets(m_dblResizeSaved[2], m_dblResizeSaved[3],
                                                   m_pResizeAxisNeighbour->GetSplitGap());
        SetDirty(TRUE, TRUE);
    }
    m_bResizingAxes = 0;
    m_pResizeAxis = m_pResizeAxisNeighbour = nullptr;
}

// ---- the scroll thumb and its grips ----

BOOL CKTChartVisualObject::StartThumbTrack(int axisID)
{
    // A repeated start during tracking succeeds and keeps the axis already held, whatever axisID
    // says. On a refusal the pointer is cleared again, so it is not left set without a running
    // drag.
    if (m_bThumbTracking) return TRUE;
    m_pThumbAxis = GetChartAxis(axisID);
    if (m_pThumbAxis != nullptr && m_bEnableScroll && m_pThumbAxis->IsScrollBarVisible()) {
        m_bThumbTracking = 1;
        return TRUE;
    }
    m_pThumbAxis = nullptr;
    return FALSE;
}

void CKTChartVisualObject::EndThumbTrack()
{
    m_bThumbTracking = 0;
    m_pThumbAxis = nullptr;
}

BOOL CKTChartVisualObject::StartScrollBarResize(int axisID, int edge, const CKTPoint& point, double offset)
{
    if (m_bScrollBarResizing) return TRUE;
    CKTChartAxis* axis = GetChartAxis(axisID);
    // Dragging a grip depends on the zoom setting, whereas dragging the whole thumb in
    // StartThumbTrack depends on the scroll setting. The axis must also allow its thumb to be
    // resized.
    if (axis == nullptr || !m_bEnableZoom || !axis->IsScrollBarVisible() || !axis->m_bThumbResizable) return FALSE;
    m_pScrollBarAxis = axis;
    m_nScrollBarEdge = edge;
    m_ptScrollBarAnchor = point;
    m_dblScrollBarOffset = offset;
    m_bScrollBarResizing = 1;
    return TRUE;
}

void CKTChartVisualObject::EndScrollBarResize()
{
    m_bScrollBarResizing = 0;
    m_pScrollBarAxis = nullptr;
    SetDirty(TRUE, TRUE);
}

// ---- 3-D rotation ----

BOOL CKTChartVisualObject::OnRotateDiagram3D(DWORD flags, const CKTPoint& last, const CKTPoint&,
                                             const CKTPoint& point)
{
    // Offers the drag to the shown series in order, and the first that takes it ends the search.
    // FALSE tells the diagram's OnMouseDrag to turn the cube itself.
    for (int i = 0; i < GetDataCount(); ++i) {
        CKTChartSeries* series = SeriesAt(i);
        if (series == nullptr || !series->IsShown()) continue;
        // The mask keeps the two rotation directions and drops the cursor bit, so flags of 7 reach
        // the series as 3.
        if (!series->OnMouseDrag(last, point, static_cast<int>(flags & 3))) continue;
        SetDirty(TRUE, TRUE);
        return TRUE;
    }
    return FALSE;
}

// ---- cursors ----

BOOL CKTChartVisualObject::SetCursorForHit(const CKTPoint& point)
{
    if (CKTBaseVisualObject::SetCursorForHit(point)) return TRUE;
    const CKTChartDiagram3D* diagram = GetDiagram3D();
    // A last mouse point is held only between StartMouseRotation and EndMouseRotation, so the hand
    // stays for the whole rotation, ahead of the axis tests below.
    if (IsChart3D() && diagram != nullptr && !diagram->GetLastMousePoint().IsNoPoint() &&
        (diagram->m_dwMouseRotation & kCursorRotationBit) != 0) {
        ::SetCursor(GetHandCursor(globalData));
        return TRUE;
    }
    const HWND host = GetOwnerHwnd();
    if (host == nullptr || !(m_bEnableZoom || m_bEnableClickZoom || m_bEnablePan || m_bEnableResizeAxes)) return FALSE;
    const BOOL is3D = IsChart3D();
    for (INT_PTR i = 0; i < m_arAxes.GetSize(); ++i) {
        CKTChartAxis* axis = m_arAxes[i];
        if (axis == nullptr || (!is3D && !axis->IsUsedBySeries())) continue;
        CKTRect area = axis->GetPlotAreaRect();
        // The scroll bar may lie outside the plot area. Joining the two makes a pointer on the bar
        // count as inside, which the thumb test needs.
        if (axis->IsScrollBarVisible() && !axis->GetScrollBarRect().IsEmpty())
            area = area.UnionWith(axis->GetScrollBarRect());
        DAVIChartHitInfo hit;
        if ((area.PtInRect(point) || is3D) && (m_bEnableZoom || m_bEnableClickZoom || m_bEnablePan)) {
            HitTestWithMask(point, &hit, kCursorScrollBarHits);
            const BOOL onBar = (static_cast<DWORD>(hit.m_hitType) & kCursorScrollBarHits) != 0;
            // A grip is told from the rest of the thumb by an m_nIndex3 of 0 or more. It is tested
            // before click zoom and pan, which would otherwise show their own cursor over it.
            if (!is3D && hit.m_hitType == DAVIChartHitInfo::kHitScrollThumb && hit.m_nIndex3 >= 0 &&
                axis->m_bThumbResizable) {
                ::SetCursor(GripCursor(axis->IsVertical()));
                return TRUE;
            }
            if (m_bEnableClickZoom) {
                // Click zoom does not apply on the scroll bar, so no cursor is set there and FALSE
                // leaves the choice to the caller.
                if (onBar) return FALSE;
                ::SetCursor(globalUtils.GetCursorResource30978(host));
                return TRUE;
            }
            // In a flat chart the hand shows only over an axis that is scrolled. Otherwise the
            // loop goes on, as another axis may still have something to pan.
            if (m_bEnablePan && (is3D || axis->IsScrolled())) {
                ::SetCursor(GetHandCursor(globalData));
                return TRUE;
            }
        } else if (!area.PtInRect(point) && m_bEnableResizeAxes) {
            if (HitTestWithMask(point, &hit, kCursorSplitHits) && hit.m_hitType == DAVIChartHitInfo::kHitSplitGap) {
                // The hit names its own axis, which need not be the one the loop is at, so the
                // cursor's direction is taken from the hit. If that axis is not found, the
                // direction counts as not vertical.
                const CKTChartAxis* split = GetChartAxis(hit.m_nIndex1);
                ::SetCursor(globalUtils.GetSplitterCursor(split != nullptr && split->IsVertical(), host));
                return TRUE;
            }
        }
        // In 3-D the pointer is not tied to an axis's area, so the first axis present decides for
        // all.
        if (is3D) break;
    }
    return FALSE;
}

// ---- queries ----

int CKTChartVisualObject::GetVisibleSeriesCount(CRuntimeClass* rendererClass) const
{
    int count = 0;
    for (int i = 0; i < GetDataCount(); ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        const CKTBaseChartImpl* impl = series != nullptr ? series->GetChartImpl() : nullptr;
        if (series == nullptr || !series->IsShown() || impl == nullptr) continue;
        // A null class counts every shown series that has a renderer, and a given class also
        // matches renderers derived from it.
        if (rendererClass == nullptr || impl->IsKindOf(rendererClass)) ++count;
    }
    return count;
}

CKTBaseChartImpl* CKTChartVisualObject::GetFirstSeriesRenderer() const
{
    for (int i = 0; i < GetDataCount(); ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        // The search ends at the first shown series even if it has no renderer, so null does not
        // prove that no series is shown.
        if (series != nullptr && series->IsShown()) return series->GetChartImpl();
    }
    return nullptr;
}

CKTSurfaceChart3DImpl* CKTChartVisualObject::GetSurfaceRenderer() const
{
    CKTSurfaceChart3DImpl* first = nullptr;
    for (int i = 0; i < GetDataCount(); ++i) {
        const CKTChartSeries* series = SeriesAt(i);
        auto* impl = series != nullptr ? dynamic_cast<CKTSurfaceChart3DImpl*>(series->GetChartImpl()) : nullptr;
        if (impl == nullptr) continue;
        // A shown series with points wins at once. Failing that, the first surface renderer found
        // is returned, even if its series is hidden or empty: with a hidden series followed by a
        // shown one of 10 points the second is chosen, but with 0 points the first.
        if (series->IsShown() && series->GetDataPointCount() > 0) return impl;
        if (first == nullptr) first = impl;
    }
    return first;
}

// How a visual container answers the mouse, the wheel, the keyboard and
// gestures, and its edit mode: selection, dragging and sizing through the
// objects' tracking rectangles, grid snapping, nudging and Ctrl+drag copies.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/afxwin/CWnd.h"
#include "platform/user/WinEvent.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/visual/KTVisualContainer.h"
#include "toolkit/visual/KTVisualMessages.h"
#include "toolkit/visual/KTVisualHelpers.h"

namespace {

// One wheel message changes the scale by this amount, from 1.0 to 1.1 for example.
constexpr double kZoomStep = 0.1;
// How far an object dropped beyond the top or left edge still reaches into view.
constexpr double kVisibleMargin = 2.0;
constexpr double kClearInflate = 5.0;

bool IsKeyDown(int key)
{
    // The high bit tells that the key is down; the low bit is the toggle state and is ignored.
    return (::GetKeyState(key) & 0x8000) != 0;
}


bool IsSizing(int operation)
{
    // This relies on the sizing codes forming one unbroken run from kHitLeft to kHitBottomRight.
    return operation >= CKTBaseVisualObject::kHitLeft && operation <= CKTBaseVisualObject::kHitBottomRight;
}

// The minimum size of an object, 1 x 1 when either side has none.
CKTSize EffectiveMinSize(const CKTBaseVisualObject& object)
{
    const CKTSize min = object.GetMinSize();
    // One missing side drops the other as well: a minimum of 0 x 40 counts as 1 x 1.
    if (min.cx == 0.0 || min.cy == 0.0) return CKTSize(1.0, 1.0);
    return min;
}

bool IsBelowMin(const CKTRect& rect, const CKTSize& min)
{
    // Absolute sizes are compared because an object may have an inverted rectangle with a negative
    // width or height.
    return std::fabs(rect.Width()) < min.cx || std::fabs(rect.Height()) < min.cy;
}

// The multiple of step next to v (a tie and a negative value go towards zero).
double SnapValue(double v, int step)
{
    // The step must be positive, as it is a divisor. With a step of 5, 17 lies 2 above 15 and 3
    // below 20 and gives 15, while 18 gives 20. For -18 the lower multiple is already -15, which
    // is kept.
    const int t = static_cast<int>(v);
    const int m = t - (t % step);
    return v - m > (m + step) - v ? m + step : m;
}

}  // namespace

void CKTVisualContainer::ResetDragPoints()
{
    // NoPoint is the mark for no drag in progress, and the mouse and keyboard handlers test
    // m_ptDragStart for it.
    m_ptDragStart = m_ptDragCurrent = m_ptButtonDown = CKTPoint::NoPoint();
}

// Tells the window that owns the host, or else its parent, with the container as LPARAM.
// SendMessage returns only after the receiver has finished, so its handler may already have
// changed objects or selection when the caller goes on.
void CKTVisualContainer::SendToOwner(UINT message, WPARAM wParam)
{
    if (m_pWndOwner == nullptr || m_pWndOwner->GetSafeHwnd() == nullptr) return;
    const HWND host = m_pWndOwner->GetSafeHwnd();
    HWND target = ::GetWindow(host, GW_OWNER);
    if (target == nullptr) target = ::GetParent(host);
    if (target == nullptr) return;
    DispatchScope scope(*this);
    ::SendMessage(target, message, wParam, reinterpret_cast<LPARAM>(this));
}

// ---- selection ----

void CKTVisualContainer::Select(CKTBaseVisualObject* object, BOOL add)
{
    if (object == nullptr) return;
    if (!IsSelected(object)) {
        // Without add, or with single selection in force, the new object replaces the selection.
        if (!add || (m_uiEditOptions & kSingleSelection) != 0) ClearSelection(TRUE);
        object->SetSelected(TRUE);
        m_lstSelected.AddTail(object);
        return;
    }
    // For an object already selected, add works as a toggle and removes it. Without add nothing
    // changes, so pressing on one of several selected objects keeps them together for a drag.
    if (add) {
        object->SetSelected(FALSE);
        RemoveFromSelection(object);
    }
}

void CKTVisualContainer::RemoveFromSelection(CKTBaseVisualObject* object)
{
    if (POSITION pos = m_lstSelected.Find(object)) m_lstSelected.RemoveAt(pos);
}

void CKTVisualContainer::ClearSelection(BOOL redraw)
{
    if (!m_bEditMode) return;
    // The walk goes over the objects and not over the selection list, so each selected flag is
    // cleared even where the list does not hold the object.
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
        CKTBaseVisualObject* object = m_arObjects[i];
        const BOOL was = object->IsSelected();
        object->SetSelected(FALSE);
        if (!was) continue;
        CKTRect area = object->GetRect();
        area.Normalize();
        // The repaint area reaches past the object on each side, so marks drawn just outside its
        // rectangle are erased too.
        area.Inflate(kClearInflate, kClearInflate);
        object->InvalidateRect(area);
    }
    m_lstSelected.RemoveAll();
    // UpdateWindow paints the invalid areas at once instead of waiting for the next paint message.
    if (redraw && m_pWndOwner != nullptr && m_pWndOwner->GetSafeHwnd() != nullptr)
        ::UpdateWindow(m_pWndOwner->GetSafeHwnd());
}

void CKTVisualContainer::OnSelChanged()
{
    if (globalData.bAccessibility && !m_lstSelected.IsEmpty() && m_pWndOwner != nullptr &&
        m_pWndOwner->GetSafeHwnd() != nullptr) {
        CKTBaseVisualObject* first = m_lstSelected.GetHead();
        const int index = FindIndex(first);
        // Accessible children count from 1, so the object at index 0 is child 1. Child 0 stands
        // for the container itself and is used when the object is hidden or not found.
        const LONG child = first->IsVisible() && index >= 0 ? index + 1 : 0;
        globalData.NotifyWinEvent(EVENT_OBJECT_FOCUS, m_pWndOwner->GetSafeHwnd(), OBJID_CLIENT, child);
    }
    SendToOwner(VIVI_CONTAINER_SELCHANGED, 0);
}

void CKTVisualContainer::NotifyObjectMove(BOOL moved, BOOL changed)
{
    // The notice after a move tells in wParam whether an object really changed; the one before it
    // carries 0.
    if (moved)
        SendToOwner(VIVI_CONTAINER_OBJECT_MOVED, changed);
    else
        SendToOwner(VIVI_CONTAINER_BEFORE_OBJECT_MOVE, 0);
}

// ---- the mouse ----

BOOL CKTVisualContainer::OnMouseDown(int button, const CKTPoint& point)
{
    DispatchScope scope(*this);
    // The press is kept apart from m_ptDragStart, which moves along during a drag. The drag
    // threshold is measured from here.
    m_ptButtonDown = point;
    CKTBaseVisualObject* object = GetFromDoublePoint(point);
    // The object under the mouse is asked first, then the scroll bars. Editing starts only when
    // none of them takes the press.
    if (object != nullptr && object->OnMouseDown(button, point)) return TRUE;
    if (!m_bNcScrollBars && (m_ScrollBarVert.OnMouseDown(point) || m_ScrollBarHorz.OnMouseDown(point))) return TRUE;
    if (!m_bEditMode) return FALSE;
    // Button 1 on an empty place clears the selection and starts no drag.
    if (button == 1 && object == nullptr) {
        ClearSelection(TRUE);
        OnSelChanged();
        return FALSE;
    }
    if (button != 0) return FALSE;

    // Count and first object are noted so that the end of the method can tell whether the
    // selection changed. The count alone would miss one object replacing another.
    const int selectedBefore = GetSelectedCount();
    const CKTBaseVisualObject* firstBefore = selectedBefore > 0 ? m_lstSelected.GetHead() : nullptr;
    m_nCurrentOperation = 0;
    if (object == nullptr || m_bCreationMode) {
        ClearSelection(TRUE);
        // A rubber band could catch several objects, so with single selection no drag starts on an
        // empty place.
        if ((m_uiEditOptions & kSingleSelection) != 0 && !m_bCreationMode) {
            ResetDragPoints();
            Redraw();
            OnSelChanged();
            return FALSE;
        }
    } else {
        // When Ctrl+drag makes copies, a press on a selected object leaves the selection alone.
        // Otherwise the Ctrl key would toggle off the very object to be copied.
        if (!((m_uiEditOptions & kCtrlDragCopies) != 0 && object->IsSelected())) {
            Select(object, IsKeyDown(VK_CONTROL));
            object->Redraw();
        }
        // The hit decides what the drag does: move the object or size it by a side or corner. Zero
        // stands for a rubber band or a new object.
        m_nCurrentOperation = object->HitTest(point);
    }
    m_ptDragStart = m_ptDragCurrent = point;
    if (m_bCreationMode) {
        m_pNewObject = CreateNewObject(point);
        // The new object starts as 1 x 1 at the press and grows with the mouse. It is not among
        // the objects until FinishDrag adds it.
        if (m_pNewObject != nullptr) m_pNewObject->SetRect(CKTRect(point.x, point.x + 1.0, point.y, point.y + 1.0), FALSE);
    }
    Redraw();
    const CKTBaseVisualObject* firstAfter = GetSelectedCount() > 0 ? m_lstSelected.GetHead() : nullptr;
    if (GetSelectedCount() != selectedBefore || firstAfter != firstBefore) OnSelChanged();
    return TRUE;
}

// Scrolls one step when the mouse is dragged past an edge that has a scroll bar, and moves the
// point by the distance scrolled. If the step adds 20 to the vertical offset, a point at 620
// becomes 640.
void CKTVisualContainer::ScrollBarsForEdgeDrag(CKTPoint& point)
{
    if (!m_bScrollBarsEnabled) return;
    const CKTPoint before = m_ptScrollOffset;
    if (KTVisualHasArea(m_ScrollBarVert.GetRect()) && (point.y < m_rect.top || point.y > m_rect.bottom))
        m_ScrollBarVert.ScrollStep(point.y > m_rect.bottom);
    if (KTVisualHasArea(m_ScrollBarHorz.GetRect()) && (point.x < m_rect.left || point.x > m_rect.right))
        m_ScrollBarHorz.ScrollStep(point.x > m_rect.right);
    point.x += m_ptScrollOffset.x - before.x;
    point.y += m_ptScrollOffset.y - before.y;
}

void CKTVisualContainer::OnMouseMove(const CKTPoint& point)
{
    DispatchScope scope(*this);
    // A thumb being dragged gets the move before anything else, wherever the mouse is.
    if (m_ScrollBarHorz.OnDragThumb(point) || m_ScrollBarVert.OnDragThumb(point)) return;
    if (m_bScrollBarsEnabled && (m_ScrollBarVert.OnMouseMove(point) || m_ScrollBarHorz.OnMouseMove(point))) return;
    // Before the press that starts a new object, the objects get no mouse moves at all.
    if (m_bCreationMode && m_ptDragStart.IsNoPoint()) {
        ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
        return;
    }
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
        CKTBaseVisualObject* object = m_arObjects[i];
        // An object that has captured the mouse takes the moves even when the mouse is outside it,
        // and hover changes wait.
        if (object->IsCaptured()) {
            object->OnMouseMove(point);
            return;
        }
    }
    CKTBaseVisualObject* under = GetFromDoublePoint(point);
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
        CKTBaseVisualObject* object = m_arObjects[i];
        // Objects the mouse has left are told first, before the one now under it is entered.
        if (!object->IsMouseOver() || object == under) continue;
        object->SetMouseOver(FALSE);
        object->OnMouseLeave();
    }
    // OnMouseLeave may have run code that removed the object, so it is looked up again before use.
    if (under != nullptr && FindIndex(under) >= 0) {
        under->OnMouseMove(point);
        under->SetMouseOver(TRUE);
    }

    if (m_ptDragStart.IsNoPoint()) return;
    // Small movements do not start a drag. The test applies while the drag start still equals the
    // press; once an operation has moved the start, each further move counts, even one back to the
    // press.
    if (m_ptDragStart == m_ptButtonDown && std::fabs(point.x - m_ptButtonDown.x) <= m_dblDragThresholdX &&
        std::fabs(point.y - m_ptButtonDown.y) <= m_dblDragThresholdY)
        return;
    if (m_nCurrentOperation != 0) {
        CKTPoint corrected = point;
        ScrollBarsForEdgeDrag(corrected);
        MoveTrackingRects(corrected);
        // The next move measures from the mouse, so each step's scroll is
        // added to the drag once more: the object follows the content.
        m_ptDragStart = point;
    } else if (m_pNewObject != nullptr) {
        CKTRect rect(m_ptDragStart.x, m_ptDragCurrent.x, m_ptDragStart.y, m_ptDragCurrent.y);
        // An object that allows an inverted rectangle keeps the direction in which it is drawn;
        // others get their sides in order.
        if ((m_pNewObject->GetEditFlags() & CKTBaseVisualObject::kEditInvertedRect) == 0) rect.Normalize();
        m_pNewObject->SetRect(rect, FALSE);
    }
    m_ptDragCurrent = point;
    if (m_nCurrentOperation == 0) ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    Redraw();
}

// Applies one mouse step to the tracking rectangles of the selected objects. Their real rectangles
// stay as they are until FinishDrag, so the old position is still known during the drag.
void CKTVisualContainer::MoveTrackingRects(const CKTPoint& point)
{
    if (m_nCurrentOperation == 0 || m_ptDragStart.IsNoPoint()) return;
    const double baseDx = point.x - m_ptDragStart.x;
    const double baseDy = point.y - m_ptDragStart.y;
    for (POSITION pos = m_lstSelected.GetHeadPosition(); pos != nullptr;) {
        CKTBaseVisualObject* object = m_lstSelected.GetNext(pos);
        CKTRect rect = object->GetTrackingRect();
        double dx = baseDx;
        double dy = baseDy;
        const bool keep = (object->GetEditFlags() & CKTBaseVisualObject::kEditKeepProportions) != 0;
        // To keep proportions, both sides change by the same amount. The top-left and bottom-right
        // corners grow with dx and dy of equal sign.
        if (keep && IsSizing(m_nCurrentOperation)) {
            if (m_nCurrentOperation == CKTBaseVisualObject::kHitTopLeft ||
                m_nCurrentOperation == CKTBaseVisualObject::kHitBottomRight) {
                if (std::fabs(dx) > std::fabs(dy))
                    dy = dx;
                else
                    dx = dy;
            } else if (m_nCurrentOperation == CKTBaseVisualObject::kHitTopRight ||
                       m_nCurrentOperation == CKTBaseVisualObject::kHitBottomLeft) {
                // At these two corners the signs differ: going 4 to the right must go with 4
                // upwards.
                if (std::fabs(dy) > std::fabs(dx))
                    dy = -dx;
                else
                    dx = -dy;
            }
        }
        switch (m_nCurrentOperation) {
        case CKTBaseVisualObject::kHitMove: rect.Offset(dx, dy); break;
        case CKTBaseVisualObject::kHitLeft:
            rect.left += dx;
            // Sizing by a side moves a second side to match. Dragging the left side by -10 widens
            // the object by 10, and the bottom goes down by 10.
            if (keep) rect.bottom -= dx;
            break;
        case CKTBaseVisualObject::kHitRight:
            rect.right += dx;
            if (keep) rect.bottom += dx;
            break;
        case CKTBaseVisualObject::kHitTop:
            rect.top += dy;
            if (keep) rect.right -= dy;
            break;
        case CKTBaseVisualObject::kHitBottom:
            rect.bottom += dy;
            if (keep) rect.right += dy;
            break;
        case CKTBaseVisualObject::kHitTopLeft:
            rect.left += dx;
            rect.top += dy;
            break;
        case CKTBaseVisualObject::kHitTopRight:
            rect.right += dx;
            rect.top += dy;
            break;
        case CKTBaseVisualObject::kHitBottomLeft:
            rect.left += dx;
            rect.bottom += dy;
            break;
        case CKTBaseVisualObject::kHitBottomRight:
            rect.right += dx;
            rect.bottom += dy;
            break;
        // An operation that is neither a move nor a sizing leaves this object as it is and goes on
        // with the next.
        default: continue;
        }
        // A step that would make the object too small is dropped whole. The tracking rectangle
        // keeps its last valid size.
        if (IsBelowMin(rect, EffectiveMinSize(*object))) continue;
        object->SetTrackingRect(rect);
    }
}

BOOL CKTVisualContainer::SnapToGrid(CKTRect& rect, int operation) const
{
    // Snapping needs the grid to be shown as well as snapping to be on.
    if ((m_uiEditOptions & (kShowGrid | kSnapToGrid)) != (kShowGrid | kSnapToGrid)) return FALSE;
    // The step is the scaled grid cut to a whole number: a grid of 8 at a ratio of 1.3 is 10.4 and
    // gives 10.
    const int sx = static_cast<int>(m_sizeGrid.cx * m_sizeScaleRatio.cx);
    const int sy = static_cast<int>(m_sizeGrid.cy * m_sizeScaleRatio.cy);
    const CKTRect before = rect;
    const auto trunc = [](double v) { return static_cast<double>(static_cast<long long>(v)); };
    // A step below one pixel snaps nothing on its axis (the values are only truncated).
    const auto snapX = [&](double v) { return sx > 0 ? SnapValue(v, sx) : trunc(v); };
    const auto snapY = [&](double v) { return sy > 0 ? SnapValue(v, sy) : trunc(v); };
    const bool left = operation == CKTBaseVisualObject::kHitLeft || operation == CKTBaseVisualObject::kHitTopLeft ||
                      operation == CKTBaseVisualObject::kHitBottomLeft;
    const bool right = operation == CKTBaseVisualObject::kHitRight || operation == CKTBaseVisualObject::kHitTopRight ||
                       operation == CKTBaseVisualObject::kHitBottomRight;
    const bool top = operation == CKTBaseVisualObject::kHitTop || operation == CKTBaseVisualObject::kHitTopLeft ||
                     operation == CKTBaseVisualObject::kHitTopRight;
    const bool bottom = operation == CKTBaseVisualObject::kHitBottom ||
                        operation == CKTBaseVisualObject::kHitBottomLeft ||
                        operation == CKTBaseVisualObject::kHitBottomRight;
    // A move snaps the left and top sides and carries the size along. With a step of 10, a left of
    // 13 and a width of 40 become 10 to 50.
    if (operation == CKTBaseVisualObject::kHitMove) {
        const double width = rect.Width();
        const double height = rect.Height();
        rect.left = snapX(rect.left);
        rect.right = rect.left + trunc(width);
        rect.left = trunc(rect.right - width);
        rect.top = snapY(rect.top);
        rect.bottom = rect.top + trunc(height);
        rect.top = trunc(rect.bottom - height);
    } else {
        // When sizing, only the dragged sides snap to the grid. The others just lose their
        // fraction.
        rect.left = left ? snapX(rect.left) : trunc(rect.left);
        rect.right = right ? snapX(rect.right) : trunc(rect.right);
        rect.top = top ? snapY(rect.top) : trunc(rect.top);
        rect.bottom = bottom ? snapY(rect.bottom) : trunc(rect.bottom);
    }
    // Losing a fraction counts as a change too, so TRUE does not always mean that a side went to a
    // grid line.
    return !(rect == before);
}

void CKTVisualContainer::OnMouseUp(int button, const CKTPoint& point)
{
    DispatchScope scope(*this);
    m_bHitTestSelectedFirst = FALSE;
    // The scroll bars hear of the release in any case, so a thumb let go outside its bar is not
    // left pressed.
    m_ScrollBarVert.OnMouseUp();
    m_ScrollBarHorz.OnMouseUp();
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
        if (!m_arObjects[i]->IsCaptured()) continue;
        m_arObjects[i]->OnMouseUp(button, point);
        // A captured object gets the release alone and no drag of the container is finished.
        return;
    }
    if (CKTBaseVisualObject* object = GetFromDoublePoint(point)) object->OnMouseUp(button, point);
    if (m_ptDragStart.IsNoPoint()) {
        m_ptButtonDown = CKTPoint::NoPoint();
        return;
    }
    FinishDrag(point);
}

// Ends a drag in one of three ways: it gives moved or sized objects their new rectangles or
// copies, adds the object being created, or selects what the rubber band meets.
void CKTVisualContainer::FinishDrag(const CKTPoint& point)
{
    const int selectedBefore = GetSelectedCount();
    // The last condition counts a drag that came back near its start: the start has moved since
    // the press, so objects were already tracked.
    const bool beyondThreshold = std::fabs(point.x - m_ptButtonDown.x) > m_dblDragThresholdX ||
                                 std::fabs(point.y - m_ptButtonDown.y) > m_dblDragThresholdY ||
                                 !(m_ptDragStart == m_ptButtonDown);
    if (m_nCurrentOperation != 0) {
        if (beyondThreshold) {
            const BOOL hasSelection = GetSelectedCount() > 0;
            if (hasSelection) NotifyObjectMove(FALSE);
            BOOL changed = FALSE;
            const bool copy = IsKeyDown(VK_CONTROL) && (m_uiEditOptions & kCtrlDragCopies) != 0;
            // The selection is copied first because the notices and calls in the loop can run code
            // that changes the list.
            std::vector<CKTBaseVisualObject*> selected;
            for (POSITION pos = m_lstSelected.GetHeadPosition(); pos != nullptr;) selected.push_back(m_lstSelected.GetNext(pos));
            for (CKTBaseVisualObject* object : selected) {
                // An object removed in the meantime is skipped. Only its address is compared here.
                if (FindIndex(object) < 0) continue;
                CKTRect rect = object->GetTrackingRect();
                if (!KTVisualHasArea(rect)) continue;
                if ((object->GetEditFlags() & CKTBaseVisualObject::kEditInvertedRect) == 0) rect.Normalize();
                BOOL snapped = FALSE;
                if (object->CanSnapToGrid(rect)) {
                    CKTRect snappedRect = rect;
                    // A snapped rectangle below the minimum size is given up, and the unsnapped
                    // one is used.
                    if (SnapToGrid(snappedRect, m_nCurrentOperation) &&
                        !IsBelowMin(snappedRect, EffectiveMinSize(*object))) {
                        rect = snappedRect;
                        snapped = TRUE;
                    }
                }
                if (!(rect == object->GetRect())) {
                    // An object dropped wholly above the top is brought back until 2 units show.
                    // With the top at 0, a rectangle from -80 to -30 becomes -48 to 2. An inverted
                    // one keeps its direction.
                    if (std::max(rect.top, rect.bottom) < m_rect.top * m_sizeScaleRatio.cy) {
                        const double height = std::fabs(rect.Height());
                        const double bottom = m_rect.top * m_sizeScaleRatio.cy + kVisibleMargin;
                        const bool inverted = rect.top > rect.bottom;
                        rect.top = inverted ? bottom : bottom - height;
                        rect.bottom = inverted ? bottom - height : bottom;
                    }
                    // The same holds for the left edge. The right and bottom edges have no such
                    // limit, since scrolling can reach objects there.
                    if (std::max(rect.left, rect.right) < m_rect.left * m_sizeScaleRatio.cx) {
                        const double width = std::fabs(rect.Width());
                        const double right = m_rect.left * m_sizeScaleRatio.cx + kVisibleMargin;
                        const bool inverted = rect.left > rect.right;
                        rect.left = inverted ? right : right - width;
                        rect.right = inverted ? right - width : right;
                    }
                    if (!copy) {
                        object->SetRect(rect, FALSE);
                        changed = TRUE;
                    } else {
                        AddCopy(object, rect);
                        // When copying, the source keeps its real rectangle and the copy takes the
                        // new place.
                        if (snapped) object->SetTrackingRect(rect);
                    }
                } else if (snapped && !(rect == object->GetTrackingRect())) {
                    // Snapping led back to where the object already was, so only the tracking
                    // rectangle has to follow.
                    object->SetTrackingRect(rect);
                }
            }
            if (hasSelection) NotifyObjectMove(TRUE, changed);
            RefreshNcFrame();
            // Moved objects can change how far the content reaches, and the scroll bars depend on
            // it.
            RecalcScrollBars(TRUE);
        }
    } else {
        // The mouse points are relative to the view and the objects' rectangles to the content, so
        // the scroll offset is added: a press at 50 with 200 scrolled is at 250.
        CKTRect rect(m_ptDragStart.x + m_ptScrollOffset.x, m_ptDragCurrent.x + m_ptScrollOffset.x,
                     m_ptDragStart.y + m_ptScrollOffset.y, m_ptDragCurrent.y + m_ptScrollOffset.y);
        if (m_pNewObject != nullptr) {
            CKTBaseVisualObject* created = m_pNewObject;
            // The member is cleared before the calls below, so the object is no longer drawn as a
            // new one. From here it either goes to Add or is deleted.
            m_pNewObject = nullptr;
            if ((created->GetEditFlags() & CKTBaseVisualObject::kEditInvertedRect) == 0) rect.Normalize();
            if (ValidateNewObject(created, rect)) {
                created->SetRect(rect, FALSE);
                Add(created, TRUE);
                Select(created, FALSE);
            } else {
                delete created;
            }
            m_bCreationMode = FALSE;
        } else {
            rect.Normalize();
            for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
                CKTRect area = m_arObjects[i]->GetRect();
                area.Normalize();
                const double l = std::max(area.left, rect.left), r = std::min(area.right, rect.right);
                const double t = std::max(area.top, rect.top), b = std::min(area.bottom, rect.bottom);
                // Touching edges do not count as a hit. Objects already selected are passed over
                // because Select with add would take them out again.
                if (l < r && t < b && !m_arObjects[i]->IsSelected()) Select(m_arObjects[i], TRUE);
            }
        }
    }
    ResetDragPoints();
    Redraw();
    if (GetSelectedCount() != selectedBefore) OnSelChanged();
}

// Asks the source for a copy first. If it makes none, a new object is built from its runtime class
// and filled through CopyFrom.
BOOL CKTVisualContainer::AddCopy(CKTBaseVisualObject* source, const CKTRect& rect)
{
    if (source == nullptr) return FALSE;
    CKTBaseVisualObject* copy = source->CreateCopy();
    if (copy == nullptr) {
        CObject* made = source->GetRuntimeClass()->CreateObject();
        // CreateObject gives null for a class that does not support dynamic creation.
        if (made == nullptr) return FALSE;
        if (!made->IsKindOf(RUNTIME_CLASS(CKTBaseVisualObject))) {
            delete made;
            return FALSE;
        }
        copy = static_cast<CKTBaseVisualObject*>(made);
        copy->CopyFrom(*source);
    }
    // The rectangle is set before Add, so the copy joins the container already in its final place.
    copy->SetRect(rect, FALSE);
    return Add(copy, TRUE);
}

void CKTVisualContainer::OnNcMouseMove(const CKTPoint& screen)
{
    if (!m_bNcScrollBars || !m_bScrollBarsEnabled || m_pWndOwner == nullptr || m_pWndOwner->GetSafeHwnd() == nullptr)
        return;
    RECT window{};
    ::GetWindowRect(m_pWndOwner->GetSafeHwnd(), &window);
    // The frame's bars are laid out from the window's top-left and the mouse arrives in screen
    // coordinates. A window at 300 turns a screen x of 950 into 650.
    const CKTPoint point(screen.x - window.left, screen.y - window.top);
    m_ScrollBarVert.OnMouseMove(point);
    m_ScrollBarHorz.OnMouseMove(point);
}

// The host window hands the press over relative to its own top-left, where
// the frame's bars are laid out.
BOOL CKTVisualContainer::OnNcMouseDown(int button, const CKTPoint& point)
{
    if (!m_bNcScrollBars || button != 0) return FALSE;
    return m_ScrollBarVert.OnMouseDown(point) || m_ScrollBarHorz.OnMouseDown(point);
}

void CKTVisualContainer::OnNcMouseUp(int, const CKTPoint&)
{
    if (!m_bNcScrollBars) return;
    // The state is read before OnMouseUp, which may reset it, so that a release after real use of
    // a bar is repainted.
    const BOOL active = m_ScrollBarVert.IsPressed() || m_ScrollBarVert.IsHighlighted() ||
                        m_ScrollBarHorz.IsPressed() || m_ScrollBarHorz.IsHighlighted();
    m_ScrollBarVert.OnMouseUp();
    m_ScrollBarHorz.OnMouseUp();
    if (active) Redraw();
}

void CKTVisualContainer::OnMouseLeave()
{
    DispatchScope scope(*this);
    m_ScrollBarVert.OnMouseLeave();
    m_ScrollBarHorz.OnMouseLeave();
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) {
        if (!m_arObjects[i]->IsMouseOver()) continue;
        m_arObjects[i]->SetMouseOver(FALSE);
        m_arObjects[i]->OnMouseLeave();
    }
}

BOOL CKTVisualContainer::OnSetMouseCursor(const CKTPoint& point)
{
    if (m_bCreationMode) {
        ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
        return TRUE;
    }
    CKTBaseVisualObject* object = GetFromDoublePoint(point);
    // FALSE tells the caller that no object set a cursor here.
    return object != nullptr && object->SetCursorForHit(point);
}

BOOL CKTVisualContainer::OnMouseWheel(const CKTPoint& point, short delta)
{
    DispatchScope scope(*this);
    if (m_bCtrlWheelZoom && IsKeyDown(VK_CONTROL)) {
        const double current = (m_sizeScaleRatio.cx + m_sizeScaleRatio.cy) / 2.0;
        // The zoom starts from the mean of both ratios and then uses one scale for both axes: 1.0
        // and 1.4 give 1.2, and one step up gives 1.3, held within the two limits.
        const double scale = std::clamp(current + (delta > 0 ? kZoomStep : -kZoomStep), m_dblMinScale, m_dblMaxScale);
        // At a limit nothing is redrawn or reported. If the axes still differ, the call goes on,
        // so that they become equal.
        if (scale == current && m_sizeScaleRatio.cx == m_sizeScaleRatio.cy) return TRUE;
        SetScaleRatio(CKTSize(scale, scale));
        Redraw();
        SendToOwner(VIVI_CONTAINER_SCALE_CHANGED, 0);
        return TRUE;
    }
    if (m_bScrollBarsEnabled) {
        // Only the number of steps comes from here; the direction is taken from the sign of delta.
        const int notches = std::abs(CKTGlobalUtils::NormalizeWheelDelta(delta, TRUE));
        // The wheel moves the vertical bar. Shift turns it to the horizontal one if that is
        // showing, which is also used when there is no vertical bar.
        const bool vertical = KTVisualHasArea(m_ScrollBarVert.GetRect()) &&
                              (!IsKeyDown(VK_SHIFT) || !KTVisualHasArea(m_ScrollBarHorz.GetRect()));
        CKTVisualScrollBar* bar = vertical                                ? &m_ScrollBarVert
                                  : KTVisualHasArea(m_ScrollBarHorz.GetRect()) ? &m_ScrollBarHorz
                                                                        : nullptr;
        if (bar != nullptr)
            for (int i = 0; i < notches; ++i) bar->ScrollStep(delta < 0);
        // With scroll bars enabled the wheel counts as handled even when neither is showing, so
        // the objects get it only when they are disabled.
        return TRUE;
    }
    CKTBaseVisualObject* object = GetFromDoublePoint(point);
    return object != nullptr && object->OnMouseWheel(point, delta);
}

void CKTVisualContainer::OnCancelMode()
{
    DispatchScope scope(*this);
    m_bHitTestSelectedFirst = FALSE;
    m_ScrollBarVert.OnMouseUp();
    m_ScrollBarHorz.OnMouseUp();
    // Each object is told, whether or not it has captured the mouse.
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->OnCancelMode();
}

BOOL CKTVisualContainer::GetToolTip(const CKTPoint& point, CString& tip, CString& description)
{
    CKTBaseVisualObject* object = GetFromDoublePoint(point);
    return object != nullptr && object->GetToolTip(point, tip, description);
}

COLORREF CKTVisualContainer::GetToolTipColor(const CKTPoint& point, int kind)
{
    CKTBaseVisualObject* object = GetFromDoublePoint(point);
    // The value -1 means that there is no object to give a colour.
    return object != nullptr ? object->GetToolTipColor(point, kind) : static_cast<COLORREF>(-1);
}

// ---- the keyboard ----

BOOL CKTVisualContainer::NudgeSelection(UINT key)
{
    double dx = 0.0;
    double dy = 0.0;
    switch (key) {
    case VK_LEFT: dx = -1.0; break;
    case VK_UP: dy = -1.0; break;
    case VK_RIGHT: dx = 1.0; break;
    case VK_DOWN: dy = 1.0; break;
    // Other keys are refused, so OnKeyboardDown can go on and offer them to the objects.
    default: return FALSE;
    }
    const BOOL hasSelection = GetSelectedCount() > 0;
    if (hasSelection) NotifyObjectMove(FALSE);
    // Shift turns the arrow keys from moving to sizing by the right and bottom sides.
    const bool resize = IsKeyDown(VK_SHIFT);
    BOOL changed = FALSE;
    for (POSITION pos = m_lstSelected.GetHeadPosition(); pos != nullptr;) {
        CKTBaseVisualObject* object = m_lstSelected.GetNext(pos);
        const UINT flags = object->GetEditFlags();
        if (!object->IsVisible() || (flags & CKTBaseVisualObject::kEditNoNudge) != 0) continue;
        CKTRect rect = object->GetRect();
        if (resize) {
            if ((flags & CKTBaseVisualObject::kEditNoResize) != 0) continue;
            // Keeping proportions changes both sides by the same step, so the down key adds 1 to
            // the right side as well as to the bottom.
            const double step = dx != 0.0 ? dx : dy;
            if ((flags & CKTBaseVisualObject::kEditKeepProportions) != 0) {
                rect.right += step;
                rect.bottom += step;
            } else {
                rect.right += dx;
                rect.bottom += dy;
            }
            if (IsBelowMin(rect, EffectiveMinSize(*object))) continue;
            if ((flags & CKTBaseVisualObject::kEditInvertedRect) == 0) rect.Normalize();
        } else {
            if ((flags & CKTBaseVisualObject::kEditNoMove) != 0) continue;
            rect.Offset(dx, dy);
        }
        if (rect == object->GetRect()) continue;
        // The tracking rectangle is set along with the real one, so that a later drag starts from
        // the nudged place.
        object->SetTrackingRect(rect);
        object->SetRect(rect, FALSE);
        changed = TRUE;
    }
    if (hasSelection) NotifyObjectMove(TRUE, changed);
    if (changed) Redraw();
    // An arrow key counts as handled even when nothing is selected or nothing could move.
    return TRUE;
}

BOOL CKTVisualContainer::OnKeyboardDown(UINT key, UINT repeat, UINT flags)
{
    DispatchScope scope(*this);
    // While a drag is running, keys neither nudge the selection nor reach the objects.
    if (m_bEditMode && !m_ptDragStart.IsNoPoint()) return FALSE;
    if (m_bEditMode && (m_uiEditOptions & kKeyboardNudge) != 0 && NudgeSelection(key)) return TRUE;
    if (m_bEditMode && (m_uiEditOptions & kKeepKeysFromObjects) != 0) return TRUE;
    // The objects are asked in array order until one takes the key.
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i)
        if (m_arObjects[i]->OnKeyboardDown(key, repeat, flags)) return TRUE;
    return FALSE;
}

BOOL CKTVisualContainer::OnKeyboardUp(UINT key, UINT repeat, UINT flags)
{
    DispatchScope scope(*this);
    if (m_bEditMode && !m_ptDragStart.IsNoPoint()) return FALSE;
    if (m_bEditMode && (m_uiEditOptions & kKeepKeysFromObjects) != 0) return TRUE;
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i)
        if (m_arObjects[i]->OnKeyboardUp(key, repeat, flags)) return TRUE;
    return FALSE;
}

// ---- gestures, scrolling, timers ----

BOOL CKTVisualContainer::OnGestureEventZoom(const CKTPoint& centre, double factor)
{
    CKTBaseVisualObject* object = GetFromDoublePoint(centre);
    return object != nullptr && object->OnGestureEventZoom(centre, factor);
}

BOOL CKTVisualContainer::OnGestureEventRotate(const CKTPoint& centre, double angle)
{
    CKTBaseVisualObject* object = GetFromDoublePoint(centre);
    return object != nullptr && object->OnGestureEventRotate(centre, angle);
}

BOOL CKTVisualContainer::OnGestureEventTwoFingerTap(const CKTPoint& point)
{
    CKTBaseVisualObject* object = GetFromDoublePoint(point);
    return object != nullptr && object->OnGestureEventTwoFingerTap(point);
}

BOOL CKTVisualContainer::OnGestureEventPressAndTap(const CKTPoint& point, long delta)
{
    CKTBaseVisualObject* object = GetFromDoublePoint(point);
    return object != nullptr && object->OnGestureEventPressAndTap(point, delta);
}

// Moves a bar by a finger's distance and reports what did not fit. From an offset of 30, a
// distance of 50 asks for -20: the offset becomes 0, overPan is 20 and the content scrolls by -30.
BOOL CKTVisualContainer::ScrollBarPan(CKTVisualScrollBar& bar, double distance, double& overPan)
{
    const double old = bar.GetOffset();
    const double wanted = old - distance;
    const double max = bar.GetMaxOffset();
    const double position = std::clamp(wanted, 0.0, max);
    overPan = position - wanted;
    // At the end of the range nothing scrolls, but overPan is already set for the caller.
    if (position == old) return TRUE;
    bar.SetOffset(position);
    // The bar gets its offset and thumb first; OnScroll then moves the content and repaints both.
    bar.RecalcThumb();
    OnScroll(&bar, position - old);
    return TRUE;
}

BOOL CKTVisualContainer::OnGestureEventPan(const CKTPoint& from, const CKTPoint& to, CKTSize& overPan)
{
    CKTBaseVisualObject* object = GetFromDoublePoint(from);
    // The object where the finger started comes first, then a bar that takes the gesture itself,
    // and the content last.
    if (object != nullptr && object->OnGestureEventPan(from, to, overPan)) return TRUE;
    const bool vertical = KTVisualHasArea(m_ScrollBarVert.GetRect());
    const bool horizontal = KTVisualHasArea(m_ScrollBarHorz.GetRect());
    if (!vertical && !horizontal) return FALSE;
    if (m_ScrollBarVert.OnGestureEventPan(from, to) || m_ScrollBarHorz.OnGestureEventPan(from, to)) return TRUE;
    // With both bars showing, a pan on the content scrolls vertically only.
    if (vertical) return ScrollBarPan(m_ScrollBarVert, to.y - from.y, overPan.cy);
    return ScrollBarPan(m_ScrollBarHorz, to.x - from.x, overPan.cx);
}

// Adds the change to the container's offset and hands the new total to the objects, so delta must
// be a difference and not a position.
void CKTVisualContainer::OnScroll(CKTVisualScrollBar* bar, double delta)
{
    if (bar == &m_ScrollBarVert)
        m_ptScrollOffset.y += delta;
    else if (bar == &m_ScrollBarHorz)
        m_ptScrollOffset.x += delta;
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i) m_arObjects[i]->SetScrollOffset(m_ptScrollOffset);
    // Marking everything dirty makes OnDraw rebuild a cached picture, which still shows the old
    // scroll position.
    SetDirtyAll(TRUE);
    Redraw();
}

void CKTVisualContainer::OnClickAndHoldEvent(UINT id, const CKTPoint& point)
{
    // Holding a scroll bar's button repeats its step and ends the event there.
    for (CKTVisualScrollBar* bar : {&m_ScrollBarVert, &m_ScrollBarHorz}) {
        if (bar->GetPrevButtonRect().PtInRect(point)) {
            bar->ScrollStep(FALSE);
            return;
        }
        if (bar->GetNextButtonRect().PtInRect(point)) {
            bar->ScrollStep(TRUE);
            return;
        }
    }
    DispatchScope scope(*this);
    // Each object with a click-and-hold area gets the event without a test of the point against
    // that area.
    for (INT_PTR i = 0; i < m_arObjects.GetSize(); ++i)
        if (KTVisualHasArea(m_arObjects[i]->GetClickAndHoldRect())) m_arObjects[i]->OnClickAndHoldEvent(id, point);
}

BOOL CKTVisualContainer::GetNcMargins(CKTRect& margins)
{
    if (!m_bScrollBarsEnabled || !m_bNcScrollBars) return FALSE;
    // The layout is renewed first because the margins are read from the bars' rectangles.
    RecalcScrollBars(FALSE);
    const CKTRect& vert = m_ScrollBarVert.GetRect();
    const CKTRect& horz = m_ScrollBarHorz.GetRect();
    margins.left = 1.0;
    margins.top = 1.0;
    // A showing bar takes its own width and 2 units more, so a bar 17 wide gives 19. Without a bar
    // 1 unit is left for the frame.
    margins.right = KTVisualHasArea(vert) ? vert.Width() + 2.0 : 1.0;
    margins.bottom = KTVisualHasArea(horz) ? horz.Height() + 2.0 : 1.0;
    return TRUE;
}

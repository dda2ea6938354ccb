// How a diagram container answers the mouse and the keyboard: dragging the
// points of a selected connector onto item ports in edit mode, and editing
// an item's text in place (a double click opens the editor; Enter commits,
// Esc drops; any press or wheel turn elsewhere commits first).
#include <vector>

#include "platform/afxwin/CWnd.h"
#include "platform/base/Sound.h"
#include "toolkit/diagrams/KTDiagramConnector.h"
#include "toolkit/diagrams/KTDiagramVisualContainer.h"
#include "toolkit/diagrams/KTDiagramVisualObject.h"

namespace {

constexpr UINT kEnterKey = 13;
constexpr UINT kEscapeKey = 27;
constexpr UINT kBeepDefault = 0xFFFFFFFF;

// The high bit of the returned value tells whether the key is down at this moment; the mask drops
// the low bit, which does not.
bool IsKeyHeld(int key)
{
    return (::GetAsyncKeyState(key) & 0x8000) != 0;
}

// The selected connectors, in selection order.
template <typename List>
std::vector<CKTDiagramConnector*> SelectedConnectors(List& selection)
{
    // The pointers go into a separate vector, so callers loop over a snapshot and hold no POSITION
    // in the live selection while they call into the connectors.
    std::vector<CKTDiagramConnector*> connectors;
    for (POSITION pos = selection.GetHeadPosition(); pos != nullptr;) {
        CKTBaseVisualObject* object = selection.GetNext(pos);
        if (object->IsKindOf(RUNTIME_CLASS(CKTDiagramConnector)))
            connectors.push_back(static_cast<CKTDiagramConnector*>(object));
    }
    return connectors;
}

}  // namespace

void CKTDiagramVisualContainer::RedrawAnchorItem(const CKTDiagramAnchorPoint& point)
{
    // A free anchor names no item, so there is nothing to repaint; an id that is no longer
    // registered is passed over in the same way.
    if (point.IsFree()) return;
    if (CKTBaseVisualObject* item = FindItem(point.m_idObject)) item->Redraw();
}

BOOL CKTDiagramVisualContainer::OnMouseDown(int button, const CKTPoint& point)
{
    // The result is ignored: the press is handled even when the item refuses its text and stays in
    // editing.
    EndEditItem(TRUE);
    if (!m_bEditMode || button != 0 || m_bCreationMode) return CKTVisualContainer::OnMouseDown(button, point);
    const BOOL selectedFirst = m_bHitTestSelectedFirst;
    // The flag is raised for the connector hit test only and put back on both ways out, so the
    // base class sees its former value.
    m_bHitTestSelectedFirst = TRUE;
    CKTDiagramAnchorPoint anchor;
    CKTDiagramConnector* connector = nullptr;
    int index = -1;
    const int code = HitTestConnectorPoints(point, anchor, connector, &index);
    if (connector == nullptr) {
        m_bHitTestSelectedFirst = selectedFirst;
        return CKTVisualContainer::OnMouseDown(button, point);
    }
    // The drag methods walk the selected connectors only, so a connector grabbed by its handle has
    // to be selected before its point can be moved.
    if (!connector->IsSelected()) {
        Select(connector, FALSE);
        OnSelChanged();
    }
    // A hit inside the connector or on its move area only selects it and uses up the press; any
    // other code starts dragging the hit point.
    if (code != CKTBaseVisualObject::kHitInside && code != CKTBaseVisualObject::kHitMove) {
        connector->BeginEditPoint(anchor, index);
        connector->Redraw();
        RedrawAnchorItem(anchor);
        // A drag counts as running only while this flag is set and the current operation is not 0;
        // OnMouseMove and OnMouseUp test both.
        m_bTrackingConnector = TRUE;
        m_nCurrentOperation = code;
        m_ptDragStart = m_ptDragCurrent = point;
    }
    Redraw();
    m_bHitTestSelectedFirst = selectedFirst;
    return TRUE;
}

void CKTDiagramVisualContainer::TrackConnectors(const CKTPoint& point)
{
    // Ports lie in content coordinates: a mouse at (40, 30) with a scroll offset of (100, 0) looks
    // for a port at (140, 30).
    const CKTPoint content = point + m_ptScrollOffset;
    for (CKTDiagramConnector* connector : SelectedConnectors(m_lstSelected)) {
        if (connector->IsEditingMiddleSegment()) {
            if (!connector->MoveMiddleSegment(content)) continue;
        } else if (connector->GetEditedPointIndex() == -1) {
            continue;
        } else {
            // Taken before the move, which replaces the edited anchor; the item being left and the
            // item being reached both need a repaint.
            const CKTDiagramAnchorPoint old = connector->GetEditedPoint();
            if (connector->MoveEditedPoint(FindConnectionPort(content, TRUE, TRUE))) {
                RedrawAnchorItem(old);
                RedrawAnchorItem(connector->GetEditedPoint());
            }
        }
        connector->Redraw();
    }
}

void CKTDiagramVisualContainer::OnMouseMove(const CKTPoint& point)
{
    if (m_bTrackingConnector && m_nCurrentOperation != 0) {
        TrackConnectors(point);
        // Both drag points follow the mouse, so no distance builds up between them during a
        // connector drag.
        m_ptDragStart = m_ptDragCurrent = point;
        ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
        Redraw();
        return;
    }
    const BOOL selectedFirst = m_bHitTestSelectedFirst;
    m_bHitTestSelectedFirst = TRUE;
    CKTVisualContainer::OnMouseMove(point);
    m_bHitTestSelectedFirst = selectedFirst;
}

void CKTDiagramVisualContainer::OnMouseUp(int button, const CKTPoint& point)
{
    // Without a connector drag the release belongs to the base class, which may be ending an
    // operation of its own.
    if (!m_bTrackingConnector || m_nCurrentOperation == 0) {
        CKTVisualContainer::OnMouseUp(button, point);
        return;
    }
    m_bTrackingConnector = FALSE;
    for (CKTDiagramConnector* connector : SelectedConnectors(m_lstSelected)) {
        if (connector->GetEditedPointIndex() == -1) continue;
        // TRUE keeps the point where it was dropped; CancelConnectorTracking passes FALSE to give
        // the drag up.
        connector->EndEditPoint(TRUE);
        connector->Redraw();
    }
    m_nCurrentOperation = 0;
    ResetDragPoints();
    Redraw();
}

void CKTDiagramVisualContainer::CancelConnectorTracking()
{
    for (CKTDiagramConnector* connector : SelectedConnectors(m_lstSelected)) {
        if (connector->GetEditedPointIndex() == -1) continue;
        connector->EndEditPoint(FALSE);
        connector->Redraw();
    }
    // The operation and the drag points are shared with the base class, so they are reset only if
    // a connector drag was using them. That makes this method harmless to call when none is
    // running.
    if (m_bTrackingConnector) {
        m_nCurrentOperation = 0;
        ResetDragPoints();
    }
    m_bTrackingConnector = FALSE;
}

void CKTDiagramVisualContainer::OnMouseLeave()
{
    CancelConnectorTracking();
    CKTVisualContainer::OnMouseLeave();
}

void CKTDiagramVisualContainer::OnCancelMode()
{
    CancelConnectorTracking();
    // Without saving, the text is neither validated nor written back to the item.
    EndEditItem(FALSE);
    CKTVisualContainer::OnCancelMode();
}

BOOL CKTDiagramVisualContainer::OnMouseWheel(const CKTPoint& point, short delta)
{
    EndEditItem(TRUE);
    return CKTVisualContainer::OnMouseWheel(point, delta);
}

BOOL CKTDiagramVisualContainer::OnKeyboardDown(UINT key, UINT repeat, UINT flags)
{
    if (key != kEscapeKey) return CKTVisualContainer::OnKeyboardDown(key, repeat, flags);
    // Esc drops a connector drag as well as a text being edited.
    const BOOL dragging = m_bTrackingConnector;
    // This clears the tracking flag, which is why its value was read beforehand for the repaint
    // below.
    CancelConnectorTracking();
    CKTVisualContainer::OnKeyboardDown(key, repeat, flags);
    EndEditItem(FALSE);
    if (dragging) Redraw();
    // Esc is reported as handled whatever the base class or the edited item answered.
    return TRUE;
}

// ---- in-place editing ----

BOOL CKTDiagramVisualContainer::OnMouseDblClick(int button, const CKTPoint& point)
{
    if (!m_bEnableInplaceEdit) return FALSE;
    CKTBaseVisualObject* object = GetFromPoint(CPoint(static_cast<int>(point.x), static_cast<int>(point.y)));
    if (object == nullptr) return FALSE;
    // The object gets the double click first; the in-place editor opens only when it declines and
    // is a diagram item.
    if (object->OnMouseDblClick(button, point)) return TRUE;
    if (!object->IsKindOf(RUNTIME_CLASS(CKTDiagramVisualObject))) return FALSE;
    return EditItem(static_cast<CKTDiagramVisualObject*>(object), point);
}

BOOL CKTDiagramVisualContainer::EditItem(CKTDiagramVisualObject* item, const CKTPoint& point)
{
    // The order matters: the edit in progress must end before another begins, and if its item
    // refuses the text, the new item is not touched.
    if (item == nullptr || !EndEditItem(TRUE) || !item->BeginInplaceEdit(point)) return FALSE;
    m_pInplaceEditItem = item;
    item->Redraw();
    // The host window receives the mouse input while the text is being edited; EndEditItem gives
    // the capture back.
    if (m_pWndOwner != nullptr && m_pWndOwner->GetSafeHwnd() != nullptr) ::SetCapture(m_pWndOwner->GetSafeHwnd());
    return TRUE;
}

BOOL CKTDiagramVisualContainer::EndEditItem(BOOL save)
{
    CKTDiagramVisualObject* item = m_pInplaceEditItem;
    // With nothing being edited this succeeds, so callers need not check first.
    if (item == nullptr) return TRUE;
    // Validation comes before the write-back, and a failure of either leaves the edit open with
    // its item still recorded.
    if (save && (!item->ValidateInplaceEditText() || !item->UpdateDataFromInplaceEdit())) return FALSE;
    if (!item->EndInplaceEdit()) return FALSE;
    // Cleared before the capture is released, because Windows notifies the window losing it during
    // that call; a nested EndEditItem then finds nothing to end.
    m_pInplaceEditItem = nullptr;
    if (m_pWndOwner != nullptr && m_pWndOwner->GetSafeHwnd() != nullptr &&
        ::GetCapture() == m_pWndOwner->GetSafeHwnd())
        ::ReleaseCapture();
    item->Redraw();
    return TRUE;
}

BOOL CKTDiagramVisualContainer::IsEndEditKey(UINT key, UINT, UINT)
{
    // Enter together with Shift or Ctrl does not end the edit. The modifiers are read as they are
    // now, not taken from the arguments.
    return key == kEnterKey && !IsKeyHeld(VK_SHIFT) && !IsKeyHeld(VK_CONTROL);
}

BOOL CKTDiagramVisualContainer::OnInplaceEditKeyDown(const MSG* message)
{
    // Enter is tested before the virtual IsEndEditKey, so an override can turn Enter down but
    // cannot make another key end the edit here. The low word of lParam is the repeat count, the
    // high word holds the key flags.
    if (message == nullptr || message->wParam != kEnterKey ||
        !IsEndEditKey(static_cast<UINT>(message->wParam), LOWORD(message->lParam), HIWORD(message->lParam)))
        return FALSE;
    if (EndEditItem(TRUE)) return TRUE;
    ::MessageBeep(kBeepDefault);
    // The refused text stays in the open editor, and the caller learns that the key ended nothing.
    return FALSE;
}

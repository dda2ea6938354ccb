// The grid's focus and its filtering of messages before they are
// dispatched: tooltips see the input, Alt+Down opens a list, and while a
// cell is edited keys go to the grid's editing keys and clicks to the
// editor; a click outside the editor stores its value first.
#include "platform/afxwin/AfxThreadState.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

namespace {

// The window itself counts too. GetParent gives the owner of a popup window, so a list window
// owned by the grid or by one of its children is also accepted, which IsChild would not do.
BOOL GridFocusIsChildOf(HWND window, HWND parent)
{
    for (HWND w = window; w != nullptr; w = ::GetParent(w))
        if (w == parent) return TRUE;
    return FALSE;
}

// Input that takes the in-place tooltip away.
BOOL GridHidesInplaceTip(UINT message)
{
    return (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONUP && message != WM_NCLBUTTONDBLCLK &&
            message != WM_NCRBUTTONDBLCLK) ||
           message == WM_KEYDOWN || message == WM_SYSKEYDOWN ||
           (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONUP && message != WM_LBUTTONDBLCLK &&
            message != WM_RBUTTONDBLCLK);
}

// Double clicks and button releases are left out, so outside the editor only a fresh press ends
// the edit.
BOOL GridIsButtonPress(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

}  // namespace

void CKTGridCtrl::OnSetFocus(CWnd* oldFocus)
{
    CKTWnd::OnSetFocus(oldFocus);
    m_bFocused = TRUE;
    // If a filter bar edit is recorded as having the focus and is still visible, the focus is
    // passed on to it.
    if (m_bFilterBar && m_nFilterBarFocusColumn >= 0)
        if (CWnd* edit = GetColumnsInfo().GetColumnFilterWnd(m_nFilterBarFocusColumn);
            edit != nullptr && edit->GetSafeHwnd() != nullptr && edit->IsWindowVisible())
            edit->SetFocus();
    CKTGridRow* row = GetCurrentRow();
    if (row == nullptr) return;
    // The current row and the selected ranges are painted again because m_bFocused has changed.
    InvalidateRect(row->GetRect());
    for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr;) InvalidateRange(*m_lstSel.GetNext(p));
    // While a selection is being made the areas are only marked, and painting waits for the next
    // paint message.
    if (!m_bSelectionInProgress) UpdateWindow();
}

void CKTGridCtrl::OnKillFocus(CWnd* newFocus)
{
    const HWND next = newFocus != nullptr ? newFocus->GetSafeHwnd() : nullptr;
    // The focus moving into one of the grid's own windows (or its column
    // chooser) keeps the edit.
    const BOOL inside = next != nullptr && (::IsChild(GetSafeHwnd(), next) || IsColumnChooserWindow(next));
    CKTGridRow* row = inside ? nullptr : GetCurrentRow();
    // A focus staying inside ends nothing. Otherwise the current row is asked first, and FALSE
    // from it keeps the edit and the focused state.
    if (!inside && !(row != nullptr && !row->OnKillFocus(newFocus))) {
        SetEndEditReason(0x10004, FALSE, FALSE);
        EndEditItem(FALSE);
        m_bFocused = FALSE;
        for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr;) InvalidateRange(*m_lstSel.GetNext(p));
        // The row is fetched anew, as ending the edit may have changed the current one.
        if (CKTGridRow* current = GetCurrentRow())
            RedrawRow(current);
        else if (!m_lstSel.IsEmpty() && !m_bSelectionInProgress)
            UpdateWindow();
    }
    CKTWnd::OnKillFocus(newFocus);
}

// The order matters: tooltips see the message first, then the keys that open a list, and last the
// keys and mouse of a cell being edited. TRUE means the message is used up and is not dispatched.
BOOL CKTGridCtrl::PreTranslateMessage(MSG* msg)
{
    const UINT message = msg->message;
    // While a column is dragged or resized, or cells are being selected, tooltips are left out
    // altogether.
    const BOOL dragging = m_nDraggedColumn >= 0 || m_bResizing || m_bSelecting;
    if (!dragging) {
        const BOOL relay = message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_MOUSEMOVE ||
                           (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONUP && message != WM_LBUTTONDBLCLK &&
                            message != WM_RBUTTONDBLCLK && message != WM_MBUTTONDBLCLK);
        // A tooltip control gets no input of the grid by itself and needs each message relayed to
        // time its showing and hiding.
        if (relay && m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr)
            m_pToolTip->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
        // The message that takes the tip away goes straight to the base class and skips the list
        // keys and editor routing below.
        if (GridHidesInplaceTip(message) && m_ToolTip.GetSafeHwnd() != nullptr && m_ToolTip.IsWindowVisible()) {
            m_ToolTip.Deactivate();
            if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
            return CKTWnd::PreTranslateMessage(msg);
        }
        // Only moves over the grid's own surface with no button down look for a cell. Moves over
        // child windows are not followed.
        if (message == WM_MOUSEMOVE && (msg->wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 &&
            msg->hwnd == GetSafeHwnd())
            TrackCellToolTip();
    }
    // Tested before the edit state, so Alt+Down and Alt+Right work on a cell that is not being
    // edited yet.
    if (message == WM_SYSKEYDOWN && (msg->wParam == VK_DOWN || msg->wParam == VK_RIGHT) &&
        GridFocusIsChildOf(msg->hwnd, GetSafeHwnd()))
        return OpenListByKey(static_cast<UINT>(msg->wParam));
    CKTGridRow* row = GetCurrentRow();
    // From here on a cell must be in edit, in an enabled row, with the message for the grid or a
    // window below it.
    if (row == nullptr || !IsRowInEditMode(row) || !row->IsEnabled() || !GridFocusIsChildOf(msg->hwnd, GetSafeHwnd()))
        return CKTWnd::PreTranslateMessage(msg);
    if (message == WM_KEYDOWN) return OnEditKeyDown(row, msg);
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) return RouteEditorMouse(row, msg);
    return CKTWnd::PreTranslateMessage(msg);
}

void CKTGridCtrl::TrackCellToolTip()
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CString text;
    if (m_bItemToolTips) {
        CKTGridItemID id;
        CKTGridItem* item = nullptr;
        if (HitTestRowItem(point, id, item) != nullptr) {
            CString description;
            GetCellToolTip(id, text, description);
            // Popping the tip when the cell changes keeps the old cell's text from staying over
            // the new one.
            if (id != m_idToolTip) {
                if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->SendMessage(TTM_POP);
                if (!text.IsEmpty() && !description.IsEmpty()) m_bToolTipRefresh = TRUE;
            }
        }
    }
    // A cell with a tooltip of its own shows no in-place tooltip.
    if (!text.IsEmpty())
        m_ToolTip.Deactivate();
    else
        TrackToolTip(point);
}

void CKTGridCtrl::PreSubclassWindow()
{
    CKTWnd::PreSubclassWindow();
    // Attached to a window that exists already (a dialog's control): the
    // create handler did not run.
    if (AfxGetThreadState()->m_pWndInit == nullptr) InitWindow();
}

BOOL CKTGridCtrl::OpenListByKey(UINT key)
{
    CKTGridRow* row = GetCurrentRow();
    if (row == nullptr) return FALSE;
    if (row->IsEnabled()) {
        // Down gives 0x40200 and Right gives 0x40080. The reason is set before EditItem starts the
        // edit and is used again for the text selection.
        const DWORD reason = 0x40000 | (key == VK_DOWN ? 0x200 : 0x80);
        SetBeginEditReason(reason, FALSE, FALSE);
        CKTGridItem* item = GetCurrentItem(row);
        // The cell must have a list and the edit must really start before its button is pressed.
        if (item != nullptr && (item->GetFlags() & CKTGridItem::kFlagList) != 0 && EditItem(row, nullptr)) {
            item->OnClickButton(CPoint(-1, -1));
            SetEditSel(GetEditSelFlags(item, reason));
        }
    }
    // With a current row the key is used up even when no list was opened.
    return TRUE;
}

BOOL CKTGridCtrl::RouteEditorMouse(CKTGridRow* row, MSG* msg)
{
    const UINT message = msg->message;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // The spin control is tried first and takes the message only if the cursor is over it.
    // Otherwise the editor is the candidate.
    CWnd* target = row->GetInPlaceSpin();
    if (target != nullptr) {
        CRect spin;
        target->GetWindowRect(spin);
        ScreenToClient(spin);
        if (!spin.PtInRect(point)) target = nullptr;
    }
    if (target == nullptr) {
        CWnd* editor = row->GetInPlaceEdit();
        if (editor == nullptr || editor->GetSafeHwnd() == nullptr) return CKTWnd::PreTranslateMessage(msg);
        // Clicks on the editor's own windows (its list, its buttons) are theirs.
        if (msg->hwnd != GetSafeHwnd()) return CKTWnd::PreTranslateMessage(msg);
        if (!row->IsEditAllowed()) ::HideCaret(editor->GetSafeHwnd());
        CRect rect;
        editor->GetWindowRect(rect);
        ScreenToClient(rect);
        const BOOL inside = rect.PtInRect(point);
        // Two messages end here without reaching the editor: a double click that the row has
        // handled, and a right press where editing is not allowed.
        if (inside && ((message == WM_LBUTTONDBLCLK && row->OnDblClk(point)) ||
                       (message == WM_RBUTTONDOWN && !row->IsEditAllowed())))
            return TRUE;
        if (!inside) {
            if (!GridIsButtonPress(message)) return CKTWnd::PreTranslateMessage(msg);
            CKTGridItem* item = GetCurrentItem(row);
            // The cell's button lies beside the editor, so pressing it must work without ending
            // the edit.
            if (item != nullptr && item->GetButtonRect().PtInRect(point)) {
                item->OnClickButton(point);
                return TRUE;
            }
            auto* edit = dynamic_cast<CKTEdit*>(editor);
            // An editor in password preview mode is exempt, and a press outside does not end its
            // edit.
            if (edit == nullptr || edit->GetBrowseMode() != CKTEdit::BrowseMode_PasswordPreview) {
                SetEndEditReason(0x20004, FALSE, FALSE);
                // When the value is not accepted the press is swallowed, so the selection cannot
                // move away from the cell still in edit.
                if (!EndEditItem(TRUE)) {
                    m_bSelectionInProgress = FALSE;
                    return TRUE;
                }
            }
            // Once the edit has ended, the same press goes on to the grid and can select the cell
            // under it.
            return CKTWnd::PreTranslateMessage(msg);
        }
        target = editor;
    }
    // The message was meant for the grid, so its point is converted. For a target whose client
    // area starts at (100, 40) in the grid, a point of (120, 45) becomes (20, 5).
    CPoint local = point;
    MapWindowPoints(target, &local, 1);
    target->SendMessage(message, msg->wParam, MAKELPARAM(local.x, local.y));
    return TRUE;
}

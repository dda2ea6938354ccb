// The texts of the grid's own tooltip: tool 1 covers the header (a header
// button's text, else the column's own), tool 2 the cells. Only the grid's
// tooltip is answered.
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// Supplies tooltip text in two separate ways. OnToolTipNeedText answers the tooltip control's
// request by hit-testing the cursor against the header or the cells. TrackToolTip drives the
// in-place window m_ToolTip itself, from a client point, and either shows it over the row or item
// or deactivates it. Both stay silent while a popup menu is open, unless the grid sits inside that
// menu.
constexpr UINT_PTR kGridHeaderTool = 1;
constexpr UINT_PTR kGridCellsTool = 2;

}  // namespace

// This body leaves the text empty, and on an empty text OnToolTipNeedText returns FALSE.
void CKTGridCtrl::GetCellToolTip(CKTGridItemID /*id*/, CString& /*text*/, CString& /*description*/) {}

CString CKTGridCtrl::GetHeaderButtonToolTip(int /*column*/) { return CString(); }

BOOL CKTGridCtrl::IsInActivePopupMenu() const
{
    // IsChild also accepts deeper descendants, so the grid may be nested in a control of the menu.
    CKTPopupMenu* menu = CKTPopupMenu::GetActiveMenu();
    return menu != nullptr && menu->GetSafeHwnd() != nullptr && GetSafeHwnd() != nullptr &&
           ::IsChild(menu->GetSafeHwnd(), GetSafeHwnd());
}

BOOL CKTGridCtrl::OnToolTipNeedText(UINT /*id*/, NMHDR* header, LRESULT* result)
{
    if (header == nullptr || m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr ||
        header->hwndFrom != m_pToolTip->GetSafeHwnd())
        return FALSE;
    if (CKTPopupMenu::GetActiveMenu() != nullptr && !IsInActivePopupMenu()) return FALSE;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // The text must outlive the notification: the tooltip reads it after.
    static CString buffer;
    // The static buffer still holds the last answer, which would be shown again wherever no branch
    // below writes a text.
    buffer.Empty();
    CKTGridItemID hit;
    if (header->idFrom == kGridHeaderTool) {
        int area = -1;
        const int column = GetColumnsInfo().HitTestColumn(point, FALSE, m_nColumnBorderTolerance, &area);
        // Area 2 is the header button and area 0 the rest of the column's header; other areas get
        // no text.
        if (column >= 0 && HasHeaderButtons() && area == 2)
            buffer = GetHeaderButtonToolTip(column);
        else if (column >= 0 && area == 0)
            buffer = GetColumnsInfo().GetColumnToolTip(column, point);
    } else if (header->idFrom == kGridCellsTool && m_bItemToolTips) {
        CKTGridItem* item = nullptr;
        if (HitTestRowItem(point, hit, item) != nullptr) {
            CString description;
            GetCellToolTip(hit, buffer, description);
            // While a refresh is flagged, the cell answered last is refused; an answer for another
            // target clears the flag.
            if (m_bToolTipRefresh && hit == m_idToolTip) return FALSE;
            if (auto* tip = dynamic_cast<CKTToolTipCtrl*>(m_pToolTip); tip != nullptr && !description.IsEmpty())
                tip->SetDescription(description);
        }
    }
    if (buffer.IsEmpty()) return FALSE;
    auto* info = reinterpret_cast<TOOLTIPTEXTA*>(header);
    // Only the pointer is handed over, so the text is not bound by the 80 characters of szText.
    info->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(buffer));
    m_bToolTipRefresh = FALSE;
    m_idToolTip = hit;
    if (result != nullptr) *result = 0;
    return TRUE;
}

// ---- the in-place tip ----

void CKTGridCtrl::TrackToolTip(CPoint point)
{
    if (m_nDraggedColumn >= 0 || m_bResizing || m_bSelecting || m_ToolTip.GetSafeHwnd() == nullptr) return;
    if (CKTPopupMenu::GetActiveMenu() != nullptr && !IsInActivePopupMenu()) return;
    CPoint screen = point;
    ClientToScreen(&screen);
    CRect tip;
    m_ToolTip.GetWindowRect(tip);
    // The pointer rests on the tip itself, so it stays as it is.
    if (m_ToolTip.IsWindowVisible() && tip.PtInRect(screen)) return;
    // Drops the capture taken when a tip was shown, but only if the grid is its holder.
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    const HWND under = ::WindowFromPoint(screen);
    if (under != GetSafeHwnd() && under != m_ToolTip.GetSafeHwnd()) {
        m_ToolTip.Deactivate();
        return;
    }
    // Without a chooser window this stays empty and contains no point.
    CRect chooser;
    if (m_pColumnChooser != nullptr && m_pColumnChooser->GetSafeHwnd() != nullptr) m_pColumnChooser->GetWindowRect(chooser);
    if (!m_bInPlaceToolTips || chooser.PtInRect(screen)) {
        m_ToolTip.Deactivate();
        return;
    }
    CKTGridItemID id;
    CKTGridItem* item = nullptr;
    int area = -1;
    CKTGridRow* row = HitTestRowItem(point, id, item, &area);
    CString text;
    CRect rect;
    if (row != nullptr && area == 1) {
        row->GetToolTipText(text);
        rect = row->GetRect();
        // Left of the row's own rectangle there is nothing to explain.
        if (point.x < rect.left) text.Empty();
    } else if (row != nullptr && area == 2 && (row->IsGroup() || row->GetItemCount() == 0)) {
        row->GetToolTipText(text);
        rect = row->GetRect();
    } else if (item != nullptr && area == 2 && !item->IsInPlaceEditing()) {
        text = item->GetValueTooltip();
        rect = item->GetRect();
        CClientDC dc(this);
        // The text is measured in the grid's font; the old font goes back before the device
        // context is released.
        const HFONT old = SelectDefaultFont(&dc);
        // If no text rectangle can be found, the tip covers the whole item.
        if (!item->GetValueTextRect(&dc, rect, TRUE)) rect = item->GetRect();
        ::SelectObject(dc.GetSafeHdc(), old);
    }
    if (text.IsEmpty()) {
        m_ToolTip.Deactivate();
        return;
    }
    ClientToScreen(rect);
    // A tip already standing at this spot is not shown again, which avoids flicker.
    if (m_ToolTip.IsWindowVisible() && rect.TopLeft() == m_ToolTip.GetItemRect().TopLeft()) return;
    m_ToolTip.m_nMargin = ScaleForWindow(3);
    m_ToolTip.SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
    m_ToolTip.m_bMultiLine = row != nullptr && row->m_nLines > 1;
    m_ToolTip.m_bUseLookColors = m_bVisualManagerColors;
    // With the capture the grid keeps receiving mouse moves when the pointer leaves it, and so can
    // take the tip down.
    if (m_ToolTip.ShowAt(rect, text)) SetCapture();
}

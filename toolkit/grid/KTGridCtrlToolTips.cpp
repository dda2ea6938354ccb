// The texts of the grid's own tooltip: tool 1 covers the header (a header
// button's text, else the column's own), tool 2 the cells. Only the grid's
// tooltip is answered.
#include "toolkit/dialogs/KTToolTipCtrl.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

constexpr UINT_PTR kGridHeaderTool = 1;
constexpr UINT_PTR kGridCellsTool = 2;

}  // namespace

void CKTGridCtrl::GetCellToolTip(CKTGridItemID /*id*/, CString& /*text*/, CString& /*description*/) {}

CString CKTGridCtrl::GetHeaderButtonToolTip(int /*column*/) { return CString(); }

BOOL CKTGridCtrl::IsInActivePopupMenu() const
{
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
    buffer.Empty();
    CKTGridItemID hit;
    if (header->idFrom == kGridHeaderTool) {
        int area = -1;
        const int column = GetColumnsInfo().HitTestColumn(point, FALSE, m_nColumnBorderTolerance, &area);
        if (column >= 0 && HasHeaderButtons() && area == 2)
            buffer = GetHeaderButtonToolTip(column);
        else if (column >= 0 && area == 0)
            buffer = GetColumnsInfo().GetColumnToolTip(column, point);
    } else if (header->idFrom == kGridCellsTool && m_bItemToolTips) {
        CKTGridItem* item = nullptr;
        if (HitTestRowItem(point, hit, item) != nullptr) {
            CString description;
            GetCellToolTip(hit, buffer, description);
            if (m_bToolTipRefresh && hit == m_idToolTip) return FALSE;
            if (auto* tip = dynamic_cast<CKTToolTipCtrl*>(m_pToolTip); tip != nullptr && !description.IsEmpty())
                tip->SetDescription(description);
        }
    }
    if (buffer.IsEmpty()) return FALSE;
    auto* info = reinterpret_cast<TOOLTIPTEXTA*>(header);
    info->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(buffer));
    m_bToolTipRefresh = FALSE;
    m_idToolTip = hit;
    if (result != nullptr) *result = 0;
    return TRUE;
}

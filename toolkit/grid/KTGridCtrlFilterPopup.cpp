// The grid's side of a column's filter popup: opening it with the
// column's record and values, and closing it before its record or the
// grid goes.
#include "platform/afxwin/CMenu.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridFilter.h"
#include "toolkit/grid/KTGridFilterPopupMenu.h"

namespace {

constexpr UINT kFilterPopupCommand = 102;

}  // namespace

// The stored handle is tested before the pointer is used, and the permanent handle map must still
// give this very object, so a popup whose window has gone, or whose handle was taken by another
// window, counts as none.
CKTGridFilterPopupMenu* CKTGridCtrl::GetFilterPopup() const
{
    return m_hwndFilterPopup != nullptr && ::IsWindow(m_hwndFilterPopup) &&
                   CWnd::FromHandlePermanent(m_hwndFilterPopup) == static_cast<CWnd*>(m_pFilterPopup)
               ? m_pFilterPopup
               : nullptr;
}

void CKTGridCtrl::CloseFilterPopup()
{
    // The popup is looked up before the two members are cleared. Clearing them before WM_CLOSE
    // means that a call coming back in while the window closes finds no popup and returns.
    CKTGridFilterPopupMenu* popup = GetFilterPopup();
    m_pFilterPopup = nullptr;
    m_hwndFilterPopup = nullptr;
    if (popup == nullptr) return;
    popup->Forget();
    popup->SendMessage(WM_CLOSE);
}

// Called with a record that is about to go. A popup editing a different record stays open.
void CKTGridCtrl::ForgetFilterRecord(const DAVI_FILTER_COLUMN_INFO* info)
{
    CKTGridFilterPopupMenu* popup = GetFilterPopup();
    if (popup != nullptr && popup->GetColumnInfo() == info) CloseFilterPopup();
}

BOOL CKTGridCtrl::ShowFilterPopupMenu(CWnd* parent, int column, int headerColumn, DAVI_FILTER_COLUMN_INFO* info,
                                      CStringList& values, CPoint point, int /*option*/)
{
    // The popup open now edits a record the filter may delete below.
    CloseFilterPopup();
    if (CKTPopupMenu* active = CKTPopupMenu::GetActiveMenu(); active != nullptr && active->GetSafeHwnd() != nullptr)
        active->SendMessage(WM_CLOSE);
    // A caller without a record gets the column's own one from the filter, which GetFilter creates
    // on first use.
    if (info == nullptr) {
        CKTGridFilter* filter = GetFilter();
        if (filter == nullptr) return FALSE;
        info = filter->GetColumnInfo(column);
    }
    if (info == nullptr) return FALSE;
    CStringList own;
    CStringList* shown = &values;
    // Values from the caller win. The grid's own are sorted and taken from hidden rows too, so a
    // value that is filtered out now can still be chosen.
    if (values.IsEmpty() && GetColumnValues(column, own, TRUE, FALSE) > 0) shown = &own;
    auto* popup = new CKTGridFilterPopupMenu(kFilterPopupCommand, *shown, info, this);
    if (point == CPoint(-1, -1) && headerColumn >= 0) {
        CRect cell;
        GetColumnRect(headerColumn, cell);
        point = CPoint(cell.left, cell.bottom);
        ClientToScreen(&point);
    }
    CMenu empty;
    empty.CreatePopupMenu();
    // The members are set only after this succeeds, so on failure they stay null from
    // CloseFilterPopup.
    if (!popup->CreatePopup(parent != nullptr ? parent : this, point.x, point.y, empty.GetSafeHmenu())) {
        delete popup;
        return FALSE;
    }
    m_pFilterPopup = popup;
    m_hwndFilterPopup = popup->GetSafeHwnd();
    return TRUE;
}

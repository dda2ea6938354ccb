// What the grid tells its owner besides editing: the range notifications
// round every range the selection marks, the start of a drag, the header's
// check box and buttons with the column's filter menu, and the column
// chooser being hidden.
#include "platform/afxwin/CMenu.h"
#include "toolkit/grid/KTGridColorItem.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridMessages.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// Fallback first command id, used when m_nColumnFilterFirstCmd is zero.
constexpr UINT kGridFilterFirstCommand = 102;

}  // namespace

// The record's address travels as the LPARAM, so the NMHDR has to be the first member of a larger
// record for the owner to cast back to it. The result is the owner's answer, or 0 for a null
// record or a grid without a window.
LRESULT CKTGridCtrl::SendNotify(NMHDR* record, int code)
{
    if (record == nullptr || GetSafeHwnd() == nullptr) return 0;
    record->hwndFrom = GetSafeHwnd();
    record->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    record->code = static_cast<UINT>(code);
    return NotifyOwner(WM_NOTIFY, record->idFrom, reinterpret_cast<LPARAM>(record));
}

namespace {

// Leaves hdr unset: SendNotify fills its three fields just before the record goes out.
DAVI_GRID_RANGE_NOTIFY GridRangeRecord(const CKTGridRange& range, BOOL select)
{
    DAVI_GRID_RANGE_NOTIFY record;
    record.nTop = range.m_nTop;
    record.nLeft = range.m_nLeft;
    record.nBottom = range.m_nBottom;
    record.nRight = range.m_nRight;
    record.bSelect = select;
    return record;
}

}  // namespace

void CKTGridCtrl::OnSelectRangeStart(const CKTGridRange& range, BOOL select)
{
    // The record lives on this stack frame, so the pointer the owner receives is good only during
    // the call.
    DAVI_GRID_RANGE_NOTIFY record = GridRangeRecord(range, select);
    SendNotify(&record.hdr, DAVI_GRID_RANGE_NOTIFY::kStartCode);
}

void CKTGridCtrl::OnSelectRangeEnd(const CKTGridRange& range, BOOL select)
{
    DAVI_GRID_RANGE_NOTIFY record = GridRangeRecord(range, select);
    SendNotify(&record.hdr, DAVI_GRID_RANGE_NOTIFY::kEndCode);
    // SendNotify returns quietly without a window, so the invalidation needs a check of its own.
    if (GetSafeHwnd() == nullptr) return;
    // Header cells are painted by their selected state, so both header areas are stale once a
    // range changes.
    InvalidateRect(m_rectHeader, TRUE);
    InvalidateRect(m_rectRowHeader, TRUE);
}

// Returns TRUE when the owner answers nonzero. MAKELPARAM keeps 16 bits of each coordinate, so a
// receiver has to read them as signed to get negative positions back.
BOOL CKTGridCtrl::OnBeginDrag(CPoint point)
{
    const WPARAM id = GetSafeHwnd() != nullptr ? static_cast<WPARAM>(GetDlgCtrlID()) : 0;
    return NotifyOwner(VIVI_GRID_BEGINDRAG, id, MAKELPARAM(point.x, point.y)) != 0;
}

// A nonzero answer from the owner suppresses the toggle. Otherwise state 0 becomes 1 and any other
// state becomes 0; the state is one value for the whole header, and the column goes only into the
// notification.
void CKTGridCtrl::OnHeaderCheckBoxClick(int column)
{
    const WPARAM id = GetSafeHwnd() != nullptr ? static_cast<WPARAM>(GetDlgCtrlID()) : 0;
    if (NotifyOwner(VIVI_GRID_HEADERCHECKBOX_CLICK, id, static_cast<LPARAM>(column)) != 0) return;
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    columns.SetHeaderCheckState(columns.GetHeaderCheckState() == 0 ? 1 : 0);
    if (GetSafeHwnd() != nullptr) RedrawWindow(m_rectHeader, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The owner hears of the click first and its answer is ignored; a menu follows only with both
// filter flags set.
void CKTGridCtrl::OnColumnButtonClick(int column, const CRect& rect)
{
    const WPARAM id = GetSafeHwnd() != nullptr ? static_cast<WPARAM>(GetDlgCtrlID()) : 0;
    NotifyOwner(VIVI_GRID_COLUMN_BTN_CLICK, id, static_cast<LPARAM>(column));
    if (!m_bColumnFilter || !m_bColumnFilterMenu) return;
    CMenu menu;
    CMenu resource;
    if (m_nColumnFilterMenuId != 0 && resource.LoadMenu(m_nColumnFilterMenuId)) {
        if (HMENU first = ::GetSubMenu(resource.GetSafeHmenu(), 0)) {
            // The submenu is the grid's now; the rest of the resource goes.
            ::RemoveMenu(resource.GetSafeHmenu(), 0, MF_BYPOSITION);
            menu.Attach(first);
        }
    }
    // Without a usable resource the menu starts empty, and TrackColumnFilterMenu shows nothing for
    // a menu with no items.
    if (menu.GetSafeHmenu() == nullptr) menu.CreatePopupMenu();
    CStringList values;
    const UINT first = m_nColumnFilterFirstCmd != 0 ? m_nColumnFilterFirstCmd : kGridFilterFirstCommand;
    TrackColumnFilterMenu(menu, first, column, values, rect);
    // The handle is null here if the popup took the menu over, so it is destroyed only while still
    // owned by this function.
    if (menu.GetSafeHmenu() != nullptr) menu.DestroyMenu();
}

void CKTGridCtrl::TrackColumnFilterMenu(CMenu& menu, UINT /*firstCommand*/, int /*column*/, CStringList& /*values*/,
                                        const CRect& button)
{
    // GetMenuItemCount gives -1 on failure, so the test covers a bad handle as well as an empty
    // menu.
    if (GetSafeHwnd() == nullptr || menu.GetMenuItemCount() <= 0) return;
    CPoint at(button.left, button.bottom);
    ClientToScreen(&at);
    // Deleted here only if creation fails; after a success this function no longer touches the
    // popup.
    auto* popup = new CKTPopupMenu;
    // The popup takes the menu's items and destroys the handle itself.
    if (popup->CreatePopup(this, at.x, at.y, menu.GetSafeHmenu()))
        menu.Detach();
    else
        delete popup;
}

LRESULT CKTGridCtrl::OnHideColumnChooser() { return NotifyOwner(VIVI_GRID_ON_HIDE_COLUMNCHOOSER, 0, 0); }

BOOL CKTGridCtrl::ClearItemValue(CKTGridItem* item)
{
    if (item == nullptr) return FALSE;
    VARIANT empty;
    ::VariantInit(&empty);
    VariantSetUtf8(&empty, "");
    item->SetValue(empty);
    ::VariantClear(&empty);
    return TRUE;
}

// Walks the full row list, not the displayed one, and returns its length, counting rows without
// items too.
int CKTGridCtrl::NotifyItemsLayoutChanged()
{
    for (POSITION p = m_lstRows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* row = m_lstRows.GetNext(p);
        for (int i = 0; i < row->GetItemCount(); ++i)
            if (CKTGridItem* item = row->GetItem(i)) item->OnLayoutChanged();
    }
    return static_cast<int>(m_lstRows.GetCount());
}

void CKTGridCtrl::OnItemButtonHook(CKTGridRow* row)
{
    if (row == nullptr || !row->IsEditAllowed()) return;
    if (CKTGridItem* item = GetCurrentItem(row)) item->DoClickButton(CPoint(-1, -1));
}

// Capture held by another window is left alone.
void CKTGridCtrl::ReleaseMouse()
{
    if (GetSafeHwnd() != nullptr && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
}

// Answers FALSE unless the current item is a colour item; the IsKindOf test is what makes the cast
// below valid.
BOOL CKTGridCtrl::OnColorItemHook(CDC* dc, const CRect& box, COLORREF color, BOOL automatic, BOOL selected,
                                  BOOL enabled)
{
    CKTGridItem* item = GetCurrentItem();
    if (item == nullptr || !item->IsKindOf(RUNTIME_CLASS(CKTGridColorItem))) return FALSE;
    return static_cast<CKTGridColorItem*>(item)->OnDrawColorBox(dc, box, color, automatic, selected, enabled);
}

// The first item whose rectangle holds the point decides the result, even if its own HitTest
// returns null. On a miss the area is left as the caller set it. PtInRect leaves out the right and
// bottom edges, so adjoining cells do not both claim a point.
CKTGridItem* CKTGridRow::HitTestItem(int* area, CPoint point)
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (CKTGridItem* item = GetItem(i); item != nullptr && item->GetRect().PtInRect(point))
            return item->HitTest(point, area);
    return nullptr;
}

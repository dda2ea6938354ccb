/*
 * Extends a report-mode list control with cell colours, column sorting, in-place editing and
 * buffered painting. A coloured row holds a pointer to its heap record in the item data, and
 * m_records lists the same pointers, so both must change together. Sorting orders row indices
 * first and then rewrites the rows from snapshots, item data included, so colours travel with
 * their row. Mouse clicks, sorting and clearing the list close an open cell editor before they go
 * on, because the edit is tied to a row index. The parent window is told by message about sorts,
 * check box clicks and changed cells.
 */
#include "controls/ReportCtrl.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "controls/MemDC2.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/WindowDc.h"
#include "platform/afxwin/WindowEnd.h"
#include "platform/mfc/COleDateTime.h"

namespace {

// The view type is a two-bit field. With the small-icon bit left in place, adding LVS_REPORT would
// give 3, which is LVS_LIST.
constexpr DWORD kReportStyleRemoved = 0x2202;  // LVS_NOSCROLL, LVS_EDITLABELS, the small-icon view bit
constexpr DWORD kReportStyleAdded = 0x50300001;  // WS_CHILD, WS_VISIBLE, WS_VSCROLL, WS_HSCROLL, LVS_REPORT
constexpr DWORD kReportExStyle = LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT;
constexpr DWORD kReportEditorStyle = WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_NOHIDESEL;
constexpr int kReportSmallImageWidth = 16;
constexpr size_t kReportMaxHexDigits = 16;  // 64 bits
constexpr COLORREF kReportWhite = 0xFFFFFF;

int ReportSign(long long value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// A text made only of hexadecimal digits that fits 64 bits.
bool ReportReadHex(const char* text, unsigned long long& value)
{
    if (*text == '\0') return false;
    size_t significant = 0;
    value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
        const int digit = std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0'
                                                                       : std::tolower(static_cast<unsigned char>(*p)) - 'a' + 10;
        // Leading zeros do not count towards the digit limit, so "00ff" has two significant digits
        // and reads as 255.
        if (significant == 0 && digit == 0) continue;
        // A seventeenth significant digit would push the top four bits out of the value, so such a
        // text does not count as hexadecimal.
        if (++significant > kReportMaxHexDigits) return false;
        value = (value << 4) | static_cast<unsigned>(digit);
    }
    return true;
}

// A number for strtod followed by nothing or by exactly "%".
bool ReportReadDecimal(const char* text, double& value)
{
    if (*text == '\0') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    if (end == text) return false;
    // "12.5%" reads as 12.5, while "12.5 %" is refused because of the blank before the sign.
    return *end == '\0' || std::strcmp(end, "%") == 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CReportCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CReportCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONDBLCLK()
    ON_MESSAGE(WM_SETREDRAW, OnSetRedraw)
END_MESSAGE_MAP()

CReportCtrl::CReportCtrl() : m_editor(std::make_unique<CEdit>()) {}

CReportCtrl::~CReportCtrl()
{
    // The window has to go while the members still exist, since OnDestroy uses m_records and
    // m_editor. The loop below deletes the records that are still left.
    AfxDestroyWindowInDestructor(this);
    for (const CReportRowColors* record : m_records) delete record;
    m_records.clear();
}

// ---- Window style --------------------------------------------------------------------------------

DWORD CReportCtrl::FixedStyle(DWORD style) { return (style & ~kReportStyleRemoved) | kReportStyleAdded; }

BOOL CReportCtrl::Create(CWnd* parent, UINT id, const RECT* rect, DWORD style)
{
    // A parent is required; without a rectangle the list fills the parent's client area.
    if (parent == nullptr) return FALSE;
    CRect area;
    if (rect != nullptr)
        area = *rect;
    else
        parent->GetClientRect(&area);
    return CListCtrl::Create(FixedStyle(style), area, parent, id);
}

BOOL CReportCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = FixedStyle(cs.style);
    return CListCtrl::PreCreateWindow(cs);
}

void CReportCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    // Removing every current bit and adding the corrected set leaves exactly the corrected style.
    // A control taken over from a dialog template does not pass through PreCreateWindow, so this
    // is where it gets its style.
    ModifyStyle(GetStyle(), FixedStyle(GetStyle()));
    SetExtendedStyle(kReportExStyle);
}

int CReportCtrl::OnCreate(LPCREATESTRUCT create)
{
    if (CListCtrl::OnCreate(create) == -1) return -1;
    SetExtendedStyle(GetExtendedStyle() | kReportExStyle);
    return 0;
}

void CReportCtrl::OnDestroy()
{
    // The records are found through the item data, so they must be freed while the list window
    // still has its rows.
    DeleteAllRows();
    if (m_editor->GetSafeHwnd() != nullptr) m_editor->DestroyWindow();
    CListCtrl::OnDestroy();
}

// ---- Helpers -------------------------------------------------------------------------------------

int CReportCtrl::HeaderColumnCount() const
{
    CHeaderCtrl* header = GetHeaderCtrl();
    return header != nullptr ? header->GetItemCount() : 0;
}

BOOL CReportCtrl::IsValidRow(int row) const { return row >= 0 && row < GetItemCount(); }

void CReportCtrl::RedrawNow()
{
    // A refill turns drawing off around many colour changes: one paint afterwards, not one per row.
    if (m_redrawOn) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

LRESULT CReportCtrl::OnSetRedraw(WPARAM redraw, LPARAM)
{
    // While drawing is off RedrawNow does nothing, so switching it on again invalidates the window
    // to show what was skipped.
    m_redrawOn = redraw != 0;
    const LRESULT result = Default();
    if (m_redrawOn) Invalidate();
    return result;
}

// ---- Colours -------------------------------------------------------------------------------------

CReportRowColors* CReportCtrl::GetRowColors(int row) const
{
    // Item data may also be a value that is not a record. The pointer is therefore only looked up
    // in m_records and is not followed until it is found there.
    if (!IsValidRow(row)) return nullptr;
    auto* record = reinterpret_cast<CReportRowColors*>(CListCtrl::GetItemData(row));
    return m_records.count(record) != 0 ? record : nullptr;
}

DWORD_PTR CReportCtrl::GetRowData(int row) const
{
    // A record takes the place of the row's earlier item data; callers get that saved value back,
    // not the record's address.
    const CReportRowColors* record = GetRowColors(row);
    return record != nullptr ? record->previousData : CListCtrl::GetItemData(row);
}

BOOL CReportCtrl::AttachRowColors(int row)
{
    // A row that already has a record counts as success and keeps its colours; only an invalid row
    // gives FALSE here.
    if (!IsValidRow(row) || GetRowColors(row) != nullptr) return IsValidRow(row);
    const int columns = HeaderColumnCount();
    auto record = std::make_unique<CReportRowColors>();
    record->previousData = CListCtrl::GetItemData(row);
    record->textColors.SetSize(columns);
    record->backColors.SetSize(columns);
    for (int column = 0; column < columns; ++column) {
        record->textColors[column] = GetSysColor(COLOR_WINDOWTEXT);
        record->backColors[column] = GetSysColor(COLOR_WINDOW);
    }
    // The record passes to m_records only after the list has accepted the pointer; on failure the
    // unique_ptr frees it.
    if (!SetItemData(row, reinterpret_cast<DWORD_PTR>(record.get()))) return FALSE;
    m_records.insert(record.release());
    return TRUE;
}

void CReportCtrl::InitColumnColors(int column)
{
    if (column < 0) return;
    for (int row = 0; row < GetItemCount(); ++row) {
        CReportRowColors* record = GetRowColors(row);
        if (record == nullptr) break;
        // Colours are found by column index, so a new column needs an entry at its own place:
        // inserting at 2 moves the colours of old column 2 to index 3.
        record->textColors.InsertAt(column, GetSysColor(COLOR_WINDOWTEXT));
        record->backColors.InsertAt(column, GetSysColor(COLOR_WINDOW));
    }
}

void CReportCtrl::ResetRowColumnColors(int row)
{
    // A row out of range, such as -1, stands for all rows. A valid row 3 gives the bounds 3 and 4,
    // which is one pass.
    const bool all = !IsValidRow(row);
    for (int r = all ? 0 : row; r < (all ? GetItemCount() : row + 1); ++r) {
        CReportRowColors* record = GetRowColors(r);
        if (record == nullptr) break;
        for (INT_PTR column = 0; column < record->textColors.GetSize(); ++column) record->textColors[column] = kReportWhite;
    }
    RedrawNow();
}

void CReportCtrl::SetRowBackground(int row, COLORREF colour)
{
    // The value -1 asks for the system's window colour. As in ResetRowColumnColors, an invalid row
    // applies the change to the whole list.
    if (colour == static_cast<COLORREF>(-1)) colour = GetSysColor(COLOR_WINDOW);
    const bool all = !IsValidRow(row);
    for (int r = all ? 0 : row; r < (all ? GetItemCount() : row + 1); ++r) {
        CReportRowColors* record = GetRowColors(r);
        if (record == nullptr) break;
        for (INT_PTR column = 0; column < record->backColors.GetSize(); ++column) record->backColors[column] = colour;
    }
    RedrawNow();
}

void CReportCtrl::FreeRowColors(int row)
{
    CReportRowColors* record = GetRowColors(row);
    if (record == nullptr) return;
    // Both the item data and m_records drop the pointer before the delete, so GetRowColors cannot
    // hand out a freed record.
    SetItemData(row, 0);
    m_records.erase(record);
    delete record;
}

int CReportCtrl::DeleteAllRows()
{
    // The edited row is about to vanish, so the typed text is discarded.
    FinishCellEdit(FALSE);
    const int count = GetItemCount();
    // Only one window at a time can be locked in this way, so the lock is released below only if
    // this call obtained it.
    const BOOL locked = GetSafeHwnd() != nullptr && ::LockWindowUpdate(m_hWnd);
    // This must come before DeleteAllItems, which takes away the item data that leads to the
    // records.
    for (int row = 0; row < count; ++row) FreeRowColors(row);
    DeleteAllItems();
    if (locked) ::LockWindowUpdate(nullptr);
    return count;
}

void CReportCtrl::OnCustomDraw(NMHDR* notify, LRESULT* result)
{
    *result = CDRF_DODEFAULT;
    if (!m_coloursOn) return;
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(notify);
    switch (draw->nmcd.dwDrawStage) {
    // Custom draw descends in stages: this answer at the control stage requests a notification per
    // item, and at the item stage one per cell. CDRF_NOTIFYSUBITEMDRAW and CDRF_NOTIFYITEMDRAW
    // share one value, so a single answer serves both.
    case CDDS_PREPAINT:
    case CDDS_ITEMPREPAINT:
        *result = CDRF_NOTIFYSUBITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const CReportRowColors* record = GetRowColors(static_cast<int>(draw->nmcd.dwItemSpec));
        // Rows without a record and columns beyond the stored colours keep the control's default
        // look.
        if (record == nullptr || draw->iSubItem < 0 || draw->iSubItem >= record->textColors.GetSize() ||
            draw->iSubItem >= record->backColors.GetSize())
            return;
        draw->clrText = record->textColors[draw->iSubItem];
        draw->clrTextBk = record->backColors[draw->iSubItem];
        return;
    }
    default:
        return;
    }
}

// ---- Sorting -------------------------------------------------------------------------------------

void CReportCtrl::OnColumnClick(NMHDR* notify, LRESULT* result)
{
    const int column = reinterpret_cast<NMLISTVIEW*>(notify)->iSubItem;
    // A second click on the sorted column reverses the order; a different column starts ascending.
    SortByColumn(column, column == m_sortColumn ? !m_sortAscending : TRUE);
    *result = 0;
}

void CReportCtrl::SortByColumn(int column, BOOL ascending)
{
    // Committing first lets the sort see the typed text and keeps the edit from being written to a
    // row that has moved.
    FinishCellEdit(TRUE);
    CHeaderCtrl* header = GetHeaderCtrl();
    // Sorting by column is refused when the header is hidden or its items do not act as buttons.
    if (column < 0 || header == nullptr || column >= header->GetItemCount() || (GetStyle() & LVS_NOCOLUMNHEADER) ||
        !(header->GetStyle() & HDS_BUTTONS))
        return;
    // Set before any sorting, because FindSeparatorRow and CompareRows both read m_sortColumn.
    m_sortColumn = column;
    m_sortAscending = ascending ? TRUE : FALSE;
    if (!m_separatorText) {
        SortRowRange(0, GetItemCount() - 1);
    } else {
        int first = 0;
        while (first < GetItemCount()) {
            // Separator rows stay in place and each block between them is sorted alone. With 10
            // rows and a separator in row 4, rows 0 to 3 are sorted, then rows 5 to 9.
            const int separator = FindSeparatorRow(first - 1);
            const int last = separator < 0 ? GetItemCount() - 1 : separator - 1;
            SortRowRange(first, last);
            if (separator < 0) break;
            first = separator + 1;
        }
    }
    GetParent()->SendMessage(UM_REPORT_SORTED, static_cast<WPARAM>(m_sortColumn), m_sortAscending ? 1 : 0);
}

int CReportCtrl::FindSeparatorRow(int after) const
{
    if (!m_separatorText || m_sortColumn < 0) return -1;
    // Starts behind the given row, so -1 searches from row 0. A row is a separator only if its
    // text in the sorted column matches.
    for (int row = std::max(after + 1, 0); row < GetItemCount(); ++row)
        if (GetItemText(row, m_sortColumn) == *m_separatorText) return row;
    return -1;
}

CReportCtrl::RowSnapshot CReportCtrl::ReadRow(int row, int columns) const
{
    // The raw item data is taken, so a colour record's pointer moves with the row and no record is
    // copied.
    RowSnapshot snapshot{GetRowStateFlags(row), CListCtrl::GetItemData(row), {}, {}};
    for (int column = 0; column < columns; ++column) {
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        item.iSubItem = column;
        snapshot.images.push_back(GetItem(&item) ? item.iImage : -1);
        snapshot.texts.push_back(GetItemText(row, column));
    }
    return snapshot;
}

void CReportCtrl::WriteRow(int row, const RowSnapshot& snapshot, int columns)
{
    SetRowStateFlags(row, snapshot.stateFlags);
    SetItemData(row, snapshot.data);
    for (int column = 0; column < columns; ++column) {
        LVITEMA item{};
        item.mask = LVIF_IMAGE | LVIF_TEXT;
        item.iItem = row;
        item.iSubItem = column;
        item.iImage = snapshot.images[size_t(column)];
        item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(snapshot.texts[size_t(column)]));
        SetItem(&item);
    }
}

BOOL CReportCtrl::SortRowRange(int first, int last)
{
    if (!(first < last) || !IsValidRow(first) || !IsValidRow(last)) return FALSE;
    std::vector<int> order;
    for (int row = first; row <= last; ++row) order.push_back(row);
    // Only the indices are sorted here. Afterwards an order of 7, 5, 6 for rows 5 to 7 means that
    // row 5 receives the former content of row 7.
    QuickSortRows(order, 0, static_cast<int>(order.size()) - 1);
    const int columns = HeaderColumnCount();
    std::vector<RowSnapshot> rows;
    rows.reserve(order.size());
    // All rows are read before the first one is written, because writing overwrites rows whose
    // content is still needed elsewhere in the range.
    for (int row : order) rows.push_back(ReadRow(row, columns));
    for (size_t i = 0; i < rows.size(); ++i) WriteRow(first + static_cast<int>(i), rows[i], columns);
    return TRUE;
}

void CReportCtrl::QuickSortRows(std::vector<int>& rows, int low, int high) const
{
    const int direction = m_sortAscending ? 1 : -1;
    while (low < high) {
        // The pivot is a row index, not a place in the vector, so swaps cannot change it. The
        // list's texts stay untouched during the sort, which keeps comparisons against it
        // consistent.
        const int pivot = rows[size_t((low + high) / 2)];
        int left = low, right = high;
        while (left <= right) {
            while (direction * CompareRows(rows[size_t(left)], pivot) < 0) ++left;
            while (direction * CompareRows(rows[size_t(right)], pivot) > 0) --right;
            // Both scans also stop at rows equal to the pivot, which keeps them inside the range;
            // equal rows may therefore change their relative order.
            if (left <= right) {
                if (left != right) std::swap(rows[size_t(left)], rows[size_t(right)]);
                ++left;
                --right;
            }
        }
        // Recursion handles the left part, and the loop carries on with the right part in place of
        // a second call.
        if (low < right) QuickSortRows(rows, low, right);
        low = left;
    }
}

int CReportCtrl::CompareRows(int rowA, int rowB) const
{
    return CompareCellTexts(GetItemText(rowA, m_sortColumn), GetItemText(rowB, m_sortColumn));
}

int CReportCtrl::CompareCellTexts(const CString& a, const CString& b)
{
    unsigned long long hexA = 0, hexB = 0;
    // Each interpretation applies only if both texts fit it. Plain whole numbers are read as
    // hexadecimal too, which keeps their order: "9" and "10" compare as 9 and 16, whereas a text
    // comparison would put "10" first.
    if (ReportReadHex(a, hexA) && ReportReadHex(b, hexB)) return hexA < hexB ? -1 : (hexA > hexB ? 1 : 0);
    double numberA = 0, numberB = 0;
    // Reached by signed numbers, fractions and percentages, such as "-3" against "12.5%".
    if (ReportReadDecimal(a, numberA) && ReportReadDecimal(b, numberB)) return numberA < numberB ? -1 : (numberA > numberB ? 1 : 0);
    COleDateTime dateA, dateB;
    // Dates are read by the user's regional settings, so the same text can sort differently on
    // another system.
    if (dateA.ParseDateTime(a, 0, LOCALE_USER_DEFAULT) && dateB.ParseDateTime(b, 0, LOCALE_USER_DEFAULT)) {
        if (dateA.GetStatus() != COleDateTime::valid || dateB.GetStatus() != COleDateTime::valid) return 0;
        return dateA < dateB ? -1 : (dateA > dateB ? 1 : 0);
    }
    // Byte order of the UTF-8 texts is code-point order.
    return ReportSign(std::strcmp(a, b));
}

// ---- Row states ----------------------------------------------------------------------------------

DWORD CReportCtrl::GetRowStateFlags(int row) const
{
    // For a valid row one flag of each pair is set, so the result describes all three states. The
    // 0 for an invalid row is refused by SetRowStateFlags.
    if (!IsValidRow(row)) return 0;
    const UINT state = GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED);
    DWORD flags = (state & LVIS_SELECTED) ? kRowSelected : kRowUnselected;
    flags |= GetCheck(row) > 0 ? kRowChecked : kRowUnchecked;
    flags |= (state & LVIS_FOCUSED) ? kRowFocused : kRowUnfocused;
    return flags;
}

BOOL CReportCtrl::SetRowStateFlags(int row, DWORD flags)
{
    if (flags == 0) return FALSE;
    BOOL ok = TRUE;
    // A state is changed only if one flag of its pair is given; with neither, the row keeps what
    // it has.
    if (flags & kRowSelected) ok &= SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    if (flags & kRowUnselected) ok &= SetItemState(row, 0, LVIS_SELECTED);
    if (flags & kRowChecked) ok &= SetCheck(row, TRUE);
    if (flags & kRowUnchecked) ok &= SetCheck(row, FALSE);
    if (flags & kRowFocused) ok &= SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
    if (flags & kRowUnfocused) ok &= SetItemState(row, 0, LVIS_FOCUSED);
    if ((flags & kRowChecked) && m_checkboxMode == kCheckSingle) UncheckRowsAfter(row);
    return ok;
}

int CReportCtrl::SetStateFlagsWhere(DWORD mask, DWORD flags)
{
    int treated = 0;
    for (int row = 0; row < GetItemCount(); ++row) {
        // A row must have every state in the mask to match, unless kRowAll selects all rows.
        if (!(mask & kRowAll) && (GetRowStateFlags(row) & mask) != mask) continue;
        // The checked flag is held back because SetRowStateFlags would, in single-check mode,
        // uncheck later rows during the walk and so change which of them match the mask. The rule
        // is applied once after the loop.
        SetRowStateFlags(row, flags & ~kRowChecked);
        if (flags & kRowChecked) SetCheck(row, TRUE);
        ++treated;
    }
    if ((flags & kRowChecked) && m_checkboxMode == kCheckSingle) UncheckRowsAfter(-1);
    return treated;
}

void CReportCtrl::UncheckRowsAfter(int row)
{
    if (m_checkboxMode != kCheckSingle) return;
    // A negative row means that the first checked row stays and later ones are cleared. With a
    // given row, the rows before it are not touched.
    if (row < 0) {
        for (row = 0; row < GetItemCount() && GetCheck(row) <= 0; ++row) {
        }
        if (row >= GetItemCount()) return;
    }
    for (int r = row + 1; r < GetItemCount(); ++r)
        if (GetCheck(r) > 0) SetCheck(r, FALSE);
}

// ---- Mouse and keys ------------------------------------------------------------------------------

void CReportCtrl::HandleMouseClick(UINT message, CPoint point, BOOL editingAllowed)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    SubItemHitTest(&hit);
    const int row = hit.iItem, column = hit.iSubItem;
    const bool valid = IsValidRow(row) != FALSE;
    // The check state is noted before the control handles the click; comparing it afterwards shows
    // whether the click hit the check box.
    const BOOL wasChecked = valid ? GetCheck(row) > 0 : FALSE;
    const BOOL wasEditing = IsCellEditing();
    FinishCellEdit(TRUE);
    // Read before Default, which may itself select the clicked row. A first click therefore only
    // selects, and a click on the row already selected and focused can open the editor.
    const bool wasSelectedAndFocused =
        editingAllowed && valid &&
        GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED) == (LVIS_SELECTED | LVIS_FOCUSED);
    Default();
    // The row is tested again because the parent's handlers can run during the calls above and may
    // have removed rows.
    if (valid && m_checkboxMode != kCheckIgnored && IsValidRow(row) && (GetCheck(row) > 0) != (wasChecked != FALSE)) {
        const BOOL nowChecked = GetCheck(row) > 0;
        if (m_checkboxMode == kCheckReadOnly) {
            // In read-only mode the control has already toggled the box, so the earlier state is
            // put back and the parent is not told.
            SetCheck(row, wasChecked);
            return;
        }
        if (m_checkboxMode == kCheckSingle && nowChecked) {
            // Clears every checked row, including those above the clicked one, which
            // UncheckRowsAfter would leave alone.
            SetStateFlagsWhere(kRowChecked, kRowUnchecked);
            SetCheck(row, TRUE);
            UncheckRowsAfter(row);
        }
        SetStateFlagsWhere(kRowSelected, kRowUnselected);
        SetRowStateFlags(row, kRowSelected | kRowFocused);
        // The mouse message goes along as the second parameter, so the parent can tell which
        // button was used and whether it was a double click.
        GetParent()->SendMessage(UM_REPORT_CHECK_CLICKED, static_cast<WPARAM>(row), message);
        return;
    }
    // A click that closes an open editor does not open another one.
    if (editingAllowed && m_editable && !wasEditing && wasSelectedAndFocused) StartCellEdit(row, column);
}

void CReportCtrl::OnLButtonDown(UINT, CPoint point) { HandleMouseClick(WM_LBUTTONDOWN, point, TRUE); }
void CReportCtrl::OnLButtonDblClk(UINT, CPoint point) { HandleMouseClick(WM_LBUTTONDBLCLK, point, TRUE); }
void CReportCtrl::OnRButtonDown(UINT, CPoint point) { HandleMouseClick(WM_RBUTTONDOWN, point, FALSE); }
void CReportCtrl::OnRButtonDblClk(UINT, CPoint point) { HandleMouseClick(WM_RBUTTONDBLCLK, point, FALSE); }
void CReportCtrl::OnMButtonDown(UINT, CPoint point) { HandleMouseClick(WM_MBUTTONDOWN, point, FALSE); }
void CReportCtrl::OnMButtonDblClk(UINT, CPoint point) { HandleMouseClick(WM_MBUTTONDBLCLK, point, FALSE); }

BOOL CReportCtrl::PreTranslateMessage(MSG* msg)
{
    // Keys meant for the editor, a child window, pass through here before they are dispatched, so
    // Tab, Return, Escape and the arrows can be taken from it.
    if (TranslateEditKeys(msg)) return TRUE;
    return CListCtrl::PreTranslateMessage(msg);
}

void CReportCtrl::EditNeighbour(int row, int column)
{
    FinishCellEdit(TRUE);
    // Scrolling has to happen before the editor opens, because PlaceEditor uses the cell's
    // position at that moment.
    EnsureVisible(row, FALSE);
    StartCellEdit(row, column);
}

BOOL CReportCtrl::TranslateEditKeys(MSG* msg)
{
    if (msg->message != WM_KEYDOWN) return FALSE;
    // With no editor open, Space is swallowed, so the keyboard cannot toggle a check box through
    // the control's own handling; other keys pass.
    if (!IsCellEditing()) return msg->wParam == VK_SPACE;
    // The position is copied because FinishCellEdit sets both members to -1.
    const int row = m_editRow, column = m_editColumn;
    switch (msg->wParam) {
    case VK_TAB:
        FinishCellEdit(TRUE);
        // Tab stays in the same row and goes from the last column back to column 0.
        StartCellEdit(row, column + 1 < HeaderColumnCount() ? column + 1 : 0);
        return TRUE;
    case VK_RETURN:
        FinishCellEdit(TRUE);
        return TRUE;
    case VK_ESCAPE:
        FinishCellEdit(FALSE);
        return TRUE;
    case VK_UP:
        // In the first row the key is consumed and the editor stays open; Down does the same in
        // the last row.
        if (row > 0) EditNeighbour(row - 1, column);
        return TRUE;
    case VK_DOWN:
        if (row + 1 < GetItemCount()) EditNeighbour(row + 1, column);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- In-place editing ----------------------------------------------------------------------------

BOOL CReportCtrl::IsCellEditing() const
{
    // Whether an edit is running depends on the stored cell, not on the editor window, which stays
    // hidden between edits for reuse.
    return m_editable && IsValidRow(m_editRow) && m_editColumn >= 0 && m_editColumn < HeaderColumnCount();
}

int CReportCtrl::EditorAlignment(int column) const
{
    CHeaderCtrl* header = GetHeaderCtrl();
    // The result is an index into the style table of PrepareEditor: 0 left, 1 centre, 2 right.
    // Left also serves when no header format can be read.
    if (header == nullptr || (GetStyle() & LVS_NOCOLUMNHEADER)) return 0;
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    if (!header->GetItem(column, &item)) return 0;
    if (item.fmt & HDF_CENTER) return 1;
    if (item.fmt & HDF_RIGHT) return 2;
    return 0;
}

BOOL CReportCtrl::PrepareEditor(int alignment)
{
    // An edit control gets its alignment when it is created, so a different alignment needs a new
    // window.
    if (alignment != m_editorAlignment && m_editor->GetSafeHwnd() != nullptr) m_editor->DestroyWindow();
    m_editorAlignment = alignment;
    if (m_editor->GetSafeHwnd() != nullptr) return TRUE;
    static constexpr DWORD kAlignStyles[] = {ES_LEFT, ES_CENTER, ES_RIGHT};
    // The one-pixel size is temporary; PlaceEditor moves the window over the cell.
    return m_editor->Create(kAlignStyles[alignment] | kReportEditorStyle, CRect(0, 0, 1, 1), this, 0);
}

void CReportCtrl::PlaceEditor(int row, int column)
{
    m_editor->SetFont(GetFont());
    CRect cell;
    GetSubItemRect(row, column, LVIR_LABEL, cell);
    // The label rectangle of column 0 already leaves out its icon. In other columns an image lies
    // inside the rectangle, so a left edge of 100 moves to 116 to keep it visible.
    if (column > 0 && GetImageList(LVSIL_SMALL) != nullptr) {
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        item.iSubItem = column;
        if (GetItem(&item) && item.iImage >= 0) cell.left += kReportSmallImageWidth;
    }
    m_editor->MoveWindow(cell);
}

BOOL CReportCtrl::StartCellEdit(int row, int column)
{
    if (!m_editable || !IsValidRow(row) || column < 0 || column >= HeaderColumnCount()) return FALSE;
    // Asking for the cell already being edited succeeds without reloading it, so the text typed so
    // far survives.
    if (IsCellEditing() && m_editRow == row && m_editColumn == column) return TRUE;
    FinishCellEdit(TRUE);
    SetStateFlagsWhere(kRowSelected, kRowUnselected);
    SetRowStateFlags(row, kRowSelected | kRowFocused);
    // The cell is recorded only after the editor window exists; on failure no edit is marked as
    // running.
    if (!PrepareEditor(EditorAlignment(column))) return FALSE;
    m_editRow = row;
    m_editColumn = column;
    PlaceEditor(row, column);
    m_editor->SetWindowText(GetItemText(row, column));
    m_editor->ShowWindow(SW_SHOW);
    m_editor->SetSel(0, -1);
    m_editor->SendMessage(EM_SCROLLCARET);
    m_editor->SetFocus();
    return TRUE;
}

BOOL CReportCtrl::FinishCellEdit(BOOL commit)
{
    if (!IsCellEditing()) return FALSE;
    const int row = m_editRow, column = m_editColumn;
    CString text;
    m_editor->GetWindowText(text);
    BOOL changed = FALSE;
    // Text equal to the cell's counts as no change: nothing is written and the parent gets no
    // message.
    if (commit && std::strcmp(text, GetItemText(row, column)) != 0) {
        SetItemText(row, column, text);
        // The new text may break the sorted order, so the sort is forgotten and the next header
        // click starts ascending.
        m_sortColumn = -1;
        m_sortAscending = TRUE;
        changed = TRUE;
    }
    m_editor->ShowWindow(SW_HIDE);
    // Cleared before the parent is told, so a handler that calls back into the list finds no edit
    // in progress. The return value says whether the text changed, not whether an editor was
    // closed.
    m_editRow = m_editColumn = -1;
    if (changed) GetParent()->SendMessage(UM_REPORT_CELL_EDITED, static_cast<WPARAM>(row), column);
    return changed;
}

// ---- Painting ------------------------------------------------------------------------------------

void CReportCtrl::OnPaint()
{
    CPaintDC dc(this);
    // The header is a child window that paints itself, so the buffered area starts below it.
    GetClientRect(&m_paintRect);
    CHeaderCtrl* header = GetHeaderCtrl();
    CRect headerItem;
    if (header != nullptr && header->GetItemCount() > 0 && header->GetItemRect(0, &headerItem))
        m_paintRect.top = headerItem.bottom;
    // Declared after the paint DC and therefore destroyed before it, so the final block copy still
    // has an open target.
    CMemDC2 memory(&dc, &m_paintRect);
    // Given a DC in wParam, the list control draws its content there, which puts its normal
    // painting into the buffer.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
}

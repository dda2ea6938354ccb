// The grid's row lookups, the row tree's grid side and the texts rows
// report about themselves.
#include "toolkit/grid/KTGridCtrl.h"

#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

BOOL CKTGridCtrl::ExpandRow(CKTGridRow* row, BOOL expand)
{
    return row != nullptr ? row->SetExpanded(expand) : FALSE;
}

CKTGridRow* CKTGridCtrl::FindRowById(const RowList& rows, int id) const
{
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* row = rows.GetNext(p);
        if (row->m_nIdRow == id) return row;
    }
    return nullptr;
}

CKTGridRow* CKTGridCtrl::GetRowById(int id)
{
    if (m_bVirtualMode) return GetVirtualRow(id);
    if (id < 0) return nullptr;
    if (CKTGridRow* placed = PlacedRow(id)) return placed;
    if (IsSortingActive() || IsGroupingActive()) {
        const INT_PTR length = m_lstSortedRows.GetCount();
        if (id < length) {
            CKTGridRow* row = m_lstSortedRows.GetAt(m_lstSortedRows.FindIndex(id));
            return row->m_nIdRow == id ? row : nullptr;
        }
        if (!IsGroupingActive()) return nullptr;
        POSITION group = m_lstGroupRows.FindIndex(id - length);
        return group != nullptr ? m_lstGroupRows.GetAt(group) : nullptr;
    }
    return FindRowById(m_lstRows, id);
}

BOOL CKTGridCtrl::IsEmpty() const
{
    return m_bVirtualMode ? m_nVirtualRows == 0 : m_lstRows.IsEmpty();
}

int CKTGridCtrl::GetRowCount(BOOL withGroupRows) const
{
    return static_cast<int>(m_lstRows.GetCount() + (withGroupRows ? m_lstGroupRows.GetCount() : 0));
}

CKTGridRow* CKTGridCtrl::FindRowByData(DWORD_PTR data, BOOL recursive) const
{
    for (POSITION p = m_lstRows.GetHeadPosition(); p != nullptr;) {
        CKTGridRow* row = m_lstRows.GetNext(p);
        if (!recursive && row->m_pParent != nullptr) continue;
        if (row->m_dwData == data) return row;
        if (recursive)
            if (CKTGridRow* found = row->FindSubRowByData(data)) return found;
    }
    return nullptr;
}

BOOL CKTGridCtrl::IsRowShown(const CKTGridRow* row) const
{
    if (row == nullptr) return FALSE;
    return m_bVirtualMode ? !row->IsFilteredOut() : row->IsShown();
}

BOOL CKTGridCtrl::GetGroupRowCaption(const CKTGridRow* row, CString& text) const
{
    text.Empty();
    if (row == nullptr || !row->IsGeneratedGroup() || row->GetItemCount() == 0) return FALSE;
    text = row->GetItem(0)->GetLabel();
    return !text.IsEmpty();
}

void CKTGridCtrl::GetRowHeaderText(CString& text, const CKTGridRow* row) const
{
    text.Empty();
    if (row != nullptr && row->m_nIdRow >= 0) text.Format("%d", row->m_nIdRow + 1);
}

CString CKTGridCtrl::GetGroupCaptionText(int column, CKTGridItem* item) const
{
    CString caption;
    if (item != nullptr) caption.Format("%s: %s", GetColumnName(column).GetString(), item->GetLabel().GetString());
    return caption;
}


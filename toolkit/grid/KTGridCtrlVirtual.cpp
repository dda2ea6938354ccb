// Virtual mode: rows made on demand from the owner's answers, one cell at
// a time, and kept in the page cache. Each query has its own record, so an
// owner that asks the grid for another row while it answers (or a second
// grid) never overwrites the record of an outer query.
#include "toolkit/grid/KTGridCtrl.h"

#include <algorithm>
#include <cstring>

#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

namespace {

// Types the grid does not take from the owner.
bool IsGridTakenType(VARTYPE type)
{
    if (type < VT_I2 || type > VT_UINT) return false;
    switch (type) {
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_VARIANT:
    case VT_UNKNOWN:
    case VT_DECIMAL:
    case 15:
    case VT_I1: return false;
    default: return true;
    }
}

// Clears the value of a record when it goes out of scope.
struct GridDispInfoScope {
    DAVI_GRID_DISPINFO info;
    ~GridDispInfoScope() { VariantClear(&info.value); }
};

}  // namespace

void CKTGridCtrl::EnableVirtualMode(KT_GRID_VIRTUAL_CALLBACK callback, LPARAM param)
{
    RemoveAll();
    m_bVirtualMode = TRUE;
    m_pfnVirtualCallback = callback;
    m_lVirtualCallbackParam = param;
}

void CKTGridCtrl::SetVirtualRows(int count)
{
    m_Cache.CleanUp();
    m_nVirtualRows = count < 0 ? 0 : count;
    m_bRebuildSortedRows = TRUE;
}

BOOL CKTGridCtrl::QueryVirtualData(DAVI_GRID_DISPINFO& info)
{
    VariantClear(&info.value);
    info.iImage = -1;
    info.dwData = 0;
    info.clrBackground = info.clrText = static_cast<COLORREF>(-1);
    std::memset(info.reserved, 0, sizeof info.reserved);
    if (m_pfnVirtualCallback != nullptr) return m_pfnVirtualCallback(&info, m_lVirtualCallbackParam);
    if (GetSafeHwnd() == nullptr) return FALSE;
    info.hdr.hwndFrom = GetSafeHwnd();
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = static_cast<UINT>(DAVI_GRID_DISPINFO::kQueryCode);
    CWnd* owner = GetOwner();
    if (owner == nullptr) owner = GetParent();
    if (owner == nullptr) return FALSE;
    return static_cast<BOOL>(owner->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info)));
}

CKTGridRow* CKTGridCtrl::GetVirtualRow(int index)
{
    if (index < 0 || index >= m_nVirtualRows || !m_bVirtualMode) return nullptr;
    if (CKTGridRow* cached = m_Cache.FindRow(index)) return cached;
    CKTGridRow* row = CreateVirtualRow(index);
    if (row == nullptr) return nullptr;
    if (!m_Cache.SetRow(index, row)) {
        FreeRow(row);
        return nullptr;
    }
    ApplySelection(row, index);
    return row;
}

void CKTGridCtrl::ApplySelection(CKTGridRow* row, int index)
{
    // Ranges run between display positions, as when they were selected.
    for (POSITION p = m_lstSel.GetHeadPosition(); p != nullptr;) {
        const CKTGridRange* range = m_lstSel.GetNext(p);
        if (range->ContainsRow(index)) SelectRowItems(row, *range, TRUE, FALSE);
    }
}

CKTGridRow* CKTGridCtrl::CreateVirtualRow(int index)
{
    if (!m_bVirtualMode) return nullptr;
    if (std::find(m_virtualRowsInProgress.begin(), m_virtualRowsInProgress.end(), index) !=
        m_virtualRowsInProgress.end())
        return nullptr;
    m_virtualRowsInProgress.push_back(index);
    CKTGridRow* row = MakeVirtualRow(index);
    m_virtualRowsInProgress.pop_back();
    return row;
}

CKTGridRow* CKTGridCtrl::MakeVirtualRow(int index)
{
    GridDispInfoScope query;
    DAVI_GRID_DISPINFO& info = query.info;
    info.item = CKTGridItemID(index, -1);
    if (!QueryVirtualData(info)) return nullptr;
    CKTGridRow* row = CreateVirtualRowObject(info);
    if (row == nullptr) return nullptr;
    const int columns = GetColumnCount();
    for (int column = 0; column < columns; ++column) {
        info.item = CKTGridItemID(index, column);
        if (!QueryVirtualData(info)) break;
        if (CKTGridItem* item = CreateVirtualItem(info)) {
            row->AddItem(item);
            item->GetLabel();
        }
    }
    // A row made for a printed page is placed on it and counts as printed.
    if (m_bIsPrinting)
        m_nNextPrintRowId = index;
    else
        m_nNextRowId = index;
    int top = VirtualRowTop(index);
    row->Reposition(top);
    return row;
}

int CKTGridCtrl::VirtualRowTop(int index) const
{
    if (m_bIsPrinting) return m_rectPrintList.top - 1 + (index - m_printPage.nFirstRow) * m_nPrintRowHeight;
    return m_rectList.top + index * m_nRowHeight - (index < m_nFrozenRows ? 0 : m_nVertScrollOffset);
}

CKTGridRow* CKTGridCtrl::CreateVirtualRowObject(const DAVI_GRID_DISPINFO& info)
{
    CKTGridRow* row = CreateRow();
    if (row == nullptr) return nullptr;
    row->m_nIdRow = info.item.m_nRow;
    row->SetOwnerList(this);
    row->m_dwData = info.dwData;
    return row;
}

CKTGridItem* CKTGridCtrl::CreateVirtualItem(const DAVI_GRID_DISPINFO& info)
{
    CKTGridItem* item = CreateItem(info.item.m_nRow, info.item.m_nColumn);
    if (item == nullptr) return nullptr;
    if (item->IsInPlaceEditing()) item->OnEndEdit();
    VARIANT value;
    VariantInit(&value);
    if (IsGridTakenType(info.value.vt) && FAILED(VariantCopy(&value, &info.value))) VariantClear(&value);
    item->StoreValue(value);
    item->Init();
    item->InitFlags();
    item->SetColumnId(info.item.m_nColumn);
    item->SetData(info.dwData);
    item->SetBackgroundColor(info.clrBackground);
    item->SetTextColor(info.clrText);
    item->SetImage(info.iImage);
    return item;
}

// The value filter's records and the row test of one record.
#include "toolkit/grid/KTGridFilter.h"

#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

IMPLEMENT_DYNAMIC(CKTGridFilter, CObject)

CKTGridFilter::CKTGridFilter() { m_mapColumns.InitHashTable(17); }

CKTGridFilter::~CKTGridFilter() { RemoveAll(); }

DAVI_FILTER_COLUMN_INFO* CKTGridFilter::FindColumnInfo(int column) const
{
    DAVI_FILTER_COLUMN_INFO* info = nullptr;
    return m_mapColumns.Lookup(column, info) ? info : nullptr;
}

DAVI_FILTER_COLUMN_INFO* CKTGridFilter::GetColumnInfo(int column)
{
    if (DAVI_FILTER_COLUMN_INFO* info = FindColumnInfo(column)) return info;
    // Reached only when the column has no record yet, so asking again for the one filtered column
    // keeps its record.
    if (m_bSingleColumn) RemoveAll();
    auto* info = new DAVI_FILTER_COLUMN_INFO;
    info->nColumn = column;
    m_mapColumns.SetAt(column, info);
    return info;
}

// Takes ownership: the filter deletes the record later, so it must come from new and the caller
// must not delete it.
void CKTGridFilter::SetColumnInfo(int column, DAVI_FILTER_COLUMN_INFO* info)
{
    DAVI_FILTER_COLUMN_INFO* stored = FindColumnInfo(column);
    if (info != nullptr && info == stored) {
        info->nColumn = column;
        return;
    }
    // The column's old record is deleted here; the test above has already ruled out that it is the
    // same object as the new one.
    if (stored != nullptr) RemoveColumnInfo(column);
    if (info == nullptr) info = new DAVI_FILTER_COLUMN_INFO;
    // A record stored under another column moves here.
    for (POSITION p = m_mapColumns.GetStartPosition(); p != nullptr;) {
        int key = 0;
        DAVI_FILTER_COLUMN_INFO* other = nullptr;
        m_mapColumns.GetNextAssoc(p, key, other);
        if (other == info) {
            // Only the key goes, not the record, which is stored again below. Under two keys
            // RemoveAll would delete it twice.
            m_mapColumns.RemoveKey(key);
            break;
        }
    }
    info->nColumn = column;
    m_mapColumns.SetAt(column, info);
}

void CKTGridFilter::RemoveColumnInfo(int column)
{
    DAVI_FILTER_COLUMN_INFO* info = FindColumnInfo(column);
    if (info == nullptr) return;
    m_mapColumns.RemoveKey(column);
    DeleteColumnInfo(info);
}

void CKTGridFilter::RemoveAll()
{
    for (POSITION p = m_mapColumns.GetStartPosition(); p != nullptr;) {
        int key = 0;
        DAVI_FILTER_COLUMN_INFO* info = nullptr;
        m_mapColumns.GetNextAssoc(p, key, info);
        DeleteColumnInfo(info);
    }
    m_mapColumns.RemoveAll();
}

void CKTGridFilter::DeleteColumnInfo(DAVI_FILTER_COLUMN_INFO* info)
{
    if (m_pGrid != nullptr) m_pGrid->ForgetFilterRecord(info);
    info->Reset();
    delete info;
}

// Answers FALSE, which keeps the row, wherever the test does not apply: group rows, a column
// outside the row's items, a missing item.
BOOL CKTGridFilter::IsRowFilteredOut(CKTGridRow* row, const DAVI_FILTER_COLUMN_INFO* info)
{
    if (row == nullptr || info == nullptr || row->IsGroup()) return FALSE;
    if (info->nColumn < 0 || info->nColumn >= row->GetItemCount()) return FALSE;
    CKTGridItem* item = row->GetItem(info->nColumn);
    if (item == nullptr || info->bAll) return FALSE;
    // While bAll is FALSE an empty list hides the row whatever its label; a list holding only "A"
    // hides a row labelled "a".
    return info->lstValues.Find(item->GetLabel()) == nullptr;
}

BOOL CKTGridFilter::IsRowFilteredOutByAny(CKTGridRow* row)
{
    for (POSITION p = m_mapColumns.GetStartPosition(); p != nullptr;) {
        int key = 0;
        DAVI_FILTER_COLUMN_INFO* info = nullptr;
        m_mapColumns.GetNextAssoc(p, key, info);
        // The records add up: a row stays visible only when it passes every one, so the first that
        // hides it ends the walk.
        if (IsRowFilteredOut(row, info)) return TRUE;
    }
    return FALSE;
}

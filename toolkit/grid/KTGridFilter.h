// The grid's value filter: per filtered column a record saying whether
// every value passes or which values do. The filter owns its records; a
// record in its map always names the column it is stored under.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Map.h"
#include "platform/mfc/Object.h"

class CKTGridCtrl;
class CKTGridRow;

struct DAVI_FILTER_COLUMN_INFO {
    int nColumn = -1;
    CString strFilter;
    BOOL bAll = TRUE;  // every value passes
    CStringList lstValues;  // the values that pass while bAll is FALSE (exact, case-sensitive)
    void Reset()
    {
        nColumn = -1;
        strFilter.Empty();
        bAll = TRUE;
        lstValues.RemoveAll();
    }
};

class CKTGridFilter : public CObject {
    DECLARE_DYNAMIC(CKTGridFilter)
public:
    CKTGridFilter();
    ~CKTGridFilter() override;
    CKTGridFilter(const CKTGridFilter&) = delete;
    CKTGridFilter& operator=(const CKTGridFilter&) = delete;

    // The column's record, made when it has none (in single-column mode the
    // other records go first); never null.
    virtual DAVI_FILTER_COLUMN_INFO* GetColumnInfo(int column);
    // TRUE when the record hides the row.
    virtual BOOL IsRowFilteredOut(CKTGridRow* row, const DAVI_FILTER_COLUMN_INFO* info);
    // Stores the record for the column (a default one for null); the record
    // takes the column as its own. Giving a column its own record changes nothing.
    void SetColumnInfo(int column, DAVI_FILTER_COLUMN_INFO* info);
    void RemoveColumnInfo(int column);
    void RemoveAll();
    // The record stored for the column, or null.
    DAVI_FILTER_COLUMN_INFO* FindColumnInfo(int column) const;
    int GetCount() const { return static_cast<int>(m_mapColumns.GetCount()); }
    // TRUE when any stored record hides the row.
    BOOL IsRowFilteredOutByAny(CKTGridRow* row);

    void* m_pOwner = nullptr;
    BOOL m_bSingleColumn = FALSE;
    // The grid told before a record goes, so that its open popup lets go of
    // it (null: none).
    CKTGridCtrl* m_pGrid = nullptr;

private:
    void DeleteColumnInfo(DAVI_FILTER_COLUMN_INFO* info);
    CMap<int, int, DAVI_FILTER_COLUMN_INFO*, DAVI_FILTER_COLUMN_INFO*> m_mapColumns;
};

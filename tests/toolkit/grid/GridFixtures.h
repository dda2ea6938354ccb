// Small grids for the grid's tests: columns by caption, rows of values,
// and the display order read back as the rows' owner data or texts.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/com/Variant.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

// Ranges in failure messages as {left,top,right,bottom}.
inline void PrintTo(const CKTGridRange& r, std::ostream* out)
{
    *out << "{" << r.m_nLeft << "," << r.m_nTop << "," << r.m_nRight << "," << r.m_nBottom << "}";
}

namespace gridtest {

// A value that clears itself.
struct Value {
    VARIANT v;
    Value() { VariantInit(&v); }
    Value(const Value&) = delete;
    ~Value() { VariantClear(&v); }
    operator const VARIANT&() const { return v; }
};

inline void MakeI4(Value& out, LONG n) { VariantSetLong(&out.v, n, VT_I4); }
inline void MakeR8(Value& out, double d) { VariantSetDouble(&out.v, d, VT_R8); }
inline void MakeText(Value& out, const char* text) { VariantSetUtf8(&out.v, text); }

// A grid with the given column captions (width 100 each).
inline void AddColumns(CKTGridCtrl& grid, std::initializer_list<const char*> captions)
{
    int position = 0;
    for (const char* caption : captions) grid.InsertColumn(position++, caption, 100);
}

// A row with one item per column, owner data `data`; cell values set by the caller.
inline CKTGridRow* NewRow(CKTGridCtrl& grid, DWORD_PTR data)
{
    CKTGridRow* row = grid.CreateRow(grid.GetColumnCount());
    row->SetData(data);
    return row;
}

inline void SetCell(CKTGridRow* row, int column, const VARIANT& value)
{
    row->GetItem(column)->SetValue(value, FALSE);
}

// Appends a row whose first cell holds the value.
inline CKTGridRow* AppendValue(CKTGridCtrl& grid, DWORD_PTR data, const VARIANT& value)
{
    CKTGridRow* row = NewRow(grid, data);
    SetCell(row, 0, value);
    grid.AppendRow(row, FALSE);
    return row;
}

inline CKTGridRow* AppendI4(CKTGridCtrl& grid, DWORD_PTR data, LONG n)
{
    Value v;
    MakeI4(v, n);
    return AppendValue(grid, data, v);
}

inline CKTGridRow* AppendText(CKTGridCtrl& grid, DWORD_PTR data, const char* text)
{
    Value v;
    MakeText(v, text);
    return AppendValue(grid, data, v);
}

// The owner data of the rows in display order; generated group rows as -1.
inline std::vector<long> DisplayData(const CKTGridCtrl& grid)
{
    std::vector<long> data;
    const CKTGridCtrl::RowList& rows = grid.GetDisplayRows();
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) {
        const CKTGridRow* row = rows.GetNext(p);
        data.push_back(row->IsGeneratedGroup() ? -1 : static_cast<long>(row->GetData()));
    }
    return data;
}

inline std::vector<int> DisplayIds(const CKTGridCtrl& grid)
{
    std::vector<int> ids;
    const CKTGridCtrl::RowList& rows = grid.GetDisplayRows();
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) ids.push_back(rows.GetNext(p)->GetRowId());
    return ids;
}

}  // namespace gridtest

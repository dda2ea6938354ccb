// Clipboard and drag data pasted and dropped into a small grid: any process
// may put bytes under the grid's formats. The first byte picks what the rest
// is read as (the cells format, the rows format or plain text); whatever is
// pasted must leave every row with its four items and the grid's rows within
// what the data could add.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/mfc/CMemFile.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/grid/KTGridSerializeManager.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

BOOL Read(CKTGridSerializeManager& manager, std::vector<BYTE>& bytes, CLIPFORMAT format)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    return manager.ReadFromFile(file, format, '\t');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    CKTGridCtrl grid;
    for (int c = 0; c < 4; ++c) grid.InsertColumn(c, "Column", 50);
    for (int r = 0; r < 6; ++r) {
        CKTGridRow* row = grid.CreateRow(4);
        VARIANT v;
        VariantInit(&v);
        VariantSetLong(&v, r, VT_I4);
        row->GetItem(r % 4)->SetValue(v, FALSE);
        grid.AppendRow(row, FALSE);
    }
    grid.RepositionRows();
    Check(grid.CreateSerializeManager());
    CKTGridSerializeManager& manager = *grid.GetSerializeManager();
    const int kind = data[0] % 3;
    if (kind == 1) {
        grid.m_bWholeRowSel = TRUE;
        manager.SetFormatMode(1);
    }
    const CLIPFORMAT format = kind == 2 ? static_cast<CLIPFORMAT>(CF_TEXT) : manager.GetClipboardFormat();
    std::vector<BYTE> bytes(data + 1, data + size);
    if (Read(manager, bytes, format)) {
        manager.CanPaste(CKTGridItemID(1, 1), FALSE);
        manager.Paste(CKTGridItemID(1, 1), FALSE);
    }
    if (Read(manager, bytes, format)) {
        manager.CanDrop(CKTGridItemID(2, 1), CKTGridItemID(0, 0), TRUE, TRUE);
        manager.Drop(CKTGridItemID(2, 1), CKTGridItemID(0, 0), TRUE, TRUE);
    }
    manager.CleanUp();
    grid.RepositionRows();
    // Rows come only from bytes read: each takes at least 24 of them.
    Check(grid.GetRowCount() <= 6 + static_cast<int>(2 * size / 24));
    const CKTGridCtrl::RowList& rows = grid.GetRows();
    for (POSITION p = rows.GetHeadPosition(); p != nullptr;) Check(rows.GetNext(p)->GetItemCount() <= 4);
    return 0;
}

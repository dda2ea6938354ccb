// A grid's stored column layout read back from arbitrary registry values:
// the input is cut into the nine values the layout keeps, each stored as the
// bytes given, and restored into a grid of four columns with rows. Whatever
// is applied must leave every column id in range and the rows sortable.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/afxwin/CWinApp.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

namespace {

class FuzzApp : public CWinApp {
public:
    FuzzApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

const char* const kValues[] = {"Columns",   "ColumnWidth",         "ColumnOrder",           "ColumnSortingPriority",
                               "Groupping", "LastFieldChooserPos", "IsFieldChooserVisible", "IsFieldChooserThemed",
                               "SortColumns"};

void Check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzApp app;
    static CKTWorkspace workspace;
    CRegistryStore::Instance().Reset();
    CKTGridCtrl grid;
    for (int c = 0; c < 4; ++c) grid.InsertColumn(c, "Column", 50);

    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, grid.GetRegistrySection(nullptr, 0).GetString(), 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 0;
    // Each value: one length byte, then that many bytes.
    size_t at = 0;
    for (const char* name : kValues) {
        if (at >= size) break;
        const size_t wanted = data[at++];
        const size_t length = std::min(wanted, size - at);
        RegSetValueExA(key, name, 0, REG_BINARY, data + at, static_cast<DWORD>(length));
        at += length;
    }
    RegCloseKey(key);

    for (int r = 0; r < 6; ++r) {
        CKTGridRow* row = grid.CreateRow(4);
        VARIANT v;
        VariantInit(&v);
        VariantSetLong(&v, (r * 5) % 3, VT_I4);
        row->GetItem(r % 4)->SetValue(v, FALSE);
        grid.AppendRow(row, FALSE);
    }
    grid.RestoreLayoutFromRegistry(nullptr, 0);
    const CKTGridColumnsInfo& columns = grid.GetColumnsInfo();
    int position = 0;
    for (int c = columns.GetNextDisplayedColumn(position); c != -1; c = columns.GetNextDisplayedColumn(position))
        Check(c >= 0 && c < 4);
    for (int i = 0; i < columns.GetGroupColumnCount(); ++i) Check(columns.GetGroupColumnAt(i) < 4);
    grid.RepositionRows();
    Check(grid.GetRowCount() == 6);
    return 0;
}

// The grid's column layout under the workspace's "DAVIGrids" section: the
// shown flags and widths of the columns, the display order, the sort
// priority, the grouping, the column chooser's state and the sort columns.
// A stored layout is checked before it is applied: damaged values, column
// ids outside the model and repeated ids are dropped.
#include "toolkit/grid/KTGridCtrl.h"

#include <memory>
#include <set>

#include "platform/afxwin/CWinApp.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/grid/KTGridColumnsItem.h"
#include "toolkit/grid/KTGridLayoutArchive.h"
#include "toolkit/grid/KTGridMessages.h"

namespace {

// Saves and restores a grid's column layout as a group of registry values, one key for each prefix
// and grid number. StoreLayoutToRegistry creates the key and WriteLayout fills it;
// RestoreLayoutFromRegistry opens it and ReadLayout decodes the values into the columns info and
// the grid's column chooser members. Both directions take the key from GetRegistrySection, so a
// layout is found again only under the same prefix and number. The rows and the window are
// refreshed only after ReadLayout has accepted the data. These names are the stored format:
// renaming one orphans what is already saved under it.
const char kGridColumns[] = "Columns";
const char kGridColumnWidth[] = "ColumnWidth";
const char kGridColumnOrder[] = "ColumnOrder";
const char kGridSortingPriority[] = "ColumnSortingPriority";
const char kGridGrouping[] = "Groupping";
const char kGridChooserPos[] = "LastFieldChooserPos";
const char kGridChooserVisible[] = "IsFieldChooserVisible";
const char kGridChooserThemed[] = "IsFieldChooserThemed";
const char kGridSortColumns[] = "SortColumns";

// The raw bytes of a value; empty when it is missing.
std::vector<BYTE> GridRawValue(CKTRegistry& registry, LPCSTR name)
{
    // The array filled by Read is released here with delete[], also when the read fails; the null
    // start value makes that harmless if nothing was allocated.
    BYTE* data = nullptr;
    UINT size = 0;
    std::vector<BYTE> bytes;
    if (registry.Read(name, data, size) && data != nullptr) bytes.assign(data, data + size);
    delete[] data;
    return bytes;
}

std::vector<int> GridReadInts(CKTRegistry& registry, LPCSTR name)
{
    const std::vector<BYTE> bytes = GridRawValue(registry, name);
    std::vector<int> values;
    // The decoder's result is not tested: callers get whatever values it produced and judge the
    // list by its size or through GridValidColumns.
    KTGridLayoutArchive::DecodeInts(bytes.data(), bytes.size(), values);
    return values;
}

// The column ids in range, each once, in their order.
std::vector<int> GridValidColumns(const std::vector<int>& columns, int count)
{
    // With count 4, {2, 7, 2, -1, 0} becomes {2, 0}: 7 and -1 are out of range and the second 2 is
    // already in the set.
    std::vector<int> kept;
    std::set<int> seen;
    for (int column : columns)
        if (column >= 0 && column < count && seen.insert(column).second) kept.push_back(column);
    return kept;
}

}  // namespace

CString CKTGridCtrl::GetRegistrySection(LPCSTR prefix, int number)
{
    CKTWorkspace* workspace = CurrentWorkspace();
    const CWinApp* app = AfxGetApp();
    // An empty section tells the store and restore methods that there is no place for a layout;
    // both then return FALSE without opening the registry.
    if (workspace == nullptr || app == nullptr || app->m_pszRegistryKey == nullptr) return CString();
    CString path = workspace->GetSectionPath(kKTGridRegistrySection);
    if (prefix != nullptr) path += prefix;
    CString section;
    // With prefix "Main" and number 3 the path ends in "MainDAVIGrid-3"; a null prefix simply adds
    // nothing.
    section.Format("%sDAVIGrid-%d", path.GetString(), number);
    return section;
}

BOOL CKTGridCtrl::RestoreLayoutFromRegistry(LPCSTR prefix, int number)
{
    const CString section = GetRegistrySection(prefix, number);
    if (section.IsEmpty()) return FALSE;
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, TRUE);
    if (!registry.OpenKeyForRead(section)) return FALSE;
    if (!ReadLayout(registry)) return FALSE;
    GetColumnsInfo().OnColumnsChanged();
    // Sort columns and grouping may both have changed, so the sorted rows are marked for
    // rebuilding before the rows are repositioned. Without a window the restore still succeeds and
    // only the two layout calls are skipped.
    m_bRebuildSortedRows = TRUE;
    if (GetSafeHwnd() != nullptr) {
        RepositionRows();
        AdjustLayout();
    }
    return TRUE;
}

BOOL CKTGridCtrl::ReadLayout(CKTRegistry& registry)
{
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int count = columns.GetColumnCount();
    const std::vector<int> shown = GridReadInts(registry, kGridColumns);
    const std::vector<int> widths = GridReadInts(registry, kGridColumnWidth);
    // This test comes before the first change to the columns, so a layout saved with another
    // number of columns is refused with the current one intact. Past this point a missing value no
    // longer fails the restore.
    if (shown.size() != widths.size() || shown.size() != static_cast<size_t>(count)) return FALSE;
    for (int i = 0; i < count; ++i) {
        columns.SetColumnVisible(i, shown[static_cast<size_t>(i)] != 0);
        columns.SetColumnWidthRaw(i, widths[static_cast<size_t>(i)]);
    }

    // The order must list exactly the shown columns.
    std::vector<int> order = GridValidColumns(GridReadInts(registry, kGridColumnOrder), count);
    // Visibility is read back from the columns, so the order is compared with what
    // SetColumnVisible really left in place.
    std::set<int> shownSet;
    for (int i = 0; i < count; ++i)
        if (columns.GetColumnVisible(i)) shownSet.insert(i);
    // One mismatch discards the whole order. With columns 0, 2 and 3 shown, {3, 0, 2, 2} passes as
    // {3, 0, 2}, while {3, 0} leaves m_arrColumnOrder empty.
    if (std::set<int>(order.begin(), order.end()) != shownSet || order.size() != shownSet.size()) order.clear();
    columns.m_arrColumnOrder.RemoveAll();
    for (int column : order) columns.m_arrColumnOrder.Add(column);

    columns.m_arrSortingPriority.RemoveAll();
    for (int column : GridValidColumns(GridReadInts(registry, kGridSortingPriority), count)) columns.m_arrSortingPriority.Add(column);
    columns.m_lstGroupingColumns.RemoveAll();
    for (int column : GridValidColumns(GridReadInts(registry, kGridGrouping), count)) columns.m_lstGroupingColumns.AddTail(column);

    CRect chooser;
    // The chooser's members change only when their value can be read; unlike the lists, a missing
    // one keeps its current setting.
    if (registry.Read(kGridChooserPos, chooser)) m_rectColumnChooser = chooser;
    int flag = 0;
    if (registry.Read(kGridChooserVisible, flag)) m_bColumnChooserVisible = flag;
    if (registry.Read(kGridChooserThemed, flag)) m_bColumnChooserThemed = flag;

    columns.m_mapSortColumn.RemoveAll();
    const std::vector<BYTE> bytes = GridRawValue(registry, kGridSortColumns);
    std::vector<std::pair<int, int>> sorts;
    if (KTGridLayoutArchive::DecodeIntPairs(bytes.data(), bytes.size(), sorts)) {
        std::set<int> seen;
        // The insert into the set is tested last, so a pair with a bad direction does not use up
        // its column: {(2, 5), (2, -1)} still gives column 2 the direction -1. Among valid pairs
        // for one column the first wins.
        for (const auto& [column, direction] : sorts)
            if (column >= 0 && column < count && (direction == 1 || direction == -1) && seen.insert(column).second)
                columns.m_mapSortColumn.SetAt(column, direction);
    }
    return TRUE;
}

BOOL CKTGridCtrl::StoreLayoutToRegistry(LPCSTR prefix, int number)
{
    const CString section = GetRegistrySection(prefix, number);
    if (section.IsEmpty()) return FALSE;
    CKTRegistryHolder holder;
    CKTRegistry& registry = holder.Open(FALSE, FALSE);
    if (!registry.CreateKey(section)) return FALSE;
    return WriteLayout(registry);
}

BOOL CKTGridCtrl::WriteLayout(CKTRegistry& registry)
{
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    CArray<int, int> shown, widths;
    // Hidden columns are included, so both arrays hold one entry for each column of the model, as
    // the size test in ReadLayout requires.
    for (int i = 0; i < columns.GetColumnCount(); ++i) {
        shown.Add(columns.GetColumnVisible(i) ? 1 : 0);
        widths.Add(columns.GetColumn(i)->m_nDefaultSize);
    }
    // Every value is written even after a failure; any failure is reported.
    BOOL written = TRUE;
    // The casts select the Write overload for a CObject, which the collections share; the
    // rectangle and the flags go through overloads of their own.
    written &= registry.Write(kGridColumns, static_cast<CObject&>(shown));
    written &= registry.Write(kGridColumnWidth, static_cast<CObject&>(widths));
    written &= registry.Write(kGridColumnOrder, static_cast<CObject&>(columns.m_arrColumnOrder));
    written &= registry.Write(kGridSortingPriority, static_cast<CObject&>(columns.m_arrSortingPriority));
    written &= registry.Write(kGridGrouping, static_cast<CObject&>(columns.m_lstGroupingColumns));
    written &= registry.Write(kGridChooserPos, m_rectColumnChooser);
    written &= registry.Write(kGridChooserVisible, static_cast<int>(m_bColumnChooserVisible));
    written &= registry.Write(kGridChooserThemed, static_cast<int>(m_bColumnChooserThemed));
    written &= registry.Write(kGridSortColumns, static_cast<CObject&>(columns.m_mapSortColumn));
    return written ? TRUE : FALSE;
}

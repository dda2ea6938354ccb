// The column layout under the workspace's "DAVIGrids" section, on the
// registry store with a file attached: a round trip checked against a
// golden dump of the archived bytes, the Part's refusals, and damaged
// values dropped before they are applied.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "GridFixtures.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

using namespace gridtest;

namespace {

// The registry key is set in the constructor, so it is in place before the fixture members
// declared after the app are built.
class LayoutApp : public CWinApp {
public:
    LayoutApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

// Exposes the writer for a registry whose integer writes fail.
class LayoutGrid : public CKTGridCtrl {
public:
    using CKTGridCtrl::WriteLayout;
};

// Fails only for integers. Overriding one Write hides the inherited overloads, so the using
// declaration brings them back and the other values can still be written.
class FailingIntRegistry : public CKTRegistry {
public:
    BOOL Write(LPCSTR, int) override { return FALSE; }
    using CKTRegistry::Write;
};

// An archived integer container: the count of elements (of `perElement`
// integers each), then the integers.
std::vector<BYTE> Archived(const std::vector<int>& values, bool longCount = false, size_t perElement = 1)
{
    std::vector<BYTE> bytes;
    // Writes the low byte first whatever the machine's own order: 200 in two bytes becomes C8 00.
    auto put = [&bytes](uint64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
    };
    // The long form announces itself with two escapes, FFFF in place of the short count and
    // FFFFFFFF in place of the 32-bit one. The 64-bit count therefore starts at byte 6 and the
    // integers at byte 14.
    if (longCount) {
        put(0xFFFF, 2);
        put(0xFFFFFFFFu, 4);
        put(values.size() / perElement, 8);
    } else {
        put(values.size() / perElement, 2);
    }
    // Negative numbers keep their two's complement form: -1 becomes four FF bytes.
    for (int v : values) put(static_cast<uint32_t>(v), 4);
    return bytes;
}

// Reads in binary mode, so line ends are compared byte by byte too. A file that cannot be opened
// gives an empty string.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The registry store is a single instance shared by all tests, so it is emptied before and after
// each one. The app and the workspace are members because the grid finds its registry section only
// when they exist.
class GridLayoutStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        CRegistryStore::Instance().Reset();
        AddColumns(grid, {"Name", "Size", "Kind", "Date"});
    }
    void TearDown() override { CRegistryStore::Instance().Reset(); }

    // A grid with hidden, reordered, sorted and grouped columns.
    void Arrange(CKTGridCtrl& g)
    {
        CKTGridColumnsInfo& columns = g.GetColumnsInfo();
        columns.SetColumnWidthRaw(1, 60);
        columns.SetColumnVisible(2, FALSE);
        columns.MoveColumn(0, 3);
        // Switched on before the two sort columns are set, since both must stand side by side. The
        // first flag of SetSortColumn is the direction: FALSE for column 1 is read back as -1,
        // TRUE for column 3 as 1.
        g.EnableMultipleSort(TRUE);
        columns.SetSortColumn(1, FALSE, TRUE);
        columns.SetSortColumn(3, TRUE, TRUE);
        columns.SortingPriority().Add(1);
        columns.SortingPriority().Add(3);
        g.InsertGroupColumn(0, 0);
        g.m_rectColumnChooser.SetRect(10, 20, 210, 320);
        g.m_bColumnChooserVisible = TRUE;
        g.m_bColumnChooserThemed = TRUE;
    }

    // Writes bytes past the grid's own writer, into the section that a restore with index 0 reads.
    // The key is created on the first call and opened on later ones, so several values can be
    // stored in turn.
    void StoreRaw(const char* name, const std::vector<BYTE>& bytes)
    {
        const CString section = grid.GetRegistrySection(nullptr, 0);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, section.GetString(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
    }

    LayoutApp app;
    CKTWorkspace workspace;
    LayoutGrid grid;
};

TEST_F(GridLayoutStore, RoundTripMatchesTheGoldenDump)
{
    Arrange(grid);
    const std::string dir = std::string(MARLEVO_BINARY_DIR) + "/test-output/grid";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/layout.reg";
    // Removes the output of an earlier run, so that the comparison sees only what this run wrote.
    std::remove(file.c_str());
    ASSERT_TRUE(CRegistryStore::Instance().AttachFile(file));
    ASSERT_TRUE(grid.StoreLayoutToRegistry(nullptr, 3));
    // The file must be flushed and detached before it is read back for the comparison.
    ASSERT_TRUE(CRegistryStore::Instance().Flush());
    CRegistryStore::Instance().DetachFile();
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/grid/golden/layout.reg";
    EXPECT_EQ(FileText(file), FileText(golden)) << "actual: " << file << "\ngolden: " << golden;

    // A new grid with the same four columns and none of the arrangement, so whatever is found
    // below came from the registry.
    CKTGridCtrl restored;
    AddColumns(restored, {"Name", "Size", "Kind", "Date"});
    ASSERT_TRUE(restored.RestoreLayoutFromRegistry(nullptr, 3));
    const CKTGridColumnsInfo& columns = restored.GetColumnsInfo();
    EXPECT_FALSE(columns.GetColumnVisible(2));
    EXPECT_EQ(columns.GetColumn(1)->m_nDefaultSize, 60);
    EXPECT_EQ(columns.GetFirstDisplayedColumn(), 3);
    EXPECT_EQ(columns.GetSortState(1), -1);
    EXPECT_EQ(columns.GetSortState(3), 1);
    EXPECT_EQ(columns.GetGroupColumnAt(0), 0);
    EXPECT_EQ(restored.m_rectColumnChooser, CRect(10, 20, 210, 320));
    EXPECT_TRUE(restored.m_bColumnChooserVisible);
    EXPECT_TRUE(restored.m_bColumnChooserThemed);
}

TEST_F(GridLayoutStore, RefusalsAsThePartSays)
{
    Arrange(grid);
    ASSERT_TRUE(grid.StoreLayoutToRegistry(nullptr, 0));

    CKTGridCtrl wider;
    AddColumns(wider, {"Name", "Size", "Kind", "Date", "More"});
    EXPECT_FALSE(wider.RestoreLayoutFromRegistry(nullptr, 0)) << "a changed column count restores nothing";
    // Column 2 is hidden in the stored layout; that it is still shown proves nothing was applied
    // before the refusal.
    EXPECT_TRUE(wider.GetColumnsInfo().GetColumnVisible(2));

    // No "SortColumns": shown flags and widths restored, unsorted.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, grid.GetRegistrySection(nullptr, 0).GetString(), 0, KEY_ALL_ACCESS,
                            &key),
              ERROR_SUCCESS);
    RegDeleteValueA(key, "SortColumns");
    RegCloseKey(key);
    CKTGridCtrl plain;
    AddColumns(plain, {"Name", "Size", "Kind", "Date"});
    ASSERT_TRUE(plain.RestoreLayoutFromRegistry(nullptr, 0));
    EXPECT_FALSE(plain.GetColumnsInfo().GetColumnVisible(2));
    EXPECT_EQ(plain.GetColumnsInfo().GetSortColumnCount(), 0);
    EXPECT_FALSE(plain.IsSortingActive());

    // Nothing was stored under index 9, so its key does not exist.
    EXPECT_FALSE(plain.RestoreLayoutFromRegistry(nullptr, 9)) << "no key";
}

// A plain TEST without the fixture, so there is no app or workspace here. The section name comes
// out empty, and both storing and restoring refuse.
TEST(GridLayoutNoWorkspace, BothAnswerFalse)
{
    CKTGridCtrl grid;
    AddColumns(grid, {"A"});
    EXPECT_TRUE(grid.GetRegistrySection(nullptr, 0).IsEmpty());
    EXPECT_FALSE(grid.StoreLayoutToRegistry(nullptr, 0));
    EXPECT_FALSE(grid.RestoreLayoutFromRegistry(nullptr, 0));
}

TEST_F(GridLayoutStore, AValueThatCannotBeWrittenIsReported)
{
    FailingIntRegistry registry;
    // The key is created first, so that the failure comes from the integer write and not from a
    // missing key.
    ASSERT_TRUE(registry.CreateKey(grid.GetRegistrySection(nullptr, 0)));
    EXPECT_FALSE(grid.WriteLayout(registry)) << "a half-written layout is not reported as stored";
    EXPECT_TRUE(registry.ValueExists("SortColumns")) << "the values after the failure are still written";
}

TEST_F(GridLayoutStore, DamagedValuesAreDropped)
{
    struct Case {
        const char* why;
        const char* value;
        std::vector<BYTE> bytes;
        std::vector<int> groups;  // the group list afterwards
        std::vector<int> order;   // the display walk afterwards
    };
    const std::vector<int> natural{0, 1, 2, 3};
    // The count still says 2, but the second integer has lost its last byte: 9 bytes instead of
    // 10.
    std::vector<BYTE> truncated = Archived({1, 2});
    truncated.pop_back();
    std::vector<BYTE> countAbove = Archived({1});
    // The low byte of the count now claims 200 elements, with bytes for just one.
    countAbove[0] = 200;
    // Setting byte 10 in the long form makes the count 2^32 + 1, which a reader keeping only 32
    // bits would take for a good 1. In {3, -1, 4, 3, 0} the ids -1 and 4 lie outside the four
    // columns and the second 3 is a repeat, which leaves {3, 0}.
    Case cases[] = {
        {"truncated: empty, never half filled", "Groupping", truncated, {}, natural},
        {"count above the bytes present", "Groupping", countAbove, {}, natural},
        {"a 64-bit count", "Groupping", Archived({1, 2}, true), {1, 2}, natural},
        {"a 64-bit count above the bytes", "Groupping",
         [] { auto b = Archived({1}, true); b[6 + 4] = 1; return b; }(), {}, natural},
        {"out-of-range and repeated ids dropped", "Groupping", Archived({3, -1, 4, 3, 0}), {3, 0}, natural},
        {"an order missing a shown column is dropped", "ColumnOrder", Archived({3, 2, 1}), {}, natural},
        {"an order with a repeat is dropped", "ColumnOrder", Archived({3, 2, 1, 1}), {}, natural},
        {"a full order is applied", "ColumnOrder", Archived({3, 2, 1, 0}), {}, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        CRegistryStore::Instance().Reset();
        // The shown flags and widths are stored intact, so the restore must succeed and only the
        // value under test may be dropped.
        StoreRaw("Columns", Archived({1, 1, 1, 1}));
        StoreRaw("ColumnWidth", Archived({10, 20, 30, 40}));
        StoreRaw(c.value, c.bytes);
        CKTGridCtrl g;
        AddColumns(g, {"Name", "Size", "Kind", "Date"});
        ASSERT_TRUE(g.RestoreLayoutFromRegistry(nullptr, 0)) << c.why;
        const CKTGridColumnsInfo& columns = g.GetColumnsInfo();
        std::vector<int> groups;
        for (int i = 0; i < columns.GetGroupColumnCount(); ++i) groups.push_back(columns.GetGroupColumnAt(i));
        EXPECT_EQ(groups, c.groups) << c.why;
        std::vector<int> order;
        int position = 0;
        // The call moves position on by itself and returns -1 at the end of the walk.
        for (int col = columns.GetNextDisplayedColumn(position); col != -1; col = columns.GetNextDisplayedColumn(position))
            order.push_back(col);
        EXPECT_EQ(order, c.order) << c.why;
        EXPECT_EQ(columns.GetColumn(3)->m_nDefaultSize, 40) << c.why << ": the other values still applied";
    }
    // A sort map with a key outside the columns and a bad direction.
    CRegistryStore::Instance().Reset();
    StoreRaw("Columns", Archived({1, 1, 1, 1}));
    StoreRaw("ColumnWidth", Archived({10, 20, 30, 40}));
    // Four pairs of column and direction: (1, -1), (9, 1), (2, 5) and (1, 1). Column 9 does not
    // exist, 5 is no direction, and the second entry for column 1 does not replace the first, so
    // one sorted column with -1 remains.
    StoreRaw("SortColumns", Archived({1, -1, 9, 1, 2, 5, 1, 1}, false, 2));
    CKTGridCtrl g;
    AddColumns(g, {"Name", "Size", "Kind", "Date"});
    ASSERT_TRUE(g.RestoreLayoutFromRegistry(nullptr, 0));
    EXPECT_EQ(g.GetColumnsInfo().GetSortState(1), -1);
    EXPECT_EQ(g.GetColumnsInfo().GetSortColumnCount(), 1);
}

TEST_F(GridLayoutStore, RandomBytesNeverReachOutOfRangeColumns)
{
    // A fixed seed gives the same rounds on each run, so a failure can be repeated.
    std::mt19937 random(99);
    const char* names[] = {"ColumnOrder", "ColumnSortingPriority", "Groupping", "SortColumns", "LastFieldChooserPos"};
    for (int round = 0; round < 100; ++round) {
        CRegistryStore::Instance().Reset();
        // Column 1 is hidden, so the display walk below also shows whether a random order brings a
        // hidden column back.
        StoreRaw("Columns", Archived({1, 0, 1, 1}));
        StoreRaw("ColumnWidth", Archived({10, 20, 30, 40}));
        for (const char* name : names) {
            std::vector<int> values(random() % 6);
            // Values run from -1 to 5, which mixes the valid ids 0 to 3 with some outside on both
            // sides.
            for (int& v : values) v = static_cast<int>(random() % 7) - 1;
            std::vector<BYTE> bytes = Archived(values, random() % 4 == 0, random() % 2 ? 1 : 2);
            // About a third of the values are cut to a random shorter length, possibly to nothing,
            // so the count and the integers can both be incomplete.
            if (random() % 3 == 0 && !bytes.empty()) bytes.resize(random() % bytes.size());
            StoreRaw(name, bytes);
        }
        CKTGridCtrl g;
        AddColumns(g, {"Name", "Size", "Kind", "Date"});
        // The grid has rows this time, so restored sorting and grouping have something to act on.
        for (int r = 0; r < 4; ++r) AppendI4(g, static_cast<DWORD_PTR>(r), r % 2);
        ASSERT_TRUE(g.RestoreLayoutFromRegistry(nullptr, 0));
        const CKTGridColumnsInfo& columns = g.GetColumnsInfo();
        int position = 0;
        for (int c = columns.GetNextDisplayedColumn(position); c != -1; c = columns.GetNextDisplayedColumn(position))
            ASSERT_TRUE(c >= 0 && c < 4 && columns.GetColumnVisible(c)) << c;
        for (int i = 0; i < columns.GetGroupColumnCount(); ++i) ASSERT_LT(columns.GetGroupColumnAt(i), 4);
        // Rows are placed once more under whatever grouping survived; none of the four may be
        // lost.
        g.RepositionRows();
        EXPECT_EQ(g.GetRowCount(), 4);
    }
}

}  // namespace

// The command image register: the two image maps, the menu image settings,
// and their registry values (bytes, round trip through the file-backed
// store, damaged values).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryStore.h"
#include "toolkit/core/KTCleanUpHooks.h"
#include "tests/toolkit/WorkspaceLoadSpy.h"
#include "toolkit/toolbars/KTCommandManager.h"

namespace {

using Bytes = std::vector<BYTE>;

// The manager adds the section name to the profile path itself, so kProfile must end in a
// backslash and kKey must stay kProfile plus that name.
constexpr const char* kProfile = "SOFTWARE\\Korvadel\\Marlevo\\CmdTest\\";
constexpr const char* kKey = "SOFTWARE\\Korvadel\\Marlevo\\CmdTest\\RUDCommandManager";

Bytes StoredBytes(const char* value)
{
    HKEY key = nullptr;
    Bytes bytes;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return bytes;
    DWORD size = 0;
    // The first query asks for the size and the second fetches the data. A missing key or value
    // gives an empty vector, which the caller cannot tell from an empty value.
    if (RegQueryValueExA(key, value, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        bytes.resize(size);
        RegQueryValueExA(key, value, nullptr, nullptr, bytes.data(), &size);
    }
    RegCloseKey(key);
    return bytes;
}

// Writes around the manager, so that bytes it would not produce itself can be tried. It returns
// void because ASSERT_EQ needs that.
void StoreRaw(const char* value, const Bytes& bytes)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, value, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
}

std::vector<UINT> ListOf(const CKTCommandManager& manager)
{
    std::vector<UINT> ids;
    const CList<UINT, UINT>& list = manager.CommandsWithoutImages();
    // GetNext returns the element and moves the position on, to null after the last, so the ids
    // come out in list order, which the tests compare.
    for (POSITION at = list.GetHeadPosition(); at != nullptr;) ids.push_back(list.GetNext(at));
    return ids;
}

class KTCommandManagerTest : public ::testing::Test {
protected:
    // The store is one process-wide instance, so it is emptied before and after each test to keep
    // values from passing between them.
    void SetUp() override { CRegistryStore::Instance().Reset(); }
    void TearDown() override { CRegistryStore::Instance().Reset(); }
};

TEST_F(KTCommandManagerTest, ACommandKeepsTheImageOfTheMapThatGotItFirst)
{
    CKTCommandManager manager;
    // Command 5 gets 7 in the FALSE map, so the later 3 for the TRUE map is dropped and the lookup
    // there gives -1. Command 6 goes the other way: the TRUE map has it first, replaces 1 by 2,
    // and blocks 9 in the other map.
    manager.SetCmdImage(5, 7, FALSE);
    manager.SetCmdImage(5, 3, TRUE);
    EXPECT_EQ(manager.GetCmdImage(5, TRUE), -1);
    EXPECT_EQ(manager.GetCmdImage(5, FALSE), 7);

    manager.SetCmdImage(6, 1, TRUE);
    manager.SetCmdImage(6, 2, TRUE);
    manager.SetCmdImage(6, 9, FALSE);
    EXPECT_EQ(manager.GetCmdImage(6, TRUE), 2) << "a later entry of the same map replaces";
    EXPECT_EQ(manager.GetCmdImage(6, FALSE), -1);

    manager.ClearUserCmdImage(6);
    manager.SetCmdImage(6, 9, FALSE);
    EXPECT_EQ(manager.GetCmdImage(6, FALSE), 9) << "free again once the user image is cleared";
}

TEST_F(KTCommandManagerTest, NoCommandAndSubMenuIdsGetNoImage)
{
    CKTCommandManager manager;
    // 0 is the id of a menu separator, and 0xFFFFFFFF, UINT(-1), is what GetMenuItemID answers for
    // a submenu. Were they accepted, unrelated items would share one image.
    for (UINT id : {0u, 0xFFFFFFFFu}) {
        manager.SetCmdImage(id, 3, FALSE);
        manager.SetCmdImage(id, 3, TRUE);
        EXPECT_EQ(manager.GetCmdImage(id, FALSE), -1) << id;
        EXPECT_EQ(manager.GetCmdImage(id, TRUE), -1) << id;
    }
}

TEST_F(KTCommandManagerTest, MenuImageSwitches)
{
    CKTCommandManager manager;
    manager.EnableMenuItemImage(40, FALSE);
    manager.EnableMenuItemImage(40, FALSE);
    manager.EnableMenuItemImage(41, TRUE, 4);
    EXPECT_EQ(ListOf(manager), std::vector<UINT>{40}) << "listed once";
    EXPECT_EQ(manager.GetMenuUserImage(41), 4);

    // Switching off does two things: it drops image 4 and appends 41 to the list. Switching on
    // takes the id off the list again, and with -1 as the image the lookup stays at -1.
    manager.EnableMenuItemImage(41, FALSE);
    EXPECT_EQ(manager.GetMenuUserImage(41), -1);
    EXPECT_EQ(ListOf(manager), (std::vector<UINT>{40, 41}));

    manager.EnableMenuItemImage(40, TRUE, 2);
    manager.EnableMenuItemImage(41, TRUE, -1);
    EXPECT_TRUE(ListOf(manager).empty());
    EXPECT_EQ(manager.GetMenuUserImage(40), 2);
    EXPECT_EQ(manager.GetMenuUserImage(41), -1);
}

TEST_F(KTCommandManagerTest, BadgesHaveDefaults)
{
    CKTCommandManager manager;
    EXPECT_EQ(manager.GetBadgeCounter(8), 0);
    // The default colour has its high byte set, unlike an RGB() value, so it differs from a black
    // badge, whose colour is 0.
    EXPECT_EQ(manager.GetBadgeColor(8), 0xFF000000u);
    EXPECT_EQ(manager.GetBadgeOwner(8), 0u);
    manager.SetBadge(8, 3, 0x0000FF);
    EXPECT_EQ(manager.GetBadgeCounter(8), 3);
    EXPECT_EQ(manager.GetBadgeColor(8), 0x0000FFu);
    manager.RemoveBadge(8);
    EXPECT_EQ(manager.GetBadgeColor(8), 0xFF000000u);
}

TEST_F(KTCommandManagerTest, CleanupEmptiesImagesAndMenuSettings)
{
    CKTCommandManager manager;
    manager.SetCmdImage(5, 1, FALSE);
    manager.SetCmdImage(6, 2, TRUE);
    manager.EnableMenuItemImage(7, FALSE);
    manager.EnableMenuItemImage(8, TRUE, 3);
    // One entry sits in each of the four collections, so a collection that the clean-up misses
    // shows in its own check below.
    CommandManagerCleanup(&manager);
    EXPECT_EQ(manager.GetCmdImage(5, FALSE), -1);
    EXPECT_EQ(manager.GetCmdImage(6, TRUE), -1);
    EXPECT_TRUE(ListOf(manager).empty());
    EXPECT_EQ(manager.GetMenuUserImage(8), -1);
}

TEST_F(KTCommandManagerTest, StoredValuesAreArchivesOfTheCollections)
{
    CKTCommandManager manager;
    manager.EnableMenuItemImage(5, FALSE);
    // 0x10000 does not fit in 16 bits, so its bytes 0, 0, 1, 0 show that ids are stored in four
    // bytes, while the count before them takes two.
    manager.EnableMenuItemImage(0x10000, FALSE);
    manager.EnableMenuItemImage(7, TRUE, 3);
    ASSERT_TRUE(manager.StoreState(kProfile));
    EXPECT_EQ(StoredBytes("CommandsWithoutImages"), (Bytes{2, 0, 5, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(StoredBytes("MenuUserImages"), (Bytes{1, 0, 7, 0, 0, 0, 3, 0, 0, 0}));
}

TEST_F(KTCommandManagerTest, AMissingKeyChangesNothing)
{
    CKTCommandManager manager;
    manager.EnableMenuItemImage(9, FALSE);
    // SetUp left the store empty, so the key does not exist. A failed restore must not clear the
    // list first, or entry 9 would be lost.
    EXPECT_FALSE(manager.RestoreState(kProfile));
    EXPECT_EQ(ListOf(manager), std::vector<UINT>{9});
}

TEST_F(KTCommandManagerTest, FileBackedSaveAndLoadCompareEqual)
{
    // mkdtemp writes the real name over the XXXXXX, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/cmdmgrXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/registry.reg";
    CRegistryStore& store = CRegistryStore::Instance();
    ASSERT_TRUE(store.AttachFile(file));
    {
        CKTCommandManager manager;
        for (UINT id : {30u, 10u, 20u}) manager.EnableMenuItemImage(id, FALSE);
        // The images run from 0 to 6. Id 105 gets 0, which must come back as 0 and not as the -1
        // of a missing entry.
        for (UINT id = 100; id < 140; ++id) manager.EnableMenuItemImage(id, TRUE, int(id % 7));
        ASSERT_TRUE(manager.StoreState(kProfile));
        ASSERT_TRUE(store.Flush());
    }
    store.DetachFile();
    // With the memory emptied after the detach, whatever the second attach brings back must have
    // come from the file.
    store.Reset();
    ASSERT_TRUE(store.AttachFile(file));

    CKTCommandManager loaded;
    // These entries have ids the file does not hold, so they show that a restore replaces the
    // collections and does not merge into them.
    loaded.EnableMenuItemImage(99, FALSE);
    loaded.EnableMenuItemImage(98, TRUE, 1);
    ASSERT_TRUE(loaded.RestoreState(kProfile));
    EXPECT_EQ(ListOf(loaded), (std::vector<UINT>{30, 10, 20})) << "list order kept, old entries gone";
    EXPECT_EQ(loaded.GetMenuUserImage(98), -1);
    for (UINT id = 100; id < 140; ++id) EXPECT_EQ(loaded.GetMenuUserImage(id), int(id % 7)) << id;

    store.DetachFile();
    // The file goes before the folder, because rmdir removes just an empty one.
    std::remove(file.c_str());
    rmdir(folder);
}

TEST_F(KTCommandManagerTest, TruncatedValuesFailWithADiagnostic)
{
    // Each row damages one value and leaves the other a valid empty collection, so either fault
    // alone must fail the restore. The first list claims 2 ids but has bytes for one; the second
    // map claims 1 entry and ends after its key 7.
    const struct {
        Bytes list;
        Bytes map;
        const char* why;
    } rows[] = {
        {{2, 0, 5, 0, 0, 0}, {0, 0}, "list shorter than its count"},
        {{0, 0}, {1, 0, 7, 0, 0, 0}, "map entry without its image"},
    };
    for (const auto& row : rows) {
        CRegistryStore::Instance().Reset();
        StoreRaw("CommandsWithoutImages", row.list);
        StoreRaw("MenuUserImages", row.map);
        CKTCommandManager manager;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(manager.RestoreState(kProfile)) << row.why;
        const std::string diagnostic = testing::internal::GetCapturedStderr();
        EXPECT_NE(diagnostic.find("RUDCommandManager"), std::string::npos) << row.why << ": " << diagnostic;
    }
}

TEST_F(KTCommandManagerTest, TheWorkspaceAndTheToolkitCleanUpReachTheProcessWideManager)
{
    CKTCommandManager* manager = TheCommandManager();
    manager->EnableMenuItemImage(77, FALSE);
    ASSERT_TRUE(workspacespy::SaveSection("CmdTest"));
    // Emptied after the save, so that 77 can come back just through the load.
    CommandManagerCleanup(manager);
    workspacespy::LoadSection("CmdTest");
    EXPECT_EQ(ListOf(*manager), std::vector<UINT>{77});

    ASSERT_NE(KTGetCleanUpHooks().commandManagerCleanup, nullptr);
    manager->SetCmdImage(78, 1, FALSE);
    // The hook takes no argument, so it has to reach the process-wide manager by itself. It also
    // leaves that shared manager without this test's entries.
    KTGetCleanUpHooks().commandManagerCleanup();
    EXPECT_TRUE(ListOf(*manager).empty()) << "the toolkit's clean-up empties it";
    EXPECT_EQ(manager->GetCmdImage(78, FALSE), -1);
}

}  // namespace

// The workspace's whole-state load and save: the order of the steps, the
// stored version seen while a load runs, the pinned lists of older states,
// the section that stays in force, and damaged values.
#include <afx.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WorkspaceFixture.h"
#include "platform/registry/Registry.h"
#include "toolkit/core/KTRegistry.h"

using namespace workspacetest;

namespace {

using Steps = std::vector<std::string>;

void StoreVersion(const char* section, int major, int minor)
{
    StoreRaw(section, "RUDControlBarVersion", "Major", REG_DWORD,
             {BYTE(major), BYTE(major >> 8), BYTE(major >> 16), BYTE(major >> 24)});
    StoreRaw(section, "RUDControlBarVersion", "Minor", REG_DWORD,
             {BYTE(minor), BYTE(minor >> 8), BYTE(minor >> 16), BYTE(minor >> 24)});
}

void StorePinned(const char* section, const char* file)
{
    CKTRegistry registry(FALSE, FALSE);
    ASSERT_TRUE(registry.CreateKey(CString("SOFTWARE\\Korvadel\\Marlevo\\") + section + "\\Pinned"));
    CStringArray files;
    files.Add(file);
    ASSERT_TRUE(registry.Write("PinnedFiles", files));
}

bool Has(const Steps& steps, const std::string& step)
{
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

TEST_F(WorkspaceTest, ALoadRunsItsStepsInOrder)
{
    CFrameWnd* frame = MakeFrame(CRect(10, 10, 310, 210));
    InstallRecordingHooks(frame);
    RecordingWorkspace workspace(TRUE);
    workspace.m_createMenuBarOnLoad = TRUE;
    ASSERT_TRUE(workspace.SaveState("Settings", FakeImpl()));
    Journal().clear();

    ASSERT_TRUE(workspace.LoadState(nullptr, FakeImpl()));
    const Steps expected = {
        "beforeLoad",
        "toolbarOptions v=210400 loading=1",
        "commandManager",
        "recordImages 0",
        "menuBar",
        "inputMode 2",
        "restoring 1",
        "toolbars v=210400 loading=1",
        "userToolbars",
        "tearOffBars",
        "restoring 0",
        "dockState Settings\\ControlBars",
        "dockingLayout",
        "applyDockState",
        "readPlacement",
        "mouse",
        "contextMenu",
        "keyboard frame",
        "userTools",
        "ribbon",
        "recordImages 1",
        "resetToolbars",
        "afterLoad",
    };
    EXPECT_EQ(Journal(), expected);
    EXPECT_FALSE(workspace.IsLoadingState());
}

TEST_F(WorkspaceTest, ASaveRunsItsStepsInOrder)
{
    CFrameWnd* frame = MakeFrame(CRect(10, 10, 310, 210));
    InstallRecordingHooks(frame);
    RecordingWorkspace workspace;
    ASSERT_TRUE(workspace.SaveStateFor(frame, "Settings"));
    const Steps expected = {
        "beforeSave",  "toolbarOptions", "commandManager", "dockState Settings\\ControlBars",
        "inputMode",   "dockingLayout",  "toolbars",       "userToolbars",
        "tearOffBars", "placement",      "userImages",     "mouse",
        "contextMenu", "keyboard frame", "userTools",      "afterSave",
    };
    EXPECT_EQ(Journal(), expected);
    CKTRegistry registry(FALSE, TRUE);
    ASSERT_TRUE(registry.Open("SOFTWARE\\Korvadel\\Marlevo\\Settings"));
    int inputMode = 0;
    EXPECT_TRUE(registry.Read("InputMode", inputMode));
    EXPECT_EQ(inputMode, 2);
    for (const char* key : {"RUDControlBarVersion", "Pinned", "FileDialog"}) EXPECT_TRUE(registry.KeyExists(key));
}

struct VersionCase {
    const char* name;
    int major, minor;  // -1: no version key
    bool pinnedRead;
    bool dockingLoaded;
    const char* versionDuringLoad;
};

TEST_F(WorkspaceTest, TheStoredVersionDecidesWhatIsRead)
{
    const VersionCase cases[] = {
        {"first run", -1, -1, true, false, "ffffffff"},
        {"this system", 33, 40, true, true, "210400"},
        {"29.11", 29, 11, true, true, "1d0110"},
        {"29.10", 29, 10, false, true, "1d0100"},
        {"6.1", 6, 1, false, true, "60100"},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRegistryStore::Instance().Reset();
        CFrameWnd* frame = MakeFrame(CRect(0, 0, 200, 100));
        InstallRecordingHooks(frame);
        if (c.major >= 0) StoreVersion("Settings", c.major, c.minor);
        StorePinned("Settings", "C:\\pinned.ts");
        Journal().clear();
        RecordingWorkspace workspace;
        workspace.LoadState("Settings", FakeImpl());
        EXPECT_EQ(workspace.IsPinned(TRUE, "C:\\pinned.ts"), c.pinnedRead ? TRUE : FALSE);
        EXPECT_EQ(Has(Journal(), "dockingLayout"), c.dockingLoaded);
        EXPECT_TRUE(Has(Journal(), std::string("toolbars v=") + c.versionDuringLoad + " loading=1"));
        EXPECT_EQ(workspace.StoredStateVersion(), 0x210400) << "a load ends at this system's version";
    }
}

TEST_F(WorkspaceTest, StoredStateVersionPacksTheMinorByItsDigits)
{
    const struct {
        int major, minor;
        int packed;
    } rows[] = {
        {6, 1, 0x60100}, {6, 12, 0x60120}, {29, 9, 0x1D0900}, {29, 10, 0x1D0100}, {33, 40, 0x210400},
    };
    static int seen = 0;
    WorkspaceHooks().loadToolbarOptions = [](LPCSTR) { seen = StoredStateVersion(); };
    for (const auto& row : rows) {
        StoreVersion("Settings", row.major, row.minor);
        CKTWorkspace workspace;
        EXPECT_EQ(StoredStateVersion(), -1) << "nothing loaded yet";
        workspace.LoadState("Settings");
        EXPECT_EQ(seen, row.packed) << row.major << "." << row.minor;
    }
}

TEST_F(WorkspaceTest, DisabledSavingAnswersFalseAndKeepsTheSection)
{
    CKTWorkspace workspace;
    workspace.SetRegistryBase("Settings");
    workspace.m_saveEnabled = FALSE;
    EXPECT_FALSE(workspace.SaveState("LastLayout"));
    EXPECT_STREQ(workspace.GetRegistryBase(), "Settings");
    EXPECT_FALSE(CKTRegistry(FALSE, TRUE).KeyExists("SOFTWARE\\Korvadel\\Marlevo\\LastLayout"));
    EXPECT_FALSE(CKTRegistry(FALSE, TRUE).KeyExists("SOFTWARE\\Korvadel\\Marlevo\\Settings"));
}

TEST_F(WorkspaceTest, TheSectionOfALoadStaysForLaterValues)
{
    CKTWorkspace workspace;
    workspace.SetRegistryBase("Settings");
    ASSERT_TRUE(workspace.WriteInt("ApplicationLook", 7));
    EXPECT_EQ(workspace.ReadInt("ApplicationLook", 0x8040), 7);
    workspace.LoadStateFor(nullptr, "LastLayout");
    EXPECT_EQ(workspace.ReadInt("ApplicationLook", 0x8040), 0x8040) << "read below LastLayout now";
    ASSERT_TRUE(workspace.WriteInt("ApplicationLook", 9));
    CKTRegistry registry(FALSE, TRUE);
    ASSERT_TRUE(registry.Open("SOFTWARE\\Korvadel\\Marlevo\\LastLayout\\"));
    int look = 0;
    EXPECT_TRUE(registry.Read("ApplicationLook", look));
    EXPECT_EQ(look, 9);
    EXPECT_STREQ(workspace.GetSectionPath("Sub"), "SOFTWARE\\Korvadel\\Marlevo\\LastLayout\\Sub\\");
}

TEST_F(WorkspaceTest, CleanStateDeletesTheSectionTree)
{
    CKTWorkspace workspace;
    ASSERT_TRUE(workspace.SaveState("Gone"));
    ASSERT_TRUE(workspace.WriteSectionInt("Deep\\Deeper", "Value", 1));
    EXPECT_TRUE(workspace.CleanState("Gone"));
    EXPECT_FALSE(CKTRegistry(FALSE, TRUE).KeyExists("SOFTWARE\\Korvadel\\Marlevo\\Gone"));
    EXPECT_TRUE(CKTRegistry(FALSE, TRUE).KeyExists("SOFTWARE\\Korvadel\\Marlevo"));
}

// One damaged value: the load keeps that value's default, reads the rest
// and writes one line naming the value.
struct DamageCase {
    const char* sub;
    const char* value;
    DWORD type;
    std::vector<BYTE> bytes;
};

TEST_F(WorkspaceTest, ADamagedValueKeepsItsDefaultOnly)
{
    const DamageCase cases[] = {
        {"FileDialog", "SplitterOffset", REG_BINARY, {1, 0, 0, 0}},
        {"FileDialog", "RecentFolder", REG_DWORD, {1, 0, 0, 0}},
        {"Pinned", "PinnedFiles", REG_BINARY, {0x02, 0x00, 0x03, 'a'}},
        {"Pinned", "PinnedFolders", REG_BINARY, {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0x01, 'a'}},
        {"Pinned", "PinnedFiles", REG_BINARY, {0xAB, 0xCD, 0xEF}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.value);
        CRegistryStore::Instance().Reset();
        {
            CKTWorkspace writer;
            writer.SetPinned(TRUE, "C:\\a.ts", TRUE);
            writer.SetPinned(FALSE, "C:\\media", TRUE);
            writer.m_fileDialogRecentFolder = "C:\\media";
            writer.m_fileDialogSplitterOffset = 120;
            ASSERT_TRUE(writer.SaveState("Settings"));
        }
        StoreRaw("Settings", c.sub, c.value, c.type, c.bytes);
        CKTWorkspace workspace;
        testing::internal::CaptureStderr();
        workspace.LoadState("Settings");
        const std::string diagnostic = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1) << diagnostic;
        EXPECT_NE(diagnostic.find(c.value), std::string::npos) << diagnostic;
        const std::string name = c.value;
        EXPECT_EQ(workspace.m_fileDialogSplitterOffset, name == "SplitterOffset" ? -1 : 120);
        EXPECT_STREQ(workspace.m_fileDialogRecentFolder, name == "RecentFolder" ? "" : "C:\\media");
        EXPECT_EQ(workspace.GetPinnedList(TRUE).GetSize(), name == "PinnedFiles" ? 0 : 1);
        EXPECT_EQ(workspace.GetPinnedList(FALSE).GetSize(), name == "PinnedFolders" ? 0 : 1);
    }
}

TEST_F(WorkspaceTest, AVersionStoredAsTextCountsAsNoVersion)
{
    StoreRaw("Settings", "RUDControlBarVersion", "Major", REG_SZ, {'3', '3', 0});
    StoreRaw("Settings", "RUDControlBarVersion", "Minor", REG_SZ, {'4', '0', 0});
    static int seen = 0;
    WorkspaceHooks().loadToolbarOptions = [](LPCSTR) { seen = StoredStateVersion(); };
    CKTWorkspace workspace;
    testing::internal::CaptureStderr();
    workspace.LoadState("Settings");
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen, -1);
    EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 2) << "one line per damaged value";
    EXPECT_NE(diagnostic.find("\"Major\""), std::string::npos);
    EXPECT_NE(diagnostic.find("\"Minor\""), std::string::npos);
}

}  // namespace

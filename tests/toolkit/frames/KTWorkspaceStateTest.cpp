// The workspace's whole-state load and save: the order of the steps, the
// stored version seen while a load runs, the pinned lists of older states,
// the section that stays in force, and damaged values.
#include <afx.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../WorkspaceLoadSpy.h"
#include "WorkspaceFixture.h"
#include "platform/registry/Registry.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTReBar.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTUserImages.h"

using namespace workspacetest;

namespace {

using Steps = std::vector<std::string>;

// Writes the version straight into the section, so a test can present a state from another version
// without a workspace having saved it. The byte lists are the DWORDs in little-endian order: 33
// becomes 21 00 00 00.
void StoreVersion(const char* section, int major, int minor)
{
    StoreRaw(section, "RUDControlBarVersion", "Major", REG_DWORD,
             {BYTE(major), BYTE(major >> 8), BYTE(major >> 16), BYTE(major >> 24)});
    StoreRaw(section, "RUDControlBarVersion", "Minor", REG_DWORD,
             {BYTE(minor), BYTE(minor >> 8), BYTE(minor >> 16), BYTE(minor >> 24)});
}

// Writes a one-entry list of pinned files directly, with no version beside it, so the caller
// decides which version the list appears to come from. A failed ASSERT here leaves only this
// helper; the calling test runs on.
void StorePinned(const char* section, const char* file)
{
    CKTRegistry registry(FALSE, FALSE);
    ASSERT_TRUE(registry.CreateKey(CString("SOFTWARE\\Korvadel\\Marlevo\\") + section + "\\Pinned"));
    CStringArray files;
    files.Add(file);
    ASSERT_TRUE(registry.Write("PinnedFiles", files));
}

// Compares whole entries. A step recorded with its version must be asked for with the full text,
// such as "toolbars v=210400 loading=1"; "toolbars" alone would not match it.
bool Has(const Steps& steps, const std::string& step)
{
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

// A toolbar, a rebar, a docking pane and a context-menu manager that write
// in the journal when the workspace reaches them.
class JournalToolBar : public CKTToolBar {
public:
    // The step is recorded before the base class runs, so the journal shows when the toolbar was
    // reached, whatever the restore then returns. On a load the entry also carries the stored
    // version and the loading flag; StoreState below records the bare name.
    BOOL RestoreState(LPCSTR profile, int index, UINT uid) override
    {
        RecordStep("toolbars");
        return CKTToolBar::RestoreState(profile, index, uid);
    }
    BOOL StoreState(LPCSTR profile, int index, UINT uid) override
    {
        Record("toolbars");
        return CKTToolBar::StoreState(profile, index, uid);
    }
};

class JournalReBar : public CKTReBar {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Saving asks each band for exactly the stored fields; loading gives
        // them back without the child (the toolbar in the band sets only
        // its child and ideal sizes).
        const auto* band = reinterpret_cast<const REBARBANDINFOA*>(lParam);
        // The message is tested before the mask because lParam points to a band structure only for
        // the band messages; for others it must not be read. RBBIM_CHILD is 0x10, so a load is
        // recognised by the mask 0xB61 and a save by 0xB71.
        const bool stored = (message == RB_GETBANDINFOA && band->fMask == 0xB71u) ||
                            (message == RB_SETBANDINFOA && band->fMask == (0xB71u & ~RBBIM_CHILD));
        if (stored) {
            // The rebar gets one message per band, so a run of them is folded into a single entry.
            // A new "rebar" entry appears only after some other step has been recorded in between.
            if (Journal().empty() || Journal().back() != "rebar") Record("rebar");
        }
        return CKTReBar::WindowProc(message, wParam, lParam);
    }
};

class JournalPane : public CKTDockingControlBar {
public:
    // Records the bare name in both directions, unlike the toolbar, so the expected journals show
    // no version for the docking layout.
    BOOL RestoreState(LPCSTR profile, int index, UINT uid) override
    {
        Record("dockingLayout");
        return CKTDockingControlBar::RestoreState(profile, index, uid);
    }
    BOOL StoreState(LPCSTR profile, int index, UINT uid) override
    {
        Record("dockingLayout");
        return CKTDockingControlBar::StoreState(profile, index, uid);
    }
};

class JournalMenuManager : public CKTContextMenuManager {
public:
    // Like the toolbar, the load entry carries the version and the loading flag, which shows that
    // both still hold near the end of a load.
    BOOL LoadState(LPCSTR profile) override
    {
        RecordStep("contextMenu");
        return CKTContextMenuManager::LoadState(profile);
    }
    BOOL SaveState(LPCSTR profile) override
    {
        Record("contextMenu");
        return CKTContextMenuManager::SaveState(profile);
    }
};

// A toolkit frame with one of each, the toolbar in a band of the rebar.
class JournalFrame : public CKTFrameWnd {
public:
    JournalToolBar toolbar;
    JournalReBar rebar;
    JournalPane pane;

    // Builds from the outside in, because each part needs the one before: the frame's window, its
    // dock manager and sides, the rebar, then the toolbar that goes into a band, and last the
    // pane. The first failure returns FALSE and leaves the rest unmade. The toolbar's id 0xE810 is
    // 59408 in decimal, the number in the key "RUDToolBar-59408" that the save test looks for.
    BOOL Make()
    {
        if (!Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 410, 310))) return FALSE;
        if (!DockManager().Create(this) || !EnableDockSides(0xF000)) return FALSE;
        if (!rebar.Create(this) || !toolbar.CreateToolBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE810) ||
            !rebar.AddBar(&toolbar))
            return FALSE;
        if (!pane.CreatePaneSized("Pane", this, CSize(100, 100), TRUE, 0x3001,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT, 0x20, 0x0F))
            return FALSE;
        // Docking has to be enabled on the pane before it is docked at a side.
        pane.EnableDocking(0xF000);
        return pane.DockAtFrameSide(CBRS_LEFT);
    }
};

class WorkspaceStateTest : public WorkspaceTest {
protected:
    // Hands the frame to the fixture's list and returns it even when Make failed, since
    // EXPECT_TRUE records the failure without leaving the function.
    JournalFrame* MakeJournalFrame()
    {
        auto* frame = new JournalFrame;
        EXPECT_TRUE(frame->Make());
        frames.push_back(frame);
        return frame;
    }
    CKTFrameImpl* Impl(JournalFrame* frame) { return &frame->Impl(); }

    // No test passes this manager to a workspace, yet the expected journals contain its
    // "contextMenu" step, so it has to exist while a load or save runs.
    JournalMenuManager menus;
};

// Saves with input mode 2, sets the frame to 0 and loads. The mode can be 2 again only if the load
// took it from the store.
TEST_F(WorkspaceStateTest, ALoadRunsItsStepsInOrder)
{
    JournalFrame* frame = MakeJournalFrame();
    RecordingWorkspace workspace(TRUE);
    frame->Impl().SetInputMode(2);
    ASSERT_TRUE(workspace.SaveState("Settings", Impl(frame)));
    frame->Impl().SetInputMode(0);
    // The save has filled the journal too; without this its steps would stand before those of the
    // load.
    Journal().clear();

    // With no section name the load reads the section in force, here the "Settings" that the save
    // has just used.
    ASSERT_TRUE(workspace.LoadState(nullptr, Impl(frame)));
    // The version is printed in hex: 33.40 gives 21 for the major and 0400 for the minor. The
    // rebar comes before the toolbars it holds, while a save visits them the other way round.
    const Steps expected = {
        "beforeLoad",
        "rebar",
        "toolbars v=210400 loading=1",
        "dockingLayout",
        "readPlacement",
        "contextMenu v=210400 loading=1",
        "afterLoad",
    };
    EXPECT_EQ(Journal(), expected);
    EXPECT_FALSE(workspace.IsLoadingState());
    EXPECT_EQ(frame->Impl().GetInputMode(), 2) << "the stored input mode";
}

// Checks the order of a save, then what it left in the registry. The mode is set to 2 beforehand
// so that the value read back can be told from the initial 0 of the local variable.
TEST_F(WorkspaceStateTest, ASaveRunsItsStepsInOrder)
{
    JournalFrame* frame = MakeJournalFrame();
    frame->Impl().SetInputMode(2);
    RecordingWorkspace workspace;
    Journal().clear();
    ASSERT_TRUE(workspace.SaveStateFor(frame, "Settings"));
    const Steps expected = {
        "beforeSave", "dockingLayout", "toolbars", "rebar", "placement", "contextMenu", "afterSave",
    };
    EXPECT_EQ(Journal(), expected);
    CKTRegistry registry(FALSE, TRUE);
    ASSERT_TRUE(registry.Open("SOFTWARE\\Korvadel\\Marlevo\\Settings"));
    int inputMode = 0;
    EXPECT_TRUE(registry.Read("InputMode", inputMode));
    EXPECT_EQ(inputMode, 2);
    // The numbers in the key names are the decimal ids of the control bars.
    for (const char* key : {"RUDControlBarVersion", "Pinned", "FileDialog", "RUDRebar-59396", "RUDToolBar-59408",
                            "WindowPlacement"})
        EXPECT_TRUE(registry.KeyExists(key)) << key;
    // The class library's dock state of the frame, under the section's profile name.
    EXPECT_TRUE(CKTRegistry(FALSE, TRUE).KeyExists("SOFTWARE\\Korvadel\\Marlevo\\Settings\\ControlBars-Summary"));
}

// One stored version and what a load is expected to do with it. The last field is the packed
// version as hex text without leading zeros, so the -1 of a missing version reads "ffffffff".
struct VersionCase {
    const char* name;
    int major, minor;  // -1: no version key
    bool pinnedRead;
    bool dockingLoaded;
    const char* versionDuringLoad;
};

TEST_F(WorkspaceStateTest, TheStoredVersionDecidesWhatIsRead)
{
    // The pinned lists are skipped up to 29.10 and read from 29.11 on; a section with no version
    // has them read as well. The docking layout behaves differently: it needs a stored version,
    // but an old one such as 6.1 is enough.
    const VersionCase cases[] = {
        {"first run", -1, -1, true, false, "ffffffff"},
        {"this system", 33, 40, true, true, "210400"},
        {"29.11", 29, 11, true, true, "1d0110"},
        {"29.10", 29, 10, false, true, "1d0100"},
        {"6.1", 6, 1, false, true, "60100"},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the registry so that no row sees the version or pinned list of the row before
        // it.
        CRegistryStore::Instance().Reset();
        JournalFrame* frame = MakeJournalFrame();
        if (c.major >= 0) StoreVersion("Settings", c.major, c.minor);
        StorePinned("Settings", "C:\\pinned.ts");
        // Cleared after the frame is made, so that only steps of the load can satisfy the checks
        // below.
        Journal().clear();
        RecordingWorkspace workspace;
        workspace.LoadState("Settings", Impl(frame));
        EXPECT_EQ(workspace.IsPinned(TRUE, "C:\\pinned.ts"), c.pinnedRead ? TRUE : FALSE);
        EXPECT_EQ(Has(Journal(), "dockingLayout"), c.dockingLoaded);
        EXPECT_TRUE(Has(Journal(), std::string("toolbars v=") + c.versionDuringLoad + " loading=1"));
        EXPECT_EQ(workspace.StoredStateVersion(), 0x210400) << "a load ends at this system's version";
    }
}

// The minor's decimal digits become hex digits, filled in from the left: 9 gives 900, 12 gives
// 120, and 10 gives 100, just as 1 does. The major takes the bits above them, so 29.10 is 1D
// followed by 0100.
TEST_F(WorkspaceTest, StoredStateVersionPacksTheMinorByItsDigits)
{
    const struct {
        int major, minor;
        int packed;
    } rows[] = {
        {6, 1, 0x60100}, {6, 12, 0x60120}, {29, 9, 0x1D0900}, {29, 10, 0x1D0100}, {33, 40, 0x210400},
    };
    static int seen = 0;
    // The packed value has to be caught while the load runs, because a finished load leaves this
    // system's own version behind. The callback captures nothing, so it reports through a static
    // variable.
    workspacespy::LoadStepSpy spy([] { seen = StoredStateVersion(); });
    for (const auto& row : rows) {
        StoreVersion("Settings", row.major, row.minor);
        CKTWorkspace workspace;
        // From the second row on this also shows that a new workspace does not start with the
        // version left by the previous load.
        EXPECT_EQ(StoredStateVersion(), -1) << "nothing loaded yet";
        workspace.LoadState("Settings");
        EXPECT_EQ(seen, row.packed) << row.major << "." << row.minor;
    }
}

// A refused save must have no side effects: the section in force does not move to "LastLayout",
// and neither that key nor "Settings" comes into being.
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
    // Nothing is stored below "LastLayout", but loading from it still makes it the section in
    // force. The next read therefore gives the default 0x8040 and not the 7 written below
    // "Settings".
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
    // A key two levels down makes sure that the whole tree goes, not just the section's own
    // values. The last check shows that the parent key stays.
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
    // The first two rows store a value under a type its reader does not expect; the other three
    // store bytes that cannot be read as a list.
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
            // Saves a sound state first, so that the overwritten value is the only damaged one and
            // the others have something other than their defaults to show.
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
        // Each diagnostic ends in a newline, so counting newlines counts messages; the captured
        // span holds the load alone.
        EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1) << diagnostic;
        EXPECT_NE(diagnostic.find(c.value), std::string::npos) << diagnostic;
        // A std::string makes the comparisons below compare text; two const char pointers would be
        // compared by address.
        const std::string name = c.value;
        EXPECT_EQ(workspace.m_fileDialogSplitterOffset, name == "SplitterOffset" ? -1 : 120);
        EXPECT_STREQ(workspace.m_fileDialogRecentFolder, name == "RecentFolder" ? "" : "C:\\media");
        EXPECT_EQ(workspace.GetPinnedList(TRUE).GetSize(), name == "PinnedFiles" ? 0 : 1);
        EXPECT_EQ(workspace.GetPinnedList(FALSE).GetSize(), name == "PinnedFolders" ? 0 : 1);
    }
}

// Both numbers exist but as REG_SZ, and the load then sees -1, as on a first run. It therefore
// leaves out the docking layout too, which accounts for the third message.
TEST_F(WorkspaceTest, AVersionStoredAsTextCountsAsNoVersion)
{
    StoreRaw("Settings", "RUDControlBarVersion", "Major", REG_SZ, {'3', '3', 0});
    StoreRaw("Settings", "RUDControlBarVersion", "Minor", REG_SZ, {'4', '0', 0});
    static int seen = 0;
    workspacespy::LoadStepSpy spy([] { seen = StoredStateVersion(); });
    CKTWorkspace workspace;
    testing::internal::CaptureStderr();
    workspace.LoadState("Settings");
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen, -1);
    // One line per damaged value, and one for the docking layout not applied.
    EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 3) << diagnostic;
    EXPECT_NE(diagnostic.find("\"Major\""), std::string::npos);
    EXPECT_NE(diagnostic.find("\"Minor\""), std::string::npos);
    EXPECT_NE(diagnostic.find("the docking layout is not applied and stays stored as it is"), std::string::npos);
}

}  // namespace

namespace {

// A 16 x 15 bitmap of one colour.
HBITMAP SolidImage(COLORREF colour)
{
    // The bitmap is made from the screen's context because a fresh memory context holds a
    // monochrome bitmap, and one compatible with that would lose the colour. The old bitmap is
    // selected back before the context goes, so the result is free for use; the caller must delete
    // it.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 15);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(colour);
    const RECT all{0, 0, 16, 15};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

// The store of user-defined images is written to its file by a save only
// when it changed since it was loaded.
TEST_F(WorkspaceTest, TheUserImageFileIsWrittenOnlyWhenTheStoreChanged)
{
    const std::string file = std::string(MARLEVO_BINARY_DIR) + "/test-output/workspace-user-images.bmp";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    {
        // Writes a file with one image, which the store under test then loads, so that it starts
        // out unchanged.
        CKTToolBarImages first;
        HBITMAP image = SolidImage(RGB(200, 30, 30));
        ASSERT_GE(first.AddImage(image), 0);
        ::DeleteObject(image);
        ASSERT_TRUE(first.SaveToFile(file.c_str()));
    }
    CKTToolBarImages images;
    ASSERT_TRUE(images.LoadFromFile(file.c_str()));
    ASSERT_EQ(images.GetCount(), 1);
    // The user images are shared by the whole process. The previous store is put back at the end,
    // because this one is a local object that goes away with the test.
    CKTToolBarImages* const previous = KTGetUserImages();
    KTSetUserImages(&images);
    CKTWorkspace workspace;

    // With the file removed, its mere existence after a save tells whether the save wrote it; no
    // timestamps or contents need comparing.
    std::filesystem::remove(file);
    ASSERT_TRUE(workspace.SaveState("Settings"));
    EXPECT_FALSE(std::filesystem::exists(file)) << "an unchanged store is not written";

    HBITMAP image = SolidImage(RGB(30, 200, 30));
    ASSERT_GE(images.AddImage(image), 0);
    ::DeleteObject(image);
    ASSERT_TRUE(workspace.SaveState("Settings"));
    ASSERT_TRUE(std::filesystem::exists(file)) << "a changed store is written";
    // A save that wrote the file also clears the mark, so the store counts as unchanged again. The
    // file then holds two images, the loaded one and the added one.
    EXPECT_FALSE(images.IsModified());
    CKTToolBarImages reread;
    ASSERT_TRUE(reread.LoadFromFile(file.c_str()));
    EXPECT_EQ(reread.GetCount(), 2);
    KTSetUserImages(previous);
    std::filesystem::remove(file);
}

}  // namespace

/*
 * Gives the workspace tests their shared ground: an ordered journal, a workspace that writes to it
 * and then hands placement calls on to the base class, and a way to plant raw registry values
 * before a load. Each test starts and ends with the registry store reset, and starts with an empty
 * journal, so the entries a test compares are its own.
 */
#include "WorkspaceFixture.h"

#include "platform/registry/Registry.h"

namespace workspacetest {

namespace {

std::string Hex(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
    return text;
}

}  // namespace

void RecordStep(const char* name)
{
    CKTWorkspace* workspace = CurrentWorkspace();
    // With no current workspace the entry still gets written, with loading=0, so a 0 does not
    // prove that a workspace existed.
    Record(std::string(name) + " v=" + Hex(StoredStateVersion()) +
           " loading=" + (workspace != nullptr && workspace->IsLoadingState() ? "1" : "0"));
}

std::vector<std::string>& Journal()
{
    // Built on first use and shared by the whole process, which is why SetUp has to clear it.
    static std::vector<std::string> journal;
    return journal;
}

void Record(const std::string& entry)
{
    Journal().push_back(entry);
}

void RecordingWorkspace::OnBeforeLoadState()
{
    Record("beforeLoad");
}

void RecordingWorkspace::OnAfterLoadState()
{
    Record("afterLoad");
}

void RecordingWorkspace::OnBeforeSaveState()
{
    Record("beforeSave");
}

void RecordingWorkspace::OnAfterSaveState()
{
    Record("afterSave");
}

BOOL RecordingWorkspace::ReadWindowPlacement(CRect& rect, int& flags, int& showCommand)
{
    Record("readPlacement");
    return CKTWorkspace::ReadWindowPlacement(rect, flags, showCommand);
}

BOOL RecordingWorkspace::WriteWindowPlacement(const CRect& rect, int flags, int showCommand)
{
    Record("placement");
    return CKTWorkspace::WriteWindowPlacement(rect, flags, showCommand);
}

void StoreRaw(const char* section, const char* sub, const char* value, DWORD type, const std::vector<BYTE>& bytes)
{
    std::string path = std::string("SOFTWARE\\Korvadel\\Marlevo\\") + section;
    if (sub != nullptr && sub[0] != '\0') path += std::string("\\") + sub;
    HKEY key = nullptr;
    // A failed assertion leaves this function but not the calling test, which runs on without the
    // value.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, value, 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
}

void WorkspaceTest::SetUp()
{
    CRegistryStore::Instance().Reset();
    Journal().clear();
}

void WorkspaceTest::TearDown()
{
    for (CFrameWnd* frame : frames)
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    // Messages left by the destroyed frames are handled before the store is emptied for the next
    // test.
    marlevo::testkit::PumpUntilIdle();
    CRegistryStore::Instance().Reset();
}

CFrameWnd* WorkspaceTest::MakeFrame(const CRect& rect)
{
    auto* frame = new CFrameWnd;
    EXPECT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
    frames.push_back(frame);
    return frame;
}

}  // namespace workspacetest

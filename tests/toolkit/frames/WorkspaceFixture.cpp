#include "WorkspaceFixture.h"

#include "platform/registry/Registry.h"

namespace workspacetest {

namespace {

CFrameWnd* g_frame = nullptr;
int g_implTag = 0;

std::string Hex(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
    return text;
}

// "name v=<stored version> loading=<0|1>".
void RecordStep(const char* name)
{
    CKTWorkspace* workspace = CurrentWorkspace();
    Record(std::string(name) + " v=" + Hex(StoredStateVersion()) +
           " loading=" + (workspace != nullptr && workspace->IsLoadingState() ? "1" : "0"));
}

}  // namespace

std::vector<std::string>& Journal()
{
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

CKTFrameImpl* FakeImpl()
{
    return reinterpret_cast<CKTFrameImpl*>(&g_implTag);
}

void InstallRecordingHooks(CFrameWnd* frame)
{
    g_frame = frame;
    KTWorkspaceHooks& h = WorkspaceHooks();
    h = KTWorkspaceHooks();
    h.frameOf = [](CKTFrameImpl*) { return g_frame; };
    h.implOf = [](CFrameWnd* frame) { return frame == g_frame ? FakeImpl() : nullptr; };
    h.loadToolbarOptions = [](LPCSTR) { RecordStep("toolbarOptions"); };
    h.saveToolbarOptions = [](LPCSTR) { Record("toolbarOptions"); };
    h.loadCommandManager = [](LPCSTR) { Record("commandManager"); };
    h.saveCommandManager = [](LPCSTR) { Record("commandManager"); };
    h.setRecordStandardImages = [](BOOL on) { Record(std::string("recordImages ") + (on ? "1" : "0")); };
    h.saveUserImages = [] { Record("userImages"); };
    h.createMenuBar = [](CKTFrameImpl*) { Record("menuBar"); };
    h.setInputMode = [](CKTFrameImpl*, int mode) { Record("inputMode " + std::to_string(mode)); };
    h.getInputMode = [](CKTFrameImpl*) {
        Record("inputMode");
        return 2;
    };
    h.setRestoringState = [](BOOL on) {
        Record(std::string("restoring ") + (on ? "1" : "0"));
        return FALSE;
    };
    h.loadToolbars = [](LPCSTR, CKTFrameImpl*, BOOL) {
        RecordStep("toolbars");
        return TRUE;
    };
    h.saveToolbars = [](LPCSTR, CKTFrameImpl*, BOOL) { Record("toolbars"); };
    h.loadUserToolbars = [](CKTFrameImpl*) { Record("userToolbars"); };
    h.loadTearOffBars = [](CKTFrameImpl*) { Record("tearOffBars"); };
    h.saveUserToolbars = [](CKTFrameImpl*, BOOL) { Record("userToolbars"); };
    h.saveTearOffBars = [](CKTFrameImpl*, BOOL) { Record("tearOffBars"); };
    h.loadDockState = [](CKTFrameImpl*, LPCSTR profile) { Record(std::string("dockState ") + profile); };
    h.saveDockState = [](CKTFrameImpl*, LPCSTR profile) { Record(std::string("dockState ") + profile); };
    h.loadDockingLayout = [](CKTFrameImpl*, LPCSTR) { Record("dockingLayout"); };
    h.applyDockState = [](CKTFrameImpl*) { Record("applyDockState"); };
    h.saveDockingLayout = [](CKTFrameImpl*, LPCSTR) { Record("dockingLayout"); };
    h.saveWindowPlacement = [](CKTFrameImpl*) { Record("placement"); };
    h.resetToolbars = [] { Record("resetToolbars"); };
    h.relayoutRibbon = [](CKTFrameImpl*) { Record("ribbon"); };
    h.loadMouseManager = [](LPCSTR) { Record("mouse"); };
    h.saveMouseManager = [](LPCSTR) { Record("mouse"); };
    h.loadContextMenuManager = [](LPCSTR) { Record("contextMenu"); };
    h.saveContextMenuManager = [](LPCSTR) { Record("contextMenu"); };
    h.loadKeyboardManager = [](LPCSTR, CFrameWnd* f) { Record(f != nullptr ? "keyboard frame" : "keyboard"); };
    h.saveKeyboardManager = [](LPCSTR, CFrameWnd* f) { Record(f != nullptr ? "keyboard frame" : "keyboard"); };
    h.loadUserTools = [](LPCSTR) { Record("userTools"); };
    h.saveUserTools = [](LPCSTR) { Record("userTools"); };
}

void StoreRaw(const char* section, const char* sub, const char* value, DWORD type, const std::vector<BYTE>& bytes)
{
    std::string path = std::string("SOFTWARE\\Korvadel\\Marlevo\\") + section;
    if (sub != nullptr && sub[0] != '\0') path += std::string("\\") + sub;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, value, 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
}

void WorkspaceTest::SetUp()
{
    CRegistryStore::Instance().Reset();
    savedHooks = WorkspaceHooks();
    WorkspaceHooks() = KTWorkspaceHooks();
    Journal().clear();
}

void WorkspaceTest::TearDown()
{
    for (CFrameWnd* frame : frames)
        if (::IsWindow(frame->GetSafeHwnd())) frame->DestroyWindow();
    marlevo::testkit::PumpUntilIdle();
    WorkspaceHooks() = savedHooks;
    g_frame = nullptr;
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

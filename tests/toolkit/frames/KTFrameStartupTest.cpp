// The application's start on a skeleton frame and the file-backed registry:
// a toolkit frame with a plain view and one docked toolbar, loaded in the
// application's order, closed, and started again from the same file.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/docking/KTDockBar.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/core/KTRegistry.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTToolBar.h"

HINSTANCE MarlevoResources_frametests();

namespace {

constexpr UINT kMainFrame = 128;
constexpr UINT kInputsToolbar = 165;
constexpr UINT kPaneToolbarImages = 187;
const char* const kRoot = "HKEY_CURRENT_USER\\SOFTWARE\\Korvadel\\Marlevo\\";

class PlainView : public CWnd {
public:
    void PostNcDestroy() override { delete this; }
};

// The application's main frame reduced to its skeleton.
class SkeletonFrame : public CKTFrameWnd {
public:
    CKTToolBar toolbar;

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CKTFrameWnd::OnCreate(cs) == -1) return -1;
        auto* view = new PlainView;
        if (!view->Create(AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "View",
                          WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, AFX_IDW_PANE_FIRST))
            return -1;
        EnableDockSides(0xF000);
        CKTToolBarParams params;
        params.normalId = kPaneToolbarImages;
        if (!toolbar.CreateToolBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, AFX_IDW_TOOLBAR) ||
            !toolbar.LoadFromResourceWithParams(kInputsToolbar, params))
            return -1;
        // The application's toolbars float and close.
        toolbar.SetControlBarStyle(kBarCanFloat | kBarCanClose);
        toolbar.EnableDocking(0xF000);
        DockBarAt(&toolbar, 0xE81B);
        return 0;
    }
    void OnClose()
    {
        CurrentWorkspace()->SaveStateFor(this, "LastLayout");
        CKTFrameWnd::OnClose();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SkeletonFrame, CKTFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

// The same skeleton as an MDI frame with one document window.
class SkeletonMDIFrame : public CKTMDIFrameWnd {
public:
    CKTToolBar toolbar;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CLOSE) CurrentWorkspace()->SaveStateFor(this, "LastLayout");
        const LRESULT result = CKTMDIFrameWnd::WindowProc(message, wParam, lParam);
        if (message == WM_CREATE && result != -1 && !CreateBars()) return -1;
        return result;
    }
    BOOL CreateBars()
    {
        CKTToolBarParams params;
        params.normalId = kPaneToolbarImages;
        if (!toolbar.CreateToolBar(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, AFX_IDW_TOOLBAR) ||
            !toolbar.LoadFromResourceWithParams(kInputsToolbar, params))
            return FALSE;
        toolbar.SetControlBarStyle(kBarCanFloat | kBarCanClose);
        toolbar.EnableDocking(0xF000);
        DockManager().EnableDockSides(0xF000);
        DockBarAt(&toolbar, 0xE81B);
        auto* child = new CKTMDIChildWnd;
        return child->Create(nullptr, "Streams", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 200, 120), this);
    }
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The blocks of the given keys (below the application's key; with
// `subtrees` their sub-keys too), in file order, without blank lines and
// comments (the file's end line).
std::string KeyBlocks(const std::string& file, std::initializer_list<const char*> keys, bool subtrees = false)
{
    std::istringstream in(file);
    std::string line, out;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            inside = false;
            for (const char* key : keys) {
                const std::string header = "[" + std::string(kRoot) + key;
                inside = inside || line == header + "]" || (subtrees && line.rfind(header + "\\", 0) == 0);
            }
        }
        if (inside) out += line + "\n";
    }
    return out;
}

// The layout's keys in the golden excerpt: version, placement, the toolbar
// options and the toolbar's buttons, the bar's place, the dock manager's
// layout of frame 128 and the class library's dock state.
const std::initializer_list<const char*> kLayoutKeys = {
    "LastLayout\\RUDControlBarVersion", "LastLayout\\WindowPlacement",       "LastLayout\\RUDToolbarParameters",
    "LastLayout\\RUDToolBar-59392",      "LastLayout\\DAVIControlBar-59392", "LastLayout\\DAVIBaseControlBar-59392",
    "LastLayout\\DAVIDockManager-128",   "LastLayout\\ControlBars-Summary"};

// The side of the dock bar that holds the bar; 0 when none does.
DWORD DockSide(const CKTToolBar& bar)
{
    const CKTDockBar* dockBar = bar.GetParentDockBar();
    return dockBar != nullptr ? dockBar->GetCurrentAlignment() : 0;
}

bool KeyExists(const char* path)
{
    CKTRegistryHolder holder;
    return holder.Open(FALSE, TRUE).Open(path) != FALSE;
}

class StartupTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(MarlevoResources_frametests());
        CKTToolBar::CleanUpGlobals();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::remove(path.c_str());
    }
    void TearDown() override
    {
        if (::IsWindow(frameWindow)) ::DestroyWindow(frameWindow);
        CRegistryStore::Instance().DetachFile();
        CKTToolBar::CleanUpGlobals();
        AfxSetResourceHandle(previousResources);
        FrameHooksTest::TearDown();
    }

    // Keyboard customisations last until the next start: the frame's stored
    // accelerators go before their section is loaded.
    static void DeleteAccelerators(const char* section)
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        const std::string key = std::string("SOFTWARE\\Korvadel\\Marlevo\\") + section + "\\RUDKeyboard-0";
        if (registry.Open(key.c_str())) registry.DeleteValue("Accelerators");
    }

    // Attaches the file and starts as the application does; the frame stays open.
    template <class Frame = SkeletonFrame>
    Frame* Start(CKTWorkspace& workspace)
    {
        EXPECT_TRUE(CRegistryStore::Instance().AttachFile(path));
        workspace.SetRegistryBase("Settings");
        workspace.InitContextMenuManager();
        workspace.InitKeyboardManager();
        workspace.InitTooltipManager();
        DeleteAccelerators("Settings");
        auto* frame = new Frame;
        if (!frame->LoadFrame(kMainFrame, WS_OVERLAPPEDWINDOW)) {
            ADD_FAILURE() << "the frame did not load";
            return nullptr;
        }
        frameWindow = frame->GetSafeHwnd();
        if (KeyExists("SOFTWARE\\Korvadel\\Marlevo\\LastLayout")) {
            DeleteAccelerators("LastLayout");
            workspace.LoadStateFor(frame, "LastLayout");
        }
        if (!workspace.RestoreWindowPlacement(frame)) frame->ShowWindow(SW_SHOW);
        return frame;
    }
    void Close(CFrameWnd* frame)
    {
        frame->SendMessage(WM_CLOSE);
        EXPECT_FALSE(::IsWindow(frameWindow));
        WriteFileAndForget();
    }
    // The user moves the toolbar to the left side and closes the frame: the
    // file holds the golden excerpt. Returns the file's text.
    template <class Frame>
    std::string MoveToolbarLeftAndClose(Frame* frame, CRect& toolbarRect)
    {
        frame->DockBarAt(&frame->toolbar, AFX_IDW_DOCKBAR_LEFT);
        frame->RecalcLayout();
        EXPECT_EQ(DockSide(frame->toolbar), static_cast<DWORD>(CBRS_ALIGN_LEFT));
        frame->toolbar.GetWindowRect(toolbarRect);
        Close(frame);
        const std::string text = ReadText(path);
        const std::string golden = ReadText(std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/golden/last-layout.reg");
        EXPECT_EQ(KeyBlocks(text, kLayoutKeys), golden);
        return text;
    }
    // A start from a file of its own: the frame is placed, `arrange` acts on
    // it, and it closes, saving its layout.
    void StartArrangeAndClose(const std::function<void(CKTWorkspace&, SkeletonFrame&)>& arrange = nullptr)
    {
        std::remove(path.c_str());
        CKTWorkspace workspace;
        SkeletonFrame* frame = Start(workspace);
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(30, 20, 400, 300);
        if (arrange) arrange(workspace, *frame);
        Close(frame);
    }
    // Writes the registry to the file and starts again from an empty one.
    static void WriteFileAndForget()
    {
        EXPECT_TRUE(CRegistryStore::Instance().Flush());
        CRegistryStore::Instance().DetachFile();
        CRegistryStore::Instance().Reset();
    }

    HINSTANCE previousResources = nullptr;
    HWND frameWindow = nullptr;
    // One file per test: the test runner may run these tests side by side.
    const std::string path = std::string(MARLEVO_BINARY_DIR) + "/test-output/frame-startup-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".reg";
};

TEST_F(StartupTest, TheSkeletonFrameSavesItsLayoutAndComesBackFromTheFile)
{
    std::string firstText;
    CRect toolbarRect;
    {
        CKTWorkspace workspace;
        SkeletonFrame* frame = Start(workspace);
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(30, 20, 400, 300);
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        marlevo::testkit::PixelCanvas canvas(400, 300);
        ASSERT_TRUE(PrintWindow(frame->GetSafeHwnd(), canvas.dc(), 0));
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/frames/golden/skeleton_frame.png", 0,
            "skeleton_frame"));
        firstText = MoveToolbarLeftAndClose(frame, toolbarRect);
    }

    // Keyboard customisations last only until the next start.
    {
        ASSERT_TRUE(CRegistryStore::Instance().AttachFile(path));
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, FALSE);
        ASSERT_TRUE(registry.CreateKey("SOFTWARE\\Korvadel\\Marlevo\\Settings\\RUDKeyboard-0"));
        const BYTE accelerators[] = {1, 0, 0x70, 0, 0x10, 0x80};
        ASSERT_TRUE(registry.Write("Accelerators", accelerators, sizeof accelerators));
        WriteFileAndForget();
    }

    CKTWorkspace workspace;
    SkeletonFrame* frame = Start(workspace);
    ASSERT_NE(frame, nullptr);
    {
        CKTRegistryHolder holder;
        CKTRegistry& registry = holder.Open(FALSE, TRUE);
        ASSERT_TRUE(registry.Open("SOFTWARE\\Korvadel\\Marlevo\\Settings\\RUDKeyboard-0"));
        EXPECT_FALSE(registry.ValueExists("Accelerators"));
    }
    CRect window;
    frame->GetWindowRect(window);
    EXPECT_EQ(window, CRect(30, 20, 430, 320));
    // The toolbar is back at its side and place.
    EXPECT_EQ(DockSide(frame->toolbar), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    CRect bar;
    frame->toolbar.GetWindowRect(bar);
    EXPECT_EQ(bar, toolbarRect);
    EXPECT_STREQ(workspace.GetRegistryBase(), "LastLayout");
    Close(frame);
    const std::string secondText = ReadText(path);
    // The second close writes what the first one did.
    EXPECT_EQ(KeyBlocks(secondText, {"LastLayout"}, true), KeyBlocks(firstText, {"LastLayout"}, true));
}

// The MDI frame takes the SDI frame's road: the layout it saves on closing
// and loads on the next start, from the same file.
TEST_F(StartupTest, TheSkeletonMDIFrameSavesItsLayoutAndComesBackFromTheFile)
{
    std::string firstText;
    CRect toolbarRect;
    {
        CKTWorkspace workspace;
        auto* frame = Start<SkeletonMDIFrame>(workspace);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->MDIGetActive(), nullptr);
        frame->MoveWindow(30, 20, 400, 300);
        // Key for key the excerpt the SDI skeleton writes.
        firstText = MoveToolbarLeftAndClose(frame, toolbarRect);
    }
    CKTWorkspace workspace;
    auto* frame = Start<SkeletonMDIFrame>(workspace);
    ASSERT_NE(frame, nullptr);
    CRect window;
    frame->GetWindowRect(window);
    EXPECT_EQ(window, CRect(30, 20, 430, 320));
    EXPECT_EQ(DockSide(frame->toolbar), static_cast<DWORD>(CBRS_ALIGN_LEFT));
    CRect bar;
    frame->toolbar.GetWindowRect(bar);
    EXPECT_EQ(bar, toolbarRect);
    // The document window still fills what the bars leave.
    CRect client;
    ::GetWindowRect(frame->m_hWndMDIClient, client);
    EXPECT_EQ(client.left, bar.right);
    Close(frame);
    EXPECT_EQ(KeyBlocks(ReadText(path), {"LastLayout"}, true), KeyBlocks(firstText, {"LastLayout"}, true));
}

// Puts raw bytes of a type into a value of the layout.
void StoreRawValue(const std::string& key, const char* value, DWORD type, const std::vector<BYTE>& bytes)
{
    HKEY handle = nullptr;
    const std::string path = "SOFTWARE\\Korvadel\\Marlevo\\" + key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(handle, value, 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(handle);
}

int CountLines(const std::string& text, const std::string& word)
{
    std::istringstream in(text);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) count += line.find(word) != std::string::npos ? 1 : 0;
    return count;
}

TEST_F(StartupTest, EachDamagedValueOfTheLayoutCostsOnlyItsOwnSetting)
{
    {
        CKTWorkspace workspace;
        SkeletonFrame* frame = Start(workspace);
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(30, 20, 400, 300);
        Close(frame);
    }
    const std::vector<BYTE> garbage = {0xFF, 0xFE, 0x7F, 0x80, 0x01};
    const std::vector<BYTE> text = {'x', 'y', 0};
    struct Case {
        const char* key;
        const char* value;
        DWORD type;
        std::vector<BYTE> bytes;
        bool placementKept;
        // What the diagnostic line says when it does not name the value.
        const char* marker = nullptr;
    } cases[] = {
        {"LastLayout\\WindowPlacement", "MainWindowRect", REG_BINARY, {0x1e, 0, 0, 0, 0x14, 0, 0}, false},
        {"LastLayout\\WindowPlacement", "MainWindowRect", REG_BINARY, garbage, false},
        {"LastLayout\\WindowPlacement", "MainWindowRect", REG_SZ, text, false},
        // The rectangle is the placement: a damaged show command or flags value
        // costs only itself.
        {"LastLayout\\WindowPlacement", "ShowCmd", REG_SZ, text, true},
        {"LastLayout\\WindowPlacement", "ShowCmd", REG_BINARY, garbage, true},
        {"LastLayout\\WindowPlacement", "Flags", REG_BINARY, {1}, true},
        {"LastLayout\\RUDControlBarVersion", "Major", REG_SZ, text, true},
        {"LastLayout\\RUDControlBarVersion", "Minor", REG_BINARY, {1, 2}, true},
        {"LastLayout\\Pinned", "PinnedFiles", REG_BINARY, {0x05, 0x00, 0x10}, true},
        {"LastLayout\\Pinned", "PinnedFolders", REG_DWORD, {1, 0, 0, 0}, true},
        {"LastLayout\\FileDialog", "SplitterOffset", REG_SZ, text, true},
        {"LastLayout\\RUDCommandManager", "MenuUserImages", REG_BINARY, garbage, true},
        {"LastLayout", "InputMode", REG_SZ, text, true},
        {"LastLayout\\RUDToolbarParameters", "Tooltips", REG_BINARY, garbage, true},
        {"LastLayout\\RUDToolbarParameters", "LargeIcons", REG_SZ, text, true},
        {"LastLayout\\RUDToolBar-59392", "Buttons", REG_SZ, text, true},
        {"LastLayout\\RUDToolBar-59392", "Buttons", REG_BINARY, garbage, true, "saved buttons are damaged"},
        {"LastLayout\\RUDToolBar-59392", "Buttons", REG_BINARY, {0x00, 0x20, 0x00}, true, "saved buttons are damaged"},
        {"LastLayout\\DAVIControlBar-59392", "RectRecentDocked", REG_BINARY, {0, 0, 0, 0, 0, 0}, true},
        {"LastLayout\\DAVIControlBar-59392", "RecentFrameAlignment", REG_SZ, text, true},
        {"LastLayout\\DAVIBaseControlBar-59392", "IsVisible", REG_BINARY, {1}, true},
        {"LastLayout\\DAVIDockManager-128", "DockingCBAndSliders", REG_BINARY, garbage, true},
        {"LastLayout\\DAVIDockManager-128", "DockingCBAndSliders", REG_BINARY, {0, 0, 0}, true},
        {"LastLayout\\DAVIDockManager-128", "DockingCBAndSliders", REG_DWORD, {1, 0, 0, 0}, true},
        {"LastLayout\\RUDCommandManager", "CommandsWithoutImages", REG_SZ, text, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        ASSERT_TRUE(CRegistryStore::Instance().AttachFile(path));
        const std::string good = ReadText(path);
        StoreRawValue(c.key, c.value, c.type, c.bytes);
        WriteFileAndForget();
        const std::string damaged = ReadText(path);

        CKTWorkspace workspace;
        testing::internal::CaptureStderr();
        SkeletonFrame* frame = Start(workspace);
        const std::string diagnostics = testing::internal::GetCapturedStderr();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(::IsWindow(frame->toolbar.GetSafeHwnd()));
        // The placement is read by the layout's load and again by the
        // application's restore: each read reports the damage once.
        const bool placementValue = std::string(c.key) == "LastLayout\\WindowPlacement";
        EXPECT_EQ(CountLines(diagnostics, c.marker != nullptr ? c.marker : c.value), placementValue ? 2 : 1)
            << diagnostics;
        CRect window;
        frame->GetWindowRect(window);
        if (c.placementKept) {
            EXPECT_EQ(window, CRect(30, 20, 430, 320));
        }
        frame->MoveWindow(30, 20, 400, 300);
        Close(frame);
        // The next save writes the value whole again; a layout whose version
        // cannot be told stays stored as it is, its version with it.
        const bool layoutKept = std::string(c.key) == "LastLayout\\RUDControlBarVersion";
        EXPECT_EQ(KeyBlocks(ReadText(path), {"LastLayout"}, true),
                  KeyBlocks(layoutKept ? damaged : good, {"LastLayout"}, true));
        if (layoutKept) std::ofstream(path, std::ios::binary | std::ios::trunc) << good;  // mended by hand
    }
}

}  // namespace

// A docking layout stored without its version (a value or the whole key
// gone) cannot be read: it is not applied, the diagnostic line says so once,
// and the next save leaves it and its version as they were stored.
TEST_F(StartupTest, AMissingLayoutVersionKeepsTheStoredLayoutAndIsTold)
{
    const std::string versionKey = "SOFTWARE\\Korvadel\\Marlevo\\LastLayout\\RUDControlBarVersion";
    struct Case {
        const char* name;
        const char* value;  // null: the whole key
    } cases[] = {{"no major", "Major"}, {"no minor", "Minor"}, {"no version key", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartArrangeAndClose();
        ASSERT_TRUE(CRegistryStore::Instance().AttachFile(path));
        {
            CKTRegistryHolder holder;
            CKTRegistry& registry = holder.Open(FALSE, FALSE);
            if (c.value == nullptr) {
                ASSERT_TRUE(registry.DeleteKeyTree(versionKey.c_str(), FALSE));
            } else {
                ASSERT_TRUE(registry.Open(versionKey.c_str()));
                ASSERT_TRUE(registry.DeleteValue(c.value));
            }
        }
        WriteFileAndForget();
        const std::string stored = ReadText(path);
        const std::initializer_list<const char*> kept = {"LastLayout\\RUDControlBarVersion",
                                                         "LastLayout\\DAVIDockManager-128"};
        ASSERT_NE(KeyBlocks(stored, {"LastLayout\\DAVIDockManager-128"}), "");

        CKTWorkspace workspace;
        testing::internal::CaptureStderr();
        SkeletonFrame* frame = Start(workspace);
        const std::string diagnostics = testing::internal::GetCapturedStderr();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(CountLines(diagnostics, "the version of the layout in \"SOFTWARE\\Korvadel\\Marlevo\\LastLayout\\\" "
                                          "is missing; the docking layout is not applied and stays stored as it is"),
                  1)
            << diagnostics;
        Close(frame);
        EXPECT_EQ(KeyBlocks(ReadText(path), kept), KeyBlocks(stored, kept));
    }
}

// Older states: a 29.10 version key reads everything but the pinned lists
// (they were stored elsewhere then); without a version key the docking
// layout stays as the frame made it.
TEST_F(StartupTest, AnOlderStateSkipsWhatItCannotHold)
{
    struct Case {
        const char* name;
        bool keepVersionKey;
        bool pinnedBack;
        DWORD toolbarSide;
    } cases[] = {
        {"current version", true, true, CBRS_ALIGN_LEFT},
        {"version 29.10", true, false, CBRS_ALIGN_LEFT},
        {"no version key", false, true, CBRS_ALIGN_TOP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartArrangeAndClose([](CKTWorkspace& workspace, SkeletonFrame& frame) {
            workspace.SetPinned(TRUE, "/data/streams/news.ts", TRUE);
            frame.DockBarAt(&frame.toolbar, AFX_IDW_DOCKBAR_LEFT);
            frame.RecalcLayout();
        });
        {
            ASSERT_TRUE(CRegistryStore::Instance().AttachFile(path));
            {
                const std::string versionKey = "SOFTWARE\\Korvadel\\Marlevo\\LastLayout\\RUDControlBarVersion";
                CKTRegistryHolder holder;
                CKTRegistry& registry = holder.Open(FALSE, FALSE);
                if (!c.keepVersionKey) {
                    ASSERT_TRUE(registry.DeleteKeyTree(versionKey.c_str(), FALSE));
                } else if (std::string(c.name) == "version 29.10") {
                    ASSERT_TRUE(registry.Open(versionKey.c_str()));
                    ASSERT_TRUE(registry.Write("Major", 29));
                    ASSERT_TRUE(registry.Write("Minor", 10));
                }
            }
            WriteFileAndForget();
        }
        CKTWorkspace workspace;
        SkeletonFrame* frame = Start(workspace);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(workspace.IsPinned(TRUE, "/data/streams/news.ts") != FALSE, c.pinnedBack);
        EXPECT_EQ(DockSide(frame->toolbar), c.toolbarSide);
        CRect window;
        frame->GetWindowRect(window);
        EXPECT_EQ(window, CRect(30, 20, 430, 320));
        Close(frame);
    }
}

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CComboBox.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/afxwin/WindowDc.h"

#include "ThemeTestSupport.h"
#include "platform/afxdlg/CDialog.h"
#include "platform/gdi/SurfaceDc.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTLookHooks.h"
#include "toolkit/themes/KTVisualManager.h"


// A second look with colours of its own.
class CSwitchTestLook : public CKTVisualManager {
    DECLARE_DYNCREATE(CSwitchTestLook)

public:
    COLORREF GetWindowColor() override { return RGB(1, 2, 3); }
    BOOL IsLook2000Allowed() override { return allowLook2000; }
    static BOOL allowLook2000;
};
IMPLEMENT_DYNCREATE(CSwitchTestLook, CKTVisualManager)
BOOL CSwitchTestLook::allowLook2000 = TRUE;

namespace {

CWinApp g_app("themes");

// A visible window that counts what it receives; it paints its client area
// in the current look's window colour.
class LookWnd : public themetest::CountingWnd {
public:
    void Create(const char* name)
    {
        ASSERT_TRUE(CreateEx(0, "Static", name, WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
        messages.clear();
    }
    COLORREF painted = COLORREF(-1);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            messages.push_back(message);
            PAINTSTRUCT paint;
            HDC dc = ::BeginPaint(m_hWnd, &paint);
            painted = CKTVisualManager::Current()->GetWindowColor();
            HBRUSH brush = ::CreateSolidBrush(painted);
            RECT client;
            ::GetClientRect(m_hWnd, &client);
            ::FillRect(dc, &client, brush);
            ::DeleteObject(brush);
            ::EndPaint(m_hWnd, &paint);
            return 0;
        }
        return CountingWnd::WindowProc(message, wParam, lParam);
    }
};

struct Stand_ins {
    std::vector<CWnd*> frames;
    std::vector<CWnd*> toolBars;
    std::vector<std::string> calls;
};
Stand_ins* g_standIns = nullptr;

class KTLookSwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        themetest::UseDistinctColors();
        CKTVisualManager::SetDefaultManager(nullptr);
        g_standIns = &m_standIns;
        KTLookHooks& hooks = KTGetLookHooks();
        hooks.listFrames = [] { return g_standIns->frames; };
        hooks.listToolBars = [] { return g_standIns->toolBars; };
        hooks.toolBarLookChanged = [](CWnd*) { g_standIns->calls.push_back("toolbar told"); };
        hooks.redrawAllMiniFrames = [](int descendants) {
            g_standIns->calls.push_back(descendants ? "mini frames with children" : "mini frames");
        };
        hooks.resetDockingMode = [] { g_standIns->calls.push_back("docking mode 2"); };
        hooks.resetAllTabStyles = [] {
            g_standIns->calls.push_back("tab styles");
            CKTVisualManager::Current();
        };
        hooks.updateAllTooltips = [] { g_standIns->calls.push_back("tooltips"); };
    }
    void TearDown() override
    {
        KTGetLookHooks() = KTLookHooks();
        g_standIns = nullptr;
        g_app.m_pMainWnd = nullptr;
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        themetest::RestoreSystem();
    }
    Stand_ins m_standIns;
};

}  // namespace

TEST_F(KTLookSwitchTest, WithNoWindowsOnlyTheClassAndColoursChange)
{
    CKTVisualManager* before = CKTVisualManager::Current();
    globalData.clrBarFace = RGB(9, 9, 9);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CSwitchTestLook));
    EXPECT_EQ(CKTVisualManager::GetStoredClass(), RUNTIME_CLASS(CSwitchTestLook));
    EXPECT_NE(globalData.clrBarFace, RGB(9, 9, 9)) << "the global colours were read again";
    EXPECT_EQ(m_standIns.calls, (std::vector<std::string>{"docking mode 2", "tab styles", "mini frames", "tooltips"}));
    CKTVisualManager* after = CKTVisualManager::Current();
    EXPECT_TRUE(after->IsKindOf(RUNTIME_CLASS(CSwitchTestLook)));
    (void)before;
}

TEST_F(KTLookSwitchTest, EveryLiveWindowIsToldAndRepaintedOnce)
{
    const struct {
        bool mainIsFrame;
        bool mainIsDialog;
        const char* why;
    } cases[] = {
        {true, false, "the main window is a frame of the list"},
        {false, true, "a main dialog outside the list"},
    };
    for (const auto& c : cases) {
        m_standIns = Stand_ins();
        LookWnd frame1, frame2, destroyed, toolBar;
        frame1.Create("frame1");
        frame2.Create("frame2");
        destroyed.Create("gone");
        toolBar.Create("toolbar");
        destroyed.DestroyWindow();
        m_standIns.frames = {&frame1, &destroyed, &frame2};
        m_standIns.toolBars = {&toolBar};

        CDialog dialog;
        LookWnd* main = &frame1;
        if (c.mainIsDialog) {
            ASSERT_TRUE(dialog.CreateEx(0, "Static", "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 30, 30), nullptr, 0));
            g_app.m_pMainWnd = &dialog;
        } else {
            g_app.m_pMainWnd = main;
        }
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CSwitchTestLook));

        EXPECT_EQ(frame1.Count(VIVI_CHANGEVISUALMANAGER), 1) << c.why;
        EXPECT_EQ(frame2.Count(VIVI_CHANGEVISUALMANAGER), 1) << c.why;
        EXPECT_EQ(destroyed.Count(VIVI_CHANGEVISUALMANAGER), 0) << c.why;
        EXPECT_EQ(toolBar.Count(VIVI_CHANGEVISUALMANAGER), 0) << c.why;
        for (LookWnd* window : {&frame1, &frame2, &toolBar}) {
            EXPECT_EQ(window->Count(WM_PAINT), 1) << c.why << ": repainted once";
            EXPECT_EQ(window->Count(WM_ERASEBKGND), 1) << c.why << ": erased";
            EXPECT_EQ(window->painted, RGB(1, 2, 3)) << c.why << ": in the new look's colours";
        }
        EXPECT_EQ(destroyed.Count(WM_PAINT), 0) << c.why;
        EXPECT_EQ(m_standIns.calls, (std::vector<std::string>{"docking mode 2", "tab styles", "toolbar told",
                                                              "mini frames", "tooltips"}))
            << c.why;

        CKTVisualManager::SetDefaultManager(nullptr);
        g_app.m_pMainWnd = nullptr;
        if (c.mainIsDialog) dialog.DestroyWindow();
        for (LookWnd* window : {&frame1, &frame2, &toolBar}) window->DestroyWindow();
    }
}

TEST_F(KTLookSwitchTest, MainDialogIsToldOnce)
{
    LookWnd frame;
    frame.Create("frame");
    m_standIns.frames = {&frame};
    class SpyDialog : public CDialog {
    public:
        int changes = 0;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == VIVI_CHANGEVISUALMANAGER) ++changes;
            return CDialog::WindowProc(message, wParam, lParam);
        }
    } dialog;
    ASSERT_TRUE(dialog.CreateEx(0, "Static", "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 30, 30), nullptr, 0));
    g_app.m_pMainWnd = &dialog;
    CKTVisualManager::SetDefaultManager(nullptr);
    EXPECT_EQ(dialog.changes, 1);
    g_app.m_pMainWnd = &frame;
    CKTVisualManager::SetDefaultManager(nullptr);
    EXPECT_EQ(frame.Count(VIVI_CHANGEVISUALMANAGER), 2) << "a main frame of the list: once per switch";
    g_app.m_pMainWnd = nullptr;
    dialog.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(KTLookSwitchTest, SwitchToTheSameClassBuildsANewLook)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CSwitchTestLook));
    CKTVisualManager* first = CKTVisualManager::Current();
    first->m_nMenuShadowDepth = 42;
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CSwitchTestLook));
    CKTVisualManager* second = CKTVisualManager::Current();
    EXPECT_EQ(second->m_nMenuShadowDepth, 6) << "a fresh object";
}

TEST_F(KTLookSwitchTest, Look2000TruthTable)
{
    LookWnd frame;
    frame.Create("frame");
    m_standIns.frames = {&frame};
    const struct {
        BOOL allowed;
        std::vector<BOOL> values;
        int repaints;
        BOOL finalValue;
        const char* why;
    } cases[] = {
        {TRUE, {TRUE, TRUE}, 1, TRUE, "TRUE twice repaints once"},
        {TRUE, {1, 2}, 1, 1, "2 after 1: only the truth value counts"},
        {TRUE, {FALSE}, 0, FALSE, "already off"},
        {TRUE, {TRUE, FALSE}, 2, FALSE, "on then off"},
        {FALSE, {FALSE}, 0, TRUE, "forced on where not allowed, without a repaint"},
    };
    for (const auto& c : cases) {
        CSwitchTestLook::allowLook2000 = c.allowed;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CSwitchTestLook));
        CKTVisualManager* look = CKTVisualManager::Current();
        frame.messages.clear();
        for (BOOL value : c.values) look->SetLook2000(value);
        EXPECT_EQ(frame.Count(WM_PAINT), c.repaints) << c.why;
        EXPECT_EQ(look->m_bLook2000, c.finalValue) << c.why;
    }
    CSwitchTestLook::allowLook2000 = TRUE;
    frame.DestroyWindow();
}

TEST_F(KTLookSwitchTest, ManySwitchesLeaveNoDrawingObjectsBehind)
{
    CKTVisualManager::Current();
    const size_t before = marlevo::gdi::LiveObjectCount();
    for (int i = 0; i < 1000; ++i) {
        CKTVisualManager::SetDefaultManager(i % 2 == 0 ? RUNTIME_CLASS(CSwitchTestLook) : nullptr);
        CKTVisualManager* look = CKTVisualManager::Current();
        COLORREF text = 0;
        look->GetDialogControlColors(nullptr, text);
    }
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::Current();
    EXPECT_EQ(marlevo::gdi::LiveObjectCount(), before);
}

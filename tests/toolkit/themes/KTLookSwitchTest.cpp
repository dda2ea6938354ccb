/*
 * Switches the current look with SetDefaultManager and checks who hears of it, who repaints and
 * what is left behind. The test windows log each message that reaches their WindowProc and paint
 * in the current look's window colour, so a test can tell both how often a window was painted and
 * under which look. The logs are cleared after the windows are made and read straight after the
 * switch, with no message loop in between, so the repaint has to happen inside the call. The
 * default look, the main window pointer and the docking mode are process-wide, and the fixture
 * puts them back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/themes/KTVisualManager.h"


// A second look with colours of its own.
class CSwitchTestLook : public CKTVisualManager {
    // The tests hand over only RUNTIME_CLASS(CSwitchTestLook), so the class needs dynamic creation
    // for a look object to be made from it.
    DECLARE_DYNCREATE(CSwitchTestLook)

public:
    COLORREF GetWindowColor() override { return RGB(1, 2, 3); }
    BOOL IsLook2000Allowed() override { return allowLook2000; }
    // Static because the tests do not construct the look themselves: the answer has to be set
    // before the object exists. It outlives the test, so a test that changes it must set it back
    // to TRUE.
    static BOOL allowLook2000;
};
IMPLEMENT_DYNCREATE(CSwitchTestLook, CKTVisualManager)
BOOL CSwitchTestLook::allowLook2000 = TRUE;

namespace {

CWinApp g_app("themes");

// Paints the window's client area in the current look's window colour and
// answers that colour.
COLORREF PaintInWindowColour(HWND window)
{
    // BeginPaint sends the pending erase message and validates the client area; without it the
    // window would stay due for painting and the paint counts would be wrong.
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window, &paint);
    // Read at paint time, so a window painted before the new look is in place would report the old
    // look's colour.
    const COLORREF colour = CKTVisualManager::Current()->GetWindowColor();
    HBRUSH brush = ::CreateSolidBrush(colour);
    RECT client;
    ::GetClientRect(window, &client);
    ::FillRect(dc, &client, brush);
    ::DeleteObject(brush);
    ::EndPaint(window, &paint);
    return colour;
}

// Counts the messages a window receives; paints in the look's window colour.
template <class Base>
class Counting : public Base {
public:
    int Count(UINT message) const { return static_cast<int>(std::count(messages.begin(), messages.end(), message)); }
    std::vector<UINT> messages;
    COLORREF painted = COLORREF(-1);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Logged before the paint branch returns, so WM_PAINT is counted although the base class
        // never sees it.
        messages.push_back(message);
        if (message == WM_PAINT) {
            painted = PaintInWindowColour(this->m_hWnd);
            return 0;
        }
        return Base::WindowProc(message, wParam, lParam);
    }
};

// A visible window outside the toolkit's lists.
class LookWnd : public Counting<CWnd> {
public:
    void Create(const char* name)
    {
        ASSERT_TRUE(CreateEx(0, "Static", name, WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
        messages.clear();
    }
};

// A toolkit frame: it enters the frame list when its window is made and
// deletes itself when the window goes.
class LookFrame : public Counting<CKTFrameWnd> {
public:
    // The frame must come from the heap and must not be deleted or used by the caller after
    // DestroyWindow, since it frees itself then. Clearing the log drops the messages of its
    // creation, the first paint among them.
    static LookFrame* Make(const char* name)
    {
        auto* frame = new LookFrame;
        EXPECT_TRUE(frame->CKTFrameWnd::Create(nullptr, name, WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 30)));
        frame->messages.clear();
        return frame;
    }
};

// A toolkit toolbar (in the global toolbar list while its window exists)
// that counts how often it hears of a change of look.
class LookToolBar : public Counting<CKTToolBar> {
public:
    void OnVisualManagerChanged() override
    {
        // Toolbars are told through this call and not by VIVI_CHANGEVISUALMANAGER, so they need a
        // counter beside the message log.
        ++lookChanges;
        CKTToolBar::OnVisualManagerChanged();
    }
    int lookChanges = 0;
};

class KTLookSwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        themetest::UseDistinctColors();
        CKTVisualManager::SetDefaultManager(nullptr);
    }
    void TearDown() override
    {
        // Cleared before the switch below, because a switch also notifies the main window, and a
        // test that stopped early may have left a pointer to a window that no longer exists.
        g_app.m_pMainWnd = nullptr;
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        CKTDockManager::SetDockingMode(kDockModeStandard);
        themetest::RestoreSystem();
    }
};

}  // namespace

TEST_F(KTLookSwitchTest, WithNoWindowsOnlyTheClassColoursAndDockingModeChange)
{
    // A marker colour: it can disappear only if the switch reads the global colours again. The
    // smart docking mode set next serves the same way for the reset to standard.
    globalData.clrBarFace = RGB(9, 9, 9);
    CKTDockManager::SetDockingMode(kDockModeSmart, 2);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CSwitchTestLook));
    EXPECT_EQ(CKTVisualManager::GetStoredClass(), RUNTIME_CLASS(CSwitchTestLook));
    EXPECT_NE(globalData.clrBarFace, RGB(9, 9, 9)) << "the global colours were read again";
    EXPECT_EQ(CKTDockManager::GetDockingMode(), kDockModeStandard) << "back to the standard docking mode";
    CKTVisualManager* after = CKTVisualManager::Current();
    EXPECT_TRUE(after->IsKindOf(RUNTIME_CLASS(CSwitchTestLook)));
}

// With frame1 as main window, the frame is reachable both through the frame list and as the main
// window, and must still be told only once. The second case makes the main window a dialog outside
// that list.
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
        LookFrame* frame1 = LookFrame::Make("frame1");
        LookFrame* frame2 = LookFrame::Make("frame2");
        // This frame is freed before the switch, so a stale entry in the frame list would make the
        // switch touch a dead object.
        LookFrame* gone = LookFrame::Make("gone");
        gone->DestroyWindow();  // leaves the frame list with its window
        LookWnd outside;
        outside.Create("not a toolkit frame");
        // The toolbar sits in a class-library frame, which is in no list.
        CFrameWnd* host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(50, 0, 250, 60)));
        LookToolBar toolBar;
        ASSERT_TRUE(toolBar.CreateToolBar(host));
        toolBar.messages.clear();

        CDialog dialog;
        if (c.mainIsDialog) {
            ASSERT_TRUE(dialog.CreateEx(0, "Static", "main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 30, 30), nullptr, 0));
            g_app.m_pMainWnd = &dialog;
        } else {
            g_app.m_pMainWnd = frame1;
        }
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CSwitchTestLook));

        EXPECT_EQ(frame1->Count(VIVI_CHANGEVISUALMANAGER), 1) << c.why;
        EXPECT_EQ(frame2->Count(VIVI_CHANGEVISUALMANAGER), 1) << c.why;
        EXPECT_EQ(outside.Count(VIVI_CHANGEVISUALMANAGER), 0) << c.why;
        EXPECT_EQ(toolBar.Count(VIVI_CHANGEVISUALMANAGER), 0) << c.why;
        EXPECT_EQ(toolBar.lookChanges, 1) << c.why << ": the toolbar was told";
        for (LookFrame* frame : {frame1, frame2}) {
            EXPECT_EQ(frame->Count(WM_PAINT), 1) << c.why << ": repainted once";
            EXPECT_EQ(frame->Count(WM_ERASEBKGND), 1) << c.why << ": erased";
            EXPECT_EQ(frame->painted, RGB(1, 2, 3)) << c.why << ": in the new look's colours";
        }
        EXPECT_EQ(toolBar.Count(WM_PAINT), 1) << c.why << ": repainted once";
        EXPECT_EQ(toolBar.painted, RGB(1, 2, 3)) << c.why << ": in the new look's colours";
        EXPECT_EQ(outside.Count(WM_PAINT), 0) << c.why;

        CKTVisualManager::SetDefaultManager(nullptr);
        g_app.m_pMainWnd = nullptr;
        if (c.mainIsDialog) dialog.DestroyWindow();
        // The toolbar goes before its parent host, while its own object is still alive on the
        // stack. The frames and the host free themselves in the loop below.
        toolBar.DestroyWindow();
        for (CWnd* window : {static_cast<CWnd*>(frame1), static_cast<CWnd*>(frame2), static_cast<CWnd*>(host)})
            window->DestroyWindow();
        outside.DestroyWindow();
    }
}

TEST_F(KTLookSwitchTest, MainDialogIsToldOnce)
{
    LookFrame& frame = *LookFrame::Make("frame");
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
    // The first switch reached the frame through the list while the dialog was main, the second
    // while it was main itself: 1 + 1 = 2. Being told twice as main window would give 3.
    EXPECT_EQ(frame.Count(VIVI_CHANGEVISUALMANAGER), 2) << "a main frame of the list: once per switch";
    g_app.m_pMainWnd = nullptr;
    dialog.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(KTLookSwitchTest, SwitchToTheSameClassBuildsANewLook)
{
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CSwitchTestLook));
    CKTVisualManager* first = CKTVisualManager::Current();
    // 42 marks the first object. After the next switch the field is read from the new pointer
    // only; addresses would prove nothing, as a new object may land where the old one was.
    first->m_nMenuShadowDepth = 42;
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CSwitchTestLook));
    CKTVisualManager* second = CKTVisualManager::Current();
    EXPECT_EQ(second->m_nMenuShadowDepth, 6) << "a fresh object";
}

// Each row starts with a new look whose flag is off and applies its values in order. For {1, 2}
// the first call turns the flag on and repaints; 2 has the same truth value, so there is no second
// repaint and the flag stays 1.
TEST_F(KTLookSwitchTest, Look2000TruthTable)
{
    LookFrame& frame = *LookFrame::Make("frame");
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
        // Drops the paint caused by the switch itself, so only those from SetLook2000 are counted.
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
    // The current look is fetched before counting, so its drawing objects belong to the baseline.
    CKTVisualManager::Current();
    const size_t before = marlevo::gdi::LiveObjectCount();
    for (int i = 0; i < 1000; ++i) {
        // Even rounds take the test look and odd ones the default, so the last round, 999, ends on
        // the default, the same look the baseline was counted with.
        CKTVisualManager::SetDefaultManager(i % 2 == 0 ? RUNTIME_CLASS(CSwitchTestLook) : nullptr);
        CKTVisualManager* look = CKTVisualManager::Current();
        COLORREF text = 0;
        look->GetDialogControlColors(nullptr, text);
    }
    CKTVisualManager::SetDefaultManager(nullptr);
    CKTVisualManager::Current();
    EXPECT_EQ(marlevo::gdi::LiveObjectCount(), before);
}

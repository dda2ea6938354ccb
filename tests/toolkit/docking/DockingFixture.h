// A toolkit frame (which embeds a dock manager and forwards its layout to
// it), fixed-size bars that stand for toolbars, and a fixture on the
// headless desktop.
#pragma once

#include <gtest/gtest.h>

#include <afx.h>

#include <map>
#include <string>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTControlBarImpl.h"
#include "toolkit/docking/KTDockManager.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTContextMenuManager.h"

class CKTDockingControlBar;
class CMemFile;

namespace dockingtest {

class TestFrame : public CKTFrameWnd {
public:
    CKTDockManager& dockManager = DockManager();
    std::vector<POINT> dockBarMoves;  // what VIVI_ON_MOVE_DOCK_BAR carried
    int layoutPasses = 0;
    BOOL vetoClose = FALSE;    // the answer to a pane's close request
    int closeRequests = 0;

    BOOL Make(const CRect& rect, DWORD style = WS_POPUP | WS_VISIBLE);
    void RecalcLayout(BOOL notify = TRUE) override;

protected:
    LRESULT OnMoveDockBar(WPARAM wParam, LPARAM lParam);
    LRESULT OnPressCloseButton(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// A bar of a fixed content size (cx along the row, cy across it) with the
// margins, border and gripper of a dockable bar, its client painted in one
// colour.
class FixedBar : public CKTControlBar {
public:
    FixedBar(int along, int across, COLORREF colour = RGB(70, 110, 160));
    BOOL Make(CWnd* parent, UINT id, DWORD barStyle = kBarAlignTop | kBarGripper, DWORD capabilities = kBarCanFloat);
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void DoPaint(CDC* dc) override;
    void DoNcPaint(CDC* dc) override { m_impl.DrawNonClient(dc); }
    CKTControlBarImpl& Impl() { return m_impl; }
    void OnHideCommand() override { ++hideCommands; }
    int hideCommands = 0;

protected:
    void OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params);
    void OnNcPaint();
    // As toolbars do, the whole bar (gripper and borders too) is client for the mouse.
    LRESULT OnNcHitTest(CPoint) { return HTCLIENT; }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

private:
    int m_along;
    int m_across;
    COLORREF m_colour;
    CKTControlBarImpl m_impl{this};
};

class DockingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A frame at the rectangle (destroyed by the fixture).
    TestFrame* MakeFrame(const CRect& rect, DWORD sides = 0xF000);
    FixedBar* MakeBar(TestFrame* frame, UINT id, int along, int across, COLORREF colour = RGB(70, 110, 160));

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    std::vector<TestFrame*> frames;
};

// The canvas against tests/toolkit/docking/golden/<name>.png, exactly.
::testing::AssertionResult MatchesDockingGolden(const marlevo::testkit::PixelCanvas& canvas, const char* name);

// A captionless docking pane at the rectangle of the frame's client area,
// with a minimum size (it deletes itself with its window).
CKTDockingControlBar* MakeGroupPane(CWnd* frame, UINT id, const CRect& rect, CSize minimum = CSize(0, 0));

// A captioned pane of the class T docked at the side of the frame in a
// group of its own (T deletes itself with its window).
CKTDockingControlBar* DockCaptionedPane(CKTDockingControlBar* pane, CWnd* frame, const char* caption, UINT id,
                                        CSize size, DWORD side, DWORD capabilities);

// The user at the menus docking tracks through the context-menu manager
// (which exists while this does). Armed before a menu opens, the user reads
// the tracked popup's menu (each command's state and text), may destroy a
// window meanwhile, and chooses the answer with Enter (none: Esc).
class MenuUser {
public:
    MenuUser();
    ~MenuUser();
    MenuUser(const MenuUser&) = delete;
    MenuUser& operator=(const MenuUser&) = delete;
    // The next menu tracked meets this user.
    void Arm();

    int calls = 0;
    std::map<UINT, UINT> states;
    std::map<UINT, std::string> texts;
    UINT answer = 0;
    CWnd* destroyWhileOpen = nullptr;

private:
    void Act();

    CKTContextMenuManager m_manager;
    marlevo::testkit::MessageSpy m_spy;
    HWND m_window = nullptr;
    int m_savedAnimation = 0;
    BOOL m_savedShadows = FALSE;
};

// Writes the 32-bit values (little-endian) to the file, cut after `bytes`,
// and rewinds it.
void WriteInts(CMemFile& file, const std::vector<int>& values, size_t bytes = SIZE_MAX);

// A square icon of one opaque colour (the caller destroys it).
HICON MakeIcon(int side, COLORREF colour);
// The colour in the middle of the icon drawn at its own size on white.
COLORREF IconMiddle(HICON icon);

// Presses in the middle of the window and drags by (dx, dy) in steps of 5.
void DragBy(CWnd* window, int dx, int dy);

// The window rectangle in its parent's client coordinates.
CRect RectInParent(const CWnd& window);
std::string Describe(const CRect& rect);

// The window tree without what a load may make otherwise: z-order (lines
// sorted), the ids sliders are numbered with, and sliders hidden with no
// group shown (a group an auto-hidden pane left keeps one).
std::string LayoutOfTree(HWND root);

}  // namespace dockingtest

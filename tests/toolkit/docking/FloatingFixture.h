// Captioned panes docked at the test frame's sides, floated and dragged:
// the fixture of the floating-frame tests. The docking mode is put back
// after each test.
#pragma once

#include "DockingFixture.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"

namespace dockingtest {

class Pane : public CKTDockingControlBar {
public:
    void PostNcDestroy() override { delete this; }
};

// A pane that answers its small icon for both sizes; the default handling
// of WM_SETICON (small) replaces it, so the pane's own handling sees the old
// icon before and the new one after.
class IconPane : public Pane {
public:
    HICON icon = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GETICON) return reinterpret_cast<LRESULT>(icon);
        return Pane::WindowProc(message, wParam, lParam);
    }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_SETICON || wParam != ICON_SMALL) return Pane::DefWindowProc(message, wParam, lParam);
        const HICON old = icon;
        icon = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
};

class FloatingTest : public DockingTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A captioned pane docked at the side in a group of its own.
    Pane* MakePane(const char* caption, UINT id, CSize size, DWORD side, DWORD capabilities = 0x0F);
    // The same with the bar style that floats it in a multi-pane frame.
    Pane* MakeMultiPane(const char* caption, UINT id, CSize size, DWORD side);
    // Presses and releases on a caption button of the floating frame.
    void ClickButton(CKTMiniFrameWnd* mini, UINT hit);
    // The middle of the caption's text area (clear of the buttons).
    static CPoint CaptionPoint(CWnd* window, int captionHeight, int topInset);
    // Drags the floating frame by its caption to the point (steps of 10
    // pixels) with the button held; Release lets the button go.
    static void DragFrameTo(CKTMiniFrameWnd* mini, CPoint to);
    static void Release();
    // Moves the cursor from `at` to the point in steps of 10 pixels, the
    // thread pumped after each; `at` follows.
    static void MoveInSteps(CPoint& at, CPoint to);
    // The virtual clock runs, in steps of 10 ms, the thread pumped after each.
    static void Wait(DWORD milliseconds);

    TestFrame* frame = nullptr;
    DWORD savedMode = 0;
};

CRect WindowRect(const CWnd* window);
// What the screen shows of the window's rectangle, into a top-down canvas.
void CopyScreen(const CRect& rect, marlevo::testkit::PixelCanvas& canvas);

}  // namespace dockingtest

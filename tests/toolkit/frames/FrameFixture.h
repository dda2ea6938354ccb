// What every toolkit frame test stands on: a headless desktop, an
// application object with the registry key, an empty in-memory registry, and
// the floating frames' shadow entries put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "WorkspaceFixture.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/docking/KTDockManagerLookup.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolbarButton.h"

// A window of the base class that counts how often one message reaches it.
template <class Base, UINT Counted>
class MessageCounting : public Base {
public:
    int count = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == Counted) ++count;
        return Base::WindowProc(message, wParam, lParam);
    }
};

// A button that hosts a child window (an edit box on a toolbar).
class HostingButton : public CKTToolbarButton {
public:
    HostingButton(UINT command, HWND hosted) : CKTToolbarButton(command, -1), m_hosted(hosted) {}
    HWND GetHwnd() const override { return m_hosted; }

private:
    HWND m_hosted;
};

// A plain view as the frame's pane 0xE900, deleted with its window.
inline BOOL AddPlainView(CFrameWnd* frame)
{
    class View : public CWnd {
    public:
        void PostNcDestroy() override { delete this; }
    };
    return (new View)->Create(AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "View",
                              WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST);
}

// A 120-pixel docking pane docked at the frame's left side.
inline BOOL DockPaneAtLeft(CKTFrameWnd* frame, CKTDockingControlBar& pane, UINT id)
{
    if (!pane.CreatePaneSized("Pane", frame, CSize(120, 120), TRUE, id,
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT, 0x20, 0x0F))
        return FALSE;
    pane.EnableDocking(0xF000);
    return pane.DockAtFrameSide(CBRS_LEFT);
}

class FrameHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CRegistryStore::Instance().Reset();
    }
    void TearDown() override
    {
        CRegistryStore::Instance().Reset();
    }

    marlevo::testkit::HeadlessDesktop desktop{640, 480};
    workspacetest::TestApp app;
};

// Runs the thread's messages as the application's loop does: each one
// through the windows' pre-translation first.
inline void PumpTranslated()
{
    MSG message;
    for (int count = 0; count < 10000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (AfxPreTranslateMessage(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Frame tests that open popup menus: popups open without animation, an
// open one is closed afterwards.
class FramePopupsTest : public FrameHooksTest {
protected:
    void SetUp() override
    {
        FrameHooksTest::SetUp();
        savedAnimation = CKTPopupMenu::GetAnimationType();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    }
    void TearDown() override
    {
        CloseOpenPopup();
        CKTPopupMenu::SetAnimationType(savedAnimation);
        FrameHooksTest::TearDown();
    }
    static CKTPopupMenu* OpenPopup()
    {
        CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
        return popup != nullptr && ::IsWindow(popup->GetSafeHwnd()) ? popup : nullptr;
    }
    static void CloseOpenPopup()
    {
        if (CKTPopupMenu* popup = OpenPopup()) popup->SendMessage(WM_CLOSE);
        CKTPopupMenu::SetActiveMenu(nullptr);
    }

private:
    int savedAnimation = 0;
};

// What every toolkit frame test stands on: a headless desktop, an
// application object with the registry key, an empty in-memory registry, and
// the floating frames' shadow entries put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "WorkspaceFixture.h"
#include "platform/afxwin/CWinThread.h"
#include "platform/registry/RegistryStore.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/docking/KTDockManagerLookup.h"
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

// A frame that keeps its commands, with a menu bar built from a test menu,
// without menu shadows; what the menu tests of the toolbars share.
#pragma once

#include <afx.h>

#include <vector>

#include "platform/testkit/MessageSpy.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace toolbartest {

// Keeps the commands it receives from bars and menus.
class CCommandKeepingFrame : public CFrameWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam == 0) commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> commands;
};

class MenuBarTest : public ToolbarResourcesTest {
protected:
    // The menu the bar shows (the fixture destroys it).
    virtual HMENU MakeMenu() = 0;
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        KTMenuOptions::MenuShadows() = FALSE;
        frame = new CCommandKeepingFrame;
        frame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
        ASSERT_TRUE(bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81A));
        menu = MakeMenu();
        ASSERT_TRUE(bar.CreateFromMenu(menu, TRUE));
        bar.SetWindowPos(nullptr, 0, 0, 300, 24, SWP_NOZORDER);
        bar.RecalcLayout();
    }
    void TearDown() override
    {
        if (CKTToolbarMenuButton* open = bar.OpenItem()) open->CloseDropDown();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        KTMenuOptions::ShowAllCommands() = FALSE;
        bar.DestroyWindow();
        frame->DestroyWindow();
        ::DestroyMenu(menu);
        ToolbarResourcesTest::TearDown();
    }
    CKTToolbarMenuButton* Item(CKTToolBar* owner, int index) const
    {
        return dynamic_cast<CKTToolbarMenuButton*>(owner->GetButton(index));
    }

    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CCommandKeepingFrame* frame = nullptr;
    CKTMenuBar bar;
    HMENU menu = nullptr;
};

}  // namespace toolbartest

// Menu bars for the tests: a frame that keeps its commands with a menu bar
// built from a test menu (without menu shadows), a popup menu bar in a frame
// on the headless desktop, menus made from command lists, and a temporary
// folder of the test's own as the user's temporary folder.
#pragma once

#include <afx.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/user/Menu.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/toolbars/KTMenuBar.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"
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
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= 0xC000 && message <= 0xFFFF) registered.emplace_back(message, wParam);
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> commands;
    // Registered messages with their wParam.
    std::vector<std::pair<UINT, WPARAM>> registered;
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


struct PopupBarInFrame {
    PopupBarInFrame()
    {
        frame = new CFrameWnd;  // deletes itself with its window
        created = frame->Create(nullptr, "Menus", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)) &&
                  bar.CreateToolBar(frame, WS_CHILD | WS_VISIBLE, 1);
    }
    ~PopupBarInFrame()
    {
        if (bar.GetSafeHwnd() != nullptr) bar.DestroyWindow();
        frame->DestroyWindow();
    }
    marlevo::testkit::HeadlessDesktop desktop{320, 240};
    CFrameWnd* frame = nullptr;
    CKTPopupMenuBar bar;
    bool created = false;
};

// The commands of the bar's buttons, separators as 0.
inline std::vector<UINT> CommandsOf(const CKTToolBar& bar)
{
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i) ids.push_back(bar.GetButton(i)->IsSeparator() ? 0 : bar.GetItemID(i));
    return ids;
}

// A popup menu of "Item <n>" entries, 0 for a separator.
inline HMENU PopupMenuOf(const std::vector<UINT>& commands)
{
    HMENU menu = ::CreatePopupMenu();
    for (UINT command : commands) {
        if (command == 0)
            ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            ::AppendMenuA(menu, MF_STRING, command, ("Item " + std::to_string(command)).c_str());
    }
    return menu;
}

// A fresh folder named by TMP while the object lives.
class OwnTempFolder {
public:
    OwnTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "marlevo-menus-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        const char* old = std::getenv("TMP");
        hadOld = old != nullptr;
        if (hadOld) oldValue = old;
        ::setenv("TMP", path.c_str(), 1);
    }
    ~OwnTempFolder()
    {
        if (hadOld)
            ::setenv("TMP", oldValue.c_str(), 1);
        else
            ::unsetenv("TMP");
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    OwnTempFolder(const OwnTempFolder&) = delete;
    OwnTempFolder& operator=(const OwnTempFolder&) = delete;

    int FileCount() const
    {
        int count = 0;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path, ignored)) count += entry.is_regular_file();
        return count;
    }

    std::string path;

private:
    bool hadOld = false;
    std::string oldValue;
};

// The application object of tests that need one: document templates and
// settings kept under its registry key.
class TemplateApp : public CWinApp {
public:
    TemplateApp() : CWinApp("Marlevo") { SetRegistryKey("Korvadel"); }
};

}  // namespace toolbartest

// A menu button on a private X server: a real click opens its menu and a
// real click on the menu's second entry chooses it; the button's parent
// gets the button's command and the button keeps the chosen entry.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <afx.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/x11/X11Display.h"
#include "tests/toolkit/controls/MenuEntryLooker.h"
#include "tests/platform/x11/XClicks.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/controls/KTMenuButton.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace kt_menu_button_x11_test {

using marlevo::testing::XvfbServer;

namespace {

constexpr UINT kButtonId = 41, kFirst = 501, kSecond = 502;
constexpr int kRounds = 1000;
constexpr int kAttempts = 5;
constexpr auto kStep = std::chrono::milliseconds(10);


// What the user's thread waits for, set by the window thread as it sees it.
struct Shared {
    std::atomic<bool> up{false}, menuShown{false}, chosen{false}, quit{false};
    POINT button{}, second{};
};

// Commands from the button.
class CommandParent : public CWnd {
public:
    std::vector<WPARAM> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Before its menu runs, the button asks the looker to find the open menu:
// the menu is modal, so the looker's message is served inside its loop.
class LookedAtMenuButton : public CKTMenuButton {
public:
    const controls_test::MenuEntryLooker* looker = nullptr;
    void OnShowMenu() override
    {
        looker->Ask();
        CKTMenuButton::OnShowMenu();
    }
};

}  // namespace

TEST(KTMenuButtonOnX, ARealClickOpensTheMenuAndAClickChoosesTheSecondEntry)
{
    XvfbServer server(640, 480);
    if (!server.problem().empty()) GTEST_SKIP() << server.problem();
    marlevo::testkit::HeadlessDesktop desktop(640, 480);
    ASSERT_TRUE(marlevo::x11::StartX11Display(server.name().c_str()));
    {
        CKTContextMenuManager toolkitMenus;
        const int savedAnimation = CKTPopupMenu::GetAnimationType();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        Shared shared;
        CommandParent parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                    WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 340), nullptr, 0));
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kFirst, "First");
        menu.AppendMenu(MF_STRING, kSecond, "Second");
        controls_test::MenuEntryLooker looker(1, shared.menuShown, shared.second);
        LookedAtMenuButton button;
        button.looker = &looker;
        button.m_hMenu = menu.GetSafeHmenu();
        button.m_bOSMenu = FALSE;
        button.m_bVisualManagerStyle = TRUE;
        ASSERT_TRUE(button.CreateEx(0, "BUTTON", "Options", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                    CRect(40, 40, 160, 66), &parent, kButtonId));
        button.SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(parent.GetSafeHwnd()).GetSafeHandle()));

        Display* x = server.display();  // the user's thread alone uses it from here
        std::thread user([&] {
            using marlevo::testing::WaitForFlag;
            const auto clickUntil = [&](POINT at, const std::atomic<bool>& flag) {
                return marlevo::testing::ClickXUntil(x, at, flag, kRounds, kAttempts);
            };
            if (WaitForFlag(shared.up, kRounds) && clickUntil(shared.button, shared.menuShown)) {
                std::this_thread::sleep_for(kStep * 10);  // the menu reaches the server
                clickUntil(shared.second, shared.chosen);
            }
            shared.quit = true;
        });
        for (int round = 0; round < 4 * kRounds && !shared.quit; ++round) {
            marlevo::testkit::PumpAppUntilIdle();
            marlevo::x11::FlushX11Display();
            if (!shared.up && marlevo::x11::X11WindowOf(parent.GetSafeHwnd()) != 0) {
                CRect rect;
                button.GetWindowRect(rect);
                shared.button = rect.CenterPoint();
                shared.up = true;
            }
            if (!parent.commands.empty()) shared.chosen = true;
            std::this_thread::sleep_for(kStep);  // the X server answers in real time
        }
        user.join();
        EXPECT_TRUE(shared.up) << "the window reached the display";
        EXPECT_TRUE(shared.menuShown) << "the click opened the menu";
        EXPECT_TRUE(shared.chosen) << "the click on the second entry chose it";
        EXPECT_EQ(button.GetMenuResult(), kSecond);
        ASSERT_EQ(parent.commands.size(), 1u);
        EXPECT_EQ(LOWORD(parent.commands[0]), kButtonId);
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr) << "the menu closed";
        button.DestroyWindow();
        parent.DestroyWindow();
        CKTPopupMenu::SetAnimationType(savedAnimation);
    }
    marlevo::testkit::PumpAppUntilIdle();
    marlevo::x11::StopX11Display();
}

}  // namespace kt_menu_button_x11_test

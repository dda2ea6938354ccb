// A breadcrumb on a private X server: the real pointer resting on an item's
// arrow makes the item hot at the next hover tick, a real click opens the
// item's menu and a click on an entry selects that folder.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <afx.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/testkit/AppSpy.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/x11/X11Display.h"
#include "tests/toolkit/controls/MenuEntryLooker.h"
#include "tests/platform/x11/XClicks.h"
#include "tests/platform/x11/XvfbServer.h"
#include "toolkit/controls/KTBreadcrumb.h"
#include "toolkit/controls/KTBreadcrumbImpl.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace kt_breadcrumb_x11_test {

using marlevo::testing::XvfbServer;

namespace {

constexpr int kRounds = 1000;
constexpr int kAttempts = 5;
constexpr auto kStep = std::chrono::milliseconds(10);

// What the user's thread waits for, set by the window thread as it sees it.
struct Shared {
    std::atomic<bool> up{false}, hot{false}, menuShown{false}, chosen{false}, quit{false};
    POINT arrow{}, entry{};
};

// Before a menu runs it asks the looker to find the open menu: the menu is
// modal, so the looker's message is served inside its loop.
class MenuParent : public CWnd {
public:
    const controls_test::MenuEntryLooker* looker = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == BCCN_MENUOPENING) looker->Ask();
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

HBREADCRUMBITEM Insert(CKTBreadcrumb& crumb, HBREADCRUMBITEM parent, const char* text)
{
    BREADCRUMBITEMINFO info{};
    info.hParent = parent;
    info.pszText = const_cast<LPSTR>(text);
    info.iImage = -1;
    return HBREADCRUMBITEM(crumb.SendMessage(BCCM_INSERTITEM, 0, LPARAM(&info)));
}

}  // namespace

TEST(KTBreadcrumbOnX, TheRealPointerMakesAnArrowHotAndClicksChooseAFolder)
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
        controls_test::MenuEntryLooker looker(1, shared.menuShown, shared.entry);
        MenuParent parent;
        parent.looker = &looker;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "stage",
                                    WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 200), nullptr, 0));
        CKTBreadcrumb crumb;
        ASSERT_TRUE(crumb.Create(CRect(20, 20, 380, 44), &parent, 7));
        crumb.SendMessage(WM_SETFONT, WPARAM(globalUtils.GetDefaultGuiFont(parent.GetSafeHwnd()).GetSafeHandle()));
        const HBREADCRUMBITEM music = Insert(crumb, nullptr, "Music");
        const HBREADCRUMBITEM jazz = Insert(crumb, music, "Jazz");
        const HBREADCRUMBITEM folk = Insert(crumb, music, "Folk");
        Insert(crumb, jazz, "Live");
        crumb.SelectItem(jazz);
        crumb.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const auto& impl = *crumb.GetImpl();
        int musicEntry = -1;
        for (size_t i = 0; i < impl.GetLayout().size(); ++i)
            if (impl.GetLayout()[i].item == music) musicEntry = int(i);
        ASSERT_GE(musicEntry, 0);
        CRect arrow = impl.GetLayout()[size_t(musicEntry)].rectArrow;
        crumb.ClientToScreen(arrow);

        Display* x = server.display();  // the user's thread alone uses it from here
        std::thread user([&] {
            using marlevo::testing::WaitForFlag;
            if (WaitForFlag(shared.up, kRounds)) {
                XTestFakeMotionEvent(x, 0, shared.arrow.x, shared.arrow.y, CurrentTime);
                XFlush(x);
                if (WaitForFlag(shared.hot, kRounds) &&
                    marlevo::testing::ClickXUntil(x, shared.arrow, shared.menuShown, kRounds, kAttempts)) {
                    std::this_thread::sleep_for(kStep * 10);  // the menu reaches the server
                    marlevo::testing::ClickXUntil(x, shared.entry, shared.chosen, kRounds, kAttempts);
                }
            }
            shared.quit = true;
        });
        for (int round = 0; round < 4 * kRounds && !shared.quit; ++round) {
            marlevo::testkit::PumpAppUntilIdle();
            marlevo::x11::FlushX11Display();
            marlevo::testkit::HeadlessDesktop::AdvanceTime(10);  // the hover tick on the virtual clock
            if (!shared.up && marlevo::x11::X11WindowOf(parent.GetSafeHwnd()) != 0) {
                shared.arrow = arrow.CenterPoint();
                shared.up = true;
            }
            if (impl.GetHotIndex() == musicEntry && impl.GetHotPart() == int(BCCHT_ITEMARROW)) shared.hot = true;
            if (crumb.GetSelectedItem() == folk) shared.chosen = true;
            std::this_thread::sleep_for(kStep);  // the X server answers in real time
        }
        user.join();
        EXPECT_TRUE(shared.up) << "the window reached the display";
        EXPECT_TRUE(shared.hot) << "the pointer on the arrow made it hot";
        EXPECT_TRUE(shared.menuShown) << "the click opened the item's menu";
        EXPECT_TRUE(shared.chosen) << "the click on the second entry selected its folder";
        EXPECT_EQ(crumb.GetSelectedItem(), folk);
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr) << "the menu closed";
        crumb.DestroyWindow();
        parent.DestroyWindow();
        CKTPopupMenu::SetAnimationType(savedAnimation);
    }
    marlevo::testkit::PumpAppUntilIdle();
    marlevo::x11::StopX11Display();
}

}  // namespace kt_breadcrumb_x11_test

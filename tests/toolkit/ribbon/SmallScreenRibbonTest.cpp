// The ribbon's dialogs and its tall menu on a small screen (800 x 600 and
// 640 x 480), in a frame that fills the screen: the keyboard customisation
// dialog and the customisation sheet each lie on the work area with every
// button reachable, their overfull lists show the last row by the scroll
// bar, the wheel and the keys, and Esc leaves their modal loops; a menu of
// 300 items shows its last item by the wheel and by End.
#include <gtest/gtest.h>

#include <afx.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/testkit/Reachability.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/customize/KTRenameDlg.h"
#include "toolkit/ribbon/customize/KTRibbonCustomize.h"
#include "toolkit/ribbon/customize/KTRibbonItemDlg.h"
#include "toolkit/ribbon/customize/KTRibbonKeyboardCustomizeDlg.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

namespace rf = ribbon_fixture;
using marlevo::testkit::kSmallScreens;
using marlevo::testkit::ModalExit;
using marlevo::testkit::SmallScreen;

class SmallScreenRibbonTest : public ::testing::TestWithParam<SmallScreen> {};

// Runs the dialog's modal loop, looks at it at its first idle and leaves it by Esc.
// `whole`: the window fits the screen; otherwise only its way out is asked for.
void RunAndLook(const char* name, const SmallScreen& screen, const std::function<void()>& run, bool whole = true)
{
    marlevo::testkit::WindowReach seen;
    const ModalExit exit =
        marlevo::testkit::RunModalAndLeave(run, [&](HWND window) { seen = marlevo::testkit::LookAtWindow(window); });
    marlevo::testkit::PrintReachLine(name, screen.name, seen, marlevo::testkit::ModalExitName(exit));
    if (whole) {
        EXPECT_TRUE(seen.reach.Reachable()) << seen.reach.Describe();
        EXPECT_TRUE(seen.ListsReachable()) << "a list's last row";
    }
    EXPECT_GT(seen.reach.buttons, 0);
    EXPECT_TRUE(exit == ModalExit::Escape || exit == ModalExit::Close) << marlevo::testkit::ModalExitName(exit);
}

TEST_P(SmallScreenRibbonTest, TheKeyboardCustomisationDialog)
{
    rf::RibbonFrameHost host(96, GetParam().width, GetParam().height, TRUE, nullptr,
                             CSize(GetParam().width, GetParam().height));
    CKTRibbonKeyboardCustomizeDlg dialog(host.bar.get(), host.frame);
    RunAndLook("ribbon keyboard dialog", GetParam(), [&] { dialog.DoModal(); });
}

TEST_P(SmallScreenRibbonTest, TheCustomisationSheet)
{
    rf::RibbonFrameHost host(96, GetParam().width, GetParam().height, TRUE, nullptr,
                             CSize(GetParam().width, GetParam().height));
    CKTRibbonCustomize sheet(host.frame, host.bar.get());
    // Its pages and navigation list are 731 pixels wide: on a screen of 640
    // it takes the work area and its pages scroll.
    RunAndLook("ribbon customisation sheet", GetParam(), [&] { sheet.DoModal(); });
}

// The customisation's item dialog (its images list) and rename dialog.
TEST_P(SmallScreenRibbonTest, TheItemAndRenameDialogs)
{
    rf::RibbonFrameHost host(96, GetParam().width, GetParam().height, TRUE, nullptr,
                             CSize(GetParam().width, GetParam().height));
    CKTToolBarImages images;
    images.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(images.LoadById(rf::kHomeSmallStrip, AfxGetResourceHandle()));
    CKTRibbonItemDlg item(&images, host.frame);
    item.m_strName = "Login";
    RunAndLook("ribbon item dialog", GetParam(), [&] { item.DoModal(); });
    CKTRenameDlg rename(host.frame);
    rename.m_strName = "Results";
    RunAndLook("ribbon rename dialog", GetParam(), [&] { rename.DoModal(); });
}

TEST_P(SmallScreenRibbonTest, AMenuOfThreeHundredItems)
{
    rf::RibbonFrameHost host(96, GetParam().width, GetParam().height, TRUE, nullptr,
                             CSize(GetParam().width, GetParam().height));
    auto* button = new CKTRibbonButton(0, "Results");
    constexpr int kCount = 300;
    for (int i = 0; i < kCount; ++i)
        button->InsertSubItem(new CKTRibbonButton(UINT(5000 + i), ("Result " + std::to_string(i)).c_str()));
    host.bar->AddToTabRow(button);
    host.bar->RecalcLayout();
    rf::RibbonFrameHost::Pump();
    button->ShowPopupMenu();
    auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(button->GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsScrollable());
    CRect window;
    popup->GetWindowRect(window);
    CRect work(0, 0, GetParam().width, GetParam().height);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(window & work, window) << "the menu lies on the work area";
    CKTRibbonPanelMenuBar& bar = popup->GetPanelMenuBar();
    CKTRibbonPanel* panel = bar.GetPanel();
    CKTBaseRibbonElement* last = panel->GetElement(panel->GetElementCount() - 1);
    const auto lastShows = [&] {
        CRect client;
        bar.GetClientRect(&client);
        return last->GetRect().top >= client.top && last->GetRect().bottom <= client.bottom;
    };
    CKTPopupMenu::SetActiveMenu(popup);
    for (int turn = 0; turn < kCount && !lastShows(); ++turn)
        popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-WHEEL_DELTA))), 0);
    const bool wheel = lastShows();
    popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    popup->SendMessage(WM_KEYDOWN, VK_END, 0);
    const bool keys = lastShows();
    const bool mouse = !popup->ScrollDownRect().IsRectEmpty() || bar.m_iOffset > 0;
    CKTPopupMenu::SetActiveMenu(nullptr);
    const HWND menu = popup->GetSafeHwnd();
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    rf::RibbonFrameHost::Pump();
    const bool closed = !::IsWindow(menu);
    std::printf("reach | ribbon menu, 300 items | %s | mouse %s | wheel %s | keyboard %s | leaves by %s\n",
                GetParam().name, mouse ? "yes" : "NO", wheel ? "yes" : "NO", keys ? "yes" : "NO",
                closed ? "Esc" : "NOTHING");
    EXPECT_TRUE(wheel);
    EXPECT_TRUE(keys);
    EXPECT_TRUE(mouse) << "the scroll buttons";
    EXPECT_TRUE(closed);
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenRibbonTest, ::testing::ValuesIn(kSmallScreens),
                         [](const ::testing::TestParamInfo<SmallScreen>& info) {
                             return std::string("Screen") + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace

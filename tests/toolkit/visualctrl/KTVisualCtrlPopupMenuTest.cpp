// The control's filter while a toolkit popup menu is open: a press the
// container takes closes a menu the control does not live in and leaves one
// it lives in open; the wheel is left alone.
#include <gtest/gtest.h>

#include <afx.h>

#include "VisualCtrlFixture.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// An open toolkit popup menu (a frame window: it deletes itself when closed).
CKTPopupMenu* OpenMenu()
{
    auto* menu = new CKTPopupMenu;
    if (!menu->CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, CRect(200, 150, 300, 230), nullptr, 0)) {
        delete menu;
        return nullptr;
    }
    CKTPopupMenu::SetActiveMenu(menu);
    return menu;
}

TEST(KTVisualCtrlPopupMenu, APressClosesAForeignMenuAndTheWheelWaits)
{
    VisualCtrlFixture f;
    f.container().SetEditMode(TRUE);
    f.container().EnableScrollBars(TRUE);
    f.container().Add(new RecordingObject(CKTRect(10, 50, 10, 900)));
    CKTPopupMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const HWND menuWindow = menu->GetSafeHwnd();

    const POINT screen = f.Screen(60, 40);
    MSG wheel = Message(f.ctrl.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), screen.x,
                        screen.y);
    EXPECT_FALSE(f.ctrl.PreTranslateMessage(&wheel)) << "the wheel waits while a menu is open";
    EXPECT_EQ(f.container().GetScrollOffset().y, 0.0);

    MSG press = Message(f.ctrl.GetSafeHwnd(), WM_LBUTTONDOWN, 0, 40, 40);
    EXPECT_TRUE(f.ctrl.PreTranslateMessage(&press)) << "the container takes the press";
    PumpTranslated();
    EXPECT_FALSE(::IsWindow(menuWindow)) << "a menu the control is not in is closed";
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
    ::ReleaseCapture();
    EXPECT_TRUE(f.ctrl.PreTranslateMessage(&wheel)) << "with no menu open the wheel scrolls";
    EXPECT_GT(f.container().GetScrollOffset().y, 0.0);
}

TEST(KTVisualCtrlPopupMenu, AMenuTheControlLivesInStaysOpen)
{
    ParentWindow window;
    CKTPopupMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    CKTVisualContainerCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(CRect(0, 0, 100, 80), menu, 1));
    ctrl.GetVisualContainer()->SetEditMode(TRUE);
    ctrl.GetVisualContainer()->Add(new RecordingObject(CKTRect(10, 50, 10, 50)));
    MSG press = Message(ctrl.GetSafeHwnd(), WM_LBUTTONDOWN, 0, 20, 20);
    EXPECT_TRUE(ctrl.PreTranslateMessage(&press));
    PumpTranslated();
    EXPECT_TRUE(::IsWindow(menu->GetSafeHwnd()));
    EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), menu);
    ::ReleaseCapture();
    ctrl.DestroyWindow();
    menu->DestroyWindow();
}

}  // namespace

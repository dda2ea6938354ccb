// The toolbar customisation sheet on a small screen (800 x 600 and
// 640 x 480): on every page the sheet lies on the work area with each of
// its buttons reachable, each overfull list shows its last row by the
// scroll bar, the wheel and the keys, and Esc closes the sheet.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/InputScript.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/Reachability.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "tests/toolkit/toolbars/fixtures/menubar.h"
#include "toolkit/controls/customize/KTImageEditDlg.h"
#include "toolkit/controls/customize/ToolbarNameDlg.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/toolbars/KTToolbarButton.h"
#include "toolkit/toolbars/customize/ButtonAppearanceDlg.h"
#include "toolkit/toolbars/customize/KTToolbarCustomize.h"

namespace {

using marlevo::testkit::kSmallScreens;
using marlevo::testkit::SmallScreen;

// Runs each test once for each entry of kSmallScreens, on a headless desktop of that size with a
// frame covering it. The frame is the parent of the sheet and of the dialogs. SetUp goes from base
// fixture to desktop to frame, and TearDown undoes the steps in the opposite order.
class SmallScreenCustomizeTest : public toolbartest::ToolbarResourcesTest,
                                 public ::testing::WithParamInterface<SmallScreen> {
protected:
    void SetUp() override
    {
        ToolbarResourcesTest::SetUp();
        desktop = std::make_unique<marlevo::testkit::HeadlessDesktop>(GetParam().width, GetParam().height);
        frame = new CFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Customised", WS_POPUP | WS_VISIBLE,
                                  CRect(0, 0, GetParam().width, GetParam().height)));
        // Create was given no menu name, so the frame has no default menu of its own. The member
        // is filled by hand, which is why TearDown has to destroy the menu itself.
        frame->m_hMenuDefault = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_CUSTOMIZE_MENU));
        ASSERT_NE(frame->m_hMenuDefault, nullptr);
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave the sheet open. It is closed here while
        // its parent frame still exists.
        if (CKTToolbarCustomize::Active() != nullptr) CKTToolbarCustomize::Active()->DestroyWindow();
        // The pointer is still null when SetUp stopped before making the frame, and TearDown runs
        // even then.
        if (frame != nullptr) {
            ::DestroyMenu(frame->m_hMenuDefault);
            // Cleared before the window goes down, so that the frame's own clean-up finds no
            // handle to a destroyed menu.
            frame->m_hMenuDefault = nullptr;
            frame->DestroyWindow();
        }
        desktop.reset();
        ToolbarResourcesTest::TearDown();
    }

    std::unique_ptr<marlevo::testkit::HeadlessDesktop> desktop;
    CFrameWnd* frame = nullptr;
};

TEST_P(SmallScreenCustomizeTest, EveryPageIsReachableAndEscCloses)
{
    auto* sheet = new CKTToolbarCustomize(frame);  // deletes itself with its window
    // The sheet is modeless: Create returns, and the test drives the pages and the message pump
    // itself.
    ASSERT_TRUE(sheet->Create());
    marlevo::testkit::PumpUntilIdle();
    // Folds the pages into the one line printed at the end. The flags stay true only while each
    // page's are true, lists are added up, and buttons keeps the largest count of a single page:
    // pages with 5 and 7 buttons and 1 and 2 lists give 7 buttons and 3 lists.
    marlevo::testkit::WindowReach all;
    for (int page = 0; page < sheet->GetPageCount(); ++page) {
        SCOPED_TRACE(page);
        sheet->SetActivePage(page);
        // Lets the page change settle before the windows are measured.
        marlevo::testkit::PumpUntilIdle();
        const marlevo::testkit::WindowReach seen = marlevo::testkit::LookAtWindow(sheet->GetSafeHwnd());
        EXPECT_TRUE(seen.reach.Reachable()) << seen.reach.Describe();
        // Without this a page on which no button was found could count as reachable.
        EXPECT_GT(seen.reach.buttons, 0);
        EXPECT_TRUE(seen.ListsReachable()) << "a list's last row";
        all.reach.onWorkArea = all.reach.onWorkArea && seen.reach.onWorkArea;
        all.reach.buttons = std::max(all.reach.buttons, seen.reach.buttons);
        all.lists += seen.lists;
        all.mouse = all.mouse && seen.mouse;
        all.wheel = all.wheel && seen.wheel;
        all.keyboard = all.keyboard && seen.keyboard;
    }
    // Taken while the sheet lives. Esc destroys the window and the object with it, so afterwards
    // the handle is asked and the pointer is not touched.
    const HWND window = sheet->GetSafeHwnd();
    ::SetForegroundWindow(window);
    // A key press goes to the window with the focus, so a control of the sheet has to hold it
    // before Esc is sent.
    sheet->GetDlgItem(IDCANCEL)->SetFocus();
    marlevo::testkit::PressKey(VK_ESCAPE);
    marlevo::testkit::PumpAppUntilIdle();
    const bool closed = !::IsWindow(window);
    EXPECT_TRUE(closed) << "Esc closes the sheet";
    marlevo::testkit::PrintReachLine("customisation sheet", GetParam().name, all, closed ? "Esc" : "NOTHING");
}

// The sheet's own dialogs: the toolbar name, a button's appearance and the
// image editor, each modal over the frame and left by Esc.
TEST_P(SmallScreenCustomizeTest, TheNameAppearanceAndImageEditorDialogs)
{
    // Runs one modal dialog and judges it. The run callback blocks in DoModal, so the window is
    // measured from the second callback while it is still open; the result is kept in seen and
    // checked after the dialog has gone.
    const auto runAndLook = [&](const char* name, const std::function<void()>& run) {
        SCOPED_TRACE(name);
        marlevo::testkit::WindowReach seen;
        const marlevo::testkit::ModalExit exit = marlevo::testkit::RunModalAndLeave(
            run, [&](HWND window) { seen = marlevo::testkit::LookAtWindow(window); });
        marlevo::testkit::PrintReachLine(name, GetParam().name, seen, marlevo::testkit::ModalExitName(exit));
        EXPECT_TRUE(seen.reach.Reachable()) << seen.reach.Describe();
        EXPECT_TRUE(seen.ListsReachable()) << "a list's last row";
        EXPECT_GT(seen.reach.buttons, 0);
        // Any other way out of the modal loop fails the test, even if the dialog did close.
        EXPECT_EQ(exit, marlevo::testkit::ModalExit::Escape);
    };
    CToolbarNameDlg nameDialog(frame);
    runAndLook("toolbar name dialog", [&] { nameDialog.DoModal(); });

    constexpr UINT kPaneImages = 187, kAdd = 32860;
    CKTToolBarImages userImages;
    userImages.SetImageSize(CSize(16, 16));
    ASSERT_TRUE(userImages.LoadById(kPaneImages));
    CKTToolbarButton button(kAdd, 2, "Add", TRUE);
    CButtonAppearanceDlg appearance(&button, &userImages, nullptr, frame);
    runAndLook("button appearance dialog", [&] { appearance.DoModal(); });

    CBitmap bitmap;
    {
        // The screen's device context is needed just to give the bitmap the screen's colour
        // format. The inner scope releases it before the editor starts its modal loop.
        CClientDC screen(nullptr);
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 16, 15));
    }
    CKTImageEditDlg editor(&bitmap, frame, 24);
    runAndLook("button image editor", [&] { editor.DoModal(); });
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenCustomizeTest, ::testing::ValuesIn(kSmallScreens),
                         [](const ::testing::TestParamInfo<SmallScreen>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so the name is built from the size: 800 by 600 becomes
                             // Screen800x600.
                             return std::string("Screen") + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace

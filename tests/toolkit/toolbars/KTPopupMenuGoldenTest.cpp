// Popup menus as they paint: rows of every kind in the base, XP and 2003
// looks at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/ImageFixtures.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTUserImages.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;

namespace {

// Check, radio, disabled, separator, an image with a shortcut and a sub-menu.
HMENU SampleMenu()
{
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuA(sub, MF_STRING, 210, "Inner");
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING | MF_CHECKED, 201, "&Checked");
    ::AppendMenuA(menu, MF_STRING, 202, "&Radio");
    ::AppendMenuA(menu, MF_STRING | MF_GRAYED, 203, "&Disabled");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, 204, "&Save\tCtrl+S");
    ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More");
    MENUITEMINFOA radio{};
    radio.cbSize = sizeof radio;
    radio.fMask = MIIM_FTYPE | MIIM_STATE;
    radio.fType = MFT_RADIOCHECK;
    radio.fState = MFS_CHECKED;
    ::SetMenuItemInfoA(menu, 1, TRUE, &radio);
    return menu;
}

class KTPopupMenuGoldenTest : public toolbartest::ToolbarResourcesTest {
protected:
    void SetUp() override
    {
        toolbartest::ToolbarResourcesTest::SetUp();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        KTMenuOptions::MenuShadows() = FALSE;
    }
    void TearDown() override
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
        KTMenuOptions::MenuShadows() = TRUE;
        toolbartest::ToolbarResourcesTest::TearDown();
    }
};

}  // namespace

// Tolerance 0: the same program draws the same pixels; a golden changes
// only when the drawing does, and is looked at again then.
TEST_F(KTPopupMenuGoldenTest, RowsOfEveryKindInEachLookAndDpi)
{
    const struct Look {
        const char* name;
        CRuntimeClass* look;
    } looks[] = {{"base", nullptr},
                 {"xp", RUNTIME_CLASS(CKTVisualManagerXP)},
                 {"2003", RUNTIME_CLASS(CKTVisualManager2003)}};
    for (const Look& look : looks) {
        for (int dpi : {96, 144}) {
            const std::string name = std::string("popup_rows_") + look.name + "_" + std::to_string(dpi);
            SCOPED_TRACE(name);
            HeadlessDesktop desktop(640, 480, dpi);
            KTRebuildGlobalDataForTest();  // fonts and metrics of this DPI
            CKTVisualManager::SetDefaultManager(look.look);
            // "Save" shows the second image of the application's pane toolbars.
            ASSERT_TRUE(CKTToolBar::SharedImages(CKTToolBar::kNormal).LoadById(187, MarlevoResources_toolbartests()));
            TheCommandManager()->SetCmdImage(204, 1, FALSE);
            auto* frame = new toolbartest::AnsweringFrame;  // deletes itself with its window
            ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
            frame->m_bAutoMenuEnable = FALSE;  // the rows keep the states of the menu
            frame->SetShortcuts({{FCONTROL | FVIRTKEY, 'S', 204}});
            auto* popup = new CKTPopupMenu;
            ASSERT_TRUE(popup->CreatePopup(frame, 20, 20, SampleMenu()));
            CKTPopupMenuBar* bar = popup->GetMenuBar();
            // "Save" is the hot row: each look's highlight under readable text.
            bar->m_iHighlighted = 4;
            CRect client;
            bar->GetClientRect(client);
            PixelCanvas canvas(client.Width(), -client.Height());
            CDC dc;
            dc.Attach(canvas.dc());
            bar->DoPaint(&dc);
            dc.Detach();
            EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
                canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/" + name + ".png", 0, name));
            popup->DestroyWindow();
            frame->DestroyWindow();
            CKTVisualManager::SetDefaultManager(nullptr);
            TheCommandManager()->Cleanup();
            CKTToolBar::CleanUpGlobals();
        }
    }
    HeadlessDesktop standard(640, 480, 96);
    KTRebuildGlobalDataForTest();
}

// A row whose command has a menu user image draws it from the user-image
// store; without a store the row draws no image and its text stays put.
TEST_F(KTPopupMenuGoldenTest, AMenuRowWithAUserImageDrawsItFromTheStore)
{
    HeadlessDesktop desktop(640, 480, 96);
    constexpr uint32_t kUserInk = 0x2BC47Au;  // no colour of the look
    CKTToolBarImages user;
    user.SetImageSize(CSize(16, 15));
    HBITMAP strip = toolbartest::Dib(16, 15, [](int x, int y) {
        return x > 3 && x < 12 && y > 3 && y < 12 ? 0xFF000000u | kUserInk : 0u;
    });
    ASSERT_GE(user.AddImage(strip), 0);
    DeleteObject(strip);
    TheCommandManager()->EnableMenuItemImage(204, TRUE, 0);
    // Rows draw images only while the standard set holds some.
    ASSERT_TRUE(CKTToolBar::SharedImages(CKTToolBar::kNormal).LoadById(187, MarlevoResources_toolbartests()));
    const auto paint = [](PixelCanvas*& canvas) {
        auto* frame = new toolbartest::AnsweringFrame;  // deletes itself with its window
        frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200));
        frame->m_bAutoMenuEnable = FALSE;
        auto* popup = new CKTPopupMenu;
        if (!popup->CreatePopup(frame, 20, 20, SampleMenu())) {
            delete popup;
            frame->DestroyWindow();
            return CRect();
        }
        CKTPopupMenuBar* bar = popup->GetMenuBar();
        CRect client;
        bar->GetClientRect(client);
        canvas = new PixelCanvas(client.Width(), -client.Height());
        CDC dc;
        dc.Attach(canvas->dc());
        bar->DoPaint(&dc);
        dc.Detach();
        const CRect row = bar->GetButton(4)->Rect();
        popup->DestroyWindow();
        frame->DestroyWindow();
        return row;
    };
    PixelCanvas* withStore = nullptr;
    PixelCanvas* withoutStore = nullptr;
    KTSetUserImages(&user);
    const CRect row = paint(withStore);
    KTSetUserImages(nullptr);
    paint(withoutStore);
    TheCommandManager()->EnableMenuItemImage(204, FALSE);
    TheCommandManager()->Cleanup();
    CKTToolBar::CleanUpGlobals();
    ASSERT_NE(withStore, nullptr);
    ASSERT_NE(withoutStore, nullptr);
    int userPixels = 0, userPixelsWithout = 0;
    for (int y = row.top; y < row.bottom; ++y)
        for (int x = row.left; x < row.right; ++x) {
            userPixels += withStore->rgb(x, y) == kUserInk ? 1 : 0;
            userPixelsWithout += withoutStore->rgb(x, y) == kUserInk ? 1 : 0;
        }
    EXPECT_EQ(userPixels, 8 * 8) << "the user image in the row";
    EXPECT_EQ(userPixelsWithout, 0);
    // Right of the image column both rows are the same: the text kept its place.
    const int textStart = row.left + row.Height() + 4;
    bool same = true;
    for (int y = row.top; y < row.bottom; ++y)
        for (int x = textStart; x < row.right; ++x) same = same && withStore->rgb(x, y) == withoutStore->rgb(x, y);
    EXPECT_TRUE(same);
    delete withStore;
    delete withoutStore;
}

// A menu cut to a maximum height shows its scroll buttons; a list-mode
// menu shows a scroll bar beside its full-width rows. The whole popup as
// it was rendered, tolerance 0 as above.
TEST_F(KTPopupMenuGoldenTest, ScrollButtonsAndScrollBar)
{
    HeadlessDesktop desktop(640, 480, 96);
    KTRebuildGlobalDataForTest();
    const struct Case {
        const char* name;
        bool listMode;
    } cases[] = {{"popup_scroll_buttons_96", false}, {"popup_list_scrollbar_96", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new toolbartest::AnsweringFrame;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
        HMENU menu = ::CreatePopupMenu();
        for (int i = 0; i < 30; ++i)
            ::AppendMenuA(menu, MF_STRING, 300 + UINT(i), ("Row " + std::to_string(i)).c_str());
        auto* popup = new CKTPopupMenu;
        popup->m_iMaxHeight = 150;
        popup->GetMenuBar()->m_bListMode = c.listMode;
        ASSERT_TRUE(popup->CreatePopup(frame, 20, 20, menu));
        marlevo::testkit::PumpUntilIdle();
        ASSERT_TRUE(popup->IsScrollable());
        CRect window;
        popup->GetWindowRect(window);
        PixelCanvas canvas(window.Width(), -window.Height());
        ASSERT_TRUE(::PrintWindow(popup->GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/toolbars/golden/" + c.name + ".png", 0, c.name));
        popup->DestroyWindow();
        frame->DestroyWindow();
    }
}

// Popup menus as they paint: rows of every kind in the base, XP and 2003
// looks at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/toolbars/ToolbarFixtures.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::PixelCanvas;

namespace {

// Check, radio, disabled, separator, shortcut and a sub-menu.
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
            auto* frame = new toolbartest::AnsweringFrame;  // deletes itself with its window
            ASSERT_TRUE(frame->Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
            frame->m_bAutoMenuEnable = FALSE;  // the rows keep the states of the menu
            frame->SetShortcuts({{FCONTROL | FVIRTKEY, 'S', 204}});
            auto* popup = new CKTPopupMenu;
            ASSERT_TRUE(popup->CreatePopup(frame, 20, 20, SampleMenu()));
            CKTPopupMenuBar* bar = popup->GetMenuBar();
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
        }
    }
    HeadlessDesktop standard(640, 480, 96);
    KTRebuildGlobalDataForTest();
}

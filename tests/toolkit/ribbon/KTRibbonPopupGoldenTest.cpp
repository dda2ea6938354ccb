// What the ribbon's popups and key tips paint in the base look, against
// golden pictures at 96 and 144 DPI: the "Style" and "Help" menus, the
// application menu with "E&xit", and the key tips of the top level and of
// the "&Home" level drawn over the ribbon where their windows stand.
// Tolerance 2 levels per channel (the text's edges); the fills match
// exactly within it.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/InputScript.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "tests/toolkit/ribbon/RibbonGolden.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonKeyTip.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"

namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// The ribbon with the shown key tips drawn where their windows stand.
::testing::AssertionResult KeyTipsPaintAsGolden(CKTRibbonBar& bar, const std::string& name)
{
    CRect client;
    bar.GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    CDC dc;
    dc.Attach(canvas.dc());
    bar.DrawContent(&dc);
    CFont* old = dc.SelectObject(bar.GetFont() != nullptr ? bar.GetFont() : &globalUtils.GetRegularFont(bar.GetSafeHwnd()));
    dc.SetBkMode(TRANSPARENT);
    for (CKTRibbonKeyTip* tip : bar.GetKeyTips()) {
        if (tip->GetSafeHwnd() == nullptr || !tip->IsWindowVisible()) continue;
        CRect window;
        tip->GetWindowRect(&window);
        bar.ScreenToClient(&window);
        tip->GetElement()->DrawKeyTip(&dc, window, tip->IsForMenu());
    }
    dc.SelectObject(old);
    dc.Detach();
    return rf::RibbonCanvasMatchesGolden(canvas, name);
}

CKTRibbonButton* TabRowButton(CKTRibbonBar& bar, const char* label)
{
    CKTRibbonButtonsGroup& row = bar.GetTabRowGroup();
    for (int i = 0; i < row.GetCount(); ++i) {
        auto* button = dynamic_cast<CKTRibbonButton*>(row.GetButton(i));
        if (button != nullptr && button->GetText() == label) return button;
    }
    return nullptr;
}

void Key(BYTE key)
{
    marlevo::testkit::PressKey(key);
    RibbonFrameHost::PumpTranslated();
}

TEST(KTRibbonPopupGolden, TheMenusOfTheTabRowAndTheApplicationMenu)
{
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        const std::string suffix = "_" + std::to_string(dpi);
        RibbonFrameHost host(dpi, globalUtils.ScaleIntBetweenDpis(760, 96, dpi), globalUtils.ScaleIntBetweenDpis(420, 96, dpi));
        for (const char* label : {"Style", "Help"}) {
            CKTRibbonButton* button = TabRowButton(*host.bar, label);
            ASSERT_NE(button, nullptr);
            ASSERT_EQ(button->ShowPopupMenu(), 1);
            RibbonFrameHost::Pump();
            EXPECT_TRUE(rf::OpenPopupMatchesGolden(std::string("ribbon_menu_") + label + suffix));
            button->ClosePopupMenu();
            RibbonFrameHost::Pump();
        }
        ASSERT_TRUE(host.mainButton.OpenMainMenu());
        RibbonFrameHost::Pump();
        EXPECT_TRUE(rf::OpenPopupMatchesGolden("ribbon_menu_application" + suffix));
        host.mainButton.ClosePopupMenu();
        RibbonFrameHost::Pump();
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

TEST(KTRibbonPopupGolden, TheKeyTipsOfTheTopLevelAndOfTheHomeLevel)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        const std::string suffix = "_" + std::to_string(dpi);
        RibbonFrameHost host(dpi, globalUtils.ScaleIntBetweenDpis(760, 96, dpi), globalUtils.ScaleIntBetweenDpis(420, 96, dpi));
        host.frame->SetFocus();
        RibbonFrameHost::Pump();
        Key(VK_MENU);
        ASSERT_EQ(host.bar->GetKeyTipLevel(), 0);
        EXPECT_TRUE(KeyTipsPaintAsGolden(*host.bar, "ribbon_keytips_top" + suffix));
        Key('H');
        ASSERT_EQ(host.bar->GetKeyTipLevel(), 1);
        EXPECT_TRUE(KeyTipsPaintAsGolden(*host.bar, "ribbon_keytips_home" + suffix));
    }
}

}  // namespace

// A minimised ribbon shows a clicked tab's category on a popup below the
// tab, as wide as the bar and as high as the category, without laying the
// bar out; a command on it runs and closes the popup.
#include <gtest/gtest.h>

#include <afx.h>

#include <vector>

#include "platform/testkit/InputScript.h"
#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"

namespace categorypopuptest {

namespace rf = ribbon_fixture;

TEST(KTRibbonCategoryPopup, AMinimisedRibbonShowsTheClickedTabsCategoryBelowIt)
{
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    {
        rf::RibbonFrameHost host;
        CKTRibbonBar& bar = *host.bar;
        host.frame->SetFocus();
        marlevo::testkit::PressChord(marlevo::testkit::kChordControl, VK_F1);
        rf::RibbonFrameHost::PumpTranslated();
        ASSERT_TRUE(bar.IsMinimized());
        CKTRibbonCategory* home = bar.GetActiveCategory();
        ASSERT_NE(home, nullptr);
        CRect barBefore;
        bar.GetWindowRect(barBefore);
        marlevo::testkit::ClickAt(host.CenterOf(home->GetTab()->GetRect()));
        rf::RibbonFrameHost::PumpTranslated();
        auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
        ASSERT_NE(popup, nullptr);
        CKTRibbonCategory* shown = popup->GetPanelMenuBar().GetCategory();
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(shown, home) << "a copy";
        EXPECT_EQ(shown->GetPanelCount(), home->GetPanelCount());
        EXPECT_TRUE(home->GetTab()->IsDroppedDown());
        EXPECT_TRUE(bar.IsMinimized());
        CRect barAfter;
        bar.GetWindowRect(barAfter);
        EXPECT_EQ(barAfter, barBefore) << "no relayout of the bar";
        // Below the tab, the bar's width and the category's height.
        CRect tab = home->GetTab()->GetRect();
        bar.ClientToScreen(&tab);
        CRect client;
        popup->GetPanelMenuBar().GetClientRect(&client);
        EXPECT_EQ(client.Size(), CSize(barBefore.Width(), bar.GetCategoryHeight()));
        CRect window;
        popup->GetWindowRect(&window);
        EXPECT_EQ(window.TopLeft(), CPoint(barBefore.left, tab.bottom));
        // The category's panels lie in the popup and a command on them runs.
        CKTBaseRibbonElement* element = nullptr;
        for (int p = 0; p < shown->GetPanelCount() && element == nullptr; ++p) {
            CKTRibbonPanel* panel = shown->GetPanel(p);
            for (int i = 0; i < panel->GetElementCount() && element == nullptr; ++i) {
                CKTBaseRibbonElement* candidate = panel->GetElement(i);
                if (!candidate->IsDisabled() && !candidate->GetRect().IsRectEmpty() && !candidate->HasMenu() &&
                    CKTBaseRibbonElement::IsCommand(candidate->GetID()))
                    element = candidate;
            }
        }
        ASSERT_NE(element, nullptr);
        const UINT id = element->GetID();
        CPoint centre = element->GetRect().CenterPoint();
        popup->GetPanelMenuBar().ClientToScreen(&centre);
        marlevo::testkit::ClickAt(centre);
        rf::RibbonFrameHost::PumpTranslated();
        EXPECT_EQ(host.frame->commands, std::vector<UINT>{id});
        EXPECT_EQ(CKTPopupMenu::GetActiveMenu(), nullptr);
        EXPECT_FALSE(home->GetTab()->IsDroppedDown());
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

}  // namespace categorypopuptest

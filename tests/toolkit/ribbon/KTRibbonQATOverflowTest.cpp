// The quick access toolbar's overflow: commands without room open, from the
// customise button, a popup of their copies below the button; a press on
// the dropped-down button only lights it; the key tip opens it too.
#include <gtest/gtest.h>

#include <afx.h>

#include "tests/toolkit/ribbon/AppRibbon.h"
#include "tests/toolkit/ribbon/RibbonHost.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"

namespace qatoverflowtest {

namespace rf = ribbon_fixture;

// The toolbar with three commands laid out 10 pixels too narrow: the last has no room.
struct Overflow {
    Overflow() : savedAnimation(CKTPopupMenu::GetAnimationType())
    {
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
        rf::BuildAppRibbon(host.bar);
        host.bar.SetQuickAccessCommands({rf::kAddInput, rf::kDeleteInput, rf::kLogin});
        toolbar = host.bar.GetQuickAccessToolbar();
        button = toolbar->GetCustomizeButton();
        CClientDC dc(&host.bar);
        const CSize size = toolbar->GetRegularSize(&dc);
        toolbar->SetRect(CRect(CPoint(0, 0), CSize(size.cx + 2 - 10, size.cy)));
        toolbar->UpdateAfterLayout(&dc);
    }
    ~Overflow()
    {
        if (CKTPopupMenu* open = button != nullptr ? button->GetPopupMenu() : nullptr) open->DestroyWindow();
        rf::RibbonHost::Pump();
        CKTPopupMenu::SetAnimationType(savedAnimation);
    }
    // The popup the customise button dropped, once the queue has run.
    CKTRibbonPanelMenu* Popup() const
    {
        rf::RibbonHost::Pump();
        return dynamic_cast<CKTRibbonPanelMenu*>(button->GetPopupMenu());
    }

    rf::RibbonHost host;
    int savedAnimation;
    CKTRibbonQuickAccessToolbar* toolbar = nullptr;
    CKTRibbonQuickAccessCustomizeButton* button = nullptr;
};

TEST(KTRibbonQATOverflow, APressOpensTheCommandsWithoutRoomBelowTheButton)
{
    Overflow overflow;
    ASSERT_NE(overflow.button, nullptr);
    ASSERT_EQ(overflow.button->GetHiddenElements().size(), 2u) << "one command and a customise button of its own";
    overflow.button->OnLButtonDown(overflow.button->GetRect().CenterPoint());
    CKTRibbonPanelMenu* popup = overflow.Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetPanelMenuBar().IsQATMenu());
    EXPECT_EQ(popup->GetParentRibbonElement(), overflow.button);
    EXPECT_TRUE(overflow.button->IsDroppedDown());
    CKTRibbonPanel* panel = popup->GetPanelMenuBar().GetPanel();
    ASSERT_EQ(panel->GetElementCount(), 2);
    EXPECT_EQ(panel->GetElement(0)->GetOriginal(), overflow.button->GetHiddenElements().front()->GetOriginal());
    EXPECT_TRUE(panel->GetElement(1)->IsQATCustomizeButton());
    CRect window;
    popup->GetWindowRect(&window);
    CRect screen = overflow.button->GetRect();
    overflow.host.bar.ClientToScreen(&screen);
    EXPECT_EQ(window.TopLeft(), CPoint(screen.left, screen.bottom));
    // Pressed again while open: the button lights up and the popup stays.
    overflow.button->OnLButtonDown(overflow.button->GetRect().CenterPoint());
    EXPECT_EQ(overflow.Popup(), popup);
    EXPECT_TRUE(overflow.button->IsHighlighted());
}

TEST(KTRibbonQATOverflow, EverythingFittingOpensNoOverflowAndTheKeyTipOpensIt)
{
    Overflow overflow;
    CClientDC dc(&overflow.host.bar);
    const CSize size = overflow.toolbar->GetRegularSize(&dc);
    overflow.toolbar->SetRect(CRect(CPoint(0, 0), CSize(size.cx + 2, size.cy)));
    overflow.toolbar->UpdateAfterLayout(&dc);
    EXPECT_EQ(overflow.button->ShowPopupMenu(), 0);
    EXPECT_EQ(overflow.Popup(), nullptr);
    EXPECT_TRUE(overflow.button->GetKeyTipRect(&dc, FALSE).IsRectEmpty()) << "no key tip while everything fits";
    overflow.toolbar->SetRect(CRect(CPoint(0, 0), CSize(size.cx + 2 - 10, size.cy)));
    overflow.toolbar->UpdateAfterLayout(&dc);
    const CRect tip = overflow.button->GetKeyTipRect(&dc, FALSE);
    EXPECT_EQ(tip.TopLeft(), CPoint(overflow.button->GetRect().left, overflow.button->GetRect().CenterPoint().y));
    EXPECT_FALSE(overflow.button->OnKeyTip(FALSE));
    ASSERT_NE(overflow.Popup(), nullptr);
    EXPECT_TRUE(overflow.Popup()->GetPanelMenuBar().IsQATMenu());
}

}  // namespace qatoverflowtest

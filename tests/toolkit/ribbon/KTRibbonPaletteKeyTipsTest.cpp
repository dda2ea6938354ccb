// A gallery's key tips on the application's ribbon in a frame: where the
// gallery's and its items' tips show, the tip that opens the drop-down, the
// items' own keys, and the icons among the visible elements.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"

namespace palette_key_tips_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

// The tests here put one twelve-item gallery on the active category of a framed ribbon, lay it out
// and then question the gallery or its icons directly. The buttonLook flag picks the shape: FALSE
// leaves the icons inline, TRUE leaves a button whose icons wait in the drop-down. Expected tip
// positions are derived from the rectangles the layout produced, so RecalcLayout in the fixture's
// constructor must run before anything is measured.
constexpr UINT kStylesId = 4600;

struct KeyTipRibbon {
    explicit KeyTipRibbon(BOOL buttonLook)
    {
        gallery = new CKTRibbonPaletteButton(kStylesId, "Styles", -1, -1, CSize(20, 20), 12);
        gallery->SetKeys("L");
        // Three keys for twelve items: the items from index 3 on stay without one.
        gallery->SetItemKeys({"A", "B", "C"});
        gallery->CreateIcons();
        gallery->SetDropDownOnly(buttonLook);
        host.bar->GetActiveCategory()->AddPanel("Styles", nullptr)->Add(gallery);
        host.bar->RecalcLayout();
    }
    RibbonFrameHost host;
    // Plain pointer: the fixture hands the gallery to the panel and does not delete it.
    CKTRibbonPaletteButton* gallery = nullptr;
};

TEST(KTRibbonPaletteKeyTips, TheGallerysTipSitsUnderTheMenuIconInlineAndAsABaseButtonOtherwise)
{
    for (const BOOL buttonLook : {FALSE, TRUE}) {
        KeyTipRibbon ribbon(buttonLook);
        CKTRibbonPaletteButton& gallery = *ribbon.gallery;
        ASSERT_EQ(gallery.IsButtonLook(), buttonLook);
        CClientDC dc(ribbon.host.bar.get());
        const CRect tip = gallery.GetKeyTipRect(&dc, FALSE);
        const CSize size = gallery.GetKeyTipSize(&dc);
        ASSERT_FALSE(tip.IsRectEmpty()) << buttonLook;
        EXPECT_EQ(tip.Size(), size) << buttonLook;
        if (buttonLook) {
            // The qualified call bypasses the gallery's override, so this compares with the base
            // button's own placement.
            EXPECT_EQ(tip, gallery.CKTRibbonButton::GetKeyTipRect(&dc, FALSE));
        } else {
            // A menu icon spanning (100, 40) to (115, 60) puts the tip's corner at (107, 57),
            // overlapping the icon by 3 pixels.
            const CRect menu = gallery.GetLastIcon()->GetRect();
            EXPECT_EQ(tip.TopLeft(), CPoint(menu.CenterPoint().x, menu.bottom - 3));
        }
    }
}

TEST(KTRibbonPaletteKeyTips, ItemsTakeTheirKeysAndShowTheirTipsBesideThemselves)
{
    KeyTipRibbon ribbon(FALSE);
    CKTRibbonPaletteButton& gallery = *ribbon.gallery;
    const std::vector<CKTRibbonPaletteIcon*> items = gallery.GetItemIcons();
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0]->GetKeys(), CString("A"));
    EXPECT_EQ(items[2]->GetKeys(), CString("C"));
    EXPECT_EQ(items[3]->GetKeys(), CString()) << "no key for an item the list leaves out";
    CClientDC dc(ribbon.host.bar.get());
    const CRect tip = items[1]->GetKeyTipRect(&dc, FALSE);
    const CSize size = items[1]->GetKeyTipSize(&dc);
    // Half the tip's height serves as the indent: an item at left 50 from top 10 to bottom 30 with
    // a tip 14 high gives the corner (57, 20).
    EXPECT_EQ(tip, CRect(CPoint(items[1]->GetRect().left + size.cy / 2, items[1]->GetRect().CenterPoint().y), size));
    // A hidden item shows none.
    CKTRibbonPaletteIcon* hidden = items.back();
    // Whether the last item is hidden depends on the room the layout gave the grid, so the check
    // applies only to an empty rectangle.
    if (hidden->GetRect().IsRectEmpty()) EXPECT_TRUE(hidden->GetKeyTipRect(&dc, FALSE).IsRectEmpty());
}

TEST(KTRibbonPaletteKeyTips, TheKeyTipOpensTheDropDown)
{
    KeyTipRibbon ribbon(TRUE);
    ribbon.gallery->OnKeyTip(FALSE);
    RibbonFrameHost::Pump();
    auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(ribbon.host.frame->commands.empty()) << "no command runs";
    // Closed and pumped while the ribbon still exists, since the fixture is destroyed at the end
    // of the scope.
    popup->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

TEST(KTRibbonPaletteKeyTips, InlineTheShownIconsAreVisibleElements)
{
    for (const BOOL buttonLook : {FALSE, TRUE}) {
        KeyTipRibbon ribbon(buttonLook);
        CKTRibbonElementArray visible;
        ribbon.gallery->CollectVisible(visible);
        int icons = 0, shown = 0;
        for (CKTBaseRibbonElement* element : visible)
            if (dynamic_cast<CKTRibbonPaletteIcon*>(element) != nullptr) ++icons;
        for (CKTBaseRibbonElement* element : ribbon.gallery->GetElements())
            if (!element->GetRect().IsRectEmpty()) ++shown;
        // In button look no icon may be collected, whatever rectangles the icons hold.
        EXPECT_EQ(icons, buttonLook ? 0 : shown) << buttonLook;
        EXPECT_NE(std::find(visible.begin(), visible.end(), ribbon.gallery), visible.end()) << "and the gallery";
    }
}

}  // namespace
}  // namespace palette_key_tips_test

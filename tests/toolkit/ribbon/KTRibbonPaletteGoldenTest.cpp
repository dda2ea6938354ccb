// An image gallery of the fixture's large strip on the "Home" tab in the base
// look, against golden pictures at 96 and 144 DPI: the inline grid with its
// navigation column and the selected item, and its drop-down with the two
// group captions; and that drop-down in the flat ribbon look's three styles,
// its group captions painted as the look's menu group labels. Tolerance 2
// levels per channel (the text's edges); the fills match exactly within it.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "tests/toolkit/ribbon/RibbonGolden.h"
#include "tests/toolkit/ribbon/ScopedStyledLook.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"

namespace palette_golden_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

constexpr UINT kStylesId = 4300;

// A gallery of the large strip's images in two groups, the first of two items.
CKTRibbonPaletteButton* MakeGallery()
{
    auto* gallery = new CKTRibbonPaletteButton(kStylesId, "Styles", -1, -1, rf::kHomeLargeStrip, 32);
    const int count = gallery->GetItemCount();
    gallery->m_nItemCount = 0;
    gallery->m_bOwnerDrawn = TRUE;
    gallery->AddGroup("Common", 2);
    gallery->AddGroup("Other", count - 2);
    gallery->m_bOwnerDrawn = FALSE;
    gallery->SetDropDownColumns(3);
    gallery->m_nSelected = 1;
    gallery->CreateIcons();
    return gallery;
}

TEST(KTRibbonPaletteGolden, TheInlineGridAndTheDropDownWithCaptions)
{
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        const std::string suffix = "_" + std::to_string(dpi);
        RibbonFrameHost host(dpi, globalUtils.ScaleIntBetweenDpis(900, 96, dpi),
                             globalUtils.ScaleIntBetweenDpis(420, 96, dpi));
        CKTRibbonPaletteButton* gallery = MakeGallery();
        ASSERT_GE(gallery->GetItemCount(), 4);
        EXPECT_EQ(gallery->GetItemImageSize(), CSize(globalUtils.ScaleIntBetweenDpis(32, 96, dpi),
                                                     globalUtils.ScaleIntBetweenDpis(32, 96, dpi)));
        host.bar->GetActiveCategory()->AddPanel("Styles", nullptr)->Add(gallery);
        host.bar->RecalcLayout();
        ASSERT_FALSE(gallery->IsSmallIcons());
        ASSERT_FALSE(gallery->IsButtonLook());

        const CRect rect = gallery->GetRect();
        marlevo::testkit::PixelCanvas inline_(rect.Width(), -rect.Height());
        CDC dc;
        dc.Attach(inline_.dc());
        dc.SetViewportOrg(-rect.left, -rect.top);
        gallery->OnDraw(&dc);
        dc.Detach();
        EXPECT_TRUE(rf::RibbonCanvasMatchesGolden(inline_, "ribbon_gallery_inline" + suffix));

        ASSERT_EQ(gallery->ShowPopupMenu(), 1);
        RibbonFrameHost::Pump();
        auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(rf::OpenPopupMatchesGolden("ribbon_gallery_drop_down" + suffix));
        popup->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

TEST(KTRibbonPaletteGolden, TheDropDownsGroupCaptionsInTheFlatLook)
{
    const int savedAnimation = CKTPopupMenu::GetAnimationType();
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    const struct {
        CKTVisualManager2010::Office2010Style style;
        const char* name;
    } styles[] = {{CKTVisualManager2010::Office2010_Blue, "blue"},
                  {CKTVisualManager2010::Office2010_Silver, "silver"},
                  {CKTVisualManager2010::Office2010_Black, "black"}};
    for (const auto& each : styles) {
        SCOPED_TRACE(each.name);
        RibbonFrameHost host(96, 900, 420);
        ScopedLook2010 flat(each.style);
        ASSERT_TRUE(flat.look != nullptr && flat.look->IsStyleInUse());
        CKTRibbonPaletteButton* gallery = MakeGallery();
        host.bar->GetActiveCategory()->AddPanel("Styles", nullptr)->Add(gallery);
        host.bar->RecalcLayout();
        ASSERT_EQ(gallery->ShowPopupMenu(), 1);
        RibbonFrameHost::Pump();
        auto* popup = dynamic_cast<CKTRibbonPanelMenu*>(CKTPopupMenu::GetActiveMenu());
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(rf::OpenPopupMatchesGolden(std::string("o2010_") + each.name + "_gallery_drop_down_96"));
        popup->SendMessage(WM_CLOSE);
        RibbonFrameHost::Pump();
    }
    CKTPopupMenu::SetAnimationType(savedAnimation);
}

}  // namespace
}  // namespace palette_golden_test

// The colour gallery's drop-down, the undo list with three rows highlighted
// and the combo gallery control closed and open, in the base look against
// golden pictures at 96 and 144 DPI. Tolerance 2 levels per channel (the
// text's edges); the fills match exactly within it.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>
#include <string>

#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/HomeCategory.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "tests/toolkit/ribbon/RibbonGolden.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPaletteIcon.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/elements/KTRibbonColorButton.h"
#include "toolkit/ribbon/elements/KTRibbonComboGalleryCtrl.h"
#include "toolkit/ribbon/elements/KTRibbonUndoButton.h"

namespace gallery_golden_test {
namespace {

namespace rf = ribbon_fixture;
using rf::RibbonFrameHost;

constexpr UINT kColorId = 4500, kUndoId = 4501, kComboId = 4502, kListId = 4503;

// Closes the open drop-down, if there is one, and handles the messages this leaves behind. Each
// round of a test calls it before its host goes, so no popup stays active into the next DPI.
void CloseDropDown()
{
    if (CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu()) popup->SendMessage(WM_CLOSE);
    RibbonFrameHost::Pump();
}

// Turns menu animation off around each test, so that a picture taken right after opening shows the
// finished popup and not a stage of its unfolding.
class GalleryGolden : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The animation type is a static setting shared by all menus; the value found is kept here
        // for TearDown to put back.
        savedAnimation = CKTPopupMenu::GetAnimationType();
        CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    }
    void TearDown() override { CKTPopupMenu::SetAnimationType(savedAnimation); }
    // Sizes are given for 96 DPI and scaled to the one asked for: 900 x 420 becomes 1350 x 630 at
    // 144, so the frame has the same proportions in both pictures.
    static std::unique_ptr<RibbonFrameHost> Host(int dpi)
    {
        return std::make_unique<RibbonFrameHost>(dpi, globalUtils.ScaleIntBetweenDpis(900, 96, dpi),
                                                 globalUtils.ScaleIntBetweenDpis(420, 96, dpi));
    }
    int savedAnimation = 0;
};

TEST_F(GalleryGolden, TheColourDropDownWithItsAutomaticAndOtherColoursItems)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        auto host = Host(dpi);
        auto* color = new CKTRibbonColorButton(kColorId, "Font Color", FALSE, -1, -1, RGB(255, 0, 0));
        color->SetAutomaticColorItem("Automatic", RGB(0, 0, 0));
        color->SetMoreColorsItem("More Colors...");
        host->bar->GetActiveCategory()->AddPanel("Font", nullptr)->Add(color);
        // The button needs its panel and a rectangle from the layout before its drop-down is
        // opened, because the popup is placed by the button.
        host->bar->RecalcLayout();
        ASSERT_EQ(color->ShowPopupMenu(), 1);
        RibbonFrameHost::Pump();
        EXPECT_TRUE(rf::OpenPopupMatchesGolden("ribbon_color_drop_down_" + std::to_string(dpi)));
        CloseDropDown();
    }
}

TEST_F(GalleryGolden, TheUndoListWithThreeRowsHighlighted)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        auto host = Host(dpi);
        auto* undo = new CKTRibbonUndoButton(kUndoId, "Undo");
        for (const char* action : {"Typing \"abc\"", "Delete", "Paste", "Format cells", "Insert row"})
            undo->AddUndoAction(action);
        host->bar->GetActiveCategory()->AddPanel("Undo", nullptr)->Add(undo);
        host->bar->RecalcLayout();
        ASSERT_EQ(undo->ShowPopupMenu(), 1);
        RibbonFrameHost::Pump();
        // The index counts from 0, so row 2 as the last one highlights "Typing \"abc\"", "Delete"
        // and "Paste".
        undo->NotifyParent(2);
        EXPECT_TRUE(rf::OpenPopupMatchesGolden("ribbon_undo_list_" + std::to_string(dpi)));
        CloseDropDown();
    }
}

// A menu-list drop-down whose second row is selected: with the pictures in
// the menu's image column (the selected row marked there, the row widened
// by the column), and with the selection shown over the picture only.
TEST_F(GalleryGolden, MenuListRowsWithTheImageColumnOrTheHighlightOnThePictureOnly)
{
    const struct {
        const char* name;
        BOOL gutter, imageOnly;
    } cases[] = {{"gutter", TRUE, FALSE}, {"image_only", FALSE, TRUE}};
    for (const int dpi : {96, 144}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(dpi) + " " + c.name);
            auto host = Host(dpi);
            auto* list = new CKTRibbonPaletteButton(kListId, "Paper", -1, -1, rf::kHomeSmallStrip, 16);
            list->SetDropDownOnly(TRUE);
            list->SetItemTexts({"Letter", "Legal", "A4"});
            list->m_bGutterImages = c.gutter;
            // The order matters: the icons made so far go first, then the list mode and the count
            // are set, and only then are new icons created. The count of 3 matches the three item
            // texts, and the layout follows once the icons exist.
            list->RemoveAllIcons();
            host->bar->GetActiveCategory()->AddPanel("Paper", nullptr)->Add(list);
            list->SetMenuListMode(TRUE, c.imageOnly);
            list->m_nItemCount = 3;
            list->CreateIcons();
            host->bar->RecalcLayout();
            // Index 1 is "Legal". It is selected before the popup opens, so the first picture
            // already shows the mark.
            list->SelectItem(1, FALSE, FALSE);
            ASSERT_EQ(list->ShowPopupMenu(), 1);
            RibbonFrameHost::Pump();
            EXPECT_TRUE(rf::OpenPopupMatchesGolden("ribbon_gallery_menu_list_" + std::string(c.name) + "_" +
                                                   std::to_string(dpi)));
            CloseDropDown();
        }
    }
}

TEST_F(GalleryGolden, TheComboGalleryControlClosedAndOpen)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        auto host = Host(dpi);
        // Declared after the host, so the scope ends before the frame it refers to is destroyed.
        rf::MainWindowScope main(host->frame);
        CKTRibbonComboGalleryCtrl combo;
        // The left edge stays at 20 pixels at both resolutions, while the size and the top are
        // scaled: (20, 220, 220, 260) at 96 DPI and (20, 330, 320, 390) at 144.
        const CRect rect(20, globalUtils.ScaleIntBetweenDpis(220, 96, dpi),
                         20 + globalUtils.ScaleIntBetweenDpis(200, 96, dpi),
                         globalUtils.ScaleIntBetweenDpis(260, 96, dpi));
        ASSERT_TRUE(combo.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rect, host->frame, kComboId));
        combo.SetImages(rf::kHomeSmallStrip, 16);
        combo.AddItem("Letter\n8.5 x 11 in", 0);
        combo.AddItem("A4\n210 x 297 mm", 1);
        combo.AddItem("A5", 2);
        combo.SelectItem(1);
        CRect client;
        combo.GetClientRect(client);
        RibbonFrameHost::Pump();
        // The canvas has exactly the client area's size and only that area is printed, so the
        // closed control is compared without the frame around it.
        marlevo::testkit::PixelCanvas closed(client.Width(), client.Height());
        ::PrintWindow(combo.GetSafeHwnd(), closed.dc(), PW_CLIENTONLY);
        EXPECT_TRUE(rf::RibbonCanvasMatchesGolden(closed, "ribbon_combo_gallery_closed_" + std::to_string(dpi)));
        // A press inside the control opens the list, as a user would, instead of a direct call.
        // SendMessage returns only after the control has handled it.
        combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        RibbonFrameHost::Pump();
        EXPECT_TRUE(rf::OpenPopupMatchesGolden("ribbon_combo_gallery_open_" + std::to_string(dpi)));
        CloseDropDown();
        // The control is a child of the host's frame and a local of this round, so its window is
        // destroyed while both still exist, after the drop-down has closed.
        combo.DestroyWindow();
    }
}

}  // namespace
}  // namespace gallery_golden_test

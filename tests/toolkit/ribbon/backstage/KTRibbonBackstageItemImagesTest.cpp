// The images of a backstage item: handed to its page (a dialog, or every page
// of a sheet), drawn in the page's reserved corner, re-tinted to the look's
// backstage image colour when a page is made and when the look changes, and
// given back untinted when the look keeps images as drawn. Sheet pages
// outlive the item and stop drawing its images when it goes.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/backstage/BackstageHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/backstage/KTBackstagePropertySheetCtrl.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemForm.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemPropertySheet.h"
#include "toolkit/themes/KTVisualManager.h"

namespace backstageimagestest {

using namespace backstage_fixture;
using ribbon_fixture::RibbonFrameHost;

// Within the commands the host enables.
constexpr UINT kImageFormCommand = 4809, kImageSheetCommand = 4809;
constexpr UINT kImageSheetPage = 4706;
constexpr int kImageSide = 40;
constexpr COLORREF kDrawnBlue = RGB(30, 60, 220);
constexpr COLORREF kLookRed = RGB(210, 40, 30);

uint32_t ImagesTestRgb(COLORREF color)
{
    return (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

// One solid square of the colour.
void ImagesTestFill(CKTToolBarImages& images, COLORREF color)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kImageSide, kImageSide);
    HDC memory = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    const RECT all{0, 0, kImageSide, kImageSide};
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(memory, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    images.SetImageSize(CSize(kImageSide, kImageSide));
    images.AddImage(bitmap);
    ::DeleteObject(bitmap);
}

// The window's background as it erases it, at a client point.
uint32_t ImagesTestErased(CWnd* window, CPoint at)
{
    CRect client;
    window->GetClientRect(client);
    marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
    window->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0);
    return canvas.rgb(at.x, at.y);
}

class BackstageItemImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKTVisualManager::DestroyCurrent();
        look = new CKTVisualManager;  // the current look from now on
        host = std::make_unique<BackstageHost>();
        auto* button = new CKTRibbonButton(kImageFormCommand, "&Pictures");
        auto* item = new CKTRibbonBackstageViewItemForm(kInfoPage, "Pictures");
        ImagesTestFill(item->GetImages(), kDrawnBlue);
        item->SetImageTintColor(kDrawnBlue);
        item->SetPageCorner(CSize(kImageSide, kImageSide));
        button->AddSubItem(item);
        host->source->Insert(button, 0);
    }
    void TearDown() override
    {
        host.reset();
        CKTVisualManager::DestroyCurrent();
    }
    static CKTRibbonBackstageViewItemForm* Item()
    {
        return CKTRibbonBackstageViewPanel::ItemOf(BackstageHost::Element(kImageFormCommand));
    }
    static CKTDialog* Page() { return Item() != nullptr ? dynamic_cast<CKTDialog*>(Item()->GetPageWnd()) : nullptr; }
    // The middle of the page's reserved corner as the page erases it.
    static uint32_t Corner()
    {
        CKTDialog* page = Page();
        return ImagesTestErased(page, page->m_rectBackstageImage.CenterPoint());
    }

    CKTVisualManager* look = nullptr;
    std::unique_ptr<BackstageHost> host;
};

TEST_F(BackstageItemImages, ThePageDrawsTheImagesInItsCornerAndTheLookChangeReTintsThem)
{
    ASSERT_NE(host->Open(0), nullptr);
    ASSERT_NE(Page(), nullptr);
    ASSERT_FALSE(Page()->m_rectBackstageImage.IsRectEmpty());
    // The base look keeps the images as drawn.
    EXPECT_EQ(Page()->m_pBackstageImage, &Item()->GetImages());
    EXPECT_EQ(Corner(), ImagesTestRgb(kDrawnBlue));

    look->m_clrBackstageImage = kLookRed;
    host->bar->OnChangeVisualManager();
    ASSERT_GT(Item()->GetTintedImages().GetCount(), 0);
    EXPECT_EQ(Page()->m_pBackstageImage, &Item()->GetTintedImages());
    const uint32_t tinted = Corner();
    EXPECT_NE(tinted, ImagesTestRgb(kDrawnBlue));
    EXPECT_GT((tinted >> 16) & 0xFF, tinted & 0xFF) << "towards the look's red";

    // A look that keeps images as drawn gives the page the images again.
    look->m_clrBackstageImage = COLORREF(-1);
    host->bar->OnChangeVisualManager();
    EXPECT_EQ(Item()->GetTintedImages().GetCount(), 0);
    EXPECT_EQ(Page()->m_pBackstageImage, &Item()->GetImages());
    EXPECT_EQ(Corner(), ImagesTestRgb(kDrawnBlue));

    // High contrast leaves the corner plain.
    globalData.bIsBlackHighContrast = TRUE;
    EXPECT_NE(Corner(), ImagesTestRgb(kDrawnBlue));
    globalData.bIsBlackHighContrast = FALSE;
}

TEST_F(BackstageItemImages, APageMadeWhileTheLookReTintsShowsTheTintedImagesFromTheStart)
{
    look->m_clrBackstageImage = kLookRed;
    ASSERT_NE(host->Open(0), nullptr);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->m_pBackstageImage, &Item()->GetTintedImages());
    const uint32_t tinted = Corner();
    EXPECT_GT((tinted >> 16) & 0xFF, tinted & 0xFF);
}

TEST_F(BackstageItemImages, AnItemWithoutImagesOrWithoutATintColourIsLeftAlone)
{
    // No tint colour: the look's colour does not touch the images.
    // The view is not open yet: the source item is changed before its copy is made.
    auto* source = CKTRibbonBackstageViewPanel::ItemOf(host->source->GetElement(0));
    ASSERT_NE(source, nullptr);
    source->SetImageTintColor(COLORREF(-1));
    look->m_clrBackstageImage = kLookRed;
    ASSERT_NE(host->Open(0), nullptr);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Item()->GetTintedImages().GetCount(), 0);
    EXPECT_EQ(Page()->m_pBackstageImage, &Item()->GetImages());
    EXPECT_EQ(Corner(), ImagesTestRgb(kDrawnBlue));
}

// The pages of a sheet item outlive it.
class ImagesSheetPage : public CKTPropertyPage {
public:
    ImagesSheetPage() : CKTPropertyPage(kImageSheetPage) {}
};

TEST(BackstageSheetItemImages, EveryPageGetsTheImagesTintedByTheLookAndForgetsThemWhenTheItemGoes)
{
    CKTVisualManager::DestroyCurrent();
    auto* look = new CKTVisualManager;
    ImagesSheetPage first, second;
    {
        BackstageHost host;
        auto* button = new CKTRibbonButton(kImageSheetCommand, "&Settings");
        auto* item = new CKTRibbonBackstageViewItemPropertySheet("Settings");
        item->AddPage(&first);
        item->AddPage(&second);
        ImagesTestFill(item->GetImages(), kDrawnBlue);
        item->SetImageTintColor(kDrawnBlue);
        item->SetPageCorner(CSize(kImageSide, kImageSide));
        button->AddSubItem(item);
        host.source->Insert(button, 0);
        ASSERT_NE(host.Open(0), nullptr);
        RibbonFrameHost::Pump();
        auto* open = dynamic_cast<CKTRibbonBackstageViewItemPropertySheet*>(
            CKTRibbonBackstageViewPanel::ItemOf(BackstageHost::Element(kImageSheetCommand)));
        ASSERT_NE(open, nullptr);
        ASSERT_NE(open->GetSheet(), nullptr);
        EXPECT_EQ(first.m_pBackstageImage, &open->GetImages());
        EXPECT_EQ(second.m_pBackstageImage, &open->GetImages());
        ASSERT_NE(first.GetSafeHwnd(), nullptr);
        ASSERT_FALSE(first.m_rectBackstageReserved.IsRectEmpty());
        EXPECT_EQ(ImagesTestErased(&first, first.m_rectBackstageReserved.CenterPoint()), ImagesTestRgb(kDrawnBlue));

        look->m_clrBackstageImage = kLookRed;
        host.bar->OnChangeVisualManager();
        EXPECT_EQ(first.m_pBackstageImage, &open->GetTintedImages());
        EXPECT_EQ(second.m_pBackstageImage, &open->GetTintedImages());
        const uint32_t tinted = ImagesTestErased(&first, first.m_rectBackstageReserved.CenterPoint());
        EXPECT_GT((tinted >> 16) & 0xFF, tinted & 0xFF);
    }
    EXPECT_EQ(first.m_pBackstageImage, nullptr) << "the item's images went with it";
    EXPECT_EQ(second.m_pBackstageImage, nullptr);
    CKTVisualManager::DestroyCurrent();
}

}  // namespace backstageimagestest

// A backstage page that asks for the parent image shows the ribbon's
// backstage picture behind it, in a look that shows one: over the bar's
// width and as tall as the page; nothing without the picture, in a look
// that shows none, or in high contrast.
#include <gtest/gtest.h>

#include <afx.h>

#include <algorithm>
#include <memory>

#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/ribbon/backstage/BackstageHost.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemForm.h"
#include "toolkit/themes/KTVisualManager.h"

namespace parentimagetest {

using namespace backstage_fixture;
using ribbon_fixture::RibbonFrameHost;

constexpr UINT kPictureCommand = 4808;
const uint32_t kPicture = marlevo::testkit::PixelOf(RGB(200, 30, 40));

// A look that shows the backstage picture.
class PictureLook : public CKTVisualManager {
public:
    BOOL ShowsBackstageImage() override { return shows; }
    BOOL shows = TRUE;
};

// A page that asks for the ribbon's picture behind it.
class PicturePage : public CKTDialog {
    DECLARE_DYNCREATE(PicturePage)
public:
    PicturePage() { m_bDrawBackstageParentImage = TRUE; }
};
IMPLEMENT_DYNCREATE(PicturePage, CKTDialog)

class ParentImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        CKTVisualManager::DestroyCurrent();
        look = new PictureLook;  // the current look from now on
        host = std::make_unique<BackstageHost>();
        auto* button = new CKTRibbonButton(kPictureCommand, "&Picture");
        button->AddSubItem(new CKTRibbonBackstageViewItemForm(kInfoPage, "Picture", RUNTIME_CLASS(PicturePage)));
        host->source->Insert(button, 0);
    }
    void TearDown() override
    {
        host.reset();
        CKTVisualManager::DestroyCurrent();
    }
    void GivePicture()
    {
        // One solid picture of 64 x 32.
        CKTToolBarImages& images = host->bar->GetBackstageImages();
        HDC screen = ::GetDC(nullptr);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 64, 32);
        HDC memory = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        const RECT all{0, 0, 64, 32};
        HBRUSH brush = ::CreateSolidBrush(RGB(200, 30, 40));
        ::FillRect(memory, &all, brush);
        ::DeleteObject(brush);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
        images.SetImageSize(CSize(64, 32));
        ASSERT_GE(images.AddImage(bitmap), 0);
        ::DeleteObject(bitmap);
    }
    // The page's background as it erases it, and where the bar lies on the page.
    uint32_t Erased(CPoint at)
    {
        CKTDialog* page = Page();
        CRect client;
        page->GetClientRect(client);
        marlevo::testkit::PixelCanvas canvas(client.Width(), -client.Height());
        page->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc()), 0);
        return canvas.rgb(at.x, at.y);
    }
    CPoint BarCorner()
    {
        CRect bar;
        host->bar->GetClientRect(bar);
        host->bar->MapWindowPoints(Page(), bar);
        return bar.TopLeft();
    }
    CKTDialog* Page()
    {
        auto* item = CKTRibbonBackstageViewPanel::ItemOf(BackstageHost::Element(kPictureCommand));
        return item != nullptr ? dynamic_cast<CKTDialog*>(item->GetPageWnd()) : nullptr;
    }

    PictureLook* look = nullptr;
    std::unique_ptr<BackstageHost> host;
};

TEST_F(ParentImage, ThePictureLiesBehindThePageWhereTheBarIs)
{
    GivePicture();
    ASSERT_NE(host->Open(0), nullptr);
    ASSERT_NE(Page(), nullptr);
    const CPoint corner = BarCorner();
    // The picture's right edge meets the bar's right end; its top row is the bar's top.
    CRect bar;
    host->bar->GetClientRect(bar);
    const CPoint inside(corner.x + bar.Width() - 10, std::max(0L, long(corner.y)) + 5);
    EXPECT_EQ(Erased(inside), kPicture);
    const CPoint left(std::max(0L, long(corner.x)) + 5, std::max(0L, long(corner.y)) + 5);
    EXPECT_NE(Erased(left), kPicture) << "drawn at its own width at the far end";
}

TEST_F(ParentImage, NothingWithoutAPictureInALookWithoutOneOrInHighContrast)
{
    ASSERT_NE(host->Open(0), nullptr);
    CRect bar;
    host->bar->GetClientRect(bar);
    const CPoint corner = BarCorner();
    const CPoint inside(corner.x + bar.Width() - 10, std::max(0L, long(corner.y)) + 5);
    const uint32_t plain = Erased(inside);
    EXPECT_NE(plain, kPicture) << "no picture";
    GivePicture();
    look->shows = FALSE;
    EXPECT_EQ(Erased(inside), plain) << "a look that shows none";
    look->shows = TRUE;
    globalData.bIsBlackHighContrast = TRUE;
    EXPECT_NE(Erased(inside), kPicture) << "high contrast";
    globalData.bIsBlackHighContrast = FALSE;
    EXPECT_EQ(Erased(inside), kPicture);
}

}  // namespace parentimagetest

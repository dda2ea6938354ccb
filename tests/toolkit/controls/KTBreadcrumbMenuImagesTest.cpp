// A breadcrumb's menus show its items' images, in rows sized for them.
#include <gtest/gtest.h>

#include <afx.h>

#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/controls/BreadcrumbTestSupport.h"
#include "toolkit/controls/KTBreadcrumbImpl.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

using breadcrumb_test::BreadcrumbFixture;

// The image list is made with this side, and the numbers checked at the end derive from it: the
// image area of a row, and 24 * 24 = 576 red pixels.
constexpr int kSide = 24;
// Red 220 is 0xDC, so a pixel of this colour reads as 0xDC0000 in the canvas, where red is the
// high byte; a COLORREF keeps it in the low one.
constexpr COLORREF kRed = RGB(220, 0, 0);

// One solid image of the control's size.
void AddSolidImage(CImageList& images, COLORREF colour)
{
    CWindowDC screen(nullptr);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, kSide, kSide);
    CBitmap* previous = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, kSide, kSide, colour);
    // An image list cannot take a bitmap that is still selected into a device context, so this
    // must come before the Add.
    memory.SelectObject(previous);
    // The mask colour does not occur in the bitmap, so no pixel turns transparent and the full
    // square stays countable.
    images.Add(&bitmap, RGB(1, 2, 3));
}

TEST(BreadcrumbMenuImagesTest, TheMenuShowsTheItemsImagesInRowsSizedForThem)
{
    // Both settings are static and outlast the test, so they are put back at its end.
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kNoAnimation);
    KTMenuOptions::MenuShadows() = FALSE;
    {
        BreadcrumbFixture f(400);
        CKTContextMenuManager manager;  // the control tracks its menus through it
        CImageList images;
        ASSERT_TRUE(images.Create(kSide, kSide, ILC_COLOR32 | ILC_MASK, 1, 1));
        AddSolidImage(images, kRed);
        f.Send(BCCM_SETIMAGELIST, 0, LPARAM(images.GetSafeHandle()));
        BREADCRUMBITEMINFO info{};
        info.hParent = f.crumb.GetRootItem();
        info.pszText = const_cast<LPSTR>("Red");
        info.iImage = 0;
        ASSERT_NE(f.Send(BCCM_INSERTITEM, 0, LPARAM(&info)), 0);
        f.Layout();
        const auto& layout = f.crumb.GetImpl()->GetLayout();
        ASSERT_FALSE(layout.empty());
        const CPoint arrow = layout.front().rectArrow.CenterPoint();

        // Inside the tracking loop: the open menu's rows and what they paint.
        CSize imageSize, expected;
        int rowHeight = 0, redPixels = 0;
        constexpr UINT kStep = WM_APP + 11;
        marlevo::testkit::MessageSpy spy;
        const HWND stepper = spy.Create("stepper", WS_POPUP, 0, 0, 10, 10);
        spy.SetHandler([&](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message != kStep) return false;
            CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
            CKTPopupMenuBar* bar = popup != nullptr ? popup->GetMenuBar() : nullptr;
            if (bar != nullptr && bar->GetCount() > 0) {
                imageSize = bar->GetItemImageSize();
                // The margin follows the window's DPI: at 96 DPI it is 2, which makes the expected
                // size 26 by 26.
                const int margin = KTGetGlobalUtils().ScaleIntForWindow(2, bar->GetSafeHwnd());
                expected = CSize(kSide + margin, kSide + margin);
                rowHeight = bar->GetRowHeight();
                CKTToolbarButton* row = bar->GetButton(0);
                const CRect rect(CPoint(0, 0), row->Rect().Size());
                marlevo::testkit::PixelCanvas canvas(rect.Width(), -rect.Height());
                CDC dc;
                dc.Attach(canvas.dc());
                row->Paint(&dc, rect, nullptr, TRUE, FALSE, FALSE, TRUE, TRUE);
                // The canvas owns the device context; without the detach the CDC's destructor
                // would delete it.
                dc.Detach();
                for (int y = 0; y < rect.Height(); ++y)
                    for (int x = 0; x < rect.Width(); ++x) redPixels += canvas.rgb(x, y) == 0xDC0000u;
            }
            // Set even when no menu was found; redPixels then stays 0 and the last expectation
            // fails.
            manager.SetPendingFlag();
            return true;
        });
        ::PostMessage(stepper, kStep, 0, 0);
        // The step is queued before the click, because the menu's loop runs inside these sends and
        // has to find the message waiting.
        f.crumb.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(arrow.x, arrow.y));
        f.crumb.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(arrow.x, arrow.y));
        EXPECT_EQ(imageSize, expected) << "the control's image size with its margin";
        EXPECT_GE(rowHeight, expected.cy + 4) << "a row around the image";
        // An exact count also fails when the image is clipped, stretched or drawn twice at
        // different places.
        EXPECT_EQ(redPixels, kSide * kSide) << "the item's whole image, drawn by the control";
        ::DestroyWindow(stepper);
        // The list is declared after the fixture and so destroyed first; the control must let go
        // of its handle before that.
        f.Send(BCCM_SETIMAGELIST, 0, 0);
    }
    KTMenuOptions::MenuShadows() = TRUE;
    CKTPopupMenu::SetAnimationType(CKTPopupMenu::kSystemAnimation);
    CKTVisualManager::DestroyCurrent();
}

}  // namespace

// The application's ribbon with its application button in the scenic look
// under the 2012 studio look: the bar asks the look for the application tab
// behind the button (the accent), and a button with a label has the look
// write it in capitals instead of showing its image; without a label it
// shows a small image and the menu arrow.
#include <gtest/gtest.h>

#include <afx.h>

#include <memory>

#include "platform/testkit/PixelCanvas.h"
#include "platform/afxgdi/Dc.h"
#include "tests/toolkit/ribbon/RibbonFrameHost.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "tests/toolkit/ribbon/ScopedStudioLook.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

namespace {

namespace rf = ribbon_fixture;
using Look = CKTVisualManagerVS2012;

using ribbon_fixture::ScopedStudioLook;

COLORREF ScenicPixelAt(marlevo::testkit::PixelCanvas& canvas, int x, int y)
{
    const uint32_t argb = canvas.rgb(x, y);
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// The bar's content painted on a canvas of its client size.
std::unique_ptr<marlevo::testkit::PixelCanvas> ScenicBarPainted(CKTRibbonBar& bar)
{
    CRect client;
    bar.GetClientRect(client);
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(client.Width(), -client.Height());
    CDC dc;
    dc.Attach(canvas->dc());
    bar.DrawContent(&dc);
    dc.Detach();
    return canvas;
}

TEST(KTRibbonBarScenicButton, ApplicationTabAndLabel)
{
    ScopedStudioLook studio;
    ASSERT_NE(studio.look, nullptr);
    rf::RibbonFrameHost host(96, 760, 420);
    CKTRibbonBar& bar = *host.bar;
    for (const BOOL scenic : {FALSE, TRUE}) {
        SCOPED_TRACE(scenic);
        bar.SetScenicLook(scenic);
        host.mainButton.SetScenicText(scenic ? "file" : "");
        host.frame->RecalcLayout();
        rf::RibbonFrameHost::Pump();
        const CRect button = host.mainButton.GetRect();
        ASSERT_FALSE(button.IsRectEmpty());
        const std::unique_ptr<marlevo::testkit::PixelCanvas> painted = ScenicBarPainted(bar);
        marlevo::testkit::PixelCanvas& canvas = *painted;
        // The button's own fill leaves its top two rows and right two columns;
        // the application tab fills them in the accent in the scenic look.
        const COLORREF corner = ScenicPixelAt(canvas, button.right - 1, button.top);
        EXPECT_EQ(corner == studio.look->m_clrAccent, scenic != FALSE);
        if (!scenic) continue;
        // The label: near-white pixels on the accent inside the button.
        int label = 0;
        for (int y = button.top + 2; y < button.bottom; ++y)
            for (int x = button.left; x < button.right - 2; ++x) label += ScenicPixelAt(canvas, x, y) == RGB(253, 253, 253);
        EXPECT_GT(label, 10);
    }
}

// Without a label the scenic tab shows a small image: the scenic one when
// it has one, else the button's own, in a 16-pixel square centred on the
// tab and moved left by half the menu arrow, which stands right of it in
// white.
TEST(KTRibbonBarScenicButton, ASmallImageAndTheMenuArrowWithoutALabel)
{
    ScopedStudioLook studio;
    ASSERT_NE(studio.look, nullptr);
    rf::RibbonFrameHost host(96, 760, 420);
    CKTRibbonBar& bar = *host.bar;
    ASSERT_TRUE(bar.IsScenicLook()) << "the 2012 look asks for the scenic layout";
    constexpr COLORREF kScenicRed = RGB(200, 0, 0);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CBitmap scenicImage;
    scenicImage.CreateBitmap(16, 16, 1, 32, nullptr);
    CBitmap* old = memory.SelectObject(&scenicImage);
    memory.FillSolidRect(CRect(0, 0, 16, 16), kScenicRed);
    memory.SelectObject(old);
    for (const bool withScenicImage : {false, true}) {
        SCOPED_TRACE(withScenicImage);
        if (withScenicImage)
            ASSERT_TRUE(host.mainButton.SetScenicImageFromBitmap(static_cast<HBITMAP>(scenicImage.GetSafeHandle())));
        host.frame->RecalcLayout();
        rf::RibbonFrameHost::Pump();
        const CRect button = host.mainButton.GetRect();
        ASSERT_FALSE(button.IsRectEmpty());
        const std::unique_ptr<marlevo::testkit::PixelCanvas> painted = ScenicBarPainted(bar);
        marlevo::testkit::PixelCanvas& canvas = *painted;
        const int glyph = CMenuGlyphs::GlyphSize().cx;
        const CPoint centre = button.CenterPoint();
        const CRect square(centre.x - 8 - glyph / 2, centre.y - 8, centre.x + 8 - glyph / 2, centre.y + 8);
        EXPECT_EQ(ScenicPixelAt(canvas, square.CenterPoint().x, square.CenterPoint().y) == kScenicRed, withScenicImage);
        int arrow = 0;
        for (int y = button.top; y < button.bottom; ++y)
            for (int x = square.right; x < square.right + glyph; ++x) arrow += ScenicPixelAt(canvas, x, y) == RGB(255, 255, 255);
        EXPECT_GT(arrow, 4) << "the white arrow right of the image";
        int red = 0;
        for (int y = button.top; y < button.bottom; ++y)
            for (int x = button.left; x < button.right; ++x) red += ScenicPixelAt(canvas, x, y) == kScenicRed;
        EXPECT_EQ(red, withScenicImage ? 16 * 16 : 0) << "the scenic image at its own size, nowhere else";
    }
}

}  // namespace

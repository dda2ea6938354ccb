// Bitmaps: creation, imaging sources, copies, drawing with opacity and
// interpolation, bitmap brushes and compatible render targets.
#include <windows.h>

#include <vector>

#include "platform/wic/WinCodec.h"
#include "tests/platform/d2d/D2DFixture.h"

namespace marlevo::d2d_test {
namespace {

using D2DBitmap = D2DTest;

// A 2 x 2 bitmap of four colours, premultiplied.
Ref<ID2D1Bitmap> Quad(ID2D1RenderTarget* target, FLOAT dpi = 96)
{
    // Row by row: red and green on top, blue and a half-transparent pixel below. In the last one
    // each colour equals the alpha of 0x80, which in premultiplied form is white at half coverage.
    const uint32_t pixels[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80808080u};
    const D2D1_BITMAP_PROPERTIES properties{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, dpi, dpi};
    Ref<ID2D1Bitmap> bitmap;
    // The pitch of 8 is two pixels of 4 bytes. The check is an EXPECT because gtest's ASSERT
    // macros return without a value and cannot be used in a function that returns one; after a
    // failure the caller may get an empty reference.
    EXPECT_EQ(target->CreateBitmap({2, 2}, pixels, 8, &properties, &bitmap), S_OK);
    return bitmap;
}

TEST_F(D2DBitmap, CreationKeepsSizeFormatAndDpi)
{
    PixelCanvas canvas(8, -8);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    // At 192 dpi two pixels make one DIP, so GetPixelSize() answers 2 while GetSize() answers 1.
    auto bitmap = Quad(target.get(), 192);
    EXPECT_EQ(bitmap->GetPixelSize().width, 2u);
    EXPECT_FLOAT_EQ(bitmap->GetSize().width, 1);
    FLOAT dpiX = 0, dpiY = 0;
    bitmap->GetDpi(&dpiX, &dpiY);
    EXPECT_FLOAT_EQ(dpiY, 192);
    EXPECT_EQ(bitmap->GetPixelFormat().alphaMode, D2D1_ALPHA_MODE_PREMULTIPLIED);
    // Each failing row breaks one rule: straight alpha is not supported, a width of 0 is invalid,
    // a pitch of 12 is shorter than a row of 4 * 4 = 16 bytes, and a width of 20000 is too large
    // although its pitch of 80000 is right.
    struct Case {
        D2D1_SIZE_U size;
        D2D1_ALPHA_MODE alpha;
        UINT32 pitch;
        HRESULT expected;
    } cases[] = {
        {{4, 4}, D2D1_ALPHA_MODE_IGNORE, 16, S_OK},
        {{4, 4}, D2D1_ALPHA_MODE_STRAIGHT, 16, D2DERR_UNSUPPORTED_PIXEL_FORMAT},
        {{0, 4}, D2D1_ALPHA_MODE_PREMULTIPLIED, 16, E_INVALIDARG},
        {{4, 4}, D2D1_ALPHA_MODE_PREMULTIPLIED, 12, E_INVALIDARG},
        {{20000, 1}, D2D1_ALPHA_MODE_PREMULTIPLIED, 80000, E_INVALIDARG},
    };
    // Large enough for the widest case, 20000 pixels in one row, so every case's size and pitch
    // stay inside the buffer.
    std::vector<uint32_t> data(20000, 0x11223344u);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << " " << c.alpha << " " << c.pitch);
        const D2D1_BITMAP_PROPERTIES properties{{DXGI_FORMAT_B8G8R8A8_UNORM, c.alpha}, 96, 96};
        Ref<ID2D1Bitmap> made;
        EXPECT_EQ(target->CreateBitmap(c.size, data.data(), c.pitch, &properties, &made), c.expected);
    }
}

TEST_F(D2DBitmap, DrawBitmapWithSourceDestinationOpacityAndNearest)
{
    PixelCanvas canvas(20, -20);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    auto bitmap = Quad(target.get());
    target->BeginDraw();
    // Each source pixel becomes a 5 x 5 block.
    target->DrawBitmap(bitmap.get(), D2D1::RectF(0, 0, 10, 10), 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
                       nullptr);
    // Only the green pixel, at half opacity.
    const D2D1_RECT_F green = D2D1::RectF(1, 0, 2, 1);
    // The source rectangle cuts out the top right pixel and stretches it over a 10 x 10 block. At
    // half opacity over white, green stays at 255 while red and blue drop to about 128.
    target->DrawBitmap(bitmap.get(), D2D1::RectF(10, 10, 20, 20), 0.5f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
                       &green);
    ASSERT_EQ(target->EndDraw(), S_OK);
    EXPECT_TRUE(canvas.rectIs({0, 0, 5, 5}, 0xFF0000));
    EXPECT_TRUE(canvas.rectIs({5, 0, 10, 5}, 0x00FF00));
    EXPECT_TRUE(canvas.rectIs({0, 5, 5, 10}, 0x0000FF));
    // Half-transparent grey over white.
    EXPECT_NEAR(R(canvas.pixel(7, 7)), 0x80 + 0x7F, 2);
    EXPECT_NEAR(G(canvas.pixel(15, 15)), 255, 1);
    EXPECT_NEAR(R(canvas.pixel(15, 15)), 128, 2);
    // The top right quarter lies outside both destinations and must keep the canvas's white.
    EXPECT_TRUE(canvas.rectIs({10, 0, 20, 10}, 0xFFFFFF));
}

TEST_F(D2DBitmap, ImagingSourcesBecomePremultipliedBitmaps)
{
    // COM has to be initialised before the imaging factory can be created. The inner block makes
    // the references release their objects before CoUninitialize runs.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        Ref<IWICImagingFactory> imaging;
        ASSERT_EQ(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&imaging)),
                  S_OK);
        // A straight-alpha source: half-transparent red.
        BITMAPINFO info{};
        // The height of -1 makes it a top-down bitmap, here of a single 32-bit pixel.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        *static_cast<uint32_t*>(bits) = 0x80FF0000u;
        Ref<IWICBitmap> source;
        // WICBitmapUseAlpha marks the colours as straight, not yet multiplied by alpha, so the
        // conversion to a premultiplied bitmap has work to do.
        ASSERT_EQ(imaging->CreateBitmapFromHBITMAP(dib, nullptr, WICBitmapUseAlpha, &source), S_OK);
        DeleteObject(dib);
        // The canvas starts fully transparent and the target keeps alpha, so the drawn pixel is
        // the bitmap's own value with nothing mixed in.
        PixelCanvas canvas(4, -4, 0x00000000u);
        Ref<ID2D1DCRenderTarget> target;
        Bind(target, canvas, D2D1_ALPHA_MODE_PREMULTIPLIED);
        Ref<ID2D1Bitmap> bitmap;
        ASSERT_EQ(target->CreateBitmapFromWicBitmap(source.get(), nullptr, &bitmap), S_OK);
        EXPECT_EQ(bitmap->GetPixelFormat().alphaMode, D2D1_ALPHA_MODE_PREMULTIPLIED);
        target->BeginDraw();
        target->DrawBitmap(bitmap.get(), D2D1::RectF(0, 0, 4, 4), 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
                           nullptr);
        ASSERT_EQ(target->EndDraw(), S_OK);
        // Red was 0xFF at alpha 0x80; multiplied by that alpha it becomes 0x80, while the alpha
        // itself is unchanged.
        EXPECT_EQ(canvas.pixel(1, 1), 0x80800000u);
    }
    CoUninitialize();
}

TEST_F(D2DBitmap, CopiesCheckBothRectangles)
{
    PixelCanvas canvas(4, -4);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    auto source = Quad(target.get());
    Ref<ID2D1Bitmap> copy;
    // No pixels are given, so the bitmap has to start out transparent: the count at the end
    // expects its other eight pixels to leave the canvas white.
    ASSERT_EQ(target->CreateBitmap({3, 3}, nullptr, 0, nullptr, &copy), S_OK);
    // Takes the blue pixel at the bottom left of the source and puts it in the last column, middle
    // row of the 3 x 3 copy.
    const D2D1_POINT_2U at{2, 1};
    const D2D1_RECT_U blue{0, 1, 1, 2};
    ASSERT_EQ(copy->CopyFromBitmap(&at, source.get(), &blue), S_OK);
    // Two pixels starting at x = 2 would reach x = 4 in a bitmap only 3 wide. The copy is refused
    // as a whole, not clipped.
    const D2D1_POINT_2U outside{2, 2};
    const D2D1_RECT_U two{0, 0, 2, 1};
    EXPECT_EQ(copy->CopyFromBitmap(&outside, source.get(), &two), E_INVALIDARG);
    // Here the source is the one exceeded: its right edge of 3 lies past a width of 2. A null
    // destination point means the origin.
    const D2D1_RECT_U beyond{1, 1, 3, 2};
    EXPECT_EQ(copy->CopyFromBitmap(nullptr, source.get(), &beyond), E_INVALIDARG);
    // Drawn 1:1, the copied pixel shows where it went and nothing else changed.
    target->BeginDraw();
    target->DrawBitmap(copy.get(), nullptr, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, nullptr);
    ASSERT_EQ(target->EndDraw(), S_OK);
    EXPECT_EQ(canvas.rgb(2, 1), 0x0000FFu);
    // All 16 canvas pixels but the blue one are still white, so the two refused copies wrote
    // nothing.
    EXPECT_EQ(canvas.count(0xFFFFFF), 15);
}

TEST_F(D2DBitmap, CompatibleTargetsDrawIntoTheirBitmap)
{
    PixelCanvas canvas(20, -20);
    Ref<ID2D1DCRenderTarget> target;
    Bind(target, canvas);
    // Has to come before the compatible target is created, which takes its dpi from this one.
    target->SetDpi(192, 192);
    Ref<ID2D1BitmapRenderTarget> offscreen;
    const D2D1_SIZE_F size{5, 5};
    ASSERT_EQ(target->CreateCompatibleRenderTarget(&size, nullptr, nullptr, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_GDI_COMPATIBLE,
                                                   &offscreen),
              S_OK);
    EXPECT_EQ(offscreen->GetPixelSize().width, 10u) << "5 DIPs at 192 DPI";
    EXPECT_EQ(offscreen->GetPixelFormat().alphaMode, D2D1_ALPHA_MODE_PREMULTIPLIED);
    // The brush is made by the offscreen target, since it is used for drawing there.
    auto red = Solid(offscreen.get(), 0xFF0000);
    offscreen->BeginDraw();
    offscreen->Clear(D2D1::ColorF(0, 0.0f));
    // In DIPs: 2.5 x 5 at 192 dpi covers 5 x 10 pixels, the left half of the bitmap. The right
    // half keeps the transparent clear colour.
    offscreen->FillRectangle(D2D1::RectF(0, 0, 2.5f, 5), red.get());
    ASSERT_EQ(offscreen->EndDraw(), S_OK);
    Ref<ID2D1Bitmap> bitmap;
    ASSERT_EQ(offscreen->GetBitmap(&bitmap), S_OK);
    target->BeginDraw();
    // Without a destination rectangle the bitmap is drawn at its own size from the origin. Both
    // sides use 192 dpi, so its 10 x 10 pixels land one to one, and the red half gives the 5 * 10
    // = 50 pixels counted below.
    target->DrawBitmap(bitmap.get(), nullptr, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, nullptr);
    ASSERT_EQ(target->EndDraw(), S_OK);
    EXPECT_TRUE(canvas.rectIs({0, 0, 5, 10}, 0xFF0000));
    EXPECT_TRUE(canvas.rectIs({5, 0, 10, 10}, 0xFFFFFF)) << "the transparent half shows the DC";
    EXPECT_EQ(canvas.count(0xFF0000), 50);
    // As with CreateBitmap, a straight-alpha format is refused for a compatible target.
    Ref<ID2D1BitmapRenderTarget> straight;
    const D2D1_PIXEL_FORMAT wrong{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_STRAIGHT};
    EXPECT_EQ(target->CreateCompatibleRenderTarget(nullptr, nullptr, &wrong, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE,
                                                   &straight),
              D2DERR_UNSUPPORTED_PIXEL_FORMAT);
}

}  // namespace
}  // namespace marlevo::d2d_test

/*
 * Builds test bitmaps whose colours tell which skin and frame they came from, and reads them back
 * from painted canvases. MakeSkin, MakeImages and MakeImageRows fill strips with FrameColor, and
 * FrameAt searches for the same colours. Painted supplies the canvas, and DiffCount compares two
 * of them.
 */
#include "SkinFixtures.h"

#include <cstdint>

#include "ThemeTestSupport.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/graphics/KTControlRenderer.h"
#include "toolkit/graphics/KTToolBarImages.h"

namespace skintest {

namespace {

// A top-down 32-bit bitmap, opaque, each pixel from the painter.
template <typename Painter>
HBITMAP PaintedBitmap(int width, int height, Painter paint)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts row 0 first in memory, so y * width + x addresses the pixel directly;
    // 32-bit rows have no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = paint(x, y);
            // COLORREF keeps red in its low byte while the bitmap wants blue there, so the
            // channels are reordered.
            pixels[y * width + x] = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    }
    return bitmap;
}

}  // namespace

// Skin 2, frame 3 gives RGB(8, 76, 198). Green steps by 12 and stays within a byte up to frame 17.
COLORREF FrameColor(int skin, int frame) { return RGB(skin * 4, 40 + frame * 12, 200 - skin); }

// Stacks the frames downwards: with a height of 10, rows 20 to 29 carry frame 2. The corners serve
// as both of the last two rectangles passed on.
void MakeSkin(CKTControlRenderer& renderer, int skin, int frames, CSize size, CRect corners)
{
    HBITMAP strip = PaintedBitmap(size.cx, size.cy * frames, [&](int, int y) { return FrameColor(skin, y / size.cy); });
    renderer.Create(CKTControlRendererParams(strip, CKTControlRendererParams::kNoTransparentColor,
                                             CRect(CPoint(0, 0), size), corners, corners));
    ::DeleteObject(strip);
}

// Lays the images side by side, so x picks the frame; MakeImageRows stacks them instead.
void MakeImages(CKTToolBarImages& images, int skin, int count, CSize size)
{
    HBITMAP strip = PaintedBitmap(size.cx * count, size.cy, [&](int x, int) { return FrameColor(skin, x / size.cx); });
    images.Clear();
    images.SetImageSize(size);
    images.AttachBitmap(strip, size);
}

void MakeImageRows(CKTToolBarImages& images, int skin, int rows, CSize size)
{
    HBITMAP strip = PaintedBitmap(size.cx, size.cy * rows, [&](int, int y) { return FrameColor(skin, y / size.cy); });
    images.Clear();
    images.SetImageSize(size);
    images.AttachBitmap(strip, size);
}

// Tries frames 0 to 15 and needs an exact match, so a blended pixel or one from a higher frame
// usually gives -1.
int FrameAt(const marlevo::testkit::PixelCanvas& canvas, int skin, int x, int y)
{
    for (int frame = 0; frame < 16; ++frame)
        if (canvas.rgb(x, y) == marlevo::testkit::PixelOf(FrameColor(skin, frame))) return frame;
    return -1;
}

std::unique_ptr<marlevo::testkit::PixelCanvas> Painted(const std::function<void(CDC*)>& paint, int width, int height,
                                                       uint32_t background)
{
    auto canvas = std::make_unique<marlevo::testkit::PixelCanvas>(width, -height, background);
    themetest::DcOf dc(canvas->dc());
    paint(dc.get());
    return canvas;
}

// Walks the size of the first canvas, so both must have the same size.
int DiffCount(const marlevo::testkit::PixelCanvas& a, const marlevo::testkit::PixelCanvas& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.rgb(x, y) != b.rgb(x, y) ? 1 : 0;
    return count;
}

}  // namespace skintest

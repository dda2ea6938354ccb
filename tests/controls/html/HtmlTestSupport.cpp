/*
 * Builds, reads back and saves small bitmaps for the tests, and names the files they use. Pixels
 * travel as one vector of 0xRRGGBB values, top row first, with pixel (x, y) at y * width + x, so
 * what ReadBitmap returns can go straight into MakeBitmap or WriteBmpFile. The functions share no
 * state, and a bitmap they create belongs to the caller.
 */
#include "HtmlTestSupport.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/testkit/ImageCompare.h"

namespace htmltest {

HBITMAP MakeBitmap(int width, int height, const std::vector<uint32_t>& pixels)
{
    BITMAPINFO info{};
    // The negative height makes the rows run from the top down. Rows of 32-bit pixels have no
    // padding, so the vector can be copied in one piece, but it must not hold more than width *
    // height pixels.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits)
        std::memcpy(bits, pixels.data(), pixels.size() * sizeof(uint32_t));
    return bitmap;
}

HBITMAP MakeBlockBitmap(int width, int height, uint32_t fill, const RECT& block, uint32_t blockColor)
{
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), fill);
    for (int y = block.top; y < block.bottom; ++y)
        for (int x = block.left; x < block.right; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = blockColor;
    return MakeBitmap(width, height, pixels);
}

std::vector<uint32_t> ReadBitmap(HBITMAP bitmap, int width, int height)
{
    marlevo::testkit::PixelCanvas canvas(width, -height, 0);
    HDC dc = CreateCompatibleDC(canvas.dc());
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(canvas.dc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // The bitmap has to leave the DC before the DC goes, so the caller can select or delete it
    // again.
    SelectObject(dc, old);
    DeleteDC(dc);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(canvas.pixel(x, y));
    return pixels;
}

std::string GoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/controls/html/golden/" + name + ".png";
}

std::string TempPath(const std::string& name)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return marlevo::testkit::TestOutputFolder() + "/" + (test ? test->name() : "html") + "_" + name;
}

bool WriteBmpFile(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels)
{
    // Rows of 24-bit pixels are padded to 4 bytes: a width of 5 needs 15 and takes 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    const uint32_t imageSize = uint32_t(stride * height);
    std::vector<uint8_t> file(54 + imageSize, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&file[at], &v, 2); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, imageSize);
    for (int y = 0; y < height; ++y) {
        // A positive height in the header means bottom-up rows, so row 0 goes last.
        uint8_t* row = &file[54 + size_t(height - 1 - y) * size_t(stride)];
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
            row[x * 3] = uint8_t(p);
            row[x * 3 + 1] = uint8_t(p >> 8);
            row[x * 3 + 2] = uint8_t(p >> 16);
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return bool(out);
}

}  // namespace htmltest

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <windows.h>

#include "platform/testkit/PixelCanvas.h"

using marlevo::testkit::PixelCanvas;

namespace {

// A BITMAPINFO with room for a 16-entry colour table.
struct Info16 {
    BITMAPINFOHEADER header;
    RGBQUAD colors[16];
};

Info16 MakeInfo(int width, int height, int bpp, DWORD compression, DWORD sizeImage)
{
    Info16 info{};
    info.header = {sizeof(BITMAPINFOHEADER), width, height, 1, WORD(bpp), compression, sizeImage, 0, 0, 3, 0};
    info.colors[0] = {0, 0, 0, 0};        // black
    info.colors[1] = {0, 0, 255, 0};      // red
    info.colors[2] = {255, 0, 0, 0};      // blue
    return info;
}

std::vector<std::string> Rows(const PixelCanvas& c)
{
    std::vector<std::string> rows;
    for (int y = 0; y < 3; ++y) {
        std::string row;
        for (int x = 0; x < 4; ++x) {
            const uint32_t p = c.rgb(x, y);
            row += p == 0xFF0000u ? 'R' : p == 0x0000FFu ? 'B' : p == 0 ? 'k' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(GdiDibRle, Rle8RunsAbsoluteRunsDeltaAndEnd)
{
    // Bottom-up 4x3: bottom row R R R R; middle row B R (absolute run, padded) then end of line;
    // top row: delta over two pixels, then B, then end of bitmap.
    const uint8_t data[] = {4, 1,  0, 0,             // RRRR, end of line
                            0, 3, 2, 1, 2, 0,        // absolute B R B, pad
                            0, 0,                    // end of line
                            0, 2, 2, 0, 1, 2, 0, 1};  // delta (2, 0), B, end
    Info16 info = MakeInfo(4, 3, 8, BI_RLE8, sizeof data);
    PixelCanvas c(4, -3, 0x00123456u);
    ASSERT_EQ(StretchDIBits(c.dc(), 0, 0, 4, 3, 0, 0, 4, 3, data, reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_RGB_COLORS, SRCCOPY),
              3);
    EXPECT_EQ(Rows(c), (std::vector<std::string>{"kkBk", "BRBk", "RRRR"}));
}

TEST(GdiDibRle, Rle4AlternatesNibbles)
{
    const uint8_t data[] = {4, 0x12, 0, 0,  // R B R B
                            0, 4, 0x21, 0x12, 0, 0,  // absolute B R R B
                            3, 0x11, 0, 1};  // R R R, end
    Info16 info = MakeInfo(4, 3, 4, BI_RLE4, sizeof data);
    HBITMAP bm = CreateBitmap(4, 3, 1, 32, nullptr);
    ASSERT_EQ(SetDIBits(nullptr, bm, 0, 3, data, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 3);
    PixelCanvas c(4, -3, 0x00123456u);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, bm);
    BitBlt(c.dc(), 0, 0, 4, 3, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(bm);
    EXPECT_EQ(Rows(c), (std::vector<std::string>{"RRRk", "BRRB", "RBRB"}));
}

TEST(GdiDibRle, BadRunLengthDataIsRefusedOrCutOffNeverOverrun)
{
    PixelCanvas c(4, -3, 0x00123456u);
    struct Case {
        std::vector<uint8_t> data;
        bool accepted;
        const char* why;
    };
    const Case cases[] = {
        {{0, 200, 1, 2}, false, "absolute run longer than the data"},
        {{0, 2, 5}, false, "delta cut short"},
        {{255, 1, 255, 1, 0, 2, 200, 200, 9, 1, 0, 1}, true, "runs past the row and rows past the top are cut"},
    };
    for (const Case& k : cases) {
        Info16 info = MakeInfo(4, 3, 8, BI_RLE8, DWORD(k.data.size()));
        const int scans = StretchDIBits(c.dc(), 0, 0, 4, 3, 0, 0, 4, 3, k.data.data(),
                                        reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(scans != 0, k.accepted) << k.why;
    }
    // Top-down or size-less run-length bitmaps are invalid, and sections are never compressed.
    const uint8_t end[] = {0, 1};
    Info16 topDown = MakeInfo(4, -3, 8, BI_RLE8, sizeof end);
    EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 4, 3, 0, 0, 4, 3, end, reinterpret_cast<BITMAPINFO*>(&topDown),
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    Info16 noSize = MakeInfo(4, 3, 8, BI_RLE8, 0);
    EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 4, 3, 0, 0, 4, 3, end, reinterpret_cast<BITMAPINFO*>(&noSize),
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    Info16 section = MakeInfo(4, 3, 8, BI_RLE8, sizeof end);
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&section), DIB_RGB_COLORS, &bits, nullptr, 0),
              nullptr);
}

TEST(GdiDibPalColors, IndicesGoThroughTheDefaultPalette)
{
    struct {
        BITMAPINFOHEADER header;
        WORD indices[4];
    } info{};
    info.header = {sizeof(BITMAPINFOHEADER), 4, -1, 1, 8, BI_RGB, 0, 0, 0, 4, 0};
    info.indices[0] = 13;  // red
    info.indices[1] = 16;  // blue
    info.indices[2] = 8;   // the pale green static colour
    info.indices[3] = 20 + 19;  // past the table: wraps to white
    const uint8_t pixels[4] = {0, 1, 2, 3};
    PixelCanvas c(4, -1, 0);
    ASSERT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 4, 1, 0, 0, 0, 1, pixels, reinterpret_cast<BITMAPINFO*>(&info),
                                DIB_PAL_COLORS),
              1);
    EXPECT_EQ(c.rgb(0, 0), 0xFF0000u);
    EXPECT_EQ(c.rgb(1, 0), 0x0000FFu);
    EXPECT_EQ(c.rgb(2, 0), 0xC0DCC0u);
    EXPECT_EQ(c.rgb(3, 0), 0xFFFFFFu);
    EXPECT_EQ(SetDIBitsToDevice(c.dc(), 0, 0, 4, 1, 0, 0, 0, 1, pixels, reinterpret_cast<BITMAPINFO*>(&info), 7), 0);
}

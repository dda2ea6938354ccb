/*
 * Checks how DIB sections store their pixels and how bitmaps, brushes and DCs behave as GDI
 * objects. The DIB tests write through the bits pointer and read back through GetPixel or
 * GetDIBits, so memory layout and drawing view have to agree on stride, row order and colour
 * order. Later tests cover zeroed memory for new bitmaps, handles that outlive their object,
 * selection into memory DCs and the SaveDC stack. A bitmap has to leave its DC before it can be
 * deleted, which fixes the order of the cleanup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <windows.h>

namespace {

// Laid out like a BITMAPINFO but with room for 256 colours, the most an 8-bit DIB can use, so it
// can be cast to one.
struct PaletteInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

// A DIB section of the given depth whose colour table (for 8 bits or less) holds
// red at index 1 and blue at the last index.
HBITMAP MakeDib(int width, int height, int bpp, void** bits, PaletteInfo& info)
{
    // Callers pass the structure uninitialised. Zeroing also leaves biClrUsed at 0, which means a
    // full table of 2^bpp entries.
    std::memset(&info, 0, sizeof info);
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(bpp);
    info.header.biCompression = BI_RGB;
    if (bpp <= 8) {
        const int n = 1 << bpp;
        info.colors[0] = RGBQUAD{0, 0, 0, 0};
        info.colors[1] = RGBQUAD{0, 0, 255, 0};
        // Has to follow the line for index 1: at 1 bit per pixel n - 1 is 1 as well, and blue
        // replaces red.
        info.colors[n - 1] = RGBQUAD{255, 0, 0, 0};
    }
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, bits, nullptr, 0);
}

// Writes the pixel value `index` (palette index, or a packed colour) at (x, storedRow).
void PutStored(uint8_t* bits, int stride, int bpp, int x, int row, uint32_t value)
{
    uint8_t* r = bits + size_t(row) * size_t(stride);
    switch (bpp) {
    // The leftmost pixel is the highest bit: x = 12 goes to byte 1, shifted by 7 - 4 = 3. The OR
    // does not clear old bits, so the 1-bit and 4-bit cases need a pixel that is still 0.
    case 1: r[x / 8] |= uint8_t((value & 1) << (7 - x % 8)); break;
    // The even pixel of a pair takes the high half of the byte.
    case 4: r[x / 2] |= uint8_t((value & 0xF) << (x % 2 ? 0 : 4)); break;
    case 8: r[x] = uint8_t(value); break;
    case 16: r[2 * x] = uint8_t(value); r[2 * x + 1] = uint8_t(value >> 8); break;
    case 24: r[3 * x] = uint8_t(value); r[3 * x + 1] = uint8_t(value >> 8); r[3 * x + 2] = uint8_t(value >> 16); break;
    case 32: std::memcpy(r + 4 * x, &value, 4); break;
    }
}

}  // namespace

TEST(GdiDib, StrideAndOrientationForAllDepths)
{
    struct Case {
        int bpp;
        uint32_t stored;   // value written through the bits pointer
        COLORREF expected; // what GetPixel reads back
    };
    const Case cases[] = {
        {1, 1, RGB(0, 0, 255)},  // index 1 is also the last index of a 2-colour table
        {4, 15, RGB(0, 0, 255)},
        {8, 1, RGB(255, 0, 0)},
        {16, 0x7C00, RGB(255, 0, 0)},  // 5-5-5: red in bits 10..14
        {24, 0x0000FF, RGB(0, 0, 255)},  // stored B, G, R
        {32, 0x00FF00, RGB(0, 255, 0)},
    };
    // An odd width makes padding matter: 13 pixels of 24 bits fill 39 bytes, and the stride rounds
    // that up to 40.
    const int width = 13, height = 5;
    for (const Case& c : cases) {
        for (int sign : {1, -1}) {
            PaletteInfo info;
            void* bits = nullptr;
            HBITMAP bmp = MakeDib(width, sign * height, c.bpp, &bits, info);
            ASSERT_NE(bmp, nullptr);
            ASSERT_NE(bits, nullptr);
            const int stride = ((width * c.bpp + 31) / 32) * 4;
            DIBSECTION ds{};
            ASSERT_EQ(GetObject(bmp, sizeof ds, &ds), int(sizeof ds));
            EXPECT_EQ(ds.dsBm.bmWidthBytes, stride) << c.bpp;
            EXPECT_EQ(ds.dsBm.bmBits, bits);
            // First stored row is the bottom scan line of a bottom-up DIB.
            PutStored(static_cast<uint8_t*>(bits), stride, c.bpp, 12, 0, c.stored);
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, bmp);
            const int imageRow = sign > 0 ? height - 1 : 0;
            EXPECT_EQ(GetPixel(dc, 12, imageRow), c.expected) << c.bpp << " bpp, sign " << sign;
            // The left neighbour must stay black, which would catch a write to the wrong bit,
            // nibble or byte.
            EXPECT_EQ(GetPixel(dc, 11, imageRow), RGB(0, 0, 0)) << c.bpp;
            SelectObject(dc, old);
            DeleteDC(dc);
            DeleteObject(bmp);
        }
    }
}

TEST(GdiDib, GetDIBitsConvertsBetweenDepthsAndOrders)
{
    PaletteInfo info;
    void* bits = nullptr;
    HBITMAP bmp = MakeDib(3, 2, 32, &bits, info);  // bottom-up
    uint32_t* px = static_cast<uint32_t*>(bits);
    px[0] = 0x00112233;  // bottom-left
    // Index 5 is stored row 1, column 2, and in a bottom-up section of two rows stored row 1 is
    // the top one.
    px[5] = 0x00AABBCC;  // top-right
    BITMAPINFO want{};
    want.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    want.bmiHeader.biWidth = 3;
    want.bmiHeader.biHeight = -2;  // ask top-down
    want.bmiHeader.biPlanes = 1;
    want.bmiHeader.biBitCount = 24;
    want.bmiHeader.biCompression = BI_RGB;
    // Three 24-bit pixels take 9 bytes, padded to 12 per row. The last pixel of row 0 therefore
    // starts at byte 6 and row 1 at byte 12.
    uint8_t out[2 * 12] = {};
    HDC screen = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDIBits(screen, bmp, 0, 2, out, &want, DIB_RGB_COLORS), 2);
    // Top-down: row 0 is the top row; its last pixel is 0xAABBCC stored as CC BB AA.
    EXPECT_EQ(out[6], 0xCC);
    EXPECT_EQ(out[7], 0xBB);
    EXPECT_EQ(out[8], 0xAA);
    EXPECT_EQ(out[12], 0x33);
    EXPECT_EQ(out[14], 0x11);
    DeleteDC(screen);
    DeleteObject(bmp);
}

TEST(GdiDib, CreateDibSectionRejectsBadHeaders)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 0;
    info.bmiHeader.biHeight = 4;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // Starts as something other than null, so the check below proves that a failed call resets the
    // pointer.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biBitCount = 7;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    info.bmiHeader.biBitCount = 32;
    // Each side is valid alone, but the image would need 2^42 bytes. In 32-bit arithmetic that
    // product wraps to 0, so the size must be computed in a wider type to be refused.
    info.bmiHeader.biWidth = 1 << 20;
    info.bmiHeader.biHeight = 1 << 20;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

// Pixels of a bitmap painted and deleted never show in a later bitmap of the
// same size: every new bitmap starts black, whichever memory it gets.
TEST(GdiDib, ANewBitmapStartsBlackAfterOneOfItsSizeWasPaintedAndDeleted)
{
    const struct {
        int width, height, bpp;
    } cases[] = {{8, 8, 32}, {180, 438, 32}, {256, 256, 8}};
    for (const auto& c : cases) {
        // The first round leaves painted memory behind, and the later ones can be given that same
        // memory again.
        for (int round = 0; round < 3; ++round) {
            PaletteInfo info;
            void* bits = nullptr;
            HBITMAP dib = MakeDib(c.width, c.height, c.bpp, &bits, info);
            ASSERT_NE(dib, nullptr) << c.width << "x" << c.height;
            const size_t bytes = size_t((c.width * c.bpp + 31) / 32 * 4) * size_t(c.height);
            const auto* bytesOf = static_cast<const uint8_t*>(bits);
            EXPECT_TRUE(std::all_of(bytesOf, bytesOf + bytes, [](uint8_t b) { return b == 0; }))
                << c.width << "x" << c.height << " round " << round;
            // Dirties the whole image, row padding included, just before it is released.
            std::memset(bits, 0xA5, bytes);
            DeleteObject(dib);
        }
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        // A device bitmap offers no bits pointer, so here two opposite corners are read through
        // the DC, and WHITENESS does the dirtying.
        for (int round = 0; round < 2; ++round) {
            HBITMAP bitmap = CreateCompatibleBitmap(screen, c.width, c.height);
            ASSERT_NE(bitmap, nullptr);
            HGDIOBJ old = SelectObject(memory, bitmap);
            EXPECT_EQ(GetPixel(memory, c.width - 1, c.height - 1), RGB(0, 0, 0)) << c.width << " round " << round;
            EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 0, 0)) << c.width << " round " << round;
            PatBlt(memory, 0, 0, c.width, c.height, WHITENESS);
            SelectObject(memory, old);
            DeleteObject(bitmap);
        }
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
}

TEST(GdiHandles, StaleHandleNeverReachesANewerObject)
{
    HBRUSH first = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_TRUE(DeleteObject(first));
    // The second brush may take the place the first one left, yet its handle must have another
    // value, or the old handle would reach it.
    HBRUSH second = CreateSolidBrush(RGB(4, 5, 6));
    EXPECT_NE(first, second);
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_FALSE(DeleteObject(first));
    LOGBRUSH lb{};
    // Confirms that the refused second delete of first did no harm to the newer brush.
    EXPECT_EQ(GetObject(second, sizeof lb, &lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(4, 5, 6));
    EXPECT_EQ(GetObjectType(second), DWORD(OBJ_BRUSH));
    DeleteObject(second);
}

TEST(GdiHandles, BitmapLivesInOneMemoryDcAtATime)
{
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
    // A new memory DC already holds a default bitmap, so the handle returned is not null.
    HGDIOBJ oldA = SelectObject(a, bmp);
    EXPECT_NE(oldA, nullptr);
    EXPECT_EQ(SelectObject(b, bmp), nullptr);
    EXPECT_FALSE(DeleteObject(bmp)) << "a selected bitmap stays";
    // Putting the default bitmap back frees bmp, and the other DC can take it now.
    SelectObject(a, oldA);
    EXPECT_NE(SelectObject(b, bmp), nullptr);
    // bmp is still selected in b; deleting that DC releases it, so the DeleteObject below
    // succeeds.
    DeleteDC(a);
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bmp));
}

TEST(GdiHandles, SaveAndRestoreBringBackTheState)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 1, 1));
    const int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SetTextColor(dc, RGB(2, 2, 2));
    SetBkMode(dc, TRANSPARENT);
    SaveDC(dc);
    SetTextColor(dc, RGB(3, 3, 3));
    // A negative argument counts back from the newest save, so -1 undoes just the second SaveDC.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(2, 2, 2));
    // A positive argument names a saved level. Restoring it also removes it from the stack, so
    // level 1 cannot be restored again below.
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
    // The mode was changed after the first save, so the restore brings back the default, OPAQUE.
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing left to restore";
    DeleteDC(dc);
}

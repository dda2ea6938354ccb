// Small 32-bit bitmaps for the image store's tests.
#pragma once

#include <cstring>

#include <windows.h>

#include "toolkit/core/DrawManager.h"
#include "toolkit/graphics/KTBitmapBits.h"

namespace toolbartest {

// A 32-bit DIB whose pixel (x, y) is fill(x, y), premultiplied BGRA.
template <typename Fill>
HBITMAP Dib(int width, int height, Fill fill)
{
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(width, height), nullptr);
    CKTBitmapBits bits;
    bits.AttachBitmap(bitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const DWORD value = fill(x, y);
            std::memcpy(bits.Row(y) + x * 4, &value, 4);
        }
    return bitmap;
}

// Blue-green-red-alpha of a pixel of a 32-bit bitmap, in display rows.
inline DWORD PixelAt(HBITMAP bitmap, int x, int y)
{
    CKTBitmapBits bits;
    if (!bits.AttachBitmap(bitmap) || bits.BytesPerPixel() != 4) return 0xDEADBEEF;
    DWORD value = 0;
    std::memcpy(&value, bits.Row(y) + x * 4, 4);
    return value;
}

}  // namespace toolbartest

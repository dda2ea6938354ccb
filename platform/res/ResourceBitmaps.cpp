#include "platform/res/ResourceBitmaps.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/base/Path.h"
#include "platform/gdi/Gdi.h"
#include "platform/res/Resource.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr UINT kSupportedFlags = LR_DEFAULTCOLOR | LR_LOADFROMFILE | LR_DEFAULTSIZE | LR_CREATEDIBSECTION | LR_SHARED;

// A packed DIB (info header, colour table, bits) checked against its size.
struct PackedDib {
    const BITMAPINFO* info = nullptr;
    const BYTE* bits = nullptr;
};

bool ParsePackedDib(const BYTE* data, size_t size, PackedDib* dib)
{
    if (data == nullptr || size < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof header);
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biPlanes != 1) {
        return false;
    }
    size_t colours = header.biClrUsed;
    if (colours == 0 && header.biBitCount <= 8) colours = size_t{1} << header.biBitCount;
    if (header.biCompression == BI_BITFIELDS) colours = 3;
    const size_t tableEnd = header.biSize + colours * sizeof(RGBQUAD);
    const uint64_t height = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
    const uint64_t stride = ((static_cast<uint64_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) return false;
    if (tableEnd > size || stride * height > size - tableEnd) return false;
    dib->info = reinterpret_cast<const BITMAPINFO*>(data);
    dib->bits = data + tableEnd;
    return true;
}

HBITMAP DeviceBitmap(const PackedDib& dib)
{
    const BITMAPINFOHEADER& header = dib.info->bmiHeader;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    HBITMAP bitmap = CreateBitmap(header.biWidth, height, 1, header.biBitCount == 1 ? 1 : 32, nullptr);
    if (bitmap == nullptr) return nullptr;
    if (SetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), dib.bits, dib.info, DIB_RGB_COLORS) == 0) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

HBITMAP DibSection(const PackedDib& dib)
{
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, dib.info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) return bitmap;
    const BITMAPINFOHEADER& header = dib.info->bmiHeader;
    const size_t height = static_cast<size_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    const size_t stride = ((static_cast<size_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    std::memcpy(bits, dib.bits, stride * height);
    return bitmap;
}

HBITMAP FromPackedDib(const BYTE* data, size_t size, bool dibSection)
{
    // The headers are read as structures: give them an aligned copy (a file
    // places them after a 14-byte header).
    std::vector<uint32_t> aligned((size + sizeof(uint32_t) - 1) / sizeof(uint32_t));
    if (size > 0) std::memcpy(aligned.data(), data, size);
    PackedDib dib;
    if (!ParsePackedDib(reinterpret_cast<const BYTE*>(aligned.data()), size, &dib)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return dibSection ? DibSection(dib) : DeviceBitmap(dib);
}

bool ResourceBytes(HINSTANCE instance, LPCSTR name, const BYTE** data, size_t* size)
{
    HRSRC resource = FindResourceA(instance, name, RT_BITMAP);
    if (resource == nullptr) return false;
    *data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    *size = SizeofResource(instance, resource);
    return *data != nullptr;
}

}  // namespace

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    const BYTE* data = nullptr;
    size_t size = 0;
    if (!ResourceBytes(instance, name, &data, &size)) return nullptr;
    return FromPackedDib(data, size, false);
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags)
{
    if (type != IMAGE_BITMAP || (flags & ~kSupportedFlags) != 0 || cx != 0 || cy != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const bool dibSection = (flags & LR_CREATEDIBSECTION) != 0;
    if ((flags & LR_LOADFROMFILE) == 0) {
        const BYTE* data = nullptr;
        size_t size = 0;
        if (!ResourceBytes(instance, name, &data, &size)) return nullptr;
        return FromPackedDib(data, size, dibSection);
    }
    if (name == nullptr || IS_INTRESOURCE(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::ifstream in(HostPath(name), std::ios::binary);
    if (!in) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() <= kFileHeaderSize || file[0] != 'B' || file[1] != 'M') {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return FromPackedDib(file.data() + kFileHeaderSize, file.size() - kFileHeaderSize, dibSection);
}

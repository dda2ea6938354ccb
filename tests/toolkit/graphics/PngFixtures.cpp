/*
 * Produces PNG data in memory through libpng, or byte by byte for a file that stops after its
 * header, and reads and writes single pixels of DIB sections. WritePng prepares rows and palette,
 * hands them to WriteInto for the libpng calls, and collects the output through the Append
 * callback. The pixel helpers share PixelAddress, which hides whether a section is stored top-down
 * or bottom-up.
 */
#include "PngFixtures.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pngfixture {
namespace {

// Write callback for libpng: the I/O pointer is the vector that WritePng registered, so it has to
// outlive the write struct's use.
void Append(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

int ChannelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
    }
}

// Holds the libpng calls that can fail. The vectors belong to the caller, so a jump back to setjmp
// skips no destructor here.
bool WriteInto(png_structp png, png_infop info, const PngSpec& spec, std::vector<png_bytep>& rows,
               std::vector<png_color>& palette)
{
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // It has to be set before the first call that can fail.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    if (spec.gamma != 0.0) png_set_gAMA(png, info, spec.gamma);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    return true;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

}  // namespace

std::vector<uint8_t> WritePng(const PngSpec& spec)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Append, NoFlush);
    // Bits are rounded up to whole bytes per row: 3 grey pixels of 1 bit take (3 + 7) / 8 = 1
    // byte, 2 RGB pixels of 16 bits take (96 + 7) / 8 = 12.
    const size_t rowBytes = (size_t(spec.width) * size_t(ChannelsOf(spec.colorType)) * size_t(spec.bitDepth) + 7) / 8;
    // A copy, because libpng takes non-const row pointers and the spec is const. It must hold at
    // least rowBytes * height bytes, since the row pointers below are computed without a check.
    std::vector<uint8_t> pixels = spec.rows;
    std::vector<png_bytep> rows;
    for (int y = 0; y < spec.height; ++y) rows.push_back(pixels.data() + rowBytes * size_t(y));
    std::vector<png_color> palette;
    // Takes whole triples; one or two bytes left over at the end are ignored.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    const bool written = WriteInto(png, info, spec, rows, palette);
    // Destroyed before the throw, so a failed write does not leak the libpng structs.
    png_destroy_write_struct(&png, &info);
    if (!written) throw std::runtime_error("fixture PNG not written");
    return out;
}

uint32_t Crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction turns the lowest bit into a mask: 1 gives all ones and applies the
        // polynomial, 0 gives 0 and leaves just the shift.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<uint8_t> HeaderOnlyPng(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> chunk = {'I', 'H', 'D', 'R'};
    PutBigEndian(chunk, width);
    PutBigEndian(chunk, height);
    // Bit depth 8, colour type 6 (RGB with alpha), then compression, filter and interlace method
    // 0.
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    // The length counts the data alone, 4 + 4 + 5 = 13 bytes, while the CRC below covers the chunk
    // type as well.
    PutBigEndian(out, 13);
    out.insert(out.end(), chunk.begin(), chunk.end());
    PutBigEndian(out, Crc32(chunk.data(), chunk.size()));
    return out;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

BitmapShape ShapeOf(HBITMAP bitmap)
{
    DIBSECTION section{};
    // GetObject fills the whole DIBSECTION just for a DIB section. For other bitmaps the size
    // differs and the plain BITMAP below is used, whose height carries no storage order.
    if (GetObject(bitmap, sizeof section, &section) == int(sizeof section))
        return {section.dsBm.bmWidth, section.dsBmih.biHeight, section.dsBm.bmBitsPixel};
    BITMAP plain{};
    if (GetObject(bitmap, sizeof plain, &plain) == int(sizeof plain)) return {plain.bmWidth, plain.bmHeight, plain.bmBitsPixel};
    return {};
}

namespace {
// Finds the first byte of a pixel, or returns null when the bitmap is no DIB section. The position
// is not checked, so x and y must lie inside the image.
uint8_t* PixelAddress(HBITMAP bitmap, int x, int y, int& bytesPerPixel)
{
    DIBSECTION section{};
    if (GetObject(bitmap, sizeof section, &section) != int(sizeof section) || section.dsBm.bmBits == nullptr)
        return nullptr;
    bytesPerPixel = section.dsBm.bmBitsPixel / 8;
    const int height = section.dsBmih.biHeight < 0 ? -section.dsBmih.biHeight : section.dsBmih.biHeight;
    // A positive height means bottom-up storage: in an image of 10 rows, the top row 0 is row 9 in
    // memory.
    const int memoryRow = section.dsBmih.biHeight < 0 ? y : height - 1 - y;
    // DIB rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16
    // bytes.
    const size_t stride = (size_t(section.dsBm.bmWidth) * size_t(section.dsBm.bmBitsPixel) + 31) / 32 * 4;
    return static_cast<uint8_t*>(section.dsBm.bmBits) + stride * size_t(memoryRow) + size_t(x) * size_t(bytesPerPixel);
}
}  // namespace

std::vector<uint8_t> PixelBytes(HBITMAP bitmap, int x, int y)
{
    int bytesPerPixel = 0;
    const uint8_t* address = PixelAddress(bitmap, x, y, bytesPerPixel);
    if (address == nullptr) return {};
    return std::vector<uint8_t>(address, address + bytesPerPixel);
}

void SetPixelBytes(HBITMAP bitmap, int x, int y, const std::vector<uint8_t>& bytes)
{
    int bytesPerPixel = 0;
    uint8_t* address = PixelAddress(bitmap, x, y, bytesPerPixel);
    if (address == nullptr) return;
    // Limited to the pixel's size, so four bytes given for a 24-bit pixel do not run into its
    // neighbour.
    std::memcpy(address, bytes.data(), std::min(bytes.size(), size_t(bytesPerPixel)));
}

HBITMAP MakeDib(int width, int height, int bitsPerPixel, void** bits)
{
    // Room for a full colour table: 8-bit sections read one.
    std::vector<uint8_t> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = WORD(bitsPerPixel);
    void* pixels = nullptr;
    // The caller owns the bitmap and has to delete it; the pixel pointer is valid as long as the
    // bitmap lives.
    HBITMAP bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bits != nullptr) *bits = pixels;
    return bitmap;
}

}  // namespace pngfixture

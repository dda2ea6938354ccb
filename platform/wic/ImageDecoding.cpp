// PNG through the display's PNG reader after its header and chunk layout are
// checked here; BMP through the GDI's DIB reader after the file header,
// info header, colour table and bits are checked against the file's size;
// ICO one frame per directory entry, each entry's offset and size inside the
// file, decoded by the icon loader's image decoder.
#include "platform/wic/ImageDecoding.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

#include "platform/display/Png.h"
#include "platform/gdi/Dib.h"
#include "platform/res/IconImage.h"
#include "platform/wic/WinCodec.h"

namespace marlevo::wic {

namespace {

// Turns the bytes of a PNG, BMP or ICO file into frames of 32-bit pixels, plus packed indices and
// a palette where the file is indexed. DecodeImage asks SniffContainer for the kind and hands the
// data to one decoder; those decoders rely on the sniffed signature and its minimum length and do
// not test them again. Declared sizes are compared with the file and the image limits before pixel
// buffers are allocated from them. An error goes back through Failed as a status without frames,
// so a caller gets a complete result or none. No state is kept between calls.
uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
// Built byte by byte, so the pointer needs no alignment and the host's byte order does not matter;
// the bytes 28 00 00 00 give 40. The caller must have checked that four bytes are there.
uint32_t Little32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
uint16_t Little16(const uint8_t* p) { return uint16_t(p[1] << 8 | p[0]); }

// The result carries the status alone: frames already decoded in the caller's local Decoded are
// dropped and the container stays Unknown.
Decoded Failed(HRESULT status)
{
    Decoded decoded;
    decoded.status = status;
    return decoded;
}

// Takes 64 bits so that an unsigned 32-bit size from a file arrives as a large positive number and
// is refused, not wrapped to a negative int.
bool SideInRange(int64_t side) { return side > 0 && side <= kMaxImageSide; }
// The sides are tested first, which keeps the product at 2^28 or less. 16384 x 4096 is exactly
// 2^26 pixels and passes; 16384 x 4097 does not.
bool SizeInRange(int64_t width, int64_t height)
{
    return SideInRange(width) && SideInRange(height) && width * height <= kMaxImagePixels;
}

// Rounds up to whole bytes with no further padding: 10 pixels of 1 bit take (10 + 7) / 8 = 2
// bytes.
size_t IndexRowBytes(int width, int bits) { return (size_t(width) * size_t(bits) + 7) / 8; }

// ---- PNG ----

// The indices and palette of a palette PNG, as the file has them; false when
// the data does not read.
bool ReadPngIndices(const uint8_t* data, size_t size, int bitDepth, Frame& frame)
{
    // libpng's simplified reader wants a zeroed structure with the version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    // Asks for one index byte per pixel, whatever the file's depth, and a colour map of four bytes
    // per entry in the order B, G, R, A.
    image.format = PNG_FORMAT_BGRA_COLORMAP;
    // The buffers below are sized from libpng's header but walked with the frame's sides, so the
    // two must agree. Leaving before png_image_finish_read means the reader has to be freed by
    // hand.
    if (int(image.width) != frame.width || int(image.height) != frame.height) {
        png_image_free(&image);
        return false;
    }
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    std::vector<uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
    // A row stride of 0 means tightly packed rows, here width bytes each, which the index lookup
    // below counts on.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, colours.data())) return false;
    const size_t entries = image.colormap_entries;
    frame.palette.resize(entries);
    for (size_t i = 0; i < entries; ++i) {
        const uint8_t* c = &colours[i * 4];
        frame.palette[i] = uint32_t(c[3]) << 24 | uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
    }
    frame.indexBits = bitDepth;
    const size_t rowBytes = IndexRowBytes(frame.width, bitDepth);
    // Must start as zeros, since the pixels are ORed into their bytes one at a time.
    frame.indices.assign(rowBytes * size_t(frame.height), 0);
    const int perByte = 8 / bitDepth;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t index = bytes[size_t(y) * size_t(frame.width) + size_t(x)];
            // An index beyond the colour map fails the image, so stored indices have a palette
            // entry.
            if (index >= entries) return false;
            // Puts the first pixel in the high bits. With 4 bits, x = 0 gives shift 4 and x = 1
            // gives shift 0; with 1 bit, x = 10 lands in byte 1 at shift 8 - (2 + 1) = 5.
            const int shift = 8 - bitDepth * (x % perByte + 1);
            frame.indices[size_t(y) * rowBytes + size_t(x / perByte)] |= uint8_t(index << shift);
        }
    }
    return true;
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The signature itself was matched by SniffContainer. The least size of 33 is 8 bytes of signature
// plus an IHDR chunk of 4 length, 4 type, 13 body and 4 checksum bytes, so the fixed offsets 16 to
// 25 read below are inside the data.
Decoded DecodePng(const uint8_t* data, size_t size)
{
    // Signature, then IHDR of 13 bytes first.
    if (size < 8 + 25 || Big32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return Failed(WINCODEC_ERR_BADIMAGE);
    const int64_t width = Big32(data + 16), height = Big32(data + 20);
    if (width == 0 || height == 0) return Failed(WINCODEC_ERR_BADIMAGE);
    // Has to come before ReadPngBytes, which decodes the whole image.
    if (!SizeInRange(width, height)) return Failed(WINCODEC_ERR_IMAGESIZEOUTOFRANGE);
    const uint8_t bitDepth = data[24];
    const uint8_t colourType = data[25];
    // Types 4 and 6 have an alpha channel; for the others a tRNS chunk found in the walk below
    // turns this on.
    bool alpha = colourType == 4 || colourType == 6;
    double dpiX = 96, dpiY = 96;
    // Every chunk must lie inside the file, up to IEND.
    size_t at = 8;
    bool ended = false;
    while (at + 12 <= size) {
        const uint32_t length = Big32(data + at);
        // Compared by subtraction so that a huge length cannot wrap the sum; the loop condition
        // keeps size - at - 12 from going below zero. With size 100 and at 80, a body of at most 8
        // bytes fits.
        if (length > size - at - 12) return Failed(WINCODEC_ERR_BADIMAGE);
        const uint8_t* type = data + at + 4;
        const uint8_t* body = data + at + 8;
        if (std::memcmp(type, "tRNS", 4) == 0) alpha = true;
        // Unit 1 is the metre; with another unit the values give just an aspect ratio and 96
        // stays. 3780 pixels per metre become 3780 * 0.0254 = 96.012 dpi.
        if (std::memcmp(type, "pHYs", 4) == 0 && length == 9 && body[8] == 1) {
            dpiX = Big32(body) * 0.0254;
            dpiY = Big32(body + 4) * 0.0254;
        }
        at += size_t(length) + 12;
        if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
            break;
        }
    }
    // The data ran out before an IEND chunk, so the file is cut short.
    if (!ended) return Failed(WINCODEC_ERR_BADIMAGE);
    auto surface = display::ReadPngBytes(data, size);
    if (surface == nullptr || surface->width() != width || surface->height() != height)
        return Failed(WINCODEC_ERR_BADIMAGE);
    Decoded decoded;
    decoded.container = Container::Png;
    Frame& frame = decoded.frames.emplace_back();
    frame.width = int(width);
    frame.height = int(height);
    frame.hasAlpha = alpha;
    // A pHYs chunk may declare a density of 0, which would be useless as a resolution.
    frame.dpiX = dpiX > 0 ? dpiX : 96;
    frame.dpiY = dpiY > 0 ? dpiY : 96;
    frame.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < frame.height; ++y) {
        const uint32_t* row = surface->row32(y);
        for (int x = 0; x < frame.width; ++x)
            frame.pixels[size_t(y) * size_t(width) + size_t(x)] = alpha ? row[x] : (row[x] | 0xFF000000u);
    }
    // Palette images get both forms: the 32-bit pixels above and the file's own indices.
    const bool palette = colourType == 3 && (bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8);
    if (palette && !ReadPngIndices(data, size, bitDepth, frame)) return Failed(WINCODEC_ERR_BADIMAGE);
    return decoded;
}

// ---- BMP ----

Decoded DecodeBmp(const uint8_t* data, size_t size)
{
    // The 14-byte file header and the shortest info header; this covers the two reads below, as
    // SniffContainer looked at two bytes only.
    if (size < 14 + 12) return Failed(WINCODEC_ERR_BADIMAGE);
    const uint32_t bitsOffset = Little32(data + 10);
    const uint32_t headerSize = Little32(data + 14);
    // The order matters: once headerSize is known to fit in the file, 14 + headerSize cannot wrap.
    // The bits must start at or after the header's end.
    if (headerSize < 12 || headerSize > size - 14 || bitsOffset > size || bitsOffset < 14 + headerSize)
        return Failed(WINCODEC_ERR_BADIMAGE);
    if (headerSize < sizeof(BITMAPINFOHEADER)) return Failed(WINCODEC_ERR_BADIMAGE);  // core headers are not offered
    // A copy of header and colour table: the DIB reader reads the table right after the header.
    std::vector<uint8_t> info(data + 14, data + bitsOffset);
    // Zero padding to 40 + 12 = 52 bytes leaves room for three colour masks behind the header,
    // even when the file's bits follow a 40-byte header directly.
    info.resize(std::max<size_t>(info.size(), sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD)), 0);
    BITMAPINFOHEADER header;
    std::memcpy(&header, info.data(), sizeof header);
    // A negative height marks top-down rows. It is widened before the sign is changed, because the
    // lowest 32-bit value has no positive counterpart in 32 bits.
    const int64_t width = header.biWidth, height = header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight;
    if (width <= 0 || height <= 0 || header.biPlanes != 1) return Failed(WINCODEC_ERR_BADIMAGE);
    if (!SizeInRange(width, height)) return Failed(WINCODEC_ERR_IMAGESIZEOUTOFRANGE);
    const int bpp = header.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return Failed(WINCODEC_ERR_BADIMAGE);
    // Run lengths come in one depth each: 8-bit runs for 8 bits per pixel, 4-bit for 4.
    if ((header.biCompression == BI_RLE8 && bpp != 8) || (header.biCompression == BI_RLE4 && bpp != 4))
        return Failed(WINCODEC_ERR_BADIMAGE);
    // The colour table must fit between the header and the bits.
    if (bpp <= 8) {
        // A count of 0 stands for the full table. At 8 bits that is 256 entries, so 40 + 256 * 4 =
        // 1064 bytes must fit before the bits, which then start at 14 + 1064 = 1078 or later.
        const uint64_t colours = header.biClrUsed != 0 ? header.biClrUsed : (1u << bpp);
        if (colours > (1u << bpp) || headerSize + colours * 4 > bitsOffset - 14u) return Failed(WINCODEC_ERR_BADIMAGE);
    }
    gdi::DibFormat format = gdi::ParseDibFormat(reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    if (!format.valid) return Failed(WINCODEC_ERR_BADIMAGE);
    const size_t available = size - bitsOffset;
    const bool compressed = format.compression == BI_RLE8 || format.compression == BI_RLE4;
    if (compressed) {
        if (format.compressedSize > available) return Failed(WINCODEC_ERR_BADIMAGE);
        // A run-length image that gives no size is taken to reach to the end of the file.
        format.compressedSize = format.compressedSize != 0 ? format.compressedSize : DWORD(available);
    } else if (uint64_t(format.stride) * uint64_t(height) > available) {
        // Uncompressed rows must all be present; the product is formed in 64 bits so that it
        // cannot wrap.
        return Failed(WINCODEC_ERR_BADIMAGE);
    }
    // Declared out here so that pixels placed in it live as long as `bits`, which is read again
    // for the indices at the end.
    std::vector<uint8_t> storage;
    const uint8_t* bits = gdi::DibPixels(format, data + bitsOffset, storage);
    if (bits == nullptr) return Failed(WINCODEC_ERR_BADIMAGE);
    auto surface = gdi::Surface::create(int(width), int(height), bpp, format.topDown);
    // The copy below moves all rows in one block, which is right only when both sides use the same
    // stride.
    if (surface == nullptr || size_t(surface->stride()) != size_t(format.stride)) return Failed(WINCODEC_ERR_BADIMAGE);
    std::memcpy(surface->bits(), bits, surface->byteSize());
    gdi::ApplyDibFormat(format, *surface);
    Decoded decoded;
    decoded.container = Container::Bmp;
    Frame& frame = decoded.frames.emplace_back();
    frame.width = int(width);
    frame.height = int(height);
    if (header.biXPelsPerMeter > 0 && header.biYPelsPerMeter > 0) {
        frame.dpiX = header.biXPelsPerMeter * 0.0254;
        frame.dpiY = header.biYPelsPerMeter * 0.0254;
    }
    frame.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            frame.pixels[size_t(y) * size_t(width) + size_t(x)] = surface->getPixel(x, y) | 0xFF000000u;
    if (bpp <= 8) {
        // The scans as they are, top row first; the table's colours opaque.
        frame.indexBits = bpp;
        const size_t rowBytes = IndexRowBytes(frame.width, bpp);
        frame.indices.resize(rowBytes * size_t(frame.height));
        for (int y = 0; y < frame.height; ++y) {
            // In a bottom-up file row 0 is the last scan: with height 10, y = 0 reads scan 9. The
            // scan's padding beyond rowBytes is left behind.
            const int scan = format.topDown ? y : frame.height - 1 - y;
            std::memcpy(&frame.indices[size_t(y) * rowBytes], bits + size_t(scan) * size_t(format.stride), rowBytes);
        }
        // Sized for every value the depth can hold, so an index past a short colour table finds
        // opaque black.
        frame.palette.resize(size_t(1) << bpp, 0xFF000000u);
        for (size_t i = 0; i < format.palette.size() && i < frame.palette.size(); ++i)
            frame.palette[i] = format.palette[i] | 0xFF000000u;
    }
    return decoded;
}

// ---- ICO ----

Decoded DecodeIco(const uint8_t* data, size_t size)
{
    // SniffContainer has made sure of the six header bytes read here.
    const size_t count = Little16(data + 4);
    if (count == 0 || 6 + count * 16 > size) return Failed(WINCODEC_ERR_BADIMAGE);
    Decoded decoded;
    decoded.container = Container::Ico;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = data + 6 + i * 16;
        const uint32_t bytes = Little32(entry + 8), offset = Little32(entry + 12);
        // The offset is checked first so that size - offset cannot wrap. One bad entry fails the
        // whole file.
        if (offset > size || bytes > size - offset || bytes == 0) return Failed(WINCODEC_ERR_BADIMAGE);
        const uint8_t* image = data + offset;
        // Declared sizes are checked before the image decoder allocates anything.
        if (bytes >= 8 && std::memcmp(image, kPngSignature, 8) == 0) {
            if (bytes >= 24 && !SizeInRange(Big32(image + 16), Big32(image + 20)))
                return Failed(WINCODEC_ERR_IMAGESIZEOUTOFRANGE);
        } else if (bytes >= 12) {
            // The height is signed and doubled: a 32-row icon declares 64, or -64, and h / 2 gives
            // the rows that count against the limit.
            const int64_t w = int32_t(Little32(image + 4)), h = int32_t(Little32(image + 8));
            // the height counts the mask's rows too
            if (w > kMaxImageSide || h / 2 > kMaxImageSide || -h / 2 > kMaxImageSide ||
                std::abs(w) * std::abs(h / 2) > kMaxImagePixels)
                return Failed(WINCODEC_ERR_IMAGESIZEOUTOFRANGE);
        }
        res::IconImage icon;
        if (!res::DecodeIconImage(image, bytes, &icon) || icon.width <= 0 || icon.height <= 0)
            return Failed(WINCODEC_ERR_BADIMAGE);
        Frame& frame = decoded.frames.emplace_back();
        frame.width = icon.width;
        frame.height = icon.height;
        frame.hasAlpha = true;
        frame.pixels.resize(size_t(icon.width) * size_t(icon.height));
        for (size_t p = 0; p < frame.pixels.size(); ++p) {
            // A pixel past the end of a short mask counts as opaque.
            const bool clear = p < icon.mask.size() && icon.mask[p] != 0;
            const uint32_t colour = icon.pixels[p];
            if (icon.hasAlpha) frame.pixels[p] = colour;
            else frame.pixels[p] = clear ? (colour & 0x00FFFFFFu) : (colour | 0xFF000000u);
        }
    }
    return decoded;
}

}  // namespace

// Each test checks the length before it reads. The ICO test wants a zero word and then type 1; the
// two letters of a BMP prove little, so DecodeBmp does the real checking.
Container SniffContainer(const uint8_t* data, size_t size)
{
    if (data == nullptr) return Container::Unknown;
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return Container::Png;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return Container::Bmp;
    if (size >= 6 && Little16(data) == 0 && Little16(data + 2) == 1) return Container::Ico;
    return Container::Unknown;
}

Decoded DecodeImage(const uint8_t* data, size_t size)
{
    switch (SniffContainer(data, size)) {
    case Container::Png: return DecodePng(data, size);
    case Container::Bmp: return DecodeBmp(data, size);
    case Container::Ico: return DecodeIco(data, size);
    default: return Failed(WINCODEC_ERR_COMPONENTNOTFOUND);
    }
}

}  // namespace marlevo::wic

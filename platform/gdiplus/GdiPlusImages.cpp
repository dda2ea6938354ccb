// Bitmaps (from files through the platform's decoders, from bitmap and icon
// handles, from pixel buffers), pixel access, image attributes and drawing
// images.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/base/CodePage.h"
#include "platform/base/Path.h"
#include "platform/display/Png.h"
#include "platform/gdi/Icon.h"
#include "platform/gdiplus/GdiPlusObjects.h"
#include "platform/res/IconImage.h"
#include "platform/res/ResourceBitmaps.h"

namespace marlevo::gdiplus {
namespace {

// The limit is 67,108,864 bytes. The read loop tests it after each appended chunk, so the buffer
// can pass it by less than one chunk before the file is refused.
constexpr size_t kMaxImageFileBytes = size_t(64) << 20;
// With both sides at the limit an image has 2^30 pixels, so a pixel count still fits in an int.
constexpr int kMaxImageSide = 32768;

// True for the formats with four bytes per pixel. Callers take a false result to mean three bytes,
// which holds only once Supported has accepted the format.
bool Is32Bit(PixelFormat format)
{
    return format == PixelFormat32bppRGB || format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB;
}

bool Supported(PixelFormat format) { return Is32Bit(format) || format == PixelFormat24bppRGB; }

// The format is only recorded: storage is one 32-bit premultiplied value per pixel whatever it
// says. Pixels start at 0, fully transparent, so a caller that wants an opaque image must fill it.
// A side that is zero, negative or over the limit gives null.
std::unique_ptr<ImageObject> NewImage(int width, int height, PixelFormat format)
{
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
    auto image = std::make_unique<ImageObject>();
    image->format = format;
    image->pixels = std::make_shared<vector::Image>();
    image->pixels->width = width;
    image->pixels->height = height;
    image->pixels->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return image;
}

// Stored pixel (premultiplied) from a pixel of the format.
uint32_t FromFormat(uint32_t value, PixelFormat format)
{
    if (format == PixelFormat32bppPARGB) return value;
    if (format == PixelFormat32bppARGB) return Premultiply(value);
    // The RGB formats carry no alpha, so the top byte is overwritten: 0x00112233 becomes
    // 0xFF112233. At full alpha the straight and premultiplied values are equal, so no
    // multiplication is needed.
    return value | 0xFF000000u;
}

uint32_t ToFormat(uint32_t stored, PixelFormat format)
{
    if (format == PixelFormat32bppPARGB) return stored;
    if (format == PixelFormat32bppARGB) return Unpremultiply(stored);
    // The colour is divided by its alpha before being made opaque, so a translucent pixel gives
    // its full colour, not one darkened towards black. For 24 bits the callers drop the top byte.
    return Unpremultiply(stored) | 0xFF000000u;
}

// The bits of a bitmap handle as 32-bit top-down pixels.
bool BitsOf(HBITMAP bitmap, int* width, int* height, int* bitCount, std::vector<uint32_t>* pixels)
{
    BITMAP info{};
    // GetObject returns 0 when the handle is not a bitmap. The outputs are written before the
    // pixels are fetched, so callers may use them only when the result is true.
    if (GetObjectA(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return false;
    *width = info.bmWidth;
    *height = std::abs(info.bmHeight);
    *bitCount = info.bmBitsPixel;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = *width;
    // A negative height asks for top-down rows, which matches the row order of vector::Image. A
    // positive one would give the picture upside down.
    header.bmiHeader.biHeight = -*height;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding, so width times height values are exactly what
    // GetDIBits fills.
    pixels->assign(static_cast<size_t>(*width) * static_cast<size_t>(*height), 0);
    HDC memory = CreateCompatibleDC(nullptr);
    const int lines = GetDIBits(memory, bitmap, 0, static_cast<UINT>(*height), pixels->data(), &header, DIB_RGB_COLORS);
    DeleteDC(memory);
    // Fewer lines than asked for counts as failure, so a partly filled picture is never accepted.
    return lines == *height;
}

std::unique_ptr<ImageObject> FromIconImage(const res::IconImage& icon)
{
    auto image = NewImage(icon.width, icon.height, PixelFormat32bppARGB);
    if (image == nullptr) return nullptr;
    // The loop stops at the shorter of the two arrays. Pixels the icon does not supply stay
    // transparent.
    for (size_t i = 0; i < icon.pixels.size() && i < image->pixels->pixels.size(); ++i) {
        uint32_t argb = icon.pixels[i];
        // Without alpha the mask decides: 0x00336699 becomes 0xFF336699 where the mask is clear,
        // and gets alpha 0 where it is set. Pixels past the end of the mask count as opaque.
        if (!icon.hasAlpha) argb = (argb & 0x00FFFFFFu) | (i < icon.mask.size() && icon.mask[i] ? 0 : 0xFF000000u);
        image->pixels->pixels[i] = Premultiply(argb);
    }
    return image;
}

// The largest image of an .ico file.
std::unique_ptr<ImageObject> DecodeIco(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    // The header takes 6 bytes, with the number of images in bytes 4 and 5, low byte first.
    if (bytes.size() < 6) return nullptr;
    const int count = data[4] | (data[5] << 8);
    // Each directory entry takes 16 bytes, so three images need at least 6 + 48 = 54 bytes. This
    // check lets the loop read every entry without testing again.
    if (count <= 0 || bytes.size() < 6 + static_cast<size_t>(count) * 16) return nullptr;
    res::IconImage best;
    for (int i = 0; i < count; ++i) {
        const BYTE* entry = data + 6 + i * 16;
        // The data size is in bytes 8 to 11 and its offset in bytes 12 to 15, low byte first. The
        // top byte is cast to unsigned before the shift so that it cannot run into the sign bit of
        // an int.
        const uint32_t size = entry[8] | (entry[9] << 8) | (entry[10] << 16) | (uint32_t(entry[11]) << 24);
        const uint32_t offset = entry[12] | (entry[13] << 8) | (entry[14] << 16) | (uint32_t(entry[15]) << 24);
        // The offset is tested first so that the subtraction cannot wrap. In a 100-byte file,
        // offset 90 with size 20 fails because only 10 bytes remain. A bad entry is skipped and
        // the others still get their chance.
        if (offset > bytes.size() || size > bytes.size() - offset) continue;
        res::IconImage candidate;
        // Size is compared by area, and the strict comparison keeps the earlier of two equal
        // images. An entry that does not decode leaves best as it was.
        if (res::DecodeIconImage(data + offset, size, &candidate) && candidate.width * candidate.height > best.width * best.height)
            best = std::move(candidate);
    }
    // The width is still not positive when no entry could be decoded.
    return best.width > 0 ? FromIconImage(best) : nullptr;
}

std::unique_ptr<ImageObject> DecodePng(const std::string& bytes)
{
    auto surface = display::ReadPngBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (surface == nullptr) return nullptr;
    // The result is 32-bit ARGB whatever colour type the PNG had, and its pixels are premultiplied
    // as they are copied.
    auto image = NewImage(surface->width(), surface->height(), PixelFormat32bppARGB);
    if (image == nullptr) return nullptr;
    for (int y = 0; y < surface->height(); ++y) {
        for (int x = 0; x < surface->width(); ++x)
            image->pixels->pixels[static_cast<size_t>(y) * surface->width() + x] = Premultiply(surface->getPixel(x, y));
    }
    return image;
}

std::unique_ptr<ImageObject> FromBitmapHandle(HBITMAP bitmap)
{
    // Shared by the BMP decoder and GdipCreateBitmapFromHBITMAP. It copies the pixels, so the
    // handle stays with the caller, who may delete it afterwards.
    int width = 0, height = 0, bitCount = 0;
    std::vector<uint32_t> bits;
    if (!BitsOf(bitmap, &width, &height, &bitCount, &bits)) return nullptr;
    // Alpha is ignored: the bitmap's pixels are opaque.
    auto image = NewImage(width, height, bitCount == 32 ? PixelFormat32bppRGB : PixelFormat24bppRGB);
    if (image == nullptr) return nullptr;
    // The top byte of a BI_RGB pixel has no defined meaning, so it is set to opaque here; left at
    // 0 it would make the pixel transparent.
    for (size_t i = 0; i < bits.size(); ++i) image->pixels->pixels[i] = bits[i] | 0xFF000000u;
    return image;
}

std::unique_ptr<ImageObject> DecodeBmp(const std::string& path)
{
    // This loads the file again by its Windows path; the bytes the caller has read served only to
    // recognise the type and check the size. A DIB section keeps the file's own bit depth, from
    // which FromBitmapHandle picks the format.
    HANDLE handle = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (handle == nullptr) return nullptr;
    auto image = FromBitmapHandle(static_cast<HBITMAP>(handle));
    // The loaded bitmap belongs to this function and its pixels have been copied, so it is deleted
    // whether or not the copy succeeded.
    DeleteObject(handle);
    return image;
}

// Gives null for a handle that is unknown or of another kind, and for an image without pixels, so
// callers can use pixels after one test. The pointer is borrowed from the handle table and must
// not be deleted.
ImageObject* BitmapOf(const void* handle)
{
    ImageObject* image = Get<ImageObject>(handle);
    return image != nullptr && image->pixels != nullptr ? image : nullptr;
}

// Does no bounds checks on the source: the caller must make sure that the area lies inside it.
std::unique_ptr<ImageObject> CopyArea(const ImageObject& source, int x, int y, int width, int height, PixelFormat format)
{
    auto image = NewImage(width, height, format);
    if (image == nullptr) return nullptr;
    const vector::Image& from = *source.pixels;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            uint32_t pixel = from.pixels[static_cast<size_t>(y + row) * from.width + (x + column)];
            // For the RGB formats the pixel is made opaque: stored 0x33140000 has red 20 at alpha
            // 51, which is red 100 in full, so it becomes 0xFF640000. The alpha formats share one
            // stored form and are copied untouched, which avoids rounding losses.
            if (!Is32Bit(format) || format == PixelFormat32bppRGB) pixel = FromFormat(ToFormat(pixel, format), format);
            image->pixels->pixels[static_cast<size_t>(row) * width + column] = pixel;
        }
    }
    return image;
}

}  // namespace
}  // namespace marlevo::gdiplus

namespace Gdiplus::DllExports {

using namespace marlevo::gdiplus;
// The GDI has objects of the same names; these are the ones meant here.
using marlevo::gdiplus::BrushObject;
using marlevo::gdiplus::FontObject;
using marlevo::gdiplus::PenObject;
using marlevo::gdiplus::RegionObject;
namespace vector = marlevo::vector;

GpStatus WINAPI GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap)
{
    MARLEVO_GDIP_STARTED();
    if (filename == nullptr || bitmap == nullptr) return InvalidParameter;
    *bitmap = nullptr;
    // The name is measured up to its terminating zero, and one longer than 32768 units is cut
    // there.
    int units = 0;
    while (filename[units] != 0 && units < 32768) ++units;
    const std::string windowsPath = Utf16ToUtf8(std::u16string_view(filename, static_cast<size_t>(units)));
    std::ifstream file(HostPath(windowsPath.c_str()), std::ios::binary);
    if (!file) return FileNotFound;
    std::string bytes;
    char chunk[65536];
    // The last read usually comes up short and sets the fail state, yet still delivers bytes,
    // hence the test of gcount. A file of 100,000 bytes arrives as 65,536 and then 34,464, and the
    // next read delivers none and ends the loop.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(file.gcount()));
        if (bytes.size() > kMaxImageFileBytes) return OutOfMemory;
    }
    std::unique_ptr<ImageObject> image;
    // The type is judged by the leading bytes, not by the file name. A file shorter than a
    // signature simply does not match. The icon signature contains zero bytes, so its string is
    // built with an explicit length.
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0)
        image = DecodePng(bytes);
    else if (bytes.compare(0, 2, "BM") == 0)
        image = DecodeBmp(windowsPath);
    else if (bytes.size() >= 4 && bytes.compare(0, 4, std::string("\0\0\1\0", 4)) == 0)
        image = DecodeIco(bytes);
    else
        return UnknownImageFormat;
    // A file of a known kind that does not decode is refused as such.
    if (image == nullptr) return InvalidParameter;
    // Hand moves the object into the handle table, which owns it until GdipDisposeImage.
    return Hand(std::move(image), bitmap);
}

// The palette argument is ignored; colours come from the bitmap alone.
GpStatus WINAPI GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE, GpBitmap** bitmap)
{
    MARLEVO_GDIP_STARTED();
    if (hbm == nullptr || bitmap == nullptr) return InvalidParameter;
    auto image = FromBitmapHandle(hbm);
    if (image == nullptr) return InvalidParameter;
    return Hand(std::move(image), bitmap);
}

GpStatus WINAPI GdipCreateBitmapFromHICON(HICON icon, GpBitmap** bitmap)
{
    MARLEVO_GDIP_STARTED();
    if (icon == nullptr || bitmap == nullptr) return InvalidParameter;
    ICONINFO info{};
    // GetIconInfo creates new bitmaps for the colour and the mask, and the caller has to delete
    // them.
    if (!GetIconInfo(icon, &info)) return InvalidParameter;
    int width = 0, height = 0, bitCount = 0;
    std::vector<uint32_t> colour, mask;
    // An icon without a colour bitmap, as monochrome ones are, is refused.
    bool ok = info.hbmColor != nullptr && BitsOf(info.hbmColor, &width, &height, &bitCount, &colour);
    int maskWidth = 0, maskHeight = 0, maskBits = 0;
    if (ok && info.hbmMask != nullptr) ok = BitsOf(info.hbmMask, &maskWidth, &maskHeight, &maskBits, &mask);
    // Both bitmaps are released before the result is tested, so the failure path does not leak
    // them.
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    if (!ok) return InvalidParameter;
    marlevo::res::IconImage image;
    image.width = width;
    image.height = height;
    image.pixels = colour;
    // Many 32-bit icons leave every alpha byte at 0 and rely on the mask. Taking that as real
    // alpha would make the whole icon invisible, so at least one non-zero alpha is required.
    image.hasAlpha = bitCount == 32 && std::any_of(colour.begin(), colour.end(), [](uint32_t p) { return (p >> 24) != 0; });
    // A non-black mask pixel means transparent. Where the mask has no entry, the pixel counts as
    // not masked.
    for (size_t i = 0; i < colour.size(); ++i) image.mask.push_back(i < mask.size() && (mask[i] & 0xFFFFFF) != 0);
    auto made = FromIconImage(image);
    if (made == nullptr) return InvalidParameter;
    return Hand(std::move(made), bitmap);
}

GpStatus WINAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                          GpBitmap** bitmap)
{
    MARLEVO_GDIP_STARTED();
    if (bitmap == nullptr || !Supported(format)) return InvalidParameter;
    *bitmap = nullptr;
    const int bytesPerPixel = Is32Bit(format) ? 4 : 3;
    // The stride may be negative, so its size is what counts: 3 pixels of 24 bits need at least 9
    // bytes. The sum is done in 64 bits to avoid overflow. A width of zero or less gets past this
    // test and is refused by NewImage.
    if (scan0 != nullptr && std::abs(static_cast<long long>(stride)) < static_cast<long long>(width) * bytesPerPixel)
        return InvalidParameter;
    auto image = NewImage(width, height, format);
    if (image == nullptr) return InvalidParameter;
    if (scan0 != nullptr) {
        for (int y = 0; y < height; ++y) {
            // With a negative stride scan0 points at the top row and the later rows lie at lower
            // addresses. The pixels are copied, so later changes to the caller's buffer do not
            // reach the bitmap.
            const BYTE* row = scan0 + static_cast<ptrdiff_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                uint32_t value = 0;
                if (bytesPerPixel == 4)
                    std::memcpy(&value, row + x * 4, 4);
                else
                    value = row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
                image->pixels->pixels[static_cast<size_t>(y) * width + x] = FromFormat(value, format);
            }
        }
    } else if (!Is32Bit(format) || format == PixelFormat32bppRGB) {
        // Without a buffer, formats that have no alpha start as opaque black; the alpha formats
        // keep the transparent pixels from NewImage.
        for (uint32_t& pixel : image->pixels->pixels) pixel = 0xFF000000u;
    }
    return Hand(std::move(image), bitmap);
}

GpStatus WINAPI GdipCloneImage(GpImage* image, GpImage** clone)
{
    MARLEVO_GDIP_STARTED();
    ImageObject* source = BitmapOf(image);
    if (source == nullptr || clone == nullptr) return InvalidParameter;
    // The clone gets its own pixels and starts unlocked, even if the source is locked at the time.
    auto copy = CopyArea(*source, 0, 0, source->pixels->width, source->pixels->height, source->format);
    if (copy == nullptr) return OutOfMemory;
    return Hand(std::move(copy), clone);
}

GpStatus WINAPI GdipDisposeImage(GpImage* image)
{
    MARLEVO_GDIP_STARTED();
    // The kind is checked too, so the handle of a brush or a font is refused here and stays alive.
    // The pixels are held by a shared pointer and last as long as anything else holds them.
    return Unregister(image, Kind::Image) ? Ok : InvalidParameter;
}

GpStatus WINAPI GdipGetImageWidth(GpImage* image, UINT* width)
{
    MARLEVO_GDIP_STARTED();
    ImageObject* i = BitmapOf(image);
    if (i == nullptr || width == nullptr) return InvalidParameter;
    *width = static_cast<UINT>(i->pixels->width);
    return Ok;
}

GpStatus WINAPI GdipGetImageHeight(GpImage* image, UINT* height)
{
    MARLEVO_GDIP_STARTED();
    ImageObject* i = BitmapOf(image);
    if (i == nullptr || height == nullptr) return InvalidParameter;
    *height = static_cast<UINT>(i->pixels->height);
    return Ok;
}

GpStatus WINAPI GdipGetImagePixelFormat(GpImage* image, PixelFormat* format)
{
    MARLEVO_GDIP_STARTED();
    ImageObject* i = BitmapOf(image);
    if (i == nullptr || format == nullptr) return InvalidParameter;
    *format = i->format;
    return Ok;
}

GpStatus WINAPI GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format,
                                   BitmapData* data)
{
    MARLEVO_GDIP_STARTED();
    ImageObject* image = BitmapOf(bitmap);
    if (image == nullptr || data == nullptr || !Supported(format)) return InvalidParameter;
    // An image has one lock rectangle and one lock buffer, so a second lock must wait for the
    // unlock.
    if (image->locked) return WrongState;
    const marlevo::vector::Image& pixels = *image->pixels;
    // A null rectangle locks the whole image.
    const Rect area = rect != nullptr ? *rect : Rect{0, 0, pixels.width, pixels.height};
    if (area.X < 0 || area.Y < 0 || area.Width <= 0 || area.Height <= 0 || area.X + area.Width > pixels.width ||
        area.Y + area.Height > pixels.height)
        return InvalidParameter;
    const bool userBuffer = (flags & ImageLockModeUserInputBuf) != 0;
    if (userBuffer && data->Scan0 == nullptr) return InvalidParameter;
    const int bytesPerPixel = Is32Bit(format) ? 4 : 3;
    // The library's own rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes, and (15
    // + 3) & ~3 gives 16. With a caller's buffer the caller's stride is used as it is.
    const INT stride = userBuffer ? data->Stride : ((area.Width * bytesPerPixel + 3) & ~3);
    // The buffer is counted in 32-bit words, rounded up: two rows of 16 bytes take 8 words. This
    // also aligns its start for 32-bit pixels.
    if (!userBuffer) image->lockBuffer.assign((static_cast<size_t>(stride) * area.Height + 3) / 4, 0);
    BYTE* base = userBuffer ? static_cast<BYTE*>(data->Scan0) : reinterpret_cast<BYTE*>(image->lockBuffer.data());
    // The library's own buffer is filled even for a write-only lock, because unlocking writes back
    // the whole area and pixels the caller did not touch must keep their values. A caller's buffer
    // is filled only when reading was asked for.
    if ((flags & ImageLockModeRead) != 0 || !userBuffer) {
        for (int y = 0; y < area.Height; ++y) {
            BYTE* row = base + static_cast<ptrdiff_t>(y) * stride;
            for (int x = 0; x < area.Width; ++x) {
                const uint32_t value =
                    ToFormat(pixels.pixels[static_cast<size_t>(area.Y + y) * pixels.width + area.X + x], format);
                if (bytesPerPixel == 4) {
                    std::memcpy(row + x * 4, &value, 4);
                } else {
                    // 24-bit pixels are stored blue first, then green, then red.
                    row[x * 3] = static_cast<BYTE>(value);
                    row[x * 3 + 1] = static_cast<BYTE>(value >> 8);
                    row[x * 3 + 2] = static_cast<BYTE>(value >> 16);
                }
            }
        }
    }
    // The unlock works from this record of area, mode and format, not from the values in the
    // caller's BitmapData.
    image->locked = true;
    image->lockRect = area;
    image->lockFlags = flags;
    image->lockFormat = format;
    data->Width = static_cast<UINT>(area.Width);
    data->Height = static_cast<UINT>(area.Height);
    data->Stride = stride;
    data->PixelFormat = format;
    // For a lock without a caller's buffer this points into lockBuffer and is valid only until the
    // unlock.
    data->Scan0 = base;
    data->Reserved = 0;
    return Ok;
}

GpStatus WINAPI GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data)
{
    MARLEVO_GDIP_STARTED();
    ImageObject* image = BitmapOf(bitmap);
    if (image == nullptr || data == nullptr) return InvalidParameter;
    if (!image->locked) return WrongState;
    // Only a lock taken for writing changes the image. The address and stride come from data, so
    // the caller must pass the BitmapData that the lock filled in.
    if ((image->lockFlags & ImageLockModeWrite) != 0 && data->Scan0 != nullptr) {
        const Rect area = image->lockRect;
        const int bytesPerPixel = Is32Bit(image->lockFormat) ? 4 : 3;
        const auto* base = static_cast<const BYTE*>(data->Scan0);
        for (int y = 0; y < area.Height; ++y) {
            const BYTE* row = base + static_cast<ptrdiff_t>(y) * data->Stride;
            for (int x = 0; x < area.Width; ++x) {
                uint32_t value = 0;
                if (bytesPerPixel == 4)
                    std::memcpy(&value, row + x * 4, 4);
                else
                    value = row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
                image->pixels->pixels[static_cast<size_t>(area.Y + y) * image->pixels->width + area.X + x] =
                    FromFormat(value, image->lockFormat);
            }
        }
    }
    image->locked = false;
    // Emptying the buffer ends the use of the Scan0 address handed out by the lock.
    image->lockBuffer.clear();
    return Ok;
}

GpStatus WINAPI GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color)
{
    MARLEVO_GDIP_STARTED();
    ImageObject* image = BitmapOf(bitmap);
    // Coordinates outside the image are an error here, not clipped. The colour is returned with
    // straight alpha, so at low alpha it can differ slightly from the one that was set.
    if (image == nullptr || color == nullptr || x < 0 || y < 0 || x >= image->pixels->width || y >= image->pixels->height)
        return InvalidParameter;
    *color = Unpremultiply(image->pixels->pixels[static_cast<size_t>(y) * image->pixels->width + x]);
    return Ok;
}

GpStatus WINAPI GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color)
{
    MARLEVO_GDIP_STARTED();
    ImageObject* image = BitmapOf(bitmap);
    if (image == nullptr || x < 0 || y < 0 || x >= image->pixels->width || y >= image->pixels->height)
        return InvalidParameter;
    // The image's own format decides how alpha is treated: on an RGB image 0x40112233 is stored as
    // 0xFF112233, and on an ARGB one it is premultiplied.
    image->pixels->pixels[static_cast<size_t>(y) * image->pixels->width + x] = FromFormat(color, image->format);
    return Ok;
}

GpStatus WINAPI GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* source,
                                     GpBitmap** clone)
{
    MARLEVO_GDIP_STARTED();
    ImageObject* image = BitmapOf(source);
    if (image == nullptr || clone == nullptr || !Supported(format) || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x + width > image->pixels->width || y + height > image->pixels->height)
        return InvalidParameter;
    // CopyArea relies on the bounds tested above. The clone owns its pixels, so drawing on it
    // leaves the source unchanged.
    auto copy = CopyArea(*image, x, y, width, height, format);
    if (copy == nullptr) return OutOfMemory;
    return Hand(std::move(copy), clone);
}

GpStatus WINAPI GdipCloneBitmapArea(REAL x, REAL y, REAL width, REAL height, PixelFormat format, GpBitmap* source,
                                    GpBitmap** clone)
{
    // Each value is rounded by itself, halves away from zero, so x 1.5 and width 1.5 both become
    // 2. The bounds are tested after the rounding.
    return GdipCloneBitmapAreaI(static_cast<INT>(std::lround(x)), static_cast<INT>(std::lround(y)),
                                static_cast<INT>(std::lround(width)), static_cast<INT>(std::lround(height)), format,
                                source, clone);
}

GpStatus WINAPI GdipCreateImageAttributes(GpImageAttributes** attributes)
{
    MARLEVO_GDIP_STARTED();
    // A null output pointer is refused inside Hand, and the new object is then freed by its
    // unique_ptr.
    return Hand(std::make_unique<AttributesObject>(), attributes);
}

GpStatus WINAPI GdipCloneImageAttributes(const GpImageAttributes* attributes, GpImageAttributes** clone)
{
    MARLEVO_GDIP_STARTED();
    AttributesObject* source = Get<AttributesObject>(attributes);
    if (source == nullptr) return InvalidParameter;
    auto copy = std::make_unique<AttributesObject>();
    // The fields are copied one by one into a new object, which gets a handle of its own, so later
    // changes to either do not affect the other.
    copy->hasMatrix = source->hasMatrix;
    copy->matrix = source->matrix;
    return Hand(std::move(copy), clone);
}

GpStatus WINAPI GdipDisposeImageAttributes(GpImageAttributes* attributes)
{
    MARLEVO_GDIP_STARTED();
    return Unregister(attributes, Kind::Attributes) ? Ok : InvalidParameter;
}

GpStatus WINAPI GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                                  const ColorMatrix* colorMatrix, const ColorMatrix*, ColorMatrixFlags)
{
    MARLEVO_GDIP_STARTED();
    AttributesObject* a = Get<AttributesObject>(attributes);
    // A matrix may be missing only when the adjustment is being switched off. The grey matrix and
    // the flags are ignored.
    if (a == nullptr || (enable && colorMatrix == nullptr)) return InvalidParameter;
    if (type != ColorAdjustTypeDefault && type != ColorAdjustTypeBitmap) return Ok;  // only images are drawn with them
    a->hasMatrix = enable != FALSE;
    // The matrix is copied, so the caller's need not outlive the call.
    if (enable) a->matrix = *colorMatrix;
    return Ok;
}

GpStatus WINAPI GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty, REAL dstwidth,
                                      REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                                      GpUnit srcUnit, const GpImageAttributes* attributes, DrawImageAbort, VOID*)
{
    MARLEVO_GDIP_STARTED();
    GraphicsObject* g = Get<GraphicsObject>(graphics);
    ImageObject* source = BitmapOf(image);
    // Attributes are optional, but a handle that is given must be valid; it is not treated as
    // absent.
    AttributesObject* adjust = attributes != nullptr ? Get<AttributesObject>(attributes) : nullptr;
    if (g == nullptr || source == nullptr || (attributes != nullptr && adjust == nullptr)) return InvalidParameter;
    if (srcUnit != UnitPixel) return NotImplemented;
    auto canvas = OpenCanvas(*g);
    // Having nothing to draw on is not an error: the call succeeds without effect. Otherwise the
    // canvas closes as it goes out of scope, and that is when staged pixels are written back to a
    // DC below 32 bits.
    if (canvas == nullptr) return Ok;
    // Every interpolation mode other than nearest neighbour is drawn the same way, as smooth.
    const bool smooth = g->state.interpolation != InterpolationModeNearestNeighbor;
    const marlevo::vector::RectD from{srcx, srcy, srcwidth, srcheight};
    const marlevo::vector::RectD to{dstx, dsty, dstwidth, dstheight};
    // The matrix is applied to a copy of the whole image, even if only part of it is drawn, and
    // the source keeps its pixels.
    if (adjust != nullptr && adjust->hasMatrix)
        canvas->DrawImage(Adjusted(*source->pixels, adjust->matrix), from, to, 1.0, smooth);
    else
        canvas->DrawImage(*source->pixels, from, to, 1.0, smooth);
    return Ok;
}

GpStatus WINAPI GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth,
                                       INT dstheight, INT srcx, INT srcy, INT srcwidth, INT srcheight, GpUnit srcUnit,
                                       const GpImageAttributes* attributes, DrawImageAbort callback, VOID* data)
{
    // A REAL holds whole numbers exactly up to 16,777,216, so ordinary coordinates pass through
    // unchanged.
    return GdipDrawImageRectRect(graphics, image, REAL(dstx), REAL(dsty), REAL(dstwidth), REAL(dstheight), REAL(srcx),
                                 REAL(srcy), REAL(srcwidth), REAL(srcheight), srcUnit, attributes, callback, data);
}

GpStatus WINAPI GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height)
{
    // The start-up check is repeated here because the handle is looked up before the call is
    // passed on; without it, a call before start-up would report InvalidParameter.
    MARLEVO_GDIP_STARTED();
    ImageObject* source = BitmapOf(image);
    if (source == nullptr) return InvalidParameter;
    return GdipDrawImageRectRect(graphics, image, x, y, width, height, 0, 0, REAL(source->pixels->width),
                                 REAL(source->pixels->height), UnitPixel, nullptr, nullptr, nullptr);
}

GpStatus WINAPI GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y)
{
    MARLEVO_GDIP_STARTED();
    ImageObject* source = BitmapOf(image);
    if (source == nullptr) return InvalidParameter;
    // One image pixel becomes one world unit, so the world transform and the page settings still
    // scale the result.
    return GdipDrawImageRect(graphics, image, x, y, REAL(source->pixels->width), REAL(source->pixels->height));
}

}  // namespace Gdiplus::DllExports

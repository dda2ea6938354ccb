/*
 * Converts between 32-bit surfaces, whose pixels are 0xAARRGGBB words, and PNG bytes in R, G, B, A
 * order. Writing encodes into a replacement file that is committed only after the stream closes
 * without error. Reading loads the file into memory and decodes it from there, so files and memory
 * blocks share one path. libpng reports errors by jumping back to the setjmp of the function that
 * called it, where its structures are freed.
 */
#include "platform/display/Png.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <png.h>
#include <unistd.h>

#include "platform/base/FileClaim.h"
#include "platform/base/Path.h"

namespace marlevo::display {

namespace {
constexpr png_uint_32 kMaxDimension = 1 << 15;  // a PNG larger than this is not an image the system uses

bool EncodePng(const gdi::Surface& surface, FILE* out, bool keepAlpha);

struct File {
    FILE* f;
    explicit File(FILE* file) : f(file) {}
    ~File()
    {
        if (f)
            std::fclose(f);
    }
};
}  // namespace

// The image goes to a file of its own beside the target, which it replaces once
// complete: a failed write leaves the previous image as it was.
bool WritePng(const gdi::Surface& surface, const std::string& path, bool keepAlpha)
{
    CReplacingFile replacing(HostPathToCreate(path.c_str()));
    if (!replacing.Claimed())
        return false;
    // fclose closes the descriptor under the stream, so the stream gets a duplicate and the
    // replacing object keeps its own for Commit().
    const int stream = ::dup(replacing.Descriptor());
    File file(stream >= 0 ? ::fdopen(stream, "wb") : nullptr);
    if (!file.f) {
        if (stream >= 0)
            ::close(stream);
        return false;
    }
    if (!EncodePng(surface, file.f, keepAlpha))
        return false;
    // A write error may show only when fclose flushes the buffer, so its result decides whether to
    // commit. Clearing the pointer afterwards keeps the destructor from closing the stream again.
    const bool flushed = std::fclose(file.f) == 0;
    file.f = nullptr;
    return flushed && replacing.Commit();
}

namespace {

bool EncodePng(const gdi::Surface& surface, FILE* out, bool keepAlpha)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    const int w = surface.width(), h = surface.height();
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A pixel 0x80FF4010 is written as FF 40 10 80, or with FF last when alpha is not
            // kept.
            const uint32_t p = surface.getPixel(x, y);
            row[size_t(x) * 4 + 0] = png_byte(p >> 16);
            row[size_t(x) * 4 + 1] = png_byte(p >> 8);
            row[size_t(x) * 4 + 2] = png_byte(p);
            row[size_t(x) * 4 + 3] = keepAlpha ? png_byte(p >> 24) : 0xFF;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

namespace {

// libpng reads from a byte block through this cursor; running out ends the
// read through the library's error path.
struct MemoryCursor {
    const unsigned char* data;
    size_t size;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* cursor = static_cast<MemoryCursor*>(png_get_io_ptr(png));
    // The subtraction cannot wrap, since at starts at 8 in a block of at least 8 bytes and never
    // passes size. With 20 bytes and at 8, a request for 12 passes and one for 13 fails.
    if (count > cursor->size - cursor->at)
        png_error(png, "truncated");
    std::copy(cursor->data + cursor->at, cursor->data + cursor->at + count, out);
    cursor->at += count;
}

// A damaged file is answered with null: libpng's own handlers would print.
[[noreturn]] void QuietPngError(png_structp png, png_const_charp)
{
    // libpng requires that an error handler not return; this resumes at the setjmp in
    // ReadPngBytes, which then answers null.
    png_longjmp(png, 1);
}

void QuietPngWarning(png_structp, png_const_charp) {}

}  // namespace

std::shared_ptr<gdi::Surface> ReadPng(const std::string& path)
{
    File file(std::fopen(HostPath(path.c_str()).c_str(), "rb"));
    if (!file.f)
        return nullptr;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.f)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + got);
    return ReadPngBytes(bytes.data(), bytes.size());
}

std::shared_ptr<gdi::Surface> ReadPngBytes(const unsigned char* data, size_t size)
{
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPngError, QuietPngWarning);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    // The surface and the image stand before setjmp, so that an error jump lands within their
    // scope.
    std::shared_ptr<gdi::Surface> surface;
    std::vector<png_byte> image;
    MemoryCursor cursor{data, size, 8};
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    png_set_read_fn(png, &cursor, ReadFromMemory);
    // The signature was checked above and the cursor starts past it, so libpng must be told not to
    // expect those 8 bytes.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > kMaxDimension || h > kMaxDimension) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    // Whatever the stored format, read 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds FF only where the image has no alpha of its own.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Interlaced images are read pass by pass over the whole image.
    const int passes = png_set_interlace_handling(png);
    // Must follow the conversions above, so that png_get_rowbytes gives the size of a converted
    // row.
    png_read_update_info(png, info);
    surface = gdi::Surface::create(int(w), int(h), 32, true);
    if (!surface) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    const size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes < size_t(w) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    image.resize(rowBytes * h);
    // An Adam7 image takes seven passes, each filling in more of the same rows; others take one.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < h; ++y)
            png_read_row(png, &image[rowBytes * y], nullptr);
    }
    for (png_uint_32 y = 0; y < h; ++y) {
        uint32_t* out = surface->row32(int(y));
        for (png_uint_32 x = 0; x < w; ++x) {
            const png_byte* p = &image[rowBytes * y + size_t(x) * 4];
            out[x] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    // A file cut off after its pixel data still fails here and yields null.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return surface;
}

}  // namespace marlevo::display

#include "platform/display/Png.h"

#include <cstdio>
#include <vector>

#include <png.h>

namespace marlevo::display {

namespace {
constexpr png_uint_32 kMaxDimension = 1 << 15;  // a PNG larger than this is not an image the system uses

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

bool WritePng(const gdi::Surface& surface, const std::string& path, bool keepAlpha)
{
    File file(std::fopen(path.c_str(), "wb"));
    if (!file.f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.f);
    const int w = surface.width(), h = surface.height();
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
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

std::shared_ptr<gdi::Surface> ReadPng(const std::string& path)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file.f)
        return nullptr;
    png_byte signature[8];
    if (std::fread(signature, 1, 8, file.f) != 8 || png_sig_cmp(signature, 0, 8) != 0)
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return nullptr;
    png_infop info = png_create_info_struct(png);
    std::shared_ptr<gdi::Surface> surface;
    std::vector<png_byte> row;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    png_init_io(png, file.f);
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
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    surface = gdi::Surface::create(int(w), int(h), 32, true);
    if (!surface) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    row.resize(png_get_rowbytes(png, info));
    if (row.size() < size_t(w) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, row.data(), nullptr);
        uint32_t* out = surface->row32(int(y));
        for (png_uint_32 x = 0; x < w; ++x) {
            const png_byte* p = &row[size_t(x) * 4];
            out[x] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return surface;
}

}  // namespace marlevo::display

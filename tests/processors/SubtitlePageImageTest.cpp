// A subtitle page rendered line by line, composed on a 720 x 576 display,
// written as PNG and read back: text and outline land where the regions say.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <list>
#include <memory>

#include "FontTestSupport.h"
#include "processors/SubtitleRenderer.h"

namespace {

// The canvas, the PNG and the centring of the regions all use this size, so a changed value moves
// the regions and the expected image together.
constexpr int kDisplayWidth = 720;
constexpr int kDisplayHeight = 576;
// Indexed by entries 0 to 7: entry 0 is fully transparent, and even entry 7 stays at 0xEE, just
// short of opaque.
constexpr std::array<int, 8> kOutlineAlpha = {0x00, 0x50, 0x80, 0x98, 0xB8, 0xC8, 0xDA, 0xEE};

// Four bytes in R, G, B, A order with no padding. WritePng and ReadPng hand arrays of it straight
// to libpng, so another field or another order would break both. The default value is transparent
// black.
struct CRgba {
    BYTE r = 0, g = 0, b = 0, a = 0;
    bool operator==(const CRgba&) const = default;
};

// The display's view of a CLUT entry: black outline shades with rising
// alpha, text shades of the line's colour with rising strength.
CRgba EntryColour(int entry, CRgba text)
{
    // Takes entries 0 to 15. The text colour plays no part below 8. Entry 8 gives level 0, opaque
    // black, and entry 15 gives level 7, the exact text colour. In between, a channel of 255 at
    // entry 12 becomes 255 * 4 / 7 = 145.
    if (entry < 8) {
        return CRgba{0, 0, 0, static_cast<BYTE>(kOutlineAlpha[entry])};
    }
    const int level = entry - 8;
    return CRgba{static_cast<BYTE>(text.r * level / 7), static_cast<BYTE>(text.g * level / 7),
                 static_cast<BYTE>(text.b * level / 7), 255};
}

using CImage = std::vector<CRgba>;

void WritePng(const std::filesystem::path& path, const CImage& image, int width, int height)
{
    // The deleter closes the file on return, a failed ASSERT included. The close also flushes it,
    // so the caller can copy and read the file as soon as this helper is back.
    std::unique_ptr<FILE, decltype(&fclose)> file(fopen(path.c_str(), "wb"), fclose);
    ASSERT_TRUE(file) << path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
    png_init_io(png, file.get());
    // Eight bits for each of four channels makes a row of width * 4 bytes, which is just what one
    // row of CRgba holds.
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, reinterpret_cast<png_const_bytep>(&image[static_cast<size_t>(y) * width]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

// Reads in two steps: the first call parses the header and fills in the size, the second converts
// the pixels into the buffer sized from it. On a failed open, width and height keep the caller's
// values, so the zeros set by the test fail its size check.
CImage ReadPng(const std::filesystem::path& path, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    CImage pixels;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "libpng cannot read " << path;
        return pixels;
    }
    image.format = PNG_FORMAT_RGBA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<size_t>(width) * height);
    // A row stride of 0 means tightly packed rows, the layout of CImage. No background colour is
    // needed because the RGBA format keeps the alpha.
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    return pixels;
}

// Held in a std::list and built there by emplace_back, so a line and its region stay in place and
// need neither copy nor move.
struct CPlacedLine {
    CPlacedLine(std::u16string t, CRgba c) : text(std::move(t)), colour(c) {}
    std::u16string text;
    CRgba colour;
    CSubtitleRegion region;
};

}  // namespace

TEST(SubtitlePageImage, RenderedPageWrittenAsPngShowsTextAndOutlineWhereTheRegionsAre)
{
    CFontFolder fonts{"Arial.ttf"};
    CSubtitleRenderer renderer;
    renderer.SetApplicationFolder(fonts.ApplicationFolder());
    ASSERT_TRUE(renderer.LoadFont(CSubProcessorSettings{}));

    std::list<CPlacedLine> lines;
    lines.emplace_back(u"Teletext subtitles", CRgba{255, 255, 255, 255});
    lines.emplace_back(u"in yellow,", CRgba{255, 255, 0, 255});
    lines.emplace_back(u"in Cyan: Größe Ärger", CRgba{0, 255, 255, 255});
    // Bottom-aligned rows, centred, as an item places them.
    int bottom = kDisplayHeight - 40;
    // Goes from the last line up, because a row's place depends on the height of the one below it.
    // The first bottom is 576 - 40 = 536; a region 50 high then starts at y = 486, and the next
    // one ends at 482.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        ASSERT_TRUE(renderer.RenderText(it->text, it->region, nullptr, false));
        // Needs the size that RenderText has just set. A region 300 wide starts at x = 210.
        it->region.x = (kDisplayWidth - it->region.width) / 2;
        it->region.y = bottom - it->region.height;
        bottom = it->region.y - 4;
    }
    // Pixels that no region covers keep the default, transparent black, which the check of the
    // first pixel relies on.
    CImage canvas(static_cast<size_t>(kDisplayWidth) * kDisplayHeight);
    for (const CPlacedLine& line : lines) {
        const CSubtitleRegion& r = line.region;
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                // The source steps by the region's stride, the target by the display width. Pixels
                // replace what was there without blending, and the region must lie wholly inside
                // the display.
                canvas[static_cast<size_t>(r.y + y) * kDisplayWidth + r.x + x] =
                    EntryColour(r.pixels[static_cast<size_t>(y) * r.stride + x], line.colour);
            }
        }
    }
    const std::filesystem::path folder = fonts.Path();
    const std::filesystem::path png = folder / "subtitle-page.png";
    WritePng(png, canvas, kDisplayWidth, kDisplayHeight);
    // With this variable set to an existing folder, the image is kept there for a look by eye,
    // replacing the one from an earlier run.
    if (const char* keep = std::getenv("MARLEVO_KEEP_IMAGES")) {
        std::filesystem::copy_file(png, std::filesystem::path(keep) / "subtitle-page.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    int width = 0;
    int height = 0;
    const CImage read = ReadPng(png, width, height);
    ASSERT_EQ(width, kDisplayWidth);
    ASSERT_EQ(height, kDisplayHeight);
    EXPECT_EQ(read.front(), CRgba{}) << "outside every region the display is transparent";

    for (const CPlacedLine& line : lines) {
        const CSubtitleRegion& r = line.region;
        SCOPED_TRACE(r.y);
        // Glyph coverage: full-strength text pixels make up a sensible share of the region.
        int text = 0;
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                // Adds 1 for a pixel of the exact line colour, which only entry 15 yields. Partly
                // covered glyph edges come out darker and don't count.
                text += read[static_cast<size_t>(r.y + y) * kDisplayWidth + r.x + x] == line.colour;
            }
        }
        const double share = static_cast<double>(text) / (r.width * r.height);
        EXPECT_GT(share, 0.04);
        EXPECT_LT(share, 0.5);
        // Outline at known pixels: left of the first full text pixel of the
        // middle row lies the black rim, opaque next to the glyph.
        const int y = r.height / 2;
        int x0 = 0;
        // Searches the region for entry 15, not the image; the last check of the loop then finds
        // the same pixel in the file, which ties the two together.
        while (x0 < r.width && r.pixels[static_cast<size_t>(y) * r.stride + x0] != 15) {
            ++x0;
        }
        ASSERT_LT(x0, r.width);
        // The rim is sampled two pixels to the left, so x0 must be at least 2 to stay inside the
        // row.
        ASSERT_GE(x0, 2);
        const CRgba rim = read[static_cast<size_t>(r.y + y) * kDisplayWidth + r.x + x0 - 2];
        EXPECT_EQ(rim.r | rim.g | rim.b, 0) << "the outline is black";
        // Entry 4 has alpha 0xB8, so shades 4 to 7 are accepted and the fainter ones fail.
        EXPECT_GE(rim.a, kOutlineAlpha[4]) << "and nearly opaque beside the stroke";
        EXPECT_EQ(read[static_cast<size_t>(r.y + y) * kDisplayWidth + r.x + x0], line.colour);
    }
}

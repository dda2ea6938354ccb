/*
 * Compares surfaces pixel by pixel and turns the outcome into a test result with images to look
 * at. CompareImages counts the mismatches, and MatchesGolden runs it against a PNG from disk and,
 * on failure, writes the actual image and a map built by DifferenceImage. CanvasMatchesGolden
 * first copies a canvas into a surface, then either rewrites the golden or hands over to
 * MatchesGolden.
 */
#include "platform/testkit/ImageCompare.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/display/Png.h"
#include "platform/testkit/PixelCanvas.h"

namespace marlevo::testkit {

namespace {
// The result is the largest difference of a single channel, not a sum: 0xFF102030 against
// 0x00102530 gives 5 from the green byte, or 255 when alpha counts.
int ChannelDelta(uint32_t a, uint32_t b, bool alpha)
{
    int worst = 0;
    for (int shift = 0; shift < (alpha ? 32 : 24); shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// Red where pixels differ beyond the tolerance, dimmed grey copies of the actual image elsewhere.
std::shared_ptr<gdi::Surface> DifferenceImage(const gdi::Surface& actual, const gdi::Surface& expected, int tolerance,
                                              const gdi::Region* ignore)
{
    // The larger width and height are used so that areas only one image covers show up too.
    const int w = std::max(actual.width(), expected.width()), h = std::max(actual.height(), expected.height());
    auto out = gdi::Surface::create(w, h, 32, true);
    if (!out)
        return nullptr;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t v;
            // The bounds test comes first, so that getPixel is called only where both images have
            // a pixel. Places outside either one turn magenta.
            if (!actual.contains(x, y) || !expected.contains(x, y)) {
                v = 0xFFFF00FFu;
            } else if (ignore && ignore->contains(x, y)) {
                v = 0xFF404040u;
            } else if (ChannelDelta(actual.getPixel(x, y), expected.getPixel(x, y), false) > tolerance) {
                v = 0xFFFF0000u;
            } else {
                const uint32_t p = actual.getPixel(x, y);
                // Dividing the sum of three channels by 6 halves their average, and 96 lifts it:
                // black becomes 96 and white 127 + 96 = 223. The copy stays lighter than the
                // ignored areas (0x40, or 64) and has no pure red of its own.
                const uint32_t grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 6 + 96;
                v = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
            }
            out->row32(y)[x] = v;
        }
    }
    return out;
}
}  // namespace

ImageDiff CompareImages(const gdi::Surface& actual, const gdi::Surface& expected, int tolerance,
                        const gdi::Region* ignore, bool compareAlpha)
{
    ImageDiff diff;
    diff.sameSize = actual.width() == expected.width() && actual.height() == expected.height();
    // On a size difference no pixel is compared and mismatches stays 0, so callers must test
    // sameSize as well.
    if (!diff.sameSize)
        return diff;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (ignore && ignore->contains(x, y))
                continue;
            const int delta = ChannelDelta(actual.getPixel(x, y), expected.getPixel(x, y), compareAlpha);
            // The worst delta includes those within the tolerance, so it can be above 0 with no
            // mismatches. A delta equal to the tolerance passes.
            diff.maxDelta = std::max(diff.maxDelta, delta);
            if (delta > tolerance)
                ++diff.mismatches;
        }
    }
    return diff;
}

std::string TestOutputFolder()
{
    const char* folder = std::getenv("MARLEVO_TEST_OUTPUT");
    // An empty variable counts as unset.
    std::string path = folder != nullptr && *folder != 0 ? folder : MARLEVO_TEST_OUTPUT_DIR;
    std::error_code ignored;
    // The error code overload keeps a failure here from throwing; the path is returned either way.
    std::filesystem::create_directories(path, ignored);
    return path;
}

::testing::AssertionResult MatchesGolden(const gdi::Surface& actual, const std::string& goldenPath, int tolerance,
                                         const std::string& name, const gdi::Region* ignore)
{
    const std::string base = TestOutputFolder() + "/" + name;
    const auto golden = display::ReadPng(goldenPath);
    // A missing golden is a failure, with only the actual image written because there is nothing
    // to compare it with.
    if (!golden) {
        display::WritePng(actual, base + ".actual.png", false);
        return ::testing::AssertionFailure() << "no golden image at " << goldenPath << "; actual image written to "
                                             << base << ".actual.png";
    }
    const ImageDiff diff = CompareImages(actual, *golden, tolerance, ignore);
    if (diff.sameSize && diff.mismatches == 0)
        return ::testing::AssertionSuccess();
    display::WritePng(actual, base + ".actual.png", false);
    if (auto difference = DifferenceImage(actual, *golden, tolerance, ignore))
        display::WritePng(*difference, base + ".diff.png", true);
    auto failure = ::testing::AssertionFailure();
    if (!diff.sameSize)
        failure << "size " << actual.width() << "x" << actual.height() << " against " << golden->width() << "x"
                << golden->height();
    else
        failure << diff.mismatches << " pixels differ by more than " << tolerance << " (worst " << diff.maxDelta
                << ")";
    return failure << "; see " << base << ".actual.png and .diff.png";
}

::testing::AssertionResult CanvasMatchesGolden(const PixelCanvas& canvas, const std::string& goldenPath,
                                               int tolerance, const std::string& name)
{
    auto surface = gdi::Surface::create(canvas.width(), canvas.height(), 32, true);
    for (int y = 0; y < canvas.height(); ++y) {
        // Alpha is forced to full in every pixel, whatever the canvas holds in that byte.
        for (int x = 0; x < canvas.width(); ++x) surface->row32(y)[x] = canvas.pixel(x, y) | 0xFF000000u;
    }
    const char* update = std::getenv("MARLEVO_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the golden, and the test then passes without comparing;
    // "0" or "true" compares as usual.
    if (update != nullptr && std::string(update) == "1") {
        if (!display::WritePng(*surface, goldenPath, false))
            return ::testing::AssertionFailure() << "could not write the golden image " << goldenPath;
        return ::testing::AssertionSuccess();
    }
    return MatchesGolden(*surface, goldenPath, tolerance, name);
}

}  // namespace marlevo::testkit

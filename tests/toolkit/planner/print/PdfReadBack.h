// Reading a printed PDF back with poppler-utils: its page count and size,
// its text, and its first page rasterised at 50 DPI against a golden PNG
// beside the tests (at most 0.5 % of the pixels may differ, by at most 24
// levels a channel; MARLEVO_UPDATE_GOLDEN=1 writes the golden instead).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <windows.h>

#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"

namespace print_test {

// Runs the command through the shell and returns its standard output. The exit status is not
// reported: a command that cannot start or prints nothing gives an empty string, and callers have
// to judge by that or by the files it wrote.
inline std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        // pclose waits for the command to end, so a file it writes is complete when Capture
        // returns. PageMatchesGolden relies on this for its raster.
        pclose(pipe);
    }
    return out;
}

inline bool HavePoppler() { return !Capture("command -v pdftoppm pdftotext pdfinfo 2>/dev/null").empty(); }

// A scratch folder for the current test, removed with the object.
class ScratchFolder {
public:
    // The process id and the test name keep test processes that run side by side apart. An object
    // can only be made inside a running test, since current_test_info() is null elsewhere.
    ScratchFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("marlevo-planner-print-" + std::to_string(GetCurrentProcessId()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // The overload with an error code does not throw for a failed removal, which matters in a
        // destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline std::string PdfInfo(const std::string& pdf) { return Capture("pdfinfo '" + pdf + "' 2>/dev/null"); }
inline std::string PdfText(const std::string& pdf, bool layout = false)
{
    // The lone dash makes pdftotext write to standard output, where Capture reads it.
    return Capture(std::string("pdftotext ") + (layout ? "-layout " : "") + "'" + pdf + "' - 2>/dev/null");
}

inline std::string GoldenPath(const std::string& name)
{
    return std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/planner/print/golden/" + name + ".png";
}

// The first page at 50 DPI against the golden of the name.
inline ::testing::AssertionResult PageMatchesGolden(const std::string& pdf, const std::string& name)
{
    const std::filesystem::path pdfPath(pdf);
    const std::string prefix = (pdfPath.parent_path() / (name + "-raster")).string();
    // With -singlefile pdftoppm writes one page and adds no page number, so the file is exactly
    // the prefix plus .png, beside the PDF.
    Capture("pdftoppm -r 50 -png -singlefile '" + pdf + "' '" + prefix + "' 2>/dev/null");
    const std::string raster = prefix + ".png";
    const auto page = marlevo::display::ReadPng(raster);
    if (!page) return ::testing::AssertionFailure() << "no raster of " << pdf;
    const std::string golden = GoldenPath(name);
    // This comes before the golden is read, so a golden that does not exist yet can be created.
    // The variable only has to be set; its value is not looked at.
    if (std::getenv("MARLEVO_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::copy_file(raster, golden, std::filesystem::copy_options::overwrite_existing);
        return ::testing::AssertionSuccess();
    }
    const auto expected = marlevo::display::ReadPng(golden);
    if (!expected) return ::testing::AssertionFailure() << "no golden " << golden;
    // The loops below take their bounds from the page and read both images, so the sizes have to
    // agree first.
    if (expected->width() != page->width() || expected->height() != page->height()) {
        return ::testing::AssertionFailure() << "size " << page->width() << "x" << page->height() << " against "
                                             << expected->width() << "x" << expected->height();
    }
    int differing = 0, beyond = 0;
    for (int y = 0; y < page->height(); ++y) {
        for (int x = 0; x < page->width(); ++x) {
            const uint32_t a = page->getPixel(x, y), b = expected->getPixel(x, y);
            int worst = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                // A pixel is judged by its worst channel: 0x102030 against 0x102050 differs by 32
                // in the lowest one and so enters both counts. The top byte is not compared.
                worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            }
            if (worst > 0) ++differing;
            if (worst > 24) ++beyond;
        }
    }
    // The fraction is cut off: a raster of 400 x 600 allows 1200 pixels.
    const int allowed = static_cast<int>(0.005 * page->width() * page->height());
    if (differing > allowed || beyond > allowed) {
        // The raster is saved beside the golden, because the folder of the PDF may be a scratch
        // folder that goes with the test.
        std::filesystem::copy_file(raster, golden + ".actual.png", std::filesystem::copy_options::overwrite_existing);
        return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ (" << beyond
                                             << " by more than 24), at most " << allowed;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace print_test

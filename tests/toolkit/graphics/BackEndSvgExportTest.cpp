// SVG drawings exported through the GDI+ and Direct2D back ends: the eight
// standard drawings at 16, 24 and 48 pixels against each back end's goldens,
// the test sheet whose nested clips sit inside scaled view boxes compared
// with the GDI back end's picture, and an export with alpha whose coverage
// matches the GDI back end's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BackEndScope.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/KTSVGImage.h"
#include "toolkit/graphics/svg/KTSVGImageList.h"

namespace back_end_svg_export_test {
namespace {

// Anti-aliased edges may differ by a few levels between builds.
constexpr int kGoldenTolerance = 8;
constexpr int kStandardIcons = 17321;

struct BackEnd {
    int type;
    const char* folder;  // of the goldens, under tests/toolkit/graphics
};
const BackEnd kBackEnds[] = {{CKTGraphicsManager::kGdiPlus, "gdiplus"}, {CKTGraphicsManager::kDirect2D, "d2d"}};

class BackEndSvgExport : public ::testing::TestWithParam<BackEnd> {};

::testing::AssertionResult MatchesGolden(HBITMAP bitmap, const BackEnd& backEnd, const std::string& name)
{
    const std::string golden =
        std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/graphics/" + backEnd.folder + "/golden/" + name + ".png";
    return marlevo::testkit::MatchesGolden(*marlevo::gdi::BitmapSurface(bitmap), golden, kGoldenTolerance,
                                           std::string(backEnd.folder) + "_" + name);
}

TEST_P(BackEndSvgExport, StandardDrawingsAtThreeSizes)
{
    const DefaultBackEndScope chosen(GetParam().type);
    CKTSVGImageList icons(kStandardIcons);
    ASSERT_EQ(icons.GetCount(), 8);
    for (const auto& [scale, name] : {std::pair{1.0, "svg_standard_icons_16"}, std::pair{1.5, "svg_standard_icons_24"},
                                      std::pair{3.0, "svg_standard_icons_48"}}) {
        HBITMAP strip = icons.ExportToBitmap(scale, RGB(255, 255, 255));
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(MatchesGolden(strip, GetParam(), name));
        ::DeleteObject(strip);
    }
}

// Scaled twice; the nested view box halves again. Inside it a group clipped
// to its left quarter holds a red square, a blue one clipped again to the
// top and a green bar after it; a yellow square follows the view box.
constexpr char kNestedClips[] =
    "<svg width='100' height='60' viewBox='0 0 50 30'>"
    "<defs><clipPath id='left'><rect x='0' y='0' width='10' height='20'/></clipPath>"
    "<clipPath id='top'><rect x='0' y='0' width='20' height='8'/></clipPath></defs>"
    "<svg x='5' y='5' width='20' height='20' viewBox='0 0 40 40'>"
    "<g clip-path='url(#left)'><rect width='40' height='40' fill='#ff0000'/>"
    "<g clip-path='url(#top)'><rect width='40' height='40' fill='#0000ff'/></g>"
    "<rect y='10' width='40' height='4' fill='#00ff00'/></g></svg>"
    "<rect x='30' y='5' width='15' height='15' fill='#ffff00'/>"
    "</svg>";

// The pixels of a drawing exported through a back end, top-down, with
// their alpha when the export has it.
std::vector<uint32_t> Exported(int backEnd, COLORREF background)
{
    const DefaultBackEndScope chosen(backEnd);
    CKTSVGImage sheet;
    EXPECT_TRUE(sheet.LoadFromBuffer(kNestedClips, sizeof(kNestedClips) - 1));
    HBITMAP bitmap = sheet.ExportToBitmap(CSize(100, 60), background, FALSE, FALSE);
    std::vector<uint32_t> pixels(100 * 60);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 100;
    info.bmiHeader.biHeight = -60;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    GetDIBits(dc, bitmap, 0, 60, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    ::DeleteObject(bitmap);
    if (background != CKTSVGImage::kAlphaBackground)
        for (uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
    return pixels;
}

// Stated tolerance: anti-aliased edges differ, so at most 2 % of the pixels
// may differ by more than 64 levels in one of the channels compared.
int DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, std::initializer_list<int> shifts)
{
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift : shifts)
            if (std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)) > 64) {
                ++differing;
                break;
            }
    return differing;
}

TEST_P(BackEndSvgExport, NestedClipsInScaledViewBoxesClipWhereTheGdiBackEndDoes)
{
    const std::vector<uint32_t> gdi = Exported(CKTGraphicsManager::kGdi, RGB(255, 255, 255));
    const std::vector<uint32_t> other = Exported(GetParam().type, RGB(255, 255, 255));
    EXPECT_LE(DifferingPixels(gdi, other, {0, 8, 16}), int(gdi.size()) / 50);
    const auto at = [&other](int x, int y) { return other[std::size_t(y) * 100 + std::size_t(x)]; };
    EXPECT_EQ(at(15, 14), 0x0000FFu) << "both clips";
    EXPECT_EQ(at(15, 26), 0xFF0000u) << "the outer clip only, after the inner one was put back";
    EXPECT_EQ(at(15, 22), 0x00FF00u) << "drawn after the inner clip";
    EXPECT_EQ(at(25, 14), 0xFFFFFFu) << "outside the outer clip";
    EXPECT_EQ(at(75, 25), 0xFFFF00u) << "no clip left after the view box";
}

TEST_P(BackEndSvgExport, AnExportWithAlphaCoversWhatTheGdiOneCovers)
{
    const std::vector<uint32_t> gdi = Exported(CKTGraphicsManager::kGdi, CKTSVGImage::kAlphaBackground);
    const std::vector<uint32_t> other = Exported(GetParam().type, CKTSVGImage::kAlphaBackground);
    EXPECT_LE(DifferingPixels(gdi, other, {24}), int(gdi.size()) / 50);
    const auto alphaAt = [&other](int x, int y) { return other[std::size_t(y) * 100 + std::size_t(x)] >> 24; };
    EXPECT_EQ(alphaAt(15, 14), 255u) << "drawn";
    EXPECT_EQ(alphaAt(25, 14), 0u) << "clipped away: transparent";
    EXPECT_EQ(alphaAt(75, 25), 255u);
    EXPECT_EQ(alphaAt(95, 55), 0u) << "nothing drawn";
}

// An empty group that counts the calls that reach it.
class CountingGroup : public CKTSVGGroup {
public:
    void PrepareManager(CKTGraphicsManager& manager) override
    {
        ++m_prepared;
        CKTSVGGroup::PrepareManager(manager);
    }
    int m_prepared = 0;
};

TEST_P(BackEndSvgExport, PrepareManagerReachesEveryElementOncePerExport)
{
    const DefaultBackEndScope chosen(GetParam().type);
    CKTSVGImage sheet;
    ASSERT_TRUE(sheet.LoadFromBuffer(kNestedClips, sizeof(kNestedClips) - 1));
    auto* outer = new CountingGroup;
    auto* inner = new CountingGroup;
    sheet.GetDocument().AddChild(outer);
    outer->AddChild(inner);
    for (int exports = 1; exports <= 2; ++exports) {
        HBITMAP bitmap = sheet.ExportToBitmap(CSize(50, 30), CKTSVGImage::kAlphaBackground, FALSE, FALSE);
        ASSERT_NE(bitmap, nullptr);
        ::DeleteObject(bitmap);
        EXPECT_EQ(outer->m_prepared, exports) << "once, though the alpha export draws twice";
        EXPECT_EQ(inner->m_prepared, exports);
    }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, BackEndSvgExport, ::testing::ValuesIn(kBackEnds),
                         [](const ::testing::TestParamInfo<BackEnd>& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace back_end_svg_export_test

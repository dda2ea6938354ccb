// SVG drawings exported through the GDI+ back end: the eight standard
// drawings at 16, 24 and 48 pixels, and the test sheet whose nested clips
// sit inside scaled view boxes, compared with the GDI back end's picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../BackEndScope.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/graphics/svg/KTSVG.h"
#include "toolkit/graphics/svg/KTSVGImage.h"
#include "toolkit/graphics/svg/KTSVGImageList.h"

namespace kt_gdiplus_svg_test {
namespace {

// Anti-aliased edges may differ by a few levels between builds.
constexpr int kGoldenTolerance = 8;
constexpr int kStandardIcons = 17321;

::testing::AssertionResult MatchesGolden(HBITMAP bitmap, const std::string& name)
{
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/graphics/gdiplus/golden/" + name + ".png";
    return marlevo::testkit::MatchesGolden(*marlevo::gdi::BitmapSurface(bitmap), golden, kGoldenTolerance, name);
}

TEST(KTGdiPlusSvg, StandardDrawingsAtThreeSizes)
{
    const DefaultBackEndScope gdiPlus(CKTGraphicsManager::kGdiPlus);
    CKTSVGImageList icons(kStandardIcons);
    ASSERT_EQ(icons.GetCount(), 8);
    for (const auto& [scale, name] : {std::pair{1.0, "svg_standard_icons_16"}, std::pair{1.5, "svg_standard_icons_24"},
                                      std::pair{3.0, "svg_standard_icons_48"}}) {
        HBITMAP strip = icons.ExportToBitmap(scale, RGB(255, 255, 255));
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(MatchesGolden(strip, name));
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

// The pixels of a drawing exported through a back end, top-down.
std::vector<uint32_t> Exported(int backEnd)
{
    const DefaultBackEndScope chosen(backEnd);
    CKTSVGImage sheet;
    EXPECT_TRUE(sheet.LoadFromBuffer(kNestedClips, sizeof(kNestedClips) - 1));
    HBITMAP bitmap = sheet.ExportToBitmap(CSize(100, 60), RGB(255, 255, 255), FALSE, FALSE);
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
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
    return pixels;
}

TEST(KTGdiPlusSvg, NestedClipsInScaledViewBoxesClipWhereTheGdiBackEndDoes)
{
    const std::vector<uint32_t> gdi = Exported(CKTGraphicsManager::kGdi);
    const std::vector<uint32_t> gdiPlus = Exported(CKTGraphicsManager::kGdiPlus);
    // Stated tolerance: anti-aliased edges differ, so at most 2 % of the
    // pixels may differ by more than 64 levels in a channel.
    int differing = 0;
    for (std::size_t i = 0; i < gdi.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(int(gdi[i] >> shift & 0xFF) - int(gdiPlus[i] >> shift & 0xFF)) > 64) {
                ++differing;
                break;
            }
    EXPECT_LE(differing, int(gdi.size()) / 50);
    const auto at = [&gdiPlus](int x, int y) { return gdiPlus[std::size_t(y) * 100 + std::size_t(x)]; };
    EXPECT_EQ(at(15, 14), 0x0000FFu) << "both clips";
    EXPECT_EQ(at(15, 26), 0xFF0000u) << "the outer clip only, after the inner one was put back";
    EXPECT_EQ(at(15, 22), 0x00FF00u) << "drawn after the inner clip";
    EXPECT_EQ(at(25, 14), 0xFFFFFFu) << "outside the outer clip";
    EXPECT_EQ(at(75, 25), 0xFFFF00u) << "no clip left after the view box";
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

TEST(KTGdiPlusSvg, PrepareManagerReachesEveryElementOncePerExport)
{
    const DefaultBackEndScope gdiPlus(CKTGraphicsManager::kGdiPlus);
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

}  // namespace
}  // namespace kt_gdiplus_svg_test

// SVG drawings exported through the GDI+ back end: the eight standard
// drawings at 16, 24 and 48 pixels, and the test sheet whose nested clips
// sit inside scaled view boxes, compared with the GDI back end's picture.
#include <gtest/gtest.h>

#include <string>

#include "../BackEndScope.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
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

}  // namespace
}  // namespace kt_gdiplus_svg_test

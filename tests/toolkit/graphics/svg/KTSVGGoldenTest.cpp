// SVG drawings through the GDI back end at their own size and at twice it,
// against golden images that were looked at: the eight standard drawings
// and a test sheet of shapes, gradients, strokes, clips and text. The GDI
// back end has no custom dashes, so dash patterns are checked on the
// recording manager instead.
#include <string>

#include <gtest/gtest.h>

#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "../BackEndScope.h"
#include "toolkit/graphics/svg/KTSVGImageList.h"

namespace {

// Anti-aliased edges and gradient steps may differ by a few levels between
// builds; shapes, colours and positions may not.
constexpr int kSvgGoldenTolerance = 8;

constexpr char kTestSheet[] =
    "<svg width='160' height='96' viewBox='0 0 160 96'>"
    "<style>.outline{stroke:#203080;stroke-width:3}</style>"
    "<defs><linearGradient id='fade' x1='0' x2='1'><stop offset='0' stop-color='#ff8000'/>"
    "<stop offset='1' stop-color='#0080ff'/></linearGradient>"
    "<clipPath id='half'><rect x='112' y='8' width='20' height='40'/></clipPath></defs>"
    "<rect x='8' y='8' width='40' height='24' rx='6' fill='#40a040' class='outline'/>"
    "<circle cx='76' cy='20' r='12' fill='url(#fade)' stroke='black'/>"
    "<rect x='8' y='40' width='60' height='12' fill='url(#fade)'/>"
    "<polyline points='8,64 28,80 48,64 68,80' fill='none' stroke='#800080' stroke-width='2'/>"
    "<path d='M80 44 L104 44 L92 64 Z' fill='#e0c000' stroke='#604000'/>"
    "<g clip-path='url(#half)'><circle cx='132' cy='28' r='18' fill='#a03030'/></g>"
    "<text x='84' y='88' font-family='Sans' font-size='12' fill='#202020'>SVG<tspan fill='#c00000'>ok</tspan></text>"
    "</svg>";

::testing::AssertionResult MatchesSvgGolden(HBITMAP bitmap, const char* name)
{
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/graphics/svg/golden/" + name + ".png";
    return marlevo::testkit::MatchesGolden(*marlevo::gdi::BitmapSurface(bitmap), golden, kSvgGoldenTolerance, name);
}

}  // namespace

TEST(KTSVGGolden, StandardDrawingsAtTheirOwnSize)
{
    const DefaultBackEndScope gdi(CKTGraphicsManager::kGdi);
    CKTSVGImageList icons(17321);
    ASSERT_EQ(icons.GetCount(), 8);
    HBITMAP strip = icons.ExportToBitmap(1.0, RGB(255, 255, 255));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(MatchesSvgGolden(strip, "svg_standard_icons"));
    ::DeleteObject(strip);
}

TEST(KTSVGGolden, TestSheetOfShapesGradientsStrokesClipsAndText)
{
    const DefaultBackEndScope gdi(CKTGraphicsManager::kGdi);
    CKTSVGImage sheet;
    ASSERT_TRUE(sheet.LoadFromBuffer(kTestSheet, sizeof(kTestSheet) - 1));
    HBITMAP bitmap = sheet.ExportToBitmap(CSize(160, 96), RGB(255, 255, 255), FALSE, FALSE);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(MatchesSvgGolden(bitmap, "svg_test_sheet"));
    ::DeleteObject(bitmap);
}

TEST(KTSVGGolden, StandardDrawingsAndTestSheetAtTwiceTheirSize)
{
    const DefaultBackEndScope gdi(CKTGraphicsManager::kGdi);
    CKTSVGImageList icons(17321);
    HBITMAP strip = icons.ExportToBitmap(2.0, RGB(255, 255, 255));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(MatchesSvgGolden(strip, "svg_standard_icons_200"));
    ::DeleteObject(strip);
    CKTSVGImage sheet;
    ASSERT_TRUE(sheet.LoadFromBuffer(kTestSheet, sizeof(kTestSheet) - 1));
    HBITMAP bitmap = sheet.ExportToBitmap(CSize(320, 192), RGB(255, 255, 255), FALSE, FALSE);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(MatchesSvgGolden(bitmap, "svg_test_sheet_200"));
    ::DeleteObject(bitmap);
}

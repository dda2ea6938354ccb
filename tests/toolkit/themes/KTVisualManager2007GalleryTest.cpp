// The gallery cells every look paints, drawn by the skinned look with each
// generated colour style loaded: one sheet per style at 96 DPI and the black
// style at 144 DPI, compared exactly with goldens (tolerance 0: the toolkit
// draws everything from committed images), each looked at when accepted.
#include <gtest/gtest.h>

#include <string>

#include "Look2007TestSupport.h"
#include "LookGallery.h"
#include "ThemeTestSupport.h"
#include "toolkit/themes/KTVisualManager2007.h"

namespace gallery2007test {

constexpr int kSheetTolerance = 0;

class KTVisualManager2007GalleryTest : public look2007test::Look2007AppStylesTest {};

}  // namespace gallery2007test
using namespace gallery2007test;

TEST_F(KTVisualManager2007GalleryTest, SheetsMatchTheirGoldens)
{
    const char* const names[4] = {"blue", "black", "aqua", "silver"};
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(names[style]);
        CKTVisualManager2007* look = Load(style);
        ASSERT_NE(look, nullptr);
        ASSERT_TRUE(look->m_bStyleLoaded);
        const std::string name = std::string("o2007_") + names[style] + "_96_gallery";
        EXPECT_TRUE(LookGallerySheetMatchesGolden(*look, name, kSheetTolerance));
    }
    themetest::UseScreen(144);
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(LookGallerySheetMatchesGolden(*look, "o2007_black_144_gallery", kSheetTolerance));
}

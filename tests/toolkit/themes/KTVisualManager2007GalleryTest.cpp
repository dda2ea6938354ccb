// The gallery cells every look paints, drawn by the skinned look with each
// generated colour style loaded: one sheet per style at 96 DPI and the black
// style at 144 DPI, compared exactly with goldens (tolerance 0: the toolkit
// draws everything from committed images), each looked at when accepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Look2007TestSupport.h"
#include "LookGallery.h"
#include "ThemeTestSupport.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager2007.h"

HINSTANCE MarlevoResources_look2007app();

using marlevo::testkit::MatchesGolden;
using marlevo::testkit::PixelCanvas;
using themetest::DcOf;

namespace gallery2007test {

constexpr int kSheetTolerance = 0;
constexpr uint32_t kSheetBackground = 0xFF80C080u;
constexpr int kSheetWidth = 640, kGap = 4;

// The cells in rows, left to right, wrapping at the sheet's width; the
// sheet's height is the rows'.
std::vector<CRect> LayOut(int& height)
{
    std::vector<CRect> places;
    int x = kGap, y = kGap, row = 0;
    for (const LookGalleryCell& cell : LookGalleryCells()) {
        const CSize size = globalUtils.ScaleSizeForWindow(cell.size, nullptr);
        if (x + size.cx + kGap > kSheetWidth && x > kGap) {
            x = kGap;
            y += row + kGap;
            row = 0;
        }
        places.emplace_back(CPoint(x, y), size);
        x += size.cx + kGap;
        row = std::max<int>(row, size.cy);
    }
    height = y + row + kGap;
    return places;
}

void PaintSheet(CKTVisualManager& look, const std::string& name)
{
    int height = 0;
    const std::vector<CRect> places = LayOut(height);
    PixelCanvas canvas(kSheetWidth, -height, kSheetBackground);
    DcOf dc(canvas.dc());
    const std::vector<LookGalleryCell>& cells = LookGalleryCells();
    for (size_t index = 0; index < cells.size(); ++index) {
        const CRect place = places[index];
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(place);
        dc->SetViewportOrg(place.TopLeft());
        cells[index].draw(look, dc.get(), CRect(CPoint(0, 0), place.Size()));
        dc->RestoreDC(saved);
    }
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
    EXPECT_TRUE(MatchesGolden(*marlevo::gdi::BitmapSurface(canvas.bitmap()), golden, kSheetTolerance, name));
}

class KTVisualManager2007GalleryTest : public look2007test::Look2007Test {
protected:
    void SetUp() override
    {
        Look2007Test::SetUp();
        UseModule(MarlevoResources_look2007app());
    }
    CKTVisualManager2007* Load(int style)
    {
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager2007::FreeStyleResources();
        CKTVisualManager2007::SelectColorStyle(style);
        return look2007test::MakeCurrent(RUNTIME_CLASS(CKTVisualManager2007));
    }
};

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
        PaintSheet(*look, std::string("o2007_") + names[style] + "_96_gallery");
    }
    themetest::UseScreen(144);
    CKTVisualManager2007* look = Load(CKTVisualManager2007::ColorStyleBlack);
    ASSERT_NE(look, nullptr);
    PaintSheet(*look, "o2007_black_144_gallery");
}

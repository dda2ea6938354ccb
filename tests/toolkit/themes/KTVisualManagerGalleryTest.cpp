#include <gtest/gtest.h>

#include <string>

#include "LookGallery.h"
#include "ThemeTestSupport.h"
#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

using marlevo::testkit::MatchesGolden;
using marlevo::testkit::PixelCanvas;
using marlevo::testkit::RecordingCanvas;
using themetest::DcOf;

namespace {

// Our own rasteriser and glyph set draw the same pixels on every build.
constexpr int kTolerance = 0;
constexpr uint32_t kCellBackground = 0xFF808080u;

struct GalleryProfile {
    const char* name;
    void (*apply)();
    BOOL look2000;
};

// Standard colours at 96 and 144 DPI and with the flat style, black high
// contrast, and 8 bits per pixel.
const GalleryProfile kProfiles[] = {
    {"std96", [] { themetest::RestoreSystem(); }, FALSE},
    {"std144",
     [] {
         themetest::RestoreSystem();
         themetest::UseScreen(144);
     },
     FALSE},
    {"look2000", [] { themetest::RestoreSystem(); }, TRUE},
    {"hc_black",
     [] {
         themetest::UseBlackHighContrast();
         ASSERT_TRUE(globalData.bIsBlackHighContrast);
     },
     FALSE},
    {"bpp8",
     [] {
         themetest::RestoreSystem();
         themetest::UseScreen(96, 8);
     },
     FALSE},
};

class KTVisualManagerGalleryTest : public ::testing::Test {
protected:
    void TearDown() override { themetest::RestoreSystem(); }
};

CRect CellRect(const LookGalleryCell& cell)
{
    const CSize size = globalUtils.ScaleSizeForWindow(cell.size, nullptr);
    return CRect(CPoint(0, 0), size);
}

bool IsSentinel(COLORREF color) { return color == COLORREF(-1) || color == 0xFF000000; }

}  // namespace

TEST_F(KTVisualManagerGalleryTest, BaseLookCellsMatchTheirGoldens)
{
    for (const GalleryProfile& profile : kProfiles) {
        profile.apply();
        CKTVisualManager look(TRUE);
        look.m_bLook2000 = profile.look2000;
        for (const LookGalleryCell& cell : LookGalleryCells()) {
            const CRect rect = CellRect(cell);
            PixelCanvas canvas(rect.Width(), -rect.Height(), kCellBackground);
            DcOf dc(canvas.dc());
            cell.draw(look, dc.get(), rect);
            const std::string name = std::string("base_") + profile.name + "_" + cell.name;
            const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
            EXPECT_TRUE(MatchesGolden(*marlevo::gdi::BitmapSurface(canvas.bitmap()), golden, kTolerance, name));
        }
    }
}

// No drawing call gets a "no colour" or "default colour" value as a colour.
TEST_F(KTVisualManagerGalleryTest, NoSentinelColourReachesTheDc)
{
    for (const GalleryProfile& profile : kProfiles) {
        profile.apply();
        CKTVisualManager look(TRUE);
        look.m_bLook2000 = profile.look2000;
        for (const LookGalleryCell& cell : LookGalleryCells()) {
            const CRect rect = CellRect(cell);
            RecordingCanvas canvas(rect.Width(), rect.Height());
            {
                DcOf dc(canvas.dc());
                cell.draw(look, dc.get(), rect);
            }
            for (const auto& call : canvas.calls()) {
                EXPECT_FALSE(IsSentinel(call.textColor)) << profile.name << " " << cell.name << " " << call.name;
                EXPECT_FALSE(IsSentinel(call.bkColor)) << profile.name << " " << cell.name << " " << call.name;
                EXPECT_FALSE(IsSentinel(call.penColor)) << profile.name << " " << cell.name << " " << call.name;
                EXPECT_FALSE(IsSentinel(call.brushColor)) << profile.name << " " << cell.name << " " << call.name;
            }
            EXPECT_FALSE(canvas.calls().empty()) << profile.name << " " << cell.name << ": the cell draws";
        }
    }
}

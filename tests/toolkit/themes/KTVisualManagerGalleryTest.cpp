/*
 * Draws each gallery cell with the base look under five system setups and judges the result in two
 * ways: by comparing its pixels with a stored PNG, and by searching the recorded drawing calls for
 * special colour values. ForEachCell drives both tests: it applies a profile, builds a new look
 * and passes each cell to the test's callback with its scaled rectangle. Profiles change global
 * toolkit state, so their order in the table matters, and TearDown puts the system back after each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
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
         // Nothing is restored here, so this profile starts from the system that look2000 restored
         // just before it.
         themetest::UseBlackHighContrast();
         ASSERT_TRUE(globalData.bIsBlackHighContrast);
     },
     FALSE},
    {"bpp8",
     [] {
         // The high contrast profile runs just before this one, so its colours have to be undone
         // first.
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
    // The scaling depends on the screen set up by the profile, so this must run after apply().
    const CSize size = globalUtils.ScaleSizeForWindow(cell.size, nullptr);
    return CRect(CPoint(0, 0), size);
}

// COLORREF(-1) is 0xFFFFFFFF. RGB() leaves the top byte zero, so no colour made with it can equal
// either value.
bool IsSentinel(COLORREF color) { return color == COLORREF(-1) || color == 0xFF000000; }

// Every cell of every profile, with the base look set up for the profile.
void ForEachCell(const std::function<void(const GalleryProfile&, CKTVisualManager&, const LookGalleryCell&, const CRect&)>& visit)
{
    for (const GalleryProfile& profile : kProfiles) {
        profile.apply();
        // Made after apply() and anew for each profile, so nothing stored in the look carries over
        // to the next one.
        CKTVisualManager look(TRUE);
        look.m_bLook2000 = profile.look2000;
        for (const LookGalleryCell& cell : LookGalleryCells()) visit(profile, look, cell, CellRect(cell));
    }
}

}  // namespace

TEST_F(KTVisualManagerGalleryTest, BaseLookCellsMatchTheirGoldens)
{
    ForEachCell([](const GalleryProfile& profile, CKTVisualManager& look, const LookGalleryCell& cell, const CRect& rect) {
        PixelCanvas canvas(rect.Width(), -rect.Height(), kCellBackground);
        DcOf dc(canvas.dc());
        cell.draw(look, dc.get(), rect);
        // The profile name is part of the file name, as in "base_std96_" plus the cell's name.
        // Renaming a profile or a cell therefore means renaming its goldens.
        const std::string name = std::string("base_") + profile.name + "_" + cell.name;
        const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/themes/golden/" + name + ".png";
        EXPECT_TRUE(MatchesGolden(*marlevo::gdi::BitmapSurface(canvas.bitmap()), golden, kTolerance, name));
    });
}

// No drawing call gets a "no colour" or "default colour" value as a colour.
TEST_F(KTVisualManagerGalleryTest, NoSentinelColourReachesTheDc)
{
    ForEachCell([](const GalleryProfile& profile, CKTVisualManager& look, const LookGalleryCell& cell, const CRect& rect) {
        RecordingCanvas canvas(rect.Width(), rect.Height());
        {
            DcOf dc(canvas.dc());
            cell.draw(look, dc.get(), rect);
        }
        for (const auto& call : canvas.calls()) {
            const std::string where = std::string(profile.name) + " " + cell.name + " " + call.name;
            for (COLORREF color : {call.textColor, call.bkColor, call.penColor, call.brushColor}) {
                EXPECT_FALSE(IsSentinel(color)) << where;
            }
        }
        // Without this check a cell that draws nothing would pass, since the loop above would have
        // no calls to look at.
        EXPECT_FALSE(canvas.calls().empty()) << profile.name << " " << cell.name << ": the cell draws";
    });
}

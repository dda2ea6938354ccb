// What the application's preferences sheet draws under the base look: the
// page list with the first entry selected, the header strip the sheet paints
// above the page, the page's controls below it and the buttons in the corner.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"
#include "toolkit/themes/KTVisualManager.h"

HINSTANCE MarlevoResources_dialogtests();

namespace {

// Fills, lines and frames are exact; antialiased text may differ by a few
// levels per channel between font rasterisers.
constexpr int kSheetTextTolerance = 16;

TEST(KTPropertySheetPaintTest, ThePreferencesSheetUnderTheBaseLook)
{
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_dialogtests());
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    {
        sheettest::PreferencesSheet sheet;
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
        sheet.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        marlevo::testkit::PumpAppUntilIdle();
        CRect window;
        sheet.GetWindowRect(window);
        marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
        ASSERT_TRUE(::PrintWindow(sheet.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/sheet_preferences_base.png",
            kSheetTextTolerance, "sheet_preferences_base"));
        sheet.DestroyWindow();
    }
    AfxSetResourceHandle(previous);
}

}  // namespace

// What the application's preferences sheet draws under the base look and the
// skinned look (and with a navigation tree under the 2012 studio look): the page list with the first entry selected, the header strip
// the sheet paints above the page, the page's controls below it and the
// buttons in the corner.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/AppSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/themes/KTVisualManager2007.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

// Each test builds a sheet on a headless desktop, pumps messages until nothing is pending, prints
// the whole window into a pixel canvas and compares the picture with a golden PNG. The resource
// handle and the visual manager are shared state that outlives a sheet, so they are chosen before
// the sheet is built and put back once it has been destroyed. The back button test uses neither;
// it prints the sheet four times and cuts its one picture together from those prints.
HINSTANCE MarlevoResources_dialogtests();
HINSTANCE MarlevoResources_look2007sheet();

namespace {

// Fills, lines and frames are exact; antialiased text may differ by a few
// levels per channel between font rasterisers.
constexpr int kSheetTextTolerance = 16;

TEST(KTPropertySheetPaintTest, ThePreferencesSheetUnderTheBaseLook)
{
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    const HINSTANCE previous = AfxGetResourceHandle();
    // MFC looks up resources through this handle, so it has to point at the module with the
    // sheet's resources before the sheet is built.
    AfxSetResourceHandle(MarlevoResources_dialogtests());
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    {
        // The inner scope ends the sheet's life before the old resource handle returns below.
        sheettest::PreferencesSheet sheet;
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
        // Only the position changes: with SWP_NOSIZE the two zeros for width and height are
        // ignored.
        sheet.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        marlevo::testkit::PumpAppUntilIdle();
        CRect window;
        sheet.GetWindowRect(window);
        // The canvas takes the window's outer size, not the client's, because PrintWindow without
        // PW_CLIENTONLY draws caption and frame as well.
        marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
        ASSERT_TRUE(::PrintWindow(sheet.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/sheet_preferences_base.png",
            kSheetTextTolerance, "sheet_preferences_base"));
        sheet.DestroyWindow();
    }
    AfxSetResourceHandle(previous);
}

// The same sheet under the skinned look in its blue colour style, as the
// application shows it by default.
TEST(KTPropertySheetPaintTest, ThePreferencesSheetUnderTheSkinnedLook)
{
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    const HINSTANCE previous = AfxGetResourceHandle();
    // Two resource modules take turns here: this one is current while the look is selected and
    // checked, and the sheet's own module takes over before the sheet is built.
    AfxSetResourceHandle(MarlevoResources_look2007sheet());
    CKTVisualManager2007::FreeStyleResources();
    CKTVisualManager2007::SelectColorStyle(CKTVisualManager2007::ColorStyleBlue);
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager2007));
    // A failed cast would mean that another look is active, and the comparison below would then
    // judge the wrong picture.
    ASSERT_NE(dynamic_cast<CKTVisualManager2007*>(CKTVisualManager::Current()), nullptr);
    AfxSetResourceHandle(MarlevoResources_dialogtests());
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
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/sheet_preferences_2007.png",
            kSheetTextTolerance, "sheet_preferences_2007"));
        sheet.DestroyWindow();
    }
    // The sheet is already gone at this point. The base look becomes the default before the
    // current manager is destroyed, and the style resources are freed only after the manager that
    // drew with them.
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    CKTVisualManager::DestroyCurrent(FALSE);
    CKTVisualManager2007::FreeStyleResources();
    AfxSetResourceHandle(previous);
}

// The preferences sheet with a navigation tree in place of its list, in the
// three styles of the 2012 studio look, the first page chosen.
TEST(KTPropertySheetPaintTest, TheNavigationTreeInThe2012StudioLook)
{
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(MarlevoResources_dialogtests());
    struct Shot {
        // One name serves three purposes: the trace label, the golden file's base name and the
        // name given to the comparison.
        const char* name;
        CKTVisualManagerVS2012::VS2012Style style;
    };
    const Shot shots[] = {{"sheet_preferences_tree_vs2012_light", CKTVisualManagerVS2012::VS2012_Light},
                          {"sheet_preferences_tree_vs2012_dark", CKTVisualManagerVS2012::VS2012_Dark},
                          {"sheet_preferences_tree_vs2012_blue", CKTVisualManagerVS2012::VS2012_Blue}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        // The style is a static member, so it is set before the manager is selected, anew in each
        // pass.
        CKTVisualManagerVS2012::m_Style = shot.style;
        CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManagerVS2012));
        // Declared inside the loop, so every style gets a new sheet that is created under that
        // style and destroyed before the next one is set.
        sheettest::PreferencesSheet sheet;
        sheet.SetLook(CKTPropertySheet::LookTree, 160);
        ASSERT_TRUE(sheettest::MakeModeless(sheet));
        sheet.SetWindowPos(nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        marlevo::testkit::PumpAppUntilIdle();
        // Makes sure that the picture shows the tree and not the list that the sheet has in the
        // tests above.
        ASSERT_EQ(sheet.GetNavigationControl(), &sheet.GetNavigationTree());
        CRect window;
        sheet.GetWindowRect(window);
        marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
        ASSERT_TRUE(::PrintWindow(sheet.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
        EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
            canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/" + shot.name + ".png",
            kSheetTextTolerance, shot.name));
        sheet.DestroyWindow();
    }
    // The static style would otherwise stay on blue, the last entry of the table, for whatever
    // runs later in the process.
    CKTVisualManagerVS2012::m_Style = CKTVisualManagerVS2012::VS2012_Light;
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    CKTVisualManager::DestroyCurrent(FALSE);
    AfxSetResourceHandle(previous);
}

// The wizard band's back button in its four states, side by side:
// disabled, normal, hot (here: focused) and pressed.
TEST(KTPropertySheetPaintTest, TheBackButtonsFourStates)
{
    marlevo::testkit::HeadlessDesktop desktop{1024, 768};
    sheettest::ScriptedSheet sheet("Wizard");
    sheettest::MemoryPage first("First"), second("Second");
    sheet.SetLook(CKTPropertySheet::LookWizardBand, 0, FALSE, FALSE);
    sheet.AddSheetPage(&first);
    sheet.AddSheetPage(&second);
    ASSERT_TRUE(sheettest::MakeModeless(sheet));
    marlevo::testkit::PumpAppUntilIdle();
    CKTPropSheetBtn& back = sheet.GetBackButton();
    ASSERT_NE(back.GetSafeHwnd(), nullptr);
    CRect button, window;
    back.GetWindowRect(button);
    sheet.GetWindowRect(window);
    // The button's place is measured from the window's outer corner, since that is where the
    // printed picture begins; client coordinates would be off by the frame and caption.
    const CPoint offset(button.left - window.left, button.top - window.top);
    // State n occupies the cell starting at n button widths, so the hot button (2) begins two
    // widths from the left.
    marlevo::testkit::PixelCanvas strip(4 * button.Width(), button.Height());
    const CPoint centre(button.Width() / 2, button.Height() / 2);
    // The passes build on one another and must keep this order: 0 disables the button, 1 enables
    // it, 2 adds the focus, and 3 presses it while the focus is still there.
    for (int state = 0; state < 4; ++state) {
        back.EnableWindow(state != 0);
        if (state == 2) back.SetFocus();  // focused draws as hot
        // Sent rather than posted, so the press has been handled when the state is checked on the
        // next line.
        if (state == 3) back.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        EXPECT_EQ(back.StateImage(), state);
        // RDW_UPDATENOW repaints within the call; no messages are pumped in this loop.
        back.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        marlevo::testkit::PixelCanvas whole(window.Width(), window.Height());
        ASSERT_TRUE(::PrintWindow(sheet.GetSafeHwnd(), whole.dc(), PW_RENDERFULLCONTENT));
        ::BitBlt(strip.dc(), state * button.Width(), 0, button.Width(), button.Height(), whole.dc(), offset.x, offset.y,
                 SRCCOPY);
    }
    // The press from the last pass is still open. Letting go at (-5, -5), outside the button, ends
    // it without a click, as is usual for Windows buttons.
    back.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-5, -5));
    EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
        strip, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/sheet_back_button_states.png",
        kSheetTextTolerance, "sheet_back_button_states"));
    sheet.DestroyWindow();
}

}  // namespace

// The application's preferences sheet (635 pixels high, 723 wide) on
// screens smaller than it: the sheet takes the work area's size, OK and
// Cancel on it in the corner; the page keeps its controls where the
// template puts them and scrolls them, so its last control comes into view
// by the page's scroll bar, the wheel and Tab. On a screen it fits nothing
// scrolls. A picture of the fitted sheet scrolled to its end.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/Reachability.h"
#include "res/app/resource.h"
#include "tests/toolkit/dialogs/sheet/SheetTestKit.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

HINSTANCE MarlevoResources_dialogtests();

namespace sheet_small_screen {

using sheettest::RectIn;
using sheettest::ScriptedSheet;

// Fills, lines and frames are exact; antialiased text may differ by a few
// levels per channel between font rasterisers.
constexpr int kSheetTextTolerance = 16;

class ResourcesOfTheTests {
public:
    ResourcesOfTheTests() : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(MarlevoResources_dialogtests()); }
    ~ResourcesOfTheTests() { AfxSetResourceHandle(m_previous); }
    ResourcesOfTheTests(const ResourcesOfTheTests&) = delete;
    ResourcesOfTheTests& operator=(const ResourcesOfTheTests&) = delete;

private:
    HINSTANCE m_previous;
};

struct SheetScreen {
    int width;
    int height;
    bool scrolls;
    const char* why;
};

class SheetOnASmallScreenTest : public ::testing::TestWithParam<SheetScreen> {};

bool Inside(const CRect& inner, const CRect& outer) { return (inner & outer) == inner; }

TEST_P(SheetOnASmallScreenTest, TheSheetFitsAndThePageScrollsToItsLastControl)
{
    const SheetScreen& screen = GetParam();
    SCOPED_TRACE(screen.why);
    marlevo::testkit::HeadlessDesktop desktop{screen.width, screen.height};
    ResourcesOfTheTests resources;
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    sheettest::PreferencesSheet sheet;
    bool looked = false;
    sheet.steps.push_back([&](ScriptedSheet& s) {
        looked = true;
        // What the step pumps leaves the loop waiting: a message wakes it for the next.
        struct Wake {
            HWND window;
            ~Wake() { ::PostMessageA(window, WM_NULL, 0, 0); }
        } wake{s.GetSafeHwnd()};
        const HWND hwnd = s.GetSafeHwnd();
        const CRect work = CKTGlobalUtils::GetWorkAreaOfWindow(hwnd);
        CRect window;
        s.GetWindowRect(window);
        EXPECT_TRUE(Inside(window, work)) << "the sheet on the work area";
        CRect client;
        s.GetClientRect(client);
        for (const int id : {IDOK, IDCANCEL}) {
            const CRect button = RectIn(hwnd, s.Item(id));
            EXPECT_TRUE(Inside(button, client)) << "button " << id << " in the sheet";
            EXPECT_EQ(button.bottom, client.bottom - globalUtils.ScaleIntForWindow(5, hwnd)) << "button " << id;
        }
        const HWND page = sheet.application.GetSafeHwnd();
        const CRect pageRect = RectIn(hwnd, page);
        if (screen.scrolls)
            EXPECT_TRUE(Inside(pageRect, client)) << "the page (" << pageRect.left << "," << pageRect.top << ")-("
                                              << pageRect.right << "," << pageRect.bottom << ") in the sheet's client "
                                              << client.right << " x " << client.bottom;
        EXPECT_EQ((::GetWindowLongA(page, GWL_STYLE) & WS_VSCROLL) != 0, screen.scrolls) << "the page's scroll bar";
        EXPECT_EQ(s.IsFittedOntoWorkArea() != FALSE, screen.scrolls);

        // The controls keep their places to one another, as the template has them.
        const HWND first = ::GetDlgItem(page, IDC_SHOW_PIDS_HEX);
        const HWND last = ::GetDlgItem(page, IDC_INPUT_LOST_TIMEOUT);
        CRect templated(7, 7, 86, 273);
        sheet.application.MapDialogRect(templated);
        EXPECT_EQ(RectIn(page, last).top - RectIn(page, first).top, templated.bottom - templated.top);
        CRect view;
        ::GetClientRect(page, &view);
        if (!screen.scrolls) {
            EXPECT_TRUE(Inside(RectIn(page, last), view)) << "the last control shows without scrolling";
            return;
        }
        EXPECT_FALSE(Inside(RectIn(page, last), view)) << "the last control lies below the view at first";
        const marlevo::testkit::ScrollReach reach = marlevo::testkit::ReachByScrolling(last, page, hwnd);
        EXPECT_TRUE(reach.mouse) << "by the page's scroll bar";
        EXPECT_TRUE(reach.wheel) << "by the wheel";
        EXPECT_TRUE(reach.keyboard) << "by Tab";
        // Back at the top the first control lies under the header, where it was.
        ::SendMessageA(page, WM_VSCROLL, SB_TOP, 0);
        CRect place(7, 7, 147, 17);
        sheet.application.MapDialogRect(place);
        EXPECT_EQ(RectIn(page, first).top, place.top + 50);
    });
    if (screen.width == 640) {
        // The fitted sheet scrolled to its end: the header gone above, the
        // last controls over the buttons.
        sheet.steps.push_back([&](ScriptedSheet& s) {
            struct Wake {
                HWND window;
                ~Wake() { ::PostMessageA(window, WM_NULL, 0, 0); }
            } wake{s.GetSafeHwnd()};
            ::SendMessageA(sheet.application.GetSafeHwnd(), WM_VSCROLL, SB_BOTTOM, 0);
            marlevo::testkit::PumpAppUntilIdle();
            CRect window;
            s.GetWindowRect(window);
            marlevo::testkit::PixelCanvas canvas(window.Width(), window.Height());
            ASSERT_TRUE(::PrintWindow(s.GetSafeHwnd(), canvas.dc(), PW_RENDERFULLCONTENT));
            EXPECT_TRUE(marlevo::testkit::CanvasMatchesGolden(
                canvas, std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/dialogs/golden/sheet_preferences_640x480_end.png",
                kSheetTextTolerance, "sheet_preferences_640x480_end"));
        });
    }
    EXPECT_EQ(sheet.DoModal(), -2);
    EXPECT_TRUE(looked);
}

INSTANTIATE_TEST_SUITE_P(Screens, SheetOnASmallScreenTest,
                         ::testing::Values(SheetScreen{640, 480, true, "640 x 480: lower and narrower than the sheet"},
                                           SheetScreen{800, 600, true, "800 x 600: lower than the sheet"},
                                           SheetScreen{1280, 1024, false, "1280 x 1024: the sheet fits as it is"}),
                         [](const ::testing::TestParamInfo<SheetScreen>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace sheet_small_screen

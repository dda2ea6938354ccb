// The icons the global data draws itself: the four standard message icons
// from the scalable image list at the system icon sizes of each DPI, the
// icons of a window's DPI, and the search glyph in the look's colours,
// drawn centred and shrunk to fit.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTSVGImageList.h"
#include "toolkit/themes/KTVisualManager.h"

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PixelCanvas;

// A look whose disabled text is red, so that a rebuilt glyph shows it.
class RedGrayTextLook : public CKTVisualManager {
    // Lets a look be created from its runtime class alone, which is all that SetDefaultManager
    // receives.
    DECLARE_DYNCREATE(RedGrayTextLook)
public:
    COLORREF GetGrayTextColor() override { return RGB(255, 0, 0); }
};
IMPLEMENT_DYNCREATE(RedGrayTextLook, CKTVisualManager)

namespace {

constexpr int kColorTolerance = 8;  // antialiasing of the drawings' edges aside
// The question's stem and the warning's mark are under two pixels wide at
// 16 pixels: drawn anti-aliased they cover each of their pixels to about 85 %.
constexpr int kThinStrokeTolerance = 32;
// These resource ids serve only to withhold the resources, so that the paths without a picture can
// be tested.
constexpr UINT kStandardIcons = 17321;
constexpr UINT kSearchBitmap = 17136;
constexpr UINT kSearchAlphaImage = 17137;

// Compares channel by channel because the two values order their bytes differently: the canvas
// gives 0xRRGGBB, while a COLORREF keeps red in the lowest byte. The disc's red is 0xD42A2A in one
// and 0x2A2AD4 in the other.
bool Near(uint32_t rgb, COLORREF color, int tolerance = kColorTolerance)
{
    return std::abs(int((rgb >> 16) & 0xFF) - int(GetRValue(color))) <= tolerance &&
           std::abs(int((rgb >> 8) & 0xFF) - int(GetGValue(color))) <= tolerance &&
           std::abs(int(rgb & 0xFF) - int(GetBValue(color))) <= tolerance;
}

// The icon drawn at its own size on white.
uint32_t ProbeIcon(HICON icon, double fx, double fy)
{
    // The coordinates are fractions of the icon's size, so one probe serves every size; they must
    // stay below 1 to remain on the canvas. At 16 pixels 0.5 reads pixel 8, at 48 it reads pixel
    // 24.
    const CSize size = CKTGlobalUtils::GetIconSize(icon);
    PixelCanvas canvas(size.cx, size.cy);
    DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    return canvas.rgb(int(fx * size.cx), int(fy * size.cy));
}

class KTGlobalDataIcons : public ::testing::Test {
protected:
    void TearDown() override
    {
        CKTVisualManager::SetDefaultManager(nullptr);
        CKTVisualManager::DestroyCurrent(FALSE);
        ResetSystemProfile();
        // Comes last, so that the global data is built again from the restored system and the
        // default look, and no icon or colour of this test survives in it.
        KTRebuildGlobalDataForTest();
    }
};

TEST_F(KTGlobalDataIcons, StandardIconsAreTheToolkitsDrawingsAtTheSystemIconSizes)
{
    const struct {
        UINT id;
        double x, y;
        COLORREF color;
        const char* why;
        bool thin;  // a stroke under two pixels wide at the small size
    } probes[] = {
        {32513, 0.25, 0.5, RGB(0xD4, 0x2A, 0x2A), "error: the red disc", false},
        {32514, 0.5, 0.6, RGB(0x1E, 0x6F, 0xD0), "question: the blue stem inside the ring", true},
        {32514, 0.3, 0.5, RGB(255, 255, 255), "question: empty inside the ring", false},
        {32515, 0.3, 0.8, RGB(0xF2, 0xC2, 0x30), "warning: the yellow triangle", false},
        {32515, 0.5, 0.5, RGB(0, 0, 0), "warning: the black mark", true},
        {32516, 0.2, 0.5, RGB(0x1E, 0x6F, 0xD0), "information: the blue square", false},
    };
    for (const int dpi : {96, 144}) {
        // The desktop has to exist before the rebuild, because the global data takes its DPI and
        // icon sizes from it.
        HeadlessDesktop desktop(1024, 768, dpi);
        KTRebuildGlobalDataForTest();
        for (const BOOL large : {TRUE, FALSE}) {
            // The expected sizes come from the system metrics of the scripted desktop: 32 and 16
            // pixels at 96 DPI, 48 and 24 at 144.
            const CSize size = large ? CSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON))
                                     : CSize(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
            for (const auto& probe : probes) {
                SCOPED_TRACE(testing::Message() << probe.why << " at " << dpi << (large ? " large" : " small"));
                const HICON icon = globalData.GetStandardIcon(probe.id, large);
                ASSERT_NE(icon, nullptr);
                EXPECT_EQ(CKTGlobalUtils::GetIconSize(icon), size);
                const uint32_t seen = ProbeIcon(icon, probe.x, probe.y);
                // Of the four sizes only 16 falls below 24, so the wider tolerance applies just to
                // the small icons at 96 DPI; the thin strokes must match closely everywhere else.
                const bool thin = probe.thin && size.cx < 24;
                EXPECT_TRUE(Near(seen, probe.color, thin ? kThinStrokeTolerance : kColorTolerance)) << std::hex << seen;
            }
        }
        // The counter goes up with each request to load an image list, so an unchanged value shows
        // that the id was turned down before any loading.
        const int asked = CKTSVGImageList::GetLoadRequestCount();
        EXPECT_EQ(globalData.GetStandardIcon(32512, TRUE), nullptr) << "the application icon is not one of them";
        EXPECT_EQ(CKTSVGImageList::GetLoadRequestCount(), asked) << "nothing loaded for another id";
    }
    WithholdResource(WORD(kStandardIcons));
    // Icons built earlier are kept, so without a rebuild the cached ones would hide the withheld
    // resource.
    KTRebuildGlobalDataForTest();
    const int asked = CKTSVGImageList::GetLoadRequestCount();
    EXPECT_EQ(globalData.GetStandardIcon(32515, TRUE), nullptr) << "no drawings: no icon";
    // One more request: the load was attempted and failed, and the null result comes from that
    // failure.
    EXPECT_EQ(CKTSVGImageList::GetLoadRequestCount(), asked + 1);
    EXPECT_EQ(globalUtils.GetStandardIconForWindow(nullptr, 32516, FALSE), nullptr);
}

TEST_F(KTGlobalDataIcons, AWindowGetsTheIconsOfItsMonitorsDpi)
{
    marlevo::display::ScreenConfig config;
    // Two monitors side by side, the second starting at x = 1920. The window at x = 2000 therefore
    // lies on the 144 DPI monitor and the one at x = 100 on the 96 DPI one.
    config.monitors = {{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, 96, true},
                       {RECT{1920, 0, 3840, 1080}, RECT{1920, 0, 3840, 1040}, 144, false}};
    marlevo::display::Screen::instance().configure(config);
    // Without per-monitor awareness Windows reports the same DPI for both windows, and there would
    // be no second set of data to test.
    ASSERT_TRUE(SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    KTRebuildGlobalDataForTest();
    MessageSpy spy;
    const HWND low = spy.Create("low", WS_POPUP, 100, 100, 200, 100);
    const HWND high = spy.Create("high", WS_POPUP, 2000, 100, 200, 100);
    DAVI_GLOBAL_DATA_DPI* const highData = globalData.GetDpiDataForWindow(high);
    ASSERT_NE(highData, &globalData);

    const HICON search = globalData.GetSearchIconForWindow(high, TRUE);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search, highData->hiconSearch) << "built and kept by the 144 instance";
    EXPECT_EQ(CKTGlobalUtils::GetIconSize(search), CSize(24, 24));
    EXPECT_EQ(globalData.GetSearchIconForWindow(high, FALSE), highData->hiconSearchDisabled);
    // Has to be checked before the next request for the low window, which makes the system
    // instance build its own icon.
    EXPECT_EQ(globalData.hiconSearch, nullptr) << "the system instance has built nothing";
    EXPECT_EQ(CKTGlobalUtils::GetIconSize(globalData.GetSearchIconForWindow(low, TRUE)), CSize(16, 16));

    // The toolkit's icons are loaded shared (one size per process), so the
    // instances' caches are marked instead of loading them at 144 DPI.
    const HICON marks[] = {globalData.hiconApp, LoadIcon(nullptr, IDI_ERROR)};
    // A filled cache is returned as it is, so a foreign handle in it shows which instance
    // answered. Both marks are borrowed and must be out of the fields again before that instance
    // releases its icons.
    highData->hiconToolkitLarge = marks[0];
    highData->hiconRes16931Small = marks[1];
    EXPECT_EQ(globalData.GetToolkitIconForWindow(high, TRUE), marks[0]);
    EXPECT_EQ(globalData.GetSecondStockIconForWindow(high, FALSE), marks[1]);
    EXPECT_NE(globalData.GetToolkitIconForWindow(low, TRUE), marks[0]) << "the system instance's own";
    highData->hiconToolkitLarge = highData->hiconRes16931Small = nullptr;  // not theirs to destroy
    ::DestroyWindow(low);
    ::DestroyWindow(high);
    // The screen is one object for the whole process; the default configuration goes back once the
    // windows on it are gone.
    marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
}

TEST_F(KTGlobalDataIcons, SearchIconsInTheLooksColours)
{
    const COLORREF blue = RGB(89, 115, 157);
    for (const int dpi : {96, 144}) {
        HeadlessDesktop desktop(1024, 768, dpi);
        KTRebuildGlobalDataForTest();
        const int side = dpi == 96 ? 16 : 24;
        // A pixel of the handle, which is solid at either size.
        const double handle = 12.5 / 16;
        // Set up inside the loop, after the rebuild, because the row for disabled text copies
        // clrGrayText at this point.
        const struct {
            bool blackHighContrast;
            BOOL enabled;
            COLORREF color;
            const char* why;
        } rows[] = {
            {false, TRUE, blue, "normal: the drawing's blue"},
            {false, FALSE, globalData.clrGrayText, "disabled: the grey text colour"},
            {true, TRUE, RGB(200, 200, 200), "black high contrast: light grey"},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << row.why << " at " << dpi);
            globalData.bIsBlackHighContrast = row.blackHighContrast;
            // The colour is fixed when the icon is built. Changing the contrast flag has no effect
            // on a cached icon, so the old ones are released before the next request.
            globalData.ReleaseSearchIcons();
            const HICON icon = globalData.GetSearchIcon(row.enabled, nullptr);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(CKTGlobalUtils::GetIconSize(icon), CSize(side, side));
            const uint32_t seen = ProbeIcon(icon, handle, handle);
            EXPECT_TRUE(Near(seen, row.color)) << std::hex << seen;
            // The probe reads the top row near the right edge, pixel 15 of 16 or 22 of 24, where
            // the white canvas must show through unchanged.
            EXPECT_EQ(ProbeIcon(icon, 0.95, 0.02), 0xFFFFFFu) << "transparent beside the lens";
        }
        // The last row leaves the flag set and light grey icons in the cache; both are cleared
        // before the next DPI or test.
        globalData.bIsBlackHighContrast = FALSE;
        globalData.ReleaseSearchIcons();
    }
}

TEST_F(KTGlobalDataIcons, ALookChangeBuildsTheSearchIconsInItsColours)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(CKTVisualManager));
    // The look is put in place when Current() is asked for it, so the call is needed even though
    // its result is not used.
    CKTVisualManager::Current();
    const HICON before = globalData.GetSearchIcon(FALSE, nullptr);
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(Near(ProbeIcon(before, 12.5 / 16, 12.5 / 16), globalData.clrGrayText));
    CKTVisualManager::SetDefaultManager(RUNTIME_CLASS(RedGrayTextLook));
    CKTVisualManager::Current();
    EXPECT_EQ(globalData.hiconSearchDisabled, nullptr) << "destroyed with the look's colours";
    // The colour is compared and not the handle, since Windows may give a new icon the value of a
    // destroyed one.
    const HICON after = globalData.GetSearchIcon(FALSE, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(Near(ProbeIcon(after, 12.5 / 16, 12.5 / 16), RGB(255, 0, 0)));
}

TEST_F(KTGlobalDataIcons, SearchIconIsDrawnCentredAndShrunkToFit)
{
    HeadlessDesktop desktop;
    KTRebuildGlobalDataForTest();
    const struct {
        CRect rect;
        BOOL fit;
        CRect within;
        const char* why;
    } rows[] = {
        {CRect(0, 0, 40, 30), FALSE, CRect(12, 7, 28, 23), "centred at its own size"},
        {CRect(5, 5, 15, 17), TRUE, CRect(5, 6, 15, 16), "shrunk to the smaller side"},
        {CRect(5, 5, 15, 17), FALSE, CRect(5, 5, 21, 21), "too large and not fitted: from the corner"},
    };
    // The icon is 16 pixels here. In 40 by 30 it starts at (40 - 16) / 2 = 12 and (30 - 16) / 2 =
    // 7. Fitted into 10 by 12 it shrinks to 10 and moves down by (12 - 10) / 2 = 1. Unfitted,
    // centring would start it 3 pixels left of the rectangle, so it stays at the corner.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        PixelCanvas canvas(48, 48);
        CDC dc;
        dc.Attach(canvas.dc());
        EXPECT_TRUE(globalUtils.DrawSearchIcon(&dc, row.rect, TRUE, nullptr, row.fit));
        // The canvas owns the device context. A CDC deletes what is still attached when it is
        // destroyed, so it must let go first.
        dc.Detach();
        // Bounds of all pixels that are not white. The glyph need not touch the icon's edges, so
        // it is only required to lie within the expected square and fill at least half its width.
        const CRect drawn(canvas.boundsExcept(0xFFFFFF));
        ASSERT_FALSE(drawn.IsRectEmpty());
        EXPECT_TRUE(row.within.PtInRect(drawn.TopLeft())) << drawn.left << "," << drawn.top;
        EXPECT_LE(drawn.right, row.within.right);
        EXPECT_LE(drawn.bottom, row.within.bottom);
        EXPECT_GE(drawn.Width(), row.within.Width() / 2) << "the glyph, not a speck";
    }
    WithholdResource(WORD(kSearchAlphaImage));
    WithholdResource(WORD(kSearchBitmap));
    // The loop above left an icon in the cache that would still be drawn; releasing it forces a
    // new build, which now finds neither resource.
    globalData.ReleaseSearchIcons();
    PixelCanvas canvas(48, 48);
    CDC dc;
    dc.Attach(canvas.dc());
    EXPECT_FALSE(globalUtils.DrawSearchIcon(&dc, CRect(0, 0, 40, 30), TRUE, nullptr, FALSE));
    dc.Detach();
    EXPECT_EQ(canvas.count(0xFFFFFF), 48 * 48) << "nothing drawn";
}

}  // namespace

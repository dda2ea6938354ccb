// DPI-dependent answers of the global utilities: scaling, fonts, frame
// borders and cached cursors.
#include <gtest/gtest.h>

#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

// Every test starts and ends in the default state, because SetUp and TearDown both run Restore.
// Rebuilding the global data, the system profile and the screen configuration on both sides keeps
// a DPI or Windows version set by one test out of the next, even after a failed assertion.
class KTGlobalUtilsDpi : public ::testing::Test {
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    static void Restore()
    {
        KTRebuildGlobalDataForTest();
        ResetSystemProfile();
        marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
    }
    static void UseDpi(int dpi)
    {
        // Restoring first drops the global data built for the previous DPI, so a loop over several
        // DPIs starts each round afresh.
        Restore();
        marlevo::display::ScreenConfig config;
        // Only the first monitor is changed, so the default configuration must hold at least one.
        config.monitors[0].dpi = dpi;
        marlevo::display::Screen::instance().configure(config);
    }
};

TEST_F(KTGlobalUtilsDpi, ScalingRoundsHalfAwayFromZero)
{
    // The factor is dpi / 96. At 144, 3 gives 4.5 and rounds to 5, while -3 gives -4.5 and rounds
    // to -5; at 120, 2 gives 2.5 and rounds to 3. The float columns expect the exact product,
    // without rounding.
    const struct {
        int dpi;
        int value, scaled;
        float single, singleScaled;
    } cases[] = {
        {96, 3, 3, 3.0f, 3.0f},   {144, 3, 5, 3.0f, 4.5f},  {144, -3, -5, -3.0f, -4.5f},
        {144, 7, 11, 1.0f, 1.5f}, {144, -7, -11, 0.5f, 0.75f}, {120, 2, 3, 2.0f, 2.5f},
    };
    for (const auto& c : cases) {
        UseDpi(c.dpi);
        EXPECT_EQ(globalUtils.ScaleIntForWindow(c.value, nullptr), c.scaled) << c.dpi << " " << c.value;
        EXPECT_FLOAT_EQ(globalUtils.ScaleFloatForWindow(c.single, nullptr), c.singleScaled);
        EXPECT_EQ(globalUtils.ScaleIntForWindow(c.value, KTPaintingWindow()), c.scaled) << "sentinel, empty stack";
    }
    UseDpi(144);
    // Each edge is scaled and rounded by itself: 1.5, 3, 4.5 and -4.5 become 2, 3, 5 and -5.
    CRect rect(1, 2, 3, -3);
    globalUtils.ScaleRectForWindow(rect, nullptr);
    EXPECT_EQ(rect, CRect(2, 3, 5, -5));
    EXPECT_EQ(globalUtils.ScaleSizeForWindow(CSize(2, 4), nullptr), CSize(3, 6));
    EXPECT_DOUBLE_EQ(globalUtils.ScaleDoubleForWindow(0.5, nullptr), 0.75);
    EXPECT_EQ(CKTGlobalUtils::ScaleIntBetweenDpis(7, 96, 144), 11);
    // A source DPI of 0 gives no ratio to scale by, so the value is expected back unchanged.
    EXPECT_EQ(CKTGlobalUtils::ScaleIntBetweenDpis(7, 0, 144), 7);
    EXPECT_DOUBLE_EQ(CKTGlobalUtils::ScaleDoubleBetweenDpis(7, 96, 144), 10.5);
    EXPECT_EQ(globalUtils.GetSystemDpi(), 144);
}

TEST_F(KTGlobalUtilsDpi, FontsAndMetricsComeFromTheWindowsDpiData)
{
    // Comparing addresses proves that the lookup returns the very font object held by the global
    // data, not an equal copy.
    EXPECT_EQ(&globalUtils.GetRegularFont(nullptr), &globalData.fontRegular);
    EXPECT_EQ(&globalUtils.GetSymbolFont(KTPaintingWindow()), &globalData.fontMarlett);
    EXPECT_EQ(globalUtils.GetTextHeight(nullptr, FALSE), globalData.nTextHeightVert);
    EXPECT_EQ(globalUtils.GetSmallIconSize(nullptr), CSize(globalData.cxSmallIcon, globalData.cySmallIcon));
    EXPECT_EQ(globalUtils.GetSystemMetricsForWindow(nullptr, SM_CXICON), GetSystemMetrics(SM_CXICON));
}

TEST_F(KTGlobalUtilsDpi, FontHandlesAreValidated)
{
    HFONT none = nullptr;
    // The handle is passed by reference and may be changed by the call. Null counts as valid, a
    // real font is kept, and a handle of the wrong kind is refused and set to null.
    EXPECT_TRUE(CKTGlobalUtils::ValidateFontHandle(none));
    HFONT font = static_cast<HFONT>(globalData.fontRegular.GetSafeHandle());
    EXPECT_TRUE(CKTGlobalUtils::ValidateFontHandle(font));
    EXPECT_NE(font, nullptr);
    // A brush is a live GDI object, so refusing it shows that the object's type is checked and not
    // just whether the handle is set.
    HFONT brush = reinterpret_cast<HFONT>(globalData.brWindow.GetSafeHandle());
    EXPECT_FALSE(CKTGlobalUtils::ValidateFontHandle(brush));
    EXPECT_EQ(brush, nullptr);
}

TEST_F(KTGlobalUtilsDpi, FrameBordersByStyleOnBothPaths)
{
    // Windows 10: what the system adds around an empty client area.
    for (const DWORD style : {DWORD(WS_OVERLAPPEDWINDOW), DWORD(WS_POPUP | WS_BORDER), DWORD(WS_CHILD)}) {
        // Starting from an empty rectangle, the adjusted edges are the border widths themselves,
        // with left and top negative. Taking the smaller of top and bottom leaves out the caption,
        // which is added only at the top.
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, style, FALSE, 0);
        EXPECT_EQ(globalUtils.CalcFrameBorderForStyle(style, 96),
                  CSize(std::min(-frame.left, frame.right), std::min(-frame.top, frame.bottom)))
            << std::hex << style;
    }
    // The older path: from the system metrics by style.
    Restore();
    // The version must be set after Restore, which resets the system profile.
    SetProfileVersion({6, 1, 7601});
    const auto m = [](int index) { return GetSystemMetrics(index); };
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the rows with just one of them show
    // that half a caption does not earn the padding and extra border of a full one.
    const struct {
        DWORD style;
        CSize border;
        const char* why;
    } cases[] = {
        {WS_THICKFRAME | WS_CAPTION, CSize(m(SM_CXSIZEFRAME) + m(SM_CXPADDEDBORDER), m(SM_CYSIZEFRAME) + m(SM_CXPADDEDBORDER)),
         "sizing frame and padding"},
        {WS_THICKFRAME | WS_CHILD, CSize(m(SM_CXFIXEDFRAME), m(SM_CYFIXEDFRAME)), "a sizing child: fixed frame"},
        {WS_CAPTION, CSize(m(SM_CXFIXEDFRAME) + m(SM_CXPADDEDBORDER) + m(SM_CXBORDER),
                           m(SM_CYFIXEDFRAME) + m(SM_CXPADDEDBORDER) + m(SM_CYBORDER)),
         "caption without sizing"},
        {WS_BORDER, CSize(m(SM_CXFIXEDFRAME), m(SM_CYFIXEDFRAME)), "a plain border"},
        {WS_DLGFRAME, CSize(m(SM_CXFIXEDFRAME), m(SM_CYFIXEDFRAME)), "a dialog frame without a caption"},
        {WS_CAPTION | WS_MINIMIZE, CSize(m(SM_CXFIXEDFRAME), m(SM_CYFIXEDFRAME)), "minimised: no padding"},
        {0, CSize(0, 0), "no frame"},
    };
    for (const auto& c : cases) EXPECT_EQ(globalUtils.CalcFrameBorderForStyle(c.style, 96), c.border) << c.why;
}

TEST_F(KTGlobalUtilsDpi, SplitterCursorsRememberWhetherTheyAreShared)
{
    const HCURSOR horizontal = globalUtils.GetSplitterCursor(TRUE, nullptr);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_FALSE(globalData.bSplitHShared) << "the toolkit's own cursor, loaded for this DPI";
    EXPECT_EQ(globalUtils.GetSplitterCursor(TRUE, nullptr), horizontal) << "cached";
    EXPECT_NE(globalUtils.GetSizeAllCursor(nullptr), nullptr);
    EXPECT_TRUE(globalData.bSizeAllShared);
    const HCURSOR sizeAll = globalData.hcurSizeAll;
    // Releasing clears the splitter cursor's field, while the next request for the size-all cursor
    // must return the same handle as before.
    globalData.ReleaseResources();
    EXPECT_EQ(globalData.hcurSplitH, nullptr);
    EXPECT_EQ(globalUtils.GetSizeAllCursor(nullptr), sizeAll) << "a shared system cursor is never destroyed";
    EXPECT_NE(globalUtils.GetCursorResource17047(nullptr), nullptr);
    EXPECT_NE(globalUtils.GetCursorResource30978(nullptr), nullptr);
}

TEST_F(KTGlobalUtilsDpi, IconSizeAndPaintingWindow)
{
    EXPECT_EQ(CKTGlobalUtils::GetIconSize(nullptr), CSize(0, 0));
    const HICON icon = globalData.GetStockIcon(TRUE);
    // The stock icon may be null, in which case there is no size to compare.
    if (icon != nullptr) {
        EXPECT_EQ(CKTGlobalUtils::GetIconSize(icon), CSize(globalData.cxIcon, globalData.cyIcon));
    }
    EXPECT_EQ(CKTGlobalUtils::GetPaintingWindowHwnd(), nullptr);
    // The value 0x42 is no real window; it is only stored and compared. The pop below names the
    // same handle and balances the push, since the scaling test counts on an empty painting stack.
    globalData.PushPaintingWindow(reinterpret_cast<HWND>(0x42));
    EXPECT_EQ(CKTGlobalUtils::GetPaintingWindowHwnd(), reinterpret_cast<HWND>(0x42));
    globalData.PopPaintingWindow(reinterpret_cast<HWND>(0x42));
}

}  // namespace

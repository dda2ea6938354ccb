/*
 * Loads ribbon descriptions from the test module's resources and checks which images come with
 * them, in what size and colour depth. Each case that depends on the resolution first sets up a
 * simulated display, then lets a loader fill a description and compares its image lists. The
 * display profile is state of the whole process, so it has to be set before the loader runs and is
 * put back when its guard leaves scope. Scaling is expected at 144 DPI for a system-aware thread
 * and not for a per-monitor aware one.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/display/Screen.h"
#include "platform/base/SystemProfile.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/description/KTRibbonInfoLoader.h"

// Gives the handle of the module that holds the test resources. It is declared by hand here and
// passed to every load from a resource.
HINSTANCE MarlevoResources_ribbontests();

namespace {

namespace display = marlevo::display;

// Switches the display profile to one monitor of the given DPI and the
// thread to the given awareness, and back to 96 DPI, unaware, afterwards.
class DisplayProfile {
public:
    DisplayProfile(int dpi, DPI_AWARENESS_CONTEXT awareness) { Use(dpi, awareness); }
    ~DisplayProfile() { Use(96, DPI_AWARENESS_CONTEXT_UNAWARE); }
    // A copy would put the display back to 96 DPI when it dies, while the first guard still stands
    // for another profile.
    DisplayProfile(const DisplayProfile&) = delete;
    DisplayProfile& operator=(const DisplayProfile&) = delete;

private:
    // The global data is made afresh for the new display on its next use.
    static void Use(int dpi, DPI_AWARENESS_CONTEXT awareness)
    {
        // The global data is rebuilt last, because it must see the new monitor and the new
        // awareness. Rebuilt earlier, it would keep the values of the display before.
        ResetSystemProfile();
        display::ScreenConfig config;
        config.monitors = {{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}, dpi, true}};
        display::Screen::instance().configure(config);
        SetProcessDpiAwarenessContext(awareness);
        KTRebuildGlobalDataForTest();
    }
};

struct Loaded {
    int count;
    SIZE size;
    int bits;
};

Loaded Describe(const CKTToolBarImages& list)
{
    return Loaded{list.GetCount(), list.GetImageSize(), list.GetBitsPerPixel()};
}

// Reads one pixel with y counted from the top. It takes each pixel as a DWORD and each row as
// bmWidth of them, so it fits 32-bit bitmaps only.
DWORD PixelAt(HBITMAP bitmap, int x, int y)
{
    DIBSECTION section{};
    // GetObject fills the whole DIBSECTION only for a bitmap made as one. For any other the bits
    // cannot be reached, and the odd value returned makes the comparison in the test fail visibly.
    if (::GetObject(bitmap, sizeof section, &section) != static_cast<int>(sizeof section) ||
        section.dsBm.bmBits == nullptr)
        return 0xDEADBEEF;
    const int height = std::abs(section.dsBm.bmHeight);
    // A positive height means the rows are stored from the bottom up: in a bitmap 24 high, y = 0
    // is row 23.
    const int row = section.dsBmih.biHeight > 0 ? height - 1 - y : y;
    return static_cast<const DWORD*>(section.dsBm.bmBits)[static_cast<size_t>(row) * section.dsBm.bmWidth + x];
}

// Compares field by field, so a failure says which of count, size or depth is wrong and for which
// image.
void ExpectLoaded(const CKTToolBarImages& list, Loaded expected, const char* what)
{
    const Loaded actual = Describe(list);
    EXPECT_EQ(actual.count, expected.count) << what;
    EXPECT_EQ(actual.size.cx, expected.size.cx) << what;
    EXPECT_EQ(actual.size.cy, expected.size.cy) << what;
    EXPECT_EQ(actual.bits, expected.bits) << what;
}

TEST(KTRibbonInfoLoader, RefusedTextsTouchNoImage)
{
    CKTRibbonInfo info;
    // The record names a strip that the module really has. If a refused text still led to image
    // loading, the list would be valid at the end.
    info.m_RibbonBar.m_Images.m_ID.m_Name = "STRIP24";
    CKTRibbonInfoLoader loader(info);
    EXPECT_FALSE(loader.LoadFromBuffer(nullptr));
    EXPECT_FALSE(loader.LoadFromBuffer("<NOT_A_RIBBON></NOT_A_RIBBON>"));
    EXPECT_FALSE(loader.LoadFromResource("EMPTY", nullptr, MarlevoResources_ribbontests()));
    EXPECT_FALSE(info.m_RibbonBar.m_Images.m_Image.IsValid());
}

TEST(KTRibbonInfoLoader, ImagesAt96DpiLoadUnchanged)
{
    for (DPI_AWARENESS_CONTEXT awareness :
         {DPI_AWARENESS_CONTEXT_UNAWARE, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2}) {
        DisplayProfile profile(96, awareness);
        CKTRibbonInfo info;
        CKTRibbonInfoLoader loader(info);
        ASSERT_TRUE(loader.LoadFromResource("RIBBON", nullptr, MarlevoResources_ribbontests()));
        ExpectLoaded(info.m_RibbonBar.m_Images.m_Image, {3, {16, 16}, 24}, "bar strip by name");
        // at() throws if no category was read, so the test fails there instead of reading past the
        // end.
        const auto& category = *info.m_RibbonBar.m_arCategories.at(0);
        EXPECT_EQ(category.m_strName, "Home & Start");
        ExpectLoaded(category.m_SmallImages.m_Image, {2, {16, 16}, 32}, "category strip by id");
        EXPECT_FALSE(category.m_LargeImages.m_Image.IsValid()) << "an image that cannot load stays empty";
        ExpectLoaded(info.m_RibbonBar.m_btnMain->m_Image.m_Image, {1, {24, 24}, 24}, "application button");
    }
}

TEST(KTRibbonInfoLoader, ImagesAt144DpiScaleUnlessPerMonitorAware)
{
    {
        // The block ends this profile before the next begins. Without it, the destructor of the
        // first guard would come last, after the second had already put the display back.
        DisplayProfile profile(144, DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
        CKTRibbonInfo info;
        CKTRibbonInfoLoader loader(info);
        ASSERT_TRUE(loader.LoadFromResource("RIBBON", nullptr, MarlevoResources_ribbontests()));
        const CKTToolBarImages& bar = info.m_RibbonBar.m_Images.m_Image;
        // 16 pixels times 1.5 gives 24. The depth rises to 32 bits because the scaled strip
        // carries transparency, checked in the pixels below.
        ExpectLoaded(bar, {3, {24, 24}, 32}, "24-bit strip made 32-bit and scaled by 1.5");
        EXPECT_EQ(bar.GetScale(), 1.5);
        EXPECT_EQ(PixelAt(bar.GetImageWell(), 0, 0) >> 24, 0u) << "the button face became transparent";
        EXPECT_EQ(PixelAt(bar.GetImageWell(), 12, 12), 0xFFFF0000u) << "the first image's red square";
        // The images lie side by side, so the second begins at x = 24 and its middle is at 24 + 12
        // = 36.
        EXPECT_EQ(PixelAt(bar.GetImageWell(), 24 + 12, 12), 0xFF00A000u) << "the second image's green square";
        ExpectLoaded(info.m_RibbonBar.m_arCategories.at(0)->m_SmallImages.m_Image, {2, {24, 24}, 32},
                     "32-bit strip scaled");
        ExpectLoaded(info.m_RibbonBar.m_btnMain->m_Image.m_Image, {1, {36, 36}, 32}, "application button");
    }
    {
        DisplayProfile profile(144, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        CKTRibbonInfo info;
        CKTRibbonInfoLoader loader(info);
        ASSERT_TRUE(loader.LoadFromResource("RIBBON", nullptr, MarlevoResources_ribbontests()));
        ExpectLoaded(info.m_RibbonBar.m_Images.m_Image, {3, {16, 16}, 24}, "per-monitor aware: unscaled");
    }
}

TEST(KTRibbonInfoLoader, ImageRecordsLoadByIdThenByName)
{
    CKTRibbonInfo info;
    CKTRibbonInfoLoader loader(info);
    ASSERT_TRUE(loader.LoadFromResource("RIBBON", nullptr, MarlevoResources_ribbontests()));
    CKTBaseInfo::XImage nothing;
    EXPECT_TRUE(loader.LoadAndScaleImage(nothing, FALSE)) << "nothing to load counts as loaded";
    CKTBaseInfo::XImage fallback;
    // No resource has this number, so a loaded strip can only have come through the name.
    fallback.m_ID.m_Value = 999;
    fallback.m_ID.m_Name = "STRIP24";
    EXPECT_TRUE(loader.LoadAndScaleImage(fallback, FALSE)) << "an id without resource falls back to the name";
    EXPECT_EQ(fallback.m_Image.GetCount(), 3);
    // The same record is loaded a second time and must replace its first content: three images of
    // 16 x 16 become one of 48 x 16.
    EXPECT_TRUE(loader.LoadAndScaleImage(fallback, TRUE));
    ExpectLoaded(fallback.m_Image, {1, {48, 16}, 24}, "single: the whole strip is one image");
}

}  // namespace

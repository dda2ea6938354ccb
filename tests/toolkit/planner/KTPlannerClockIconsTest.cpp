// Clock icons: which image a time draws, and each image composed from the
// toolkit's faces and minute hands by the AND (morning) or OR (afternoon)
// rule, at 96 and 144 DPI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/afxgdi/Dc.h"
#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/res/Resource.h"
#include "platform/res/ResourceBitmaps.h"
#include "platform/testkit/MessageSpy.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/planner/KTPlannerClockIcons.h"

namespace {

// Builds each expected icon pixel by pixel from the raw face and hand bitmaps and compares it with
// what the icon class draws into a memory bitmap. ResourceStrip supplies the source pixels,
// Expected combines them, and Drawn returns the real output row by row. The tests share global
// toolkit data and a simulated desktop, so each sets up the desktop first, then rebuilds the
// global data, then creates the icons. The fixture puts the global state back after each test.
constexpr COLORREF kBackground = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A bitmap resource of the toolkit selected into a memory DC, read by pixel.
class ResourceStrip {
public:
    // Needs both handles live until the destructor, since pixels are read through the DC. The
    // object owns them, so pass it by reference: a copy would free them twice.
    explicit ResourceStrip(UINT id)
    {
        const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP);
        m_bitmap = LoadBitmapA(module, MAKEINTRESOURCE(id));
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~ResourceStrip()
    {
        // The bitmap has to leave the DC before it is deleted, because GDI won't delete a bitmap
        // that is still selected.
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    HBITMAP m_bitmap;
    HDC m_dc;
    HGDIOBJ m_old;
};

// What image index of the 288 shows at 96 DPI: face 2h (2h + 1 from 25
// minutes on) with minute hand j ANDed before noon, hand 12 + j ORed after;
// white is transparent.
COLORREF Expected(const ResourceStrip& faces, const ResourceStrip& hands, int index, int x, int y, int size)
{
    const int hour = index / 12;
    const int step = index % 12;
    const COLORREF face = faces.Pixel((2 * hour + (step < 5 ? 0 : 1)) * size + x, y);
    const COLORREF hand = hands.Pixel((hour < 12 ? step : 12 + step) * size + x, y);
    const COLORREF composed = hour < 12 ? (face & hand) : (face | hand);
    // White becomes the background colour because Drawn fills its bitmap with that colour first,
    // and transparent pixels leave it showing.
    return composed == kWhite ? kBackground : composed;
}

// The icon of hour:minute drawn on the background colour, read back by pixel.
std::vector<COLORREF> Drawn(CKTPlannerClockIcons& icons, int hour, int minute, CSize size)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    // The bitmap is made compatible with the screen, not the new memory DC, whose initial 1x1
    // monochrome bitmap would yield a monochrome one.
    HDC screen = ::GetDC(nullptr);
    bitmap.Attach(CreateCompatibleBitmap(screen, size.cx, size.cy));
    ::ReleaseDC(nullptr, screen);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, size.cx, size.cy, kBackground);
    icons.DrawIcon(&dc, CPoint(0, 0), hour, minute);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) pixels.push_back(dc.GetPixel(x, y));
    }
    // Deselects before returning, as bitmap is destroyed before dc.
    dc.SelectObject(old);
    return pixels;
}

// Sums the absolute differences of the three channels, from 0 for equal colours to 765 for black
// against white.
int Distance(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

class ClockIconsTest : public ::testing::Test {
protected:
    // Resets the profile before the rebuild, so that the global data is rebuilt from the restored
    // state and nothing leaks into the next test.
    void TearDown() override
    {
        ResetSystemProfile();
        KTRebuildGlobalDataForTest();
    }
};

}  // namespace

TEST_F(ClockIconsTest, EveryImageIsTheFaceAndHandComposedAt96Dpi)
{
    marlevo::testkit::HeadlessDesktop desktop(320, 240, 96);
    KTRebuildGlobalDataForTest();
    CKTPlannerClockIcons icons;
    const CSize size = icons.GetImageSize();
    ASSERT_EQ(size, CSize(11, 11));
    const ResourceStrip faces(CKTPlannerClockIcons::kFacesResource);
    const ResourceStrip hands(CKTPlannerClockIcons::kHandsResource);
    for (int index = 0; index < CKTPlannerClockIcons::kImages; ++index) {
        // Passes the first minute of each five-minute slot: index 287 becomes 23:55.
        const std::vector<COLORREF> pixels = Drawn(icons, index / 12, (index % 12) * 5, size);
        int wrong = 0;
        for (int y = 0; y < size.cy; ++y) {
            // Each mismatch adds 1, so a failing image gives one message with its count of wrong
            // pixels.
            for (int x = 0; x < size.cx; ++x) wrong += pixels[y * size.cx + x] != Expected(faces, hands, index, x, y, size.cx);
        }
        EXPECT_EQ(wrong, 0) << "image " << index;
    }
}

TEST_F(ClockIconsTest, TheImageOfATime)
{
    marlevo::testkit::HeadlessDesktop desktop(320, 240, 96);
    KTRebuildGlobalDataForTest();
    CKTPlannerClockIcons icons;
    const CSize size = icons.GetImageSize();
    const ResourceStrip faces(CKTPlannerClockIcons::kFacesResource);
    const ResourceStrip hands(CKTPlannerClockIcons::kHandsResource);
    struct Case {
        const char* why;
        int hour;
        int minute;
        int image;
    };
    // The image is hour * 12 + minute / 5, rounded down: 11:59 gives 132 + 11 = 143, and 10:24
    // gives 120 + 4 = 124.
    const Case cases[] = {
        {"midnight", 0, 0, 0},          {"11:59", 11, 59, 143},
        {"noon", 12, 0, 144},           {"23:55", 23, 55, 287},
        {"10:24: the face of 10", 10, 24, 124}, {"10:25: the face half past 10", 10, 25, 125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<COLORREF> pixels = Drawn(icons, c.hour, c.minute, size);
        int wrong = 0;
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) wrong += pixels[y * size.cx + x] != Expected(faces, hands, c.image, x, y, size.cx);
        }
        EXPECT_EQ(wrong, 0);
    }
    // 10:24 and 10:25 differ only in the hour hand.
    EXPECT_NE(Drawn(icons, 10, 24, size), Drawn(icons, 10, 25, size));

    // Times outside the day, an invalid date and a missing DC draw nothing.
    const std::vector<COLORREF> blank(static_cast<size_t>(size.cx * size.cy), kBackground);
    EXPECT_EQ(Drawn(icons, 24, 0, size), blank);
    EXPECT_EQ(Drawn(icons, -1, -1, size), blank);
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Nothing is read back from these two calls; they only have to return normally.
    icons.DrawIcon(&dc, CPoint(0, 0), invalid);
    icons.DrawIcon(nullptr, CPoint(0, 0), COleDateTime(2026, 1, 1, 9, 0, 0));
}

TEST_F(ClockIconsTest, At144DpiTheImagesAreScaledAndResetComposesAgain)
{
    marlevo::testkit::HeadlessDesktop desktop(320, 240, 96);
    KTRebuildGlobalDataForTest();
    CKTPlannerClockIcons icons;
    EXPECT_EQ(icons.GetImageSize(), CSize(11, 11));
    const ResourceStrip faces(CKTPlannerClockIcons::kFacesResource);
    const ResourceStrip hands(CKTPlannerClockIcons::kHandsResource);

    marlevo::display::ScreenConfig config;
    config.monitors[0].dpi = 144;
    marlevo::display::Screen::instance().configure(config);
    KTRebuildGlobalDataForTest();
    // Changing the DPI and rebuilding the global data leaves the composed images alone; only Reset
    // drops them.
    EXPECT_EQ(icons.GetImageSize(), CSize(11, 11)) << "kept until reset";
    icons.Reset();
    const CSize scaled = icons.GetImageSize();
    // 11 pixels at 144/96 = 1.5 make 16.5, which comes out as 17.
    EXPECT_EQ(scaled, CSize(17, 17)) << "composed again at 144 DPI";

    // The strip the AND/OR rule gives at 96 DPI, scaled by the toolkit's
    // image store as the icons are: every image drawn the same.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap strip;
    HDC screen = ::GetDC(nullptr);
    strip.Attach(CreateCompatibleBitmap(screen, 11 * CKTPlannerClockIcons::kImages, 11));
    ::ReleaseDC(nullptr, screen);
    CBitmap* old = dc.SelectObject(&strip);
    for (int index = 0; index < CKTPlannerClockIcons::kImages; ++index) {
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 11; ++x) {
                const COLORREF pixel = Expected(faces, hands, index, x, y, 11);
                // Turns the background colour back into white, which the store below treats as
                // transparent.
                dc.SetPixel(index * 11 + x, y, pixel == kBackground ? kWhite : pixel);
            }
        }
    }
    // Frees the strip from this DC before the store uses it, since a bitmap can be selected into
    // only one DC at a time.
    dc.SelectObject(old);
    CKTToolBarImages store;
    store.SetImageSize(CSize(11, 11));
    store.SetTransparentColor(kWhite);
    ASSERT_GE(store.AddImage(strip), 0);
    store.ConvertTo32Bit();
    ASSERT_TRUE(store.ScaleBy(1.5));
    CImageList expected;
    ASSERT_TRUE(store.ExportToImageList(expected));
    // Checks 42 of the 288 images. As 7 shares no factor with 12, the samples still reach every
    // minute step, both before and after noon.
    for (int index = 0; index < CKTPlannerClockIcons::kImages; index += 7) {
        const std::vector<COLORREF> pixels = Drawn(icons, index / 12, (index % 12) * 5, scaled);
        CDC target;
        target.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        screen = ::GetDC(nullptr);
        bitmap.Attach(CreateCompatibleBitmap(screen, scaled.cx, scaled.cy));
        ::ReleaseDC(nullptr, screen);
        CBitmap* previous = target.SelectObject(&bitmap);
        target.FillSolidRect(0, 0, scaled.cx, scaled.cy, kBackground);
        ImageList_Draw(expected.GetSafeHandle(), index, target.GetSafeHdc(), 0, 0, ILD_NORMAL);
        int worst = 0;
        for (int y = 0; y < scaled.cy; ++y) {
            for (int x = 0; x < scaled.cx; ++x) worst = std::max(worst, Distance(pixels[y * scaled.cx + x], target.GetPixel(x, y)));
        }
        target.SelectObject(previous);
        // Allows a summed channel difference of 3 per pixel, so small rounding differences pass.
        EXPECT_LE(worst, 3) << "image " << index;
    }
    // Restores the default screen before TearDown rebuilds the global data.
    marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
}

TEST_F(ClockIconsTest, AMissingResourceDrawsNothingAndIsTriedAgain)
{
    marlevo::testkit::HeadlessDesktop desktop(320, 240, 96);
    KTRebuildGlobalDataForTest();
    // Withheld before the icons exist, so their first load already meets the missing hands.
    WithholdResource(WORD(CKTPlannerClockIcons::kHandsResource));
    CKTPlannerClockIcons icons;
    EXPECT_FALSE(icons.Initialize());
    EXPECT_EQ(icons.GetImageSize(), CSize(0, 0));
    const std::vector<COLORREF> blank(121, kBackground);
    // The size is given outright because GetImageSize reports 0 by 0 here; 11 * 11 matches the 121
    // blank pixels.
    EXPECT_EQ(Drawn(icons, 9, 0, CSize(11, 11)), blank);
    ResetSystemProfile();
    // No Initialize or Reset comes first, so GetImageSize itself must retry the load after the
    // earlier failure.
    EXPECT_EQ(icons.GetImageSize(), CSize(11, 11)) << "the next call tries again";
}

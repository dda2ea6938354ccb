// Images and text formats of the Direct2D back end: sources in their order,
// requested sizes and the DPI scale, colour effects and their fallback, parts
// copied by their edges, the export to a bitmap, and text formats from the
// format, the regular font or a LOGFONT.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../GraphicsResourcesTest.h"
#include "D2DPainted.h"
#include "platform/display/Screen.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTImage.h"
#include "toolkit/core/KTTextFormat.h"
#include "toolkit/graphics/KTBitmapBits.h"

namespace kt_d2d_test {
namespace {

// A 20 x 20 image: the left half grey, the right half red, the top-left
// 4 x 4 corner transparent.
HBITMAP MakeHalves()
{
    LPVOID bits = nullptr;
    // The negative height makes the section top-down, so that y * 20 + x addresses image row y
    // counted from the top. With 32 bits per pixel the rows need no padding.
    HBITMAP bitmap = CKTDrawManager::CreateDibSection32(CSize(20, -20), &bits);
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) pixels[y * 20 + x] = x < 4 && y < 4 ? 0u : x < 10 ? 0xFF808080u : 0xFFFF0000u;
    return bitmap;
}

using KTGraphicsManagerD2DImages = GraphicsResourcesTest;

TEST_F(KTGraphicsManagerD2DImages, SourcesInTheirOrderAndRequestedSizes)
{
    Painted p(4, 4);
    // The copy is a real file and is removed at the end of the test, after the images have been
    // loaded from it.
    const std::string upper = UpperCaseSvgCopy("d2d_small");
    struct Case {
        const char* what;
        CKTImage image;
        CKTSize requested;
        CKTSize size;
    };
    std::vector<Case> cases;
    cases.push_back({"\".SVG\" in capitals", CKTImage(), CKTSize(), CKTSize(16, 16)});
    cases.back().image.SetPathString(upper.c_str());
    cases.push_back({"a missing file", CKTImage(), CKTSize(), CKTSize()});
    cases.back().image.SetPathString((std::string(MARLEVO_BINARY_DIR) + "/no_such_image.png").c_str());
    cases.push_back({"id 0x10065 read as 0x65: none", CKTImage(0x10065, nullptr), CKTSize(), CKTSize()});
    cases.push_back({"\"SVG\" before \"PNG\"", CKTImage(402, nullptr), CKTSize(), CKTSize(16, 16)});
    cases.push_back({"\"PNG\" before a bitmap", CKTImage(300, nullptr), CKTSize(), CKTSize(2, 2)});
    cases.push_back({"a bitmap", CKTImage(301, nullptr), CKTSize(), CKTSize(4, 1)});
    cases.push_back({"0x10000 + 300 is 300", CKTImage(0x1012C, nullptr), CKTSize(), CKTSize(2, 2)});
    cases.push_back({"(100, 0): not scaled", CKTImage(300, nullptr), CKTSize(100, 0), CKTSize(2, 2)});
    cases.push_back({"(100, 50): regardless of aspect", CKTImage(300, nullptr), CKTSize(100, 50), CKTSize(100, 50)});
    // A width below 1 counts as not given: the image is 2 x 2, so a height of 50 gives 50 * 2 / 2
    // = 50.
    cases.push_back({"(0.5, 50): width from the aspect", CKTImage(300, nullptr), CKTSize(0.5, 50), CKTSize(50, 50)});
    cases.push_back({"nothing to load", CKTImage(), CKTSize(), CKTSize()});
    for (Case& c : cases) {
        // Cases without a request leave the image untouched, so they show the natural size rather
        // than the effect of setting an empty one.
        if (c.requested != CKTSize()) c.image.SetRequestedSize(c.requested);
        EXPECT_EQ(p.manager->GetImageSize(c.image), c.size) << c.what;
    }
    std::remove(upper.c_str());
}

TEST_F(KTGraphicsManagerD2DImages, TheDpiScaleOncePerImageAndNeverForIcons)
{
    marlevo::display::ScreenConfig config;
    // 144 DPI against the usual 96 gives the scale of 1.5. The global data is rebuilt after the
    // screen is configured, because it has to pick up the new DPI.
    config.monitors[0].dpi = 144;
    marlevo::display::Screen::instance().configure(config);
    KTRebuildGlobalDataForTest();
    {
        Painted p(4, 4);
        HBITMAP colour = CKTDrawManager::CreateDibSection32(CSize(16, 16), nullptr);
        HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
        // CreateIconIndirect copies both bitmaps, which is why they can be deleted right after the
        // icon is made.
        ICONINFO info{TRUE, 0, 0, mask, colour};
        HICON icon = CreateIconIndirect(&info);
        DeleteObject(colour);
        DeleteObject(mask);
        struct Case {
            const char* what;
            CKTImage image;
            CKTSize size;
        } cases[] = {
            {"a 16 x 16 PNG at 1.5", CKTImage(303, nullptr, TRUE), CKTSize(24, 24)},
            {"SVG drawn at 1.5, not scaled again", CKTImage(400, nullptr, TRUE), CKTSize(24, 24)},
            {"without the flag", CKTImage(303, nullptr), CKTSize(16, 16)},
            {"an icon", CKTImage(icon, TRUE, TRUE), CKTSize(16, 16)},
        };
        // 16 * 1.5 = 24. An SVG that was drawn at the scale and then scaled once more would come
        // out at 36.
        for (Case& c : cases) EXPECT_EQ(p.manager->GetImageSize(c.image), c.size) << c.what;
    }
    // Puts the default screen back for the tests that follow. The block above has ended by then,
    // so the manager and the images made at 144 DPI are gone before the global data changes.
    marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
    KTRebuildGlobalDataForTest();
}

TEST_F(KTGraphicsManagerD2DImages, ColourEffectsAndTheirFallback)
{
    CKTImage plain(MakeHalves(), FALSE, TRUE);
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*effect)(CKTImage& image);
        int grey, red;  // the red channel of each half, drawn over white
    } const cases[] = {
        {"no effect", [](CKTImage&) {}, 0x80, 0xFF},
        {"darkened by half", [](CKTImage& image) { image.SetDarkenEffect(0.5); }, 0x40, 0x7F},
        {"lightness: not applied, the plain image", [](CKTImage& image) { image.SetEffectValue(2.5); }, 0x80, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for every case, so that the effect set in one does not carry over to the next.
        CKTImage image(plain);
        c.effect(image);
        Painted p(20, 20);
        p.manager->DrawImage(image, CKTPoint(0, 0));
        p.Done();
        // The canvas gives 0xRRGGBB, so the shift leaves the red channel. Darkened by half, 0x80
        // becomes 0x40 and 0xFF becomes 0x7F; the tolerance of 3 absorbs rounding in blending.
        EXPECT_NEAR(int(p.At(5, 10) >> 16), c.grey, 3);
        EXPECT_EQ(p.At(1, 1), 0xFFFFFFu) << "transparent pixels stay transparent";
        EXPECT_NEAR(int(p.At(15, 10) >> 16), c.red, 3);
        EXPECT_EQ(p.At(15, 10) & 0xFFFFu, 0u) << "no other colour";
    }
    CKTImage missing(999, nullptr);
    missing.SetDarkenEffect(0.5);
    Painted p(4, 4);
    EXPECT_EQ(p.manager->GetImageSize(missing), CKTSize()) << "nothing to recolour";
}

TEST_F(KTGraphicsManagerD2DImages, PartsAreCopiedByTheirEdges)
{
    Painted p(4, 4);
    CKTImage image(MakeHalves(), FALSE, TRUE);
    ASSERT_NE(p.manager->CreateImage(image), nullptr);
    struct Case {
        CKTRect part;  // left, right, top, bottom
        BOOL copied;
        CKTSize size;
    } const cases[] = {
        {CKTRect(-5, 10, -5, 10), TRUE, CKTSize(10, 10)},  // (0, 0)-(10, 10)
        {CKTRect(), TRUE, CKTSize(20, 20)},                // empty: the whole image
        {CKTRect(10, 20, 5, 20), TRUE, CKTSize(10, 15)},
        {CKTRect(30, 40, 30, 40), FALSE, CKTSize()},       // nothing inside the image
    };
    // Each part is cut to the 20 x 20 image before it is copied: -5 to 10 becomes 0 to 10, which
    // gives a size of 10 x 10. A part wholly outside reports failure.
    for (const Case& c : cases) {
        CKTImage part;
        EXPECT_EQ(p.manager->CopyImage(image, part, c.part), c.copied);
        if (c.copied) EXPECT_EQ(p.manager->GetImageSize(part), c.size);
    }
    CKTImage right;
    ASSERT_TRUE(p.manager->CopyImage(image, right, CKTRect(10, 20, 0, 20)));
    // Scaled down to fill the canvas. A copy taken from the wrong half would show grey at the
    // sampled pixel.
    p.manager->DrawImage(right, CKTPoint(0, 0), CKTSize(4, 4));
    p.Done();
    EXPECT_EQ(p.At(2, 2), 0xFF0000u) << "the right half";
}

TEST_F(KTGraphicsManagerD2DImages, TheExportShowsTheWindowColourUnderTransparency)
{
    Painted p(4, 4);
    LPVOID bits = nullptr;
    HBITMAP source = CKTDrawManager::CreateDibSection32(CSize(32, -32), &bits);
    // The left 16 columns are fully transparent and the right 16 opaque blue, so one row holds
    // both cases.
    for (int i = 0; i < 32 * 32; ++i) static_cast<DWORD*>(bits)[i] = i % 32 < 16 ? 0u : 0xFF0000FFu;
    CKTImage image(source, FALSE, TRUE);
    ASSERT_NE(p.manager->CreateImage(image), nullptr) << "made in this family before the export";
    HBITMAP exported = p.manager->ExportImageToBitmap(image);
    ASSERT_NE(exported, nullptr);
    CKTBitmapBits pixels;
    ASSERT_TRUE(pixels.AttachBitmap(exported));
    EXPECT_EQ(pixels.Width(), 32);
    EXPECT_EQ(pixels.Height(), 32);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // Row 16, column 4, with 4 bytes per pixel stored blue, green, red, alpha. RGB() takes red
    // first, hence the reversed indices below.
    const BYTE* transparent = pixels.Row(16) + 4 * 4;
    EXPECT_EQ(RGB(transparent[2], transparent[1], transparent[0]), window);
    EXPECT_EQ(transparent[3], 255) << "opaque";
    const BYTE* blue = pixels.Row(16) + 20 * 4;
    EXPECT_EQ(RGB(blue[2], blue[1], blue[0]), RGB(0, 0, 255));
    // The exported bitmap belongs to the caller.
    DeleteObject(exported);
    EXPECT_EQ(p.manager->ExportImageToBitmap(CKTImage()), nullptr) << "nothing to export";
}

// ---- text formats ----

float FontSizeOf(LPVOID native)
{
    // The value -1 for a missing format cannot be mistaken for a size, so the comparisons below
    // fail instead of passing by chance.
    return native != nullptr ? static_cast<IDWriteTextFormat*>(native)->GetFontSize() : -1.0f;
}

TEST(KTGraphicsManagerD2DFormats, TheRegularFontWhenNoneIsSet)
{
    Painted p(4, 4);
    CKTTextFormat regular;
    const float size = FontSizeOf(p.manager->CreateTextFormat(regular));
    // Read after CreateTextFormat, because that call writes the regular font's family and size
    // into the format that was passed in.
    EXPECT_NE(regular.GetSize(), 0.0f) << "the format itself filled from the regular font";
    EXPECT_FALSE(regular.GetFamily().IsEmpty());
    EXPECT_EQ(size, std::abs(regular.GetSize()));
    CKTTextFormat given("DejaVu Sans", -14.0f);
    EXPECT_EQ(FontSizeOf(p.manager->CreateTextFormat(given)), 14.0f) << "the size's absolute value";
}

TEST(KTGraphicsManagerD2DFormats, TheLogFontPath)
{
    Painted p(4, 4);
    // The font's cell against its em, as the text engine measures it.
    IDWriteGdiInterop* interop = nullptr;
    ASSERT_GE(CKTGraphicsManagerD2D::GetWriteFactory()->GetGdiInterop(&interop), 0);
    LOGFONTW wide{};
    const std::u16string face = u"DejaVu Sans";
    // The structure was zeroed before, so the copied name stays terminated. The name goes through
    // char16_t because that is the width of WCHAR here.
    std::copy(face.begin(), face.end(), reinterpret_cast<char16_t*>(wide.lfFaceName));
    IDWriteFont* font = nullptr;
    ASSERT_GE(interop->CreateFontFromLOGFONT(&wide, &font), 0);
    DWRITE_FONT_METRICS metrics{};
    font->GetMetrics(&metrics);
    font->Release();
    interop->Release();
    // Ascent plus descent over the em, all in design units. The ratio turns a cell height into a
    // font size.
    const float cellPerEm = float(metrics.ascent + metrics.descent) / float(metrics.designUnitsPerEm);
    // With a ratio of 1, cell and em heights would give the same size and the second case below
    // would prove nothing.
    ASSERT_GT(cellPerEm, 1.0f);

    struct Case {
        LONG height;
        float size;
    } const cases[] = {
        {-12, 12.0f},             // an em height
        {16, 16.0f / cellPerEm},  // a cell height: about 13.33 for a cell of 1.2 em
    };
    for (const Case& c : cases) {
        LOGFONT logFont{};
        // A negative lfHeight is an em height and is used as it stands; a positive one is a cell
        // height and has to be divided by the ratio.
        logFont.lfHeight = c.height;
        lstrcpyA(logFont.lfFaceName, "DejaVu Sans");
        IDWriteTextFormat* native = p.manager->CreateTextFormatFromLogFont(logFont, "en-us");
        ASSERT_NE(native, nullptr) << c.height;
        EXPECT_NEAR(native->GetFontSize(), c.size, 0.01) << c.height;
        WCHAR family[100] = {};
        native->GetFontFamilyName(family, 100);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(family)), face);
        // The format is returned with a reference that the caller has to release.
        native->Release();
    }
    // Switched on, every text format takes this path.
    CKTGraphicsManagerD2D::UseGdiFontFamily = 1;
    CKTTextFormat format("DejaVu Sans", 12.0f);
    EXPECT_EQ(FontSizeOf(p.manager->CreateTextFormat(format)), 12.0f);
    CKTTextFormat regular;
    EXPECT_GT(FontSizeOf(p.manager->CreateTextFormat(regular)), 0.0f) << "the regular font's LOGFONT";
    // The switch is static and holds for the whole process, so it is put back for the tests that
    // run later.
    CKTGraphicsManagerD2D::UseGdiFontFamily = 0;
}

}  // namespace
}  // namespace kt_d2d_test

/*
 * Draws small made-up image strips through CKTToolBarImages onto in-memory canvases and compares
 * single pixels with values worked out by hand. A strip is built as a 32-bit or palette bitmap,
 * handed to a list by Fill, and drawn either in a pass (BeginDraw, DrawAt, EndDraw) or by one
 * DrawInRect call. The strips are flat colours or simple ramps, so a wrong offset, scale or blend
 * shows up in a known pixel. Many results also depend on process-wide state: the global data, the
 * look options, the screen setup and the bound system functions. Tests that change such state put
 * it back, or later tests would draw differently.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/SystemProfile.h"
#include "platform/display/Screen.h"
#include "platform/testkit/PixelCanvas.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "tests/toolkit/toolbars/ImageFixtures.h"
#include "toolkit/graphics/KTToolBarImages.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::PixelOf;

using toolbartest::Dib;
using toolbartest::PixelAt;

namespace {

// Every channel is 128, so an untouched pixel differs from the full colours drawn over it, and a
// blend in either direction can be measured.
constexpr uint32_t kGreyBackground = 0xFF808080u;

// A palette DIB (8 or 4 bits) of paper pixels with ink ones where the
// function says; white paper and black ink unless told otherwise.
template <typename Ink>
HBITMAP PaletteDib(int width, int height, Ink ink, COLORREF paper = RGB(255, 255, 255), COLORREF inkColor = 0,
                   int bitCount = 8)
{
    // The two palette entries must follow the header directly, as this block is passed as a
    // BITMAPINFO. biClrUsed says 2 to match.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    // A negative height makes the rows run from the top down, so that y * stride below addresses
    // row y as the ink function counts it.
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(bitCount);
    info.header.biClrUsed = 2;
    // RGBQUAD wants separate blue, green and red bytes, so the COLORREF is taken apart rather than
    // copied.
    info.colors[0] = RGBQUAD{GetBValue(paper), GetGValue(paper), GetRValue(paper), 0};
    info.colors[1] = RGBQUAD{GetBValue(inkColor), GetGValue(inkColor), GetRValue(inkColor), 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    // Rows are padded to whole 32-bit units. A width of 4 at 8 bits and a width of 8 at 4 bits
    // both give 4 bytes, while a width of 5 at 8 bits gives 8.
    const int stride = ((width * bitCount + 31) / 32) * 4;
    auto* bytes = static_cast<BYTE*>(bits);
    // Zero is the index of the paper colour, so the loop has to write only the ink pixels.
    std::memset(bytes, 0, size_t(stride * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!ink(x, y)) continue;
            // At 8 bits a pixel is a byte of its own. At 4 bits two share one, the left pixel in
            // the high half: x = 2 sets 0x10 in byte 1 and x = 3 sets 0x01 in the same byte, so
            // the value is or-ed in.
            if (bitCount == 8)
                bytes[y * stride + x] = 1;
            else
                bytes[y * stride + x / 2] |= BYTE(x % 2 == 0 ? 0x10 : 0x01);
        }
    return bitmap;
}

// A list of the images of the strip (the caller's bitmap is kept).
void Fill(CKTToolBarImages& list, CSize size, HBITMAP strip)
{
    // The image size is set before the strip is added. Fill deletes the strip once it has been
    // added, so callers hand over a fresh bitmap and must not use it afterwards.
    list.SetImageSize(size);
    ASSERT_GE(list.AddImage(strip), 0);
    DeleteObject(strip);
}

// The 24 x 24 pixels (0xRRGGBB) of a canvas.
struct Pixels {
    std::vector<uint32_t> values;
    // The values lie row by row, 24 to a row, in the order in which DrawOne pushes them.
    uint32_t rgb(int x, int y) const { return values[size_t(y * 24 + x)]; }
};

// Draws one image through a pass at (2, 2) onto a fresh grey canvas.
Pixels DrawOne(CKTToolBarImages& list, int index, BOOL disabled = FALSE, BOOL inactive = FALSE,
                    BOOL fade = FALSE, CSize destination = CSize(0, 0))
{
    PixelCanvas canvas(24, -24, kGreyBackground);
    ImageDrawContext context;
    // If no pass can begin, the canvas stays grey and the caller's pixel checks fail. Image pixel
    // (x, y) lands at canvas (x + 2, y + 2), which is why the tests read (3, 3) for image pixel
    // (1, 1).
    if (list.BeginDraw(context, destination, fade)) {
        list.DrawAt(canvas.dc(), 2, 2, index, FALSE, disabled, FALSE, FALSE, inactive);
        list.EndDraw(context);
    }
    Pixels pixels;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) pixels.values.push_back(canvas.rgb(x, y));
    return pixels;
}

// Makes the thread count as per-monitor aware for the scope.
struct PerMonitorAware {
    PerMonitorAware() { KTGetGlobalData().dpiAwarenessContext = kPerMonitorV2; }
    ~PerMonitorAware() { KTGetGlobalData().dpiAwarenessContext = 0; }  // read again on the next question
    static constexpr INT_PTR kPerMonitorV2 = -4;
};

}  // namespace

TEST(KTToolBarImagesDraw, AnIndexPastTheCountDrawsNothing)
{
    CKTToolBarImages list;
    // 12 pixels at 4 per image make three images, so 2 is the last valid index and 3 the first one
    // past the end.
    Fill(list, CSize(4, 4), Dib(12, 4, [](int, int) { return 0xFFFF0000u; }));
    PixelCanvas canvas(8, -8, kGreyBackground);
    ImageDrawContext context;
    ASSERT_TRUE(list.BeginDraw(context));
    EXPECT_FALSE(list.DrawAt(canvas.dc(), 0, 0, 3));
    EXPECT_FALSE(list.DrawAt(canvas.dc(), 0, 0, -1));
    EXPECT_TRUE(list.DrawAt(canvas.dc(), 0, 0, 2));
    list.EndDraw(context);
    EXPECT_EQ(canvas.rgb(1, 1), 0xFF0000u);
    EXPECT_EQ(canvas.rgb(5, 5), 0x808080u);
    CKTToolBarImages empty;
    EXPECT_FALSE(empty.BeginDraw(context)) << "no strip, no pass";
}

// On a display of 256 colours or fewer a shadow is asked for and nothing
// is drawn; deeper displays draw it.
TEST(KTToolBarImagesDraw, ADisplayOfFewColoursDrawsNoShadow)
{
    KTGLOBAL_DATA& data = KTGetGlobalData();
    // The colour depth belongs to the global data, so it is lowered only around the drawing and
    // restored before the check.
    const int saved = data.nBitsPerPixel;
    for (const int bits : {8, 32}) {
        SCOPED_TRACE(bits);
        CKTToolBarImages list;
        Fill(list, CSize(4, 4), Dib(4, 4, [](int, int) { return 0xFFFF0000u; }));
        data.nBitsPerPixel = bits;
        PixelCanvas canvas(8, -8, 0xFFFFFFFFu);
        ImageDrawContext context;
        ASSERT_TRUE(list.BeginDraw(context));
        // The call succeeds at both depths. Only the pixels tell whether a shadow was drawn, and
        // the white canvas makes any shadow visible.
        EXPECT_TRUE(list.DrawAt(canvas.dc(), 0, 0, 0, FALSE, FALSE, FALSE, TRUE));
        list.EndDraw(context);
        data.nBitsPerPixel = saved;
        EXPECT_EQ(canvas.rgb(1, 1) != 0xFFFFFFu, bits > 8) << std::hex << canvas.rgb(1, 1);
    }
}

TEST(KTToolBarImagesDraw, DisabledFullColourImagesBlendAtHalfOpacity)
{
    CKTToolBarImages list;
    Fill(list, CSize(4, 4), Dib(4, 4, [](int, int) { return 0xFFFF0000u; }));  // opaque red
    const Pixels normal = DrawOne(list, 0);
    EXPECT_EQ(normal.rgb(3, 3), 0xFF0000u);
    const Pixels disabled = DrawOne(list, 0, TRUE);
    // 255 * 127/255 + 128 * 128/255 = 191; 128 * 128/255 = 64
    EXPECT_NEAR(int(disabled.rgb(3, 3) >> 16), 191, 1);
    // The image has no blue, so what is left in this channel is the background's share alone. The
    // tolerance of 1 allows for rounding in the blend.
    EXPECT_NEAR(int(disabled.rgb(3, 3) & 0xFF), 64, 1);
}

TEST(KTToolBarImagesDraw, InactiveImagesOnGlassBlendTheLightStrip)
{
    CKTToolBarImages list;
    ASSERT_TRUE(list.LoadById(17046, KTGetResourceModule()));  // a 16 x 16 bitmap of 4 bits
    list.SetImageSize(CSize(16, 16));
    ASSERT_EQ(list.GetBitsPerPixel(), 4);
    KTImageLookOptions& look = CKTToolBarImages::LookOptions();
    const KTImageLookOptions saved = look;
    look.lightImages = TRUE;
    // Off glass the same flags draw the light image unblended, which gives the reference values
    // for the comparison below.
    const Pixels plain = DrawOne(list, 0, FALSE, TRUE, TRUE);
    Pixels glass;
    {
        // Glass drawing is on only while this object lives, so the inner scope limits it to the
        // one call.
        CKTDrawOnGlass onGlass;
        glass = DrawOne(list, 0, FALSE, TRUE, TRUE);
    }
    look = saved;
    ASSERT_NE(list.GetDerivedBitmap(CKTToolBarImages::kLightStrip), nullptr);
    // Every pixel on glass is the light image at 150/255 over the grey.
    int compared = 0;
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 18; ++x) {
            // One channel is enough for the comparison. A light value of 200 should give 200 * 150
            // / 255 + 128 * 105 / 255 = 117 + 52 = 169. Both divisions round down, hence the
            // tolerance of 2.
            const int light = int(plain.rgb(x, y) & 0xFF), blended = int(glass.rgb(x, y) & 0xFF);
            EXPECT_NEAR(blended, light * 150 / 255 + 128 * 105 / 255, 2) << x << "," << y;
            ++compared;
        }
    EXPECT_EQ(compared, 256);
}

TEST(KTToolBarImagesDraw, DisabledPaletteImagesAreEmbossedThroughTheMask)
{
    CKTToolBarImages list;
    // One black pixel at (1, 1) of a white 4 x 4 image; white is transparent.
    Fill(list, CSize(4, 4), PaletteDib(4, 4, [](int x, int y) { return x == 1 && y == 1; }));
    list.SetTransparentColor(RGB(255, 255, 255));
    ASSERT_EQ(list.GetBitsPerPixel(), 8);
    const Pixels canvas = DrawOne(list, 0, TRUE);
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    // The ink at image (1, 1) is drawn at (3, 3) in the shadow colour and once more a pixel
    // further right and down, at (4, 4), in the highlight colour. Canvas (5, 3) is image (3, 1),
    // which is white and thus transparent.
    EXPECT_EQ(canvas.rgb(3, 3), PixelOf(data.clrBtnShadow) & 0xFFFFFF) << "shadow brush at (x, y)";
    EXPECT_EQ(canvas.rgb(4, 4), PixelOf(data.clrBtnHilite) & 0xFFFFFF) << "highlight brush at (x + 1, y + 1)";
    EXPECT_EQ(canvas.rgb(2, 2), 0x808080u) << "transparent pixels leave the background";
    EXPECT_EQ(canvas.rgb(5, 3), 0x808080u);
}

TEST(KTToolBarImagesDraw, ScaledPassesStretchOrResample)
{
    PerMonitorAware aware;
    CKTToolBarImages list;
    // Image 0 is blue and image 1 green. The second one is drawn, so that a source rectangle
    // starting too far left would bring in blue.
    Fill(list, CSize(16, 16), Dib(32, 16, [](int x, int) { return x < 16 ? 0xFF0000FFu : 0xFF00FF00u; }));
    list.SetAutoScale(TRUE);
    struct Case {
        CSize destination;
        bool resampled;
    } cases[] = {{CSize(17, 17), false}, {CSize(20, 20), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination.cx);
        PixelCanvas canvas(24, -24, kGreyBackground);
        ImageDrawContext context;
        ASSERT_TRUE(list.BeginDraw(context, c.destination, FALSE, TRUE));
        // Asked while the pass is open. From 16 pixels, a destination of 17 is simply stretched,
        // while 20, a quarter larger, is drawn from a resampled strip.
        EXPECT_EQ(list.IsDrawingResizedStrip(), c.resampled);
        ASSERT_TRUE(list.DrawAt(canvas.dc(), 0, 0, 1));
        list.EndDraw(context);
        // The last pixel inside the destination is green and the first one beyond it on either
        // axis is still grey, which pins the drawn size exactly.
        EXPECT_EQ(canvas.rgb(c.destination.cx - 1, c.destination.cy - 1), 0x00FF00u) << "fills the destination";
        EXPECT_EQ(canvas.rgb(c.destination.cx, 0), 0x808080u);
        EXPECT_EQ(canvas.rgb(0, c.destination.cy), 0x808080u);
    }
}

TEST(KTToolBarImagesDraw, CentringAWideImageDrawsItsMiddle)
{
    CKTToolBarImages list;
    // Column x has the blue value 10 x.
    Fill(list, CSize(16, 4), Dib(16, 4, [](int x, int) { return 0xFF000000u | DWORD(10 * x); }));
    PixelCanvas canvas(10, -4, kGreyBackground);
    ASSERT_TRUE(list.DrawInRect(canvas.dc(), CRect(0, 0, 10, 4), 0, CKTToolBarImages::kCentre, CKTToolBarImages::kCentre));
    // The image is 6 pixels too wide, so 3 are cut off at each side: canvas column 0 shows image
    // column 3 with blue 30, and column 9 shows column 12 with blue 120.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(canvas.rgb(x, 1), DWORD(10 * (x + 3))) << x;
}

TEST(KTToolBarImagesDraw, DrawInRectReportsThePartDrawnAndMayIgnoreTheImagesAlpha)
{
    CKTToolBarImages list;
    // Half-transparent black everywhere.
    Fill(list, CSize(16, 4), Dib(16, 4, [](int, int) { return 0x80000000u; }));
    // 10 of the 16 columns fit. Near keeps the first ten, centre skips (16 - 10) / 2 = 3, far
    // skips all 6, and stretching uses the whole image.
    struct Case {
        int alignment;
        CRect drawn;  // within the image
    } cases[] = {
        {CKTToolBarImages::kNear, CRect(0, 0, 10, 4)},
        {CKTToolBarImages::kCentre, CRect(3, 0, 13, 4)},
        {CKTToolBarImages::kFar, CRect(6, 0, 16, 4)},
        {CKTToolBarImages::kStretch, CRect(0, 0, 16, 4)},
    };
    for (const Case& c : cases)
        for (BOOL ignoreAlpha : {FALSE, TRUE}) {
            SCOPED_TRACE(::testing::Message() << "alignment " << c.alignment << (ignoreAlpha ? ", alpha ignored" : ""));
            // The grey of 128 under black with an alpha of 128 keeps 128 * 127 / 255, about 64,
            // which is the 0x40 expected in each channel.
            PixelCanvas canvas(10, -4, kGreyBackground);
            // Starts with values that no case expects, so a call that leaves the rectangle unset
            // fails the comparison.
            CRect drawn(-1, -1, -1, -1);
            ASSERT_TRUE(list.DrawInRect(canvas.dc(), CRect(0, 0, 10, 4), 0, c.alignment, CKTToolBarImages::kNear,
                                        CRect(), 255, ignoreAlpha, &drawn));
            EXPECT_EQ(drawn, c.drawn);
            // The pixels' own alpha lets half the grey through; ignored, the black covers it.
            EXPECT_EQ(canvas.rgb(5, 1), ignoreAlpha ? 0x000000u : 0x404040u);
        }
}

// The shadow strip is made from the look's shadow base colour (the bar face
// when the look names none) and made again when that colour changes.
TEST(KTToolBarImagesDraw, TheShadowStripTakesTheLooksShadowColour)
{
    KTImageLookOptions& look = CKTToolBarImages::LookOptions();
    const KTImageLookOptions saved = look;
    KTGLOBAL_DATA& data = KTGetGlobalData();
    const COLORREF savedBarFace = data.clrBarFace;
    data.clrBarFace = RGB(210, 180, 90);  // unlike the button face
    look.shadowHighlighted = TRUE;
    // One list serves all three colours in turn. A strip kept from the previous colour would
    // therefore give the wrong pixel in the next round.
    CKTToolBarImages list;
    Fill(list, CSize(4, 4), Dib(4, 4, [](int, int) { return 0xFF102030u; }));
    for (COLORREF base : {COLORREF(-1), RGB(0, 150, 30), RGB(240, 60, 0)}) {
        SCOPED_TRACE(base == COLORREF(-1) ? "the bar face" : "a colour of the look");
        look.shadowBase = base;
        // COLORREF(-1) stands for a look that names no colour, and then the bar face is the base.
        const COLORREF expected = base == COLORREF(-1) ? data.clrBarFace : base;
        PixelCanvas canvas(4, -4, 0xFFFFFFFFu);
        ImageDrawContext context;
        ASSERT_TRUE(list.BeginDraw(context));
        ASSERT_NE(list.GetDerivedBitmap(CKTToolBarImages::kShadowStrip), nullptr);
        ASSERT_TRUE(list.DrawAt(canvas.dc(), 0, 0, 0, FALSE, FALSE, FALSE, TRUE));
        list.EndDraw(context);
        // The shadow is 67 percent of the base, rounded down in each channel: the bar face (210,
        // 180, 90) gives (140, 120, 60). The image's own colour plays no part.
        EXPECT_EQ(canvas.rgb(1, 1), PixelOf(RGB(GetRValue(expected) * 67 / 100, GetGValue(expected) * 67 / 100,
                                                GetBValue(expected) * 67 / 100)) & 0xFFFFFFu);
    }
    data.clrBarFace = savedBarFace;
    look = saved;
}

// Sets the system DPI and makes the thread per-monitor aware for the scope.
struct SystemDpi {
    explicit SystemDpi(int dpi)
    {
        marlevo::display::ScreenConfig config;
        config.monitors[0].dpi = dpi;
        // The order matters: the screen gets its DPI first, the global data is then rebuilt from
        // it, and the awareness is written last so that the rebuild cannot overwrite it.
        marlevo::display::Screen::instance().configure(config);
        KTRebuildGlobalDataForTest();
        KTGetGlobalData().dpiAwarenessContext = PerMonitorAware::kPerMonitorV2;
    }
    // Goes back to a default screen and rebuilds the global data, so no later test sees the
    // changed DPI.
    ~SystemDpi()
    {
        marlevo::display::Screen::instance().configure(marlevo::display::ScreenConfig());
        KTRebuildGlobalDataForTest();
    }
};

// At 144 DPI a list that scales for the DPI shows its 16-pixel images 24
// pixels wide; a source given in image coordinates is scaled with them.
TEST(KTToolBarImagesDraw, DrawInRectShowsAListScaledForTheDpiAtTheSystemDpi)
{
    SystemDpi dpi(144);
    CKTToolBarImages list;
    // Image 0: blue left half, red right half; image 1 green.
    Fill(list, CSize(16, 16), Dib(32, 16, [](int x, int) {
             return x < 8 ? 0xFF0000FFu : x < 16 ? 0xFFFF0000u : 0xFF00FF00u;
         }));
    // 144 DPI is 1.5 times 96, so 16 pixels become 24 and a source starting at 8 starts at 12. The
    // drawn rectangle is reported in scaled coordinates, although the source was given in unscaled
    // ones.
    const struct Case {
        const char* why;
        BOOL autoScale;
        CRect source;
        CRect drawn;  // in the coordinates of the strip drawn from
        bool blue;    // the drawn part starts with the blue half
        CSize shown;  // the canvas pixels drawn, from the top-left corner
    } cases[] = {
        {"the whole image, scaled", TRUE, CRect(), CRect(0, 0, 24, 24), true, CSize(24, 24)},
        {"its right half, scaled", TRUE, CRect(8, 0, 16, 16), CRect(12, 0, 24, 24), false, CSize(12, 24)},
        {"a list that does not scale", FALSE, CRect(), CRect(0, 0, 16, 16), true, CSize(16, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The same list is switched between scaling and not scaling, so the last case also shows
        // that nothing scaled is left over from the earlier ones.
        list.SetAutoScale(c.autoScale);
        PixelCanvas canvas(30, -30, kGreyBackground);
        CRect drawn;
        ASSERT_TRUE(list.DrawInRect(canvas.dc(), CRect(0, 0, 30, 30), 0, CKTToolBarImages::kNear,
                                    CKTToolBarImages::kNear, c.source, 255, FALSE, &drawn));
        EXPECT_EQ(drawn, c.drawn);
        const int middle = c.shown.cy / 2;
        EXPECT_EQ(canvas.rgb(2, middle), c.blue ? 0x0000FFu : 0xFF0000u);
        EXPECT_EQ(canvas.rgb(c.shown.cx - 3, middle), 0xFF0000u);
        // Image 1 follows directly in the strip, so a source taken too wide would show green here
        // instead of the grey background.
        EXPECT_EQ(canvas.rgb(c.shown.cx, middle), 0x808080u) << "right of the image";
        EXPECT_EQ(canvas.rgb(2, c.shown.cy), 0x808080u) << "below the image";
    }
}

// A list below 32 bits keeps the pixels of its transparent colour: they are
// not drawn, at the image's size or stretched.
TEST(KTToolBarImagesDraw, DrawInRectLeavesTheTransparentColourOfAPaletteList)
{
    CKTToolBarImages list;
    // One black pixel at (1, 1) of a white 4 x 4 image; white is transparent.
    Fill(list, CSize(4, 4), PaletteDib(4, 4, [](int x, int y) { return x == 1 && y == 1; }));
    list.SetTransparentColor(RGB(255, 255, 255));
    ASSERT_EQ(list.GetBitsPerPixel(), 8);
    for (int alignment : {CKTToolBarImages::kNear, CKTToolBarImages::kStretch}) {
        SCOPED_TRACE(alignment);
        PixelCanvas canvas(4, -4, kGreyBackground);
        ASSERT_TRUE(list.DrawInRect(canvas.dc(), CRect(0, 0, 4, 4), 0, alignment, alignment));
        EXPECT_EQ(canvas.rgb(1, 1), 0x000000u);
        // 16 pixels less the one black one leave 15 of background. The rectangle is as large as
        // the image, so the stretching alignment must give the same pixels as the near one.
        EXPECT_EQ(canvas.count(0x808080u), 15) << "the white pixels are not drawn";
    }
}

TEST(KTToolBarImagesDraw, WithoutBlendingEntriesThePixelsAreTheSame)
{
    CKTToolBarImages list;
    // Opaque colours with a transparent hole in the middle.
    Fill(list, CSize(6, 6), Dib(6, 6, [](int x, int y) {
             return (x >= 2 && x < 4 && y >= 2 && y < 4) ? 0u : 0xFF000000u | DWORD(x * 40 << 16 | y * 40);
         }));
    // The reference pictures are drawn first, while AlphaBlend and TransparentBlt can still be
    // found.
    const Pixels bound = DrawOne(list, 0);
    const Pixels stretchedBound = DrawOne(list, 0, FALSE, FALSE, FALSE, CSize(12, 12));
    WithholdExport("msimg32", "AlphaBlend");
    WithholdExport("msimg32", "TransparentBlt");
    // Drops what the class has already bound, so the next draws meet the withheld functions.
    // Otherwise both sets of pictures could come from the same system calls and the comparison
    // would prove nothing.
    CKTToolBarImages::CleanUpStatics();
    const Pixels withheld = DrawOne(list, 0);
    const Pixels stretchedWithheld = DrawOne(list, 0, FALSE, FALSE, FALSE, CSize(12, 12));
    // The exports are made available again before the second clean-up, so later drawing does not
    // run into the withheld ones.
    ResetSystemProfile();
    CKTToolBarImages::CleanUpStatics();
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Fatal, so the first differing pixel ends the test instead of being followed by
            // hundreds of similar messages.
            ASSERT_EQ(withheld.rgb(x, y), bound.rgb(x, y)) << x << "," << y;
            ASSERT_EQ(stretchedWithheld.rgb(x, y), stretchedBound.rgb(x, y)) << x << "," << y;
        }
    EXPECT_EQ(withheld.rgb(4, 4), 0x808080u) << "the hole shows the background";
}

TEST(KTToolBarImagesDraw, AShadowFollowsTheGlyphNotTheImageCell)
{
    const KTGLOBAL_DATA& data = KTGetGlobalData();
    const COLORREF face = data.clrBtnFace;
    const COLORREF magenta = RGB(255, 0, 255);
    // The glyph: a 4 x 4 square at (2, 2) of an 8 x 8 cell.
    const auto inSquare = [](int x, int y) { return x >= 2 && x < 6 && y >= 2 && y < 6; };
    // 32-bit: an opaque 2 x 2 core in a half-transparent ring; alpha 0 elsewhere.
    const auto alphaGlyph = [inSquare](int x, int y) -> DWORD {
        if (!inSquare(x, y)) return 0u;
        const bool core = x >= 3 && x < 5 && y >= 3 && y < 5;
        // The ring's colour is the core's already multiplied by its alpha: 10, 20, 30 (hex) at
        // alpha 80 become 08, 10, 18.
        return core ? 0xFF102030u : 0x80081018u;
    };
    // The strip is a function and not a bitmap because each case runs twice and Fill deletes the
    // bitmap it gets. The first and third cases are opposites: face-coloured pixels count as
    // background when no transparent colour is set, but as ink when the list names magenta.
    struct Case {
        const char* why;
        std::function<HBITMAP()> strip;
        COLORREF transparent;  // CLR_NONE for none
    } cases[] = {
        {"a 16-colour image on the button face, no transparent colour",
         [&] { return PaletteDib(8, 8, inSquare, face, RGB(0, 0, 128), 4); }, CLR_NONE},
        {"a 32-bit image with alpha", [&] { return Dib(8, 8, alphaGlyph); }, CLR_NONE},
        {"a list with its own transparent colour keeps face-coloured ink",
         [&] { return PaletteDib(8, 8, inSquare, magenta, face, 4); }, magenta},
    };
    KTImageLookOptions& look = CKTToolBarImages::LookOptions();
    const KTImageLookOptions saved = look;
    for (const Case& c : cases)
        for (BOOL withStrip : {FALSE, TRUE}) {
            SCOPED_TRACE(std::string(c.why) + (withStrip ? ", shadow strip" : ", through the mask"));
            look.shadowHighlighted = withStrip;
            CKTToolBarImages list;
            Fill(list, CSize(8, 8), c.strip());
            if (c.transparent != CLR_NONE) list.SetTransparentColor(c.transparent);
            PixelCanvas canvas(12, -12, 0xFFFFFFFFu);
            ImageDrawContext context;
            ASSERT_TRUE(list.BeginDraw(context));
            // The look option decides which way the shadow is made. This check makes sure that
            // each round really tests the way its trace message names.
            EXPECT_EQ(list.GetDerivedBitmap(CKTToolBarImages::kShadowStrip) != nullptr, bool(withStrip));
            ASSERT_TRUE(list.DrawAt(canvas.dc(), 2, 2, 0, FALSE, FALSE, FALSE, TRUE));
            list.EndDraw(context);
            // Opaque ink takes the shadow colour: the strip's two thirds of the
            // face, or the shadow brush through the mask.
            const uint32_t shadow = withStrip ? PixelOf(RGB(GetRValue(face) * 67 / 100, GetGValue(face) * 67 / 100,
                                                            GetBValue(face) * 67 / 100))
                                              : PixelOf(data.clrBtnShadow);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x) {
                    // The image is drawn at (2, 2), so that much is subtracted to get back to the
                    // glyph's own coordinates.
                    const bool glyph = inSquare(x - 2, y - 2);
                    if (!glyph) {
                        EXPECT_EQ(canvas.rgb(x, y), 0xFFFFFFu) << "no shadow outside the glyph at " << x << "," << y;
                        continue;
                    }
                    EXPECT_NE(canvas.rgb(x, y), 0xFFFFFFu) << "shadow under the glyph at " << x << "," << y;
                }
            // Canvas (5, 5) is image (3, 3), inside the opaque core, so its shade can be predicted
            // in all three cases. The half-transparent ring only has to differ from white.
            EXPECT_NEAR(int(canvas.rgb(5, 5) & 0xFF), int(shadow & 0xFF), 1) << "an opaque glyph pixel";
        }
    look = saved;
}

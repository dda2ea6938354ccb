/*
 * Checks that PNG data becomes a DIB with the right pixels, that a bitmap survives being encoded
 * again, and that a refused load or save changes nothing. Most tests describe an image in a
 * PngSpec, turn it into file bytes with WritePng, feed them to a CKTPngImage through Load, and
 * read results back with ShapeOf and PixelBytes. The refusal tests load a valid image first, so
 * that there is a bitmap handle and a known pixel to compare afterwards. The encoding tests go the
 * other way: they fill a DIB, encode it and decode the result with the same class, so they depend
 * on the decoder being right.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PngFixtures.h"
#include "tests/SmallDisk.h"
#include "toolkit/graphics/KTPngImage.h"

using namespace pngfixture;
using Bytes = std::vector<uint8_t>;

namespace {

BOOL Load(CKTPngImage& image, const Bytes& file) { return image.LoadFromMemory(file.data(), UINT(file.size())); }

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "png_" + name; }

// A 2 x 2 image: red, green on top; blue, white below.
PngSpec Rgb2x2()
{
    PngSpec spec;
    spec.width = 2;
    spec.height = 2;
    spec.colorType = PNG_COLOR_TYPE_RGB;
    // Samples are packed without padding, 2 x 3 = 6 bytes a row, in red, green, blue order with
    // the top row first.
    spec.rows = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    return spec;
}

TEST(KTPngImage, RowsLandBottomUpWithBlueFirst)
{
    CKTPngImage image;
    ASSERT_TRUE(Load(image, WritePng(Rgb2x2())));
    const BitmapShape shape = ShapeOf(image);
    EXPECT_EQ(shape.width, 2);
    EXPECT_EQ(shape.height, 2) << "positive height: stored bottom-up";
    EXPECT_EQ(shape.bitsPerPixel, 24);
    // PixelBytes counts y from the top of the image and returns bytes in memory order, so the red
    // pixel reads as 0, 0, 255.
    EXPECT_EQ(PixelBytes(image, 0, 0), (Bytes{0, 0, 255}));
    EXPECT_EQ(PixelBytes(image, 1, 0), (Bytes{0, 255, 0}));
    EXPECT_EQ(PixelBytes(image, 0, 1), (Bytes{255, 0, 0}));
    EXPECT_EQ(PixelBytes(image, 1, 1), (Bytes{255, 255, 255}));
    // Memory row 0 is the bottom image row.
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION only for a DIB section; a device bitmap yields just the
    // smaller BITMAP part. The size check must therefore pass before bmBits is used.
    ASSERT_EQ(GetObject(image, sizeof section, &section), int(sizeof section));
    const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    // A bitmap stored top-down would begin with the red pixel, 0, 0, 255, so this tells the two
    // row orders apart.
    EXPECT_EQ((Bytes{bits[0], bits[1], bits[2]}), (Bytes{255, 0, 0})) << "blue pixel first in memory";
}

// One PNG and the bitmap it must decode to. Each entry of pixels holds blue, green, red and, at 32
// bits per pixel, alpha, so its length has to agree with bitsPerPixel.
struct DecodeCase {
    const char* name;
    PngSpec spec;
    int bitsPerPixel;
    std::vector<Bytes> pixels;  // top row, left to right, then the next row
};

std::vector<DecodeCase> DecodeCases()
{
    std::vector<DecodeCase> cases;
    {
        PngSpec s;  // 16-bit samples keep their high bytes
        s.width = 2;
        s.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        s.bitDepth = 16;
        // Samples are big-endian pairs. The first pixel is red FFFF, green 8010, blue 0000, alpha
        // 4000, which gives 00, 80, FF, 40 once it is cut to 8 bits and put blue first.
        s.rows = {0xFF, 0xFF, 0x80, 0x10, 0x00, 0x00, 0x40, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
        cases.push_back({"rgba16", s, 32, {{0x00, 0x80, 0xFF, 0x40}, {0x9A, 0x56, 0x12, 0xDE}}});
    }
    {
        PngSpec s;  // palette without transparency: 24 bits
        s.width = 3;
        s.colorType = PNG_COLOR_TYPE_PALETTE;
        s.palette = {10, 20, 30, 200, 100, 50};
        // These are palette indices: 1 picks the second triple, 200, 100, 50, stored as 50, 100,
        // 200.
        s.rows = {1, 0, 1};
        cases.push_back({"palette", s, 24, {{50, 100, 200}, {30, 20, 10}, {50, 100, 200}}});
    }
    {
        PngSpec s;  // palette with tRNS: alpha per entry
        s.width = 2;
        s.colorType = PNG_COLOR_TYPE_PALETTE;
        s.palette = {10, 20, 30, 200, 100, 50};
        // Entry 0 is fully transparent yet the expected pixel keeps its colour 30, 20, 10:
        // decoding does not multiply colour by alpha.
        s.paletteAlpha = {0, 128};
        s.rows = {0, 1};
        cases.push_back({"paletteTrns", s, 32, {{30, 20, 10, 0}, {50, 100, 200, 128}}});
    }
    {
        PngSpec s;  // 1-bit grey expands to black and white
        s.width = 4;
        s.colorType = PNG_COLOR_TYPE_GRAY;
        s.bitDepth = 1;
        // The leftmost pixel is the highest bit. 0xA0 is 1010 0000, so the four pixels are 1, 0,
        // 1, 0, and the low four bits are unused filler.
        s.rows = {0xA0};
        cases.push_back({"grey1", s, 24, {{255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}}});
    }
    {
        PngSpec s;  // grey with alpha becomes four channels
        s.width = 1;
        s.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
        s.rows = {90, 33};
        cases.push_back({"greyAlpha", s, 32, {{90, 90, 90, 33}}});
    }
    {
        PngSpec s;  // odd width: rows of 9 bytes padded to 12
        s.width = 3;
        s.height = 2;
        s.colorType = PNG_COLOR_TYPE_RGB;
        // The PNG rows themselves carry no padding. The second row starts at 11 rather than 10, so
        // a wrong row step in the bitmap shows up as wrong values.
        s.rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19};
        cases.push_back({"rgbOddWidth", s, 24, {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}, {13, 12, 11}, {16, 15, 14}, {19, 18, 17}}});
    }
    return cases;
}

TEST(KTPngImage, DecodesEveryColourTypeToBlueGreenRed)
{
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        CKTPngImage image;
        // A failed load ends the whole test here, because there would be no pixels to compare; the
        // cases after it do not run.
        ASSERT_TRUE(Load(image, WritePng(c.spec))) << image.GetLastError().m_message.GetString();
        const BitmapShape shape = ShapeOf(image);
        EXPECT_EQ(shape.bitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(shape.width, c.spec.width);
        EXPECT_EQ(shape.height, c.spec.height);
        // The flat index is split into column and row: for the 3-pixel-wide case, i = 4 gives x =
        // 1, y = 1, expected 16, 15, 14.
        for (size_t i = 0; i < c.pixels.size(); ++i)
            EXPECT_EQ(PixelBytes(image, int(i) % c.spec.width, int(i) / c.spec.width), c.pixels[i]) << "pixel " << i;
    }
}

TEST(KTPngImage, GammaChunkCorrectsForTheScreen)
{
    PngSpec s;
    s.colorType = PNG_COLOR_TYPE_GRAY;
    s.rows = {128};
    s.gamma = 1.0;  // linear samples shown on a 2.2 screen
    CKTPngImage image;
    ASSERT_TRUE(Load(image, WritePng(s)));
    // With numbers: 128 / 255 is about 0.502, raised to 1 / 2.2 about 0.731, times 255 about 186.
    // The tolerance of 1 below leaves room for the decoder's rounding.
    const int expected = int(std::lround(255.0 * std::pow(128.0 / 255.0, 1.0 / 2.2)));
    EXPECT_NEAR(PixelBytes(image, 0, 0)[0], expected, 1);
}

TEST(KTPngImage, FailedLoadsLeaveTheImageAsItWas)
{
    const Bytes good = WritePng(Rgb2x2());
    // Half the file keeps a valid signature and header, so the failure comes only after decoding
    // has begun.
    Bytes truncated(good.begin(), good.begin() + long(good.size() / 2));
    Bytes badCrc = good;
    // Skips the 8-byte signature and the chunk's length and type, then lands on the third width
    // byte. The width turns from 2 into 258, and the stored CRC no longer matches.
    badCrc[8 + 8 + 2] ^= 0x01;  // a byte of the IHDR width
    Bytes notPng = good;
    notPng[1] = 'Q';
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"no signature", notPng},
        {"truncated", truncated},
        {"bad CRC", badCrc},
        {"oversized header", HeaderOnlyPng(100000, 100000)},
        {"too wide for the cap", HeaderOnlyPng(CKTPngImage::kMaxDimension + 1, 1)},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKTPngImage image;
        ASSERT_TRUE(Load(image, good));
        const HGDIOBJ before = image.GetSafeHandle();
        // An empty vector may hand out a null pointer. Passing a real pointer with size 0 makes
        // the size the only thing wrong with the call.
        EXPECT_FALSE(c.file.empty() ? image.LoadFromMemory(good.data(), 0) : Load(image, c.file));
        // The same handle shows that the bitmap was not swapped; the pixel check after it shows
        // that its contents were not overwritten either.
        EXPECT_EQ(image.GetSafeHandle(), before);
        EXPECT_EQ(PixelBytes(image, 1, 1), (Bytes{255, 255, 255}));
        EXPECT_FALSE(image.GetLastError().m_message.IsEmpty());
    }
}

namespace {

// Where the named chunk starts (its length field); npos when absent.
size_t FindChunk(const Bytes& file, const char* type)
{
    // Starts after the 8-byte signature. A chunk is a 4-byte length, 4-byte type, the data and a
    // 4-byte CRC, so the step is 12 plus the length: IHDR, with 13 data bytes, puts the next chunk
    // at 8 + 25 = 33. The bound keeps the length and type readable.
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 |
                                uint32_t(file[at + 2]) << 8 | file[at + 3];
        if (std::memcmp(&file[at + 4], type, 4) == 0) return at;
        at += 12 + length;
    }
    return std::string::npos;
}

// The file with one byte of the chunk flipped: offset 8 is its first data
// byte, past its data lies its CRC.
Bytes Flipped(Bytes file, const char* type, size_t offset)
{
    const size_t at = FindChunk(file, type);
    EXPECT_NE(at, std::string::npos) << type;
    // The file was taken by value, so the caller's copy stays intact and can be damaged again in
    // another way. A missing chunk fails the test above and returns the bytes unchanged.
    if (at != std::string::npos) file[at + offset] ^= 0x01;
    return file;
}

// The file with the chunk's data replaced and its CRC made right again.
Bytes Rewritten(const Bytes& file, const char* type, const Bytes& data)
{
    const size_t at = FindChunk(file, type);
    // ASSERT macros need a function returning void, so the failure is recorded with EXPECT and the
    // next line leaves by hand.
    EXPECT_NE(at, std::string::npos) << type;
    if (at == std::string::npos) return file;
    const uint32_t oldLength = uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 |
                               uint32_t(file[at + 2]) << 8 | file[at + 3];
    // A PNG CRC covers the type and the data but not the length, so these two are gathered first
    // and the length is written separately.
    Bytes chunk(type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    const uint32_t crc = Crc32(chunk.data(), chunk.size());
    Bytes out(file.begin(), file.begin() + long(at));
    // The length goes out high byte first; three tRNS entries give 0, 0, 0, 3.
    for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(data.size() >> shift));
    out.insert(out.end(), chunk.begin(), chunk.end());
    for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(crc >> shift));
    // Resumes after the old chunk, using its old length, since the replacement may be longer or
    // shorter.
    out.insert(out.end(), file.begin() + long(at + 12 + oldLength), file.end());
    return out;
}

// Two palette pixels, the first fully transparent through tRNS.
PngSpec TransparentPalette()
{
    PngSpec spec;
    spec.width = 2;
    spec.colorType = PNG_COLOR_TYPE_PALETTE;
    spec.palette = {10, 20, 30, 40, 50, 60};
    spec.paletteAlpha = {0, 255};
    spec.rows = {0, 1};
    return spec;
}

// One linear grey sample of 128, shown through gAMA on a 2.2 screen as 186.
PngSpec LinearGrey()
{
    PngSpec spec;
    spec.colorType = PNG_COLOR_TYPE_GRAY;
    spec.rows = {128};
    spec.gamma = 1.0;
    return spec;
}

}  // namespace

// Files written by libpng, then one chunk the decoder applies damaged: each
// is refused with libpng's message and the image keeps what it held, never
// decoded with the transparency or the gamma quietly dropped.
TEST(KTPngImage, DamagedTransparencyOrGammaIsRefusedNotDropped)
{
    const Bytes palette = WritePng(TransparentPalette());
    const Bytes grey = WritePng(LinearGrey());
    {
        // Loads the undamaged files first, so that a refusal below can only come from the damage
        // and not from the files themselves.
        CKTPngImage image;
        ASSERT_TRUE(Load(image, palette));
        EXPECT_EQ(PixelBytes(image, 0, 0)[3], 0) << "the undamaged file's first pixel is transparent";
        ASSERT_TRUE(Load(image, grey));
        EXPECT_NEAR(PixelBytes(image, 0, 0)[0], 186, 1) << "the undamaged file's grey is gamma-corrected";
    }
    struct Case {
        const char* why;
        Bytes file;
        const char* message;  // a part of libpng's message
    } const cases[] = {
        {"a tRNS entry flipped", Flipped(palette, "tRNS", 8), "tRNS"},
        {"a tRNS CRC byte flipped", Flipped(palette, "tRNS", 8 + 2), "tRNS"},
        {"a gAMA byte flipped", Flipped(grey, "gAMA", 8 + 3), "gAMA"},
        {"a gAMA CRC byte flipped", Flipped(grey, "gAMA", 8 + 4 + 1), "gAMA"},
        {"more tRNS entries than palette colours", Rewritten(palette, "tRNS", {0, 255, 255}), "tRNS"},
        {"a gAMA of 0", Rewritten(grey, "gAMA", {0, 0, 0, 0}), "gAMA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CKTPngImage image;
        ASSERT_TRUE(Load(image, WritePng(Rgb2x2())));
        const HGDIOBJ before = image.GetSafeHandle();
        EXPECT_FALSE(Load(image, c.file));
        ASSERT_EQ(image.GetSafeHandle(), before);
        EXPECT_EQ(PixelBytes(image, 1, 1), (Bytes{255, 255, 255}));
        const std::string message = image.GetLastError().m_message.GetString();
        // libpng puts the chunk's name in front of its chunk errors, so finding the name proves
        // which chunk caused the refusal.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(KTPngImage, LibraryMessageIsKept)
{
    Bytes badCrc = WritePng(Rgb2x2());
    badCrc[8 + 8 + 2] ^= 0x01;
    CKTPngImage image;
    EXPECT_FALSE(Load(image, badCrc));
    char text[64] = {};
    ASSERT_TRUE(image.GetLastError().GetErrorMessage(text, sizeof text));
    EXPECT_NE(std::string(text).find("CRC"), std::string::npos) << text;
    // Filled without a terminator, so the length of 3 below holds only if the call cuts the text
    // and writes a zero into the last of the 4 bytes.
    char tiny[4] = {'x', 'x', 'x', 'x'};
    ASSERT_TRUE(image.GetLastError().GetErrorMessage(tiny, sizeof tiny));
    EXPECT_EQ(std::string(tiny).size(), 3u) << "always terminated";
    EXPECT_FALSE(image.GetLastError().GetErrorMessage(nullptr, 10));
    EXPECT_FALSE(image.GetLastError().GetErrorMessage(text, 0));
}

TEST(KTPngImage, SuccessfulLoadReplacesTheBitmap)
{
    CKTPngImage image;
    ASSERT_TRUE(Load(image, WritePng(Rgb2x2())));
    const HGDIOBJ first = image.GetSafeHandle();
    PngSpec single;
    single.rows = {1, 2, 3};
    ASSERT_TRUE(Load(image, WritePng(single)));
    EXPECT_NE(image.GetSafeHandle(), first);
    // GetObjectType returns 0 for a handle that no longer names a GDI object, which is why the raw
    // handle was kept from before the second load.
    EXPECT_EQ(GetObjectType(first), 0u) << "the earlier bitmap was deleted";
    EXPECT_EQ(ShapeOf(image).width, 1);
}

TEST(KTPngImage, LoadsFromFilesAndRefusesMissingOnes)
{
    const std::string path = TempPath("file.png");
    WriteFileBytes(path, WritePng(Rgb2x2()));
    CKTPngImage image;
    EXPECT_TRUE(image.LoadFromFile(path.c_str()));
    EXPECT_EQ(ShapeOf(image).width, 2);
    EXPECT_FALSE(image.LoadFromFile(TempPath("missing.png").c_str()));
    EXPECT_FALSE(image.LoadFromResource("NOT_THERE"));
    std::remove(path.c_str());
}

// ---- encoding ----

Bytes DecodeFirstPixel(const Bytes& encoded)
{
    CKTPngImage decoded;
    // An empty result differs from any expected pixel, so a failed decode appears as a mismatch in
    // the calling test.
    if (!Load(decoded, encoded)) return {};
    return PixelBytes(decoded, 0, 0);
}

Bytes EncodeOne(HBITMAP bitmap)
{
    // EncodePng allocates the buffer and the caller releases it with delete[]. On failure it gives
    // a null pointer and size 0, which makes an empty vector here and a harmless delete.
    BYTE* buffer = nullptr;
    const UINT size = CKTPngImage::EncodePng(bitmap, buffer);
    Bytes out(buffer, buffer + size);
    delete[] buffer;
    return out;
}

TEST(KTPngImage, EncodingUnpremultipliesAlpha)
{
    // The expected colour is color x 255 / alpha, rounded and capped at 255: for 3 and 2 that is
    // 382.5, so 255. Alpha 0 cannot be divided by and gives 0.
    struct Case {
        uint8_t color, alpha, expected;
        const char* why;
    } cases[] = {
        {64, 128, 128, "64 x 255 / 128 = 127.5 rounds up"},
        {200, 255, 200, "opaque pixels keep their colour"},
        {1, 1, 255, "the faintest pixel is full colour"},
        {50, 0, 0, "a transparent pixel loses its colour"},
        {3, 2, 255, "colour above alpha is limited to 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HBITMAP bitmap = MakeDib(2, 1, 32);
        SetPixelBytes(bitmap, 0, 0, {c.color, c.color, c.color, c.alpha});
        // An opaque neighbour is needed for the case with alpha 0. If no pixel had any alpha, the
        // bitmap would count as having none and be saved opaque, as
        // BitmapWithoutAlphaIsSavedOpaque expects.
        SetPixelBytes(bitmap, 1, 0, {0, 0, 0, 255});
        EXPECT_EQ(DecodeFirstPixel(EncodeOne(bitmap)), (Bytes{c.expected, c.expected, c.expected, c.alpha}));
        DeleteObject(bitmap);
    }
}

TEST(KTPngImage, BitmapWithoutAlphaIsSavedOpaque)
{
    HBITMAP bitmap = MakeDib(1, 1, 32);
    // Alpha 0 in the whole bitmap is read as an unused fourth byte, not as transparency, so the
    // colour must come back unscaled with alpha 255.
    SetPixelBytes(bitmap, 0, 0, {10, 20, 30, 0});
    EXPECT_EQ(DecodeFirstPixel(EncodeOne(bitmap)), (Bytes{10, 20, 30, 255}));
    DeleteObject(bitmap);
}

TEST(KTPngImage, OpaqueRoundTripKeepsEveryPixelAndRowOrder)
{
    // A negative height makes a top-down DIB. Both layouts must give the same picture, and the
    // decoded one has height 3 either way.
    for (int height : {3, -3}) {
        SCOPED_TRACE(height < 0 ? "top-down" : "bottom-up");
        HBITMAP bitmap = MakeDib(5, height, 24);
        // Each pixel gets its own value, so swapped rows or columns cannot go unnoticed; x = 4, y
        // = 2 gives 160, 180, 6. Five pixels take 15 bytes, which also brings row padding into
        // play.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) SetPixelBytes(bitmap, x, y, {uint8_t(x * 40), uint8_t(y * 90), uint8_t(x + y)});
        CKTPngImage decoded;
        const Bytes encoded = EncodeOne(bitmap);
        ASSERT_TRUE(Load(decoded, encoded));
        EXPECT_EQ(ShapeOf(decoded).height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(PixelBytes(decoded, x, y), PixelBytes(bitmap, x, y)) << x << "," << y;
        DeleteObject(bitmap);
    }
}

// A save on a full disk or into a read-only folder fails with its reason and
// leaves the image that was there byte for byte, with nothing beside it.
TEST(KTPngImage, ASaveThatCannotBeWrittenKeepsThePreviousImage)
{
    struct Trouble {
        const char* why;
        // Brings the trouble about and returns false if it could not. It is a plain function
        // pointer, so the lambdas in the table must not capture anything.
        bool (*make)(const marlevo::testfiles::CSmallDisk& disk);
        const char* reason;
    };
    const Trouble troubles[] = {
        {"a full disk",
         [](const marlevo::testfiles::CSmallDisk& disk) {
             disk.Fill();
             return true;
         },
         "the disk is full"},
        {"a read-only folder", [](const marlevo::testfiles::CSmallDisk& disk) { return disk.MakeReadOnly(); },
         "the folder is read-only"},
    };
    int round = 0;
    for (const Trouble& trouble : troubles) {
        SCOPED_TRACE(trouble.why);
        const marlevo::testfiles::CSmallDisk disk(TempPath("disk" + std::to_string(++round)), 128 * 1024);
        // Skipping returns from the whole test, so the remaining troubles are not tried either.
        if (!disk.Mounted())
            GTEST_SKIP() << disk.WhyNot();
        CKTPngImage image;
        ASSERT_TRUE(Load(image, WritePng(Rgb2x2())));
        const std::string path = disk.Folder() + "/kept.png";
        ASSERT_TRUE(image.SaveToFile(path.c_str()));
        std::FILE* first = std::fopen(path.c_str(), "rb");
        ASSERT_NE(first, nullptr);
        std::vector<char> before(4096);
        // Shrinks the buffer to the bytes really read, so the final comparison covers the length
        // as well as the contents.
        before.resize(std::fread(before.data(), 1, before.size(), first));
        std::fclose(first);
        // Must come after the first save and after reading it back; otherwise there would be no
        // earlier image to protect.
        ASSERT_TRUE(trouble.make(disk));
        EXPECT_FALSE(image.SaveToFile(path.c_str()));
        const std::string message = image.GetLastError().m_message.GetString();
        EXPECT_NE(message.find(trouble.reason), std::string::npos) << message;
        std::FILE* second = std::fopen(path.c_str(), "rb");
        ASSERT_NE(second, nullptr);
        std::vector<char> after(4096);
        after.resize(std::fread(after.data(), 1, after.size(), second));
        std::fclose(second);
        EXPECT_EQ(after, before);
    }
}

TEST(KTPngImage, SaveWritesAFileTheReaderTakesBack)
{
    CKTPngImage image;
    ASSERT_TRUE(Load(image, WritePng(Rgb2x2())));
    const std::string path = TempPath("saved.png");
    ASSERT_TRUE(image.SaveToFile(path.c_str()));
    CKTPngImage again;
    ASSERT_TRUE(again.LoadFromFile(path.c_str()));
    // Green is at the top right only: flipped rows would give white here and mirrored columns red.
    EXPECT_EQ(PixelBytes(again, 1, 0), (Bytes{0, 255, 0}));
    std::remove(path.c_str());
}

TEST(KTPngImage, BitmapThatCannotBeEncodedLeavesTheFileIntact)
{
    const std::string path = TempPath("intact.png");
    // Arbitrary bytes that are no PNG, so any write by the three failing saves would be seen in
    // the single comparison after them.
    const Bytes existing = {1, 2, 3, 4};
    WriteFileBytes(path, existing);
    CKTPngImage eightBit;
    eightBit.Attach(MakeDib(4, 4, 8));
    EXPECT_FALSE(eightBit.SaveToFile(path.c_str()));
    CKTPngImage empty;
    EXPECT_FALSE(empty.SaveToFile(path.c_str()));
    CKTPngImage device;
    device.Attach(CreateBitmap(4, 4, 1, 32, nullptr));
    EXPECT_FALSE(device.SaveToFile(path.c_str())) << "a device bitmap has no reachable bits";
    EXPECT_EQ(ReadFileBytes(path), existing);
    std::remove(path.c_str());
    // A non-null marker that is never dereferenced: it shows that a failed EncodePng sets the
    // pointer to null itself, so callers may always delete[] it.
    BYTE* buffer = reinterpret_cast<BYTE*>(1);
    EXPECT_EQ(CKTPngImage::EncodePng(static_cast<CBitmap*>(&eightBit), buffer), 0u);
    EXPECT_EQ(buffer, nullptr);
}

}  // namespace

// The imaging component's decoders on files written by ffmpeg and by the
// generator beside the fixtures, compared with ffmpeg's own decoding where
// ffmpeg reads the kind; damaged and lying files; copying rectangles.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/com/ComBase.h"
#include "platform/wic/ImageDecoding.h"
#include "platform/wic/WinCodec.h"
#include "tests/platform/wic/WicFixture.h"

namespace marlevo::wic_test {
namespace {

// Runs image bytes through the imaging interfaces from stream or file name to decoder, frame and
// pixels, and compares every stage with known answers. Fixture images are checked against raw BGRA
// files stored beside them, while a small PNG writer in this code builds an indexed image whose
// indices and palette are known exactly. The later tests patch good files at fixed header offsets,
// pass bad rectangles and buffers, and call decoders out of order to pin down the error codes. The
// factory used throughout comes from the WicFixture base.
const std::string kFixtures = std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/wic/fixtures/";

std::vector<uint8_t> Bytes(const std::string& path)
{
    // Binary mode keeps newline bytes as they are. A file that cannot be opened gives an empty
    // vector rather than an error, so a missing fixture shows up later as a failed size check or
    // decode.
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Widens byte by byte without decoding, which suits plain ASCII paths.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class WicTest : public WicFixture {
protected:
    // Decodes through a stream over memory, as resources are decoded.
    HRESULT Decode(const std::vector<uint8_t>& bytes, IWICBitmapDecoder** decoder)
    {
        // The checks here are EXPECT because ASSERT needs a function returning void. Several
        // callers pass a temporary vector that is gone once the full call expression ends, so a
        // decoder made here must not need those bytes afterwards.
        Ref<IWICStream> stream;
        EXPECT_EQ(factory->CreateStream(&stream), S_OK);
        EXPECT_EQ(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size())), S_OK);
        return factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad, decoder);
    }
};

TEST_F(WicTest, FilesMatchFfmpegsDecoding)
{
    const GUID* bgr = &GUID_WICPixelFormat32bppBGR;
    const GUID* bgra = &GUID_WICPixelFormat32bppBGRA;
    struct Case {
        const char* name;
        const GUID* format;  // as the frame reports it; indexed frames are read through the converter
        int tolerance;       // per channel: 16-bit samples may round either way
    } cases[] = {
        {"alpha.png", bgra, 0},
        {"interlaced.png", bgra, 0},
        {"palette.png", &GUID_WICPixelFormat8bppIndexed, 0},
        {"grey.png", bgr, 0},
        {"deep.png", bgra, 1},
        {"opaque.png", bgr, 0},
        {"rgb24.bmp", bgr, 0},
        {"pal8.bmp", &GUID_WICPixelFormat8bppIndexed, 0},
        {"mono.bmp", &GUID_WICPixelFormat1bppIndexed, 0},
        {"rgb565.bmp", bgr, 0},
        {"bits4.bmp", &GUID_WICPixelFormat4bppIndexed, 0},
        {"bits32.bmp", bgr, 0},
        {"topdown.bmp", bgr, 0},
        {"rle8.bmp", &GUID_WICPixelFormat8bppIndexed, 0},
    };
    // An ASSERT that fails inside the loop ends the whole test, so later files are not tried; the
    // trace names the file at fault.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string file = Wide(kFixtures + c.name);
        Ref<IWICBitmapDecoder> decoder;
        ASSERT_EQ(factory->CreateDecoderFromFilename(file.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnLoad,
                                                     &decoder),
                  S_OK);
        Ref<IWICBitmapFrameDecode> frame;
        ASSERT_EQ(decoder->GetFrame(0, &frame), S_OK);
        WICPixelFormatGUID format{};
        ASSERT_EQ(frame->GetPixelFormat(&format), S_OK);
        EXPECT_TRUE(format == *c.format);
        // Built for every file, so the conversion has to succeed even where the frame's own pixels
        // are compared instead.
        Ref<IWICBitmapSource> readable;
        ASSERT_EQ(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.get(), &readable), S_OK);
        // The fourth byte carries alpha in the BGRA format only; for BGR and indexed frames just
        // the three colour channels are compared.
        const bool alpha = c.format == bgra;
        UINT width = 0, height = 0;
        // The cast gives both branches of the conditional one pointer type.
        const auto pixels = Pixels(c.format == bgr || alpha ? static_cast<IWICBitmapSource*>(frame.get()) : readable.get(),
                                   &width, &height);
        ASSERT_EQ(width, 13u);
        ASSERT_EQ(height, 7u);
        // The reference holds 4 bytes a pixel with no header or row padding: 13 * 7 * 4 = 364
        // bytes.
        const auto expected = Bytes(kFixtures + c.name + ".bgra");
        ASSERT_EQ(expected.size(), pixels.size() * 4);
        for (size_t i = 0; i < pixels.size(); ++i) {
            uint32_t want;
            // Copying four bytes avoids an unaligned read; on a little-endian machine blue lands
            // in the low byte, so channel 0 is blue on both sides.
            std::memcpy(&want, expected.data() + i * 4, 4);
            for (int channel = 0; channel < (alpha ? 4 : 3); ++channel) {
                const int got = int(pixels[i] >> (8 * channel) & 0xFF), expected = int(want >> (8 * channel) & 0xFF);
                ASSERT_NEAR(got, expected, c.tolerance) << "pixel " << i % 13 << "," << i / 13 << " channel " << channel;
            }
        }
    }
}

// ---- a palette PNG written here: 2-bit indices, one colour translucent ----

uint32_t Crc(const std::vector<uint8_t>& bytes, size_t from)
{
    // CRC-32 as PNG uses it, taken bit by bit from the low end, over everything from the given
    // index to the end of the vector. It therefore has to run before anything else is appended.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial
        // is applied only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void Big32(std::vector<uint8_t>& out, uint32_t v)
{
    // Most significant byte first, the order PNG uses for its lengths, sizes and checksums.
    for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body)
{
    // The length counts the body alone, while the checksum covers type and body. That is why start
    // is taken after the length has been written.
    Big32(out, uint32_t(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Big32(out, Crc(out, start));
}

// Rows of 2-bit indices (one value per pixel) as a PNG with a stored (uncompressed) zlib stream.
std::vector<uint8_t> TwoBitPng(const std::vector<std::vector<int>>& rows, const std::vector<uint32_t>& argb)
{
    // Needs at least one row, and every row at least as long as the first, whose length sets the
    // width used for indexing below.
    const int width = int(rows[0].size()), height = int(rows.size());
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    Big32(header, uint32_t(width));
    Big32(header, uint32_t(height));
    // Bit depth 2 and colour type 3, indexed; then the default compression and filter methods and
    // no interlacing.
    header.insert(header.end(), {2, 3, 0, 0, 0});
    Chunk(out, "IHDR", header);
    std::vector<uint8_t> colours, alphas;
    for (uint32_t c : argb) {
        // PNG keeps palette colour and alpha apart: PLTE takes red, green and blue, and tRNS takes
        // the alphas in the same order. Both chunks have to come before IDAT.
        colours.insert(colours.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        alphas.push_back(uint8_t(c >> 24));
    }
    Chunk(out, "PLTE", colours);
    Chunk(out, "tRNS", alphas);
    std::vector<uint8_t> raw;
    for (const auto& row : rows) {
        raw.push_back(0);  // no filter
        // Four pixels to a byte, rounded up: a width of 6 gives (6 + 3) / 4 = 2 bytes, and the
        // unused low bits stay 0.
        std::vector<uint8_t> packed(size_t(width + 3) / 4, 0);
        // The leftmost pixel goes into the highest bits. Indices 0, 1, 2, 3 are shifted by 6, 4, 2
        // and 0 and make 0x1B.
        for (int x = 0; x < width; ++x) packed[size_t(x / 4)] |= uint8_t(row[size_t(x)] << (6 - 2 * (x % 4)));
        raw.insert(raw.end(), packed.begin(), packed.end());
    }
    // Adler-32 of the uncompressed data, which closes a zlib stream; a starts at 1 and b
    // accumulates the running values of a.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // Two bytes of zlib header, then one final stored block: its length and the complement of that
    // length, low byte first. The length has 16 bits, so raw may hold at most 65535 bytes; three
    // rows of six pixels need 9.
    std::vector<uint8_t> zlib = {0x78, 0x01, 0x01, uint8_t(raw.size()), uint8_t(raw.size() >> 8),
                                 uint8_t(~raw.size()), uint8_t(~raw.size() >> 8)};
    zlib.insert(zlib.end(), raw.begin(), raw.end());
    // The checksum is big-endian, unlike the block length before it.
    Big32(zlib, (b << 16) | a);
    Chunk(out, "IDAT", zlib);
    Chunk(out, "IEND", {});
    return out;
}

TEST_F(WicTest, IndexedFramesGiveTheirIndicesAndPalette)
{
    const std::vector<std::vector<int>> rows = {{0, 1, 2, 3, 0, 1}, {3, 3, 2, 2, 1, 1}, {1, 0, 3, 0, 2, 0}};
    // The four colours cover opaque, half transparent and fully transparent entries, so both the
    // alpha flag and the premultiplying below have something to show.
    const std::vector<uint32_t> colours = {0xFF102030u, 0x80FF0000u, 0xFF00FF00u, 0x000000FFu};
    const std::vector<uint8_t> file = TwoBitPng(rows, colours);
    Ref<IWICBitmapDecoder> decoder;
    ASSERT_EQ(Decode(file, &decoder), S_OK);
    Ref<IWICBitmapFrameDecode> frame;
    ASSERT_EQ(decoder->GetFrame(0, &frame), S_OK);
    WICPixelFormatGUID format{};
    ASSERT_EQ(frame->GetPixelFormat(&format), S_OK);
    EXPECT_TRUE(format == GUID_WICPixelFormat2bppIndexed);

    Ref<IWICPalette> palette;
    ASSERT_EQ(factory->CreatePalette(&palette), S_OK);
    ASSERT_EQ(frame->CopyPalette(palette.get()), S_OK);
    UINT count = 0;
    ASSERT_EQ(palette->GetColorCount(&count), S_OK);
    ASSERT_EQ(count, 4u);
    std::vector<WICColor> got(4);
    EXPECT_EQ(palette->GetColors(3, got.data(), &count), E_INVALIDARG) << "room for fewer than the table";
    ASSERT_EQ(palette->GetColors(4, got.data(), &count), S_OK);
    EXPECT_EQ(got, colours);
    // Each flag starts as the opposite of the expected answer, so a call that succeeds without
    // writing it is noticed.
    BOOL alpha = FALSE, grey = TRUE;
    ASSERT_EQ(palette->HasAlpha(&alpha), S_OK);
    ASSERT_EQ(palette->IsGrayscale(&grey), S_OK);
    EXPECT_TRUE(alpha);
    EXPECT_FALSE(grey);

    // Indices of a rectangle starting inside a byte come out from the high bits of the first byte.
    struct Case {
        WICRect rect;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {{0, 0, 6, 3}, {0x1B, 0x10, 0xFA, 0x50, 0x4C, 0x80}},
        {{1, 1, 3, 2}, {0xE8, 0x30}},
        {{5, 0, 1, 3}, {0x40, 0x40, 0x00}},
    };
    // For the rectangle at (1, 1), row 1 gives indices 3, 2, 2, which pack to 11 10 10 00 = 0xE8,
    // and row 2 gives 0, 3, 0, which pack to 0x30.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.X << "," << c.rect.Y << " " << c.rect.Width << "x" << c.rect.Height);
        // Smallest whole number of bytes for a row: 6 pixels need (12 + 7) / 8 = 2, and 3 pixels
        // need 1.
        const UINT stride = UINT(c.rect.Width * 2 + 7) / 8;
        // The 0xEE filling shows whether the spare bits at the end of a row are cleared, since the
        // expected bytes have zeros there.
        std::vector<uint8_t> bytes(stride * UINT(c.rect.Height), 0xEE);
        ASSERT_EQ(frame->CopyPixels(&c.rect, stride, UINT(bytes.size()), bytes.data()), S_OK);
        EXPECT_EQ(bytes, c.bytes);
    }
    std::vector<uint8_t> shortRow(3);
    // A null rectangle asks for the whole frame.
    EXPECT_EQ(frame->CopyPixels(nullptr, 1, 3, shortRow.data()), E_INVALIDARG) << "six 2-bit pixels need two bytes";

    // Converted, every pixel is its palette colour, premultiplied exactly.
    Ref<IWICBitmapSource> converted;
    ASSERT_EQ(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.get(), &converted), S_OK);
    const auto pixels = Pixels(converted.get());
    ASSERT_EQ(pixels.size(), 18u);
    const auto premultiplied = [](uint32_t c) {
        const uint32_t a = c >> 24;
        // Adding 127 before dividing rounds to the nearest value. For 0x80FF0000 red becomes (255
        // * 128 + 127) / 255 = 128, giving 0x80800000; the entry with alpha 0 becomes 0
        // altogether.
        const auto scale = [a](uint32_t v) { return (v * a + 127) / 255; };
        return a << 24 | scale((c >> 16) & 0xFF) << 16 | scale((c >> 8) & 0xFF) << 8 | scale(c & 0xFF);
    };
    // Pixels run row by row, so i / 6 is the row and i % 6 the column in the index table.
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(pixels[i], premultiplied(colours[size_t(rows[i / 6][i % 6])])) << i;
}

TEST_F(WicTest, PalettesOfFixedKindsAndCopies)
{
    Ref<IWICPalette> grey, copy;
    ASSERT_EQ(factory->CreatePalette(&grey), S_OK);
    ASSERT_EQ(factory->CreatePalette(&copy), S_OK);
    struct Case {
        WICBitmapPaletteType type;
        BOOL transparent;
        UINT count;
        BOOL blackWhite;
    } cases[] = {{WICBitmapPaletteTypeFixedBW, FALSE, 2, TRUE},
                 {WICBitmapPaletteTypeFixedGray4, FALSE, 4, FALSE},
                 {WICBitmapPaletteTypeFixedGray16, TRUE, 17, FALSE},
                 {WICBitmapPaletteTypeFixedGray256, FALSE, 256, FALSE}};
    // The same two palettes are initialized again on every round, so each initialization has to
    // replace the previous contents. The answers are read from the copy, which also tests that
    // type and flags are carried over.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        ASSERT_EQ(grey->InitializePredefined(c.type, c.transparent), S_OK);
        ASSERT_EQ(copy->InitializeFromPalette(grey.get()), S_OK);
        UINT count = 0;
        ASSERT_EQ(copy->GetColorCount(&count), S_OK);
        EXPECT_EQ(count, c.count);
        std::vector<WICColor> colours(count);
        ASSERT_EQ(copy->GetColors(count, colours.data(), &count), S_OK);
        EXPECT_EQ(colours.front(), 0xFF000000u);
        // With transparency an extra entry follows the greys: Gray16 then has 17 entries, with
        // white at index 15 and the transparent one at 16.
        EXPECT_EQ(colours[c.transparent ? count - 2 : count - 1], 0xFFFFFFFFu);
        // Neither TRUE nor FALSE, so a value left unwritten fails both comparisons.
        BOOL blackWhite = -1, alpha = -1;
        ASSERT_EQ(copy->IsBlackWhite(&blackWhite), S_OK);
        ASSERT_EQ(copy->HasAlpha(&alpha), S_OK);
        EXPECT_EQ(blackWhite, c.blackWhite);
        EXPECT_EQ(alpha, c.transparent);
        WICBitmapPaletteType type{};
        ASSERT_EQ(copy->GetType(&type), S_OK);
        EXPECT_EQ(type, c.type);
    }
    // A median-cut palette is worked out from an image's colours, so there is no predefined table
    // for it.
    EXPECT_EQ(grey->InitializePredefined(WICBitmapPaletteTypeMedianCut, FALSE), E_INVALIDARG);
    std::vector<WICColor> many(257, 0);
    // One entry beyond the 256 a palette can hold.
    EXPECT_EQ(grey->InitializeCustom(many.data(), 257), E_INVALIDARG);
    // A frame without a palette has none to give.
    Ref<IWICBitmapDecoder> decoder;
    ASSERT_EQ(Decode(Bytes(kFixtures + "rgb24.bmp"), &decoder), S_OK);
    Ref<IWICBitmapFrameDecode> frame;
    ASSERT_EQ(decoder->GetFrame(0, &frame), S_OK);
    EXPECT_EQ(frame->CopyPalette(copy.get()), WINCODEC_ERR_PALETTEUNAVAILABLE);
}

TEST_F(WicTest, ResolutionComesFromTheFile)
{
    for (const char* name : {"alpha.png", "rgb24.bmp"}) {
        SCOPED_TRACE(name);
        Ref<IWICBitmapDecoder> decoder;
        ASSERT_EQ(Decode(Bytes(kFixtures + name), &decoder), S_OK);
        Ref<IWICBitmapFrameDecode> frame;
        ASSERT_EQ(decoder->GetFrame(0, &frame), S_OK);
        // Dots per metre times 0.0254 gives dots per inch: 5906 becomes 150.01 and 3780 becomes
        // 96.01, hence the tolerance of 0.1.
        double dpiX = 0, dpiY = 0;
        ASSERT_EQ(frame->GetResolution(&dpiX, &dpiY), S_OK);
        // 5906 and 3780 dots per metre.
        EXPECT_NEAR(dpiX, std::string(name).ends_with(".png") ? 150.0 : 96.0, 0.1);
        EXPECT_NEAR(dpiY, dpiX, 0.001);
    }
}

TEST_F(WicTest, IconsGiveOneFrameEachWithAlpha)
{
    struct Case {
        const char* name;
        UINT frames;
        UINT width;
    } cases[] = {{"mask.ico", 1, 16}, {"alpha.ico", 2, 16}, {"embedded.ico", 1, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<IWICBitmapDecoder> decoder;
        ASSERT_EQ(Decode(Bytes(kFixtures + c.name), &decoder), S_OK);
        GUID container{};
        ASSERT_EQ(decoder->GetContainerFormat(&container), S_OK);
        EXPECT_TRUE(container == GUID_ContainerFormatIco);
        UINT count = 0;
        ASSERT_EQ(decoder->GetFrameCount(&count), S_OK);
        EXPECT_EQ(count, c.frames);
        Ref<IWICBitmapFrameDecode> frame;
        ASSERT_EQ(decoder->GetFrame(0, &frame), S_OK);
        WICPixelFormatGUID format{};
        ASSERT_EQ(frame->GetPixelFormat(&format), S_OK);
        EXPECT_TRUE(format == GUID_WICPixelFormat32bppBGRA);
        UINT width = 0, height = 0;
        const auto pixels = Pixels(frame.get(), &width, &height);
        EXPECT_EQ(width, c.width);
        // The 13-pixel image has different contents, so the pattern below applies to the 16-pixel
        // icons.
        if (c.width == 16) {
            // The upper right half is shown (x >= y), the rest clear; colours as written.
            for (auto [x, y] : {std::pair{15, 0}, {5, 5}, {0, 15}, {3, 9}}) {
                const bool shown = x >= y;
                EXPECT_EQ(pixels[size_t(y) * 16 + size_t(x)] >> 24, shown ? 255u : 0u) << x << "," << y;
                // The colour is compared even where alpha is 0, so a decoder must keep the colour
                // of hidden pixels. At (3, 9) green is 9 * 16 = 0x90 and blue 3 * 16 = 0x30,
                // giving 0xC89030.
                EXPECT_EQ(pixels[size_t(y) * 16 + size_t(x)] & 0xFFFFFFu, 0xC80000u | uint32_t(y * 16 % 256) << 8 | uint32_t(x * 16 % 256))
                    << x << "," << y;
            }
        }
        Ref<IWICBitmapFrameDecode> missing;
        // Frame indices start at 0, so the count itself is the first index out of range.
        EXPECT_EQ(decoder->GetFrame(c.frames, &missing), WINCODEC_ERR_FRAMEMISSING);
    }
}

TEST_F(WicTest, CopyPixelsChecksRectangleStrideAndBuffer)
{
    Ref<IWICBitmapDecoder> decoder;
    ASSERT_EQ(Decode(Bytes(kFixtures + "alpha.png"), &decoder), S_OK);
    Ref<IWICBitmapFrameDecode> frame;
    ASSERT_EQ(decoder->GetFrame(0, &frame), S_OK);
    UINT width = 0, height = 0;
    const auto all = Pixels(frame.get(), &width, &height);
    const WICRect part{3, 2, 4, 3};
    std::vector<uint32_t> buffer(64, 0xDEADBEEFu);
    // Rows 6 pixels apart: the gap keeps its bytes.
    ASSERT_EQ(frame->CopyPixels(&part, 24, UINT(buffer.size() * 4), reinterpret_cast<BYTE*>(buffer.data())), S_OK);
    for (int y = 0; y < 3; ++y) {
        // Rectangle pixel (x, y) is frame pixel (x + 3, y + 2); the frame is 13 wide, and the rows
        // in the buffer start 6 pixels apart.
        for (int x = 0; x < 4; ++x) EXPECT_EQ(buffer[size_t(y) * 6 + size_t(x)], all[size_t(y + 2) * 13 + size_t(x + 3)]);
        EXPECT_EQ(buffer[size_t(y) * 6 + 4], 0xDEADBEEFu);
    }
    // A row of 4 pixels takes 16 bytes, so three rows need 48 and 47 is too few. The rectangle
    // from x = 10 would end at 14 in a frame 13 wide, and the last one asks for 8 rows of 7.
    struct Case {
        WICRect rect;
        UINT stride;
        UINT size;
        HRESULT expected;
    } cases[] = {
        {{3, 2, 4, 3}, 15, 256, E_INVALIDARG},                   // stride short of a row
        {{3, 2, 4, 3}, 16, 47, WINCODEC_ERR_INSUFFICIENTBUFFER},  // one byte short
        {{10, 0, 4, 1}, 16, 256, E_INVALIDARG},                  // past the right edge
        {{0, -1, 4, 1}, 16, 256, E_INVALIDARG},
        {{0, 0, 13, 8}, 52, 4096, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.X << "," << c.rect.Y << " " << c.stride << " " << c.size);
        // 1024 values of 4 bytes match the largest size claimed above, 4096, so even a wrong write
        // within that size stays inside the vector.
        std::vector<uint32_t> untouched(1024, 0x12345678u);
        EXPECT_EQ(frame->CopyPixels(&c.rect, c.stride, c.size, reinterpret_cast<BYTE*>(untouched.data())), c.expected);
        EXPECT_EQ(std::count(untouched.begin(), untouched.end(), 0x12345678u), 1024) << "nothing is written";
    }
    const WICRect exact{3, 2, 4, 3};
    // Exactly the needed size is accepted, the other side of the 47-byte case.
    EXPECT_EQ(frame->CopyPixels(&exact, 16, 48, reinterpret_cast<BYTE*>(buffer.data())), S_OK);
}

TEST_F(WicTest, DecodersRefuseUnknownDamagedAndLyingData)
{
    std::vector<uint8_t> png = Bytes(kFixtures + "alpha.png");
    std::vector<uint8_t> bmp = Bytes(kFixtures + "rgb24.bmp");
    std::vector<uint8_t> ico = Bytes(kFixtures + "alpha.ico");
    std::vector<uint8_t> rle8 = Bytes(kFixtures + "rle8.bmp");
    // Takes the file by value, so each case patches its own copy. The patch overwrites and does
    // not insert, and nothing checks its end, so at plus its length must lie within the file.
    const auto with = [](std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> patch) {
        std::copy(patch.begin(), patch.end(), bytes.begin() + long(at));
        return bytes;
    };
    // Offsets follow the file layouts. In PNG, big-endian, width is at 16 and the first chunk
    // after IHDR at 33; IEND fills the last 12 bytes, so size - 16 is the preceding checksum. In
    // BMP, little-endian, the bits offset is at 10, header size at 14, width at 18, height at 22
    // and bit depth at 28. In ICO, a 6-byte header precedes 16-byte entries with size at 8 and
    // offset at 12; two entries put the first image at 6 + 32.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // The PNG size patches leave the header checksum stale, yet an oversized image must still
        // be reported as a size error.
        HRESULT expected;
    } cases[] = {
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, WINCODEC_ERR_COMPONENTNOTFOUND},
        {"empty", {}, WINCODEC_ERR_COMPONENTNOTFOUND},
        {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2)), WINCODEC_ERR_BADIMAGE},
        {"png with a broken data checksum", with(png, png.size() - 16, {0xFF}), WINCODEC_ERR_BADIMAGE},
        {"png of 20000 x 10", with(png, 16, {0, 0, 0x4E, 0x20}), WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
        {"png of width 0", with(png, 16, {0, 0, 0, 0}), WINCODEC_ERR_BADIMAGE},
        {"png chunk longer than the file", with(png, 33, {0x7F, 0xFF, 0xFF, 0xFF}), WINCODEC_ERR_BADIMAGE},
        {"bmp bits past the end", with(bmp, 10, {0xF0, 0xFF, 0, 0}), WINCODEC_ERR_BADIMAGE},
        {"bmp header larger than the file", with(bmp, 14, {0xFF, 0xFF, 0, 0}), WINCODEC_ERR_BADIMAGE},
        {"bmp height beyond its bits", with(bmp, 22, {0x00, 0x01, 0, 0}), WINCODEC_ERR_BADIMAGE},
        {"bmp of 40000 x 7", with(bmp, 18, {0x40, 0x9C, 0, 0}), WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
        {"bmp of 1 x 2^31", with(bmp, 22, {0xFF, 0xFF, 0xFF, 0x7F}), WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
        // a few bytes of runs may declare a frame of gigabytes
        {"rle8 bmp of 16384 x 16384", with(rle8, 18, {0, 0x40, 0, 0, 0, 0x40, 0, 0}),
         WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
        {"8-bit runs in a 1-bit bmp", with(rle8, 28, {1, 0}), WINCODEC_ERR_BADIMAGE},
        {"png of 16384 x 16384", with(png, 16, {0, 0, 0x40, 0, 0, 0, 0x40, 0}), WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
        {"ico offset past the end", with(ico, 6 + 12, {0xFF, 0xFF, 0, 0}), WINCODEC_ERR_BADIMAGE},
        {"ico with more entries than its directory", with(ico, 4, {0xFF, 0}), WINCODEC_ERR_BADIMAGE},
        {"ico entry size past the end", with(ico, 6 + 8, {0xFF, 0xFF, 0xFF, 0}), WINCODEC_ERR_BADIMAGE},
        {"ico image of 30000 x 30000", with(ico, 6 + 32 + 4, {0x30, 0x75, 0, 0, 0x60, 0xEA, 0, 0}),
         WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The decoding function and the COM path are held to the same code, so a change to how
        // errors are mapped has to keep both in step.
        EXPECT_EQ(wic::DecodeImage(c.bytes.data(), c.bytes.size()).status, c.expected);
        Ref<IWICBitmapDecoder> decoder;
        EXPECT_EQ(Decode(c.bytes, &decoder), c.expected);
        // A failed creation must leave the caller's pointer null.
        EXPECT_EQ(decoder.get(), nullptr);
    }
}

TEST_F(WicTest, DecodersOfOneKindWaitForInitialize)
{
    Ref<IWICBitmapDecoder> decoder;
    // CreateDecoder picks the kind but supplies no data, so the decoder has no frames to answer
    // for until Initialize succeeds.
    ASSERT_EQ(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, &decoder), S_OK);
    UINT count = 0;
    EXPECT_EQ(decoder->GetFrameCount(&count), WINCODEC_ERR_WRONGSTATE);
    Ref<IWICBitmapFrameDecode> frame;
    EXPECT_EQ(decoder->GetFrame(0, &frame), WINCODEC_ERR_WRONGSTATE);

    const auto bmp = Bytes(kFixtures + "rgb24.bmp");
    IStream* bmpStream = SHCreateMemStream(bmp.data(), UINT(bmp.size()));
    // This failure must not use the decoder up: the same object is initialized with a PNG further
    // down.
    EXPECT_EQ(decoder->Initialize(bmpStream, WICDecodeMetadataCacheOnLoad), WINCODEC_ERR_COMPONENTNOTFOUND)
        << "a PNG decoder does not read a BMP";
    // SHCreateMemStream returns a reference that the caller owns; these are raw pointers, not Ref,
    // so each is released by hand.
    bmpStream->Release();

    const auto png = Bytes(kFixtures + "alpha.png");
    IStream* pngStream = SHCreateMemStream(png.data(), UINT(png.size()));
    EXPECT_EQ(decoder->Initialize(pngStream, WICDecodeMetadataCacheOnLoad), S_OK);
    // A second call is refused because the first one succeeded, even though the stream is the
    // same.
    EXPECT_EQ(decoder->Initialize(pngStream, WICDecodeMetadataCacheOnLoad), WINCODEC_ERR_WRONGSTATE);
    pngStream->Release();
    // The test has given up its stream reference by now, so the decoder has to hold whatever it
    // still needs itself.
    EXPECT_EQ(decoder->GetFrameCount(&count), S_OK);
    EXPECT_EQ(count, 1u);

    Ref<IWICBitmapDecoder> byClass;
    // Creating by class id must give the same uninitialized state as creating through the factory.
    EXPECT_EQ(CoCreateInstance(CLSID_WICPngDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_IWICBitmapDecoder,
                               reinterpret_cast<void**>(&byClass)),
              S_OK);
    EXPECT_EQ(byClass->GetFrameCount(&count), WINCODEC_ERR_WRONGSTATE);
    Ref<IWICBitmapDecoder> unknown;
    EXPECT_EQ(factory->CreateDecoder(GUID_NULL, nullptr, &unknown), WINCODEC_ERR_COMPONENTNOTFOUND);
}

}  // namespace
}  // namespace marlevo::wic_test

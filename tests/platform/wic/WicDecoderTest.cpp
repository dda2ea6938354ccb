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

const std::string kFixtures = std::string(MARLEVO_SOURCE_DIR) + "/tests/platform/wic/fixtures/";

std::vector<uint8_t> Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class WicTest : public WicFixture {
protected:
    // Decodes through a stream over memory, as resources are decoded.
    HRESULT Decode(const std::vector<uint8_t>& bytes, IWICBitmapDecoder** decoder)
    {
        Ref<IWICStream> stream;
        EXPECT_EQ(factory->CreateStream(&stream), S_OK);
        EXPECT_EQ(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size())), S_OK);
        return factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad, decoder);
    }
};

TEST_F(WicTest, FilesMatchFfmpegsDecoding)
{
    struct Case {
        const char* name;
        bool alpha;     // the frame reports 32bppBGRA (else 32bppBGR, compared without alpha)
        int tolerance;  // per channel: 16-bit samples may round either way
    } cases[] = {
        {"alpha.png", true, 0},    {"interlaced.png", true, 0}, {"palette.png", false, 0}, {"grey.png", false, 0},
        {"deep.png", true, 1},     {"opaque.png", false, 0},    {"rgb24.bmp", false, 0},   {"pal8.bmp", false, 0},
        {"mono.bmp", false, 0},    {"rgb565.bmp", false, 0},    {"bits4.bmp", false, 0},   {"bits32.bmp", false, 0},
        {"topdown.bmp", false, 0}, {"rle8.bmp", false, 0},
    };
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
        EXPECT_TRUE(format == (c.alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat32bppBGR));
        UINT width = 0, height = 0;
        const auto pixels = Pixels(frame.get(), &width, &height);
        ASSERT_EQ(width, 13u);
        ASSERT_EQ(height, 7u);
        const auto expected = Bytes(kFixtures + c.name + ".bgra");
        ASSERT_EQ(expected.size(), pixels.size() * 4);
        for (size_t i = 0; i < pixels.size(); ++i) {
            uint32_t want;
            std::memcpy(&want, expected.data() + i * 4, 4);
            for (int channel = 0; channel < (c.alpha ? 4 : 3); ++channel) {
                const int got = int(pixels[i] >> (8 * channel) & 0xFF), expected = int(want >> (8 * channel) & 0xFF);
                ASSERT_NEAR(got, expected, c.tolerance) << "pixel " << i % 13 << "," << i / 13 << " channel " << channel;
            }
        }
    }
}

TEST_F(WicTest, ResolutionComesFromTheFile)
{
    for (const char* name : {"alpha.png", "rgb24.bmp"}) {
        SCOPED_TRACE(name);
        Ref<IWICBitmapDecoder> decoder;
        ASSERT_EQ(Decode(Bytes(kFixtures + name), &decoder), S_OK);
        Ref<IWICBitmapFrameDecode> frame;
        ASSERT_EQ(decoder->GetFrame(0, &frame), S_OK);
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
        if (c.width == 16) {
            // The upper right half is shown (x >= y), the rest clear; colours as written.
            for (auto [x, y] : {std::pair{15, 0}, {5, 5}, {0, 15}, {3, 9}}) {
                const bool shown = x >= y;
                EXPECT_EQ(pixels[size_t(y) * 16 + size_t(x)] >> 24, shown ? 255u : 0u) << x << "," << y;
                EXPECT_EQ(pixels[size_t(y) * 16 + size_t(x)] & 0xFFFFFFu, 0xC80000u | uint32_t(y * 16 % 256) << 8 | uint32_t(x * 16 % 256))
                    << x << "," << y;
            }
        }
        Ref<IWICBitmapFrameDecode> missing;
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
        for (int x = 0; x < 4; ++x) EXPECT_EQ(buffer[size_t(y) * 6 + size_t(x)], all[size_t(y + 2) * 13 + size_t(x + 3)]);
        EXPECT_EQ(buffer[size_t(y) * 6 + 4], 0xDEADBEEFu);
    }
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
        std::vector<uint32_t> untouched(1024, 0x12345678u);
        EXPECT_EQ(frame->CopyPixels(&c.rect, c.stride, c.size, reinterpret_cast<BYTE*>(untouched.data())), c.expected);
        EXPECT_EQ(std::count(untouched.begin(), untouched.end(), 0x12345678u), 1024) << "nothing is written";
    }
    const WICRect exact{3, 2, 4, 3};
    EXPECT_EQ(frame->CopyPixels(&exact, 16, 48, reinterpret_cast<BYTE*>(buffer.data())), S_OK);
}

TEST_F(WicTest, DecodersRefuseUnknownDamagedAndLyingData)
{
    std::vector<uint8_t> png = Bytes(kFixtures + "alpha.png");
    std::vector<uint8_t> bmp = Bytes(kFixtures + "rgb24.bmp");
    std::vector<uint8_t> ico = Bytes(kFixtures + "alpha.ico");
    const auto with = [](std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> patch) {
        std::copy(patch.begin(), patch.end(), bytes.begin() + long(at));
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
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
        {"ico offset past the end", with(ico, 6 + 12, {0xFF, 0xFF, 0, 0}), WINCODEC_ERR_BADIMAGE},
        {"ico with more entries than its directory", with(ico, 4, {0xFF, 0}), WINCODEC_ERR_BADIMAGE},
        {"ico entry size past the end", with(ico, 6 + 8, {0xFF, 0xFF, 0xFF, 0}), WINCODEC_ERR_BADIMAGE},
        {"ico image of 30000 x 30000", with(ico, 6 + 32 + 4, {0x30, 0x75, 0, 0, 0x60, 0xEA, 0, 0}),
         WINCODEC_ERR_IMAGESIZEOUTOFRANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wic::DecodeImage(c.bytes.data(), c.bytes.size()).status, c.expected);
        Ref<IWICBitmapDecoder> decoder;
        EXPECT_EQ(Decode(c.bytes, &decoder), c.expected);
        EXPECT_EQ(decoder.get(), nullptr);
    }
}

TEST_F(WicTest, DecodersOfOneKindWaitForInitialize)
{
    Ref<IWICBitmapDecoder> decoder;
    ASSERT_EQ(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, &decoder), S_OK);
    UINT count = 0;
    EXPECT_EQ(decoder->GetFrameCount(&count), WINCODEC_ERR_WRONGSTATE);
    Ref<IWICBitmapFrameDecode> frame;
    EXPECT_EQ(decoder->GetFrame(0, &frame), WINCODEC_ERR_WRONGSTATE);

    const auto bmp = Bytes(kFixtures + "rgb24.bmp");
    IStream* bmpStream = SHCreateMemStream(bmp.data(), UINT(bmp.size()));
    EXPECT_EQ(decoder->Initialize(bmpStream, WICDecodeMetadataCacheOnLoad), WINCODEC_ERR_COMPONENTNOTFOUND)
        << "a PNG decoder does not read a BMP";
    bmpStream->Release();

    const auto png = Bytes(kFixtures + "alpha.png");
    IStream* pngStream = SHCreateMemStream(png.data(), UINT(png.size()));
    EXPECT_EQ(decoder->Initialize(pngStream, WICDecodeMetadataCacheOnLoad), S_OK);
    EXPECT_EQ(decoder->Initialize(pngStream, WICDecodeMetadataCacheOnLoad), WINCODEC_ERR_WRONGSTATE);
    pngStream->Release();
    EXPECT_EQ(decoder->GetFrameCount(&count), S_OK);
    EXPECT_EQ(count, 1u);

    Ref<IWICBitmapDecoder> byClass;
    EXPECT_EQ(CoCreateInstance(CLSID_WICPngDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_IWICBitmapDecoder,
                               reinterpret_cast<void**>(&byClass)),
              S_OK);
    EXPECT_EQ(byClass->GetFrameCount(&count), WINCODEC_ERR_WRONGSTATE);
    Ref<IWICBitmapDecoder> unknown;
    EXPECT_EQ(factory->CreateDecoder(GUID_NULL, nullptr, &unknown), WINCODEC_ERR_COMPONENTNOTFOUND);
}

}  // namespace
}  // namespace marlevo::wic_test

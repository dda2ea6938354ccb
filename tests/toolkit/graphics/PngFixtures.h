// PNG fixtures written with libpng for the reader's tests, and small
// helpers that read back the pixels of a decoded bitmap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace pngfixture {

struct PngSpec {
    int width = 1;
    int height = 1;
    int bitDepth = 8;
    int colorType = 2;                     // libpng's PNG_COLOR_TYPE_* value
    std::vector<uint8_t> rows;             // packed rows, top first, as libpng takes them
    std::vector<uint8_t> palette;          // red, green, blue triples
    std::vector<uint8_t> paletteAlpha;     // tRNS entries for a palette
    double gamma = 0.0;                    // gAMA when not 0
};

// The reference PNG file (16-bit samples big-endian in rows, as PNG stores them).
std::vector<uint8_t> WritePng(const PngSpec& spec);
// A PNG file whose IHDR announces the size, with a correct CRC and no image data.
std::vector<uint8_t> HeaderOnlyPng(uint32_t width, uint32_t height);
uint32_t Crc32(const uint8_t* data, size_t size);

// Bytes of a file; empty when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

struct BitmapShape {
    int width = 0;
    int height = 0;  // signed as the DIB header has it
    int bitsPerPixel = 0;
};
BitmapShape ShapeOf(HBITMAP bitmap);
// Blue, green, red and (32 bits) alpha of image row y (0 = top), whatever the storage order.
std::vector<uint8_t> PixelBytes(HBITMAP bitmap, int x, int y);

// A DIB section of 24 or 32 bits; a negative height is top-down.
HBITMAP MakeDib(int width, int height, int bitsPerPixel, void** bits = nullptr);
// Sets the pixel of image row y (0 = top) to the bytes (blue, green, red, alpha).
void SetPixelBytes(HBITMAP bitmap, int x, int y, const std::vector<uint8_t>& bytes);

}  // namespace pngfixture

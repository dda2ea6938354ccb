// Shared pieces of the tip drawer's tests: bitmaps with given pixels, reading
// a bitmap back, and a drawer over a pixel canvas that measures and draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "controls/html/HtmlDrawer.h"
#include "platform/testkit/PixelCanvas.h"

namespace htmltest {

// A 32-bit top-down DIB section holding pixels (0xAARRGGBB, rows from the top).
HBITMAP MakeBitmap(int width, int height, const std::vector<uint32_t>& pixels);
// A bitmap of one colour with a block of another at (x, y, w, h).
HBITMAP MakeBlockBitmap(int width, int height, uint32_t fill, const RECT& block, uint32_t blockColor);
// The pixels of a bitmap (0xAARRGGBB, rows from the top).
std::vector<uint32_t> ReadBitmap(HBITMAP bitmap, int width, int height);

// A drawer with a top-down canvas: measure() runs the measuring pass, draw() the drawing pass.
struct Scene {
    marlevo::testkit::PixelCanvas canvas;
    CHtmlDrawer drawer;
    SIZE size{};

    explicit Scene(int width = 400, int height = 200, uint32_t background = 0xFFFFFFFFu)
        : canvas(width, -height, background)
    {
    }
    SIZE measure(const std::string& text)
    {
        drawer.PrepareOutput(canvas.dc(), text, &size);
        return size;
    }
    // Measures and draws into a rectangle at (x, y) of the measured size widened by `extraWidth`.
    void draw(const std::string& text, int x = 0, int y = 0, int extraWidth = 0)
    {
        measure(text);
        drawer.SetMeasuring(0);
        drawer.DrawPreparedOutput(canvas.dc(), RECT{x, y, x + size.cx + extraWidth, y + size.cy});
    }
    void redraw(int x = 0, int y = 0)
    {
        drawer.SetMeasuring(0);
        drawer.DrawPreparedOutput(canvas.dc(), RECT{x, y, x + size.cx, y + size.cy});
    }
};

// Path of a golden image beside these tests.
std::string GoldenPath(const std::string& name);
// A temporary file path for this test, removed by the caller.
std::string TempPath(const std::string& name);
// Writes a 24-bit .bmp file of the given pixels (rows from the top).
bool WriteBmpFile(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

}  // namespace htmltest

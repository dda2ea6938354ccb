// Measures and draws arbitrary markup with the tip drawer on a memory DC, moves
// the mouse over it and ticks its animations. The first byte picks the maximum
// width, the second enables or disables the drawer; the rest is the markup.
#include <cstddef>
#include <cstdint>
#include <string>

#include <windows.h>

#include "controls/html/HtmlDrawer.h"

namespace {

constexpr int kCanvas = 256;
constexpr size_t kMaxText = 16384;

struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    Canvas()
    {
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kCanvas, -kCanvas, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Canvas canvas;
    if (size < 2 || size > kMaxText)
        return 0;
    CHtmlDrawer drawer;
    drawer.m_maxWidth = data[0] < 64 ? 0 : int(data[0]) * 2;
    drawer.m_enabled = data[1] & 1;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    SIZE measured{};
    drawer.PrepareOutput(canvas.dc, text, &measured);
    for (int narrower : {0, 7}) {
        drawer.SetMeasuring(0);
        drawer.DrawPreparedOutput(canvas.dc, RECT{0, 0, measured.cx - narrower, measured.cy});
    }
    for (int i = 0; i < 4; ++i) {
        drawer.OnSetCursor(POINT{measured.cx * i / 4, measured.cy * i / 4});
        drawer.AdvanceAnimations();
    }
    drawer.SetMeasuring(0);
    drawer.DrawPreparedOutput(canvas.dc, RECT{0, 0, measured.cx, measured.cy});
    return 0;
}

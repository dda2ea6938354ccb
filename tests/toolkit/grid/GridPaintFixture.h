// A painted grid for the picture tests: three 100-pixel columns and 20-pixel
// rows in a 400 x 300 window on a headless desktop, painted onto a canvas.
#pragma once

#include <string>

#include "GridFixtures.h"
#include "platform/afxgdi/Dc.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/testkit/PixelCanvas.h"

namespace gridtest {

using marlevo::testkit::HeadlessDesktop;
using marlevo::testkit::MessageSpy;
using marlevo::testkit::PixelCanvas;

// A grid of three 100-pixel columns and `rows` 20-pixel rows in a 400 x 300
// window (or one of the size given).
template <class Grid = CKTGridCtrl>
struct Painted {
    HeadlessDesktop desktop;
    MessageSpy spy;
    Grid grid;
    explicit Painted(int rows, BOOL rowHeader = TRUE, int width = 400, int height = 300)
    {
        HWND parent = spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, width, height);
        EXPECT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), CWnd::FromHandle(parent), 7));
        gridtest::AddColumns(grid, {"A", "B", "C"});
        grid.m_nCustomRowHeight = 20;
        grid.m_bRowHeader = rowHeader;
        for (int i = 0; i < rows; ++i) {
            gridtest::Value v;
            gridtest::MakeI4(v, i);
            gridtest::AppendValue(grid, static_cast<DWORD_PTR>(i), v);
        }
        grid.AdjustLayout();
    }
    ~Painted() { grid.DestroyWindow(); }
    // Paints the whole client area (or only `clip`) onto the canvas.
    void Paint(PixelCanvas& canvas, const CRect* clip = nullptr)
    {
        CDC* dc = CDC::FromHandle(canvas.dc());
        CRgn region;
        if (clip != nullptr) {
            region.CreateRectRgnIndirect(clip);
            dc->SelectClipRgn(&region);
        }
        grid.OnDraw(dc);
        dc->SelectClipRgn(nullptr);
    }
};

using marlevo::testkit::PixelOf;

// Solid images, one per colour, `side` pixels square.
inline void AddSolidImages(CKTToolBarImages& images, int side, std::initializer_list<COLORREF> colors)
{
    images.SetImageSize(CSize(side, side));
    for (COLORREF color : colors) {
        PixelCanvas image(side, -side, 0xFF000000u | PixelOf(color));
        images.AddImage(static_cast<HBITMAP>(::GetCurrentObject(image.dc(), OBJ_BITMAP)));
    }
}

// The smallest rectangle holding every pixel of the colour; empty when none.
inline CRect BoundsOf(const PixelCanvas& canvas, COLORREF color)
{
    CRect bounds;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.rgb(x, y) == PixelOf(color)) bounds |= CRect(x, y, x + 1, y + 1);
    return bounds;
}

// The screen's top-left width x height pixels against the grid's golden
// picture `name` (text may differ by `tolerance` per channel).
inline bool ScreenMatchesGolden(int width, int height, const std::string& name, int tolerance = 2)
{
    PixelCanvas canvas(width, -height);
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(canvas.dc(), 0, 0, width, height, screen, 0, 0, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/grid/golden/" + name + ".png";
    return marlevo::testkit::CanvasMatchesGolden(canvas, golden, tolerance, name);
}

}  // namespace gridtest

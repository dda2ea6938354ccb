// The off-screen DC: painting through it gives the very pixels that painting
// straight onto the target gives, only inside its rectangle.
#include <gtest/gtest.h>

#include <afx.h>

#include "controls/MemDC2.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/PrinterPage.h"

using marlevo::testkit::PixelCanvas;

namespace {

// None of the colours the tests choose for drawing, so a pixel that still has it was left alone.
// The calls to count mask off the top byte and pass the 24-bit colour.
constexpr uint32_t kMemDcOutside = 0xFF336699u;
constexpr int kMemDcWidth = 160, kMemDcHeight = 120;

struct MemDcMapping {
    const char* why;
    int mode;
    SIZE windowExt, viewportExt;
    POINT viewportOrg;
    RECT rect;  // logical
};

void SetMemDcMapping(HDC dc, const MemDcMapping& mapping)
{
    // The mode comes first because extents set under MM_TEXT are ignored. With window extent 1,
    // viewport extent 2 and origin (6, 4), the logical corner (8, 12) lands on device pixel (8 * 2
    // + 6, 12 * 2 + 4) = (22, 28).
    SetMapMode(dc, mapping.mode);
    if (mapping.mode == MM_ANISOTROPIC) {
        SetWindowExtEx(dc, mapping.windowExt.cx, mapping.windowExt.cy, nullptr);
        SetViewportExtEx(dc, mapping.viewportExt.cx, mapping.viewportExt.cy, nullptr);
    }
    SetViewportOrgEx(dc, mapping.viewportOrg.x, mapping.viewportOrg.y, nullptr);
}

// A scene in logical coordinates around the rectangle, partly outside it.
void DrawMemDcScene(CDC& dc, const CRect& rect)
{
    CBrush brush(RGB(200, 30, 40));
    CBrush* oldBrush = dc.SelectObject(&brush);
    // This starts 10 units left of the given rectangle and the ellipse ends 10 units right of it,
    // so painting without a clip would leave marks outside.
    dc.Rectangle(rect.left - 10, rect.top + 5, rect.left + 30, rect.top + 25);
    dc.Ellipse(rect.left + 20, rect.top + 10, rect.right + 10, rect.bottom - 5);
    // The brush must leave the DC before its destructor runs: GDI does not delete an object that
    // is still selected.
    dc.SelectObject(oldBrush);
    dc.SetTextColor(RGB(0, 90, 0));
    dc.TextOut(rect.left + 4, rect.top + 2, "Memory 42");
}

}  // namespace

TEST(MemDC2, DrawsTheSamePixelsAsTheTargetOnlyInsideItsRectangle)
{
    marlevo::testkit::HeadlessDesktop desktop;
    const MemDcMapping mappings[] = {
        {"pixels, rectangle away from the origin", MM_TEXT, {1, 1}, {1, 1}, {0, 0}, {10, 20, 110, 80}},
        {"twice as large, shifted viewport", MM_ANISOTROPIC, {1, 1}, {2, 2}, {6, 4}, {8, 12, 60, 48}},
        {"half as large", MM_ANISOTROPIC, {2, 2}, {1, 1}, {0, 0}, {30, 16, 250, 200}},
    };
    for (const MemDcMapping& mapping : mappings) {
        PixelCanvas direct(kMemDcWidth, -kMemDcHeight, kMemDcOutside);
        PixelCanvas buffered(kMemDcWidth, -kMemDcHeight, kMemDcOutside);
        const CRect rect(mapping.rect);
        {
            CDC dc;
            dc.Attach(direct.dc());
            SetMemDcMapping(dc, mapping);
            dc.SetBkColor(RGB(250, 240, 200));
            CRgn clip;
            // Clip regions are in device units, the scene in logical ones. In the half-size
            // mapping (30, 16, 250, 200) becomes (15, 8, 125, 100).
            CRect device = rect;
            dc.LPtoDP(&device);
            clip.CreateRectRgnIndirect(&device);
            dc.SelectClipRgn(&clip);
            // The reference fills its background by hand. The buffered side makes no such call, so
            // the wrapper has to supply the same background for the pixels to match.
            dc.FillSolidRect(rect, dc.GetBkColor());
            DrawMemDcScene(dc, rect);
            // The canvas owns its DC; without the detach the CDC destructor would delete it.
            dc.Detach();
        }
        {
            CDC dc;
            dc.Attach(buffered.dc());
            SetMemDcMapping(dc, mapping);
            dc.SetBkColor(RGB(250, 240, 200));
            {
                // The inner scope ends the wrapper's life while dc is still attached, and before
                // the pixels are compared.
                CMemDC2 memory(&dc, &rect);
                EXPECT_TRUE(memory.UsesMemoryDC()) << mapping.why;
                DrawMemDcScene(memory, rect);
            }
            dc.Detach();
        }
        int differences = 0;
        for (int y = 0; y < kMemDcHeight; ++y)
            for (int x = 0; x < kMemDcWidth; ++x) differences += direct.rgb(x, y) != buffered.rgb(x, y);
        EXPECT_EQ(differences, 0) << mapping.why;
        // Two untouched canvases would also compare equal, so this and the next check prove that
        // the scene was drawn and the surroundings kept.
        EXPECT_NE(buffered.count(marlevo::testkit::PixelOf(RGB(200, 30, 40))), 0) << mapping.why << ": the scene shows";
        EXPECT_NE(buffered.count(kMemDcOutside & 0xFFFFFFu), 0) << mapping.why << ": outside stays";
    }
}

TEST(MemDC2, AnEmptyClipBoxChangesNothing)
{
    marlevo::testkit::HeadlessDesktop desktop;
    PixelCanvas canvas(kMemDcWidth, -kMemDcHeight, kMemDcOutside);
    CDC dc;
    dc.Attach(canvas.dc());
    CRgn empty;
    empty.CreateRectRgn(0, 0, 0, 0);
    // An empty region clips everything away, whereas the null region passed further down removes
    // the clip.
    dc.SelectClipRgn(&empty);
    {
        CMemDC2 memory(&dc);
        EXPECT_TRUE(memory.PaintRect().IsRectEmpty());
        DrawMemDcScene(memory, CRect(0, 0, kMemDcWidth, kMemDcHeight));
    }
    dc.SelectClipRgn(nullptr);
    dc.Detach();
    EXPECT_EQ(canvas.count(kMemDcOutside & 0xFFFFFFu), kMemDcWidth * kMemDcHeight);
}

TEST(MemDC2, OnAPrinterDrawsStraightThroughAndLeavesThePrintersHandles)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::PrinterPage page;
    ASSERT_NE(page.dc(), nullptr);
    CDC dc;
    dc.Attach(page.dc());
    const CRect rect(10, 10, 200, 100);
    {
        CMemDC2 memory(&dc, &rect);
        EXPECT_FALSE(memory.UsesMemoryDC());
        EXPECT_TRUE(memory.IsPrinting());
        EXPECT_EQ(memory.GetSafeHdc(), page.dc()) << "the printer's own DC, no bitmap";
        DrawMemDcScene(memory, rect);
    }
    // Asked after the wrapper is gone: the page's DC must still answer as a printer.
    EXPECT_EQ(GetDeviceCaps(page.dc(), TECHNOLOGY), DT_RASPRINTER) << "the page's DC was not released";
    dc.Detach();
}

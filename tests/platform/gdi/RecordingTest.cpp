/*
 * Sends one fixed drawing through a recording canvas and checks the resulting enhanced metafile
 * from two sides: the list of calls with the state each one used, and the pixels that playback
 * produces. Paint supplies the same drawing to the recording and to a plain bitmap, so the bitmap
 * serves as the reference picture. CopyOfClosed carries a recording beyond the life of its canvas.
 * The other tests cover scaling on playback, the requests that must be refused, and the resolution
 * a recording DC reports.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/gdi/SurfaceDc.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/testkit/RecordingCanvas.h"

using marlevo::testkit::PixelCanvas;
using marlevo::testkit::RecordingCanvas;

namespace {

// The drawing under test: state changes, shapes, a USER helper, text and a blit.
void Paint(HDC dc, HDC source)
{
    // The first test spells out this sequence call by call, so a drawing or state call added,
    // removed or moved here must be changed there too. Creating and deleting objects does not show
    // up in that list.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    HGDIOBJ oldPen = SelectObject(dc, blue);
    Rectangle(dc, 2, 2, 12, 10);
    // Without a pen the ellipse is filled in red but gets no outline. The returned blue pen can be
    // ignored, because oldPen already holds the one to restore.
    SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 14, 2, 24, 10);
    RECT edge{26, 2, 36, 10};
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    SetTextColor(dc, RGB(0, 128, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 2, 12, "Mux", 3);
    BitBlt(dc, 30, 12, 4, 4, source, 0, 0, SRCCOPY);
    RECT fill{36, 12, 40, 16};
    // FillRect takes a system colour index plus one in place of a brush handle; the added one
    // keeps index 0 distinct from a null handle.
    FillRect(dc, &fill, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_HIGHLIGHT + 1)));
    // The original objects go back first, since a pen or brush must not be deleted while it is
    // selected into a DC.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(red);
    DeleteObject(blue);
}

// Closes the recording and hands back a metafile the test owns.
HENHMETAFILE CopyOfClosed(RecordingCanvas& rec)
{
    HENHMETAFILE closed = rec.close();
    // Play it into a second recording, whose metafile outlives the canvas.
    const RECT frame{0, 0, 40 * 2540 / 96, 24 * 2540 / 96};
    // The frame is in hundredths of a millimetre, 2540 to the inch. At 96 DPI, 40 by 24 pixels
    // become 1058 by 635 after integer division.
    HDC copy = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    const RECT all{0, 0, 40, 24};
    PlayEnhMetaFile(copy, closed, &all);
    // Closing ends the recording DC and yields the handle, which the caller must release with
    // DeleteEnhMetaFile.
    return CloseEnhMetaFile(copy);
}

}  // namespace

TEST(GdiRecording, CallsAreKeptInOrderWithTheStateTheyUsed)
{
    PixelCanvas source(4, -4, 0x00FFFF00u);
    RecordingCanvas rec(40, 24);
    ASSERT_NE(rec.dc(), nullptr);
    Paint(rec.dc(), source.dc());
    // TextOutA is expected under the name ExtTextOut.
    const std::vector<std::string> want{"SelectObject", "SelectObject", "Rectangle", "SelectObject", "Ellipse",
                                        "DrawEdge",     "SetTextColor", "SetBkMode", "ExtTextOut",   "BitBlt",
                                        "FillRect",     "SelectObject", "SelectObject"};
    EXPECT_EQ(rec.names(), want);  // DrawEdge's own fills are part of it, not calls of their own
    const auto rects = rec.named("Rectangle");
    // Stops the test here if the count is wrong, because the lines below index element 0.
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].args, (std::vector<int>{2, 2, 12, 10}));
    // Paint has already deleted this brush, so the colour has to come from the record and not from
    // the handle.
    EXPECT_EQ(rects[0].brushColor, RGB(255, 0, 0));
    EXPECT_EQ(rects[0].penColor, RGB(0, 0, 255));
    const auto text = rec.named("ExtTextOut");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, "Mux");
    EXPECT_EQ(text[0].textColor, RGB(0, 128, 0));
    EXPECT_EQ(text[0].bkMode, TRANSPARENT);
    // The brush passed to FillRect counts here, not the red one still selected at that moment.
    EXPECT_EQ(rec.named("FillRect")[0].brushColor, GetSysColor(COLOR_HIGHLIGHT));
}

TEST(GdiRecording, PlaybackDrawsWhatWasRecordedEvenAfterTheObjectsAreGone)
{
    PixelCanvas source(4, -4, 0x00FFFF00u);
    PixelCanvas direct(40, -24, 0x00FFFFFFu);
    Paint(direct.dc(), source.dc());

    // Declared outside the block so that the handle survives the recording canvas, which is
    // destroyed at the closing brace.
    HENHMETAFILE metafile = nullptr;
    {
        RecordingCanvas rec(40, 24);
        Paint(rec.dc(), source.dc());
        metafile = CopyOfClosed(rec);
    }
    ASSERT_NE(metafile, nullptr);
    source.fill(0x00000000u);  // the blit's pixels were copied when recorded
    EXPECT_EQ(GetObjectType(metafile), DWORD(OBJ_ENHMETAFILE));
    PixelCanvas played(40, -24, 0x00FFFFFFu);
    const RECT all{0, 0, 40, 24};
    ASSERT_TRUE(PlayEnhMetaFile(played.dc(), metafile, &all));
    int differ = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            differ += direct.rgb(x, y) != played.rgb(x, y);
    EXPECT_EQ(differ, 0);
    // The recording sets the text colour to green, so black, the DC default, shows that playback
    // put the state back.
    EXPECT_EQ(GetTextColor(played.dc()), RGB(0, 0, 0));  // playback leaves the target's state alone
    EXPECT_TRUE(DeleteEnhMetaFile(metafile));
    // The first delete ended the handle, so deleting it again and playing it must both fail.
    EXPECT_FALSE(DeleteEnhMetaFile(metafile));
    EXPECT_FALSE(PlayEnhMetaFile(played.dc(), metafile, &all));
}

TEST(GdiRecording, PlaybackScalesTheFrameOntoTheRectangle)
{
    RecordingCanvas rec(10, 10);
    const RECT quarter{0, 0, 5, 5};
    FillRect(rec.dc(), &quarter, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HENHMETAFILE metafile = rec.close();
    PixelCanvas c(30, -30, 0x00FFFFFFu);
    // The 10 by 10 recording lands on a 20 by 20 target, a scale of two. The 5 by 5 square
    // therefore becomes 10 by 10, starting at the target's corner (10,10).
    const RECT target{10, 10, 30, 30};
    ASSERT_TRUE(PlayEnhMetaFile(c.dc(), metafile, &target));
    EXPECT_TRUE(c.rectIs(RECT{10, 10, 20, 20}, 0));
    // 10 times 10 pixels: nothing black may lie outside the square checked above.
    EXPECT_EQ(c.count(0), 100);
}

TEST(GdiRecording, OnlyMemoryMetafiles)
{
    const RECT frame{0, 0, 1000, 1000};
    // A file name asks for a metafile on disk, which is refused with a null handle.
    EXPECT_EQ(CreateEnhMetaFileA(nullptr, "out.emf", &frame, nullptr), nullptr);
    PixelCanvas c(2, -2);
    EXPECT_EQ(CloseEnhMetaFile(c.dc()), nullptr);  // not a recording DC
}

// A metafile made for a device answers that device's DPI, so that what is
// drawn into it is sized for the device; without one it is the screen's.
TEST(GdiRecording, AMetafileForAReferenceDeviceHasThatDevicesDpi)
{
    HDC screen = GetDC(nullptr);
    const int screenDpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    HDC printer = marlevo::gdi::CreatePrinterDc(marlevo::gdi::Surface::create(100, 100, 32, true), 600);
    ASSERT_NE(printer, nullptr);
    const struct {
        HDC reference;
        int dpi;
    } cases[] = {{nullptr, screenDpi}, {printer, 600}};
    const RECT inch{0, 0, 2540, 2540};
    for (const auto& c : cases) {
        HDC recording = CreateEnhMetaFileA(c.reference, nullptr, &inch, nullptr);
        ASSERT_NE(recording, nullptr);
        EXPECT_EQ(GetDeviceCaps(recording, LOGPIXELSX), c.dpi);
        // The expected value was read from LOGPIXELSX alone, so the screen case also relies on
        // equal resolution on both axes.
        EXPECT_EQ(GetDeviceCaps(recording, LOGPIXELSY), c.dpi);
        DeleteEnhMetaFile(CloseEnhMetaFile(recording));
    }
    DeleteDC(printer);
}

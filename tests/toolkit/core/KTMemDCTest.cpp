// Double-buffered painting and the painting-window stack.
#include <gtest/gtest.h>

#include "platform/afxgdi/Dc.h"
#include "platform/testkit/MessageSpy.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/ScrollBar.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTMemDC.h"

namespace kt_mem_dc_test {

using marlevo::testkit::PixelCanvas;

namespace {

// These are 0xRRGGBB values as the canvas reports them, not COLORREFs, which keep red in the low
// byte.
constexpr uint32_t kBlack = 0x000000u;
constexpr uint32_t kRed = 0xFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFu;

// A black 200 x 100 target.
struct Target {
    PixelCanvas canvas{200, -100, kBlack};
    CDC dc;
    Target() { dc.Attach(canvas.dc()); }
    // The canvas owns the device context. Without Detach the CDC destructor would delete it as
    // well.
    ~Target() { dc.Detach(); }
};

void FillRed(CDC& dc, const RECT& area)
{
    CBrush red;
    red.CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc.GetSafeHdc(), &area, static_cast<HBRUSH>(red.GetSafeHandle()));
}

TEST(KTMemDC, CopiesWhatTheClipBoxAllows)
{
    const struct {
        // The value 0 is none of the region kinds and here means that no clip is selected at all.
        int kind;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
        int redPixels;
        const char* why;
    } cases[] = {
        {0, 100 * 60, "no clip: the whole rectangle"},
        {NULLREGION, 0, "an empty clip copies nothing"},
        {SIMPLEREGION, 10 * 10, "a simple clip copies its box"},
        {COMPLEXREGION, 100 * 60 - 80, "a complex clip copies the rectangle, the target clips"},
    };
    for (const auto& c : cases) {
        Target t;
        HRGN clip = nullptr;
        if (c.kind == NULLREGION) clip = CreateRectRgn(0, 0, 0, 0);
        if (c.kind == SIMPLEREGION) clip = CreateRectRgn(5, 5, 15, 15);
        if (c.kind == COMPLEXREGION) {
            // The rectangle less two 40-pixel holes: the copy is clipped by them.
            clip = CreateRectRgn(0, 0, 100, 60);
            // Each hole is 4 by 10 pixels, so 6000 - 2 * 40 = 5920 red pixels should arrive.
            const HRGN hole = CreateRectRgn(10, 10, 14, 20);
            const HRGN hole2 = CreateRectRgn(30, 10, 34, 20);
            CombineRgn(clip, clip, hole, RGN_DIFF);
            CombineRgn(clip, clip, hole2, RGN_DIFF);
            DeleteObject(hole);
            DeleteObject(hole2);
        }
        // SelectClipRgn keeps a copy of the region, so the handle stays with the test and is
        // deleted below.
        if (clip != nullptr) SelectClipRgn(t.dc.GetSafeHdc(), clip);
        {
            // The copy to the target happens in the destructor. The inner scope lets the test
            // count once before it and once after it.
            CKTMemDC memory(t.dc, CRect(0, 0, 100, 60));
            ASSERT_TRUE(memory.bMemDC) << c.why;
            FillRed(memory.dcMem, RECT{0, 0, 100, 60});
            EXPECT_EQ(t.canvas.count(kRed), 0) << "nothing reaches the target before the end";
        }
        EXPECT_EQ(t.canvas.count(kRed), c.redPixels) << c.why;
        if (clip != nullptr) DeleteObject(clip);
    }
}

TEST(KTMemDC, RectangleAwayFromTheOriginDrawsInTargetCoordinates)
{
    Target t;
    {
        CKTMemDC memory(t.dc, CRect(30, 20, 90, 70));
        ASSERT_TRUE(memory.bMemDC);
        FillRed(memory.dcMem, RECT{30, 20, 40, 30});
    }
    EXPECT_TRUE(t.canvas.rectIs(CRect(30, 20, 40, 30), kRed));
    // The count matches the 10 by 10 square exactly, so nothing was drawn at an offset as well.
    EXPECT_EQ(t.canvas.count(kRed), 100);
}

TEST(KTMemDC, ScaledCopiesStretchAndFillTheUncoveredStrips)
{
    {
        Target t;
        {
            // The last argument is the scale. At 0.5 the 100 by 60 buffer lands on 50 by 30, and
            // the rest of the rectangle must be filled, or old target pixels would show through.
            CKTMemDC memory(t.dc, CRect(0, 0, 100, 60), 0, 0.5);
            FillRed(memory.dcMem, RECT{0, 0, 100, 60});
        }
        EXPECT_TRUE(t.canvas.rectIs(CRect(0, 0, 50, 30), kRed)) << "shrunk to half";
        EXPECT_TRUE(t.canvas.rectIs(CRect(50, 0, 100, 60), kWhite)) << "right strip in the window colour";
        EXPECT_TRUE(t.canvas.rectIs(CRect(0, 30, 100, 60), kWhite)) << "bottom strip";
        EXPECT_TRUE(t.canvas.rectIs(CRect(100, 0, 200, 100), kBlack)) << "nothing outside the rectangle";
    }
    {
        Target t;
        {
            CKTMemDC memory(t.dc, CRect(0, 0, 50, 30), 0, 2.0);
            // At scale 2 only the top left 25 by 15 of the buffer is visible, and it grows to
            // cover the full 50 by 30.
            FillRed(memory.dcMem, RECT{0, 0, 25, 15});
        }
        EXPECT_TRUE(t.canvas.rectIs(CRect(0, 0, 50, 30), kRed)) << "a quarter grown to the whole";
        EXPECT_EQ(t.canvas.count(kWhite), 0) << "growing fills nothing";
    }
}

TEST(KTMemDC, WithoutAnyPathTheCallerDrawsDirectly)
{
    Target t;
    // The switch is static and shared by every CKTMemDC, so it is set back at the end; otherwise
    // later tests would draw without a buffer.
    CKTMemDC::bUseMemoryDC = FALSE;
    {
        CKTMemDC memory(t.dc, CRect(0, 0, 10, 10));
        EXPECT_FALSE(memory.bMemDC);
        EXPECT_EQ(&memory.GetDC(), &t.dc);
    }
    CKTMemDC::bUseMemoryDC = TRUE;
}

// Regression: the window form took the bare client area; a scrolled window
// paints from its origin, so the buffer reaches as far as the scroll
// positions move the content.
TEST(KTMemDC, AWindowsBufferIsWidenedByItsScrollPositions)
{
    marlevo::testkit::MessageSpy spy;
    const HWND window = spy.Create("scrolled", WS_POPUP | WS_HSCROLL | WS_VSCROLL, 0, 0, 120, 90);
    ASSERT_NE(window, nullptr);
    SetScrollRange(window, SB_HORZ, 0, 200, FALSE);
    SetScrollRange(window, SB_VERT, 0, 200, FALSE);
    SetScrollPos(window, SB_HORZ, 30, FALSE);
    SetScrollPos(window, SB_VERT, 20, FALSE);
    CRect client;
    // Scroll bars can take part of the 120 by 90 window, so the expected size starts from the
    // measured client area. The positions 30 and 20 extend the right and bottom edges, while the
    // origin stays at 0, 0.
    GetClientRect(window, &client);
    Target t;
    CKTMemDC memory(t.dc, window);
    EXPECT_EQ(memory.rect, CRect(0, 0, client.right + 30, client.bottom + 20));
    DestroyWindow(window);
}

// ---- the painting-window stack ----

TEST(KTPaintingStack, NestingAndRefusedPops)
{
    // The painting stack is global, so it is rebuilt to make the sizes below independent of
    // earlier tests.
    KTRebuildGlobalDataForTest();
    // No windows stand behind these handles; the test only compares their values.
    const HWND a = reinterpret_cast<HWND>(0x10);
    const HWND b = reinterpret_cast<HWND>(0x20);
    EXPECT_FALSE(globalData.PushPaintingWindow(nullptr));
    {
        CKTWindowDpiState outer(a);
        EXPECT_EQ(globalData.listPaintingWindows.back(), a);
        {
            CKTWindowDpiState inner(b);
            EXPECT_EQ(globalData.listPaintingWindows.back(), b);
            // A pop has to name the window on top. Refusing any other keeps a badly nested caller
            // from removing someone else's entry.
            EXPECT_FALSE(globalData.PopPaintingWindow(a)) << "A is not on top";
            EXPECT_EQ(globalData.listPaintingWindows.size(), 2u);
            CKTWindowDpiState none(nullptr);
            EXPECT_EQ(globalData.listPaintingWindows.size(), 2u) << "no window: nothing pushed";
        }
        EXPECT_EQ(globalData.listPaintingWindows.back(), a);
    }
    EXPECT_TRUE(globalData.listPaintingWindows.empty());
    EXPECT_FALSE(globalData.PopPaintingWindow(a)) << "an empty stack refuses";
}

TEST(KTPaintingStack, RedrawGuardTurnsRedrawingBackOn)
{
    marlevo::testkit::HeadlessDesktop desktop;
    marlevo::testkit::MessageSpy spy;
    const HWND window = spy.Create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    marlevo::testkit::PumpUntilIdle();
    // Creating and showing the window has already sent messages, and they must not enter the
    // counts below.
    spy.Clear();
    {
        CSetRedrawGuard guard;
        guard.hWnd = window;
        SendMessage(window, WM_SETREDRAW, FALSE, 0);
        // The guard acts in its destructor, and only if this flag is set. The test sends the first
        // WM_SETREDRAW itself and the guard sends the second, hence the count of 2.
        guard.bRedrawOff = TRUE;
        guard.nRedrawFlags = RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE;
    }
    EXPECT_EQ(spy.Count("w", WM_SETREDRAW), 2);
    // No messages are pumped after the guard ends, so the paint must come from RDW_UPDATENOW,
    // which sends it immediately.
    EXPECT_GE(spy.Count("w", WM_PAINT), 1) << "redrawn at once";
    {
        CSetRedrawGuard unused;
        unused.hWnd = window;
    }
    EXPECT_EQ(spy.Count("w", WM_SETREDRAW), 2) << "a guard that was not armed does nothing";
    DestroyWindow(window);
}

}  // namespace

}  // namespace kt_mem_dc_test

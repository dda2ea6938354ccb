/*
 * Draws test pictures in memory, hosts a pane in a plain frame, and feeds it injected mouse input.
 * PaneHost creates the window, AddButtons gives it pictures from MakeSquareBitmap, and the result
 * reaches a canvas either through CaptureWindow, which redraws and prints a whole window, or
 * through PaneHost::Paint, which calls the pane's drawing directly. MatchesPanesGolden then
 * compares the canvas with a stored image. Bitmaps and icons returned by the Make functions belong
 * to the caller, who must delete or destroy them.
 */
#include "tests/toolkit/panes/OutlookFixtures.h"

#include <algorithm>
#include <string>

#include "platform/testkit/AppSpy.h"
#include "toolkit/core/DrawManager.h"
#include "platform/testkit/ImageCompare.h"
#include "platform/user/Inject.h"

namespace outlooktest {

HBITMAP MakeSquareBitmap(CSize size, COLORREF back, COLORREF square)
{
    CClientDC screen(nullptr);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    HBITMAP bitmap = CKTDrawManager::CreateDibSection24(size, nullptr);
    // The earlier bitmap is selected back before the return, because a bitmap still held by a
    // device context can neither be deleted nor selected into another one.
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), bitmap);
    memory.FillSolidRect(CRect(CPoint(0, 0), size), back);
    // The square covers the middle half in each direction: in a 32 x 32 image it runs from 8 up
    // to, but not including, 24.
    memory.FillSolidRect(CRect(size.cx / 4, size.cy / 4, size.cx * 3 / 4, size.cy * 3 / 4), square);
    ::SelectObject(memory.GetSafeHdc(), previous);
    return bitmap;
}

HICON MakeSquareIcon(CSize size, COLORREF square, BOOL alpha)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    // The negative height asks for rows stored from the top down, so that pixels[y * size.cx + x]
    // below addresses row y counted from the top.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP colour = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<DWORD*>(bits);
    CBitmap mask;
    // The mask has one bit per pixel and rows padded to 16 bits: a width of 20 takes 4 bytes a
    // row. It starts with each bit set, meaning transparent.
    std::string maskBits(size_t((size.cx + 15) / 16 * 2 * size.cy), char(0xFF));
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            const bool inside = x >= size.cx / 4 && x < size.cx * 3 / 4 && y >= size.cy / 4 && y < size.cy * 3 / 4;
            DWORD pixel = 0;
            if (inside) {
                const BYTE a = alpha ? 128 : 255;
                // Alpha icons carry colours already multiplied by their alpha: with a = 128 a
                // channel of 200 becomes 200 * 128 / 255 = 100. Without alpha the channel stays as
                // it is.
                const auto premultiply = [&](BYTE c) { return DWORD(alpha ? c * a / 255 : c); };
                pixel = (DWORD(a) << 24) | (premultiply(GetRValue(square)) << 16) |
                        (premultiply(GetGValue(square)) << 8) | premultiply(GetBValue(square));
                const size_t at = size_t(y) * size_t((size.cx + 15) / 16 * 2) + size_t(x / 8);
                // Clearing the bit makes the pixel opaque. The leftmost pixel of a byte is its
                // highest bit, so x = 10 clears 0x20 in the row's second byte.
                maskBits[at] = char(maskBits[at] & ~(0x80 >> (x % 8)));
            }
            pixels[y * size.cx + x] = pixel;
        }
    }
    mask.CreateBitmap(size.cx, size.cy, 1, 1, maskBits.data());
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmColor = colour;
    icon.hbmMask = static_cast<HBITMAP>(mask.GetSafeHandle());
    // CreateIconIndirect copies both bitmaps, so the colour bitmap can be deleted right after and
    // the mask can go with its CBitmap.
    HICON made = ::CreateIconIndirect(&icon);
    ::DeleteObject(colour);
    return made;
}

namespace {

// The flag drawn in the colour on the background: pole, cloth with a notch.
void DrawFlag(CDC& dc, CSize size, COLORREF back, COLORREF colour)
{
    dc.FillSolidRect(CRect(CPoint(0, 0), size), back);
    const int w = size.cx, h = size.cy;
    const COLORREF edge = RGB(GetRValue(colour) / 2, GetGValue(colour) / 2, GetBValue(colour) / 2);
    // The pole is at least 2 pixels wide so that it survives in small icons. At 32 x 32 it covers
    // x from 4 to 7 and y from 4 to 30.
    dc.FillSolidRect(CRect(w / 8, h / 8, w / 8 + std::max(2, w / 10), h - h / 16), edge);
    // The cloth starts where the pole ends, and its third point pulls the right edge inwards as
    // the notch: at 32 x 32 the corners lie at x = 28 and the notch at (22, 10).
    const POINT cloth[] = {{w / 8 + std::max(2, w / 10), h / 8},
                           {w - w / 8, h / 8},
                           {w - w / 3, h / 3},
                           {w - w / 8, h / 2 + h / 16},
                           {w / 8 + std::max(2, w / 10), h / 2 + h / 16}};
    CPen pen(PS_SOLID, 1, edge);
    CBrush brush(colour);
    CGdiObject* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectObject(&brush);
    dc.Polygon(cloth, 5);
    // The old brush and pen go back before the local ones are destroyed at the end of the
    // function, as GDI objects must not be deleted while selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

}  // namespace

HBITMAP MakeFlagBitmap(CSize size, COLORREF back, COLORREF colour)
{
    CClientDC screen(nullptr);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    HBITMAP bitmap = CKTDrawManager::CreateDibSection24(size, nullptr);
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), bitmap);
    DrawFlag(memory, size, back, colour);
    ::SelectObject(memory.GetSafeHdc(), previous);
    return bitmap;
}

// Draws the flag with GDI on a key colour, then turns the pixels into an icon with alpha and mask.
// A flag in the key colour itself would vanish with the ground.
HICON MakeFlagIcon(CSize size, COLORREF colour)
{
    constexpr COLORREF kKey = RGB(255, 0, 255);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP colourBits = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    {
        CClientDC screen(nullptr);
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), colourBits);
        DrawFlag(memory, size, kKey, colour);
        ::SelectObject(memory.GetSafeHdc(), previous);
    }
    // The key colour is the transparent ground: cleared and masked out.
    auto* pixels = static_cast<DWORD*>(bits);
    const size_t stride = size_t((size.cx + 15) / 16 * 2);
    std::string maskBits(stride * size_t(size.cy), char(0xFF));
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            DWORD& pixel = pixels[y * size.cx + x];
            // The test leaves out the top byte, which is not part of the colour. The key reads the
            // same in COLORREF and in DIB byte order, since its red and blue are equal.
            if ((pixel & 0xFFFFFF) == 0xFF00FF) {
                pixel = 0;
                continue;
            }
            // GDI drawing does not supply opaque alpha, so it is set here for the pixels of the
            // flag.
            pixel |= 0xFF000000u;
            const size_t at = size_t(y) * stride + size_t(x / 8);
            maskBits[at] = char(maskBits[at] & ~(0x80 >> (x % 8)));
        }
    }
    CBitmap mask;
    mask.CreateBitmap(size.cx, size.cy, 1, 1, maskBits.data());
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmColor = colourBits;
    icon.hbmMask = static_cast<HBITMAP>(mask.GetSafeHandle());
    HICON made = ::CreateIconIndirect(&icon);
    ::DeleteObject(colourBits);
    return made;
}

void CaptureWindow(CWnd& window, marlevo::testkit::PixelCanvas& canvas)
{
    window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    marlevo::testkit::PumpAppUntilIdle();
    // A failed assertion leaves just this function; the calling test runs on with whatever the
    // canvas held.
    ASSERT_TRUE(::PrintWindow(window.GetSafeHwnd(), canvas.dc(), 0));
}

// Remembers the module in use so that the destructor can put it back; nested objects must
// therefore end in the reverse order of their creation.
PaneResources::PaneResources() : m_previous(AfxGetResourceHandle())
{
    AfxSetResourceHandle(MarlevoResources_panestests());
}

PaneResources::~PaneResources() { AfxSetResourceHandle(m_previous); }

void HoldLeft(POINT point, DWORD milliseconds)
{
    using marlevo::testkit::PumpAppUntilIdle;
    marlevo::user::InjectMouseMove(point);
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, true);
    PumpAppUntilIdle();
    // Time moves in steps with the messages handled after each, so that timers can fire during the
    // hold. The duration is rounded up to whole steps: 25 gives three steps, 30 ms, and 0 gives a
    // plain click.
    for (DWORD held = 0; held < milliseconds; held += 10) {
        marlevo::testkit::HeadlessDesktop::AdvanceTime(10);
        PumpAppUntilIdle();
    }
    marlevo::user::InjectMouseButton(marlevo::user::MouseButton::Left, false);
    PumpAppUntilIdle();
}

void ClickLeft(POINT point) { HoldLeft(point, 0); }

void Wheel(POINT point, int delta)
{
    // The wheel call takes no position, so the pointer has to be at the point first.
    marlevo::user::InjectMouseMove(point);
    marlevo::user::InjectMouseWheel(delta);
    marlevo::testkit::PumpAppUntilIdle();
}

PaneHost::PaneHost(int width, int height, CKTOutlookBarPane* given)
{
    frame = new CFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Outlook", WS_POPUP | WS_VISIBLE, CRect(0, 0, width + 40, height + 40));
    // Without a given pane the host makes and owns one; a given pane stays the caller's and must
    // outlive the host, whose destructor still uses it.
    if (given == nullptr) {
        owned = std::make_unique<CKTOutlookBarPane>();
        given = owned.get();
    }
    pane = given;
    pane->Create(frame, CKTOutlookBarPane::kPageWindowStyle, 1);
    pane->SetOwnImageListMode(TRUE);  // each test its own images
    pane->SetTextLabels(TRUE);
    Resize(width, height);
}

PaneHost::~PaneHost()
{
    // The window is destroyed here while the pane object still exists, since the owned pane is
    // freed after this body has run.
    if (pane->GetSafeHwnd() != nullptr) pane->DestroyWindow();
    frame->DestroyWindow();
}

void PaneHost::AddButtons(int count, CSize image)
{
    static const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 160, 0)};
    for (int n = 0; n < count; ++n) {
        // The colours repeat after four buttons. Numbering restarts with each call: the first
        // button is "Button 1" with command 1000, so a second call repeats labels and commands.
        HBITMAP bitmap = MakeSquareBitmap(image, RGB(255, 0, 255), colours[n % 4]);
        const int index = pane->AddBitmapImage(bitmap);
        ::DeleteObject(bitmap);
        const CString label = ("Button " + std::to_string(n + 1)).c_str();
        pane->InsertImageButton(index, label, UINT(1000 + n));
    }
    pane->LayoutButtons();
}

void PaneHost::Resize(int width, int height)
{
    pane->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

CRect PaneHost::ButtonRect(int index) const
{
    CRect rect;
    pane->GetItemRect(index, rect);
    return rect;
}

void PaneHost::Paint(marlevo::testkit::PixelCanvas& canvas)
{
    CDC dc;
    dc.Attach(canvas.dc());
    pane->DoPaint(&dc);
    // Detaching keeps the local CDC from deleting the device context, which belongs to the canvas.
    dc.Detach();
}

::testing::AssertionResult MatchesPanesGolden(const marlevo::testkit::PixelCanvas& canvas, const char* name,
                                              int tolerance)
{
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/panes/golden/" + name + ".png";
    return marlevo::testkit::CanvasMatchesGolden(canvas, golden, tolerance, name);
}

}  // namespace outlooktest

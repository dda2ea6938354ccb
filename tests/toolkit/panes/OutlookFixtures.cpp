#include "tests/toolkit/panes/OutlookFixtures.h"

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
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), bitmap);
    memory.FillSolidRect(CRect(CPoint(0, 0), size), back);
    memory.FillSolidRect(CRect(size.cx / 4, size.cy / 4, size.cx * 3 / 4, size.cy * 3 / 4), square);
    ::SelectObject(memory.GetSafeHdc(), previous);
    return bitmap;
}

HICON MakeSquareIcon(CSize size, COLORREF square, BOOL alpha)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP colour = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<DWORD*>(bits);
    CBitmap mask;
    std::string maskBits(size_t((size.cx + 15) / 16 * 2 * size.cy), char(0xFF));
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            const bool inside = x >= size.cx / 4 && x < size.cx * 3 / 4 && y >= size.cy / 4 && y < size.cy * 3 / 4;
            DWORD pixel = 0;
            if (inside) {
                const BYTE a = alpha ? 128 : 255;
                const auto premultiply = [&](BYTE c) { return DWORD(alpha ? c * a / 255 : c); };
                pixel = (DWORD(a) << 24) | (premultiply(GetRValue(square)) << 16) |
                        (premultiply(GetGValue(square)) << 8) | premultiply(GetBValue(square));
                const size_t at = size_t(y) * size_t((size.cx + 15) / 16 * 2) + size_t(x / 8);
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
    HICON made = ::CreateIconIndirect(&icon);
    ::DeleteObject(colour);
    return made;
}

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
    marlevo::user::InjectMouseMove(point);
    marlevo::user::InjectMouseWheel(delta);
    marlevo::testkit::PumpAppUntilIdle();
}

PaneHost::PaneHost(int width, int height, CKTOutlookBarPane* given)
{
    frame = new CFrameWnd;  // deletes itself with its window
    frame->Create(nullptr, "Outlook", WS_POPUP | WS_VISIBLE, CRect(0, 0, width + 40, height + 40));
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
    if (pane->GetSafeHwnd() != nullptr) pane->DestroyWindow();
    frame->DestroyWindow();
}

void PaneHost::AddButtons(int count, CSize image)
{
    static const COLORREF colours[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 160, 0)};
    for (int n = 0; n < count; ++n) {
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
    dc.Detach();
}

::testing::AssertionResult MatchesPanesGolden(const marlevo::testkit::PixelCanvas& canvas, const char* name,
                                              int tolerance)
{
    const std::string golden = std::string(MARLEVO_SOURCE_DIR) + "/tests/toolkit/panes/golden/" + name + ".png";
    return marlevo::testkit::CanvasMatchesGolden(canvas, golden, tolerance, name);
}

}  // namespace outlooktest

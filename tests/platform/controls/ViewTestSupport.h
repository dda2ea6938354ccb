// What the tree and list view tests share: an image list of coloured squares,
// hovering over a label until the view's tooltip is due, and names for
// parameterised look tests.
#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>

#include <commctrl.h>
#include <windows.h>

#include "ControlParent.h"
#include "platform/testkit/PixelCanvas.h"
#include "platform/user/Inject.h"

namespace control_test {

// Red, green and blue squares of `size` pixels on a transparent key.
inline HIMAGELIST ColourSquares(int size)
{
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 3, 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    for (COLORREF colour : {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200)}) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, size, size};
        HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(dc, &all, key);
        DeleteObject(key);
        RECT inner{2, 2, size - 2, size - 2};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &inner, brush);
        DeleteObject(brush);
        SelectObject(dc, old);
        ImageList_AddMasked(list, bitmap, RGB(255, 0, 255));
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return list;
}

// Moves the mouse onto a label (in `view`'s client coordinates) and waits
// out the tooltip's delay; returns what the view gives its tooltip `tip` for it.
inline std::string HoverLabel(HWND view, HWND tip, const RECT& label)
{
    POINT at{label.left + 4, (label.top + label.bottom) / 2};
    ClientToScreen(view, &at);
    marlevo::user::InjectMouseMove(at);
    marlevo::testkit::PumpUntilIdle();
    marlevo::testkit::HeadlessDesktop::AdvanceTime(GetDoubleClickTime());
    marlevo::testkit::PumpUntilIdle();
    NMTTDISPINFOA ask{};
    ask.hdr = NMHDR{tip, 1, TTN_GETDISPINFOA};
    ask.lpszText = ask.szText;
    SendMessageA(view, WM_NOTIFY, 1, LPARAM(&ask));
    return ask.lpszText ? ask.lpszText : "";
}

// The box of the dark (text) pixels a window paints inside `area` (client
// coordinates), in screen coordinates; empty when there are none.
inline RECT DarkPixelsOnScreen(HWND window, const RECT& area)
{
    RECT client{};
    GetClientRect(window, &client);
    marlevo::testkit::PixelCanvas canvas(client.right, -client.bottom);
    SendMessageA(window, WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT | PRF_ERASEBKGND);
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = std::max<LONG>(0, area.top); y < std::min(client.bottom, area.bottom); ++y)
        for (int x = std::max<LONG>(0, area.left); x < std::min(client.right, area.right); ++x) {
            const uint32_t p = canvas.rgb(x, y);
            if ((p & 0xFFu) < 0x80u && ((p >> 8) & 0xFFu) < 0x80u && ((p >> 16) & 0xFFu) < 0x80u) {
                box = RECT{std::min(box.left, LONG(x)), std::min(box.top, LONG(y)), std::max(box.right, LONG(x + 1)),
                           std::max(box.bottom, LONG(y + 1))};
            }
        }
    if (box.left > box.right)
        return RECT{};
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// The text a tooltip shows, in screen coordinates (its frame left out).
inline RECT TipTextOnScreen(HWND tip)
{
    RECT inside{};
    GetClientRect(tip, &inside);
    InflateRect(&inside, -1, -1);
    return DarkPixelsOnScreen(tip, inside);
}

// Writes `answer` into a parent's text buffer of `size` characters.
inline void AnswerText(LPSTR buffer, int size, const std::string& answer)
{
    const size_t n = std::min(answer.size(), size_t(size - 1));
    answer.copy(buffer, n);
    buffer[n] = '\0';
}

// "<look name>_<dpi>" for tests parameterised by (look, dpi).
struct LookDpiName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param));
    }
};

}  // namespace control_test

// What the tree and list view tests share: an image list of coloured squares
// and names for parameterised look tests.
#pragma once

#include <string>
#include <tuple>

#include <commctrl.h>
#include <windows.h>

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

// "<look name>_<dpi>" for tests parameterised by (look, dpi).
struct LookDpiName {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param));
    }
};

}  // namespace control_test

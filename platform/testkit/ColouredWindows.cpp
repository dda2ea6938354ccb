/*
 * Keeps each window's colour in its user data, so one paint handler can serve windows of different
 * colours. CreateColouredWindow stores the value after the window exists, and the fill reads it
 * back at every paint.
 */
#include "platform/testkit/ColouredWindows.h"

namespace marlevo::testkit {

HWND CreateColouredWindow(MessageSpy& spy, const char* name, DWORD style, int x, int y, int width, int height,
                          HWND parent, COLORREF colour)
{
    HWND window = spy.Create(name, style, x, y, width, height, parent);
    SetWindowLongPtrA(window, GWLP_USERDATA, LONG_PTR(colour));
    return window;
}

void FillWithWindowColour(HWND window, HDC dc)
{
    HBRUSH brush = CreateSolidBrush(COLORREF(GetWindowLongPtrA(window, GWLP_USERDATA)));
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

MessageSpy::Handler PaintInWindowColour()
{
    return [](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_PAINT)
            return false;
        PAINTSTRUCT paint;
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(window, &paint);
        FillWithWindowColour(window, dc);
        EndPaint(window, &paint);
        result = 0;
        return true;
    };
}

}  // namespace marlevo::testkit

/*
 * Helpers that control procedures call for their state pointer, scaling, fonts, parent messages
 * and painting. AttachState writes the window slot that StateOf reads, and RegisterControlClass
 * reserves it. Messages to the parent are synchronous, so its handlers run before these helpers
 * return.
 */
#include "platform/controls/ControlCommon.h"

#include <map>
#include <mutex>

namespace marlevo::controls {

void AttachState(HWND window, void* state)
{
    // Offset 0 is within the kStateBytes reserved at registration. Only the pointer is stored;
    // whoever attached the state still has to free it.
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
}

int ScaleForWindow(HWND window, int pixels)
{
    const UINT dpi = GetDpiForWindow(window);
    // MulDiv rounds to the nearest integer: 5 pixels at 144 DPI are 7.5 and become 8. A DPI of 0,
    // given for an invalid window, counts as 96.
    return MulDiv(pixels, int(dpi ? dpi : 96), 96);
}

HFONT ControlFont(HWND window, HFONT chosen)
{
    if (chosen)
        return chosen;
    static std::mutex lock;
    static std::map<UINT, HFONT> fonts;  // one per DPI, for the life of the process
    const UINT dpi = GetDpiForWindow(window) ? GetDpiForWindow(window) : 96;
    // Held across both lookup and creation, so two threads cannot each create a font for the same
    // DPI.
    std::lock_guard guard(lock);
    HFONT& font = fonts[dpi];
    // A failed creation leaves null in the map, so the next call tries again.
    if (!font) {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
        font = CreateFontIndirectA(&metrics.lfMessageFont);
    }
    return font;
}

HBRUSH AskParentBrush(HWND window, HDC dc, UINT message, HBRUSH fallback)
{
    HWND parent = GetParent(window);
    if (!parent)
        return fallback;
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, message, WPARAM(dc), LPARAM(window)));
    // The reply is an arbitrary number from the parent's procedure, so it is used only if GDI
    // confirms it as a brush.
    return brush && GetObjectType(brush) == OBJ_BRUSH ? brush : fallback;
}

bool NotifyParent(HWND window, int code)
{
    HWND parent = GetParent(window);
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(window)), WORD(code)), LPARAM(window));
    // The parent may destroy the control while handling the message. On false the caller must
    // return without touching the window or its state.
    return IsWindow(window) != FALSE;
}

bool CueHidden(HWND window, UINT flag)
{
    return (SendMessageA(window, WM_QUERYUISTATE, 0, 0) & flag) != 0;
}

LRESULT UpdateUiState(HWND window, WPARAM wParam, LPARAM lParam)
{
    // The default procedure changes the flags first, so the repaint sees the new ones through
    // CueHidden.
    const LRESULT result = DefWindowProcA(window, WM_UPDATEUISTATE, wParam, lParam);
    InvalidateRect(window, nullptr, FALSE);
    return result;
}

SIZE ImageSize(HANDLE image, UINT type)
{
    SIZE size{0, 0};
    if (!image)
        return size;
    BITMAP bitmap{};
    if (type != IMAGE_ICON) {
        if (GetObjectA(image, sizeof bitmap, &bitmap))
            size = SIZE{bitmap.bmWidth, bitmap.bmHeight};
        return size;
    }
    ICONINFO info{};
    if (!GetIconInfo(reinterpret_cast<HICON>(image), &info))
        return size;
    // A monochrome icon keeps its mask and image one above the other.
    if (GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap))
        size = SIZE{bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
    // GetIconInfo hands out fresh bitmaps that the caller must delete, or each call would leak
    // them.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return size;
}

void RegisterControlClass(const char* name, WNDPROC procedure, UINT style, LPCSTR cursor)
{
    WNDCLASSA windowClass{};
    windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS | style;
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = kStateBytes;
    windowClass.hCursor = LoadCursorA(nullptr, cursor);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

void PaintMessage(HWND window, WPARAM wParam, DrawFunction draw)
{
    if (wParam) {
        draw(window, reinterpret_cast<HDC>(wParam));
        return;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc)
        draw(window, dc);
    // Runs even without a DC, pairing with the BeginPaint above.
    EndPaint(window, &paint);
}

}  // namespace marlevo::controls

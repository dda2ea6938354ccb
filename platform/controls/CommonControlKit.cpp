#include "platform/controls/CommonControlKit.h"

#include <map>
#include <mutex>

namespace marlevo::controls {

void* StatePointer(HWND window)
{
    return reinterpret_cast<void*>(GetWindowLongPtrA(window, 0));
}

void SetStatePointer(HWND window, void* state)
{
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
}

void RegisterControlClass(const char* name, WNDPROC procedure, UINT classStyle)
{
    WNDCLASSA windowClass{};
    windowClass.style = CS_GLOBALCLASS | classStyle;
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = kStateBytes;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

HWND NotifyTarget(HWND control)
{
    HWND parent = GetParent(control);
    return parent ? parent : GetWindow(control, GW_OWNER);
}

LRESULT SendNotify(HWND control, UINT code, NMHDR& header)
{
    header.hwndFrom = control;
    header.idFrom = UINT_PTR(GetDlgCtrlID(control));
    header.code = code;
    HWND target = NotifyTarget(control);
    if (!target)
        return 0;
    return SendMessageA(target, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT SendNotify(HWND control, UINT code)
{
    NMHDR header{};
    return SendNotify(control, code, header);
}

HFONT MessageFontForDpi(UINT dpi)
{
    static std::mutex lock;
    static std::map<UINT, HFONT>* fonts = new std::map<UINT, HFONT>;  // shared by every control, never freed
    std::lock_guard<std::mutex> guard(lock);
    HFONT& font = (*fonts)[dpi];
    if (!font) {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
            font = CreateFontIndirectA(&metrics.lfMessageFont);
        if (!font)
            font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    return font;
}

HFONT ControlFont(HWND window, HFONT setFont)
{
    if (setFont && GetObjectType(setFont) == OBJ_FONT)
        return setFont;
    return MessageFontForDpi(GetDpiForWindow(window));
}

int ScaleForWindow(HWND window, int pixels)
{
    return MulDiv(pixels, int(GetDpiForWindow(window)), 96);
}

void PaintControl(HWND window, WPARAM givenDc, const std::function<void(HDC)>& draw)
{
    if (givenDc) {
        draw(reinterpret_cast<HDC>(givenDc));
        return;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc)
        draw(dc);
    EndPaint(window, &paint);
}

void Redraw(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
}

}  // namespace marlevo::controls

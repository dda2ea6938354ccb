/*
 * Registers window classes with room for one state pointer, delivers WM_NOTIFY and runs drawing
 * callables for the common controls. Both SendNotify forms end in one synchronous send, so the
 * header can live on the caller's stack and a handler's changes to the record are visible on
 * return.
 */
#include "platform/controls/CommonControlKit.h"

namespace marlevo::controls {

void RegisterCommonControlClass(const char* name, WNDPROC procedure, UINT classStyle)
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
    // GetParent gives null for an owned overlapped window, so the owner is looked up separately.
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

void PaintControl(HWND window, WPARAM givenDc, const std::function<void(HDC)>& draw)
{
    // A DC from the caller is drawn into directly, without validating the window's update region.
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

// The floating frame of a bar just torn off a menu follows the mouse, held
// 5 pixels below the middle of its top edge, until the button is released.
#include <afx.h>

#include "toolkit/docking/KTBaseControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"

namespace {

constexpr int kCursorDepth = 5;

void DispatchPendingPaints()
{
    MSG message{};
    while (::PeekMessage(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&message);
}

// The screen point of a mouse message sent to the window holding the capture.
CPoint ScreenPointOf(const MSG& message)
{
    POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    ::ClientToScreen(message.hwnd, &point);
    return CPoint(point);
}

}  // namespace

BOOL CKTMiniFrameWnd::TearOffPopupMenu(CWnd* menu)
{
    CKTBaseControlBar* bar = GetControlBar();
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return FALSE;
    const HWND menuWindow = menu != nullptr ? menu->GetSafeHwnd() : nullptr;
    if (menuWindow != nullptr) ::ShowWindow(menuWindow, SW_HIDE);
    DispatchPendingPaints();
    if (::GetCapture() != nullptr) {
        // Not left hidden for good: the menu is still the user's.
        if (menuWindow != nullptr && ::IsWindow(menuWindow)) ::ShowWindow(menuWindow, SW_SHOWNOACTIVATE);
        return FALSE;
    }

    const HWND barWindow = bar->GetSafeHwnd();
    ::SetCapture(barWindow);
    CRect frame;
    GetWindowRect(frame);
    const CPoint grip(frame.Width() / 2, kCursorDepth);
    ::SetCursorPos(frame.left + grip.x, frame.top + grip.y);

    BOOL success = FALSE;
    MSG message{};
    while (::GetCapture() == barWindow) {
        if (!::GetMessage(&message, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (message.message == WM_MOUSEMOVE) {
            const CPoint cursor = ScreenPointOf(message);
            SetWindowPos(nullptr, cursor.x - grip.x, cursor.y - grip.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (message.message == WM_LBUTTONUP) {
            success = TRUE;
            break;
        } else if (message.message == WM_RBUTTONDOWN ||
                   (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)) {
            break;
        } else if (message.message != WM_KEYDOWN) {
            ::TranslateMessage(&message);
            ::DispatchMessage(&message);
        }
    }
    if (::GetCapture() == barWindow) ::ReleaseCapture();

    if (!success) {
        if (menuWindow != nullptr && ::IsWindow(menuWindow)) ::ShowWindow(menuWindow, SW_SHOWNOACTIVATE);
        return FALSE;
    }
    if (menuWindow != nullptr && ::IsWindow(menuWindow)) ::SendMessage(menuWindow, WM_CLOSE, 0, 0);
    CWnd* topLevel = GetTopLevelFrame();
    if (topLevel == nullptr && GetParent() != nullptr) topLevel = GetParent()->GetTopLevelFrame();
    if (topLevel != nullptr) topLevel->SetFocus();
    return TRUE;
}

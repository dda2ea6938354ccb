/*
 * Shows a small popup with an optional icon, a bold title and wrapped text near a given screen
 * point. ShowEditBalloon creates the window hidden, attaches a heap-allocated Balloon to it,
 * measures the contents, moves the popup inside the monitor's work area and only then shows it.
 * Painting repeats the same layout from the attached Balloon, so the measuring and drawing code
 * must change together. The window owns that record and frees it on WM_NCDESTROY, however it comes
 * to be closed.
 */
#include "platform/controls/EditBalloon.h"

#include <algorithm>
#include <mutex>

#include "platform/controls/ControlCommon.h"
#include "platform/controls/EditMessages.h"

namespace marlevo::controls {
namespace {

constexpr char kClassName[] = "EditBalloonTip";

struct Balloon {
    std::string title;
    std::string text;
    int icon = TTI_NONE;
};

LPCSTR IconName(int icon)
{
    switch (icon) {
    case TTI_INFO: return IDI_INFORMATION;
    case TTI_WARNING: return IDI_WARNING;
    case TTI_ERROR: return IDI_ERROR;
    default: return nullptr;
    }
}

int Padding(HWND window)
{
    return ScaleForWindow(window, 6);
}

int IconSize(HWND window)
{
    return ScaleForWindow(window, 16);
}

// The title's font: the UI font in bold (the caller deletes it).
HFONT CreateTitleFont(HWND window)
{
    LOGFONTA font{};
    // Copies the UI font's description and changes only the weight, so face and height match the
    // body text.
    GetObjectA(ControlFont(window, nullptr), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    return CreateFontIndirectA(&font);
}

// The title's size in the title font.
RECT MeasureTitle(HWND window, HDC dc, const std::string& title)
{
    RECT rect{0, 0, 0, 0};
    // An empty title measures zero by zero, so callers can add its size without a special case.
    if (title.empty())
        return rect;
    HFONT font = CreateTitleFont(window);
    HGDIOBJ old = SelectObject(dc, font);
    DrawTextA(dc, title.c_str(), int(title.size()), &rect, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(font);
    return rect;
}

void PaintBalloon(HWND window, HDC dc)
{
    const auto* balloon = StateOf<Balloon>(window);
    // The window exists briefly before its Balloon is attached, so there may be nothing to draw
    // yet.
    if (!balloon)
        return;
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    SavedDc saved(dc);
    SelectObject(dc, ControlFont(window, nullptr));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    const int pad = Padding(window);
    int x = pad;
    if (LPCSTR name = IconName(balloon->icon)) {
        if (HICON icon = LoadIconA(nullptr, name))
            DrawIconEx(dc, pad, pad, icon, IconSize(window), IconSize(window), 0, nullptr, DI_NORMAL);
        // The room is taken even if the icon fails to load, matching the width ShowEditBalloon
        // reserved. At 96 DPI the text then starts at 6 + 16 + 6 = 28.
        x += IconSize(window) + pad;
    }
    RECT area{x, pad, client.right - pad, client.bottom - pad};
    if (!balloon->title.empty()) {
        const RECT measured = MeasureTitle(window, dc, balloon->title);
        HFONT font = CreateTitleFont(window);
        HGDIOBJ old = SelectObject(dc, font);
        DrawTextA(dc, balloon->title.c_str(), int(balloon->title.size()), &area, DT_NOPREFIX);
        SelectObject(dc, old);
        DeleteObject(font);
        // The measured rectangle starts at 0, so its bottom is the title's height. Half a padding
        // separates title and text, as in the height computed by ShowEditBalloon.
        area.top += measured.bottom + pad / 2;
    }
    DrawTextA(dc, balloon->text.c_str(), int(balloon->text.size()), &area, DT_WORDBREAK | DT_NOPREFIX);
}

LRESULT CALLBACK BalloonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCDESTROY:
        delete StateOf<Balloon>(window);
        // Cleared after the delete so that a later lookup finds null and not a freed record.
        AttachState(window, nullptr);
        break;
    case WM_PAINT: PaintMessage(window, wParam, PaintBalloon); return 0;
    case WM_PRINTCLIENT: PaintBalloon(window, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return 1;
    // A click must not activate the popup, or the edit would lose the focus.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_LBUTTONDOWN: DestroyWindow(window); return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterBalloonClass()
{
    // The window class is registered on first use, and once even if several threads get here
    // together.
    static std::once_flag once;
    std::call_once(once, [] { RegisterControlClass(kClassName, BalloonProc); });
}

}  // namespace

HWND ShowEditBalloon(HWND edit, POINT tip, const std::string& title, const std::string& text, int icon)
{
    RegisterBalloonClass();
    // Created without WS_VISIBLE and with a placeholder size, since measuring needs a window
    // first. Being its owner, the edit takes the balloon along when it is destroyed.
    HWND balloon = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP,
                                   tip.x, tip.y, 10, 10, edit, nullptr, nullptr, nullptr);
    if (!balloon)
        return nullptr;
    AttachState(balloon, new Balloon{title, text, icon});
    // Size: the wider of title and text (text wraps at a third of the screen), plus the icon.
    HDC dc = GetDC(balloon);
    HGDIOBJ old = SelectObject(dc, ControlFont(balloon, nullptr));
    const int pad = Padding(balloon);
    RECT textRect{0, 0, std::max(GetSystemMetrics(SM_CXSCREEN) / 3, 100), 0};
    DrawTextA(dc, text.c_str(), int(text.size()), &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    const RECT titleRect = MeasureTitle(balloon, dc, title);
    SelectObject(dc, old);
    ReleaseDC(balloon, dc);
    const int iconWidth = IconName(icon) ? IconSize(balloon) + pad : 0;
    // With an icon at 96 DPI, a text of 200 by 32 and a title of 80 by 16, the width is 22 + 200 +
    // 12 = 234 and the height is 32 + 16 + 3 + 12 = 63.
    const int width = iconWidth + std::max(textRect.right, titleRect.right) + 2 * pad;
    const int height = std::max(textRect.bottom + titleRect.bottom + (title.empty() ? 0 : pad / 2),
                                IconName(icon) ? IconSize(balloon) : 0) + 2 * pad;
    // Whole inside the work area of the caret's monitor.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    POINT place = tip;
    if (GetMonitorInfoA(MonitorFromPoint(tip, MONITOR_DEFAULTTONEAREST), &monitor)) {
        // The lower bound is applied last, so a balloon larger than the work area keeps its left
        // and top edges visible. With a right edge at 1920 and a width of 234, a tip at 1800 moves
        // to 1686.
        place.x = std::max(monitor.rcWork.left, std::min<LONG>(place.x, monitor.rcWork.right - width));
        place.y = std::max(monitor.rcWork.top, std::min<LONG>(place.y, monitor.rcWork.bottom - height));
    }
    SetWindowPos(balloon, HWND_TOPMOST, place.x, place.y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return balloon;
}

}  // namespace marlevo::controls

/*
 * Drives a single-tool tooltip that a view keeps over the label under the mouse. The tool starts
 * with an empty rectangle, follows the items, and sees the mouse only through relayed messages.
 * Its text comes by callback: the view recognises the request, may ask its parent for a text, and
 * answers with a string it keeps itself. No state is held here; callers pass the tip and view
 * handles each time.
 */
#include "platform/controls/ItemTip.h"

#include <commctrl.h>

#include <vector>

#include "platform/controls/CommonControlKit.h"


namespace marlevo::controls {
namespace {

// Window and id together identify the tool, so adding it and moving it must both start from here.
TOOLINFOA ToolOf(HWND view)
{
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.hwnd = view;
    info.uId = kItemTipTool;
    return info;
}

}  // namespace

HWND CreateItemTip(HWND view)
{
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                               view, nullptr, nullptr, nullptr);
    if (!tip)
        return nullptr;
    TOOLINFOA info = ToolOf(view);
    // The tip can lie right over the label, so mouse messages that hit it have to pass through to
    // the view.
    info.uFlags = TTF_TRANSPARENT;
    info.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    return tip;
}

void MoveItemTip(HWND tip, HWND view, const RECT& rect)
{
    if (!tip || !IsWindow(tip))
        return;
    SendMessageA(tip, TTM_POP, 0, 0);
    TOOLINFOA info = ToolOf(view);
    info.rect = rect;
    SendMessageA(tip, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&info));
}

void RelayToItemTip(HWND tip, HWND view, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!tip || !IsWindow(tip))
        return;
    MSG relayed{view, message, wParam, lParam, GetTickCount(), {}};
    GetCursorPos(&relayed.pt);
    SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

bool IsItemTipRequest(HWND tip, const NMHDR* header)
{
    return tip && header && header->hwndFrom == tip && header->code == TTN_GETDISPINFOA &&
           header->idFrom == kItemTipTool;
}

std::string AskInfoTip(HWND view, UINT code, NMHDR& header, LPSTR& text, int& size, const std::string& prefill)
{
    std::vector<char> buffer(kInfoTipSize, '\0');
    prefill.copy(buffer.data(), buffer.size() - 1);
    text = buffer.data();
    size = int(buffer.size());
    SendNotify(view, code, header);
    // Ends the text even if the parent filled all 1024 bytes without a terminator.
    buffer.back() = '\0';
    // The buffer dies on return, so the notification must not keep pointing into it.
    text = nullptr;
    return buffer.data();
}

void AnswerItemTip(const NMHDR* header, const std::string& text, HFONT font)
{
    SendMessageA(header->hwndFrom, WM_SETFONT, WPARAM(font), FALSE);
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(const_cast<NMHDR*>(header));
    info->szText[0] = '\0';
    // Only the pointer is handed over, which is why a temporary string won't do.
    info->lpszText = const_cast<char*>(text.c_str());
}

bool IsItemTipShow(HWND tip, const NMHDR* header)
{
    return tip && header && header->hwndFrom == tip && header->code == TTN_SHOW && header->idFrom == kItemTipTool;
}

void PlaceItemTipOver(HWND tip, HWND view, const RECT& text)
{
    RECT window = text;
    MapWindowPoints(view, nullptr, reinterpret_cast<POINT*>(&window), 2);
    // TRUE turns a text box into the window rectangle around it, adding the tip's borders and
    // margins.
    SendMessageA(tip, TTM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&window));
    SetWindowPos(tip, nullptr, window.left, window.top, window.right - window.left, window.bottom - window.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
}

}  // namespace marlevo::controls

/*
 * Turns the notifications and pin clicks that reach a parent window into short texts, kept in one
 * list in order. WindowProc builds the text, lets the base class handle the message, then stores
 * the text and runs the callback. Take hands the list over and leaves it empty, so each check sees
 * only what came since the last one.
 */
#include "ListBoxTestSupport.h"

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/controls/KTCheckListBox.h"
#include "toolkit/controls/KTControlMessages.h"

namespace controls_test {

BOOL RecordingParent::Make(CWnd& stageParent)
{
    CRect rect;
    stageParent.GetClientRect(rect);
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, HBRUSH(COLOR_BTNFACE + 1)), "owner",
                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, &stageParent, 1);
}

std::vector<std::string> RecordingParent::Take()
{
    std::vector<std::string> taken;
    taken.swap(events);
    return taken;
}

LRESULT RecordingParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    std::string event;
    // A control's notification carries its window in lParam; menu and accelerator commands have 0
    // there and are passed over.
    if (message == WM_COMMAND && lParam != 0) {
        switch (HIWORD(wParam)) {
        case LBN_SELCHANGE: event = "sel "; break;
        case LBN_DBLCLK: event = "dblclk "; break;
        case CKTCheckListBox::kCheckChange: event = "check "; break;
        default: break;
        }
        if (!event.empty()) event += std::to_string(LOWORD(wParam));
    } else if (message == VIVI_ON_CLICK_LISTBOX_PIN) {
        event = "pin " + std::to_string(wParam) + " " + std::to_string(lParam);
    }
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (!event.empty()) {
        // Stored before the callback runs, so a callback that calls Take finds its own event in
        // the list.
        events.push_back(event);
        if (onEvent) onEvent(event);
    }
    return result;
}

}  // namespace controls_test

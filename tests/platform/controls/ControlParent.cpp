/*
 * Turns what child controls send their parent into a readable log and settable answers. The
 * constructor routes the parent window's messages to Handle, which logs notifications, scroll and
 * context menu messages as text, copies owner-draw records and sets the reply. A test creates a
 * control with Child, drives it, then calls Take to read the events and empty the log. Replies to
 * WM_NOTIFY come from the table filled through Answer, and onNotify can act while the control
 * still waits for that reply.
 */
#include "ControlParent.h"

namespace marlevo::testkit {

std::string NotifyName(UINT code)
{
    static const std::map<UINT, const char*> names = {
        {NM_CLICK, "NM_CLICK"},
        {NM_RCLICK, "NM_RCLICK"},
        {NM_DBLCLK, "NM_DBLCLK"},
        {NM_SETFOCUS, "NM_SETFOCUS"},
        {NM_KILLFOCUS, "NM_KILLFOCUS"},
        {TCN_KEYDOWN, "TCN_KEYDOWN"},
        {TCN_SELCHANGE, "TCN_SELCHANGE"},
        {TCN_SELCHANGING, "TCN_SELCHANGING"},
        {UDN_DELTAPOS, "UDN_DELTAPOS"},
        {TTN_GETDISPINFOA, "TTN_GETDISPINFO"},
        {TTN_SHOW, "TTN_SHOW"},
        {TTN_POP, "TTN_POP"},
        {HDN_ITEMCHANGINGA, "HDN_ITEMCHANGING"},
        {HDN_ITEMCHANGEDA, "HDN_ITEMCHANGED"},
        {HDN_ITEMCLICKA, "HDN_ITEMCLICK"},
        {HDN_DIVIDERDBLCLICKA, "HDN_DIVIDERDBLCLICK"},
        {HDN_BEGINTRACKA, "HDN_BEGINTRACK"},
        {HDN_ENDTRACKA, "HDN_ENDTRACK"},
        {HDN_TRACKA, "HDN_TRACK"},
        {IPN_FIELDCHANGED, "IPN_FIELDCHANGED"},
        {NM_RETURN, "NM_RETURN"},
        {NM_CUSTOMDRAW, "NM_CUSTOMDRAW"},
        {TVN_SELCHANGINGA, "TVN_SELCHANGING"},
        {TVN_SELCHANGEDA, "TVN_SELCHANGED"},
        {TVN_GETDISPINFOA, "TVN_GETDISPINFO"},
        {TVN_ITEMEXPANDINGA, "TVN_ITEMEXPANDING"},
        {TVN_ITEMEXPANDEDA, "TVN_ITEMEXPANDED"},
        {TVN_BEGINDRAGA, "TVN_BEGINDRAG"},
        {TVN_DELETEITEMA, "TVN_DELETEITEM"},
        {TVN_BEGINLABELEDITA, "TVN_BEGINLABELEDIT"},
        {TVN_ENDLABELEDITA, "TVN_ENDLABELEDIT"},
        {TVN_KEYDOWN, "TVN_KEYDOWN"},
        {TVN_SINGLEEXPAND, "TVN_SINGLEEXPAND"},
        {LVN_ITEMACTIVATE, "LVN_ITEMACTIVATE"},
        {NM_HOVER, "NM_HOVER"},
        {LVN_ITEMCHANGING, "LVN_ITEMCHANGING"},
        {LVN_ITEMCHANGED, "LVN_ITEMCHANGED"},
        {LVN_INSERTITEM, "LVN_INSERTITEM"},
        {LVN_DELETEITEM, "LVN_DELETEITEM"},
        {LVN_DELETEALLITEMS, "LVN_DELETEALLITEMS"},
        {LVN_BEGINLABELEDITA, "LVN_BEGINLABELEDIT"},
        {LVN_ENDLABELEDITA, "LVN_ENDLABELEDIT"},
        {LVN_COLUMNCLICK, "LVN_COLUMNCLICK"},
        {LVN_BEGINDRAG, "LVN_BEGINDRAG"},
        {LVN_GETDISPINFOA, "LVN_GETDISPINFO"},
        {LVN_KEYDOWN, "LVN_KEYDOWN"},
    };
    const auto found = names.find(code);
    // Notification codes are often negative numbers held in a UINT, so an unlisted one is printed
    // signed: 0xFFFFFFF0 reads "code -16".
    return found != names.end() ? found->second : "code " + std::to_string(int(code));
}

namespace {

std::string ScrollCodeName(int code)
{
    // Indexed by the scroll code itself, so the order is fixed: SB_LINEUP is 0 and SB_ENDSCROLL is
    // 8. Horizontal codes share the numbers, so SB_LINELEFT also reads LINEUP.
    static const char* const names[] = {"LINEUP",   "LINEDOWN", "PAGEUP",  "PAGEDOWN", "THUMBPOSITION",
                                        "THUMBTRACK", "TOP",    "BOTTOM",  "ENDSCROLL"};
    return code >= 0 && code <= 8 ? names[code] : std::to_string(code);
}

}  // namespace

ControlParent::ControlParent(int width, int height)
{
    // Installed before the window exists, so the handler is ready for messages sent during
    // creation. It captures this, so the object must stay where it is.
    m_spy.SetHandler([this](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return Handle(message, wParam, lParam, result);
    });
    m_window = m_spy.Create("parent", WS_POPUP | WS_VISIBLE, 0, 0, width, height);
}

ControlParent::~ControlParent()
{
    // Members are destroyed after this body, so Handle still has its event list if a message
    // arrives while the window goes.
    DestroyWindow(m_window);
}

HWND ControlParent::Child(const char* className, DWORD style, int x, int y, int width, int height, int id,
                          const char* text)
{
    HWND child = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_window,
                                 reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    // Events recorded during creation stay in the log; a test that wants a clean start calls Take
    // first.
    PumpUntilIdle();
    return child;
}

std::vector<std::string> ControlParent::Take()
{
    std::vector<std::string> taken;
    taken.swap(m_events);
    return taken;
}

bool ControlParent::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        m_events.push_back(NotifyName(header->code));
        if (onNotify)
            onNotify(*header);
        // Looked up after onNotify, so the callback can call Answer and still change the reply to
        // this very notification.
        const auto answer = m_answers.find(header->code);
        result = answer != m_answers.end() ? answer->second : 0;
        return true;
    }
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
        // The position is read as a signed 16-bit value, so 0xFFFE becomes -2. A vertical thumb
        // drop at 7 gives "WM_VSCROLL:THUMBPOSITION:7".
        m_events.push_back(std::string(message == WM_HSCROLL ? "WM_HSCROLL:" : "WM_VSCROLL:") +
                           ScrollCodeName(LOWORD(wParam)) + ":" + std::to_string(short(HIWORD(wParam))));
        result = 0;
        return true;
    }
    if (message == WM_CONTEXTMENU) {
        m_events.push_back("WM_CONTEXTMENU");
        result = 0;
        return true;
    }
    if (message == WM_DRAWITEM) {
        // Copied because lParam points to the sender's record. The hDC in the copy is meant for
        // drawing only while the message is being handled.
        drawItems.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    }
    return false;
}

POINT ScreenPoint(HWND window, int x, int y)
{
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
}

}  // namespace marlevo::testkit

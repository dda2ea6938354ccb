/*
 * Records what test windows receive and gives them a controlled desktop to run on. Windows made
 * with Create run Procedure, which appends a record to the spy in g_spy, offers the message to the
 * handler and otherwise falls back to DefWindowProcA; tests then read the records with Take or
 * Count. A spy must exist before its windows are made, since its constructor registers their
 * classes and sets g_spy. PumpUntilIdle moves queued messages into the windows, while
 * HeadlessDesktop replaces process-wide screen, clock and input state, so it has to outlive the
 * work that depends on them.
 */
#include "platform/testkit/MessageSpy.h"

#include <algorithm>
#include <cstdio>

#include "platform/afxwin/AfxMsg.h"
#include "platform/base/VirtualClock.h"
#include "platform/display/Screen.h"
#include "platform/user/Gesture.h"
#include "platform/user/Inject.h"
#include "platform/user/SystemProfile.h"
#include "platform/user/WinEvent.h"

namespace marlevo::testkit {
namespace {

constexpr ULONGLONG kVirtualStart = 1000000;
MessageSpy* g_spy = nullptr;  // the spy of the running test (tests are single-threaded)

std::string WindowName(HWND window)
{
    // Through the default procedure: a WM_GETTEXT sent to the window would itself be spied.
    char name[64] = {};
    // The buffer holds 63 characters and the terminator. Keep window names within that, or the
    // records made here carry a shortened name that Count does not match.
    DefWindowProcA(window, WM_GETTEXT, sizeof name, reinterpret_cast<LPARAM>(name));
    return name;
}

void RegisterClasses()
{
    // The initializer of a static local runs once per process, so each new spy can call this
    // without registering the classes twice.
    static const bool done = [] {
        WNDCLASSA spied{};
        // With CS_DBLCLKS the second press of a double click arrives as WM_LBUTTONDBLCLK; in the
        // plain class it is another WM_LBUTTONDOWN.
        spied.style = CS_DBLCLKS;
        spied.lpfnWndProc = &MessageSpy::Procedure;
        // A class takes a system colour index plus one in place of a brush handle; the added one
        // keeps index 0 apart from a null brush.
        spied.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(5 + 1));  // the window colour
        spied.lpszClassName = MessageSpy::ClassName();
        RegisterClassA(&spied);
        WNDCLASSA plain{};
        plain.lpfnWndProc = &MessageSpy::Procedure;
        plain.lpszClassName = MessageSpy::PlainClassName();
        RegisterClassA(&plain);
        return true;
    }();
    (void)done;
}

}  // namespace

std::string MessageName(UINT message)
{
    // A message added here changes how its records read, so tests that compare against its hex
    // form must change with it.
    static const std::map<UINT, const char*> kNames = {
        {WM_IDLEUPDATECMDUI, "WM_IDLEUPDATECMDUI"}, {WM_KICKIDLE, "WM_KICKIDLE"}, {WM_SIZEPARENT, "WM_SIZEPARENT"},
        {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"}, {WM_SETREDRAW, "WM_SETREDRAW"}, {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"}, {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"}, {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_CANCELMODE, "WM_CANCELMODE"},
        {WM_SETCURSOR, "WM_SETCURSOR"}, {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_CONTEXTMENU, "WM_CONTEXTMENU"}, {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"}, {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCPAINT, "WM_NCPAINT"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"}, {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"}, {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"}, {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_TIMER, "WM_TIMER"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"}, {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_MOUSELEAVE, "WM_MOUSELEAVE"}, {WM_NCMOUSELEAVE, "WM_NCMOUSELEAVE"},
        {WM_MOUSEHOVER, "WM_MOUSEHOVER"}, {WM_NCMOUSEHOVER, "WM_NCMOUSEHOVER"},
        {WM_CHANGEUISTATE, "WM_CHANGEUISTATE"}, {WM_UPDATEUISTATE, "WM_UPDATEUISTATE"},
        {WM_QUERYUISTATE, "WM_QUERYUISTATE"},
        {WM_PRINT, "WM_PRINT"}, {WM_PRINTCLIENT, "WM_PRINTCLIENT"}, {WM_STYLECHANGING, "WM_STYLECHANGING"},
        {WM_STYLECHANGED, "WM_STYLECHANGED"}, {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
        {WM_COMMAND, "WM_COMMAND"}, {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"}, {WM_UNINITMENUPOPUP, "WM_UNINITMENUPOPUP"},
        {WM_MENUSELECT, "WM_MENUSELECT"}, {WM_ENTERMENULOOP, "WM_ENTERMENULOOP"}, {WM_EXITMENULOOP, "WM_EXITMENULOOP"},
        {WM_ENTERIDLE, "WM_ENTERIDLE"}, {WM_MENUCHAR, "WM_MENUCHAR"}, {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"},
        {WM_SETTINGCHANGE, "WM_SETTINGCHANGE"}, {WM_DPICHANGED, "WM_DPICHANGED"},
        {WM_DPICHANGED_BEFOREPARENT, "WM_DPICHANGED_BEFOREPARENT"}, {WM_DPICHANGED_AFTERPARENT, "WM_DPICHANGED_AFTERPARENT"},
        {WM_RENDERFORMAT, "WM_RENDERFORMAT"}, {WM_DESTROYCLIPBOARD, "WM_DESTROYCLIPBOARD"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"}, {WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE"}, {WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE"},
        {WM_SIZING, "WM_SIZING"}, {WM_MOVING, "WM_MOVING"}, {WM_INITMENU, "WM_INITMENU"},
        {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"}};
    auto it = kNames.find(message);
    if (it != kNames.end())
        return it->second;
    // Ids without an entry are padded to four digits, so 1024 gives 0x0400. The longest result, 0x
    // and eight digits, fits the buffer.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", message);
    return hex;
}

MessageSpy::MessageSpy()
{
    RegisterClasses();
    // The newest spy takes over: windows that already exist report to it from now on, because
    // Procedure looks only at g_spy.
    g_spy = this;
}

MessageSpy::~MessageSpy()
{
    // An older spy that goes first must not disconnect a newer one. When the newest goes, no spy
    // is active, even if an older one still lives.
    if (g_spy == this)
        g_spy = nullptr;
}

const char* MessageSpy::ClassName()
{
    return "MarlevoSpyWindow";
}

const char* MessageSpy::PlainClassName()
{
    return "MarlevoSpyPlainWindow";
}

HWND MessageSpy::Create(const char* name, DWORD style, int x, int y, int width, int height, HWND parent, DWORD exStyle,
                        const char* className)
{
    m_creating = name;  // names the messages that come before WM_NCCREATE
    return CreateWindowExA(exStyle, className ? className : ClassName(), name, style, x, y, width, height, parent,
                           nullptr, nullptr, nullptr);
}

LRESULT CALLBACK MessageSpy::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_spy) {
        // The default handling of WM_NCCREATE is what stores the window's text, so at this point
        // the name can only come from the create structure.
        std::string name = message == WM_NCCREATE ? std::string(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpszName)
                                                  : WindowName(window);
        // m_creating is not cleared after creation, so a window whose text is empty is later
        // recorded under the name last passed to Create.
        if (name.empty())
            name = g_spy->m_creating;
        // Recorded before the handler runs, so messages that the handler itself causes come after
        // this one and the records keep the order of arrival.
        g_spy->m_records.push_back(Record{name, message});
        LRESULT result = 0;
        // When the handler returns false, whatever it put in result is dropped and the default
        // procedure answers.
        if (g_spy->m_handler && g_spy->m_handler(window, message, wParam, lParam, result))
            return result;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<std::string> MessageSpy::Take()
{
    // An empty list means no filter.
    return Take({});
}

std::vector<std::string> MessageSpy::Take(const std::vector<UINT>& messages)
{
    std::vector<std::string> out;
    for (const Record& record : m_records)
        if (messages.empty() || std::find(messages.begin(), messages.end(), record.message) != messages.end())
            out.push_back(record.window + ":" + MessageName(record.message));
    // Drops the records the filter left out as well, so a second Take with another filter sees
    // only newer messages.
    m_records.clear();
    return out;
}

void MessageSpy::Clear()
{
    m_records.clear();
}

int MessageSpy::Count(const std::string& name, UINT message) const
{
    // Reads without clearing, so several counts can be made over the same records.
    return int(std::count_if(m_records.begin(), m_records.end(),
                             [&](const Record& r) { return r.window == name && r.message == message; }));
}

int PumpUntilIdle(int limit)
{
    int count = 0;
    MSG message;
    while (count < limit && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Taking WM_QUIT off the queue would hide it from an outer loop, so it is posted again
            // with its exit code. It is not counted.
            PostQuitMessage(int(message.wParam));
            break;
        }
        // A translated key press posts WM_CHAR to the same queue, so one key can add two to the
        // count.
        TranslateMessage(&message);
        DispatchMessageA(&message);
        ++count;
    }
    return count;
}

HeadlessDesktop::HeadlessDesktop(int width, int height, int dpi)
{
    display::ScreenConfig config;
    // The second rectangle stops 20 pixels short of the bottom: the default 320 by 240 screen
    // gives 320 by 220.
    config.monitors = {{RECT{0, 0, width, height}, RECT{0, 0, width, height - 20}, dpi, true}};
    display::Screen::instance().configure(config);
    // Each desktop starts its clock at the same value, so readings repeat from test to test.
    base::UseVirtualClock(kVirtualStart);
    user::ResetInputState();
    user::ResetUserProfile();
    user::ResetWinEvents();
    user::ResetGestures();
}

HeadlessDesktop::~HeadlessDesktop()
{
    // Clears what the test left behind. The screen goes back to a default configuration, not to
    // the one before, so desktops cannot be nested.
    user::ResetWinEvents();
    user::ResetGestures();
    user::ResetInputState();
    user::ResetUserProfile();
    base::UseRealClock();
    display::Screen::instance().configure(display::ScreenConfig());
}

void HeadlessDesktop::AdvanceTime(DWORD milliseconds)
{
    base::AdvanceVirtualClock(milliseconds);
}

COLORREF HeadlessDesktop::Pixel(int x, int y)
{
    return display::Screen::instance().screenPixel(x, y);
}

}  // namespace marlevo::testkit

/*
 * Answers the messages a dialog manager sends to its controls and keeps a text record of some of
 * them. One procedure, SpyProc, serves the five window classes: KindProc fixes the kind at compile
 * time, SpyProc deals with creation, font and focus itself, and the handler of the kind gets the
 * rest, with DefWindowProcA taking what it leaves. What a control remembers sits in one map keyed
 * by window handle, and the records go to one shared log. RegisterSpyControls has to run before a
 * dialog names these classes.
 */
#include "tests/platform/dialog/SpyControls.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace dialogtest {

namespace {

enum class Kind { Button, Edit, Static, List, Combo };

struct SpyState {
    UINT check = BST_UNCHECKED;
    std::vector<std::string> items;
    int selected = -1;
    int limit = 0;
    std::vector<BYTE> creationData;
};

// operator[] makes an empty entry for a window not seen yet, so the handlers need no set-up step.
// A reference to an entry stays valid while others are added, as std::map does not move its nodes.
std::map<HWND, SpyState>& States()
{
    static std::map<HWND, SpyState> states;
    return states;
}

void Log(HWND window, const std::string& what)
{
    SpyLog().push_back(std::to_string(GetDlgCtrlID(window)) + ":" + what);
}

void Notify(HWND window, WORD code)
{
    // SendMessage returns only after the parent has handled the command, so whatever the parent
    // may read back has to be stored before this call.
    SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code), LPARAM(window));
}

UINT ButtonCode(HWND window)
{
    // The button types are numbers, not separate flags: BS_DEFPUSHBUTTON is 1 and
    // BS_AUTORADIOBUTTON is 9, so testing single bits would mix them up.
    switch (GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

// An automatic radio button clears the others of its group.
void CheckAutoRadio(HWND window)
{
    HWND dialog = GetParent(window);
    HWND first = window;
    // Goes back to the sibling that opens the group, which is the clicked button itself if it has
    // WS_GROUP. With automatic radio buttons A (WS_GROUP), B, C and D (WS_GROUP), a click on C
    // goes back to A; the loop below then clears A and B, checks C and stops at D.
    for (int n = 0; n < 256 && !(GetWindowLongA(first, GWL_STYLE) & WS_GROUP); ++n) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    HWND button = first;
    for (int n = 0; button && n < 256; ++n, button = GetWindow(button, GW_HWNDNEXT)) {
        if (button != first && (GetWindowLongA(button, GWL_STYLE) & WS_GROUP))
            break;
        if ((GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            States()[button].check = button == window ? BST_CHECKED : BST_UNCHECKED;
    }
    (void)dialog;
}

void Click(HWND window)
{
    Log(window, "click");
    const DWORD type = GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK;
    // The XOR flips between unchecked (0) and checked (1). The new state is stored before
    // BN_CLICKED goes out, so a BM_GETCHECK sent from the parent's handler gets it.
    if (type == BS_AUTOCHECKBOX)
        States()[window].check ^= BST_CHECKED;
    else if (type == BS_AUTORADIOBUTTON)
        CheckAutoRadio(window);
    Notify(window, BN_CLICKED);
}

LRESULT ButtonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = true;
    SpyState& state = States()[window];
    switch (message) {
    case WM_GETDLGCODE: return ButtonCode(window);
    case BM_GETCHECK: return state.check;
    case BM_SETCHECK: state.check = UINT(wParam); return 0;
    case BM_CLICK: Click(window); return 0;
    case BM_SETSTYLE:
        Log(window, (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? "default" : "not default");
        // Swaps the low word, which holds the button type, and keeps the WS_ bits above it:
        // 0x50010001 with wParam 0 becomes 0x50010000. ButtonCode reads this style, so the next
        // WM_GETDLGCODE reports the new type.
        SetWindowLongA(window, GWL_STYLE, LONG((GetWindowLongA(window, GWL_STYLE) & ~0xFFFFu) | (wParam & 0xFFFFu)));
        return 0;
    default: *handled = false; return 0;
    }
    (void)lParam;
}

LRESULT EditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = true;
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_SETSEL: Log(window, "setsel " + std::to_string(int(wParam)) + " " + std::to_string(int(lParam))); return 0;
    case EM_LIMITTEXT: States()[window].limit = int(wParam); return 0;
    case WM_SETTEXT: {
        // DefWindowProcA stores the text first, so a handler of EN_CHANGE that reads the control
        // finds the new text.
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        Notify(window, EN_CHANGE);
        return result;
    }
    default: *handled = false; return 0;
    }
}

// The list messages, whether they come as LB_* or CB_*.
LRESULT ListMessage(HWND window, bool combo, UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = true;
    SpyState& state = States()[window];
    const auto text = [&] { return std::string(reinterpret_cast<LPCSTR>(lParam)); };
    // Looks from the first item on and respects case. With the items "Alpha" and "Beta", "Be"
    // gives 1 as a prefix and -1 as an exact match; -1 equals both LB_ERR and CB_ERR.
    const auto find = [&](bool exact) -> LRESULT {
        const std::string wanted = text();
        for (size_t i = 0; i < state.items.size(); ++i) {
            const std::string& item = state.items[i];
            if (exact ? item == wanted : item.compare(0, wanted.size(), wanted) == 0)
                return LRESULT(i);
        }
        return -1;
    };
    const UINT base = combo ? 0 : 1;
    const auto is = [&](UINT comboMessage, UINT listMessage) { return message == (base ? listMessage : comboMessage); };
    if (message == WM_GETDLGCODE)
        return DLGC_WANTARROWS | (combo ? DLGC_WANTCHARS : 0);
    if (is(CB_ADDSTRING, LB_ADDSTRING)) {
        state.items.push_back(text());
        return LRESULT(state.items.size() - 1);
    }
    if (is(CB_GETCURSEL, LB_GETCURSEL))
        return state.selected;
    if (is(CB_SETCURSEL, LB_SETCURSEL)) {
        const int index = int(wParam);
        // An index out of range, -1 included, clears the selection: with two items, 1 is kept and
        // 5 becomes -1.
        state.selected = index >= 0 && size_t(index) < state.items.size() ? index : -1;
        return state.selected;
    }
    if (is(CB_GETLBTEXTLEN, LB_GETTEXTLEN))
        return wParam < state.items.size() ? LRESULT(state.items[wParam].size()) : -1;
    if (is(CB_GETLBTEXT, LB_GETTEXT)) {
        if (wParam >= state.items.size())
            return -1;
        // Writes the text and its terminator, one byte more than the length reported, so the
        // caller's buffer must hold length plus one.
        lstrcpyA(reinterpret_cast<LPSTR>(lParam), state.items[wParam].c_str());
        return LRESULT(state.items[wParam].size());
    }
    if (is(CB_SELECTSTRING, LB_SELECTSTRING)) {
        const LRESULT index = find(false);
        if (index >= 0)
            state.selected = int(index);
        return index;
    }
    if (is(CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT))
        return find(true);
    if (combo && message == CB_LIMITTEXT) {
        state.limit = int(wParam);
        return TRUE;
    }
    *handled = false;
    return 0;
}

LRESULT CALLBACK SpyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Kind kind)
{
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (const auto* data = static_cast<const BYTE*>(create->lpCreateParams)) {
            // The data opens with a WORD that counts the bytes after it, and both are kept: a size
            // of 3 stores 5 bytes. memcpy reads it because the pointer need not be aligned for a
            // WORD.
            WORD size = 0;
            std::memcpy(&size, data, sizeof size);
            States()[window].creationData.assign(data, data + size + sizeof size);
        }
        return 0;
    }
    case WM_SETFONT: Log(window, "setfont"); return 0;
    case WM_SETFOCUS: Log(window, "focus"); return 0;
    case WM_NCDESTROY: States().erase(window); break;
    default: break;
    }
    bool handled = false;
    LRESULT result = 0;
    switch (kind) {
    case Kind::Button: result = ButtonMessage(window, message, wParam, lParam, &handled); break;
    case Kind::Edit: result = EditMessage(window, message, wParam, lParam, &handled); break;
    case Kind::Static:
        handled = message == WM_GETDLGCODE;
        result = DLGC_STATIC;
        break;
    case Kind::List: result = ListMessage(window, false, message, wParam, lParam, &handled); break;
    case Kind::Combo: result = ListMessage(window, true, message, wParam, lParam, &handled); break;
    }
    return handled ? result : DefWindowProcA(window, message, wParam, lParam);
}

// A WNDPROC has no parameter for the kind, so each kind gets a function of its own and is known
// from the very first message, before any state exists.
template <Kind kind>
LRESULT CALLBACK KindProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SpyProc(window, message, wParam, lParam, kind);
}

void Register(LPCSTR name, WNDPROC procedure)
{
    WNDCLASSA spyClass{};
    spyClass.lpfnWndProc = procedure;
    spyClass.lpszClassName = name;
    RegisterClassA(&spyClass);
}

}  // namespace

std::vector<std::string>& SpyLog()
{
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> TakeSpyLog()
{
    std::vector<std::string> taken;
    taken.swap(SpyLog());
    return taken;
}

void RegisterSpyControls()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Register("SpyButton", &KindProc<Kind::Button>);
    Register("SpyEdit", &KindProc<Kind::Edit>);
    Register("SpyStatic", &KindProc<Kind::Static>);
    Register("SpyList", &KindProc<Kind::List>);
    Register("SpyCombo", &KindProc<Kind::Combo>);
}

std::vector<BYTE> CreationDataOf(HWND control)
{
    // Uses find rather than operator[], so that asking about an unknown window adds no entry.
    auto it = States().find(control);
    return it == States().end() ? std::vector<BYTE>{} : it->second.creationData;
}

std::vector<std::string> ItemsOf(HWND control)
{
    auto it = States().find(control);
    return it == States().end() ? std::vector<std::string>{} : it->second.items;
}

int LimitOf(HWND control)
{
    auto it = States().find(control);
    return it == States().end() ? 0 : it->second.limit;
}

}  // namespace dialogtest

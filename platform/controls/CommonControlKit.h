// What the common controls share: a per-window state object kept in the
// window's extra bytes, WM_NOTIFY to the parent, the font and DPI of a
// control, and painting into the paint DC or a DC the caller gives.
#pragma once

#include <functional>

#include <windows.h>

#include "platform/controls/CommCtrl.h"

namespace marlevo::controls {

// Extra bytes every common control class reserves for its state pointer.
constexpr int kStateBytes = sizeof(void*);

void* StatePointer(HWND window);
void SetStatePointer(HWND window, void* state);

// The control's state, made on WM_NCCREATE and deleted on WM_NCDESTROY by
// StateProcedure; null before and after.
template <class State>
State* StateOf(HWND window)
{
    return static_cast<State*>(StatePointer(window));
}

// Runs the life cycle around a control's own procedure: `handle` only sees
// messages while the state exists.
template <class State>
LRESULT StateProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT (*handle)(HWND, State&, UINT, WPARAM, LPARAM))
{
    if (message == WM_NCCREATE) {
        SetStatePointer(window, new State);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    State* state = StateOf<State>(window);
    if (message == WM_NCDESTROY) {
        SetStatePointer(window, nullptr);
        delete state;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (!state)
        return DefWindowProcA(window, message, wParam, lParam);
    return handle(window, *state, message, wParam, lParam);
}

// Registers a class for a common control with room for its state.
void RegisterControlClass(const char* name, WNDPROC procedure, UINT classStyle = CS_DBLCLKS);

// Who hears of the control: its parent, else its owner.
HWND NotifyTarget(HWND control);

// Fills the header (sender, id, code) and sends WM_NOTIFY to the parent;
// the parent's answer, or 0 when there is none.
LRESULT SendNotify(HWND control, UINT code, NMHDR& header);
LRESULT SendNotify(HWND control, UINT code);

// The font a control draws with: the one WM_SETFONT gave, else the message
// font at the window's DPI (made once per DPI, kept for the process).
HFONT ControlFont(HWND window, HFONT setFont);
HFONT MessageFontForDpi(UINT dpi);

// A length in 96-DPI pixels at the window's DPI.
int ScaleForWindow(HWND window, int pixels);

// Handles WM_PAINT (into wParam's DC when given, else through BeginPaint)
// and WM_PRINTCLIENT with the same drawing.
void PaintControl(HWND window, WPARAM givenDc, const std::function<void(HDC)>& draw);

// Repaints the whole control (no erase), unless drawing is switched off.
void Redraw(HWND window);

}  // namespace marlevo::controls

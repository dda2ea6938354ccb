// What the common controls add to what every control shares
// (ControlCommon.h): a state object's life cycle, WM_NOTIFY to the parent,
// and painting through a callable.
#pragma once

#include <functional>

#include <windows.h>

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ControlCommon.h"

namespace marlevo::controls {

// Runs the life cycle around a control's own procedure: `handle` only sees
// messages while the state exists.
template <class State>
LRESULT StateProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT (*handle)(HWND, State&, UINT, WPARAM, LPARAM))
{
    if (message == WM_NCCREATE) {
        AttachState(window, new State);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    State* state = StateOf<State>(window);
    if (message == WM_NCDESTROY) {
        AttachState(window, nullptr);
        delete state;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (!state)
        return DefWindowProcA(window, message, wParam, lParam);
    return handle(window, *state, message, wParam, lParam);
}

// Registers a class for a common control with room for its state.
void RegisterCommonControlClass(const char* name, WNDPROC procedure, UINT classStyle = CS_DBLCLKS);

// Who hears of the control: its parent, else its owner.
HWND NotifyTarget(HWND control);

// Fills the header (sender, id, code) and sends WM_NOTIFY to the parent;
// the parent's answer, or 0 when there is none.
LRESULT SendNotify(HWND control, UINT code, NMHDR& header);
LRESULT SendNotify(HWND control, UINT code);

// Handles WM_PAINT (into wParam's DC when given, else through BeginPaint)
// and WM_PRINTCLIENT with the same drawing.
void PaintControl(HWND window, WPARAM givenDc, const std::function<void(HDC)>& draw);

// Repaints the whole control (no erase), unless drawing is switched off.
void Redraw(HWND window);

}  // namespace marlevo::controls

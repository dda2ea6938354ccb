// What the standard controls share: their state in the window's extra bytes,
// the font and scale of the window's DPI, colours asked of the parent,
// notifications that survive a parent destroying the control, and painting
// into a WM_PAINT's own DC or a fresh one.
#pragma once

#include <windows.h>

namespace marlevo::controls {

// Extra window bytes every control class reserves: a pointer to its state.
constexpr int kStateBytes = sizeof(void*);

template <class State>
State* StateOf(HWND window)
{
    return reinterpret_cast<State*>(GetWindowLongPtrA(window, 0));
}
void AttachState(HWND window, void* state);

// `pixels` at 96 DPI in the window's DPI.
int ScaleForWindow(HWND window, int pixels);
// The chosen font, else the UI message font at the window's DPI (shared, never deleted).
HFONT ControlFont(HWND window, HFONT chosen);
// Sends WM_CTLCOLOR* to the parent; its answer when it is a live brush, else `fallback`.
HBRUSH AskParentBrush(HWND window, HDC dc, UINT message, HBRUSH fallback);
// WM_COMMAND with `code` to the parent; false when the control is gone afterwards.
bool NotifyParent(HWND window, int code);
// Whether the keyboard cue `flag` (UISF_HIDEFOCUS, UISF_HIDEACCEL) is hidden for the window.
bool CueHidden(HWND window, UINT flag);
// Keeps the window's UI-state flags as WM_UPDATEUISTATE changes them and repaints.
LRESULT UpdateUiState(HWND window, WPARAM wParam, LPARAM lParam);

// The pixel size of a bitmap or icon (IMAGE_BITMAP, IMAGE_ICON); 0 x 0 for none.
SIZE ImageSize(HANDLE image, UINT type);

// Registers a control class: global, double clicks, state bytes, the arrow cursor unless one is named.
void RegisterControlClass(const char* name, WNDPROC procedure, UINT style = 0, LPCSTR cursor = IDC_ARROW);

using DrawFunction = void (*)(HWND window, HDC dc);
// WM_PAINT: draws into the DC the message carries, else between BeginPaint and EndPaint.
void PaintMessage(HWND window, WPARAM wParam, DrawFunction draw);

// A DC's selected font, colours and mode, restored when this goes.
class SavedDc {
public:
    explicit SavedDc(HDC dc) : m_dc(dc), m_saved(SaveDC(dc)) {}
    ~SavedDc() { RestoreDC(m_dc, m_saved); }
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;

private:
    HDC m_dc;
    int m_saved;
};

}  // namespace marlevo::controls

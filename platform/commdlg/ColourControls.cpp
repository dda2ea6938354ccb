/*
 * Implements the window classes behind the colour dialog: a grid of swatches, a hue and saturation
 * spectrum, and a luminance bar. Each window owns a ControlState, created in WM_NCCREATE, kept in
 * its user data and deleted in WM_NCDESTROY. A pick by the user changes that state, asks for a
 * repaint and sends kColourPicked to the parent, which reads the new value back. The setters
 * called by the dialog repaint but do not notify, so the dialog can update controls while handling
 * a pick.
 */
#include "platform/commdlg/ColourControls.h"

#include <algorithm>
#include <mutex>

namespace marlevo::commdlg {

namespace {

// One structure serves all the classes: the grid uses the first three fields, the spectrum and the
// bar use only the last.
struct ControlState {
    std::vector<COLORREF> colours;  // swatches
    int columns = 1;
    int selected = -1;
    Hsl shown{0, 0, 120};  // spectrum and bar
};

ControlState* StateOf(HWND window)
{
    // Null before WM_NCCREATE and after WM_NCDESTROY, which is why callers test it. The cast is
    // unchecked, so the window must belong to one of these classes or have no user data.
    return reinterpret_cast<ControlState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void Notify(HWND window)
{
    // SendMessageA runs the parent's handler before it returns, so the state must already hold the
    // new value when this is called.
    SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), kColourPicked),
                 reinterpret_cast<LPARAM>(window));
}

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

RECT ClientOf(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

// What every one of these controls does alike: its state's life and its painting.
using Painter = void (*)(HWND, HDC, const ControlState&);
// Returns true only when the message is finished. On false the caller goes on to its own cases and
// DefWindowProcA, which WM_NCCREATE needs in order to succeed.
bool CommonMessage(HWND window, UINT message, Painter paint)
{
    ControlState* state = StateOf(window);
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ControlState));
        return false;  // creation goes on
    case WM_NCDESTROY:
        delete state;
        // The window procedures fetch the state again after this call; clearing the pointer gives
        // them null instead of the deleted object.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return false;
    case WM_PAINT: {
        if (state == nullptr) return false;
        PAINTSTRUCT painting;
        HDC dc = BeginPaint(window, &painting);
        paint(window, dc, *state);
        EndPaint(window, &painting);
        return true;
    }
    default:
        return false;
    }
}

// ---- swatches ----

int Rows(const ControlState& state)
{
    // Rounds up: 48 colours in 8 columns give (48 + 7) / 8 = 6 rows. An empty grid would give 0,
    // and the minimum of 1 keeps CellRect from dividing by zero.
    return std::max(1, int((state.colours.size() + size_t(state.columns) - 1) / size_t(state.columns)));
}

// Index 10 in 8 columns is column 2 of row 1. Sizes are whole pixels, so a client width of 205
// makes cells of 25 and leaves the last 5 pixels outside the grid, where a click picks nothing.
RECT CellRect(HWND window, const ControlState& state, int index)
{
    const RECT client = ClientOf(window);
    const int width = (client.right - client.left) / state.columns;
    const int height = (client.bottom - client.top) / Rows(state);
    const int column = index % state.columns;
    const int row = index / state.columns;
    return RECT{column * width, row * height, (column + 1) * width, (row + 1) * height};
}

void PaintSwatches(HWND window, HDC dc, const ControlState& state)
{
    Fill(dc, ClientOf(window), GetSysColor(COLOR_BTNFACE));
    HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
    for (size_t i = 0; i < state.colours.size(); ++i) {
        RECT cell = CellRect(window, state, int(i));
        // The colour sits 3 pixels inside its cell. The selection frame grows back by 2 and so
        // stays 1 pixel within the cell, where a neighbour painted later cannot cover it.
        InflateRect(&cell, -3, -3);
        Fill(dc, cell, state.colours[i]);
        FrameRect(dc, &cell, frame);
        if (int(i) == state.selected) {
            InflateRect(&cell, 2, 2);
            FrameRect(dc, &cell, frame);
            if (GetFocus() == window) DrawFocusRect(dc, &cell);
        }
    }
    DeleteObject(frame);
}

void PickSwatch(HWND window, ControlState& state, int index)
{
    // Catches arrow keys that run past the last colour: Right from 47 in a grid of 48 asks for 48
    // and is dropped. Picking the cell already selected still notifies, which brings its colour
    // back after other changes.
    if (index < 0 || size_t(index) >= state.colours.size()) return;
    state.selected = index;
    InvalidateRect(window, nullptr, TRUE);
    Notify(window);
}

int KeyTarget(const ControlState& state, WPARAM key)
{
    // With nothing selected the keys count from cell 0, so Right goes to 1. Left from 8 goes to 7,
    // the end of the row above. A move before the first cell is negative, like the answer for
    // other keys, and the caller passes both to DefWindowProcA.
    const int current = std::max(state.selected, 0);
    switch (key) {
    case VK_LEFT: return current - 1;
    case VK_RIGHT: return current + 1;
    case VK_UP: return current - state.columns;
    case VK_DOWN: return current + state.columns;
    default: return -1;
    }
}

LRESULT CALLBACK SwatchesProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CommonMessage(window, message, PaintSwatches)) return 0;
    ControlState* state = StateOf(window);
    switch (message) {
    case WM_GETDLGCODE:
        // Without this answer the dialog manager would take the arrow keys to move between
        // controls, and WM_KEYDOWN would not see them.
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus rectangle is painted only while the window has the focus, so gaining or losing
        // it needs a repaint.
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        if (state != nullptr) {
            SetFocus(window);
            const POINT point{short(LOWORD(lParam)), short(HIWORD(lParam))};
            for (size_t i = 0; i < state->colours.size(); ++i) {
                const RECT cell = CellRect(window, *state, int(i));
                // PtInRect leaves out the right and bottom edges, so a point on the line between
                // two cells belongs to one of them only.
                if (PtInRect(&cell, point)) PickSwatch(window, *state, int(i));
            }
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (state != nullptr && KeyTarget(*state, wParam) >= 0) {
            PickSwatch(window, *state, KeyTarget(*state, wParam));
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- spectrum and luminance bar ----

constexpr int kBlock = 4;  // the spectrum is painted in blocks of this many pixels

void PaintSpectrum(HWND window, HDC dc, const ControlState& state)
{
    const RECT client = ClientOf(window);
    const int width = std::max(1, int(client.right));
    const int height = std::max(1, int(client.bottom));
    for (int y = 0; y < height; y += kBlock) {
        for (int x = 0; x < width; x += kBlock) {
            // Hue grows to the right and saturation falls from 240 at the top. At x = 100 in a
            // width of 200 the hue is 100 * 239 / 200 = 119. Luminance is fixed at the middle,
            // 120, since at 0 or 240 the whole field would be black or white.
            const Hsl at{x * 239 / width, 240 - y * 240 / height, 120};
            Fill(dc, RECT{x, y, x + kBlock, y + kBlock}, FromHsl(at));
        }
    }
    // Inverse of the mapping above: hue 119 in a width of 200 puts the mark at 99, one pixel short
    // through rounding down.
    const int markX = state.shown.hue * width / 239;
    const int markY = (240 - state.shown.saturation) * height / 240;
    HBRUSH mark = CreateSolidBrush(RGB(0, 0, 0));
    const RECT across{markX - 6, markY - 1, markX + 7, markY + 1};
    const RECT down{markX - 1, markY - 6, markX + 1, markY + 7};
    FillRect(dc, &across, mark);
    FillRect(dc, &down, mark);
    DeleteObject(mark);
}

void PaintLuminance(HWND window, HDC dc, const ControlState& state)
{
    const RECT client = ClientOf(window);
    const int height = std::max(1, int(client.bottom));
    for (int y = 0; y < height; y += 2) {
        // The bar is drawn in the shown hue and saturation, from 240 at the top towards 0, so it
        // has to be repainted when those change as well as when the mark moves.
        const Hsl at{state.shown.hue, state.shown.saturation, 240 - y * 240 / height};
        Fill(dc, RECT{0, y, client.right, y + 2}, FromHsl(at));
    }
    const int markY = (240 - state.shown.luminance) * height / 240;
    HBRUSH mark = CreateSolidBrush(RGB(0, 0, 0));
    const RECT line{0, markY - 1, client.right, markY + 1};
    FillRect(dc, &line, mark);
    DeleteObject(mark);
}

void PickAt(HWND window, ControlState& state, POINT point, bool spectrum)
{
    const RECT client = ClientOf(window);
    const int width = std::max(1, int(client.right));
    const int height = std::max(1, int(client.bottom));
    const int x = std::clamp(int(point.x), 0, width - 1);
    const int y = std::clamp(int(point.y), 0, height - 1);
    if (spectrum) {
        // Dividing by width - 1 lets the last pixel reach the end of the range: in a width of 200,
        // x = 199 gives 199 * 239 / 199 = 239. A width of 1 would make the divisor 0, so 1 is used
        // instead.
        state.shown.hue = x * 239 / (width - 1 > 0 ? width - 1 : 1);
        state.shown.saturation = 240 - y * 240 / (height - 1 > 0 ? height - 1 : 1);
    } else {
        state.shown.luminance = 240 - y * 240 / (height - 1 > 0 ? height - 1 : 1);
    }
    InvalidateRect(window, nullptr, TRUE);
    Notify(window);
}

// Shared by the spectrum and the bar. A window procedure has no room for the extra flag, so two
// thin callbacks supply it.
LRESULT PickerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool spectrum)
{
    if (CommonMessage(window, message, spectrum ? PaintSpectrum : PaintLuminance)) return 0;
    ControlState* state = StateOf(window);
    if (message == WM_LBUTTONDOWN && state != nullptr) {
        PickAt(window, *state, POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}, spectrum);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK SpectrumProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PickerProc(window, message, wParam, lParam, true);
}

LRESULT CALLBACK LuminanceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return PickerProc(window, message, wParam, lParam, false);
}

void Register(const char* name, WNDPROC procedure)
{
    WNDCLASSA windowClass{};
    // A global class can be found by other modules, so a dialog created for a different module
    // handle can use these controls.
    windowClass.style = CS_GLOBALCLASS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

}  // namespace

void RegisterColourControls()
{
    static std::once_flag once;
    // Further calls do nothing, and a thread arriving during the first registration waits until
    // the classes exist.
    std::call_once(once, [] {
        Register(COLOURSWATCHES_CLASS, SwatchesProc);
        Register(COLOURSPECTRUM_CLASS, SpectrumProc);
        Register(COLOURLUMINANCE_CLASS, LuminanceProc);
    });
}

void SetSwatches(HWND swatches, const std::vector<COLORREF>& colours, int columns)
{
    if (ControlState* state = StateOf(swatches)) {
        state->colours = colours;
        // At least one column is kept because the cell arithmetic divides by this number.
        state->columns = std::max(1, columns);
        // An old index could lie outside the new list, so a selection has to be made after the
        // colours are set.
        state->selected = -1;
        InvalidateRect(swatches, nullptr, TRUE);
    }
}

void SetSwatch(HWND swatches, int index, COLORREF colour)
{
    ControlState* state = StateOf(swatches);
    if (state == nullptr || index < 0 || size_t(index) >= state->colours.size()) return;
    state->colours[size_t(index)] = colour;
    InvalidateRect(swatches, nullptr, TRUE);
}

const std::vector<COLORREF>& Swatches(HWND swatches)
{
    static const std::vector<COLORREF> none;
    const ControlState* state = StateOf(swatches);
    // The reference is to the control's own list and ends with the window; SetSwatches and
    // SetSwatch change what it shows. The static empty list gives callers something valid to refer
    // to when there is no state.
    return state != nullptr ? state->colours : none;
}

int SelectedSwatch(HWND swatches)
{
    const ControlState* state = StateOf(swatches);
    return state != nullptr ? state->selected : -1;
}

void SelectSwatch(HWND swatches, int index)
{
    ControlState* state = StateOf(swatches);
    if (state == nullptr) return;
    // An index outside the list, such as -1, clears the selection.
    state->selected = index >= 0 && size_t(index) < state->colours.size() ? index : -1;
    InvalidateRect(swatches, nullptr, TRUE);
}

void SetShownColour(HWND control, Hsl colour)
{
    if (ControlState* state = StateOf(control)) {
        // No notification is sent: the dialog calls this while answering a pick, and a message
        // back would start the same update again.
        state->shown = colour;
        InvalidateRect(control, nullptr, TRUE);
    }
}

Hsl ShownColour(HWND control)
{
    const ControlState* state = StateOf(control);
    return state != nullptr ? state->shown : Hsl{0, 0, 0};
}

}  // namespace marlevo::commdlg

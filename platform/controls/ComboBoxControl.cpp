/*
 * Runs a combo box as a window that paints its own field and drop button, beside a list window
 * that holds the items and the selection and, except for a drop-down list, an edit child for the
 * text. Messages enter through ComboBoxProc, the edit's keys and wheel through ComboEditProc, and
 * the children's reports through WM_COMMAND. Opening notes the current selection, and closing
 * either keeps the new one or puts the old one back before the parent is told. The parent may
 * destroy the combo while it handles a notification or a drawing request, so the shared state must
 * not be touched after one until the window is known to live.
 */
#include "platform/controls/ComboBoxControl.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <windows.h>

#include "platform/controls/ComboBox.h"
#include "platform/controls/EditMessages.h"
#include "platform/controls/ListBoxControl.h"
#include "platform/controls/ControlCommon.h"

namespace marlevo::controls {
namespace {

// OnChildCommand tells the children apart by window handle, not by these ids; a popup list is
// created without one.
constexpr int kListId = 1000;
constexpr int kEditId = 1001;
// Window property on the edit child that keeps the procedure it had before ComboEditProc took
// over.
constexpr const char* kEditProcProperty = "ComboBoxEditProc";

// One per combo, allocated in OnCreate and deleted at WM_NCDESTROY. Items and selection are not
// copied here: they are asked from the list each time, so the two can't disagree.
struct ComboData {
    HWND list = nullptr;
    HWND edit = nullptr;
    // Without the edges and the air around it; FieldHeight adds those.
    int fieldItemHeight = 0;  // height of the selection field's item
    // A later request for a new window height replaces it, see WM_WINDOWPOSCHANGING.
    int listHeight = 0;       // the dropped list, from the creation height
    // A minimum: 0 leaves the list as wide as the combo.
    int droppedWidth = 0;
    bool dropped = false;
    // What a cancelled list goes back to and an accepted one is compared with; -1 when nothing was
    // chosen.
    int selectionAtOpen = -1;
    // True also while the edit child has the focus, since its EN_SETFOCUS sets it.
    bool focused = false;
    bool extendedUi = false;
    bool syncingEdit = false;  // the combo itself is writing the edit's text
    std::string cue;           // a drop list's cue banner
    // The handle given with WM_SETFONT; it is not deleted with the state.
    HFONT font = nullptr;
};

// Null until OnCreate attaches the state and again once WM_NCDESTROY has detached it.
ComboData* Data(HWND window)
{
    return StateOf<ComboData>(window);
}

DWORD Style(HWND window)
{
    return DWORD(GetWindowLongPtrA(window, GWL_STYLE));
}

// The kinds are the numbers 1, 2 and 3 in the low two bits, so they must be compared with ==. A
// bit test for CBS_SIMPLE (1) would also match CBS_DROPDOWNLIST (3).
DWORD Kind(HWND window)
{
    return Style(window) & 3u;
}

bool IsOwnerDraw(HWND window)
{
    return (Style(window) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

int Edge(HWND window)
{
    return GetSystemMetricsForDpi(SM_CXEDGE, GetDpiForWindow(window));
}

int ButtonWidth(HWND window)
{
    return GetSystemMetricsForDpi(SM_CXVSCROLL, GetDpiForWindow(window));
}

// The field's height in client pixels: its item, a pixel of air and the sunken edge each side.
int FieldHeight(HWND window, const ComboData& d)
{
    // With an item of 16 and an edge of 2 this is 16 + 2 * 3 = 22.
    return d.fieldItemHeight + 2 * (Edge(window) + 1);
}

// In client coordinates, inside the sunken edge at the right. A client 120 wide with an edge of 2
// and a button of 17 gives left 101 and right 118. A simple combo gets an empty rectangle, which
// no point can hit.
RECT ButtonRect(HWND window, const ComboData& d)
{
    if (Kind(window) == CBS_SIMPLE)
        return RECT{0, 0, 0, 0};
    RECT client;
    GetClientRect(window, &client);
    const int edge = Edge(window);
    const int bottom = std::min(int(client.bottom), FieldHeight(window, d)) - edge;
    return RECT{client.right - edge - ButtonWidth(window), edge, client.right - edge, bottom};
}

// The space for text or the edit child. It ends a pixel before the button, or before the right
// edge where there is none, and is exactly fieldItemHeight tall: for a field of 22 and an edge of
// 2 it runs from 3 to 19.
RECT ItemRect(HWND window, const ComboData& d)
{
    RECT client;
    GetClientRect(window, &client);
    const int edge = Edge(window);
    const RECT button = ButtonRect(window, d);
    const int right = Kind(window) == CBS_SIMPLE ? client.right - edge : button.left;
    return RECT{edge + 1, edge + 1, right - 1, FieldHeight(window, d) - edge - 1};
}

// A combo that is not a child window reports to its owner instead, and this is null if it has
// none.
HWND Parent(HWND window)
{
    return (Style(window) & WS_CHILD) ? GetParent(window) : GetWindow(window, GW_OWNER);
}

// Tells the parent; false when the combo did not survive it.
bool Notify(HWND window, int code)
{
    return NotifyParent(window, code);
}

// -1 (LB_ERR) when nothing is selected.
int CurrentSelection(const ComboData& d)
{
    return int(SendMessageA(d.list, LB_GETCURSEL, 0, 0));
}

// Asks for the length first, then copies; an index the list refuses gives an empty string.
std::string ItemText(const ComboData& d, int index)
{
    const LRESULT length = SendMessageA(d.list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length < 0)
        return {};
    // Room for the terminator and for a pointer-sized value, because LB_GETTEXT by convention
    // hands out the item data when an owner-drawn list keeps no strings.
    std::string text(size_t(length) + sizeof(ULONG_PTR) + 1, '\0');
    const LRESULT copied = SendMessageA(d.list, LB_GETTEXT, WPARAM(index), LPARAM(text.data()));
    text.resize(copied < 0 ? 0 : size_t(std::min(copied, length)));
    return text;
}

// The edit child shows the selection's text.
void SyncEdit(ComboData& d)
{
    if (!d.edit)
        return;
    const int selection = CurrentSelection(d);
    // Setting the text makes the edit send EN_UPDATE and EN_CHANGE before the call returns. The
    // flag lets OnChildCommand drop them, so the parent does not take this for typing.
    d.syncingEdit = true;
    SetWindowTextA(d.edit, selection >= 0 ? ItemText(d, selection).c_str() : "");
    SendMessageA(d.edit, EM_SETSEL, 0, -1);
    d.syncingEdit = false;
}

// No erase is asked for, as Paint fills the whole field itself.
void InvalidateField(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
}

// ---- Layout ---------------------------------------------------------------------------

void MeasureField(HWND window, ComboData& d)
{
    // The owner is asked once with item id -1, which stands for the selection field. The list's
    // item height goes in as the proposal and stays if the owner leaves the structure alone.
    if (IsOwnerDraw(window)) {
        MEASUREITEMSTRUCT measure{ODT_COMBOBOX, UINT(GetDlgCtrlID(window)), UINT(-1), 0,
                                  UINT(SendMessageA(d.list, LB_GETITEMHEIGHT, 0, 0)), 0};
        SendMessageA(Parent(window), WM_MEASUREITEM, measure.CtlID, LPARAM(&measure));
        // The same range that SetItemHeight accepts; an answer of 0 becomes 1, since heights are
        // used as sizes.
        d.fieldItemHeight = std::clamp(int(measure.itemHeight), 1, 255);
        return;
    }
    HDC dc = GetDC(window);
    // Text is measured in the font it will be painted with, and the old font goes back before the
    // DC is released.
    HGDIOBJ old = SelectObject(dc, ControlFont(window, d.font));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    d.fieldItemHeight = metrics.tmHeight;
}

// The window is as tall as its field (a simple combo keeps its height for the list).
void Layout(HWND window, ComboData& d)
{
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // What the window adds around its client area. SetWindowPos takes the outer height, so the
    // field alone would come out too small on a combo with a border.
    const int frame = (outer.bottom - outer.top) - client.bottom;
    const int field = FieldHeight(window, d);
    if (Kind(window) == CBS_SIMPLE) {
        // The list takes what is left under the field, or nothing when the window is shorter than
        // the field.
        MoveWindow(d.list, 0, field, client.right, std::max(0, int(client.bottom) - field), TRUE);
    } else if (client.bottom != field) {
        // The resize brings WM_SIZE and so this function again; by then the client height equals
        // the field and the branch is skipped, which ends the recursion. The height asked for is
        // also the one WM_WINDOWPOSCHANGING computes, so listHeight stays as it was.
        SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, field + frame,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (d.edit) {
        const RECT item = ItemRect(window, d);
        MoveWindow(d.edit, item.left, item.top, item.right - item.left, item.bottom - item.top, TRUE);
    }
}

// Where the list drops, in screen coordinates: below the combo, or above
// when the work area has no room below and more above.
RECT DroppedRect(HWND window, const ComboData& d)
{
    RECT combo;
    GetWindowRect(window, &combo);
    const int width = std::max(int(combo.right - combo.left), d.droppedWidth);
    // At least 1, because it divides below.
    const int itemHeight = std::max(1, int(SendMessageA(d.list, LB_GETITEMHEIGHT, 0, 0)));
    const int count = int(SendMessageA(d.list, LB_GETCOUNT, 0, 0));
    const int border = 2 * GetSystemMetricsForDpi(SM_CYBORDER, GetDpiForWindow(window));
    int height = std::max(itemHeight, d.listHeight - border);
    // Shows whole items and no more than there are, but room for one even when empty. With items
    // of 16, a listHeight of 100 and borders of 2, 98 / 16 = 6 rows fit; four items make it 4 * 16
    // = 64, and 66 with the borders.
    if (!(Style(window) & CBS_NOINTEGRALHEIGHT))
        height = std::max(1, std::min(height / itemHeight, std::max(count, 1))) * itemHeight;
    height += border;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    RECT rect{combo.left, combo.bottom, combo.left + width, combo.bottom + height};
    // Both conditions must hold, so a list that fits nowhere drops to the roomier side. In a work
    // area from 0 to 1040, a combo from 1000 to 1022 has 18 pixels below and 1000 above: a list of
    // 66 opens upwards.
    if (rect.bottom > work.bottom && combo.top - work.top > work.bottom - combo.bottom)
        rect = RECT{combo.left, combo.top - height, combo.left + width, combo.top};
    return rect;
}

// ---- Opening and closing ------------------------------------------------------------

void Drop(HWND window)
{
    // Does nothing for an open list or for a simple combo, whose list is visible all the time.
    ComboData* d = Data(window);
    if (!d || d->dropped || Kind(window) == CBS_SIMPLE)
        return;
    // Told before anything is measured, so a parent that fills the list in its handler gets a drop
    // sized for the new items.
    if (!Notify(window, CBN_DROPDOWN))
        return;
    d = Data(window);
    // Read after the notification, so a selection the parent makes in it counts as the starting
    // point.
    d->selectionAtOpen = CurrentSelection(*d);
    const RECT rect = DroppedRect(window, *d);
    d->dropped = true;
    SetComboListDropped(d->list, true);
    // Shown without activation: the focus stays with the combo or its edit, and keys keep arriving
    // there.
    SetWindowPos(d->list, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (d->selectionAtOpen >= 0)
        SendMessageA(d->list, LB_SETCARETINDEX, WPARAM(d->selectionAtOpen), 0);
    // With the capture, mouse presses outside the list reach it too, not just those on its items.
    SetCapture(d->list);
    InvalidateField(window);
}

// Ends an open list. Accepted keeps the list's present selection, otherwise the one from the
// opening returns. Opened at 2 and moved to 5, Return reports CBN_SELENDOK, CBN_CLOSEUP and
// CBN_SELCHANGE; Escape goes back to 2 and reports CBN_SELENDCANCEL and CBN_CLOSEUP.
void Close(HWND window, ComboData& d, bool accepted)
{
    // Focus loss, WM_CANCELMODE and the list itself can each ask for the close; whichever comes
    // second stops here.
    if (!d.dropped)
        return;
    // Cleared before the capture is released and the parent told, since both can lead back into
    // this function.
    d.dropped = false;
    SetComboListDropped(d.list, false);
    if (GetCapture() == d.list)
        ReleaseCapture();
    ShowWindow(d.list, SW_HIDE);
    InvalidateField(window);
    // A selectionAtOpen of -1 clears the selection again.
    if (!accepted)
        SendMessageA(d.list, LB_SETCURSEL, WPARAM(d.selectionAtOpen), 0);
    const bool changed = accepted && CurrentSelection(d) != d.selectionAtOpen;
    // The edit is brought up to date before the notifications, so a parent that reads the text in
    // its handler sees the new one.
    if (changed)
        SyncEdit(d);
    // Each step runs only if the combo outlived the one before, and d is not used from here on.
    if (!Notify(window, accepted ? CBN_SELENDOK : CBN_SELENDCANCEL) || !Notify(window, CBN_CLOSEUP))
        return;
    if (changed)
        Notify(window, CBN_SELCHANGE);
}

// ---- Painting -------------------------------------------------------------------------

HBRUSH FieldBrush(HWND window, HDC dc)
{
    // Defaults are set before the parent is asked, so it need only change what it wants different.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // A disabled field asks with the static control's message and falls back to the dialog face
    // colour.
    const bool enabled = IsWindowEnabled(window) != FALSE;
    return AskParentBrush(window, dc, enabled ? WM_CTLCOLORLISTBOX : WM_CTLCOLORSTATIC,
                          GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
}

bool FocusHidden(HWND window)
{
    return CueHidden(window, UISF_HIDEFOCUS);
}

// The selection field of a drop-down list: plain text, or the owner's drawing.
void PaintItem(HWND window, const ComboData& d, HDC dc, const RECT& item, COLORREF text)
{
    const int selection = CurrentSelection(d);
    // While the list is open, the highlight belongs to the list, not to the field.
    const bool highlighted = d.focused && !d.dropped;
    if (IsOwnerDraw(window)) {
        // Tells the owner that it is drawing the field and not a row of the list.
        UINT state = ODS_COMBOBOXEDIT;
        if (highlighted)
            state |= ODS_SELECTED | ODS_FOCUS;
        if (!IsWindowEnabled(window))
            state |= ODS_DISABLED;
        if (FocusHidden(window))
            state |= ODS_NOFOCUSRECT;
        // Without a selection the owner gets item id -1 and data 0.
        const ULONG_PTR data = selection >= 0 ? ULONG_PTR(SendMessageA(d.list, LB_GETITEMDATA, selection, 0)) : 0;
        DRAWITEMSTRUCT draw{ODT_COMBOBOX, UINT(GetDlgCtrlID(window)), UINT(selection), ODA_DRAWENTIRE, state,
                            window, dc, item, data};
        // The owner may leave its own font, colours or clipping behind; restoring keeps them away
        // from the button drawn next.
        const int saved = SaveDC(dc);
        SendMessageA(Parent(window), WM_DRAWITEM, draw.CtlID, LPARAM(&draw));
        RestoreDC(dc, saved);
        return;
    }
    if (highlighted) {
        FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(dc, IsWindowEnabled(window) ? text : GetSysColor(COLOR_GRAYTEXT));
    }
    const std::string label = selection >= 0 ? ItemText(d, selection) : d.cue;
    // Comes after the highlight colours on purpose: the cue stays grey on a focused field too.
    if (selection < 0)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT textRect = item;
    textRect.left += 2;
    SetBkMode(dc, TRANSPARENT);
    // DT_NOPREFIX shows an ampersand in an item as it is, not as an underlined letter.
    DrawTextA(dc, label.c_str(), int(label.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (highlighted && !FocusHidden(window))
        DrawFocusRect(dc, &item);
}

void Paint(HWND window, HDC dc)
{
    ComboData* d = Data(window);
    if (!d)
        return;
    RECT client;
    GetClientRect(window, &client);
    RECT field{0, 0, client.right, std::min(int(client.bottom), FieldHeight(window, *d))};
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(window, d->font));
    HBRUSH brush = FieldBrush(window, dc);
    // Asking for the brush ran the parent's code, which may have destroyed the window and freed d.
    if (!IsWindow(window))
        return;
    // Read back because the parent may have changed it; PaintItem uses it for an enabled field
    // without highlight.
    const COLORREF text = GetTextColor(dc);
    // The part under a simple combo's field, which the list child may not cover fully.
    if (Kind(window) == CBS_SIMPLE && client.bottom > field.bottom) {
        RECT below{0, field.bottom, client.right, client.bottom};
        FillRect(dc, &below, GetSysColorBrush(COLOR_BTNFACE));
    }
    FillRect(dc, &field, brush);
    DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
    if (Kind(window) == CBS_DROPDOWNLIST) {
        PaintItem(window, *d, dc, ItemRect(window, *d), text);
        // An owner-drawn item sent WM_DRAWITEM to the parent, so the window is checked again.
        if (!IsWindow(window))
            return;
    }
    if (Kind(window) != CBS_SIMPLE) {
        RECT button = ButtonRect(window, *d);
        UINT state = DFCS_SCROLLCOMBOBOX;
        if (d->dropped)
            state |= DFCS_PUSHED | DFCS_FLAT;
        if (!IsWindowEnabled(window))
            state |= DFCS_INACTIVE;
        DrawFrameControl(dc, &button, DFC_SCROLL, state);
    }
    SelectObject(dc, oldFont);
}

// ---- Input ------------------------------------------------------------------------------

// A closed drop-down list: arrows and the wheel walk the items, each change told.
void StepSelection(HWND window, ComboData& d, int target)
{
    const int count = int(SendMessageA(d.list, LB_GETCOUNT, 0, 0));
    if (count == 0)
        return;
    // Keys and wheel may aim past either end. With five items and the last one (4) selected, Down
    // asks for 5, which becomes 4 again, and the parent hears nothing.
    target = std::clamp(target, 0, count - 1);
    if (target == CurrentSelection(d))
        return;
    SendMessageA(d.list, LB_SETCURSEL, WPARAM(target), 0);
    // Text first, notification last, so the handler reads the new item; d is not used after it.
    SyncEdit(d);
    InvalidateField(window);
    Notify(window, CBN_SELCHANGE);
}

// Where a key leads, not yet limited to the list: Page Up from 3 gives -5, and callers clamp.
// Other keys give INT_MIN, because -1 is a real result, Up from the first item.
int NavigationTarget(const ComboData& d, WPARAM key)
{
    const int selection = CurrentSelection(d);
    const int count = int(SendMessageA(d.list, LB_GETCOUNT, 0, 0));
    const int page = 8;
    switch (key) {
    case VK_UP:
    // With nothing selected (-1), Up and Down both lead to the first item.
    case VK_LEFT: return selection < 0 ? 0 : selection - 1;
    case VK_DOWN:
    case VK_RIGHT: return selection + 1;
    case VK_PRIOR: return selection - page;
    case VK_NEXT: return selection + page;
    case VK_HOME: return 0;
    case VK_END: return count - 1;
    default: return INT_MIN;
    }
}

// Closing by the button, F4 or Alt+arrow accepts the item reached, as Return does.
void ToggleDrop(HWND window)
{
    ComboData* d = Data(window);
    if (d->dropped)
        Close(window, *d, true);
    else
        Drop(window);
}

void OnKeyDown(HWND window, WPARAM key, bool alt)
{
    ComboData* d = Data(window);
    // There is nothing to open here, so Return, Escape and F4 have no meaning and navigation keys
    // step directly.
    if (Kind(window) == CBS_SIMPLE) {
        const int target = NavigationTarget(*d, key);
        if (target != INT_MIN)
            StepSelection(window, *d, target);
        return;
    }
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        ToggleDrop(window);
        return;
    }
    if (d->dropped) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            Close(window, *d, key == VK_RETURN);
            return;
        }
        const int target = NavigationTarget(*d, key);
        const int count = int(SendMessageA(d->list, LB_GETCOUNT, 0, 0));
        // Moves the list's selection alone: neither the edit nor the parent learns of it until
        // Close compares it with selectionAtOpen. That is what lets Escape undo the walk.
        if (target != INT_MIN && count > 0) {
            const int index = std::clamp(target, 0, count - 1);
            SendMessageA(d->list, LB_SETCURSEL, WPARAM(index), 0);
        }
        return;
    }
    // With the extended interface, Down opens a closed list instead of stepping.
    if (d->extendedUi && key == VK_DOWN) {
        Drop(window);
        return;
    }
    const int target = NavigationTarget(*d, key);
    if (target != INT_MIN)
        StepSelection(window, *d, target);
}

void OnChar(HWND window, WPARAM character)
{
    ComboData* d = Data(window);
    // Typing belongs to the edit; characters that land on the combo itself are handed over.
    if (d->edit) {
        SendMessageA(d->edit, WM_CHAR, character, 0);
        return;
    }
    // Text is UTF-8, so a value from 0x80 up sent as one byte would be no whole character to
    // search for. Control characters are left out too.
    if (character < 0x20 || character >= 0x80)
        return;
    const char typed[2] = {char(character), 0};
    // LB_FINDSTRING starts after the given index and wraps around, so repeating a letter cycles
    // through its items: with Apple, Avocado and Beet, pressing A three times selects 0, 1 and 0.
    // From no selection (-1) it starts at the top.
    const LRESULT found =
        SendMessageA(d->list, LB_FINDSTRING, WPARAM(std::max(CurrentSelection(*d), -1)), LPARAM(typed));
    if (found == LB_ERR)
        return;
    // As with the arrows, an open list changes quietly, while a closed one reports each step.
    if (d->dropped)
        SendMessageA(d->list, LB_SETCURSEL, WPARAM(found), 0);
    else
        StepSelection(window, *d, int(found));
}

void OnButtonDown(HWND window, LPARAM lParam)
{
    ComboData* d = Data(window);
    // A click brings the focus along, to the edit where there is one. Changing the focus runs
    // handlers in the parent, so window and state are looked up again afterwards.
    if (!d->focused && GetFocus() != d->edit) {
        SetFocus(d->edit ? d->edit : window);
        if (!IsWindow(window))
            return;
        d = Data(window);
    }
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const RECT button = ButtonRect(window, *d);
    // A drop-down list opens from a click anywhere, an editable combo just from its button; a
    // simple combo's empty button rectangle never matches.
    if (Kind(window) == CBS_DROPDOWNLIST || PtInRect(&button, point))
        ToggleDrop(window);
}

void OnWheel(HWND window, WPARAM wParam, LPARAM lParam)
{
    ComboData* d = Data(window);
    if (d->dropped) {
        SendMessageA(d->list, WM_MOUSEWHEEL, wParam, lParam);
        return;
    }
    // WHEEL_DELTA is one notch, and smaller movements divide to 0 and are ignored. Turning towards
    // the user is negative and moves down: from item 3, a delta of -240 gives -2 notches and item
    // 5.
    const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    if (notches)
        StepSelection(window, *d, std::max(CurrentSelection(*d), 0) - notches);
}

// The edit child passes the combo's keys on: arrows and pages walk the list,
// F4 and Alt+arrows open or close it, Return and Escape end an open list.
LRESULT CALLBACK ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read up front, so the final call still has it after WM_NCDESTROY removes the property.
    const auto original = reinterpret_cast<WNDPROC>(GetPropA(edit, kEditProcProperty));
    if (!original)
        return DefWindowProcA(edit, message, wParam, lParam);
    HWND combo = GetParent(edit);
    ComboData* d = Data(combo);
    if (d && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)) {
        const bool alt = message == WM_SYSKEYDOWN;
        const bool arrow = wParam == VK_UP || wParam == VK_DOWN;
        // With Alt down just the arrows are taken; Alt+F4 stays with the edit and reaches its
        // default handling. Return and Escape go to the combo only while the list is open,
        // otherwise they remain the dialog's.
        const bool forward = alt ? arrow
                                 : arrow || wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_F4 ||
                                       (d->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE));
        if (forward) {
            // The key ends here, so the edit's caret does not move as well.
            SendMessageA(combo, message, wParam, lParam);
            return 0;
        }
    }
    if (d && d->dropped && message == WM_GETDLGCODE) {
        // An open list ends with Return or Escape, which a dialog would take otherwise.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        const LRESULT code = CallWindowProcA(original, edit, message, wParam, lParam);
        // lParam is null when the question is not about a particular message.
        const bool ends = msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
        return ends ? code | DLGC_WANTMESSAGE : code;
    }
    if (d && message == WM_MOUSEWHEEL) {
        SendMessageA(combo, message, wParam, lParam);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        // The old procedure is put back before the property goes, because without the property
        // this one can only call the default.
        SetWindowLongPtrA(edit, GWLP_WNDPROC, LONG_PTR(original));
        RemovePropA(edit, kEditProcProperty);
    }
    return CallWindowProcA(original, edit, message, wParam, lParam);
}

// ---- Messages ------------------------------------------------------------------------------

HWND CreateList(HWND window, const CREATESTRUCTA& create)
{
    const DWORD style = create.style;
    // LBS_NOTIFY makes the list report selections and double clicks to OnChildCommand. The list
    // must not round its own height: DroppedRect already does, or leaves it alone under
    // CBS_NOINTEGRALHEIGHT.
    DWORD listStyle = WS_BORDER | WS_VSCROLL | LBS_COMBOBOX | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
    if (style & CBS_SORT)
        listStyle |= LBS_SORT;
    if (style & CBS_OWNERDRAWFIXED)
        listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE)
        listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS)
        listStyle |= LBS_HASSTRINGS;
    if (style & CBS_DISABLENOSCROLL)
        listStyle |= LBS_DISABLENOSCROLL;
    // A simple combo's list is an ordinary child, placed by Layout.
    if ((style & 3u) == CBS_SIMPLE)
        return CreateWindowExA(0, "ComboLBox", "", listStyle | WS_CHILD | WS_VISIBLE, 0, 0, create.cx, create.cy,
                               window, HMENU(INT_PTR(kListId)), create.hInstance, window);
    // A popup can reach beyond the combo and its parent window. It is owned by the combo, kept off
    // the taskbar and not activated by clicks; its size here is provisional until Drop sets it.
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "ComboLBox", "",
                           listStyle | WS_POPUP, 0, 0, create.cx, create.cy, window, nullptr, create.hInstance,
                           window);
}

// The edit child scrolls sideways and folds case as the combo's style says.
DWORD EditStyle(DWORD comboStyle)
{
    DWORD style = 0;
    if (comboStyle & CBS_AUTOHSCROLL)
        style |= ES_AUTOHSCROLL;
    if (comboStyle & CBS_UPPERCASE)
        style |= ES_UPPERCASE;
    if (comboStyle & CBS_LOWERCASE)
        style |= ES_LOWERCASE;
    return style;
}

LRESULT OnCreate(HWND window, const CREATESTRUCTA* create)
{
    auto* d = new ComboData;
    // Attached before any child exists: messages sent during creation can find it, and if creation
    // fails with -1, WM_NCDESTROY deletes it.
    AttachState(window, d);
    d->list = CreateList(window, *create);
    if (!d->list)
        return -1;
    if ((create->style & 3u) != CBS_DROPDOWNLIST) {
        // The size is a placeholder; Layout fits the edit into the field.
        d->edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | EditStyle(create->style), 0, 0, 10, 10,
                                  window, HMENU(INT_PTR(kEditId)), create->hInstance, nullptr);
        // The exchange returns the edit's former procedure, which is stored for ComboEditProc to
        // pass on whatever it does not handle itself.
        if (d->edit)
            SetPropA(d->edit, kEditProcProperty, HANDLE(SetWindowLongPtrA(d->edit, GWLP_WNDPROC, LONG_PTR(&ComboEditProc))));
    }
    // Needs the list, whose item height is the proposal for owner-drawn combos.
    MeasureField(window, *d);
    if (!IsWindow(window))
        return -1;
    // The creation height means field and dropped list together: 150 with a field of 22 leaves 128
    // for the list. It must be taken before Layout shrinks the window to the field.
    d->listHeight = std::max(0, create->cy - FieldHeight(window, *d));
    Layout(window, *d);
    return 0;
}

LRESULT ComboInfo(HWND window, const ComboData& d, COMBOBOXINFO* info)
{
    // GetComboBoxInfo checks this too, but the message can also be sent directly.
    if (!info || info->cbSize != sizeof(COMBOBOXINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->rcItem = ItemRect(window, d);
    info->rcButton = ButtonRect(window, d);
    info->stateButton = Kind(window) == CBS_SIMPLE ? STATE_SYSTEM_INVISIBLE : d.dropped ? STATE_SYSTEM_PRESSED : 0;
    info->hwndCombo = window;
    info->hwndItem = d.edit ? d.edit : window;
    info->hwndList = d.list;
    return TRUE;
}

LRESULT SetItemHeight(HWND window, ComboData& d, int index, int height)
{
    if (height <= 0 || height > 255)
        return CB_ERR;
    // Index -1 means the selection field; other indexes are the list's rows, and the list judges
    // whether they exist.
    if (index != -1)
        return SendMessageA(d.list, LB_SETITEMHEIGHT, WPARAM(index), MAKELPARAM(height, 0));
    d.fieldItemHeight = height;
    // The window is as tall as its field, so a new field height resizes it and moves the edit.
    Layout(window, d);
    InvalidateField(window);
    return CB_OKAY;
}

LRESULT SetText(HWND window, ComboData& d, const char* text)
{
    if (d.edit)
        return SetWindowTextA(d.edit, text ? text : "");
    // A drop-down list has no text of its own: setting it selects the item with exactly that text,
    // and a null or unknown text changes nothing. The parent is not notified.
    const LRESULT found = text ? SendMessageA(d.list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text)) : LB_ERR;
    if (found == LB_ERR)
        return CB_ERR;
    SendMessageA(d.list, LB_SETCURSEL, WPARAM(found), 0);
    InvalidateField(window);
    return TRUE;
}

LRESULT GetText(const ComboData& d, int capacity, char* buffer)
{
    if (d.edit)
        return SendMessageA(d.edit, WM_GETTEXT, WPARAM(capacity), LPARAM(buffer));
    if (!buffer || capacity <= 0)
        return 0;
    const int selection = CurrentSelection(d);
    std::string text = selection >= 0 ? ItemText(d, selection) : std::string();
    // The capacity counts the terminator, so one byte less is left for text.
    size_t length = std::min(text.size(), size_t(capacity - 1));
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If the first byte cut off is one, the
    // cut moves back to the character's start: "aé" is three bytes, and a capacity of 3 leaves 2,
    // which becomes 1 and yields "a".
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;  // never half a character
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return LRESULT(length);
}

LRESULT SetCue(HWND window, ComboData& d, const WCHAR* text)
{
    // An editable combo leaves the cue to its edit; d.cue serves the drop-down list, where
    // PaintItem draws it.
    if (d.edit)
        return SendMessageA(d.edit, EM_SETCUEBANNER, FALSE, LPARAM(text));
    if (!text)
        return FALSE;
    d.cue = Utf16ToUtf8(std::u16string_view(text));
    InvalidateField(window);
    return TRUE;
}

LRESULT GetCue(const ComboData& d, WCHAR* buffer, int size)
{
    if (d.edit)
        return SendMessageA(d.edit, EM_GETCUEBANNER, WPARAM(buffer), LPARAM(size));
    if (!buffer || size <= 0)
        return FALSE;
    const std::u16string wide = Utf8ToUtf16(d.cue);
    // The size is in UTF-16 units and includes the terminator.
    size_t count = std::min(wide.size(), size_t(size) - 1);
    // 0xD800 to 0xDBFF is the first half of a pair; if the copy would end on one, it is left off.
    if (count > 0 && count < wide.size() && wide[count - 1] >= 0xD800 && wide[count - 1] < 0xDC00)
        --count;  // never half a surrogate pair
    wide.copy(buffer, count);
    buffer[count] = 0;
    return count > 0 ? TRUE : FALSE;
}

// CB_ messages that are the list's LB_ ones.
UINT ListMessageFor(UINT message)
{
    // Messages that need more than forwarding, such as CB_SETCURSEL or CB_RESETCONTENT, are absent
    // and give 0, which sends ComboMessage on to its own switch.
    switch (message) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_GETTOPINDEX: return LB_GETTOPINDEX;
    case CB_SETTOPINDEX: return LB_SETTOPINDEX;
    case CB_GETHORIZONTALEXTENT: return LB_GETHORIZONTALEXTENT;
    case CB_SETHORIZONTALEXTENT: return LB_SETHORIZONTALEXTENT;
    case CB_SETLOCALE: return LB_SETLOCALE;
    case CB_GETLOCALE: return LB_GETLOCALE;
    case CB_INITSTORAGE: return LB_INITSTORAGE;
    default: return 0;
    }
}

LRESULT ComboMessage(HWND window, ComboData& d, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const UINT listMessage = ListMessageFor(message)) {
        const int before = CurrentSelection(d);
        const LRESULT result = SendMessageA(d.list, listMessage, wParam, lParam);
        // Adding or deleting items can move the selection. The edit is rewritten only then, so
        // text typed by the user survives a CB_ADDSTRING that leaves the selection alone.
        if (IsWindow(window) && CurrentSelection(d) != before) {
            SyncEdit(d);
            InvalidateField(window);
        }
        return result;
    }
    switch (message) {
    case CB_GETCURSEL: return CurrentSelection(d);
    case CB_SETCURSEL: {
        // Selecting by message sends no CBN_SELCHANGE, which is kept for the user's choices. An
        // index of -1 clears the selection and empties the edit.
        const LRESULT result = SendMessageA(d.list, LB_SETCURSEL, wParam, 0);
        SyncEdit(d);
        InvalidateField(window);
        return result;
    }
    case CB_SELECTSTRING: {
        const LRESULT result = SendMessageA(d.list, LB_SELECTSTRING, wParam, lParam);
        if (result != LB_ERR) {
            SyncEdit(d);
            InvalidateField(window);
        }
        return result;
    }
    case CB_RESETCONTENT:
        SendMessageA(d.list, LB_RESETCONTENT, 0, 0);
        if (d.edit && IsWindow(window))
            SetWindowTextA(d.edit, "");
        InvalidateField(window);
        return CB_OKAY;
    case CB_SHOWDROPDOWN:
        // Hiding by message counts as a cancel and brings back the selection from the opening.
        if (wParam)
            Drop(window);
        else
            Close(window, d, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return d.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // Answers for a closed list as well, with the place where it would drop now.
        if (!rect)
            return CB_ERR;
        *rect = DroppedRect(window, d);
        return TRUE;
    }
    case CB_SETITEMHEIGHT: return SetItemHeight(window, d, int(wParam), LOWORD(lParam));
    case CB_GETITEMHEIGHT:
        return int(wParam) == -1 ? d.fieldItemHeight : SendMessageA(d.list, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETEXTENDEDUI: d.extendedUi = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return d.extendedUi ? TRUE : FALSE;
    case CB_GETDROPPEDWIDTH: {
        RECT combo;
        GetWindowRect(window, &combo);
        return std::max(int(combo.right - combo.left), d.droppedWidth);
    }
    case CB_SETDROPPEDWIDTH:
        // The answer is the width in effect: on a combo 120 wide, setting 80 returns 120 and
        // setting 200 returns 200.
        if (int(wParam) < 0)
            return CB_ERR;
        d.droppedWidth = int(wParam);
        return ComboMessage(window, d, CB_GETDROPPEDWIDTH, 0, 0);
    case CB_GETCOMBOBOXINFO: return ComboInfo(window, d, reinterpret_cast<COMBOBOXINFO*>(lParam));
    case CB_LIMITTEXT: return d.edit ? SendMessageA(d.edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
    case CB_GETEDITSEL: return d.edit ? SendMessageA(d.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        // Start and end are 16-bit halves of lParam, widened with their sign so that -1 keeps its
        // meaning: 0 and -1 select all the text. The comma makes the result TRUE whatever
        // EM_SETSEL returns.
        return d.edit ? (SendMessageA(d.edit, EM_SETSEL, WPARAM(short(LOWORD(lParam))), short(HIWORD(lParam))), TRUE)
                      : CB_ERR;
    default: return CB_ERR;  // file listings (CB_DIR) and unused numbers
    }
}

// What the list and the edit child tell the combo.
void OnChildCommand(HWND window, ComboData& d, WPARAM wParam, LPARAM lParam)
{
    if (HWND(lParam) == d.list) {
        switch (HIWORD(wParam)) {
        case LBN_SELCHANGE:
            // As in Close, the edit shows the new item before the parent is told.
            SyncEdit(d);
            InvalidateField(window);
            Notify(window, CBN_SELCHANGE);
            break;
        case LBN_DBLCLK: Notify(window, CBN_DBLCLK); break;
        default: break;
        }
        return;
    }
    if (d.edit && HWND(lParam) == d.edit) {
        switch (HIWORD(wParam)) {
        // The edit's focus stands for the combo's, and the parent hears of it under the combo's
        // notification code.
        case EN_SETFOCUS: d.focused = true; Notify(window, CBN_SETFOCUS); break;
        case EN_KILLFOCUS:
            d.focused = false;
            // Leaving cancels an open list first. That notifies the parent, hence the check before
            // the last notification.
            Close(window, d, false);
            if (IsWindow(window))
                Notify(window, CBN_KILLFOCUS);
            break;
        case EN_CHANGE:
            if (!d.syncingEdit)
                Notify(window, CBN_EDITCHANGE);
            break;
        case EN_UPDATE:
            if (!d.syncingEdit)
                Notify(window, CBN_EDITUPDATE);
            break;
        default: break;
        }
    }
}

void OnFocus(HWND window, bool focused, HWND other)
{
    ComboData* d = Data(window);
    // The edit then sends EN_SETFOCUS, which sets the flag and tells the parent; doing it here too
    // would report twice.
    if (focused && d->edit) {
        SetFocus(d->edit);
        return;
    }
    // The focus moving to the combo's own list or edit is not a loss and must not close the list.
    if (!focused && (other == d->list || (d->edit && other == d->edit)))
        return;
    d->focused = focused;
    InvalidateField(window);
    if (!focused) {
        Close(window, *d, false);
        if (!IsWindow(window))
            return;
    }
    Notify(window, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // The scroll bars a template gives the combo belong to its list.
        const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
        SetWindowLongPtrA(window, GWL_STYLE, style & ~LONG_PTR(WS_VSCROLL | WS_HSCROLL));
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (message == WM_CREATE)
        return OnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    ComboData* d = Data(window);
    // Messages that arrive before the state is attached, or after it is gone, get the default
    // handling.
    if (!d || message == WM_NCCREATE)
        return DefWindowProcA(window, message, wParam, lParam);
    // Takes the whole number range, so unused numbers in it answer CB_ERR. The cue messages lie
    // outside it and are handled below.
    if (message >= CB_GETEDITSEL && message <= CB_GETCOMBOBOXINFO)
        return ComboMessage(window, *d, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: PaintMessage(window, wParam, Paint); return 0;
    case WM_PRINTCLIENT: Paint(window, reinterpret_cast<HDC>(wParam)); return 0;
    // Claims the background as erased: Paint covers the client area, and erasing first would
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        d->font = reinterpret_cast<HFONT>(wParam);
        SendMessageA(d->list, WM_SETFONT, wParam, FALSE);
        if (d->edit)
            SendMessageA(d->edit, WM_SETFONT, wParam, FALSE);
        // An owner-drawn field gets its height from the parent, so a new font does not change it.
        if (!IsOwnerDraw(window)) {
            MeasureField(window, *d);
            Layout(window, *d);
        }
        if (lParam)
            InvalidateField(window);
        return 0;
    case WM_GETFONT: return LRESULT(d->font);
    case CB_SETCUEBANNER: return SetCue(window, *d, reinterpret_cast<const WCHAR*>(lParam));
    case CB_GETCUEBANNER: return GetCue(*d, reinterpret_cast<WCHAR*>(wParam), int(lParam));
    case WM_SETTEXT: return SetText(window, *d, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT: return GetText(*d, int(wParam), reinterpret_cast<char*>(lParam));
    case WM_GETTEXTLENGTH: {
        if (d->edit)
            return SendMessageA(d->edit, WM_GETTEXTLENGTH, 0, 0);
        const int selection = CurrentSelection(*d);
        return selection >= 0 ? SendMessageA(d->list, LB_GETTEXTLEN, WPARAM(selection), 0) : 0;
    }
    case WM_WINDOWPOSCHANGING: {
        // A new height asks for a new dropped list; the field keeps its own.
        auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!(position->flags & SWP_NOSIZE) && Kind(window) != CBS_SIMPLE) {
            RECT outer, client;
            GetWindowRect(window, &outer);
            GetClientRect(window, &client);
            const int frame = (outer.bottom - outer.top) - client.bottom;
            const int wanted = FieldHeight(window, *d) + frame;
            // A request for the height the window already has, as in a change of width alone, says
            // nothing about the list. With a field of 22 and no frame, asking for 150 sets
            // listHeight to 128 and the window stays at 22.
            if (position->cy != wanted && position->cy != outer.bottom - outer.top)
                d->listHeight = std::max(0, position->cy - wanted);
            position->cy = wanted;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_SIZE: Layout(window, *d); InvalidateField(window); return 0;
    case WM_ENABLE:
        EnableWindow(d->list, wParam != 0);
        if (d->edit)
            EnableWindow(d->edit, wParam != 0);
        InvalidateField(window);
        return 0;
    case WM_UPDATEUISTATE: return UpdateUiState(window, wParam, lParam);
    case WM_SETFOCUS: OnFocus(window, true, HWND(wParam)); return 0;
    case WM_KILLFOCUS: OnFocus(window, false, HWND(wParam)); return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (d->dropped && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN: OnKeyDown(window, wParam, false); return 0;
    case WM_SYSKEYDOWN:
        // Just Alt+Up and Alt+Down are taken; other system keys, Alt+F4 among them, go on to the
        // default.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            OnKeyDown(window, wParam, true);
            return 0;
        }
        break;
    case WM_CHAR: OnChar(window, wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(window, lParam); return 0;
    case WM_MOUSEWHEEL: OnWheel(window, wParam, lParam); return 0;
    case WM_CANCELMODE: Close(window, *d, false); return 0;
    case WM_COMMAND: OnChildCommand(window, *d, wParam, lParam); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
        // The children's colours come from the combo's parent.
        if (HWND parent = Parent(window))
            return SendMessageA(parent, message, wParam, lParam);
        break;
    case WM_DESTROY:
        // A popup list is owned, not a child, so it is destroyed here explicitly while the state
        // still exists.
        if (d->list && IsWindow(d->list))
            DestroyWindow(d->list);
        d->list = nullptr;
        break;
    case WM_NCDESTROY:
        // Detached before the delete, so a later lookup finds null instead of freed memory.
        AttachState(window, nullptr);
        delete d;
        return DefWindowProcA(window, message, wParam, lParam);
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// Lets code outside this namespace end the dropped list; a window without combo state is ignored,
// and so is a list that is already closed.
void ComboListFinished(HWND combo, bool accepted)
{
    if (ComboData* d = Data(combo))
        Close(combo, *d, accepted);
}

void RegisterComboBoxClass()
{
    // Redraws fully on any size change, because the button sits at the right edge and would leave
    // its old picture behind.
    RegisterControlClass("ComboBox", ComboBoxProc, CS_HREDRAW | CS_VREDRAW);
}

}  // namespace marlevo::controls

// The class name is checked before the message goes out, so the pointer is not sent to a window
// that gives this number another meaning. A name too long for the buffer is cut to 15 characters
// and still can't match.
BOOL GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info)
{
    char name[16] = {};
    if (!info || info->cbSize != sizeof(COMBOBOXINFO) || !GetClassNameA(combo, name, sizeof name) ||
        std::strcmp(name, "ComboBox") != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, LPARAM(info)) ? TRUE : FALSE;
}

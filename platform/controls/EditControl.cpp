/*
 * Runs an edit control's window procedure: typing, keys, mouse, clipboard, scrolling and the EM_
 * messages. EditProc creates an EditState at WM_NCCREATE and deletes it at WM_NCDESTROY; the
 * handlers fetch it with State(window), and messages without a case of their own go on to
 * EditMessage. Typed, pasted and deleted text passes through InsertText or DeleteRange, which
 * change state.buffer and then call AfterChange to lay out, scroll, repaint and notify the parent.
 * A notification can destroy the control, so these functions return false when it is gone, and the
 * state must not be touched after that.
 */
#include "platform/controls/EditControl.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/controls/ControlCommon.h"
#include "platform/controls/EditBalloon.h"
#include "platform/controls/EditState.h"
#include "platform/controls/EditView.h"

namespace marlevo::controls {
namespace {

using namespace edit;

// The limit that EM_LIMITTEXT sets when it is given 0.
constexpr size_t kLargestLimit = 0x7FFFFFFE;
// Timer ids share one number space per window and WM_TIMER tells them apart by id, so this must
// differ from kBalloonTimer.
constexpr UINT_PTR kDragTimer = 1;
constexpr UINT kDragIntervalMs = 50;
constexpr UINT_PTR kBalloonTimer = 2;
constexpr UINT kBalloonMs = 10000;
constexpr int kMaxTabStops = 256;

// ---- changes ----

// After the text changed: layout, caret in view, then EN_UPDATE, repaint, EN_CHANGE.
bool AfterChange(HWND window, bool notify)
{
    // The order matters: scrolling the caret into view needs the new lines, and the scroll bars
    // need the new scroll position. EN_UPDATE goes out before the repaint and EN_CHANGE after it,
    // and a false result from either stops the work because the window no longer exists.
    Layout(window);
    ScrollCaretIntoView(window);
    UpdateScrollBars(window);
    if (notify && !NotifyUnlessMasked(window, EN_UPDATE))
        return false;
    Refresh(window);
    if (notify && !NotifyUnlessMasked(window, EN_CHANGE))
        return false;
    return true;
}

// For changes of caret or selection with the text left alone, so there is no layout and no
// notification. The scroll bars are updated only when bringing the caret into view moved the view.
void AfterSelection(HWND window)
{
    if (ScrollCaretIntoView(window))
        UpdateScrollBars(window);
    Refresh(window);
}

// Cuts at the first '\r' or '\n', so "ab\r\ncd" becomes "ab" and text that begins with a line
// break becomes empty.
std::string FirstLineOf(std::string text)
{
    const size_t lineBreak = text.find_first_of("\r\n");
    if (lineBreak != std::string::npos)
        text.resize(lineBreak);
    return text;
}

// Whether the text no longer fits where the style lets input stop at the edge.
bool OverflowsEdge(HWND window)
{
    // Reads state.lines, so Layout must have run since the last change of the text. Single-line
    // text is measured by the width of its one line, multi-line text by its height: with 16 pixel
    // lines in a 50 pixel rectangle, three lines (48) fit and a fourth (64) does not.
    const DWORD style = StyleOf(window);
    EditState& state = *State(window);
    MeasureDc measure(window);
    const RECT format = FormatRect(window, measure.dc());
    if (!IsMultiLine(window))
        return !(style & ES_AUTOHSCROLL) && LineWidth(window, measure.dc(), state.lines[0]) > format.right - format.left;
    return !(style & (ES_AUTOVSCROLL | WS_VSCROLL)) &&
           int(state.lines.size()) * LineHeight(measure.dc()) > format.bottom - format.top;
}

// Inserts user input over the selection, within the limit and the edges; false when the control is gone.
bool InsertText(HWND window, std::string text, bool typing)
{
    EditState& state = *State(window);
    if (IsReadOnly(window)) {
        MessageBeep(MB_OK);
        return true;
    }
    // A single-line control keeps what comes before the first line break, which matters for pasted
    // text.
    if (!IsMultiLine(window))
        text = FirstLineOf(std::move(text));
    // The selection is about to be replaced, so its bytes do not count against the limit. With a
    // limit of 10, 8 bytes of text and 3 of them selected, 5 are kept and 5 are free; "héllo"
    // takes 6 bytes and is cut to "héll".
    const size_t kept = state.buffer.Size() - (state.buffer.SelectionEnd() - state.buffer.SelectionStart());
    // EM_LIMITTEXT may set a limit below the current length, where a plain subtraction of unsigned
    // sizes would wrap to a huge room.
    const size_t room = state.limit > kept ? state.limit - kept : 0;
    bool hitLimit = false;
    if (text.size() > room) {
        text.resize(EditBuffer::FitBytes(text, room));
        hitLimit = true;
    }
    // Without a selection, empty text would change nothing, so no undo state is made and no change
    // is reported. The parent still hears EN_MAXTEXT when it was the limit that left the text
    // empty.
    if (text.empty() && !state.buffer.HasSelection()) {
        return hitLimit ? NotifyParent(window, EN_MAXTEXT) : true;
    }
    // Tests the same styles as OverflowsEdge, so the copy of the buffer is made only for a control
    // that may have to refuse the input.
    const bool edgeLimited = !(StyleOf(window) & (IsMultiLine(window) ? (ES_AUTOVSCROLL | WS_VSCROLL) : ES_AUTOHSCROLL));
    EditBuffer before;
    if (edgeLimited)
        before = state.buffer;
    // Whether the text fits is known only after it has been inserted and laid out, so the change
    // is made first and taken back if it overflows. Restoring the whole buffer brings back the
    // text, selection, undo state and typing run together, and the second Layout rebuilds the
    // lines to match.
    state.buffer.Replace(text, true, typing);
    Layout(window);
    if (edgeLimited && OverflowsEdge(window)) {
        state.buffer = std::move(before);
        Layout(window);
        MessageBeep(MB_OK);
        return NotifyParent(window, EN_MAXTEXT);
    }
    // Set once the input is accepted, so refused input leaves the flag alone, and before
    // AfterChange, so that an EN_CHANGE handler asking EM_GETMODIFY already sees it.
    state.modified = true;
    if (!AfterChange(window, true))
        return false;
    return hitLimit ? NotifyParent(window, EN_MAXTEXT) : true;
}

// Deletes the bytes between two positions, or does nothing when they are equal. A read-only
// control beeps even for an empty range. The result is false when the control is gone.
bool DeleteRange(HWND window, size_t from, size_t to)
{
    EditState& state = *State(window);
    if (IsReadOnly(window)) {
        MessageBeep(MB_OK);
        return true;
    }
    if (from == to)
        return true;
    // Selecting the range first lets Replace do the deletion and puts the selected range into the
    // undo state. The `typing` argument is left out, so a deletion does not join a run of typing.
    state.buffer.Select(from, to);
    state.buffer.Replace("", true);
    state.modified = true;
    return AfterChange(window, true);
}

bool ClearSelection(HWND window)
{
    const EditBuffer& buffer = State(window)->buffer;
    return DeleteRange(window, buffer.SelectionStart(), buffer.SelectionEnd());
}

// Copies the selected bytes to the clipboard as CF_TEXT. With no selection, or in a password
// control, it returns before opening the clipboard, so what is there stays.
void CopySelection(HWND window)
{
    const EditBuffer& buffer = State(window)->buffer;
    if (!buffer.HasSelection() || IsPassword(window) || !OpenClipboard(window))
        return;
    const std::string text = buffer.Selected();
    EmptyClipboard();
    // The extra byte holds the terminator that CF_TEXT requires. The block must be unlocked before
    // SetClipboardData, and once that succeeds the system owns the memory, so it is not freed
    // here.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (auto* bytes = static_cast<char*>(GlobalLock(memory))) {
            text.copy(bytes, text.size());
            bytes[text.size()] = 0;
            GlobalUnlock(memory);
            SetClipboardData(CF_TEXT, memory);
        }
    }
    CloseClipboard();
}

// Returns the clipboard's CF_TEXT, or an empty string when the clipboard cannot be opened or holds
// no such text. The clipboard keeps ownership of the handle, so the bytes are copied out and the
// handle is not freed.
std::string ClipboardText(HWND window)
{
    std::string text;
    if (!OpenClipboard(window))
        return text;
    if (HANDLE memory = GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(memory))) {
            // Bounded by the size of the block, so a block without a terminator is not read past
            // its end.
            text.assign(bytes, strnlen(bytes, GlobalSize(memory)));
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return text;
}

bool Paste(HWND window)
{
    return InsertText(window, ClipboardText(window), false);
}

bool Cut(HWND window)
{
    // The password check belongs here as well as in CopySelection: that function would copy
    // nothing, and the selection would then be deleted without a copy.
    if (IsPassword(window) || IsReadOnly(window))
        return true;
    CopySelection(window);
    return ClearSelection(window);
}

bool UndoChange(HWND window)
{
    EditState& state = *State(window);
    // Undo() does the swap inside this condition, so the read-only test has to come first. A
    // second call swaps back and thereby redoes the change.
    if (IsReadOnly(window) || !state.buffer.Undo())
        return true;
    state.modified = true;
    return AfterChange(window, true);
}

// ---- typing ----

std::string ApplyCase(HWND window, std::string character)
{
    // Only one-byte characters are converted; longer UTF-8 sequences pass unchanged. The cast to
    // unsigned char is needed because toupper and tolower are undefined for negative values.
    const DWORD style = StyleOf(window);
    if (character.size() == 1 && (style & ES_UPPERCASE))
        character[0] = char(std::toupper(static_cast<unsigned char>(character[0])));
    else if (character.size() == 1 && (style & ES_LOWERCASE))
        character[0] = char(std::tolower(static_cast<unsigned char>(character[0])));
    return character;
}

// Can be called at any time, including when no balloon is open or the state is already detached.
void CloseBalloon(HWND window)
{
    EditState* state = State(window);
    if (!state || !state->balloon)
        return;
    // The handle is cleared before the window is destroyed, so a call that comes in while
    // DestroyWindow runs finds no balloon and returns.
    HWND balloon = state->balloon;
    state->balloon = nullptr;
    KillTimer(window, kBalloonTimer);
    if (IsWindow(balloon))
        DestroyWindow(balloon);
}

// Handles one WM_CHAR. Control codes run a command and return straight after it, since the edit
// may have ended the control; other bytes are joined into a character, filtered by style and
// inserted as typing.
void OnChar(HWND window, WPARAM code)
{
    EditState& state = *State(window);
    CloseBalloon(window);
    const unsigned char byte = static_cast<unsigned char>(code & 0xFF);
    switch (byte) {
    case 0x01: state.buffer.Select(0, state.buffer.Size()); AfterSelection(window); return;  // Ctrl+A
    case 0x03: CopySelection(window); return;                                                   // Ctrl+C
    case 0x16: Paste(window); return;                                                           // Ctrl+V
    case 0x18: Cut(window); return;                                                             // Ctrl+X
    case 0x1A: UndoChange(window); return;                                                      // Ctrl+Z
    case '\b':
        // Backspace removes the selection if there is one, otherwise the character before the
        // caret. Previous treats "\r\n" as one step, so a line break goes in one press.
        if (state.buffer.HasSelection())
            ClearSelection(window);
        else
            DeleteRange(window, state.buffer.Previous(state.buffer.Caret()), state.buffer.Caret());
        return;
    // Return is stored as "\r\n" whichever of the two codes arrives. A single-line control ignores
    // both, and Tab too.
    case '\r':
    case '\n':
        if (IsMultiLine(window))
            InsertText(window, "\r\n", true);
        return;
    case '\t':
        if (IsMultiLine(window))
            InsertText(window, "\t", true);
        return;
    default: break;
    }
    // The remaining control codes are dropped, among them 0x7F, which Windows sends for
    // Ctrl+Backspace.
    if (byte < 0x20 || byte == 0x7F)
        return;
    std::string character;
    // A character of several bytes comes as several WM_CHAR messages. For "é" the byte 0xC3 is
    // held back and the method returns; 0xA9 then completes the character and both bytes are
    // inserted together.
    if (!state.joiner.Add(byte, character))
        return;
    // Works on the completed character, so a multi-byte one causes one beep rather than one per
    // byte. This test and ApplyCase cover typed characters; Paste goes straight to InsertText.
    if ((StyleOf(window) & ES_NUMBER) && !(character.size() == 1 && std::isdigit(static_cast<unsigned char>(character[0])))) {
        MessageBeep(MB_OK);
        return;
    }
    InsertText(window, ApplyCase(window, std::move(character)), true);
}

// ---- keys ----

void MoveCaret(HWND window, size_t target, bool extend)
{
    // Extending keeps the anchor and moves only the caret. Otherwise both ends go to the target,
    // which drops the selection.
    EditBuffer& buffer = State(window)->buffer;
    buffer.Select(extend ? buffer.Anchor() : target, target);
    AfterSelection(window);
}

// Finds the position `lines` rows up or down, keeping to the column where the vertical movement
// began. The result is clamped to the first and last line, which needs state.lines to hold at
// least one entry.
size_t VerticalTarget(HWND window, long lines)
{
    EditState& state = *State(window);
    MeasureDc measure(window);
    const size_t caret = state.buffer.Caret();
    const size_t line = LineOf(state, caret);
    // desiredX is measured from the start of the text rather than the window, so horizontal
    // scrolling does not disturb it; a negative value means unset. With the caret at x 40 and
    // scrollX 100 it becomes 140, and if a short line brings scrollX back to 0, the next line is
    // still searched at 140.
    if (state.desiredX < 0)
        state.desiredX = PositionPoint(window, measure.dc(), caret).x + state.scrollX;
    const long target = std::clamp<long>(long(line) + lines, 0, long(state.lines.size()) - 1);
    return PositionInLine(window, measure.dc(), size_t(target), state.desiredX - state.scrollX);
}

void OnKeyDown(HWND window, WPARAM key)
{
    EditState& state = *State(window);
    EditBuffer& buffer = state.buffer;
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    const bool multi = IsMultiLine(window);
    const size_t caret = buffer.Caret();
    // A reference into state.lines, which Layout rebuilds, so it must not be used after a change
    // to the text.
    const Line& line = state.lines[LineOf(state, caret)];
    const bool vertical = multi && (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT);
    // Any key other than a vertical move ends the remembered column, and the next Up or Down takes
    // a new one from the caret.
    if (!vertical)
        state.desiredX = -1;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
        const bool left = key == VK_LEFT;
        size_t target;
        // A plain arrow with a selection collapses it to the edge on that side without a further
        // step. With 3 to 7 selected, Left goes to 3 and Right to 7, wherever the caret was.
        if (buffer.HasSelection() && !shift && !control)
            target = left ? buffer.SelectionStart() : buffer.SelectionEnd();
        else if (control)
            target = left ? buffer.PreviousWord(caret) : buffer.NextWord(caret);
        else
            target = left ? buffer.Previous(caret) : buffer.Next(caret);
        MoveCaret(window, target, shift);
        return;
    }
    case VK_HOME: MoveCaret(window, control ? 0 : line.start, shift); return;
    case VK_END: MoveCaret(window, control ? buffer.Size() : line.end, shift); return;
    case VK_UP:
    case VK_DOWN:
        // With a single line there is no row to move to, so Up and Down step one character back or
        // forward.
        if (!multi) {
            MoveCaret(window, key == VK_UP ? buffer.Previous(caret) : buffer.Next(caret), shift);
            return;
        }
        MoveCaret(window, VerticalTarget(window, key == VK_UP ? -1 : 1), shift);
        return;
    case VK_PRIOR:
    case VK_NEXT: {
        if (!multi)
            return;
        long page;
        {
            // The inner block ends the measuring DC before the caret moves and the view scrolls.
            MeasureDc measure(window);
            page = VisibleLines(window, measure.dc());
        }
        MoveCaret(window, VerticalTarget(window, key == VK_PRIOR ? -page : page), shift);
        return;
    }
    case VK_DELETE:
        // Shift+Delete cuts. Otherwise a selection is deleted as a whole, and without one the next
        // character goes, or with Ctrl the text up to the start of the next word.
        if (shift) {
            Cut(window);
        } else if (buffer.HasSelection()) {
            ClearSelection(window);
        } else {
            DeleteRange(window, caret, control ? buffer.NextWord(caret) : buffer.Next(caret));
        }
        return;
    case VK_INSERT:
        if (control)
            CopySelection(window);
        else if (shift)
            Paste(window);
        return;
    default: return;
    }
}

LRESULT DialogCode(HWND window, LPARAM lParam)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Without DLGC_WANTALLKEYS a dialog keeps Return and Escape for its buttons. DLGC_HASSETSEL
    // tells it that the control understands EM_SETSEL.
    if (!IsMultiLine(window))
        return code;
    code |= DLGC_WANTALLKEYS;
    // Tab, Escape and (without ES_WANTRETURN) Return are left to the dialog.
    if (const auto* message = reinterpret_cast<const MSG*>(lParam)) {
        // lParam points to a message when the dialog asks about one in particular and is null for
        // a general query. One test serves both message kinds, because the key codes of Tab,
        // Escape and Return equal their character codes.
        if (message->message == WM_KEYDOWN || message->message == WM_CHAR) {
            const WPARAM key = message->wParam;
            const bool wantsReturn = (StyleOf(window) & ES_WANTRETURN) != 0;
            if (key == VK_TAB || key == VK_ESCAPE || (key == VK_RETURN && !wantsReturn))
                code &= ~LRESULT(DLGC_WANTALLKEYS);
        }
    }
    return code;
}

// ---- mouse ----

size_t PositionAt(HWND window, LPARAM lParam)
{
    MeasureDc measure(window);
    // The GET_X_LPARAM macros keep the sign. While the mouse is captured, points left of or above
    // the window have negative coordinates, which LOWORD would turn into large positive ones.
    return PositionFromPoint(window, measure.dc(), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

void OnButtonDown(HWND window, LPARAM lParam)
{
    if (GetFocus() != window)
        SetFocus(window);
    // SetFocus runs the focus handlers and their parent notifications before it returns, so the
    // control may be gone by now. The state is fetched only after this check.
    if (!IsWindow(window))
        return;
    EditState& state = *State(window);
    state.desiredX = -1;
    const size_t position = PositionAt(window, lParam);
    const bool extend = GetKeyState(VK_SHIFT) < 0;
    // Shift+click extends from the existing anchor; a plain click puts both ends at the clicked
    // position.
    state.buffer.Select(extend ? state.buffer.Anchor() : position, position);
    state.selecting = true;
    state.dragPoint = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Capture brings mouse moves and the button release here even outside the window. The timer
    // covers a pointer held still out there, which sends no moves; OnDragTick then works from the
    // stored dragPoint.
    SetCapture(window);
    SetTimer(window, kDragTimer, kDragIntervalMs, nullptr);
    AfterSelection(window);
}

void OnMouseMove(HWND window, LPARAM lParam)
{
    EditState& state = *State(window);
    if (!state.selecting)
        return;
    state.dragPoint = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const size_t position = PositionAt(window, lParam);
    state.buffer.Select(state.buffer.Anchor(), position);
    AfterSelection(window);
}

// While a drag holds the pointer outside the text, each tick moves the caret one step further that way.
void OnDragTick(HWND window)
{
    EditState& state = *State(window);
    if (!state.selecting)
        return;
    RECT format;
    {
        MeasureDc measure(window);
        format = FormatRect(window, measure.dc());
    }
    const POINT point = state.dragPoint;
    const size_t caret = state.buffer.Caret();
    size_t target = caret;
    // In a multi-line control the vertical direction wins when the pointer is beyond a corner.
    // With a right edge at 200 and the pointer resting at 230, each tick moves the caret one
    // character on and AfterSelection scrolls after it.
    if (IsMultiLine(window) && (point.y < format.top || point.y >= format.bottom))
        target = VerticalTarget(window, point.y < format.top ? -1 : 1);
    else if (point.x < format.left)
        target = state.buffer.Previous(caret);
    else if (point.x >= format.right)
        target = state.buffer.Next(caret);
    if (target != caret) {
        state.buffer.Select(state.buffer.Anchor(), target);
        AfterSelection(window);
    }
}

// Ends a drag, whether by button release, lost capture, WM_CANCELMODE or loss of focus; without a
// drag it does nothing.
void EndSelecting(HWND window)
{
    EditState& state = *State(window);
    if (!state.selecting)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so leads back here;
    // the second call then returns at the top.
    state.selecting = false;
    KillTimer(window, kDragTimer);
    if (GetCapture() == window)
        ReleaseCapture();
}

void OnDoubleClick(HWND window, LPARAM lParam)
{
    EditState& state = *State(window);
    size_t start = 0, end = 0;
    // The anchor goes to the start of the word and the caret to its end, so a following
    // Shift+arrow extends from the end. No drag is started, so moving the mouse afterwards leaves
    // the word selected.
    state.buffer.WordAt(PositionAt(window, lParam), start, end);
    state.buffer.Select(start, end);
    AfterSelection(window);
}

void OnContextMenu(HWND window, LPARAM lParam)
{
    if (GetFocus() != window)
        SetFocus(window);
    // As in OnButtonDown, the focus notifications may have destroyed the control.
    if (!IsWindow(window))
        return;
    EditState& state = *State(window);
    const EditBuffer& buffer = state.buffer;
    const bool editable = !IsReadOnly(window);
    const bool selection = buffer.HasSelection();
    const auto flag = [](bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); };
    HMENU menu = CreatePopupMenu();
    // The items use message numbers as command ids, so the chosen one can be sent to the window as
    // it is. The conditions for enabling them follow the checks the commands make themselves.
    AppendMenuA(menu, flag(editable && buffer.CanUndo()), WM_UNDO, "&Undo");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, flag(editable && selection && !IsPassword(window)), WM_CUT, "Cu&t");
    AppendMenuA(menu, flag(selection && !IsPassword(window)), WM_COPY, "&Copy");
    AppendMenuA(menu, flag(editable && IsClipboardFormatAvailable(CF_TEXT)), WM_PASTE, "&Paste");
    AppendMenuA(menu, flag(editable && selection), WM_CLEAR, "&Delete");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    const bool allSelected = buffer.SelectionStart() == 0 && buffer.SelectionEnd() == buffer.Size();
    AppendMenuA(menu, flag(buffer.Size() > 0 && !allSelected), EM_SETSEL, "Select &All");
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The keyboard opens the menu with lParam -1, which carries no point, so the menu appears at
    // the caret.
    if (lParam == -1) {
        MeasureDc measure(window);
        point = PositionPoint(window, measure.dc(), buffer.Caret());
        ClientToScreen(window, &point);
    }
    // TPM_RETURNCMD hands back the chosen id instead of posting WM_COMMAND, with 0 for a dismissed
    // menu. Messages keep running while the menu is open, so the window has to be checked again
    // afterwards.
    const UINT command =
        UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x, point.y, 0, window, nullptr));
    DestroyMenu(menu);
    if (!command || !IsWindow(window))
        return;
    // Sending the command rather than calling the handler lets a subclass procedure see it.
    if (command == EM_SETSEL)
        SendMessageA(window, EM_SETSEL, 0, -1);
    else
        SendMessageA(window, command, 0, 0);
}


// ---- messages ----

std::string Utf8From(const WCHAR* text)
{
    if (!text)
        return std::string();
    // With -1 as the source length the count includes the terminator, which the resize removes:
    // "é" gives 3 and leaves 2 bytes. A failed conversion gives 0, and the minimum size of 1 keeps
    // the final subtraction from wrapping, so the result is empty.
    const int length = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWCH>(text), -1, nullptr, 0, nullptr, nullptr);
    std::string result(size_t(std::max(length, 1)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWCH>(text), -1, result.data(), length, nullptr, nullptr);
    result.resize(result.size() - 1);
    return result;
}

// Replaces the whole text, with null meaning empty. The limit set by EM_LIMITTEXT is not applied
// here, and a half-joined character is dropped because it belonged to the old text.
LRESULT OnSetText(HWND window, LPCSTR text)
{
    EditState& state = *State(window);
    CloseBalloon(window);
    state.joiner.Reset();
    state.buffer.SetText(text ? text : "");
    // Flag and scroll position are reset before AfterChange, so that layout starts from the top
    // left and an EN_CHANGE handler finds the control unmodified.
    state.modified = false;
    state.firstLine = 0;
    state.scrollX = 0;
    // Single-line edits report the change; multi-line ones leave it to the caller (a rich edit reports it).
    AfterChange(window, !IsMultiLine(window) || state.rich.on);
    return TRUE;
}

// `size` includes the terminator, and the result is the number of bytes copied without it. For
// "aé" (3 bytes) and a size of 3 there is room for 2 bytes, so only "a" is copied and 1 returned.
// A size of 0 is turned away before the subtraction could wrap.
LRESULT OnGetText(HWND window, WPARAM size, LPSTR buffer)
{
    if (!buffer || size == 0)
        return 0;
    const std::string& text = State(window)->buffer.Text();
    const size_t count = EditBuffer::FitBytes(text, size_t(size) - 1);
    text.copy(buffer, count);
    buffer[count] = 0;
    return LRESULT(count);
}

LRESULT OnSetSelection(HWND window, WPARAM start, LPARAM end)
{
    EditState& state = *State(window);
    // Narrowing to int first recognises -1 whether the caller passed it as 32 or 64 bits.
    const long from = long(int(start)), to = long(int(end));
    const size_t size = state.buffer.Size();
    // A start of -1 drops the selection at the caret. In the general case a negative value means
    // the end of the text, and larger ones are clamped to it: with 20 bytes, (5, -1) selects 5 to
    // 20. A start greater than the end is kept and puts the caret before the anchor.
    if (from == -1) {
        state.buffer.Select(state.buffer.Caret(), state.buffer.Caret());
    } else if (from == 0 && to == -1) {
        state.buffer.Select(0, size);
    } else {
        const auto clampPosition = [size](long value) { return value < 0 ? size : std::min(size_t(value), size); };
        state.buffer.Select(clampPosition(from), clampPosition(to));
    }
    state.desiredX = -1;
    // The view is not scrolled here; a caller that wants the caret visible sends EM_SCROLLCARET.
    Refresh(window);
    return 0;
}

LRESULT OnGetSelection(HWND window, WPARAM start, LPARAM end)
{
    const EditBuffer& buffer = State(window)->buffer;
    if (auto* first = reinterpret_cast<DWORD*>(start))
        *first = DWORD(buffer.SelectionStart());
    if (auto* last = reinterpret_cast<DWORD*>(end))
        *last = DWORD(buffer.SelectionEnd());
    // The result packs both ends into 16 bits each, so -1 reports an end that does not fit. The
    // start is never greater, and the pointers above have received the full values in any case.
    if (buffer.SelectionEnd() > 0xFFFF)
        return -1;
    return MAKELONG(WORD(buffer.SelectionStart()), WORD(buffer.SelectionEnd()));
}

// Replacement made by the program: the text limit applies, but unlike InsertText this does not
// consult the read-only style or the edge of the control.
LRESULT OnReplaceSelection(HWND window, WPARAM undoable, LPCSTR text)
{
    EditState& state = *State(window);
    std::string insertion = text ? text : "";
    if (!IsMultiLine(window))
        insertion = FirstLineOf(std::move(insertion));
    const size_t kept = state.buffer.Size() - (state.buffer.SelectionEnd() - state.buffer.SelectionStart());
    const size_t room = state.limit > kept ? state.limit - kept : 0;
    // Noted before the resize, after which the lost part could no longer be detected. EN_MAXTEXT
    // is sent last, and only if the control survived the change notifications.
    const bool cut = insertion.size() > room;
    insertion.resize(EditBuffer::FitBytes(insertion, std::min(room, insertion.size())));
    state.buffer.Replace(insertion, undoable != 0);
    state.modified = true;
    if (AfterChange(window, true) && cut)
        NotifyParent(window, EN_MAXTEXT);
    return 0;
}

LRESULT LineIndex(HWND window, WPARAM line)
{
    const EditState& state = *State(window);
    // Line -1 asks for the line with the caret. A line past the last gives -1, which no real start
    // can be confused with.
    if (int(line) == -1)
        return LRESULT(state.lines[LineOf(state, state.buffer.Caret())].start);
    if (line >= state.lines.size())
        return -1;
    return LRESULT(state.lines[line].start);
}

LRESULT LineLength(HWND window, WPARAM position)
{
    const EditState& state = *State(window);
    if (int(position) == -1) {
        // The unselected bytes of the lines the selection touches.
        const Line& first = state.lines[LineOf(state, state.buffer.SelectionStart())];
        const Line& last = state.lines[LineOf(state, state.buffer.SelectionEnd())];
        // For lines at 0 to 6 and 8 to 12 with 2 to 10 selected, this gives 2 bytes before the
        // selection and 2 after it, so 4. The inner minimum keeps the unsigned subtraction from
        // wrapping when the selection ends beyond the line's end.
        return LRESULT((state.buffer.SelectionStart() - first.start) + (last.end - std::min(last.end, state.buffer.SelectionEnd())));
    }
    if (position > state.buffer.Size())
        return 0;
    const Line& line = state.lines[LineOf(state, position)];
    return LRESULT(line.end - line.start);
}

LRESULT LineFromChar(HWND window, WPARAM position)
{
    const EditState& state = *State(window);
    // Position -1 asks for the line where the selection starts. Positions past the end count as
    // the end of the text.
    if (int(position) == -1)
        return LRESULT(LineOf(state, state.buffer.SelectionStart()));
    return LRESULT(LineOf(state, std::min(size_t(position), state.buffer.Size())));
}

LRESULT GetLine(HWND window, WPARAM line, LPSTR buffer)
{
    const EditState& state = *State(window);
    if (!buffer)
        return 0;
    WORD size = 0;
    // The caller passes the buffer size in the buffer's first two bytes, so it must be read before
    // the text overwrites it. memcpy is used because a char buffer need not be aligned for a WORD.
    std::memcpy(&size, buffer, sizeof size);
    if (!IsMultiLine(window))
        line = 0;
    if (line >= state.lines.size())
        return 0;
    const Line& l = state.lines[line];
    const std::string_view text = std::string_view(state.buffer.Text()).substr(l.start, l.end - l.start);
    const size_t count = EditBuffer::FitBytes(text, size);
    text.copy(buffer, count);
    // The terminator is written only if there is room: a 4-byte line gets one in a 10-byte buffer
    // and none in a 4-byte buffer, so callers have to use the returned count.
    if (count < size)
        buffer[count] = 0;
    return LRESULT(count);
}

LRESULT PosFromChar(HWND window, WPARAM position)
{
    const EditState& state = *State(window);
    // A position equal to the size is accepted and gives the point after the last character.
    if (position > state.buffer.Size())
        return -1;
    MeasureDc measure(window);
    const POINT point = PositionPoint(window, measure.dc(), state.buffer.Snap(position));
    // The coordinates are narrowed as signed values, because a position scrolled out of view can
    // lie at negative ones.
    return MAKELONG(WORD(SHORT(point.x)), WORD(SHORT(point.y)));
}

LRESULT CharFromPos(HWND window, LPARAM lParam)
{
    const EditState& state = *State(window);
    const size_t position = PositionAt(window, lParam);
    // Position in the low word and line in the high word, each capped at 65535 so that a large
    // value does not wrap into a wrong small one.
    return MAKELONG(WORD(std::min<size_t>(position, 0xFFFF)), WORD(std::min<size_t>(LineOf(state, position), 0xFFFF)));
}

LRESULT SetMargins(HWND window, WPARAM which, LPARAM values)
{
    EditState& state = *State(window);
    // A margin taken from the font is stored as -1 and worked out by Margin when needed, so it
    // follows later font changes. A side whose flag is missing from `which` keeps its value.
    const auto pick = [](WORD value) { return value == EC_USEFONTINFO ? -1 : int(value); };
    if (which & EC_LEFTMARGIN)
        state.leftMargin = pick(LOWORD(values));
    if (which & EC_RIGHTMARGIN)
        state.rightMargin = pick(HIWORD(values));
    AfterChange(window, false);
    return 0;
}

LRESULT GetMargins(HWND window)
{
    const EditState& state = *State(window);
    MeasureDc measure(window);
    return MAKELONG(WORD(Margin(window, measure.dc(), state.leftMargin)), WORD(Margin(window, measure.dc(), state.rightMargin)));
}

LRESULT SetCueBanner(HWND window, WPARAM showFocused, LPARAM text)
{
    if (IsMultiLine(window))
        return FALSE;
    EditState& state = *State(window);
    // The message carries UTF-16 even though the control is an ANSI window; the cue is kept as
    // UTF-8 like the text.
    state.cue = Utf8From(reinterpret_cast<const WCHAR*>(text));
    state.cueWhenFocused = showFocused != 0;
    InvalidateRect(window, nullptr, FALSE);
    return TRUE;
}

LRESULT GetCueBanner(HWND window, WPARAM buffer, LPARAM size)
{
    auto* target = reinterpret_cast<WCHAR*>(buffer);
    const EditState& state = *State(window);
    if (!target || size <= 0 || IsMultiLine(window))
        return FALSE;
    // The length is passed explicitly, so the count leaves out the terminator, which is added at
    // the end.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, state.cue.c_str(), int(state.cue.size()), nullptr, 0);
    std::u16string wide(size_t(needed), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, state.cue.c_str(), int(state.cue.size()), reinterpret_cast<LPWSTR>(wide.data()), needed);
    // `size` counts UTF-16 units including the terminator. For a cue of "a" and an emoji (3 units)
    // and a size of 3, two units would fit, but the second is the first half of a pair, so only
    // "a" is copied.
    size_t count = std::min(wide.size(), size_t(size) - 1);
    if (count > 0 && count < wide.size() && wide[count - 1] >= 0xD800 && wide[count - 1] < 0xDC00)
        --count;  // never half a surrogate pair
    wide.copy(reinterpret_cast<char16_t*>(target), count);
    target[count] = 0;
    return TRUE;
}

LRESULT ShowBalloon(HWND window, LPARAM lParam)
{
    const auto* tip = reinterpret_cast<const EDITBALLOONTIP*>(lParam);
    // The structure size is checked before the other fields are read.
    if (!tip || tip->cbStruct != sizeof(EDITBALLOONTIP))
        return FALSE;
    // At most one balloon is open per control; closing the old one also stops its timer, so the
    // new one gets its full time.
    CloseBalloon(window);
    EditState& state = *State(window);
    MeasureDc measure(window);
    POINT point = PositionPoint(window, measure.dc(), state.buffer.Caret());
    // The point is moved down by one line so that the balloon points below the caret's line and
    // not into it.
    point.y += LineHeight(measure.dc());
    ClientToScreen(window, &point);
    state.balloon = ShowEditBalloon(window, point, Utf8From(tip->pszTitle), Utf8From(tip->pszText), tip->ttiIcon);
    if (state.balloon)
        SetTimer(window, kBalloonTimer, kBalloonMs, nullptr);
    return state.balloon ? TRUE : FALSE;
}

LRESULT SetTabStops(HWND window, WPARAM count, LPARAM stops)
{
    // A count of 0 is valid and clears the list, even with a null pointer. The upper bound is
    // checked before the caller's array is read.
    if (!IsMultiLine(window) || count > kMaxTabStops || (count > 0 && !stops))
        return FALSE;
    EditState& state = *State(window);
    const auto* values = reinterpret_cast<const int*>(stops);
    state.tabStops.assign(values, values + count);
    AfterChange(window, false);
    return TRUE;
}

void SetStyleBit(HWND window, DWORD bit, bool on)
{
    const DWORD style = StyleOf(window);
    SetWindowLongPtrA(window, GWL_STYLE, LONG_PTR(on ? (style | bit) : (style & ~bit)));
}

// The caret is one line of the font high.
void MakeCaret(HWND window)
{
    {
        // CreateCaret replaces the caret the thread already has, so this can be called again after
        // a font change without destroying the old one. A new caret is hidden until ShowCaret.
        MeasureDc measure(window);
        CreateCaret(window, nullptr, ScaleForWindow(window, 1), LineHeight(measure.dc()));
    }
    PlaceCaret(window);
    ShowCaret(window);
}

void OnSetFont(HWND window, HFONT font, bool redraw)
{
    // The font has to be stored first, as the layout and the caret height are measured with it.
    // The caret is remade only with the focus, because a thread has a single caret and another
    // window may be using it.
    State(window)->font = font;
    Layout(window);
    ScrollCaretIntoView(window);
    UpdateScrollBars(window);
    if (GetFocus() == window)
        MakeCaret(window);
    if (redraw)
        InvalidateRect(window, nullptr, FALSE);
}

void OnFocus(HWND window, bool gained)
{
    EditState& state = *State(window);
    if (gained) {
        MakeCaret(window);
    } else {
        // Losing the focus ends whatever was in progress: a drag with its timer and capture, the
        // balloon, and a half-joined character.
        EndSelecting(window);
        CloseBalloon(window);
        state.joiner.Reset();
        DestroyCaret();
    }
    InvalidateRect(window, nullptr, FALSE);
    // Comes last because the parent may destroy the control in reply.
    NotifyParent(window, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT OnCreate(HWND window, const CREATESTRUCTA* create)
{
    EditState& state = *State(window);
    // The multi-line-only and single-line-only styles are settled at creation.
    if (IsMultiLine(window))
        SetStyleBit(window, ES_PASSWORD, false);
    state.verticalBar = (StyleOf(window) & WS_VSCROLL) != 0;
    state.horizontalBar = (StyleOf(window) & WS_HSCROLL) != 0;
    // lpszName can hold a resource number instead of a pointer, and reading that as a string would
    // crash. The text goes into the buffer directly, so creation sends no change notifications.
    state.buffer.SetText(create && create->lpszName && !IS_INTRESOURCE(create->lpszName) ? create->lpszName : "");
    Layout(window);
    UpdateScrollBars(window);
    return 0;
}

LRESULT OnWheel(HWND window, WPARAM wParam, LPARAM lParam)
{
    // The default handling passes the wheel on to the parent, so a page around a single-line edit
    // can still scroll.
    if (!IsMultiLine(window))
        return DefWindowProcA(window, WM_MOUSEWHEEL, wParam, lParam);
    // The preset 3 stands if the system setting cannot be read.
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    ScrollToLine(window, long(State(window)->firstLine) - long(notches) * long(lines));
    return 0;
}

// A code point (a bullet works as well as '*'); 0 shows the text again.
void SetPasswordCharacter(HWND window, UINT code)
{
    if (IsMultiLine(window))
        return;
    EditState& state = *State(window);
    const char16_t wide[2] = {char16_t(code), 0};
    const std::string text = code < 0x10000 ? Utf8From(reinterpret_cast<const WCHAR*>(wide)) : std::string();
    if (code && text.empty())
        return;  // not a character of the basic plane: the mask stays as it was
    // Code 0 only clears the style bit and keeps the stored character. A new mask changes the
    // widths, which is why AfterChange lays the text out again, without notifying the parent.
    if (code) {
        state.passwordCode = code;
        state.passwordText = text;
    }
    SetStyleBit(window, ES_PASSWORD, code != 0);
    AfterChange(window, false);
}

// Answers the EM_ messages and leaves the rest to the system. `state` must belong to `window`, and
// a case that may notify the parent must not use it afterwards without checking the window.
LRESULT EditMessage(HWND window, EditState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case EM_GETSEL: return OnGetSelection(window, wParam, lParam);
    case EM_SETSEL: return OnSetSelection(window, wParam, lParam);
    case EM_REPLACESEL: return OnReplaceSelection(window, wParam, reinterpret_cast<LPCSTR>(lParam));
    case EM_GETRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
            MeasureDc measure(window);
            *rect = FormatRect(window, measure.dc());
        }
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        // A null rectangle returns the control to its own default formatting area.
        if (const auto* rect = reinterpret_cast<const RECT*>(lParam)) {
            state.customRect = true;
            state.formatRect = *rect;
        } else {
            state.customRect = false;
        }
        AfterChange(window, false);
        return 0;
    case EM_SCROLL: {
        const LRESULT moved = OnVScroll(window, int(wParam));
        return IsMultiLine(window) ? MAKELONG(WORD(SHORT(moved)), TRUE) : FALSE;
    }
    case EM_LINESCROLL:
        if (!IsMultiLine(window))
            return FALSE;
        ScrollToLine(window, long(state.firstLine) + long(int(lParam)));
        // The vertical scroll may have notified the parent, so the window is checked before state
        // is read again. wParam counts columns, turned into pixels by the average character width.
        if (IsWindow(window) && int(wParam) != 0) {
            MeasureDc measure(window);
            ScrollToX(window, state.scrollX + int(wParam) * AverageCharWidth(measure.dc()));
        }
        return TRUE;
    case EM_SCROLLCARET:
        if (ScrollCaretIntoView(window))
            UpdateScrollBars(window);
        Refresh(window);
        return TRUE;
    case EM_GETMODIFY: return state.modified;
    case EM_SETMODIFY: state.modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: return LRESULT(state.lines.size());
    case EM_LINEINDEX: return LineIndex(window, wParam);
    case EM_LINELENGTH: return LineLength(window, wParam);
    case EM_LINEFROMCHAR: return LineFromChar(window, wParam);
    case EM_GETLINE: return GetLine(window, wParam, reinterpret_cast<LPSTR>(lParam));
    // Only later input is limited; text that is already longer stays, and InsertText then finds no
    // room.
    case EM_LIMITTEXT: state.limit = wParam ? size_t(wParam) : kLargestLimit; return 0;
    case EM_GETLIMITTEXT: return LRESULT(state.limit);
    case EM_CANUNDO: return state.buffer.CanUndo();
    case EM_UNDO:
    case WM_UNDO: UndoChange(window); return TRUE;
    case EM_EMPTYUNDOBUFFER: state.buffer.EmptyUndo(); return 0;
    // In a single-line control the answer is not a line but the position of the first character
    // visible at the left edge.
    case EM_GETFIRSTVISIBLELINE:
        if (IsMultiLine(window))
            return LRESULT(state.firstLine);
        {
            MeasureDc measure(window);
            return LRESULT(PositionInLine(window, measure.dc(), 0, FormatRect(window, measure.dc()).left));
        }
    case EM_SETREADONLY:
        SetStyleBit(window, ES_READONLY, wParam != 0);
        InvalidateRect(window, nullptr, FALSE);
        return TRUE;
    case EM_SETPASSWORDCHAR: SetPasswordCharacter(window, UINT(wParam)); return 0;
    case EM_GETPASSWORDCHAR: return IsPassword(window) ? LRESULT(state.passwordCode) : 0;
    case EM_SETMARGINS: return SetMargins(window, wParam, lParam);
    case EM_GETMARGINS: return GetMargins(window);
    case EM_POSFROMCHAR: return PosFromChar(window, wParam);
    case EM_CHARFROMPOS: return CharFromPos(window, lParam);
    case EM_SETTABSTOPS: return SetTabStops(window, wParam, lParam);
    case EM_SETCUEBANNER: return SetCueBanner(window, wParam, lParam);
    case EM_GETCUEBANNER: return GetCueBanner(window, wParam, lParam);
    case EM_SHOWBALLOONTIP: return ShowBalloon(window, lParam);
    case EM_HIDEBALLOONTIP: CloseBalloon(window); return TRUE;
    // The text lives in a std::string, so there is no memory handle to give out or accept.
    case EM_GETHANDLE:
    case EM_SETHANDLE:
    case EM_FMTLINES:
    case EM_GETTHUMB: return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditState* state = State(window);
    // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, and others may follow
    // WM_NCDESTROY. Without a state they get default handling, so the cases below can use `state`
    // freely.
    if (!state && message != WM_NCCREATE)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: AttachState(window, new EditState()); return DefWindowProcA(window, message, wParam, lParam);
    case WM_NCDESTROY:
        // Detached before it is deleted, so that a message arriving during the default handling
        // finds no state rather than a dangling pointer.
        AttachState(window, nullptr);
        delete state;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_CREATE: return OnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_DESTROY: CloseBalloon(window); return 0;
    case WM_PAINT: PaintMessage(window, wParam, PaintEdit); return 0;
    case WM_PRINTCLIENT: Draw(window, reinterpret_cast<HDC>(wParam)); return 0;
    // Claims the background is already erased, which avoids the flicker of a fill before WM_PAINT
    // draws.
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DialogCode(window, lParam);
    case WM_SETTEXT: return OnSetText(window, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return OnGetText(window, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: return LRESULT(state->buffer.Size());
    case WM_SETFONT: OnSetFont(window, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return LRESULT(state->font);
    case WM_DPICHANGED_AFTERPARENT:
        OnSetFont(window, state->font, true);  // the default font and the margins follow the DPI
        return 0;
    case WM_SIZE:
        Layout(window);
        {
            MeasureDc measure(window);
            // A larger window shows more lines, and a wider one may wrap into fewer, so the old
            // first line can be too far down. It must be clamped after Layout, against the new
            // lines.
            state->firstLine = std::min(state->firstLine, LastFirstLine(window, measure.dc()));
        }
        UpdateScrollBars(window);
        Refresh(window);
        return 0;
    case WM_SETREDRAW: {
        // The default handling switches drawing on or off, so it has to run before the scroll bars
        // are brought up to date.
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        if (wParam)
            UpdateScrollBars(window);
        return result;
    }
    case WM_ENABLE: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_UPDATEUISTATE: return UpdateUiState(window, wParam, lParam);
    case WM_SETFOCUS: OnFocus(window, true); return 0;
    case WM_KILLFOCUS: OnFocus(window, false); return 0;
    case WM_CHAR: OnChar(window, wParam); return 0;
    case WM_KEYDOWN: OnKeyDown(window, wParam); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(window, lParam); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(window, lParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(window, lParam); return 0;
    case WM_LBUTTONUP: EndSelecting(window); return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture; the drag goes on if that is this control.
        if (HWND(lParam) != window)
            EndSelecting(window);
        return 0;
    case WM_CANCELMODE: EndSelecting(window); return 0;
    case WM_TIMER:
        if (wParam == kDragTimer)
            OnDragTick(window);
        else if (wParam == kBalloonTimer)
            CloseBalloon(window);
        return 0;
    case WM_MOUSEWHEEL: return OnWheel(window, wParam, lParam);
    case WM_VSCROLL: OnVScroll(window, LOWORD(wParam)); return 0;
    case WM_HSCROLL: OnHScroll(window, LOWORD(wParam)); return 0;
    case WM_CONTEXTMENU:
        // With rich.on set, the default handling passes the request up to the parent instead of
        // showing the menu here.
        if (state->rich.on)
            return DefWindowProcA(window, message, wParam, lParam);
        OnContextMenu(window, lParam);
        return 0;
    case WM_CUT: Cut(window); return 0;
    case WM_COPY: CopySelection(window); return 0;
    case WM_PASTE: Paste(window); return 0;
    case WM_CLEAR: ClearSelection(window); return 0;
    default: return EditMessage(window, *state, message, wParam, lParam);
    }
}

}  // namespace

// Must run before the first such control is created, because a window takes its procedure from the
// class at creation.
void RegisterEditClass()
{
    RegisterControlClass("Edit", EditProc, 0, IDC_IBEAM);
}

}  // namespace marlevo::controls

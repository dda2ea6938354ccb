/*
 * Builds the rich edit on top of the "Edit" class's window procedure, adding colours, an event
 * mask, parent notifications and undo in several levels. RichEditProc offers a message to the
 * parent if asked to, then Dispatch tries RichMessage, records an undo step around text changes,
 * or passes the message straight to the edit procedure. The additions live in the `rich` part of
 * the edit's own state, looked up by window. Parents run code during notifications and may destroy
 * the control, so the window and state are checked again after such calls.
 */
#include "platform/controls/RichEditControl.h"

#include "platform/controls/CommonControlKit.h"
#include "platform/controls/EditState.h"
#include "platform/controls/RichEdit.h"

namespace marlevo::controls {
namespace {

using edit::EditState;
using edit::RichSide;

constexpr size_t kRichDefaultLimit = 32767;

// Looks the procedure up once and keeps the answer, even a null one. The "Edit" class must
// therefore be registered before the first message reaches a rich edit; otherwise CallEdit stays
// with DefWindowProcA.
WNDPROC EditProcedure()
{
    static WNDPROC procedure = [] {
        WNDCLASSA info{};
        return GetClassInfoA(nullptr, "Edit", &info) ? info.lpfnWndProc : nullptr;
    }();
    return procedure;
}

LRESULT CallEdit(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC edit = EditProcedure();
    return edit ? CallWindowProcA(edit, window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

// A step holds the whole text and the selection, not a difference, so restoring it does not depend
// on the steps around it.
RichSide::Step Snapshot(HWND window, const EditState& state)
{
    DWORD start = 0, end = 0;
    CallEdit(window, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return RichSide::Step{state.buffer.Text(), start, end};
}

// Puts a step's text and selection back, reporting the change like any other.
void Restore(HWND window, const RichSide::Step& step)
{
    // Selects everything so that the replacement swaps the whole text. Going through CallEdit
    // bypasses Recorded, so restoring a step does not itself become a new step.
    CallEdit(window, EM_SETSEL, 0, -1);
    CallEdit(window, EM_REPLACESEL, FALSE, LPARAM(step.text.c_str()));
    // Replacing the text can notify the parent, which may destroy the control before the selection
    // is put back.
    if (IsWindow(window))
        CallEdit(window, EM_SETSEL, step.start, step.end);
}

// Backspace, Enter and Tab are below 0x20 and so do not count as typing: each one that changes the
// text gets an undo step of its own.
bool Typing(UINT message, WPARAM wParam)
{
    return message == WM_CHAR && wParam >= 0x20 && wParam != 0x7F;
}

// Errs on the side of yes. Recorded compares the text before and after, so a message that changes
// nothing costs a snapshot but adds no step.
bool MayChangeText(UINT message, WPARAM wParam)
{
    switch (message) {
    // 0x16 and 0x18 are the characters Ctrl+V and Ctrl+X produce.
    case WM_CHAR: return wParam >= 0x20 || wParam == '\b' || wParam == '\r' || wParam == '\t' || wParam == 0x16 || wParam == 0x18;
    case WM_KEYDOWN: return wParam == VK_DELETE || wParam == VK_INSERT || wParam == VK_BACK;
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case EM_REPLACESEL: return true;
    default: return false;
    }
}

// Runs a message that may change the text and keeps the text before it as an undo step
// (a run of typing is one step).
LRESULT Recorded(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditState* state = edit::State(window);
    RichSide::Step before = Snapshot(window, *state);
    const LRESULT result = CallEdit(window, message, wParam, lParam);
    // The edit may have notified the parent meanwhile, so the earlier state pointer cannot be
    // relied on and is fetched again.
    if (!IsWindow(window) || !(state = edit::State(window)))
        return result;
    RichSide& rich = state->rich;
    // With the text unchanged, such as Backspace at the very start, the redo steps and the current
    // typing run survive.
    if (state->buffer.Text() == before.text)
        return result;
    const bool typing = Typing(message, wParam);
    // Typing "abc" into an empty control stores the empty text at "a" and nothing at "b" or "c",
    // so one undo removes all three. The check for an empty stack matters when EM_SETUNDOLIMIT has
    // dropped the run's step: the next character then stores a new one.
    if (!(typing && rich.typing && !rich.undo.empty())) {
        rich.undo.push_back(std::move(before));
        // The oldest step goes first. A limit of 0 removes the step just added, which turns undo
        // off.
        if (rich.undo.size() > rich.undoLimit)
            rich.undo.erase(rich.undo.begin());
    }
    rich.typing = typing;
    // The redo steps lead on from a text that this change has replaced.
    rich.redo.clear();
    return result;
}

// Undo and redo are the same move in opposite directions: take the last step from one stack, put
// the present text on the other, restore the step. After typing "abc", undo puts "abc" on the redo
// stack and brings back the empty text. An empty stack or a read-only control gives FALSE.
LRESULT Step(HWND window, bool undo)
{
    EditState* state = edit::State(window);
    RichSide& rich = state->rich;
    std::vector<RichSide::Step>& from = undo ? rich.undo : rich.redo;
    if (from.empty() || (GetWindowLongPtrA(window, GWL_STYLE) & ES_READONLY))
        return FALSE;
    RichSide::Step step = std::move(from.back());
    from.pop_back();
    (undo ? rich.redo : rich.undo).push_back(Snapshot(window, *state));
    // Ends the typing run, so the next character starts a new step. The stacks and this flag are
    // settled before Restore, because the parent may destroy the control and its state during it.
    rich.typing = false;
    Restore(window, step);
    return TRUE;
}

// The state owns the brush: it is deleted here when replaced and in RichEditProc at WM_NCDESTROY.
// CLR_DEFAULT means the system colour and leaves the brush null.
void SetBackground(RichSide& rich, COLORREF colour)
{
    if (rich.brush)
        DeleteObject(rich.brush);
    rich.brush = nullptr;
    rich.background = colour;
    if (colour != CLR_DEFAULT)
        rich.brush = CreateSolidBrush(colour);
}

// Answers the messages the rich edit adds or replaces. `handled` starts out true; a case that sets
// it to false hands the message on to Dispatch, and its return value is then ignored.
LRESULT RichMessage(HWND window, EditState& state, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    RichSide& rich = state.rich;
    handled = true;
    switch (message) {
    case EM_SETTEXTMODE: return (wParam & TM_RICHTEXT) ? 1 : 0;  // plain text only; 0 is success
    case EM_GETTEXTMODE: return TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE;
    case EM_SETEVENTMASK: {
        const DWORD old = rich.eventMask;
        rich.eventMask = DWORD(lParam);
        return LRESULT(old);
    }
    case EM_GETEVENTMASK: return LRESULT(rich.eventMask);
    case EM_SETBKGNDCOLOR: {
        // The default is reported as the actual window colour, so the caller does not get the
        // CLR_DEFAULT marker back.
        const COLORREF old = rich.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : rich.background;
        SetBackground(rich, wParam ? CLR_DEFAULT : COLORREF(lParam));
        InvalidateRect(window, nullptr, TRUE);
        return LRESULT(old);
    }
    case EM_SETCHARFORMAT: {
        const auto* format = reinterpret_cast<const CHARFORMATA*>(lParam);
        if (!format || format->cbSize < sizeof(CHARFORMATA))
            return FALSE;
        // Plain text has one format: whatever the range, it is all of it.
        if (format->dwMask & CFM_COLOR)
            rich.text = (format->dwEffects & CFE_AUTOCOLOR) ? CLR_DEFAULT : format->crTextColor;
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case EM_GETCHARFORMAT: {
        auto* format = reinterpret_cast<CHARFORMATA*>(lParam);
        if (!format || format->cbSize < sizeof(CHARFORMATA))
            return 0;
        // The reply's mask names the colour alone, because the other format fields are not filled
        // in.
        format->dwMask = CFM_COLOR;
        // The automatic flag goes out along with the resolved system colour. A caller that sets
        // the same record back therefore keeps the automatic colour instead of fixing today's
        // value.
        format->dwEffects = rich.text == CLR_DEFAULT ? CFE_AUTOCOLOR : 0;
        format->crTextColor = rich.text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : rich.text;
        return LRESULT(format->dwMask);
    }
    // A limit of 0 stands for 65536 characters.
    case EM_EXLIMITTEXT: return CallEdit(window, EM_LIMITTEXT, lParam ? WPARAM(lParam) : 0x10000, 0);
    case EM_EXGETSEL: {
        auto* range = reinterpret_cast<CHARRANGE*>(lParam);
        if (!range)
            return 0;
        DWORD start = 0, end = 0;
        CallEdit(window, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        range->cpMin = LONG(start);
        range->cpMax = LONG(end);
        return 0;
    }
    case EM_EXSETSEL: {
        const auto* range = reinterpret_cast<const CHARRANGE*>(lParam);
        if (!range)
            return 0;
        CallEdit(window, EM_SETSEL, WPARAM(range->cpMin), LPARAM(range->cpMax));
        DWORD start = 0, end = 0;
        // The end is read back from the edit instead of echoed: a range of 0 to -1 selects
        // everything and answers the text's length, not -1.
        CallEdit(window, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        return LRESULT(end);
    }
    case EM_UNDO:
    case WM_UNDO: return Step(window, true);
    case EM_REDO: return Step(window, false);
    case EM_CANUNDO: return !rich.undo.empty();
    case EM_CANREDO: return !rich.redo.empty();
    case EM_EMPTYUNDOBUFFER:
        rich.undo.clear();
        rich.redo.clear();
        rich.typing = false;
        return 0;
    case EM_SETUNDOLIMIT:
        // Lowering the limit drops the oldest steps at once: with eight steps, a limit of 5
        // removes three. The redo stack is left as it is.
        rich.undoLimit = size_t(wParam);
        while (rich.undo.size() > rich.undoLimit)
            rich.undo.erase(rich.undo.begin());
        return LRESULT(rich.undoLimit);
    case WM_CHAR:
        if (wParam == 0x1A)
            return Step(window, true);  // Ctrl+Z
        if (wParam == 0x19)
            return Step(window, false);  // Ctrl+Y
        handled = false;
        return 0;
    case WM_SETTEXT: {
        // The stored steps belong to the text being replaced. The edit procedure then sets the new
        // text, which is not recorded because MayChangeText does not list WM_SETTEXT.
        rich.undo.clear();
        rich.redo.clear();
        rich.typing = false;
        handled = false;
        return 0;
    }
    default: handled = false; return 0;
    }
}

CHARRANGE Selection(HWND window)
{
    DWORD start = 0, end = 0;
    CallEdit(window, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return CHARRANGE{LONG(start), LONG(end)};
}

// With the key or mouse events in the mask, the parent sees those messages first and may
// change them; true when it dropped the message (or the control went away).
bool Filtered(HWND window, DWORD mask, UINT& message, WPARAM& wParam, LPARAM& lParam)
{
    const bool key = message >= WM_KEYFIRST && message <= WM_KEYLAST;
    const bool mouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
    if (!((key && (mask & ENM_KEYEVENTS)) || (mouse && (mask & ENM_MOUSEEVENTS))))
        return false;
    MSGFILTER filter{};
    filter.msg = message;
    filter.wParam = wParam;
    filter.lParam = lParam;
    // A control destroyed by the parent counts as a dropped message, so the caller stops without
    // touching its state.
    if (SendNotify(window, EN_MSGFILTER, filter.nmhdr) || !IsWindow(window))
        return true;
    message = filter.msg;
    wParam = filter.wParam;
    lParam = filter.lParam;
    return false;
}

// Compares with the selection taken before the message. State and mask are read afresh, since
// handling the message may have destroyed the control or switched the event off.
void NotifySelection(HWND window, const CHARRANGE& before)
{
    EditState* state = IsWindow(window) ? edit::State(window) : nullptr;
    if (!state || !(state->rich.eventMask & ENM_SELCHANGE))
        return;
    SELCHANGE change{};
    change.chrg = Selection(window);
    if (change.chrg.cpMin == before.cpMin && change.chrg.cpMax == before.cpMax)
        return;
    const LONG length = change.chrg.cpMax - change.chrg.cpMin;
    // A selection from 2 to 3 is SEL_TEXT; one from 2 to 6 has length 4 and gives SEL_TEXT with
    // SEL_MULTICHAR, value 5.
    change.seltyp = WORD(length == 0 ? SEL_EMPTY : length == 1 ? SEL_TEXT : SEL_TEXT | SEL_MULTICHAR);
    SendNotify(window, EN_SELCHANGE, change.nmhdr);
}

LRESULT Dispatch(HWND window, EditState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled = false;
    const LRESULT result = RichMessage(window, state, message, wParam, lParam, handled);
    if (handled)
        return result;
    if (MayChangeText(message, wParam) && !(GetWindowLongPtrA(window, GWL_STYLE) & ES_READONLY))
        return Recorded(window, message, wParam, lParam);
    return CallEdit(window, message, wParam, lParam);
}

LRESULT CALLBACK RichEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // The edit procedure goes first and the state is looked up after it; the rich flag and the
        // default limit are then set on that state.
        const LRESULT result = CallEdit(window, message, wParam, lParam);
        if (EditState* state = edit::State(window)) {
            state->rich.on = true;
            state->limit = kRichDefaultLimit;
        }
        return result;
    }
    EditState* state = edit::State(window);
    // Messages can arrive while the window has no state, for instance ahead of WM_NCCREATE; the
    // edit procedure gets them unchanged.
    if (!state)
        return CallEdit(window, message, wParam, lParam);
    // Frees the brush while the state can still be reached, before the edit procedure sees the
    // window's last message.
    if (message == WM_NCDESTROY && state->rich.brush) {
        DeleteObject(state->rich.brush);
        state->rich.brush = nullptr;
    }
    const DWORD mask = state->rich.eventMask;
    if (Filtered(window, mask, message, wParam, lParam))
        return 0;
    if (!(state = edit::State(window)))
        return CallEdit(window, message, wParam, lParam);
    // Without ENM_SELCHANGE there is no need to read the selection around the message, and at
    // WM_NCDESTROY the window is going away.
    if (!(mask & ENM_SELCHANGE) || message == WM_NCDESTROY)
        return Dispatch(window, *state, message, wParam, lParam);
    const CHARRANGE before = Selection(window);
    const LRESULT result = Dispatch(window, *state, message, wParam, lParam);
    NotifySelection(window, before);
    return result;
}

}  // namespace

void RegisterRichEditClass()
{
    RegisterControlClass(RICHEDIT_CLASSA, &RichEditProc, 0, IDC_IBEAM);
}

}  // namespace marlevo::controls

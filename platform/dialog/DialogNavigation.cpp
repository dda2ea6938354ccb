// Keyboard navigation in dialogs: tab stops, groups with the arrow keys,
// mnemonics, Enter and Esc, and the default push button's look following
// the focus. A child with WS_EX_CONTROLPARENT (a DS_CONTROL page) takes part
// with its own controls instead of itself.
#include <cctype>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/dialog/Dialog.h"
#include "platform/dialog/DialogInternal.h"
#include "platform/user/Mnemonic.h"

namespace marlevo::dialog {

namespace {

// Turns keyboard messages into focus moves and button presses. IsDialogMessageA hands a key to
// HandleKeyDown or a character to HandleMnemonic and dispatches the message normally when they
// decline it; the control's WM_GETDLGCODE answer tells which keys it keeps for itself. Searches
// flatten the window tree into one list with ControlsInOrder and walk it with Step, which wraps
// around. Focus moves go through DialogSetFocus, which records the control in the DialogState of
// the navigation root and lets the default button's look follow.
constexpr size_t kMaxControls = 65536;  // a bound for the walk over damaged trees
constexpr int kMaxNesting = 32;

DWORD StyleOf(HWND window)
{
    return DWORD(GetWindowLongA(window, GWL_STYLE));
}

bool IsControlParent(HWND window)
{
    return (DWORD(GetWindowLongA(window, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT) != 0;
}

bool IsDialogClass(HWND window)
{
    char name[16] = "";
    // A longer class name is cut to 15 characters, which still cannot equal the six compared here.
    GetClassNameA(window, name, sizeof name);
    return std::string(name) == "#32770";
}

// Visible and enabled by its own style: a dialog not shown yet still navigates.
bool Usable(HWND window)
{
    return (StyleOf(window) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

void CollectControls(HWND parent, std::vector<HWND>& out, int depth)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child && out.size() < kMaxControls;
         child = GetWindow(child, GW_HWNDNEXT)) {
        // A hidden or disabled container drops out with everything inside it. At the nesting limit
        // the container is listed as a control itself instead of being entered.
        if (IsControlParent(child) && depth < kMaxNesting) {
            if (Usable(child))
                CollectControls(child, out, depth + 1);
        } else {
            out.push_back(child);
        }
    }
}

std::vector<HWND> ControlsInOrder(HWND dialog)
{
    std::vector<HWND> controls;
    // Starts from the navigation root, so a page's controls share one order with those around it,
    // even when the caller passes the page.
    CollectControls(NavigationRoot(dialog), controls, 0);
    return controls;
}

// Gives -1 for a null handle or a control outside the list; callers choose their own starting
// point then.
int IndexOf(const std::vector<HWND>& controls, HWND control)
{
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == control)
            return int(i);
    }
    return -1;
}

// Steps from `start` (exclusive) through [first, end) with wrapping; the first index passing `accept`, or -1.
template <typename Accept>
int Step(int start, int first, int end, bool backwards, Accept accept)
{
    // Adding count again corrects the negative remainder C++ gives when stepping back. In [2, 5),
    // forward from 4 is (2 + 1) % 3 = 0, index 2; back from 2 is -1 + 3 = 2, index 4. The start
    // itself is tried last, and an empty range never reaches the division.
    const int count = end - first;
    for (int n = 1; n <= count; ++n) {
        const int offset = backwards ? -n : n;
        const int index = first + (((start - first + offset) % count) + count) % count;
        if (accept(index))
            return index;
    }
    return -1;
}

// Wider than IsPushButton, so that Enter presses a focused owner-drawn button instead of the
// default one.
bool IsPushLike(HWND control)
{
    if (IsPushButton(control))
        return true;
    // An owner-drawn button stands for a push button whatever its look.
    return (DialogCode(control) & DLGC_BUTTON) && (StyleOf(control) & BS_TYPEMASK) == BS_OWNERDRAW;
}

// Sent to the top-level window, so focus rectangles and underlined letters appear throughout it
// once the keyboard is used.
void ShowCues(HWND dialog, WORD flags)
{
    SendMessageA(GetAncestor(dialog, GA_ROOT), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, flags), 0);
}

void PressButton(HWND dialog, int id, HWND button)
{
    // A disabled button only beeps, and no command is sent. A button that does not exist still
    // leads to the command, with a null lParam.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    // The command goes to the button's direct parent, so a button on a page reports to that page
    // and not to the outer dialog.
    HWND receiver = button ? GetParent(button) : dialog;
    SendMessageA(receiver, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(button));
}

void PressDefault(HWND dialog)
{
    HWND focus = GetFocus();
    // A push button with the focus takes Enter before the default id is even asked for.
    if (focus && IsChild(dialog, focus) && IsPushLike(focus)) {
        PressButton(dialog, GetDlgCtrlID(focus), focus);
        return;
    }
    const LRESULT answer = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    // Without the marker in the high word there is no default id, and IDOK is used.
    const int id = HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK;
    PressButton(dialog, id, GetDlgItem(dialog, id));
}

bool HasMnemonic(HWND control, WPARAM character)
{
    const UINT code = DialogCode(control);
    // Only labels and buttons show a mnemonic; the text of an edit control is content, and an
    // ampersand in it means nothing.
    if (!(code & (DLGC_STATIC | DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)))
        return false;
    if ((code & DLGC_STATIC) && (StyleOf(control) & SS_NOPREFIX))
        return false;
    char text[256] = {};
    GetWindowTextA(control, text, sizeof text);
    const char mnemonic = marlevo::user::LabelMnemonic(text);
    // The typed character is lowered first, so S and s find the same mnemonic. Characters from
    // 0x80 up never match.
    return mnemonic != 0 && character < 0x80 && mnemonic == char(std::tolower(int(character)));
}

void ActivateMnemonic(HWND dialog, const std::vector<HWND>& controls, int index)
{
    HWND target = controls[size_t(index)];
    const UINT code = DialogCode(target);
    if (code & DLGC_STATIC) {
        // A label hands the focus to the control after it.
        const int next = Step(index, 0, int(controls.size()), false, [&](int i) {
            return Usable(controls[size_t(i)]) && !(DialogCode(controls[size_t(i)]) & DLGC_STATIC);
        });
        if (next >= 0)
            DialogSetFocus(dialog, controls[size_t(next)]);
        return;
    }
    // A push button is clicked without taking the focus; a check box or radio button takes it
    // first.
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        DialogSetFocus(dialog, target);
    SendMessageA(target, BM_CLICK, 0, 0);
}

bool HandleMnemonic(HWND dialog, const MSG& msg, bool withAlt)
{
    if (!withAlt && (DialogCode(msg.hwnd, &msg) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)))
        return false;  // the control takes the character; Alt is needed
    // Control characters, such as 0x09 for Tab, are not mnemonics.
    if (msg.wParam < 0x20)
        return false;
    const std::vector<HWND> controls = ControlsInOrder(dialog);
    const int from = IndexOf(controls, GetFocus());
    // The search starts after the focused control and tries that one last, so repeating a key
    // moves through the controls sharing a mnemonic. Without a focused control in the list, -1
    // makes index 0 the first candidate.
    const int found = Step(from < 0 ? -1 : from, 0, int(controls.size()), false, [&](int i) {
        return Usable(controls[size_t(i)]) && HasMnemonic(controls[size_t(i)], msg.wParam);
    });
    if (found < 0)
        return false;
    ShowCues(dialog, UISF_HIDEACCEL | UISF_HIDEFOCUS);
    ActivateMnemonic(dialog, controls, found);
    return true;
}

bool HandleKeyDown(HWND dialog, const MSG& msg)
{
    const UINT code = DialogCode(msg.hwnd, &msg);
    // The control asked for this very message, so none of the keys below is touched.
    if (code & DLGC_WANTMESSAGE)
        return false;
    switch (msg.wParam) {
    case VK_TAB: {
        // Ctrl+Tab is left to the control, as is Tab when it asks for tabs.
        if ((code & DLGC_WANTTAB) || (GetKeyState(VK_CONTROL) & 0x8000))
            return false;
        HWND next = GetNextDlgTabItem(dialog, GetFocus(), (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        if (next)
            DialogSetFocus(dialog, next);
        ShowCues(dialog, UISF_HIDEFOCUS);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS)
            return false;
        HWND focus = GetFocus();
        HWND next = GetNextDlgGroupItem(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        // With no other usable control in the group the same one comes back, and a radio button is
        // not clicked again.
        if (next && next != focus) {
            DialogSetFocus(dialog, next);
            if (DialogCode(next) & DLGC_RADIOBUTTON)
                SendMessageA(next, BM_CLICK, 0, 0);  // a radio button is checked as it takes the focus
        }
        ShowCues(dialog, UISF_HIDEFOCUS);
        return true;
    }
    case VK_RETURN:
    case VK_EXECUTE: PressDefault(dialog); return true;
    case VK_ESCAPE: {
        // A dialog inside another (a pane, an embedded sheet) without a shown
        // Cancel of its own hands Esc to the dialog that holds it: Esc leaves
        // the window (an embedded sheet keeps its standard buttons hidden).
        HWND target = dialog;
        const auto shownCancel = [](HWND at) {
            HWND cancel = GetDlgItem(at, IDCANCEL);
            return cancel && (StyleOf(cancel) & WS_VISIBLE);
        };
        // Climbs until a dialog shows its own Cancel, is no child window, or has no dialog above
        // it. The inner loop passes over parents that are not dialogs.
        for (int depth = 0; depth < kMaxNesting && !shownCancel(target) && (StyleOf(target) & WS_CHILD);
             ++depth) {
            HWND holder = GetParent(target);
            while (holder && !IsDialogClass(holder) && (StyleOf(holder) & WS_CHILD))
                holder = GetParent(holder);
            if (!holder || !IsDialogClass(holder))
                break;
            target = holder;
        }
        // IDCANCEL is sent even when there is no Cancel button, so the dialog procedure still
        // learns of Esc.
        PressButton(target, IDCANCEL, GetDlgItem(target, IDCANCEL));
        return true;
    }
    default: return false;
    }
}

}  // namespace

UINT DialogCode(HWND control, const MSG* message)
{
    if (!control)
        return 0;
    // With a message the control can decide by the actual key; with null it describes itself in
    // general.
    return UINT(SendMessageA(control, WM_GETDLGCODE, message ? message->wParam : 0, reinterpret_cast<LPARAM>(message)));
}

bool IsPushButton(HWND control)
{
    return (DialogCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

HWND NavigationRoot(HWND dialog)
{
    HWND root = dialog;
    // Climbs only from a child that has WS_EX_CONTROLPARENT, so an ordinary dialog is its own
    // root. The bound ends the walk in a damaged tree.
    for (int depth = 0; depth < kMaxNesting; ++depth) {
        const DWORD style = StyleOf(root);
        HWND parent = GetParent(root);
        if (!(style & WS_CHILD) || !IsControlParent(root) || !parent)
            break;
        root = parent;
    }
    return root;
}

namespace {

void SetDefaultLook(HWND button, bool isDefault)
{
    // Only the type bits are exchanged; the remaining style of the button is kept.
    const DWORD style = StyleOf(button) & ~BS_TYPEMASK;
    SendMessageA(button, BM_SETSTYLE, style | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
}

}  // namespace

// The first time every push button is looked at; afterwards only the button
// that has the look and the one that takes it are told.
void UpdateDefaultButtonLook(HWND dialog, HWND focus)
{
    HWND root = NavigationRoot(dialog);
    HWND wanted = nullptr;
    if (focus && IsChild(root, focus) && IsPushButton(focus)) {
        wanted = focus;
    } else {
        // Asked by message, so the dialog procedure may give its own answer. The id can name a
        // control that is no push button, and then nothing gets the look.
        const LRESULT answer = SendMessageA(root, DM_GETDEFID, 0, 0);
        if (HIWORD(answer) == DC_HASDEFID)
            wanted = GetDlgItem(root, LOWORD(answer));
        if (wanted && !IsPushButton(wanted))
            wanted = nullptr;
    }
    DialogState* state = FindDialogState(root);
    if (state && state->lookKnown) {
        if (state->lookHolder == wanted)
            return;
        // The previous holder may have been destroyed or given another style since, so it is
        // checked before it is changed.
        if (state->lookHolder && IsWindow(state->lookHolder) && (DialogCode(state->lookHolder) & DLGC_DEFPUSHBUTTON))
            SetDefaultLook(state->lookHolder, false);
        if (wanted && (DialogCode(wanted) & DLGC_UNDEFPUSHBUTTON))
            SetDefaultLook(wanted, true);
        state->lookHolder = wanted;
        return;
    }
    // A template may mark several buttons as default, so each one other than the wanted button is
    // cleared here.
    for (HWND control : ControlsInOrder(root)) {
        const UINT code = DialogCode(control);
        if ((code & DLGC_DEFPUSHBUTTON) && control != wanted)
            SetDefaultLook(control, false);
        else if ((code & DLGC_UNDEFPUSHBUTTON) && control == wanted)
            SetDefaultLook(control, true);
    }
    // Without a state nothing is remembered, and the next call looks at every control again.
    if (state) {
        state->lookHolder = wanted;
        state->lookKnown = true;
    }
}

void DialogSetFocus(HWND dialog, HWND control)
{
    // 0 and -1 select the whole text, so typing replaces it.
    if (DialogCode(control) & DLGC_HASSETSEL)
        SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    if (DialogState* state = FindDialogState(NavigationRoot(dialog)))
        state->savedFocus = control;  // given back when the dialog is activated again
    UpdateDefaultButtonLook(dialog, control);
}

}  // namespace marlevo::dialog

using namespace marlevo::dialog;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog))
        return nullptr;
    const std::vector<HWND> controls = ControlsInOrder(dialog);
    const int count = int(controls.size());
    const auto isTabStop = [&](int i) {
        HWND candidate = controls[size_t(i)];
        return Usable(candidate) && (StyleOf(candidate) & WS_TABSTOP);
    };
    const int from = IndexOf(controls, control);
    // A control not in the list, such as null, starts just outside it: -1 leads to the first
    // entry, and count leads back to the last.
    const int start = from >= 0 ? from : (previous ? count : -1);
    const int found = count ? Step(start, 0, count, previous != FALSE, isTabStop) : -1;
    // Without a tab stop the given control comes back, so a search that began with null yields
    // null.
    return found >= 0 ? controls[size_t(found)] : control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog))
        return nullptr;
    const std::vector<HWND> controls = ControlsInOrder(dialog);
    const int count = int(controls.size());
    const int at = IndexOf(controls, control);
    // From outside the list there is no group to stay in, so the first usable control is taken.
    if (at < 0) {
        for (int i = 0; i < count; ++i) {
            if (Usable(controls[size_t(i)]))
                return controls[size_t(i)];
        }
        return nullptr;
    }
    // The group runs from the nearest WS_GROUP control at or before it to the next one after it.
    int first = at;
    // With WS_GROUP on indexes 1 and 4, control 2 belongs to [1, 4): stepping on from 3 wraps to
    // 1, and 4 is never reached.
    while (first > 0 && !(StyleOf(controls[size_t(first)]) & WS_GROUP))
        --first;
    int end = at + 1;
    while (end < count && !(StyleOf(controls[size_t(end)]) & WS_GROUP))
        ++end;
    const int found = Step(at, first, end, previous != FALSE, [&](int i) { return Usable(controls[size_t(i)]); });
    return found >= 0 ? controls[size_t(found)] : control;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG message)
{
    if (!message || !IsWindow(dialog))
        return FALSE;
    // Messages for windows outside the dialog are left for the caller to dispatch.
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd))
        return FALSE;
    switch (message->message) {
    case WM_KEYDOWN:
        if (HandleKeyDown(dialog, *message))
            return TRUE;
        break;
    case WM_CHAR:
        if (HandleMnemonic(dialog, *message, false))
            return TRUE;
        break;
    case WM_SYSCHAR:
        if (HandleMnemonic(dialog, *message, true))
            return TRUE;
        break;
    default: break;
    }
    // Translation produces the WM_CHAR and WM_SYSCHAR messages that come back here as mnemonics.
    TranslateMessage(message);
    DispatchMessageA(message);
    // TRUE also covers messages that were merely dispatched, so the caller must not dispatch them
    // again.
    return TRUE;
}

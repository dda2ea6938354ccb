/*
 * Builds a four-part address box from four Edit children whose window procedure is replaced by
 * FieldProc. Keys pass FieldProc first, which keeps them, moves the focus to a neighbour or lets
 * the Edit handle them. The fields' notifications come back to the control as WM_COMMAND, and
 * FieldCommand decides which ones the parent hears. For that it relies on the shared setting,
 * moving, hasFocus and nextFocus members, which have to be set before the call that triggers the
 * notification. Values live in the fields themselves, so address and text are read from there on
 * request.
 */
#include "platform/controls/IpAddressControl.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/controls/CommonControlKit.h"
#include "platform/controls/EditMessages.h"

namespace marlevo::controls {
namespace {

constexpr int kFields = 4;
constexpr int kDigits = 3;
constexpr int kFieldIdBase = 1;  // the fields' own ids: 1 .. 4
// Window properties on each field: the control it belongs to, and the window procedure it had
// before FieldProc.
const char kOwnerProperty[] = "marlevo.ipaddress.owner";
const char kProcProperty[] = "marlevo.ipaddress.proc";

// Both bounds are inclusive, and low never exceeds high, since SetRange refuses such a pair.
struct Range {
    int low = 0;
    int high = 255;
};

struct IpState {
    std::array<HWND, kFields> fields{};
    std::array<Range, kFields> ranges{};
    HFONT font = nullptr;
    bool hasFocus = false;  // the focus is on one of the fields
    bool moving = false;    // the control moves the focus between its fields
    HWND nextFocus = nullptr;  // where the focus goes as a field loses it
    // A count and not a flag, so a write nested in another does not let EN_CHANGE through too
    // early.
    int setting = 0;           // the control itself is writing fields: no EN_CHANGE
};

// Finds the state of the control a field belongs to, or null when the control is gone. The
// control's handle is handed out even then, so callers should go by the returned pointer.
IpState* Owner(HWND field, HWND* control = nullptr)
{
    auto owner = reinterpret_cast<HWND>(GetPropA(field, kOwnerProperty));
    if (control)
        *control = owner;
    return owner && IsWindow(owner) ? StateOf<IpState>(owner) : nullptr;
}

int FieldIndex(const IpState& s, HWND field)
{
    for (int i = 0; i < kFields; ++i)
        if (s.fields[size_t(i)] == field)
            return i;
    return -1;
}

std::string FieldText(HWND field)
{
    // Longer text is cut to 15 characters, which is ample, as no more than three are evaluated.
    char text[16] = {};
    GetWindowTextA(field, text, sizeof text);
    return text;
}

// The field's value, or -1 when it is blank.
int FieldValue(HWND field)
{
    const std::string text = FieldText(field);
    if (text.empty())
        return -1;
    // Builds the number digit by digit: "255" goes 2, 25, 255. Text can also be pasted, so a
    // character that is no digit counts as 0 ("1a2" reads 102), and anything after the third is
    // ignored.
    int value = 0;
    for (char c : text.substr(0, kDigits))
        value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    return value;
}

// Writes a field for the control (the parent hears no EN_CHANGE of it).
void SetFieldValue(HWND field, int value)
{
    HWND control = nullptr;
    IpState* s = Owner(field, &control);
    if (s)
        ++s->setting;
    // The Edit sends EN_CHANGE from within this call, while the count is still raised.
    SetWindowTextA(field, value < 0 ? "" : std::to_string(value).c_str());
    // The count is lowered only if the control still has the same state, because the call above
    // ran window procedures that may have ended it.
    if (s && StateOf<IpState>(control) == s)
        --s->setting;
}

// ---- Checking a field -------------------------------------------------------------------

// A value outside its field's range: IPN_FIELDCHANGED (the parent may change
// the value), then it is clamped, with a beep when it had to be.
void CheckField(HWND control, int index)
{
    IpState* s = StateOf<IpState>(control);
    if (!s)
        return;
    HWND field = s->fields[size_t(index)];
    const int value = FieldValue(field);
    if (value < 0)
        return;
    // A copy, so the bounds stay usable after the notification even if the state does not.
    const Range range = s->ranges[size_t(index)];
    if (value >= range.low && value <= range.high) {
        if (FieldText(field) != std::to_string(value))
            SetFieldValue(field, value);  // "007" reads 7
        return;
    }
    NMIPADDRESS change{};
    change.iField = index;
    change.iValue = value;
    SendNotify(control, IPN_FIELDCHANGED, change.hdr);
    s = StateOf<IpState>(control);
    if (!s || !IsWindow(field))
        return;
    // With a range of 0 to 255, an entry of 300 that the parent leaves alone becomes 255 with a
    // beep. If the parent puts 10 in its place, 10 is written silently.
    const int clamped = std::clamp(change.iValue, range.low, range.high);
    if (clamped != change.iValue)
        MessageBeep(MB_OK);
    SetFieldValue(field, clamped);
}

void FocusField(HWND control, int index, bool caretAtEnd)
{
    IpState* s = StateOf<IpState>(control);
    if (!s || index < 0 || index >= kFields)
        return;
    HWND field = s->fields[size_t(index)];
    // SetFocus delivers the focus messages before it returns, so the flag covers them:
    // FieldCommand then neither checks the field being left nor reports the focus as lost.
    s->moving = true;
    SetFocus(field);
    if (IpState* alive = StateOf<IpState>(control))
        alive->moving = false;
    if (!IsWindow(field))
        return;
    if (caretAtEnd) {
        // An equal start and end place the caret without a selection. The other branch selects the
        // whole field, so that the next digit replaces it.
        const int length = GetWindowTextLengthA(field);
        SendMessageA(field, EM_SETSEL, WPARAM(length), length);
    } else {
        SendMessageA(field, EM_SETSEL, 0, -1);
    }
}

// Leaves a field for its neighbour, checking it first.
void MoveFrom(HWND control, int index, int step, bool caretAtEnd)
{
    // Checked here because FieldCommand skips its own check while the control moves the focus.
    // Past the first or last field the check still happens but the focus stays.
    CheckField(control, index);
    const int next = index + step;
    if (next >= 0 && next < kFields)
        FocusField(control, next, caretAtEnd);
}

// ---- The fields' keys ----------------------------------------------------------------------

DWORD Selection(HWND field, int& start, int& end)
{
    DWORD from = 0, to = 0;
    SendMessageA(field, EM_GETSEL, WPARAM(&from), LPARAM(&to));
    start = int(from);
    end = int(to);
    return from;
}

// Digits only; '.' or a space moves on from a field with text, as does the third digit.
bool FieldChar(HWND control, HWND field, int index, WPARAM ch, WNDPROC previous, LPARAM lParam)
{
    // An empty field swallows the key, so typing two dots in a row does not skip a field.
    if (ch == '.' || ch == ' ') {
        if (!FieldText(field).empty())
            MoveFrom(control, index, 1, false);
        return true;
    }
    // Handled ahead of the general control character test, which it would also meet. At the start
    // of a field with nothing selected, Backspace goes to the end of the field before; elsewhere
    // the Edit deletes as usual.
    if (ch == '\b') {
        int start = 0, end = 0;
        Selection(field, start, end);
        if (start == 0 && end == 0 && index > 0) {
            MoveFrom(control, index, -1, true);
            return true;
        }
        return false;
    }
    if (ch < ' ')
        return false;  // control characters (copy, paste, undo) go to the field
    if (ch < '0' || ch > '9') {
        MessageBeep(MB_OK);
        return true;
    }
    int start = 0, end = 0;
    Selection(field, start, end);
    // Selected digits are about to be replaced, so they do not count. "123" with "23" selected
    // counts as 1 and takes another digit, while without a selection it is full.
    if (GetWindowTextLengthA(field) - (end - start) >= kDigits) {
        MessageBeep(MB_OK);
        return true;
    }
    // The Edit takes the digit first, so that length and caret can be looked at afterwards. True
    // is returned below because FieldProc would otherwise pass the same digit on again.
    CallWindowProcA(previous, field, WM_CHAR, ch, lParam);
    if (IsWindow(field) && GetWindowTextLengthA(field) >= kDigits) {
        Selection(field, start, end);
        // Moves on only when the caret is at the end. Typing 7 after "12" gives "127" and leaves
        // the field; typing 2 between the digits of "17" gives the same text, but the caret is at
        // 2 and stays.
        if (start == kDigits)
            MoveFrom(control, index, 1, false);
    }
    return true;
}

// Left and Right cross the field's ends.
bool FieldKey(HWND control, HWND field, int index, WPARAM key)
{
    if (key != VK_LEFT && key != VK_RIGHT)
        return false;
    // With Shift held or text selected, the arrows belong to the Edit, which extends or drops the
    // selection.
    if (GetKeyState(VK_SHIFT) < 0)
        return false;
    int start = 0, end = 0;
    Selection(field, start, end);
    if (start != end)
        return false;
    if (key == VK_LEFT && start == 0 && index > 0) {
        MoveFrom(control, index, -1, true);
        return true;
    }
    if (key == VK_RIGHT && start == GetWindowTextLengthA(field) && index < kFields - 1) {
        // Not done through MoveFrom alone, since FocusField selects the whole neighbour; the
        // message after it puts the caret at the neighbour's start instead.
        CheckField(control, index);
        FocusField(control, index + 1, false);
        if (IpState* s = StateOf<IpState>(control))
            SendMessageA(s->fields[size_t(index + 1)], EM_SETSEL, 0, 0);
        return true;
    }
    return false;
}

LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Fetched before WM_NCDESTROY removes the properties, so that even this last message reaches
    // the Edit's own procedure.
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(field, kProcProperty));
    HWND control = nullptr;
    IpState* s = Owner(field, &control);
    const int index = s ? FieldIndex(*s, field) : -1;
    if (index >= 0) {
        // Noted before the Edit sees the message, because its EN_KILLFOCUS goes out while it
        // handles it and FieldCommand needs to know where the focus is going.
        if (message == WM_KILLFOCUS)
            s->nextFocus = reinterpret_cast<HWND>(wParam);
        if (message == WM_CHAR && FieldChar(control, field, index, wParam, previous, lParam))
            return 0;
        if (message == WM_KEYDOWN && FieldKey(control, field, index, wParam))
            return 0;
    }
    if (message == WM_NCDESTROY) {
        RemovePropA(field, kOwnerProperty);
        RemovePropA(field, kProcProperty);
    }
    return previous ? CallWindowProcA(previous, field, message, wParam, lParam)
                    : DefWindowProcA(field, message, wParam, lParam);
}

// ---- The control -----------------------------------------------------------------------------

SIZE TextSize(HWND control, const IpState& s, const char* text)
{
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, ControlFont(control, s.font));
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, text, int(strlen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size;
}

// Room for a dot: its width in the control's font, but at least a scaled 4, plus a scaled 2 as
// spacing.
int DotWidth(HWND control, const IpState& s)
{
    return std::max(int(TextSize(control, s, ".").cx), ScaleForWindow(control, 4)) + ScaleForWindow(control, 2);
}

// Fields share the width between the dots, one line of text high, centred.
RECT FieldRect(HWND control, const IpState& s, int index)
{
    RECT client;
    GetClientRect(control, &client);
    const int dot = DotWidth(control, s);
    // For a client width of 150 and dots of 6, each field gets (150 - 18) / 4 = 33, and the fields
    // start at 0, 39, 78 and 117. A remainder stays free at the right; a control narrower than its
    // dots gives fields of width 0.
    const int width = std::max(0, int(client.right) - (kFields - 1) * dot) / kFields;
    const int left = index * (width + dot);
    const int height = std::min(int(client.bottom), int(TextSize(control, s, "0").cy) + ScaleForWindow(control, 2));
    const int top = (client.bottom - height) / 2;
    return RECT{left, top, left + width, top + height};
}

void Layout(HWND control, const IpState& s)
{
    for (int i = 0; i < kFields; ++i) {
        const RECT rect = FieldRect(control, s, i);
        SetWindowPos(s.fields[size_t(i)], nullptr, rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The dots are painted by the control and not by the fields, so they have to be redrawn at
    // their new places.
    InvalidateRect(control, nullptr, TRUE);
}

// Makes the fields, limits their length and puts FieldProc in front of each. On failure WM_CREATE
// answers -1, which makes the creation of the control fail as a whole.
bool Create(HWND control, IpState& s)
{
    const bool enabled = IsWindowEnabled(control) != FALSE;
    for (int i = 0; i < kFields; ++i) {
        HWND field = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_CENTER | (enabled ? 0 : WS_DISABLED),
                                     0, 0, 0, 0, control, reinterpret_cast<HMENU>(intptr_t(kFieldIdBase + i)),
                                     nullptr, nullptr);
        if (!field)
            return false;
        s.fields[size_t(i)] = field;
        SendMessageA(field, EM_LIMITTEXT, kDigits, 0);
        // Set before the procedure is replaced, so FieldProc can find its control from the first
        // message on.
        SetPropA(field, kOwnerProperty, control);
        const LONG_PTR old = SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FieldProc));
        SetPropA(field, kProcProperty, reinterpret_cast<HANDLE>(old));
    }
    // Children are inserted where the window manager puts them; order them so
    // that the fields run left to right in z-order whatever that is.
    for (int i = 1; i < kFields; ++i)
        SetWindowPos(s.fields[size_t(i)], s.fields[size_t(i - 1)], 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Layout(control, s);
    return true;
}

void Draw(HWND control, const IpState& s, HDC dc)
{
    RECT client;
    GetClientRect(control, &client);
    const bool enabled = IsWindowEnabled(control) != FALSE;
    FillRect(dc, &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, ControlFont(control, s.font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    for (int i = 1; i < kFields; ++i) {
        // On the fields' baseline: the same font from the same top.
        const RECT before = FieldRect(control, s, i - 1);
        RECT dot{before.right, before.top + 1, FieldRect(control, s, i).left, before.bottom};
        DrawTextA(dc, ".", 1, &dot, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, old);
}

// The fields' notifications reach the parent under the control's own id; the
// focus is reported when it enters or leaves the control, not between fields.
void FieldCommand(HWND control, IpState& s, WPARAM wParam, LPARAM lParam)
{
    const int code = HIWORD(wParam);
    // Notifications from anything that is not one of the fields are dropped.
    const int index = FieldIndex(s, reinterpret_cast<HWND>(lParam));
    if (index < 0)
        return;
    if (code == EN_CHANGE) {
        if (s.setting == 0)
            NotifyParent(control, EN_CHANGE);
        return;
    }
    if (code == EN_SETFOCUS) {
        if (!s.hasFocus) {
            s.hasFocus = true;
            NotifyParent(control, EN_SETFOCUS);
        }
        return;
    }
    if (code == EN_KILLFOCUS) {
        // Covers focus changes the control did not start, such as a click on another field or
        // window.
        if (!s.moving)
            CheckField(control, index);
        // The check may have called the parent, so the state is looked up again.
        IpState* alive = StateOf<IpState>(control);
        if (!alive)
            return;
        // When nextFocus is another field the focus is still inside, hasFocus stays set, and that
        // field's EN_SETFOCUS is not passed on either.
        if (alive->hasFocus && !alive->moving && FieldIndex(*alive, alive->nextFocus) < 0) {
            alive->hasFocus = false;
            NotifyParent(control, EN_KILLFOCUS);
        }
    }
}

// Packs the first field into the highest byte: 1, 2, 3 and 4 give 0x01020304. A blank field (-1)
// enters as 0 but is left out of the returned count, which tells a blank control from one filled
// with zeros.
LRESULT GetAddress(const IpState& s, DWORD* address)
{
    DWORD value = 0;
    int filled = 0;
    for (int i = 0; i < kFields; ++i) {
        const int field = FieldValue(s.fields[size_t(i)]);
        if (field >= 0)
            ++filled;
        value = (value << 8) | DWORD(std::clamp(field, 0, 255));
    }
    if (address)
        *address = value;
    return filled;
}

// Takes the bytes from the top down, with shifts of 24, 16, 8 and 0. The fields' ranges are not
// applied here.
void SetAddress(IpState& s, DWORD address)
{
    for (int i = 0; i < kFields; ++i)
        SetFieldValue(s.fields[size_t(i)], int((address >> (8 * (kFields - 1 - i))) & 0xFF));
}

// "a.b.c.d": each part of up to three digits sets its field (clamped to
// 255); a part that is no number leaves its field blank.
void SetText(IpState& s, const char* text)
{
    std::string parts[kFields];
    int part = 0;
    // Splits at the dots and stops at the fourth one, so further parts are ignored. "10..7" gives
    // "10", an empty part, "7" and another empty part.
    for (const char* p = text ? text : ""; *p && part < kFields; ++p) {
        if (*p == '.')
            ++part;
        else if (part < kFields)
            parts[part] += *p;
    }
    for (int i = 0; i < kFields; ++i) {
        const std::string& digits = parts[i];
        // The length test keeps std::stoi to three digits, so it cannot overflow; "1234" leaves
        // the field blank and "300" becomes 255. Every field is written, so missing parts clear
        // what was there.
        const bool number = !digits.empty() && digits.size() <= kDigits &&
                            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        SetFieldValue(s.fields[size_t(i)], number ? std::min(std::stoi(digits), 255) : -1);
    }
}

// Joins the fields as they stand. The three dots are there even when all fields are blank, so the
// text is never empty.
std::string Text(const IpState& s)
{
    std::string text;
    for (int i = 0; i < kFields; ++i) {
        if (i)
            text += '.';
        text += FieldText(s.fields[size_t(i)]);
    }
    return text;
}

LRESULT SetRange(IpState& s, WPARAM field, LPARAM range)
{
    // The low byte is the lower bound and the next byte the upper: 0x640A allows 10 to 100. A
    // value already in the field is not looked at until its next check.
    const int low = LOBYTE(LOWORD(range)), high = HIBYTE(LOWORD(range));
    if (field >= WPARAM(kFields) || low > high)
        return FALSE;
    s.ranges[field] = Range{low, high};
    return TRUE;
}

// A number from 0 to 3 picks that field. Any other picks the first blank field, or the first field
// when none is blank.
void FocusFirstBlankOr(HWND control, const IpState& s, WPARAM field)
{
    if (field < WPARAM(kFields)) {
        FocusField(control, int(field), false);
        return;
    }
    for (int i = 0; i < kFields; ++i) {
        if (FieldValue(s.fields[size_t(i)]) < 0) {
            FocusField(control, i, false);
            return;
        }
    }
    FocusField(control, 0, false);
}

LRESULT Handle(HWND control, IpState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (!Create(control, s))
            return -1;
        // A name given at creation serves as the initial address.
        if (const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam); create && create->lpszName)
            SetText(s, create->lpszName);
        return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: PaintControl(control, wParam, [&](HDC dc) { Draw(control, s, dc); }); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: Layout(control, s); return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wParam);
        // The fields get the font before the layout, which uses it for their height and for the
        // dots' width.
        for (HWND field : s.fields)
            SendMessageA(field, WM_SETFONT, wParam, lParam);
        Layout(control, s);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_ENABLE:
        for (HWND field : s.fields)
            EnableWindow(field, BOOL(wParam));
        InvalidateRect(control, nullptr, TRUE);
        return 0;
    // The control itself does not keep the focus; it goes on to the first field.
    case WM_SETFOCUS: FocusField(control, 0, false); return 0;
    case WM_COMMAND: FieldCommand(control, s, wParam, lParam); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        // The fields ask the parent of the control, as if they were the control.
        HWND parent = GetParent(control);
        LRESULT brush = parent ? SendMessageA(parent, message, wParam, reinterpret_cast<LPARAM>(control)) : 0;
        // A parent that gives no brush leaves the colours to the default handling.
        return brush ? brush : DefWindowProcA(control, message, wParam, lParam);
    }
    case WM_SETTEXT: SetText(s, reinterpret_cast<const char*>(lParam)); return TRUE;
    case WM_GETTEXTLENGTH: return LRESULT(Text(s).size());
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        const std::string text = Text(s);
        // The buffer size includes the terminator, so one character less is copied and the result
        // leaves it out.
        const size_t count = std::min(text.size(), size_t(wParam) - 1);
        std::memcpy(buffer, text.data(), count);
        buffer[count] = '\0';
        return LRESULT(count);
    }
    case IPM_CLEARADDRESS:
        for (HWND field : s.fields)
            SetFieldValue(field, -1);
        return 0;
    case IPM_SETADDRESS: SetAddress(s, DWORD(lParam)); return TRUE;
    case IPM_GETADDRESS: return GetAddress(s, reinterpret_cast<DWORD*>(lParam));
    case IPM_SETRANGE: return SetRange(s, wParam, lParam);
    case IPM_SETFOCUS: FocusFirstBlankOr(control, s, wParam); return 0;
    // Blank means that no field holds text; four zeros count as an address.
    case IPM_ISBLANK: return GetAddress(s, nullptr) == 0 ? TRUE : FALSE;
    default: return DefWindowProcA(control, message, wParam, lParam);
    }
}

LRESULT CALLBACK IpAddressProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    return StateProcedure<IpState>(control, message, wParam, lParam, Handle);
}

}  // namespace

// The redraw styles repaint the whole control when its size changes, since the dots shift with the
// width.
void RegisterIpAddressClass()
{
    RegisterCommonControlClass(WC_IPADDRESSA, IpAddressProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace marlevo::controls

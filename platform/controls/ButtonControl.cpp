/*
 * Runs the "Button" window class: push buttons, check boxes, radio buttons, group boxes,
 * owner-drawn buttons and command links, told apart by the type bits of the window style.
 * ButtonProc finds the ButtonState attached to the window and passes each message to a small
 * handler. Mouse, Space and BM_CLICK presses go through SetPushed for the look and end in Click,
 * which advances automatic checks and notifies the parent. Painting goes through Draw, which
 * gathers a Look and picks one routine by kind. Sent messages and immediate repaints can run
 * parent code that destroys the button, so the state must not be touched after them without an
 * IsWindow check.
 */
#include "platform/controls/ButtonControl.h"

#include <algorithm>
#include <string>

#include <windows.h>

#include "platform/controls/ControlCommon.h"

namespace marlevo::controls {
namespace {

// Per-window data, allocated at WM_NCCREATE and deleted at WM_NCDESTROY. The pushed flag is only
// the look, while mousePress and spacePress record which input may still turn into a click. They
// differ when the mouse is dragged off the button: pushed goes false but mousePress stays, so
// dragging back presses it again.
struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;        // drawn pressed
    bool mousePress = false;    // the left button went down on this button
    bool spacePress = false;    // Space went down on this button
    // The font and image handles belong to whoever set them; the button stores them and does not
    // delete them.
    HFONT font = nullptr;
    HANDLE image = nullptr;
    UINT imageType = IMAGE_BITMAP;
    std::u16string note;        // command links
    bool shield = false;        // command links
    bool dontClick = false;     // BM_SETDONTCLICK: focus alone never clicks an auto radio
};

// Groups button types that share behaviour. Whether a type is automatic, three-state or default is
// asked separately, from the type itself.
enum class Kind { Push, Check, Radio, Group, User, OwnerDraw, CommandLink };

// Bounds the backward and the forward walk separately, so both end even if handlers reorder the
// siblings meanwhile.
constexpr int kMaxGroupWalk = 10000;  // siblings visited when unchecking a radio group

DWORD StyleOf(HWND window)
{
    return DWORD(GetWindowLongPtrA(window, GWL_STYLE));
}

// Read from the live style at each call, because BM_SETSTYLE can change the type of an existing
// button. The mask drops modifiers such as BS_LEFTTEXT and BS_PUSHLIKE.
UINT TypeOf(HWND window)
{
    return StyleOf(window) & BS_TYPEMASK;
}

// Types not listed, plain and default push buttons among them, fall to Push.
Kind KindOf(UINT type)
{
    switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return Kind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return Kind::Radio;
    case BS_GROUPBOX: return Kind::Group;
    case BS_USERBUTTON: return Kind::User;
    case BS_OWNERDRAW: return Kind::OwnerDraw;
    case BS_COMMANDLINK:
    case BS_DEFCOMMANDLINK: return Kind::CommandLink;
    default: return Kind::Push;
    }
}

bool IsThreeState(UINT type)
{
    return type == BS_3STATE || type == BS_AUTO3STATE;
}

bool IsDefault(UINT type)
{
    return type == BS_DEFPUSHBUTTON || type == BS_DEFCOMMANDLINK;
}

bool HasCheck(UINT type)
{
    const Kind kind = KindOf(type);
    return kind == Kind::Check || kind == Kind::Radio;
}

// Null until WM_NCCREATE has attached the state and again once WM_NCDESTROY has detached it. Most
// handlers use the result unchecked, relying on the test at the top of ButtonProc.
ButtonState* State(HWND window)
{
    return StateOf<ButtonState>(window);
}

// Tells the dialog manager how to treat the button. UncheckGroup also depends on this answer: it
// recognises radio buttons among the siblings by DLGC_RADIOBUTTON.
LRESULT DialogCode(HWND window)
{
    const UINT type = TypeOf(window);
    switch (KindOf(type)) {
    case Kind::Group: return DLGC_STATIC;
    case Kind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case Kind::Check:
    case Kind::User:
    case Kind::OwnerDraw: return DLGC_BUTTON;
    default: return DLGC_BUTTON | (IsDefault(type) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    }
}

// Asks for no background erase, since the paint routines fill the client area themselves.
void Redraw(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
}

// UpdateWindow paints at once, so even the brief press of BM_CLICK reaches the screen. That paint
// asks the parent for colours, and the parent may destroy the button then, so a caller needs an
// IsWindow check before using the state again. An unchanged value returns early and paints
// nothing.
void SetPushed(HWND window, bool pushed)
{
    ButtonState* state = State(window);
    if (state->pushed == pushed)
        return;
    state->pushed = pushed;
    Redraw(window);
    UpdateWindow(window);
}

// Unchecks the other radio buttons of the window's WS_GROUP group.
void UncheckGroup(HWND window)
{
    // Walks back to the sibling that carries WS_GROUP, or to the first sibling when none does. The
    // forward walk then ends before the next WS_GROUP window. With siblings A (WS_GROUP), B, C and
    // D (WS_GROUP), a click on C goes back to A and visits A, B and C.
    HWND first = window;
    for (int step = 0; step < kMaxGroupWalk && !(StyleOf(first) & WS_GROUP); ++step) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    HWND sibling = first;
    for (int step = 0; step < kMaxGroupWalk && sibling; ++step) {
        if (sibling != first && (StyleOf(sibling) & WS_GROUP))
            break;
        // Taken before the messages are sent, because their handlers could destroy or move this
        // sibling.
        HWND next = GetWindow(sibling, GW_HWNDNEXT);
        // Asking by message rather than by class also reaches radio buttons of other window
        // classes, as long as they answer with DLGC_RADIOBUTTON.
        if (sibling != window && (SendMessageA(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        sibling = next;
    }
}

// Changes this button only: no notification goes out and the rest of a radio group keeps its
// checks. Click does both of those.
void SetCheck(HWND window, UINT check)
{
    ButtonState* state = State(window);
    if (state->check == check)
        return;
    state->check = check;
    Redraw(window);
}

// What a completed click does: auto kinds advance their check, then the parent hears BN_CLICKED.
void Click(HWND window)
{
    // BS_AUTO3STATE cycles 0, 1, 2 and back to 0, that is unchecked, checked, indeterminate.
    // Non-automatic types keep their check, and the parent is expected to set it when it hears
    // BN_CLICKED.
    const UINT type = TypeOf(window);
    ButtonState* state = State(window);
    if (type == BS_AUTOCHECKBOX)
        SetCheck(window, state->check ? BST_UNCHECKED : BST_CHECKED);
    else if (type == BS_AUTO3STATE)
        SetCheck(window, (state->check + 1) % 3);
    else if (type == BS_AUTORADIOBUTTON) {
        SetCheck(window, BST_CHECKED);
        // This button is checked before the others are cleared. The messages to the siblings run
        // outside code, so the window is tested again before the parent is notified.
        UncheckGroup(window);
        if (!IsWindow(window))
            return;
    }
    NotifyParent(window, BN_CLICKED);
}

LRESULT OnSetCheck(HWND window, WPARAM value)
{
    const UINT type = TypeOf(window);
    // The upper limit depends on the type: 2 (BST_INDETERMINATE) is accepted by the three-state
    // types and ignored by two-state check boxes and radio buttons.
    if (!HasCheck(type) || value > (IsThreeState(type) ? BST_INDETERMINATE : BST_CHECKED))
        return 0;  // values outside the kind change nothing
    SetCheck(window, UINT(value));
    return 0;
}

// Abandons a mouse or Space press without a click, on loss of focus, disabling or WM_CANCELMODE.
void CancelPress(HWND window)
{
    ButtonState* state = State(window);
    // Worked out before the flags are cleared, because it needs mousePress. The flags must then be
    // cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight back to this window;
    // with mousePress false that handler does nothing.
    const bool hadCapture = state->mousePress && GetCapture() == window;
    state->mousePress = state->spacePress = false;
    if (hadCapture)
        ReleaseCapture();
    SetPushed(window, false);
}

// The coordinates are read as signed values, since during capture the pointer may be left of or
// above the client area.
bool Inside(HWND window, LPARAM lParam)
{
    RECT client;
    GetClientRect(window, &client);
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, point) != FALSE;
}

void OnButtonDown(HWND window)
{
    if (KindOf(TypeOf(window)) == Kind::Group)
        return;
    // Focus moves before the press is recorded. Focus handlers can run parent code, so the window
    // is checked again and the state is fetched only afterwards.
    if (GetFocus() != window)
        SetFocus(window);
    if (!IsWindow(window))
        return;
    // Set before the capture is taken, so that mouse moves and a later loss of capture find the
    // press already recorded.
    State(window)->mousePress = true;
    SetCapture(window);
    SetPushed(window, true);
}

void OnButtonUp(HWND window, LPARAM lParam)
{
    ButtonState* state = State(window);
    // A release that no press on this button began is ignored, including the one that follows a
    // double click answered with BN_DOUBLECLICKED.
    if (!state->mousePress)
        return;
    // Cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes does not treat this
    // release as a cancelled press.
    state->mousePress = false;
    const bool inside = Inside(window, lParam);
    if (GetCapture() == window)
        ReleaseCapture();
    SetPushed(window, false);
    // A release outside the button only pops it up. Inside, the repaint just done may have let the
    // parent destroy the window, hence the second test.
    if (inside && IsWindow(window))
        Click(window);
}

// One click notification per click: kinds that tell double clicks apart
// answer with BN_DOUBLECLICKED and start no press; the rest take it as a press.
void OnDoubleClick(HWND window)
{
    const UINT type = TypeOf(window);
    const Kind kind = KindOf(type);
    // BS_NOTIFY opts the remaining kinds in. A plain push button without it starts a new press
    // here, so a double click gives the parent two BN_CLICKED.
    if (kind == Kind::OwnerDraw || kind == Kind::Radio || kind == Kind::User || (StyleOf(window) & BS_NOTIFY)) {
        NotifyParent(window, BN_DOUBLECLICKED);
        return;
    }
    OnButtonDown(window);
}

// Losing the focus first drops a press in progress, so Space held down while the focus moves away
// does not click later. Focus notifications go only to parents of BS_NOTIFY buttons.
void OnFocus(HWND window, bool gained)
{
    if (!gained)
        CancelPress(window);
    Redraw(window);
    if ((StyleOf(window) & BS_NOTIFY) && !NotifyParent(window, gained ? BN_SETFOCUS : BN_KILLFOCUS))
        return;
    // An unchecked auto radio that gets the focus other than by a press (Tab or an arrow
    // key in a dialog) is clicked, so the focus and the check of a group stay together.
    const ButtonState* state = State(window);
    // GetKeyState is negative while the left button is down. That is the case when OnButtonDown
    // sets the focus, so the radio is then clicked on release and not here as well.
    if (gained && TypeOf(window) == BS_AUTORADIOBUTTON && state->check == BST_UNCHECKED && !state->dontClick &&
        GetKeyState(VK_LBUTTON) >= 0)
        Click(window);
}

// The length counts characters including the terminator and is both input and output. For a
// three-character note, a null buffer or a length below 4 stores 4 and fails with
// ERROR_INSUFFICIENT_BUFFER, so a caller can ask for the size first. On success the length is left
// as it was.
LRESULT OnGetNote(HWND window, WPARAM wParam, LPARAM lParam)
{
    auto* length = reinterpret_cast<DWORD*>(wParam);
    auto* buffer = reinterpret_cast<WCHAR*>(lParam);
    if (KindOf(TypeOf(window)) != Kind::CommandLink || !length) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::u16string& note = State(window)->note;
    if (!buffer || *length < note.size() + 1) {
        *length = DWORD(note.size() + 1);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    note.copy(buffer, note.size());
    buffer[note.size()] = 0;
    return TRUE;
}

// The text is copied, so the caller's buffer is not needed afterwards; null clears the note.
LRESULT OnSetNote(HWND window, LPARAM lParam)
{
    if (KindOf(TypeOf(window)) != Kind::CommandLink)
        return FALSE;
    const auto* text = reinterpret_cast<const WCHAR*>(lParam);
    State(window)->note = text ? std::u16string(text) : std::u16string();
    Redraw(window);
    return TRUE;
}

LRESULT OnSetImage(HWND window, WPARAM type, LPARAM image)
{
    if (type != IMAGE_BITMAP && type != IMAGE_ICON)
        return 0;
    ButtonState* state = State(window);
    // The previous handle is returned only when it has the same type. Replacing a bitmap with an
    // icon returns 0, so a caller that must free the bitmap has to keep its own handle.
    const HANDLE previous = state->imageType == type ? state->image : nullptr;
    state->image = reinterpret_cast<HANDLE>(image);
    state->imageType = UINT(type);
    Redraw(window);
    return LRESULT(previous);
}

// ---- painting ----

struct Look {
    HWND window;
    HDC dc;
    RECT client;
    DWORD style;
    UINT type;
    ButtonState* state;
    bool enabled;
    bool focused;
};

// The extra character leaves room for the terminator, and the final resize trims to what was
// copied: "OK" takes three bytes, then shrinks to two.
std::string TextOf(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    std::string text(size_t(length) + 1, '\0');
    text.resize(size_t(GetWindowTextA(window, text.data(), length + 1)));
    return text;
}

UINT TextFormat(const Look& look, UINT defaultAlign)
{
    UINT format = 0;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask as well as one of the
    // values. No bits set means the caller's default.
    switch (look.style & BS_CENTER) {
    case BS_LEFT: format |= DT_LEFT; break;
    case BS_RIGHT: format |= DT_RIGHT; break;
    case BS_CENTER: format |= DT_CENTER; break;
    default: format |= defaultAlign; break;
    }
    if (look.style & BS_MULTILINE)
        format |= DT_WORDBREAK;
    else
        format |= DT_SINGLELINE;
    if (CueHidden(look.window, UISF_HIDEACCEL))
        format |= DT_HIDEPREFIX;
    return format;
}

// Vertically places `text` drawn with `format` inside `area` by the BS_TOP/BOTTOM/VCENTER bits.
RECT PlaceVertically(const Look& look, const std::string& text, RECT area, UINT format, bool centreByDefault)
{
    RECT measured = area;
    DrawTextA(look.dc, text.c_str(), int(text.size()), &measured, format | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    // BS_VCENTER is likewise BS_TOP and BS_BOTTOM combined, so one mask tells all the cases apart.
    const DWORD vertical = look.style & BS_VCENTER;
    if (vertical == BS_TOP)
        area.bottom = area.top + height;
    else if (vertical == BS_BOTTOM)
        area.top = area.bottom - height;
    else if (vertical == BS_VCENTER || centreByDefault) {
        // For text 16 high in an area from 0 to 40, the top becomes 12 and the bottom 28. The
        // bottom is derived from the new top, so this line has to come first.
        area.top += (area.bottom - area.top - height) / 2;
        area.bottom = area.top + height;
    }
    return area;
}

// Enabled text uses the colour already set in the DC, so callers set it first; disabled text
// replaces that colour.
void DrawLabel(const Look& look, const std::string& text, RECT area, UINT format)
{
    SetBkMode(look.dc, TRANSPARENT);
    if (look.enabled) {
        DrawTextA(look.dc, text.c_str(), int(text.size()), &area, format);
        return;
    }
    // Disabled text is embossed: highlight below right, shadow on top.
    RECT below = area;
    OffsetRect(&below, 1, 1);
    SetTextColor(look.dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(look.dc, text.c_str(), int(text.size()), &below, format);
    SetTextColor(look.dc, GetSysColor(COLOR_BTNSHADOW));
    DrawTextA(look.dc, text.c_str(), int(text.size()), &area, format);
}

// The image, the text, or the image left of the text, aligned inside `area`.
void DrawContent(const Look& look, RECT area, UINT defaultAlign, bool centreVertically)
{
    const std::string text = TextOf(look.window);
    const SIZE image = ImageSize(look.state->image, look.state->imageType);
    // BS_BITMAP or BS_ICON suppresses the text only when there is an image to show. Without one,
    // the text is drawn as usual.
    const bool imageOnly = image.cx && (look.style & (BS_BITMAP | BS_ICON));
    const UINT format = TextFormat(look, defaultAlign);
    if (!image.cx) {
        DrawLabel(look, text, PlaceVertically(look, text, area, format, centreVertically), format);
        return;
    }
    RECT textArea = area;
    int textWidth = 0;
    if (!imageOnly && !text.empty()) {
        RECT measured = area;
        DrawTextA(look.dc, text.c_str(), int(text.size()), &measured, format | DT_CALCRECT);
        // Includes the gap between image and text, so that both are aligned as one block.
        textWidth = measured.right - measured.left + ScaleForWindow(look.window, 4);
    }
    const int total = image.cx + textWidth;
    int x = area.left;
    // With a 16-wide image, text 40 wide and a gap of 4, the total is 60. Centred in an area from
    // 0 to 100, the image starts at 20 and the text at 40. DT_LEFT is zero and cannot be tested,
    // so left is what remains.
    if ((format & DT_CENTER) != 0)
        x = area.left + (area.right - area.left - total) / 2;
    else if ((format & DT_RIGHT) != 0)
        x = area.right - total;
    const DWORD vertical = look.style & BS_VCENTER;
    const int y = vertical == BS_TOP      ? area.top
                  : vertical == BS_BOTTOM ? area.bottom - image.cy
                                          : area.top + (area.bottom - area.top - image.cy) / 2;
    const UINT kind = look.state->imageType == IMAGE_ICON ? DST_ICON : DST_BITMAP;
    DrawStateA(look.dc, nullptr, nullptr, LPARAM(look.state->image), 0, x, y, image.cx, image.cy,
               kind | (look.enabled ? DSS_NORMAL : DSS_DISABLED));
    if (imageOnly || text.empty())
        return;
    textArea.left = x + image.cx + ScaleForWindow(look.window, 4);
    textArea.right = textArea.left + textWidth;
    // The horizontal position is settled by now, so centring and right alignment are removed;
    // otherwise DrawTextA would shift the text again within its own area.
    DrawLabel(look, text, PlaceVertically(look, text, textArea, format & ~UINT(DT_CENTER | DT_RIGHT), true),
              format & ~UINT(DT_CENTER | DT_RIGHT));
}

// Fills the client with the parent's brush for `message` (the face colour by default) and answers
// it; null when the parent destroyed the button while answering.
HBRUSH FillFromParent(const Look& look, UINT message)
{
    // Callers must stop on a null result: the state that look points to was deleted with the
    // window.
    HBRUSH background = AskParentBrush(look.window, look.dc, message, GetSysColorBrush(COLOR_BTNFACE));
    if (!IsWindow(look.window))
        return nullptr;
    FillRect(look.dc, &look.client, background);
    return background;
}

// BS_FLAT buttons have one-pixel frames instead of 3-D edges.
UINT FlatFlag(const Look& look)
{
    return (look.style & BS_FLAT) ? DFCS_FLAT : 0;
}

bool FocusShown(const Look& look)
{
    return look.focused && !CueHidden(look.window, UISF_HIDEFOCUS);
}

// Also draws check boxes and radio buttons with BS_PUSHLIKE. Draw passes pushlikeChecked as true
// for those whether or not they are checked; the check itself is read from the state.
void DrawPush(const Look& look, bool pushlikeChecked)
{
    RECT face = look.client;
    HBRUSH background = FillFromParent(look, WM_CTLCOLORBTN);
    if (!background)
        return;
    const bool pressed = look.state->pushed && !pushlikeChecked;
    // The dark outer frame marks a default, pressed or focused push button. The face shrinks by
    // one pixel to make room for it.
    if (IsDefault(look.type) || pressed || (look.focused && KindOf(look.type) == Kind::Push && !pushlikeChecked)) {
        FrameRect(look.dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&face, -1, -1);
    }
    UINT flags = DFCS_BUTTONPUSH;
    if (look.state->pushed)
        flags |= DFCS_PUSHED;
    if (pushlikeChecked)
        flags |= DFCS_CHECKED;
    RECT inside = face;
    if (pressed) {
        // A pressed push button is a black frame around a flat shadow frame.
        FrameRect(look.dc, &inside, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(&inside, -1, -1);
    } else {
        // DFCS_ADJUSTRECT shrinks the rectangle to the part inside the edges, so the fill, content
        // and focus rectangle below stay clear of the border.
        DrawFrameControl(look.dc, &inside, DFC_BUTTON, flags | DFCS_ADJUSTRECT | FlatFlag(look));
    }
    if (pushlikeChecked && look.state->check == BST_CHECKED && !look.state->pushed) {
        // A checked push-like button shows a dithered-looking light face.
        FillRect(look.dc, &inside, GetSysColorBrush(COLOR_3DLIGHT));
    }
    RECT content = inside;
    InflateRect(&content, -ScaleForWindow(look.window, 2), -ScaleForWindow(look.window, 1));
    // Moves the content one pixel right and down, so it seems to sink with the face.
    if (look.state->pushed || (pushlikeChecked && look.state->check))
        OffsetRect(&content, 1, 1);
    SetTextColor(look.dc, GetSysColor(COLOR_BTNTEXT));
    DrawContent(look, content, DT_CENTER, true);
    if (FocusShown(look)) {
        RECT focus = inside;
        InflateRect(&focus, -ScaleForWindow(look.window, 2), -ScaleForWindow(look.window, 2));
        DrawFocusRect(look.dc, &focus);
    }
}

void DrawCheckOrRadio(const Look& look)
{
    HBRUSH background = FillFromParent(look, WM_CTLCOLORSTATIC);
    if (!background)
        return;
    const int box = ScaleForWindow(look.window, 13);
    const bool leftText = (look.style & BS_LEFTTEXT) != 0;
    RECT boxRect = look.client;
    // Centres the box in the height: in a client area 21 high, a box of 13 runs from 4 to 17.
    const int top = look.client.top + (look.client.bottom - look.client.top - box) / 2;
    boxRect.top = top;
    boxRect.bottom = top + box;
    if (leftText)
        boxRect.left = boxRect.right - box;
    else
        boxRect.right = boxRect.left + box;
    UINT flags = KindOf(look.type) == Kind::Radio ? DFCS_BUTTONRADIO
                 : look.state->check == BST_INDETERMINATE ? DFCS_BUTTON3STATE
                                                          : DFCS_BUTTONCHECK;
    if (look.state->check)
        flags |= DFCS_CHECKED;
    if (look.state->pushed)
        flags |= DFCS_PUSHED;
    if (!look.enabled)
        flags |= DFCS_INACTIVE;
    DrawFrameControl(look.dc, &boxRect, DFC_BUTTON, flags | FlatFlag(look));
    RECT text = look.client;
    const int gap = ScaleForWindow(look.window, 4);
    if (leftText)
        text.right = boxRect.left - gap;
    else
        text.left = boxRect.right + gap;
    SetTextColor(look.dc, GetSysColor(COLOR_BTNTEXT));
    DrawContent(look, text, DT_LEFT, true);
    if (FocusShown(look)) {
        const std::string label = TextOf(look.window);
        // Repeats the placement DrawContent uses for plain text, so the focus rectangle fits the
        // label rather than the whole client area. The width is capped at the text area, and an
        // empty label gets no rectangle.
        RECT focus = PlaceVertically(look, label, text, TextFormat(look, DT_LEFT), true);
        RECT measured = focus;
        DrawTextA(look.dc, label.c_str(), int(label.size()), &measured, TextFormat(look, DT_LEFT) | DT_CALCRECT);
        focus.right = std::min(focus.left + (measured.right - measured.left), text.right);
        InflateRect(&focus, 1, 1);
        if (!label.empty())
            DrawFocusRect(look.dc, &focus);
    }
}

void DrawGroup(const Look& look)
{
    HBRUSH background = FillFromParent(look, WM_CTLCOLORSTATIC);
    if (!background)
        return;
    const std::string text = TextOf(look.window);
    TEXTMETRICA metrics{};
    GetTextMetricsA(look.dc, &metrics);
    RECT frame = look.client;
    // Lowers the frame by half a text line, so that its top edge runs through the middle of the
    // caption. The metrics are right only because Draw has already selected the control's font.
    frame.top += metrics.tmHeight / 2;
    DrawEdge(look.dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty())
        return;
    const int indent = ScaleForWindow(look.window, 8);
    RECT label{look.client.left + indent, look.client.top, look.client.right - indent, look.client.top + metrics.tmHeight};
    UINT format = DT_SINGLELINE | DT_LEFT | (CueHidden(look.window, UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0);
    if ((look.style & BS_CENTER) == BS_CENTER)
        format = (format & ~UINT(DT_LEFT)) | DT_CENTER;
    else if ((look.style & BS_CENTER) == BS_RIGHT)
        format = (format & ~UINT(DT_LEFT)) | DT_RIGHT;
    RECT measured = label;
    DrawTextA(look.dc, text.c_str(), int(text.size()), &measured, format | DT_CALCRECT);
    // Caps a long caption at the label area. In a client area 200 wide with an indent of 8, the
    // label spans 8 to 192; a centred caption 50 wide then starts at 75 and ends at 125.
    const int width = std::min(measured.right - measured.left, label.right - label.left);
    if (format & DT_CENTER)
        label.left += (label.right - label.left - width) / 2;
    else if (format & DT_RIGHT)
        label.left = label.right - width;
    // Painting the parent's background here, two pixels wider on both sides, cuts the gap in the
    // frame. It must come after DrawEdge and before the text.
    RECT behind{label.left - 2, label.top, label.left + width + 2, label.bottom};
    FillRect(look.dc, &behind, background);
    label.right = label.left + width;
    SetTextColor(look.dc, GetSysColor(COLOR_BTNTEXT));
    DrawLabel(look, text, label, format & ~UINT(DT_CENTER | DT_RIGHT));
}

// The arrow of a command link (a shield when asked for), then the caption and the note below it.
void DrawCommandLink(const Look& look)
{
    HBRUSH background = FillFromParent(look, WM_CTLCOLORBTN);
    if (!background)
        return;
    RECT face = look.client;
    if (look.state->pushed || IsDefault(look.type) || look.focused)
        DrawEdge(look.dc, &face, look.state->pushed ? EDGE_SUNKEN : BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    const int pad = ScaleForWindow(look.window, 8);
    const int glyph = ScaleForWindow(look.window, 16);
    const int x = look.client.left + pad + (look.state->pushed ? 1 : 0);
    const int y = look.client.top + pad + (look.state->pushed ? 1 : 0);
    const COLORREF colour = !look.enabled ? GetSysColor(COLOR_GRAYTEXT)
                            : look.state->shield ? RGB(0, 80, 160)
                                                 : RGB(0, 128, 0);
    HBRUSH glyphBrush = CreateSolidBrush(colour);
    HPEN glyphPen = CreatePen(PS_SOLID, 1, colour);
    {
        // GDI does not delete a brush or pen that is still selected into a DC. The inner scope
        // ends the saved state before the DeleteObject calls below.
        SavedDc saved(look.dc);
        SelectObject(look.dc, glyphBrush);
        SelectObject(look.dc, glyphPen);
        if (look.state->shield) {
            const POINT shield[] = {{x + glyph / 2, y},           {x + glyph, y + glyph / 5},
                                    {x + glyph, y + glyph / 2},   {x + glyph / 2, y + glyph},
                                    {x, y + glyph / 2},           {x, y + glyph / 5}};
            Polygon(look.dc, shield, 6);
        } else {
            // For a glyph of 16 the bar is 4 thick, from y + 6 to y + 10, and reaches half the
            // width, where the triangular head begins.
            const int bar = glyph / 4;
            RECT shaft{x, y + glyph / 2 - bar / 2, x + glyph / 2, y + glyph / 2 + bar - bar / 2};
            FillRect(look.dc, &shaft, glyphBrush);
            const POINT head[] = {{x + glyph / 2, y}, {x + glyph, y + glyph / 2}, {x + glyph / 2, y + glyph}};
            Polygon(look.dc, head, 3);
        }
    }
    DeleteObject(glyphBrush);
    DeleteObject(glyphPen);
    RECT text{x + glyph + pad / 2, y, look.client.right - pad, look.client.bottom - pad};
    const std::string caption = TextOf(look.window);
    SetBkMode(look.dc, TRANSPARENT);
    SetTextColor(look.dc, GetSysColor(look.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const UINT hide = CueHidden(look.window, UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0;
    // Measured separately because the drawing call does not report where wrapped text ends; the
    // note starts below measured.bottom.
    RECT measured = text;
    DrawTextA(look.dc, caption.c_str(), int(caption.size()), &measured, DT_WORDBREAK | DT_CALCRECT | hide);
    DrawTextA(look.dc, caption.c_str(), int(caption.size()), &text, DT_WORDBREAK | hide);
    if (!look.state->note.empty()) {
        // The first call only asks for the byte count. The explicit source length means no
        // terminator is counted, so the string gets exactly the converted bytes.
        int needed = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWCH>(look.state->note.c_str()),
                                         int(look.state->note.size()), nullptr, 0, nullptr, nullptr);
        std::string note(size_t(std::max(needed, 0)), '\0');
        WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWCH>(look.state->note.c_str()),
                            int(look.state->note.size()), note.data(), needed, nullptr, nullptr);
        RECT noteArea = text;
        noteArea.top = measured.bottom + ScaleForWindow(look.window, 2);
        SetTextColor(look.dc, GetSysColor(look.enabled ? COLOR_BTNSHADOW : COLOR_GRAYTEXT));
        // DT_NOPREFIX shows an ampersand in the note as it is, while in the caption it marks the
        // access key.
        DrawTextA(look.dc, note.c_str(), int(note.size()), &noteArea, DT_WORDBREAK | DT_NOPREFIX);
    }
    if (FocusShown(look)) {
        RECT focus = look.client;
        InflateRect(&focus, -ScaleForWindow(look.window, 3), -ScaleForWindow(look.window, 3));
        DrawFocusRect(look.dc, &focus);
    }
}

UINT OwnerDrawState(const Look& look)
{
    UINT state = 0;
    if (look.state->pushed)
        state |= ODS_SELECTED;
    if (!look.enabled)
        state |= ODS_DISABLED;
    if (look.focused)
        state |= ODS_FOCUS;
    if (CueHidden(look.window, UISF_HIDEFOCUS))
        state |= ODS_NOFOCUSRECT;
    if (CueHidden(look.window, UISF_HIDEACCEL))
        state |= ODS_NOACCEL;
    return state;
}

// Leaves the drawing to the parent through WM_DRAWITEM; without a parent nothing is drawn. The
// action is ODA_DRAWENTIRE even when only the focus or the press changed, so the parent must
// redraw the whole item.
void DrawOwner(const Look& look)
{
    HWND parent = GetParent(look.window);
    if (!parent)
        return;
    AskParentBrush(look.window, look.dc, WM_CTLCOLORBTN, nullptr);  // the parent may set up the DC
    if (!IsWindow(look.window))
        return;
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = UINT(GetDlgCtrlID(look.window));
    item.itemID = 0;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = OwnerDrawState(look);
    item.hwndItem = look.window;
    item.hDC = look.dc;
    item.rcItem = look.client;
    SendMessageA(parent, WM_DRAWITEM, WPARAM(item.CtlID), LPARAM(&item));
}

void Draw(HWND window, HDC dc)
{
    ButtonState* state = State(window);
    if (!state)
        return;
    Look look{window, dc, {}, StyleOf(window), TypeOf(window), state, IsWindowEnabled(window) != FALSE,
              GetFocus() == window};
    GetClientRect(window, &look.client);
    // Covers the font selected next and whatever the drawing routines change in the DC, on each of
    // the return paths below.
    SavedDc saved(dc);
    SelectObject(dc, ControlFont(window, state->font));
    const Kind kind = KindOf(look.type);
    if (kind == Kind::OwnerDraw) {
        DrawOwner(look);
        return;
    }
    if (kind == Kind::Group) {
        DrawGroup(look);
        return;
    }
    if (kind == Kind::CommandLink) {
        DrawCommandLink(look);
        return;
    }
    if ((kind == Kind::Check || kind == Kind::Radio) && (look.style & BS_PUSHLIKE)) {
        DrawPush(look, true);
        return;
    }
    if (kind == Kind::Check || kind == Kind::Radio) {
        DrawCheckOrRadio(look);
        return;
    }
    DrawPush(look, false);
}

// Combines the check in the low bits with the pushed and focus flags: a checked, focused check box
// gives BST_CHECKED | BST_FOCUS. Kinds without a check report 0 for that part.
LRESULT OnState(HWND window)
{
    const ButtonState* state = State(window);
    LRESULT result = HasCheck(TypeOf(window)) ? state->check : 0;
    if (state->pushed)
        result |= BST_PUSHED;
    if (GetFocus() == window)
        result |= BST_FOCUS;
    return result;
}

// Replaces only the low 16 bits, which hold the button styles; the WS_ bits above them, such as
// WS_VISIBLE and WS_GROUP, survive.
LRESULT OnSetStyle(HWND window, WPARAM style, LPARAM redraw)
{
    const LONG_PTR current = GetWindowLongPtrA(window, GWL_STYLE);
    SetWindowLongPtrA(window, GWL_STYLE, (current & ~LONG_PTR(0xFFFF)) | LONG_PTR(style & 0xFFFF));
    if (redraw)
        Redraw(window);
    return 0;
}

// BM_CLICK: a press and a release over the button, as the mouse would give them.
void OnClickMessage(HWND window)
{
    // Takes neither focus nor capture, unlike a real press. The window is tested after both
    // repaints, since SetPushed and Click both use the state.
    if (!IsWindowEnabled(window) || KindOf(TypeOf(window)) == Kind::Group)
        return;
    SetPushed(window, true);
    if (!IsWindow(window))
        return;
    SetPushed(window, false);
    if (IsWindow(window))
        Click(window);
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ButtonState* state = State(window);
    // Some messages arrive before WM_NCCREATE, and others may come after the state is gone; they
    // get default handling, so the cases below can use the state freely.
    if (!state && message != WM_NCCREATE)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: AttachState(window, new ButtonState()); return DefWindowProcA(window, message, wParam, lParam);
    case WM_NCDESTROY:
        // Detached before it is deleted, so a message arriving during the rest of the destruction
        // finds null and not a freed pointer.
        AttachState(window, nullptr);
        delete state;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT: PaintMessage(window, wParam, Draw); return 0;
    case WM_PRINTCLIENT: Draw(window, reinterpret_cast<HDC>(wParam)); return 0;
    // Claims the erase as done, because painting fills the background itself; erasing first would
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST:
        // Lets the mouse through to the controls that a group box surrounds.
        if (KindOf(TypeOf(window)) == Kind::Group)
            return HTTRANSPARENT;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_GETDLGCODE: return DialogCode(window);
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Redraw(window);
        return 0;
    case WM_GETFONT: return LRESULT(state->font);
    case WM_SETTEXT: {
        // The default procedure stores the text, so the redraw has to follow it.
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        Redraw(window);
        return result;
    }
    case WM_ENABLE:
        if (!wParam)
            CancelPress(window);
        Redraw(window);
        return 0;
    case WM_UPDATEUISTATE: return UpdateUiState(window, wParam, lParam);
    case WM_DPICHANGED_AFTERPARENT: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(window); return 0;
    case WM_LBUTTONDBLCLK: OnDoubleClick(window); return 0;
    case WM_LBUTTONUP: OnButtonUp(window, lParam); return 0;
    case WM_MOUSEMOVE:
        // While the button is held, the pressed look follows the pointer in and out of the client
        // area.
        if (state->mousePress && GetCapture() == window)
            SetPushed(window, Inside(window, lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the release will not arrive here; the press ends
        // without a click.
        if (state->mousePress && HWND(lParam) != window) {
            state->mousePress = false;
            SetPushed(window, false);
        }
        return 0;
    case WM_CANCELMODE: CancelPress(window); return 0;
    case WM_KEYDOWN:
        // Bit 30 is set when the key was already down, so auto-repeat does not start the press
        // again.
        if (wParam == VK_SPACE && !(lParam & (LPARAM(1) << 30)) && KindOf(TypeOf(window)) != Kind::Group) {
            state->spacePress = true;
            SetPushed(window, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && state->spacePress) {
            // Cleared before the repaint and the click, because the parent may destroy the button
            // in either.
            state->spacePress = false;
            SetPushed(window, false);
            if (IsWindow(window))
                Click(window);
        }
        return 0;
    case WM_SETFOCUS: OnFocus(window, true); return 0;
    case WM_KILLFOCUS: OnFocus(window, false); return 0;
    case BM_GETCHECK: return HasCheck(TypeOf(window)) ? state->check : 0;
    case BM_SETCHECK: return OnSetCheck(window, wParam);
    case BM_GETSTATE: return OnState(window);
    // Changes the look only: without mousePress or spacePress, no click follows from it.
    case BM_SETSTATE: SetPushed(window, wParam != 0); return 0;
    case BM_SETSTYLE: return OnSetStyle(window, wParam, lParam);
    case BM_CLICK: OnClickMessage(window); return 0;
    case BM_SETDONTCLICK: state->dontClick = wParam != 0; return 0;
    case BM_GETIMAGE: return wParam == state->imageType ? LRESULT(state->image) : 0;
    case BM_SETIMAGE: return OnSetImage(window, wParam, lParam);
    case BCM_SETNOTE: return OnSetNote(window, lParam);
    case BCM_GETNOTE: return OnGetNote(window, wParam, lParam);
    // Counts characters without the terminator, whereas BCM_GETNOTE needs a buffer one longer.
    case BCM_GETNOTELENGTH: return KindOf(TypeOf(window)) == Kind::CommandLink ? LRESULT(state->note.size()) : 0;
    case BCM_SETSHIELD:
        if (KindOf(TypeOf(window)) != Kind::CommandLink)
            return FALSE;
        state->shield = lParam != 0;
        Redraw(window);
        return TRUE;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

void RegisterButtonClass()
{
    // The redraw styles repaint the whole button on a size change, which centred content and
    // frames need.
    RegisterControlClass("Button", ButtonProc, CS_HREDRAW | CS_VREDRAW);
}

}  // namespace marlevo::controls

// Dialog creation from templates, the dialog class's procedure and the
// modeless and modal entry points.
#include <memory>
#include <mutex>
#include <unordered_map>

#include <windows.h>

#include "platform/dialog/Dialog.h"
#include "platform/dialog/DialogInternal.h"
#include "platform/dialog/DialogTemplate.h"
#include "platform/gdi/DialogUnits.h"

namespace marlevo::dialog {

namespace {

// Builds dialogs from templates, answers the messages of their window class and runs the modal
// loop. CreateDialogFromTemplate parses the template, works out font, units and placement, creates
// the window and its controls, then sends WM_INITDIALOG and shows the result. Messages enter
// through DefDlgProcA, which asks the dialog procedure first and falls back to
// DefaultDialogMessage. Both paths share one DialogState per window, found by handle in a table.
// EndDialog only sets a flag and a result there; RunModalDialog sees the flag, leaves its loop and
// destroys the window.
constexpr int kPointsPerInch = 72;

// The lock guards the map alone, not the states in it. Each state sits behind a unique_ptr, so its
// address stays the same when the map grows, and references to it hold until the entry is erased.
struct StateTable {
    std::mutex lock;
    std::unordered_map<HWND, std::unique_ptr<DialogState>> states;
};

// Built on the first call, so it does not depend on the order in which static objects of other
// sources are set up.
StateTable& States()
{
    static StateTable table;
    return table;
}

// ---- Fonts and units ---------------------------------------------------------------------------

SIZE BaseUnitsOf(HFONT font)
{
    // A null font stands for the system font. The previous font is selected back before the DC is
    // released, so the measured font is free to be deleted later.
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font ? font : GetStockObject(SYSTEM_FONT));
    const SIZE units = gdi::DialogBaseUnits(screen);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return units;
}

// The owner's DPI sizes the template font to match the window the dialog appears over; without a
// live owner the system DPI serves.
UINT DpiFor(HWND owner)
{
    return owner && IsWindow(owner) ? GetDpiForWindow(owner) : GetDpiForSystem();
}

HFONT CreateTemplateFont(const DialogTemplateData& data, UINT dpi)
{
    LOGFONTA font{};
    // A negative height asks for character height without internal leading. 8 points at 96 DPI
    // give 8 * 96 / 72 = 10.67, rounded to 11, so lfHeight is -11.
    font.lfHeight = -MulDiv(data.pointSize, int(dpi), kPointsPerInch);
    font.lfWeight = data.weight ? data.weight : FW_NORMAL;
    font.lfItalic = data.italic;
    font.lfCharSet = data.charset;
    lstrcpynA(font.lfFaceName, data.face.c_str(), LF_FACESIZE);
    return CreateFontIndirectA(&font);
}

// ---- Placement ---------------------------------------------------------------------------------

RECT WorkAreaNear(HWND window)
{
    // cbSize must be set before the call, or GetMonitorInfoA fails. A null window selects the
    // primary monitor.
    MONITORINFO info{};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
    if (monitor && GetMonitorInfoA(monitor, &info))
        return info.rcWork;
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

void KeepInside(RECT& rect, const RECT& area)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The far edges are applied first and the near ones last, so the top left corner wins when the
    // rectangle is too large. In an area from 0 to 1920, a width of 300 at 1800 moves to 1620; a
    // width of 2000 first gives -80 and is then raised to 0.
    int x = rect.left < area.right - width ? rect.left : area.right - width;
    int y = rect.top < area.bottom - height ? rect.top : area.bottom - height;
    x = x > area.left ? x : area.left;
    y = y > area.top ? y : area.top;
    rect = RECT{x, y, x + width, y + height};
}

// The window rectangle: in the parent's client coordinates for a child, on
// the screen for a top-level dialog.
RECT PlaceDialog(const DialogTemplateData& data, DWORD style, DWORD exStyle, bool hasMenu, HWND owner, SIZE units)
{
    // The template measures the client area. The frame is computed around a client rectangle at
    // 0,0 and then shifted, so it lies outside the template's position and size.
    RECT rect = gdi::MapDialogUnits(RECT{data.x, data.y, data.x + data.cx, data.y + data.cy}, units);
    RECT frame = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
    AdjustWindowRectEx(&frame, style, hasMenu, exStyle);
    OffsetRect(&frame, rect.left, rect.top);
    if (style & WS_CHILD)
        return frame;
    // Without DS_ABSALIGN the template position counts from the owner's client area, so it is
    // moved to screen coordinates here.
    if (!(data.style & DS_ABSALIGN) && owner) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        OffsetRect(&frame, origin.x, origin.y);
    }
    const RECT work = WorkAreaNear(owner);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // DS_CENTERMOUSE wins over DS_CENTER. Both set only the left and top edge; the zeros are
    // replaced below from the width and height saved before. A width of 400 in a work area from 0
    // to 1920 is centred at 760.
    if (data.style & DS_CENTERMOUSE) {
        POINT cursor{};
        GetCursorPos(&cursor);
        frame = RECT{cursor.x - width / 2, cursor.y - height / 2, 0, 0};
    } else if (data.style & DS_CENTER) {
        frame = RECT{work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2,
                     0, 0};
    }
    frame.right = frame.left + width;
    frame.bottom = frame.top + height;
    // Holds for every top-level dialog, also one placed by DS_ABSALIGN or at the mouse.
    KeepInside(frame, work);
    return frame;
}

// ---- Controls ----------------------------------------------------------------------------------

std::string TitleText(const TemplateName& title)
{
    if (!title.present)
        return {};
    // A resource ordinal as a title (an icon of a static) is its "#id" name.
    return title.isOrdinal ? "#" + std::to_string(title.ordinal) : title.text;
}

// Creates one control of the template in pixels and gives it the dialog's font. On failure the
// last error is left for the caller, which decides by DS_NOFAILCREATE whether to go on.
bool CreateControl(HWND dialog, HINSTANCE instance, const DialogItemTemplate& item, SIZE units, HFONT font)
{
    const std::string className =
        item.windowClass.isOrdinal ? StandardControlClassName(item.windowClass.ordinal) : item.windowClass.text;
    const std::string title = TitleText(item.title);
    const RECT rect = gdi::MapDialogUnits(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, units);
    // Whatever the template says, the control becomes a child; WS_POPUP and WS_CHILD exclude each
    // other.
    const DWORD style = (item.style & ~WS_POPUP) | WS_CHILD;
    // The bytes belong to the parsed template, which is gone once CreateDialogFromTemplate
    // returns, so the pointer holds only during creation.
    const void* creationData = item.creationData.empty() ? nullptr : item.creationData.data();
    // For a child window the menu parameter carries the control id. WS_EX_NOPARENTNOTIFY spares
    // the dialog a WM_PARENTNOTIFY for each control made or destroyed.
    HWND control = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, className.c_str(), title.c_str(), style,
                                   rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                                   const_cast<void*>(creationData));
    if (!control)
        return false;
    // The control only borrows the font, which the dialog's state owns. No redraw is asked for, as
    // the dialog is not shown yet.
    SendMessageA(control, WM_SETFONT, WPARAM(font), FALSE);
    return true;
}

DWORD DialogStyle(const DialogTemplateData& data, DWORD* exStyle)
{
    DWORD style = data.style & ~WS_VISIBLE;  // shown after WM_INITDIALOG
    *exStyle = data.exStyle;
    if (data.style & DS_MODALFRAME)
        *exStyle |= WS_EX_DLGMODALFRAME;
    if (data.style & DS_CONTROL) {
        // A DS_CONTROL dialog is a page inside another window: it loses its popup frame and gets
        // WS_EX_CONTROLPARENT, which lets navigation walk into its controls.
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU)) | WS_CHILD;
        *exStyle |= WS_EX_CONTROLPARENT;
    }
    return style;
}

// Runs when all controls exist: the procedure initialises them, then the focus is set, and only
// then is the dialog shown, so no half-filled window appears.
void InitialiseDialog(HWND dialog, const DialogTemplateData& data, LPARAM param)
{
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT setFocus = SendMessageA(dialog, WM_INITDIALOG, WPARAM(first), param);
    // The procedure may have destroyed the dialog while handling WM_INITDIALOG.
    if (!IsWindow(dialog))
        return;
    DialogState* state = FindDialogState(dialog);
    // A procedure that returns FALSE has chosen the focus itself, and it is left alone.
    if (setFocus && state) {
        // The first tab stop may have changed in WM_INITDIALOG.
        first = GetNextDlgTabItem(dialog, nullptr, FALSE);
        // DialogSetFocus records the control with the navigation root, which for a page is the
        // outer dialog; here the page remembers it too.
        state->savedFocus = first;
        if (first)
            DialogSetFocus(dialog, first);
    }
    // The template's own WS_VISIBLE decides, since DialogStyle removed it from the window. A
    // dialog ended during WM_INITDIALOG stays hidden, and a child is shown without being
    // activated.
    if ((data.style & WS_VISIBLE) && state && !state->ended)
        ShowWindow(dialog, (data.style & WS_CHILD) || (data.style & DS_CONTROL) ? SW_SHOWNA : SW_SHOWNORMAL);
}

// The brush is a system one, so whoever receives it must not delete it.
LRESULT ControlColourOfDialog(HDC dc)
{
    SetBkColor(dc, GetSysColor(COLOR_3DFACE));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
}

// A remembered handle may be stale: the control can have been destroyed or moved to another parent
// since.
bool IsOwnChild(HWND dialog, HWND control)
{
    return control && IsWindow(control) && IsChild(dialog, control);
}

// On activation the control that had the focus gets it back (else the first
// tab stop, else the dialog itself).
void RestoreFocus(HWND dialog, DialogState& state, bool orSelf)
{
    // orSelf is true on activation, where the focus may be elsewhere, and false for WM_SETFOCUS,
    // where the dialog itself has just received it.
    HWND target = IsOwnChild(dialog, state.savedFocus) ? state.savedFocus : GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target)
        DialogSetFocus(dialog, target);
    else if (orSelf && GetFocus() != dialog)
        SetFocus(dialog);
}

// The default answers of DefDlgProc when the dialog procedure declined.
LRESULT DefaultDialogMessage(HWND dialog, DialogState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        // The brush is asked for by message, so the dialog procedure can supply its own; a null
        // answer falls back to the system colour.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, wParam, LPARAM(dialog)));
        RECT client{};
        GetClientRect(dialog, &client);
        FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_3DFACE));
        return 1;
    }
    case WM_CTLCOLORDLG: return ControlColourOfDialog(reinterpret_cast<HDC>(wParam));
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // A focus outside the dialog is not stored, so the last control of its own remains
            // remembered.
            HWND focus = GetFocus();
            if (IsOwnChild(dialog, focus))
                state.savedFocus = focus;
        } else {
            RestoreFocus(dialog, state, true);
        }
        return 0;
    case WM_SETFOCUS: RestoreFocus(dialog, state, false); return 0;
    case WM_CLOSE: {
        // Closing is pressing Cancel, unless Cancel is there and disabled.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        // Posted rather than sent, so WM_CLOSE is finished before the command runs. Without a
        // Cancel button lParam is null.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
        return 0;
    }
    // The marker in the high word tells a real id from no answer: IDOK gives 0x534B0001, while a
    // default id of 0 gives plain 0.
    case DM_GETDEFID: return state.defaultId ? MAKELRESULT(state.defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        state.defaultId = int(wParam);
        // The look is brought up to date at once; a push button that has the focus still keeps it.
        UpdateDefaultButtonLook(dialog, GetFocus());
        return TRUE;
    case DM_REPOSITION: {
        // A child's position is relative to its parent, so the monitor's work area does not apply
        // to it.
        if (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD)
            return 0;
        RECT rect{};
        GetWindowRect(dialog, &rect);
        KeepInside(rect, WorkAreaNear(dialog));
        SetWindowPos(dialog, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_NEXTDLGCTL: {
        // A nonzero low word of lParam means that wParam is the control's handle. Otherwise wParam
        // is a direction: 0 for the next tab stop, anything else for the previous one.
        HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target)
            DialogSetFocus(dialog, target);
        return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state.font);
    case WM_NCDESTROY: {
        // The default handling runs while the state still exists. The state goes last, because the
        // reference held here is dead after ForgetDialogState.
        const LRESULT result = DefWindowProcA(dialog, message, wParam, lParam);
        if (state.ownsFont)
            DeleteObject(state.font);
        ForgetDialogState(dialog);
        return result;
    }
    default: return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

// Messages whose answer is the dialog procedure's return value itself, not DWLP_MSGRESULT.
bool AnswersDirectly(UINT message)
{
    // The range test relies on the WM_CTLCOLOR messages being numbered without a gap. The messages
    // here return a brush, a focus choice or an index that the sender reads directly.
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_INITDIALOG ||
           message == WM_COMPAREITEM || message == WM_VKEYTOITEM || message == WM_CHARTOITEM;
}

}  // namespace

// Unlike DialogStateOf this adds no entry. The pointer is good until ForgetDialogState, so it must
// be fetched again after any call that may destroy the dialog.
DialogState* FindDialogState(HWND dialog)
{
    StateTable& table = States();
    std::lock_guard guard(table.lock);
    auto it = table.states.find(dialog);
    return it == table.states.end() ? nullptr : it->second.get();
}

// Creates the state on first use, because messages already reach DefDlgProcA while CreateWindowExA
// is still running.
DialogState& DialogStateOf(HWND dialog)
{
    StateTable& table = States();
    std::lock_guard guard(table.lock);
    std::unique_ptr<DialogState>& slot = table.states[dialog];
    if (!slot)
        slot = std::make_unique<DialogState>();
    return *slot;
}

void ForgetDialogState(HWND dialog)
{
    StateTable& table = States();
    std::lock_guard guard(table.lock);
    table.states.erase(dialog);
}

void RegisterDialogClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSA dialogClass{};
        dialogClass.style = CS_DBLCLKS | CS_SAVEBITS;
        dialogClass.lpfnWndProc = DefDlgProcA;
        // Makes room in each window for the DWLP_ slots, which hold the message result, the dialog
        // procedure and a user value.
        dialogClass.cbWndExtra = DLGWINDOWEXTRA;
        dialogClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        dialogClass.lpszClassName = WC_DIALOG;
        RegisterClassA(&dialogClass);
    });
}

// The bytes stay owned by the module's resources and are not freed by the caller. When the
// resource is missing, the outputs are left untouched.
bool FindDialogTemplate(HINSTANCE instance, LPCSTR name, const void** data, size_t* size)
{
    HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
    if (!resource)
        return false;
    *data = LockResource(LoadResource(instance, resource));
    *size = SizeofResource(instance, resource);
    return *data != nullptr;
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const void* bytes, size_t size, HWND owner, DLGPROC procedure,
                              LPARAM param)
{
    DialogTemplateData data;
    // The whole template is parsed before anything is created, so a refused one leaves nothing to
    // undo.
    const DWORD error = ReadDialogTemplate(bytes, size, &data);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return nullptr;
    }
    DWORD exStyle = 0;
    const DWORD style = DialogStyle(data, &exStyle);
    // A child window cannot exist without a parent.
    if ((style & WS_CHILD) && !owner) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A child gets no menu, since the same creation parameter would be taken as its id.
    HMENU menu = data.menu.present && !(style & WS_CHILD)
                     ? LoadMenuA(instance, data.menu.isOrdinal ? MAKEINTRESOURCEA(data.menu.ordinal) : data.menu.text.c_str())
                     : nullptr;
    HFONT font = (data.style & DS_SETFONT) ? CreateTemplateFont(data, DpiFor(owner)) : nullptr;
    // Units come from the dialog's own font and must be known before placement, as the template's
    // positions and sizes are multiples of them.
    const SIZE units = BaseUnitsOf(font);
    const RECT rect = PlaceDialog(data, style, exStyle, menu != nullptr, owner, units);
    const std::string className = !data.windowClass.present ? std::string(WC_DIALOG)
                                  : data.windowClass.isOrdinal ? "#" + std::to_string(data.windowClass.ordinal)
                                                               : data.windowClass.text;
    HWND dialog = CreateWindowExA(exStyle, className.c_str(), data.caption.c_str(), style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, owner, menu, instance,
                                  reinterpret_cast<LPVOID>(param));
    // Until the window exists the font and menu belong to this function. Afterwards the state owns
    // the font and the window owns the menu.
    if (!dialog) {
        if (font)
            DeleteObject(font);
        if (menu)
            DestroyMenu(menu);
        return nullptr;
    }
    DialogState& state = DialogStateOf(dialog);
    state.font = font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    state.ownsFont = font != nullptr;
    state.baseUnits = units;
    // Set only now, so messages sent during CreateWindowExA find no procedure in DefDlgProcA and
    // get the default answers.
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    if (font)
        SendMessageA(dialog, WM_SETFONT, WPARAM(font), FALSE);
    for (const DialogItemTemplate& item : data.items) {
        if (!CreateControl(dialog, instance, item, units, state.font) && !(data.style & DS_NOFAILCREATE)) {
            // Read before DestroyWindow, which may overwrite it. A control that failed without an
            // error code is reported as ERROR_INVALID_DATA.
            const DWORD controlError = GetLastError();
            DestroyWindow(dialog);
            SetLastError(controlError ? controlError : ERROR_INVALID_DATA);
            return nullptr;
        }
    }
    InitialiseDialog(dialog, data, param);
    return IsWindow(dialog) ? dialog : nullptr;
}

INT_PTR RunModalDialog(HWND dialog, HWND owner, const std::function<void()>& onIdle)
{
    // The owner may itself be a control or a page, so the top-level window above it is the one to
    // disable.
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    DialogState* state = FindDialogState(dialog);
    const bool noIdle = (GetWindowLongA(dialog, GWL_STYLE) & DS_NOIDLEMSG) != 0;
    // Only a window that was enabled is disabled here and enabled again at the end. With nested
    // modal dialogs an owner already disabled by the outer one stays so.
    const bool disabled = top && state && !state->ended && IsWindowEnabled(top);
    if (disabled)
        EnableWindow(top, FALSE);
    bool idleSeen = false;
    MSG msg{};
    // Looked up afresh on each pass, since any dispatched message may have destroyed the dialog
    // and its state.
    while ((state = FindDialogState(dialog)) != nullptr && !state->ended) {
        // Peeking without removal shows whether the queue is empty, so the idle work runs before
        // GetMessageA blocks.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // A dialog whose template lacks WS_VISIBLE is shown the first time the queue runs
            // empty, and only then, so hiding it later is respected.
            if (!idleSeen && !IsWindowVisible(dialog))
                ShowWindow(dialog, SW_SHOWNORMAL);
            if (!noIdle && top)
                SendMessageA(top, WM_ENTERIDLE, MSGF_DIALOGBOX, LPARAM(dialog));
            idleSeen = true;
            if (onIdle && IsWindow(dialog))
                onIdle();
            // The idle message or callback may have ended or destroyed the dialog; without this
            // check the loop would go on to wait for another message.
            state = FindDialogState(dialog);
            if (!state || state->ended)
                break;
        }
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // WM_QUIT belongs to the loop outside: posted again, the dialog ends.
            PostQuitMessage(int(msg.wParam));
            if (state)
                state->result = 0;
            break;
        }
        // IsDialogMessageA dispatches what belongs to the dialog itself; messages of the thread's
        // other windows are handled here.
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    state = FindDialogState(dialog);
    // Copied before DestroyWindow, whose WM_NCDESTROY frees the state.
    const INT_PTR result = state ? state->result : 0;
    if (disabled) {
        // The owner is enabled before the dialog is destroyed. A disabled window cannot be
        // activated, so the system would otherwise bring some other window to the front.
        EnableWindow(top, TRUE);
        if (IsWindow(top) && GetActiveWindow() == dialog)
            SetActiveWindow(top);
    }
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}

}  // namespace marlevo::dialog

using namespace marlevo::dialog;

LRESULT CALLBACK DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogState& state = DialogStateOf(dialog);
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    if (procedure) {
        // Cleared first, so a procedure that returns TRUE without setting a result answers 0 and
        // not a value left by an earlier message.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR handled = procedure(dialog, message, wParam, lParam);
        if (handled)
            return AnswersDirectly(message) ? handled : GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
        if (!FindDialogState(dialog))
            return 0;  // destroyed by its procedure
    }
    return DefaultDialogMessage(dialog, state, message, wParam, lParam);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param)
{
    const void* data = nullptr;
    size_t size = 0;
    if (!FindDialogTemplate(instance, templateName, &data, &size))
        return nullptr;
    return CreateDialogFromTemplate(instance, data, size, owner, procedure, param);
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM param)
{
    // The caller gives no length, so a fixed upper bound limits how far the reader may go.
    return CreateDialogFromTemplate(instance, dialogTemplate, kMaxUnsizedTemplateBytes, owner, procedure, param);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param)
{
    HWND dialog = CreateDialogParamA(instance, templateName, owner, procedure, param);
    // A dialog ended during WM_INITDIALOG also comes here: the loop body is skipped and its result
    // returned. -1 reports that no dialog was created.
    return dialog ? RunModalDialog(dialog, owner) : -1;
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND owner, DLGPROC procedure,
                                LPARAM param)
{
    HWND dialog = CreateDialogIndirectParamA(instance, dialogTemplate, owner, procedure, param);
    return dialog ? RunModalDialog(dialog, owner) : -1;
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogState* state = IsWindow(dialog) ? FindDialogState(dialog) : nullptr;
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The window itself lives on here. The flag may be set before the modal loop starts, and a
    // second call replaces the result.
    state->ended = true;
    state->result = result;
    PostMessageA(dialog, WM_NULL, 0, 0);  // wakes a modal loop waiting for input
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    // Uses the units measured when the dialog was created. A null rectangle is reported with the
    // same error as a bad window.
    DialogState* state = IsWindow(dialog) ? FindDialogState(dialog) : nullptr;
    if (!state || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = marlevo::gdi::MapDialogUnits(*rect, state->baseUnits);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    const SIZE units = BaseUnitsOf(nullptr);
    return MAKELONG(units.cx, units.cy);
}

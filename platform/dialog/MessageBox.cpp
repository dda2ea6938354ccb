// Message boxes: every box goes to stderr and to the notifier (the log);
// where someone can answer it (see MessageBoxPresentation.h) it is also shown
// as a modal dialog and answers the button pressed, else it answers its
// default button at once and never blocks.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include <windows.h>

#include "platform/controls/StaticMessages.h"
#include "platform/dialog/DialogInternal.h"
#include "platform/dialog/MessageBoxPresentation.h"
#include "platform/dialog/TemplateWriter.h"
#include "platform/user/Inject.h"
#include "platform/x11/X11Display.h"

namespace {

constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;
constexpr int kFirstButtonString = 799;  // user32.dll's string of button id n is 799 + n

std::atomic<MessageBoxNotifier> g_notifier{nullptr};
std::atomic<DWORD> g_uiThread{0};

// The pointer and its thread change together under the lock, so a reader never pairs a new
// answerer with an old thread. The slot does not own the answerer: whoever sets it must keep it
// alive until it is replaced or cleared.
struct AnswererSlot {
    std::mutex lock;
    MessageBoxAnswerer* answerer = nullptr;
    DWORD thread = 0;
};

AnswererSlot& Answerer()
{
    static AnswererSlot slot;
    return slot;
}

// The lock is released on return, before the answerer is called, so an answerer may itself call
// SetMessageBoxAnswerer without deadlocking.
MessageBoxAnswerer* AnswererOfThisThread()
{
    AnswererSlot& slot = Answerer();
    std::lock_guard guard(slot.lock);
    return slot.thread == GetCurrentThreadId() ? slot.answerer : nullptr;
}

// The buttons of a box type, left to right; an unknown type shows OK.
std::vector<int> ButtonsOf(UINT type)
{
    // Indexed by the type value itself, so the rows must stay in the numeric order of the MB_
    // constants.
    static const std::vector<int> kButtons[] = {
        {IDOK},                             // MB_OK
        {IDOK, IDCANCEL},                   // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},       // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},            // MB_YESNOCANCEL
        {IDYES, IDNO},                      // MB_YESNO
        {IDRETRY, IDCANCEL},                // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, // MB_CANCELTRYCONTINUE
    };
    const UINT kind = type & MB_TYPEMASK;
    std::vector<int> buttons = kind < std::size(kButtons) ? kButtons[kind] : kButtons[0];
    if (type & MB_HELP)
        buttons.push_back(IDHELP);
    return buttons;
}

// MB_DEFBUTTONn names the n-th button; one past the last means the first.
int DefaultButton(UINT type)
{
    const std::vector<int> buttons = ButtonsOf(type);
    // MB_DEFBUTTON2 is 0x100 and gives index 1, which is IDNO for MB_YESNO. MB_DEFBUTTON3 gives 2,
    // past that box's two buttons, and so falls back to IDYES.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return buttons[index < buttons.size() ? index : 0];
}

// Esc and the close box act only with a Cancel button, or when OK is alone.
bool CanCancel(const std::vector<int>& buttons)
{
    for (int id : buttons) {
        if (id == IDCANCEL)
            return true;
    }
    return buttons.size() == 1 && buttons[0] == IDOK;
}

// Prefers the string resource, which for IDYES (6) is number 805, and uses the built-in table when
// nothing is loaded. That table is indexed by button id, so its order matters and its first entry
// is only a filler.
std::string ButtonText(int id)
{
    static const char* const kBuiltIn[] = {"",       "OK",  "Cancel", "&Abort",     "&Retry",   "&Ignore",
                                           "&Yes",   "&No", "&Close", "&Help",      "&Try Again", "&Continue"};
    char text[256] = {};
    if (LoadStringA(GetModuleHandleA("user32.dll"), UINT(kFirstButtonString + id), text, sizeof text) > 0)
        return text;
    return id > 0 && size_t(id) < std::size(kBuiltIn) ? kBuiltIn[id] : "";
}

LPCSTR IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// A box being shown, reached from its dialog procedure through DWLP_USER.
struct Box {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0;
    std::vector<int> buttons;
    int defaultId = IDOK;
    bool canCancel = true;
};

// ---- The box's template and layout -------------------------------------------------------------

// A template without items: the controls are laid out in pixels at initialisation.
std::vector<BYTE> BoxTemplate(const Box& box)
{
    DWORD exStyle = WS_EX_DLGMODALFRAME;
    if (box.type & (MB_TOPMOST | MB_SYSTEMMODAL))
        exStyle |= WS_EX_TOPMOST;
    // The rectangle is empty and WS_VISIBLE is absent: the box has no usable size until LayOut has
    // measured its contents.
    const marlevo::dialog::TemplateWriter writer(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, exStyle,
                                                 RECT{0, 0, 0, 0}, box.caption, 8, "MS Shell Dlg");
    return writer.Bytes();
}

// DT_CALCRECT measures without drawing and may widen the rectangle beyond maxWidth when a single
// word does not fit. DT_NOPREFIX counts an ampersand as a character, so a label such as "&Abort"
// is measured slightly wide.
SIZE TextSize(HWND window, HFONT font, const std::string& text, int maxWidth, UINT flags)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, font);
    RECT rect{0, 0, maxWidth, 0};
    DrawTextA(dc, text.c_str(), int(text.size()), &rect, flags | DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    // The earlier font goes back before the release, so the DC is not returned with the dialog's
    // font still selected.
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

HWND MakeControl(HWND box, LPCSTR className, const std::string& text, DWORD style, RECT rect, int id, HFONT font)
{
    // For a child window the menu argument carries the control id, by which GetDlgItem finds it
    // and which WM_COMMAND reports.
    HWND control = CreateWindowExA(WS_EX_NOPARENTNOTIFY, className, text.c_str(), WS_CHILD | WS_VISIBLE | style,
                                   rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, box,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (control)
        SendMessageA(control, WM_SETFONT, WPARAM(font), FALSE);
    return control;
}

// Icon, text wrapped at a third of the work area, and the buttons centred
// below; the box is sized to them and centred on its owner. False when a
// control cannot be made.
bool LayOut(HWND window, const Box& box)
{
    const UINT dpi = GetDpiForWindow(window);
    // Sizes are given for 96 dpi: at 144 dpi scale(12) is 18.
    const auto scale = [dpi](int pixels) { return MulDiv(pixels, int(dpi), 96); };
    auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(box.owner ? box.owner : window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;
    const int margin = scale(12);
    const int gap = scale(6);
    const SIZE text = TextSize(window, font, box.text, (work.right - work.left) / 3, DT_WORDBREAK);
    HICON icon = IconOf(box.type) ? LoadIconA(nullptr, IconOf(box.type)) : nullptr;
    const int iconSize = icon ? GetSystemMetrics(SM_CXICON) : 0;
    // Without an icon both sizes are zero, so the text starts right at the margin and the same
    // formulas serve both cases.
    const int iconBlock = icon ? iconSize + margin : 0;

    std::vector<int> widths;
    int buttonsWidth = 0;
    for (int id : box.buttons) {
        const int width = std::max(scale(75), int(TextSize(window, font, ButtonText(id), 0, DT_SINGLELINE).cx) + scale(16));
        widths.push_back(width);
        // The gap is added from the second button on: two 75-pixel buttons take 75 + 6 + 75 = 156
        // at 96 dpi.
        buttonsWidth += width + (widths.size() > 1 ? gap : 0);
    }
    const int contentHeight = std::max(int(text.cy), iconSize);
    const int buttonHeight = scale(23);
    const int clientWidth = std::max(iconBlock + int(text.cx), buttonsWidth) + 2 * margin;
    // At 96 dpi a 32-pixel icon beside 16-pixel text gives 12 + 32 + 12 + 23 + 12 = 91. The text
    // then starts at 12 + 8 = 20, centred against the icon, and the buttons at 91 - 12 - 23 = 56.
    const int clientHeight = margin + contentHeight + margin + buttonHeight + margin;

    if (icon) {
        HWND iconControl = MakeControl(window, "Static", "", SS_ICON, RECT{margin, margin, margin + iconSize, margin + iconSize},
                                       kIconId, font);
        if (!iconControl)
            return false;
        SendMessageA(iconControl, STM_SETICON, WPARAM(icon), 0);
    }
    const int textTop = margin + (contentHeight - text.cy) / 2;
    // SS_NOPREFIX matches the flag used for measuring, so ampersands in the message are shown
    // literally and the text fits the rectangle computed for it.
    if (!MakeControl(window, "Static", box.text, SS_LEFT | SS_NOPREFIX,
                     RECT{margin + iconBlock, textTop, margin + iconBlock + text.cx, textTop + text.cy}, kTextId, font))
        return false;
    int x = (clientWidth - buttonsWidth) / 2;
    const int y = clientHeight - margin - buttonHeight;
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const int id = box.buttons[i];
        // Only the first button opens a group, so the buttons form one group for the arrow keys.
        const DWORD style = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (id == box.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (!MakeControl(window, "Button", ButtonText(id), style, RECT{x, y, x + widths[i], y + buttonHeight}, id, font))
            return false;
        x += widths[i] + gap;
    }

    RECT frame{0, 0, clientWidth, clientHeight};
    // The sizes so far are for the client area; the window's real styles are used to add the frame
    // and caption.
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongA(window, GWL_STYLE)), FALSE, DWORD(GetWindowLongA(window, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT around = work;
    if (box.owner && IsWindowVisible(box.owner))
        GetWindowRect(box.owner, &around);
    int left = around.left + (around.right - around.left - width) / 2;
    int top = around.top + (around.bottom - around.top - height) / 2;
    // The inner limit pulls the right edge into the work area and the outer one is applied last,
    // so an oversized box keeps its left edge visible. With a work area from 0 to 1920, a
    // 400-pixel box at 1700 moves to 1520. The next line does the same for the top.
    left = std::max(int(work.left), std::min(left, int(work.right) - width));
    top = std::max(int(work.top), std::min(top, int(work.bottom) - height));
    SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    // The buttons were not in the template, so the default id and the focus are set here, once the
    // controls exist. The first decides what Enter presses, the second where typing goes.
    SendMessageA(window, DM_SETDEFID, WPARAM(box.defaultId), 0);
    SendMessageA(window, WM_NEXTDLGCTL, WPARAM(GetDlgItem(window, box.defaultId)), TRUE);
    // Boxes such as MB_YESNO must be answered with a button, so Close is greyed in the system
    // menu.
    if (!box.canCancel)
        EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    return true;
}

// ---- The box's procedure ------------------------------------------------------------------------

std::string WindowText(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Captions, default button, focus and icon are read back from the live window, so the answerer is
// told what the dialog holds now. Only the text, the type and the list of button ids come from the
// Box.
PresentedMessageBox Describe(HWND window, const Box& box)
{
    PresentedMessageBox presented;
    presented.text = box.text;
    presented.caption = WindowText(window);
    presented.type = box.type;
    for (int id : box.buttons)
        presented.buttons.emplace_back(id, WindowText(GetDlgItem(window, id)));
    const LRESULT defaultId = SendMessageA(window, DM_GETDEFID, 0, 0);
    // The low word is a valid id only when the high word says so; otherwise 0 reports that there
    // is no default.
    presented.defaultId = HIWORD(defaultId) == DC_HASDEFID ? LOWORD(defaultId) : 0;
    presented.focusId = GetDlgCtrlID(GetFocus());
    presented.hasIcon = GetDlgItem(window, kIconId) != nullptr;
    presented.topmost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    return presented;
}

void AskAnswerer(HWND window, const Box& box)
{
    MessageBoxAnswerer* answerer = AnswererOfThisThread();
    if (!answerer)
        return;  // a person at the display answers
    const MessageBoxAnswer answer = answerer->Answer(window, Describe(window, box));
    // The answerer runs its own code with the window handle and may have closed the box already.
    if (!IsWindow(window))
        return;
    HWND button = answer.button ? GetDlgItem(window, answer.button) : nullptr;
    // A usable button wins over a key, and a key over the default. An id that the box lacks, or a
    // disabled button, falls through to the next choice.
    if (button && IsWindowEnabled(button)) {
        // The click arrives in BoxProcedure as BN_CLICKED, so it follows the same rules as a mouse
        // click, Help included.
        SendMessageA(button, BM_CLICK, 0, 0);
    } else if (answer.key) {
        marlevo::user::InjectKey(BYTE(answer.key), true);
        marlevo::user::InjectKey(BYTE(answer.key), false);
    } else {
        // An answer with neither button nor key ends the box, so it does not go on waiting for
        // input.
        EndDialog(window, box.defaultId);
    }
}

// Help does not end the box; it only notifies the owner, and without one it does nothing. The
// message is sent, not posted, because it points to a local structure.
void PressHelp(const Box& box)
{
    if (!box.owner)
        return;
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.dwContextId = 0;
    GetCursorPos(&info.MousePos);
    SendMessageA(box.owner, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

INT_PTR CALLBACK BoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer, so messages that arrive during creation
    // must not use it; hence the test under WM_COMMAND.
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrA(window, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        box = reinterpret_cast<Box*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        if (!LayOut(window, *box)) {
            // Zero is no button's id, so MessageBoxA takes it as a box that could not be shown and
            // answers the default.
            EndDialog(window, 0);
            return FALSE;
        }
        return FALSE;  // the default button has the focus already
    case WM_COMMAND: {
        // BN_CLICKED is 0, which is also the high word of the IDCANCEL command that the dialog
        // manager sends for Esc, so that command gets through.
        if (!box || HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        const int id = LOWORD(wParam);
        if (id == IDHELP) {
            PressHelp(*box);
            return TRUE;
        }
        // Commands are matched against the box's own buttons. In an MB_YESNO box Esc sends
        // IDCANCEL, which is neither allowed nor listed, so the box stays open.
        const bool isButton = std::find(box->buttons.begin(), box->buttons.end(), id) != box->buttons.end();
        if (id == IDCANCEL && box->canCancel)
            EndDialog(window, isButton ? IDCANCEL : IDOK);  // Esc on a lone OK answers OK
        else if (isButton)
            EndDialog(window, id);
        return TRUE;
    }
    default: return FALSE;
    }
}

// The thread's enabled top-level windows, disabled for a task-modal box without an owner.
std::vector<HWND> DisableThreadWindows()
{
    std::vector<HWND> disabled;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM lParam) {
            // Windows that are already disabled are left out of the list, so the later pass does
            // not enable something that was disabled for another reason.
            if (IsWindowVisible(window) && IsWindowEnabled(window)) {
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
                EnableWindow(window, FALSE);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    return disabled;
}

int PresentBox(HWND owner, const char* text, const char* caption, UINT type)
{
    // The dialog procedure reaches this local through a raw pointer, so it has to outlive the
    // modal loop below.
    Box box;
    // A child window given as owner is replaced by its top-level window, which then serves for
    // centring and for WM_HELP. A stale handle counts as no owner.
    box.owner = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
    box.text = text;
    // Only a null caption becomes "Error"; an empty one stays empty.
    box.caption = caption ? caption : "Error";
    box.type = type;
    box.buttons = ButtonsOf(type);
    box.defaultId = DefaultButton(type);
    box.canCancel = CanCancel(box.buttons);
    const std::vector<BYTE> bytes = BoxTemplate(box);
    HWND window = marlevo::dialog::CreateDialogFromTemplate(nullptr, bytes.data(), bytes.size(), box.owner,
                                                            &BoxProcedure, reinterpret_cast<LPARAM>(&box));
    if (!window)
        return 0;
    MessageBeep(type & MB_ICONMASK);
    std::vector<HWND> disabled;
    // The box already exists here, so it must still be hidden: the visibility test is all that
    // keeps it from being disabled with the others.
    if ((type & MB_TASKMODAL) && !box.owner)
        disabled = DisableThreadWindows();
    // An answerer is asked each time the box waits for input, until it ends.
    const INT_PTR result = marlevo::dialog::RunModalDialog(window, box.owner, [&] {
        if (IsWindow(window))
            AskAnswerer(window, box);
    });
    // The loop's messages may have destroyed some of these windows, so each handle is checked
    // again before it is enabled.
    for (HWND other : disabled) {
        if (IsWindow(other))
            EnableWindow(other, TRUE);
    }
    return int(result);
}

// A box appearing ends the mode its owner (or the active window) was in, as
// disabling the owner for a modal box would: drags stop, tracking popups
// close. Only a window of the calling thread is told, so a worker thread that
// reports something never waits for the interface thread.
void CancelModeOfOwner(HWND owner)
{
    HWND target = owner && IsWindow(owner) ? owner : GetActiveWindow();
    if (target && GetWindowThreadProcessId(target, nullptr) == GetCurrentThreadId())
        SendMessageA(target, WM_CANCELMODE, 0, 0);
}

}  // namespace

void SetMessageBoxNotifier(MessageBoxNotifier notifier)
{
    g_notifier.store(notifier);
}

// Registers the answerer for the calling thread alone. There is a single slot, so a later call
// from any thread replaces it, and null clears it.
void SetMessageBoxAnswerer(MessageBoxAnswerer* answerer)
{
    AnswererSlot& slot = Answerer();
    std::lock_guard guard(slot.lock);
    slot.answerer = answerer;
    slot.thread = answerer ? GetCurrentThreadId() : 0;
}

void SetMessageBoxThread(DWORD threadId)
{
    g_uiThread.store(threadId);
}

MessageBoxAnswerer* MessageBoxAnswererOfThisThread()
{
    return AnswererOfThisThread();
}

// An answerer on this thread is enough, even without a display. Otherwise the caller must be the
// thread named through SetMessageBoxThread and the X11 display must be running.
bool CanPresentMessageBox()
{
    if (AnswererOfThisThread())
        return true;
    return g_uiThread.load() == GetCurrentThreadId() && marlevo::x11::X11DisplayRunning();
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    const char* body = text ? text : "";
    if (caption && *caption)
        std::fprintf(stderr, "[%s] %s\n", caption, body);
    else
        std::fprintf(stderr, "%s\n", body);
    // Loaded once into a local, so a change on another thread between the test and the call cannot
    // leave a null pointer to call. The notifier gets the caption as passed in, possibly null,
    // while the text is never null.
    if (MessageBoxNotifier notifier = g_notifier.load())
        notifier(body, caption, type);
    if (CanPresentMessageBox()) {
        // A result of 0 means that the box could not be created or laid out; control then falls
        // through to the default button, as if nobody could answer.
        if (const int answer = PresentBox(owner, body, caption, type))
            return answer;
    } else {
        CancelModeOfOwner(owner);
    }
    return DefaultButton(type);
}

/*
 * Runs the modeless find and replace dialogs and keeps the failure code that the print and wide
 * file dialogs set too. Create checks the caller's record, allocates a FindDialog and opens the
 * window; from then on FindProc handles its messages, and Tell writes the options and texts into
 * the record before sending it to the owner. The record is referenced, not copied, so it and its
 * buffers have to stay valid until the dialog is destroyed.
 */
#include "platform/commdlg/FindReplace.h"

#include <windows.h>

#include <cstring>

#include "platform/commdlg/CommDlgRes.h"
#include "platform/controls/ButtonMessages.h"
#include "platform/controls/EditMessages.h"

namespace marlevo::commdlg {

namespace {

// Kept per thread, so a dialog on one thread does not disturb the code that another thread reads.
thread_local DWORD t_extendedError = 0;

// What a dialog knows of its caller (kept as the dialog's user data).
struct FindDialog {
    LPFINDREPLACEA record;
    bool replace;
};

UINT FindMessage()
{
    // Registering the same string gives the same message number throughout the session, so the
    // owner gets a matching number by registering it too. The static keeps it after the first
    // call.
    static const UINT message = RegisterWindowMessageA(FINDMSGSTRINGA);
    return message;
}

// Copies an edit's text into the caller's buffer (the edit never holds more than fits).
void TakeText(HWND dialog, int id, LPSTR buffer, WORD size)
{
    if (buffer == nullptr || size == 0) return;
    GetDlgItemTextA(dialog, id, buffer, size);
}

void Tell(HWND dialog, FindDialog& state, DWORD action)
{
    LPFINDREPLACEA record = state.record;
    // The previous action and options are cleared first, so that the owner sees exactly one
    // action. Other bits, such as the hide and disable flags, stay as the caller set them.
    DWORD flags = record->Flags & ~(FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM | FR_DOWN |
                                     FR_MATCHCASE | FR_WHOLEWORD);
    if (IsDlgButtonChecked(dialog, chx1) == BST_CHECKED) flags |= FR_WHOLEWORD;
    if (IsDlgButtonChecked(dialog, chx2) == BST_CHECKED) flags |= FR_MATCHCASE;
    // The replace dialog always reports a downward search; it sets up no direction buttons.
    if (state.replace || IsDlgButtonChecked(dialog, rad2) == BST_CHECKED) flags |= FR_DOWN;
    record->Flags = flags | action;
    // Closing sends the options but leaves the caller's texts as the last action stored them.
    if (action != FR_DIALOGTERM) {
        TakeText(dialog, edt1, record->lpstrFindWhat, record->wFindWhatLen);
        if (state.replace) TakeText(dialog, edt2, record->lpstrReplaceWith, record->wReplaceWithLen);
    }
    // SendMessageA returns after the owner has handled the message, so the record is not rewritten
    // by this dialog in the meantime.
    SendMessageA(record->hwndOwner, FindMessage(), 0, reinterpret_cast<LPARAM>(record));
}

void ShowOption(HWND dialog, int id, DWORD flags, DWORD hide, DWORD disable)
{
    // Hiding wins when both flags are set. Passing 0 for disable means the control can be hidden
    // but not greyed.
    if ((flags & hide) != 0) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
    else if ((flags & disable) != 0) EnableWindow(GetDlgItem(dialog, id), FALSE);
}

void Initialise(HWND dialog, FindDialog& state)
{
    LPFINDREPLACEA record = state.record;
    const DWORD flags = record->Flags;
    // One less than the buffer leaves room for the terminator: a size of 80 gives a limit of 79.
    // Create has refused a zero length, so the subtraction cannot wrap.
    SendDlgItemMessageA(dialog, edt1, EM_LIMITTEXT, record->wFindWhatLen - 1u, 0);
    SetDlgItemTextA(dialog, edt1, record->lpstrFindWhat);
    if (state.replace) {
        SendDlgItemMessageA(dialog, edt2, EM_LIMITTEXT, record->wReplaceWithLen > 0 ? record->wReplaceWithLen - 1u : 0, 0);
        SetDlgItemTextA(dialog, edt2, record->lpstrReplaceWith != nullptr ? record->lpstrReplaceWith : "");
    } else {
        CheckRadioButton(dialog, rad1, rad2, (flags & FR_DOWN) != 0 ? rad2 : rad1);
        ShowOption(dialog, grp1, flags, FR_HIDEUPDOWN, 0);
        ShowOption(dialog, rad1, flags, FR_HIDEUPDOWN, FR_NOUPDOWN);
        ShowOption(dialog, rad2, flags, FR_HIDEUPDOWN, FR_NOUPDOWN);
    }
    CheckDlgButton(dialog, chx1, (flags & FR_WHOLEWORD) != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, chx2, (flags & FR_MATCHCASE) != 0 ? BST_CHECKED : BST_UNCHECKED);
    ShowOption(dialog, chx1, flags, FR_HIDEWHOLEWORD, FR_NOWHOLEWORD);
    ShowOption(dialog, chx2, flags, FR_HIDEMATCHCASE, FR_NOMATCHCASE);
    if ((flags & FR_SHOWHELP) == 0) ShowWindow(GetDlgItem(dialog, pshHelp), SW_HIDE);
    // Find Next and the replace buttons wait for something to find.
    const BOOL any = GetWindowTextLengthA(GetDlgItem(dialog, edt1)) > 0;
    for (int id : {IDOK, psh1, psh2}) {
        // GetDlgItem gives null for a button that the template lacks, and that button is skipped.
        if (HWND button = GetDlgItem(dialog, id)) EnableWindow(button, any);
    }
}

INT_PTR CALLBACK FindProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Stored before Initialise, so that a WM_COMMAND raised while the edits are filled already
        // finds its state.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Initialise(dialog, *reinterpret_cast<FindDialog*>(lParam));
        return TRUE;
    }
    auto* state = reinterpret_cast<FindDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (state == nullptr) return FALSE;
    // The window's last message, and so the place to free the state. Clearing the user data keeps
    // the freed pointer from being found again.
    if (message == WM_NCDESTROY) {
        delete state;
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        Tell(dialog, *state, FR_FINDNEXT);
        return TRUE;
    case psh1:
        Tell(dialog, *state, FR_REPLACE);
        return TRUE;
    case psh2:
        Tell(dialog, *state, FR_REPLACEALL);
        return TRUE;
    case IDCANCEL:
        // The owner is told while the window still exists; destroying it then leads to
        // WM_NCDESTROY, which frees the state.
        Tell(dialog, *state, FR_DIALOGTERM);
        DestroyWindow(dialog);
        return TRUE;
    case edt1:
        if (HIWORD(wParam) == EN_CHANGE) {
            const BOOL any = GetWindowTextLengthA(GetDlgItem(dialog, edt1)) > 0;
            for (int id : {IDOK, psh1, psh2}) {
                if (HWND button = GetDlgItem(dialog, id)) EnableWindow(button, any);
            }
        }
        return TRUE;
    default:
        return FALSE;
    }
}

HWND Create(LPFINDREPLACEA record, bool replace)
{
    SetExtendedError(0);
    if (record == nullptr || record->lStructSize != sizeof(FINDREPLACEA)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return nullptr;
    }
    if (record->hwndOwner == nullptr || !IsWindow(record->hwndOwner)) {
        SetExtendedError(CDERR_INITIALIZATION);
        return nullptr;
    }
    if (record->lpstrFindWhat == nullptr || record->wFindWhatLen == 0 ||
        (replace && (record->lpstrReplaceWith == nullptr || record->wReplaceWithLen == 0))) {
        SetExtendedError(FRERR_BUFFERLENGTHZERO);
        return nullptr;
    }
    // The caller's text must end inside its buffer before the dialog reads it.
    if (memchr(record->lpstrFindWhat, '\0', record->wFindWhatLen) == nullptr ||
        (replace && memchr(record->lpstrReplaceWith, '\0', record->wReplaceWithLen) == nullptr)) {
        SetExtendedError(CDERR_INITIALIZATION);
        return nullptr;
    }
    // Allocated on the heap because this function returns while the dialog is still open.
    auto* state = new FindDialog{record, replace};
    HWND dialog = CreateDialogParamA(GetModuleHandleA("comdlg32.dll"), MAKEINTRESOURCEA(replace ? IDD_REPLACE : IDD_FIND),
                                     record->hwndOwner, FindProc, reinterpret_cast<LPARAM>(state));
    if (dialog == nullptr) {
        delete state;
        SetExtendedError(CDERR_FINDRESFAILURE);
        return nullptr;
    }
    ShowWindow(dialog, SW_SHOW);
    return dialog;
}

}  // namespace

void SetExtendedError(DWORD code) { t_extendedError = code; }

}  // namespace marlevo::commdlg

HWND FindTextA(LPFINDREPLACEA record) { return marlevo::commdlg::Create(record, false); }
HWND ReplaceTextA(LPFINDREPLACEA record) { return marlevo::commdlg::Create(record, true); }
DWORD CommDlgExtendedError() { return marlevo::commdlg::t_extendedError; }

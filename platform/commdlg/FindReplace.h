// The find and replace dialogs ("comdlg32.dll"): modeless dialogs from the
// common dialogs' templates. Each button sends the owner the registered
// "commdlg_FindReplace" message with the record, its flags telling what was
// asked (FR_FINDNEXT, FR_REPLACE, FR_REPLACEALL, FR_DIALOGTERM) and how
// (FR_DOWN, FR_MATCHCASE, FR_WHOLEWORD); the texts are copied into the
// caller's buffers, never past their lengths. The owner's message loop
// passes the dialog's messages through IsDialogMessage.
#pragma once

#include "platform/user/Window.h"

typedef UINT_PTR(CALLBACK* LPFRHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagFINDREPLACEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    DWORD Flags;
    LPSTR lpstrFindWhat;
    LPSTR lpstrReplaceWith;
    WORD wFindWhatLen;     // bytes of the buffer, the terminator included
    WORD wReplaceWithLen;
    LPARAM lCustData;
    LPFRHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} FINDREPLACEA, *LPFINDREPLACEA;
typedef FINDREPLACEA FINDREPLACE;
typedef LPFINDREPLACEA LPFINDREPLACE;

#define FR_DOWN 0x00000001u
#define FR_WHOLEWORD 0x00000002u
#define FR_MATCHCASE 0x00000004u
#define FR_FINDNEXT 0x00000008u
#define FR_REPLACE 0x00000010u
#define FR_REPLACEALL 0x00000020u
#define FR_DIALOGTERM 0x00000040u
#define FR_SHOWHELP 0x00000080u
#define FR_ENABLEHOOK 0x00000100u
#define FR_ENABLETEMPLATE 0x00000200u
#define FR_NOUPDOWN 0x00000400u
#define FR_NOMATCHCASE 0x00000800u
#define FR_NOWHOLEWORD 0x00001000u
#define FR_ENABLETEMPLATEHANDLE 0x00002000u
#define FR_HIDEUPDOWN 0x00004000u
#define FR_HIDEMATCHCASE 0x00008000u
#define FR_HIDEWHOLEWORD 0x00010000u

#define FINDMSGSTRINGA "commdlg_FindReplace"
#define FINDMSGSTRING FINDMSGSTRINGA
#define HELPMSGSTRINGA "commdlg_help"

#define CDERR_STRUCTSIZE 0x0001u
#define CDERR_INITIALIZATION 0x0002u
#define CDERR_NOTEMPLATE 0x0003u
#define CDERR_FINDRESFAILURE 0x0006u
#define FRERR_BUFFERLENGTHZERO 0x4001u

// The dialog window (modeless, visible), or null with CommDlgExtendedError
// set: a wrong record size, no owner, no find buffer or a zero length.
HWND FindTextA(LPFINDREPLACEA record);
HWND ReplaceTextA(LPFINDREPLACEA record);
// The last common dialog's failure code on this thread (0: none).
DWORD CommDlgExtendedError();

namespace marlevo::commdlg {
void SetExtendedError(DWORD code);
}  // namespace marlevo::commdlg

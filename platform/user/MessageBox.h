// The notifier that stands in for modal message boxes. Until the user
// interface presents boxes, and always on threads other than the UI thread,
// the text goes to stderr and to the installed notifier (the log), and the
// call returns at once with the box's default button: it never blocks.
#pragma once

#include "platform/user/Window.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONMASK 0x000000F0u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// Receives every notified box; installed once by the log at start-up.
typedef void (*MessageBoxNotifier)(const char* text, const char* caption, UINT type);
void SetMessageBoxNotifier(MessageBoxNotifier notifier);

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Through the application object's DoMessageBox when there is one (platform/afxwin).
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
#define MessageBox MessageBoxA

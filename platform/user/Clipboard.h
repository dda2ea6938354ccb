// The clipboard: one per process, opened by one thread at a time. Data set
// on it belongs to it (memory blocks are freed, bitmaps deleted when
// replaced or emptied); NULL data is rendered on demand by the owner
// (WM_RENDERFORMAT). CF_TEXT (UTF-8, the ANSI page) and CF_UNICODETEXT are
// converted into each other when only one was set.
#pragma once

#include "platform/user/Window.h"

#define ERROR_CLIPBOARD_NOT_OPEN 1418u

#define CF_TEXT 1u
#define CF_BITMAP 2u
#define CF_OEMTEXT 7u
#define CF_DIB 8u
#define CF_UNICODETEXT 13u
#define CF_HDROP 15u
#define CF_LOCALE 16u
#define CF_DIBV5 17u

#define WM_RENDERFORMAT 0x0305u
#define WM_RENDERALLFORMATS 0x0306u
#define WM_DESTROYCLIPBOARD 0x0307u

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees what the clipboard holds and makes the opener its owner.
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard keeps what it hands out; callers copy it.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);
UINT RegisterClipboardFormatA(LPCSTR name);
int GetClipboardFormatNameA(UINT format, LPSTR buffer, int size);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
DWORD GetClipboardSequenceNumber();

#define RegisterClipboardFormat RegisterClipboardFormatA
#define GetClipboardFormatName GetClipboardFormatNameA

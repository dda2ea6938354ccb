// The file dialogs ("comdlg32.dll"): GetOpenFileNameA and GetSaveFileNameA
// run a modal dialog owned by hwndOwner: the folder on display, its folders
// (".." first) and its files of the chosen type, the name edit and the type
// list. The filter is pairs of NUL-ended texts (description, patterns
// separated by ';') ending with an empty text; nFilterIndex picks the type
// (1-based; 0 is the first). The dialog starts in the folder of lpstrFile,
// else lpstrInitialDir, else the current directory.
//
// OK takes the typed name (relative to the folder on display, or a whole
// path): a folder is opened, a pattern becomes the list's filter, a name
// without an extension gets lpstrDefExt. OFN_PATHMUSTEXIST,
// OFN_FILEMUSTEXIST (Open) and OFN_OVERWRITEPROMPT (Save, only Yes
// replaces), OFN_CREATEPROMPT (only Yes takes a missing file) and
// OFN_NOREADONLYRETURN keep the dialog open with a message. The answer is the host
// path in lpstrFile with nFileOffset and nFileExtension; with
// OFN_ALLOWMULTISELECT and several names it is the folder, then each name,
// each ended by a NUL, and a final NUL. A path that does not fit nMaxFile
// answers FALSE with FNERR_BUFFERTOOSMALL and the size needed in the
// buffer's first two bytes. Without OFN_NOCHANGEDIR the current directory
// becomes the chosen folder. A symbolic link answers its target unless
// OFN_NODEREFERENCELINKS. Hidden names (a leading '.') are listed only with
// OFN_FORCESHOWHIDDEN. Cancel answers FALSE with CommDlgExtendedError 0.
//
// OFN_ENABLEHOOK with OFN_EXPLORER: the hook is the procedure of a child
// dialog (the caller's template with OFN_ENABLETEMPLATE or
// OFN_ENABLETEMPLATEHANDLE, else an empty one) placed below the controls.
// It gets WM_INITDIALOG with the record and the CDN_ notifications
// (OFNOTIFYA) INITDONE, SELCHANGE, FOLDERCHANGE, TYPECHANGE and FILEOK (a
// non-zero DWLP_MSGRESULT keeps the dialog open), and may send the dialog
// the CDM_ messages.
#pragma once

#include <cstddef>

#include "platform/commdlg/FindReplace.h"
#include "platform/user/Messages.h"

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;

typedef struct tagOFNW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
} OPENFILENAMEW, *LPOPENFILENAMEW;

typedef OPENFILENAMEA OPENFILENAME;
typedef LPOPENFILENAMEA LPOPENFILENAME;
// The record's size before its three reserved members.
#define OPENFILENAME_SIZE_VERSION_400A offsetof(OPENFILENAMEA, pvReserved)
#define OPENFILENAME_SIZE_VERSION_400W offsetof(OPENFILENAMEW, pvReserved)

typedef struct _OFNOTIFYA {
    NMHDR hdr;
    LPOPENFILENAMEA lpOFN;
    LPSTR pszFile;
} OFNOTIFYA, *LPOFNOTIFYA;
typedef OFNOTIFYA OFNOTIFY;
typedef LPOFNOTIFYA LPOFNOTIFY;

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_SHOWHELP 0x00000010u
#define OFN_ENABLEHOOK 0x00000020u
#define OFN_ENABLETEMPLATE 0x00000040u
#define OFN_ENABLETEMPLATEHANDLE 0x00000080u
#define OFN_NOVALIDATE 0x00000100u
#define OFN_ALLOWMULTISELECT 0x00000200u
#define OFN_EXTENSIONDIFFERENT 0x00000400u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_CREATEPROMPT 0x00002000u
#define OFN_SHAREAWARE 0x00004000u
#define OFN_NOREADONLYRETURN 0x00008000u
#define OFN_NOTESTFILECREATE 0x00010000u
#define OFN_NONETWORKBUTTON 0x00020000u
#define OFN_NOLONGNAMES 0x00040000u
#define OFN_EXPLORER 0x00080000u
#define OFN_NODEREFERENCELINKS 0x00100000u
#define OFN_LONGNAMES 0x00200000u
#define OFN_ENABLEINCLUDENOTIFY 0x00400000u
#define OFN_ENABLESIZING 0x00800000u
#define OFN_DONTADDTORECENT 0x02000000u
#define OFN_FORCESHOWHIDDEN 0x10000000u

#define CDERR_DIALOGFAILURE 0xFFFFu
#define CDERR_NOHINSTANCE 0x0004u
#define CDERR_LOADRESFAILURE 0x0007u
#define CDERR_NOHOOK 0x000Bu
#define FNERR_SUBCLASSFAILURE 0x3001u
#define FNERR_INVALIDFILENAME 0x3002u
#define FNERR_BUFFERTOOSMALL 0x3003u

#define CDN_FIRST (0u - 601u)
#define CDN_INITDONE (CDN_FIRST - 0u)
#define CDN_SELCHANGE (CDN_FIRST - 1u)
#define CDN_FOLDERCHANGE (CDN_FIRST - 2u)
#define CDN_SHAREVIOLATION (CDN_FIRST - 3u)
#define CDN_HELP (CDN_FIRST - 4u)
#define CDN_FILEOK (CDN_FIRST - 5u)
#define CDN_TYPECHANGE (CDN_FIRST - 6u)
#define CDN_INCLUDEITEM (CDN_FIRST - 7u)

// Sent to the dialog (the hook child's parent). The text queries copy into
// (wParam size, lParam buffer) and answer the length with its NUL, or -1.
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETSPEC (CDM_FIRST + 0)
#define CDM_GETFILEPATH (CDM_FIRST + 1)
#define CDM_GETFOLDERPATH (CDM_FIRST + 2)
#define CDM_GETFOLDERIDLIST (CDM_FIRST + 3)
#define CDM_SETCONTROLTEXT (CDM_FIRST + 4)
#define CDM_HIDECONTROL (CDM_FIRST + 5)
#define CDM_SETDEFEXT (CDM_FIRST + 6)

BOOL GetOpenFileNameA(LPOPENFILENAMEA record);
BOOL GetSaveFileNameA(LPOPENFILENAMEA record);
// The same over UTF-16 records; a hook sees the UTF-8 working copy.
BOOL GetOpenFileNameW(LPOPENFILENAMEW record);
BOOL GetSaveFileNameW(LPOPENFILENAMEW record);
#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA

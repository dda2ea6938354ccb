// The "RichEdit20A" control's public face (plain-text mode only): its class
// name, event mask and the notifications it turns on, colours, extended
// selection and limit, and undo levels.
#pragma once

#include "platform/base/Types.h"
#include "platform/user/Messages.h"

#define RICHEDIT_CLASSA "RichEdit20A"
#define RICHEDIT_CLASS RICHEDIT_CLASSA

#define EM_EXGETSEL (WM_USER + 52u)
#define EM_EXLIMITTEXT (WM_USER + 53u)
#define EM_EXSETSEL (WM_USER + 55u)
#define EM_GETCHARFORMAT (WM_USER + 58u)
#define EM_GETEVENTMASK (WM_USER + 59u)
#define EM_SETBKGNDCOLOR (WM_USER + 67u)
#define EM_SETCHARFORMAT (WM_USER + 68u)
#define EM_SETEVENTMASK (WM_USER + 69u)
#define EM_SETUNDOLIMIT (WM_USER + 82u)
#define EM_REDO (WM_USER + 84u)
#define EM_CANREDO (WM_USER + 85u)
#define EM_SETTEXTMODE (WM_USER + 89u)
#define EM_GETTEXTMODE (WM_USER + 90u)

#define ENM_NONE 0x00000000u
#define ENM_CHANGE 0x00000001u
#define ENM_UPDATE 0x00000002u
#define ENM_SCROLL 0x00000004u
#define ENM_KEYEVENTS 0x00010000u
#define ENM_MOUSEEVENTS 0x00020000u
#define ENM_SELCHANGE 0x00080000u

#define EN_MSGFILTER 0x0700
#define EN_SELCHANGE 0x0702

#define SEL_EMPTY 0x0000
#define SEL_TEXT 0x0001
#define SEL_MULTICHAR 0x0004

#define TM_PLAINTEXT 1
#define TM_RICHTEXT 2
#define TM_SINGLELEVELUNDO 4
#define TM_MULTILEVELUNDO 8
#define TM_SINGLECODEPAGE 16
#define TM_MULTICODEPAGE 32

#define SCF_DEFAULT 0x0000u
#define SCF_SELECTION 0x0001u
#define SCF_WORD 0x0002u
#define SCF_ALL 0x0004u

#define CFM_BOLD 0x00000001u
#define CFM_ITALIC 0x00000002u
#define CFM_COLOR 0x40000000u
#define CFE_AUTOCOLOR 0x40000000u

typedef struct _charformat {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight;
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    char szFaceName[32];
} CHARFORMATA;
typedef CHARFORMATA CHARFORMAT;

typedef struct _charrange {
    LONG cpMin;
    LONG cpMax;
} CHARRANGE;

// A key or mouse message offered to the parent first (ENM_KEYEVENTS,
// ENM_MOUSEEVENTS): it may change it, or answer non-zero to drop it.
typedef struct _msgfilter {
    NMHDR nmhdr;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
} MSGFILTER;

typedef struct _selchange {
    NMHDR nmhdr;
    CHARRANGE chrg;
    WORD seltyp;
} SELCHANGE;

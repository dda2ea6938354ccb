// The property sheet's records, flags, messages and notifications, with
// their documented values. The sheet is the platform's own "#32770" window
// (platform/afxdlg/CPropertySheet.h); there is no separate sheet control.
#pragma once

#include <windows.h>

// Sheet flags (PROPSHEETHEADER::dwFlags).
#define PSH_DEFAULT 0x00000000u
#define PSH_PROPTITLE 0x00000001u
#define PSH_USEHICON 0x00000002u
#define PSH_PROPSHEETPAGE 0x00000008u
#define PSH_WIZARDHASFINISH 0x00000010u
// The wizard bits select a different frame from the tabbed sheet: Back, Next and Finish take the
// place of OK and Apply.
#define PSH_WIZARD 0x00000020u
#define PSH_USEPSTARTPAGE 0x00000040u
#define PSH_NOAPPLYNOW 0x00000080u
#define PSH_USECALLBACK 0x00000100u
#define PSH_HASHELP 0x00000200u
#define PSH_MODELESS 0x00000400u
#define PSH_RTLREADING 0x00000800u
#define PSH_WIZARDCONTEXTHELP 0x00001000u
#define PSH_WATERMARK 0x00008000u
#define PSH_HEADER 0x00080000u
#define PSH_WIZARD97 0x01000000u
#define PSH_NOCONTEXTHELP 0x02000000u

// Page flags (PROPSHEETPAGE::dwFlags).
#define PSP_DEFAULT 0x00000000u
// With this bit the page's template is read from pResource in memory; without it, pszTemplate
// names a resource in hInstance.
#define PSP_DLGINDIRECT 0x00000001u
#define PSP_USETITLE 0x00000008u
#define PSP_RTLREADING 0x00000010u
#define PSP_HASHELP 0x00000020u
#define PSP_HIDEHEADER 0x00000800u
#define PSP_USEHEADERTITLE 0x00001000u
#define PSP_USEHEADERSUBTITLE 0x00002000u

// Messages to the sheet.
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_SETTITLEA (WM_USER + 111)
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_SETCURSELID (WM_USER + 114)
#define PSM_SETFINISHTEXTA (WM_USER + 115)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_HWNDTOINDEX (WM_USER + 129)
#define PSM_INDEXTOHWND (WM_USER + 130)
#define PSM_IDTOINDEX (WM_USER + 133)
#define PSM_INDEXTOID (WM_USER + 134)
// The plain names map to the ANSI messages, matching the LPCSTR strings in the records below.
#define PSM_SETTITLE PSM_SETTITLEA
#define PSM_SETFINISHTEXT PSM_SETFINISHTEXTA

// PSM_SETWIZBUTTONS flags and PSM_PRESSBUTTON buttons.
#define PSWIZB_BACK 0x00000001u
// These are bits to be combined, while the PSBTN_ values are plain indexes, so the two sets must
// not be mixed: PSBTN_FINISH is 2, which as a bit would mean PSWIZB_NEXT.
#define PSWIZB_NEXT 0x00000002u
#define PSWIZB_FINISH 0x00000004u
#define PSWIZB_DISABLEDFINISH 0x00000008u
#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

// Notifications to the pages (WM_NOTIFY with a PSHNOTIFY).
#define PSN_FIRST (0u - 200u)
// The codes count down from PSN_FIRST in unsigned arithmetic, which wraps: 0u - 200u is
// 4294967096, and PSN_WIZNEXT is 4294967089, or -207 when read as signed. Compare them as UINT,
// the type of NMHDR::code.
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2

// The sheet's own controls.
#define AFX_IDC_TAB_CONTROL 0x3020
#define ID_APPLY_NOW 0x3021
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#define AFX_IDC_WIZARD_LINE 0x3026

// The NMHDR must stay the first member: WM_NOTIFY passes a pointer to it, and the receiver casts
// that pointer to the whole record.
typedef struct _PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam;
} PSHNOTIFY, *LPPSHNOTIFY;

class CPropertyPage;

// The parts of the documented records that the class library fills and reads.
typedef struct _PROPSHEETPAGEA {
    // The size of this shortened record, not of the system's full one, so it does not suit the
    // system's own property sheet functions.
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCSTR pszTemplate;
    LPCDLGTEMPLATE pResource;  // with PSP_DLGINDIRECT
    // Used when PSP_USETITLE is set; the two header strings likewise depend on PSP_USEHEADERTITLE
    // and PSP_USEHEADERSUBTITLE.
    LPCSTR pszTitle;
    LPARAM lParam;
    LPCSTR pszHeaderTitle;
    LPCSTR pszHeaderSubTitle;
} PROPSHEETPAGEA, PROPSHEETPAGE;

typedef struct _PROPSHEETHEADERA {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    LPCSTR pszCaption;
    UINT nPages;
    // Zero-based, so with nPages of 3 the valid values are 0 to 2.
    UINT nStartPage;
} PROPSHEETHEADERA, PROPSHEETHEADER;

// The common controls' public face: class names, styles, messages,
// notifications and records of the tooltip, trackbar, progress bar, up-down,
// IP address, tab and header controls, and InitCommonControls(Ex).
// Notifications go out as WM_NOTIFY in their ANSI forms; the wide codes exist
// so that code naming them compiles, and are never sent.
#pragma once

#include <cstddef>

#include "platform/base/Types.h"
#include "platform/user/Messages.h"
#include "platform/user/Menu.h"
#include "platform/user/WindowPos.h"
#include "platform/gdi/ImageList.h"

// ---- Module and start-up ------------------------------------------------------

typedef struct tagINITCOMMONCONTROLSEX {
    // InitCommonControlsEx accepts the record only when this equals sizeof(INITCOMMONCONTROLSEX),
    // which is 8 with two 32-bit fields, so set it before the call.
    DWORD dwSize;
    // InitCommonControlsEx never reads this mask, so the bits chosen change neither its answer nor
    // which classes exist.
    DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

// One bit per group of classes, to be joined with OR.
#define ICC_LISTVIEW_CLASSES 0x00000001u
#define ICC_TREEVIEW_CLASSES 0x00000002u
#define ICC_BAR_CLASSES 0x00000004u
#define ICC_TAB_CLASSES 0x00000008u
#define ICC_UPDOWN_CLASS 0x00000010u
#define ICC_PROGRESS_CLASS 0x00000020u
#define ICC_HOTKEY_CLASS 0x00000040u
#define ICC_ANIMATE_CLASS 0x00000080u
// The union of the eight flags above: 0x01 through 0x80 add up to 0xFF. The later flags start at
// 0x100 and need naming separately.
#define ICC_WIN95_CLASSES 0x000000FFu
#define ICC_DATE_CLASSES 0x00000100u
#define ICC_USEREX_CLASSES 0x00000200u
#define ICC_COOL_CLASSES 0x00000400u
#define ICC_INTERNET_CLASSES 0x00000800u
#define ICC_PAGESCROLLER_CLASS 0x00001000u
#define ICC_NATIVEFNTCTL_CLASS 0x00002000u
#define ICC_STANDARD_CLASSES 0x00004000u
#define ICC_LINK_CLASS 0x00008000u

// The classes are registered with the standard controls, so both calls only
// check their argument.
void InitCommonControls();
// FALSE with ERROR_INVALID_PARAMETER as the last error for a null record or a wrong dwSize,
// otherwise TRUE.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// ---- Shared -------------------------------------------------------------------

#define WM_NOTIFYFORMAT 0x0055u
// The NFR values are answers to WM_NOTIFYFORMAT, while the NF values below are the question in its
// lParam: a control queries its parent, and a parent asks a control to query again.
#define NFR_ANSI 1
#define NFR_UNICODE 2
#define NF_QUERY 3
#define NF_REQUERY 4

// Codes count down from zero in unsigned arithmetic, so they wrap to the top of the range:
// NM_CLICK is 0u - 2u = 0xFFFFFFFE. Keep them unsigned when comparing with NMHDR's code, which is
// a UINT.
#define NM_FIRST (0u - 0u)
#define NM_OUTOFMEMORY (NM_FIRST - 1u)
#define NM_CLICK (NM_FIRST - 2u)
#define NM_DBLCLK (NM_FIRST - 3u)
#define NM_RETURN (NM_FIRST - 4u)
#define NM_RCLICK (NM_FIRST - 5u)
#define NM_RDBLCLK (NM_FIRST - 6u)
#define NM_SETFOCUS (NM_FIRST - 7u)
#define NM_KILLFOCUS (NM_FIRST - 8u)
#define NM_CUSTOMDRAW (NM_FIRST - 12u)
#define NM_HOVER (NM_FIRST - 13u)
#define NM_RELEASEDCAPTURE (NM_FIRST - 16u)
#define NM_KEYDOWN (NM_FIRST - 15u)
#define NM_LDOWN (NM_FIRST - 20u)
#define NM_RDOWN (NM_FIRST - 21u)
#define NM_FONTCHANGED (NM_FIRST - 23u)

// NM_KEYDOWN: the key and the low 32 bits of the key message's lParam.
typedef struct tagNMKEY {
    NMHDR hdr;
    UINT nVKey;
    UINT uFlags;
} NMKEY, *LPNMKEY;

// Each control counts down from a base of its own, which keeps the ranges apart. TTN_SHOW is 0 -
// 520 - 1, that is 0xFFFFFDF7. A new code must stay above the next base down, so tooltip codes
// have 30 places before TCN_FIRST.
#define HDN_FIRST (0u - 300u)
#define TTN_FIRST (0u - 520u)
#define TCN_FIRST (0u - 550u)
#define UDN_FIRST (0u - 721u)
#define IPN_FIRST (0u - 860u)

// Shared messages sit at 0x2000, well clear of the WM_USER numbers that the controls reuse among
// themselves, so one number can mean the same thing to different classes.
#define CCM_FIRST 0x2000u
#define CCM_SETBKCOLOR (CCM_FIRST + 1u)
#define CCM_SETUNICODEFORMAT (CCM_FIRST + 5u)
#define CCM_GETUNICODEFORMAT (CCM_FIRST + 6u)
#define CCM_SETVERSION (CCM_FIRST + 7u)
#define CCM_GETVERSION (CCM_FIRST + 8u)

// Control types for an owner-draw request, telling the parent which kind of control is asking; the
// ODS bits below join the item state of the same request.
#define ODT_HEADER 100
#define ODT_TAB 101
#define ODS_HOTLIGHT 0x0040u
#define ODS_NOFOCUSRECT 0x0200u

// ---- Tooltip ------------------------------------------------------------------

#define TOOLTIPS_CLASSA "tooltips_class32"
// The unsuffixed names here map straight to the ANSI forms with no switch on UNICODE, so code
// using them must pass char text.
#define TOOLTIPS_CLASS TOOLTIPS_CLASSA

typedef struct tagTOOLINFOA {
    // Tells the receiver how much of the record the caller has, so set it to one of the three
    // TTTOOLINFOA sizes below before sending.
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    // Pointer-sized because with TTF_IDISHWND it carries a window handle instead of a plain
    // number.
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    // May hold the LPSTR_TEXTCALLBACKA marker instead of a string, so compare it with that before
    // reading through it.
    LPSTR lpszText;
    LPARAM lParam;
    // Counted only in the largest record size; a caller using the first two sizes does not vouch
    // for these bytes.
    void* lpReserved;
} TTTOOLINFOA, *LPTTTOOLINFOA, TOOLINFOA, *LPTOOLINFOA;
typedef TTTOOLINFOA TOOLINFO;
typedef TTTOOLINFOA TTTOOLINFO;

#define TTF_IDISHWND 0x0001u
#define TTF_CENTERTIP 0x0002u
#define TTF_RTLREADING 0x0004u
#define TTF_SUBCLASS 0x0010u
#define TTF_TRACK 0x0020u
#define TTF_ABSOLUTE 0x0080u
#define TTF_TRANSPARENT 0x0100u
#define TTF_PARSELINKS 0x1000u
#define TTF_DI_SETITEM 0x8000u
// An all-ones pointer used as a marker, never as an address. Going through INT_PTR widens -1 to
// the full pointer size, so the comparison also holds on 64-bit targets. It asks for the text to
// be fetched by notification when needed.
#define LPSTR_TEXTCALLBACKA ((LPSTR)(INT_PTR)-1)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKA

// The documented record sizes: up to the text, up to lParam, whole.
#define TTTOOLINFOA_V1_SIZE (offsetof(TTTOOLINFOA, lpszText) + sizeof(LPSTR))
// With 8-byte pointers lpszText starts at 48, lParam at 56 and lpReserved at 64, so the three
// sizes are 56, 64 and 72. Inserting or reordering fields would shift these sizes and break
// callers built with the old ones.
#define TTTOOLINFOA_V2_SIZE (offsetof(TTTOOLINFOA, lParam) + sizeof(LPARAM))
#define TTTOOLINFOA_V3_SIZE (sizeof(TTTOOLINFOA))

#define TTS_ALWAYSTIP 0x01u
#define TTS_NOPREFIX 0x02u
#define TTS_NOANIMATE 0x10u
#define TTS_NOFADE 0x20u
#define TTS_BALLOON 0x40u
#define TTS_CLOSE 0x80u

// Numbers from WM_USER up are private to a window class and overlap between controls:
// TTM_ACTIVATE, TBM_GETRANGEMIN and PBM_SETRANGE are all WM_USER + 1. Sending one to the wrong
// kind of window therefore triggers some other request instead of being ignored.
#define TTM_ACTIVATE (WM_USER + 1u)
#define TTM_SETDELAYTIME (WM_USER + 3u)
#define TTM_ADDTOOLA (WM_USER + 4u)
#define TTM_DELTOOLA (WM_USER + 5u)
#define TTM_NEWTOOLRECTA (WM_USER + 6u)
#define TTM_RELAYEVENT (WM_USER + 7u)
#define TTM_GETTOOLINFOA (WM_USER + 8u)
#define TTM_SETTOOLINFOA (WM_USER + 9u)
#define TTM_HITTESTA (WM_USER + 10u)
#define TTM_GETTEXTA (WM_USER + 11u)
#define TTM_UPDATETIPTEXTA (WM_USER + 12u)
#define TTM_GETTOOLCOUNT (WM_USER + 13u)
#define TTM_ENUMTOOLSA (WM_USER + 14u)
#define TTM_GETCURRENTTOOLA (WM_USER + 15u)
#define TTM_WINDOWFROMPOINT (WM_USER + 16u)
#define TTM_TRACKACTIVATE (WM_USER + 17u)
#define TTM_TRACKPOSITION (WM_USER + 18u)
#define TTM_SETTIPBKCOLOR (WM_USER + 19u)
#define TTM_SETTIPTEXTCOLOR (WM_USER + 20u)
#define TTM_GETDELAYTIME (WM_USER + 21u)
#define TTM_GETTIPBKCOLOR (WM_USER + 22u)
#define TTM_GETTIPTEXTCOLOR (WM_USER + 23u)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24u)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25u)
#define TTM_SETMARGIN (WM_USER + 26u)
#define TTM_GETMARGIN (WM_USER + 27u)
#define TTM_POP (WM_USER + 28u)
#define TTM_UPDATE (WM_USER + 29u)
#define TTM_GETBUBBLESIZE (WM_USER + 30u)
#define TTM_ADJUSTRECT (WM_USER + 31u)
#define TTM_SETTITLEA (WM_USER + 32u)
#define TTM_SETTITLEW (WM_USER + 33u)
#define TTM_POPUP (WM_USER + 34u)
#define TTM_GETTITLE (WM_USER + 35u)
// The distance from an ANSI message to its wide twin is not constant: TTM_ADDTOOLA to TTM_ADDTOOLW
// is 46, TTM_GETTEXTA to TTM_GETTEXTW is 45 and TTM_ENUMTOOLSA to TTM_ENUMTOOLSW is 44. Name both
// codes rather than computing one from the other.
#define TTM_ADDTOOLW (WM_USER + 50u)
#define TTM_DELTOOLW (WM_USER + 51u)
#define TTM_NEWTOOLRECTW (WM_USER + 52u)
#define TTM_GETTOOLINFOW (WM_USER + 53u)
#define TTM_SETTOOLINFOW (WM_USER + 54u)
#define TTM_HITTESTW (WM_USER + 55u)
#define TTM_GETTEXTW (WM_USER + 56u)
#define TTM_UPDATETIPTEXTW (WM_USER + 57u)
#define TTM_ENUMTOOLSW (WM_USER + 58u)
#define TTM_GETCURRENTTOOLW (WM_USER + 59u)
#define TTM_ADDTOOL TTM_ADDTOOLA
#define TTM_DELTOOL TTM_DELTOOLA
#define TTM_NEWTOOLRECT TTM_NEWTOOLRECTA
#define TTM_GETTOOLINFO TTM_GETTOOLINFOA
#define TTM_SETTOOLINFO TTM_SETTOOLINFOA
#define TTM_HITTEST TTM_HITTESTA
#define TTM_GETTEXT TTM_GETTEXTA
#define TTM_UPDATETIPTEXT TTM_UPDATETIPTEXTA
#define TTM_ENUMTOOLS TTM_ENUMTOOLSA
#define TTM_GETCURRENTTOOL TTM_GETCURRENTTOOLA
#define TTM_SETTITLE TTM_SETTITLEA

// Selects which delay TTM_SETDELAYTIME sets; TTDT_AUTOMATIC derives all three from a single value.
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

// Stock icons for the title set with TTM_SETTITLE.
#define TTI_NONE 0
#define TTI_INFO 1
#define TTI_WARNING 2
#define TTI_ERROR 3

// The NEEDTEXT names below are second names for the same numbers, so a switch that lists both
// TTN_NEEDTEXTA and TTN_GETDISPINFOA does not compile.
#define TTN_GETDISPINFOA (TTN_FIRST - 0u)
#define TTN_SHOW (TTN_FIRST - 1u)
#define TTN_POP (TTN_FIRST - 2u)
#define TTN_LINKCLICK (TTN_FIRST - 3u)
#define TTN_GETDISPINFOW (TTN_FIRST - 10u)
#define TTN_NEEDTEXTA TTN_GETDISPINFOA
#define TTN_NEEDTEXTW TTN_GETDISPINFOW
#define TTN_GETDISPINFO TTN_GETDISPINFOA
#define TTN_NEEDTEXT TTN_NEEDTEXTA

typedef struct tagNMTTDISPINFOA {
    NMHDR hdr;
    // The handler answers by pointing this at text of its own, which must outlive the
    // notification, or by writing into szText.
    LPSTR lpszText;
    // Holds at most 79 characters and the terminating zero; longer text has to go through
    // lpszText.
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
} NMTTDISPINFOA, *LPNMTTDISPINFOA, TOOLTIPTEXTA, *LPTOOLTIPTEXTA;
typedef NMTTDISPINFOA NMTTDISPINFO;
typedef NMTTDISPINFOA TOOLTIPTEXT;

typedef struct _TT_HITTESTINFOA {
    HWND hwnd;
    POINT pt;
    TTTOOLINFOA ti;
} TTHITTESTINFOA, *LPTTHITTESTINFOA;
typedef TTHITTESTINFOA TTHITTESTINFO;

typedef struct _TTGETTITLE {
    DWORD dwSize;
    UINT uTitleBitmap;
    // Counts characters, not bytes: a buffer of 100 WCHARs is 100 here, though it takes 200 bytes.
    UINT cch;
    // Wide text, unlike the char strings in the other tooltip records.
    WCHAR* pszTitle;
} TTGETTITLE, *PTTGETTITLE;

// ---- Trackbar -----------------------------------------------------------------

#define TRACKBAR_CLASSA "msctls_trackbar32"
#define TRACKBAR_CLASS TRACKBAR_CLASSA

// TBS_HORZ, TBS_BOTTOM and TBS_RIGHT are zero and merely name the defaults. Testing them with &
// gives false every time; test that TBS_VERT or TBS_TOP is absent instead.
#define TBS_AUTOTICKS 0x0001u
#define TBS_VERT 0x0002u
#define TBS_HORZ 0x0000u
#define TBS_TOP 0x0004u
#define TBS_BOTTOM 0x0000u
// The same bit as TBS_TOP. TBS_VERT decides whether it means the left side of a vertical bar or
// the top of a horizontal one.
#define TBS_LEFT 0x0004u
#define TBS_RIGHT 0x0000u
#define TBS_BOTH 0x0008u
#define TBS_NOTICKS 0x0010u
#define TBS_ENABLESELRANGE 0x0020u
#define TBS_FIXEDLENGTH 0x0040u
#define TBS_NOTHUMB 0x0080u
#define TBS_TOOLTIPS 0x0100u
#define TBS_REVERSED 0x0200u
#define TBS_DOWNISLEFT 0x0400u

// Numbering starts at WM_USER itself and has gaps, for instance at WM_USER + 13, so a message's
// value cannot be found by counting lines.
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1u)
#define TBM_GETRANGEMAX (WM_USER + 2u)
#define TBM_GETTIC (WM_USER + 3u)
#define TBM_SETTIC (WM_USER + 4u)
#define TBM_SETPOS (WM_USER + 5u)
#define TBM_SETRANGE (WM_USER + 6u)
#define TBM_SETRANGEMIN (WM_USER + 7u)
#define TBM_SETRANGEMAX (WM_USER + 8u)
#define TBM_CLEARTICS (WM_USER + 9u)
#define TBM_SETSEL (WM_USER + 10u)
#define TBM_SETSELSTART (WM_USER + 11u)
#define TBM_SETSELEND (WM_USER + 12u)
#define TBM_GETPTICS (WM_USER + 14u)
#define TBM_GETTICPOS (WM_USER + 15u)
#define TBM_GETNUMTICS (WM_USER + 16u)
#define TBM_GETSELSTART (WM_USER + 17u)
#define TBM_GETSELEND (WM_USER + 18u)
#define TBM_CLEARSEL (WM_USER + 19u)
#define TBM_SETTICFREQ (WM_USER + 20u)
#define TBM_SETPAGESIZE (WM_USER + 21u)
#define TBM_GETPAGESIZE (WM_USER + 22u)
#define TBM_SETLINESIZE (WM_USER + 23u)
#define TBM_GETLINESIZE (WM_USER + 24u)
#define TBM_GETTHUMBRECT (WM_USER + 25u)
#define TBM_GETCHANNELRECT (WM_USER + 26u)
#define TBM_SETTHUMBLENGTH (WM_USER + 27u)
#define TBM_GETTHUMBLENGTH (WM_USER + 28u)
#define TBM_SETBUDDY (WM_USER + 32u)
#define TBM_GETBUDDY (WM_USER + 33u)

// These travel in the low word of wParam in WM_HSCROLL or WM_VSCROLL and match the scroll bar
// codes 0 to 8. The high word carries a position only for TB_THUMBPOSITION and TB_THUMBTRACK; for
// the others, ask with TBM_GETPOS.
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// ---- Progress bar -------------------------------------------------------------

#define PROGRESS_CLASSA "msctls_progress32"
#define PROGRESS_CLASS PROGRESS_CLASSA

#define PBS_SMOOTH 0x01u
#define PBS_VERTICAL 0x04u
#define PBS_MARQUEE 0x08u

// Packs both limits into the two words of lParam, so each has 16 bits; PBM_SETRANGE32 passes them
// as separate full integers.
#define PBM_SETRANGE (WM_USER + 1u)
#define PBM_SETPOS (WM_USER + 2u)
#define PBM_DELTAPOS (WM_USER + 3u)
#define PBM_SETSTEP (WM_USER + 4u)
#define PBM_STEPIT (WM_USER + 5u)
#define PBM_SETRANGE32 (WM_USER + 6u)
#define PBM_GETRANGE (WM_USER + 7u)
#define PBM_GETPOS (WM_USER + 8u)
#define PBM_SETBARCOLOR (WM_USER + 9u)
#define PBM_SETMARQUEE (WM_USER + 10u)
#define PBM_GETSTEP (WM_USER + 13u)
#define PBM_GETBKCOLOR (WM_USER + 14u)
#define PBM_GETBARCOLOR (WM_USER + 15u)
// Takes the shared number 0x2001 rather than one from the WM_USER run above.
#define PBM_SETBKCOLOR CCM_SETBKCOLOR

typedef struct {
    // Full ints, so limits set through PBM_SETRANGE32 fit as well as 16-bit ones.
    int iLow;
    int iHigh;
} PBRANGE, *PPBRANGE;

// ---- Up-down ------------------------------------------------------------------

#define UPDOWN_CLASSA "msctls_updown32"
#define UPDOWN_CLASS UPDOWN_CLASSA

#define UD_MAXVAL 0x7FFF
// -32767, not -32768, which keeps the range symmetric and both ends within a signed 16-bit word,
// as the packed UDM_SETRANGE needs.
#define UD_MINVAL (-UD_MAXVAL)

#define UDS_WRAP 0x0001u
#define UDS_SETBUDDYINT 0x0002u
#define UDS_ALIGNRIGHT 0x0004u
#define UDS_ALIGNLEFT 0x0008u
#define UDS_AUTOBUDDY 0x0010u
#define UDS_ARROWKEYS 0x0020u
#define UDS_HORZ 0x0040u
#define UDS_NOTHOUSANDS 0x0080u
#define UDS_HOTTRACK 0x0100u

// These overlap the IP address messages: UDM_SETRANGE and IPM_SETADDRESS are both WM_USER + 101.
// Only the class of the receiving window tells them apart.
#define UDM_SETRANGE (WM_USER + 101u)
#define UDM_GETRANGE (WM_USER + 102u)
#define UDM_SETPOS (WM_USER + 103u)
#define UDM_GETPOS (WM_USER + 104u)
#define UDM_SETBUDDY (WM_USER + 105u)
#define UDM_GETBUDDY (WM_USER + 106u)
#define UDM_SETACCEL (WM_USER + 107u)
#define UDM_GETACCEL (WM_USER + 108u)
#define UDM_SETBASE (WM_USER + 109u)
#define UDM_GETBASE (WM_USER + 110u)
// The 32-bit forms exist because UDM_SETRANGE and UDM_SETPOS squeeze values into 16-bit words; a
// range up to 100000 needs these.
#define UDM_SETRANGE32 (WM_USER + 111u)
#define UDM_GETRANGE32 (WM_USER + 112u)
#define UDM_SETPOS32 (WM_USER + 113u)
#define UDM_GETPOS32 (WM_USER + 114u)

typedef struct _UDACCEL {
    // Seconds the arrow must be held before nInc becomes the step.
    UINT nSec;
    UINT nInc;
} UDACCEL, *LPUDACCEL;

typedef struct _NM_UPDOWN {
    NMHDR hdr;
    // The position before the change, so the proposed new one is iPos + iDelta.
    int iPos;
    // The handler may change this to alter the step, or return nonzero to refuse it.
    int iDelta;
} NMUPDOWN, *LPNMUPDOWN, NM_UPDOWN;

#define UDN_DELTAPOS (UDN_FIRST - 1u)

// ---- IP address ---------------------------------------------------------------

#define WC_IPADDRESSA "SysIPAddress32"
#define WC_IPADDRESS WC_IPADDRESSA

#define IPM_CLEARADDRESS (WM_USER + 100u)
#define IPM_SETADDRESS (WM_USER + 101u)
#define IPM_GETADDRESS (WM_USER + 102u)
#define IPM_SETRANGE (WM_USER + 103u)
#define IPM_SETFOCUS (WM_USER + 104u)
#define IPM_ISBLANK (WM_USER + 105u)

#define IPN_FIELDCHANGED (IPN_FIRST - 0u)

typedef struct tagNMIPADDRESS {
    NMHDR hdr;
    // Zero-based, from 0 for the leftmost field to 3 for the rightmost.
    int iField;
    int iValue;
} NMIPADDRESS, *LPNMIPADDRESS;

// The lower limit goes in the low byte and the upper one in the high byte: (10, 200) gives 200 *
// 256 + 10 = 51210, or 0xC80A. The BYTE casts drop anything above 255, so 256 turns into 0.
#define MAKEIPRANGE(low, high) ((LPARAM)(WORD)(((BYTE)(high) << 8) + (BYTE)(low)))
// The first part lands in the top byte: (1, 2, 3, 4) gives 0x01020304. Widening to DWORD before
// shifting keeps a first part of 128 or more out of an int's sign bit. The parts are not masked,
// so each must be 0 to 255; a fourth part of 256 would add one to the third.
#define MAKEIPADDRESS(b1, b2, b3, b4) \
    ((LPARAM)(((DWORD)(b1) << 24) + ((DWORD)(b2) << 16) + ((DWORD)(b3) << 8) + ((DWORD)(b4))))
// Undoes MAKEIPADDRESS: 0x01020304 yields 1, 2, 3 and 4 in turn. The mask is needed even for the
// top byte, since x may be wider than 32 bits or negative, and a right shift then leaves higher
// bits set.
#define FIRST_IPADDRESS(x) (((x) >> 24) & 0xff)
#define SECOND_IPADDRESS(x) (((x) >> 16) & 0xff)
#define THIRD_IPADDRESS(x) (((x) >> 8) & 0xff)
#define FOURTH_IPADDRESS(x) ((x) & 0xff)

// ---- Date and time picker ------------------------------------------------------

#define DATETIMEPICK_CLASSA "SysDateTimePick32"
#define DATETIMEPICK_CLASS DATETIMEPICK_CLASSA

#define DTS_UPDOWN 0x0001u
#define DTS_SHORTDATEFORMAT 0x0000u
// Contains the TDS_UPDOWN bit, as 0x0009 is 0x0008 + 0x0001. To recognise the time format compare
// the whole masked value; a nonzero & would also match a plain up-down style.
#define DTS_TIMEFORMAT 0x0009u

#define DTM_FIRST 0x1000u
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1u)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2u)
#define DTM_SETFORMATA (DTM_FIRST + 5u)
#define DTM_SETFORMAT DTM_SETFORMATA

// Tells a missing date from a failed call: GDT_VALID is zero, so these results must not be tested
// as a boolean.
#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1

#define DTN_FIRST (0u - 740u)
#define DTN_DATETIMECHANGE (DTN_FIRST - 6u)

typedef struct tagNMDATETIMECHANGE {
    NMHDR nmhdr;
    // GDT_VALID or GDT_NONE; with GDT_NONE there is no date, so check this before reading one from
    // the record.
    DWORD dwFlags;
    SYSTEMTIME st;
} NMDATETIMECHANGE, *LPNMDATETIMECHANGE;

// ---- Tab ----------------------------------------------------------------------

#define WC_TABCONTROLA "SysTabControl32"
#define WC_TABCONTROL WC_TABCONTROLA

#define TCS_SCROLLOPPOSITE 0x0001u
#define TCS_BOTTOM 0x0002u
// The same bit as TCS_BOTTOM; TCS_VERTICAL decides which of the two it means.
#define TCS_RIGHT 0x0002u
#define TCS_MULTISELECT 0x0004u
#define TCS_FLATBUTTONS 0x0008u
#define TCS_FORCEICONLEFT 0x0010u
#define TCS_FORCELABELLEFT 0x0020u
#define TCS_HOTTRACK 0x0040u
#define TCS_VERTICAL 0x0080u
// Zero, like TCS_SINGLELINE and TCS_RIGHTJUSTIFY: recognise these by the absence of TCS_BUTTONS,
// TCS_MULTILINE and TCS_RAGGEDRIGHT.
#define TCS_TABS 0x0000u
#define TCS_BUTTONS 0x0100u
#define TCS_SINGLELINE 0x0000u
#define TCS_MULTILINE 0x0200u
#define TCS_RIGHTJUSTIFY 0x0000u
#define TCS_FIXEDWIDTH 0x0400u
#define TCS_RAGGEDRIGHT 0x0800u
#define TCS_FOCUSONBUTTONDOWN 0x1000u
#define TCS_OWNERDRAWFIXED 0x2000u
#define TCS_TOOLTIPS 0x4000u
#define TCS_FOCUSNEVER 0x8000u

// A separate set of bits, passed with TCM_SETEXTENDEDSTYLE. In the window style the value 0x1
// would mean TCS_SCROLLOPPOSITE.
#define TCS_EX_FLATSEPARATORS 0x00000001u
#define TCS_EX_REGISTERDROP 0x00000002u

#define TCM_FIRST 0x1300u
#define TCM_GETIMAGELIST (TCM_FIRST + 2u)
#define TCM_SETIMAGELIST (TCM_FIRST + 3u)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4u)
#define TCM_GETITEMA (TCM_FIRST + 5u)
#define TCM_SETITEMA (TCM_FIRST + 6u)
#define TCM_INSERTITEMA (TCM_FIRST + 7u)
#define TCM_DELETEITEM (TCM_FIRST + 8u)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9u)
#define TCM_GETITEMRECT (TCM_FIRST + 10u)
#define TCM_GETCURSEL (TCM_FIRST + 11u)
#define TCM_SETCURSEL (TCM_FIRST + 12u)
#define TCM_HITTEST (TCM_FIRST + 13u)
#define TCM_SETITEMEXTRA (TCM_FIRST + 14u)
#define TCM_ADJUSTRECT (TCM_FIRST + 40u)
#define TCM_SETITEMSIZE (TCM_FIRST + 41u)
#define TCM_REMOVEIMAGE (TCM_FIRST + 42u)
#define TCM_SETPADDING (TCM_FIRST + 43u)
#define TCM_GETROWCOUNT (TCM_FIRST + 44u)
#define TCM_GETTOOLTIPS (TCM_FIRST + 45u)
#define TCM_SETTOOLTIPS (TCM_FIRST + 46u)
#define TCM_GETCURFOCUS (TCM_FIRST + 47u)
#define TCM_SETCURFOCUS (TCM_FIRST + 48u)
#define TCM_SETMINTABWIDTH (TCM_FIRST + 49u)
#define TCM_DESELECTALL (TCM_FIRST + 50u)
#define TCM_HIGHLIGHTITEM (TCM_FIRST + 51u)
#define TCM_SETEXTENDEDSTYLE (TCM_FIRST + 52u)
#define TCM_GETEXTENDEDSTYLE (TCM_FIRST + 53u)
// Here each wide message is 55 above its ANSI twin, for example 5 and 60 for the get-item pair.
#define TCM_GETITEMW (TCM_FIRST + 60u)
#define TCM_SETITEMW (TCM_FIRST + 61u)
#define TCM_INSERTITEMW (TCM_FIRST + 62u)
#define TCM_GETITEM TCM_GETITEMA
#define TCM_SETITEM TCM_SETITEMA
#define TCM_INSERTITEM TCM_INSERTITEMA

#define TCIF_TEXT 0x0001u
#define TCIF_IMAGE 0x0002u
#define TCIF_RTLREADING 0x0004u
#define TCIF_PARAM 0x0008u
#define TCIF_STATE 0x0010u

#define TCIS_BUTTONPRESSED 0x0001u
#define TCIS_HIGHLIGHTED 0x0002u

typedef struct tagTCITEMA {
    // TCIF bits naming the fields that take part; the rest are neither valid input nor filled on
    // return.
    UINT mask;
    DWORD dwState;
    // Limits a state change to the bits set here, so the other bits of dwState keep their values
    // in the item.
    DWORD dwStateMask;
    LPSTR pszText;
    // The size of the pszText buffer when text is being fetched; it has no part in setting text,
    // which ends at its zero.
    int cchTextMax;
    int iImage;
    LPARAM lParam;
} TCITEMA, *LPTCITEMA, TC_ITEMA;
typedef TCITEMA TCITEM;
typedef TCITEMA TC_ITEM;
typedef LPTCITEMA LPTCITEM;

// Has no item field, unlike HDHITTESTINFO: the tab's index comes back as the result of
// TCM_HITTEST, or -1 for none.
typedef struct tagTCHITTESTINFO {
    POINT pt;
    UINT flags;
} TCHITTESTINFO, *LPTCHITTESTINFO, TC_HITTESTINFO;

#define TCHT_NOWHERE 0x0001u
#define TCHT_ONITEMICON 0x0002u
#define TCHT_ONITEMLABEL 0x0004u
// 0x0006, covering both parts of a tab, so a nonzero & with it means the icon or the label was
// hit.
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

typedef struct tagTCKEYDOWN {
    NMHDR hdr;
    // A WORD here, while NMKEY keeps its key in a UINT, so the two records are not
    // interchangeable.
    WORD wVKey;
    UINT flags;
} NMTCKEYDOWN, TC_KEYDOWN;

#define TCN_KEYDOWN (TCN_FIRST - 0u)
#define TCN_SELCHANGE (TCN_FIRST - 1u)
#define TCN_SELCHANGING (TCN_FIRST - 2u)
#define TCN_FOCUSCHANGE (TCN_FIRST - 4u)

// ---- Header -------------------------------------------------------------------

#define WC_HEADERA "SysHeader32"
#define WC_HEADER WC_HEADERA

#define HDS_HORZ 0x0000u
#define HDS_BUTTONS 0x0002u
#define HDS_HOTTRACK 0x0004u
#define HDS_HIDDEN 0x0008u
#define HDS_DRAGDROP 0x0040u
#define HDS_FULLDRAG 0x0080u
#define HDS_FILTERBAR 0x0100u
#define HDS_FLAT 0x0200u
#define HDS_CHECKBOXES 0x0400u
#define HDS_NOSIZING 0x0800u
#define HDS_OVERFLOW 0x1000u

#define HDI_WIDTH 0x0001u
// The same bit as HDI_WIDTH because both refer to the single field cxy.
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002u
#define HDI_FORMAT 0x0004u
#define HDI_LPARAM 0x0008u
#define HDI_BITMAP 0x0010u
#define HDI_IMAGE 0x0020u
#define HDI_DI_SETITEM 0x0040u
#define HDI_ORDER 0x0080u
#define HDI_FILTER 0x0100u
#define HDI_STATE 0x0200u

#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
// The low two bits hold a number, not independent flags. Mask first and then compare: a format of
// 0x4002 masks to 2, HDF_CENTER. HDF_LEFT is 0 and can be recognised only this way.
#define HDF_JUSTIFYMASK 0x0003
#define HDF_RTLREADING 0x0004
#define HDF_CHECKBOX 0x0040
#define HDF_CHECKED 0x0080
#define HDF_FIXEDWIDTH 0x0100
#define HDF_SORTDOWN 0x0200
#define HDF_SORTUP 0x0400
#define HDF_IMAGE 0x0800
#define HDF_BITMAP_ON_RIGHT 0x1000
#define HDF_BITMAP 0x2000
#define HDF_STRING 0x4000
#define HDF_OWNERDRAW 0x8000

#define HDM_FIRST 0x1200u
#define HDM_GETITEMCOUNT (HDM_FIRST + 0u)
#define HDM_INSERTITEMA (HDM_FIRST + 1u)
#define HDM_DELETEITEM (HDM_FIRST + 2u)
#define HDM_GETITEMA (HDM_FIRST + 3u)
#define HDM_SETITEMA (HDM_FIRST + 4u)
#define HDM_LAYOUT (HDM_FIRST + 5u)
#define HDM_HITTEST (HDM_FIRST + 6u)
#define HDM_GETITEMRECT (HDM_FIRST + 7u)
#define HDM_SETIMAGELIST (HDM_FIRST + 8u)
#define HDM_GETIMAGELIST (HDM_FIRST + 9u)
// The wide forms are not at a fixed distance: inserting goes from 1 to 10, but getting goes from 3
// to 11.
#define HDM_INSERTITEMW (HDM_FIRST + 10u)
#define HDM_GETITEMW (HDM_FIRST + 11u)
#define HDM_SETITEMW (HDM_FIRST + 12u)
// Converts a left-to-right position into an item index; the two differ once columns have been
// reordered.
#define HDM_ORDERTOINDEX (HDM_FIRST + 15u)
#define HDM_GETORDERARRAY (HDM_FIRST + 17u)
#define HDM_SETORDERARRAY (HDM_FIRST + 18u)
#define HDM_INSERTITEM HDM_INSERTITEMA
#define HDM_GETITEM HDM_GETITEMA
#define HDM_SETITEM HDM_SETITEMA

typedef struct _HD_ITEMA {
    // HDI bits choosing which of the fields below are used or filled in.
    UINT mask;
    int cxy;
    LPSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    // The place on screen, counted from the left, as opposed to the item's index, which stays the
    // same when a column is dragged elsewhere.
    int iOrder;
    UINT type;
    void* pvFilter;
    UINT state;
} HDITEMA, *LPHDITEMA, HD_ITEMA;
typedef HDITEMA HDITEM;
typedef HDITEMA HD_ITEM;
typedef LPHDITEMA LPHDITEM;

typedef struct _HD_LAYOUT {
    // The space offered to the header on input; HDM_LAYOUT takes the header's height off its top.
    RECT* prc;
    // Receives the size and position the header should get; both pointers belong to the caller and
    // must be valid for the call.
    WINDOWPOS* pwpos;
} HDLAYOUT, *LPHDLAYOUT, HD_LAYOUT;

typedef struct _HD_HITTESTINFO {
    POINT pt;
    UINT flags;
    // The index of the item that was hit, which means something only if flags reports a place on
    // an item or divider.
    int iItem;
} HDHITTESTINFO, *LPHDHITTESTINFO, HD_HITTESTINFO;

// Single bits that can be combined, so a point above and to the left can be reported as 0x0100 +
// 0x0800 = 0x0900. Test them with & rather than ==.
#define HHT_NOWHERE 0x0001u
#define HHT_ONHEADER 0x0002u
#define HHT_ONDIVIDER 0x0004u
#define HHT_ONDIVOPEN 0x0008u
#define HHT_ABOVE 0x0100u
#define HHT_BELOW 0x0200u
#define HHT_TORIGHT 0x0400u
#define HHT_TOLEFT 0x0800u

typedef struct tagNMHEADERA {
    NMHDR hdr;
    int iItem;
    int iButton;
    HDITEMA* pitem;
} NMHEADERA, *LPNMHEADERA, HD_NOTIFYA;
typedef NMHEADERA NMHEADER;
typedef NMHEADERA HD_NOTIFY;
typedef LPNMHEADERA LPNMHEADER;

#define HDN_ITEMCHANGINGA (HDN_FIRST - 0u)
#define HDN_ITEMCHANGEDA (HDN_FIRST - 1u)
#define HDN_ITEMCLICKA (HDN_FIRST - 2u)
#define HDN_ITEMDBLCLICKA (HDN_FIRST - 3u)
#define HDN_DIVIDERDBLCLICKA (HDN_FIRST - 5u)
#define HDN_BEGINTRACKA (HDN_FIRST - 6u)
#define HDN_ENDTRACKA (HDN_FIRST - 7u)
#define HDN_TRACKA (HDN_FIRST - 8u)
// Each wide code lies 20 below its ANSI twin: HDN_ITEMCHANGINGA is 0 - 300 and HDN_ITEMCHANGINGW
// is 0 - 320.
#define HDN_ITEMCHANGINGW (HDN_FIRST - 20u)
#define HDN_ITEMCHANGEDW (HDN_FIRST - 21u)
#define HDN_ITEMCLICKW (HDN_FIRST - 22u)
#define HDN_ITEMDBLCLICKW (HDN_FIRST - 23u)
#define HDN_DIVIDERDBLCLICKW (HDN_FIRST - 25u)
#define HDN_BEGINTRACKW (HDN_FIRST - 26u)
#define HDN_ENDTRACKW (HDN_FIRST - 27u)
#define HDN_TRACKW (HDN_FIRST - 28u)
#define HDN_ITEMCHANGING HDN_ITEMCHANGINGA
#define HDN_ITEMCHANGED HDN_ITEMCHANGEDA
#define HDN_ITEMCLICK HDN_ITEMCLICKA
#define HDN_ITEMDBLCLICK HDN_ITEMDBLCLICKA
#define HDN_DIVIDERDBLCLICK HDN_DIVIDERDBLCLICKA
#define HDN_BEGINTRACK HDN_BEGINTRACKA
#define HDN_ENDTRACK HDN_ENDTRACKA
#define HDN_TRACK HDN_TRACKA

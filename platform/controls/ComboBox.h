// Messages and notifications of the "ComboBox" control, and the layout
// query GetComboBoxInfo, with their documented values.
#pragma once

#include "platform/base/Types.h"
#include "platform/controls/ListBox.h"

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

#define CB_GETEDITSEL 0x0140u
#define CB_LIMITTEXT 0x0141u
#define CB_SETEDITSEL 0x0142u
#define CB_ADDSTRING 0x0143u
#define CB_DELETESTRING 0x0144u
#define CB_DIR 0x0145u  // no file listings here: CB_ERR
#define CB_GETCOUNT 0x0146u
#define CB_GETCURSEL 0x0147u
#define CB_GETLBTEXT 0x0148u
#define CB_GETLBTEXTLEN 0x0149u
#define CB_INSERTSTRING 0x014Au
#define CB_RESETCONTENT 0x014Bu
#define CB_FINDSTRING 0x014Cu
#define CB_SELECTSTRING 0x014Du
#define CB_SETCURSEL 0x014Eu
#define CB_SHOWDROPDOWN 0x014Fu
#define CB_GETITEMDATA 0x0150u
#define CB_SETITEMDATA 0x0151u
#define CB_GETDROPPEDCONTROLRECT 0x0152u
#define CB_SETITEMHEIGHT 0x0153u
#define CB_GETITEMHEIGHT 0x0154u
#define CB_SETEXTENDEDUI 0x0155u
#define CB_GETEXTENDEDUI 0x0156u
#define CB_GETDROPPEDSTATE 0x0157u
#define CB_FINDSTRINGEXACT 0x0158u
#define CB_SETLOCALE 0x0159u
#define CB_GETLOCALE 0x015Au
#define CB_GETTOPINDEX 0x015Bu
#define CB_SETTOPINDEX 0x015Cu
#define CB_GETHORIZONTALEXTENT 0x015Du
#define CB_SETHORIZONTALEXTENT 0x015Eu
#define CB_GETDROPPEDWIDTH 0x015Fu
#define CB_SETDROPPEDWIDTH 0x0160u
#define CB_INITSTORAGE 0x0161u
#define CB_GETCOMBOBOXINFO 0x0164u
#define CBM_FIRST 0x1700u
// The grey text shown while nothing is chosen (UTF-16, as the edit's cue banner).
#define CB_SETCUEBANNER (CBM_FIRST + 3)
#define CB_GETCUEBANNER (CBM_FIRST + 4)

#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// The button states COMBOBOXINFO reports are the accessibility state bits.
#include "platform/a11y/Accessible.h"

typedef struct tagCOMBOBOXINFO {
    DWORD cbSize;
    RECT rcItem;    // the field, in the combo's client coordinates
    RECT rcButton;  // the drop button (empty for a simple combo)
    DWORD stateButton;
    HWND hwndCombo;
    HWND hwndItem;  // the "Edit" child, else the combo itself
    HWND hwndList;
} COMBOBOXINFO, *PCOMBOBOXINFO, *LPCOMBOBOXINFO;

// FALSE (ERROR_INVALID_PARAMETER) for a null info or a wrong cbSize, and for
// windows that are no combo box.
BOOL GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info);

// The breadcrumb control's message interface: messages, styles, item
// fields, hit-test codes, notification codes and the records exchanged
// with its owner. Texts are ANSI.
#pragma once

#include <afx.h>

#include "platform/controls/CommCtrl.h"
#include "platform/controls/CustomDraw.h"

struct _BREADCRUMBITEM;
// The address of a live item record; checked by search before every use.
typedef _BREADCRUMBITEM* HBREADCRUMBITEM;

// ---- messages (wParam, lParam) ----
constexpr UINT BCCM_FIRST = 0x2400;
constexpr UINT BCCM_SETITEM = 0x2400;                // item, info record
constexpr UINT BCCM_GETITEM = 0x2401;                // item, info record
constexpr UINT BCCM_INSERTITEM = 0x2402;             // -, info record: the new item
constexpr UINT BCCM_DELETEITEM = 0x2403;             // -, item (with its sub-items)
constexpr UINT BCCM_GETSUBITEMCOUNT = 0x2406;        // -, item
constexpr UINT BCCM_GETSUBITEM = 0x2407;             // index, item
constexpr UINT BCCM_GETROOTITEM = 0x2408;
constexpr UINT BCCM_RESETCONTENT = 0x2409;
constexpr UINT BCCM_SELECTITEM = 0x240A;             // -, item or null (the root)
constexpr UINT BCCM_GETSELECTEDITEM = 0x240B;
constexpr UINT BCCM_SETTEXTCOLOR = 0x240C;
constexpr UINT BCCM_GETTEXTCOLOR = 0x240D;
constexpr UINT BCCM_SETBKCOLOR = 0x240E;
constexpr UINT BCCM_GETBKCOLOR = 0x240F;
constexpr UINT BCCM_SETIMAGELIST = 0x2410;
constexpr UINT BCCM_GETIMAGELIST = 0x2411;
constexpr UINT BCCM_SETTOOLTIPS = 0x2412;            // tooltip window
constexpr UINT BCCM_GETTOOLTIPS = 0x2413;
constexpr UINT BCCM_SETRIGHTMARGIN = 0x2414;         // width
constexpr UINT BCCM_GETRIGHTMARGIN = 0x2415;         // non-zero: the effective margin
constexpr UINT BCCM_SETHIGHLIGHTCOLOR = 0x2416;
constexpr UINT BCCM_GETHIGHLIGHTCOLOR = 0x2417;
constexpr UINT BCCM_SETHIGHLIGHTTEXTCOLOR = 0x2418;
constexpr UINT BCCM_GETHIGHLIGHTTEXTCOLOR = 0x2419;
constexpr UINT BCCM_HITTEST = 0x241A;                // -, BREADCRUMB_NMCLICK with the point
constexpr UINT BCCM_GETEDITRECT = 0x241B;            // -, RECT
constexpr UINT BCCM_DRAWMENUIMAGE = 0x241C;          // -, BREADCRUMB_DRAWIMAGE
constexpr UINT BCCM_SETPROGRESS = 0x241D;            // percentage
constexpr UINT BCCM_GETPROGRESS = 0x241E;
constexpr UINT BCCM_LAST = 0x241E;

// ---- window styles (low word) ----
constexpr DWORD BCCS_SHOWROOT = 0x0800;     // the root shown even when not selected
constexpr DWORD BCCS_WANTALLKEYS = 0x1000;
constexpr DWORD BCCS_FLUSH = 0x2000;        // no one-pixel inset
constexpr DWORD BCCS_EDITABLE = 0x4000;     // the path may be edited as text

// ---- item fields ----
constexpr UINT BCCIF_PARENT = 0x01;
constexpr UINT BCCIF_TEXT = 0x02;
constexpr UINT BCCIF_TOOLTIP = 0x04;
constexpr UINT BCCIF_IMAGE = 0x08;
constexpr UINT BCCIF_DYNAMIC = 0x10;
constexpr UINT BCCIF_PARAM = 0x20;
constexpr UINT BCCIF_ALL = 0x3F;

// ---- hit-test codes ----
constexpr UINT BCCHT_NOWHERE = 0;    // outside the client area
constexpr UINT BCCHT_CLIENT = 1;
constexpr UINT BCCHT_ICON = 2;
constexpr UINT BCCHT_OVERFLOW = 3;
constexpr UINT BCCHT_ITEM = 4;       // an item's text button
constexpr UINT BCCHT_ITEMARROW = 5;  // an item's arrow button
constexpr UINT BCCHT_EDITAREA = 6;   // free space right of the items (editable only)

// ---- notification codes (WM_NOTIFY to the parent) ----
constexpr UINT BCCN_SELCHANGED = 0;
constexpr UINT BCCN_INITROOT = 1;     // never sent by the control; its window answers it
constexpr UINT BCCN_MENUOPENING = 2;  // non-zero answer: the menu is not shown
constexpr UINT BCCN_MENUCLOSED = 3;
constexpr UINT BCCN_DYNAMICITEM = 4;  // non-zero answer: the parent inserted sub-items
constexpr UINT BCCN_BEGINEDIT = 5;

typedef struct tagBREADCRUMBITEMINFO {
    UINT mask;
    HBREADCRUMBITEM hParent;
    LPSTR pszText;
    int cchTextMax;
    LPSTR pszTooltip;
    int cchTooltipMax;
    int iImage;
    BOOL bDynamic;
    LPARAM lParam;
    LPARAM lReserved;  // neither read nor written by the control
} BREADCRUMBITEMINFO, *LPBREADCRUMBITEMINFO;

typedef struct tagBREADCRUMB_NMITEM {
    NMHDR hdr;
    HBREADCRUMBITEM hItem;
} BREADCRUMB_NMITEM;

typedef struct tagBREADCRUMB_NMCLICK {
    NMHDR hdr;
    HBREADCRUMBITEM hItem;  // null when none
    LPARAM lParam;          // the item's user data
    POINT pt;               // screen coordinates (client ones when asked with BCCM_HITTEST)
    UINT uHitTest;
} BREADCRUMB_NMCLICK;

typedef struct tagBREADCRUMB_NMMENU {
    NMHDR hdr;
    HMENU hMenu;
    void* pReserved;  // always null
    POINT pt;         // screen point where the menu opens; the parent may move it
} BREADCRUMB_NMMENU;

typedef struct tagBREADCRUMB_DRAWIMAGE {
    HDC hdc;
    int iMenuItem;  // the menu entry's command id - 1
    RECT rect;
} BREADCRUMB_DRAWIMAGE;

inline bool IsBreadcrumbMessage(UINT message) { return message >= BCCM_FIRST && message <= BCCM_LAST; }

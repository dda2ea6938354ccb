// The "ReBarWindow32" control's public face: a window that keeps bands, each
// with a child window, its sizes and texts. This rebar keeps and answers the
// band records; it does not arrange its bands (nothing here asks it to).
// Code that uses it includes this header directly.
#pragma once

#include <cstddef>

#include "platform/base/Types.h"
#include "platform/user/Messages.h"

#define REBARCLASSNAMEA "ReBarWindow32"
#define REBARCLASSNAME REBARCLASSNAMEA

#define RBBIM_STYLE 0x00000001u
#define RBBIM_COLORS 0x00000002u
#define RBBIM_TEXT 0x00000004u
#define RBBIM_IMAGE 0x00000008u
#define RBBIM_CHILD 0x00000010u
#define RBBIM_CHILDSIZE 0x00000020u
#define RBBIM_SIZE 0x00000040u
#define RBBIM_BACKGROUND 0x00000080u
#define RBBIM_ID 0x00000100u
#define RBBIM_IDEALSIZE 0x00000200u
#define RBBIM_LPARAM 0x00000400u
#define RBBIM_HEADERSIZE 0x00000800u
#define RBBIM_CHEVRONLOCATION 0x00001000u
#define RBBIM_CHEVRONSTATE 0x00002000u

#define RBBS_BREAK 0x00000001u
#define RBBS_FIXEDSIZE 0x00000002u
#define RBBS_CHILDEDGE 0x00000004u
#define RBBS_HIDDEN 0x00000008u
#define RBBS_NOVERT 0x00000010u
#define RBBS_FIXEDBMP 0x00000020u
#define RBBS_VARIABLEHEIGHT 0x00000040u
#define RBBS_GRIPPERALWAYS 0x00000080u
#define RBBS_NOGRIPPER 0x00000100u
#define RBBS_USECHEVRON 0x00000200u
#define RBBS_HIDETITLE 0x00000400u
#define RBBS_TOPALIGN 0x00000800u

typedef struct tagREBARBANDINFOA {
    UINT cbSize;
    UINT fMask;
    UINT fStyle;
    COLORREF clrFore;
    COLORREF clrBack;
    LPSTR lpText;
    UINT cch;
    int iImage;
    HWND hwndChild;
    UINT cxMinChild;
    UINT cyMinChild;
    UINT cx;
    HBITMAP hbmBack;
    UINT wID;
    UINT cyChild;
    UINT cyMaxChild;
    UINT cyIntegral;
    UINT cxIdeal;
    LPARAM lParam;
    UINT cxHeader;
    RECT rcChevronLocation;
    UINT uChevronState;
} REBARBANDINFOA, *LPREBARBANDINFOA;
typedef REBARBANDINFOA REBARBANDINFO;
typedef const REBARBANDINFOA* LPCREBARBANDINFOA;

// The older, shorter records a caller may give: up to the id, up to the
// header width. Fields past a record's size are neither read nor written.
#define REBARBANDINFOA_V3_SIZE (offsetof(REBARBANDINFOA, wID) + sizeof(UINT))
#define REBARBANDINFOA_V6_SIZE (offsetof(REBARBANDINFOA, cxHeader) + sizeof(UINT))

// wParam: the band index (-1: after the last); lParam: the record. TRUE when inserted.
#define RB_INSERTBANDA (WM_USER + 1u)
// wParam: the band index. TRUE when deleted (the child window stays).
#define RB_DELETEBAND (WM_USER + 2u)
// wParam: the band index; lParam: the record (fields by its mask). TRUE when set.
#define RB_SETBANDINFOA (WM_USER + 6u)
// The number of bands.
#define RB_GETBANDCOUNT (WM_USER + 12u)
// wParam: a band id. Its index, -1 when no band has it.
#define RB_IDTOINDEX (WM_USER + 16u)
// wParam: the band index; lParam: the record to fill (fields by its mask). TRUE when filled.
#define RB_GETBANDINFOA (WM_USER + 29u)
// wParam: from, lParam: to (indexes). TRUE when moved.
#define RB_MOVEBAND (WM_USER + 39u)
#define RB_INSERTBAND RB_INSERTBANDA
#define RB_SETBANDINFO RB_SETBANDINFOA
#define RB_GETBANDINFO RB_GETBANDINFOA

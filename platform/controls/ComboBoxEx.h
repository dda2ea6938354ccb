// The "ComboBoxEx32" control's public face: a "ComboBox" child whose items
// carry images; CB_ messages reach the child, its CBN_ notifications come out
// under the control's own id; callback fields are asked of the parent with
// CBEN_GETDISPINFOA.
#pragma once

#include "platform/base/Types.h"
#include "platform/gdi/ImageList.h"
#include "platform/user/Messages.h"

#define WC_COMBOBOXEXA "ComboBoxEx32"
#define WC_COMBOBOXEX WC_COMBOBOXEXA

#define CBEIF_TEXT 0x00000001u
#define CBEIF_IMAGE 0x00000002u
#define CBEIF_SELECTEDIMAGE 0x00000004u
#define CBEIF_OVERLAY 0x00000008u
#define CBEIF_INDENT 0x00000010u
#define CBEIF_LPARAM 0x00000020u
// Set by the parent in its answer to CBEN_GETDISPINFOA: the control then stores the answer in the
// item and stops asking for those fields.
#define CBEIF_DI_SETITEM 0x10000000u

typedef struct tagCOMBOBOXEXITEMA {
    UINT mask;
    // Inserting with a negative index or one past the count appends; reading with -1 means the
    // current selection; setting needs the index of an existing item.
    INT_PTR iItem;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int iOverlay;
    int iIndent;
    LPARAM lParam;
} COMBOBOXEXITEMA, *PCOMBOBOXEXITEMA;
typedef COMBOBOXEXITEMA COMBOBOXEXITEM;
typedef const COMBOBOXEXITEMA* PCCOMBOEXITEMA;

#define CBEM_INSERTITEMA (WM_USER + 1u)
#define CBEM_SETIMAGELIST (WM_USER + 2u)
#define CBEM_GETIMAGELIST (WM_USER + 3u)
#define CBEM_GETITEMA (WM_USER + 4u)
#define CBEM_SETITEMA (WM_USER + 5u)
// Same number as CB_DELETESTRING, so one case in the control serves both.
#define CBEM_DELETEITEM 0x0144u
#define CBEM_GETCOMBOCONTROL (WM_USER + 6u)
#define CBEM_GETEDITCONTROL (WM_USER + 7u)
#define CBEM_SETEXSTYLE (WM_USER + 8u)
#define CBEM_GETEXTENDEDSTYLE (WM_USER + 9u)
#define CBEM_GETEXSTYLE CBEM_GETEXTENDEDSTYLE
#define CBEM_HASEDITCHANGED (WM_USER + 10u)
#define CBEM_SETEXTENDEDSTYLE (WM_USER + 14u)
#define CBEM_INSERTITEM CBEM_INSERTITEMA
#define CBEM_GETITEM CBEM_GETITEMA
#define CBEM_SETITEM CBEM_SETITEMA

#ifndef I_IMAGECALLBACK
#define I_IMAGECALLBACK (-1)
#define I_IMAGENONE (-2)
#endif
// Equal to I_IMAGECALLBACK, which lets one comparison in StoreField serve images and indents
// alike.
#define I_INDENTCALLBACK (-1)

typedef struct {
    NMHDR hdr;
    COMBOBOXEXITEMA ceItem;
} NMCOMBOBOXEXA, *PNMCOMBOBOXEXA;
typedef NMCOMBOBOXEXA NMCOMBOBOXEX;

// Wraps to 4294966496, the unsigned form of -800.
#define CBEN_FIRST (0u - 800u)
#define CBEN_GETDISPINFOA (CBEN_FIRST - 0u)
#define CBEN_GETDISPINFO CBEN_GETDISPINFOA

// In the selection field, CBES_EX_NOEDITIMAGE drops the image and the room kept for it, while
// CBES_EX_NOEDITIMAGEINDENT drops only the indent.
#define CBES_EX_NOEDITIMAGE 0x00000001u
#define CBES_EX_NOEDITIMAGEINDENT 0x00000002u
#define CBES_EX_PATHWORDBREAKPROC 0x00000004u
#define CBES_EX_NOSIZELIMIT 0x00000008u
#define CBES_EX_CASESENSITIVE 0x00000010u

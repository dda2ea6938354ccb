// The themed message box's parameter record. Its first ten fields are, in
// order and width, those of the system's message-box parameter block, so
// such a block can be given where a record is expected; the rest are the
// box's own. A "text" field holds a text when its value is above 0xFFFF,
// else the id of a string resource.
#pragma once

#include <afx.h>

#include "platform/dialog/MessageBoxPresentation.h"
#include "toolkit/dialogs/KTLightBoxParams.h"

// Style bits the system's header of this platform leaves out.
#ifndef MB_DEFBUTTON4
#define MB_DEFBUTTON4 0x00000300u
#endif
#ifndef MB_HELP
#define MB_HELP 0x00004000u
#endif
#ifndef MB_RIGHT
#define MB_RIGHT 0x00080000u
#endif
#ifndef MB_RTLREADING
#define MB_RTLREADING 0x00100000u
#endif

using KTMSGBOXCALLBACK = void (*)(LPHELPINFO);

// Where the box opens.
enum KTMessageBoxPlacement { KT_MSGBOX_KEEP = 0, KT_MSGBOX_CENTER_PARENT = 1, KT_MSGBOX_CENTER_OWNER = 2 };

constexpr int kMessageBoxCustomButtons = 4;

struct DAVI_MSGBOXPARAMS {
    // ---- the system's block ----
    UINT cbSize;
    HWND hwndOwner;
    HINSTANCE hInstance;  // texts by id and the user icon come from here (null: the executable)
    LPCSTR lpszText;
    LPCSTR lpszCaption;  // null: the application's name
    DWORD dwStyle;       // MB_* bits
    LPCSTR lpszIcon;     // for MB_USERICON
    DWORD_PTR dwContextHelpId;
    KTMSGBOXCALLBACK lpfnMsgBoxCallback;
    DWORD dwLanguageId;
    // ---- the box's own ----
    int bNoThemedLook;
    int bNoThemedFrame;
    int bShowButtonArea;
    int bHasCheckBox;
    int bCheckBoxChecked;
    int bSeparatorAboveCheckBox;
    LPCSTR lpszCheckBoxText;
    int* pCheckResult;  // 0, or the closing id when the box was checked then
    HFONT hMessageFont;
    HFONT hButtonFont;
    LPCSTR lpszHeader;
    int bNoStandardButtons;
    int nPlacement;  // KTMessageBoxPlacement
    int bWrapHeader;
    int bWrapMessage;
    LPCSTR lpszCustomButtons[kMessageBoxCustomButtons];
    int nCustomButtonIds[kMessageBoxCustomButtons];  // 0: an empty slot
    int bNoIdleMessages;
    CRuntimeClass* pBoxClass;  // a class of box to make instead of CKTMessageBox
    DAVI_LIGHTBOXPARAMS lightBoxParams;
};

// The size of the system's block, the record's default size.
constexpr UINT kSystemMessageBoxParamsSize = 80;

// Zeroes the record and sets the defaults: the system block's size, a
// button area, centred over the parent, header and message wrapped, the
// light box's defaults.
void InitMessageBoxParams(DAVI_MSGBOXPARAMS* params);

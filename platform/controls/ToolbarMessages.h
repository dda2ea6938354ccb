// The common-control toolbar's query messages and button record, for
// windows that answer them in place of the control (no toolbar control
// class is registered).
#pragma once

#include "platform/base/Types.h"
#include "platform/user/Messages.h"

#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_GETITEMRECT (WM_USER + 29)
#define TB_GETBUTTONTEXTA (WM_USER + 45)

typedef struct _TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[6];
    DWORD_PTR dwData;
    INT_PTR iString;
} TBBUTTON, *PTBBUTTON, *LPTBBUTTON;

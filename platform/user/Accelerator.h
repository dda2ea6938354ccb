// Accelerator tables: keys (virtual keys with Shift, Ctrl and Alt, or
// characters) that become WM_COMMAND / WM_SYSCOMMAND messages before the
// message is dispatched. Tables are handles with generations; a table may be
// used from any thread, but not while another thread destroys it.
#pragma once

#include "platform/user/Messages.h"

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

typedef struct tagACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
} ACCEL, *LPACCEL;

// Null for no entries or an entry with flags outside the five above.
HACCEL CreateAcceleratorTableA(LPACCEL entries, int count);
// With a null `entries` answers the entry count; otherwise copies at most
// `count` entries and answers how many were copied.
int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Non-zero when the key message matched an entry (the command was sent, or
// withheld because its menu item is disabled or the window is minimised).
// Virtual-key entries match WM_KEYDOWN / WM_SYSKEYDOWN with exactly their
// modifiers down; character entries match WM_CHAR / WM_SYSCHAR (FALT then
// asks for the Alt key). The first matching entry wins. FNOINVERT is kept:
// no menu-bar item is flashed either way.
int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG message);

#define CreateAcceleratorTable CreateAcceleratorTableA
#define CopyAcceleratorTable CopyAcceleratorTableA
#define TranslateAccelerator TranslateAcceleratorA

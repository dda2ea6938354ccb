// The keyboard layout: the one installed layout is US English (00000409).
// Virtual keys, scan codes (set 1, 0xE0 prefix for the extended keys), key
// names and the characters a key gives with a key-state array all come from
// one table, which TranslateMessage and the injected key messages use too.
#pragma once

#include "platform/user/Input.h"

MARLEVO_DECLARE_HANDLE(HKL);

#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F11 0x7A
#define VK_F13 0x7C
#define VK_F24 0x87
#define VK_OEM_102 0xE2

#define MAPVK_VK_TO_VSC 0u
#define MAPVK_VSC_TO_VK 1u
#define MAPVK_VK_TO_CHAR 2u
#define MAPVK_VSC_TO_VK_EX 3u
#define MAPVK_VK_TO_VSC_EX 4u

#define KL_NAMELENGTH 9
#define KF_EXTENDED 0x0100
#define KF_ALTDOWN 0x2000
#define KF_REPEAT 0x4000
#define KF_UP 0x8000

// Type 0 answers the scan code without its prefix, type 4 with it (0xE0xx);
// types 1 and 3 accept a prefixed scan code; type 1 and 2 do not tell left
// from right. Type 2 answers the unshifted character, letters in upper case.
// 0 when nothing maps.
UINT MapVirtualKeyA(UINT code, UINT mapType);
UINT MapVirtualKeyExA(UINT code, UINT mapType, HKL layout);
// lParam as in WM_KEYDOWN: scan code in bits 16-23, bit 24 the extended
// flag, bit 25 "do not tell left from right". Character keys are named by
// their character ("A", ";"). Returns the length written, 0 for no name.
int GetKeyNameTextA(LONG lParam, LPSTR buffer, int size);
// The characters a key gives with a key-state array: 1 with the character,
// 0 for none (also for a release, bit 15 of the scan code). The US layout
// has no dead keys, so no call answers a negative count.
int ToAscii(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWORD character, UINT flags);
int ToAsciiEx(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWORD character, UINT flags, HKL layout);
int ToUnicode(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int bufferLength, UINT flags);
int ToUnicodeEx(UINT virtualKey, UINT scanCode, const BYTE* keyState, LPWSTR buffer, int bufferLength, UINT flags,
                HKL layout);
// Low byte the virtual key, high byte the shift state (1 Shift, 2 Ctrl,
// 4 Alt); -1 when no key gives the character.
SHORT VkKeyScanA(CHAR character);
SHORT VkKeyScanW(WCHAR character);
SHORT VkKeyScanExA(CHAR character, HKL layout);
SHORT VkKeyScanExW(WCHAR character, HKL layout);
HKL GetKeyboardLayout(DWORD threadId);
BOOL GetKeyboardLayoutNameA(LPSTR name);
// The calling thread's key state (GetKeyState answers from it until the
// next key message the thread takes). The device state is not changed.
BOOL SetKeyboardState(const BYTE* state);

#define MapVirtualKey MapVirtualKeyA
#define MapVirtualKeyEx MapVirtualKeyExA
#define GetKeyNameText GetKeyNameTextA
#define VkKeyScan VkKeyScanA
#define VkKeyScanEx VkKeyScanExA
#define GetKeyboardLayoutName GetKeyboardLayoutNameA

// Keyboard cues: each window keeps whether focus rectangles and access-key
// underlines are hidden. A child starts with its parent's state, a top-level
// window hidden unless SPI_GETKEYBOARDCUES is on. WM_CHANGEUISTATE climbs to
// the top-level window, which answers with WM_UPDATEUISTATE when the state
// would change; WM_UPDATEUISTATE updates the window and goes down to every
// child. With keyboard cues on, nothing is ever hidden. Pressing Alt shows both.
#define WM_CHANGEUISTATE 0x0127u
#define WM_UPDATEUISTATE 0x0128u
#define WM_QUERYUISTATE 0x0129u
#define UIS_SET 1
#define UIS_CLEAR 2
#define UIS_INITIALIZE 3
#define UISF_HIDEFOCUS 0x1
#define UISF_HIDEACCEL 0x2
#define UISF_ACTIVE 0x4

// Character case for mnemonics and typed characters. A pointer whose high
// bits are zero is one character (returned converted, as a pointer value);
// otherwise the UTF-8 string is converted in place. Letters of ASCII,
// Latin-1, Greek and Cyrillic change; everything else (and every malformed
// byte) is kept, so the string never changes length.
LPSTR CharUpperA(LPSTR text);
LPSTR CharLowerA(LPSTR text);
#define CharUpper CharUpperA
#define CharLower CharLowerA

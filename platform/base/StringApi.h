// The lstr* string functions of the Win32 API. Null pointers are tolerated
// the way Win32 tolerates them (lstrlen(null) is 0).
#pragma once

#include "platform/base/Types.h"

int lstrlenA(LPCSTR text);
int lstrlenW(LPCWSTR text);
LPSTR lstrcpyA(LPSTR destination, LPCSTR source);
// Copies at most length-1 characters and always terminates (length > 0).
LPSTR lstrcpynA(LPSTR destination, LPCSTR source, int length);
LPSTR lstrcatA(LPSTR destination, LPCSTR source);
// Results are <0, 0 or >0. The case-insensitive form folds ASCII letters;
// other bytes compare by value.
int lstrcmpA(LPCSTR first, LPCSTR second);
int lstrcmpiA(LPCSTR first, LPCSTR second);

#define lstrlen lstrlenA
#define lstrcpy lstrcpyA
#define lstrcpyn lstrcpynA
#define lstrcat lstrcatA
#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA

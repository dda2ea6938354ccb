// Loadable modules over dlopen, and the executable's own path.
#pragma once

#include "platform/base/Types.h"

typedef INT_PTR(WINAPI* FARPROC)();

// The name may use "\" or "/" (see Path.h); a bare name is searched for the
// way the host's loader searches. Failure: null and ERROR_MOD_NOT_FOUND.
HMODULE LoadLibraryA(LPCSTR fileName);
// Null and ERROR_PROC_NOT_FOUND when the module lacks the export.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
// Null name: the executable itself.
HMODULE GetModuleHandleA(LPCSTR moduleName);
// The module's path written with backslashes (null module: the executable,
// from /proc/self/exe). Returns the length copied; when the buffer is too
// small the path is cut, NUL-terminated, `size` is returned and the last
// error is ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
// The text of the loader's last failure on this thread (for diagnostics).
const char* GetLastLoadErrorText();

#define LoadLibrary LoadLibraryA
#define GetModuleHandle GetModuleHandleA
#define GetModuleFileName GetModuleFileNameA

// Win32-shaped base types and constants, with the exact widths the system's
// code and stored records rely on (LONG is 32-bit even though Linux long is 64).
#pragma once

#include <cstddef>
#include <cstdint>

typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint8_t BOOLEAN;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t INT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef int64_t INT64;
typedef uint64_t UINT64;
typedef uint64_t DWORD64;
typedef int32_t INT32;
typedef uint32_t UINT32;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;
typedef float FLOAT;
typedef double DOUBLE;
typedef char CHAR;
typedef unsigned char UCHAR;
// Two bytes, as UTF-16 text needs; wchar_t is four bytes on Linux, so matching literals are
// written u"..." rather than L"...".
typedef char16_t WCHAR;
// Narrow, so TEXT and _T below leave their literals unprefixed.
typedef char TCHAR;
typedef void VOID;

// Wide enough for a pointer, so a message parameter can carry one; LPARAM is signed, WPARAM is
// not.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
// Signed, because SUCCEEDED and FAILED test the top bit as the sign.
typedef int32_t HRESULT;
typedef uint32_t COLORREF;
typedef uint16_t ATOM;
typedef uint16_t LANGID;
typedef uint32_t LCID;

typedef void* LPVOID;
typedef const void* LPCVOID;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef TCHAR* LPTSTR;
typedef const TCHAR* LPCTSTR;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;
typedef int* LPINT;
typedef WORD* LPWORD;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define CALLBACK
#define WINAPI
#define APIENTRY
#define __stdcall
#define __cdecl

// Opaque handle types. Each handle kind is a distinct pointer type, as under
// STRICT, so that a window handle is never passed where a device context goes.
#define MARLEVO_DECLARE_HANDLE(name) \
    struct name##__ {                \
        int unused;                  \
    };                               \
    typedef struct name##__* name

typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
MARLEVO_DECLARE_HANDLE(HWND);
MARLEVO_DECLARE_HANDLE(HINSTANCE);
MARLEVO_DECLARE_HANDLE(HKEY);
MARLEVO_DECLARE_HANDLE(HDC);
MARLEVO_DECLARE_HANDLE(HMENU);
MARLEVO_DECLARE_HANDLE(HICON);
MARLEVO_DECLARE_HANDLE(HBITMAP);
MARLEVO_DECLARE_HANDLE(HBRUSH);
MARLEVO_DECLARE_HANDLE(HPEN);
MARLEVO_DECLARE_HANDLE(HFONT);
MARLEVO_DECLARE_HANDLE(HRGN);
MARLEVO_DECLARE_HANDLE(HPALETTE);
MARLEVO_DECLARE_HANDLE(HACCEL);
MARLEVO_DECLARE_HANDLE(HRSRC);
MARLEVO_DECLARE_HANDLE(HMONITOR);
MARLEVO_DECLARE_HANDLE(HIMAGELIST);
MARLEVO_DECLARE_HANDLE(HHOOK);
MARLEVO_DECLARE_HANDLE(HGLRC);
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
// An untyped pointer, so that pen, brush, font and bitmap handles convert to it without a cast; in
// C++ the way back needs one.
typedef void* HGDIOBJ;
typedef void* HGLOBAL;
typedef void* HLOCAL;
typedef HKEY* PHKEY;

// Not null, so a test against null does not catch it.
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

// By Win32 convention right and bottom lie just outside, so the width is right - left: 10 to 30 is
// 20 wide.
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
    LONG cx;
    LONG cy;
} SIZE, *PSIZE, *LPSIZE;

typedef struct _SYSTEMTIME {
    WORD wYear;
    // Counts from 1 for January, while wDayOfWeek counts from 0 for Sunday.
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

// 100-nanosecond intervals since 1601-01-01 UTC.
typedef struct _FILETIME {
    // Join the halves by widening the high one to 64 bits before shifting it by 32; shifted as a
    // DWORD it would be undefined.
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

// Both views share the same eight bytes with the low half first, which fits little-endian
// machines. HighPart carries the sign: -1 reads as LowPart 0xFFFFFFFF and HighPart -1.
typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

typedef union _ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
} ULARGE_INTEGER, *PULARGE_INTEGER;

typedef struct _GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID, IID, CLSID;

#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define MAKEWORD(a, b) ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
// The first argument is the low half: MAKELONG(0x5678, 0x1234) is 0x12345678.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
// The DWORD step stops sign extension: MAKELONG(0, 0x8000) is negative, and without the step would
// widen to 0xFFFFFFFF80000000.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The short cast brings the sign back: a low word of 0xFFFB is -5, not 65531. Coordinates can be
// negative with several monitors.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// Red is the lowest byte: RGB(1, 2, 3) is 0x030201.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_ABORT ((HRESULT)0x80004004)
#define E_FAIL ((HRESULT)0x80004005)
#define E_UNEXPECTED ((HRESULT)0x8000FFFF)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
// S_FALSE is 1 and so counts as success; compare with S_OK where the two differ.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define UNREFERENCED_PARAMETER(p) ((void)(p))
// Takes a true array; a pointer would compile and divide the pointer's size instead.
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#define _T(x) x
#define _TEXT(x) x
#define TEXT(x) x

// Code pages. The ANSI code page of this platform is UTF-8 (65001): CP_ACP,
// CP_OEMCP and CP_THREAD_ACP all mean UTF-8. Other code pages go through iconv.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/Types.h"

#define CP_ACP 0u
#define CP_OEMCP 1u
#define CP_MACCP 2u
#define CP_THREAD_ACP 3u
#define CP_UTF7 65000u
#define CP_UTF8 65001u

#define MB_PRECOMPOSED 0x00000001u
#define MB_COMPOSITE 0x00000002u
#define MB_USEGLYPHCHARS 0x00000004u
#define MB_ERR_INVALID_CHARS 0x00000008u
#define WC_COMPOSITECHECK 0x00000200u
#define WC_NO_BEST_FIT_CHARS 0x00000400u
#define WC_DEFAULTCHAR 0x00000040u
#define WC_ERR_INVALID_CHARS 0x00000080u

typedef const CHAR* LPCCH;
typedef const WCHAR* LPCWCH;

UINT GetACP();
UINT GetOEMCP();
BOOL IsValidCodePage(UINT codePage);

// Win32 contract: a length of -1 converts through the terminating NUL (and
// counts it); an output size of 0 asks for the size needed. Invalid input
// becomes U+FFFD (one per maximal invalid subsequence) unless
// MB_ERR_INVALID_CHARS / WC_ERR_INVALID_CHARS ask for failure with
// ERROR_NO_UNICODE_TRANSLATION. A too small buffer fails with
// ERROR_INSUFFICIENT_BUFFER. Returns the units written, 0 on failure.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH multiByte, int multiByteLength, LPWSTR wide,
                        int wideLength);
// For UTF-8 the default-character arguments must be null, as on Win32; for
// other code pages an unmappable character becomes the default character
// ("?" when none is given) and sets *usedDefaultChar.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int wideLength, LPSTR multiByte,
                        int multiByteLength, LPCCH defaultChar, LPBOOL usedDefaultChar);

// Convenience forms for C++ code; invalid input becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

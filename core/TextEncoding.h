// Encoding names, declared encodings and text conversion for XML files. The
// document text is in the ANSI code page, which on this platform is UTF-8.
#pragma once

#include <afx.h>

#include <cstddef>
#include <string>

// Code page numbers with a meaning of their own.
constexpr int kCodePageAnsi = 0;          // the system's ANSI code page (GetACP)
constexpr int kCodePageUnknown = -1;      // a name the alias table does not hold
constexpr int kCodePageUtf16LE = 1200;
constexpr int kCodePageUtf16BE = 1201;
constexpr int kCodePageUtf32LE = 12000;
constexpr int kCodePageUtf32BE = 12001;
constexpr int kCodePageUtf8 = 65001;
constexpr int kCodePageUtf32 = 65005;     // 32-bit code points, native order
// Undeclared 8-bit data that is not UTF-8 was written in the legacy ANSI code
// page of the systems that made these files.
constexpr int kCodePageLegacyAnsi = 1252;

int CodePageFromName(LPCTSTR name);
CString GetDeclaredEncoding(LPCTSTR text);
CString GetDeclaredEncoding(const char* text, size_t length);  // stops at a NUL

// The loose UTF-8 check that decides undeclared file data: lead bytes are
// judged by their bits 0x20, 0x10 and 0x08 only; stops at the first NUL.
bool IsUtf8Text(const char* bytes, size_t length);

// Replaces every ill-formed UTF-8 sequence by U+FFFD; true when any was.
bool RepairUtf8(std::string& text);

int ResolveCodePage(int codePage);  // 0 becomes the ANSI code page
bool IsWideCodePage(int codePage);  // UTF-16 or UTF-32: needs a byte-order mark or pattern

// One conversion between two encodings (names as the alias table knows them;
// empty for the ANSI code page). Source and target units are bytes, 16-bit
// units for UTF-16 or 32-bit code points for UTF-32. Count first (null
// target), allocate, then convert.
class CTextEncoding {
public:
    CString m_targetEncoding;
    CString m_sourceEncoding;
    const void* m_source = nullptr;
    int m_sourceLength = 0;   // in source units
    int m_targetLength = 0;   // capacity on input; result length after Convert
    BOOL m_lost = FALSE;      // characters the target lacks were replaced

    // Returns the number of target units written (or needed when target is
    // null); 0 when the encodings have no conversion.
    int Convert(void* target, LPCTSTR targetEncoding = nullptr);
};

// Converts between code pages into bytes (UTF-16/32 results in little-endian
// units). False when no conversion exists for the pair; lost is set when
// characters the target lacks were replaced by its default character.
bool ConvertCodePages(int fromCodePage, const void* source, size_t sourceBytes, int toCodePage, std::string& out,
                      bool* lost);

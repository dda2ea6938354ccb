// The class library's 8-bit string. Text is UTF-8 (this platform's ANSI code
// page); indexes and lengths count bytes, as they count chars under MFC.
// Operations that take a character set (Trim, FindOneOf, Tokenize...) treat
// each byte of the set as one character, which is exact for ASCII sets and
// never splits a multi-byte sequence, since UTF-8 continuation bytes are
// never ASCII.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/Types.h"

class CString {
public:
    CString() = default;
    CString(const CString& other) = default;
    CString(CString&& other) noexcept = default;
    CString(LPCSTR text);                    // null gives the empty string
    CString(LPCSTR text, int length);        // the first length bytes (negative: none)
    CString(const unsigned char* text);
    explicit CString(char ch, int repeat = 1);
    explicit CString(std::string_view text);
    explicit CString(std::string&& text) noexcept;
    ~CString() = default;

    CString& operator=(const CString& other) = default;
    CString& operator=(CString&& other) noexcept = default;
    CString& operator=(LPCSTR text);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    LPCSTR GetString() const { return m_text.c_str(); }
    operator LPCSTR() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }

    // Out-of-range indexes give 0 (read) or do nothing (write).
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);

    // Writable buffer of at least minLength bytes plus a terminator. The
    // length becomes defined again with ReleaseBuffer.
    LPSTR GetBuffer();
    LPSTR GetBuffer(int minLength);
    LPSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);  // -1: up to the first NUL
    void ReleaseBufferSetLength(int newLength);
    void Preallocate(int length);
    void Truncate(int length);

    // printf rules; the size prefixes I64, I32 and I are accepted as well.
    // Objects cannot travel through "...": pass text as GetString().
    template <class... Args>
    void Format(LPCSTR format, const Args&... args)
    {
        static_assert((!std::is_class_v<Args> && ...), "pass text to Format as LPCSTR (GetString()), not as an object");
        FormatArgs(format, args...);
    }
    template <class... Args>
    void AppendFormat(LPCSTR format, const Args&... args)
    {
        static_assert((!std::is_class_v<Args> && ...), "pass text to AppendFormat as LPCSTR (GetString()), not as an object");
        AppendFormatArgs(format, args...);
    }
    void FormatV(LPCSTR format, va_list args);
    void AppendFormatV(LPCSTR format, va_list args);
    void FormatArgs(LPCSTR format, ...);
    void AppendFormatArgs(LPCSTR format, ...);

    void Append(LPCSTR text);
    void Append(LPCSTR text, int length);
    void Append(const CString& text);
    void AppendChar(char ch);
    void SetString(LPCSTR text);
    void SetString(LPCSTR text, int length);

    // Arguments are clamped to the string, as MFC does.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(LPCSTR charSet) const;
    CString SpanExcluding(LPCSTR charSet) const;

    // -1 when not found or when start lies outside the string.
    int Find(char ch, int start = 0) const;
    int Find(LPCSTR sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR charSet) const;

    int Replace(char oldCh, char newCh);
    int Replace(LPCSTR oldText, LPCSTR newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, LPCSTR text);
    int Delete(int index, int count = 1);

    // Next token after start, skipping leading delimiters; start becomes the
    // index after the token's delimiter, or -1 (with an empty result) when
    // no token is left.
    CString Tokenize(LPCSTR delimiters, int& start) const;

    CString& Trim();
    CString& Trim(char target);
    CString& Trim(LPCSTR targets);
    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(LPCSTR targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(LPCSTR targets);

    // ASCII letters only; bytes of multi-byte characters are left alone.
    CString& MakeUpper();
    CString& MakeLower();

    // Byte order; -1, 0 or 1.
    int Compare(LPCSTR other) const;
    int CompareNoCase(LPCSTR other) const;

    CString& operator+=(const CString& text);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch);

private:
    std::string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCSTR b);
CString operator+(LPCSTR a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator==(LPCSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCSTR b);
bool operator!=(LPCSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCSTR b);
bool operator<(LPCSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, LPCSTR b);
bool operator>(LPCSTR a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, LPCSTR b);
bool operator<=(LPCSTR a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, LPCSTR b);
bool operator>=(LPCSTR a, const CString& b);

template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};

/*
 * Implements a byte string with the class library's interface on top of std::string. Lengths and
 * positions are int and count bytes, and most methods bring them into range rather than fail. A
 * null text pointer is mostly read as empty text, through View. Left, Right and the span methods
 * come down to Mid, the trims to two overloads that take a set, and the ordering operators to
 * Compare. Text that could point into the string's own buffer is copied before that buffer
 * changes.
 */
#include "platform/mfc/CString.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/Printf.h"
#include "platform/user/Keyboard.h"

namespace {

constexpr const char* kWhitespace = " \t\n\v\f\r";

// Building a string_view from a null pointer is undefined, so null becomes the empty view here.
// The view ends at the first NUL and is usable only as long as the text it points to.
std::string_view View(LPCSTR text) { return text != nullptr ? std::string_view(text) : std::string_view(); }

// Touches A to Z only, so the bytes of multi-byte characters stay as they are and the result does
// not depend on the locale.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int Clamp(int value, int low, int high) { return std::min(std::max(value, low), high); }

}  // namespace

CString::CString(LPCSTR text) : m_text(View(text)) {}

CString::CString(LPCSTR text, int length)
{
    // With an explicit length NUL bytes are copied too, so the text must have at least that many
    // readable bytes.
    if (text != nullptr && length > 0) m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(const unsigned char* text) : CString(reinterpret_cast<LPCSTR>(text)) {}

CString::CString(char ch, int repeat)
{
    if (repeat > 0) m_text.assign(static_cast<size_t>(repeat), ch);
}

CString::CString(std::string_view text) : m_text(text) {}

CString::CString(std::string&& text) noexcept : m_text(std::move(text)) {}

CString& CString::operator=(LPCSTR text)
{
    // The source may point into this string's own buffer.
    m_text = std::string(View(text));
    return *this;
}

CString& CString::operator=(char ch)
{
    m_text.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const
{
    // Reading at the length or beyond, or at a negative index, gives NUL; SetAt ignores the same
    // positions, so it cannot lengthen the text.
    if (index < 0 || index >= GetLength()) return '\0';
    return m_text[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch)
{
    if (index < 0 || index >= GetLength()) return;
    m_text[static_cast<size_t>(index)] = ch;
}

LPSTR CString::GetBuffer() { return m_text.data(); }

LPSTR CString::GetBuffer(int minLength)
{
    // Never shortens. The added bytes are NUL and count towards the length until ReleaseBuffer:
    // "ab" with GetBuffer(10) has length 10, and after "hello" is copied in, ReleaseBuffer() finds
    // the NUL and sets it to 5. The pointer holds until the string next changes its storage.
    if (minLength > GetLength()) m_text.resize(static_cast<size_t>(minLength), '\0');
    return m_text.data();
}

LPSTR CString::GetBufferSetLength(int length)
{
    // Unlike GetBuffer(minLength), this also cuts longer text; a negative length counts as 0.
    m_text.resize(static_cast<size_t>(std::max(length, 0)), '\0');
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        // Stop at the first NUL, never past the buffer.
        newLength = static_cast<int>(::strnlen(m_text.data(), m_text.size()));
    }
    // The minimum keeps a too large length from growing the text: with 10 bytes held,
    // ReleaseBuffer(20) leaves 10.
    m_text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

// A negative length would make ReleaseBuffer search for a NUL, so it is raised to 0 and empties
// the text.
void CString::ReleaseBufferSetLength(int newLength) { ReleaseBuffer(std::max(newLength, 0)); }

void CString::Preallocate(int length)
{
    // Reserves room only; the text and its length stay the same.
    if (length > 0) m_text.reserve(static_cast<size_t>(length));
}

void CString::Truncate(int length)
{
    // Only shortens; a negative length or one beyond the end changes nothing.
    if (length >= 0 && length < GetLength()) m_text.resize(static_cast<size_t>(length));
}

void CString::FormatArgs(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args)
{
    // Arguments may refer to this string's own text: format first, then assign.
    m_text = marlevo::platform::FormatPrintfV(format, args);
}

void CString::AppendFormatArgs(LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::AppendFormatV(LPCSTR format, va_list args)
{
    // The formatted text is complete before anything is appended, so arguments may point into this
    // string.
    m_text += marlevo::platform::FormatPrintfV(format, args);
}

// Works from a copy, as the text may lie in this string's own buffer, which can move when it
// grows.
void CString::Append(LPCSTR text) { m_text += std::string(View(text)); }

void CString::Append(LPCSTR text, int length)
{
    if (text != nullptr && length > 0) m_text += std::string(text, static_cast<size_t>(length));
}

void CString::Append(const CString& text) { m_text += text.m_text; }

void CString::AppendChar(char ch) { m_text += ch; }

void CString::SetString(LPCSTR text) { *this = text; }

// The new string is built before the old one is replaced, so text may point into this string.
void CString::SetString(LPCSTR text, int length) { *this = CString(text, length); }

// The length is always enough as a count, and the two-argument form cuts it to what is left.
CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    // The start is settled first because the limit for count depends on it. For "hello", Mid(3,
    // 10) becomes start 3 and count 2, giving "lo", and Mid(-2, 3) starts at 0 and gives "hel".
    first = Clamp(first, 0, GetLength());
    count = Clamp(count, 0, GetLength() - first);
    return CString(std::string_view(m_text).substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const
{
    count = Clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(LPCSTR charSet) const
{
    // With an empty set the first byte already fails to match, so the result is empty.
    const size_t end = m_text.find_first_not_of(View(charSet));
    return Left(end == std::string::npos ? GetLength() : static_cast<int>(end));
}

CString CString::SpanExcluding(LPCSTR charSet) const
{
    const std::string_view set = View(charSet);
    // With an empty set nothing can stop the span, so the whole text is returned.
    const size_t end = set.empty() ? std::string::npos : m_text.find_first_of(set);
    return Left(end == std::string::npos ? GetLength() : static_cast<int>(end));
}

int CString::Find(char ch, int start) const
{
    // A start at the length is refused here, as no character is there.
    if (start < 0 || start >= GetLength()) return -1;
    const size_t pos = m_text.find(ch, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(LPCSTR sub, int start) const
{
    // A start equal to the length is allowed, unlike in the character search, so an empty sub is
    // found there: Find("", 5) in "hello" gives 5. A null sub is not found, rather than treated as
    // empty.
    if (sub == nullptr || start < 0 || start > GetLength()) return -1;
    const size_t pos = m_text.find(sub, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    const size_t pos = m_text.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(LPCSTR charSet) const
{
    const std::string_view set = View(charSet);
    if (set.empty()) return -1;
    const size_t pos = m_text.find_first_of(set);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(char oldCh, char newCh)
{
    int count = 0;
    for (char& c : m_text) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCSTR oldText, LPCSTR newText)
{
    const std::string from(View(oldText));
    const std::string to(View(newText));
    // An empty text would match at every position without moving pos, and the loop would not end.
    if (from.empty()) return 0;
    std::string result;
    int count = 0;
    size_t pos = 0;
    // The search goes on behind each hit in the old text, so matches do not overlap and inserted
    // text is not searched again. Replacing "aa" by "b" in "aaa" gives "ba" and a count of 1.
    for (size_t hit = m_text.find(from); hit != std::string::npos; hit = m_text.find(from, pos)) {
        result.append(m_text, pos, hit - pos);
        result += to;
        pos = hit + from.size();
        ++count;
    }
    if (count == 0) return 0;
    // Adds what follows the last hit.
    result.append(m_text, pos, std::string::npos);
    m_text = std::move(result);
    return count;
}

int CString::Remove(char ch)
{
    const size_t before = m_text.size();
    // std::remove moves the kept bytes forward and returns their new end; erase then cuts the
    // leftover tail.
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, char ch)
{
    // A negative index inserts at the front and one beyond the end appends.
    index = Clamp(index, 0, GetLength());
    m_text.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCSTR text)
{
    index = Clamp(index, 0, GetLength());
    // Goes through a copy, so the text may be part of this string.
    m_text.insert(static_cast<size_t>(index), std::string(View(text)));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    index = std::max(index, 0);
    if (count > 0 && index < GetLength()) {
        // Limited by subtraction, so a very large count cannot overflow as index + count could.
        count = std::min(count, GetLength() - index);
        m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    }
    return GetLength();
}

CString CString::Tokenize(LPCSTR delimiters, int& start) const
{
    const std::string_view set = View(delimiters);
    // This is how a loop ends: start becomes -1 on the call after the last token, not together
    // with it.
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    if (set.empty()) {
        // No delimiters: the rest is the last token. Moving start past the end
        // lets a tokenizing loop finish.
        CString rest = Mid(start);
        start = GetLength() + 1;
        return rest;
    }
    // Skips leading delimiters, so runs of them give no empty tokens. For "a,,b" with ",", the
    // first call returns "a" and sets start to 2; the second skips the comma at 2, returns "b" and
    // sets start to 5; the third gives -1.
    const size_t tokenBegin = m_text.find_first_not_of(set, static_cast<size_t>(start));
    if (tokenBegin == std::string::npos) {
        start = -1;
        return CString();
    }
    size_t tokenEnd = m_text.find_first_of(set, tokenBegin);
    if (tokenEnd == std::string::npos) tokenEnd = m_text.size();
    // Steps over the delimiter that ended the token. After a token that reaches the end, this is
    // the length plus 1, which the first test catches on the next call.
    start = static_cast<int>(tokenEnd) + 1;
    return Mid(static_cast<int>(tokenBegin), static_cast<int>(tokenEnd - tokenBegin));
}

// With the right end cut first, fewer bytes have to be shifted when the left end is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(LPCSTR targets) { return TrimRight(targets).TrimLeft(targets); }
CString& CString::TrimLeft() { return TrimLeft(kWhitespace); }
CString& CString::TrimRight() { return TrimRight(kWhitespace); }

CString& CString::TrimLeft(char target)
{
    // The set form needs terminated text. A NUL target would make an empty set, so it leaves the
    // string unchanged.
    const char set[2] = {target, '\0'};
    return target == '\0' ? *this : TrimLeft(set);
}

CString& CString::TrimRight(char target)
{
    const char set[2] = {target, '\0'};
    return target == '\0' ? *this : TrimRight(set);
}

CString& CString::TrimLeft(LPCSTR targets)
{
    const std::string_view set = View(targets);
    if (set.empty()) return *this;
    const size_t first = m_text.find_first_not_of(set);
    // If only target characters are present there is no first other one, and everything is erased.
    m_text.erase(0, first == std::string::npos ? m_text.size() : first);
    return *this;
}

CString& CString::TrimRight(LPCSTR targets)
{
    const std::string_view set = View(targets);
    if (set.empty()) return *this;
    const size_t last = m_text.find_last_not_of(set);
    // The last kept character is at last, so the length is one more; without one the text becomes
    // empty.
    m_text.resize(last == std::string::npos ? 0 : last + 1);
    return *this;
}

// Letters beyond ASCII change case too ("März" becomes "MÄRZ"), by the
// platform's character rules, which keep the text's length in bytes.
CString& CString::MakeUpper()
{
    if (!m_text.empty()) ::CharUpperA(m_text.data());
    return *this;
}

CString& CString::MakeLower()
{
    if (!m_text.empty()) ::CharLowerA(m_text.data());
    return *this;
}

// Compares bytes as unsigned values, with no regard to language, and Sign reduces the outcome to
// -1, 0 or 1. A null other counts as empty.
int CString::Compare(LPCSTR other) const { return Sign(std::string_view(m_text).compare(View(other))); }

int CString::CompareNoCase(LPCSTR other) const
{
    const std::string_view a(m_text);
    const std::string_view b = View(other);
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // Made unsigned so that bytes from 0x80 up sort after ASCII even where char is signed, in
        // line with Compare.
        const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // When one text begins with the other, the shorter sorts first: "ab" against "ABC" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(LPCSTR text)
{
    Append(text);
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_text += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
// A null pointer adds nothing, here and in the overload with the pointer on the left.
CString operator+(const CString& a, LPCSTR b) { return CString(a.str() + std::string(View(b))); }
CString operator+(LPCSTR a, const CString& b) { return CString(std::string(View(a)) + b.str()); }
CString operator+(const CString& a, char b) { return CString(a.str() + b); }
CString operator+(char a, const CString& b) { return CString(a + b.str()); }

bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
// A null pointer equals an empty string, since Compare reads it as empty text.
bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
bool operator!=(LPCSTR a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
// With the pointer on the left the operands are swapped for Compare, so the test is mirrored: "a"
// < b holds when b.Compare("a") is above 0. The other overloads of this form do the same.
bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
bool operator>(LPCSTR a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator<=(const CString& a, LPCSTR b) { return a.Compare(b) <= 0; }
bool operator<=(LPCSTR a, const CString& b) { return b.Compare(a) >= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
bool operator>=(const CString& a, LPCSTR b) { return a.Compare(b) >= 0; }
bool operator>=(LPCSTR a, const CString& b) { return b.Compare(a) <= 0; }

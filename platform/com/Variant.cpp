/*
 * Builds and frees length-prefixed strings, manages what a VARIANT owns, and converts between its
 * scalar types. VariantChangeType hands differing types to Convert, which takes a text, boolean,
 * date or decimal route, or else reads the source into a Number and writes the target type from
 * that. Number carries an exact integer or currency amount beside a double, so 64-bit values need
 * not pass through floating point. VariantChangeType converts into a separate result and replaces
 * the target only after success. String blocks come from AllocateBytes and go back through
 * SysFreeString, which steps back over the length prefix.
 */
#include "platform/com/Variant.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "platform/base/CodePage.h"
#include "platform/com/Decimal.h"

namespace {

constexpr double kCurrencyScale = 10000.0;
// Convert takes the lower limit as inclusive and the upper as exclusive, so a time on the last
// day, such as 2958465.75, still fits.
constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958466.0;

// A date value on the linear day scale: before 1899-12-30 the stored value
// runs backwards within a day (-657434.375 is 100-01-01 09:00).
double LinearDate(double date)
{
    // The negated comparison returns NaN as it came, and the range test in Convert then refuses
    // it. For -657434.375 the ceiling is -657434 and the remainder -0.375, which gives
    // -657433.625.
    if (!(date < 0)) return date;
    const double whole = std::ceil(date);
    return whole - (date - whole);
}

// A BSTR's block: the byte length, the text, two zero bytes.
BSTR AllocateBytes(const void* bytes, UINT byteLength)
{
    // The prefix and terminator add six bytes; both callers cap the length so that the sum cannot
    // wrap.
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(DWORD) + byteLength + sizeof(OLECHAR)));
    if (block == nullptr) return nullptr;
    const DWORD length = byteLength;
    std::memcpy(block, &length, sizeof length);
    // Without source bytes the text is zeroed, so a caller asking for a length alone gets known
    // content.
    if (bytes != nullptr) {
        std::memcpy(block + sizeof(DWORD), bytes, byteLength);
    } else {
        std::memset(block + sizeof(DWORD), 0, byteLength);
    }
    std::memset(block + sizeof(DWORD) + byteLength, 0, sizeof(OLECHAR));
    // The caller's pointer is to the text, past the prefix; SysStringByteLen and SysFreeString
    // step back by the same amount.
    return reinterpret_cast<BSTR>(block + sizeof(DWORD));
}

BSTR FromUtf16(const std::u16string& text)
{
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

std::u16string ToUtf16(const char* narrow) { return Utf8ToUtf16(narrow); }

bool IsInteger(VARTYPE vt)
{
    switch (vt) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4:
    case VT_I8: case VT_UI8: case VT_INT: case VT_UINT: return true;
    default: return false;
    }
}

// The value of a numeric source as a double, and exactly for 64-bit integers.
struct Number {
    double value = 0;
    // Also set for booleans, empty values and whole-number text.
    bool isInteger = false;
    // Set for VT_UI8 alone; the amount is then in unsignedInteger while integer stays 0.
    bool isUnsigned = false;
    LONGLONG integer = 0;
    ULONGLONG unsignedInteger = 0;
    bool isCurrency = false;  // currency keeps its ten-thousandths exactly
    LONGLONG currency = 0;
};

// Expects a fresh Number, because fields that do not apply to the source type are left as they
// were. Returns false for types without a numeric reading here, such as VT_NULL and VT_BSTR.
bool ReadNumber(const VARIANT& v, Number* n)
{
    n->isInteger = IsInteger(v.vt) || v.vt == VT_BOOL || v.vt == VT_EMPTY;
    switch (v.vt) {
    case VT_EMPTY: n->integer = 0; break;
    case VT_I1: n->integer = v.cVal; break;
    case VT_UI1: n->integer = v.bVal; break;
    case VT_I2: n->integer = v.iVal; break;
    case VT_UI2: n->integer = v.uiVal; break;
    case VT_I4: n->integer = v.lVal; break;
    case VT_INT: n->integer = v.intVal; break;
    case VT_UI4: n->integer = v.ulVal; break;
    case VT_UINT: n->integer = v.uintVal; break;
    case VT_I8: n->integer = v.llVal; break;
    case VT_UI8:
        n->isUnsigned = true;
        n->unsignedInteger = v.ullVal;
        n->value = static_cast<double>(v.ullVal);
        return true;
    case VT_BOOL: n->integer = v.boolVal != 0 ? -1 : 0; break;
    case VT_R4: n->value = v.fltVal; return true;
    case VT_R8: n->value = v.dblVal; return true;
    case VT_DATE: n->value = v.date; return true;
    case VT_CY:
        n->isCurrency = true;
        n->currency = v.cyVal.int64;
        // The double is for floating targets; ToInteger and ToCurrency use the exact units
        // instead.
        n->value = static_cast<double>(v.cyVal.int64) / kCurrencyScale;
        return true;
    case VT_DECIMAL: n->value = DecimalToDouble(VariantDecimal(v)); return true;
    default: return false;
    }
    n->value = static_cast<double>(n->integer);
    return true;
}

// Round half to even, as automation conversions do.
double RoundEven(double value)
{
    // nearbyint follows the current rounding mode, so the mode is set for the call and then put
    // back for the caller. 2.5 gives 2 and 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    return rounded;
}

// The integer twin of kCurrencyScale, for arithmetic that stays exact.
constexpr LONGLONG kCurrencyUnitsPerWhole = 10000;

ULONGLONG Magnitude(LONGLONG value)
{
    // Negating after the cast works for the lowest value too: -2^63 gives 2^63, which a signed
    // result could not hold.
    return value < 0 ? 0 - static_cast<ULONGLONG>(value) : static_cast<ULONGLONG>(value);
}

// Currency in its own digits: the ten-thousandths never pass through a
// double, whose 53 bits lose them above about 9 * 10^11.
std::string CurrencyText(LONGLONG units)
{
    const ULONGLONG magnitude = Magnitude(units);
    std::string text = (units < 0 ? "-" : "") + std::to_string(magnitude / kCurrencyUnitsPerWhole);
    const unsigned fraction = static_cast<unsigned>(magnitude % kCurrencyUnitsPerWhole);
    // For 123400 units the whole part is 12 and the fraction 3400, giving "12.3400" and then
    // "12.34". The fraction is nonzero here, so the trimming stops at a digit before it reaches
    // the point.
    if (fraction != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, ".%04u", fraction);
        text += digits;
        while (text.back() == '0') text.pop_back();
    }
    return text;
}

// Whole units of a currency, rounded half to even as the other conversions.
LONGLONG CurrencyWholeUnits(LONGLONG units)
{
    // Division truncates toward zero, so the remainder has the sign of the amount. 25000 is a tie
    // and stays at 2; 35000 becomes 4 and -35000 becomes -4.
    LONGLONG whole = units / kCurrencyUnitsPerWhole;
    const LONGLONG rest = units % kCurrencyUnitsPerWhole;
    const LONGLONG half = kCurrencyUnitsPerWhole / 2;
    const LONGLONG magnitude = rest < 0 ? -rest : rest;
    if (magnitude > half || (magnitude == half && whole % 2 != 0)) whole += rest < 0 ? -1 : 1;
    return whole;
}

// Plain decimal text ("-12.3456", "+7", ".5") as ten-thousandths, exactly,
// rounding further digits half to even. S_FALSE for any other form (an
// exponent, a word), which the double path then reads.
HRESULT ParseCurrencyText(const std::string& text, LONGLONG* units)
{
    size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    // The magnitude may reach 2^63 for a negative amount only.
    const ULONGLONG limit = static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max()) + (negative ? 1 : 0);
    ULONGLONG magnitude = 0;
    bool overflow = false;
    int digits = 0;
    auto push = [&](int digit) {
        // Tested before multiplying, so magnitude never exceeds limit and cannot wrap.
        if (magnitude > (limit - digit) / 10) overflow = true;
        else magnitude = magnitude * 10 + digit;
    };
    // After an overflow the scan goes on without adding digits, because the whole form must be
    // known before choosing between S_FALSE and overflow.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
        if (!overflow) push(text[at] - '0');
    }
    int fractionDigits = 0;
    int firstDropped = -1;   // the fifth fraction digit, the one that rounds
    bool droppedRest = false;
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
            const int digit = text[at] - '0';
            // Four fraction digits join the amount, the fifth decides the rounding, and later ones
            // only show whether an exact half was exceeded.
            if (fractionDigits < 4) {
                if (!overflow) push(digit);
                ++fractionDigits;
            } else if (firstDropped < 0) {
                firstDropped = digit;
            } else if (digit != 0) {
                droppedRest = true;
            }
        }
    }
    // Form is judged before size. A sign or point alone has no digits, and leftover characters
    // such as an exponent leave the text to the caller.
    if (digits == 0 || at != text.size()) return S_FALSE;
    // Pads short fractions to ten-thousandths: ".5" has pushed 5 and becomes 5000.
    for (; fractionDigits < 4 && !overflow; ++fractionDigits) push(0);
    if (!overflow && firstDropped >= 0) {
        // "1.00005" gives 10000 and a dropped 5, and stays because it is even; "1.00015" goes from
        // 10001 to 10002; "1.000051" is past the half and gives 10001.
        const bool up = firstDropped > 5 || (firstDropped == 5 && (droppedRest || magnitude % 2 != 0));
        if (up) {
            // Rounding can itself pass the limit, so this is tested before the increment.
            if (magnitude == limit) overflow = true;
            else ++magnitude;
        }
    }
    if (overflow) return DISP_E_OVERFLOW;
    *units = negative ? static_cast<LONGLONG>(0 - magnitude) : static_cast<LONGLONG>(magnitude);
    return S_OK;
}

// Writes out only on success; on overflow it is left untouched.
template <class T>
HRESULT ToInteger(const Number& n, T* out)
{
    if (n.isCurrency) {
        // Currency is rounded in integers and passed back in as a plain integer, so the range
        // checks below serve it too.
        Number whole;
        whole.isInteger = true;
        whole.integer = CurrencyWholeUnits(n.currency);
        return ToInteger(whole, out);
    }
    // Comes before the isInteger test, because a VT_UI8 source sets both flags and leaves integer
    // at 0.
    if (n.isUnsigned) {
        if (n.unsignedInteger > static_cast<ULONGLONG>(std::numeric_limits<T>::max())) return DISP_E_OVERFLOW;
        *out = static_cast<T>(n.unsignedInteger);
        return S_OK;
    }
    if (n.isInteger) {
        if constexpr (std::is_signed_v<T>) {
            if (n.integer < static_cast<LONGLONG>(std::numeric_limits<T>::min()) ||
                n.integer > static_cast<LONGLONG>(std::numeric_limits<T>::max())) {
                return DISP_E_OVERFLOW;
            }
        } else {
            // The sign is tested first, so the cast to unsigned sees only amounts it can hold. For
            // a BYTE, both -1 and 300 overflow.
            if (n.integer < 0 || static_cast<ULONGLONG>(n.integer) > static_cast<ULONGLONG>(std::numeric_limits<T>::max())) {
                return DISP_E_OVERFLOW;
            }
        }
        *out = static_cast<T>(n.integer);
        return S_OK;
    }
    // NaN would pass both range comparisons below, and casting it to an integer is undefined.
    if (!std::isfinite(n.value)) return DISP_E_OVERFLOW;
    // Rounding comes before the range check, so 255.4 fits a BYTE as 255 while 255.5 rounds to 256
    // and overflows.
    const double rounded = RoundEven(n.value);
    // Compare in long double so that 2^63 and 2^64 bounds are exact.
    const long double r = rounded;
    if (r < static_cast<long double>(std::numeric_limits<T>::min()) ||
        r > static_cast<long double>(std::numeric_limits<T>::max())) {
        return DISP_E_OVERFLOW;
    }
    *out = static_cast<T>(rounded);
    return S_OK;
}

std::u16string NumberText(const VARIANT& v, const Number& n)
{
    char text[64];
    if (n.isUnsigned) {
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(n.unsignedInteger));
    } else if (n.isInteger) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(n.integer));
    } else {
        // Fewer digits for a float hide the noise of widening: 0.1f prints as 0.1, not
        // 0.100000001490116.
        std::snprintf(text, sizeof text, v.vt == VT_R4 ? "%.7G" : "%.15G", n.value);
    }
    return ToUtf16(text);
}

// The count comes from the length prefix, so zeros inside the text are kept; a null string gives
// empty text.
std::string Narrow(BSTR text) { return Utf16ToUtf8(std::u16string(text != nullptr ? text : u"", SysStringLen(text))); }

std::string Trimmed(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(begin, end - begin);
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    // Equal lengths keep the indexing of b in range. Only ASCII letters are folded, so the locale
    // has no effect.
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 32) : a[i];
        const char y = (b[i] >= 'a' && b[i] <= 'z') ? static_cast<char>(b[i] - 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

// Parses text as a number (integers exactly); DISP_E_TYPEMISMATCH otherwise.
HRESULT ParseNumber(BSTR bstr, Number* n)
{
    const std::string text = Trimmed(Narrow(bstr));
    // Needed before strtoll, which consumes nothing from empty text and would leave end at the
    // terminator, as if 0 had been read.
    if (text.empty()) return DISP_E_TYPEMISMATCH;
    errno = 0;
    char* end = nullptr;
    const long long integer = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be consumed. "12.5" stops at the point, and an integer beyond 64 bits
    // sets errno, so both go on to strtod.
    if (end != nullptr && *end == '\0' && errno == 0) {
        n->isInteger = true;
        n->integer = integer;
        n->value = static_cast<double>(integer);
        return S_OK;
    }
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0') return DISP_E_TYPEMISMATCH;
    // ERANGE can also mean a result too small to hold; that is kept as returned, and only an
    // infinite one is refused.
    if (errno == ERANGE && std::isinf(value)) return DISP_E_OVERFLOW;
    n->isInteger = false;
    n->value = value;
    return S_OK;
}

// Any number as currency: integers and text exactly, the rest through the
// double rounded half to even.
HRESULT ToCurrency(const VARIANT& source, const Number& n, LONGLONG* units)
{
    // The exact text route comes first. Its S_FALSE, for text such as "1e3", falls through to the
    // number in n, while success and overflow are final.
    if (source.vt == VT_BSTR || source.vt == VT_DECIMAL) {
        const std::string text = source.vt == VT_BSTR ? Trimmed(Narrow(source.bstrVal))
                                                      : DecimalToText(VariantDecimal(source));
        const HRESULT hr = ParseCurrencyText(text, units);
        if (hr != S_FALSE) return hr;
    }
    if (n.isCurrency) {
        *units = n.currency;
        return S_OK;
    }
    // The largest whole amount whose ten-thousandths fit, 922337203685477; testing against it
    // first keeps the multiplications below from overflowing.
    const LONGLONG most = std::numeric_limits<LONGLONG>::max() / kCurrencyUnitsPerWhole;
    if (n.isUnsigned) {
        if (n.unsignedInteger > static_cast<ULONGLONG>(most)) return DISP_E_OVERFLOW;
        *units = static_cast<LONGLONG>(n.unsignedInteger) * kCurrencyUnitsPerWhole;
        return S_OK;
    }
    if (n.isInteger) {
        if (n.integer > most || n.integer < -most) return DISP_E_OVERFLOW;
        *units = n.integer * kCurrencyUnitsPerWhole;
        return S_OK;
    }
    const double scaled = RoundEven(n.value * kCurrencyScale);
    // Below 2^63 in magnitude: -2^63 itself is refused with the rest, as the
    // double cannot say whether it came from there or beyond.
    if (!(std::fabs(scaled) < 9.2233720368547758e18)) return DISP_E_OVERFLOW;
    *units = static_cast<LONGLONG>(scaled);
    return S_OK;
}

HRESULT ToText(const VARIANT& source, USHORT flags, std::u16string* text)
{
    switch (source.vt) {
    case VT_EMPTY: text->clear(); return S_OK;
    case VT_BSTR: text->assign(source.bstrVal != nullptr ? source.bstrVal : u"", SysStringLen(source.bstrVal)); return S_OK;
    case VT_BOOL:
        // Either flag asks for words; otherwise true is written as its number, -1.
        if ((flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL)) != 0) {
            *text = source.boolVal != 0 ? u"True" : u"False";
        } else {
            *text = source.boolVal != 0 ? u"-1" : u"0";
        }
        return S_OK;
    case VT_DATE:
        return VariantDateToText(source.date, 0, text) ? S_OK : DISP_E_OVERFLOW;
    case VT_CY: *text = ToUtf16(CurrencyText(source.cyVal.int64).c_str()); return S_OK;
    case VT_DECIMAL: *text = ToUtf16(DecimalToText(VariantDecimal(source)).c_str()); return S_OK;
    // Types that ReadNumber refuses, such as interfaces and error codes, end as a type mismatch.
    default: {
        Number n;
        if (!ReadNumber(source, &n)) return DISP_E_TYPEMISMATCH;
        *text = NumberText(source, n);
        return S_OK;
    }
    }
}

HRESULT ToBool(const VARIANT& source, VARIANT_BOOL* out)
{
    // Words are tried before numbers, in any letter case and with blanks trimmed. "0.0" then gives
    // false, "2" true, and other text the error from ParseNumber.
    if (source.vt == VT_BSTR) {
        const std::string text = Trimmed(Narrow(source.bstrVal));
        if (EqualsNoCase(text, "TRUE")) {
            *out = VARIANT_TRUE;
            return S_OK;
        }
        if (EqualsNoCase(text, "FALSE")) {
            *out = VARIANT_FALSE;
            return S_OK;
        }
        Number n;
        const HRESULT hr = ParseNumber(source.bstrVal, &n);
        if (FAILED(hr)) return hr;
        *out = n.value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    Number n;
    if (!ReadNumber(source, &n)) return DISP_E_TYPEMISMATCH;
    *out = (n.isInteger ? n.integer != 0 : n.value != 0) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT SourceNumber(const VARIANT& source, Number* n)
{
    if (source.vt == VT_BSTR) return ParseNumber(source.bstrVal, n);
    return ReadNumber(source, n) ? S_OK : DISP_E_TYPEMISMATCH;
}

// Text converts exactly; integers and currency through their exact digits,
// floating values through their 15 significant digits.
HRESULT ToDecimal(const VARIANT& source, VARIANT* result)
{
    std::string text;
    if (source.vt == VT_BSTR) {
        text = Narrow(source.bstrVal);
    } else if (source.vt == VT_CY) {
        const LONGLONG units = source.cyVal.int64;
        // The exponent places the point without a division: 12345 units become "12345e-4", which
        // is 1.2345.
        text = (units < 0 ? "-" : "") + std::to_string(Magnitude(units)) + "e-4";
    } else {
        Number n;
        if (!ReadNumber(source, &n)) return DISP_E_TYPEMISMATCH;
        if (n.isUnsigned) {
            text = std::to_string(n.unsignedInteger);
        } else if (n.isInteger) {
            text = std::to_string(n.integer);
        } else {
            // Infinity and NaN would print as words, so they are stopped before the formatting.
            if (!std::isfinite(n.value)) return DISP_E_OVERFLOW;
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.15g", n.value);
            text = buffer;
        }
    }
    DECIMAL decimal;
    const HRESULT hr = DecimalFromText(text, &decimal);
    if (FAILED(hr)) return hr;
    VariantSetDecimal(result, decimal);
    return S_OK;
}

// Converts into result, whose old content is not looked at.
HRESULT Convert(const VARIANT& source, USHORT flags, VARTYPE type, VARIANT* result)
{
    // The type stays VT_EMPTY until a value is in place, so after a failure the caller can clear
    // result without freeing anything half made.
    VariantInit(result);
    // Null is settled first: it converts to nothing but itself, not even to VT_EMPTY.
    if (source.vt == VT_NULL) return type == VT_NULL ? S_OK : DISP_E_TYPEMISMATCH;
    if (type == VT_EMPTY) return S_OK;
    if (type == VT_NULL) {
        result->vt = VT_NULL;
        return S_OK;
    }
    if (type == VT_BSTR) {
        std::u16string text;
        const HRESULT hr = ToText(source, flags, &text);
        if (FAILED(hr)) return hr;
        result->bstrVal = FromUtf16(text);
        if (result->bstrVal == nullptr) return E_OUTOFMEMORY;
        result->vt = VT_BSTR;
        return S_OK;
    }
    if (type == VT_BOOL) {
        const HRESULT hr = ToBool(source, &result->boolVal);
        if (SUCCEEDED(hr)) result->vt = VT_BOOL;
        return hr;
    }
    // Text goes to the date parser alone; ParseNumber is not tried for it.
    if (type == VT_DATE && source.vt == VT_BSTR) {
        std::u16string text(source.bstrVal != nullptr ? source.bstrVal : u"", SysStringLen(source.bstrVal));
        if (!VariantDateFromText(text, &result->date)) return DISP_E_TYPEMISMATCH;
        result->vt = VT_DATE;
        return S_OK;
    }
    if (type == VT_DECIMAL) return ToDecimal(source, result);
    Number n;
    HRESULT hr = SourceNumber(source, &n);
    if (FAILED(hr)) return hr;
    switch (type) {
    case VT_I1: hr = ToInteger(n, &result->cVal); break;
    case VT_UI1: hr = ToInteger(n, &result->bVal); break;
    case VT_I2: hr = ToInteger(n, &result->iVal); break;
    case VT_UI2: hr = ToInteger(n, &result->uiVal); break;
    case VT_I4: hr = ToInteger(n, &result->lVal); break;
    case VT_UI4: hr = ToInteger(n, &result->ulVal); break;
    case VT_INT: hr = ToInteger(n, &result->intVal); break;
    case VT_UINT: hr = ToInteger(n, &result->uintVal); break;
    case VT_I8: hr = ToInteger(n, &result->llVal); break;
    case VT_UI8: hr = ToInteger(n, &result->ullVal); break;
    case VT_R4:
        // Tested before the cast, since narrowing a double beyond the float range is undefined.
        if (std::fabs(n.value) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
        result->fltVal = static_cast<float>(n.value);
        break;
    case VT_R8: result->dblVal = n.value; break;
    case VT_DATE:
        // The lower bound needs the linear scale: -657434.375 is below kMinDate as stored, yet
        // lies within the first valid day. The negated form also refuses NaN.
        if (!(LinearDate(n.value) >= kMinDate && n.value < kMaxDate)) return DISP_E_OVERFLOW;
        result->date = n.value;
        break;
    case VT_CY: hr = ToCurrency(source, n, &result->cyVal.int64); break;
    default: return DISP_E_BADVARTYPE;
    }
    if (SUCCEEDED(hr)) result->vt = type;
    return hr;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text)
{
    // Null gives null, while an empty text gives a real string of length 0.
    if (text == nullptr) return nullptr;
    UINT length = 0;
    while (text[length] != 0) ++length;
    return SysAllocStringLen(text, length);
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // Eight covers the six extra bytes of the block, and the division keeps the doubled length
    // from wrapping.
    if (length > (std::numeric_limits<UINT>::max() - 8) / sizeof(OLECHAR)) return nullptr;
    return AllocateBytes(text, length * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length)
{
    if (length > std::numeric_limits<UINT>::max() - 8) return nullptr;
    BSTR text = AllocateBytes(bytes, length);
    // An odd byte count still ends in a zero byte after the data.
    return text;
}

INT SysReAllocString(BSTR* target, const OLECHAR* text)
{
    if (target == nullptr) return FALSE;
    // The new string is made before the old one is freed, so text may point into *target and a
    // failed allocation leaves it unchanged.
    BSTR fresh = SysAllocString(text);
    // Null text is no failure: *target becomes null and the result is TRUE.
    if (fresh == nullptr && text != nullptr) return FALSE;
    SysFreeString(*target);
    *target = fresh;
    return TRUE;
}

void SysFreeString(BSTR text)
{
    // Accepts only pointers from the SysAlloc functions, since the allocation starts before the
    // text.
    if (text != nullptr) std::free(reinterpret_cast<unsigned char*>(text) - sizeof(DWORD));
}

UINT SysStringByteLen(BSTR text)
{
    if (text == nullptr) return 0;
    DWORD length = 0;
    std::memcpy(&length, reinterpret_cast<unsigned char*>(text) - sizeof(DWORD), sizeof length);
    return length;
}

// Rounds down when the byte length is odd: five bytes count as two characters.
UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / static_cast<UINT>(sizeof(OLECHAR)); }

void VariantInit(VARIANTARG* value)
{
    if (value == nullptr) return;
    // Clears the union and the reserved words too, so no stale pointer remains.
    std::memset(value, 0, sizeof *value);
    value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* value)
{
    if (value == nullptr) return E_INVALIDARG;
    // A by-reference value does not own what it points to, so nothing is freed for it.
    if ((value->vt & VT_BYREF) == 0) {
        switch (value->vt) {
        case VT_BSTR: SysFreeString(value->bstrVal); break;
        case VT_UNKNOWN:
        case VT_DISPATCH:
            // Serves both interface types, as punkVal and pdispVal share storage.
            if (value->punkVal != nullptr) value->punkVal->Release();
            break;
        default:
            if ((value->vt & VT_ARRAY) != 0) return DISP_E_BADVARTYPE;  // no safe arrays are made here
            break;
        }
    }
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* target, const VARIANTARG* source)
{
    if (target == nullptr || source == nullptr) return E_INVALIDARG;
    if (target == source) return S_OK;
    if ((source->vt & VT_ARRAY) != 0) return DISP_E_BADVARTYPE;
    // The copy gets its own string or reference before the target is touched, so running out of
    // memory leaves the target as it was. By-reference values share the pointer.
    VARIANT copy = *source;
    if ((source->vt & VT_BYREF) == 0) {
        if (source->vt == VT_BSTR && source->bstrVal != nullptr) {
            copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
            if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
        } else if ((source->vt == VT_UNKNOWN || source->vt == VT_DISPATCH) && source->punkVal != nullptr) {
            source->punkVal->AddRef();
        }
    }
    const HRESULT hr = VariantClear(target);
    if (FAILED(hr)) {
        // VariantClear refuses an array in the target, so the string or reference just taken is
        // given back.
        VARIANT undo = copy;
        VariantClear(&undo);
        return hr;
    }
    *target = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* target, const VARIANTARG* source, USHORT flags, VARTYPE type)
{
    if (target == nullptr || source == nullptr) return E_INVALIDARG;
    if ((source->vt & (VT_BYREF | VT_ARRAY)) != 0 || (type & (VT_BYREF | VT_ARRAY)) != 0) return DISP_E_BADVARTYPE;
    // Equal types skip Convert, so types it has no route for, such as VT_ERROR or an interface,
    // can still be copied.
    if (source->vt == type) return target == source ? S_OK : VariantCopy(target, source);
    VARIANT result;
    const HRESULT hr = Convert(*source, flags, type, &result);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;  // the target is left as it was
    }
    // The source may be the target: convert first, then replace.
    VariantClear(target);
    *target = result;
    return S_OK;
}

HRESULT VariantChangeTypeEx(VARIANTARG* target, const VARIANTARG* source, LCID, USHORT flags, VARTYPE type)
{
    // The locale is ignored, so it has no effect on the result.
    return VariantChangeType(target, source, flags, type);
}

void VariantSetShort(VARIANT* value, short number, VARTYPE type)
{
    VariantInit(value);
    if (type == VT_BOOL) {
        value->vt = VT_BOOL;
        value->boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        value->vt = VT_I2;
        value->iVal = number;
    }
}

void VariantSetLong(VARIANT* value, LONG number, VARTYPE type)
{
    // Reduced to 0 or 1 before narrowing to short, where 65536 would become 0 and read as false.
    if (type == VT_BOOL) return VariantSetShort(value, number != 0 ? 1 : 0, VT_BOOL);
    VariantInit(value);
    // lVal and scode share storage, so one store serves both types; other type codes become VT_I4.
    value->vt = type == VT_ERROR ? VT_ERROR : VT_I4;
    value->lVal = number;
}

void VariantSetDouble(VARIANT* value, double number, VARTYPE type)
{
    VariantInit(value);
    value->vt = type == VT_DATE ? VT_DATE : VT_R8;
    // Also sets date, which overlays dblVal.
    value->dblVal = number;
}

void VariantSetByte(VARIANT* value, BYTE number)
{
    VariantInit(value);
    value->vt = VT_UI1;
    value->bVal = number;
}

void VariantSetFloat(VARIANT* value, float number)
{
    VariantInit(value);
    value->vt = VT_R4;
    value->fltVal = number;
}

void VariantSetLongLong(VARIANT* value, LONGLONG number)
{
    VariantInit(value);
    value->vt = VT_I8;
    value->llVal = number;
}

void VariantSetULongLong(VARIANT* value, ULONGLONG number)
{
    VariantInit(value);
    value->vt = VT_UI8;
    value->ullVal = number;
}

HRESULT VariantSetUtf8(VARIANT* value, LPCSTR text)
{
    VariantInit(value);
    // Null text is taken as empty. The type is set only once the string exists, so a failure
    // leaves a VT_EMPTY value.
    value->bstrVal = FromUtf16(Utf8ToUtf16(text != nullptr ? text : ""));
    if (value->bstrVal == nullptr) return E_OUTOFMEMORY;
    value->vt = VT_BSTR;
    return S_OK;
}

namespace {
constexpr size_t kDecimalBytes = 16;  // a decimal's size, type field included
}  // namespace

int VariantSameValue(const VARIANT& a, const VARIANT& b)
{
    if (&a == &b) return 1;
    if (a.vt != b.vt) return 0;
    // Tested before the switch, since a type with this flag matches no case there.
    if ((a.vt & VT_BYREF) != 0) return a.byref == b.byref ? 1 : 0;
    switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL: return 1;
    case VT_I1:
    case VT_UI1: return a.bVal == b.bVal ? 1 : 0;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: return a.iVal == b.iVal ? 1 : 0;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR: return a.lVal == b.lVal ? 1 : 0;
    case VT_I8:
    case VT_UI8:
    case VT_CY: return a.llVal == b.llVal ? 1 : 0;
    case VT_R4: return a.fltVal == b.fltVal ? 1 : 0;
    case VT_R8: return a.dblVal == b.dblVal ? 1 : 0;
    case VT_DATE: return a.date == b.date ? 1 : 0;
    case VT_BSTR: {
        const UINT length = SysStringByteLen(a.bstrVal);
        // The length test keeps memcmp away from null pointers and makes a null string equal to an
        // empty one.
        return length == SysStringByteLen(b.bstrVal) && (length == 0 || std::memcmp(a.bstrVal, b.bstrVal, length) == 0)
                   ? 1
                   : 0;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: return a.punkVal == b.punkVal ? 1 : 0;
    // Decimals equal in amount but stored with different scales count as different.
    case VT_DECIMAL: return std::memcmp(&a, &b, kDecimalBytes) == 0 ? 1 : 0;  // overlays the variant's first bytes
    default: return -1;
    }
}

// Numbers as users type them, and currency text through the variant
// conversions.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/base/CodePage.h"
#include "toolkit/core/KTGlobalUtils.h"

namespace {

// Exponent digits beyond this cannot change the result: the value is
// already infinity or 0.
constexpr long kExponentCap = 100000;

// A fixed list does not depend on the C locale and, unlike isspace, accepts negative char values
// such as UTF-8 bytes.
bool IsTypedSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Suffixes are lower case. An upper-case one stays in the text and makes the scan invalid, so
// "12L" ends as VT_ERROR.
VARTYPE SuffixType(char c)
{
    switch (c) {
    case 's': return VT_I2;
    case 'l': return VT_I4;
    case 'b': return VT_UI1;
    case 'f': return VT_R4;
    default: return VT_EMPTY;
    }
}

// Sign and exponent sign are kept apart from the digits, so exponent is a magnitude. An invalid
// mark does not discard the digits read so far; ValueOf still turns them into a number.
struct TypedNumber {
    std::string digits;      // integer digits, then "." and fraction digits
    long exponent = 0;
    bool negative = false;
    bool negativeExponent = false;
    bool fraction = false;
    bool exponentSeen = false;
    bool invalid = false;
};

// Splits the text in one pass without computing the value. With "," as separator, "-1,5e3" gives
// digits "1.5", exponent 3 and negative set, which ValueOf turns into -1500. With null separators
// a "." is an invalid character.
TypedNumber ScanTypedNumber(const std::string& text, const char* separators)
{
    TypedNumber n;
    bool valueStillZero = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-') {
            // A minus belongs to the number when it is the very first character and to the
            // exponent once an e was seen; anywhere else it makes the text invalid.
            if (i == 0 && valueStillZero)
                n.negative = true;
            else if (n.exponentSeen)
                n.negativeExponent = true;
            else
                n.invalid = true;
        } else if (c == '+') {
            continue;
        } else if (separators != nullptr && c != '\0' && std::strchr(separators, c) != nullptr) {
            // A second separator, or one inside the exponent, stops the scan; the digits before it
            // still count.
            if (n.fraction || n.exponentSeen) {
                n.invalid = true;
                break;
            }
            n.fraction = true;
            // Whatever separator was typed is stored as ".", the one form from_chars understands.
            n.digits += '.';
        } else if (c == 'e' || c == 'E') {
            if (n.exponentSeen) n.invalid = true;
            n.exponentSeen = true;
        } else if (c >= '0' && c <= '9') {
            if (c != '0') valueStillZero = false;
            if (n.exponentSeen)
                n.exponent = std::min(n.exponent * 10 + (c - '0'), kExponentCap);
            else
                n.digits += c;
        } else {
            n.invalid = true;
            break;
        }
    }
    return n;
}

double ValueOf(const TypedNumber& n)
{
    // The digits are completed to a form that from_chars reads whole: none at all becomes "0",
    // ".5" becomes "0.5" and "5." becomes "5".
    std::string text = n.digits.empty() || n.digits == "." ? std::string("0") : n.digits;
    if (text.front() == '.') text.insert(text.begin(), '0');
    if (text.back() == '.') text.pop_back();
    if (n.exponent != 0) text += "e" + std::string(n.negativeExponent ? "-" : "") + std::to_string(n.exponent);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On overflow or underflow from_chars leaves value untouched, so the result is chosen by the
    // exponent's sign: "1e999" gives infinity and "1e-999" gives 0.
    if (error == std::errc::result_out_of_range)
        value = n.negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
    return n.negative ? -value : value;
}

}  // namespace

// Blank or null text returns the default with VT_EMPTY. Otherwise a number is returned even when
// the type is VT_ERROR, so a caller has to check the type to notice bad input. The type is not a
// range check: "300b" gives VT_UI1 and the value 300.
double CKTGlobalUtils::ParseTypedNumber(LPCSTR text, VARTYPE* type, double defaultValue, LPCSTR decimalSeparators)
{
    if (type != nullptr) *type = VT_EMPTY;
    std::string trimmed = text != nullptr ? text : "";
    while (!trimmed.empty() && IsTypedSpace(trimmed.back())) trimmed.pop_back();
    std::size_t first = 0;
    while (first < trimmed.size() && IsTypedSpace(trimmed[first])) ++first;
    trimmed.erase(0, first);
    if (trimmed.empty()) return defaultValue;

    VARTYPE wanted = VT_EMPTY;
    // Suffixes are recognised when the caller asks for a type. Without one, "5s" still returns 5,
    // because the scan stops at the s.
    if (type != nullptr) {
        wanted = VT_I4;
        const VARTYPE suffix = SuffixType(trimmed.back());
        if (suffix != VT_EMPTY) {
            wanted = suffix;
            trimmed.pop_back();
        }
    }
    const TypedNumber scanned = ScanTypedNumber(trimmed, decimalSeparators);
    // An exponent overrides the suffix, so "1e3f" is VT_R8. A fraction does the same below except
    // with f: "1.5s" is VT_R8, "1.5f" stays VT_R4.
    if (scanned.exponentSeen) wanted = VT_R8;
    if (type != nullptr) {
        if (scanned.invalid)
            *type = VT_ERROR;
        else if (scanned.fraction && wanted != VT_R4)
            *type = VT_R8;
        else
            *type = wanted;
    }
    return ValueOf(scanned);
}

namespace {

// The text (null or empty: "0") changed to the variant type; FALSE when
// the conversion fails. The caller clears result.
BOOL ChangeTextTo(LPCSTR text, VARTYPE type, VARIANT& result)
{
    VARIANT source;
    VariantInit(&source);
    // The result is initialised before the first return, so clearing it is valid after a failure
    // too.
    VariantInit(&result);
    if (FAILED(VariantSetUtf8(&source, text != nullptr && *text != '\0' ? text : "0"))) return FALSE;
    const HRESULT changed = VariantChangeType(&result, &source, 0, type);
    // The source owns its string and is cleared whether or not the conversion worked, which is why
    // the outcome is kept in a variable first.
    VariantClear(&source);
    return SUCCEEDED(changed);
}

// The variant (cleared afterwards) as UTF-8 text; FALSE when it has none.
BOOL ChangeToText(VARIANT& source, CString& text)
{
    VARIANT result;
    VariantInit(&result);
    const HRESULT changed = VariantChangeType(&result, &source, 0, VT_BSTR);
    VariantClear(&source);
    if (FAILED(changed)) return FALSE;
    // Passing the length explicitly keeps the terminator out of the byte count. The first
    // conversion call measures, the second writes; an empty string skips the second and gives
    // empty text.
    const int length = static_cast<int>(SysStringLen(result.bstrVal));
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, result.bstrVal, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, result.bstrVal, length, utf8.data(), bytes, nullptr, nullptr);
    VariantClear(&result);
    text = CString(utf8.data(), static_cast<int>(utf8.size()));
    return TRUE;
}

}  // namespace

// On failure value keeps what it held. A CY counts ten-thousandths, so "12" is stored as 120000;
// null or empty text gives 0.
BOOL CKTGlobalUtils::TextToCurrency(LPCSTR text, CY& value)
{
    VARIANT result;
    if (!ChangeTextTo(text, VT_CY, result)) return FALSE;
    value = result.cyVal;
    VariantClear(&result);
    return TRUE;
}

BOOL CKTGlobalUtils::CurrencyToText(CString& text, const CY& value)
{
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_CY;
    source.cyVal = value;
    return ChangeToText(source, text);
}

BOOL CKTGlobalUtils::TextToDecimal(LPCSTR text, DECIMAL& value)
{
    VARIANT result;
    if (!ChangeTextTo(text, VT_DECIMAL, result)) return FALSE;
    value = VariantDecimal(result);
    VariantClear(&result);
    return TRUE;
}

// The value travels in a variant that ChangeToText clears. When the conversion fails, text is left
// unchanged.
BOOL CKTGlobalUtils::DecimalToText(CString& text, const DECIMAL& value)
{
    VARIANT source;
    VariantSetDecimal(&source, value);
    return ChangeToText(source, text);
}

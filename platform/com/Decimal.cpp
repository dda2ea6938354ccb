/*
 * Converts between text, DECIMAL and double, and moves a DECIMAL in and out of a VARIANT. On the
 * way in, Scan splits the text into mantissa, scale and exponent in a Scanned record;
 * DecimalFromText then rounds, folds the exponent into the scale and packs the result. Arithmetic
 * runs in 128 bits, so a 96-bit mantissa can be multiplied by ten before it is checked against the
 * limit. On the way out, MantissaOf joins the high and low parts again.
 */
#include "platform/com/Decimal.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

using Wide = unsigned __int128;

constexpr Wide kMantissaLimit = Wide(1) << 96;  // first value that does not fit
constexpr int kMaxExponentDigits = 6;           // beyond: certainly out of range

Wide MantissaOf(const DECIMAL& decimal)
{
    return (Wide(decimal.Hi32) << 64) | decimal.Lo64;
}

// Divides by ten, rounding half to even; sticky tells whether digits already
// dropped were non-zero.
Wide DivideByTenRounded(Wide mantissa, bool& sticky)
{
    const int digit = static_cast<int>(mantissa % 10);
    Wide quotient = mantissa / 10;
    // 25 gives 2 and 35 gives 4, but 25 with sticky set gives 3, because the value is then above
    // the half.
    const bool roundUp = digit > 5 || (digit == 5 && (sticky || (quotient & 1) != 0));
    sticky = sticky || digit != 0;
    return roundUp ? quotient + 1 : quotient;
}

struct Scanned {
    bool negative = false;
    Wide mantissa = 0;
    int scale = 0;          // digits kept after the point
    bool sticky = false;    // fraction digits dropped were non-zero
    int droppedDigit = -1;  // the first fraction digit that did not fit
    long exponent = 0;
    bool overflow = false;  // the integer part does not fit
};

bool Scan(const std::string& text, Scanned* out)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t end = text.size();
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (i < end && (text[i] == '+' || text[i] == '-')) out->negative = text[i++] == '-';
    bool digits = false, point = false;
    for (; i < end; ++i) {
        const char c = text[i];
        // A second point is not a digit, so it ends the loop and a later check rejects the text.
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        digits = true;
        const int digit = c - '0';
        const Wide grown = out->mantissa * 10 + digit;
        if (point && (out->scale >= DEC_MAX_SCALE || grown >= kMantissaLimit)) {
            if (out->droppedDigit < 0)
                out->droppedDigit = digit;
            else
                out->sticky = out->sticky || digit != 0;
            continue;
        }
        // An integer digit past 96 bits fails here, before any exponent is read, so a negative
        // exponent does not help.
        if (grown >= kMantissaLimit) {
            out->overflow = true;
            return false;
        }
        out->mantissa = grown;
        if (point) ++out->scale;
    }
    if (!digits) return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        int count = 0;
        // All exponent digits are consumed but only the first six are added up, so a long run
        // cannot overflow the long.
        for (; i < end && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            if (++count <= kMaxExponentDigits) out->exponent = out->exponent * 10 + (text[i] - '0');
        if (count == 0) return false;
        if (count > kMaxExponentDigits) out->exponent = 1000000;
        if (negativeExponent) out->exponent = -out->exponent;
    }
    return i == end;
}

}  // namespace

DECIMAL VariantDecimal(const VARIANT& value)
{
    DECIMAL decimal;
    std::memcpy(&decimal, &value, sizeof decimal);
    decimal.wReserved = 0;
    return decimal;
}

void VariantSetDecimal(VARIANT* value, const DECIMAL& decimal)
{
    // VariantInit frees nothing, so a variant that holds a value must be cleared by the caller
    // beforehand. The type is set last because the copy overwrites it with wReserved.
    VariantInit(value);
    std::memcpy(static_cast<void*>(value), &decimal, sizeof decimal);
    value->vt = VT_DECIMAL;
}

HRESULT DecimalFromText(const std::string& text, DECIMAL* decimal)
{
    Scanned scanned;
    if (!Scan(text, &scanned)) return scanned.overflow ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
    Wide mantissa = scanned.mantissa;
    bool sticky = scanned.sticky;
    if (scanned.droppedDigit >= 0) {
        // Round on the first dropped digit, half to even.
        const bool roundUp = scanned.droppedDigit > 5 ||
                             (scanned.droppedDigit == 5 && (sticky || (mantissa & 1) != 0));
        sticky = true;
        if (roundUp) mantissa += 1;
        // 79228162514264337593543950335.5 rounds up to 2^96 with no fraction digit to give up, so
        // it overflows. With fraction digits, one is rounded away and the scale drops by one.
        if (mantissa >= kMantissaLimit) {
            if (scanned.scale == 0) return DISP_E_OVERFLOW;
            bool more = false;
            mantissa = DivideByTenRounded(mantissa, more);
            --scanned.scale;
        }
    }
    // For 1.5e-3 the mantissa is 15, the scale 1 and the exponent -3, which gives scale 4, or
    // 0.0015.
    long scale = scanned.scale - scanned.exponent;
    // Bounded: each pass moves the scale one step towards 0..28.
    for (int guard = 0; scale < 0 && guard <= DEC_MAX_SCALE + 1; ++guard, ++scale) {
        // 0e50 stops here with scale 0; otherwise the guard would run out with the scale still
        // negative and report an overflow.
        if (mantissa == 0) {
            scale = 0;
            break;
        }
        mantissa *= 10;
        if (mantissa >= kMantissaLimit) return DISP_E_OVERFLOW;
    }
    if (scale < 0) return DISP_E_OVERFLOW;
    // A mantissa has at most 29 digits, so at scale 69 or more the value rounds to zero at 28
    // places.
    if (scale > DEC_MAX_SCALE + 40) {
        mantissa = 0;  // far below the smallest step
        scale = DEC_MAX_SCALE;
    }
    for (; scale > DEC_MAX_SCALE; --scale) mantissa = DivideByTenRounded(mantissa, sticky);
    std::memset(decimal, 0, sizeof *decimal);
    decimal->scale = static_cast<BYTE>(scale);
    decimal->sign = scanned.negative && mantissa != 0 ? DECIMAL_NEG : 0;
    decimal->Hi32 = static_cast<ULONG>(mantissa >> 64);
    decimal->Lo64 = static_cast<ULONGLONG>(mantissa);
    return S_OK;
}

std::string DecimalToText(const DECIMAL& decimal)
{
    Wide mantissa = MantissaOf(decimal);
    std::string digits;
    for (int guard = 0; mantissa != 0 && guard < 40; ++guard) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(mantissa % 10)));
        mantissa /= 10;
    }
    const size_t scale = decimal.scale <= DEC_MAX_SCALE ? decimal.scale : DEC_MAX_SCALE;
    // Mantissa 15 at scale 4 is padded to 00015, which splits into 0 and 0015. A zero mantissa
    // produced no digits at all and gets its 0 here too.
    if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - scale);
    std::string fraction = digits.substr(digits.size() - scale);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string text = fraction.empty() ? whole : whole + "." + fraction;
    if ((decimal.sign & DECIMAL_NEG) != 0 && text != "0") text.insert(0, "-");
    return text;
}

double DecimalToDouble(const DECIMAL& decimal)
{
    const int scale = decimal.scale <= DEC_MAX_SCALE ? decimal.scale : DEC_MAX_SCALE;
    // A double holds 53 significant bits, so a larger mantissa may lose its low digits.
    const double value = static_cast<double>(MantissaOf(decimal)) / std::pow(10.0, scale);
    return (decimal.sign & DECIMAL_NEG) != 0 ? -value : value;
}

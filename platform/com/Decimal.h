// The automation decimal: a 96-bit unsigned integer, a sign and a power of
// ten (0-28) to divide it by. Held in a VARIANT of type VT_DECIMAL, it
// overlays the whole variant, its reserved first word being the type.
// Text conversions are exact and use '.' as the separator, as the
// currency's do; VariantChangeType converts to and from it.
#pragma once

#include <string>

#include "platform/com/Variant.h"

#define DECIMAL_NEG ((BYTE)0x80)
#define DEC_MAX_SCALE 28

typedef struct tagDEC {
    USHORT wReserved;  // the variant's type when held in one
    union {
        struct {
            BYTE scale;  // digits after the point
            BYTE sign;   // DECIMAL_NEG or 0
        };
        USHORT signscale;
    };
    ULONG Hi32;
    union {
        struct {
            ULONG Lo32;
            ULONG Mid32;
        };
        ULONGLONG Lo64;
    };
} DECIMAL;

static_assert(sizeof(DECIMAL) == 16 && sizeof(DECIMAL) <= sizeof(VARIANT), "a decimal overlays a variant");

// The decimal a VT_DECIMAL variant holds, and a variant holding one.
DECIMAL VariantDecimal(const VARIANT& value);
void VariantSetDecimal(VARIANT* value, const DECIMAL& decimal);

// Text of digits with an optional sign, one '.' and an exponent ("1.5e-3").
// Fraction digits beyond 28 places or 96 bits round half to even;
// DISP_E_OVERFLOW when the integer part does not fit, DISP_E_TYPEMISMATCH
// for anything that is not a number.
HRESULT DecimalFromText(const std::string& text, DECIMAL* decimal);
// The shortest exact text: no trailing fraction zeros, no "-0".
std::string DecimalToText(const DECIMAL& decimal);
double DecimalToDouble(const DECIMAL& decimal);

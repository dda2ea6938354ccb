// Colour of device-independent drawing: four doubles, nominally 0..1,
// alpha 1 opaque. All four 0 is the empty colour ("no colour"): every
// colour operation leaves it alone and reports no change. The named-colour
// tables are built on first use on the user-interface thread, without a lock.
#pragma once

#include <afx.h>

#include "platform/mfc/Array.h"

struct CKTColor {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 0.0;

    CKTColor() = default;
    CKTColor(double red, double green, double blue, double alpha = 1.0) : r(red), g(green), b(blue), a(alpha) {}

    // r, g, b are the bytes / 255 in single precision.
    static CKTColor FromColorRef(COLORREF color, double alpha = 1.0);
    // 0xRRGGBB, opaque.
    static CKTColor FromRgbValue(DWORD rrggbb);

    bool IsEmpty() const { return r == 0.0 && g == 0.0 && b == 0.0 && a == 0.0; }
    // Exact comparison; a NaN component compares unequal.
    bool operator==(const CKTColor& other) const = default;

    // Rounded half up and clamped per component; alpha is dropped.
    COLORREF ToColorRef() const;

    // The operations below return whether the colour changed.
    BOOL Invert();
    // amount is clamped to 0..2: 1 is the luminance grey, 0 black.
    BOOL Desaturate(double amount);
    BOOL ReplaceColor(const CKTColor& from, const CKTColor& to);
    // HLS lightness and saturation times (1 + ratio), each capped at 1; a
    // negative ratio darkens.
    BOOL MakeLighter(double ratio);
    // HLS lightness and saturation times max(0, 1 - ratio); a negative ratio lightens.
    BOOL MakeDarker(double ratio);
    // Hue and saturation kept, HLS lightness replaced.
    BOOL SetLightness(double lightness);
    // A black-or-white contrast colour for this one (light colours give
    // black); alpha becomes 1. A transparent colour is left alone.
    BOOL MakeGrayscale();
    // Shifts a colour whose hue is near from's (around the colour circle) by
    // the HLS difference from -> to; keepLightness keeps the own lightness
    // when to's hue is above one half.
    BOOL Recolor(const CKTColor& from, const CKTColor& to, BOOL keepLightness);
    // ratio 1 keeps this colour, 0 gives the other; the empty colour is not special.
    void BlendWith(const CKTColor& other, double ratio);

    BOOL IsDark() const;
    BOOL IsLight() const;
    BOOL IsVeryLight() const;

    // r, g, b, a as four 8-byte doubles, either direction.
    void Serialize(CArchive& archive);

    // Display name of a named colour, else "r:xx, g:xx, b:xx"; see the source.
    CString ToString() const;

    // The 140 named colours in the colour pickers' order. Built on first call;
    // the caller reads the list and does not own it.
    static const CArray<COLORREF>& GetNamedColors();
    static void AddNamedColor(DWORD rrggbb, LPCSTR name);
    // The display name of a named colour with this exact COLORREF; does not
    // build the tables.
    static BOOL LookupColorName(COLORREF color, CString& displayName);
    // Colour keyword as written in documents ("LightGrey", "fuchsia"), case
    // ignored. Gives the standard keyword values, also where the pickers'
    // list holds a shifted entry to keep its colours distinct.
    static BOOL FromName(LPCSTR name, CKTColor& color);
};

// "MidnightBlue" -> "Midnight Blue": a space before every upper-case letter
// but the first character.
CString KTColorDisplayName(LPCSTR camelCaseName);

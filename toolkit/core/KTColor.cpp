/*
 * Implements a colour of four double components and the changes brushes make to it. Most changes
 * go through a rounded 8-bit COLORREF, with CKTDrawManager doing the lightness and hue arithmetic,
 * and then put the alpha back; blending works on the doubles directly. The operations that return
 * BOOL leave an empty colour alone and answer FALSE, which callers use to decide whether a native
 * object is out of date.
 */
#include "toolkit/core/KTColor.h"

#include <algorithm>
#include <cmath>

#include "platform/mfc/Archive.h"
#include "toolkit/core/DrawManager.h"

namespace {

constexpr double kByteMax = 255.0;
// Limits on the 0 to 255 scale of Luminance. Values from 143 to 178 are neither dark nor light.
constexpr int kDarkLuminanceLimit = 143;
constexpr int kLightLuminanceLimit = 178;
constexpr int kVeryLightLuminanceLimit = 230;
// HLS lightness from which the contrast colour of MakeGrayscale is black.
constexpr double kGrayscaleBlackFrom = 0.87;

// Half up: x - trunc(x - 0.5) >= 0.5 selects trunc(x + 0.5). Out-of-range
// and NaN components clamp instead of overflowing the conversion.
BYTE RoundComponentToByte(double component)
{
    const double scaled = component * kByteMax;
    // Written as a negated test so that NaN, which fails every comparison, also ends up as 0.
    if (!(scaled > 0.0)) return 0;
    if (scaled >= kByteMax) return 255;
    // 127.5 gives 127.5 - 127 = 0.5 and so becomes 128. The second branch is taken only below 0.5,
    // where it yields 0.
    const double rounded =
        (scaled - std::trunc(scaled - 0.5) >= 0.5) ? std::trunc(scaled + 0.5) : std::trunc(scaled - 0.5);
    return static_cast<BYTE>(std::clamp(rounded, 0.0, kByteMax));
}

double ByteToComponent(BYTE value)
{
    // Divided as float, so the result can differ in the last digits from FromRgbValue, which
    // divides as double. Both round back to the same byte.
    return static_cast<double>(static_cast<float>(value) / 255.0f);
}

// Cuts instead of rounding: 0.5 gives 127 here but 128 in RoundComponentToByte.
int TruncatedByte(double component)
{
    const double scaled = component * kByteMax;
    if (!(scaled > 0.0)) return 0;
    return static_cast<int>(std::min(scaled, kByteMax));
}

int Luminance(COLORREF color)
{
    // The weights add up to 1000, so white gives 255. Pure green gives 149, neither dark nor
    // light.
    return (GetRValue(color) * 299 + GetGValue(color) * 587 + GetBValue(color) * 114) / 1000;
}

}  // namespace

CKTColor CKTColor::FromColorRef(COLORREF color, double alpha)
{
    return {ByteToComponent(GetRValue(color)), ByteToComponent(GetGValue(color)),
            ByteToComponent(GetBValue(color)), alpha};
}

CKTColor CKTColor::FromRgbValue(DWORD rrggbb)
{
    // Red is in the high byte, the reverse of a COLORREF: 0xFF0000 is red here but blue there.
    return {((rrggbb >> 16) & 0xFF) / kByteMax, ((rrggbb >> 8) & 0xFF) / kByteMax, (rrggbb & 0xFF) / kByteMax, 1.0};
}

COLORREF CKTColor::ToColorRef() const
{
    return RGB(RoundComponentToByte(r), RoundComponentToByte(g), RoundComponentToByte(b));
}

BOOL CKTColor::Invert()
{
    if (IsEmpty()) return FALSE;
    const COLORREF color = ToColorRef();
    *this = FromColorRef(RGB(255 - GetRValue(color), 255 - GetGValue(color), 255 - GetBValue(color)), a);
    return TRUE;
}

// The amount scales the brightness of the grey and is not a mix with the old colour: 0 gives
// black, 1 the plain grey, and 2 or more doubles it up to 255. Pure red at 1 becomes 76.
BOOL CKTColor::Desaturate(double amount)
{
    if (IsEmpty()) return FALSE;
    const double factor = amount > 0.0 ? std::min(amount, 2.0) : 0.0;
    const COLORREF color = ToColorRef();
    const double grey = (0.299 * GetRValue(color) + 0.587 * GetGValue(color) + 0.114 * GetBValue(color)) * factor;
    const BYTE level = static_cast<BYTE>(std::clamp(grey, 0.0, kByteMax));
    *this = FromColorRef(RGB(level, level, level), a);
    return TRUE;
}

BOOL CKTColor::MakeLighter(double ratio)
{
    if (IsEmpty()) return FALSE;
    // The sign is flipped on the way, so the two methods cannot keep calling each other.
    if (ratio < 0.0) return MakeDarker(-ratio);
    *this = FromColorRef(CKTDrawManager::LightenColor(ToColorRef(), ratio, FALSE), a);
    return TRUE;
}

BOOL CKTColor::MakeDarker(double ratio)
{
    if (IsEmpty()) return FALSE;
    if (ratio < 0.0) return MakeLighter(-ratio);
    *this = FromColorRef(CKTDrawManager::DarkenColor(ToColorRef(), ratio, FALSE), a);
    return TRUE;
}

BOOL CKTColor::SetLightness(double lightness)
{
    if (IsEmpty()) return FALSE;
    *this = FromColorRef(CKTDrawManager::ColorWithLightness(ToColorRef(), lightness), a);
    return TRUE;
}

// Yields opaque black for a very light colour and opaque white for the rest, not a shade of grey.
BOOL CKTColor::MakeGrayscale()
{
    if (IsEmpty() || a == 0.0) return FALSE;
    CKTColor opaque = *this;
    const double brightest = std::max({r, g, b});
    // Scales a partly transparent colour until its brightest component equals its alpha: (1, 0.5,
    // 0) at alpha 0.5 becomes (0.5, 0.25, 0). The min calls catch rounding above that limit.
    if (a != 1.0 && brightest > a) {
        const double scale = a / brightest;
        opaque.r = std::min(a, r * scale);
        opaque.g = std::min(a, g * scale);
        opaque.b = std::min(a, b * scale);
    }
    double hue, saturation, lightness;
    CKTDrawManager::RgbToHls(opaque.ToColorRef(), hue, saturation, lightness);
    const double level = lightness >= kGrayscaleBlackFrom ? 0.0 : 1.0;
    *this = CKTColor(level, level, level, 1.0);
    return TRUE;
}

// Shifts the colour by the difference between the two given ones, so shades near the first stay
// distinct. From hue 0.1 to 0.6, a colour of hue 0.12 moves to 0.62, provided it lies within the
// tolerance.
BOOL CKTColor::Recolor(const CKTColor& from, const CKTColor& to, BOOL keepLightness)
{
    if (IsEmpty()) return FALSE;
    double h1, s1, l1, h2, s2, l2, h, s, l;
    CKTDrawManager::RgbToHls(from.ToColorRef(), h1, s1, l1);
    CKTDrawManager::RgbToHls(to.ToColorRef(), h2, s2, l2);
    CKTDrawManager::RgbToHls(ToColorRef(), h, s, l);
    if (CKTDrawManager::HueDistance(h1, h) >= CKTDrawManager::RecolorHueTolerance) return FALSE;
    const double hue = CKTDrawManager::WrapHue(h + (h2 - h1));
    const double saturation = std::clamp(s + (s2 - s1), 0.0, 1.0);
    // Keeping the lightness takes effect only when the target hue is above 0.5; otherwise the
    // lightness shifts as well.
    const double lightness = (keepLightness && h2 > 0.5) ? l : std::clamp(l + (l2 - l1), 0.0, 1.0);
    *this = FromColorRef(CKTDrawManager::HlsToRgb(hue, lightness, saturation), a);
    return TRUE;
}

BOOL CKTColor::ReplaceColor(const CKTColor& from, const CKTColor& to)
{
    if (IsEmpty()) return FALSE;
    // Matches on rounded bytes, so tiny differences do not matter. The alpha is neither compared
    // nor replaced.
    if (ToColorRef() != from.ToColorRef()) return FALSE;
    r = to.r;
    g = to.g;
    b = to.b;
    return TRUE;
}

void CKTColor::BlendWith(const CKTColor& other, double ratio)
{
    // The ratio is this colour's share; a negative or NaN ratio takes the other colour entirely.
    const double keep = ratio > 0.0 ? std::min(ratio, 1.0) : 0.0;
    const auto mix = [keep](double mine, double theirs) { return theirs * (1.0 - keep) + mine * keep; };
    r = mix(r, other.r);
    g = mix(g, other.g);
    b = mix(b, other.b);
    a = mix(a, other.a);
}

BOOL CKTColor::IsDark() const
{
    return !IsEmpty() && Luminance(ToColorRef()) < kDarkLuminanceLimit;
}

BOOL CKTColor::IsLight() const
{
    return !IsEmpty() && Luminance(ToColorRef()) > kLightLuminanceLimit;
}

BOOL CKTColor::IsVeryLight() const
{
    return !IsEmpty() && Luminance(ToColorRef()) >= kVeryLightLuminanceLimit;
}

CString CKTColor::ToString() const
{
    if (IsEmpty()) return CString();
    if (a == 0.0) return CString("Empty");
    CString suffix;
    // The percentage is cut, not rounded, so 0.999 shows as 99%.
    if (a != 1.0) suffix.Format(" ,a: %d%%", std::isnan(a) ? 0 : static_cast<int>(std::trunc(std::clamp(a, 0.0, 1.0) * 100.0)));
    CString body;
    // The name is looked up by rounded bytes while the hex text uses cut ones: an unnamed colour
    // with red 0.5 is looked up as 128 and printed as 7f.
    if (!LookupColorName(ToColorRef(), body))
        body.Format("r:%02x, g:%02x, b:%02x", TruncatedByte(r), TruncatedByte(g), TruncatedByte(b));
    return body + suffix;
}

// Loading overwrites the components one after another, so a caller that must survive a short
// archive should load into a temporary colour, as CKTBrush does.
void CKTColor::Serialize(CArchive& archive)
{
    if (archive.IsStoring())
        archive << r << g << b << a;
    else
        archive >> r >> g >> b >> a;
}

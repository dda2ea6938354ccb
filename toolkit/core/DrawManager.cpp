/*
 * Creates pixel buffers, puts them onto a DC and does the colour arithmetic. A painter passed to
 * PaintThroughBufferDc fills a temporary 32-bit buffer, which then reaches m_dc as a plain copy or
 * through AlphaBlendBuffer. Most colour changes convert to hue, lightness and saturation, alter
 * one or more of them and convert back. Mind the argument order: RgbToHls hands out hue,
 * saturation, lightness, while HlsToRgb takes hue, lightness, saturation.
 */
#include "toolkit/core/DrawManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "toolkit/core/ImageStoreEntry.h"
#include "toolkit/core/KTGlobalData.h"

namespace {
constexpr COLORREF kNoColor = COLORREF(-1);
// Luminances from 143 to 178 are neither dark nor light, so IsDarkColor and IsLightColor can both
// be false.
constexpr int kDarkBelow = 143;
constexpr int kLightAbove = 178;
constexpr int kVeryLightFrom = 230;

HBITMAP CreateDibSection(CSize size, WORD bitsPerPixel, DWORD imageSize, LPVOID* bits)
{
    // Cleared before the first check, so that a caller finds null after each kind of failure.
    if (bits)
        *bits = nullptr;
    // A negative height is let through, because it asks Windows for a top-down section.
    if (size.cx <= 0 || size.cy == 0)
        return nullptr;
    BITMAPINFO info{};
    BITMAPINFOHEADER& h = info.bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = size.cx;
    h.biHeight = size.cy;
    h.biPlanes = 1;
    h.biBitCount = bitsPerPixel;
    h.biCompression = BI_RGB;
    h.biSizeImage = imageSize;
    void* pixels = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (bitmap && pixels && bits)
        *bits = pixels;
    return bitmap;
}

int Clamp255(double v)
{
    // Truncates; callers that want rounding add 0.5 first.
    return v < 0 ? 0 : (v > 255 ? 255 : int(v));
}

// One component of the hue-based inverse conversion (hue as a fraction of a turn).
double HlsChannel(double m1, double m2, double h)
{
    // One turn at most is added or taken away, so h must lie within -1..2. A hue of 0..1 shifted
    // by a third of a turn does.
    if (h < 0)
        h += 1;
    else if (h > 1)
        h -= 1;
    // m1 is the lowest and m2 the highest component. Pure red (m1 0, m2 1, hue 0) asks for red at
    // 1/3, which falls in the m2 plateau and gives 1, and for green at 0, which gives m1, or 0.
    if (h * 6 < 1)
        return m1 + (m2 - m1) * h * 6;
    if (h * 2 < 1)
        return m2;
    if (h * 3 < 2)
        return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6;
    return m1;
}

// The same curve as HlsChannel with a sixth of a turn written as 60 degrees, computed in single
// precision.
float HlsDegreesChannel(float m1, float m2, float h)
{
    if (h > 360)
        h -= 360;
    else if (h < 0)
        h += 360;
    if (h < 60)
        return m1 + (m2 - m1) * h / 60;
    if (h < 180)
        return m2;
    if (h < 240)
        return m1 + (m2 - m1) * (240 - h) / 60;
    return m1;
}

BYTE ToByte(double unit)
{
    // The mask wraps instead of clamping, so lightness and saturation must already be within 0..1
    // when they reach HlsToRgb.
    return BYTE(int(unit * 255) & 0xFF);
}
}  // namespace

CKTDrawManager::CKTDrawManager(CDC& dc) : m_dc(dc)
{
}

CKTDrawManager::~CKTDrawManager() = default;

HBITMAP CKTDrawManager::CreateDibSection32(CSize size, LPVOID* bits)
{
    const LONG height = size.cy < 0 ? -size.cy : size.cy;
    return CreateDibSection(size, 32, DWORD(size.cx > 0 ? size.cx : 0) * DWORD(height), bits);
}

HBITMAP CKTDrawManager::CreateDibSection24(CSize size, LPVOID* bits)
{
    // An image size of 0 is allowed for uncompressed bitmaps. Rows of 24-bit pixels are padded to
    // four bytes, so width times three is not always the row length.
    return CreateDibSection(size, 24, 0, bits);
}

void CKTDrawManager::AlphaBlendBuffer(CDC& target, const CRect& destination, CDC& source, const CRect& sourceRect,
                                      BYTE constantAlpha)
{
    const KTAlphaBlendProc blend = KTImageStoreAlphaBlend();
    if (blend && !globalData.bLegacyPlatformB) {
        // With AC_SRC_ALPHA the source colours must be premultiplied by their alpha; constantAlpha
        // then scales the whole picture.
        const BLENDFUNCTION bf{AC_SRC_OVER, 0, constantAlpha, AC_SRC_ALPHA};
        blend(target.GetSafeHdc(), destination.left, destination.top, destination.Width(), destination.Height(),
              source.GetSafeHdc(), sourceRect.left, sourceRect.top, sourceRect.Width(), sourceRect.Height(), bf);
        return;
    }
    // Without blending this is a plain copy: pixel alpha and constantAlpha have no effect, so the
    // source must already hold the background.
    if (destination.Width() == sourceRect.Width() && destination.Height() == sourceRect.Height())
        target.BitBlt(destination.left, destination.top, destination.Width(), destination.Height(), &source,
                      sourceRect.left, sourceRect.top, SRCCOPY);
    else
        target.StretchBlt(destination.left, destination.top, destination.Width(), destination.Height(), &source,
                          sourceRect.left, sourceRect.top, sourceRect.Width(), sourceRect.Height(), SRCCOPY);
}

BOOL CKTDrawManager::PaintThroughBuffer(CRect rect, int minimumSize, BOOL copyOpaque, const BufferPainter& paint)
{
    return PaintThroughBufferDc(rect, minimumSize, copyOpaque,
                                [&paint](CDC&, DWORD* bits, int width, int height) { paint(bits, width, height); });
}

BOOL CKTDrawManager::PaintThroughBufferDc(CRect rect, int minimumSize, BOOL copyOpaque, const BufferDcPainter& paint)
{
    rect.NormalizeRect();
    const int width = rect.Width(), height = rect.Height();
    if (width <= 0 || height <= 0 || width < minimumSize || height < minimumSize)
        return FALSE;
    CDC memory;
    if (!memory.CreateCompatibleDC(&m_dc))
        return FALSE;
    CBitmap compatible;
    if (!compatible.CreateCompatibleBitmap(&m_dc, width, height))
        return FALSE;
    // The 32-bit buffer soon takes the place of this bitmap in the DC. What matters later is
    // previous, the DC's first bitmap, which has to go back in at the end.
    CBitmap* previous = memory.SelectObject(&compatible);
    LPVOID bits = nullptr;
    HBITMAP buffer = CreateDibSection32(CSize(width, height), &bits);
    if (!buffer || !bits) {
        memory.SelectObject(previous);
        if (buffer)
            ::DeleteObject(buffer);
        return FALSE;
    }
    ::SelectObject(memory.GetSafeHdc(), buffer);
    const bool blends = KTImageStoreAlphaBlend() && !globalData.bLegacyPlatformB;
    // The final step will be a plain copy when blending is not available, so the buffer starts
    // with the target's pixels and those the painter leaves alone keep the background.
    if (!blends)
        memory.BitBlt(0, 0, width, height, &m_dc, rect.left, rect.top, SRCCOPY);
    paint(memory, static_cast<DWORD*>(bits), width, height);
    if (copyOpaque)
        m_dc.BitBlt(rect.left, rect.top, width, height, &memory, 0, 0, SRCCOPY);
    else
        AlphaBlendBuffer(m_dc, rect, memory, CRect(0, 0, width, height), 255);
    // A bitmap cannot be deleted while it is selected into a DC, so the first one goes back before
    // the buffer is destroyed.
    memory.SelectObject(previous);
    ::DeleteObject(buffer);
    return TRUE;
}

// ---- colour arithmetic ----

int CKTDrawManager::ColorLuminance(COLORREF color)
{
    // The weights add up to 1000, so white gives exactly 255. Pure green gives 149 and is not
    // dark, while pure red gives 76 and is.
    return (GetRValue(color) * 299 + GetGValue(color) * 587 + GetBValue(color) * 114) / 1000;
}

BOOL CKTDrawManager::IsDarkColor(COLORREF color)
{
    return ColorLuminance(color) < kDarkBelow;
}

BOOL CKTDrawManager::IsLightColor(COLORREF color)
{
    return ColorLuminance(color) > kLightAbove;
}

BOOL CKTDrawManager::IsVeryLightColor(COLORREF color)
{
    return ColorLuminance(color) >= kVeryLightFrom;
}

COLORREF CKTDrawManager::InvertColor(COLORREF color)
{
    return RGB(255 - GetRValue(color), 255 - GetGValue(color), 255 - GetBValue(color));
}

void CKTDrawManager::RgbToHls(COLORREF color, double& hue, double& saturation, double& lightness)
{
    const double r = GetRValue(color) / 255.0, g = GetGValue(color) / 255.0, b = GetBValue(color) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    lightness = (mx + mn) / 2;
    // A grey has no hue, and the divisions by the component spread below would divide by zero.
    if (mx == mn) {
        saturation = 0;
        hue = 0;
        return;
    }
    const double d = mx - mn;
    // The divisor is the largest spread possible at this lightness, which keeps saturation within
    // 0..1. Pure blue has lightness 0.5 and spread 1, so 1 / (2 - 1 - 0) gives 1.
    saturation = lightness < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    double h;
    if (r == mx)
        h = (g - b) / d;
    else if (g == mx)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    // h counts sixths of a turn from red. Blue has 4 and becomes 0.667; RGB(255, 0, 128) has about
    // -0.5, becomes -0.084 and is wrapped to 0.916.
    hue = h / 6;
    if (hue < 0)
        hue += 1;
}

COLORREF CKTDrawManager::HlsToRgb(double hue, double lightness, double saturation)
{
    if (saturation == 0) {
        const BYTE v = ToByte(lightness);
        return RGB(v, v, v);
    }
    // m2 is the highest component and m1 the lowest, with the lightness halfway between. Lightness
    // 0.25 at full saturation gives 0.5 and 0.
    const double m2 = lightness <= 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    const double m1 = 2 * lightness - m2;
    return RGB(ToByte(HlsChannel(m1, m2, hue + 1.0 / 3.0)), ToByte(HlsChannel(m1, m2, hue)),
               ToByte(HlsChannel(m1, m2, hue - 1.0 / 3.0)));
}

COLORREF CKTDrawManager::HlsDegreesToRgb(double hue, double lightness, double saturation)
{
    // The hue is expected in 0..360, since the shifts by 120 degrees below are corrected by one
    // turn only.
    const float h = float(hue), l = float(lightness), s = float(saturation);
    if (s == 0) {
        const BYTE v = BYTE(int(l * 255));
        return RGB(v, v, v);
    }
    const float m2 = l <= 0.5f ? l * s + l : l + s - l * s;
    const float m1 = 2 * l - m2;
    return RGB(BYTE(int(HlsDegreesChannel(m1, m2, h + 120) * 255)), BYTE(int(HlsDegreesChannel(m1, m2, h) * 255)),
               BYTE(int(HlsDegreesChannel(m1, m2, h - 120) * 255)));
}

void CKTDrawManager::RgbToHsv(COLORREF color, double& hue, double& saturation, double& value)
{
    const double r = GetRValue(color) / 255.0, g = GetGValue(color) / 255.0, b = GetBValue(color) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    value = mx;
    // Black has neither saturation nor hue. The hue of -1 does no harm in HsvToRgb, which returns
    // on zero saturation before it looks at the hue.
    if (mx == 0) {
        saturation = 0;
        hue = -1;
        return;
    }
    saturation = (mx - mn) / mx;
    const double d = mx - mn;
    double h;
    if (d == 0)
        h = 1;  // a grey gets hue 60
    else if (r == mx)
        h = (g - b) / d;
    else if (g == mx)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    hue = h * 60;
    if (hue < 0)
        hue += 360;
}

COLORREF CKTDrawManager::HsvToRgb(double hue, double saturation, double value)
{
    // Rounds to the nearest byte, unlike HlsToRgb, which truncates.
    auto byte = [](double x) { return BYTE(Clamp255(x * 255 + 0.5)); };
    if (saturation == 0)
        return RGB(byte(value), byte(value), byte(value));
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 in the next step.
    const double wrapped = std::isfinite(hue) ? std::fmod(hue, 360.0) : 0.0;
    double degrees = wrapped < 0 ? wrapped + 360.0 : wrapped;
    if (degrees >= 360.0) degrees = 0.0;  // a tiny negative hue rounds up to a full turn
    const double h = degrees / 60;
    const double i = std::floor(h);
    const double f = h - i;
    // p is the lowest component, q falls and t rises across a sector. Hue 90 with saturation and
    // value 1 is sector 1 with f 0.5, so q is 0.5 and the result is RGB(128, 255, 0).
    const double p = value * (1 - saturation);
    const double q = value * (1 - f * saturation);
    const double t = value * (1 - (1 - f) * saturation);
    double r, g, b;
    switch (int(i)) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    default: r = value, g = p, b = q; break;  // sector 5 (6 only by rounding just below 360)
    }
    return RGB(byte(r), byte(g), byte(b));
}

COLORREF CKTDrawManager::DarkenColor(COLORREF color, double ratio, BOOL keepSaturation)
{
    // A ratio of 1 or more gives black instead of a negative lightness. White at 0.5 becomes
    // RGB(127, 127, 127).
    const double factor = std::max(0.0, 1 - ratio);
    double h, s, l;
    RgbToHls(color, h, s, l);
    return HlsToRgb(h, std::min(1.0, l * factor), keepSaturation ? s : std::min(1.0, s * factor));
}

COLORREF CKTDrawManager::LightenColor(COLORREF color, double ratio, BOOL keepSaturation)
{
    // Scaling cannot lighten black, whose lightness is 0. The ratio 0.1 has a fixed answer of 50;
    // the general rule below would give 26.
    if ((color & 0x00FFFFFFu) == 0 && ratio == 0.1)
        return RGB(50, 50, 50);
    double h, s, l;
    RgbToHls(color, h, s, l);
    // Near-black greys up to RGB(2, 2, 2) also take their grey from the ratio alone.
    if (h < 0.01 && s < 0.01 && l < 0.01) {
        const int g = std::clamp(RoundHalfUp(ratio * 255), 0, 255);
        return RGB(g, g, g);
    }
    const double factor = 1 + ratio;
    return HlsToRgb(h, std::min(1.0, l * factor), keepSaturation ? s : std::min(1.0, s * factor));
}

COLORREF CKTDrawManager::ColorWithLightness(COLORREF color, double lightness)
{
    double h, s, l;
    RgbToHls(color, h, s, l);
    return HlsToRgb(h, lightness, s);
}

COLORREF CKTDrawManager::SmartLightenColor(COLORREF color, BOOL preferDarker)
{
    if (color == kNoColor)
        return kNoColor;
    if (IsDarkColor(color))
        return preferDarker ? DarkenColor(color, 0.1, FALSE) : LightenColor(color, 0.1, FALSE);
    // There is little room left above a very light colour, so it steps down slightly instead.
    if (IsVeryLightColor(color))
        return DarkenColor(color, 0.025, FALSE);
    return LightenColor(color, 0.1, FALSE);
}

COLORREF CKTDrawManager::BlendColors(COLORREF first, COLORREF second, double ratio)
{
    // Ratio 0 gives the first colour and 1 the second; 100 and 200 at 0.25 give 125.
    auto mix = [ratio](int a, int b) { return Clamp255(std::min(255.0, a + (b - a) * ratio)); };
    return RGB(mix(GetRValue(first), GetRValue(second)), mix(GetGValue(first), GetGValue(second)),
               mix(GetBValue(first), GetBValue(second)));
}

COLORREF CKTDrawManager::ScaleColorPercent(COLORREF color, int percentage)
{
    // The product is formed in 64 bits, so a huge percentage is clamped rather than overflowing an
    // int.
    auto scale = [percentage](int c) { return int(std::clamp<long long>(c * (long long)percentage / 100, 0, 255)); };
    return RGB(scale(GetRValue(color)), scale(GetGValue(color)), scale(GetBValue(color)));
}

COLORREF CKTDrawManager::ScaleColorComponents(COLORREF color, double red, double green, double blue)
{
    auto scale = [](int x, double ratio) {
        if (x != 0)
            return Clamp255(x * ratio + 0.5);
        // A zero component would stay zero under multiplication, so the part of the ratio above 1
        // is taken of 255: 1.2 gives 51.
        return ratio > 1 ? Clamp255((ratio - 1) * 255 + 0.5) : 0;
    };
    return RGB(scale(GetRValue(color), red), scale(GetGValue(color), green), scale(GetBValue(color), blue));
}

COLORREF CKTDrawManager::MixColorsHsv(COLORREF first, COLORREF second, double lightnessFactor, int firstWeight,
                                      int secondWeight)
{
    // The weights need not add up to 100. Only a sum of zero is special, since it could not be
    // divided by.
    const int n = firstWeight + secondWeight;
    if (n == 0)
        return RGB(0, 0, 0);
    auto average = [&](int a, int b) { return std::clamp((a * firstWeight + b * secondWeight) / n, 0, 255); };
    const COLORREF mean = RGB(average(GetRValue(first), GetRValue(second)), average(GetGValue(first), GetGValue(second)),
                              average(GetBValue(first), GetBValue(second)));
    double hm, sm, vm, hb, sb, vb;
    RgbToHsv(mean, hm, sm, vm);
    RgbToHsv(second, hb, sb, vb);
    // The hue comes from the averaged colour, the saturation from the weighted mean, and the value
    // from the second colour alone.
    COLORREF result = HsvToRgb(hm, (secondWeight * sb + firstWeight * sm) / n, vb);
    if (lightnessFactor != 1) {
        double h, s, l;
        RgbToHls(result, h, s, l);
        result = HlsToRgb(h, std::min(1.0, l * lightnessFactor), s);
    }
    return result;
}

COLORREF CKTDrawManager::ContrastGray(COLORREF background, COLORREF other, double intensity)
{
    // One colour dark and the other not means they already contrast, and no grey is proposed.
    if (other != kNoColor && IsDarkColor(other) != IsDarkColor(background))
        return kNoColor;
    // An intensity outside the open range 0..1 means full contrast, white or black. 0.75 gives 191
    // on a dark background and 64 on others.
    const int v = intensity > 0 && intensity < 1 ? int(intensity * 255) : 255;
    if (IsDarkColor(background))
        return RGB(v, v, v);
    return RGB(255 - v, 255 - v, 255 - v);
}

BOOL CKTDrawManager::ColorsDifferEnough(COLORREF first, COLORREF second, double threshold)
{
    if (first == second)
        return FALSE;
    double ha, sa, la, hb, sb, lb;
    RgbToHls(first, ha, sa, la);
    RgbToHls(second, hb, sb, lb);
    // Lightness alone can settle the question; hues are compared only when it is close.
    if (std::fabs(la - lb) > threshold)
        return TRUE;
    const double hi = std::max(ha, hb), lo = std::min(ha, hb);
    if (hi - lo < threshold)
        return FALSE;
    return std::fabs(1 - hi - lo) >= 2 * threshold;
}

int CKTDrawManager::RoundHalfUp(double value)
{
    // Not a number gives 0; values beyond an int end at its limits.
    if (std::isnan(value)) return 0;
    // The margin of one at both ends leaves room to add or subtract the half below without leaving
    // the int range.
    value = std::clamp(value, double(INT_MIN) + 1.0, double(INT_MAX) - 1.0);
    // Halves go towards positive infinity, also below zero: -2.5 gives a = -3, the remainder is
    // 0.5, and the result is int(-2.0), or -2.
    const int a = int(value - 0.5);
    if (value - a >= 0.5)
        return int(value + 0.5);
    return a;
}

double CKTDrawManager::FractionalPart(double value)
{
    // The sign is kept: -1.25 gives -0.25, where WrapHue gives 0.75.
    return value - std::trunc(value);
}

double CKTDrawManager::HueDistance(double first, double second)
{
    const double d = std::fabs(WrapHue(first) - WrapHue(second));
    return std::min(d, 1.0 - d);
}

double CKTDrawManager::WrapHue(double value)
{
    const double f = value - std::trunc(value);
    return f < 0 ? f + 1 : f;
}

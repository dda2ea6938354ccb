// CKTDrawManager: the toolkit's GDI drawing helper. An instance wraps the DC
// being painted (never owned); the colour arithmetic and the 32-bit buffer
// operations are static and need no DC. Colours are COLORREF; -1 means no colour.
#pragma once

#include <functional>

#include <afx.h>

#include "platform/afxgdi/Dc.h"

class CKTDrawManager : public CObject {
public:
    explicit CKTDrawManager(CDC& dc);
    ~CKTDrawManager() override;

    // ---- 32-bit buffers ----
    // A DIB section of the size (height positive: bottom-up); bits (when given) gets the pixels.
    static HBITMAP CreateDibSection32(CSize size, LPVOID* bits);
    static HBITMAP CreateDibSection24(CSize size, LPVOID* bits);
    // Puts a buffer onto a target, blended per pixel when the platform blends.
    static void AlphaBlendBuffer(CDC& target, const CRect& destination, CDC& source, const CRect& sourceRect,
                                 BYTE constantAlpha);

    // ---- colour arithmetic ----
    static int ColorLuminance(COLORREF color);
    static BOOL IsDarkColor(COLORREF color);
    static BOOL IsLightColor(COLORREF color);
    static BOOL IsVeryLightColor(COLORREF color);
    static COLORREF InvertColor(COLORREF color);
    static void RgbToHls(COLORREF color, double& hue, double& saturation, double& lightness);
    static COLORREF HlsToRgb(double hue, double lightness, double saturation);
    static COLORREF HlsDegreesToRgb(double hue, double lightness, double saturation);
    static void RgbToHsv(COLORREF color, double& hue, double& saturation, double& value);
    // The hue is taken modulo 360 (360 is red); a non-finite hue counts as 0.
    static COLORREF HsvToRgb(double hue, double saturation, double value);
    static COLORREF DarkenColor(COLORREF color, double ratio, BOOL keepSaturation);
    static COLORREF LightenColor(COLORREF color, double ratio, BOOL keepSaturation);
    static COLORREF ColorWithLightness(COLORREF color, double lightness);
    static COLORREF SmartLightenColor(COLORREF color, BOOL preferDarker);
    static COLORREF BlendColors(COLORREF first, COLORREF second, double ratio);
    static COLORREF ScaleColorPercent(COLORREF color, int percentage);
    static COLORREF ScaleColorComponents(COLORREF color, double red, double green, double blue);
    static COLORREF MixColorsHsv(COLORREF first, COLORREF second, double lightnessFactor, int firstWeight,
                                 int secondWeight);
    static COLORREF ContrastGray(COLORREF background, COLORREF other, double intensity);
    static BOOL ColorsDifferEnough(COLORREF first, COLORREF second, double threshold);
    static int RoundHalfUp(double value);
    static double FractionalPart(double value);
    static double WrapHue(double value);
    // Distance of two hues (0..1 a full turn) around the colour circle: 0.95
    // and 0.05 are 0.1 apart. At most 0.5.
    static double HueDistance(double first, double second);
    // Hue distance below which recolouring touches a colour.
    static constexpr double kRecolorHueTolerance = 0.2;

protected:
    // The buffer procedure every pixel primitive follows: paint receives the
    // bottom-up 32-bit pixels (premultiplied, 0 = transparent) of the normalised
    // rectangle; nothing happens for areas narrower or lower than minimumSize.
    // Returns false when nothing was drawn.
    using BufferPainter = std::function<void(DWORD* bits, int width, int height)>;
    BOOL PaintThroughBuffer(CRect rect, int minimumSize, BOOL copyOpaque, const BufferPainter& paint);

    CDC& m_dc;
};

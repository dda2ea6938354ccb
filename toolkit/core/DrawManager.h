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

    // ---- gradients, frames and edges ----
    // Gradients run from the start colour at the left (bottom when vertical) to the finish colour in 64 bands.
    void PaintLinearGradient(CRect rect, COLORREF start, COLORREF finish, BOOL vertical = FALSE, int startPercent = 0,
                             int endPercent = 0);
    void PaintLinearGradientGdi(CRect rect, COLORREF start, COLORREF finish, BOOL vertical = FALSE,
                                int startPercent = 0, int endPercent = 0);
    void PaintTwoPartGradient(CRect rect, COLORREF color1, COLORREF color2, COLORREF color3, COLORREF color4,
                              BOOL vertical = TRUE, int splitPercent = 50);
    void PaintAngledGradient(CRect rect, COLORREF start, COLORREF finish, int angle);
    void FillTwoBandGradient(CRect rect, COLORREF color1, COLORREF color2, COLORREF color3, COLORREF color4);
    void DrawTwoBandGradientFrame(CRect rect, COLORREF color1, COLORREF color2, COLORREF color3, COLORREF color4);
    void PaintFrameRect(CRect rect, COLORREF fill, COLORREF frame);
    void PaintDottedFrame(CRect rect, COLORREF color);
    // Edge flags and side flags take the values of the system's edge drawing; 0xFF000000 picks the default colour.
    BOOL PaintEdge(CRect& rect, UINT edge, UINT sides, BOOL alpha, COLORREF highlight = 0xFF000000,
                   COLORREF shadow = 0xFF000000, COLORREF light = 0xFF000000, COLORREF darkShadow = 0xFF000000);
    void DrawEdgeLine(int x1, int y1, int x2, int y2, COLORREF color, int penStyle, BOOL alpha);
    void PaintCheckMark(CRect rect, COLORREF color, int width);

    // ---- shadows ----
    // The soft drop shadow below and beside rect. The two caller-owned bitmaps cache
    // the painted strips; they are reused only by a call with the same parameters.
    BOOL PaintShadow(CRect rect, int depth, int brightestPercent, int darkestPercent, CBitmap* bottomCache,
                     CBitmap* sideCache, COLORREF color = COLORREF(-1), BOOL rightSide = TRUE);
    static void ShadeShadowPixel(DWORD* bits, const CRect& rect, int x, int y, int percent, int depth,
                                 COLORREF color, BOOL mirror);

    // ---- pixel filters ----
    // Read by RecolorBitmap: a pixel is re-coloured when its hue lies within this
    // circular distance (a fraction of a turn) of the base colour's hue.
    static double RecolorHueTolerance;
    void SetAlphaInRect(CRect rect, BYTE alpha);
    // Lightens (percent > 100), darkens, tints or (percent -1) blends with the highlight colour
    // every pixel of rect but those near the key. False for a tint above 100 %.
    BOOL LightenRectPixels(CRect rect, int percent, COLORREF key = COLORREF(-1), int keyTolerance = 0,
                           COLORREF tint = COLORREF(-1));
    // Work on the pixels of a 32-bit DIB section inside rect (clipped to the bitmap): the first
    // sets every alpha byte, the second clears every pixel of the key colour.
    static void SetBitmapAlphaInRect(const CRect& rect, HBITMAP bitmap, BYTE alpha);
    static void ClearBitmapColorInRect(const CRect& rect, HBITMAP bitmap, COLORREF key);
    // Greys every pixel but the key; percent -1 moves the grey halfway to the tint.
    BOOL GrayRect(CRect rect, int percent = -1, COLORREF key = COLORREF(-1), COLORREF tint = COLORREF(-1));
    void FlipRectPixels(CRect rect, BOOL horizontal);
    void CopyRotated90(CRect rect, CDC& source, BOOL flip);
    // A new bottom-up 32-bit section (caller owns it) with straight per-pixel alpha.
    static HBITMAP CopyBitmapToArgb(HBITMAP bitmap, COLORREF key);
    // A shadow deeper than this is a square of millions of pixels: depths end
    // here, well beyond any the looks ask for.
    static constexpr int kMaxShadowDepth = 1024;
    // The square soft-shadow image a shadow renderer stretches; null for depth 0.
    static HBITMAP CreateShadowBitmap(int depth, COLORREF color, int minPercent, int maxPercent, double sharpness,
                                      double colorFactor);
    static BOOL RecolorBitmap(HBITMAP& bitmap, COLORREF base, COLORREF target, BOOL keepLightness = FALSE,
                              COLORREF key = COLORREF(-1), int bitsPerPixel = 0);

    // ---- lines ----
    // A one-pixel line with both end points, in a dash style (the pen style values; others are solid).
    void PaintLine(int x1, int y1, int x2, int y2, COLORREF color, int dashStyle = PS_SOLID);
    // Anti-aliased primitives; their pixels carry coverage as alpha.
    void PaintAntialiasedLine(double x1, double y1, double x2, double y2, COLORREF color, int dashStyle = PS_SOLID);
    // An outline of -1 draws the outline in the fill colour.
    void PaintEllipse(CRect rect, COLORREF fill, COLORREF outline, int dashStyle = PS_SOLID);
    // Angles in degrees, counter-clockwise on screen from 3 o'clock.
    void PaintArcAntialiased(CRect rect, double startAngle, double endAngle, BOOL clockwise, COLORREF color,
                             int dashStyle = PS_SOLID);
    void PaintRoundedFrameRect(CRect rect, CSize corner, COLORREF fill, COLORREF frame, const CRect* clip = nullptr);
    // True when pixel index along a dashed primitive falls into a gap of the style.
    static bool IsDashGap(int dashStyle, int index);

protected:
    // The buffer procedure every pixel primitive follows: paint receives the
    // bottom-up 32-bit pixels (premultiplied, 0 = transparent) of the normalised
    // rectangle; nothing happens for areas narrower or lower than minimumSize.
    // Returns false when nothing was drawn.
    using BufferPainter = std::function<void(DWORD* bits, int width, int height)>;
    BOOL PaintThroughBuffer(CRect rect, int minimumSize, BOOL copyOpaque, const BufferPainter& paint);
    // The same, for painters that also draw with GDI into the buffer's memory DC.
    using BufferDcPainter = std::function<void(CDC& memory, DWORD* bits, int width, int height)>;
    BOOL PaintThroughBufferDc(CRect rect, int minimumSize, BOOL copyOpaque, const BufferDcPainter& paint);
    // The opaque buffer pixel of a colour.
    static DWORD OpaquePixel(COLORREF color);
    // Visits the pixels of a one-pixel line (end points included) that are not dash gaps.
    using PixelVisitor = std::function<void(int x, int y)>;
    static void WalkLine(int x1, int y1, int x2, int y2, int dashStyle, const PixelVisitor& visit);
    void FillSolid(const CRect& rect, COLORREF color);
    // Copies the target area into a 32-bit buffer (rows bottom-up), lets filter change it
    // and copies it back opaquely. Returns false when a DC or buffer cannot be made.
    BOOL FilterThroughBuffer(const CRect& rect, const BufferPainter& filter);
    // The same, for filters that also draw with GDI into the buffer's memory DC.
    BOOL FilterThroughBufferDc(const CRect& rect, const BufferDcPainter& filter);

    CDC& m_dc;
};

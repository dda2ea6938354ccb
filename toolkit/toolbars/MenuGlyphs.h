// The small monochrome glyphs looks draw by index (arrows, check mark, dot,
// caption-button glyphs), each in a colour variant. Until the toolbars bring
// their glyph strips the glyphs come from the platform's symbol set; glyphs it
// lacks (pins, chevrons, the launcher arrow) draw nothing.
#pragma once

#include "platform/afxgdi/Dc.h"

class CMenuGlyphs {
public:
    // Colour variants: black, grey, light grey, white, dark grey, and a black
    // that looks may recolour (BuildVariant).
    enum Variant { kBlack = 0, kGray = 1, kLightGray = 2, kWhite = 3, kDarkGray = 4, kRecolored = 5 };
    static constexpr int kVariantCount = 6;

    // What the strip choice depends on: the DPI scale, per-monitor DPI
    // awareness, whether the scalable strip loads, the image-scaling option
    // and the screen's colour depth.
    struct StripInputs {
        double scale = 1.0;
        BOOL perMonitorAware = FALSE;
        BOOL scalableStripLoads = FALSE;
        BOOL imageScaling = TRUE;
        int bitsPerPixel = 32;
    };
    // The chosen strip: its glyph size, the resource to load when the
    // scalable strip does not (0: none needed) and the scale still to apply
    // to the loaded glyphs.
    struct StripChoice {
        CSize glyphSize;
        UINT fallbackId = 0;
        double leftoverScale = 1.0;
    };
    static constexpr UINT kScalableStripId = 17322;
    static constexpr UINT kBitmapStripId = 16129;
    static StripChoice ChooseStrip(const StripInputs& inputs);

    // The glyph's cell centred in the rect; an odd free space puts the
    // extra pixel before the glyph.
    static void DrawCentered(CDC* dc, int glyph, const CRect& rect, int variant, const CSize* size = nullptr);
    // The glyph's cell with its top-left corner at the point.
    static void DrawAt(CDC* dc, int glyph, CPoint point, int variant);
    // The glyph cell scaled to the painting window's DPI; 0 x 0 while released.
    static CSize GlyphSize();
    // White on a dark background (flag set) or on a light text colour (flag
    // clear), else black; black for -1 and while drawing on glass.
    static int VariantForBackground(COLORREF color, BOOL background);
    // The colour a variant draws in.
    static COLORREF VariantColor(int variant);
    // Recolours a variant; -1 gives it back its own colour.
    static void BuildVariant(int variant, COLORREF color);
    // Empties the glyph store; while released, nothing is loaded again.
    static void Reset(BOOL released);
    // Whether the set has a shape for the glyph.
    static BOOL HasGlyph(int glyph);

    static constexpr int kGlyphSize = 9;  // at 96 DPI
};

// The small monochrome glyphs looks draw by index (arrows, check mark, dot,
// caption-button glyphs), each in a colour variant. They come from one image
// strip of black glyphs (res/toolkit/artwork.txt lists the indices), loaded
// on first use at the size the DPI scale picks and copied once per variant
// in the variant's colour.
#pragma once

#include "platform/afxgdi/Dc.h"

class CMenuGlyphs {
public:
    // Colour variants: the strip's own black, grey, light grey, white, dark
    // grey, and black again (any variant may be recoloured: BuildVariant).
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
    // The glyph centred as DrawCentered, in any colour (drawn from a copy of
    // the strip tinted once per colour change).
    static void DrawCenteredInColor(CDC* dc, int glyph, const CRect& rect, COLORREF color);
    // The glyph at its own size with its top-left corner at the point; FALSE
    // when nothing could be drawn (no strip, an index it lacks, released).
    static BOOL DrawAt(CDC* dc, int glyph, CPoint point, int variant);
    // The glyph cell scaled to the painting window's DPI; 0 x 0 while released;
    // while the strip is being built, the chosen size times the leftover scale.
    static CSize GlyphSize();
    // White on a dark background (flag set) or on a light text colour (flag
    // clear), else black; black for -1 and while drawing on glass.
    static int VariantForBackground(COLORREF color, BOOL background);
    // The colour a variant draws in.
    static COLORREF VariantColor(int variant);
    // Rebuilds a variant from a fresh strip in the colour; -1 gives it back
    // its own colour.
    static void BuildVariant(int variant, COLORREF color);
    // Empties the glyph store (variants back to their own colours); while
    // released, nothing is loaded again and nothing draws.
    static void Reset(BOOL released);
    // Whether the strip has a cell for the glyph.
    static BOOL HasGlyph(int glyph);
    // The image-scaling option: off, the 9-pixel bitmap strip is scaled
    // instead of a larger strip being chosen. Takes effect at the next build.
    static void SetImageScaling(BOOL scaling);

    static constexpr int kGlyphSize = 9;  // at 96 DPI
};

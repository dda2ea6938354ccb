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

    // The glyph's cell centred in the rect (free space halved by integer division).
    static void DrawCentered(CDC* dc, int glyph, const CRect& rect, int variant, const CSize* size = nullptr);
    // The glyph's cell with its top-left corner at the point.
    static void DrawAt(CDC* dc, int glyph, CPoint point, int variant);
    // The glyph cell scaled to the painting window's DPI.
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

// Glyph ids the look's ribbon drawing uses, and the ribbon glyph strip's
// drawing shared by the ribbon sources of the look.
#pragma once

#include "platform/afxgdi/Dc.h"

class CKTVisualManager;

namespace ktribbonlook {

// Menu glyphs.
constexpr int kGlyphArrowDown = 0;
constexpr int kGlyphCheckMark = 2;
constexpr int kGlyphDot = 12;
constexpr int kGlyphPin = 15;
constexpr int kGlyphLauncher = 35;
constexpr int kGlyphChevronUp = 36;
constexpr int kGlyphChevronDown = 37;

// Images of the ribbon glyph strip.
constexpr int kRibbonGlyphPlus = 0;
constexpr int kRibbonGlyphChevron = 1;
constexpr int kRibbonGlyphDots = 2;
constexpr int kRibbonGlyphLines = 3;

// One image of the ribbon glyph strip centred in the rect at its own size (or
// scaled into a box of the given size): the inverted strip in black high
// contrast or on top of a light text colour. Nothing when the strip is missing.
void DrawRibbonGlyph(CKTVisualManager& look, CDC* dc, int index, const CRect& rect, COLORREF onTopOf,
                     BYTE alpha = 255, const CSize* box = nullptr);

}  // namespace ktribbonlook

// Small drawing steps the derived looks share: glyph colours against a
// background, and frames and lines that go through the draw manager on glass.
#pragma once

#include "platform/afxgdi/Geometry.h"

class CDC;
class CPen;

// White on a dark background, black on a light one.
COLORREF KTGlyphColorFor(COLORREF background);
// A one-pixel frame of one colour; on glass with opaque alpha.
void KTFrameRect(CDC* dc, const CRect& rect, COLORREF color);
// A one-pixel line with the pen (GDI, end point excluded), or on glass in the colour.
void KTDrawLine(CDC* dc, CPoint from, CPoint to, CPen& pen, COLORREF color);

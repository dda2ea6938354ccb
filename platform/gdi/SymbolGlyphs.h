// The built-in vector glyphs that answer for the symbol faces "Marlett" and
// "Wingdings": window-button, arrow, check, bullet and size-grip shapes drawn
// in a unit cell (x right, y down from the cell top).
#pragma once

#include <vector>

#include "platform/gdi/Scan.h"

namespace marlevo::gdi {

enum class SymbolFace { Marlett, Wingdings };

// Shapes of a glyph; each shape is a set of polygons filled even-odd (so a
// polygon inside another cuts a hole), and the shapes are united. Empty for
// characters the set does not hold. pixels is the cell's size on the device
// (0 when unknown): shapes with thin strokes put them on whole pixels.
using SymbolShape = std::vector<std::vector<PointF>>;
std::vector<SymbolShape> SymbolGlyphShapes(SymbolFace face, char32_t c, int pixels = 0);

}  // namespace marlevo::gdi

// Shared pieces of the text calls: the DC's realised font, 8-bit decoding
// (UTF-8, or bytes as they are for symbol faces), advances with character
// extra and justification, and drawing a run of glyphs in the text colour.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/Utf.h"

namespace marlevo::gdi {

std::shared_ptr<RealFont> FontForDc(DeviceContext& dc);
CodePoints DecodeAnsi(const RealFont& font, const char* text, int length);
// Device-pixel advance of each character: the glyph's, plus the DC's character
// extra, plus its justification share on break characters.
std::vector<int> Advances(DeviceContext& dc, RealFont& font, const std::u32string& text);
int Sum(const std::vector<int>& values);

// Draws glyphs from a pen position on the baseline (surface coordinates), each
// advancing by the given amount along the font's escapement; clip (surface
// coordinates) further limits the pixels when given.
void DrawGlyphRun(DeviceContext& dc, RealFont& font, const std::u32string& text, const std::vector<int>& advances,
                  int penX, int baselineY, const RECT* clip);
// Underline and strike-out of a run, when the font asks for them.
void DrawTextDecorations(DeviceContext& dc, RealFont& font, int penX, int baselineY, int width, const RECT* clip);
// Fills a surface rectangle with the DC's background colour.
void FillBackground(DeviceContext& dc, const RECT& rect, const RECT* clip);

// Device lengths back to logical ones along y and x (for metrics in mapping modes).
int ToLogicalX(const DeviceContext& dc, int v);
int ToLogicalY(const DeviceContext& dc, int v);

}  // namespace marlevo::gdi

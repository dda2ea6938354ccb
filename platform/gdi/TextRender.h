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

// Where a run of text lies on the surface: the pen start on the baseline and
// the unit vectors along the baseline and towards the glyphs' feet, turned by
// the font's escapement (y grows downwards, angles turn counter-clockwise).
struct TextFrame {
    double originX = 0;
    double originY = 0;
    double alongX = 1;
    double alongY = 0;
    double downX = 0;
    double downY = 1;

    // The surface point reached by moving `along` on the baseline and `down` across it.
    POINT at(double along, double down) const;
    bool upright() const { return alongX == 1 && alongY == 0; }
};

// The frame of a run whose reference point (surface coordinates) lies `along`
// and `down` from the pen start, e.g. down = -ascent for TA_TOP.
TextFrame MakeTextFrame(const RealFont& font, POINT reference, int along, int down);

// Draws glyphs from the frame's pen start, each advancing by the given amount
// along the baseline; clip (surface coordinates) further limits the pixels when given.
void DrawGlyphRun(DeviceContext& dc, RealFont& font, const std::u32string& text, const std::vector<int>& advances,
                  const TextFrame& frame, const RECT* clip);
// Fills the box [along0, along1) x [down0, down1) of the frame (turned with it) in one colour.
void FillTextBox(DeviceContext& dc, const TextFrame& frame, int along0, int along1, int down0, int down1,
                 uint32_t pixel, const RECT* clip);
// Underline and strike-out of a run of the given width, when the font asks for them.
void DrawTextDecorations(DeviceContext& dc, RealFont& font, const TextFrame& frame, int width, const RECT* clip);
// Fills a surface rectangle with the DC's background colour.
void FillBackground(DeviceContext& dc, const RECT& rect, const RECT* clip);
// The character cell of a run (ascent above to descent below the baseline) in the background colour.
void FillRunBackground(DeviceContext& dc, RealFont& font, const TextFrame& frame, int width, const RECT* clip);

// Device lengths back to logical ones along y and x (for metrics in mapping modes).
int ToLogicalX(const DeviceContext& dc, int v);
int ToLogicalY(const DeviceContext& dc, int v);

}  // namespace marlevo::gdi

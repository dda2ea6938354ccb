// Text of the vector core: the shared text engine's faces drawn through
// cairo's FreeType backend with fractional advances, and one paragraph
// layout for the facades: wrapping at spaces and after hyphens (a word
// longer than a line is broken between characters), no-wrap, horizontal and
// vertical alignment in a layout rectangle, and trimming with an ellipsis.
#pragma once

#include <string>
#include <vector>

#include "platform/vector/Canvas.h"

namespace marlevo::vector {

struct FontSpec {
    std::string face = "DejaVu Sans";  // a name the text engine knows (its face-name table applies)
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    double emPixels = 12;  // em height in user units
};

// Design metrics of a face, in font units.
struct FaceMetrics {
    int emHeight = 2048;
    int cellAscent = 0;
    int cellDescent = 0;
    int lineSpacing = 0;
};
FaceMetrics MetricsOf(const FontSpec& font);

enum class TextAlign { Near, Center, Far };
enum class Trimming { None, Character, Word, EllipsisCharacter, EllipsisWord, EllipsisPath };

struct TextFormat {
    bool wrap = true;
    bool clip = true;
    bool lineLimit = false;  // only whole lines
    TextAlign align = TextAlign::Near;
    TextAlign lineAlign = TextAlign::Near;
    Trimming trimming = Trimming::Character;
};

struct TextLine {
    std::u32string text;  // as shown (trimmed, ellipsis added)
    size_t sourceStart = 0;
    size_t sourceLength = 0;
    double width = 0;
    double x = 0;  // left of the line in user units
    double baseline = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    RectD bounds;            // of the lines as placed
    int charactersFitted = 0;
    double lineHeight = 0;
};

// Lays the text out in the rectangle; a zero width or height means unlimited in that direction.
TextLayout LayOutText(const std::u32string& text, const FontSpec& font, const TextFormat& format, const RectD& box);
// Draws a layout made by LayOutText with the same font.
void DrawText(Canvas& canvas, const TextLayout& layout, const FontSpec& font, const TextFormat& format,
              const RectD& box, const Paint& paint);

}  // namespace marlevo::vector

// The text library's format state and layout as the vector core computes
// it; shared by the text objects and the render target. Internal to platform/d2d.
#pragma once

#include <string>
#include <vector>

#include "platform/d2d/DWrite.h"
#include "platform/vector/Text.h"

namespace marlevo::d2d {

struct TextFormatState {
    std::u16string family;
    DWRITE_FONT_WEIGHT weight = DWRITE_FONT_WEIGHT_NORMAL;
    DWRITE_FONT_STYLE style = DWRITE_FONT_STYLE_NORMAL;
    DWRITE_FONT_STRETCH stretch = DWRITE_FONT_STRETCH_NORMAL;
    FLOAT size = 12;
    std::u16string locale;
    DWRITE_TEXT_ALIGNMENT textAlignment = DWRITE_TEXT_ALIGNMENT_LEADING;
    DWRITE_PARAGRAPH_ALIGNMENT paragraphAlignment = DWRITE_PARAGRAPH_ALIGNMENT_NEAR;
    DWRITE_WORD_WRAPPING wrapping = DWRITE_WORD_WRAPPING_WRAP;
    DWRITE_TRIMMING trimming = {DWRITE_TRIMMING_GRANULARITY_NONE, 0, 0};
    bool ellipsis = false;  // a trimming sign is set
    DWRITE_LINE_SPACING_METHOD spacingMethod = DWRITE_LINE_SPACING_METHOD_DEFAULT;
    FLOAT spacing = 0;
    FLOAT baseline = 0;
};

struct TextRangeMark {
    DWRITE_TEXT_RANGE range;
    bool on;
};

// A layout at the origin: lines placed, paragraph alignment and line spacing applied.
struct LaidOutText {
    vector::FontSpec font;
    vector::TextFormat format;
    vector::TextLayout layout;
    std::u32string text;
    std::vector<DWRITE_LINE_METRICS> lines;
    // Justified lines: the width added to each space between words (0: set as laid out).
    std::vector<double> spaceGrowth;
    DWRITE_TEXT_METRICS metrics{};
};

// The format state of a text format or layout object; null for foreign ones.
const TextFormatState* FormatStateOf(IDWriteTextFormat* format);
LaidOutText LayOutText(const TextFormatState& state, const std::u16string& text, FLOAT maxWidth, FLOAT maxHeight);
// The underline and strike-through marks of a layout of ours (empty for a plain format).
void MarksOf(IDWriteTextLayout* layout, std::vector<TextRangeMark>* underline, std::vector<TextRangeMark>* strike,
             std::u16string* text, FLOAT* maxWidth, FLOAT* maxHeight);
// Draws a laid-out text with its origin at (x, y), clipped to the layout box when asked.
void DrawLaidOut(vector::Canvas& canvas, const LaidOutText& text, double x, double y, bool clip,
                 const std::vector<TextRangeMark>& underline, const std::vector<TextRangeMark>& strike,
                 const vector::Paint& paint);

}  // namespace marlevo::d2d

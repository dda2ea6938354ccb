// Text layout for the text library on the vector core's paragraph layout:
// lines are laid out at the origin, then moved by the paragraph alignment
// and, with uniform spacing, put `spacing` apart with the baseline
// `baseline` below each line's top.
#include "platform/d2d/DWriteText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/CodePage.h"

namespace marlevo::d2d {

namespace {

std::u32string ToUtf32(const std::u16string& text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one becomes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, and the extra increment skips the second half. A
        // surrogate without its partner is passed on unchanged. The length test comes before
        // text[i + 1] is read.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

vector::TextAlign AlignOf(DWRITE_TEXT_ALIGNMENT alignment)
{
    switch (alignment) {
    case DWRITE_TEXT_ALIGNMENT_TRAILING: return vector::TextAlign::Far;
    case DWRITE_TEXT_ALIGNMENT_CENTER: return vector::TextAlign::Center;
    // Justified text also lands here: its lines are first placed at the near edge, and Justify
    // widens them afterwards.
    default: return vector::TextAlign::Near;
    }
}

// The result steers the trimming loop in LayOutText; the vector layout itself is always run with
// Trimming::None. Without a trimming sign the text is cut with nothing put in its place.
vector::Trimming TrimmingOf(const TextFormatState& state)
{
    switch (state.trimming.granularity) {
    case DWRITE_TRIMMING_GRANULARITY_CHARACTER:
        return state.ellipsis ? vector::Trimming::EllipsisCharacter : vector::Trimming::Character;
    case DWRITE_TRIMMING_GRANULARITY_WORD:
        return state.ellipsis ? vector::Trimming::EllipsisWord : vector::Trimming::Word;
    default: return vector::Trimming::None;
    }
}

// Line breaks and no-break spaces are not in this set, so a no-break space stays part of its word
// and is never widened by justification.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// The advance of a run of text in the font, trailing spaces included.
double Advance(const std::u32string& run, const vector::FontSpec& font)
{
    if (run.empty()) return 0;
    vector::TextFormat single;
    single.wrap = false;
    single.clip = false;
    single.trimming = vector::Trimming::None;
    // A closing mark keeps trailing spaces inside the measured line.
    const auto measure = [&](const std::u32string& text) {
        const vector::TextLayout laid = vector::LayOutText(text, font, single, {0, 0, 0, 0});
        return laid.lines.empty() ? 0.0 : laid.lines[0].width;
    };
    // Subtracting the mark's own width leaves the run with its trailing spaces: if the run plus
    // mark measures 23 and the mark alone 3, the advance is 20.
    return measure(run + U"|") - measure(U"|");
}

}  // namespace

namespace {

constexpr char32_t kEllipsis = U'\u2026';

// The line's text cut so that it and the ellipsis fit the width: at a
// character, or for word granularity after the last whole word that fits.
std::u32string WithEllipsis(std::u32string text, double width, bool byWord, const vector::FontSpec& font)
{
    // Each pass removes at least one character, so the loop ends even when the width is too small
    // for the ellipsis alone; the ellipsis is then returned by itself. Text that already fits is
    // not cut but still gets the ellipsis, which LayOutText relies on for the last line kept when
    // later lines are dropped.
    while (!text.empty() && Advance(text + kEllipsis, font) > width + 1e-9) {
        text.pop_back();
        // The rest of the broken word goes too, then the spaces before it: "one two three" becomes
        // "one two". A line holding a single word that is too long shrinks to the bare ellipsis.
        if (byWord) {
            while (!text.empty() && !IsSpace(text.back())) text.pop_back();
        }
        while (!text.empty() && IsSpace(text.back())) text.pop_back();
    }
    return text + kEllipsis;
}

bool EndsParagraph(const std::u32string& text, size_t end)
{
    // The bounds test must stay first, since end may equal the text's size.
    return end >= text.size() || text[end] == U'\n' || text[end] == U'\r' || text[end] == U'\u2029';
}

// Spreads a wrapped line over the whole width by widening the spaces between
// its words; the last line of a paragraph and lines without such spaces stay.
void Justify(const std::u32string& source, double width, const vector::FontSpec& font, vector::TextLine& line,
             double& growth)
{
    if (EndsParagraph(source, line.sourceStart + line.sourceLength)) return;
    size_t visible = line.text.size();
    while (visible > 0 && IsSpace(line.text[visible - 1])) --visible;
    // Trailing spaces are left out of both the count and the measured text, so they take no share
    // of the slack and the last visible character reaches the right edge.
    const auto spaces = std::count_if(line.text.begin(), line.text.begin() + std::ptrdiff_t(visible), IsSpace);
    const double slack = width - Advance(line.text.substr(0, visible), font);
    // Returning here leaves growth at 0, which DrawLaidOut takes as a line to draw whole. It also
    // keeps the division below from meeting a zero count.
    if (spaces == 0 || slack <= 0) return;
    // With a width of 200, visible text of 170 and three spaces, each space grows by 10.
    growth = slack / double(spaces);
    line.x = 0;
    line.width = width;
}

// Where character `index` of a line starts, the justified spaces before it widened.
double XOf(const vector::TextLine& line, double growth, size_t index, const vector::FontSpec& font)
{
    const std::u32string before = line.text.substr(0, index);
    // An index equal to the line's length gives its end, which is how DrawLaidOut finds the right
    // edge of a mark. With a growth of 0 this is the plain advance from the line's start.
    return line.x + Advance(before, font) + growth * double(std::count_if(before.begin(), before.end(), IsSpace));
}

// A justified line as one line per word, each at its widened place.
void SplitJustified(const vector::TextLine& line, double growth, const vector::FontSpec& font,
                    std::vector<vector::TextLine>& out)
{
    size_t start = 0;
    while (start < line.text.size()) {
        while (start < line.text.size() && IsSpace(line.text[start])) ++start;
        size_t end = start;
        while (end < line.text.size() && !IsSpace(line.text[end])) ++end;
        // Only spaces were left after the last word, so there is nothing more to emit.
        if (end == start) break;
        // Copying the whole line carries over its baseline, so the baselines must be final before
        // a line is split.
        vector::TextLine word = line;
        word.text = line.text.substr(start, end - start);
        word.sourceStart = line.sourceStart + start;
        word.sourceLength = end - start;
        word.x = XOf(line, growth, start, font);
        word.width = Advance(word.text, font);
        out.push_back(word);
        start = end;
    }
}

}  // namespace

// Works in a fixed order: wrap, trim to the box, justify what was not trimmed, then place the
// baselines and gather the metrics. Trimming changes the number and widths of the lines, and both
// the justification and the totals depend on these.
LaidOutText LayOutText(const TextFormatState& state, const std::u16string& source, FLOAT maxWidth, FLOAT maxHeight)
{
    LaidOutText out;
    out.text = ToUtf32(source);
    out.font.face = Utf16ToUtf8(state.family);
    out.font.weight = int(state.weight);
    out.font.italic = state.style != DWRITE_FONT_STYLE_NORMAL;
    out.font.emPixels = state.size;
    out.format.wrap = state.wrapping != DWRITE_WORD_WRAPPING_NO_WRAP;
    out.format.clip = false;
    out.format.align = AlignOf(state.textAlignment);
    out.format.trimming = vector::Trimming::None;
    // Infinite, NaN, zero and negative sizes all become 0, which the steps below read as no limit:
    // no trimming by that size, no justification and no paragraph alignment.
    const double width = std::isfinite(maxWidth) && maxWidth > 0 ? maxWidth : 0;
    const double height = std::isfinite(maxHeight) && maxHeight > 0 ? maxHeight : 0;
    // All lines first, overflowing the height; trimming below keeps the lines that fit.
    out.layout = vector::LayOutText(out.text, out.font, out.format, {0, 0, width, 0});

    const bool uniform = state.spacingMethod == DWRITE_LINE_SPACING_METHOD_UNIFORM;
    const double pitch = uniform ? state.spacing : out.layout.lineHeight;
    const vector::Trimming trimming = TrimmingOf(state);
    const bool ellipsis = trimming == vector::Trimming::EllipsisCharacter || trimming == vector::Trimming::EllipsisWord;
    std::vector<bool> trimmed(out.layout.lines.size(), false);
    if (trimming != vector::Trimming::None) {
        size_t fitting = out.layout.lines.size();
        // A height of 50 with a pitch of 20 keeps two lines. At least one line is kept however low
        // the box is, and the small tolerance stops rounding from losing a line that fits exactly.
        if (height > 0 && pitch > 0)
            fitting = std::min(fitting, std::max<size_t>(1, size_t(std::floor(height / pitch + 1e-9))));
        const bool dropped = fitting < out.layout.lines.size();
        out.layout.lines.resize(fitting);
        trimmed.resize(fitting);
        for (size_t i = 0; i < fitting; ++i) {
            vector::TextLine& line = out.layout.lines[i];
            const bool last = i + 1 == fitting;
            const bool tooWide = width > 0 && Advance(line.text, out.font) > width + 1e-9;
            // A line is touched if it is too wide, or if it is the last one kept and others were
            // dropped after it; in the second case the ellipsis shows that the text goes on.
            if (!tooWide && !(last && dropped)) continue;
            if (ellipsis) {
                line.text = WithEllipsis(line.text, width > 0 ? width : 1e9, trimming == vector::Trimming::EllipsisWord,
                                         out.font);
            } else {
                while (!line.text.empty() && Advance(line.text, out.font) > width + 1e-9) line.text.pop_back();
            }
            trimmed[i] = true;
            line.width = Advance(line.text, out.font);
            const double slack = width - line.width;
            // The cut changed the width, so the position from the first layout no longer holds. A
            // line of 80 in a width of 100 starts at 20 when far and at 10 when centered.
            line.x = out.format.align == vector::TextAlign::Far      ? slack
                     : out.format.align == vector::TextAlign::Center ? slack / 2
                                                                      : 0;
        }
    }
    const size_t count = out.layout.lines.size();
    // One entry per line left after trimming, so the index matches layout.lines.
    out.spaceGrowth.assign(count, 0.0);
    if (state.textAlignment == DWRITE_TEXT_ALIGNMENT_JUSTIFIED && width > 0 && out.format.wrap) {
        for (size_t i = 0; i < count; ++i) {
            if (!trimmed[i]) Justify(out.text, width, out.font, out.layout.lines[i], out.spaceGrowth[i]);
        }
    }
    const double total = pitch * double(count);
    double top = 0;
    // The top turns negative when the text is taller than the box: with a height of 50 and a total
    // of 80 it is -30 here and -15 when centered, so the overflow goes above the box or is split
    // between both sides.
    if (height > 0 && state.paragraphAlignment == DWRITE_PARAGRAPH_ALIGNMENT_FAR) top = height - total;
    if (height > 0 && state.paragraphAlignment == DWRITE_PARAGRAPH_ALIGNMENT_CENTER) top = (height - total) / 2;
    const vector::FaceMetrics face = vector::MetricsOf(out.font);
    // Scales the face's ascent from its design units to pixels: 1900 of 2000 units at 12 pixels
    // gives 11.4. A face without an em height gets 0 instead of a division by zero.
    const double ascent = face.emHeight > 0 ? out.font.emPixels * face.cellAscent / face.emHeight : 0;
    double left = std::numeric_limits<double>::max(), visible = 0, whole = 0;
    for (size_t i = 0; i < count; ++i) {
        vector::TextLine& line = out.layout.lines[i];
        const double lineTop = top + pitch * double(i);
        line.baseline = lineTop + (uniform ? state.baseline : ascent);
        DWRITE_LINE_METRICS metrics{};
        metrics.length = UINT32(line.sourceLength);
        const size_t end = line.sourceStart + line.sourceLength;
        // The line break itself counts as the line's newline.
        if (end < out.text.size() && out.text[end] == U'\n') {
            metrics.newlineLength = 1;
            metrics.length += 1;
        }
        // Counts back from the end of the line's source range, stopping at its start, so a line of
        // nothing but spaces counts them all.
        size_t trailing = end;
        while (trailing > line.sourceStart && IsSpace(out.text[trailing - 1])) --trailing;
        metrics.trailingWhitespaceLength = UINT32(end - trailing);
        metrics.height = FLOAT(pitch);
        metrics.baseline = FLOAT(uniform ? state.baseline : ascent);
        metrics.isTrimmed = trimmed[i] ? TRUE : FALSE;
        out.lines.push_back(metrics);
        left = std::min(left, line.x);
        visible = std::max(visible, line.width);
        // A trimmed line adds nothing for trailing spaces, since its shown text was cut and
        // measured again.
        whole = std::max(whole, line.width + (trimmed[i] ? 0 : Advance(out.text.substr(trailing, end - trailing), out.font)));
    }
    DWRITE_TEXT_METRICS& m = out.metrics;
    // With no lines, left would still hold its huge starting value.
    m.left = count > 0 ? FLOAT(left) : 0;
    m.top = FLOAT(top);
    m.width = FLOAT(visible);
    m.widthIncludingTrailingWhitespace = FLOAT(whole);
    m.height = FLOAT(total);
    // The sizes are reported as the caller gave them, not in the form normalised to 0 above.
    m.layoutWidth = maxWidth;
    m.layoutHeight = maxHeight;
    m.maxBidiReorderingDepth = 1;
    m.lineCount = UINT32(count);
    return out;
}

void DrawLaidOut(vector::Canvas& canvas, const LaidOutText& text, double x, double y, bool clip,
                 const std::vector<TextRangeMark>& underline, const std::vector<TextRangeMark>& strike,
                 const vector::Paint& paint)
{
    // Works on a copy, so the same laid-out text can be drawn again at another place.
    vector::TextLayout moved = text.layout;
    std::vector<double> growth = text.spaceGrowth;
    // Gives every line an entry, so growth[i] is valid below even if spaceGrowth is shorter than
    // the line list.
    growth.resize(moved.lines.size(), 0.0);
    for (vector::TextLine& line : moved.lines) {
        line.x += x;
        line.baseline += y;
    }
    vector::TextLayout shown = moved;
    // Only the line list is rebuilt, with justified lines split into words. The unsplit lines stay
    // in moved, so that marks run on across the widened gaps.
    shown.lines.clear();
    for (size_t i = 0; i < moved.lines.size(); ++i) {
        if (growth[i] > 0) SplitJustified(moved.lines[i], growth[i], text.font, shown.lines);
        else shown.lines.push_back(moved.lines[i]);
    }
    vector::TextFormat format = text.format;
    format.clip = clip;
    const vector::RectD box{x, y, text.metrics.layoutWidth, text.metrics.layoutHeight};
    vector::DrawText(canvas, shown, text.font, format, box, paint);
    // Lines under and through the marked ranges, from the advances of the text before and within them.
    const double thickness = std::max(1.0, text.font.emPixels / 14);
    vector::Path marks;
    // The offsets count down from the baseline: at 20 pixels the underline starts 2 below it and
    // the strike-through 6 above, both about 1.43 thick.
    for (const auto& [ranges, offset] : {std::pair{&underline, text.font.emPixels * 0.1},
                                         std::pair{&strike, -text.font.emPixels * 0.3}}) {
        for (size_t i = 0; i < moved.lines.size(); ++i) {
            const vector::TextLine& line = moved.lines[i];
            const size_t lineEnd = line.sourceStart + line.text.size();
            for (const TextRangeMark& mark : *ranges) {
                if (!mark.on) continue;
                // Cuts the mark to the part on this line: a mark from 15 with length 10 on a line
                // covering 10 to 20 gives 15 to 20. A range over several lines thus gets one
                // rectangle on each.
                const size_t from = std::max<size_t>(line.sourceStart, mark.range.startPosition);
                const size_t to = std::min<size_t>(lineEnd, size_t(mark.range.startPosition) + mark.range.length);
                if (from >= to) continue;
                const double x0 = XOf(line, growth[i], from - line.sourceStart, text.font);
                const double x1 = XOf(line, growth[i], to - line.sourceStart, text.font);
                marks.AddRectangle({x0, line.baseline + offset, x1 - x0, thickness});
            }
        }
    }
    if (marks.Empty()) return;
    // The clip flag in the format reaches only DrawText, so the marks are cut to the layout box
    // here.
    if (clip) {
        const std::vector<vector::Polygon> area = {
            vector::Polygon{{{box.x, box.y}, {box.x + box.width, box.y}, {box.x + box.width, box.y + box.height},
                             {box.x, box.y + box.height}},
                            true}};
        const auto kept = vector::Combine(marks.Flatten(), vector::FillRule::Winding, area, vector::FillRule::Winding,
                                          vector::BooleanOp::Intersect);
        canvas.FillPolygons(kept, vector::FillRule::Alternate, paint);
        return;
    }
    canvas.Fill(marks, paint);
}

}  // namespace marlevo::d2d

// Faces through cairo's FreeType backend, and the paragraph layout.
#include "platform/vector/Text.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/FontEngine.h"

namespace marlevo::vector {

namespace {

// Finds font faces, measures text, breaks it into aligned lines and draws them with cairo.
// LayOutText wraps, trims and positions the lines; DrawText then places glyphs from that layout
// and must get the same font, because it works out the advances again. Both measure through
// ScaledFont, one character at a time without kerning, which keeps drawn and measured widths
// equal. Loaded faces are shared by all threads in a table under g_facesLock, which also covers
// glyph lookups.
constexpr char32_t kEllipsis = U'\u2026';

// The metrics are in the font's design units and become pixels only when multiplied by the em size
// and divided by emHeight.
struct LoadedFace {
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
    FaceMetrics metrics;
};

// Faces stay loaded for the process: there are only the bundled ones.
std::mutex g_facesLock;

// Different font specs that resolve to the same file and index share one entry. The result is null
// when no file matches or loading fails; failures are not stored, so the next call tries again.
// The returned pointer stays good without the lock, since map entries do not move and none is
// erased.
const LoadedFace* FaceFor(const FontSpec& font)
{
    static FT_Library library = nullptr;
    static std::map<std::string, LoadedFace> faces;
    const gdi::FaceFile file = gdi::MatchFaceFile(font.face.c_str(), font.weight, font.italic);
    if (file.path.empty()) return nullptr;
    const std::string key = file.path + "#" + std::to_string(file.index);
    // Held through loading too, so two threads cannot load the same face twice or use the FreeType
    // library at once.
    std::lock_guard<std::mutex> guard(g_facesLock);
    auto found = faces.find(key);
    if (found != faces.end()) return &found->second;
    if (library == nullptr && FT_Init_FreeType(&library) != 0) return nullptr;
    LoadedFace loaded;
    if (FT_New_Face(library, file.path.c_str(), file.index, &loaded.face) != 0) return nullptr;
    loaded.cairoFace = cairo_ft_font_face_create_for_ft_face(loaded.face, 0);
    // Layout divides by this value, and a face without scalable outlines can report zero.
    loaded.metrics.emHeight = loaded.face->units_per_EM > 0 ? loaded.face->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(loaded.face, FT_SFNT_OS2));
    loaded.metrics.cellAscent = os2 != nullptr ? os2->usWinAscent : loaded.face->ascender;
    // FreeType gives the descender as a negative number below the baseline, while the OS/2 value
    // is positive; negating makes both a positive depth.
    loaded.metrics.cellDescent = os2 != nullptr ? os2->usWinDescent : -loaded.face->descender;
    // Never less than ascent plus descent, so the cells of neighbouring lines do not overlap.
    loaded.metrics.lineSpacing =
        std::max<int>(loaded.face->height, loaded.metrics.cellAscent + loaded.metrics.cellDescent);
    return &faces.emplace(key, loaded).first->second;
}

// A scaled font of the face at the em size, unhinted so advances are fractional.
class ScaledFont {
public:
    // The identity device matrix keeps advances in user units, independent of the canvas
    // transform.
    ScaledFont(const LoadedFace& face, double em)
    {
        cairo_matrix_t fontMatrix;
        cairo_matrix_t identity;
        cairo_matrix_init_scale(&fontMatrix, em, em);
        cairo_matrix_init_identity(&identity);
        m_options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(m_options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(m_options, CAIRO_HINT_STYLE_NONE);
        m_font = cairo_scaled_font_create(face.cairoFace, &fontMatrix, &identity, m_options);
        m_face = face.face;
    }
    // Releases only what the constructor created; the face belongs to the shared table.
    ~ScaledFont()
    {
        cairo_scaled_font_destroy(m_font);
        cairo_font_options_destroy(m_options);
    }
    ScaledFont(const ScaledFont&) = delete;
    ScaledFont& operator=(const ScaledFont&) = delete;

    // The face is shared between threads, hence the lock. It is not recursive, so this must not be
    // called while g_facesLock is held. A character the face lacks gives index 0, its
    // missing-glyph shape.
    unsigned long GlyphIndex(char32_t c)
    {
        std::lock_guard<std::mutex> guard(g_facesLock);
        return FT_Get_Char_Index(m_face, c);
    }
    // Wrapping and trimming measure the same characters again and again, so each advance is asked
    // of cairo once and kept for this object's life. The cache has no lock: one ScaledFont serves
    // one thread.
    double Advance(char32_t c)
    {
        auto found = m_advances.find(c);
        if (found != m_advances.end()) return found->second;
        cairo_glyph_t glyph{GlyphIndex(c), 0, 0};
        cairo_text_extents_t extents{};
        cairo_scaled_font_glyph_extents(m_font, &glyph, 1, &extents);
        m_advances.emplace(c, extents.x_advance);
        return extents.x_advance;
    }
    // Covers start up to but not including end, and gives 0 for an empty range.
    double Width(const std::u32string& text, size_t start, size_t end)
    {
        double width = 0;
        for (size_t i = start; i < end; ++i) width += Advance(text[i]);
        return width;
    }

private:
    cairo_font_options_t* m_options = nullptr;
    cairo_scaled_font_t* m_font = nullptr;
    FT_Face m_face = nullptr;
    std::unordered_map<char32_t, double> m_advances;
};

// How far past a box a line may reach and still fit it. Boxes come in
// single precision (a measured width handed back as a layout rectangle
// loses a few low bits), so a text measured and then drawn in its own
// size must not be cut for a millionth of a pixel.
constexpr double kFitSlack = 1e-3;

// A no-break space is not listed, so lines neither break at it nor lose it at their end.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// End of the line's visible part: trailing spaces do not count.
size_t VisibleEnd(const std::u32string& text, size_t start, size_t end)
{
    while (end > start && IsSpace(text[end - 1])) --end;
    return end;
}

// Where a line starting at `start` ends when wrapped to the width.
size_t WrapEnd(const std::u32string& text, size_t start, size_t end, double width, ScaledFont& font)
{
    // Zero stands for no break found; it cannot clash with a real one, which is at least start +
    // 1. The range must not be empty.
    size_t best = 0;
    for (size_t i = start; i < end; ++i) {
        const bool breakAfter = IsSpace(text[i]) || text[i] == U'-';
        // Trailing spaces may hang over the edge. With characters 10 wide and width 25, "ab cd"
        // measures 20 at the space and notes a break at 3, then "ab c" measures 40 and ends the
        // search.
        const bool fits = font.Width(text, start, VisibleEnd(text, start, i + 1)) <= width + kFitSlack;
        if (!fits) break;
        if (breakAfter || i + 1 == end) best = i + 1;
    }
    if (best == 0) {
        // A word longer than the line: as many characters as fit, at least one.
        size_t k = start + 1;
        while (k < end && font.Width(text, start, k + 1) <= width + kFitSlack) ++k;
        best = k;
    }
    // Spaces after the break belong to this line.
    while (best < end && IsSpace(text[best])) ++best;
    // Greater than start in every case, which is what moves the caller's loop forward.
    return best;
}

// The line cut to the width with an ellipsis at its end.
std::u32string WithEllipsis(const std::u32string& line, double width, bool byWord, ScaledFont& font)
{
    std::u32string shown = line;
    const double ellipsis = font.Advance(kEllipsis);
    // Room for the ellipsis is reserved from the start, and it is added even to a line that fits.
    // If nothing else fits, the result is the ellipsis alone.
    while (!shown.empty() && font.Width(shown, 0, shown.size()) + ellipsis > width) {
        if (byWord) {
            size_t space = shown.find_last_of(U" \t");
            // Without a space past the first position a single character goes instead, so the loop
            // still shrinks the text. With characters and ellipsis 10 wide and width 90, "one two
            // three" is cut at its second space to "one two" plus the ellipsis, 80 in all.
            shown.erase(space == std::u32string::npos || space == 0 ? shown.size() - 1 : space);
        } else {
            shown.pop_back();
        }
        while (!shown.empty() && IsSpace(shown.back())) shown.pop_back();
    }
    return shown + kEllipsis;
}

std::u32string Trimmed(const std::u32string& line, double width, Trimming trimming, ScaledFont& font)
{
    switch (trimming) {
    // The line may stay wider than the box; clipping, if wanted, happens in DrawText.
    case Trimming::None: return line;
    case Trimming::EllipsisCharacter:
    case Trimming::EllipsisPath: return WithEllipsis(line, width, false, font);
    case Trimming::EllipsisWord: return WithEllipsis(line, width, true, font);
    case Trimming::Character: {
        size_t k = 0;
        while (k < line.size() && font.Width(line, 0, k + 1) <= width + kFitSlack) ++k;
        // The longest prefix that fits, which is empty when even the first character is too wide.
        return line.substr(0, k);
    }
    case Trimming::Word: {
        std::u32string shown = line;
        while (!shown.empty() && font.Width(shown, 0, VisibleEnd(shown, 0, shown.size())) > width + kFitSlack) {
            const size_t space = shown.find_last_of(U" \t");
            // Drops the last space and all after it, so every round gets shorter. A single word
            // that does not fit leaves an empty line.
            shown.erase(space == std::u32string::npos ? 0 : space);
        }
        return shown;
    }
    }
    return line;
}

double Aligned(TextAlign align, double start, double extent, double size)
{
    // Without an extent, start is an anchor point and not a box edge. At start 100 a size of 40
    // begins at 100, 80 or 60 for near, centre and far; with an extent of 200 it begins at 100,
    // 180 or 260.
    if (extent <= 0) return align == TextAlign::Near ? start : align == TextAlign::Center ? start - size / 2 : start - size;
    return align == TextAlign::Near ? start : align == TextAlign::Center ? start + (extent - size) / 2 : start + extent - size;
}

}  // namespace

FaceMetrics MetricsOf(const FontSpec& font)
{
    const LoadedFace* face = FaceFor(font);
    return face != nullptr ? face->metrics : FaceMetrics();
}

TextLayout LayOutText(const std::u32string& text, const FontSpec& font, const TextFormat& format, const RectD& box)
{
    TextLayout layout;
    const LoadedFace* face = FaceFor(font);
    // Without a face or a positive size the layout has no lines, which DrawText takes as nothing
    // to draw.
    if (face == nullptr || font.emPixels <= 0) return layout;
    ScaledFont scaled(*face, font.emPixels);
    const FaceMetrics& m = face->metrics;
    layout.lineHeight = font.emPixels * m.lineSpacing / m.emHeight;
    const double ascent = font.emPixels * m.cellAscent / m.emHeight;
    const bool limitedHeight = box.height > 0;
    // With lineLimit the whole line must fit, otherwise only its top must lie inside the box. For
    // line height 20 and box height 50 that makes two lines or three, the third partly below the
    // edge.
    const auto roomFor = [&](size_t lines) {
        const double needed = format.lineLimit ? static_cast<double>(lines) * layout.lineHeight
                                               : static_cast<double>(lines - 1) * layout.lineHeight;
        return !limitedHeight || needed < box.height + kFitSlack;
    };

    // Lines by paragraph, then by wrapping.
    std::vector<std::pair<size_t, size_t>> spans;
    size_t paragraph = 0;
    bool truncated = false;
    // Testing with <= gives empty text, or text ending in a newline, one more pass and so an empty
    // last line.
    while (paragraph <= text.size() && !truncated) {
        size_t paragraphEnd = text.find(U'\n', paragraph);
        if (paragraphEnd == std::u32string::npos) paragraphEnd = text.size();
        size_t contentEnd = paragraphEnd;
        // Takes the carriage return of a CR LF pair out of the line, so it is neither measured nor
        // drawn.
        if (contentEnd > paragraph && text[contentEnd - 1] == U'\r') --contentEnd;
        size_t at = paragraph;
        // The body runs at least once, so a blank paragraph still takes up a line.
        do {
            const size_t end = format.wrap && box.width > 0 && at < contentEnd
                                   ? WrapEnd(text, at, contentEnd, box.width, scaled)
                                   : contentEnd;
            // Asked before the line is stored, so spans holds only lines with room. The flag also
            // ends the outer loop, and it marks the last line for trimming below.
            if (!roomFor(spans.size() + 1)) {
                truncated = true;
                break;
            }
            spans.emplace_back(at, end);
            at = end;
        } while (at < contentEnd);
        if (paragraphEnd == text.size()) break;
        paragraph = paragraphEnd + 1;
    }

    double top = 0;
    const double total = static_cast<double>(spans.size()) * layout.lineHeight;
    // The lines are aligned vertically as one block, so this needs the final line count.
    top = Aligned(format.lineAlign, box.y, box.height, total);
    // Every line has the same alignment, so the widest line spans the block.
    // Taken from that line rather than as right - left: in an unbounded box
    // a centred line sits near 1e38, where the difference keeps no width.
    const TextLine* widest = nullptr;
    for (size_t i = 0; i < spans.size(); ++i) {
        TextLine line;
        line.sourceStart = spans[i].first;
        // Counts the trailing spaces that the shown text leaves out, so source positions stay
        // continuous within a wrapped paragraph.
        line.sourceLength = spans[i].second - spans[i].first;
        line.text = text.substr(spans[i].first, VisibleEnd(text, spans[i].first, spans[i].second) - spans[i].first);
        const bool lastShown = i + 1 == spans.size();
        const bool cut = box.width > 0 && scaled.Width(line.text, 0, line.text.size()) > box.width + kFitSlack;
        if ((lastShown && truncated) || cut) {
            line.text = Trimmed(lastShown && truncated && !cut ? line.text + U" " + kEllipsis : line.text, box.width,
                                format.trimming, scaled);
            // Trimming::None hands its input back, including an ellipsis added just above, so the
            // line is taken from the source again, trailing spaces included.
            if (lastShown && truncated && format.trimming == Trimming::None) line.text = text.substr(spans[i].first, line.sourceLength);
        }
        // Measured after trimming, because alignment and bounds must follow what is shown.
        line.width = scaled.Width(line.text, 0, line.text.size());
        line.x = Aligned(format.align, box.x, box.width, line.width);
        line.baseline = top + static_cast<double>(i) * layout.lineHeight + ascent;
        // Overwritten by each line, so the last one decides. It is an end position in the source
        // text, including line breaks passed on the way and characters that trimming hid.
        layout.charactersFitted = static_cast<int>(spans[i].second);
        layout.lines.push_back(std::move(line));
    }
    // Runs after the list is complete; a pointer taken while lines were still being added could
    // dangle when the vector grows.
    for (const TextLine& line : layout.lines)
        if (widest == nullptr || line.width > widest->width) widest = &line;
    if (widest != nullptr) layout.bounds = {widest->x, top, widest->width, total};
    return layout;
}

void DrawText(Canvas& canvas, const TextLayout& layout, const FontSpec& font, const TextFormat& format,
              const RectD& box, const Paint& paint)
{
    const LoadedFace* face = FaceFor(font);
    if (face == nullptr || layout.lines.empty()) return;
    cairo_t* c = canvas.Begin();
    if (c == nullptr) return;
    ScaledFont scaled(*face, font.emPixels);
    // A box without width or height gives no limit, and clipping to it would hide everything.
    if (format.clip && box.width > 0 && box.height > 0) {
        cairo_rectangle(c, box.x, box.y, box.width, box.height);
        cairo_clip(c);
    }
    cairo_set_font_face(c, face->cairoFace);
    cairo_matrix_t fontMatrix;
    cairo_matrix_init_scale(&fontMatrix, font.emPixels, font.emPixels);
    cairo_set_font_matrix(c, &fontMatrix);
    cairo_font_options_t* options = cairo_font_options_create();
    // The same settings as in ScaledFont; with hinting on, glyph shapes could drift from the
    // fractional advances used for placing them.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(c, options);
    // cairo keeps its own copy of the options, so they can be released at once.
    cairo_font_options_destroy(options);
    canvas.SetSource(paint);
    for (const TextLine& line : layout.lines) {
        std::vector<cairo_glyph_t> glyphs;
        double x = line.x;
        for (char32_t ch : line.text) {
            // Glyph positions are absolute: x runs on from the aligned line start and y is the
            // baseline. The advances are those summed by LayOutText, so the text ends at line.x +
            // line.width.
            glyphs.push_back({scaled.GlyphIndex(ch), x, line.baseline});
            x += scaled.Advance(ch);
        }
        if (!glyphs.empty()) cairo_show_glyphs(c, glyphs.data(), static_cast<int>(glyphs.size()));
        // A fourteenth of the em but at least one unit: 2 at 28 pixels, 1 at 12.
        const double thickness = std::max(1.0, font.emPixels / 14);
        if (font.underline) cairo_rectangle(c, line.x, line.baseline + font.emPixels * 0.1, line.width, thickness);
        if (font.strikeout)
            cairo_rectangle(c, line.x, line.baseline - font.emPixels * 0.3, line.width, thickness);
        // Fills both bars in one go and empties the path, so the next line does not fill them
        // again.
        if (font.underline || font.strikeout) cairo_fill(c);
    }
}

}  // namespace marlevo::vector

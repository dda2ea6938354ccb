/*
 * Turns UTF-16 text into rendered FreeType bitmaps grouped into lines. For each character
 * LayoutGlyphs finds the glyph index, applies kerning and lets PlaceGlyph render fill and outline
 * at the pen, then either accepts the glyph into the line or wraps. Pens and advances are in 26.6
 * fixed point, while boxes and offsets are whole pixels with y upwards. Glyph pointers are raw:
 * ownership passes from PlaceGlyph to the line's entries and then to the returned layout, whose
 * Release frees them. The face's glyph slot is shared working state, so two layouts must not use
 * one face at the same time.
 */
#include "processors/GlyphLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_SYNTHESIS_H

#include <algorithm>

namespace {

constexpr char16_t kLineFeed = 0x000A;
constexpr char16_t kSpace = 0x0020;
constexpr char16_t kTab = 0x0009;
constexpr char16_t kNoBreakSpace = 0x00A0;

// Where a line may be cut: after a space or tab (A) or a no-break space (B).
struct CBreakPoint {
    int index = 0;          // first character of the next line
    size_t entryCount = 0;  // glyphs the line keeps
    FT_Vector pen{0, 0};
    CGlyphBox box;
    int height = 0;
};

// Narrows to int by saturating, so extreme coordinates stick at the limits and do not wrap to the
// opposite sign.
int Clamp(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// Font units times the 16.16 scale give 26.6 pixels, and adding 63 before the shift rounds up:
// 1030 (just over 16 pixels) becomes 1093 >> 6 = 17. The caller must have checked face->size.
int FaceLineHeight(FT_Face face)
{
    const int64_t scaled = (static_cast<int64_t>(face->height) * face->size->metrics.y_scale) >> 16;
    return Clamp((scaled + 63) >> 6);
}

// A glyph with no ink (a space) occupies its advance from the pen.
void GiveInklessGlyphItsAdvance(CGlyphBox& box, FT_BitmapGlyph glyph, const FT_Vector& pen, const FT_Vector& advance)
{
    if (!box.HasWidth()) {
        // Both edges round up from the pen: pen.x 100 with advance 256 gives 163 >> 6 = 2 and 419
        // >> 6 = 6, so the space is 4 pixels wide. The bitmap's left is moved along so that it
        // agrees with the box.
        box.xMin = Clamp((int64_t(pen.x) + 63) >> 6);
        box.xMax = Clamp((int64_t(pen.x) + 63 + advance.x) >> 6);
        glyph->left = box.xMin;
    }
    if (!box.HasHeight()) {
        box.yMax = Clamp((int64_t(pen.y) + 63) >> 6);
        // With a purely horizontal advance yMin equals yMax, so a space still has no height of its
        // own.
        box.yMin = Clamp((int64_t(pen.y) + 63 + advance.y) >> 6);
        glyph->top = box.yMax;
    }
}

CGlyphBox PixelBox(FT_BitmapGlyph glyph)
{
    FT_BBox cbox;
    FT_Glyph_Get_CBox(reinterpret_cast<FT_Glyph>(glyph), FT_GLYPH_BBOX_PIXELS, &cbox);
    CGlyphBox box;
    box.xMin = Clamp(cbox.xMin);
    box.yMin = Clamp(cbox.yMin);
    box.xMax = Clamp(cbox.xMax);
    box.yMax = Clamp(cbox.yMax);
    return box;
}

// The last argument makes FreeType destroy the source glyph, but only on success, when `glyph` is
// replaced by the bitmap. After a failure the caller still owns the unrendered glyph and must free
// it. The origin shifts the outline before rendering, so the bitmap's left and top already include
// the pen position.
bool RenderToBitmap(FT_Glyph& glyph, FT_Vector origin)
{
    return FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &origin, 1) == 0;
}

struct CPlacedGlyph {
    CGlyphEntry entry;
    CGlyphBox box;  // fill united with outline
    FT_Vector advance{0, 0};
};

// Loads, styles, strokes and renders the glyph of `index` at `pen`.
bool PlaceGlyph(const CGlyphLayoutParams& params, FT_UInt index, const FT_Vector& pen, CPlacedGlyph& placed)
{
    FT_Face face = params.face;
    // Scalable outlines are preferred because they can be stroked; the second load serves faces
    // that offer only embedded bitmaps.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0 && FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
        return false;
    }
    // Both styles alter the glyph in the face's slot, so they must come before FT_Get_Glyph copies
    // it.
    if (params.bold) {
        FT_GlyphSlot_Embolden(face->glyph);
    }
    if (params.italic) {
        FT_GlyphSlot_Oblique(face->glyph);
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
        return false;
    }
    FT_Glyph outline = nullptr;
    if (params.stroker) {
        outline = glyph;
        // The source is kept (last argument 0), so success yields a second glyph to free. On
        // failure `outline` still points at the fill glyph and has to be cleared, or that glyph
        // would be freed twice.
        if (FT_Glyph_StrokeBorder(&outline, params.stroker, 0, 0) != 0) {
            outline = nullptr;
        }
    }
    if (!RenderToBitmap(glyph, pen)) {
        FT_Done_Glyph(glyph);
        if (outline) {
            FT_Done_Glyph(outline);
        }
        return false;
    }
    // A lost outline is tolerated and the glyph is placed with its fill alone, whereas a lost fill
    // drops the glyph.
    if (outline && !RenderToBitmap(outline, pen)) {
        FT_Done_Glyph(outline);
        outline = nullptr;
    }
    placed.advance = face->glyph->advance;
    placed.entry.fill = reinterpret_cast<FT_BitmapGlyph>(glyph);
    placed.entry.outline = reinterpret_cast<FT_BitmapGlyph>(outline);
    CGlyphBox box = PixelBox(placed.entry.fill);
    GiveInklessGlyphItsAdvance(box, placed.entry.fill, pen, placed.advance);
    if (placed.entry.outline) {
        CGlyphBox outlineBox = PixelBox(placed.entry.outline);
        GiveInklessGlyphItsAdvance(outlineBox, placed.entry.outline, pen, placed.advance);
        box = box.United(outlineBox);
    }
    placed.box = box;
    return true;
}

// Frees the glyphs from `keep` onwards and shortens the list to match. The min stops resize from
// growing a list that is already shorter.
void ReleaseEntries(std::vector<CGlyphEntry>& entries, size_t keep)
{
    for (size_t i = keep; i < entries.size(); ++i) {
        ReleaseGlyph(entries[i].fill);
        ReleaseGlyph(entries[i].outline);
    }
    entries.resize(std::min(keep, entries.size()));
}

}  // namespace

CGlyphBox CGlyphBox::United(const CGlyphBox& other) const
{
    CGlyphBox u;
    u.xMin = std::min(xMin, other.xMin);
    u.yMin = std::min(yMin, other.yMin);
    u.xMax = std::max(xMax, other.xMax);
    u.yMax = std::max(yMax, other.yMax);
    return u;
}

void ReleaseGlyph(FT_BitmapGlyph glyph)
{
    if (glyph) {
        FT_Done_Glyph(reinterpret_cast<FT_Glyph>(glyph));
    }
}

CGlyphLayout::~CGlyphLayout()
{
    Release();
}

CGlyphLayout::CGlyphLayout(CGlyphLayout&& other) noexcept
    : lines(std::move(other.lines)), box(other.box), maxLineHeight(other.maxLineHeight)
{
    // The source's destructor must find no lines, or the moved glyphs would be freed by both
    // objects.
    other.lines.clear();
}

CGlyphLayout& CGlyphLayout::operator=(CGlyphLayout&& other) noexcept
{
    if (this != &other) {
        // The glyphs held so far are freed before their pointers are overwritten; the self check
        // keeps this from destroying the very lines being moved.
        Release();
        lines = std::move(other.lines);
        other.lines.clear();
        box = other.box;
        maxLineHeight = other.maxLineHeight;
    }
    return *this;
}

void CGlyphLayout::Release()
{
    for (CGlyphLine& line : lines) {
        ReleaseEntries(line.entries, 0);
    }
    lines.clear();
}

CGlyphLayout LayoutGlyphs(const CGlyphLayoutParams& params, const char16_t* text, int length)
{
    CGlyphLayout layout;
    if (length <= 0 || !text || !params.face || !params.face->size) {
        return layout;
    }
    FT_Face face = params.face;
    const bool kerning = FT_HAS_KERNING(face);
    const int faceLineHeight = FaceLineHeight(face);
    int pos = 0;
    int64_t totalOffset = 0;
    int previousHeight = 0;

    do {
        int n = 0;
        while (pos + n < length && text[pos + n] != kLineFeed) {
            ++n;
        }
        CGlyphLine line;
        line.entries.reserve(static_cast<size_t>(n));
        FT_Vector pen{0, 0};
        CGlyphBox lineBox;
        int height = n == 0 ? faceLineHeight : 0;  // an empty line still takes its place
        FT_UInt previousIndex = 0;
        CBreakPoint afterSpace;
        // An index equal to pos means no break point yet. Only an index beyond pos is used as a
        // cut, so each wrapped line consumes at least one character and the outer loop ends.
        afterSpace.index = pos;
        CBreakPoint afterNoBreakSpace = afterSpace;
        int nextStart = pos + n;

        for (int i = pos; i < pos + n; ++i) {
            const char16_t ch = text[i];
            height = std::max(height, faceLineHeight);
            const FT_UInt index = FT_Get_Char_Index(face, ch);
            // Kerning goes into a copy, so a glyph that cannot be placed leaves the pen where it
            // was.
            FT_Vector glyphPen = pen;
            if (kerning && previousIndex != 0 && index != 0) {
                FT_Vector delta{0, 0};
                if (FT_Get_Kerning(face, previousIndex, index, FT_KERNING_DEFAULT, &delta) == 0) {
                    glyphPen.x += delta.x;
                    glyphPen.y += delta.y;
                }
            }
            CPlacedGlyph placed;
            if (PlaceGlyph(params, index, glyphPen, placed)) {
                const CGlyphBox candidate = lineBox.United(placed.box);
                // The first character of a line is exempt, so a glyph wider than the wrap width
                // still gets placed. With a wrap width of 720 a line may reach 719 pixels.
                if (i != pos && candidate.Width() >= params.wrapWidth) {
                    ReleaseGlyph(placed.entry.fill);
                    ReleaseGlyph(placed.entry.outline);
                    // A space or tab wins even when a no-break space lies further right. With
                    // neither, the line is cut just before the current glyph.
                    const CBreakPoint* cut = afterSpace.index > pos          ? &afterSpace
                                             : afterNoBreakSpace.index > pos ? &afterNoBreakSpace
                                                                             : nullptr;
                    if (cut) {
                        // Glyphs after the cut are freed and laid out again on the next line. In
                        // "ab cd" with d too wide, the cut holds index 3 and entryCount 3: the
                        // line keeps a, b and the space, and the next starts at c.
                        ReleaseEntries(line.entries, cut->entryCount);
                        lineBox = cut->box;
                        height = cut->height;
                        nextStart = cut->index;
                    } else {
                        nextStart = i;
                    }
                    break;
                }
                line.entries.push_back(placed.entry);
                lineBox = candidate;
                pen.x = glyphPen.x + placed.advance.x;
                pen.y = glyphPen.y + placed.advance.y;
            }
            if (ch == kSpace || ch == kTab || ch == kNoBreakSpace) {
                CBreakPoint& point = ch == kNoBreakSpace ? afterNoBreakSpace : afterSpace;
                point = CBreakPoint{i + 1, line.entries.size(), pen, lineBox, height};
            }
            previousIndex = index;
        }

        // Baselines are apart by the taller of the two neighbouring lines; the first line stays at
        // 0. Three lines of height 17 get offsets 0, 17 and 34.
        if (previousHeight > 0) {
            totalOffset += std::max(previousHeight, height);
        }
        if (height > 0) {
            previousHeight = height;
        }
        const int count = static_cast<int>(line.entries.size());
        if (lineBox.HasWidth()) {
            // Letter spacing counts once per glyph, the last included: xMax 50 with 10 glyphs and
            // spacing 2 gives a right edge of 70.
            const int64_t rightEdge = int64_t(lineBox.xMax) + int64_t(count) * params.letterSpacing;
            layout.box.xMin = std::min(layout.box.xMin, lineBox.xMin);
            layout.box.xMax = Clamp(std::max<int64_t>(layout.box.xMax, rightEdge));
            line.width = Clamp(std::max<int64_t>(0, rightEdge - lineBox.xMin));
        }
        if (lineBox.HasHeight()) {
            // Lower lines have smaller y, so the offset is subtracted: a line from -4 to 11 at
            // offset 17 covers -21 to -6.
            layout.box.yMin = std::min(layout.box.yMin, Clamp(int64_t(lineBox.yMin) - totalOffset));
            layout.box.yMax = std::max(layout.box.yMax, Clamp(int64_t(lineBox.yMax) - totalOffset));
        }
        line.verticalOffset = Clamp(totalOffset);
        layout.maxLineHeight = std::max(layout.maxLineHeight, height);
        layout.lines.push_back(std::move(line));

        pos = nextStart;
        // Only one line feed is consumed, so two in a row produce an empty line, while one at the
        // very end adds no line. The height limit is tested after a line is stored, so there is
        // always at least one.
        if (pos < length && text[pos] == kLineFeed) {
            ++pos;
        }
    } while (layout.box.Height() < params.heightLimit && pos < length);
    return layout;
}

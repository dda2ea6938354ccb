// Glyph layout shared by the font rasterizer and the subtitle renderer:
// FreeType glyphs placed on lines with kerning, broken at spaces, tabs and
// (failing those) no-break spaces to a wrap width, up to a height limit.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_StrokerRec_* FT_Stroker;
typedef struct FT_BitmapGlyphRec_* FT_BitmapGlyph;

// A control box in whole pixels, y upwards. The empty box is the neutral
// element of Unite.
struct CGlyphBox {
    int xMin = INT_MAX;
    int yMin = INT_MAX;
    int xMax = INT_MIN;
    int yMax = INT_MIN;

    bool HasWidth() const { return xMax > xMin; }
    bool HasHeight() const { return yMax > yMin; }
    int64_t Width() const { return HasWidth() ? int64_t(xMax) - xMin : 0; }
    int64_t Height() const { return HasHeight() ? int64_t(yMax) - yMin : 0; }
    CGlyphBox United(const CGlyphBox& other) const;
};

// One placed glyph: its fill bitmap and, with a stroker, its outline bitmap.
// Bitmap left and top are in pixels relative to the line's pen origin.
struct CGlyphEntry {
    FT_BitmapGlyph fill = nullptr;
    FT_BitmapGlyph outline = nullptr;
};

struct CGlyphLine {
    int width = 0;           // drawn width in pixels, never negative
    int verticalOffset = 0;  // pixels from the first line's baseline down to this one's
    std::vector<CGlyphEntry> entries;
};

struct CGlyphLayoutParams {
    FT_Face face = nullptr;
    int wrapWidth = 0;       // a line ends before a glyph that would make it this wide
    int heightLimit = 0;     // no further line once the laid-out lines are this high
    int letterSpacing = 0;   // extra pixels after every glyph
    bool bold = false;
    bool italic = false;
    FT_Stroker stroker = nullptr;  // outlines when set
};

// The laid-out lines; owns their glyphs.
class CGlyphLayout {
public:
    CGlyphLayout() = default;
    ~CGlyphLayout();
    CGlyphLayout(CGlyphLayout&& other) noexcept;
    CGlyphLayout& operator=(CGlyphLayout&& other) noexcept;
    CGlyphLayout(const CGlyphLayout&) = delete;
    CGlyphLayout& operator=(const CGlyphLayout&) = delete;

    std::vector<CGlyphLine> lines;
    CGlyphBox box;            // all lines, y relative to the first baseline
    int maxLineHeight = 0;

private:
    void Release();
};

// Lays out `length` UTF-16 characters of `text`. Without a face, or for an
// empty text, the result has no lines and an empty box.
CGlyphLayout LayoutGlyphs(const CGlyphLayoutParams& params, const char16_t* text, int length);

// Releases one glyph (null is fine).
void ReleaseGlyph(FT_BitmapGlyph glyph);

/*
 * Loads one font through FreeType and draws text with it into a caller's buffer of 4 bytes per
 * pixel. LoadFont prepares the face and an optional outline stroker; RenderText stores the target,
 * has the glyphs laid out, positions each line and passes the glyph bitmaps to BlendGlyph. Both
 * hold the same mutex, because face, stroker and target are shared members that a concurrent load
 * or render would change under the other.
 */
#include "processors/FontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cstdio>

#include "platform/user/MessageBox.h"
#include "core/ExecutableFolder.h"
#include "processors/FontFiles.h"

namespace {

constexpr const char* kFontName = "Arial";
constexpr const char* kLoadError = "Error loading Font!";

}  // namespace

CFontRasterizer::CFontRasterizer() : m_applicationFolder(ExecutableFolder())
{
    FT_Init_FreeType(&m_library);
}

CFontRasterizer::~CFontRasterizer()
{
    // The stroker and face belong to the library, so they must go before it is shut down.
    ReleaseFace();
    if (m_library) {
        FT_Done_FreeType(m_library);
    }
}

void CFontRasterizer::ReleaseFace()
{
    // Pointers are nulled after release, so a repeated call, as in the destructor after a failed
    // load, releases nothing twice.
    if (m_stroker) {
        FT_Stroker_Done(m_stroker);
        m_stroker = nullptr;
    }
    if (m_face) {
        FT_Done_Face(m_face);
        m_face = nullptr;
    }
}

bool CFontRasterizer::LoadFont(LoadReport report)
{
    CLockHold lock(m_mutex);
    ReleaseFace();
    m_pixelSize = kLoadedPixelSize;
    // This platform has no system fonts folder of its own: the fonts come
    // from the application's "Fonts" folder.
    m_face = OpenFontFace(m_library, m_applicationFolder + "Fonts/" + kFontName + ".TTF");
    if (!m_face) {
        if (report == LoadReport::ShowBox)
            AfxMessageBox(kLoadError);
        else
            std::fprintf(stderr, "%s\n", kLoadError);
        return false;
    }
    // A face without a Unicode map still counts as loaded, but it gets no stroker.
    if (!PrepareFontFace(m_face, m_pixelSize)) {
        return true;
    }
    m_stroker = CreateOutlineStroker(m_library, m_pixelSize, m_outlineThickness);
    return true;
}

void CFontRasterizer::SetTarget(BYTE* target, int width, int height, int verticalOffset)
{
    m_target = target;
    m_targetWidth = width;
    m_targetHeight = height;
    m_verticalOffset = verticalOffset;
}

CGlyphLayout CFontRasterizer::LayoutGlyphs(const char16_t* text, int length)
{
    // The :: selects the free function; without it the name would resolve to this member. The
    // target size is read here, so SetTarget must have run.
    return ::LayoutGlyphs({m_face, m_targetWidth, m_targetHeight, m_letterSpacing, m_bold, m_italic, m_stroker},
                          text, length);
}

void CFontRasterizer::BlendGlyph(int x, int y, int alpha, BYTE c0, BYTE c1, BYTE c2, FT_BitmapGlyph glyph)
{
    if (!glyph || !m_target || m_targetWidth <= 0 || m_targetHeight <= 0) {
        return;
    }
    const FT_Bitmap& bitmap = glyph->bitmap;
    const int rows = static_cast<int>(bitmap.rows);
    const int columns = static_cast<int>(bitmap.width);
    for (int r = 0; r < rows; ++r) {
        // Positions are 64-bit so that adding the row or column cannot overflow; pixels outside
        // the target are skipped one by one, so glyphs may hang over any edge.
        const int64_t ty = int64_t(y) + r;
        if (ty < 0 || ty >= m_targetHeight) {
            continue;
        }
        const unsigned char* source = bitmap.buffer + static_cast<int64_t>(r) * bitmap.pitch;
        for (int k = 0; k < columns; ++k) {
            const int64_t tx = int64_t(x) + k;
            if (tx < 0 || tx >= m_targetWidth) {
                continue;
            }
            BYTE* pixel = m_target + (ty * m_targetWidth + tx) * 4;
            const int l = alpha * source[k] / 255;
            const int d = pixel[3];
            if (d == 0) {
                pixel[0] = pixel[1] = pixel[2] = 0;
                pixel[3] = static_cast<BYTE>(l);
                continue;
            }
            // Source-over blending with straight alpha: the old colour is weighted by its own
            // alpha and by what the glyph lets through, then divided by the new alpha. With d =
            // 128 and l = 128, m is 127, o is 63 and a is 192; a channel going from 0 towards 255
            // becomes 255 x 128 / 192 = 170.
            const int m = 255 - l;
            const int o = (255 - d) * m / 255;
            const int a = 255 - o;
            pixel[3] = static_cast<BYTE>(a);
            if (a != 0) {
                pixel[0] = static_cast<BYTE>((pixel[0] * m * d / 255 + c0 * l) / a);
                pixel[1] = static_cast<BYTE>((pixel[1] * m * d / 255 + c1 * l) / a);
                pixel[2] = static_cast<BYTE>((pixel[2] * m * d / 255 + c2 * l) / a);
            }
        }
    }
}

bool CFontRasterizer::RenderText(const std::u16string& text, BYTE* target, int targetWidth, int targetHeight,
                                 int x, int verticalOffset, CGlyphBox* box, uint32_t colour)
{
    CLockHold lock(m_mutex);
    SetTarget(target, targetWidth, targetHeight, verticalOffset);
    m_colour = colour;
    m_italic = false;
    // Empty text is the only case that returns false, and it leaves the box untouched; text
    // without a visible extent returns true with its box filled in.
    if (text.empty()) {
        return false;
    }
    const CGlyphLayout layout = LayoutGlyphs(text.data(), static_cast<int>(text.size()));
    if (box) {
        *box = layout.box;
    }
    if (!layout.box.HasWidth() || !layout.box.HasHeight()) {
        return true;
    }
    const int alpha = static_cast<int>(m_colour >> 24);
    const auto c0 = static_cast<BYTE>(m_colour >> 16);
    const auto c1 = static_cast<BYTE>(m_colour >> 8);
    const auto c2 = static_cast<BYTE>(m_colour);
    for (const CGlyphLine& line : layout.lines) {
        int lineX = x;
        // A line as wide as the target or wider starts at 0 whatever x is. Otherwise x -1 centres
        // it: 200 pixels in 720 start at 260.
        if (line.width >= m_targetWidth) {
            lineX = 0;
        } else if (x == -1) {
            lineX = (m_targetWidth - line.width) / 2;
        }
        for (size_t i = 0; i < line.entries.size(); ++i) {
            const FT_BitmapGlyph fill = line.entries[i].fill;
            if (!fill) {
                continue;
            }
            // Subtracting xMin puts the leftmost ink at lineX, and letter spacing adds up per
            // glyph: left 5, xMin 2, lineX 100 and spacing 1 place glyph 3 at 106.
            const int64_t gx = int64_t(fill->left) - layout.box.xMin + lineX + int64_t(i) * m_letterSpacing;
            // FreeType's top counts upwards but target rows count downwards, hence yMax - top:
            // with yMax 30 and both offsets 0, a glyph with top 20 starts at row 10.
            const int64_t gy = int64_t(line.verticalOffset) + layout.box.yMax - fill->top + m_verticalOffset;
            // Checked before the narrowing casts, which would otherwise wrap a far-off position
            // back into view.
            if (gx < INT_MIN || gx > INT_MAX || gy < INT_MIN || gy > INT_MAX) {
                continue;
            }
            BlendGlyph(static_cast<int>(gx), static_cast<int>(gy), alpha, c0, c1, c2, fill);
        }
    }
    return true;
}

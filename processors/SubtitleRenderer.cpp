/*
 * Renders subtitle text with FreeType into a bitmap of CLUT entry numbers. LoadFont copies the
 * settings and opens one font file twice, as a normal and as a narrowed face. RenderText picks one
 * of the two, has the text laid out into glyph bitmaps, sizes the region from their common box and
 * draws it line by line. Each line is painted in two passes, outline then fill. The faces and the
 * stroker stay in use until the next LoadFont or Release.
 */
#include "processors/SubtitleRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>

#include "platform/user/MessageBox.h"
#include "core/ExecutableFolder.h"
#include "processors/FontFiles.h"

namespace {

constexpr const char* kLoadError = "Error loading Font!";
constexpr int kRegionMargin = 4;
constexpr int kMaxRegionSide = 8192;      // far beyond any display; bounds the allocation
constexpr FT_Fixed kCondensedScale = 0xC000;  // three quarters
// Coverage below 32 would shift down to shade 0, so such pixels keep what they already hold.
constexpr int kMinimumCoverage = 32;
// Lifts text above 7, the highest outline or background entry: coverage 32 gives 8 + 1 = 9,
// coverage 255 gives 8 + 7 = 15.
constexpr int kTextShadeBase = 8;

int BackgroundEntry(int backgroundMode)
{
    switch (backgroundMode) {
    case 1: return 3;  // ghost box
    case 2: return 7;  // solid box
    default: return 0;
    }
}

// Calls `paint(pixel, shade)` for every covered pixel of `glyph` placed at
// (x, y) that lies inside the region; shade is coverage >> 5 (1..7).
template <typename Paint>
void PaintGlyph(FT_BitmapGlyph glyph, int64_t x, int64_t y, CSubtitleRegion& region, Paint paint)
{
    const FT_Bitmap& bitmap = glyph->bitmap;
    for (int r = 0; r < static_cast<int>(bitmap.rows); ++r) {
        const int64_t ty = y + r;
        if (ty < 0 || ty >= region.height) {
            continue;
        }
        // Rows are pitch bytes apart, which can differ from the width; one byte is read per pixel,
        // so glyphs must be 8-bit grey bitmaps.
        const unsigned char* source = bitmap.buffer + static_cast<int64_t>(r) * bitmap.pitch;
        for (int k = 0; k < static_cast<int>(bitmap.width); ++k) {
            const int64_t tx = x + k;
            const int v = source[k];
            if (v < kMinimumCoverage || tx < 0 || tx >= region.width) {
                continue;
            }
            paint(region.pixels[static_cast<size_t>(ty * region.stride + tx)], v >> 5);
        }
    }
}

}  // namespace

CSubtitleRenderer::CSubtitleRenderer() : m_applicationFolder(ExecutableFolder())
{
    FT_Init_FreeType(&m_library);
}

CSubtitleRenderer::~CSubtitleRenderer()
{
    Release();
}

// Has to run before FT_Done_FreeType, because the faces and the stroker belong to the library.
// Clearing each pointer allows repeated calls.
void CSubtitleRenderer::ReleaseFaces()
{
    if (m_stroker) {
        FT_Stroker_Done(m_stroker);
        m_stroker = nullptr;
    }
    for (FT_Face* face : {&m_face, &m_condensedFace}) {
        if (*face) {
            FT_Done_Face(*face);
            *face = nullptr;
        }
    }
}

void CSubtitleRenderer::Release()
{
    ReleaseFaces();
    if (m_library) {
        FT_Done_FreeType(m_library);
        m_library = nullptr;
    }
}

bool CSubtitleRenderer::LoadFont(const CSubProcessorSettings& settings)
{
    ReleaseFaces();
    m_displayWidth = settings.m_width;
    m_displayHeight = settings.m_height;
    m_backgroundEntry = BackgroundEntry(settings.m_backgroundMode);
    m_pixelSize = settings.m_fontSize;
    m_outlineThickness = settings.m_outlineThickness;
    m_italic = settings.m_italic;
    m_bold = settings.m_bold;
    m_letterSpacing = settings.m_spacingX;

    const std::string fontFile = settings.m_fontFile.empty() ? "Arial.ttf" : settings.m_fontFile;
    const std::string path = m_applicationFolder + "Fonts/" + fontFile;
    m_face = OpenFontFace(m_library, path);
    if (!m_face) {
        AfxMessageBox(kLoadError);
        return false;
    }
    if (!PrepareFontFace(m_face, m_pixelSize)) {
        return true;
    }
    // A second face of the same file is needed because FT_Set_Transform stays in force on its face
    // and would narrow the normal text too.
    m_condensedFace = OpenFontFace(m_library, path);
    if (!m_condensedFace) {
        ReleaseFaces();
        AfxMessageBox(kLoadError);
        return false;
    }
    PrepareFontFace(m_condensedFace, m_pixelSize);
    // In 16.16 fixed point x is scaled by 0xC000 / 0x10000 = 0.75 and y by 1: a glyph 40 wide
    // becomes 30, equally tall.
    FT_Matrix condensed{kCondensedScale, 0, 0, 0x10000};
    FT_Set_Transform(m_condensedFace, &condensed, nullptr);
    m_stroker = CreateOutlineStroker(m_library, m_pixelSize, m_outlineThickness);
    return true;
}

CGlyphLayout CSubtitleRenderer::LayoutGlyphs(const std::u16string& text, bool condensed)
{
    const CGlyphLayoutParams params{condensed ? m_condensedFace : m_face, m_displayWidth, m_displayHeight,
                                    m_letterSpacing, m_bold, m_italic, m_stroker};
    return ::LayoutGlyphs(params, text.data(), static_cast<int>(text.size()));
}

bool CSubtitleRenderer::RenderText(const std::u16string& text, CSubtitleRegion& region, CGlyphBox* box,
                                   bool condensed)
{
    if (text.empty()) {
        return false;
    }
    const CGlyphLayout layout = LayoutGlyphs(text, condensed);
    if (box) {
        *box = layout.box;
    }
    if (!layout.box.HasWidth() || !layout.box.HasHeight()) {
        return true;
    }
    const auto width = static_cast<int>(std::min<int64_t>(layout.box.Width() + kRegionMargin, kMaxRegionSide));
    const auto height = static_cast<int>(std::min<int64_t>(layout.box.Height() + kRegionMargin, kMaxRegionSide));
    region.x = 0;
    region.y = 0;
    region.Allocate(width, height);
    std::fill(region.pixels.begin(), region.pixels.end(), static_cast<BYTE>(m_backgroundEntry));
    for (const CGlyphLine& line : layout.lines) {
        DrawLine(line, layout.box, region);
    }
    return true;
}

void CSubtitleRenderer::DrawLine(const CGlyphLine& line, const CGlyphBox& box, CSubtitleRegion& region) const
{
    // Centres the line: 100 wide in a region of 104 gives u = 2. A line that fills or exceeds the
    // region starts at 0.
    const int64_t u = line.width < region.width ? (region.width - line.width) / 2 : 0;
    // Row of the baseline: with offset 0, a glyph whose top equals yMax starts on row 0.
    const int64_t baseRow = int64_t(line.verticalOffset) + box.yMax;
    // The whole line's outline first, so that no outline covers a neighbour's text.
    for (size_t i = 0; i < line.entries.size(); ++i) {
        const FT_BitmapGlyph outline = line.entries[i].outline;
        if (outline) {
            const int64_t x = int64_t(outline->left) + int64_t(i) * m_letterSpacing + u - box.xMin;
            // OR only adds bits: over ghost box entry 3, shade 4 gives 7, while over solid box
            // entry 7 no shade changes anything.
            PaintGlyph(outline, x, baseRow - outline->top, region,
                       [](BYTE& pixel, int shade) { pixel = static_cast<BYTE>(pixel | shade); });
        }
    }
    for (size_t i = 0; i < line.entries.size(); ++i) {
        const FT_BitmapGlyph fill = line.entries[i].fill;
        if (fill) {
            // A fill that would start left of the region is moved to column 0, whereas an outline
            // keeps its negative x and is clipped.
            const int64_t x = std::max<int64_t>(0, int64_t(fill->left) + int64_t(i) * m_letterSpacing + u - box.xMin);
            // The larger entry wins, so text replaces outline and background, and where two
            // letters overlap the denser shade stays.
            PaintGlyph(fill, x, baseRow - fill->top, region, [](BYTE& pixel, int shade) {
                pixel = std::max(pixel, static_cast<BYTE>(kTextShadeBase + shade));
            });
        }
    }
}

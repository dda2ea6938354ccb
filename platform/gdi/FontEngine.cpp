/*
 * Turns a LOGFONTA into a font object that reports metrics and hands out glyph coverage, taken
 * from the bundled DejaVu files or, for Marlett and Wingdings, from shapes. RealizeFont looks in a
 * shared cache and builds a font on a miss; metrics are set during construction, while glyphs are
 * rendered on first demand and kept per font. The engine's mutex covers the FreeType library, the
 * fontconfig set and the font cache; a font's own mutex covers its glyphs. Creating or destroying
 * a FreeType font takes the engine's mutex, so neither may happen while it is held.
 */
#include "platform/gdi/FontEngine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/base/Path.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/SymbolGlyphs.h"

namespace marlevo::gdi {

namespace {
constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kMono = "DejaVu Sans Mono";
constexpr const char* kSerif = "DejaVu Serif";
constexpr int kDefaultHeight = -12;       // LOGFONT height 0 asks for the default size
constexpr int kMaxPixelSize = 2048;       // larger requests are clamped: a glyph bigger than a screen is a bug
// Reaching this number empties the whole cache instead of removing single fonts, so no record of
// use is needed.
constexpr size_t kMaxCachedFonts = 256;
// Limit per font, handled the same way: a full glyph cache is cleared and fills again on demand.
constexpr size_t kMaxCachedGlyphs = 4096;
constexpr uint32_t kSymbolCodePage = 0x80000000u;  // the symbol bit of a font signature's code pages

// Only these files are ever admitted, so text pixels do not depend on what else is installed.
const char* const kBundledFiles[] = {
    "DejaVuSans.ttf",           "DejaVuSans-Bold.ttf",       "DejaVuSans-Oblique.ttf",
    "DejaVuSans-BoldOblique.ttf", "DejaVuSans-ExtraLight.ttf", "DejaVuSansMono.ttf",
    "DejaVuSansMono-Bold.ttf",  "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf",
    "DejaVuSerif.ttf",          "DejaVuSerif-Bold.ttf",      "DejaVuSerif-Italic.ttf",
    "DejaVuSerif-BoldItalic.ttf",
};

// Face names the system asks for, mapped onto the bundled families.
const std::map<std::string, const char*>& Substitutes()
{
    // Keys must be lower case, as names pass through Lower before the search. The values must be
    // the three family constants themselves, because AvailableFamilies compares them by address.
    static const std::map<std::string, const char*> table = {
        {"ms shell dlg", kSans},   {"ms shell dlg 2", kSans},  {"ms sans serif", kSans},
        {"microsoft sans serif", kSans}, {"tahoma", kSans},    {"segoe ui", kSans},
        {"segoe ui light", kSans}, {"segoe ui semibold", kSans}, {"arial", kSans},
        {"calibri", kSans},        {"verdana", kSans},         {"trebuchet ms", kSans},
        {"helvetica", kSans},      {"system", kSans},          {"dejavu sans", kSans},
        {"courier new", kMono},    {"courier", kMono},         {"consolas", kMono},
        {"lucida console", kMono}, {"terminal", kMono},        {"fixedsys", kMono},
        {"dejavu sans mono", kMono}, {"times new roman", kSerif}, {"times", kSerif},
        {"georgia", kSerif},       {"cambria", kSerif},        {"dejavu serif", kSerif},
    };
    return table;
}

// A null pointer gives an empty string. The cast matters for bytes above 127: std::tolower is
// undefined for negative values, which a signed char would produce.
std::string Lower(const char* s)
{
    std::string out;
    for (; s && *s; ++s)
        out.push_back(char(std::tolower(static_cast<unsigned char>(*s))));
    return out;
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int Round(double v)
{
    return int(std::lround(v));
}

// Owns the FreeType library, the fontconfig set and the cache of realised fonts for the whole
// process.
struct Engine {
    std::mutex mutex;  // guards the library, the configuration and the cache
    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    // Keyed by CacheKey. The shared pointers let a caller keep a font after the cache has dropped
    // it.
    std::unordered_map<std::string, std::shared_ptr<RealFont>> cache;

    Engine()
    {
        FT_Init_FreeType(&library);
        config = FcConfigCreate();  // empty: no system configuration, no system fonts
        const std::string dir = FontDirectory();
        for (const char* file : kBundledFiles) {
            // The result of adding a file is not checked, so a missing file leaves the remaining
            // ones available for matching.
            const std::string path = HostPath((dir + "/" + file).c_str());
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
        }
    }

    // Does not lock the mutex: clearing the cache can run font destructors, which lock it
    // themselves, and std::mutex cannot be locked twice by one thread.
    ~Engine()
    {
        cache.clear();  // realised fonts release their faces through this engine
        FcConfigDestroy(config);
        FcFini();
        FT_Done_FreeType(library);
    }

    // The file of the bundled face closest to the family, weight and slant.
    std::string match(const char* family, int weight, bool italic, int& index)
    {
        // The caller must hold the engine's mutex. fontconfig returns the nearest face rather than
        // an exact one, so a weight the family lacks still yields a file; the path is empty if
        // nothing is found.
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        // fontconfig counts weights on its own scale, where regular is 80 and bold 200 instead of
        // 400 and 700.
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(config, pattern, &result);
        std::string path;
        index = 0;
        if (found) {
            // The string belongs to the found pattern, so it is copied into path before that
            // pattern is destroyed.
            FcChar8* file = nullptr;
            if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch)
                path = reinterpret_cast<const char*>(file);
            FcPatternGetInteger(found, FC_INDEX, 0, &index);
            FcPatternDestroy(found);
        }
        FcPatternDestroy(pattern);
        return path;
    }
};

Engine& TheEngine()
{
    // Built on first use; the language makes concurrent first calls wait for a single
    // construction.
    static Engine engine;
    return engine;
}

// Common glyph cache of both font kinds.
class CachedFont : public RealFont {
public:
    CachedFont()
    {
        // The marker has to be stored explicitly, as 0 is a valid advance for characters that do
        // not move the pen.
        for (auto& advance : m_keptAdvances)
            advance.store(kAdvanceUnknown, std::memory_order_relaxed);
    }
    std::shared_ptr<const Glyph> glyph(char32_t c) override
    {
        // Held during rendering too, because the renderer works on state shared by all glyphs of
        // the font, such as the transform and glyph slot of the FreeType face.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_glyphs.find(c);
        if (it != m_glyphs.end())
            return it->second;
        // Glyphs already handed out stay alive through their shared pointers.
        if (m_glyphs.size() >= kMaxCachedGlyphs)
            m_glyphs.clear();
        auto g = std::make_shared<Glyph>(render(c));
        m_glyphs.emplace(c, g);
        return g;
    }
    // The advances of the first code points are asked for most (every extent
    // of every text); they are kept apart from the glyphs, without the lock.
    int advance(char32_t c) override
    {
        if (c >= kKeptAdvances)
            return glyph(c)->advance;
        // Relaxed order is enough: the number stands alone and no other data is read on the
        // strength of it. Two threads that both find it unknown store the same advance.
        int kept = m_keptAdvances[c].load(std::memory_order_relaxed);
        if (kept == kAdvanceUnknown) {
            kept = glyph(c)->advance;
            m_keptAdvances[c].store(kept, std::memory_order_relaxed);
        }
        return kept;
    }
    // Read without a lock, which relies on the metrics staying unchanged once the constructor is
    // done.
    const FontMetrics& metrics() const override { return m_metrics; }
    const std::string& faceName() const override { return m_faceName; }
    int escapement() const override { return m_escapement; }

protected:
    virtual Glyph render(char32_t c) = 0;  // called with m_mutex held
    FontMetrics m_metrics;
    std::string m_faceName;
    int m_escapement = 0;   // direction of the baseline, tenths of a degree
    int m_orientation = 0;  // turn of each glyph, tenths of a degree

private:
    static constexpr char32_t kKeptAdvances = 0x300;  // Latin-1 and Latin Extended
    // The lowest int cannot be confused with an advance, unlike 0 or -1.
    static constexpr int kAdvanceUnknown = std::numeric_limits<int>::min();
    std::mutex m_mutex;
    std::unordered_map<char32_t, std::shared_ptr<Glyph>> m_glyphs;
    std::array<std::atomic<int>, kKeptAdvances> m_keptAdvances;
};

// A font backed by a bundled file. If no file can be opened the object still exists, with few
// metrics set and blank glyphs, so callers need not handle a null font.
class FreeTypeFont : public CachedFont {
public:
    FreeTypeFont(const LOGFONTA& lf, const char* family, const std::string& faceName)
    {
        m_faceName = faceName;
        m_escapement = lf.lfEscapement;
        m_orientation = lf.lfOrientation;
        m_mono = lf.lfQuality == NONANTIALIASED_QUALITY;
        Engine& engine = TheEngine();
        m_engine = &engine;
        int index = 0;
        // Weight 0 means that the caller has no preference.
        const int weight = lf.lfWeight == 0 ? FW_NORMAL : int(lf.lfWeight);
        {
            // Opening a face changes the library's list of faces, so FreeType needs this
            // serialised among threads. The lock ends before the metrics are set up, which touches
            // this face alone.
            std::lock_guard<std::mutex> lock(engine.mutex);
            const std::string path = engine.match(family, weight, lf.lfItalic != 0, index);
            if (path.empty() || FT_New_Face(engine.library, HostPath(path.c_str()).c_str(), index, &m_face) != 0)
                m_face = nullptr;
        }
        setUpMetrics(lf, weight);
    }

    ~FreeTypeFont() override
    {
        // Closing a face changes the library's list as well, hence the same lock.
        if (m_face) {
            std::lock_guard<std::mutex> lock(m_engine->mutex);
            FT_Done_Face(m_face);
        }
    }

private:
    // Fills the metrics and sets the pixel size that render relies on. Values from the font file
    // are in design units and become pixels through scale; those that need a face are left at
    // their defaults without one.
    void setUpMetrics(const LOGFONTA& lf, int requestedWeight)
    {
        FontMetrics& m = m_metrics;
        m.underline = lf.lfUnderline != 0;
        m.strikeOut = lf.lfStrikeOut != 0;
        m.charSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
        m.weight = requestedWeight;
        if (!m_face)
            return;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_HHEA));
        const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_POST));
        // Guards the divisions below against a face that reports no design size.
        const double upem = m_face->units_per_EM ? m_face->units_per_EM : 2048;
        // The Windows ascent and descent of the OS/2 table define the cell. FreeType gives the
        // descender as a negative number, so the fallback turns its sign.
        const double winAscent = os2 ? os2->usWinAscent : m_face->ascender;
        const double winDescent = os2 ? os2->usWinDescent : -m_face->descender;
        LONG height = lf.lfHeight == 0 ? kDefaultHeight : lf.lfHeight;
        // Keeps the sign, which still decides between em height and cell height below.
        height = std::clamp<LONG>(height, -kMaxPixelSize, kMaxPixelSize);
        // Negative heights are character (em) heights, positive ones cell heights.
        const double em = height < 0 ? -height : height * upem / (winAscent + winDescent);
        // With 2048 units per em, ascent 1900 and descent 500, a height of 24 gives an em of 24 *
        // 2048 / 2400 = 20.48 and a scale of 0.01. A height of -20 gives an em of 20.
        const double scale = em / upem;
        m.ascent = Round(winAscent * scale);
        // For a cell height the descent is the remainder, so rounding cannot make ascent and
        // descent miss the requested height: 24 with an ascent of 19 leaves 5.
        m.descent = height > 0 ? int(height) - m.ascent : Round(winDescent * scale);
        m.height = m.ascent + m.descent;
        m.internalLeading = m.height - Round(em);
        if (hhea) {
            // The part of the line gap that the Windows cell does not already cover. A gap of 200
            // with a cell of 2400 and an hhea height of 2300 leaves 100 units; a negative rest
            // counts as 0.
            const double gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
            m.externalLeading = std::max(0, Round(gap * scale));
        }
        const double average = os2 && os2->xAvgCharWidth ? os2->xAvgCharWidth : upem / 2;
        double xScale = 1.0;
        // A requested width stretches the font horizontally: 12 where the natural average is 10
        // gives a factor of 1.2. The bounds keep extreme requests from producing degenerate or
        // huge glyphs. Other widths keep the natural shape.
        if (lf.lfWidth > 0)
            xScale = std::clamp(double(lf.lfWidth) / (average * scale), 0.05, 20.0);
        m.aveCharWidth = Round(average * scale * xScale);
        m.maxCharWidth = Round((m_face->bbox.xMax - m_face->bbox.xMin) * scale * xScale);
        // Reports the weight of the file found, which can differ from the one asked for.
        m.weight = os2 ? int(os2->usWeightClass) : requestedWeight;
        m.italic = (m_face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 || lf.lfItalic;
        m.fixedPitch = FT_IS_FIXED_WIDTH(m_face);
        // Fixed pitch is tested first, then the family name of the opened face decides, not the
        // name the caller gave.
        m.family = m.fixedPitch ? FF_MODERN : (std::strstr(m_face->family_name, "Serif") ? FF_ROMAN : FF_SWISS);
        // The table counts upwards from the baseline, the metrics downwards, hence the sign. The
        // minimum of 1 keeps the line below the baseline at small sizes, and the thickness has the
        // same minimum so that the line does not vanish.
        m.underlinePosition = post ? std::max(1, Round(-post->underlinePosition * scale)) : 1;
        m.underlineThickness = post ? std::max(1, Round(post->underlineThickness * scale)) : 1;
        m.strikeOutPosition = os2 ? Round(os2->yStrikeoutPosition * scale) : m.ascent / 3;
        if (os2) {
            m.unicodeRanges[0] = uint32_t(os2->ulUnicodeRange1);
            m.unicodeRanges[1] = uint32_t(os2->ulUnicodeRange2);
            m.unicodeRanges[2] = uint32_t(os2->ulUnicodeRange3);
            m.unicodeRanges[3] = uint32_t(os2->ulUnicodeRange4);
            m.codePages[0] = uint32_t(os2->ulCodePageRange1);
            m.codePages[1] = uint32_t(os2->ulCodePageRange2);
        }
        // Sizes are in 64ths of a point, and at 72 dpi a point is a pixel: an em of 20 is passed
        // as 1280. The width factor applies to the horizontal size alone.
        FT_Set_Char_Size(m_face, FT_F26Dot6(std::lround(em * 64 * xScale)), FT_F26Dot6(std::lround(em * 64)), 72, 72);
    }

    // Loads the upright glyph for its widths and, for a turned font, loads it a second time
    // through a rotation for its picture. A failure at any step returns what has been filled in so
    // far, so a glyph can have an advance without coverage.
    Glyph render(char32_t c) override
    {
        Glyph g;
        if (!m_face)
            return g;
        const FT_Int32 target = m_mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
        // The transform stays on the face between calls, so the one left by an earlier turned
        // glyph has to be removed before the upright measurements.
        FT_Set_Transform(m_face, nullptr, nullptr);
        if (FT_Load_Char(m_face, c, FT_LOAD_DEFAULT | target) != 0)
            return g;
        // Advances are in 64ths of a pixel and are rounded to the nearest pixel: 544, or 8.5
        // pixels, becomes 9.
        g.advance = int((m_face->glyph->advance.x + 32) >> 6);
        // The left edge is rounded down and the ink width up, so that a width of 464, or 7.25
        // pixels, becomes 8.
        g.inkLeft = int(m_face->glyph->metrics.horiBearingX >> 6);
        g.inkWidth = int((m_face->glyph->metrics.width + 63) >> 6);
        if (m_orientation % 3600 != 0) {
            const double a = m_orientation * M_PI / 1800.0;
            // The matrix is in 16.16 fixed point with y pointing up, so positive angles turn
            // counterclockwise. An orientation of 900 gives 0, -65536, 65536, 0.
            FT_Matrix matrix{FT_Fixed(std::lround(std::cos(a) * 65536)), FT_Fixed(std::lround(-std::sin(a) * 65536)),
                             FT_Fixed(std::lround(std::sin(a) * 65536)), FT_Fixed(std::lround(std::cos(a) * 65536))};
            FT_Set_Transform(m_face, &matrix, nullptr);
            if (FT_Load_Char(m_face, c, FT_LOAD_DEFAULT | target) != 0)
                return g;
        }
        if (FT_Render_Glyph(m_face->glyph, m_mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
            return g;
        const FT_Bitmap& bm = m_face->glyph->bitmap;
        g.left = m_face->glyph->bitmap_left;
        // FreeType counts up from the baseline, Glyph counts down, so a bitmap starting 9 rows
        // above the baseline gets -9.
        g.top = -m_face->glyph->bitmap_top;
        g.width = int(bm.width);
        g.height = int(bm.rows);
        // Coverage has one byte per pixel and no padding between rows. A glyph without ink, such
        // as a space, has size 0 and skips the loops.
        g.coverage.resize(size_t(g.width) * size_t(g.height));
        for (int y = 0; y < g.height; ++y) {
            // Source rows are pitch bytes apart, which may be more than the width.
            const uint8_t* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
            for (int x = 0; x < g.width; ++x) {
                uint8_t v;
                // Mono bitmaps pack eight pixels into a byte, the leftmost in the highest bit: x =
                // 10 is byte 1, shifted right by 5. The result is widened to 0 or 255 so that both
                // modes share one coverage format.
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    v = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
                else
                    v = row[x];
                g.coverage[size_t(y) * size_t(g.width) + size_t(x)] = v;
            }
        }
        return g;
    }

    Engine* m_engine = nullptr;  // outlives every font it made: its destructor empties the cache first
    FT_Face m_face = nullptr;
    bool m_mono = false;
};

// A font without a file: its glyphs are polygons scaled to a square cell. It uses neither FreeType
// nor the engine's mutex.
class SymbolFont : public CachedFont {
public:
    SymbolFont(const LOGFONTA& lf, SymbolFace face, const std::string& faceName) : m_face(face)
    {
        m_faceName = faceName;
        m_escapement = lf.lfEscapement;
        m_orientation = lf.lfOrientation;
        // The sign makes no difference here, as cell and em are the same square: 16 and -16 both
        // give a cell of 16.
        LONG height = lf.lfHeight == 0 ? -kDefaultHeight : std::abs(lf.lfHeight);
        m_size = int(std::clamp<LONG>(height, 1, kMaxPixelSize));
        FontMetrics& m = m_metrics;
        // The whole cell stands on the baseline, which is why render moves the shapes up by the
        // full size.
        m.ascent = m_size;
        m.descent = 0;
        m.height = m_size;
        m.aveCharWidth = m_size;
        m.maxCharWidth = m_size;
        m.weight = lf.lfWeight ? int(lf.lfWeight) : FW_NORMAL;
        m.symbol = true;
        m.charSet = SYMBOL_CHARSET;
        m.family = FF_DECORATIVE;
        m.underline = lf.lfUnderline != 0;
        m.strikeOut = lf.lfStrikeOut != 0;
        m.underlinePosition = 1;
        m.strikeOutPosition = m_size / 2;
        m.codePages[0] = kSymbolCodePage;
    }

private:
    // Scales and turns the polygons, unites them into a pixel region and writes that region out as
    // full coverage, without antialiasing.
    Glyph render(char32_t c) override
    {
        Glyph g;
        g.advance = m_size;
        // A character without a shape is blank but still advances by a full cell.
        const auto shapes = SymbolGlyphShapes(m_face, c, m_size);
        if (shapes.empty())
            return g;
        // Shapes are drawn in the unit cell (y down from the top), turned about the pen point on the baseline.
        const double turn = m_orientation * M_PI / 1800.0;
        // Rounding to twelve decimals turns the tiny remainder that cos gives for 90 degrees into
        // an exact 0, so quarter turns keep edges on whole pixels.
        const double cosA = std::round(std::cos(turn) * 1e12) / 1e12, sinA = std::round(std::sin(turn) * 1e12) / 1e12;
        Region area;
        // Character widths are those of the upright glyph, whatever the turn.
        int inkLeft = m_size, inkRight = 0;
        // The ink limits start out crossed over, so the first point sets both. They are taken
        // before the turn and held within the cell.
        for (const SymbolShape& shape : shapes) {
            std::vector<std::vector<PointF>> scaled;
            for (const auto& poly : shape) {
                std::vector<PointF> p;
                for (const PointF& pt : poly) {
                    // Moves the baseline to y = 0 with the cell above it. At size 16 the point
                    // (0.5, 0.25) becomes (8, -12), and an orientation of 900 then turns it to
                    // (-12, -8).
                    const double x = pt.x * m_size, y = pt.y * m_size - m_size;
                    inkLeft = std::min(inkLeft, std::max(0, int(std::floor(x))));
                    inkRight = std::max(inkRight, std::min(m_size, int(std::ceil(x))));
                    p.push_back(PointF{x * cosA + y * sinA, -x * sinA + y * cosA});
                }
                scaled.push_back(std::move(p));
            }
            area.unite(PolygonArea(scaled, false));
        }
        // Ink outside the cell is cut off for upright glyphs only; a turned glyph leaves the
        // upright cell by nature and would lose parts.
        if (m_orientation % 3600 == 0)
            area.intersectRect(RECT{0, -m_size, m_size, 0});
        const RECT box = area.bounds();
        if (area.empty())
            return g;
        g.left = box.left;
        g.top = box.top;
        g.width = box.right - box.left;
        g.height = box.bottom - box.top;
        const bool upright = m_orientation % 3600 == 0;
        g.inkLeft = upright ? box.left : inkLeft;
        g.inkWidth = upright ? g.width : std::max(0, inkRight - inkLeft);
        // Starts out blank; the region's rectangles then fill in the covered pixels, shifted so
        // that the box's corner is the first byte.
        g.coverage.assign(size_t(g.width) * size_t(g.height), 0);
        for (const RECT& r : area.rects())
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    g.coverage[size_t(y - box.top) * size_t(g.width) + size_t(x - box.left)] = 255;
        return g;
    }

    SymbolFace m_face;
    int m_size = 12;
};

// Holds the fields that affect how a font is built, so a further field used there must be added
// here, or different requests would share one font. The face name is lowered, which lets "Arial"
// and "ARIAL" share an entry. strnlen stops at the array's end, as a name of full length may lack
// a terminator.
std::string CacheKey(const LOGFONTA& lf)
{
    char key[176];
    std::snprintf(key, sizeof key, "%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|%d|", int(lf.lfHeight), int(lf.lfWidth),
                  int(lf.lfEscapement), int(lf.lfOrientation), int(lf.lfWeight), lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet,
                  lf.lfQuality, lf.lfPitchAndFamily);
    return key + Lower(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)).c_str());
}

// Expects the face name in lower case. A known name decides first; otherwise the family in the
// high four bits and the pitch in the low two bits are used. An unknown face with 0x31, modern and
// fixed pitch, gets the mono family.
const char* FamilyFor(const LOGFONTA& lf, const std::string& face)
{
    const auto& table = Substitutes();
    auto it = table.find(face);
    if (it != table.end())
        return it->second;
    if ((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN)
        return kSerif;
    if ((lf.lfPitchAndFamily & 0xF0) == FF_MODERN || (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        return kMono;
    return kSans;
}
}  // namespace

std::string FontDirectory()
{
    // An empty variable counts as not set. The engine reads this once when it is built, so a later
    // change does not alter the loaded fonts.
    const char* overridden = std::getenv("MARLEVO_FONT_DIR");
    return overridden && *overridden ? overridden : kDefaultFontDir;
}

// Returns the cached font for an equal request or builds and stores a new one.
std::shared_ptr<RealFont> RealizeFont(const LOGFONTA& logfont)
{
    Engine& engine = TheEngine();
    const std::string key = CacheKey(logfont);
    {
        // The lock covers the search alone, since the FreeTypeFont constructor below locks the
        // same mutex and would otherwise deadlock.
        std::lock_guard<std::mutex> lock(engine.mutex);
        auto it = engine.cache.find(key);
        if (it != engine.cache.end())
            return it->second;
    }
    const std::string asked(logfont.lfFaceName, strnlen(logfont.lfFaceName, LF_FACESIZE));
    const std::string face = Lower(asked.c_str());
    std::shared_ptr<RealFont> font;
    if (face == "marlett")
        font = std::make_shared<SymbolFont>(logfont, SymbolFace::Marlett, "Marlett");
    else if (face == "wingdings")
        font = std::make_shared<SymbolFont>(logfont, SymbolFace::Wingdings, "Wingdings");
    else
        font = std::make_shared<FreeTypeFont>(logfont, FamilyFor(logfont, face), asked.empty() ? kSans : asked);
    // A full cache is emptied; the fonts it held release their faces under the engine's lock,
    // so they are let go only after it is released.
    std::unordered_map<std::string, std::shared_ptr<RealFont>> evicted;
    {
        std::lock_guard<std::mutex> lock(engine.mutex);
        if (engine.cache.size() >= kMaxCachedFonts)
            evicted.swap(engine.cache);
        // If another thread stored the same key in the meantime, emplace keeps that entry; this
        // caller still gets the equal font it built.
        engine.cache.emplace(key, font);
    }
    return font;
}

// Finds the file without opening a face. The empty LOGFONTA gives FamilyFor no pitch or family
// hints, so an unknown or null name ends up at the sans family.
FaceFile MatchFaceFile(const char* faceName, int weight, bool italic)
{
    LOGFONTA logfont{};
    const std::string face = Lower(faceName);
    Engine& engine = TheEngine();
    FaceFile file;
    std::lock_guard<std::mutex> lock(engine.mutex);
    file.path = engine.match(FamilyFor(logfont, face), weight == 0 ? FW_NORMAL : weight, italic, file.index);
    return file;
}

// Ignores case. A null name becomes an empty string, which matches nothing.
bool IsKnownFaceName(const char* faceName)
{
    const std::string face = Lower(faceName);
    if (Substitutes().count(face) != 0) return true;
    for (const char* family : {kSans, kSerif, kMono}) {
        if (face == Lower(family)) return true;
    }
    return false;
}

// Builds a fixed list without asking fontconfig, so the answer does not depend on which files were
// loaded.
std::vector<FamilyInfo> AvailableFamilies()
{
    std::vector<FamilyInfo> out;
    out.push_back({kSans, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET});
    out.push_back({kMono, FIXED_PITCH | FF_MODERN, ANSI_CHARSET});
    out.push_back({kSerif, VARIABLE_PITCH | FF_ROMAN, ANSI_CHARSET});
    for (const char* name : {"Arial", "Calibri", "Courier New", "MS Sans Serif", "Segoe UI", "Tahoma", "Times New Roman",
                             "Verdana"}) {
        // at() throws for a name without an entry, so a name added to this loop needs a lower-case
        // row in Substitutes too.
        const char* family = Substitutes().at(Lower(name));
        // Compares pointers, not text, which works because the table stores these same constants.
        const BYTE pitch = family == kMono ? (FIXED_PITCH | FF_MODERN)
                                           : (family == kSerif ? (VARIABLE_PITCH | FF_ROMAN) : (VARIABLE_PITCH | FF_SWISS));
        out.push_back({name, pitch, ANSI_CHARSET});
    }
    out.push_back({"Marlett", DEFAULT_PITCH | FF_DECORATIVE, SYMBOL_CHARSET});
    out.push_back({"Wingdings", DEFAULT_PITCH | FF_DECORATIVE, SYMBOL_CHARSET});
    return out;
}

}  // namespace marlevo::gdi

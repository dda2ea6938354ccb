#include "platform/print/PdfWriter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "platform/base/FileClaim.h"
#include "platform/base/Path.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Utf.h"

namespace marlevo::print {

namespace {

// cairo's face for a drawn font: the bundled file the font engine draws the
// face with. Faces stay for the process (there are only the bundled ones);
// cairo opens and guards their files itself.
cairo_font_face_t* FaceFor(const marlevo::gdi::PageTextRun& run)
{
    static std::mutex lock;
    static std::map<std::string, cairo_font_face_t*> faces;
    const std::string key = run.faceName + "|" + std::to_string(run.weight) + "|" + (run.italic ? "i" : "r");
    std::lock_guard guard(lock);
    auto found = faces.find(key);
    if (found != faces.end())
        return found->second;
    const marlevo::gdi::FaceFile file = marlevo::gdi::MatchFaceFile(run.faceName.c_str(), run.weight, run.italic);
    cairo_font_face_t* face = nullptr;
    if (!file.path.empty()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.path.c_str()));
        FcPatternAddInteger(pattern, FC_INDEX, file.index);
        face = cairo_ft_font_face_create_for_pattern(pattern);
        FcPatternDestroy(pattern);
        if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            face = nullptr;
        }
    }
    faces.emplace(key, face);
    return face;
}

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsScalarValue(char32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

// Writes one run as text: each character's glyph at the pen it was drawn
// from, and each glyph standing for its character, so readers take the text
// back as drawn.
void WriteRun(cairo_t* cr, const marlevo::gdi::PageTextRun& run)
{
    cairo_font_face_t* face = FaceFor(run);
    if (!face || run.emPixels <= 0 || run.alongs.size() != run.text.size())
        return;
    cairo_set_font_face(cr, face);
    // Font space turned with the baseline: x along it, y towards the glyphs' feet.
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, run.alongX * run.emPixels, run.alongY * run.emPixels, -run.alongY * run.emPixels,
                      run.alongX * run.emPixels, 0, 0);
    cairo_set_font_matrix(cr, &matrix);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    FT_Face ftFace = cairo_ft_scaled_font_lock_face(font);
    if (!ftFace)
        return;
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    for (size_t i = 0; i < run.text.size(); ++i) {
        // A surrogate half (decoded from UTF-8 that names one) is no character
        // text can hold: cairo would refuse the run and with it the whole page.
        const char32_t code = IsScalarValue(run.text[i]) ? run.text[i] : kReplacementCharacter;
        const std::string character = marlevo::gdi::EncodeUtf8(std::u32string(1, code));
        utf8 += character;
        glyphs.push_back(cairo_glyph_t{FT_Get_Char_Index(ftFace, FT_ULong(code)),
                                       run.originX + run.alongs[i] * run.alongX,
                                       run.originY + run.alongs[i] * run.alongY});
        clusters.push_back(cairo_text_cluster_t{int(character.size()), 1});
    }
    cairo_ft_scaled_font_unlock_face(font);
    cairo_show_text_glyphs(cr, utf8.data(), int(utf8.size()), glyphs.data(), int(glyphs.size()), clusters.data(),
                           int(clusters.size()), cairo_text_cluster_flags_t(0));
}

}  // namespace

struct PdfWriter::State {
    std::string path;
    // The document is written beside the target and replaces it when finished.
    std::unique_ptr<CReplacingFile> replacing;
    double width = 0;
    double height = 0;
    cairo_surface_t* document = nullptr;
    bool failed = false;
};

PdfWriter::PdfWriter(const std::string& path, double widthPoints, double heightPoints) : m_state(new State)
{
    m_state->path = path;
    m_state->width = widthPoints;
    m_state->height = heightPoints;
    m_state->replacing = std::make_unique<CReplacingFile>(HostPathToCreate(path.c_str()));
    if (!m_state->replacing->Claimed()) {
        m_state->failed = true;
        return;
    }
    m_state->document =
        cairo_pdf_surface_create(m_state->replacing->TemporaryPath().c_str(), widthPoints, heightPoints);
    m_state->failed = cairo_surface_status(m_state->document) != CAIRO_STATUS_SUCCESS;
}

PdfWriter::~PdfWriter()
{
    if (m_state->document)
        abandon();
}

bool PdfWriter::ok() const
{
    return m_state->document && !m_state->failed;
}

bool PdfWriter::addPage(const marlevo::gdi::Surface& page, const std::vector<marlevo::gdi::PageTextRun>& texts)
{
    if (!ok() || page.bitsPerPixel() != 32 || page.width() <= 0 || page.height() <= 0)
        return false;
    // GDI leaves alpha 0 where it drew, so the picture is read as opaque RGB. cairo
    // wants rows top first: a bottom-up picture starts at its last stored row.
    const bool topDown = page.topDown();
    unsigned char* first = const_cast<unsigned char*>(page.row(0));
    const int stride = topDown ? page.stride() : -page.stride();
    cairo_surface_t* picture =
        stride > 0 ? cairo_image_surface_create_for_data(first, CAIRO_FORMAT_RGB24, page.width(), page.height(), stride)
                   : nullptr;
    if (!picture) {
        // cairo takes no negative strides: copy a bottom-up picture row by row.
        picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.width(), page.height());
        cairo_surface_flush(picture);
        unsigned char* out = cairo_image_surface_get_data(picture);
        const int outStride = cairo_image_surface_get_stride(picture);
        for (int y = 0; out && y < page.height(); ++y)
            std::copy_n(page.row(y), size_t(page.width()) * 4, out + size_t(y) * size_t(outStride));
        cairo_surface_mark_dirty(picture);
    }
    cairo_t* cr = cairo_create(m_state->document);
    cairo_scale(cr, m_state->width / page.width(), m_state->height / page.height());
    // The texts go first: the opaque picture painted after them hides them.
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const marlevo::gdi::PageTextRun& run : texts)
        WriteRun(cr, run);
    cairo_set_source_surface(cr, picture, 0, 0);
    // Printed pixels stay crisp in viewers rather than being smoothed.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_show_page(cr);
    m_state->failed |= cairo_status(cr) != CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(picture);
    return ok();
}

bool PdfWriter::finish()
{
    if (!m_state->document)
        return false;
    cairo_surface_finish(m_state->document);
    m_state->failed |= cairo_surface_status(m_state->document) != CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(m_state->document);
    m_state->document = nullptr;
    m_state->failed = m_state->failed || !m_state->replacing->Commit();
    m_state->replacing.reset();
    return !m_state->failed;
}

void PdfWriter::abandon()
{
    if (!m_state->document)
        return;
    cairo_surface_finish(m_state->document);
    cairo_surface_destroy(m_state->document);
    m_state->document = nullptr;
    m_state->replacing.reset();  // the partial file goes, the previous one stays
}

}  // namespace marlevo::print

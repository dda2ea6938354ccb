#include "platform/print/PdfWriter.h"

#include <algorithm>
#include <cstdio>

#include <cairo-pdf.h>
#include <cairo.h>

#include "platform/base/Path.h"
#include "platform/gdi/Surface.h"

namespace marlevo::print {

struct PdfWriter::State {
    std::string path;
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
    m_state->document = cairo_pdf_surface_create(HostPath(path.c_str()).c_str(), widthPoints, heightPoints);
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

bool PdfWriter::addPage(const marlevo::gdi::Surface& page)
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
    if (m_state->failed)
        std::remove(m_state->path.c_str());
    return !m_state->failed;
}

void PdfWriter::abandon()
{
    if (!m_state->document)
        return;
    cairo_surface_finish(m_state->document);
    cairo_surface_destroy(m_state->document);
    m_state->document = nullptr;
    std::remove(m_state->path.c_str());
}

}  // namespace marlevo::print

// A PDF document written page by page through cairo: each page is a raster
// picture (as the printer DC drew it) placed over the whole page, so the
// document shows exactly the printed pixels at the printer's resolution.
// The texts drawn on the page are written beneath the picture in the faces
// and at the places they were drawn: hidden when the page is shown, read
// when text is taken from the document.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/PageText.h"

namespace marlevo::gdi {
class Surface;
}

namespace marlevo::print {

// Thread contract: one thread uses a writer at a time (the thread printing the document).
class PdfWriter {
public:
    // A document of pages of the given size in points (1/72 inch). ok() tells
    // whether the file could be started.
    PdfWriter(const std::string& path, double widthPoints, double heightPoints);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    bool ok() const;
    // Adds a page showing the 32-bit page picture scaled onto the page (alpha
    // ignored), over the texts drawn on it (page pixels, in the order drawn).
    bool addPage(const marlevo::gdi::Surface& page, const std::vector<marlevo::gdi::PageTextRun>& texts = {});
    // Writes the end of the document; false when any write failed.
    bool finish();
    // Abandons the document and removes the partial file.
    void abandon();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace marlevo::print

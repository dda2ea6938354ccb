/*
 * Drawing is recorded into an enhanced metafile. The canvas holds the open DC until close() trades
 * it for the finished metafile, so at most one of the two handles is set, and calls() reads from
 * whichever it is; named() and names() build on calls().
 */
#include "platform/testkit/RecordingCanvas.h"

namespace marlevo::testkit {

namespace {
const std::vector<gdi::RecordedCall> kNoCalls;
}

// Adding 48, half the divisor, rounds to the nearest unit: 800 pixels give 2032048 / 96 = 21167.
// The 64-bit product cannot overflow.
RecordingCanvas::RecordingCanvas(int width, int height, int dpi)
{
    // The frame is given in .01 mm at the default 96 DPI.
    const RECT frame{0, 0, LONG((int64_t(width) * 2540 + 48) / 96), LONG((int64_t(height) * 2540 + 48) / 96)};
    m_dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    gdi::DeviceContext* dc = m_dc && dpi > 0 ? gdi::LookupDc(m_dc) : nullptr;
    if (dc)
        dc->setDpi(dpi);
}

RecordingCanvas::~RecordingCanvas()
{
    if (m_dc)
        DeleteEnhMetaFile(CloseEnhMetaFile(m_dc));
    if (m_metafile)
        DeleteEnhMetaFile(m_metafile);
}

const std::vector<gdi::RecordedCall>& RecordingCanvas::calls() const
{
    const std::vector<gdi::RecordedCall>* calls =
        m_dc ? gdi::RecordedCallsOf(m_dc) : gdi::RecordedCallsOf(m_metafile);
    return calls ? *calls : kNoCalls;
}

std::vector<gdi::RecordedCall> RecordingCanvas::named(const std::string& name) const
{
    std::vector<gdi::RecordedCall> out;
    for (const gdi::RecordedCall& call : calls())
        if (call.name == name)
            out.push_back(call);
    return out;
}

std::vector<std::string> RecordingCanvas::names() const
{
    std::vector<std::string> out;
    for (const gdi::RecordedCall& call : calls())
        out.push_back(call.name);
    return out;
}

HENHMETAFILE RecordingCanvas::close()
{
    // A second call skips this and returns the same metafile.
    if (m_dc) {
        m_metafile = CloseEnhMetaFile(m_dc);
        m_dc = nullptr;
    }
    return m_metafile;
}

}  // namespace marlevo::testkit

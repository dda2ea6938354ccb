// A recording DC for tests of code that states its drawing as steps: the
// code under test draws on dc(), the test reads the calls in order with the
// arguments and DC state they were made with, and may play them back.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "platform/gdi/RecordingDc.h"

namespace marlevo::testkit {

class RecordingCanvas {
public:
    // A frame of width x height device pixels. A DPI given makes the canvas
    // stand in for a device of that resolution (GetDeviceCaps' LOGPIXELSX and
    // LOGPIXELSY); by default it has the display's.
    RecordingCanvas(int width, int height, int dpi = 0);
    ~RecordingCanvas();
    RecordingCanvas(const RecordingCanvas&) = delete;
    RecordingCanvas& operator=(const RecordingCanvas&) = delete;

    HDC dc() const { return m_dc; }
    const std::vector<gdi::RecordedCall>& calls() const;
    // The calls of one name, in order.
    std::vector<gdi::RecordedCall> named(const std::string& name) const;
    // The names in order, for checking a sequence at a glance.
    std::vector<std::string> names() const;
    // Ends recording; the canvas owns the metafile and deletes it.
    HENHMETAFILE close();

private:
    HDC m_dc = nullptr;
    HENHMETAFILE m_metafile = nullptr;
};

}  // namespace marlevo::testkit

// The texts a printer DC drew on its page, kept so that the printed document
// can carry them as text besides the page's picture: each run with its
// characters in the order drawn, where each character's pen stood and the
// font it was drawn in.
#pragma once

#include <string>
#include <vector>

namespace marlevo::gdi {

struct PageTextRun {
    std::u32string text;
    std::vector<double> alongs;  // each character's pen, along the baseline from the origin (pixels)
    double originX = 0;          // the run's pen start on the baseline, page pixels
    double originY = 0;
    double alongX = 1;  // the baseline's direction (turned by the font's escapement)
    double alongY = 0;
    double emPixels = 0;  // the font's em height
    std::string faceName;
    int weight = 0;
    bool italic = false;
};

// A page keeps at most this many runs; later ones are drawn but not kept.
constexpr size_t kMaxPageTextRuns = 65536;

}  // namespace marlevo::gdi

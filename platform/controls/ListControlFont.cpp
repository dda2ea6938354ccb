/*
 * Finds or makes the message font for a DPI under one lock, so threads asking for the same DPI
 * share one handle.
 */
#include "platform/controls/ListControlFont.h"

#include <map>
#include <mutex>

#include <windows.h>

namespace marlevo::controls {

HFONT ListControlFont(HWND window)
{
    static std::mutex lock;
    static auto* fonts = new std::map<UINT, HFONT>;  // shared by every thread for the process
    const UINT dpi = window ? GetDpiForWindow(window) : GetDpiForSystem();
    std::lock_guard guard(lock);
    HFONT& font = (*fonts)[dpi];
    // A failed creation leaves the slot null, so the next call tries again.
    if (!font) {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
        font = CreateFontIndirectA(&metrics.lfMessageFont);
    }
    return font;
}

}  // namespace marlevo::controls

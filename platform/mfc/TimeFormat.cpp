/*
 * Turns a broken-down time into text with strftime, retrying in larger buffers.
 */
#include "platform/mfc/TimeFormat.h"

CString FormatBrokenDownTime(const struct tm& parts, LPCSTR format)
{
    if (format == nullptr || *format == '\0') return CString();
    constexpr size_t kMaxText = 1 << 16;
    for (size_t size = 256; size <= kMaxText; size *= 4) {
        CString text;
        char* buffer = text.GetBuffer(static_cast<int>(size));
        const size_t written = std::strftime(buffer, size, format, &parts);
        // Zero means either too small a buffer or empty output, so after 256, 1024, 4096 and 16384
        // the 65536 try is final.
        if (written > 0 || size == kMaxText) {
            text.ReleaseBuffer(static_cast<int>(written));
            return text;
        }
        text.ReleaseBuffer(0);
    }
    return CString();
}

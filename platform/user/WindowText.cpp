// The window text as the window record holds it, read without messages.
#include <algorithm>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/user/UserInternal.h"

using namespace marlevo::user;

// Converts the UTF-8 text kept in the window record to UTF-16 and copies what fits into the
// caller's buffer, followed by a zero. The result counts the units without that zero, so 0 can
// also mean an empty text or a failure.
int InternalGetWindowText(HWND handle, LPWSTR buffer, int bufferLength)
{
    if (!buffer || bufferLength <= 0)
        return 0;
    WindowPtr window = LookupWindow(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        buffer[0] = 0;
        return 0;
    }
    std::string text;
    {
        std::lock_guard guard(window->lock);
        // The text is copied so that the conversion runs without the window's lock.
        text = window->text;
    }
    const int units = text.empty() ? 0 : MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::vector<WCHAR> wide(size_t(std::max(units, 0)));
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), units);
    const int length = std::min(units > 0 ? units : 0, bufferLength - 1);  // cut to the buffer, as documented
    std::copy_n(wide.begin(), length, buffer);
    buffer[length] = 0;
    return length;
}

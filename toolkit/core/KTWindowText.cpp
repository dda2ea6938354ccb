/*
 * Answers a text request with a bounded copy: "hello" with size 4 yields "hel", a NUL and the
 * result 3.
 */
#include "toolkit/core/KTWindowText.h"

#include <algorithm>
#include <cstring>

LRESULT KTAnswerGetText(const CString& text, WPARAM size, LPSTR buffer)
{
    if (buffer == nullptr || size == 0) return 0;
    const size_t copied = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.GetString(), copied);
    buffer[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

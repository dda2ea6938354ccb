/*
 * Copies the description in one pass and replaces at most two number conversions, so the
 * application's text is never used as a format string itself.
 */
#include "platform/afxframe/PageNumberText.h"

#include <cctype>

CString FormatPageNumbers(const CString& description, UINT first, UINT last)
{
    const UINT numbers[] = {first, last};
    int filled = 0;
    CString text;
    const int length = description.GetLength();
    for (int at = 0; at < length; ++at) {
        const char c = description[at];
        if (c != '%' || at + 1 >= length) {
            text += c;
            continue;
        }
        if (description[at + 1] == '%') {
            text += '%';
            ++at;
            continue;
        }
        int end = at + 1;
        while (end < length &&
               (std::isdigit(static_cast<unsigned char>(description[end])) || description[end] == 'l' || description[end] == 'h'))
            ++end;
        const bool number = end < length && (description[end] == 'd' || description[end] == 'i' || description[end] == 'u');
        // With 3 and 4, "Pages %u-%u" becomes "Pages 3-4". A third "%u", or a "%s", falls through:
        // its '%' is copied and the scan continues with the next character.
        if (number && filled < 2) {
            CString digits;
            digits.Format("%u", numbers[filled++]);
            text += digits;
            at = end;
            continue;
        }
        text += c;
    }
    return text;
}

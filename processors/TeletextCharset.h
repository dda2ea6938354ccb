// The G0 character table of one teletext decoder with its installed
// national option subset.
#pragma once

#include <array>

#include "platform/base/Types.h"

class CTeletextCharset {
public:
    CTeletextCharset();

    // Installs the subset that the designation `code` selects; a code
    // without a subset leaves the table unchanged and says so on stderr.
    void RemapG0Charset(BYTE code);

    // Character of a row-packet byte: a space on a parity error, a control
    // code (below 0x20) as itself, else the G0 character.
    char16_t Convert(BYTE b) const;
    // G0 character of a 7-bit code 0x20..0x7F (control codes as themselves).
    char16_t G0(int code) const;
    int CurrentCode() const { return m_currentCode; }

private:
    std::array<char16_t, 96> m_g0;  // codes 0x20..0x7F
    int m_currentCode = 0;
};

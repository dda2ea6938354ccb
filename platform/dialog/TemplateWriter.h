// Writes extended dialog templates in memory, for windows the platform
// builds itself (the message box, the property sheet).
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace marlevo::dialog {

class TemplateWriter {
public:
    // The header: styles, placement and size in dialog units, caption and font (DS_SETFONT is added).
    TemplateWriter(DWORD style, DWORD exStyle, RECT units, const std::string& caption, WORD points,
                   const std::string& face);
    // A control of a class given by name; its title is text.
    void AddItem(const std::string& className, const std::string& title, DWORD id, DWORD style, RECT units,
                 DWORD exStyle = 0);
    // The template's bytes (the item count is filled in).
    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    void Word(WORD value);
    void Dword(DWORD value);
    void Text(const std::string& text);
    void Rect(const RECT& units);

    std::vector<BYTE> m_bytes;
    size_t m_countOffset = 0;
};

}  // namespace marlevo::dialog

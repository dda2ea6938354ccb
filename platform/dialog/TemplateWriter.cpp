/*
 * Lays out an extended dialog template byte by byte. The constructor writes the header, then
 * AddItem appends one control at a time and raises the count kept in the header. Text is stored as
 * UTF-16 with a closing zero.
 */
#include "platform/dialog/TemplateWriter.h"

#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/user/ControlStyles.h"

namespace marlevo::dialog {

TemplateWriter::TemplateWriter(DWORD style, DWORD exStyle, RECT units, const std::string& caption, WORD points,
                               const std::string& face)
{
    Word(1);
    Word(0xFFFF);
    Dword(0);  // help id
    Dword(exStyle);
    // The flag tells the reader that the font fields follow; without it they would be taken for
    // the first control.
    Dword(style | DS_SETFONT);
    m_countOffset = m_bytes.size();
    Word(0);
    Rect(units);
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(caption);
    Word(points);
    Word(400);  // normal weight
    m_bytes.push_back(0);  // not italic
    m_bytes.push_back(1);  // the default character set
    Text(face);
}

void TemplateWriter::AddItem(const std::string& className, const std::string& title, DWORD id, DWORD style,
                             RECT units, DWORD exStyle)
{
    // Controls begin on a four-byte boundary from the template's start: after 54 bytes come two
    // zeros.
    while (m_bytes.size() % 4)
        m_bytes.push_back(0);
    Dword(0);  // help id
    Dword(exStyle);
    Dword(style);
    Rect(units);
    Dword(id);
    Text(className);
    Text(title);
    Word(0);  // no creation data
    WORD count = 0;
    std::memcpy(&count, m_bytes.data() + m_countOffset, sizeof count);
    ++count;
    std::memcpy(m_bytes.data() + m_countOffset, &count, sizeof count);
}

void TemplateWriter::Word(WORD value)
{
    m_bytes.push_back(BYTE(value & 0xFF));
    m_bytes.push_back(BYTE(value >> 8));
}

void TemplateWriter::Dword(DWORD value)
{
    Word(WORD(value & 0xFFFF));
    Word(WORD(value >> 16));
}

void TemplateWriter::Text(const std::string& text)
{
    for (char16_t unit : Utf8ToUtf16(text))
        Word(WORD(unit));
    Word(0);
}

void TemplateWriter::Rect(const RECT& units)
{
    // The template holds sizes, not far edges: {10, 20, 60, 34} becomes 10, 20, 50, 14.
    for (LONG v : {units.left, units.top, units.right - units.left, units.bottom - units.top})
        Word(WORD(short(v)));
}

}  // namespace marlevo::dialog

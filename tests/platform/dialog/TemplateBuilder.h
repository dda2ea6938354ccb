// Builds dialog templates in memory, in either form, for the dialog tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

namespace dialogtest {

struct ItemSpec {
    std::string className;   // text, unless ordinal is set
    WORD classOrdinal = 0;
    std::string title;
    WORD titleOrdinal = 0;   // used when non-zero
    // Cut to its low 16 bits in the classic form.
    DWORD id = 0;
    DWORD style = WS_CHILD | WS_VISIBLE;
    // Corners, not a size: Bytes writes the differences, here 40 wide and 12 high in dialog units.
    RECT rect{0, 0, 40, 12};
    DWORD exStyle = 0;
    DWORD helpId = 0;
    std::vector<BYTE> creationData;
};

// Collects the parts of a template and lays them out only in Bytes, so the setters can be chained
// in any order; items come out in the order they were added.
class TemplateBuilder {
public:
    TemplateBuilder(bool extended, DWORD style, RECT rect, std::string caption = {})
        : m_extended(extended), m_style(style), m_rect(rect), m_caption(std::move(caption))
    {
    }
    TemplateBuilder& Font(WORD points, std::string face, WORD weight = 0, BYTE italic = 0)
    {
        // The flag makes Bytes write the font fields, and a reader expects them exactly when it is
        // set. Weight and italic reach only the extended form.
        m_style |= DS_SETFONT;
        m_points = points;
        m_face = std::move(face);
        m_weight = weight;
        m_italic = italic;
        return *this;
    }
    TemplateBuilder& ClassName(std::string name)
    {
        m_className = std::move(name);
        return *this;
    }
    TemplateBuilder& ExStyle(DWORD exStyle)
    {
        m_exStyle = exStyle;
        return *this;
    }
    TemplateBuilder& Item(ItemSpec item)
    {
        m_items.push_back(std::move(item));
        return *this;
    }

    std::vector<BYTE> Bytes() const
    {
        std::vector<BYTE> out;
        if (m_extended) {
            // The words 1 and 0xFFFF mark the extended form. The classic form starts straight with
            // the style, and has style and extended style the other way round.
            Word(out, 1);
            Word(out, 0xFFFF);
            Dword(out, 0);
            Dword(out, m_exStyle);
            Dword(out, m_style);
        } else {
            Dword(out, m_style);
            Dword(out, m_exStyle);
        }
        Word(out, WORD(m_items.size()));
        // A rectangle {10, 20, 50, 32} is written as 10, 20, 40, 12.
        for (LONG v : {m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top})
            Word(out, WORD(short(v)));
        Word(out, 0);  // no menu
        if (m_className.empty())
            Word(out, 0);
        else
            Text(out, m_className);
        Text(out, m_caption);
        if (m_style & DS_SETFONT) {
            Word(out, m_points);
            if (m_extended) {
                Word(out, m_weight);
                // Italic and character set are single bytes; together they keep the face name that
                // follows on a word boundary.
                out.push_back(m_italic);
                out.push_back(0);
            }
            Text(out, m_face);
        }
        for (const ItemSpec& item : m_items) {
            // An item starts on a multiple of four counted from the start of the buffer: after 30
            // bytes, two zeros follow. This also evens out creation data of odd length in the item
            // before.
            while (out.size() % 4)
                out.push_back(0);
            if (m_extended) {
                Dword(out, item.helpId);
                Dword(out, item.exStyle);
                Dword(out, item.style);
            } else {
                Dword(out, item.style);
                Dword(out, item.exStyle);
            }
            for (LONG v : {item.rect.left, item.rect.top, item.rect.right - item.rect.left,
                           item.rect.bottom - item.rect.top})
                Word(out, WORD(short(v)));
            if (m_extended)
                Dword(out, item.id);
            else
                Word(out, WORD(item.id));
            if (item.classOrdinal) {
                // 0xFFFF says that a number follows in place of text.
                Word(out, 0xFFFF);
                Word(out, item.classOrdinal);
            } else {
                Text(out, item.className);
            }
            if (item.titleOrdinal) {
                Word(out, 0xFFFF);
                Word(out, item.titleOrdinal);
            } else {
                Text(out, item.title);
            }
            // The size counts the data alone, not this word.
            Word(out, WORD(item.creationData.size()));
            out.insert(out.end(), item.creationData.begin(), item.creationData.end());
        }
        return out;
    }

private:
    static void Word(std::vector<BYTE>& out, WORD value)
    {
        out.push_back(BYTE(value & 0xFF));
        out.push_back(BYTE(value >> 8));
    }
    static void Dword(std::vector<BYTE>& out, DWORD value)
    {
        Word(out, WORD(value & 0xFFFF));
        Word(out, WORD(value >> 16));
    }
    static void Text(std::vector<BYTE>& out, const std::string& text)
    {
        // An empty string becomes a single zero word, which is also how a missing caption or title
        // is written.
        for (char16_t unit : Utf8ToUtf16(text))
            Word(out, WORD(unit));
        Word(out, 0);
    }

    bool m_extended;
    DWORD m_style;
    RECT m_rect;
    std::string m_caption;
    std::string m_className;
    DWORD m_exStyle = 0;
    WORD m_points = 0;
    std::string m_face;
    WORD m_weight = 0;
    BYTE m_italic = 0;
    std::vector<ItemSpec> m_items;
};

}  // namespace dialogtest

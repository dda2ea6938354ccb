// Visual order of a line of text for right-to-left reading: the implicit part
// of the bidirectional algorithm for one paragraph without explicit
// embeddings. Hebrew-like scripts are strong right-to-left, Arabic-like ones
// Arabic letters; numbers keep their left-to-right order (with their
// separators and terminators, "1,234.5", "$12"), digits after Arabic letters
// are Arabic numbers; bracket pairs take one direction as a unit; other
// neutrals go with the strong text around them or the paragraph; tabs and
// trailing spaces sit at the paragraph's level; characters in right-to-left
// runs show their mirror glyph ("(" for ")"). Classes come from a compact
// table of the ranges text here uses, not the full character database.
#pragma once

#include <string>
#include <vector>

namespace marlevo::gdi {

// order[v] is the index in text of the character shown at visual position v
// (left to right).
std::vector<size_t> VisualOrder(const std::u32string& text, bool rtlParagraph);
// True when text holds a character of a right-to-left script.
bool HasRtlCharacters(const std::u32string& text);

// A line in the order it is shown, with its per-character advances; identity
// (and cheap) for left-to-right text in a left-to-right paragraph.
struct VisualLine {
    std::u32string text;
    std::vector<int> advances;
    std::vector<size_t> order;
};
VisualLine ShownLine(const std::u32string& text, const std::vector<int>& advances, bool rtlParagraph);

// Per-character values rearranged by VisualOrder.
template <class T>
std::vector<T> Reordered(const std::vector<T>& values, const std::vector<size_t>& order)
{
    std::vector<T> out;
    out.reserve(order.size());
    for (size_t i : order)
        out.push_back(values[i]);
    return out;
}

}  // namespace marlevo::gdi

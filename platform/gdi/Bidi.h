// Visual order of a line of text for right-to-left reading: a small form of
// the bidirectional algorithm. Characters of the right-to-left scripts
// (Hebrew, Arabic, Syriac, Thaana, N'Ko and their presentation forms) are
// strong RTL, letters and digits of the others strong LTR, the rest neutral;
// a neutral run between two strong characters of one direction takes it,
// otherwise the paragraph's. Runs are then laid out in the paragraph's
// direction and RTL runs reversed. No numbers rules and no mirrored brackets.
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

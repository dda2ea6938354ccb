#include "platform/gdi/Bidi.h"

#include <algorithm>

namespace marlevo::gdi {

namespace {

enum class Dir { Ltr, Rtl, Neutral };

bool IsRtl(char32_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

Dir Classify(char32_t c)
{
    if (IsRtl(c))
        return Dir::Rtl;
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c >= 0x00C0)
        return Dir::Ltr;
    return Dir::Neutral;
}

}  // namespace

bool HasRtlCharacters(const std::u32string& text)
{
    return std::any_of(text.begin(), text.end(), IsRtl);
}

std::vector<size_t> VisualOrder(const std::u32string& text, bool rtlParagraph)
{
    const size_t n = text.size();
    const Dir paragraph = rtlParagraph ? Dir::Rtl : Dir::Ltr;
    std::vector<Dir> dirs(n);
    for (size_t i = 0; i < n; ++i)
        dirs[i] = Classify(text[i]);
    // Neutrals between two strong characters of one direction take it; the others the paragraph's.
    for (size_t i = 0; i < n;) {
        if (dirs[i] != Dir::Neutral) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && dirs[end] == Dir::Neutral)
            ++end;
        const Dir before = i > 0 ? dirs[i - 1] : paragraph;
        const Dir after = end < n ? dirs[end] : paragraph;
        const Dir resolved = before == after ? before : paragraph;
        std::fill(dirs.begin() + long(i), dirs.begin() + long(end), resolved);
        i = end;
    }
    // Runs of one direction, in logical order.
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < n;) {
        size_t end = i + 1;
        while (end < n && dirs[end] == dirs[i])
            ++end;
        runs.emplace_back(i, end);
        i = end;
    }
    if (rtlParagraph)
        std::reverse(runs.begin(), runs.end());
    std::vector<size_t> order;
    order.reserve(n);
    for (const auto& [start, end] : runs) {
        if (dirs[start] == Dir::Rtl) {
            for (size_t k = end; k > start; --k)
                order.push_back(k - 1);
        } else {
            for (size_t k = start; k < end; ++k)
                order.push_back(k);
        }
    }
    return order;
}

VisualLine ShownLine(const std::u32string& text, const std::vector<int>& advances, bool rtlParagraph)
{
    VisualLine line;
    if (!rtlParagraph && !HasRtlCharacters(text)) {
        line.text = text;
        line.advances = advances;
        line.order.resize(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            line.order[i] = i;
        return line;
    }
    line.order = VisualOrder(text, rtlParagraph);
    line.advances = Reordered(advances, line.order);
    line.text.reserve(text.size());
    for (size_t i : line.order)
        line.text.push_back(text[i]);
    return line;
}

}  // namespace marlevo::gdi

#include "platform/gdi/Bidi.h"

#include <algorithm>

namespace marlevo::gdi {

namespace {

// Bidirectional character types, as far as a single paragraph without explicit
// embeddings needs them.
enum class Type {
    L,    // strong left-to-right
    R,    // strong right-to-left (Hebrew and the like)
    AL,   // Arabic letter
    EN,   // European number
    ES,   // European separator (+ -)
    ET,   // European terminator ($ % ...)
    AN,   // Arabic number
    CS,   // common separator (, . / :)
    NSM,  // non-spacing mark
    S,    // segment separator (tab)
    WS,   // white space
    ON,   // other neutral
};

constexpr size_t kMaxBracketDepth = 63;  // deeper nesting pairs no more brackets

bool IsHebrewLike(char32_t c)
{
    return (c >= 0x0590 && c <= 0x05FF) || (c >= 0x07C0 && c <= 0x085F) || (c >= 0xFB1D && c <= 0xFB4F) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

bool IsArabicLike(char32_t c)
{
    return (c >= 0x0600 && c <= 0x07BF) || (c >= 0x0860 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

bool IsMark(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 ||
           c == 0x05C2 || c == 0x05C4 || c == 0x05C5 || c == 0x05C7 || (c >= 0x0610 && c <= 0x061A) ||
           (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
           (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

Type Classify(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return Type::EN;
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'))
        return Type::L;
    switch (c) {
    case U'+':
    case U'-':
    case 0x2212:
        return Type::ES;
    case U'#':
    case U'$':
    case U'%':
    case 0x00A2:
    case 0x00A3:
    case 0x00A4:
    case 0x00A5:
    case 0x00B0:
    case 0x00B1:
    case 0x2030:
    case 0x20AC:
        return Type::ET;
    case U',':
    case U'.':
    case U'/':
    case U':':
    case 0x00A0:
    case 0x060C:
        return Type::CS;
    case U'\t':
        return Type::S;
    case U' ':
    case 0x2000:
    case 0x2002:
    case 0x2003:
    case 0x2009:
        return Type::WS;
    default: break;
    }
    if ((c >= 0x0660 && c <= 0x0669) || c == 0x066B || c == 0x066C)
        return Type::AN;
    if (c >= 0x06F0 && c <= 0x06F9)
        return Type::EN;  // extended Arabic-Indic digits count as European numbers
    if (c >= 0x20A0 && c <= 0x20CF)
        return Type::ET;
    if (IsMark(c))
        return Type::NSM;
    if (IsHebrewLike(c))
        return Type::R;
    if (IsArabicLike(c))
        return Type::AL;
    if (c < 0x00C0 || (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFE30 && c <= 0xFE4F))
        return Type::ON;  // punctuation, symbols and arrows
    return Type::L;
}

// The other half of a bracket pair: positive for an opening bracket, negative for a closing one.
int BracketPartner(char32_t c, char32_t& partner)
{
    static constexpr char32_t kPairs[][2] = {{U'(', U')'}, {U'[', U']'}, {U'{', U'}'}, {0x2329, 0x232A},
                                             {0x3008, 0x3009}, {0x2045, 0x2046}};
    for (const auto& pair : kPairs) {
        if (c == pair[0]) {
            partner = pair[1];
            return 1;
        }
        if (c == pair[1]) {
            partner = pair[0];
            return -1;
        }
    }
    return 0;
}

// The glyph shown for a character in a right-to-left run.
char32_t Mirrored(char32_t c)
{
    static constexpr char32_t kMirrors[][2] = {{U'(', U')'},     {U'[', U']'},     {U'{', U'}'},
                                               {U'<', U'>'},     {0x00AB, 0x00BB}, {0x2039, 0x203A},
                                               {0x2264, 0x2265}, {0x2329, 0x232A}, {0x3008, 0x3009},
                                               {0x2045, 0x2046}};
    for (const auto& pair : kMirrors) {
        if (c == pair[0])
            return pair[1];
        if (c == pair[1])
            return pair[0];
    }
    return c;
}

bool IsNeutral(Type t)
{
    return t == Type::ON || t == Type::WS || t == Type::S || t == Type::ES || t == Type::ET || t == Type::CS;
}

// Strong direction of a resolved type for the neutral rules: numbers count as right-to-left.
Type StrongOf(Type t)
{
    if (t == Type::L)
        return Type::L;
    if (t == Type::R || t == Type::AL || t == Type::EN || t == Type::AN)
        return Type::R;
    return Type::ON;
}

// The weak-type rules: marks, numbers, separators and terminators.
void ResolveWeak(std::vector<Type>& t, Type sos)
{
    const size_t n = t.size();
    // Marks take the type of what they sit on.
    for (size_t i = 0; i < n; ++i)
        if (t[i] == Type::NSM)
            t[i] = i == 0 ? sos : t[i - 1];
    // European numbers after Arabic letters are Arabic numbers; then Arabic letters are plain right-to-left.
    Type lastStrong = sos;
    for (size_t i = 0; i < n; ++i) {
        if (t[i] == Type::L || t[i] == Type::R || t[i] == Type::AL)
            lastStrong = t[i];
        else if (t[i] == Type::EN && lastStrong == Type::AL)
            t[i] = Type::AN;
    }
    for (Type& v : t)
        if (v == Type::AL)
            v = Type::R;
    // One separator between two numbers of a kind joins them.
    for (size_t i = 1; i + 1 < n; ++i) {
        if (t[i] == Type::ES && t[i - 1] == Type::EN && t[i + 1] == Type::EN)
            t[i] = Type::EN;
        else if (t[i] == Type::CS && t[i - 1] == t[i + 1] && (t[i - 1] == Type::EN || t[i - 1] == Type::AN))
            t[i] = t[i - 1];
    }
    // Terminators next to European numbers belong to them.
    for (size_t i = 0; i < n;) {
        if (t[i] != Type::ET) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && t[end] == Type::ET)
            ++end;
        if ((i > 0 && t[i - 1] == Type::EN) || (end < n && t[end] == Type::EN))
            std::fill(t.begin() + long(i), t.begin() + long(end), Type::EN);
        i = end;
    }
    for (Type& v : t)
        if (v == Type::ES || v == Type::ET || v == Type::CS)
            v = Type::ON;
    // European numbers in left-to-right context are left-to-right.
    lastStrong = sos;
    for (size_t i = 0; i < n; ++i) {
        if (t[i] == Type::L || t[i] == Type::R)
            lastStrong = t[i];
        else if (t[i] == Type::EN && lastStrong == Type::L)
            t[i] = Type::L;
    }
}

// Bracket pairs take a direction as a unit: the paragraph's when they hold text of
// that direction, the other one when they hold only that and it also precedes them.
void ResolveBrackets(const std::u32string& text, std::vector<Type>& t, Type embedding)
{
    struct Opening {
        char32_t closer;
        size_t at;
    };
    std::vector<Opening> stack;
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t i = 0; i < text.size(); ++i) {
        if (t[i] != Type::ON)
            continue;
        char32_t partner = 0;
        const int kind = BracketPartner(text[i], partner);
        if (kind > 0) {
            if (stack.size() >= kMaxBracketDepth)
                break;
            stack.push_back({partner, i});
        } else if (kind < 0) {
            for (size_t k = stack.size(); k > 0; --k) {
                if (stack[k - 1].closer == text[i]) {
                    pairs.emplace_back(stack[k - 1].at, i);
                    stack.resize(k - 1);
                    break;
                }
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    const Type opposite = embedding == Type::L ? Type::R : Type::L;
    for (const auto& [open, close] : pairs) {
        bool sameInside = false, oppositeInside = false;
        for (size_t k = open + 1; k < close; ++k) {
            const Type s = StrongOf(t[k]);
            sameInside |= s == embedding;
            oppositeInside |= s == opposite;
        }
        Type resolved = Type::ON;
        if (sameInside) {
            resolved = embedding;
        } else if (oppositeInside) {
            Type before = embedding;
            for (size_t k = open; k > 0; --k) {
                const Type s = StrongOf(t[k - 1]);
                if (s != Type::ON) {
                    before = s;
                    break;
                }
            }
            resolved = before == opposite ? opposite : embedding;
        }
        if (resolved != Type::ON)
            t[open] = t[close] = resolved;
    }
}

// Neutral runs between strong text of one direction take it, the rest the paragraph's.
void ResolveNeutrals(std::vector<Type>& t, Type embedding)
{
    const size_t n = t.size();
    for (size_t i = 0; i < n;) {
        if (!IsNeutral(t[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && IsNeutral(t[end]))
            ++end;
        const Type before = i > 0 ? StrongOf(t[i - 1]) : embedding;
        const Type after = end < n ? StrongOf(t[end]) : embedding;
        std::fill(t.begin() + long(i), t.begin() + long(end), before == after ? before : embedding);
        i = end;
    }
}

// Embedding levels of each character: 0 or 1 for the paragraph, up to 2 for numbers and inner runs.
std::vector<int> Levels(const std::u32string& text, bool rtlParagraph)
{
    const size_t n = text.size();
    const Type embedding = rtlParagraph ? Type::R : Type::L;
    std::vector<Type> original(n);
    for (size_t i = 0; i < n; ++i)
        original[i] = Classify(text[i]);
    std::vector<Type> t = original;
    ResolveWeak(t, embedding);
    ResolveBrackets(text, t, embedding);
    ResolveNeutrals(t, embedding);
    const int base = rtlParagraph ? 1 : 0;
    std::vector<int> levels(n, base);
    for (size_t i = 0; i < n; ++i) {
        if (base == 0)
            levels[i] = t[i] == Type::R ? 1 : (t[i] == Type::AN || t[i] == Type::EN) ? 2 : 0;
        else
            levels[i] = (t[i] == Type::L || t[i] == Type::EN || t[i] == Type::AN) ? 2 : 1;
    }
    // Tabs and trailing white space sit at the paragraph's level.
    for (size_t i = n; i > 0 && (original[i - 1] == Type::WS || original[i - 1] == Type::S); --i)
        levels[i - 1] = base;
    for (size_t i = 0; i < n; ++i)
        if (original[i] == Type::S)
            levels[i] = base;
    return levels;
}

}  // namespace

bool HasRtlCharacters(const std::u32string& text)
{
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return IsHebrewLike(c) || IsArabicLike(c); });
}

namespace {
std::vector<size_t> OrderOf(const std::vector<int>& levels)
{
    std::vector<size_t> order(levels.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // From the highest level down to the lowest odd one, every run at that level or above is reversed.
    for (int level = 2; level >= 1; --level) {
        for (size_t i = 0; i < order.size();) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < order.size() && levels[order[end]] >= level)
                ++end;
            std::reverse(order.begin() + long(i), order.begin() + long(end));
            i = end;
        }
    }
    return order;
}
}  // namespace

std::vector<size_t> VisualOrder(const std::u32string& text, bool rtlParagraph)
{
    return OrderOf(Levels(text, rtlParagraph));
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
    const std::vector<int> levels = Levels(text, rtlParagraph);
    line.order = OrderOf(levels);
    line.advances = Reordered(advances, line.order);
    line.text.reserve(text.size());
    // Characters in right-to-left runs show their mirror image: "(" opens to the right.
    for (size_t i : line.order)
        line.text.push_back(levels[i] % 2 ? Mirrored(text[i]) : text[i]);
    return line;
}

}  // namespace marlevo::gdi

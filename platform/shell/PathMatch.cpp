/*
 * Tests a name against a list of wildcard patterns separated by semicolons. Both entry points
 * widen their texts to whole code points, so that '?' stands for one character and not for half of
 * a surrogate pair. MatchList then cuts out the patterns one by one, and Matches tries them until
 * one fits.
 */
#include "platform/shell/PathMatch.h"

#include <string>
#include <string_view>

#include "platform/base/CodePage.h"

namespace {

constexpr size_t kMaxPatterns = 1024;  // patterns looked at in one list

char32_t Fold(char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Iterative wildcard match with one backtrack point per star: linear in practice, never recursive.
bool Matches(std::u32string_view name, std::u32string_view pattern)
{
    if (pattern == U"*.*") return true;
    size_t n = 0;
    size_t p = 0;
    size_t starAt = std::u32string_view::npos;
    size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || Fold(pattern[p]) == Fold(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            // Lets the star match nothing at first and remembers where to resume. For "abc"
            // against "*c", the mismatches at 'a' and 'b' each give the star one more character,
            // until 'c' fits.
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::u32string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    // The name is used up, so the pattern must be too; stars left at its end match nothing and
    // were skipped.
    return p == pattern.size();
}

std::u32string Widen(const std::u16string& text)
{
    std::u32string wide;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size()) {
            // For example, D83D and DE00 join to 1F600.
            wide += static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            wide += unit;
        }
    }
    return wide;
}

// The path is matched as a whole, folders included: "*.txt" fits "/a/b.txt" because a star also
// runs over slashes, but "b.txt" does not.
BOOL MatchList(const std::u32string& path, const std::u32string& patterns)
{
    size_t start = 0;
    for (size_t count = 0; start <= patterns.size() && count < kMaxPatterns; ++count) {
        while (start < patterns.size() && patterns[start] == U' ') ++start;
        size_t end = patterns.find(U';', start);
        if (end == std::u32string::npos) end = patterns.size();
        std::u32string_view pattern = std::u32string_view(patterns).substr(start, end - start);
        while (!pattern.empty() && pattern.back() == U' ') pattern.remove_suffix(1);
        if (!pattern.empty() && Matches(path, pattern)) return TRUE;
        // After the last pattern this is one past the size, which ends the loop. Empty patterns,
        // as in "a;;b", are skipped and match nothing.
        start = end + 1;
    }
    return FALSE;
}

}  // namespace

BOOL PathMatchSpecA(LPCSTR path, LPCSTR patterns)
{
    if (path == nullptr || patterns == nullptr) return FALSE;
    return MatchList(Widen(Utf8ToUtf16(path)), Widen(Utf8ToUtf16(patterns)));
}

BOOL PathMatchSpecW(LPCWSTR path, LPCWSTR patterns)
{
    if (path == nullptr || patterns == nullptr) return FALSE;
    return MatchList(Widen(path), Widen(patterns));
}

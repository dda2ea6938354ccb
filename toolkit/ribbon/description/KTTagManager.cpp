/*
 * Reads and writes the tagged text in which ribbon descriptions are stored. A manager owns a
 * buffer, and each successful read cuts the item out of it, so the buffer shrinks and a second
 * read of the same name finds the next item. The Read methods cut an item out and pass its text to
 * a Parse method; the Write methods build item strings that AppendItem and WriteItem join into a
 * document. Numbers that are malformed or too large are reported to the description check. The
 * layout switch and the two theme colours are static, so all managers share them.
 */
#include "toolkit/ribbon/description/KTTagManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <locale.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/core/DrawManager.h"
#include "toolkit/ribbon/description/KTDescriptionCheck.h"

// Nonzero makes AppendItem and WriteItem lay items out on indented lines; zero runs them together.
// The item readers trim blanks and line breaks around a value, so nested items read the same in
// either layout.
int CKTTagManager::s_format = 1;
LPCSTR KTTagNameSize = CKTTagManager::kTagNames[CKTTagManager::kTagSize];
LPCSTR KTTagNameWeight = CKTTagManager::kTagNames[CKTTagManager::kTagWeight];
LPCSTR KTTagNameAngle = CKTTagManager::kTagNames[CKTTagManager::kTagAngle];

// Both must be set before colours are parsed for any shift to happen. They are consulted at the
// moment of parsing, so a later change does not touch colours already read.
COLORREF CKTTagManager::s_themeBaseColor = static_cast<COLORREF>(-1);
COLORREF CKTTagManager::s_themeTargetColor = static_cast<COLORREF>(-1);

namespace {

// All 32 bits set. RGB leaves the top byte zero, so no colour built from three components can
// equal this.
constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);
constexpr LPCSTR kWhiteSpace = " \t\r\n\v\f";

// The table serves both directions. Where several entities share a character, decoding accepts
// them all, while encoding writes the first row's form: a tab becomes "&#09;", since no tab is
// left when the next row is tried. The ampersand must stay in the first row, as both directions
// treat it apart.
struct EntityRow {
    LPCSTR entity;
    char character;
};

// Rows 10 to 15 pair the numeric codes the other way round (&#10; is CR);
// stored descriptions and registry texts rely on that pairing.
constexpr EntityRow kEntities[] = {
    {"&amp;", '&'},   {"&lt;", '<'},    {"&gt;", '>'},    {"&quot;", '"'},  {"&apos;", '\''},
    {"&circ;", '^'},  {"&tilde;", '~'}, {"&#09;", '\t'},  {"&#x9;", '\t'},  {"&#10;", '\r'},
    {"&#xA;", '\r'},  {"&#0A;", '\r'},  {"&#13;", '\n'},  {"&#xD;", '\n'},  {"&#0D;", '\n'},
};

CString Trimmed(const CString& text)
{
    CString copy(text);
    copy.Trim(kWhiteSpace);
    return copy;
}

// A value as a damage line quotes it: trimmed, and a long one shortened.
CString Quoted(const CString& text)
{
    constexpr int kLongest = 40;
    const CString trimmed = Trimmed(text);
    return CString("\"") + (trimmed.GetLength() > kLongest ? trimmed.Left(kLongest) + "..." : trimmed) + "\"";
}

// Decimal digits after an optional sign, blanks around them: what a writer
// writes for an integer.
bool IsWholeNumber(const CString& text)
{
    const CString trimmed = Trimmed(text);
    const int start = !trimmed.IsEmpty() && (trimmed[0] == '-' || trimmed[0] == '+') ? 1 : 0;
    // Catches an empty text and a sign standing alone, which would otherwise pass the digit loop
    // without one digit being seen.
    if (start == trimmed.GetLength())
        return false;
    for (int i = start; i < trimmed.GetLength(); ++i)
        if (trimmed[i] < '0' || trimmed[i] > '9')
            return false;
    return true;
}

// A colour's component as far as it goes; one that is no whole number is damage.
long long ReadComponent(const CString& text)
{
    if (!IsWholeNumber(text))
        CKTDescriptionCheck::ReportDamage(CString("the number ") + Quoted(text) + " is no whole number");
    return CKTTagManager::ConvertInteger(text);
}

// A 32-bit field reads any number written as a signed or an unsigned 32-bit
// value ("4294967295" is -1); a number past both is damage, reported to the
// open description check and never wrapped into some other value. Text that
// is no whole number is damage too, though it is still read as far as it
// goes ("12abc" is 12), as it always was where no check is open.
bool Read32Bits(const CString& text, long long& number)
{
    // The number is filled in even when the result is false. "12abc" reports damage yet gives 12
    // and true; only a number out of range makes the caller refuse the value.
    number = CKTTagManager::ConvertInteger(text);
    if (!IsWholeNumber(text))
        CKTDescriptionCheck::ReportDamage(CString("the number ") + Quoted(text) + " is no whole number");
    // Accepts -2147483648 to 4294967295. ConvertInteger stops at the 64-bit limits instead of
    // wrapping, so a number of thirty digits is still outside this range and is refused.
    if (number >= INT_MIN && number <= static_cast<long long>(UINT_MAX))
        return true;
    CKTDescriptionCheck::ReportDamage(CString("the number ") + Quoted(text) + " does not fit in 32 bits");
    return false;
}

// Keeps the low eight bits whatever the size of the number: 255 stays 255 and 256 gives 0.
BYTE LowByte(long long value)
{
    return static_cast<BYTE>(value & 0xFF);
}

// The components of a colour value: "R", "G", "B" (and "A") items when all
// three are there, else the comma list, else the remaining text alone.
void ColorComponents(const CString& text, CStringArray& components)
{
    CKTTagManager manager(text);
    CString a, r, g, b;
    const BOOL hasA = manager.ExcludeTag("A", a);
    const BOOL hasR = manager.ExcludeTag("R", r);
    const BOOL hasG = manager.ExcludeTag("G", g);
    const BOOL hasB = manager.ExcludeTag("B", b);
    components.RemoveAll();
    // The named form needs red, green and blue together, each with a value. An "A" item counts
    // only beside those three and then becomes the fourth component.
    if (hasR && hasG && hasB && !r.IsEmpty() && !g.IsEmpty() && !b.IsEmpty()) {
        components.Add(r);
        components.Add(g);
        components.Add(b);
        if (hasA && !a.IsEmpty())
            components.Add(a);
        return;
    }
    // SplitValues fails when there is no comma, so a lone number such as "255" becomes a single
    // component, which ParseColor reads as a complete colour value.
    if (!CKTTagManager::SplitValues(text, ",", components, TRUE)) {
        components.RemoveAll();
        components.Add(Trimmed(manager.GetBuffer()));
    }
}

// Two components from the named items or from the remaining comma list.
BOOL PairComponents(const CString& text, LPCSTR first, LPCSTR second, CString& a, CString& b)
{
    // Works on its own copy, so the caller's text keeps its items. The outputs are written only on
    // success.
    CKTTagManager manager(text);
    CString x, y;
    const BOOL hasX = manager.ExcludeTag(first, x);
    const BOOL hasY = manager.ExcludeTag(second, y);
    if (hasX && hasY && !x.IsEmpty() && !y.IsEmpty()) {
        a = x;
        b = y;
        return TRUE;
    }
    CStringArray parts;
    // The list must have exactly two entries: "10, 20" gives "10" and "20", while "10, 20, 30" is
    // refused.
    if (!CKTTagManager::SplitValues(manager.GetBuffer(), ",", parts, TRUE) || parts.GetSize() != 2)
        return FALSE;
    a = parts[0];
    b = parts[1];
    return TRUE;
}

BOOL ParseIntPair(const CString& text, LPCSTR first, LPCSTR second, LONG& a, LONG& b)
{
    CString x, y;
    if (!PairComponents(text, first, second, x, y))
        return FALSE;
    // Both numbers are converted before either output is assigned, so a pair with one bad half
    // leaves the caller's values alone.
    long long numberA = 0, numberB = 0;
    if (!Read32Bits(x, numberA) || !Read32Bits(y, numberB))
        return FALSE;
    a = static_cast<LONG>(numberA);
    b = static_cast<LONG>(numberB);
    return TRUE;
}

double ClampUnit(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// The value goes in as it stands. Text that may hold angle brackets has to be encoded by the
// caller, or it would read back as tags.
CString ItemText(LPCSTR name, const CString& value)
{
    CString item;
    item.Format("<%s>%s</%s>", name, value.GetString(), name);
    return item;
}

// "%d, %d, %d", and the top byte as a fourth component when it is set, so
// that "none" (-1) and the look's colour (0xFF000000) read back exactly.
CString FormatColorValue(COLORREF color)
{
    CString text;
    text.Format("%d, %d, %d", GetRValue(color), GetGValue(color), GetBValue(color));
    // ParseColor joins a fourth component back in as the top byte. The value -1 is written as
    // "255, 255, 255, 255" and 0xFF000000 as "0, 0, 0, 255", while plain red stays "255, 0, 0".
    const int top = static_cast<int>((color >> 24) & 0xFF);
    if (top != 0)
        text.AppendFormat(", %d", top);
    return text;
}

// The position of the closing tag that ends the item whose value starts at
// valueStart, nested items of the same name counted; npos when unclosed.
size_t FindItemEnd(const std::string& source, size_t valueStart, const std::string& open, const std::string& close)
{
    // Without this test the unsigned subtraction below would wrap to a huge position for a text
    // shorter than the closing tag.
    if (source.size() < close.size())
        return std::string::npos;
    const size_t lastPosition = source.size() - close.size();
    // Starts at one for the item the caller has already opened. If a second item of the same name
    // opens inside it, the depth goes to 2, the first closing tag brings it back to 1, and the
    // second one ends the search.
    int depth = 1;
    size_t position = valueStart;
    while (position <= lastPosition) {
        position = source.find('<', position);
        if (position == std::string::npos || position > lastPosition)
            break;
        if (position < lastPosition && source.compare(position, open.size(), open) == 0) {
            ++depth;
            position += open.size();
        } else if (source.compare(position, close.size(), close) == 0) {
            if (--depth == 0)
                return position;
            position += close.size();
        } else {
            ++position;
        }
    }
    return std::string::npos;
}

bool IsTagNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':';
}

// The name of the opening tag at position (a '<'), or empty when none starts there.
std::string_view OpeningTagAt(const std::string& source, size_t position)
{
    // The character at position is skipped without being looked at, so ReadNextTag can pass the
    // position of a closing tag's slash and get that tag's name by the same path. A tag must be a
    // bare name followed directly by '>': one with a blank, an attribute or a trailing slash gives
    // an empty name and is treated as text.
    size_t end = position + 1;
    while (end < source.size() && IsTagNameChar(source[end]))
        ++end;
    if (end == position + 1 || end >= source.size() || source[end] != '>')
        return {};
    return std::string_view(source).substr(position + 1, end - position - 1);
}

// Positions and name refer to the source text, so a token is meaningless once that text is changed
// or destroyed.
struct TagToken {
    size_t start;       // the '<' of the opening tag
    size_t valueStart;  // just past its '>'
    size_t valueEnd;    // the '<' of its closing tag; npos when unclosed
    std::string_view name;
};

// The opening tags of the text in order, each paired with the closing tag
// that ends it (same-name items nested inside counted), read on demand: a
// caller that stops at the first item it wants reads the text only up to
// that item's end, not the whole text on every call.
class TagPairs {
public:
    // Only a reference is kept: the string must outlive this object and stay unchanged while it is
    // in use, because the names are views into it as well.
    explicit TagPairs(const std::string& source) : m_source(source) {}

    // The index-th opening tag; false when the text has fewer.
    bool Has(size_t index)
    {
        // Reads on only until the wanted token exists; the empty body is intended, as the
        // condition does the work.
        while (index >= m_tokens.size() && ReadNextTag()) {
        }
        return index < m_tokens.size();
    }
    // Has must have returned true for the index. The reference is lost when further tags are read,
    // since the vector may move its tokens; callers therefore call Pair first and bind the token
    // afterwards.
    const TagToken& operator[](size_t index) const { return m_tokens[index]; }
    // The index-th opening tag's closing tag read, or the text read to its end.
    void Pair(size_t index)
    {
        // The token is looked up anew on each turn because ReadNextTag may have moved the vector's
        // contents.
        while (m_tokens[index].valueEnd == std::string::npos && ReadNextTag()) {
        }
    }

private:
    // Reads the next tag, opening or closing; false at the end of the text.
    bool ReadNextTag()
    {
        while ((m_position = m_source.find('<', m_position)) != std::string::npos) {
            const bool closing = m_position + 1 < m_source.size() && m_source[m_position + 1] == '/';
            const std::string_view name = OpeningTagAt(m_source, closing ? m_position + 1 : m_position);
            // A '<' that starts no tag, as in "a < b", is stepped over by one character and the
            // search goes on.
            if (name.empty()) {
                ++m_position;
                continue;
            }
            // An opening tag is its name plus two characters, a closing tag its name plus three:
            // for a name of one letter, 3 and 4.
            const size_t end = m_position + name.size() + (closing ? 3 : 2);
            if (!closing) {
                // The size before the insertion is the index the new token is about to get, so
                // this line must come before the next one.
                m_open[name].push_back(m_tokens.size());
                m_tokens.push_back({m_position, end, std::string::npos, name});
            } else if (auto found = m_open.find(name); found != m_open.end() && !found->second.empty()) {
                // A closing tag ends the latest open tag of its own name, whatever other names are
                // open in between. Two items that cross each other are therefore both paired, and
                // a closing tag without an open partner is ignored.
                m_tokens[found->second.back()].valueEnd = m_position;
                found->second.pop_back();
            }
            m_position = end;
            return true;
        }
        return false;
    }

    const std::string& m_source;
    size_t m_position = 0;
    std::vector<TagToken> m_tokens;
    // For each name, a stack of the indexes of tokens still waiting for their closing tag.
    std::unordered_map<std::string_view, std::vector<size_t>> m_open;
};

// Walks the top-level items of the text in order, calling visit(name,
// item start, value start, value end, item end) for each closed one; an
// opening tag that is never closed is stepped over as a bare tag. Stops
// when visit returns false.
template <class Visit>
void ForEachTopItem(const std::string& source, Visit visit)
{
    TagPairs tags(source);
    size_t position = 0;
    for (size_t index = 0; tags.Has(index); ++index) {
        // The position is the end of the last item visited, so an opening tag before it lies
        // inside that item and is not a top-level one.
        if (tags[index].start < position)
            continue;
        // Must come before the reference is taken, since pairing can read more tags and move the
        // tokens.
        tags.Pair(index);
        const TagToken& token = tags[index];
        // The position is not moved for an unclosed tag, so the closed items that follow it are
        // still visited as top-level ones.
        if (token.valueEnd == std::string::npos)
            continue;
        const size_t itemEnd = token.valueEnd + token.name.size() + 3;
        if (!visit(token.name, token.start, token.valueStart, token.valueEnd, itemEnd))
            return;
        position = itemEnd;
    }
}

CString TrimmedValue(const std::string& source, size_t valueStart, size_t valueEnd)
{
    CString found(std::string_view(source).substr(valueStart, valueEnd - valueStart));
    found.Trim(kWhiteSpace);
    return found;
}

}  // namespace

// Visits closed items at all depths, an outer one before those inside it. The visitor's answer
// steers the descent: true goes on into the item, false passes over everything up to its closing
// tag. The text is not changed.
void CKTTagManager::ForEachItem(const CString& text, const std::function<bool(std::string_view name)>& visit)
{
    TagPairs tags(text.str());
    size_t skipUntil = 0;  // the end of an item not looked into
    for (size_t index = 0; tags.Has(index); ++index) {
        tags.Pair(index);
        const TagToken& token = tags[index];
        if (token.start < skipUntil || token.valueEnd == std::string::npos)
            continue;
        if (!visit(token.name))
            skipUntil = token.valueEnd + token.name.size() + 3;
    }
}

size_t CKTTagManager::DamageSoFar()
{
    return CKTDescriptionCheck::DamageCount();
}

// The caller takes the damage count before parsing. If it has risen since, the parser has already
// reported the exact number, and a second line for the same value is held back. An item left empty
// is no damage.
void CKTTagManager::ReportUnreadable(LPCSTR name, const CString& text, size_t damageBefore)
{
    if (Trimmed(text).IsEmpty() || CKTDescriptionCheck::DamageCount() != damageBefore)
        return;
    CKTDescriptionCheck::ReportDamage(CString("the value ") + Quoted(text) + " of \"" + name + "\" cannot be read");
}

BOOL CKTTagManager::FindUnclosedItem(const CString& text, CString& name)
{
    TagPairs tags(text.str());
    size_t count = 0;
    while (tags.Has(count))  // the whole text read: a later closing tag may end an earlier item
        ++count;
    // The first unclosed tag in text order is the one named. If an item opens twice and closes
    // once, the closing tag belongs to the inner opening, so the outer one is reported. The name
    // is left alone when all tags are closed.
    for (size_t index = 0; index < count; ++index) {
        if (tags[index].valueEnd == std::string::npos) {
            name = CString(tags[index].name);
            return TRUE;
        }
    }
    return FALSE;
}

CKTTagManager::CKTTagManager(LPCSTR text) : m_buffer(text) {}

CKTTagManager::CKTTagManager(LPCSTR text, BOOL childLevel) : m_buffer(text), m_childLevel(childLevel) {}

CKTTagManager::~CKTTagManager() = default;

void CKTTagManager::SetBuffer(LPCSTR text)
{
    m_buffer = text;
}

// The buffer is replaced only when the resource was found and locked; after a failure it still
// holds its former text.
BOOL CKTTagManager::LoadFromResource(LPCSTR name, LPCSTR type)
{
    if (name == nullptr || type == nullptr)
        return FALSE;
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = FindResource(module, name, type);
    if (resource == nullptr)
        return FALSE;
    HGLOBAL data = LoadResource(module, resource);
    if (data == nullptr)
        return FALSE;
    const char* bytes = static_cast<const char*>(LockResource(data));
    if (bytes == nullptr)
        return FALSE;
    const DWORD size = SizeofResource(module, resource);
    // Resource data need not end in a zero byte, so the search is bounded by the resource's size,
    // and a zero byte inside it ends the text.
    const char* end = std::find(bytes, bytes + size, '\0');
    m_buffer = CString(bytes, static_cast<int>(end - bytes));
    return TRUE;
}

// The name is noted as asked for even if no such item exists. String mode uses the search at any
// depth even on a child-level manager, because the conversion it stands for is done only there.
BOOL CKTTagManager::ExcludeTag(LPCSTR name, CString& value, BOOL stringMode)
{
    CKTDescriptionCheck::NoteAsked(name);
    if (m_childLevel && !stringMode)
        return ExcludeChildTagFromText(m_buffer, name, value);
    return ExcludeTagFromText(m_buffer, name, value, stringMode);
}

// Takes the first item of that name that is not nested in another closed item. Given an A that
// contains a B of 1, followed by a B of 2, asking for B returns 2 and leaves A whole;
// ExcludeTagFromText would return the 1 from inside A.
BOOL CKTTagManager::ExcludeChildTagFromText(CString& text, LPCSTR name, CString& value)
{
    if (name == nullptr || *name == '\0')
        return FALSE;
    // This is the text's own storage, not a copy. The value is therefore copied out during the
    // walk, and the deletion waits until the walk, with its views into the string, is over.
    const std::string& source = text.str();
    BOOL found = FALSE;
    size_t itemStart = 0, itemEnd = 0;
    ForEachTopItem(source, [&](std::string_view tag, size_t start, size_t valueStart, size_t valueEnd, size_t end) {
        if (tag != name)
            return true;
        value = TrimmedValue(source, valueStart, valueEnd);
        itemStart = start;
        itemEnd = end;
        found = TRUE;
        return false;
    });
    // In place: a style's text holds hundreds of items, and copying the
    // whole rest for each one read made reading it quadratic in copies.
    if (found)
        text.Delete(int(itemStart), int(itemEnd - itemStart));
    return found;
}

// Takes all top-level items of the name in one walk and appends their values to the caller's
// array, which is not cleared. With B of 1, C of 2 and B of 3, asking for B adds "1" and "3" and
// leaves C in the buffer.
int CKTTagManager::ExcludeChildTags(LPCSTR name, CStringArray& values)
{
    if (name == nullptr || *name == '\0')
        return 0;
    CKTDescriptionCheck::NoteAsked(name);
    const std::string& source = m_buffer.str();
    std::string rest;
    size_t copied = 0;
    int count = 0;
    ForEachTopItem(source, [&](std::string_view tag, size_t start, size_t valueStart, size_t valueEnd, size_t end) {
        if (tag == name) {
            values.Add(TrimmedValue(source, valueStart, valueEnd));
            // Keeps the text between the previous item taken and this one; the stretch after the
            // last item is added when the walk is done.
            rest.append(source, copied, start - copied);
            copied = end;
            ++count;
        }
        return true;
    });
    // The buffer is replaced only now because the walk reads from it; with nothing taken it stays
    // untouched.
    if (count > 0) {
        rest.append(source, copied, std::string::npos);
        m_buffer = CString(rest);
    }
    return count;
}

// Takes out one item after another, with the same values and the same remaining text as repeated
// ExcludeTag calls, but without shifting the buffer for each. Values are appended to what the
// vector holds, and the result counts those added here.
int CKTTagManager::ExcludeTags(LPCSTR name, std::vector<CString>& values)
{
    if (name == nullptr || *name == '\0')
        return 0;
    if (m_childLevel) {
        CStringArray children;
        const int taken = ExcludeChildTags(name, children);
        for (INT_PTR i = 0; i < children.GetSize(); ++i)
            values.push_back(children[i]);
        return taken;
    }
    CKTDescriptionCheck::NoteAsked(name);
    const std::string open = std::string("<") + name + ">";
    const std::string close = std::string("</") + name + ">";
    const std::string& source = m_buffer.str();
    // The text as ExcludeTag would leave it is rest + source[copied..]: rest
    // holds no whole opening tag, so the next item starts either in an
    // opening tag that taking the last item out joined across the cut, or
    // further on in the source.
    std::string rest;
    size_t copied = 0;
    int count = 0;
    for (;;) {
        size_t restStart = std::string::npos;  // where a joined opening tag starts in rest
        size_t valueStart = std::string::npos;
        // One character less than the opening tag is enough: a joined tag needs at least one of
        // its characters from the source after the cut.
        const size_t tail = std::min(rest.size(), open.size() - 1);
        for (size_t from = rest.size() - tail; from < rest.size(); ++from) {
            const size_t inRest = rest.size() - from;
            // Looks for a tag whose first part ends the kept text and whose other part starts the
            // remaining source. If a lone "<" stood before the item just taken and "A>" follows
            // it, the cut joins them into a new opening tag for A, which repeated calls would find
            // as well.
            if (rest.compare(from, inRest, open, 0, inRest) == 0 &&
                source.compare(copied, open.size() - inRest, open, inRest, open.size() - inRest) == 0) {
                restStart = from;
                valueStart = copied + open.size() - inRest;
                break;
            }
        }
        size_t start = std::string::npos;
        if (restStart == std::string::npos) {
            start = source.find(open, copied);
            if (start == std::string::npos)
                break;
            valueStart = start + open.size();
        }
        const size_t valueEnd = FindItemEnd(source, valueStart, open, close);
        // The first opening tag without an end stops the loop, just as ExcludeTag would fail on
        // it; later items of the name stay in the buffer.
        if (valueEnd == std::string::npos)
            break;
        values.push_back(TrimmedValue(source, valueStart, valueEnd));
        // A joined tag has its first part in the kept text, so that part is cut off again;
        // otherwise the text before the item is kept.
        if (restStart != std::string::npos)
            rest.resize(restStart);
        else
            rest.append(source, copied, start - copied);
        copied = valueEnd + close.size();
        ++count;
    }
    if (count > 0) {
        rest.append(source, copied, std::string::npos);
        m_buffer = CString(rest);
    }
    return count;
}

// Takes the first item of the name at whatever depth it stands, together with all it contains. If
// that first opening tag has no end, the call fails without trying a later one, and both text and
// value stay as they were.
BOOL CKTTagManager::ExcludeTagFromText(CString& text, LPCSTR name, CString& value, BOOL stringMode)
{
    if (name == nullptr || *name == '\0')
        return FALSE;
    const std::string open = std::string("<") + name + ">";
    const std::string close = std::string("</") + name + ">";
    const std::string& source = text.str();
    const size_t start = source.find(open);
    if (start == std::string::npos)
        return FALSE;
    const size_t valueStart = start + open.size();
    const size_t valueEnd = FindItemEnd(source, valueStart, open, close);
    if (valueEnd == std::string::npos)
        return FALSE;

    // The value must be copied before the deletion, because the source is the text's own storage
    // and the positions hold only until it changes.
    CString found = TrimmedValue(source, valueStart, valueEnd);
    text.Delete(int(start), int(valueEnd + close.size() - start));

    if (stringMode) {
        if (found.GetLength() > 1 && found[0] == '"')
            found = found.Mid(1, found.GetLength() - 2);
        found.Replace("\\t", "\t");
        found.Replace("\\n", "\n");
        found.Replace("\\r", "\r");
        found.Replace("\\b", "\b");
        found.Replace("LT", "<");
        found.Replace("GT", ">");
        found.Replace("AMP", "&");
    }
    value = found;
    return TRUE;
}

// --- readers ---------------------------------------------------------------

BOOL CKTTagManager::ReadBool(LPCSTR name, BOOL& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseBool);
}

BOOL CKTTagManager::ReadInt(LPCSTR name, int& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseInt);
}

BOOL CKTTagManager::ReadLong(LPCSTR name, LONG& value)
{
    // LONG and int are distinct types, so the int reader cannot write into the caller's variable
    // directly; a local carries the number and is copied over only on success.
    int number = value;
    if (!ReadInt(name, number))
        return FALSE;
    value = number;
    return TRUE;
}

BOOL CKTTagManager::ReadUInt(LPCSTR name, UINT& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseUInt);
}

BOOL CKTTagManager::ReadDouble(LPCSTR name, double& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseDouble);
}

// Entities stay encoded in the result. A value written with WriteString should be read with
// ReadStringDecoded to get its original characters back.
BOOL CKTTagManager::ReadString(LPCSTR name, CString& value)
{
    return ExcludeTag(name, value);
}

BOOL CKTTagManager::ReadStringDecoded(LPCSTR name, CString& value)
{
    if (!ReadString(name, value))
        return FALSE;
    DecodeEntities(value);
    return TRUE;
}

BOOL CKTTagManager::ReadColor(LPCSTR name, COLORREF& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseColor);
}

BOOL CKTTagManager::ReadColorF(LPCSTR name, CKTColor& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseColorF);
}

BOOL CKTTagManager::ReadPoint(LPCSTR name, POINT& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParsePoint);
}

BOOL CKTTagManager::ReadSize(LPCSTR name, SIZE& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseSize);
}

BOOL CKTTagManager::ReadSizeF(LPCSTR name, double& width, double& height)
{
    CString text;
    if (!ExcludeTag(name, text))
        return FALSE;
    // Taken before the parse so that ReportUnreadable can see whether the parse has itself
    // reported something.
    const size_t damage = DamageSoFar();
    if (ParseSizeF(text, width, height))
        return TRUE;
    ReportUnreadable(name, text, damage);
    return FALSE;
}

BOOL CKTTagManager::ReadRect(LPCSTR name, RECT& value)
{
    return ReadParsed(name, value, &CKTTagManager::ParseRect);
}

// --- parsers ---------------------------------------------------------------

long long CKTTagManager::ConvertInteger(LPCSTR text)
{
    // Null, an empty text and a text without leading digits all give 0; callers that must tell
    // these from a real zero check the text themselves, as IsWholeNumber does.
    if (text == nullptr)
        return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (*p++ == '-');
    // Accumulate towards the sign so that LLONG_MIN itself is reachable.
    long long value = 0;
    // After a limit is reached the remaining digits are only stepped over, so further digits
    // cannot bring the value back into range.
    bool clamped = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (clamped)
            continue;
        const int digit = *p - '0';
        if (!negative) {
            // Tests before multiplying, since signed overflow is undefined. With
            // 922337203685477580 read so far, a 7 still fits and gives LLONG_MAX, while an 8
            // lowers the bound by one and clamps.
            if (value > (LLONG_MAX - digit) / 10) {
                value = LLONG_MAX;
                clamped = true;
            } else {
                value = value * 10 + digit;
            }
        } else {
            // The mirror of the test above, one further out: after the same digits an 8 still
            // gives LLONG_MIN exactly, and a 9 clamps.
            if (value < (LLONG_MIN + digit) / 10) {
                value = LLONG_MIN;
                clamped = true;
            } else {
                value = value * 10 - digit;
            }
        }
    }
    return value;
}

// Only an exact match with the true word gives TRUE; other text that is not empty is read as FALSE
// without a report. An empty text leaves the value as it is.
BOOL CKTTagManager::ParseBool(const CString& text, BOOL& value)
{
    if (text.IsEmpty())
        return FALSE;
    value = text == kTrue ? TRUE : FALSE;
    return TRUE;
}

BOOL CKTTagManager::ParseInt(const CString& text, int& value)
{
    long long number = 0;
    if (text.IsEmpty() || !Read32Bits(text, number))
        return FALSE;
    // Keeps the low 32 bits, so the upper half of the unsigned range becomes negative:
    // "2147483648" gives -2147483648.
    value = static_cast<int>(static_cast<UINT>(static_cast<unsigned long long>(number) & 0xFFFFFFFFu));
    return TRUE;
}

BOOL CKTTagManager::ParseIntKeep(const CString& text, int& value)
{
    return ParseInt(text, value);
}

BOOL CKTTagManager::ParseUInt(const CString& text, UINT& value)
{
    // The low 32 bits of the conversion, as for signed values: every value
    // WriteUInt writes reads back, and "-1" still gives 4294967295.
    long long number = 0;
    if (text.IsEmpty() || !Read32Bits(text, number))
        return FALSE;
    value = static_cast<UINT>(static_cast<unsigned long long>(number) & 0xFFFFFFFFu);
    return TRUE;
}

BOOL CKTTagManager::ParseDouble(const CString& text, double& value)
{
    const CString trimmed = Trimmed(text);
    if (trimmed.IsEmpty())
        return FALSE;
    return ParseDoubleText(trimmed, value);
}

BOOL CKTTagManager::ParseDoubleText(const CString& text, double& value)
{
    if (text.IsEmpty())
        return FALSE;
    // The C library's decimal reading in the "C" locale, whatever the
    // process locale: "1.5" is never read as 1.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    // Set to the first character not used. Anything but blanks after it is reported, yet the
    // number read so far still counts: "1.5x" reports damage and gives 1.5.
    char* end = nullptr;
    const double read = strtod_l(text.GetString(), &end, cLocale);
    if (end == text.GetString() || !Trimmed(CString(end)).IsEmpty())
        CKTDescriptionCheck::ReportDamage(CString("the number ") + Quoted(text) + " is no number");
    // "nan", "inf" or a number past the largest double is no size, angle or
    // ratio a description can mean: the value is refused and keeps its own.
    if (!std::isfinite(read))
        return FALSE;
    value = read;
    return TRUE;
}

// Three components are a plain colour, four carry the top byte, and one is the complete 32-bit
// value. Any other count is refused and the caller's colour kept.
BOOL CKTTagManager::ParseColor(const CString& text, COLORREF& value)
{
    if (Trimmed(text).IsEmpty())  // an item left empty leaves the colour as it is
        return FALSE;
    CStringArray components;
    ColorComponents(text, components);
    // Holds the first four components at most; the count tested below is still the real one, so a
    // list of five is refused and not cut to four.
    long long c[4] = {0, 0, 0, 0};
    for (INT_PTR i = 0; i < components.GetSize() && i < 4; ++i)
        c[i] = ReadComponent(components[i]);
    switch (components.GetSize()) {
    case 3:
        // Only this form follows the theme; the other two are taken literally.
        value = ShiftColorToTheme(RGB(LowByte(c[0]), LowByte(c[1]), LowByte(c[2])), s_themeBaseColor,
                                  s_themeTargetColor);
        return TRUE;
    case 4:
        // Not shifted, so special values with a set top byte read back exactly as FormatColorValue
        // wrote them.
        value = RGB(LowByte(c[0]), LowByte(c[1]), LowByte(c[2])) | (static_cast<COLORREF>(LowByte(c[3])) << 24);
        return TRUE;
    case 1:
        // The number is a COLORREF, with red in its lowest byte: "255" is pure red, and
        // "4294967295" is the value for no colour.
        value = static_cast<COLORREF>(static_cast<unsigned long long>(c[0]) & 0xFFFFFFFFu);
        return TRUE;
    default:
        return FALSE;
    }
}

// Needs at least three components, so the single-number form of ParseColor is refused here. Three
// components give full opacity, and the theme shift is not applied.
BOOL CKTTagManager::ParseColorF(const CString& text, CKTColor& value)
{
    if (Trimmed(text).IsEmpty())
        return FALSE;
    CStringArray components;
    ColorComponents(text, components);
    const INT_PTR count = components.GetSize();
    if (count < 3)
        return FALSE;
    // Maps 0 to 255 onto 0.0 to 1.0 and holds numbers outside that range at its ends: "51" gives
    // 0.2 and "300" gives 1.0.
    auto unit = [&](INT_PTR i) { return ClampUnit(static_cast<double>(ReadComponent(components[i])) / 255.0); };
    value = CKTColor(unit(0), unit(1), unit(2), count == 4 ? unit(3) : 1.0);
    return TRUE;
}

BOOL CKTTagManager::ParseHexColor(const CString& text, COLORREF& value)
{
    CString upper = Trimmed(text);
    upper.MakeUpper();
    if (upper.GetLength() < 6)
        return FALSE;
    // Only the last six characters count, so a prefix or a leading alpha pair is passed over:
    // "#1A2B3C", "0x1A2B3C" and "FF1A2B3C" all give red 26, green 43 and blue 60.
    const CString digits = upper.Right(6);
    for (int i = 0; i < 6; ++i) {
        const char ch = digits[i];
        if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')))
            return FALSE;
    }
    const unsigned long rgb = std::strtoul(digits, nullptr, 16);
    // The text has red first, whereas a COLORREF has red in its lowest byte, so the parts must be
    // put together anew.
    const COLORREF color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    value = ShiftColorToTheme(color, s_themeBaseColor, s_themeTargetColor);
    return TRUE;
}

// The caller's array is emptied first and stays empty on failure. A text without a semicolon is
// tried as one colour.
BOOL CKTTagManager::ParseColorList(const CString& text, CArray<COLORREF>& colors)
{
    colors.RemoveAll();
    CStringArray items;
    if (!SplitValues(text, ";", items, TRUE)) {
        items.RemoveAll();
        items.Add(Trimmed(text));
    }
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        COLORREF color = 0;
        // An unreadable entry is dropped and leaves no gap: "ff0000;xyz;0000ff" gives two colours,
        // with blue at index 1.
        if (ParseHexColor(items[i], color))
            colors.Add(color);
    }
    return colors.GetSize() > 0;
}

BOOL CKTTagManager::ParsePoint(const CString& text, POINT& value)
{
    return ParseIntPair(text, "X", "Y", value.x, value.y);
}

BOOL CKTTagManager::ParseSize(const CString& text, SIZE& value)
{
    return ParseIntPair(text, "WIDTH", "HEIGHT", value.cx, value.cy);
}

BOOL CKTTagManager::ParseSizeF(const CString& text, double& width, double& height)
{
    CString a, b;
    if (!PairComponents(text, "WIDTH", "HEIGHT", a, b))
        return FALSE;
    // Both halves must parse before width or height is changed.
    double w = 0.0, h = 0.0;
    if (!ParseDoubleText(a, w) || !ParseDoubleText(b, h))
        return FALSE;
    width = w;
    height = h;
    return TRUE;
}

// Tries four forms in turn: offset with size, two corners, four named sides, and a comma list of
// left, top, right and bottom. The rectangle is assigned only when one form is complete.
BOOL CKTTagManager::ParseRect(const CString& text, RECT& value)
{
    {
        // Each form starts from a fresh copy of the text, because reading takes items out even
        // when the form then turns out incomplete.
        CKTTagManager manager(text);
        POINT offset{};
        SIZE size{};
        if (manager.ReadPoint("OFFSET", offset) && manager.ReadSize("SIZE", size)) {
            // The size is added to the offset: offset 10, 20 with size 100, 50 gives 10, 20, 110,
            // 70.
            value = RECT{offset.x, offset.y, offset.x + size.cx, offset.y + size.cy};
            return TRUE;
        }
    }
    {
        CKTTagManager manager(text);
        POINT leftTop{}, rightBottom{};
        if (manager.ReadPoint("LEFTTOP", leftTop) && manager.ReadPoint("RIGHTBOTTOM", rightBottom)) {
            value = RECT{leftTop.x, leftTop.y, rightBottom.x, rightBottom.y};
            return TRUE;
        }
    }
    CKTTagManager manager(text);
    CString sides[4];
    static constexpr LPCSTR kSideNames[4] = {"LEFT", "TOP", "RIGHT", "BOTTOM"};
    // In the loop below the item is taken before this flag is tested, so a missing side does not
    // stop the later ones from being removed, and the comma list is read from what remains.
    bool allNamed = true;
    for (int i = 0; i < 4; ++i)
        allNamed = manager.ExcludeTag(kSideNames[i], sides[i]) && !sides[i].IsEmpty() && allNamed;
    if (!allNamed) {
        CStringArray parts;
        if (!SplitValues(manager.GetBuffer(), ",", parts, TRUE) || parts.GetSize() != 4)
            return FALSE;
        for (int i = 0; i < 4; ++i)
            sides[i] = parts[i];
    }
    // All four are converted into this array first, so one bad side leaves the caller's rectangle
    // unchanged.
    long long number[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!Read32Bits(sides[i], number[i]))
            return FALSE;
    value = RECT{static_cast<LONG>(number[0]), static_cast<LONG>(number[1]), static_cast<LONG>(number[2]),
                 static_cast<LONG>(number[3])};
    return TRUE;
}

// --- text operations -------------------------------------------------------

BOOL CKTTagManager::SplitValues(const CString& text, LPCSTR separator, CStringArray& values, BOOL trim,
                                BOOL keepEmpty)
{
    // The result array is cleared even if the call then fails. A text in which the separator does
    // not occur also gives FALSE with an empty array, so a caller that accepts a single value must
    // add it itself, as ColorComponents and ParseColorList do.
    values.RemoveAll();
    if (text.IsEmpty())
        return FALSE;
    CString rest(text);
    if (trim)
        rest.Trim(kWhiteSpace);
    if (rest.IsEmpty() || separator == nullptr || *separator == '\0')
        return FALSE;
    const int separatorLength = static_cast<int>(strlen(separator));
    int at = rest.Find(separator);
    if (at < 0)
        return FALSE;
    auto add = [&](CString item) {
        if (trim)
            item.Trim(kWhiteSpace);
        // Decides what two separators in a row mean: "1,,2" gives two values, or three with the
        // middle one empty when empty ones are kept.
        if (!item.IsEmpty() || keepEmpty)
            values.Add(item);
    };
    while (at >= 0) {
        add(rest.Left(at));
        rest = rest.Mid(at + separatorLength);
        if (trim)
            rest.TrimLeft(kWhiteSpace);
        at = rest.Find(separator);
    }
    // What follows the last separator is a value too, and goes through the same trimming and empty
    // test.
    add(rest);
    return values.GetSize() > 0;
}

void CKTTagManager::DecodeEntities(CString& text)
{
    // "&amp;" last: decoding is then the exact inverse of encoding
    // ("&amp;lt;" gives "&lt;", not "<").
    for (size_t i = 1; i < std::size(kEntities); ++i)
        text.Replace(kEntities[i].entity, CString(kEntities[i].character));
    text.Replace(kEntities[0].entity, "&");
}

// Rows are applied in table order with the ampersand first. Were it replaced after the others, the
// ampersands of the new entities would be encoded again and "<" would end as "&amp;lt;".
CString CKTTagManager::EncodeEntities(const CString& text)
{
    CString encoded(text);
    for (const EntityRow& row : kEntities)
        encoded.Replace(CString(row.character), row.entity);
    return encoded;
}

// Moves a colour by the difference between the base and the target colour. If any of the three is
// the no-colour value, the colour comes back unchanged, which is how the shift is switched off.
COLORREF CKTTagManager::ShiftColorToTheme(COLORREF color, COLORREF base, COLORREF target)
{
    if (base == kNoColor || target == kNoColor || color == kNoColor)
        return color;
    double hb = 0, lb = 0, sb = 0, ht = 0, lt = 0, st = 0, h = 0, l = 0, s = 0;
    CKTDrawManager::RgbToHls(base, hb, sb, lb);
    CKTDrawManager::RgbToHls(target, ht, st, lt);
    CKTDrawManager::RgbToHls(color, h, s, l);
    // Only colours close in hue to the base take part. With base hue 0.60 and target hue 0.70, a
    // colour of hue 0.55 moves to 0.65, while one of hue 0.10 is returned as it is.
    if (std::fabs(hb - h) >= 0.2)
        return color;
    // The moved value is held within 0 to 1; a hue pushed past an end stops there and does not
    // wrap round.
    const double hue = ClampUnit(h + (ht - hb));
    const double saturation = ClampUnit(s + (st - sb));
    // For a target hue above 0.5 the colour keeps its own lightness; otherwise lightness is moved
    // like the other two.
    const double lightness = ht > 0.5 ? l : ClampUnit(l + (lt - lb));
    return CKTDrawManager::HlsToRgb(hue, lightness, saturation);
}

// Goes through UTF-16, as Windows has no direct conversion between the two code pages. The output
// is emptied first, so it is empty after a failure. Characters the system's ANSI code page lacks
// do not survive.
BOOL CKTTagManager::Utf8ToAnsi(const char* bytes, int count, CString& ansi)
{
    ansi.Empty();
    if (bytes == nullptr || count <= 0)
        return FALSE;
    // The first call only measures. The byte count is passed explicitly, so no terminator is
    // needed in the input and none is counted in the length.
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, bytes, count, nullptr, 0);
    if (wideLength < 2)
        return FALSE;
    std::vector<WCHAR> wide(static_cast<size_t>(wideLength));
    MultiByteToWideChar(CP_UTF8, 0, bytes, count, wide.data(), wideLength);
    const int ansiLength = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (ansiLength <= 0)
        return FALSE;
    std::string converted(static_cast<size_t>(ansiLength), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, converted.data(), ansiLength, nullptr, nullptr);
    ansi = CString(std::move(converted));
    return TRUE;
}

// The way back from Utf8ToAnsi, with the same measure-then-convert pairs. Null and empty text give
// FALSE and an empty result.
BOOL CKTTagManager::AnsiToUtf8(LPCSTR text, CString& utf8)
{
    utf8.Empty();
    if (text == nullptr || *text == '\0')
        return FALSE;
    const int textLength = static_cast<int>(strlen(text));
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text, textLength, nullptr, 0);
    if (wideLength <= 0)
        return FALSE;
    std::vector<WCHAR> wide(static_cast<size_t>(wideLength));
    MultiByteToWideChar(CP_ACP, 0, text, textLength, wide.data(), wideLength);
    const int utf8Length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (utf8Length <= 0)
        return FALSE;
    std::string converted(static_cast<size_t>(utf8Length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, converted.data(), utf8Length, nullptr, nullptr);
    utf8 = CString(std::move(converted));
    return TRUE;
}

// --- writers ---------------------------------------------------------------

CString CKTTagManager::FormatDouble(double value)
{
    // Enough for the largest double in fixed notation: a sign, 309 digits, the point and six
    // decimals come to 317 characters.
    char buffer[400];
    // This conversion ignores the process locale, so the decimal separator is a point, as
    // ParseDoubleText expects. 1.5 becomes "1.500000", and digits past the sixth decimal are
    // rounded away.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return CString("0.000000");
    return CString(buffer, static_cast<int>(result.ptr - buffer));
}

// The default is not compared here: only an empty value is left out, and even that is written when
// always is set. Writers that skip defaults test them before calling.
CString CKTTagManager::WriteTag(LPCSTR name, const CString& value, const CString& /*defaultValue*/, BOOL always)
{
    if (value.IsEmpty() && !always)
        return CString();
    return ItemText(name, value);
}

CString CKTTagManager::WriteRawTag(LPCSTR name, const CString& value)
{
    // A line break is encoded too: the layout indents what follows one, and
    // a raw value read back would take the indentation in.
    if (value.FindOneOf("<>\r\n") < 0)
        return WriteTag(name, value);
    return WriteTag(name, EncodeEntities(value));
}

// The value is encoded here, so it must be passed in plain; text that is already encoded would be
// encoded twice.
CString CKTTagManager::WriteString(LPCSTR name, const CString& value, const CString& defaultValue, BOOL always)
{
    return WriteTag(name, EncodeEntities(value), EncodeEntities(defaultValue), always);
}

// A value equal to its default gives an empty string, which AppendItem ignores. The reader then
// finds no item and keeps what it has, so it must start from the same default. The number, colour,
// point and rectangle writers with a default follow the same rule.
CString CKTTagManager::WriteBool(LPCSTR name, BOOL value, BOOL defaultValue)
{
    if (value == defaultValue)
        return CString();
    return WriteTag(name, value ? kTrue : kFalse);
}

CString CKTTagManager::WriteInt(LPCSTR name, int value, int defaultValue)
{
    if (value == defaultValue)
        return CString();
    CString text;
    text.Format("%d", value);
    return WriteTag(name, text);
}

// Written unsigned: 4294967295 stays that number in the text and ParseUInt accepts it.
CString CKTTagManager::WriteUInt(LPCSTR name, UINT value, UINT defaultValue)
{
    if (value == defaultValue)
        return CString();
    CString text;
    text.Format("%u", value);
    return WriteTag(name, text);
}

CString CKTTagManager::WriteUIntSimple(LPCSTR name, UINT value, UINT defaultValue)
{
    return WriteUInt(name, value, defaultValue);
}

// The comparison is exact, so a value that differs from its default only in the seventh decimal is
// still written, though its text may look the same as the default's.
CString CKTTagManager::WriteDouble(LPCSTR name, double value, double defaultValue)
{
    if (value == defaultValue)
        return CString();
    return WriteTag(name, FormatDouble(value));
}

CString CKTTagManager::WriteColor(LPCSTR name, COLORREF value, COLORREF defaultValue)
{
    if (value == defaultValue)
        return CString();
    return WriteTag(name, FormatColorValue(value));
}

// Has no default and so writes the item for every colour, the no-colour value included.
CString CKTTagManager::WriteColorTag(LPCSTR name, COLORREF value)
{
    return WriteTag(name, FormatColorValue(value));
}

CString CKTTagManager::WriteColorF(LPCSTR name, const CKTColor& value, const CKTColor& defaultValue)
{
    if (value.r == defaultValue.r && value.g == defaultValue.g && value.b == defaultValue.b &&
        value.a == defaultValue.a)
        return CString();
    return WriteColorFTag(name, value);
}

CString CKTTagManager::WriteColorFTag(LPCSTR name, const CKTColor& value)
{
    const COLORREF color = value.ToColorRef();
    CString text;
    // Full opacity is left out, since ParseColorF gives an alpha of 1.0 to a value with three
    // components.
    if (value.a == 1.0) {
        text.Format("%d, %d, %d", GetRValue(color), GetGValue(color), GetBValue(color));
    } else {
        // Rounds to the nearest step, then limits the result to a byte: an alpha of 0.5 becomes
        // 128.
        const int alpha = std::clamp(static_cast<int>(std::floor(value.a * 255.0 + 0.5)), 0, 255);
        text.Format("%d, %d, %d, %d", GetRValue(color), GetGValue(color), GetBValue(color), alpha);
    }
    return WriteTag(name, text);
}

CString CKTTagManager::WritePoint(LPCSTR name, const POINT& value, const POINT& defaultValue)
{
    if (value.x == defaultValue.x && value.y == defaultValue.y)
        return CString();
    CString text;
    text.Format("%d, %d", static_cast<int>(value.x), static_cast<int>(value.y));
    return WriteTag(name, text);
}

// Width and height travel as x and y. The resulting text, such as "24, 24", is the comma form
// ParseSize accepts.
CString CKTTagManager::WritePoint(LPCSTR name, const SIZE& value, const SIZE& defaultValue)
{
    return WritePoint(name, POINT{value.cx, value.cy}, POINT{defaultValue.cx, defaultValue.cy});
}

CString CKTTagManager::WritePointF(LPCSTR name, double x, double y, double defaultX, double defaultY)
{
    if (x == defaultX && y == defaultY)
        return CString();
    return WriteTag(name, FormatDouble(x) + ", " + FormatDouble(y));
}

// Writes absolute edges in the order left, top, right, bottom, which is the comma form ParseRect
// tries last.
CString CKTTagManager::WriteRect(LPCSTR name, const RECT& value, const RECT& defaultValue)
{
    if (value.left == defaultValue.left && value.top == defaultValue.top && value.right == defaultValue.right &&
        value.bottom == defaultValue.bottom)
        return CString();
    CString text;
    text.Format("%d, %d, %d, %d", static_cast<int>(value.left), static_cast<int>(value.top),
                static_cast<int>(value.right), static_cast<int>(value.bottom));
    return WriteTag(name, text);
}

// Two hex digits per channel, red first, as ParseHexColor reads them: red 255, green 128, blue 0
// gives "ff8000". A colour's top byte is not written.
CString CKTTagManager::FormatColorList(const CArray<COLORREF>& colors)
{
    CString text;
    for (INT_PTR i = 0; i < colors.GetSize(); ++i) {
        if (i > 0)
            text += ';';
        text.AppendFormat("%02x%02x%02x", GetRValue(colors[i]), GetGValue(colors[i]), GetBValue(colors[i]));
    }
    return text;
}

// Empty items are dropped before the break is added, so skipped defaults leave no blank lines.
void CKTTagManager::AppendItem(CString& text, const CString& item)
{
    if (item.IsEmpty())
        return;
    if (s_format && !text.IsEmpty())
        text += kLineBreak;
    text += item;
}

// Wraps finished items in an outer one and appends it, so documents are built from the inside out.
// An empty body leaves the item out unless always is set.
void CKTTagManager::WriteItem(CString& text, LPCSTR name, const CString& value, BOOL always)
{
    if (value.IsEmpty() && !always)
        return;
    CString body(value);
    if (s_format) {
        if (!body.IsEmpty()) {
            // The leading break makes the first line of the body take part in the replacement, so
            // all its lines move one tab deeper. As each outer level does this again, an item
            // nested three deep ends up with its tabs added one call at a time.
            body = kLineBreak + body;
            body.Replace(kLineBreak, kLineBreakTab);
            // Added after the replacement so that the closing tag stands at the same depth as its
            // opening tag.
            body += kLineBreak;
        }
        if (!text.IsEmpty())
            text += kLineBreak;
    }
    text += ItemText(name, body);
}

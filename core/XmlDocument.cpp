/*
 * Keeps an XML document as one string plus an index of element records that refer to it by offset
 * and length. Parsing scans the text once, links the records into a tree and reports problems in
 * m_result, while the error flag sits in record 0, which stands for the whole document. Navigation
 * moves three indexes (parent, current, child) over that tree, and reading takes names and data
 * straight from the text. An edit splices the string and must then correct the start or length of
 * the records it affects, or later reads would hit the wrong characters.
 */
#include "core/XmlDocument.h"

#include "core/XmlEscape.h"
#include "core/XmlResultRecord.h"
#include "core/XmlTextFile.h"
#include "core/XmlToken.h"

#include <climits>
#include <cstring>

namespace {

constexpr const char* kLineBreak = "\r\n";
// Offsets and lengths are held as int, so the text must stay below INT_MAX.
constexpr size_t kMaxTextLength = INT_MAX - 1;
constexpr size_t kInitialOpenElements = 7;

bool IsPathDelimiter(char c) {
    return c == ' ' || c == '=' || c == '/' || c == '[' || c == ']';
}

const char* SkipStepName(const char* p) {
    while (*p && !IsPathDelimiter(*p)) {
        ++p;
    }
    return p;
}

// "[n]" with n from 1, "[@name]" or "[@name=value]" (value quoted or not).
const char* SkipPredicate(const char* p) {
    // Expects p at the "[" and returns the position after the "]", or null for a malformed
    // predicate. The first digit must be 1 to 9, so "[12]" passes and "[0]" falls through to the
    // "@" test and is refused.
    if (p[1] >= '1' && p[1] <= '9') {
        p += 2;
        while (*p >= '0' && *p <= '9') {
            ++p;
        }
        return *p == ']' ? p + 1 : nullptr;
    }
    if (p[1] != '@') {
        return nullptr;
    }
    p += 2;
    const char* name = p;
    while (*p && *p != '=' && *p != ']') {
        ++p;
    }
    if (p == name) {
        return nullptr;
    }
    if (*p == '=') {
        ++p;
        if (*p == '"' || *p == '\'') {
            // A quoted value ends at its matching quote, so it may contain "]"; an unquoted one
            // ends at the first "]".
            const char* close = std::strchr(p + 1, *p);
            if (!close) {
                return nullptr;
            }
            p = close + 1;
        } else {
            while (*p && *p != ']') {
                ++p;
            }
        }
    }
    return *p == ']' ? p + 1 : nullptr;
}

// A name argument is a path step: only the first step's element name takes
// part in the comparison, but the whole argument must have the path form.
// Returns false for a malformed argument; nameLength 0 means any element.
bool ParseElementPath(const char* path, int* nameLength) {
    *nameLength = 0;
    // A null or empty argument is well formed and, with nameLength 0, matches any element.
    if (!path || !*path) {
        return true;
    }
    const char* p = SkipStepName(path);
    // The path must begin with a name: "/a" and "[1]" are refused here. For "item[2]/name"
    // nameLength becomes 4, and the rest is checked for its form only.
    if (p == path) {
        return false;
    }
    *nameLength = static_cast<int>(p - path);
    // Bounded: every pass consumes at least one character of the argument.
    while (*p) {
        if (*p == '[') {
            p = SkipPredicate(p);
            if (!p) {
                return false;
            }
            continue;
        }
        if (*p != '/') {
            return false;
        }
        // An attribute step must be the last one: "a/@id" passes, "a/@id/b" and "a/@" do not.
        if (p[1] == '@') {
            const char* end = SkipStepName(p + 2);
            return end != p + 2 && *end == '\0';
        }
        const char* end = SkipStepName(p + 1);
        // An empty step, as in "a//b" or a trailing "/", is malformed.
        if (end == p + 1) {
            return false;
        }
        p = end;
    }
    return true;
}

bool IsValidTagName(const char* name, size_t length) {
    // The 3 is for the "</" and ">" around the name in an end tag, whose length has to fit the
    // record.
    if (length == 0 || length + 3 > XmlElementRecord::kMaxEndTagLength) {
        return false;
    }
    const unsigned char first = static_cast<unsigned char>(name[0]);
    // Bytes from 0x80 up are let through, so names may hold UTF-8 characters beyond ASCII; they
    // are not checked further.
    if (!(first == ':' || first == '_' || (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') ||
          first >= 0x80)) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        const char c = name[i];
        if (CXmlToken::IsWhitespace(c) || c == '<' || c == '>' || c == '/' || c == '=' || c == '"' || c == '\'' ||
            c == '&' || c == '?' || c == '!') {
            return false;
        }
    }
    return true;
}

}  // namespace

// Record 0 has to exist before any text is set, because navigation reads it even in an empty
// document.
CXmlDocument::CXmlDocument() {
    ResetIndex();
}

// The parse outcome cannot be returned from here; it stays in m_result and the error flag.
CXmlDocument::CXmlDocument(LPCTSTR text) {
    ResetIndex();
    SetDocumentText(text);
}

CXmlDocument::~CXmlDocument() = default;

void CXmlDocument::ResetIndex() {
    // The first capacity assumes about one element per 64 bytes, plus 8: a 6400-byte text starts
    // with 108 records. TakeIndex grows it when that is too few.
    m_index.Grow(static_cast<int>(m_text.size() / 64 + 8));
    // Index 0 belongs to the document and is never given to an element, so 0 can mean "none" in
    // each link and position.
    m_nextFree = 1;
    std::memset(&Record(0), 0, sizeof(XmlElementRecord));
    Record(0).length = static_cast<INT32>(m_text.size());
    ClearPositions();
}

// Parent 0 is the document level, so the next FindElement starts at the first top-level element.
void CXmlDocument::ClearPositions() {
    m_parent = 0;
    m_current = 0;
    m_child = 0;
    m_nodeKind = 0;
}

bool CXmlDocument::SetDocumentText(LPCTSTR text) {
    m_result.Empty();
    if (!text) {
        m_text.clear();
        m_index.Free();
    } else {
        const size_t length = std::strlen(text);
        if (length > kMaxTextLength) {
            m_text.clear();
            // The oversized text is dropped but the entry stays, since ParseDocument below adds to
            // m_result and does not clear it.
            AddXmlResult(m_result, "file_error", {{"msg", "Text too large"}, {"n", 0LL}});
        } else {
            m_text.assign(text, length);
        }
    }
    return ParseDocument();
}

// Rebuilds the index from m_text. True needs exactly one top-level element and no parse error; on
// false for any text but an empty one, the elements that were found stay indexed. The caller
// empties or fills m_result beforehand, so entries from loading a file are kept.
bool CXmlDocument::ParseDocument() {
    ResetIndex();
    if (m_text.empty()) {
        return false;
    }
    const int root = ParseElements();
    Record(0).length = static_cast<INT32>(m_text.size());
    if (root == 0) {
        AddXmlResult(m_result, "no_root_element");
    } else if (Record(root).nextSibling != 0) {
        AddXmlResult(m_result, "root_has_sibling");
    }
    ClearPositions();
    return !HasParseError() && root != 0 && Record(root).nextSibling == 0;
}

int CXmlDocument::TakeIndex() {
    if (m_nextFree >= m_index.GetCapacity()) {
        const int capacity = m_index.GetCapacity();
        // Grows by half; the extra 1 makes even a capacity of 0 or 1 grow. 8 becomes 13. Callers
        // take references to records only after this call, because growing can replace the
        // storage.
        m_index.Grow(capacity + capacity / 2 + 1);
    }
    const int element = m_nextFree++;
    // A slot may hold data from an earlier parse, as ResetIndex clears only record 0.
    std::memset(&Record(element), 0, sizeof(XmlElementRecord));
    return element;
}

// Sibling links are lopsided: nextSibling ends with 0 at the last child, but the first child's
// prevSibling points to the last child. That finds the end of the list without a walk, and every
// change of the last child must update it. An only child points to itself.
void CXmlDocument::LinkAsLastChild(int parent, int element) {
    XmlElementRecord& record = Record(element);
    record.parent = parent;
    record.nextSibling = 0;
    const int first = Record(parent).firstChild;
    if (first == 0) {
        Record(parent).firstChild = element;
        record.prevSibling = element;
        return;
    }
    const int last = Record(first).prevSibling;
    Record(last).nextSibling = element;
    record.prevSibling = last;
    Record(first).prevSibling = element;
}

void CXmlDocument::LinkAfter(int sibling, int element) {
    const int parent = Record(sibling).parent;
    const int next = Record(sibling).nextSibling;
    XmlElementRecord& record = Record(element);
    record.parent = parent;
    record.nextSibling = next;
    record.prevSibling = sibling;
    Record(sibling).nextSibling = element;
    if (next != 0) {
        Record(next).prevSibling = element;
    } else {
        // The new element is now the last child, so the first child's back link must name it. With
        // one sibling before, that first child is the sibling itself.
        Record(Record(parent).firstChild).prevSibling = element;
    }
}

// Runs the scanner over the whole text and keeps a stack of elements whose end tag has not come
// yet. Errors are recorded and scanning goes on, so one pass reports them all. Returns the first
// top-level element, or 0.
int CXmlDocument::ParseElements() {
    std::vector<OpenElement> open;
    open.reserve(kInitialOpenElements);
    const char* text = m_text.data();
    const int length = static_cast<int>(m_text.size());
    CXmlToken scanner(text, length);
    for (;;) {
        const XmlNode node = scanner.ParseNode();
        switch (node.kind) {
        case kXmlNodeElement: {
            // A start tag beyond the record's limit gets no record and is not put on the stack, so
            // its content is linked under the enclosing element.
            if (static_cast<UINT32>(node.length) > XmlElementRecord::kMaxStartTagLength) {
                Record(0).flags |= XmlElementRecord::kParseError;
                AddXmlResult(m_result, "start_tag_too_long", {{"offset", node.start}});
                break;
            }
            const int parent = open.empty() ? 0 : open.back().element;
            const int element = TakeIndex();
            XmlElementRecord& record = Record(element);
            record.start = node.start;
            record.length = node.length;
            // Until an end tag is found the element covers its start tag only, with end tag length
            // 0. For an empty-element tag that is final, and this is how other methods recognize
            // one.
            record.SetTagLengths(node.length, 0);
            LinkAsLastChild(parent, element);
            if (!node.emptyElement) {
                if (open.size() == open.capacity()) {
                    open.reserve(open.capacity() * 2);
                }
                // The name is kept as an offset into the text, which does not change during
                // parsing, so no copy is needed.
                open.push_back({element, node.nameStart, node.nameLength});
            }
            break;
        }
        case kXmlNodeEndTag: {
            // Searches from the innermost open element outwards. For "</a>" after "<a><b>" depth
            // goes from 2 to 1: a is matched, and b above it is unended.
            size_t depth = open.size();
            while (depth > 0) {
                const OpenElement& candidate = open[depth - 1];
                if (candidate.nameLength == node.nameLength &&
                    std::memcmp(text + candidate.nameStart, text + node.nameStart,
                                static_cast<size_t>(node.nameLength)) == 0) {
                    break;
                }
                --depth;
            }
            // Without a match the stack is left as it is, so a stray end tag closes nothing. An
            // end tag too long for the record is treated the same way.
            if (depth == 0 || static_cast<UINT32>(node.length) > XmlElementRecord::kMaxEndTagLength) {
                Record(0).flags |= XmlElementRecord::kParseError;
                AddXmlResult(m_result, "lone_end_tag",
                             {{"tagname", std::string(text + node.nameStart, static_cast<size_t>(node.nameLength)).c_str()},
                              {"offset", node.start}});
                break;
            }
            // Must come before the resize below, since it reads the stack entries above the
            // matched element.
            CloseOpenElements(open, depth, node.start + 1);
            XmlElementRecord& matched = Record(open[depth - 1].element);
            // The length now runs through the end tag: for "<a>x</a>" at 0 the end tag starts at 4
            // with length 4, giving 8.
            matched.length = node.start + node.length - matched.start;
            matched.SetTagLengths(matched.StartTagLength(), node.length);
            open.resize(depth - 1);
            break;
        }
        case kXmlNodeSyntaxError:
            Record(0).flags |= XmlElementRecord::kParseError;
            if (node.errorType) {
                AddXmlResult(m_result, node.error, {{"type", node.errorType}, {"offset", node.start}});
            } else {
                AddXmlResult(m_result, node.error, {{"offset", node.start}});
            }
            break;
        case kXmlNodeEndOfText:
            // Whatever is still open has no end tag; the text length is reported as the place
            // where it was closed.
            CloseOpenElements(open, 0, length);
            return Record(0).firstChild;
        default:
            break;  // text, comments and the like are not indexed
        }
    }
}

// Leaves every open element above depth `keep` unended: it shrinks to its
// start tag and its children become its following siblings, so that they
// all end up under the element at depth `keep` (or the top level), in order.
void CXmlDocument::CloseOpenElements(std::vector<OpenElement>& open, size_t keep, int closingOffset) {
    if (open.size() <= keep) {
        return;
    }
    // Reports the innermost element first. Tree links are left alone here and changed in the
    // second loop, which goes from the outermost inwards.
    for (size_t k = open.size(); k > keep; --k) {
        const OpenElement& unended = open[k - 1];
        XmlElementRecord& record = Record(unended.element);
        record.length = record.StartTagLength();
        record.flags |= XmlElementRecord::kUnended;
        const std::string name(m_text.data() + unended.nameStart, static_cast<size_t>(unended.nameLength));
        AddXmlResult(m_result, "unended_start_tag",
                     {{"tagname", name.c_str()}, {"offset", record.start}, {"offset2", closingOffset}});
    }
    Record(0).flags |= XmlElementRecord::kParseError;

    const int target = keep > 0 ? open[keep - 1].element : 0;
    // Each unended element is the last child of the chain built so far, so
    // its children are spliced in right after it. Every element moves once.
    for (size_t k = keep; k < open.size(); ++k) {
        const int unended = open[k].element;
        const int first = Record(unended).firstChild;
        if (first == 0) {
            continue;
        }
        // Read before the links change, because the first child's prevSibling, which names the
        // last child, is overwritten below.
        const int last = Record(first).prevSibling;
        for (int child = first; child != 0; child = Record(child).nextSibling) {
            Record(child).parent = target;
        }
        Record(unended).firstChild = 0;
        Record(unended).nextSibling = first;
        Record(first).prevSibling = unended;
        // The spliced children now end the target's list, so its first child must name the new
        // last one. In "<r><a><b/></r>" r gets the children a and b, and a's prevSibling becomes
        // b.
        Record(Record(target).firstChild).prevSibling = last;
    }
}

// Measured from the text each time and not stored, so it stays right after edits. The name starts
// after the "<" and ends at whitespace, "/" or ">": 4 for "<item id='1'>".
int CXmlDocument::NameLength(int element) const {
    const int from = Record(element).start + 1;
    const int end = Record(element).start + Record(element).StartTagLength();
    int i = from;
    while (i < end) {
        const char c = m_text[static_cast<size_t>(i)];
        if (CXmlToken::IsWhitespace(c) || c == '/' || c == '>') {
            break;
        }
        ++i;
    }
    return i - from;
}

bool CXmlDocument::MatchesName(int element, const char* name, int nameLength) const {
    if (nameLength == 0) {
        return true;
    }
    // Comparing the lengths first keeps "it" from matching "item" and keeps memcmp inside the
    // name. Case matters.
    return NameLength(element) == nameLength &&
           std::memcmp(m_text.data() + Record(element).start + 1, name, static_cast<size_t>(nameLength)) == 0;
}

bool CXmlDocument::FindElement(LPCTSTR name) {
    int nameLength = 0;
    if (!ParseElementPath(name, &nameLength)) {
        return false;
    }
    // Continues after the current element, or starts with the first child of m_parent when there
    // is none, so repeated calls step through the matches. A failed search leaves the position
    // where it was.
    const int start = m_current != 0 ? Record(m_current).nextSibling : Record(m_parent).firstChild;
    for (int element = start; element != 0; element = Record(element).nextSibling) {
        if (MatchesName(element, name, nameLength)) {
            m_current = element;
            m_child = 0;
            m_nodeKind = 1;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::FindChildElement(LPCTSTR name) {
    // Without a current element the next one at this level is taken first; that move stays even if
    // the child search then fails.
    if (m_current == 0 && !FindElement(nullptr)) {
        return false;
    }
    int nameLength = 0;
    if (!ParseElementPath(name, &nameLength)) {
        return false;
    }
    // Continues after the last child found, in the same way as FindElement does among siblings.
    const int start = m_child != 0 ? Record(m_child).nextSibling : Record(m_current).firstChild;
    for (int element = start; element != 0; element = Record(element).nextSibling) {
        if (MatchesName(element, name, nameLength)) {
            m_child = element;
            return true;
        }
    }
    return false;
}

bool CXmlDocument::IntoElement() {
    if (m_current == 0) {
        return false;
    }
    m_parent = m_current;
    // The child found last becomes the current element. If there was none, current is 0 and the
    // next FindElement starts at the first child.
    m_current = m_child;
    m_child = 0;
    m_nodeKind = m_current != 0 ? 1 : 0;
    return true;
}

bool CXmlDocument::OutOfElement() {
    if (m_parent == 0) {
        return false;
    }
    // The element being left becomes the child position, so FindChildElement goes on after it. The
    // order matters: each line saves a value before the next one overwrites it.
    m_child = m_current;
    m_current = m_parent;
    m_parent = Record(m_parent).parent;
    m_nodeKind = 1;
    return true;
}

CString CXmlDocument::GetElementData(int element) const {
    if (!IsValidPosition(element)) {
        return CString();
    }
    const XmlElementRecord& record = Record(element);
    // Only an element with an end tag and no child elements has data; others give an empty string.
    if (record.IsUnended() || record.EndTagLength() == 0 || record.firstChild != 0) {
        return CString();
    }
    const int contentStart = record.start + record.StartTagLength();
    const int contentEnd = record.start + record.length - record.EndTagLength();
    if (contentEnd <= contentStart) {
        return CString();
    }
    const char* text = m_text.data();
    std::string data;
    const size_t contentLength = static_cast<size_t>(contentEnd - contentStart);
    // Without a "<" the content is plain text and can be unescaped in one go, with no scanner.
    if (!std::memchr(text + contentStart, '<', contentLength)) {
        AppendUnescapedXml(data, text + contentStart, contentLength);
        return CString(std::move(data));
    }
    CXmlToken scanner(text, contentEnd, contentStart);
    for (;;) {
        const XmlNode node = scanner.ParseNode();
        if (node.kind == kXmlNodeEndOfText) {
            break;
        }
        // Text is unescaped while CDATA content is copied as it stands, so "&lt;" inside CDATA
        // stays four characters. Other nodes are skipped, which joins the text on either side of
        // them.
        if (node.kind == kXmlNodeText) {
            AppendUnescapedXml(data, text + node.start, static_cast<size_t>(node.length));
        } else if (node.kind == kXmlNodeCData) {
            const int end = node.start + node.length - 3;  // before "]]>"
            const int begin = node.start + 9 < end ? node.start + 9 : end;  // after "<![CDATA["
            data.append(text + begin, static_cast<size_t>(end - begin));
        }
    }
    return CString(std::move(data));
}

CString CXmlDocument::GetTagName(int element) const {
    if (!IsValidPosition(element)) {
        return CString();
    }
    const XmlElementRecord& record = Record(element);
    int position = record.start + 1;
    int tokenStart = 0;
    int tokenLength = 0;
    const int end = record.start + record.StartTagLength();
    if (!CXmlToken::NextToken(m_text.data(), end, &position, &tokenStart, &tokenLength) ||
        CXmlToken::IsTokenDelimiter(m_text[static_cast<size_t>(tokenStart)])) {
        return CString();
    }
    return CString(m_text.data() + tokenStart, tokenLength);
}

// Changes the text only. Callers compute their offsets beforehand and afterwards correct the
// records; a pointer into m_text must not be kept across this call.
void CXmlDocument::Splice(int at, int removeCount, const std::string& insert) {
    const size_t needed = m_text.size() - static_cast<size_t>(removeCount) + insert.size();
    if (needed > m_text.capacity()) {
        // Room for many more edits, so that a writer adding element after
        // element does not copy the whole text each time.
        m_text.reserve(needed + needed / 2 + 128);
    }
    m_text.replace(static_cast<size_t>(at), static_cast<size_t>(removeCount), insert);
}

// Visits root and its descendants without recursion, so the depth of the tree costs no stack. Only
// starts change, because the lengths inside a moved subtree stay the same.
void CXmlDocument::ShiftSubtree(int root, int delta) {
    int element = root;
    for (;;) {
        Record(element).start += delta;
        if (Record(element).firstChild != 0) {
            element = Record(element).firstChild;
            continue;
        }
        // Climbs until there is a following sibling, but never above root: root's own siblings are
        // not part of the move.
        while (element != root && Record(element).nextSibling == 0) {
            element = Record(element).parent;
        }
        if (element == root) {
            return;
        }
        element = Record(element).nextSibling;
    }
}

// After `element` changed the text length by delta at a point inside it:
// elements that follow it move, elements that enclose it grow. Only those
// are visited, so appending to a large document costs its depth, not its size.
void CXmlDocument::AdjustPositions(int element, int delta) {
    int at = element;
    while (at != 0) {
        for (int next = Record(at).nextSibling; next != 0; next = Record(next).nextSibling) {
            ShiftSubtree(next, delta);
        }
        at = Record(at).parent;
        // The element's own start and length are the caller's job, and so are its children. Record
        // 0 ends the loop and is therefore grown separately below.
        if (at != 0) {
            Record(at).length += delta;
        }
    }
    Record(0).length += delta;
}

bool CXmlDocument::AddElement(LPCTSTR name, LPCTSTR text, int options) {
    const bool asChild = (options & kAddChild) != 0;
    const bool lineBreaks = (options & kAddNoLineBreaks) == 0;
    if (asChild && m_current == 0) {
        return false;
    }
    const size_t nameLength = name ? std::strlen(name) : 0;
    if (!IsValidTagName(name, nameLength)) {
        return false;  // a name that would break the markup
    }
    // A child goes under the current element after m_child; otherwise the element goes under
    // m_parent after m_current. A sibling of 0 means the end of the parent's content.
    const int parent = asChild ? m_current : m_parent;
    const int sibling = asChild ? m_child : m_current;
    const std::string lineBreak = lineBreaks ? kLineBreak : "";

    std::string element = "<";
    element.append(name, nameLength);
    int startTagLength;
    int endTagLength;
    // Null or empty text gives "<name/>" with end tag length 0, as the parser records such a tag.
    if (text && *text) {
        element += '>';
        startTagLength = static_cast<int>(element.size());
        AppendEscapedXml(element, text, std::strlen(text), kXmlEscapeElementText);
        element += "</";
        element.append(name, nameLength);
        element += '>';
        endTagLength = static_cast<int>(nameLength) + 3;
    } else {
        element += "/>";
        startTagLength = static_cast<int>(element.size());
        endTagLength = 0;
    }
    if (m_text.size() + element.size() + 2 * nameLength + 16 > kMaxTextLength) {
        return false;
    }

    const int added = TakeIndex();
    XmlElementRecord& record = Record(added);
    record.length = static_cast<INT32>(element.size());
    record.SetTagLengths(startTagLength, endTagLength);

    // Both kinds have end tag length 0, and only the unended flag tells them apart. Neither has
    // children in the index.
    const bool parentIsEmptyTag = parent != 0 && !Record(parent).IsUnended() && Record(parent).EndTagLength() == 0;
    const bool parentIsUnended = parent != 0 && Record(parent).IsUnended();
    if ((parentIsEmptyTag || parentIsUnended) && NameLength(parent) + 3 > static_cast<int>(XmlElementRecord::kMaxEndTagLength)) {
        return false;  // its end tag could not be indexed
    }
    if (parentIsEmptyTag || parentIsUnended) {
        // The parent becomes "<p ...>" new "</p>": its "/" (empty-element tag)
        // or the final ">" of its open start tag makes way for the content.
        XmlElementRecord& host = Record(parent);
        const std::string parentName(m_text, static_cast<size_t>(host.start + 1), static_cast<size_t>(NameLength(parent)));
        const int tagEnd = host.start + host.StartTagLength();
        // For "<p/>" at 0, tagEnd is 4 and the "/" at 2 is replaced. Adding "<n/>" with line
        // breaks inserts 12 characters, so delta is 11 and p becomes 15 long: start tag 3, content
        // 8, end tag 4. The inserted "</p" has no ">", because the one left from the old tag
        // closes it.
        const int at = parentIsEmptyTag ? tagEnd - 2 : tagEnd - 1;
        const int removed = parentIsEmptyTag ? 1 : 0;
        std::string insert = ">" + lineBreak;
        record.start = at + static_cast<int>(insert.size());
        insert += element;
        insert += lineBreak + "</" + parentName;
        Splice(at, removed, insert);
        const int delta = static_cast<int>(insert.size()) - removed;
        host.length += delta;
        // The parent now has a real end tag, so its lengths and flag must change together;
        // otherwise the next child would convert it again.
        host.SetTagLengths(host.StartTagLength() - removed, static_cast<int>(parentName.size()) + 3);
        host.flags &= ~XmlElementRecord::kUnended;
        LinkAsLastChild(parent, added);
        AdjustPositions(parent, delta);
    } else {
        int at;
        std::string insert;
        if (sibling == 0) {
            if (parent == 0) {
                at = static_cast<int>(m_text.size());
            } else {
                const XmlElementRecord& host = Record(parent);
                at = host.start + host.length - host.EndTagLength();
                if (host.length == host.StartTagLength() + host.EndTagLength()) {
                    insert = lineBreak;  // "<p></p>": the new element gets its own line
                }
            }
        } else {
            at = Record(sibling).start + Record(sibling).length;
        }
        if (lineBreaks && insert.empty()) {
            // Land after the line break that follows the reference point.
            int skip = at;
            while (skip < static_cast<int>(m_text.size()) && CXmlToken::IsWhitespace(m_text[static_cast<size_t>(skip)])) {
                ++skip;
            }
            // The jump over whitespace counts only when markup or the end follows; before other
            // text the element stays directly at the reference point. In "<a/>\r\n<b/>", adding
            // after a moves the place from 4 to 6.
            if (skip == static_cast<int>(m_text.size()) || m_text[static_cast<size_t>(skip)] == '<') {
                at = skip;
            }
        }
        record.start = at + static_cast<int>(insert.size());
        insert += element;
        insert += lineBreak;
        Splice(at, 0, insert);
        if (sibling != 0) {
            LinkAfter(sibling, added);
        } else {
            LinkAsLastChild(parent, added);
        }
        // Must follow the linking: the new record's links lead to the siblings to move and the
        // parents to grow.
        AdjustPositions(added, static_cast<int>(insert.size()));
    }

    if (asChild) {
        // The new element becomes the position, so repeated calls add elements in the order they
        // are made.
        m_child = added;
    } else {
        m_current = added;
        m_child = 0;
        m_nodeKind = 1;
    }
    return true;
}

bool CXmlDocument::SetAttribute(int element, LPCTSTR name, LPCTSTR value) {
    if (!IsValidPosition(element) || m_nodeKind != 1 || !name || !IsValidTagName(name, std::strlen(name))) {
        return false;
    }
    XmlElementRecord& record = Record(element);
    // The search starts after the element name and stops at the end of the start tag, so neither
    // the name nor the content can pass for an attribute.
    const int nameEnd = record.start + 1 + NameLength(element);
    const int tagEnd = record.start + record.StartTagLength();
    XmlAttributeSpan span;
    int scanEnd = 0;
    std::string quoted = "\"";
    // A null value is written as an empty one, "".
    if (value) {
        AppendEscapedXml(quoted, value, std::strlen(value), kXmlEscapeAttributeValue);
    }
    quoted += '"';

    int at;
    int removed = 0;
    std::string insert;
    if (CXmlToken::FindAttribute(m_text.data(), tagEnd, nameEnd, name, false, &span, &scanEnd)) {
        // An existing value is replaced with its new quoted form; an attribute that has a name but
        // no value gets "=" and the value after its name.
        if (span.rawLength > 0) {
            at = span.rawStart;
            removed = span.rawLength;
            insert = quoted;
        } else {
            at = span.nameStart + span.nameLength;
            insert = "=" + quoted;
        }
    } else {
        at = scanEnd;
        insert = std::string(" ") + name + "=" + quoted;
    }
    const int delta = static_cast<int>(insert.size()) - removed;
    const long long newStartTag = static_cast<long long>(record.StartTagLength()) + delta;
    // Both limits are checked before anything changes, so a refusal leaves text and records as
    // they were.
    if (newStartTag > static_cast<long long>(XmlElementRecord::kMaxStartTagLength) ||
        m_text.size() + insert.size() > kMaxTextLength) {
        return false;
    }
    Splice(at, removed, insert);
    record.SetTagLengths(static_cast<int>(newStartTag), record.EndTagLength());
    record.length += delta;
    if (record.firstChild != 0) {
        // The start tag lies before the content, so children move by delta too. AdjustPositions
        // covers only following and enclosing elements.
        for (int child = record.firstChild; child != 0; child = Record(child).nextSibling) {
            ShiftSubtree(child, delta);
        }
    }
    AdjustPositions(element, delta);
    return true;
}

bool CXmlDocument::Load(LPCTSTR path) {
    CXmlTextFile file;
    m_text.clear();
    // The document's flags go in with the mode, and the mark bits found come back below, so that a
    // later Save writes the file with the same marks.
    const bool opened = file.Open(path, CXmlTextFile::kModeRead | m_docFlags);
    m_result = file.GetResult();
    bool read = opened && file.ReadText(m_text);
    if (opened) {
        // Close comes first in the expression so that it runs even after a failed read.
        read = file.Close() && read;
        m_result += file.GetResult();  // the read's entries, and a failed close
        m_docFlags = file.GetFlags() & kMarkFlags;
    }
    if (!read) {
        // Refused or unreadable: no text, no elements, never a half-read document.
        m_text.clear();
        // The index must be rebuilt with the text gone, or old records would point outside it.
        ResetIndex();
        return false;
    }
    return ParseDocument();
}

bool CXmlDocument::Save(LPCTSTR path) {
    // m_result and m_docFlags are replaced by what the write reports.
    return WriteTextFile(path, m_text, &m_result, &m_docFlags);
}

bool CXmlDocument::WriteTextFile(LPCTSTR path, LPCTSTR text, CString* result, int* flags) {
    return WriteTextFile(path, std::string(text ? text : ""), result, flags);
}

bool CXmlDocument::WriteTextFile(LPCTSTR path, const std::string& text, CString* result, int* flags) {
    CXmlTextFile file;
    // Only the mark bits are passed on; a null flags pointer means no marks.
    const int marks = flags ? (*flags & kMarkFlags) : 0;
    bool ok = file.Open(path, CXmlTextFile::kModeWrite | marks) && file.WriteText(text);
    // Close runs even when opening or writing failed and is told the outcome so far. The result
    // and flags are read after it, so they include what closing reported.
    ok = file.Close(ok) && ok;
    if (result) {
        *result = file.GetResult();
    }
    if (flags) {
        *flags = file.GetFlags() & kMarkFlags;
    }
    return ok;
}

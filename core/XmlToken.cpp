/*
 * Splits XML text into nodes and finds attributes and simple tokens inside a given stretch of
 * text, reporting offsets and not copies. ParseNode looks at the characters after "<" and hands
 * over to one scanner, which finds the end of the construct and passes it to Finish or to one of
 * the two error routines. Both error routines also end in Finish, so a damaged construct still
 * yields a node and the position still advances. A caller can thus loop until the end-of-text kind
 * appears. FindAttribute and NextToken work on the text and offsets passed to them, apart from
 * that position.
 */
#include "core/XmlToken.h"

#include <cstring>

namespace {

// Takes an unsigned char, because a UTF-8 byte held in a signed char would be negative and fail
// the last test. Digits, "-" and "." cannot start a name.
bool IsStartTagNameChar(unsigned char c) {
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x7B;
}

// Folds A to Z only; the bytes of UTF-8 characters stay as they are, so they must match exactly.
char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// `a` is a counted stretch of a larger text without its own NUL, while `b` is NUL-terminated.
// Comparing the lengths first keeps "id" from matching "idx".
bool SameName(const char* a, int aLength, const char* b, bool ignoreCase) {
    const int bLength = static_cast<int>(std::strlen(b));
    if (aLength != bLength) {
        return false;
    }
    for (int i = 0; i < aLength; ++i) {
        if (ignoreCase ? FoldAscii(a[i]) != FoldAscii(b[i]) : a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool CXmlToken::IsTokenDelimiter(char c) {
    switch (c) {
    case ' ': case '\t': case '\n': case '\r': case '<': case '>': case '=': case '\\':
    case '/': case '?': case '!': case '"': case '\'': case ';':
        return true;
    default:
        return false;
    }
}

XmlNode CXmlToken::ParseNode() {
    XmlNode node;
    node.start = m_position;
    // The position does not move here, so further calls give the same end node again.
    if (m_position >= m_length) {
        node.kind = kXmlNodeEndOfText;
        return node;
    }
    if (m_text[m_position] != '<') {
        return ScanText(node);
    }
    const int next = m_position + 1;
    if (next >= m_length) {
        return Unterminated(node, "tag");
    }
    const char c = m_text[next];
    if (c == '/') {
        return ScanEndTag(node);
    }
    if (c == '?') {
        node.nameStart = next + 1;
        // For "<?xml version" the name starts two characters after the "<" and is 3 long.
        node.nameLength = NameEnd(next + 1) - (next + 1);
        return ScanUntilCloser(node, kXmlNodeProcessingInstruction, next + 1, "?>", "processing_instruction");
    }
    if (c == '!') {
        return ScanExclamation(node);
    }
    if (IsStartTagNameChar(static_cast<unsigned char>(c))) {
        return ScanStartTag(node);
    }
    return SyntaxError(node, "first_tag_syntax", next);
}

// The scanners move m_position only here, to the end of the node, so nodes follow each other
// without gaps: a node from 10 to 15 has length 5 and the next one starts at 15.
XmlNode CXmlToken::Finish(XmlNode node, int kind, int end) {
    node.kind = kind;
    node.length = end - node.start;
    m_position = end;
    return node;
}

// Runs up to the next "<", or to the end of the text when there is none. One character that is not
// whitespace makes the whole run text.
XmlNode CXmlToken::ScanText(XmlNode node) {
    const char* from = m_text + m_position;
    const void* lt = std::memchr(from, '<', static_cast<size_t>(m_length - m_position));
    const int end = lt ? static_cast<int>(static_cast<const char*>(lt) - m_text) : m_length;
    int kind = kXmlNodeWhitespace;
    for (int i = m_position; i < end; ++i) {
        if (!IsWhitespace(m_text[i])) {
            kind = kXmlNodeText;
            break;
        }
    }
    return Finish(node, kind, end);
}

// Gives m_length when nothing ends the name. "=" and quotes do not end it.
int CXmlToken::NameEnd(int from) const {
    int i = from;
    while (i < m_length) {
        const char c = m_text[i];
        if (IsWhitespace(c) || c == '/' || c == '>') {
            break;
        }
        ++i;
    }
    return i;
}

XmlNode CXmlToken::ScanStartTag(XmlNode node) {
    node.nameStart = m_position + 1;
    const int nameEnd = NameEnd(node.nameStart);
    node.nameLength = nameEnd - node.nameStart;
    // A quote opens a value only after "=", with whitespace allowed between. In <a b=it's> the "i"
    // clears the flag, so the apostrophe is an ordinary character and does not hide the ">".
    bool afterEquals = false;
    for (int i = nameEnd; i < m_length; ++i) {
        const char c = m_text[i];
        if (c == '>') {
            // "/>" closes an empty element when the "/" stands after the name,
            // whitespace or a closing quote; "<a x=1/>" keeps "1/" as its value.
            if (m_text[i - 1] == '/') {
                const int slash = i - 1;
                const char before = m_text[slash - 1];
                // In "<a/>" the slash stands right at nameEnd.
                node.emptyElement = slash == nameEnd || IsWhitespace(before) || before == '"' || before == '\'';
            }
            return Finish(node, kXmlNodeElement, i + 1);
        }
        if (c == '=') {
            afterEquals = true;
        } else if ((c == '"' || c == '\'') && afterEquals) {
            const void* close = std::memchr(m_text + i + 1, c, static_cast<size_t>(m_length - i - 1));
            if (!close) {
                // The closing quote is missing, so no later ">" can be relied on and the rest of
                // the text becomes one error node.
                break;
            }
            // Jumps to the closing quote, so a ">" inside the value, as in x="1>2", does not end
            // the tag.
            i = static_cast<int>(static_cast<const char*>(close) - m_text);
            afterEquals = false;
        } else if (!IsWhitespace(c)) {
            afterEquals = false;
        }
    }
    return Unterminated(node, "start_tag");
}

XmlNode CXmlToken::ScanEndTag(XmlNode node) {
    node.nameStart = m_position + 2;
    node.nameLength = NameEnd(node.nameStart) - node.nameStart;
    const int from = m_position + 2;
    // Quotes have no meaning in an end tag, so the first ">" ends it. With "</" at the very end
    // the search length is 0 and nothing is found.
    const void* gt = std::memchr(m_text + from, '>', static_cast<size_t>(m_length - from));
    if (!gt) {
        return Unterminated(node, "end_tag");
    }
    return Finish(node, kXmlNodeEndTag, static_cast<int>(static_cast<const char*>(gt) - m_text) + 1);
}

XmlNode CXmlToken::ScanExclamation(XmlNode node) {
    const int p = m_position + 2;  // after "<!"
    // Here and below, text that stops too early to classify is unterminated, while a wrong
    // character is a syntax error.
    if (p >= m_length) {
        return Unterminated(node, "tag");
    }
    switch (m_text[p]) {
    case '-':
        if (p + 1 >= m_length) {
            return Unterminated(node, "tag");
        }
        if (m_text[p + 1] != '-') {
            return SyntaxError(node, "comment_tag_syntax", p);
        }
        // The search starts behind the opening "<!--", so its own dashes cannot serve as the
        // closing ones: "<!-->" is still open, and "<!---->" is the shortest complete comment.
        return ScanUntilCloser(node, kXmlNodeComment, p + 2, "-->", "comment");
    case '[':
        if (p + 1 >= m_length) {
            return Unterminated(node, "tag");
        }
        if (m_text[p + 1] != 'C') {
            return SyntaxError(node, "cdata_section_syntax", p);
        }
        return ScanUntilCloser(node, kXmlNodeCData, p + 2, "]]>", "cdata_section");
    case 'D':
        return ScanDocumentType(node);
    default:
        return SyntaxError(node, "exclamation_tag_syntax", p);
    }
}

// Index after the first ">" at or after from whose preceding characters,
// all at or after from, complete the closer ("?>", "-->", "]]>"); -1 if none.
int CXmlToken::FindCloser(int from, const char* closer) const {
    const int prefix = static_cast<int>(std::strlen(closer)) - 1;
    int i = from + prefix;
    while (i < m_length) {
        const void* gt = std::memchr(m_text + i, '>', static_cast<size_t>(m_length - i));
        if (!gt) {
            return -1;
        }
        i = static_cast<int>(static_cast<const char*>(gt) - m_text);
        // The ">" is already matched, so only the characters before it are compared. In "a>b-->"
        // the first ">" fails this test and the search goes on to the second.
        if (std::memcmp(m_text + i - prefix, closer, static_cast<size_t>(prefix)) == 0) {
            return i + 1;
        }
        ++i;
    }
    return -1;
}

XmlNode CXmlToken::ScanUntilCloser(XmlNode node, int kind, int from, const char* closer, const char* construct) {
    const int end = FindCloser(from, closer);
    if (end < 0) {
        return Unterminated(node, construct);
    }
    return Finish(node, kind, end);
}

XmlNode CXmlToken::ScanDocumentType(XmlNode node) {
    // Brackets are not counted. Each construct inside the internal subset is skipped as a whole,
    // so the first ">" met outside of them ends the declaration. In <!DOCTYPE a [<!ENTITY e
    // "x>y">]> that is the last one.
    int i = m_position + 3;  // after "<!D"
    while (i < m_length) {
        const char c = m_text[i];
        if (c == '>') {
            return Finish(node, kXmlNodeDocumentType, i + 1);
        }
        if (c != '<') {
            ++i;
            continue;
        }
        // Two more characters are needed to tell the construct.
        if (i + 2 >= m_length) {
            break;
        }
        if (m_text[i + 1] == '?') {
            const int end = FindCloser(i + 2, "?>");
            if (end < 0) {
                break;
            }
            i = end;
            continue;
        }
        // A "<" that starts neither "<?" nor "<!" is passed over like any other character.
        if (m_text[i + 1] != '!') {
            ++i;
            continue;
        }
        const char kind = m_text[i + 2];
        if (kind == '-' && i + 3 < m_length && m_text[i + 3] == '-') {
            const int end = FindCloser(i + 4, "-->");
            if (end < 0) {
                break;
            }
            i = end;
        } else if (kind == 'E' || kind == 'A' || kind == 'N') {
            // A markup declaration ends at its own ">", quotes tracked.
            int j = i + 3;
            // Holds the quote that is open, or 0. Only the same character closes it, so in "it's>"
            // both the apostrophe and the ">" are part of the value.
            char quote = 0;
            for (; j < m_length; ++j) {
                const char d = m_text[j];
                if (quote) {
                    quote = d == quote ? 0 : quote;
                } else if (d == '"' || d == '\'') {
                    quote = d;
                } else if (d == '>') {
                    break;
                }
            }
            if (j >= m_length) {
                break;
            }
            i = j + 1;
        } else if (kind == '-' && i + 3 >= m_length) {
            // The text stops after "<!-", which could still have become a comment, so it counts as
            // unterminated.
            break;
        } else {
            // The node still starts at "<!D"; only the search for its end begins here.
            return SyntaxError(node, "doctype_tag_syntax", i + 2);
        }
    }
    return Unterminated(node, "document_type");
}

// An error node runs to the next ">" (included) or stops before the next "<".
XmlNode CXmlToken::SyntaxError(XmlNode node, const char* error, int from) {
    // Stopping before a "<" lets the next call parse what follows: in "<<a>" the error node is the
    // first "<" alone, and <a> is then read as an element.
    for (int i = from; i < m_length; ++i) {
        if (m_text[i] == '>' || m_text[i] == '<') {
            node.error = error;
            return Finish(node, kXmlNodeSyntaxError, m_text[i] == '>' ? i + 1 : i);
        }
    }
    return Unterminated(node, "tag");
}

// Takes in everything to the end of the text, so the next ParseNode returns the end node.
XmlNode CXmlToken::Unterminated(XmlNode node, const char* construct) {
    node.error = "unterminated_tag_syntax";
    node.errorType = construct;
    node.emptyElement = false;
    return Finish(node, kXmlNodeSyntaxError, m_length);
}

// Offsets are relative to text, and nameEnd is where the element's name stops. The first attribute
// of that name wins. On a match scanEnd lies just behind the attribute, otherwise where the scan
// stopped; found is left untouched on a miss.
bool CXmlToken::FindAttribute(const char* text, int length, int nameEnd, const char* name, bool ignoreCase,
                              XmlAttributeSpan* found, int* scanEnd) {
    int i = nameEnd;
    while (i < length) {
        while (i < length && IsWhitespace(text[i])) {
            ++i;
        }
        if (i >= length || text[i] == '>' || text[i] == '/' || text[i] == '?') {
            break;
        }
        XmlAttributeSpan span;
        span.nameStart = i;
        while (i < length && !IsWhitespace(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/' &&
               text[i] != '?') {
            ++i;
        }
        span.nameLength = i - span.nameStart;
        // Looks ahead with j and moves i only if "=" follows. In <a b c="1"> the "b" is thus a
        // name without a value, and the scan resumes right behind it.
        int j = i;
        while (j < length && IsWhitespace(text[j])) {
            ++j;
        }
        if (j < length && text[j] == '=') {
            ++j;
            while (j < length && IsWhitespace(text[j])) {
                ++j;
            }
            span.rawStart = j;
            if (j < length && (text[j] == '"' || text[j] == '\'')) {
                const char quote = text[j];
                const void* close = std::memchr(text + j + 1, quote, static_cast<size_t>(length - j - 1));
                // Without a closing quote the value runs to the end of the given text.
                const int closeAt = close ? static_cast<int>(static_cast<const char*>(close) - text) : length;
                span.valueStart = j + 1;
                span.valueLength = closeAt - span.valueStart;
                j = closeAt < length ? closeAt + 1 : length;
            } else {
                span.valueStart = j;
                // "/" does not end an unquoted value, which agrees with ScanStartTag: <a x=1/> has
                // the value "1/".
                while (j < length && !IsWhitespace(text[j]) && text[j] != '>') {
                    ++j;
                }
                span.valueLength = j - span.valueStart;
            }
            // The raw stretch includes the quotes and the value does not: for x="ab" the lengths
            // are 4 and 2.
            span.rawLength = j - span.rawStart;
            i = j;
        }
        if (span.nameLength == 0) {
            continue;  // a stray "=value": the scan has already moved past it
        }
        if (SameName(text + span.nameStart, span.nameLength, name, ignoreCase)) {
            if (found) {
                *found = span;
            }
            if (scanEnd) {
                *scanEnd = i;
            }
            return true;
        }
    }
    if (scanEnd) {
        *scanEnd = i;
    }
    return false;
}

// position is both input and output, so repeated calls walk the text: a="b c" gives a, =, ", b, c
// and ". Whitespace only separates tokens. At the end it returns false and leaves tokenStart and
// tokenLength as they were.
bool CXmlToken::NextToken(const char* text, int length, int* position, int* tokenStart, int* tokenLength) {
    int i = *position;
    while (i < length && IsWhitespace(text[i])) {
        ++i;
    }
    if (i >= length) {
        *position = i;
        return false;
    }
    *tokenStart = i;
    // A delimiter is a token of its own, one character long, which also guarantees that each
    // successful call advances.
    if (IsTokenDelimiter(text[i])) {
        ++i;
    } else {
        while (i < length && !IsTokenDelimiter(text[i])) {
            ++i;
        }
    }
    *tokenLength = i - *tokenStart;
    *position = i;
    return true;
}

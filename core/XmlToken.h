// The node scanner under the XML document: reads one node (tag, text,
// comment, ...) at a time from a text, without building anything.
#pragma once

#include "platform/base/Types.h"

enum XmlNodeKind : int {
    kXmlNodeEndTag = 0,
    kXmlNodeElement = 1,
    kXmlNodeText = 2,
    kXmlNodeWhitespace = 4,
    kXmlNodeCData = 8,
    kXmlNodeProcessingInstruction = 16,
    kXmlNodeComment = 32,
    kXmlNodeDocumentType = 64,
    kXmlNodeSyntaxError = -1,
    kXmlNodeEndOfText = -2,
};

struct XmlNode {
    int kind = kXmlNodeEndOfText;
    int start = 0;
    int length = 0;
    int nameStart = 0;   // tag name (start and end tags) or target (processing instruction)
    int nameLength = 0;
    bool emptyElement = false;       // start tag written "<name .../>"
    const char* error = nullptr;     // result entry of a syntax error
    const char* errorType = nullptr; // its "type" (unterminated constructs only)
};

struct XmlAttributeSpan {
    int nameStart = 0;
    int nameLength = 0;
    int valueStart = 0;   // without quotes; the whole "=value" part when quoted
    int valueLength = 0;
    int rawStart = 0;     // value as written, with its quotes
    int rawLength = 0;    // 0 when the attribute has no value
};

class CXmlToken {
public:
    CXmlToken(const char* text, int length, int position = 0)
        : m_text(text), m_length(length), m_position(position) {}

    // Reads the node at the scan position and moves past it.
    XmlNode ParseNode();
    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }

    // Scans the attributes of the start tag or processing instruction whose
    // name ends at nameEnd; the scan stops at ">", "/" or "?" (scanEnd).
    // True when the attribute is found (ASCII case folded when asked).
    static bool FindAttribute(const char* text, int length, int nameEnd, const char* name,
                              bool ignoreCase, XmlAttributeSpan* found, int* scanEnd);

    // The token that starts at or after position (whitespace skipped): a run
    // of characters up to a delimiter, or a single delimiter that is not
    // whitespace. Returns false at the end of the text.
    static bool NextToken(const char* text, int length, int* position, int* tokenStart, int* tokenLength);
    static bool IsTokenDelimiter(char c);
    static bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

private:
    XmlNode ScanText(XmlNode node);
    XmlNode ScanStartTag(XmlNode node);
    XmlNode ScanEndTag(XmlNode node);
    XmlNode ScanExclamation(XmlNode node);
    XmlNode ScanDocumentType(XmlNode node);
    XmlNode ScanUntilCloser(XmlNode node, int kind, int from, const char* closer, const char* construct);
    XmlNode SyntaxError(XmlNode node, const char* error, int from);
    XmlNode Unterminated(XmlNode node, const char* construct);
    XmlNode Finish(XmlNode node, int kind, int end);
    int FindCloser(int from, const char* closer) const;
    int NameEnd(int from) const;

    const char* m_text;
    int m_length;
    int m_position;
};

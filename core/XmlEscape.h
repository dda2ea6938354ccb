// Escaping of element text and attribute values, and decoding of character
// and entity references. The document's 8-bit text is UTF-8, so a reference
// to any Unicode character decodes to its UTF-8 bytes.
#pragma once

#include <afx.h>

#include <cstddef>
#include <string>

enum XmlEscapeMode {
    kXmlEscapeElementText = 0,
    kXmlEscapeAttributeValue = 1,
};

CString EscapeXmlText(LPCTSTR text, XmlEscapeMode mode);
// length in bytes, or -1 for up to the terminating NUL. The result is never
// longer than the input.
CString UnescapeXmlText(LPCTSTR text, int length = -1);

// The same, appending to a buffer: used where the document builds its text.
void AppendEscapedXml(std::string& out, const char* text, size_t length, XmlEscapeMode mode);
void AppendUnescapedXml(std::string& out, const char* text, size_t length);

// Unicode scalar value to UTF-8; returns the byte count (0 for a surrogate or
// a value above U+10FFFF). out needs room for 4 bytes.
int EncodeUtf8(UINT32 codePoint, char* out);

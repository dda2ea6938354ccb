/*
 * Builds and reads back a short diagnostic log kept as plain XML text in one CString. Writers
 * append self-closed elements or edit one in place through a scratch CXmlDocument, and stop once
 * the text reaches the length limit. The reader walks the same text with a small scanner of its
 * own, which expects the exact layout that AddXmlResult writes: one space before an attribute, no
 * space around "=", double quotes.
 */
#include "core/XmlResultRecord.h"

#include "core/XmlDocument.h"
#include "core/XmlEscape.h"

#include <cstring>
#include <utility>

void AddXmlResult(CString& record, const char* entry, std::initializer_list<XmlResultAttribute> attributes) {
    // The limit is tested before the entry is built, so an entry is never cut: at 999 characters a
    // 60-character entry still goes in whole, and later calls do nothing.
    if (record.GetLength() >= kMaxXmlResultLength) {
        return;
    }
    std::string text = "<";
    text += entry;
    for (const XmlResultAttribute& attribute : attributes) {
        text += ' ';
        text += attribute.name;
        text += "=\"";
        AppendEscapedXml(text, attribute.value.data(), attribute.value.size(), kXmlEscapeAttributeValue);
        text += '"';
    }
    text += "/>";
    record.Append(text.data(), static_cast<int>(text.size()));
}

void SetXmlResultAttribute(CString& record, const char* entry, const char* attribute, const char* value) {
    if (record.GetLength() >= kMaxXmlResultLength) {
        return;
    }
    // The record is itself a run of elements: edit it as a scratch document.
    CXmlDocument scratch(record);
    // FindElement moves the scratch document to the entry, and GetCurrentPosition then names it.
    // The record is replaced only when both steps succeed.
    if (scratch.FindElement(entry) && scratch.SetAttribute(scratch.GetCurrentPosition(), attribute, value)) {
        record = scratch.GetDocumentText();
    }
}

bool HasXmlResult(const CString& record, const char* entry) {
    CXmlDocument scratch(record);
    return scratch.FindElement(entry);
}

std::string XmlResultEntry::Attribute(const char* attribute) const {
    for (const auto& [name, value] : attributes) {
        if (name == attribute) {
            return value;
        }
    }
    return std::string();
}

namespace {

bool IsResultNameChar(char c) {
    return c != ' ' && c != '/' && c != '>' && c != '=' && c != '"' && c != '<';
}

// Reads one attribute at `at` (name="value"); false when none stands there.
bool ReadResultAttribute(const std::string& text, size_t& at, XmlResultEntry& entry) {
    const size_t nameStart = at;
    while (at < text.size() && IsResultNameChar(text[at])) {
        ++at;
    }
    // On failure `at` stays behind the name, so the caller's search for the next "<" goes on from
    // there.
    if (at == nameStart || text.compare(at, 2, "=\"") != 0) {
        return false;
    }
    const size_t valueStart = at + 2;
    const size_t valueEnd = text.find('"', valueStart);
    if (valueEnd == std::string::npos) {
        return false;
    }
    std::string value;
    AppendUnescapedXml(value, text.data() + valueStart, valueEnd - valueStart);
    entry.attributes.emplace_back(text.substr(nameStart, at - nameStart), std::move(value));
    at = valueEnd + 1;
    return true;
}

}  // namespace

std::vector<XmlResultEntry> ReadXmlResults(const CString& record) {
    const std::string text(record.GetString(), static_cast<size_t>(record.GetLength()));
    std::vector<XmlResultEntry> entries;
    size_t at = text.find('<');
    while (at != std::string::npos) {  // each pass moves past one '<'
        XmlResultEntry entry;
        ++at;
        const size_t nameStart = at;
        while (at < text.size() && IsResultNameChar(text[at])) {
            ++at;
        }
        entry.name = text.substr(nameStart, at - nameStart);
        // A space announces an attribute; the "/" of "/>" ends the loop.
        while (at < text.size() && text[at] == ' ') {
            ++at;
            if (!ReadResultAttribute(text, at, entry)) {
                break;
            }
        }
        if (!entry.name.empty()) {
            entries.push_back(std::move(entry));
        }
        at = text.find('<', at);
    }
    return entries;
}

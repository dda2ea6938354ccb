#include "core/XmlResultRecord.h"

#include "core/XmlDocument.h"
#include "core/XmlEscape.h"

#include <cstring>

void AddXmlResult(CString& record, const char* entry, std::initializer_list<XmlResultAttribute> attributes) {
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
    if (scratch.FindElement(entry) && scratch.SetAttribute(scratch.GetCurrentPosition(), attribute, value)) {
        record = scratch.GetDocumentText();
    }
}

bool HasXmlResult(const CString& record, const char* entry) {
    CXmlDocument scratch(record);
    return scratch.FindElement(entry);
}

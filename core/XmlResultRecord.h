// The result record of a document: a run of empty XML elements, one per
// finding of the last load, parse or save, e.g. <read encoding="UTF-8" length="1024"/>.
// It serves diagnosis; nothing in the system decides on it.
#pragma once

#include <afx.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct XmlResultAttribute {
    XmlResultAttribute(const char* attributeName, const char* text) : name(attributeName), value(text ? text : "") {}
    XmlResultAttribute(const char* attributeName, long long number)
        : name(attributeName), value(std::to_string(number)) {}

    const char* name;
    std::string value;
};

// Entries are only added or updated while the record is shorter than this.
constexpr int kMaxXmlResultLength = 1000;

void AddXmlResult(CString& record, const char* entry, std::initializer_list<XmlResultAttribute> attributes = {});
// Sets one attribute on the first entry of that name; nothing when there is none.
void SetXmlResultAttribute(CString& record, const char* entry, const char* attribute, const char* value);
// True when the record holds an entry of that name.
bool HasXmlResult(const CString& record, const char* entry);

// One entry of a record, read back: its name and its attributes, unescaped.
struct XmlResultEntry {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;

    // The attribute's value, or empty when the entry has none of that name.
    std::string Attribute(const char* attribute) const;
};

// The entries of a record in the order they were added.
std::vector<XmlResultEntry> ReadXmlResults(const CString& record);

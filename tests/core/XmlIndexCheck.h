// Checks that a document's index describes its text exactly, by comparing it
// with the index a fresh parse of the same text builds.
#pragma once

#include "core/XmlDocument.h"

#include <string>

// Empty when both documents index the same elements at the same places with
// the same shape; otherwise a description of the first difference.
std::string CompareIndexes(const CXmlDocument& edited, const CXmlDocument& parsed);
// The edited document against a parse of its own text.
std::string CheckIndexMatchesText(const CXmlDocument& edited);

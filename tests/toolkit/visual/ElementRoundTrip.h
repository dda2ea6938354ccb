// Writing a description record and reading the text back, for the record
// tests: elements through the element factory, so that the kind word is
// checked too.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "toolkit/visual/description/KTVisualInfo.h"

template <class Record>
CString Written(const Record& record)
{
    CString text;
    record.ToTag(text);
    return text;
}

// The element the factory makes of the text, when it is of that kind.
template <class Element>
std::unique_ptr<Element> Read(const CString& text)
{
    std::unique_ptr<CKTVisualInfo::XElement> read(CKTVisualInfo::CreateElement(text));
    auto* typed = dynamic_cast<Element*>(read.get());
    EXPECT_NE(typed, nullptr) << text.GetString();
    if (typed != nullptr)
        read.release();
    return std::unique_ptr<Element>(typed);
}

// Written, read and checked to write the same text again.
template <class Element>
std::unique_ptr<Element> ReadBack(const Element& element)
{
    const CString text = Written(element);
    auto back = Read<Element>(text);
    if (back) {
        EXPECT_STREQ(Written(*back).GetString(), text.GetString());
    }
    return back;
}

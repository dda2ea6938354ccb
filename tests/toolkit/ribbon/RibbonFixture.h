// A ribbon description that uses every element kind with a non-default
// value in every member, and a field-by-field comparison of two
// descriptions, for the round-trip tests and the fuzz seeds.
#pragma once

#include <memory>

#include "toolkit/ribbon/description/KTRibbonInfo.h"

HINSTANCE MarlevoResources_ribbontests();

namespace ribbon_fixture {

// Makes the test module the class library's resource module while it lives.
class ScopedTestResources {
public:
    ScopedTestResources() : m_previous(AfxGetResourceHandle()) { AfxSetResourceHandle(MarlevoResources_ribbontests()); }
    ~ScopedTestResources() { AfxSetResourceHandle(m_previous); }
    ScopedTestResources(const ScopedTestResources&) = delete;
    ScopedTestResources& operator=(const ScopedTestResources&) = delete;

private:
    HINSTANCE m_previous;
};

// Fills a fresh description. Image records name bitmaps of the test module
// and hold them, so that they are written.
void FillRich(CKTRibbonInfo& info);

// Non-fatal expectations on every member of both descriptions.
void ExpectSameDescription(const CKTRibbonInfo& expected, const CKTRibbonInfo& actual);

}  // namespace ribbon_fixture

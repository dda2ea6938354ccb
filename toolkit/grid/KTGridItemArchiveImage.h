// The fields of a grid item's archive layout, in their written order: what
// an item stores (taken from its members into this record, so storing never
// touches the item) and what a load reads before it assigns anything.
#pragma once

#include <vector>

#include "platform/mfc/COleVariant.h"
#include "platform/mfc/CString.h"

class CArchive;

struct CKTGridItemArchiveImage {
    COleVariant value;
    ULONGLONG data = 0;
    CString edit1, edit2, edit3;  // the kinds carry their own texts in edit2
    std::vector<CString> options;
    std::vector<ULONGLONG> optionData;
    ULONGLONG extra = 0;
    LONG enabled = 1;
    LONG editable = 1;
    LONG flags = 0;  // the check item carries its box style here
    LONG spinMin = 0;
    LONG spinMax = 0;  // the date-time item carries its checked flag here
    LONG background = -1;
    LONG text = -1;
    LONG image = -1;

    void Write(CArchive& archive) const;
    // Counts are checked against the bytes the archive still holds before
    // anything is allocated; a short or inconsistent stream throws the
    // archive's exception.
    void Read(CArchive& archive);
};

// A count read from the stream that needs at least `unit` bytes per entry:
// more entries than the archive can still deliver throw endOfFile.
DWORD ReadBoundedCount(CArchive& archive, UINT unit);

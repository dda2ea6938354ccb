// Saves a visual description as a UTF-8 XML file; a read-only target is
// refused before anything is written.
#pragma once

#include "toolkit/ribbon/description/KTBaseInfoWriter.h"
#include "toolkit/visual/description/KTVisualInfo.h"

class CKTVisualInfoWriter : public CKTBaseInfoWriter {
public:
    explicit CKTVisualInfoWriter(const CKTVisualInfo& info) : CKTBaseInfoWriter(info) {}
    ~CKTVisualInfoWriter() override = default;

    virtual BOOL Save(const CString& path) { return CKTBaseInfoWriter::Save(path); }
};

// A value holder of a visual object (a chart keeps its series in these).
// The visual object owns its data objects and deletes them.
#pragma once

#include <afx.h>

class CKTVisualDataObject : public CObject {
    DECLARE_DYNAMIC(CKTVisualDataObject)

public:
    CKTVisualDataObject() = default;
    ~CKTVisualDataObject() override = default;
    CKTVisualDataObject(const CKTVisualDataObject&) = delete;
    CKTVisualDataObject& operator=(const CKTVisualDataObject&) = delete;
};

// COleClientItem: an embedded or linked item of a container document.
// Without in-place activation it is never active in place; it belongs to
// its document's item list while it lives.
#pragma once

#include "platform/afxwin/CCmdTarget.h"

class COleDocument;
class CWnd;

class COleClientItem : public CCmdTarget {
    DECLARE_DYNAMIC(COleClientItem)
public:
    explicit COleClientItem(COleDocument* container = nullptr);
    ~COleClientItem() override;

    COleDocument* GetDocument() const { return m_pDocument; }
    BOOL IsInPlaceActive() const { return FALSE; }
    void Close() {}

private:
    friend class COleDocument;
    COleDocument* m_pDocument = nullptr;
};

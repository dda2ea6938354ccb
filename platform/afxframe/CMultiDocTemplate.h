// CMultiDocTemplate: any number of documents, each in frames of its own
// (MDI children). The template's menu and accelerators, loaded once, are
// shared by its frames; new documents are numbered ("Doc1", "Doc2", ...).
#pragma once

#include "platform/afxframe/CDocTemplate.h"
#include "platform/mfc/List.h"

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                      CRuntimeClass* viewClass);
    ~CMultiDocTemplate() override;

    HMENU m_hMenuShared = nullptr;
    HACCEL m_hAccelTable = nullptr;

    void LoadTemplate() override;
    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& position) const override;
    void AddDocument(CDocument* document) override;
    void RemoveDocument(CDocument* document) override;
    CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* document) override;

protected:
    CPtrList m_docList;
    UINT m_nUntitledCount = 0;
};

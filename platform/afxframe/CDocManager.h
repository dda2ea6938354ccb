// CDocManager: the application's document templates. New and open go to
// the template that fits (by the file's extension); saving all and closing
// all go through every template. DoPromptFileName asks for a file name
// with the file dialog, its filter made of the templates' file types and
// "All Files"; FALSE when cancelled.
#pragma once

#include "platform/afxwin/CCmdTarget.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/List.h"

class CDocTemplate;
class CDocument;

class CDocManager : public CObject {
    DECLARE_DYNAMIC(CDocManager)
public:
    CDocManager();
    ~CDocManager() override;  // deletes the templates

    virtual void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& position) const;
    int GetDocumentCount();
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);
    virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL addToRecent = TRUE);
    virtual BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                  CDocTemplate* docTemplate);
    virtual void OnFileNew();
    virtual void OnFileOpen();

protected:
    CPtrList m_templateList;
};

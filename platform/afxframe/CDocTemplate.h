// CDocTemplate: what makes a kind of document: its resource id (menu,
// accelerators, icon and the document strings, "\n"-separated:
// window title, document name, new-file name, filter name, filter
// extension, type id, type name), the document, frame and view classes,
// and the documents it made. Commands that reach a document go on to its
// template.
#pragma once

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/CCmdTarget.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Position.h"

struct CRuntimeClass;
class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    enum Confidence { noAttempt, maybeAttemptForeign, maybeAttemptNative, yesAttemptForeign, yesAttemptNative,
                      yesAlreadyOpen };

    ~CDocTemplate() override;

    virtual void LoadTemplate();
    virtual BOOL GetDocString(CString& text, DocStringIndex index) const;
    UINT GetResourceId() const { return m_nIDResource; }

    // ---- Documents ----
    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& position) const = 0;
    virtual void AddDocument(CDocument* document);
    virtual void RemoveDocument(CDocument* document);
    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible = TRUE);
    // Null path: a new document. Null when it could not be made or read.
    virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* document) = 0;
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);
    virtual Confidence MatchDocType(LPCSTR path, CDocument*& match);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;

protected:
    CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
    // Reports a failure through the application's message box.
    static void ReportFailure(UINT promptId);
};

// The n-th "\n"-separated part of `full` (false when there is none).
BOOL AfxExtractSubString(CString& part, LPCSTR full, int index, char separator = '\n');
// A message box through the application object (logged and defaulted when nobody can answer).
int AfxFrameMessageBox(LPCSTR text, UINT type, UINT helpId = 0);
// The class library's string `id` (program first, then the library's own module).
CString AfxLoadFrameString(UINT id);

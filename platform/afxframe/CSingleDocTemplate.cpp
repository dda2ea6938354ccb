/*
 * Keeps at most one document and replaces its contents instead of making another. OpenDocumentFile
 * reuses m_pOnlyDoc with its frame after offering to save, or creates both; it then starts an
 * empty document or reads the given path, and shows the frame last. AddDocument and RemoveDocument
 * keep m_pOnlyDoc in step with the base class's own record, and the position methods walk over
 * that single entry.
 */
#include "platform/afxframe/CSingleDocTemplate.h"

#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "platform/afxframe/TemplateFrames.h"
#include "platform/afxwin/CWinApp.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                                       CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc)
        m_pOnlyDoc->OnCloseDocument();
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    return m_pOnlyDoc ? BEFORE_START_POSITION : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& position) const
{
    CDocument* document = position == BEFORE_START_POSITION ? m_pOnlyDoc : nullptr;
    // The position ends after one step, so a loop over the documents sees this one once.
    position = nullptr;
    return document;
}

void CSingleDocTemplate::AddDocument(CDocument* document)
{
    if (m_pOnlyDoc && m_pOnlyDoc != document)
        return;  // one document only
    CDocTemplate::AddDocument(document);
    m_pOnlyDoc = document;
}

void CSingleDocTemplate::RemoveDocument(CDocument* document)
{
    if (document != m_pOnlyDoc)
        return;
    CDocTemplate::RemoveDocument(document);
    m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* document)
{
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty())
        title = AfxLoadFrameString(AFX_IDS_UNTITLED);
    document->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible)
{
    CDocument* document = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (document) {
        // The one document is reused: its changes are offered for saving first.
        if (!document->SaveModified())
            return nullptr;
        CView* view = nullptr;
        if (POSITION pos = document->GetFirstViewPosition())
            view = document->GetNextView(pos);
        // A document without a view leaves the frame null, and a new frame is made for it below.
        frame = view ? view->GetParentFrame() : nullptr;
    } else {
        document = CreateNewDocument();
        created = true;
    }
    if (!document) {
        ReportFailure(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    if (!frame) {
        frame = AfxCreateDocumentFrame(*this, document);
        if (!frame) {
            // Only a document made in this call is deleted; a reused one stays with the template.
            if (created)
                delete document;
            return nullptr;
        }
    }
    if (!path) {
        if (!AfxStartNewDocument(*this, document, makeVisible)) {
            if (created)
                frame->DestroyWindow();
            return nullptr;
        }
    } else {
        // Reading marks the document modified once it has begun to replace the contents.
        const BOOL wasModified = document->IsModified();
        // Cleared first, so that after a failed read the flag tells whether the contents were
        // touched. The old value is kept for the case where they were not.
        document->SetModifiedFlag(FALSE);
        if (!document->OnOpenDocument(path)) {
            if (created) {
                frame->DestroyWindow();  // the document goes with its views
            } else if (!document->IsModified()) {
                document->SetModifiedFlag(wasModified);  // untouched: the file never opened
            } else {
                // The old contents are gone: start afresh rather than show half a file.
                SetDefaultTitle(document);
                document->OnNewDocument();
            }
            return nullptr;
        }
        // The path is recorded only after the read has succeeded, so a file that failed to open
        // does not lend the document its name.
        document->SetPathName(path);
    }
    CWinApp* app = AfxGetApp();
    // A reused frame leaves the main window alone, and so does a new one when the application
    // already has a main window.
    if (created && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

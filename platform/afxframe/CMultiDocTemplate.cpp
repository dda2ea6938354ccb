/*
 * Keeps the list of open documents of one template and builds each new one together with its
 * frame. OpenDocumentFile creates the document, then the frame, then fills the document, and shows
 * the frame last. The menu and accelerators loaded by LoadTemplate are held by the template for
 * its frames.
 */
#include "platform/afxframe/CMultiDocTemplate.h"

#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/TemplateFrames.h"
#include "platform/res/Resource.h"

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                                     CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass)
{
    LoadTemplate();
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Takes the head each time, so the loop moves on only when closing a document takes it off the
    // list. The count ends the loop if one stays.
    constexpr int kMaxDocuments = 4096;
    for (int i = 0; i < kMaxDocuments && !m_docList.IsEmpty(); ++i)
        static_cast<CDocument*>(m_docList.GetHead())->OnCloseDocument();
    m_docList.RemoveAll();
    // After the documents are closed, as their frames share this menu. Accelerator tables loaded
    // from resources are freed by Windows.
    if (m_hMenuShared)
        ::DestroyMenu(m_hMenuShared);
}

void CMultiDocTemplate::LoadTemplate()
{
    CDocTemplate::LoadTemplate();
    if (!m_nIDResource)
        return;
    LPCSTR name = MAKEINTRESOURCE(m_nIDResource);
    // A handle already held is kept, so a repeated call does not load a second menu and lose the
    // first.
    if (!m_hMenuShared) {
        HINSTANCE module = AfxFindResourceHandle(name, RT_MENU);
        if (module && ::FindResourceA(module, name, RT_MENU))
            m_hMenuShared = ::LoadMenuA(module, name);
    }
    if (!m_hAccelTable) {
        HINSTANCE module = AfxFindResourceHandle(name, RT_ACCELERATOR);
        if (module && ::FindResourceA(module, name, RT_ACCELERATOR))
            m_hAccelTable = ::LoadAcceleratorsA(module, name);
    }
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.GetHeadPosition();
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& position) const
{
    return static_cast<CDocument*>(m_docList.GetNext(position));
}

void CMultiDocTemplate::AddDocument(CDocument* document)
{
    // A second add is ignored, so a document is listed once and one RemoveDocument takes it out.
    if (m_docList.Find(document))
        return;
    CDocTemplate::AddDocument(document);
    m_docList.AddTail(document);
}

void CMultiDocTemplate::RemoveDocument(CDocument* document)
{
    POSITION pos = m_docList.Find(document);
    if (!pos)
        return;
    CDocTemplate::RemoveDocument(document);
    m_docList.RemoveAt(pos);
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* document)
{
    CString title;
    if (GetDocString(title, docName) && !title.IsEmpty()) {
        CString number;
        // With the name "Doc" the first two titles are "Doc1" and "Doc2". The count only rises, so
        // a closed document's number is not reused.
        number.Format("%u", ++m_nUntitledCount);
        title += number;
    } else {
        title = AfxLoadFrameString(AFX_IDS_UNTITLED);
    }
    document->SetTitle(title);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible)
{
    CDocument* document = CreateNewDocument();
    if (!document) {
        ReportFailure(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    CFrameWnd* frame = AfxCreateDocumentFrame(*this, document);
    if (!frame) {
        // No frame exists to take the document down, so it is deleted here. The later failures
        // destroy the frame instead.
        delete document;
        return nullptr;
    }
    if (!path) {
        if (!AfxStartNewDocument(*this, document, makeVisible)) {
            frame->DestroyWindow();
            return nullptr;
        }
    } else if (!document->OnOpenDocument(path)) {
        frame->DestroyWindow();
        return nullptr;
    } else {
        document->SetPathName(path);
    }
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

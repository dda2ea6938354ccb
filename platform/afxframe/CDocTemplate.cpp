/*
 * Holds what document templates share: picking fields out of one newline-separated string,
 * creating documents and frames from runtime classes, and rating how well a path fits. The string
 * is loaded by resource id, and its filter extension field drives MatchDocType. Storing the
 * documents is left to derived classes, which expose them through GetFirstDocPosition and
 * GetNextDoc; saving, closing and matching all walk that pair.
 */
#include "platform/afxframe/CDocTemplate.h"

#include <cstring>

#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

BOOL AfxExtractSubString(CString& part, LPCSTR full, int index, char separator)
{
    part.Empty();
    if (!full || index < 0)
        return FALSE;
    const char* start = full;
    // Steps over index separators. In "a\n\nb", index 1 gives an empty part and TRUE, index 2
    // gives "b", and index 3 gives FALSE, so an empty field differs from a missing one.
    for (int i = 0; i < index; ++i) {
        start = std::strchr(start, separator);
        if (!start)
            return FALSE;
        ++start;
    }
    const char* end = std::strchr(start, separator);
    part = end ? CString(start, int(end - start)) : CString(start);
    return TRUE;
}

CString AfxLoadFrameString(UINT id)
{
    // Long prompts are allowed; the buffer grows until the text fits (within reason).
    constexpr UINT kMaxLength = 64 * 1024;
    // The sizes tried are 512, 2048, 8192 and 32768; the next step would pass the limit.
    for (UINT size = 512; size <= kMaxLength; size *= 4) {
        CString text;
        const int length = AfxLoadString(id, text.GetBuffer(int(size)), size);
        text.ReleaseBuffer(length);
        // A text that fills the buffer may have been cut, so 511 characters in a buffer of 512
        // lead to another try with a larger one.
        if (UINT(length) + 1 < size)
            return text;
    }
    return CString();
}

int AfxFrameMessageBox(LPCSTR text, UINT type, UINT helpId)
{
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(text, type, helpId);
    return ::MessageBoxA(nullptr, text, nullptr, type);
}

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
    if (resourceId)
        m_strDocStrings = AfxLoadFrameString(resourceId);
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    // Loads only if the string is still empty, so calling this again after a successful load costs
    // nothing.
    if (m_strDocStrings.IsEmpty() && m_nIDResource)
        m_strDocStrings = AfxLoadFrameString(m_nIDResource);
}

BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    return AfxExtractSubString(text, m_strDocStrings, int(index));
}

void CDocTemplate::AddDocument(CDocument* document)
{
    // Sets just the back pointer; this base version puts the document in no list.
    document->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    document->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* document = dynamic_cast<CDocument*>(object);
    if (!document) {
        // The cast gives null both for no object and for an object of the wrong class; the latter
        // must be freed here, and deleting null does nothing.
        delete object;
        return nullptr;
    }
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other)
{
    // Lives on the stack, so what it holds can be reached through its address only while LoadFrame
    // runs.
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = document;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    // A failed load deletes the frame (PostNcDestroy).
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible)
{
    frame->InitialUpdateFrame(document, makeVisible);
}

BOOL CDocTemplate::SaveAllModified()
{
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        // One refusal stops the walk and is reported to the caller; the documents after it are not
        // asked.
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    constexpr int kMaxDocuments = 4096;
    // Starts from the first document each time, because closing one can change the list under a
    // saved position. The bound ends the loop even if a document stays listed.
    for (int i = 0; i < kMaxDocuments; ++i) {
        POSITION pos = GetFirstDocPosition();
        if (!pos)
            return;
        CDocument* document = GetNextDoc(pos);
        // Read before closing, since OnCloseDocument may delete the document.
        const BOOL autoDelete = document->m_bAutoDelete;
        document->OnCloseDocument();
        if (!autoDelete)
            RemoveDocument(document);  // the document lives on, outside the template
    }
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR path, CDocument*& match)
{
    match = nullptr;
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* document = GetNextDoc(pos);
        // An open document wins over any extension match, and letter case in the path is ignored.
        if (document->GetPathName().CompareNoCase(path) == 0) {
            match = document;
            return yesAlreadyOpen;
        }
    }
    CString extension;
    if (GetDocString(extension, filterExt) && !extension.IsEmpty()) {
        // filterExt may list several, separated by ';' ("*.txt;*.log" or ".txt").
        const CString name(path);
        const int dot = name.ReverseFind('.');
        // Keeps the dot: "notes.TXT" gives ".TXT", which matches a listed "*.txt" once that is
        // trimmed to ".txt". A name without a dot skips the loop.
        const CString fileExtension = dot >= 0 ? name.Mid(dot) : CString();
        for (int i = 0; !fileExtension.IsEmpty(); ++i) {
            CString one;
            if (!AfxExtractSubString(one, extension, i, ';'))
                break;
            one.TrimLeft("* ");
            if (one.CompareNoCase(fileExtension) == 0)
                return yesAttemptNative;
        }
    }
    // An unknown extension still rates this much, so CDocManager can open the file with the first
    // template in its list when none fits better.
    return yesAttemptForeign;
}

BOOL CDocTemplate::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocTemplate::ReportFailure(UINT promptId)
{
    // The prompt's id serves as the help id too.
    AfxFrameMessageBox(AfxLoadFrameString(promptId), MB_ICONEXCLAMATION | MB_OK, promptId);
}

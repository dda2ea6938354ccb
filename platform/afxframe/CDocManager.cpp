#include "platform/afxframe/CDocManager.h"

#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"

IMPLEMENT_DYNAMIC(CDocManager, CObject)

CDocManager::CDocManager() = default;

CDocManager::~CDocManager()
{
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;)
        delete static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    m_templateList.RemoveAll();
}

void CDocManager::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (!docTemplate || m_templateList.Find(docTemplate))
        return;
    docTemplate->LoadTemplate();
    m_templateList.AddTail(docTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const
{
    return m_templateList.GetHeadPosition();
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& position) const
{
    return static_cast<CDocTemplate*>(m_templateList.GetNext(position));
}

int CDocManager::GetDocumentCount()
{
    int count = 0;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* docTemplate = GetNextDocTemplate(pos);
        for (POSITION doc = docTemplate->GetFirstDocPosition(); doc; docTemplate->GetNextDoc(doc))
            ++count;
    }
    return count;
}

BOOL CDocManager::SaveAllModified()
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL endSession)
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
        GetNextDocTemplate(pos)->CloseAllDocuments(endSession);
}

BOOL CDocManager::DoPromptFileName(CString&, UINT, DWORD, BOOL, CDocTemplate*)
{
    return FALSE;  // no file dialog yet: as if cancelled
}

void CDocManager::OnFileNew()
{
    // Several kinds would be offered in a list; the first kind serves until that exists.
    POSITION pos = GetFirstDocTemplatePosition();
    if (!pos)
        return;
    GetNextDocTemplate(pos)->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString name;
    if (!DoPromptFileName(name, ID_FILE_OPEN, 0, TRUE, nullptr))
        return;
    OpenDocumentFile(name);
}

CDocument* CDocManager::OpenDocumentFile(LPCSTR path, BOOL)
{
    if (!path || !*path)
        return nullptr;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestConfidence = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* docTemplate = GetNextDocTemplate(pos);
        CDocument* match = nullptr;
        const CDocTemplate::Confidence confidence = docTemplate->MatchDocType(path, match);
        if (confidence > bestConfidence) {
            bestConfidence = confidence;
            best = docTemplate;
            open = match;
        }
        if (confidence == CDocTemplate::yesAlreadyOpen)
            break;
    }
    if (open) {
        // Already open: its frame comes forward.
        if (POSITION pos = open->GetFirstViewPosition()) {
            CView* view = open->GetNextView(pos);
            if (CFrameWnd* frame = view->GetParentFrame()) {
                frame->ActivateFrame();
                if (CFrameWnd* top = frame->GetTopLevelFrame(); top && top != frame)
                    top->ActivateFrame();
            }
        }
        return open;
    }
    return best ? best->OpenDocumentFile(path) : nullptr;
}

/*
 * Keeps the application's document templates and sends each request for a file to one of them.
 * Opening by path asks the templates in list order how well they match, then hands the path to the
 * best one or brings forward a document that is already open. The file prompt builds its filter
 * from the templates' own strings, and OnFileOpen passes the chosen name on to that same matching.
 * Templates belong to the manager from AddDocTemplate until its destructor.
 */
#include "platform/afxframe/CDocManager.h"

#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CDocument.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/commdlg/CFileDialog.h"

IMPLEMENT_DYNAMIC(CDocManager, CObject)

CDocManager::CDocManager() = default;

CDocManager::~CDocManager()
{
    // GetNext moves pos on before the delete, and the list holds bare pointers, so deleting the
    // objects does not disturb the walk.
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;)
        delete static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    m_templateList.RemoveAll();
}

void CDocManager::AddDocTemplate(CDocTemplate* docTemplate)
{
    // A second entry for the same template would be deleted twice by the destructor.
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
        // GetNextDoc is called just to advance the position; the document it returns is not
        // needed.
        for (POSITION doc = docTemplate->GetFirstDocPosition(); doc; docTemplate->GetNextDoc(doc))
            ++count;
    }
    return count;
}

BOOL CDocManager::SaveAllModified()
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos;) {
        // The first refusal ends the walk, so templates later in the list are not asked.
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

namespace {

// One filter entry per template ("Text Files (*.txt)" with "*.txt"); the
// first extension seen becomes the default one.
void AppendFilter(CString& filter, CString& defaultExtension, const CDocTemplate* docTemplate)
{
    CString name;
    CString extensions;
    // A template without a filter name or extension adds no entry; its files can still be picked
    // under "All Files".
    if (!docTemplate->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty() ||
        !docTemplate->GetDocString(extensions, CDocTemplate::filterExt) || extensions.IsEmpty())
        return;
    CString patterns;
    for (int i = 0;; ++i) {
        CString one;
        if (!AfxExtractSubString(one, extensions, i, ';'))
            break;
        one.TrimLeft("* ");
        if (one.IsEmpty())
            continue;
        // Stored without its dot: ".txt" becomes "txt". Once set, later templates leave it alone.
        if (defaultExtension.IsEmpty())
            defaultExtension = one.Mid(one[0] == '.' ? 1 : 0);
        // An extension string ".txt;*.log" is trimmed to ".txt" and ".log", then joined here as
        // "*.txt;*.log".
        patterns += CString(patterns.IsEmpty() ? "*" : ";*") + one;
    }
    if (!patterns.IsEmpty())
        filter += name + "|" + patterns + "|";
}

}  // namespace

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                   CDocTemplate* docTemplate)
{
    CString filter;
    CString defaultExtension;
    if (docTemplate) {
        AppendFilter(filter, defaultExtension, docTemplate);
    } else {
        for (POSITION pos = GetFirstDocTemplatePosition(); pos;)
            AppendFilter(filter, defaultExtension, GetNextDocTemplate(pos));
    }
    // Each entry ends with one bar, and the second bar here closes the whole list. With no
    // templates this is the entire filter.
    filter += "All Files (*.*)|*.*||";
    CFileDialog dialog(openFileDialog, defaultExtension.IsEmpty() ? nullptr : defaultExtension.GetString(),
                       fileName.IsEmpty() ? nullptr : fileName.GetString(),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | flags, filter);
    // The command's prompt ("...\nOpen") ends with the short name the title uses.
    char text[256] = {};
    const CString prompt = AfxLoadString(titleId, text, sizeof text) > 0 ? text : "";
    CString title = openFileDialog ? "Open" : "Save As";
    if (prompt.Find('\n') >= 0)
        title = prompt.Mid(prompt.ReverseFind('\n') + 1);
    // The structure keeps a bare pointer, so title has to stay alive and unchanged until DoModal
    // returns.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Written only after OK; a cancelled prompt leaves the caller's name as it was.
    fileName = dialog.GetPathName();
    return TRUE;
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
    if (!DoPromptFileName(name, ID_FILE_OPEN, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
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
        // The strict comparison lets the earlier template win a tie, and a template that answers
        // noAttempt is never chosen.
        if (confidence > bestConfidence) {
            bestConfidence = confidence;
            best = docTemplate;
            open = match;
        }
        // This is the highest confidence, so no later template could do better.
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
        // Returned even when the document has no view, in which case no frame was activated.
        return open;
    }
    return best ? best->OpenDocumentFile(path) : nullptr;
}

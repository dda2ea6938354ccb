/*
 * Ties a document to its views, its frames and its file. AddView and RemoveView both end in
 * OnChangedViewList, which either closes the document or renumbers the frames showing it. Opening
 * and saving meet in SerializeThroughFile, which runs the virtual Serialize over an archive and
 * reports a failure; the modified flag is cleared once the whole transfer has worked. The save
 * commands pass through DoFileSave or DoSave to OnSaveDocument, and SaveModified uses the same
 * path before a close. OnCloseDocument destroys the frames and may delete the document, so its
 * callers must not touch the object afterwards.
 */
#include "platform/afxframe/CDocument.h"

#include <algorithm>

#include <memory>

#include "platform/afxframe/CDocManager.h"
#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxframe/CView.h"
#include "platform/base/FileClaim.h"
#include "platform/base/Kernel.h"
#include "platform/base/Path.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CFileException.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// Serialize through an archive on the file; the file is released either way.
// A failure is reported (with the file's name) and answers false.
bool SerializeThroughFile(CDocument& document, CFile* file, UINT mode, LPCSTR path, UINT failurePrompt)
{
    try {
        // With bNoFlushOnDelete, an archive unwound by an exception does not write its buffer to a
        // file that is about to be aborted. The explicit Close below is therefore what flushes a
        // good save.
        CArchive archive(file, mode | CArchive::bNoFlushOnDelete);
        archive.m_pDocument = &document;
        document.Serialize(archive);
        archive.Close();
        // Still inside the try: ReleaseFile closes before it deletes, so if Close throws, the file
        // object still exists for the abort in the handler.
        document.ReleaseFile(file, FALSE);
        return true;
    } catch (CException* e) {
        document.ReleaseFile(file, TRUE);
        document.ReportSaveLoadException(path, e, mode == CArchive::store, failurePrompt);
        // MFC exceptions are caught by pointer and must be freed with Delete, after the report has
        // read them.
        e->Delete();
        return false;
    }
}

// Gives an errno failure the same shape as one from CFile::Open, so that both can go through
// ReportSaveLoadException.
void FillFileError(CFileException& error, int errnoValue, LPCSTR path)
{
    error.m_cause = CFileException::ErrnoToException(errnoValue);
    error.m_lOsError = LONG(Win32ErrorFromErrno(errnoValue));
    error.m_strFileName = path;
}

}  // namespace

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views still showing the document forget it (they are their windows' to delete).
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    // The list is emptied directly rather than through RemoveView, which would call
    // OnChangedViewList and could start closing a document that is already being destroyed.
    m_viewList.RemoveAll();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR title)
{
    m_strTitle = title ? title : "";
    // The frames' captions show the title, so they are refreshed with it.
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR path, BOOL addToRecent)
{
    m_strPathName = path ? path : "";
    // The title is the file's name without its folder.
    CString name = m_strPathName;
    // Either separator counts, and the later one wins; -1 means none was found. For
    // "C:\docs\a.txt" the slash is at 7 and the title becomes "a.txt"; a bare "a.txt" is kept
    // whole.
    const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    if (slash >= 0)
        name = name.Mid(slash + 1);
    SetTitle(name);
    if (addToRecent) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
    }
}

BOOL CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL modified)
{
    m_bModified = modified;
}

// ---- Views -------------------------------------------------------------------------------------

void CDocument::AddView(CView* view)
{
    // A view already attached here is ignored, so it cannot be listed twice.
    if (!view || view->m_pDocument == this)
        return;
    m_viewList.AddTail(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    POSITION pos = m_viewList.Find(view);
    if (!pos)
        return;
    m_viewList.RemoveAt(pos);
    view->m_pDocument = nullptr;
    // If this was the last view and m_bAutoDelete is set, the document is deleted inside this
    // call; nothing may use a member after it.
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& position) const
{
    return static_cast<CView*>(m_viewList.GetNext(position));
}

// The sender is skipped because it made the change and is taken to be up to date; a null sender
// updates all the views. GetNextView has already moved the position on when OnUpdate runs.
void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::OnChangedViewList()
{
    // The document goes with its last view.
    if (m_bAutoDelete && m_viewList.IsEmpty()) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    // Number the frames showing the document (":1", ":2") when there are several.
    CPtrList frames;
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        // A view can be listed before its window exists or after it has gone; without a window it
        // has no frame to count.
        CFrameWnd* frame = view->m_hWnd ? view->GetParentFrame() : nullptr;
        // Several views in one frame, such as split panes, count as one window.
        if (frame && !frames.Find(frame))
            frames.AddTail(frame);
    }
    const int count = int(frames.GetCount());
    int number = 1;
    for (POSITION pos = frames.GetHeadPosition(); pos;) {
        auto* frame = static_cast<CFrameWnd*>(frames.GetNext(pos));
        // Zero means no number is shown. One frame gets 0; three frames get 1, 2 and 3 in the
        // order of their views.
        frame->m_nWindow = count > 1 ? number++ : 0;
        frame->OnUpdateFrameTitle(TRUE);
    }
}

// ---- Life cycle ----------------------------------------------------------------------------------

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The caller owns the returned file and gives it back through ReleaseFile. On failure the result
// is null and the reason is in `error`.
CFile* CDocument::GetFile(LPCSTR path, UINT flags, CFileException* error)
{
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, flags, error))
        return nullptr;
    return file.release();
}

void CDocument::ReleaseFile(CFile* file, BOOL abort)
{
    if (abort)
        file->Abort();
    else
        file->Close();
    delete file;
}

BOOL CDocument::OnOpenDocument(LPCSTR path)
{
    CFileException error;
    CFile* file = GetFile(path, CFile::modeRead | CFile::shareDenyWrite, &error);
    if (!file) {
        ReportSaveLoadException(path, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // The old contents are dropped once the file is known to open, so a wrong path leaves the
    // current document untouched.
    DeleteContents();
    SetModifiedFlag(TRUE);  // dirty while reading: a failure leaves nothing that looks saved
    if (!SerializeThroughFile(*this, file, CArchive::load, path, AFX_IDP_FAILED_TO_OPEN_DOC)) {
        DeleteContents();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR path)
{
    // Written to a file of its own beside the document and moved over it once
    // complete: a failed save leaves the previous file as it was.
    CReplacingFile replacing(HostPathToCreate(path));
    CFileException error;
    // The archive writes to the temporary path, while the messages below use the path the user
    // chose. Without a claim no file is opened, and the error is filled from errno instead.
    CFile* file = replacing.Claimed() ? GetFile(replacing.TemporaryPath().c_str(),
                                                CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error)
                                      : nullptr;
    if (!file) {
        if (!replacing.Claimed())
            FillFileError(error, replacing.Error(), path);
        ReportSaveLoadException(path, &error, TRUE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    if (!SerializeThroughFile(*this, file, CArchive::store, path, AFX_IDP_FAILED_TO_SAVE_DOC))
        return FALSE;
    // The document counts as saved after this step, not after serializing: if the move fails, the
    // modified flag stays set and the user is asked again on closing.
    if (!replacing.Commit()) {
        FillFileError(error, replacing.Error(), path);
        ReportSaveLoadException(path, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCSTR path, CException* error, BOOL, UINT defaultPromptId)
{
    CString text;
    char reason[256] = {};
    // The exception's own text is preferred; the prompt's resource string stands in when there is
    // no exception or its text is empty.
    if (error && error->GetErrorMessage(reason, UINT(sizeof(reason))) && reason[0])
        text = reason;
    else
        text = AfxLoadFrameString(defaultPromptId);
    // The path goes on a line above the text unless the text already names it.
    if (path && *path && text.Find(path) < 0)
        text = CString(path) + "\n" + text;
    AfxFrameMessageBox(text, MB_ICONEXCLAMATION | MB_OK, defaultPromptId);
}

void CDocument::OnCloseDocument()
{
    // Destroying the frames removes the views, which must not delete the document midway.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    constexpr int kMaxViews = 4096;
    // Each pass destroys one frame, which can remove several views at once, so the head is read
    // afresh each time. The limit ends the loop should a view stay listed.
    for (int i = 0; i < kMaxViews && !m_viewList.IsEmpty(); ++i) {
        auto* view = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* frame = view->m_hWnd ? view->GetParentFrame() : nullptr;
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        }
        // The view may have been deleted with its frame, so its pointer is just compared with the
        // list's head and is used again only if it is still listed.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view)
            RemoveView(view);  // a view outside any frame
    }
    // Restored before the test below, so a document kept by its owner survives with its contents
    // emptied and can be reused.
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

// ---- Closing and saving ---------------------------------------------------------------------------

BOOL CDocument::CanCloseFrame(CFrameWnd* frame)
{
    // Another frame still shows the document: nothing is lost.
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* view = GetNextView(pos);
        CFrameWnd* other = view->m_hWnd ? view->GetParentFrame() : nullptr;
        if (other && other != frame)
            return TRUE;
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

// TRUE lets the close go on. Answering No returns TRUE with the modified flag still set; Cancel, a
// failed save or a cancelled file name returns FALSE and keeps the document open.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName;
    if (name.IsEmpty())
        name = m_strTitle;
    CString prompt = AfxLoadFrameString(AFX_IDP_ASK_TO_SAVE);
    prompt.Replace("%1", name);
    switch (AfxFrameMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDocument::DoFileSave()
{
    // A new document, or one whose file became read-only, asks for a name.
    const DWORD attributes = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES
                                                     : ::GetFileAttributesA(m_strPathName);
    // INVALID_FILE_ATTRIBUTES has all its bits set, so it would pass the read-only test by itself
    // and must be excluded first. A file that no longer exists is thus written again under its old
    // name.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return DoSave(nullptr);
    return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString());
}

BOOL CDocument::DoSave(LPCSTR path, BOOL replace)
{
    CString name = path ? path : "";
    if (name.IsEmpty()) {
        // The dialog starts from the current path, or from the title for a document not saved yet,
        // and writes the choice back into `name`.
        name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        CWinApp* app = AfxGetApp();
        if (!app || !app->m_pDocManager ||
            !app->m_pDocManager->DoPromptFileName(name, ID_FILE_SAVE_AS, 0, FALSE, m_pDocTemplate))
            return FALSE;  // cancelled: nothing changed
    }
    if (!OnSaveDocument(name))
        return FALSE;
    // With replace FALSE a copy is written and the document keeps its own path and title.
    if (replace)
        SetPathName(name);
    return TRUE;
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

HMENU CDocument::GetDefaultMenu()
{
    return nullptr;
}

HACCEL CDocument::GetDefaultAccelerator()
{
    return nullptr;
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// CDocument: the data its views show. It keeps its views, tells them of
// changes (UpdateAllViews), tracks whether it changed since it was saved,
// asks before changes are lost (SaveModified, through the application's
// message box), and reads and writes itself through CArchive and Serialize.
// Commands its views do not take reach it, then its template.
#pragma once

#include "platform/afxframe/AfxFrameRes.h"
#include "platform/afxwin/CCmdTarget.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/List.h"

class CView;
class CFrameWnd;
class CDocTemplate;
class CArchive;
class CFile;
class CFileException;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    BOOL m_bAutoDelete = TRUE;  // deleted when its last view goes
    BOOL m_bEmbedded = FALSE;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCSTR path, BOOL addToRecent = TRUE);
    void ClearPathName() { m_strPathName.Empty(); }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL modified = TRUE);

    // ---- Views ----
    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& position) const;
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    virtual void OnChangedViewList();
    void UpdateFrameCounts();

    // ---- Life cycle ----
    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR path);
    virtual BOOL OnSaveDocument(LPCSTR path);
    virtual void OnCloseDocument();
    virtual void ReportSaveLoadException(LPCSTR path, CException* error, BOOL saving, UINT defaultPromptId);
    virtual CFile* GetFile(LPCSTR path, UINT flags, CFileException* error);
    virtual void ReleaseFile(CFile* file, BOOL abort);
    void Serialize(CArchive& archive) override;

    // ---- Closing and saving ----
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    virtual BOOL SaveModified();  // TRUE when the document may be closed
    virtual void PreCloseFrame(CFrameWnd* frame);
    // Saves under `path`, or asks for a name (replace: the new name becomes the document's).
    virtual BOOL DoSave(LPCSTR path, BOOL replace = TRUE);
    virtual BOOL DoFileSave();

    virtual HMENU GetDefaultMenu();
    virtual HACCEL GetDefaultAccelerator();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

protected:
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    CPtrList m_viewList;
    BOOL m_bModified = FALSE;
    friend class CDocTemplate;
    DECLARE_MESSAGE_MAP()
};

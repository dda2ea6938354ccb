// The application object's document side: templates through the document
// manager, the recent-file list in the profile, the command line's shell
// command and the default printer's settings.
#include <cstring>

#include <algorithm>

#include "platform/afxframe/CDocManager.h"
#include "platform/afxframe/CDocTemplate.h"
#include "platform/afxframe/CPrintDialog.h"
#include "platform/afxframe/CRecentFileList.h"
#include "platform/afxwin/CCmdUI.h"
#include "platform/afxwin/CCommandLineInfo.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "platform/base/GlobalMemory.h"
#include "platform/commdlg/PrintDlg.h"
#include "platform/print/Printer.h"

namespace {
// Matches the ID range that OnOpenRecentFile accepts, ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE16, so
// every stored entry can have a menu command. A request for 20 files gives a list of 16.
constexpr int kMaxRecentFiles = 16;
}

// Frees what the document side holds and nulls each pointer and handle as it goes. A second call
// therefore does nothing, and the methods below fall back to their answers for an application
// without documents.
void AfxReleaseAppDocuments(CWinApp* app)
{
    delete app->m_pDocManager;
    app->m_pDocManager = nullptr;
    delete app->m_pRecentFileList;
    app->m_pRecentFileList = nullptr;
    // These are the blocks that GetPrinterDeviceDefaults adopted or that DoPrintDialog took back
    // from the dialog. The application is their owner, so print dialogs must not free them.
    if (app->m_hDevMode)
        ::GlobalFree(app->m_hDevMode);
    if (app->m_hDevNames)
        ::GlobalFree(app->m_hDevNames);
    app->m_hDevMode = app->m_hDevNames = nullptr;
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    // The manager comes into being with the first template. Until then the other document methods
    // find a null pointer and answer null, zero or do nothing.
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(docTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& position) const
{
    return m_pDocManager ? m_pDocManager->GetNextDocTemplate(position) : nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR path)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(path) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCSTR path)
{
    if (m_pRecentFileList) {
        m_pRecentFileList->Add(path);
        m_pRecentFileList->WriteList();
    }
}

BOOL CWinApp::SaveAllModified()
{
    // Without a manager there is no document to save, so the answer is TRUE and the caller may go
    // on closing.
    return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(endSession);
}

int CWinApp::GetOpenDocumentCount()
{
    return m_pDocManager ? m_pDocManager->GetDocumentCount() : 0;
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager)
        m_pDocManager->OnFileOpen();
}

void CWinApp::OnAppExit()
{
    // Asks the window to close instead of destroying it, so its own WM_CLOSE handling still
    // decides whether the application ends.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::LoadStdProfileSettings(UINT maxRecent)
{
    // Zero asks for no list: an existing one is kept and the profile is not read.
    if (maxRecent == 0)
        return;
    // Releases the list of an earlier call, so loading the settings twice does not leak the first
    // one.
    delete m_pRecentFileList;
    m_pRecentFileList = new CRecentFileList(ID_FILE_MRU_FILE1, "Recent File List", "File%d",
                                            int(std::min<UINT>(maxRecent, kMaxRecentFiles)));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

// TRUE means that the command was dealt with, not that a document opened: a failed open also
// returns TRUE after dropping the entry. That removal reaches the profile at the next WriteList,
// for instance through SaveStdProfileSettings.
BOOL CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList || id < ID_FILE_MRU_FILE1 || id > ID_FILE_MRU_FILE16)
        return FALSE;
    // Command IDs run in step with list positions: ID_FILE_MRU_FILE1 + 2 gives index 2, the third
    // entry. The size test must come before the indexing, because the list may hold fewer than
    // sixteen places.
    const int index = int(id - ID_FILE_MRU_FILE1);
    if (index >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[index].IsEmpty())
        return FALSE;
    // Held as a separate string, so the path stays usable if the list changes while the document
    // opens.
    const CString path = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(index);  // gone or unreadable: off the list
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI)
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(cmdUI);
    else
        cmdUI->Enable(FALSE);
}

// The result tells the caller whether to keep running. It is FALSE after a print job as well as
// after a failure, so FALSE alone does not mean an error.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The command is routed first, so a handler for ID_FILE_NEW takes precedence. OnFileNew is
        // called directly only when nobody handled it.
        if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        // Open hidden, print directly, and end.
        if (!OpenDocumentFile(info.m_strFileName))
            return FALSE;
        if (m_pMainWnd && m_pMainWnd->m_hWnd) {
            // SendMessage returns only when the window has handled the command, so the close
            // request cannot overtake the print command.
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
            m_pMainWnd->SendMessage(WM_CLOSE);
        }
        return FALSE;  // nothing left to run
    }
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        return FALSE;  // registration and DDE are not offered
    }
}


// Lends the application's handles to the dialog structure, fetching the defaults on first use. The
// structure receives the handles themselves, not copies of the blocks, so both sides refer to the
// same memory.
BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGA* printDialog)
{
    if (!printDialog)
        return FALSE;
    if (!m_hDevNames || !m_hDevMode) {
        PRINTDLGA defaults{};
        defaults.lStructSize = sizeof(defaults);
        // This flag makes PrintDlgA return the default printer's blocks without showing a dialog.
        // It requires both handles to be null on entry, which the zeroed structure provides.
        defaults.Flags = PD_RETURNDEFAULT;
        if (!::PrintDlgA(&defaults))
            return FALSE;  // no printer
        // Only a missing handle is adopted; a block the application already has wins and the new
        // duplicate is freed. With m_hDevMode set and m_hDevNames null, the new names are kept and
        // the new mode block is freed.
        if (m_hDevNames)
            ::GlobalFree(defaults.hDevNames);
        else
            m_hDevNames = defaults.hDevNames;
        if (m_hDevMode)
            ::GlobalFree(defaults.hDevMode);
        else
            m_hDevMode = defaults.hDevMode;
    }
    printDialog->hDevNames = m_hDevNames;
    printDialog->hDevMode = m_hDevMode;
    return TRUE;
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* printDialog)
{
    if (!printDialog)
        return IDCANCEL;
    if (!GetPrinterDeviceDefaults(&printDialog->m_pd))
        return printDialog->DoModal();  // no printer: the dialog says so
    const INT_PTR answer = printDialog->DoModal();
    // The dialog writes the choice into the application's blocks, which it may have grown.
    m_hDevMode = printDialog->m_pd.hDevMode;
    m_hDevNames = printDialog->m_pd.hDevNames;
    return answer;
}

void CWinApp::OnFilePrintSetup()
{
    // TRUE asks for the print setup form. The answer can be ignored, because DoPrintDialog has
    // already stored the resulting handles in the application.
    CPrintDialog dialog(TRUE);
    DoPrintDialog(&dialog);
}

/*
 * Wraps one OPENFILENAMEA record whose text pointers start out in buffers the object owns. DoModal
 * passes the record to the open or save call and, unless the caller set a hook, installs Hook,
 * which finds the running object through t_running and turns notifications into virtual calls. The
 * path methods then read the answer straight from the record, so they mean something only after
 * DoModal has returned IDOK.
 */
#include "platform/commdlg/CFileDialog.h"

#include <cstring>

#include "platform/afxwin/CWinApp.h"
#include "platform/commdlg/FileNames.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// The class's dialog running on this thread (its hook finds it here).
thread_local CFileDialog* t_running = nullptr;

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent, DWORD, BOOL)
    : m_ofn{}, m_bOpenFileDialog(openFileDialog)
{
    m_pParentWnd = parent;
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFile = m_fileName.data();
    m_ofn.nMaxFile = DWORD(m_fileName.size());
    m_ofn.lpstrFileTitle = m_fileTitle.data();
    m_ofn.nMaxFileTitle = DWORD(m_fileTitle.size());
    m_ofn.Flags = flags | OFN_EXPLORER;
    if (fileName != nullptr) {
        // One byte less than the buffer is copied. The vector was zero-filled, so its last byte
        // still ends a name that had to be cut.
        std::strncpy(m_fileName.data(), fileName, m_fileName.size() - 1);
    }
    if (defaultExtension != nullptr) {
        m_defaultExtension = defaultExtension;
        m_ofn.lpstrDefExt = m_defaultExtension.c_str();
    }
    if (filter != nullptr) {
        m_filter = filter;
        for (char& c : m_filter) {
            if (c == '|') c = '\0';
        }
        // "Text|*.txt" becomes Text, null, *.txt, null, null, the double null marking the end of
        // the list. The pointer is taken only afterwards because append may move the string's
        // storage.
        m_filter.append(2, '\0');  // ended however the caller wrote it
        m_ofn.lpstrFilter = m_filter.data();
    }
}

INT_PTR CFileDialog::DoModal()
{
    CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    m_ofn.hwndOwner = owner != nullptr ? owner->m_hWnd : nullptr;
    // A hook set by the caller is left in place, and then the virtual handlers of this class are
    // not called.
    const bool ownHook = (m_ofn.Flags & OFN_ENABLEHOOK) == 0;
    if (ownHook) {
        m_ofn.Flags |= OFN_ENABLEHOOK;
        m_ofn.lpfnHook = Hook;
    }
    // The previous value is put back after the call, so a handler may run a second file dialog on
    // this thread without cutting the first one off from its notifications.
    CFileDialog* outer = t_running;
    t_running = this;
    const BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    t_running = outer;
    // Undoing the hook returns the record to the caller's settings and lets a later DoModal
    // recognise again that the hook is its own.
    if (ownHook) {
        m_ofn.Flags &= ~OFN_ENABLEHOOK;
        m_ofn.lpfnHook = nullptr;
    }
    return chosen ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CFileDialog::Hook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    CFileDialog* dialog = t_running;
    // lParam points to an NMHDR only for WM_NOTIFY, so the message is checked before the cast
    // below.
    if (dialog == nullptr || message != WM_NOTIFY) return 0;
    switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
    case CDN_INITDONE:
        dialog->OnInitDone();
        return 0;
    case CDN_SELCHANGE:
        dialog->OnFileNameChange();
        return 0;
    case CDN_FOLDERCHANGE:
        dialog->OnFolderChange();
        return 0;
    case CDN_TYPECHANGE:
        dialog->OnTypeChange();
        return 0;
    case CDN_FILEOK: {
        const BOOL keepOpen = dialog->OnFileNameOK();
        // A dialog procedure's result for WM_NOTIFY is read from DWLP_MSGRESULT, so the refusal is
        // stored there as well as returned.
        SetWindowLongPtrA(child, DWLP_MSGRESULT, keepOpen);
        return keepOpen;
    }
    default:
        return 0;
    }
}

bool CFileDialog::SeveralChosen() const
{
    // One choice is stored as "/home/a.txt" with offset 6, and the character before the name is a
    // slash. Several are stored as "/home", null, "a", null, "b", null, null, also with offset 6,
    // but there the character before is a null. An offset of 0 would index before the buffer and
    // is ruled out first.
    return (m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0 && m_ofn.nFileOffset > 0 &&
           m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == '\0';
}

CString CFileDialog::GetPathName() const
{
    if (!SeveralChosen()) return CString(m_ofn.lpstrFile);
    POSITION position = GetStartPosition();
    return GetNextPathName(position);
}

CString CFileDialog::GetFileName() const
{
    const std::string path = static_cast<LPCSTR>(GetPathName());
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole text.
    return CString(path.substr(path.rfind('/') + 1).c_str());
}

CString CFileDialog::GetFileExt() const
{
    const std::string name = static_cast<LPCSTR>(GetFileName());
    const size_t at = marlevo::commdlg::ExtensionOffset(name);
    return CString(name.substr(at).c_str());
}

CString CFileDialog::GetFileTitle() const
{
    const std::string name = static_cast<LPCSTR>(GetFileName());
    const size_t at = marlevo::commdlg::ExtensionOffset(name);
    // With "b.txt" and an extension offset of 2 the cut is at 1, leaving "b" without the dot. An
    // offset equal to the length means no extension, and the name stays whole.
    return CString(name.substr(0, at < name.size() ? at - 1 : at).c_str());
}

CString CFileDialog::GetFolderPath() const
{
    if (SeveralChosen()) return CString(m_ofn.lpstrFile);
    const std::string path = m_ofn.lpstrFile;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return CString();
    // "/home/a.txt" gives "/home", while "/a.txt" keeps its single slash, because an empty text
    // would no longer name the root.
    return CString(path.substr(0, slash == 0 ? 1 : slash).c_str());
}

POSITION CFileDialog::GetStartPosition() const
{
    if (m_ofn.lpstrFile == nullptr || m_ofn.lpstrFile[0] == '\0') return nullptr;
    // The position is a plain pointer into the answer buffer, so it holds only while that buffer
    // is neither replaced nor rewritten. With several choices it skips the folder and starts at
    // the first name.
    return reinterpret_cast<POSITION>(SeveralChosen() ? m_ofn.lpstrFile + m_ofn.nFileOffset : m_ofn.lpstrFile);
}

CString CFileDialog::GetNextPathName(POSITION& position) const
{
    const char* at = reinterpret_cast<const char*>(position);
    if (at == nullptr) return CString();
    if (!SeveralChosen()) {
        position = nullptr;
        return CString(at);
    }
    const std::string name = at;
    const char* next = at + name.size() + 1;
    // In "/home", null, "a", null, "b", null, null, the step after "a" lands on "b" and the step
    // after "b" lands on the closing null, which turns the position null and ends the caller's
    // loop.
    position = *next != '\0' ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
    return CString(marlevo::commdlg::JoinPath(m_ofn.lpstrFile, name).c_str());
}

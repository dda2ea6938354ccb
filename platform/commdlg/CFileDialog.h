// CFileDialog: the class library's Open and Save As dialog over
// GetOpenFileName and GetSaveFileName. The filter is written with '|'
// between its texts ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||").
// Unless the caller hooks m_ofn itself, the dialog's notifications reach
// the virtual handlers below; OnFileNameOK answering TRUE keeps the dialog
// open. With OFN_ALLOWMULTISELECT the caller gives m_ofn a larger buffer
// and walks the answer with GetStartPosition and GetNextPathName.
//
// Thread contract: DoModal runs on the thread that owns the parent.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include <afx.h>

#include "platform/afxdlg/CDialog.h"
#include "platform/commdlg/FileDialog.h"

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension = nullptr, LPCSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                         CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);

    OPENFILENAMEA m_ofn;
    BOOL m_bOpenFileDialog;

    // IDOK with the answer in m_ofn, else IDCANCEL (CommDlgExtendedError tells a failure).
    INT_PTR DoModal() override;
    OPENFILENAMEA& GetOFN() { return m_ofn; }

    // The chosen path (the first of several), its name, extension (without the dot) and title.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& position) const;

protected:
    virtual BOOL OnFileNameOK() { return FALSE; }
    virtual void OnInitDone() {}
    virtual void OnFileNameChange() {}
    virtual void OnFolderChange() {}
    virtual void OnTypeChange() {}

private:
    static UINT_PTR CALLBACK Hook(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
    bool SeveralChosen() const;

    std::string m_filter;
    std::string m_defaultExtension;
    // Room for any answer the dialog can describe (its offsets are 16-bit) and any
    // host file name, so that no path is refused for its length.
    std::vector<char> m_fileName = std::vector<char>(0x10000, '\0');
    std::vector<char> m_fileTitle = std::vector<char>(NAME_MAX + 1, '\0');
};

// The toolkit's folder browser: a themed dialog that understands the BIF_
// flags, the BFFM_ messages and the callback of the system's folder
// browser (a label, an optional path edit and a folder tree).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/shell/FolderBrowser.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTStatic.h"
#include "toolkit/controls/shell/KTShellTree.h"
#include "toolkit/dialogs/KTButton.h"
#include "toolkit/dialogs/dialog/KTDialog.h"

class CKTBrowseForFolderDlg : public CKTDialog {
    DECLARE_DYNAMIC(CKTBrowseForFolderDlg)

public:
    static constexpr UINT kTemplateId = 17345;
    static constexpr UINT kLabelId = 17231, kEditId = 17069, kTreeId = 16641;

    CKTBrowseForFolderDlg(CWnd* parent, LPCSTR initialFolder, LPCSTR label, UINT flags, BFFCALLBACK callback = nullptr,
                          LPARAM userData = 0);
    ~CKTBrowseForFolderDlg() override;

    const CString& GetChosenPath() const { return m_strPath; }
    int GetChosenImage() const { return m_nImage; }
    CKTShellTree& Tree() { return m_wndTree; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ArrangeControls();
    void AddLayoutAnchors();
    void OnSelectionChanged();
    LRESULT OnCallbackMessage(UINT message, WPARAM wParam, LPARAM lParam);
    int CallBack(UINT message, LPARAM parameter);
    BOOL SelectFromMessage(WPARAM byPath, LPARAM what);

    CKTButton m_btnOK;
    CKTEdit m_wndEdit;
    CKTStatic m_wndLabel;
    CKTShellTree m_wndTree;
    CString m_strLabel;
    CString m_strEdit;
    UINT m_nFlags = 0;
    CString m_strPath;
    BFFCALLBACK m_pCallback = nullptr;
    LPARAM m_lUserData = 0;
    CString m_strInitialLabel;
    int m_nImage = -1;
};

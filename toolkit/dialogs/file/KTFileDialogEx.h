// The toolkit's own Open, Save and Select Folder dialog, driven through an
// OPENFILENAMEA as the platform's dialog is: the caller fills m_ofn between
// construction and DoModal and reads the results there after IDOK. The
// explorer controls and the logic are the pane's (CKTFilePane), which takes
// the place of the dialog's placeholder; this dialog owns the Open/Save and
// Cancel buttons, the titles, the layout and the saved placement.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/file/KTFilePane.h"

class CKTFileDialogEx : public CKTDialog {
    DECLARE_DYNAMIC(CKTFileDialogEx)

public:
    static constexpr UINT kTemplateId = 17382;
    static constexpr UINT kPlaceholderId = 16970;
    static constexpr int kButtonTextPadding = 30;  // at 96 DPI, beside the OK button's text

    // The two values after the parent are kept for the callers' sake and not used.
    CKTFileDialogEx(BOOL openFileDialog, LPCSTR defaultExtension = nullptr, LPCSTR fileName = nullptr,
                    DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                    CWnd* parent = nullptr, DWORD unused1 = 0, BOOL unused2 = TRUE,
                    const CKTFileDialogExParams* params = nullptr, UINT templateId = 0);
    ~CKTFileDialogEx() override;

    // The full path of the choice.
    CString GetSelectedPath() const { return m_wndPane.GetSelectedPath(); }
    CKTFilePane& Pane() { return m_wndPane; }

    // ---- overridable behaviour, in slot order ----
    virtual UINT GetPlaceholderId() const { return kPlaceholderId; }
    virtual void OnItemSelected(CListCtrl* /*list*/, int /*item*/, LPCSTR /*path*/, BOOL /*folder*/) {}
    virtual void OnFolderChanged() {}
    virtual void OnFileTypeChanged() {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    OPENFILENAMEA m_ofn;

protected:
    void SetPickFolders() { m_wndPane.m_params.m_bPickFolders = 1; }

private:
    void SetTitles();
    void FitOKButton(const CString& text);

    CKTFilePane m_wndPane;
};

// CPropertyPage: one page of a CPropertySheet, a DS_CONTROL dialog made by
// the sheet when it is first activated. The sheet's notifications arrive as
// WM_NOTIFY (PSN_*) and reach the virtual handlers below; the answers go
// back as the message's result.
//
// Thread contract: used on the thread that owns its sheet.
#pragma once

#include "platform/afxdlg/CDialog.h"
#include "platform/afxdlg/PropertySheetTypes.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    explicit CPropertyPage(LPCSTR templateName, UINT captionId = 0);
    ~CPropertyPage() override;

    PROPSHEETPAGE m_psp{};
    CString m_strCaption;  // the tab's label when PSP_USETITLE is set

    // Data out again each time the page becomes active after the first.
    virtual BOOL OnSetActive();
    // Data in and validated; FALSE keeps the page.
    virtual BOOL OnKillActive();
    // OK or Apply: calls OnOK; FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    virtual void OnReset();
    void OnOK() override;
    void OnCancel() override;
    // FALSE keeps the sheet open when Cancel is pressed.
    virtual BOOL OnQueryCancel();
    // 0: the neighbouring page; -1: stay; else the template id of the page to go to.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    // FALSE keeps the wizard open.
    virtual BOOL OnWizardFinish();

    // Enables the sheet's Apply button for this page (or takes it back).
    void SetModified(BOOL changed = TRUE);
    void CancelToClose();
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The sheet's view: the template to make the page from.
    bool TemplateBytes(const void** data, size_t* size, HINSTANCE* instance) const;
    // Makes the window from an already corrected template, as a child of the sheet.
    BOOL CreatePage(const void* data, size_t size, HWND sheet, HINSTANCE instance);

private:
    void Construct(LPCSTR templateName, UINT captionId);
    CWnd* Sheet() const;
    bool m_firstSetActive = true;
};

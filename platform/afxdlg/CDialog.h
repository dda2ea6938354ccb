// CDialog: the class library's dialog, modal (DoModal) or modeless
// (Create, CreateIndirect), made by the dialog manager from a template. The
// object is attached while the window is created, so WM_INITDIALOG reaches
// OnInitDialog through the message map. A dialog never deletes itself.
//
// Thread contract: used on the thread that owns its window.
#pragma once

#include "platform/afxwin/CWnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);
    ~CDialog() override;

    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;  // for InitModalIndirect
    CWnd* m_pParentWnd = nullptr;
    HWND m_hWndTop = nullptr;  // the top-level window disabled for a modal run

    // Modeless.
    virtual BOOL Create(LPCSTR templateName, CWnd* parent = nullptr);
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent = nullptr, HINSTANCE instance = nullptr);
    // Modal.
    BOOL InitModalIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent = nullptr);
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void PreInitDialog();
    virtual void OnSetFont(CFont* font);
    virtual void OnOK();
    virtual void OnCancel();

    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const;
    void SetHelpID(UINT helpId) { m_nIDHelp = helpId; }

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    // Makes the window from template bytes (size known for resources); the object attaches to it.
    BOOL CreateFromTemplate(const void* data, size_t size, HWND owner, HINSTANCE instance);
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // After the initialisation: a hidden top-level dialog not moved since
    // `before` whose owner is disabled (a modal one) is centred over it.
    void CenterOverDisabledOwner(const RECT& before);
    LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);
    void OnOkCommand();
    void OnCancelCommand();
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

private:
    bool FindTemplate(const void** data, size_t* size, HINSTANCE* instance) const;
};

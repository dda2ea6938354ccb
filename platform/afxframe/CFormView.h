// CFormView: a view made from a dialog template: a child dialog (the
// template's style, DS_CONTROL) holding the controls, scrolled when the
// template is larger than the window, with dialog navigation (Tab, arrows,
// mnemonics) after the frames' accelerators, and data exchange that the
// first update fills (UpdateData(FALSE)).
#pragma once

#include "platform/afxframe/CScrollView.h"

struct CCreateContext;

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT templateId);
    explicit CFormView(LPCSTR templateName);
    ~CFormView() override;

    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    BOOL PreTranslateMessage(MSG* msg) override;
    LPCSTR GetTemplateName() const { return m_lpszTemplateName; }

    int OnCreate(LPCREATESTRUCT cs);

protected:
    LPCSTR m_lpszTemplateName;
    CCreateContext* m_pCreateContext = nullptr;  // during Create: the dialog manager cannot carry it
    DECLARE_MESSAGE_MAP()
};

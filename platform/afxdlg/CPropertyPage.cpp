/*
 * Implements one page as a child dialog of its sheet. The page describes itself in m_psp, supplies
 * the template its window is made from, and turns the sheet's notifications into virtual calls
 * whose results become the message's reply. By default, data goes out to the controls on
 * activation and comes back on deactivation. Requests the other way, such as marking the page as
 * changed, are sent as PSM messages to the parent window.
 */
#include "platform/afxdlg/CPropertyPage.h"

#include <afx.h>

#include "platform/dialog/DialogInternal.h"
#include "platform/dialog/DialogTemplate.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage()
{
    Construct(nullptr, 0);
}

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId)
{
    Construct(MAKEINTRESOURCEA(templateId), captionId);
}

CPropertyPage::CPropertyPage(LPCSTR templateName, UINT captionId)
{
    Construct(templateName, captionId);
}

CPropertyPage::~CPropertyPage() = default;

void CPropertyPage::Construct(LPCSTR templateName, UINT captionId)
{
    m_lpszTemplateName = templateName;
    if (templateName && IS_INTRESOURCE(templateName))
        m_nIDHelp = UINT(reinterpret_cast<UINT_PTR>(templateName));
    m_psp.dwSize = sizeof m_psp;
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.pszTemplate = templateName;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    if (captionId) {
        char caption[256] = {};
        if (AfxLoadString(captionId, caption, sizeof caption) > 0) {
            m_strCaption = caption;
            // Points into m_strCaption, so it must be set again whenever that string is assigned.
            // If the caption does not load, PSP_USETITLE stays off and the sheet labels the tab
            // with the template's caption.
            m_psp.pszTitle = m_strCaption;
            m_psp.dwFlags |= PSP_USETITLE;
        }
    }
}

bool CPropertyPage::TemplateBytes(const void** data, size_t* size, HINSTANCE* instance) const
{
    // The sources are tried in order: bytes in memory, the name in m_psp, then the dialog's own
    // template name. They are read at the time of the call, so m_psp can be changed until the
    // sheet makes the page.
    if ((m_psp.dwFlags & PSP_DLGINDIRECT) && m_psp.pResource) {
        *data = m_psp.pResource;
        *size = marlevo::dialog::kMaxUnsizedTemplateBytes;
        *instance = m_psp.hInstance ? m_psp.hInstance : AfxGetResourceHandle();
        return true;
    }
    LPCSTR name = m_psp.pszTemplate ? m_psp.pszTemplate : m_lpszTemplateName;
    if (!name)
        return false;
    *instance = m_psp.hInstance ? m_psp.hInstance : AfxFindResourceHandle(name, RT_DIALOG);
    return marlevo::dialog::FindDialogTemplate(*instance, name, data, size);
}

BOOL CPropertyPage::CreatePage(const void* data, size_t size, HWND sheet, HINSTANCE instance)
{
    return CreateFromTemplate(data, size, sheet, instance);
}

CWnd* CPropertyPage::Sheet() const
{
    return GetParent();
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation directly follows the window's creation, where OnInitDialog has already
    // moved the data out. Later ones refresh the controls from members that may have changed
    // meanwhile.
    if (m_firstSetActive)
        m_firstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

// A page does not end anything itself: the sheet runs OK and Cancel.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

void CPropertyPage::SetModified(BOOL changed)
{
    // The window handle identifies the page in the sheet's list of changed pages.
    if (CWnd* sheet = Sheet())
        sheet->SendMessage(changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

void CPropertyPage::CancelToClose()
{
    if (CWnd* sheet = Sheet())
        sheet->SendMessage(PSM_CANCELTOCLOSE);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    CWnd* sheet = Sheet();
    return sheet ? sheet->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

// The sheet navigates among its pages: a page lets keys go on to it.
BOOL CPropertyPage::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The replies follow each code's own convention. For PSN_KILLACTIVE, PSN_QUERYCANCEL and
    // PSN_WIZFINISH nonzero means refusal, so a handler's TRUE is inverted to 0; PSN_SETACTIVE
    // refuses with -1; the Back and Next handlers already return the reply itself.
    switch (header->code) {
    case PSN_SETACTIVE: *result = OnSetActive() ? 0 : -1; return TRUE;
    case PSN_KILLACTIVE: *result = !OnKillActive(); return TRUE;
    case PSN_APPLY: *result = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE; return TRUE;
    case PSN_RESET: OnReset(); *result = 0; return TRUE;
    case PSN_QUERYCANCEL: *result = !OnQueryCancel(); return TRUE;
    case PSN_WIZBACK: *result = OnWizardBack(); return TRUE;
    case PSN_WIZNEXT: *result = OnWizardNext(); return TRUE;
    case PSN_WIZFINISH: *result = !OnWizardFinish(); return TRUE;
    default: return CDialog::OnNotify(wParam, lParam, result);
    }
}

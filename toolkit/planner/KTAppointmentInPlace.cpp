// An appointment's in-place edit: made over its edit rectangle, ended once
// by a key, a lost focus or a call, committing the text or not.
#include "toolkit/planner/KTAppointment.h"

#include "platform/afxwin/CWnd.h"
#include "toolkit/planner/KTAppointmentEdit.h"

namespace {

constexpr UINT kEditId = 2;

}  // namespace

BOOL CKTAppointment::BeginEdit(CWnd* parent)
{
    if (parent == nullptr || !m_bSelected || m_pWndInPlace != nullptr) return FALSE;
    CKTAppointmentEdit* edit = CreateEdit(parent);
    if (edit == nullptr) return FALSE;
    edit->SetWindowText(m_strDescription);
    return TRUE;
}

CKTAppointmentEdit* CKTAppointment::CreateEdit(CWnd* parent)
{
    if (m_pWndInPlace != nullptr || parent == nullptr || parent->GetSafeHwnd() == nullptr) return nullptr;
    auto* edit = new CKTAppointmentEdit(this);
    const DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    if (!edit->Create(style, m_rectEdit, parent, kEditId)) {
        edit->Dismiss();
        return nullptr;
    }
    m_pWndInPlace = edit;
    edit->SendMessage(WM_SETFONT, static_cast<WPARAM>(parent->SendMessage(WM_GETFONT)), TRUE);
    edit->SetFocus();
    return m_pWndInPlace;  // null when taking the focus already ended the edit
}

void CKTAppointment::DestroyEdit()
{
    CKTAppointmentEdit* edit = m_pWndInPlace;
    m_pWndInPlace = nullptr;
    if (edit != nullptr) edit->Dismiss();
}

BOOL CKTAppointment::EndEdit(BOOL cancel)
{
    if (m_pWndInPlace == nullptr || m_bEndingEdit) return FALSE;
    m_bEndingEdit = TRUE;
    FinishEdit(cancel);
    m_bEndingEdit = FALSE;
    return TRUE;
}

void CKTAppointment::FinishEdit(BOOL cancel)
{
    CString text;
    m_pWndInPlace->GetWindowText(text);
    const HWND parent = ::GetParent(m_pWndInPlace->GetSafeHwnd());
    if (!cancel && text != m_strDescription) {
        SetDescription(text);
        if (m_bRecurrenceClone) m_bRecurrenceException = TRUE;
    }
    DestroyEdit();
    if (parent == nullptr || !::IsWindow(parent)) return;
    ::RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::SetFocus(parent);
}

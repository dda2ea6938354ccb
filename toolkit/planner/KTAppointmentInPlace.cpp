// An appointment's in-place edit: made over its edit rectangle, ended once
// by a key, a lost focus or a call, committing the text or not.
#include "toolkit/planner/KTAppointment.h"

#include <optional>

#include "platform/afxwin/CWnd.h"
#include "toolkit/planner/KTAppointmentEdit.h"
#include "toolkit/planner/KTPlannerManagerCtrl.h"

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
    // Taller than a row of the planner's view: the text wraps.
    const auto* planner = dynamic_cast<const CKTPlannerManagerCtrl*>(parent);
    const CKTPlannerView* view = planner != nullptr ? planner->GetCurrentView() : nullptr;
    const BOOL multiLine = view != nullptr && view->GetRowHeight() < m_rectEdit.Height();
    const DWORD style = WS_CHILD | WS_VISIBLE | (multiLine ? ES_MULTILINE | ES_AUTOVSCROLL : ES_AUTOHSCROLL);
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
    // A planner's new query keeps this occurrence alive until the edit ended.
    auto* planner = dynamic_cast<CKTPlannerManagerCtrl*>(m_pWndInPlace->GetParent());
    std::optional<CKTPlannerManagerCtrl::QueryHold> hold;
    if (planner != nullptr) hold.emplace(*planner);
    m_bEndingEdit = TRUE;
    FinishEdit(cancel, planner);
    m_bEndingEdit = FALSE;
    return TRUE;
}

void CKTAppointment::FinishEdit(BOOL cancel, CKTPlannerManagerCtrl* planner)
{
    CString text;
    m_pWndInPlace->GetWindowText(text);
    const HWND parent = ::GetParent(m_pWndInPlace->GetSafeHwnd());
    if (!cancel && text != m_strDescription) {
        const CString oldText = m_strDescription;
        const BOOL oldException = m_bRecurrenceException;
        SetDescription(text);
        if (m_bRecurrenceClone) m_bRecurrenceException = TRUE;
        if (planner != nullptr && !planner->UpdateAppointment(this, m_dtStart, TRUE, TRUE)) {
            SetDescription(oldText);
            m_bRecurrenceException = oldException;
        }
    }
    DestroyEdit();
    if (parent == nullptr || !::IsWindow(parent)) return;
    ::RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::SetFocus(parent);
}

/*
 * Runs an in-place text edit whose object must outlive the message it is handling. A counter
 * tracks nested messages and calls: Dismiss destroys the window at once when it is zero, otherwise
 * it hides the window and LeaveMessage destroys it as the last one finishes. The object is deleted
 * in PostNcDestroy, or in Dismiss if there is no window.
 */
#include "toolkit/planner/KTAppointmentEdit.h"

#include "platform/afxwin/AfxMsg.h"
#include "toolkit/planner/KTAppointment.h"

BEGIN_MESSAGE_MAP(CKTAppointmentEdit, CEdit)
    ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillFocus)
END_MESSAGE_MAP()

namespace {

constexpr WPARAM kTabKey = 9;
constexpr WPARAM kEnterKey = 13;
constexpr WPARAM kEscapeKey = 27;

}  // namespace

void CKTAppointmentEdit::Dismiss()
{
    // Cleared first, so that a focus loss caused by hiding or destroying the window does not end
    // the edit again.
    m_pAppointment = nullptr;
    if (GetSafeHwnd() == nullptr) {
        delete this;
        return;
    }
    if (m_nBusy > 0) {
        m_bDismissed = TRUE;
        ShowWindow(SW_HIDE);
        return;
    }
    DestroyWindow();  // PostNcDestroy deletes the object
}

void CKTAppointmentEdit::LeaveMessage()
{
    if (--m_nBusy > 0 || !m_bDismissed) return;
    m_bDismissed = FALSE;
    DestroyWindow();  // the object is gone after this
}

void CKTAppointmentEdit::EndThroughAppointment(BOOL cancel)
{
    ++m_nBusy;
    if (m_pAppointment != nullptr) m_pAppointment->EndEdit(cancel);
    LeaveMessage();
}

LRESULT CKTAppointmentEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // This message ends in PostNcDestroy, which deletes the object, so the counter must not be
    // touched afterwards.
    if (message == WM_NCDESTROY) return CEdit::WindowProc(message, wParam, lParam);
    ++m_nBusy;
    const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
    LeaveMessage();
    return result;
}

void CKTAppointmentEdit::PostNcDestroy()
{
    // Destroyed with its parent while still editing: the appointment forgets it.
    if (m_pAppointment != nullptr && m_pAppointment->m_pWndInPlace == this) m_pAppointment->m_pWndInPlace = nullptr;
    delete this;
}

void CKTAppointmentEdit::OnKillFocus() { EndThroughAppointment(FALSE); }

BOOL CKTAppointmentEdit::PreTranslateMessage(MSG* msg)
{
    if (CEdit::PreTranslateMessage(msg)) return TRUE;
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    switch (msg->wParam) {
    // No member may be used after the call, which can delete the object.
    case kTabKey:
    case kEnterKey: EndThroughAppointment(FALSE); return TRUE;
    case kEscapeKey: EndThroughAppointment(TRUE); return TRUE;
    default: return FALSE;
    }
}

// The in-place edit of an appointment's description. Tab, Enter and a lost
// focus commit the text, Esc cancels. The edit deletes itself when its
// window goes; a message it is handling when the appointment lets it go
// is finished first, and the window is destroyed after it.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxwin/CEdit.h"

class CKTAppointment;

class CKTAppointmentEdit : public CEdit {
public:
    explicit CKTAppointmentEdit(CKTAppointment* appointment) : m_pAppointment(appointment) {}

    BOOL PreTranslateMessage(MSG* msg) override;
    CKTAppointment* GetAppointment() const { return m_pAppointment; }
    // The appointment lets go of its edit: the window is destroyed at once,
    // or when the message in hand has been handled.
    void Dismiss();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    void OnKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    // Ends the edit through the appointment while a message is in hand.
    void EndThroughAppointment(BOOL cancel);
    void LeaveMessage();

    CKTAppointment* m_pAppointment;  // null once dismissed
    int m_nBusy = 0;                 // messages in hand
    BOOL m_bDismissed = FALSE;       // destroy when the last message in hand is done
};

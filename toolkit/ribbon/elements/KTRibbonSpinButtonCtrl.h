// The spin buttons of a ribbon edit: the themed spin bound to the edit
// window. A change posts the control a private message and, once the buddy
// shows the new number, the element takes it and notifies its command.
#pragma once

#include "toolkit/controls/KTSpinButtonCtrl.h"

class CKTRibbonEdit;

class CKTRibbonSpinButtonCtrl : public CKTSpinButtonCtrl {
public:
    // Posted to itself after a change, handled once the buddy has its number.
    static constexpr UINT kCommitMessage = WM_USER + 1001;

    explicit CKTRibbonSpinButtonCtrl(CKTRibbonEdit& edit) : m_edit(edit) {}

    BOOL IsRibbonSpin() const override { return TRUE; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CKTRibbonEdit& m_edit;
};

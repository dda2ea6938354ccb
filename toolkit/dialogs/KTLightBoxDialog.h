// The light-box dialog as far as the toolkit frames need it today: a dialog a
// frame can hold as its close handler. The frame asks it to close before the
// frame itself closes (it may refuse), keeps it above itself while the user
// moves, sizes or restores the frame, and tells it when the frame moved.
// The layer, caption band, animations and scrolling of the full light box
// grow on this class.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/dialog/KTDialog.h"

class CKTFrameImpl;

class CKTLightBoxDialog : public CKTDialog {
    DECLARE_DYNAMIC(CKTLightBoxDialog)

public:
    explicit CKTLightBoxDialog(UINT templateId, CWnd* parent = nullptr);
    // A frame that still holds this dialog as its close handler forgets it.
    ~CKTLightBoxDialog() override;

    // The frame's layout moved or sized: lay the dialog out over it again.
    virtual void Reposition(BOOL /*redrawLayer*/) {}
    // FALSE while the dialog cannot close (an animation runs): the frame
    // neither closes nor takes another close handler meanwhile.
    virtual BOOL CanCloseNow() { return TRUE; }
    // The frame closes while this dialog is its close handler. A modal dialog
    // ends with the result through its cancel step, which may refuse: FALSE
    // then, and the dialog stays open. A modeless one is destroyed. The
    // frame keeps its registration unless leaveRegistration is set.
    virtual BOOL CloseOnFrameRequest(int result, BOOL leaveRegistration);
    // The caption's close button follows the dialog's new place.
    virtual void UpdateCloseButtonRect() {}
    BOOL IsFramelessLook() const override { return TRUE; }

    // Shows the dialog modally (set before the loop runs, for CloseOnFrameRequest).
    INT_PTR DoModal() override;
    BOOL IsModal() const { return m_bModal; }

    // The frame implementation that holds this dialog as its close handler.
    CKTFrameImpl* m_pCloseHandlerOf = nullptr;

private:
    BOOL m_bModal = FALSE;
};

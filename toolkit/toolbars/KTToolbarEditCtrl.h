// The edit window of an edit box button: a themed edit that tells its
// button when it gains or loses the focus, moves the focus on Tab and gives
// it back to the frame on Escape.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/KTEdit.h"

class CKTToolbarEditBoxButton;

class CKTToolbarEditCtrl : public CKTEdit {
    DECLARE_DYNAMIC(CKTToolbarEditCtrl)
public:
    explicit CKTToolbarEditCtrl(CKTToolbarEditBoxButton& button) : m_button(button) {}
    BOOL PreTranslateMessage(MSG* msg) override;
    // The toolbar button the edit belongs to.
    CKTToolbarEditBoxButton& GetButton() const { return m_button; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SetButtonHot(BOOL hot);

    CKTToolbarEditBoxButton& m_button;
};

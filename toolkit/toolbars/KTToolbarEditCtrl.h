// The edit window of an edit box button: a themed edit that tells its
// button when the mouse is over it or it gains or loses the focus, shows
// its button's context menu, handles the clipboard keys, moves the focus
// on Tab and gives it back to the frame on Escape.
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
    // With a vertical alignment the rows above and below the text take the
    // look's edit brush when it has one.
    void FillBackground(CDC* dc, CRect rect) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SetButtonHot(BOOL hot);

    CKTToolbarEditBoxButton& m_button;
    BOOL m_bTracked = FALSE;  // a mouse-leave request is pending
};

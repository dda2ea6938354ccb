// The command-UI object of toolbar buttons: the update handler of a
// command enables, checks, marks or renames the button at m_nIndex of the
// toolbar in m_pOther.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxwin/CCmdUI.h"

class CKTToolBar;

class COldToolCmdUI : public CCmdUI {
public:
    explicit COldToolCmdUI(CKTToolBar& bar);

    void Enable(BOOL on = TRUE) override;
    // 0 clears, 1 checks, 2 marks indeterminate, larger values check; the
    // button becomes a check box.
    void SetCheck(int check = 1) override;
    void SetRadio(BOOL on = TRUE) override;
    // The text up to its first tab; a changed text relayouts the bar.
    void SetText(LPCSTR text) override;

private:
    CKTToolBar& m_bar;
};

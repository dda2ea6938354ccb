// A message box's push button: taking the focus makes it the box's
// default button, so the focused button is drawn as the default one.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/dialogs/KTButton.h"

class CKTButtonMB : public CKTButton {
    DECLARE_DYNCREATE(CKTButtonMB)

public:
    // Marks the button as the box's default (or not) and repaints a change.
    void SetDefault(BOOL isDefault);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

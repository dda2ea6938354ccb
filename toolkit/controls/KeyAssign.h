// The edit that captures one key combination for the keyboard dialogs: a
// key pressed with any of Ctrl, Alt and Shift (or alone) becomes the
// captured combination, shown as its text; each change is reported to the
// parent with EN_UPDATE.
#pragma once

#include <afx.h>

#include "platform/afxwin/CEdit.h"

class CKeyAssign : public CEdit {
    DECLARE_DYNAMIC(CKeyAssign)
public:
    CKeyAssign();

    // A whole combination (a key that is not only a modifier) was captured.
    BOOL IsKeyDefined() const { return m_bKeyDefined; }
    // The captured combination: FVIRTKEY with FCONTROL, FALT and FSHIFT as held, and the key.
    const ACCEL& GetAccel() const { return m_accel; }
    // Forgets the combination and empties the text.
    void ResetShortcut();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A key went down: modifiers alone start a combination, any other key completes it.
    void OnKey(UINT key);
    void ShowAndNotify();

    ACCEL m_accel{};
    BOOL m_bKeyDefined = FALSE;
};

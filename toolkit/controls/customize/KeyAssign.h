// The edit of the keyboard pages that captures one key combination as the
// user presses it: Ctrl, Alt and Shift held show as "Ctrl+"; a key pressed
// with them (or alone) completes the combination, shown as its text. The
// next fresh key press starts over; auto-repeat keeps the combination.
// Plain Tab moves the focus on, plain Esc clears. The key whose release
// arrives after the focus came here by keyboard is ignored. Every change of
// the text reaches the parent as one EN_UPDATE.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/controls/KTEdit.h"
#include "toolkit/ribbon/customize/KTKeyHelper.h"

class CKeyAssign : public CKTEdit {
    DECLARE_DYNAMIC(CKeyAssign)
public:
    CKeyAssign();
    CKeyAssign(const CKeyAssign&) = delete;
    CKeyAssign& operator=(const CKeyAssign&) = delete;

    // A whole combination (a key that is not only a modifier) was captured.
    BOOL IsKeyDefined() const { return m_bComplete; }
    // The captured combination: FVIRTKEY with FCONTROL, FALT and FSHIFT, the key; cmd 0.
    const ACCEL& GetAccel() const { return m_accel; }
    // Forgets the combination and empties the text.
    void ResetShortcut();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // A key message; TRUE when it was consumed.
    BOOL OnKeyMessage(UINT message, UINT key, LPARAM lParam);
    // Modifier keys while the combination is open; TRUE when it was one.
    BOOL TrackModifier(UINT key, BOOL down);
    void Clear();
    void ShowText();

    ACCEL m_accel{};
    CKTKeyHelper m_helper{&m_accel};
    BOOL m_bComplete = FALSE;
    BOOL m_bReady = FALSE;
};

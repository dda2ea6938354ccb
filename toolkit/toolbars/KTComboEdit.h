// The edit part of an editable combo box button in the flat look: it tells
// its button about focus and changes, shows the button's prompt while empty
// and unfocused, and runs Enter, Tab, Escape and the list keys.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/KTEdit.h"

class CKTToolbarComboBoxButton;

class CKTComboEdit : public CKTEdit {
    DECLARE_DYNAMIC(CKTComboEdit)
public:
    explicit CKTComboEdit(CKTToolbarComboBoxButton& button) : m_combo(button) {}
    BOOL PreTranslateMessage(MSG* msg) override;
    // The toolbar button the edit belongs to.
    CKTToolbarComboBoxButton& GetButton() const { return m_combo; }
    // Empty, a prompt set and no focus: the prompt is what shows.
    BOOL ShowsPrompt() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PaintPrompt();

    CKTToolbarComboBoxButton& m_combo;
    BOOL m_bTracked = FALSE;
};

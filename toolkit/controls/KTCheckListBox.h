// A themed list box whose regular entries carry check boxes (two-state,
// three-state or radio-like) that the mouse and the space key change; the
// parent hears of every change by WM_COMMAND with the check-change code.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/controls/KTListBox.h"

class CKTCheckListBox : public CKTListBox {
    DECLARE_DYNAMIC(CKTCheckListBox)

public:
    // The notification code of a changed check box.
    static constexpr UINT kCheckChange = 40;

    CKTCheckListBox();

    int GetCheck(int index) const override;
    BOOL IsCheckEnabled(int index) const override;
    BOOL IsRadioCheck(int index) const override;

    void SetCheck(int index, int state, BOOL redraw = TRUE);
    void SetRadioCheck(int index, BOOL radio = TRUE);
    int GetCheckedCount() const;
    // BS_CHECKBOX, BS_AUTOCHECKBOX (the default), BS_3STATE or BS_AUTO3STATE.
    void SetCheckStyle(UINT style) { m_nCheckStyle = style; }
    UINT GetCheckStyle() const { return m_nCheckStyle; }

    HRESULT get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT get_accState(VARIANT child, VARIANT* state) override;
    HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT accDoDefaultAction(VARIANT child) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int NextState(int index) const;
    bool CanToggle(int index) const;
    // Gives the entry (and, in a multi-selection list where it is selected,
    // or always with evenUnselected, every selected enabled entry) its next state.
    void Toggle(int index, bool evenUnselected = false);
    void NotifyCheckChange();
    LRESULT OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnSpace();
    BOOL IsEntryChild(const VARIANT& child, int& index) const;

    UINT m_nCheckStyle = BS_AUTOCHECKBOX;
    BOOL m_bInRadioUpdate = FALSE;
};

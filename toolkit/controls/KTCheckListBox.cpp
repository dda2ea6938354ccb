/*
 * Adds a check state to each list entry, kept in the entry's item record. Mouse, space key and
 * accessibility action share one path: CanToggle decides, NextState picks the new state, SetCheck
 * stores it, and NotifyCheckChange tells the parent. SetCheck itself notifies nobody, so a change
 * made by the program stays silent. Because the parent may destroy the list while being told, the
 * callers test the window before using it again.
 */
#include "toolkit/controls/KTCheckListBox.h"

#include <algorithm>

#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/core/KTAccessibility.h"

IMPLEMENT_DYNAMIC(CKTCheckListBox, CKTListBox)

namespace {

constexpr UINT kMultiSelection = LBS_MULTIPLESEL | LBS_EXTENDEDSEL;

}  // namespace

CKTCheckListBox::CKTCheckListBox() { m_bCheckBoxes = TRUE; }

// An entry without a record reads as unchecked; IsCheckEnabled treats such an entry as enabled.
int CKTCheckListBox::GetCheck(int index) const
{
    const CKTListBoxItemData* record = RecordAt(index);
    return record != nullptr ? record->checkState : 0;
}

BOOL CKTCheckListBox::IsCheckEnabled(int index) const
{
    const CKTListBoxItemData* record = RecordAt(index);
    return record == nullptr || record->checkEnabled;
}

BOOL CKTCheckListBox::IsRadioCheck(int index) const
{
    const CKTListBoxItemData* record = RecordAt(index);
    return record != nullptr && record->radioCheck;
}

void CKTCheckListBox::SetRadioCheck(int index, BOOL radio)
{
    if (CKTListBoxItemData* record = QueryItemData(index, TRUE)) record->radioCheck = radio;
}

void CKTCheckListBox::SetCheck(int index, int state, BOOL redraw)
{
    CKTListBoxItemData* record = QueryItemData(index, TRUE);
    if (record == nullptr) return;
    // Only the states a box can show are kept (0 unchecked, 1 checked, 2
    // mixed), so what counts as checked is what is drawn and told. A
    // two-state box may still be given the mixed state by its owner (the
    // grid's filter list marks "select all" so); the user's toggle never
    // makes it.
    state = std::clamp(state, 0, 2);
    // A radio entry has no mixed state, so 2 becomes 1. Setting the state it already has ends here
    // without a redraw.
    if (record->radioCheck) {
        state = state != 0 ? 1 : 0;
        if (state == record->checkState) return;
        if (state == 1 && !m_bInRadioUpdate) {
            m_bInRadioUpdate = TRUE;
            // A group is the unbroken run of radio entries around the index. With radio entries at
            // 2, 3, 4 and 6 and a plain one at 5, checking 3 clears 2 and 4 but leaves 6 alone.
            for (int i = index - 1; i >= 0 && IsRadioCheck(i); --i) SetCheck(i, 0, redraw);
            for (int i = index + 1; i < GetCount() && IsRadioCheck(i); ++i) SetCheck(i, 0, redraw);
            m_bInRadioUpdate = FALSE;
        }
    }
    record->checkState = state;
    if (redraw) RedrawItem(index);
}

int CKTCheckListBox::GetCheckedCount() const
{
    int count = 0;
    // Mixed entries count as checked here.
    for (int i = 0; i < GetCount(); ++i) count += GetCheck(i) != 0 ? 1 : 0;
    return count;
}

// A radio entry can only be switched on. Three-state boxes go 0, 1, 2, 0 and two-state boxes 0, 1,
// 0; a mixed two-state box gives (2 + 1) % 2 = 1 and so becomes checked.
int CKTCheckListBox::NextState(int index) const
{
    if (IsRadioCheck(index)) return 1;
    return (GetCheck(index) + 1) % (m_nCheckStyle == BS_AUTO3STATE ? 3 : 2);
}

// BS_CHECKBOX and BS_3STATE are the styles that do not change by themselves, so with them the user
// cannot toggle an entry.
bool CKTCheckListBox::CanToggle(int index) const
{
    return m_nCheckStyle != BS_CHECKBOX && m_nCheckStyle != BS_3STATE && index >= 0 && index < GetCount() &&
           !IsCaptionItem(index) && IsItemEnabled(index) && IsCheckEnabled(index);
}

// The new state is worked out once, from the given entry, and copied to the other selected
// entries, so a mixed group ends up alike instead of each entry flipping. If the given entry is
// not selected, it changes alone unless evenUnselected is set.
void CKTCheckListBox::Toggle(int index, bool evenUnselected)
{
    const int state = NextState(index);
    SetCheck(index, state, TRUE);
    if (!(GetStyle() & kMultiSelection) || (GetSel(index) <= 0 && !evenUnselected)) return;
    for (int i = 0; i < GetCount(); ++i) {
        if (i != index && GetSel(i) > 0 && IsItemEnabled(i) && !IsCaptionItem(i)) SetCheck(i, state, TRUE);
    }
}

void CKTCheckListBox::NotifyCheckChange()
{
    if (CWnd* parent = GetParent()) {
        // SendMessage returns only after the parent's handler has run, and that handler may
        // destroy this list.
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kCheckChange), LPARAM(GetSafeHwnd()));
    }
}

LRESULT CKTCheckListBox::OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam)
{
    SetFocus();
    BOOL onCheck = FALSE;
    const int hit = HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), nullptr, &onCheck);
    // A press on a disabled entry is swallowed and does not change the selection.
    if (hit >= 0 && !IsItemEnabled(hit)) return 0;
    if (hit < 0 || !onCheck || !CanToggle(hit)) return CKTListBox::WindowProc(message, wParam, lParam);
    const CWeakWnd self(this);
    if ((GetStyle() & kMultiSelection) && GetSel(hit) > 0) {
        // The list box does not see this press; passing it on could reduce the selection to the
        // one entry.
        Toggle(hit);
    } else {
        // Only this entry changes: the press selects it after its box has
        // changed, so the entries selected before keep their states.
        SetCheck(hit, NextState(hit), TRUE);
        // Sent as a plain button press even for a double click. The list may be gone afterwards,
        // hence the test before notifying.
        const LRESULT result = CKTListBox::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
        if (!self) return result;
    }
    NotifyCheckChange();
    return 0;
}

// TRUE means the space is used up, FALSE leaves it to the list box.
BOOL CKTCheckListBox::OnSpace()
{
    const int caret = GetCaretIndex();
    if (caret < 0 || caret >= GetCount() || m_nCheckStyle == BS_CHECKBOX || m_nCheckStyle == BS_3STATE) return FALSE;
    if (!CanToggle(caret)) return TRUE;  // a space on an entry that cannot change does nothing
    if (GetStyle() & LBS_MULTIPLESEL) {
        // In a multiple selection, space changes the box only if the entry is selected, then flips
        // the selection: the first press on an unselected entry selects it, the next one toggles
        // its box and deselects it.
        if (GetSel(caret) > 0) {
            SetCheck(caret, NextState(caret), TRUE);
            NotifyCheckChange();
        }
        if (::IsWindow(m_hWnd)) SetSel(caret, GetSel(caret) <= 0);
        return TRUE;
    }
    // In an extended selection the selected entries follow the caret entry, selected or not.
    Toggle(caret, (GetStyle() & LBS_EXTENDEDSEL) != 0);
    // If nothing is selected, the caret entry becomes the selection before the parent is told.
    if ((GetStyle() & LBS_EXTENDEDSEL) ? GetSelCount() == 0 : GetCurSel() < 0) {
        if (GetStyle() & LBS_EXTENDEDSEL) SetSel(caret, TRUE);
        else SetCurSel(caret);
    }
    NotifyCheckChange();
    return TRUE;
}

LRESULT CKTCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A quick second press on a box is one more press on it.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) return OnLButtonDown(message, wParam, lParam);
    if (message == WM_KEYDOWN && wParam == VK_SPACE && OnSpace()) return 0;
    // The key press has already done the work, so the character that follows it is dropped.
    if (message == WM_CHAR && wParam == ' ') return 0;
    return CKTListBox::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- accessibility

BOOL CKTCheckListBox::IsEntryChild(const VARIANT& child, int& index) const
{
    // Child ids start at 1, so id 3 is entry 2; id 0 is the list itself and goes to the base
    // class.
    if (child.vt != VT_I4 || child.lVal <= 0 || child.lVal > GetCount()) return FALSE;
    index = int(child.lVal) - 1;
    return TRUE;
}

HRESULT CKTCheckListBox::get_accRole(VARIANT child, VARIANT* role)
{
    int index = 0;
    if (role == nullptr || !IsEntryChild(child, index)) return CKTListBox::get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = IsRadioCheck(index) ? ROLE_SYSTEM_RADIOBUTTON : ROLE_SYSTEM_CHECKBUTTON;
    return S_OK;
}

HRESULT CKTCheckListBox::get_accState(VARIANT child, VARIANT* state)
{
    int index = 0;
    if (state == nullptr || !IsEntryChild(child, index)) return CKTListBox::get_accState(child, state);
    // The system's states of the entry (selection, focus), or none.
    if (FAILED(TKTInternalScrollBarWrapperWnd<CListBox>::get_accState(child, state)) || state->vt != VT_I4) {
        state->vt = VT_I4;
        state->lVal = 0;
    }
    // Check bits are added to the selection and focus bits, not put in their place.
    const int check = GetCheck(index);
    if (check == 1) state->lVal |= STATE_SYSTEM_CHECKED;
    if (check == 2) state->lVal |= STATE_SYSTEM_MIXED;
    if (!IsCheckEnabled(index)) state->lVal |= STATE_SYSTEM_UNAVAILABLE;
    return S_OK;
}

HRESULT CKTCheckListBox::get_accDefaultAction(VARIANT child, BSTR* action)
{
    int index = 0;
    if (action == nullptr || !IsEntryChild(child, index)) return CKTListBox::get_accDefaultAction(child, action);
    if (!CanToggle(index)) {
        *action = nullptr;
        // An entry the user cannot toggle has no default action: null text and S_FALSE.
        return S_FALSE;
    }
    // The action is named after the state it leads to, so a checked two-state box offers
    // "Uncheck".
    const int next = NextState(index);
    return KTAccessibleText(next == 0 ? "Uncheck" : next == 1 ? "Check" : "Mixed", action);
}

HRESULT CKTCheckListBox::accDoDefaultAction(VARIANT child)
{
    int index = 0;
    if (!IsEntryChild(child, index)) return CKTListBox::accDoDefaultAction(child);
    if (!CanToggle(index)) return S_OK;
    Toggle(index);
    // Watches the list across the notification; the entry is selected only if the window is still
    // there.
    const CWeakWnd self(this);
    NotifyCheckChange();
    if (!self) return S_OK;
    if (GetStyle() & kMultiSelection) SetSel(index, TRUE);
    else SetCurSel(index);
    return S_OK;
}

// A cell edited in place: the editor windows it makes over itself (a plain
// or masked edit, a drop-down list, a spin control), where they go, what
// the button, clicks and double clicks do, how the editor's text becomes
// the value again, and the key that started the edit.
#include <algorithm>
#include <cmath>

#include "platform/afxwin/CWnd.h"
#include "toolkit/controls/KTComboBox.h"
#include "toolkit/controls/KTEdit.h"
#include "toolkit/controls/KTMaskEdit.h"
#include "toolkit/controls/KTSpinButtonCtrl.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"
#include "toolkit/grid/KTGridWaitCursor.h"

namespace {

// PushChar uses this to decide whether a typed character may replace the cell's text. Booleans,
// dates and other types not listed go to its list handling or simply end the edit.
BOOL IsTextLikeValue(VARTYPE type)
{
    switch (type) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_BSTR: case VT_UI1: case VT_UI2: case VT_UI4:
    case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

// ---- editor text ----

CString CKTGridItem::GetEditorText() const
{
    // Stays empty when there is no live editor window, so callers cannot tell a missing editor
    // from a blank one.
    CString text;
    if (CWnd* editor = GetInPlaceWnd(); editor != nullptr && editor->GetSafeHwnd() != nullptr) editor->GetWindowText(text);
    return text;
}

void CKTGridItem::SetEditorText(LPCSTR text)
{
    if (CWnd* editor = GetInPlaceWnd(); editor != nullptr && editor->GetSafeHwnd() != nullptr) editor->SetWindowText(text);
}

// Returns the first option equal to the text, case included, or null. The position is saved before
// GetNext moves past it, so the result points at the match itself and callers can step on from
// there.
POSITION CKTGridItem::FindOption(const CString& text) const
{
    for (POSITION p = ReadEditOptions().m_lstOptions.GetHeadPosition(); p != nullptr;) {
        const POSITION at = p;
        if (ReadEditOptions().m_lstOptions.GetNext(p) == text) return at;
    }
    return nullptr;
}

// ---- starting and ending ----

BOOL CKTGridItem::OnEdit(DWORD reason)
{
    if (!m_bAllowEdit) return FALSE;
    // An item counts as having a list through its flag or through stored options alone. Either one
    // lets a read-only text start an edit that the next test would refuse.
    const BOOL hasList = (m_dwFlags & kFlagList) != 0 || !ReadEditOptions().m_lstOptions.IsEmpty();
    if (m_bReadOnlyText && (reason & 0x20000) != 0 && !hasList) return FALSE;
    CKTGridCtrl* grid = GetOwnerList();
    NotifyBeginEdit();
    CRect edit, spin;
    GetEditRects(edit, spin);
    BOOL setText = FALSE;
    CWnd* editor = CreateInPlaceEdit(edit, setText);
    // Stored before the grid callback and before the spin control is made, because
    // CreateSpinControl finds its buddy through GetInPlaceWnd and gives up without one.
    SetExtra(&CKTGridItemExtras::m_pWndInPlace, editor);
    if (editor == nullptr) return FALSE;
    if (grid != nullptr) grid->OnInplaceEditorCreated(this);
    CKTGestureConfig gestures;
    gestures.EnablePan(TRUE, 24);
    KTGetGestureManager().ApplyGestureConfig(editor->GetSafeHwnd(), gestures, FALSE);
    if (setText) editor->SetWindowText(FormatItem());
    if ((m_dwFlags & kFlagList) != 0 && grid != nullptr) {
        // Only the left, top and right edges matter here, since CreateCombo sets the bottom from
        // the drop-down height.
        CRect place = MergedBlock() != nullptr ? GetMergedRect() : m_Rect;
        place.left = edit.left - 4;
        CWnd* combo = CreateCombo(grid, place);
        SetExtra(&CKTGridItemExtras::m_pWndCombo, combo);
        if (combo != nullptr) {
            SetButtonFont();
            CRect closed;
            combo->GetWindowRect(closed);
            grid->ScreenToClient(closed);
            // The closed height is known only once the window exists and has its font, so the
            // combo is moved afterwards. Its bottom lands one pixel below the cell and the list
            // drops from there: with a cell bottom of 40 and a closed height of 21, the top
            // becomes 20 and the bottom 41.
            const CRect cell = MergedBlock() != nullptr ? GetMergedRect() : m_Rect;
            combo->SetWindowPos(nullptr, closed.left, cell.bottom + 1 - closed.Height(), 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The two boolean choices exist only for the duration of an edit.
            // DestroyInPlaceEditors empties the lists again, otherwise each new edit would add
            // another pair.
            if (m_varValue.vt == VT_BOOL) {
                AddOption(grid->m_strTrue, 1);
                AddOption(grid->m_strFalse, 0);
            }
            // Texts and data are parallel lists walked together. If the data list is shorter, its
            // position becomes null and the remaining options get 0.
            POSITION data = ReadEditOptions().m_lstOptionData.GetHeadPosition();
            int index = 0;
            for (POSITION p = ReadEditOptions().m_lstOptions.GetHeadPosition(); p != nullptr; ++index)
                AddComboOption(index, ReadEditOptions().m_lstOptions.GetNext(p), data != nullptr ? ReadEditOptions().m_lstOptionData.GetNext(data) : 0);
        }
    }
    if ((m_dwFlags & kFlagSpin) != 0) SetExtra(&CKTGridItemExtras::m_pWndSpin, CreateSpinControl(spin));
    SetEditorFont();
    GetInPlaceWnd()->SetFocus();
    m_bInPlaceEdit = TRUE;
    return TRUE;
}

// Supplies the plain editor as an object without a window. CreateInPlaceEdit creates the window
// and deletes the object if that fails.
CEdit* CKTGridItem::CreateEditCtrl()
{
    return new CKTEdit;
}

CWnd* CKTGridItem::CreateInPlaceEdit(CRect rect, BOOL& setText)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr || grid->GetSafeHwnd() == nullptr) return nullptr;
    // The replacement is stored in the item itself rather than just shown, and this happens before
    // the editor window is created.
    if (m_varValue.vt == VT_EMPTY) {
        VARIANT empty;
        VariantInit(&empty);
        VariantSetUtf8(&empty, "");
        StoreValue(empty);
    }
    CEdit* editor = nullptr;
    // Any one of the three settings selects the masked editor, but the mask is switched on only
    // when mask and template are both given. Valid characters alone restrict typing without a
    // mask.
    if (!ReadEditOptions().m_strEditMask.IsEmpty() || !ReadEditOptions().m_strEditTemplate.IsEmpty() || !ReadEditOptions().m_strValidChars.IsEmpty()) {
        auto* masked = new CKTMaskEdit;
        if (!ReadEditOptions().m_strEditMask.IsEmpty() && !ReadEditOptions().m_strEditTemplate.IsEmpty()) masked->EnableMask(ReadEditOptions().m_strEditMask, ReadEditOptions().m_strEditTemplate, ' ');
        if (!ReadEditOptions().m_strValidChars.IsEmpty()) masked->SetValidChars(ReadEditOptions().m_strValidChars);
        masked->m_bGetMaskedCharsOnly = FALSE;
        editor = masked;
    } else {
        editor = CreateEditCtrl();
    }
    const int align = GetAlignment();
    DWORD style = WS_CHILD | ES_AUTOVSCROLL;
    if (!grid->m_bHiddenEditors) style |= WS_VISIBLE;
    if (m_dwFlags & kFlagMultiLine) style |= ES_MULTILINE;
    // Horizontal scrolling is left out for merged cells and for items that are both multi-line and
    // word-wrapped. A multi-line edit control wraps its lines only without this style, so
    // multi-line alone still scrolls sideways.
    if (MergedBlock() == nullptr && (m_dwFlags & (kFlagMultiLine | kFlagWordWrap)) != (kFlagMultiLine | kFlagWordWrap))
        style |= ES_AUTOHSCROLL;
    const BOOL readOnly = !m_bEnabled || !m_bAllowEdit || m_bReadOnlyText;
    if (readOnly) style |= ES_READONLY;
    if (align == 1) style |= ES_RIGHT;
    if (align == 2) style |= ES_CENTER;
    // Until Create succeeds the object belongs to this method. On failure it is deleted and
    // setText keeps the caller's value.
    if (!editor->Create(style, rect, grid, kKTGridInplaceEditId)) {
        delete editor;
        return nullptr;
    }
    if (readOnly) editor->SendMessage(EM_SETREADONLY, TRUE);
    setText = TRUE;
    return editor;
}

// Works out the editor's rectangle in grid coordinates by narrowing the cell step by step, then
// cuts the spin control from its right end. The order matters: the spin control takes its right
// edge from the edit after the button has been allowed for.
void CKTGridItem::GetEditRects(CRect& edit, CRect& spin)
{
    CKTGridCtrl* grid = GetOwnerList();
    edit = m_Rect;
    if (grid == nullptr) {
        spin.SetRectEmpty();
        return;
    }
    // A merged block can reach above or below the visible list area, so its top and bottom are
    // clipped here. Left and right are clipped further down for every cell.
    if (MergedBlock() != nullptr) {
        edit = GetMergedRect();
        edit.top = std::max(edit.top, grid->m_rectList.top);
        edit.bottom = std::min(edit.bottom, grid->m_rectList.bottom);
    }
    // An overflow edge replaces the cell's edge only when positive; zero or less keeps the cell's
    // own. This comes before the horizontal clipping so that a widened editor still stays inside
    // the list.
    if (grid->IsCustomEditBoundsEnabled()) {
        if (GetOverflowRight() > 0) edit.right = GetOverflowRight();
        if (GetOverflowLeft() > 0) edit.left = GetOverflowLeft();
    }
    edit.left = std::max(edit.left, grid->m_rectList.left);
    edit.right = std::min(edit.right, grid->m_rectList.right);
    const int margin = grid->ScaleForWindow(grid->GetTextMargin());
    edit.DeflateRect(0, margin);
    if (m_iImage >= 0) edit.left += grid->GetItemImageSize().cx;
    // Only the part of the text margin not covered by m_nEditLeftMargin is added: a margin of 5
    // with a left margin of 2 moves the edge by 3. The right edge is treated alike when there is
    // no button.
    edit.left += margin - grid->m_nEditLeftMargin;
    // Single-line editors are shifted down to follow the vertical alignment. With m_nEditTopOffset
    // at 4, top-aligned text moves by 0, the default by 4 and bottom-aligned by 8; the bottom flag
    // wins if both are set.
    if ((m_dwFlags & kFlagMultiLine) == 0) {
        if ((m_dwFlags & kFlagBottom) != 0)
            edit.top += 2 * grid->m_nEditTopOffset;
        else if ((m_dwFlags & kFlagTop) == 0)
            edit.top += grid->m_nEditTopOffset;
    }
    if (HasButton()) {
        // The button rectangle is refreshed first because the next line reads its left edge.
        // Taking the minimum means a button can only shorten the editor.
        AdjustButtonRect();
        edit.right = std::min<int>(edit.right, GetButtonRect().left - 1);
    } else {
        edit.right += grid->m_nEditRightMargin - margin;
    }
    spin.SetRectEmpty();
    // The spin control sits inside the space already given to the editor. If the edit ends at 100
    // and the button width is 16, the spin control spans 84 to 100 and the edit now ends at 84.
    // Vertically, a cell from 20 to 40 gives 22 to 39.
    if (m_dwFlags & kFlagSpin) {
        spin = m_Rect;
        spin.right = edit.right;
        spin.left = spin.right - GetButtonWidth();
        spin.top += 1;
        spin.DeflateRect(0, 1);
        edit.right = std::min(edit.right, spin.left);
    }
}

int CKTGridItem::GetButtonWidth() const
{
    CKTGridCtrl* grid = GetOwnerList();
    return grid != nullptr ? grid->m_nCheckBoxWidth : 0;
}

// Makes the combo without WS_VISIBLE, so its closed box does not cover the cell. For a drop-down
// combo the creation height includes the list, which is why the bottom comes from
// m_nDropDownHeight. The configured width is a minimum: a wider cell keeps its width.
CWnd* CKTGridItem::CreateCombo(CWnd* parent, CRect rect)
{
    CKTGridCtrl* grid = GetOwnerList();
    rect.right = std::max<int>(rect.right, rect.left + ReadEditOptions().m_nDropDownWidth);
    rect.bottom = rect.top + ReadEditOptions().m_nDropDownHeight;
    auto* combo = new CKTComboBox;
    DWORD style = WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST;
    if (grid != nullptr && grid->m_bControlVMMode) {
        combo->m_bVisualManagerStyle = TRUE;
        // Owner-drawn combos keep their strings only with CBS_HASSTRINGS. Without it the exact
        // search in OnClickButton and the text fetch in OnSelectCombo would not work on text.
        style |= CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    }
    if (!combo->Create(style, rect, parent, kKTGridInplaceComboId)) {
        delete combo;
        return nullptr;
    }
    return combo;
}

// The index is ignored because the combo is unsorted and CB_ADDSTRING appends, so entries keep the
// order of the option list. Returns the new entry's position, or -1 without a combo window.
int CKTGridItem::AddComboOption(int /*index*/, LPCSTR text, DWORD_PTR data)
{
    CWnd* combo = GetInPlaceCombo();
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr) return -1;
    const int at = static_cast<int>(combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    if (data != 0) combo->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(data));
    return at;
}

CWnd* CKTGridItem::CreateSpinControl(CRect rect)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (grid == nullptr || GetInPlaceWnd() == nullptr) return nullptr;
    auto* spin = new CKTSpinButtonCtrl;
    DWORD style = WS_CHILD | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
    if (!grid->m_bHiddenEditors) style |= WS_VISIBLE;
    if (!spin->Create(style, rect, grid, kKTGridInplaceEditId)) {
        delete spin;
        return nullptr;
    }
    // With UDS_SETBUDDYINT the control writes its number straight into the editor's text, so a
    // spin step reaches the value through OnUpdateValue like typed text.
    spin->SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetInPlaceWnd()->GetSafeHwnd()));
    spin->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    spin->m_bVisualManagerStyle = grid->m_bControlVMMode;
    // Minimum and maximum both 0 mean that no range was set, and the control keeps its default. A
    // range of 0 to 10 or 5 to 5 is applied.
    if (ReadEditOptions().m_nMinValue != 0 || ReadEditOptions().m_nMinValue != ReadEditOptions().m_nMaxValue)
        spin->SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(ReadEditOptions().m_nMinValue), static_cast<LPARAM>(ReadEditOptions().m_nMaxValue));
    return spin;
}

// Closes the editors without committing their text, so OnUpdateValue has to run first if the text
// is to be kept. The edit flag is cleared before the windows go, and the grid is told last, when
// no editor is left.
BOOL CKTGridItem::OnEndEdit()
{
    m_bInPlaceEdit = FALSE;
    m_bButtonIsDown = FALSE;
    DestroyInPlaceEditors();
    NotifyEndEdit();
    return TRUE;
}

void CKTGridItem::DestroyInPlaceEditors()
{
    for (CWnd* CKTGridItemExtras::*window :
         {&CKTGridItemExtras::m_pWndCombo, &CKTGridItemExtras::m_pWndInPlace, &CKTGridItemExtras::m_pWndSpin}) {
        // Checked again on every pass, since destroying a window sends messages that can run other
        // code in between.
        if (m_pExtras == nullptr || (*m_pExtras).*window == nullptr) continue;
        CWnd* doomed = (*m_pExtras).*window;
        (*m_pExtras).*window = nullptr;  // a focus message raised by the destruction finds no editor
        if (doomed->GetSafeHwnd() != nullptr) doomed->DestroyWindow();
        delete doomed;
    }
    if (m_varValue.vt == VT_BOOL && m_pEditOptions != nullptr) {
        m_pEditOptions->m_lstOptions.RemoveAll();
        m_pEditOptions->m_lstOptionData.RemoveAll();
    }
}

void CKTGridItem::NotifyBeginEdit()
{
    if (CKTGridCtrl* grid = GetOwnerList(); grid != nullptr && grid->GetSafeHwnd() != nullptr)
        grid->OnBeginInplaceEdit(this);
}

void CKTGridItem::NotifyEndEdit()
{
    if (CKTGridCtrl* grid = GetOwnerList(); grid != nullptr && grid->GetSafeHwnd() != nullptr)
        grid->OnEndInplaceEdit(this);
}

// ---- button, clicks and the list ----

void CKTGridItem::DoClickButton(CPoint point)
{
    // A wait cursor for the button action when the grid asks for one.
    const CKTGridWaitCursor wait(GetOwnerList() == nullptr || GetOwnerList()->m_bWaitCursor);
    const CString before = GetLabel();
    OnClickButton(point);
    if (FormatItem() != before) OnValueChanged();
}

// Opens the list with the editor's current text preselected. The button stays marked as down until
// OnEndEdit clears it.
void CKTGridItem::OnClickButton(CPoint /*point*/)
{
    CWnd* combo = GetInPlaceCombo();
    if (combo == nullptr || !m_bEnabled || GetInPlaceWnd() == nullptr) return;
    m_bButtonIsDown = TRUE;
    Redraw();
    const CString text = GetEditorText();
    // Starting at -1 searches the whole list, ignoring case. A miss returns CB_ERR, which is also
    // -1, and passing that to CB_SETCURSEL clears the selection.
    const LRESULT found = combo->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
    combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(found));
    combo->SetFocus();
    combo->SendMessage(CB_SHOWDROPDOWN, TRUE);
}

BOOL CKTGridItem::OnClickValue(UINT message, CPoint point)
{
    // FALSE tells the caller that no editor took the click; every later path reports it as
    // handled.
    if (GetInPlaceWnd() == nullptr || GetInPlaceWnd()->GetSafeHwnd() == nullptr) return FALSE;
    CKTGridCtrl* grid = GetOwnerList();
    if (CWnd* spinner = GetInPlaceSpin(); spinner != nullptr && spinner->GetSafeHwnd() != nullptr && grid != nullptr) {
        CRect spin;
        spinner->GetClientRect(spin);
        // The spin control's area is converted to grid coordinates for the hit test, then the
        // point is converted the other way because mouse messages carry coordinates of the
        // receiving window.
        spinner->MapWindowPoints(grid, spin);
        if (spin.PtInRect(point)) {
            CPoint local = point;
            grid->MapWindowPoints(spinner, &local, 1);
            spinner->SendMessage(message, 0, MAKELPARAM(local.x, local.y));
            return TRUE;
        }
    }
    // Here the click is consumed without being forwarded, because an edit control that receives a
    // button press moves its caret and drops any selection.
    if (grid != nullptr && (grid->m_dwBeginEditReason & 0x8000) != 0 &&
        grid->GetEditSelFlags(this, grid->m_dwBeginEditReason) != 0)
        return TRUE;
    CPoint local = point;
    if (grid != nullptr) grid->MapWindowPoints(GetInPlaceWnd(), &local, 1);
    GetInPlaceWnd()->SendMessage(message, 0, MAKELPARAM(local.x, local.y));
    return TRUE;
}

BOOL CKTGridItem::OnDblClk(CPoint /*point*/)
{
    if (GetInPlaceWnd() == nullptr || GetInPlaceWnd()->GetSafeHwnd() == nullptr) return FALSE;
    // With several options a double click steps to the next one and wraps at the end: for A, B, C,
    // the text B becomes C and C becomes A. Text that is not an option leaves everything unchanged
    // and returns FALSE.
    if (ReadEditOptions().m_lstOptions.GetCount() > 1 && m_bEnabled) {
        POSITION at = FindOption(GetEditorText());
        if (at == nullptr) return FALSE;
        ReadEditOptions().m_lstOptions.GetNext(at);
        SetEditorText(at != nullptr ? ReadEditOptions().m_lstOptions.GetAt(at) : ReadEditOptions().m_lstOptions.GetHead());
        OnUpdateValue();
        return TRUE;
    }
    // Reached with at most one option, or when disabled, so there is nothing to step through and
    // the list is opened instead. The point (-1, -1) stands for no mouse position.
    if (m_bEnabled && (m_dwFlags & kFlagList) != 0) {
        DoClickButton(CPoint(-1, -1));
        return TRUE;
    }
    return FALSE;
}

void CKTGridItem::OnSelectCombo()
{
    CWnd* combo = GetInPlaceCombo();
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr) return;
    const int selected = static_cast<int>(combo->SendMessage(CB_GETCURSEL));
    if (selected < 0) return;
    const int length = static_cast<int>(combo->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(selected)));
    CString text;
    // The reported length excludes the terminating null, hence the extra character in the buffer.
    // ReleaseBuffer then sets the string's length from what was written. An empty entry skips this
    // and commits empty text.
    if (length > 0) {
        combo->SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(selected),
                           reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
        text.ReleaseBuffer();
    }
    SetEditorText(text);
    OnUpdateValue();
}

// A list with a single option does not count, since there is nothing else to choose. PushChar
// relies on this to keep typed characters out of such editors.
BOOL CKTGridItem::IsListOnly() const
{
    return (m_dwFlags & kFlagList) != 0 && ReadEditOptions().m_lstOptions.GetCount() > 1 && m_bReadOnlyText;
}

BOOL CKTGridItem::IsDroppedDown() const
{
    CWnd* combo = GetInPlaceCombo();
    return combo != nullptr && combo->GetSafeHwnd() != nullptr && combo->SendMessage(CB_GETDROPPEDSTATE) != 0;
}

// ---- committing and the starting key ----

BOOL CKTGridItem::OnUpdateValue()
{
    const CString typed = GetEditorText();
    // Unchanged text is not parsed, so a value with more digits than it displays is not cut down:
    // 1.2345 shown as 1.23 stays 1.2345.
    if (typed == FormatValue()) return TRUE;
    // In a merged block the value is kept by the anchor item, so permission, parsing and the
    // change notice all go through it. A refused update still returns TRUE; FALSE means only that
    // the text could not be parsed.
    CKTGridItem* target = GetMergedAnchorItem();
    if (!target->CanUpdateValue()) return TRUE;
    const BOOL parsed = target->ParseText(typed);
    if (parsed) target->OnItemChanged();
    return parsed;
}

// Handles the key that started the edit. TRUE means the editor stays open for typing; FALSE means
// the edit was ended here, or that a list-only item used the key and remains open with its list
// closed.
BOOL CKTGridItem::PushChar(UINT ch)
{
    CKTGridCtrl* grid = GetOwnerList();
    if (IsTextLikeValue(m_varValue.vt) && m_bEnabled && m_bAllowEdit && !IsListOnly()) {
        if (ch == VK_RETURN && grid != nullptr && !grid->m_bEnterReplaces) {
            grid->SetEditSel(grid->GetEditSelFlags(this, 0x10));
        } else if (CWnd* editor = GetInPlaceWnd(); editor != nullptr && editor->GetSafeHwnd() != nullptr) {
            // Clearing first makes the character replace the old text instead of joining it:
            // typing 7 over 125 leaves 7.
            editor->SetWindowText("");
            editor->SendMessage(WM_CHAR, static_cast<WPARAM>(ch));
        }
        return TRUE;
    }
    if (m_bAllowEdit && !IsListOnly()) {
        // nothing to do with the key: the edit ends below
    } else if (ch == ' ') {
        OnDblClk(CPoint(-1, -1));
    } else if (!ReadEditOptions().m_lstOptions.IsEmpty()) {
        // The search begins after the current option so that repeating a key walks through the
        // matches. With Red, Rose, Blue and Red current, R picks Rose, and R again passes Blue and
        // returns to Red. Unknown text or a single option starts at the head.
        POSITION start = ReadEditOptions().m_lstOptions.GetCount() > 1 ? FindOption(GetEditorText()) : nullptr;
        if (start != nullptr) ReadEditOptions().m_lstOptions.GetNext(start);
        if (start == nullptr) start = ReadEditOptions().m_lstOptions.GetHeadPosition();
        POSITION p = start;
        // Counting the steps bounds the wrapping search: each option is tried once, the current
        // one last, and without a match the text stays as it was.
        for (INT_PTR n = 0; n < ReadEditOptions().m_lstOptions.GetCount(); ++n) {
            const CString& option = ReadEditOptions().m_lstOptions.GetAt(p);
            if (MatchesFirstChar(ch, option)) {
                SetEditorText(option);
                OnUpdateValue();
                break;
            }
            ReadEditOptions().m_lstOptions.GetNext(p);
            if (p == nullptr) p = ReadEditOptions().m_lstOptions.GetHeadPosition();
        }
        if (IsListOnly() && !IsDroppedDown()) return FALSE;
    }
    OnEndEdit();
    // Capture is released only if this grid holds it, so another window's mouse capture is left
    // alone.
    if (grid != nullptr && grid->GetSafeHwnd() != nullptr && ::GetCapture() == grid->GetSafeHwnd()) ::ReleaseCapture();
    return FALSE;
}

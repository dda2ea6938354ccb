/*
 * Keeps a combo box usable as a toolbar button whether or not its windows exist. m_items, m_data,
 * m_iSelIndex and m_strEdit hold the content; OnAttachToParent builds the windows from them, and
 * ReadItemsFromWindow brings the list back before it is saved or the windows are rebuilt. User
 * input arrives in NotifyCommand, which updates these fields and passes text or selection on to
 * the other buttons of the same command. Because setting a window's text raises further
 * notifications, m_bSettingComboText, m_bInEditChange and the comparison in SetText stop the
 * echoes. CalcSize records the orientation in m_bHorz, which AdjustRect, Show and OnClick then
 * rely on.
 */
#include "toolkit/toolbars/KTToolbarComboBoxButton.h"

#include <algorithm>

#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/mfc/Archive.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTButtonArchive.h"
#include "toolkit/toolbars/KTComboEdit.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTHostedControlColors.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

IMPLEMENT_SERIAL(CKTToolbarComboBoxButton, CKTToolbarButton, 1)

BOOL CKTToolbarComboBoxButton::s_bFlat = TRUE;
BOOL CKTToolbarComboBoxButton::s_bThemedControl = TRUE;

namespace {

// The edit part's own change (EN_CHANGE) reaches the button through the bar.
constexpr UINT kEditPartChange = 0x300;
// These equal the Win32 CBN_ notification codes. A code not listed, such as drop-down or close-up,
// ends in the default branch of NotifyCommand.
constexpr UINT kSelChange = 1, kSetFocus = 3, kKillFocus = 4, kEditChange = 5, kEditUpdate = 6, kSelEndOk = 9;

int ScreenScaled(int value) { return KTGetGlobalUtils().ScaleIntForWindow(value, nullptr); }

// Role and state values as Microsoft Active Accessibility defines them; FillAccData hands them out
// unchanged, so they must not be renumbered.
constexpr int kComboRoleComboBox = 46, kComboRoleDropList = 47;
constexpr int kComboStateUnavailable = 0x1, kComboStateFocused = 0x4, kComboStateExpanded = 0x200, kComboStateCollapsed = 0x400;
constexpr int kComboStateInvisible = 0x8000, kComboStateFocusable = 0x100000;

}  // namespace

CKTToolbarComboBoxButton::CKTToolbarComboBoxButton()
    : m_nDropDownHeight(ScreenScaled(kDefaultWidth)), m_iWidth(ScreenScaled(kDefaultWidth))
{
}

// The child, visible and scroll bar bits are added to whatever the caller passes, so a bare combo
// type such as 0x3 is enough. A width of zero or less falls back to the default of 150, scaled for
// the screen.
CKTToolbarComboBoxButton::CKTToolbarComboBoxButton(UINT command, int image, DWORD style, int width)
    : CKTToolbarButton(command, image, nullptr, FALSE, FALSE), m_nDropDownHeight(ScreenScaled(kDefaultWidth)),
      m_dwStyle(style | kAddedStyle), m_iWidth(width > 0 ? width : ScreenScaled(kDefaultWidth))
{
}

// OnClearItemData is not called from here, and a virtual call would no longer reach a derived
// class anyway. A derived class whose item data owns something has to release it in its own
// destructor.
CKTToolbarComboBoxButton::~CKTToolbarComboBoxButton() { DestroyWindows(); }

void CKTToolbarComboBoxButton::DestroyWindows()
{
    // Either window may already be gone while its C++ object remains, so the handle is tested
    // separately and the object is deleted in both cases. Clearing the pointers makes a second
    // call harmless and lets OnAttachToParent create new windows.
    if (m_pWndEdit != nullptr) {
        if (m_pWndEdit->GetSafeHwnd() != nullptr) m_pWndEdit->DestroyWindow();
        delete m_pWndEdit;
        m_pWndEdit = nullptr;
    }
    if (m_pWndCombo != nullptr) {
        if (m_pWndCombo->GetSafeHwnd() != nullptr) m_pWndCombo->DestroyWindow();
        delete m_pWndCombo;
        m_pWndCombo = nullptr;
    }
}

// This is the combo's handle even in the flat look, where that window is hidden and the edit is
// the one on screen.
HWND CKTToolbarComboBoxButton::GetHwnd() const { return m_pWndCombo != nullptr ? m_pWndCombo->GetSafeHwnd() : nullptr; }

// ---- items ----

int CKTToolbarComboBoxButton::FindItem(LPCSTR text) const
{
    // Null is searched for as an empty string. The first match wins, and case does not matter.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].CompareNoCase(text != nullptr ? text : "") == 0) return int(i);
    return -1;
}

INT_PTR CKTToolbarComboBoxButton::AddItem(LPCSTR text, DWORD_PTR data)
{
    if (text == nullptr) return -1;
    // The first text given to a button without any becomes the text it shows.
    if (m_strEdit.IsEmpty()) SetText(text);
    if (FindItem(text) < 0) {
        m_items.emplace_back(text);
        m_data.push_back(data);
    }
    if (m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr) {
        // The window is searched separately from m_items, because it may hold strings that were
        // added to it directly; this way a string is not listed twice.
        int index = m_pWndCombo->FindStringExact(-1, text);
        if (index == CB_ERR) index = m_pWndCombo->AddString(text);
        m_pWndCombo->SetCurSel(index);
        m_pWndCombo->SetItemData(index, data);
        // A start of -1 removes the highlight that selecting an item leaves on the combo's text.
        m_pWndCombo->SetEditSel(-1, 0);
    }
    return GetCount() - 1;
}

INT_PTR CKTToolbarComboBoxButton::AddSortedItem(LPCSTR text, DWORD_PTR data)
{
    if (text == nullptr) return -1;
    if (m_strEdit.IsEmpty()) SetText(text);
    if (FindItem(text) >= 0) return GetCount() - 1;
    // The scan stops at the first larger item, so it relies on the list already being in
    // CompareItems order; equal items are passed over. With "Arial" and "Times" in the list,
    // "Courier" passes the first, stops at the second and gets index 1. The default comparison
    // heeds case, although the duplicate test above does not.
    size_t at = 0;
    while (at < m_items.size() && CompareItems(text, m_items[at]) >= 0) ++at;
    m_items.insert(m_items.begin() + ptrdiff_t(at), CString(text));
    m_data.insert(m_data.begin() + ptrdiff_t(at), data);
    if (m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr) {
        // InsertString is used rather than AddString because it keeps the given position even in a
        // combo with the sort style, so the window's indexes still match m_items.
        const int index = m_pWndCombo->InsertString(int(at), text);
        m_pWndCombo->SetCurSel(index);
        m_pWndCombo->SetItemData(index, data);
        m_pWndCombo->SetEditSel(-1, 0);
    }
    return at == m_items.size() - 1 ? GetCount() - 1 : INT_PTR(at);
}

LPCSTR CKTToolbarComboBoxButton::GetItem(int index) const
{
    // For -1 the window's live selection comes first, since it can differ from m_iSelIndex while
    // the user moves through the open list. The returned pointer refers to the string inside
    // m_items and is good only until the items change.
    if (index == -1)
        index = m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr ? m_pWndCombo->GetCurSel() : m_iSelIndex;
    return index >= 0 && size_t(index) < m_items.size() ? m_items[size_t(index)].GetString() : nullptr;
}

DWORD_PTR CKTToolbarComboBoxButton::GetItemData(int index) const
{
    const BOOL window = m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr;
    if (index == -1) index = window ? m_pWndCombo->GetCurSel() : m_iSelIndex;
    // No selection gives 0, which a caller cannot tell apart from an item whose data is 0.
    if (index < 0) return 0;
    if (window) return m_pWndCombo->GetItemData(index);
    return size_t(index) < m_data.size() ? m_data[size_t(index)] : 0;
}

void CKTToolbarComboBoxButton::SetText(LPCSTR text)
{
    m_strEdit = text != nullptr ? text : "";
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) {
        CString shown;
        m_pWndEdit->GetWindowText(shown);
        // Setting an edit's text raises EN_CHANGE, which would come back through NotifyCommand and
        // spread to the other buttons again. Skipping equal text ends that circle and leaves the
        // caret alone while the user types.
        if (shown != m_strEdit) m_pWndEdit->SetWindowText(m_strEdit);
    }
}

void CKTToolbarComboBoxButton::SetPrompt(LPCSTR prompt, COLORREF colour)
{
    m_strPrompt = prompt != nullptr ? prompt : "";
    m_clrPrompt = colour;
    // Only the edit is repainted here; without one, a new prompt appears when the bar next paints
    // the button.
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) m_pWndEdit->Invalidate();
}

COLORREF CKTToolbarComboBoxButton::PromptTextColor() const
{
    return m_clrPrompt != COLORREF(-1) ? m_clrPrompt : CKTVisualManager::Current()->GetLightTextColor();
}

// Records the index and, if there is a window, brings text and combo into line with it. Any
// negative index clears the selection, and one past the end is refused with nothing changed.
// Without a window only the index is kept, and OnAttachToParent later takes the text from it.
BOOL CKTToolbarComboBoxButton::SelectItem(int index, BOOL notify)
{
    if (index >= int(m_items.size())) return FALSE;
    m_iSelIndex = std::max(index, -1);
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr) return TRUE;
    SetText(m_iSelIndex >= 0 ? m_items[size_t(m_iSelIndex)].GetString() : "");
    // A combo that already has this selection returns here, so notify has an effect only on a real
    // change.
    if (m_pWndCombo->GetCurSel() == m_iSelIndex) return TRUE;
    // SetCurSel returns CB_ERR for -1 even when clearing worked, so the result counts as a failure
    // only for a real index.
    if (m_pWndCombo->SetCurSel(m_iSelIndex) == CB_ERR && m_iSelIndex >= 0) return FALSE;
    // A combo sends no notification for a selection made by code, so the one a user's choice would
    // cause is played here. After clearing, NotifyCommand finds no selection and stops.
    if (notify) NotifyCommand(kSelEndOk);
    return TRUE;
}

// ---- windows ----

CKTComboBox* CKTToolbarComboBoxButton::CreateCombo(CWnd* parent, const CRect& rect)
{
    auto* combo = new CKTComboBox;
    if (s_bThemedControl) combo->m_bVisualManagerStyle = TRUE;
    // The command serves as the control id, so the notifications of the window carry the button's
    // command. On success the caller owns the object, which an override has to respect too.
    if (!combo->Create(m_dwStyle | (s_bThemedControl ? kThemedStyle : 0), rect, parent, m_nID)) {
        delete combo;
        return nullptr;
    }
    return combo;
}

CKTComboEdit* CKTToolbarComboBoxButton::CreateEdit(CWnd* parent, const CRect& rect, DWORD style)
{
    auto* edit = new CKTComboEdit(*this);
    // Edit and combo share one control id. NotifyCommand tells them apart by the code alone: 0x300
    // comes from the edit, the small codes from the combo.
    if (!edit->Create(style, rect, parent, m_nID)) {
        delete edit;
        return nullptr;
    }
    return edit;
}

// Makes the windows for a new parent, or leaves them alone if they already belong to it. With a
// null parent the old windows are still destroyed, and the button lives on with its stored items
// only.
void CKTToolbarComboBoxButton::OnAttachToParent(CWnd* parent)
{
    CKTToolbarButton::OnAttachToParent(parent);
    if (m_pWndCombo != nullptr) {
        if (m_pWndCombo->GetSafeHwnd() != nullptr && m_pWndCombo->GetParent() == parent) return;
        DestroyWindows();
    }
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return;
    const BOOL enabled = !KTToolBarClass::IsCustomizeMode() && (m_nStyle & kDisabled) == 0;
    CRect rect = Rect();
    rect.DeflateRect(2, 0);
    // The height given to a combo covers the closed field and the open list together, so the
    // rectangle is far taller than the button.
    rect.bottom = rect.top + m_nDropDownHeight;
    m_pWndCombo = CreateCombo(parent, rect);
    if (m_pWndCombo == nullptr) return;
    m_pWndCombo->EnableWindow(enabled);
    CFont& font = KTGetGlobalUtils().GetRegularFont(parent->GetSafeHwnd());
    if (s_bFlat && HasEditField()) {
        const DWORD editStyle = (m_dwStyle & WS_TABSTOP) | WS_CHILD | WS_VISIBLE | ES_WANTRETURN | ES_AUTOHSCROLL;
        m_pWndEdit = CreateEdit(parent, rect, editStyle);
        if (m_pWndEdit == nullptr) return;
        m_pWndEdit->SetFont(&font);
        if (auto* bar = dynamic_cast<CKTToolBar*>(parent)) m_pWndEdit->SetOwner(bar->GetOwner());
        m_pWndEdit->EnableWindow(enabled);
    }
    // Comes after both windows are created, because the edit's presence changes the height of the
    // field and the edit is placed in the same call.
    AdjustRect();
    m_pWndCombo->SetFont(&font);
    // An override of CreateCombo may return a window that is already filled. Its content then
    // replaces the stored items and selection; an empty window is filled from them instead.
    if (m_pWndCombo->GetCount() == 0) {
        FillWindowFromItems();
    } else {
        ReadItemsFromWindow();
        m_iSelIndex = m_pWndCombo->GetCurSel();
    }
    if (m_iSelIndex >= 0 && size_t(m_iSelIndex) < m_items.size()) {
        m_strEdit = m_items[size_t(m_iSelIndex)];
        // The combo's text goes through SetComboText so that the resulting change report is not
        // taken for typing.
        SetComboText(m_strEdit);
        SetText(m_strEdit);
    } else if (m_pWndEdit != nullptr) {
        // With no valid selection, text that matches no item is still put back into the new edit.
        SetText(m_strEdit);
    }
}

// Needs an existing combo window and an m_data at least as long as m_items, as the two are walked
// with one index.
void CKTToolbarComboBoxButton::FillWindowFromItems()
{
    m_pWndCombo->ResetContent();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const int index = m_pWndCombo->AddString(m_items[i]);
        m_pWndCombo->SetItemData(index, m_data[i]);
    }
    if (m_iSelIndex >= 0) m_pWndCombo->SetCurSel(m_iSelIndex);
}

void CKTToolbarComboBoxButton::ReadItemsFromWindow()
{
    m_items.clear();
    // The hook runs while m_data still holds the old values but m_items is already empty, so an
    // override must work from m_data alone and not pair the two by index.
    OnClearItemData();
    m_data.clear();
    for (int i = 0; i < m_pWndCombo->GetCount(); ++i) {
        CString text;
        m_pWndCombo->GetLBText(i, text);
        m_items.push_back(text);
        m_data.push_back(m_pWndCombo->GetItemData(i));
    }
}

// Finds the height of the closed field, which the window rectangle does not reliably give. The
// drop button's height is taken with its top gap counted above and below: a button from 2 to 20
// gives 18 + 2 * 2 = 22. In black high contrast, or if the button has no height, text height plus
// 6 is used, capped at the window's height.
int CKTToolbarComboBoxButton::ComboHeight() const
{
    CRect window;
    m_pWndCombo->GetWindowRect(window);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!KTGetGlobalData().bIsBlackHighContrast && m_pWndCombo->GetComboBoxInfo(&info)) {
        const int height = info.rcButton.bottom - info.rcButton.top;
        if (height > 0) return height + 2 * info.rcButton.top;
    }
    return std::min<int>(window.Height(), KTGetGlobalUtils().GetTextHeight(m_pWndCombo->GetSafeHwnd()) + 6);
}

// Places the combo and the edit inside the button's rectangle and works out the field and drop
// button rectangles, in the parent's client coordinates. On a vertical bar, or with no window or
// area, both rectangles become empty.
void CKTToolbarComboBoxButton::AdjustRect()
{
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr || Rect().IsRectEmpty() || !m_bHorz) {
        m_rectCombo.SetRectEmpty();
        m_rectButton.SetRectEmpty();
        return;
    }
    CWnd* parent = m_pWndCombo->GetParent();
    const int margin = std::max<int>(KTGetGlobalUtils().ScaleIntForWindow(1, parent->GetSafeHwnd()),
                                     CKTVisualManager::Current()->GetToolbarControlMargin(parent).cx / 2);
    CRect rect = Rect();
    // The drop-down height is passed again, since a smaller value would shorten the open list and
    // not the field.
    m_pWndCombo->SetWindowPos(nullptr, rect.left + margin, rect.top, rect.Width() - 2 * margin, m_nDropDownHeight,
                              SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndCombo->SetEditSel(-1, 0);
    m_pWndCombo->GetWindowRect(m_rectCombo);
    parent->ScreenToClient(m_rectCombo);
    m_rectCombo.bottom = m_rectCombo.top + ComboHeight();
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) {
        // With a separate edit the hidden combo's own height no longer matters: the field is as
        // tall as the edit's text plus 4, and at least as tall as the bar's buttons.
        int height = KTGetGlobalUtils().GetTextHeight(m_pWndEdit->GetSafeHwnd()) + 4;
        if (auto* bar = dynamic_cast<CKTToolBar*>(parent)) height = std::max<int>(height, bar->CurrentButtonSize().cy);
        m_rectCombo.top = rect.top;
        m_rectCombo.bottom = rect.top + height;
    }
    if (!s_bFlat) {
        m_rectButton.SetRectEmpty();
        return;
    }
    m_rectButton = m_rectCombo;
    m_rectButton.left = m_rectButton.right - 2 * CMenuGlyphs::GlyphSize().cx;
    m_rectButton.DeflateRect(2, 2);
    // The button is one pixel wider than the field on each side. With a margin of 1, a button from
    // 10 to 160 gives a combo from 11 to 159 and so a button from 10 to 160 again.
    CRect button(m_rectCombo.left - 1, m_rectCombo.top, m_rectCombo.right + 1, m_rectCombo.bottom);
    if (m_bTextBelow) {
        button.top = rect.top;
        button.bottom = rect.bottom;
    }
    SetRect(button);
    // Uses the copy of the rectangle taken before SetRect. For a button from 10 to 160, margin 1
    // and a glyph 9 wide, the drop button runs from 143 to 157. The edit starts at 14 and is 150 -
    // 14 - 2 - 6 = 128 wide, so it ends at 142, just short of it. The lower limit of 0 covers
    // buttons too narrow for any field.
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr)
        m_pWndEdit->SetWindowPos(nullptr, rect.left + margin + 3, m_rectCombo.top + 3,
                                 std::max(0, rect.Width() - m_rectButton.Width() - 2 * margin - 6),
                                 std::max(0, m_rectCombo.Height() - 6), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKTToolbarComboBoxButton::OnSize(int width)
{
    // The width has to be stored as well as applied, because CalcSize reports m_iWidth at the next
    // layout.
    m_iWidth = width;
    CRect rect = Rect();
    rect.right = rect.left + width;
    SetRect(rect);
    AdjustRect();
}

void CKTToolbarComboBoxButton::Show(BOOL show)
{
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr) return;
    if (show && m_bHorz) {
        AdjustRect();
        // In the flat look, showing the button means keeping the combo hidden and showing just the
        // edit; the field itself comes from Paint.
        m_pWndCombo->ShowWindow(s_bFlat ? SW_HIDE : SW_SHOWNOACTIVATE);
        if (m_pWndEdit != nullptr) m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
    } else {
        m_pWndCombo->ShowWindow(SW_HIDE);
        if (m_pWndEdit != nullptr) m_pWndEdit->ShowWindow(SW_HIDE);
    }
}

void CKTToolbarComboBoxButton::SetStyle(UINT style)
{
    CKTToolbarButton::SetStyle(style);
    // Tests the style passed in. Customising disables both windows whatever the style says, so
    // that clicks do not start editing.
    const BOOL enabled = !KTToolBarClass::IsCustomizeMode() && (style & kDisabled) == 0;
    for (CWnd* window : {static_cast<CWnd*>(m_pWndCombo), static_cast<CWnd*>(m_pWndEdit)})
        if (window != nullptr && window->GetSafeHwnd() != nullptr) {
            window->EnableWindow(enabled);
            window->Invalidate();
        }
}

BOOL CKTToolbarComboBoxButton::IsOwnerOf(HWND window) const
{
    for (const CWnd* own : {static_cast<const CWnd*>(m_pWndCombo), static_cast<const CWnd*>(m_pWndEdit)}) {
        // A null window belongs to nobody. GetFocus returns null when no window of this thread has
        // the focus, so HasFocus depends on this.
        if (own == nullptr || own->GetSafeHwnd() == nullptr || window == nullptr) continue;
        if (own->GetSafeHwnd() == window || ::IsChild(own->GetSafeHwnd(), window)) return TRUE;
    }
    return FALSE;
}

BOOL CKTToolbarComboBoxButton::HasFocus() const
{
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr) return FALSE;
    // An open list counts as focus by itself, wherever the keyboard focus is.
    return m_pWndCombo->GetDroppedState() || IsOwnerOf(::GetFocus());
}

void CKTToolbarComboBoxButton::OnCancelMode()
{
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr) return;
    // The list is closed first, because HasFocus is true while it is open. The test below then
    // answers for the keyboard focus alone, and the frame takes the focus only if this button had
    // it.
    if (m_pWndCombo->GetDroppedState()) m_pWndCombo->ShowDropDown(FALSE);
    if (HasFocus())
        if (CWnd* frame = m_pWndCombo->GetTopLevelFrame()) frame->SetFocus();
}

void CKTToolbarComboBoxButton::SetHot(BOOL hot)
{
    if (m_bIsHotEdit == hot) return;
    m_bIsHotEdit = hot;
    if (m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr)
        m_pWndCombo->GetParent()->InvalidateRect(m_rectCombo);
}

BOOL CKTToolbarComboBoxButton::OnClick(CWnd* window, BOOL /*delayed*/)
{
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr || !m_bHorz) return FALSE;
    // Without the flat look the visible combo window handles the mouse itself, so there is nothing
    // to open here.
    if (!s_bFlat) return TRUE;
    // The focus moves before the list opens, so that the change of focus does not fall into the
    // time the list is open.
    if (m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr) m_pWndEdit->SetFocus();
    else m_pWndCombo->SetFocus();
    m_pWndCombo->ShowDropDown(TRUE);
    if (window != nullptr) window->InvalidateRect(m_rectCombo);
    return TRUE;
}

// ---- notifications ----

void CKTToolbarComboBoxButton::SpreadText()
{
    // Passes on the text only; the other buttons keep their selection index. Their edits may
    // report the change and spread it back, but this button already has the same text, so SetText
    // ends the round.
    CObList same;
    CKTToolBar::FindButtonsByCommand(m_nID, same);
    for (POSITION at = same.GetHeadPosition(); at != nullptr;) {
        auto* other = DYNAMIC_DOWNCAST(CKTToolbarComboBoxButton, same.GetNext(at));
        if (other == nullptr || other == this) continue;
        other->SetText(m_strEdit);
        if (other->m_pWndCombo != nullptr && other->m_pWndCombo->GetSafeHwnd() != nullptr)
            other->SetComboText(m_strEdit);
    }
}

void CKTToolbarComboBoxButton::SetComboText(const CString& text)
{
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr) return;
    // The earlier value is restored instead of FALSE, so that a nested call does not lift the
    // guard of the outer one.
    const BOOL previous = m_bSettingComboText;
    m_bSettingComboText = TRUE;
    m_pWndCombo->SetWindowText(text);
    m_bSettingComboText = previous;
}

BOOL CKTToolbarComboBoxButton::NotifyCommand(int code)
{
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr) return FALSE;
    // What the combo reports of a text the button itself gave it is no news.
    if (m_bSettingComboText) return FALSE;
    if (s_bFlat) {
        if (code == 0) return TRUE;
        // In the flat look the button draws the field for the hidden combo, so each code other
        // than 0 that gets this far repaints it, even one not handled below.
        m_pWndCombo->GetParent()->InvalidateRect(m_rectCombo);
    }
    const BOOL hasEdit = m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr;
    // A change typed in the edit part is the combo's edit change; the owner
    // hears nothing of it.
    if (UINT(code) == kEditPartChange) {
        if (hasEdit) NotifyCommand(kEditChange);
        return FALSE;
    }
    switch (UINT(code)) {
    // Moving through the open list shows the item in the edit, but m_iSelIndex does not change
    // until kSelEndOk confirms the choice.
    case kSelChange: {
        const int selected = m_pWndCombo->GetCurSel();
        if (hasEdit && selected >= 0) {
            CString text;
            m_pWndCombo->GetLBText(selected, text);
            m_pWndEdit->SetWindowText(text);
        }
        return TRUE;
    }
    case kSetFocus:
        if (hasEdit && ::GetFocus() != m_pWndEdit->GetSafeHwnd()) m_pWndEdit->SetFocus();
        return TRUE;
    case kKillFocus:
    case kEditUpdate:
        return TRUE;
    case kEditChange: {
        // Setting the combo's text may report an edit change again.
        if (m_bInEditChange) return TRUE;
        m_bInEditChange = TRUE;
        if (hasEdit) {
            CString typed;
            m_pWndEdit->GetWindowText(typed);
            // The search begins after the current selection and wraps round. An exact match is
            // tried before a prefix: with "8", "10" and "100", "8" selected and "10" typed, the
            // exact search wraps to index 1, where a prefix search from the same place would take
            // "100".
            const int after = m_pWndCombo->GetCurSel() + 1;
            int found = m_pWndCombo->FindStringExact(after, typed);
            if (found == CB_ERR) found = m_pWndCombo->FindString(after, typed);
            if (found != CB_ERR) m_pWndCombo->SetCurSel(found);
            // Selecting the item found replaces the combo's text with the whole item, so the typed
            // text is put back.
            SetComboText(typed);
            m_strEdit = typed;
        } else {
            m_pWndCombo->GetWindowText(m_strEdit);
        }
        SpreadText();
        m_bInEditChange = FALSE;
        return TRUE;
    }
    case kSelEndOk: {
        m_iSelIndex = m_pWndCombo->GetCurSel();
        // The code can arrive with nothing selected, for instance after SelectItem cleared the
        // selection; the other buttons are then left alone.
        if (m_iSelIndex < 0) return FALSE;
        m_pWndCombo->GetLBText(m_iSelIndex, m_strEdit);
        if (hasEdit) m_pWndEdit->SetWindowText(m_strEdit);
        CObList same;
        CKTToolBar::FindButtonsByCommand(m_nID, same);
        for (POSITION at = same.GetHeadPosition(); at != nullptr;) {
            auto* other = DYNAMIC_DOWNCAST(CKTToolbarComboBoxButton, same.GetNext(at));
            if (other == nullptr || other == this) continue;
            // The index is passed and not the text, so buttons of one command need the same items
            // in the same order. One with too few items refuses the index. FALSE keeps the others
            // from spreading the selection in turn.
            other->SelectItem(m_iSelIndex, FALSE);
            if (other->m_pWndCombo != nullptr && other->m_pWndCombo->GetSafeHwnd() != nullptr)
                other->m_pWndCombo->GetParent()->InvalidateRect(other->m_rectCombo);
        }
        if (hasEdit && ::GetFocus() != m_pWndEdit->GetSafeHwnd()) m_pWndEdit->SetFocus();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// ---- measuring and painting ----

SIZE CKTToolbarComboBoxButton::CalcSize(CDC* dc, const CSize& defaultSize, BOOL horizontal)
{
    m_sizeText = CSize(0, 0);
    m_bHorz = horizontal;
    const BOOL window = m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr;
    auto hideAll = [&] {
        if (!window) return;
        m_pWndCombo->ShowWindow(SW_HIDE);
        if (m_pWndEdit != nullptr) m_pWndEdit->ShowWindow(SW_HIDE);
    };
    if (!m_bVisible) {
        hideAll();
        return SIZE{0, 0};
    }
    if (window && s_bFlat) m_pWndCombo->ShowWindow(SW_HIDE);
    if (!horizontal) {
        hideAll();
        return CKTToolbarButton::CalcSize(dc, defaultSize, horizontal);
    }
    if (window && !s_bFlat && !m_bHiddenByLayout) m_pWndCombo->ShowWindow(SW_SHOWNOACTIVATE);
    if (m_bTextBelow && !m_strText.IsEmpty() && dc != nullptr) {
        // The label wraps within the button's own width, so a long one makes the button taller and
        // not wider.
        CRect box(0, 0, m_iWidth, defaultSize.cy);
        dc->DrawText(m_strText, box, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        m_sizeText = box.Size();
    }
    int height = window ? ComboHeight() : defaultSize.cy;
    // The edit is shown only while the combo is hidden. The combo pointer needs no test here,
    // since OnAttachToParent makes an edit only after the combo exists and DestroyWindows removes
    // both.
    if (!m_bHiddenByLayout && m_pWndEdit != nullptr && m_pWndEdit->GetSafeHwnd() != nullptr &&
        !m_pWndCombo->IsWindowVisible()) {
        m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
        height = std::max<int>(defaultSize.cy, height);
    }
    // With a combo height of 22, a default height of 23, an edit shown and a label 13 tall, the
    // result is 23 + 13 = 36.
    return CSize(m_iWidth, height + m_sizeText.cy);
}

void CKTToolbarComboBoxButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal,
                                     BOOL customizing, BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons)
{
    if (m_pWndCombo == nullptr || m_pWndCombo->GetSafeHwnd() == nullptr || !horizontal) {
        CKTToolbarButton::Paint(dc, rect, images, horizontal, customizing, highlighted, drawBorder,
                                grayDisabledButtons);
        return;
    }
    // While customising, the look shows whether the button may be edited, not whether its command
    // is enabled.
    const BOOL disabled = customizing ? !IsEditable() : (m_nStyle & kDisabled) != 0;
    CKTVisualManager* look = CKTVisualManager::Current();
    if (!s_bFlat) return;
    const BOOL hot = highlighted || m_bIsHotEdit;
    CBrush border(hot ? KTGetGlobalData().clrHilite : KTGetGlobalData().clrBarShadow);
    dc->FrameRect(m_rectCombo, &border);
    CRect field = m_rectCombo;
    field.DeflateRect(2, 2);
    look->FillComboBoxEdit(dc, field, disabled, hot, m_pWndCombo->GetDroppedState());
    // On a very narrow button the drop button would cover the whole field, so it is left out.
    if (m_rectButton.left > field.left + 1)
        look->DrawComboDropButton(dc, m_rectButton, disabled, m_pWndCombo->GetDroppedState(), hot, m_pWndCombo);
    // With an edit, the text area belongs to that window, so only the frame, the background and
    // the drop button are drawn here.
    if (m_pWndEdit != nullptr) return;
    CRect text = field;
    text.right = m_rectButton.left;
    text.DeflateRect(2, 2);
    const BOOL prompt = m_strEdit.IsEmpty() && !m_strPrompt.IsEmpty();
    if (m_strEdit.IsEmpty() && !prompt) return;
    const COLORREF colour = prompt ? PromptTextColor() : look->GetComboBoxTextColor(dc, disabled);
    const COLORREF previous = dc->SetTextColor(colour);
    const int mode = dc->SetBkMode(TRANSPARENT);
    CGdiObject* font = dc->SelectObject(&KTGetGlobalUtils().GetRegularFont(m_pWndCombo->GetParent()->GetSafeHwnd()));
    DrawButtonText(dc, prompt ? m_strPrompt : m_strEdit, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, colour, 0);
    dc->SelectObject(font);
    dc->SetBkMode(mode);
    dc->SetTextColor(previous);
}

CKTToolbarComboBoxButton* CKTToolbarComboBoxButton::FromComboWindow(CWnd* combo)
{
    // The window has to be a direct child of a toolbar. Pointers are compared, so passing the edit
    // finds no button.
    if (combo == nullptr || combo->GetSafeHwnd() == nullptr) return nullptr;
    const auto* bar = dynamic_cast<CKTToolBar*>(combo->GetParent());
    if (bar == nullptr) return nullptr;
    for (int index = 0; index < bar->GetCount(); ++index) {
        auto* button = dynamic_cast<CKTToolbarComboBoxButton*>(bar->GetButton(index));
        if (button != nullptr && button->m_pWndCombo == combo) return button;
    }
    return nullptr;
}

// ---- archive and copies ----

void CKTToolbarComboBoxButton::SerializeButton(CArchive& archive)
{
    CKTToolbarButton::SerializeButton(archive);
    int version = 0;
    const BOOL versioned = KTButtonArchiveVersion(archive.IsStoring(), version);
    if (archive.IsStoring()) {
        // Strings put straight into the combo window are picked up first, so that they are saved
        // too.
        if (m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr) ReadItemsFromWindow();
        archive << m_iWidth << DWORD(m_dwStyle) << m_iSelIndex << m_strEdit << m_nDropDownHeight;
        if (versioned && version >= kContextMenuVersion) archive << DWORD(m_uiMenuResID);
        // One count serves both runs, all texts and then all data, so m_data must have as many
        // entries as m_items.
        archive.WriteCount(m_items.size());
        for (const CString& item : m_items) archive << item;
        // Data keeps its full 64 bits only while dragging; otherwise 32 bits are stored, so a
        // pointer does not survive saving. Loading must happen with the same m_bDragging, or it
        // reads the wrong number of bytes.
        for (DWORD_PTR data : m_data) {
            if (m_bDragging) archive << ULONGLONG(data);
            else archive << LONG(data);
        }
        archive << m_strPrompt << DWORD(m_clrPrompt);
        return;
    }
    int width = 0, selected = -1, dropHeight = 0;
    // Starts from the current value, so that an archive without this field leaves the menu
    // resource as it is.
    DWORD style = 0, menu = m_uiMenuResID;
    CString text;
    archive >> width >> style >> selected >> text >> dropHeight;
    if (versioned && version >= kContextMenuVersion) archive >> menu;
    // Items are read one by one into locals, so a count larger than the
    // bytes left ends the load at the end of the data, the button unchanged.
    std::vector<CString> items;
    std::vector<DWORD_PTR> data;
    try {
        const DWORD_PTR count = archive.ReadCount();
        for (DWORD_PTR i = 0; i < count; ++i) {
            CString item;
            archive >> item;
            items.push_back(item);
        }
        for (DWORD_PTR i = 0; i < count; ++i) {
            if (m_bDragging) {
                ULONGLONG value = 0;
                archive >> value;
                data.push_back(DWORD_PTR(value));
            } else {
                LONG value = 0;
                archive >> value;
                // Going through LONG_PTR extends the sign, so a stored -1 comes back as -1 in 64
                // bits and not as 4294967295.
                data.push_back(DWORD_PTR(LONG_PTR(value)));
            }
        }
    } catch (CException*) {
        OutputDebugStringA("combo box button: the saved items are damaged; the button stays as it was\n");
        throw;
    }
    CString prompt = m_strPrompt;
    DWORD promptColour = m_clrPrompt;
    // Compares the high word of the version: 0x60410 gives 6, so no prompt is read, while 0x150000
    // gives 21 and one is.
    if (versioned && (version >> 16) > kPromptMajor) archive >> prompt >> promptColour;
    width = KTArchivedExtent(width, m_iWidth, "width");
    m_iWidth = width;
    CRect rect = Rect();
    rect.right = rect.left + width;
    SetRect(rect);
    m_dwStyle = style;
    m_strEdit = text;
    m_nDropDownHeight = KTArchivedExtent(dropHeight, m_nDropDownHeight, "drop-down height");
    m_uiMenuResID = menu;
    m_items.insert(m_items.end(), items.begin(), items.end());
    OnClearItemData();
    m_data = data;
    m_data.resize(m_items.size(), 0);
    OnItemDataRestored();
    m_strPrompt = prompt;
    m_clrPrompt = promptColour;
    // Comes last because the index is checked against the loaded items; one past the end is
    // refused.
    SelectItem(selected, TRUE);
}

// Copies content and settings but no windows; the copy gets its own from OnAttachToParent. From a
// button of another class only the base part is taken.
void CKTToolbarComboBoxButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarButton::CopyFrom(other);
    const auto* source = DYNAMIC_DOWNCAST(CKTToolbarComboBoxButton, &other);
    if (source == nullptr) return;
    m_items = source->m_items;
    // The first hook runs while the old values are still in m_data. After the second, both buttons
    // hold the same raw values, so a derived class that owns what they refer to has to make its
    // own copies there.
    OnClearItemData();
    m_data = source->m_data;
    OnItemDataRestored();
    m_dwStyle = source->m_dwStyle;
    m_iWidth = source->m_iWidth;
    m_iSelIndex = source->m_iSelIndex;
    m_nDropDownHeight = source->m_nDropDownHeight;
    m_uiMenuResID = source->m_uiMenuResID;
    m_bSeparateDropButton = source->m_bSeparateDropButton;
    m_strPrompt = source->m_strPrompt;
    m_clrPrompt = source->m_clrPrompt;
}

void CKTToolbarComboBoxButton::TakeOverExistingSettings()
{
    CObList buttons;
    CKTToolBar::FindButtonsByCommand(m_nID, buttons);
    for (POSITION at = buttons.GetHeadPosition(); at != nullptr;) {
        const auto* existing = DYNAMIC_DOWNCAST(CKTToolbarComboBoxButton, buttons.GetNext(at));
        // The button may already be on a bar and so find itself in the list.
        if (existing != nullptr && existing != this) {
            CopyFrom(*existing);
            return;
        }
    }
}

// ---- assistive clients, customisation lists and menus ----

BOOL CKTToolbarComboBoxButton::FillAccData(CWnd* window, CKTAccessibilityData& data) const
{
    CKTToolbarButton::FillAccData(window, data);
    // The low two bits hold the combo type; the default style 0x50200403 gives 3, a drop list.
    data.m_nAccRole = (m_dwStyle & 0x3) == CBS_DROPDOWNLIST ? kComboRoleDropList : kComboRoleComboBox;
    const BOOL dropped = m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr && m_pWndCombo->GetDroppedState();
    int state = kComboStateFocusable | (dropped ? kComboStateExpanded : kComboStateCollapsed);
    if (HasFocus()) state |= kComboStateFocused;
    // These two replace the state instead of adding to it, and hidden wins over disabled. An
    // enabled, visible button with its list open reports 0x100000 + 0x200 + 0x4, as an open list
    // also counts as focus.
    if ((m_nStyle & kDisabled) != 0) state = kComboStateUnavailable;
    if (m_bHiddenByLayout || !m_bVisible) state = kComboStateInvisible;
    data.m_bAccState = state;
    if (data.m_strAccName.IsEmpty()) data.m_strAccName = !data.m_strDescription.IsEmpty() ? data.m_strDescription : "ComboBox";
    data.m_strAccDefAction = "Open";
    data.m_strAccValue = m_strEdit;
    return TRUE;
}

int CKTToolbarComboBoxButton::PaintInList(CDC* dc, const CRect& rect, BOOL selected)
{
    const int textWidth = CKTToolbarButton::PaintInList(dc, rect, selected);
    // Without a device context this is a measuring call, and the width is that of the base row
    // alone.
    if (dc == nullptr) return textWidth;
    KTGLOBAL_DATA& data = KTGetGlobalData();
    CRect box = rect;
    // The box takes what the text leaves, less a gap of 10, but at least 20: a row 200 wide with
    // 120 of text gets 70, and one with 195 of text gets 20, over the end of the text.
    box.left = rect.right - std::max(rect.Width() - textWidth - 10, 20);
    box.DeflateRect(1, 1);
    const BOOL highContrast = data.bIsBlackHighContrast || data.bIsWhiteHighContrast;
    CBrush highlight(data.clrBarHilite);
    dc->FillRect(box, highContrast ? &data.brWindow : &highlight);
    CRect drop(box.right - (box.Height() - 2), box.top, box.right, box.bottom);
    drop.DeflateRect(1, 1);
    CKTVisualManager::Current()->DrawComboDropButton(dc, drop, FALSE, FALSE, FALSE, nullptr);
    dc->Draw3dRect(box, data.clrBarShadow, data.clrBarShadow);
    return rect.Width();
}

BOOL CKTToolbarComboBoxButton::ExportToMenuButton(CKTToolbarMenuButton& menuButton) const
{
    const CString shortText = CommandTip(m_nID);
    // A command without a tip leaves the menu button untouched.
    if (shortText.IsEmpty()) return FALSE;
    menuButton.m_strText = shortText;
    return TRUE;
}

BOOL CKTToolbarComboBoxButton::OnDpiChanged(int /*previousDpi*/, int /*newDpi*/)
{
    CWnd* parent = m_pWndParent;
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return FALSE;
    // The items are read back before the windows go, since strings added directly to the combo
    // exist nowhere else. Once DestroyWindows has cleared the pointers, OnAttachToParent builds
    // everything anew for the same parent.
    if (m_pWndCombo != nullptr && m_pWndCombo->GetSafeHwnd() != nullptr) ReadItemsFromWindow();
    DestroyWindows();
    OnAttachToParent(parent);
    // The new windows paint on glass as the old ones did.
    if (m_nAeroValue != 0) SetControlAero(m_nAeroValue);
    return TRUE;
}

BOOL CKTToolbarComboBoxButton::OnUpdateToolTip(CWnd* bar, int index, CToolTipCtrl* tooltip, LPCSTR text)
{
    if (!m_bHorz || !CKTToolBar::IsShowTooltips() || bar == nullptr || tooltip == nullptr) return FALSE;
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.lpszText = const_cast<LPSTR>(text != nullptr ? text : "");
    tool.hwnd = bar->GetSafeHwnd();
    // The hidden combo gets no mouse messages, so the tool is a rectangle on the bar. Its ids
    // start at 1 for index 0, and without TTF_SUBCLASS the bar has to relay its mouse messages to
    // the tooltip.
    if (s_bFlat && !HasEditField()) {
        tool.uId = UINT_PTR(index + 1);
        tool.rect = Rect();
    } else {
        const CWnd* own = s_bFlat ? static_cast<const CWnd*>(m_pWndEdit) : m_pWndCombo;
        if (own == nullptr || own->GetSafeHwnd() == nullptr) return FALSE;
        // Here the id is a window handle, and TTF_SUBCLASS lets the tooltip watch that window's
        // mouse messages itself, as they do not pass through the bar.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.uId = reinterpret_cast<UINT_PTR>(own->GetSafeHwnd());
    }
    tooltip->SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    return TRUE;
}

// The kind of control is ignored, and the handle passed is the combo's, or null before the window
// exists.
HBRUSH CKTToolbarComboBoxButton::OnCtlColor(CDC* dc, UINT /*kind*/) { return KTLookEditColors(dc, GetHwnd()); }

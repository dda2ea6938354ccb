/*
 * Keeps the entries in a popup menu and shows them through the inherited popup and its bar. An
 * entry has three numbers: its menu position with separators counted, its index among the text
 * entries, and a command id that falls from -200; the conversion methods here must agree on all
 * three. While the window exists, the bar's hot row is the selection and m_nSelection follows it;
 * before that, m_nSelection alone holds the choice until ShowForOwner applies it. Keys that do not
 * steer the popup go to the owner's window, or to the type-ahead search when there is none.
 */
#include "toolkit/controls/KTDropDownList.h"

#include <algorithm>

#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTMenuSound.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

IMPLEMENT_DYNAMIC(CKTDropDownList, CKTPopupMenu)

namespace {

// The set high byte keeps this marker apart from real black, which is 0x00000000.
constexpr COLORREF kDropDownLookColour = COLORREF(0xFF000000);

bool IsDropDownSeparatorAt(HMENU menu, int position)
{
    return (::GetMenuState(menu, UINT(position), MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

}  // namespace

CKTDropDownList::CKTDropDownList(CWnd* owner) : m_pOwner(owner)
{
    m_menu.CreatePopupMenu();
    m_iMaxHeight = -1;
    KeepMenuHandle();
}

CKTDropDownList::~CKTDropDownList() = default;

void CKTDropDownList::AddString(LPCSTR text)
{
    // The id comes from the count before the append, so the fourth item gets -203, stored as
    // 0xFFFFFF35. CommandToIndex relies on this tie between id and position, so items may only be
    // appended or all be removed.
    m_menu.AppendMenu(MF_STRING, UINT_PTR(UINT(kFirstCommand - GetCount())), text != nullptr ? text : "");
}

void CKTDropDownList::AddSeparator()
{
    if (GetCount() > 0) m_menu.AppendMenu(MF_SEPARATOR);
}

BOOL CKTDropDownList::UpdateItems(const CStringList& strings)
{
    CKTPopupMenuBar* bar = GetMenuBar();
    // Both windows are checked before the menu is touched, which is what leaves the entries intact
    // on this failure.
    if (GetSafeHwnd() == nullptr || bar->GetSafeHwnd() == nullptr) return FALSE;
    while (GetCount() > 0) m_menu.DeleteMenu(0, MF_BYPOSITION);
    for (POSITION at = strings.GetHeadPosition(); at != nullptr;) AddString(strings.GetNext(at));
    if (!bar->ImportFromMenu(m_menu.GetSafeHmenu())) return FALSE;
    // The old selection, highlight and scroll offset refer to rows that are gone, so they are
    // reset before the new rows are laid out.
    m_nSelection = -1;
    bar->SetHot(-1);
    bar->m_iOffset = 0;
    LayoutAndPosition();
    bar->LayoutButtons();
    if (GetScrollBar().GetSafeHwnd() != nullptr) GetScrollBar().SetScrollPos(0);
    RecalcScrollLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return TRUE;
}

int CKTDropDownList::GetCount() const { return ::GetMenuItemCount(m_menu.GetSafeHmenu()); }

int CKTDropDownList::TextEntryCount() const
{
    int count = 0;
    for (int i = 0; i < GetCount(); ++i) count += IsDropDownSeparatorAt(m_menu.GetSafeHmenu(), i) ? 0 : 1;
    return count;
}

int CKTDropDownList::PositionOf(int index) const
{
    if (index < 0) return -1;
    for (int i = 0, entry = 0; i < GetCount(); ++i) {
        if (IsDropDownSeparatorAt(m_menu.GetSafeHmenu(), i)) continue;
        // For the items A, separator, B, index 1 passes over the separator and returns position 2.
        if (entry++ == index) return i;
    }
    return -1;
}

void CKTDropDownList::GetItemText(int index, CString& text) const
{
    const int position = PositionOf(index);
    if (position < 0) return;
    // The call below fits the text and its terminating zero into this buffer, so an entry longer
    // than 511 bytes comes back cut.
    char buffer[512] = {};
    ::GetMenuStringA(m_menu.GetSafeHmenu(), UINT(position), buffer, int(sizeof buffer), MF_BYPOSITION);
    text = buffer;
}

int CKTDropDownList::CommandToIndex(int command) const
{
    // Undoes the numbering of AddString: command -202 gives position 2.
    const int position = -command + kFirstCommand;
    if (position < 0 || position >= GetCount()) return -1;
    int index = position;
    // Takes off one for each separator up to the position: for A, separator, B, position 2 becomes
    // index 1.
    for (int i = 0; i <= position; ++i) index -= IsDropDownSeparatorAt(m_menu.GetSafeHmenu(), i) ? 1 : 0;
    return index;
}

int CKTDropDownList::FindItem(int startAfter, LPCSTR prefix) const
{
    CString wanted(prefix != nullptr ? prefix : "");
    wanted.MakeLower();
    const HMENU menu = m_menu.GetSafeHmenu();
    // One pass over the items, counting the text entries on the way.
    for (int position = 0, index = -1; position < GetCount(); ++position) {
        if (IsDropDownSeparatorAt(menu, position)) continue;
        // The index rises for skipped entries too, so it stays in step with the numbering that
        // PositionOf uses. An empty prefix matches the first entry after startAfter.
        if (++index <= startAfter) continue;
        char buffer[512] = {};
        ::GetMenuStringA(menu, UINT(position), buffer, int(sizeof buffer), MF_BYPOSITION);
        CString text(buffer);
        text.MakeLower();
        if (text.Left(wanted.GetLength()) == wanted) return index;
    }
    return -1;
}

int CKTDropDownList::EntryAtRow(int row) const
{
    // The bar's buttons follow the menu's items.
    if (row < 0 || row >= GetCount() || IsDropDownSeparatorAt(m_menu.GetSafeHmenu(), row)) return -1;
    // Without the separator test above, row 1 of A, separator, B would come out as 0, the entry
    // before it.
    return CommandToIndex(kFirstCommand - row);
}

int CKTDropDownList::GetCurSel()
{
    if (GetSafeHwnd() == nullptr) return m_nSelection;
    // While the list is shown this overwrites the remembered selection, with -1 when no text entry
    // is hot.
    m_nSelection = EntryAtRow(GetMenuBar()->GetHot());
    return m_nSelection;
}

void CKTDropDownList::OnChangeHot(int hot) { ForwardNotification(EntryAtRow(hot)); }

int CKTDropDownList::SelectItem(int index)
{
    const int previous = GetCurSel();
    if (GetSafeHwnd() == nullptr) {
        // The index is not checked here; when the list opens, ShowForOwner passes it to SelectItem
        // again, which then looks for its position.
        m_nSelection = index;
        return previous;
    }
    if (index == -1) {
        GetMenuBar()->SetHot(-1);
        GetMenuBar()->RedrawWindow();
        m_nSelection = -1;
        return -1;
    }
    const int position = PositionOf(index);
    if (position < 0) return -1;
    EnsureVisible(position);
    GetMenuBar()->RedrawWindow();
    m_nSelection = index;
    return previous;
}

void CKTDropDownList::EnsureVisible(int position)
{
    CKTPopupMenuBar* bar = GetMenuBar();
    // The highlight is set before the checks, so -1 clears it and returns without scrolling.
    bar->SetHot(position);
    if (bar->GetSafeHwnd() == nullptr || position < 0 || position >= bar->GetCount()) return;
    CRect client;
    bar->GetClientRect(client);
    const CRect button = bar->GetButton(position)->Rect();
    // A button with an empty rectangle has no place in view, so it counts as hidden even though
    // its coordinates might pass the test.
    if (!button.IsRectEmpty() && button.top >= client.top && button.bottom <= client.bottom) return;
    // The entry goes to the top: the rows before it, separators by their share of a row.
    int separators = 0;
    for (int i = 0; i < position; ++i) separators += bar->GetButton(i)->IsSeparator() ? 1 : 0;
    const int row = std::max(bar->GetRowHeight(), 1);
    // Example: position 10 after 5 separators, with a gap of 6 and rows of 24, gives 10 - 5 + 30 /
    // 24 = 6. The row height is at least 1 to avoid dividing by zero, and ScrollMaximum() must not
    // be negative, or the clamp has no valid range.
    const int target = std::clamp(position - separators + separators * bar->ScaledGap() / row, 0, ScrollMaximum());
    // The list cannot or need not scroll, so only the changed highlight is redrawn.
    if (target == bar->m_iOffset) {
        bar->RedrawWindow();
        return;
    }
    // The offset, the button layout and the scroll bar position have to change together, or the
    // thumb and the rows would disagree.
    bar->m_iOffset = target;
    bar->LayoutButtons();
    if (GetScrollBar().GetSafeHwnd() != nullptr) GetScrollBar().SetScrollPos(target);
    RecalcScrollLayout();
    bar->Invalidate();
}

BOOL CKTDropDownList::DrawItemText(CDC* dc, const CKTToolbarMenuButton& item, const CRect& rect, BOOL /*highlighted*/)
{
    if (dc == nullptr) return FALSE;
    CRect text = rect;
    const int inset = 2 * globalUtils.ScaleIntForWindow(3, GetSafeHwnd());
    text.DeflateRect(inset, 0);
    const CString label = item.m_strText;
    // DT_NOPREFIX shows an ampersand in an entry as it is instead of underlining the next
    // character.
    constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    const HFONT font = GetItemFont();
    const HGDIOBJ old = font != nullptr ? ::SelectObject(dc->GetSafeHdc(), font) : nullptr;
    int start = 0, length = 0;
    if (FindHighlight(label, start, length)) {
        globalUtils.DrawTextWithHighlight(dc, label, text, kFormat, start, length, m_clrHighlightBack, m_clrHighlightText);
    } else {
        dc->DrawText(label, text, kFormat);
    }
    // The device context belongs to the caller, so its font is put back.
    if (old != nullptr) ::SelectObject(dc->GetSafeHdc(), old);
    return TRUE;
}

void CKTDropDownList::SetHighlightedWords(const CStringArray& words, COLORREF background, COLORREF text)
{
    m_words.RemoveAll();
    for (int i = 0; i < int(words.GetSize()); ++i) m_words.Add(words[i]);
    CKTVisualManager* look = CKTVisualManager::Current();
    // The look's colours are fetched now and stored, so a later change of look shows only after
    // another call.
    m_clrHighlightBack = background == kDropDownLookColour ? look->GetCodeEditorColor(TRUE) : background;
    m_clrHighlightText = text == kDropDownLookColour ? look->GetCodeEditorColor(FALSE) : text;
}

BOOL CKTDropDownList::FindHighlight(const CString& text, int& start, int& length) const
{
    start = length = 0;
    // COLORREF(-1) stands for no colour and is the initial value of both; one real colour is
    // enough to highlight.
    if (m_words.GetSize() == 0 || (m_clrHighlightBack == COLORREF(-1) && m_clrHighlightText == COLORREF(-1))) return FALSE;
    if (GetSafeHwnd() != nullptr && (GetExStyle() & WS_EX_LAYOUTRTL)) return FALSE;
    CString lower = text;
    lower.MakeLower();
    // The order of the word list decides, not the place in the text: with the words "b" and "a",
    // the text "ab" gives start 1. Offsets found in the lower-case copy are applied to the
    // original text.
    for (int i = 0; i < int(m_words.GetSize()); ++i) {
        CString word = m_words[i];
        word.MakeLower();
        if (word.IsEmpty()) continue;
        const int found = lower.Find(word);
        if (found >= 0) {
            start = found;
            length = word.GetLength();
            return TRUE;
        }
    }
    return FALSE;
}

int CKTDropDownList::RowHeightForFont(int textHeight, int popupHeight)
{
    if (textHeight <= 0) return popupHeight;
    // Text 14 high gives 16 and text 15 high gives 20; the popup's own height is the lower limit.
    const int height = textHeight < 15 ? textHeight + 2 : textHeight + 5;
    return height > popupHeight ? height : popupHeight;
}

int CKTDropDownList::GetRowHeight(int barHeight)
{
    if (m_nRowHeight == -1) {
        // Set to 0 before measuring, so a missing font is remembered and not asked for again. With
        // a font, the barHeight of the first call goes into the stored result.
        m_nRowHeight = 0;
        if (const HFONT font = GetItemFont(); font != nullptr) {
            const HWND window = GetSafeHwnd();
            const HDC dc = ::GetDC(window);
            const HGDIOBJ old = ::SelectObject(dc, font);
            TEXTMETRIC metrics{};
            ::GetTextMetrics(dc, &metrics);
            ::SelectObject(dc, old);
            ::ReleaseDC(window, dc);
            m_nRowHeight = RowHeightForFont(metrics.tmHeight, barHeight);
        }
    }
    return m_nRowHeight > 0 ? m_nRowHeight : barHeight;
}

BOOL CKTDropDownList::TypeAhead(char character)
{
    const DWORD now = ::GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps: 0x00000100 minus 0xFFFFFF00 is
    // 0x200, or 512 ms.
    if (now - m_dwLastKey > kTypeAheadPause) m_strSearch.Empty();
    m_strSearch += character;
    m_dwLastKey = now;
    const int current = GetCurSel();
    // The search runs on from the current entry and then once more from the top, since FindItem
    // does not wrap around.
    int found = FindItem(current, m_strSearch);
    if (found < 0) found = FindItem(-1, m_strSearch);
    // A doubled letter that starts no entry counts as a repeated key: "ss" shrinks to "s" and
    // moves to the next entry with s. The text stays one letter long, so a third press works the
    // same way.
    if (found < 0 && m_strSearch.GetLength() == 2 && m_strSearch[0] == m_strSearch[1]) {
        m_strSearch = m_strSearch.Left(1);
        found = FindItem(current, m_strSearch);
        if (found < 0) found = FindItem(-1, m_strSearch);
    }
    if (found < 0 || found == current) return FALSE;
    SelectItem(found);
    return TRUE;
}

BOOL CKTDropDownList::ShowForOwner(CPoint point, CWnd* owner)
{
    // The popup's parent is the given window; keys still go to the list's owner.
    CWnd* parent = owner != nullptr ? owner : m_pOwner;
    GetMenuBar()->m_bListMode = TRUE;
    const BOOL sounds = MenuSoundsEnabled();
    EnableMenuSounds(FALSE);
    const BOOL made = parent != nullptr && CreatePopup(parent, point.x, point.y, m_menu.GetSafeHmenu(), FALSE, TRUE);
    EnableMenuSounds(sounds);
    if (!made) return FALSE;
    GetMenuBar()->LayoutButtons();
    GetMenuBar()->m_bNoGutter = TRUE;
    // Applies a choice made before the window existed. SelectItem first calls GetCurSel, which
    // overwrites m_nSelection from the hot row, so the index has to be passed by value.
    if (m_nSelection >= 0) SelectItem(m_nSelection);
    GetMenuBar()->RedrawWindow();
    // Where the popup stands at the asked point its shadow is drawn again
    // over what lies under it; a popup moved to fit the screen no longer
    // stands by its owner, so its shadow turns inactive.
    CRect window;
    GetWindowRect(window);
    if (window.TopLeft() == point) RedrawShadow(&window);
    else SetShadowActive(FALSE);
    // A list without an owner uses the parent of the window it opened on; that window cannot be
    // null here, because a successful opening requires it.
    CWnd* ownerParent = m_pOwner != nullptr ? m_pOwner->GetParent() : parent->GetParent();
    if (auto* dialog = dynamic_cast<CKTDialog*>(ownerParent)) dialog->SetActivePopupMenu(this);
    else if (auto* page = dynamic_cast<CKTPropertyPage*>(ownerParent)) page->SetActivePopupMenu(this);
    return TRUE;
}

// The cast to int restores the sign: 0xFFFFFF37 is -201 again, the item at position 1.
void CKTDropDownList::OnChooseItem(UINT command) { m_nChosen = CommandToIndex(int(command)); }

LRESULT CKTDropDownList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_KEYDOWN) return CKTPopupMenu::WindowProc(message, wParam, lParam);
    switch (wParam) {
    // These keys stay with the popup; others go to the owner, so the user can type on in the
    // control while the list is open.
    case VK_BACK: case VK_RETURN: case VK_ESCAPE: case VK_PRIOR: case VK_NEXT: case VK_UP: case VK_DOWN:
    case VK_DELETE:
        return CKTPopupMenu::WindowProc(message, wParam, lParam);
    default: break;
    }
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr) {
        m_pOwner->SendMessage(WM_KEYDOWN, wParam, lParam);
        return 0;
    }
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    WORD characters = 0;
    // The scan code lies in bits 16 to 23 of lParam. A result of 1 means exactly one character;
    // dead keys and keys without a character give other results and go to the base class.
    const int made = ::ToAscii(UINT(wParam), UINT((lParam >> 16) & 0xFF), state, &characters, 0);
    if (made == 1 && TypeAhead(char(characters & 0xFF))) return 0;
    return CKTPopupMenu::WindowProc(message, wParam, lParam);
}

/*
 * Runs the in-place edit window of a ribbon edit: it turns focus, typing, keys and mouse moves
 * into changes of the element m_edit and paints as the current look asks. Keys pass
 * PreTranslateMessage and OnKey before the rich edit control sees them, while text changes come
 * back through OnChildNotify into OnTextChanged, which copies the text to the element and drives
 * the suggestion list. The window text, the element's m_strEdit and m_strSaved, the text Escape
 * restores, are kept in step here. Flags on the window and the element mark changes made by the
 * code itself, so that they are not taken for the user's.
 */
#include "toolkit/ribbon/elements/KTRibbonEditCtrl.h"

#include <algorithm>

#include "platform/mfc/List.h"
#include "platform/a11y/Accessible.h"
#include "platform/user/Keyboard.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/elements/KTClearButton.h"
#include "toolkit/ribbon/elements/KTRibbonComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonCommandsComboBox.h"
#include "toolkit/ribbon/elements/KTRibbonEdit.h"
#include "toolkit/ribbon/elements/KTRibbonEditDropDownList.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// RDW_UPDATENOW makes the window paint before RedrawWindow returns, so a hot or focus change shows
// at once.
constexpr UINT kRepaintNow = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
constexpr UINT kPromptFlags = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;

// The high bit of the key state means the key is down; the low bit is only the toggle state and is
// masked off.
bool KeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// The keys an open suggestion list takes itself.
bool IsListKey(UINT key)
{
    // PreTranslateMessage sends every other key straight to the box while the list is open, so a
    // key missing here is typed instead of reaching the list.
    return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_RETURN ||
           key == VK_ESCAPE || key == VK_TAB;
}

// The length of the UTF-8 sequence a lead byte starts; 0 for a continuation byte.
size_t SequenceLength(unsigned char lead)
{
    // The count of leading one bits gives the length: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3 and
    // 0xF0 gives 4.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// The position moved back to the start of the character it falls in.
long CharacterStart(const CString& text, long position)
{
    // The position is clamped first so the loop never indexes past the text. For the bytes C3 A9
    // and position 1, the byte A9 is a continuation byte, so the result is 0.
    position = std::min(position, long(text.GetLength()));
    while (position > 0 && (static_cast<unsigned char>(text[int(position)]) & 0xC0) == 0x80) --position;
    return position;
}

}  // namespace

// The list was built with a reference to this window, so it must not outlive it.
CKTRibbonEditCtrl::~CKTRibbonEditCtrl() { CloseAutoCompleteList(); }

void CKTRibbonEditCtrl::SetTextInternally(const CString& text)
{
    // The old value is put back rather than FALSE, so a call made inside another internal update
    // does not end the outer one. SetWindowText can raise EN_CHANGE, and OnTextChanged reads the
    // flag to keep the suggestion list out of it.
    const BOOL saved = m_bInternalUpdate;
    m_bInternalUpdate = TRUE;
    SetWindowText(text);
    m_bInternalUpdate = saved;
}

void CKTRibbonEditCtrl::SetHot(BOOL hot)
{
    // Painting is immediate, so an unchanged state must return early or every mouse move would
    // repaint the box.
    if (m_bHot == hot) return;
    m_bHot = hot;
    RepaintNow();
}

void CKTRibbonEditCtrl::RepaintNow() { RedrawWindow(nullptr, nullptr, kRepaintNow); }

BOOL CKTRibbonEditCtrl::ShowsPrompt() const
{
    // The prompt stands in for missing text: it disappears as soon as editing starts, before
    // anything is typed, and a disabled box does not show it.
    return !m_edit.GetPrompt().IsEmpty() && GetWindowTextLength() == 0 && !m_edit.IsEditing() && IsWindowEnabled();
}

BOOL CKTRibbonEditCtrl::HasActivePopup() const
{
    // A menu object can be registered without a window; only one with a window counts as open.
    CKTPopupMenu* active = CKTPopupMenu::GetActiveMenu();
    return active != nullptr && active->GetSafeHwnd() != nullptr;
}

BOOL CKTRibbonEditCtrl::IsElementOnActivePopup() const
{
    // TRUE only when the element's own menu bar is a direct child of the active popup, which tells
    // a popup holding this box from one opened elsewhere or by the box.
    CKTRibbonPanelMenuBar* bar = m_edit.GetParentMenuBar();
    CKTPopupMenu* active = CKTPopupMenu::GetActiveMenu();
    return bar != nullptr && active != nullptr && bar->GetParent() == active;
}

// ---- focus ------------------------------------------------------------------------------------------------------

void CKTRibbonEditCtrl::OnFocusGained()
{
    // The text at this moment is kept in m_strSaved, which OnEscape puts back.
    m_edit.SetEditing(TRUE);
    m_edit.SetNotifyOnFocusLoss(TRUE);
    m_edit.Redraw();
    GetWindowText(m_strSaved);
}

void CKTRibbonEditCtrl::OnFocusLost(CWnd* newFocus)
{
    // Leaving the command search closes its results and empties it.
    if (auto* search = dynamic_cast<CKTRibbonCommandsComboBox*>(&m_edit); search != nullptr && search->CloseCommandsMenu())
        SetWindowText("");
    if (m_edit.IsCompactSearch() && m_edit.IsSearchExpanded()) m_edit.ToggleCollapsedSearch();
    m_edit.SetEditing(FALSE);
    m_edit.Redraw();
    // The caret returns to the start, so an unfocused box shows the beginning of a long text and
    // no selection.
    SetSel(0, 0);
    RepaintNow();
    GetWindowText(m_strSaved);
    // The member is written directly, not through SetEditText, so other edits with the same
    // command id do not take the text at this point.
    m_edit.m_strEdit = m_strSaved;
    CKTRibbonPanelMenuBar* menuBar = m_edit.GetParentMenuBar();
    const HWND popup = menuBar != nullptr && menuBar->GetParent() != nullptr ? menuBar->GetParent()->GetSafeHwnd() : nullptr;
    // The focus moves within the popup that holds this box when the new window is the popup or its
    // child and this window is a child of it too. In that case, and for boxes that complete from
    // items, the text is also shared through SetEditText.
    const BOOL toOwnPopup = popup != nullptr && newFocus != nullptr &&
                            (newFocus->GetSafeHwnd() == popup || ::IsChild(popup, newFocus->GetSafeHwnd())) &&
                            ::IsChild(popup, GetSafeHwnd());
    if (m_edit.CompletesFromItems() || toOwnPopup) m_edit.SetEditText(m_strSaved);
    const CWnd* clear = m_edit.GetClearButton();
    // A click on the clear button takes the focus too, but it is part of the same edit and must
    // not post a focus-lost command.
    const BOOL toClearButton = clear != nullptr && newFocus != nullptr && newFocus->GetSafeHwnd() == clear->GetSafeHwnd();
    if (!toClearButton && m_edit.NotifiesOnFocusLoss()) m_edit.NotifyCommand(CKTRibbonEdit::kReasonFocusLost);
    // Suppression lasts for one focus loss only: OnEnter turns the flag off just before it moves
    // the focus, and it is turned on again here.
    m_edit.SetNotifyOnFocusLoss(TRUE);
}

// ---- typing -----------------------------------------------------------------------------------------------------

BOOL CKTRibbonEditCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The window's notifications are its element's business, never commands.
    if (message == WM_COMMAND) {
        // Of the control's notifications only EN_CHANGE has an effect. Returning TRUE for each
        // WM_COMMAND stops it from being routed on to the parent as a command.
        if (HIWORD(wParam) == EN_CHANGE) OnTextChanged();
        return TRUE;
    }
    return CRichEditCtrl::OnChildNotify(message, wParam, lParam, result);
}

BOOL CKTRibbonEditCtrl::OnTextChanged()
{
    // The old text must be copied before the next line overwrites it; both the no-change test and
    // the empty test below compare against it.
    const CString before = m_edit.m_strEdit;
    GetWindowText(m_edit.m_strEdit);
    // The element's own text put into a window made again for it changes
    // nothing (a search would close the ribbon's popup that now hosts it).
    if (m_bInternalUpdate && m_edit.m_strEdit == before) return FALSE;
    const BOOL wasEmpty = before.IsEmpty();
    const BOOL empty = m_edit.m_strEdit.IsEmpty();
    CKTClearButton* clear = m_edit.GetClearButton();
    if (m_edit.IsSearchMode() && clear != nullptr && clear->GetSafeHwnd() != nullptr && IsWindowVisible()) {
        clear->ShowWindow(empty ? SW_HIDE : SW_SHOWNOACTIVATE);
        // The element is redrawn only when the box turns empty or stops being empty: "" to "a"
        // redraws it, "a" to "ab" does not.
        if (empty != wasEmpty) m_edit.Redraw();
    }
    // Text set by SetTextInternally, such as a completed item or the text Escape restores, does
    // not open or refresh the suggestions.
    if (m_edit.UsesAutoCompleteList() && !m_edit.m_bMenuItemMode && !m_bInternalUpdate) {
        CStringList suggestions;
        // Empty text closes the list without asking for suggestions, and a multi-line box does not
        // get a list here.
        if (empty || (GetStyle() & ES_MULTILINE) != 0 || !m_edit.FillAutoCompleteList(m_edit.m_strEdit, suggestions)) {
            CloseAutoCompleteList();
        } else if (m_pDropDownList != nullptr && m_pDropDownList->UpdateItems(suggestions)) {
            // The open list takes the new suggestions where it stands.
            HighlightTypedText();
            m_pDropDownList->RedrawWindow(nullptr, nullptr,
                                          RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        } else {
            ShowAutoCompleteList(suggestions);
        }
    }
    return m_edit.OnEditChange();
}

// ---- the suggestion list ----------------------------------------------------------------------------------------

void CKTRibbonEditCtrl::ShowAutoCompleteList(const CStringList& strings)
{
    // An earlier list is closed first, since m_pDropDownList can track only one.
    CloseAutoCompleteList();
    CWnd* host = m_edit.GetHostWindow();
    if (host == nullptr || host->GetSafeHwnd() == nullptr) return;
    auto* list = new CKTRibbonEditDropDownList(*this, host->GetFont());
    // The pointer is set before HighlightTypedText, which skips the words while it is null.
    m_pDropDownList = list;
    HighlightTypedText();
    for (POSITION at = strings.GetHeadPosition(); at != nullptr;) list->AddString(strings.GetNext(at));
    // Before the edit part has a rectangle, the whole element serves as the anchor.
    CRect anchor = m_edit.GetEditRect().IsRectEmpty() ? m_edit.GetRect() : m_edit.GetEditRect();
    host->ClientToScreen(&anchor);
    CRect window;
    GetWindowRect(&window);
    // The list starts at the leading edge of the edit window, which is its right side in a
    // mirrored host, and directly under the edit area.
    const BOOL rightToLeft = (host->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    const CPoint at(rightToLeft ? window.right : window.left, anchor.bottom);
    m_edit.SetDroppedDownMenu(list);
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    // When the list cannot be shown, both links to it are cleared again. It is deleted here only
    // if it has no window.
    if (!list->ShowForOwner(at, owner)) {
        m_pDropDownList = nullptr;
        m_edit.SetDroppedDownMenu(nullptr);
        if (list->GetSafeHwnd() == nullptr) delete list;
    }
}

void CKTRibbonEditCtrl::CloseAutoCompleteList()
{
    if (m_pDropDownList == nullptr) return;
    const BOOL saved = m_edit.m_bSuppressNotify;
    // The flag covers the whole teardown and then gets its former value, because OnEnter may
    // already have set it around its own use of the list.
    m_edit.m_bSuppressNotify = TRUE;
    CKTRibbonEditDropDownList* list = m_pDropDownList;
    // The pointer is cleared before the window is destroyed, so an OnAutoCompleteListGone call for
    // this list during the teardown finds no match and returns at once.
    m_pDropDownList = nullptr;
    if (list->GetSafeHwnd() != nullptr) list->DestroyWindow();
    m_edit.SetDroppedDownMenu(nullptr);
    m_edit.m_bSuppressNotify = saved;
}

void CKTRibbonEditCtrl::OnAutoCompleteListGone(CKTRibbonEditDropDownList* list)
{
    // A list that was already closed or replaced may still report its end; it must not clear the
    // link to the current one.
    if (list != m_pDropDownList) return;
    m_pDropDownList = nullptr;
    m_edit.SetDroppedDownMenu(nullptr);
}

BOOL CKTRibbonEditCtrl::HighlightTypedText()
{
    // COLORREF(-1) means not set. With neither colour set there is nothing to highlight with, and
    // FALSE is returned.
    if (m_edit.GetHighlightTextColor() == COLORREF(-1) && m_edit.GetHighlightFillColor() == COLORREF(-1)) return FALSE;
    CString typed;
    GetWindowText(typed);
    // Outer blanks are not part of the word: " ab " highlights "ab", and blanks alone highlight
    // nothing.
    typed.Trim();
    if (!typed.IsEmpty() && m_pDropDownList != nullptr) {
        CStringArray words;
        words.Add(typed);
        m_pDropDownList->SetHighlightedWords(words, m_edit.GetHighlightFillColor(), m_edit.GetHighlightTextColor());
    }
    return TRUE;
}

// ---- the window's messages --------------------------------------------------------------------------------------

LRESULT CKTRibbonEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS: {
        // The control handles the focus change first, so the element's work runs on a window that
        // has already settled into its new state.
        const LRESULT result = CRichEditCtrl::WindowProc(message, wParam, lParam);
        OnFocusGained();
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CRichEditCtrl::WindowProc(message, wParam, lParam);
        // wParam is the window that takes the focus. It can be null, when the focus leaves for
        // another program for example, which is why OnFocusLost tests newFocus.
        OnFocusLost(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return result;
    }
    case WM_PAINT: OnPaint(); return 0;
    case WM_CONTEXTMENU: OnContextMenu(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
    case WM_ENABLE:
        // The disabled background is set at once; the message still goes on to the control, which
        // needs it to change its own state.
        if (wParam == 0)
            SetBackgroundColor(FALSE, CKTVisualManager::Current()->GetRibbonEditBackColor(this, FALSE, FALSE, TRUE));
        break;
    case WM_KEYDOWN:
        if (m_edit.UsesAutoCompleteList() && !m_edit.m_bMenuItemMode) {
            // With the list open, Up and Down are swallowed so they do not move the caret in the
            // box.
            if (m_pDropDownList != nullptr && (wParam == VK_UP || wParam == VK_DOWN)) return 0;
            // Down in a single-line box without a list asks for suggestions of the current text.
            // The key is used up even when there are none.
            if (m_pDropDownList == nullptr && wParam == VK_DOWN && (GetStyle() & ES_MULTILINE) == 0) {
                CString text;
                GetWindowText(text);
                CStringList suggestions;
                if (m_edit.FillAutoCompleteList(text, suggestions)) ShowAutoCompleteList(suggestions);
                return 0;
            }
        }
        break;
    case WM_MOUSELEAVE:
        // The host gets no leave message of its own for this child window, so it is passed on to
        // let the host drop its highlight.
        if (CWnd* host = m_edit.GetHostWindow()) host->SendMessage(WM_MOUSELEAVE);
        // Leave tracking ends once the message is delivered; clearing the flag lets the next mouse
        // move request it again.
        m_bTracking = FALSE;
        SetHot(FALSE);
        return 0;
    case WM_DESTROY: m_edit.RemoveEditToolTip(); break;
    default: break;
    }
    return CRichEditCtrl::WindowProc(message, wParam, lParam);
}

void CKTRibbonEditCtrl::OnPaint()
{
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL disabled = !IsWindowEnabled();
    const BOOL highlighted = m_edit.IsHighlighted() || m_edit.IsDroppedDown() || m_edit.IsFocused() || m_bHot;
    CKTRibbonPanel* panel = m_edit.GetParentPanel();
    const BOOL panelHot = panel != nullptr && panel->IsHighlighted();
    const COLORREF back = look->GetRibbonEditBackColor(this, highlighted, panelHot, disabled);
    COLORREF text = look->GetRibbonEditGrayTextColor(this, disabled);
    if (text == COLORREF(-1)) text = ::GetSysColor(COLOR_WINDOWTEXT);
    // The character format is sent only when the colour differs from the last one used, so
    // ordinary paints leave the control's formatting alone.
    if (text != m_edit.m_clrCachedText) {
        CHARFORMATA format{};
        format.cbSize = sizeof format;
        format.dwMask = CFM_COLOR;
        format.crTextColor = text;
        SetDefaultCharFormat(format);
        m_edit.m_clrCachedText = text;
    }
    if (!ShowsPrompt()) {
        SetBackgroundColor(FALSE, back);
        // The control does its own BeginPaint. No CPaintDC may be made before this call, since it
        // would validate the region and leave the control nothing to paint.
        CRichEditCtrl::WindowProc(WM_PAINT, 0, 0);
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, back);
    CWnd* host = m_edit.GetHostWindow();
    CFont* font = host != nullptr && host->GetFont() != nullptr ? host->GetFont()
                                                                : &globalUtils.GetRegularFont(GetSafeHwnd());
    CFont* old = dc.SelectObject(font);
    const int align = m_edit.GetTextAlign();
    const UINT format = kPromptFlags | (align == CKTRibbonEdit::kAlignCenter  ? DT_CENTER
                                        : align == CKTRibbonEdit::kAlignRight ? DT_RIGHT
                                                                              : 0);
    // The side margins match the control's own plus one pixel.
    client.DeflateRect(m_edit.m_szMargin.cx + 1, 0);
    m_edit.DrawElementText(&dc, m_edit.GetPrompt(), client, format, look->GetRibbonEditGrayTextColor(this, TRUE));
    // The old font goes back before dc is destroyed, so the shared font is not left selected in
    // it.
    dc.SelectObject(old);
}

void CKTRibbonEditCtrl::OnContextMenu(CPoint point)
{
    // A box outside the active popup shows no context menu while that popup is open.
    if (HasActivePopup() && !IsElementOnActivePopup()) return;
    CKTRibbonBar* bar = m_edit.GetOwnerRibbonBar();
    if (bar == nullptr) return;
    // A position of (-1, -1) means the menu was asked for by keyboard, so it opens at the window's
    // top left corner.
    if (point.x == -1 && point.y == -1) {
        CRect window;
        GetWindowRect(&window);
        point = window.TopLeft();
    }
    CKTPopupMenu* active = CKTPopupMenu::GetActiveMenu();
    // The handle is taken beforehand because the popup may be destroyed while the context menu
    // runs; only a handle that is still a window makes it active again.
    const HWND activeWindow = active != nullptr ? active->GetSafeHwnd() : nullptr;
    // While this is set, PreTranslateMessage leaves keys and clicks to the base class, so they do
    // not edit the box under the menu.
    m_bInContextMenu = TRUE;
    bar->ShowEditContextMenu(this, point);
    m_bInContextMenu = FALSE;
    if (activeWindow != nullptr && ::IsWindow(activeWindow)) CKTPopupMenu::SetActiveMenu(active);
}

// ---- the keyboard and the mouse before dispatch -----------------------------------------------------------------

BOOL CKTRibbonEditCtrl::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_ERASEBKGND) return TRUE;
    if (m_bInContextMenu) return CRichEditCtrl::PreTranslateMessage(message);
    switch (message->message) {
    case WM_LBUTTONDOWN: return OnLeftButtonDown(message);
    case WM_MOUSEMOVE: return OnMouseMoveMessage(message);
    case WM_KEYDOWN:
        // OnKey has the first say. Only keys it leaves go on to the open list's rule below.
        if (!m_edit.IsDisabled() && OnKey(UINT(message->wParam))) return TRUE;
        if (m_pDropDownList != nullptr && !IsListKey(UINT(message->wParam))) {
            // The open suggestions leave the typing to the box.
            ::TranslateMessage(message);
            ::DispatchMessageA(message);
            return TRUE;
        }
        break;
    case WM_CHAR:
        // Plain ASCII characters are completed at WM_KEYDOWN by OnKey. Bytes from 0x80 up are
        // parts of a UTF-8 character and are collected here.
        if (message->wParam >= 0x80 && message->wParam <= 0xFF && !m_edit.IsDisabled() &&
            OnCharacterByte(static_cast<unsigned char>(message->wParam)))
            return TRUE;
        break;
    default: break;
    }
    return CRichEditCtrl::PreTranslateMessage(message);
}

BOOL CKTRibbonEditCtrl::OnLeftButtonDown(MSG*)
{
    // A box already being edited gets the click as usual, to place the caret.
    if (m_edit.IsEditing()) return FALSE;
    m_edit.SetFocused(TRUE);
    if (HasActivePopup() && !IsElementOnActivePopup()) return FALSE;
    // TRUE swallows the click that starts editing, since passing it on would place the caret and
    // undo the select-all of SetFocused. On the mini toolbar the click goes through.
    return !m_edit.IsOnFloaty();
}

BOOL CKTRibbonEditCtrl::OnMouseMoveMessage(MSG* message)
{
    if (m_edit.IsDisabled()) return FALSE;
    // A drag that began elsewhere, with the left button held and the focus in another window, must
    // not light up the box.
    if (KeyDown(VK_LBUTTON) && ::GetFocus() != GetSafeHwnd()) return TRUE;
    if (!m_bTracking) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, GetSafeHwnd(), 0};
        m_bTracking = ::TrackMouseEvent(&track);
        RepaintNow();
    }
    if (!m_bHot) {
        // The host is told once per entry, when the box becomes hot, with the point converted to
        // its coordinates, so it can highlight the element under this window.
        SetHot(TRUE);
        if (CWnd* host = m_edit.GetHostWindow()) {
            CPoint point(GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam));
            MapWindowPoints(host, &point, 1);
            host->SendMessage(WM_MOUSEMOVE, message->wParam, MAKELPARAM(point.x, point.y));
        }
    }
    return FALSE;
}

BOOL CKTRibbonEditCtrl::OnKey(UINT key)
{
    // The order matters: the element's own keys come first, then the clipboard keys, then
    // navigation, and completion takes only what is left.
    if (m_edit.OnProcessKey(key)) return TRUE;
    if (ProcessClipboardKeys(key)) return TRUE;
    switch (key) {
    case VK_TAB: return OnTab();
    case VK_RETURN: return OnEnter();
    case VK_ESCAPE: return OnEscape();
    case VK_DOWN:
    case VK_UP:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_F4: return OnDropKey(key);
    default: break;
    }
    if (!m_edit.CompletesFromItems() || KeyDown(VK_CONTROL) || KeyDown(VK_MENU)) return FALSE;
    // The mask drops the dead-key mark in the top bit. Control characters such as Backspace (8)
    // and anything outside ASCII are left to the control.
    const UINT character = ::MapVirtualKeyA(key, MAPVK_VK_TO_CHAR) & 0x7FFF;
    if (character < 0x20 || character >= 0x80) return FALSE;
    // The key is matched in upper case whatever the Shift state; on a match the box takes the
    // item's own spelling.
    const char upper[2] = {char(std::toupper(int(character))), 0};
    return CompleteWith(upper);
}

BOOL CKTRibbonEditCtrl::ProcessClipboardKeys(UINT key)
{
    // With a list dropped down, these four keys skip the clipboard handling and go on to
    // OnDropKey.
    if (m_edit.IsDroppedDown() && (key == VK_END || key == VK_HOME || key == VK_LEFT || key == VK_RIGHT)) return FALSE;
    CString before;
    GetWindowText(before);
    const BOOL editable = IsWindowEnabled() && !m_edit.IsReadOnly();
    if (!CKTGlobalUtils::ProcessEditClipboardKeys(GetSafeHwnd(), key, editable)) return FALSE;
    CString after;
    GetWindowText(after);
    // Comparing the texts tells a paste or cut from a copy, so a copy does not start a new search.
    if (m_edit.IsSearchMode() && after != before) OnTextChanged();
    return TRUE;
}

BOOL CKTRibbonEditCtrl::OnTab()
{
    if (m_pDropDownList != nullptr && !m_edit.m_bMenuItemMode) CloseAutoCompleteList();
    // The first Tab in a focused box marks the element as focused, and FALSE lets the key travel
    // on to move from there. When neither case applies, the key is swallowed.
    if (m_edit.IsFocused()) return FALSE;
    if (::GetFocus() == GetSafeHwnd() && !m_edit.IsOnFloaty()) {
        m_edit.m_bIsFocused = TRUE;
        return FALSE;
    }
    return TRUE;
}

BOOL CKTRibbonEditCtrl::OnEnter()
{
    // A search box posts no command from here; the key is only held back while a popup is open.
    if (m_edit.IsSearchBox()) return HasActivePopup();
    // Ctrl+Enter in a multi-line box is left to the control.
    if ((GetStyle() & ES_MULTILINE) != 0 && KeyDown(VK_CONTROL)) return FALSE;
    if (m_pDropDownList != nullptr && !m_edit.m_bMenuItemMode) {
        const BOOL saved = m_edit.m_bSuppressNotify;
        // The list handles Enter with notifications held back, so the choice is reported once, by
        // the NotifyCommand call below, after the list is gone.
        m_edit.m_bSuppressNotify = TRUE;
        if (m_pDropDownList->GetSafeHwnd() != nullptr) m_pDropDownList->SendMessage(WM_KEYDOWN, VK_RETURN);
        m_edit.m_bSuppressNotify = saved;
        CloseAutoCompleteList();
    }
    if (m_edit.IsDroppedDown()) {
        auto* list = dynamic_cast<CKTDropDownList*>(m_edit.GetPopupMenu());
        // With an item selected in the dropped list, the key is passed on instead of taking the
        // typed text.
        if (list != nullptr && list->GetCurSel() >= 0) return FALSE;
        m_edit.ClosePopupMenu();
    }
    CString text;
    GetWindowText(text);
    m_edit.SetEditText(text);
    m_edit.NotifyCommand(CKTRibbonEdit::kReasonEnter);
    if (IsElementOnActivePopup()) {
        // The command has just been posted with the Enter reason. Without this, the focus loss
        // that follows would post it a second time.
        m_edit.SetNotifyOnFocusLoss(FALSE);
        // The close is posted, not sent, because the popup holds this window and must not be torn
        // down while this method is still running.
        CKTPopupMenu::GetActiveMenu()->PostMessage(WM_CLOSE);
        return TRUE;
    }
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr) return FALSE;
    m_edit.SetNotifyOnFocusLoss(FALSE);
    frame->SetFocus();
    return TRUE;
}

BOOL CKTRibbonEditCtrl::OnEscape()
{
    const BOOL dropped = m_edit.IsDroppedDown();
    const BOOL listing = m_edit.UsesAutoCompleteList() && !m_edit.m_bMenuItemMode;
    // With a popup open, Escape closes only that popup and the typed text stays. The saved text
    // returns when nothing is open.
    if ((dropped || m_edit.IsSearchBox() || listing) && HasActivePopup()) {
        CKTPopupMenu::GetActiveMenu()->SendMessage(WM_CLOSE);
        if (listing) CloseAutoCompleteList();
        return TRUE;
    }
    if (dropped) return FALSE;
    // The window is set first, as an internal update, and then SetEditText gives the old text to
    // the other edits with the same command id.
    SetTextInternally(m_strSaved);
    m_edit.SetEditText(m_strSaved);
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr) return FALSE;
    frame->SetFocus();
    return TRUE;
}

BOOL CKTRibbonEditCtrl::OnDropKey(UINT key)
{
    const BOOL dropped = m_edit.IsDroppedDown();
    // Keys are forwarded below only to a popup that has a window; null here means there is none.
    CKTPopupMenu* active = HasActivePopup() ? CKTPopupMenu::GetActiveMenu() : nullptr;
    switch (key) {
    case VK_F4:
        if (m_edit.m_bHasDropDown && !dropped) {
            m_edit.DropDownList();
            return TRUE;
        }
        if (dropped && active != nullptr) {
            active->SendMessage(WM_CLOSE);
            return TRUE;
        }
        return FALSE;
    case VK_DOWN:
        // Down opens a closed list; when it is already open, the key falls through and moves
        // within it like Up and the page keys.
        if (m_edit.m_bHasDropDown && !dropped) {
            m_edit.DropDownList();
            return TRUE;
        }
        [[fallthrough]];
    case VK_UP:
    case VK_PRIOR:
    case VK_NEXT:
        if ((dropped || m_edit.IsSearchBox()) && active != nullptr) {
            active->SendMessage(WM_KEYDOWN, key);
            return TRUE;
        }
        return FALSE;
    default:
        // Home, End, Left and Right go to the popup only for a search box; other boxes keep them
        // for the caret.
        if (m_edit.IsSearchBox() && active != nullptr) {
            active->SendMessage(WM_KEYDOWN, key);
            return TRUE;
        }
        return FALSE;
    }
}

// ---- completion from the element's items ------------------------------------------------------------------------

BOOL CKTRibbonEditCtrl::CompleteWith(const CString& character)
{
    long start = 0, end = 0;
    GetSel(start, end);
    if (start < 0) return FALSE;
    CString text;
    GetWindowText(text);
    // The selection never starts inside a character of the UTF-8 text.
    const CString prefix = text.Left(int(CharacterStart(text, start))) + character;
    auto* combo = dynamic_cast<CKTRibbonComboBox*>(&m_edit);
    const int index = m_edit.FindAutoCompleteItem(prefix);
    // Without a match the text is untouched, and FALSE lets the caller insert the character
    // normally.
    if (index < 0 || combo == nullptr) return FALSE;
    const CString item = combo->GetItem(index);
    SetTextInternally(item);
    // The flag marks the item as a value the code brings in, for the length of the SetEditText
    // call only.
    m_edit.m_bSynchronizing = TRUE;
    m_edit.SetEditText(item);
    m_edit.m_bSynchronizing = FALSE;
    // The completed tail stays selected so the next key replaces it: prefix "AR" and item "Arial"
    // leave "ial" selected, and the next prefix starts with "Ar".
    SetSel(prefix.GetLength(), -1);
    return TRUE;
}

BOOL CKTRibbonEditCtrl::OnCharacterByte(unsigned char byte)
{
    if (!m_edit.CompletesFromItems()) return FALSE;
    // With nothing pending, an ASCII byte or a stray continuation byte does not start a sequence
    // and goes to the control.
    if (m_pendingCharacter.empty() && SequenceLength(byte) < 2) return FALSE;
    m_pendingCharacter.push_back(char(byte));
    // TRUE holds the byte back until the sequence is whole. For C3 A9, C3 needs two bytes and
    // waits, then A9 completes it.
    if (m_pendingCharacter.size() < SequenceLength(static_cast<unsigned char>(m_pendingCharacter[0]))) return TRUE;
    const CString character(m_pendingCharacter.c_str());
    m_pendingCharacter.clear();
    // The bytes were withheld from the control, so without a match the whole character has to be
    // inserted here; TRUE keeps the insertion undoable.
    if (!CompleteWith(character)) ReplaceSel(character, TRUE);
    return TRUE;
}

// ---- accessibility ----------------------------------------------------------------------------------------------

namespace {

bool IsWindowItself(const VARIANT& child)
{
    // A child that is not a usable id counts as no match, just like the id of another child.
    LONG id = -1;
    return KTChildId(child, id) && id == CHILDID_SELF;
}

// One text of the element's record for the window itself; S_FALSE for other children.
HRESULT ElementText(CKTRibbonEdit& edit, const VARIANT& child, BSTR* out, CString CKTAccessibilityData::*field)
{
    // The field pointer selects which text of the record is returned, so the four text properties
    // below share the same checks.
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (!IsWindowItself(child)) return S_FALSE;
    CKTAccessibilityData data;
    // The record is filled anew on each call, so a reader gets the element's present state.
    edit.FillAccessibilityData(edit.GetHostWindow(), data);
    return KTAccessibleText(data.*field, out);
}

}  // namespace

HRESULT CKTRibbonEditCtrl::get_accName(VARIANT child, BSTR* name)
{
    return ElementText(m_edit, child, name, &CKTAccessibilityData::m_strAccName);
}

HRESULT CKTRibbonEditCtrl::get_accValue(VARIANT child, BSTR* value)
{
    return ElementText(m_edit, child, value, &CKTAccessibilityData::m_strAccValue);
}

HRESULT CKTRibbonEditCtrl::get_accDescription(VARIANT child, BSTR* description)
{
    return ElementText(m_edit, child, description, &CKTAccessibilityData::m_strDescription);
}

HRESULT CKTRibbonEditCtrl::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    return ElementText(m_edit, child, shortcut, &CKTAccessibilityData::m_strAccKeys);
}

HRESULT CKTRibbonEditCtrl::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr) return E_INVALIDARG;
    if (!IsWindowItself(child)) return S_FALSE;
    // The type tag has to accompany the value, since the caller reads lVal only according to vt.
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_TEXT;
    return S_OK;
}

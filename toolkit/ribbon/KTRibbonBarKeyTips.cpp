// The ribbon bar's keyboard access: Alt and F10 from the frame, the key-tip
// delay, the levels of key tips (the top level; a category's or a panel's
// elements), matching the typed characters, Escape back up a level, and the
// focus moving in and out of the bar.
#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonKeyTip.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// ProcessKeyTipKey starts this timer, and ProcessFrameMenuKey, OnKeyTipTimer or any key other than
// Alt and F10 stops it; m_bKeyTipTimer records whether it is pending.
constexpr UINT_PTR kKeyTipTimerId = 2;
// Bit 30 of a key message: the key was down before (auto-repeat).
constexpr LPARAM kRepeatBit = LPARAM(1) << 30;

BOOL IsKeyTipPopupOpen()
{
    CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu();
    return popup != nullptr && ::IsWindow(popup->GetSafeHwnd());
}

BOOL KeyTipModifierDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// ::IsChild is false for the window itself, so equality is tested separately; a null on either
// side gives FALSE, as when no window of this thread has the focus.
BOOL IsKeyTipReferenceOrChild(HWND window, HWND candidate)
{
    return candidate != nullptr && window != nullptr && (candidate == window || ::IsChild(window, candidate));
}

// The level Escape goes back to from a panel's key tips: the panel's
// category, or the category the popup that holds the panel shows; none for
// a panel opened from a quick access toolbar copy, nor for a category that
// does not show.
CKTRibbonCategory* KeyTipLevelParentOf(CKTRibbonPanel& panel)
{
    CKTRibbonCategory* parent = panel.GetParentCategory();
    if (auto* bar = dynamic_cast<CKTRibbonPanelMenuBar*>(panel.GetParentMenuBar())) {
        // A null parent makes Escape call ShowKeyTips(nullptr), which goes straight to the top
        // level.
        if (bar->IsFromQATElement()) return nullptr;
        if (bar->GetPanelMenu() != nullptr && bar->GetCategory() != nullptr) parent = bar->GetCategory();
    }
    // An empty rectangle means that the category was not laid out, so there would be nothing to
    // put its key tips on.
    return parent != nullptr && !parent->GetRect().IsRectEmpty() ? parent : nullptr;
}

}  // namespace

// Gives each number one character after the prefix: 0 to 9 as a digit, then letters from 10 on.
// With the prefix "X", 9 gives "X9", 10 gives "XA" and 12 gives "XC"; 35 is the last number that
// gives a letter.
CString CKTRibbonBar::FormatKeyTip(LPCSTR prefix, int number)
{
    CString text;
    if (number <= 9)
        text.Format("%s%d", prefix, number);
    else
        text.Format("%s%c", prefix, char('A' + number - 10));
    return text;
}

// ---- Alt and F10 ------------------------------------------------------------------------------------------------

BOOL CKTRibbonBar::ProcessKeyTipKey(CWnd* frame, UINT key, LPARAM keyData)
{
    (void)frame;
    if (GetSafeHwnd() == nullptr || !IsWindowVisible()) return FALSE;
    const BOOL keyTipKey = key == VK_MENU || key == VK_F10;
    // While the backstage shows, both keys are reported as handled and start nothing.
    if (m_bBackstageShown && keyTipKey) return TRUE;
    if (!m_bKeyTips) return key == VK_F10;
    // Any other key pressed during the delay cancels it, so a shortcut such as Alt with a letter
    // does not bring up the key tips halfway. The key itself goes on unhandled.
    if (!keyTipKey) {
        if (m_bKeyTipTimer) KillTimer(kKeyTipTimerId);
        m_bKeyTipTimer = FALSE;
        return FALSE;
    }
    // An open popup, a bar that is too small, or F10 with Ctrl or Shift starts no key tips. The
    // key then counts as handled only while the edit context menu is open.
    if (IsKeyTipPopupOpen() || IsTooSmall() || (key == VK_F10 && (KeyTipModifierDown(VK_CONTROL) || KeyTipModifierDown(VK_SHIFT))))
        return m_bEditContextMenuOpen;
    if (key == VK_F10) {
        CWnd* parent = GetParentFrame();
        // F10 toggles the focus between the bar and its frame. An auto-repeated F10 takes the
        // other branch and leaves the focus on the bar, so holding the key does not flip it back
        // and forth.
        if (::GetFocus() == GetSafeHwnd() && (keyData & kRepeatBit) == 0) {
            if (parent != nullptr) parent->SetFocus();
        } else {
            // There is no delay on this path: taking the focus runs OnSetFocus, which shows the
            // top level at once.
            SetFocus();
        }
        return TRUE;
    }
    // A held Alt repeats, and setting the timer again under the same id would restart the delay
    // each time; the flag lets the first press count.
    if (m_nKeyTipLevel < 0 && !m_bKeyTipTimer) {
        SetTimer(kKeyTipTimerId, UINT(m_nKeyTipDelay), nullptr);
        m_bKeyTipTimer = TRUE;
    }
    return FALSE;
}

BOOL CKTRibbonBar::ProcessFrameMenuKey(CWnd* window, UINT key)
{
    if (GetSafeHwnd() == nullptr || !IsWindowVisible()) return FALSE;
    const BOOL keyTipKey = key == VK_MENU || key == VK_F10;
    // With the edit context menu open, Alt or F10 just closes that menu and leaves the focus and
    // the key tips alone.
    if (keyTipKey && m_bEditContextMenuOpen && IsKeyTipPopupOpen()) {
        CKTPopupMenu::GetActiveMenu()->SendMessage(WM_CLOSE);
        return TRUE;
    }
    if (m_bBackstageShown && keyTipKey) return TRUE;
    if (!m_bKeyTips) return keyTipKey;
    // A delay still running is dropped here, because the focus change below brings up the key tips
    // by itself, and the timer would build them a second time.
    if (m_bKeyTipTimer) KillTimer(kKeyTipTimerId);
    m_bKeyTipTimer = FALSE;
    if (key != VK_MENU) return FALSE;
    // The ribbon's popup takes the focus while the whole ribbon shows there.
    CWnd* target = GetHostWnd();
    // Alt toggles too: without the focus the host takes it, and with the focus it hands it back to
    // the given window, unless a popup is open or that window is gone.
    if (::GetFocus() != target->GetSafeHwnd()) {
        target->SetFocus();
    } else if (!IsKeyTipPopupOpen()) {
        if (window != nullptr && ::IsWindow(window->GetSafeHwnd())) window->SetFocus();
    }
    // Moving the focus runs other windows' handlers, so the bar's own window is checked again
    // before it is drawn.
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return TRUE;
}

// A Windows timer repeats until it is killed, so this one is stopped after its first tick. The
// handle is tested first because showing the key tips may have cost the bar its window.
void CKTRibbonBar::OnKeyTipTimer()
{
    m_bKeyTipTimer = FALSE;
    ShowKeyTips(nullptr, FALSE);
    if (GetSafeHwnd() != nullptr) KillTimer(kKeyTipTimerId);
}

// ---- focus ------------------------------------------------------------------------------------------------------

void CKTRibbonBar::OnSetFocus(CWnd* oldFocus)
{
    CKTControlBar::OnSetFocus(oldFocus);
    // The suppress flag holds for one focus change: it is cleared below whether or not it kept the
    // key tips away.
    if (m_nKeyTipLevel < 0 && !m_bSuppressKeyTipsOnFocus) ShowKeyTips(nullptr, FALSE);
    m_bSuppressKeyTipsOnFocus = FALSE;
}

void CKTRibbonBar::OnKillFocus(CWnd* newFocus)
{
    CKTControlBar::OnKillFocus(newFocus);
    // Ends the mode as ExitKeyTipMode does, but moves no focus, since the focus is already on its
    // way to another window.
    if (m_nKeyTipLevel >= 0) {
        m_nKeyTipLevel = -1;
        m_pKeyTipParent = m_pKeyTipPopup = nullptr;
        m_strTypedKeys.Empty();
        RemoveKeyTips();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // An element keeps its focus mark while the focus goes to a child window of the bar, or while
    // the element itself is dropped down.
    if (newFocus != nullptr && ::IsChild(GetSafeHwnd(), newFocus->GetSafeHwnd())) return;
    CKTBaseRibbonElement* focused = GetFocusedElement();
    if (focused == nullptr || focused->IsDroppedDown()) return;
    focused->m_bIsFocused = FALSE;
    focused->OnSetFocus(FALSE);
    focused->Redraw();
}

// ---- levels -----------------------------------------------------------------------------------------------------

void CKTRibbonBar::CollectLevelKeyTips(CObject* level, KTRibbonKeyTipArray& entries)
{
    CKTRibbonElementArray elements;
    if (auto* category = dynamic_cast<CKTRibbonCategory*>(level)) {
        // A minimised ribbon's category shows its elements only on its popup.
        if (!IsMinimized() || category->m_pPopupMenuBar != nullptr) {
            // The flag is raised just for the collecting and then put back to its earlier value,
            // so a caller that had already set it does not lose it.
            const BOOL navigating = m_bNavigating;
            m_bNavigating = TRUE;
            for (CKTRibbonPanel* panel : category->GetPanelsInDisplayOrder()) panel->CollectVisible(elements);
            m_bNavigating = navigating;
        }
    } else if (auto* panel = dynamic_cast<CKTRibbonPanel*>(level)) {
        panel->CollectAllElements(elements);
        // ShowKeyTips clears the parent before this call and a category leaves it null, so Escape
        // from a category goes to the top level and from a panel to the category found here.
        m_pKeyTipParent = KeyTipLevelParentOf(*panel);
    }
    for (CKTBaseRibbonElement* element : elements) element->AddToKeyTips(entries);
}

void CKTRibbonBar::ShowKeyTips(CObject* level, BOOL setFocus)
{
    if (!m_bKeyTips || IsTooSmall() || GetSafeHwnd() == nullptr) return;
    // In auto-hide mode the tips show on the whole ribbon's popup (not over the application menu).
    const auto* panel = dynamic_cast<const CKTRibbonPanel*>(level);
    if (m_bAutoHideMode && (panel == nullptr || !panel->IsBackstageView()) &&
        (m_pMainButton == nullptr || !m_pMainButton->IsDroppedDown()))
        ShowRibbonPopup(TRUE);
    if (setFocus) SetFocus();
    // This has to follow SetFocus: with no level active, OnSetFocus calls ShowKeyTips for the top
    // level, and those tips must go before the new ones are added.
    RemoveKeyTips();
    m_strTypedKeys.Empty();
    m_pKeyTipParent = nullptr;
    m_pKeyTipPopup = level;
    if (m_pRibbonPopup == nullptr) {
        CWnd* reference = m_bInDialog && GetOwner() != nullptr ? GetOwner() : GetParent();
        if (reference == nullptr || reference->GetSafeHwnd() == nullptr) return;
        // Without the ribbon's popup, key tips show only while the focus is in the owner or parent
        // window, so a delay that runs out after the user has moved elsewhere shows none.
        if (!IsKeyTipReferenceOrChild(reference->GetSafeHwnd(), ::GetFocus())) return;
    }

    KTRibbonKeyTipArray entries;
    if (level != nullptr) {
        CollectLevelKeyTips(level, entries);
        // Level 1 stands for a category and for a panel alike; m_pKeyTipPopup tells which one it
        // is. Level 0 is the top level and -1 means that no key tips are active.
        m_nKeyTipLevel = 1;
    } else {
        if (m_pMainButton != nullptr && !m_pMainButton->IsDisabled()) entries.push_back({m_pMainButton, FALSE});
        m_nKeyTipLevel = 0;
        for (CKTRibbonCategory* category : m_categories)
            if (ShowsTab(category)) entries.push_back({category->GetTab(), FALSE});
        m_QAToolbar.AddToKeyTips(entries);
        m_TabElements.AddToKeyTips(entries);
        if (m_pSearchBox != nullptr) m_pSearchBox->AddToKeyTips(entries);
        // Entering the ribbon puts the keyboard on the active category's tab
        // (the application button without one): the arrows, Tab, Enter and
        // Space start from there. A minimised ribbon is entered on its tab
        // too: the arrows walk the tabs and Enter opens the category.
        if (m_pActiveCategory != nullptr)
            m_pActiveCategory->GetTab()->m_bIsFocused = TRUE;
        else if (m_pActiveCategory == nullptr && m_pMainButton != nullptr)
            m_pMainButton->m_bIsFocused = TRUE;
        for (CKTBaseRibbonElement* element : m_captionElements)
            if (!element->GetRect().IsRectEmpty()) entries.push_back({element, FALSE});
    }
    // The bar owns these objects through m_keyTips until RemoveKeyTips deletes them.
    for (const KTRibbonKeyTipEntry& entry : entries) m_keyTips.push_back(new CKTRibbonKeyTip(entry.element, entry.forMenu));
    ShowKeyTipWindows(FALSE);
    RedrawHost(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (globalData.bAccessibility && m_pActiveCategory != nullptr)
        m_nFocusedAccChild = NotifyAccFocus(m_pActiveCategory->GetTab());
}

// Shows the tips that begin with what has been typed and hides the others: after "F", the tips
// "FA" and "FB" stay while "H" goes. With nothing typed, all of them show.
void CKTRibbonBar::ShowKeyTipWindows(BOOL relayout)
{
    if (m_bInDialog) return;
    for (CKTRibbonKeyTip* tip : m_keyTips) {
        CString text = tip->GetKeyText();
        text.MakeUpper();
        if (m_strTypedKeys.IsEmpty() || text.Find(m_strTypedKeys) == 0)
            tip->Show(relayout);
        else
            CKTRibbonKeyTip::Hide(tip);
    }
    // The tooltip is put on top again after the tips have been shown, without moving, resizing or
    // activating it.
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr && m_pToolTip->IsWindowVisible())
        m_pToolTip->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CKTRibbonBar::RefreshKeyTips()
{
    if (m_nKeyTipLevel >= 0) ShowKeyTipWindows(TRUE);
}

void CKTRibbonBar::RemoveKeyTips()
{
    // The array is emptied before any window is destroyed, so code that runs during the
    // destruction finds no pointers to deleted tips.
    std::vector<CKTRibbonKeyTip*> tips;
    tips.swap(m_keyTips);
    for (CKTRibbonKeyTip* tip : tips) {
        if (tip->GetSafeHwnd() != nullptr) tip->DestroyWindow();
        delete tip;
    }
}

void CKTRibbonBar::ExitKeyTipMode(BOOL focusToFrame)
{
    RemoveKeyTips();
    m_strTypedKeys.Empty();
    // An element of the open ribbon popup keeps its focus.
    CKTBaseRibbonElement* focused = m_pRibbonPopup == nullptr ? GetFocusedElement() : nullptr;
    // The focus mark is removed even when no level is active, because an element can hold the
    // focus without key tips; the rest of the method needs an active level.
    if (focused != nullptr) {
        focused->m_bIsFocused = FALSE;
        focused->OnSetFocus(FALSE);
        focused->Redraw();
    }
    if (m_nKeyTipLevel < 0) return;
    // The level is reset before the frame takes the focus, since that runs OnKillFocus, which
    // would otherwise end the mode a second time.
    m_nKeyTipLevel = -1;
    m_pKeyTipParent = m_pKeyTipPopup = nullptr;
    CWnd* frame = GetParentFrame();
    if (focusToFrame && frame != nullptr && frame->GetSafeHwnd() != nullptr) frame->SetFocus();
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- typed characters -------------------------------------------------------------------------------------------

BOOL CKTRibbonBar::OnKeyTipChar(UINT character)
{
    // Over the whole ribbon's popup the navigation keys move the focus.
    const bool navigation = character == VK_TAB || character == VK_RETURN || character == VK_SPACE ||
                            (character >= VK_LEFT && character <= VK_DOWN);
    if (navigation && m_pRibbonPopup != nullptr && GetDroppedDownElement() == nullptr &&
        (g_pContextMenuManager == nullptr || !g_pContextMenuManager->IsTracking()))
        return ProcessNavigationKey(character);
    if (character == VK_HOME || character == VK_DOWN) return FALSE;
    UINT key = character;
    TranslateKeyTipChar(key);
    const int typed = m_strTypedKeys.GetLength();
    // A copy: the key tip's action may show another level, which replaces the array.
    const std::vector<CKTRibbonKeyTip*> tips = m_keyTips;
    for (CKTRibbonKeyTip* tip : tips) {
        CString text = tip->GetKeyText();
        text.MakeUpper();
        // Only the next character is compared here. With "F" typed, an "A" also passes for the tip
        // "HA", and the tests against the whole candidate "FA" below then reject it.
        if (text.GetLength() <= typed || UINT(BYTE(text[typed])) != key) continue;
        CString candidate = m_strTypedKeys;
        candidate += char(key);
        // A complete match acts at once, without waiting for a longer one. If both "F" and "FA"
        // exist, the one that comes first in the array decides what typing F does.
        if (candidate == text) {
            if (::GetFocus() != GetSafeHwnd()) SetFocus();
            // The element's action can destroy the bar, so nothing of the bar may be touched
            // afterwards until the weak reference has been tested.
            const CWeakWnd self(this);
            BOOL done = FALSE;
            {
                CKTDisableMenuAnimation noAnimation;
                done = tip->GetElement()->OnKeyTip(tip->IsForMenu());
            }
            // An action that returns FALSE leaves the mode on, which lets it show a further level
            // of key tips.
            if (done && self.IsAlive()) ExitKeyTipMode(TRUE);
            return TRUE;
        }
        if (text.Find(candidate) == 0) {
            m_strTypedKeys = candidate;
            ShowKeyTipWindows(FALSE);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CKTRibbonBar::OnMenuChar(UINT character)
{
    if (IsTooSmall()) return FALSE;
    if (character == VK_SPACE || character == '-' || (character >= 0x60 && character <= 0x69)) {
        if (m_nKeyTipLevel >= 0) ExitKeyTipMode(FALSE);
        return FALSE;
    }
    if (!CKTKeyboardManager::IsPrintableKey(character)) return FALSE;
    // Alt with a character may arrive before the delay has run out; building the top level now
    // lets the character match all the same.
    if (m_nKeyTipLevel < 0) ShowKeyTips(nullptr, FALSE);
    if (OnKeyTipChar(character)) return TRUE;
    // A character that matches no key tip ends the mode without moving the focus and is passed on
    // as unhandled.
    ExitKeyTipMode(FALSE);
    return FALSE;
}

BOOL CKTRibbonBar::PreTranslateKeyDown(UINT key)
{
    const BOOL focused = ::GetFocus() == GetSafeHwnd();
    if (key == VK_ESCAPE) {
        if (m_nKeyTipLevel <= 0) {
            if (IsKeyTipPopupOpen()) return FALSE;
            // This is read before ExitKeyTipMode, which resets the level.
            const BOOL wasOn = m_nKeyTipLevel >= 0 || focused;
            ExitKeyTipMode(TRUE);
            CWnd* frame = GetParentFrame();
            // ExitKeyTipMode returns before its focus change when no level was active, so a bar
            // that merely had the focus hands it to the frame here.
            if (wasOn && frame != nullptr && frame->GetSafeHwnd() != nullptr) frame->SetFocus();
            return wasOn;
        }
        // A popup's level goes with its popup.
        if (auto* panel = dynamic_cast<CKTRibbonPanel*>(m_pKeyTipPopup); panel != nullptr) {
            CKTRibbonPanelMenuBar* bar = dynamic_cast<CKTRibbonPanelMenuBar*>(panel->GetParentMenuBar());
            CKTRibbonPanelMenu* popup = bar != nullptr ? bar->GetPanelMenu() : nullptr;
            // The message is posted, not sent, so the popup closes after the parent level below
            // has been set up.
            if (popup != nullptr && popup->GetSafeHwnd() != nullptr) popup->PostMessage(WM_CLOSE);
        }
        ShowKeyTips(m_pKeyTipParent, TRUE);
        return TRUE;
    }
    // Space leaves the key tips and returns the focus to the frame, yet it still reaches
    // ProcessNavigationKey below, because the focus state was read at the start.
    if (key == VK_SPACE && m_nKeyTipLevel >= 0 && focused && !IsKeyTipPopupOpen()) {
        ExitKeyTipMode(FALSE);
        if (CWnd* frame = GetParentFrame()) frame->SetFocus();
    }
    if (key == VK_SPACE || key == VK_TAB || key == VK_RETURN || key == VK_LEFT || key == VK_RIGHT || key == VK_UP ||
        key == VK_DOWN) {
        // Tab is also taken from a child window of the bar, so the user can leave that control;
        // the other navigation keys stay with the child.
        const BOOL childFocused = key == VK_TAB && ::IsChild(GetSafeHwnd(), ::GetFocus());
        if ((focused || childFocused) && ProcessNavigationKey(key)) return TRUE;
    }
    if (m_nKeyTipLevel < 0) return FALSE;
    return OnKeyTipChar(key);
}

/*
 * Turns a Windows menu into a bar of text buttons and runs that bar by mouse and keyboard.
 * CreateFromMenu swaps menus, keeping each menu's buttons in the menu hash so that they come back
 * when the menu is shown again. Keys arrive through PreTranslateMessage and move one highlighted
 * index, from which popups are opened; whether a popup is open is read from the buttons each time.
 * A timer expands a popup to all its commands, and a bar shown on demand hides again when keyboard
 * use ends.
 */
#include "toolkit/toolbars/KTMenuBar.h"

#include "platform/afxframe/CMDIChildWnd.h"
#include "platform/afxframe/CMultiDocTemplate.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/AfxMsg.h"
#include "platform/afxwin/AfxRes.h"
#include "platform/user/Input.h"
#include "toolkit/frames/KTFrameWnd.h"
#include "toolkit/toolbars/CmdUsageCount.h"
#include "toolkit/toolbars/KTActiveMdiChild.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTMenuAnimationOff.h"
#include "toolkit/toolbars/KTMenuHash.h"
#include "toolkit/toolbars/KTMenuItems.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"
#include "toolkit/toolbars/KTToolbarMenuButtonsButton.h"
#include "toolkit/toolbars/KTToolbarSystemMenuButton.h"
#include "toolkit/toolbars/customize/KTMenuPage.h"

IMPLEMENT_SERIAL(CKTMenuBar, CKTToolBar, 1)

BEGIN_MESSAGE_MAP(CKTMenuBar, CKTToolBar)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_TIMER()
END_MESSAGE_MAP()

CKTMenuBar::CKTMenuBar() { SetMenuMode(TRUE); }

CKTMenuBar::~CKTMenuBar()
{
    // When the flag is not set, the buttons kept for this menu stay in the hash after the bar is
    // gone.
    if (m_bForgetMenuOnDestroy && m_hMenu != nullptr) TheMenuHash().RemoveMenu(m_hMenu);
}

// Searches depth first and stops at the first match, so a command listed twice gives the text
// nearest the start. The text is left untouched when nothing is found. Command 0 and the sub-menu
// command are refused because they do not identify a single item.
BOOL CKTMenuBar::FindMenuItemText(HMENU menu, UINT command, CString& text)
{
    if (menu == nullptr || command == 0 || command == CKTToolbarButton::kSubMenuCommand) return FALSE;
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        KTMenuItem item;
        if (!KTReadMenuItem(menu, position, item)) continue;
        if (item.subMenu != nullptr) {
            if (FindMenuItemText(item.subMenu, command, text)) return TRUE;
        } else if (item.command == command) {
            text = item.text;
            return TRUE;
        }
    }
    return FALSE;
}

// The force flag skips both the same-menu shortcut and the kept buttons, so the bar is built
// afresh from the menu. FALSE means the handle is no menu and nothing has changed.
BOOL CKTMenuBar::CreateFromMenu(HMENU menu, BOOL isDefault, BOOL force)
{
    if (menu == nullptr || !::IsMenu(menu)) return FALSE;
    // The focus goes to the frame before the buttons it was acting on are replaced.
    if (GetSafeHwnd() != nullptr && ::GetFocus() == GetSafeHwnd() && GetParentFrame() != nullptr)
        GetParentFrame()->SetFocus();
    if (menu == m_hMenu && !force) {
        // The same menu again: a maximised child's buttons go until the
        // frame shows them for the child that is active now.
        if (m_bWindowButtons && !KTToolBarClass::IsCustomizeMode()) SetWindowButtons(FALSE);
        return TRUE;
    }
    // The caption buttons belong to the child, not to the menu: off before
    // the old menu's buttons are kept, back on whichever menu shows next.
    const BOOL hadWindowButtons = m_bWindowButtons;
    SetWindowButtons(FALSE, nullptr, FALSE);
    // Must run before m_hMenu changes, because the buttons now on the bar are kept under the old
    // handle.
    if (m_hMenu != nullptr && GetCount() > 0) TheMenuHash().SaveMenuBar(m_hMenu, this);
    m_hMenu = menu;
    if (isDefault) m_hDefaultMenu = menu;
    // Buttons kept earlier replace the build below, so the user's changes to this menu survive a
    // switch away and back.
    if (!force && TheMenuHash().LoadMenuBar(menu, this)) {
        if (hadWindowButtons) SetWindowButtons(TRUE, KTActiveMdiChild(this), FALSE);
        if (GetSafeHwnd() != nullptr) RecalcLayout();
        RebuildMnemonicMap();
        ReportMenuToPage(menu);
        return TRUE;
    }
    RemoveAllButtons();
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        KTMenuItem item;
        if (!KTReadMenuItem(menu, position, item)) continue;
        if (item.IsSeparator()) {
            InsertSeparatorAt();
        } else if (item.subMenu != nullptr) {
            auto* button = new CKTToolbarMenuButton(0, item.subMenu, -1, item.text);
            button->m_bText = TRUE;
            button->m_bImage = FALSE;
            InsertButtonObject(button);
        } else {
            auto* button = new CKTToolbarButton(item.command, -1, item.text);
            button->m_bText = TRUE;
            InsertButtonObject(button);
        }
    }
    if (hadWindowButtons) SetWindowButtons(TRUE, KTActiveMdiChild(this), FALSE);
    if (GetSafeHwnd() != nullptr) RecalcLayout();
    RebuildMnemonicMap();
    if (!force) ReportMenuToPage(menu);
    return TRUE;
}

// When no template uses the menu, the page is given a null template.
void CKTMenuBar::ReportMenuToPage(HMENU menu)
{
    if (m_pMenuPage == nullptr) return;
    CDocTemplate* shownTemplate = nullptr;
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pDocManager != nullptr)
        for (POSITION at = app->GetFirstDocTemplatePosition(); at != nullptr && shownTemplate == nullptr;) {
            auto* multi = dynamic_cast<CMultiDocTemplate*>(app->GetNextDocTemplate(at));
            if (multi != nullptr && multi->m_hMenuShared == menu) shownTemplate = multi;
        }
    m_pMenuPage->SelectFrameMenu(shownTemplate, FALSE);
}

// Returning -1 means no tool was hit, so buttons that open a menu get no tooltip.
INT_PTR CKTMenuBar::OnToolHitTest(CPoint point, TOOLINFO* info) const
{
    const int index = HitTestButton(point);
    if (index >= 0 && DYNAMIC_DOWNCAST(CKTToolbarMenuButton, GetButton(index)) != nullptr) return -1;
    return CKTToolBar::OnToolHitTest(point, info);
}

// ---- keyboard ----

int CKTMenuBar::NextItem(int index, int step) const
{
    // Adding count before the remainder makes a step left wrap: with 5 buttons, from 0 by -1 gives
    // 4. Starting at -1 with step 1 gives 0. After a full round the search reaches the starting
    // item again, so a lone usable item returns itself; an empty bar gives -1.
    const int count = GetCount();
    for (int tries = 0, at = index; tries < count; ++tries) {
        at = (at + step + count) % count;
        const CKTToolbarButton* button = GetButton(at);
        // A maximised child's caption buttons are for the mouse only.
        if (dynamic_cast<const CKTToolbarMenuButtonsButton*>(button) != nullptr) continue;
        if (!button->IsSeparator() && !button->Rect().IsRectEmpty()) return at;
    }
    return -1;
}

// Changes only the highlight and repaints the two buttons concerned. SetHotButton is the one that
// also handles the timer and the show-all setting.
void CKTMenuBar::SetHotIndex(int index)
{
    const int previous = m_iHighlighted;
    if (previous == index) return;
    m_iHighlighted = index;
    if (previous >= 0) InvalidateButton(previous);
    if (index >= 0) InvalidateButton(index);
}

CKTToolbarMenuButton* CKTMenuBar::OpenItem() const
{
    for (POSITION at = Buttons().GetHeadPosition(); at != nullptr;) {
        auto* item = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, Buttons().GetNext(at));
        if (item != nullptr && item->GetPopupMenu() != nullptr) return item;
    }
    return nullptr;
}

void CKTMenuBar::ActivateByKeyboard()
{
    if (m_bShownOnDemand && !IsWindowVisible()) {
        // Set only when the bar was really hidden, so EndKeyboardActivation hides just what was
        // shown here.
        m_bShownByKeyboard = TRUE;
        ShowWindow(SW_SHOWNOACTIVATE);
    }
    if (m_iHighlighted >= 0) return;
    // The first menu, past a maximised child's system-menu icon.
    int first = NextItem(-1, 1);
    if (first == 0 && dynamic_cast<const CKTToolbarSystemMenuButton*>(GetButton(0)) != nullptr) first = NextItem(0, 1);
    SetHotIndex(first);
}

// FALSE means the highlighted item has no menu to open, which callers use to run it as a plain
// command instead.
BOOL CKTMenuBar::OpenHotMenu()
{
    if (m_iHighlighted < 0) return FALSE;
    auto* item = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, GetButton(m_iHighlighted));
    if (item == nullptr) return FALSE;
    if (item->GetPopupMenu() == nullptr && !item->OnClick(this, FALSE)) return FALSE;
    // The popup receives a Home key as though the user had pressed it, whether it was opened here
    // or was already open.
    if (CKTPopupMenu* popup = item->GetPopupMenu()) popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    // Restarting the timer counts the full delay from this opening, not from an earlier one.
    KillTimer(kShowAllTimer);
    SetTimer(kShowAllTimer, kShowAllDelay, nullptr);
    return TRUE;
}

void CKTMenuBar::OnTimer(UINT_PTR id)
{
    if (id == kHoverTimer) {
        // Both timers handled here act once, so each is stopped as soon as it fires.
        KillTimer(kHoverTimer);
        // The mouse still rests on the item the timer was armed for.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        if (LastHoverIndex() >= 0 && HitTestButton(cursor) == LastHoverIndex()) NotifyAccessibleFocus(LastHoverIndex());
        return;
    }
    if (id != kShowAllTimer) {
        CKTToolBar::OnTimer(id);
        return;
    }
    KillTimer(kShowAllTimer);
    CKTToolbarMenuButton* item = OpenItem();
    CKTPopupMenu* popup = item != nullptr ? item->GetPopupMenu() : nullptr;
    if (popup == nullptr || popup->GetMenuBar()->AreAllCommandsShown()) return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The mouse must rest on the open item; a popup opened by keys while the mouse is elsewhere is
    // not expanded by the timer.
    if (item->Rect().PtInRect(cursor)) popup->ShowAllCommands();
}

// A right-to-left bar is mirrored, so the step is reversed to make the arrow keys follow what is
// seen on screen.
void CKTMenuBar::MoveToMenu(int step, BOOL open)
{
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0) step = -step;
    // Read before the popup is closed, because the test below needs to know that one was open:
    // moving from an open menu opens the next one as well.
    CKTToolbarMenuButton* openItem = OpenItem();
    const int next = NextItem(m_iHighlighted, step);
    // Leaving here, before anything is cancelled, keeps an open popup when there is nowhere to
    // move.
    if (next < 0) return;
    if (openItem != nullptr) openItem->OnCancelMode();
    SetHotIndex(next);
    if (open || openItem != nullptr) {
        // A menu reached by the keys shows at once.
        KTMenuAnimationOff still;
        OpenHotMenu();
    }
}

void CKTMenuBar::SetHotButton(int index)
{
    CKTToolBar::SetHotButton(index);
    if (GetSafeHwnd() == nullptr) return;
    // While a popup is open, each move to another button starts the delay again. With none open,
    // menus go back to their short form.
    KillTimer(kShowAllTimer);
    if (OpenItem() != nullptr)
        SetTimer(kShowAllTimer, kShowAllDelay, nullptr);
    else
        KTMenuOptions::ShowAllCommands() = FALSE;
}

LRESULT CKTMenuBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class goes first, since the bar can be attached to the frame only once its creation
    // has succeeded; -1 from WM_CREATE means it failed.
    const LRESULT result = CKTToolBar::WindowProc(message, wParam, lParam);
    // A toolkit frame attaches its menu bar as the bar's window is made.
    if (message == WM_CREATE && result != -1) {
        if (CKTFrameWnd* frame = CKTFrameWnd::FromWindow(GetTopLevelFrame())) frame->Impl().InitMenuBar(this);
    }
    if (message == WM_LBUTTONDBLCLK && GetSafeHwnd() != nullptr)
        OnMenuDoubleClick(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    return result;
}

// Acts only where menus are shortened: recently used menus on, enough usage counted, not
// customising, and not already showing everything.
void CKTMenuBar::OnMenuDoubleClick(CPoint point)
{
    const int hit = HitTestButton(point);
    auto* item = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, GetButton(hit));
    if (item == nullptr || KTMenuOptions::ShowAllCommands() || !KTMenuOptions::RecentlyUsedMenus() ||
        !CKTToolBar::UsageCounter().HasEnoughInformation() || KTToolBarClass::IsCustomizeMode())
        return;
    // Set before the menu is closed and clicked again, so that the setting is in force when the
    // popup opens the second time.
    KTMenuOptions::ShowAllCommands() = TRUE;
    item->OnCancelMode();
    if ((item->GetStyle() & CKTToolbarButton::kDisabled) != 0) return;
    item->OnClick(this, FALSE);
    if (item->GetPopupMenu() != nullptr) {
        SetHotIndex(hit);
        UpdateWindow();
    }
}

void CKTMenuBar::Deactivate()
{
    // The popup must be closed first, because EndKeyboardActivation does nothing while one is
    // open.
    if (CKTToolbarMenuButton* item = OpenItem()) item->OnCancelMode();
    SetHotIndex(-1);
    KTMenuOptions::ShowAllCommands() = FALSE;
    EndKeyboardActivation();
}

// TRUE means the key is used up. Escape and the arrows act here but return FALSE, so the base
// class still sees them. With a popup open or nothing highlighted, no key is handled.
BOOL CKTMenuBar::TranslateMenuKey(UINT key)
{
    if (OpenItem() != nullptr || m_iHighlighted < 0) return FALSE;
    const BOOL shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // Tab is treated as an arrow: Shift+Tab becomes Left, a step of -1.
    if (key == VK_TAB) key = shift ? VK_LEFT : VK_RIGHT;
    switch (key) {
    case VK_RETURN:
    case VK_UP:
    case VK_DOWN:
        // On an item without a menu, Enter runs its command, while Up and Down are used up with no
        // effect.
        if (!OpenHotMenu() && key == VK_RETURN) {
            const UINT command = GetButton(m_iHighlighted)->m_nID;
            // Posted, not sent, so the command runs after this key message has been dealt with.
            if (CWnd* target = GetCommandTarget()) target->PostMessage(WM_COMMAND, command, 0);
        }
        return TRUE;
    case VK_ESCAPE:
        Deactivate();
        return FALSE;
    case VK_LEFT:
    case VK_RIGHT:
        MoveToMenu(key == VK_LEFT ? -1 : 1, FALSE);
        return FALSE;
    default: {
        // For digits and capital letters the virtual key code equals the character, so the key can
        // be looked up as a mnemonic directly.
        const BOOL printable = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
        CKTToolbarButton* button = printable ? FindMnemonic(static_cast<char>(key)) : nullptr;
        if (button == nullptr) {
            EndKeyboardActivation();
            return FALSE;
        }
        // The lookup gives a button, but the highlight is kept as an index, so the list is walked
        // to find its position.
        int index = 0;
        for (POSITION at = Buttons().GetHeadPosition(); at != nullptr; ++index)
            if (Buttons().GetNext(at) == button) SetHotIndex(index);
        if (!OpenHotMenu()) {
            if (CWnd* target = GetCommandTarget()) target->PostMessage(WM_COMMAND, button->m_nID, 0);
        }
        return TRUE;
    }
    }
}

BOOL CKTMenuBar::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN && TranslateMenuKey(static_cast<UINT>(message->wParam))) return TRUE;
    return CKTToolBar::PreTranslateMessage(message);
}

// ---- shown on demand ----

void CKTMenuBar::SetShownOnDemand(BOOL on)
{
    m_bShownOnDemand = on;
    if (GetSafeHwnd() != nullptr) ShowWindow(on ? SW_HIDE : SW_SHOWNOACTIVATE);
}

// Hides the bar only if it is shown on demand, the keyboard brought it up, and no popup still
// hangs from it.
void CKTMenuBar::EndKeyboardActivation()
{
    if (!m_bShownOnDemand || !m_bShownByKeyboard || OpenItem() != nullptr) return;
    // Cleared before hiding, so that if hiding takes the focus away, the call from OnKillFocus
    // finds nothing left to do.
    m_bShownByKeyboard = FALSE;
    if (GetSafeHwnd() != nullptr) ShowWindow(SW_HIDE);
}

void CKTMenuBar::OnSetFocus(CWnd* previous)
{
    CKTToolBar::OnSetFocus(previous);
    // Focus coming back while a popup is open must not change the highlight or the message line.
    if (OpenItem() != nullptr) return;
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (owner != nullptr) owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    ActivateByKeyboard();
}

void CKTMenuBar::OnKillFocus(CWnd* next)
{
    CKTToolBar::OnKillFocus(next);
    EndKeyboardActivation();
}

// With buttons A, B, C (wraps), D, E the results are 4, 2, 3, 4, 1: 4 starts a row, 3 ends one by
// wrapping, 2 is another button of the first row and 1 of a later row. Wrapping is tested first,
// so a button alone in its wrapped row gives 3. A docked bar, an unknown button or a single row
// gives -1.
int CKTMenuBar::GetRowPosition(const CKTToolbarButton* button) const
{
    if (button == nullptr || !IsFloating()) return -1;
    bool wraps = false, found = false;
    int row = 0, rowOfButton = 0;
    bool firstOfRow = true, buttonFirstOfRow = false;
    for (POSITION at = Buttons().GetHeadPosition(); at != nullptr;) {
        const auto* item = static_cast<const CKTToolbarButton*>(Buttons().GetNext(at));
        if (item == button) {
            found = true;
            rowOfButton = row;
            buttonFirstOfRow = firstOfRow;
        }
        // The button after a wrapping one starts the next row.
        firstOfRow = item->m_bWrap;
        if (item->m_bWrap) {
            wraps = true;
            ++row;
        }
    }
    if (!found || !wraps) return -1;
    if (button->m_bWrap) return 3;
    if (buttonFirstOfRow) return 4;
    return rowOfButton == 0 ? 2 : 1;
}

BOOL CKTMenuBar::IsPopupAdjoiningTop() const
{
    const auto* button = dynamic_cast<const CKTToolbarMenuButton*>(FindDroppedDownButton());
    const CKTPopupMenu* popup = button != nullptr ? button->GetPopupMenu() : nullptr;
    if (popup == nullptr || popup->GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr) return FALSE;
    CRect menu;
    popup->GetWindowRect(menu);
    CRect rect = button->Rect();
    // The popup's rectangle is in screen coordinates, so the button's must be converted before
    // they are compared.
    ClientToScreen(rect);
    const bool overlaps = menu.left < rect.right && rect.left < menu.right;
    // One pixel of play is allowed: for a button top at 100, a popup bottom of 99 to 101 counts.
    // Rectangles that only touch at the sides do not overlap.
    return overlaps && menu.bottom >= rect.top - 1 && menu.bottom <= rect.top + 1;
}

// The setting is held by KTMenuOptions, not by this bar, so it applies to every menu bar at once.
void CKTMenuBar::SetRecentlyUsedMenus(BOOL on) { KTMenuOptions::RecentlyUsedMenus() = on; }

void CKTMenuBar::SetShowAllCommands(BOOL on) { KTMenuOptions::ShowAllCommands() = on; }

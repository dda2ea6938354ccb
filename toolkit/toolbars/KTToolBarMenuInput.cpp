// How a toolbar moves between the popups of its menu buttons: the keys step
// from the open menu to the next one, mnemonics open menus, and in menu mode
// the hover timer follows the mouse for accessibility.

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTMenuAnimationOff.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

// The popup's first item becomes hot.
void SelectFirstItem(const CKTToolbarMenuButton& button)
{
    if (CKTPopupMenu* popup = button.GetPopupMenu(); popup != nullptr && popup->GetSafeHwnd() != nullptr)
        popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
}

}  // namespace

BOOL CKTToolBar::IsPopupBusy(const CKTToolbarButton* open)
{
    const auto* menuButton = KTDowncast<const CKTToolbarMenuButton>(open, RUNTIME_CLASS(CKTToolbarMenuButton));
    return menuButton != nullptr && menuButton->IsPopupBusy();
}

// Walks from the dropped-down button in the direction of step and stops at the first enabled menu
// button whose rectangle is not empty. Returns FALSE when nothing is open, the open popup is busy
// or no other button qualifies.
BOOL CKTToolBar::HighlightMenuButton(int step)
{
    CKTToolbarButton* open = FindDroppedDownButton();
    const int from = ButtonToIndex(open);
    const int count = GetCount();
    if (open == nullptr || from < 0 || IsPopupBusy(open)) return FALSE;
    for (int tries = 1; tries < count; ++tries) {
        // In C++ the remainder of a negative number is negative or zero, so count is added before
        // the second %: from 0, step -1, tries 1 and count 5 give -1, then 4, the last button.
        const int index = ((from + step * tries) % count + count) % count;
        auto* candidate = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, GetButton(index));
        if (candidate == nullptr || (candidate->GetStyle() & CKTToolbarButton::kDisabled) != 0 ||
            candidate->Rect().IsRectEmpty())
            continue;
        KTMenuAnimationOff still;
        SetHotButton(index);
        SelectFirstItem(*candidate);
        return TRUE;
    }
    return FALSE;
}

BOOL CKTToolBar::OpenMenuButton(CKTToolbarButton* button)
{
    auto* menuButton = DYNAMIC_DOWNCAST(CKTToolbarMenuButton, button);
    // OnClick has to succeed first: SelectFirstItem looks up the button's popup and does nothing
    // while that has no window.
    if (menuButton == nullptr || !menuButton->OnClick(this, TRUE)) return FALSE;
    SelectFirstItem(*menuButton);
    SetHotButtonPtr(menuButton);
    return TRUE;
}

BOOL CKTToolBar::ProcessMnemonicKey(UINT key)
{
    if (!CKTKeyboardManager::IsPrintableKey(key)) return FALSE;
    CKTToolbarButton* button = FindMnemonic(char(CKTKeyboardManager::KeyToUpperChar(key)));
    if (button == nullptr) return FALSE;
    {
        KTMenuAnimationOff still;
        if (OpenMenuButton(button)) return TRUE;
    }
    // Reached for a button that is no menu button or whose click was refused; the animation guard
    // has already ended here.
    return InvokeButtonCommand(button);
}

void CKTToolBar::RestartHoverTimer(int index)
{
    // A repeated index returns early, so mouse moves within one button do not keep postponing the
    // timer.
    if (!globalData.bAccessibility || index < 0 || index == m_iLastHover || GetSafeHwnd() == nullptr) return;
    m_iLastHover = index;
    KillTimer(kHoverTimer);
    SetTimer(kHoverTimer, kHoverDelay, nullptr);
}

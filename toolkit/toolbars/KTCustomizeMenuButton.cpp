/*
 * Applies clicks in a toolbar's add-or-remove menu to the toolbar itself. Setup ties an item to a
 * position, and OnClickInMenu then hides or shows the button there, adds a reset button back, asks
 * for a reset, or changes the rows of two partnered toolbars. The items share one static toolbar
 * pointer and address its buttons by index, so AddBack has to renumber the other items after it
 * inserts anything. Changes to the bar end in Relayout.
 */
#include "toolkit/toolbars/KTCustomizeMenuButton.h"

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarMessages.h"

IMPLEMENT_SERIAL(CKTCustomizeMenuButton, CKTToolbarMenuButton, 1)

CKTToolBar* CKTCustomizeMenuButton::s_pToolBar = nullptr;

CKTCustomizeMenuButton::CKTCustomizeMenuButton(UINT command, HMENU menu, int image, LPCSTR text, BOOL userImage)
    : CKTToolbarMenuButton(command, menu, image, text, userImage)
{
}

// The spacer flag has to be set before this call, since a spacer or an item outside the bar stays
// unchecked. Only the reset item has its enabled state computed here; other items keep the one
// they have.
void CKTCustomizeMenuButton::Setup(int barIndex, BOOL inBar, BOOL separatorAfter)
{
    m_barIndex = barIndex;
    m_inBar = inBar;
    m_separatorAfter = separatorAfter;
    m_checked = FALSE;
    if (barIndex == kResetItemIndex) {
        m_enabled = s_pToolBar == nullptr || !s_pToolBar->IsFrameUserToolbar();
        return;
    }
    if (m_bSpacer || !inBar || s_pToolBar == nullptr) return;
    const CKTToolbarButton* button = s_pToolBar->GetButton(barIndex);
    m_checked = button != nullptr && button->m_bVisible;
}

void CKTCustomizeMenuButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarMenuButton::CopyFrom(other);
    // A source of another class brings only the base part, and this item's own fields keep their
    // values.
    if (const auto* item = dynamic_cast<const CKTCustomizeMenuButton*>(&other)) {
        m_barIndex = item->m_barIndex;
        m_checked = item->m_checked;
        m_bSpacer = item->m_bSpacer;
        m_inBar = item->m_inBar;
        m_separatorAfter = item->m_separatorAfter;
        m_enabled = item->m_enabled;
        m_bAsMenuItem = item->m_bAsMenuItem;
    }
}

// TRUE means the click is used up here; FALSE comes only from a menu command whose toolbar has no
// partner.
BOOL CKTCustomizeMenuButton::OnClickInMenu()
{
    if (m_bSpacer || !m_enabled) return TRUE;
    CKTPopupMenuBar* menuBar = GetParentPopupBar();
    if (menuBar != nullptr) menuBar->m_iHighlighted = menuBar->ButtonToIndex(this);
    CKTToolBar* bar = s_pToolBar;
    // Tested before the null check below, because ToggleSiblingRows takes a null bar and answers
    // FALSE for it.
    if (m_bAsMenuItem) return ToggleSiblingRows(bar);
    if (bar == nullptr) return TRUE;
    if (m_barIndex == kResetItemIndex) {
        // Posted, not sent, so this click finishes before the toolbar handles the reset.
        if (bar->GetSafeHwnd() != nullptr) bar->PostMessage(REVODUVEVE_RESETRPROMPT);
        return TRUE;
    }
    if (m_inBar)
        ToggleInBar(*bar);
    else
        AddBack(*bar);
    if (menuBar != nullptr && menuBar->GetSafeHwnd() != nullptr) menuBar->Invalidate();
    return TRUE;
}

BOOL CKTCustomizeMenuButton::ToggleSiblingRows(CKTToolBar* bar)
{
    // Without a partner the item is an ordinary command of the menu.
    if (bar == nullptr || bar->GetSibling() == nullptr) return FALSE;
    if (bar->IsSiblingInSameRow())
        bar->SplitSiblingRow();
    else
        bar->JoinSiblingRow();
    Relayout(*bar);
    return TRUE;
}

void CKTCustomizeMenuButton::ToggleInBar(CKTToolBar& bar)
{
    CKTToolbarButton* button = bar.GetButton(m_barIndex);
    if (button == nullptr) return;
    button->m_bVisible = !button->m_bVisible;
    CKTToolbarButton* next = bar.GetButton(m_barIndex + 1);
    // A separator right after the button takes the button's new state: hiding button 3 also hides
    // a separator at 4, so no stray line stays behind.
    if (next != nullptr && next->IsSeparator()) next->m_bVisible = button->m_bVisible;
    m_checked = button->m_bVisible;
    Relayout(bar);
}

// Until the button is placed, m_barIndex counts in the reset list; from then on it counts in the
// bar. Each early return leaves the item as it was, so it can be clicked again.
void CKTCustomizeMenuButton::AddBack(CKTToolBar& bar)
{
    POSITION at = bar.ResetButtons().FindIndex(m_barIndex);
    if (at == nullptr) return;
    const auto* reset = static_cast<const CKTToolbarButton*>(bar.ResetButtons().GetAt(at));
    // The bar may refuse the index and append the button: what counts from
    // now on is where it went.
    int placed = bar.InsertButtonCopy(*reset, m_barIndex);
    if (placed < 0) placed = bar.InsertButtonCopy(*reset, -1);
    if (placed < 0) return;
    int inserted = 1;
    if (m_separatorAfter) {
        const CKTToolbarButton* next = bar.GetButton(placed + 1);
        const BOOL last = next == nullptr || next == bar.GetCustomizeButton();
        // At the end of the bar, or just before the customize button, the separator is inserted
        // with -1; elsewhere it goes right behind the new button unless one is there already.
        if ((last || !next->IsSeparator()) && bar.InsertSeparatorAt(last ? -1 : placed + 1) >= 0) ++inserted;
    }
    ShiftOtherItems(placed, inserted);
    m_barIndex = placed;
    m_inBar = TRUE;
    m_checked = TRUE;
    Relayout(bar);
}

void CKTCustomizeMenuButton::ShiftOtherItems(int from, int count) const
{
    const CKTPopupMenuBar* menuBar = GetParentPopupBar();
    if (menuBar == nullptr) return;
    for (int index = 0; index < menuBar->GetCount(); ++index) {
        auto* item = DYNAMIC_DOWNCAST(CKTCustomizeMenuButton, menuBar->GetButton(index));
        // Items not in the bar are left out because their index refers to the reset list, which an
        // insertion does not move. With a button and separator placed at 3, an in-bar item at 5
        // moves to 7.
        if (item == nullptr || item == this || !item->m_inBar || item->m_barIndex == kResetItemIndex) continue;
        if (item->m_barIndex >= from) item->m_barIndex += count;
    }
}

BOOL CKTCustomizeMenuButton::FillAccData(CWnd* window, CKTAccessibilityData& data) const
{
    if (!CKTToolbarMenuButton::FillAccData(window, data)) return FALSE;
    // The bit is cleared as well as set, so a checked state reported by the base class does not
    // survive on an unchecked item.
    data.m_bAccState = m_checked ? int(data.m_bAccState | STATE_SYSTEM_CHECKED) : int(data.m_bAccState & ~STATE_SYSTEM_CHECKED);
    return TRUE;
}

void CKTCustomizeMenuButton::Relayout(CKTToolBar& bar)
{
    bar.RecalcLayout();
    if (bar.GetSafeHwnd() == nullptr) return;
    bar.Invalidate();
    // The frame follows the bar, as a change in the bar's size can move its neighbours.
    if (CFrameWnd* frame = bar.GetParentFrame()) frame->RecalcLayout();
}

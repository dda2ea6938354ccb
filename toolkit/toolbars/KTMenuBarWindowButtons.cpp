// The menu bar's part of a maximised MDI child: its system-menu icon first
// on the bar and its caption buttons packed against the end.
#include "toolkit/toolbars/KTMenuBar.h"

#include <algorithm>

#include "platform/afxframe/CMDIChildWnd.h"
#include "platform/base/Sound.h"
#include "platform/user/Menu.h"
#include "platform/user/MessageBox.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTActiveMdiChild.h"
#include "toolkit/toolbars/KTCustomizeButton.h"
#include "toolkit/toolbars/KTToolbarMenuButtonsButton.h"
#include "toolkit/toolbars/KTToolbarSystemMenuButton.h"

namespace {

// Counts the system-menu icon as well as the caption buttons, so removal and the test for what is
// on the bar treat both kinds alike. A null button gives false.
bool IsWindowButton(const CKTToolbarButton* button)
{
    return dynamic_cast<const CKTToolbarMenuButtonsButton*>(button) != nullptr ||
           dynamic_cast<const CKTToolbarSystemMenuButton*>(button) != nullptr;
}

// The window's own small icon goes before its class's; the result is null when neither has one.
// The handle is borrowed, not the caller's to destroy.
HICON SmallIconOf(HWND window)
{
    auto icon = reinterpret_cast<HICON>(::SendMessage(window, WM_GETICON, ICON_SMALL, 0));
    if (icon == nullptr) icon = reinterpret_cast<HICON>(::GetClassLongPtr(window, GCLP_HICONSM));
    return icon;
}

// The close button is disabled when the system menu has no close item or a
// greyed one.
bool CloseUnavailable(HMENU systemMenu)
{
    const UINT state = ::GetMenuState(systemMenu, SC_CLOSE, MF_BYCOMMAND);
    return state == UINT(-1) || (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

}  // namespace

BOOL CKTMenuBar::HasWindowButtonsOnBar() const
{
    for (POSITION at = Buttons().GetHeadPosition(); at != nullptr;)
        if (IsWindowButton(static_cast<const CKTToolbarButton*>(Buttons().GetNext(at)))) return TRUE;
    return FALSE;
}

int CKTMenuBar::InsertWindowButtons(CWnd* child)
{
    const HWND window = child != nullptr ? child->GetSafeHwnd() : nullptr;
    // Cleared before the tests, so every early return leaves it null. SetWindowButtons and
    // RestoreWindowButtons read that, not the returned count, as "nothing was added".
    m_hChildSystemMenu = nullptr;
    if (window == nullptr || (::GetWindowLong(window, GWL_STYLE) & WS_SYSMENU) == 0) return 0;
    // FALSE fetches the child's menu as it stands; TRUE would reset it to the system's default.
    m_hChildSystemMenu = ::GetSystemMenu(window, FALSE);
    if (m_hChildSystemMenu == nullptr) return 0;

    auto* icon = new CKTToolbarSystemMenuButton(m_hChildSystemMenu, SmallIconOf(window));
    // A negative index means the bar did not take the button, so it is still ours to delete.
    if (InsertButtonObject(icon, 0) < 0) delete icon;
    const DWORD style = DWORD(::GetWindowLong(window, GWL_STYLE));
    int added = 0;
    // Table order is insertion order. A child with WS_MINIMIZEBOX but no WS_MAXIMIZEBOX gets
    // minimise and close, a count of 2.
    const struct {
        UINT command;
        bool wanted;
    } captions[] = {{SC_MINIMIZE, (style & WS_MINIMIZEBOX) != 0},
                    {SC_RESTORE, (style & WS_MAXIMIZEBOX) != 0},
                    {SC_CLOSE, true}};
    for (const auto& caption : captions) {
        if (!caption.wanted) continue;
        auto* button = new CKTToolbarMenuButtonsButton(caption.command);
        if (caption.command == SC_CLOSE && CloseUnavailable(m_hChildSystemMenu))
            button->SetStyle(button->GetStyle() | CKTToolbarButton::kDisabled);
        if (InsertButtonObject(button) < 0) {
            delete button;
            continue;
        }
        ++added;
    }
    return added;
}

void CKTMenuBar::RemoveWindowButtons()
{
    // Runs backwards, so a removal does not shift the indices still to be visited.
    for (int index = GetCount() - 1; index >= 0; --index)
        if (IsWindowButton(GetButton(index))) RemoveButtonAt(index);
    // With two buttons left, a hot index of 4 would point past the end and becomes -1.
    if (m_iHighlighted >= GetCount()) m_iHighlighted = -1;
}

// While buttons are shown, a call for another child changes nothing: take them off first, then
// show them for the new one. Callers that lay the bar out themselves pass FALSE for relayout.
void CKTMenuBar::SetWindowButtons(BOOL show, CWnd* child, BOOL relayout)
{
    if (BOOL(show) == m_bWindowButtons) return;
    if (!show) {
        // RestoreWindowButtons reads this count back. The child's system menu handle also stays
        // set here, because that function returns early without it.
        m_nSavedWindowButtons = m_nWindowButtons;
        RemoveWindowButtons();
        m_nWindowButtons = 0;
        m_bWindowButtons = FALSE;
    } else if (child != nullptr) {
        m_nWindowButtons = InsertWindowButtons(child);
        // A child without a system menu leaves this FALSE, so a later call can try again.
        m_bWindowButtons = m_hChildSystemMenu != nullptr;
    }
    if (relayout && GetSafeHwnd() != nullptr) {
        RecalcLayout();
        Invalidate();
    }
}

void CKTMenuBar::RestoreWindowButtons(BOOL redraw)
{
    // Looks at the buttons themselves, since m_bWindowButtons can still be TRUE after the bar's
    // buttons were replaced.
    if (HasWindowButtonsOnBar() || m_hChildSystemMenu == nullptr) return;
    CMDIChildWnd* child = KTActiveMdiChild(this);
    if (child == nullptr) return;
    InsertWindowButtons(child);
    if (m_hChildSystemMenu == nullptr) return;
    m_bWindowButtons = TRUE;
    m_nWindowButtons = m_nSavedWindowButtons;
    if (redraw && GetSafeHwnd() != nullptr) {
        RecalcLayout();
        Invalidate();
    }
}

BOOL CKTMenuBar::HandleButtonClick(CKTToolbarButton& button)
{
    auto* caption = dynamic_cast<CKTToolbarMenuButtonsButton*>(&button);
    if (caption == nullptr) return FALSE;
    // The send returns only after the child has handled the command, and SC_CLOSE may destroy it,
    // so neither the child nor the button is used afterwards.
    if (CMDIChildWnd* child = KTActiveMdiChild(this))
        child->SendMessage(WM_SYSCOMMAND, caption->GetSystemCommand());
    else
        ::MessageBeep(MB_OK);
    return TRUE;
}

void CKTMenuBar::LayoutButtons()
{
    // Runs first because it places the chevron, whose edge limits the space below; the rectangles
    // set here then replace its own for the caption buttons.
    CKTToolBar::LayoutButtons();
    if (!m_bWindowButtons || GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    const BOOL horizontal = IsHorizontal();
    auto* chevron = dynamic_cast<CCustomizeButton*>(GetCustomizeButton());
    if (chevron != nullptr && !chevron->Rect().IsRectEmpty())
        (horizontal ? client.right : client.bottom) = horizontal ? chevron->Rect().left : chevron->Rect().top;
    const int side = KTGetGlobalUtils().GetSystemMetricsForWindow(GetSafeHwnd(), SM_CXMENUSIZE);
    // A box per button, centred across the last row (the column of a
    // vertical bar).
    const int row = std::min<int>(ButtonHeight(), horizontal ? client.Height() : client.Width());
    // For example, with the chevron's left edge at 388 and a side of 18, the last button spans 370
    // to 388 and the one before it 351 to 369.
    int end = horizontal ? client.right : client.bottom;
    for (int index = GetCount() - 1; index >= 0; --index) {
        auto* button = dynamic_cast<CKTToolbarMenuButtonsButton*>(GetButton(index));
        if (button == nullptr) continue;
        if (chevron != nullptr) {
            // The toolbar's layout may have moved the button into the chevron's hidden list; it
            // gets a place on the bar here, so it must leave that list.
            POSITION hidden = chevron->HiddenButtons().Find(button);
            if (hidden != nullptr) chevron->HiddenButtons().RemoveAt(hidden);
        }
        CRect box;
        if (horizontal) {
            // With a client bottom of 44, a row of 22 and a side of 18, top is 44 - 22 + 2 = 24.
            const int top = client.bottom - row + (row - side) / 2;
            box = CRect(end - side, top, end, top + side);
        } else {
            const int left = client.right - row + (row - side) / 2;
            box = CRect(left, end - side, left + side, end);
        }
        end -= side + 1;
        // Only a button the layout itself hid is shown again; one hidden for another reason stays
        // hidden.
        if (button->m_bHiddenByLayout) {
            button->m_bHiddenByLayout = FALSE;
            button->Show(TRUE);
        }
        button->SetRect(box);
    }
}

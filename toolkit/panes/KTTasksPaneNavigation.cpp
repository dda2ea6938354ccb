// The tasks pane's ways between pages: the navigation strip at the top, the
// caption buttons, the pages menu and the history steps.
#include "platform/mfc/List.h"
#include "toolkit/controls/KTCaptionMenuButton.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/docking/KTMultiMiniFrameWnd.h"
#include "toolkit/panes/KTTasksPane.h"

BOOL CKTTasksPane::IsInMultiPaneFrame() const
{
    return dynamic_cast<CKTMultiMiniFrameWnd*>(GetParentMiniFrame()) != nullptr;
}

BOOL CKTTasksPane::IsInForeignFrame() const
{
    if (GetSafeHwnd() == nullptr) return FALSE;
    return GetParentTabbedPane() != nullptr || IsInMultiPaneFrame();
}

BOOL CKTTasksPane::HasNavigationStrip() const
{
    return (m_bNavigationToolbar || IsInForeignFrame()) && m_pages.size() > 1;
}

BOOL CKTTasksPane::CreateNavigation() { return TRUE; }

void CKTTasksPane::DestroyNavigation()
{
    if (m_hPagesMenu != nullptr) ::DestroyMenu(m_hPagesMenu);
    m_hPagesMenu = nullptr;
}

void CKTTasksPane::LayOutNavigation(CRect& rect)
{
    m_rectNavigation.SetRectEmpty();
    if (!HasNavigationStrip() || m_nNavigationHeight <= 0) return;
    m_rectNavigation = CRect(rect.left, rect.top, rect.right, rect.top + m_nNavigationHeight);
    rect.top = m_rectNavigation.bottom;
}

namespace {

constexpr UINT kBackButton = 23;
constexpr UINT kForwardButton = 24;
constexpr UINT kPagesButton = 25;

}  // namespace

HMENU CKTTasksPane::BuildPagesMenu(UINT firstCommand, BOOL sameCommand) const
{
    HMENU menu = ::CreatePopupMenu();
    for (size_t n = 0; n < m_pages.size(); ++n)
        ::AppendMenuA(menu, MF_STRING, sameCommand ? firstCommand : firstCommand + UINT(n), m_pages[n]->m_strName);
    const int active = GetActivePage();
    if (active >= 0) ::CheckMenuItem(menu, UINT(active), MF_BYPOSITION | MF_CHECKED);
    return menu;
}

void CKTTasksPane::RebuildPagesMenu()
{
    if (m_hPagesMenu != nullptr) ::DestroyMenu(m_hPagesMenu);
    m_hPagesMenu = BuildPagesMenu(kPagesCommand, TRUE);
    UpdateCaptionButtons();
}

void CKTTasksPane::CreateCaptionButtons()
{
    CKTDockingControlBar::CreateCaptionButtons();
    m_buttons.push_back(new CKTCaptionButton(kBackButton, TRUE, this));
    m_buttons.push_back(new CKTCaptionButton(kForwardButton, TRUE, this));
    m_buttons.push_back(new CKTCaptionMenuButton(kPagesButton, TRUE, this));
}

void CKTTasksPane::UpdateCaptionButtons()
{
    const BOOL hide = m_pages.size() <= 1 || m_bNavigationToolbar || m_bTabWindow;
    for (CKTCaptionButton* button : m_buttons) {
        const UINT hit = button->GetHit();
        if (hit != kBackButton && hit != kForwardButton && hit != kPagesButton) continue;
        if (hide) button->m_bHidden = TRUE;
        if (hit == kBackButton) button->m_bEnabled = m_nCurrentHistory > 0;
        if (hit == kForwardButton) button->m_bEnabled = m_nCurrentHistory < int(m_history.size()) - 1;
    }
}

void CKTTasksPane::DrawCaption(CDC* dc, CRect caption)
{
    UpdateCaptionButtons();
    CKTDockingControlBar::DrawCaption(dc, caption);
}

void CKTTasksPane::OnCustomCaptionButton(UINT hit)
{
    switch (hit) {
    case kBackButton: OnPressBackButton(); break;
    case kForwardButton: OnPressForwardButton(); break;
    case kPagesButton:
        if (auto* menu = dynamic_cast<CKTCaptionMenuButton*>(FindCaptionButton(kPagesButton))) {
            m_bCaptionMenuOpen = TRUE;
            OnPressOtherButton(menu, this);
            m_bCaptionMenuOpen = FALSE;
        }
        break;
    default: break;
    }
}

void CKTTasksPane::OnPressOtherButton(CKTCaptionMenuButton* button, CWnd* parent)
{
    if (button == nullptr) return;
    // The shown menu numbers its items from 1 so the choice names the page.
    HMENU menu = BuildPagesMenu(1, FALSE);
    button->ShowMenu(menu, parent);
    ::DestroyMenu(menu);
    const int index = button->GetChosenCommand() - 1;
    if (index >= 0) SetActivePage(index);
}

void CKTTasksPane::OnUpdateBack(CCmdUI* ui) { ui->Enable(m_nCurrentHistory >= 1); }

void CKTTasksPane::OnUpdateForward(CCmdUI* ui) { ui->Enable(m_nCurrentHistory < int(m_history.size()) - 1); }

void CKTTasksPane::OnUpdateClose(CCmdUI* ui) { ui->Enable(CanBeClosed()); }

void CKTTasksPane::OnCloseCommand() { OnHideCommand(); }

void CKTTasksPane::UpdateNavigation()
{
    UpdateCaptionButtons();
    if (GetSafeHwnd() != nullptr && m_bHasCaption) SendMessage(WM_NCPAINT);
}

void CKTTasksPane::SelectActiveTab() {}

void CKTTasksPane::UpdateMenuButtonText() {}

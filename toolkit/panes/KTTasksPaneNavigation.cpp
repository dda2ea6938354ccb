// The tasks pane's ways between pages: the navigation strip at the top, the
// caption buttons, the pages menu and the history steps.
#include "platform/mfc/List.h"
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

void CKTTasksPane::DestroyNavigation() {}

void CKTTasksPane::LayOutNavigation(CRect& rect)
{
    m_rectNavigation.SetRectEmpty();
    if (!HasNavigationStrip() || m_nNavigationHeight <= 0) return;
    m_rectNavigation = CRect(rect.left, rect.top, rect.right, rect.top + m_nNavigationHeight);
    rect.top = m_rectNavigation.bottom;
}

void CKTTasksPane::RebuildPagesMenu() {}

void CKTTasksPane::UpdateNavigation() {}

void CKTTasksPane::SelectActiveTab() {}

void CKTTasksPane::UpdateMenuButtonText() {}

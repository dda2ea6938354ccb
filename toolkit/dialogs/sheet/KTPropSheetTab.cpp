/*
 * Links tab activation to the sheet's pages: the page is switched first, then the tab, then the
 * page is fitted into the tab window's area.
 */
#include "toolkit/dialogs/sheet/KTPropSheetTab.h"

#include "platform/controls/CommCtrl.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"

IMPLEMENT_DYNAMIC(CKTPropSheetTab, CKTTabWnd)

BOOL CKTPropSheetTab::ActivateTab(int tab)
{
    // While the sheet is in its layout, or when the page is already active, only the tab and the
    // page's position are brought up to date.
    if (m_pSheet != nullptr && tab != m_pSheet->GetActiveIndex() && !m_pSheet->IsInLayout()) {
        if (m_pSheet->m_effect != CKTPageTransitionManager::kNone && m_pSheet->IsThemedLook())
            return m_pSheet->SetActivePageAnimated(tab);
        HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        const BOOL switched = m_pSheet->SetActivePage(tab);
        ::SetCursor(previous);
        // A page that refuses to be left keeps its tab active too.
        if (!switched) return FALSE;
    }
    if (!CKTTabWnd::ActivateTab(tab)) return FALSE;
    if (m_pSheet != nullptr) {
        CPropertyPage* page = m_pSheet->GetPage(tab);
        if (page != nullptr && page->GetSafeHwnd() != nullptr) {
            CRect area = GetWindowsAreaRect();
            // The page is positioned in the sheet's coordinates, so the area is converted from the
            // tab window's.
            MapWindowPoints(m_pSheet, &area);
            page->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return TRUE;
}

void CKTPropSheetTab::ReactivateActiveTab()
{
    if (GetActiveTab() >= 0) ActivateTab(GetActiveTab());
}

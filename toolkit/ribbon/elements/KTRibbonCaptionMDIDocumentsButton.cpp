/*
 * Offers the documents in a popup menu and activates the one chosen. BuildMenu sorts the items by
 * title but numbers each by its position in m_tabs, so OnClick can turn a command back into a list
 * position whatever the sort order. The menu runs its own message loop, in which tabs and windows
 * may go; OnClick therefore notes window handles beforehand and checks them again afterwards.
 */
#include "toolkit/ribbon/elements/KTRibbonCaptionMDIDocumentsButton.h"

#include <vector>

#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITab.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/themes/KTRibbonGlyphs.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"
#include "toolkit/frames/workspace/KTWorkspace.h"

IMPLEMENT_DYNCREATE(CKTRibbonCaptionMDIDocumentsButton, CKTRibbonCaptionMDITabsButton)

HMENU CKTRibbonCaptionMDIDocumentsButton::BuildMenu() const
{
    HMENU menu = ::CreatePopupMenu();
    const CKTBaseRibbonElement* active = nullptr;
    if (CKTRibbonCaptionMDITabs* tabs = GetTabs()) active = tabs->GetTab(tabs->GetActiveTab());
    std::vector<CString> titles;  // the items' titles, in menu order
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        const CString title = m_tabs[i]->GetText();
        // Sorted by title: before the first item whose title sorts after it.
        size_t at = 0;
        while (at < titles.size() && title.Compare(titles[at]) >= 0) ++at;
        // Equal titles stay in tab order, since the search passes them. Tabs titled B, A, B give
        // the menu A, B, B with the commands -101, -100, -102.
        UINT flags = MF_STRING | MF_BYPOSITION;
        if (m_tabs[i] == active) flags |= MF_CHECKED;
        ::InsertMenuA(menu, UINT(at), flags, UINT_PTR(UINT(kFirstCommand - int(i))), KTMenuOptions::MenuItemText(title));
        // Kept in step with the menu, so that an index found in the titles is also the item's menu
        // position.
        titles.insert(titles.begin() + std::ptrdiff_t(at), title);
    }
    return menu;
}

void CKTRibbonCaptionMDIDocumentsButton::OnClick(CPoint)
{
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    if (bar == nullptr || m_tabs.empty()) return;
    const HWND window = bar->GetSafeHwnd();
    // The documents offered, by window: a document closed while the menu is
    // open takes its tab with it.
    std::vector<HWND> offered;
    for (const CKTRibbonCaptionMDITab* tab : m_tabs) offered.push_back(tab->GetChild());
    HMENU menu = BuildMenu();
    CPoint corner(m_rect.left, m_rect.bottom + 1);
    bar->ClientToScreen(&corner);
    m_bMenuOpen = TRUE;
    Redraw();
    int chosen = 0;
    if (g_pContextMenuManager != nullptr)
        chosen = int(g_pContextMenuManager->TrackPopupMenu(menu, corner.x, corner.y, bar));
    else
        chosen = ::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY, corner.x, corner.y, window, nullptr);
    ::DestroyMenu(menu);
    // The bar may have been destroyed while the menu was open, so no member is touched before this
    // test.
    if (!::IsWindow(window)) return;
    m_bMenuOpen = FALSE;
    Redraw();
    // Undoes BuildMenu's numbering: -101 gives 101 - 100 = 1. A dismissed menu returns 0, which is
    // refused below.
    const int position = -chosen + kFirstCommand;
    CKTRibbonCaptionMDITabs* tabs = GetTabs();
    if (chosen == 0 || tabs == nullptr || position < 0 || position >= int(offered.size())) return;
    const HWND child = offered[size_t(position)];
    if (!::IsWindow(child)) return;
    // The tab is looked up afresh from its window, because the row may have changed while the menu
    // was open.
    const int tab = tabs->FindTabByWnd(CWnd::FromHandle(child));
    if (tab >= 0) tabs->ActivateTab(tab);
}

void CKTRibbonCaptionMDIDocumentsButton::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const COLORREF text = FillPart(dc);
    look->DrawRibbonMDITabsButton(dc, this, m_rect, ktribbonlook::kRibbonGlyphChevron - 1, text);
    look->DrawRibbonMDITabBorder(dc, this);
}

BOOL CKTRibbonCaptionMDIDocumentsButton::DoDefaultAction()
{
    OnClick(m_rect.CenterPoint());
    return TRUE;
}

// A category's popups: a minimised ribbon's clicked tab shows a copy of its
// category below the tab, without laying the bar out; the simplified
// ribbon's "More commands" menu lists the elements that got no room.
#include <memory>

#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonBarMetrics.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonTab.h"

// Returns null unless the bar has a window and is minimised, or when the popup can't be created.
// The popup is deleted here if its creation fails; otherwise it is handed to the tab as its
// dropped-down menu.
CKTRibbonPanelMenu* CKTRibbonCategory::ShowAsPopup(const CRect& screen)
{
    CKTRibbonBar* bar = GetParentRibbonBar();
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr || !bar->IsMinimized()) return nullptr;
    auto* popup = new CKTRibbonPanelMenu(this, screen.Size());
    CKTRibbonTab* tab = GetTab();
    popup->SetParentRibbonElement(tab);
    // In a right-to-left layout the popup is anchored at the right edge of the rectangle instead
    // of the left.
    const BOOL rightToLeft = (bar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    if (!popup->CreatePopup(bar, rightToLeft ? screen.right : screen.left, screen.top, nullptr)) {
        delete popup;
        return nullptr;
    }
    tab->SetDroppedDownMenu(popup);
    return popup;
}

BOOL CKTRibbonCategory::ShowMoreCommandsMenu(CPoint point)
{
    // The category owns the caption labels, while the menu's element list holds plain pointers to
    // them. They therefore stay alive after this function returns and are released at the next
    // call.
    m_moreLabels.clear();
    CKTRibbonBar* bar = GetParentRibbonBar();
    CWnd* host = CWnd::FromHandle(GetHostHwnd());
    if (bar == nullptr || host == nullptr || host->GetSafeHwnd() == nullptr) return FALSE;
    host->ClientToScreen(&point);
    CKTRibbonElementArray elements;
    for (CKTRibbonPanel* panel : GetPanelsInDisplayOrder()) {
        if (IsPanelLeftOut(panel)) continue;
        CKTRibbonElementArray hidden;
        // A panel adds entries only if it has hidden elements: with three of them it adds four
        // entries, its name and then the three. A panel with none gets no caption.
        if (panel->CollectHiddenElements(hidden) == 0) continue;
        m_moreLabels.push_back(std::make_unique<CKTRibbonLabel>(panel->GetName()));
        elements.push_back(m_moreLabels.back().get());
        elements.insert(elements.end(), hidden.begin(), hidden.end());
    }
    if (elements.empty()) return FALSE;
    auto* popup = new CKTRibbonPanelMenu(bar, elements);
    popup->SetParentRibbonElement(&m_scrollRight);
    popup->GetPanelMenuBar().m_bSubItemsMenu = TRUE;
    popup->GetPanelMenuBar().m_bMenuImageColumn = TRUE;
    CWnd* owner = bar->GetOwner() != nullptr ? bar->GetOwner() : bar->GetTopLevelParent();
    if (owner == nullptr || !popup->CreatePopup(owner, point.x, point.y, nullptr)) {
        delete popup;
        return FALSE;
    }
    // Attached to the right scroll button, where GetDroppedDownElement looks for it.
    m_scrollRight.SetDroppedDownMenu(popup);
    return TRUE;
}

void CKTRibbonBar::ShowCategoryPopup(CKTRibbonCategory* category)
{
    if (category == nullptr || GetSafeHwnd() == nullptr) return;
    const CRect margins = ktribbon_metrics::CategoryMargins(GetSafeHwnd());
    CRect rect;
    GetClientRect(&rect);
    rect.top = category->GetTab()->GetRect().bottom;
    // The popup starts at the tab's lower edge and is as high as the category less both margins: a
    // height of 100 with margins of 4 and 6 gives 90.
    rect.bottom = rect.top + m_nCategoryHeight - margins.bottom - margins.top;
    ClientToScreen(&rect);
    category->ShowAsPopup(rect);
    category->GetTab()->Redraw();
}

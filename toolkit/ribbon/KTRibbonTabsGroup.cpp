#include "toolkit/ribbon/KTRibbonTabsGroup.h"

#include "toolkit/ribbon/KTRibbonCategory.h"

IMPLEMENT_DYNCREATE(CKTRibbonTabsGroup, CKTRibbonButtonsGroup)

CKTRibbonTabsGroup::~CKTRibbonTabsGroup() { m_items.clear(); }

void CKTRibbonTabsGroup::SetCategories(const std::vector<CKTRibbonCategory*>& categories)
{
    m_items.clear();
    for (CKTRibbonCategory* category : categories) {
        if (category == nullptr || !category->m_bVisible || category->IsHiddenByMask()) continue;
        CKTRibbonTab* tab = category->GetTab();
        if (tab->GetRect().IsRectEmpty()) continue;
        m_items.push_back(tab);
    }
}

void CKTRibbonTabsGroup::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    data.Clear();
    data.m_strAccName = m_strText.IsEmpty() ? CString("Ribbon Tabs") : m_strText;
    data.m_nAccRole = 20;
    if (m_rect.IsRectEmpty()) {
        data.m_bAccState = 0x8000;
        return;
    }
    data.m_bAccState = 0;
    data.m_rectAccLocation = m_rect;
    if (host != nullptr && host->GetSafeHwnd() != nullptr) host->ClientToScreen(&data.m_rectAccLocation);
}

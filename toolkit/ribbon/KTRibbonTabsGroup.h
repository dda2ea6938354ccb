// The row of category tabs as one group, for layout and accessibility: one
// tab per shown category. The tabs belong to their categories; the group
// never deletes them.
#pragma once

#include <vector>

#include "toolkit/ribbon/KTRibbonButtonsGroup.h"

class CKTRibbonCategory;

class CKTRibbonTabsGroup : public CKTRibbonButtonsGroup {
    DECLARE_DYNCREATE(CKTRibbonTabsGroup)
public:
    CKTRibbonTabsGroup() = default;
    ~CKTRibbonTabsGroup() override;

    // The tabs of the categories that are visible, not masked out and have a tab rectangle.
    void SetCategories(const std::vector<CKTRibbonCategory*>& categories);
    void RemoveAll() override { m_items.clear(); }
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;

    // Children are the tabs, numbered from 1.
    HRESULT get_accChildCount(long* count) override;
    HRESULT accDoDefaultAction(VARIANT child) override;
    // Between the tabs; from the group itself back to the quick access
    // toolbar (else the application button) and on to the tab row or the active category.
    HRESULT accNavigate(long direction, VARIANT start, VARIANT* end) override;
    // The group itself first, then the tab under the screen point, whose record is filled.
    HRESULT accHitTest(long left, long top, VARIANT* child) override;
    // A tab's record, its own data; nothing without the bar's window.
    void FillAccessibleDataForChild(LONG id) override;

private:
    CKTRibbonBar* BarWithWindow() const;
};

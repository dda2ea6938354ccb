/*
 * Presents the shown category tabs as accessible children and leads navigation between them and
 * their neighbours on the ribbon bar. SetCategories fills the list, and its order fixes the child
 * ids: the tab at index i is child i + 1. The accessibility methods reach the bar through
 * BarWithWindow, and actions and records are passed on to the tabs. Because the tabs are borrowed,
 * the list is emptied without deleting them, also in the destructor, before the base class
 * destructor runs.
 */
#include "toolkit/ribbon/KTRibbonTabsGroup.h"

#include "platform/a11y/Accessible.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"

IMPLEMENT_DYNCREATE(CKTRibbonTabsGroup, CKTRibbonButtonsGroup)

CKTRibbonTabsGroup::~CKTRibbonTabsGroup() { m_items.clear(); }

void CKTRibbonTabsGroup::SetCategories(const std::vector<CKTRibbonCategory*>& categories)
{
    m_items.clear();
    for (CKTRibbonCategory* category : categories) {
        if (category == nullptr || !category->m_bVisible || category->IsHiddenByMask()) continue;
        CKTRibbonTab* tab = category->GetTab();
        // The rectangles come from the bar's tab layout, so this has to run after it. A tab not
        // yet laid out would be left out and would shift the ids of those that follow.
        if (tab->GetRect().IsRectEmpty()) continue;
        m_items.push_back(tab);
    }
}

void CKTRibbonTabsGroup::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    data.Clear();
    data.m_strAccName = m_strText.IsEmpty() ? CString("Ribbon Tabs") : m_strText;
    data.m_nAccRole = 20;
    // A group without a rectangle still reports its name and role, but no location.
    if (m_rect.IsRectEmpty()) {
        data.m_bAccState = 0x8000;
        return;
    }
    data.m_bAccState = 0;
    data.m_rectAccLocation = m_rect;
    if (host != nullptr && host->GetSafeHwnd() != nullptr) host->ClientToScreen(&data.m_rectAccLocation);
}

// Null when the parent is missing, is not a ribbon bar, or is a bar without a window; callers need
// the window to convert coordinates or to navigate.
CKTRibbonBar* CKTRibbonTabsGroup::BarWithWindow() const
{
    auto* bar = dynamic_cast<CKTRibbonBar*>(m_pParentWnd);
    return bar != nullptr && bar->GetSafeHwnd() != nullptr ? bar : nullptr;
}

HRESULT CKTRibbonTabsGroup::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    if (BarWithWindow() == nullptr) return S_FALSE;
    *count = GetCount();
    return S_OK;
}

HRESULT CKTRibbonTabsGroup::accDoDefaultAction(VARIANT child)
{
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    // The group has no action of its own; only its tabs do.
    if (id == CHILDID_SELF) return S_FALSE;
    if (id < 1 || id > GetCount()) return E_INVALIDARG;
    GetButton(id - 1)->DoDefaultAction();
    return S_OK;
}

void CKTRibbonTabsGroup::FillAccessibleDataForChild(LONG id)
{
    // Cleared before the checks, so an id out of range leaves an empty record and not that of the
    // tab asked about before.
    m_AccData.Clear();
    CKTRibbonBar* bar = BarWithWindow();
    if (bar == nullptr || id < 1 || id > GetCount()) return;
    GetButton(id - 1)->FillAccessibilityData(bar, m_AccData);
}

HRESULT CKTRibbonTabsGroup::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    ::VariantInit(child);
    CKTRibbonBar* bar = BarWithWindow();
    if (bar == nullptr) return S_FALSE;
    child->vt = VT_I4;
    // The answer when the loop finds no tab under the point; the group's own rectangle is not
    // tested.
    child->lVal = CHILDID_SELF;
    CPoint point(left, top);
    bar->ScreenToClient(&point);
    for (int i = 0; i < GetCount(); ++i) {
        if (!GetButton(i)->GetRect().PtInRect(point)) continue;
        // The ids start at 1, so the tab at index 2 is child 3. The first tab that contains the
        // point wins.
        child->lVal = i + 1;
        FillAccessibleDataForChild(i + 1);
        break;
    }
    return S_OK;
}

HRESULT CKTRibbonTabsGroup::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (end == nullptr) return E_INVALIDARG;
    ::VariantInit(end);
    LONG id = 0;
    if (!KTChildId(start, id)) return E_INVALIDARG;
    CKTRibbonBar* bar = BarWithWindow();
    // The range starts at NAVDIR_LEFT, which shuts out up and down. It also means that the default
    // case below can only be NAVDIR_LASTCHILD.
    if (bar == nullptr || direction < NAVDIR_LEFT || direction > NAVDIR_LASTCHILD) return S_FALSE;
    const LONG count = GetCount();
    switch (direction) {
    case NAVDIR_LEFT:
    case NAVDIR_PREVIOUS:
        // From tab 3 this goes to tab 2. Tab 1 has no tab before it and ends with S_FALSE; only
        // the group itself goes on to the bar's other objects.
        if (id >= 2) return NavigateToChild(id - 1, end);
        if (id != CHILDID_SELF) return S_FALSE;
        if (bar->m_bQATVisible) return NavigateToObject(bar->GetQuickAccessToolbar(), end);
        return NavigateToObject(bar->GetApplicationButton(), end);
    case NAVDIR_RIGHT:
    case NAVDIR_NEXT:
        // With four tabs, tab 3 leads to 4 and tab 4 ends with S_FALSE.
        if (id >= 1) return id < count ? NavigateToChild(id + 1, end) : S_FALSE;
        if (bar->GetTabRowGroup().GetCount() > 0) return NavigateToObject(bar->GetTabRowGroup().GetButton(0), end);
        return NavigateToObject(bar->GetActiveCategory(), end);
    case NAVDIR_FIRSTCHILD:
        return id == CHILDID_SELF && count > 0 ? NavigateToChild(1, end) : S_FALSE;
    default:
        return id == CHILDID_SELF && count > 0 ? NavigateToChild(count, end) : S_FALSE;
    }
}

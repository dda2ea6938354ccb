// What accessibility clients read of a category: a tool bar named after the
// category whose children are its shown panels and its two scroll buttons.
#include "platform/a11y/Accessible.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"

namespace {

// The value of ROLE_SYSTEM_TOOLBAR (0x16) in Microsoft Active Accessibility.
constexpr int kRoleToolbar = 22;

// Gets the object's IDispatch by way of a VARIANT. Any result but S_OK becomes S_FALSE with
// *object untouched, so the caller must have set it to null. The VARIANT is not cleared, so a
// reference it holds passes to the caller.
HRESULT DispatchOf(CCmdTarget* target, IDispatch** object)
{
    VARIANT end;
    ::VariantInit(&end);
    if (CKTRibbonButtonsGroup::NavigateToObject(target, &end) != S_OK) return S_FALSE;
    *object = end.pdispVal;
    return S_OK;
}

// Works on a copy of the rectangle; without a window the client coordinates come back unchanged.
CRect OnScreen(CWnd* window, CRect rect)
{
    if (window != nullptr && window->GetSafeHwnd() != nullptr) window->ClientToScreen(rect);
    return rect;
}

}  // namespace

// The order here defines the child ids: an id is the position plus 1. With three shown panels, ids
// 1 to 3 are the panels, 4 is the left scroll button and 5 the right. Both buttons are listed even
// while they have no room on the row, so the count is at least 2. Ids shift when a panel is shown
// or hidden.
std::vector<CCmdTarget*> CKTRibbonCategory::AccChildren()
{
    std::vector<CKTRibbonPanel*> panels;
    GetVisiblePanels(panels);
    std::vector<CCmdTarget*> children(panels.begin(), panels.end());
    children.push_back(&m_scrollLeft);
    children.push_back(&m_scrollRight);
    return children;
}

// Leaves its answer in m_AccData, which each call overwrites. It is cleared first, so an id
// outside the children leaves no data of an earlier child behind.
void CKTRibbonCategory::FillAccessibleDataForChild(LONG id)
{
    m_AccData.Clear();
    if (id == CHILDID_SELF) {
        m_AccData.m_strAccName = m_strName;
        m_AccData.m_strDescription = "Group";
        m_AccData.m_nAccRole = kRoleToolbar;
        m_AccData.m_bAccState = 0;
        m_AccData.m_rectAccLocation = OnScreen(GetParentRibbonBar(), m_rect);
        return;
    }
    const std::vector<CCmdTarget*> children = AccChildren();
    if (id < 1 || id > LONG(children.size())) return;
    // A panel fills its own record as "self", which is then copied here; a scroll button is a
    // ribbon element and writes straight into this record.
    if (auto* panel = dynamic_cast<CKTRibbonPanel*>(children[size_t(id - 1)])) {
        panel->FillAccessibleDataForChild(CHILDID_SELF);
        m_AccData = panel->m_AccData;
    } else if (auto* element = dynamic_cast<CKTBaseRibbonElement*>(children[size_t(id - 1)])) {
        element->FillAccessibilityData(GetParentRibbonBar(), m_AccData);
    }
}

HRESULT CKTRibbonCategory::get_accParent(IDispatch** parent)
{
    if (parent == nullptr) return E_INVALIDARG;
    *parent = nullptr;
    CKTRibbonBar* bar = GetParentRibbonBar();
    // Without a bar window there is no parent to report: S_FALSE, with *parent already null.
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return S_FALSE;
    return ::AccessibleObjectFromWindow(bar->GetSafeHwnd(), OBJID_WINDOW, IID_IAccessible,
                                        reinterpret_cast<void**>(parent));
}

HRESULT CKTRibbonCategory::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = long(AccChildren().size());
    return S_OK;
}

HRESULT CKTRibbonCategory::get_accChild(VARIANT child, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    const std::vector<CCmdTarget*> children = AccChildren();
    // CHILDID_SELF (0) is refused here as well; only real children have an object to return.
    if (id < 1 || id > LONG(children.size())) return E_INVALIDARG;
    return DispatchOf(children[size_t(id - 1)], object);
}

HRESULT CKTRibbonCategory::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    FillAccessibleDataForChild(id);
    // A role still 0 after the fill means that the id matched no child, so the call fails instead
    // of returning an empty rectangle.
    if (id != CHILDID_SELF && m_AccData.m_nAccRole == 0) return E_INVALIDARG;
    const CRect& rect = m_AccData.m_rectAccLocation;
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

HRESULT CKTRibbonCategory::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (end == nullptr) return E_INVALIDARG;
    ::VariantInit(end);
    LONG id = 0;
    if (!KTChildId(start, id)) return E_INVALIDARG;
    std::vector<CKTRibbonPanel*> panels;
    const LONG shown = GetVisiblePanels(panels);
    if (id == CHILDID_SELF) {
        switch (direction) {
        case NAVDIR_FIRSTCHILD:
            return shown > 0 ? CKTRibbonButtonsGroup::NavigateToChild(1, end) : S_FALSE;
        case NAVDIR_LASTCHILD:
            // The last panel, not the last child: the two ids after it belong to the scroll
            // buttons.
            return shown > 0 ? CKTRibbonButtonsGroup::NavigateToChild(shown, end) : S_FALSE;
        case NAVDIR_LEFT:
        case NAVDIR_PREVIOUS: {
            CKTRibbonBar* bar = GetParentRibbonBar();
            if (bar == nullptr) return S_FALSE;
            CKTRibbonButtonsGroup& row = bar->GetTabRowGroup();
            if (row.GetCount() > 0) return CKTRibbonButtonsGroup::NavigateToObject(row.GetButton(row.GetCount() - 1), end);
            return CKTRibbonButtonsGroup::NavigateToObject(&bar->GetTabsGroup(), end);
        }
        default:
            return S_FALSE;
        }
    }
    switch (direction) {
    case NAVDIR_LEFT:
    case NAVDIR_PREVIOUS:
        return id >= 2 ? CKTRibbonButtonsGroup::NavigateToChild(id - 1, end) : S_FALSE;
    case NAVDIR_RIGHT:
    case NAVDIR_NEXT:
        // Stops at the last panel. With three shown, 2 leads to 3, but 3 gives S_FALSE.
        return id >= 1 && id + 1 <= shown ? CKTRibbonButtonsGroup::NavigateToChild(id + 1, end) : S_FALSE;
    default:
        return S_FALSE;
    }
}

HRESULT CKTRibbonCategory::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    ::VariantInit(child);
    child->vt = VT_I4;
    // Set before the first early return, so the category itself is the answer wherever no child is
    // found.
    child->lVal = CHILDID_SELF;
    CKTRibbonBar* bar = GetParentRibbonBar();
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return S_FALSE;
    CPoint point(left, top);
    // The rectangles tested below are in the bar's client coordinates.
    bar->ScreenToClient(&point);
    CCmdTarget* hit = nullptr;
    // The buttons are tested before the panels because a scrolled panel's rectangle can reach
    // under them.
    for (CKTRibbonCategoryScroll* scroll : {&m_scrollLeft, &m_scrollRight})
        if (!scroll->GetRect().IsRectEmpty() && scroll->GetRect().PtInRect(point)) hit = scroll;
    if (hit == nullptr) {
        std::vector<CKTRibbonPanel*> panels;
        GetVisiblePanels(panels);
        for (CKTRibbonPanel* panel : panels)
            if (hit == nullptr && panel->GetRect().PtInRect(point)) hit = panel;
    }
    if (hit == nullptr) return S_OK;
    VARIANT found;
    ::VariantInit(&found);
    // The result goes into a local VARIANT first, so a failure keeps CHILDID_SELF in *child.
    if (CKTRibbonButtonsGroup::NavigateToObject(hit, &found) != S_OK) return S_OK;
    *child = found;
    return S_OK;
}

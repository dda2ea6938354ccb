// What accessibility clients read of a panel: a tool bar "Group" named after
// the panel whose children, numbered from 1, are its shown elements.
#include "platform/a11y/Accessible.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"

namespace {

// Answers accessibility queries about a panel by child id: 0 is the panel itself, and id n is
// entry n - 1 of the list that AccChildren collects afresh for each query. An id a client holds
// therefore fits an element only while the shown elements stay the same.
// FillAccessibleDataForChild writes the shared m_AccData, and accLocation reads its rectangle from
// there right after filling it. The panel's own location goes out in screen coordinates, while hit
// tests bring the point into the host window's client coordinates first.
constexpr int kPanelRoleToolbar = 22;

}  // namespace

CKTRibbonElementArray CKTRibbonPanel::AccChildren()
{
    CKTRibbonElementArray visible;
    CollectVisible(visible);
    return visible;
}

void CKTRibbonPanel::FillAccessibleDataForChild(LONG id)
{
    // Cleared first, so an id out of range or a panel without a host window leaves blank data and
    // not that of the last query.
    m_AccData.Clear();
    CWnd* host = GetHostWindow();
    if (id == CHILDID_SELF) {
        CString name;
        if (m_pCopiedFrom != nullptr) name = m_pCopiedFrom->GetName();
        // A panel copied from another answers with its source's name, and with its own when that
        // name is empty.
        m_AccData.m_strAccName = name.IsEmpty() ? m_strName : name;
        m_AccData.m_strAccValue = "Group";
        m_AccData.m_nAccRole = kPanelRoleToolbar;
        m_AccData.m_bAccState = 0;
        m_AccData.m_rectAccLocation = m_rect;
        if (host != nullptr && host->GetSafeHwnd() != nullptr) host->ClientToScreen(&m_AccData.m_rectAccLocation);
        return;
    }
    const CKTRibbonElementArray visible = AccChildren();
    if (id < 1 || id > LONG(visible.size()) || host == nullptr || host->GetSafeHwnd() == nullptr) return;
    visible[size_t(id - 1)]->FillAccessibilityData(host, m_AccData);
}

HRESULT CKTRibbonPanel::get_accParent(IDispatch** parent)
{
    if (parent == nullptr || m_pParentCategory == nullptr) return E_INVALIDARG;
    *parent = nullptr;
    VARIANT end;
    ::VariantInit(&end);
    // The pointer in the variant passes to the caller as it is. No reference is added or released
    // here, so clearing the variant before the return would give the caller's reference away.
    if (CKTRibbonButtonsGroup::NavigateToObject(m_pParentCategory, &end) != S_OK) return E_INVALIDARG;
    *parent = end.pdispVal;
    return S_OK;
}

HRESULT CKTRibbonPanel::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = long(AccChildren().size());
    return S_OK;
}

HRESULT CKTRibbonPanel::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    LONG id = 0;
    if (!KTChildId(child, id)) return S_OK;
    CWnd* host = GetHostWindow();
    if (id == CHILDID_SELF && (host == nullptr || host->GetSafeHwnd() == nullptr)) return S_FALSE;
    if (id < 0) return E_INVALIDARG;
    FillAccessibleDataForChild(id);
    const CRect& rect = m_AccData.m_rectAccLocation;
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

HRESULT CKTRibbonPanel::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    ::VariantInit(child);
    // The panel itself is the answer until an element is hit, also when S_FALSE goes back for want
    // of a window.
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    CWnd* host = GetHostWindow();
    CKTRibbonBar* bar = m_pParentCategory != nullptr ? m_pParentCategory->GetParentRibbonBar() : nullptr;
    if (host == nullptr || host->GetSafeHwnd() == nullptr || bar == nullptr || bar->GetSafeHwnd() == nullptr)
        return S_FALSE;
    CPoint point(left, top);
    host->ScreenToClient(&point);
    const CKTRibbonElementArray visible = AccChildren();
    // The first element that holds the point wins; index 0 becomes child 1.
    for (size_t i = 0; i < visible.size(); ++i) {
        if (!visible[i]->GetRect().PtInRect(point)) continue;
        child->lVal = LONG(i + 1);
        FillAccessibleDataForChild(child->lVal);
        break;
    }
    return S_OK;
}

HRESULT CKTRibbonPanel::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (end == nullptr) return E_INVALIDARG;
    ::VariantInit(end);
    LONG id = 0;
    if (!KTChildId(start, id) || id < 0) return E_INVALIDARG;
    // Up and down are numbered below NAVDIR_LEFT, so both end here: the panel's children form a
    // single line.
    if (direction < NAVDIR_LEFT || direction > NAVDIR_LASTCHILD) return S_FALSE;
    const LONG count = LONG(AccChildren().size());
    // The category's panel beside this one, step -1 or 1.
    const auto neighbour = [this, end](int step) -> HRESULT {
        if (m_pParentCategory == nullptr) return S_FALSE;
        const int index = m_pParentCategory->GetPanelIndex(this) + step;
        CKTRibbonPanel* panel = m_pParentCategory->GetPanel(index);
        return panel != nullptr ? CKTRibbonButtonsGroup::NavigateToObject(panel, end) : S_FALSE;
    };
    switch (direction) {
    case NAVDIR_LEFT:
    case NAVDIR_PREVIOUS:
        // Children step among themselves: child 3 goes back to child 2, while child 1 gets S_FALSE
        // and does not leave the panel. A step to a neighbouring panel starts from the panel
        // itself.
        if (id >= 2) return CKTRibbonButtonsGroup::NavigateToChild(id - 1, end);
        return id == CHILDID_SELF ? neighbour(-1) : S_FALSE;
    case NAVDIR_RIGHT:
    case NAVDIR_NEXT:
        if (id >= 1) return id + 1 <= count ? CKTRibbonButtonsGroup::NavigateToChild(id + 1, end) : S_FALSE;
        return neighbour(1);
    case NAVDIR_FIRSTCHILD:
        return id == CHILDID_SELF && count > 0 ? CKTRibbonButtonsGroup::NavigateToChild(1, end) : S_FALSE;
    case NAVDIR_LASTCHILD:
        return id == CHILDID_SELF && count > 0 ? CKTRibbonButtonsGroup::NavigateToChild(count, end) : S_FALSE;
    default:
        return S_FALSE;
    }
}

HRESULT CKTRibbonPanel::accDoDefaultAction(VARIANT child)
{
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    if (id == CHILDID_SELF) return S_FALSE;
    const CKTRibbonElementArray visible = AccChildren();
    // Checked against a list collected just now, since the client's id may date from a time when
    // more elements were shown.
    if (id < 1 || id > LONG(visible.size())) return E_INVALIDARG;
    visible[size_t(id - 1)]->DoDefaultAction();
    return S_OK;
}

// The tasks pane as accessibility clients see it: its window children first
// (navigation control, scroll bar or scroll buttons, header, footer), then
// one child per group of the active page, located over its caption and
// task area together.
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/panes/KTTasksPane.h"

int CKTTasksPane::GetFirstGroupChild() const
{
    int last = 0;
    if (HasNavigationStrip()) ++last;
    last += m_bUseScrollButtons ? 2 : 1;
    if (m_hwndHeader != nullptr) ++last;
    if (m_hwndFooter != nullptr) ++last;
    return last + 1;
}

CKTTasksPaneGroup* CKTTasksPane::GroupOfChild(LONG child) const
{
    const CKTTasksPanePage* page = GetActivePagePtr();
    int index = int(child) - GetFirstGroupChild();
    for (const auto& group : m_groups) {
        if (group->m_pPage != page) continue;
        if (index-- == 0) return group.get();
    }
    return nullptr;
}

HRESULT CKTTasksPane::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = long(GetFirstGroupChild() - 1 + GetActivePageGroupCount());
    return S_OK;
}

HRESULT CKTTasksPane::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    CPoint point(left, top);
    ScreenToClient(&point);
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    const CKTTasksPanePage* page = GetActivePagePtr();
    LONG number = GetFirstGroupChild();
    for (const auto& group : m_groups) {
        if (group->m_pPage != page) continue;
        if (group->m_rect.PtInRect(point) || group->m_rectGroup.PtInRect(point)) {
            child->lVal = number;
            return S_OK;
        }
        ++number;
    }
    return S_OK;
}

HRESULT CKTTasksPane::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    LONG id = 0;
    const CKTTasksPaneGroup* group = KTChildId(child, id) && id > 0 ? GroupOfChild(id) : nullptr;
    if (group == nullptr) return CKTDockingControlBar::accLocation(left, top, width, height, child);
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    CRect rect;
    rect.UnionRect(group->m_rect, group->m_rectGroup);
    ClientToScreen(rect);
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

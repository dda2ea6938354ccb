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

namespace {

constexpr long kPageTabRole = 37;         // ROLE_SYSTEM_PAGETAB
constexpr long kDefaultState = 0x100;     // STATE_SYSTEM_DEFAULT
constexpr long kInvisibleState = 0x8000;  // STATE_SYSTEM_INVISIBLE

BOOL IsSelf(const VARIANT& child)
{
    LONG id = 0;
    return KTChildId(child, id) && id == CHILDID_SELF;
}

}  // namespace

HRESULT CKTTasksPanePage::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr) return E_INVALIDARG;
    if (!IsSelf(child)) return E_INVALIDARG;
    return KTAccessibleText(m_strName, name);
}

HRESULT CKTTasksPanePage::get_accRole(VARIANT child, VARIANT* role)
{
    if (role == nullptr || !IsSelf(child)) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = kPageTabRole;
    return S_OK;
}

HRESULT CKTTasksPanePage::get_accState(VARIANT child, VARIANT* state)
{
    if (state == nullptr || !IsSelf(child)) return E_INVALIDARG;
    const auto* pane = dynamic_cast<const CKTTasksPane*>(m_pPane);
    state->vt = VT_I4;
    state->lVal = pane == nullptr || pane->GetActivePagePtr() == this ? kDefaultState : kInvisibleState;
    return S_OK;
}

CKTTasksPaneGroup::CKTTasksPaneGroup(CKTTasksPaneGroup&& other) noexcept
    : m_strName(other.m_strName), m_rect(other.m_rect), m_rectGroup(other.m_rectGroup),
      m_bIsSpecial(other.m_bIsSpecial), m_bIsCollapsed(other.m_bIsCollapsed), m_hIcon(other.m_hIcon),
      m_sizeIcon(other.m_sizeIcon), m_clrText(other.m_clrText), m_clrTextHot(other.m_clrTextHot),
      m_pPane(other.m_pPane), m_pPage(other.m_pPage), m_bIsBottom(other.m_bIsBottom), m_bIsShown(other.m_bIsShown),
      m_lstTasks(std::move(other.m_lstTasks))
{
    for (auto& task : m_lstTasks) task->m_pGroup = this;
}

HRESULT CKTTasksPaneGroup::get_accName(VARIANT child, BSTR* name)
{
    if (name == nullptr || !IsSelf(child)) return E_INVALIDARG;
    return KTAccessibleText(m_strName, name);
}

HRESULT CKTTasksPaneGroup::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr || !IsSelf(child))
        return E_INVALIDARG;
    if (m_pPane == nullptr || m_pPane->GetSafeHwnd() == nullptr) return S_FALSE;
    CRect rect;
    rect.UnionRect(m_rect, m_rectGroup);
    m_pPane->ClientToScreen(rect);
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

HRESULT CKTTasksPane::get_accChild(VARIANT child, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    LONG id = 0;
    CKTTasksPaneGroup* group = KTChildId(child, id) && id > 0 ? GroupOfChild(id) : nullptr;
    if (group == nullptr) return CKTDockingControlBar::get_accChild(child, object);
    *object = group->GetIDispatch(TRUE);
    return *object != nullptr ? S_OK : E_FAIL;
}

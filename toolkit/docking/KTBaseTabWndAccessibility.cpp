// What assistive clients learn of a tab window: a page tab list whose
// children are the visible tabs (with a place in the row) and, after them,
// the active tab's window.
#include "toolkit/docking/KTBaseTabWnd.h"

#include <algorithm>

#include "platform/a11y/Accessible.h"
#include "platform/user/WinEvent.h"
#include "toolkit/core/KTGlobalData.h"

namespace {

constexpr long kRolePageTabList = 60;
constexpr long kRolePane = 16;
constexpr long kStateSelected = 2;

HRESULT IntAnswer(long value, VARIANT* out)
{
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

// In MSAA an empty variant with S_FALSE means that nothing lies there, which is a normal result
// and not a failure.
HRESULT NoAnswer(VARIANT* out)
{
    out->vt = VT_EMPTY;
    return S_FALSE;
}

// The tabs clients can reach: visible and laid out, in index order.
std::vector<int> ReachableTabs(const CKTBaseTabWnd& tabs)
{
    std::vector<int> reachable;
    // A tab's position in this list plus one is its child id. With tabs 0 to 3 and tab 1 hidden
    // the list is {0, 2, 3}, so child 2 is tab 2 and child 3 is tab 3.
    for (int tab = 0; tab < tabs.GetTabsNum(); ++tab) {
        CRect rect;
        if (tabs.GetTabRect(tab, rect) && !rect.IsRectEmpty()) reachable.push_back(tab);
    }
    return reachable;
}

}  // namespace

// Fills m_AccData for one child id: a reachable tab first, otherwise the active tab's window. Id
// 0, negative ids and ids past the last child match neither branch and give FALSE.
BOOL CKTBaseTabWnd::FillAccessibleData(LPARAM elementId)
{
    const std::vector<int> reachable = ReachableTabs(*this);
    const long id = static_cast<long>(elementId);
    if (id >= 1 && id <= static_cast<long>(reachable.size())) {
        // Child ids count from 1 and the list from 0, hence the id - 1. The range test above keeps
        // the index valid.
        const CKTTabInfo* info = m_tabs[reachable[id - 1]];
        m_AccData.m_strAccName = info->m_label;
        m_AccData.m_strAccDefAction = "Switch";
        m_AccData.m_nAccRole = ROLE_SYSTEM_PAGETAB;
        m_AccData.m_bAccState = (reachable[id - 1] == m_active ? kStateSelected : 0) |
                                (info->m_visible ? 0 : static_cast<int>(STATE_SYSTEM_INVISIBLE));
        // The tab's rectangle is kept in client coordinates, while accessibility locations are in
        // screen coordinates, so the copy is converted and the tab's own rectangle stays as it is.
        m_AccData.m_rectAccLocation = info->m_rect;
        ClientToScreen(&m_AccData.m_rectAccLocation);
        return TRUE;
    }
    CWnd* active = GetActiveTabWnd();
    if (id == static_cast<long>(GetVisibleTabCount()) + 1 && active != nullptr && active->GetSafeHwnd() != nullptr) {
        active->GetWindowText(m_AccData.m_strAccName);
        m_AccData.m_nAccRole = kRolePane;
        active->GetClientRect(&m_AccData.m_rectAccLocation);
        ClientToScreen(&m_AccData.m_rectAccLocation);
        return TRUE;
    }
    return FALSE;
}

HRESULT CKTBaseTabWnd::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    *count = GetVisibleTabCount() + 1;
    return S_OK;
}

// Only the active tab's window has an accessible object of its own, fetched from its client area.
// Tabs are plain child ids, so those and unreadable ids go to the base class.
HRESULT CKTBaseTabWnd::get_accChild(VARIANT child, IDispatch** object)
{
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    // Starts at -1, which can't equal the window's id, since that is at least 1.
    LONG id = -1;
    CWnd* active = GetActiveTabWnd();
    if (!KTChildId(child, id) || id != static_cast<LONG>(GetVisibleTabCount()) + 1 || active == nullptr ||
        active->GetSafeHwnd() == nullptr)
        return CKTWnd::get_accChild(child, object);
    return ::AccessibleObjectFromWindow(active->GetSafeHwnd(), OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(object));
}

HRESULT CKTBaseTabWnd::get_accRole(VARIANT child, VARIANT* role)
{
    LONG id = 0;
    // Id 0 is the tab window itself (CHILDID_SELF). Its role is answered here, while the role of a
    // child comes from the base class.
    if (role != nullptr && KTChildId(child, id) && id == 0) return IntAnswer(kRolePageTabList, role);
    return CKTWnd::get_accRole(child, role);
}

HRESULT CKTBaseTabWnd::get_accState(VARIANT child, VARIANT* state)
{
    LONG id = 0;
    // A state of 0 sets no flags, so the list itself reads as an ordinary, available element.
    if (state != nullptr && KTChildId(child, id) && id == 0) return IntAnswer(0, state);
    return CKTWnd::get_accState(child, state);
}

HRESULT CKTBaseTabWnd::get_accValue(VARIANT child, BSTR* value)
{
    LONG id = 0;
    // The value of the whole list is the label of its active tab, so a client can read the current
    // choice without walking the children.
    if (value != nullptr && KTChildId(child, id) && id == 0) return KTAccessibleText(GetTabLabel(m_active), value);
    return CKTWnd::get_accValue(child, value);
}

// Moves by child id among the reachable tabs. Left and right act as previous and next, and any
// other direction, such as up or down, has no answer.
HRESULT CKTBaseTabWnd::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (end == nullptr) return E_INVALIDARG;
    LONG from = 0;
    if (!KTChildId(start, from)) return E_INVALIDARG;
    const long count = static_cast<long>(ReachableTabs(*this).size());
    switch (direction) {
    case NAVDIR_LEFT:
    case NAVDIR_PREVIOUS:
        // Child 1 has nothing before it, and id 0 is the list itself, which has no neighbours
        // here.
        return from > 1 ? IntAnswer(from - 1, end) : NoAnswer(end);
    case NAVDIR_RIGHT:
    case NAVDIR_NEXT:
        // With three reachable tabs, 2 leads to 3, but from 3 the test 4 <= 3 fails and the walk
        // ends without wrapping round.
        return from > 0 && from + 1 <= count ? IntAnswer(from + 1, end) : NoAnswer(end);
    case NAVDIR_FIRSTCHILD:
        // First and last child make sense only from the list itself, so a start on a tab gets no
        // answer, and neither does a list without reachable tabs.
        return from == 0 && count > 0 ? IntAnswer(1, end) : NoAnswer(end);
    case NAVDIR_LASTCHILD:
        return from == 0 && count > 0 ? IntAnswer(count, end) : NoAnswer(end);
    default:
        return NoAnswer(end);
    }
}

HRESULT CKTBaseTabWnd::accHitTest(long left, long top, VARIANT* child)
{
    if (child == nullptr) return E_INVALIDARG;
    // The point arrives in screen coordinates. The converted copy is for the tab test, while the
    // window test below uses the original values, because GetWindowRect answers in screen
    // coordinates too.
    CPoint point(left, top);
    ScreenToClient(&point);
    CWnd* active = GetActiveTabWnd();
    if (active != nullptr && active->GetSafeHwnd() != nullptr) {
        CRect window;
        active->GetWindowRect(&window);
        if (window.PtInRect(CPoint(left, top))) return IntAnswer(GetVisibleTabCount() + 1, child);
    }
    const std::vector<int> reachable = ReachableTabs(*this);
    const int tab = TabFromPoint(point);
    // TabFromPoint gives a tab index, which must be turned into a child id by its place in the
    // list. With the list {0, 2, 3}, a hit on tab 2 answers 2 and a hit on tab 3 answers 3. A
    // point on no reachable tab gets no answer.
    for (size_t i = 0; i < reachable.size(); ++i) {
        if (reachable[i] == tab) return IntAnswer(static_cast<long>(i) + 1, child);
    }
    return NoAnswer(child);
}

HRESULT CKTBaseTabWnd::accDoDefaultAction(VARIANT child)
{
    LONG id = 0;
    if (!KTChildId(child, id)) return E_INVALIDARG;
    const std::vector<int> reachable = ReachableTabs(*this);
    // Only tabs have a default action. The list itself and the active window's child give S_FALSE.
    if (id < 1 || id > static_cast<LONG>(reachable.size())) return S_FALSE;
    ActivateTab(reachable[id - 1]);
    // Reads m_active after the switch, so the notice names the tab that is active by then.
    FireChangeActiveTab(m_active);
    return S_OK;
}

// Tells clients that a tab was selected. It does nothing while accessibility is off, before the
// window exists, or for a tab clients can't reach.
void CKTBaseTabWnd::NotifyTabSelected(int tab)
{
    if (!globalData.bAccessibility || GetSafeHwnd() == nullptr) return;
    // Child n is the n-th reachable tab: a hidden tab before it is no child.
    const std::vector<int> reachable = ReachableTabs(*this);
    const auto found = std::find(reachable.begin(), reachable.end(), tab);
    if (found == reachable.end()) return;
    const long child = static_cast<long>(found - reachable.begin()) + 1;
    // Filled before the event goes out, so that m_AccData already describes this child when a
    // client reacts to it.
    FillAccessibleData(child);
    globalData.NotifyWinEvent(EVENT_OBJECT_SELECTION, GetSafeHwnd(), OBJID_CLIENT, child);
}

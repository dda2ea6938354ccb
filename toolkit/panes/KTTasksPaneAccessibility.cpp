// The tasks pane as accessibility clients see it: its window children first
// (navigation control, scroll bar or scroll buttons, header, footer), then
// one child per group of the active page, located over its caption and
// task area together.
#include "platform/a11y/Accessible.h"
#include "toolkit/core/KTAccessibility.h"
#include "toolkit/panes/KTTasksPane.h"

namespace {

constexpr int kPushButtonRole = 43;     // ROLE_SYSTEM_PUSHBUTTON
constexpr int kStaticTextRole = 41;     // ROLE_SYSTEM_STATICTEXT
constexpr int kPageTabRole = 37;        // ROLE_SYSTEM_PAGETAB
constexpr int kUnavailableState = 0x1;  // STATE_SYSTEM_UNAVAILABLE
constexpr int kFocusedState = 0x4;      // STATE_SYSTEM_FOCUSED
constexpr int kHotTrackedState = 0x80;  // STATE_SYSTEM_HOTTRACKED

BOOL ShownWindow(HWND window) { return window != nullptr && ::IsWindowVisible(window); }

// A window's own client object for an accessibility client.
HRESULT WindowObject(HWND window, IDispatch** object)
{
    *object = nullptr;
    // A missing window is answered with S_FALSE, which passes SUCCEEDED, so a caller must test the
    // object for null as well as the result, as accHitTest does.
    if (window == nullptr) return S_FALSE;
    return ::AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IDispatch, reinterpret_cast<void**>(object));
}

}  // namespace

// The order of this list fixes the child numbers: the window at index i is child i + 1, and the
// groups are numbered after the last window. The list is built anew for each call, so numbers
// shift when a header, a footer or the navigation control comes or goes.
std::vector<HWND> CKTTasksPane::GetAccessibleWindows() const
{
    std::vector<HWND> windows;
    if (ShownWindow(m_wndToolBar.GetSafeHwnd()))
        windows.push_back(m_wndToolBar.GetSafeHwnd());
    else if (ShownWindow(m_wndTabs.GetSafeHwnd()))
        windows.push_back(m_wndTabs.GetSafeHwnd());
    // Scroll windows are listed without a visibility test, so hiding one does not renumber the
    // children after it. An entry can therefore be hidden, or null before the window is created.
    if (m_bUseScrollButtons) {
        windows.push_back(m_wndScrollUp.GetSafeHwnd());
        windows.push_back(m_wndScrollDown.GetSafeHwnd());
    } else {
        windows.push_back(m_wndScrollVert.GetSafeHwnd());
    }
    if (m_hwndHeader != nullptr) windows.push_back(m_hwndHeader);
    if (m_hwndFooter != nullptr) windows.push_back(m_hwndFooter);
    return windows;
}

// Child numbers start at 1, so with a toolbar, a scroll bar and no header or footer the windows
// are 1 and 2 and the first group is 3.
int CKTTasksPane::GetFirstGroupChild() const { return int(GetAccessibleWindows().size()) + 1; }

CKTTasksPaneGroup* CKTTasksPane::GetAccGroup(LONG child) const
{
    const CKTTasksPanePage* page = GetActivePagePtr();
    // The index counts down over the active page's groups alone. With the first group at 3, child
    // 4 gives index 1: one group is passed and the second is returned. A number below the first
    // group gives a negative index, which never meets zero, so the result is null.
    int index = int(child) - GetFirstGroupChild();
    for (const auto& group : m_groups) {
        if (group->m_pPage != page) continue;
        if (index-- == 0) return group.get();
    }
    return nullptr;
}

// The inverse of GetAccGroup, counting the same groups in the same order; change the two together.
// A group that is not on the active page gives 0, the number that stands for the pane itself.
LONG CKTTasksPane::GetAccChildId(const CKTTasksPaneGroup* group) const
{
    const CKTTasksPanePage* page = GetActivePagePtr();
    LONG number = GetFirstGroupChild();
    for (const auto& each : m_groups) {
        if (each->m_pPage != page) continue;
        if (each.get() == group) return number;
        ++number;
    }
    return 0;
}

IDispatch* CKTTasksPane::GetAccObject()
{
    IDispatch* object = nullptr;
    return SUCCEEDED(WindowObject(GetSafeHwnd(), &object)) ? object : nullptr;
}

// The number of the first group less one is the count of windows: two windows and three groups on
// the active page give 3 - 1 + 3 = 5.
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
    // The answer is preset to the pane itself, so the paths that find neither a window nor a group
    // still return a valid child.
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
    // Windows are tested in screen coordinates with the point as given, groups further down with
    // the point converted to client coordinates. A window wins over a group beneath it.
    for (HWND window : GetAccessibleWindows()) {
        CRect rect;
        if (!ShownWindow(window) || !::GetWindowRect(window, rect) || !rect.PtInRect(CPoint(left, top))) continue;
        IDispatch* object = nullptr;
        if (FAILED(WindowObject(window, &object)) || object == nullptr) return S_FALSE;
        child->vt = VT_DISPATCH;
        child->pdispVal = object;
        return S_OK;
    }
    const CKTTasksPanePage* page = GetActivePagePtr();
    for (const auto& group : m_groups) {
        // Either part of the group counts. The answer is its number, the same one accLocation and
        // get_accChild accept.
        if (group->m_pPage == page && (group->m_rect.PtInRect(point) || group->m_rectGroup.PtInRect(point))) {
            child->lVal = GetAccChildId(group.get());
            return S_OK;
        }
    }
    return S_OK;
}

HRESULT CKTTasksPane::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    LONG id = 0;
    // Only positive numbers are looked up here. The pane itself, other kinds of VARIANT and
    // numbers past the last group end in the base class, which gets the output pointers unchecked.
    const BOOL numbered = KTChildId(child, id) && id > 0;
    const std::vector<HWND> windows = numbered ? GetAccessibleWindows() : std::vector<HWND>();
    const HWND window = numbered && id <= LONG(windows.size()) ? windows[size_t(id - 1)] : nullptr;
    const CKTTasksPaneGroup* group = numbered && window == nullptr ? GetAccGroup(id) : nullptr;
    if (group == nullptr && window == nullptr) return CKTDockingControlBar::accLocation(left, top, width, height, child);
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_INVALIDARG;
    CRect rect;
    if (window != nullptr) {
        ::GetWindowRect(window, rect);
    } else {
        // An empty rectangle adds nothing to the union, so a group without a task area is located
        // by its caption alone.
        rect.UnionRect(group->m_rect, group->m_rectGroup);
        ClientToScreen(rect);
    }
    *left = rect.left;
    *top = rect.top;
    *width = rect.Width();
    *height = rect.Height();
    return S_OK;
}

namespace {

constexpr long kDefaultState = 0x100;     // STATE_SYSTEM_DEFAULT
constexpr long kInvisibleState = 0x8000;  // STATE_SYSTEM_INVISIBLE

// Pages and groups are simple objects without numbered children, so their methods accept
// CHILDID_SELF and refuse any other child.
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
    // The cast gives null for a page with no pane or with a window of another kind; such a page
    // reports the default state as if it were active.
    state->lVal = pane == nullptr || pane->GetActivePagePtr() == this ? kDefaultState : kInvisibleState;
    return S_OK;
}

// The base class is left out of the initializers, so the new group starts with an accessible
// object of its own. The plain fields are copied and stay in the source; just the task list is
// taken from it.
CKTTasksPaneGroup::CKTTasksPaneGroup(CKTTasksPaneGroup&& other) noexcept
    : m_strName(other.m_strName), m_rect(other.m_rect), m_rectGroup(other.m_rectGroup),
      m_bIsSpecial(other.m_bIsSpecial), m_bIsCollapsed(other.m_bIsCollapsed), m_hIcon(other.m_hIcon),
      m_sizeIcon(other.m_sizeIcon), m_clrText(other.m_clrText), m_clrTextHot(other.m_clrTextHot),
      m_pPane(other.m_pPane), m_pPage(other.m_pPage), m_bIsBottom(other.m_bIsBottom), m_bIsShown(other.m_bIsShown),
      m_lstTasks(std::move(other.m_lstTasks))
{
    // The tasks live on the heap and keep their addresses, but their back pointers still name the
    // old group until this loop resets them.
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
    // Without a pane window there is nothing to convert client coordinates with, so the outputs
    // stay unwritten.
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
    *object = nullptr;
    LONG id = 0;
    // Requests for the pane itself, and those that carry no number, are the base class's to
    // answer.
    if (!KTChildId(child, id) || id <= 0) return CKTDockingControlBar::get_accChild(child, object);
    const std::vector<HWND> windows = GetAccessibleWindows();
    if (id <= LONG(windows.size())) return WindowObject(windows[size_t(id - 1)], object);
    CKTTasksPaneGroup* group = GetAccGroup(id);
    if (group == nullptr) return E_INVALIDARG;
    *object = group->GetIDispatch(TRUE);
    return *object != nullptr ? S_OK : E_FAIL;
}

// Describes the element named by the ids that NotifyAccFocus raises events for. The hot element is
// found afresh from the cursor, the focused one from the stored pointers; with neither, the active
// page is described, so the data is filled in on every path.
BOOL CKTTasksPane::FillAccessibleData(LPARAM elementId)
{
    m_AccData.Clear();
    const CKTTasksPaneTask* task = nullptr;
    const CKTTasksPaneGroup* caption = nullptr;
    int state = kFocusedState;
    if (elementId == kHotElement) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        task = TaskHitTest(cursor);
        caption = task == nullptr ? GroupCaptionHitTest(cursor) : nullptr;
        // A hot element reports both states: 0x4 | 0x80 = 0x84.
        state |= kHotTrackedState;
    } else if (elementId == kFocusElement) {
        task = m_pFocusedTask;
        caption = task == nullptr ? m_pFocusedGroupCaption : nullptr;
    }
    CRect rect;
    if (task != nullptr) {
        m_AccData.m_strAccName = task->m_strName;
        // TaskHitTest passes over tasks without a command, so the static text role can arise only
        // for a focused task.
        m_AccData.m_nAccRole = task->m_uiCommandID != 0 ? kPushButtonRole : kStaticTextRole;
        m_AccData.m_bAccState = state | (task->m_bEnabled ? 0 : kUnavailableState);
        if (task->m_uiCommandID != 0) m_AccData.m_strAccDefAction = "Press";
        rect = task->m_rect;
    } else if (caption != nullptr) {
        m_AccData.m_strAccName = caption->m_strName;
        m_AccData.m_nAccRole = kPushButtonRole;
        m_AccData.m_bAccState = state;
        if (m_bGroupsCollapsible) m_AccData.m_strAccDefAction = caption->m_bIsCollapsed ? "Expand" : "Collapse";
        rect = caption->m_rect;
    } else {
        if (const CKTTasksPanePage* page = GetActivePagePtr()) m_AccData.m_strAccName = page->m_strName;
        m_AccData.m_nAccRole = kPageTabRole;
        // This rectangle is already in screen coordinates, so the branch returns before the
        // conversion below, which the client rectangles of tasks and captions need.
        GetWindowRect(rect);
        m_AccData.m_rectAccLocation = rect;
        return TRUE;
    }
    ClientToScreen(rect);
    m_AccData.m_rectAccLocation = rect;
    return TRUE;
}

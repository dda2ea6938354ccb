// The client area's model and layout: its tab groups (made, reused,
// removed), their layout by proportion, the strip between two groups, and
// the client's own messages.
#include "toolkit/frames/mdi/KTMainClientAreaWnd.h"

#include <algorithm>
#include <cmath>

#include "platform/user/MdiClient.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTMainClientAreaWnd, CWnd)

BOOL CKTMainClientAreaWnd::s_noRedrawLock = TRUE;
// Taken from a child when it enters a group and given back when groups are switched off.
// WS_SYSMENU is named next to the mask in both places, so a change to one needs the other.
DWORD CKTMainClientAreaWnd::s_groupStyleMask = WS_CAPTION | WS_THICKFRAME;

namespace {

// Sending or posting this to the client area runs UpdateTabs(FALSE).
constexpr UINT kUpdateTabsMessage = WM_USER + 101;
// Bit of the global option word that turns the client's toolkit scroll bars on.
constexpr int kClientScrollBarsOption = 0x100;

// Gives the rectangle in the parent's client coordinates, which is what SetWindowPos expects for a
// child window.
CRect WindowRectIn(const CWnd& window, const CWnd& parent)
{
    CRect rect;
    window.GetWindowRect(rect);
    parent.ScreenToClient(rect);
    return rect;
}

}  // namespace

CKTMainClientAreaWnd::CKTMainClientAreaWnd()
{
    m_horzBar.m_bNonClientLeaveTracking = 0;
    m_vertBar.m_bNonClientLeaveTracking = 0;
}

// The client area owns its groups, in use or retired, and their icon lists. A group must be in
// only one of the two vectors, or it would be deleted twice.
CKTMainClientAreaWnd::~CKTMainClientAreaWnd()
{
    for (CKTTabWnd* group : m_groups) delete group;
    for (CKTTabWnd* group : m_removedGroups) delete group;
    for (auto& entry : m_groupIcons) delete entry.second;
}

BOOL CKTMainClientAreaWnd::IsThemedScrollBarsEnabled() const
{
    return (globalData.nThemedScrollBarMask & kClientScrollBarsOption) != 0;
}

// Null without a window or under a frame of another type, so callers test the result before using
// it.
CKTMDIFrameWnd* CKTMainClientAreaWnd::GetMDIFrame() const
{
    CWnd* parent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
    return dynamic_cast<CKTMDIFrameWnd*>(parent);
}

// The classic strip is set up as soon as the object is attached to its window, after the base
// class. It starts out hidden unless m_bTabsShown is already set.
void CKTMainClientAreaWnd::PreSubclassWindow()
{
    TKTInternalScrollBarWrapperWnd<CWnd>::PreSubclassWindow();
    CreateTabGroup(&m_wndTab);
}

// ---- groups ------------------------------------------------------------------------------------

CKTTabWnd* CKTMainClientAreaWnd::CreateTabGroup(CKTTabWnd* tabWnd)
{
    // Null asks for a group, taken from the retired ones or newly made; &m_wndTab sets up the
    // member strip instead. The result isn't entered in m_groups, which is the caller's task, and
    // null means that creation failed.
    BOOL reused = FALSE;
    if (tabWnd == nullptr) {
        // RemoveTabGroup appends, so the front is the group retired longest ago. If its window is
        // gone, it stays in the list and a new group is made.
        if (m_params.m_bReuseRemovedTabGroups && m_bIsMDITabbedGroup && !m_removedGroups.empty()) {
            CKTTabWnd* head = m_removedGroups.front();
            if (head->GetSafeHwnd() != nullptr) {
                m_removedGroups.erase(m_removedGroups.begin());
                tabWnd = head;
                reused = TRUE;
            }
        }
        if (tabWnd == nullptr) {
            CKTMDIFrameWnd* frame = GetMDIFrame();
            tabWnd = frame != nullptr ? frame->CreateMDITabWnd() : new CKTTabWnd;
            if (tabWnd == nullptr) return nullptr;
        }
        tabWnd->SetGroupActiveLook(m_bClientActive);
    }
    if (m_params.m_bTabCustomTooltips) tabWnd->SetCustomTooltips(TRUE);
    // Groups lie inside the client area, next to the MDI children. The classic strip belongs to
    // the frame and surrounds the client area from outside.
    CWnd* parent = m_bIsMDITabbedGroup ? static_cast<CWnd*>(this) : GetParent();
    // A reused group still has its window, so only parent and settings are renewed. CreateTabs is
    // for objects without a window.
    if (reused) {
        if (tabWnd->GetParent() != parent) tabWnd->SetParent(parent);
        tabWnd->SetTabStyle(m_params.m_nTabStyle, FALSE);
        tabWnd->SetTabsLocation(m_params.m_nTabsLocation);
        tabWnd->EnableTabCloseButton(m_params.m_bTabCloseButton);
    } else if (!tabWnd->CreateTabs(m_params.m_nTabStyle, CRect(0, 0, 0, 0), parent, static_cast<UINT>(-1),
                                   m_params.m_nTabsLocation, m_params.m_bTabCloseButton)) {
        // m_wndTab is a member and must not be deleted; only an object from the heap is given back
        // here.
        if (tabWnd != &m_wndTab) delete tabWnd;
        return nullptr;
    }
    // The client area places and shows the children; the tabs only name them.
    tabWnd->SetMDITabs(TRUE);
    tabWnd->SetSizeTabWindows(FALSE);
    tabWnd->SetHideInactiveWindows(FALSE);
    ApplyTabParams(tabWnd);
    if (!m_bTabsShown) tabWnd->ShowWindow(SW_HIDE);
    if (m_bIsMDITabbedGroup && tabWnd != &m_wndTab) {
        // The reference makes a null entry when the window has none, and the next line fills it.
        // RemoveTabGroup erases the entry, so a reused group starts with a new list.
        GroupIcons*& icons = m_groupIcons[tabWnd->GetSafeHwnd()];
        if (icons == nullptr) icons = new GroupIcons;
        tabWnd->GroupIconMap().clear();
        RecreateIconList(icons->list);
    } else {
        RecreateIconList(m_tabIcons);
    }
    return tabWnd;
}

// Old indexes are worthless after this. The caller has to clear the map that goes with the list,
// and tabs that hold the list must be detached or given it again.
void CKTMainClientAreaWnd::RecreateIconList(CImageList& list)
{
    list.DeleteImageList();
    const CSize size = KTGetGlobalUtils().GetSmallIconSize(GetSafeHwnd());
    list.Create(size.cx, size.cy, ILC_COLOR32 | ILC_MASK, 0, 1);
}

void CKTMainClientAreaWnd::ApplyTabParams(CKTTabWnd* tabWnd)
{
    if (tabWnd == nullptr) return;
    const CKTMDITabParams& p = m_params;
    tabWnd->SetTabStyle(p.m_nTabStyle, FALSE);
    tabWnd->SetTabsLocation(p.m_nTabsLocation);
    // A mode other than 0 decides alone; only at 0 does the older flag count. So mode 2 stays 2
    // whatever the flag says, and mode 0 with the flag set becomes 1.
    tabWnd->SetTabCloseButtonMode(p.m_nCloseButtonMode != 0 ? p.m_nCloseButtonMode : (p.m_bActiveTabCloseButton ? 1 : 0));
    tabWnd->EnableActiveFilesButton(p.m_bDocumentMenu, p.m_bDocumentMenuOption);
    tabWnd->EnableAutoColor(p.m_bAutoColor);
    tabWnd->EnableTabSwap(p.m_bEnableTabSwap);
    tabWnd->SetTabBorderSize(p.TabBorderSize(), TRUE);
    tabWnd->SetCustomTooltips(p.m_bTabCustomTooltips);
    tabWnd->SetHideWhenNoTabs(TRUE);
    tabWnd->SetOptionAndRedraw(TRUE, FALSE);
    tabWnd->SetActiveTabBold(p.m_bBoldActiveTab);
    tabWnd->SetTabGroupBoldActive(p.m_bBoldActiveTab);
    tabWnd->SetOptionAndRelayout(p.m_bOptionA);
    tabWnd->EnableTabHighlights(p.m_bTabHighlights);
    tabWnd->SetTabExtraMargin(p.m_nExtraMargin);
}

// The position is also the order on screen, from left to right or from top to bottom.
int CKTMainClientAreaWnd::IndexOfGroup(const CKTTabWnd* group) const
{
    const auto at = std::find(m_groups.begin(), m_groups.end(), group);
    return at == m_groups.end() ? -1 : static_cast<int>(at - m_groups.begin());
}

// Splits the room of an existing group: the new one follows it in m_groups and on screen. rectNew
// is in screen coordinates, and only its place and size along the split count.
CKTTabWnd* CKTMainClientAreaWnd::CreateNewTabGroup(CKTTabWnd* after, CRect rectNew, BOOL sideBySide)
{
    // Tested before anything is created, so an unknown group leaves nothing to undo.
    const int position = IndexOfGroup(after);
    if (position < 0) return nullptr;
    CKTTabWnd* group = CreateTabGroup(nullptr);
    if (group == nullptr) return nullptr;
    const int edge = sideBySide ? kSideBySide : kStacked;
    // The edge is the strip towards the following group, so each group but the last has one. The
    // new group gets it only if another group comes after it.
    after->SetGroupResizeEdge(edge);
    m_groups.insert(m_groups.begin() + position + 1, group);
    if (group != m_groups.back()) group->SetGroupResizeEdge(edge);
    m_nArrangement = edge;
    ScreenToClient(rectNew);
    CRect rectAfter = WindowRectIn(*after, *this);
    // Side by side, the new group takes its top and bottom from the old one, which gives up width:
    // 600 wide with a new group of 250 leaves 350.
    if (sideBySide) {
        rectNew.top = rectAfter.top;
        rectNew.bottom = rectAfter.bottom;
        rectAfter.right -= rectNew.Width();
    } else {
        rectNew.left = rectAfter.left;
        rectNew.right = rectAfter.right;
        rectAfter.bottom -= rectNew.Height();
    }
    // These sizes last beyond this call, since AdjustTabGroups later shares out the room by the
    // groups' present extents.
    after->SetWindowPos(nullptr, 0, 0, rectAfter.Width(), rectAfter.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    group->SetWindowPos(nullptr, rectNew.left, rectNew.top, rectNew.Width(), rectNew.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
    AdjustGroupChildren(after);
    group->SetGroupActiveLook(m_bClientActive);
    return group;
}

// Takes the group out of use without deleting it: it is hidden and kept in m_removedGroups, where
// CreateTabGroup can find it again. A group that isn't in m_groups is ignored, so a second call
// does no harm.
void CKTMainClientAreaWnd::RemoveTabGroup(CKTTabWnd* group)
{
    const int position = IndexOfGroup(group);
    if (position < 0) return;
    CKTTabWnd* neighbour = nullptr;
    // The group before takes over the room; for the first group it is the one after. Chosen before
    // the erase, while the positions still hold.
    if (m_groups.size() > 1) neighbour = position == 0 ? m_groups[1] : m_groups[position - 1];
    const CRect removedRect = WindowRectIn(*group, *this);
    m_groups.erase(m_groups.begin() + position);
    group->ShowWindow(SW_HIDE);
    // The new last group has nothing after it, so it loses its strip.
    if (!m_groups.empty()) m_groups.back()->SetGroupResizeEdge(0);
    if (m_groups.size() <= 1) m_nArrangement = kNoSplit;
    if (neighbour != nullptr) {
        CRect area;
        // The two rectangles touch, so their union is the room of both: 0 to 300 and 300 to 500
        // become 0 to 500.
        area.UnionRect(removedRect, WindowRectIn(*neighbour, *this));
        neighbour->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER);
        AdjustGroupChildren(neighbour);
    }
    if (auto at = m_groupIcons.find(group->GetSafeHwnd()); at != m_groupIcons.end()) {
        delete at->second;
        m_groupIcons.erase(at);
    }
    group->ResetCustomization();
    group->ClearImageList();
    m_removedGroups.push_back(group);
}

// ---- layout ------------------------------------------------------------------------------------

void CKTMainClientAreaWnd::CalcWindowRect(LPRECT rectIn, UINT adjustType)
{
    // This override does the layout as well as the calculation: it places the tabs, the client
    // area and the children. During a restore the children are in between states and must stay
    // put.
    if (m_bRestoring || rectIn == nullptr) return;
    if (m_bIsMDITabbedGroup) {
        AdjustTabGroups(*rectIn);
        CWnd::CalcWindowRect(rectIn, adjustType);
        return;
    }
    CRect rect(*rectIn);
    // Cuts the strip's share off rect; what is left belongs to the client area.
    PlaceClassicTabs(rect);
    // Read before the move, because the frame is told both the old and the new rectangle.
    const CRect before = GetSafeHwnd() != nullptr ? WindowRectIn(*this, *GetParent()) : CRect();
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (CKTMDIFrameWnd* frame = GetMDIFrame()) frame->OnMDIClientAreaMoved(before, rect);
    // The first minimized child starts one arrangement for the whole area, so the loop can end
    // there. A maximized child met first ends it without one.
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child->IsZoomed()) break;
        if (child->IsIconic()) {
            SendMessage(WM_MDIICONARRANGE);
            break;
        }
    }
    *rectIn = rect;
    CWnd::CalcWindowRect(rectIn, adjustType);
    // Runs last, because the children are sized to the client area's final rectangle.
    PlaceTabbedChildren(rect);
}

void CKTMainClientAreaWnd::PlaceClassicTabs(CRect& rect)
{
    if (m_wndTab.GetSafeHwnd() == nullptr) return;
    if (!m_bTabsShown || m_pCaptionTabs != nullptr) {
        m_wndTab.ShowWindow(SW_HIDE);
        return;
    }
    // The strip gets the whole rectangle, and rect then shrinks by the margins around its page
    // area. If the page starts 24 below the strip's top and reaches its bottom, only rect.top
    // moves, by 24.
    m_wndTab.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    m_wndTab.GetClientRect(client);
    const CRect view = m_wndTab.GetWindowsAreaRect();
    rect.left += view.left - client.left;
    rect.top += view.top - client.top;
    rect.right -= client.right - view.right;
    rect.bottom -= client.bottom - view.bottom;
    m_wndTab.ShowWindow(SW_SHOWNA);
}

// Each tab's child fills the client with its frame outside the visible area.
void CKTMainClientAreaWnd::PlaceTabbedChildren(const CRect& rect)
{
    CKTBaseTabImpl* tabs = GetMDITabs(FALSE);
    if (tabs == nullptr) return;
    for (int i = 0; i < tabs->GetTabsNum(); ++i) {
        CWnd* child = tabs->GetTabWnd(i);
        if (child == nullptr || child->GetSafeHwnd() == nullptr) continue;
        const DWORD style = child->GetStyle();
        // A child with a system menu stands free and keeps its own place and size.
        if ((style & WS_SYSMENU) != 0) continue;
        // Restored before it is measured, as a minimized window has neither its normal size nor
        // its normal borders.
        if ((style & WS_MINIMIZE) != 0) child->ShowWindow(SW_RESTORE);
        CRect window;
        CRect client;
        child->GetWindowRect(window);
        child->GetClientRect(client);
        // Now both rectangles are in screen coordinates, so their differences are the widths of
        // the child's borders.
        child->ClientToScreen(client);
        CRect placed(0, 0, rect.Width(), rect.Height());
        // The window is made larger than the client area by its borders. With 8 at the sides and
        // 31 on top it starts at -8, -31 and reaches 8 past the right edge, so its inner part
        // fills the area exactly.
        placed.left -= client.left - window.left;
        placed.top -= client.top - window.top;
        placed.right += window.right - client.right;
        placed.bottom += window.bottom - client.bottom;
        // Only the active child is raised and redrawn. The others are placed behind it without
        // drawing, which avoids flicker.
        const BOOL active = i == tabs->GetActiveTab();
        child->SetWindowPos(active ? &CWnd::wndTop : nullptr, placed.left, placed.top, placed.Width(), placed.Height(),
                            active ? SWP_NOACTIVATE : SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOREDRAW);
    }
}

void CKTMainClientAreaWnd::AdjustTabGroups(CRect rect)
{
    // While a dragged strip is being applied, OnDragComplete sets both sizes itself; sharing out
    // here would overwrite them.
    if (m_bResizingGroups) return;
    SetWindowPos(&CWnd::wndBottom, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
    if (m_groups.empty()) return;
    if (m_groups.size() == 1) {
        CKTTabWnd* group = m_groups.front();
        group->ShowWindow(SW_SHOWNA);
        group->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        AdjustGroupChildren(group);
        return;
    }
    const BOOL sideBySide = m_nArrangement == kSideBySide;
    // Groups lie in one row or one column, so only the extent along that direction is shared out.
    const int total = sideBySide ? rect.Width() : rect.Height();
    std::vector<int> extents;
    double sum = 0;
    // The extents are read before any group moves, because the shares depend on the old sizes.
    for (CKTTabWnd* group : m_groups) {
        CRect window;
        group->GetWindowRect(window);
        extents.push_back(sideBySide ? window.Width() : window.Height());
        sum += extents.back();
    }
    int position = 0;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        CKTTabWnd* group = m_groups[i];
        if (group->GetSafeHwnd() == nullptr) continue;
        int size = 0;
        // The last group takes what is left, so rounding in the earlier ones leaves no gap at the
        // end.
        if (i + 1 == m_groups.size()) {
            size = total - position;
        } else if (sum <= 0) {
            // Groups of no extent yet share the total equally.
            size = total / static_cast<int>(m_groups.size());
        } else {
            // Each group keeps its part of the old sum, rounded up to a ten-thousandth. Groups of
            // 300 and 100 in a new total of 800 give 7500 and so 600 for the first, leaving 200
            // for the last.
            const double share = std::ceil(extents[i] / sum * 10000.0);
            size = static_cast<int>(share * total / 10000.0);
        }
        size = std::max(size, kMinimalGroupExtent);
        if (sideBySide)
            group->SetWindowPos(nullptr, position, 0, size, rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        else
            group->SetWindowPos(nullptr, 0, position, rect.Width(), size, SWP_NOZORDER | SWP_NOACTIVATE);
        AdjustGroupChildren(group);
        group->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        position += size;
    }
}

void CKTMainClientAreaWnd::AdjustGroupChildren(CKTTabWnd* group)
{
    if (group == nullptr || group->GetSafeHwnd() == nullptr) return;
    // With s_noRedrawLock set, as it is at start, a hidden group leaves its children where they
    // are.
    if (!group->IsWindowVisible() && s_noRedrawLock) return;
    CRect area = group->GetWindowsAreaRect();
    // The children belong to the client area, not to the group window, so the page area is
    // converted to the client's coordinates before they are placed.
    group->MapWindowPoints(this, area);
    for (int i = 0; i < group->GetTabsNum(); ++i) {
        CWnd* child = group->GetTabWnd(i);
        if (child == nullptr || child->GetSafeHwnd() == nullptr) continue;
        if ((child->GetStyle() & WS_MINIMIZE) != 0) child->ShowWindow(SW_RESTORE);
        const BOOL active = i == group->GetActiveTab();
        // The active child is raised above the group window, its sibling, which would otherwise
        // cover it. For the others SWP_NOZORDER makes wndTop count for nothing.
        child->SetWindowPos(&CWnd::wndTop, area.left, area.top, area.Width(), area.Height(),
                            active ? SWP_NOACTIVATE : SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOREDRAW);
        // Each taskbar tab goes to the end in turn: the taskbar follows the tab order.
        auto* document = dynamic_cast<CKTMDIChildWnd*>(child);
        if (document != nullptr && document->CanUseTaskbarTab() && document->HasTaskbarTab()) {
            document->InvalidateTaskbarPreview();
            document->SetTaskbarTabOrder(nullptr);
        }
    }
}

// ---- the strip between two groups ---------------------------------------------------------------

LRESULT CKTMainClientAreaWnd::OnGetDragBounds(HWND groupWindow, RECT* bounds)
{
    if (!m_bIsMDITabbedGroup || m_groups.empty() || groupWindow == nullptr || bounds == nullptr) return 0;
    int index = -1;
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]->GetSafeHwnd() == groupWindow) index = static_cast<int>(i);
    // The strip belongs to the group before it, so the last group has none to drag.
    if (index < 0 || index + 1 >= static_cast<int>(m_groups.size())) return 0;
    CRect first;
    CRect second;
    m_groups[index]->GetWindowRect(first);
    m_groups[index + 1]->GetWindowRect(second);
    CRect both;
    // The strip may move within the two groups it divides, less kMinimalGroupExtent at either end,
    // so neither can be dragged below that size. The result is in screen coordinates.
    both.UnionRect(first, second);
    if (m_nArrangement == kSideBySide) {
        both.left += kMinimalGroupExtent;
        both.right -= kMinimalGroupExtent;
    } else {
        both.top += kMinimalGroupExtent;
        both.bottom -= kMinimalGroupExtent;
    }
    *bounds = both;
    return 1;
}

LRESULT CKTMainClientAreaWnd::OnDragComplete(HWND groupWindow, const RECT* rect)
{
    if (!m_bIsMDITabbedGroup || m_groups.empty()) return 0;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    int index = -1;
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]->GetSafeHwnd() == groupWindow) index = static_cast<int>(i);
    if (index < 0 || index + 1 >= static_cast<int>(m_groups.size()) || rect == nullptr) return 0;
    CKTTabWnd* group = m_groups[index];
    CKTTabWnd* next = m_groups[index + 1];
    // Holds AdjustTabGroups back while only one of the two groups has its new size. It has to be
    // cleared before the return, or later layouts would leave the groups alone.
    m_bResizingGroups = TRUE;
    CRect moved(*rect);
    ScreenToClient(moved);
    // The group keeps its corner and only changes size; the rectangle was converted from screen
    // coordinates just before.
    group->SetWindowPos(nullptr, 0, 0, moved.Width(), moved.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The next group keeps its far edge and only its near one follows the strip. If it covers 300
    // to 800 and the first group now ends at 400, it becomes 400 to 800.
    CRect nextRect = WindowRectIn(*next, *this);
    if (m_nArrangement == kSideBySide)
        nextRect.left = moved.right;
    else
        nextRect.top = moved.bottom;
    next->SetWindowPos(nullptr, nextRect.left, nextRect.top, nextRect.Width(), nextRect.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    AdjustGroupChildren(group);
    AdjustGroupChildren(next);
    group->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    next->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_bResizingGroups = FALSE;
    return 1;
}

// ---- the client's messages ----------------------------------------------------------------------

LRESULT CKTMainClientAreaWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == VIVI_GETDRAGBOUNDS)
        return OnGetDragBounds(reinterpret_cast<HWND>(wParam), reinterpret_cast<RECT*>(lParam));
    if (message == VIVI_ON_DRAGCOMPLETE)
        return OnDragComplete(reinterpret_cast<HWND>(wParam), reinterpret_cast<const RECT*>(lParam));
    // Tab dragging is asked before the switch below, so a message it takes doesn't reach the other
    // handlers.
    if (LRESULT result = 0; OnTabDragMessage(message, wParam, lParam, result)) return result;
    if (message == VIVI_ONCHANGE_ACTIVE_TAB) return OnChangeActiveTab(static_cast<int>(wParam), lParam);
    switch (message) {
    case WM_ERASEBKGND: return OnEraseBackground(reinterpret_cast<HDC>(wParam));
    // Breaks instead of returning, so the base class still sees the message, with the styles as
    // changed here.
    case WM_STYLECHANGING:
        OnStyleChanging(static_cast<int>(wParam), reinterpret_cast<STYLESTRUCT*>(lParam));
        break;
    case WM_NCPAINT:
        // With no border to draw, the default painting does the work.
        if (CKTGlobalUtils::GetWindowBorderKind(GetSafeHwnd()) <= 0) break;
        PaintBorder();
        return 0;
    case WM_NCACTIVATE: {
        // The default handling may paint the border in its own way, so it runs first and the
        // area's border is painted over it.
        const LRESULT result = TKTInternalScrollBarWrapperWnd<CWnd>::WindowProc(message, wParam, lParam);
        SendMessage(WM_NCPAINT);
        return result;
    }
    case WM_MDISETMENU: return OnMDISetMenu(wParam, lParam);
    case WM_MDIREFRESHMENU: {
        const LRESULT result = TKTInternalScrollBarWrapperWnd<CWnd>::WindowProc(message, wParam, lParam);
        // Comes after the default handling, so the frame sees the window menu already brought up
        // to date.
        if (CKTMDIFrameWnd* frame = GetMDIFrame()) frame->RefreshWindowMenu();
        return result;
    }
    case WM_MDIDESTROY: return OnMDIDestroy(reinterpret_cast<HWND>(wParam));
    case WM_MDINEXT: return OnMDINext(reinterpret_cast<HWND>(wParam), lParam != 0);
    case WM_MDICASCADE:
    case WM_MDITILE:
    case WM_MDIICONARRANGE:
        // In groups the pages decide where children lie, and moving them freely would break the
        // layout. The request is dropped.
        if (m_bIsMDITabbedGroup) return 0;
        break;
    case kUpdateTabsMessage: UpdateTabs(FALSE); return 0;
    case WM_DESTROY:
        // A drag this area ran ends with it: another area's drags must not wait for it.
        if (s_hDragClient == GetSafeHwnd()) s_hDragClient = nullptr;
        break;
    case WM_IDLEUPDATECMDUI: OnIdleUpdateCmdUI(); break;
    case WM_DPICHANGED_AFTERPARENT: return OnDpiChangedAfterParent(wParam, lParam);
    default: break;
    }
    return TKTInternalScrollBarWrapperWnd<CWnd>::WindowProc(message, wParam, lParam);
}

// The tab icons are taken again at the small icon size of the new DPI.
LRESULT CKTMainClientAreaWnd::OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = TKTInternalScrollBarWrapperWnd<CWnd>::WindowProc(WM_DPICHANGED_AFTERPARENT, wParam, lParam);
    // The tabs let go of the image list before it is destroyed and made again below.
    if (CKTBaseTabImpl* tabs = GetMDITabs(TRUE)) tabs->ClearImageList();
    m_iconIndex.clear();
    if (!m_bIsMDITabbedGroup) RecreateIconList(m_tabIcons);
    for (auto& [window, icons] : m_groupIcons) {
        // The handle is looked up again because the map stores only window handles; an entry
        // without a group object still gets its list renewed.
        auto* group = dynamic_cast<CKTTabWnd*>(CWnd::FromHandlePermanent(window));
        if (group != nullptr) {
            group->ResetCustomization();
            // The group's list is made again: the group keeps no handle of the old one.
            group->ClearImageList();
        }
        RecreateIconList(icons->list);
    }
    // The lists are empty now, and this update fills them again from the children's icons.
    UpdateTabs(TRUE);
    return result;
}

// The frame, then the look may paint the background; else the look's colour.
LRESULT CKTMainClientAreaWnd::OnEraseBackground(HDC dc)
{
    if (m_bIsMDITabbedGroup) {
        // With groups, a visible active child means the area is covered, so erasing would only
        // flicker. Returning 1 tells Windows that the background is done.
        HWND active = reinterpret_cast<HWND>(SendMessage(WM_MDIGETACTIVE));
        if (active != nullptr && ::IsWindowVisible(active)) return 1;
    }
    CDC* cdc = CDC::FromHandle(dc);
    CKTMDIFrameWnd* frame = GetMDIFrame();
    if (frame != nullptr && frame->OnEraseMDIClientArea(cdc)) return 1;
    CRect client;
    GetClientRect(client);
    CKTVisualManager* look = CKTVisualManager::Current();
    if (look->FillMDIClientArea(cdc, client)) return 1;
    HBRUSH brush = ::CreateSolidBrush(look->GetMDIClientBackColor());
    ::FillRect(dc, &client, brush);
    ::DeleteObject(brush);
    return 1;
}

void CKTMainClientAreaWnd::OnStyleChanging(int kind, STYLESTRUCT* styles)
{
    // For the extended style the old value is kept without the client edge, so other new bits in
    // the request are dropped too. Only while the active child stands free does the request pass
    // unchanged.
    if (kind == GWL_EXSTYLE && styles != nullptr && !IsActiveChildOutsideTabs())
        styles->styleNew = styles->styleOld & ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    // The frame is called after the change above, so it sees the adjusted styles and may alter
    // them once more.
    if (CKTMDIFrameWnd* frame = GetMDIFrame()) frame->OnMDIClientStyleChanging(kind, styles);
}

void CKTMainClientAreaWnd::PaintBorder()
{
    CWindowDC dc(this);
    CRect window;
    GetWindowRect(window);
    if (window.IsRectEmpty()) return;
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    // A window DC counts from the window's own corner, so both rectangles are shifted by it. With
    // the window at 100, 80 and its client at 102, 82, the part left out starts at 2, 2.
    client.OffsetRect(-window.TopLeft());
    window.OffsetRect(-window.TopLeft());
    // Keeps the border painting off the client's content.
    dc.ExcludeClipRect(client);
    CKTVisualManager::Current()->DrawControlBorder(&dc, window, this, FALSE);
}

LRESULT CKTMainClientAreaWnd::OnMDISetMenu(WPARAM frameMenu, LPARAM windowMenu)
{
    CKTMDIFrameWnd* frame = GetMDIFrame();
    HMENU menu = reinterpret_cast<HMENU>(frameMenu);
    // Null is passed on when the frame's bars have taken the menu, when the frame is detached or
    // when there is no toolkit frame. The MDI client then puts no menu on the frame, while the
    // window menu is passed on in either case.
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr || frame->IsDetached() ||
        frame->SetMenuToBars(menu))
        menu = nullptr;
    return TKTInternalScrollBarWrapperWnd<CWnd>::WindowProc(WM_MDISETMENU, reinterpret_cast<WPARAM>(menu), windowMenu);
}

void CKTMainClientAreaWnd::OnIdleUpdateCmdUI()
{
    if (!m_bIsMDITabbedGroup && m_wndTab.GetSafeHwnd() == nullptr) return;
    // While a detached frame waits to be activated again after a command, its client counts as
    // active, not the one that holds the focus for the moment.
    const HWND saved = CKTMDIFrameWnd::GetSavedWindow();
    const HWND focus = ::GetFocus();
    const BOOL active = saved != nullptr ? ::GetParent(GetSafeHwnd()) == saved
                                         : focus != nullptr && (focus == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), focus));
    // This runs at each idle turn, so the tabs are touched only when the state has changed.
    // CreateTabGroup gives later groups the same remembered state.
    if (active == m_bClientActive) return;
    m_bClientActive = active;
    for (CKTTabWnd* group : m_groups) group->SetGroupActiveLook(active);
    if (m_wndTab.GetSafeHwnd() != nullptr) m_wndTab.SetGroupActiveLook(active);
}

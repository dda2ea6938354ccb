// The tasks pane's window: creation and destruction, the mouse (hot and
// pressed captions and tasks, prompts, the hand cursor), the keyboard focus
// over captions and tasks, and the animated collapse of groups.
#include <algorithm>

#include "platform/afxwin/AfxMsg.h"
#include "platform/controls/CommCtrl.h"
#include "toolkit/controls/KTControlMessages.h"
#include "toolkit/controls/KTScrollBar.h"
#include "toolkit/core/KTGesture.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/panes/KTTaskPaneMiniFrameWnd.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolbarButton.h"

namespace {

constexpr DWORD kTasksPanFlags = 24;
constexpr double kLongestAnimation = 0.5;  // seconds
constexpr double kAnimationPerRow = 0.05;  // seconds
constexpr int kEaseTransition = 1;
constexpr UINT kRelayoutMessage = WM_USER + 1;

// The high bit of GetKeyState tells that the key is down; the low bit is its toggle state and must
// be masked out.
bool CtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }
bool ShiftHeld() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CKTTasksPane, CKTDockingControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_CANCELMODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_TIMER()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(kRelayoutMessage, OnRelayout)
    ON_MESSAGE(WM_DPICHANGED_AFTERPARENT, OnDpiChangedAfterParent)
    ON_REGISTERED_MESSAGE(VIVI_ONCHANGE_ACTIVE_TAB, OnChangeActiveTab)
    ON_REGISTERED_MESSAGE(VIVI_ON_ERASE_COMPACT_SCROLLBAR, OnEraseCompactScrollBar)
    ON_REGISTERED_MESSAGE(VIVI_ONGETGESTURECONFIG, OnGestureConfig)
    ON_COMMAND(kScrollUpId, OnScrollUpButton)
    ON_COMMAND(kScrollDownId, OnScrollDownButton)
    ON_COMMAND(kBackCommand, OnPressBackButton)
    ON_COMMAND(kForwardCommand, OnPressForwardButton)
    ON_COMMAND(kHomeCommand, OnPressHomeButton)
    ON_COMMAND(kCloseCommand, OnCloseCommand)
    ON_UPDATE_COMMAND_UI(kBackCommand, OnUpdateBack)
    ON_UPDATE_COMMAND_UI(kForwardCommand, OnUpdateForward)
    ON_UPDATE_COMMAND_UI(kCloseCommand, OnUpdateClose)
    ON_UPDATE_COMMAND_UI(kPagesCommand, OnUpdatePages)
END_MESSAGE_MAP()

// ---- the window ----

int CKTTasksPane::OnCreate(LPCREATESTRUCT cs)
{
    if (CKTDockingControlBar::OnCreate(cs) == -1) return -1;
    // Keeps the pane's own painting from drawing over its child windows, such as hosted task
    // windows and scroll buttons.
    ModifyStyle(0, WS_CLIPCHILDREN);
    m_nDpi = globalUtils.GetWindowDpi(GetSafeHwnd());
    // The caption is taken from the first source that is not empty: the creation data, the window
    // text, the caption CreatePaneEx is holding, then the toolkit's default string.
    CString caption = cs != nullptr && cs->lpszName != nullptr ? CString(cs->lpszName) : CString();
    if (caption.IsEmpty()) GetWindowText(caption);
    if (caption.IsEmpty()) caption = m_strCreating;
    if (caption.IsEmpty()) caption = KTLoadToolkitString(kDefaultCaptionId);
    // Pages added before the window existed are kept. Otherwise one page named after the caption
    // is made, and the history below starts at index 0, so there is a page for it to refer to.
    if (m_pages.empty()) AddPage(caption);
    if (m_history.empty()) {
        m_history.push_back(0);
        m_nCurrentHistory = 0;
    }
    m_strCaption = caption;
    if (!CreateNavigation()) return -1;
    CreateFonts();
    m_nScrollButtonHeight = CMenuGlyphsHeight() + 2;
    const CRect none(0, 0, 0, 0);
    // The scroll bar and both scroll buttons are created whichever kind is in use, so
    // EnableScrollButtons need not create windows later. They start with empty rectangles and wait
    // for the layout to place them.
    m_wndScrollVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, none, this, AFX_IDW_PANE_FIRST);
    m_wndScrollUp.Create("", WS_CHILD | WS_CLIPSIBLINGS, none, this, kScrollUpId);
    m_wndScrollDown.Create("", WS_CHILD | WS_CLIPSIBLINGS, none, this, kScrollDownId);
    if (m_bUseScrollButtons) {
        CKTGestureConfig gestures;
        gestures.EnablePan(TRUE, kTasksPanFlags);
        KTGetGestureManager().ApplyGestureConfig(GetSafeHwnd(), gestures, FALSE);
    }
    UpdateCaption();
    return 0;
}

BOOL CKTTasksPane::CreatePaneEx(DWORD exStyle, LPCSTR caption, CWnd* parent, const RECT& rect, BOOL hasCaption,
                                UINT id, DWORD style, DWORD tabbedStyle, DWORD controlBarStyle)
{
    // The base class creates the window within the call below, and OnCreate runs inside it; this
    // member is how the caption reaches OnCreate when the creation data has none. It is emptied
    // afterwards so that it serves this one creation.
    m_strCreating = caption != nullptr ? caption : "";
    const BOOL made = CKTDockingControlBar::CreatePaneEx(exStyle, caption, parent, rect, hasCaption, id, style,
                                                         tabbedStyle, controlBarStyle);
    // Floating alone it takes a frame of its own with the navigation buttons.
    if (made && m_pMiniFrameRTC == nullptr) m_pMiniFrameRTC = RUNTIME_CLASS(CKTTaskPaneMiniFrameWnd);
    m_strCreating.Empty();
    return made;
}

void CKTTasksPane::EnableScrollButtons(BOOL on)
{
    m_bUseScrollButtons = on;
    // Before the window exists just the flag is stored, and OnCreate reads it to decide on the pan
    // gesture.
    if (!on && GetSafeHwnd() != nullptr) {
        CKTGestureConfig gestures;
        gestures.EnablePan(FALSE, kTasksPanFlags);
        KTGetGestureManager().ApplyGestureConfig(GetSafeHwnd(), gestures, FALSE);
    }
}

void CKTTasksPane::OnDestroy()
{
    // An open drop-down of the toolbar names the pane: it goes first.
    for (int index = 0; m_wndToolBar.GetSafeHwnd() != nullptr && index < m_wndToolBar.GetCount(); ++index)
        if (CKTToolbarButton* button = m_wndToolBar.GetButton(index); button->IsDroppedDown()) button->CloseDropDown();
    // The animation holds a plain pointer to a group, so it is stopped before the groups are
    // deleted.
    StopAnimation(FALSE);
    // ForgetGroup is given each group while it is still alive, and pop_back then deletes it.
    // Reversing the two would pass on a dangling pointer.
    while (!m_groups.empty()) {
        ForgetGroup(m_groups.back().get());
        m_groups.pop_back();
    }
    if (m_wndScrollUp.GetSafeHwnd() != nullptr) m_wndScrollUp.DestroyWindow();
    if (m_wndScrollDown.GetSafeHwnd() != nullptr) m_wndScrollDown.DestroyWindow();
    DestroyNavigation();
    CKTDockingControlBar::OnDestroy();
}

void CKTTasksPane::OnSize(UINT type, int cx, int cy)
{
    CKTDockingControlBar::OnSize(type, cx, cy);
    AdjustLayout(TRUE, TRUE);
}

LRESULT CKTTasksPane::OnSetText(WPARAM, LPARAM lParam)
{
    // Text set from outside becomes the caption. While m_bSettingText is on, the stored caption is
    // left alone and the text just goes to the window.
    if (!m_bSettingText && lParam != 0) m_strCaption = reinterpret_cast<LPCSTR>(lParam);
    return Default();
}

void CKTTasksPane::OnTimer(UINT_PTR id)
{
    if (id == kAutoScrollTimer) {
        OnAutoScrollTimer();
        return;
    }
    CKTDockingControlBar::OnTimer(id);
}

DWORD CKTTasksPane::GetDockingMode() const
{
    const DWORD mode = CKTDockingControlBar::GetDockingMode();
    // Any mode with bit 2 set is replaced by 1, whatever its other bits: 2 and 3 both become 1,
    // while 4 stays 4.
    return (mode & 2) != 0 ? 1 : mode;
}

CScrollBar* CKTTasksPane::GetScrollBarCtrl(int bar) const
{
    if (bar != SB_VERT || m_wndScrollVert.GetSafeHwnd() == nullptr) return nullptr;
    return const_cast<CKTScrollBar*>(&m_wndScrollVert);
}

// ---- hit testing and redrawing ----

CKTTasksPaneGroup* CKTTasksPane::GroupCaptionHitTest(CPoint point) const
{
    // Captions react to the mouse only while groups can collapse. The test against m_rectTasks
    // comes first because a scrolled group's rectangle can reach beyond the tasks area, where it
    // must not take clicks.
    if (!m_bGroupsCollapsible || !m_rectTasks.PtInRect(point)) return nullptr;
    const CKTTasksPanePage* page = GetActivePagePtr();
    for (const auto& group : m_groups)
        if (group->m_pPage == page && group->m_rect.PtInRect(point)) return group.get();
    return nullptr;
}

// Labels, whose command is 0, and invisible tasks are passed over. Disabled tasks are returned, so
// callers must check m_bEnabled themselves.
CKTTasksPaneTask* CKTTasksPane::TaskHitTest(CPoint point) const
{
    if (!m_rectTasks.PtInRect(point)) return nullptr;
    const CKTTasksPanePage* page = GetActivePagePtr();
    for (const auto& group : m_groups) {
        if (group->m_pPage != page) continue;
        for (const auto& task : group->m_lstTasks)
            if (task->m_bVisible && task->m_uiCommandID != 0 && task->m_rect.PtInRect(point)) return task.get();
    }
    return nullptr;
}

void CKTTasksPane::InvalidateTask(const CKTTasksPaneTask* task)
{
    if (task != nullptr && GetSafeHwnd() != nullptr) InvalidateRect(task->m_rect);
}

void CKTTasksPane::InvalidateCaption(const CKTTasksPaneGroup* group)
{
    if (group != nullptr && GetSafeHwnd() != nullptr) InvalidateRect(group->m_rect);
}

void CKTTasksPane::RedrawFocused()
{
    InvalidateCaption(m_pFocusedGroupCaption);
    InvalidateTask(m_pFocusedTask);
    UpdateWindow();
}

// Invalidating just marks the areas, and the painting comes later, so the looks already find the
// pointers cleared. Pass FALSE to drop the pointers without any redraw.
void CKTTasksPane::ClearHotAndPressed(BOOL redraw)
{
    if (redraw) {
        InvalidateTask(m_pHotTask);
        InvalidateCaption(m_pHotGroupCaption);
    }
    m_pHotTask = m_pPressedTask = nullptr;
    m_pHotGroupCaption = m_pPressedGroupCaption = nullptr;
}

void CKTTasksPane::SendPrompt(UINT command) { ShowCommandPrompt(command); }

void CKTTasksPane::NotifyAccFocus(LONG child)
{
    if (GetSafeHwnd() != nullptr) globalData.NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, child);
}

void CKTTasksPane::NotifyAccFocusTask() { NotifyAccFocus(kFocusElement); }

// Raises one accessibility event per hot item. OnMouseMove resets the flag when another task or
// caption becomes hot, and captions share it through OnCaptionHot.
void CKTTasksPane::OnTaskHot(CKTTasksPaneTask*)
{
    if (m_bHotEventRaised) return;
    m_bHotEventRaised = TRUE;
    NotifyAccFocus(kHotElement);
}

void CKTTasksPane::OnCaptionHot(CKTTasksPaneGroup*) { OnTaskHot(nullptr); }

// ---- mouse ----

void CKTTasksPane::OnMouseMove(UINT flags, CPoint point)
{
    if (m_bCaptionMenuOpen) return;  // the caption's menu is open
    CKTDockingControlBar::OnMouseMove(flags, point);
    if (m_bUseScrollButtons) {
        TrackAutoScroll(point);
        // While the pane scrolls by itself the items move under the cursor, so nothing is made
        // hot.
        if (m_nAutoScroll != 0) return;
    }
    CKTTasksPaneGroup* caption = GroupCaptionHitTest(point);
    CKTTasksPaneTask* task = TaskHitTest(point);
    // Most mouse moves stay on the same item; leaving here avoids repeated prompts, events and
    // repaints.
    if (task == m_pHotTask && caption == m_pHotGroupCaption) return;
    if (task != nullptr && caption == nullptr) {
        if (!task->m_bEnabled) {
            SendPrompt(UINT(-1));
            return;
        }
        // The old hot item is invalidated before the pointers change, since afterwards nothing
        // here would know which rectangle to restore.
        InvalidateTask(m_pHotTask);
        InvalidateCaption(m_pHotGroupCaption);
        m_pHotGroupCaption = nullptr;
        m_pHotTask = task;
        m_bHotEventRaised = FALSE;
        InvalidateTask(task);
        if (task->m_uiCommandID != 0) ShowCommandPrompt(task->m_uiCommandID);
        OnTaskHot(task);
    } else if (caption == nullptr) {
        InvalidateTask(m_pHotTask);
        InvalidateCaption(m_pHotGroupCaption);
        m_pHotTask = nullptr;
        m_pHotGroupCaption = nullptr;
        SendPrompt(UINT(-1));
        UpdateWindow();
        return;
    } else {
        InvalidateTask(m_pHotTask);
        InvalidateCaption(m_pHotGroupCaption);
        m_pHotTask = nullptr;
        m_pHotGroupCaption = caption;
        m_bHotEventRaised = FALSE;
        InvalidateCaption(caption);
        OnCaptionHot(caption);
    }
    UpdateWindow();
    // A leave request is good for one WM_MOUSELEAVE. The flag prevents repeated requests, and
    // OnMouseLeave clears it so that the next hot item asks again.
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
        m_bTrackingLeave = globalData.TrackMouseEvent(&track);
    }
}

LRESULT CKTTasksPane::OnMouseLeave(WPARAM, LPARAM)
{
    m_bTrackingLeave = FALSE;
    // Read before the pointers are cleared: the arrow cursor is restored only if an item was hot
    // or pressed.
    const BOOL any = m_pHotTask != nullptr || m_pPressedTask != nullptr || m_pHotGroupCaption != nullptr ||
                     m_pPressedGroupCaption != nullptr;
    ClearHotAndPressed(TRUE);
    UpdateWindow();
    if (any) ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return 0;
}

void CKTTasksPane::OnCancelMode()
{
    CKTDockingControlBar::OnCancelMode();
    // Losing the mouse to a cancelled mode is handled like the mouse leaving, so no item stays hot
    // or pressed.
    OnMouseLeave(0, 0);
}

void CKTTasksPane::OnLButtonDown(UINT flags, CPoint point)
{
    // The press only records what lies under the mouse; OnLButtonUp acts if the release falls on
    // the same item.
    m_pPressedGroupCaption = GroupCaptionHitTest(point);
    m_pPressedTask = TaskHitTest(point);
    // A press can arrive without a mouse move before it. The task is made hot here because
    // OnLButtonUp accepts a click only when the hot and pressed tasks are the same.
    if (m_pPressedTask != nullptr && m_pHotTask == nullptr && m_pPressedTask->m_bEnabled) {
        m_pHotTask = m_pPressedTask;
        NotifyAccFocus(kHotElement);
    }
    CRect client;
    GetClientRect(client);
    // Points in the navigation area or outside the client area belong to the base class and leave
    // the item focus unchanged.
    if (!client.PtInRect(point) || m_rectNavigation.PtInRect(point)) {
        CKTDockingControlBar::OnLButtonDown(flags, point);
        return;
    }
    // The pane takes the keyboard first, because SetFocusedItem moves it on to a hosted window
    // only when the focus is already inside the pane.
    SetFocus();
    if (IsToolBox()) return;
    if (m_pPressedTask != nullptr || m_pPressedGroupCaption != nullptr)
        SetFocusedItem(m_pPressedTask, m_pPressedTask != nullptr ? nullptr : m_pPressedGroupCaption);
    else
        FocusFirst();
}

void CKTTasksPane::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_bCaptionMenuOpen) return;  // the caption buttons stay as the open menu left them
    CKTDockingControlBar::OnLButtonUp(flags, point);
    if (m_pHotTask == nullptr && m_pPressedTask == nullptr && m_pHotGroupCaption == nullptr &&
        m_pPressedGroupCaption == nullptr)
        return;
    CKTTasksPaneGroup* caption = m_pHotGroupCaption;
    if (caption != nullptr && caption == m_pPressedGroupCaption && caption->m_rect.PtInRect(point)) {
        // The pointers are cleared before toggling, as the new layout may move the caption away
        // from the mouse.
        m_pPressedGroupCaption = m_pHotGroupCaption = nullptr;
        if (m_bGroupsCollapsible) ToggleGroup(caption, FALSE);
        // The new layout may have put another item under a mouse that has not moved; this made-up
        // move finds it and makes it hot.
        SendMessage(WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y));
        return;
    }
    m_pPressedGroupCaption = nullptr;
    InvalidateCaption(m_pHotGroupCaption);
    CKTTasksPaneTask* hot = m_pHotTask;
    // A click needs the same task at press and release with the point still inside it. The result
    // is saved here because the pointers are cleared on the next line.
    const BOOL click = hot != nullptr && hot == m_pPressedTask && hot->m_rect.PtInRect(point);
    m_pHotTask = m_pPressedTask = nullptr;
    InvalidateTask(hot);
    UpdateWindow();
    // Activation comes last, after the pane's state is settled and repainted, because the click
    // handler may change the tasks; the task pointer is not used after it.
    if (click) ActivateTask(hot);
}

// Translates the task pointer into the numbers OnClickTask expects; the third task in its group is
// passed as 2. A task whose group the pane does not know is ignored.
void CKTTasksPane::ActivateTask(CKTTasksPaneTask* task)
{
    int group = -1;
    if (task == nullptr || !GetGroupIndex(task->m_pGroup, group)) return;
    const auto& tasks = task->m_pGroup->m_lstTasks;
    const auto at = std::find_if(tasks.begin(), tasks.end(), [&](const auto& t) { return t.get() == task; });
    OnClickTask(group, int(at - tasks.begin()), task->m_uiCommandID, task->m_dwUserData);
}

BOOL CKTTasksPane::OnSetCursor(CWnd* window, UINT hit, UINT message)
{
    if (!IsToolBox() && hit == HTCLIENT) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        const CKTTasksPaneTask* under = TaskHitTest(cursor);
        // A pressed caption or enabled pressed task keeps the hand cursor even after the mouse
        // slides off it.
        const BOOL captions =
            m_bGroupsCollapsible && (m_pPressedGroupCaption != nullptr || GroupCaptionHitTest(cursor) != nullptr);
        if ((m_pPressedTask != nullptr && m_pPressedTask->m_bEnabled) || (under != nullptr && under->m_bEnabled) ||
            captions) {
            ::SetCursor(GetHandCursor(*globalData.GetDpiDataForWindow(GetSafeHwnd())));
            return TRUE;
        }
    }
    return CKTDockingControlBar::OnSetCursor(window, hit, message);
}

// ---- keyboard ----

BOOL CKTTasksPane::PreTranslateMessage(MSG* msg)
{
    // The caption buttons' tooltip sees the mouse over the caption.
    if (m_hCaptionTips != nullptr && msg->hwnd == GetSafeHwnd() &&
        (msg->message == WM_NCMOUSEMOVE || msg->message == WM_NCLBUTTONDOWN || msg->message == WM_NCLBUTTONUP ||
         msg->message == WM_MOUSEMOVE))
        ::SendMessage(m_hCaptionTips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
    // Moves over the scroll buttons go to those child windows. They are repeated to the pane in
    // its own client coordinates, so that OnMouseMove can follow the mouse there for automatic
    // scrolling.
    if (msg->message == WM_MOUSEMOVE &&
        (msg->hwnd == m_wndScrollUp.GetSafeHwnd() || msg->hwnd == m_wndScrollDown.GetSafeHwnd()) &&
        msg->hwnd != nullptr) {
        CPoint point = msg->pt;
        ScreenToClient(&point);
        SendMessage(WM_MOUSEMOVE, msg->wParam, MAKELPARAM(point.x, point.y));
    }
    const BOOL hosted = IsHostedWindow(msg->hwnd);
    // A double click in the client area ends here unless it belongs to a hosted window. For a
    // toolbox the outermost pixel on each side is left out: in a client 100 wide, x from 1 to 98
    // is swallowed.
    if (msg->message == WM_LBUTTONDBLCLK && !hosted) {
        CPoint point = msg->pt;
        ScreenToClient(&point);
        CRect client;
        GetClientRect(client);
        if (IsToolBox()) client.DeflateRect(1, 1);
        if (client.PtInRect(point)) return TRUE;
    }
    // Tab is taken even from a hosted window, or the keyboard could not leave it for the next
    // task. Its other keys stay with the hosted window.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_TAB || !hosted)) {
        // Keys meant for an open toolkit menu never move the pane's focus.
        if (CKTPopupMenu::GetActiveMenu() != nullptr) return CKTDockingControlBar::PreTranslateMessage(msg);
        if (OnKeyDown(UINT(msg->wParam))) return TRUE;
    }
    return CKTDockingControlBar::PreTranslateMessage(msg);
}

// The result tells PreTranslateMessage whether the key is used up. Tab is used up even when there
// is nowhere to go, while Up and Down at the ends are passed on.
BOOL CKTTasksPane::OnKeyDown(UINT key)
{
    if (CtrlHeld()) return FALSE;
    CKTTasksPaneGroup* caption = m_pFocusedGroupCaption;
    switch (key) {
    case VK_TAB:
        ShiftHeld() ? FocusPrevious() : FocusNext();
        return TRUE;
    case VK_RETURN: return ActivateFocused();
    case VK_UP: return FocusPrevious();
    case VK_DOWN: return FocusNext();
    case VK_LEFT:
    case VK_SUBTRACT:
        // Toggling just reverses the state, so Left and minus act only on an open group, and Right
        // and plus below only on a collapsed one.
        if (!m_bGroupsCollapsible || caption == nullptr || caption->m_bIsCollapsed) return FALSE;
        ToggleGroup(caption, TRUE);
        return TRUE;
    case VK_RIGHT:
    case VK_ADD:
        if (!m_bGroupsCollapsible || caption == nullptr || !caption->m_bIsCollapsed) return FALSE;
        ToggleGroup(caption, TRUE);
        return TRUE;
    default: return FALSE;
    }
}

// A group with no name, or with an empty caption rectangle, offers no caption to focus; the
// keyboard reaches it through its tasks alone.
BOOL CKTTasksPane::HasCaption(const CKTTasksPaneGroup& group) const
{
    return !group.m_strName.IsEmpty() && !group.m_rect.IsRectEmpty();
}

// Gives the active page's first group, or with forward FALSE its last, found by scanning to the
// end. Null means the page has no groups.
CKTTasksPaneGroup* CKTTasksPane::FirstGroupOfPage(BOOL forward) const
{
    const CKTTasksPanePage* page = GetActivePagePtr();
    CKTTasksPaneGroup* found = nullptr;
    for (const auto& group : m_groups) {
        if (group->m_pPage != page) continue;
        if (forward) return group.get();
        found = group.get();
    }
    return found;
}

// Moves to the next task of the current group, then to the following groups, and at last to the
// footer window. With nothing focused it starts at the page's first group. FALSE means there was
// nowhere to go and the focus is unchanged.
BOOL CKTTasksPane::FocusNext()
{
    CKTTasksPaneGroup* group = m_pFocusedTask != nullptr ? m_pFocusedTask->m_pGroup : m_pFocusedGroupCaption;
    CKTTasksPaneTask* task = group != nullptr ? GetNextTask(group, m_pFocusedTask, TRUE) : nullptr;
    if (task == nullptr) {
        CKTTasksPaneGroup* next = group != nullptr ? GetNextGroup(group, TRUE) : FirstGroupOfPage(TRUE);
        for (; next != nullptr; next = GetNextGroup(next, TRUE)) {
            // Groups that are not shown are skipped. A group with a caption is entered at the
            // caption, one without at its first task, and one with neither is passed over.
            if (!next->m_bIsShown) continue;
            if (HasCaption(*next)) break;
            if ((task = GetNextTask(next, nullptr, TRUE)) != nullptr) break;
        }
        if (next == nullptr) {
            if (m_hwndFooter != nullptr && ::IsWindow(m_hwndFooter) && !IsToolBox()) {
                // The footer is a window of its own, so both item pointers are cleared before it
                // takes the keyboard.
                m_pFocusedTask = nullptr;
                m_pFocusedGroupCaption = nullptr;
                ::SetFocus(m_hwndFooter);
                RedrawWindow();
                NotifyAccFocusTask();
                return TRUE;
            }
            return FALSE;
        }
        group = next;
    }
    SetFocusedItem(task, task != nullptr ? nullptr : group);
    return TRUE;
}

// One step back inside a group: an earlier task if there is one, otherwise the caption. FALSE
// tells FocusPrevious to try the group before.
BOOL CKTTasksPane::FocusBackWithin(CKTTasksPaneGroup* group, const CKTTasksPaneTask* before)
{
    if (CKTTasksPaneTask* task = GetNextTask(group, before, FALSE)) {
        SetFocusedItem(task, nullptr);
        return TRUE;
    }
    if (!HasCaption(*group)) return FALSE;
    SetFocusedItem(nullptr, group);
    return TRUE;
}

// Visits the items in the reverse of FocusNext's order. With groups A (tasks a1, a2) and B (task
// b1), both with captions, it goes from b1 to B's caption, then a2, a1 and A's caption. From a
// caption the search moves straight to the group before.
BOOL CKTTasksPane::FocusPrevious()
{
    CKTTasksPaneGroup* group = nullptr;
    if (m_pFocusedTask != nullptr) {
        group = m_pFocusedTask->m_pGroup;
        if (FocusBackWithin(group, m_pFocusedTask)) return TRUE;
    } else if (m_pFocusedGroupCaption != nullptr) {
        group = m_pFocusedGroupCaption;
    }
    CKTTasksPaneGroup* previous = group != nullptr ? GetNextGroup(group, FALSE) : FirstGroupOfPage(FALSE);
    for (; previous != nullptr; previous = GetNextGroup(previous, FALSE)) {
        if (previous->m_bIsShown && FocusBackWithin(previous, nullptr)) return TRUE;
    }
    // With no earlier group to enter, the header window is reached from a focused caption, whose
    // pointer is cleared so that the pane shows no focused item.
    if (m_pFocusedGroupCaption != nullptr && m_hwndHeader != nullptr && ::IsWindow(m_hwndHeader) && !IsToolBox()) {
        m_pFocusedGroupCaption = nullptr;
        ::SetFocus(m_hwndHeader);
        RedrawWindow();
        return TRUE;
    }
    return FALSE;
}

void CKTTasksPane::FocusFirst()
{
    // With both pointers empty, FocusNext has no current group and begins at the top of the active
    // page.
    m_pFocusedTask = nullptr;
    m_pFocusedGroupCaption = nullptr;
    FocusNext();
}

BOOL CKTTasksPane::FocusInPane() const
{
    const HWND focus = ::GetFocus();
    return focus != nullptr && (focus == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), focus));
}

void CKTTasksPane::SetFocusedItem(CKTTasksPaneTask* task, CKTTasksPaneGroup* group)
{
    if (IsToolBox()) return;
    // At most one of the two focus pointers is set, and a task wins over a group given with it.
    // Other methods rely on this when they test the task first.
    if (task != nullptr) group = nullptr;
    if (task == m_pFocusedTask && group == m_pFocusedGroupCaption) return;
    m_pFocusedTask = task;
    m_pFocusedGroupCaption = group;
    EnsureFocusedVisible();
    // The keyboard is moved only if the pane or a window inside it already has it, so changing the
    // focused item does not take it from another window.
    if (FocusInPane()) {
        // A hosted window gets the keyboard itself. If it does not take it, for instance because
        // it is disabled, the pane takes the focus so that the arrow keys keep working.
        if (task == nullptr || task->m_hwndTask == nullptr || ::SetFocus(task->m_hwndTask) == nullptr ||
            ::GetFocus() != task->m_hwndTask)
            if (::GetFocus() != GetSafeHwnd() && (task == nullptr || ::GetFocus() != task->m_hwndTask)) SetFocus();
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    NotifyAccFocusTask();
}

BOOL CKTTasksPane::ActivateFocused()
{
    if (m_pFocusedTask != nullptr) {
        ActivateTask(m_pFocusedTask);
        return TRUE;
    }
    if (m_pFocusedGroupCaption != nullptr && m_bGroupsCollapsible) {
        ToggleGroup(m_pFocusedGroupCaption, TRUE);
        return TRUE;
    }
    // With nothing to activate, Enter is not used up and goes on to the base class.
    return FALSE;
}

void CKTTasksPane::OnSetFocus(CWnd* old)
{
    CKTDockingControlBar::OnSetFocus(old);
    RedrawFocused();
}

void CKTTasksPane::OnKillFocus(CWnd* gaining)
{
    CKTDockingControlBar::OnKillFocus(gaining);
    RedrawFocused();
}

// The compact scroll bar's background is the pane's, continued from its left.
LRESULT CKTTasksPane::OnEraseCompactScrollBar(WPARAM, LPARAM lParam)
{
    auto* info = reinterpret_cast<DAVI_SCROLLBAR_DRAW_INFO*>(lParam);
    if (info == nullptr || info->pDC == nullptr) return 0;
    CRect client;
    GetClientRect(client);
    CRect rect(info->rect);
    // The area is stretched left by the pane's width, so the pattern runs on from the pane instead
    // of starting at the bar. For a pane 200 wide and a bar from 0 to 12, the background is drawn
    // from -200 to 12.
    rect.left -= client.Width();
    DrawBackground(info->pDC, rect);
    return 1;
}

BOOL CKTTasksPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // OK and Cancel are meant for the hosted window that has the focus. The flag lets the same
    // command through to the base class when it returns to the pane during the relay, which would
    // otherwise repeat without end.
    if ((id == IDOK || id == IDCANCEL) && !IsToolBox() && !m_bRelayingCommand) {
        // OnOK and OnCancel take no arguments, so the message's parameters are kept here for
        // RelayCommand.
        m_relayed = {wParam, lParam};
        id == IDOK ? OnOK() : OnCancel();
        return TRUE;
    }
    return CKTDockingControlBar::OnCommand(wParam, lParam);
}

// Finds the pane's direct child that holds the focus, or contains the window that does. The
// IsChild test guarantees that the climb through the parents meets the pane.
HWND CKTTasksPane::ChildWithFocus() const
{
    HWND focus = ::GetFocus();
    if (focus == nullptr || !::IsChild(GetSafeHwnd(), focus)) return nullptr;
    while (::GetParent(focus) != GetSafeHwnd()) focus = ::GetParent(focus);
    return focus;
}

void CKTTasksPane::RelayCommand()
{
    const HWND child = ChildWithFocus();
    if (child == nullptr) return;
    // SendMessage returns after the child has handled the command, so the flag covers the whole
    // handling and is cleared straight after.
    m_bRelayingCommand = TRUE;
    ::SendMessage(child, WM_COMMAND, m_relayed.first, m_relayed.second);
    m_bRelayingCommand = FALSE;
}

void CKTTasksPane::OnOK() { RelayCommand(); }

void CKTTasksPane::OnCancel()
{
    // Cancel has an effect only when a child window has the focus. The child handles the command
    // first, then the keyboard goes back to the frame.
    if (ChildWithFocus() == nullptr) return;
    RelayCommand();
    HWND frame = KTGetTopLevelFrame();
    if (frame == nullptr) {
        CWnd* top = GetTopLevelParent();
        frame = top != nullptr ? top->GetSafeHwnd() : nullptr;
    }
    if (frame != nullptr && ::IsWindow(frame)) ::SetFocus(frame);
}

void CKTTasksPane::UpdateCaptionAndLayout()
{
    UpdateCaption();
    AdjustLayout(TRUE, TRUE);
}

// ---- group collapse ----

void CKTTasksPane::ToggleGroup(CKTTasksPaneGroup* group, BOOL immediately)
{
    if (group == nullptr) return;
    // A second toggle of the group being animated is ignored until its animation ends. Another
    // group toggled meanwhile changes at once, as there is just one animated group at a time.
    if (IsAnimationRunning() && m_pAnimatedGroup == group) return;
    if (!m_bAnimationEnabled || immediately || IsAnimationRunning()) {
        group->m_bIsCollapsed = !group->m_bIsCollapsed;
        AdjustLayout(TRUE, TRUE);
        return;
    }
    const int h = MeasureGroupHeight(group);
    m_pAnimatedGroup = group;
    m_sizeAnimated = group->m_rectGroup.Size();
    const BOOL collapsing = !group->m_bIsCollapsed;
    // The group takes its final state at once; the animation changes just the height used for
    // showing it.
    group->m_bIsCollapsed = !group->m_bIsCollapsed;
    // The time grows with the height up to the limit. With a row step of 20, a height of 100 takes
    // 0.05 * 100 / 20 = 0.25 seconds, and 400 would take 1.0 but is cut to 0.5. A row step of zero
    // is kept out of the division.
    const double seconds = m_nRowStep > 0 ? std::min(kLongestAnimation, kAnimationPerRow * h / m_nRowStep)
                                          : kAnimationPerRow;
    // The starting height is set before the animation starts: the full height when collapsing, 0
    // when expanding.
    m_nAnimatedHeight = collapsing ? h : 0;
    // If the animation cannot start, its state is cleared and the layout goes straight to the end
    // state, which the flag already holds.
    if (!StartAnimation(collapsing ? h : 0, collapsing ? 0 : h, seconds, kEaseTransition, nullptr)) {
        m_pAnimatedGroup = nullptr;
        m_nAnimatedHeight = 0;
        AdjustLayout(TRUE, TRUE);
    }
}

void CKTTasksPane::OnAnimationValueChanged(double, double current)
{
    // The fraction is dropped, so 37.9 becomes 37 pixels.
    m_nAnimatedHeight = int(current);
    // Without an animated group or a row step there is nothing to show step by step, so the
    // animation is stopped.
    if (m_pAnimatedGroup == nullptr || m_nRowStep == 0) {
        StopAnimation(TRUE);
        return;
    }
    // Each step just moves the tasks and repaints at once; the full layout waits for
    // OnAnimationFinished.
    ReposTasks(FALSE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CKTTasksPane::OnAnimationFinished()
{
    // The group is kept in a local because the members are cleared first: OnAfterGroupAnimation
    // and the final layout must no longer see an animated group or a partial height.
    CKTTasksPaneGroup* group = m_pAnimatedGroup;
    m_pAnimatedGroup = nullptr;
    m_nAnimatedHeight = 0;
    if (group != nullptr) OnAfterGroupAnimation(group);
    AdjustLayout(TRUE, TRUE);
}

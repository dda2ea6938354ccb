// The tasks-pane toolbox: pages as groups, the filter, the selection across
// pages and its keys.
#include "toolkit/panes/KTToolBoxEx.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTToolBoxEx, CKTTasksPane)

BEGIN_MESSAGE_MAP(CKTToolBoxEx, CKTTasksPane)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_DPICHANGED_AFTERPARENT, OnDpiChangedToolBox)
END_MESSAGE_MAP()

namespace {

constexpr int kFilterBoxWidth = 100;
constexpr int kFilterEditHeight = 20;
constexpr int kFilterBoxExtra = 6;
constexpr int kNothingFoundInset = 10;

bool ToolBoxCtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

CKTToolBoxEx::CKTToolBoxEx()
{
    // Without margins, spacing and caption offsets the page windows use the pane's full width and
    // the groups lie directly below one another.
    for (Metric metric : {kVertMargin, kHorzMargin, kGroupSpacing, kCaptionHorzOffset, kCaptionTextPadding})
        SetMetric(metric, 0);
    SetUseLookInsets(FALSE);
    // Animation is left off in a remote session.
    EnableAnimation(!IsRemoteSession());
}

CKTToolBoxEx::~CKTToolBoxEx() = default;

int CKTToolBoxEx::OnCreate(LPCREATESTRUCT cs)
{
    if (CKTTasksPane::OnCreate(cs) == -1) return -1;
    EnableScrollButtons(FALSE);
    // ShowFilterBox may have been called before there was a window; it then only set the flag, and
    // the box is made now.
    if (m_bFilterBox) CreateFilterBox();
    return 0;
}

void CKTToolBoxEx::OnSize(UINT type, int cx, int cy)
{
    CKTTasksPane::OnSize(type, cx, cy);
    AdjustToolboxLayout();
}

// ---- pages ----

CKTToolBoxPage* CKTToolBoxEx::AddToolsPage(LPCSTR name, int mode)
{
    // The page is created as a child window of the pane, so the pane's window must exist first.
    if (GetSafeHwnd() == nullptr) return nullptr;
    auto page = std::make_unique<CKTToolBoxPage>();
    const UINT id = UINT(1000 + m_ownedPages.size());
    if (!page->Create(this, id, mode)) return nullptr;
    page->SetWindowText(name);
    const int group = AddGroup(0, name);
    // The page keeps its group's index, which is how GroupOf finds the way back; PageOf goes the
    // other way through the group's first task.
    page->SetOwnerToolBoxEx(this, group);
    AddWindow(group, page->GetSafeHwnd(), 0);
    m_ownedPages.push_back(std::move(page));
    AdjustToolboxLayout();
    return m_ownedPages.back().get();
}

// Relies on the page's window being the first task of its group. FromHandlePermanent returns only
// a wrapper that already exists, never a temporary one, so the cast can recognise a page; an empty
// group or a foreign window gives null.
CKTToolBoxPage* CKTToolBoxEx::PageOf(const CKTTasksPaneGroup* group) const
{
    if (group == nullptr || group->m_lstTasks.empty()) return nullptr;
    CWnd* window = CWnd::FromHandlePermanent(group->m_lstTasks.front()->m_hwndTask);
    return dynamic_cast<CKTToolBoxPage*>(window);
}

CKTTasksPaneGroup* CKTToolBoxEx::GroupOf(const CKTToolBoxPage* page) const
{
    return page != nullptr ? GetGroup(page->GetGroupIndex()) : nullptr;
}

// With shownOnly and an active filter the index counts shown groups only: of A, B and C with B
// hidden, index 1 is C. Without a filter it counts hidden groups too. GetPageCount follows the
// same rule, so the two can be used together in a loop.
CKTToolBoxPage* CKTToolBoxEx::GetPage(int index, BOOL shownOnly) const
{
    if (!shownOnly || m_strFilter.IsEmpty()) return PageOf(GetGroup(index));
    int shown = 0;
    for (int n = 0; n < GetGroupCount(); ++n) {
        if (!GetGroup(n)->m_bIsShown) continue;
        if (shown++ == index) return PageOf(GetGroup(n));
    }
    return nullptr;
}

int CKTToolBoxEx::GetPageCount(BOOL shownOnly) const
{
    if (!shownOnly || m_strFilter.IsEmpty()) return GetGroupCount();
    int shown = 0;
    for (int n = 0; n < GetGroupCount(); ++n) shown += GetGroup(n)->m_bIsShown ? 1 : 0;
    return shown;
}

// Finds the first page that has a selected tool. The other methods keep at most one page selected
// by clearing the old one whenever the selection moves. With none selected, tool becomes -1 and
// the result is null.
CKTToolBoxPage* CKTToolBoxEx::GetSelectedTool(int& tool) const
{
    for (int n = 0; n < GetGroupCount(); ++n) {
        CKTToolBoxPage* page = PageOf(GetGroup(n));
        if (page != nullptr && page->GetSelected() >= 0) {
            tool = page->GetSelected();
            return page;
        }
    }
    tool = -1;
    return nullptr;
}

// A focused caption takes precedence over a selected tool; its page is then returned with tool set
// to -1.
CKTToolBoxPage* CKTToolBoxEx::GetSelectedPage(int& tool) const
{
    if (m_pFocusedGroupCaption != nullptr) {
        tool = -1;
        return PageOf(m_pFocusedGroupCaption);
    }
    return GetSelectedTool(tool);
}

// Recomputes each page's height and each group's visibility, then lays out the pane and repaints
// at once. Whatever changes the filter, the pages, the size or the resolution has to end here.
void CKTToolBoxEx::AdjustToolboxLayout()
{
    if (GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    // Room for a vertical scroll bar is taken off whether or not one shows, so the page heights do
    // not depend on it.
    const int width = client.Width() - globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CXVSCROLL);
    for (int n = 0; n < GetGroupCount(); ++n) {
        CKTTasksPaneGroup* group = GetGroup(n);
        CKTToolBoxPage* page = PageOf(group);
        if (page == nullptr) continue;
        page->RecalcLayout();
        const int h = page->GetHeightForWidth(width);
        group->m_lstTasks.front()->m_nWindowHeight = h;
        // A group is shown only if its page has some height, is itself shown and, unless the flag
        // allows otherwise, holds a tool that is not disabled.
        group->m_bIsShown = h > 0 && page->IsPageShown() &&
                            (m_bShowGroupsWithoutEnabledTools || !page->HasOnlyDisabledTools());
    }
    // The pane's layout uses the heights and shown flags set in the loop, so it has to follow it.
    AdjustLayout(TRUE, TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CKTToolBoxEx::OnWindowTaskMoved(HWND window, int cut)
{
    if (auto* page = dynamic_cast<CKTToolBoxPage*>(CWnd::FromHandlePermanent(window))) page->SetPixelOffset(cut);
}

// ---- filter ----

void CKTToolBoxEx::SetFilter(const CString& text)
{
    // The filter is compared in normalised form: " pen " becomes "PEN", and blanks alone count as
    // no filter.
    CString filter = text;
    filter.MakeUpper();
    filter.Trim();
    m_strFilter = filter;
    // Tells MatchFilter that no page has matched yet. It is true up to and including the first
    // match, and false throughout when the filter is empty.
    BOOL first = !filter.IsEmpty();
    for (int n = 0; n < GetGroupCount(); ++n) {
        CKTTasksPaneGroup* group = GetGroup(n);
        CKTToolBoxPage* page = PageOf(group);
        if (page == nullptr || !page->MatchFilter(filter, first)) continue;
        // A collapsed group with a match is opened so the match can be seen. Clearing the filter
        // does not collapse it again.
        if (!filter.IsEmpty() && group->m_bIsCollapsed) group->m_bIsCollapsed = FALSE;
        first = FALSE;
    }
    AdjustToolboxLayout();
}

void CKTToolBoxEx::ShowFilterBox(BOOL show)
{
    m_bFilterBox = show;
    if (GetSafeHwnd() == nullptr) return;
    if (show) {
        CreateFilterBox();
    } else if (m_wndFilter.GetSafeHwnd() != nullptr) {
        // The pane gives up its header handle before the window behind it is destroyed.
        SetHeaderWindow(nullptr);
        m_wndFilter.DestroyWindow();
    }
    AdjustToolboxLayout();
}

// Creates the filter edit or, when it exists, fits it to the current font and scale; the
// resolution change relies on the second case. On success the edit is the pane's header window.
BOOL CKTToolBoxEx::CreateFilterBox()
{
    // The font is made once and kept. To get a new one, the old one must be deleted first, as the
    // resolution handler does.
    if (m_fontFilter.GetSafeHandle() == nullptr) {
        LOGFONT font{};
        globalUtils.GetRegularFont(GetSafeHwnd()).GetLogFont(&font);
        m_fontFilter.CreateFontIndirect(&font);
    }
    // A temporary edit, never shown, gives the height to build on. At a scale that leaves the
    // constants unchanged, a measured 20 plus 6 makes a box 26 high.
    CEdit measure;
    measure.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, kFilterBoxWidth, PaneScale(kFilterEditHeight)), this, 0xFFF0);
    measure.SetFont(&m_fontFilter);
    CRect measured;
    measure.GetWindowRect(measured);
    measure.DestroyWindow();
    const int height = measured.Height() + PaneScale(kFilterBoxExtra);
    if (m_wndFilter.GetSafeHwnd() != nullptr) {
        m_wndFilter.SetWindowPos(nullptr, 0, 0, kFilterBoxWidth, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        if (!m_wndFilter.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, kFilterBoxWidth, height), this,
                                kFilterBoxId))
            return FALSE;
        m_wndFilter.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    }
    m_wndFilter.SetFont(&m_fontFilter);
    SetHeaderWindow(m_wndFilter.GetSafeHwnd());
    return TRUE;
}

BOOL CKTToolBoxEx::FilterHasFocus() const
{
    return m_bFilterBox && m_wndFilter.GetSafeHwnd() != nullptr && ::GetFocus() == m_wndFilter.GetSafeHwnd();
}

BOOL CKTToolBoxEx::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The window handle is compared as well as the id, so a notification from another control with
    // the same id goes on to the base.
    if (LOWORD(wParam) == kFilterBoxId && HIWORD(wParam) == EN_CHANGE &&
        HWND(lParam) == m_wndFilter.GetSafeHwnd()) {
        CString text;
        m_wndFilter.GetWindowText(text);
        SetFilter(text);
        return TRUE;
    }
    return CKTTasksPane::OnCommand(wParam, lParam);
}

BOOL CKTToolBoxEx::PreTranslateMessage(MSG* msg)
{
    // While the filter is being typed, Escape drops it and Enter keeps it; both return the focus
    // to the pane.
    if (msg->message == WM_KEYDOWN && FilterHasFocus()) {
        if (msg->wParam == VK_ESCAPE) {
            m_wndFilter.SetWindowText("");
            SetFilter("");
            SetFocus();
            return TRUE;
        }
        if (msg->wParam == VK_RETURN) {
            SetFocus();
            return TRUE;
        }
        // Goes straight to CWnd, past the tasks pane's own key handling, so that arrows, Home, End
        // and other keys stay with the edit.
        return CWnd::PreTranslateMessage(msg);
    }
    return CKTTasksPane::PreTranslateMessage(msg);
}

void CKTToolBoxEx::DrawBackground(CDC* dc, CRect rect)
{
    CKTVisualManager::Current()->FillBarBackground(dc, this, rect, rect);
    // The notice is for groups that are all hidden; a toolbox without groups shows the plain
    // background.
    if (GetGroupCount() == 0) return;
    for (int n = 0; n < GetGroupCount(); ++n)
        if (GetGroup(n)->m_bIsShown) return;
    CRect text = rect;
    // The notice starts a third of the way down: at 100 in a pane 300 high.
    text.top += rect.Height() / 3;
    text.DeflateRect(kNothingFoundInset, 0);
    CFont* old = dc->SelectObject(&globalUtils.GetRegularFont(GetSafeHwnd()));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(CKTVisualManager::Current()->GetTextColorForWindow(this));
    dc->DrawText(m_strNothingFound, text, DT_CENTER | DT_WORDBREAK);
    // The regular font is shared, so it must not stay selected in the device context.
    dc->SelectObject(old);
}

// ---- selection ----

void CKTToolBoxEx::OnClickTool(int group, int)
{
    // Posts the toolbox's id to the owner, or to the parent when there is none, and then clears
    // the other pages. The message does not name the tool; the receiver can ask GetSelectedTool.
    CWnd* owner = GetOwner();
    CWnd* target = owner != nullptr ? owner : GetParent();
    if (target != nullptr) target->PostMessage(WM_COMMAND, GetDlgCtrlID(), reinterpret_cast<LPARAM>(GetSafeHwnd()));
    ClearOtherSelection(group);
}

// Clears selection and hot tool on every page but that of the given group. As no group has index
// -1, passing it clears them all. The result is the number of groups, not of pages cleared.
int CKTToolBoxEx::ClearOtherSelection(int group)
{
    for (int n = 0; n < GetGroupCount(); ++n) {
        CKTToolBoxPage* page = PageOf(GetGroup(n));
        if (page == nullptr || n == group) continue;
        page->Select(-1, TRUE);
        page->SetHot(-1);
    }
    return GetGroupCount();
}

void CKTToolBoxEx::ClearFocusedCaption()
{
    if (m_pFocusedGroupCaption == nullptr) return;
    InvalidateRect(m_pFocusedGroupCaption->m_rect);
    m_pFocusedGroupCaption = nullptr;
    UpdateWindow();
}

// Moves the caption focus and repaints the old and new captions. It leaves the tool selection
// alone, so callers clear that themselves.
void CKTToolBoxEx::FocusCaption(CKTTasksPaneGroup* group)
{
    InvalidateCaption(m_pFocusedGroupCaption);
    m_pFocusedGroupCaption = group;
    InvalidateCaption(group);
}

// The search starts beside the given index, which need not be valid itself: -1 forward gives the
// first shown group, the group count backward the last. With group 1 of three hidden, 0 forward
// gives group 2.
CKTTasksPaneGroup* CKTToolBoxEx::NextShownGroup(int group, BOOL forward) const
{
    for (int n = group + (forward ? 1 : -1); n >= 0 && n < GetGroupCount(); n += forward ? 1 : -1)
        if (GetGroup(n)->m_bIsShown) return GetGroup(n);
    return nullptr;
}

// Scrolls line by line until the selected tool is fully visible. The direction comes from the
// caller and is not worked out here, so it must match the side on which the tool lies; the loop
// also ends when the position stops changing.
void CKTToolBoxEx::EnsureSelectedVisible(BOOL down)
{
    if (m_pFocusedGroupCaption != nullptr) {
        EnsureFocusedVisible();
        RedrawWindow();
    }
    int index = -1;
    CKTToolBoxPage* page = GetSelectedTool(index);
    const CKTToolBoxButton* tool = page != nullptr ? page->GetTool(index) : nullptr;
    if (tool == nullptr || !page->IsToolSelectable(*tool) || page->IsToolFullyVisible(index)) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return;
    }
    const BOOL visible = page->IsWindowVisible();
    // Redrawing is switched only for a visible page, because WM_SETREDRAW with TRUE also marks a
    // window as visible and would reveal a hidden one.
    if (visible) page->SetRedraw(FALSE);
    // Bounded by the scroll range: each round moves a line or stops.
    for (int rounds = 0; rounds <= GetScrollMaximum() + 1; ++rounds) {
        const int before = GetScrollPosition();
        ScrollTasks(down ? SB_LINEDOWN : SB_LINEUP);
        if (GetScrollPosition() == before || page->IsToolFullyVisible(index)) break;
    }
    if (visible) page->SetRedraw(TRUE);
    page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

BOOL CKTToolBoxEx::FocusNextGroupCaption(int group)
{
    CKTTasksPaneGroup* next = NextShownGroup(group, TRUE);
    if (next == nullptr) return FALSE;
    FocusCaption(next);
    EnsureSelectedVisible(TRUE);
    return TRUE;
}

void CKTToolBoxEx::FocusGroupOfPage(CKTToolBoxPage* page)
{
    CKTTasksPaneGroup* group = GroupOf(page);
    if (group == nullptr) return;
    int tool = -1;
    // The tool is deselected before the caption takes the focus, so that only one of them is
    // current.
    if (CKTToolBoxPage* selected = GetSelectedTool(tool)) selected->Select(-1, TRUE);
    FocusCaption(group);
    EnsureSelectedVisible(TRUE);
}

// Once the group has opened or closed, its caption takes the focus, unless it had it already; a
// tool selected inside a closing group is thus given up.
void CKTToolBoxEx::ToggleGroup(CKTTasksPaneGroup* group, BOOL immediately)
{
    CKTTasksPane::ToggleGroup(group, immediately);
    if (group != nullptr && group != m_pFocusedGroupCaption) FocusGroupOfPage(PageOf(group));
}

// Moves one step down through a single sequence: a caption, the tools of its group if open, then
// the next shown caption. With Ctrl it leaps from a tool to the first tool of a later page. FALSE
// is returned only when nothing is selected and no group is shown.
BOOL CKTToolBoxEx::FocusNext()
{
    if (m_pFocusedGroupCaption != nullptr) {
        CKTTasksPaneGroup* caption = m_pFocusedGroupCaption;
        CKTToolBoxPage* page = PageOf(caption);
        int index = -1;
        GetGroupIndex(caption, index);
        // An open group is entered at its first tool. When it is collapsed or has no tool to
        // select, the next caption follows.
        if (!caption->m_bIsCollapsed && page != nullptr && page->SelectFirst()) ClearFocusedCaption();
        else FocusNextGroupCaption(index);
        EnsureSelectedVisible(TRUE);
        return TRUE;
    }
    int tool = -1;
    CKTToolBoxPage* page = GetSelectedTool(tool);
    if (page == nullptr) {
        CKTTasksPaneGroup* first = NextShownGroup(-1, TRUE);
        if (first == nullptr) return FALSE;
        FocusCaption(first);
        EnsureSelectedVisible(TRUE);
        return TRUE;
    }
    CKTTasksPaneGroup* group = GroupOf(page);
    if (ToolBoxCtrlHeld()) {
        for (CKTTasksPaneGroup* next = NextShownGroup(page->GetGroupIndex(), TRUE); next != nullptr;) {
            int at = -1;
            GetGroupIndex(next, at);
            CKTToolBoxPage* following = PageOf(next);
            if (following != nullptr && following->SelectFirst()) {
                // The group entered may be collapsed; it is opened so its selected tool can be
                // seen. The old page is cleared only now that the new selection has succeeded.
                CollapseGroup(next, FALSE);
                page->Select(-1, TRUE);
                EnsureSelectedVisible(TRUE);
                return TRUE;
            }
            if (following != nullptr) {
                // A page without a selectable tool still takes the step, with its caption focused
                // instead.
                FocusGroupOfPage(following);
                return TRUE;
            }
            next = NextShownGroup(at, TRUE);
        }
        return TRUE;
    }
    if (group != nullptr && group->m_bIsCollapsed) {
        // The tools of a collapsed group cannot be seen, so the focus goes to its caption and not
        // to another tool.
        page->Select(-1, TRUE);
        FocusCaption(group);
    } else if (!page->SelectNext() && NextShownGroup(page->GetGroupIndex(), TRUE) != nullptr) {
        // Reached past the group's last tool. In the last shown group this branch is not taken and
        // the selection stays where it is.
        page->Select(-1, TRUE);
        FocusNextGroupCaption(page->GetGroupIndex());
    }
    EnsureSelectedVisible(TRUE);
    return TRUE;
}

// The mirror of FocusNext: from a caption to the last tool of the group above, from a first tool
// to its own caption.
BOOL CKTToolBoxEx::FocusPrevious()
{
    if (m_pFocusedGroupCaption != nullptr) {
        int index = -1;
        GetGroupIndex(m_pFocusedGroupCaption, index);
        CKTTasksPaneGroup* previous = NextShownGroup(index, FALSE);
        // On the first shown caption the key is used up without any move.
        if (previous == nullptr) return TRUE;
        CKTToolBoxPage* page = PageOf(previous);
        if (previous->m_bIsCollapsed || page == nullptr || page->GetToolCount() == 0 || !page->SelectLast())
            FocusCaption(previous);
        else
            ClearFocusedCaption();
        EnsureSelectedVisible(FALSE);
        return TRUE;
    }
    int tool = -1;
    CKTToolBoxPage* page = GetSelectedTool(tool);
    // With nothing selected the key is declined, whereas FocusNext would start at the first
    // caption.
    if (page == nullptr) return FALSE;
    CKTTasksPaneGroup* group = GroupOf(page);
    if (ToolBoxCtrlHeld()) {
        for (CKTTasksPaneGroup* previous = NextShownGroup(page->GetGroupIndex(), FALSE); previous != nullptr;) {
            int at = -1;
            GetGroupIndex(previous, at);
            CKTToolBoxPage* before = PageOf(previous);
            if (before != nullptr && before->SelectLast()) {
                CollapseGroup(previous, FALSE);
                page->Select(-1, TRUE);
                EnsureSelectedVisible(FALSE);
                return TRUE;
            }
            if (before != nullptr) {
                FocusGroupOfPage(before);
                return TRUE;
            }
            previous = NextShownGroup(at, FALSE);
        }
        return TRUE;
    }
    if (group != nullptr && (group->m_bIsCollapsed || !page->SelectPrevious())) {
        page->Select(-1, TRUE);
        FocusCaption(group);
        EnsureSelectedVisible(TRUE);
        return TRUE;
    }
    EnsureSelectedVisible(FALSE);
    return TRUE;
}

BOOL CKTToolBoxEx::ActivateFocused()
{
    int tool = -1;
    if (CKTToolBoxPage* page = GetSelectedTool(tool); page != nullptr && m_pFocusedGroupCaption == nullptr) {
        const CKTToolBoxButton* selected = page->GetTool(tool);
        // A disabled tool can be current but is not activated; the key counts as handled all the
        // same.
        if (selected != nullptr && selected->m_bIsEnabled) page->SetSelected(tool);
        return TRUE;
    }
    return CKTTasksPane::ActivateFocused();
}

// Home and End go to the first or last tool of the current page, opening its group if needed. With
// Ctrl they go to the caption of the first or last shown group.
BOOL CKTToolBoxEx::HomeEndKey(BOOL end)
{
    if (ToolBoxCtrlHeld()) {
        // With four groups End starts at 4 and looks back from 3, while Home starts at -1 and
        // looks forward from 0.
        CKTTasksPaneGroup* group = NextShownGroup(end ? GetGroupCount() : -1, !end);
        if (group == nullptr) return TRUE;
        int tool = -1;
        if (CKTToolBoxPage* selected = GetSelectedTool(tool)) selected->Select(-1, TRUE);
        FocusCaption(group);
        EnsureSelectedVisible(TRUE);
        return TRUE;
    }
    int tool = -1;
    CKTToolBoxPage* page = GetSelectedPage(tool);
    if (page == nullptr) return FALSE;
    CKTTasksPaneGroup* group = GroupOf(page);
    if (group != nullptr && group->m_bIsCollapsed) CollapseGroup(group, FALSE);
    // If the page has no tool to select, the caption keeps the focus.
    if (end ? page->SelectLast() : page->SelectFirst()) ClearFocusedCaption();
    EnsureSelectedVisible(end);
    return TRUE;
}

// Keeps the focus at the same place in the pane: it notes the rectangle of the current caption or
// tool, scrolls by a page and then picks whatever has come to lie under the old centre.
BOOL CKTToolBoxEx::PageKey(BOOL down)
{
    CRect remembered;
    int tool = -1;
    CKTToolBoxPage* selected = GetSelectedTool(tool);
    if (m_pFocusedGroupCaption != nullptr) {
        remembered = m_pFocusedGroupCaption->m_rect;
    } else if (selected != nullptr && selected->GetTool(tool) != nullptr) {
        remembered = selected->GetTool(tool)->m_rect;
        // Tool rectangles are relative to their page; captions and the search below use the pane's
        // coordinates.
        selected->MapWindowPoints(this, remembered);
    }
    const int before = GetScrollPosition();
    ScrollTasks(down ? SB_PAGEDOWN : SB_PAGEUP);
    // If the pane could not scroll, or nothing was current, the selection is left as it is.
    if (GetScrollPosition() == before || remembered.IsRectEmpty()) return TRUE;
    const CPoint centre = remembered.CenterPoint();
    for (int n = 0; n < GetGroupCount(); ++n) {
        CKTTasksPaneGroup* group = GetGroup(n);
        if (group->m_bIsShown && group->m_rect.PtInRect(centre)) {
            if (selected != nullptr) selected->Select(-1, TRUE);
            FocusCaption(group);
            // The direction is the reverse of the paging: after a page down, a target cut off at
            // the top is brought in by scrolling up.
            EnsureSelectedVisible(!down);
            return TRUE;
        }
        CKTToolBoxPage* page = PageOf(group);
        if (page == nullptr || !group->m_lstTasks.front()->m_rect.PtInRect(centre)) continue;
        CPoint inPage = centre;
        // The centre is turned into page coordinates to compare it with the tool rectangles.
        MapWindowPoints(page, &inPage, 1);
        int hit = -1;
        for (int t = 0; t < page->GetToolCount(); ++t)
            if (page->GetTool(t)->m_rect.PtInRect(inPage) && page->IsToolSelectable(*page->GetTool(t))) hit = t;
        // When the centre meets no selectable tool, paging down takes the page's first tool and
        // paging up its last.
        const BOOL chosen = hit >= 0 ? page->Select(hit, TRUE) : (down ? page->SelectFirst() : page->SelectLast());
        if (!chosen) FocusCaption(group);
        else ClearFocusedCaption();
        // The old selection is cleared only on a different page; on the same page this would undo
        // the choice just made.
        if (selected != nullptr && selected != page) selected->Select(-1, TRUE);
        EnsureSelectedVisible(!down);
        return TRUE;
    }
    return TRUE;
}

BOOL CKTToolBoxEx::OnKeyDown(UINT key)
{
    // Keys typed into the filter must not move the selection.
    if (FilterHasFocus()) return FALSE;
    switch (key) {
    case VK_PRIOR: return PageKey(FALSE);
    case VK_NEXT: return PageKey(TRUE);
    case VK_HOME: return HomeEndKey(FALSE);
    case VK_END: return HomeEndKey(TRUE);
    case VK_LEFT:
    case VK_UP: return FocusPrevious();
    case VK_RIGHT:
    case VK_DOWN: return FocusNext();
    case 'F':
        // A plain F goes to the base. Ctrl+F is used up even when there is no filter box to focus.
        if (!ToolBoxCtrlHeld()) break;
        if (m_bFilterBox && m_wndFilter.GetSafeHwnd() != nullptr) m_wndFilter.SetFocus();
        return TRUE;
    default: break;
    }
    return CKTTasksPane::OnKeyDown(key);
}

void CKTToolBoxEx::OnSetFocus(CWnd* old)
{
    // Pages learn through SetOwnerFocused whether the pane has the focus, since the pane handles
    // the keys for them.
    CKTTasksPane::OnSetFocus(old);
    for (int n = 0; n < GetGroupCount(); ++n)
        if (CKTToolBoxPage* page = PageOf(GetGroup(n))) page->SetOwnerFocused(TRUE);
}

void CKTToolBoxEx::OnKillFocus(CWnd* gaining)
{
    CKTTasksPane::OnKillFocus(gaining);
    for (int n = 0; n < GetGroupCount(); ++n)
        if (CKTToolBoxPage* page = PageOf(GetGroup(n))) page->SetOwnerFocused(FALSE);
}

HRESULT CKTToolBoxEx::get_accChildCount(long* count)
{
    if (count == nullptr) return E_INVALIDARG;
    // Hidden groups count too. Three groups, a visible toolbar and a filter box make 5, and a
    // scroll bar window adds one more.
    long children = long(m_groups.size());
    if (m_wndToolBar.GetSafeHwnd() != nullptr && m_wndToolBar.IsWindowVisible()) ++children;
    if (m_bFilterBox && m_wndFilter.GetSafeHwnd() != nullptr) ++children;
    if (m_wndScrollVert.GetSafeHwnd() != nullptr) ++children;
    *count = children;
    return S_OK;
}

HRESULT CKTToolBoxEx::get_accState(VARIANT child, VARIANT* state)
{
    LONG id = 0;
    if (state == nullptr || !KTChildId(child, id)) return E_INVALIDARG;
    // Only the pane's own state is answered here; that of its children comes from the base.
    if (id != CHILDID_SELF) return CKTTasksPane::get_accState(child, state);
    constexpr long kFocusable = 0x100000, kInvisible = 0x8000;
    state->vt = VT_I4;
    state->lVal = GetSafeHwnd() != nullptr && IsWindowVisible() ? kFocusable : kInvisible;
    return S_OK;
}

void CKTToolBoxEx::OnContextMenu(CWnd* window, CPoint point)
{
    CKTToolBoxPage* page = nullptr;
    int tool = -1;
    // A menu asked for by keyboard arrives as (-1, -1) and refers to the focused caption or the
    // selected tool, which is left unchanged.
    if (point.x == -1 && point.y == -1) {
        page = GetSelectedPage(tool);
    } else {
        CPoint client = point;
        ScreenToClient(&client);
        CRect area;
        GetClientRect(area);
        if (!area.PtInRect(client)) {
            CKTTasksPane::OnContextMenu(window, point);
            return;
        }
        int selected = -1;
        // A click on the pane itself drops the tool selection and focuses the caption under the
        // point, if there is one; the menu then gets that page with tool -1.
        if (CKTToolBoxPage* selectedPage = GetSelectedTool(selected)) selectedPage->Select(-1, TRUE);
        for (int n = 0; n < GetGroupCount(); ++n) {
            CKTTasksPaneGroup* group = GetGroup(n);
            if (!group->m_bIsShown || !group->m_rect.PtInRect(client)) continue;
            FocusCaption(group);
            page = PageOf(group);
            // Paints the newly focused caption before a menu can hold up further painting.
            UpdateWindow();
            break;
        }
    }
    if (OnShowToolContextMenu(point, page, tool)) return;
    CKTTasksPane::OnContextMenu(window, point);
}

LRESULT CKTToolBoxEx::OnDpiChangedToolBox(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CKTTasksPane::OnDpiChangedAfterParent(wParam, lParam);
    // CreateFilterBox makes a font only when there is none, so the old one goes first and the box
    // is measured with the font for the new resolution.
    m_fontFilter.DeleteObject();
    if (m_wndFilter.GetSafeHwnd() != nullptr) CreateFilterBox();
    AdjustToolboxLayout();
    return result;
}

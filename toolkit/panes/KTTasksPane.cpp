// The tasks pane's model: pages and their history, groups and tasks, the
// lookups, task activation and the command-UI update of tasks.
#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/panes/KTTaskPaneMiniFrameWnd.h"

#include <algorithm>

#include "platform/afxwin/AfxMsg.h"
#include "platform/mfc/List.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/panes/KTTaskCmdUI.h"
#include "toolkit/toolbars/KTUserToolsManager.h"

IMPLEMENT_SERIAL(CKTTasksPane, CKTDockingControlBar, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kTasksFirstSystemCommand = 0xF000;
constexpr UINT kTasksLastSystemCommand = 0xF1EF;
constexpr UINT kFirstReservedCommand = 0xFF00;

// Says which commands take part in command-UI updates. Command 0 marks labels, separators and
// hosted windows, which have no handler; the range 0xF000 to 0xF1EF and everything from 0xFF00 up
// are left alone.
bool IsUpdatedCommand(UINT command)
{
    if (command == 0) return false;
    if (command >= kTasksFirstSystemCommand && command <= kTasksLastSystemCommand) return false;
    return command < kFirstReservedCommand;
}

}  // namespace

CKTTasksPane::CKTTasksPane()
{
    std::fill(std::begin(m_metrics), std::end(m_metrics), -1);
    // Sliding and fading over a remote session is slow, so animation starts switched off there.
    m_bAnimationEnabled = !IsRemoteSession();
    m_nScrollButtonHeight = CMenuGlyphsHeight() + 2;
}

CKTTasksPane::~CKTTasksPane()
{
    StopAnimation(FALSE);
    // Lets go of the font handle so that the member's destructor does not delete it.
    m_fontTask.Detach();
}

int CKTTasksPane::CMenuGlyphsHeight() { return CMenuGlyphs::GlyphSize().cy; }

// ---- pages and history ----

int CKTTasksPane::AddPage(LPCSTR name)
{
    // Pages are held through unique_ptr, so the raw page pointers kept by groups stay valid when
    // the vector grows.
    auto page = std::make_unique<CKTTasksPanePage>();
    page->m_strName = name;
    page->m_pPane = this;
    // The menu, the navigation controls and the tabs are all built from m_pages, so the page has
    // to be in the list before they are refreshed. The new page is not made active.
    m_pages.push_back(std::move(page));
    RebuildPagesMenu();
    UpdateNavigation();
    UpdateTabs();
    return int(m_pages.size()) - 1;
}

// Gives null for any index out of range, including the -1 that GetActivePage returns when there is
// no active page.
CKTTasksPanePage* CKTTasksPane::GetPage(int index) const
{
    return index >= 0 && index < int(m_pages.size()) ? m_pages[size_t(index)].get() : nullptr;
}

int CKTTasksPane::GetPageIndex(const CKTTasksPanePage* page) const
{
    for (size_t n = 0; n < m_pages.size(); ++n)
        if (m_pages[n].get() == page) return int(n);
    return -1;
}

// Throws for a bad entry, unlike GetPage, which returns null.
int CKTTasksPane::GetHistoryPage(int entry) const
{
    if (entry < 0 || entry >= int(m_history.size())) AfxThrowInvalidArgException();
    return m_history[size_t(entry)];
}

// The active page is not stored by itself: it is the page at the history cursor, or -1 when the
// cursor points at no entry.
int CKTTasksPane::GetActivePage() const
{
    return m_nCurrentHistory >= 0 && m_nCurrentHistory < int(m_history.size()) ? m_history[size_t(m_nCurrentHistory)]
                                                                                : -1;
}

CKTTasksPanePage* CKTTasksPane::GetActivePagePtr() const { return GetPage(GetActivePage()); }

// Adds a page after the cursor but leaves moving the cursor to SetActivePage. With history 0, 2, 1
// and the cursor on entry 0, pushing page 3 leaves 0, 3. A page already at the cursor is not added
// twice.
void CKTTasksPane::PushHistory(int page)
{
    if (m_nCurrentHistory >= 0 && m_nCurrentHistory < int(m_history.size()) &&
        m_history[size_t(m_nCurrentHistory)] == page)
        return;
    // Drops the forward entries; with the cursor at -1 this empties the list.
    m_history.resize(size_t(m_nCurrentHistory + 1));
    if (int(m_history.size()) >= kHistoryLimit) {
        m_history.erase(m_history.begin());
        // Erasing the oldest entry shifts the rest down by one, so the cursor follows its page.
        --m_nCurrentHistory;
    }
    m_history.push_back(page);
}

void CKTTasksPane::SetActivePage(int page)
{
    if (page < 0 || page >= int(m_pages.size()) || page == GetActivePage()) return;
    const int old = m_nCurrentHistory;
    PushHistory(page);
    m_nCurrentHistory = int(m_history.size()) - 1;
    // When the oldest entry was dropped, the cursor ends where it began and the old page lies one
    // entry lower. With a limit of 10 and the cursor at 9, the new page is at 9 and the previous
    // one at 8.
    ChangeActivePage(m_nCurrentHistory, old < m_nCurrentHistory ? old : m_nCurrentHistory - 1);
}

// Moves the cursor without changing the list, so forward entries survive. Steps past an end stop
// there: from entry 1 of four, a move of 5 lands on entry 3.
void CKTTasksPane::GoInHistory(int steps)
{
    const int target = std::clamp(m_nCurrentHistory + steps, 0, int(m_history.size()) - 1);
    if (target == m_nCurrentHistory) return;
    const int old = m_nCurrentHistory;
    m_nCurrentHistory = target;
    ChangeActivePage(target, old);
}

void CKTTasksPane::OnPressBackButton()
{
    if (m_nCurrentHistory > 0) GoInHistory(-1);
}

void CKTTasksPane::OnPressForwardButton()
{
    if (m_nCurrentHistory < int(m_history.size()) - 1) GoInHistory(1);
}

void CKTTasksPane::OnPressHomeButton()
{
    // Going home opens page 0 as a new history entry, so Back returns to the page left behind.
    if (GetActivePage() != 0) SetActivePage(0);
}

// Hosted windows are real child windows and would stay on screen over the next page if they were
// not hidden.
void CKTTasksPane::HideWindowsOfPage(const CKTTasksPanePage* page)
{
    for (const auto& group : m_groups) {
        if (group->m_pPage != page) continue;
        for (const auto& task : group->m_lstTasks)
            if (task->m_hwndTask != nullptr) ::ShowWindow(task->m_hwndTask, SW_HIDE);
    }
}

// Takes history entries, not page indices, and does everything a switch needs: hides the old
// page's windows, tells the derived class, refreshes menu and navigation, resets scroll and focus,
// and lays out again. The cursor must already be on the new entry, since the helpers ask
// GetActivePage.
void CKTTasksPane::ChangeActivePage(int newEntry, int oldEntry)
{
    const int newPage = newEntry >= 0 && newEntry < int(m_history.size()) ? m_history[size_t(newEntry)] : -1;
    const int oldPage = oldEntry >= 0 && oldEntry < int(m_history.size()) ? m_history[size_t(oldEntry)] : -1;
    // Two entries can name the same page: in history 0, 1, 0 a jump from the first to the last
    // changes nothing on display.
    if (newPage == oldPage) return;
    // Before the window exists there is nothing to hide, scroll or lay out.
    if (GetSafeHwnd() == nullptr) {
        OnActivatePage(newPage);
        RebuildPagesMenu();
        return;
    }
    HideWindowsOfPage(GetPage(oldPage));
    UpdateCaption();
    OnActivatePage(newPage);
    RebuildPagesMenu();
    UpdateNavigation();
    m_nScrollPos = 0;
    ClearHotAndPressed(FALSE);
    // Read before the pointers are cleared, because they belong to the old page. The focus moves
    // to the new page only if the pane had a focused item.
    const BOOL hadFocus = m_pFocusedTask != nullptr || m_pFocusedGroupCaption != nullptr;
    m_pFocusedTask = nullptr;
    m_pFocusedGroupCaption = nullptr;
    if (hadFocus) FocusFirst();
    AdjustLayout(TRUE, TRUE);
    SelectActiveTab();
}

// Lists the names nearest to the cursor first, so the first line is the page one step back.
void CKTTasksPane::GetBackList(CStringList& names) const
{
    names.RemoveAll();
    for (int entry = m_nCurrentHistory - 1; entry >= 0; --entry)
        if (const CKTTasksPanePage* page = GetPage(m_history[size_t(entry)])) names.AddTail(page->m_strName);
}

void CKTTasksPane::GetForwardList(CStringList& names) const
{
    names.RemoveAll();
    for (int entry = m_nCurrentHistory + 1; entry < int(m_history.size()); ++entry)
        if (const CKTTasksPanePage* page = GetPage(m_history[size_t(entry)])) names.AddTail(page->m_strName);
}

void CKTTasksPane::SetPageCaption(int index, LPCSTR name)
{
    CKTTasksPanePage* page = GetPage(index);
    if (page == nullptr) return;
    page->m_strName = name;
    RebuildPagesMenu();
    UpdateNavigation();
    UpdateTabs();
    if (index == GetActivePage()) UpdateCaption();
}

void CKTTasksPane::SetCaption(LPCSTR caption)
{
    m_strCaption = caption;
    if (GetSafeHwnd() != nullptr) {
        // Marks the text change as the pane's own while SetWindowText runs, since that call sends
        // its message straight back to this window.
        m_bSettingText = TRUE;
        SetWindowText(caption);
        m_bSettingText = FALSE;
    }
    UpdateCaption();
}

// The pane's own caption is used when something else can name the page or the pane has several
// pages; otherwise UpdateCaption shows the active page's name.
BOOL CKTTasksPane::ShowsPaneCaption() const
{
    return m_bNavigationToolbar || IsInForeignFrame() || m_pages.size() > 1;
}

void CKTTasksPane::UpdateCaption()
{
    if (GetSafeHwnd() == nullptr || IsToolBox()) return;
    const CKTTasksPanePage* page = GetActivePagePtr();
    const CString text = ShowsPaneCaption() || page == nullptr ? m_strCaption : page->m_strName;
    m_bSettingText = TRUE;
    SetWindowText(text);
    m_bSettingText = FALSE;
    UpdateMenuButtonText();
    // The size and place stay the same; SWP_FRAMECHANGED makes the system recompute the frame, so
    // the new caption shows.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- groups and tasks ----

int CKTTasksPane::AddGroup(int page, LPCSTR caption, BOOL bottom, BOOL special, HICON icon)
{
    // Groups of all pages share one list, and m_pPage ties each to its page. The returned index
    // therefore counts across pages, not within this one.
    CKTTasksPanePage* owner = GetPage(page);
    if (owner == nullptr) return -1;
    auto group = std::make_unique<CKTTasksPaneGroup>();
    group->m_strName = caption;
    group->m_pPane = this;
    group->m_pPage = owner;
    group->m_bIsBottom = bottom;
    group->m_bIsSpecial = special;
    group->m_hIcon = icon;
    if (icon != nullptr) {
        ICONINFO info{};
        // GetIconInfo creates copies of both bitmaps, which have to be deleted here. A
        // black-and-white icon has no colour bitmap, so m_sizeIcon then keeps its initial value.
        if (::GetIconInfo(icon, &info)) {
            BITMAP bitmap{};
            if (info.hbmColor != nullptr && ::GetObject(info.hbmColor, sizeof bitmap, &bitmap) != 0)
                group->m_sizeIcon = CSize(bitmap.bmWidth, bitmap.bmHeight);
            if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
            if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
        }
    }
    m_groups.push_back(std::move(group));
    AdjustLayout(TRUE, TRUE);
    return int(m_groups.size()) - 1;
}

// Adds the task without laying out, so AddLabel, AddSeparator and AddWindow can set their flags
// before Relaid measures it. The group owns the task, and the pointer stays good until the task is
// removed.
CKTTasksPaneTask* CKTTasksPane::AppendTask(int group, LPCSTR name, int icon, UINT command, DWORD_PTR data)
{
    CKTTasksPaneGroup* owner = GetGroup(group);
    if (owner == nullptr) return nullptr;
    auto task = std::make_unique<CKTTasksPaneTask>();
    task->m_strName = name;
    task->m_nIcon = icon;
    task->m_uiCommandID = command;
    task->m_dwUserData = data;
    task->m_pGroup = owner;
    owner->m_lstTasks.push_back(std::move(task));
    return owner->m_lstTasks.back().get();
}

// Lays out after a task was appended and returns its index. The group index must be valid, which
// callers know from a successful AppendTask.
int CKTTasksPane::Relaid(int group)
{
    AdjustLayout(TRUE, TRUE);
    return int(m_groups[size_t(group)]->m_lstTasks.size()) - 1;
}

int CKTTasksPane::AddTask(int group, LPCSTR name, int icon, UINT command, DWORD_PTR data)
{
    return AppendTask(group, name, icon, command, data) != nullptr ? Relaid(group) : -1;
}

// The command is 0, so a label cannot take the focus, sends nothing on a click and is skipped by
// command updates.
int CKTTasksPane::AddLabel(int group, LPCSTR text, int icon, BOOL bold)
{
    CKTTasksPaneTask* task = AppendTask(group, text, icon, 0, 0);
    if (task == nullptr) return -1;
    task->m_bIsBold = bold;
    return Relaid(group);
}

int CKTTasksPane::AddSeparator(int group)
{
    CKTTasksPaneTask* task = AppendTask(group, "", -1, 0, 0);
    if (task == nullptr) return -1;
    task->m_bIsSeparator = TRUE;
    return Relaid(group);
}

int CKTTasksPane::AddWindow(int group, HWND window, int height, DWORD_PTR data)
{
    // A dead handle is refused before any task is made, so a failure leaves the group unchanged.
    if (!::IsWindow(window)) return -1;
    CKTTasksPaneTask* task = AppendTask(group, "", -1, 0, data);
    if (task == nullptr) return -1;
    task->m_hwndTask = window;
    task->m_nWindowHeight = height;
    return Relaid(group);
}

// The hot, pressed and focused tasks are raw pointers, so this must run before a task is
// destroyed, or they would dangle.
void CKTTasksPane::ForgetTask(const CKTTasksPaneTask* task)
{
    if (m_pHotTask == task) m_pHotTask = nullptr;
    if (m_pPressedTask == task) m_pPressedTask = nullptr;
    if (m_pFocusedTask == task) m_pFocusedTask = nullptr;
}

// Does the same for the group's caption pointers and all its tasks, and stops an animation that
// runs on this group.
void CKTTasksPane::ForgetGroup(const CKTTasksPaneGroup* group)
{
    for (const auto& task : group->m_lstTasks) ForgetTask(task.get());
    if (m_pHotGroupCaption == group) m_pHotGroupCaption = nullptr;
    if (m_pPressedGroupCaption == group) m_pPressedGroupCaption = nullptr;
    if (m_pFocusedGroupCaption == group) m_pFocusedGroupCaption = nullptr;
    if (m_pMeasuredGroup == group) m_pMeasuredGroup = nullptr;
    if (m_pAnimatedGroup == group) {
        m_pAnimatedGroup = nullptr;
        StopAnimation(FALSE);
    }
}

// The pointers are cleared and hosted windows hidden while the group still exists. Erasing it then
// moves the index of each later group down by one.
BOOL CKTTasksPane::RemoveGroup(int index)
{
    CKTTasksPaneGroup* group = GetGroup(index);
    if (group == nullptr) return FALSE;
    ForgetGroup(group);
    for (const auto& task : group->m_lstTasks)
        if (task->m_hwndTask != nullptr && ::IsWindow(task->m_hwndTask)) ::ShowWindow(task->m_hwndTask, SW_HIDE);
    m_groups.erase(m_groups.begin() + index);
    AdjustLayout(TRUE, TRUE);
    return TRUE;
}

void CKTTasksPane::RemoveAllGroups(int page)
{
    const CKTTasksPanePage* owner = page < 0 ? nullptr : GetPage(page);
    // Walks backwards, so an erase does not shift the groups still to be visited.
    for (int n = int(m_groups.size()) - 1; n >= 0; --n) {
        CKTTasksPaneGroup* group = m_groups[size_t(n)].get();
        if (owner != nullptr && group->m_pPage != owner) continue;
        ForgetGroup(group);
        m_groups.erase(m_groups.begin() + n);
    }
    AdjustLayout(TRUE, TRUE);
}

BOOL CKTTasksPane::RemoveTask(int group, int index)
{
    CKTTasksPaneTask* task = GetTask(group, index);
    if (task == nullptr) return FALSE;
    ForgetTask(task);
    // Removing the task does not destroy its window, which would otherwise stay visible where it
    // was.
    if (task->m_hwndTask != nullptr && ::IsWindow(task->m_hwndTask)) ::ShowWindow(task->m_hwndTask, SW_HIDE);
    auto& tasks = m_groups[size_t(group)]->m_lstTasks;
    tasks.erase(tasks.begin() + index);
    AdjustLayout(TRUE, TRUE);
    return TRUE;
}

// The result says whether the task exists, not whether anything changed; an unchanged state skips
// the layout.
BOOL CKTTasksPane::ShowTask(int group, int index, BOOL show)
{
    CKTTasksPaneTask* task = GetTask(group, index);
    if (task == nullptr) return FALSE;
    if (task->m_bVisible != show) {
        task->m_bVisible = show;
        // A hidden task must not stay hot, pressed or focused.
        if (!show) ForgetTask(task);
        AdjustLayout(TRUE, TRUE);
    }
    return TRUE;
}

BOOL CKTTasksPane::ShowGroup(int index, BOOL show)
{
    CKTTasksPaneGroup* group = GetGroup(index);
    if (group == nullptr) return FALSE;
    if (group->m_bIsShown != show) {
        group->m_bIsShown = show;
        AdjustLayout(TRUE, TRUE);
    }
    return TRUE;
}

BOOL CKTTasksPane::SetWindowHeight(int group, int index, int height)
{
    CKTTasksPaneTask* task = GetTask(group, index);
    if (task == nullptr || task->m_hwndTask == nullptr) return FALSE;
    task->m_nWindowHeight = height;
    AdjustLayout(TRUE, TRUE);
    return TRUE;
}

BOOL CKTTasksPane::SetWindowAlignment(int group, int index, int align, int width)
{
    CKTTasksPaneTask* task = GetTask(group, index);
    // Alignment codes run from 0 to 3 and apply only to tasks that host a window.
    if (task == nullptr || task->m_hwndTask == nullptr || align < 0 || align > 3) return FALSE;
    task->m_nWindowAlign = align;
    task->m_nWindowWidth = width;
    AdjustLayout(TRUE, TRUE);
    return TRUE;
}

BOOL CKTTasksPane::SetTaskName(int group, int index, LPCSTR name)
{
    CKTTasksPaneTask* task = GetTask(group, index);
    if (task == nullptr) return FALSE;
    task->m_strName = name;
    AdjustLayout(TRUE, TRUE);
    return TRUE;
}

// Replaces the task icons with a strip of images, each width pixels wide. The old lists are
// cleared first, so a null bitmap or a width of 0 leaves the pane without icons.
void CKTTasksPane::SetIconsList(HBITMAP bitmap, int width, COLORREF mask)
{
    m_images.DeleteImageList();
    m_imagesDisabled.DeleteImageList();
    m_sizeIcon = CSize(0, 0);
    BITMAP info{};
    if (bitmap == nullptr || width <= 0 || ::GetObject(bitmap, sizeof info, &info) == 0) return;
    m_images.Create(width, info.bmHeight, ILC_COLOR32 | ILC_MASK, 0, 4);
    CBitmap strip;
    strip.Attach(bitmap);
    // The image list works out the count from the strip's width: 64 pixels at a width of 16 add
    // four images.
    m_images.Add(&strip, mask);
    // The bitmap was only borrowed; without this the CBitmap's destructor would delete the
    // caller's handle.
    strip.Detach();
    m_sizeIcon = CSize(width, info.bmHeight);
    AdjustLayout(TRUE, TRUE);
}

// ---- lookups ----

CKTTasksPaneGroup* CKTTasksPane::GetGroup(int index) const
{
    return index >= 0 && index < int(m_groups.size()) ? m_groups[size_t(index)].get() : nullptr;
}

CKTTasksPaneTask* CKTTasksPane::GetTask(int group, int task) const
{
    const CKTTasksPaneGroup* owner = GetGroup(group);
    if (owner == nullptr || task < 0 || task >= int(owner->m_lstTasks.size())) return nullptr;
    return owner->m_lstTasks[size_t(task)].get();
}

// Writes -1 to index when the group is not found, so the caller's old value does not linger.
BOOL CKTTasksPane::GetGroupIndex(const CKTTasksPaneGroup* group, int& index) const
{
    for (size_t n = 0; n < m_groups.size(); ++n)
        if (m_groups[n].get() == group) {
            index = int(n);
            return TRUE;
        }
    index = -1;
    return FALSE;
}

int CKTTasksPane::GetPageGroupCount(const CKTTasksPanePage* page) const
{
    return int(std::count_if(m_groups.begin(), m_groups.end(), [&](const auto& g) { return g->m_pPage == page; }));
}

int CKTTasksPane::GetActivePageGroupCount() const { return GetPageGroupCount(GetActivePagePtr()); }

// Finds the first task with this window across all pages. A null window would match any task that
// hosts none, so callers should rule it out first, as IsHostedWindow does.
BOOL CKTTasksPane::FindTaskByWindow(HWND window, int& group, int& task) const
{
    for (size_t g = 0; g < m_groups.size(); ++g)
        for (size_t t = 0; t < m_groups[g]->m_lstTasks.size(); ++t)
            if (m_groups[g]->m_lstTasks[t]->m_hwndTask == window) {
                group = int(g);
                task = int(t);
                return TRUE;
            }
    group = task = -1;
    return FALSE;
}

BOOL CKTTasksPane::IsHostedWindow(HWND window) const
{
    int group = -1, task = -1;
    return window != nullptr && FindTaskByWindow(window, group, task);
}

void CKTTasksPane::CollapseGroup(CKTTasksPaneGroup* group, BOOL collapse)
{
    if (group == nullptr || group->m_bIsCollapsed == collapse) return;
    group->m_bIsCollapsed = collapse;
    AdjustLayout(TRUE, TRUE);
}

// Looks for the nearest group of the active page, passing over groups of other pages that lie
// between in the shared list. There is no wrap-around: null means the end was reached.
CKTTasksPaneGroup* CKTTasksPane::GetNextGroup(const CKTTasksPaneGroup* group, BOOL forward) const
{
    const CKTTasksPanePage* page = GetActivePagePtr();
    int index = -1;
    if (!GetGroupIndex(group, index)) return nullptr;
    for (int n = index + (forward ? 1 : -1); n >= 0 && n < int(m_groups.size()); n += forward ? 1 : -1)
        if (m_groups[size_t(n)]->m_pPage == page) return m_groups[size_t(n)].get();
    return nullptr;
}

// A task needs something to act on, either a command or a hosted window, so labels and separators
// are passed over.
BOOL CKTTasksPane::IsFocusableTask(const CKTTasksPaneTask& task)
{
    return task.m_bVisible && task.m_bEnabled && !task.m_bIsSeparator &&
           (task.m_uiCommandID != 0 || task.m_hwndTask != nullptr);
}

// Starts after the given task, or at the near end when it is null: the first task going forward,
// the last going back. A task from another group gives null.
CKTTasksPaneTask* CKTTasksPane::GetNextTask(const CKTTasksPaneGroup* group, const CKTTasksPaneTask* after,
                                            BOOL forward) const
{
    // A collapsed group hides its tasks only if groups can collapse and it has a caption to open
    // it by; otherwise its tasks are still searched.
    if (group == nullptr || (group->m_bIsCollapsed && m_bGroupsCollapsible && !group->m_strName.IsEmpty()))
        return nullptr;
    const auto& tasks = group->m_lstTasks;
    int start = forward ? 0 : int(tasks.size()) - 1;
    if (after != nullptr) {
        const auto at = std::find_if(tasks.begin(), tasks.end(), [&](const auto& t) { return t.get() == after; });
        if (at == tasks.end()) return nullptr;
        start = int(at - tasks.begin()) + (forward ? 1 : -1);
    }
    for (int n = start; n >= 0 && n < int(tasks.size()); n += forward ? 1 : -1)
        if (IsFocusableTask(*tasks[size_t(n)])) return tasks[size_t(n)].get();
    return nullptr;
}

// ---- activation and prompts ----

CWnd* CKTTasksPane::CommandTarget() const
{
    CWnd* owner = GetOwner();
    return owner != nullptr ? owner : GetParent();
}

void CKTTasksPane::OnClickTask(int, int, UINT command, DWORD_PTR)
{
    if (command == 0) return;
    // Posted, not sent, so the command runs after the click is dealt with and its handler may
    // change the tasks freely.
    if (CWnd* target = CommandTarget()) target->PostMessage(WM_COMMAND, command, 0);
}

// Overridable veto that CKTTaskCmdUI::Enable asks only when the handler wants the task enabled, so
// it can force a task off but not on.
BOOL CKTTasksPane::CanEnableTask(int, int, UINT, DWORD_PTR) { return TRUE; }

// A command of -1 stands for no task and brings back the idle prompt.
void CKTTasksPane::ShowCommandPrompt(UINT command)
{
    if (CWnd* target = CommandTarget())
        target->SendMessage(WM_SETMESSAGESTRING, command == UINT(-1) ? kIdlePrompt : command);
}

BOOL CKTTasksPane::GetRecentFileTitle(const std::vector<CString>& files, int index, CString& name) const
{
    if (index < 0 || index >= int(files.size()) || files[size_t(index)].IsEmpty()) return FALSE;
    // The title is the path's last part, as the system's title query gives it.
    const CString& path = files[size_t(index)];
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    // For "C:\docs\a.txt" the last slash is at 7 and the title is "a.txt". With no slash the
    // search gives -1, so the whole path is taken; a path ending in a slash yields an empty title
    // and FALSE.
    name = path.Mid(slash + 1);
    return !name.IsEmpty();
}

CSize CKTTasksPane::GetTasksInset() const { return IsToolBox() ? CSize(0, 0) : CSize(1, 1); }

// ---- command UI ----

void CKTTasksPane::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    // One record serves all tasks, with its index and id set anew for each. Tasks of inactive
    // pages are updated too, so their states are current when the page is opened.
    CKTTaskCmdUI state;
    state.m_pOther = this;
    const CKTUserToolsManager* tools = g_pUserToolsManager;
    for (size_t g = 0; g < m_groups.size(); ++g) {
        for (const auto& task : m_groups[g]->m_lstTasks) {
            const UINT command = task->m_uiCommandID;
            if (!IsUpdatedCommand(command)) continue;
            state.m_nIndex = UINT(g);
            state.m_nID = command;
            // Commands of user tools may have no handler in the target, so a missing one must not
            // disable them.
            const BOOL exempt = tools != nullptr && tools->IsToolCommand(command);
            state.DoUpdate(target, exempt ? FALSE : disableIfNoHandler);
        }
    }
    // Compared after the base call so that the focused item is redrawn when the pane gains or
    // loses its active state.
    const BOOL wasActive = IsActive();
    CKTDockingControlBar::OnUpdateCmdUI(target, disableIfNoHandler);
    if (wasActive != IsActive()) RedrawFocused();
}

// Each class is registered only if its name is not found, so repeated calls add no duplicates.
void RegisterTasksPaneRuntimeClasses()
{
    if (CRuntimeClass::FromName("CKTTasksPane") == nullptr) CRuntimeClass::Register(RUNTIME_CLASS(CKTTasksPane));
    if (CRuntimeClass::FromName("CKTTaskPaneMiniFrameWnd") == nullptr)
        CRuntimeClass::Register(RUNTIME_CLASS(CKTTaskPaneMiniFrameWnd));
}

// The tasks pane's layout: header and footer, the navigation strip, the
// scroll bar or scroll areas, then the active page's captions and tasks in
// rows of one step; and scrolling by request, wheel, pan, auto-scroll and
// to show the focused item.
#include <algorithm>
#include <cstdlib>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// One wheel notch as Windows reports it; OnMouseWheel turns a delta into rows by dividing by this.
constexpr int kTasksWheelNotch = 120;
constexpr int kSeparatorMinHeight = 10;
constexpr int kToolBoxCaptionPadding = 5;
constexpr int kToolBoxCaptionHeight = 18;
// Moves made with these flags change neither the z-order nor the activation, so a relayout cannot
// take the focus from a task or lift one window over another.
constexpr UINT kTasksQuietMove = SWP_NOZORDER | SWP_NOACTIVATE;

}  // namespace

int CKTTasksPane::PaneScale(int value) const { return globalUtils.ScaleIntForWindow(value, GetSafeHwnd()); }

BOOL CKTTasksPane::IsRemoteSession() const { return ::GetSystemMetrics(SM_REMOTESESSION) != 0; }

// Reads the current look on each call, so a change of look takes effect at the next layout without
// a cached copy to refresh. The array is indexed directly by Metric, so its entries must stay in
// the order of that enum; a new metric needs its value at the matching place.
int CKTTasksPane::LookMetric(Metric metric) const
{
    const CKTVisualManager& look = *CKTVisualManager::Current();
    const int values[kMetricCount] = {
        look.m_nTasksPaneVertMargin,          look.m_nTasksPaneHorzMargin,       look.m_nTasksPaneGroupVertOffset,
        look.m_nTasksPaneGroupCaptionHeight,  look.m_nTasksPaneGroupCaptionHorzOffset,
        look.m_nTasksPaneGroupCaptionVertOffset, look.m_nTasksPaneTaskHorzOffset, look.m_nTasksPaneIconHorzOffset,
        look.m_nTasksPaneIconVertOffset,      look.m_nTasksPaneTaskVertSpacing,  look.m_nTasksPaneGroupTaskSpacing};
    return values[metric];
}

// A stored -1 means "not set": the look's value is then used, scaled for the window's DPI. A value
// set on the pane is returned exactly as stored, so whoever sets it gives it in final pixels. A
// set value of 0 counts as set.
int CKTTasksPane::ResolvedMetric(Metric metric) const
{
    return m_metrics[metric] != -1 ? m_metrics[metric] : PaneScale(LookMetric(metric));
}

// ---- outer layout ----

void CKTTasksPane::AdjustLayout(BOOL repositionTasks, BOOL redrawNow)
{
    // The order of the steps matters: header, footer and navigation take their strips off the
    // client rectangle first, the rest becomes m_rectTasks, UpdateScrollInfo measures the content
    // against it, and only then can the scroll bar or the scroll areas be placed.
    if (GetSafeHwnd() == nullptr) return;
    CRect rect;
    GetClientRect(rect);
    const int header = WindowHeight(m_hwndHeader);
    if (header > 0) {
        ::SetWindowPos(m_hwndHeader, nullptr, rect.left, rect.top, rect.Width(), header, kTasksQuietMove);
        rect.top += header;
    }
    const int footer = WindowHeight(m_hwndFooter);
    if (footer > 0) {
        rect.bottom -= footer;
        ::SetWindowPos(m_hwndFooter, nullptr, rect.left, rect.bottom, rect.Width(), footer, kTasksQuietMove);
    }
    if (IsToolBox() && !IsInMultiPaneFrame()) {
        rect.DeflateRect(1, 0);
        if (m_bScrollButtonsDrawnByPane) rect.DeflateRect(0, 1);
    }
    // The strips' old rectangles are kept so that, without redrawNow, only those that changed are
    // invalidated at the end.
    const CRect oldNavigation = m_rectNavigation;
    LayOutNavigation(rect);

    m_rectTasks = rect;
    const int w = globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CXHSCROLL);
    BOOL narrowed = FALSE, repositioned = FALSE;
    // The height of wrapped text depends on the width, so the room for the scroll bar is taken
    // before measuring. Whether a bar is needed is guessed from the scroll range of the previous
    // layout; the branches below correct a wrong guess in either direction.
    if (!m_bUseScrollButtons && (m_bWrapTasks || m_bWrapLabels) && m_nScrollMax >= 1) {
        m_rectTasks.right -= w;
        narrowed = TRUE;
        ReposTasks(FALSE);
        repositioned = TRUE;
    }
    UpdateScrollInfo();
    if (m_wndScrollVert.GetSafeHwnd() != nullptr) {
        if (m_bUseScrollButtons) {
            m_wndScrollVert.ShowWindow(SW_HIDE);
        } else if (m_nScrollMax < 1) {
            // The guess was wrong: the content now fits without a bar. The width is given back and
            // the tasks are laid out again, or they would stay wrapped to the narrower area.
            if (narrowed) {
                m_rectTasks.right += w;
                ReposTasks(FALSE);
                repositioned = TRUE;
            }
            m_wndScrollVert.ShowWindow(SW_HIDE);
        } else {
            // The bar is needed but its room has not been taken yet, either because nothing wraps
            // or because the previous layout had no scroll range.
            if (!narrowed) {
                m_rectTasks.right -= w;
                ReposTasks(FALSE);
                repositioned = TRUE;
            }
            m_wndScrollVert.SetWindowPos(nullptr, m_rectTasks.right, m_rectTasks.top, w, m_rectTasks.Height(),
                                         kTasksQuietMove | SWP_SHOWWINDOW);
        }
    }

    const CRect oldUp = m_rectScrollUp, oldDown = m_rectScrollDown;
    // Both areas start out empty and stay so in scroll bar mode; PlaceScrollButtons hides the
    // button of an empty area, and the auto-scroll timer stops on one.
    m_rectScrollUp.SetRectEmpty();
    m_rectScrollDown.SetRectEmpty();
    if (m_bUseScrollButtons) {
        const int extra = m_bScrollButtonsDrawnByPane ? 1 : 0;
        // An area exists only while there is something to scroll to on its side, and its strip
        // comes off m_rectTasks. This relies on the position UpdateScrollInfo has just clamped.
        if (m_nScrollPos > 0) {
            m_rectScrollUp = CRect(m_rectTasks.left, m_rectTasks.top + extra, m_rectTasks.right,
                                   m_rectTasks.top + extra + m_nScrollButtonHeight);
            m_rectTasks.top = m_rectScrollUp.bottom;
        }
        // The largest position is m_nScrollMax - m_nScrollPage + 1, so this test fails exactly
        // there. With a maximum of 19 and a page of 9 the area shows up to position 10 and goes at
        // 11.
        if (m_nScrollPos <= m_nScrollMax - m_nScrollPage && m_nScrollMax > 0) {
            m_rectScrollDown = CRect(m_rectTasks.left, m_rectTasks.bottom - extra - m_nScrollButtonHeight,
                                     m_rectTasks.right, m_rectTasks.bottom - extra);
            m_rectTasks.bottom = m_rectScrollDown.top;
        }
    }
    // ReposTasks may already have placed the buttons, but from the areas of the previous layout;
    // this call uses the new ones.
    PlaceScrollButtons();
    // A layout already done above is still good: it happens only in scroll bar mode, where
    // m_rectTasks has not changed since.
    if (repositionTasks && !repositioned) ReposTasks(FALSE);

    if (redrawNow) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    BOOL invalidated = FALSE;
    const auto refresh = [&](const CRect& before, const CRect& after) {
        if (before == after) return;
        InvalidateRect(before);
        InvalidateRect(after);
        invalidated = TRUE;
    };
    refresh(oldNavigation, m_rectNavigation);
    refresh(oldUp, m_rectScrollUp);
    refresh(oldDown, m_rectScrollDown);
    if (invalidated) UpdateWindow();
}

// Works out range, page and position in rows of m_nRowStep. It calls ReposTasks in measuring mode,
// which moves nothing, so the caller still has to lay out the tasks for the position set here.
void CKTTasksPane::UpdateScrollInfo()
{
    // The row step is 0 until ReposTasks has run once with a group and a non-empty area, so this
    // also guards the divisions below.
    if (m_nRowStep == 0) {
        m_nScrollMax = m_nScrollPage = m_nScrollPos = 0;
    } else {
        // Only the rows the tasks rectangle shows count: the navigation strip
        // above it takes nothing from the content, so the last rows of a long
        // page scroll into view with the strip shown.
        int h = m_rectTasks.Height();
        // In button mode one button's height is held back from the visible height, since a scroll
        // area will cover that much of the tasks.
        if (m_bUseScrollButtons) h -= m_nScrollButtonHeight + 1;
        m_nScrollPage = h / m_nRowStep - 1;
        const int content = ReposTasks(TRUE);
        // Content that fits, or a measurement of 0, clears the whole range, and a maximum of 0 is
        // what the other methods take as "nothing to scroll".
        if (content != 0 && h < content) {
            m_nScrollMax = content / m_nRowStep - 1;
        } else {
            m_nScrollPage = m_nScrollPos = m_nScrollMax = 0;
        }
    }
    // The extra row makes up for the remainders lost in the divisions. With a row step of 16, a
    // visible height of 160 and content of 335, the page is 9 and the maximum 19, so the limit is
    // 11: 11 * 16 + 160 = 336, just enough to reach 335. The outer max keeps the position from
    // going below 0.
    m_nScrollPos = std::max(0, std::min(m_nScrollPos, m_nScrollMax - m_nScrollPage + 1));
    if (m_wndScrollVert.GetSafeHwnd() == nullptr) return;
    if (!m_bUseScrollButtons) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = m_nScrollMax;
        info.nPage = UINT(std::max(0, m_nScrollPage));
        info.nPos = m_nScrollPos;
        m_wndScrollVert.SetScrollInfo(&info, TRUE);
        m_wndScrollVert.EnableScrollBar(m_nScrollMax > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    } else {
        m_wndScrollVert.EnableScrollBar(ESB_DISABLE_BOTH);
    }
}

// Matches the two button windows to the scroll areas. It can run several times in one layout, from
// AdjustLayout and from PlaceHostedWindows, so it must give the same result when repeated.
void CKTTasksPane::PlaceScrollButtons()
{
    const struct {
        CKTTasksPaneScrollButton* button;
        const CRect* area;
        int direction;
    } buttons[] = {{&m_wndScrollUp, &m_rectScrollUp, -1}, {&m_wndScrollDown, &m_rectScrollDown, 1}};
    for (const auto& entry : buttons) {
        CKTTasksPaneScrollButton& button = *entry.button;
        if (button.GetSafeHwnd() == nullptr) continue;
        // The windows are used only when the pane does not draw the buttons itself; otherwise they
        // are hidden and lose their highlight, so they don't come back lit.
        if (m_bScrollButtonsDrawnByPane || !m_bUseScrollButtons || entry.area->IsRectEmpty()) {
            button.ShowWindow(SW_HIDE);
            button.SetHighlighted(FALSE);
            continue;
        }
        const CRect& area = *entry.area;
        button.SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), kTasksQuietMove | SWP_SHOWWINDOW);
        button.SetHighlighted(m_nAutoScroll == entry.direction);
        button.RedrawWindow();
    }
    // Header and footer go to the top of the z-order, so that a hosted window scrolled partly
    // under them does not cover them.
    for (HWND window : {m_hwndHeader, m_hwndFooter}) {
        if (window == nullptr || !::IsWindow(window)) continue;
        ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::SetWindowLongA(window, GWL_STYLE, ::GetWindowLongA(window, GWL_STYLE) | WS_CLIPSIBLINGS);
    }
}

// ---- inner layout ----

int CKTTasksPane::CaptionHeightOf(CDC& dc, const CKTTasksPaneGroup& group, BOOL captions) const
{
    // A height of 0 means that the group has no caption: it is unnamed, not shown, or captions are
    // off for this layout.
    if (group.m_strName.IsEmpty() || !group.m_bIsShown || !captions) return 0;
    CFont* old = dc.SelectObject(&globalUtils.GetBoldFont(GetSafeHwnd()));
    CRect text(0, 0, std::max(1, m_rectTasks.Width()), 0);
    dc.DrawText(group.m_strName, text, DT_CALCRECT | DT_SINGLELINE);
    dc.SelectObject(old);
    int padding = m_metrics[kCaptionTextPadding] != -1 ? m_metrics[kCaptionTextPadding] : LookMetric(kCaptionTextPadding);
    int minimum = ResolvedMetric(kCaptionHeight);
    if (IsToolBox()) {
        padding = std::max(padding, kToolBoxCaptionPadding);
        // The tool box has its own minimum height, but only while the pane has no caption height
        // set; a set value wins.
        if (m_metrics[kCaptionHeight] == -1) minimum = PaneScale(kToolBoxCaptionHeight);
    }
    return std::max(minimum, text.Height() + padding);
}

// Places one task at v and moves v past it. With measure set, v and first advance just the same
// but no rectangle is written, so both modes must take the same steps or the scroll range will not
// match the layout. The flag first is TRUE at the start of a group and after a visible window
// task, and FALSE after a text task, which has already added its own gap below.
void CKTTasksPane::LayOutTask(CDC& dc, CKTTasksPaneTask& task, const CRect& area, int& v, BOOL& first, BOOL measure)
{
    const CSize inset = GetTasksInset();
    const int horzInset = m_bUseLookInsets ? ResolvedMetric(kTaskHorzInset) : inset.cx;
    const int vertOffset = m_bUseLookInsets ? ResolvedMetric(kTaskVertOffset) : inset.cy;
    if (task.m_hwndTask != nullptr) {
        // With a window 20 high, an offset of 4 and v at 100, the window starts at 104 and v ends
        // at 128, before ReposTasks adds the spacing between tasks.
        if (first && task.m_bVisible) v += vertOffset;
        if (!measure) {
            CRect rect(area.left, v, area.right, v + (task.m_bVisible ? task.m_nWindowHeight : 0));
            // When the pane draws the buttons, a window is cut to the tasks area, because a child
            // window would otherwise cover them. The layout still advances by the full height, as
            // v is not touched by the cut.
            if (m_bScrollButtonsDrawnByPane) {
                rect.top = std::max<int>(rect.top, m_rectTasks.top + 1);
                rect.bottom = std::min<int>(rect.bottom, m_rectTasks.bottom);
            }
            rect.DeflateRect(horzInset, 0);
            // The width is limited to the room available, then 1 aligns left, 2 right and other
            // non-zero values centre. A window 80 wide in a room of 200 is centred by moving its
            // left edge 60.
            if (task.m_nWindowAlign != 0 && task.m_nWindowWidth > 0) {
                const int g = std::min<int>(task.m_nWindowWidth, rect.Width());
                if (task.m_nWindowAlign == 1) rect.right = rect.left + g;
                else if (task.m_nWindowAlign == 2) rect.left = rect.right - g;
                else rect.left += (rect.Width() - g) / 2, rect.right = rect.left + g;
            }
            // The call below passes how far the top was cut off. With v at 30 and the tasks area
            // starting at 40, the top becomes 41 and the value is 11; a window with nothing left
            // to show passes 0.
            task.m_rect = rect;
            if (m_bScrollButtonsDrawnByPane)
                OnWindowTaskMoved(task.m_hwndTask, rect.IsRectEmpty() ? 0 : rect.top - v);
        }
        if (task.m_bVisible) {
            v += task.m_nWindowHeight + vertOffset;
            first = TRUE;
        }
        return;
    }
    if (!task.m_bVisible) {
        if (!measure) task.m_rect.SetRectEmpty();
        return;
    }
    if (first) v += ResolvedMetric(kTaskVertOffset) + ResolvedMetric(kTaskSpacing);
    // A task with a command and a label without one follow separate wrap settings.
    const BOOL wrap = task.m_uiCommandID != 0 ? m_bWrapTasks : m_bWrapLabels;
    const int left = area.left + horzInset, right = std::max(left, area.right - horzInset);
    int textHeight = 0;
    if (!task.m_strName.IsEmpty()) {
        const int textLeft = m_sizeIcon.cx + ResolvedMetric(kIconTextGap);
        CRect text(0, 0, std::max(1, right - left - textLeft), 0);
        const CFont* font = wrap ? &m_fontUnderline : (task.m_bIsBold ? &m_fontBold : nullptr);
        // The fallback to the task font covers plain text as well as derived fonts that do not
        // exist yet.
        const HGDIOBJ handle = font != nullptr && font->GetSafeHandle() != nullptr ? font->GetSafeHandle()
                                                                                    : HGDIOBJ(TaskFontHandle());
        const HGDIOBJ old = dc.SelectObject(handle);
        dc.DrawText(task.m_strName, text, DT_CALCRECT | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
        dc.SelectObject(old);
        textHeight = text.Height();
    }
    // The row is as tall as the largest of minimum, icon and text, so a wrapped text makes it grow
    // while a short one keeps the icon whole.
    int height = std::max({ResolvedMetric(kTaskMinHeight), int(m_sizeIcon.cy), textHeight});
    if (task.m_bIsSeparator) height = std::max(height, kSeparatorMinHeight);
    if (!measure) task.m_rect = CRect(left, v, right, v + height);
    v += height + ResolvedMetric(kTaskVertOffset);
    first = FALSE;
}

HFONT CKTTasksPane::TaskFontHandle() const
{
    return m_hFont != nullptr ? m_hFont
                              : static_cast<HFONT>(globalUtils.GetDefaultGuiFont(GetSafeHwnd()).GetSafeHandle());
}

// Walks the groups of the active page from top to bottom. Measuring leaves rectangles and windows
// alone but still updates m_nRowStep. It returns 0 when there are no groups or no room, which
// UpdateScrollInfo takes as nothing to scroll.
int CKTTasksPane::ReposTasks(BOOL measureOnly)
{
    if (IsRemoteSession()) m_bAnimationEnabled = FALSE;
    const CKTTasksPanePage* page = GetActivePagePtr();
    if (GetSafeHwnd() == nullptr || m_groups.empty() || m_rectTasks.Height() <= 0 || m_rectTasks.Width() <= 0)
        return 0;
    const int vertMargin = ResolvedMetric(kVertMargin);
    const int spacing = ResolvedMetric(kGroupSpacing);
    const int taskSpacing = ResolvedMetric(kTaskSpacing);
    CRect area = m_rectTasks;
    area.DeflateRect(ResolvedMetric(kHorzMargin), vertMargin);

    CClientDC dc(this);
    const HGDIOBJ oldFont = dc.SelectObject(HGDIOBJ(TaskFontHandle()));
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    // One scroll position equals this many pixels, whatever the height of a single task, so a tall
    // task scrolls by in several steps.
    m_nRowStep = std::max<int>(m_sizeIcon.cy, metrics.tmHeight);
    // The layout starts above the area by the scrolled distance; rows scrolled out simply get
    // coordinates above its top.
    int y = area.top - m_nRowStep * m_nScrollPos;

    BOOL captions = TRUE;
    if (m_bHideSingleGroupCaption)
        captions = std::count_if(m_groups.begin(), m_groups.end(), [](const auto& g) { return g->m_bIsShown; }) > 1;

    for (const auto& owned : m_groups) {
        CKTTasksPaneGroup& group = *owned;
        if (group.m_pPage != page) continue;
        const int c = CaptionHeightOf(dc, group, captions);
        // An icon taller than the caption needs room above it: a 32 pixel icon with a 20 pixel
        // caption moves the caption down by 12. An icon too wide for the area gets no room.
        if (group.m_hIcon != nullptr && group.m_sizeIcon.cx < area.Width() - c && group.m_bIsShown &&
            c < group.m_sizeIcon.cy)
            y += group.m_sizeIcon.cy - c;
        const int b = y + c;
        if (!measureOnly) {
            if (group.m_bIsShown) group.m_rect = CRect(area.left, y, area.right, b);
            else group.m_rect.SetRectEmpty();
        }
        const BOOL animating = m_bAnimationEnabled && &group == m_pAnimatedGroup && m_nAnimatedHeight > 0;
        // An unnamed group has no caption to open it with, so it is never treated as collapsed. A
        // group in the middle of its animation takes the normal path, so that its tasks can be cut
        // to the current height.
        if (m_bGroupsCollapsible && !group.m_strName.IsEmpty() && (group.m_bIsCollapsed || !group.m_bIsShown) &&
            !animating) {
            if (!measureOnly) LayOutCollapsed(group, area, b);
            y = b + spacing;
            continue;
        }
        int v = b;
        BOOL first = TRUE;
        const int limit = b + std::max(0, m_nAnimatedHeight);
        for (const auto& task : group.m_lstTasks) {
            LayOutTask(dc, *task, area, v, first, measureOnly);
            v += taskSpacing;
            // During the animation the group ends at limit. The task that crosses it is cut there,
            // and v is set back to limit, so later tasks get no height and the groups below follow
            // the moving edge.
            if (m_bAnimationEnabled && &group == m_pAnimatedGroup && v > limit) {
                if (!measureOnly) task->m_rect.bottom = std::max<int>(task->m_rect.top, limit - 1);
                v = limit;
            }
        }
        if (!measureOnly) group.m_rectGroup = CRect(area.left, b, area.right, v);
        // MeasureGroupHeight needs only this group's height, so the walk ends here, after putting
        // back the font.
        if (&group == m_pMeasuredGroup) {
            dc.SelectObject(oldFont);
            return v - b;
        }
        y = v + spacing;
    }
    dc.SelectObject(oldFont);
    if (!measureOnly) {
        // Docking changes task rectangles, so it must come before the windows are placed. It
        // applies only when nothing scrolls, as only then is there free space below the last
        // group.
        if (m_nScrollMax == 0) DockLastGroupAtBottom(area);
        PlaceHostedWindows();
    }
    // Adding the scrolled distance back makes the result the same at every scroll position. The
    // spacing after the last group is replaced by the bottom margin.
    return m_nScrollPos * m_nRowStep + y - spacing + vertMargin;
}

// Gives a collapsed group an area without height. In a tool box the window tasks still get a
// rectangle under the caption, which PlaceHostedWindows uses to position them while hidden; other
// tasks get an empty one.
void CKTTasksPane::LayOutCollapsed(CKTTasksPaneGroup& group, const CRect& area, int b)
{
    group.m_rectGroup = CRect(area.left, b - 1, area.right, b - 1);
    const CSize inset = GetTasksInset();
    const int horzInset = m_bUseLookInsets ? ResolvedMetric(kTaskHorzInset) : inset.cx;
    for (const auto& task : group.m_lstTasks) {
        if (task->m_hwndTask == nullptr || !IsToolBox()) {
            task->m_rect.SetRectEmpty();
            continue;
        }
        int top = b;
        if (m_bScrollButtonsDrawnByPane) top = std::max<int>(top, m_rectTasks.top + 1);
        int bottom = top + (task->m_bVisible ? task->m_nWindowHeight : 0);
        if (m_bScrollButtonsDrawnByPane) bottom = std::min<int>(bottom, m_rectTasks.bottom);
        task->m_rect = CRect(area.left + horzInset, top, area.right - horzInset, std::max(top, bottom));
    }
}

// Moves the page's last group down to the bottom margin if it is marked for that. If the area ends
// at 400 and the group at 300, caption, visible tasks and group area all move by 100. A group
// without visible tasks, or one that already reaches the bottom, stays.
void CKTTasksPane::DockLastGroupAtBottom(const CRect& area)
{
    const CKTTasksPanePage* page = GetActivePagePtr();
    CKTTasksPaneGroup* last = nullptr;
    for (const auto& group : m_groups)
        if (group->m_pPage == page) last = group.get();
    if (last == nullptr || !last->m_bIsBottom) return;
    const bool anyVisible = std::any_of(last->m_lstTasks.begin(), last->m_lstTasks.end(),
                                        [](const auto& t) { return t->m_bVisible; });
    const int dy = area.bottom - last->m_rectGroup.bottom;
    if (!anyVisible || dy <= 0) return;
    for (const auto& task : last->m_lstTasks)
        if (task->m_bVisible) task->m_rect.OffsetRect(0, dy);
    last->m_rect.OffsetRect(0, dy);
    last->m_rectGroup.OffsetRect(0, dy);
}

// Carries the task rectangles over to the real windows, so it must run after every rectangle is
// final. Handles of windows that no longer exist are skipped.
void CKTTasksPane::PlaceHostedWindows()
{
    const CKTTasksPanePage* page = GetActivePagePtr();
    BOOL handled = FALSE;
    for (const auto& group : m_groups) {
        if (group->m_pPage != page) continue;
        const BOOL animating = group.get() == m_pAnimatedGroup && m_nAnimatedHeight > 0;
        const BOOL hides = ((m_bGroupsCollapsible && group->m_bIsCollapsed && !group->m_strName.IsEmpty()) ||
                            !group->m_bIsShown) &&
                           !animating;
        for (const auto& task : group->m_lstTasks) {
            const HWND window = task->m_hwndTask;
            if (window == nullptr || !::IsWindow(window)) continue;
            handled = TRUE;
            const CRect& rect = task->m_rect;
            if (hides || !task->m_bVisible || rect.IsRectEmpty()) {
                if (IsToolBox())
                    ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), kTasksQuietMove);
                ::ShowWindow(window, SW_HIDE);
                continue;
            }
            ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), kTasksQuietMove);
            ::ShowWindow(window, SW_SHOWNOACTIVATE);
        }
    }
    // Moving or showing windows can disturb the buttons, header and footer, so they are set again,
    // but only if the page has hosted windows.
    if (handled) PlaceScrollButtons();
}

// Gives the height a group has, or would have, when open. An open group answers from its last
// layout. A collapsed one is opened for a single measuring pass and closed again, so nothing moves
// on screen; m_pMeasuredGroup must go back to null, or later layouts would stop at this group.
int CKTTasksPane::MeasureGroupHeight(CKTTasksPaneGroup* group)
{
    if (group == nullptr) return 0;
    if (!group->m_bIsCollapsed) return group->m_rectGroup.Height();
    m_pMeasuredGroup = group;
    group->m_bIsCollapsed = FALSE;
    const int height = ReposTasks(TRUE);
    group->m_bIsCollapsed = TRUE;
    m_pMeasuredGroup = nullptr;
    return height;
}

// ---- scrolling ----

void CKTTasksPane::ScrollTasks(UINT code, int position)
{
    int target = m_nScrollPos;
    switch (code) {
    case SB_LINEUP: target = m_nScrollPos - 1; break;
    case SB_LINEDOWN: target = m_nScrollPos + 1; break;
    case SB_PAGEUP: target = m_nScrollPos - m_nScrollPage; break;
    case SB_PAGEDOWN: target = m_nScrollPos + m_nScrollPage; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: target = position; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = m_nScrollMax; break;
    default: return;
    }
    // The same limit as in UpdateScrollInfo, so SB_BOTTOM may ask for m_nScrollMax and a page step
    // may overshoot. Returning when the position does not change avoids a needless redraw at
    // either end.
    target = std::max(0, std::min(target, m_nScrollMax - m_nScrollPage + 1));
    if (target == m_nScrollPos) return;
    ClearHotAndPressed(TRUE);
    m_nScrollPos = target;
    if (m_wndScrollVert.GetSafeHwnd() != nullptr) m_wndScrollVert.SetScrollPos(m_nScrollPos, TRUE);
    AdjustLayout(TRUE, TRUE);
}

void CKTTasksPane::OnVScroll(UINT code, UINT position, CScrollBar*) { ScrollTasks(code, int(position)); }

// A started notch counts as a whole one: a delta of 120 gives one row, 150 gives two and 30 gives
// one. While a popup menu is active the wheel is swallowed without scrolling.
BOOL CKTTasksPane::OnMouseWheel(UINT, short delta, CPoint)
{
    if (CKTPopupMenu::GetActiveMenu() != nullptr) return TRUE;
    if (m_nScrollMax > 0 && delta != 0) {
        const int magnitude = std::abs(int(delta));
        const int lines = magnitude / kTasksWheelNotch + (magnitude % kTasksWheelNotch != 0 ? 1 : 0);
        for (int n = 0; n < lines; ++n) {
            ScrollTasks(delta > 0 ? SB_LINEUP : SB_LINEDOWN);
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
    return TRUE;
}

// Panning works only in button mode. Movement smaller than a row is collected in m_nPanRemainder:
// with a row step of 16, a first pan of 10 pixels scrolls nothing and a second one makes 20, which
// is one row.
BOOL CKTTasksPane::OnGesturePan(POINT previous, POINT current, SIZE& overscroll)
{
    overscroll.cx = overscroll.cy = 0;
    if (!m_bUseScrollButtons || m_nRowStep <= 0) return FALSE;
    m_nPanRemainder += current.y - previous.y;
    const int rows = std::abs(m_nPanRemainder) / m_nRowStep;
    if (rows == 0) return TRUE;
    const int before = m_nScrollPos;
    // A finger moving down pulls the content down: the position goes up.
    ScrollTasks(SB_THUMBPOSITION, m_nScrollPos + (m_nPanRemainder > 0 ? -rows : rows));
    if (m_nScrollPos != before) m_nPanRemainder = 0;
    return TRUE;
}

// Starts auto-scroll when the point enters a scroll area. The timer is not stopped here on
// leaving: the next tick finds no matching direction and ends it.
void CKTTasksPane::TrackAutoScroll(CPoint point)
{
    int direction = 0;
    if (m_rectScrollUp.PtInRect(point)) direction = -1;
    else if (m_rectScrollDown.PtInRect(point)) direction = 1;
    if (direction == m_nAutoScroll) return;
    m_nAutoScroll = direction;
    InvalidateRect(m_rectScrollUp);
    InvalidateRect(m_rectScrollDown);
    m_wndScrollUp.SetHighlighted(direction == -1);
    m_wndScrollDown.SetHighlighted(direction == 1);
    if (direction != 0) SetTimer(kAutoScrollTimer, kAutoScrollPeriod, nullptr);
    UpdateWindow();
}

// Each tick moves one row while the cursor stays over the active area. The position is changed
// without a check because AdjustLayout clamps it through UpdateScrollInfo. At the end of the range
// the area becomes empty, and the next tick stops the timer.
void CKTTasksPane::OnAutoScrollTimer()
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect up = m_rectScrollUp, down = m_rectScrollDown;
    if (!m_bScrollButtonsDrawnByPane) {
        // The windows stand over the areas and take the cursor.
        if (m_wndScrollUp.GetSafeHwnd() != nullptr && m_wndScrollUp.IsWindowVisible()) {
            m_wndScrollUp.GetWindowRect(up);
            ScreenToClient(up);
        }
        if (m_wndScrollDown.GetSafeHwnd() != nullptr && m_wndScrollDown.IsWindowVisible()) {
            m_wndScrollDown.GetWindowRect(down);
            ScreenToClient(down);
        }
    }
    if (m_nAutoScroll == -1 && !m_rectScrollUp.IsRectEmpty() && up.PtInRect(cursor)) {
        --m_nScrollPos;
        AdjustLayout(TRUE, TRUE);
        return;
    }
    if (m_nAutoScroll == 1 && !m_rectScrollDown.IsRectEmpty() && down.PtInRect(cursor)) {
        ++m_nScrollPos;
        AdjustLayout(TRUE, TRUE);
        return;
    }
    KillTimer(kAutoScrollTimer);
    m_nAutoScroll = 0;
    InvalidateRect(m_rectScrollUp);
    InvalidateRect(m_rectScrollDown);
    if (!m_bScrollButtonsDrawnByPane) {
        m_wndScrollUp.SetHighlighted(FALSE);
        m_wndScrollDown.SetHighlighted(FALSE);
        if (m_wndScrollUp.GetSafeHwnd() != nullptr) m_wndScrollUp.Invalidate();
        if (m_wndScrollDown.GetSafeHwnd() != nullptr) m_wndScrollDown.Invalidate();
    }
}

CRect CKTTasksPane::FocusedItemRect() const
{
    if (m_pFocusedTask == nullptr) return m_pFocusedGroupCaption != nullptr ? m_pFocusedGroupCaption->m_rect : CRect();
    CRect item = m_pFocusedTask->m_rect;
    if (m_pFocusedTask->m_hwndTask != nullptr) {
        // A window cut at an edge of the tasks area counts with its full height.
        if (item.top < m_rectTasks.top + 1) item.top = item.bottom - m_pFocusedTask->m_nWindowHeight;
        else if (item.bottom > m_rectTasks.bottom) item.bottom = item.top + m_pFocusedTask->m_nWindowHeight;
    }
    return item;
}

// Scrolls by whole rows until the focused task or caption lies in the tasks area, laying out after
// each move because the item's rectangle is then stale.
void CKTTasksPane::EnsureFocusedVisible()
{
    if (m_pFocusedTask == nullptr && m_pFocusedGroupCaption == nullptr) return;
    // A scroll area that comes or goes moves the tasks again: a few rounds settle it.
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds && m_nRowStep > 0; ++round) {
        const CRect item = FocusedItemRect();
        const int before = m_nScrollPos;
        // Rounds up, so that a part of a row still counts: 17 pixels with a row step of 16 make
        // two rows.
        const auto rowsFor = [&](int pixels) { return (pixels + m_nRowStep - 1) / m_nRowStep; };
        if (item.bottom > m_rectTasks.bottom && item.top > m_rectTasks.top) {
            // The second value keeps the item's top from leaving the area. For an area from 40 to
            // 400 and an item from 60 to 460, the bottom asks for four rows but the top allows
            // only one.
            const int down = std::min(rowsFor(item.bottom - m_rectTasks.bottom), (item.top - m_rectTasks.top) / m_nRowStep);
            m_nScrollPos += std::max(down, 0);
        } else if (item.top < m_rectTasks.top && item.bottom < m_rectTasks.bottom) {
            m_nScrollPos = std::max(0, m_nScrollPos - rowsFor(m_rectTasks.top - item.top));
        }
        // Rounds that moved the position skip the full redraw, except the last, which cuts down
        // flicker while the layout settles.
        AdjustLayout(TRUE, round + 1 == kRounds || m_nScrollPos == before);
        if (m_nScrollPos == before) return;
    }
}

// ---- fonts and DPI ----

void CKTTasksPane::CreateFonts()
{
    // The old fonts must be deleted first, as a CFont that still holds a handle cannot take a new
    // one. One LOGFONT is then changed step by step, so the order matters: bold, bold underlined,
    // then underlined at normal weight.
    m_fontBold.DeleteObject();
    m_fontBoldUnderline.DeleteObject();
    m_fontUnderline.DeleteObject();
    LOGFONT font{};
    ::GetObject(TaskFontHandle(), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&font);
    font.lfUnderline = TRUE;
    m_fontBoldUnderline.CreateFontIndirect(&font);
    font.lfWeight = FW_NORMAL;
    m_fontUnderline.CreateFontIndirect(&font);
}

LRESULT CKTTasksPane::OnSetFont(WPARAM wParam, LPARAM)
{
    m_hFont = reinterpret_cast<HFONT>(wParam);
    // Detach lets go of the previous handle without deleting it, since a font passed by WM_SETFONT
    // belongs to its sender. The derived fonts are rebuilt before the layout, which measures with
    // them.
    m_fontTask.Detach();
    if (m_hFont != nullptr) m_fontTask.Attach(m_hFont);
    CreateFonts();
    AdjustLayout(TRUE, TRUE);
    return 0;
}

LRESULT CKTTasksPane::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(TaskFontHandle()); }

LRESULT CKTTasksPane::OnRelayout(WPARAM, LPARAM)
{
    AdjustLayout(TRUE, TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return 0;
}

LRESULT CKTTasksPane::OnDpiChangedAfterParent(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CKTDockingControlBar::OnDpiChangedAfterParent(wParam, lParam);
    const int newDpi = globalUtils.GetWindowDpi(GetSafeHwnd());
    // The first call, with no DPI stored, only records it. Window heights are kept in pixels and
    // so are scaled by the ratio and rounded: 25 at 96 DPI becomes 38 at 144.
    if (m_nDpi > 0 && newDpi > 0 && newDpi != m_nDpi) {
        for (const auto& group : m_groups)
            for (const auto& task : group->m_lstTasks)
                if (task->m_hwndTask != nullptr && task->m_nWindowHeight > 0)
                    task->m_nWindowHeight = int(double(newDpi) / m_nDpi * task->m_nWindowHeight + 0.5);
        m_nScrollButtonHeight = CMenuGlyphsHeight() + 2;
        // Posted rather than sent, so it is handled after this method has stored the new DPI.
        PostMessage(WM_USER + 1);
    }
    m_nDpi = newDpi;
    return result;
}

// A changed setting can alter the scroll bar width or the fonts, both of which the layout reads
// again.
void CKTTasksPane::OnSettingChange(UINT, LPCSTR) { AdjustLayout(TRUE, TRUE); }

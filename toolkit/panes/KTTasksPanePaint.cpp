// The tasks pane's painting: background, captions, task areas and tasks
// through the look, with hot and focus states, badges and the pane-drawn
// scroll areas, double-buffered.
#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/graphics/KTToolBarImages.h"
#include "toolkit/panes/KTTasksPane.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTCommandManager.h"
#include "toolkit/toolbars/KTToolbarButton.h"

void CKTTasksPane::OnPaint()
{
    CKTPaintDC dc(this);
    DoPaint(&dc);
}

void CKTTasksPane::DoPaint(CDC* target)
{
    CRect client;
    GetClientRect(client);
    // Everything is drawn into memory and reaches the target when this object goes out of scope,
    // which avoids flicker.
    CKTMemDC memory(*target, client);
    CDC& dc = memory.GetDC();
    CRect content = client;
    content.top += std::min(client.Height(), WindowHeight(m_hwndHeader));
    // The footer is limited to what the header left. In a client 100 high, a header of 80 and a
    // footer of 40 leave the content empty at 80, never inverted.
    content.bottom -= std::min(content.Height(), WindowHeight(m_hwndFooter));
    const BOOL framed = IsToolBox() && !IsInMultiPaneFrame();
    if (framed) content.DeflateRect(1, 1);
    // Tasks are drawn before the header and footer bands, which then cover whatever spilled past
    // the content, such as the background DrawTasks extends beyond it.
    DrawTasks(&dc, content);
    if (content.top > client.top) dc.FillRect(CRect(client.left, client.top, client.right, content.top), &globalData.brBtnFace);
    if (content.bottom < client.bottom)
        dc.FillRect(CRect(client.left, content.bottom, client.right, client.bottom), &globalData.brBtnFace);
    if (framed) {
        CRect border = content;
        border.InflateRect(1, 1);
        // The frame uses the pixel taken off each side above, and comes last so that the band
        // fills do not cover it.
        CKTVisualManager::Current()->DrawTasksPaneFrame(&dc, this, border);
    }
}

int CKTTasksPane::WindowHeight(HWND window)
{
    if (window == nullptr || !::IsWindow(window)) return 0;
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

void CKTTasksPane::DrawBackground(CDC* dc, CRect rect) { CKTVisualManager::Current()->FillWithWindowBrush(dc, rect); }

// Does nothing by default, so groups show the pane's background.
void CKTTasksPane::DrawGroupBackground(CDC*, CKTTasksPaneGroup*) {}

void CKTTasksPane::DrawFocusTask(CDC* dc, CKTTasksPaneTask* task)
{
    if (task != nullptr) CKTVisualManager::Current()->DrawTasksPaneFocus(dc, task->m_rect);
}

void CKTTasksPane::DrawFocusCaption(CDC* dc, CKTTasksPaneGroup* group)
{
    if (group != nullptr) CKTVisualManager::Current()->DrawTasksPaneFocus(dc, group->m_rect);
}

void CKTTasksPane::DrawTaskBadge(CDC* dc, CKTTasksPaneTask*, CRect rect, int count, COLORREF color)
{
    CKTVisualManager::Current()->DrawBadge(dc, rect, count, color);
}

CImageList* CKTTasksPane::DisabledImages()
{
    // The gray copy is built on first need and then reused. Code that changes m_images must also
    // drop m_imagesDisabled, or disabled tasks keep the old pictures. If no copy can be made, the
    // normal images are used.
    if (m_imagesDisabled.GetSafeHandle() == nullptr && m_images.GetSafeHandle() != nullptr) {
        CKTToolBarImages strip;
        if (strip.LoadFromImageList(m_images)) {
            strip.MakeGrayscale();
            strip.ExportToImageList(m_imagesDisabled);
        }
    }
    return m_imagesDisabled.GetSafeHandle() != nullptr ? &m_imagesDisabled : &m_images;
}

void CKTTasksPane::DrawCaptionOf(CDC* dc, CKTTasksPaneGroup& group)
{
    if (group.m_rect.IsRectEmpty()) return;
    // In a toolbox the look draws the caption's focus; otherwise DrawTasks adds it through
    // DrawFocusCaption.
    const BOOL focused = IsToolBox() && &group == m_pFocusedGroupCaption;
    CKTVisualManager::Current()->DrawTasksPaneGroup(dc, &group, &group == m_pHotGroupCaption, focused,
                                                    m_bGroupsCollapsible);
}

void CKTTasksPane::DrawTask(CDC* dc, CKTTasksPaneTask& task)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    CRgn clip;
    clip.CreateRectRgnIndirect(task.m_rect);
    // Clipping to the task keeps long text, the badge and the drawing hooks from running into
    // neighbours. It is lifted at the end of this method.
    dc->SelectClipRgn(&clip);
    CImageList* images = task.m_bEnabled ? &m_images : DisabledImages();
    // A FALSE answer from the hook skips only the look's drawing; badge, focus and OnAfterDrawTask
    // still follow.
    if (OnBeforeDrawTask(dc, &task))
        look->DrawTasksPaneTask(dc, &task, images->GetSafeHandle() != nullptr ? images : nullptr,
                                &task == m_pHotTask, IsActive() && &task == m_pFocusedTask);
    // Badges belong to commands, so a task without a command ID has none.
    const CKTCommandManager& commands = *TheCommandManager();
    const int count = task.m_uiCommandID != 0 ? commands.GetBadgeCounter(task.m_uiCommandID) : 0;
    if (count > 0) {
        const int side = task.m_rect.Height();
        const int width = std::max<int>(side - 2, CKTToolbarButton::LookBadgeSize(task.m_rect.Size(), GetSafeHwnd()).cx);
        CRect badge = task.m_rect;
        // The badge sits at the right end and never starts left of the task. In a task 20 high it
        // is at least 18 wide, unless the task itself is narrower.
        badge.left = std::max<int>(badge.left, badge.right - width);
        DrawTaskBadge(dc, &task, badge, count, COLORREF(commands.GetBadgeColor(task.m_uiCommandID)));
    }
    if (IsActive() && &task == m_pFocusedTask) DrawFocusTask(dc, &task);
    OnAfterDrawTask(dc, &task);
    dc->SelectClipRgn(nullptr);
}

void CKTTasksPane::DrawTasks(CDC* dc, CRect rect)
{
    CRect background = m_rectTasks;
    // The top moves up with the scroll position so the background scrolls along with the tasks:
    // row step 15 at position 4 starts it 60 pixels higher. The bottom still reaches the end of
    // the visible area.
    background.top = std::min<int>(rect.top, background.top) - m_nRowStep * m_nScrollPos;
    background.bottom = std::max<int>(rect.bottom, background.bottom);
    background.left = rect.left;
    background.right = rect.right;
    DrawBackground(dc, background);
    const CKTTasksPanePage* page = GetActivePagePtr();
    CKTVisualManager* look = CKTVisualManager::Current();
    for (const auto& owned : m_groups) {
        CKTTasksPaneGroup& group = *owned;
        if (group.m_pPage != page) continue;
        // A collapsed group that is still animating takes the full path below, so its tasks stay
        // visible while it moves.
        const BOOL animating = &group == m_pAnimatedGroup && m_nAnimatedHeight > 0;
        const BOOL focusCaption = !IsToolBox() && IsActive() && &group == m_pFocusedGroupCaption;
        // A group without a name has no caption to stand for it, so it is drawn in full even when
        // marked collapsed.
        if (group.m_bIsCollapsed && !group.m_strName.IsEmpty() && !animating) {
            DrawCaptionOf(dc, group);
            if (focusCaption) DrawFocusCaption(dc, &group);
            continue;
        }
        if (!group.m_rectGroup.IsRectEmpty()) DrawGroupBackground(dc, &group);
        DrawCaptionOf(dc, group);
        if (!group.m_rectGroup.IsRectEmpty() && GetTasksInset() != CSize(0, 0))
            look->DrawTasksPaneGroupFrame(dc, group.m_rectGroup, group.m_bIsSpecial, group.m_strName.IsEmpty());
        // Tasks that host a window are skipped, as that window paints itself. An empty rectangle
        // means the task has no place to be drawn.
        for (const auto& task : group.m_lstTasks)
            if (task->m_bVisible && task->m_hwndTask == nullptr && !task->m_rect.IsRectEmpty()) DrawTask(dc, *task);
        if (focusCaption) DrawFocusCaption(dc, &group);
    }
    // Scrolled groups can reach under the navigation strip, so its area is painted over after
    // them.
    if (!m_rectNavigation.IsRectEmpty()) DrawBackground(dc, m_rectNavigation);
    if (!m_bScrollButtonsDrawnByPane || !m_bUseScrollButtons) return;
    // The up area appears only once something is scrolled off the top, while the down area depends
    // on its rectangle alone. The last argument tells the look whether automatic scrolling is
    // running that way: -1 for up, 1 for down.
    if (m_nScrollPos > 0 && !m_rectScrollUp.IsRectEmpty())
        look->DrawTasksPaneScrollButton(dc, m_rectScrollUp, 1, CKTTasksPaneScrollButton::kUpGlyph, m_nAutoScroll == -1);
    if (!m_rectScrollDown.IsRectEmpty())
        look->DrawTasksPaneScrollButton(dc, m_rectScrollDown, 1, CKTTasksPaneScrollButton::kDownGlyph,
                                        m_nAutoScroll == 1);
}

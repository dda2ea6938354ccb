// The 2012 studio look's tasks pane: the dialog background, group captions
// (a tool box's as its buttons, others flat with an expand box) and tasks
// with separators, a focus frame and underlined hot commands.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/panes/KTTasksPaneGroup.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTTasksPaneDrawing.h"
#include "toolkit/themes/KTVisualManagerVS2012.h"

using namespace kttasks;

namespace {

// Draws a tasks pane's background, group captions and tasks, leaving null arguments and special
// colour modes to the XP look. A caption is built from left to right: the expand box and then the
// icon each push the text further in, and the fill chosen first also yields the colour used for
// the box. A task is either a separator line or an icon with text, where a nonzero command ID
// separates clickable commands from plain labels.
constexpr int kExpandBox = 9;
// The box size is scaled for the window's DPI, while this offset and kTextAfterBox are added as
// they stand.
constexpr int kExpandBoxLeft = 6;
constexpr int kTextAfterBox = 12;  // from the caption's left, plus the box
constexpr int kIconLeft = 5;
constexpr int kIconAfterBox = 11;  // from the caption's left, plus the box
constexpr int kIconGap = 5;

}  // namespace

void CKTVisualManagerVS2012::FillWithWindowBrush(CDC* dc, CRect rect)
{
    if (dc == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerXP::FillWithWindowBrush(dc, rect);
        return;
    }
    ktlook::FillWithBrush(dc, rect, m_brDialogBkgnd);
}

void CKTVisualManagerVS2012::DrawTasksPaneGroup(CDC* dc, CKTTasksPaneGroup* group, BOOL highlighted, BOOL selected,
                                                BOOL collapsible)
{
    if (dc == nullptr || group == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerXP::DrawTasksPaneGroup(dc, group, highlighted, selected, collapsible);
        return;
    }
    CWnd* pane = group->m_pPane;
    const HWND window = WindowOf(pane);
    const CKTTasksPaneLookQueries* queries = CKTTasksPaneLookQueries::Of(pane);
    const bool toolBox = queries != nullptr && queries->IsToolBox();
    const CaptionMetrics metrics = CaptionMetricsOf(pane, queries, *this);
    CRect caption = group->m_rect;
    caption.DeflateRect(1, 1);

    COLORREF color;
    if (toolBox) {
        color = FillTasksPaneGroupCaption(dc, caption, highlighted, selected, queries->HasFocus());
    } else {
        ktlook::FillWithBrush(dc, caption, highlighted ? m_brHighlight : m_brDialogBkgnd);
        color = GetTextColorForWindow(pane);
    }

    CRect area = caption;
    int box = 0;
    if (collapsible) {
        box = globalUtils.ScaleIntForWindow(kExpandBox, window);
        const CRect expand(CPoint(caption.left + kExpandBoxLeft, caption.CenterPoint().y - box / 2), CSize(box, box));
        DrawExpandBox(dc, expand, !group->m_bIsCollapsed, color);
        // With an unscaled box of 9 the box spans 6 to 15 from the caption's left and the text
        // area starts at 21.
        area.left = caption.left + kTextAfterBox + box;
    }
    bool iconDrawn = false;
    // The icon is dropped when it would not leave at least a caption height of room beside it, so
    // a narrow pane keeps its text.
    if (!toolBox && group->m_hIcon != nullptr && group->m_sizeIcon.cx < area.Width() - metrics.height) {
        DrawTasksPaneGroupIcon(dc, group, collapsible ? box + kIconAfterBox : kIconLeft, highlighted, selected,
                               collapsible);
        iconDrawn = true;
    }

    COLORREF text = color;
    if (!toolBox) {
        // The first colour that is set wins: the group's hot colour, used just for a highlighted
        // collapsible group, then its text colour, then the look's choice, which is the pane's
        // text colour when collapsed and the link colour when expanded.
        text = highlighted && collapsible ? group->m_clrTextHot : ktlook::kNoColor;
        if (text == ktlook::kNoColor) text = group->m_clrText;
        if (text == ktlook::kNoColor) text = group->m_bIsCollapsed ? color : m_clrHotLinkText;
    }
    CRect textRect = area;
    textRect.left += iconDrawn ? group->m_sizeIcon.cx + kIconGap : metrics.horzOffset;
    textRect.top += metrics.vertOffset;
    // Clamped to the left edge so that a very narrow caption gives an empty rectangle and not an
    // inverted one.
    textRect.right = std::max<int>(textRect.left, area.right - metrics.horzOffset);
    DrawTextIn(dc, group->m_strName, textRect, kCaptionFormat, globalUtils.GetBoldFont(window), text);
}

void CKTVisualManagerVS2012::DrawTasksPaneTask(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot,
                                               BOOL focused)
{
    if (dc == nullptr || task == nullptr || !IsNormalColorMode()) {
        CKTVisualManagerXP::DrawTasksPaneTask(dc, task, icons, hot, focused);
        return;
    }
    const CRect& rect = task->m_rect;
    CWnd* pane = task->m_pGroup != nullptr ? task->m_pGroup->m_pPane : nullptr;
    const HWND window = WindowOf(pane);
    if (task->m_bIsSeparator) {
        const int y = rect.CenterPoint().y;
        // This is the line's thickness, passed as the height of the fill.
        const int width = GetDpiPixelStep(pane);
        dc->FillSolidRect(rect.left, y, rect.Width(), width, m_clrSeparatorDark);
        return;
    }
    if (focused) dc->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarHilite);

    const CKTTasksPaneLookQueries* queries = CKTTasksPaneLookQueries::Of(pane);
    const bool command = task->m_uiCommandID != 0;
    const BOOL wrap = queries == nullptr || (command ? queries->IsWrapTasks() : queries->IsWrapLabels());
    CRect text = rect;
    HIMAGELIST list = icons != nullptr ? icons->GetSafeHandle() : nullptr;
    int iconWidth = 0, iconHeight = 0;
    if (list != nullptr && ::ImageList_GetIconSize(list, &iconWidth, &iconHeight)) {
        if (task->m_nIcon >= 0) {
            // Wrapped text starts at the top, so the icon does too; otherwise it is centred, 2
            // pixels down for a 16 pixel icon in a 20 pixel row.
            const bool top = queries == nullptr || queries->IsWrapTasks();
            const int y = top ? rect.top : rect.top + (rect.Height() - iconHeight) / 2;
            ::ImageList_Draw(list, task->m_nIcon, dc->GetSafeHdc(), rect.left, y, ILD_TRANSPARENT);
        }
        // The indent applies even to a task without an icon, which keeps all texts of the pane
        // aligned.
        text.left += iconWidth + PaneMetric(pane, queries ? queries->GetTasksIconHorzOffset() : -1,
                                            m_nTasksPaneIconHorzOffset);
    }

    // Bold is for labels alone and comes before the hot test, so a bold label is not underlined.
    CFont& font = !command && task->m_bIsBold ? globalUtils.GetBoldFont(window)
                  : hot                        ? globalUtils.GetUnderlineFont(window)
                                               : globalUtils.GetRegularFont(window);
    COLORREF color = hot ? task->m_clrTextHot : task->m_clrText;
    // A colour set on the task wins even when the command is disabled; the grey is a default, not
    // an override.
    if (color == ktlook::kNoColor) {
        if (command && !task->m_bEnabled) color = GetDisabledTextColor();
        else if (command && hot) color = m_clrHotLinkText;
        else color = GetTextColorForWindow(pane);
    }
    DrawTaskText(dc, task->m_strName, text, wrap, font, color);
}

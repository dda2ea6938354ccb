// The native-theme look's tasks pane group captions, group frames and tasks:
// the explorer bar's group heads and expand buttons before Windows 8, flat
// captions with a line after the text from Windows 8 on, and the flat look's
// drawing wherever the explorer bar style is missing.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/panes/KTTasksPaneGroup.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTTasksPaneDrawing.h"
#include "toolkit/themes/KTWinXPVisualManager.h"
#include "toolkit/graphics/MenuGlyphs.h"

using namespace ktlook;
using namespace kttasks;

namespace {

constexpr int kTaskTextColor = 3803;
constexpr int kNormalGroupHead = 8, kSpecialGroupHead = 12;
// Each pair names the action the button offers, not the group's present state: a collapsed group
// shows the expand part.
constexpr int kNormalCollapse = 6, kNormalExpand = 7, kSpecialCollapse = 10, kSpecialExpand = 11;
constexpr int kStateNormal = 1, kStateHot = 2;
constexpr int kGlyphLargeDown = 13, kGlyphLargeRight = 14;
constexpr int kTaskIconMargin = 5;
constexpr int kGlyphPadding = 4;
constexpr int kLineGap = 4;

// Keeps an icon from crowding out the caption: it must be narrower than the group's width less its
// height. In a group 200 wide and 30 high, an icon 169 wide fits and one 170 wide is left out.
bool IconFits(const CKTTasksPaneGroup& group)
{
    return group.m_hIcon != nullptr && group.m_sizeIcon.cx < group.m_rect.Width() - group.m_rect.Height();
}

// The extent depends on the selected font, so the font that will draw the text has to be selected
// for measuring. The old one is put back so that dc does not keep a font it was only lent.
int TextWidth(CDC* dc, const CString& text, CFont& font)
{
    CFont* old = dc->SelectObject(&font);
    const int width = dc->GetTextExtent(text).cx;
    dc->SelectObject(old);
    return width;
}

}  // namespace

// Chooses between the two caption styles. A group without a name draws nothing once the explorer
// bar theme is there.
void CKTWinXPVisualManager::DrawTasksPaneGroup(CDC* dc, CKTTasksPaneGroup* group, BOOL highlighted, BOOL selected,
                                               BOOL collapsible)
{
    if (hThemeExplorerBar == nullptr || dc == nullptr || group == nullptr) {
        CKTVisualManagerXP::DrawTasksPaneGroup(dc, group, highlighted, selected, collapsible);
        return;
    }
    if (group->m_strName.IsEmpty()) return;
    if (globalData.bIsWindows8)
        DrawFlatTasksPaneGroup(dc, *group, highlighted, collapsible);
    else
        DrawStyledTasksPaneGroup(dc, *group, highlighted, selected, collapsible);
}

// Lays the caption out from left to right: x moves past the expand glyph, then the icon, and where
// the text ends decides where the line starts.
void CKTWinXPVisualManager::DrawFlatTasksPaneGroup(CDC* dc, CKTTasksPaneGroup& group, BOOL highlighted,
                                                   BOOL collapsible)
{
    const CaptionLayout layout = CaptionLayoutOf(group, *this);
    const CRect& caption = layout.caption;
    const HWND window = WindowOf(layout.pane);
    auto scaled = [window](int value) { return globalUtils.ScaleIntForWindow(value, window); };

    const COLORREF rest = group.m_clrText != kNoColor ? group.m_clrText : globalData.clrBtnText;
    const COLORREF hot = group.m_clrTextHot != kNoColor ? group.m_clrTextHot : m_clrTaskText;
    // The hot colour needs a collapsible group, since another caption does nothing when clicked.
    COLORREF color = collapsible && highlighted ? hot : rest;
    const bool bold = group.m_bIsSpecial || layout.toolBox;
    // Special groups and toolbox captions are bold. The pane's own bold font is preferred, and the
    // shared one stands in when there are no queries or they give none.
    CFont& font = bold ? FontOr(layout.queries ? layout.queries->GetBoldFont() : nullptr, globalUtils.GetBoldFont(window))
                       : globalUtils.GetRegularFont(window);

    // The face goes down before glyph, icon and text, which would be covered otherwise. For a
    // special group the hot item drawing also returns the text colour to use on it, replacing the
    // one chosen above.
    if (layout.toolBox) {
        CRect face = caption;
        face.DeflateRect(scaled(1), scaled(1));
        if (group.m_bIsSpecial)
            color = DrawMenuHotItem(dc, face, FALSE);
        else
            FillWithBrush(dc, face, globalData.brBarFace);
    }

    int x = caption.left + layout.metrics.horzOffset;
    if (collapsible) {
        // The cell is the glyph with padding on both sides: unscaled, a glyph 9 wide gives 4 + 9 +
        // 4 = 17.
        const CRect cell(caption.left, caption.top, caption.left + 2 * scaled(kGlyphPadding) + CMenuGlyphs::GlyphSize().cx,
                         caption.bottom);
        CMenuGlyphs::DrawCentered(dc, group.m_bIsCollapsed ? kGlyphLargeRight : kGlyphLargeDown, cell,
                                  CMenuGlyphs::kDarkGray);
        // Whichever reaches further right wins, so a small horizontal offset cannot put the text
        // over the glyph.
        x = std::max<int>(x, cell.right);
    }
    if (IconFits(group)) {
        // Centres the icon, measured from the bottom. In a caption from 0 to 30, an icon 16 high
        // starts at 30 - 16 - 7 = 7. One taller than the caption stays on its bottom edge and
        // sticks out at the top.
        const int y = caption.bottom - group.m_sizeIcon.cy - std::max(0, (caption.Height() - group.m_sizeIcon.cy) / 2);
        ::DrawIconEx(dc->GetSafeHdc(), x, y, group.m_hIcon, group.m_sizeIcon.cx, group.m_sizeIcon.cy, 0, nullptr,
                     DI_NORMAL);
        x += group.m_sizeIcon.cx + scaled(kTaskIconMargin);
    }
    DrawTextIn(dc, group.m_strName, CRect(x, caption.top, caption.right, caption.bottom), kCaptionFormat, font, color);

    if (layout.toolBox) return;
    // Must measure with the font used for drawing. Unscaled, text 80 wide at x 20 in a caption
    // from 0 to 200 gives a line from 108 to 196.
    const int lineStart = x + TextWidth(dc, group.m_strName, font) + 2 * scaled(kLineGap);
    const int lineEnd = caption.right - scaled(kLineGap);
    // A long name leaves no room, and then the line is dropped rather than drawn backwards.
    if (lineStart < lineEnd) {
        const int y = (caption.top + caption.bottom) / 2 + 1;
        dc->FillSolidRect(CRect(lineStart, y, lineEnd, y + 1), m_clrSeparator);
    }
}

// Paints the theme's group head, then icon and text on it, and the expand button last.
void CKTWinXPVisualManager::DrawStyledTasksPaneGroup(CDC* dc, CKTTasksPaneGroup& group, BOOL highlighted,
                                                     BOOL selected, BOOL collapsible)
{
    // A copy, because the text rectangle is moved when there is an icon.
    CaptionLayout layout = CaptionLayoutOf(group, *this);
    const CRect caption = layout.caption;
    const BOOL special = group.m_bIsSpecial;
    const int head = special ? kSpecialGroupHead : kNormalGroupHead;
    DrawThemed(hThemeExplorerBar, dc, head, 0, caption);

    // Used when the theme gives no text colour; a special head takes the window colour instead of
    // the task text colour.
    const COLORREF preset = special ? globalData.clrWindow : m_clrTaskText;
    // A colour set on the group itself wins over the theme, for the resting and the hot text
    // alike.
    const COLORREF rest =
        group.m_clrText != kNoColor ? group.m_clrText : ThemeColor(hThemeExplorerBar, head, 0, kTaskTextColor, preset);
    const COLORREF hot = group.m_clrTextHot != kNoColor
                             ? group.m_clrTextHot
                             : ThemeColor(hThemeExplorerBar, head, kStateHot, kTaskTextColor, preset);

    if (IconFits(group)) {
        const int margin = globalUtils.ScaleIntForWindow(kTaskIconMargin, WindowOf(layout.pane));
        DrawTasksPaneGroupIcon(dc, &group, margin, highlighted, selected, collapsible);
        // The text starts after the icon and the same scaled margin that was passed to the icon's
        // drawing.
        layout.text.left = caption.left + group.m_sizeIcon.cx + margin;
    }
    DrawCaptionText(dc, group, layout, collapsible, collapsible && highlighted ? hot : rest,
                    DT_SINGLELINE | DT_END_ELLIPSIS);

    if (!collapsible) return;
    // The button is as wide as metrics.height and sits at the right end: for a height of 25 in a
    // caption from 0 to 200 it covers 175 to 200. In a caption narrower than that it starts at the
    // caption's left edge.
    const CRect button(std::max<int>(caption.left, caption.right - layout.metrics.height), caption.top, caption.right,
                       caption.bottom);
    const int part = special ? (group.m_bIsCollapsed ? kSpecialExpand : kSpecialCollapse)
                             : (group.m_bIsCollapsed ? kNormalExpand : kNormalCollapse);
    DrawThemed(hThemeExplorerBar, dc, part, highlighted ? kStateHot : kStateNormal, button);
}

// Draws something only for a group without a caption before Windows 8, using the group head part
// as its frame. There is no call to the inherited look, so in the other cases nothing appears.
void CKTWinXPVisualManager::DrawTasksPaneGroupFrame(CDC* dc, CRect rect, BOOL special, BOOL noCaption)
{
    if (hThemeExplorerBar == nullptr || globalData.bIsWindows8 || !noCaption || dc == nullptr) return;
    rect.top += 1;
    DrawThemed(hThemeExplorerBar, dc, special ? kSpecialGroupHead : kNormalGroupHead, 0, rect);
}

void CKTWinXPVisualManager::DrawTasksPaneTask(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot,
                                              BOOL selected)
{
    if (hThemeExplorerBar == nullptr || dc == nullptr || task == nullptr) {
        CKTVisualManagerXP::DrawTasksPaneTask(dc, task, icons, hot, selected);
        return;
    }
    const CRect& rect = task->m_rect;
    if (task->m_bIsSeparator) {
        const int y = (rect.top + rect.bottom) / 2;
        // The separator is a slice of the group head one pixel high: a task from 10 to 20 gets it
        // at 15.
        DrawThemed(hThemeExplorerBar, dc, kNormalGroupHead, 0, CRect(rect.left, y, rect.right, y + 1));
        return;
    }
    const CKTTasksPaneLookQueries* queries =
        CKTTasksPaneLookQueries::Of(task->m_pGroup != nullptr ? task->m_pGroup->m_pPane : nullptr);
    // Tasks wrap unless the pane is known and says otherwise; a task without a group has no pane
    // to ask.
    const bool wrapped = queries == nullptr || queries->IsWrapTasks();
    DrawTaskBody(dc, task, icons, hot, {m_clrTaskText, m_clrTaskText, false, wrapped, true}, *this);
}

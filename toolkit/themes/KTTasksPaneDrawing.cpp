// Tasks pane drawing shared by the looks.
#include "toolkit/themes/KTTasksPaneDrawing.h"

#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/panes/KTTasksPaneGroup.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/graphics/MenuGlyphs.h"

using namespace ktlook;

namespace kttasks {

namespace {

constexpr int kExpandBoxSize = 9;
constexpr int kExpandBoxGap = 6;

}  // namespace

// A null pane gives a null handle, so drawing code can pass on a group's pane untested; here the
// handle only picks a DPI and fonts.
HWND WindowOf(CWnd* pane) { return pane != nullptr ? pane->GetSafeHwnd() : nullptr; }

// The pane's value, or the look's default when it has none (-1), scaled to its DPI.
int PaneMetric(CWnd* pane, int own, int fallback) { return globalUtils.ScaleIntForWindow(own != -1 ? own : fallback, WindowOf(pane)); }

// Returns a reference to one of the two fonts, not a copy, so the chosen font must outlive the
// drawing that uses it.
CFont& FontOr(CFont* own, CFont& fallback) { return own != nullptr ? *own : fallback; }

CaptionMetrics CaptionMetricsOf(CWnd* pane, const CKTTasksPaneLookQueries* queries, const CKTVisualManager& look)
{
    // Without queries each value is passed as -1, which selects the look's default. Only -1 counts
    // as unset: an own offset of 0 is kept. The values must stay in the field order of
    // CaptionMetrics.
    return {PaneMetric(pane, queries ? queries->GetGroupCaptionHeight() : -1, look.m_nTasksPaneGroupCaptionHeight),
            PaneMetric(pane, queries ? queries->GetGroupCaptionHorzOffset() : -1,
                       look.m_nTasksPaneGroupCaptionHorzOffset),
            PaneMetric(pane, queries ? queries->GetGroupCaptionVertOffset() : -1,
                       look.m_nTasksPaneGroupCaptionVertOffset)};
}

CaptionLayout CaptionLayoutOf(const CKTTasksPaneGroup& group, const CKTVisualManager& look)
{
    CWnd* pane = group.m_pPane;
    const CKTTasksPaneLookQueries* queries = CKTTasksPaneLookQueries::Of(pane);
    const CaptionMetrics metrics = CaptionMetricsOf(pane, queries, look);
    CRect text = group.m_rect;
    text.left += metrics.horzOffset;
    // So far only the left edge of the text has moved: a caption from 0 to 200 with an offset of
    // 13 gives text from 13 to 200. DrawCaptionText sets the top and right later.
    return {pane, queries, queries != nullptr && queries->IsToolBox(), metrics, group.m_rect, text};
}

void DrawCaptionText(CDC* dc, const CKTTasksPaneGroup& group, CaptionLayout& layout, BOOL collapsible,
                     COLORREF color, UINT format)
{
    // This is a reference into the layout, so the caller sees the final text rectangle, and a
    // second call with the same layout would move the top down again.
    CRect& text = layout.text;
    text.top += layout.metrics.vertOffset;
    // With a caption ending at 200, a height of 25 and an offset of 13, the text ends at 175 when
    // collapsible and at 187 otherwise. The maximum keeps a very narrow caption from giving a
    // negative width.
    text.right = std::max<int>(text.left, layout.caption.right - (collapsible ? layout.metrics.height
                                                                              : layout.metrics.horzOffset));
    CFont& bold = FontOr(layout.queries ? layout.queries->GetBoldFont() : nullptr,
                         globalUtils.GetBoldFont(WindowOf(layout.pane)));
    DrawTextIn(dc, group.m_strName, text, format, bold, color);
}

int DrawToolBoxExpandBox(CKTVisualManager& look, CDC* dc, const CKTTasksPaneGroup& group, bool fillFace)
{
    const CRect& caption = group.m_rect;
    const int side = globalUtils.ScaleIntForWindow(kExpandBoxSize, WindowOf(group.m_pPane));
    // Only the side is scaled, the gap is not. With the caption's left at 10, its middle at y 20
    // and a side of 9, the box runs from (16, 16) to (25, 25) and the method returns 31.
    const CRect box(CPoint(caption.left + kExpandBoxGap, caption.CenterPoint().y - side / 2), CSize(side, side));
    if (fillFace) FillWithBrush(dc, box, globalData.brBarFace);
    // DrawExpandBox asks whether the group is expanded, hence the negation.
    look.DrawExpandBox(dc, box, !group.m_bIsCollapsed, globalData.clrBarText);
    return box.right + kExpandBoxGap;
}

void DrawCollapseGlyph(CDC* dc, const CRect& caption, int captionHeight, int glyph, BOOL highlighted, int variant,
                       bool faceUnderFrame)
{
    const CSize size = CMenuGlyphs::GlyphSize();
    const CPoint centre(caption.right - captionHeight / 2, caption.CenterPoint().y);
    const CRect box(CPoint(centre.x - size.cx / 2, centre.y - size.cy / 2), size);
    CRect inside;
    // The box must lie wholly inside the caption, otherwise neither glyph nor frame is drawn: a
    // glyph 16 high in a caption 14 high is left out rather than clipped.
    if (!inside.IntersectRect(box, caption) || inside != box) return;
    if (highlighted) {
        CRect frame = box;
        frame.InflateRect(1, 1);
        // The face goes down before the frame and the glyph, because it would cover both.
        if (faceUnderFrame) FillWithBrush(dc, frame, globalData.brBarFace);
        dc->Draw3dRect(frame, globalData.clrWindow, globalData.clrBarShadow);
    }
    CMenuGlyphs::DrawCentered(dc, glyph, box, variant);
}

// Draws the text transparently in the font and colour; the DC's come back.
void DrawTextIn(CDC* dc, const CString& text, CRect rect, UINT format, CFont& font, COLORREF color)
{
    // The previous font is selected back before returning, so the DC does not keep hold of a font
    // that belongs to the pane or to the global data.
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF oldColor = dc->SetTextColor(color);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, rect, format);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    dc->SelectObject(oldFont);
}

void DrawTaskBody(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot, const TaskStyle& style,
                  const CKTVisualManager& look)
{
    const CRect& rect = task->m_rect;
    // A task without a group has no pane; wherever the queries are null, the look's defaults and
    // the global fonts take over.
    CWnd* pane = task->m_pGroup != nullptr ? task->m_pGroup->m_pPane : nullptr;
    const CKTTasksPaneLookQueries* queries = CKTTasksPaneLookQueries::Of(pane);
    const HWND window = WindowOf(pane);

    CRect text = rect;
    HIMAGELIST list = icons != nullptr ? icons->GetSafeHandle() : nullptr;
    int iconWidth = 0, iconHeight = 0;
    // Without an image list, or when its size can't be read, the text starts at the task's left
    // edge.
    if (list != nullptr && ::ImageList_GetIconSize(list, &iconWidth, &iconHeight)) {
        if (task->m_nIcon >= 0) {
            const bool top = style.iconAtTop || (queries != nullptr && queries->AreImagesAlignedTop());
            // A task 20 high with an image 16 high gives an offset of 2. A task 16 high with an
            // image 32 high gives -8, which would start the image above the task; iconNeverAbove
            // turns that into 0.
            int offset = top ? 0 : (rect.Height() - iconHeight) / 2;
            if (style.iconNeverAbove) offset = std::max(0, offset);
            const int y = rect.top + offset;
            ::ImageList_Draw(list, task->m_nIcon, dc->GetSafeHdc(), rect.left, y, ILD_TRANSPARENT);
        }
        // This also runs for a task without an image (negative index), so its text lines up with
        // that of its neighbours.
        text.left += iconWidth + PaneMetric(pane, queries ? queries->GetTasksIconHorzOffset() : -1,
                                            look.m_nTasksPaneIconHorzOffset);
    }

    CFont* font = nullptr;
    COLORREF color;
    // A command id of 0 makes the task a label: it ignores the hot state, the style's colours and
    // m_bEnabled.
    const bool command = task->m_uiCommandID != 0;
    if (command && !task->m_bEnabled) {
        font = &FontOr(queries ? queries->GetTaskFont() : nullptr, globalUtils.GetRegularFont(window));
        color = globalData.clrGrayText;
    } else if (command) {
        COLORREF own = hot ? task->m_clrTextHot : task->m_clrText;
        // A hot command tries its hot colour, then its own colour if the style allows, then
        // hotFallback. The switch must come before the fallback is chosen in the next line.
        if (hot && own == kNoColor && style.hotTakesOwnColor) own = task->m_clrText;
        color = own != kNoColor ? own : (hot ? style.hotFallback : style.restFallback);
        font = hot ? &FontOr(queries ? queries->GetHotTaskFont() : nullptr, globalUtils.GetUnderlineFont(window))
                   : &FontOr(queries ? queries->GetTaskFont() : nullptr, globalUtils.GetRegularFont(window));
    } else {
        color = task->m_clrText != kNoColor ? task->m_clrText : globalData.clrWindowText;
        font = task->m_bIsBold ? &FontOr(queries ? queries->GetBoldFont() : nullptr, globalUtils.GetBoldFont(window))
                               : &FontOr(queries ? queries->GetTaskFont() : nullptr, globalUtils.GetRegularFont(window));
    }

    // Commands and labels have separate wrap settings; without queries both wrap.
    const BOOL wrap = queries == nullptr || (command ? queries->IsWrapTasks() : queries->IsWrapLabels());
    DrawTaskText(dc, task->m_strName, text, wrap, *font, color);
}

void DrawTaskText(CDC* dc, const CString& text, const CRect& rect, BOOL wrap, CFont& font, COLORREF color)
{
    if (wrap) {
        DrawTextIn(dc, text, rect, DT_WORDBREAK, font, color);
        return;
    }
    CString line = text;
    // The breaks are removed, not replaced by spaces, so "Open\r\nfile" is drawn as "Openfile".
    // The work is done on a copy, and the task's name keeps its breaks.
    line.Remove('\n');
    line.Remove('\r');
    DrawTextIn(dc, line, rect, kCaptionFormat, font, color);
}

}  // namespace kttasks

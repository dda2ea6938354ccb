// The flat look's tasks pane group captions and tasks: tool-box captions
// filled as buttons, plain captions left to the pane's background, and
// tasks whose hot links take the look's task colour.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/panes/KTTasksPaneGroup.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTTasksPaneDrawing.h"
#include "toolkit/themes/KTVisualManagerXP.h"
#include "toolkit/graphics/MenuGlyphs.h"

using namespace ktlook;
using namespace kttasks;

namespace {

constexpr int kIconMargin = 5;
constexpr int kGlyphCollapsed = 0;  // down arrow
constexpr int kGlyphExpanded = 7;   // up arrow

// The hot colour applies only to a caption that can be collapsed; a group colour of kNoColor falls
// back to the window text.
COLORREF PlainCaptionTextColor(const CKTTasksPaneGroup& group, BOOL highlighted, BOOL collapsible)
{
    const COLORREF own = highlighted && collapsible ? group.m_clrTextHot : group.m_clrText;
    return own != kNoColor ? own : globalData.clrWindowText;
}

}  // namespace

// Draws the caption in layers: tool-box fill, expand box, icon, text, collapse glyph. Each step
// narrows the text area for the ones after it, so their order is fixed.
void CKTVisualManagerXP::DrawTasksPaneGroup(CDC* dc, CKTTasksPaneGroup* group, BOOL highlighted, BOOL selected,
                                            BOOL collapsible)
{
    if (dc == nullptr || group == nullptr) return;
    CaptionLayout layout = CaptionLayoutOf(*group, *this);
    // These names are references into the layout. Moving the left edge of the text below changes
    // what DrawCaptionText later reads from it.
    auto& [pane, queries, toolBox, metrics, caption, text] = layout;
    COLORREF fillColor = kNoColor;
    if (toolBox) {
        CRect fill = caption;
        fill.DeflateRect(1, 0, 1, 1);
        if (selected && queries->HasFocus()) {
            FillWithBrushColor(dc, fill, &m_brHighlightChecked, nullptr);
            dc->Draw3dRect(fill, m_clrHighlightBorder, m_clrHighlightBorder);
            fillColor = m_clrHighlightChecked;
        } else {
            // The fill colour is recorded on both tool-box branches, because the text colour is
            // derived from it by contrast.
            fillColor = IsHighContrast() ? globalData.clrWindow : globalData.clrBarShadow;
            dc->FillSolidRect(fill, fillColor);
        }
        if (collapsible) {
            text.left = DrawToolBoxExpandBox(*this, dc, *group, !m_bTasksPaneGroupShaded && !IsHighContrast());
            // The expand box already shows the state, so clearing the flag keeps the corner glyph
            // from being drawn as well.
            collapsible = FALSE;
        }
    }
    // The icon must leave more than the caption's height free in width. In a 180 by 22 caption it
    // may be at most 157 wide; a 16-pixel icon moves the text to 21 from the left.
    if (group->m_hIcon != nullptr && group->m_sizeIcon.cx < caption.Width() - caption.Height()) {
        DrawTasksPaneGroupIcon(dc, group, kIconMargin, highlighted, selected, collapsible);
        text.left = caption.left + group->m_sizeIcon.cx + kIconMargin;
    }
    const COLORREF color = toolBox ? CKTDrawManager::ContrastGray(fillColor, kNoColor, 0)
                                   : PlainCaptionTextColor(*group, highlighted, collapsible);
    DrawCaptionText(dc, *group, layout, collapsible, color);
    if (collapsible && !group->m_strName.IsEmpty())
        DrawGroupCollapseGlyph(dc, caption, group->m_bIsCollapsed, highlighted);
}

// The collapse glyph in a glyph-sized cell at the caption's bottom-right
// corner, in black; a hot cell stands on the highlight first. Nothing when the
// caption cannot hold the cell.
void CKTVisualManagerXP::DrawGroupCollapseGlyph(CDC* dc, const CRect& caption, BOOL collapsed, BOOL highlighted)
{
    const CSize size = CMenuGlyphs::GlyphSize();
    if (size.cx <= 0 || size.cy <= 0 || caption.Width() < size.cx || caption.Height() < size.cy) return;
    // For a 9 by 9 glyph and a caption ending at (200, 30), the cell starts at (191, 21).
    const CRect cell(CPoint(caption.right - size.cx, caption.bottom - size.cy), size);
    if (highlighted) {
        if (IsHighContrast()) {
            dc->Draw3dRect(cell, globalData.clrWindowText, globalData.clrWindowText);
        } else {
            // Rectangle outlines with the pen and fills with the brush in one call. Both objects
            // are shared and must be deselected afterwards.
            CPen* oldPen = dc->SelectObject(&globalData.penHilite);
            CBrush* oldBrush = dc->SelectObject(&m_brHighlight);
            dc->Rectangle(cell);
            dc->SelectObject(oldBrush);
            dc->SelectObject(oldPen);
        }
    }
    // The glyph goes on last, or the hot cell's fill would cover it.
    CMenuGlyphs::DrawAt(dc, collapsed ? kGlyphCollapsed : kGlyphExpanded, cell.TopLeft(), CMenuGlyphs::kBlack);
}

// An ordinary task is handed to DrawTaskBody with this look's colours. A separator ignores the hot
// state and is a single line across the middle of the task's rectangle.
void CKTVisualManagerXP::DrawTasksPaneTask(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot, BOOL)
{
    if (dc == nullptr || task == nullptr) return;
    if (!task->m_bIsSeparator) {
        DrawTaskBody(dc, task, icons, hot, {m_clrTaskText, globalData.clrWindowText, false, true}, *this);
        return;
    }
    const int y = task->m_rect.CenterPoint().y;
    CPen* old = dc->SelectObject(&globalData.penBarShadow);
    dc->MoveTo(task->m_rect.left, y);
    dc->LineTo(task->m_rect.right, y);
    dc->SelectObject(old);
}

// The gradient look's tasks pane group captions: tool-box captions in the
// toolbar's gradient, plain captions in a gradient with a rounded top-left
// corner, then icon, text and collapse glyph.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/panes/KTTasksPaneGroup.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTTasksPaneDrawing.h"
#include "toolkit/themes/KTVisualManager2003.h"
#include "toolkit/graphics/MenuGlyphs.h"

using namespace ktlook;
using namespace kttasks;

namespace {

// Paints the caption of a tasks pane group from back to front: background, icon, text, collapse
// glyph. DrawTasksPaneGroup computes one layout, picks one of the two fill helpers by whether the
// group is a tool box, and then lets the later steps narrow the text rectangle held in that
// layout. The order matters, because the fills would cover an icon or text drawn earlier, and the
// text needs the left edge that the expand box or icon leaves behind.
constexpr int kIconMargin = 5;
constexpr int kGlyphExpanded = 0;
constexpr int kGlyphCollapsed = 7;

COLORREF TaskScale(COLORREF color, int percent) { return CKTDrawManager::ScaleColorPercent(color, percent); }

}  // namespace

// A selected tool box with the focus gets the checked highlight and a frame, and returns before
// the gradient. Otherwise the last pixel row is painted over the gradient in its lighter colour.
void CKTVisualManager2003::FillToolBoxCaption(CDC* dc, CRect fill, BOOL selectedWithFocus)
{
    if (selectedWithFocus) {
        FillWithBrushColor(dc, fill, &m_brHighlightChecked, nullptr);
        dc->Draw3dRect(fill, m_clrHighlightBorder, m_clrHighlightBorder);
        return;
    }
    const COLORREF light = TaskScale(m_clrToolbarGradientDark, 120);
    PaintGradient(dc, fill, TaskScale(m_clrToolbarGradientDark, 105), light, TRUE);
    dc->FillSolidRect(CRect(fill.left, fill.bottom - 1, fill.right, fill.bottom), light);
}

void CKTVisualManager2003::FillTasksPaneCaption(CDC* dc, const CRect& caption, BOOL special)
{
    // The rounded corner is a clip inside whatever clip the caller set; RestoreDC gives that back.
    const int saved = dc->SaveDC();
    // With the caption's corner at (0,0) the cut runs through (0,4), (1,2), (2,1) and (4,0); the
    // other three corners stay square.
    const POINT outline[7] = {{caption.left, caption.bottom},       {caption.left, caption.top + 4},
                              {caption.left + 1, caption.top + 2},  {caption.left + 2, caption.top + 1},
                              {caption.left + 4, caption.top},      {caption.right, caption.top},
                              {caption.right, caption.bottom}};
    CRgn shape;
    shape.CreatePolygonRgn(outline, 7, WINDING);
    dc->SelectClipRgn(&shape, RGN_AND);
    if (special)
        PaintGradient(dc, caption, m_clrTaskPaneGroupCaptionSpecDark, m_clrTaskPaneGroupCaptionSpecLight, FALSE);
    else
        PaintGradient(dc, caption, m_clrTaskPaneGroupCaptionDark, m_clrTaskPaneGroupCaptionLight, FALSE);
    dc->RestoreDC(saved);
}

void CKTVisualManager2003::DrawTasksPaneGroup(CDC* dc, CKTTasksPaneGroup* group, BOOL highlighted, BOOL selected,
                                              BOOL collapsible)
{
    // This test must come first, since the layout call below dereferences the group.
    if (IsBasicColorMode() || dc == nullptr || group == nullptr) {
        CKTVisualManagerXP::DrawTasksPaneGroup(dc, group, highlighted, selected, collapsible);
        return;
    }
    CaptionLayout layout = CaptionLayoutOf(*group, *this);
    // The names are bound by reference, so a change to text also changes the layout that
    // DrawCaptionText receives.
    auto& [pane, queries, toolBox, metrics, caption, text] = layout;
    COLORREF color;
    if (toolBox) {
        CRect fill = caption;
        // A caption of (0,0,100,20) gives a fill of (1,1,99,18), whose light bottom line is then
        // row 17.
        fill.DeflateRect(1, 1, 1, 2);
        FillToolBoxCaption(dc, fill, selected && queries->HasFocus());
        if (collapsible) text.left = DrawToolBoxExpandBox(*this, dc, *group, false);
        // The expand box already shows the state, so clearing the flag keeps the collapse glyph at
        // the end from being drawn as well.
        collapsible = FALSE;
        color = globalData.clrBarText;
    } else {
        FillTasksPaneCaption(dc, caption, group->m_bIsSpecial);
        color = highlighted && collapsible ? group->m_clrTextHot : group->m_clrText;
        // A group without a text colour of its own falls back to the look's colour for its kind.
        if (color == kNoColor) color = group->m_bIsSpecial ? m_clrTaskPaneGroupBorder : m_clrTaskText;
    }
    // An icon as wide as the caption or wider is skipped. With the caption at 10 and a 16 pixel
    // icon, the text starts at 10 + 16 + 5 = 31.
    if (group->m_hIcon != nullptr && group->m_sizeIcon.cx < caption.Width()) {
        DrawTasksPaneGroupIcon(dc, group, kIconMargin, highlighted, selected, collapsible);
        text.left = caption.left + group->m_sizeIcon.cx + kIconMargin;
    }
    DrawCaptionText(dc, *group, layout, collapsible, color);

    if (collapsible && !group->m_strName.IsEmpty())
        DrawCollapseGlyph(dc, caption, metrics.height, group->m_bIsCollapsed ? kGlyphCollapsed : kGlyphExpanded,
                          highlighted, 0, true);
}

// The base look's tasks pane groups and tasks: caption fills (plain, or
// buttons in a toolbox), group icons, caption texts with their collapse
// glyphs, and task images and texts.
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/panes/KTTasksPaneGroup.h"
#include "toolkit/themes/KTLookDrawing.h"
#include "toolkit/themes/KTTasksPaneDrawing.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/graphics/MenuGlyphs.h"

using namespace ktlook;
using namespace kttasks;

namespace {

// Used both as the icon's distance from the group's left edge and as the gap added to the icon's
// width when the caption text is moved.
constexpr int kIconMargin = 5;
constexpr int kGlyphDown = 0;
constexpr int kGlyphUp = 7;

// Takes the first colour that is set: the group's hot colour, its normal colour, then the theme's.
// The hot colour counts only for a highlighted group that can collapse, so a fixed caption does
// not react to the mouse.
COLORREF CaptionTextColor(const CKTTasksPaneGroup& group, BOOL highlighted, BOOL collapsible)
{
    COLORREF color = highlighted && collapsible ? group.m_clrTextHot : kNoColor;
    if (color == kNoColor) color = group.m_clrText;
    if (color == kNoColor) color = group.m_bIsSpecial ? globalData.clrWindow : globalData.clrWindowText;
    return color;
}

}  // namespace

// Paints a group's caption in layers: background, expand box or icon, text, then the collapse
// glyph. The background colour is remembered because the glyph's variant is chosen to suit it.
void CKTVisualManager::DrawTasksPaneGroup(CDC* dc, CKTTasksPaneGroup* group, BOOL highlighted, BOOL selected,
                                          BOOL collapsible)
{
    if (dc == nullptr || group == nullptr) return;
    CaptionLayout layout = CaptionLayoutOf(*group, *this);
    // These names refer to the members of layout and are not copies. Moving text.left below
    // therefore changes the layout that DrawCaptionText receives.
    auto& [pane, queries, toolBox, metrics, caption, text] = layout;
    COLORREF background;
    if (toolBox) {
        CRect fill = caption;
        // Leaves one pixel free at the left, right and bottom, so that neighbouring toolbox
        // captions stay apart.
        fill.DeflateRect(1, 0, 1, 1);
        background = selected && queries->HasFocus() ? globalData.clrHilite : globalData.clrBarShadow;
        dc->FillSolidRect(fill, background);
        // The expand box returns where the text may begin, so it has to be drawn before the
        // caption text.
        if (collapsible) text.left = DrawToolBoxExpandBox(*this, dc, *group, true);
    } else {
        background = group->m_bIsSpecial ? globalData.clrHilite : globalData.clrBarFace;
        dc->FillSolidRect(caption, background);
        // An icon as wide as the caption or wider is left out, and the text then keeps its usual
        // start.
        if (group->m_hIcon != nullptr && group->m_sizeIcon.cx < caption.Width()) {
            DrawTasksPaneGroupIcon(dc, group, kIconMargin, highlighted, selected, collapsible);
            // An icon 16 wide is drawn 5 pixels in, and the text begins at 21, right after it.
            text.left = caption.left + group->m_sizeIcon.cx + kIconMargin;
        }
    }
    const COLORREF color = toolBox ? globalData.clrWindow : CaptionTextColor(*group, highlighted, collapsible);
    DrawCaptionText(dc, *group, layout, collapsible, color);

    // A toolbox group has its expand box instead, and a group without a name shows no glyph. A
    // collapsed group points down, an open one up.
    if (collapsible && !toolBox && !group->m_strName.IsEmpty())
        DrawCollapseGlyph(dc, caption, metrics.height, group->m_bIsCollapsed ? kGlyphDown : kGlyphUp, highlighted,
                          CMenuGlyphs::VariantForBackground(background, TRUE), false);
}

void CKTVisualManager::DrawTasksPaneGroupIcon(CDC* dc, CKTTasksPaneGroup* group, int x, BOOL, BOOL, BOOL)
{
    if (dc == nullptr || group == nullptr || group->m_hIcon == nullptr) return;
    CWnd* pane = group->m_pPane;
    const CKTTasksPaneLookQueries* queries = CKTTasksPaneLookQueries::Of(pane);
    const int captionHeight = CaptionMetricsOf(pane, queries, *this).height;
    const CRect& rect = group->m_rect;
    // Centres the icon in the caption, which takes up the bottom of the group's rectangle. With a
    // bottom of 40, a caption of 25 and an icon of 16, the top is 40 - 20 = 20. An icon too tall
    // for that starts at the rectangle's top.
    const int top = std::max<int>(rect.top, rect.bottom - (captionHeight + group->m_sizeIcon.cy) / 2);
    ::DrawIconEx(dc->GetSafeHdc(), rect.left + x, top, group->m_hIcon, group->m_sizeIcon.cx, group->m_sizeIcon.cy, 0,
                 nullptr, DI_NORMAL);
}

// A separator is just a horizontal line through the middle of its rectangle. Other tasks go to
// DrawTaskBody, with the window text colour given for both of its colours.
void CKTVisualManager::DrawTasksPaneTask(CDC* dc, CKTTasksPaneTask* task, CImageList* icons, BOOL hot, BOOL)
{
    if (dc == nullptr || task == nullptr) return;
    const CRect& rect = task->m_rect;
    if (task->m_bIsSeparator) {
        const int y = rect.CenterPoint().y;
        CPen* old = dc->SelectObject(&globalData.penBarFace);
        dc->MoveTo(rect.left, y);
        dc->LineTo(rect.right, y);
        dc->SelectObject(old);
        return;
    }
    const COLORREF text = globalData.clrWindowText;
    DrawTaskBody(dc, task, icons, hot, {text, text, true, false}, *this);
}

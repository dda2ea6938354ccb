/*
 * Measures, draws and handles one document tab, reaching the shared settings, images, frame and
 * client area through GetTabs, which may give null. OnDraw places the close glyph anew each time,
 * and the mouse handlers test the pointer against that stored rectangle. A press on the glyph sets
 * m_bClosePressed, and the release closes the document only if the pointer is still there. While
 * m_nAnimatedImage is 0 or more, it replaces the tab's own image in both measuring and drawing.
 */
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITab.h"

#include <algorithm>

#include "platform/gdi/ImageList.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/mdi/KTMainClientAreaWnd.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNAMIC(CKTRibbonCaptionMDITab, CKTRibbonCaptionMDITabsButton)

namespace {

constexpr UINT kLabelFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

}  // namespace

CKTRibbonCaptionMDITab::CKTRibbonCaptionMDITab(HWND child, LPCSTR label, int image)
    : CKTRibbonCaptionMDITabsButton(label), m_hChild(child), m_nImage(image)
{
    m_bCheckable = TRUE;
}

CSize CKTRibbonCaptionMDITab::SmallImageSize() const
{
    CKTRibbonCaptionMDITabs* tabs = GetTabs();
    HIMAGELIST images = tabs != nullptr ? tabs->GetImageList() : nullptr;
    int cx = 0, cy = 0;
    const int shown = m_nAnimatedImage >= 0 ? m_nAnimatedImage : m_nImage;
    // 0 x 0 tells the callers to leave out both the image and its gap.
    if (images == nullptr || shown < 0 || !ImageList_GetIconSize(images, &cx, &cy)) return CSize(0, 0);
    return CSize(cx, cy);
}

BOOL CKTRibbonCaptionMDITab::HasCloseButton(BOOL measure) const
{
    CKTRibbonCaptionMDITabs* tabs = GetTabs();
    // Mode 1 shows the glyph on the active tab, modes 2 and 3 also on the highlighted one, mode 4
    // on each tab, other values on none. In modes 1 to 3 measuring still reserves the room, so a
    // tab keeps its width when the glyph comes and goes. A tab without a row counts as mode 4.
    const int mode = tabs != nullptr ? tabs->GetParams().m_nCloseButtonMode : 4;
    switch (mode) {
    case 1:
        return measure || IsActive();
    case 2:
    case 3:
        return measure || IsActive() || IsHighlighted();
    case 4:
        return TRUE;
    default:
        return FALSE;
    }
}

CSize CKTRibbonCaptionMDITab::GetIntermediateSize(CDC* dc)
{
    const int c = Scale(4);
    CString label = m_strText;
    const int textWidth = dc != nullptr ? dc->GetTextExtent(label).cx : 0;
    TEXTMETRIC metrics{};
    if (dc != nullptr) dc->GetTextMetrics(&metrics);
    // Example with c = 4, a 60 pixel text, a 16 pixel image and a 9 pixel glyph: 60 + 20 + 17 + 8
    // = 105.
    int width = textWidth;
    const CSize image = SmallImageSize();
    if (!KTIsEmptySize(image)) width += c + image.cx;
    if (HasCloseButton(TRUE)) width += 2 * c + GetCloseButtonSize(TRUE).cx;
    width += 2 * c;
    CKTRibbonCaptionMDITabs* tabs = GetTabs();
    const int widest = tabs != nullptr ? tabs->GetParams().m_nMaxTabWidth : 0;
    // The limit only narrows a tab, and one below 10 scaled pixels counts as no limit.
    if (widest >= Scale(10) && widest < width) width = widest;
    const int height = std::max<int>(metrics.tmHeight, image.cy) + Scale(4) + 2 * Scale(m_szMargin.cy);
    // Holds the full text width, even when the limit has cut the tab's width.
    m_szTextSize = CSize(textWidth, metrics.tmHeight);
    return CSize(width, height);
}

// The regular and intermediate sizes are the same, so the tab stays in intermediate mode whatever
// the argument.
void CKTRibbonCaptionMDITab::ResetDisplayMode(BOOL) { m_bIntermediateMode = TRUE; }

void CKTRibbonCaptionMDITab::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    CKTRibbonCaptionMDITabs* tabs = GetTabs();
    const COLORREF fillText = look->FillRibbonMDITab(dc, this);
    const int c = Scale(4);
    CRect content = m_rect;
    // Half the extra width goes before the content: with c = 4 and 10 extra pixels it starts 9
    // pixels in.
    content.DeflateRect(c + m_nExtraWidth / 2, 0);

    const CSize image = SmallImageSize();
    if (!KTIsEmptySize(image) && image.cx <= content.Width()) {
        const int top = content.top + (content.Height() - image.cy) / 2;
        // An animating tab shows the frame of the moment instead of its own image.
        const int shown = m_nAnimatedImage >= 0 ? m_nAnimatedImage : m_nImage;
        // The row cannot be null here, since SmallImageSize gives 0 x 0 without one.
        ImageList_Draw(tabs->GetImageList(), shown, dc->GetSafeHdc(), content.left, top, ILD_TRANSPARENT);
        content.left += image.cx + c;
    }

    // Placed on each draw, because activation and highlighting decide whether the glyph shows; the
    // label then ends c pixels before it.
    PlaceCloseGlyph();
    if (!m_rectClose.IsRectEmpty()) content.right = m_rectClose.left - c;

    // COLORREF(-1) means no colour given: the theme's fill comes first, then the caption's text
    // colour, then the one already in the device context.
    COLORREF text = fillText != COLORREF(-1) ? fillText : GetCaptionTextColor();
    if (text == COLORREF(-1)) text = dc->GetTextColor();
    UINT format = kLabelFormat;
    if (m_bInDragWindow) format |= DT_NOCLIP;
    {
        // The active tab's label stands on the tab's own fill: no glow around it on glass.
        const int glow = m_nGlowSize;
        if (IsActive()) m_nGlowSize = 0;
        DrawElementText(dc, m_strText, content, format, text);
        m_nGlowSize = glow;
    }

    if (!m_rectClose.IsRectEmpty() && tabs != nullptr) {
        // The active tab's glyph is a grey against the tab's own fill (a grey
        // against its text would vanish into the fill); other tabs take their text's.
        COLORREF glyph = text;
        if (IsActive()) {
            const COLORREF back = look->GetRibbonMDITabBackColor(this);
            glyph = back != COLORREF(-1) ? CKTDrawManager::ContrastGray(back, COLORREF(-1), 0) : text;
        }
        tabs->DrawCloseButton(dc, this, m_rectClose, m_bCloseHot, m_bClosePressed, glyph);
    }
    look->DrawRibbonMDITabBorder(dc, this);
}

void CKTRibbonCaptionMDITab::PlaceCloseGlyph()
{
    m_rectClose.SetRectEmpty();
    if (m_rect.IsRectEmpty() || !HasCloseButton(FALSE)) return;
    const CSize glyph = GetCloseButtonSize(FALSE);
    // The half is a whole number: a 9 pixel glyph is left out of a 19 pixel tab (19 / 2 = 9) and
    // shown in a 20 pixel one.
    if (glyph.cx >= m_rect.Width() / 2) return;
    CRect area = m_rect;
    area.DeflateRect(Scale(4), 0);
    const int top = m_rect.top + (m_rect.Height() - glyph.cy) / 2;
    m_rectClose = CRect(area.right - glyph.cx, top, area.right, top + glyph.cy);
}

void CKTRibbonCaptionMDITab::RedrawClose()
{
    if (!m_rectClose.IsRectEmpty()) RedrawRect(m_rect);
}

void CKTRibbonCaptionMDITab::RedrawRow()
{
    if (CKTRibbonCaptionMDITabs* tabs = GetTabs()) tabs->Redraw();
}

// ---- the animated image ----------------------------------------------------------------------------

BOOL CKTRibbonCaptionMDITab::StartImageAnimation(UINT periodMs, BOOL redraw)
{
    // An index of 0 or more doubles as the running flag, so it goes back to -1 if the timer fails
    // to start.
    if (m_nAnimatedImage >= 0) return FALSE;
    m_nAnimatedImage = 0;
    m_bAnimationRedraw = redraw;
    // The timer takes seconds: 250 ms becomes 0.25.
    if (!StartPeriodicTimer(periodMs * 0.001)) {
        m_nAnimatedImage = -1;
        return FALSE;
    }
    if (redraw) RedrawRow();
    return TRUE;
}

void CKTRibbonCaptionMDITab::StopImageAnimation(BOOL redraw)
{
    if (m_nAnimatedImage < 0) return;
    // Reset before the redraw, so that the row shows the tab's own image again.
    m_nAnimatedImage = -1;
    StopAnimation(FALSE);
    if (redraw) RedrawRow();
}

void CKTRibbonCaptionMDITab::OnAnimationValueChanged(double, double)
{
    CKTRibbonCaptionMDITabs* tabs = GetTabs();
    HIMAGELIST images = tabs != nullptr ? tabs->GetTabImageList() : nullptr;
    const int frames = images != nullptr ? ImageList_GetImageCount(images) : 0;
    // Wraps around: with 3 images, 2 is followed by 0. Without images it stays at 0, which still
    // counts as running.
    m_nAnimatedImage = frames > 0 ? (m_nAnimatedImage + 1) % frames : 0;
    if (m_bAnimationRedraw) RedrawRow();
}

void CKTRibbonCaptionMDITab::ActivateChild()
{
    CKTRibbonCaptionMDITabs* tabs = GetTabs();
    CKTMainClientAreaWnd* area = tabs != nullptr ? tabs->GetClientArea() : nullptr;
    if (area != nullptr && ::IsWindow(m_hChild)) area->ActivateTabOfChild(m_hChild);
}

void CKTRibbonCaptionMDITab::OnLButtonDown(CPoint point)
{
    CKTRibbonCaptionMDITabsButton::OnLButtonDown(point);
    m_bClosePressed = FALSE;
    // Activation comes before the glyph test, so a press on the glyph also activates the document,
    // and HasCloseButton is asked after that. A press on the glyph never starts a drag.
    ActivateChild();
    CKTRibbonCaptionMDITabs* tabs = GetTabs();
    if (!m_rectClose.IsRectEmpty() && m_rectClose.PtInRect(point) && HasCloseButton(FALSE)) {
        m_bClosePressed = m_bCloseHot = TRUE;
        RedrawClose();
    } else if (tabs != nullptr && tabs->GetParams().m_bDrag) {
        tabs->DragTab(point, this);
    }
}

void CKTRibbonCaptionMDITab::OnMouseMove(CPoint point)
{
    CKTRibbonCaptionMDITabsButton::OnMouseMove(point);
    const BOOL hot = !m_rectClose.IsRectEmpty() && m_rectClose.PtInRect(point) && HasCloseButton(FALSE);
    // Redraws only when the pointer enters or leaves the glyph, not on each move.
    if (hot == m_bCloseHot) return;
    m_bCloseHot = hot;
    RedrawClose();
}

void CKTRibbonCaptionMDITab::OnLButtonUp(CPoint point)
{
    CKTRibbonCaptionMDITabsButton::OnLButtonUp(point);
    // Decided before the flags are reset; CloseDocument runs last because closing a document can
    // take its tab with it.
    const BOOL close = m_bClosePressed && m_bCloseHot && m_rectClose.PtInRect(point);
    m_bClosePressed = FALSE;
    m_bCloseHot = FALSE;
    RedrawClose();
    if (close) CloseDocument(FALSE);
}

void CKTRibbonCaptionMDITab::OnHighlight(BOOL on)
{
    CKTRibbonCaptionMDITabsButton::OnHighlight(on);
    // Once the highlight is gone, the glyph must not stay hot, even if no further mouse move
    // reaches the tab.
    if (on || !m_bCloseHot) return;
    m_bCloseHot = FALSE;
    RedrawClose();
}

CString CKTRibbonCaptionMDITab::GetToolTipText() const
{
    CKTRibbonCaptionMDITabs* tabs = GetTabs();
    // The frame's text wins when that option is on and the frame supplies one; otherwise only a
    // truncated label gets a tip, its full title.
    if (tabs != nullptr && tabs->GetParams().m_bTooltipFromFrame) {
        CKTMDIFrameWnd* frame = tabs->GetMDIFrame();
        CString text;
        if (frame != nullptr && frame->GetCaptionTabToolTip(CWnd::FromHandle(m_hChild), tabs->IndexOfTab(this), text))
            return text;
    }
    return m_bTruncated ? m_strText : CString();
}

BOOL CKTRibbonCaptionMDITab::DoDefaultAction()
{
    ActivateChild();
    return TRUE;
}

void CKTRibbonCaptionMDITab::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonCaptionMDITabsButton::FillAccessibilityData(host, data);
    // Set after the base call, so that the page tab role is the one that stays.
    data.m_nAccRole = ROLE_SYSTEM_PAGETAB;
}

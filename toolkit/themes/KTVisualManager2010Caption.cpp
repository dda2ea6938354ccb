// The flat ribbon look's caption as the ribbon paints it: the caption's
// border skin, the quick access toolbar's backdrop, the icon and the title in
// its application and document parts; the context captions with their
// separators and text; the tab row's background and the minimise button.
// Without a style each operation is the 2007 look's (the minimise button's
// the gradient look's).
#include <algorithm>

#include "platform/afxgdi/Dc.h"
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CWinApp.h"
#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonContextCaption.h"
#include "toolkit/ribbon/KTRibbonMinimizeButton.h"
#include "toolkit/ribbon/KTRibbonQuickAccessToolbar.h"
#include "toolkit/themes/KTCaptionTitle.h"
#include "toolkit/themes/KTVisualManager2010.h"

namespace {

// Pixels left free between the right edge of the drawn icon and the start of the title.
constexpr int kCaption2010IconGap = 4;
constexpr int kContextCaptionGlow = 6;
constexpr int kMinimizeIconExtraWidth = 4;
constexpr BYTE kDisabledIconAlpha = 128;
constexpr COLORREF kContextCaptionShadow = RGB(10, 10, 10);
constexpr COLORREF kContextCaptionText = RGB(255, 255, 255);
// Bits tested in the frame's window style. Both results go to KTSplitCaptionText, and the prefix
// one also to DrawCaptionText.
constexpr DWORD kCaption2010AddToTitle = 0x8000, kCaption2010PrefixTitle = 0x4000;
constexpr UINT kContextCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

}  // namespace

// ---- the caption ----

BOOL CKTVisualManager2010::IsCaptionBackdropWanted(CKTRibbonBar* bar)
{
    // The null test must come first, since the other tests call into the bar. A toolbar with an
    // empty or inverted rectangle, or with fewer than two elements, gets no backdrop.
    if (bar == nullptr || bar->IsTooSmall() || !bar->IsQuickAccessToolbarInCaption()) return FALSE;
    const CKTRibbonQuickAccessToolbar* toolbar = bar->GetQuickAccessToolbar();
    const CRect qat = toolbar->GetRect();
    return qat.left < qat.right && toolbar->GetCount() >= 2;
}

// Paints from back to front: border skin, toolbar backdrop, icon, then title. The rect parameter
// is a reference whose left edge moves right as the toolbar and icon take room, so the caller sees
// the narrowed rectangle afterwards.
void CKTVisualManager2010::DrawRibbonCaptionText(CDC* dc, CKTRibbonBar* bar, CRect& rect)
{
    if (!IsStyleInUse() || dc == nullptr || bar == nullptr || bar->GetSafeHwnd() == nullptr) {
        CKTVisualManager2007::DrawRibbonCaptionText(dc, bar, rect);
        return;
    }
    CWnd* frame = bar->GetTopLevelParent();
    if (frame == nullptr) frame = bar->GetParent();
    const DWORD style = frame != nullptr ? frame->GetStyle() : 0;
    // A bar without a frame counts as active, and so takes skin image 0.
    const BOOL active = frame != nullptr ? GetStoredFrameState(frame) : TRUE;
    const BOOL maximized = frame != nullptr && frame->IsZoomed();
    const BOOL onGlass = bar->IsTransparentCaption();
    const UINT image = active ? 0 : 1;

    int border = GetWindowBorderSize(frame);
    // A frame that reports no border borrows the main window's. The clamp that follows keeps a
    // negative size from shrinking the skin rectangle.
    if (border <= 0) border = GetWindowBorderSize(AfxGetMainWnd());
    border = std::max(border, 0);
    if (!onGlass) {
        CRect caption = bar->GetCaptionRect();
        // The skin also covers the window border on the left, top and right, but not below. With a
        // border of 8, a caption of (0, 0, 800, 30) becomes (-8, -8, 808, 30).
        caption.InflateRect(border, border, border, 0);
        m_ctrlMainBorderCaption.Draw(dc, caption, image);
    }

    const CRect qat = bar->GetQuickAccessToolbar()->GetRect();
    if (qat.left > qat.right) rect.left = qat.left + 1;
    if (IsCaptionBackdropWanted(bar)) {
        CRect backdrop(qat.left - 1, qat.top - 1, qat.right + 1, qat.bottom + 1);
        const int height = m_ctrlRibbonCaptionQA.GetParams().m_rectImage.Height();
        // A backdrop lower than its image grows upwards and keeps its bottom edge. With a bottom
        // of 30 and an image 28 high, the top becomes 2.
        if (backdrop.Height() < height) backdrop.top = backdrop.bottom - height;
        // The glass skin must be drawn here, while the backdrop is still only as wide as the
        // toolbar; the next statement stretches it to the caption's right edge for the ordinary
        // skin.
        if (onGlass && maximized) m_ctrlRibbonCaptionQAGlass.Draw(dc, backdrop, image);
        backdrop.right = bar->GetCaptionRect().right + 1;
        m_ctrlRibbonCaptionQA.Draw(dc, backdrop, image);
    }

    if (bar->IsShowCaptionIcon() || bar->IsCaptionIconVisible()) {
        const CRect icon = bar->DrawCaptionIcon(dc, rect);
        // The title start only ever moves right: with rect.left at 40 and an icon ending at 56 it
        // becomes 60. An empty icon rectangle means nothing was drawn, and the start stays put.
        if (!icon.IsRectEmpty()) rect.left = std::max(rect.left, icon.right + kCaption2010IconGap);
    }
    // With MDI tabs in the caption no title is drawn. Leaving before the font is selected means
    // there is nothing to restore.
    if (bar->HasCaptionMDITabs()) return;

    CString text;
    if (frame != nullptr) frame->GetWindowText(text);
    auto* frameWnd = dynamic_cast<CFrameWnd*>(frame);
    const CString appTitle = frameWnd != nullptr ? frameWnd->GetTitle() : CString();
    const BOOL prefix = (style & kCaption2010PrefixTitle) != 0;
    const KTCaptionParts parts =
        KTSplitCaptionText(text, appTitle, frameWnd != nullptr && (style & kCaption2010AddToTitle) != 0, prefix);

    CFont* oldFont = dc->SelectObject(GetRibbonCaptionFont());
    int glowSize = 0;
    // Called for the glow size alone; the returned colour is not used here.
    globalData.GetCaptionTextColor(active, maximized, &glowSize);
    const BOOL rightToLeft = frame != nullptr && (frame->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    DrawCaptionText(dc, rect, parts.title, parts.document, prefix, active, rightToLeft,
                    IsRibbonCaptionTextCentered(bar), onGlass, glowSize, 0);
    dc->SelectObject(oldFont);
}

// ---- context captions ----

COLORREF CKTVisualManager2010::DrawRibbonContextCaption(CDC* dc, CKTRibbonContextCaption* caption)
{
    // The base look paints first and supplies the text colour returned on each path; this look
    // only adds the separator on top.
    const COLORREF text = CKTVisualManager2007::DrawRibbonContextCaption(dc, caption);
    if (!IsStyleInUse() || dc == nullptr || caption == nullptr) return text;
    CKTControlRenderer& separator = GetContextCategoryStyle2010(caption->GetColor()).m_ctrlSeparator;
    const CKTRibbonBar* bar = RibbonBarOf(caption);
    const CKTRibbonCategory* current = bar != nullptr ? bar->GetActiveCategory() : nullptr;
    if (!separator.IsValid() || caption->GetRightTabX() <= 0 || current == nullptr) return text;
    const CRect& area = current->GetRect();
    // The separator skin runs from the caption's left edge to the right end of its tabs, over the
    // height of the active category, so it lies in the category's area and not in the caption's.
    separator.Draw(dc, CRect(caption->GetRect().left, area.top, caption->GetRightTabX(), area.bottom), 0);
    return text;
}

void CKTVisualManager2010::DrawRibbonContextCaptionText(CDC* dc, CKTRibbonContextCaption* caption,
                                                        const CString& text, CRect rect, BOOL onGlass,
                                                        BOOL frameActive)
{
    if (!IsStyleInUse() || dc == nullptr) {
        CKTVisualManager2007::DrawRibbonContextCaptionText(dc, caption, text, rect, onGlass, frameActive);
        return;
    }
    if (onGlass) {
        DrawTextWithGlow(dc, text, rect, kContextCaptionFormat, kContextCaptionGlow, kNoColor);
        return;
    }
    const COLORREF oldColor = dc->SetTextColor(kContextCaptionShadow);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // The dark copy goes one pixel right and down and must be drawn first, so that the white text
    // lands on top of it.
    CRect shadow = rect;
    shadow.OffsetRect(1, 1);
    dc->DrawText(text, shadow, kContextCaptionFormat);
    dc->SetTextColor(kContextCaptionText);
    dc->DrawText(text, rect, kContextCaptionFormat);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
}

// ---- the tab row ----

void CKTVisualManager2010::DrawRibbonTabsAreaBackground(CDC* dc, CWnd* ribbon, CRect rect)
{
    auto* bar = dynamic_cast<CKTRibbonBar*>(ribbon);
    if (!IsStyleInUse() || dc == nullptr || bar == nullptr || rect.IsRectEmpty()) return;
    if (bar->IsTransparentCaption()) {
        if (!m_ctrlRibbonTabFrame.IsValid()) return;
        CRect band = rect;
        // Only the lowest strip, as high as the skin image, is painted. For a row from 30 to 60
        // and an image 10 high it starts at 50; a taller image is held to the row's top.
        band.top = std::max(rect.top, rect.bottom - m_ctrlRibbonTabFrame.GetParams().m_rectImage.Height());
        m_ctrlRibbonTabFrame.Draw(dc, band, 0);
        return;
    }
    CWnd* frame = bar->GetSafeHwnd() != nullptr ? bar->GetTopLevelParent() : nullptr;
    // The row is filled only for an inactive frame, with the caption skin's inactive image 1. For
    // an active frame nothing is painted here.
    if (frame != nullptr && !GetStoredFrameState(frame)) m_ctrlMainBorderCaption.FillInterior(dc, rect, 1);
}

// ---- the minimise button ----

void CKTVisualManager2010::DrawRibbonMinimizeButton(CDC* dc, CKTRibbonMinimizeButton* button, BOOL minimized)
{
    if (!IsStyleInUse() || dc == nullptr || button == nullptr || m_RibbonMinimizeIcons.GetCount() == 0) {
        CKTVisualManager2007::DrawRibbonMinimizeButton(dc, button, minimized);
        return;
    }
    const BOOL pinMode = !button->IsSecondMode();
    // A minimised ribbon whose button is not in its second mode shows a pin instead of an arrow
    // icon. Image 1 below is thus reached only in the second mode.
    if (minimized && pinMode) {
        DrawListBoxItemPin(dc, button->GetRect(), FALSE, FALSE, button->IsDisabled());
        return;
    }
    const BYTE alpha = button->IsDisabled() ? kDisabledIconAlpha : 255;
    m_RibbonMinimizeIcons.DrawInRect(dc->GetSafeHdc(), button->GetRect(), minimized ? 1 : 0,
                                     CKTToolBarImages::kCentre, CKTToolBarImages::kCentre, CRect(), alpha);
}

CSize CKTVisualManager2010::GetRibbonMinimizeButtonImageSize()
{
    if (!IsStyleInUse() || m_RibbonMinimizeIcons.GetCount() == 0)
        return CKTVisualManager2007::GetRibbonMinimizeButtonImageSize();
    CSize size = m_RibbonMinimizeIcons.GetImageSize();
    // Widens the reported size only, as drawing centres the icon at its own size: a 16 pixel icon
    // asks for 20.
    size.cx += kMinimizeIconExtraWidth;
    return size;
}

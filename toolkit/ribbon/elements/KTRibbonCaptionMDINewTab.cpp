/*
 * Draws the new-document button and passes a mouse release or the default action on to the MDI
 * frame, which it reaches through the tab row; without a row or frame the click has no further
 * effect.
 */
#include "toolkit/ribbon/elements/KTRibbonCaptionMDINewTab.h"

#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonCaptionMDINewTab, CKTRibbonCaptionMDITabsButton)

void CKTRibbonCaptionMDINewTab::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const COLORREF text = FillPart(dc);
    const CSize glyph = GetCloseButtonSize(FALSE);
    const CPoint centre = m_rect.CenterPoint();
    // The far edges are the near edges plus the full size, so odd sizes survive the halving: 9
    // pixels run from centre - 4 to centre + 5.
    const CRect square(centre.x - glyph.cx / 2, centre.y - glyph.cy / 2, centre.x - glyph.cx / 2 + glyph.cx,
                       centre.y - glyph.cy / 2 + glyph.cy);
    look->DrawRibbonMDITabsNewButton(dc, this, square, text);
    look->DrawRibbonMDITabBorder(dc, this);
}

void CKTRibbonCaptionMDINewTab::OnLButtonUp(CPoint point)
{
    CKTRibbonCaptionMDITabsButton::OnLButtonUp(point);
    m_bIsHighlighted = FALSE;
    CKTRibbonCaptionMDITabs* tabs = GetTabs();
    // Called last, once the button's own state is settled.
    if (CKTMDIFrameWnd* frame = tabs != nullptr ? tabs->GetMDIFrame() : nullptr) frame->OnNewDocumentButton();
}

BOOL CKTRibbonCaptionMDINewTab::DoDefaultAction()
{
    OnLButtonUp(m_rect.CenterPoint());
    return TRUE;
}

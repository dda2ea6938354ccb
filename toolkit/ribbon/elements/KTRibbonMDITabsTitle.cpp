/*
 * Paints the title in the caption's text colour rather than the one passed in, with an ellipsis
 * where it does not fit, and marks it invisible to accessibility unless the parent tabs group asks
 * for it.
 */
#include "toolkit/ribbon/elements/KTRibbonMDITabsTitle.h"

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonMDITabsTitle, CKTRibbonLabel)

CKTRibbonMDITabsTitle::CKTRibbonMDITabsTitle(LPCSTR text) : CKTRibbonLabel(text) {}

int CKTRibbonMDITabsTitle::DrawElementText(CDC* dc, const CString& text, CRect rect, UINT format, COLORREF)
{
    rect.DeflateRect(Scale(2), 0);
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    // Without a ribbon bar the title is treated as active.
    const BOOL active = bar == nullptr || bar->IsFrameActive();
    COLORREF colour =
        bar != nullptr ? CKTVisualManager::Current()->GetRibbonCaptionTextColor(bar, active, FALSE) : COLORREF(-1);
    // COLORREF(-1) means that the look named no colour or that there is no bar to ask.
    if (colour == COLORREF(-1)) colour = globalData.GetCaptionTextColor(active, FALSE, nullptr);
    return CKTRibbonLabel::DrawElementText(dc, text, rect, format | DT_END_ELLIPSIS, colour);
}

void CKTRibbonMDITabsTitle::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonLabel::FillAccessibilityData(host, data);
    auto* tabs = dynamic_cast<CKTRibbonCaptionMDITabs*>(m_pParentGroup);
    if (tabs == nullptr || !tabs->GetParams().m_bAccessibleTitle) data.m_bAccState |= STATE_SYSTEM_INVISIBLE;
}

/*
 * Gives the buttons of the caption row their shared behaviour: finding their row, measuring the
 * close glyph, closing a document and choosing a text colour. A close request goes through the
 * row, which posts it to the child window. Colours come from the visual manager first, with
 * fallbacks when it names none.
 */
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabsButton.h"

#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonCaptionMDITabsButton, CKTRibbonButton)

CKTRibbonCaptionMDITabsButton::CKTRibbonCaptionMDITabsButton(LPCSTR text) : CKTRibbonButton(0, text) {}

CKTRibbonCaptionMDITabs* CKTRibbonCaptionMDITabsButton::GetTabs() const
{
    // The cast gives null when the part sits in another kind of group or in none.
    return dynamic_cast<CKTRibbonCaptionMDITabs*>(m_pParentGroup);
}

CSize CKTRibbonCaptionMDITabsButton::GetCloseButtonSize(BOOL) const
{
    auto* self = const_cast<CKTRibbonCaptionMDITabsButton*>(this);
    if (CKTVisualManager::Current()->HasSmallRibbonMDICloseButton(self)) return CSize(Scale(10), Scale(10));
    const int side = std::max(globalUtils.GetTextHeight(GetHostHwnd()), Scale(16));
    return CSize(side, side);
}

void CKTRibbonCaptionMDITabsButton::CloseDocument(BOOL checkSettings)
{
    CKTRibbonCaptionMDITabs* tabs = GetTabs();
    // Parts without a child window have nothing to close.
    if (tabs == nullptr || ChildWindow() == nullptr) return;
    if (checkSettings && !tabs->GetParams().m_bCloseFromTabs) return;
    tabs->CloseTabDocument(ChildWindow());
}

COLORREF CKTRibbonCaptionMDITabsButton::GetCaptionTextColor() const
{
    CKTRibbonBar* bar = GetOwnerRibbonBar();
    const COLORREF colour =
        bar != nullptr ? CKTVisualManager::Current()->GetRibbonCaptionTextColor(bar, bar->IsFrameActive(), FALSE)
                       : COLORREF(-1);
    if (colour != COLORREF(-1)) return colour;
    // Without a bar the frame counts as active.
    return globalData.GetCaptionTextColor(bar == nullptr || bar->IsFrameActive(), FALSE, nullptr);
}

COLORREF CKTRibbonCaptionMDITabsButton::FillPart(CDC* dc)
{
    COLORREF text = CKTVisualManager::Current()->FillRibbonMDITab(dc, this);
    if (text == COLORREF(-1)) text = GetCaptionTextColor();
    // The device context's current text colour is the last resort.
    return text != COLORREF(-1) || dc == nullptr ? text : dc->GetTextColor();
}

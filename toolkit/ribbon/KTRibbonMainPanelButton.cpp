/*
 * Sends a menu command's fill and border to the visual manager's main panel drawing while the
 * button's parent is a main panel, and to the plain ribbon button's drawing otherwise. Both
 * methods ask afresh at each call, so no look is stored.
 */
#include "toolkit/ribbon/KTRibbonMainPanelButton.h"

#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonMainPanelButton, CKTRibbonButton)

CKTRibbonMainPanelButton::CKTRibbonMainPanelButton(UINT id, LPCSTR text, int imageIndex)
    : CKTRibbonButton(id, text, imageIndex, -1, FALSE, 1, FALSE)
{
}

BOOL CKTRibbonMainPanelButton::OnMainPanel() const
{
    const CKTRibbonPanel* panel = GetParentPanel();
    // A button without a panel draws as a plain one.
    return panel != nullptr && panel->IsMainPanel();
}

COLORREF CKTRibbonMainPanelButton::FillBackground(CDC* dc)
{
    if (!OnMainPanel()) return CKTRibbonButton::FillBackground(dc);
    return CKTVisualManager::Current()->FillRibbonMainPanelButton(dc, this);
}

void CKTRibbonMainPanelButton::DrawBorder(CDC* dc)
{
    if (!OnMainPanel()) {
        CKTRibbonButton::DrawBorder(dc);
        return;
    }
    CKTVisualManager::Current()->DrawRibbonMainPanelButtonBorder(dc, this);
}

/*
 * Links an edit box to the main panel that contains it: each text change is passed on to the panel
 * as a search, and keys are forwarded to it.
 */
#include "toolkit/ribbon/elements/KTRibbonSearchBox.h"

#include "toolkit/ribbon/KTRibbonMainPanel.h"

IMPLEMENT_DYNCREATE(CKTRibbonSearchBox, CKTRibbonEdit)

CKTRibbonSearchBox::CKTRibbonSearchBox() : CKTRibbonEdit(0, 0, nullptr, -1) {}

CKTRibbonMainPanel* CKTRibbonSearchBox::GetMainPanel() const
{
    // Null outside a main panel; both callers then do nothing.
    return dynamic_cast<CKTRibbonMainPanel*>(GetParentPanel());
}

BOOL CKTRibbonSearchBox::OnProcessKey(UINT key)
{
    CKTRibbonMainPanel* panel = GetMainPanel();
    if (panel == nullptr) return FALSE;
    CKTBaseRibbonElement* highlighted = panel->GetHighlighted();
    if (highlighted == this || (highlighted != nullptr && highlighted->IsDroppedDown())) return FALSE;
    return panel->ForwardSearchKey(key);
}

BOOL CKTRibbonSearchBox::OnEditChange()
{
    if (CKTRibbonMainPanel* panel = GetMainPanel()) panel->OnSearchTextChanged(m_strEdit);
    return FALSE;
}
